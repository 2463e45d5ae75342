#pragma once

#include <juce_core/juce_core.h>

// One preset: a pattern text with the musical settings it wants.
struct Preset
{
    juce::String category { "User" };
    juce::String name;
    juce::String pattern;
    int octave = 3;
    int velocity = 100;
    float gate = 0.5f;
    float swing = 0.0f;
    float drift = 0.0f;
    int cycle = 2;
    int scale = 0;
    int root = 0;
    int snap = 0;
    int voicing = 0;
    int inversion = 0;
    float humanise = 0.0f;
    bool driftVary = false;
    // Came from the user's preset folder rather than the factory bank.
    bool user = false;

    juce::var toJson() const;
    static Preset fromJson (const juce::var& json);
};
