// The server actor's loading, activation and destruction, its save record
// and its client create stream.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_SaveRecord.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <cmath>
#include <cstring>
#include <memory>

// -------------------------------------------------------------------------
// After loading.

void ZT_ServerEntity_Actor::PostLoadInitialise()
{
    // The order matters. PostLoadCarried may bring the health to 0 and clear the carrier guid, and
    // PostLoadDeadBody tests both, so an actor whose carrier is not a player is dealt with as a
    // corpse in this same pass.
    PostLoadCarried();
    // An actor that is not a player drops its hold on a carried body here. PostLoadHeldItem turns
    // away an actor with a carried body, so without this an AI saved while carrying would come
    // back with no item chosen.
    if (!IsPlayer())
        m_uCarriedBodyGuid = kuNoGuid;
    PostLoadDeadBody();
    // PostLoadDeadBody destroys a corpse that has no room to lie. The steps below would give such
    // an actor an item, callbacks and a place in the enemy count.
    if (IsDestroyed())
        return;
    ZT_ServerEntity_PhysicalObject::PostLoadInitialise();
    PostLoadHeldItem();
    // Elements 2, 5 and 8 of the matrix are the direction the body faces: an identity orientation
    // gives (0, 0, 1). Aim and camera both start from it, so the two agree after a load whatever
    // the record held.
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    SetAimDirection(Tolva_Vector_3(xOrientation.m[2], xOrientation.m[5], xOrientation.m[8]));
    m_xCameraDirection = GetAimDirection(0);
    PostLoadIgnoredBody();
    if (IsPlayer())
        PostLoadPlayer();
    PostLoadBrainAndRole();
    // An actor being spawned for its player (named, not yet made the
    // player's) belongs to a player in the game: only a restored one can be
    // stale.
    if (!m_bNamedPlayerOnly && IsStalePlayer())
    {
        SetThisAndClientsAsDestroyed();
        return;
    }
    PostLoadCountEnemy();
}

// The save keeps a guid, while physics wants the handle of a body, so the guid is looked up again
// after each load. If the other entity is not found, or this actor has no body, nothing changes.
// If the other entity exists without a body, the handle becomes -1.
void ZT_ServerEntity_Actor::PostLoadIgnoredBody()
{
    if (m_uIgnoredBodyGuid == kuNoGuid)
        return;
    ZT_ServerEntity_PhysicalObject const* const pxIgnored = ZT_ServerEntity_PhysicalObject::Find(m_uIgnoredBodyGuid);
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxIgnored || !pxBody)
        return;
    Tolva_Physics_Object const* const pxOther = pxIgnored->GetPhysicsObject();
    pxBody->SetHandleToIgnore(pxOther ? pxOther->GetInstanceHandle() : -1);
}

// Both things made here are guarded, so a second call does not make them twice: the handler is
// created when there is none, and the lock is registered when its handle is 0. The handle comes
// back with the save record, so a player restored with a handle other than 0 keeps it and
// registers no new lock.
void ZT_ServerEntity_Actor::PostLoadPlayer()
{
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    if (ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()) && !m_pxRelocationBonusHandler)
        m_pxRelocationBonusHandler = std::make_unique<ZT_Actor_RelocationBonusHandler>(
            *this, Tolva_Blueprint_System::GetBlueprintByHashID(kuRelocationBonusType, kuRelocationBonusBlueprint));
    InitialiseCharacterSkillTreePerks();
    if (m_uLockSpaceLock == 0)
        m_uLockSpaceLock = rxNeighbours.RegisterLockSpaceLock(*this, GetPosition(), GetGuid(), kiLockSpaceKindPlayer);
}

void ZT_ServerEntity_Actor::PostLoadBrainAndRole()
{
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    // Deactivation goes out as a message to the actor's own guid instead of a direct call, so the
    // rest of the load steps still run on it. A co-op game leaves the actor active.
    if (IsEntityActive() && (m_uFlags & kuFlagDeactivateAfterLoad) && !ZT_Settings::IsCoop())
        SendToEntity(kusMsgDeactivate, GetGuid(), false);
    if (IsPlayer())
        rxNeighbours.RegisterEquipmentActionCallback(*this);
    // The item is put away when the brain's alert state is 0; with another state the actor keeps
    // it in hand.
    if ((m_uFlags & kuFlagStowAfterLoad) && rxNeighbours.GetBrainAnimAlertState(*this) == 0)
        rxNeighbours.StowCurrentItem(*this);
    rxNeighbours.UpdateBestKnowledge(*this);
}

// Runs last in PostLoadInitialise, after the steps that may destroy the actor and return early, so
// such an actor is not counted. The actor must be a living, active AI with the counting flag set,
// and its blueprint must exist and not mark it as no enemy.
void ZT_ServerEntity_Actor::PostLoadCountEnemy()
{
    if (!IsAIActor() || GetHealth() <= 0.0f || IsADeadBody() || !IsEntityActive() || !(m_uFlags & kuFlagCountsAsEnemy))
        return;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (pxBlueprint && !pxBlueprint->GetParameterAsBool(kuParamNotAnEnemy, false))
        ZT_StatTracker::IncreaseNumberOfEnemyActors();
}

// The last argument becomes the message's guaranteed setting: the booby trap's destruction passes
// true, the deactivation after loading passes false. When no message can be created the request is
// dropped and the caller is not told.
void ZT_ServerEntity_Actor::SendToEntity(unsigned short usMsgID, unsigned int uTargetGuid, bool bFirstFlag)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    pxMessage->bGuaranteed = bFirstFlag;
    Send(pxMessage, uTargetGuid);
}

// Sorts out an actor saved while being carried. With a player as carrier it stays carried and its
// carrier guid stays set, which makes PostLoadDeadBody pass it over. With another carrier, or one
// that cannot be found, it is killed and left to PostLoadDeadBody to lay down.
void ZT_ServerEntity_Actor::PostLoadCarried()
{
    if (m_uCarrierGuid == kuNoGuid)
        return;
    ZT_ServerEntity_Actor* const pxCarrier = FindActor(m_uCarrierGuid);
    if (pxCarrier && pxCarrier->IsPlayer())
    {
        // A player carries the body on: it needs neither brain nor handler.
        m_bCarriedByPlayer = true;
        ShutdownAndDestroyBrain();
        if (m_bPhysicsHandler)
            ZT_Actor_Neighbours::Get().DeletePhysicsHandler(*this);
        // The flag must follow the deletion, since other methods delete the handler whenever the
        // flag is set, PreDestructionShutdown among them.
        m_bPhysicsHandler = false;
        return;
    }
    // Damage equal to the whole health is dealt, for example 40 to an actor with 40 left. One that
    // is already dead takes none.
    if (GetHealth() > 0.0f)
        TakeDamage(GetHealth());
    // The body is to lie where its carrier stands, or at its own place when the carrier is gone.
    // PostLoadDeadBody tests this pose for room and then moves the actor to it, so it has to be
    // set before that call.
    m_xRestingPosition = pxCarrier ? pxCarrier->GetPosition() : GetPosition();
    m_xRestingOrientation = pxCarrier ? pxCarrier->GetOrientation() : GetOrientation();
    m_uCarrierGuid = kuNoGuid;
}

// Lays a corpse down at its resting pose. It skips the living, anyone in a vehicle seat and a body
// still being carried, whose place is decided by the seat or the carrier.
void ZT_ServerEntity_Actor::PostLoadDeadBody()
{
    if (IsInVehicleSeat() || m_uCarrierGuid != kuNoGuid || !(IsADeadBody() || GetHealth() <= 0.0f))
        return;
    SetHealth(0.0f);
    ShutdownAndDestroyBrain();
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
        pxBody->SetIgnore(true);
    // The physics handler is still there at this point because CanPlaceBodyAt gets the actor's own
    // body from it, to leave that body out of the test. It is deleted further down, once the
    // corpse has been placed.
    if (!CanPlaceDeadActorAt())
    {
        // The caller finds the actor destroyed and stops there. OnEntityActivate treats the same
        // lack of room differently: it lets the body go on updating.
        SetThisAndClientsAsDestroyed();
        return;
    }
    TeleportTo(m_xRestingPosition, m_xRestingOrientation, true);
    if (m_bPhysicsHandler)
        ZT_Actor_Neighbours::Get().DeletePhysicsHandler(*this);
    m_bPhysicsHandler = false;
}

// Chooses what an AI holds after a load. An actor whose sync bits mark it as coming from the save
// buffer is left alone, as is one in a seat or one carrying a body.
void ZT_ServerEntity_Actor::PostLoadHeldItem()
{
    if (!IsAIActor() || (GetSyncBits() & kuSyncFromSaveBuffer) || IsInVehicleSeat() || m_uCarriedBodyGuid != kuNoGuid)
        return;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    // A negative slot means there is nothing to choose from, so the method ends without a swap.
    // ChooseOnHandSlot can also answer with a negative slot, and the item in hand then stays.
    int const iLast = rxNeighbours.GetLastOnHandSlot(*this);
    if (iLast < 0)
        return;
    int const iSlot = ChooseOnHandSlot(iLast, rxNeighbours.GetUniqueItemSlots(*this), GetEnemyType() == ZT_ENEMY_TYPE_ROCKET_MAN);
    if (iSlot >= 0)
        rxNeighbours.SwapOnHandToSlot(*this, iSlot);
}

// An actor with no player guid cannot be stale. When there is a lobby, the lobby's list decides;
// without one, the player has to be playing on this machine.
bool ZT_ServerEntity_Actor::IsStalePlayer() const
{
    if (m_uPlayerInfoGuid == kuNoGuid)
        return false;
    ZT_Actor_Neighbours const& rxNeighbours = ZT_Actor_Neighbours::Get();
    if (rxNeighbours.HasLobby())
        return !rxNeighbours.IsLobbyPlayerPresent(m_uPlayerInfoGuid);
    return !ZT_Game_Core::IsLocalPlayer(m_uPlayerInfoGuid);
}

// The spawner's guid is kept because it also goes into the save record, so a restored actor still
// has it.
void ZT_ServerEntity_Actor::PostSpawnInitialise(unsigned int uSpawnerGuid, unsigned int uValue)
{
    ZT_ServerEntity_PhysicalObject::PostSpawnInitialise(uSpawnerGuid, uValue);
    m_uSpawnerGuid = uSpawnerGuid;
}

// The flag is tested first and spares the physics query. The pose tested is the resting one, not
// where the actor is now, so callers must have set it beforehand.
bool ZT_ServerEntity_Actor::CanPlaceDeadActorAt() const
{
    return (m_uFlags & kuFlagBodyMayLieAnywhere) || ZT_Actor_Neighbours::Get().CanPlaceBodyAt(*this, m_xRestingPosition, m_xRestingOrientation);
}

bool ZT_Actor_Neighbours::CanPlaceBodyAt(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxPosition,
                                         Tolva_Matrix_3x3 const& rxOrientation) const
{
    // The bounds come in pairs of minimum and maximum, so the box is 0.6 by 0.3 by 1.2. On the
    // second axis it runs from -0.3 up to 0, which puts the tested position on its upper face.
    static Tolva_Collision_Box const dbg_xBodyPlacementTestBB(-0.3f, 0.3f, -0.3f, 0.0f, -0.6f, 0.6f);
    constexpr uint16_t kusFlagsToIgnore = 4;
    constexpr uint16_t kusBlockingFlags = 0xFFFF;
    Tolva_Physics_Object const* const pxBody = GetPhysicsHandlerBody(rxActor);
    // Without the actor's own handle the body could be found blocking the very place it lies in.
    // With no body there is nothing to leave out, and -1 is passed.
    int const iOwnHandle = pxBody ? pxBody->GetInstanceHandle() : -1;
    return Tolva_Physics_System::CanPlaceObjectAt(rxPosition, rxOrientation, dbg_xBodyPlacementTestBB, kusFlagsToIgnore, iOwnHandle,
                                                  kusBlockingFlags, true, false);
}

// Every activated actor joins the threaded update. A corpse that nobody carries is then either
// laid at its resting pose and taken off updating, or, when there is no room, flagged and kept
// updating.
void ZT_ServerEntity_Actor::OnEntityActivate()
{
    ZT_ServerEntity_PhysicalObject::OnEntityActivate();
    Tolva_Entity_MultiThreadSystem::AddToList(this);
    // Leaves early for an actor that is alive or is being carried; what follows concerns corpses
    // lying on their own.
    if (!(IsADeadBody() || GetHealth() <= 0.0f) || m_uCarrierGuid != kuNoGuid)
        return;
    if (CanPlaceDeadActorAt())
    {
        TeleportTo(m_xRestingPosition, m_xRestingOrientation, true);
        StopUpdating();
        return;
    }
    m_uFlags2 |= kuFlag2BodyKeepsUpdating;
    StartUpdating();
}

// Undoes the activation in reverse: the actor leaves the threaded list before the base class
// deactivates it.
void ZT_ServerEntity_Actor::OnEntityDeactivate()
{
    if (m_uTurretGuid != kuNoGuid)
    {
        // A dismount is requested when there is a brain to carry it out. The guid is still set
        // during the request and is cleared afterwards in either case, so a later activation does
        // not find the actor tied to the turret.
        if (GetBrain())
            ZT_Actor_Neighbours::Get().RequestTurretDismount(*this);
        m_uTurretGuid = kuNoGuid;
    }
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
    ZT_ServerEntity_PhysicalObject::OnEntityDeactivate();
}

void ZT_ServerEntity_Actor::OnEntityDeactivateMessage()
{
    // The layers are captured before the base class acts on the message, so the kept data shows
    // the animation as it stood before deactivation.
    UpdateAnimLayerSaveDataIfNecessary();
    ZT_ServerEntity_PhysicalObject::OnEntityDeactivateMessage();
}

// Refreshes the kept copy of the client half's animation layers, which also goes into the client
// create stream. If there is no client handler, the last copy stays. The comparison and the copy
// get the same network setting, so they judge the data by the same measure.
void ZT_ServerEntity_Actor::UpdateAnimLayerSaveDataIfNecessary()
{
    Tolva_Animation_Layer_Handler const* const pxHandler = ZT_Actor_Neighbours::Get().GetClientAnimLayerHandler(GetGuid());
    bool const bExternal = Tolva_Network::IsExternalNetworkActive();
    if (pxHandler && m_xAnimSaveData.HasDataChanged(pxHandler, bExternal))
        m_xAnimSaveData.SetData(*pxHandler, bExternal);
}

// Server and client updating are switched together, here and in StopUpdating. Changing one alone
// would leave one half running while the other stands still.
void ZT_ServerEntity_Actor::StartUpdating()
{
    SetNeverUpdates(false);
    SetAlwaysUpdateClient(true);
}

void ZT_ServerEntity_Actor::StopUpdating()
{
    SetNeverUpdates(true);
    SetNeverUpdateClient();
}

void ZT_ServerEntity_Actor::StopDialogue()
{
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgStopDialogue, 0, GetClassID(), nullptr))
    {
        // The send target names a kind of receiver, not an actor, so the guid in the message has
        // to tell which entity is meant.
        pxMessage->uEntityGuid = GetGuid();
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
}

// Releases what the actor holds before the base class shuts down. The handler flag is cleared
// along with the handler, so a repeated call does not delete it again.
void ZT_ServerEntity_Actor::PreDestructionShutdown()
{
    if (m_bPhysicsHandler)
        ZT_Actor_Neighbours::Get().DeletePhysicsHandler(*this);
    m_bPhysicsHandler = false;
    // A living carrier drops the flag when it goes, unless the second flag word forbids it. For a
    // carrier with no health left nothing is dropped here.
    if ((m_uFlags2 & kuFlag2CarriesFlag) && !(m_uFlags2 & kuFlag2NoFlagDrop) && GetHealth() > 0.0f)
        ZT_Actor_Neighbours::Get().DropFlag(*this);
    // The trap is a separate entity that would outlive its actor, so it is told to go by a
    // guaranteed message.
    if (m_uBoobyTrapGuid != kuNoGuid)
        SendToEntity(kusMsgDestroy, m_uBoobyTrapGuid, true);
    ZT_ServerEntity_PhysicalObject::PreDestructionShutdown();
}

// -------------------------------------------------------------------------
// Save record.

void ZT_ServerEntity_Actor::FillSaveRecord(ZT_Actor_SaveRecord& r) const
{
    // Copies the actor's state into a record. WriteToChunkStream uses it to save, and
    // ReadFromChunkStream uses it to fill a record before reading, so a field added here should
    // also be put back by ApplySaveRecord or FinishLoading.
    r.uFirstFlags = m_uFlags;
    r.uPlayerInfoGuid = m_uPlayerInfoGuid;
    // The bit of value 2 is not saved: requests of 7 go into the record as 5. Without a physics
    // handler there is nothing to ask, and 0 is stored.
    r.uExtCtrlRequests = m_bPhysicsHandler ? (ZT_Actor_Neighbours::Get().GetExtCtrlRequests(*this) & ~2u) : 0u;
    r.bHiddenFromAITargeting = m_bHiddenFromAITargeting;
    r.xRestingPosition = m_xRestingPosition;
    r.xRestingOrientation = m_xRestingOrientation;
    r.fRescueKeptFloat = m_fRescueKeptFloat;
    r.xRescuePositionLeft = m_axRescuePositions[0];
    r.xRescuePositionRight = m_axRescuePositions[1];
    r.fLightScaleFactor = m_fLightScaleFactor;
    r.uSquadGuid = m_uSquadGuid;
    r.uAIControlGamesceneNodeGuid = m_uAIControlGamesceneNodeGuid;
    r.uLastInteractionContainerGuid = m_uLastInteractionContainerGuid;
    r.uKeptWordA = m_uKeptWordA;
    r.uBoobyTrapGuid = m_uBoobyTrapGuid;
    r.uStance = static_cast<unsigned int>(m_iStance);
    r.uObstacleTraversalState = static_cast<unsigned int>(m_iObstacleTraversalState);
    r.uAttractorTypeHash = m_uAttractorTypeHash;
    r.uTurretGuid = m_uTurretGuid;
    r.uVehicleGuid = m_uVehicleGuid;
    r.uDismountingVehicleGuid = m_uDismountingVehicleGuid;
    r.uSpawnerGuid = m_uSpawnerGuid;
    std::memcpy(r.afDressingTimers, m_afDressingTimers, sizeof m_afDressingTimers);
    r.uBehaviourDressingAnimation = static_cast<unsigned int>(m_iBehaviourDressingAnimation);
    r.fDressingParameter = m_fDressingParameter;
    // One word holds both numbers: the low six bits are the vehicle type and the next six the
    // passenger seat. A word of 197 is 3 * 64 + 5, so it gives type 5 and seat 3.
    r.uVehicleType = m_usVehicleSeat & 63u;
    r.uPassengerSeat = (m_usVehicleSeat >> 6) & 63u;
    r.uDesignerFlags = m_ucDesignerFlags;
    std::memcpy(r.abCorpseBools, m_abCorpseBools, sizeof m_abCorpseBools);
    r.uCarriedBodyGuid = m_uCarriedBodyGuid;
    r.uCarrierGuid = m_uCarrierGuid;
    r.fAIFloatA = m_fAIFloatA;
    r.uIgnoredBodyGuid = m_uIgnoredBodyGuid;
    std::memcpy(r.aiKeptIndices, m_aiKeptIndices, sizeof m_aiKeptIndices);
    FillClientData(r);
    r.bInAirlock = m_bInAirlock;
    r.abMirroredAB[0] = m_abMirrored[0];
    r.abMirroredAB[1] = m_abMirrored[1];
    std::memcpy(r.afCorpseSearchProgress, m_afCorpseSearchProgress, sizeof m_afCorpseSearchProgress);
    r.uCorpseItemCount = m_uCorpseItemCount;
    for (unsigned int u = 0; u < m_uCorpseItemCount && u < kuMaxCorpseItems; ++u)
        r.axCorpseItems[u] = {m_axCorpseItems[u].uItemHash, m_axCorpseItems[u].fRevealTime, m_axCorpseItems[u].uQuantity};
    // No member stands behind this value, and ApplySaveRecord does not read it back. The same
    // holds for bHUDState further down.
    r.iSkinIndex = 0;
    r.iHeadLookState = m_iHeadLookState;
    r.xHeadLookDirection = m_xHeadLookDirection;
    r.uPerkExtraHealthRestores = m_uPerkInteger;
    std::memcpy(r.afPerkFloats, m_afPerkFloats, sizeof m_afPerkFloats);
    r.ucPerkByte = m_ucPerkByte;
    r.fCorpseSearchModifier = m_fCorpseSearchModifier;
    r.uLockSpaceLockHandle = m_uLockSpaceLock;
    r.bNavigationLock = m_bNavigationLock;
    r.bWaypointWeightsModified = m_bWaypointWeightsModified;
    r.bKnockOutPending = m_bKnockOutPending;
    r.bAIIncapacitated = m_bAIIncapacitated;
    r.bHUDState = false;
    r.uSkinRandomSeed = m_uSkinSeed;
    r.uRepairingVehicleGuid = m_uRepairingVehicleGuid;
    r.fKeptFloatC = m_fKeptFloatC;
    // What is pending is reduced to yes or no. A value of 3 is saved as true and comes back from
    // ApplySaveRecord as 1.
    r.bDressingSequencePending = m_uDressingPending != 0;
    for (unsigned int u = 0; u < 4; ++u)
        r.abMirroredCDEF[u] = m_abMirrored[2 + u];
    r.iKeptIntD = m_iKeptIntD;
    r.uKeptGuidE = m_uKeptGuidE;
    r.fHeartRate = m_fHeartRate;
    r.iMovementSpeed = m_iMovementSpeed;
    r.xAimDirection = m_xAimDirection;
    r.xMovementDirection = m_xMovementDirection;
    r.bWeaponsDropped = m_bWeaponsDropped;
    // The answer is worked out at the time of saving. On loading it lands in m_bBodyGivenUp, which
    // makes ReadFromChunkStream take the body away again.
    r.bBodyGivenUp = HasGivenBodyUp();
    r.bPublishedPose = m_xPublishedPose.bValid;
    r.xPublishedPosition = m_xPublishedPose.xPosition;
    r.xPublishedOrientation = m_xPublishedPose.xOrientation;
    r.xPublishedVelocity = m_xPublishedPose.xVelocity;
}

void ZT_ServerEntity_Actor::ApplySaveRecord(ZT_Actor_SaveRecord& r)
{
    // The player guid, the external control requests and the stance are not taken here.
    // FinishLoading applies them from the same record, because they need the flags restored first
    // and depend on how the actor is made a player or AI.
    m_uFlags = r.uFirstFlags;
    m_bHiddenFromAITargeting = r.bHiddenFromAITargeting;
    m_xRestingPosition = r.xRestingPosition;
    m_xRestingOrientation = r.xRestingOrientation;
    m_fRescueKeptFloat = r.fRescueKeptFloat;
    m_axRescuePositions[0] = r.xRescuePositionLeft;
    m_axRescuePositions[1] = r.xRescuePositionRight;
    m_fLightScaleFactor = r.fLightScaleFactor;
    m_uSquadGuid = r.uSquadGuid;
    m_uAIControlGamesceneNodeGuid = r.uAIControlGamesceneNodeGuid;
    m_uLastInteractionContainerGuid = r.uLastInteractionContainerGuid;
    m_uKeptWordA = r.uKeptWordA;
    m_uBoobyTrapGuid = r.uBoobyTrapGuid;
    m_iObstacleTraversalState = static_cast<int>(r.uObstacleTraversalState);
    m_uAttractorTypeHash = r.uAttractorTypeHash;
    m_uTurretGuid = r.uTurretGuid;
    m_uVehicleGuid = r.uVehicleGuid;
    m_uDismountingVehicleGuid = r.uDismountingVehicleGuid;
    m_uSpawnerGuid = r.uSpawnerGuid;
    std::memcpy(m_afDressingTimers, r.afDressingTimers, sizeof m_afDressingTimers);
    // Masking keeps the result within 0 to 63, so 70 would come back as 6. The designer flags
    // below are held to 0 to 31 in the same way.
    m_iBehaviourDressingAnimation = static_cast<int>(r.uBehaviourDressingAnimation & 63u);
    m_fDressingParameter = r.fDressingParameter;
    SetVehicleSeat(r.uVehicleType, r.uPassengerSeat);
    m_ucDesignerFlags = static_cast<unsigned char>(r.uDesignerFlags & 0x1Fu);
    std::memcpy(m_abCorpseBools, r.abCorpseBools, sizeof m_abCorpseBools);
    m_uCarriedBodyGuid = r.uCarriedBodyGuid;
    m_uCarrierGuid = r.uCarrierGuid;
    m_fAIFloatA = r.fAIFloatA;
    m_uIgnoredBodyGuid = r.uIgnoredBodyGuid;
    std::memcpy(m_aiKeptIndices, r.aiKeptIndices, sizeof m_aiKeptIndices);
    // A record without client data leaves the present words as they are. The animation save data
    // below follows the same rule with its own flag.
    if (r.bClientData)
        std::memcpy(m_auAppearanceWords, r.auAppearanceWords, sizeof m_auAppearanceWords);
    // Swapping avoids a copy but leaves the actor's former bytes in the record, which is why the
    // record is passed as non-const. Nothing after this may read the move data from the record.
    m_aucMoveData.swap(r.aucMoveData);
    if (r.bAnimSaveData)
        m_xAnimSaveData = r.xAnimSaveData;
    // The reset comes first, so a record without layer states does not leave those of an earlier
    // load behind.
    m_xSavedLayerStates.Reset();
    if (r.bLayerStates)
        m_xSavedLayerStates.m_axLayers.swap(r.xLayerStates.m_axLayers);
    m_xSavedClientFacing = SavedClientFacing{r.bClientFacing, r.xClientOrientation, r.xClientAimDirection, r.xClientCameraDirection};
    m_bSavedBodyRig = r.bBodyRig;
    m_xSavedBodyRig = r.xBodyRig;
    m_bSavedCameraHandler = r.bCameraHandler;
    m_xSavedCameraHandler = r.xCameraHandler;
    // Dropped before the test for the same reason: a null pointer afterwards means that the record
    // held no shown pose.
    m_pxSavedShownPose.reset();
    if (r.bShownPose)
        m_pxSavedShownPose = std::make_unique<SavedShownPose>(
            SavedShownPose{r.xShownPosition, r.xShownOrientation, r.xShownVelocity, r.xShownInterpolator});
    m_xSavedClientStance =
        SavedClientStance{r.bClientStance, r.uClientStance, r.uClientPreviousStance, r.uClientRequestedStance, r.fClientStanceTimer};
    m_bInAirlock = r.bInAirlock;
    m_abMirrored[0] = r.abMirroredAB[0];
    m_abMirrored[1] = r.abMirroredAB[1];
    std::memcpy(m_afCorpseSearchProgress, r.afCorpseSearchProgress, sizeof m_afCorpseSearchProgress);
    m_uCorpseItemCount = r.uCorpseItemCount;
    for (unsigned int u = 0; u < m_uCorpseItemCount; ++u)
        m_axCorpseItems[u] = {r.axCorpseItems[u].uItemHash, r.axCorpseItems[u].fRevealTime, r.axCorpseItems[u].uQuantity};
    m_iHeadLookState = r.iHeadLookState;
    m_xHeadLookDirection = r.xHeadLookDirection;
    m_uPerkInteger = r.uPerkExtraHealthRestores;
    std::memcpy(m_afPerkFloats, r.afPerkFloats, sizeof m_afPerkFloats);
    m_ucPerkByte = r.ucPerkByte;
    m_fCorpseSearchModifier = r.fCorpseSearchModifier;
    m_uLockSpaceLock = r.uLockSpaceLockHandle;
    m_bNavigationLock = r.bNavigationLock;
    m_bWaypointWeightsModified = r.bWaypointWeightsModified;
    m_bKnockOutPending = r.bKnockOutPending;
    m_bAIIncapacitated = r.bAIIncapacitated;
    m_uSkinSeed = r.uSkinRandomSeed;
    m_uRepairingVehicleGuid = r.uRepairingVehicleGuid;
    m_fKeptFloatC = r.fKeptFloatC;
    m_uDressingPending = r.bDressingSequencePending ? 1u : 0u;
    for (unsigned int u = 0; u < 4; ++u)
        m_abMirrored[2 + u] = r.abMirroredCDEF[u];
    m_iKeptIntD = r.iKeptIntD;
    m_uKeptGuidE = r.uKeptGuidE;
    m_fHeartRate = r.fHeartRate;
    m_iMovementSpeed = r.iMovementSpeed;
    m_xAimDirection = r.xAimDirection;
    m_xMovementDirection = r.xMovementDirection;
    m_bWeaponsDropped = r.bWeaponsDropped;
    m_bBodyGivenUp = r.bBodyGivenUp;
    // The pose the saved half had published last, which its client half's
    // worker copies in the frame after the load as the saved one's did.
    m_xPublishedPose = PoseSnapshot{r.xPublishedPosition, r.xPublishedOrientation, r.xPublishedVelocity, r.bPublishedPose};
}

// The actor's head goes before the base class's data and its body after it. ReadFromChunkStream
// takes the three parts in the same order, so a change here has to be made there too.
void ZT_ServerEntity_Actor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_Actor_SaveRecord xRecord;
    FillSaveRecord(xRecord);
    xRecord.WriteHead(rxStream);
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    xRecord.WriteBody(rxStream);
}

bool ZT_ServerEntity_Actor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // The version found in the head is needed later to read the body. If the head fails, the base
    // class is not asked to read at all.
    if (!ZT_Actor_SaveRecord::ReadHead(rxStream, uVersion, GetGuid()) || !ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    ZT_Actor_SaveRecord xRecord;
    // The record starts out with the actor's present state, so a field that ReadBody does not set
    // keeps its value when the record is applied. The three fields set next get fixed starting
    // values instead, and those are what FinishLoading would use if the body did not supply them.
    FillSaveRecord(xRecord);
    xRecord.uPlayerInfoGuid = 1000;
    xRecord.uExtCtrlRequests = 0;
    xRecord.uStance = 0;
    // A failure here comes before ApplySaveRecord, so this class's members stay as they were,
    // though the base class has already read its part.
    if (!xRecord.ReadBody(rxStream, uVersion, GetGuid()))
        return false;
    ApplySaveRecord(xRecord);
    // A saved game keeps the seed the skins were drawn with, not the skins:
    // they are drawn again now, before FinishLoading makes the actor a
    // player or AI, whose activation sends the create message that builds
    // the client half (its animation takes the body skin from it).
    if (Tolva_LoadAndSave::s_bLoadingFromBuffer)
        if (Tolva_Blueprint const* const pxBlueprint = GetBlueprint())
            InitialiseSkinsFromBlueprint(*pxBlueprint);
    // Must follow ApplySaveRecord, since it chooses between player and AI by the restored flags.
    // It can also destroy the actor, which is why that is checked again before joining the
    // threaded update.
    FinishLoading(xRecord);
    // Its physics handler set the body up anew: the read centre of mass and
    // step history again.
    TakeReadBodyAgain();
    // A level's record holds no body either, so the body the actor was made
    // with stays unless the record says the saved one had given it up.
    if (m_bBodyGivenUp)
        GiveBodyUpAfterLoad();
    // A record read while the actor is active brings no activation with it
    // (the status comes with the record): it joins the threaded update,
    // where its body moves, as its activation has it join.
    if (IsEntityActive() && !IsDestroyed())
        Tolva_Entity_MultiThreadSystem::AddToList(this);
    // True means that the record was read, not that the actor lives on: FinishLoading may have
    // marked it destroyed.
    return true;
}

void ZT_ServerEntity_Actor::GiveBodyUpAfterLoad()
{
    // As its first update would: its client half's ragdoll holds the body.
    if (m_bPhysicsHandler)
        ZT_Actor_Neighbours::Get().DeletePhysicsHandler(*this);
    m_bPhysicsHandler = false;
    if (!GetPhysicsObject())
        return;
    // The pose is copied while the body is still attached. Once the body is gone, the teleport
    // sets the entity to that same pose, so giving the body up does not move it.
    Tolva_Vector_3 const xPosition = GetPosition();
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    SetPhysicsObject(nullptr);
    TeleportTo(xPosition, xOrientation, false);
}

void ZT_ServerEntity_Actor::FinishLoading(ZT_Actor_SaveRecord const& rxRecord)
{
    // Making the actor a player activates it, and its activation sends the
    // create message that builds its client half: a player its client half
    // moves (it keeps no body here) takes its saved stance first, so that
    // half starts in it.
    if ((m_uFlags & kuFlagPlayer) && !(m_uFlags & kuFlagPlayerUnderAI))
        SetStance(static_cast<int>(rxRecord.uStance), false, false);
    // A player under AI control also takes this branch, since only the player flag is tested.
    if (m_uFlags & kuFlagPlayer)
        MakePlayer(rxRecord.uPlayerInfoGuid);
    else
    {
        // Cleared before MakeAI, whose activation sends the create message. With a player guid
        // left over, ShouldWriteCreateStream could take the actor for an absent player and leave
        // its stream empty.
        m_uPlayerInfoGuid = kuNoGuid;
        MakeAI(kuNoGuid);
    }
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    // The requests are put back after the reset, so they apply to the handler in its new state. An
    // actor without a handler ignores the saved ones.
    if (m_bPhysicsHandler)
    {
        rxNeighbours.ResetPhysicsHandler(*this, GetDefaultCollisionDescriptor());
        rxNeighbours.SetExtCtrlRequests(*this, rxRecord.uExtCtrlRequests);
    }
    // This covers AI actors and players under AI, which did not take the stance above. A player
    // moved by its client half gets the same stance a second time.
    SetStance(static_cast<int>(rxRecord.uStance), false, false);
    if ((m_uFlags & kuFlagExternalControl) && GetHealth() <= 0.0f)
    {
        SetThisAndClientsAsDestroyed();
        return;
    }
    // The ceiling is the health rounded up to a full segment. With segments of 25, a health of 60
    // gives 2.4, rounded up to 3, so the ceiling is 75; a health of exactly 50 stays at 50.
    float const fSegment = GetHealthPerSegment();
    // A segment of 0 would divide by 0: the ceiling is then the health itself.
    m_fRegenerableHealthCeiling = fSegment > 0.0f ? fSegment * std::ceil(GetHealth() / fSegment) : GetHealth();
}

// -------------------------------------------------------------------------
// Client create stream.

bool ZT_ServerEntity_Actor::ShouldWriteCreateStream() const
{
    // An actor without a player has no one whose presence could matter, so its stream is written.
    if (m_uPlayerInfoGuid == kuNoGuid)
        return true;
    ZT_Actor_Neighbours const& rxNeighbours = ZT_Actor_Neighbours::Get();
    if (rxNeighbours.HasLobby())
        return rxNeighbours.IsLobbyPlayerPresent(m_uPlayerInfoGuid);
    // Without a lobby a player is present when it plays here or on a
    // machine the network has connected (a match on the local network):
    // its actor's create stream must not reach that machine empty.
    return ZT_Game_Core::IsLocalPlayer(m_uPlayerInfoGuid) || Tolva_Network::IsPlayerConnected(m_uPlayerInfoGuid, false);
}

// Gathers the actor's state into plain fields and packs it for the client half. For a player who
// is not present, nothing is added to the stream.
void ZT_ServerEntity_Actor::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    if (!ShouldWriteCreateStream())
        return;
    ZT_Actor_CreateStream::Fields x;
    x.uPlayerInfoGuid = m_uPlayerInfoGuid;
    x.xAimDirection = GetAimDirection(0);
    x.xCameraDirection = GetCameraDirection();
    x.xMovementDirection = m_xMovementDirection;
    // Only the flags in this mask reach the client, whereas the save record takes the whole word.
    x.uFirstFlags = m_uFlags & ZT_Actor_CreateStream::kuTravellingFlags;
    x.bDeadBody = IsADeadBody();
    x.uActorHash = m_uActorHash;
    x.uBoobyTrapGuid = m_uBoobyTrapGuid;
    x.uMovementSpeed = static_cast<unsigned int>(m_iMovementSpeed);
    x.uStance = static_cast<unsigned int>(m_iStance);
    x.iObstacleTraversalState = m_iObstacleTraversalState;
    x.uAttractorTypeHash = m_uAttractorTypeHash;
    std::memcpy(x.auSkinHashes, m_auSkinHashes, sizeof m_auSkinHashes);
    x.fHeartRate = m_fHeartRate;
    x.uTurretGuid = m_uTurretGuid;
    // Six bits cannot hold -1, so 63 stands for none and is turned back into -1 here. A word of
    // 4037 is 63 * 64 + 5, which gives vehicle type 5 and passenger seat -1.
    x.iVehicleType = (m_usVehicleSeat & 63u) == 63u ? -1 : static_cast<int>(m_usVehicleSeat & 63u);
    x.iPassengerSeat = ((m_usVehicleSeat >> 6) & 63u) == 63u ? -1 : static_cast<int>((m_usVehicleSeat >> 6) & 63u);
    x.uVehicleGuid = m_uVehicleGuid;
    std::memcpy(x.auAppearanceHashes, m_auAppearanceHashes, sizeof m_auAppearanceHashes);
    x.uSkinElementBlueprintHash = m_uElementsHash;
    x.bCorpseBoolA = m_abCorpseBools[0];
    x.uCarriedBodyGuid = m_uCarriedBodyGuid;
    x.uCarrierGuid = m_uCarrierGuid;
    std::memcpy(x.auEnemyTypeHashes, m_auEnemyTypeHashes, sizeof m_auEnemyTypeHashes);
    x.fAIFloatA = m_fAIFloatA;
    x.bCarryingFlag = (m_uFlags2 & kuFlag2CarriesFlag) != 0;
    std::memcpy(x.auAppearanceWords, m_auAppearanceWords, sizeof m_auAppearanceWords);
    std::memcpy(x.aiKeptIndices, m_aiKeptIndices, sizeof m_aiKeptIndices);
    x.bInAirlock = m_bInAirlock;
    x.bMirroredA = m_abMirrored[0];
    x.uDesignerFlags = m_ucDesignerFlags;
    x.fCorpseSearchModifier = m_fCorpseSearchModifier;
    // The mirrored values travel differently here than in the save record: FillSaveRecord copies
    // entries 0 to 5, while this stream takes entry 0 and entries 2 to 7.
    x.bMirroredG = m_abMirrored[6];
    x.bAIIncapacitated = m_bAIIncapacitated;
    x.uRepairingVehicleGuid = m_uRepairingVehicleGuid;
    for (unsigned int u = 0; u < 4; ++u)
        x.abMirroredCDEF[u] = m_abMirrored[2 + u];
    x.iKeptIntD = m_iKeptIntD;
    x.uKeptGuidE = m_uKeptGuidE;
    x.bMirroredH = m_abMirrored[7];
    x.bKnockOutPending = m_bKnockOutPending;
    // The head, the data from WriteCreateData and the body share this one packer, so kuPackerBytes
    // has to cover all three. Their order is part of the format, and the reading side must follow
    // it.
    Tolva_BitPacker xPacker(ZT_Actor_CreateStream::kuPackerBytes);
    ZT_Actor_CreateStream::PackHead(xPacker, x);
    WriteCreateData(xPacker);
    ZT_Actor_CreateStream::PackBody(xPacker, x, m_xAnimSaveData);
    ZT_Actor_CreateStream::WriteRun(rxStream, xPacker, GetGuid());
}

namespace ZT_ServerEntity_Actor_Life_Local
{
namespace
{
// The equipment's completion report in the statistics' terms: the shot
// word, the settle time, the kind, the owner, the item and aiming state and
// the nine flags in the order the equipment passes them.
bool ReportEquipmentAction(unsigned int uShot, float fSettleTime, ZT_EINSTANCETYPE eKind, unsigned int uActorGuid, int,
                           ZT_EAIMINGSTATE eAiming, unsigned int uItemHash, unsigned int, unsigned int, ZT_EITEMSTATE, bool bSilent,
                           bool bSoundMasked, bool bEmptyLung, bool bBoltAction, bool bRicochet, bool bFlag8, bool bScopeAdjusted,
                           bool bPenetrated, bool bLastFlag)
{
    // The four unnamed parameters are not passed on, but they must stay because the function's
    // type has to fit the equipment's callback. The nine flags are plain bools side by side: two
    // in the wrong order would still compile and would be counted under each other's names.
    ZT_StatTracker::EquipmentAction xAction;
    xAction.m_uInstanceKind = static_cast<unsigned int>(eKind);
    xAction.m_uShot = uShot;
    xAction.m_fSettleTime = fSettleTime;
    xAction.m_uActorGuid = uActorGuid;
    xAction.m_uItemHash = uItemHash;
    xAction.m_uAimingState = static_cast<unsigned int>(eAiming);
    xAction.m_bSilent = bSilent;
    xAction.m_bSoundMasked = bSoundMasked;
    xAction.m_bEmptyLung = bEmptyLung;
    xAction.m_bBoltAction = bBoltAction;
    xAction.m_bRicochet = bRicochet;
    xAction.m_bFlag8 = bFlag8;
    xAction.m_bScopeAdjusted = bScopeAdjusted;
    xAction.m_bPenetrated = bPenetrated;
    xAction.m_bLastFlag = bLastFlag;
    return ZT_StatTracker::EquipmentActionCallback(xAction);
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Life_Local

void ZT_Actor_Neighbours::RegisterEquipmentActionCallback(ZT_ServerEntity_Actor& rxActor)
{
    using namespace ZT_ServerEntity_Actor_Life_Local;
    // The loop ends at the actor's equipment count or at the array's limit, whichever comes first.
    // Slots whose equipment does not exist are passed over.
    for (unsigned int u = 0; u < rxActor.GetEquipmentCount() && u < ZT_ServerEntity_PhysicalObject::kuMaxEquipment; ++u)
    {
        ZT_Equipment_Interface& rxEquipment = rxActor.GetEquipment(u);
        if (rxEquipment.Exists())
        {
            // Removing the callback first keeps one registration per item when an actor goes
            // through its load steps again. Otherwise a single shot could be reported to the
            // statistics twice.
            rxEquipment.DeregisterActionCompletionCallback(&ReportEquipmentAction);
            rxEquipment.RegisterActionCompletionCallback(&ReportEquipmentAction);
        }
    }
}
