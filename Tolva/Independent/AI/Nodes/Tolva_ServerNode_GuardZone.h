#pragma once
// Tolva_ServerNode_GuardZone: a guard zone (class 57), a node whose links
// name its guard points (oriented nodes). A guard action walks between
// random free points of the zone.
//
// Record (version below 1000; version 0 written): the node record, then u32
// version. A record that is cut short or has an unknown version is refused
// with a console line.
//
// Threads: main thread (the pick draws from the generator it is given, the
// shared one unless the caller names its own).
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"

class Tolva_RandomGenerator;
class Tolva_ServerNode_OrientedNode;

class Tolva_ServerNode_GuardZone : public Tolva_ServerEntity_Node
{
public:
    static constexpr unsigned short kusClassID = 57;
    static constexpr char const* kszClassName = "TolvaEntityClass_GuardZone";
    static constexpr unsigned int kuRecordVersion = 0;

    Tolva_ServerNode_GuardZone(unsigned short usClassID, unsigned int uGuid);
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // A random linked guard point that is live and not occupied, or null.
    // Links to missing or destroyed nodes, or to nodes that are not oriented
    // nodes, are passed over.
    Tolva_ServerNode_OrientedNode* GetRandomUnoccupiedGuardPoint() const;
    // The same, drawing from rxRandom (a brain's guard action its brain's).
    Tolva_ServerNode_OrientedNode* GetRandomUnoccupiedGuardPoint(Tolva_RandomGenerator& rxRandom) const;
};
