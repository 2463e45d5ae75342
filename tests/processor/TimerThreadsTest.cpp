#include "TimerFixture.h"

#include <atomic>
#include <thread>

namespace ostinel::test
{
namespace
{
using TimerThreadsTest = TimerFixture;

// The timer with evolve, the chain and the editor's commands on this thread while another plays
// blocks. The two threads keep step through relaxed counters, which order nothing for the race
// checker: every value they share must be shared safely on its own.
TEST_F (TimerThreadsTest, TimerAndCommandsRunBesideTheAudioThread)
{
    constexpr int blocks = 240;
    setParameter ("evolve", 1.0f);
    processor->random.setSeed (99);
    processor->setPattern ("c3 e3 g3 [e3 c3]");
    processor->setTypedText (1, "0 2 [4 2]");

    std::atomic<int> blocksDone{0}, ticksDone{0};
    std::thread audio (
        [&]
        {
            for (int block = 0; block < blocks; ++block)
            {
                process();
                blocksDone.store (block + 1, std::memory_order_relaxed);
                while (ticksDone.load (std::memory_order_relaxed) < block)
                    std::this_thread::yield();
            }
        });

    for (int t = 0; t < blocks; ++t)
    {
        while (blocksDone.load (std::memory_order_relaxed) <= t)
            std::this_thread::yield();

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
        ticksDone.store (t + 1, std::memory_order_relaxed);
    }
    audio.join();

    EXPECT_GT (processor->textVersion, 0);
    EXPECT_FALSE (processor->undoHistory.isEmpty());
    EXPECT_TRUE (processor->compileSnapshot().errorMessage.isEmpty());
}
} // namespace
} // namespace ostinel::test
