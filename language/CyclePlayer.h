#pragma once

#include "language/BarLines.h"
#include "language/CycleSource.h"
#include "language/EventList.h"
#include "language/HostPace.h"
#include "language/PlayLimits.h"
#include "language/PlayPosition.h"
#include "language/PlaySettings.h"
#include "language/PlayedMessage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace quillmere
{

// Plays a CycleSource on the audio thread: keeps a clock in cycles, renders and
// shapes each new cycle, and queues note and controller messages at sample offsets.
// Sources arrive through a lock-free hand-over and are only ever deleted on the
// publishing (message) thread.
class CyclePlayer
{
public:
    static constexpr size_t eventCapacity = 1024;
    static constexpr int voiceCount = 64;
    static constexpr int32_t outputCapacity = 512;

    // Switch cycle meaning "take it at the next block"; every other value is a
    // cycle number, negative ones (host pre-roll) included.
    static constexpr int64_t atOnce = std::numeric_limits<int64_t>::min();

    CyclePlayer();
    ~CyclePlayer();
    CyclePlayer (const CyclePlayer&) = delete;
    CyclePlayer& operator= (const CyclePlayer&) = delete;

    void prepare (double newSampleRate) noexcept;
    void process (int numSamples, const PlayPosition& position, const PlaySettings& settings) noexcept;
    // The host played a block without the player (its bypass), which ended every note: the next block
    // does not go on from the last one, so what lay in the samples skipped is not caught up, nor a
    // pace measured across them.
    void skippedByHost() noexcept;

    void setSource (std::unique_ptr<CycleSource> source, int64_t switchAtCycle);
    // Takes back the published source the audio thread has not taken yet; false when there was none.
    bool withdrawPending();
    void collectRetired();

    // A published source has not been taken over yet; read on the message thread, where the
    // display follows what really plays after a loop or a jump back.
    bool hasPendingSource() const noexcept { return pending.load() != nullptr; }

    // Written by the block processing before process: the sample at which the cycle
    // clock restarts in the coming block, -1 for none.
    int32_t restartSample = -1;

    std::array<PlayedMessage, outputCapacity> output {};
    int32_t outputCount = 0;

    // Also read by the message thread for display and scheduling, hence atomic;
    // the audio thread writes them once per block.
    std::atomic<double> phase { 0.0 };
    std::atomic<int64_t> cycle { 0 };
    std::atomic<bool> sounding { false };

    // What the capacities cut lately, for any thread: the audio thread raises it once per block.
    PlayLimits limits() const noexcept;

private:
    struct Voice
    {
        int32_t pitch = 0;
        int32_t samplesLeft = 0;
        bool active = false;
        int32_t channel = 0;
        double startPpq = 0.0;  // where its note began
    };

    static constexpr int64_t nothingRendered = std::numeric_limits<int64_t>::min();

    // A source and the cycle it may take over at, handed to the audio thread as one, so that
    // neither can be paired with another publish's.
    struct PublishedSource
    {
        std::unique_ptr<CycleSource> source;
        int64_t switchAtCycle = atOnce;
    };

    void emit (const Event& event, int sampleOffset, double samplePpq, double samplesPerCycle,
               const PlaySettings& settings) noexcept;
    void allNotesOff (int sampleOffset) noexcept;
    void forgetVoices() noexcept;
    void takePending (int64_t cycleNow, bool cycleStart) noexcept;
    void deleteOffer (PublishedSource* offer);
    void playRestOfCycle (double blockPpq, double samplesPerCycle, const PlaySettings& settings) noexcept;
    void renderCycle (int64_t cycleNow, const PlaySettings& settings) noexcept;
    size_t catchUpIndex (double phaseNow, double lookBack) const noexcept;
    size_t firstEventAfter (double playedPhase) const noexcept;
    static double placedOnTheLoop (const PlayPosition& position, int numSamples, const HostPace::Judgement& pace,
                                   bool playsOn) noexcept;
    double anchorFor (const PlaySettings& settings) const noexcept;
    // Notes begun on their keys from `from` on, which a catch-up of what lies before `until` leaves out.
    struct Begun
    {
        double from;
        double until;
        bool holds (const Event& event, double at, const std::array<Voice, voiceCount>& voices) const noexcept;
    };

    std::optional<double> lineNotBegun (std::optional<BarLines::Move> barMove, bool cyclesOnBars) const noexcept;
    std::optional<Begun> begunSinceLine (std::optional<double> unheardLine, double tolerance) const noexcept;
    void renumberCycles (double cycleLength) noexcept;
    void countDownVoices (int sampleOffset) noexcept;
    void settleVoices (int sampleOffset) noexcept;
    void queue (const PlayedMessage& message) noexcept;
    void queueNoteOff (int sampleOffset, Voice& voice) noexcept;
    void publishLimits (bool playing) noexcept;

    std::atomic<PublishedSource*> pending { nullptr };
    // The offer the audio thread is reading; a publish that replaces it deletes it only once let go.
    std::atomic<PublishedSource*> weighing { nullptr };
    std::atomic<PublishedSource*> retired { nullptr };
    double anchorPpq = 0.0;  // where cycle 0 began
    double playedAnchor = 0.0;
    // A restart (a trigger) places cycle 0 where it happened, whatever the bars.
    bool restarted = false;
    double restartPpq = 0.0;
    BarLines bars;
    HostPace hostPace;
    bool followedHost = false;  // the last block that played followed the host's position
    PublishedSource* current = nullptr;
    bool currentSilent = true;  // no source, or an empty one
    EventList events { eventCapacity };
    int64_t renderedCycle = nothingRendered;
    int64_t previousCycle = 0;  // cycle of the last sample played
    size_t nextEvent = 0;
    double lastPpq = 0.0;
    double lastHostEnd = 0.0;  // where the host's position put the last block's end, before any placing
    double lastSamplePpq = 0.0;  // position of the last sample played
    double playedCycleBeats = 0.0;
    bool running = false;
    bool skippedEvents = false;  // samples passed without playing (bypass, no source)
    int32_t latestNoteOn = -1;   // the sample of this block's latest note started
    bool lastSampleBeganNote = false;
    std::array<Voice, voiceCount> voices {};
    int activeVoices = 0;
    // Voices count down lazily: samplesLeft is exact at block ends; during a block
    // a voice has samplesLeft - voiceElapsed left, and none ends before nearestEnd.
    int32_t voiceElapsed = 0;
    int32_t nearestEnd = std::numeric_limits<int32_t>::max();
    double sampleRate = 44100.0;
    double freePpq = 0.0;
    PlayLimits cutThisCycle;
    PlayLimits cutLastCycle;
    std::atomic<int64_t> eventsMade { 0 };
    std::atomic<int64_t> notesWithoutVoice { 0 };
    std::atomic<int64_t> messagesOverQueue { 0 };
};

} // namespace quillmere
