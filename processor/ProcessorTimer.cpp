#include "processor/OstinelProcessor.h"

#include "processor/ChainTokens.h"

void OstinelProcessor::timerCallback()
{
    timerTick();
}

void OstinelProcessor::timerTick()
{
    keyboard.showHeardNotes();

    const juce::ScopedLock lock (messageLock);
    const auto cycle = player.cycle.load();

    player.collectRetired();
    followPlayedPattern (cycle);
    // Before anything compiles anew: a recompile of the text before the evolution would replace it.
    if (evolutionSounding())
        commitEvolution();

    // Read here rather than heard from the parameters, whose news may come on the audio thread.
    if (currentReading() != compiledReading)
        compileAndPublish (false);

    playChain (cycle);
    evolve (cycle);
}

void OstinelProcessor::followPlayedPattern (int64_t cycle)
{
    // The player may take a source before its switch cycle, at the first cycle start it reaches
    // after a loop or a jump back; the display follows it there too.
    if (compiled.pending != nullptr &&
        (cycle >= compiled.switchCycle || ! player.sounding.load() || ! player.hasPendingSource()))
    {
        compiled.current = std::move (compiled.pending);
        compiled.pending = nullptr;
        compiled.switchCycle = -1;
    }
}

void OstinelProcessor::playChain (int64_t cycle)
{
    const auto slots = chainSlots();
    if (slots.empty())
    {
        chainIndex = -1;
        lastChainCycle = -1;
        return;
    }
    if (cycle == lastChainCycle)
        return;

    lastChainCycle = cycle;
    const auto length = static_cast<int64_t> (slots.size());
    chainIndex = static_cast<int32_t> ((cycle % length + length) % length);
    // Published for the cycle after this one, so each entry sounds for a whole cycle.
    selectSlot (slots[static_cast<size_t> (chainIndex)], false);
}

std::vector<int> OstinelProcessor::chainSlots() const
{
    return chainSlotsOf (chainText());
}

juce::String OstinelProcessor::chainText() const
{
    const juce::ScopedLock lock (messageLock);
    return stateProperties.getProperty ("chain").toString();
}

void OstinelProcessor::setChainText (const juce::String& text)
{
    const juce::ScopedLock lock (messageLock);
    stateProperties.setProperty ("chain", text, nullptr);
}
