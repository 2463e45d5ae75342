#pragma once

#include "language/PlayLimits.h"
#include "processor/Imported.h"

#include <juce_core/juce_core.h>

// What the fixed capacities cut, as the user is told it; empty when nothing was cut.
juce::String limitMessage (const quillmere::PlayLimits& limits);
juce::String leftOutMessage (const Imported& imported);
