/*
 * Picks a random free guard point from the nodes a zone links to. The links are resolved by guid
 * on each call, so the pick follows the points' present state and no list is kept between calls.
 * Nothing is reserved: the chosen point stays unoccupied until other code marks it. The zone's
 * record adds only a version number to the base node's.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GuardZone.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_ServerNode_GuardZone_Local
{
namespace
{
Tolva_Entity_Server* Create(unsigned int uGuid)
{
    return new Tolva_ServerNode_GuardZone(Tolva_ServerNode_GuardZone::kusClassID, uGuid);
}
} // namespace
} // namespace Tolva_ServerNode_GuardZone_Local

Tolva_ServerNode_GuardZone::Tolva_ServerNode_GuardZone(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Node(usClassID, uGuid)
{
}

void Tolva_ServerNode_GuardZone::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_GuardZone_Local::Create, nullptr);
}

Tolva_ServerNode_OrientedNode* Tolva_ServerNode_GuardZone::GetRandomUnoccupiedGuardPoint() const
{
    // Draws from the shared generator, so each successful pick also moves the sequence that its
    // other users see.
    return GetRandomUnoccupiedGuardPoint(Tolva_Random::s_xSharedGenerator);
}

Tolva_ServerNode_OrientedNode* Tolva_ServerNode_GuardZone::GetRandomUnoccupiedGuardPoint(Tolva_RandomGenerator& rxRandom) const
{
    // At most 255 links: the free ones are gathered in link order, then one
    // is drawn, so every free point is equally likely.
    Tolva_ServerNode_OrientedNode* apxFree[256];
    unsigned int uNumFree = 0;
    for (unsigned int u = 0; u < GetNumLinks(); ++u)
    {
        Tolva_ServerEntity_Node* const pxNode = FindNode(GetLinkGuid(u));
        auto* const pxPoint = pxNode ? pxNode->AsOrientedNode() : nullptr;
        // Points are packed without gaps: with links A free, B occupied and C free, the array
        // holds A and C and the draw is below 2.
        if (pxPoint && !pxPoint->IsDestroyed() && !pxPoint->IsOccupied())
            apxFree[uNumFree++] = pxPoint;
    }
    // Returning here keeps the draw from being asked for a number below 0 choices, and leaves the
    // generator untouched when no point is free.
    if (uNumFree == 0)
        return nullptr;
    return apxFree[rxRandom.GetIntBelow(uNumFree)];
}

bool Tolva_ServerNode_GuardZone::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Node::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Guard zone %u record: cut short before its version", GetGuid());
        return false;
    }
    // With kuRecordVersion at 0, any other number is refused.
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Guard zone %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    return true;
}

void Tolva_ServerNode_GuardZone::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Node::WriteToChunkStream(rxStream);
    // Written even though no fields follow it, because the reader fails without it.
    rxStream << kuRecordVersion;
}
