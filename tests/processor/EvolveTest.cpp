#include "TimerFixture.h"

#include "mutation/Mutate.h"
#include "vocabulary/PitchWord.h"
#include "vocabulary/Vocabulary.h"

namespace ostinel::test
{
namespace
{
constexpr float everyCycle = 1.0f;
constexpr float every4 = 3.0f;

class EvolveTest : public TimerFixture
{
public:
    EvolveTest()
    {
        processor->random.setSeed (7);
        processor->setPattern (userText);
    }

    // Plays one block and ticks; returns the block's messages.
    std::vector<TimedMessage> step()
    {
        auto block = process();
        tick();
        return block;
    }

    // A fresh processor with one-beat cycles, evolving every cycle, played until it scheduled an
    // evolution.
    void restartUntilAnEvolutionIsScheduled()
    {
        restart();
        processor->random.setSeed (7);
        setParameter ("cycle", 0.0f);
        processor->setPattern (userText);
        setParameter ("evolve", everyCycle);
        while (! processor->scheduledEvolveCycle())
            step();
    }

    // Loads a state whose text does not compile, then plays the next two cycles: each plays what the
    // display shows.
    void expectLoadingABrokenTextPlaysWhatIsShown (const std::string& context)
    {
        const auto broken = stateSavedWith ("c3 [e3");
        processor->setStateInformation (broken.getData(), static_cast<int> (broken.getSize()));
        ASSERT_EQ (processor->getPattern(), "c3 [e3");
        const auto next = processor->player.cycle.load() + 1;
        const auto played = notesByCycle (playTickingUntil (next + 2), next + 2);
        for (auto cycle = next; cycle < next + 2; ++cycle)
        {
            quillmere::EventList shown (64);
            processor->renderCycle (cycle, shown);
            shown.sortByStart();
            std::vector<int> shownNotes;
            for (size_t i = 0; i < shown.count; ++i)
                shownNotes.push_back (shown[i].pitch - pitchword::noteBase);
            EXPECT_EQ (played[static_cast<size_t> (cycle)], shownNotes) << context << "cycle " << cycle;
        }
    }

    static constexpr const char* userText = "c3 e3 g3 [e3 c3]";
};

TEST_F (EvolveTest, Every4SchedulesInTheLastFifthAndCommitsAsTheCandidateStartsToSound)
{
    setParameter ("evolve", every4);

    struct Commit
    {
        int64_t scheduledIn;
        double scheduledAt;
        int64_t committedIn;
        juce::String text;
    };
    std::vector<Commit> commits;
    std::vector<TimedMessage> played;
    int64_t scheduledIn = -1;
    double scheduledAt = 0.0;
    while (samples < 9 * samplesPerCycle)
    {
        const auto version = processor->textVersion.load();
        auto block = step();
        played.insert (played.end(), block.begin(), block.end());
        if (scheduledIn < 0 && processor->scheduledEvolveCycle().has_value())
        {
            scheduledIn = processor->player.cycle.load();
            scheduledAt = processor->player.phase.load();
        }
        if (processor->textVersion != version)
        {
            commits.push_back ({scheduledIn, scheduledAt, processor->player.cycle.load(), processor->getPattern()});
            scheduledIn = -1;
        }
    }

    ASSERT_EQ (commits.size(), 2u);
    for (size_t i = 0; i < commits.size(); ++i)
    {
        const auto& commit = commits[i];
        EXPECT_EQ (commit.scheduledIn, 4 * static_cast<int64_t> (i) + 3);
        EXPECT_GE (commit.scheduledAt, 0.8);
        EXPECT_EQ (commit.committedIn, commit.scheduledIn + 1);
        EXPECT_NE (commit.text, i == 0 ? juce::String (userText) : commits[i - 1].text);
    }

    const auto& steps = processor->undoHistory.entries();
    ASSERT_EQ (steps.size(), 2u);
    EXPECT_EQ (steps[0].text, juce::String (userText));
    EXPECT_EQ (steps[1].text, commits[0].text);
    EXPECT_EQ (processor->evolveAnchor.get(), userText) << "the commit keeps the user's text as the anchor";
    EXPECT_EQ (processor->scheduledEvolveCycle(), std::nullopt);

    // Cycle 8 plays the second evolution from its first note on, and so does the display.
    quillmere::EventList shown (64);
    processor->renderCycle (8, shown);
    EXPECT_EQ (notesByCycle (played, 9)[8].size(), shown.count);
    EXPECT_EQ (processor->compileSnapshot().pending, nullptr);
}

TEST_F (EvolveTest, AHostLoopingBeforeTheScheduledCycleCannotStrandEvolve)
{
    setParameter ("evolve", every4);

    // The host loops cycles 0 to 3: the cycle an evolution is scheduled for never comes.
    for (int pass = 0; pass < 3; ++pass)
    {
        ppq = 0.0;
        for (int64_t position = 0; position < 4 * samplesPerCycle;)
        {
            const auto n = static_cast<int> (std::min<int64_t> (blockSize, 4 * samplesPerCycle - position));
            process (n);
            tick();
            position += n;
        }
        EXPECT_EQ (processor->scheduledEvolveCycle(), 4) << "pass " << pass;
    }

    // Each pass's candidate sounded from the loop's start, and was committed there.
    EXPECT_EQ (processor->textVersion, 2);
    EXPECT_EQ (processor->undoHistory.size(), 2u);
    ppq = 0.0;
    step();
    EXPECT_EQ (processor->textVersion, 3);
    EXPECT_EQ (processor->scheduledEvolveCycle(), std::nullopt);
}

TEST_F (EvolveTest, EditingDropsAScheduledCommit)
{
    setParameter ("evolve", everyCycle);
    while (! processor->scheduledEvolveCycle())
        step();
    ASSERT_EQ (processor->scheduledEvolveCycle(), 1);

    processor->setPattern ("bd bd");
    EXPECT_EQ (processor->scheduledEvolveCycle(), std::nullopt);
    const auto version = processor->textVersion.load();
    auto played = playTickingUntil (2);
    EXPECT_EQ (notesByCycle (played, 2)[1], (std::vector<int>{36, 36})) << "the edit sounds from the next cycle";
    EXPECT_EQ (processor->textVersion, version);
    EXPECT_EQ (processor->getPattern(), "bd bd");
}

// Evolve switched off after it published its candidate: the candidate still takes over at its cycle,
// and the text follows it there, so that what plays is what the window shows and a save keeps.
TEST_F (EvolveTest, SwitchedOffAfterSchedulingTheTextFollowsTheCandidateThatPlays)
{
    setParameter ("evolve", everyCycle);
    while (! processor->scheduledEvolveCycle())
        step();
    const auto candidate = processor->evolvedText.get();
    setParameter ("evolve", 0.0f);

    const auto played = playTickingUntil (3);
    tick();
    EXPECT_EQ (processor->getPattern(), candidate);
    EXPECT_EQ (processor->textVersion, 1);
    EXPECT_EQ (processor->scheduledEvolveCycle(), std::nullopt);
    quillmere::EventList shown (64);
    processor->renderCycle (2, shown);
    EXPECT_EQ (notesByCycle (played, 3)[2].size(), shown.count) << "cycle 2 plays what the text holds";
}

// Between the player taking an evolution at its cycle and the timer's next tick, the text does not
// hold it yet: a change of key in that time compiles the evolution in the new key, and a new text
// leaves the display showing the evolution until the new text takes over at the next cycle.
TEST_F (EvolveTest, AChangeJustAfterTheEvolutionTookOverKeepsIt)
{
    for (const bool newText : { false, true })
    {
        restartUntilAnEvolutionIsScheduled();
        const auto candidate = processor->evolvedText.get();
        while (processor->player.cycle.load() < *processor->scheduledEvolveCycle())
            process();
        ASSERT_FALSE (processor->player.hasPendingSource());

        if (newText)
        {
            processor->setPattern ("bd bd");
            quillmere::EventList shown (64), evolved (64);
            processor->renderCycle (processor->player.cycle.load(), shown);
            const auto compiled = processor->compileText (candidate);
            ASSERT_TRUE (compiled.ok);
            compiled.pattern.render (processor->player.cycle.load(), evolved);
            const auto notes = [] (const quillmere::EventList& list)
            {
                std::vector<std::pair<double, int>> all;
                for (size_t i = 0; i < list.count; ++i)
                    all.emplace_back (list[i].start, list[i].pitch);
                return all;
            };
            EXPECT_EQ (notes (shown), notes (evolved)) << "the display shows the evolution still sounding";
            tick();
            EXPECT_EQ (processor->getPattern(), "bd bd");
        }
        else
        {
            setParameter ("root", 2.0f);
            tick();
            EXPECT_EQ (processor->getPattern(), candidate) << "the evolution is committed before the recompile";
            EXPECT_EQ (processor->textVersion, 1);
        }
    }
}

// Cycles before the first, as a host's count-in has them, are numbered below 0: an evolution
// scheduled for one of them is committed when it plays, as any other.
TEST_F (EvolveTest, AnEvolutionScheduledForACycleBeforeTheFirstIsCommittedWhenItPlays)
{
    setParameter ("evolve", everyCycle);
    ppq = -6.0;
    while (ppq < -2.0)
        step();
    EXPECT_GE (processor->textVersion, 2);
    EXPECT_EQ (processor->getPattern(), processor->evolvedText.get());
}

TEST_F (EvolveTest, AScheduleSurvivesAStopAndCommitsWhenPlayResumes)
{
    setParameter ("evolve", everyCycle);
    while (! processor->scheduledEvolveCycle())
        step();
    const auto scheduled = processor->scheduledEvolveCycle();

    setHost (120.0, false);
    for (int i = 0; i < 10; ++i)
        step();
    EXPECT_EQ (processor->scheduledEvolveCycle(), scheduled);
    EXPECT_EQ (processor->textVersion, 0);

    // Play resumes from the start: the candidate sounds from there, and is committed.
    ppq = 0.0;
    setHost (120.0, true);
    step();
    EXPECT_EQ (processor->textVersion, 1);
    EXPECT_EQ (processor->getPattern(), processor->evolvedText.get());
}

TEST_F (EvolveTest, LoadingAStateMakesItsTextTheAnchor)
{
    juce::MemoryBlock block;
    {
        OstinelProcessor other;
        other.setPattern ("0 2 4 2");
        other.getStateInformation (block);
    }
    processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));

    setParameter ("evolve", everyCycle);
    while (! processor->scheduledEvolveCycle() && samples < 4 * samplesPerCycle)
        step();
    EXPECT_EQ (processor->evolveAnchor.get(), "0 2 4 2");
}

// After a loaded state whose text does not compile the cycles play what the display shows, which
// is nothing: an evolution scheduled for the text the load replaced does not take over at its cycle,
// and one that took over already does not play on.
TEST_F (EvolveTest, AfterLoadingATextThatDoesNotCompileTheCyclesPlayWhatIsShown)
{
    for (const bool tookOver : { false, true })
    {
        restartUntilAnEvolutionIsScheduled();
        if (tookOver)
            while (processor->player.cycle.load() < *processor->scheduledEvolveCycle())
                process();
        ASSERT_EQ (processor->player.hasPendingSource(), ! tookOver);
        expectLoadingABrokenTextPlaysWhatIsShown (tookOver ? "the evolution took over; " : "the evolution waited; ");
    }
}

// A text typed while playing waits for the next cycle; the host stops before it and starts again in
// the same cycle. The display shows the text from the stop on, but the player takes it only at the
// cycle's end: no evolution is scheduled over it before then, and a load that follows plays what it
// shows.
TEST_F (EvolveTest, NoEvolutionIsScheduledOverATextThatWaitedAtAStop)
{
    playTickingUntil (2);
    step();
    processor->setPattern ("c3 c3 [c3 c3]");
    setHost (120.0, false);
    process (0);
    tick();
    setHost (120.0, true);
    ASSERT_TRUE (processor->player.hasPendingSource());

    setParameter ("evolve", everyCycle);
    bool typedTextTaken = false;
    while (! processor->scheduledEvolveCycle())
    {
        typedTextTaken = typedTextTaken || ! processor->player.hasPendingSource();
        step();
    }
    EXPECT_TRUE (typedTextTaken) << "an evolution was scheduled over the text the player still held";
    expectLoadingABrokenTextPlaysWhatIsShown ("");
}

TEST_F (EvolveTest, MutateRecordsUndoAndResetsTheAnchorWhenItChangesTheText)
{
    processor->random.setSeed (1234);
    juce::Random expectedSeeds (1234);
    const auto options = Vocabulary::instance().mutateOptions (processor->currentReading());

    const struct
    {
        const char* text;
        int intent;
        bool changes;
    } cases[] = {
        {"c3 e3 g3 [e3 c3]", 8, true}, // Transpose
        {"bd ~ sn bd", 2, true},       // Fill
        {"bd sn", 9, false},           // Invert finds no note to move
    };

    for (const auto& c : cases)
    {
        processor->setPattern (c.text);
        const auto history = processor->undoHistory.size();
        const auto version = processor->textVersion.load();
        const auto seed = static_cast<uint32_t> (expectedSeeds.nextInt());
        const auto expected = juce::String (quillmere::mutate (c.text, seed, c.intent, options));

        EXPECT_EQ (processor->mutate (c.intent), c.changes) << c.text;
        EXPECT_EQ (processor->getPattern(), expected) << c.text;
        EXPECT_EQ (processor->undoHistory.size(), history + (c.changes ? 1 : 0)) << c.text;
        EXPECT_EQ (processor->textVersion, version + (c.changes ? 1 : 0)) << c.text;
        EXPECT_EQ (processor->evolveAnchor.get(), processor->getPattern()) << c.text;
    }
}
TEST_F (EvolveTest, EvolvingKeepsTheUsersLinesAndComments)
{
    processor->setPattern ("// verse\nc3 e3 g3 [e3 c3]\n// answer\ng3 e3 c3 ~");
    setParameter ("evolve", everyCycle);

    std::vector<juce::String> evolved;
    while (evolved.size() < 4 && samples < 40 * samplesPerCycle)
    {
        const auto version = processor->textVersion.load();
        step();
        if (processor->textVersion != version)
            evolved.push_back (processor->getPattern());
    }

    ASSERT_EQ (evolved.size(), 4u);
    for (const auto& text : evolved)
    {
        const auto lines = juce::StringArray::fromLines (text);
        ASSERT_EQ (lines.size(), 4) << text;
        EXPECT_EQ (lines[0], "// verse") << text;
        EXPECT_EQ (lines[2], "// answer") << text;
        EXPECT_TRUE (lines[1].isNotEmpty() && lines[3].isNotEmpty()) << text;
    }
}
} // namespace
} // namespace ostinel::test
