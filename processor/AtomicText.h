#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

// A text shared between threads: a writer swaps in a new counted handle with one atomic
// exchange, and each reader keeps its own reference to the text it took.
class AtomicText
{
public:
    void set (const juce::String& text)
    {
        std::atomic_exchange (&handle, std::make_shared<const juce::String> (text));
    }

    juce::String get() const
    {
        const auto taken = std::atomic_load (&handle);
        return taken != nullptr ? *taken : juce::String();
    }

private:
    std::shared_ptr<const juce::String> handle;
};
