#pragma once
// Tolva_MaterialResponse: one surface material as a level's "MARE" chunk
// stores it: thirteen texture references (name hashes, turned into texture
// slots once read), texture line and animation, shading parameters, surface
// type (physics and effects look it up), render mode (1: casts no shadow, 2:
// not drawn), flags (bit 0 shader selection, bit 6 slope shader with texture
// reference 10, bit 7 water writes depth), 64 shader-selection bits and an
// albedo modifier. Words without a named role are carried as stored.
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
#include "Tolva/Independent/Core/Tolva_Colour.h"

struct Tolva_MaterialResponse
{
    static constexpr unsigned int kuNumTextures = 13;

    unsigned int m_uHash = 0;
    unsigned int m_uTextureLineHash = 0;
    unsigned int m_uTextureLine = 0; // 0: none
    unsigned int m_auTextureHashes[kuNumTextures] = {};
    int m_aiTextureSlots[kuNumTextures] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    unsigned int m_uTextureAnimationHash = 0;
    float m_afTextureOffset[2] = {};
    float m_afParallaxScaleOffset[2] = {};
    float m_afParallaxScroll[2] = {};
    unsigned int m_auParameters[4] = {};
    float m_fSelfIllumination = 0.0f;
    Tolva_RGBA m_xSelfIlluminationColour;
    Tolva_RGBA m_axColourParameters[4];
    float m_afParameters[32] = {};
    unsigned int m_uSurfaceType = 0;
    unsigned int m_uFlags = 0;
    unsigned int m_uRenderMode = 0;
    unsigned long long m_ullShaderBits = 0;
    Tolva_RGBA m_xAlbedoModifier;

    // Texture slots from the references (Tolva_Texture_Management); -1 for
    // a reference that is 0 or names no loaded texture.
    void ValidateTextureIDs();
};
