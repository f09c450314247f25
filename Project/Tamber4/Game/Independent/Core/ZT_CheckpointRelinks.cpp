#include "Project/Tamber4/Game/Independent/Core/ZT_CheckpointRelinks.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_SpawnManager.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Team.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SpawnPointContainer.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ServerEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_CheckpointRagdolls.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

void ZT_CheckpointRelinks::AfterLoad()
{
    ZT_ServerEntity_GoalVolume::GetList().ForEach([](ZT_ServerEntity_GoalVolume* pxVolume) { pxVolume->RebuildTrackedNodeLists(); });
    ZT_ServerEntity_Team::GetList().ForEach([](ZT_ServerEntity_Team* pxTeam) { pxTeam->LinkGoalsToSquads(); });
    ZT_ServerEntity_Squad::GetList().ForEach([](ZT_ServerEntity_Squad* pxSquad) {
        pxSquad->RecountAfterCheckpointLoad();
        pxSquad->ResumeBrainAfterCheckpointLoad();
    });
    // A side's brain, read with the AI's record, runs on once a team of its
    // side is active, as the team's activation would have switched it on.
    ZT_ServerEntity_Team::GetList().ForEach([](ZT_ServerEntity_Team* pxTeam) {
        if (ZT_Brain_Team* const pxBrain = (pxTeam->GetStatus() & Tolva_Entity::kStatusActive) ? pxTeam->GetBrain() : nullptr)
            pxBrain->ResumeAfterCheckpointLoad();
    });
    ZT_ServerEntity_SpawnPointContainer::GatherSpawnPointsAfterCheckpointLoad();
    ZT_ServerEntity_SpawnManager::ResumeBrainsAfterCheckpointLoad();
    ZT_ServerEntity_Trap::GetList().ForEach([](ZT_ServerEntity_Trap* pxTrap) { pxTrap->ResumeAfterCheckpointLoad(); });
    ZT_ServerEntity_PhysicsObject::GetList().ForEach([](ZT_ServerEntity_PhysicsObject* pxProp) { pxProp->ResumeAfterCheckpointLoad(); });
    ZT_ServerEntity_Pickup::GetList().ForEach([](ZT_ServerEntity_Pickup* pxPickup) { pxPickup->ResumeAfterCheckpointLoad(); });
    // Each vehicle's brain is the user of the node or spline it occupies
    // again: the node records keep the occupied bit alone, and a spline
    // whose user is unknown stays occupied once the vehicle has left it
    // (the driven truck 19800 stopped at the node before it on its next
    // lap).
    ZT_ServerEntity_Vehicle::GetList().ForEach([](ZT_ServerEntity_Vehicle* pxVehicle) {
        if (Tolva_EntityHashTable<ZT_ServerEntity_Vehicle>::IsSkipped(pxVehicle))
            return;
        pxVehicle->ResumeAfterCheckpointLoad();
        if (ZT_Brain_Vehicle const* const pxBrain = dynamic_cast<ZT_Brain_Vehicle const*>(pxVehicle->GetBrain()))
            pxBrain->TakeUpOccupiedNodeOrSplineAfterLoad();
    });
    // The ragdolls the client halves made as they were finished take up
    // their saved bodies.
    ZT_CheckpointRagdolls::TakeUpAfterLoad();
    // Once every body the load makes is made: the step walks them in the
    // saved run's order again.
    Tolva_Physics_RigidBodyInstance::PutRestoredBodiesInPlace();
    // The server halves update in the saved game's order (made anew in guid
    // order, they would update in reverse guid order within each class).
    ZT_SaveGame_System::TakeUpSavedUpdateOrder();
    // A read actor publishes its pose at the end of its first update, which
    // in the load's frame comes after its client half's driver has run: the
    // driver would have no pose to follow in that frame and the next, and
    // two frames on the half would show a client update's sample its
    // interpolator took meanwhile. Each actor that has published none
    // publishes its read pose now.
    ZT_ServerEntity_Actor::GetList().ForEach([](ZT_ServerEntity_Actor* pxActor) {
        if (!pxActor->GetPublishedPose().bValid)
            pxActor->PublishPose();
    });
}
