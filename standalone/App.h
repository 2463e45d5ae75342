#pragma once

#include "standalone/DefaultMidiOutput.h"
#include "standalone/InstanceLock.h"
#include "standalone/MidiSender.h"
#include "standalone/QuitOnSignals.h"
#include "standalone/StandaloneHolder.h"
#include "standalone/Window.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The standalone program: settings, the audio engine, its own MIDI port and the window.
class App : public juce::JUCEApplication, private juce::Timer
{
public:
    App();

    const juce::String getApplicationName() override { return "Ostinel"; }
    const juce::String getApplicationVersion() override { return "0.4.2"; }
    // The framework's own check takes one lock for every user of the machine and, here, tells
    // the running copy nothing: `instanceLock` keeps one copy to a settings file instead.
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String& commandLine) override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    void timerCallback() override;
    void logAudioDevice (juce::AudioDeviceManager& devices) const;
    void openMidiOutput (juce::StandalonePluginHolder& holder);

    // Let go of last, after the properties, which save once more as they go.
    std::unique_ptr<InstanceLock> instanceLock;
    juce::ApplicationProperties appProperties;
    std::unique_ptr<Window> mainWindow;
    std::unique_ptr<juce::MidiOutput> midiPort;
    // Sends what the processor plays to the port, or to the device manager's default output.
    std::unique_ptr<MidiSender> midiSender;
    std::unique_ptr<DefaultMidiOutput> defaultMidiOutput;
    // Kept to the end: a signal during shutdown must not end the program before it has saved.
    std::unique_ptr<QuitOnSignals> quitOnSignals;
};
