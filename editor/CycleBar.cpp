/*
 * Turns the processor's current cycle into a picture of lanes, bars, chord names, status texts and
 * playhead, and paints that picture. refresh takes a new picture into next, compares it with shown
 * to repaint only the regions that differ, then swaps the two; paint draws shown and takes it
 * itself only when none was taken yet. Events are rendered again only when the RenderKey read from
 * the processor differs from the last one, while each event's lit level is worked out again from
 * recent note-ons on every take. A cached backdrop image holds what changes only with size,
 * display scale, lanes or key note.
 */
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
// Left margin of the plot; plotW is the width less 28, so the same 14 pixels are left on the
// right.
constexpr float left = 14.0f;
// How long a note-on keeps its event lit; the level falls as 1 - 4 × age and reaches 0 at this
// age.
constexpr double litSeconds = 0.25;
// Placed between the parts of the status texts.
const juce::String separator = juce::String::fromUTF8 ("  \xc2\xb7  ");

// Sharps and octave, middle C (60) being C3; empty outside the MIDI range.
juce::String noteName (int note)
{
    return note >= 0 && note <= 127 ? juce::MidiMessage::getMidiNoteName (note, true, true, 3) : juce::String();
}

// Pitch words 256 to 383 draw pink and 128 to 255 amber; any other word, negative ones included,
// draws in ink.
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
    // Velocity is floored at 0.35 of full so soft notes stay visible: velocity 127 keeps the base
    // brightness, while velocity 20 (0.157) counts as 0.35 and scales it by 0.55 + 0.45 × 0.35 =
    // 0.7075. Alpha runs from 0.55 unlit to 1 fully lit.
    const auto v = juce::jlimit (0.35f, 1.0f, (float)velocity / 127.0f);
    const auto brightness = juce::jmin (1.0f, base.getBrightness() * (0.55f + 0.45f * v));
    return juce::Colour::fromHSV (base.getHue(), base.getSaturation(), brightness, 1.0f)
        .withAlpha (0.55f + 0.45f * litLevel);
}

// The whole pixels an anti-aliased shape in this area can touch.
juce::Rectangle<int> pixelsOf (juce::Rectangle<float> area)
{
    // Grown by a pixel on every side before rounding outward, so repainting it also clears the
    // soft edge of a rounded bar.
    return area.expanded (1.0f).getSmallestIntegerContainer();
}

// Developer traces, switched on by an environment variable looked up once.
struct PaintTrace
{
    // Read when the static trace is first made, so setting the variable later in the process has
    // no effect.
    bool on = std::getenv ("OSTINEL_TRACE_PAINT") != nullptr;
    // Negative until the first traced paint records its start time.
    double startMs = -1.0;
    int frames = 0;
    juce::String lastLit;
};

PaintTrace& paintTrace()
{
    // One trace shared by every CycleBar in the process, made on first use.
    static PaintTrace trace;
    return trace;
}
} // namespace

bool CycleBar::RenderKey::operator== (const RenderKey& other) const
{
    // Patterns compare by pointer, so a different pattern object counts as a change even when it
    // holds the same content. Every feel field is listed here, so a field added to FeelSnapshot
    // must also be added here, or changing it will not render again.
    return cycle == other.cycle && feel.swing == other.feel.swing && feel.drift == other.feel.drift &&
           feel.gate == other.feel.gate && feel.driftVaries == other.feel.driftVaries &&
           feel.humanise == other.feel.humanise && feel.groove == other.feel.groove && reading == other.reading &&
           key.note == other.key.note && key.offset == other.key.offset && current == other.current &&
           pending == other.pending;
}

bool CycleBar::Geometry::operator== (const Geometry& other) const
{
    // Exact float comparison: any size change, however small, counts as a new layout, forcing a
    // full repaint and a new backdrop.
    return width == other.width && height == other.height && plotW == other.plotW && statusH == other.statusH &&
           top == other.top &&
           laneAreaH == other.laneAreaH && labelW == other.labelW && gridW == other.gridW && laneH == other.laneH;
}

CycleBar::CycleBar (OstinelProcessor& owner) : processor (owner)
{
    // Neither this component nor its children take mouse clicks; they go to whatever lies beneath.
    setInterceptsMouseClicks (false, false);
    // Its corners are drawn in the window's own colour, so the window need not paint beneath it.
    setOpaque (true);
}

CycleBar::RenderKey CycleBar::readKey (int64_t cycle) const
{
    // One compile snapshot supplies both current and pending, so the two come from the same
    // moment.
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
    // Same key: the events, lanes and chord names of the last render still hold, so nothing is
    // rendered.
    if (key == rendered)
        return;
    rendered = std::move (key);

    // Each render starts from the freshly rendered cycle, then applies groove before humanise.
    processor.renderCycle (cycle, events);
    processor.renderChords (cycle, chords);
    const auto& feel = rendered.feel;
    events.applyGroove (cycle, processor.currentGroove(), feel.swing, feel.drift, feel.driftVaries);
    events.applyHumanise (cycle, feel.humanise, feel.driftVaries);

    // eventNotes[i] is the MIDI note of events[i]; lanes gathers each distinct note once, then is
    // sorted ascending so the lowest note takes lane 0 at the top.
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

    // A chord's name is looked up once per render; only its colour follows the playhead.
    chordNames.clear();
    // Chord notes whose start is within 1e-9 of the previous one form one onset and get one label;
    // the name is asked for 1e-6 after that start. Onsets the vocabulary gives no name get no
    // label.
    double previous = -1.0;
    for (size_t i = 0; i < chords.count; ++i)
    {
        const auto t = chords[i].start;
        if (std::abs (t - previous) <= 1e-9)
            continue;
        previous = t;
        if (auto name = ostinel::Vocabulary::instance().chordName (chords, t + 1e-6); name.isNotEmpty())
            chordNames.push_back ({t, std::move (name), false});
    }
}

int CycleBar::laneOf (int note) const
{
    const auto found = std::find (lanes.begin(), lanes.end(), note);
    // The lane index of a note, or -1 when no event of the cycle sounds it.
    return found == lanes.end() ? -1 : (int)(found - lanes.begin());
}

// Each recent note-on lights the event of its note whose start is circularly nearest to the
// phase it was sent at.
void CycleBar::lightRecentNotes()
{
    // Every event starts dark on each take; levels come only from note-ons still within
    // litSeconds, so no fading state is kept between calls.
    lit.assign (events.count, 0.0f);
    if (events.count == 0)
        return;

    const auto recent = processor.noteOnRing.recent();
    const auto now = processor.sampleCounter.load (std::memory_order_relaxed);
    // Floored at 1 so an unset sample rate cannot divide by zero.
    const auto rate = std::max (processor.sampleRate.load (std::memory_order_relaxed), 1.0);
    for (uint32_t r = 0; r < recent.count; ++r)
    {
        const auto& record = recent.records[r];
        // Seconds between the note-on and the latest sample count; a record newer than that count
        // gives a negative age and is skipped.
        const auto age = (double)(now - record.sampleTime) / rate;
        if (age < 0.0 || age > litSeconds)
            continue;

        int nearest = -1;
        double nearestDistance = 0.0;
        for (size_t k = 0; k < events.count; ++k)
        {
            if (eventNotes[k] != record.note)
                continue;
            // Distance around the cycle's circle: a note-on at phase 0.95 and an event starting at
            // 0.05 are 0.1 apart, not 0.9.
            const auto apart = std::abs (record.phase - events[k].start);
            const auto distance = std::min (apart, 1.0 - apart);
            if (nearest < 0 || distance < nearestDistance)
            {
                nearest = (int)k;
                nearestDistance = distance;
            }
        }
        // Age 0.1 s gives level 0.6 and age 0.25 s gives 0; when two note-ons land on one event,
        // the brighter level stays.
        if (nearest >= 0)
            lit[(size_t)nearest] = std::max (lit[(size_t)nearest], (float)(1.0 - 4.0 * age));
    }
}

CycleBar::Geometry CycleBar::geometryNow() const
{
    Geometry g;
    g.width = (float)getWidth();
    g.height = (float)getHeight();
    // A bar lower than the usual margins leave room for (the smallest window with the keyboard
    // shown) draws its status row and bottom margin tighter, for the lanes.
    const bool compact = g.height < 84.0f;
    // Example, 400 by 100 with no chords and four lanes: plotW 372, statusH 28, top 28, laneAreaH
    // 62, labelW 52, gridW 312, laneH 15.5.
    g.plotW = std::max (0.0f, g.width - 28.0f);
    g.statusH = compact ? 20.0f : 28.0f;
    // When the render has chords, their names take a 14-pixel strip between the status row and the
    // lanes.
    g.top = g.statusH + (chords.count > 0 ? 14.0f : 0.0f);
    g.laneAreaH = std::max (0.0f, std::max (0.0f, g.height - g.top) - (compact ? 4.0f : 10.0f));
    // The label column sits at the right end of the plot; the grid takes what is left after it and
    // an 8-pixel gap.
    g.labelW = std::min (g.plotW, 52.0f);
    g.gridW = std::max (0.0f, g.plotW - g.labelW - 8.0f);
    // With no lanes, laneH is the whole lane area, so the stripes and labels see a single lane.
    g.laneH = g.laneAreaH / (float)std::max<size_t> (1, lanes.size());
    return g;
}

void CycleBar::take (Picture& picture)
{
    const auto played = processor.playState();
    picture.cycle = played.cycle;
    picture.phase = played.phase;
    picture.sounding = played.sounding;
    // Events must be rendered before lighting, since lit is sized and indexed by them.
    refreshEvents (picture.cycle);
    lightRecentNotes();

    picture.geometry = geometryNow();
    const auto& geometry = picture.geometry;
    picture.hasPattern = rendered.current != nullptr && ! rendered.current->isEmpty();
    picture.keyNote = processor.key.load().note;
    // Copied so the picture stays whole when a later take renders new lanes.
    picture.lanes = lanes;

    picture.bars.clear();
    picture.barsOverLabels = false;
    const auto labelX = left + geometry.plotW - geometry.labelW;
    // The feel's gate is clamped to 0.01..1 and each event's own gate to 0.01..4.
    const auto gate = juce::jlimit (0.01, 1.0, rendered.feel.gate);
    for (size_t k = 0; k < events.count; ++k)
    {
        const auto lane = laneOf (eventNotes[k]);
        if (lane < 0)
            continue;
        const auto& event = events[k];
        const auto x = left + (float)event.start * geometry.gridW;
        // Gate 0.5, length 0.25, event gate 1 and gridW 312 give 0.125 × 312 - 2 = 37 pixels, the
        // 2 leaving a gap between neighbours; no bar is narrower than 3.
        const auto width = std::max (
            3.0f, (float)(gate * event.length * juce::jlimit (0.01, 4.0, event.gate)) * geometry.gridW - 2.0f);
        const auto y = geometry.top + (float)lane * geometry.laneH + 1.5f;
        const Bar bar{{x, y, width, std::max (3.0f, geometry.laneH - 3.0f)},
                      barColour (baseColourOf (event.pitch), processor.velocityOf (event), lit[k])};
        // A bar reaching past the grid to within a pixel of the label column makes paint draw the
        // labels again on top of it.
        picture.barsOverLabels = picture.barsOverLabels || bar.area.getRight() > labelX - 1.0f;
        picture.bars.push_back (bar);
    }

    picture.chordLabels = chordNames;
    // A chord name turns amber once the playhead reaches its start, with a 1e-9 margin for
    // rounding.
    for (auto& label : picture.chordLabels)
        label.reached = picture.phase >= label.start - 1e-9;

    picture.period = period;
    picture.keyText = keyText();
    picture.cycleText = cycleText (picture.cycle);
    picture.flash = flash;
    picture.taken = true;
}

void CycleBar::refresh()
{
    // next is filled, diffed against shown, then swapped in; the swap keeps both pictures'
    // vectors, so later takes reuse their storage.
    take (next);
    repaintChanges (shown, next);
    std::swap (shown, next);
}

void CycleBar::resized()
{
    // Everything moves with the size, and the whole bar is repainted anyway.
    take (shown);
}

juce::Rectangle<float> CycleBar::playheadArea (const Picture& picture) const
{
    const auto& g = picture.geometry;
    // A 2-pixel line centred on the phase's x, reaching 4 pixels above and below the lanes.
    return {left + (float)picture.phase * g.gridW - 1.0f, g.top - 4.0f, 2.0f, g.laneAreaH + 8.0f};
}

juce::Rectangle<float> CycleBar::statusArea (const Picture& picture) const
{
    // The texts' row, and the loop's dots at its middle.
    const auto& g = picture.geometry;
    const auto rowH = g.rowHeight();
    // At least half the row plus 2, so the 4-pixel dots centred on the row stay inside even when
    // the row is very low.
    return {left, g.rowTop(), g.plotW, std::max (rowH, rowH / 2.0f + 2.0f)};
}

juce::Rectangle<float> CycleBar::chordNameArea (const Picture& picture, const ChordLabel& label) const
{
    const auto& g = picture.geometry;
    // Starts 3 pixels right of the chord's tick, in the strip above the lanes: 17 up from the lane
    // top and 13 high.
    return {left + (float)label.start * g.gridW + 3.0f, g.top - 17.0f, 70.0f, 13.0f};
}

void CycleBar::repaintChanges (const Picture& before, const Picture& after)
{
    const auto sameChordNames = [&]
    {
        if (before.chordLabels.size() != after.chordLabels.size())
            return false;
        for (size_t i = 0; i < before.chordLabels.size(); ++i)
            if (before.chordLabels[i].start != after.chordLabels[i].start ||
                before.chordLabels[i].name != after.chordLabels[i].name)
                return false;
        return true;
    };
    // Anything that moves every element (layout, lanes, key note, the empty-state message, bar
    // count or chord names) repaints the whole bar; otherwise bars and labels pair up by index
    // below.
    if (! before.taken || ! (before.geometry == after.geometry) || before.lanes != after.lanes ||
        before.keyNote != after.keyNote || before.hasPattern != after.hasPattern ||
        before.bars.size() != after.bars.size() || ! sameChordNames())
    {
        repaint();
        return;
    }

    for (size_t i = 0; i < after.bars.size(); ++i)
        if (before.bars[i].area != after.bars[i].area || before.bars[i].colour != after.bars[i].colour)
        {
            // Both areas are repainted: the old one to erase the bar, the new one to draw it.
            repaint (pixelsOf (before.bars[i].area));
            repaint (pixelsOf (after.bars[i].area));
        }

    // Names are equal here, so only the colour change from reaching a chord needs repainting.
    for (size_t i = 0; i < after.chordLabels.size(); ++i)
        if (before.chordLabels[i].reached != after.chordLabels[i].reached)
            repaint (pixelsOf (chordNameArea (after, after.chordLabels[i])));

    // The loop dots share this area; they move with the cycle, which always changes cycleText.
    if (before.keyText != after.keyText || before.cycleText != after.cycleText || before.period != after.period)
        repaint (pixelsOf (statusArea (after)));

    const auto wasAt = playheadArea (before), nowAt = playheadArea (after);
    // The playhead's colour follows sounding, so a change there repaints it even when it stands
    // still.
    if (wasAt != nowAt || before.sounding != after.sounding)
    {
        repaint (pixelsOf (wasAt));
        repaint (pixelsOf (nowAt));
    }

    const auto outlined = [] (float level) { return level > 0.001f; };
    // Only when the level changes and the outline is visible before or after; changes among
    // near-zero levels paint nothing.
    if (before.flash != after.flash && (outlined (before.flash) || outlined (after.flash)))
    {
        // The outline's straight sides, and its corners where the arcs curve inwards.
        const int w = getWidth(), h = getHeight(), side = 3, corner = 12;
        repaint (0, 0, w, side);
        repaint (0, h - side, w, side);
        repaint (0, 0, side, h);
        repaint (w - side, 0, side, h);
        for (const auto& at : {juce::Point<int> (0, 0), {w - corner, 0}, {0, h - corner}, {w - corner, h - corner}})
            repaint (at.x, at.y, corner, corner);
    }
}

void CycleBar::paint (juce::Graphics& g)
{
    // The first paint after construction always renders.
    if (! shown.taken)
        take (shown);

    // The order sets what lies on top: backdrop, bars, chord names, labels again over bars,
    // status, then playhead and outline. The scale is the display's physical pixel ratio, so the
    // backdrop is cached at that resolution.
    drawBackdrop (g, g.getInternalContext().getPhysicalPixelScaleFactor());
    drawEvents (g);
    drawChordNames (g);
    if (shown.barsOverLabels)
        drawLaneLabels (g, shown.geometry);
    drawStatus (g);

    const auto& geometry = shown.geometry;
    // Nearly opaque while a note sounds, faint otherwise.
    g.setColour (Palette::atAlpha (Palette::ink, shown.sounding ? 0.95f : 0.4f));
    g.fillRoundedRectangle (playheadArea (shown), 1.0f);

    if (shown.flash > 0.001f)
    {
        g.setColour (Palette::atAlpha (Palette::amber, 0.6f * shown.flash));
        // Inset by half the 1.5 stroke so the whole stroke stays inside the component.
        g.drawRoundedRectangle (0.75f, 0.75f, std::max (0.0f, geometry.width - 1.5f),
                                std::max (0.0f, geometry.height - 1.5f), 10.0f, 1.5f);
    }

    // Does nothing unless the trace variable was set.
    trace();
}

// The field on the window's colour, the quarter lines, the stripes and the lane labels, drawn
// again only when the size, the display's scale, the lanes or the key note changed. The image is
// opaque, so drawing it copies its pixels instead of blending them.
void CycleBar::drawBackdrop (juce::Graphics& g, float scale)
{
    const auto& geometry = shown.geometry;
    // The image is sized in physical pixels and drawn scaled back down, so it stays sharp on
    // high-density displays.
    const int width = juce::roundToInt (geometry.width * scale);
    const int height = juce::roundToInt (geometry.height * scale);
    if (width <= 0 || height <= 0)
        return;

    // Any of these differing means the cached image no longer matches; otherwise the image from an
    // earlier paint is reused as is.
    if (backdrop.image.isNull() || backdrop.scale != scale || ! (backdrop.geometry == geometry) ||
        backdrop.lanes != shown.lanes || backdrop.keyNote != shown.keyNote)
    {
        // Reallocated only when the pixel size changes; otherwise drawn over in place.
        if (backdrop.image.getWidth() != width || backdrop.image.getHeight() != height)
            backdrop.image = juce::Image (juce::Image::RGB, width, height, false);
        backdrop.scale = scale;
        backdrop.geometry = geometry;
        backdrop.lanes = shown.lanes;
        backdrop.keyNote = shown.keyNote;
        ++backdropDrawings;

        juce::Graphics image (backdrop.image);
        // The RGB image has no alpha, so the window's background fills it first and remains in the
        // corners outside the rounded field.
        image.fillAll (Palette::background);
        image.addTransform (juce::AffineTransform::scale (scale));
        image.setColour (Palette::field);
        image.fillRoundedRectangle (0.0f, 0.0f, geometry.width, geometry.height, 10.0f);

        for (int i = 0; i <= 4; ++i)
        {
            // Five lines at 0, 1/4, 1/2, 3/4 and the full grid width; the outer two are brighter.
            image.setColour (Palette::brightened (Palette::line, i == 0 || i == 4 ? 0.5f : 0.2f));
            image.fillRect (left + (float)i * geometry.gridW * 0.25f - 0.5f, geometry.top, 1.0f, geometry.laneAreaH);
        }

        image.setColour (Palette::atAlpha (Palette::background, 0.35f));
        const auto laneCount = std::max<size_t> (1, shown.lanes.size());
        // Darkens every other lane from lane 0; with no lanes, one stripe covers the whole area.
        for (size_t j = 0; j < laneCount; j += 2)
            image.fillRect (left, geometry.top + (float)j * geometry.laneH, geometry.gridW, geometry.laneH);

        drawLaneLabels (image, geometry);
    }

    // At scale 1 the pixels copy straight across; otherwise the transform undoes the scale the
    // image was drawn at.
    if (scale == 1.0f)
        g.drawImageAt (backdrop.image, 0, 0);
    else
        g.drawImageTransformed (backdrop.image, juce::AffineTransform::scale (1.0f / scale));
}

void CycleBar::drawEvents (juce::Graphics& g)
{
    const auto& geometry = shown.geometry;
    // No bars means either a pattern with no events this cycle or no pattern at all.
    if (shown.bars.empty())
    {
        g.setColour (Palette::muted);
        g.setFont (juce::Font (13.0f));
        g.drawText (shown.hasPattern ? "rest this cycle" : "type a pattern above",
                    juce::Rectangle<float> (left, geometry.top, geometry.gridW, geometry.laneAreaH),
                    juce::Justification::centred, true);
        return;
    }

    for (const auto& bar : shown.bars)
    {
        g.setColour (bar.colour);
        g.fillRoundedRectangle (bar.area, 2.5f);
    }
}

void CycleBar::drawChordNames (juce::Graphics& g)
{
    if (shown.chordLabels.empty())
        return;

    const auto& geometry = shown.geometry;
    g.setFont (juce::Font (11.0f));
    for (const auto& label : shown.chordLabels)
    {
        const auto x = left + (float)label.start * geometry.gridW;
        g.setColour (Palette::brightened (Palette::line, 0.35f));
        // A 10-pixel tick ending 2 pixels above the lanes marks each chord's start.
        g.fillRect (x - 0.5f, geometry.top - 12.0f, 1.0f, 10.0f);
        g.setColour (label.reached ? Palette::atAlpha (Palette::amber, 0.9f) : Palette::muted);
        g.drawText (label.name, chordNameArea (shown, label), juce::Justification::centredLeft, true);
    }
}

namespace
{
float laneLabelHeight (float laneH)
{
    // Lane height less 3, clamped to 9..12: laneH 15.5 gives 12 and laneH 8 gives 9.
    return juce::jlimit (9.0f, 12.0f, laneH - 3.0f);
}
} // namespace

std::vector<juce::Rectangle<float>> CycleBar::laneLabelAreas() const
{
    return laneLabelAreas (geometryNow(), lanes.size());
}

std::vector<juce::Rectangle<float>> CycleBar::laneLabelAreas (const Geometry& geometry, size_t laneCount)
{
    const auto x = left + geometry.plotW - geometry.labelW;
    const auto fontH = laneLabelHeight (geometry.laneH);
    std::vector<juce::Rectangle<float>> labels (laneCount);
    // Every lane is tall enough for its name, so each gets its full lane slot.
    if (geometry.laneH >= fontH)
    {
        for (size_t k = 0; k < laneCount; ++k)
            labels[k] = juce::Rectangle<float>::leftTopRightBottom (x, geometry.top + (float)k * geometry.laneH,
                                                                    x + geometry.labelW,
                                                                    geometry.top + (float)(k + 1) * geometry.laneH);
        return labels;
    }

    // Lanes lower than a name: a name every few lanes, from the top of its lane down, as long
    // as it ends inside the lanes.
    const auto stride = geometry.laneH > 0.0f ? (size_t)std::ceil (fontH / geometry.laneH + 1e-3f) : laneCount;
    for (size_t k = 0; k < laneCount; k += std::max<size_t> (1, stride))
    {
        const auto y = geometry.top + (float)k * geometry.laneH;
        // A name that would run below the lane area is left out.
        if (y + fontH <= geometry.top + geometry.laneAreaH)
            labels[k] = {x, y, geometry.labelW, fontH};
    }
    return labels;
}

void CycleBar::drawLaneLabels (juce::Graphics& g, const Geometry& geometry)
{
    // Drawn both into the backdrop and over bars that reach the label column; the key's note draws
    // amber.
    g.setFont (juce::Font (laneLabelHeight (geometry.laneH)));
    const auto labels = laneLabelAreas (geometry, shown.lanes.size());
    for (size_t k = 0; k < shown.lanes.size(); ++k)
    {
        if (labels[k].isEmpty())
            continue;
        g.setColour (shown.lanes[k] == shown.keyNote ? Palette::amber : Palette::muted);
        g.drawText (noteName (shown.lanes[k]), labels[k], juce::Justification::centredLeft, true);
    }
}

void CycleBar::drawStatus (juce::Graphics& g)
{
    const auto& geometry = shown.geometry;
    const auto plotW = geometry.plotW;
    const auto rowTop = geometry.rowTop();
    const auto rowH = geometry.rowHeight();
    const auto period = shown.period;
    auto textX = left;
    auto textW = plotW;
    // The double modulo keeps the loop position in 0..period-1 for negative cycles: cycle -1 with
    // period 4 gives 3.
    const auto position = ((shown.cycle % period) + period) % period;
    if (period >= 2)
    {
        // At most 16 dots, 15 pixels each and at most 35% of the plot: period 4 with plotW 372
        // gives dotsW 60, with dots 11 pixels wide and 15 apart.
        const auto m = (int)std::min<int64_t> (period, 16);
        const auto dotsW = std::min ({(float)m * 15.0f, plotW * 0.35f, plotW});
        for (int j = 0; j < m; ++j)
        {
            g.setColour (j == position ? Palette::amber : Palette::brightened (Palette::line, 0.4f));
            g.fillRoundedRectangle (left + (float)j * dotsW / (float)m, rowTop + rowH / 2.0f - 2.0f, dotsW / (float)m - 4.0f,
                                    4.0f, 2.0f);
        }
        // The texts move right of the dots, after a gap of up to 12 pixels.
        const auto gap = std::min (plotW - dotsW, 12.0f);
        textX = left + dotsW + gap;
        textW = plotW - dotsW - gap;
    }

    g.setColour (Palette::muted);
    g.setFont (juce::Font (11.0f));
    const juce::Rectangle<float> row (textX, rowTop, textW, rowH);
    // Both texts share one row, the key text at its left and the cycle text at its right.
    g.drawText (shown.keyText, row, juce::Justification::centredLeft, true);
    g.drawText (shown.cycleText, row, juce::Justification::centredRight, true);
}

juce::String CycleBar::keyText() const
{
    // The key's note name and the velocity parameter as a whole number.
    return noteName (processor.key.load().note) + separator +
           juce::String (ParameterValues::integer (processor.values.velocity));
}

juce::String CycleBar::cycleText (int64_t cycle) const
{
    // Counts from 1: cycle 5 with period 4 reads cycle 6, then the loop position 2/4.
    auto text = "cycle " + juce::String (cycle + 1);
    if (period > 1)
        text << separator << juce::String ((cycle % period + period) % period + 1) << "/" << juce::String (period);
    // Zero shows evolving and a positive count shows the cycles left; a negative count adds
    // nothing.
    const auto untilEvolve = processor.cyclesUntilEvolve();
    if (untilEvolve == 0)
        text << separator << "evolving";
    else if (untilEvolve > 0)
        text << separator << "evolves in " << juce::String (untilEvolve);
    // Taken from the last render's key, not from the processor now.
    if (rendered.pending != nullptr)
        text << separator << "new pattern at the next cycle";
    return text;
}

void CycleBar::trace()
{
    auto& state = paintTrace();
    if (! state.on)
        return;

    const auto phase = shown.phase;
    if (state.startMs < 0.0)
        state.startMs = juce::Time::getMillisecondCounterHiRes();
    // Every 30th traced paint prints the frame count and the seconds since the first traced paint.
    if (++state.frames % 30 == 0)
        std::fprintf (stderr, "[paint] %d frames in %.1fs, phase %.3f\n", state.frames,
                      (juce::Time::getMillisecondCounterHiRes() - state.startMs) / 1000.0, phase);

    juce::String litList;
    // Lists events lit above 0.6, meaning note-ons younger than 0.1 s; printed only when the list
    // is not empty and has changed.
    for (size_t k = 0; k < std::min (lit.size(), events.count); ++k)
        if (lit[k] > 0.6f)
            litList << juce::String (events[k].start, 3) << ":" << noteName (eventNotes[k]) << " ";
    if (litList.isNotEmpty() && litList != state.lastLit)
    {
        std::fprintf (stderr, "[lit] phase %.3f  ->  %s\n", phase, litList.toRawUTF8());
        state.lastLit = litList;
    }
}
