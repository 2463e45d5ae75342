#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Windows that framework code opens (file choosers, the audio settings) take the process's
// default look-and-feel. Runs `open` and gives the window it put up the given look instead,
// with the background that look gives windows.
void openWithLook (juce::LookAndFeel& look, const std::function<void()>& open);
