#pragma once
// Tolva_HDRGodRaysSettings: whether the HDR pass draws god rays.
//
// Threads: main thread only.

class Tolva_HDRGodRaysSettings
{
public:
    static void SetGodRaysEnabled(bool bEnabled) { s_bGodRaysEnabled = bEnabled; }
    static bool GetGodRaysEnabled() { return s_bGodRaysEnabled; }

private:
    static inline bool s_bGodRaysEnabled = true;
};
