#include "standalone/App.h"

#include "editor/StatusStrings.h"
#include "standalone/MidiOutputChoice.h"

#include <cstdio>
#include <cstdlib>

App::App()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Ostinel";
    options.filenameSuffix = ".settings";
    options.folderName = "";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    appProperties.setStorageParameters (options);
}

void App::initialise (const juce::String&)
{
    auto* settings = appProperties.getUserSettings();
    auto holder = std::make_unique<juce::StandalonePluginHolder> (settings, false, juce::String(), nullptr,
                                                                  juce::Array<juce::StandalonePluginHolder::PluginInOuts>(), false);

    if (std::getenv ("QM_STANDALONE_LOG") != nullptr)
        logAudioDevice (holder->deviceManager);

    if (holder->processor->producesMidi())
        openMidiOutput (*holder);

    mainWindow = std::make_unique<Window> (getApplicationName(), std::move (holder));
    mainWindow->setVisible (true);
    mainWindow->getHolder().deviceManager.addChangeListener (this);

    timerCallback();
    startTimer (1000);
}

void App::logAudioDevice (juce::AudioDeviceManager& devices) const
{
    if (auto* device = devices.getCurrentAudioDevice())
        std::fprintf (stderr, "QM_STANDALONE: device '%s' out %d in %d sr %.0f\n", device->getName().toRawUTF8(),
                      device->getActiveOutputChannels().countNumberOfSetBits(),
                      device->getActiveInputChannels().countNumberOfSetBits(), device->getCurrentSampleRate());
    else
        std::fprintf (stderr, "QM_STANDALONE: no audio device opened\n");
}

void App::openMidiOutput (juce::StandalonePluginHolder& holder)
{
    midiPort = juce::MidiOutput::createNewDevice (getApplicationName());
    juce::String defaultOutput;
    if (auto* output = holder.deviceManager.getDefaultMidiOutput())
        defaultOutput = output->getName();

    const auto choice = chooseMidiOutput (midiPort != nullptr, getApplicationName(), defaultOutput);
    midiOutputStatus() = choice.status;
    if (choice.useOwnPort)
    {
        midiPort->startBackgroundThread();
        holder.player.setMidiOutput (midiPort.get());
    }
}

void App::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The holder hands its player the default output whenever a device starts; the program's
    // own port is what the top bar names, so it goes back in.
    if (mainWindow != nullptr && midiPort != nullptr)
        mainWindow->getHolder().player.setMidiOutput (midiPort.get());
}

void App::timerCallback()
{
    if (mainWindow == nullptr)
        return;
    auto* device = mainWindow->getHolder().deviceManager.getCurrentAudioDevice();
    audioDeviceStatus() = device != nullptr ? device->getName() : juce::String ("no audio device");
}

void App::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->getHolder().savePluginState();

    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100,
                                     []
                                     {
                                         if (auto* app = juce::JUCEApplicationBase::getInstance())
                                             app->systemRequestedQuit();
                                     });
        return;
    }
    quit();
}

void App::shutdown()
{
    stopTimer();
    if (mainWindow != nullptr)
    {
        auto& holder = mainWindow->getHolder();
        holder.deviceManager.removeChangeListener (this);
        // An interrupt quits without asking first, so the state is kept here too.
        holder.savePluginState();
        if (midiPort != nullptr)
            holder.player.setMidiOutput (nullptr);
    }
    mainWindow = nullptr;
    midiPort = nullptr;

    appProperties.saveIfNeeded();
}

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new App();
}
