// The client vehicles' HUD tutorial: the tutorial triggers' tutorial of the
// vehicle type.
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"

void ZT_ClientVehicle_Neighbours::RequestVehicleTutorial(unsigned int uVehicleType)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(static_cast<ZT_VEHICLE_TYPE>(uVehicleType));
}
