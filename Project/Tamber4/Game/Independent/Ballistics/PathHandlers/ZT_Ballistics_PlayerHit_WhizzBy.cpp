// The actors a player's bullet may have flown past: the server actors' box
// tree over the segment's box, each described by its AI snapshot record.
//
// Threads: main thread, between the AI frame's snapshot builds.
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"

// pxOut must have room for uMax candidates. The result is how many were written, from the front of
// the array.
unsigned int ZT_Ballistics_PlayerHit_Neighbours::FindWhizzByCandidates(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax,
                                                                      ZT_Ballistics_WhizzByCandidate* pxOut, unsigned int uMax)
{
    unsigned int uFound = 0;
    ZT_Collection_ProxyEntityTable const& rxTable = ZT_Collection_ProxyEntityTable::Get();
    ZT_ServerEntity_Actor::GetBVH().QueryBox(Tolva_Bounding_Box(rxMin, rxMax), [&](ZT_ServerEntity_Actor& rxActor) {
        // Returning here does not end the query: once the array is full the remaining actors are
        // visited and passed over. Which actors are kept depends on the tree's visiting order, not
        // on distance.
        if (uFound >= uMax)
            return;
        ZT_Ballistics_WhizzByCandidate& rxCandidate = pxOut[uFound++];
        // The caller's array may hold an earlier query's data, so each slot is cleared before the
        // early return below can leave it partly filled.
        rxCandidate = ZT_Ballistics_WhizzByCandidate();
        rxCandidate.m_uGuid = rxActor.GetGuid();
        ZT_ProxyEntityData const* const pxRecord = rxTable.Find(rxActor.GetGuid());
        // An actor without a record still counts as found, with its GUID and default values.
        if (!pxRecord)
            return;
        rxCandidate.m_bHasAIData = true;
        rxCandidate.m_bHasBrain = pxRecord->m_pxKnowledgeSystem != nullptr;
        rxCandidate.m_xChest = pxRecord->m_xChestPosition;
        // The first viewpoint serves as the head. Its position is copied even when inactive, so
        // m_bHasHead has to be checked first.
        rxCandidate.m_bHasHead = pxRecord->m_axViewpoints[0].m_bActive;
        rxCandidate.m_xHead = pxRecord->m_axViewpoints[0].m_xPosition;
        if (rxCandidate.m_bHasBrain)
        {
            ZT_Knowledge_Settings const& rxSettings = pxRecord->m_pxKnowledgeSystem->GetSettings();
            rxCandidate.m_fChestRange = rxSettings.GetWhizzByChestRange();
            rxCandidate.m_fHeadRange = rxSettings.GetWhizzByHeadRange();
        }
    });
    return uFound;
}
