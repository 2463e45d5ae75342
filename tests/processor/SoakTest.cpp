/*
 * Drives the processor through 4000 blocks of random transport moves, parameter changes, pattern
 * switches, state saves and loads, bypassed blocks and incoming notes. It then stops the host and
 * checks that every note it started was ended. The fixed seed makes each run draw the same
 * sequence, so a failure repeats.
 */
#include "ProcessorFixture.h"
#include "SoakPatterns.h"

#include <random>

namespace ostinel::test
{
namespace
{
using SoakTest = ProcessorFixture;

// A parameter and the range that setParameter takes a uniform value from.
struct Change
{
    const char* parameter;
    float low, high;
};

const Change changes[] = {
    { "channel", 1, 16 }, { "drumchannel", 1, 16 }, { "octave", 0, 8 },  { "root", 0, 11 },    { "cycle", 0, 2 },
    { "gate", 0.05f, 1 }, { "trigger", 0, 2 },      { "sync", 0, 1 },    { "tempo", 40, 240 }, { "swing", 0, 1 },
    { "velocity", 1, 127 }, { "audition", 0, 1 },   { "inversion", -3, 3 }, { "voicing", 0, 13 },
};

TEST_F (SoakTest, RandomTransportAndChangesLeaveNoNoteSounding)
{
    std::mt19937 random (20261213);
    auto chance = [&] (double p) { return std::uniform_real_distribution<double> (0.0, 1.0) (random) < p; };
    auto pick = [&] (int count) { return std::uniform_int_distribution<int> (0, count - 1) (random); };

    // Set before the state is saved, so every state restored below keeps this cycle setting.
    setParameter ("cycle", 0.0f);
    juce::MemoryBlock savedState;
    processor->getStateInformation (savedState);
    std::vector<TimedMessage> all;
    bool playing = true;

    for (int block = 0; block < 4000; ++block)
    {
        // Starting is ten times likelier than stopping, so the host plays most of the time; each
        // toggle also draws a tempo from 30 to 260.
        if (chance (playing ? 0.01 : 0.1))
            setHost (std::uniform_real_distribution<double> (30.0, 260.0) (random), playing = ! playing);
        // Jumps may land before zero or far ahead; the step back below clamps at 0.
        if (chance (0.02))
            ppq = std::uniform_real_distribution<double> (-2.0, 64.0) (random);
        if (chance (0.02))
            ppq = std::max (0.0, ppq - 1.5);
        if (chance (0.02))
            setParameter ("bypass", chance (0.3) ? 1.0f : 0.0f);
        if (chance (0.02))
            processor->setPattern (soakPatterns[pick (static_cast<int> (std::size (soakPatterns)))]);
        if (chance (0.05))
        {
            const auto& change = changes[pick (static_cast<int> (std::size (changes)))];
            setParameter (change.parameter, std::uniform_real_distribution<float> (change.low, change.high) (random));
        }
        if (chance (0.005))
            processor->setStateInformation (savedState.getData(), static_cast<int> (savedState.getSize()));
        if (chance (0.005))
            processor->getStateInformation (savedState);
        if (chance (0.005))
            processor->prepareToPlay (rate, blockSize);
        if (chance (0.01))
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        const int size = 1 + pick (2048);
        // Bypassed blocks skip process(), so their MIDI is stamped and the sample count advanced
        // here to keep every timestamp in order.
        if (chance (0.02))
        {
            juce::AudioBuffer<float> audio (2, size);
            juce::MidiBuffer midi;
            processor->processBlockBypassed (audio, midi);
            for (const auto metadata : midi)
                all.push_back ({ samples + metadata.samplePosition, metadata.getMessage() });
            samples += size;
            continue;
        }

        juce::MidiBuffer input;
        if (chance (0.05))
        {
            // The note-off falls one sample after the note-on, or on the same sample when the
            // note-on is the block's last.
            const int position = pick (size);
            const int note = 40 + pick (40);
            input.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);
            input.addEvent (juce::MidiMessage::noteOff (1, note), std::min (position + 1, size - 1));
        }
        const auto out = process (size, input);
        all.insert (all.end(), out.begin(), out.end());
    }

    // With sync and bypass off and the host stopped, the last four blocks let the processor end
    // whatever still sounds.
    setParameter ("sync", 0.0f);
    setParameter ("bypass", 0.0f);
    setHost (120.0, false);
    for (int block = 0; block < 4; ++block)
    {
        const auto out = process();
        all.insert (all.end(), out.begin(), out.end());
    }

    // More than 400 note-ons show the soak played enough for the check below to mean something.
    // Each entry left over is a channel and note still on.
    EXPECT_GT (noteOns (all).size(), 400u);
    const auto sounding = soundingAfter (all);
    for (const auto& [key, count] : sounding)
        ADD_FAILURE() << "channel " << key.first << " note " << key.second << " still sounds " << count << " times";
}
} // namespace
} // namespace ostinel::test
