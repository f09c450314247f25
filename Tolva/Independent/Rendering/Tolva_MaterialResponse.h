#pragma once
// Tolva_MaterialResponse: one surface material as a level's "MARE" chunk
// stores it: thirteen texture references (name hashes, turned into texture
// slots once read), texture line and animation, shading parameters, surface
// type (physics and effects look it up), render mode (1: casts no shadow, 2:
// not drawn), flags (bit 0 shader selection, bit 6 slope shader with texture
// reference 10, bit 7 water writes depth), 64 shader-selection bits and an
// albedo modifier. Words without a named role are carried as stored.
//
// The binding cache is the renderer's: what the slots and the hash resolve
// to, filled on first bind (a copied or assigned material starts without).
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked (render workers bind it in
// parallel: the binding cache is safe for that).
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_MaterialBindingCache.h"

struct Tolva_TextureAnimationController;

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
    // Name hash of the surface type impacts, decals and sounds use; 0: the
    // system's default (Tolva_MaterialResponse_System::GetSurfaceTypeHash).
    unsigned int m_uSurfaceType = 0;
    unsigned int m_uFlags = 0;
    unsigned int m_uRenderMode = 0;
    unsigned long long m_ullShaderBits = 0;
    Tolva_RGBA m_xAlbedoModifier;
    mutable Tolva_Platform_MaterialBindingCache m_xBindingCache;

    // Texture slots from the references (Tolva_Texture_Management); -1 for
    // a reference that is 0 or names no loaded texture. The platform then
    // refreshes what it built from the slots.
    void ValidateTextureIDs();

    // Words by the role the renderer gives them.
    unsigned int GetBlendMode() const { return m_auParameters[0]; }  // 0 opaque, 1 or 2 translucent
    unsigned int GetModeWord() const { return m_auParameters[1]; }
    unsigned int GetMaterialKind() const { return m_auParameters[2]; }  // 1: water
    // The game's own word for a material, handed to its decal hook.
    unsigned int GetProjectWord() const { return m_auParameters[3]; }
    float GetParallaxScale() const { return m_afParameters[18]; }
    // The pair of shading values around the parallax scale in the record.
    float GetValue(unsigned int uIndex) const { return uIndex ? m_afParameters[27] : m_afParameters[0]; }
    // Eight shading floats (two vectors of four).
    float const* GetShadingFloats() const { return m_afParameters + 19; }
    // Water colours 0..2 and the sixteen water scalars, in record order.
    Tolva_RGBA const& GetWaterColour(unsigned int uIndex) const { return m_axColourParameters[uIndex < 3 ? uIndex : 2]; }
    float const* GetWaterScalars() const { return m_afParameters + 1; }
    bool HasTexture(unsigned int uSlot) const { return uSlot < kuNumTextures && m_aiTextureSlots[uSlot] != -1; }

    // The material flags its texture animation raises (sequence 0, frame 0);
    // false, with 0, without a texture animation.
    bool GetAnimatedFlags(unsigned int& ruFlags) const;
    // A texture animation is present and raises one of the mask's bits.
    bool GetAnimatedFlagState(unsigned int uMask) const
    {
        unsigned int uFlags = 0;
        return GetAnimatedFlags(uFlags) && (uFlags & uMask);
    }
    // Render mode 2, or the animation's bit 19.
    bool GetDontRender() const { return m_uRenderMode == 2 || GetAnimatedFlagState(1u << 19); }
    // Render mode 1, or the animation's bit 19.
    bool GetDontCastShadow() const { return m_uRenderMode == 1 || GetAnimatedFlagState(1u << 19); }
    bool GetIgnoreLOS() const { return GetAnimatedFlagState(1u << 22); }
    bool GetNoCollisions() const { return GetAnimatedFlagState(1u << 21); }
    // Flags bit 6 with a texture in slot 10.
    bool GetUseSlopeShader() const { return (m_uFlags & 0x40u) && HasTexture(10); }
    // The base texture offset plus the texture animation's offset where the
    // controller (sequence 0, frame 0 without one) stands; false when the
    // animation or that state does not exist (the base offset alone).
    bool GetTextureOffset(Tolva_TextureAnimationController const* pxController, float afOut[2]) const;
    // UV scale (2) and scroll speed x the local scaled time (2).
    void GetParallaxMapScaleAndOffset(float afOut[4]) const;
    // The controller's override when it has one; else the material's own,
    // with the intensity 0 while its texture animation's state clears flag bit 0.
    void GetSelfIllumination(Tolva_TextureAnimationController const* pxController, float& rfIntensity,
                             Tolva_RGBA& rxColour) const;
};
