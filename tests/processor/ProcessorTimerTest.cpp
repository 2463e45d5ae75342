/*
 * Tests how a recompiled pattern reaches the player and the display. Each test plays blocks with
 * timer ticks between them, then reads compileSnapshot's current, pending and switchCycle. The
 * tests cover a key change while playing, a host that jumps back before the switch cycle, and a
 * host that stops while a pattern waits.
 */
#include "TimerFixture.h"

namespace ostinel::test
{
namespace
{
using ProcessorTimerTest = TimerFixture;

TEST_F (ProcessorTimerTest, KeyChangeWhilePlayingRecompilesAtTheNextTickAndSoundsFromTheNextCycle)
{
    // At root 0 the two steps sound note 60 and, once root is 2, note 62, as the checks below
    // expect.
    processor->setPattern ("0 0");
    auto played = playTickingUntil (1);
    const auto early = processFor (5000); // part-way through cycle 1, after its first note
    played.insert (played.end(), early.begin(), early.end());
    setParameter ("root", 2.0f);
    tick();
    // The change lands part-way through cycle 1, so the recompiled pattern waits for cycle 2.
    EXPECT_EQ (processor->compileSnapshot().switchCycle, 2);
    const auto compiled = processor->compileSnapshot().pending;
    tick();
    // Pointer equality: a tick with nothing changed must not compile a fresh pattern.
    EXPECT_EQ (processor->compileSnapshot().pending, compiled) << "one compile for one change";

    const auto later = playTickingUntil (3);
    played.insert (played.end(), later.begin(), later.end());
    const auto notes = notesByCycle (played, 3);
    // Cycle 1 had sounded its first note before the change, and its second note stays at 60 too.
    EXPECT_EQ (notes[1], (std::vector<int>{60, 60}));
    EXPECT_EQ (notes[2], (std::vector<int>{62, 62}));
}

TEST_F (ProcessorTimerTest, DisplayFollowsTheTextThatPlaysAfterAJumpBack)
{
    processor->setPattern ("c3");
    playTickingUntil (3);
    processFor (5000);
    const auto before = processor->compileSnapshot().current;
    processor->setPattern ("e3");
    // Playing has reached into cycle 3, so the new text waits for cycle 4.
    ASSERT_EQ (processor->compileSnapshot().switchCycle, 4);

    // The host jumps back into the middle of cycle 1: the old text plays out that cycle.
    ppq = 1.5;
    // Each block of 512 samples at 120 bpm advances 512 × 2 / 44100 ≈ 0.0232 quarter notes.
    // Twenty-one blocks carry 1.5 to about 1.988, and the asserts find that still in cycle 1.
    for (int block = 0; block < 21; ++block)
    {
        process();
        tick();
    }
    ASSERT_EQ (processor->player.cycle.load(), 1);
    EXPECT_EQ (processor->compileSnapshot().current, before);
    ASSERT_NE (processor->compileSnapshot().pending, nullptr);

    // At cycle 2, short of the switch cycle, the player takes the new text and so does the display.
    const auto next = noteOns (process());
    tick();
    ASSERT_EQ (next.size(), 1u);
    EXPECT_EQ (next[0].message.getNoteNumber(), 64);
    EXPECT_EQ (processor->compileSnapshot().pending, nullptr);
    EXPECT_NE (processor->compileSnapshot().current, before);
    EXPECT_EQ (processor->compileSnapshot().switchCycle, -1);
}

TEST_F (ProcessorTimerTest, StoppingTheHostShowsTheWaitingTextAtOnce)
{
    processor->setPattern ("c3");
    playTickingUntil (1);
    processor->setPattern ("e3");
    ASSERT_NE (processor->compileSnapshot().pending, nullptr);

    // Stopping the transport and ticking once must clear pending and switchCycle, without reaching
    // any cycle start.
    setHost (120.0, false);
    process();
    tick();
    EXPECT_EQ (processor->compileSnapshot().pending, nullptr);
    EXPECT_EQ (processor->compileSnapshot().switchCycle, -1);
}
} // namespace
} // namespace ostinel::test
