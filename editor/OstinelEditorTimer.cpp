/*
 * Each timer tick polls the processor and brings the editor's widgets up to date. The tick takes
 * one compile snapshot and one reading and hands them to every step, so the readout, caption
 * dimming, pending mark and status line all describe the same compiled state. The fields
 * seenTextVersion, seenNoteOnCount and seenInputSample hold what the last tick saw, so only
 * changes act. The groove check is cached in grooveAnswer, and hint and hintExpiry carry short
 * messages from elsewhere into the status line.
 */
#include "editor/OstinelEditor.h"

#include "editor/LanguageHelp.h"
#include "editor/Palette.h"
#include "editor/StatusStrings.h"
#include "processor/LimitMessages.h"
#include "processor/OstinelProcessor.h"
#include "vocabulary/Vocabulary.h"

#include <cstdlib>
#include <optional>

namespace
{
// Subtracted once per tick: a flash of 1 reaches 0 on the 13th tick (1 − 12 × 0.08 = 0.04, then
// clamped).
constexpr float flashStep = 0.08f;
constexpr float lightFade = 0.07f;
// Multiplies the shown level each tick, so a level of 1.0 falls to 0.86, then 0.74, once no louder
// peak arrives.
constexpr float meterDecay = 0.86f;
const juce::String separator = juce::String::fromUTF8 ("  \xc2\xb7  ");

// A fixed header line for screenshots, read once per process.
const std::optional<juce::String>& snapshotDevice()
{
    // A function-local static, so the environment is read on the first call only; later changes to
    // the variable are not seen.
    static const auto device = []() -> std::optional<juce::String>
    {
        if (const auto* value = std::getenv ("OSTINEL_SNAPSHOT_DEVICE"))
            return juce::String::fromUTF8 (value);
        return std::nullopt;
    }();
    return device;
}

void fade (ActivityLight& light)
{
    // An unlit light is not repainted; a light at 1 goes out after 15 ticks of 0.07.
    if (light.level > 0.0f)
    {
        light.level = juce::jmax (0.0f, light.level - lightFade);
        light.repaint();
    }
}

// Where each caption's setting makes a difference to the text.
bool keyApplies (const ReadoutFlags& f)
{
    return f.usesKeyNote || f.usesDegrees;
}

// Scale matters when degrees are typed or snapping is set, because either maps notes through the
// scale.
bool scaleApplies (const ReadoutFlags& f, const ostinel::Reading& r)
{
    return f.usesDegrees || r.snap != 0;
}

bool snapApplies (const ReadoutFlags& f)
{
    return f.usesNoteNames || f.usesChordSuffix || f.playsChords;
}

bool chordsApply (const ReadoutFlags& f)
{
    return f.usesChordSuffix || f.playsChords;
}
} // namespace

void OstinelEditor::timerCallback()
{
    // Taken once so that every step below works from the same compile result.
    const auto compiled = processor.compileSnapshot();
    // Undo stays enabled if either the editor's own typing history or the processor's history can
    // step back.
    undoButton.setEnabled (patternEditor.canUndoTyping() || processor.canUndo());

    // While the user types in the pattern editor, a new processor text is not pushed over what
    // they are writing.
    if (seenTextVersion != processor.textVersion.load (std::memory_order_relaxed) && ! patternEditor.hasEditorFocus())
        refreshFromProcessor();
    followChain();

    // Renewed each tick for 400 ms, so the hint lasts while the drag hovers and lapses shortly
    // after it leaves.
    if (dragOver)
        setHint ("Drop a MIDI clip to read it as notation", 400);

    if (flash > 0.0f)
    {
        flash = juce::jmax (0.0f, flash - flashStep);
        mutateButton.flash = flash;
        mutateButton.repaint();
        cycleBar.flash = flash;
    }

    takeLoopLength (compiled.current);
    // Only what moved is repainted: a stopped window costs nothing.
    cycleBar.refresh();
    slotStrip.refresh();
    showKeyboardForTrigger();
    fadeLights();

    const float peak =
        auditionToggle.getToggleState() ? processor.auditionPeak() : 0.0f;
    // The meter follows the larger of the new peak and its decayed level; with audition off the
    // peak is 0 and it only decays.
    levelMeter.setLevel (juce::jmax (peak, levelMeter.level * meterDecay));

    writeHostLine();
    const auto reading = processor.currentReading();
    readoutLabel.setText (readoutText (compiled, reading), juce::dontSendNotification);
    dimCaptions (compiled.flags, reading);
    lockTempoField();
    patternEditor.setPending (compiled.pending != nullptr);
    writeStatusLine (compiled);
}

// A chain that a host loaded shows as a loaded text does; while the user types in the field,
// what they type stays.
void OstinelEditor::followChain()
{
    if (chainField.hasKeyboardFocus (true))
        return;
    if (const auto chain = processor.chainText(); chain != chainField.getText())
        chainField.setText (chain, false);
}

void OstinelEditor::takeLoopLength (const std::shared_ptr<const quillmere::Pattern>& current)
{
    // Comparing with the locked weak pointer makes the loop length be read only when a different
    // pattern object arrives.
    if (current == nullptr || current == loopPattern.lock())
        return;

    loopPattern = current;
    // Clamped to at least 1, so a pattern with zero length still gives the cycle bar a positive
    // period.
    cycleBar.period = juce::jmax<int64_t> (1, current->loopLength());
}

void OstinelEditor::showKeyboardForTrigger()
{
    // Any trigger choice after the first item shows the keyboard; layout is redone only when
    // visibility actually changes.
    const bool show = triggerBox.getSelectedId() > 1;
    if (show == keyboard.isVisible())
        return;

    keyboard.setVisible (show);
    resized();
}

void OstinelEditor::fadeLights()
{
    // A change in the ring's running total means note-ons went out since the last tick, which
    // relights the output light.
    const auto noteOns = static_cast<int32_t> (processor.noteOnRing.total());
    if (noteOns != seenNoteOnCount)
    {
        seenNoteOnCount = noteOns;
        outLight.level = 1.0f;
        outLight.repaint();
    }
    fade (outLight);

    const auto inputSample = processor.lastInputSample.load (std::memory_order_relaxed);
    if (inputSample != seenInputSample)
    {
        seenInputSample = inputSample;
        inLight.level = 1.0f;
        inLight.repaint();
    }
    fade (inLight);
}

void OstinelEditor::writeHostLine()
{
    juce::String text;
    // Order of precedence: the snapshot override, then the host's line, then the MIDI-only note,
    // then the audio device status.
    if (snapshotDevice().has_value())
        text = *snapshotDevice();
    else if (inHost())
        text = hostHint.line;
    else if (audioDeviceOpen() && ! auditionToggle.getToggleState() && ! bypassToggle.getToggleState())
        // Only then is the pattern's MIDI all that goes out: without a device nothing plays at all,
        // and Bypass keeps the pattern from the port too.
        text = "audition off: MIDI only";
    else
        text = audioDeviceStatus();
    hostLine.setText (text, juce::dontSendNotification);
}

juce::String OstinelEditor::readoutText (const CompileSnapshot& compiled, const ostinel::Reading& reading) const
{
    const auto key = processor.key.load();
    // Parts are joined by the separator; the chord and hint parts appear only when they are
    // non-empty.
    auto text = "x = " + noteName (key.note);
    if (key.offset != 0)
        text << " held";
    text << separator << ostinel::Vocabulary::instance().keyText (reading);
    const auto chord = processor.currentChordName();
    if (chord.isNotEmpty())
        text << separator << "on " << chord;
    if (const auto readout = readoutHint (compiled, reading, chord); readout.isNotEmpty())
        text << separator << readout;
    return text;
}

juce::String OstinelEditor::readoutHint() const
{
    return readoutHint (processor.compileSnapshot(), processor.currentReading(), processor.currentChordName());
}

juce::String OstinelEditor::readoutHint (const CompileSnapshot& compiled, const ostinel::Reading& reading,
                                         const juce::String& chord) const
{
    // The checks run in a fixed order and the first that fails gives the hint, so at most one hint
    // is shown.
    if (! grooveMovesCycle (compiled, reading))
        return grooveBox.getText() + " finds nothing to move here: it needs notes between the beats";

    const auto& flags = compiled.flags;
    if (! scaleApplies (flags, reading))
        return "Scale: type degrees (0 2 4), or set Snap";
    if (flags.usesDegrees && chord.isEmpty())
        return "Harmony: write chords = 1'm7 4'7 0'maj7 and degrees follow it";
    if (! chordsApply (flags))
        return "Chords: stack notes ([c3, e3, g3] or c3'maj)";
    if (! keyApplies (flags))
        return "Key: type x, or degrees (0 2 4)";
    return {};
}

// The check renders the cycle, so it is asked again only when the cycle or what shapes it moved.
bool OstinelEditor::grooveMovesCycle (const CompileSnapshot& compiled, const ostinel::Reading& reading) const
{
    GrooveQuestion question;
    question.cycle = processor.playState().cycle;
    question.current = compiled.current;
    question.chords = compiled.chords;
    question.feel = processor.feelSnapshot();
    question.reading = reading;
    // The cached answer is reused until any part of the question differs, or when no answer has
    // been computed yet.
    if (! (question == grooveAnswer.question) || ! grooveAnswer.known)
        grooveAnswer = {question, processor.grooveAffectsCycle(), true};
    return grooveAnswer.moves;
}

bool OstinelEditor::GrooveQuestion::operator== (const GrooveQuestion& other) const
{
    // Feel is compared through swing and groove only.
    return cycle == other.cycle && current == other.current && chords == other.chords &&
           feel.swing == other.feel.swing && feel.groove == other.feel.groove && reading == other.reading;
}

void OstinelEditor::dimCaptions (const ReadoutFlags& flags, const ostinel::Reading& reading)
{
    // Each caption uses the same test that the readout hint uses, so the dimming agrees with the
    // hint text.
    setDimmed (keyLabel, keyApplies (flags));
    setDimmed (scaleLabel, scaleApplies (flags, reading));
    setDimmed (snapLabel, snapApplies (flags));
    setDimmed (chordsLabel, chordsApply (flags));
}

void OstinelEditor::lockTempoField()
{
    if (tempoField == nullptr)
        return;

    // Locked only while sync is on its first choice and the host supplies a tempo; a locked field
    // takes no mouse clicks.
    const bool locked = syncBox.getSelectedId() == 1 && processor.hostTempo.load (std::memory_order_relaxed);
    // Returning when nothing changed keeps the field from repainting on every tick.
    if (locked == tempoField->locked)
        return;
    tempoField->locked = locked;
    tempoField->setInterceptsMouseClicks (! locked, ! locked);
    tempoField->repaint();
}

void OstinelEditor::writeStatusLine (const CompileSnapshot& compiled)
{
    // A negative position means no error; an error wins over both the hint and the limit message.
    if (compiled.errorPosition >= 0)
    {
        patternEditor.setError (compiled.errorPosition, compiled.errorMessage);
        statusLabel.setColour (juce::Label::textColourId, Palette::alert);
        statusLabel.setText (compiled.errorMessage, juce::dontSendNotification);
        return;
    }

    // Clears any underline left from an earlier error.
    patternEditor.setError (-1, {});
    // A hint set through setHint stays until its expiry time in milliseconds, then limits or an
    // empty line take its place.
    if (juce::Time::currentTimeMillis() < hintExpiry)
    {
        statusLabel.setColour (juce::Label::textColourId, Palette::muted);
        statusLabel.setText (hint, juce::dontSendNotification);
    }
    else if (const auto cut = limitMessage (processor.playLimits()); cut.isNotEmpty())
    {
        // What plays is not all the text asks for: said as plainly as an error.
        statusLabel.setColour (juce::Label::textColourId, Palette::alert);
        statusLabel.setText (cut, juce::dontSendNotification);
    }
    else
        statusLabel.setText ({}, juce::dontSendNotification);
}
