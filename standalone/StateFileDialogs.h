#pragma once

#include "standalone/StandaloneHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The Options menu's Save state and Load state: the processor's state block in a file of the
// program's own kind. A saved file's name ends in that kind's extension, and a file that cannot
// be written or read, or that holds no saved state, is named in a message saying why.
class StateFileDialogs
{
public:
    static constexpr const char* extension = ".ostinelstate";

    // The dialogs and messages take the owner's look, and close with it.
    StateFileDialogs (juce::StandalonePluginHolder& holder, juce::Component& owner);

    void askToSave();
    void askToLoad();

private:
    juce::File lastFile() const;
    void remember (const juce::File& file);
    void open (int flags, const std::function<void (const juce::File&)>& use);
    void save (const juce::File& file);
    void load (const juce::File& file);
    void tell (const juce::String& title, const juce::String& message);

    juce::StandalonePluginHolder& holder;
    juce::Component& owner;
    // The dialog last opened, kept alive while it shows.
    std::unique_ptr<juce::FileChooser> chooser;
};
