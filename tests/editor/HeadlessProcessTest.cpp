#include "support/OwnServers.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostinel::test;

// The window's tests here draw into images: whatever display the environment names, theirs
// included, they never join it, nor one that may go away under them.
TEST (HeadlessProcess, TheEditorSuiteReachesNoDisplay)
{
    EXPECT_FALSE (reachesADisplay());
}
} // namespace
