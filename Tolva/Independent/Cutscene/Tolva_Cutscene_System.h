#pragma once
// Tolva_Cutscene_System: in-engine cutscenes. It holds the level's loaded
// cutscenes (s_xHandler, filled by the cutscene chunks); playing them is
// still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps); the
// archive loading thread fills the handler while a level loads.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Handler.h"

class Tolva_Cutscene_System
{
public:
    // Asks the running cutscenes to skip; empty until the system is built here.
    static void RequestSkipCutscenes() {}
    // Registers the cutscene chunk handlers and takes message 194 (skip the
    // cutscenes): the server passes it to every other machine, a client asks
    // its cutscenes to skip.
    static void Initialise();
    static constexpr unsigned short kusMsgSkipCutscenes = 194;
    // Reset and Shutdown destroy the loaded cutscenes and end any cutscene
    // that was being loaded.
    static void Reset();
    static void Shutdown() { Reset(); }
    // Frame steps; empty until playback is built.
    static void Update() {}
    // Ends every playing cutscene; empty until playback is built.
    static void StopAllCutscenes() {}

    // The shape of the bars a camera cutscene is framed in, width to height
    // (2.35:1 until told otherwise). A ratio that is not positive and finite
    // is refused and the last one kept.
    static void SetWidescreenRatio(float fWidth, float fHeight)
    {
        float const fRatio = fHeight > 0.0f ? fWidth / fHeight : 0.0f;
        if (fRatio > 0.0f && fRatio < 1e30f)
            s_fWidescreenRatio = fRatio;
    }
    static float GetWidescreenRatio() { return s_fWidescreenRatio; }
    static constexpr float kfDefaultWidescreenRatio = 2.35f;

    static Tolva_Cutscene_Handler s_xHandler;
    static void Test_ResetWidescreenRatio() { s_fWidescreenRatio = kfDefaultWidescreenRatio; }

private:
    static inline float s_fWidescreenRatio = kfDefaultWidescreenRatio;
};
