// Starts the built program as a user would, on the test's X server and a dummy JACK server of
// its own, and checks what it shows, plays and keeps across a close and a restart.

#include "JackListener.h"
#include "RunningProgram.h"
#include "X11Session.h"

#include "editor/Palette.h"
#include "processor/OstinelProcessor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ostinel::test
{
namespace
{
constexpr int startTimeoutMs = 30000;

// Whether `condition` comes true within `timeoutMs`, looking again every 20 ms.
template <typename Condition>
bool waitUntil (Condition&& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (20);
    }
    return true;
}

// A dummy JACK server only this test's programs connect to.
class JackServer
{
public:
    JackServer() : name ("ostinel-test-" + juce::String (getpid()))
    {
        forgetServersThatDied();
        setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1);
        server = std::make_unique<RunningProgram> (
            juce::StringArray { "/usr/bin/jackd", "-n", name, "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "512" });
        RunningProgram wait ({ "/usr/bin/jack_wait", "-w", "-t", "10" });
        EXPECT_EQ (wait.waitForExit (15000), 0) << "the JACK server did not start:\n"
                                                << wait.output() << server->output();
    }

    ~JackServer()
    {
        // A server that ends cleanly gives its registry entry back; a killed one keeps it.
        server->terminate();
        EXPECT_EQ (server->waitForExit (10000), 0) << server->output();
    }

private:
    // JACK keeps a few server entries in shared memory, and servers that were killed keep
    // theirs; with no server running at all, the stale registry can go. Only before the first
    // server: the test's own JACK client keeps the registry it found for the whole run.
    static void forgetServersThatDied()
    {
        static bool forgotten = false;
        if (std::exchange (forgotten, true))
            return;
        RunningProgram running ({ "/usr/bin/pgrep", "-x", "jackd" });
        const auto status = running.waitForExit (10000);
        EXPECT_TRUE (status == 0 || status == 1) << "pgrep: " << status << running.output();
        if (status != 1)
            return;
        for (const auto& file : juce::File ("/dev/shm").findChildFiles (juce::File::findFiles, false, "jack*"))
            file.deleteFile();
    }

    juce::String name;
    std::unique_ptr<RunningProgram> server;
};

// A window manager on the test's X server while it lives, for what a bare server does not do:
// frames, focus handed to new windows, size hints enforced.
class WindowManager
{
public:
    explicit WindowManager (X11Session& x11)
    {
        if (! juce::File (program).existsAsFile())
            return;
        manager = std::make_unique<RunningProgram> (juce::StringArray { program });
        for (int i = 0; i < 100 && ! x11.hasWindowManager(); ++i)
            juce::Thread::sleep (50);
        running = x11.hasWindowManager();
    }

    ~WindowManager()
    {
        if (manager != nullptr)
        {
            manager->terminate();
            manager->waitForExit (10000);
        }
    }

    static constexpr const char* program = "/usr/bin/openbox";
    bool running = false;

private:
    std::unique_ptr<RunningProgram> manager;
};

// The size limits the window system is told: the editor's, with the 44-pixel top bar above.
// The framework rewrites the hints after each move or resize of its own, and puts the limits
// back once the X server's answer arrives: they are waited for.
void expectEditorLimitsWithTheTopBar (X11Session& x11, X11Session::Window window)
{
    const auto settled = [&]
    {
        const auto limits = x11.sizeLimits (window);
        return limits.has_value() && limits->minimum == juce::Point<int> (1140, 624);
    };
    for (int i = 0; i < 300 && ! settled(); ++i)
        juce::Thread::sleep (100);
    const auto limits = x11.sizeLimits (window);
    ASSERT_TRUE (limits.has_value()) << "no size hints";
    EXPECT_EQ (limits->minimum, juce::Point<int> (1140, 580 + 44));
    EXPECT_EQ (limits->maximum, juce::Point<int> (2200, 1500 + 44));
}

// Leaves a picture of the whole screen in snapshots/ beside the test program.
void saveScreenPicture (const char* name)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                            .getParentDirectory()
                            .getChildFile ("snapshots");
    folder.createDirectory();
    RunningProgram picture ({ "/usr/bin/import", "-window", "root", folder.getChildFile (name).getFullPathName() });
    EXPECT_EQ (picture.waitForExit (startTimeoutMs), 0) << picture.output();
}

// Runs xdotool with the arguments on the display named ("" for the test's own) and waits for it.
void xdotool (const juce::StringArray& arguments, const juce::String& display = {})
{
    juce::StringArray command { "/usr/bin/env", "/usr/bin/xdotool" };
    if (display.isNotEmpty())
        command.insert (1, "DISPLAY=" + display);
    command.addArray (arguments);
    RunningProgram tool (command);
    EXPECT_EQ (tool.waitForExit (10000), 0) << arguments.joinIntoString (" ") << ": " << tool.output();
}

class StandaloneProgram : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { jack = std::make_unique<JackServer>(); }
    static void TearDownTestSuite() { jack.reset(); }

    StandaloneProgram()
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("ostinel-standalone-" + juce::String (juce::Random::getSystemRandom().nextInt64()));
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        setenv ("QM_STANDALONE_LOG", "1", 1);
    }

    ~StandaloneProgram() override { home.deleteRecursively(); }

    void SetUp() override
    {
        if (! x11.isOpen())
            GTEST_SKIP() << "needs an X display";
    }

    juce::File settingsFile() const { return home.getChildFile (".Ostinel/Ostinel.settings"); }

    std::unique_ptr<RunningProgram> start (RunningProgram::Output output = RunningProgram::Output::pipe)
    {
        return std::make_unique<RunningProgram> (juce::StringArray { OSTINEL_STANDALONE_PROGRAM }, output);
    }

    // The program as another user starts it, in a home of its own.
    std::unique_ptr<RunningProgram> startInAnotherHome() const
    {
        const auto other = home.getChildFile ("another user");
        return std::make_unique<RunningProgram> (juce::StringArray {
            "/usr/bin/env", "HOME=" + other.getFullPathName(),
            "XDG_CONFIG_HOME=" + other.getChildFile (".config").getFullPathName(), OSTINEL_STANDALONE_PROGRAM });
    }

    // A second start in the test's home, which must end at once, saying that it brought the
    // running copy forward.
    std::unique_ptr<RunningProgram> startASecondCopy()
    {
        auto second = start();
        EXPECT_EQ (second->waitForExit (startTimeoutMs), 0) << "a second copy runs on the same settings:\n"
                                                             << second->output();
        EXPECT_TRUE (second->output().contains ("Ostinel is already running: its window was brought to the front.\n"))
            << second->output();
        return second;
    }

    juce::String setting (const juce::String& key) const
    {
        auto xml = juce::XmlDocument::parse (settingsFile());
        if (xml == nullptr)
            return {};
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == key)
                return value->hasAttribute ("val") ? value->getStringAttribute ("val") : value->getAllSubText();
        return {};
    }

    // The pattern text held by the processor state in the settings file.
    juce::String savedPattern() const
    {
        juce::MemoryBlock block;
        if (! block.fromBase64Encoding (setting ("filterState")))
            return {};
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        return xml != nullptr ? xml->getStringAttribute ("pattern") : juce::String();
    }

    void writeSettingsWithPattern (const juce::String& pattern)
    {
        juce::MemoryBlock state;
        {
            juce::ScopedJuceInitialiser_GUI juceForTheProcessor;
            OstinelProcessor processor;
            processor.setPattern (pattern);
            processor.getStateInformation (state);
        }
        juce::XmlElement properties ("PROPERTIES");
        auto* value = properties.createNewChildElement ("VALUE");
        value->setAttribute ("name", "filterState");
        value->setAttribute ("val", state.toBase64Encoding());
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (properties.writeTo (settingsFile()));
    }

    // Starts the program, waits for its window, lets `use` act on it, then closes it through
    // the window system and waits for a clean exit.
    template <typename Use>
    void runAndClose (Use&& use)
    {
        auto program = start();
        ASSERT_TRUE (program->started());
        auto window = x11.waitForWindow ("Ostinel", startTimeoutMs);
        ASSERT_TRUE (window.has_value()) << program->output();
        // The framework puts the window where it believes it to be once more when it first draws
        // it, which would undo a move made before.
        ASSERT_TRUE (x11.waitForColour (*window, { 2, 2 }, Palette::background, startTimeoutMs)) << "the top bar is not drawn";
        use (*program, *window);
        x11.requestClose (*window);
        EXPECT_EQ (program->waitForExit (startTimeoutMs), 0) << program->output();
    }

    juce::File userPreset (const juce::String& name) const
    {
        return home.getChildFile (".config/Quillmere Audio/Ostinel/Presets").getChildFile (name + ".json");
    }

    // Opens the preset browser and its save dialog with the mouse, types a name and Return.
    void savePresetByKeyboard (X11Session::Window window, const juce::String& name)
    {
        const auto id = juce::String ((juce::int64) window);
        // The Presets button and the browser's "Save preset..." at the window's first size,
        // 1240 x 640 under the 44-pixel top bar.
        xdotool ({ "mousemove", "--window", id, "1123", "191", "click", "1" });
        juce::Thread::sleep (500);
        xdotool ({ "mousemove", "--window", id, "938", "637", "click", "1" });
        juce::Thread::sleep (1000);
        xdotool ({ "type", "--delay", "30", name });
        juce::Thread::sleep (300);
        xdotool ({ "key", "Return" });
        for (int i = 0; i < 50 && ! userPreset (name).existsAsFile(); ++i)
            juce::Thread::sleep (100);
    }

    // Clicks into the pattern editor at the window's first size, 1240 x 640 under the 44-pixel
    // top bar, and types `text` over the whole pattern.
    static void typePattern (X11Session::Window window, const juce::String& text, const juce::String& display = {})
    {
        xdotool ({ "mousemove", "--window", juce::String ((juce::int64) window), "300", "220", "click", "1" }, display);
        xdotool ({ "key", "ctrl+a" }, display);
        xdotool ({ "type", "--delay", "30", text }, display);
        // Time for the program to take the keys, and for the pattern editor to hand the edit to
        // the processor on its next 33 ms tick, under a sanitizer too.
        juce::Thread::sleep (1000);
    }

    static inline std::unique_ptr<JackServer> jack;
    X11Session x11;
    juce::File home;
};

TEST_F (StandaloneProgram, OpensTheJackDeviceAndLogsItBeforeTheWindow)
{
    runAndClose (
        [] (RunningProgram& program, X11Session::Window)
        {
            EXPECT_TRUE (program.output().contains ("QM_STANDALONE: device 'system' out 2 in 0 sr 48000\n")) << program.output();
            // Without a MIDI sequencer the program asks for no port of its own, which the
            // framework could not make: it would assert and leak one.
            EXPECT_FALSE (program.output().contains ("JUCE Assertion failure")) << program.output();
        });
}

TEST_F (StandaloneProgram, PlaysThroughTheDeviceAndShowsItsWindow)
{
    // The program sounds its pattern through the built-in synth, on by default: a client
    // connected to its outputs hears it.
    JackListener listener;
    ASSERT_TRUE (listener.isOpen());
    runAndClose (
        [&listener] (RunningProgram& program, X11Session::Window)
        {
            ASSERT_TRUE (waitUntil ([&] { return listener.listenTo ("Ostinel"); }, startTimeoutMs)) << program.output();
            EXPECT_TRUE (waitUntil ([&] { return listener.peak() > 0.01f; }, startTimeoutMs)) << program.output();

            saveScreenPicture ("standalone-program.png");
        });
}

TEST_F (StandaloneProgram, CloseKeepsThePatternAndTheWindowPositionForTheNextRun)
{
    writeSettingsWithPattern ("bd ~ sn ~");

    runAndClose (
        [this] (RunningProgram&, X11Session::Window window)
        {
            const auto bounds = x11.screenBounds (window);
            const auto screen = x11.screenSize();
            EXPECT_NEAR (bounds.getCentreX(), screen.getCentreX(), 2) << "a first run is centred";
            EXPECT_NEAR (bounds.getCentreY(), screen.getCentreY(), 2) << "a first run is centred";
            x11.move (window, 120, 90);
            EXPECT_TRUE (x11.waitForPosition (window, { 120, 90 }, startTimeoutMs));
        });

    EXPECT_EQ (setting ("windowX"), "120");
    EXPECT_EQ (setting ("windowY"), "90");
    EXPECT_EQ (savedPattern(), "bd ~ sn ~");

    runAndClose ([this] (RunningProgram&, X11Session::Window window)
                 { EXPECT_EQ (x11.screenBounds (window).getPosition(), juce::Point<int> (120, 90)); });
    EXPECT_EQ (savedPattern(), "bd ~ sn ~");
}

// Ctrl+C in a terminal, the TERM that kill and a session manager send, or the terminal the program
// was started in closing under it, quits as the close button does: what was typed is saved, and
// the next run starts with it. A closed terminal's hang-up reaches the program as the leader of
// the terminal's session, and the terminal takes no more of its output.
TEST_F (StandaloneProgram, AStopSignalKeepsTheTypedPatternForTheNextRun)
{
    const struct
    {
        const char* what;
        std::optional<int> signal;
        const char* typed;
    } stops[] = {
        { "INT", SIGINT, "bd sn bd sn" },
        { "TERM", SIGTERM, "bd ~ sn ~ hh" },
        { "its terminal closes", std::nullopt, "c3 d3 e3 f3 // written before the terminal closed" },
    };
    for (const auto& stop : stops)
    {
        SCOPED_TRACE (stop.what);
        settingsFile().deleteFile();
        auto program = start (stop.signal.has_value() ? RunningProgram::Output::pipe : RunningProgram::Output::terminal);
        const auto window = x11.waitForWindow ("Ostinel", startTimeoutMs);
        ASSERT_TRUE (window.has_value()) << program->output();
        typePattern (*window, stop.typed);
        if (stop.signal.has_value())
            program->signal (*stop.signal);
        else
            program->hangUp();
        EXPECT_EQ (program->waitForExit (startTimeoutMs), 0) << program->output();
        EXPECT_EQ (savedPattern(), juce::String (stop.typed));

        runAndClose ([] (RunningProgram&, X11Session::Window) {});
        EXPECT_EQ (savedPattern(), juce::String (stop.typed)) << "the next run starts with it";
    }
}

// One copy runs on one settings file: a second start there brings the running copy's window to
// the front, from under another window or out of the taskbar, and ends, so that it cannot save
// over what the running copy keeps when it quits. Another user's copy runs beside it.
TEST_F (StandaloneProgram, ASecondStartBringsTheRunningCopyForwardAndEnds)
{
    WindowManager manager (x11);
    if (! manager.running)
        GTEST_SKIP() << "needs " << WindowManager::program;
    const juce::String typed ("bd sn bd sn // typed in the first copy");

    auto first = start();
    const auto window = x11.waitForWindow ("Ostinel", startTimeoutMs);
    ASSERT_TRUE (window.has_value()) << first->output();
    typePattern (*window, typed);

    // The window manager puts a new window above the others.
    auto another = startInAnotherHome();
    const auto anotherWindow = x11.waitForWindow ("Ostinel", startTimeoutMs, { *window });
    ASSERT_TRUE (anotherWindow.has_value()) << "a copy in another home does not run:\n" << another->output();
    ASSERT_TRUE (waitUntil ([&] { return x11.isAbove (*anotherWindow, *window); }, startTimeoutMs));

    std::vector<std::unique_ptr<RunningProgram>> seconds;
    for (const auto minimised : { false, true })
    {
        SCOPED_TRACE (minimised ? "minimised" : "under another window");
        if (minimised)
        {
            xdotool ({ "windowminimize", "--sync", juce::String ((juce::int64) *window) });
            ASSERT_FALSE (x11.isAbove (*window, *anotherWindow));
        }
        seconds.push_back (startASecondCopy());
        EXPECT_TRUE (waitUntil ([&] { return x11.isAbove (*window, *anotherWindow); }, startTimeoutMs))
            << "the running copy's window is not in front";
        EXPECT_LT (first->waitForExit (0), 0) << "the running copy ended:\n" << first->output();
        EXPECT_LT (another->waitForExit (0), 0) << "the other home's copy ended:\n" << another->output();
    }

    x11.requestClose (*anotherWindow);
    EXPECT_EQ (another->waitForExit (startTimeoutMs), 0) << another->output();
    x11.requestClose (*window);
    EXPECT_EQ (first->waitForExit (startTimeoutMs), 0) << first->output();
    // A second copy that runs on, as each did once, quits after the first, as when its user
    // closes it later: it must not save over what the first kept.
    for (auto& second : seconds)
        if (second->waitForExit (0) < 0)
        {
            second->terminate();
            EXPECT_EQ (second->waitForExit (startTimeoutMs), 0) << second->output();
        }
    EXPECT_EQ (savedPattern(), typed);
    runAndClose ([] (RunningProgram&, X11Session::Window) {});
    EXPECT_EQ (savedPattern(), typed) << "the next run starts with it";
}

// A copy that was killed holds nothing that keeps the next start from running.
TEST_F (StandaloneProgram, AStartAfterAKilledCopyRunsAsUsual)
{
    writeSettingsWithPattern ("bd ~ sn ~");
    auto killed = start();
    ASSERT_TRUE (x11.waitForWindow ("Ostinel", startTimeoutMs).has_value()) << killed->output();
    killed->signal (SIGKILL);
    EXPECT_EQ (killed->waitForExit (startTimeoutMs), 128 + SIGKILL);

    runAndClose ([] (RunningProgram& program, X11Session::Window)
                 { EXPECT_FALSE (program.output().contains ("already running")) << program.output(); });
    EXPECT_EQ (savedPattern(), "bd ~ sn ~");
}

TEST_F (StandaloneProgram, TellsTheWindowSystemItsSizeLimits)
{
    runAndClose (
        [this] (RunningProgram&, X11Session::Window window)
        {
            expectEditorLimitsWithTheTopBar (x11, window);
            // A new size, as a drag makes on a server without a window manager, keeps them.
            x11.resize (window, 1300, 700);
            juce::Thread::sleep (500);
            expectEditorLimitsWithTheTopBar (x11, window);
        });
}

TEST_F (StandaloneProgram, AWindowManagerKeepsTheWindowWithinItsLimits)
{
    WindowManager manager (x11);
    if (! manager.running)
        GTEST_SKIP() << "needs " << WindowManager::program;
    runAndClose (
        [this] (RunningProgram&, X11Session::Window window)
        {
            expectEditorLimitsWithTheTopBar (x11, window);
            x11.resize (window, 600, 400);
            juce::Thread::sleep (500);
            const auto bounds = x11.screenBounds (window);
            EXPECT_EQ (bounds.getWidth(), 1140);
            EXPECT_EQ (bounds.getHeight(), 580 + 44);
            expectEditorLimitsWithTheTopBar (x11, window);
        });
}

// Run after run in one home, the window opens where the last run closed it, with a window
// manager's frame around it or without one, also after it was moved: the frame's own size must
// not move it. The position is the window's own, inside the frame, as the settings keep it; a
// first run centres it. The program may still be putting the window in place when it is first
// seen, so each position is waited for.
TEST_F (StandaloneProgram, EveryRunReopensWhereTheLastWasClosed)
{
    for (const auto framed : { false, true })
    {
        SCOPED_TRACE (framed ? "with a window manager" : "on a bare server");
        settingsFile().deleteFile();
        std::unique_ptr<WindowManager> manager;
        if (framed)
        {
            manager = std::make_unique<WindowManager> (x11);
            if (! manager->running)
                GTEST_SKIP() << "needs " << WindowManager::program;
        }

        std::optional<juce::Point<int>> closedAt;
        for (int run = 1; run <= 3; ++run)
        {
            SCOPED_TRACE ("run " + std::to_string (run));
            runAndClose (
                [&] (RunningProgram&, X11Session::Window window)
                {
                    const auto frame = x11.frame (window);
                    EXPECT_EQ (frame.getTop() > 0, framed) << "the frame's height: " << frame.getTop();
                    const auto bounds = x11.screenBounds (window);
                    const auto expected = closedAt.value_or (x11.screenSize().getCentre()
                                                             - juce::Point<int> (bounds.getWidth(), bounds.getHeight()) / 2);
                    EXPECT_TRUE (x11.waitForPosition (window, expected, startTimeoutMs))
                        << "at " << x11.screenBounds (window).getPosition().toString() << ", not at " << expected.toString();
                    closedAt = expected;
                    if (run == 3 && framed)
                        saveScreenPicture ("standalone-program-framed.png");
                    if (run == 2)
                    {
                        // A window manager takes a move asked for by another client as the
                        // frame's.
                        x11.move (window, 120, 90);
                        closedAt = juce::Point<int> (120 + frame.getLeft(), 90 + frame.getTop());
                        EXPECT_TRUE (x11.waitForPosition (window, *closedAt, startTimeoutMs));
                    }
                });
            ASSERT_TRUE (closedAt.has_value());
            EXPECT_EQ (setting ("windowX"), juce::String (closedAt->x));
            EXPECT_EQ (setting ("windowY"), juce::String (closedAt->y));
        }
    }
}

// The name typed right after the dialog opened is the preset's name: nothing is lost to a
// missing caret, with or without a window manager.
TEST_F (StandaloneProgram, TheSavePresetDialogTakesTheNameTypedAtOnce)
{
    runAndClose ([this] (RunningProgram&, X11Session::Window window) { savePresetByKeyboard (window, "Typed bare"); });
    EXPECT_TRUE (userPreset ("Typed bare").existsAsFile());

    WindowManager manager (x11);
    if (! manager.running)
        GTEST_SKIP() << "needs " << WindowManager::program;
    runAndClose ([this] (RunningProgram&, X11Session::Window window) { savePresetByKeyboard (window, "Typed framed"); });
    EXPECT_TRUE (userPreset ("Typed framed").existsAsFile());
}
// scripts/start.sh as on a machine without a display, with the built program where its build
// would leave it: the servers it starts stay until the program has saved and quit.
class StartScript : public StandaloneProgram
{
protected:
    // A copy of the script beside stand-ins that install and build nothing.
    juce::File copyOfTheScript() const
    {
        const auto root = home.getChildFile ("project");
        const auto scripts = root.getChildFile ("scripts");
        scripts.createDirectory();
        const auto script = scripts.getChildFile ("start.sh");
        EXPECT_TRUE (juce::File (OSTINEL_START_SCRIPT).copyFileTo (script));
        for (const auto* name : { "install-deps.sh", "build.sh" })
            scripts.getChildFile (name).replaceWithText ("#!/usr/bin/env bash\n");
        const auto program = root.getChildFile ("build/release/Ostinel_artefacts/Release/Standalone/Ostinel");
        program.getParentDirectory().createDirectory();
        EXPECT_TRUE (juce::File (OSTINEL_STANDALONE_PROGRAM).createSymbolicLink (program, true));
        return script;
    }

    // What the script says of the display it started, ":N".
    static juce::String displayOf (const RunningProgram& script)
    {
        return script.output()
            .fromFirstOccurrenceOf ("virtual display ", false, false)
            .upToFirstOccurrenceOf (" ", false, false);
    }

    // The lock files of the display servers that run now.
    static juce::StringArray displayLocks()
    {
        juce::StringArray locks;
        for (const auto& file : juce::File ("/tmp").findChildFiles (juce::File::findFiles, false, ".X*-lock"))
            locks.add (file.getFileName());
        locks.sort (false);
        return locks;
    }

    // Whether the JACK server of that name answers.
    static bool jackRuns (const juce::String& server)
    {
        RunningProgram probe ({ "/usr/bin/env", "JACK_DEFAULT_SERVER=" + server, "/usr/bin/jack_wait", "-c" });
        probe.waitForExit (10000);
        return probe.output().trim() == "running";
    }
};

TEST_F (StartScript, StopsItsServersOnlyOnceTheProgramHasSavedWhatWasTyped)
{
    const auto script = copyOfTheScript();
    const auto server = "ostinel-start-" + juce::String (getpid());
    const struct
    {
        const char* what;
        std::optional<int> signal;
        bool wholeGroup;
        const char* typed;
    } stops[] = {
        { "Ctrl+C in the terminal: every process of the session", SIGINT, true, "bd sn bd sn" },
        { "TERM to the script alone, as a session manager sends it", SIGTERM, false, "bd ~ sn ~ hh" },
        { "the terminal closes: its hang-up reaches the script, which leads the terminal's session", std::nullopt, false,
          "c3 d3 e3 f3 // written before the terminal closed" },
    };
    for (const auto& stop : stops)
    {
        SCOPED_TRACE (stop.what);
        settingsFile().deleteFile();
        // In a session of its own, as a terminal starts a command; with no display, and a JACK
        // server name of its own, so that it starts both servers.
        juce::StringArray command { "/usr/bin/env", "-u", "DISPLAY", "JACK_DEFAULT_SERVER=" + server, "/bin/bash",
                                    script.getFullPathName() };
        const auto output = stop.signal.has_value() ? RunningProgram::Output::pipe : RunningProgram::Output::terminal;
        if (output == RunningProgram::Output::pipe)
            command.insert (4, "/usr/bin/setsid");
        RunningProgram running (command, output);
        ASSERT_TRUE (running.waitForOutput ("Quit the program", startTimeoutMs)) << running.output();
        const auto display = displayOf (running);
        {
            // Closed before the script stops the display server under it.
            X11Session screen (display.toRawUTF8());
            ASSERT_TRUE (screen.isOpen()) << display;
            const auto window = screen.waitForWindow ("Ostinel", startTimeoutMs);
            ASSERT_TRUE (window.has_value()) << running.output();
            typePattern (*window, stop.typed, display);
        }
        ASSERT_TRUE (jackRuns (server));

        if (! stop.signal.has_value())
            running.hangUp();
        else if (stop.wholeGroup)
            running.signalGroup (*stop.signal);
        else
            running.signal (*stop.signal);
        EXPECT_EQ (running.waitForExit (startTimeoutMs), 0) << running.output();
        EXPECT_EQ (savedPattern(), juce::String (stop.typed)) << running.output();
        EXPECT_FALSE (juce::File ("/tmp/.X" + display.substring (1) + "-lock").exists()) << "the display server still runs";
        EXPECT_FALSE (jackRuns (server)) << "the JACK server still runs";

        runAndClose ([] (RunningProgram&, X11Session::Window) {});
        EXPECT_EQ (savedPattern(), juce::String (stop.typed)) << "the next run starts with it";
    }
}

// The script started again while the program runs, here on the test's display: the program it
// starts brings the running one forward and ends, and the script ends with it, its servers
// stopped; the running program keeps what was typed.
TEST_F (StartScript, ASecondStartEndsWithTheProgramAndStopsItsServers)
{
    const auto script = copyOfTheScript();
    const auto server = "ostinel-start-" + juce::String (getpid());
    const juce::String typed ("c3 e3 g3 // typed before the script ran");
    auto first = start();
    const auto window = x11.waitForWindow ("Ostinel", startTimeoutMs);
    ASSERT_TRUE (window.has_value()) << first->output();
    typePattern (*window, typed);

    const auto displaysBefore = displayLocks();
    RunningProgram running ({ "/usr/bin/env", "-u", "DISPLAY", "JACK_DEFAULT_SERVER=" + server, "/usr/bin/setsid",
                              "/bin/bash", script.getFullPathName() });
    EXPECT_EQ (running.waitForExit (startTimeoutMs), 0) << running.output();
    EXPECT_TRUE (running.output().contains ("Ostinel is already running: its window was brought to the front.\n"))
        << running.output();
    EXPECT_FALSE (running.output().contains ("virtual display")) << running.output();
    // A script still running with a program of its own is stopped as from its terminal, so that
    // its servers go too.
    if (running.waitForExit (0) < 0)
    {
        running.signal (SIGTERM);
        running.waitForExit (startTimeoutMs);
    }
    EXPECT_EQ (displayLocks(), displaysBefore) << "the display server still runs";
    EXPECT_FALSE (jackRuns (server)) << "the JACK server still runs";

    EXPECT_LT (first->waitForExit (0), 0) << "the running program ended:\n" << first->output();
    x11.requestClose (*window);
    EXPECT_EQ (first->waitForExit (startTimeoutMs), 0) << first->output();
    EXPECT_EQ (savedPattern(), typed);
}
} // namespace
} // namespace ostinel::test
