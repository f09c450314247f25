#pragma once
// ZT_ServerEntity_TacticalNode: a placed node of the tactical route graph
// (class 0x800F): the guids of the tactical nodes it links to, in authored
// order, which the tactical route search walks, a second authored guid list
// the node itself never reads, and the slot last handed to an actor moving
// to it. It never updates and has no client half. Listed by guid in s_xList.
//
//   unsigned int uSlot = pxNode->GetMoveToSlot();   // 1, 2, ... 7, 0, 1, ...
//
// Record (version 2 written): s32 version, the node record, from version 1
// u32 count and the linked guids, from version 2 u32 count and the second
// list. Versions above 2, counts past the bytes and records cut short are
// refused with a console line; the node then keeps its lists.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"

#include <vector>

class ZT_ServerEntity_TacticalNode : public Tolva_ServerEntity_Node
{
public:
    static constexpr unsigned short kusClassID = 0x800F;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_TACTICALNODE";
    static constexpr int kiRecordVersion = 2;
    static constexpr unsigned int kuNumSlots = 8;

    ZT_ServerEntity_TacticalNode(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_TacticalNode() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    // The next of the eight slots round the node, after the last one handed out.
    unsigned int GetMoveToSlot();
    std::vector<unsigned int> const& GetLinkedNodeGuids() const { return m_xLinkedNodeGuids; }
    std::vector<unsigned int> const& GetAssociatedGuids() const { return m_xAssociatedGuids; }
    void SetLinkedNodeGuids(std::vector<unsigned int> xGuids) { m_xLinkedNodeGuids = std::move(xGuids); }
    void SetAssociatedGuids(std::vector<unsigned int> xGuids) { m_xAssociatedGuids = std::move(xGuids); }

    static Tolva_EntityHashTable<ZT_ServerEntity_TacticalNode>& GetList() { return s_xList; }

private:
    std::vector<unsigned int> m_xLinkedNodeGuids;
    std::vector<unsigned int> m_xAssociatedGuids;
    unsigned int m_uMoveToSlot = 0;

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_TacticalNode> s_xList;
};
