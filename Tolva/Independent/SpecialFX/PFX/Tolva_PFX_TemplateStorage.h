#pragma once
// Tolva_PFX_TemplateStorage: where the effects system keeps one kind of
// particle-effect template, by hash, in a resource set with override maps
// (Tolva_ResourceSetWithOverride). A template loaded by several archives is
// stored once (the first definition stays) and belongs to every bank that
// loaded it.
//
//   Tolva_PFX_Source_Template* p = Tolva_PFX_TemplateStorage<Tolva_PFX_Source_Template, 10>::GetTemplateByHash(uHash, true);
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
#include "Tolva/Independent/Core/Resources/Tolva_ResourceSet.h"

#include "Tolva/Independent/Core/Resources/Tolva_OverrideMaps.h"

#include <cstddef>
#include <vector>

// Templates that count their users (m_iUseCount, effect templates) outlive
// their banks while live effects use them: the entry goes with its last bank,
// the template itself when its last user calls ReleaseUse.
template <class T, unsigned int N>
class Tolva_ResourceSetWithOverride : public Tolva_ResourceSet<T, unsigned int, N>, public Tolva_OverrideMaps
{
    typedef Tolva_ResourceSet<T, unsigned int, N> Base;
    static constexpr bool kbCountsUsers = requires(T& rx) { rx.m_iUseCount; };

public:
    ~Tolva_ResourceSetWithOverride() override
    {
        for (T* pxTemplate : m_xRetired)
            delete pxTemplate;
    }
    // True when the hash is stored with a template: the current bank is added to it.
    bool AddExistingTemplateToCurrentBank(unsigned int uHash)
    {
        T* pxTemplate = this->GetResource(uHash);
        return pxTemplate && this->AddResource(uHash, pxTemplate);
    }
    void DestroyResourceBank(unsigned int uBankIndex) override
    {
        RetireUsedTemplates(1u << (uBankIndex & 31u), false);
        Base::DestroyResourceBank(uBankIndex);
    }
    void DestroyAllResourceBanks() override
    {
        RetireUsedTemplates(~0u, true);
        Base::DestroyAllResourceBanks();
    }
    void AddUse(T* pxTemplate)
    {
        if constexpr (kbCountsUsers)
            ++pxTemplate->m_iUseCount;
    }
    // One user fewer; a template whose banks are gone is deleted with its last user.
    void ReleaseUse(T* pxTemplate)
    {
        if constexpr (kbCountsUsers)
        {
            if (--pxTemplate->m_iUseCount > 0)
                return;
            for (size_t u = 0; u < m_xRetired.size(); ++u)
                if (m_xRetired[u] == pxTemplate)
                {
                    m_xRetired[u] = m_xRetired.back();
                    m_xRetired.pop_back();
                    delete pxTemplate;
                    return;
                }
        }
    }
    unsigned int GetNumRetired() const { return static_cast<unsigned int>(m_xRetired.size()); }

private:
    // Takes templates in use out of the entries the banks uBits leave empty.
    void RetireUsedTemplates(unsigned int uBits, bool bAll)
    {
        if constexpr (kbCountsUsers)
        {
            std::vector<unsigned int> xKeys;
            this->ForEachResource([&](unsigned int uKey, T* pxTemplate) {
                unsigned int const uMask = this->GetBankMask(uKey);
                if (pxTemplate && pxTemplate->m_iUseCount > 0 && (bAll || ((uMask & uBits) && !(uMask & ~uBits))))
                    xKeys.push_back(uKey);
                return true;
            });
            for (unsigned int uKey : xKeys)
            {
                T* const pxTemplate = this->ReplaceResource(uKey, nullptr);
                // Groups reach their templates through the store only: a retired
                // template leaves its group (the group recycles its effects' entries).
                if constexpr (requires(T& rx) { rx.m_pxGroup; })
                    pxTemplate->m_pxGroup = nullptr;
                m_xRetired.push_back(pxTemplate);
            }
        }
    }

    std::vector<T*> m_xRetired;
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
        static ResourceSet ls_xSet;
        return ls_xSet;
    }
    // With bApplyOverride the hash goes through the override map uMapHash first.
    static T* GetTemplateByHash(unsigned int uHash, bool bApplyOverride, unsigned int uMapHash = 0)
    {
        if (bApplyOverride)
            uHash = GetResourceSet().GetOverride(uMapHash, uHash);
        return GetResourceSet().GetResource(uHash);
    }
};
