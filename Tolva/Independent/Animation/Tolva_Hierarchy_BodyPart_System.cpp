/*
 * Maps a skin's name hash and a section name to a body part ID, or to a randomly picked death
 * animation hash, through nested tables of body types, parts and death types. One record fills the
 * tables: each level reads its own counts and hashes, then hands the same reader to its children,
 * and writing and sizing walk the tables in the same order. The tables are static, so a load
 * replaces what every lookup sees, and lookups find nothing until one has succeeded. A separate
 * static tree holds the names of the archives to load; it is no part of the record.
 */
#include "Tolva/Independent/Animation/Tolva_Hierarchy_BodyPart_System.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ChunkBuffer_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <new>

// Order matters: lookups take the first match. Pointers handed out by GetBodyTypeForSkin point
// into this vector and dangle after a load, Initialise or Reset.
std::vector<Tolva_Hierarchy_BodyType> Tolva_Hierarchy_BodyPart_System::s_xBodyTypes;
Tolva_NameTree Tolva_Hierarchy_BodyPart_System::s_xAnimationTree;

namespace Tolva_Hierarchy_BodyPart_System_Local
{
namespace
{
// A count read from the record, refused when that many items of at least
// uMinBytes each could not follow.
bool ReadCount(Tolva_RecordReader& rxIn, unsigned int uMinBytes, unsigned int& ruCount)
{
    // The count is signed in the record, so a negative one is refused before the cast could turn
    // it into a huge size. Callers resize by the result, and this check bounds that allocation by
    // the bytes at hand.
    int iCount = 0;
    if (!rxIn.Read(iCount) || iCount < 0 || !rxIn.HasRoomFor(static_cast<unsigned int>(iCount), uMinBytes))
        return false;
    ruCount = static_cast<unsigned int>(iCount);
    return true;
}

// Expects a count that ReadCount has passed with 4 bytes an item; that bound also keeps uCount * 4
// from wrapping. A count of zero succeeds without touching the reader, as data() of an empty
// vector may be null.
bool ReadHashes(Tolva_RecordReader& rxIn, unsigned int uCount, std::vector<unsigned int>& raxOut)
{
    raxOut.assign(uCount, 0u);
    return uCount == 0 || rxIn.ReadBytes(raxOut.data(), uCount * 4u);
}

void WriteHashes(Tolva_Chunk_Stream& rxStream, std::vector<unsigned int> const& raxHashes)
{
    for (unsigned int uHash : raxHashes)
        rxStream << uHash;
}

bool Contains(std::vector<unsigned int> const& raxHashes, unsigned int uHash)
{
    return std::find(raxHashes.begin(), raxHashes.end(), uHash) != raxHashes.end();
}

// A null name gives 0, which then matches only a part that lists 0 among its sections.
unsigned int HashOf(char const* szName) { return szName ? Tolva_GetHashID(szName) : 0u; }

void LoadArchive(char const* szName, int, void*) { Tolva_ChunkLoading_System::LoadTolvaFile(szName); }
} // namespace
} // namespace Tolva_Hierarchy_BodyPart_System_Local

// The && chain fixes the read order: kind, count, hashes. A failure part way leaves the object
// half filled; the system's load then discards the whole table.
bool Tolva_Hierarchy_DeathType::LoadFromChunk(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Hierarchy_BodyPart_System_Local;
    unsigned int uClips = 0;
    return rxIn.Read(m_iDeathType) && ReadCount(rxIn, 4, uClips) && ReadHashes(rxIn, uClips, m_auAnimations);
}

void Tolva_Hierarchy_DeathType::FillInChunkBuffer(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_iDeathType << static_cast<int>(m_auAnimations.size());
    Tolva_Hierarchy_BodyPart_System_Local::WriteHashes(rxStream, m_auAnimations);
}

// Must agree with FillInChunkBuffer: 4 bytes of kind, 4 of count and 4 per hash, so three clips
// take 8 + 12 = 20.
unsigned int Tolva_Hierarchy_DeathType::GetChunkBufferSize() const
{
    return 8u + 4u * static_cast<unsigned int>(m_auAnimations.size());
}

// 0 means no clip. The empty test also keeps the generator from being asked for a number below
// zero items. Each pick from a filled list advances the shared generator.
unsigned int Tolva_Hierarchy_DeathType::PickAnimation() const
{
    if (m_auAnimations.empty())
        return 0;
    return m_auAnimations[Tolva_Random::s_xSharedGenerator.GetIntBelow(static_cast<uint32_t>(m_auAnimations.size()))];
}

bool Tolva_Hierarchy_BodyPart::LoadFromChunk(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Hierarchy_BodyPart_System_Local;
    unsigned int uSections = 0, uDeathTypes = 0;
    // Both counts precede the hashes, and each is checked alone against the bytes left. Two counts
    // can therefore pass singly and still not fit together; the later reads catch that. 8 is the
    // smallest death type, a kind and a zero count.
    if (!rxIn.Read(m_iID) || !ReadCount(rxIn, 4, uSections) || !ReadCount(rxIn, 8, uDeathTypes) ||
        !ReadHashes(rxIn, uSections, m_auSections))
        return false;
    m_axDeathTypes.resize(uDeathTypes);
    for (Tolva_Hierarchy_DeathType& rxType : m_axDeathTypes)
        if (!rxType.LoadFromChunk(rxIn))
            return false;
    return true;
}

void Tolva_Hierarchy_BodyPart::FillInChunkBuffer(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_iID << static_cast<int>(m_auSections.size()) << static_cast<int>(m_axDeathTypes.size());
    Tolva_Hierarchy_BodyPart_System_Local::WriteHashes(rxStream, m_auSections);
    for (Tolva_Hierarchy_DeathType const& rxType : m_axDeathTypes)
        rxType.FillInChunkBuffer(rxStream);
}

// The 12 covers the ID and two counts. With two sections and one death type of three clips: 12 + 8
// + 20 = 40.
unsigned int Tolva_Hierarchy_BodyPart::GetChunkBufferSize() const
{
    unsigned int uSize = 12u + 4u * static_cast<unsigned int>(m_auSections.size());
    for (Tolva_Hierarchy_DeathType const& rxType : m_axDeathTypes)
        uSize += rxType.GetChunkBufferSize();
    return uSize;
}

bool Tolva_Hierarchy_BodyPart::ContainsSection(unsigned int uSectionHash) const
{
    return Tolva_Hierarchy_BodyPart_System_Local::Contains(m_auSections, uSectionHash);
}

// The first entry of a kind wins, so a later duplicate is never reached.
Tolva_Hierarchy_DeathType const* Tolva_Hierarchy_BodyPart::GetDeathType(TolvaDeathType iKind) const
{
    for (Tolva_Hierarchy_DeathType const& rxType : m_axDeathTypes)
        if (rxType.m_iDeathType == iKind)
            return &rxType;
    return nullptr;
}

bool Tolva_Hierarchy_BodyType::LoadFromChunk(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Hierarchy_BodyPart_System_Local;
    unsigned int uSkins = 0, uParts = 0;
    // The minimum for a part is 12 bytes: its ID and two zero counts.
    if (!ReadCount(rxIn, 4, uSkins) || !ReadCount(rxIn, 12, uParts) || !ReadHashes(rxIn, uSkins, m_auSkins))
        return false;
    m_axBodyParts.resize(uParts);
    for (Tolva_Hierarchy_BodyPart& rxPart : m_axBodyParts)
        if (!rxPart.LoadFromChunk(rxIn))
            return false;
    return true;
}

void Tolva_Hierarchy_BodyType::FillInChunkBuffer(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << static_cast<int>(m_auSkins.size()) << static_cast<int>(m_axBodyParts.size());
    Tolva_Hierarchy_BodyPart_System_Local::WriteHashes(rxStream, m_auSkins);
    for (Tolva_Hierarchy_BodyPart const& rxPart : m_axBodyParts)
        rxPart.FillInChunkBuffer(rxStream);
}

unsigned int Tolva_Hierarchy_BodyType::GetChunkBufferSize() const
{
    unsigned int uSize = 8u + 4u * static_cast<unsigned int>(m_auSkins.size());
    for (Tolva_Hierarchy_BodyPart const& rxPart : m_axBodyParts)
        uSize += rxPart.GetChunkBufferSize();
    return uSize;
}

bool Tolva_Hierarchy_BodyType::UsedBySkin(unsigned int uSkinHash) const
{
    return Tolva_Hierarchy_BodyPart_System_Local::Contains(m_auSkins, uSkinHash);
}

// When several parts list the section, the first in record order answers.
Tolva_Hierarchy_BodyPart const* Tolva_Hierarchy_BodyType::GetBodyPart(unsigned int uSectionHash) const
{
    for (Tolva_Hierarchy_BodyPart const& rxPart : m_axBodyParts)
        if (rxPart.ContainsSection(uSectionHash))
            return &rxPart;
    return nullptr;
}

void Tolva_Hierarchy_BodyPart_System::Initialise()
{
    s_xBodyTypes.clear();
    s_xAnimationTree.Clear();
}

void Tolva_Hierarchy_BodyPart_System::Reset()
{
    // Swapping with an empty vector gives the storage back, where the clear() in Initialise may
    // keep the capacity.
    std::vector<Tolva_Hierarchy_BodyType>().swap(s_xBodyTypes);
    s_xAnimationTree.Clear();
}

void Tolva_Hierarchy_BodyPart_System::Shutdown() { Reset(); }

// A null buffer is read as an empty one: the type count cannot be read, so the load fails and the
// earlier tables are gone.
bool Tolva_Hierarchy_BodyPart_System::LoadFromChunk(char const* pcBuffer, unsigned int uSize)
{
    char const* pcCursor = pcBuffer;
    Tolva_Chunk_ChunkBuffer_Stream xStream(pcCursor, pcBuffer ? uSize : 0u);
    return LoadFromChunk(xStream);
}

bool Tolva_Hierarchy_BodyPart_System::LoadFromChunk(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Hierarchy_BodyPart_System_Local;
    // A second record replaces the first completely; the archive names stay.
    std::vector<Tolva_Hierarchy_BodyType>().swap(s_xBodyTypes);
    Tolva_RecordReader xIn(rxStream);
    unsigned int uTypes = 0;
    bool bOk = ReadCount(xIn, 8, uTypes);
    if (bOk)
    {
        s_xBodyTypes.resize(uTypes);
        // The assignment inside the condition is intended: bOk carries the failure out of the loop
        // to the cleanup below.
        for (Tolva_Hierarchy_BodyType& rxType : s_xBodyTypes)
            if (!(bOk = rxType.LoadFromChunk(xIn)))
                break;
    }
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Body parts: the record is damaged (a count runs past its bytes); refused");
        // All or nothing: types read before the damage are dropped too, so lookups never see a
        // partial table. A record with zero types is valid and leaves the table empty.
        std::vector<Tolva_Hierarchy_BodyType>().swap(s_xBodyTypes);
    }
    return bOk;
}

void Tolva_Hierarchy_BodyPart_System::FillInChunkBuffer(Tolva_Chunk_Stream& rxStream)
{
    rxStream << static_cast<int>(s_xBodyTypes.size());
    for (Tolva_Hierarchy_BodyType const& rxType : s_xBodyTypes)
        rxType.FillInChunkBuffer(rxStream);
}

// The 4 is the leading type count. One type with one skin and the 40-byte part above takes 8 + 4 +
// 40 = 52, the record 56.
unsigned int Tolva_Hierarchy_BodyPart_System::GetChunkBufferSize()
{
    unsigned int uSize = 4;
    for (Tolva_Hierarchy_BodyType const& rxType : s_xBodyTypes)
        uSize += rxType.GetChunkBufferSize();
    return uSize;
}

void Tolva_Hierarchy_BodyPart_System::AddAnimationArchive(char const* szName)
{
    int iIndex = 0;
    // Called for its effect on the tree; the index it yields is not used.
    s_xAnimationTree.FindNodeIndexByName(szName, true, iIndex);
}

void Tolva_Hierarchy_BodyPart_System::LoadAnimations()
{
    // Clears no names, so the tree can be visited again.
    s_xAnimationTree.VisitPostOrder(&Tolva_Hierarchy_BodyPart_System_Local::LoadArchive, nullptr);
}

Tolva_Hierarchy_BodyType const* Tolva_Hierarchy_BodyPart_System::GetBodyTypeForSkin(unsigned int uSkinHash)
{
    for (Tolva_Hierarchy_BodyType const& rxType : s_xBodyTypes)
        if (rxType.UsedBySkin(uSkinHash))
            return &rxType;
    return nullptr;
}

int Tolva_Hierarchy_BodyPart_System::GetBodyPartID(unsigned int uSkinHash, char const* szSectionName)
{
    Tolva_Hierarchy_BodyType const* pxType = GetBodyTypeForSkin(uSkinHash);
    Tolva_Hierarchy_BodyPart const* pxPart =
        pxType ? pxType->GetBodyPart(Tolva_Hierarchy_BodyPart_System_Local::HashOf(szSectionName)) : nullptr;
    return pxPart ? pxPart->m_iID : -1;
}

int Tolva_Hierarchy_BodyPart_System::GetBodyPartID(Tolva_Hierarchy_Skin const* pxSkin, char const* szSectionName)
{
    return pxSkin ? GetBodyPartID(pxSkin->m_uNameHash, szSectionName) : -1;
}

// Any miss along the chain gives 0, the same answer as a death type without clips. Only the first
// body type listing the skin is searched: if it lacks the section, later types with that skin are
// not tried.
unsigned int Tolva_Hierarchy_BodyPart_System::GetDeathAnimation(unsigned int uSkinHash, char const* szSectionName, TolvaDeathType iKind)
{
    Tolva_Hierarchy_BodyType const* pxType = GetBodyTypeForSkin(uSkinHash);
    Tolva_Hierarchy_BodyPart const* pxPart =
        pxType ? pxType->GetBodyPart(Tolva_Hierarchy_BodyPart_System_Local::HashOf(szSectionName)) : nullptr;
    Tolva_Hierarchy_DeathType const* pxDeath = pxPart ? pxPart->GetDeathType(iKind) : nullptr;
    return pxDeath ? pxDeath->PickAnimation() : 0u;
}

unsigned int Tolva_Hierarchy_BodyPart_System::GetDeathAnimation(Tolva_Hierarchy_Skin const* pxSkin, char const* szSectionName,
                                                                TolvaDeathType iKind)
{
    return pxSkin ? GetDeathAnimation(pxSkin->m_uNameHash, szSectionName, iKind) : 0u;
}
