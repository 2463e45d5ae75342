#include "EditorFixture.h"
#include "support/Lockstep.h"

namespace
{
using namespace ostinel::test;

class EditorThreadsTest : public EditorFixture
{
protected:
    EditorThreadsTest() { editor->setSize (1240, 640); }
};

// The editor's refresh, drawing, typing and controls on this thread while another plays blocks:
// every value the window reads from the player must be shared safely on its own.
TEST_F (EditorThreadsTest, RefreshAndDrawingRunBesideTheAudioThread)
{
    constexpr int blocks = 200;
    setParameter ("evolve", 1.0f);
    setParameter ("audition", 1.0f);
    processor->random.setSeed (5);
    type ("c3 e3 [g3 c4] e3");
    processor->timerTick();

    juce::MidiBuffer held;
    held.addEvent (juce::MidiMessage::noteOn (1, 62, 0.8f), 0);
    runInLockstep (
        blocks, [&] (int block) { process (blockSize, block == 20 ? held : juce::MidiBuffer()); },
        [this] (int r)
        {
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
        });

    EXPECT_TRUE (processor->compileSnapshot().errorMessage.isEmpty());
    EXPECT_FALSE (processor->getPattern().isEmpty());
}
} // namespace
