#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A drawing placed in an area, kept as an image made once per area size and display scale.
// Drawn at an opacity through the image, it needs no transparency layer as large as the area
// being repainted, which is what drawing it directly at that opacity costs.
class DrawingImage
{
public:
    // Looks as drawing.drawWithin (g, area, placement, opacity) does.
    void draw (juce::Graphics& g, const juce::Drawable& drawing, juce::Rectangle<int> area,
               juce::RectanglePlacement placement, float opacity);

    // How often the image was made.
    int drawings = 0;

private:
    juce::Image image;
    juce::Point<int> size;
    float scale = 0.0f;
};
