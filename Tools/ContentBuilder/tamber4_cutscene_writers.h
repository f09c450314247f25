#pragma once
// The game's cutscene records as the content builder writes them: each
// writes exactly the record the game's own class reads (the builder does not
// link the game). Tolva_Chunk_Cutscene::Create writes a Tamber4_Cutscene's
// record and each event's in its event chunk (chunk version
// Tolva_Cutscene_Event::kiVersion).
//
//   the cutscene: the engine's record, then u32 23 (the game's version word)
//             and u8 the final campaign cutscene flag
//   kind 1000 (stop replacing): i32 record version 0, the common record,
//             u8 show flag
//   kind 1001 (x-ray): i32 record version 5, the common record, u32 0 (the
//             game's word of event chunks from version 14), f32 duration,
//             f32 scale, the radius and interpolation curves (baked
//             Tolva_Graph<float> records), i32 layer (0 skin, 1-3 muscle
//             layers, 4 inner), u32 marker A, u32 marker B
//
// Threads: the builder's main thread.
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"

class Tamber4_Cutscene : public Tolva_Cutscene
{
public:
    static constexpr unsigned int kuGameVersion = 23;

    using Tolva_Cutscene::Tolva_Cutscene;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) override;

    bool m_bFinalCampaignCutscene = false;
};

class Tamber4_CutsceneEvent_StopReplacing : public Tolva_Cutscene_Event
{
public:
    static constexpr int kiKind = 1000;
    static constexpr int kiRecordVersion = 0;

    Tamber4_CutsceneEvent_StopReplacing() : Tolva_Cutscene_Event(kiKind) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene) override;

    bool m_bShow = true;
};

class Tamber4_CutsceneEvent_XRay : public Tolva_Cutscene_Event
{
public:
    static constexpr int kiKind = 1001;
    static constexpr int kiRecordVersion = 5;

    Tamber4_CutsceneEvent_XRay() : Tolva_Cutscene_Event(kiKind) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Cutscene const& rxCutscene) override;

    float m_fDuration = 0.0f;
    float m_fScale = 1.0f;
    // Both over t in [0, 1] of the duration: the radius as a fraction of the
    // full one, and the sphere's place from marker A (0) to marker B (1).
    Tolva_Graph<float> m_xRadiusCurve{2u, 0.0f, 1.0f, 0.0f, 1.0f};
    Tolva_Graph<float> m_xInterpolationCurve{2u, 0.0f, 1.0f, 0.0f, 1.0f};
    int m_iLayer = 0;
    unsigned int m_uMarkerA = 0;
    unsigned int m_uMarkerB = 0;
};
