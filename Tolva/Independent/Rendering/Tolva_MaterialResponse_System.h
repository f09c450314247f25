#pragma once
// Tolva_MaterialResponse_System: the material responses by name hash, filed
// under resource banks (the first definition loaded stays), and the per-level
// override maps (per map hash, material to replacement material).
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
#include "Tolva/Independent/Core/Resources/Tolva_OverrideMaps.h"
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

class Tolva_Animation;

class Tolva_MaterialResponse_System
{
public:
    static void Initialise();
    static void Reset(bool bFull);
    static void Shutdown();
    // Frame steps; empty until the renderer uses materials.
    static void Update() {}

    // The material of that hash; bExisted tells whether it was there already
    // (then it is returned as it is and gains the current bank). Null only
    // when no memory is left.
    static Tolva_MaterialResponse* CreateNewMaterial(unsigned int uHash, bool& rbExisted);
    static Tolva_MaterialResponse* GetMaterial(unsigned int uHash) { return GetSet().GetResource(uHash); }
    static Tolva_ResourceSet<Tolva_MaterialResponse, unsigned int, 10u>& GetSet();

    // Per map hash, material to replacement material.
    static Tolva_OverrideMaps s_xOverrides;

    // The material's albedo tint, then the animation's callback may change it;
    // nothing for a null material.
    static void GetAlbedoModifier(Tolva_Animation const* pxAnimation, Tolva_MaterialResponse const* pxMaterial,
                                  Tolva_RGBA& rxColour);
    // The material's self-illumination (through the animation's texture
    // animation controller when there is an animation), then the animation's
    // callback may change it; nothing for a null material.
    static void GetSelfIlluminationModifier(Tolva_Animation const* pxAnimation, Tolva_MaterialResponse const* pxMaterial,
                                            float& rfIntensity, Tolva_RGBA& rxColour);

    // A draw's shader variation from its material(s): the material's shader
    // bits, the second material's low 26 bits shifted up one, 0x10000000 with
    // flag A, 0x400000000 with flag B unless the material is a decal or
    // cut-out (flags bit 0); then bits 11-13, 32, 37 and 38 cleared. Either
    // material may be null.
    static unsigned long long CombineShaderHashes(Tolva_MaterialResponse const* pxMaterial,
                                                  Tolva_MaterialResponse const* pxSecond, bool bFlagA, bool bFlagB);

    // The platform's half: the GPU side of materials.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Reset() {}
    static void Platform_OnMaterialDeletion(Tolva_MaterialResponse&) {}
    // Builds (or finds) the material's GPU constants once it is read.
    static void Platform_InitialiseMaterial(Tolva_MaterialResponse& rxMaterial);
    // Rebuilds the material's GPU constants after its texture slots changed.
    static void Platform_ValidateTextureIDs(Tolva_MaterialResponse& rxMaterial);
    // Lines of the material-response texture.
    static unsigned int Platform_GetMaterialResponseTextureHeight();

    static bool s_bMaterialChanged;
    // The game's hook called before a decal draws with a material: its
    // project word and a mask (null: none).
    static inline void (*s_pfnMaterialProjectContextCallback)(unsigned int uProjectWord, unsigned int uMask) = nullptr;
};
