#include "editor/MonospacedFont.h"

namespace
{
// Loaded from its file so that no look-and-feel can swap in the interface's proportional face.
juce::Typeface::Ptr loadMonospacedTypeface()
{
    const juce::File file ("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

juce::Font monospacedFont (float height)
{
    static const auto typeface = loadMonospacedTypeface();
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (height);
    return {juce::Font::getDefaultMonospacedFontName(), height, juce::Font::plain};
}
