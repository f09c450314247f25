#pragma once
// Particle-effect templates: passive data the effects read every frame
// through the template stores (Tolva_Chunk_PFX.h), so a replaced or
// overridden template takes effect at once.
//
//   Tolva_PFX_Effect_Template    which sources an effect has and where, its light and sound
//   Tolva_PFX_Source_Template    how a source releases particles and which forces move them
//   Tolva_PFX_Particle_Template  how one particle looks over its life
//   Tolva_PFX_Trail_Template     a ribbon drawn behind a moving point
//   Tolva_PFX_TextureInfo        texture and frame animation of particles and trails
//
// Graphs run over 0 to 1 of a normalised age: the particle's (0 at birth, 1
// at death) for particle-life graphs, the source's for source-life graphs.
// Copies are deep. Read and written by Tolva_Chunk_PFX; Read refuses a
// version outside each kind's range and reads nothing past the record.
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread and the effects' update tasks between loads; not locked.
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_Render_States.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Volume.h"

#include <cstdint>

class Tolva_RandomGenerator;
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_PFX_Group;

struct Tolva_PFX_TextureFrame
{
    // Corner 0 of a quad gets (left, top), 1 (right, top), 2 (right, bottom), 3 (left, bottom).
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 0.0f;
    float m_fBottom = 0.0f;
    // The normalised age from which the frame shows (time-driven animation).
    float m_fStart = 0.0f;
};

struct Tolva_PFX_TextureInfo
{
    TOLVA_TRANSLUCENCY_MODE m_eTranslucencyMode = static_cast<TOLVA_TRANSLUCENCY_MODE>(1);
    int32_t m_iTextureIndex = -2;
    std::vector<Tolva_PFX_TextureFrame> m_xFrames;
    // Frames shown per second of lifetime accumulated up to each age.
    Tolva_Graph<float> m_xFrameRateGraph;
    float m_fSpeedFloor = 1.0f;
    bool m_bLoop = false;
    bool m_bPingPong = false;
    bool m_bFrameRateDriven = false;
    bool m_bCrossfade = false;
    bool m_bRandomStartFrame = false;
    // The texture's file name as the archive names it (the writer's input;
    // the reader finds the texture index from it).
    Tolva_String m_xTextureName;

    // A constant rate of fRate frames per second of lifetime.
    void SetFPS(float fRate) { m_xFrameRateGraph.Initialise(2, 0.0f, fRate, 0.0f, 1.0f); }
    // The frames to draw at an age (clamped to 0..1): with crossfade two
    // frames and the weight of the first, otherwise one frame twice and
    // weight 0. A texture without frames gives null frames (draw the whole texture).
    void GetTextureFrames(float fAge, float fLifetime, float fRandom, Tolva_PFX_TextureFrame const*& rpxFirst,
                          Tolva_PFX_TextureFrame const*& rpxSecond, float& rfWeight, unsigned int uStartOffset) const;
    Tolva_PFX_TextureFrame const* GetTextureFrameAtTime(float fAge, float fLifetime, float fRandom, unsigned int uStartOffset) const;
    void GetTextureFramesForCrossfadeAtTime(float fAge, float fLifetime, float fRandom, Tolva_PFX_TextureFrame const*& rpxFirst,
                                            Tolva_PFX_TextureFrame const*& rpxSecond, float& rfWeight, unsigned int uStartOffset) const;
    // The frame-rate-driven frame count before truncation.
    float GetFrameCount(float fAge, float fLifetime, float fRandom) const;
    // Frame index of a frame count h (frame-rate driven), n frames.
    unsigned int GetFrameIndexFromCount(uint32_t uCount, unsigned int uStartOffset) const;
};

struct Tolva_PFX_ParticleSkin
{
    uint32_t m_uSkinHash = 0; // 0: an empty entry
    uint32_t m_uGlobalSkinIndex = 0;
    uint32_t m_uWeight = 1;
};

struct Tolva_PFX_Particle_Template
{
    static constexpr int kiMinVersion = 23;
    static constexpr int kiMaxVersion = 30;
    static constexpr uint32_t kuMeshFlagMeshes = 1u << 0;
    static constexpr uint32_t kuMeshFlagForward = 1u << 1;
    static constexpr uint32_t kuMeshFlagRelativeOrientation = 1u << 2;

    Tolva_Graph<Tolva_RGBA> m_xColourGraph;
    Tolva_Graph<Tolva_Vector_2> m_xAlphaRampGraph;
    Tolva_Graph<Tolva_Vector_2> m_xSizeGraph;
    Tolva_Graph<float> m_xRotationGraph;
    Tolva_Graph<float> m_xSizeRandomnessGraph;
    float m_fLifetime = 1.0f;
    float m_fRandomExtraLifetime = 0.0f;
    float m_fBlurTime = 0.1f;
    float m_fInitialAngle = 0.0f;     // degrees
    float m_fRandomAngleRange = 0.0f; // degrees
    uint32_t m_uAngleSteps = 1;
    float m_fNearFadeFullDistance = 1.0f;
    float m_fNearFadeZeroDistance = 0.5f;
    float m_fFarFadeStartDistance = 100.0f;
    float m_fFarCullDistance = 200.0f;
    Tolva_PFX_TextureInfo m_xTexture;
    Tolva_Vector_2 m_xPivot;
    float m_afUnused[2] = {0.5f, 0.7f}; // carried and copied; nothing reads them
    uint32_t m_uFlags = 0;
    float m_fSoftDepthFade = 0.0f;
    uint32_t m_uSoundEventHash = 0;
    std::vector<Tolva_PFX_ParticleSkin> m_xSkins;
    Tolva_Graph<float> m_xMeshScaleGraph;
    Tolva_Graph<float> m_xMeshScaleRandomnessGraph;
    Tolva_Graph<Tolva_Vector_3> m_xMeshRotationGraph;
    Tolva_Graph<float> m_xMeshRotationRandomnessGraph;
    uint32_t m_uMeshFlags = 0;

    // An index into the skins chosen by weight (shared generator); 0 when
    // there are none or every used entry weighs 0.
    uint8_t GetRandomLocalSkinIndex() const;
    // The same draw from the given generator (an effect's own, inside the update tasks).
    uint8_t GetRandomLocalSkinIndex(Tolva_RandomGenerator& rxGenerator) const;
    // The entry's global skin index; all bits set past the end or for an empty entry.
    uint32_t GetGlobalSkinIndexFromLocalIndex(uint8_t ucLocalIndex) const;

    bool Read(Tolva_RecordReader& rxIn, int iVersion);
    void Write(Tolva_Chunk_Stream& rxOut, int iVersion) const;
    int GetTextureIndex() const { return m_xTexture.m_iTextureIndex; }
    void SetTextureIndex(int i) { m_xTexture.m_iTextureIndex = i; }
};

struct Tolva_PFX_Source_Template
{
    static constexpr int kiMinVersion = 8;
    static constexpr int kiMaxVersion = 14;
    // Particle sources never hold more particles than this.
    static constexpr uint32_t kuMaxParticlesCap = 25;
    static constexpr uint32_t kuFlagVolumeSizeRate = 1u << 18;
    static constexpr uint32_t kuFlagVolumeAreaRate = 1u << 20;

    Tolva_Graph<float> m_xSpeedGraph;
    Tolva_Graph<Tolva_Vector_3> m_xDirectionGraph; // half-turns about x, y, z
    Tolva_Graph<float> m_xSpeedRandomnessGraph;
    Tolva_Graph<Tolva_Vector_3> m_xDirectionSpreadGraph;
    Tolva_Graph<float> m_xReleaseRateGraph;
    Tolva_Graph<float> m_xReleaseProbabilityGraph;
    Tolva_Graph<float> m_xAccelerationStrengthGraph; // particle life
    Tolva_Graph<Tolva_Vector_3> m_xAccelerationGraph;
    Tolva_Graph<float> m_xNoiseStrengthGraph;
    Tolva_Graph<float> m_xDragGraph;
    Tolva_Vector_3 m_xRandomOrientationRange; // radians
    Tolva_Vector_3 m_xGravity;
    uint32_t m_uParticleTemplateHash = 0;
    float m_fSourceLifetime = 1.0f;
    float m_fBounceRestitution = 0.5f;
    float m_fBounceFriction = 1.0f;
    float m_fTimeScale = 1.0f;
    float m_fInheritedVelocityFactor = 1.0f;
    float m_fNoiseFrequency = 1.0f;
    float m_afUnused[3] = {0.0f, 100.0f, 5.0f}; // carried and copied; nothing reads them
    float m_fWindFactor = 1.0f;
    uint32_t m_uMaxParticles = 32;
    int32_t m_iSpawnSourceIndex = -1;
    uint32_t m_uPresimulationSteps = 1;
    uint32_t m_uMaxBounces = 0; // 0: unlimited
    float m_fVolumeReferenceSize = 1000.0f;
    float m_fReleaseRateScale = 0.5f;
    uint32_t m_uFlags = 0x2000u;

    struct Tolva_PFX_Particle_Template* GetParticleTemplate(bool bApplyOverride) const;
    // The volume's area (flag bit 20) or size (bit 18) over the reference size; else 1.
    float GetReleaseRateScale(Tolva_PFX_Volume const& rxVolume) const;

    bool Read(Tolva_RecordReader& rxIn, int iVersion);
    void Write(Tolva_Chunk_Stream& rxOut, int iVersion) const;
    // 0.5 while half the maximum is at most 25, else 25 / maximum; then
    // caps the maximum particles at 25.
    void CalculateOptimisedReleaseRateScale();
};

struct Tolva_PFX_Trail_Template
{
    static constexpr int kiMinVersion = 8;
    static constexpr int kiMaxVersion = 10;

    Tolva_Graph<float> m_xOffsetGraph;
    Tolva_Vector_3 m_xOffsetDirection{0.0f, 1.0f, 0.0f};
    Tolva_Graph<float> m_xNoiseGraph;
    float m_afNoiseFrequency[2] = {1.0f, 1.0f}; // x and z, y
    float m_fNoiseTimeScale = 0.0f;
    Tolva_Graph<Tolva_Vector_3> m_xPathOffsetGraph;
    float m_fPathOffsetFrequency = 1.0f;
    Tolva_PFX_TextureInfo m_xTexture;
    float m_fTextureScroll = 0.0f;
    Tolva_Graph<Tolva_RGBA> m_xColourGraph;
    Tolva_Graph<float> m_xAlphaGraph;
    Tolva_Graph<float> m_xWidthGraph;
    Tolva_Graph<float> m_xWidthWaveGraph;
    float m_fWidthWaveSpeed = 1.0f;
    float m_fWidthWaveFrequency = 1.0f;
    float m_fMinimumLength = 10.0f;
    float m_fMaximumLength = 10.0f;
    float m_fElementSpacing = 1.0f;
    float m_fDuration = 1.0f;
    float m_fLifetime = 1.0f;
    float m_fElementRate = 10.0f;
    float m_fNearFadeZeroDistance = 0.0f;
    float m_fNearFadeFullDistance = 1.0f;
    float m_fFarFadeStartDistance = 100.0f;
    float m_fFarFadeZeroDistance = 200.0f;
    uint32_t m_uFlags = 0;

    bool Read(Tolva_RecordReader& rxIn, int iVersion);
    void Write(Tolva_Chunk_Stream& rxOut, int iVersion) const;
    int GetTextureIndex() const { return m_xTexture.m_iTextureIndex; }
    void SetTextureIndex(int i) { m_xTexture.m_iTextureIndex = i; }
};

// One source of an effect template.
struct Tolva_PFX_SourceRecord
{
    uint32_t m_uTemplateHash = 0; // a trail template's with the trail switch
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    float m_fStartDelay = 0.0f; // seconds
    Tolva_PFX_Volume m_xVolume;
    int32_t m_iUnused = 0; // carried and copied; nothing reads it
    int8_t m_cTrailSourceIndex = -1; // negative: none
    bool m_bTrailSource = false;
    bool m_bHighEndOnly = false;
};

struct Tolva_PFX_Effect_Template
{
    static constexpr int kiMinVersion = 20;
    static constexpr int kiMaxVersion = 22;
    static constexpr uint32_t kuFlagLights = 1u << 0;
    static constexpr uint32_t kuFlagLooping = 1u << 1;

    Tolva_PFX_Effect_Template() = default;
    // Own records; the use count starts again at 0.
    Tolva_PFX_Effect_Template(Tolva_PFX_Effect_Template const& rxOther);
    Tolva_PFX_Effect_Template& operator=(Tolva_PFX_Effect_Template const&) = delete;

    uint32_t GetSourceCount() const { return static_cast<uint32_t>(m_xSources.size()); }
    void CopySourceData(uint32_t uDestination, Tolva_PFX_Effect_Template const& rxSource, uint32_t uSourceIndex);

    std::vector<Tolva_PFX_SourceRecord> m_xSources;
    Tolva_Graph<Tolva_RGBA> m_xLightColourGraph;
    Tolva_Graph<float> m_xLightRadiusGraph;
    int32_t m_iLightSourceIndex = -1; // -1: every source
    float m_fLightFalloffExponent = 1.0f;
    float m_fLightFullBrightnessFraction = 0.0f;
    float m_fLightFarFadeDistance = 100.0f;
    float m_fLightFarFadeLength = 10.0f;
    float m_fLightNearFadeDistance = 0.0f;
    float m_fLightNearFadeLength = 0.0f;
    float m_fDuration = 10.0f; // seconds
    uint32_t m_uSoundEventHash = 0;
    float m_fLightingDesaturation = 0.5f;
    uint32_t m_uFlags = 0;
    int32_t m_iUseCount = 0; // effects created from the template
    Tolva_PFX_Group* m_pxGroup = nullptr;

    bool Read(Tolva_RecordReader& rxIn, int iVersion);
    void Write(Tolva_Chunk_Stream& rxOut, int iVersion) const;
};
