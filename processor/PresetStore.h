#pragma once

#include "processor/Preset.h"

#include <juce_core/juce_core.h>

#include <vector>

// The folder of the given name under the product family's folder in the user's application data.
juce::File userDataFolder (const juce::String& name);
juce::File productDataFolder();
juce::File userPresetFolder();

// The embedded factory bank, parsed once on first use and kept until exit, in file order.
const std::vector<Preset>& factoryPresets();
std::vector<Preset> parseFactoryPresets();
std::vector<Preset> parseFactoryPresets (const juce::String& json);

// Writes one user preset file. Nothing is written, and the result is false, when the name cannot
// name a file or when its file already holds a preset of another name (two names can map to one
// file); a preset's own file is replaced.
bool saveUserPreset (const Preset& preset);

// The same, with a sentence for the user in `problem` whenever the result is false.
bool saveUserPreset (const Preset& preset, juce::String& problem);

// Every user preset with a pattern, sorted by name; unreadable files are skipped.
std::vector<Preset> loadUserPresets();

bool presetNameLess (const Preset& first, const Preset& second);
