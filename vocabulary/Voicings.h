#pragma once

#include "language/EventList.h"
#include "vocabulary/Reading.h"

#include <juce_core/juce_core.h>

namespace ostinel
{

// The fourteen voicing names, in the order of the voicing index.
const juce::StringArray& voicingNames();

// The names in lower case without blanks or '+': what a word writes after its second quote.
const juce::StringArray& voicingWords();

// Re-voices and inverts every chord (events starting together) of the list in place.
// Runs on the audio thread: allocates nothing.
void applyVoicing (quillmere::EventList& list, const Reading& reading) noexcept;

} // namespace ostinel
