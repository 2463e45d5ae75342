/*
 * Sizes the standalone window by the editor's own constrainer. The extra border is the window
 * frame, the content border and the top bar. updateLimits copies the editor's limits, widened by
 * that border, into this constrainer. checkBounds takes the border off the proposed window bounds,
 * lets the editor's constrainer adjust the inner rectangle, and puts the border back. With no
 * content or no editor, the base class behaviour applies.
 */
#include "standalone/Constrainer.h"

#include "standalone/Content.h"
#include "standalone/TopBar.h"

juce::ComponentBoundsConstrainer* Constrainer::getWrappedConstrainer() const
{
    if (content == nullptr || content->editor == nullptr)
        return nullptr;
    return content->editor->getConstrainer();
}

juce::BorderSize<int> Constrainer::getAdditionalBorder() const
{
    if (content == nullptr || window == nullptr)
        return {};

    juce::BorderSize<int> frame;
    // The frame counts only when the window has a peer that reports a frame size; otherwise it is
    // zero.
    if (auto* peer = window->getPeer())
        if (auto size = peer->getFrameSizeIfPresent())
            frame = *size;

    const auto contentBorder = window->getContentComponentBorder();
    // The top bar sits above the editor, so its height is added to the top edge only.
    return { frame.getTop() + contentBorder.getTop() + TopBar::height,
             frame.getLeft() + contentBorder.getLeft(),
             frame.getBottom() + contentBorder.getBottom(),
             frame.getRight() + contentBorder.getRight() };
}

void Constrainer::updateLimits()
{
    auto* wrapped = getWrappedConstrainer();
    if (wrapped == nullptr)
        return;

    const auto border = getAdditionalBorder();
    // For example, an editor minimum width of 600 with a left and right border of 1 each gives a
    // window minimum of 602.
    setSizeLimits (wrapped->getMinimumWidth() + border.getLeftAndRight(),
                   wrapped->getMinimumHeight() + border.getTopAndBottom(),
                   wrapped->getMaximumWidth() + border.getLeftAndRight(),
                   wrapped->getMaximumHeight() + border.getTopAndBottom());
}

void Constrainer::checkBounds (juce::Rectangle<int>& bounds,
                               const juce::Rectangle<int>& previousBounds,
                               const juce::Rectangle<int>& limits,
                               bool isStretchingTop,
                               bool isStretchingLeft,
                               bool isStretchingBottom,
                               bool isStretchingRight)
{
    auto* wrapped = getWrappedConstrainer();
    if (wrapped == nullptr)
    {
        juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                       isStretchingBottom, isStretchingRight);
        return;
    }

    const auto border = getAdditionalBorder();
    const auto requested = bounds;
    auto inner = border.subtractedFrom (bounds);
    wrapped->checkBounds (inner, border.subtractedFrom (previousBounds), limits, isStretchingTop, isStretchingLeft,
                          isStretchingBottom, isStretchingRight);
    // The size comes from the adjusted inner rectangle, with the border put back on each side,
    // while the position stays as requested.
    bounds = border.addedTo (inner).withPosition (requested.getPosition());

    // Keep the edge that is not being dragged where it was.
    if (isStretchingTop && ! isStretchingBottom)
        bounds = bounds.withBottomY (previousBounds.getBottom());
    if (isStretchingLeft && ! isStretchingRight)
        bounds = bounds.withRightX (previousBounds.getRight());
}
