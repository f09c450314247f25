#pragma once
// ZT_ServerNode_OrientedNode: the game's plain oriented marker (class
// 0x8003): the engine oriented node plus six words kept with the record.
// Live ones are listed by guid in s_xList.
//
// Record (version 2 written): u32 version, the engine oriented node's record,
// then u32 value 1, u32 value 2, f32 value 1, f32 value 2, u32 flags, u32
// value 3. Version 1 has one more u32 (not kept) between the flags and value
// 3; version 0 ends after the engine's record. A later version is refused
// with a console line.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"

class ZT_ServerNode_OrientedNode : public Tolva_ServerNode_OrientedNode
{
public:
    static constexpr unsigned short kusClassID = 0x8003;
    static constexpr unsigned int kuRecordVersion = 2;

    ZT_ServerNode_OrientedNode(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerNode_OrientedNode() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null when the record is refused.
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    struct Words
    {
        unsigned int uValue1 = 1;
        unsigned int uValue2 = 1;
        float fValue1 = 10.0f;
        float fValue2 = 5.0f;
        unsigned int uValue3 = 0;
        unsigned int uFlags = 0;
    };
    Words const& GetWords() const { return m_xWords; }
    void SetWords(Words const& rxWords) { m_xWords = rxWords; }

    static ZT_ServerNode_OrientedNode* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static unsigned int GetCount() { return s_xList.GetCount(); }

private:
    static Tolva_EntityHashTable<ZT_ServerNode_OrientedNode> s_xList;
    Words m_xWords;
};
