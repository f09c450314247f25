#pragma once
// ZT_Actor_Map's NPC listing, for a map of any static type: the base lists
// through its slots, a final map (the radar) lists with its own tests and
// icons called directly.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

#include <algorithm>

template <class TMap>
void ZT_Actor_Map::ListNPCs(TMap& rxMap)
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    ZT_ClientEntity_Actor const* const pxPlayer = rxNeighbours.GetLocalPlayerActor();
    if (!pxPlayer || !rxNeighbours.AreEnemyMapDotsEnabled())
        return;
    DotVector& rxDots = rxMap.m_xNPCDots;
    Tolva_Vector_3 const xPlayer = pxPlayer->GetCurrentPosition();
    unsigned int const uFirst = rxDots.GetCount();
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetList(), true); xIt.GetCurrent();
         xIt.Next())
    {
        ZT_ClientEntity_Actor const* const pxActor = xIt.GetCurrent();
        // The position comes with the validity: one read for both.
        Tolva_Vector_3 const* const pxPosition = rxMap.FindValidNPCPosition(pxActor, xPlayer);
        if (!pxPosition)
            continue;
        // A full vector ends the listing: every further dot would be refused
        // too, and the pool may have nothing left to give.
        if (rxDots.GetCount() >= kuNPCDotCapacity)
            break;
        ZT_MapDot* const pxDot = rxMap.AllocateNPCMapDot();
        if (!pxDot)
            break;
        Tolva_Vector_3 const& rxPosition = *pxPosition;
        Tolva_Matrix_3x3 const& rxOri = pxActor->GetCurrentOrientation();
        bool const bTagged = pxActor->HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged);
        pxDot->m_uGuid = pxActor->GetGuid();
        pxDot->m_xWorldPos = Tolva_Vector_2(rxPosition.x, rxPosition.z);
        pxDot->m_xDirection = Tolva_Vector_2(rxOri(0, 2), rxOri(2, 2));
        pxDot->m_bFixedOrientation = false;
        pxDot->m_eIcon = rxMap.FindAppropriateNPCIcon(pxActor);
        pxDot->m_bTagged = bTagged;
        pxDot->m_fAlpha = rxMap.CalculateIconAlpha(xPlayer, rxPosition, bTagged);
        rxDots.PushBack(pxDot);
    }
    // The new dots go first, the last walked at the front: one reverse and
    // one rotation rather than an insert at the front for each.
    std::reverse(rxDots.begin() + uFirst, rxDots.end());
    std::rotate(rxDots.begin(), rxDots.begin() + uFirst, rxDots.end());
}
