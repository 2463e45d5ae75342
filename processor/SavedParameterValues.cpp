/*
 * Moves parameter values between the parameters and a saved state tree whose "PARAM" children are
 * keyed by "id". Writing overwrites each existing child's "value" with the parameter's current
 * value in its own units; a boolean keeps its normalised value. Reading walks every ranged
 * parameter of the processor and turns its saved value, or its default when none is saved, back
 * into a normalised value.
 */
#include "processor/SavedParameterValues.h"

namespace
{
const juce::Identifier paramType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

// The normalised value that a saved "value" stands for.
float normalisedOf (const juce::RangedAudioParameter& parameter, float saved)
{
    // A boolean's saved value is already normalised, so it is only clamped and 0.37 stays 0.37.
    // Other parameters are mapped from their own range to 0..1.
    return parameter.isBoolean() ? juce::jlimit (0.0f, 1.0f, saved) : parameter.convertTo0to1 (saved);
}

template <typename Visit>
void forEachParameter (const juce::AudioProcessorValueTreeState& parameters, Visit&& visit)
{
    for (auto* each : parameters.processor.getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (each))
            visit (*parameter);
}

bool isChildOf (const juce::ValueTree& child, const juce::RangedAudioParameter& parameter)
{
    return child.hasType (paramType) && child.getProperty (idProperty).toString() == parameter.getParameterID();
}
} // namespace

void writeOwnParameterValues (const juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& savedCopy)
{
    // Only children already in the copy are updated; a parameter without a child gets none added.
    for (auto child : savedCopy)
    {
        if (! child.hasType (paramType))
            continue;

        if (auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString()))
        {
            const auto value = parameter->getValue();
            // Non-boolean values are saved as convertFrom0to1 of the normalised value, the same
            // units normalisedOf later converts back from.
            child.setProperty (valueProperty, parameter->isBoolean() ? value : parameter->convertFrom0to1 (value), nullptr);
        }
    }
}

std::vector<std::pair<juce::RangedAudioParameter*, float>> savedParameterValues (
    const juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& saved)
{
    std::vector<std::pair<juce::RangedAudioParameter*, float>> result;
    forEachParameter (parameters,
                      [&] (juce::RangedAudioParameter& parameter)
                      {
                          const auto defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
                          auto value = juce::var (defaultValue);
                          // Every matching child is visited and each one overwrites the last, so
                          // with duplicate IDs the last child wins. A matching child without a
                          // "value" gives the default.
                          for (const auto child : saved)
                              if (isChildOf (child, parameter))
                                  value = child.getProperty (valueProperty, defaultValue);
                          result.emplace_back (&parameter,
                                               normalisedOf (parameter, static_cast<float> (static_cast<double> (value))));
                      });
    return result;
}
