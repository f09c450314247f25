#pragma once
// Tolva_Container_StorageArray: per-part values a client container keeps
// from the server's messages, in a fixed array sized by the create message.
// Entries fill from the front and are never freed one by one, so the used
// ones come first; a value older than the stored one is refused, so a late
// message never rolls a part back.
//
//   xArray.Allocate(uCount);                    // only when the count changes
//   xArray.Add(uUniqueID, xValue, fServerTime);
//   xArray.CopyToInstance(pxRoot);              // after every rebuild
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"

#include <vector>

template <class T>
class Tolva_Container_StorageArray
{
public:
    struct Entry
    {
        unsigned int uUniqueID = Tolva_ContainerUID::kuNone;
        float fTime = 0.0f;
        T xValue{};
    };
    // Most entries one array holds: a create message counts them in a byte.
    static constexpr unsigned int kuMaxEntries = 255;

    // n free entries (at most kuMaxEntries); the old ones go.
    void Allocate(unsigned int uCount)
    {
        m_xEntries.assign(uCount < kuMaxEntries ? uCount : kuMaxEntries, Entry());
    }
    // False for the id none, an empty or full array, or a time older than
    // the stored one.
    bool Add(unsigned int uUniqueID, T const& rxValue, float fTime)
    {
        if (uUniqueID == Tolva_ContainerUID::kuNone)
            return false;
        for (Entry& rxEntry : m_xEntries)
        {
            if (rxEntry.uUniqueID != Tolva_ContainerUID::kuNone && rxEntry.uUniqueID != uUniqueID)
                continue;
            if (fTime < rxEntry.fTime)
                return false;
            rxEntry = Entry{uUniqueID, fTime, rxValue};
            return true;
        }
        return false;
    }
    // Hands each stored value to the part of its id, up to the first free
    // entry.
    void CopyToInstance(Tolva_ClientContainerInstance* pxRoot) const
    {
        if (!pxRoot)
            return;
        for (Entry const& rxEntry : m_xEntries)
        {
            if (rxEntry.uUniqueID == Tolva_ContainerUID::kuNone)
                break;
            if (Tolva_ClientContainerInstance* const pxInstance = pxRoot->FindFromUniqueID(rxEntry.uUniqueID))
                Apply(*pxInstance, rxEntry.xValue);
        }
    }
    unsigned int GetCount() const { return static_cast<unsigned int>(m_xEntries.size()); }
    Entry const* GetEntry(unsigned int u) const { return u < m_xEntries.size() ? &m_xEntries[u] : nullptr; }

private:
    static void Apply(Tolva_ClientContainerInstance& rxInstance, float fValue) { rxInstance.SetParam_Float(fValue); }
    static void Apply(Tolva_ClientContainerInstance& rxInstance, Tolva_Container_SharedMeshCachedData const& rxData)
    {
        rxInstance.SetParam_SharedMeshCachedData(rxData);
    }

    std::vector<Entry> m_xEntries;
};
