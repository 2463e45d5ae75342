#pragma once

#include <juce_core/juce_core.h>

// Eight pattern slots, 0 to 7 (shown as 1 to 8).
constexpr int slotCount = 8;

// The state property that keeps a slot's text while another slot is current.
juce::Identifier slotKey (int slot);

// A slot button's label: the first non-empty "//" comment line of its text, cut to 24
// characters, else "Slot " and its number.
juce::String slotNameOf (const juce::String& text, int slot);
