#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Writes what a save dialog chose under a name with one of the extensions (";"-separated, any
// case): the chosen name when it has one, else that name with the first added. The dialog could
// ask only about replacing the name typed, so the question is asked here, about the file
// written: one already there is replaced only when the user agrees. The question takes the
// owner's look and is dropped with it.
void saveAs (const juce::File& chosen, const juce::String& extensions, juce::Component& owner,
             const std::function<void (const juce::File&)>& write);
