#pragma once
// The definitions of the parts that give a container gameplay and physical
// behaviour: health, physics material, blueprint reference, radial and
// linear forces, two- and one-body constraints, waypoint blocker and camera
// shake.
//
// Records ("common" is the common record of Tolva_Container.h):
// - Health v0-1 (1): initial, maximum (v0 sets absorption 1), v1 energy
//   absorption, common.
// - Physics v0: parameters (v0: gravity scale, elasticity, friction, drag,
//   angular drag, mass), common.
// - Blueprint v0-1 (1): type hash, v0 a blueprint hash that replaces the
//   common record's after it, common.
// - RadialForce v0-4 (4): flags; v0-1 a blueprint hash (replacing the
//   common record's); v1+ start delay; v3+ repeat interval; v4 duration;
//   common.
// - LinearForce v0-1 (1): common, flags, start delay, repeat interval, v1
//   duration, radius, volume group.
// - TwoBodyConstraint / OneBodyConstraint v0: common, body mesh id(s),
//   constraint parameters (v0: strength, five values, option word).
// - WaypointBlocker v0: common, blocker flags, volume group.
// - Shake v0: flags, start delay, repeat interval, common.
// The last four kinds read the common record whatever their kind version.
// A parameter record of another version ends the whole record (its length
// is unknown), keeping the defaults.
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

class Tolva_Container_Health : public Tolva_Container
{
public:
    static constexpr int kiVersion = 1;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    float GetInitialHealth() const { return GetOverrideFloat(Tolva_GetHashID("InitialHealth"), m_fInitialHealth); }
    float GetMaxHealth() const { return GetOverrideFloat(Tolva_GetHashID("MaxHealth"), m_fMaxHealth); }
    float GetEnergyAbsorption() const { return GetOverrideFloat(Tolva_GetHashID("EnergyAbsorption"), m_fEnergyAbsorption); }

    float m_fInitialHealth = 100.0f;
    float m_fMaxHealth = 100.0f;
    float m_fEnergyAbsorption = 1.0f;
};

struct Tolva_Container_Physics_Param
{
    static constexpr int kiVersion = 0;
    // Stored as these bit patterns (not 0.001 and 0.01).
    static constexpr unsigned int kuDefaultDragBits = 0x3A831200u;
    static constexpr unsigned int kuDefaultAngularDragBits = 0x3C23D700u;

    float m_fGravityScale;
    float m_fElasticity;
    float m_fFriction;
    float m_fDrag;
    float m_fAngularDrag;
    float m_fMass;

    Tolva_Container_Physics_Param() { ResetToDefaults(); }
    void ResetToDefaults();
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

class Tolva_Container_Physics : public Tolva_Container
{
public:
    static constexpr int kiVersion = 0;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    float GetGravityScale() const { return GetOverrideFloat(Tolva_GetHashID("GravityScale"), m_xParam.m_fGravityScale); }
    float GetElasticity() const { return GetOverrideFloat(Tolva_GetHashID("Elasticity"), m_xParam.m_fElasticity); }
    float GetFriction() const { return GetOverrideFloat(Tolva_GetHashID("Friction"), m_xParam.m_fFriction); }
    float GetDrag() const { return GetOverrideFloat(Tolva_GetHashID("Drag"), m_xParam.m_fDrag); }
    float GetAngularDrag() const { return GetOverrideFloat(Tolva_GetHashID("AngularDrag"), m_xParam.m_fAngularDrag); }
    float GetMass() const { return GetOverrideFloat(Tolva_GetHashID("Mass"), m_xParam.m_fMass); }

    Tolva_Container_Physics_Param m_xParam;
};

class Tolva_Container_Blueprint : public Tolva_Container
{
public:
    static constexpr int kiVersion = 1;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int GetBlueprintTypeHash() const override { return m_uBlueprintTypeHash; }
    bool IsTransitionOnly() const { return GetOverrideBool(Tolva_GetHashID("TransitionOnly"), false); }

    unsigned int m_uBlueprintTypeHash = 0;
};

// Shared timing of the two force kinds.
struct Tolva_Container_ForceTiming
{
    static constexpr unsigned int kuFlagTransitionOnly = 1u << 0;
    static constexpr unsigned int kuFlagAffectOthers = 1u << 1;
    static constexpr unsigned int kuFlagAffectSelf = 1u << 2;

    unsigned int m_uFlags = 0;
    float m_fStartDelay = 0.0f;
    float m_fRepeatInterval = 0.0f;
    float m_fDuration = 1e30f;

    // Whether the force ever stops (start delay plus duration is a time).
    bool HasStop() const
    {
        float const fEnd = m_fStartDelay + m_fDuration;
        return fEnd >= 0.0f && fEnd < 1e30f;
    }
};

class Tolva_Container_RadialForce : public Tolva_Container
{
public:
    static constexpr int kiVersion = 4;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Container_ForceTiming m_xTiming;
};

class Tolva_Container_LinearForce : public Tolva_Container
{
public:
    static constexpr int kiVersion = 1;

    Tolva_Container_LinearForce() { m_xTiming.m_fRepeatInterval = 0.1f; }
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Container_ForceTiming m_xTiming;
    float m_fRadius = 5.0f;
    Tolva_VolumeGroup m_xVolumes;
};

// A constraint whose parameter words take these values.
class Tolva_Container_ConstraintTarget
{
public:
    virtual ~Tolva_Container_ConstraintTarget() = default;
    virtual void SetParameterWord(unsigned int uIndex, unsigned int uWord) = 0;
    // Sets the two low state bits to uBits.
    virtual void SetLowStateBits(unsigned int uBits) = 0;
};

struct Tolva_Container_Constraint_Param
{
    static constexpr int kiVersion = 0;
    static constexpr unsigned int kuNumWords = 8;

    float m_fStrength = 0.0f;
    float m_afValues[5] = {20.0f, 0.001f, 3.14159265f, 3.14159265f, 3.14159265f};
    unsigned int m_uOptionWord = 0;

    // Strength, value 1, 0, values 2 to 5 and the option word; a negative
    // strength marks the constraint broken (low bits 01) and writes 0.
    void CopyToConstraint(Tolva_Container_ConstraintTarget* pxConstraint, float fStrength) const;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

class Tolva_Container_BaseConstraint : public Tolva_Container
{
public:
    Tolva_Container_Constraint_Param m_xParam;
};

class Tolva_Container_TwoBodyConstraint : public Tolva_Container_BaseConstraint
{
public:
    static constexpr int kiVersion = 0;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uBodyAMeshID = 0;
    unsigned int m_uBodyBMeshID = 0;
};

class Tolva_Container_OneBodyConstraint : public Tolva_Container_BaseConstraint
{
public:
    static constexpr int kiVersion = 0;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uBodyMeshID = 0;
};

class Tolva_Container_WaypointBlocker : public Tolva_Container
{
public:
    static constexpr int kiVersion = 0;
    static constexpr unsigned int kuFlagBlockForAll = 1u << 1;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ShouldBlockLinksForAll() const override { return (m_uBlockerFlags & kuFlagBlockForAll) != 0; }
    bool ShouldBlockWaypointLinks() const override { return ShouldBlockLinksForAll(); }

    Tolva_VolumeGroup m_xVolumes;
    unsigned int m_uBlockerFlags = 0;
};

class Tolva_Container_Shake : public Tolva_Container
{
public:
    static constexpr int kiVersion = 0;
    static constexpr unsigned int kuFlagTransitionOnly = 1u << 0;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uShakeFlags = 0;
    float m_fStartDelay = 0.0f;
    float m_fRepeatInterval = 0.0f;
};
