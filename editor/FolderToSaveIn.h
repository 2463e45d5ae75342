#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

// The first of the user's folders that exists, else the home folder. A fresh account may have
// none of them, and a dialog opened in a folder that is not there offers a place that cannot be
// saved to.
juce::File firstFolderThatExists (std::initializer_list<juce::File::SpecialLocationType> folders);
