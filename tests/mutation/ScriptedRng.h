#pragma once

#include "mutation/MutationRng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ostinel::test
{

// A generator that returns the given step values in order and counts what was taken, so a
// test fixes each draw of an operation and sees how many it made.
class ScriptedRng : public quillmere::MutationRng
{
public:
    explicit ScriptedRng (std::vector<uint32_t> values) : MutationRng (1), script (std::move (values)) {}

    uint32_t next() noexcept override
    {
        if (used >= script.size())
        {
            ADD_FAILURE() << "more draws than the " << script.size() << " scripted";
            return 0;
        }
        return script[used++];
    }

    size_t used = 0;

private:
    std::vector<uint32_t> script;
};

} // namespace ostinel::test
