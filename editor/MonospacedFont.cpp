#include "editor/MonospacedFont.h"

#include "BinaryData.h"

namespace
{
// Built from the embedded face, so that it is there on every system and no look-and-feel can
// swap in the interface's proportional face. It goes with the framework's other objects when the
// framework shuts down, so that no glyph outlives it.
class EmbeddedMonospacedFace : public juce::DeletedAtShutdown
{
public:
    ~EmbeddedMonospacedFace() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (
        BinaryData::DejaVuSansMono_ttf, static_cast<size_t> (BinaryData::DejaVuSansMono_ttfSize));

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (EmbeddedMonospacedFace)
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedMonospacedFace)
} // namespace

juce::Font monospacedFont (float height)
{
    return juce::Font (EmbeddedMonospacedFace::getInstance()->typeface).withHeight (height);
}
