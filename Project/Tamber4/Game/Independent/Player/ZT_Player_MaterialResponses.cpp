// The local player's material-response refresh: every kind of client entity
// that highlights through its material overrides takes the current state.
// The HUD handler asks for it when the scope or binoculars state changes,
// the settings when the difficulty is applied.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ClientEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"

void ZT_Player::UpdateMaterialResponseOverrides()
{
    ZT_ClientEntity_Container::UpdateMaterialResponseOverrides();
    ZT_ClientEntity_PhysicsObject::UpdateMaterialResponseOverrides();
    ZT_ClientEntity_Vehicle::UpdateMaterialResponseOverrides();
    ZT_ClientEntity_Trap::UpdateMaterialResponseOverrides();
}

void ZT_Actor_HUDHandler_Neighbours::UpdateMaterialResponseOverrides() { ZT_Player::UpdateMaterialResponseOverrides(); }
