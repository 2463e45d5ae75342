/*
 * Measures what the editor asks to repaint while its timers run between blocks of simulated audio,
 * and checks that painting only those areas looks the same as painting the whole window. Each
 * frame() processes a block, ticks the processor's timer and then the editor's two timers;
 * countRepaints records the count and the areas of repaint requests from the moment it is called.
 * The tests cover an idle window, a playing one, piece-by-piece painting against a whole paint,
 * the header lockups and the transparency layers painting opens, and the slot strip's and level
 * meter's own repaint rules.
 */
#include "EditorFixture.h"

#include "editor/LevelMeter.h"
#include "editor/Palette.h"
#include "editor/SlotStrip.h"
#include "editor/WidgetTesting.h"

#include <cmath>
#include <set>

namespace
{
using namespace ostinel::test;

// Records every transparency layer a paint opens, with the area it covers.
class LayerRecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    // The clip bounds when a layer begins are the area the layer will cover; they are recorded
    // before the base class opens it.
    void beginTransparencyLayer (float opacity) override
    {
        layers.push_back (getClipBounds());
        juce::LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
    }

    std::vector<juce::Rectangle<int>> layers;
};

// The window with its timers running between blocks of a playing host, painted as its peer
// paints it: only the areas asked for since the last paint, under one clip region.
class EditorRepaintTest : public EditorFixture
{
protected:
    EditorRepaintTest()
    {
        // The first-run hint runs out by the wall clock, which a slow run would see.
        editor->hintExpiry = 0;
    }

    // One 33 ms frame: audio, the processor's timer, then the window's timers.
    void frame()
    {
        processFor (1470);
        processor->timerTick();
        editor->timerCallback();
        editor->patternEditor.timerCallback();
    }

    void frames (int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }

    // The image is cleared to transparent, so each call gives a fresh whole paint to compare
    // against.
    juce::Image paintWhole()
    {
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
        return image;
    }

    // Paints what was asked for into the window's image, and forgets it.
    void paintAskedFor (juce::Image& window, RepaintCounter& repaints)
    {
        if (! repaints.areas.isEmpty())
        {
            // The renderer is clipped to the recorded areas and draws onto the persistent window
            // image, so pixels outside them keep their last paint, and a missed repaint request
            // shows up as a difference from a whole paint.
            juce::LowLevelGraphicsSoftwareRenderer context (window, {}, repaints.areas);
            juce::Graphics g (context);
            editor->paintEntireComponent (g, false);
        }
        // Clearing even when nothing was asked for keeps each frame's areas separate from the
        // next.
        repaints.areas.clear();
    }

    static int64_t pixelsIn (const juce::RectangleList<int>& areas)
    {
        // The sum is 64-bit so that large areas cannot overflow an int.
        int64_t pixels = 0;
        for (const auto& area : areas)
            pixels += (int64_t)area.getWidth() * area.getHeight();
        return pixels;
    }
};

TEST_F (EditorRepaintTest, AnIdleWindowRepaintsNothing)
{
    setHost (120.0, false);
    frames (60); // the lights, the meter and the last lit notes fade
    // Counting starts only after 60 frames of settling, so the fading of earlier activity is not
    // counted.
    auto& repaints = countRepaints (*editor);

    frames (30);
    EXPECT_EQ (repaints.count, 0) << "repainted " << pixelsIn (repaints.areas) << " px";

    // Something that changes still shows: a mutation's flash outlines the bar, then fades away.
    editor->flash = 1.0f;
    frame();
    EXPECT_GT (repaints.count, 0);
    // The flash must fade within these 21 frames: the 10 frames after the count is reset must ask
    // for nothing.
    frames (20);
    repaints.count = 0;
    frames (10);
    EXPECT_EQ (repaints.count, 0);
}

TEST_F (EditorRepaintTest, APlayingWindowRepaintsOnlyTheStripsThatMove)
{
    processor->setPattern ("c3 e3 g3 e3");
    frames (90);
    auto& repaints = countRepaints (*editor);
    const auto bar = editor->cycleBar.getBounds();
    const juce::Rectangle<int> moving[] = {bar, editor->outLight.getBounds(), editor->inLight.getBounds(),
                                           editor->levelMeter.getBounds()};
    // The grid leaves 14 px on each side and 52 + 8 px more; at the default bar width of 1196 it
    // is 1108 px wide.
    const auto gridW = (float)bar.getWidth() - 28.0f - 52.0f - 8.0f;

    for (int i = 0; i < 40; ++i)
    {
        // Areas are cleared before each frame, so every check sees only that frame's requests.
        repaints.areas.clear();
        frame();
        for (const auto& area : repaints.areas)
            EXPECT_TRUE (std::any_of (std::begin (moving), std::end (moving),
                                      [&] (const auto& widget) { return widget.contains (area); }))
                << area.toString() << " is outside the bar, the lights and the meter";

        auto inBar = repaints.areas;
        inBar.clipTo (bar);
        // Less than a quarter of the bar may be repainted in a frame, so the bar must not be
        // repainted whole.
        EXPECT_LT (pixelsIn (inBar), (int64_t)bar.getWidth() * bar.getHeight() / 4) << "frame " << i;

        // For example, phase 0.5 at the default size puts the playhead at 22 + 14 + 554 = 590;
        // that point, on the bar's centre row, must be repainted in every frame.
        const auto playheadX = (float)bar.getX() + 14.0f + (float)processor->player.phase.load() * gridW;
        EXPECT_TRUE (repaints.areas.containsPoint (juce::Point<int> ((int)playheadX, bar.getCentreY())))
            << "the playhead at " << playheadX << ", frame " << i;
    }
}

TEST_F (EditorRepaintTest, TheWindowPaintedPieceByPieceLooksAsPaintedWhole)
{
    // Chords, a second pattern layer, swing and humanise give the lanes many moving parts to
    // paint.
    processor->setPattern ("chords = <c3'maj7 a2'min7>\n[0 2 4 <6 7>, c3'maj7 ~ e3'min ~, bd*4, hh*8 ~ sn]");
    setParameter ("swing", 0.4f);
    setParameter ("humanise", 0.3f);
    frames (10);
    auto& repaints = countRepaints (*editor);
    // The window image starts as one whole paint; after that only requested areas are painted onto
    // it.
    auto window = paintWhole();

    const auto differingPixels = [&]
    {
        const auto whole = paintWhole();
        const juce::Image::BitmapData was (window, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData now (whole, juce::Image::BitmapData::readOnly);
        int differing = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
        {
            const auto* a = was.getLinePointer (y);
            const auto* b = now.getLinePointer (y);
            // The loop walks bytes, and a pixel differs when any channel is off by more than 2.
            for (int i = 0; i < whole.getWidth() * was.pixelStride; ++i)
                if (std::abs ((int)a[i] - (int)b[i]) > 2)
                {
                    ++differing;
                    // Jumps to the pixel's last byte so each pixel is counted once; with stride 4
                    // and i = 5, i becomes 7 and the loop's ++ moves on to 8.
                    i += was.pixelStride - 1 - i % was.pixelStride;
                }
        }
        return differing;
    };

    // Three cycles and more, with a mutation's flash, a new text waiting for its bar and slot switches.
    for (int i = 1; i <= 240; ++i)
    {
        // The flash, a new pattern, and two slot switches each come between comparisons, at frames
        // 20, 70, 130 and 180.
        if (i == 20)
            editor->flash = 1.0f;
        if (i == 70)
            processor->setPattern ("[c3 e3 g3]*2 <a3 b3>");
        if (i == 130)
            editor->selectSlot (3);
        if (i == 180)
            editor->selectSlot (0);
        frame();
        paintAskedFor (window, repaints);
        if (i % 30 == 0)
            EXPECT_EQ (differingPixels(), 0) << "frame " << i;
    }
    saveSnapshot (window, "editor-painted-piece-by-piece");
}

TEST_F (EditorRepaintTest, TheLockupsLookAsDrawnDirectlyAndOpenNoLayerAsLargeAsTheRepaint)
{
    ASSERT_NE (editor->productLockup, nullptr);
    ASSERT_NE (editor->makerLockup, nullptr);
    processor->setPattern ("x ~ x ~"); // dims the captions of settings it makes no use of
    frame();

    for (const auto& size : {juce::Point<int> (1240, 640), {2200, 1500}})
    {
        editor->setSize (size.x, size.y);
        juce::Image whole (juce::Image::ARGB, size.x, size.y, true);
        // The renderer's clip is the whole image, so the only layers recorded are those the
        // editor's painting opens.
        LayerRecordingRenderer context (whole, {}, whole.getBounds());
        {
            juce::Graphics g (context);
            editor->paintEntireComponent (g, false);
        }
        // Dimmed captions open layers of their own size; nothing opens one the window's size.
        ASSERT_FALSE (context.layers.empty()) << "the dimmed captions are seen";
        // Each layer must cover less than 1% of the window; at 1240 by 640 that is under 7936 px.
        for (const auto& layer : context.layers)
            EXPECT_LT ((int64_t)layer.getWidth() * layer.getHeight(), (int64_t)size.x * size.y / 100)
                << layer.toString();

        // The header as drawn before: both drawings straight onto the background, the maker's at 0.9.
        const int hh = 28, hw = size.x - 44, headerH = 48;
        // With hh 28, w is round (78.98) = 79 and w2 is round (146.6) = 147, unless the header's
        // width hw leaves less room.
        const int w = std::min (hw, (int)std::nearbyint (hh * 203.1f / 72.0f));
        const int w2 = std::min (hw - w, (int)std::nearbyint (hh * 377.0f / 72.0f));
        const juce::Rectangle<int> product (22, 10, w, hh), maker (size.x - 22 - w2, 10, w2, hh);
        for (const float scale : {1.0f, 2.0f})
        {
            // Each header image is painted at the given scale and clipped to the top 48 logical
            // pixels, so the window below the header is left out.
            const auto header = [&] (auto&& draw)
            {
                juce::Image image (juce::Image::ARGB, juce::roundToInt (size.x * scale),
                                   juce::roundToInt (headerH * scale), true);
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (0, 0, size.x, headerH);
                draw (g);
                return image;
            };
            const auto painted = header ([&] (juce::Graphics& g) { editor->paintEntireComponent (g, false); });
            const auto reference = header (
                [&] (juce::Graphics& g)
                {
                    g.fillAll (Palette::background);
                    editor->productLockup->drawWithin (
                        g, product.toFloat(), juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, 1.0f);
                    editor->makerLockup->drawWithin (
                        g, maker.toFloat(), juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid, 0.9f);
                });

            // An image's anti-aliased edges may round a shade apart where a curve is flattened in
            // other coordinates: a handful of edge pixels are let off the close tolerance.
            int nearlySame = 0, drawn = 0, total = 0;
            for (const auto& area : {product, maker})
            {
                // Logical areas are scaled to device pixels; at scale 2 the product's area becomes
                // 44, 20, 158 by 56.
                const auto pixels = (area.toFloat() * scale).getSmallestIntegerContainer();
                for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
                    for (int x = pixels.getX(); x < pixels.getRight(); ++x)
                    {
                        const auto was = reference.getPixelAt (x, y), now = painted.getPixelAt (x, y);
                        ++total;
                        nearlySame += coloursNear (now, was, 3) ? 1 : 0;
                        // Pixels more than 8 from the background in the reference count as drawn,
                        // which shows that the comparison is not between two empty areas.
                        drawn += coloursNear (was, Palette::background, 8) ? 0 : 1;
                        EXPECT_TRUE (coloursNear (now, was, 32)) << x << ", " << y;
                    }
            }
            EXPECT_GT (drawn, 200) << "the lockups are drawn";
            // At most 0.1% of pixels may be more than 3 apart; at scale 1, 79 * 28 + 147 * 28 =
            // 6328 pixels allow 6 of them, and each must still be within 32.
            EXPECT_GE (nearlySame, total - total / 1000) << size.toString() << " at scale " << scale;
            if (scale == 1.0f && size.x == 1240)
                saveSnapshot (painted, "editor-header");
        }
    }
}

TEST (SlotStripRepaint, OnlyTheCellsWhoseSlotChangedAreRepainted)
{
    SlotStrip strip;
    strip.setSize (190, 22);
    int current = 0;
    std::set<int> filled{0};
    // The callbacks capture the locals by reference, so the test changes the current and filled
    // slots between refreshes.
    strip.currentSlot = [&] { return current; };
    strip.isFilled = [&] (int slot) { return filled.count (slot) > 0; };
    auto& repaints = countRepaints (strip);

    // The first refresh sets the state that later refreshes compare against, and its repaints are
    // then dropped.
    strip.refresh();
    repaints.areas.clear();
    strip.refresh();
    EXPECT_TRUE (repaints.areas.isEmpty()) << "nothing changed";

    // Cells are taken as eight equal parts of 190 px; for example, slot 2's centre is at x = 2.5 *
    // 23.75, which is 59.
    const auto centreOf = [&] (int slot) { return juce::Point<int> ((int)((slot + 0.5f) * 190.0f / 8.0f), 11); };
    current = 2;
    strip.refresh();
    EXPECT_TRUE (repaints.areas.containsPoint (centreOf (0))) << "no longer current, still filled";
    EXPECT_TRUE (repaints.areas.containsPoint (centreOf (2))) << "current now";
    for (const int untouched : {1, 3, 4, 5, 6, 7})
        EXPECT_FALSE (repaints.areas.containsPoint (centreOf (untouched))) << untouched;

    repaints.areas.clear();
    // Only slot 5 changes here, so only its cell may be repainted.
    filled.insert (5);
    strip.refresh();
    for (int slot = 0; slot < SlotStrip::numSlots; ++slot)
        EXPECT_EQ (repaints.areas.containsPoint (centreOf (slot)), slot == 5) << slot;
}

TEST (LevelMeterRepaint, TheMeterRepaintsOnlyWhenItsBarWouldLookDifferent)
{
    LevelMeter meter;
    meter.setSize (7, 24);
    auto& repaints = countRepaints (meter);

    const struct
    {
        float level;
        bool repainted;
    } steps[] = {{0.5f, true}, {0.5f, false}, {0.43f, true}, {0.0009f, true}, {0.0005f, false}, {0.0f, false},
                 {0.002f, true}};
    for (const auto& step : steps)
    {
        repaints.count = 0;
        meter.setLevel (step.level);
        EXPECT_EQ (meter.level, step.level);
        EXPECT_EQ (repaints.count > 0, step.repainted) << step.level;
    }
}
} // namespace
