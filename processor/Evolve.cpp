#include "processor/OstinelProcessor.h"

#include "mutation/Mutate.h"
#include "processor/VoicedSource.h"
#include "vocabulary/Vocabulary.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// Cycles between evolutions for each "evolve" choice; 0 is off.
constexpr int evolveIntervals[] = {0, 1, 2, 4, 8, 16};
// Candidates are made in the last fifth of a cycle, in time for the next one.
constexpr double schedulePhase = 0.8;
constexpr int surpriseMe = 0;

bool tracing()
{
    static const bool on = std::getenv ("OSTINEL_TRACE_EVOLVE") != nullptr;
    return on;
}
} // namespace

int OstinelProcessor::evolveEvery() const
{
    const auto index =
        juce::jlimit (0, static_cast<int> (std::size (evolveIntervals)) - 1, ParameterValues::integer (values.evolve));
    return evolveIntervals[index];
}

int64_t OstinelProcessor::cyclesUntilEvolve() const
{
    const int64_t every = evolveEvery();
    if (every < 1)
        return -1;

    const auto k = ((player.cycle.load() + 1) % every + every) % every;
    return k == 0 ? 0 : every - k;
}

std::optional<int64_t> OstinelProcessor::scheduledEvolveCycle() const
{
    const juce::ScopedLock lock (messageLock);
    return evolveAt;
}

// The commit follows the player taking the candidate rather than a cycle number, so a host that
// loops or jumps back before the scheduled cycle cannot strand it.
bool OstinelProcessor::evolutionSounding() const
{
    return evolveAt && ! player.hasPendingSource();
}

void OstinelProcessor::evolve (int64_t cycle)
{
    if (evolutionSounding())
    {
        commitEvolution();
        return;
    }

    const auto every = evolveEvery();
    const bool sounding = player.sounding.load();
    if (every > 0 && sounding)
    {
        const auto next = cycle + 1;
        const auto phase = player.phase.load();
        if (tracing())
            std::fprintf (stderr, "[evolve] cycle=%lld next=%lld sched=%lld pending=%d phase=%.2f\n",
                          static_cast<long long> (cycle), static_cast<long long> (next),
                          static_cast<long long> (evolveAt.value_or (-1)), compiled.pending != nullptr ? 1 : 0, phase);

        // Not over a published text the player has not taken yet, though the display may show it
        // already (as it does once the host stopped): the candidate would replace it, and giving the
        // candidate back would leave the player on the text before it.
        if (next == evolveAt || compiled.pending != nullptr || player.hasPendingSource() || next % every != 0
            || phase < schedulePhase)
            return;

        scheduleEvolution (next);
        return;
    }

    // A schedule survives a stop, and switching evolve off: its candidate is published and takes over
    // at its cycle, and the text follows it there.
    if (tracing())
        std::fprintf (stderr, "[evolve] every=%d uiActive=%d -> out\n", every, sounding ? 1 : 0);
}

void OstinelProcessor::scheduleEvolution (int64_t nextCycle)
{
    const auto text = getPattern();
    const auto reading = currentReading();
    auto options = ostinel::Vocabulary::instance().mutateOptions (reading);
    if (evolveAnchor.get().isEmpty())
        evolveAnchor.set (text);
    const auto anchor = evolveAnchor.get();
    options.anchor = anchor.toStdString();

    const auto seed = static_cast<uint32_t> (random.nextInt());
    const auto candidate =
        juce::String::fromUTF8 (quillmere::mutate (text.toStdString(), seed, surpriseMe, options).c_str());
    if (tracing())
        std::fprintf (stderr, "[evolve] anchor=%s\n         current=%s\n         mutated=%s\n", anchor.toRawUTF8(),
                      text.toRawUTF8(), candidate.toRawUTF8());

    // An unchanged or broken candidate is dropped; the next tick of this cycle tries another seed.
    if (candidate == text)
        return;
    auto result = compileText (candidate);
    if (! result.ok)
        return;

    player.setSource (std::make_unique<VoicedSource> (result.pattern, reading, compileChords (candidate)), nextCycle);
    evolvedText.set (candidate);
    evolveAt = nextCycle;
}

void OstinelProcessor::showSoundingEvolution()
{
    if (auto result = compileText (evolvedText.get()); result.ok)
        compiled.current = std::make_shared<const quillmere::Pattern> (result.pattern);
}

// The player does not take the candidate later; the load that drops it publishes what plays from
// now on at once, in place of one it took already.
void OstinelProcessor::dropEvolution()
{
    if (evolveAt)
        player.withdrawPending();
    evolveAt.reset();
}

void OstinelProcessor::commitEvolution()
{
    pushUndo (getPattern());
    const auto evolved = evolvedText.get();
    // Written directly rather than set: the anchor stays the text the user last gave.
    stateProperties.setProperty ("pattern", evolved, nullptr);
    if (auto result = compileText (evolved); result.ok)
        compiled.current = std::make_shared<const quillmere::Pattern> (result.pattern);
    textVersion.fetch_add (1, std::memory_order_relaxed);
    evolveAt.reset();
}
