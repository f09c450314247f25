#pragma once
// Tolva_Decal_Manager: the level's decal materials and decal sets, replaced
// as a whole by each decal chunk, and the templates built from them
// (RebuildTemplates: each set's material index and first template).
//
//   for (int i = 0; i < Tolva_Decal_Manager::s_iNumSets; ++i)
//       Use(Tolva_Decal_Manager::s_pxSets[i]);
//
// Threads: main thread only (and the loading thread between frames).
#include "Tolva/Independent/Core/Tolva_String.h"

#include <cstdint>

#include <vector>

struct Tolva_DecalManager_Material
{
    Tolva_String m_xName;
    unsigned int m_uHash = 0;
    unsigned int m_uResponseHash = 0;
    int m_iCount = 64;
    bool m_bFlagA = false;
    bool m_bFlagB = true;
    float m_fFadeIn = 0.2f;
    float m_fFadeOut = 5.0f;
    float m_fLifetime = 30.0f;
    bool m_abSwitches[3] = {true, true, true};
    float m_afValues[4] = {};
};

struct Tolva_DecalManager_DecalSetEntry
{
    float m_afRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float m_fSizeA = 0.25f;
    float m_fSizeB = 0.25f;
    int m_iFlags = 0; // bit 0 flip U, bit 1 flip V
};

struct Tolva_DecalManager_DecalSet
{
    Tolva_String m_xName;
    unsigned int m_uHash = 0;
    unsigned int m_uMaterialHash = 0;
    bool m_bRandomRotation = true;
    std::vector<Tolva_DecalManager_DecalSetEntry> m_xDecals;
    int m_iFirstTemplate = 0;  // set by RebuildTemplates
    int m_iMaterialIndex = 0;  // the material's index plus 1; 0 when not found

    int GetCount() const { return static_cast<int>(m_xDecals.size()); }
    // A uniform angle in [0, 6.284) from the shared generator with random
    // rotation, else the given rotation.
    float CalculateRotation(float fRotation) const;
    // The first template plus the index when in range, else one of the set's
    // decals at random.
    int GetDecalTemplateID(int iIndex) const;
    // The material named by the set; null when its hash is 0 or unknown.
    Tolva_DecalManager_Material const* GetDecalMaterial() const;
};

// A built decal material: entry 0 is the default, entry i + 1 material i's.
struct Tolva_Decal_Material
{
    unsigned int m_uResponseHash = 0;
    int m_iCount = 1;
    float m_fFadeIn = 0.001f;
    float m_fFadeOut = 0.001f;
    float m_fLifetime = 0.0f;
    float m_afValues[4] = {};
};

// A built decal: its texture rectangle (origin and signed extent, flips
// applied), sizes, depth, material index (1-based; 0 none, -1 for template
// 0) and flags (0x02 random rotation about the normal, 0x04 always, 0x10
// from the material's flag A).
struct Tolva_Decal_Template
{
    static constexpr uint32_t kuFlagRandomRotation = 0x02;
    static constexpr uint32_t kuFlagBase = 0x04;
    static constexpr uint32_t kuFlagMaterialA = 0x10;

    float m_fUOrigin = 0.0f;
    float m_fVOrigin = 0.0f;
    float m_fUExtent = 0.0f;
    float m_fVExtent = 0.0f;
    float m_fSizeB = 0.0f;
    float m_fSizeA = 0.0f;
    float m_fDepth = 0.0f;
    int m_iMaterialIndex = 0;
    uint32_t m_uFlags = 0;
};

struct Tolva_Decal_CreationParams;

class Tolva_Decal_Manager
{
public:
    // Takes over arrays made with new[] (null with a count of 0), freeing the previous ones.
    static void SetMaterialsAndSets(Tolva_DecalManager_Material* pxMaterials, int iNumMaterials, Tolva_DecalManager_DecalSet* pxSets,
                                    int iNumSets);
    // Frees the materials, sets and what was built from them.
    static void Reset();
    static void Initialise() {}
    static void Shutdown() { Reset(); }
    // Builds the decal materials and templates anew: material 0 and template
    // 0 are the defaults, then every material, and every decal of every set
    // in order (each set's material index and first template). With bReset
    // the decal system is reset after.
    static void RebuildTemplates(bool bReset);
    // Each material's response hash into its built decal material.
    static void PostLoadInitialise();
    static Tolva_DecalManager_DecalSet const* FindSet(unsigned int uHash);
    static Tolva_DecalManager_DecalSet const* GetDecalSet(unsigned int uHash) { return FindSet(uHash); }
    static Tolva_DecalManager_Material const* GetMaterial(unsigned int uHash);
    static int GetDecalSetIndex(unsigned int uHash);
    static int GetMaterialIndex(unsigned int uHash);
    // One of the set's templates at random; 0 when the set is unknown.
    static int GetRandomDecalFromSet(unsigned int uSetHash);
    // The built entry; out of range gives entry 0 (null before any build).
    static Tolva_Decal_Template const* GetDecalTemplate(uint32_t uID);
    static Tolva_Decal_Material const* GetDecalMaterial(uint32_t uIndex);
    static int GetNumDecalMaterials() { return s_iNumDecalMaterials; }
    static void AddDecal(Tolva_Decal_CreationParams const& rxParams);

    static Tolva_DecalManager_Material* s_pxMaterials;
    static int s_iNumMaterials;
    static Tolva_DecalManager_DecalSet* s_pxSets;
    static int s_iNumSets;
    static int s_iNumDecalTemplates;

private:
    static void FreeBuilt();
    static void BuildMaterials();
    static void BuildTemplates();

    static Tolva_Decal_Material* s_pxDecalMaterials;
    static int s_iNumDecalMaterials;
    static Tolva_Decal_Template* s_pxDecalTemplates;
};
