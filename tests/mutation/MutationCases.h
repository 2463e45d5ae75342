/*
 * Table-driven check that mutate turns each text, seed and intent into exactly the expected text,
 * naming all three in any failure message.
 */
#pragma once

#include "mutation/Mutate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

// One mutation with the text it must give.
struct MutationCase
{
    const char* text;
    uint32_t seed;
    int intent;
    const char* result;
};

inline void expectMutations (std::initializer_list<MutationCase> cases, const quillmere::MutateOptions& options)
{
    for (const auto& c : cases)
        EXPECT_EQ (quillmere::mutate (c.text, c.seed, c.intent, options), c.result)
            << c.text << " seed " << c.seed << " intent " << c.intent;
}
