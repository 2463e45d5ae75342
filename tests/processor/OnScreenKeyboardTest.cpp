/*
 * Checks how the on-screen keyboard and the processor's blocks pass notes between them, with the
 * trigger at Free and an empty pattern so that only key notes reach the output. Keys pressed on
 * screen go out in the next block, host notes light keys only on the processor's timer tick, and a
 * key pressed while no blocks ran for over half a second is dropped.
 */
#include "ProcessorFixture.h"

namespace ostinel::test
{
namespace
{
class OnScreenKeyboardTest : public ProcessorFixture
{
protected:
    OnScreenKeyboardTest()
    {
        setParameter ("trigger", 0.0f); // Free: the keys' notes pass through
        processor->setPattern ("");
    }

    // Keeps the note-ons and note-offs of one pitch in block order and drops every other message.
    static std::vector<juce::MidiMessage> notesOf (const std::vector<TimedMessage>& messages, int note)
    {
        std::vector<juce::MidiMessage> result;
        for (const auto& m : messages)
            if ((m.message.isNoteOn() || m.message.isNoteOff()) && m.message.getNoteNumber() == note)
                result.push_back (m.message);
        return result;
    }
};

TEST_F (OnScreenKeyboardTest, KeysPlayedOnScreenGoOutAtTheNextBlocksStart)
{
    processor->onScreenKeyboard().noteOn (3, 70, 0.5f);
    const auto first = process();
    processor->onScreenKeyboard().noteOff (3, 70, 0.0f);
    const auto second = process();

    const auto on = notesOf (first, 70);
    ASSERT_EQ (on.size(), 1u);
    EXPECT_TRUE (on[0].isNoteOn());
    EXPECT_EQ (on[0].getChannel(), 3);
    // The note goes out at sample 0 of the first block after the press.
    EXPECT_EQ (first.front().time, 0);
    const auto off = notesOf (second, 70);
    ASSERT_EQ (off.size(), 1u);
    EXPECT_TRUE (off[0].isNoteOff());
    // Times run on across blocks, so the second block starts at blockSize.
    EXPECT_EQ (second.front().time, blockSize);
}

TEST_F (OnScreenKeyboardTest, TheHostsNotesLightTheKeysAtTheTimersTick)
{
    auto& keys = processor->onScreenKeyboard();
    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (2, 64, 0.7f), 10);
    process (blockSize, input);
    EXPECT_FALSE (keys.isNoteOn (2, 64)) << "the audio thread leaves the keys alone";

    processor->timerTick();
    EXPECT_TRUE (keys.isNoteOn (2, 64));
    const auto blocks = process();
    // A key lit by the host is not echoed back as output.
    EXPECT_TRUE (notesOf (blocks, 64).empty()) << "a lit key plays nothing back";

    juce::MidiBuffer allOff;
    // An all-notes-off on channel 2 is expected to clear the lit key at the next tick.
    allOff.addEvent (juce::MidiMessage::allNotesOff (2), 0);
    process (blockSize, allOff);
    processor->timerTick();
    EXPECT_FALSE (keys.isNoteOn (2, 64));
}

TEST_F (OnScreenKeyboardTest, AKeyPressedWhileNoBlocksRanIsNotPlayedLate)
{
    processor->onScreenKeyboard().noteOn (1, 72, 0.8f);
    processor->onScreenKeyboard().noteOff (1, 72, 0.0f);
    // Longer than the half second a key waits for the blocks.
    juce::Thread::sleep (600);
    processor->onScreenKeyboard().noteOn (1, 74, 0.8f);
    const auto played = process();
    EXPECT_TRUE (notesOf (played, 72).empty()) << "neither the old key nor the end of a note that never went out";
    EXPECT_EQ (notesOf (played, 74).size(), 1u) << "the key pressed just now";
}
} // namespace
} // namespace ostinel::test
