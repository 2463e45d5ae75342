#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Runs `open` and puts the question or message it brought up in the middle of the window that
// `owner` is in: the plug-in's window when owner is inside one, else the desktop window it sits
// in. The framework centres one on the control that asked, which beside the window's edge hangs
// it past the edge, or on the screen when none asked.
void openInsideTheWindow (juce::Component& owner, const std::function<void()>& open);
