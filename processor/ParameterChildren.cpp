/*
 * Rebuilds the saved state's children in place, replacing each kept child with a fresh "PARAM"
 * that holds only "id" and, when present, "value".
 */
#include "processor/ParameterChildren.h"

void keepOnlyParameterChildren (const juce::AudioProcessorValueTreeState& parameters, juce::ValueTree saved)
{
    static const juce::Identifier paramType ("PARAM");
    static const juce::Identifier idProperty ("id");
    static const juce::Identifier valueProperty ("value");

    juce::StringArray kept;
    // Walking backwards meets each ID's last child first, so earlier duplicates are the ones
    // dropped, and reinserting at i leaves the lower, unvisited indices unchanged.
    for (int i = saved.getNumChildren(); --i >= 0;)
    {
        const auto child = saved.getChild (i);
        const auto id = child.getProperty (idProperty).toString();
        saved.removeChild (i, nullptr);
        if (! child.hasType (paramType) || parameters.getParameter (id) == nullptr || kept.contains (id))
            continue;

        juce::ValueTree understood (paramType, { { idProperty, id } });
        if (child.hasProperty (valueProperty))
            understood.setProperty (valueProperty, child.getProperty (valueProperty), nullptr);
        saved.addChild (understood, i, nullptr);
        kept.add (id);
    }
}
