#include "editor/InsideTheWindow.h"

#include "editor/OpenedWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
juce::Component& windowOf (juce::Component& owner)
{
    for (auto* c = &owner; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::AudioProcessorEditor*> (c) != nullptr)
            return *c;
    return *owner.getTopLevelComponent();
}
} // namespace

void openInsideTheWindow (juce::Component& owner, const std::function<void()>& open)
{
    auto* shown = openedWindow (open);
    if (shown == nullptr)
        return;

    // In the shown window's own units, as the framework centres it.
    const auto scale = shown->getDesktopScaleFactor() / juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto area = (windowOf (owner).getScreenBounds().toFloat() / scale).toNearestInt();
    if (area.isEmpty())
        return;

    // One larger than the window keeps its top left corner inside.
    const auto centred = shown->getBounds().withCentre (area.getCentre());
    shown->setTopLeftPosition (juce::jmax (centred.getX(), area.getX()), juce::jmax (centred.getY(), area.getY()));
}
