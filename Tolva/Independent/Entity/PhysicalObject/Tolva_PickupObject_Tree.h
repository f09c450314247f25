#pragma once
// The pickup tree of one side (server or client pickups): emptied when the
// side's list changed, then created or refitted once a frame from every
// live pickup of the list (none while all entities are being destroyed).
// Only a build reads the list: a refit walks the tree's own leaves.
//
// Threads: main thread; the list is walked with its reader count raised.
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <vector>

template <class T, class GetBox>
void Tolva_PickupObject_UpdateTree(Tolva_DynamicBVH<T>& rxTree, std::vector<T*>& rxGathered,
                                   Tolva_EntityHashTable<T> const& rxList, bool& rbListHasChanged, GetBox&& getBox)
{
    if (rbListHasChanged)
    {
        rxTree.Clear();
        rbListHasChanged = false;
    }
    if (!rxTree.HasTree() || rxTree.GetRefitCount() >= Tolva_DynamicBVH<T>::kuRefitsBeforeRebuild)
    {
        // Kept between builds, so that a rebuild does not allocate once the
        // list has grown to its size.
        rxGathered.clear();
        if (!Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
            rxList.ForEach([&rxGathered](T* pxPickup) {
                if (!pxPickup->IsDestroyed())
                    rxGathered.push_back(pxPickup);
            });
    }
    rxTree.CreateOrRefit(rxGathered, Tolva_Timers::GetFrameNumber(), getBox);
}
