#include "EditorFixture.h"

#include <atomic>
#include <thread>

namespace
{
using namespace ostinel::test;

class EditorThreadsTest : public EditorFixture
{
protected:
    EditorThreadsTest() { editor->setSize (1240, 640); }
};

// The editor's refresh, drawing, typing and controls on this thread while another plays blocks:
// every value the window reads from the player must be shared safely on its own. The two threads
// keep step through relaxed counters, which order nothing for the race checker.
TEST_F (EditorThreadsTest, RefreshAndDrawingRunBesideTheAudioThread)
{
    constexpr int blocks = 200;
    setParameter ("evolve", 1.0f);
    setParameter ("audition", 1.0f);
    processor->random.setSeed (5);
    type ("c3 e3 [g3 c4] e3");
    processor->timerTick();

    std::atomic<int> blocksDone{0}, refreshesDone{0};
    std::thread audio (
        [&]
        {
            juce::MidiBuffer held;
            held.addEvent (juce::MidiMessage::noteOn (1, 62, 0.8f), 0);
            for (int block = 0; block < blocks; ++block)
            {
                process (blockSize, block == 20 ? held : juce::MidiBuffer());
                blocksDone.store (block + 1, std::memory_order_relaxed);
                while (refreshesDone.load (std::memory_order_relaxed) < block)
                    std::this_thread::yield();
            }
        });

    for (int r = 0; r < blocks; ++r)
    {
        while (blocksDone.load (std::memory_order_relaxed) <= r)
            std::this_thread::yield();

        if (r == 40)
            type ("x ~ x [x x] // drums\n0 2 4");
        if (r == 80)
            setChoice ("trigger", 1);
        if (r == 120)
            editor->mutateWith (3);
        if (r == 160)
            setChoice ("root", 7);
        processor->timerTick();
        editor->timerCallback();
        if (r % 20 == 0)
            editor->createComponentSnapshot (editor->getLocalBounds());
        refreshesDone.store (r + 1, std::memory_order_relaxed);
    }
    audio.join();

    EXPECT_TRUE (processor->compileSnapshot().errorMessage.isEmpty());
    EXPECT_FALSE (processor->getPattern().isEmpty());
}
} // namespace
