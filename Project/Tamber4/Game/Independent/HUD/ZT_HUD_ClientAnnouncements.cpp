// What client actors and vehicles tell and ask the HUD by default: heavy
// units go to the live HUD handler's tracker, sound masking to its noise
// meter; the AI alert is the event displays'.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HeavyUnitTracker.h"

namespace
{
void AnnounceHeavyUnit(unsigned int uGuid)
{
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive())
        pxHandler->GetHeavyUnitTracker().AddHeavyUnitMarker(uGuid);
}
} // namespace

bool ZT_ClientActor_PresentationNeighbours::HasHUDHandler() { return ZT_Actor_HUDHandler::GetLive() != nullptr; }

bool ZT_ClientActor_PresentationNeighbours::IsAIAlert() { return ZT_Actor_HUDEventDisplays::IsAIAlert(); }

void ZT_ClientActor_PresentationNeighbours::AddHeavyUnitMarker(unsigned int uGuid) { AnnounceHeavyUnit(uGuid); }

void ZT_ClientVehicle_Neighbours::AddHeavyUnitMarker(unsigned int uGuid) { AnnounceHeavyUnit(uGuid); }

void ZT_ClientActor_Neighbours::EnableNoiseMeterSoundMasking(ZT_ClientEntity_Actor&, bool bEnable)
{
    ZT_Actor_HUDHandler::EnableNoiseMeterSoundMasking(bEnable);
}
