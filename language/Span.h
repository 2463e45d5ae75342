#pragma once

namespace quillmere
{

// The part of a cycle that a node is asked to fill.
struct Span
{
    double begin = 0.0;
    double end = 0.0;
};

} // namespace quillmere
