#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ostinel::test
{
// Has the framework handle the X events it has already received for this window on the desktop.
// It reads its connection only when bytes arrive there: an event that came in with the answer to
// one of its own questions (the news that the window has the focus, after it asked for the
// focus and then whether it has it) waits in the connection's queue until more arrives, and is
// then handled at a moment of its own. So an event is sent to the window from a second
// connection, and the message loop runs once the server has passed it on.
void deliverPendingXEvents (juce::Component& window);
} // namespace ostinel::test
