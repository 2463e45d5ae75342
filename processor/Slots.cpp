/*
 * Keeps eight pattern texts in the processor's state properties. The current slot's text lives in
 * the live pattern, the others in "slotN" properties, and the "slot" property names the current
 * slot. Switching first stores the live text under the key of the slot being left, then loads the
 * chosen slot's stored text into the pattern and increases the text version. Every processor
 * method here takes the message lock.
 */
#include "processor/Slots.h"

#include "processor/OstinelProcessor.h"

namespace
{
constexpr int nameLength = 24;

int clampSlot (int slot)
{
    // Out-of-range indices clamp, so slot 9 reads and writes slot 7's key.
    return juce::jlimit (0, slotCount - 1, slot);
}
} // namespace

juce::Identifier slotKey (int slot)
{
    return "slot" + juce::String (clampSlot (slot));
}

juce::String slotNameOf (const juce::String& text, int slot)
{
    for (auto line : juce::StringArray::fromLines (text))
    {
        line = line.trim();
        if (! line.startsWith ("//"))
            continue;
        if (const auto comment = line.substring (2).trim(); comment.isNotEmpty())
            return comment.substring (0, nameLength);
    }
    // Shown one-based: slot 0 is labelled "Slot 1".
    return "Slot " + juce::String (slot + 1);
}

int OstinelProcessor::currentSlot() const
{
    const juce::ScopedLock lock (messageLock);
    // A missing "slot" property reads as 0.
    return clampSlot (static_cast<int> (stateProperties.getProperty ("slot", 0)));
}

juce::String OstinelProcessor::slotText (int slot) const
{
    const juce::ScopedLock lock (messageLock);
    // The current slot's text is the live pattern; its stored property may be stale.
    if (slot == currentSlot())
        return getPattern();
    return stateProperties.getProperty (slotKey (slot)).toString();
}

bool OstinelProcessor::isSlotEmpty (int slot) const
{
    return slotText (slot).trim().isEmpty();
}

juce::String OstinelProcessor::slotName (int slot) const
{
    return slotNameOf (slotText (slot), slot);
}

void OstinelProcessor::selectSlot (int slot, bool pushUndo)
{
    const juce::ScopedLock lock (messageLock);
    const auto chosen = clampSlot (slot);
    const auto left = currentSlot();
    // Choosing the current slot, even through a clamped index, changes nothing and records no undo
    // step.
    if (chosen == left)
        return;

    // enterSlot must run before setPattern, because it reads the live text to store it for the
    // slot being left.
    const auto newText = enterSlot (chosen);
    if (pushUndo)
        undoHistory.push ({left, std::nullopt});
    setPattern (newText);
    // The increase tells a window that remembers the old version that the shown text was replaced.
    textVersion.fetch_add (1, std::memory_order_relaxed);
}

juce::String OstinelProcessor::enterSlot (int slot)
{
    const auto left = currentSlot();
    if (slot == left)
        return getPattern();
    stateProperties.setProperty (slotKey (left), getPattern(), nullptr);
    stateProperties.setProperty ("slot", slot, nullptr);
    return stateProperties.getProperty (slotKey (slot)).toString();
}

ShownText OstinelProcessor::shownText() const
{
    const juce::ScopedLock lock (messageLock);
    return { getPattern(), currentSlot(), textVersion.load (std::memory_order_relaxed) };
}

std::optional<int32_t> OstinelProcessor::setTypedText (int slot, const juce::String& text)
{
    const juce::ScopedLock lock (messageLock);
    // The slot chain may have moved on since the user started typing: the text stays with the
    // slot it was typed for instead of replacing the one that now plays.
    if (clampSlot (slot) != currentSlot())
    {
        // The text is stored under the slot's key, which slotKey clamps, without touching the live
        // pattern or the version. No version is returned because the shown text did not change.
        stateProperties.setProperty (slotKey (slot), text, nullptr);
        return std::nullopt;
    }
    setPattern (text);
    return textVersion.load (std::memory_order_relaxed);
}
