/*
 * Synthesises a mono audition signal from MIDI: render applies each event at its sample position,
 * then renderSample mixes the voices and adds the result to every channel. Melodic voices sum six
 * harmonics of the selected toneTable row through a two-pole lowpass; voices on drumChannel mix a
 * gliding sine with filtered noise from drumTable. prepare must run first, since it sets the
 * sample rate from which noteOn and the coefficient helpers derive every coefficient. Overall gain
 * follows the number of audible voices and the sum is softened with tanh.
 */
#include "processor/AuditionSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;
constexpr int numPartials = 6;
constexpr int numTones = 4;

// Times are in seconds and sustain is a level; the lowpass cutoff is cutoffMultiple times the
// fundamental, capped at maxCutoff, and the two velocity amounts set how far velocity moves level
// and brightness.
struct ToneRow
{
    const char* name;
    double partials[numPartials];
    double attack, decay, sustain, release;
    double cutoffMultiple, maxCutoff;
    double velocityToLevel, velocityToBrightness;
};

// Row order is the tone index that setTone clamps to and toneNames lists; a zero sustain, as in
// Bell, sends the decay stage on to release.
constexpr ToneRow toneTable[numTones] = {
    {"Pluck", {1.0, 0.8, 0.62, 0.5, 0.4, 0.33}, 0.002, 0.4, 0.14, 0.14, 11.0, 7000.0, 0.7, 0.9},
    {"Keys", {1.0, 0.62, 0.45, 0.32, 0.22, 0.15}, 0.004, 0.7, 0.4, 0.3, 5.0, 5000.0, 0.65, 0.7},
    {"Bass", {1.0, 0.85, 0.7, 0.55, 0.45, 0.36}, 0.003, 0.3, 0.65, 0.12, 2.6, 1600.0, 0.55, 0.6},
    {"Bell", {1.0, 0.0, 0.7, 0.0, 0.45, 0.34}, 0.001, 1.4, 0.0, 0.8, 16.0, 9000.0, 0.75, 0.55},
};

struct DrumRow
{
    double startHz, endHz, toneLevel, noiseLevel, decay, noiseCutoff;
    bool highPassNoise;
};

constexpr DrumRow drumTable[] = {
    {58.0, 38.0, 1.0, 0.06, 0.34, 1200.0, true},    // kick
    {900.0, 700.0, 0.6, 0.6, 0.06, 6000.0, true},   // side stick
    {190.0, 150.0, 0.55, 0.85, 0.19, 1400.0, true}, // snare
    {320.0, 280.0, 0.15, 1.0, 0.22, 5200.0, true},  // clap
    {120.0, 80.0, 1.0, 0.1, 0.36, 2200.0, false},   // low toms
    {800.0, 800.0, 0.0, 1.0, 0.045, 9000.0, true},  // closed hat
    {170.0, 110.0, 1.0, 0.1, 0.32, 2600.0, false},  // mid toms
    {800.0, 800.0, 0.0, 0.9, 0.075, 8500.0, true},  // pedal hat
    {800.0, 800.0, 0.0, 1.0, 0.38, 8000.0, true},   // open hat
    {230.0, 150.0, 1.0, 0.12, 0.28, 3000.0, false}, // high toms
    {700.0, 700.0, 0.0, 1.0, 1.1, 7000.0, true},    // cymbals
    {900.0, 900.0, 0.05, 0.85, 0.7, 7500.0, true},  // rides
    {1000.0, 1000.0, 0.0, 1.0, 0.07, 9500.0, true}, // tambourine, maracas
    {800.0, 790.0, 0.9, 0.15, 0.16, 6000.0, true},  // cowbell
    {1400.0, 1300.0, 0.9, 0.2, 0.05, 8000.0, true}, // claves, wood blocks
    {200.0, 120.0, 0.5, 0.5, 0.18, 5000.0, false},  // any other note
};

constexpr int otherDrumRow = static_cast<int> (std::size (drumTable)) - 1;

constexpr std::array<int, 128> makeDrumRowOfNote()
{
    std::array<int, 128> rows{};
    for (auto& row : rows)
        row = otherDrumRow;

    // Row r of drumTable sounds the notes in entry r; inner arrays are zero-padded, which the note
    // > 0 test skips. Note 38 gets the snare row, and an unlisted note such as 60 gets
    // otherDrumRow.
    const int notesOfRow[][4] = {
        {35, 36}, {37},     {38, 40},         {39},         {41, 45}, {42}, {43, 47},     {44},
        {46},     {48, 50}, {49, 52, 55, 57}, {51, 53, 59}, {54, 70}, {56}, {75, 76, 77},
    };
    for (int row = 0; row < otherDrumRow; ++row)
        for (int note : notesOfRow[row])
            if (note > 0)
                rows[static_cast<size_t> (note)] = row;
    return rows;
}

constexpr std::array<int, 128> drumRowOfNote = makeDrumRowOfNote();

// Samples one period of each tone's partial sum at 2048 points and takes the reciprocal of its
// peak, so every tone's summed harmonics peak near 1; a near-silent table keeps gain 1.
std::array<double, numTones> makeToneGains()
{
    std::array<double, numTones> gains{};
    for (int t = 0; t < numTones; ++t)
    {
        double peak = 0.0;
        for (int j = 0; j < 2048; ++j)
        {
            double sum = 0.0;
            for (int k = 1; k <= numPartials; ++k)
                sum += toneTable[t].partials[k - 1] * std::sin (twoPi * k * j / 2048.0);
            peak = std::max (peak, std::abs (sum));
        }
        gains[static_cast<size_t> (t)] = peak > 1.0e-6 ? 1.0 / peak : 1.0;
    }
    return gains;
}

const std::array<double, numTones> toneGains = makeToneGains();

// Drum voices use this fixed weight in place of a tone gain; envelopes below releaseFloor end a
// voice, and only those above audibleEnvelope count towards gain normalisation.
constexpr double drumWeight = 0.38;
constexpr double releaseFloor = 0.0005;
constexpr double audibleEnvelope = 0.05;
} // namespace

juce::StringArray AuditionSynth::toneNames()
{
    juce::StringArray names;
    for (const auto& row : toneTable)
        names.add (row.name);
    return names;
}

void AuditionSynth::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    // Gain falls with a 1.5 ms time constant and recovers over 250 ms, so a new chord is tamed at
    // once and the level returns slowly.
    gainFallCoef = 1.0 - std::exp (-1.0 / (sampleRate * 0.0015));
    gainRiseCoef = 1.0 - std::exp (-1.0 / (sampleRate * 0.25));
    reset();
}

void AuditionSynth::reset() noexcept
{
    for (auto& voice : voices)
        voice = AuditionVoice{};
    gain = 1.0;
    bendFactor = 1.0;
}

void AuditionSynth::setTone (int value) noexcept
{
    // Any value selects a valid row; renderSample reads the partials every sample, so sounding
    // voices change timbre at once while keeping the envelope and filter noteOn gave them.
    tone = std::clamp (value, 0, numTones - 1);
}

double AuditionSynth::envelopeCoefficient (double seconds) const noexcept
{
    // One-pole coefficient for a time constant of seconds, never shorter than 0.5 ms: 0.4 s at 48
    // kHz gives about 5.2e-5 per sample.
    return 1.0 - std::exp (-1.0 / (std::max (seconds, 0.0005) * sampleRate));
}

double AuditionSynth::lowpassCoefficient (double frequency) const noexcept
{
    // Frequency is held to 20 Hz through 0.45 times the rate and the coefficient to 0.0005..0.999;
    // 1 kHz at 48 kHz gives about 0.123.
    const double fc = std::min (std::max (frequency, 20.0), 0.45 * sampleRate);
    return std::clamp (1.0 - std::exp (-twoPi * fc / sampleRate), 0.0005, 0.999);
}

void AuditionSynth::render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept
{
    const int numSamples = buffer.getNumSamples();
    if (numSamples < 1)
    {
        peak.store (0.0f, std::memory_order_relaxed);
        return;
    }

    const int numChannels = buffer.getNumChannels();
    auto* const* channels = buffer.getArrayOfWritePointers();
    auto next = midi.cbegin();
    const auto end = midi.cend();
    float largest = 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        // Events at or before sample i are handled before it is computed, keeping timing sample
        // accurate; the output is added to what each channel already holds.
        for (; next != end && (*next).samplePosition <= i; ++next)
        {
            const auto meta = *next;
            dispatch (meta.data, meta.numBytes);
        }

        const float sample = renderSample();
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] += sample;
        largest = std::max (largest, std::abs (sample));
    }

    peak.store (largest, std::memory_order_relaxed);
}

// Reads the raw bytes in place, so even long messages cost no allocation.
void AuditionSynth::dispatch (const juce::uint8* data, int size) noexcept
{
    // Every message acted on carries two data bytes.
    if (size < 3)
        return;

    const int status = data[0];
    const int type = status & 0xF0;
    const int data1 = data[1] & 0x7F;
    const int data2 = data[2] & 0x7F;
    // drumChannel is 1-based and 0 turns drums off; system messages are never drums. Status 0x99
    // is channel 10.
    const bool isDrum = drumChannel >= 1 && status < 0xF0 && (status & 0x0F) + 1 == drumChannel;

    // A note-on with velocity 0 acts as a note-off. Bend joins two 7-bit bytes, so 0xE0 0x00 0x40
    // gives 8192, the centre. Controllers 123 and 120 silence every voice at once, on any channel.
    if (type == 0x90 && data2 > 0)
        noteOn (data1, data2, isDrum);
    else if (type == 0x80 || type == 0x90)
        noteOff (data1);
    else if (type == 0xE0)
        setPitchBend (data2 * 128 + data1);
    else if (type == 0xB0 && (data1 == 123 || data1 == 120))
        reset();
}

// Retriggers the voice already sounding this note, else takes an idle one, else steals the one
// started longest ago.
AuditionVoice& AuditionSynth::chooseVoice (int note) noexcept
{
    for (auto& voice : voices)
        if (voice.note == note && voice.stage != stageIdle)
            return voice;

    for (auto& voice : voices)
        if (voice.stage == stageIdle)
            return voice;

    auto* oldest = &voices[0];
    for (auto& voice : voices)
        if (voice.age < oldest->age)
            oldest = &voice;
    return *oldest;
}

void AuditionSynth::noteOn (int note, int velocity, bool isDrum) noexcept
{
    const double v = std::clamp (velocity / 127.0, 0.0, 1.0);

    auto& voice = chooseVoice (note);
    voice = AuditionVoice{};
    voice.note = note;
    voice.held = true;
    voice.drum = isDrum;
    voice.stage = stageAttack;
    voice.age = voiceCounter++;
    voice.noiseSeed = static_cast<int32_t> (12345u - static_cast<uint32_t> (note) * 1640531535u);

    if (isDrum)
    {
        const auto& row = drumTable[drumRowOfNote[static_cast<size_t> (std::clamp (note, 0, 127))]];
        voice.phaseInc = row.startHz / sampleRate;
        voice.sweepTarget = row.endHz / sampleRate;
        // The glide's time constant is a fifth of the decay, at least 1 ms; with sustain 0 a drum
        // decays, then releases at the decay rate, whatever noteOff does.
        voice.sweepCoef = envelopeCoefficient (std::max (row.decay, 0.005) * 0.2);
        voice.highPassNoise = row.highPassNoise;
        voice.sustain = 0.0;
        voice.toneLevel = row.toneLevel;
        voice.noiseLevel = row.noiseLevel;
        voice.velocityGain = v * 0.65 + 0.35;
        voice.attackCoef = 1.0 - std::exp (-1.0 / (sampleRate * 0.0008));
        voice.decayCoef = envelopeCoefficient (row.decay);
        voice.releaseCoef = voice.decayCoef;
        voice.filterCoef = lowpassCoefficient (row.noiseCutoff);
        return;
    }

    const auto& row = toneTable[tone];
    // Equal temperament with note 69 at 440 Hz: note 60 gives about 261.6 Hz.
    const double f = 440.0 * std::pow (2.0, (note - 69) / 12.0);
    voice.phaseInc = f / sampleRate;
    // For Pluck (0.7), velocity 127 gives gain 1 and velocity 0 gives 0.3.
    voice.velocityGain = row.velocityToLevel * v + (1.0 - row.velocityToLevel);
    voice.sustain = row.sustain;
    voice.attackCoef = envelopeCoefficient (row.attack);
    voice.decayCoef = envelopeCoefficient (row.decay);
    voice.releaseCoef = envelopeCoefficient (row.release);

    const double b = row.velocityToBrightness;
    // Velocity maps to 0.25..1, blended by velocityToBrightness, times cutoffMultiple, never below
    // 1.1 times the fundamental: Keys at note 69, velocity 127 gives 5 × 440 = 2200 Hz, under its
    // 5000 Hz cap.
    const double c = std::max (((v * 0.75 + 0.25) * b + (1.0 - b)) * row.cutoffMultiple, 1.1) * f;
    double cutoff;
    if (c < 120.0)
        cutoff = std::min (0.45 * sampleRate, 120.0);
    else
        cutoff = std::max (std::min ({row.maxCutoff, 0.45 * sampleRate, c}), 20.0);
    voice.filterCoef = std::clamp (1.0 - std::exp (-twoPi * cutoff / sampleRate), 0.0005, 0.999);
}

void AuditionSynth::noteOff (int note) noexcept
{
    for (auto& voice : voices)
    {
        // Every held voice on this note is released; a drum only drops its held flag and keeps
        // decaying.
        if (voice.note != note || ! voice.held)
            continue;
        voice.held = false;
        if (! voice.drum)
            voice.stage = stageRelease;
    }
}

void AuditionSynth::setPitchBend (int value) noexcept
{
    // value runs from 0 to 16383 with 8192 as no bend; with bendRange 12, 16383 gives a factor of
    // 2, one octave up. Only melodic voices apply it.
    bendFactor = std::pow (2.0, (value - 8192) / 8191.0 * bendRange / 12.0);
}

float AuditionSynth::renderSample() noexcept
{
    const auto& row = toneTable[tone];
    const double toneGain = toneGains[static_cast<size_t> (tone)];
    double sum = 0.0;
    int audible = 0;

    for (auto& voice : voices)
    {
        switch (voice.stage)
        {
            case stageAttack:
                // Attack aims at 1.05 so the exponential curve crosses 1.0 in finite time, then
                // decay begins.
                voice.env += (1.05 - voice.env) * voice.attackCoef;
                if (voice.env >= 1.0)
                {
                    voice.env = 1.0;
                    voice.stage = stageDecay;
                }
                break;
            case stageDecay:
                voice.env += (voice.sustain - voice.env) * voice.decayCoef;
                if (std::abs (voice.env - voice.sustain) < 0.002)
                    voice.stage = voice.sustain > 0.0 ? stageSustain : stageRelease;
                break;
            case stageSustain:
                break;
            case stageRelease:
                voice.env -= voice.env * voice.releaseCoef;
                if (voice.env < releaseFloor)
                    voice = AuditionVoice{};
                break;
            default:
                break;
        }
        if (voice.stage == stageIdle)
            continue;

        double x;
        double weight;
        if (voice.drum)
        {
            voice.phaseInc += (voice.sweepTarget - voice.phaseInc) * voice.sweepCoef;
            voice.phase += voice.phaseInc;
            if (voice.phase >= 1.0)
                voice.phase -= std::floor (voice.phase);
            // A linear congruential step; dividing by 2^31 gives white noise in -1..1, and
            // subtracting its one-pole lowpass gives the high-passed noise.
            voice.noiseSeed = static_cast<int32_t> (static_cast<uint32_t> (voice.noiseSeed) * 1664525u + 1013904223u);
            const double white = voice.noiseSeed * (1.0 / 2147483648.0);
            voice.filter1 += (white - voice.filter1) * voice.filterCoef;
            const double noise = voice.highPassNoise ? white - voice.filter1 : voice.filter1;
            x = std::sin (twoPi * voice.phase) * voice.toneLevel + noise * voice.noiseLevel;
            weight = drumWeight;
        }
        else
        {
            voice.phase += bendFactor * voice.phaseInc;
            if (voice.phase >= 1.0)
                voice.phase -= std::floor (voice.phase);
            const double a = twoPi * voice.phase;

            // sin (k a) by the Chebyshev recurrence: one sine and one cosine per voice.
            const double twoCos = 2.0 * std::cos (a);
            double previous = 0.0;
            double current = std::sin (a);
            double s = 0.0;
            for (int k = 0; k < numPartials; ++k)
            {
                s += current * row.partials[k];
                const double following = twoCos * current - previous;
                previous = current;
                current = following;
            }
            // Two one-pole lowpasses in series make a two-pole filter.
            voice.filter1 += (s - voice.filter1) * voice.filterCoef;
            voice.filter2 += (voice.filter1 - voice.filter2) * voice.filterCoef;
            x = voice.filter2;
            weight = toneGain;
        }

        sum += voice.velocityGain * x * voice.env * weight;
        if (voice.env > audibleEnvelope)
            ++audible;
    }

    // With 4 audible voices the target gain is 0.5; one voice or none leaves it at 1.
    const double target = audible >= 2 ? 1.0 / std::sqrt (static_cast<double> (audible)) : 1.0;
    gain += (target - gain) * (gain > target ? gainFallCoef : gainRiseCoef);

    // tanh softly limits the sum before level scales it.
    return static_cast<float> (std::tanh (gain * sum * 0.85) * level);
}
