/*
 * Tests three editor buttons by sending made-up mouse events straight to their handlers, and by
 * rendering them over the background and sampling pixels at chosen points, saving each image as a
 * snapshot. For the mutate button, its onClick and onMenu callbacks are counted to show where the
 * menu zone begins and which presses open the menu instead of clicking. For the undo and help
 * buttons, drawn colours show the enabled and toggle states.
 */
#include "editor/HelpButton.h"
#include "editor/MutateButton.h"
#include "editor/Palette.h"
#include "editor/QuillmereLookAndFeel.h"
#include "editor/UndoButton.h"
#include "editor/WidgetTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

// Modifier sets handed to mouseAt so that each press reads as a left or a right button.
const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

// The fixture gives a 140 by 34 visible button whose two callbacks only count into clicks and
// menus.
class MutateButtonTest : public ::testing::Test
{
protected:
    MutateButtonTest()
    {
        button.setSize (140, 34);
        button.setVisible (true);
        button.onClick = [this] { ++clicks; };
        button.onMenu = [this] { ++menus; };
    }

    // A whole click: down then up, at the same point and with the same modifiers.
    void press (juce::Point<float> at, juce::ModifierKeys mods)
    {
        button.mouseDown (mouseAt (button, at, mods));
        button.mouseUp (mouseAt (button, at, mods));
    }

    QuillmereLookAndFeel look;
    MutateButton button;
    int clicks = 0, menus = 0;
};

// With a width of 140 the zone begins after 114, so the press at 113 is the one click and the
// presses at 130 and 115 open the menu, as does the right press at 20.
TEST_F (MutateButtonTest, TheMenuZoneAndRightClicksOpenTheMenuWithoutAClick)
{
    press ({130.0f, 17.0f}, leftButton);
    press ({113.0f, 17.0f}, leftButton); // the zone starts after w - 26
    press ({115.0f, 17.0f}, leftButton);
    press ({20.0f, 17.0f}, rightButton);
    EXPECT_EQ (menus, 3);
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (button.menuPressed);

    // Clicking on press still keeps the zone out: 135 lies in it, while 40 clicks.
    button.setTriggeredOnMouseDown (true);
    press ({135.0f, 10.0f}, leftButton);
    EXPECT_EQ (clicks, 1) << "not on press either";
    press ({40.0f, 10.0f}, leftButton);
    EXPECT_EQ (clicks, 2);
}

TEST_F (MutateButtonTest, DrawsFieldTheIconTheArrowAndAFadingOutline)
{
    for (const float flash : {0.0f, 1.0f})
    {
        button.flash = flash;
        const auto image = render (button, Palette::background);
        saveSnapshot (image, "mutate-button-flash-" + juce::String (flash));
        EXPECT_TRUE (coloursNear (image.getPixelAt (100, 5), Palette::field));
        EXPECT_TRUE (coloursNear (image.getPixelAt (127, 17), Palette::muted, 20)) << "menu arrow";
        // Between the dots (x 21 of the 52-unit design) and the thin bar (x 37).
        EXPECT_TRUE (
            coloursNear (image.getPixelAt (juce::roundToInt (12.0f + 13.0f * 17.0f / 52.0f), 17), Palette::field, 12));
        // Design units map to pixels as 12 + u × 17 / 52, so unit 21 lands on pixel 19 and unit 13
        // on pixel 16.
        EXPECT_GT (image.getPixelAt (juce::roundToInt (12.0f + 21.0f * 17.0f / 52.0f), 17).getBrightness(), 0.5f)
            << "the thin bar, under a pixel and a half wide";
        // The top row carries the outline: at flash 1 its red must exceed the field's by more than
        // 60, and at flash 0 it stays close to the field.
        const auto edge = image.getPixelAt (70, 0);
        if (flash > 0.0f)
            EXPECT_GT (edge.getRed(), Palette::field.getRed() + 60);
        else
            EXPECT_TRUE (coloursNear (edge, Palette::field, 8));
    }
    // Pressed, the background turns to line.
    juce::Image pressed (juce::Image::ARGB, 140, 34, true);
    juce::Graphics g (pressed);
    // paintButton is called straight onto a transparent image with the down flag set, so the
    // pressed look is shown without any mouse event.
    button.paintButton (g, false, true);
    EXPECT_TRUE (coloursNear (pressed.getPixelAt (100, 5), Palette::line));
}

// The same pixels are checked enabled and then disabled, with a tolerance of 40 for the
// anti-aliased arc.
TEST (UndoButtonTest, DrawsTheArrowInInkOrMutedWhenDisabled)
{
    QuillmereLookAndFeel look;
    UndoButton button;
    button.setSize (34, 34);
    for (const bool enabled : {true, false})
    {
        button.setEnabled (enabled);
        const auto image = render (button, Palette::background);
        saveSnapshot (image, enabled ? "undo-button" : "undo-button-disabled");
        // The arc passes straight below the centre (half a turn from twelve o'clock).
        const auto arc = image.getPixelAt (17, 17 + 6);
        EXPECT_TRUE (coloursNear (arc, enabled ? Palette::ink : Palette::muted, 40)) << arc.toDisplayString (true);
        EXPECT_TRUE (coloursNear (image.getPixelAt (17, 17), Palette::field)) << "the centre is empty";
    }
}

// Button's own mouse handlers are protected; the component's are what the mouse calls.
void clickCentre (juce::Component& button)
{
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    button.mouseDown (mouseAt (button, centre, leftButton));
    button.mouseUp (mouseAt (button, centre, leftButton));
}

// onClick reads the toggle state, so shown proves the state has already flipped when the callback
// runs; the corner pixel (4, 4) is field while off and amber while on.
TEST (HelpButtonTest, ClicksToggleItAndTheOnStateIsAmber)
{
    QuillmereLookAndFeel look;
    HelpButton button;
    button.setSize (34, 34);
    button.setVisible (true);
    bool shown = false;
    button.onClick = [&] { shown = button.getToggleState(); };

    EXPECT_TRUE (coloursNear (render (button, Palette::background).getPixelAt (4, 4), Palette::field));
    clickCentre (button);
    EXPECT_TRUE (shown);
    const auto image = render (button, Palette::background);
    saveSnapshot (image, "help-button-on");
    EXPECT_TRUE (coloursNear (image.getPixelAt (4, 4), Palette::amber));

    clickCentre (button);
    EXPECT_FALSE (shown);
}
} // namespace
