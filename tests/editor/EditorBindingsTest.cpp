/*
 * Checks that the editor window's controls are bound to the processor's parameters in both
 * directions, and that its labels, tooltips, size and starting state match the written values.
 * Each test walks a table of member pointers into the editor class. It resolves every entry
 * against the open window with `->*`, so one loop covers every knob, box, toggle or field of a
 * kind. A value set through the fixture's `setParameter` or `setChoice` must show on the control.
 * A change made on the control with a synchronous notification must come back through
 * `plainValue`. The drift toggle test closes the window and reopens it, so it also checks what a
 * fresh window shows.
 */
#include "EditorFixture.h"

#include "processor/AuditionSynth.h"
#include "processor/ParameterChoices.h"
#include "vocabulary/Vocabulary.h"
#include "vocabulary/Voicings.h"

namespace
{
using namespace ostinel::test;
using Editor = OstinelEditor;

class EditorBindingsTest : public EditorFixture
{
protected:
    // Converts the parameter's normalised value back to its own range, so a velocity set to 64
    // reads back as 64 rather than a fraction. The id must name a parameter in the processor's
    // tree.
    float plainValue (const char* id) const
    {
        auto* parameter = processor->parameters.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }
};

// One knob per row. `fromParameter` is pushed in through the parameter and `fromKnob` through the
// knob. The two differ, so the second check cannot pass on a value left over from the first.
struct KnobCase
{
    const char* id;
    juce::Slider Editor::*knob;
    float fromParameter;
    float fromKnob;
};

TEST_F (EditorBindingsTest, EveryKnobFollowsItsParameterAndMovesIt)
{
    // Each pair lies inside its parameter's plain range; volume, for one, is given in negative
    // numbers.
    const KnobCase cases[] = {
        {"velocity", &Editor::velocityKnob, 64.0f, 90.0f}, {"gate", &Editor::gateKnob, 0.25f, 0.8f},
        {"swing", &Editor::swingKnob, 0.6f, 0.3f},         {"drift", &Editor::driftKnob, 0.4f, 0.1f},
        {"humanise", &Editor::humaniseKnob, 0.7f, 0.2f},   {"volume", &Editor::volumeKnob, -20.0f, -3.5f},
    };
    for (const auto& c : cases)
    {
        // `editor` is held by a smart pointer, so the raw pointer is needed before a member
        // pointer can be applied.
        auto& knob = editor.get()->*c.knob;
        setParameter (c.id, c.fromParameter);
        // The 1e-4 tolerance absorbs the float error of the round trip through the normalised
        // value.
        EXPECT_NEAR (knob.getValue(), c.fromParameter, 1e-4) << c.id;

        // Synchronous notification makes the knob write its parameter before the next line reads
        // it back.
        knob.setValue (c.fromKnob, juce::sendNotificationSync);
        EXPECT_NEAR (plainValue (c.id), c.fromKnob, 1e-4) << c.id;

        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag) << c.id;
        EXPECT_FALSE (knob.isTextBoxEditable()) << c.id;
        EXPECT_EQ (knob.getTextBoxWidth(), 76) << c.id;
        EXPECT_EQ (knob.getTextBoxHeight(), 18) << c.id;
    }
}

// `items` comes from the same lists the processor and vocabulary expose, so the box must list them
// in that order. `index` is zero-based.
struct ChoiceCase
{
    const char* id;
    juce::ComboBox Editor::*box;
    juce::StringArray items;
    int index;
};

TEST_F (EditorBindingsTest, EveryChoiceListsItsItemsWithIdsOneUpAndFollowsItsParameterBothWays)
{
    const auto& vocabulary = ostinel::Vocabulary::instance();
    // Every index is nonzero, so selecting id 1 afterwards is a real change: root at index 7 must
    // select id 8, then id 1 must write 0.
    const ChoiceCase cases[] = {
        {"root", &Editor::rootBox, rootChoices, 7},
        {"scale", &Editor::scaleBox, vocabulary.scaleNames(), 2},
        {"snap", &Editor::snapBox, snapChoices(), 3},
        {"voicing", &Editor::voicingBox, ostinel::voicingNames(), 13},
        {"cycle", &Editor::cycleBox, cycleChoices, 4},
        {"trigger", &Editor::triggerBox, triggerChoices, 2},
        {"evolve", &Editor::evolveBox, evolveChoices, 5},
        {"groove", &Editor::grooveBox, vocabulary.grooveNames(), 1},
        {"sync", &Editor::syncBox, tempoSourceChoices, 1},
        {"tone", &Editor::toneBox, AuditionSynth::toneNames(), 1},
    };
    for (const auto& c : cases)
    {
        auto& box = editor.get()->*c.box;
        ASSERT_EQ (box.getNumItems(), c.items.size()) << c.id;
        for (int i = 0; i < c.items.size(); ++i)
        {
            // Ids start at 1 because a JUCE combo box treats id 0 as no selection.
            EXPECT_EQ (box.getItemId (i), i + 1) << c.id;
            EXPECT_EQ (box.getItemText (i), c.items[i]) << c.id;
        }

        setChoice (c.id, c.index);
        EXPECT_EQ (box.getSelectedId(), c.index + 1) << c.id;

        box.setSelectedId (1, juce::sendNotificationSync);
        // A choice parameter's plain value is the item index, so id 1 must read back as 0 once
        // rounded.
        EXPECT_EQ (juce::roundToInt (plainValue (c.id)), 0) << c.id;
    }
}

TEST_F (EditorBindingsTest, TogglesAndNumberFieldsFollowTheirParametersBothWays)
{
    const std::pair<const char*, juce::ToggleButton Editor::*> toggles[] = {
        {"audition", &Editor::auditionToggle}, {"bypass", &Editor::bypassToggle}, {"driftvary", &Editor::driftToggle}};
    for (const auto& [id, member] : toggles)
    {
        auto& toggle = editor.get()->*member;
        // 1.0f is the plain value for on; the toggle must follow it without any click.
        setParameter (id, 1.0f);
        EXPECT_TRUE (toggle.getToggleState()) << id;
        toggle.setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (plainValue (id), 0.0f) << id;
    }

    // Number fields are owned through `unique_ptr` members, hence the extra `.get()` and the null
    // check before use.
    const std::tuple<const char*, std::unique_ptr<NumberField> Editor::*, float> fields[] = {
        {"octave", &Editor::octaveField, 5.0f},   {"inversion", &Editor::inversionField, -2.0f},
        {"channel", &Editor::channelField, 4.0f}, {"drumchannel", &Editor::drumChannelField, 11.0f},
        {"tempo", &Editor::tempoField, 96.5f},
    };
    for (const auto& [id, member, value] : fields)
    {
        auto* field = (editor.get()->*member).get();
        ASSERT_NE (field, nullptr) << id;
        setParameter (id, value);
        EXPECT_NEAR (field->getValue(), value, 1e-4) << id;
        // Only the direction of the step is pinned: tempo at 96.5 must read above 96.5 afterwards,
        // whatever the step size.
        field->step (1);
        EXPECT_GT (plainValue (id), value) << id;
    }
}

// The button text follows the parameter whichever side changes it, and a new window must take its
// text from the saved value, not wait for a change.
TEST_F (EditorBindingsTest, TheDriftToggleSaysHoldOrVaryFromTheStart)
{
    EXPECT_EQ (editor->driftToggle.getButtonText(), "Drift  hold");
    editor->driftToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (editor->driftToggle.getButtonText(), "Drift  vary");
    EXPECT_EQ (plainValue ("driftvary"), 1.0f);

    setParameter ("driftvary", 0.0f);
    EXPECT_EQ (editor->driftToggle.getButtonText(), "Drift  hold");

    // A window opened on a saved "vary" shows it at once.
    close();
    // Set while no window exists, so only the editor's construction can pick it up.
    setParameter ("driftvary", 1.0f);
    openEditor();
    EXPECT_EQ (editor->driftToggle.getButtonText(), "Drift  vary");
}

TEST_F (EditorBindingsTest, CaptionsAndTooltipsAreAsWritten)
{
    const std::pair<juce::Label Editor::*, const char*> captions[] = {
        {&Editor::keyLabel, "Key"},         {&Editor::scaleLabel, "Scale"},       {&Editor::snapLabel, "Snap"},
        {&Editor::chordsLabel, "Chords"},   {&Editor::velocityLabel, "Velocity"}, {&Editor::gateLabel, "Gate"},
        {&Editor::swingLabel, "Swing"},     {&Editor::humaniseLabel, "Humanise"}, {&Editor::volumeLabel, "Volume"},
        {&Editor::cycleLabel, "Cycle"},     {&Editor::triggerLabel, "Trigger"},   {&Editor::evolveLabel, "Evolve"},
        {&Editor::grooveLabel, "Groove"},   {&Editor::tempoLabel, "Tempo"},       {&Editor::toneLabel, "Tone"},
        {&Editor::channelLabel, "Channel"}, {&Editor::drumsLabel, "Drums"},       {&Editor::bpmLabel, "BPM"},
    };
    for (const auto& [member, text] : captions)
    {
        EXPECT_EQ ((editor.get()->*member).getText(), text);
        EXPECT_TRUE ((editor.get()->*member).isVisible()) << text;
    }
    // These captions exist but stay hidden; their controls carry their meaning elsewhere.
    for (auto* hidden : {&editor->driftLabel, &editor->octaveLabel, &editor->inversionLabel})
        EXPECT_FALSE (hidden->isVisible());

    // Keyed by the tooltip-client base, so combo boxes, sliders, buttons and number fields share
    // one table. An empty string pins a control that must show no tooltip.
    const std::pair<juce::SettableTooltipClient*, const char*> tooltips[] = {
        {&editor->rootBox, "The key. A plain hit (x) plays it, and degree 0 is the same note."},
        {editor->octaveField.get(), "The key's octave. x and degree 0 live here."},
        {&editor->scaleBox, "What the degree words mean: 0 is the key, 1 the next step of this scale."},
        {&editor->snapBox,
         "Fold every note into the scale. Off leaves note names as typed; Nearest, Up and Down move them."},
        {&editor->voicingBox, "How the notes of a chord are spread"},
        {editor->inversionField.get(),
         "Turn every chord over: the lowest note goes up an octave, or the highest comes down"},
        {&editor->velocityKnob, ""},
        {&editor->gateKnob, "How much of each step a note stays on, before its own : length"},
        {&editor->humaniseKnob,
         "Level variation, so a part breathes. Hold keeps it the same every cycle; vary re-rolls."},
        {&editor->volumeKnob, "The built-in synth's level"},
        {&editor->driftToggle, "Hold: the same groove every cycle. Vary: re-rolled each cycle."},
        {&editor->cycleBox, ""},
        {&editor->triggerBox, "Restart on note: a note-on restarts the cycle. Play the key: it restarts and the "
                              "pattern moves to the key you played."},
        {&editor->evolveBox, "Mutate the pattern automatically, exactly on the cycle boundary"},
        {&editor->grooveBox,
         "The feel the Swing knob dials in: where each step of the cycle sits, and how hard it is played"},
        {&editor->syncBox, ""},
        {&editor->toneBox, "The built-in synth's sound"},
        {editor->channelField.get(), "The MIDI channel the notes go out on"},
        {editor->drumChannelField.get(), "The MIDI channel drum words go out on. 10 is the General MIDI convention"},
        {editor->tempoField.get(), "Drag, type or step. Used when Tempo is Manual, or when no host tempo exists."},
        {&editor->auditionToggle, "Hear the pattern on the built-in synth"},
        {&editor->bypassToggle, ""},
        {&editor->helpButton, "Pattern notation"},
        {&editor->undoButton, "Undo the last edit, mutation, evolution, slot change or dropped MIDI file"},
        {&editor->presetsButton, "Browse the presets"},
        {&editor->slotStrip,
         "Eight patterns. Click one to switch at the next cycle; what you had is kept in its own slot"},
        {&editor->chainField, "Play the slots in this order, one to a cycle: type 1 1 2 3 and they take a cycle each. "
                              "Leave it empty and the slot you picked keeps playing"},
        {&editor->clipHandle, "Drag into your host to drop the pattern as a MIDI clip, or click to save one"},
    };
    for (const auto& [client, text] : tooltips)
    {
        // Guards the entries taken from `unique_ptr` fields before they are dereferenced.
        ASSERT_NE (client, nullptr) << text;
        EXPECT_EQ (client->getTooltip(), text);
    }
}

// The starting size must lie inside the constrainer's limits, and the pattern text must equal the
// processor's on opening. Panels and the keyboard start hidden, and the refresh timer runs every
// 33 ms.
TEST_F (EditorBindingsTest, TheWindowOpensAt1240By640WithinItsLimitsOnTheProcessorsText)
{
    EXPECT_EQ (editor->getWidth(), 1240);
    EXPECT_EQ (editor->getHeight(), 640);
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 1140);
    EXPECT_EQ (constrainer->getMinimumHeight(), 580);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2200);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1500);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (editor->patternEditor.getText(), processor->getPattern());
    EXPECT_EQ (&editor->getLookAndFeel(), &editor->lookAndFeel);
    EXPECT_NE (editor->makerLockup, nullptr);
    EXPECT_NE (editor->productLockup, nullptr);
    EXPECT_EQ (editor->notationPanel.rows.size(), 56u);
    EXPECT_FALSE (editor->notationPanel.isVisible());
    EXPECT_FALSE (editor->presetBrowser.isVisible());
    EXPECT_FALSE (editor->keyboard.isVisible());
    EXPECT_EQ (editor->keyboard.getRangeStart(), 36);
    EXPECT_EQ (editor->keyboard.getRangeEnd(), 96);
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 33);
}
} // namespace
