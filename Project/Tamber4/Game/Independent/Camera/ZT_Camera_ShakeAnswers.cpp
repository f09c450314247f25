// Camera shakes are the engine shake system's: the player camera's, a
// weapon's firing shake, a vehicle's driving shake and the shake of a hit on
// the local player, started from their blueprints on their source (or with
// no source) and stopped by the handle the system gave.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"

#include "Tolva/Independent/Shakes/Tolva_Shake.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

int ZT_Camera_Neighbours::StartShake(unsigned int uShake, unsigned int uSourceGuid)
{
    return Tolva_Shake_System::StartShake(uShake, uSourceGuid);
}

void ZT_Camera_Neighbours::StopShake(int iShake)
{
    if (iShake >= 0)
        Tolva_Shake_System::StopShakeByID(iShake);
}

int ZT_ItemPercept_Neighbours::StartShake(unsigned int uShake, unsigned int uGuid) { return Tolva_Shake_System::StartShake(uShake, uGuid); }

void ZT_ItemPercept_Neighbours::StopShake(int iShake)
{
    if (iShake >= 0)
        Tolva_Shake_System::StopShakeByID(iShake);
}

int ZT_ClientVehicle_Neighbours::StartShake(unsigned int uShake, unsigned int uGuid) { return Tolva_Shake_System::StartShake(uShake, uGuid); }

void ZT_ClientVehicle_Neighbours::StopShake(int iShake)
{
    if (iShake >= 0)
        Tolva_Shake_System::StopShakeByID(iShake);
}

void ZT_ClientActor_DamageNeighbours::StartCameraShake(ZT_ClientEntity_Actor& rxActor, unsigned int uShakeHash)
{
    Tolva_Shake_System::StartShake(uShakeHash, rxActor.GetGuid());
}
