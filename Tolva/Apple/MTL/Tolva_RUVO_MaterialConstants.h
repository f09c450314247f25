#pragma once
// The GPU constant formats of materials, material animation, lighting and
// bones, laid out byte for byte as the shaders read them (every word 32
// bits; the static_asserts pin sizes and offsets).
//
// Threads: values only.
#include <cstddef>
#include <cstdint>

// Per material, immutable (132 bytes).
struct Tolva_RUVO_StaticMaterialConstants
{
    float m_fTextureLineV;         // (line + 0.5) / 1536
    float m_afValues[2];
    float m_fParallaxScale;
    float m_fParallaxBias;         // -0.5 x scale
    float m_afShadingA[4];
    float m_fModeWord;
    float m_afShadingB[4];
    float m_fShadingReciprocal;    // 1 / (1 - third of the second vector)
    int32_t m_iBlendModeIs2;
    int32_t m_iFlagsBit0;
    int32_t m_iModeWordIs1;
    int32_t m_aiHasSlot0To2[3];
    int32_t m_aiHasSlot3And4[2];
    int32_t m_iParallaxActive;
    int32_t m_iHasSlot5;
    int32_t m_aiHasSlot8And9[2];
    int32_t m_iFlagsBit3;
    int32_t m_iBlendingOverridden;
    int32_t m_iFlagsBit5;
    int32_t m_iUsesSlopeShader;
    int32_t m_aiHasSlot11And12[2];
};
static_assert(sizeof(Tolva_RUVO_StaticMaterialConstants) == 132);
static_assert(offsetof(Tolva_RUVO_StaticMaterialConstants, m_fModeWord) == 36);
static_assert(offsetof(Tolva_RUVO_StaticMaterialConstants, m_iBlendModeIs2) == 60);
static_assert(offsetof(Tolva_RUVO_StaticMaterialConstants, m_iParallaxActive) == 92);
static_assert(offsetof(Tolva_RUVO_StaticMaterialConstants, m_aiHasSlot11And12) == 124);

// Per water material, immutable (192 bytes; the padding words are unused).
struct Tolva_RUVO_WaterParams
{
    float m_afS1To3[3];
    float m_fPad0;
    int32_t m_iHasSlot5;
    float m_afPad1[3];
    float m_afS4To6[3];
    float m_afPad2[5];
    float m_afColour3[4];
    float m_afColour1[4];
    float m_afColour2[4];
    float m_fS0;
    float m_fFiveOverS9;
    float m_afS7And8[2];
    float m_afS10And11[2];
    float m_fS12;
    float m_fPad3;
    int32_t m_iHasSlot1;
    float m_afPad4[3];
    float m_afS13And14[2];
    float m_fS15;
    float m_fPad5;
    int32_t m_iHasSlot3;
    float m_afPad6[3];
};
static_assert(sizeof(Tolva_RUVO_WaterParams) == 192);
static_assert(offsetof(Tolva_RUVO_WaterParams, m_afS4To6) == 32);
static_assert(offsetof(Tolva_RUVO_WaterParams, m_afColour3) == 64);
static_assert(offsetof(Tolva_RUVO_WaterParams, m_fS0) == 112);
static_assert(offsetof(Tolva_RUVO_WaterParams, m_iHasSlot1) == 144);
static_assert(offsetof(Tolva_RUVO_WaterParams, m_afS13And14) == 160);
static_assert(offsetof(Tolva_RUVO_WaterParams, m_iHasSlot3) == 176);

// Per draw (64 bytes).
struct Tolva_RUVO_DynamicMaterialConstants
{
    float m_afSelfIllumination[3];  // intensity x colour
    float m_fSkyFarClip;
    float m_afAlbedoModifier[3];
    float m_fFogOrBlend;
    float m_afParallax[4];          // scale (2), scrolled offset (2)
    float m_afUVOffsets[4];         // first material (u, v), second (u, v)
};
static_assert(sizeof(Tolva_RUVO_DynamicMaterialConstants) == 64);

// Per draw, vertex stage (16 bytes).
struct Tolva_RUVO_VSUVAnimationConstants
{
    float m_afOffsets[4];
};
static_assert(sizeof(Tolva_RUVO_VSUVAnimationConstants) == 16);

// Two spherical-harmonics lighting sets (144 bytes, 36 words): per set, for
// red, green and blue its coefficients 1, 2, 3 then 0, and a direction.
struct Tolva_RUVO_SHConstants
{
    float m_afFirst[12];
    float m_afFirstDirection[3];
    float m_fPad0;
    int32_t m_iValue;
    float m_afPad1[3];
    float m_afSecond[12];
    float m_afSecondDirection[3];
    float m_fPad2;
};
static_assert(sizeof(Tolva_RUVO_SHConstants) == 144);
static_assert(offsetof(Tolva_RUVO_SHConstants, m_iValue) == 64);
static_assert(offsetof(Tolva_RUVO_SHConstants, m_afSecond) == 80);
static_assert(offsetof(Tolva_RUVO_SHConstants, m_afSecondDirection) == 128);

// Bone matrices (room for 150 bones): the root transform, then each bone's
// skinning matrix, each as three rows of four floats.
struct Tolva_RUVO_BoneBuffer
{
    float m_afRoot[12];
    float m_afBones[150][12];
};
static_assert(sizeof(Tolva_RUVO_BoneBuffer) == 7248);
