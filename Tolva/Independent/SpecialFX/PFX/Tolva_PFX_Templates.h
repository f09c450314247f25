#pragma once
// Particle-effect templates as the archives carry them: plain records the
// effects system reads (particle looks, sources that release particles,
// effects that place sources, trails). Read and written by
// Tolva_Chunk_PFX; Read refuses a version outside each kind's range.
//
// A graph "over life" runs over the particle's life fraction (0 at birth,
// 1 at death).
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// A source's release volume: type (0 point, 1 box, 2 sphere, 3 cylinder, 4
// disc, 5 cone), flags, and up to six shape values.
struct Tolva_PFX_Volume
{
    int m_iType = 0;
    unsigned int m_uFlags = 0;
    float m_afShape[6] = {};
    static unsigned int GetNumShapeValues(int iType);
};

struct Tolva_PFX_TextureInfo
{
    struct Frame
    {
        float m_afRect[4] = {};
        float m_fParameter = 0.0f;
    };
    unsigned int m_uVersion = 4;
    Tolva_String m_xTextureName;
    int m_iTextureIndex = -1;
    unsigned int m_uFrameLayout = 0;
    std::vector<Frame> m_xFrames;
    Tolva_Graph<float> m_xFrameRate; // frames per second over life
    bool m_abFlags[5] = {};
    float m_fValue = 0.0f;
    // A two-point graph from 0 to the rate over 0 to 1.
    void SetFPS(float fRate) { m_xFrameRate.Initialise(2, 0.0f, fRate, 0.0f, 1.0f); }
};

struct Tolva_PFX_ParticleTemplate
{
    static constexpr int kiMinVersion = 23;
    static constexpr int kiMaxVersion = 30;
    struct Skin
    {
        unsigned int m_uHash = 0;
        unsigned int m_uWeight = 1;
    };
    Tolva_Graph<Tolva_RGBA> m_xColour;
    Tolva_Graph<Tolva_Vector_2> m_xAlphaRamp;
    Tolva_Graph<Tolva_Vector_2> m_xSize;
    Tolva_Graph<float> m_xRotation;
    Tolva_Graph<float> m_xSizeRandom;
    Tolva_PFX_TextureInfo m_xTexture;
    float m_afStretch[4] = {}; // rate, random extra rate, maximum, initial angle (degrees)
    unsigned int m_uAngleSteps = 0;
    float m_afNearFade[2] = {};
    unsigned int m_uFlags = 0;
    float m_afFarFade[2] = {};
    float m_fValue = 0.0f;
    unsigned int m_uValue = 0;
    float m_afPivot[2] = {};
    float m_fRandomAngleRange = 0.0f;
    float m_afMeshValues[2] = {};
    std::vector<Skin> m_xSkins;
    Tolva_Graph<float> m_xMeshScale;
    Tolva_Graph<float> m_xMeshScaleRandom;
    Tolva_Graph<Tolva_Vector_3> m_xMeshRotation;
    Tolva_Graph<float> m_xMeshRotationRandom;
    unsigned int m_uSkinFlags = 0;

    bool Read(Tolva_RecordReader& rxIn, int iVersion);
    void Write(Tolva_Chunk_Stream& rxOut, int iVersion) const;
    int GetTextureIndex() const { return m_xTexture.m_iTextureIndex; }
    void SetTextureIndex(int i) { m_xTexture.m_iTextureIndex = i; }
};

struct Tolva_PFX_SourceTemplate
{
    static constexpr int kiMinVersion = 8;
    static constexpr int kiMaxVersion = 14;
    static constexpr unsigned int kuMaxReleaseCount = 25;
    Tolva_Graph<float> m_xGraphA;
    Tolva_Graph<Tolva_Vector_3> m_xGraphB;
    Tolva_Graph<float> m_xGraphC;
    Tolva_Graph<Tolva_Vector_3> m_xGraphD;
    Tolva_Graph<float> m_xGraphE;
    Tolva_Graph<float> m_xGraphF;
    Tolva_Graph<float> m_xForce;
    Tolva_Graph<Tolva_Vector_3> m_xAcceleration;
    Tolva_Graph<float> m_xTurbulence;
    Tolva_Graph<float> m_xDrag;
    Tolva_Vector_3 m_xGravity;
    unsigned int m_uParticleHash = 0;
    float m_fValue = 0.0f;
    float m_afValues[8] = {}; // restitution, friction, time scale, -, turbulence frequency, -, -, -
    unsigned int m_uReleaseCount = 0;
    int m_iValue = 0;
    float m_fWindInfluence = 0.0f;
    unsigned int m_uFlags = 0;
    unsigned int m_uValue = 0;
    Tolva_Vector_3 m_xValue;
    unsigned int m_uMaxBounces = 0;
    float m_fReleaseRateReference = 1.0f;
    float m_fReleaseRateScale = 0.5f;

    bool Read(Tolva_RecordReader& rxIn, int iVersion);
    void Write(Tolva_Chunk_Stream& rxOut, int iVersion) const;
    // Halves the release rate, and caps the release count at 25 with the
    // rate scaled to keep the same emission.
    void CalculateOptimisedReleaseRateScale();
};

struct Tolva_PFX_EffectTemplate
{
    static constexpr int kiMinVersion = 20;
    static constexpr int kiMaxVersion = 22;
    struct Source
    {
        unsigned int m_uTemplateHash = 0;
        Tolva_Vector_3 m_xPosition;
        float m_afOrientation[9] = {};
        float m_fValue = 0.0f;
        Tolva_PFX_Volume m_xVolume;
        int m_iValue = 0;
        unsigned char m_ucTrailSource = 0xFF; // 128 and above: none
        bool m_bIsTrail = false;
        bool m_bHighEndOnly = false;
    };
    Tolva_Graph<Tolva_RGBA> m_xLightColour;
    Tolva_Graph<float> m_xLightIntensity;
    int m_iLightSource = -1;
    float m_afLight[6] = {};
    std::vector<Source> m_xSources;
    float m_fValue = 0.0f;
    unsigned int m_uFlags = 0;
    unsigned int m_uSoundEventHash = 0;
    float m_fValue2 = 0.0f;

    bool Read(Tolva_RecordReader& rxIn, int iVersion);
    void Write(Tolva_Chunk_Stream& rxOut, int iVersion) const;
};

struct Tolva_PFX_TrailTemplate
{
    static constexpr int kiMinVersion = 8;
    static constexpr int kiMaxVersion = 10;
    Tolva_Graph<float> m_xGraphA;
    Tolva_Vector_3 m_xVectorA;
    Tolva_Graph<float> m_xGraphB;
    float m_afValuesA[3] = {};
    Tolva_Graph<Tolva_Vector_3> m_xGraphC;
    float m_fValueA = 0.0f;
    Tolva_PFX_TextureInfo m_xTexture;
    float m_fValueB = 0.0f;
    Tolva_Graph<Tolva_RGBA> m_xColour;
    Tolva_Graph<float> m_axGraphs[3];
    float m_afValuesB[4] = {};
    float m_afValuesC[8] = {};
    unsigned int m_uFlags = 0;

    bool Read(Tolva_RecordReader& rxIn, int iVersion);
    void Write(Tolva_Chunk_Stream& rxOut, int iVersion) const;
    int GetTextureIndex() const { return m_xTexture.m_iTextureIndex; }
    void SetTextureIndex(int i) { m_xTexture.m_iTextureIndex = i; }
};
