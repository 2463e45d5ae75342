/*
 * Holds one pointer per parameter into the tree's live atomic values, filled once by the
 * constructor. Static helpers turn the float behind a pointer into the plain, rounded-integer or
 * on/off form a caller needs, as in integer (octave).
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The raw parameter values, read lock-free on the message and the audio thread.
struct ParameterValues
{
    explicit ParameterValues (juce::AudioProcessorValueTreeState& tree);

    // Relaxed order returns the latest stored value without ordering it against other reads, so
    // two parameters read one after the other may come from different moments.
    static float plain (const std::atomic<float>* value) noexcept { return value->load (std::memory_order_relaxed); }

    // Integer and choice parameters are rounded on every read.
    static int integer (const std::atomic<float>* value) noexcept { return juce::roundToInt (plain (value)); }
    // Bool parameters hold 0 or 1, so 0.5 splits them; for example, 0.7 reads as true.
    static bool flag (const std::atomic<float>* value) noexcept { return plain (value) > 0.5f; }

    std::atomic<float>* octave;
    std::atomic<float>* velocity;
    std::atomic<float>* channel;
    std::atomic<float>* gate;
    std::atomic<float>* swing;
    std::atomic<float>* drift;
    std::atomic<float>* driftvary;
    std::atomic<float>* cycle;
    std::atomic<float>* sync;
    std::atomic<float>* tempo;
    std::atomic<float>* evolve;
    std::atomic<float>* drumchannel;
    std::atomic<float>* groove;
    std::atomic<float>* trigger;
    std::atomic<float>* scale;
    std::atomic<float>* root;
    std::atomic<float>* snap;
    std::atomic<float>* voicing;
    std::atomic<float>* inversion;
    std::atomic<float>* humanise;
    std::atomic<float>* audition;
    std::atomic<float>* tone;
    std::atomic<float>* volume;
    std::atomic<float>* bypass;
};
