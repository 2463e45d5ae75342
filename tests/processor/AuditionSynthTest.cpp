/*
 * Checks AuditionSynth by preparing a fresh instance at 44.1 kHz before each test, rendering mono
 * blocks from timed MIDI, and reading back its public state: voices, gain, bend factor and peak.
 * The tests cover voice stealing, envelope stages, and how the drum channel splits drums from
 * pitched notes. They also cover controller and pitch-wheel handling, sample-accurate message
 * timing, soft clipping and allocation-free rendering. A reference voice rebuilt from the
 * synthesiser's formulas checks its output sample for sample. Tests that loop over cases call
 * reset between them so that no voice or bend carries from one case to the next.
 */
#include "processor/AuditionSynth.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Used both to prepare the synth and to turn seconds into sample counts, so the reference formulas
// below must use the same value.
constexpr double rate = 44100.0;

juce::MidiMessage noteOnMessage (int channel, int note, int velocity = 100)
{
    // The velocity is cast to juce::uint8, so callers keep it within the MIDI range of 0 to 127.
    return juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (velocity));
}

class AuditionSynthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new synth for every test means voices, gain and settings never leak between tests;
        // prepare has to come before the first render.
        synth = std::make_unique<AuditionSynth>();
        synth->prepare (rate);
    }

    // Renders n samples into a fresh mono buffer, with the given messages.
    std::vector<float> render (int n, const std::vector<std::pair<int, juce::MidiMessage>>& messages = {})
    {
        // Each message is placed at its own sample offset. An offset equal to n falls past the
        // last sample, and MessagesTakeEffectAtTheirSamplePosition shows that such a message is
        // not dispatched.
        juce::MidiBuffer midi;
        for (const auto& [position, message] : messages)
            midi.addEvent (message, position);
        juce::AudioBuffer<float> buffer (1, n);
        // The synth adds its output into the buffer (see OutputIsAddedToEveryChannel), so the
        // buffer must start at zero for the returned samples to be the synth's alone.
        buffer.clear();
        synth->render (buffer, midi);
        return {buffer.getReadPointer (0), buffer.getReadPointer (0) + n};
    }

    int soundingVoices() const
    {
        // Counts every voice that is not idle, including voices still in their release, not only
        // voices that are held.
        int n = 0;
        for (const auto& voice : synth->voices)
            n += voice.stage != AuditionSynth::stageIdle ? 1 : 0;
        return n;
    }

    const AuditionVoice* voiceOn (int note) const
    {
        // Returns the first non-idle voice playing the note; the pointer points into synth->voices
        // and stays usable while the same synth lives.
        for (const auto& voice : synth->voices)
            if (voice.note == note && voice.stage != AuditionSynth::stageIdle)
                return &voice;
        return nullptr;
    }

    std::unique_ptr<AuditionSynth> synth;
};

float largestOf (const std::vector<float>& samples)
{
    // Returns the peak absolute sample, or 0 for an empty vector.
    float largest = 0.0f;
    for (float s : samples)
        largest = std::max (largest, std::abs (s));
    return largest;
}
} // namespace

TEST_F (AuditionSynthTest, ToneChoiceIsClampedToTheFourTones)
{
    // The order of the names fixes the index that setTone takes: 0 Pluck, 1 Keys, 2 Bass, 3 Bell.
    EXPECT_EQ (AuditionSynth::toneNames(), juce::StringArray ({"Pluck", "Keys", "Bass", "Bell"}));

    // Pairs of input and expected tone: -5 clamps up to 0, and 4 and 99 clamp down to 3.
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {99, 3}};
    for (const auto& [value, expected] : cases)
    {
        synth->setTone (value);
        EXPECT_EQ (synth->tone, expected) << "setTone " << value;
    }
}

TEST_F (AuditionSynthTest, SeventeenthNoteTakesOverTheOldestVoice)
{
    // Fills every voice with a distinct note from 40 upward; the 64-sample render gets them all
    // sounding before the voice count is checked.
    for (int note = 40; note < 40 + AuditionSynth::numVoices; ++note)
        synth->noteOn (note, 100, false);
    render (64);
    ASSERT_EQ (soundingVoices(), AuditionSynth::numVoices);

    // With every voice busy, the new note takes voices[0], which held note 40, the first note
    // started; 41 keeps sounding and the count stays at numVoices.
    synth->noteOn (90, 100, false);

    EXPECT_EQ (synth->voices[0].note, 90);
    EXPECT_EQ (voiceOn (40), nullptr);
    EXPECT_NE (voiceOn (41), nullptr);
    EXPECT_EQ (soundingVoices(), AuditionSynth::numVoices);
}

TEST_F (AuditionSynthTest, RepeatedNoteRestartsItsOwnVoiceFromSilence)
{
    synth->noteOn (60, 100, false);
    synth->noteOn (64, 100, false);
    render (2000);
    // After 2000 samples the envelope of note 60 is well above zero, so a reset to 0 below cannot
    // pass by chance.
    ASSERT_GT (voiceOn (60)->env, 0.5);

    // Striking 60 again reuses its own slot instead of stealing another one, and it restarts that
    // slot from attack with its envelope and phase at 0.
    synth->noteOn (60, 100, false);

    EXPECT_EQ (soundingVoices(), 2);
    EXPECT_EQ (&synth->voices[0], voiceOn (60));
    EXPECT_EQ (synth->voices[0].stage, AuditionSynth::stageAttack);
    EXPECT_EQ (synth->voices[0].env, 0.0);
    EXPECT_EQ (synth->voices[0].phase, 0.0);
}

TEST_F (AuditionSynthTest, NoteOffNeverShortensADrum)
{
    synth->drumChannel = 10;
    const auto hit = std::make_pair (0, noteOnMessage (10, 38));
    const auto withoutOff = render (20000, {hit});

    // The reset returns both renders to the same start, so equal outputs prove that the note-off
    // at sample 10 changed nothing.
    synth->reset();
    const auto withOff = render (20000, {hit, {10, juce::MidiMessage::noteOff (10, 38)}});

    EXPECT_EQ (withOff, withoutOff);
    EXPECT_GT (largestOf (withOff), 0.01f);
}

TEST_F (AuditionSynthTest, DrumEndsByItsOwnDecay)
{
    // Calls noteOn with the drum flag directly, so drumChannel plays no part here; 0.05 s is 2205
    // samples, still inside the decay.
    synth->noteOn (42, 127, true); // closed hat, 45 ms decay
    render (static_cast<int> (rate * 0.05));
    EXPECT_EQ (soundingVoices(), 1);

    render (static_cast<int> (rate));
    EXPECT_EQ (soundingVoices(), 0);
}

TEST_F (AuditionSynthTest, PitchedNoteReleasesOnNoteOff)
{
    synth->setTone (1); // Keys, 0.3 s release
    // 4410 samples is 0.1 s, enough to pass the attack and reach decay.
    render (4410, {{0, noteOnMessage (1, 60)}});
    ASSERT_EQ (voiceOn (60)->stage, AuditionSynth::stageDecay);

    render (1, {{0, juce::MidiMessage::noteOff (1, 60)}});
    EXPECT_EQ (voiceOn (60)->stage, AuditionSynth::stageRelease);
    EXPECT_FALSE (voiceOn (60)->held);

    // Three seconds is ten times the 0.3 s release, so the voice has gone idle.
    render (static_cast<int> (rate * 3));
    EXPECT_EQ (soundingVoices(), 0);
}

TEST_F (AuditionSynthTest, ToneWithoutSustainGoesFromDecayStraightToRelease)
{
    // The Bell row in the reference table has a sustain of 0, so decay heads to silence.
    synth->setTone (3); // Bell
    synth->noteOn (72, 100, false);
    const auto& voice = *voiceOn (72);

    bool sawSustain = false;
    int previousStage = voice.stage;
    // Steps one sample at a time so that the exact sample on which the stage changes can be
    // checked.
    while (voice.stage != AuditionSynth::stageRelease && voice.stage != AuditionSynth::stageIdle)
    {
        render (1);
        sawSustain = sawSustain || voice.stage == AuditionSynth::stageSustain;
        if (voice.stage == AuditionSynth::stageRelease)
        {
            // Decay ends once the envelope comes within 0.002 of the sustain level, which is 0
            // here, and then moves straight to release, the same threshold the reference uses.
            EXPECT_EQ (previousStage, AuditionSynth::stageDecay);
            EXPECT_LT (voice.env, 0.002);
        }
        previousStage = voice.stage;
    }
    EXPECT_FALSE (sawSustain);
    // No note-off was sent, so the release started while the note was still held.
    EXPECT_TRUE (voice.held);
}

TEST_F (AuditionSynthTest, GainFollowsTheNumberOfSoundingVoices)
{
    synth->setTone (1);
    synth->noteOn (60, 100, false);
    render (4410);
    // One sounding voice leaves the gain at 1.0; four voices pull it to about 0.5 within 10 ms.
    EXPECT_DOUBLE_EQ (synth->gain, 1.0);

    for (int note : {64, 67, 71})
        synth->noteOn (note, 100, false);
    render (static_cast<int> (rate * 0.01));
    EXPECT_NEAR (synth->gain, 0.5, 0.005);

    for (int note : {60, 64, 67, 71})
        synth->noteOff (note);
    const auto anyAudible = [this]
    {
        for (const auto& voice : synth->voices)
            if (voice.stage != AuditionSynth::stageIdle && voice.env > 0.05)
                return true;
        return false;
    };
    // Runs until every envelope falls to 0.05 or below; the gain has not started to recover yet,
    // so it still reads about 0.5.
    while (anyAudible())
        render (1);
    EXPECT_NEAR (synth->gain, 0.5, 0.005);

    render (static_cast<int> (rate * 0.25));
    // The gain climbs from 0.5 toward 1 with a 0.25 s time constant: after one time constant the
    // gap of 0.5 shrinks by e, giving 1 - 0.5/2.718 ≈ 0.816.
    EXPECT_NEAR (synth->gain, 1.0 - 0.5 / std::exp (1.0), 0.005) << "climbs back over a quarter second";
    render (static_cast<int> (rate * 2.0));
    EXPECT_GT (synth->gain, 0.99);
}

TEST_F (AuditionSynthTest, PitchBendScalesPitchedNotesByTheBendRange)
{
    struct Case
    {
        int range;
        int value;
        double factor;
    };
    // The factor is 2^(range × bend / 12). 16383 is full up, so range 12 gives 2.0. 8192 is centre
    // and gives 1.0. Full down divides -8192 by 8191, just past -1.
    const Case cases[] = {
        {12, 16383, 2.0},
        {12, 8192, 1.0},
        {12, 0, std::pow (2.0, -8192.0 / 8191.0)},
        {2, 16383, std::pow (2.0, 2.0 / 12.0)},
    };
    for (const auto& c : cases)
    {
        synth->bendRange = c.range;
        // Each case renders one sample so that the wheel message is processed; its channel is 3.
        render (1, {{0, juce::MidiMessage::pitchWheel (3, c.value)}});
        EXPECT_DOUBLE_EQ (synth->bendFactor, c.factor) << "range " << c.range << " value " << c.value;
    }
}

TEST_F (AuditionSynthTest, PitchBendMovesPitchedNotesButNotDrums)
{
    synth->drumChannel = 10;
    const auto bendUp = std::make_pair (0, juce::MidiMessage::pitchWheel (1, 16383));

    for (int channel : {1, 10})
    {
        synth->reset();
        const auto straight = render (4410, {{0, noteOnMessage (channel, 45)}});
        synth->reset();
        const auto bent = render (4410, {bendUp, {0, noteOnMessage (channel, 45)}});
        // The bend is sent on channel 1 in both runs; the output must change for the channel-1
        // note and stay identical for the channel-10 drum.
        EXPECT_EQ (bent == straight, channel == 10) << "channel " << channel;
    }
}

TEST_F (AuditionSynthTest, DrumChannelDecidesWhichNotesAreDrums)
{
    struct Case
    {
        int drumChannel;
        int messageChannel;
        bool drum;
    };
    // A drum channel of 0 or below names no channel, so even channel 10 plays pitched; any drum
    // channel matching the message's channel makes the note a drum.
    const Case cases[] = {
        {0, 10, false}, {10, 10, true}, {10, 1, false}, {1, 1, true}, {-3, 10, false},
    };
    for (const auto& c : cases)
    {
        synth->reset();
        synth->drumChannel = c.drumChannel;
        render (1, {{0, noteOnMessage (c.messageChannel, 36)}});
        ASSERT_NE (voiceOn (36), nullptr);
        EXPECT_EQ (voiceOn (36)->drum, c.drum)
            << "drum channel " << c.drumChannel << ", message channel " << c.messageChannel;
    }
}

TEST_F (AuditionSynthTest, AllNotesOffAndAllSoundOffSilenceEverythingAtOnce)
{
    synth->drumChannel = 10;
    // Runs controllers 120 and 123 (all sound off and all notes off), sent on channel 5, which is
    // neither note's channel; the second pass starts from the silence the first one left.
    for (int controller : {120, 123})
    {
        const auto out = render (200, {{0, noteOnMessage (10, 36)},
                                       {0, noteOnMessage (1, 60)},
                                       {0, juce::MidiMessage::pitchWheel (1, 0)},
                                       {100, juce::MidiMessage::controllerEvent (5, controller, 0)}});
        // Sample 99 is still sounding, so the zeros from sample 100 on come from the controller
        // and not from the notes ending.
        EXPECT_NE (out[99], 0.0f);
        for (int i = 100; i < 200; ++i)
            ASSERT_EQ (out[static_cast<size_t> (i)], 0.0f) << "controller " << controller << " sample " << i;
        EXPECT_EQ (soundingVoices(), 0);
        EXPECT_EQ (synth->bendFactor, 1.0);
    }
}

TEST_F (AuditionSynthTest, OtherControllersAndVelocityZeroNoteOnsAreHandled)
{
    // Controller 7 at sample 10 must leave the held note alone.
    render (100, {{0, noteOnMessage (1, 60)}, {10, juce::MidiMessage::controllerEvent (1, 7, 0)}});
    EXPECT_NE (voiceOn (60), nullptr);
    EXPECT_TRUE (voiceOn (60)->held);

    // A raw note-on status with velocity 0 counts as a note-off.
    render (1, {{0, juce::MidiMessage (0x90, 60, 0)}});
    EXPECT_FALSE (voiceOn (60)->held);
}

TEST_F (AuditionSynthTest, MessagesTakeEffectAtTheirSamplePosition)
{
    // The second note sits at offset 512, equal to the block length, so it falls outside the
    // block.
    const auto out = render (512, {{300, noteOnMessage (1, 69, 127)}, {512, noteOnMessage (1, 72)}});

    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (out[static_cast<size_t> (i)], 0.0f) << "sample " << i;
    EXPECT_NE (out[300], 0.0f);
    EXPECT_EQ (voiceOn (72), nullptr) << "a message at the block's end is not dispatched";
    // The peak that render publishes equals the largest absolute sample it wrote in this block.
    EXPECT_EQ (synth->peak.load(), largestOf (out));
}

TEST_F (AuditionSynthTest, OutputIsAddedToEveryChannel)
{
    // The channels start at 0, 0.25 and 0.5; channel 0 starts at zero, so it holds the synth's
    // signal alone, and the others must equal it plus their offset.
    juce::AudioBuffer<float> buffer (3, 256);
    for (int ch = 0; ch < 3; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f * static_cast<float> (ch), 256);
    juce::MidiBuffer midi;
    midi.addEvent (noteOnMessage (1, 60), 0);

    synth->render (buffer, midi);

    for (int i = 0; i < 256; ++i)
    {
        const float mono = buffer.getSample (0, i);
        EXPECT_FLOAT_EQ (buffer.getSample (1, i), mono + 0.25f);
        EXPECT_FLOAT_EQ (buffer.getSample (2, i), mono + 0.5f);
    }
    EXPECT_GT (synth->peak.load(), 0.0f);
}

TEST_F (AuditionSynthTest, EmptyBlockReportsNoPeakAndIgnoresItsMessages)
{
    render (256, {{0, noteOnMessage (1, 60)}});
    ASSERT_GT (synth->peak.load(), 0.0f);

    // A zero-length block resets the peak to 0 and dispatches none of its messages.
    render (0, {{0, noteOnMessage (1, 64)}});

    EXPECT_EQ (synth->peak.load(), 0.0f);
    EXPECT_EQ (voiceOn (64), nullptr);
}

TEST_F (AuditionSynthTest, SoftClipperKeepsAFullChordWithinTheLevel)
{
    // All sixteen voices at full velocity, alternating drum channel 10 and pitched channel 1.
    // Setting drumChannel after the list is built still works because it is read during render.
    synth->level = 0.5f;
    std::vector<std::pair<int, juce::MidiMessage>> messages;
    for (int note = 30; note < 30 + AuditionSynth::numVoices; ++note)
        messages.push_back ({0, noteOnMessage (note % 2 == 0 ? 10 : 1, note, 127)});
    synth->drumChannel = 10;

    const auto out = render (static_cast<int> (rate * 0.5), messages);

    EXPECT_LE (largestOf (out), 0.5f);
    EXPECT_GT (largestOf (out), 0.05f);

    synth->level = 0.0f;
    // Level 0 silences the output completely, even with voices still sounding.
    EXPECT_EQ (largestOf (render (1000)), 0.0f);
}

TEST_F (AuditionSynthTest, EveryToneAndDrumSoundsWithoutNaN)
{
    for (int tone = 0; tone < 4; ++tone)
    {
        synth->reset();
        synth->setTone (tone);
        synth->drumChannel = 10;
        std::vector<std::pair<int, juce::MidiMessage>> messages;
        for (int note = 0; note < 128; ++note)
            messages.push_back ({note * 40, noteOnMessage (note % 3 == 0 ? 10 : 2, note, 1 + note % 127)});
        const auto out = render (128 * 40 + 4000, messages);
        for (float s : out)
            ASSERT_TRUE (std::isfinite (s)) << "tone " << tone;
        EXPECT_GT (largestOf (out), 0.01f) << "tone " << tone;
    }
}

namespace
{
// One voice computed straight from the synthesiser's formulas: every partial by its own sine.
struct ReferenceNote
{
    bool drum;
    int note, velocity, tone;
};

// Rebuilds one voice from the same constants and update order as the synth, so any change to the
// synth's formulas must be made here too.
std::vector<float> referenceSamples (const ReferenceNote& r, int count)
{
    constexpr double sr = rate, twoPi = 2.0 * 3.14159265358979323846;
    // Turns a time in seconds into a one-pole step per sample, with a floor of 0.5 ms. For
    // example, 0.4 s gives 1 - exp(-1/17640) ≈ 5.67e-5.
    const auto coefficient = [&] (double seconds) { return 1.0 - std::exp (-1.0 / (std::max (seconds, 0.0005) * sr)); };
    const double v = r.velocity / 127.0;

    // Pitched rows: partials, attack, decay, sustain, release, cutoff multiple, max cutoff, velocity to level and brightness.
    const double tones[4][13] = {
        { 1, 0.8, 0.62, 0.5, 0.4, 0.33, 0.002, 0.4, 0.14, 0.14, 11, 7000, 0.7 },
        { 1, 0.62, 0.45, 0.32, 0.22, 0.15, 0.004, 0.7, 0.4, 0.3, 5, 5000, 0.65 },
        { 1, 0.85, 0.7, 0.55, 0.45, 0.36, 0.003, 0.3, 0.65, 0.12, 2.6, 1600, 0.55 },
        { 1, 0, 0.7, 0, 0.45, 0.34, 0.001, 1.4, 0, 0.8, 16, 9000, 0.75 },
    };
    // A per-tone weight for how far velocity moves the filter cutoff.
    const double brightness[4] = { 0.9, 0.7, 0.6, 0.55 };
    const double* row = tones[r.tone];

    // The first six columns weight partials 1 to 6; sampling one period at 2048 points finds the
    // peak of their sum, and toneGain scales that peak to 1.
    double toneGain = 1.0;
    {
        double peak = 0.0;
        for (int j = 0; j < 2048; ++j)
        {
            double sum = 0.0;
            for (int k = 1; k <= 6; ++k)
                sum += row[k - 1] * std::sin (twoPi * k * j / 2048.0);
            peak = std::max (peak, std::abs (sum));
        }
        toneGain = 1.0 / peak;
    }

    // Snare row when a drum: 190 to 150 Hz, tone 0.55, noise 0.85, decay 0.19 s, noise cutoff 1400 Hz high-passed.
    const double f = 440.0 * std::pow (2.0, (r.note - 69) / 12.0);
    // A drum starts at 190 Hz and slides toward 150 Hz with a 0.038 s time constant (0.19 × 0.2).
    double phaseInc = r.drum ? 190.0 / sr : f / sr;
    const double sweepTarget = 150.0 / sr, sweepCoef = coefficient (0.19 * 0.2);
    // A pitched note's level runs from 1 - row[12] at velocity 0 up to 1 at velocity 127; a drum's
    // runs from 0.35 to 1.
    const double velocityGain = r.drum ? v * 0.65 + 0.35 : row[12] * v + (1.0 - row[12]);
    const double sustain = r.drum ? 0.0 : row[8];
    // The drum attack uses a fixed 0.8 ms and does not go through coefficient.
    const double attackCoef = r.drum ? 1.0 - std::exp (-1.0 / (sr * 0.0008)) : coefficient (row[6]);
    const double decayCoef = coefficient (r.drum ? 0.19 : row[7]);
    // A drum has no sustain, so after decay it releases at the same rate.
    const double releaseCoef = r.drum ? decayCoef : coefficient (row[9]);
    double cutoff = 1400.0;
    if (! r.drum)
    {
        const double b = brightness[r.tone];
        // Worked for tone 0, note 69, velocity 100 (v ≈ 0.787): (0.840 × 0.9 + 0.1) × 11 ≈ 9.42,
        // times 440 gives about 4145 Hz, which is under the 7000 Hz limit.
        const double c = std::max (((v * 0.75 + 0.25) * b + (1.0 - b)) * row[10], 1.1) * f;
        cutoff = c < 120.0 ? 120.0 : std::min (row[11], c);
    }
    // The clamp keeps the filter from freezing at very low cutoffs and from passing the input
    // unfiltered at very high ones.
    const double filterCoef = std::clamp (1.0 - std::exp (-twoPi * cutoff / sr), 0.0005, 0.999);

    // The noise seed depends on the note, and it must match the synth's own seed for the drum
    // noise to agree sample for sample.
    uint32_t seed = 12345u - static_cast<uint32_t> (r.note) * 1640531535u;
    double env = 0.0, phase = 0.0, filter1 = 0.0, filter2 = 0.0;
    // Stages: 1 attack, 2 decay, 3 sustain, 4 release, 0 idle. No note-off is sent here, so
    // release is reached only from decay when sustain is 0.
    int stage = 1;
    std::vector<float> out;
    for (int i = 0; i < count; ++i)
    {
        // The attack aims at 1.05, so the envelope crosses 1.0 after a finite number of samples
        // and is then set to exactly 1.
        if (stage == 1 && (env += (1.05 - env) * attackCoef) >= 1.0)
            env = 1.0, stage = 2;
        else if (stage == 2 && std::abs ((env += (sustain - env) * decayCoef) - sustain) < 0.002)
            stage = sustain > 0.0 ? 3 : 4;
        else if (stage == 4 && (env += (0.0 - env) * releaseCoef) < 0.0005)
            stage = 0;

        double sum = 0.0;
        if (stage != 0 && r.drum)
        {
            phaseInc += (sweepTarget - phaseInc) * sweepCoef;
            phase += phaseInc;
            phase -= std::floor (phase);
            seed = seed * 1664525u + 1013904223u;
            // Reading the seed as a signed 32-bit value and scaling it by 2^-31 gives white noise
            // in [-1, 1).
            const double white = static_cast<int32_t> (seed) * std::pow (2.0, -31.0);
            filter1 += (white - filter1) * filterCoef;
            // The noise minus its low-passed copy is the high-passed noise, mixed 0.85 with the
            // swept sine at 0.55.
            sum = velocityGain * (std::sin (twoPi * phase) * 0.55 + (white - filter1) * 0.85) * env * 0.38;
        }
        else if (stage != 0)
        {
            phase += phaseInc;
            phase -= std::floor (phase);
            double s = 0.0;
            for (int k = 1; k <= 6; ++k)
                if (row[k - 1] > 0.0)
                    s += std::sin (k * twoPi * phase) * row[k - 1];
            // Two one-pole low-passes in series, both using the same coefficient.
            filter1 += (s - filter1) * filterCoef;
            filter2 += (filter1 - filter2) * filterCoef;
            sum = velocityGain * filter2 * env * toneGain;
        }
        // One voice: the normaliser stays at 1.
        out.push_back (static_cast<float> (std::tanh (sum * 0.85) * 0.35));
    }
    return out;
}
} // namespace

TEST_F (AuditionSynthTest, OneVoiceFollowsTheFormulasSampleForSample)
{
    // One pitched case per tone, plus a drum on channel 10 at note 38, which the reference renders
    // with its snare row.
    const ReferenceNote cases[] = {
        { false, 69, 100, 0 }, { false, 40, 30, 1 }, { false, 84, 127, 2 }, { false, 60, 64, 3 }, { true, 38, 90, 0 },
    };

    for (const auto& c : cases)
    {
        synth->reset();
        synth->drumChannel = 10;
        synth->setTone (c.tone);
        // 0.6 s, which is 26460 samples, compared within 1e-6.
        const int count = static_cast<int> (rate * 0.6);
        const auto played = render (count, { { 0, noteOnMessage (c.drum ? 10 : 1, c.note, c.velocity) } });
        const auto expected = referenceSamples (c, count);
        for (int i = 0; i < count; ++i)
            ASSERT_NEAR (played[static_cast<size_t> (i)], expected[static_cast<size_t> (i)], 1.0e-6f)
                << "note " << c.note << " tone " << c.tone << " drum " << c.drum << " sample " << i;
    }
}

// A busy block: 20 note-ons alternating pitched and drum channels, a bend, a sysex message and a
// note-off. The counter covers only the render call.
TEST_F (AuditionSynthTest, RenderingAllocatesNothing)
{
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    synth->drumChannel = 10;
    for (int i = 0; i < 20; ++i)
        midi.addEvent (noteOnMessage (i % 2 == 0 ? 1 : 10, 36 + i), i * 20);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 450);
    const juce::uint8 sysex[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C};
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, sizeof (sysex)), 460);
    midi.addEvent (juce::MidiMessage::noteOff (1, 36), 500);

    ostinel::test::AllocationCounter allocations;
    synth->render (buffer, midi);
    EXPECT_EQ (allocations.count(), 0u);
}
