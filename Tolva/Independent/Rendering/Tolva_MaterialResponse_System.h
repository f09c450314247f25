#pragma once
// Tolva_MaterialResponse_System: the material responses by name hash, filed
// under resource banks (the first definition loaded stays), and the per-level
// override maps (per map hash, material to replacement material).
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread and by render and query tasks. The tables (the records,
// the override maps and their selection, the animated and polygon-flag
// tables) change only while no reader holds the table gate (GetTableGate):
// a task that looks materials up holds a read for its run
// (Tolva_ReaderGate::ReadScope xRead(GetTableGate(), false)); every change
// here (loads, resets, bank destruction, the selection, Update's rebuild)
// holds a write, which waits for the readers inside and holds new ones off.
#include "Tolva/Independent/Core/Resources/Tolva_OverrideMaps.h"
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

class Tolva_Animation;
class Tolva_ReaderGate;

class Tolva_MaterialResponse_System
{
public:
    static void Initialise();
    static void Reset(bool bFull);
    static void Shutdown();
    // The frame step: after a material load, collects the materials with a
    // texture animation again; then stores each one's polygon flags.
    static void Update();

    // The material of that hash; bExisted tells whether it was there already
    // (then it is returned as it is and gains the current bank). A new one
    // takes the default surface type. Null only when no memory is left.
    static Tolva_MaterialResponse* CreateNewMaterial(unsigned int uHash, bool& rbExisted);
    static Tolva_MaterialResponse* GetMaterial(unsigned int uHash) { return GetSet().GetResource(uHash); }
    static Tolva_ResourceSet<Tolva_MaterialResponse, unsigned int, 10u>& GetSet();

    // The name hash of "default", the material unknown hashes fall back to.
    static constexpr unsigned int kuDefaultMaterialHash = 0x5C13D641u;
    // The material of that hash, through the selected override map with
    // bUseOverride (a map lacking the hash leaves it); hash 0 and unknown
    // hashes give the "default" material, or null when that is missing too.
    static Tolva_MaterialResponse* GetMaterialByHashID(unsigned int uHash, bool bUseOverride);
    static void SetCurrentOverrideMap(unsigned int uMapHash);
    static void ResetCurrentOverrideMap() { SetCurrentOverrideMap(0); }
    // See Threads above.
    static Tolva_ReaderGate& GetTableGate();

    // Polygon flags of a material: 2 when it is not drawn (render mode 2 or
    // animation bit 19); with a texture animation also 4 for its bit 21 and
    // 0x28 for its bit 22. Without an animation only render mode counts.
    static unsigned short GetPolygonFlags(Tolva_MaterialResponse const& rxMaterial);
    // The flags faces of that material merge in: what the last Update stored
    // for an animated material, 0 for every other (and for unknown hashes).
    static unsigned short GetPolygonFlagsForHash(unsigned int uHash);

    // Per map hash, material to replacement material.
    static Tolva_OverrideMaps s_xOverrides;

    // The surface type (name hash) impacts, decals and sounds use for a
    // material whose own surface type is 0, and the one new materials take.
    // 0 until the game names one; it outlives resets.
    static unsigned int GetDefaultSurfaceTypeHash() { return s_uDefaultSurfaceTypeHash; }
    static void SetDefaultSurfaceTypeHash(unsigned int uHash) { s_uDefaultSurfaceTypeHash = uHash; }
    // The material's surface type, or the default one for a material without
    // one (and for none).
    static unsigned int GetSurfaceTypeHash(Tolva_MaterialResponse const* pxMaterial)
    {
        return pxMaterial && pxMaterial->m_uSurfaceType ? pxMaterial->m_uSurfaceType : s_uDefaultSurfaceTypeHash;
    }
    // A full reset, and the default surface type back to 0.
    static void Test_Reset();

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
    static unsigned int s_uCurrentOverrideMapHash;
    // The game's hook called before a decal draws with a material: its
    // project word and a mask (null: none).
    static inline void (*s_pfnMaterialProjectContextCallback)(unsigned int uProjectWord, unsigned int uMask) = nullptr;

private:
    static inline unsigned int s_uDefaultSurfaceTypeHash = 0;
};
