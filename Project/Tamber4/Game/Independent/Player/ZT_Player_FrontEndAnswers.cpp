// The in-game front end's asks of the local player: opening the pause page
// cancels the current use of its actor's hands (equipment copy 0).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

void ZT_FrontEnd_InGame_Neighbours::RequestEquipmentUseCancellation()
{
    ZT_ClientEntity_Actor* const pxActor = ZT_Game_Core::GetPlayerActor();
    if (pxActor && pxActor->GetEquipment(0).Exists())
        pxActor->GetEquipment(0).RequestEquipmentUseCancellation();
}
