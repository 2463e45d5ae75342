#include "PendingXEvents.h"

#include <X11/Xlib.h>

namespace ostinel::test
{
void deliverPendingXEvents (juce::Component& window)
{
    auto* const peer = window.getPeer();
    auto* const display = XOpenDisplay (nullptr);
    if (peer == nullptr || display == nullptr)
    {
        if (display != nullptr)
            XCloseDisplay (display);
        return;
    }

    // A message of a kind the framework does not know, which it reads and passes over.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = reinterpret_cast<::Window> (peer->getNativeHandle());
    event.xclient.message_type = XInternAtom (display, "OSTINEL_TEST_NUDGE", False);
    event.xclient.format = 32;
    XSendEvent (display, event.xclient.window, False, NoEventMask, &event);
    XSync (display, False);
    XCloseDisplay (display);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace ostinel::test
