#pragma once

#include "standalone/StandaloneHolder.h"
#include "standalone/StateFileDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The strip above the editor: where the MIDI goes, the audio settings and the state menu.
class TopBar : public juce::Component
{
public:
    static constexpr int height = 44;

    // The Options menu's items.
    enum OptionsItem
    {
        saveState = 2,
        loadState = 3,
        resetState = 4
    };

    explicit TopBar (juce::StandalonePluginHolder& holder);

    void paint (juce::Graphics&) override;
    void resized() override;

    void showAudioSettings();
    void showOptionsMenu();
    void handleOptionsResult (int itemId);

    // The status sentence and its dot for a MIDI output name (empty: none).
    static juce::String statusText (const juce::String& midiOutput);
    static juce::Colour statusDotColour (const juce::String& midiOutput);

    juce::TextButton audioSettingsButton { "Audio settings" };
    juce::TextButton optionsButton { "Options" };

    StateFileDialogs stateFiles;

private:
    juce::StandalonePluginHolder& holder;
};
