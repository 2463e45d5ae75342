/*
 * Builds the main editor window over an OstinelProcessor: the constructor creates and styles each
 * child, binds their callbacks to the processor in bindCallbacks, and attaches the settings
 * controls to processor parameters in buildSettings. The add helpers make each control, add its
 * caption and create its attachment only when the processor has the named parameter, so a missing
 * one leaves that attachment or number field null. hostHint, set early, decides what the host line
 * shows and whether the built-in synth's controls are hidden. The timer starts last, after every
 * child exists.
 */
#include "editor/OstinelEditor.h"

#include "BinaryData.h"
#include "editor/LanguageHelp.h"
#include "editor/Palette.h"
#include "editor/WordNotationRows.h"
#include "processor/AuditionSynth.h"
#include "processor/OstinelProcessor.h"
#include "processor/ParameterChoices.h"
#include "vocabulary/Vocabulary.h"
#include "vocabulary/Voicings.h"

#include <cstdlib>

namespace
{
std::unique_ptr<juce::Drawable> drawingOf (const char* data, int size)
{
    // Drawable::createFromImageData gives null when the data cannot be read, so each logo may be
    // empty.
    return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
}

HostHint hostHintOf (const OstinelProcessor& processor)
{
    // An OSTINEL_SNAPSHOT_HOST environment variable overrides detection; otherwise a plug-in build
    // asks JUCE's PluginHostType for the host description, and the standalone app gets a default
    // HostHint.
    if (const auto* snapshotHost = std::getenv ("OSTINEL_SNAPSHOT_HOST"))
        return hostHintFor (juce::String::fromUTF8 (snapshotHost));
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        return hostHintFor (juce::PluginHostType().getHostDescription());
    return {};
}
} // namespace

OstinelEditor::OstinelEditor (OstinelProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p), cycleBar (p),
      keyboard (p.onScreenKeyboard(), juce::MidiKeyboardComponent::horizontalKeyboard), helpContext (p, patternEditor)
{
    // The cycle bar and its children ignore clicks, so the mouse reaches whatever lies under it.
    cycleBar.setInterceptsMouseClicks (false, false);

    // Set before the children are created, so they are styled with it from the start; the
    // destructor clears it again.
    setLookAndFeel (&lookAndFeel);
    setWantsKeyboardFocus (true);

    makerLockup = drawingOf (BinaryData::lockupdark_svg, BinaryData::lockupdark_svgSize);
    productLockup = drawingOf (BinaryData::ostinellockupdark_svg, BinaryData::ostinellockupdark_svgSize);

    addAndMakeVisible (inLight);
    addAndMakeVisible (outLight);
    addAndMakeVisible (levelMeter);

    hostLine.setFont (juce::Font (11.0f));
    hostLine.setColour (juce::Label::textColourId, Palette::muted);
    hostLine.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (hostLine);

    // Set here, ahead of the inHost checks below and in buildSettings.
    hostHint = hostHintOf (processor);
    if (inHost())
    {
        // Inside a host the line is drawn in ink, and its tooltip carries hostHint.steps.
        hostLine.setColour (juce::Label::textColourId, Palette::ink);
        hostLine.setTooltip (hostHint.steps);
    }

    auditionToggle.setTooltip ("Hear the pattern on the built-in synth");
    addAndMakeVisible (auditionToggle);
    // attachToggle leaves the attachment null when the processor has no parameter of that name.
    attachToggle (auditionToggle, "audition", auditionAttachment);
    addAndMakeVisible (bypassToggle);
    attachToggle (bypassToggle, "bypass", bypassAttachment);

    refreshFromProcessor();
    bindCallbacks();
    addAndMakeVisible (patternEditor);

    helpButton.setTooltip ("Pattern notation");
    addAndMakeVisible (helpButton);
    undoButton.setTooltip ("Undo the last edit, mutation, evolution, slot change or dropped MIDI file");
    addAndMakeVisible (undoButton);
    updateMutateButton();
    addAndMakeVisible (mutateButton);

    slotStrip.setTooltip ("Eight patterns. Click one to switch at the next cycle; what you had is kept in its own slot");
    addAndMakeVisible (slotStrip);

    chainField.setTextToShowWhenEmpty ("play slots in order, e.g. 1 1 2 3", Palette::atAlpha (Palette::muted, 0.55f));
    chainField.setTooltip ("Play the slots in this order, one to a cycle: type 1 1 2 3 and they take a cycle each. "
                           "Leave it empty and the slot you picked keeps playing");
    chainField.setFont (juce::Font (12.0f));
    chainField.setColour (juce::TextEditor::backgroundColourId, Palette::field);
    chainField.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    chainField.setColour (juce::TextEditor::focusedOutlineColourId, Palette::atAlpha (Palette::amber, 0.5f));
    chainField.setColour (juce::TextEditor::textColourId, Palette::ink);
    chainField.setJustification (juce::Justification::centred);
    // Filled with notifications off, and onTextChange is bound only later, so loading the chain
    // sends nothing back to the processor.
    chainField.setText (processor.chainText(), false);
    addAndMakeVisible (chainField);

    addAndMakeVisible (verbBar);
    presetsButton.setTooltip ("Browse the presets");
    addAndMakeVisible (presetsButton);
    clipHandle.setTooltip ("Drag into your host to drop the pattern as a MIDI clip, or click to save one");
    addAndMakeVisible (clipHandle);

    statusLabel.setFont (juce::Font (14.0f));
    statusLabel.setColour (juce::Label::textColourId, Palette::alert);
    addAndMakeVisible (statusLabel);
    addAndMakeVisible (cycleBar);

    buildKeyboard();

    // These rows follow those the panel read from its own resource.
    for (const auto& row : wordNotationRows())
        notationPanel.addRow (row.syntax, row.meaning, row.example);
    // Added hidden; showNotation makes the panel visible.
    addChildComponent (notationPanel);

    presetBrowser.refresh (processor.userPresets());
    // Hidden too, until the presets button toggles it.
    addChildComponent (presetBrowser);

    buildSettings();

    // Starts from the ring's current total, so earlier note-ons count as already seen.
    seenNoteOnCount = static_cast<int32_t> (processor.noteOnRing.total());

    // Resizable by the host or window, without the bottom-right corner resizer; the starting 1240
    // by 640 lies within the limits.
    setResizable (true, false);
    setResizeLimits (1140, 580, 2200, 1500);
    setSize (1240, 640);

    showFirstRunHint();
    // Started last, so the first tick finds every child built.
    startTimer (timerMilliseconds);
}

OstinelEditor::~OstinelEditor()
{
    // The timer stops before anything else is torn down.
    stopTimer();
    handOverTyping();
    // Children must stop referring to the look-and-feel before it goes.
    setLookAndFeel (nullptr);
}

void OstinelEditor::bindCallbacks()
{
    // Each lambda captures this and is held by a member component of this editor.
    patternEditor.onChange = [this] { commitText(); };
    patternEditor.onUndo = [this] { undoRecordedChange(); };
    patternEditor.describeWord = [this] (const juce::String& word) { return explainWord (word, helpContext); };
    patternEditor.suggest = [this] (const juce::String& word, WordPlace place)
    { return completionsFor (word, helpContext, place); };
    patternEditor.isCompleteWord = [this] (const juce::String& word)
    { return readsAsCompleteWord (word, helpContext); };

    helpButton.onClick = [this] { showNotation (helpButton.getToggleState()); };
    undoButton.onClick = [this] { undo(); };
    mutateButton.onClick = [this] { mutateWith (processor.mutateIntent()); };
    mutateButton.onMenu = [this]
    {
        // The menu result comes asynchronously; the SafePointer drops it when the editor has been
        // deleted meanwhile.
        kindMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&mutateButton),
                                  [safe = juce::Component::SafePointer<OstinelEditor> (this)] (int result)
                                  {
                                      if (safe != nullptr)
                                          safe->chooseKind (result);
                                  });
    };

    slotStrip.currentSlot = [this] { return processor.currentSlot(); };
    slotStrip.isFilled = [this] (int slot) { return ! processor.isSlotEmpty (slot); };
    slotStrip.slotName = [this] (int slot) { return processor.slotName (slot); };
    slotStrip.onSlotClicked = [this] (int slot) { selectSlot (slot); };

    // Every change to the chain text goes to the processor at once.
    chainField.onTextChange = [this] { processor.setChainText (chainField.getText()); };

    verbBar.onApply = [this] (const juce::String& verb) { applyVerb (verb); };
    verbBar.onHover = [this] (const juce::String& verb) { previewVerb (verb); };

    // The same button opens and closes the browser.
    presetsButton.onClick = [this] { showPresets (! presetBrowser.isVisible()); };
    clipHandle.fileProvider = [this] { return processor.writeMidiClip(); };

    notationPanel.onUseExample = [this] (const juce::String& example) { useExample (example); };
    notationPanel.onClose = [this] { showNotation (false); };

    presetBrowser.onLoad = [this] (const Preset& preset) { loadPreset (preset); };
    presetBrowser.onSave = [this] { promptSavePreset(); };
    presetBrowser.onShowFolder = [this] { showPresetFolder(); };
    presetBrowser.onClose = [this] { presetBrowser.setVisible (false); };

    // The button's text follows its state: vary when on, hold when off.
    driftToggle.onClick = [this]
    { driftToggle.setButtonText (driftToggle.getToggleState() ? "Drift  vary" : "Drift  hold"); };
}

void OstinelEditor::buildKeyboard()
{
    // Keys from note 36 to 96, five octaves, with white keys 20 px wide; added hidden.
    keyboard.setAvailableRange (36, 96);
    keyboard.setKeyWidth (20.0f);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, Palette::atAlpha (Palette::ink, 0.9f));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, Palette::background);
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, Palette::line);
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId,
                        Palette::atAlpha (Palette::amber, 0.25f));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, Palette::atAlpha (Palette::amber, 0.75f));
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colours::transparentBlack);
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, Palette::muted);
    addChildComponent (keyboard);
}

void OstinelEditor::buildSettings()
{
    const auto& vocabulary = ostinel::Vocabulary::instance();

    // Octave and inversion get captions with no text, and those captions are hidden.
    addChoice (rootBox, keyLabel, "Key", rootChoices, "root", rootAttachment);
    addNumberField (octaveField, octaveLabel, {}, "octave");
    octaveLabel.setVisible (false);
    addChoice (scaleBox, scaleLabel, "Scale", vocabulary.scaleNames(), "scale", scaleAttachment);
    addChoice (snapBox, snapLabel, "Snap", snapChoices(), "snap", snapAttachment);
    addChoice (voicingBox, chordsLabel, "Chords", ostinel::voicingNames(), "voicing", voicingAttachment);
    addNumberField (inversionField, inversionLabel, {}, "inversion");
    inversionLabel.setVisible (false);

    rootBox.setTooltip ("The key. A plain hit (x) plays it, and degree 0 is the same note.");
    if (octaveField != nullptr)
        octaveField->setTooltip ("The key's octave. x and degree 0 live here.");
    scaleBox.setTooltip ("What the degree words mean: 0 is the key, 1 the next step of this scale.");
    snapBox.setTooltip (
        "Fold every note into the scale. Off leaves note names as typed; Nearest, Up and Down move them.");
    voicingBox.setTooltip ("How the notes of a chord are spread");
    if (inversionField != nullptr)
        inversionField->setTooltip (
            "Turn every chord over: the lowest note goes up an octave, or the highest comes down");

    readoutLabel.setFont (juce::Font (12.0f));
    readoutLabel.setColour (juce::Label::textColourId, Palette::muted);
    readoutLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (readoutLabel);

    addKnob (velocityKnob, velocityLabel, "Velocity", "velocity", velocityAttachment);
    addKnob (gateKnob, gateLabel, "Gate", "gate", gateAttachment);
    addKnob (swingKnob, swingLabel, "Swing", "swing", swingAttachment);
    addKnob (driftKnob, driftLabel, "Drift", "drift", driftAttachment);
    addKnob (humaniseKnob, humaniseLabel, "Humanise", "humanise", humaniseAttachment);
    addKnob (volumeKnob, volumeLabel, "Volume", "volume", volumeAttachment);
    gateKnob.setTooltip ("How much of each step a note stays on, before its own : length");
    humaniseKnob.setTooltip ("Level variation, so a part breathes. Hold keeps it the same every cycle; vary re-rolls.");
    volumeKnob.setTooltip ("The built-in synth's level");
    driftLabel.setVisible (false);

    driftToggle.setClickingTogglesState (true);
    driftToggle.setTooltip ("Hold: the same groove every cycle. Vary: re-rolled each cycle.");
    attachToggle (driftToggle, "driftvary", driftvaryAttachment);
    // Called by hand once the attachment has loaded the stored state, so the text matches it
    // before any click.
    driftToggle.onClick();
    addAndMakeVisible (driftToggle);

    addChoice (cycleBox, cycleLabel, "Cycle", cycleChoices, "cycle", cycleAttachment);
    addChoice (triggerBox, triggerLabel, "Trigger", triggerChoices, "trigger", triggerAttachment);
    addChoice (evolveBox, evolveLabel, "Evolve", evolveChoices, "evolve", evolveAttachment);
    addChoice (grooveBox, grooveLabel, "Groove", vocabulary.grooveNames(), "groove", grooveAttachment);
    grooveBox.setTooltip (
        "The feel the Swing knob dials in: where each step of the cycle sits, and how hard it is played");
    addChoice (syncBox, tempoLabel, "Tempo", tempoSourceChoices, "sync", syncAttachment);
    addChoice (toneBox, toneLabel, "Tone", AuditionSynth::toneNames(), "tone", toneAttachment);
    evolveBox.setTooltip ("Mutate the pattern automatically, exactly on the cycle boundary");
    triggerBox.setTooltip ("Restart on note: a note-on restarts the cycle. Play the key: it restarts and the "
                           "pattern moves to the key you played.");
    toneBox.setTooltip ("The built-in synth's sound");

    // In a host the plug-in makes no sound of its own: the synth's controls would only confuse.
    if (inHost())
        for (auto* component : std::initializer_list<juce::Component*>{&auditionToggle, &levelMeter, &toneBox,
                                                                       &toneLabel, &volumeKnob, &volumeLabel})
            component->setVisible (false);

    // Number fields stay null when their parameter is missing, hence the checks before each
    // tooltip.
    addNumberField (channelField, channelLabel, "Channel", "channel");
    addNumberField (drumChannelField, drumsLabel, "Drums", "drumchannel");
    if (drumChannelField != nullptr)
        drumChannelField->setTooltip ("The MIDI channel drum words go out on. 10 is the General MIDI convention");
    addNumberField (tempoField, bpmLabel, "BPM", "tempo");
    if (channelField != nullptr)
        channelField->setTooltip ("The MIDI channel the notes go out on");
    if (tempoField != nullptr)
        tempoField->setTooltip ("Drag, type or step. Used when Tempo is Manual, or when no host tempo exists.");
}

void OstinelEditor::addCaption (juce::Label& caption, const juce::String& text, float height,
                                juce::Justification justification)
{
    caption.setText (text, juce::dontSendNotification);
    caption.setFont (juce::Font (height));
    caption.setColour (juce::Label::textColourId, Palette::muted);
    caption.setJustificationType (justification);
    addAndMakeVisible (caption);
}

void OstinelEditor::addNumberField (std::unique_ptr<NumberField>& slot, juce::Label& caption,
                                    const juce::String& captionText, const char* parameterId)
{
    // No undo manager is passed, so these changes are not recorded in an UndoManager.
    if (auto* parameter = processor.parameter (parameterId))
    {
        slot = std::make_unique<NumberField> (*parameter, nullptr);
        addAndMakeVisible (*slot);
    }
    // The caption is added even when no field was made.
    addCaption (caption, captionText, 14.0f, juce::Justification::centredLeft);
}

void OstinelEditor::addChoice (juce::ComboBox& box, juce::Label& caption, const juce::String& captionText,
                               const juce::StringArray& items, const char* parameterId,
                               std::unique_ptr<ChoiceAttachment>& slot)
{
    // Item ids start at 1 because a ComboBox treats 0 as no selection.
    box.addItemList (items, 1);
    addAndMakeVisible (box);
    addCaption (caption, captionText, 14.0f, juce::Justification::centredLeft);

    // Any earlier attachment is dropped before the box is bound again.
    slot.reset();
    if (auto* parameter = processor.parameter (parameterId))
        slot = std::make_unique<ChoiceAttachment> (*parameter, box, nullptr);
}

void OstinelEditor::addKnob (juce::Slider& knob, juce::Label& caption, const juce::String& captionText,
                             const char* parameterId, std::unique_ptr<SliderAttachment>& slot)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 76, 18);
    // The arc runs clockwise from 1.2π to 2.8π, a 288° sweep leaving the gap centred at the
    // bottom, and stops at both ends.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f, juce::MathConstants<float>::pi * 2.8f, true);
    addAndMakeVisible (knob);
    addCaption (caption, captionText, 13.0f, juce::Justification::centred);

    slot.reset();
    if (auto* parameter = processor.parameter (parameterId))
        slot = std::make_unique<SliderAttachment> (*parameter, knob, nullptr);
}

void OstinelEditor::attachToggle (juce::Button& toggle, const char* parameterId,
                                  std::unique_ptr<ToggleAttachment>& slot)
{
    // Dropped first, so a missing parameter leaves the toggle with no attachment at all.
    slot.reset();
    if (auto* parameter = processor.parameter (parameterId))
        slot = std::make_unique<ToggleAttachment> (*parameter, toggle, nullptr);
}

void OstinelEditor::showFirstRunHint()
{
    // The hint is shown only when takeFirstRunMark returns true.
    if (! processor.takeFirstRunMark())
        return;

    setHint ("The words above the text change a pattern. Hover one to see what it would do, or press ? for the "
             "whole language",
             12000);
}
