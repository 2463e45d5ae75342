#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>

// One voice of the audition synthesiser; plain data, driven by AuditionSynth.
struct AuditionVoice
{
    int note = -1;
    bool held = false;
    bool drum = false;
    int stage = 0; // see AuditionSynth's stage constants
    double phase = 0.0;
    double phaseInc = 0.0;
    double env = 0.0;
    double velocityGain = 0.0;
    double sustain = 0.0;
    double attackCoef = 0.0;
    double decayCoef = 0.0;
    double releaseCoef = 0.0;
    double filter1 = 0.0;
    double filter2 = 0.0;
    double filterCoef = 0.0;
    bool highPassNoise = false;
    double sweepTarget = 0.0;
    double sweepCoef = 0.0;
    double toneLevel = 0.0;
    double noiseLevel = 0.0;
    int32_t noiseSeed = 1;
    int age = 0;
};

// The built-in instrument that sounds the processor's own MIDI output.
// Everything except toneNames runs on the audio thread and allocates nothing.
class AuditionSynth
{
public:
    static constexpr int numVoices = 16;

    static constexpr int stageIdle = 0;
    static constexpr int stageAttack = 1;
    static constexpr int stageDecay = 2;
    static constexpr int stageSustain = 3;
    static constexpr int stageRelease = 4;

    static juce::StringArray toneNames();

    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;
    void setTone (int value) noexcept;

    void render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) noexcept;

    void noteOn (int note, int velocity, bool isDrum) noexcept;
    void noteOff (int note) noexcept;
    void setPitchBend (int value) noexcept;
    float renderSample() noexcept;

    double lowpassCoefficient (double frequency) const noexcept;

    double sampleRate = 44100.0;
    int tone = 0;
    int drumChannel = 0;
    float level = 0.35f;
    AuditionVoice voices[numVoices];
    double gain = 1.0;
    double gainFallCoef = 1.0;
    double gainRiseCoef = 1.0;
    double bendFactor = 1.0;
    int bendRange = 12;
    int voiceCounter = 0;
    // Written once per block on the audio thread, read by the editor's meter.
    std::atomic<float> peak{0.0f};

private:
    double envelopeCoefficient (double seconds) const noexcept;
    AuditionVoice& chooseVoice (int note) noexcept;
    void dispatch (const juce::uint8* data, int size) noexcept;
};
