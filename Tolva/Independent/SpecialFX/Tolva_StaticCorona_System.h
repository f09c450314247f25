#pragma once
// Tolva_StaticCorona_System: the level's static coronas (s_xHandler), filled
// by the corona chunk and emptied on reset.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona_Handler.h"

class Tolva_StaticCorona_System
{
public:
    static void Initialise() {}
    static void Reset() { s_xHandler.Clear(); }
    static void Shutdown() { s_xHandler.Clear(); }

    static Tolva_StaticCorona_Handler s_xHandler;
};
