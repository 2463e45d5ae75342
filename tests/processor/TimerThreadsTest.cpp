#include "TimerFixture.h"
#include "support/Lockstep.h"

namespace ostinel::test
{
namespace
{
using TimerThreadsTest = TimerFixture;

// The timer with evolve, the chain and the editor's commands on this thread while another plays
// blocks.
TEST_F (TimerThreadsTest, TimerAndCommandsRunBesideTheAudioThread)
{
    constexpr int blocks = 240;
    setParameter ("evolve", 1.0f);
    processor->random.setSeed (99);
    processor->setPattern ("c3 e3 g3 [e3 c3]");
    processor->setTypedText (1, "0 2 [4 2]");

    runInLockstep (
        blocks, [this] (int) { process(); },
        [this] (int t)
        {
            if (t == 60)
                setState ("chain", "1 2");
            if (t == 120)
                setState ("chain", "");
            if (t % 50 == 25)
                processor->mutate (8);
            if (t == 150)
                setParameter ("root", 5.0f);
            tick();
            processor->grooveAffectsCycle();
            processor->cyclesUntilEvolve();
        });

    EXPECT_GT (processor->textVersion, 0);
    EXPECT_FALSE (processor->undoHistory.isEmpty());
    EXPECT_TRUE (processor->compileSnapshot().errorMessage.isEmpty());
}

// A host automates the key from its audio thread, between two blocks, while the timer runs on
// this thread: the timer finds the new key and it sounds from the next cycle.
TEST_F (TimerThreadsTest, KeyAutomatedOnTheAudioThreadSoundsFromTheNextCycle)
{
    processor->setPattern ("0 0");
    std::vector<TimedMessage> played;
    runInLockstep (
        240,
        [&] (int block)
        {
            // Sample 51200, in cycle 2 before its second note.
            if (block == 100)
                setParameter ("root", 2.0f);
            const auto out = process();
            played.insert (played.end(), out.begin(), out.end());
        },
        [this] (int) { tick(); });

    const auto notes = notesByCycle (played, 5);
    EXPECT_EQ (notes[2], (std::vector<int>{60, 60}));
    EXPECT_EQ (notes[3], (std::vector<int>{62, 62}));
    EXPECT_EQ (notes[4], (std::vector<int>{62, 62}));
}
} // namespace
} // namespace ostinel::test
