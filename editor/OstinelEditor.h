#pragma once

#include "editor/ActivityLight.h"
#include "editor/CycleBar.h"
#include "editor/DrawingImage.h"
#include "editor/HelpButton.h"
#include "editor/HostHint.h"
#include "editor/LevelMeter.h"
#include "editor/MidiClipHandle.h"
#include "editor/MutateButton.h"
#include "editor/NotationPanel.h"
#include "editor/NumberField.h"
#include "editor/PatternEditor.h"
#include "editor/PresetBrowser.h"
#include "editor/ProcessorHelpContext.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/SlotStrip.h"
#include "editor/UndoButton.h"
#include "editor/VerbBar.h"
#include "processor/CompileSnapshot.h"
#include "processor/FeelSnapshot.h"
#include "vocabulary/Reading.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>

class OstinelProcessor;

// What wrapping the last pattern line in a function word gives: the whole new program (empty
// when the wrap failed), the wrapped line alone, and the reason for a failure.
struct VerbWrap
{
    juce::String text;
    juce::String line;
    juce::String error;
};

// The plug-in's window. It owns every control, binds each to its parameter, turns the widgets'
// callbacks into processor commands, lays itself out by hand and polls the processor every 33 ms.
// Message thread only.
class OstinelEditor : public juce::AudioProcessorEditor, public juce::FileDragAndDropTarget, public juce::Timer
{
public:
    using SliderAttachment = juce::SliderParameterAttachment;
    using ChoiceAttachment = juce::ComboBoxParameterAttachment;
    using ToggleAttachment = juce::ButtonParameterAttachment;

    static constexpr int timerMilliseconds = 33;
    static constexpr float dimmedAlpha = 0.45f;

    explicit OstinelEditor (OstinelProcessor&);
    ~OstinelEditor() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void timerCallback() override;

    // Commands bound to the widgets.
    void commitText();
    // What was typed since the pattern editor's last tick, handed to the processor now: before the
    // state is saved, and as the window closes, so that the last keys are kept.
    void handOverTyping();
    void refreshFromProcessor();
    // The Undo button: one step back as Ctrl+Z takes it, the pattern editor's own steps first.
    void undo();
    // The processor's last recorded change, once the pattern editor has no step of its own left.
    void undoRecordedChange();
    void mutateWith (int intent);
    // The kind menu, and what its result does; the button shows one and hands back the other.
    juce::PopupMenu kindMenu() const;
    void chooseKind (int menuResult);
    void updateMutateButton();
    void selectSlot (int slot);
    void useExample (const juce::String& example);
    void loadPreset (const Preset& preset);
    void showPresetFolder();
    void showNotation (bool show);
    void showPresets (bool show);
    void promptSavePreset();
    void setDimmed (juce::Component&, bool applies);
    void setHint (const juce::String& text, int milliseconds);

    VerbWrap wrapLastLine (const juce::String& verb) const;
    void applyVerb (const juce::String& verb);
    void previewVerb (const juce::String& verb);

    // The readout at the end of the first settings row, and the hint that ends it, from what a
    // tick read once; the hint alone reads them itself.
    juce::String readoutText (const CompileSnapshot& compiled, const ostinel::Reading& reading) const;
    juce::String readoutHint() const;
    juce::String readoutHint (const CompileSnapshot& compiled, const ostinel::Reading& reading,
                              const juce::String& chord) const;

    OstinelProcessor& processor;
    QuillmereLookAndFeel lookAndFeel;
    juce::TooltipWindow tooltipWindow{this, 700};
    std::unique_ptr<juce::Drawable> makerLockup;
    std::unique_ptr<juce::Drawable> productLockup;
    ActivityLight inLight{"in"};
    ActivityLight outLight{"out"};
    LevelMeter levelMeter;
    juce::Label hostLine;
    HostHint hostHint;
    juce::ToggleButton auditionToggle{"Audition"};
    juce::ToggleButton bypassToggle{"Bypass"};
    PatternEditor patternEditor;
    HelpButton helpButton;
    UndoButton undoButton;
    MutateButton mutateButton;
    juce::TextButton presetsButton{"Presets"};
    SlotStrip slotStrip;
    VerbBar verbBar;
    juce::TextEditor chainField;
    MidiClipHandle clipHandle;
    juce::Label statusLabel;
    CycleBar cycleBar;
    juce::MidiKeyboardComponent keyboard;
    NotationPanel notationPanel;
    PresetBrowser presetBrowser;
    juce::Label keyLabel, scaleLabel, snapLabel, chordsLabel;
    juce::Label readoutLabel;
    juce::ComboBox rootBox, scaleBox, snapBox, voicingBox;
    std::unique_ptr<NumberField> octaveField, inversionField;
    juce::Slider velocityKnob, gateKnob, swingKnob, driftKnob, humaniseKnob, volumeKnob;
    juce::Label velocityLabel, gateLabel, swingLabel, driftLabel, humaniseLabel, volumeLabel;
    juce::ToggleButton driftToggle;
    juce::ComboBox cycleBox, syncBox, triggerBox, evolveBox, toneBox, grooveBox;
    juce::Label cycleLabel, tempoLabel, triggerLabel, evolveLabel, toneLabel, grooveLabel, channelLabel, drumsLabel,
        bpmLabel, inversionLabel, octaveLabel;
    std::unique_ptr<NumberField> channelField, drumChannelField, tempoField;

    std::unique_ptr<SliderAttachment> velocityAttachment, gateAttachment, swingAttachment, driftAttachment,
        humaniseAttachment, volumeAttachment;
    std::unique_ptr<ChoiceAttachment> cycleAttachment, syncAttachment, triggerAttachment, evolveAttachment,
        grooveAttachment, scaleAttachment, rootAttachment, toneAttachment, snapAttachment, voicingAttachment;
    std::unique_ptr<ToggleAttachment> bypassAttachment, driftvaryAttachment, auditionAttachment;

    float flash = 0.0f;
    bool dragOver = false;
    int32_t seenTextVersion = 0;
    int32_t seenNoteOnCount = 0;
    int64_t seenInputSample = -1;
    juce::String hint;
    int64_t hintExpiry = 0;
    // The last hint the verb bar left, which leaving the bar may take back.
    juce::String verbHint;
    // The slot whose text the pattern editor shows, so that typing stays with it when the chain
    // moves on before the text is taken back.
    int shownSlot = 0;
    // The pattern whose loop length the cycle bar shows; weak, so an old pattern is not kept alive.
    std::weak_ptr<const quillmere::Pattern> loopPattern;
    ProcessorHelpContext helpContext;

private:
    void addNumberField (std::unique_ptr<NumberField>& slot, juce::Label& caption, const juce::String& captionText,
                         const char* parameterId);
    void addChoice (juce::ComboBox& box, juce::Label& caption, const juce::String& captionText,
                    const juce::StringArray& items, const char* parameterId, std::unique_ptr<ChoiceAttachment>& slot);
    void addKnob (juce::Slider& knob, juce::Label& caption, const juce::String& captionText, const char* parameterId,
                  std::unique_ptr<SliderAttachment>& slot);
    void attachToggle (juce::Button& toggle, const char* parameterId, std::unique_ptr<ToggleAttachment>& slot);
    void addCaption (juce::Label& caption, const juce::String& text, float height, juce::Justification justification);
    void bindCallbacks();
    void putInText (const juce::String& text);
    void buildKeyboard();
    void buildSettings();
    void showFirstRunHint();

    // The timer's steps that need more than a line.
    void followChain();
    void takeLoopLength (const std::shared_ptr<const quillmere::Pattern>& current);
    void showKeyboardForTrigger();
    void fadeLights();
    void writeHostLine();
    void dimCaptions (const ReadoutFlags& flags, const ostinel::Reading& reading);
    void lockTempoField();
    void writeStatusLine (const CompileSnapshot& compiled);
    bool grooveMovesCycle (const CompileSnapshot& compiled, const ostinel::Reading& reading) const;

    // The layout's pieces.
    void layOutHeader();
    juce::Rectangle<int> layOutFirstRow (juce::Rectangle<int> body);
    void layOutSideColumn (juce::Rectangle<int> column);
    void layOutGrid (juce::Rectangle<int> grid);
    void layOutKnobs (juce::Rectangle<int> block);
    bool inHost() const { return hostHint.line.isNotEmpty(); }

    // What the groove check was last asked, and its answer.
    struct GrooveQuestion
    {
        int64_t cycle = 0;
        std::shared_ptr<const quillmere::Pattern> current, chords;
        FeelSnapshot feel;
        ostinel::Reading reading;

        bool operator== (const GrooveQuestion&) const;
    };
    struct GrooveAnswer
    {
        GrooveQuestion question;
        bool moves = true;
        bool known = false;
    };
    mutable GrooveAnswer grooveAnswer;

    // The lockups as images made once per size, so that the maker's, drawn at an opacity, needs
    // no layer as large as the area repainted.
    DrawingImage productLockupImage, makerLockupImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstinelEditor)
};
