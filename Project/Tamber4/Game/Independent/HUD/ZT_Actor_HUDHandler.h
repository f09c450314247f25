#pragma once
// ZT_Actor_HUDHandler: the player's HUD handler. Placeholder: only whether
// the rifle is in scoped firing, which the scope pre-pass asks.
//
// Threads: set on the main thread; read by the render passes of the frame.

class ZT_Actor_HUDHandler
{
public:
    static bool IsRifleScopedFiring() { return s_bRifleScopedFiring; }
    static void SetRifleScopedFiring(bool bScoped) { s_bRifleScopedFiring = bScoped; }
    static void Test_Reset() { s_bRifleScopedFiring = false; }

private:
    static inline bool s_bRifleScopedFiring = false;
};
