#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Tells the host of parameters' values, one teller at a time for each parameter, each reading the
// value in its turn. When two changes on two threads overlap, the host then hears last the value
// that the parameter holds, never one that a teller read before the other change and told after it.
class ParameterNews
{
public:
    explicit ParameterNews (int parameterCount) : turns (static_cast<size_t> (parameterCount)) {}

    void tell (juce::AudioProcessorParameter& parameter)
    {
        const juce::ScopedLock turn (turns[static_cast<size_t> (parameter.getParameterIndex())]);
        parameter.sendValueChangedMessageToListeners (parameter.getValue());
    }

private:
    // One lock for each parameter, as the framework keeps for its listeners, so that a host that
    // waits for another thread while it hears of one parameter can still be told of the others.
    std::vector<juce::CriticalSection> turns;
};
