#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// Earlier pattern texts, oldest first. It keeps the 64 newest and has no redo.
class UndoHistory
{
public:
    static constexpr size_t capacity = 64;

    void push (const juce::String& text)
    {
        texts.push_back (text);
        if (texts.size() > capacity)
            texts.erase (texts.begin());
    }

    // Takes the newest text off the history; nothing when it is empty.
    std::optional<juce::String> pop()
    {
        if (texts.empty())
            return std::nullopt;
        auto text = std::move (texts.back());
        texts.pop_back();
        return text;
    }

    bool isEmpty() const noexcept { return texts.empty(); }
    size_t size() const noexcept { return texts.size(); }
    const std::vector<juce::String>& entries() const noexcept { return texts; }

private:
    std::vector<juce::String> texts;
};
