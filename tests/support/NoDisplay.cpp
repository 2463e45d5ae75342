// Linked into the suites that run headless. The framework takes the display the environment
// names, or ":0.0" when none is named, a user's own desktop or another test's X server included;
// one that goes away under a running suite takes the suite with it. Before anything runs, the
// process names a display that cannot be reached, so it draws, as these suites mean to, only
// into images of its own.

#include <cstdlib>

namespace
{
[[maybe_unused]] const bool keptOffEveryDisplay = []
{
    setenv ("DISPLAY", "none", 1);
    return true;
}();
} // namespace
