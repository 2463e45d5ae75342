#include "ProcessorFixture.h"

#include "processor/LimitMessages.h"

#include <string>

namespace ostinel::test
{
namespace
{
using PlayLimitsTest = ProcessorFixture;

constexpr int64_t barSamples = 88200;

// Seventy note names on as many keys, struck together.
std::string seventyNoteChord()
{
    const char* names[] = { "c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b" };
    std::string text = "[";
    for (int note = 24; note < 24 + 70; ++note)
        text += std::string (note > 24 ? ", " : "") + names[note % 12] + std::to_string (note / 12 - 2);
    return text + "]";
}

// Eight hundred notes squeezed into a sixty-fourth of the bar, far more than a block can send.
std::string crowdedStep()
{
    std::string text = "[x*800]";
    for (int i = 0; i < 63; ++i)
        text += " ~";
    return text;
}

struct LimitCase
{
    std::string pattern;
    const char* message;
};

// The processor plays what fits and says what its capacities cut, raising the flags on the audio
// thread without allocating; a pattern within them says nothing.
TEST_F (PlayLimitsTest, EachCapacitySaysWhatItCut)
{
    const LimitCase cases[] = {
        { "[x*600, x*600]", "this pattern makes 1200 events in a cycle; the first 1024 play" },
        { seventyNoteChord(), "this pattern sounds more than 64 notes at once; the rest are left out" },
        { crowdedStep(), "this pattern sends more than 512 messages in one audio block; the rest are left out" },
        { "[x*500, x*500]", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pattern);
        restart();
        ASSERT_TRUE (processor->compileText (c.pattern).ok);
        processor->setPattern (c.pattern);

        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (65536);
        size_t allocations = 0;
        int noteOns = 0;
        for (int64_t done = 0; done < barSamples / 2; done += blockSize)
        {
            midi.clear();
            allocations += processCountingAllocations (audio, midi);
            for (const auto metadata : midi)
                noteOns += metadata.getMessage().isNoteOn();
        }

        EXPECT_EQ (allocations, 0u);
        EXPECT_GT (noteOns, 0);
        EXPECT_EQ (limitMessage (processor->playLimits()), c.message);
    }
}
} // namespace
} // namespace ostinel::test
