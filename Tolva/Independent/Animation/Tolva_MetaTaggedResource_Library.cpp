/*
 * Turns lists of meta tags into hash keys and searches a query's tag combinations for a key that
 * has resources. Registration and lookup by list go through PrepareList, which rejects unknown
 * tags, then sorts and hashes. A query instead gathers candidates per term, builds one list per
 * combination, and sorts and hashes it the same way before asking the caller's callback. Both
 * paths must keep using the same sort and hash, or queries would miss registered groups.
 */
#include "Tolva/Independent/Animation/Tolva_MetaTaggedResource_Library.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void Tolva_MetaTaggedResource_LibraryBase::Sort(TagList& rxList) const
{
    auto Order = [this](unsigned int uTag) {
        // A tag the library does not hold sorts by kuNoOrder instead of failing; query candidates
        // reach this without PrepareList's check.
        Tolva_MetaTag const* pxTag = m_rxTags.FindTag(uTag);
        return pxTag ? pxTag->m_uOrder : Tolva_MetaTag::kuNoOrder;
    };
    // Insertion sort: lists are short and equal order values keep their order.
    for (unsigned int u = 1; u < rxList.GetCount(); ++u)
    {
        unsigned int const uTag = rxList[u];
        unsigned int const uOrder = Order(uTag);
        unsigned int v = u;
        // The strict comparison keeps ties in place: orders 5, 2, 5 become 2, 5, 5 with the two
        // fives in their input order.
        for (; v > 0 && Order(rxList[v - 1]) > uOrder; --v)
            rxList[v] = rxList[v - 1];
        rxList[v] = uTag;
    }
}

unsigned int Tolva_MetaTaggedResource_LibraryBase::MetaTagsListToHash(TagList const& rxList)
{
    if (rxList.IsEmpty())
        return 0;
    // The first tag's four bytes start the hash and the remaining tags are chained on, so three
    // tags hash 4 bytes, then 8.
    unsigned int const uHash = Tolva_GetHashID_Binary(rxList.GetData(), 4);
    return rxList.GetCount() > 1 ? Tolva_ConcatenateHashID_Binary(uHash, rxList.GetData() + 1, (rxList.GetCount() - 1) * 4)
                                 : uHash;
}

bool Tolva_MetaTaggedResource_LibraryBase::PrepareList(TagList const& rxList, TagList& rxSorted, unsigned int& ruHash) const
{
    // Tags are appended to rxSorted without clearing it, so callers pass an empty list. After a
    // failure it may hold some tags, and ruHash is unchanged.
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

namespace Tolva_MetaTaggedResource_Library_Local
{
namespace
{
typedef Tolva_MetaTaggedResource_LibraryBase Base;

struct TermCandidates
{
    unsigned int m_auTags[Base::kuMaxCandidates]; // 0: no tag
    unsigned int m_uCount = 0;
};

// The candidates of one term, most specific first.
void GatherCandidates(Tolva_MetaTag_Query::Term const& rxTerm, TermCandidates& rxOut)
{
    rxOut.m_uCount = 0;
    bool const bAncestors = rxTerm.m_uMode == 1u || rxTerm.m_uMode == 2u;
    bool const bNoTag = rxTerm.m_uMode == 1u || rxTerm.m_uMode == 3u;
    // Modes other than 1 to 3 take the tag alone, as 0 and 4 do.
    if (Tolva_MetaTag_RunTime_Library::MetaTagRTData const* pxData = Tolva_MetaTag_RunTime_Library::Find(rxTerm.m_uTag))
    {
        for (unsigned int u = 0; u < pxData->m_xAncestry.GetCount(); ++u)
        {
            unsigned long long const uEntry = pxData->m_xAncestry[u];
            unsigned int const uTag = Tolva_MetaTag_RunTime_Library::GetTag(uEntry);
            if (uTag == 0u)
                break;
            // Entry 0 is the term's own tag; later entries are ancestors, wanted only in modes 1
            // and 2.
            if (u > 0 && !bAncestors)
                break;
            if (Tolva_MetaTag_RunTime_Library::GetCounter(uEntry) == 0u)
                continue;
            // The deepest ancestries lose their outermost tags; "no tag" keeps its place.
            if (rxOut.m_uCount + 1u < Base::kuMaxCandidates)
                rxOut.m_auTags[rxOut.m_uCount++] = uTag;
        }
    }
    if (bNoTag)
        rxOut.m_auTags[rxOut.m_uCount++] = 0u;
}
} // namespace
} // namespace Tolva_MetaTaggedResource_Library_Local

bool Tolva_MetaTaggedResource_LibraryBase::FindFirstCombination(Tolva_MetaTag_Query const& rxQuery,
                                                                HasEntryFn pfnHasEntry, void const* pContext,
                                                                unsigned int& ruListHash) const
{
    using namespace Tolva_MetaTaggedResource_Library_Local;
    unsigned int const uTerms = rxQuery.m_uCount < Tolva_MetaTag_Query::kuMaxTerms ? rxQuery.m_uCount
                                                                                   : Tolva_MetaTag_Query::kuMaxTerms;
    if (uTerms == 0u)
        return false;
    TermCandidates axCandidates[Tolva_MetaTag_Query::kuMaxTerms];
    for (unsigned int u = 0; u < uTerms; ++u)
    {
        GatherCandidates(rxQuery.m_axTerms[u], axCandidates[u]);
        // Each combination needs a pick from every term, so one term without candidates rules them
        // all out.
        if (axCandidates[u].m_uCount == 0u)
            return false;
    }
    // One candidate index per term, counted like an odometer; all zeros is the most specific
    // combination.
    unsigned int auPick[Tolva_MetaTag_Query::kuMaxTerms] = {};
    TagList xList;
    if (!xList.Reserve(uTerms))
        return false;
    for (unsigned int uTried = 0; uTried < kuMaxCombinations; ++uTried)
    {
        xList.Clear();
        for (unsigned int u = 0; u < uTerms; ++u)
            if (unsigned int const uTag = axCandidates[u].m_auTags[auPick[u]])
                xList.PushBack(uTag);
        // When every term picks "no tag" the list is empty and is not looked up, though it still
        // counts as a try.
        if (!xList.IsEmpty())
        {
            Sort(xList);
            unsigned int const uHash = MetaTagsListToHash(xList);
            if (pfnHasEntry(pContext, uHash))
            {
                ruListHash = uHash;
                return true;
            }
        }
        // Next combination: the last term turns fastest.
        unsigned int uTerm = uTerms;
        while (uTerm > 0)
        {
            --uTerm;
            // With 2 and 3 candidates the picks run 0-0, 0-1, 0-2, 1-0, 1-1, 1-2.
            if (++auPick[uTerm] < axCandidates[uTerm].m_uCount)
                break;
            auPick[uTerm] = 0;
            // The first term wrapping round means every combination was tried, so this ends
            // without the message below, which is kept for hitting the limit.
            if (uTerm == 0)
                return false;
        }
    }
    Tolva_CommandConsole::Printf("Meta-tag query: no answer within %u tag combinations", kuMaxCombinations);
    return false;
}
