#pragma once
// Resource sets: owned resources keyed by 32-bit hashes, filed under resource
// banks (see Tolva_Resource_System.h).
//
// Tolva_ResourceSet<T, KEY, N> keeps 2^N buckets (bucket = key & (2^N - 1)),
// each a singly linked chain in ascending key order. Every entry carries a
// mask of the banks that hold it: adding a key sets the current bank's bit
// (adding a key that is present only sets the bit, so the first definition
// loaded wins), and destroying a bank clears its bit and deletes the entries
// no other bank holds. Sets register with the resource system when built and
// leave it when destroyed, so they may be statics.
//
//   static Tolva_ResourceSet<Tolva_Sound_Sample, unsigned int, 10u> s_xSamples;
//   s_xSamples.AddResource(uHash, new Tolva_Sound_Sample(...));
//   Tolva_Sound_Sample* pxSample = s_xSamples.GetResource(uHash);
//
// Threads: not locked; filled and emptied by one thread at a time (see
// Tolva_Resource_System).
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"

#include <new>

class Tolva_ResourceSet_Base
{
public:
    // Releases every entry filed under that bank slot that no other bank holds.
    virtual void DestroyResourceBank(unsigned int uBankIndex) = 0;
    virtual void DestroyAllResourceBanks() = 0;
    virtual ~Tolva_ResourceSet_Base() {}
};

// 2^N buckets, chosen by the key's low N bits. [Limit: 0 <= N <= 23]
template <class T, class KEY = unsigned int, unsigned int N = 10u>
class Tolva_ResourceSet : public Tolva_ResourceSet_Base
{
    static_assert(N < 24, "bucket bits select at most 2^23 buckets");

public:
    struct ResourceNode
    {
        KEY m_xKey;
        unsigned int m_uBankMask; // bit b: bank slot b holds the entry
        T* m_pxResource;
        ResourceNode* m_pxNext;
        bool m_bOwned;
    };

    Tolva_ResourceSet() { Tolva_Resource_System::AddResourceSet(*this); }
    ~Tolva_ResourceSet() override
    {
        DestroyAllResourceBanks();
        Tolva_Resource_System::RemoveResourceSet(*this);
    }
    Tolva_ResourceSet(Tolva_ResourceSet const&) = delete;
    Tolva_ResourceSet& operator=(Tolva_ResourceSet const&) = delete;

    // Files the resource under the current bank. When the key is present the
    // current bank's bit is added to it and an offered object that is not the
    // stored one is deleted (when the set owns it). With bOwned the set
    // deletes the resource when its last bank goes. False only when no entry
    // could be allocated (the caller then still owns the resource). With no
    // current bank the entry belongs to no bank and stays until every bank of
    // the set is destroyed.
    bool AddResource(KEY xKey, T* pxResource, bool bOwned = true)
    {
        unsigned int uBit = CurrentBankBit();
        ResourceNode** ppxLink = &m_apxBuckets[Bucket(xKey)];
        while (*ppxLink && (*ppxLink)->m_xKey < xKey)
            ppxLink = &(*ppxLink)->m_pxNext;
        if (*ppxLink && (*ppxLink)->m_xKey == xKey)
        {
            (*ppxLink)->m_uBankMask |= uBit;
            if (pxResource != (*ppxLink)->m_pxResource && bOwned)
                delete pxResource;
            return true;
        }
        ResourceNode* pxNode = new (std::nothrow) ResourceNode{xKey, uBit, pxResource, *ppxLink, bOwned};
        if (!pxNode)
            return false;
        *ppxLink = pxNode;
        ++m_uNumEntries;
        return true;
    }

    // Puts pxResource in the place of the entry's resource, keeping its bank
    // mask; answers the resource it replaced (the caller's to delete), or null
    // when the key is absent (nothing changes then).
    T* ReplaceResource(KEY xKey, T* pxResource)
    {
        ResourceNode* pxNode = m_apxBuckets[Bucket(xKey)];
        while (pxNode && pxNode->m_xKey < xKey)
            pxNode = pxNode->m_pxNext;
        if (!pxNode || pxNode->m_xKey != xKey)
            return nullptr;
        T* pxOld = pxNode->m_pxResource;
        pxNode->m_pxResource = pxResource;
        return pxOld;
    }

    // The chain is sorted, so the walk stops at the first larger key.
    // Calls f(key, resource) for every entry, bucket by bucket, until f answers false.
    template <class F>
    void ForEachResource(F xFunction) const
    {
        for (ResourceNode const* pxHead : m_apxBuckets)
            for (ResourceNode const* pxNode = pxHead; pxNode; pxNode = pxNode->m_pxNext)
                if (!xFunction(pxNode->m_xKey, pxNode->m_pxResource))
                    return;
    }

    T* GetResource(KEY xKey) const
    {
        ResourceNode const* pxNode = m_apxBuckets[Bucket(xKey)];
        while (pxNode && pxNode->m_xKey < xKey)
            pxNode = pxNode->m_pxNext;
        return pxNode && pxNode->m_xKey == xKey ? pxNode->m_pxResource : nullptr;
    }

    // The bank mask of an entry (0 when absent).
    unsigned int GetBankMask(KEY xKey) const
    {
        ResourceNode const* pxNode = m_apxBuckets[Bucket(xKey)];
        while (pxNode && pxNode->m_xKey < xKey)
            pxNode = pxNode->m_pxNext;
        return pxNode && pxNode->m_xKey == xKey ? pxNode->m_uBankMask : 0;
    }

    // [Limit: 0 <= uBankIndex <= 31; higher indices wrap to their low 5 bits]
    void DestroyResourceBank(unsigned int uBankIndex) override
    {
        unsigned int uBit = 1u << (uBankIndex & 31u);
        for (ResourceNode*& rpxHead : m_apxBuckets)
        {
            ResourceNode** ppxLink = &rpxHead;
            while (ResourceNode* pxNode = *ppxLink)
            {
                if ((pxNode->m_uBankMask & uBit) && !(pxNode->m_uBankMask &= ~uBit))
                {
                    *ppxLink = pxNode->m_pxNext;
                    Release(pxNode);
                }
                else
                    ppxLink = &pxNode->m_pxNext;
            }
        }
    }

    void DestroyAllResourceBanks() override
    {
        for (ResourceNode*& rpxHead : m_apxBuckets)
        {
            while (ResourceNode* pxNode = rpxHead)
            {
                rpxHead = pxNode->m_pxNext;
                Release(pxNode);
            }
        }
    }

    unsigned int GetNumEntries() const { return m_uNumEntries; }

    // Calls fn(resource) for every entry, bucket by bucket in key order.
    template <class FN>
    void ForEach(FN const& fn) const
    {
        for (ResourceNode* pxNode : m_apxBuckets)
            for (; pxNode; pxNode = pxNode->m_pxNext)
                fn(*pxNode->m_pxResource);
    }

private:
    static unsigned int Bucket(KEY xKey) { return static_cast<unsigned int>(xKey) & ((1u << N) - 1u); }

    static unsigned int CurrentBankBit()
    {
        int iBank = Tolva_Resource_System::s_iCurrentResourceBankIndex;
        return iBank >= 0 ? 1u << (static_cast<unsigned int>(iBank) & 31u) : 0u;
    }

    void Release(ResourceNode* pxNode)
    {
        if (pxNode->m_bOwned)
            delete pxNode->m_pxResource;
        delete pxNode;
        --m_uNumEntries;
    }

    unsigned int m_uNumEntries = 0;
    ResourceNode* m_apxBuckets[1u << N] = {};
};
