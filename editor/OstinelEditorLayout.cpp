/*
 * Lays out the window by hand from fixed pixel sizes and paints the background and the two header
 * lockups. resized works down a margin-inset body: header, first settings row, verb bar, then the
 * text editor with its side column and the status line. It then cuts from the bottom the settings
 * grid, the keyboard when visible, and leaves the rest to the cycle bar. Running in a host removes
 * the audition toggle, level meter, tone cell and volume knob from the layout. The lockup widths
 * are shared by layout and paint so the header reserves what is drawn.
 */
#include "editor/OstinelEditor.h"

#include "editor/Palette.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int margin = 22;
// The keyboard's strip: 8 above the keys, 6 below. Keys of 26 px are still played easily.
constexpr int keyboardStrip = 62;
constexpr int smallestKeyboardStrip = 40;
// The cycle bar's height below which the keyboard starts giving way: what 248 px below the text
// leave it.
constexpr int smallestCycleBar = 84;
// The lockups' view boxes (ties round to even, as the default rounding mode does) are 72 high; the maker's is placed as
// 377 wide.
int productLockupWidth (int hh)
{
    // With a header 28 high this gives nearbyint(28 × 203.1 / 72) = 79 px.
    return static_cast<int> (std::nearbyint (static_cast<float> (hh) * 203.1f / 72.0f));
}

int makerLockupWidth (int hh)
{
    // With a header 28 high: nearbyint(28 × 377 / 72) = 147 px.
    return static_cast<int> (std::nearbyint (static_cast<float> (hh) * 377.0f / 72.0f));
}

int headerHeight (int windowHeight)
{
    // Windows 48 or taller get a 28 px header, a 30 px window gets 10, and anything under 20 gets
    // 0.
    return juce::jmax (0, juce::jmin (windowHeight, 48) - 20);
}

// The height every header control gets: the header less 2 at top and bottom.
juce::Rectangle<int> inHeader (juce::Rectangle<int> piece, int hh)
{
    // The header starts at y 10, so y 12 sits 2 below it; a 28 px header gives controls 24 px.
    return piece.withY (12).withHeight (juce::jmax (0, hh - 4));
}

// Counts layouts when OSTINEL_TRACE_LAYOUT is set, to see how often they happen.
void traceLayout()
{
    // The environment is read once per process, and the count is shared by every editor.
    static const bool on = std::getenv ("OSTINEL_TRACE_LAYOUT") != nullptr;
    if (! on)
        return;

    static int calls = 0;
    static double startMs = 0.0;
    if (calls++ == 0)
        startMs = juce::Time::getMillisecondCounterHiRes();
    if (calls % 10 == 0)
        std::fprintf (stderr, "[layout] %d calls in %.1fs\n", calls,
                      (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0);
}
} // namespace

void OstinelEditor::resized()
{
    traceLayout();
    layOutHeader();

    const int W = getWidth(), H = getHeight();
    auto body = juce::Rectangle<int> (margin, margin, juce::jmax (0, W - 2 * margin), juce::jmax (0, H - 2 * margin));
    const int bw = body.getWidth();
    // The first row then starts at y 52: the 22 margin plus these 30.
    body.removeFromTop (30);
    body = layOutFirstRow (body);

    // y 96 is where the verb row begins (22 + 30 + 30 + 14). Both overlays cover everything below
    // the first row, down to the bottom margin.
    notationPanel.setBounds (margin, 96, bw, juce::jmax (0, H - 118));
    presetBrowser.setBounds (margin, 96, bw, juce::jmax (0, H - 118));

    body.removeFromTop (14);
    const auto verbRow = body.removeFromTop (22);
    // The verb bar leaves 200 px free at its right.
    verbBar.setBounds (verbRow.withWidth (juce::jmax (0, verbRow.getWidth() - 200)));
    body.removeFromTop (14);

    // The text grows 26 px a line from its sixth line, but leaves 248 px below it while it can,
    // and the keyboard's strip besides when it shows.
    const int remaining = body.getHeight();
    const int lines = juce::jmax (1, patternEditor.document.getNumLines());
    const int want = 26 * lines + 26;
    const int cap = juce::jmax (162, remaining - 248 - (keyboard.isVisible() ? keyboardStrip : 0));
    // Trace: 4 lines want 130, which is under 162, so 162. With 600 px remaining and the keyboard
    // shown, the cap is 600 − 248 − 62 = 290, so 10 lines get 286 and 20 lines get 290. The row is
    // never taller than what remains.
    const int rowHeight = juce::jmin (want < 162 ? 162 : juce::jmin (want, cap), remaining);
    auto editorRow = body.removeFromTop (rowHeight);
    layOutSideColumn (editorRow.removeFromRight (190));
    editorRow.removeFromRight (14);
    patternEditor.setBounds (editorRow);

    statusLabel.setBounds (body.removeFromTop (20).withTrimmedLeft (4));
    body.removeFromTop (8);

    layOutGrid (body.removeFromBottom (122));
    body.removeFromBottom (14);

    if (keyboard.isVisible())
    {
        // In a short window the keys give way, down to a playable height, before the cycle
        // bar's lanes do.
        const int strip = juce::jlimit (smallestKeyboardStrip, keyboardStrip, body.getHeight() - smallestCycleBar);
        const auto piece = body.removeFromBottom (strip);
        keyboard.setBounds (margin, piece.getY() + 8, bw, juce::jmax (0, piece.getHeight() - 14));
        // Key width follows the window width, at least 12: a 1000 px window gives 26.5.
        keyboard.setKeyWidth (juce::jmax (12.0f, static_cast<float> (W - 46) / 36.0f));
    }
    cycleBar.setBounds (body);
}

void OstinelEditor::layOutHeader()
{
    const int W = getWidth();
    const int hh = headerHeight (getHeight());
    auto header = juce::Rectangle<int> (margin, 10, juce::jmax (0, W - 2 * margin), hh);

    // The two lockups are painted, not children.
    header.removeFromLeft (productLockupWidth (hh) + 18);
    header.removeFromRight (makerLockupWidth (hh) + 18);

    bypassToggle.setBounds (inHeader (header.removeFromRight (84), hh));
    header.removeFromRight (8);
    // In a host the audition toggle and level meter get no bounds at all.
    if (! inHost())
    {
        auditionToggle.setBounds (inHeader (header.removeFromRight (96), hh));
        header.removeFromRight (10);
        levelMeter.setBounds (inHeader (header.removeFromRight (7), hh));
        header.removeFromRight (10);
    }
    outLight.setBounds (header.removeFromRight (46));
    inLight.setBounds (header.removeFromRight (40));
    // The host line takes whatever is left between the lockups and the lights.
    hostLine.setBounds (header.withTrimmedRight (10));
}

juce::Rectangle<int> OstinelEditor::layOutFirstRow (juce::Rectangle<int> body)
{
    auto row = body.removeFromTop (30);
    keyLabel.setBounds (row.removeFromLeft (34));
    rootBox.setBounds (row.removeFromLeft (62));
    row.removeFromLeft (12);
    // A field not yet created takes no space, and its gap goes with it.
    if (octaveField != nullptr)
    {
        octaveField->setBounds (row.removeFromLeft (58));
        row.removeFromLeft (18);
    }
    scaleLabel.setBounds (row.removeFromLeft (44));
    scaleBox.setBounds (row.removeFromLeft (140));
    row.removeFromLeft (12);
    snapLabel.setBounds (row.removeFromLeft (42));
    snapBox.setBounds (row.removeFromLeft (92));
    row.removeFromLeft (12);
    chordsLabel.setBounds (row.removeFromLeft (54));
    voicingBox.setBounds (row.removeFromLeft (104));
    row.removeFromLeft (12);
    if (inversionField != nullptr)
    {
        inversionField->setBounds (row.removeFromLeft (58));
        row.removeFromLeft (18);
    }
    readoutLabel.setBounds (row);
    return body;
}

void OstinelEditor::layOutSideColumn (juce::Rectangle<int> column)
{
    presetsButton.setBounds (column.removeFromTop (30));
    column.removeFromTop (6);
    mutateButton.setBounds (column.removeFromTop (30));
    column.removeFromTop (6);
    auto buttons = column.removeFromTop (30);
    helpButton.setBounds (buttons.removeFromLeft (40));
    buttons.removeFromLeft (6);
    undoButton.setBounds (buttons.removeFromLeft (40));
    buttons.removeFromLeft (6);
    clipHandle.setBounds (buttons);
    column.removeFromTop (8);
    slotStrip.setBounds (column.removeFromTop (22));
    column.removeFromTop (6);
    chainField.setBounds (column.removeFromTop (22));
}

void OstinelEditor::layOutGrid (juce::Rectangle<int> grid)
{
    // 556 = 14 gap + 176 + 8 + 176 + 8 + 174, so the third column is 174 wide.
    auto right = grid.removeFromRight (556);
    layOutKnobs (grid);

    right.removeFromLeft (14);
    juce::Rectangle<int> columns[3];
    columns[0] = right.removeFromLeft (176);
    right.removeFromLeft (8);
    columns[1] = right.removeFromLeft (176);
    right.removeFromLeft (8);
    columns[2] = right;

    // Indexed [column][row][caption, control]; null entries, such as a field not yet created, are
    // skipped.
    juce::Component* cells[3][3][2] = {
        {{&cycleLabel, &cycleBox}, {&triggerLabel, &triggerBox}, {&evolveLabel, &evolveBox}},
        {{&tempoLabel, &syncBox}, {&bpmLabel, tempoField.get()}, {&toneLabel, &toneBox}},
        {{&channelLabel, channelField.get()}, {&drumsLabel, drumChannelField.get()}, {&grooveLabel, &grooveBox}},
    };
    if (inHost())
        cells[1][2][0] = cells[1][2][1] = nullptr;

    for (int c = 0; c < 3; ++c)
    {
        auto column = columns[c];
        for (int r = 0; r < 3; ++r)
        {
            if (r > 0)
                column.removeFromTop (4);
            auto cell = column.removeFromTop (36);
            const auto caption = cell.removeFromLeft (62);
            if (cells[c][r][0] != nullptr)
                cells[c][r][0]->setBounds (caption);
            if (cells[c][r][1] != nullptr)
                cells[c][r][1]->setBounds (cell.withTrimmedTop (2).withHeight (juce::jmax (0, cell.getHeight() - 4)));
        }
    }
}

void OstinelEditor::layOutKnobs (juce::Rectangle<int> block)
{
    juce::Slider* knobs[] = {&velocityKnob, &gateKnob, &swingKnob, &driftKnob, &humaniseKnob, &volumeKnob};
    juce::Label* captions[] = {&velocityLabel, &gateLabel, &swingLabel, &driftLabel, &humaniseLabel, &volumeLabel};
    // In a host the sixth knob, volume, is not laid out.
    const int n = inHost() ? 5 : 6;
    // Columns are at least 60 wide, so a narrow block overflows rather than shrinking further.
    const int cw = juce::jmax (60, block.getWidth() / n);
    const int top = block.getY();
    const int knobTop = top + 22;
    const int kmax = block.getHeight() - 42;

    for (int i = 0; i < n; ++i)
    {
        const auto column = block.removeFromLeft (cw);
        const int x = column.getX(), c = column.getWidth();
        captions[i]->setBounds (x, top, c, 18);
        if (knobs[i] == &driftKnob)
            driftToggle.setBounds (x + (c - 84) / 2, top, 84, 18);

        // With a 122 px grid, kmax is 80. A 100 px column gives an 80 × 100 knob centred in it; a
        // 70 px column gives 62 × 82 at x + 4.
        if (c - 8 > kmax)
            knobs[i]->setBounds (x + (c - kmax) / 2, knobTop, juce::jmax (0, kmax), juce::jmax (0, kmax + 20));
        else
            knobs[i]->setBounds (x + 4, knobTop, juce::jmax (0, c - 8), juce::jmax (0, c + 12));
    }
}

void OstinelEditor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);

    const int W = getWidth();
    const int hh = headerHeight (getHeight());
    const int hw = juce::jmax (0, W - 2 * margin);

    // w carries the product lockup's drawn width so the maker's is clamped to what remains and the
    // two cannot overlap.
    int w = 0;
    if (productLockup != nullptr)
    {
        w = juce::jmin (hw, productLockupWidth (hh));
        productLockupImage.draw (g, *productLockup, {margin, 10, w, hh},
                                 juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, 1.0f);
    }
    else
    {
        g.setColour (Palette::ink);
        g.setFont (lookAndFeel.font (17.0f));
        // Without the product drawable, the name is drawn as text in its place.
        g.drawText ("Ostinel", margin, 10, hw, hh, juce::Justification::centredLeft, true);
    }

    if (makerLockup != nullptr)
    {
        const int w2 = juce::jmin (hw - w, makerLockupWidth (hh));
        makerLockupImage.draw (g, *makerLockup, {W - margin - w2, 10, w2, hh},
                               juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid, 0.9f);
    }
}

bool OstinelEditor::keyPressed (const juce::KeyPress& key)
{
    // The undo key reaches here from whichever control has the focus and left it unused, such
    // as the Mutate button after a click: it steps back as in the pattern editor.
    if (key == juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0))
        return patternEditor.undoStep();

    const auto modifiers = key.getModifiers();
    // Only a bare Escape is handled, and each press closes one overlay, the preset browser before
    // notation.
    if (! key.isKeyCode (juce::KeyPress::escapeKey) || modifiers.isShiftDown() || modifiers.isCtrlDown() ||
        modifiers.isAltDown())
        return false;

    if (presetBrowser.isVisible())
    {
        presetBrowser.setVisible (false);
        return true;
    }
    if (notationPanel.isVisible())
    {
        notationPanel.setVisible (false);
        helpButton.setToggleState (false, juce::dontSendNotification);
        return true;
    }
    return false;
}
