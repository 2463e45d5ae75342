#include "editor/MonospacedFont.h"

#include "BinaryData.h"

juce::Font monospacedFont (float height)
{
    // Built from the embedded face, so that it is there on every system and no look-and-feel can
    // swap in the interface's proportional face.
    static const auto typeface = juce::Typeface::createSystemTypefaceFor (
        BinaryData::DejaVuSansMono_ttf, static_cast<size_t> (BinaryData::DejaVuSansMono_ttfSize));
    return juce::Font (typeface).withHeight (height);
}
