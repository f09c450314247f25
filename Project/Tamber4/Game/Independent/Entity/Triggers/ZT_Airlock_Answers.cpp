// What the actors ask of airlocks, answered by the server airlocks.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_Airlock.h"

void ZT_ServerActor_DeathNeighbours::PushOutOfAirlocks(Tolva_Vector_3& rxPoint)
{
    // Each airlock tests the point as the one before it left it.
    Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_Airlock> xIt(ZT_ServerEntity_Airlock::GetList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
    {
        ZT_ServerEntity_Airlock const* const pxAirlock = xIt.GetCurrent();
        if (pxAirlock->Contains(rxPoint))
            rxPoint = rxPoint - pxAirlock->GetPassDirection() * 5.0f;
    }
}
