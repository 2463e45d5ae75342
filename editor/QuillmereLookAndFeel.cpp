/*
 * Sets up a dark look-and-feel from the palette: a colour scheme for what the base class draws
 * itself, colour ids set in the constructor, and overrides that draw buttons, toggles, text
 * editors, menus, alerts, combo boxes, labels and sliders as rounded shapes. One embedded
 * typeface, loaded at construction, backs every font made through font() and is returned by
 * getTypefaceForFont. A count of live instances lets the first one install that face as the
 * default look-and-feel's sans-serif face and the last one destroyed remove it, and the destructor
 * detaches any desktop window still pointing at this object.
 */
#include "editor/QuillmereLookAndFeel.h"

#include "BinaryData.h"
#include "editor/Palette.h"
#include "editor/SignalGradient.h"

namespace
{
// Instances alive in the process: the standalone window and an editor can each hold one.
int liveInstances = 0;

void fillRounded (juce::Graphics& g, juce::Rectangle<float> area, float radius, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (area, radius);
}

// An outline of the given thickness drawn inside area.
void outlineRounded (juce::Graphics& g, juce::Rectangle<float> area, float radius, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    // The stroke is centred on its path, so reducing by half the thickness keeps it wholly inside
    // area: 1.5 px insets by 0.75 px on each side.
    g.drawRoundedRectangle (area.reduced (thickness / 2.0f), radius, thickness);
}

// The base's scheme made of the palette, so that what the base draws itself (alerts, file
// choosers, lists, scroll bars, title bars, tooltips) never shows its stock blue.
juce::LookAndFeel_V4::ColourScheme paletteScheme()
{
    using UI = juce::LookAndFeel_V4::ColourScheme::UIColour;
    // Starting from the dark scheme keeps every colour not set below dark.
    juce::LookAndFeel_V4::ColourScheme scheme = juce::LookAndFeel_V4::getDarkColourScheme();
    scheme.setUIColour (UI::windowBackground, Palette::background);
    scheme.setUIColour (UI::widgetBackground, Palette::field);
    scheme.setUIColour (UI::menuBackground, Palette::field);
    scheme.setUIColour (UI::outline, Palette::line);
    scheme.setUIColour (UI::defaultText, Palette::ink);
    scheme.setUIColour (UI::defaultFill, Palette::violet);
    scheme.setUIColour (UI::highlightedText, Palette::ink);
    scheme.setUIColour (UI::highlightedFill, Palette::line);
    scheme.setUIColour (UI::menuText, Palette::ink);
    return scheme;
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    // JUCE measures these angles in radians clockwise from twelve o'clock, the same frame
    // drawRotarySlider uses to place its thumb.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

QuillmereLookAndFeel::QuillmereLookAndFeel()
    : juce::LookAndFeel_V4 (paletteScheme()),
      typeface (juce::Typeface::createSystemTypefaceFor (BinaryData::Outfit_ttf, (size_t)BinaryData::Outfit_ttfSize))
{
    // The post-increment makes only the first live instance also give the face to the default
    // look-and-feel, which components without a look-and-feel of their own fall back to.
    setDefaultSansSerifTypeface (typeface);
    if (liveInstances++ == 0)
        getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);

    // Outlines are set transparent so that only drawTextEditorOutline and the rounded fills below
    // mark edges.
    const auto transparent = juce::Colours::transparentBlack;
    setColour (juce::ResizableWindow::backgroundColourId, Palette::background);
    setColour (juce::Label::textColourId, Palette::ink);
    setColour (juce::TextEditor::backgroundColourId, Palette::panel);
    setColour (juce::TextEditor::textColourId, Palette::ink);
    // The 35% violet recurs for text selections, menu highlights, chosen buttons and list
    // highlights, so every kind of selection looks alike.
    setColour (juce::TextEditor::highlightColourId, Palette::atAlpha (Palette::violet, 0.35f));
    setColour (juce::TextEditor::outlineColourId, transparent);
    setColour (juce::TextEditor::focusedOutlineColourId, transparent);
    setColour (juce::CaretComponent::caretColourId, Palette::amber);
    setColour (juce::ComboBox::backgroundColourId, Palette::field);
    setColour (juce::ComboBox::textColourId, Palette::ink);
    setColour (juce::ComboBox::arrowColourId, Palette::muted);
    setColour (juce::ComboBox::outlineColourId, transparent);
    setColour (juce::PopupMenu::backgroundColourId, Palette::atAlpha (Palette::field, 0.995f));
    setColour (juce::PopupMenu::textColourId, Palette::ink);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Palette::atAlpha (Palette::violet, 0.35f));
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::ink);
    setColour (juce::TextButton::buttonColourId, Palette::field);
    // A chosen button (a preset category) shows like a chosen menu item.
    setColour (juce::TextButton::buttonOnColourId, Palette::atAlpha (Palette::violet, 0.35f));
    setColour (juce::TextButton::textColourOffId, Palette::ink);
    setColour (juce::TextButton::textColourOnId, Palette::ink);
    setColour (juce::ToggleButton::textColourId, Palette::ink);
    setColour (juce::Slider::textBoxTextColourId, Palette::ink);
    setColour (juce::Slider::textBoxBackgroundColourId, transparent);
    setColour (juce::Slider::textBoxOutlineColourId, transparent);

    // Dialogs and lists the window opens: alerts on the window background, so their text
    // boxes and buttons stand out; selections as in menus; scroll thumbs quiet.
    setColour (juce::AlertWindow::backgroundColourId, Palette::background);
    setColour (juce::AlertWindow::textColourId, Palette::ink);
    setColour (juce::AlertWindow::outlineColourId, Palette::line);
    setColour (juce::FileChooserDialogBox::titleTextColourId, Palette::ink);
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, Palette::atAlpha (Palette::violet, 0.35f));
    setColour (juce::ScrollBar::thumbColourId, Palette::brightened (Palette::line, 0.3f));
}

QuillmereLookAndFeel::~QuillmereLookAndFeel()
{
    // A menu or dialog still open on the desktop falls back to the default look rather than
    // keep a look-and-feel that is gone.
    auto& desktop = juce::Desktop::getInstance();
    // Walks the desktop's top-level windows from the last index down, resetting any that still use
    // this object before it is destroyed.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); window != nullptr && &window->getLookAndFeel() == this)
            window->setLookAndFeel (nullptr);

    // The last one out gives the process its own default face back; fonts already resolved
    // to the embedded face keep it alive through their own reference.
    if (--liveInstances == 0)
        getDefaultLookAndFeel().setDefaultSansSerifTypeface (nullptr);
}

juce::Font QuillmereLookAndFeel::font (float height) const
{
    // Every font made here uses the embedded face, whatever size is asked for.
    return juce::Font (typeface).withHeight (height);
}

juce::Typeface::Ptr QuillmereLookAndFeel::getTypefaceForFont (const juce::Font&)
{
    // Whatever font is asked about, this look-and-feel answers with the embedded face.
    return typeface;
}

void QuillmereLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& given,
                                                 bool highlighted, bool down)
{
    // A button left on the default field colour counts as plain, any other colour as custom.
    // Disabled wins over pressed, pressed over hover: a pressed plain button turns the line
    // colour, a pressed custom one darkens by 15%, a hovered one brightens by 8%, a disabled one
    // drops to 45% alpha.
    const bool custom = given != Palette::field;
    auto colour = given;
    if (! button.isEnabled())
        colour = Palette::atAlpha (given, 0.45f);
    else if (down)
        colour = custom ? Palette::darkened (given, 0.15f) : Palette::line;
    else if (highlighted)
        colour = Palette::brightened (given, 0.08f);
    fillRounded (g, button.getLocalBounds().toFloat(), 8.0f, colour);
}

juce::Font QuillmereLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return font (16.0f);
}

void QuillmereLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A toggled button, such as the chosen preset category, takes the on text colour.
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                             : juce::TextButton::textColourOffId);
    if (! button.isEnabled())
        colour = Palette::atAlpha (colour, 0.5f);
    g.setFont (font (16.0f));
    g.setColour (colour);
    // Leaves 8 px each side and fits the text to one line without squeezing it narrower.
    g.drawFittedText (button.getButtonText(), 8, 0, juce::jmax (button.getWidth() - 16, 0), button.getHeight(),
                      juce::Justification::centred, 1, 1.0f);
}

void QuillmereLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& toggle, bool highlighted, bool)
{
    const auto bounds = toggle.getLocalBounds().toFloat();
    const auto text = toggle.getButtonText();
    const bool on = toggle.getToggleState();

    // A toggle whose text starts with "Drift" draws as plain text with a 5 px dot near its right
    // edge, amber when on, instead of a pill.
    if (text.startsWith ("Drift"))
    {
        g.setColour (highlighted ? Palette::ink : Palette::muted);
        g.setFont (font (13.0f));
        g.drawText (text, bounds, juce::Justification::centred, true);
        g.setColour (on ? Palette::amber : Palette::line);
        g.fillEllipse (
            juce::Rectangle<float> (5.0f, 5.0f).withCentre ({bounds.getRight() - 4.0f, bounds.getCentreY()}));
        return;
    }

    // Half the height as radius gives fully round ends; an on toggle fills amber and writes its
    // text in the background colour, an off one gets an outline only on hover.
    const float radius = bounds.getHeight() / 2.0f;
    fillRounded (g, bounds, radius, on ? Palette::amber : Palette::field);
    if (! on && highlighted)
        outlineRounded (g, bounds, radius, 1.0f, Palette::line);
    g.setColour (on ? Palette::background : Palette::ink);
    g.setFont (font (15.0f));
    g.drawText (text, bounds, juce::Justification::centred, true);
}

void QuillmereLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    fillRounded (g, {0.0f, 0.0f, (float)width, (float)height}, 10.0f,
                 editor.findColour (juce::TextEditor::backgroundColourId));
}

void QuillmereLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The outline shows only while the editor or a child has focus and it can be edited; otherwise
    // nothing is drawn, since the constructor made both outline colours transparent.
    if (! editor.hasKeyboardFocus (true) || editor.isReadOnly())
        return;
    outlineRounded (g, {0.0f, 0.0f, (float)width, (float)height}, 10.0f, 1.5f,
                    Palette::atAlpha (Palette::amber, 0.55f));
}

void QuillmereLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float)width, (float)height);
    // Without a compositor a menu's window is opaque and the framework fills it white first: the
    // corners outside the rounded box take the windows' background instead.
    if (! juce::Desktop::canUseSemiTransparentWindows())
        g.fillAll (Palette::background);
    fillRounded (g, bounds, 10.0f, Palette::field);
    outlineRounded (g, bounds, 10.0f, 1.0f, Palette::line);
}

juce::AlertWindow* QuillmereLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                            const juce::String& button1, const juce::String& button2,
                                                            const juce::String& button3,
                                                            juce::MessageBoxIconType iconType, int numButtons,
                                                            juce::Component* associatedComponent)
{
    auto* window = LookAndFeel_V4::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                                      associatedComponent);
    // The alert and its buttons and text boxes then draw with this look-and-feel even when a
    // different one is the default.
    window->setLookAndFeel (this);
    return window;
}

void QuillmereLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                         juce::TextLayout& textLayout)
{
    const auto bounds = alert.getLocalBounds().toFloat();
    const auto background = alert.findColour (juce::AlertWindow::backgroundColourId);
    // An opaque window has no see-through corners: they take the background too.
    if (alert.isOpaque())
        g.fillAll (background);
    fillRounded (g, bounds, 10.0f, background);
    outlineRounded (g, bounds, 10.0f, 1.0f, alert.findColour (juce::AlertWindow::outlineColourId));

    // The alert's layout keeps the base's 80 px for an icon left of the text.
    int iconSpace = 0;
    // Any icon type becomes a 28 px dot with a letter: "!" on the alert colour for a warning, "i"
    // for info, "?" for the rest.
    if (const auto type = alert.getAlertType(); type != juce::MessageBoxIconType::NoIcon)
    {
        const bool warning = type == juce::MessageBoxIconType::WarningIcon;
        const juce::Rectangle<float> dot (34.0f, 28.0f, 28.0f, 28.0f);
        g.setColour (warning ? Palette::alert : Palette::violet);
        g.fillEllipse (dot);
        g.setColour (Palette::background);
        g.setFont (font (20.0f).boldened());
        g.drawText (warning ? "!" : type == juce::MessageBoxIconType::InfoIcon ? "i" : "?", dot,
                    juce::Justification::centred, false);
        iconSpace = 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The text starts past the icon space, 30 px down, and stops above the buttons' height plus 20
    // px.
    textLayout.draw (g, juce::Rectangle<int> (iconSpace, 30, alert.getWidth(),
                                              alert.getHeight() - getAlertWindowButtonHeight() - 20)
                            .toFloat());
}

juce::Font QuillmereLookAndFeel::getPopupMenuFont()
{
    return font (16.0f);
}

void QuillmereLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth,
                                                      int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 60;
        idealHeight = 9;
        return;
    }
    // Each item is the text's width plus 44 px of margins, on a fixed 30 px row; a separator takes
    // 60 x 9.
    idealWidth = juce::roundToInt (font (16.0f).getStringWidthFloat (text)) + 44;
    idealHeight = 30;
}

void QuillmereLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    fillRounded (g, {0.0f, 0.0f, (float)width, (float)height}, 8.0f,
                 box.findColour (juce::ComboBox::backgroundColourId));

    // The arrow's centre sits 14 px in from the right edge: a downward triangle 8 px wide and 5 px
    // tall.
    const float c = (float)width - 14.0f;
    const float m = (float)height / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (c - 4.0f, m - 2.0f, c + 4.0f, m - 2.0f, c, m + 3.0f);
    g.setColour (Palette::muted);
    g.fillPath (arrow);
}

juce::Font QuillmereLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return font (17.0f);
}

void QuillmereLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The text stops 36 px short of the right edge, clear of the arrow.
    label.setBounds (12, 1, box.getWidth() - 36, box.getHeight() - 2);
    label.setFont (font (17.0f));
}

void QuillmereLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    if (label.isBeingEdited())
        return;

    const auto labelFont = getLabelFont (label);
    auto colour = label.findColour (juce::Label::textColourId);
    if (! label.isEnabled())
        colour = colour.withMultipliedAlpha (0.5f);
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    g.setColour (colour);
    g.setFont (labelFont);
    // As many lines as the font's height fits into the area, at least one: a 40 px area in a 15 px
    // font allows 2.
    g.drawFittedText (label.getText(), area, label.getJustificationType(),
                      juce::jmax (1, (int)((float)area.getHeight() / labelFont.getHeight())),
                      label.getMinimumHorizontalScale());
}

juce::Font QuillmereLookAndFeel::getLabelFont (juce::Label& label)
{
    // The label's own font is kept rather than the base's choice.
    return label.getFont();
}

void QuillmereLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float, float,
                                             float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Only the bar styles are drawn; any other linear style draws nothing here.
    if (style != juce::Slider::LinearBar && style != juce::Slider::LinearBarVertical)
        return;

    const juce::Rectangle<float> bar ((float)x, (float)y, (float)width, (float)height);
    const bool enabled = slider.isEnabled();
    fillRounded (g, bar, 8.0f, enabled ? Palette::field : Palette::panel);
    g.setColour (enabled ? Palette::ink : Palette::muted);
    g.setFont (font (15.0f));
    // The bar is track and readout at once: the value's text centred in it, with no fill for
    // position.
    g.drawText (slider.getTextFromValue (slider.getValue()), bar, juce::Justification::centred, true);
}

void QuillmereLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                             float startAngle, float endAngle, juce::Slider&)
{
    const float w = (float)juce::jmax (width - 6, 0);
    const float h = (float)juce::jmax (height - 6, 0);
    const juce::Rectangle<float> area ((float)x + 3.0f, (float)y + 3.0f, w, h);
    const auto centre = area.getCentre();
    // The area is inset 3 px all round and the radius a further 3.5 px, so the 3.5 px stroke and
    // the 7 px thumb stay inside the slider.
    const float radius = juce::jmin (w, h) / 2.0f - 3.5f;
    const float thickness = 3.5f;

    g.setColour (Palette::line);
    strokeArc (g, centre, radius, startAngle, endAngle, thickness);

    // The value's angle is linear in position: 0.5 lands halfway between startAngle and endAngle.
    const float angle = startAngle + position * (endAngle - startAngle);
    // Positions at or below 0.001 skip the value arc, leaving only the grey track.
    if (position > 0.001f)
    {
        g.setGradientFill (signalGradient (area));
        strokeArc (g, centre, radius, startAngle, angle, thickness);
    }

    // With angles clockwise from twelve o'clock, sine gives x and minus cosine gives y: angle 0
    // puts the thumb straight above the centre.
    const juce::Point<float> thumb (centre.x + std::sin (angle) * radius, centre.y - std::cos (angle) * radius);
    g.setColour (Palette::ink);
    g.fillEllipse (juce::Rectangle<float> (7.0f, 7.0f).withCentre (thumb));
}

juce::Label* QuillmereLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The base's text box is restyled so the value floats with no background or outline, even
    // while edited.
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (font (15.0f));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, Palette::ink);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    // The selection colour for the text editor the label opens when the value is typed in.
    label->setColour (juce::TextEditor::highlightColourId, Palette::atAlpha (Palette::violet, 0.35f));
    return label;
}
