/*
 * Draws the label in muted 11-point text 12 pixels in, beside a 7-pixel dot that is always filled
 * dim and, while level is above zero, overlaid with amber at alpha level.
 */
#include "editor/ActivityLight.h"

#include "editor/Palette.h"

ActivityLight::ActivityLight (const juce::String& labelText) : label (labelText) {}

void ActivityLight::paint (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    g.setColour (Palette::muted);
    g.setFont (juce::Font (11.0f));
    // jmax keeps the text's width from going negative when the component is narrower than the
    // dot's column.
    g.drawText (label, juce::Rectangle<float> (12.0f, 0.0f, juce::jmax (0.0f, w - 12.0f), h),
                juce::Justification::centredLeft, true);

    const juce::Rectangle<float> dot (0.5f, h / 2.0f - 3.5f, 7.0f, 7.0f);
    g.setColour (Palette::brightened (Palette::line, 0.2f));
    g.fillEllipse (dot);
    if (level > 0.0f)
    {
        g.setColour (Palette::atAlpha (Palette::amber, level));
        g.fillEllipse (dot);
    }
}
