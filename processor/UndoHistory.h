#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// One step the Undo command takes back, in the slot it was recorded in.
struct UndoStep
{
    int slot = 0;
    // The slot's text before the step; none for a change of slot, which goes back to the slot
    // left with the text that slot keeps.
    std::optional<juce::String> text;
};

// Earlier steps, oldest first. It keeps the 64 newest and has no redo.
class UndoHistory
{
public:
    static constexpr size_t capacity = 64;

    void push (UndoStep step)
    {
        steps.push_back (std::move (step));
        if (steps.size() > capacity)
            steps.erase (steps.begin());
    }

    // Takes the newest step off the history; nothing when it is empty.
    std::optional<UndoStep> pop()
    {
        if (steps.empty())
            return std::nullopt;
        auto step = std::move (steps.back());
        steps.pop_back();
        return step;
    }

    bool isEmpty() const noexcept { return steps.empty(); }
    size_t size() const noexcept { return steps.size(); }
    const std::vector<UndoStep>& entries() const noexcept { return steps; }

private:
    std::vector<UndoStep> steps;
};
