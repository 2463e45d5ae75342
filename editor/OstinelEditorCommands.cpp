/*
 * Turns widget actions into processor commands and keeps the pattern editor in step with the
 * processor's text. Typed text flows out through commitText to the slot the editor shows. Text,
 * version and slot flow back in through refreshFromProcessor, which the commands that change the
 * processor's text (undo, a successful mutate, a slot change, a preset) call at their end. Defined
 * names are rescanned from the text after each exchange so the pattern editor knows them. Hints
 * are stored with an absolute expiry time in milliseconds.
 */
#include "editor/OstinelEditor.h"

#include "editor/SavePresetDialog.h"
#include "language/Outline.h"
#include "mutation/MutateIntent.h"
#include "processor/OstinelProcessor.h"
#include "processor/PresetStore.h"

namespace
{
// Collects the name of each definition the scanner finds, in scan order; a name defined twice
// appears twice.
std::vector<std::string> definedNamesOf (const juce::String& text)
{
    std::vector<std::string> names;
    for (auto& definition : quillmere::scanLines (text.toStdString()).definitions)
        names.push_back (std::move (definition.name));
    return names;
}

juce::String intentNameOf (int intent)
{
    return juce::String::fromUTF8 (quillmere::intentName (intent));
}
} // namespace

void OstinelEditor::setHint (const juce::String& text, int milliseconds)
{
    // The expiry is wall-clock time: setHint("x", 2400) at time T stores T + 2400, and a newer
    // hint replaces both text and expiry.
    hintExpiry = juce::Time::currentTimeMillis() + milliseconds;
    hint = text;
}

void OstinelEditor::commitText()
{
    // The text goes to shownSlot, not the playing slot. seenTextVersion moves only when the
    // processor returns a version. resized() follows because the line count sets the editor's
    // height.
    const auto text = patternEditor.getText();
    // Typed for a slot the chain has left: the text stays there, and the playing slot's text is
    // taken back once the editor loses the focus.
    if (const auto version = processor.setTypedText (shownSlot, text))
        seenTextVersion = *version;
    patternEditor.setDefinedNames (definedNamesOf (text));
    resized();
}

void OstinelEditor::handOverTyping()
{
    patternEditor.reportChange();
}

void OstinelEditor::refreshFromProcessor()
{
    // Read at once, so that a text a host loads meanwhile is not marked as seen unshown.
    const auto shown = processor.shownText();
    patternEditor.setText (shown.text);
    seenTextVersion = shown.version;
    // Keeping the shown slot from the same snapshot makes later typing commit to the slot whose
    // text is on screen.
    shownSlot = shown.slot;
    patternEditor.setDefinedNames (definedNamesOf (shown.text));
}

void OstinelEditor::undo()
{
    patternEditor.undoStep();
}

void OstinelEditor::undoRecordedChange()
{
    processor.undo();
    refreshFromProcessor();
}

void OstinelEditor::mutateWith (int intent)
{
    // Only a successful mutation pulls the text back and sets flash to full; on failure the text
    // is untouched and only a hint is set.
    if (processor.mutate (intent))
    {
        refreshFromProcessor();
        flash = 1.0f;
        return;
    }

    // The wording depends on the intent's kind: melodic intents explain that the line has no
    // notes, the others say nothing fitted.
    setHint (intentNameOf (intent) +
                 (quillmere::isMelodicIntent (intent)
                      ? " moves notes: this line has none. Type a note like c3, or a degree like 0 2 4"
                      : ": nothing fits this pattern"),
             2400);
}

// Item ids are intent + 1 because a popup menu result of 0 means it was dismissed; intent 3, for
// example, becomes item 4. Intent 0 comes first, then rhythm intents and note intents under their
// own headers.
juce::PopupMenu OstinelEditor::kindMenu() const
{
    const int current = processor.mutateIntent();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addItem (1, intentNameOf (0), true, current == 0);
    for (const bool melodic : {false, true})
    {
        menu.addSectionHeader (melodic ? "Notes" : "Rhythm");
        for (int intent = 1; intent < quillmere::intentCount; ++intent)
            if (quillmere::isMelodicIntent (intent) == melodic)
                menu.addItem (intent + 1, intentNameOf (intent), true, current == intent);
    }
    return menu;
}

void OstinelEditor::chooseKind (int menuResult)
{
    // A dismissed menu (result 0) changes nothing.
    if (menuResult < 1)
        return;

    // Undoes the +1 of kindMenu: result 4 picks intent 3, which is kept as the lasting kind and
    // applied once straight away.
    const int kind = menuResult - 1;
    processor.setMutateIntent (kind);
    updateMutateButton();
    mutateWith (kind);
}

void OstinelEditor::updateMutateButton()
{
    const int kind = processor.mutateIntent();
    mutateButton.setButtonText (kind == 0 ? juce::String ("Mutate") : intentNameOf (kind));
    mutateButton.setTooltip (
        kind == 0
            ? juce::String ("Mutate: a musical change. Right-click, or use the arrow, to pick a kind and keep it.")
            : intentNameOf (kind) + ": pressing Mutate does this until you pick another kind");
    mutateButton.repaint();
}

void OstinelEditor::selectSlot (int slot)
{
    // Picking the current slot does nothing, so it neither refreshes nor hints.
    if (slot == processor.currentSlot())
        return;

    processor.selectSlot (slot, true);
    refreshFromProcessor();
    flash = 1.0f;
    // The empty-slot hint numbers slots from 1: slot index 2 reads "Slot 3".
    setHint (processor.isSlotEmpty (slot) ? "Slot " + juce::String (slot + 1) +
                                                ": empty. Type a line; a // comment on a line of its own names it"
                                          : processor.slotName (slot),
             1800);
}

// An edit of the user's own, one step that Undo takes back before any recorded change, as it
// does the typing before it: nothing else keeps the text it replaced.
void OstinelEditor::putInText (const juce::String& text)
{
    processor.setPattern (text);
    // The transactions on both sides make the replacement one undo step of its own, apart from the
    // typing before and after it.
    patternEditor.document.newTransaction();
    patternEditor.document.replaceAllContent (text);
    patternEditor.document.newTransaction();
}

void OstinelEditor::useExample (const juce::String& example)
{
    putInText (example);
    showNotation (false);
}

void OstinelEditor::loadPreset (const Preset& preset)
{
    processor.applyPreset (preset);
    refreshFromProcessor();
}

void OstinelEditor::showPresetFolder()
{
    const auto folder = userPresetFolder();
    // The folder is created first so that there is something to reveal on a first run.
    folder.createDirectory();
    folder.revealToUser();
}

void OstinelEditor::showNotation (bool show)
{
    // The notation panel and preset browser share the same bounds, so showing notation hides the
    // browser; the help button's toggle is set without notification so it does not call back in.
    if (show)
    {
        presetBrowser.setVisible (false);
        notationPanel.toFront (false);
    }
    notationPanel.setVisible (show);
    helpButton.setToggleState (show, juce::dontSendNotification);
}

void OstinelEditor::showPresets (bool show)
{
    if (show)
    {
        // The browser's list is reread from the processor each time it opens, and notation is
        // closed so the two never overlap.
        presetBrowser.refresh (processor.userPresets());
        showNotation (false);
    }
    presetBrowser.setVisible (show);
    // Shown first, so that it can take the focus that Escape needs.
    if (show)
        presetBrowser.toFront (true);
}

void OstinelEditor::promptSavePreset()
{
    showSavePresetDialog (processor, presetBrowser);
}

void OstinelEditor::setDimmed (juce::Component& component, bool applies)
{
    const float alpha = applies ? 1.0f : dimmedAlpha;
    // Compared in steps of 1/255, so a component already at that level is left alone: dimming
    // gives 0.45, which is 115 of 255.
    if (juce::roundToInt (alpha * 255.0f) != juce::roundToInt (component.getAlpha() * 255.0f))
        component.setAlpha (alpha);
}
