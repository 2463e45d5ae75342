#include "ProcessorFixture.h"

#include <atomic>
#include <thread>

namespace ostinel::test
{
namespace
{
using ProcessorThreads = ProcessorFixture;

// The interface reads everything the audio thread shares while a real pattern plays with input
// notes moving the key; under ThreadSanitizer any plain shared value shows up as a race.
TEST_F (ProcessorThreads, InterfaceReadsEverySharedValueWhileTheAudioThreadPlays)
{
    setParameter ("trigger", 2.0f); // play the key: each input note moves the key
    setParameter ("cycle", 0.0f);
    processor->setPattern ("chords = <c3'maj a2'min>\n[0 2 4 x c3&, bd*4, cc(1, ramp(1, 127, x*4))]");

    constexpr int blocks = 1500;
    std::atomic<int> blocksDone { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (2048);
        for (int block = 0; block < blocks; ++block)
        {
            midi.clear();
            if (block % 8 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 55 + block / 8 % 12, static_cast<juce::uint8> (100)), 0);
            playHead.info.setPpqPosition (block * blockSize * 2.0 / rate);
            processor->processBlock (buffer, midi);
            blocksDone.store (block + 1);
        }
    });

    while (blocksDone.load() == 0)
        std::this_thread::yield();

    const char* const texts[] = { "chords = <c3'maj a2'min>\n[0 2 4 x c3&, bd*4]", "x [x x] 2 c3'maj7'drop2" };
    int64_t lastInput = -1;
    uint64_t lastTotal = 0;
    for (int round = 0; blocksDone.load() < blocks; ++round)
    {
        EXPECT_EQ (processor->lastBpm.load(), 120.0);
        EXPECT_TRUE (processor->hostTempo.load());

        // The key moves; its note and offset always come from the same block (key 60 at octave 3).
        const auto key = processor->key.load();
        EXPECT_EQ (key.note - key.offset, 60);
        EXPECT_TRUE (processor->noteForCode (0) >= 55 && processor->noteForCode (0) <= 66);

        const auto input = processor->lastInputSample.load();
        EXPECT_GE (input, lastInput);
        lastInput = input;

        const auto recent = processor->noteOnRing.recent();
        EXPECT_GE (recent.total, lastTotal);
        lastTotal = recent.total;
        for (uint32_t i = 0; i < recent.count; ++i)
        {
            const auto& record = recent.records[i];
            EXPECT_TRUE (record.velocity >= 1 && record.velocity <= 127) << record.velocity;
            EXPECT_TRUE (record.phase >= 0.0 && record.phase < 1.0) << record.phase;
            if (i > 0)
            {
                EXPECT_GE (record.sampleTime, recent.records[i - 1].sampleTime);
            }
        }

        EXPECT_FALSE (processor->notesOfWord ("c3'maj").empty());
        const auto snapshot = processor->compileSnapshot();
        EXPECT_TRUE (snapshot.errorMessage.isEmpty());
        quillmere::EventList out (256);
        processor->renderCycle (processor->player.cycle.load(), out);
        processor->currentChordName();

        if (round % 20 == 0)
            processor->setPattern (texts[round / 20 % 2]);
        if (round % 30 == 0)
            setParameter ("scale", static_cast<float> (round / 30 % 3));
        // The timer takes over the pending display pattern, collects sources and recompiles.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    audio.join();

    EXPECT_GT (processor->noteOnRing.total(), 0u);
    EXPECT_GE (processor->lastInputSample.load(), 0);
    EXPECT_EQ (processor->sampleCounter.load(), int64_t { blocks } * blockSize);
}
} // namespace
} // namespace ostinel::test
