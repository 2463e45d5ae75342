/*
 * Runs the standalone program. The constructor sets where the settings are stored. initialise
 * takes the instance lock on the settings file, builds the plugin holder from those settings,
 * opens a MIDI output when the processor makes MIDI, and shows the window. A one-second timer lets
 * go of a closed audio device and refreshes the status strings. Quitting saves the window's state
 * and retries while modal dialogs are still closing. shutdown then destroys the MIDI sender before
 * the outputs, the window and the port it uses.
 */
#include "standalone/App.h"

#include "editor/StatusStrings.h"
#include "processor/OstinelProcessor.h"
#include "standalone/LetGoOfClosedAudioDevice.h"
#include "standalone/MidiOutputChoice.h"
#include "standalone/MidiSequencer.h"
#include "standalone/RefreshStatusStrings.h"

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
    // Settings changes are written up to 3000 ms later instead of on every change; shutdown
    // flushes whatever is still pending.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    appProperties.setStorageParameters (options);
}

void App::initialise (const juce::String&)
{
    // Before anything opens a device or reads the settings another copy is working on.
    instanceLock = std::make_unique<InstanceLock> (appProperties.getStorageParameters().getDefaultFile(),
                                                   [this] { anotherInstanceStarted ({}); });
    // The lock's callback runs anotherInstanceStarted in the copy already running, which raises
    // its window. This copy quits before it opens any device.
    if (instanceLock->anotherCopyRuns())
    {
        std::printf ("%s is already running: its window was brought to the front.\n", getApplicationName().toRawUTF8());
        quit();
        return;
    }

    auto* settings = appProperties.getUserSettings();
    // The holder does not own the settings, which appProperties keeps, and the final false leaves
    // MIDI input devices unopened.
    auto holder = std::make_unique<juce::StandalonePluginHolder> (settings, false, juce::String(), nullptr,
                                                                  juce::Array<juce::StandalonePluginHolder::PluginInOuts>(), false);

    // Setting the environment variable QM_STANDALONE_LOG to any value prints the opened device to
    // stderr.
    if (std::getenv ("QM_STANDALONE_LOG") != nullptr)
        logAudioDevice (holder->deviceManager);

    if (holder->processor->producesMidi())
        openMidiOutput (*holder);

    mainWindow = std::make_unique<Window> (getApplicationName(), std::move (holder));
    mainWindow->setVisible (true);
    quitOnSignals = std::make_unique<QuitOnSignals> ([this] { systemRequestedQuit(); });

    // Called once at once, so the status strings are set before the first tick a second later.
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
    // A port of the program's own is made only when a sequencer is available. Otherwise midiPort
    // stays null and chooseMidiOutput is told so.
    if (midiSequencerAvailable())
        midiPort = juce::MidiOutput::createNewDevice (getApplicationName());
    const auto choice = chooseMidiOutput (midiPort != nullptr, getApplicationName(), holder.deviceManager);
    midiOutputStatus() = choice.status;

    // The processor leaves its MIDI in a queue for this program's own thread, and hands the
    // holder's player none: the player would send it on the audio thread.
    auto* processor = dynamic_cast<OstinelProcessor*> (holder.processor.get());
    // Without an OstinelProcessor or its queue, no sender is made.
    if (processor == nullptr || processor->outgoingMidi() == nullptr)
        return;
    midiSender = std::make_unique<MidiSender> (*processor->outgoingMidi());
    if (choice.useOwnPort)
        midiSender->sendTo ([port = midiPort.get()] (const juce::MidiMessage& message) { port->sendMessageNow (message); });
    else
        defaultMidiOutput = std::make_unique<DefaultMidiOutput> (holder.deviceManager, *midiSender);
}

void App::anotherInstanceStarted (const juce::String&)
{
    // When there is no window yet, or this copy is quitting as a second copy, there is nothing to
    // raise.
    if (mainWindow == nullptr)
        return;
    if (mainWindow->isMinimised())
        mainWindow->setMinimised (false);
    mainWindow->toFront (true);
}

void App::timerCallback()
{
    if (mainWindow == nullptr)
        return;
    auto& holder = mainWindow->getHolder();
    // Run on each one-second tick and once from initialise.
    letGoOfClosedAudioDevice (holder.deviceManager);
    refreshStatusStrings (holder, midiPort != nullptr, getApplicationName());
}

void App::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->saveState();

    // If modal components were open, they are cancelled and the quit is tried again 100 ms later
    // through the application instance, which saves the state again on that try.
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
    // The timer stops first, so no tick reaches the window while it is torn down.
    stopTimer();
    if (mainWindow != nullptr)
        // Whatever ended the message loop, the state is kept.
        mainWindow->saveState();

    // The sender goes before the outputs it sends to and the processor whose queue it reads.
    defaultMidiOutput = nullptr;
    midiSender = nullptr;
    mainWindow = nullptr;
    midiPort = nullptr;

    // Last, so settings changed by the window's save reach the file now instead of after the save
    // delay.
    appProperties.saveIfNeeded();
}

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new App();
}
