// What vision's propagation asks of vehicles and search lights: the server
// vehicles in guid order (usable when active, living, not wrecked, with an
// active brain and taking knowledge propagation), their seated passengers,
// and a search light's operator.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

// The count pairs with the indices GetVehicle takes, so a caller walks from 0 to one below it and
// must accept that some indices answer false.
unsigned int ZT_Knowledge_VisionNeighbours::GetNumVehicles() const { return ZT_ServerEntity_Vehicle::GetList().GetCount(); }

// The list is walked from its start for each call. A false answer leaves rxView untouched and only
// means that this index has no vehicle to show, not that the walk is over.
bool ZT_Knowledge_VisionNeighbours::GetVehicle(unsigned int uIndex, VehicleView& rxView) const
{
    ZT_ServerEntity_Vehicle const* pxFound = nullptr;
    unsigned int uAt = 0;
    ZT_ServerEntity_Vehicle::GetList().ForEach([&](ZT_ServerEntity_Vehicle* pxVehicle) {
        // The counter moves before the destroyed test, so a destroyed vehicle still uses up its
        // index. With three listed and the second destroyed, index 1 answers false and index 2 is
        // still the third.
        if (uAt++ == uIndex && !pxVehicle->IsDestroyed())
            pxFound = pxVehicle;
    });
    if (!pxFound)
        return false;
    Kovo_Brain const* const pxBrain = pxFound->GetBrain();
    rxView.uGuid = pxFound->GetGuid();
    rxView.uAllegiance = pxFound->GetAllegianceID();
    rxView.xPosition = pxFound->GetPosition();
    rxView.bUsable = pxFound->IsEntityActive() && pxFound->GetHealth() > 0.0f && !pxFound->IsDestroyedVehicle() &&
                     !pxFound->IsDestructionPending() && pxBrain && pxBrain->IsActive() && pxFound->ReceivesKnowledgePropagation();
    return true;
}

// Empty seats are skipped and the guids packed: with only seats 0 and 3 taken, puOut[0] and
// puOut[1] are written and 2 is returned. puOut needs room for uMax guids.
unsigned int ZT_Knowledge_VisionNeighbours::GetPassengers(unsigned int uVehicleGuid, unsigned int* puOut, unsigned int uMax) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicleGuid);
    if (!pxVehicle || pxVehicle->IsDestroyed())
        return 0;
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < ZT_ServerEntity_Vehicle::kuMaxPassengerSlots && uCount < uMax; ++u)
        if (unsigned int const uGuid = pxVehicle->GetPassengerGuid(u); uGuid != ZT_ServerEntity_Vehicle::kuNoGuid)
            puOut[uCount++] = uGuid;
    return uCount;
}

unsigned int ZT_Knowledge_VisionNeighbours::GetSearchLightOperator(unsigned int uSearchLightGuid) const
{
    ZT_ServerEntity_SearchLight const* const pxLight = ZT_ServerEntity_SearchLight::Find(uSearchLightGuid);
    return pxLight && !pxLight->IsDestroyed() ? pxLight->GetOperatorGuid() : 999u;
}
