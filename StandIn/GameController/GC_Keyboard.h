#pragma once
// GameController stand-in: the coalesced hardware keyboard. Key changes
// arrive as HID keyboard usage codes with a pressed flag, on the handler
// queue (the main thread here: tests and the host deliver them with
// StandIn_KeyChanged from the main thread).
//
// Threads: main thread.
#include <cstdint>

namespace GC
{
class Keyboard
{
public:
    typedef void (*KeyChangedHandler)(uint32_t uKeyCode, bool bPressed);

    // Null while no keyboard is connected.
    static Keyboard* coalescedKeyboard();

    KeyChangedHandler keyChangedHandler() const { return m_pfnHandler; }
    void setKeyChangedHandler(KeyChangedHandler pfnHandler) { m_pfnHandler = pfnHandler; }

    static void StandIn_SetConnected(bool bConnected);
    // Runs the handler (when one is installed) for one key change.
    static void StandIn_KeyChanged(uint32_t uKeyCode, bool bPressed);

private:
    KeyChangedHandler m_pfnHandler = nullptr;
};
}  // namespace GC
