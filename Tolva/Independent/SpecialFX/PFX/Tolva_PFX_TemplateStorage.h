#pragma once
// Tolva_PFX_TemplateStorage: where the effects system keeps one kind of
// particle-effect template, by hash, in a resource set with override maps
// (Tolva_ResourceSetWithOverride). A template loaded by several archives is
// stored once (the first definition stays) and belongs to every bank that
// loaded it.
//
//   Tolva_PFX_SourceTemplate* p = Tolva_PFX_TemplateStorage<Tolva_PFX_SourceTemplate, 10>::GetTemplateByHash(uHash, true);
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"

#include <vector>

// A resource set plus override maps: per map hash, template hash to
// replacement template hash.
template <class T, unsigned int N>
class Tolva_ResourceSetWithOverride : public Tolva_ResourceSet<T, unsigned int, N>
{
public:
    // The first replacement set for a template stays; a zero template hash is ignored.
    void AddOverride(unsigned int uMapHash, unsigned int uHash, unsigned int uReplacement)
    {
        if (!uHash)
            return;
        OverrideMap& rxMap = FindOrCreateMap(uMapHash);
        for (auto const& rxEntry : rxMap.m_xEntries)
            if (rxEntry.first == uHash)
                return;
        rxMap.m_xEntries.emplace_back(uHash, uReplacement);
    }
    // The replacement of a template in a map; the template's own hash when none.
    unsigned int GetOverride(unsigned int uMapHash, unsigned int uHash) const
    {
        for (OverrideMap const& rxMap : m_xMaps)
            if (rxMap.m_uHash == uMapHash)
                for (auto const& rxEntry : rxMap.m_xEntries)
                    if (rxEntry.first == uHash)
                        return rxEntry.second;
        return uHash;
    }
    void ClearOverrides() { m_xMaps.clear(); }
    // True when the hash is stored with a template: the current bank is added to it.
    bool AddExistingTemplateToCurrentBank(unsigned int uHash)
    {
        T* pxTemplate = this->GetResource(uHash);
        return pxTemplate && this->AddResource(uHash, pxTemplate);
    }

private:
    struct OverrideMap
    {
        unsigned int m_uHash = 0;
        std::vector<std::pair<unsigned int, unsigned int>> m_xEntries;
    };
    OverrideMap& FindOrCreateMap(unsigned int uMapHash)
    {
        for (OverrideMap& rxMap : m_xMaps)
            if (rxMap.m_uHash == uMapHash)
                return rxMap;
        m_xMaps.push_back(OverrideMap{uMapHash, {}});
        return m_xMaps.back();
    }
    std::vector<OverrideMap> m_xMaps;
};

// N: bucket bits (1024 buckets for particle and source templates, 512 for
// effects, 64 for trails).
template <class T, unsigned int N>
class Tolva_PFX_TemplateStorage
{
public:
    typedef Tolva_ResourceSetWithOverride<T, N> ResourceSet;
    static ResourceSet& GetResourceSet()
    {
        static ResourceSet s_xSet;
        return s_xSet;
    }
    // With bApplyOverride the hash goes through the override map uMapHash first.
    static T* GetTemplateByHash(unsigned int uHash, bool bApplyOverride, unsigned int uMapHash = 0)
    {
        if (bApplyOverride)
            uHash = GetResourceSet().GetOverride(uMapHash, uHash);
        return GetResourceSet().GetResource(uHash);
    }
};
