#include "processor/SavedParameterValues.h"

namespace
{
const juce::Identifier paramType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// The normalised value that a saved "value" stands for.
float normalisedOf (const juce::RangedAudioParameter& parameter, float saved)
{
    return parameter.isBoolean() ? juce::jlimit (0.0f, 1.0f, saved) : parameter.convertTo0to1 (saved);
}
} // namespace

void keepExactOnOffValues (const juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& savedCopy)
{
    for (auto child : savedCopy)
    {
        if (! child.hasType (paramType))
            continue;

        if (auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString()))
            if (parameter->isBoolean())
                child.setProperty (valueProperty, parameter->getValue(), nullptr);
    }
}

void restoreSavedParameterValues (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& saved)
{
    for (const auto child : saved)
    {
        if (! child.hasType (paramType))
            continue;

        auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString());
        if (parameter == nullptr)
            continue;

        const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        const auto value = child.getProperty (valueProperty, defaultValue);
        const auto target = normalisedOf (*parameter, static_cast<float> (static_cast<double> (value)));
        if (parameter->getValue() != target)
            parameter->setValueNotifyingHost (target);
    }
}
