#include "EditorFixture.h"
#include "support/Lockstep.h"

#include <atomic>
#include <chrono>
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

// A host loads states on its own thread while windows open and refresh. Once it has loaded, the
// next tick shows the text and the chain that play, so that the user's next key goes on from them.
TEST_F (EditorThreadsTest, HostThreadLoadsWhileWindowsOpenAndRefresh)
{
    juce::MemoryBlock states[2];
    const std::pair<const char*, const char*> texts[] = { { "// first\nc3 e3", "1 2" }, { "// second\n0 2 4", "2 1" } };
    for (int i = 0; i < 2; ++i)
    {
        OstinelProcessor other;
        other.setPattern (texts[i].first);
        other.setChainText (texts[i].second);
        other.getStateInformation (states[i]);
    }

    // Each round the load starts a little later into the window's opening, so that over the
    // rounds it lands in every part of it, however long an opening takes on this machine.
    const auto start = std::chrono::steady_clock::now();
    close();
    openEditor();
    const auto openingTime = std::chrono::steady_clock::now() - start;

    constexpr int rounds = 24;
    for (int round = 0; round < rounds; ++round)
    {
        const auto& state = states[round % 2];
        std::atomic<bool> opening { false };
        std::thread host (
            [&]
            {
                while (! opening.load())
                    std::this_thread::yield();
                std::this_thread::sleep_for (openingTime * round / rounds);
                processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            });

        close();
        opening = true;
        openEditor();
        editor->timerCallback();
        host.join();
        editor->timerCallback();

        EXPECT_EQ (editor->patternEditor.getText(), texts[round % 2].first) << "round " << round;
        EXPECT_EQ (editor->chainField.getText(), texts[round % 2].second) << "round " << round;
    }
}

// Everything the window changes in the processor, done as the user does it, while a host saves
// and loads the state on a thread of its own and another thread plays blocks. Under the race
// checker a write that bypasses the processor's lock shows up as a race with the host's save.
TEST_F (EditorThreadsTest, EveryWriteOfTheWindowRunsBesideAHostThatSavesLoadsAndPlays)
{
    // A fresh instance's state carries the first-run mark, so loading it puts the mark back for
    // the next window to take.
    juce::MemoryBlock fresh;
    OstinelProcessor ().getStateInformation (fresh);

    setParameter ("sync", 1.0f); // the manual tempo: the player runs without a host transport
    setParameter ("evolve", 1.0f);
    setParameter ("audition", 1.0f);
    type ("c3 e3 [g3 c4] e3");
    const auto clip = processor->writeMidiClip();
    ASSERT_TRUE (clip.existsAsFile());

    Preset preset;
    preset.pattern = "// preset\n0 2 4 [2 0]";
    preset.root = 2;
    preset.scale = 1;

    std::atomic<bool> done { false };
    std::thread host (
        [&]
        {
            for (int i = 0; ! done.load (std::memory_order_acquire); ++i)
            {
                juce::MemoryBlock saved;
                processor->getStateInformation (saved);
                const auto& loaded = i % 3 == 0 ? fresh : saved;
                processor->setStateInformation (loaded.getData(), static_cast<int> (loaded.getSize()));
            }
        });
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            while (! done.load (std::memory_order_acquire))
            {
                midi.clear();
                processor->processBlock (buffer, midi);
            }
        });

    const char* const texts[] = { "x ~ x [x x] // drums\n0 2 4", "c3'maj e3 g3&", "bd*4, hh*8" };
    const char* const chains[] = { "1 2", "2 1 3", "" };
    for (int round = 0; round < 24; ++round)
    {
        type (texts[round % 3]);
        editor->chainField.setText (chains[round % 3], false);
        editor->chainField.onTextChange();
        if (round % 4 == 0)
        {
            // A new window shows, and takes, the first-run mark a load may have put back.
            close();
            openEditor();
        }
        editor->selectSlot (round % 3);
        editor->chooseKind (round % 16 + 1);
        editor->mutateWith (0);
        editor->loadPreset (preset);
        editor->filesDropped ({ clip.getFullPathName() }, 0, 0);
        editor->applyVerb ("rev");
        editor->undo();
        editor->useExample ("bd ~ sn ~");
        processor->timerTick();
        editor->timerCallback();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    done.store (true, std::memory_order_release);
    host.join();
    audio.join();
    EXPECT_NE (processor->compileSnapshot().current, nullptr);
}
} // namespace
