#include "HolderFixture.h"
#include "TestAudioDevice.h"

#include "processor/OstinelProcessor.h"
#include "standalone/MidiSender.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>
#include <vector>

namespace ostinel::test
{
namespace
{
constexpr int blockSize = 512;
constexpr double rate = 44100.0;

using StandaloneMidiOutput = HolderFixture;

// The standalone program's audio callbacks, as the device makes them, with a counting output in
// place of the program's MIDI port: the callbacks allocate nothing and hand the framework's
// player no MIDI to send, and the program's own thread sends every message the blocks made.
TEST_F (StandaloneMidiOutput, TheProgramsOwnThreadSendsWhatTheBlocksPlay)
{
    auto* processor = dynamic_cast<OstinelProcessor*> (holder.processor.get());
    ASSERT_NE (processor, nullptr);
    ASSERT_NE (processor->outgoingMidi(), nullptr);
    processor->setPattern ("[[c3 e3 [g3 c4] e3&]*4, cc(74, ramp(1, 127, x*4))]");
    ASSERT_TRUE (processor->compileSnapshot().errorMessage.isEmpty());

    std::vector<juce::MidiMessage> sent;
    std::atomic<int> noteOnsSent { 0 };
    MidiSender sender (*processor->outgoingMidi());
    sender.sendTo (
        [&] (const juce::MidiMessage& message)
        {
            sent.push_back (message);
            if (message.isNoteOn())
                noteOnsSent.fetch_add (1, std::memory_order_release);
        });

    TestAudioDevice device ("test", rate, blockSize);
    holder.player.audioDeviceAboutToStart (&device);

    constexpr int blocks = 300;
    size_t allocations = 0;
    std::thread audio (
        [&]
        {
            std::vector<float> left (blockSize), right (blockSize);
            float* const outputs[] = { left.data(), right.data() };
            for (int block = 0; block < blocks; ++block)
            {
                AllocationCounter counter;
                holder.player.audioDeviceIOCallbackWithContext (nullptr, 0, outputs, 2, blockSize, {});
                allocations += counter.count();
            }
        });
    audio.join();

    // What the framework's player would hand to a MIDI output after a block.
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_TRUE (midi.isEmpty());

    const auto noteOnsPlayed = static_cast<int> (processor->noteOnRing.total());
    ASSERT_GT (noteOnsPlayed, 20);
    // Every message is due within a block of when it was made; the wait only keeps a lost one
    // from hanging the test.
    const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
    while (noteOnsSent.load (std::memory_order_acquire) < noteOnsPlayed && juce::Time::getMillisecondCounter() < giveUp)
        std::this_thread::yield();
    sender.sendTo ({});
    holder.player.audioDeviceStopped();

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (noteOnsSent.load (std::memory_order_acquire), noteOnsPlayed);
    int noteOffs = 0, controllers = 0;
    for (const auto& message : sent)
    {
        noteOffs += message.isNoteOff();
        controllers += message.isController();
    }
    EXPECT_GE (noteOffs, noteOnsPlayed - 4) << "each note ends, but for those still sounding";
    EXPECT_GT (controllers, 0);
}
} // namespace
} // namespace ostinel::test
