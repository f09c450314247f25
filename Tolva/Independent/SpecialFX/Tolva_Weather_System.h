#pragma once
// Tolva_Weather_System: weather. Only the reset the old "WTHR" chunk asks for
// exists yet; Reset counts as "weather cleared" for whoever asks.
class Tolva_Weather_System
{
public:
    static void Reset() { ++s_uResetCount; }
    static unsigned int s_uResetCount;
};
