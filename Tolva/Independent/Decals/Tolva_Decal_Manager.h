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
};

class Tolva_Decal_Manager
{
public:
    // Takes over arrays made with new[] (null with a count of 0), freeing the previous ones.
    static void SetMaterialsAndSets(Tolva_DecalManager_Material* pxMaterials, int iNumMaterials, Tolva_DecalManager_DecalSet* pxSets,
                                    int iNumSets);
    static void Reset() { SetMaterialsAndSets(nullptr, 0, nullptr, 0); }
    // Resolves each set's material and numbers the templates: template 0 is
    // the default, then every decal of every set in order.
    static void RebuildTemplates(bool bForce);
    static Tolva_DecalManager_DecalSet const* FindSet(unsigned int uHash);

    static Tolva_DecalManager_Material* s_pxMaterials;
    static int s_iNumMaterials;
    static Tolva_DecalManager_DecalSet* s_pxSets;
    static int s_iNumSets;
    static int s_iNumDecalTemplates;
};
