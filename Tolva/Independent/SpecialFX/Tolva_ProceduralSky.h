#pragma once
// Tolva_ProceduralSky: the level's sky and main light. Only whether the sky
// shows day is kept so far (the camera's tone-mapping key value follows it);
// the rest of the system is still to be built here.
//
// Threads: main thread only.

class Tolva_Photon;

class Tolva_ProceduralSky
{
public:
    // The sun light, when the sky has one (not owned here).
    static inline Tolva_Photon* s_pxPhoton = nullptr;
    static inline bool s_bIsDay = true;
};
