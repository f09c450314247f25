#pragma once
// Tolva_EffectVolume_Camera: the effect volumes the current camera is in or
// fading out of (one record per volume, by guid), this frame's effect
// states built from them, blended by kind and applied.
//
// Each update: volumes containing the camera get a record; every record's
// strength ramps toward its target (1 inside, the transition volume's
// strength across it, 0 outside) over the volume's fade times in game time;
// the total of 1 is shared from the highest priority down; each volume's
// effects become states at its weight; fog states fold into one, each FSFX
// template stays its own; then every state is applied and dropped.
//
// Threads: main thread only (the special effects' update).
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Effect.h"

#include <memory>
#include <vector>

class Tolva_EffectVolume_EntityParameters;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_EffectVolume_Camera_EntityData
{
public:
    explicit Tolva_EffectVolume_Camera_EntityData(unsigned int uGuid = 0) : m_uGuid(uGuid) {}
    virtual ~Tolva_EffectVolume_Camera_EntityData() = default;

    // Finds the volume: gone, the strength drops to 0 and the record dies.
    void Update(Tolva_Vector_3 const& rxPosition);
    void UpdateCurrentStrength(bool bInVolume, bool bInTransition, Tolva_EffectVolume_EntityParameters const* pxParams,
                               Tolva_Vector_3 const& rxPosition);
    // Record: u32 version (1 written; 0 and 1 read), u32 guid, s32
    // priority, f32 strength. False (nothing changed) for another version,
    // a record cut short or a strength that is not a number.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;
    static constexpr unsigned int kuRecordVersion = 1;

    unsigned int m_uGuid;
    int m_iPriority = 5;
    float m_fStrength = 0.0f;
    float m_fWeight = 0.0f;
    bool m_bAlive = true;
};

class Tolva_EffectVolume_Camera
{
public:
    void Initialise() {}
    void Reset();
    void Shutdown() { Reset(); }
    void Update(Tolva_Vector_3 const& rxPosition, unsigned int uCameraIndex);
    void CheckForNewEntitiesInCameraRadius(Tolva_Vector_3 const& rxPosition);
    void UpdateCurrentEntities(Tolva_Vector_3 const& rxPosition);
    void UpdateAllEffectStates();
    Tolva_EffectVolume_Camera_EntityData& CreateOrGetExistingEntityData(unsigned int uGuid);
    void BlendEffectVolume(unsigned int uGuid, float fWeight);
    // Takes ownership.
    void BlendNewEffectStateToCurrentOnes(Tolva_EffectVolume_EffectState* pxState, float fWeight);
    void AddNewEffectStateToList(Tolva_EffectVolume_EffectState* pxState, float fWeight);

    std::vector<Tolva_EffectVolume_Camera_EntityData> const& GetEntityData() const { return m_xEntities; }
    Tolva_EffectVolume_Camera_EntityData const* FindEntityData(unsigned int uGuid) const;
    unsigned int GetNumEffectStates() const { return static_cast<unsigned int>(m_xStates.size()); }

private:
    std::vector<Tolva_EffectVolume_Camera_EntityData> m_xEntities;
    std::vector<std::unique_ptr<Tolva_EffectVolume_EffectState>> m_xStates;
};
