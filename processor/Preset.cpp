/*
 * Converts a preset to and from a JSON object. Writing sets every field except user. Reading
 * starts from the default preset and overwrites only those fields whose key holds a scalar, so
 * missing or unusable keys keep their defaults.
 */
#include "processor/Preset.h"

#include "vocabulary/JsonNumbers.h"

namespace
{
// Null, arrays and objects say nothing a field can hold; such a key counts as missing.
const juce::var* valueOf (const juce::NamedValueSet& properties, const char* key)
{
    const auto* value = properties.getVarPointer (key);
    if (value == nullptr || value->isVoid() || value->isArray() || value->isObject())
        return nullptr;
    return value;
}

void read (const juce::NamedValueSet& properties, const char* key, juce::String& field)
{
    if (const auto* value = valueOf (properties, key))
        field = value->toString();
}

void read (const juce::NamedValueSet& properties, const char* key, int& field)
{
    if (const auto* value = valueOf (properties, key))
        field = ostinel::intOf (*value);
}

void read (const juce::NamedValueSet& properties, const char* key, float& field)
{
    if (const auto* value = valueOf (properties, key))
        field = ostinel::floatOf (*value, field);
}

void read (const juce::NamedValueSet& properties, const char* key, bool& field)
{
    // The var's own bool conversion decides the result, so a number or text under this key also
    // reads as true or false.
    if (const auto* value = valueOf (properties, key))
        field = static_cast<bool> (*value);
}
} // namespace

juce::var Preset::toJson() const
{
    // The object is handed to the var, which keeps it alive by reference count.
    auto* object = new juce::DynamicObject();
    object->setProperty ("category", category);
    object->setProperty ("name", name);
    object->setProperty ("pattern", pattern);
    object->setProperty ("octave", octave);
    object->setProperty ("velocity", velocity);
    // var stores numbers as int, int64 or double, so each float is widened explicitly.
    object->setProperty ("gate", static_cast<double> (gate));
    object->setProperty ("swing", static_cast<double> (swing));
    object->setProperty ("drift", static_cast<double> (drift));
    object->setProperty ("cycle", cycle);
    object->setProperty ("scale", scale);
    object->setProperty ("root", root);
    object->setProperty ("snap", snap);
    object->setProperty ("voicing", voicing);
    object->setProperty ("inversion", inversion);
    object->setProperty ("humanise", static_cast<double> (humanise));
    // The key is spelled driftVary, unlike the parameter ID driftvary, and fromJson reads this
    // same spelling.
    object->setProperty ("driftVary", driftVary);
    return juce::var (object);
}

Preset Preset::fromJson (const juce::var& json)
{
    Preset preset;
    auto* object = json.getDynamicObject();
    // Anything that is not an object gives the default preset with an empty name, which callers
    // test for.
    if (object == nullptr)
        return preset;

    const auto& properties = object->getProperties();
    read (properties, "category", preset.category);
    read (properties, "name", preset.name);
    read (properties, "pattern", preset.pattern);
    read (properties, "octave", preset.octave);
    read (properties, "velocity", preset.velocity);
    read (properties, "gate", preset.gate);
    read (properties, "swing", preset.swing);
    read (properties, "drift", preset.drift);
    read (properties, "cycle", preset.cycle);
    read (properties, "scale", preset.scale);
    read (properties, "root", preset.root);
    read (properties, "snap", preset.snap);
    read (properties, "voicing", preset.voicing);
    read (properties, "inversion", preset.inversion);
    read (properties, "humanise", preset.humanise);
    read (properties, "driftVary", preset.driftVary);
    // user is never read from JSON; code that reads the user folder sets it itself.
    preset.user = false;
    return preset;
}
