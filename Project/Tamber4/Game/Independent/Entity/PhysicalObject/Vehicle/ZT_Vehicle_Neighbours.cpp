/*
 * Gathers behind one object what a server vehicle needs from the rest of the game: its client
 * half, the game mode, containers, sound maskers and its crew. Callers reach that object through
 * Get, and Install can put another in its place. Entities are looked up by guid on each call and
 * no pointer to them is kept, so an entity that has gone shows up as false or kuNoGuid. Questions
 * with no source here get that same neutral answer.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SoundMasker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Crew.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

namespace ZT_Vehicle_Neighbours_Local
{
namespace
{
ZT_Vehicle_Neighbours g_xDefaultVehicleNeighbours;
// Never null: it starts at the default object and Install turns null back into it, which is why
// Get dereferences it unchecked.
ZT_Vehicle_Neighbours* g_pxVehicleNeighbours = &g_xDefaultVehicleNeighbours;
} // namespace
} // namespace ZT_Vehicle_Neighbours_Local

ZT_Vehicle_Neighbours& ZT_Vehicle_Neighbours::Get() { return *ZT_Vehicle_Neighbours_Local::g_pxVehicleNeighbours; }

// Null restores the default. The object is stored but not owned, so it must outlive its time as
// the installed one.
void ZT_Vehicle_Neighbours::Install(ZT_Vehicle_Neighbours* pxNeighbours)
{
    using namespace ZT_Vehicle_Neighbours_Local;
    g_pxVehicleNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultVehicleNeighbours;
}

// Answers "nobody" whatever the arguments.
unsigned int ZT_Vehicle_Neighbours::GetPassengerGuid(ZT_ServerEntity_Vehicle const&, unsigned int) const
{
    return ZT_ServerEntity_Vehicle::kuNoGuid;
}

// Works out no links itself; the vehicle's BlockLinks does the whole job.
void ZT_Vehicle_Neighbours::CalculateWaypointLinksToBlockAndBlockThem(ZT_ServerEntity_Vehicle& rxVehicle) { rxVehicle.BlockLinks(true); }

bool ZT_Vehicle_Neighbours::WreckExists(unsigned int uGuid) const { return ZT_ServerEntity_Container::Find(uGuid) != nullptr; }


// Leaves the output position unwritten, so a caller must test the result before reading it.
bool ZT_Vehicle_Neighbours::GetEntityPosition(unsigned int, Tolva_Vector_3&) const { return false; }

// rxOut is written only when the client half is found; on false it keeps its old value.
bool ZT_Vehicle_Neighbours::GetClientPosition(ZT_ServerEntity_Vehicle const& rxVehicle, Tolva_Vector_3& rxOut) const
{
    ZT_ClientEntity_PhysicalObject const* const pxClient = ZT_ClientEntity_PhysicalObject::Find(rxVehicle.GetGuid());
    if (!pxClient)
        return false;
    rxOut = pxClient->GetCurrentPosition();
    return true;
}

bool ZT_Vehicle_Neighbours::HasClientHalf(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    return ZT_ClientEntity_PhysicalObject::Find(rxVehicle.GetGuid()) != nullptr;
}

// No times are reported and the array stays as the caller left it.
bool ZT_Vehicle_Neighbours::GetTurretParametricTimes(ZT_ServerEntity_Vehicle const&, float (&)[3]) const { return false; }

bool ZT_Vehicle_Neighbours::IsSurvival() const { return ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()); }

bool ZT_Vehicle_Neighbours::ModeWantsVehiclesToAutoDestruct() const
{
    // A mode without an object counts as one that does not want auto-destruction.
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode());
    return pxMode && pxMode->ShouldVehiclesAutoDestruct();
}

bool ZT_Vehicle_Neighbours::IsBulletCamActive() const { return ZT_Game_Core::IsBulletCamActive(); }

bool ZT_Vehicle_Neighbours::GetMarkerLocation(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                              Tolva_Matrix_3x3& rxOrientation) const
{
    ZT_ClientEntity_PhysicalObject const* const pxClient = ZT_ClientEntity_PhysicalObject::Find(rxVehicle.GetGuid());
    // Without a client half the marker is not looked up and both outputs stay untouched.
    return pxClient && pxClient->GetMarkerLocation(uMarker, rxPosition, rxOrientation);
}

unsigned int ZT_Vehicle_Neighbours::CreateBackfireContainer(ZT_ServerEntity_Vehicle&, unsigned int uBlueprint, unsigned int uState,
                                                            Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    Tolva_Container_InputState xState = Tolva_Container_InputState::GetUniform(true, 1);
    // Slot 0 must hold uState before Create, which receives the state as an argument.
    xState.SetHash(0, uState);
    Tolva_ServerEntity_Container* const pxContainer =
        Tolva_ServerEntity_Container::Create(uBlueprint, xState, xPosition, Tolva_Quat(xOrientation));
    // The guid is the caller's only handle on the container; nothing here ties it to the vehicle.
    return pxContainer ? pxContainer->GetGuid() : ZT_ServerEntity_Vehicle::kuNoGuid;
}

unsigned int ZT_Vehicle_Neighbours::CreateSoundMasker(Tolva_Vector_3 const& xPosition, float fRadius)
{
    // The guid is obtained first because Create needs it; without one, nothing is created.
    unsigned int const uGuid = Tolva_Entity_System::GetCreatedByGameGuid();
    if (uGuid == ZT_ServerEntity_Vehicle::kuNoGuid)
        return ZT_ServerEntity_Vehicle::kuNoGuid;
    ZT_ServerEntity_SoundMasker* const pxMasker = static_cast<ZT_ServerEntity_SoundMasker*>(ZT_ServerEntity_SoundMasker::Create(uGuid));
    if (!pxMasker)
        return ZT_ServerEntity_Vehicle::kuNoGuid;
    pxMasker->SetPosition(xPosition);
    pxMasker->SetRadius(fRadius);
    // Activated last, so the masker already has its position and radius when it becomes active.
    pxMasker->SetEntityActive(true);
    return uGuid;
}

void ZT_Vehicle_Neighbours::DestroyEntity(unsigned int uGuid)
{
    // A guid that finds no entity is ignored.
    if (Tolva_Entity_Server* const pxEntity = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true))
        pxEntity->SetThisAndClientsAsDestroyed();
}

unsigned int ZT_Vehicle_Neighbours::CountPassengers(ZT_ServerEntity_Vehicle const& rxVehicle, bool bAliveOnly) const
{
    // Who counts as a passenger, or as alive, is decided in ZT_Vehicle_Crew, so a change to that
    // rule belongs there.
    return ZT_Vehicle_Crew::CountPassengers(rxVehicle, bAliveOnly);
}

bool ZT_Vehicle_Neighbours::HasAnyPassengers(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    return ZT_Vehicle_Crew::HasAnyPassengers(rxVehicle);
}
