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

template <class T, unsigned int N>
class Tolva_ResourceSetWithOverride : public Tolva_ResourceSet<T, unsigned int, N>, public Tolva_OverrideMaps
{
public:
    // True when the hash is stored with a template: the current bank is added to it.
    bool AddExistingTemplateToCurrentBank(unsigned int uHash)
    {
        T* pxTemplate = this->GetResource(uHash);
        return pxTemplate && this->AddResource(uHash, pxTemplate);
    }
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
