/*
 * Holds the level's decal materials and sets in static arrays and flattens them into two numbered
 * tables, decal materials and templates, with entry 0 of both as the fallback. SetMaterialsAndSets
 * swaps the source arrays and drops the tables, so RebuildTemplates has to run before a lookup by
 * number gives an entry again. A set is found by hash with a linear scan, and its
 * m_iFirstTemplate, written during the build, turns an index within the set into a template
 * number.
 */
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"

Tolva_DecalManager_Material* Tolva_Decal_Manager::s_pxMaterials = nullptr;
int Tolva_Decal_Manager::s_iNumMaterials = 0;
Tolva_DecalManager_DecalSet* Tolva_Decal_Manager::s_pxSets = nullptr;
int Tolva_Decal_Manager::s_iNumSets = 0;
int Tolva_Decal_Manager::s_iNumDecalTemplates = 0;
Tolva_Decal_Material* Tolva_Decal_Manager::s_pxDecalMaterials = nullptr;
int Tolva_Decal_Manager::s_iNumDecalMaterials = 0;
Tolva_Decal_Template* Tolva_Decal_Manager::s_pxDecalTemplates = nullptr;

namespace
{
// The largest angle a random rotation draws (just above two pi).
constexpr float kfDecalManagerRandomTurn = 6.284f;

int DecalManager_PickInSet(int iFirst, int iCount)
{
    // A count below 2 becomes a span of 1, so the modulo cannot divide by 0. With iFirst 5, iCount
    // 3 and a step value of 14, 14 >> 1 is 7, 7 % 3 is 1 and the pick is 6.
    int const iSpan = iCount < 2 ? 1 : iCount;
    return iFirst + static_cast<int>((Tolva_Random::s_xSharedGenerator.Step() >> 1) % static_cast<uint32_t>(iSpan));
}
} // namespace

float Tolva_DecalManager_DecalSet::CalculateRotation(float fRotation) const
{
    if (!m_bRandomRotation)
        return fRotation;
    float const f = Tolva_Random::s_xSharedGenerator.GetUnitFloat() * kfDecalManagerRandomTurn;
    return f < kfDecalManagerRandomTurn ? f : 0.0f;
}

int Tolva_DecalManager_DecalSet::GetDecalTemplateID(int iIndex) const
{
    // With first template 4 and 3 decals, index 2 gives 6, while -1 or 3 draws from 4 to 6.
    if (iIndex >= 0 && iIndex < GetCount())
        return m_iFirstTemplate + iIndex;
    return DecalManager_PickInSet(m_iFirstTemplate, GetCount());
}

Tolva_DecalManager_Material const* Tolva_DecalManager_DecalSet::GetDecalMaterial() const
{
    return m_uMaterialHash ? Tolva_Decal_Manager::GetMaterial(m_uMaterialHash) : nullptr;
}

void Tolva_Decal_Manager::SetMaterialsAndSets(Tolva_DecalManager_Material* pxMaterials, int iNumMaterials,
                                              Tolva_DecalManager_DecalSet* pxSets, int iNumSets)
{
    // The old arrays are freed before the new pointers are stored, so the caller must not pass the
    // arrays already held here.
    delete[] s_pxMaterials;
    delete[] s_pxSets;
    s_pxMaterials = pxMaterials;
    s_iNumMaterials = pxMaterials && iNumMaterials > 0 ? iNumMaterials : 0;
    s_pxSets = pxSets;
    s_iNumSets = pxSets && iNumSets > 0 ? iNumSets : 0;
    FreeBuilt();
}

void Tolva_Decal_Manager::Reset()
{
    SetMaterialsAndSets(nullptr, 0, nullptr, 0);
}

void Tolva_Decal_Manager::FreeBuilt()
{
    delete[] s_pxDecalMaterials;
    delete[] s_pxDecalTemplates;
    s_pxDecalMaterials = nullptr;
    s_pxDecalTemplates = nullptr;
    s_iNumDecalMaterials = 0;
    s_iNumDecalTemplates = 0;
}

void Tolva_Decal_Manager::BuildMaterials()
{
    // Entry 0 keeps its member defaults and source material i lands at i + 1. The table pointer is
    // overwritten without a delete, so FreeBuilt must have run first.
    s_iNumDecalMaterials = s_iNumMaterials + 1;
    s_pxDecalMaterials = new Tolva_Decal_Material[s_iNumDecalMaterials];
    for (int i = 0; i < s_iNumMaterials; ++i)
    {
        Tolva_DecalManager_Material const& rxFrom = s_pxMaterials[i];
        Tolva_Decal_Material& rxTo = s_pxDecalMaterials[i + 1];
        rxTo.m_uResponseHash = rxFrom.m_uResponseHash;
        rxTo.m_iCount = rxFrom.m_iCount;
        // Zero, negative and NaN fades fail the test and become 0.001, so a built fade time is
        // above 0.
        rxTo.m_fFadeIn = rxFrom.m_fFadeIn > 0.0f ? rxFrom.m_fFadeIn : 0.001f;
        rxTo.m_fFadeOut = rxFrom.m_fFadeOut > 0.0f ? rxFrom.m_fFadeOut : 0.001f;
        rxTo.m_fLifetime = rxFrom.m_bFlagB ? rxFrom.m_fLifetime : -1.0f;
        for (int v = 0; v < 4; ++v)
            rxTo.m_afValues[v] = rxFrom.m_afValues[v];
    }
}

namespace
{
void DecalManager_FillTemplate(Tolva_Decal_Template& rxTo, Tolva_DecalManager_DecalSetEntry const& rxFrom,
                               int iMaterialIndex, uint32_t uFlags)
{
    float const fU = rxFrom.m_afRect[0], fV = rxFrom.m_afRect[1];
    float const fWidth = rxFrom.m_afRect[2], fHeight = rxFrom.m_afRect[3];
    bool const bFlipU = (rxFrom.m_iFlags & 1) != 0;
    bool const bFlipV = (rxFrom.m_iFlags & 2) != 0;
    // For u 0.25 and width 0.5 the origin is 0.25 and the extent 0.5; flipped, they are 0.75 and
    // -0.5, the same span walked backwards. V works the other way round: the unflipped case starts
    // at v + height with a negative extent.
    rxTo.m_fUOrigin = bFlipU ? fU + fWidth : fU;
    rxTo.m_fVOrigin = bFlipV ? fV : fV + fHeight;
    rxTo.m_fUExtent = bFlipU ? -fWidth : fWidth;
    rxTo.m_fVExtent = bFlipV ? fHeight : -fHeight;
    rxTo.m_fSizeB = rxFrom.m_fSizeB;
    rxTo.m_fSizeA = rxFrom.m_fSizeA;
    rxTo.m_fDepth = (rxFrom.m_fSizeA + rxFrom.m_fSizeB) * 0.5f;
    rxTo.m_iMaterialIndex = iMaterialIndex;
    rxTo.m_uFlags = uFlags;
}
} // namespace

void Tolva_Decal_Manager::BuildTemplates()
{
    // Entry 0 plus the decals of the sets: sets of 3 and 2 give 6 templates, with first templates
    // 1 and 4.
    int iTotal = 1;
    for (int i = 0; i < s_iNumSets; ++i)
        iTotal += s_pxSets[i].GetCount();
    s_iNumDecalTemplates = iTotal;
    s_pxDecalTemplates = new Tolva_Decal_Template[iTotal]();
    s_pxDecalTemplates[0].m_iMaterialIndex = -1;
    s_pxDecalTemplates[0].m_uFlags = Tolva_Decal_Template::kuFlagBase;
    int k = 0;
    for (int i = 0; i < s_iNumSets; ++i)
    {
        Tolva_DecalManager_DecalSet& rxSet = s_pxSets[i];
        rxSet.m_iFirstTemplate = k + 1;
        // An unknown hash gives -1 + 1 = 0, the default decal material; the test for > 0 below
        // keeps that case from indexing s_pxMaterials with -1.
        rxSet.m_iMaterialIndex = GetMaterialIndex(rxSet.m_uMaterialHash) + 1;
        bool const bFlagA = rxSet.m_iMaterialIndex > 0 && s_pxMaterials[rxSet.m_iMaterialIndex - 1].m_bFlagA;
        uint32_t const uFlags = Tolva_Decal_Template::kuFlagBase | (bFlagA ? Tolva_Decal_Template::kuFlagMaterialA : 0u);
        for (int j = 0; j < rxSet.GetCount(); ++j)
            DecalManager_FillTemplate(s_pxDecalTemplates[k + 1 + j], rxSet.m_xDecals[static_cast<size_t>(j)],
                                      rxSet.m_iMaterialIndex, uFlags);
        k += rxSet.GetCount();
    }
}

void Tolva_Decal_Manager::RebuildTemplates(bool bReset)
{
    // A cull still running reads the decals' templates.
    Tolva_DeferredDecals_System::FinishCulling();
    // Template and decal material pointers handed out earlier dangle from here on, as both tables
    // are allocated anew.
    FreeBuilt();
    BuildMaterials();
    BuildTemplates();
    if (bReset)
        Tolva_Decal_System::Reset();
}

void Tolva_Decal_Manager::PostLoadInitialise()
{
    // The second bound stops the copy when the tables are not built, since the built count is then
    // 0.
    for (int i = 0; i < s_iNumMaterials && i + 1 < s_iNumDecalMaterials; ++i)
        s_pxDecalMaterials[i + 1].m_uResponseHash = s_pxMaterials[i].m_uResponseHash;
}

Tolva_DecalManager_DecalSet const* Tolva_Decal_Manager::FindSet(unsigned int uHash)
{
    int const i = GetDecalSetIndex(uHash);
    return i < 0 ? nullptr : &s_pxSets[i];
}

Tolva_DecalManager_Material const* Tolva_Decal_Manager::GetMaterial(unsigned int uHash)
{
    int const i = GetMaterialIndex(uHash);
    return i < 0 ? nullptr : &s_pxMaterials[i];
}

int Tolva_Decal_Manager::GetDecalSetIndex(unsigned int uHash)
{
    // The first match wins, so a later set with the same hash cannot be reached by hash.
    for (int i = 0; i < s_iNumSets; ++i)
        if (s_pxSets[i].m_uHash == uHash)
            return i;
    return -1;
}

int Tolva_Decal_Manager::GetMaterialIndex(unsigned int uHash)
{
    for (int i = 0; i < s_iNumMaterials; ++i)
        if (s_pxMaterials[i].m_uHash == uHash)
            return i;
    return -1;
}

int Tolva_Decal_Manager::GetRandomDecalFromSet(unsigned int uSetHash)
{
    Tolva_DecalManager_DecalSet const* const pxSet = FindSet(uSetHash);
    return pxSet ? DecalManager_PickInSet(pxSet->m_iFirstTemplate, pxSet->GetCount()) : 0;
}

Tolva_Decal_Template const* Tolva_Decal_Manager::GetDecalTemplate(uint32_t uID)
{
    if (!s_pxDecalTemplates)
        return nullptr;
    // A -1 passed as the identifier converts to a huge unsigned value and so also ends at entry 0.
    return &s_pxDecalTemplates[uID < static_cast<uint32_t>(s_iNumDecalTemplates) ? uID : 0u];
}

Tolva_Decal_Material const* Tolva_Decal_Manager::GetDecalMaterial(uint32_t uIndex)
{
    if (!s_pxDecalMaterials)
        return nullptr;
    return &s_pxDecalMaterials[uIndex < static_cast<uint32_t>(s_iNumDecalMaterials) ? uIndex : 0u];
}

void Tolva_Decal_Manager::AddDecal(Tolva_Decal_CreationParams const& rxParams)
{
    Tolva_Decal_System::AddDecal(rxParams, true);
}
