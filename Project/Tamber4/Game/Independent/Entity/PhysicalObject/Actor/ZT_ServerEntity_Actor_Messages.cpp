// The server actor's two messages: the client update it fills (168) and
// the player commands it takes (0x808D, 0x808E).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_ActorPlayerCommands.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <limits>
#include <new>

namespace ZT_ServerEntity_Actor_Messages_Local
{
namespace
{
typedef ZT_Message_Actor_ClientUpdate U;
constexpr float kfPi = 3.1415927f;
// Stands for "no timer": sent for a player the AI holds no vision record of, and by
// FillOtherBranch. It lies far outside the 0 to 1 that a vision record without a timer record
// gives.
constexpr float kfNoTimer = 1e30f;
constexpr unsigned int kuFlag2CommandsReceived = 1u << 1;
constexpr unsigned int kuFlag2CameraFlag = 1u << 22;
// Second-word bits of the four command bools, in the commands' order.
constexpr unsigned int kauCommandBoolBits[4] = {1u << 6, 1u << 7, 1u << 11, 1u << 28};

// Taking a bool lets a masked word be passed straight in: whatever bit survived the mask becomes
// true, and the flag lands at its new place. With bit 17 set, Bit(f2 & (1u << 17), 1u << 20) gives
// bit 20.
unsigned int Bit(bool b, unsigned int uBit) { return b ? uBit : 0u; }
float LengthSquared(Tolva_Vector_3 const& x) { return x.x * x.x + x.y * x.y + x.z * x.z; }
// The way a movement goes: of unit length, or none for no movement. A
// movement whose square is no normal float (it rounds to nothing, loses
// its precision or overflows) is worked in double, so that a tiny or huge
// one still gives its way rather than itself or nothing.
Tolva_Vector_3 MovementDirection(Tolva_Vector_3 const& rxMovement)
{
    float const fLengthSquared = LengthSquared(rxMovement);
    // A NaN square fails both comparisons and so takes the double path too, where it ends as no
    // movement. For (1e-25, 0, 0) the float square rounds to 0, yet the double path still gives
    // (1, 0, 0).
    if (fLengthSquared >= std::numeric_limits<float>::min() && fLengthSquared <= std::numeric_limits<float>::max())
    {
        float const fScale = 1.0f / __builtin_sqrtf(fLengthSquared);
        return Tolva_Vector_3(rxMovement.x * fScale, rxMovement.y * fScale, rxMovement.z * fScale);
    }
    double const dX = rxMovement.x, dY = rxMovement.y, dZ = rxMovement.z;
    double const dLength = std::sqrt(dX * dX + dY * dY + dZ * dZ);
    if (!(dLength > 0.0) || !std::isfinite(dLength))
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    return Tolva_Vector_3(static_cast<float>(dX / dLength), static_cast<float>(dY / dLength), static_cast<float>(dZ / dLength));
}

// One player's acquiring pair and bit 17 of state bits A, from what the AI knows.
void FillPlayerView(U& rxUpdate, ZT_Actor_Neighbours::BrainView::PlayerView const& rxView, bool& rbAcquiring)
{
    // The result depends on which records exist: no vision record sends kfNoTimer, a timer record
    // sends its own kind and value, and a vision record alone sends 0 or 1. rbAcquiring carries
    // over from the players filled before this one, so the order of the players counts in that
    // last case.
    float fTimer = 1.0f;
    unsigned int uType = U::kuNoTimerType;
    if (!rxView.bVisionRecord)
        fTimer = kfNoTimer;
    else if (rxView.bTimerRecord)
    {
        uType = rxView.uTimerKind;
        if (rxView.uTimerKind == 3)
        {
            // Kind 3 counts as acquiring with a full timer of 1, and the recorded timer value is
            // not used. Of the other kinds, 0 means not acquiring.
            rbAcquiring = true;
            fTimer = 1.0f;
        }
        else
        {
            rbAcquiring = rxView.uTimerKind != 0;
            fTimer = rxView.fTimerValue;
        }
    }
    else
        fTimer = (rbAcquiring && rxView.bCouldSee) ? 0.0f : 1.0f;
    // The range check keeps the shift inside the four could-see bits. A slot of -1 or 4 sets
    // nothing, where an unchecked one would shift by a wrong amount or mark a bit that belongs to
    // something else.
    if (rxView.bCouldSee && rxView.iSlot >= 0 && rxView.iSlot < 4)
        rxUpdate.m_uStateBitsA |= 1u << (U::kuA_CouldSeeShift + rxView.iSlot);
    rxUpdate.SetPlayerAcquiringTimer(fTimer, rxView.uPlayerGuid, uType);
}
void FillAIBranch(U& u, ZT_Actor_Neighbours::BrainView const& b)
{
    // These words are extended with |=, so FillActor must have assigned them first. The
    // investigation icon is cut to two bits and takes bits 3 and 4, just below the aim move type
    // that FillActor puts at bit 5: icon 2 sets bit 4 alone.
    u.m_uStateBitsC |= Bit(b.bAlertIcon, 1u << 1) | Bit(b.bThreatSightTargetIsActor, 1u << 2) | ((b.uInvestigationIcon & 3u) << 3);
    u.m_uAlertState = b.uAlertState;
    u.m_uBestThreatGuid = b.uBestThreatGuid;
    u.m_uStateBitsA |= Bit(b.bCombatReaction, 1u << 25) | Bit(b.bInvestigating, 1u << 26);
    u.m_uStateBitsB |= Bit(b.bBrainFlag1, 1u << 16) | Bit(b.bAwareOfAnyone, 1u << 17) | Bit(b.bCombatOrPropagating, 1u << 2) |
                     Bit(b.bHoldsCoverPoint, 1u << 21) | Bit(b.bAtCoverPoint, 1u << 26);
    u.m_ucLastKnownPositionState = static_cast<unsigned char>(b.uLastKnownPositionState);
    bool bAcquiring = false;
    // The brain's player count is held to the message's slots, so a larger count fills the first
    // kuPlayerSlots players and drops the rest.
    unsigned int const uPlayers = b.uPlayers < U::kuPlayerSlots ? b.uPlayers : U::kuPlayerSlots;
    for (unsigned int uPlayer = 0; uPlayer < uPlayers; ++uPlayer)
        FillPlayerView(u, b.axPlayers[uPlayer], bAcquiring);
    // Bit 17 is decided after the loop because the acquiring flag is settled by the last player
    // that changes it. Investigating sets the bit as well, even when no player is being acquired.
    u.m_uStateBitsA = (u.m_uStateBitsA & ~(1u << 17)) | Bit(bAcquiring || b.bInvestigating, 1u << 17);
    u.m_fSlopeOrPitch = U::MapPitch(b.fLookPitch);
}

void FillOtherBranch(U& u, ZT_ServerEntity_Actor const& a)
{
    u.SetPlayerAcquiringTimer(kfNoTimer, U::kuNoGuid, U::kuNoTimerType);
    u.m_uAlertState = 0;
    // An AI actor whose brain view could not be had leaves here, with no timer and alert state 0.
    // The slope, position state and bit changes below are for players.
    if (!a.IsPlayer())
        return;
    ZT_Actor_Neighbours const& rxNeighbours = ZT_Actor_Neighbours::Get();
    u.m_uAlertState = ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()) ? 1u : rxNeighbours.GetHighestAIAlertState();
    // This is what MapPitch gives for level ground, and it stays in place when the player is
    // barely moving or the slope ray hits nothing.
    u.m_fSlopeOrPitch = 0.5f;
    Tolva_Vector_3 const xVelocity = a.GetVelocity();
    float const fSpeedSquared = LengthSquared(xVelocity);
    // The limit on the square is a speed of 0.001. Below it the velocity has no useful direction,
    // and a square of zero would make the scale below infinite.
    if (fSpeedSquared >= 0.000001f)
    {
        float const fScale = 1.0f / __builtin_sqrtf(fSpeedSquared);
        Tolva_Vector_3 const xPosition = a.GetPosition();
        // The world's up is -y: one unit below the actor is y + 1.
        Tolva_Vector_3 const xFrom(xPosition.x + xVelocity.x * fScale, xPosition.y + 1.0f, xPosition.z + xVelocity.z * fScale);
        Tolva_Vector_3 xHit;
        if (rxNeighbours.CastSlopeRay(a, xFrom, xHit))
        {
            // The slope is the angle from the actor's position to the point hit, not the floor's
            // own tilt. A hit 1 unit away on the flat and 0.5 lower gives atan2(-0.5, 1), about
            // -0.46 radians.
            Tolva_Vector_3 const xTo(xHit.x - xPosition.x, xHit.y - xPosition.y, xHit.z - xPosition.z);
            float const fFlat = __builtin_sqrtf(xTo.x * xTo.x + xTo.z * xTo.z);
            // Lower lies towards +y: the angle is negative there.
            u.m_fSlopeOrPitch = U::MapPitch(__builtin_atan2f(-xTo.y, fFlat));
        }
    }
    // The player's vision-target record tells how well the AI knows where
    // the player is (the vision passes write it in the AI's own update).
    if (ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(a.GetGuid()))
        u.m_ucLastKnownPositionState = static_cast<unsigned char>(pxRecord->GetRelocationData().m_eState);
    // In the AI branch these two bits tell of acquiring or investigating and of being aware of
    // someone. A player's update carries neither.
    u.m_uStateBitsA &= ~(1u << 17);
    u.m_uStateBitsB &= ~(1u << 17);
}

} // namespace
} // namespace ZT_ServerEntity_Actor_Messages_Local

// Wraps an angle in radians to one turn, clamps it to the pitch limit on both sides and scales it
// to 0 to 1. Level is 0.5, the upper limit is 1 and the lower limit is 0. Both branches of
// FillActor use it, so look pitch and slope share one scale.
float ZT_Message_Actor_ClientUpdate::MapPitch(float fPitch)
{
    using namespace ZT_ServerEntity_Actor_Messages_Local;
    if (!__builtin_isfinite(fPitch))
        return 0.5f;
    // floor counts the whole turns to take off. For 2 pi it gives floor(1.5) = 1 and leaves 0, and
    // for -1.5 pi it gives floor(-0.25) = -1 and leaves 0.5 pi.
    float fWrapped = fPitch - 2.0f * kfPi * __builtin_floorf((fPitch + kfPi) / (2.0f * kfPi));
    // Rounding can leave the wrapped value at pi itself. Taking off one more turn keeps the range
    // half open, so that the angle goes to the lower limit like its equal, -pi.
    if (fWrapped >= kfPi)
        fWrapped -= 2.0f * kfPi;
    float const fClamped = fWrapped < -kfPitchLimit ? -kfPitchLimit : fWrapped > kfPitchLimit ? kfPitchLimit : fWrapped;
    return (fClamped + kfPitchLimit) / (2.0f * kfPitchLimit);
}

// The order matters here. The directions are copied first because the sign bits are read from the
// copies, the three state words are assigned before a branch adds to them, and the squad and
// revive fields come last because they read what was set above.
void ZT_Message_Actor_ClientUpdate::FillActor(ZT_ServerEntity_Actor const& a)
{
    using namespace ZT_ServerEntity_Actor_Messages_Local;
    m_xPhysicalObject.FillPhysicalObject(&a);
    m_xAimDirection = a.GetAimDirection(0);
    m_xCameraDirection = a.GetCameraDirection();
    m_xMovementDirection = a.m_xMovementDirection;
    m_xFacingDirection = a.m_xFacingDirection;
    m_uMovementSpeed = static_cast<unsigned int>(a.m_iMovementSpeed);
    m_uCoverState = static_cast<unsigned int>(a.m_iCoverState);
    unsigned int const f1 = a.m_uFlags, f2 = a.m_uFlags2;
    // Several flags change place on the way: bits 6 and 7 of the second flag word, two of the
    // command bools, move up four to bits 10 and 11. Stance is masked to three bits and traversal
    // state to five, so an out-of-range value cannot spill into its neighbours.
    m_uStateBitsA = Bit(a.IsPlayer(), kuA_IsPlayer) | Bit(m_xAimDirection.z >= 0.0f, kuA_AimZNotNegative) |
                    Bit(m_xMovementDirection.z >= 0.0f, kuA_MovementZNotNegative) | Bit(f2 & kuFlag2CommandsReceived, 1u << 3) |
                    Bit(f2 & ZT_ServerEntity_Actor::kuFlag2Visible, 1u << 4) | ((static_cast<unsigned int>(a.m_iStance) & 7u) << kuA_StanceShift) |
                    Bit(a.m_uReviverGuid != kuNoGuid, 1u << 8) | Bit(a.m_uReviveTargetGuid != kuNoGuid, 1u << 9) | (f2 & ((1u << 6) | (1u << 7))) << 4 |
                    Bit(f2 & (1u << 8), 1u << 12) | Bit(f1 & ZT_ServerEntity_Actor::kuFlagPlayerUnderAI, 1u << 14) | Bit(f1 & (1u << 11), 1u << 16) |
                    Bit(f2 & ZT_ServerEntity_Actor::kuFlag2CarriesFlag, 1u << 18) | Bit(a.GetPhysicalObjectFlags() & 1u, 1u << 19) |
                    Bit(f2 & (1u << 17), 1u << 20) | ((static_cast<unsigned int>(a.m_iObstacleTraversalState) & 31u) << kuA_TraversalShift);
    // The seat goes out as two six-bit fields at bits 4 and 10, and higher bits are dropped. Seat
    // 131 splits into 3 and 2, giving 48 + 2048.
    unsigned int const uSeat = a.m_usVehicleSeat;
    m_uStateBitsB = Bit(a.IsInvulnerable(), 1u << 3) | ((uSeat & 63u) << 4) | (((uSeat >> 6) & 63u) << 10) | Bit(f1 & (1u << 22), 1u << 18) |
                    Bit(a.IsPlayer() && a.m_bInAirlock, 1u << 19) | Bit(a.m_abMirrored[6], 1u << 20) | Bit(f2 & (1u << 21), 1u << 27) |
                    Bit(f1 & (1u << 27), 1u << 28) | Bit(a.m_bAIIncapacitated, 1u << 29) | Bit(f2 & (1u << 28), 1u << 30) |
                    Bit(a.IsAIActor() && (f1 & (1u << 17)), 1u << 25);
    m_uStateBitsC = Bit(m_xCameraDirection.z >= 0.0f, kuC_CameraZNotNegative) | ((a.m_uAimMoveType & 15u) << 5) |
                    Bit(f2 & kuFlag2CameraFlag, 1u << 9) | Bit(a.m_abMirrored[7], 1u << 12);
    m_fLightScale = a.m_fLightScaleFactor;
    m_fLowVisibilityScale = a.m_fLowVisibilityScale;
    m_fAwareness = a.m_fAwareness;
    m_ucControlBits = static_cast<unsigned char>(f1 & 0x0Fu);
    m_fCommandTime = a.m_fCommandTime;
    m_uHeadLookState = static_cast<unsigned int>(a.m_iHeadLookState);
    m_xHeadLookDirection = a.m_xHeadLookDirection;
    // A head look shorter than 0.001 has no direction, so elements 2, 5 and 8 of the body's
    // orientation are sent in its place.
    if (LengthSquared(m_xHeadLookDirection) < 0.000001f)
    {
        Tolva_Matrix_3x3 const xOrientation = a.GetOrientation();
        m_xHeadLookDirection = Tolva_Vector_3(xOrientation.m[2], xOrientation.m[5], xOrientation.m[8]);
    }
    m_uPlayerInfoGuid = a.m_uPlayerInfoGuid;
    m_uDesignerFlags = a.m_ucDesignerFlags;
    m_uAimMoveVariant = a.m_uAimMoveVariant;
    m_fAimMoveAngle = a.m_fAimMoveAngle;
    m_uDressingAnimation = static_cast<unsigned int>(a.m_iBehaviourDressingAnimation);
    m_fDressingParameter = a.m_fDressingParameter;
    m_fFlagPickUpTime = a.m_fFlagPickUpTime;
    // Zero is the default when neither branch knows a state. It must be set before the branches
    // run, since the squad bits below are worked out from the result.
    m_ucLastKnownPositionState = 0;
    ZT_Actor_Neighbours::BrainView xBrain;
    if (a.IsAIActor() && ZT_Actor_Neighbours::Get().GetBrainView(a, xBrain))
        FillAIBranch(*this, xBrain);
    else
        FillOtherBranch(*this, a);
    // Bit 0 says that the last known position state is not zero and bit 1 that it is 3, so state 3
    // sets both and state 2 only the first. An actor without a squad sends neither.
    if (a.m_uSquadGuid == kuNoGuid)
        m_uStateBitsB &= ~3u;
    else
        m_uStateBitsB |= Bit(m_ucLastKnownPositionState != 0, 1u << 0) | Bit(m_ucLastKnownPositionState == 3, 1u << 1);
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // The client gets an end time on the server's clock instead of a time left: at 100 with 20 to
    // go, 120 is sent. Zero means that no such countdown runs.
    m_fBleedOutEndTime = a.m_iStance == 3 ? fNow + a.m_fIncapacitationTime : 0.0f;
    // Bit 8 was set above from the reviver guid, so the end time is given just when someone is
    // reviving this actor.
    m_fReviveEndTime = (m_uStateBitsA & (1u << 8)) ? fNow + a.m_fReviveTimeLeft : 0.0f;
    m_uReviveVariation = static_cast<unsigned int>(a.m_iReviveVariation);
    m_uReviverGuid = a.m_uReviverGuid;
    m_ucVariation = a.m_ucVariation;
    if (ZT_Equipment_SyncData const* pxSync = a.GetEquipment(0).GetSyncDataOutgoing())
        m_xSyncData = *pxSync;
}

// -------------------------------------------------------------------------
// Sending the update.

void ZT_ServerEntity_Actor::MakeClientUpdateMessage()
{
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(ZT_Message_Actor_ClientUpdate::kusMsgID, ZT_Message_Actor_ClientUpdate::kuPayloadBytes, GetClassID(), nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // A message that came without its data is never sent, so it has to be destroyed here.
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    (new (pxMessage->pData) ZT_Message_Actor_ClientUpdate())->FillActor(*this);
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    // Reached once the update is filled and sent. When no message could be made, the flags stay as
    // they were.
    m_uFlags2 = (m_uFlags2 & ~kuFlag2UpdateClear) | kuFlag2UpdateMade;
}

// First half of the threaded path: the message is created and parked as pending, with its data not
// yet written. FillThreadedClientUpdateMessage constructs and fills the update in that memory
// later, and neither of the two sends it.
void ZT_ServerEntity_Actor::CreateThreadedClientUpdateMessage()
{
    if (Tolva_Message* const pxMessage =
            Tolva_Network::CreateMessage(ZT_Message_Actor_ClientUpdate::kusMsgID, ZT_Message_Actor_ClientUpdate::kuPayloadBytes, GetClassID(), nullptr))
        SetPendingClientUpdateMessage(pxMessage);
}

void ZT_ServerEntity_Actor::FillThreadedClientUpdateMessage()
{
    // With nothing pending, because creation failed or was not asked for, the update is skipped
    // and the flags keep their state.
    Tolva_Message* const pxMessage = GetPendingClientUpdateMessage();
    if (!pxMessage || !pxMessage->pData)
        return;
    (new (pxMessage->pData) ZT_Message_Actor_ClientUpdate())->FillActor(*this);
    m_uFlags2 = (m_uFlags2 & ~kuFlag2UpdateClear) | kuFlag2UpdateMade;
}

// -------------------------------------------------------------------------
// Player commands.

bool ZT_ServerEntity_Actor::ProcessActorPlayerCommands(ZT_Message_ActorPlayerCommands const* pxCommands, float fTime, unsigned int uSenderGuid)
{
    // Bit 28 holds the commands' m_bPositionSetDirectly. It is cleared before any check, so that
    // it lasts no longer than the next call, even if that call's commands are ignored or refused.
    m_uFlags2 &= ~(1u << 28);
    if (!pxCommands || ZT_Game::GetGameState() != ZT_Game::GetPlayingState() || (m_uFlags & kuFlagPlayerUnderAI))
        return false;
    // Commands steer a player's actor: only that player may send them.
    if (!IsPlayer() || uSenderGuid != m_uPlayerInfoGuid || !pxCommands->IsValid() || !__builtin_isfinite(fTime))
    {
        Tolva_CommandConsole::Printf("Actor %u: player commands from %u refused\n", GetGuid(), uSenderGuid);
        return false;
    }
    // ApplyPlayerCommands repeats none of the checks above. It relies on a valid message, a finite
    // time and the actor's own player as sender.
    ApplyPlayerCommands(*pxCommands, fTime);
    return true;
}

void ZT_ServerEntity_Actor::ApplyPlayerCommands(ZT_Message_ActorPlayerCommands const& c, float fTime)
{
    using namespace ZT_ServerEntity_Actor_Messages_Local;
    SetAimDirection(c.m_xAimDirection);
    m_xCameraDirection = c.m_xCameraDirection;
    m_uFlags2 = (m_uFlags2 & ~kuFlag2CameraFlag) | Bit(c.m_bCameraFlag, kuFlag2CameraFlag);
    SetLinVelocity(c.m_xMovement);
    // The velocity keeps the speed while the direction is stored at unit length: a movement of (3,
    // 0, 4) gives speed 5 and direction (0.6, 0, 0.8).
    m_xMovementDirection = MovementDirection(c.m_xMovement);
    SetPosition(c.m_xPosition);
    if (m_pxRelocationBonusHandler)
        m_pxRelocationBonusHandler->OnMove();
    m_xFacingDirection = c.m_xFacingDirection;
    Tolva_Matrix_3x3 xOrientation;
    c.m_xOrientation.ToMatrix(xOrientation);
    SetOrientation(xOrientation);
    m_iMovementSpeed = static_cast<int>(c.m_uMovementSpeed);
    // Commands timed at or before the last forced state do not touch the stance. With a state
    // forced at 50.0, a command from 49.9 would otherwise undo it.
    if (fTime > m_fLastForceStateTime)
        SetStance(static_cast<int>(c.m_uStance), false, false);
    m_iCoverState = static_cast<int>(c.m_uCoverState);
    m_iObstacleTraversalState = static_cast<int>(c.m_uTraversalState);
    m_uAttractorTypeHash = c.m_uAttractorTypeHash;
    m_uFlags2 |= kuFlag2CommandsReceived;
    m_fCommandTime = fTime;
    // For a player who is not local the command time is moved forward by 0.1 plus a thousandth of
    // the latency, so a latency of 80 adds 0.18 in all.
    if (!ZT_Game_Core::IsLocalPlayer(m_uPlayerInfoGuid))
        m_fCommandTime += 0.1f + 0.001f * Tolva_Network::GetLatencyForPlayer(m_uPlayerInfoGuid);
    // The order must match kauCommandBoolBits, because the loop pairs the two arrays by index. A
    // false bool clears its bit, so nothing lingers from earlier commands.
    bool const abBools[4] = {c.m_bFalling, c.m_bCommandsStateBit2, c.m_bCommandsStateBit3, c.m_bPositionSetDirectly};
    for (unsigned int u = 0; u < 4; ++u)
        m_uFlags2 = (m_uFlags2 & ~kauCommandBoolBits[u]) | Bit(abBools[u], kauCommandBoolBits[u]);
    m_ucVariation = c.m_ucVariation;
    m_uAimMoveType = c.m_uAimMoveType;
    GetEquipment(0).SetSyncDataIncoming(c.m_xSyncData);
}
