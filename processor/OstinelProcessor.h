#pragma once

#include "language/CyclePlayer.h"
#include "language/Compiler.h"
#include "language/Pattern.h"
#include "processor/AtomicKey.h"
#include "processor/AtomicText.h"
#include "processor/AuditionSynth.h"
#include "processor/CompileSnapshot.h"
#include "processor/FeelSnapshot.h"
#include "processor/Glide.h"
#include "processor/Imported.h"
#include "processor/MidiHandOver.h"
#include "processor/NoteOnRing.h"
#include "processor/OnScreenKeyboard.h"
#include "processor/ParameterNews.h"
#include "processor/ParameterValues.h"
#include "processor/PassedNotes.h"
#include "processor/PlayState.h"
#include "processor/Preset.h"
#include "processor/ShownText.h"
#include "processor/TimeSignature.h"
#include "processor/UndoHistory.h"
#include "vocabulary/Reading.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The audio processor of the plug-in and the standalone program: parameters, state tree,
// compiled sources, the real-time player and the MIDI output.
//
// The editor and the standalone program reach it only through its boundary: the getters and
// snapshots below, each safe on the message thread while a host saves, loads or plays on threads
// of its own; the readouts, atomics that anyone may load; and the commands, each of which takes
// the lock it needs. The state tree is not part of it.
class OstinelProcessor : public juce::AudioProcessor, private juce::Timer
{
public:
    // One table entry per pitch word a pattern can produce.
    static constexpr int numPitchCodes = 8832;

    OstinelProcessor();
    ~OstinelProcessor() override;

    const juce::String getName() const override { return "Ostinel"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return wrapperType != wrapperType_Standalone; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // As setStateInformation; false, having changed nothing, when the bytes are no saved state.
    bool loadState (const void* data, int sizeInBytes);
    // What a fresh instance holds: the default pattern and every parameter's default.
    void resetToDefaultState();
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    // Ours, so that a host shows one Bypass and its own bypass switches ours.
    juce::AudioProcessorParameter* getBypassParameter() const override;

    // The parameter with that ID, for a control bound to it; null when there is none.
    juce::RangedAudioParameter* parameter (const juce::String& id) const;

    ostinel::Reading currentReading() const;
    juce::String getPattern() const;
    void setPattern (const juce::String& text);
    // False, publishing nothing, when the text does not compile: the last good source plays on.
    bool compileAndPublish (bool immediate);
    quillmere::CompileResult compileText (const juce::String& text) const;
    quillmere::Pattern compileChords (const juce::String& text) const;

    void renderCycle (int64_t cycle, quillmere::EventList& out) const;
    void renderChords (int64_t cycle, quillmere::EventList& out) const;
    juce::String currentChordName() const;
    std::vector<int> notesOfWord (const juce::String& word) const;
    int noteForCode (int pitchWord) const;
    int velocityOf (const quillmere::Event& event) const;
    quillmere::GrooveTemplate currentGroove() const;

    // The 25 ms timer's work, callable on its own so that tests can drive it tick by tick.
    void timerTick();
    std::vector<int> chainSlots() const;
    juce::String chainText() const;
    void setChainText (const juce::String& text);

    // Commands of the editor; all on the message thread.
    int currentSlot() const;
    juce::String slotText (int slot) const;
    bool isSlotEmpty (int slot) const;
    juce::String slotName (int slot) const;
    void selectSlot (int slot, bool pushUndo);
    // The live text, its slot and its text version, read at once.
    ShownText shownText() const;
    // The user's text for the slot that was showing when it was typed. Returns the text version
    // the typed text stands at when it became the live text, none when it went to a slot the
    // chain has left.
    std::optional<int32_t> setTypedText (int slot, const juce::String& text);
    int mutateIntent() const;
    void setMutateIntent (int intent);
    bool mutate (int intent);
    void pushUndo (const juce::String& text);
    void undo();
    bool canUndo() const;
    void setPlainParameterValue (const char* id, float plainValue);
    void applyPreset (const Preset& preset);
    Preset currentAsPreset (const juce::String& name) const;
    void reloadUserPresets();
    std::vector<Preset> userPresets() const;
    void applyImported (const Imported& imported);
    FeelSnapshot feelSnapshot() const;
    bool grooveAffectsCycle() const;
    int64_t cyclesUntilEvolve() const;
    // The cycle for which an evolution is scheduled, whose candidate is committed once it plays;
    // nothing when none is. Cycles before the first are negative.
    std::optional<int64_t> scheduledEvolveCycle() const;
    // True once after a fresh instance made its first-run mark: the caller shows its first-run
    // hint, and the mark is gone.
    bool takeFirstRunMark();

    // Where the player stood after its last block, and the audition synthesiser's last peak.
    PlayState playState() const noexcept;
    float auditionPeak() const noexcept;

    // The on-screen keyboard's state. Message thread only: the audio thread never takes its lock.
    juce::MidiKeyboardState& onScreenKeyboard() noexcept { return keyboard.state(); }

    // The MIDI the blocks send, in the standalone program, where the program's own thread sends it
    // on and the blocks return no MIDI; null in a plug-in, whose host takes the blocks' MIDI.
    MidiHandOver* outgoingMidi() noexcept { return outgoing.get(); }

    // Writes the loop about to play as a MIDI file of this instance's own; the returned file
    // does not exist when it could not be written.
    juce::File writeMidiClip();
    Imported textFromMidi (const juce::File& file) const;

    // The processor's own parts, public so that its tests can reach them, as are evolve's texts,
    // the chain's place, the seeds and the undo history below; none is part of the boundary.
    juce::AudioProcessorValueTreeState parameters;
    // The state's own properties ("pattern", "slot", "slot0" to "slot7", "chain", "mutateIntent",
    // "firstrun"), under messageLock; a save writes them on the parameters' tree. They are kept
    // off that tree, which the framework's timer writes into on the message thread under a lock
    // of its own, while a host may load a state on its thread.
    juce::ValueTree stateProperties;
    quillmere::CyclePlayer player;
    AuditionSynth auditionSynth;

    // Readouts of the boundary: the raw parameter values, and what the audio thread writes for the
    // interface. Relaxed atomics, as a value one block old is as good as the newest.
    const ParameterValues values;
    std::atomic<double> lastBpm { 120.0 };
    std::atomic<bool> hostTempo { false };
    AtomicTimeSignature timeSignature;
    AtomicKey key;
    // Set before playback; the interface reads it as its time base.
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int64_t> sampleCounter { 0 };
    std::atomic<int64_t> lastInputSample { -1 };
    NoteOnRing noteOnRing;

    // The results of the last compile, for the editor.
    CompileSnapshot compileSnapshot() const;

    // What the player's fixed capacities cut lately; any thread.
    quillmere::PlayLimits playLimits() const noexcept { return player.limits(); }

    // The text the user last set, which evolve keeps its candidates related to.
    AtomicText evolveAnchor;
    AtomicText evolvedText;
    int32_t chainIndex = -1;
    int64_t lastChainCycle = -1;

    // Source of the mutation and evolve seeds.
    juce::Random random;
    UndoHistory undoHistory;
    // Counts the text changes the processor made itself, so the editor knows to reload: a readout
    // of the boundary. Raised only under messageLock, in the same step that changes the text;
    // atomic so that the editor's tick may look at it without the lock.
    std::atomic<int32_t> textVersion { 0 };

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    void timerCallback() override;
    // Makes a saved state's tree the processor's state.
    void applyState (const juce::ValueTree& saved);

    // Normalised values for parameters, in the order the host is told of them.
    using ParameterSettings = std::vector<std::pair<juce::RangedAudioParameter*, float>>;
    // The settings that give each parameter named its plain value, snapped to a legal one; a name
    // that no parameter has is left out.
    ParameterSettings plainSettings (std::initializer_list<std::pair<const char*, float>> plainValues) const;
    // How the host hears of the parameters that a change moved: as the user's gesture (a preset)
    // or without one (a state load, an imported clip).
    enum class Telling { withoutGesture, asGesture };
    // Sets the parameters quietly and makes the rest of the change (alsoUnderLock) in one step
    // under messageLock, so that a save sees all of it or none of it. Once the lock is released,
    // tells the host of each parameter whose value moved, in the settings' order: a host told
    // may save on another thread and wait for it. Until then the raw values that the readouts
    // and the compile read keep the old settings.
    void changeInOneStep (const ParameterSettings& settings, Telling telling, const std::function<void()>& alsoUnderLock);
    // Compiles a loaded text, which takes over at once; one that does not compile silences the
    // pattern the load replaced.
    void compileAndPublishLoaded();
    // Makes the compiled pattern what plays and shows, from the next cycle while playing or at once.
    void publish (const quillmere::Pattern& main, const quillmere::Pattern& chordsPattern,
                  const ostinel::Reading& reading, bool immediate);
    // Makes the text the live pattern and evolve's anchor without compiling it; under messageLock.
    void holdPattern (const juce::String& text);
    // Makes the slot current, keeping the live text in the slot left, and returns the text the
    // slot holds; under messageLock. The caller makes a text the live pattern.
    juce::String enterSlot (int slot);

    void followPlayedPattern (int64_t cycle);
    void playChain (int64_t cycle);
    void evolve (int64_t cycle);
    void scheduleEvolution (int64_t nextCycle);
    // The player took the scheduled evolution's candidate, which the text does not hold yet.
    bool evolutionSounding() const;
    void commitEvolution();
    // What sounds until a new source takes over at the next cycle: the evolution the player took,
    // when a new text replaces it before it was committed.
    void showSoundingEvolution();
    // Gives up the scheduled evolution before it is committed.
    void dropEvolution();
    int evolveEvery() const;
    void runBlock (void (OstinelProcessor::*block) (juce::AudioBuffer<float>&, juce::MidiBuffer&),
                   juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void playBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void passBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    juce::MidiBuffer& takeIntoOwnRoom (juce::MidiBuffer& midi) noexcept;
    void sendOutgoing (juce::MidiBuffer& room) noexcept;

    // What every output message of one block shares.
    struct BlockOutput
    {
        int channel;
        int drumChannel;
        int velocity;
        double samplesPerCycle;
        int numSamples;
        Key key;
    };

    quillmere::PlayPosition readPosition (TimeSignature& signature);
    void mergeKeyboard (const juce::MidiBuffer& midi);
    void passInputNotes (juce::MidiBuffer& midi);
    void readInputNotes (const juce::MidiBuffer& midi, int trigger);
    void writeController (const quillmere::PlayedMessage& message, const BlockOutput& block, juce::MidiBuffer& midi);
    void writeNote (const quillmere::PlayedMessage& message, const BlockOutput& block, juce::MidiBuffer& midi);
    void advanceGlide (int channel, int endSample, juce::MidiBuffer& midi);
    void sendBendRange (int channel, int offset, juce::MidiBuffer& midi);
    void endSoundingNotes (int offset, juce::MidiBuffer& midi);
    void centreBends (int offset, juce::MidiBuffer& midi);
    void resetOutputTables() noexcept;
    void silenceIfPending (juce::MidiBuffer& midi);

    int32_t playedKey = -1;
    bool auditionWasOn = false;
    // Set where no MIDI buffer is at hand; the next block ends every sounding note.
    bool silencePending = false;
    int32_t soundingNotes = 0;
    int32_t sentNote[numPitchCodes];
    int32_t sentChannel[numPitchCodes];
    int32_t lastNote[17] {};
    bool bendOffCentre[17] {};
    Glide glides[17] {};
    bool bendRangeSent[17] {};
    juce::MidiBuffer passThrough;
    PassedNotes passedNotes;
    // The host's short input messages with the on-screen keyboard's notes merged in.
    juce::MidiBuffer keyboardInput;
    OnScreenKeyboard keyboard;
    // Made in the standalone program only, with the room its blocks work in.
    std::unique_ptr<MidiHandOver> outgoing;
    juce::MidiBuffer ownRoom;

    // Message-side results of the last compile, under messageLock.
    CompileSnapshot compiled;
    // The musical context the last compile read; the timer compiles again when the parameters
    // have moved from it.
    ostinel::Reading compiledReading;
    std::optional<int64_t> evolveAt;
    // The user's own presets, read from their folder; under messageLock.
    std::vector<Preset> presets;

    // How the host hears of the values that the processor's own changes set.
    ParameterNews parameterNews;

    // Guards the state tree, the message-side results and the compile against a host that saves
    // or loads state on its own thread; the audio thread never takes it.
    juce::CriticalSection messageLock;

    // Made on the first export, so that two instances never write one clip file.
    juce::File clipFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstinelProcessor)
};
