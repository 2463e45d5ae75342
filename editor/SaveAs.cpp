/*
 * Resolves the file a save dialog chose to a name carrying one of the listed extensions. If
 * nothing is there it writes straight away; otherwise it asks, in an OK/Cancel alert on the owner,
 * before replacing the file.
 */
#include "editor/SaveAs.h"

#include "editor/InsideTheWindow.h"

namespace
{
juce::File withExtension (const juce::File& chosen, const juce::String& extensions)
{
    if (chosen.hasFileExtension (extensions))
        return chosen;
    // With ".mid;.midi" and "song" chosen, the check fails and the sibling "song.mid" takes the
    // first extension.
    return chosen.getSiblingFile (chosen.getFileName() + extensions.upToFirstOccurrenceOf (";", false, false));
}
} // namespace

void saveAs (const juce::File& chosen, const juce::String& extensions, juce::Component& owner,
             const std::function<void (const juce::File&)>& write)
{
    const auto file = withExtension (chosen, extensions);
    if (! file.exists())
    {
        write (file);
        return;
    }

    juce::Component::SafePointer<juce::Component> safeOwner (&owner);
    openInsideTheWindow (owner,
                         [&]
                         {
                             juce::AlertWindow::showOkCancelBox (
                                 juce::MessageBoxIconType::WarningIcon, "File already exists",
                                 file.getFullPathName() + " already exists. Replace it?", "Replace", "Cancel", &owner,
                                 juce::ModalCallbackFunction::create (
                                     [file, write, safeOwner] (int result)
                                     {
                                         // Result 1 is the Replace button, and the write is
                                         // skipped if the owner has gone. File and write are
                                         // captured by value because this callback runs after
                                         // saveAs has returned.
                                         if (result == 1 && safeOwner != nullptr)
                                             write (file);
                                     }));
                         });
}
