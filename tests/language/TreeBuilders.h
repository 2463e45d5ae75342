/*
 * Builders that let tests write pattern trees as nested calls. seq gives every step weight 1.0, so
 * steps share their span equally, and alt, stack and choice copy their list into a vector for the
 * matching maker.
 */
#pragma once

#include "language/StructuralNodes.h"

#include <initializer_list>

// Small helpers to write pattern trees in tests: hit('a') plays pitch word 1, 'b' 2 and so on.
namespace ostinel::test
{

inline quillmere::NodePtr hit (char letter)
{
    // Every letter hit uses voicing -1, and 'z' is pitch word 26.
    return quillmere::makeHit ({ int32_t (letter - 'a' + 1) }, -1);
}

inline quillmere::NodePtr seq (std::initializer_list<quillmere::NodePtr> nodes)
{
    std::vector<quillmere::Step> steps;
    for (const auto& n : nodes)
        steps.push_back ({ n, 1.0 });
    return quillmere::makeSeq (std::move (steps));
}

inline quillmere::NodePtr alt (std::initializer_list<quillmere::NodePtr> nodes)
{
    return quillmere::makeAlt (std::vector<quillmere::NodePtr> (nodes));
}

inline quillmere::NodePtr stack (std::initializer_list<quillmere::NodePtr> nodes)
{
    return quillmere::makeStack (std::vector<quillmere::NodePtr> (nodes));
}

inline quillmere::NodePtr choice (std::initializer_list<quillmere::NodePtr> nodes)
{
    return quillmere::makeChoice (std::vector<quillmere::NodePtr> (nodes));
}

} // namespace ostinel::test
