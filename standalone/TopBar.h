#pragma once

#include "standalone/StandaloneHolder.h"
#include "standalone/StateFileDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The strip above the editor: where the MIDI goes, the audio settings and the state menu.
class TopBar : public juce::Component, private juce::Timer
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

    // What the status line tells of: where the MIDI goes and whether the built-in synth sounds.
    struct Status
    {
        juce::String midiOutput; // empty: no port
        bool audioDeviceOpen = false;
        bool auditionOn = false;
        bool bypassOn = false;

        bool operator== (const Status& other) const
        {
            return midiOutput == other.midiOutput && audioDeviceOpen == other.audioDeviceOpen
                   && auditionOn == other.auditionOn && bypassOn == other.bypassOn;
        }
    };

    // The status sentence and its dot.
    static juce::String statusText (const Status& status);
    static juce::Colour statusDotColour (const Status& status);

    // The status painted; the timer takes up a new one and repaints.
    const Status& shownStatus() const { return shown; }
    void refreshStatus();

    juce::TextButton audioSettingsButton { "Audio settings" };
    juce::TextButton optionsButton { "Options" };

    StateFileDialogs stateFiles;

private:
    // The status as the program stands now.
    Status currentStatus() const;
    void timerCallback() override { refreshStatus(); }

    juce::StandalonePluginHolder& holder;
    Status shown;
};
