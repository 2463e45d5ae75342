/*
 * Tests QuillmereLookAndFeel. Every text-drawing control and popup menu item must draw in the
 * embedded Outfit face, which the tests tell apart from the system face by the width of a run of
 * m's. The look must replace the default typeface while any instance exists and restore it
 * afterwards. Buttons, knobs, combo boxes, toggles, text editors and menu sizing must follow the
 * Palette colours. Most checks render over a known backdrop and compare sampled pixels or ink
 * widths with palette colours within a tolerance, and the last test checks Palette's helpers
 * against exact values.
 */
#include "editor/QuillmereLookAndFeel.h"
#include "editor/Palette.h"
#include "editor/WidgetTesting.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

// Ten wide letters make the width gap between the two faces large enough to measure.
const juce::String wideText ("mmmmmmmmmm");

float systemWidth (float height)
{
    return juce::Font (height).getStringWidthFloat (wideText);
}

// Every kind of text-drawing control, each showing wideText, in a parent that carries the look.
struct Controls
{
    // Stacks the label at y 0, the combo box at y 50 and the editor at y 100, each 420×40. This
    // leaves y 150 to 200 free for menu items drawn by hand.
    explicit Controls (juce::LookAndFeel& laf)
    {
        parent.setLookAndFeel (&laf);
        parent.setSize (420, 200);
        label.setText (wideText, juce::dontSendNotification);
        label.setFont (juce::Font (20.0f));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setBounds (0, 0, 420, 40);
        combo.addItem (wideText, 1);
        combo.setSelectedId (1, juce::dontSendNotification);
        combo.setBounds (0, 50, 420, 40);
        editor.setFont (juce::Font (20.0f));
        editor.setText (wideText, false);
        editor.setBounds (0, 100, 420, 40);
        for (auto* c : std::initializer_list<juce::Component*>{&label, &combo, &editor})
            parent.addAndMakeVisible (c);
    }

    ~Controls() { parent.setLookAndFeel (nullptr); }

    juce::Component parent;
    juce::Label label;
    juce::ComboBox combo;
    juce::TextEditor editor;
};

// A popup menu item as the menu's own item component draws it.
void drawMenuItem (juce::Graphics& g, juce::LookAndFeel& laf, juce::Rectangle<int> area)
{
    // Draws a plain item: active, but not a separator, not highlighted, not ticked, and with no
    // submenu, shortcut, icon or text colour.
    laf.drawPopupMenuItem (g, area, false, true, false, false, false, wideText, {}, nullptr, nullptr);
}

TEST (QuillmereLookAndFeelTest, EveryKindOfControlRendersItsTextInTheEmbeddedFace)
{
    // Measured before any look exists, because while one lives a plain Font also resolves to
    // Outfit.
    const float plainWidth = systemWidth (20.0f);
    QuillmereLookAndFeel laf;
    const float outfitWidth = laf.font (20.0f).getStringWidthFloat (wideText);
    ASSERT_GT (std::abs (plainWidth - outfitWidth), 12.0f) << "the two faces must be told apart by width";
    // While laf lives, even a plain Font resolves to the embedded face.
    EXPECT_EQ (juce::Font (12.0f).getTypefacePtr()->getName(), "Outfit");

    Controls controls (laf);
    auto image = render (controls.parent, Palette::background);
    {
        juce::Graphics g (image);
        g.setOrigin (0, 150);
        drawMenuItem (g, laf, {0, 0, 210, 30});
        // setOrigin moves relative to the current origin, so the second item lands at (210, 150),
        // beside the first.
        g.setOrigin (210, 0);
        drawMenuItem (g, juce::LookAndFeel::getDefaultLookAndFeel(), {0, 0, 210, 30});
    }
    saveSnapshot (image, "fonts-label-combo-editor-menu");

    // Ink spans lose the side bearings of the first and last letter: a few pixels at most.
    const auto expectOutfit = [&] (juce::Rectangle<int> area, float height, juce::Colour backdrop, const char* what)
    {
        const float expected = laf.font (height).getStringWidthFloat (wideText);
        const auto span = inkColumns (image, area, backdrop);
        EXPECT_NEAR ((float)span.getLength(), expected, 4.0f) << what;
    };
    expectOutfit ({2, 0, 416, 40}, 20.0f, Palette::background, "label");
    // The combo's text is 17 px over the field colour. The area stops at 380 px, clear of the
    // arrow.
    expectOutfit ({2, 58, 380, 24}, 17.0f, Palette::field, "combo box");
    expectOutfit ({6, 106, 408, 28}, 20.0f, Palette::panel, "text editor");
    // The menu item's own font sets its height; the default look must resolve to the same face.
    const float menuHeight = laf.getPopupMenuFont().getHeight();
    // The menu backdrop is the popup background colour, field at alpha 0.995. The area covers only
    // the first item, the one laf drew.
    expectOutfit ({20, 152, 185, 26}, menuHeight, Palette::atAlpha (Palette::field, 0.995f), "menu item");
}

TEST (QuillmereLookAndFeelTest, TheDefaultFaceHoldsWhileAnyInstanceLivesAndReturnsAfterTheLast)
{
    // Captured before any instance exists, so it names the system face.
    const auto plainName = juce::Font (15.0f).getTypefacePtr()->getName();
    ASSERT_NE (plainName, "Outfit");
    {
        auto first = std::make_unique<QuillmereLookAndFeel>();
        {
            QuillmereLookAndFeel second;
            // The first instance is destroyed while the second still lives, and the face must
            // hold.
            first.reset();
            EXPECT_EQ (juce::Font (15.0f).getTypefacePtr()->getName(), "Outfit");
        }
    }
    // Once the last instance is gone, plain fonts return to the system face.
    EXPECT_EQ (juce::Font (15.0f).getTypefacePtr()->getName(), plainName);
}

TEST (QuillmereLookAndFeelTest, AnyFontAskedOfItResolvesToTheEmbeddedFace)
{
    QuillmereLookAndFeel laf;
    // Default sans-serif, default monospaced and a named serif face must all resolve to Outfit.
    for (const auto& name : {juce::Font::getDefaultSansSerifFontName(), juce::Font::getDefaultMonospacedFontName(),
                             juce::String ("Times")})
        EXPECT_EQ (laf.getTypefaceForFont (juce::Font (name, 14.0f, 0))->getName(), "Outfit") << name;
}

class ButtonLook : public ::testing::Test
{
protected:
    ButtonLook()
    {
        button.setLookAndFeel (&laf);
        button.setSize (80, 30);
    }
    ~ButtonLook() override { button.setLookAndFeel (nullptr); }

    // Paints only the background, unhighlighted, over the window background, then samples 4 px
    // below the top at the horizontal centre.
    juce::Colour backgroundWhen (bool enabled, bool down)
    {
        button.setEnabled (enabled);
        juce::Image image (juce::Image::ARGB, 80, 30, true);
        juce::Graphics g (image);
        g.fillAll (Palette::background);
        // Passes the button's current buttonColourId, so setColour below switches it to the
        // coloured branch.
        laf.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), false, down);
        return image.getPixelAt (40, 4);
    }

    QuillmereLookAndFeel laf;
    juce::TextButton button{"Presets"};
};

TEST_F (ButtonLook, PressedDefaultButtonsShowLineAndColouredOnesDarken)
{
    EXPECT_TRUE (coloursNear (backgroundWhen (true, false), Palette::field));
    EXPECT_TRUE (coloursNear (backgroundWhen (true, true), Palette::line));
    button.setColour (juce::TextButton::buttonColourId, Palette::violet);
    // A pressed coloured button darkens its colour by 0.15 instead of showing the line colour.
    EXPECT_TRUE (coloursNear (backgroundWhen (true, true), Palette::darkened (Palette::violet, 0.15f)));
    // A disabled coloured button is drawn at 45% alpha over the backdrop.
    EXPECT_TRUE (coloursNear (backgroundWhen (false, false),
                              over (Palette::atAlpha (Palette::violet, 0.45f), Palette::background)));
}

TEST_F (ButtonLook, DisabledTextIsHalfTransparent)
{
    // A run of bars gives solid vertical strokes of ink along the middle row.
    button.setButtonText ("||||||||||||||||||||");
    button.setEnabled (false);
    const auto image = render (button, Palette::background);
    saveSnapshot (image, "button-disabled");
    // The brightest pixel of the text is ink at half alpha over the dimmed background.
    const auto dimmedBackground = over (Palette::atAlpha (Palette::field, 0.45f), Palette::background);
    float brightest = 0.0f;
    // Scans row 15 across x 10 to 69 for the brightest pixel.
    for (int x = 10; x < 70; ++x)
        brightest = juce::jmax (brightest, image.getPixelAt (x, 15).getBrightness());
    EXPECT_NEAR (brightest, over (Palette::atAlpha (Palette::ink, 0.5f), dimmedBackground).getBrightness(), 0.03f);
}

TEST (QuillmereLookAndFeelTest, KnobDrawsItsValueArcOnlyAboveATinyPosition)
{
    QuillmereLookAndFeel laf;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    const auto amberPixels = [&] (float position)
    {
        juce::Image image (juce::Image::ARGB, 60, 60, true);
        juce::Graphics g (image);
        g.fillAll (Palette::background);
        // The arc sweeps from 1.2π to 2.8π.
        const float start = juce::MathConstants<float>::pi * 1.2f, end = juce::MathConstants<float>::pi * 2.8f;
        laf.drawRotarySlider (g, 0, 0, 60, 60, position, start, end, knob);
        saveSnapshot (image, "knob-" + juce::String (position));
        int count = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // A pixel counts as amber when red is above 150 and blue is below 120.
                count += c.getRed() > 150 && c.getBlue() < 120 ? 1 : 0;
            }
        return count;
    };
    EXPECT_EQ (amberPixels (0.0f), 0);
    // A position of 0.0005 is still too small to draw any arc.
    EXPECT_EQ (amberPixels (0.0005f), 0);
    EXPECT_GT (amberPixels (0.5f), 20);
}

TEST (QuillmereLookAndFeelTest, ANarrowComboBoxCentresItsArrowOnTheLeftEdge)
{
    QuillmereLookAndFeel laf;
    juce::ComboBox box;
    box.setLookAndFeel (&laf);
    juce::Image image (juce::Image::ARGB, 14, 30, true);
    juce::Graphics g (image);
    laf.drawComboBox (g, 14, 30, false, 0, 0, 14, 30, box);
    box.setLookAndFeel (nullptr);
    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 15), Palette::muted, 12));
    // In a box only 14 px wide, the pixel at the left edge is muted and the one at x 6 is field,
    // as the test's name describes.
    EXPECT_TRUE (coloursNear (image.getPixelAt (6, 15), Palette::field));
}

TEST (QuillmereLookAndFeelTest, OnlyTogglesBeginningWithCapitalDriftSkipThePill)
{
    QuillmereLookAndFeel laf;
    const auto centreLeft = [&] (const juce::String& text)
    {
        juce::ToggleButton toggle (text);
        toggle.setToggleState (true, juce::dontSendNotification);
        toggle.setLookAndFeel (&laf);
        toggle.setSize (120, 24);
        const auto image = render (toggle, Palette::background);
        toggle.setLookAndFeel (nullptr);
        saveSnapshot (image, "toggle-" + text.removeCharacters (" "));
        // Samples x 14, where the pill would be, and x 116, near the right end where the dot is.
        return std::make_pair (image.getPixelAt (14, 12), image.getPixelAt (116, 12));
    };
    const auto [driftLeft, driftDot] = centreLeft ("Drift  vary");
    EXPECT_TRUE (coloursNear (driftLeft, Palette::background));
    EXPECT_TRUE (coloursNear (driftDot, Palette::amber));
    // Lowercase "drift" does not begin with capital "Drift", so it keeps the amber pill.
    EXPECT_TRUE (coloursNear (centreLeft ("drift").first, Palette::amber));
}

TEST (QuillmereLookAndFeelTest, UnfocusedTextEditorsDrawNoOutline)
{
    QuillmereLookAndFeel laf;
    juce::TextEditor editor;
    editor.setLookAndFeel (&laf);
    editor.setSize (100, 30);
    const auto image = render (editor, Palette::background);
    editor.setLookAndFeel (nullptr);
    // Pixels 1 px inside the top and left edges are the panel fill, not an outline colour.
    EXPECT_TRUE (coloursNear (image.getPixelAt (50, 1), Palette::panel));
    EXPECT_TRUE (coloursNear (image.getPixelAt (1, 15), Palette::panel));
}

TEST (QuillmereLookAndFeelTest, MenuItemsAreSizedByTheirTextAndSeparatorsAreFixed)
{
    QuillmereLookAndFeel laf;
    int width = 0, height = 0;
    // A separator is 60×9 whatever standard height is passed.
    laf.getIdealPopupMenuItemSize ({}, true, 22, width, height);
    EXPECT_EQ (width, 60);
    EXPECT_EQ (height, 9);
    laf.getIdealPopupMenuItemSize ("Save preset...", false, 22, width, height);
    // A text item is its text's width in the 16 px face, rounded, plus 44. Its height is 30,
    // ignoring the standard height of 22.
    EXPECT_EQ (width, juce::roundToInt (laf.font (16.0f).getStringWidthFloat ("Save preset...")) + 44);
    EXPECT_EQ (height, 30);
}

// The colours the base draws the framework's own windows with: alerts, file choosers, lists,
// scroll bars, title bars, tooltips. None is the stock scheme's steel blue.
TEST (QuillmereLookAndFeelTest, WhatTheBaseDrawsItselfTakesThePalette)
{
    QuillmereLookAndFeel laf;
    using UI = juce::LookAndFeel_V4::ColourScheme::UIColour;
    const std::pair<UI, juce::Colour> scheme[] = {
        {UI::windowBackground, Palette::background}, {UI::widgetBackground, Palette::field},
        {UI::menuBackground, Palette::field},        {UI::outline, Palette::line},
        {UI::defaultText, Palette::ink},             {UI::defaultFill, Palette::violet},
        {UI::highlightedText, Palette::ink},         {UI::highlightedFill, Palette::line},
        {UI::menuText, Palette::ink},
    };
    for (const auto& [which, colour] : scheme)
        EXPECT_TRUE (coloursNear (laf.getCurrentColourScheme().getUIColour (which), colour)) << (int)which;

    const std::pair<int, juce::Colour> ids[] = {
        {juce::AlertWindow::backgroundColourId, Palette::background},
        {juce::AlertWindow::textColourId, Palette::ink},
        {juce::AlertWindow::outlineColourId, Palette::line},
        {juce::ScrollBar::thumbColourId, Palette::brightened (Palette::line, 0.3f)},
        {juce::ListBox::backgroundColourId, Palette::field},
        {juce::ListBox::outlineColourId, Palette::line},
        {juce::FileChooserDialogBox::titleTextColourId, Palette::ink},
        {juce::DirectoryContentsDisplayComponent::highlightColourId, Palette::atAlpha (Palette::violet, 0.35f)},
        {juce::DirectoryContentsDisplayComponent::textColourId, Palette::ink},
        {juce::ToggleButton::tickColourId, Palette::ink},
        {juce::TooltipWindow::backgroundColourId, Palette::line},
        {juce::TooltipWindow::textColourId, Palette::ink},
        {juce::DocumentWindow::textColourId, Palette::ink},
        {juce::PopupMenu::headerTextColourId, Palette::ink},
        // The table's own colours stay.
        {juce::PopupMenu::backgroundColourId, Palette::atAlpha (Palette::field, 0.995f)},
        {juce::PopupMenu::highlightedBackgroundColourId, Palette::atAlpha (Palette::violet, 0.35f)},
        {juce::TextEditor::backgroundColourId, Palette::panel},
    };
    for (const auto& [id, colour] : ids)
        EXPECT_TRUE (coloursNear (laf.findColour (id), colour)) << juce::String::toHexString (id);
}

TEST (PaletteTest, BrightenAndAlphaFollowTheirRules)
{
    const juce::Colour grey (0x80404040);
    // Brightening by 1.0 moves each channel from 0x40 to 0xa0 and keeps alpha 0x80.
    EXPECT_EQ (Palette::brightened (grey, 1.0f), juce::Colour (0x80a0a0a0));
    EXPECT_EQ (Palette::darkened (juce::Colour (0xff737373), 0.15f), juce::Colour (0xff646464));
    // 0.35 × 255 = 89.25, which gives 89.
    EXPECT_EQ (Palette::atAlpha (Palette::ink, 0.35f).getAlpha(), 89);
    // Alphas out of range are clamped, to 0 here and to 255 below.
    EXPECT_EQ (Palette::atAlpha (Palette::ink, -1.0f).getAlpha(), 0);
    EXPECT_EQ (Palette::atAlpha (Palette::ink, 2.0f).getAlpha(), 255);
}
} // namespace
