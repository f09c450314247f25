#pragma once
// ZT_Sense_Vision: the game's vision sense, a knowledge system's container
// of ZT_Knowledge records keyed by target guid, with the framework's view
// frustum (Kovo_Sense_Vision::IsPointInFrustum). The game's sight goes
// through the vision knowledge (ZT_Knowledge_Vision) instead, so nothing
// makes one yet; the class is whole so that a knowledge system can own one.
//
//   ZT_Sense_Vision xSense(rxKnowledgeSystem);
//   xSense.ReadFromChunkStream(rxStream);          // records from the shared pool
//   ZT_Knowledge const* pxRecord = xSense.GetKnowledgeByID(uID);
//
// Record (version 1): u32 version, the five view values (f32), i32 count
// and that many ZT_Knowledge records. Version 0 holds the fifth view value
// alone; version 2 and later read nothing more. A count below 0 or past
// the bytes left is refused with a console line and changes nothing; a
// target named twice keeps its last record (the first goes back to the
// pool).
//
// Threads: the owner's; lookups walk the table under its reader counter.
#include "Project/Kovo/Knowledge/Kovo_Sense_Vision.h"

#include <atomic>
#include <map>

class ZT_Knowledge_System;
struct ZT_Knowledge;

class ZT_Sense_Vision : public Kovo_Sense_Vision
{
public:
    static constexpr unsigned int kuRecordVersion = 1;

    explicit ZT_Sense_Vision(ZT_Knowledge_System& rxKnowledgeSystem);
    ~ZT_Sense_Vision() override;
    ZT_Sense_Vision(ZT_Sense_Vision const&) = delete;
    ZT_Sense_Vision& operator=(ZT_Sense_Vision const&) = delete;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    ZT_Knowledge const* GetKnowledgeByID(unsigned int uID) const;
    bool DoesHaveMoreRecentKnowledgeOf(unsigned int uTargetGuid, float fAge) const;
    void DestroyAllKnowledge();
    unsigned int GetNumKnowledge() const { return static_cast<unsigned int>(m_xKnowledge.size()); }
    ZT_Knowledge_System& GetKnowledgeSystem() const { return m_rxKnowledgeSystem; }

private:
    struct ReadGuard;

    ZT_Knowledge_System& m_rxKnowledgeSystem;
    std::map<unsigned int, ZT_Knowledge*> m_xKnowledge;
    mutable std::atomic<int> m_iReaders{0};
};
