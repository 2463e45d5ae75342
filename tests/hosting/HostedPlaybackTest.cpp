#include "tests/hosting/HostedPlugin.h"
#include "tests/hosting/ScriptedHost.h"
#include "tools/RenderText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace ostinel::hosting;

namespace
{
// The plug-in's defaults: key note 60, channel 1, drum channel 10, velocity 100, gate 0.5.
constexpr int keyNote = 60;
constexpr int channel = 1;
constexpr int drumChannel = 10;
constexpr double velocity = 100.0;
constexpr double gate = 0.5;

struct RenderedEvent
{
    int64_t cycle;
    double start, length;
    int pitch;
    double level, eventGate;
    bool absolute;
    int eventChannel;
    int controller;
};

std::vector<RenderedEvent> renderedEvents (const std::string& text, int64_t from, int64_t to)
{
    const auto rendered = ostinel::tools::renderText (text, {}, from, to);
    EXPECT_TRUE (rendered.ok) << rendered.message;

    std::vector<RenderedEvent> events;
    std::istringstream lines (rendered.lines);
    std::string line;
    while (std::getline (lines, line))
    {
        std::istringstream fields (line);
        RenderedEvent e{};
        int glide = 0, voicing = 0;
        fields >> e.cycle >> e.start >> e.length >> e.pitch >> e.level >> e.eventGate >> e.absolute >> e.eventChannel >>
            glide >> e.controller >> voicing;
        EXPECT_FALSE (fields.fail()) << line;
        events.push_back (e);
    }
    return events;
}

// What the plug-in should send for the rendered events, with the feel passes neutral.
std::vector<TimedMessage> expectedMessages (const std::string& text, const Transport& transport, int64_t totalSamples)
{
    const double cycleBeats = transport.numerator * 4.0 / transport.denominator;
    const double beatsPerSample = transport.bpm / 60.0 / transport.sampleRate;
    const double samplesPerCycle = cycleBeats / beatsPerSample;
    const auto firstCycle = static_cast<int64_t> (std::floor (transport.startPpq / cycleBeats));

    std::vector<TimedMessage> messages;
    for (const auto& e : renderedEvents (text, firstCycle, firstCycle + transport.cycles + 1))
    {
        if (e.controller >= 0 || e.level <= 0.0)
            continue;
        const double at =
            ((static_cast<double> (e.cycle) + e.start) * cycleBeats - transport.startPpq) / beatsPerSample;
        const double nearest = std::round (at);
        const auto on = static_cast<int64_t> (std::abs (at - nearest) < 1.0e-3 ? nearest : std::ceil (at));
        if (on < 0 || on >= totalSamples)
            continue;

        const bool drum = e.pitch >= 256 && e.pitch < 384;
        const int note = drum ? e.pitch - 256 : e.pitch >= 128 && e.pitch < 256 ? e.pitch - 128 : keyNote;
        const int ch = e.eventChannel > 0 ? e.eventChannel : drum ? drumChannel : channel;
        const double scale = e.absolute ? 127.0 : velocity;
        const int noteVelocity = std::clamp (static_cast<int> (std::lround (scale * e.level)), 1, 127);
        const auto length =
            std::max<int64_t> (1, std::lround (gate * e.length * std::max (e.eventGate, 0.01) * samplesPerCycle));

        messages.push_back ({on, 0x90 | (ch - 1), note, noteVelocity});
        if (on + length < totalSamples)
            messages.push_back ({on + length, 0x80 | (ch - 1), note, 0});
    }
    std::sort (messages.begin(), messages.end());
    return messages;
}

// The messages before `end`; a note within a block of a run's end may fall on either side of it.
std::vector<TimedMessage> before (std::vector<TimedMessage> messages, int64_t end)
{
    messages.erase (std::remove_if (messages.begin(), messages.end(), [end] (const TimedMessage& m) { return m.sample >= end; }),
                    messages.end());
    return messages;
}
} // namespace

TEST (HostedPlayback, MidiMatchesTheRenderedEventsAtTheHostsTempoAndPosition)
{
    const std::string text = "x [~ x] <x [x x]> [x ~ x x]";
    const Transport transports[] = {
        {"4/4 at 120 bpm from the start", 48000.0, 120.0, 0.0, 4, 4, 3},
        {"3/4 at 90 bpm", 44100.0, 90.0, 0.0, 3, 4, 3},
        {"starting half-way through the second cycle", 48000.0, 120.0, 6.0, 4, 4, 2},
        {"6/8 at 137 bpm from cycle 5", 44100.0, 137.0, 15.0, 6, 8, 2},
    };

    for (const auto& transport : transports)
    {
        SCOPED_TRACE (transport.name);
        auto plugin = loadPlugin (transport.sampleRate);
        ASSERT_NE (plugin, nullptr);
        loadPattern (*plugin, text);

        const double cycleBeats = transport.numerator * 4.0 / transport.denominator;
        const auto totalSamples = static_cast<int64_t> (
            std::ceil (transport.cycles * cycleBeats * 60.0 / transport.bpm * transport.sampleRate));

        const auto expected = expectedMessages (text, transport, totalSamples);
        const auto played = play (*plugin, transport, totalSamples).messages;

        ASSERT_FALSE (expected.empty());
        EXPECT_TRUE (sameMessages (played, expected));
    }
}

TEST (HostedPlayback, NotesDrumsChannelsAGlideAndAControllerComeOutOfTheBundle)
{
    // One 4/4 bar of 96000 samples at 120 bpm and 48 kHz, four steps of 24000 at gate 0.5, and
    // the start of the next bar.
    const Transport transport{"4/4 at 120 bpm", 48000.0, 120.0, 0.0, 4, 4, 1};
    auto plugin = loadPlugin (transport.sampleRate);
    ASSERT_NE (plugin, nullptr);
    loadPattern (*plugin, "[c3 bd e3& channel(3, g3), cc(7, ramp(20, 100, x x))]");

    std::vector<TimedMessage> expected = {
        {0, 0x90, 60, 100},     {0, 0xB0, 7, 20},       {12000, 0x80, 60, 0},   {24000, 0x99, 36, 100},
        {36000, 0x89, 36, 0},   {48000, 0xB0, 7, 60},   {60000, 0x80, 64, 0},   {72000, 0x92, 67, 100},
        {84000, 0x82, 67, 0},   {96000, 0x90, 60, 100}, {96000, 0xB0, 7, 20},
        // The glide up from c3: the bend range once (12 semitones), then the bend from 4
        // semitones below, back to the centre in steps of 64 samples over 70 ms.
        {48000, 0xB0, 101, 0},  {48000, 0xB0, 100, 0},  {48000, 0xB0, 6, 12},   {48000, 0xB0, 38, 0},
        {48000, 0x90, 64, 100},
        // The next plain c3 on that channel starts from the centre.
        {96000, 0xE0, 0, 64},
    };
    const auto bend = [&] (int64_t at, int value) { expected.push_back ({at, 0xE0, value & 0x7F, value >> 7}); };
    const int64_t glideSamples = 3360;
    for (int64_t elapsed = 0; elapsed <= glideSamples + 64; elapsed += 64)
    {
        const double done = std::min (1.0, static_cast<double> (elapsed) / glideSamples);
        bend (48000 + elapsed, 8192 + static_cast<int> (std::lround (-4.0 * (1.0 - done) / 12.0 * 8191.0)));
        if (done >= 1.0)
            break;
    }
    std::sort (expected.begin(), expected.end());

    const auto played = play (*plugin, transport, 97000).messages;
    EXPECT_TRUE (sameMessages (played, expected));
}

TEST (HostedPlayback, AuditionSoundsThePatternOnlyWhenSwitchedOnAndAudible)
{
    struct Case
    {
        const char* name;
        float audition;
        float volume; // normalised: 0 is -60 dB, 0.9 is -6 dB
        bool sounds;
    };
    const Case cases[] = {
        {"audition off", 0.0f, 0.9f, false},
        {"audition on", 1.0f, 0.9f, true},
        {"audition on at -60 dB", 1.0f, 0.0f, false},
    };
    const Transport transport{"4/4 at 120 bpm", 48000.0, 120.0, 0.0, 4, 4, 1};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        loadPattern (*plugin, "x [x x] x x");
        auto* audition = parameterNamed (*plugin, "Audition");
        auto* volume = parameterNamed (*plugin, "Volume");
        ASSERT_TRUE (audition != nullptr && volume != nullptr);
        audition->setValueNotifyingHost (c.audition);
        volume->setValueNotifyingHost (c.volume);

        const auto played = play (*plugin, transport, 96000);

        EXPECT_EQ (played.messages.size(), 10u) << "audition changes nothing in the MIDI";
        EXPECT_TRUE (played.channelsAgree);
        if (c.sounds)
            EXPECT_GT (played.peak, 0.01f);
        else
            EXPECT_EQ (played.peak, 0.0f);
        EXPECT_LE (played.peak, 0.5f) << "the soft clipper keeps -6 dB";
    }
}

TEST (HostedPlayback, StoppedTransportPlaysNothing)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    loadPattern (*plugin, "x x x x");

    ScriptedPlayHead playHead;
    playHead.info.setBpm (120.0);
    playHead.info.setPpqPosition (0.0);
    playHead.info.setTimeInSamples (0);
    playHead.info.setIsPlaying (false);
    plugin->setPlayHead (&playHead);
    plugin->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int sent = 0;
    for (int block = 0; block < 400; ++block)
    {
        buffer.clear();
        midi.clear();
        plugin->processBlock (buffer, midi);
        sent += midi.getNumEvents();
    }
    plugin->setPlayHead (nullptr);
    EXPECT_EQ (sent, 0);
}

// A state whose text does not compile plays no note at all, neither the pattern a new instance
// starts with nor the one that played before the load, until a text that compiles is loaded.
TEST (HostedPlayback, AStateWhoseTextDoesNotCompilePlaysNothingOfWhatPlayedBefore)
{
    const Transport transport{"4/4 at 120 bpm", 48000.0, 120.0, 0.0, 4, 4, 2};
    constexpr int64_t bar = 96000;
    const char* const broken = "bd*8 [";
    struct Case
    {
        const char* name;
        const char* before; // played for two bars before the load; none for a new instance
        bool whilePlaying;  // loaded half-way through the first of those bars, the blocks going on
    };
    const Case cases[] = {
        {"into a new instance", nullptr, false},
        {"after a pattern played", "c3 e3 g3 e3", false},
        {"while a pattern plays", "c3 e3 g3 e3", true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        int64_t loadedAt = 0;
        if (c.before != nullptr)
        {
            loadPattern (*plugin, c.before);
            const auto loadOnce = [&] (int64_t position)
            {
                if (c.whilePlaying && loadedAt == 0 && position >= bar / 2)
                {
                    loadPattern (*plugin, broken);
                    loadedAt = position;
                }
            };
            const auto played = play (*plugin, transport, 2 * bar, loadOnce).messages;
            const auto ons = noteOnSamples (played);
            ASSERT_FALSE (ons.empty());
            EXPECT_EQ (std::count_if (ons.begin(), ons.end(), [&] (int64_t at) { return at >= loadedAt; }),
                       c.whilePlaying ? 0 : static_cast<std::ptrdiff_t> (ons.size()));
        }
        if (! c.whilePlaying)
            loadPattern (*plugin, broken);

        EXPECT_EQ (messagesWithStatus (play (*plugin, transport, 2 * bar).messages, 0x90),
                   std::vector<TimedMessage>());

        loadPattern (*plugin, "bd*8");
        const auto mended = messagesWithStatus (play (*plugin, transport, 2 * bar).messages, 0x90);
        EXPECT_EQ (mended.size(), 16u);
        for (const auto& m : mended)
            EXPECT_EQ (std::make_pair (m.status, m.data1), std::make_pair (0x99, 36));
    }
}

TEST (HostedPlayback, SlotChainAlternatesTheSlotsFromTheCycleAfterTheTimerPickedThem)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    auto tree = stateTree (*plugin);
    ASSERT_NE (tree, nullptr);
    tree->setAttribute ("pattern", "c3 c3");
    tree->setAttribute ("slot1", "e3");
    tree->setAttribute ("chain", "1 2");
    loadComponentState (*plugin, blockOf (*tree));
    auto* cycle = parameterNamed (*plugin, "Cycle");
    ASSERT_NE (cycle, nullptr);
    cycle->setValueNotifyingHost (0.0f); // one beat

    const Transport transport{"4/4 at 120 bpm", 48000.0, 120.0, 0.0, 4, 4, 6};
    constexpr int64_t cycleSamples = 24000;
    constexpr int64_t cycles = 6;

    // Half-way through each cycle the plug-in's timer, on this message thread, gets to run until
    // it has picked that cycle's slot.
    int64_t waitedIn = -1;
    bool timerKeptUp = true;
    const auto letTheTimerPick = [&] (int64_t position)
    {
        const auto cycle = position / cycleSamples;
        if (cycle == waitedIn || position % cycleSamples < cycleSamples / 2)
            return;
        waitedIn = cycle;
        const auto expectedSlot = juce::String (cycle % 2);
        for (int attempt = 0; attempt < 200; ++attempt)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
            if (auto state = stateTree (*plugin);
                state != nullptr && state->getStringAttribute ("slot", "0") == expectedSlot)
                return;
        }
        timerKeptUp = false;
    };

    const auto played = play (*plugin, transport, cycles * cycleSamples, letTheTimerPick).messages;
    ASSERT_TRUE (timerKeptUp) << "the plug-in's timer never picked the chain's slot";

    std::vector<std::vector<int>> notes (cycles);
    for (const auto& m : played)
        if ((m.status & 0xf0) == 0x90 && m.data2 > 0)
            notes[static_cast<size_t> (m.sample / cycleSamples)].push_back (m.data1);

    const std::vector<std::vector<int>> expected{{60, 60}, {60, 60}, {64}, {60, 60}, {64}, {60, 60}};
    EXPECT_EQ (notes, expected);
}

// The HostedPlaybackSweep tables play many runs each and check only timing: the sanitizer run leaves
// them out, and takes the player's code through its own shorter tests there.

// Some hosts report each block's position rounded to a tick of 1/1920 of a quarter note, so a
// block can start a few samples before or after where the last one ended.
TEST (HostedPlaybackSweep, TickRoundedPositionsPlayEveryNoteOnceAsExactOnesDo)
{
    struct Case
    {
        double sampleRate;
        int blockSize;
        double bpm;
        bool roundDown;
    };
    const Case cases[] = {
        {48000.0, 1024, 90.0, false},  {48000.0, 1024, 100.0, false}, {48000.0, 1024, 150.0, false},
        {48000.0, 512, 120.0, false},  {44100.0, 64, 60.0, false},    {44100.0, 256, 75.0, true},
        {44100.0, 2048, 97.0, false},  {44100.0, 128, 133.0, true},   {96000.0, 512, 90.0, true},
        {96000.0, 2048, 200.0, false}, {96000.0, 64, 150.0, false},   {48000.0, 256, 97.0, true},
    };
    constexpr double tick = 1.0 / 1920.0;
    constexpr int bars = 4;

    // One instance plays every run, prepared afresh for each; it holds its default pattern, whose
    // notes fall on cycle starts, eighths and sixteenths, and whose last note ends by the
    // fourth beat's first sixteenth.
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.sampleRate) + " Hz, blocks of " + std::to_string (c.blockSize) + ", " +
                      std::to_string (c.bpm) + " bpm, rounded " + (c.roundDown ? "down" : "to the nearest tick"));
        const Transport transport{"4/4", c.sampleRate, c.bpm, 0.0, 4, 4, bars};
        // Ends in the last bar's silent last eighth, away from any note.
        const auto totalSamples = static_cast<int64_t> ((bars * 4 - 0.25) * 60.0 / c.bpm * c.sampleRate);
        const auto samplesPerTick = tick * 60.0 / c.bpm * c.sampleRate;

        const auto exact = play (*plugin, transport, totalSamples, {}, {{c.blockSize}}).messages;
        const auto rounded = play (*plugin, transport, totalSamples, {}, {{c.blockSize}, tick, c.roundDown}).messages;

        const auto slack = static_cast<int64_t> (std::ceil (samplesPerTick)) + 1;
        ASSERT_EQ (messagesWithStatus (exact, 0x90).size(), static_cast<size_t> (bars * 6));
        EXPECT_TRUE (sameMessagesWithin (messagesWithStatus (rounded, 0x90), messagesWithStatus (exact, 0x90), slack));
        EXPECT_TRUE (sameMessagesWithin (messagesWithStatus (rounded, 0x80), messagesWithStatus (exact, 0x80), slack));
    }
}

// A change of cycle length while playing goes on at once in the new cycle, from where the clock is,
// however long the song has played.
TEST (HostedPlayback, ChangingTheCycleLengthWhilePlayingKeepsThePatternSounding)
{
    struct Case
    {
        const char* name;
        int from, to;          // "cycle" choices
        double fromBeats, toBeats;
    };
    const Case cases[] = {
        {"1 bar to 2 bars", 2, 3, 4.0, 8.0},
        {"1 bar to 4 bars", 2, 4, 4.0, 16.0},
        {"4 bars to 1 beat", 4, 0, 16.0, 1.0},
        {"2 bars to 1 bar", 3, 2, 8.0, 4.0},
    };
    const Transport transport{"4/4 at 120 bpm", 48000.0, 120.0, 0.0, 4, 4, 0};
    constexpr int64_t changeAt = 17 * 48000;
    constexpr int64_t totalSamples = 37 * 48000;
    constexpr double samplesPerBeat = 24000.0;

    auto plugin = loadPlugin (transport.sampleRate);
    ASSERT_NE (plugin, nullptr);
    loadPattern (*plugin, "c3 e3 g3 e3");
    auto* cycle = parameterNamed (*plugin, "Cycle");
    ASSERT_NE (cycle, nullptr);

    for (const auto& c : cases)
        for (const double tick : {0.0, 1.0 / 1920.0})
        {
            SCOPED_TRACE (std::string (c.name) + (tick > 0.0 ? ", positions rounded to ticks" : ", exact positions"));
            cycle->setValueNotifyingHost (cycleChoice (c.from));
            const auto change = [&] (int64_t position)
            {
                if (position >= changeAt && position < changeAt + 512)
                    cycle->setValueNotifyingHost (cycleChoice (c.to));
            };
            const auto onsets = noteOnSamples (play (*plugin, transport, totalSamples, change, {{512}, tick}).messages);

            // From the last note before the change to the end of the run.
            const auto first = std::lower_bound (onsets.begin(), onsets.end(), changeAt);
            ASSERT_TRUE (first != onsets.begin() && first != onsets.end()) << "no note after the change";
            int64_t longest = onsets.back() < totalSamples - 1 ? totalSamples - onsets.back() : 0;
            for (auto it = std::prev (first); std::next (it) != onsets.end(); ++it)
                longest = std::max (longest, *std::next (it) - *it);

            const double steps = (c.fromBeats + c.toBeats) / 4.0 * samplesPerBeat;
            EXPECT_LE (static_cast<double> (longest), steps + 12.0);
            for (size_t i = 1; i < onsets.size(); ++i)
                EXPECT_GT (onsets[i] - onsets[i - 1], 64) << "a note started twice at " << onsets[i];
        }
}

// A looping host splits the block that reaches the loop's end there, though it may report the piece's
// start a tick off, or at the loop's end itself when the piece is shorter than half a tick; the note
// at the loop's end then belongs to the loop's start.
TEST (HostedPlaybackSweep, ALoopsEndPlaysItsNoteOnceAtTheLoopsStartWhereverTheHostRoundsTheBlocks)
{
    constexpr double tick = 1.0 / 1920.0;
    constexpr int64_t hostBlocks = 3000;
    struct Case
    {
        double bpm;
        int blockSize;
    };
    const Case cases[] = {
        {90.0, 1024},  {100.0, 1024}, {105.0, 1024}, {110.0, 1024}, {115.0, 1024}, {130.0, 1024},
        {133.0, 1024}, {135.0, 1024}, {150.0, 1024}, {120.0, 333},  {130.0, 333},  {140.0, 333},
    };

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    loadPattern (*plugin, "bd ~ sn [~ bd] bd ~ sn ~");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.bpm) + " bpm, blocks of " + std::to_string (c.blockSize));
        // From the start through bar 3, then the loop of bars 2 and 3 again and again.
        const Transport transport{"4/4", 48000.0, c.bpm, 0.0, 4, 4, 0};
        const auto totalSamples = hostBlocks * c.blockSize;
        const HostBlocks exactBlocks{{c.blockSize}, 0.0, false, 4.0, 12.0};
        const HostBlocks roundedBlocks{{c.blockSize}, tick, false, 4.0, 12.0};

        // A note a tick from the run's end may fall on either side of it.
        const auto slack = static_cast<int64_t> (std::ceil (tick * 60.0 / c.bpm * 48000.0)) + 1;
        const auto noteOnsBeforeTheEnd = [&] (const HostBlocks& blocks)
        {
            auto noteOns = messagesWithStatus (play (*plugin, transport, totalSamples, {}, blocks).messages, 0x90);
            noteOns.erase (std::remove_if (noteOns.begin(), noteOns.end(),
                                           [&] (const TimedMessage& m) { return m.sample >= totalSamples - slack; }),
                           noteOns.end());
            return noteOns;
        };
        const auto exact = noteOnsBeforeTheEnd (exactBlocks);
        const auto rounded = noteOnsBeforeTheEnd (roundedBlocks);

        // Five notes a bar played.
        const double bars = static_cast<double> (totalSamples) / (4.0 * 60.0 / c.bpm * 48000.0);
        ASSERT_NEAR (static_cast<double> (exact.size()), 5.0 * bars, 5.0);
        EXPECT_TRUE (sameMessagesWithin (rounded, exact, slack));
        const auto onsets = noteOnSamples (rounded);
        for (size_t i = 1; i < onsets.size(); ++i)
            EXPECT_GT (onsets[i] - onsets[i - 1], 64) << "a note started twice at " << onsets[i];
    }
}

// A host whose positions follow a tempo ramp while it tells every block the tempo at the ramp's start,
// as one does: the plug-in plays the same notes as where the host tells the tempo it moves at, each
// within 64 samples, none twice.
TEST (HostedPlaybackSweep, ATempoRampPlaysEveryNoteOnceWhereThePositionsPutItWhenTheToldTempoLags)
{
    constexpr double tick = 1.0 / 1920.0;
    const TempoRamp ramps[] = {{100.0, 140.0, 32.0}, {140.0, 100.0, 32.0}, {90.0, 150.0, 8.0}};

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    for (const auto* pattern : {"", "bd ~ sn [~ bd] bd ~ sn ~"})
    {
        if (*pattern != 0)
            loadPattern (*plugin, pattern);
        for (const auto& ramp : ramps)
        {
            // Through the ramp and four bars after it, at the tempo the ramp ends on.
            const Transport transport{"4/4", 48000.0, ramp.fromBpm, 0.0, 4, 4, 0};
            const auto totalSamples = std::llround ((ramp.overBeats * 120.0 / (ramp.fromBpm + ramp.toBpm) + 16.0 * 60.0 / ramp.toBpm) * 48000.0);
            for (const int blockSize : {1024, 333})
            {
                HostBlocks told{{blockSize}};
                told.ramp = ramp;
                const auto expected = messagesWithStatus (play (*plugin, transport, totalSamples, {}, told).messages, 0x90);
                ASSERT_GT (expected.size(), static_cast<size_t> ((ramp.overBeats + 16.0) / 2.0));
                for (const double roundTo : {0.0, tick})
                {
                    SCOPED_TRACE (std::string (*pattern != 0 ? pattern : "the default pattern") + ", "
                                  + std::to_string (ramp.fromBpm) + " to " + std::to_string (ramp.toBpm) + " bpm over "
                                  + std::to_string (ramp.overBeats) + " beats, blocks of " + std::to_string (blockSize)
                                  + (roundTo > 0.0 ? ", rounded to ticks" : ", exact"));
                    auto lagging = told;
                    lagging.tempoLags = true;
                    lagging.tick = roundTo;
                    auto played = messagesWithStatus (play (*plugin, transport, totalSamples, {}, lagging).messages, 0x90);
                    const auto end = totalSamples - blockSize;
                    EXPECT_TRUE (sameMessagesWithin (before (played, end), before (expected, end), 64));
                    std::sort (played.begin(), played.end(), [] (const TimedMessage& a, const TimedMessage& b)
                               { return std::tie (a.data1, a.sample) < std::tie (b.data1, b.sample); });
                    for (size_t i = 1; i < played.size(); ++i)
                        EXPECT_FALSE (played[i].data1 == played[i - 1].data1 && played[i].sample - played[i - 1].sample <= 64)
                            << "note " << played[i].data1 << " started twice at " << played[i].sample;
                }
            }
        }
    }
}

// A steep ramp after some steady beats, told as Ardour tells it: its first tempo until it ends, then
// the one it ends on. Wherever the block holding the bass drum on the beat the ramp begins or ends
// on ends, up to 128 samples after it, the plug-in plays every note once, within 64 samples of where
// the host telling its tempo truly has it played.
TEST (HostedPlaybackSweep, ANoteWhereASteepRampBeginsOrEndsPlaysOnceWhereverItsBlockEnds)
{
    constexpr double tick = 1.0 / 1920.0;
    constexpr double sampleRate = 48000.0;
    constexpr int within = 64;
    const TempoRamp ramps[] = {{145.0, 230.0, 2.0, 16.0}, {230.0, 145.0, 2.0, 16.0}, {120.0, 240.0, 2.0, 16.0},
                               {240.0, 120.0, 2.0, 16.0}, {120.0, 60.0, 2.0, 16.0}, {60.0, 120.0, 2.0, 16.0}};

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    loadPattern (*plugin, "bd ~ sn [~ bd] bd ~ sn ~");
    for (const auto& ramp : ramps)
        for (const int blockSize : {256, 512, 1024})
            for (const double notePpq : {ramp.fromPpq, ramp.endPpq()})
                for (int samplesAfter = 1; samplesAfter <= 128; samplesAfter += 9)
                {
                    // From about beat 13, between the notes, through the ramp and half a beat after it.
                    const double start = ramp.startEndingTheBlock (13.05, sampleRate, blockSize, notePpq, samplesAfter);
                    const double seconds = (ramp.fromPpq - start) * 60.0 / ramp.fromBpm
                                           + ramp.overBeats * 120.0 / (ramp.fromBpm + ramp.toBpm) + 30.0 / ramp.toBpm;
                    const auto totalSamples = static_cast<int64_t> (seconds * sampleRate);
                    const Transport transport{"4/4", sampleRate, ramp.fromBpm, start, 4, 4, 0};
                    HostBlocks told{{blockSize}};
                    told.ramp = ramp;
                    const auto expected = messagesWithStatus (play (*plugin, transport, totalSamples, {}, told).messages, 0x90);
                    ASSERT_GE (expected.size(), 6u);
                    for (const double roundTo : {0.0, tick})
                    {
                        SCOPED_TRACE (std::to_string (ramp.fromBpm) + " to " + std::to_string (ramp.toBpm)
                                      + " bpm, blocks of " + std::to_string (blockSize) + ", the block holding beat "
                                      + std::to_string (notePpq) + " ending " + std::to_string (samplesAfter)
                                      + " samples after it" + (roundTo > 0.0 ? ", rounded to ticks" : ", exact"));
                        auto lagging = told;
                        lagging.tempoLags = true;
                        lagging.tick = roundTo;
                        const auto played = messagesWithStatus (play (*plugin, transport, totalSamples, {}, lagging).messages, 0x90);
                        const auto end = totalSamples - blockSize;
                        ASSERT_TRUE (sameMessagesWithin (before (played, end), before (expected, end), within));
                    }
                }
}

// A loop inside a steep ramp, told as Ardour tells it: its first tempo until it ends. Wherever the
// loop's end lies after a note, and in every pass, each note plays once within 64 samples of where
// the host telling its tempo truly has it played; after each jump back the first block moves at the
// pace the last pass showed there, so the notes just after the loop's start keep their places too.
TEST (HostedPlaybackSweep, ALoopInsideASteepRampPlaysEachNoteOnceInEveryPass)
{
    constexpr double tick = 1.0 / 1920.0;
    constexpr double sampleRate = 48000.0;
    constexpr int passes = 5;
    struct Case
    {
        TempoRamp ramp;
        const char* pattern;
        double startPpq;               // where play starts, through the loop's start or on it
        double loopStart;
        double notePpq;                // the loop ends a little after the note on this beat
        std::vector<int> samplesAfter; // how far after, at the tempo there
        std::vector<int> blockSizes;
    };
    const char* drums = "bd ~ sn [~ bd] bd ~ sn ~";
    const Case cases[] = {
        {{230.0, 145.0, 2.0, 16.0}, drums, 15.0, 15.0, 17.75, {1, 40, 120, 200, 300, 517, 900}, {512, 1024}},
        {{145.0, 230.0, 2.0, 16.0}, drums, 15.0, 15.0, 17.75, {1, 40, 300, 700}, {512, 1024}},
        {{140.0, 100.0, 32.0, 0.0}, drums, 8.0, 8.0, 13.75, {22, 44, 66, 88, 110, 132, 200}, {1024}},
        {{145.0, 230.0, 2.0, 16.0}, "hh*64", 15.0, 15.0, 18.0, {0}, {256, 1024}},
        {{240.0, 120.0, 2.0, 16.0}, "hh*64", 15.0, 15.0, 18.0, {0}, {1024}},
        {{230.0, 145.0, 2.0, 16.0}, "hh*64", 15.0, 16.5, 18.0, {0}, {1024}},
    };

    // How many samples the host plays from one place to another, each block at the tempo where it
    // starts; small steps come close enough to count the passes.
    const auto samplesBetween = [&] (const TempoRamp& ramp, double from, double to)
    {
        double samples = 0.0;
        for (double ppq = from; ppq < to; ppq += 0.001)
            samples += std::min (0.001, to - ppq) * 60.0 / ramp.tempoAt (ppq) * sampleRate;
        return samples;
    };

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    for (const auto& c : cases)
    {
        loadPattern (*plugin, c.pattern);
        for (const int after : c.samplesAfter)
            for (const int blockSize : c.blockSizes)
            {
                // Half a sample off the grid, so that the note never lies on a piece's last sample.
                const double loopEnd = c.notePpq + (after > 0 ? (after + 0.5) * c.ramp.tempoAt (c.notePpq) / 60.0 / sampleRate : 0.0);
                const auto totalSamples = static_cast<int64_t> (samplesBetween (c.ramp, c.startPpq, c.loopStart)
                                                                + passes * samplesBetween (c.ramp, c.loopStart, loopEnd));
                const Transport transport{"4/4", sampleRate, c.ramp.tempoAt (c.startPpq), c.startPpq, 4, 4, 0};
                HostBlocks told{{blockSize}};
                told.ramp = c.ramp;
                told.loopStart = c.loopStart;
                told.loopEnd = loopEnd;
                const auto expected = messagesWithStatus (play (*plugin, transport, totalSamples, {}, told).messages, 0x90);
                ASSERT_GE (expected.size(), static_cast<size_t> (passes * 3));
                for (const double roundTo : {0.0, tick})
                {
                    SCOPED_TRACE (std::string (c.pattern) + ", " + std::to_string (c.ramp.fromBpm) + " to "
                                  + std::to_string (c.ramp.toBpm) + " bpm from beat " + std::to_string (c.ramp.fromPpq)
                                  + ", loop " + std::to_string (c.loopStart) + " to " + std::to_string (after)
                                  + " samples after beat " + std::to_string (c.notePpq) + ", blocks of "
                                  + std::to_string (blockSize) + (roundTo > 0.0 ? ", rounded to ticks" : ", exact"));
                    auto lagging = told;
                    lagging.tempoLags = true;
                    lagging.tick = roundTo;
                    const auto played = messagesWithStatus (play (*plugin, transport, totalSamples, {}, lagging).messages, 0x90);
                    const auto end = totalSamples - blockSize;
                    ASSERT_TRUE (sameMessagesWithin (before (played, end), before (expected, end), 64));
                }
            }
    }
}

// A host that rolled through a steep ramp, telling its first tempo inside it, starts again inside it,
// after a stop or relocated while it rolls, so that the bass drum on the ramp's last beat lies near the
// end of the first block: that block moves at the pace the ground it lands on showed, and every note
// plays within 64 samples of where the host telling its tempo truly has it played.
TEST (HostedPlayback, AStartOnGroundRolledThroughBeforeMovesAtThePaceThatGroundShowed)
{
    constexpr double tick = 1.0 / 1920.0;
    constexpr double sampleRate = 48000.0;
    const TempoRamp ramps[] = {{240.0, 120.0, 2.0, 16.0}, {120.0, 60.0, 2.0, 16.0}, {230.0, 145.0, 2.0, 16.0}};

    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    loadPattern (*plugin, "bd ~ sn [~ bd] bd ~ sn ~");
    for (const auto& ramp : ramps)
        for (const int blockSize : {256, 512, 1024})
            for (const int stoppedBlocks : {4, 0})
            {
                // From beat 14 past beat 20, then from where the ramp's last beat lies 500 samples, or as
                // near the block's start as a shorter block allows, before the first block's end, past
                // beat 19.
                const int before = std::min (500, blockSize - 24);
                const double start = ramp.startPuttingBeforeTheEnd (ramp.endPpq(), sampleRate, blockSize, before);
                const auto relocateAt = ramp.samplesRollingPast (14.0, 20.1, sampleRate, blockSize);
                const auto totalSamples = relocateAt + stoppedBlocks * blockSize + ramp.samplesRollingPast (start, 19.1, sampleRate, blockSize);
                const Transport transport{"4/4", sampleRate, ramp.tempoAt (14.0), 14.0, 4, 4, 0};
                HostBlocks told{{blockSize}};
                told.ramp = ramp;
                told.relocations = {{relocateAt, start, stoppedBlocks}};
                const auto expected = messagesWithStatus (play (*plugin, transport, totalSamples, {}, told).messages, 0x90);
                ASSERT_EQ (expected.size(), 10u);
                for (const double roundTo : {0.0, tick})
                {
                    SCOPED_TRACE (std::to_string (ramp.fromBpm) + " to " + std::to_string (ramp.toBpm) + " bpm, blocks of "
                                  + std::to_string (blockSize) + (stoppedBlocks > 0 ? ", from a stop" : ", while rolling")
                                  + (roundTo > 0.0 ? ", rounded to ticks" : ", exact"));
                    auto lagging = told;
                    lagging.tempoLags = true;
                    lagging.tick = roundTo;
                    const auto played = messagesWithStatus (play (*plugin, transport, totalSamples, {}, lagging).messages, 0x90);
                    EXPECT_TRUE (sameMessagesWithin (played, expected, 64));
                }
            }
}
