/*
 * Moves a client actor between the roles of local player, remote player, AI and disconnected
 * player, and gives it the physics body, interpolator and handlers each role needs. MakePlayer and
 * MakeAI build the body through SetUpBody and then swap the interpolator, seeded from the current
 * pose. The physics object pointer comes from the handler, so the two are set, handed over and
 * cleared together. For a local player read from a saved game, the place is taken before the body
 * and interpolator are made, and the saved body state after the last teleport.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Interpolator.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <new>

namespace ZT_ClientEntity_Actor_Roles_Local
{
namespace
{
// The proxy value for every body that is not a player's; SetUpBody passes 1 for players.
constexpr unsigned int kuProxyAI = 2;
// A remote player's pose is smoothed for this long after MakePlayer (seconds).
constexpr float kfRemoteInterpolationWindow = 20.0f;
// Counted in physics steps, and turned into seconds by GetLocalPlayerProcessNewDataIncrement.
constexpr float kfLocalPlayerStepsOfLag = 6.0f;
constexpr unsigned int kauDisconnectPresets[] = {0x05B09274u, 0xFAF8B5A7u, 0x1AF799ADu, 0x65C9E647u, 0x4476241Eu, 0x00B9C47Fu};

bool IsAdversarial() { return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()); }
} // namespace
} // namespace ZT_ClientEntity_Actor_Roles_Local

// -------------------------------------------------------------------------
// The physics-object handler.

void ZT_ClientEntity_Actor::CreateDefaultPhysicsHandler()
{
    // Removes the old handler first, since the assignment below would otherwise lose the only
    // pointer to it.
    DeletePhysicsHandler();
    m_pxPhysicsHandler = new (std::nothrow) ZT_Actor_PhysicsObjectHandler(GetGuid(), ZT_Actor_PhysicsObjectHandler::kiTypeOther,
                                                                          ZT_ClientEntity_Actor_Roles_Local::kuProxyAI, m_usCollisionFlags);
    // A failed allocation leaves both pointers null. A handler may also come without an object, so
    // callers test the two separately.
    m_pxPhysicsObject = m_pxPhysicsHandler ? m_pxPhysicsHandler->GetPhysicsObject() : nullptr;
    if (!m_pxPhysicsObject)
        return;
    m_pxPhysicsObject->SetGravityScale(kfGravityScale);
    m_pxPhysicsObject->SetActorsDontPushMe(true);
    m_pxPhysicsObject->SetActorDontPushActors(true);
    m_pxPhysicsObject->SetInvMass(kfInverseMass);
}

// Without a body of its own the actor answers with the base class's handle.
int ZT_ClientEntity_Actor::GetPhysicsObjectHandle() const
{
    return m_pxPhysicsObject ? m_pxPhysicsObject->GetHandle() : ZT_ClientEntity_PhysicalObject::GetPhysicsObjectHandle();
}

// The object was obtained from the handler and is not deleted on its own; its pointer is cleared
// too so that nothing reaches it afterwards. Calling this with no handler does nothing harmful, as
// deleting null is allowed.
void ZT_ClientEntity_Actor::DeletePhysicsHandler()
{
    delete m_pxPhysicsHandler;
    m_pxPhysicsHandler = nullptr;
    m_pxPhysicsObject = nullptr;
}

// Resets an existing handler to the role, or makes one with the role's
// body settings.
void ZT_ClientEntity_Actor::SetUpBody(int iType, unsigned int uDescriptor, unsigned int uGroups, unsigned int uCollidesWith, bool bPlayer)
{
    unsigned int const uProxy = bPlayer ? 1u : ZT_ClientEntity_Actor_Roles_Local::kuProxyAI;
    // Judged by the object, not the handler: a handler that has no object is thrown away and made
    // anew.
    bool const bFresh = m_pxPhysicsObject == nullptr;
    if (bFresh)
        CreateDefaultPhysicsHandler();
    if (!m_pxPhysicsHandler)
        return;
    // Also needed for a fresh handler, which was created with the default type and the AI proxy
    // whatever the role. Reset then gives it the role's type, descriptor and proxy.
    m_pxPhysicsHandler->Reset(iType, uDescriptor, uProxy, m_usCollisionFlags);
    if (!m_pxPhysicsObject)
        return;
    m_pxPhysicsObject->SetCollisionGroups(uGroups);
    m_pxPhysicsObject->SetCollisionGroupsToCollideWith(uCollidesWith);
}

void ZT_ClientEntity_Actor::MakeLocalPlayerBody()
{
    // Set before SetUpBody, which passes these flags on to the handler.
    m_usCollisionFlags |= kusCollisionPlayerOwned;
    SetUpBody(ZT_Actor_PhysicsObjectHandler::kiTypeLocalPlayer, kuLocalDescriptor, kuCollisionGroupsPlayer, kuCollidesWithPlayer, true);
    if (!m_pxPhysicsObject)
        return;
    // Repeated here because SetUpBody keeps an existing body, and such a body does not go through
    // CreateDefaultPhysicsHandler again.
    m_pxPhysicsObject->SetGravityScale(kfGravityScale);
    m_pxPhysicsObject->SetActorsDontPushMe(true);
    m_pxPhysicsObject->SetActorDontPushActors(true);
    m_pxPhysicsObject->SetInvMass(kfInverseMass);
    m_pxPhysicsObject->SetReportEnvironmentCollisions(true);
    m_pxPhysicsObject->TeleportTo(GetCurrentPosition());
    m_pxPhysicsObject->SetOrientation(GetCurrentOrientation(), false);
    // The handler is given the same orientation as the object, so the two start in agreement.
    m_pxPhysicsHandler->SetOrientationPassedIntoPhysics(GetCurrentOrientation());
    // A handler made while the actor is already on a gamescene has not been told so:
    // SetPlayerOnGS2 acts only when the flag changes.
    if (m_uRoleFlags & kuRoleOnGamescene)
        m_pxPhysicsHandler->SetExternalControl(true);
}

// Leaves the body unplaced; MakePlayer teleports it to the actor's pose once the blueprint has
// been applied.
void ZT_ClientEntity_Actor::MakeRemotePlayerBody()
{
    m_usCollisionFlags |= kusCollisionPlayerOwned;
    SetUpBody(ZT_Actor_PhysicsObjectHandler::kiTypeOther, kuOtherDescriptor, kuCollisionGroupsPlayer, kuCollidesWithPlayer, true);
}

float ZT_ClientEntity_Actor::GetLocalPlayerProcessNewDataIncrement()
{
    // Worked out on the first call and kept, so a later change of the time step has no effect
    // here. With a step of 1/60 second the result is 0.1 second.
    static float const s_fIncrement = ZT_ClientEntity_Actor_Roles_Local::kfLocalPlayerStepsOfLag * Tolva_Physics_System::GetTimeStep();
    return s_fIncrement;
}

// The lag and the extrapolation limit are set before the teleport, so that
// its sample already carries the lag.
void ZT_ClientEntity_Actor::ReplaceInterpolator(bool bCubic, unsigned int uEntries, bool bLocalPlayer)
{
    // The new interpolator starts from the pose the actor has now, so the swap itself does not
    // move it.
    Tolva_Vector_3 const xPosition = GetCurrentPosition();
    Tolva_Matrix_3x3 const xOrientation = GetCurrentOrientation();
    auto* const pxInterpolator = new (std::nothrow) Tolva_PosAndOriInterpolator;
    // If the allocation fails, the old interpolator stays in place.
    if (!pxInterpolator)
        return;
    // Zero means the interpolator keeps its own default length; MakeAI uses that on the server.
    if (uEntries)
        pxInterpolator->SetTotalEntries(uEntries);
    pxInterpolator->SetUseCubicSplineInterpolation(bCubic);
    if (bLocalPlayer)
    {
        // A limit of zero is paired with the lag: the local player is shown slightly in the past
        // and not carried beyond its newest sample.
        pxInterpolator->SetExtrapolationLimit(0.0f);
        pxInterpolator->SetTimeOffset(GetLocalPlayerProcessNewDataIncrement());
    }
    pxInterpolator->TeleportTo(xPosition, xOrientation, Tolva_Timers::GetServerAbsoluteTime(), nullptr);
    SetInterpolator(pxInterpolator);
}

// Hands the handler and its object to the caller, who is responsible for them until
// ReturnPhysicsHandler. Whatever the two references held before is overwritten.
void ZT_ClientEntity_Actor::AcquirePhysicsHandler(ZT_Actor_PhysicsObjectHandler*& rpxHandler, Tolva_Physics_Object*& rpxObject)
{
    rpxHandler = m_pxPhysicsHandler;
    rpxObject = m_pxPhysicsObject;
    // Cleared before SetPlayerOnGS2, which therefore finds no handler and only sets the flag; the
    // external control of the handed-over handler is left to the caller.
    m_pxPhysicsHandler = nullptr;
    m_pxPhysicsObject = nullptr;
    SetPlayerOnGS2(true);
}

void ZT_ClientEntity_Actor::ReturnPhysicsHandler(ZT_Actor_PhysicsObjectHandler*& rpxHandler, Tolva_Physics_Object*& rpxObject)
{
    // Runs before the pointers are put back, so it reaches only a handler the actor made in the
    // meantime, not the one being returned.
    SetPlayerOnGS2(false);
    // A handler the actor made meanwhile gives way to its own.
    if (rpxHandler != m_pxPhysicsHandler)
        DeletePhysicsHandler();
    m_pxPhysicsHandler = rpxHandler;
    m_pxPhysicsObject = rpxObject;
    // Clearing the caller's pointers leaves the actor as the single holder. If the caller passes
    // null, the actor ends up without a body.
    rpxHandler = nullptr;
    rpxObject = nullptr;
}

void ZT_ClientEntity_Actor::SetPlayerOnGS2(bool bOn)
{
    // Does nothing when the state is already as asked, so external control is switched only on a
    // real change.
    if (((m_uRoleFlags & kuRoleOnGamescene) != 0) == bOn)
        return;
    // The flag is kept even without a handler; MakeLocalPlayerBody reads it when it builds one
    // later.
    SetRoleFlag(kuRoleOnGamescene, bOn);
    if (m_pxPhysicsHandler)
        m_pxPhysicsHandler->SetExternalControl(bOn);
}

void ZT_ClientEntity_Actor::SetActorCollisionDescriptor(unsigned int uLocalHash, unsigned int uOtherHash)
{
    // Without a handler the descriptor is dropped, not stored for a later body.
    if (m_pxPhysicsHandler)
        m_pxPhysicsHandler->SetCollisionDescriptor(IsLocalPlayer() ? uLocalHash : uOtherHash);
}

// -------------------------------------------------------------------------
// Role changes.

// The create message carries the place in the network's compressed form (a
// few centimetres off): a local player's half made from a saved game, whose
// body it makes and moves, stands where its server half on this machine
// was read to the last digit, facing as it faced itself when saved (it
// turns by itself: its server half's orientation does not follow it).
void ZT_ClientEntity_Actor::TakeSavedPlaceFromServerHalf()
{
    if (!HasState(kusStateFromSaveBuffer))
        return;
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid());
    // A server half that has a physics object of its own is not used as the source of the place.
    if (!pxServer || pxServer->GetPhysicsObject())
        return;
    Tolva_Vector_3 const xPosition = pxServer->GetPosition();
    // The saved facing wins where one is held; otherwise the server half's orientation is used.
    Tolva_Matrix_3x3 const xOrientation =
        pxServer->GetSavedClientFacing().bHeld ? pxServer->GetSavedClientFacing().xOrientation : pxServer->GetOrientation();
    // A pose with a NaN or infinity is ignored, and the actor keeps the place from its create
    // message.
    if (Tolva_IsFinite(xPosition) && Tolva_IsFinite(xOrientation))
        ZT_ClientEntity_PhysicalObject::TeleportTo(xPosition, xOrientation);
}

// An AI half follows its server half's published poses two frames behind
// them (its worker copies the last one into the interpolator, which shows it
// from the next frame): a saved game's half shows what the saved one showed
// in the frame it was saved and goes on from the saved one's samples, not
// from its server half's place.
bool ZT_ClientEntity_Actor::GetShownPose(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3& rxVelocity,
                                         Tolva_PosAndOriInterpolator_State& rxRing) const
{
    Tolva_PosAndOriInterpolator const* const pxInterpolator = GetInterpolator();
    // On false the position, orientation and velocity are left untouched, so the caller must not
    // read them.
    if (!IsAIActor() || !pxInterpolator || !pxInterpolator->GetState(rxRing))
        return false;
    Tolva_Entity_Renderable::GetShownPose(rxPosition, rxOrientation, rxVelocity);
    return true;
}

// Has to come after the role's ReplaceInterpolator, since a later swap would discard the restored
// samples.
void ZT_ClientEntity_Actor::TakeSavedShownPoseFromServerHalf()
{
    ZT_ServerEntity_Actor* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid());
    Tolva_PosAndOriInterpolator* const pxInterpolator = GetInterpolator();
    ZT_ServerEntity_Actor::SavedShownPose xSaved;
    // Tested in this order so that the server half is not asked for its saved pose when there is
    // no interpolator to receive it.
    if (!pxServer || !pxInterpolator || !pxServer->TakeSavedShownPose(xSaved))
        return;
    // A ring of another length or mode (another machine's half) is not
    // taken: the half then starts from its server half's place.
    if (pxInterpolator->RestoreState(xSaved.xRing))
        HoldPoseThisFrame(xSaved.xPosition, xSaved.xOrientation, xSaved.xVelocity);
}

// The body a saved game's server half was read with is this half's: its
// contact flags, stillness, pairing order and step history, given once its
// pose is set.
void ZT_ClientEntity_Actor::TakeSavedBodyFromServerHalf()
{
    if (!HasState(kusStateFromSaveBuffer) || !m_pxPhysicsObject)
        return;
    if (ZT_ServerEntity_Actor* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid()))
        pxServer->GiveSavedBodyTo(*m_pxPhysicsObject);
}

// Turns the actor into the puppet of the given player info. The order matters: a saved place
// first, then body and interpolator, which read the current pose, then the blueprint, and last the
// teleport of the finished body. Calling it again with the current guid does nothing.
void ZT_ClientEntity_Actor::MakePlayer(unsigned int uPlayerInfoGuid)
{
    using namespace ZT_ClientEntity_Actor_Roles_Local;
    if (uPlayerInfoGuid == m_uPlayerInfoGuid)
        return;
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    // Read once, before the guid and the role flags change, so every later branch works from the
    // same answer.
    bool const bLocal = IsLocalPlayer();
    m_uLastPlayerInfoGuid = m_uPlayerInfoGuid;
    m_uPlayerInfoGuid = uPlayerInfoGuid;
    SetRoleFlag(kuRolePlayer, true);
    SetRoleFlag(kuRoleAI, false);
    // The move direction interpolator belongs to the AI role; MakeAI makes it again when needed.
    delete m_pxMoveDirectionInterpolator;
    m_pxMoveDirectionInterpolator = nullptr;
    if (bLocal)
    {
        TakeSavedPlaceFromServerHalf();
        if (IsAdversarial())
            rxNeighbours.ResetInputHandler(*this);
        EnsureHandler(kHandlerDefuse);
        // On the server a local player on a gamescene gets no client body. On any other machine,
        // or off the gamescene, the body is built.
        if ((m_uRoleFlags & kuRoleOnGamescene) && ZT_Settings::s_bIsServer)
            DeletePhysicsHandler();
        else
            MakeLocalPlayerBody();
        // Five entries without the cubic spline and with the local lag; a remote player gets nine
        // entries with the spline and no lag.
        ReplaceInterpolator(false, 5, true);
    }
    else
    {
        MakeRemotePlayerBody();
        ReplaceInterpolator(true, 9, false);
        // Switching at server time 100 sets the deadline to 120.
        m_fRemoteInterpolationDeadline = Tolva_Timers::GetServerAbsoluteTime() + kfRemoteInterpolationWindow;
    }
    delete m_pxPlayerDirection;
    m_pxPlayerDirection = new (std::nothrow) Tolva_Interpolator_RotateVector<Tolva_Vector_3>;
    if (m_pxPlayerDirection)
    {
        // The current value and both ends are the same forward direction, so the interpolator
        // starts at rest instead of turning from an unset vector.
        m_pxPlayerDirection->SetCurrentValue(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
        m_pxPlayerDirection->SetValues(Tolva_Vector_3(0.0f, 0.0f, 1.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    }
    InitFromBlueprint();
    if (m_pxPhysicsObject)
    {
        // Done for both kinds of player after InitFromBlueprint; for a remote player this is the
        // first time its body is placed.
        m_pxPhysicsObject->TeleportTo(GetCurrentPosition());
        m_pxPhysicsObject->SetOrientation(GetCurrentOrientation(), false);
        if (bLocal)
            TakeSavedBodyFromServerHalf();
    }
    if (bLocal)
    {
        InitialiseCharacterSkillTreePerks();
        static constexpr HandlerSlot kaeLocal[] = {kHandlerHUD, kHandlerWeaponUpgradeInfo, kHandlerMoveTests, kHandlerHeartRate};
        for (HandlerSlot eSlot : kaeLocal)
            EnsureHandler(eSlot);
        rxNeighbours.IgnoreOcclusion(GetGuid());
    }
    // The reverse of MakeAI, which deletes the ghost image handler and ensures the AI direction
    // one.
    EnsureHandler(kHandlerGhostImage);
    DeleteHandler(kHandlerAIDirection);
}

// Finds the player info whose puppet is this actor and takes the first match. With no match the
// actor keeps its present role.
void ZT_ClientEntity_Actor::MakePlayer()
{
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
        if (xIt.GetCurrent()->GetPuppetGuid() == GetGuid())
        {
            MakePlayer(xIt.GetCurrent()->GetGuid());
            return;
        }
}

void ZT_ClientEntity_Actor::MakeAI(unsigned int uPlayerInfoGuid)
{
    // Only a real, unchanged guid returns early. An actor with no player info must still get
    // through, or it could not be made an AI at all.
    if (uPlayerInfoGuid != kuNoGuid && uPlayerInfoGuid == m_uPlayerInfoGuid)
        return;
    // Keeps the last guid from being overwritten on a repeated call: going from 7 to none records
    // 7, and a second call with none leaves 7 there.
    if (uPlayerInfoGuid != m_uPlayerInfoGuid)
        m_uLastPlayerInfoGuid = m_uPlayerInfoGuid;
    m_uPlayerInfoGuid = uPlayerInfoGuid;
    DeleteHandler(kHandlerHUD);
    DeleteHandler(kHandlerWeaponUpgradeInfo);
    DeleteHandler(kHandlerGhostImage);
    EnsureHandler(kHandlerAIDirection);
    if (!m_pxMoveDirectionInterpolator)
        m_pxMoveDirectionInterpolator = new (std::nothrow) ZT_Direction_Interpolator(m_xMovementDirection);
    // On the server the client half of an AI carries no body; other machines build one.
    if (ZT_Settings::s_bIsServer)
        DeletePhysicsHandler();
    else
    {
        // Cleared before SetUpBody passes the flags on, so the reused body no longer counts as
        // player-owned. The cast is there because the complement is computed as an int.
        m_usCollisionFlags &= static_cast<unsigned short>(~kusCollisionPlayerOwned);
        SetUpBody(ZT_Actor_PhysicsObjectHandler::kiTypeOther, GetDefaultCollisionDescriptor(), kuCollisionGroupsAI, kuCollidesWithAI, false);
    }
    ReplaceInterpolator(true, ZT_Settings::s_bIsServer ? 0u : 3u, false);
    // The role flags change last here, unlike in MakePlayer, so the calls above still run with the
    // previous ones set.
    SetRoleFlag(kuRolePlayer, false);
    SetRoleFlag(kuRoleAI, true);
}

// Detaches the actor from its player but leaves it in the world. In adversarial games it also
// becomes a ragdoll, unless it already is one.
void ZT_ClientEntity_Actor::DisconnectPlayer()
{
    using namespace ZT_ClientEntity_Actor_Roles_Local;
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    // A second call finds no guid and so leaves the last real one in place.
    if (m_uPlayerInfoGuid != kuNoGuid)
        m_uLastPlayerInfoGuid = m_uPlayerInfoGuid;
    m_uPlayerInfoGuid = kuNoGuid;
    if (!IsInvisible() && IsEntityActive() && !IsOnUpdateableList())
        AddToUpdateableList();
    // -1 marks a slot with no sound playing.
    if (m_aiLoopingSounds[1] != -1)
        StopSoundEvent(&m_aiLoopingSounds[1]);
    static constexpr HandlerSlot kaeGone[] = {kHandlerHUD, kHandlerMoveTests, kHandlerHeartRate, kHandlerGhostImage};
    for (HandlerSlot eSlot : kaeGone)
        DeleteHandler(eSlot);
    // Asked before the local player flag is cleared below, since these presets concern only the
    // local player.
    if (IsLocalPlayer())
        UnqueueMixerPresets(kauDisconnectPresets, sizeof kauDisconnectPresets / sizeof kauDisconnectPresets[0]);
    SetRoleFlag(kuRoleLocalPlayer, false);
    if (!IsAdversarial())
        return;
    // The neighbours are asked only while the cache says no; once true, the cached answer stands.
    if (!m_bRagdollCache)
        m_bRagdollCache = rxNeighbours.IsRagdoll(*this);
    if (m_bRagdollCache)
        return;
    // Marks only a ragdoll made by the disconnect; an actor that was one already returned above
    // without the flag.
    SetRoleFlag(kuRoleRagdolledOnDisconnect, true);
    rxNeighbours.MakeRagdoll(*this);
    m_bRagdollCache = true;
}
