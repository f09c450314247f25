#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"

Tolva_DecalManager_Material* Tolva_Decal_Manager::s_pxMaterials = nullptr;
int Tolva_Decal_Manager::s_iNumMaterials = 0;
Tolva_DecalManager_DecalSet* Tolva_Decal_Manager::s_pxSets = nullptr;
int Tolva_Decal_Manager::s_iNumSets = 0;
int Tolva_Decal_Manager::s_iNumDecalTemplates = 0;

void Tolva_Decal_Manager::SetMaterialsAndSets(Tolva_DecalManager_Material* pxMaterials, int iNumMaterials,
                                              Tolva_DecalManager_DecalSet* pxSets, int iNumSets)
{
    delete[] s_pxMaterials;
    delete[] s_pxSets;
    s_pxMaterials = pxMaterials;
    s_iNumMaterials = pxMaterials && iNumMaterials > 0 ? iNumMaterials : 0;
    s_pxSets = pxSets;
    s_iNumSets = pxSets && iNumSets > 0 ? iNumSets : 0;
    s_iNumDecalTemplates = 0;
}

void Tolva_Decal_Manager::RebuildTemplates(bool)
{
    int iTemplate = 1;
    for (int i = 0; i < s_iNumSets; ++i)
    {
        Tolva_DecalManager_DecalSet& rxSet = s_pxSets[i];
        rxSet.m_iMaterialIndex = 0;
        for (int m = 0; m < s_iNumMaterials; ++m)
            if (s_pxMaterials[m].m_uHash == rxSet.m_uMaterialHash)
            {
                rxSet.m_iMaterialIndex = m + 1;
                break;
            }
        rxSet.m_iFirstTemplate = iTemplate;
        iTemplate += static_cast<int>(rxSet.m_xDecals.size());
    }
    s_iNumDecalTemplates = iTemplate;
}

Tolva_DecalManager_DecalSet const* Tolva_Decal_Manager::FindSet(unsigned int uHash)
{
    for (int i = 0; i < s_iNumSets; ++i)
        if (s_pxSets[i].m_uHash == uHash)
            return &s_pxSets[i];
    return nullptr;
}
