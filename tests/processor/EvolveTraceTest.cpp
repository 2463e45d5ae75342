/*
 * Checks the evolve trace output by re-running this same test executable as a child process with
 * OSTINEL_TRACE_EVOLVE set. The child is filtered to EvolveTraceRun, which does the playing, and
 * the parent compares the child's captured output with fixed line forms. The text and seed are
 * shared so the parent can recompute the expected mutation.
 */
#include "TimerFixture.h"

#include "mutation/Mutate.h"
#include "vocabulary/Vocabulary.h"

#include <cstdlib>
#include <regex>

namespace ostinel::test
{
namespace
{
constexpr const char* traceText = "c3 e3 g3 [e3 c3]";
constexpr juce::int64 traceSeed = 7;

// The trace switch is read once per process, so the lines come from a second run of this
// executable with the variable set, where this test does the playing.
using EvolveTraceRun = TimerFixture;

TEST_F (EvolveTraceRun, PlaysWithTracingOn)
{
    // In an ordinary run the variable is unset, so the playing half skips itself.
    if (std::getenv ("OSTINEL_TRACE_EVOLVE") == nullptr)
        GTEST_SKIP() << "runs inside EvolveTrace.WritesItsLinesInTheirFixedForm";

    setParameter ("cycle", 0.0f);
    processor->random.setSeed (traceSeed);
    processor->setPattern (traceText);
    // One stopped block and a tick come before play starts.
    setHost (120.0, false);
    process();
    tick();
    setHost (120.0, true);
    // Bounded to one cycle's samples, so the run cannot loop forever if no evolution is ever
    // scheduled.
    while (! processor->scheduledEvolveCycle() && samples < samplesPerCycle)
    {
        process();
        tick();
    }
}

TEST (EvolveTrace, WritesItsLinesInTheirFixedForm)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess run;
    // Set before start so the child inherits it, and unset straight after so this process runs
    // untraced.
    setenv ("OSTINEL_TRACE_EVOLVE", "1", 1);
    const bool started = run.start (juce::StringArray{self.getFullPathName(), "--gtest_filter=EvolveTraceRun.*"});
    unsetenv ("OSTINEL_TRACE_EVOLVE");
    ASSERT_TRUE (started);
    const auto output = run.readAllProcessOutput();
    // Exit code 0 means the child's filtered test passed.
    ASSERT_EQ (run.getExitCode(), 0u) << output;

    // Tracing also switches evolve on, to every cycle.
    EXPECT_TRUE (output.contains ("[evolve] every=1 uiActive=0 -> out\n")) << output;

    // The phase is matched only to its two-decimal form, not to a fixed value.
    const std::regex cycleLine (R"(\[evolve\] cycle=0 next=1 sched=-1 pending=0 phase=0\.\d\d\n)");
    EXPECT_TRUE (std::regex_search (output.toStdString(), cycleLine)) << output;

    const auto options = []
    {
        auto o = Vocabulary::instance().mutateOptions ({0, 0, 3, 0, 0, 0});
        o.anchor = traceText;
        return o;
    }();
    // The first draw from a Random seeded like the processor, which is the seed the mutation is
    // expected to use.
    const auto seed = static_cast<uint32_t> (juce::Random (traceSeed).nextInt());
    const auto mutated = quillmere::mutate (traceText, seed, 0, options);
    const auto candidateLines = juce::String ("[evolve] anchor=") + traceText + "\n         current=" + traceText +
                                "\n         mutated=" + mutated + "\n";
    EXPECT_TRUE (output.contains (candidateLines)) << output;
}
} // namespace
} // namespace ostinel::test
