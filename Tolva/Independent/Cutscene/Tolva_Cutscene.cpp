/*
 * Reads and writes the cutscene record, and holds the small helpers that allocation and old actor
 * data depend on. One Transfer template walks the fields in stored order for both directions, with
 * the version number deciding which fields are present, so reading and writing cannot drift apart.
 * Reading an old record also fills the legacy name tables, which Convert later turns from index to
 * hash. The cutscene record therefore has to be read before any actor or event that refers to
 * those tables.
 */
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Words.h"

#include <cmath>

namespace Tolva_Cutscene_Local
{
namespace
{
// A name list: i32 entry count n, i32 highest slot m, n x (i32 slot, string).
// With pxHashes the entries' name hashes are kept by slot; a slot outside
// 0..m fails the record.
bool ReadNameList(Tolva_RecordTransfer_Reader& a, std::map<int, unsigned int>* pxHashes, int* piHighest)
{
    int iCount = 0, iHighest = -1;
    a.V(iCount);
    a.V(iHighest);
    // The count is checked against the room left, at 8 bytes an entry, before the loop trusts it.
    // An empty list may have a highest slot of -1, but a list with entries may not.
    if (!a.Ok() || iCount < 0 || !a.m_rxIn.HasRoomFor(static_cast<unsigned int>(iCount), 8) || (iCount > 0 && iHighest < 0))
        return false;
    std::map<int, unsigned int> xHashes;
    for (int i = 0; i < iCount; ++i)
    {
        int iSlot = 0;
        Tolva_String xName;
        a.V(iSlot);
        a.S(xName);
        if (!a.Ok() || iSlot < 0 || iSlot > iHighest)
            return false;
        // When a slot appears twice, the later name replaces the earlier one.
        xHashes[iSlot] = Tolva_GetHashID(xName.c_str());
    }
    if (pxHashes)
    {
        // The swap waits until every entry has been read, so a list that fails leaves the caller's
        // table as it was. piHighest must be valid whenever pxHashes is.
        pxHashes->swap(xHashes);
        *piHighest = iHighest < -1 ? -1 : iHighest;
    }
    return true;
}

// A skipped list: a count, then that many items of uItemBytes.
template <class A>
bool SkippedList(A& a, unsigned int uItemBytes)
{
    unsigned int uCount = 0;
    if (!a.Count(uCount, uItemBytes))
        return false;
    a.Skip(uCount * uItemBytes);
    return a.Ok();
}
} // namespace
} // namespace Tolva_Cutscene_Local

Tolva_Cutscene::Tolva_Cutscene(Tolva_String const& rxName) : m_xName(rxName), m_uNameHash(Tolva_GetHashID(rxName.c_str())) {}

Tolva_Cutscene::~Tolva_Cutscene()
{
    // The call is qualified because a derived part is already gone here; a derived class that
    // overrides Finish has to call it from its own destructor.
    if (m_bPlaying)
        Tolva_Cutscene::Finish();
}

Tolva_Cutscene* Tolva_Cutscene::AllocateCutscene(int iGameOnly, Tolva_String const& rxName)
{
    if (Tolva_Cutscene* const pxGame = Project_AllocateCutscene(iGameOnly, rxName))
        return pxGame;
    return iGameOnly == 0 ? new Tolva_Cutscene(rxName) : nullptr;
}

// Divides the tangent of the half angle by the aspect. At aspect 1.7777778, 1.5708 radians gives
// atan(1 / 1.7777778) = 0.512, doubled to about 1.025. An aspect of zero or less returns the angle
// unchanged.
float Tolva_Cutscene::ConvertHorizontalToVerticalFOV(float fFOV, float fAspect)
{
    if (fAspect <= 0.0f)
        return fFOV;
    return 2.0f * std::atan(std::tan(fFOV * 0.5f) / fAspect);
}

unsigned int Tolva_Cutscene::Convert(std::map<int, unsigned int> const& rxHashes, int iHighest, int iIndex)
{
    if (iIndex < 0 || iIndex > iHighest)
        return 0;
    auto const it = rxHashes.find(iIndex);
    return it == rxHashes.end() ? 0u : it->second;
}

Tolva_Cutscene_Actor* Tolva_Cutscene::FindActor(char const* szName) const
{
    if (!szName || !szName[0])
        return nullptr;
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : m_xActors)
        if (rxActor && Tolva_StringUtil::Compare(rxActor->m_xName.c_str(), szName, true) == 0)
            return rxActor.get();
    return nullptr;
}

template <class A>
bool Tolva_Cutscene::Transfer(A& a, int v)
{
    a.S(m_xText);
    a.S(m_xSoundTrackName);
    a.V(m_fEndTime);
    // This must be a compile-time test: ReadNameList accepts only the reader, so the writer's
    // instantiation would not compile with it.
    if constexpr (A::kbReading)
    {
        if (v <= 29)
        {
            using Tolva_Cutscene_Local::ReadNameList;
            if (!ReadNameList(a, &m_xLegacySkinHashes, &m_iLegacySkinHighest) || !ReadNameList(a, nullptr, nullptr) ||
                !ReadNameList(a, &m_xLegacyAnimHashes, &m_iLegacyAnimHighest) || !ReadNameList(a, nullptr, nullptr))
                return false;
        }
    }
    a.V(m_iFlags);
    if (v >= 23)
        Tolva_Cutscene_TransferNested(a, m_xMessages);
    else
        a.Skip(4);
    if (v >= 10 && v <= 15)
        a.Skip(4);
    if (!Tolva_Cutscene_Local::SkippedList(a, 4))
        return false;
    a.V(m_fValue);
    if (v >= 15)
        a.V(m_fStartTime);
    if (v >= 19)
        a.V(m_auWords[0]);
    if (v >= 20)
        a.V(m_auWords[1]);
    if (v >= 21)
    {
        int iSwitch = m_bSwitch ? 1 : 0;
        a.V(iSwitch);
        m_bSwitch = iSwitch != 0;
    }
    if (v >= 24)
        a.V(m_auWords[2]);
    // Version 24 has exactly 8 bytes here with no count in front; later versions have a counted
    // list.
    if (v == 24)
        a.Skip(8);
    else if (v >= 25 && !Tolva_Cutscene_Local::SkippedList(a, 8))
        return false;
    if (v >= 26)
        a.Skip(4);
    if (v >= 27)
        a.Skip(4);
    if (v >= 28)
        a.SkipString();
    if (v >= 29)
        a.Skip(4);
    if (v >= 31)
    {
        unsigned int uCount = static_cast<unsigned int>(m_xTimedTriples.size());
        // The count is checked at 12 bytes a triple before the resize, so a damaged count fails
        // without allocating.
        if (!a.Count(uCount, 12))
            return false;
        if constexpr (A::kbReading)
            m_xTimedTriples.resize(uCount);
        for (TimedTriple& rxTriple : m_xTimedTriples)
        {
            a.V(rxTriple.m_fTime);
            a.V(rxTriple.m_uFirst);
            a.V(rxTriple.m_uSecond);
        }
    }
    return a.Ok();
}

bool Tolva_Cutscene::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    Tolva_RecordReader xIn(rxStream);
    Tolva_RecordTransfer_Reader xReader{xIn};
    bool const bRead = Transfer(xReader, iVersion);
    // Set even when the read fails, from whatever name was reached.
    m_bUseSoundTrack = !m_xSoundTrackName.IsEmpty();
    return bRead;
}

void Tolva_Cutscene::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    Transfer(xWriter, kiVersion);
}
