#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Runs `open` and returns the window it put up on the desktop, the modal one it added, or null
// when it added none. Framework code makes its dialogs itself: this is how they are reached.
juce::Component* openedWindow (const std::function<void()>& open);
