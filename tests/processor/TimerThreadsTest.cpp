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

// A host loads a state whose text does not compile beside the audio thread, while the chain and
// evolve have sources waiting: from the block after the load nothing plays until the text is
// mended.
TEST_F (TimerThreadsTest, AStateLoadedBesideTheAudioThreadWithATextThatDoesNotCompilePlaysNothing)
{
    const auto broken = stateSavedWith ("c3 [e3");
    setParameter ("evolve", 1.0f);
    processor->random.setSeed (99);
    processor->setPattern ("c3 e3 g3 [e3 c3]");
    setState ("slot1", "a3*4");
    setState ("chain", "1 2");

    constexpr int loadAt = 100, mendAt = 200, blocks = 300;
    std::vector<size_t> notesPerBlock (blocks);
    runInLockstep (
        blocks, [&] (int block) { notesPerBlock[static_cast<size_t> (block)] = noteOns (process()).size(); },
        [&] (int step)
        {
            if (step == loadAt)
                processor->setStateInformation (broken.getData(), static_cast<int> (broken.getSize()));
            if (step == mendAt)
                processor->setPattern ("c3 e3");
            tick();
        });

    // The block beside the load, or beside the mend, may play either side of it.
    for (int block = loadAt + 2; block <= mendAt; ++block)
        EXPECT_EQ (notesPerBlock[static_cast<size_t> (block)], 0u) << "block " << block;
    size_t mended = 0;
    for (int block = mendAt + 1; block < blocks; ++block)
        mended += notesPerBlock[static_cast<size_t> (block)];
    EXPECT_GT (mended, 0u);
}
} // namespace
} // namespace ostinel::test
