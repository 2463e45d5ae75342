#include "TimerFixture.h"

#include <functional>

namespace ostinel::test
{
namespace
{
constexpr const char* brokenText = "bd*8 [";
constexpr int bassDrum = 36;

// A processor played by a host, ticking as its timer does, into which a host loads a saved state
// whose text does not compile.
class LoadedTextTest : public TimerFixture
{
public:
    void load (const juce::MemoryBlock& state)
    {
        processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }
};

// Whatever played or waited to play before the load, nothing sounds after it, and the status the
// editor shows is the loaded text's error.
TEST_F (LoadedTextTest, ATextThatDoesNotCompilePlaysNothingOfWhatPlayedBeforeTheLoad)
{
    const auto state = stateSavedWith (brokenText);
    const auto expected = processor->compileText (brokenText);
    ASSERT_FALSE (expected.ok);

    struct Case
    {
        const char* before;
        std::function<void (LoadedTextTest&)> play;
    };
    const Case cases[] = {
        {"a new instance's own pattern", [] (LoadedTextTest& t) { t.playTickingUntil (2); }},
        {"a pattern set before", [] (LoadedTextTest& t)
         {
             t.processor->setPattern ("c3 e3 g3 e3");
             t.playTickingUntil (2);
         }},
        {"a text waiting for the next cycle", [] (LoadedTextTest& t)
         {
             t.processor->setPattern ("c3 e3 g3 e3");
             t.playTickingUntil (2);
             t.processFor (5000);
             t.processor->setPattern ("a3*4");
             ASSERT_TRUE (t.processor->player.hasPendingSource());
         }},
        {"the slot chain's next slot", [] (LoadedTextTest& t)
         {
             t.setState ("slot1", "a3*4");
             t.setState ("chain", "1 2");
             t.playTickingUntil (1);
             t.processFor (5000);
             t.tick();
             ASSERT_EQ (t.processor->currentSlot(), 1);
             ASSERT_TRUE (t.processor->player.hasPendingSource());
         }},
        {"a scheduled evolution", [] (LoadedTextTest& t)
         {
             t.processor->setPattern ("c3 e3 g3 [e3 c3]");
             t.setParameter ("evolve", 1.0f);
             while (! t.processor->scheduledEvolveCycle())
             {
                 t.process();
                 t.tick();
             }
             ASSERT_TRUE (t.processor->player.hasPendingSource());
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.before);
        restart();
        setParameter ("cycle", 0.0f);
        c.play (*this);
        ASSERT_FALSE (HasFatalFailure());

        load (state);
        ASSERT_EQ (processor->getPattern(), brokenText);
        const auto compiled = processor->compileSnapshot();
        EXPECT_EQ (compiled.errorMessage, juce::String (expected.message));
        EXPECT_EQ (compiled.errorPosition, static_cast<int32_t> (expected.errorPosition));
        ASSERT_NE (compiled.current, nullptr);
        EXPECT_TRUE (compiled.current->isEmpty()) << "the display shows what plays";
        EXPECT_EQ (compiled.pending, nullptr);
        EXPECT_EQ (processor->scheduledEvolveCycle(), std::nullopt);

        const auto played = playTickingUntil (processor->player.cycle.load() + 4);
        EXPECT_TRUE (noteOns (played).empty()) << noteOns (played).size() << " notes, the first "
                                               << noteOns (played).front().message.getNoteNumber();
        EXPECT_EQ (processor->compileSnapshot().errorMessage, juce::String (expected.message));
    }
}

// The loaded text, mended, plays as any text does; after that an edit that does not compile keeps
// the mended text playing, as every failed edit keeps the last good source.
TEST_F (LoadedTextTest, OnceMendedTheLoadedTextPlaysAndEditsGoBackToTheUsualRule)
{
    playTickingUntil (1);
    processFor (5000);
    load (stateSavedWith (brokenText));
    auto played = playTickingUntil (3);

    processFor (5000);
    processor->setPattern ("bd*8");
    EXPECT_TRUE (processor->compileSnapshot().errorMessage.isEmpty());
    auto more = playTickingUntil (6);
    played.insert (played.end(), more.begin(), more.end());

    const auto late = processFor (5000);
    played.insert (played.end(), late.begin(), late.end());
    processor->setPattern (brokenText);
    EXPECT_FALSE (processor->compileSnapshot().errorMessage.isEmpty());
    more = playTickingUntil (8);
    played.insert (played.end(), more.begin(), more.end());

    const auto notes = notesByCycle (played, 8);
    for (const int64_t silent : {1, 2})
        EXPECT_TRUE (notes[silent].empty()) << "cycle " << silent << ": " << ::testing::PrintToString (notes[silent]);
    // With nothing sounding, the mended text plays at once: the six steps of cycle 3 after the edit.
    EXPECT_EQ (notes[3], std::vector<int> (6, bassDrum));
    for (const int64_t mended : {4, 5, 6, 7})
        EXPECT_EQ (notes[mended], std::vector<int> (8, bassDrum)) << "cycle " << mended;
}
} // namespace
} // namespace ostinel::test
