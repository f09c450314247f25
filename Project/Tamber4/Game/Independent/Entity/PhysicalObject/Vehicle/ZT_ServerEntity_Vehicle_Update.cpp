// The server vehicle's frame: the main thread's Update, the worker's
// ThreadedUpdate, the horn, auto-destruct and backfire.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_ServerEntity_Vehicle_Update_Local
{
namespace
{
// Compared with DistanceSqd, so no square root is needed: 25 units squared. An offset of (15, 20,
// 0) gives 225 + 400 = 625 and still counts, because the test includes the limit.
constexpr float kfPlayerThreatRangeSqd = 625.0f;
// The square of 0.001 units, so the client has to be practically on the node.
constexpr float kfNodeReachedSqd = 1e-6f;

// Scales a unit float into the range: 3 and 6 with a draw of 0.5 give 4.5.
float UniformBetween(float fMin, float fMax) { return fMin + (fMax - fMin) * Tolva_Random::s_xSharedGenerator.GetUnitFloat(); }

float DistanceSqd(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    Tolva_Vector_3 const d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
} // namespace
} // namespace ZT_ServerEntity_Vehicle_Update_Local

void ZT_ServerEntity_Vehicle::Update()
{
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    ZT_ServerEntity_PhysicalObject::Update();
    // The pose recorded by ThreadedUpdate goes to the body before the steps below work with that
    // body.
    ApplyPendingBodyPose();
    // Happens once per vehicle. Until the neighbours report ready, UpdatePassengersStep is
    // skipped, so an empty vehicle is not mistaken for one whose passengers have all left.
    if (!m_bPassengersAdded && rxNeighbours.ReadyToAddPassengers(*this))
    {
        AddPassengers();
        m_bPassengersAdded = true;
        m_bViewConesDirty = true;
    }
    // Sampled once, so every step of this frame works from the same answer even if one of them
    // asks the vehicle to stop.
    bool const bStationary = IsVehicleStationary();
    if (m_bPassengersAdded)
        UpdatePassengersStep(bStationary);
    if (!m_xSaved.bDestroyed)
    {
        // Movement takes the vehicle out of compound physics. At rest it goes back in here only if
        // m_bCompoundAlways is set; the m_bCompoundWhenAllowed case is handled near the end of the
        // frame.
        if (m_xSaved.bMoving)
            SwitchBackFromCompoundPhysics();
        else if (m_bCompoundAlways)
            SwitchToCompoundPhysics();
        UpdateBlockedLinks();
    }
    // Everything after this return is for a live vehicle. A vehicle merely waiting to be destroyed
    // stops here too, so its horn, crew checks and auto-destruct countdown no longer run, though
    // the passenger step above still does.
    if (m_xSaved.bDestroyed || m_xSaved.bDestructionPending)
    {
        rxNeighbours.UpdateDestroyedContainerState(*this);
        return;
    }
    // What the last threaded update asked for.
    if (m_bMovementEffectPending)
    {
        m_bMovementEffectPending = false;
        rxNeighbours.PlayMovementEffect(*this);
    }
    // One request is served per frame and a start wins over a stop. If both bits are set, the stop
    // bit stays until the next Update, unless ThreadedUpdate zeroes the word first.
    if (m_ucStartStopRequests & kucRequestStart)
    {
        m_ucStartStopRequests = static_cast<unsigned char>(m_ucStartStopRequests & ~kucRequestStart);
        rxNeighbours.SendStartVehicleMessage(*this);
    }
    else if (m_ucStartStopRequests & kucRequestStop)
    {
        m_ucStartStopRequests = static_cast<unsigned char>(m_ucStartStopRequests & ~kucRequestStop);
        rxNeighbours.SendStopVehicleMessage(*this);
    }
    if (IsDrivenClass(GetClassID()) && !m_xSaved.bDriverKilled && IsDriverDead())
        SetDriverKilled();
    // Waits for standstill, so a vehicle whose driver dies at speed keeps its present body type
    // until it has come to rest.
    if (bStationary && (m_xSaved.bIncapacitated || m_xSaved.bDriverKilled))
        ChangePhysicsObjectTypeToStatic();
    // The IsCommanderKilled test keeps the event to the first frame on which the death is noticed.
    if (VehicleHasCommander() && !IsCommanderKilled() && IsCommanderDead())
    {
        SendMessagesForEvent(kiEventCommanderKilled);
        SetCommanderKilled(true);
    }
    if (!m_bStatic)
        rxNeighbours.ProcessCollisions(*this);
    UpdateDamageAndPlayerReactions(bStationary);
    // Placed after the passenger and driver steps, so a view cone change they flag through
    // m_bViewConesDirty is dealt with in the same frame.
    UpdateNumViewCones();
    UpdateSatchelStep(bStationary);
    if (!bStationary)
    {
        rxNeighbours.UpdateMovementSoundsForAI(*this);
        UpdateSoundHorn();
    }
    if (HasMainGunner() && !IsMainGunnerKilled() && m_bViewSlotOnThreatProximity)
        rxNeighbours.UpdateMainGunnerViewSlot(*this);
    // CanUseCompoundPhysics is virtual and a vehicle kind can refuse: the anti-grav kind returns
    // false, so it does not switch here.
    if (m_bCompoundWhenAllowed && CanUseCompoundPhysics())
        SwitchToCompoundPhysics();
    UpdateAutoDestruct();
}

void ZT_ServerEntity_Vehicle::UpdatePassengersStep(bool bStationary)
{
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    bool const bAllDismounted = rxNeighbours.GetAllPassengersDismounted(*this);
    // Asked again on each stationary frame until the neighbours report the dismount complete or
    // everyone out.
    if (!m_xSaved.bDestroyed && VehicleCanDismountPassengers() && !bAllDismounted && !rxNeighbours.GetDismountComplete(*this) && bStationary)
        rxNeighbours.DismountPassengers(*this);
    // Fires on the change from not all out to all out, by comparing with last frame's answer. The
    // stored answer must be updated after this test, or the change would never be seen.
    if (bAllDismounted && !m_xSaved.bAllDismountedLastFrame)
    {
        SendMessagesForEvent(kiEventAllDismounted);
        rxNeighbours.RemoveNPCVisionData(*this);
    }
    m_xSaved.bAllDismountedLastFrame = bAllDismounted;
    // bDismountFinished makes this a one-time step. A dismount that counts as complete but was
    // never ordered leaves the collision groups alone.
    if (rxNeighbours.GetDismountComplete(*this) && !m_xSaved.bDismountFinished && m_xSaved.bDismountOrdered)
    {
        if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
            pxBody->SetCollisionGroupsToCollideWith(kuCollidesWith);
        m_bViewConesDirty = true;
        m_xSaved.bDismountFinished = true;
    }
}

void ZT_ServerEntity_Vehicle::UpdateDamageAndPlayerReactions(bool bStationary)
{
    using namespace ZT_ServerEntity_Vehicle_Update_Local;
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    // With GetDontStopForBulletDamage set, only a real hit from something other than a bullet
    // counts: 12 points from a blast stop the vehicle, while 12 points from a bullet or a hit of 0
    // do not.
    if (m_xSaved.bDamaged && !rxNeighbours.IsBulletCamActive() && ShouldStopAndDismountPassengersOnTakingDamage() &&
        (!GetDontStopForBulletDamage() || (m_xSaved.fLastDamageAmount > 0.0f && !m_xSaved.bLastDamageWasBullet)))
        rxNeighbours.RequestStopAndDismountAllPassengers(*this, false);
    if (!GetShouldDismountPassengersOnPlayerAcquired() || m_xSaved.bHoldPassengers)
        return;
    // Having acquired the player is enough by itself. Mere awareness also needs the vehicle to be
    // stationary or the best threat to be within 25 units.
    bool bDismount = m_bAcquiredPlayer;
    if (!bDismount && m_bAwareOfPlayer)
    {
        Tolva_Vector_3 xThreat;
        // The order matters: xThreat is read only after GetBestThreatPosition has succeeded, and a
        // stationary vehicle skips the lookup.
        bDismount = bStationary || (rxNeighbours.GetBestThreatPosition(*this, xThreat) && DistanceSqd(xThreat, GetPosition()) <= kfPlayerThreatRangeSqd);
    }
    if (bDismount)
        rxNeighbours.RequestStopAndDismountAllPassengers(*this, false);
}

void ZT_ServerEntity_Vehicle::UpdateSatchelStep(bool bStationary)
{
    using namespace ZT_ServerEntity_Vehicle_Update_Local;
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    // -1 stands for no satchel weak spot. The loop ends at the first match, so a second one with
    // the same hash would be ignored.
    int iSatchel = -1;
    for (unsigned int u = 0, n = GetNumWeakSpots(); u < n && iSatchel < 0; ++u)
        if (GetWeakSpotHashID(u) == kuWeakSpotSatchel)
            iSatchel = static_cast<int>(u);
    // The state list can be shorter than the list of weak spots, so the index is checked before it
    // is used. A spot without a state counts as not on.
    bool const bSatchelOn = iSatchel >= 0 && static_cast<unsigned int>(iSatchel) < m_auWeakSpotStates.size() &&
                            m_auWeakSpotStates[static_cast<unsigned int>(iSatchel)] == kuStateOn;
    if (!bSatchelOn)
        return;
    // A disabled vehicle at rest sets the satchel off at once, wherever the client is.
    if (m_xSaved.bIncapacitated && bStationary)
    {
        rxNeighbours.ChangeSatchelChargeContainerToNewState(*this, kuStateSatchelFired, kuNoGuid);
        return;
    }
    Tolva_Vector_3 xClient;
    if (!m_bSatchelTriggerAtNode || !rxNeighbours.GetClientPosition(*this, xClient))
        return;
    // Without a brain, or with a brain that has no node, there is nothing to wait for and the
    // satchel fires as soon as a client position is known. Otherwise the client must reach the
    // node; if the node's position can't be found, nothing fires and the next frame tries again.
    unsigned int const uNode = GetBrain() ? rxNeighbours.GetBrainGamesceneNode(*this) : kuNoGuid;
    Tolva_Vector_3 xNode;
    bool bFire = !GetBrain() || uNode == kuNoGuid;
    if (!bFire && rxNeighbours.GetEntityPosition(uNode, xNode))
        bFire = DistanceSqd(xNode, xClient) < kfNodeReachedSqd;
    if (bFire)
        rxNeighbours.ChangeSatchelChargeContainerToNewState(*this, kuStateSatchelFired, kuNoGuid);
}

// The worker's half of the frame. It leaves its findings in members such as m_bAwareOfPlayer and
// m_bMovementEffectPending, and Update acts on them on the main thread.
void ZT_ServerEntity_Vehicle::ThreadedUpdate()
{
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    ZT_ServerEntity_PhysicalObject::ThreadedUpdate();
    if (!m_xSaved.bDestroyed && !m_xSaved.bDestructionPending)
    {
        rxNeighbours.ThreadedUpdateMaxSpeed(*this);
        m_bAwareOfPlayer = rxNeighbours.ThreadedHasAwarenessOfPlayer(*this);
        m_bAcquiredPlayer = rxNeighbours.ThreadedHasAcquiredPlayer(*this);
        if (IsLineOfFireClass(GetClassID()))
            rxNeighbours.ThreadedUpdateLOFList(*this);
        // Drops requests that Update has not served, before stopping for a threat is worked out
        // afresh.
        m_ucStartStopRequests = 0;
        // Effects are main-thread only: Update plays it.
        if (rxNeighbours.ThreadedHandleStoppingForThreat(*this))
            m_bMovementEffectPending = true;
    }
    float const fDt = Tolva_Timers::GetGameTime();
    // These timers run on past zero and also run for destroyed and static vehicles. A value below
    // zero means the wait is over, as UpdateSoundHorn tests for the horn.
    m_fPassengerDelay -= fDt;
    m_xSaved.fHornTimer -= fDt;
    m_xSaved.fRestartTimer -= fDt;
    m_xSaved.fThreatTimer -= fDt;
    if (m_bStatic)
        return;
    rxNeighbours.ThreadedProcessCollisions(*this);
    // Placing a body drops the physics' pairings that use it, which other
    // bodies share: the pose is recorded here and the main thread's Update
    // gives it to the body.
    if (GetPhysicsObject())
    {
        // Read after the collision step, so the recorded pose includes any move made there.
        m_xBodyPosition = GetPosition();
        m_xBodyOrientation = GetOrientation();
        m_bBodyPosePending = true;
    }
}

void ZT_ServerEntity_Vehicle::ApplyPendingBodyPose()
{
    if (!m_bBodyPosePending)
        return;
    // Cleared before the body is looked up: if the body has gone in the meantime, the pose is
    // dropped rather than kept for a later body.
    m_bBodyPosePending = false;
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxBody)
        return;
    pxBody->SetOrientation(m_xBodyOrientation, false);
    pxBody->SetFeelsGravity(true);
    pxBody->SetPosition(m_xBodyPosition);
}

// -- Horn, auto-destruct, backfire -----------------------------------------------------

void ZT_ServerEntity_Vehicle::SendToSelf(unsigned short usMsgID) const
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr);
    if (!pxMessage)
        return;
    // The vehicle is both target and subject, so the request comes back through its own message
    // handling. If no message could be created, the request is silently lost.
    pxMessage->uTargetGuid = GetGuid();
    pxMessage->uEntityGuid = GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_ServerEntity_Vehicle::UpdateSoundHorn()
{
    // Only sends the request. The timer stays below zero until RearmHorn draws a new wait, so
    // without that call the message would go out on every moving frame while avoiding.
    if (m_xSaved.bAvoiding && HasHorn() && m_xSaved.fHornTimer < 0.0f)
        SendToSelf(kusMsgHorn);
}

void ZT_ServerEntity_Vehicle::RearmHorn() { m_xSaved.fHornTimer = ZT_ServerEntity_Vehicle_Update_Local::UniformBetween(m_fHornMin, m_fHornMax); }

bool ZT_ServerEntity_Vehicle::ShouldAutoDestruct() const
{
    ZT_Vehicle_Neighbours const& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    if (!rxNeighbours.IsSurvival())
        return false;
    // A disabled vehicle that holds its passengers and has lost its main gunner can do nothing
    // more. In other cases the game mode decides.
    if (m_xSaved.bIncapacitated && m_xSaved.bHoldPassengers && !m_xSaved.bDestroyed && !m_xSaved.bDestructionPending && HasMainGunner() &&
        IsMainGunnerKilled())
        return true;
    return rxNeighbours.ModeWantsVehiclesToAutoDestruct();
}

void ZT_ServerEntity_Vehicle::SetAutoDestruct()
{
    // A repeated call must not restart a countdown that is already running.
    if (m_xSaved.bAutoDestructArmed)
        return;
    m_xSaved.bAutoDestructArmed = true;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
    {
        m_xSaved.fAutoDestructTimer = kfDefaultAutoDestructDelay;
        return;
    }
    // With the fallback limits of 3 and 6, a draw of 0.25 gives 3.75 seconds.
    m_xSaved.fAutoDestructTimer = ZT_ServerEntity_Vehicle_Update_Local::UniformBetween(pxBlueprint->GetParameterAsFloat(kuParamAutoDestructMin, 3.0f),
                                                                                       pxBlueprint->GetParameterAsFloat(kuParamAutoDestructMax, 6.0f));
}

void ZT_ServerEntity_Vehicle::UpdateAutoDestruct()
{
    // The frame that arms the countdown does not shorten it. Once armed, ShouldAutoDestruct is not
    // asked again, so the countdown goes on even if the reason for it has passed.
    if (!m_xSaved.bAutoDestructArmed)
    {
        if (ShouldAutoDestruct())
            SetAutoDestruct();
        return;
    }
    m_xSaved.fAutoDestructTimer -= Tolva_Timers::GetGameTime();
    if (m_xSaved.fAutoDestructTimer >= 0.0f)
        return;
    // Disarmed before sending, so each countdown asks for destruction once.
    m_xSaved.bAutoDestructArmed = false;
    SendToSelf(kusMsgDestroyVehicle);
}

void ZT_ServerEntity_Vehicle::StartBackfire()
{
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // Backfiring needs a living driver still aboard, and a blueprint to name the container and
    // marker.
    if (!IsDrivenClass(GetClassID()) || DriverHasDismounted() || IsDriverDead() || !pxBlueprint)
        return;
    unsigned int const uContainer = pxBlueprint->GetParameterAsHash(kuParamBackfireContainer, 0);
    unsigned int const uMarker = pxBlueprint->GetParameterAsHash(kuParamBackfireMarker, 0);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // Hash 0 means the blueprint lacks the parameter. The marker lookup comes last because it also
    // fills the position and orientation used below.
    if (uContainer == 0 || uMarker == 0 || !rxNeighbours.GetMarkerLocation(*this, uMarker, xPosition, xOrientation))
        return;
    unsigned int const uGuid = rxNeighbours.CreateBackfireContainer(*this, uContainer, kuStateOn, xPosition, xOrientation);
    // Nothing is recorded when the container could not be made, so there is neither a backfiring
    // flag nor a sound masker without a container.
    if (uGuid == kuNoGuid)
        return;
    m_xSaved.uBackfireContainerGuid = uGuid;
    m_xSaved.bBackfiring = true;
    m_xSaved.uSoundMaskerGuid = rxNeighbours.CreateSoundMasker(xPosition, pxBlueprint->GetParameterAsFloat(kuParamMaskerRadius, kfDefaultMaskerRadius));
}

void ZT_ServerEntity_Vehicle::DestroyBackfireEntities()
{
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    m_xSaved.bBackfiring = false;
    // Each guid is tested separately, so this also works when only one of the two entities exists.
    // Resetting both afterwards makes a second call destroy nothing.
    if (m_xSaved.uBackfireContainerGuid != kuNoGuid)
        rxNeighbours.DestroyEntity(m_xSaved.uBackfireContainerGuid);
    if (m_xSaved.uSoundMaskerGuid != kuNoGuid)
        rxNeighbours.DestroyEntity(m_xSaved.uSoundMaskerGuid);
    m_xSaved.uBackfireContainerGuid = kuNoGuid;
    m_xSaved.uSoundMaskerGuid = kuNoGuid;
}

void ZT_ServerEntity_Vehicle::StopBackfiring() { DestroyBackfireEntities(); }

void ZT_ServerEntity_Vehicle::SetDriverKilled()
{
    if (m_xSaved.bDriverKilled)
        return;
    // Set before OnIncapacitated is called, so a nested call returns at the guard above and the
    // vehicle is incapacitated only once.
    m_xSaved.bDriverKilled = true;
    m_bViewConesDirty = true;
    // Crew: a driven vehicle without its driver is out of the fight.
    if (IsDrivenClass(GetClassID()))
        ZT_Vehicle_Neighbours::Get().OnIncapacitated(*this);
}
