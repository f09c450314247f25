/*
 * Moves tags, libraries of them and tag queries to and from chunk streams, and answers hierarchy
 * questions by following parent hashes. Reading a library pulls in tag records one by one, then
 * rebuilds a static run-time table in which each tag carries its flattened ancestry with a counter
 * per entry. That table is shared by all libraries, so it reflects the one last passed to
 * Initialise, and the counters changed by UpdateRegisterForTag are lost on a rebuild. Merging and
 * removing tag lists both go through AddToReferenceList. The query key's equality and hash must
 * stay in agreement.
 */
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Library.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_RunTime_Library.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

Tolva_MetaTag::Tolva_MetaTag(char const* szName, unsigned int uParentHash, unsigned int uOrder)
    : m_xName(szName), m_uNameHash(Tolva_GetHashID(szName)), m_uParentHash(uParentHash), m_uOrder(uOrder)
{
}

bool Tolva_MetaTag::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion) || (uVersion != 1 && uVersion != 2))
        return false;
    xIn.ReadString(m_xName);
    xIn.Read(m_uParentHash);
    // Set before the version test, so a version 1 record read into a used object does not keep the
    // old order.
    m_uOrder = kuNoOrder;
    if (uVersion == 2)
        xIn.Read(m_uOrder);
    m_uNameHash = Tolva_GetHashID(m_xName.GetData());
    return xIn.IsOk();
}

void Tolva_MetaTag::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    rxStream.WriteString(m_xName);
    rxStream << m_uParentHash << m_uOrder;
}

// ---------------------------------------------------------------------------

bool Tolva_MetaTag_Library::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0, uCount = 0;
    bool bOk = false;
    {
        // The block ends this reader before the per-tag readers start on the same stream.
        Tolva_RecordReader xIn(rxStream);
        unsigned int uCollectionVersion = 0;
        bOk = xIn.Read(uVersion) && xIn.Read(uCollectionVersion) && uCollectionVersion == kuCollectionVersion &&
              xIn.Read(uCount);
    }
    for (unsigned int u = 0; bOk && u < uCount; ++u)
    {
        // A reader per field: the tag record reads the stream on its own.
        unsigned int uKey = 0;
        Tolva_MetaTag xTag;
        bOk = Tolva_RecordReader(rxStream).Read(uKey) && xTag.ReadFromChunkStream(rxStream) && m_xTags.Insert(uKey, xTag);
    }
    // Runs after a failed read too. Pointers obtained earlier from the run-time Find are dangling
    // from here on.
    Tolva_MetaTag_RunTime_Library::Initialise(*this);
    return bOk && (uVersion == 1 || uVersion == 2);
}

void Tolva_MetaTag_Library::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << kuCollectionVersion << m_xTags.GetCount();
    for (auto xIt = m_xTags.Begin(); xIt.IsValid(); xIt.Next())
    {
        rxStream << xIt.GetKey();
        xIt.GetValue().WriteToChunkStream(rxStream);
    }
}

// A tag counts as its own ancestor, and the comparison comes before the lookup, so a hash the
// library does not hold can still match. With A above B above C, asking for A from C compares C,
// B, then A. The bound allows one round more than there are tags: three chained tags whose top
// names an absent parent need four comparisons.
bool Tolva_MetaTag_Library::IsAncestorHash(unsigned int uAncestor, unsigned int uTag) const
{
    // Bounded by the library's size, so a parent loop in the data cannot spin.
    for (unsigned int uSteps = 0; uTag && uSteps <= m_xTags.GetCount(); ++uSteps)
    {
        if (uTag == uAncestor)
            return true;
        // Looks up by library key, so the walk continues only where a parent's key equals the hash
        // its children name.
        Tolva_MetaTag const* pxTag = m_xTags.Find(uTag);
        if (!pxTag)
            return false;
        uTag = pxTag->m_uParentHash;
    }
    return false;
}

bool Tolva_MetaTag_Library::IsAParentOf(Tolva_MetaTag const& rxParent, Tolva_MetaTag const& rxChild) const
{
    if (!rxChild.m_uNameHash)
        return false;
    return IsAncestorHash(rxParent.m_uNameHash, rxChild.m_uNameHash);
}

bool Tolva_MetaTag_Library::IsInList(unsigned int uTag, TagList const& rxList, bool bHierarchy) const
{
    for (unsigned int uEntry : rxList)
    {
        if (uEntry == uTag)
            return true;
        // Both lookups are needed because IsAncestorHash alone would accept a parent hash that the
        // library does not hold.
        if (bHierarchy && m_xTags.Find(uTag) && m_xTags.Find(uEntry) &&
            (IsAncestorHash(uEntry, uTag) || IsAncestorHash(uTag, uEntry)))
            return true;
    }
    return false;
}

bool Tolva_MetaTag_Library::AddToReferenceList(unsigned int uTag, TagList const& rxOther, bool bRemoving, TagList& rxOut) const
{
    // Tags unknown to the library are dropped here, so a merge or removal also weeds them out of
    // rxList, even when the other list is empty.
    if (!m_xTags.Find(uTag))
        return false;
    for (unsigned int uEntry : rxOther)
    {
        if (!m_xTags.Find(uEntry))
            continue;
        if (bRemoving)
        {
            // Removing a tag takes its descendants with it but leaves its ancestors: with A above
            // B above C, removing B from {A, B, C} leaves {A}.
            if (uEntry == uTag || IsAncestorHash(uEntry, uTag))
                return false;
            continue;
        }
        if (uEntry == uTag)
            continue;
        // The narrower tag wins a merge: uTag stays if an entry is above it and goes if an entry
        // is below it. The first related entry decides, so the order of rxOther matters.
        if (IsAncestorHash(uEntry, uTag))
            return rxOut.PushBack(uTag);
        if (IsAncestorHash(uTag, uEntry))
            return false;
    }
    return rxOut.PushBack(uTag);
}

bool Tolva_MetaTag_Library::ReplaceIfChanged(TagList& rxList, TagList& rxNew)
{
    // Order counts as well as content: {A, B} against {B, A} is a change.
    bool bChanged = rxList.GetCount() != rxNew.GetCount();
    for (unsigned int u = 0; !bChanged && u < rxList.GetCount(); ++u)
        bChanged = rxList[u] != rxNew[u];
    if (bChanged)
    {
        rxList.Clear();
        for (unsigned int uTag : rxNew)
            rxList.PushBack(uTag);
    }
    return bChanged;
}

bool Tolva_MetaTag_Library::MergeReferenceLists(TagList& rxList, TagList const& rxOther) const
{
    // Built apart so that the second pass still compares with the old rxList. With A above B,
    // merging {B} into {A} drops A in the first pass, adds B in the second and gives {B}.
    TagList xNew;
    for (unsigned int uTag : rxList)
        AddToReferenceList(uTag, rxOther, false, xNew);
    for (unsigned int uTag : rxOther)
        AddToReferenceList(uTag, rxList, false, xNew);
    return ReplaceIfChanged(rxList, xNew);
}

bool Tolva_MetaTag_Library::RemoveReferenceLists(TagList& rxList, TagList const& rxRemove) const
{
    TagList xNew;
    for (unsigned int uTag : rxList)
        AddToReferenceList(uTag, rxRemove, true, xNew);
    return ReplaceIfChanged(rxList, xNew);
}

// ---------------------------------------------------------------------------

Tolva_Collection_HashTable<unsigned int, Tolva_MetaTag_RunTime_Library::MetaTagRTData*>*
    Tolva_MetaTag_RunTime_Library::s_pxMetaTagsTable = nullptr;

void Tolva_MetaTag_RunTime_Library::Clear()
{
    if (!s_pxMetaTagsTable)
        return;
    // The table owns its entries, so they are deleted before the pointers are cleared. The table
    // object itself stays for the next Initialise.
    for (auto xIt = s_pxMetaTagsTable->Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    s_pxMetaTagsTable->Clear();
}

void Tolva_MetaTag_RunTime_Library::Initialise(Tolva_MetaTag_Library const& rxLibrary)
{
    Clear();
    if (!s_pxMetaTagsTable)
        s_pxMetaTagsTable = new (std::nothrow) Tolva_Collection_HashTable<unsigned int, MetaTagRTData*>(kuBucketCount);
    if (s_pxMetaTagsTable)
        BuildMetaTagsRunTable(rxLibrary);
}

Tolva_MetaTag_RunTime_Library::MetaTagRTData const* Tolva_MetaTag_RunTime_Library::Find(unsigned int uTag)
{
    MetaTagRTData* const* ppxData = s_pxMetaTagsTable ? s_pxMetaTagsTable->Find(uTag) : nullptr;
    return ppxData ? *ppxData : nullptr;
}

// A child copies its parent's finished ancestry, so passes repeat until one adds nothing. If C, B,
// A are visited in that order with A on top, the passes add A, then B, then C, and a fourth ends
// the loop. Tags with an absent parent or in a parent loop never get in.
void Tolva_MetaTag_RunTime_Library::BuildMetaTagsRunTable(Tolva_MetaTag_Library const& rxLibrary)
{
    if (!rxLibrary.GetNumTags())
        return;
    bool bInserted = true;
    while (bInserted)
    {
        bInserted = false;
        for (auto xIt = rxLibrary.GetTable().Begin(); xIt.IsValid(); xIt.Next())
        {
            Tolva_MetaTag const& rxTag = xIt.GetValue();
            // Keyed by name hash, not library key: of two tags with the same name, only the first
            // one met is entered.
            if (s_pxMetaTagsTable->Find(rxTag.m_uNameHash))
                continue;
            MetaTagRTData const* pxParent = nullptr;
            if (rxTag.m_uParentHash)
            {
                pxParent = Find(rxTag.m_uParentHash);
                if (!pxParent)
                    continue; // a later pass, once the parent is in
            }
            MetaTagRTData* pxData = new (std::nothrow) MetaTagRTData;
            if (!pxData)
                return;
            pxData->m_uOrder = rxTag.m_uOrder;
            // Own hash first, then the ancestors upwards, then a zero that comes from the root: C
            // under B under A gives {C, B, A, 0}. The upper 32 bits, the counter, start at zero.
            pxData->m_xAncestry.PushBack(rxTag.m_uNameHash);
            if (pxParent)
                for (unsigned long long uEntry : pxParent->m_xAncestry)
                    pxData->m_xAncestry.PushBack(uEntry);
            else
                pxData->m_xAncestry.PushBack(0ull);
            if (!s_pxMetaTagsTable->Insert(rxTag.m_uNameHash, pxData))
            {
                // bInserted is left alone here, so an insert that keeps failing cannot keep the
                // passes running.
                delete pxData;
                continue;
            }
            bInserted = true;
        }
    }
}

// Descendants hold their own copy of a tag's entry, so the whole table is visited to keep the
// copies equal.
void Tolva_MetaTag_RunTime_Library::UpdateRegisterForTag(unsigned int uTag, bool bAdd)
{
    if (!s_pxMetaTagsTable)
        return;
    for (auto xIt = s_pxMetaTagsTable->Begin(); xIt.IsValid(); xIt.Next())
    {
        for (unsigned long long& ruEntry : xIt.GetValue()->m_xAncestry)
        {
            // Skips the closing zero, which would otherwise match a uTag of 0 and start counting.
            if (!ruEntry || GetTag(ruEntry) != uTag)
                continue;
            unsigned int uCounter = GetCounter(ruEntry);
            // Stops at zero, since an unsigned counter would wrap. For tag 0x10 with counter 1,
            // adding turns 0x0000000100000010 into 0x0000000200000010.
            uCounter = bAdd ? uCounter + 1 : (uCounter ? uCounter - 1 : 0);
            ruEntry = (static_cast<unsigned long long>(uCounter) << 32) | uTag;
        }
    }
}

// ---------------------------------------------------------------------------

bool Tolva_MetaTag_Query::AddTerm(unsigned int uTag, unsigned int uMode)
{
    if (m_uCount >= kuMaxTerms)
        return false;
    m_axTerms[m_uCount++] = Term{uTag, uMode};
    return true;
}

bool Tolva_MetaTag_Query::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uCount = 0;
    // A term is two four-byte fields, hence 8. Checking the room first refuses an oversized count
    // before the loop, with the query still unchanged.
    if (!xIn.Read(uVersion) || uVersion != kuVersion || !xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 8))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Term xTerm;
        xIn.Read(xTerm.m_uTag) && xIn.Read(xTerm.m_uMode);
        // Terms beyond the limit are still read, so the stream ends up after the record, but they
        // are not stored.
        if (u < kuMaxTerms)
            m_axTerms[u] = xTerm;
    }
    m_uCount = uCount < kuMaxTerms ? uCount : kuMaxTerms;
    return xIn.IsOk();
}

void Tolva_MetaTag_Query::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uCount;
    for (unsigned int u = 0; u < m_uCount; ++u)
        rxStream << m_axTerms[u].m_uTag << m_axTerms[u].m_uMode;
}

bool Tolva_MetaTag_QueryCacheKey::operator==(Tolva_MetaTag_QueryCacheKey const& rxOther) const
{
    if (m_uExtra != rxOther.m_uExtra || m_xQuery.m_uCount != rxOther.m_xQuery.m_uCount)
        return false;
    // Compares by position, so the same terms in another order make a different key. Slots past
    // m_uCount may hold old terms and are ignored.
    for (unsigned int u = 0; u < m_xQuery.m_uCount; ++u)
        if (m_xQuery.m_axTerms[u].m_uTag != rxOther.m_xQuery.m_axTerms[u].m_uTag ||
            m_xQuery.m_axTerms[u].m_uMode != rxOther.m_xQuery.m_axTerms[u].m_uMode)
            return false;
    return true;
}

unsigned Tolva_Default_Hash<Tolva_MetaTag_QueryCacheKey>::Hash(Tolva_MetaTag_QueryCacheKey const& rxKey)
{
    Tolva_MetaTag_Query const& rxQuery = rxKey.m_xQuery;
    unsigned int uHash = 0;
    for (unsigned int u = 0; u < rxQuery.m_uCount && u < Tolva_MetaTag_Query::kuMaxTerms; ++u)
    {
        // Only the low byte of the mode is hashed: modes 1 and 257 collide for the same tag, and
        // operator== tells them apart.
        unsigned char const ucMode = static_cast<unsigned char>(rxQuery.m_axTerms[u].m_uMode);
        unsigned int const uTerm = Tolva_ConcatenateHashID_Binary(rxQuery.m_axTerms[u].m_uTag, &ucMode, 1);
        uHash = u == 0 ? Tolva_GetHashID_Binary(&uTerm, 4) : Tolva_ConcatenateHashID_Binary(uHash, &uTerm, 4);
    }
    // A zero extra adds nothing, so an empty query with no extra hashes to 0. Whatever is mixed in
    // here must also be compared by operator==, or equal keys could hash differently.
    if (rxKey.m_uExtra)
        uHash = Tolva_ConcatenateHashID_Binary(uHash, &rxKey.m_uExtra, 4);
    return uHash;
}
