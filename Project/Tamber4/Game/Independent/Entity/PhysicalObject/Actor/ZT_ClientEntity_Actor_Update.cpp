/*
 * Applies a server update message to a client-side actor. ProcessClientUpdate first decides
 * whether the message may move the actor, then applies the physical part, the fields shared by all
 * actors and the AI or player fields. An actor with health left and no ragdoll goes on to control,
 * remote fields and times. Stored start and change times, compared with server time, let a recent
 * local change or a running animation hold out against a message for a while. Floats from the
 * message are mostly tested for being finite before they replace a stored value.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>

namespace ZT_ClientEntity_Actor_Update_Local
{
namespace
{
typedef ZT_Message_Actor_ClientUpdate U;

// The kuA_ and kuB_ constants are masks for the message's first and second state words.
// kuC_AimMoveShift is a shift count instead: shift the third word by it, then mask with 15.
constexpr unsigned int kuA_OnGamescene = 1u << 14;
constexpr unsigned int kuA_RemoteFlag15 = 1u << 15;
constexpr unsigned int kuA_Mirror16 = 1u << 16;
constexpr unsigned int kuA_FlagCarrier = 1u << 18;
constexpr unsigned int kuA_SoundMasked = 1u << 13;
constexpr unsigned int kuA_BeingRevived = 1u << 8;
constexpr unsigned int kuA_PositionFromCommands = 1u << 3;
constexpr unsigned int kuA_Visible = 1u << 4;
constexpr unsigned int kuC_AimMoveShift = 5;   // 4 bits
// A slope leg closes its gap at twice the gap per second.
constexpr float kfSlopeRate = 2.0f;
constexpr unsigned int kuB_AnimationSetsPosition = 1u << 30;
constexpr unsigned int kuStanceIncapacitated = 3;
constexpr unsigned int kuStateLeap = 10;
constexpr unsigned int kuStateImpact = 12;
constexpr unsigned int kuStateLadderOn = 13;
constexpr unsigned int kuStateOnLadder = 14;
constexpr unsigned int kuStateFalling = 11;
constexpr float kfStuckTime = 2.0f;
constexpr float kfLadderHold = 0.52f;
// The ladder sequence that lets go into a fall.
constexpr unsigned int kuLadderFallSequence = 0x8EC95699u;
// Serves two waits: how long a local traversal change outlives differing messages, and how long a
// leap is protected from a return to state 0.
constexpr float kfHold = 0.12f;
constexpr float kfFacingChange = 0.001f;
constexpr float kfTimeChange = 1.0f;

// Traversal states in which a 0 from the server is not believed at once; TraversalMayProceed makes
// it wait.
bool IsEntryState(unsigned int uState)
{
    return uState == 1 || uState == 4 || uState == 6 || uState == 13 || (uState >= 16 && uState <= 19);
}

bool IsFinite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Not a number fails both comparisons and comes back unchanged, so test with IsFinite first.
float Clamp1(float f) { return f > 1.0f ? 1.0f : (f < -1.0f ? -1.0f : f); }

// The first four client player infos in table order; 999 for the rest.
void GatherPlayerGuids(unsigned int (&ruGuids)[U::kuPlayerSlots])
{
    // The same counter runs through both loops, so every slot gets a value. With two players,
    // slots 0 and 1 hold their guids and the remaining slots hold kuNoGuid.
    unsigned int u = 0;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true); xIt.GetCurrent() && u < U::kuPlayerSlots;
         xIt.Next())
        ruGuids[u++] = xIt.GetCurrent()->GetGuid();
    for (; u < U::kuPlayerSlots; ++u)
        ruGuids[u] = U::kuNoGuid;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Update_Local

bool ZT_ClientActor_Neighbours::IsPlayingLadderSequence(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    unsigned int uSequence = 0;
    bool bRunning = false;
    if (!ZT_ClientActor_FrameNeighbours::Get().GetActiveSequence(rxActor, uSequence, bRunning))
        return false;
    // bRunning is not looked at here, so a ladder sequence that is active but not running still
    // counts. IsPlayingLadderFall is stricter.
    return uSequence == 0x88467263u || uSequence == 0x42CE9ED9u || uSequence == kuLadderFallSequence;
}

bool ZT_ClientActor_Neighbours::IsPlayingLadderFall(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    unsigned int uSequence = 0;
    bool bRunning = false;
    // GetActiveSequence has to stand first: it fills bRunning and uSequence, which the later
    // operands read.
    return ZT_ClientActor_FrameNeighbours::Get().GetActiveSequence(rxActor, uSequence, bRunning) && bRunning &&
           uSequence == kuLadderFallSequence;
}

void ZT_ClientEntity_Actor::SetAimDirection(Tolva_Vector_3 const& rxDirection, float)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    // A direction that is not a number would pass every clamp after it.
    if (!IsFinite(rxDirection))
        return;
    // Each component is limited on its own and the result is not normalised: (2, 0, 0) becomes (1,
    // 0, 0), while (1, 1, 0) stays as it is, longer than one.
    m_xAimDirection = Tolva_Vector_3(Clamp1(rxDirection.x), Clamp1(rxDirection.y), Clamp1(rxDirection.z));
}

void ZT_ClientEntity_Actor::ProcessClientUpdate(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime, bool bTakePosition)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    ++m_uClientUpdatesTaken;
    bool bHold = false;
    // Decided before anything is stored, because DecidePosition reads the control byte and role
    // flags that ApplyControl and ApplyRemoteFields overwrite further down. The decision therefore
    // rests on the values left by earlier messages.
    bool const bTake = DecidePosition(rxUpdate, bTakePosition, bHold);
    unsigned int const uA = rxUpdate.m_uStateBitsA;
    if (!ZT_Settings::s_bIsServer && IsPlayer())
        SetPlayerOnGS2((uA & kuA_OnGamescene) != 0);
    SetRoleFlag(kuRoleMirroredA16, (uA & kuA_Mirror16) != 0);
    Tolva_Vector_3 const& rxLook = rxUpdate.m_xHeadLookDirection;
    // The length test keeps a zero vector away from GetNormalised; such a message leaves the head
    // look as it was.
    if (Handler(kHandlerAnimation) && IsFinite(rxLook) && rxLook.MagnitudeSqd() > 0.0f)
    {
        Tolva_Vector_3 const xLook = rxLook.GetNormalised();
        ZT_ClientActor_Neighbours::Get().SetHeadLookDirection(*this, xLook.x, xLook.y, xLook.z);
    }
    ApplyPhysicalPart(rxUpdate, fTime, bTake, bHold);
    ApplySharedFields(rxUpdate, fTime);
    // An actor that is still AI here takes the AI path even if the message marks it as a player,
    // since its kind is only changed later, in ApplyControl.
    if (IsAIActor() || !(uA & U::kuA_IsPlayer))
        ApplyAIFields(rxUpdate, fTime);
    else
    {
        ApplySoundMasking((uA & kuA_SoundMasked) != 0);
        m_xPropertyMembers.uLastKnownPositionState = rxUpdate.m_ucLastKnownPositionState;
    }
    // From here on a dead or ragdolled actor keeps its old control byte, stance, speed, traversal
    // state and times. The position and the shared fields have already been applied.
    if (GetHealth() <= 0.0f || m_bRagdollCache)
        return;
    // Must precede ApplyRemoteFields and ApplyTimes: it can turn the actor into a player or an AI,
    // and both of them branch on that.
    ApplyControl(rxUpdate);
    if (!IsLocalActor())
        ApplyRemoteFields(rxUpdate, fTime);
    if (IsPlayer() && !IsLocalPlayer() && m_pxPhysicsObject)
        m_pxPhysicsObject->SetIgnore(false);
    // Comes last because the bleed-out time is accepted only in the incapacitated stance, which
    // this same message may just have set.
    ApplyTimes(rxUpdate);
}

bool ZT_ClientEntity_Actor::DecidePosition(ZT_Message_Actor_ClientUpdate const& rxUpdate, bool bTakePosition, bool& rbHold)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    rbHold = false;
    bool bWanted = bTakePosition;
    // Another machine's player moves by the server's word: its control byte
    // does not hold its position back.
    bool const bRemotePlayer = IsPlayer() && !IsLocalPlayer();
    // With a non-zero control byte the server's position counts only while
    // kuRolePositionFromServer is set and no death animation plays. With a zero byte the caller's
    // wish stands.
    if (m_ucControlBits && !bRemotePlayer)
        bWanted = bWanted && (m_uRoleFlags & kuRolePositionFromServer) && !(m_uRoleFlags & kuRoleDeathAnimation);
    Tolva_Animation_Layer_SequenceManager const* const pxManager = GetActiveSequenceManager();
    // An animation that sets the position directly wins over the message. Both this exit and the
    // next one clear the hold, so a later hold starts with its full length.
    if (!bWanted || (pxManager && pxManager->IsPositionSetDirectly()))
    {
        m_fHoldStart = -1.0f;
        return false;
    }
    // An AI actor counts as local on the server, a player on its own machine. Local actors are
    // never put on hold.
    bool const bLocal = IsPlayer() ? IsLocalPlayer() : ZT_Settings::s_bIsServer;
    if (!(rxUpdate.m_uStateBitsB & kuB_AnimationSetsPosition) || bLocal || !GetInterpolator())
    {
        m_fHoldStart = -1.0f;
        return true;
    }
    // A remote player whose animation places it: its position waits.
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // Negative means no hold is running. The start is set by the first held message only; if each
    // message restarted it, the hold would never run out.
    if (m_fHoldStart < 0.0f)
        m_fHoldStart = fNow;
    if (fNow - m_fHoldStart < kfPositionHold)
    {
        // Tells a held position from a refused one: both return false, but only a hold makes
        // ApplyPhysicalPart feed the interpolator.
        rbHold = true;
        return false;
    }
    // The hold has run out and its start is kept, so following messages are taken too, even with
    // the animation bit still set, until one of the exits above resets it.
    return true;
}

void ZT_ClientEntity_Actor::ApplyPhysicalPart(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime, bool bTake, bool bHold)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    bool const bFromCommands = (rxUpdate.m_uStateBitsA & kuA_PositionFromCommands) != 0;
    ZT_Message_ActorPhysicalObject_ClientUpdate const& xPart = rxUpdate.m_xPhysicalObject;
    // A position that comes from commands is withheld from the base class, because it goes to the
    // interpolator below under its command time instead of fTime.
    ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(xPart, fTime, bTake && !bFromCommands);
    // The server sends the actor's visible flag: invisible when it is clear.
    SetInvisibleFlag((rxUpdate.m_uStateBitsA & kuA_Visible) == 0);
    Tolva_PosAndOriInterpolator* const pxInterpolator = GetInterpolator();
    if (!pxInterpolator)
        return;
    // During a hold the interpolator gets its own last reported position and orientation under the
    // new time, so its data stays current while the body is given nowhere new to go.
    if (bTake && bFromCommands)
        pxInterpolator->ProcessNewData(xPart.xPosition, xPart.xOrientation, rxUpdate.m_fCommandTime, nullptr);
    else if (bHold)
        pxInterpolator->ProcessNewData(pxInterpolator->GetLastReportedPosition(), pxInterpolator->GetLastReportedOrientation(),
                                       bFromCommands ? rxUpdate.m_fCommandTime : fTime, nullptr);
}

void ZT_ClientEntity_Actor::ApplySharedFields(ZT_Message_Actor_ClientUpdate const& rxUpdate, float)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    m_uStateBitsA = rxUpdate.m_uStateBitsA;
    m_uStateBitsB = rxUpdate.m_uStateBitsB;
    m_uStateBitsC = rxUpdate.m_uStateBitsC;
    // Keeps the low five bits: 0xE3 is stored as 0x03.
    m_xPropertyMembers.uDesignerFlags = rxUpdate.m_uDesignerFlags & 0x1Fu;
    GetEquipment(0).SetSyncDataIncoming(rxUpdate.m_xSyncData);
    if (ZT_GameMode::IsFlagBased(ZT_Settings::GetGameMode()))
    {
        bool const bCarrier = (rxUpdate.m_uStateBitsA & kuA_FlagCarrier) != 0;
        // Neighbours hear of the flag only when carrying starts or stops, not with each message,
        // so the comparison must run before m_bFlagCarrier is overwritten. The reported time is
        // the pick-up time plus the capture time: 100 and 30 give 130.
        if (bCarrier != m_bFlagCarrier)
        {
            ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
            rxNeighbours.ReportFlagStatus(*this, bCarrier, rxUpdate.m_fFlagPickUpTime + static_cast<float>(ZT_Settings::s_uCTFCaptureTime));
            if (!bCarrier)
                rxNeighbours.DestroyFlagAttachment(*this);
        }
        m_bFlagCarrier = bCarrier;
        m_fFlagPickUpTime = rxUpdate.m_fFlagPickUpTime;
    }
    // Without this test a repeated message would copy the current alert state over the previous
    // one.
    if (rxUpdate.m_uAlertState != m_uAlertState)
    {
        m_uPreviousAlertState = m_uAlertState;
        m_uAlertState = rxUpdate.m_uAlertState;
    }
    if (std::isfinite(rxUpdate.m_fSlopeOrPitch))
    {
        float const fNow = Tolva_Timers::GetServerAbsoluteTime();
        // Read before the leg's fields change, since it is computed from them. The new leg thus
        // starts at the value now shown and nothing jumps: on a leg from 0 to 10, a quarter second
        // in, the value is 5, and a new target of 20 gives a leg from 5 to 20.
        m_fSlopeFrom = GetSlopeOrPitch(fNow);
        m_fSlopeTo = rxUpdate.m_fSlopeOrPitch;
        m_fSlopeLegStart = fNow;
    }
}

float ZT_ClientEntity_Actor::GetSlopeOrPitch(float fServerTime) const
{
    // Rate 2 x gap: the leg ends half a second after it starts.
    float const fDone = (fServerTime - m_fSlopeLegStart) * ZT_ClientEntity_Actor_Update_Local::kfSlopeRate;
    // Past its end a leg returns the target exactly, and before its start the starting value, so
    // the result never overshoots.
    if (fDone >= 1.0f)
        return m_fSlopeTo;
    return fDone <= 0.0f ? m_fSlopeFrom : m_fSlopeFrom + (m_fSlopeTo - m_fSlopeFrom) * fDone;
}

void ZT_ClientEntity_Actor::ApplyAIFields(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    m_xPropertyMembers.uLastKnownPositionState = rxUpdate.m_ucLastKnownPositionState;
    m_uCurrentTargetGuid = rxUpdate.m_uBestThreatGuid;
    // Replaces just the could-see bits; interaction flags outside the mask survive.
    m_uInteractionFlags = (m_uInteractionFlags & ~kuInteractCouldSeeMask) | ((rxUpdate.m_uStateBitsA >> U::kuA_CouldSeeShift) & kuInteractCouldSeeMask);
    Tolva_Vector_3 const& rxFacing = rxUpdate.m_xFacingDirection;
    // Differences shorter than the threshold are ignored. The comparison is with the stored
    // direction, not the last one received, so a slow drift is taken once it has added up.
    if (IsFinite(rxFacing) && (rxFacing - m_xFacingDirection).Magnitude() >= kfFacingChange)
        m_xFacingDirection = rxFacing;
    ApplyAcquiringTimers(rxUpdate, fTime);
    // SetDressingChange stamps the same time, so a message no newer than a directly set change
    // cannot undo it.
    if (fTime > m_fLastDressingTime)
    {
        m_uDressingAnimation = rxUpdate.m_uDressingAnimation;
        if (std::isfinite(rxUpdate.m_fDressingParameter))
            m_fDressingParameter = rxUpdate.m_fDressingParameter;
        m_fLastDressingTime = fTime;
    }
}

void ZT_ClientEntity_Actor::SetDressingChange(unsigned int uAnimation, float fValue, float fTime)
{
    m_uDressingAnimation = uAnimation;
    if (std::isfinite(fValue))
        m_fDressingParameter = fValue;
    m_fLastDressingTime = fTime;
}

void ZT_ClientEntity_Actor::SetAimMoveTypeChange(unsigned int uType, float fTime)
{
    // The type travels in the updates' four bits.
    m_uAimMoveType = uType & 15u;
    // Makes ApplyRemoteFields skip the aim-move fields of messages that are not newer than this
    // change.
    m_fLastAimMoveTime = fTime;
}

void ZT_ClientEntity_Actor::ApplyAcquiringTimers(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    unsigned int auGuids[U::kuPlayerSlots];
    GatherPlayerGuids(auGuids);
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // A negative fTime carries no usable sample time, so the current server time stands in.
    float const fSample = fTime < 0.0f ? fNow : fTime;
    for (unsigned int u = 0; u < U::kuPlayerSlots; ++u)
    {
        U::AcquiringTimer const xPair = rxUpdate.GetPlayerAcquiringTimer(auGuids[u]);
        float (&rafTimers)[2] = m_afAcquiringTimers[u];
        float (&rafTimes)[2] = m_afAcquiringTimes[u];
        // While the type stays the same, the two entries hold the latest two samples, with
        // m_auAcquiringNext naming the one to overwrite. From times 10 and -1 with next 1, a
        // sample at 10.1 fills entry 1 and one at 10.2 replaces entry 0. Samples not newer than
        // both are dropped.
        if (xPair.uType == m_auAcquiringTypes[u])
        {
            float const fNewest = rafTimes[0] > rafTimes[1] ? rafTimes[0] : rafTimes[1];
            if (fSample > fNewest)
            {
                unsigned int const uNext = m_auAcquiringNext[u] & 1u;
                rafTimers[uNext] = xPair.fTimer;
                rafTimes[uNext] = fSample;
                m_auAcquiringNext[u] = uNext ^ 1u;
            }
            continue;
        }
        // A new type starts over: both entries get the same timer, so nothing of the old type
        // remains. The -1 marks entry 1 as the older, and it is filled next.
        rafTimers[0] = rafTimers[1] = xPair.fTimer;
        rafTimes[0] = fNow;
        rafTimes[1] = -1.0f;
        m_auAcquiringNext[u] = 1;
        m_auAcquiringTypes[u] = xPair.uType;
    }
}

void ZT_ClientEntity_Actor::ApplyControl(ZT_Message_Actor_ClientUpdate const& rxUpdate)
{
    if (rxUpdate.m_uStateBitsA & ZT_Message_Actor_ClientUpdate::kuA_IsPlayer)
    {
        if (!IsPlayer())
            MakePlayer();
        // The local player's own control byte is not overwritten by the server's copy.
        if (!IsLocalPlayer())
            m_ucControlBits = rxUpdate.m_ucControlBits;
        return;
    }
    if (!IsAIActor())
        MakeAI(kuNoGuid);
    m_ucControlBits = rxUpdate.m_ucControlBits;
    // The previous speed and the changed flag move only on a real change. The flag is set here and
    // not cleared here.
    if (rxUpdate.m_uMovementSpeed != m_uMovementSpeed)
    {
        m_uPreviousMovementSpeed = m_uMovementSpeed;
        m_uMovementSpeed = rxUpdate.m_uMovementSpeed;
        SetRoleFlag(kuRoleSpeedChanged, true);
    }
    // Only AI actors get this far; a player's stance is taken in ApplyRemoteFields.
    ApplyServerStance(rxUpdate.GetStance());
}

void ZT_ClientEntity_Actor::ApplyServerStance(unsigned int uStance)
{
    // While a requested stance is pending, other stances from the server are ignored. With 1
    // requested, an incoming 0 is dropped; an incoming 1 is stored and ends the request, after
    // which a 0 is accepted again.
    if (m_uRequestedStance != kuNoStanceRequest && uStance != m_uRequestedStance)
        return;
    m_uRequestedStance = kuNoStanceRequest;
    m_uStance = uStance;
}

void ZT_ClientEntity_Actor::ApplyRemoteFields(ZT_Message_Actor_ClientUpdate const& rxUpdate, float fTime)
{
    typedef ZT_Message_Actor_ClientUpdate M;
    unsigned int const uA = rxUpdate.m_uStateBitsA;
    SetRoleFlag(kuRolePositionFromServer, (uA & ZT_ClientEntity_Actor_Update_Local::kuA_RemoteFlag15) != 0);
    m_uCoverState = rxUpdate.m_uCoverState;
    if (fTime > m_fLastAimMoveTime)
    {
        m_uAimMoveType = (rxUpdate.m_uStateBitsC >> ZT_ClientEntity_Actor_Update_Local::kuC_AimMoveShift) & 15u;
        m_uAimMoveVariant = rxUpdate.m_uAimMoveVariant;
        if (std::isfinite(rxUpdate.m_fAimMoveAngle))
            m_fAimMoveAngle = rxUpdate.m_fAimMoveAngle;
        m_fLastAimMoveTime = fTime;
    }
    // On the server an AI actor keeps the aim it has there; elsewhere the message supplies it.
    bool const bServerHere = IsAIActor() && ZT_Settings::s_bIsServer;
    // The message's x and y are used with one bit that says whether z is not negative; the camera
    // and movement directions below are rebuilt the same way.
    if (!bServerHere && !IsLocalPlayer())
        SetAimDirection(M::RestoreDirection(rxUpdate.m_xAimDirection.x, rxUpdate.m_xAimDirection.y, (uA & M::kuA_AimZNotNegative) != 0), fTime);
    Tolva_Vector_3 const xCamera = M::RestoreDirection(rxUpdate.m_xCameraDirection.x, rxUpdate.m_xCameraDirection.y,
                                                       (rxUpdate.m_uStateBitsC & M::kuC_CameraZNotNegative) != 0);
    if (ZT_ClientEntity_Actor_Update_Local::IsFinite(xCamera))
        m_xCameraDirection = xCamera;
    Tolva_Vector_3 const xMovement = M::RestoreDirection(rxUpdate.m_xMovementDirection.x, rxUpdate.m_xMovementDirection.y,
                                                         (uA & M::kuA_MovementZNotNegative) != 0);
    if (ZT_ClientEntity_Actor_Update_Local::IsFinite(xMovement))
        m_xMovementDirection = xMovement;
    // Saved before the call, which may refuse the new state. Comparing with the stored state
    // afterwards means that a refused change neither starts nor ends a fall.
    unsigned int const uOld = m_uTraversalState;
    SetObstacleTraversalStateFromClientUpdate(rxUpdate.GetTraversalState());
    // AI actors are done: ApplyControl has already given them speed and stance, and the fall
    // hand-over is for players.
    if (!IsPlayer())
        return;
    m_uMovementSpeed = rxUpdate.m_uMovementSpeed;
    ApplyServerStance(rxUpdate.GetStance());
    // The fall hand-over: a change to falling starts the fall, a change
    // away from it ends it.
    if (uOld != m_uTraversalState)
        HandOverFall(uOld);
}

void ZT_ClientEntity_Actor::ApplySoundMasking(bool bMasked)
{
    // A dead player's sound is never masked.
    bool const bNow = bMasked && GetHealth() > 0.0f;
    // The noise meter is switched only for the local player and only on a change, while the flag
    // itself is stored for any player.
    if (bNow != m_bSoundMasked && IsLocalPlayer())
        ZT_ClientActor_Neighbours::Get().EnableNoiseMeterSoundMasking(*this, bNow);
    m_bSoundMasked = bNow;
}

void ZT_ClientEntity_Actor::HandOverFall(unsigned int uOldState)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    // A landing is reported only when falling gives way to impact or to state 0; going from
    // falling to a ladder state ends the fall without one. A start height of 10 and a present y of
    // 14 report a fall of 4.
    bool const bFalling = m_uTraversalState == kuStateFalling;
    float const fHeight = GetCurrentPosition().y;
    if (bFalling && uOldState != kuStateFalling)
    {
        // The fall starts where the server put the body.
        m_fFallStartHeight = fHeight;
        m_uInteractionFlags |= kuInteractKeepFallStart;
        ZT_ClientActor_Neighbours::Get().BeginFalling(*this, false);
    }
    else if (!bFalling && uOldState == kuStateFalling && (m_uTraversalState == kuStateImpact || m_uTraversalState == 0))
        // The y axis points down: the distance fallen is the growth of y.
        ZT_ClientActor_Neighbours::Get().BeginLanding(*this, fHeight - m_fFallStartHeight);
    // SetObstacleTraversalStateFromClientUpdate reads this to recognise a ladder state that
    // arrives during a fall.
    m_bFalling = bFalling;
}

void ZT_ClientEntity_Actor::ApplyTimes(ZT_Message_Actor_ClientUpdate const& rxUpdate)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    if (m_uStance == kuStanceIncapacitated && std::isfinite(rxUpdate.m_fBleedOutEndTime))
    {
        // Stored as time left, not as an end time, and replaced only when it differs by more than
        // a second. With an end of 130, the offset is 30 at time 100, is left at 30 at 101 (29, a
        // difference of exactly 1) and becomes 28 at 102.
        float const fOffset = rxUpdate.m_fBleedOutEndTime - fNow;
        if (std::fabs(fOffset - m_fBleedOutOffset) > kfTimeChange)
            m_fBleedOutOffset = fOffset;
    }
    m_uReviverGuid = rxUpdate.m_uReviverGuid;
    // If the revive bit is set but the time is not finite, the old offset stays; only a clear bit
    // resets it to zero.
    if ((rxUpdate.m_uStateBitsA & kuA_BeingRevived) && std::isfinite(rxUpdate.m_fReviveEndTime))
    {
        float const fOffset = rxUpdate.m_fReviveEndTime - fNow;
        if (std::fabs(fOffset - m_fReviveOffset) > kfTimeChange)
            m_fReviveOffset = fOffset;
    }
    else if (!(rxUpdate.m_uStateBitsA & kuA_BeingRevived))
        m_fReviveOffset = 0.0f;
    // Taken only where the actor is not run locally: AI actors off the server and other machines'
    // players.
    if ((IsAIActor() && !ZT_Settings::s_bIsServer) || (IsPlayer() && !IsLocalPlayer()))
        m_ucVariation = rxUpdate.m_ucVariation;
}

// Says whether the server's state may replace the present one, and keeps both wait timers. Each
// timer starts at the first call that finds the actor in the state concerned and returns to -1
// once a call finds it elsewhere, so call this for each message, even if the answer goes unused.
bool ZT_ClientEntity_Actor::TraversalMayProceed(unsigned int uState, float fNow)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    bool bProceed = true;
    if (IsEntryState(m_uTraversalState))
    {
        // A client stuck in an entry state is let go after 2 s.
        if (m_fStuckStart < 0.0f)
            m_fStuckStart = fNow;
        // Any non-zero state passes at once; only 0 has to wait. In state 4 since 50.0, a 0 is
        // refused at 51.5 and accepted at 52.0.
        bProceed = uState != 0 || fNow - m_fStuckStart >= kfStuckTime;
    }
    else
        m_fStuckStart = -1.0f;
    if (IsLocalActor() && m_uTraversalState == kuStateLeap)
    {
        if (m_fLeapStart < 0.0f)
            m_fLeapStart = fNow;
        // Keeps a message that does not yet know of the local leap from cancelling it right after
        // it starts.
        if (uState == 0 && fNow - m_fLeapStart < kfHold)
            bProceed = false;
    }
    else
        m_fLeapStart = -1.0f;
    return bProceed;
}

void ZT_ClientEntity_Actor::SetObstacleTraversalStateFromClientUpdate(unsigned int uState)
{
    using namespace ZT_ClientEntity_Actor_Update_Local;
    typedef ZT_Actor_MoveTestsHandler T;
    int const iFrom = static_cast<int>(m_uTraversalState);
    int const iTo = static_cast<int>(uState);
    if (ZT_Settings::s_bIsSinglePlayer)
    {
        // Changes that need a message of their own are not taken from updates, here or below.
        // Single player skips the waits and holds.
        if (!T::TraversalStateChangeRequiresMessage(iFrom, iTo))
            m_uTraversalState = uState;
        return;
    }
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // Runs ahead of the early return below so that its timers are kept up to date on that path
    // too.
    bool const bProceed = TraversalMayProceed(uState, fNow);
    float const fHold = (uState == kuStateOnLadder && rxNeighbours.IsPlayingLadderSequence(*this)) ? kfLadderHold : kfHold;
    // A ladder state that arrives while the actor is falling and its ladder-fall sequence still
    // runs is turned into an impact, whatever the checks below would say.
    if (uState == kuStateLadderOn && m_bFalling && rxNeighbours.IsPlayingLadderFall(*this))
    {
        m_uTraversalState = kuStateImpact;
        return;
    }
    // Holds a state changed locally a moment ago. After a change at 20.0, a message at 20.2 is
    // past the normal hold but still inside the longer ladder hold. A change time ahead of the
    // clock holds nothing, so it cannot block updates.
    bool const bHeld = fNow - m_fLocalTraversalChangeTime < fHold && m_fLocalTraversalChangeTime <= fNow;
    if (!T::TraversalStateChangeRequiresMessage(iFrom, iTo) && bProceed && !bHeld)
        m_uTraversalState = uState;
}
