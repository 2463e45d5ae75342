#include "editor/SavePresetDialog.h"

#include "editor/InsideTheWindow.h"
#include "editor/PresetBrowser.h"
#include "processor/OstinelProcessor.h"
#include "processor/PresetStore.h"

namespace
{
void savePreset (OstinelProcessor& processor, PresetBrowser& browser, const juce::String& name)
{
    juce::String problem;
    if (! saveUserPreset (processor.currentAsPreset (name), problem))
    {
        openInsideTheWindow (browser,
                             [&]
                             {
                                 juce::AlertWindow::showMessageBoxAsync (
                                     juce::MessageBoxIconType::WarningIcon, "Preset not saved",
                                     problem.substring (0, 1).toUpperCase() + problem.substring (1) + ".", {},
                                     &browser);
                             });
        return;
    }

    processor.reloadUserPresets();
    browser.refresh (processor.userPresets());
    browser.setCurrentName (name);
}
} // namespace

void showSavePresetDialog (OstinelProcessor& processor, PresetBrowser& browser)
{
    auto* window =
        new juce::AlertWindow ("Save preset", "Name this pattern and its settings.", juce::MessageBoxIconType::NoIcon);
    // Before the boxes are added: they take their font and outline from it.
    window->setLookAndFeel (&browser.getLookAndFeel());
    window->addTextEditor ("name", {}, "Name");
    // The buttons come first in the dialog's focus order; the name is what the user types, so
    // it takes the focus when the dialog opens and whenever its window gains it later.
    window->getTextEditor ("name")->setExplicitFocusOrder (1);
    window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<PresetBrowser> safeBrowser (&browser);
    openInsideTheWindow (browser,
                         [&]
                         {
                             window->enterModalState (
                                 true,
                                 juce::ModalCallbackFunction::create (
                                     [&processor, safeBrowser, window] (int result)
                                     {
                                         const auto* box = window->getTextEditor ("name");
                                         const auto name = box != nullptr ? box->getText().trim() : juce::String();
                                         // A browser gone with its editor may have taken the processor along.
                                         // A blank name goes to the store too, which refuses it and says why.
                                         if (result == 1 && safeBrowser != nullptr)
                                             savePreset (processor, *safeBrowser, name);
                                     }),
                                 true);
                         });
}
