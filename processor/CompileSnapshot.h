#pragma once

#include "language/Pattern.h"
#include "processor/ReadoutFlags.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// What the last compile left for the interface, taken together under the processor's lock.
struct CompileSnapshot
{
    // Empty, and position -1, when the last compile succeeded.
    juce::String errorMessage;
    int32_t errorPosition = -1;
    ReadoutFlags flags;
    // The main pattern shown, the one that takes over at switchCycle, and the "chords" pattern.
    std::shared_ptr<const quillmere::Pattern> current;
    std::shared_ptr<const quillmere::Pattern> pending;
    int64_t switchCycle = -1;
    std::shared_ptr<const quillmere::Pattern> chords;
};
