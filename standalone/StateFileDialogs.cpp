/*
 * Opens the save and load file choosers and does the saving and loading itself, remembering the
 * last state file in the holder's settings. Each ask replaces the one kept chooser and opens it
 * asynchronously, and a chosen file is used only while the owner still exists. Saving remembers
 * the file before writing; loading remembers it only once the processor accepts the data.
 */
#include "standalone/StateFileDialogs.h"

#include "editor/DialogLook.h"
#include "editor/FolderToSaveIn.h"
#include "editor/InsideTheWindow.h"
#include "editor/SaveAs.h"
#include "processor/OstinelProcessor.h"

StateFileDialogs::StateFileDialogs (juce::StandalonePluginHolder& holderToUse, juce::Component& ownerToUse)
    : holder (holderToUse), owner (ownerToUse)
{
}

juce::File StateFileDialogs::lastFile() const
{
    // A stored value that is not an absolute path gives an empty File rather than one relative to
    // the working directory.
    if (auto* settings = holder.settings.get())
        if (const auto path = settings->getValue ("lastStateFile"); juce::File::isAbsolutePath (path))
            return juce::File (path);
    return {};
}

void StateFileDialogs::remember (const juce::File& file)
{
    if (auto* settings = holder.settings.get())
        settings->setValue ("lastStateFile", file.getFullPathName());
}

void StateFileDialogs::askToSave()
{
    // The last state file when it is one of this kind; otherwise a name of the program's own, in
    // the last file's folder or the documents folder.
    const auto last = lastFile();
    const bool lastFolderExists = last.getParentDirectory().isDirectory();
    const auto folder =
        lastFolderExists ? last.getParentDirectory() : firstFolderThatExists ({juce::File::userDocumentsDirectory});
    // A remembered /x/old.dat in an existing /x gives /x/Ostinel state.ostinelstate. A remembered
    // /x/a.ostinelstate is offered as it is.
    const auto initial = lastFolderExists && last.hasFileExtension (extension)
                             ? last
                             : folder.getChildFile ("Ostinel state" + juce::String (extension));
    // Replacing the chooser drops any earlier one; the last argument asks for the native dialog
    // where there is one.
    chooser = std::make_unique<juce::FileChooser> ("Save current state", initial, "*" + juce::String (extension), true);
    // save runs only when saveAs calls back, and then with the file saveAs passes it.
    open (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
          [this] (const juce::File& file)
          { saveAs (file, extension, owner, [this] (const juce::File& named) { save (named); }); });
}

void StateFileDialogs::askToLoad()
{
    // Every file shows: states saved before they had an extension of their own load too.
    const auto last = lastFile();
    const auto initial = last.existsAsFile() ? last : firstFolderThatExists ({juce::File::userDocumentsDirectory});
    chooser = std::make_unique<juce::FileChooser> ("Load a saved state", initial, "*", true);
    open (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
          [this] (const juce::File& file) { load (file); });
}

void StateFileDialogs::open (int flags, const std::function<void (const juce::File&)>& use)
{
    // The chooser's callback can run after the owner is deleted; the safe pointer makes that do
    // nothing.
    juce::Component::SafePointer<juce::Component> safeOwner (&owner);
    openWithLook (owner.getLookAndFeel(),
                  [this, flags, use, safeOwner]
                  {
                      chooser->launchAsync (flags,
                                            [use, safeOwner] (const juce::FileChooser& dialog)
                                            {
                                                const auto file = dialog.getResult();
                                                // A cancelled dialog gives an empty File, which is
                                                // ignored.
                                                if (safeOwner != nullptr && file != juce::File())
                                                    use (file);
                                            });
                  });
}

void StateFileDialogs::save (const juce::File& file)
{
    // The file is remembered before writing, so a failed write still leaves its folder and name
    // offered next time.
    remember (file);
    juce::MemoryBlock state;
    holder.processor->getStateInformation (state);
    if (! file.replaceWithData (state.getData(), state.getSize()))
        tell ("State not saved", "The state could not be written to " + file.getFullPathName() + ".");
}

void StateFileDialogs::load (const juce::File& file)
{
    juce::MemoryBlock state;
    if (! file.loadFileAsData (state))
    {
        tell ("State not loaded", file.getFullPathName() + " could not be read, so nothing was changed.");
        return;
    }
    // Only this program's processor type can check a block. Any other type, or a block it rejects,
    // leaves the current state and the remembered file as they were.
    auto* processor = dynamic_cast<OstinelProcessor*> (holder.processor.get());
    if (processor == nullptr || ! processor->loadState (state.getData(), static_cast<int> (state.getSize())))
    {
        tell ("State not loaded",
              file.getFullPathName() +
                  " is not a state saved by Ostinel (Options, Save state...), so nothing was changed.");
        return;
    }
    // Only a file that held a state is offered again.
    remember (file);
}

void StateFileDialogs::tell (const juce::String& title, const juce::String& message)
{
    // The alert takes the owner as its associated component, so it shows over that window.
    openInsideTheWindow (owner,
                         [&] {
                             juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title,
                                                                     message, {}, &owner);
                         });
}
