#include "language/CyclePlayer.h"

#include "language/Pattern.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace quillmere
{
namespace
{
constexpr auto order = std::memory_order_seq_cst;
constexpr double phaseTolerance = 1e-9;

// A block that starts within this many quarter notes of where the last one ended carries on from
// it. Hosts that report each block's position rounded to a tick of 1/1920 of a quarter note start
// a block up to a tick before or after that point; two ticks leave room to spare and still lie far
// below any step a pattern can mean (about a millisecond at 60 bpm).
constexpr double continuityBeats = 1.0 / 960.0;

// Keeps the cycle index representable whatever the host reports as a position.
double boundedClock (double x) noexcept
{
    constexpr double limit = 0x1.0p52;
    return std::isnan (x) ? 0.0 : std::clamp (x, -limit, limit);
}
} // namespace

CyclePlayer::CyclePlayer() = default;

CyclePlayer::~CyclePlayer()
{
    delete current;
    delete pending.exchange (nullptr, order);
    delete retired.exchange (nullptr, order);
}

void CyclePlayer::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    anchorPpq = 0.0;
    playedAnchor = 0.0;
    restarted = false;
    restartPpq = 0.0;
    bars.reset();
    hostPace.reset();
    followedHost = false;
    freePpq = 0.0;
    lastPpq = 0.0;
    lastHostEnd = 0.0;
    lastSamplePpq = 0.0;
    renderedCycle = nothingRendered;
    // The clock starts again in cycle 0: an empty block may count as playing before the next one
    // goes on from here, which must not wait for the cycle the clock had reached.
    previousCycle = 0;
    nextEvent = 0;
    running = false;
    skippedEvents = false;
    lastSampleBeganNote = false;
    forgetVoices();
    outputCount = 0;
}

void CyclePlayer::skippedByHost() noexcept
{
    running = false;
    forgetVoices();
}

// Without note-offs: whoever ended the notes has sent them.
void CyclePlayer::forgetVoices() noexcept
{
    voices.fill (Voice {});
    activeVoices = 0;
    voiceElapsed = 0;
    nearestEnd = std::numeric_limits<int32_t>::max();
}

void CyclePlayer::setSource (std::unique_ptr<CycleSource> source, int64_t switchAt)
{
    if (source == nullptr)
        source = std::make_unique<Pattern>();

    auto offer = std::make_unique<PublishedSource>();
    offer->source = std::move (source);
    offer->switchAtCycle = switchAt;

    // A source that was never taken comes back here and is deleted on this thread.
    deleteOffer (pending.exchange (offer.release(), order));
}

bool CyclePlayer::withdrawPending()
{
    PublishedSource* offer = pending.exchange (nullptr, order);
    const bool withdrawn = offer != nullptr;
    deleteOffer (offer);
    return withdrawn;
}

void CyclePlayer::collectRetired()
{
    delete retired.exchange (nullptr, order);
}

void CyclePlayer::deleteOffer (PublishedSource* offer)
{
    // The audio thread may be reading this offer at this instant; it lets go within a few steps
    // of its own and never waits for this thread.
    while (offer != nullptr && weighing.load (order) == offer)
        std::this_thread::yield();
    delete offer;
}

void CyclePlayer::process (int numSamples, const PlayPosition& position, const PlaySettings& settings) noexcept
{
    outputCount = 0;
    latestNoteOn = -1;

    if (! position.hostPlaying && ! settings.freeRunning)
    {
        if (running)
            allNotesOff (0);
        running = false;
        sounding.store (false, std::memory_order_relaxed);
        publishLimits (false);
        // A trigger that arrives while stopped would otherwise act at its stale
        // offset in the first block that plays.
        restartSample = -1;
        return;
    }

    const bool followHost = position.hostPlaying && position.hasPosition;
    const double toldBeatsPerSample = position.bpm / 60.0 / sampleRate;
    // Half a sample at least, for tempos so fast that a tick is shorter.
    const double tolerance = std::max (continuityBeats, 0.5 * toldBeatsPerSample);
    auto pace = HostPace::Judgement::steady (toldBeatsPerSample, tolerance);
    if (followHost && numSamples > 0)
        pace = hostPace.judge (position.ppq, numSamples, toldBeatsPerSample, running && followedHost, tolerance);
    const double beatsPerSample = pace.beatsPerSample;
    // A block goes on from the last one where the host put it or where it is placed on a loop. A block
    // placed to end on a loop's end that the host did not cut there is followed by the piece it left,
    // where the host's position put its end.
    const bool playsOn = followHost && running
                         && (pace.goesOn (position.ppq - lastPpq) || (followedHost && pace.goesOn (position.ppq - lastHostEnd)));
    double ppq = followHost ? placedOnTheLoop (position, numSamples, pace, playsOn) : freePpq;
    const bool continuous = playsOn || (running && pace.goesOn (ppq - lastPpq));
    const int32_t restart = restartSample;
    restartSample = -1;

    // An empty block covers no time: the bars it reports are judged by the next block that plays.
    std::optional<BarLines::Move> barMove;
    if (followHost && numSamples > 0)
    {
        hostPace.played (continuous && followedHost);
        barMove = bars.follow (position, ppq, settings.cycleBars, continuous && followedHost, tolerance);
    }
    if (numSamples > 0)
        followedHost = followHost;

    const double cycleLength = std::max (settings.cycleBeats, 0.001);
    anchorPpq = anchorFor (settings);
    const bool renumbered = running && (cycleLength != playedCycleBeats || anchorPpq != playedAnchor);
    const double samplesPerCycle = cycleLength / beatsPerSample;
    const double lookBack = std::max (1.0 / std::max (samplesPerCycle, 1.0), 1e-9);
    // The bar line whose cycle the last block passed without beginning it there: that cycle's start is
    // caught up.
    const auto unheardLine = renumbered ? lineNotBegun (barMove, settings.cycleBars > 0) : std::nullopt;
    const double resumeAt = unheardLine ? (*unheardLine - anchorPpq) / cycleLength - lookBack
                                        : (lastSamplePpq - anchorPpq) / cycleLength;
    const auto begun = begunSinceLine (unheardLine, tolerance);
    // After a jump, what lies less than a sample before the landing is caught up as lying at it; but
    // where the last sample played began a note, that sample was the one before the landing.
    const double landingLookBack = running && ! continuous && lastSampleBeganNote ? std::min (lookBack, phaseTolerance) : lookBack;
    if (renumbered)
        renumberCycles (cycleLength);
    playedCycleBeats = cycleLength;
    // An empty block covers no time: after a stop, the next block that plays starts anew, in the
    // cycles as they are counted then.
    if (numSamples > 0)
        running = true;
    // A block that starts a little after where the last one ended still owes what lies between.
    const double gapCycles = continuous ? std::max (0.0, ppq - lastPpq) / cycleLength : 0.0;
    bool followsOn = continuous;  // until a restart

    int64_t cycleNow = 0;
    double phaseNow = 0.0;

    // Each sample's position is counted from the block's start rather than summed sample by
    // sample, and a clock a rounding error short of a cycle start counts as that start, so a
    // cycle's first event sounds on its exact sample.
    const double blockPpq = ppq;

    for (int i = 0; i < numSamples; ++i)
    {
        ppq = blockPpq + double (i) * beatsPerSample;

        if (i == restart)
        {
            renderedCycle = nothingRendered;
            anchorPpq = restartPpq = ppq;
            restarted = true;
            allNotesOff (i);
            followsOn = false;
        }

        const double x = boundedClock ((ppq - anchorPpq) / cycleLength);
        const double whole = std::floor (x + phaseTolerance);
        cycleNow = static_cast<int64_t> (whole);
        phaseNow = std::max (0.0, x - whole);

        countDownVoices (i);

        // A block that starts a little before where the last one ended has played its first samples
        // already, across a cycle start too: nothing sounds again until the clock is back in the
        // cycle it had reached.
        if (followsOn && cycleNow < previousCycle)
        {
            cycleNow = previousCycle;
            phaseNow = 0.0;
            continue;
        }

        // At a block's first sample, the part of the cycle that lay in the gap since the last block
        // and is still to play.
        const double owed = i == 0 && followsOn ? gapCycles : 0.0;

        // A cycle's first sample: the clock has just crossed into it, or landed on it by a
        // jump or at play start. The second sample of a cycle that began at the end of the
        // last block is not one, although its phase is also within one sample.
        const bool entered = cycleNow != previousCycle || (i == 0 && ! continuous);
        const bool cycleStart = i == restart || (entered && phaseNow - owed <= lookBack + phaseTolerance);
        const bool crossedInGap = owed > 0.0 && cycleNow != previousCycle;
        previousCycle = cycleNow;

        if (crossedInGap && renderedCycle != nothingRendered && ! currentSilent && ! settings.bypassed && ! skippedEvents)
            playRestOfCycle (blockPpq, samplesPerCycle, settings);

        if (i == 0 || cycleNow != renderedCycle)
            takePending (cycleNow, cycleStart);

        if (currentSilent || settings.bypassed)
        {
            allNotesOff (i);
            skippedEvents = true;
            continue;
        }

        if (cycleNow != renderedCycle)
        {
            renderCycle (cycleNow, settings);
            // After a change of cycle length or of the bars the new cycle goes on from the last
            // sample played, which may lie anywhere in it.
            nextEvent = renumbered && followsOn ? firstEventAfter (resumeAt - double (cycleNow))
                                                : catchUpIndex (phaseNow - owed, i == 0 ? landingLookBack : lookBack);
        }
        else if ((i == 0 && ! continuous) || skippedEvents)
        {
            // Host jumped, or play resumed after silent samples: only what is still ahead sounds.
            nextEvent = catchUpIndex (phaseNow, i == 0 ? landingLookBack : lookBack);
        }
        skippedEvents = false;

        while (nextEvent < events.count && events[nextEvent].start <= phaseNow + phaseTolerance)
        {
            const Event& event = events[nextEvent++];
            if (begun && begun->holds (event, anchorPpq + (double (cycleNow) + event.start) * cycleLength, voices))
                continue;
            emit (event, i, ppq, samplesPerCycle, settings);
        }
    }

    settleVoices (std::max (numSamples - 1, 0));
    if (numSamples > 0)
    {
        // A block that goes on over ground already played, such as a sliver placed on a loop's end the
        // last one reached, leaves the last sample played where it was.
        const bool overPlayedGround = continuous && blockPpq + double (numSamples) * beatsPerSample <= lastPpq + 1e-9;
        lastSampleBeganNote = latestNoteOn == numSamples - 1 || (overPlayedGround && lastSampleBeganNote);
    }

    // An empty block covers no time: a position it reports, such as a relocation that the audio
    // after it follows, is judged by the next block that plays, not taken as reached.
    playedAnchor = anchorPpq;
    if (numSamples > 0)
    {
        lastSamplePpq = blockPpq + double (numSamples - 1) * beatsPerSample;
        ppq = blockPpq + double (numSamples) * beatsPerSample;
        lastPpq = ppq;
        lastHostEnd = followHost ? position.ppq + double (numSamples) * beatsPerSample : ppq;
        // Also while following the host, so that a change to the own clock carries on
        // from here instead of replaying the last block.
        freePpq = ppq;
    }

    phase.store (numSamples < 1 ? 0.0 : phaseNow, std::memory_order_relaxed);
    cycle.store (numSamples < 1 ? 0 : cycleNow, std::memory_order_relaxed);
    sounding.store (! currentSilent, std::memory_order_relaxed);
    publishLimits (! currentSilent && ! settings.bypassed);
}

// A looping host ends the block that reaches its loop's end there and goes on from its loop's start,
// but may report a block's start a tick off: a piece shorter than half a tick even at the loop's end
// itself. The block is placed to end on the loop's end, so that what lies there plays once, after the
// jump, at the loop's start, and not also a few samples early before it; and a block that jumps to
// within a tick of the loop's start starts there, so that what lies just before the loop's start is
// not also played a few samples after it. One that plays on into the loop stays where it is.
double CyclePlayer::placedOnTheLoop (const PlayPosition& position, int numSamples, const HostPace::Judgement& pace,
                                     bool playsOn) noexcept
{
    if (! position.looping)
        return position.ppq;
    const double loopEnd = position.loopEndPpq;
    if (pace.endsOn (position.ppq, numSamples, loopEnd))
        return loopEnd - numSamples * pace.beatsPerSample;
    if (! playsOn && std::abs (position.ppq - position.loopStartPpq) <= pace.tolerance)
        return position.loopStartPpq;
    return position.ppq;
}

// Cycle 0 began where the last restart was; else bar-long cycles count from the bars, and others
// from the song's start.
double CyclePlayer::anchorFor (const PlaySettings& settings) const noexcept
{
    if (restarted)
        return restartPpq;
    return settings.cycleBars > 0 ? bars.origin() : 0.0;
}

// A renumbered clock goes on after the last sample played; but when the bars moved to a line that the
// last block passed without beginning a cycle there, from that line, whose cycle has not been heard.
std::optional<double> CyclePlayer::lineNotBegun (std::optional<BarLines::Move> barMove, bool cyclesOnBars) const noexcept
{
    if (! barMove || barMove->cycleBeganThere || restarted || ! cyclesOnBars || barMove->line > lastSamplePpq)
        return std::nullopt;
    return barMove->line;
}

// Where a cycle is caught up from a bar line the last block passed, the notes the old cycles began
// on their keys after the line are not started again.
std::optional<CyclePlayer::Begun> CyclePlayer::begunSinceLine (std::optional<double> unheardLine,
                                                                double tolerance) const noexcept
{
    if (! unheardLine)
        return std::nullopt;
    return Begun { *unheardLine - tolerance, lastSamplePpq + tolerance };
}

bool CyclePlayer::Begun::holds (const Event& event, double at, const std::array<Voice, voiceCount>& voices) const noexcept
{
    if (event.controller >= 0 || at >= until)
        return false;
    return std::any_of (voices.begin(), voices.end(),
                        [&] (const Voice& v) { return v.active && v.pitch == event.pitch && v.startPpq >= from; });
}

// In cycles of another length the same position has another cycle number: the cycle of the last
// sample played is counted anew, and what was rendered in the old length is let go.
void CyclePlayer::renumberCycles (double cycleLength) noexcept
{
    previousCycle = static_cast<int64_t> (std::floor (boundedClock ((lastSamplePpq - anchorPpq) / cycleLength) + phaseTolerance));
    renderedCycle = nothingRendered;
}

void CyclePlayer::takePending (int64_t cycleNow, bool cycleStart) noexcept
{
    if (pending.load (order) == nullptr || retired.load (order) != nullptr)
        return;

    // Each try ends in a decision unless a new publish came in meanwhile; a few tries bound the work.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        PublishedSource* offer = pending.load (order);
        if (offer == nullptr)
            break;

        // Once marked, the offer stays alive until unmarked, even if a publish replaces it.
        weighing.store (offer, order);
        if (pending.load (order) != offer)
            continue;

        // A cycle start reached after publishing always takes the source, so that a
        // loop, a jump back or a restart to a lower cycle cannot strand it.
        const int64_t switchAt = offer->switchAtCycle;
        const bool due = switchAt == atOnce || cycleNow >= switchAt;
        if (! cycleStart && ! due)
            break;

        // Taken only if it is still the one weighed, so that it goes with its own switch cycle.
        if (! pending.compare_exchange_strong (offer, nullptr, order))
            continue;

        PublishedSource* previous = current;
        current = offer;
        currentSilent = offer->source->isEmpty();
        renderedCycle = nothingRendered;

        if (previous != nullptr)
            retired.store (previous, order);
        break;
    }

    weighing.store (nullptr, order);
}

void CyclePlayer::renderCycle (int64_t cycleNow, const PlaySettings& settings) noexcept
{
    // A new source or a restart starts the account afresh.
    cutLastCycle = renderedCycle == nothingRendered ? PlayLimits {} : cutThisCycle;
    cutThisCycle = {};

    events.clear();
    current->source->render (cycleNow, events);
    renderedCycle = cycleNow;
    if (events.overflow)
        cutThisCycle.eventsMade = static_cast<int64_t> (events.offered());

    // Feel is seeded by each event's place in render order, so it runs before sorting.
    events.applyGroove (cycleNow, settings.groove, settings.swing, settings.drift, settings.driftVaries);
    events.applyHumanise (cycleNow, settings.humanise, settings.driftVaries);
    events.sortByStart();
}

// The rest of the rendered cycle, which the gap before this block passed over, at its first sample.
void CyclePlayer::playRestOfCycle (double blockPpq, double samplesPerCycle, const PlaySettings& settings) noexcept
{
    while (nextEvent < events.count && events[nextEvent].start < 1.0)
        emit (events[nextEvent++], 0, blockPpq, samplesPerCycle, settings);
}

size_t CyclePlayer::firstEventAfter (double playedPhase) const noexcept
{
    const auto first = events.events.begin();
    const auto last = first + static_cast<std::ptrdiff_t> (events.count);
    const double latest = playedPhase + phaseTolerance;
    const auto found = std::partition_point (first, last, [latest] (const Event& e) { return e.start <= latest; });
    return static_cast<size_t> (found - first);
}

size_t CyclePlayer::catchUpIndex (double phaseNow, double lookBack) const noexcept
{
    const auto first = events.events.begin();
    const auto last = first + static_cast<std::ptrdiff_t> (events.count);
    const double earliest = phaseNow - lookBack;
    const auto found = std::partition_point (first, last, [earliest] (const Event& e) { return e.start < earliest; });
    return static_cast<size_t> (found - first);
}

void CyclePlayer::emit (const Event& event, int sampleOffset, double samplePpq, double samplesPerCycle,
                        const PlaySettings& settings) noexcept
{
    const double level = std::max (event.level, 0.0);

    if (event.controller >= 0)
    {
        // Room stays reserved for the note-off of every sounding voice.
        if (outputCount + activeVoices < outputCapacity)
            queue ({ sampleOffset, event.pitch, level, true, event.levelIsAbsolute, event.channel, false, event.controller });
        else
            ++cutThisCycle.messagesOverQueue;
        return;
    }

    if (event.level <= 0.0)
        return;

    for (auto& voice : voices)
        if (voice.active && voice.pitch == event.pitch)
            queueNoteOff (sampleOffset, voice);

    // The note-on and, later, its note-off must both fit, or the note is not started.
    if (outputCount + activeVoices + 2 > outputCapacity)
    {
        ++cutThisCycle.messagesOverQueue;
        return;
    }

    const auto idle = std::find_if (voices.begin(), voices.end(), [] (const Voice& v) { return ! v.active; });
    if (idle == voices.end())
    {
        ++cutThisCycle.notesWithoutVoice;
        return;
    }

    constexpr auto longest = static_cast<double> (std::numeric_limits<int32_t>::max());
    const double wanted = std::clamp (settings.gate, 0.01, 1.0) * event.length * std::max (event.gate, 0.01) * samplesPerCycle;
    const double bounded = wanted > 0.0 ? std::min (wanted, longest) : 0.0;
    const int64_t length = std::max<int64_t> (1, std::llround (bounded));
    const int64_t left = std::min<int64_t> (length + voiceElapsed, std::numeric_limits<int32_t>::max());

    idle->pitch = event.pitch;
    idle->channel = event.channel;
    idle->startPpq = samplePpq;
    latestNoteOn = sampleOffset;
    idle->samplesLeft = static_cast<int32_t> (left);
    idle->active = true;
    ++activeVoices;
    nearestEnd = std::min (nearestEnd, idle->samplesLeft);

    queue ({ sampleOffset, event.pitch, level, true, event.levelIsAbsolute, event.channel, event.glide, event.controller });
}

void CyclePlayer::allNotesOff (int sampleOffset) noexcept
{
    if (activeVoices == 0)
        return;

    for (auto& voice : voices)
        if (voice.active)
            queueNoteOff (sampleOffset, voice);
}

void CyclePlayer::countDownVoices (int sampleOffset) noexcept
{
    if (activeVoices == 0)
        return;

    if (++voiceElapsed >= nearestEnd)
        settleVoices (sampleOffset);
}

void CyclePlayer::settleVoices (int sampleOffset) noexcept
{
    int32_t nearest = std::numeric_limits<int32_t>::max();

    for (auto& voice : voices)
    {
        if (! voice.active)
            continue;

        voice.samplesLeft -= voiceElapsed;
        if (voice.samplesLeft < 1)
            queueNoteOff (sampleOffset, voice);
        else
            nearest = std::min (nearest, voice.samplesLeft);
    }

    voiceElapsed = 0;
    nearestEnd = nearest;
}

void CyclePlayer::queue (const PlayedMessage& message) noexcept
{
    if (outputCount < outputCapacity)
        output[static_cast<size_t> (outputCount++)] = message;
    else
        ++cutThisCycle.messagesOverQueue;
}

void CyclePlayer::queueNoteOff (int sampleOffset, Voice& voice) noexcept
{
    queue ({ sampleOffset, voice.pitch, 0.0, false, false, voice.channel, false, -1 });
    voice.active = false;
    if (--activeVoices == 0)
    {
        voiceElapsed = 0;
        nearestEnd = std::numeric_limits<int32_t>::max();
    }
}

// Relaxed stores of plain counts: nothing here allocates or waits, and a reader one block
// behind is as well told.
void CyclePlayer::publishLimits (bool playing) noexcept
{
    if (! playing)
        cutThisCycle = cutLastCycle = {};

    eventsMade.store (std::max (cutThisCycle.eventsMade, cutLastCycle.eventsMade), std::memory_order_relaxed);
    notesWithoutVoice.store (cutThisCycle.notesWithoutVoice + cutLastCycle.notesWithoutVoice, std::memory_order_relaxed);
    messagesOverQueue.store (cutThisCycle.messagesOverQueue + cutLastCycle.messagesOverQueue, std::memory_order_relaxed);
}

PlayLimits CyclePlayer::limits() const noexcept
{
    return { eventsMade.load (std::memory_order_relaxed), notesWithoutVoice.load (std::memory_order_relaxed),
             messagesOverQueue.load (std::memory_order_relaxed) };
}

} // namespace quillmere
