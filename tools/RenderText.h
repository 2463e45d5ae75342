#pragma once

#include "language/Event.h"
#include "language/EventList.h"
#include "language/ParseOptions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ostinel::tools
{

// "cycle start length pitch level gate abs channel glide controller voicing": doubles in
// shortest round-trip form, booleans as 0 or 1.
std::string formatEvent (int64_t cycle, const quillmere::Event& event);

struct RenderedText
{
    bool ok = false;
    std::string lines;          // one formatted event per line, in render order
    std::string warnings;       // "warning ..." lines for what the tool left out
    size_t errorPosition = 0;
    std::string message;
};

// A warning line when the cycle made more events than the list holds, else empty.
std::string eventsCutWarning (int64_t cycle, const quillmere::EventList& events);

// Compiles `text` and prints the events of cycles from to to - 1.
RenderedText renderText (std::string_view text, const quillmere::ParseOptions& options, int64_t from, int64_t to);

// Tells words apart without a vocabulary: a single letter a to z plays pitch word 1 to 26,
// any other word 0; pitch word p in 1 to 26 is degree p - 1.
quillmere::ParseOptions letterOptions();

} // namespace ostinel::tools
