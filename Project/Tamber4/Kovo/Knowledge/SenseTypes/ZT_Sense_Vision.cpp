/*
 * Keeps one vision sense's pool records in a map keyed by target guid, and saves, loads and
 * searches them. The map owns its records: they come from the pool and go back through
 * DestroyAllKnowledge, which the destructor also calls. Loading fills a second map and swaps it in
 * only at the end, so a refused record leaves the view values and the knowledge as they were.
 */
#include "Project/Tamber4/Kovo/Knowledge/SenseTypes/ZT_Sense_Vision.h"

#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace
{
typedef Kovo_Knowledge_System<ZT_Knowledge> Pool;
} // namespace

// Being a scope object, it lowers the count again even when a lookup returns from inside its loop.
// A copy would subtract once more than was added, so copying is deleted.
struct ZT_Sense_Vision::ReadGuard
{
    explicit ReadGuard(std::atomic<int>& riReaders) : m_riReaders(riReaders) { m_riReaders.fetch_add(1, std::memory_order_acquire); }
    ~ReadGuard() { m_riReaders.fetch_sub(1, std::memory_order_release); }
    ReadGuard(ReadGuard const&) = delete;
    ReadGuard& operator=(ReadGuard const&) = delete;
    std::atomic<int>& m_riReaders;
};

ZT_Sense_Vision::ZT_Sense_Vision(ZT_Knowledge_System& rxKnowledgeSystem) : m_rxKnowledgeSystem(rxKnowledgeSystem) {}

ZT_Sense_Vision::~ZT_Sense_Vision() { DestroyAllKnowledge(); }

void ZT_Sense_Vision::DestroyAllKnowledge()
{
    for (auto& rxPair : m_xKnowledge)
        Pool::DestroyKnowledge(rxPair.second);
    // The map still holds the returned pointers up to here; keeping them would give each record
    // back twice at the next call.
    m_xKnowledge.clear();
}

ZT_Knowledge const* ZT_Sense_Vision::GetKnowledgeByID(unsigned int uID) const
{
    ReadGuard const xGuard(m_iReaders);
    // The map is keyed by target guid, so finding an identifier takes a walk over the records.
    for (auto const& rxPair : m_xKnowledge)
        if (rxPair.second->m_uID == uID)
            return rxPair.second;
    return nullptr;
}

bool ZT_Sense_Vision::DoesHaveMoreRecentKnowledgeOf(unsigned int uTargetGuid, float fAge) const
{
    ReadGuard const xGuard(m_iReaders);
    auto const it = m_xKnowledge.find(uTargetGuid);
    // A smaller age is more recent: a stored age of 2 against 5 gives true, an equal age or an
    // unknown target false.
    return it != m_xKnowledge.end() && it->second->m_fAge < fAge;
}

void ZT_Sense_Vision::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    for (unsigned int u = 0; u < kuNumViewValues; ++u)
        rxStream << GetViewValue(u);
    rxStream << static_cast<int>(m_xKnowledge.size());
    for (auto const& rxPair : m_xKnowledge)
        rxPair.second->WriteToChunkStream(rxStream);
}

bool ZT_Sense_Vision::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Vision sense: record cut short");
        return false;
    }
    if (uVersion >= 2)
        return true;
    float afView[kuNumViewValues];
    // Starting from the present values lets a version 0 record replace the range alone.
    for (unsigned int u = 0; u < kuNumViewValues; ++u)
        afView[u] = GetViewValue(u);
    int iCount = 0;
    if (uVersion == 0)
        xIn.Read(afView[VIEW_RANGE]);
    else
    {
        for (float& rfValue : afView)
            xIn.Read(rfValue);
        xIn.Read(iCount);
    }
    // Each record is at least its version word.
    if (!xIn.IsOk() || iCount < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iCount), 4))
    {
        Tolva_CommandConsole::Printf("Vision sense: record refused: cut short or a count of %d past the bytes left", iCount);
        return false;
    }
    std::map<unsigned int, ZT_Knowledge*> xRead;
    bool bOk = true;
    for (int i = 0; i < iCount; ++i)
    {
        ZT_Knowledge* pxRecord = Pool::CreateKnowledge();
        if (!pxRecord)
            break;
        if (!pxRecord->ReadFromChunkStream(rxStream))
        {
            // This record is not in xRead yet, so the clean-up below would miss it.
            Pool::DestroyKnowledge(pxRecord);
            bOk = false;
            break;
        }
        // A target named twice keeps its last record; the first goes back.
        ZT_Knowledge*& rpxSlot = xRead[pxRecord->m_uTargetGuid];
        if (rpxSlot)
            Pool::DestroyKnowledge(rpxSlot);
        rpxSlot = pxRecord;
    }
    if (!bOk)
    {
        for (auto& rxPair : xRead)
            Pool::DestroyKnowledge(rxPair.second);
        Tolva_CommandConsole::Printf("Vision sense: record refused: a knowledge record is cut short");
        return false;
    }
    for (unsigned int u = 0; u < kuNumViewValues; ++u)
        SetViewValue(u, afView[u]);
    if (uVersion == 1)
    {
        // The old records must go back before the swap, since xRead's own destructor frees no
        // records. Version 0 carries no knowledge and leaves the present records in place.
        DestroyAllKnowledge();
        m_xKnowledge.swap(xRead);
    }
    return true;
}
