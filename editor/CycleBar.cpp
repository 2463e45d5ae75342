#include "editor/CycleBar.h"

#include "editor/Palette.h"
#include "processor/OstinelProcessor.h"
#include "vocabulary/Vocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr float left = 14.0f;
constexpr double litSeconds = 0.25;
const juce::String separator = juce::String::fromUTF8 ("  \xc2\xb7  ");

// Sharps and octave, middle C (60) being C3; empty outside the MIDI range.
juce::String noteName (int note)
{
    return note >= 0 && note <= 127 ? juce::MidiMessage::getMidiNoteName (note, true, true, 3) : juce::String();
}

juce::Colour baseColourOf (int pitchWord)
{
    if (pitchWord >= 256 && pitchWord <= 383)
        return Palette::pink;
    if (pitchWord >= 128 && pitchWord <= 255)
        return Palette::amber;
    return Palette::ink;
}

// Louder events draw brighter; lit ones draw opaque.
juce::Colour barColour (juce::Colour base, int velocity, float litLevel)
{
    const auto v = juce::jlimit (0.35f, 1.0f, (float)velocity / 127.0f);
    const auto brightness = juce::jmin (1.0f, base.getBrightness() * (0.55f + 0.45f * v));
    return juce::Colour::fromHSV (base.getHue(), base.getSaturation(), brightness, 1.0f)
        .withAlpha (0.55f + 0.45f * litLevel);
}

// Developer traces, switched on by an environment variable looked up once.
struct PaintTrace
{
    bool on = std::getenv ("OSTINEL_TRACE_PAINT") != nullptr;
    double startMs = -1.0;
    int frames = 0;
    juce::String lastLit;
};

PaintTrace& paintTrace()
{
    static PaintTrace trace;
    return trace;
}
} // namespace

bool CycleBar::RenderKey::operator== (const RenderKey& other) const
{
    return cycle == other.cycle && feel.swing == other.feel.swing && feel.drift == other.feel.drift &&
           feel.gate == other.feel.gate && feel.driftVaries == other.feel.driftVaries &&
           feel.humanise == other.feel.humanise && feel.groove == other.feel.groove &&
           reading.scale == other.reading.scale && reading.root == other.reading.root &&
           reading.octave == other.reading.octave && reading.snap == other.reading.snap &&
           reading.voicing == other.reading.voicing && reading.inversion == other.reading.inversion &&
           key.note == other.key.note && key.offset == other.key.offset && current == other.current &&
           pending == other.pending;
}

CycleBar::CycleBar (OstinelProcessor& owner) : processor (owner)
{
    setInterceptsMouseClicks (false, false);
}

CycleBar::RenderKey CycleBar::readKey (int64_t cycle) const
{
    const auto compiled = processor.compileSnapshot();
    RenderKey key;
    key.cycle = cycle;
    key.feel = processor.feelSnapshot();
    key.reading = processor.currentReading();
    key.key = processor.key.load();
    key.current = compiled.current;
    key.pending = compiled.pending;
    return key;
}

void CycleBar::refreshEvents (int64_t cycle)
{
    auto key = readKey (cycle);
    if (key == rendered)
        return;
    rendered = std::move (key);

    processor.renderCycle (cycle, events);
    processor.renderChords (cycle, chords);
    const auto& feel = rendered.feel;
    events.applyGroove (cycle, processor.currentGroove(), feel.swing, feel.drift, feel.driftVaries);
    events.applyHumanise (cycle, feel.humanise, feel.driftVaries);

    eventNotes.clear();
    lanes.clear();
    for (size_t i = 0; i < events.count; ++i)
    {
        const auto note = processor.noteForCode (events[i].pitch);
        eventNotes.push_back (note);
        if (std::find (lanes.begin(), lanes.end(), note) == lanes.end())
            lanes.push_back (note);
    }
    std::sort (lanes.begin(), lanes.end());
}

int CycleBar::laneOf (int note) const
{
    const auto found = std::find (lanes.begin(), lanes.end(), note);
    return found == lanes.end() ? -1 : (int)(found - lanes.begin());
}

// Each recent note-on lights the event of its note whose start is circularly nearest to the
// phase it was sent at.
void CycleBar::lightRecentNotes()
{
    lit.assign (events.count, 0.0f);
    if (events.count == 0)
        return;

    const auto recent = processor.noteOnRing.recent();
    const auto now = processor.sampleCounter.load (std::memory_order_relaxed);
    const auto rate = std::max (processor.sampleRate.load (std::memory_order_relaxed), 1.0);
    for (uint32_t r = 0; r < recent.count; ++r)
    {
        const auto& record = recent.records[r];
        const auto age = (double)(now - record.sampleTime) / rate;
        if (age < 0.0 || age > litSeconds)
            continue;

        int nearest = -1;
        double nearestDistance = 0.0;
        for (size_t k = 0; k < events.count; ++k)
        {
            if (eventNotes[k] != record.note)
                continue;
            const auto apart = std::abs (record.phase - events[k].start);
            const auto distance = std::min (apart, 1.0 - apart);
            if (nearest < 0 || distance < nearestDistance)
            {
                nearest = (int)k;
                nearestDistance = distance;
            }
        }
        if (nearest >= 0)
            lit[(size_t)nearest] = std::max (lit[(size_t)nearest], (float)(1.0 - 4.0 * age));
    }
}

void CycleBar::paint (juce::Graphics& g)
{
    const auto played = processor.playState();
    const auto cycle = played.cycle;
    const auto phase = played.phase;
    const bool sounding = played.sounding;
    refreshEvents (cycle);
    const bool hasPattern = rendered.current != nullptr && ! rendered.current->isEmpty();

    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    const auto plotW = std::max (0.0f, w - 28.0f);
    const auto top = chords.count > 0 ? 42.0f : 28.0f;
    const auto laneAreaH = std::max (0.0f, std::max (0.0f, h - top) - 10.0f);
    const auto labelW = std::min (plotW, 52.0f);
    const auto gridW = std::max (0.0f, plotW - labelW - 8.0f);
    const auto laneCount = std::max<size_t> (1, lanes.size());
    const auto laneH = laneAreaH / (float)laneCount;

    g.setColour (Palette::field);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);

    for (int i = 0; i <= 4; ++i)
    {
        g.setColour (Palette::brightened (Palette::line, i == 0 || i == 4 ? 0.5f : 0.2f));
        g.fillRect (left + (float)i * gridW * 0.25f - 0.5f, top, 1.0f, laneAreaH);
    }

    g.setColour (Palette::atAlpha (Palette::background, 0.35f));
    for (size_t j = 0; j < laneCount; j += 2)
        g.fillRect (left, top + (float)j * laneH, gridW, laneH);

    lightRecentNotes();
    drawEvents (g, {left, top, gridW, laneAreaH}, hasPattern);
    if (chords.count > 0)
        drawChordNames (g, top, gridW, phase);
    drawLaneLabels (g, {left + plotW - labelW, top, labelW, laneAreaH}, laneH);
    drawStatus (g, plotW, cycle);

    g.setColour (Palette::atAlpha (Palette::ink, sounding ? 0.95f : 0.4f));
    g.fillRoundedRectangle (left + (float)phase * gridW - 1.0f, top - 4.0f, 2.0f, laneAreaH + 8.0f, 1.0f);

    if (flash > 0.001f)
    {
        g.setColour (Palette::atAlpha (Palette::amber, 0.6f * flash));
        g.drawRoundedRectangle (0.75f, 0.75f, std::max (0.0f, w - 1.5f), std::max (0.0f, h - 1.5f), 10.0f, 1.5f);
    }

    trace (phase);
}

void CycleBar::drawEvents (juce::Graphics& g, juce::Rectangle<float> area, bool hasPattern)
{
    if (events.count == 0)
    {
        g.setColour (Palette::muted);
        g.setFont (juce::Font (13.0f));
        g.drawText (hasPattern ? "rest this cycle" : "type a pattern above", area, juce::Justification::centred, true);
        return;
    }

    const auto laneH = area.getHeight() / (float)std::max<size_t> (1, lanes.size());
    const auto gate = juce::jlimit (0.01, 1.0, rendered.feel.gate);
    for (size_t k = 0; k < events.count; ++k)
    {
        const auto lane = laneOf (eventNotes[k]);
        if (lane < 0)
            continue;
        const auto& event = events[k];
        const auto x = area.getX() + (float)event.start * area.getWidth();
        const auto width = std::max (
            3.0f, (float)(gate * event.length * juce::jlimit (0.01, 4.0, event.gate)) * area.getWidth() - 2.0f);
        const auto y = area.getY() + (float)lane * laneH + 1.5f;
        g.setColour (barColour (baseColourOf (event.pitch), processor.velocityOf (event), lit[k]));
        g.fillRoundedRectangle (x, y, width, std::max (3.0f, laneH - 3.0f), 2.5f);
    }
}

void CycleBar::drawChordNames (juce::Graphics& g, float top, float gridW, double phase)
{
    g.setFont (juce::Font (11.0f));
    double previous = -1.0;
    for (size_t i = 0; i < chords.count; ++i)
    {
        const auto t = chords[i].start;
        if (std::abs (t - previous) <= 1e-9)
            continue;
        previous = t;

        const auto name = ostinel::Vocabulary::instance().chordName (chords, t + 1e-6);
        if (name.isEmpty())
            continue;
        const auto x = left + (float)t * gridW;
        g.setColour (Palette::brightened (Palette::line, 0.35f));
        g.fillRect (x - 0.5f, top - 12.0f, 1.0f, 10.0f);
        g.setColour (phase >= t - 1e-9 ? Palette::atAlpha (Palette::amber, 0.9f) : Palette::muted);
        g.drawText (name, juce::Rectangle<float> (x + 3.0f, top - 17.0f, 70.0f, 13.0f),
                    juce::Justification::centredLeft, true);
    }
}

void CycleBar::drawLaneLabels (juce::Graphics& g, juce::Rectangle<float> area, float laneH)
{
    g.setFont (juce::Font (juce::jlimit (9.0f, 12.0f, laneH - 3.0f)));
    const auto keyNote = processor.key.load().note;
    for (size_t k = 0; k < lanes.size(); ++k)
    {
        g.setColour (lanes[k] == keyNote ? Palette::amber : Palette::muted);
        g.drawText (noteName (lanes[k]),
                    juce::Rectangle<float> (area.getX(), area.getY() + (float)k * laneH, area.getWidth(),
                                            std::max (0.0f, laneH)),
                    juce::Justification::centredLeft, true);
    }
}

void CycleBar::drawStatus (juce::Graphics& g, float plotW, int64_t cycle)
{
    const auto rowH = std::max (0.0f, std::min ((float)getHeight(), 28.0f) - 9.0f);
    auto textX = left;
    auto textW = plotW;
    const auto position = ((cycle % period) + period) % period;
    if (period >= 2)
    {
        const auto m = (int)std::min<int64_t> (period, 16);
        const auto dotsW = std::min ({(float)m * 15.0f, plotW * 0.35f, plotW});
        for (int j = 0; j < m; ++j)
        {
            g.setColour (j == position ? Palette::amber : Palette::brightened (Palette::line, 0.4f));
            g.fillRoundedRectangle (left + (float)j * dotsW / (float)m, rowH / 2.0f + 7.0f, dotsW / (float)m - 4.0f,
                                    4.0f, 2.0f);
        }
        const auto gap = std::min (plotW - dotsW, 12.0f);
        textX = left + dotsW + gap;
        textW = plotW - dotsW - gap;
    }

    g.setColour (Palette::muted);
    g.setFont (juce::Font (11.0f));
    const juce::Rectangle<float> row (textX, 9.0f, textW, rowH);
    g.drawText (keyText(), row, juce::Justification::centredLeft, true);
    g.drawText (cycleText (cycle), row, juce::Justification::centredRight, true);
}

juce::String CycleBar::keyText() const
{
    return noteName (processor.key.load().note) + separator +
           juce::String (ParameterValues::integer (processor.values.velocity));
}

juce::String CycleBar::cycleText (int64_t cycle) const
{
    auto text = "cycle " + juce::String (cycle + 1);
    if (period > 1)
        text << separator << juce::String ((cycle % period + period) % period + 1) << "/" << juce::String (period);
    const auto untilEvolve = processor.cyclesUntilEvolve();
    if (untilEvolve == 0)
        text << separator << "evolving";
    else if (untilEvolve > 0)
        text << separator << "evolves in " << juce::String (untilEvolve);
    if (rendered.pending != nullptr)
        text << separator << "new pattern at the next bar";
    return text;
}

void CycleBar::trace (double phase)
{
    auto& state = paintTrace();
    if (! state.on)
        return;

    if (state.startMs < 0.0)
        state.startMs = juce::Time::getMillisecondCounterHiRes();
    if (++state.frames % 30 == 0)
        std::fprintf (stderr, "[paint] %d frames in %.1fs, phase %.3f\n", state.frames,
                      (juce::Time::getMillisecondCounterHiRes() - state.startMs) / 1000.0, phase);

    juce::String litList;
    for (size_t k = 0; k < std::min (lit.size(), events.count); ++k)
        if (lit[k] > 0.6f)
            litList << juce::String (events[k].start, 3) << ":" << noteName (eventNotes[k]) << " ";
    if (litList.isNotEmpty() && litList != state.lastLit)
    {
        std::fprintf (stderr, "[lit] phase %.3f  ->  %s\n", phase, litList.toRawUTF8());
        state.lastLit = litList;
    }
}
