#include "Tolva/Independent/Animation/Tolva_MetaTaggedResource_Library.h"

void Tolva_MetaTaggedResource_LibraryBase::Sort(TagList& rxList) const
{
    auto Order = [this](unsigned int uTag) {
        Tolva_MetaTag const* pxTag = m_rxTags.FindTag(uTag);
        return pxTag ? pxTag->m_uOrder : Tolva_MetaTag::kuNoOrder;
    };
    // Insertion sort: lists are short and equal order values keep their order.
    for (unsigned int u = 1; u < rxList.GetCount(); ++u)
    {
        unsigned int const uTag = rxList[u];
        unsigned int const uOrder = Order(uTag);
        unsigned int v = u;
        for (; v > 0 && Order(rxList[v - 1]) > uOrder; --v)
            rxList[v] = rxList[v - 1];
        rxList[v] = uTag;
    }
}

unsigned int Tolva_MetaTaggedResource_LibraryBase::MetaTagsListToHash(TagList const& rxList)
{
    if (rxList.IsEmpty())
        return 0;
    unsigned int const uHash = Tolva_GetHashID_Binary(rxList.GetData(), 4);
    return rxList.GetCount() > 1 ? Tolva_ConcatenateHashID_Binary(uHash, rxList.GetData() + 1, (rxList.GetCount() - 1) * 4)
                                 : uHash;
}

bool Tolva_MetaTaggedResource_LibraryBase::PrepareList(TagList const& rxList, TagList& rxSorted, unsigned int& ruHash) const
{
    if (rxList.IsEmpty() || !rxSorted.Reserve(rxList.GetCount()))
        return false;
    for (unsigned int uTag : rxList)
    {
        if (!m_rxTags.FindTag(uTag))
            return false;
        rxSorted.PushBack(uTag);
    }
    Sort(rxSorted);
    ruHash = MetaTagsListToHash(rxSorted);
    return true;
}
