// Linked into every test process that may open an audio device. The framework's JACK support
// joins the server that the environment names, or the default one, a user's own included. Before
// anything runs, the process names a server of its own that no one starts and asks that none be
// started for it: a test meets only a JACK server that it started and named itself.

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
[[maybe_unused]] const bool keptToOwnJackServer = []
{
    const auto name = "ostinel-test-unstarted-" + std::to_string (getpid());
    setenv ("JACK_DEFAULT_SERVER", name.c_str(), 1);
    setenv ("JACK_NO_START_SERVER", "1", 1);
    return true;
}();
} // namespace
