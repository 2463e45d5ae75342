/*
 * Opens a JACK client with two audio inputs, connects another client's audio outputs to them, and
 * keeps the largest absolute sample that its process callback reads. The constructor leaves client
 * null whenever opening, registering a port or activating fails, so isOpen tells whether the
 * callback runs.
 */
#include "JackListener.h"

#include <jack/jack.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace ostinel::test
{
JackListener::JackListener()
{
    // JackNoStartServer joins only a server that already runs, such as the test's own, instead of
    // starting one.
    client = jack_client_open ("ostinel-test-listener", JackNoStartServer, nullptr);
    if (client == nullptr)
        return;
    inputs[0] = jack_port_register (client, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    inputs[1] = jack_port_register (client, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback (client, process, this);
    if (inputs[0] == nullptr || inputs[1] == nullptr || jack_activate (client) != 0)
    {
        jack_client_close (client);
        client = nullptr;
    }
}

JackListener::~JackListener()
{
    if (client != nullptr)
        jack_client_close (client);
}

bool JackListener::listenTo (const juce::String& program)
{
    // The anchored pattern with the colon matches only the named client's ports, not those of a
    // client whose name merely begins the same way.
    const auto pattern = "^" + program + ":";
    const char** outputs = jack_get_ports (client, pattern.toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    if (outputs == nullptr)
        return false;
    bool connected = false;
    for (int i = 0; outputs[i] != nullptr; ++i)
    {
        // Outputs alternate between the two inputs: out 0 to in_1, out 1 to in_2, a third back to
        // in_1. EEXIST counts as connected, so repeated calls in a wait loop keep returning true.
        const auto result = jack_connect (client, outputs[i], jack_port_name (inputs[i % 2]));
        connected = connected || result == 0 || result == EEXIST;
    }
    jack_free (outputs);
    return connected;
}

int JackListener::process (unsigned int frames, void* self)
{
    auto& listener = *static_cast<JackListener*> (self);
    // Starting from the stored peak means the value only grows across callbacks; this callback is
    // its only writer, so relaxed order is enough.
    auto loudest = listener.loudest.load (std::memory_order_relaxed);
    for (auto* port : listener.inputs)
    {
        const auto* samples = static_cast<const float*> (jack_port_get_buffer (port, frames));
        for (unsigned int i = 0; i < frames; ++i)
            loudest = std::max (loudest, std::abs (samples[i]));
    }
    listener.loudest.store (loudest, std::memory_order_relaxed);
    return 0;
}
} // namespace ostinel::test
