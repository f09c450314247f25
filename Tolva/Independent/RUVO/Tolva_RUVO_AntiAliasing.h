#pragma once
// Tolva_RUVO_AntiAliasing: the anti-aliasing pass's quality setting (the pass
// itself is still to be built here).
//
// Threads: main thread only.
#include <cstdint>

class Tolva_RUVO_AntiAliasing
{
public:
    // 0 to 4; any other value becomes 2.
    static void SetAAQuality(uint32_t uQuality) { s_uAAQuality = uQuality <= 4 ? uQuality : 2; }
    static inline uint32_t s_uAAQuality = 2;
};
