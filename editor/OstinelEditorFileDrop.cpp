/*
 * Accepts MIDI files dropped on the window and turns the first one into pattern text through the
 * processor. The same extension check decides whether a drag interests the window and which
 * dropped paths are read. dragOver records whether a drag is hovering.
 */
#include "editor/OstinelEditor.h"

#include "editor/MidiFileExtensions.h"
#include "processor/LimitMessages.h"
#include "processor/OstinelProcessor.h"

namespace
{
// The extension counts only when its dot comes after the last folder separator of either kind.
bool isMidiFile (const juce::String& path)
{
    const int dot = path.lastIndexOfChar ('.');
    const int separator = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    // "a.b/track" has its dot before the last slash and is rejected.
    if (dot < 0 || dot < separator)
        return false;
    // The extension, dot included, matches case-insensitively: ".MID" counts as ".mid" would.
    return juce::StringArray::fromTokens (midiFileExtensions, ";", "").contains (path.substring (dot), true);
}
} // namespace

bool OstinelEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& file : files)
        if (isMidiFile (file))
            return true;
    return false;
}

void OstinelEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    dragOver = true;
}

void OstinelEditor::fileDragExit (const juce::StringArray&)
{
    dragOver = false;
}

void OstinelEditor::filesDropped (const juce::StringArray& files, int, int)
{
    dragOver = false;
    repaint();

    // Only the first MIDI file is read; the others are left alone.
    for (const auto& path : files)
    {
        if (! isMidiFile (path))
            continue;

        const juce::File file (path);
        const auto imported = processor.textFromMidi (file);
        // Text that is empty or only whitespace counts as failure, and the hint then shows the
        // file name with the processor's error.
        if (imported.text.trim().isNotEmpty())
        {
            processor.applyImported (imported);
            refreshFromProcessor();
            flash = 1.0f;
            auto said = file.getFileName() + " read as " + juce::String (imported.text.length()) + " characters of notation";
            if (const auto leftOut = leftOutMessage (imported); leftOut.isNotEmpty())
                said << "; " << leftOut;
            setHint (said, 3000);
        }
        else
            setHint (file.getFileName() + ": " + imported.error, 3000);
        // Returns after the first MIDI path whether or not it was read.
        return;
    }
}
