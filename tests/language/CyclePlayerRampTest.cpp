#include "PlayerHarness.h"
#include "support/TempoRamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using ostinel::test::evenSteps;
using ostinel::test::NoteOn;
using ostinel::test::noteOns;
using ostinel::test::PlayerHarness;
using ostinel::test::TempoRamp;

// A host whose positions follow a tempo ramp while it tells every block the tempo at the ramp's start
// plays the same notes as one that tells the tempo it moves at: the blocks' starts are the truth.

namespace
{

constexpr double sampleRate = 48000.0;
constexpr double tick = 1.0 / 1920.0;

struct RampingHost
{
    TempoRamp ramp;
    int blockSize;
    bool lags;
    bool rounded;
    // Where play starts, and a loop when its end lies after its start; the host splits the block
    // that reaches the loop's end there and goes on from the loop's start.
    double startPpq = 0.0;
    double loopStart = 0.0;
    double loopEnd = 0.0;
    // How many beats to play; none for the ramp and four bars after it.
    double beats = 0.0;
    // Even steps in a four-beat cycle.
    int steps = 16;
    // From the loop's second jump back on, the song ramps this way instead, under the same tempo told.
    std::optional<TempoRamp> changedRamp {};
};

double beatsOf (const RampingHost& host)
{
    return host.beats > 0.0 ? host.beats : host.ramp.overBeats + 16.0;
}

std::string nameOf (const RampingHost& host)
{
    return std::to_string (host.ramp.fromBpm) + " to " + std::to_string (host.ramp.toBpm) + " bpm over "
         + std::to_string (host.ramp.overBeats) + " beats, blocks of " + std::to_string (host.blockSize)
         + (host.lags ? ", the ramp's first tempo told" : ", the tempo told") + (host.rounded ? ", rounded" : ", exact")
         + ", from " + std::to_string (host.startPpq) + " to " + std::to_string (host.startPpq + beatsOf (host))
         + (host.loopEnd > host.loopStart ? ", loop " + std::to_string (host.loopStart) + " to " + std::to_string (host.loopEnd) : "");
}

struct Heard
{
    std::vector<NoteOn> noteOns;
    int64_t end = 0;  // samples played
    std::vector<int64_t> jumps;  // where each pass of a loop after the first began
};

// What the host tells a block that starts at `ppq`: the tempo, and the position, exact or rounded to a
// tick.
quillmere::PlayPosition toldPosition (const TempoRamp& ramp, double ppq, bool lags, bool rounded)
{
    return { ramp.toldAt (ppq, lags), rounded ? std::round (ppq / tick) * tick : ppq, true, true };
}

// Plays the host's beats, and `more`, from its start.
Heard playRamp (const RampingHost& host, double more = 0.0)
{
    PlayerHarness h;
    h.player.prepare (sampleRate);
    h.play (evenSteps (host.steps, 0.48 / host.steps));
    const bool looping = host.loopEnd > host.loopStart;
    double ppq = host.startPpq;
    std::vector<int64_t> jumps;
    for (double played = 0.0; played < beatsOf (host) + more;)
    {
        const auto& ramp = host.changedRamp && jumps.size() >= 2 ? *host.changedRamp : host.ramp;
        const double beatsPerSample = ramp.tempoAt (ppq) / 60.0 / sampleRate;
        int samples = host.blockSize;
        // A rounding error short of a whole sample still counts as that sample.
        const bool wraps = looping && ppq < host.loopEnd
                           && std::ceil ((host.loopEnd - ppq) / beatsPerSample - 1e-6) <= samples;
        if (wraps)
            samples = std::max (1, static_cast<int> (std::ceil ((host.loopEnd - ppq) / beatsPerSample - 1e-6)));
        auto position = toldPosition (ramp, ppq, host.lags, host.rounded);
        position.looping = looping;
        position.loopStartPpq = host.loopStart;
        position.loopEndPpq = host.loopEnd;
        h.block (samples, position);
        played += samples * beatsPerSample;
        ppq = wraps ? host.loopStart : ppq + samples * beatsPerSample;
        if (wraps)
            jumps.push_back (h.clock);
    }
    return { noteOns (h), h.clock, jumps };
}

// The song told truly, a little longer, for the notes near the end.
std::vector<NoteOn> toldTruly (const RampingHost& host)
{
    auto truly = host;
    truly.lags = truly.rounded = false;
    return playRamp (truly, 1.0).noteOns;
}

// The same notes as `told`, each within `within` samples of it, none twice.
void expectPlaysAs (const RampingHost& host, const std::vector<NoteOn>& told, int64_t within = 64)
{
    const auto played = playRamp (host);
    const auto stepsPlayed = static_cast<size_t> (host.steps / 4.0 * beatsOf (host));
    ASSERT_GE (played.noteOns.size(), stepsPlayed - 1) << nameOf (host);
    ASSERT_LE (played.noteOns.size(), told.size()) << nameOf (host);
    for (size_t i = 0; i < played.noteOns.size(); ++i)
    {
        const auto& p = played.noteOns[i];
        ASSERT_TRUE (p.pitch == told[i].pitch && std::abs (p.sample - told[i].sample) <= within)
            << nameOf (host) << ": " << p << " played, " << told[i] << " where the tempo is told";
    }
    const auto next = played.noteOns.size();
    ASSERT_TRUE (next == told.size() || told[next].sample > played.end - within)
        << nameOf (host) << ": " << told[next] << " not played";
}

void expectPlaysAsTheTempoTold (const RampingHost& host, int64_t within = 64)
{
    expectPlaysAs (host, toldTruly (host), within);
}

const TempoRamp ramps[] {
    { 100.0, 140.0, 32.0 },
    { 140.0, 100.0, 32.0 },
    { 90.0, 150.0, 8.0 },
    { 150.0, 90.0, 8.0 },
};

// Steep ramps over the two beats from beat 2 on, up and down, by three fifths and by twice.
const TempoRamp steepBothWays[] { { 145.0, 230.0, 2.0, 2.0 }, { 230.0, 145.0, 2.0, 2.0 }, { 120.0, 240.0, 2.0, 2.0 },
                                  { 240.0, 120.0, 2.0, 2.0 } };

} // namespace

TEST (PlayerRamp, PlaysEveryNoteOnceWhereThePositionsPutItWhenTheToldTempoLags)
{
    for (const auto& ramp : ramps)
        for (const int blockSize : { 64, 333, 1024, 4096 })
            for (const bool rounded : { false, true })
                expectPlaysAsTheTempoTold ({ ramp, blockSize, true, rounded });
}

// Positions rounded to ticks while the tempo is told truly stay as they were: within a tick.
TEST (PlayerRamp, RoundedPositionsWithTheTempoToldTrulyPlayAsExactOnes)
{
    for (const auto& ramp : ramps)
        for (const int blockSize : { 64, 333, 1024 })
            expectPlaysAsTheTempoTold ({ ramp, blockSize, false, true });
}

// Where the host starts inside the ramp or loops in it, the first block after the start or the jump
// moves at a pace not yet seen; the notes still play once each, where the positions put them.
TEST (PlayerRampSweep, AStartOrALoopInsideTheRampPlaysEveryNoteOnce)
{
    struct Place { double startPpq, loopStart, loopEnd; };
    const Place places[] { { 17.0, 0.0, 0.0 }, { 5.5, 0.0, 0.0 }, { 0.0, 4.0, 12.0 }, { 8.0, 10.0, 14.0 }, { 0.0, 2.5, 6.5 } };
    for (const auto& ramp : ramps)
        for (const int blockSize : { 64, 333, 1024 })
            for (const bool rounded : { false, true })
                for (const auto& place : places)
                    expectPlaysAsTheTempoTold ({ ramp, blockSize, true, rounded, place.startPpq, place.loopStart, place.loopEnd });
}

// A steep ramp that begins after the host played a while at its first tempo: for a block or two the
// pace the blocks showed lags the positions by more than a rounding host strays, and a block may pass
// a loop's end at the pace it plays at. The notes still play once each, also where a loop's end lies
// just after the ramp began, and where the host plays on into its loop.
TEST (PlayerRamp, ASteepRampBegunWhilePlayingPlaysEveryNoteOnce)
{
    const TempoRamp steep[] { { 230.0, 145.0, 2.0 }, { 145.0, 230.0, 2.0 }, { 240.0, 120.0, 4.0 } };
    struct Place { double startPpq, loopStart, loopEnd; };
    const Place places[] { { -4.0, 0.0, 0.0 }, { -3.0, 0.0, 1.0 }, { -2.0, 0.0, 0.5 }, { -1.5, -1.0, 0.25 } };
    for (const auto& ramp : steep)
        for (const int blockSize : { 333, 1024 })
            for (const bool rounded : { false, true })
                for (const auto& place : places)
                    expectPlaysAsTheTempoTold ({ ramp, blockSize, true, rounded, place.startPpq, place.loopStart, place.loopEnd });
}

// A steep ramp two beats into the song: the host tells its first tempo until it ends and then the one
// it ends on. The pace the blocks' starts showed lags the positions most where the ramp begins and
// where it ends; wherever the block holding a note there ends, the note plays once, near its place.
TEST (PlayerRampSweep, ANoteWhereASteepRampBeginsOrEndsPlaysOnceWhereverItsBlockEnds)
{
    const TempoRamp steep[] { { 145.0, 230.0, 2.0, 2.0 }, { 230.0, 145.0, 2.0, 2.0 }, { 120.0, 240.0, 2.0, 2.0 },
                              { 240.0, 120.0, 2.0, 2.0 }, { 120.0, 60.0, 2.0, 2.0 } };
    for (const auto& ramp : steep)
        for (const int blockSize : { 256, 512, 1024 })
            for (const double notePpq : { ramp.fromPpq, ramp.endPpq() })
                for (int samplesAfter = 1; samplesAfter <= 128; ++samplesAfter)
                {
                    RampingHost host { ramp, blockSize, true, false };
                    // From an eighth note after the song's first beat, between its notes, to half a beat
                    // after the note.
                    host.startPpq = ramp.startEndingTheBlock (1.125, sampleRate, blockSize, notePpq, samplesAfter);
                    host.beats = notePpq + 0.5 - host.startPpq;
                    const auto told = toldTruly (host);
                    for (const bool rounded : { false, true })
                    {
                        host.rounded = rounded;
                        expectPlaysAs (host, told);
                        if (HasFatalFailure())
                            return;
                    }
                }
}

// A ramp the host tells by its first tempo that begins a block or two before a loop's end, after the
// positions kept to that tempo: the block that reaches the loop's end moves slower than the blocks
// before it showed, and at the pace played would pass the loop's end by more than two ticks. The
// note on the loop's end plays once in every pass, after the jump, wherever the ramp begins: in steep
// ramps with blocks up to 1024, and in a gentler one with the long blocks some hosts send.
TEST (PlayerRamp, ALoopEndingJustAfterARampToldByItsFirstTempoBeganPlaysItsEndOnce)
{
    constexpr double loopStart = 4.0, loopEnd = 8.0;
    struct Case
    {
        TempoRamp ramp;
        int blockSize;
    };
    const Case cases[] { { { 230.0, 145.0, 2.0 }, 512 },   { { 230.0, 145.0, 2.0 }, 1024 },
                         { { 240.0, 120.0, 2.0 }, 512 },   { { 240.0, 120.0, 2.0 }, 1024 },
                         { { 145.0, 230.0, 2.0 }, 1024 },  { { 249.72, 188.63, 3.32 }, 4096 } };
    for (auto [ramp, blockSize] : cases)
        for (const bool rounded : { false, true })
            for (int before = 1; before <= 2 * blockSize; before += blockSize / 12 + 1)
            {
                ramp.fromPpq = loopEnd - before * ramp.fromBpm / 60.0 / sampleRate;
                RampingHost host { ramp, blockSize, true, rounded, loopStart, loopStart, loopEnd };
                host.beats = 2.0 * (loopEnd - loopStart);
                SCOPED_TRACE ("the ramp begins " + std::to_string (before) + " samples before the loop's end");
                expectPlaysAsTheTempoTold (host);
            }
}

// Playback started or relocated a block or two before a steep ramp's end: no pace has been seen
// before the host tells the new tempo, and the note on the ramp's last beat still plays once. Until
// the blocks' starts show a pace, over a block or a sixty-fourth of a beat, the player moves at the
// tempo told, up to half or twice the ramp's, which may move that note by up to that span.
TEST (PlayerRamp, AStartJustBeforeASteepRampsEndPlaysItsLastNoteOnce)
{
    const TempoRamp steep[] { { 145.0, 230.0, 2.0, 2.0 }, { 230.0, 145.0, 2.0, 2.0 }, { 60.0, 120.0, 2.0, 2.0 },
                              { 240.0, 120.0, 2.0, 2.0 } };
    for (const auto& ramp : steep)
        for (const int blockSize : { 32, 128, 1024 })
            for (const bool rounded : { false, true })
                for (double before = 0.003; before < 0.1; before += 0.007)
                {
                    RampingHost host { ramp, blockSize, true, rounded };
                    host.startPpq = ramp.endPpq() - before;
                    host.beats = 0.5 + before;
                    const double slowest = std::min (ramp.fromBpm, ramp.toBpm);
                    const double unmeasured = std::max<double> (blockSize, sampleRate * 60.0 / slowest / 64.0);
                    expectPlaysAsTheTempoTold (host, 64 + static_cast<int64_t> (unmeasured));
                    if (HasFatalFailure())
                        return;
                }
}

// A loop inside a steep ramp, from a beat before it or from its middle, whose end lies anywhere up
// to a block after the note a quarter beat before the ramp's end, so that the last piece of a pass
// takes any length: the whole block before that piece ends short of the loop's end, however near
// it the pace puts its end, and each note plays once in every pass, near its place.
TEST (PlayerRampSweep, ALoopInsideASteepRampPlaysEachNoteOnceInEveryPassWhereverItsEndLies)
{
    constexpr double note = 3.75;
    for (const auto& ramp : steepBothWays)
        for (const double loopStart : { 1.0, 2.5 })
            for (const int blockSize : { 256, 512, 1024 })
                for (int after = 1; after <= blockSize + 64; after += blockSize / 12 + 1)
                {
                    // Half a sample off the grid, so that the note never lies on a piece's last sample.
                    const double loopEnd = note + (after + 0.5) * ramp.tempoAt (note) / 60.0 / sampleRate;
                    RampingHost host { ramp, blockSize, true, false, 1.0, loopStart, loopEnd };
                    host.beats = loopStart - 1.0 + 4.0 * (loopEnd - loopStart);
                    const auto told = toldTruly (host);
                    for (const bool lags : { true, false })
                        for (const bool rounded : { false, true })
                        {
                            host.lags = lags;
                            host.rounded = rounded;
                            expectPlaysAs (host, told);
                            if (HasFatalFailure())
                                return;
                        }
                }
}

// A loop from the steady tempo before a steep ramp, or from inside it, to the ramp's end, with a
// note every sixteenth: after each jump the first block moves at the pace the last pass showed where
// it lands, not at the pace the ramp ended on, so the notes right after the loop's start keep their
// places in every pass.
TEST (PlayerRamp, TheFirstBlockAfterALoopsJumpMovesAtThePaceTheLastPassShowedThere)
{
    for (const auto& ramp : steepBothWays)
        for (const double loopStart : { 1.0, 2.5 })
            for (const int blockSize : { 256, 512, 1024 })
                for (const bool lags : { true, false })
                    for (const bool rounded : { false, true })
                    {
                        RampingHost host { ramp, blockSize, lags, rounded, 1.0, loopStart, ramp.endPpq() };
                        host.steps = 64;
                        host.beats = loopStart - 1.0 + 4.0 * (ramp.endPpq() - loopStart);
                        expectPlaysAsTheTempoTold (host);
                        if (HasFatalFailure())
                            return;
                    }
}

// The song's ramp changes while a loop inside it plays, under the same tempo told, as when its end
// tempo is edited: the ground the earlier passes showed no longer holds there. No note is dropped or
// played twice, and from the pass after the one the change came in, every note lies near its place.
TEST (PlayerRamp, ARampChangedWhileALoopPlaysInsideItIsFollowedFromThePassAfter)
{
    struct Change
    {
        TempoRamp before, after;
    };
    const Change changes[] { { { 230.0, 145.0, 2.0, 2.0 }, { 230.0, 100.0, 2.0, 2.0 } },
                             { { 145.0, 230.0, 2.0, 2.0 }, { 145.0, 280.0, 2.0, 2.0 } } };
    for (const auto& change : changes)
        for (const int blockSize : { 512, 1024 })
            for (const bool rounded : { false, true })
            {
                RampingHost host { change.before, blockSize, true, rounded, 1.0, 1.0, 3.9 };
                host.steps = 64;
                host.changedRamp = change.after;
                // Two passes before the change, four after.
                host.beats = 6.0 * (host.loopEnd - host.loopStart) - 0.01;
                const auto told = playRamp ([&] { auto truly = host; truly.lags = truly.rounded = false; return truly; }());
                const auto played = playRamp (host);
                ASSERT_EQ (played.noteOns.size(), told.noteOns.size()) << nameOf (host);
                ASSERT_GE (played.jumps.size(), 4u) << nameOf (host);
                for (size_t i = 0; i < played.noteOns.size(); ++i)
                {
                    const auto& p = played.noteOns[i];
                    const auto& t = told.noteOns[i];
                    ASSERT_EQ (p.pitch, t.pitch) << nameOf (host) << ": " << p << " played, " << t << " where the tempo is told";
                    if (t.sample >= played.jumps[2])
                        ASSERT_LE (std::abs (p.sample - t.sample), 64) << nameOf (host) << ": " << p << " played, " << t << " where the tempo is told";
                }
            }
}

namespace
{
// The host rolls from one place to past another, after a stop or relocated there while it rolls.
struct Roll
{
    double fromPpq;
    double toPpq;
    bool afterAStop;
};

std::string nameOf (const TempoRamp& ramp, int blockSize, bool rounded, const std::vector<Roll>& rolls)
{
    std::string name = std::to_string (ramp.fromBpm) + " to " + std::to_string (ramp.toBpm) + " bpm from beat "
                     + std::to_string (ramp.fromPpq) + ", blocks of " + std::to_string (blockSize) + (rounded ? ", rounded" : ", exact");
    for (const auto& roll : rolls)
        name += std::string (roll.afterAStop ? "; stop, " : "; ") + "roll from " + std::to_string (roll.fromPpq) + " to " + std::to_string (roll.toPpq);
    return name;
}

// The notes of the last roll, and the samples it began and ended at.
struct Rolled
{
    std::vector<NoteOn> noteOns;
    int64_t start = 0;
    int64_t end = 0;
};

Rolled playRolls (const TempoRamp& ramp, int blockSize, bool lags, bool rounded, const std::vector<Roll>& rolls)
{
    PlayerHarness h;
    h.player.prepare (sampleRate);
    h.play (evenSteps (16, 0.03));
    size_t before = 0;
    int64_t start = 0;
    for (const auto& roll : rolls)
    {
        if (roll.afterAStop)
            for (int block = 0; block < 4; ++block)
                h.block (blockSize, { ramp.toldAt (roll.fromPpq, lags), roll.fromPpq, false, true });
        before = noteOns (h).size();
        start = h.clock;
        for (double ppq = roll.fromPpq; ppq < roll.toPpq; ppq += blockSize * ramp.tempoAt (ppq) / 60.0 / sampleRate)
            h.block (blockSize, toldPosition (ramp, ppq, lags, rounded));
    }
    const auto all = noteOns (h);
    return { { all.begin() + static_cast<std::ptrdiff_t> (before), all.end() }, start, h.clock };
}

// Every roll ends where the tempo holds, between two notes, so that the last roll plays the same notes
// as where the tempo is told truly, each within 64 samples.
void expectRollsPlayAsTheTempoTold (const TempoRamp& ramp, int blockSize, const std::vector<Roll>& rolls)
{
    const auto told = playRolls (ramp, blockSize, false, false, rolls).noteOns;
    for (const bool rounded : { false, true })
    {
        const auto played = playRolls (ramp, blockSize, true, rounded, rolls).noteOns;
        ASSERT_EQ (played.size(), told.size()) << nameOf (ramp, blockSize, rounded, rolls);
        for (size_t i = 0; i < played.size(); ++i)
            ASSERT_TRUE (played[i].pitch == told[i].pitch && std::abs (played[i].sample - told[i].sample) <= 64)
                << nameOf (ramp, blockSize, rounded, rolls) << ": " << played[i] << " played, " << told[i] << " where the tempo is told";
    }
}
} // namespace

// A host that rolled through a steep ramp, telling its first tempo, and then starts again inside it,
// after a stop or relocated while it rolls: the first block moves at the pace that ground showed, also
// where it runs past the ramp's end, where the host told the new tempo.
TEST (PlayerRamp, AStartOnGroundRolledThroughBeforeMovesAtThePaceThatGroundShowed)
{
    const TempoRamp steep[] { { 240.0, 120.0, 2.0, 16.0 }, { 120.0, 60.0, 2.0, 16.0 }, { 230.0, 145.0, 2.0, 16.0 } };
    for (const auto& ramp : steep)
        for (const int blockSize : { 256, 512, 1024 })
            for (const bool afterAStop : { true, false })
                for (const double beat : { 17.0, ramp.endPpq() })
                    for (const int before : { 1, blockSize / 2, blockSize - 24, 500 })
                    {
                        if (before >= blockSize)
                            continue;
                        const double start = ramp.startPuttingBeforeTheEnd (beat, sampleRate, blockSize, before);
                        expectRollsPlayAsTheTempoTold (ramp, blockSize, { { 14.0, 20.1, true }, { start, 19.1, afterAStop } });
                        if (HasFatalFailure())
                            return;
                    }
    // Stopped and located, as a user does: near the ramp's end and rolled on, before its start and
    // rolled through it, and near its end again.
    const TempoRamp halving { 120.0, 60.0, 2.0, 16.0 };
    expectRollsPlayAsTheTempoTold (halving, 1024, { { 17.959, 19.1, true }, { 15.919, 20.1, true }, { 17.959, 19.1, true } });
}

// A start inside a ramp onto ground not rolled through since, or that only the first block of an
// earlier start lay on, moves at the tempo told or the pace last seen until the blocks show one: a
// note in those first blocks lies early by up to the share of a block the ramp's fastest tempo is
// above its slowest, or late by up to the share the slowest is below the fastest (a whole block early
// or half a block late where the tempo halves or doubles). From then on every note lies within 64
// samples of its place, and none plays twice or not at all.
TEST (PlayerRampSweep, AStartOnGroundNotRolledThroughIsOffInItsFirstBlocksByNoMoreThanTheRampsTemposAllow)
{
    const TempoRamp ramps[] { { 145.0, 230.0, 2.0, 16.0 }, { 230.0, 145.0, 2.0, 16.0 }, { 120.0, 240.0, 2.0, 16.0 },
                              { 240.0, 120.0, 2.0, 16.0 }, { 120.0, 60.0, 2.0, 16.0 }, { 140.0, 100.0, 32.0, 16.0 } };
    // Half a sample rounded either way, a tick of a rounding host at the slowest tempo, and a few more.
    constexpr int64_t slack = 40;
    for (const auto& ramp : ramps)
        for (const int blockSize : { 256, 1024 })
        {
            const double fastest = std::max (ramp.fromBpm, ramp.toBpm);
            const double slowest = std::min (ramp.fromBpm, ramp.toBpm);
            const auto early = static_cast<int64_t> (blockSize * (fastest / slowest - 1.0)) + slack;
            const auto late = static_cast<int64_t> (blockSize * (1.0 - slowest / fastest)) + slack;
            // Until the blocks have shown a pace over a sixty-fourth of a beat at the tempo told, and
            // the block after it.
            const auto firstBlocks = (static_cast<int64_t> (sampleRate * 60.0 / ramp.fromBpm / 64.0 / blockSize) + 2) * blockSize;
            for (double note = ramp.fromPpq; note <= ramp.endPpq(); note += ramp.overBeats / 4.0)
                for (int before = 1; before < 2 * blockSize; before += blockSize / 6 + 1)
                {
                    // From where `note` lies `before` samples after the start.
                    const double start = ramp.startPuttingBeforeTheEnd (note, sampleRate, blockSize, blockSize - before);
                    const double middle = ramp.fromPpq + 0.5 * ramp.overBeats;
                    const double nearStart = ramp.fromPpq + 0.05 * ramp.overBeats;
                    const double nearEnd = ramp.endPpq() - 0.05 * ramp.overBeats;
                    const std::vector<std::vector<Roll>> histories {
                        {},
                        // Half a beat of the ramp's far side rolled over, its first tempo told.
                        { note > middle ? Roll { nearStart, nearStart + 0.5, true } : Roll { nearEnd - 0.5, nearEnd, true } },
                        // Only the first block of an earlier start lay there.
                        { { start, start + 0.001, true }, { ramp.fromPpq - 2.0, ramp.fromPpq - 1.0, true } },
                    };
                    for (auto rolls : histories)
                    {
                        rolls.push_back ({ start, start + 1.1, true });
                        const auto told = playRolls (ramp, blockSize, false, false, rolls);
                        // The last blocks of a roll that ends inside the ramp may or may not reach a note.
                        const auto compared = static_cast<size_t> (std::count_if (told.noteOns.begin(), told.noteOns.end(),
                                                                                  [&] (const NoteOn& n) { return n.sample < told.end - 2 * blockSize; }));
                        for (const bool rounded : { false, true })
                        {
                            const auto played = playRolls (ramp, blockSize, true, rounded, rolls);
                            ASSERT_GE (played.noteOns.size(), compared) << nameOf (ramp, blockSize, rounded, rolls);
                            for (size_t i = 0; i < compared; ++i)
                            {
                                const auto& p = played.noteOns[i];
                                const auto& t = told.noteOns[i];
                                const bool first = t.sample - told.start < firstBlocks;
                                const int64_t off = p.sample - t.sample;
                                ASSERT_TRUE (p.pitch == t.pitch && off >= -(first ? early : 64) && off <= (first ? late : 64))
                                    << nameOf (ramp, blockSize, rounded, rolls) << ": " << p << " played, " << t << " where the tempo is told";
                            }
                        }
                    }
                }
        }
}

// A note a few samples before a loop's end, under the tick a rounding host puts a block's start on,
// plays in every pass where the host tells the loop's end as it lies, at a steady tempo as in a ramp.
// A host that tells the loop's end rounded to that tick puts the note on the loop's end itself, where
// no note plays before the jump.
TEST (PlayerRamp, ANoteAFewSamplesBeforeALoopsEndToldAsItLiesPlaysInEveryPass)
{
    const TempoRamp tempos[] { { 120.0, 120.0, 2.0, 2.0 }, { 230.0, 230.0, 2.0, 2.0 }, { 230.0, 145.0, 2.0, 2.0 }, { 145.0, 230.0, 2.0, 2.0 } };
    constexpr double note = 3.75;
    for (const auto& ramp : tempos)
        for (const int blockSize : { 256, 1024 })
            for (int after = 2; after <= 5; ++after)
            {
                const double loopEnd = note + (after + 0.5) * ramp.tempoAt (note) / 60.0 / sampleRate;
                RampingHost host { ramp, blockSize, true, true, 1.0, 2.5, loopEnd };
                host.beats = 1.5 + 4.0 * (loopEnd - host.loopStart);
                const auto told = toldTruly (host);
                ASSERT_EQ (std::count_if (told.begin(), told.end(), [] (const NoteOn& n) { return n.pitch == 40 + 15; }), 4) << nameOf (host);
                expectPlaysAs (host, told, 16);
                if (HasFatalFailure())
                    return;
            }
}
