#pragma once

#include "language/EventList.h"
#include "language/Pattern.h"
#include "processor/AtomicKey.h"
#include "processor/FeelSnapshot.h"
#include "vocabulary/Reading.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class OstinelProcessor;

// The cycle playing now: one lane per note, lowest at the top, each event a bar placed in time
// that lights up as its note-on goes out; the chord names above, a status row, the playhead.
// It is the one widget that reads the processor, and it only reads.
//
// The editor's timer calls refresh, which reads the processor into the picture the next paint
// draws and repaints only what differs from the picture drawn before; paint itself reads
// nothing. The field, grid, stripes and lane labels are kept as an image until the size, the
// lanes or the key note change. It is opaque: its corners show the window's background colour.
class CycleBar : public juce::Component
{
public:
    explicit CycleBar (OstinelProcessor&);

    void paint (juce::Graphics&) override;
    void resized() override;

    // Takes the processor's cycle, phase, lights and texts, and repaints what moved.
    void refresh();

    int laneOf (int note) const;

    // Where each lane's note name goes at the current size, one entry per lane: every lane's
    // when the names fit, else every second, third... lane's, so that no name lies over another;
    // an empty rectangle for a lane left without a name.
    std::vector<juce::Rectangle<float>> laneLabelAreas() const;

    // The status row's texts: key and velocity; cycle, loop, evolve, and the pending pattern of the last render.
    juce::String keyText() const;
    juce::String cycleText (int64_t cycle) const;

    // Written by the editor: the loop length of the current pattern, and the outline's level.
    int64_t period = 1;
    float flash = 0.0f;

    // The displayed cycle, groove and humanise applied; its chords; the lanes' notes ascending.
    quillmere::EventList events{512};
    quillmere::EventList chords{128};
    std::vector<int> lanes;
    std::vector<float> lit;

    // How often the image of the field, grid, stripes and lane labels was drawn.
    int backdropDrawings = 0;

private:
    // Everything a render depends on; a refresh with the same key keeps the last render.
    struct RenderKey
    {
        int64_t cycle = std::numeric_limits<int64_t>::min();
        FeelSnapshot feel;
        ostinel::Reading reading;
        // The note plain hits and moved notes sound on, so the lanes follow a played key.
        Key key;
        // A new text shows even while the player stands still.
        std::shared_ptr<const quillmere::Pattern> current;
        std::shared_ptr<const quillmere::Pattern> pending;

        bool operator== (const RenderKey&) const;
    };

    // Where things sit, from the size and the render.
    struct Geometry
    {
        float width = 0.0f, height = 0.0f, plotW = 0.0f, statusH = 0.0f, top = 0.0f, laneAreaH = 0.0f, labelW = 0.0f,
              gridW = 0.0f, laneH = 0.0f;

        // The status row's top and height: tighter in a low bar.
        float rowTop() const { return statusH < 28.0f ? 4.0f : 9.0f; }
        float rowHeight() const { return std::max (0.0f, std::min (height, statusH) - rowTop()); }

        bool operator== (const Geometry&) const;
    };

    struct Bar
    {
        juce::Rectangle<float> area;
        juce::Colour colour;
    };

    struct ChordLabel
    {
        double start = 0.0;
        juce::String name;
        bool reached = false;
    };

    // What a paint draws: taken by refresh, so that every part of the bar shows one moment.
    struct Picture
    {
        bool taken = false;
        Geometry geometry;
        int64_t cycle = 0;
        double phase = 0.0;
        bool sounding = false;
        bool hasPattern = false;
        int keyNote = 0;
        std::vector<int> lanes;
        std::vector<Bar> bars;
        std::vector<ChordLabel> chordLabels;
        // A bar reaches into the label column, so the labels are drawn again over it.
        bool barsOverLabels = false;
        int64_t period = 1;
        juce::String keyText, cycleText;
        float flash = 0.0f;
    };

    struct Backdrop
    {
        juce::Image image;
        float scale = 0.0f;
        Geometry geometry;
        std::vector<int> lanes;
        int keyNote = -1;
    };

    RenderKey readKey (int64_t cycle) const;
    // Renders the cycle again when it or anything that shapes its events changed.
    void refreshEvents (int64_t cycle);
    void lightRecentNotes();
    void take (Picture&);
    void repaintChanges (const Picture& before, const Picture& after);
    Geometry geometryNow() const;
    juce::Rectangle<float> playheadArea (const Picture&) const;
    juce::Rectangle<float> statusArea (const Picture&) const;
    juce::Rectangle<float> chordNameArea (const Picture&, const ChordLabel&) const;
    void drawBackdrop (juce::Graphics&, float scale);
    static std::vector<juce::Rectangle<float>> laneLabelAreas (const Geometry&, size_t laneCount);
    void drawLaneLabels (juce::Graphics&, const Geometry&);
    void drawEvents (juce::Graphics&);
    void drawChordNames (juce::Graphics&);
    void drawStatus (juce::Graphics&);
    void trace();

    OstinelProcessor& processor;
    RenderKey rendered;
    // The MIDI note of each event and the chords' names, taken with the render.
    std::vector<int> eventNotes;
    std::vector<ChordLabel> chordNames;
    // The picture drawn, and the one being taken; swapped so that neither allocates again.
    Picture shown, next;
    Backdrop backdrop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CycleBar)
};
