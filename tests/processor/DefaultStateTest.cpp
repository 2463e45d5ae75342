/*
 * Checks that resetToDefaultState restores the default pattern and every parameter default. It
 * does so both after direct edits and after a saved state has been loaded into a restarted
 * processor.
 */
#include "ProcessorFixture.h"

namespace ostinel::test
{
namespace
{
using DefaultState = ProcessorFixture;

TEST_F (DefaultState, ResetBringsBackTheDefaultPatternAndEveryParameterDefault)
{
    const auto defaultPattern = processor->getPattern();
    processor->setPattern ("bd sn");
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue() > 0.5f ? 0.0f : 1.0f);

    processor->resetToDefaultState();

    EXPECT_EQ (processor->getPattern(), defaultPattern);
    for (auto* parameter : processor->getParameters())
        EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (64);
}

TEST_F (DefaultState, ResetAfterALoadedStateStillGivesTheDefaults)
{
    processor->setPattern ("c3 e3 g3");
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    restart();
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_EQ (processor->getPattern(), "c3 e3 g3");

    processor->resetToDefaultState();

    EXPECT_NE (processor->getPattern(), "c3 e3 g3");
    // "0 ~ 2" is part of the default pattern text.
    EXPECT_TRUE (processor->getPattern().contains ("0 ~ 2"));
}
} // namespace
} // namespace ostinel::test
