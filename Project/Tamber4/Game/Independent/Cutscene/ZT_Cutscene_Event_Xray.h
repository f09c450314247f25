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

class Tolva_Vector_3;
class ZT_MeshRenderEffect_XRay;

class ZT_Cutscene_Event_Xray : public ZT_Cutscene_Event
{
public:
    static constexpr int kiInnerLayer = 4;

    ZT_Cutscene_Event_Xray();
    ~ZT_Cutscene_Event_Xray() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_Cutscene const& rxCutscene) override;

    // Initialise sets the effect up and hides the layer's skin; Trigger
    // shows the skin again and starts driving the effect, each frame until
    // start + duration (a duration of 0 drives it once, at its end values);
    // Finish removes the effect.
    void Initialise() override;
    void Trigger(Tolva_Cutscene* pxCutscene) override;
    void UpdateAfterTrigger(Tolva_Cutscene* pxCutscene) override;
    void Finish() override;

    float m_fDuration = 0.0f;
    float m_fScale = 1.0f;
    std::unique_ptr<Tolva_Graph<float>> m_pxRadiusCurve;
    std::unique_ptr<Tolva_Graph<float>> m_pxInterpolationCurve;
    int m_iLayer = 0;
    unsigned int m_uMarkerA = 0;
    unsigned int m_uMarkerB = 0;
    unsigned int m_uSavedSkinHash = 0;

private:
    void Drive(Tolva_Cutscene const* pxCutscene);
    void SetRadius(ZT_MeshRenderEffect_XRay& rxEffect, float fRadius, Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxP) const;
    void UnsetXRay();
    // The skin slot a layer hides (layers 0 to 3), -1 for none.
    int GetSkinSlot() const { return m_iLayer >= 0 && m_iLayer < kiInnerLayer ? m_iLayer + 2 : -1; }
};
