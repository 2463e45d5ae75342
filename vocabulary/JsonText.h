#pragma once

#include <juce_core/juce_core.h>

namespace ostinel
{

// JSON text read by the framework's reader, or a void var for text that reader cannot take safely:
// it recurses once per bracket, so deep nesting could run the stack out, and it gathers an
// integer part of more than 18 digits, or an exponent of more than 9, into an integer that
// overflows. None of our files nests deeper than a few brackets or writes such a number.
juce::var parseJson (const juce::String& text);

} // namespace ostinel
