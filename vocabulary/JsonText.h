#pragma once

#include <juce_core/juce_core.h>

namespace ostinel
{

// JSON text read by the framework's reader, with characters beyond 16 bits whole again, or a void
// var for text that reader cannot take safely: text that is not UTF-8, which it can read past its
// end; deep nesting, as it recurses once per bracket and could run the stack out; and an integer
// part of more than 18 digits, or an exponent of more than 9, which it gathers into an integer
// that overflows. None of our files nests deeper than a few brackets or writes such a number.
juce::var parseJson (const juce::String& text);

} // namespace ostinel
