#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

struct _jack_client;
struct _jack_port;

namespace ostinel::test
{
// A client of the test's JACK server with two audio inputs: it hears what a program sounds
// through its own output ports, as a mixer connected to the program would.
class JackListener
{
public:
    JackListener();
    ~JackListener();

    bool isOpen() const { return client != nullptr; }
    // Connects the audio outputs of the client named `program`; false while it has none.
    bool listenTo (const juce::String& program);
    // The largest absolute sample heard since listening began.
    float peak() const { return loudest.load (std::memory_order_relaxed); }

private:
    static int process (unsigned int frames, void* self);

    ::_jack_client* client = nullptr;
    ::_jack_port* inputs[2] {};
    std::atomic<float> loudest { 0.0f };
};
} // namespace ostinel::test
