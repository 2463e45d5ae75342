/*
 * Tests the commands the editor sends to OstinelProcessor. It checks which commands push an undo
 * step and raise the text version, how undo pops the newest text, and how a parameter change
 * reaches the host as a gesture. It also checks what presets and imported clips set and leave
 * alone, and what a saved state keeps. HostLog records host notifications as strings, so whole
 * sequences can be compared in order. Every test drives the fixture's processor, and restart()
 * gives a fresh one between table cases.
 */
#include "PresetFields.h"
#include "TimerFixture.h"

#include <functional>
#include <optional>

namespace ostinel::test
{
namespace
{
using EditorCommandsTest = TimerFixture;

// What the host hears of parameter changes, in order: "begin:id", "set:id", "end:id".
class HostLog : public juce::AudioProcessorListener
{
public:
    // Registers itself at construction and unregisters in the destructor, so a log must not
    // outlive the processor it watches.
    explicit HostLog (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }
    ~HostLog() override { processor.removeListener (this); }

    // The new value is ignored: only which parameter changed, and when, is logged.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { add ("set:", index); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        add ("begin:", index);
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add ("end:", index); }
    // Non-parameter changes are dropped, so entries hold only gesture and value events.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<juce::String> entries;

private:
    void add (const char* kind, int index)
    {
        // The index is a position in the processor's parameter array; a parameter without an ID is
        // logged by that number instead.
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]);
        entries.push_back (kind + (parameter != nullptr ? parameter->paramID : juce::String (index)));
    }

    juce::AudioProcessor& processor;
};

float plain (OstinelProcessor& processor, const char* id)
{
    return processor.parameters.getRawParameterValue (id)->load();
}

// The thirteen parameters a preset sets, in the order its gestures are expected to reach the host.
const char* const presetParameters[] = {"octave", "velocity", "gate", "swing",   "drift",     "driftvary", "cycle",
                                        "scale",  "root",     "snap", "voicing", "inversion", "humanise"};
// Parameters a preset must leave as they were.
const char* const keptParameters[] = {"groove",  "channel",  "drumchannel", "sync",   "tempo", "evolve",
                                      "trigger", "audition", "tone",        "volume", "bypass"};

// Table-driven: each case runs one command on a fresh processor and checks the history length, the
// recorded step and the version count.
TEST_F (EditorCommandsTest, OnlyTheNamedCommandsRecordUndoAndBumpTheTextVersion)
{
    Preset preset;
    preset.pattern = "bd sn";
    Imported imported;
    imported.text = "c3 e3";

    // What a command records: no step, a step that gives back the text before it, or a step back
    // to the slot it left.
    enum class Records
    {
        nothing,
        textBefore,
        slotLeft
    };
    const struct
    {
        const char* name;
        std::function<void (OstinelProcessor&)> command;
        Records records;
        bool bumps;
    } cases[] = {
        {"typing", [] (OstinelProcessor& p) { p.setPattern ("x x"); }, Records::nothing, false},
        {"typing for another slot", [] (OstinelProcessor& p) { p.setTypedText (3, "x x"); }, Records::nothing, false},
        {"a preset", [&] (OstinelProcessor& p) { p.applyPreset (preset); }, Records::nothing, false},
        {"a slot from the strip", [] (OstinelProcessor& p) { p.selectSlot (1, true); }, Records::slotLeft, true},
        {"a slot from the chain", [] (OstinelProcessor& p) { p.selectSlot (1, false); }, Records::nothing, true},
        {"an imported clip", [&] (OstinelProcessor& p) { p.applyImported (imported); }, Records::textBefore, true},
        {"an empty imported clip",
         [] (OstinelProcessor& p) {
             // Fields are text, cycle and velocity; text that is only whitespace records nothing
             // and leaves the version at 0.
             p.applyImported ({" \n", 2, 100, {}});
         },
         Records::nothing, false},
        {"a parameter", [] (OstinelProcessor& p) { p.setPlainParameterValue ("root", 4.0f); }, Records::nothing, false},
        {"undo on an empty history", [] (OstinelProcessor& p) { p.undo(); }, Records::nothing, false},
    };

    for (const auto& c : cases)
    {
        // Each case must start with an empty history and textVersion 0, or the counts below would
        // carry over from the previous case.
        restart();
        const auto before = processor->getPattern();
        c.command (*processor);
        EXPECT_EQ (processor->undoHistory.size(), c.records == Records::nothing ? 0u : 1u) << c.name;
        if (c.records != Records::nothing)
        {
            const auto& step = processor->undoHistory.entries().back();
            // The step belongs to the slot the processor was in, which is slot 0 after a restart.
            EXPECT_EQ (step.slot, 0) << c.name;
            // A slotLeft step carries no text; a textBefore step carries the pattern read before
            // the command.
            EXPECT_EQ (step.text, c.records == Records::textBefore ? std::optional (before) : std::nullopt) << c.name;
        }
        EXPECT_EQ (processor->textVersion, c.bumps ? 1 : 0) << c.name;
    }
}

// Seventy imports overflow a history capped at 64. Import i records the text before it, "x*(i-1)",
// so the kept steps hold x*6 through x*69. Two undos then pop x*69 and x*68, leaving 62 steps.
// Each undo raises the version without recording, giving 70 + 2 = 72.
TEST_F (EditorCommandsTest, UndoTakesBackTheNewestTextAndRecordsNothing)
{
    for (int i = 1; i <= 70; ++i)
        processor->applyImported ({"x*" + juce::String (i), 2, 100, {}});

    const auto& entries = processor->undoHistory.entries();
    ASSERT_EQ (entries.size(), 64u);
    EXPECT_EQ (entries.front().text, juce::String ("x*6"));
    EXPECT_EQ (entries.back().text, juce::String ("x*69"));

    processor->undo();
    processor->undo();
    EXPECT_EQ (processor->getPattern(), "x*68");
    EXPECT_EQ (processor->undoHistory.size(), 62u);
    EXPECT_EQ (processor->textVersion, 72);
}

TEST_F (EditorCommandsTest, SetParameterIsOneGestureAndSnapsToALegalValue)
{
    HostLog log (*processor);
    // 5.4 is not a legal octave, so the stored value snaps to 5.
    processor->setPlainParameterValue ("octave", 5.4f);
    // An unknown id sends the host nothing, so the log still holds exactly three entries.
    processor->setPlainParameterValue ("no such parameter", 1.0f);

    const std::vector<juce::String> expected{"begin:octave", "set:octave", "end:octave"};
    EXPECT_EQ (log.entries, expected);
    EXPECT_EQ (plain (*processor, "octave"), 5.0f);
}

// Sets the kept parameters to values away from their defaults first, so the test can tell whether
// applying the preset disturbs them.
TEST_F (EditorCommandsTest, PresetSetsItsThirteenParametersInOrderThenCompilesItsTextOnce)
{
    setParameter ("groove", 3.0f);
    setParameter ("channel", 4.0f);
    setParameter ("tempo", 97.0f);
    setParameter ("evolve", 2.0f);
    setParameter ("volume", -12.0f);
    setHost (120.0, false);
    process();
    std::map<juce::String, float> kept;
    for (auto* id : keptParameters)
        kept[id] = plain (*processor, id);

    auto preset = unusualPreset();
    preset.pattern = "0";

    HostLog log (*processor);
    processor->applyPreset (preset);

    std::vector<juce::String> expected;
    for (auto* id : presetParameters)
        for (auto* kind : {"begin:", "set:", "end:"})
            expected.push_back (kind + juce::String (id));
    EXPECT_EQ (log.entries, expected);

    const auto compiled = processor->compileSnapshot().current;
    tick();
    // After the tick the snapshot must compare equal to the one taken right after the preset, so
    // the timer did not compile the text again.
    EXPECT_EQ (processor->compileSnapshot().current, compiled) << "no second compile at the next tick";

    for (auto* id : keptParameters)
        EXPECT_EQ (plain (*processor, id), kept[id]) << id;
    EXPECT_EQ (processor->getPattern(), "0");
    // Applying a preset does not raise the text version, matching the "a preset" case of the first
    // test.
    EXPECT_EQ (processor->textVersion, 0);

    // The text compiled in the preset's key: degree 0 of G at octave 2 is 55.
    setHost (120.0, true);
    const auto ons = noteOns (processFor (44100));
    ASSERT_FALSE (ons.empty());
    EXPECT_EQ (ons[0].message.getNoteNumber(), 55);
}

// currentAsPreset marks the capture as a user preset in category "User". Applying that capture to
// a fresh processor must capture the same way again.
TEST_F (EditorCommandsTest, CurrentAsPresetAppliedAgainGivesBackTheSameSettings)
{
    processor->applyPreset (unusualPreset());
    auto expected = unusualPreset();
    expected.category = "User";
    expected.user = true;

    const auto captured = processor->currentAsPreset (expected.name);
    expectSamePreset (captured, expected);

    // A fresh processor, so the second capture reflects only what the captured preset sets.
    restart();
    processor->applyPreset (captured);
    expectSamePreset (processor->currentAsPreset (expected.name), expected);
}

// An imported clip reports its settings with bare value changes, with no begin or end, in the
// order cycle, velocity, gate. The gate is set to 1 even though the clip does not carry one.
TEST_F (EditorCommandsTest, ImportedClipSetsItsSettingsWithoutAGesture)
{
    HostLog log (*processor);
    processor->applyImported ({"c3 ~ e3", 4, 64, {}});

    EXPECT_EQ (plain (*processor, "cycle"), 4.0f);
    EXPECT_EQ (plain (*processor, "velocity"), 64.0f);
    EXPECT_EQ (plain (*processor, "gate"), 1.0f);
    const std::vector<juce::String> expected{"set:cycle", "set:velocity", "set:gate"};
    EXPECT_EQ (log.entries, expected);
    EXPECT_EQ (processor->getPattern(), "c3 ~ e3");
}

TEST_F (EditorCommandsTest, MutateIntentIsKeptInRange)
{
    EXPECT_EQ (processor->mutateIntent(), 0);
    // The stored intent is clamped to 0..15: 16 reads back 15 and -4 reads back 0.
    for (const auto& [stored, read] : {std::pair{9, 9}, {15, 15}, {16, 15}, {-4, 0}})
    {
        processor->setMutateIntent (stored);
        EXPECT_EQ (processor->mutateIntent(), read) << stored;
    }
}

TEST_F (EditorCommandsTest, FeelSnapshotReadsThePlainValues)
{
    setParameter ("swing", 0.25f);
    setParameter ("drift", 0.5f);
    setParameter ("gate", 0.75f);
    setParameter ("driftvary", 1.0f);
    setParameter ("humanise", 0.125f);
    setParameter ("groove", 4.0f);

    const auto feel = processor->feelSnapshot();
    EXPECT_DOUBLE_EQ (feel.swing, 0.25);
    EXPECT_DOUBLE_EQ (feel.drift, 0.5);
    EXPECT_DOUBLE_EQ (feel.gate, 0.75);
    // driftvary is stored as a number; 1 reads as true.
    EXPECT_TRUE (feel.driftVaries);
    EXPECT_DOUBLE_EQ (feel.humanise, 0.125);
    EXPECT_EQ (feel.groove, 4);
}

TEST_F (EditorCommandsTest, GrooveAffectsTheCycleOnlyWhenItMovesSomething)
{
    const struct
    {
        const char* text;
        float swing;
        int groove; // 0 Straight, 1 Swing
        bool affects;
    } cases[] = {
        {"x*8", 0.0f, 0, true}, // groove off: nothing to report
        {"x*8", 0.5f, 1, true},
        {"x*8", 0.5f, 0, false}, // a straight groove moves nothing
        {"x", 0.5f, 1, false},   // one hit on the beat stays
    };

    for (const auto& c : cases)
    {
        processor->setPattern (c.text);
        setParameter ("swing", c.swing);
        setParameter ("groove", static_cast<float> (c.groove));
        // The processor is not restarted between cases, so each case sets the text, swing and
        // groove itself.
        EXPECT_EQ (processor->grooveAffectsCycle(), c.affects) << c.text << " swing " << c.swing;
    }
}

// With evolve index n ≥ 1 the period is 2^(n-1) cycles, and evolution falls on the last cycle of
// each period. For index 3 (period 4) that is cycles 3, 7, 11: from cycle 5 it is 2 away, and from
// 4 it is 3. Index 5 gives period 16, so from 0 it is 15. Index 0 is off and yields -1.
TEST_F (EditorCommandsTest, CyclesUntilEvolveCountsToTheNextEvolveCycle)
{
    const struct
    {
        int evolve; // "Off", "Every cycle", "Every 2", "Every 4", ...
        int64_t cycle, expected;
    } cases[] = {
        {3, 5, 2}, {3, 3, 0}, {3, 4, 3}, {1, 7, 0}, {5, 0, 15}, {0, 5, -1},
    };

    for (const auto& c : cases)
    {
        setParameter ("evolve", static_cast<float> (c.evolve));
        // Half a beat in, so the player sits inside cycle c rather than on its boundary.
        ppq = static_cast<double> (c.cycle) + 0.5; // one-beat cycles
        process();
        ASSERT_EQ (processor->player.cycle.load(), c.cycle);
        EXPECT_EQ (processor->cyclesUntilEvolve(), c.expected) << "evolve " << c.evolve << " cycle " << c.cycle;
    }
}

// Saving keeps the slots, the current slot and the mutate intent, but not the undo history.
TEST_F (EditorCommandsTest, SlotsAndTheMutateKindAreSavedButNotTheHistory)
{
    processor->setPattern ("// one\nc3");
    processor->setTypedText (4, "// five\nbd*2");
    // Choosing from the strip records a slotLeft step, which is why the history is not empty. The
    // three selectSlot calls each raise the version, giving 3.
    processor->selectSlot (2, true);
    processor->setPattern ("// three\ne3");
    processor->setMutateIntent (11);
    processor->selectSlot (3, false);
    processor->selectSlot (2, false);
    ASSERT_FALSE (processor->undoHistory.isEmpty());
    ASSERT_EQ (processor->textVersion, 3);

    juce::MemoryBlock block;
    processor->getStateInformation (block);

    OstinelProcessor restored;
    restored.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_EQ (restored.currentSlot(), 2);
    // A slot's name comes from its leading comment line, as "// one" giving "one" shows.
    EXPECT_EQ (restored.slotName (0), "one");
    EXPECT_EQ (restored.slotName (2), "three");
    EXPECT_EQ (restored.slotName (4), "five");
    EXPECT_TRUE (restored.isSlotEmpty (6));
    EXPECT_EQ (restored.mutateIntent(), 11);
    EXPECT_TRUE (restored.undoHistory.isEmpty());
    EXPECT_EQ (restored.textVersion, 1) << "counted from zero, raised once by the load";
    // A null, zero-length state is refused and leaves textVersion at 1.
    restored.setStateInformation (nullptr, 0);
    EXPECT_EQ (restored.textVersion, 1) << "a refused state changes no text";
}
} // namespace
} // namespace ostinel::test
