/*
 * Builds, owns, links, searches and streams trees of behaviour parameter records. Each record
 * hangs on parent, first child and next sibling links, and a parent deletes its children. The
 * readers make their records through Create, so creators for further types must be registered
 * before a stream that names them is read. Two tree layouts are read: the current one, also
 * written here, puts the child count and children before a record's own data, while the older one
 * puts them after it. A failed read can still return a partial tree, which belongs to the caller.
 */
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

namespace Kovo_BehaviourParams_Local
{
namespace
{
// The smallest child record of each layout: marker, types and count of the
// current one; the two types of the older one.
constexpr unsigned int kuMinChildBytes = 16;
// An absent child of the older layout is just its two zero types, so no child takes fewer than 8
// bytes.
constexpr unsigned int kuMinOldChildBytes = 8;

// The map is built on the first call, so a creator registered while another file's statics are
// being initialised already finds it ready.
std::map<unsigned int, Kovo_BehaviourParams::CreatorFn>& GetCreators()
{
    static std::map<unsigned int, Kovo_BehaviourParams::CreatorFn> s_xCreators;
    return s_xCreators;
}

void CutShort(char const* szWhat)
{
    Tolva_CommandConsole::Printf("Behaviour parameter tree: %s\n", szWhat);
}
} // namespace
} // namespace Kovo_BehaviourParams_Local

// Both types are 0, the values the tree readers take for an absent record.
Kovo_BehaviourParams const Kovo_BehaviourParams::s_xEmptyParams(0u, 0u);

Kovo_BehaviourParams::Kovo_BehaviourParams(unsigned int uTypeID, unsigned int uBehaviourTypeID)
    : m_uTypeID(uTypeID), m_uBehaviourTypeID(uBehaviourTypeID)
{
}

// Deletes the whole subtree, first child first. The record does not take itself out of its
// parent's chain, so a linked child must go through UnlinkChild before it is deleted on its own.
Kovo_BehaviourParams::~Kovo_BehaviourParams()
{
    while (Kovo_BehaviourParams* pxChild = m_pxFirstChild)
    {
        // The head moves on before the delete, so this record's chain never points at a child that
        // is being destroyed.
        m_pxFirstChild = pxChild->m_pxNextSibling;
        pxChild->m_pxParent = nullptr;
        pxChild->m_pxNextSibling = nullptr;
        delete pxChild;
    }
}

// -------------------------------------------------------------------------
// Base record.

bool Kovo_BehaviourParams::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    // An unsupported version counts as success and leaves the fields as they were; false is kept
    // for a record that was cut short.
    if (uVersion < kuOldestVersion || uVersion > kuRecordVersion)
        return true;
    unsigned int uID = 0;
    // The locals start from the current values, so a version too old to hold a setting leaves it
    // unchanged: version 5 carries the enabled state but not update on finish.
    bool bEnabled = m_bEnabled, bUpdateOnFinish = m_bUpdateOnFinish, bIgnored = false;
    xIn.Read(uID);
    if (uVersion >= 5)
        xIn.ReadBool(bEnabled);
    if (uVersion >= 8)
        xIn.ReadBool(bUpdateOnFinish);
    xIn.SkipString();
    if (uVersion >= 4)
        xIn.SkipString();
    xIn.ReadBool(bIgnored);
    // The tail depends on the version: 12 bytes in version 6, 4 bytes from version 7 on, none
    // before. The bytes must be stepped over even though they are unused, because the next record
    // in the stream starts right behind them.
    if (uVersion == 6)
        xIn.Skip(12);
    else if (uVersion >= 7)
        xIn.Skip(4);
    // One check covers all the reads above. The fields are set only after it, so a cut record
    // changes nothing.
    if (!xIn.IsOk())
        return false;
    m_uUniqueID = uID;
    m_bEnabled = bEnabled;
    m_bUpdateOnFinish = bUpdateOnFinish;
    return true;
}

// Must match the newest layout of ReadFromChunkStream field by field. The two null strings, the
// false and the final zero fill the places that the reader steps over or drops.
void Kovo_BehaviourParams::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_uUniqueID << m_bEnabled << m_bUpdateOnFinish;
    rxStream << static_cast<char const*>(nullptr) << static_cast<char const*>(nullptr);
    rxStream << false << 0u;
}

// -------------------------------------------------------------------------
// Factory.

Kovo_BehaviourParams* Kovo_BehaviourParams::Create(unsigned int uTypeID, unsigned int uBehaviourTypeID)
{
    // The game's own factory is asked first, so its answer wins over both the plain type and a
    // registered creator.
    if (Kovo_BehaviourParams* pxGame = Project_Create(uTypeID, uBehaviourTypeID))
        return pxGame;
    if (uTypeID == kuPlainTypeID)
        return new (std::nothrow) Kovo_BehaviourParams(uBehaviourTypeID);
    auto& rxCreators = Kovo_BehaviourParams_Local::GetCreators();
    auto it = rxCreators.find(uTypeID);
    // Null means that no source knows the type or that the creator itself returned null; the
    // readers treat both alike.
    return it != rxCreators.end() ? it->second(uTypeID, uBehaviourTypeID) : nullptr;
}

// A second registration for the same type replaces the first, and a null function removes the
// entry.
void Kovo_BehaviourParams::RegisterCreator(unsigned int uTypeID, CreatorFn pfnCreate)
{
    auto& rxCreators = Kovo_BehaviourParams_Local::GetCreators();
    if (pfnCreate)
        rxCreators[uTypeID] = pfnCreate;
    else
        rxCreators.erase(uTypeID);
}

void Kovo_BehaviourParams::Test_ResetCreators()
{
    Kovo_BehaviourParams_Local::GetCreators().clear();
}

// -------------------------------------------------------------------------
// Tree streams.

void Kovo_BehaviourParams::WriteTreeToChunkStream(Kovo_BehaviourParams const* pxRoot, Tolva_Chunk_Stream& rxStream)
{
    if (!pxRoot)
    {
        // A null tree is a zero marker and two zero types with no count after them; ReadTree stops
        // at the zero types and so consumes exactly these three values.
        rxStream << 0u << 0u << 0u;
        return;
    }
    // The count covers direct children only, since each child writes its own count in turn. It has
    // to agree with the loop below.
    rxStream << 0u << pxRoot->m_uTypeID << pxRoot->m_uBehaviourTypeID << pxRoot->GetNumChildren(true);
    for (Kovo_BehaviourParams const* pxChild = pxRoot->m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        WriteTreeToChunkStream(pxChild, rxStream);
    pxRoot->WriteToChunkStream(rxStream);
}

Kovo_BehaviourParams* Kovo_BehaviourParams::ReadTreeFromChunkStream(Tolva_Chunk_Stream& rxStream, bool& rbOk)
{
    return ReadTree(rxStream, rbOk, 1);
}

// Reads marker, types, child count, children and then the record's own data. When rbOk turns
// false, the result is null or the part built so far, and the caller has to delete it.
Kovo_BehaviourParams* Kovo_BehaviourParams::ReadTree(Tolva_Chunk_Stream& rxStream, bool& rbOk, unsigned int uDepth)
{
    using namespace Kovo_BehaviourParams_Local;
    if (!rbOk)
        return nullptr;
    unsigned int uMarker = 0, uType = 0, uBehaviourType = 0, uCount = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uMarker))
        {
            CutShort("record cut short");
            rbOk = false;
            return nullptr;
        }
        // At the root a non-zero marker or a zero type gives null with rbOk still true, meaning no
        // tree. For a counted child the same null makes the parent fail.
        if (uMarker != 0)
            return nullptr;
        if (!xIn.Read(uType) || !xIn.Read(uBehaviourType))
        {
            CutShort("record cut short");
            rbOk = false;
            return nullptr;
        }
        if (uType == 0 || uBehaviourType == 0)
            return nullptr;
        // The root is level 1, so a tree of exactly kuMaxTreeDepth levels still loads.
        if (uDepth > kuMaxTreeDepth)
        {
            // One level of recursion per level of data: a damaged tree must
            // not be able to exhaust the loader's stack.
            Tolva_CommandConsole::Printf("Behaviour parameter tree nests deeper than %u levels\n", kuMaxTreeDepth);
            rbOk = false;
            return nullptr;
        }
    }
    // An unknown type ends the read, because the stream holds no record length by which it could
    // be stepped over.
    Kovo_BehaviourParams* pxRecord = Create(uType, uBehaviourType);
    if (!pxRecord)
    {
        Tolva_CommandConsole::Printf("Behaviour parameter tree: unknown record type %u\n", uType);
        rbOk = false;
        return nullptr;
    }
    {
        Tolva_RecordReader xIn(rxStream);
        // The count is checked against the bytes left before any child is read: a count of 1000
        // needs at least 16000 bytes, so a damaged count fails here and not after a long loop.
        if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, kuMinChildBytes))
        {
            Tolva_CommandConsole::Printf("Behaviour parameter tree: child count %u past the bytes left\n", uCount);
            rbOk = false;
            return pxRecord;
        }
    }
    for (unsigned int u = 0; u < uCount && rbOk; ++u)
    {
        Kovo_BehaviourParams* pxChild = ReadTree(rxStream, rbOk, uDepth + 1);
        if (!pxChild)
        {
            rbOk = false;
            return pxRecord;
        }
        // A child that failed part way is linked as well. The loop then ends on rbOk, and deleting
        // the root frees every piece.
        pxRecord->LinkChild(pxChild);
    }
    if (rbOk && !pxRecord->ReadFromChunkStream(rxStream))
    {
        Tolva_CommandConsole::Printf("Behaviour parameter record of type %u cut short\n", uType);
        rbOk = false;
    }
    return pxRecord;
}

// Reads a single record without children: marker, types, own data. No child count is expected, so
// the output of WriteTreeToChunkStream does not fit this layout. A record whose own data was cut
// short is still handed out, and the caller owns it.
void Kovo_BehaviourParams::CreateTreeFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_BehaviourParams*& rpxOut)
{
    rpxOut = nullptr;
    Tolva_RecordReader xIn(rxStream);
    int iMarker = 0;
    unsigned int uType = 0, uBehaviourType = 0;
    if (!xIn.Read(iMarker) || iMarker != 0)
        return;
    if (!xIn.Read(uType) || !xIn.Read(uBehaviourType))
    {
        Kovo_BehaviourParams_Local::CutShort("record cut short");
        return;
    }
    Kovo_BehaviourParams* pxRecord = Create(uType, uBehaviourType);
    if (pxRecord && !pxRecord->ReadFromChunkStream(rxStream))
        Tolva_CommandConsole::Printf("Behaviour parameter record of type %u cut short\n", uType);
    rpxOut = pxRecord;
}

// Reads the older layout, which has no marker. Excessive depth discards the whole tree, while
// other damage keeps the records read up to then.
Kovo_BehaviourParams* Kovo_BehaviourParams::ReadTreeFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bTooDeep = false;
    Kovo_BehaviourParams* pxRoot = ReadOldTree(rxStream, 1, bTooDeep);
    if (bTooDeep)
    {
        delete pxRoot;
        return nullptr;
    }
    return pxRoot;
}

Kovo_BehaviourParams* Kovo_BehaviourParams::ReadOldTree(Tolva_Chunk_Stream& rxStream, unsigned int uDepth, bool& rbTooDeep)
{
    using namespace Kovo_BehaviourParams_Local;
    unsigned int uType = 0, uBehaviourType = 0, uCount = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uType) || !xIn.Read(uBehaviourType))
        {
            CutShort("record cut short");
            return nullptr;
        }
    }
    if (uType == 0 || uBehaviourType == 0)
        return nullptr;
    if (uDepth > kuMaxTreeDepth)
    {
        Tolva_CommandConsole::Printf("Behaviour parameter tree nests deeper than %u levels\n", kuMaxTreeDepth);
        // The flag ends the child loops of all the levels above, so reading stops at once.
        rbTooDeep = true;
        return nullptr;
    }
    Kovo_BehaviourParams* pxRecord = Create(uType, uBehaviourType);
    if (!pxRecord)
    {
        Tolva_CommandConsole::Printf("Behaviour parameter tree: unknown record type %u\n", uType);
        return nullptr;
    }
    // Here the record's own data comes before the child count, the reverse of ReadTree.
    bool bWhole = pxRecord->ReadFromChunkStream(rxStream);
    Tolva_RecordReader xIn(rxStream);
    if (!bWhole || !xIn.Read(uCount) || !xIn.HasRoomFor(uCount, kuMinOldChildBytes))
    {
        // Without a trustworthy count the children cannot be found: the
        // record stands alone.
        Tolva_CommandConsole::Printf("Behaviour parameter record of type %u: record or child count cut short\n", uType);
        return pxRecord;
    }
    for (unsigned int u = 0; u < uCount && !rbTooDeep; ++u)
        pxRecord->LinkChild(ReadOldTree(rxStream, uDepth + 1, rbTooDeep)); // a null child is skipped
    return pxRecord;
}

// -------------------------------------------------------------------------
// Links and searches.

void Kovo_BehaviourParams::LinkChild(Kovo_BehaviourParams* pxChild)
{
    if (!pxChild)
        return;
    pxChild->m_pxParent = this;
    Kovo_BehaviourParams** ppxEnd = &m_pxFirstChild;
    while (*ppxEnd)
        ppxEnd = &(*ppxEnd)->m_pxNextSibling;
    *ppxEnd = pxChild;
}

// With children A and C, linking B before C gives A, B, C. If pxExisting is not a direct child
// nothing changes, and the caller still owns pxChild.
void Kovo_BehaviourParams::LinkChildBefore(Kovo_BehaviourParams* pxChild, Kovo_BehaviourParams* pxExisting)
{
    if (!pxChild || !pxExisting)
        return;
    for (Kovo_BehaviourParams** ppxAt = &m_pxFirstChild; *ppxAt; ppxAt = &(*ppxAt)->m_pxNextSibling)
        if (*ppxAt == pxExisting)
        {
            pxChild->m_pxParent = this;
            pxChild->m_pxNextSibling = pxExisting;
            *ppxAt = pxChild;
            return;
        }
}

void Kovo_BehaviourParams::LinkChildAfter(Kovo_BehaviourParams* pxChild, Kovo_BehaviourParams* pxExisting)
{
    if (!pxChild || !pxExisting)
        return;
    for (Kovo_BehaviourParams* pxAt = m_pxFirstChild; pxAt; pxAt = pxAt->m_pxNextSibling)
        if (pxAt == pxExisting)
        {
            pxChild->m_pxParent = this;
            // The new child must take over the rest of the chain before the next line overwrites
            // the link to it.
            pxChild->m_pxNextSibling = pxExisting->m_pxNextSibling;
            pxExisting->m_pxNextSibling = pxChild;
            return;
        }
}

// Appends at the end of the chain and leaves the parent link alone, so the caller has to set it
// where it matters.
void Kovo_BehaviourParams::LinkSibling(Kovo_BehaviourParams* pxRecord)
{
    Kovo_BehaviourParams* pxLast = this;
    while (pxLast->m_pxNextSibling)
        pxLast = pxLast->m_pxNextSibling;
    pxLast->m_pxNextSibling = pxRecord;
}

// Looks at direct children only. A record that was found belongs to the caller, who must link it
// again or delete it.
bool Kovo_BehaviourParams::UnlinkChild(Kovo_BehaviourParams* pxChild)
{
    if (!pxChild)
        return false;
    pxChild->m_pxParent = nullptr;
    for (Kovo_BehaviourParams** ppxAt = &m_pxFirstChild; *ppxAt; ppxAt = &(*ppxAt)->m_pxNextSibling)
        if (*ppxAt == pxChild)
        {
            *ppxAt = pxChild->m_pxNextSibling;
            pxChild->m_pxNextSibling = nullptr;
            return true;
        }
    return false;
}

// Searches the records after this one, so neither this record nor an earlier sibling is found. The
// parent link of the removed record stays.
bool Kovo_BehaviourParams::UnlinkSibling(Kovo_BehaviourParams* pxRecord)
{
    if (!pxRecord)
        return false;
    for (Kovo_BehaviourParams** ppxAt = &m_pxNextSibling; *ppxAt; ppxAt = &(*ppxAt)->m_pxNextSibling)
        if (*ppxAt == pxRecord)
        {
            *ppxAt = pxRecord->m_pxNextSibling;
            pxRecord->m_pxNextSibling = nullptr;
            return true;
        }
    return false;
}

// Direct children come before deeper records: if the first child holds a match and the second
// child is one, the second child is returned.
Kovo_BehaviourParams* Kovo_BehaviourParams::GetChildWithType(Kovo_BehaviourParams const* pxRecord, unsigned int uTypeID,
                                                             bool bRecursive)
{
    if (!pxRecord)
        return nullptr;
    for (Kovo_BehaviourParams* pxChild = pxRecord->m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        if (pxChild->m_uTypeID == uTypeID)
            return pxChild;
    if (bRecursive)
        for (Kovo_BehaviourParams* pxChild = pxRecord->m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
            if (Kovo_BehaviourParams* pxFound = GetChildWithType(pxChild, uTypeID, true))
                return pxFound;
    return nullptr;
}

// Sees later siblings only; to cover all of them, start from the parent with GetChildWithType.
Kovo_BehaviourParams* Kovo_BehaviourParams::GetSiblingWithType(unsigned int uTypeID) const
{
    for (Kovo_BehaviourParams* pxAt = m_pxNextSibling; pxAt; pxAt = pxAt->m_pxNextSibling)
        if (pxAt->m_uTypeID == uTypeID)
            return pxAt;
    return nullptr;
}

Kovo_BehaviourParams* Kovo_BehaviourParams::GetParentWithType(unsigned int uTypeID) const
{
    for (Kovo_BehaviourParams* pxAt = m_pxParent; pxAt; pxAt = pxAt->m_pxParent)
        if (pxAt->m_uTypeID == uTypeID)
            return pxAt;
    return nullptr;
}

// For two children, the first with three of its own, the direct count is 2 and the full count is
// 5.
unsigned int Kovo_BehaviourParams::GetNumChildren(bool bDirectOnly) const
{
    unsigned int uCount = 0;
    for (Kovo_BehaviourParams const* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        uCount += 1 + (bDirectOnly ? 0 : pxChild->GetNumChildren(false));
    return uCount;
}

Kovo_BehaviourParams* Kovo_BehaviourParams::DoFindByUniqueID(unsigned int uUniqueID)
{
    // The cast picks the const overload; without it this method would call itself without end.
    return const_cast<Kovo_BehaviourParams*>(static_cast<Kovo_BehaviourParams const*>(this)->DoFindByUniqueID(uUniqueID));
}

// Checks this record first, then each subtree in child order, so with duplicate identifiers the
// earliest in that order wins.
Kovo_BehaviourParams const* Kovo_BehaviourParams::DoFindByUniqueID(unsigned int uUniqueID) const
{
    if (m_uUniqueID == uUniqueID)
        return this;
    for (Kovo_BehaviourParams const* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        if (Kovo_BehaviourParams const* pxFound = pxChild->DoFindByUniqueID(uUniqueID))
            return pxFound;
    return nullptr;
}

bool Kovo_BehaviourParams::DoHandleMessage(Tolva_Message const* pxMessage)
{
    bool bHandled = HandleMessage(pxMessage);
    // The child's call stands left of the or, so each record gets the message even after another
    // has handled it.
    for (Kovo_BehaviourParams* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        bHandled = pxChild->DoHandleMessage(pxMessage) || bHandled;
    return bHandled;
}

// -------------------------------------------------------------------------
// Per-tree identifiers.

void Kovo_BehaviourParams::AllocatePerTreeUniqueID(unsigned int& ruTreeCounter)
{
    // Counting up first means that a counter starting at 0 hands out 1 first and leaves 0 free to
    // mean no identifier.
    m_uUniqueID = ++ruTreeCounter;
}

// Numbers the subtree parent first. With the counter at 0, a root 7 with children 9 and 7 becomes
// 1, 2 and 3, and the map holds 7 to 1 and 9 to 2, since insert keeps the first entry for a
// repeated key.
void Kovo_BehaviourParams::DoAllocatePerTreeUniqueID(unsigned int& ruTreeCounter, std::map<unsigned int, unsigned int>& rxOldToNew)
{
    // The old identifier has to be saved before the next call overwrites it.
    unsigned int uOld = m_uUniqueID;
    AllocatePerTreeUniqueID(ruTreeCounter);
    if (uOld != 0)
        rxOldToNew.insert({uOld, m_uUniqueID});
    for (Kovo_BehaviourParams* pxChild = m_pxFirstChild; pxChild; pxChild = pxChild->m_pxNextSibling)
        pxChild->DoAllocatePerTreeUniqueID(ruTreeCounter, rxOldToNew);
}
