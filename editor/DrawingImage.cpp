/*
 * Caches a drawable rendered into an image at the area's size times the display scale. It is
 * redrawn only when that size or scale changes, since a moved area of the same size reuses it, and
 * is then copied into the area.
 */
#include "editor/DrawingImage.h"

void DrawingImage::draw (juce::Graphics& g, const juce::Drawable& drawing, juce::Rectangle<int> area,
                         juce::RectanglePlacement placement, float opacity)
{
    // An empty area, or one outside the clip, returns before any image is made.
    if (area.isEmpty() || ! g.clipRegionIntersects (area))
        return;

    const auto displayScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (image.isNull() || size != juce::Point<int> (area.getWidth(), area.getHeight()) || scale != displayScale)
    {
        size = {area.getWidth(), area.getHeight()};
        scale = displayScale;
        // At least one pixel per side; the drawing is placed in logical units through the scale
        // transform.
        image = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float)size.x * scale)),
                             juce::jmax (1, juce::roundToInt ((float)size.y * scale)), true);
        juce::Graphics inImage (image);
        inImage.addTransform (juce::AffineTransform::scale (scale));
        drawing.drawWithin (inImage, juce::Rectangle<int> (0, 0, size.x, size.y).toFloat(), placement, opacity);
        ++drawings;
    }

    if (scale == 1.0f)
        g.drawImageAt (image, area.getX(), area.getY());
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale)
                                           .translated ((float)area.getX(), (float)area.getY()));
}
