// Runs a test executable's tests on the message thread of a JUCE application, which gives them
// JUCE's X error handler and a desktop, and quits with their result.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class GTestApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Ostinel Tests"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    // The tests run before the dispatch loop starts rather than inside a dispatched message, so
    // a test that pumps the loop itself (for the plug-in's timer) does not nest one dispatch in another.
    void initialise (const juce::String&) override { runTests(); }

    void shutdown() override {}
    void systemRequestedQuit() override { quit(); }
    void anotherInstanceStarted (const juce::String&) override {}

private:
    void runTests()
    {
        std::vector<std::string> arguments{"ostinel_tests"};
        for (const auto& argument : getCommandLineParameterArray())
            arguments.push_back (argument.toStdString());

        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back (argument.data());
        int argc = static_cast<int> (argv.size());

        ::testing::InitGoogleTest (&argc, argv.data());
        setApplicationReturnValue (RUN_ALL_TESTS());
        quit();
    }
};
} // namespace

// Spelt out rather than START_JUCE_APPLICATION, which a build with the plug-in's definitions refuses.
JUCE_CREATE_APPLICATION_DEFINE (GTestApplication)
JUCE_MAIN_FUNCTION_DEFINITION
