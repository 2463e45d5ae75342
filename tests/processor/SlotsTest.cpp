/*
 * Tests the processor's eight text slots: how a slot takes its name from its text, how switching
 * slots stores texts and records undo steps, how out-of-range selections are clamped, how the
 * chain text is read into slot indices, and how the chain switches slots from cycle to cycle. The
 * fixture gives one-beat cycles and runs the timer by hand after each block, so chain switches
 * land at known cycles. Slot arguments count from zero, while names and chain entries count from
 * one.
 */
#include "TimerFixture.h"

#include <functional>

namespace ostinel::test
{
namespace
{
using SlotsTest = TimerFixture;

TEST_F (SlotsTest, ASlotIsNamedByItsFirstCommentLine)
{
    // A slot's name is its first comment line that has text, trimmed and cut to 24 characters.
    // Empty comment lines and comments after code are passed over, and a slot without a name is
    // called "Slot" plus its one-based number, so slot 2 is "Slot 3".
    const struct
    {
        const char* text;
        int slot;
        const char* name;
    } cases[] = {
        {"//    Bass line  \nbd sn", 0, "Bass line"},
        {"// a comment much longer than twenty-four characters\nx", 0, "a comment much longer th"},
        {"x x", 2, "Slot 3"},
        {"//\n//   \nc3 // not a name\n  // second\nx", 1, "second"},
        {"x // trailing comments name nothing", 7, "Slot 8"},
        {"", 4, "Slot 5"},
    };

    for (const auto& c : cases)
    {
        processor->setTypedText (c.slot, c.text);
        EXPECT_EQ (processor->slotName (c.slot), c.name) << c.text;
        // A slot is empty exactly when its text trims to nothing, so only the last case is empty.
        EXPECT_EQ (processor->isSlotEmpty (c.slot), juce::String (c.text).trim().isEmpty()) << c.text;
    }
}

TEST_F (SlotsTest, SelectingSlotsKeepsTheLeftTextsAndUndoGoesBackToTheSlotLeft)
{
    processor->setPattern ("c3 e3");
    processor->setTypedText (2, "// two\ng3");

    // Passing true records an undo step; false, as the chain's own moves use, records none.
    processor->selectSlot (2, true);
    EXPECT_EQ (processor->currentSlot(), 2);
    EXPECT_EQ (processor->getPattern(), "// two\ng3");
    processor->setPattern ("// two\ng3 a3");

    // Leaving slot 2 stores its edited text in the state property "slot2" and brings slot 0's text
    // back as the pattern.
    processor->selectSlot (0, true);
    auto& state = processor->stateProperties;
    EXPECT_EQ (state.getProperty ("slot0").toString(), "c3 e3");
    EXPECT_EQ (state.getProperty ("slot2").toString(), "// two\ng3 a3");
    EXPECT_EQ (processor->getPattern(), "c3 e3");
    EXPECT_EQ (processor->slotText (2), "// two\ng3 a3");
    // The version has counted the two switches; the Undo below raises it to 3.
    EXPECT_EQ (processor->textVersion, 2);

    // Undo returns to slot 2, the slot the last switch left, with the text it held then.
    processor->undo();
    EXPECT_EQ (processor->currentSlot(), 2);
    EXPECT_EQ (processor->getPattern(), "// two\ng3 a3");
    EXPECT_EQ (processor->slotText (0), "c3 e3");
    EXPECT_EQ (processor->textVersion, 3);
}

// Slot 2 holds a lead and slot 3, the current one, a bass line; each case takes the whole history
// back, and the first Undo goes back to the slot its step was recorded in.
TEST_F (SlotsTest, UndoGoesBackInTheSlotEachStepWasRecordedInAndWritesOverNoOtherSlot)
{
    const juce::String lead = "// lead\n7 6 5 4", bass = "// bass\n0 ~ 0 [-3 -1]";
    const Imported clip{"c4 ~ d4 e4", 2, 100, {}};
    // The mutation must change the text, or no step is recorded and the expected Undo counts no
    // longer hold.
    const auto mutates = [] (OstinelProcessor& p) { EXPECT_TRUE (p.mutate (0)) << "the mutation changed nothing"; };

    // slotAfterFirstUndo is the slot where the last step was recorded. With a switch and then a
    // dropped clip, the clip's step belongs to slot 2, so the first Undo stays there and the
    // second returns to 3.
    const struct
    {
        const char* name;
        std::function<void (OstinelProcessor&)> steps;
        int undos;
        int slotAfterFirstUndo;
        // Slot 2's text at the end, when it is not the lead.
        const char* slot2;
    } cases[] = {
        {"a switch, then Undo", [] (OstinelProcessor& p) { p.selectSlot (2, true); }, 1, 3, nullptr},
        {"a mutation, a switch, then Undo twice",
         [&] (OstinelProcessor& p)
         {
             mutates (p);
             p.selectSlot (2, true);
         },
         2, 3, nullptr},
        {"a typed edit after a switch, then Undo",
         [] (OstinelProcessor& p)
         {
             p.selectSlot (2, true);
             // Typing records no step, so there is a single Undo, and that Undo leaves the typed
             // lead in place.
             p.setTypedText (2, "// lead\n7 6 5");
         },
         1, 3, "// lead\n7 6 5"},
        {"a dropped clip, then Undo", [&] (OstinelProcessor& p) { p.applyImported (clip); }, 1, 3, nullptr},
        {"a switch, a dropped clip, then Undo twice",
         [&] (OstinelProcessor& p)
         {
             p.selectSlot (2, true);
             p.applyImported (clip);
         },
         2, 2, nullptr},
        {"a mutation, the chain moving on, then Undo",
         [&] (OstinelProcessor& p)
         {
             mutates (p);
             // The chain's move records nothing, so the only Undo is the mutation's, which returns
             // to slot 3.
             p.selectSlot (2, false);
         },
         1, 3, nullptr},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart();
        processor->setTypedText (2, lead);
        processor->setTypedText (3, bass);
        processor->selectSlot (3, false);
        c.steps (*processor);
        ASSERT_EQ (processor->undoHistory.size(), static_cast<size_t> (c.undos));

        for (int i = 0; i < c.undos; ++i)
        {
            const auto version = processor->textVersion.load();
            processor->undo();
            EXPECT_EQ (processor->textVersion, version + 1);
            if (i == 0)
                EXPECT_EQ (processor->currentSlot(), c.slotAfterFirstUndo);
        }
        EXPECT_EQ (processor->currentSlot(), 3);
        EXPECT_EQ (processor->slotText (2), c.slot2 != nullptr ? juce::String (c.slot2) : lead);
        EXPECT_EQ (processor->slotText (3), bass);
        EXPECT_EQ (processor->getPattern(), processor->slotText (3));
    }
}

TEST_F (SlotsTest, SelectingTheCurrentSlotOrAnOutOfRangeOneStaysInRange)
{
    processor->setPattern ("x");
    // Selecting the current slot records no step and leaves the version at 0.
    processor->selectSlot (0, true);
    EXPECT_TRUE (processor->undoHistory.isEmpty());
    EXPECT_EQ (processor->textVersion, 0);

    // Out-of-range indices are clamped to 0 through 7 rather than refused.
    processor->selectSlot (42, true);
    EXPECT_EQ (processor->currentSlot(), 7);
    processor->selectSlot (-3, false);
    EXPECT_EQ (processor->currentSlot(), 0);
    EXPECT_EQ (processor->getPattern(), "x");

    setState ("slot", 99);
    EXPECT_EQ (processor->currentSlot(), 7);
}

TEST_F (SlotsTest, ChainEntriesAreReadByTheirLeadingNumberWithoutOverflow)
{
    // Entries split at spaces and commas and are read by their leading digits. "3x" gives index 2,
    // "+2", "08" and "0003" read as 2, 8 and 3, and "x1", "0", "-1" and "9" give nothing.
    // 4294967298 is 2^32 + 2 and would read as 2 if it wrapped at 32 bits, but it gives nothing.
    const struct
    {
        const char* chain;
        std::vector<int> slots;
    } cases[] = {
        {"1 2 3 4", {0, 1, 2, 3}}, {"2,,9 0 3x", {1, 2}},         {"  8,1 ", {7, 0}}, {"+2 -1 08 0003 x1", {1, 7, 2}},
        {"99999999999", {}},       {"4294967298 2147483649", {}}, {"", {}},
    };

    for (const auto& c : cases)
    {
        setState ("chain", c.chain);
        EXPECT_EQ (processor->chainText(), c.chain);
        EXPECT_EQ (processor->chainSlots(), c.slots) << c.chain;
    }
}

TEST_F (SlotsTest, ChainPlaysEachSlotFromTheCycleAfterTheOneThatPickedIt)
{
    processor->setPattern ("c3");
    processor->setTypedText (1, "e3");
    processor->setTypedText (2, "g3");
    setState ("chain", "1 2");

    // Cycle 0 plays slot 0 as it stands. After that, each cycle n picks chain entry n mod 2 for
    // cycle n + 1, so the pick made in cycle 5 leaves chainIndex at 1.
    const auto notes = notesByCycle (playTickingUntil (6), 6);
    const std::vector<std::vector<int>> expected{{60}, {60}, {64}, {60}, {64}, {60}};
    EXPECT_EQ (notes, expected);
    EXPECT_TRUE (processor->undoHistory.isEmpty()) << "the chain records no undo";
    EXPECT_EQ (processor->chainIndex, 1);
    EXPECT_EQ (processor->lastChainCycle, 5);

    // An empty chain stops switching: slot 2 keeps playing.
    setState ("chain", "");
    const auto after = notesByCycle (playTickingUntil (9), 9);
    EXPECT_EQ (after[6], std::vector<int>{64});
    EXPECT_EQ (after[7], std::vector<int>{64});
    EXPECT_EQ (after[8], std::vector<int>{64});
    // An empty chain resets chainIndex to -1.
    EXPECT_EQ (processor->chainIndex, -1);
}

TEST_F (SlotsTest, TextTypedForASlotStaysThereWhenTheChainMovesOn)
{
    processor->setPattern ("c3");
    processor->setTypedText (1, "e3");
    setState ("chain", "1 2");
    playTickingUntil (2); // the chain picked slot 2 in cycle 1
    ASSERT_EQ (processor->currentSlot(), 1);

    // The editor still shows slot 1 and hands over what the user typed there.
    processor->setTypedText (0, "g3");
    EXPECT_EQ (processor->getPattern(), "e3");
    EXPECT_EQ (processor->slotText (0), "g3");

    const auto notes = notesByCycle (playTickingUntil (5), 5);
    // Cycle 3 comes from the chain picking slot 0 in cycle 2, so it sounds the g3 typed there.
    EXPECT_EQ (notes[2], std::vector<int>{64});
    EXPECT_EQ (notes[3], std::vector<int>{67});
    EXPECT_EQ (notes[4], std::vector<int>{64});
    EXPECT_EQ (processor->slotText (1), "e3");
}
} // namespace
} // namespace ostinel::test
