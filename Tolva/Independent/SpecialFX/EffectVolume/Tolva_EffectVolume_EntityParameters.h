#pragma once
// Tolva_EffectVolume_EntityParameters: what one effect volume applies (its
// effects, owned), how fast it fades in and out, its priority among
// overlapping volumes, and its two regions: the main volume, inside which
// the effects apply fully, and the transition volume, inside which their
// strength ramps with the position.
//
// Record (version 2 written): u32 version 0-2 (newer fails); f32 fade-in;
// f32 fade-out; u32 priority; u32 effect count; per effect its u32 type
// hash and that kind's record; version 1 only a u32 that is skipped; from
// version 2 the transition volume group; always the main volume group.
// Obsolete bloom effects are skipped and not kept. A hash no kind carries
// cannot be skipped (records carry no length): the read fails. Every
// failed read leaves the parameters cleared.
//
//   Tolva_EffectVolume_EntityParameters xParams;
//   xParams.AddNewEffect(new Tolva_EffectVolume_Effect_Fog);
//   float fStrength = xParams.CalculateStrengthFromTransitionVolume(xCamera);
//
// Threads: the owner's; the const queries touch nothing else.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Effect.h"

#include <memory>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_EffectVolume_EntityParameters
{
public:
    static constexpr unsigned int kuVersion = 2;
    static constexpr unsigned int kuDefaultPriority = 5;

    Tolva_EffectVolume_EntityParameters();
    ~Tolva_EffectVolume_EntityParameters();
    Tolva_EffectVolume_EntityParameters(Tolva_EffectVolume_EntityParameters const&) = delete;
    Tolva_EffectVolume_EntityParameters& operator=(Tolva_EffectVolume_EntityParameters const&) = delete;

    // Both groups emptied, every effect destroyed.
    void Clear();
    void RemoveAllEffects() { m_xEffects.clear(); }
    // Takes ownership and appends.
    void AddNewEffect(Tolva_EffectVolume_Effect* pxEffect);
    // An index past the count does nothing; the order of the rest is kept.
    void RemoveEffect(unsigned int uIndex);
    Tolva_EffectVolume_Effect* GetEffect(unsigned int uIndex) const { return uIndex < m_xEffects.size() ? m_xEffects[uIndex].get() : nullptr; }
    unsigned int GetNumOfEffects() const { return static_cast<unsigned int>(m_xEffects.size()); }

    // The strength (0 to 1) at a point of the transition volume: the
    // highest candidate of its members in index order. A sphere gives
    // 1 - d^2 / R^2; a cylinder 1 - (distance from its axis)^2 / R^2, and a
    // point beyond either end of a cylinder ends the search with 0; a cuboid
    // a ramp along its local z, 0 at its min-z face and 1 at its max-z face.
    float CalculateStrengthFromTransitionVolume(Tolva_Vector_3 const& xPoint) const;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;

    float m_fFadeInTime = 0.0f;  // seconds; 0 jumps up at once
    float m_fFadeOutTime = 0.0f; // seconds; 0 drops at once
    unsigned int m_uPriority = kuDefaultPriority;

    Tolva_VolumeGroup& GetMainVolume() { return *m_pxMainVolume; }
    Tolva_VolumeGroup const& GetMainVolume() const { return *m_pxMainVolume; }
    Tolva_VolumeGroup& GetTransitionVolume() { return *m_pxTransitionVolume; }
    Tolva_VolumeGroup const& GetTransitionVolume() const { return *m_pxTransitionVolume; }

private:
    bool ReadFields(Tolva_RecordReader& rxIn);

    std::vector<std::unique_ptr<Tolva_EffectVolume_Effect>> m_xEffects;
    std::unique_ptr<Tolva_VolumeGroup> m_pxMainVolume;
    std::unique_ptr<Tolva_VolumeGroup> m_pxTransitionVolume;
};
