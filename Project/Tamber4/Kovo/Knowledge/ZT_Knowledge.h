#pragma once
// ZT_Knowledge: one sensed fact about one entity, handed between the senses
// and the knowledge systems. Records come from the shared pool
// (Kovo_Knowledge_System<ZT_Knowledge>::CreateKnowledge, which sets the
// initial values below but does not number the record; a producer numbers
// it with TakeNextKnowledgeID) and go back to it when done.
//
// Record (version 9): u32 version, u32 identifier, u32 target guid, u32
// target class, i32 sense, u32 sub-type, f32 age, f32 fourth time, vector
// position, vector direction, f32 distance, f32 last seen stamp (v1; v0
// holds four bytes that are skipped), u32 knowledge state (v2; older: the
// sub-type), bool flag (v3), f32 second time (v4), u32 related guid (v5),
// vector secondary position (v6; older: the position), u32 extra (v7), u32
// second related guid (v8; older: the target guid), f32 third time (v9).
// A newer version is read no further than its version word. After a read
// the pool's identifier counter is raised past the record's identifier.
//
// Threads: one thread per record.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;

struct ZT_Knowledge
{
    static constexpr unsigned int kuRecordVersion = 9;
    static constexpr unsigned int kuNoGuid = 999;
    // Knowledge states.
    static constexpr unsigned int kuStateKnown = 1;
    static constexpr unsigned int kuStateSuspected = 2;

    unsigned int m_uID = 0;
    unsigned int m_uTargetGuid = kuNoGuid;
    unsigned int m_uTargetClass = 0;
    int m_iSense = -1;   // 0 vision or direct, 1 hearing, -1 none
    unsigned int m_uSubType = 0;
    float m_fAge = 0.0f;
    float m_fSecondTime = 0.0f;
    float m_fThirdTime = 0.0f;
    float m_fFourthTime = 0.0f;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xSecondaryPosition;
    Tolva_Vector_3 m_xDirection;
    float m_fDistance = 0.0f;
    float m_fLastSeenStamp = 1e30f;
    unsigned int m_uKnowledgeState = 0;
    bool m_bFlag = false;
    unsigned int m_uRelatedGuid = kuNoGuid;
    unsigned int m_uExtra = 0;
    unsigned int m_uSecondRelatedGuid = kuNoGuid;

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False when the record is cut short (what arrived is kept).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
};
