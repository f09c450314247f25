#pragma once
// ZT_Cutscene_Event_Xray (kind 1001): i32 record version V, the game's base
// event record, then by V:
//   0: three floats (duration the third), bool (layer 4 when set, else 0)
//   1: as 0, then markers A, B, A, B (the second pair stays)
//   2: as 0, then markers A, B
//   3: three floats (duration the third), i32 layer, markers A, B
//   4: duration, five ignored floats, i32 layer, markers A, B
//   5: duration, scale, radius curve, interpolation curve (Tolva_Graph<float>),
//      i32 layer, markers A, B
// Other versions carry nothing after the base record. Layers: 0 skin, 1 to 3
// muscle layers, 4 inner; a record with another layer is refused.
//
// Threads: main thread, or the thread that loads archives.
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event.h"

#include <memory>

class ZT_Cutscene_Event_Xray : public ZT_Cutscene_Event
{
public:
    static constexpr int kiInnerLayer = 4;

    ZT_Cutscene_Event_Xray();
    ~ZT_Cutscene_Event_Xray() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene) override;

    float m_fDuration = 0.0f;
    float m_fScale = 1.0f;
    std::unique_ptr<Tolva_Graph<float>> m_pxRadiusCurve;
    std::unique_ptr<Tolva_Graph<float>> m_pxInterpolationCurve;
    int m_iLayer = 0;
    unsigned int m_uMarkerA = 0;
    unsigned int m_uMarkerB = 0;
};
