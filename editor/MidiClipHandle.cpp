/*
 * Drives the MIDI clip button. A press records its position, and a drag past 6 px renders the clip
 * through fileProvider and hands the file to the system's external drag. A release without a drag
 * opens an asynchronous save dialog. The chosen file goes through saveAs to saveTo, which renders
 * again and copies the result there, making its folder if needed and showing a warning centred in
 * the window on failure. dragging lasts from the drag's start until the drop callback or the next
 * press, and it also stops mouseUp from opening the dialog.
 */
#include "editor/MidiClipHandle.h"

#include "editor/DialogLook.h"
#include "editor/FolderToSaveIn.h"
#include "editor/InsideTheWindow.h"
#include "editor/MidiFileExtensions.h"
#include "editor/Palette.h"
#include "editor/SaveAs.h"

namespace
{
constexpr float dragThreshold = 6.0f;

// Why a folder could not be made: the system's reason, unless a file stands where a folder
// of the path should be, whose system reason ("File exists") would say little.
juce::String whyNotMade (const juce::File& folder, const juce::Result& made)
{
    // Walks up toward the root and stops at the first part of the path that exists. If that part
    // is a file, the message blames it; if it is a folder, the system's message stands.
    for (auto part = folder; part != part.getParentDirectory(); part = part.getParentDirectory())
        if (part.exists())
            return part.isDirectory() ? made.getErrorMessage() : part.getFullPathName() + " is a file, not a folder";
    return made.getErrorMessage();
}

// Copies the rendered clip, making the destination's folder when it is new; a failure says why.
juce::Result copyClip (const juce::File& source, const juce::File& destination)
{
    const auto folder = destination.getParentDirectory();
    // juce::File::createDirectory also makes the missing parents, so a path several levels deep is
    // made in one call.
    if (! folder.isDirectory())
        if (const auto made = folder.createDirectory(); made.failed())
            return juce::Result::fail ("The folder " + folder.getFullPathName() + " could not be made (" +
                                       whyNotMade (folder, made) + "), so the clip was not saved in it.");

    // Only a file is copied: a folder would cost the destination and give nothing back.
    if (source.existsAsFile() && source.copyFileTo (destination))
        return juce::Result::ok();
    return juce::Result::fail ("The clip could not be written to " + destination.getFullPathName() + ".");
}
} // namespace

void MidiClipHandle::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void MidiClipHandle::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void MidiClipHandle::mouseDown (const juce::MouseEvent& event)
{
    downPosition = event.position;
    dragging = false;
}

void MidiClipHandle::mouseDrag (const juce::MouseEvent& event)
{
    // A drag starts at most once per press. Later drag events, a missing provider and a move under
    // 6 px from the press all do nothing.
    if (dragging || ! fileProvider || downPosition.getDistanceFrom (event.position) < dragThreshold)
        return;

    dragging = true;
    repaint();

    // A render that wrote no file starts no drag; the next press starts afresh.
    const auto file = fileProvider();
    // dragging stays set on this early return, so the release of this press opens no dialog
    // either.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return;

    // The drop callback can run after the handle is gone, and the SafePointer turns that case into
    // nothing.
    juce::Component::SafePointer<MidiClipHandle> safeThis (this);
    // false forbids the drop target to move the file instead of copying it.
    performExternalDragDropOfFiles ({file.getFullPathName()}, false, nullptr,
                                    [safeThis]
                                    {
                                        if (safeThis == nullptr)
                                            return;
                                        safeThis->dragging = false;
                                        safeThis->repaint();
                                    });
}

void MidiClipHandle::mouseUp (const juce::MouseEvent&)
{
    // A press that became a drag, or a handle without a provider, opens no dialog.
    if (dragging || ! fileProvider)
        return;

    // The suggested file sits on the desktop, else in the music folder, else in the home folder.
    const auto initial = firstFolderThatExists ({juce::File::userDesktopDirectory, juce::File::userMusicDirectory})
                             .getChildFile ("Ostinel pattern.mid");
    // A new click replaces the previous chooser.
    chooser = std::make_unique<juce::FileChooser> ("Save the pattern as a MIDI file", initial, "*.mid", true);

    juce::Component::SafePointer<MidiClipHandle> safeThis (this);
    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
    openWithLook (getLookAndFeel(),
                  [this, safeThis]
                  {
                      chooser->launchAsync (flags,
                                            [safeThis] (const juce::FileChooser& dialog)
                                            {
                                                const auto destination = dialog.getResult();
                                                // A cancelled dialog yields an empty path, and a
                                                // deleted handle stops the save.
                                                if (safeThis != nullptr && destination.getFullPathName().isNotEmpty())
                                                    saveAs (destination, midiFileExtensions, *safeThis,
                                                            [safeThis] (const juce::File& named)
                                                            { safeThis->saveTo (named); });
                                            });
                  });
}

// The clip is rendered now, when the place is known, not when the dialog opened.
void MidiClipHandle::saveTo (const juce::File& destination)
{
    const auto source = fileProvider();
    // Choosing the rendered file itself as the destination leaves it as it is.
    if (source == destination)
        return;

    // Only a failure is reported; a successful save shows nothing.
    if (const auto copied = copyClip (source, destination); copied.failed())
        openInsideTheWindow (*this,
                             [&]
                             {
                                 // The warning is tied to this handle and then moved to the middle
                                 // of the window that holds it.
                                 juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                                         "MIDI clip not saved",
                                                                         copied.getErrorMessage(), {}, this);
                             });
}

void MidiClipHandle::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // The background is pressed in while dragging, lifted under the mouse and plain otherwise, the
    // same three shades fillIconButton uses.
    g.setColour (dragging ? Palette::line : hovered ? Palette::brightened (Palette::field, 0.08f) : Palette::field);
    g.fillRoundedRectangle (bounds, 8.0f);

    g.setColour (hovered ? Palette::ink : Palette::ink.withAlpha ((juce::uint8)0xd9));
    // Three short bars, 4.5 px apart and together centred on the height, form the icon; the label
    // starts 32 px in, past them.
    const auto y0 = bounds.getHeight() * 0.5f - 6.0f;
    g.fillRoundedRectangle (10.0f, y0, 8.0f, 3.0f, 1.5f);
    g.fillRoundedRectangle (14.0f, y0 + 4.5f, 10.0f, 3.0f, 1.5f);
    g.fillRoundedRectangle (12.0f, y0 + 9.0f, 6.0f, 3.0f, 1.5f);

    g.setColour (Palette::ink);
    g.setFont (juce::Font (14.0f));
    g.drawText ("MIDI clip",
                juce::Rectangle<float> (32.0f, 0.0f, juce::jmax (0.0f, bounds.getWidth() - 32.0f), bounds.getHeight()),
                juce::Justification::centredLeft, true);
}
