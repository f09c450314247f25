#pragma once
// The definitions of the parts that show or sound something: mesh, sound
// event, particle effect, corona, light shaft, projector, photon, strobe and
// graph colour. Each record is the kind version, the kind's fields and the
// common record (Tolva_Container.h); fields a version lacks keep their
// defaults, and the flag words are stored and written back bit for bit.
//
// Mesh (v0-8, written 8): skin, animation, animation flags, render flags,
// mesh flags; v1 two self-illumination values; v2 timer key; v3 collision
// groups, collides-with groups. v4 reorders: skin, animation, animation
// flags (no longer converted), render flags, mesh flags, blend from previous
// and blend kind (one byte each, no padding), the two self-illumination
// values, timer key, the two group words; v5 visibility switch delay; v6
// animation speed; v7 animation start delay; v8 a reserved word.
// Sound event (v0-3): hash; v1 flags; v2 trigger shape, size; v3 delay.
// Particle effect (v0-2): effect data; v1 flags; v2 start delay. The effect
// data (u32 version 0-1, effect hash, position, packed orientation, plane
// point and normal, volume, respawn delays, flags, spline with flag bit 4)
// is read as far as the volume and spline readers exist here: a volume of a
// kind other than 0 or a spline ends the record (their length is unknown).
// Corona (v0): parameters (v0-1: texture, radius, depth scale, RGBA, flags;
// v1 maximum angle). Light shaft (v0): parameters (v0-1: start then end of
// radius, distance, colour, layer texture, scale, scroll; far fade distance
// and length; v1 near fade distance and length; corona view factor; corona
// parameters). Projector (v0-1): parameters (v0-3; v0 copies light value A
// into B; v0-1 hold 24 skipped bytes; v0-2 kept a light kind in the low
// flags byte), v1 shadow parameters. Photon (v0-1): parameters (v0), v1
// shadow parameters. Strobe (v0): four times. Graph colour (v0): parameters
// (v0: flags, period, colour graph, intensity graph).
// A parameter record version that cannot be read ends the whole record.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Shadows/Tolva_ShadowParameters.h"

class Tolva_Container_Mesh : public Tolva_Container
{
public:
    static constexpr int kiVersion = 8;
    enum : unsigned int
    {
        kuFlagNoPhysics = 0x10,
        kuFlagLOSOnRequest = 0x20,
        kuFlagDynamic = 0x40,
        kuFlagIgnoreForDamage = 0x80,
        kuFlagOwnPhysicsBlock = 0x100,
        kuFlagSelfIllumColour = 0x200,
        kuFlagSelfIllumIntensity = 0x400,
        kuFlagSelfIllumStrobe = 0x800,
        kuFlagRandomStart = 0x1000,
        kuFlagRestoreTime = 0x2000,
        kuFlagHidden = 0x4000,
        kuFlagBlockWaypointLinks = 0x10000,
        kuFlagStartFromParam = 0x20000,
        kuFlagCopyParentBlock = 0x40000,
        kuFlagStayDynamicOnMarker = 0x80000,
        kuFlagIgnoreExternal = 0x100000,
        kuFlagIgnoreDynamic = 0x200000,
        kuFlagBlockOption = 0x400000,
        kuFlagDynamicAtAnimEnd = 0x800000,
        kuFlagSpeedRealTime = 0x1000000,
        kuFlagRestFrame = 0x2000000,
        kuFlagRefreshBones = 0x4000000,
        kuFlagBlockLinksAtRuntime = 0x8000000,
        kuFlagSpeedGameTime = 0x10000000,
        kuFlagNoEnvironment = 0x20000000,
        kuFlagRecreateAnimation = 0x40000000,
    };
    static constexpr int kiDefaultAnimationFlags = 0x0D;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    // The record after its version word (iVersion within 0..kiVersion).
    bool ReadMeshRecord(Tolva_RecordReader& rxIn, int iVersion);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ShouldBlockWaypointLinks() const override { return (m_uMeshFlags & kuFlagBlockWaypointLinks) != 0; }
    bool ShouldBlockWaypointLinksAtRuntime() const override { return (m_uMeshFlags & kuFlagBlockLinksAtRuntime) != 0; }
    bool ShouldBlockLinksForAll() const override { return ShouldBlockWaypointLinks() || ShouldBlockWaypointLinksAtRuntime(); }

    unsigned int GetCollisionProxy() const { return m_uMeshFlags & 0xFu; }
    // The animation flags of records before version 4 in today's bits.
    void ConvertOldAnimFlags();

    unsigned int m_uSkinHash = 0;
    unsigned int m_uAnimationHash = 0;
    unsigned int m_uAnimTimerKey = 0;
    int m_iAnimationFlags = kiDefaultAnimationFlags;
    unsigned int m_uRenderFlags = 0x60000000u;
    unsigned int m_uMeshFlags = 0x8000u;
    unsigned int m_uCollisionGroups = 0xFFFFFFFFu;
    unsigned int m_uCollidesWithGroups = 0xFFFFFFFFu;
    bool m_bBlendFromPrevious = true;
    bool m_bBlendKind = false;
    float m_fSelfIllumination = 1.0f;
    float m_fSelfIllumination2 = 1.0f;
    float m_fVisibilitySwitchDelay = 0.0f;
    float m_fAnimationSpeed = 1.0f;
    float m_fAnimationStartDelay = 0.0f;
    unsigned int m_uReserved = 0;
};

class Tolva_Container_SoundEvent : public Tolva_Container
{
public:
    static constexpr int kiVersion = 3;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int GetSoundEventHash() const { return GetOverrideHash(Tolva_GetHashID("SoundEvent"), m_uSoundEventHash); }
    bool IsTransitionOnly() const { return Flag("TransitionOnly", 0); }
    bool IsUsingStrobe() const { return Flag("UseStrobe", 1); }
    bool IsInvertingStrobe() const { return Flag("InvertStrobe", 2); }
    bool IsTriggerOnStrobe() const { return Flag("TriggerOnStrobe", 3); }
    bool IsRetriggerOnEnter() const { return Flag("RetriggerOnEnter", 5); }
    bool IsStopOnDeletion() const { return Flag("StopOnDeletion", 9); }
    bool IsRetriggerOnStateChange() const { return Flag("RetriggerOnStateChange", 10); }

    unsigned int m_uSoundEventHash = 0;
    unsigned int m_uSoundFlags = 0;
    unsigned int m_uTriggerShape = 0;
    float m_fTriggerSize = 5.0f;
    float m_fStartDelay = 0.0f;

private:
    bool Flag(char const* szName, unsigned int uBit) const
    {
        return GetOverrideBool(Tolva_GetHashID(szName), (m_uSoundFlags & (1u << uBit)) != 0);
    }
};

// The placed data a particle-effect part shares with the effect entity.
struct Tolva_Container_PFX_EffectData
{
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuFlagSpline = 1u << 4;

    unsigned int m_uEffectHash = 0;
    Tolva_Vector_3 m_xPlanePoint;
    Tolva_Vector_3 m_xPlaneNormal{0.0f, -1.0f, 0.0f};
    unsigned int m_uVolumeKind = 0;
    float m_fRespawnDelayMin = 0.0f;
    float m_fRespawnDelayMax = 0.0f;
    unsigned int m_uFlags = 0;

    // False when cut short; rbEnded when the rest cannot be placed.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded);
    // Written with the zero position and the identity orientation.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

class Tolva_Container_PFX : public Tolva_Container
{
public:
    static constexpr int kiVersion = 2;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Container_PFX_EffectData m_xEffectData;
    unsigned int m_uEffectFlags = 0;
    float m_fStartDelay = 0.0f;
};

struct Tolva_Container_Corona_Param
{
    static constexpr int kiVersion = 1;

    unsigned int m_uTextureHash = 0;
    float m_fRadius = 1.0f;
    float m_fVolumetricDepthScale = 0.0f;
    float m_fMaxAngle = 0.0f;
    Tolva_RGBA m_xColour{1.0f, 1.0f, 1.0f, 1.0f};
    unsigned int m_uFlags = 4;

    Tolva_Container_Corona_Param() { ResetToDefaults(); }
    void ResetToDefaults();
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

class Tolva_Container_Corona : public Tolva_Container
{
public:
    static constexpr int kiVersion = 0;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Container_Corona_Param m_xParam;
};

struct Tolva_Container_LightShaft_Param
{
    static constexpr int kiVersion = 1;

    float m_afEndRadius[2];
    float m_afEndDistance[2];
    Tolva_RGBA m_axEndColour[2];
    unsigned int m_auLayerTexture[2];
    float m_afLayerScale[2];
    float m_afLayerScroll[2];
    float m_fFarFadeDistance;
    float m_fFarFadeLength;
    float m_fNearFadeDistance;
    float m_fNearFadeLength;
    float m_fCoronaViewFactor;
    Tolva_Container_Corona_Param m_xCorona;

    Tolva_Container_LightShaft_Param() { ResetToDefaults(); }
    void ResetToDefaults();
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

class Tolva_Container_LightShaft : public Tolva_Container
{
public:
    static constexpr int kiVersion = 0;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Container_LightShaft_Param m_xParam;
};

struct Tolva_Container_Projector_Param
{
    static constexpr int kiVersion = 3;

    unsigned int m_uTextureHash;
    unsigned int m_uSecondTextureHash;
    float m_fFieldOfView;
    float m_fNearDistance;
    float m_fRange;
    float m_fOrthoSize;
    Tolva_Vector_3 m_xColour;
    float m_fInnerAngle;
    float m_fFullIntensityFraction;
    float m_fFalloffExponent;
    float m_afSecondTextureSpeed[2];
    float m_afSecondTextureWobble[2];
    float m_fLightValueA;
    float m_fLightValueB;
    float m_fAspectRatio;
    unsigned int m_uFlags;
    float m_fFadeDistance;
    float m_fFadeLength;

    Tolva_Container_Projector_Param() { ResetToDefaults(); }
    void ResetToDefaults();
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

class Tolva_Container_Projector : public Tolva_Container
{
public:
    static constexpr int kiVersion = 1;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Container_Projector_Param m_xParam;
    Tolva_ShadowParameters m_xShadow;
};

struct Tolva_Container_Photon_Param
{
    static constexpr int kiVersion = 0;

    Tolva_Vector_3 m_xColour;
    float m_fRange;
    Tolva_Bounding_Box m_xCustomVolume;
    Tolva_Quat m_xCustomVolumeRotation;
    float m_fInnerAngle;
    float m_fOuterAngle;
    unsigned int m_uTextureHash;
    unsigned int m_uSecondTextureHash;
    float m_fLightValue;
    float m_fFullIntensityFraction;
    float m_fFalloffExponent;
    unsigned int m_uFlags;
    float m_fFadeDistance;
    float m_fFadeLength;

    Tolva_Container_Photon_Param() { ResetToDefaults(); }
    void ResetToDefaults();
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

class Tolva_Container_Photon : public Tolva_Container
{
public:
    static constexpr int kiVersion = 1;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Container_Photon_Param m_xParam;
    Tolva_ShadowParameters m_xShadow;
};

class Tolva_Container_Strobe : public Tolva_Container
{
public:
    static constexpr int kiVersion = 0;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    float GetMinTimeOff() const { return GetOverrideFloat(Tolva_GetHashID("MinTimeOff"), m_fMinTimeOff); }
    float GetMaxTimeOff() const { return GetOverrideFloat(Tolva_GetHashID("MaxTimeOff"), m_fMaxTimeOff); }
    float GetMinTimeOn() const { return GetOverrideFloat(Tolva_GetHashID("MinTimeOn"), m_fMinTimeOn); }
    float GetMaxTimeOn() const { return GetOverrideFloat(Tolva_GetHashID("MaxTimeOn"), m_fMaxTimeOn); }

    float m_fMinTimeOff = 1.0f;
    float m_fMaxTimeOff = 1.0f;
    float m_fMinTimeOn = 1.0f;
    float m_fMaxTimeOn = 1.0f;
};

struct Tolva_Container_GraphColour_Param
{
    static constexpr int kiVersion = 0;

    unsigned int m_uFlags = 8;
    float m_fPeriod = 10.0f;
    Tolva_Graph<Tolva_RGBA> m_xColourGraph;
    Tolva_Graph<float> m_xIntensityGraph;

    void ResetToDefaults(bool bInitialiseGraphs);
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
};

class Tolva_Container_GraphColour : public Tolva_Container
{
public:
    static constexpr int kiVersion = 0;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Container_GraphColour_Param m_xParam;
};
