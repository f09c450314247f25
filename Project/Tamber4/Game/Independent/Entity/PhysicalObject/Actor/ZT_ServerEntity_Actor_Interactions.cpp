// The server actor's remaining messages: engine life-cycle and brain
// messages, turrets, hearing, near misses, whizz-bys, projectiles, traps,
// pickups and flags, ammunition crates, booby traps, interactions and their
// charge placements, traversal data; flag dropping and the end of a
// vehicle dismount.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_MessagePayload.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Launch.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <cstring>

namespace ZT_ServerEntity_Actor_Interactions_Local
{
namespace
{
typedef ZT_ServerEntity_Actor Actor;

// Indexed by state minus 7, for states 7 to 38. The zeros at 9 to 11 mean those states have no
// blueprint. The four charge states 7, 8, 12 and 13 share one entry, so a change between them does
// not change the blueprint.
constexpr unsigned int kuInteractionBlueprints[32] = {
    0xC466939Du, 0xC466939Du, 0,           0,           0,           0xC466939Du, 0xC466939Du,              // 7-13
    0x78993636u, 0xF75ADA0Bu, 0x07A328ACu, 0x1BA84C03u, 0xD6F4CF0Au, 0x2405E8C0u, 0xF94E9C6Au, // 14-20
    0xA4F77110u, 0x677F9AA0u, 0x1CADAB66u, 0xD35FBACCu, 0xF64D78EAu, 0x23FF4CE1u, 0xF84F1F1Cu, // 21-27
    0xB64AA925u, 0xC7FD8483u, 0xD0D8DFB9u, 0x4A9978AAu, 0x09058886u, 0x2950EB09u, 0xA7DE42C2u, // 28-34
    0x616ADDBBu, 0x9FA1276Fu, 0x65C22D7Eu, 0x65C22D7Fu,                                        // 35-38
};
constexpr unsigned int kuInteractionBlueprintType = 0x43563E73u;
constexpr unsigned int kuParamInteractionMarker = 0xE317707Au;
constexpr unsigned int kuMarkerCharge = 0x7F013C03u;
constexpr unsigned int kuMarkerReference = 0x4792ABABu;
constexpr unsigned int kuMarkerWindow = 0xA8DDFBDCu;
constexpr unsigned int kuMarkerHigh = 0x9741E6AEu;
// Candidates for the nearest-marker search in GetContainerCharacterInteractionMarkerPointHashID;
// the first has the same value as kuMarkerWindow.
constexpr unsigned int kauContainerMarkers[4] = {0xA8DDFBDCu, 0xA8DDFBDDu, 0xA8DDFBDEu, 0xA8DDFBDFu};
constexpr unsigned int kuChargeSound = 0x1001Eu;
constexpr float kfMarkerProbeRise = 1.5f;
constexpr float kfMarkerProbeLength = 2.5f;

using ZT_Actor_MessagePayload::ReadF32;
using ZT_Actor_MessagePayload::ReadU32;
using ZT_Actor_MessagePayload::Payload;
using ZT_Actor_MessagePayload::Refuse;
using ZT_Actor_MessagePayload::RequiredPayload;
// Messages with these IDs go to the brain unchanged. 105 and 206 are left out because
// HandleMoreMessages swallows them for players and passes them on for other actors.
bool IsBrainMessage(unsigned short usID)
{
    switch (usID)
    {
    case 41: case 42: case 58: case 66: case 67: case 99: case 100: case 101: case 102: case 103: case 207:
    case 32777: case 32778: case 32780: case 32822: case 32827: case 32833: case 32842: case 32843: case 32899:
        return true;
    default:
        return false;
    }
}
unsigned int PlayerTeam(unsigned int uPlayerInfoGuid, bool& rbHasInfo)
{
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(uPlayerInfoGuid, true);
    rbHasInfo = pxInfo != nullptr;
    // 2 stands for no team. A found info could report 2 as well, so rbHasInfo tells a missing info
    // apart from a player without a team.
    return pxInfo ? pxInfo->GetMultiplayerTeam() : 2u;
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Interactions_Local

// The return value says whether the message was dealt with here; false leaves it to the caller's
// further handling. rbAnswer is set to true in both cases.
bool ZT_ServerEntity_Actor::HandleMoreMessages(Tolva_Message const* pxMessage, bool& rbAnswer)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    rbAnswer = true;
    unsigned short const usID = pxMessage->usMsgID;
    if (IsBrainMessage(usID) || usID == 105 || usID == 206)
    {
        if ((usID == 105 || usID == 206) && IsPlayer())
            return true;
        // Without a brain the message is dropped but still counts as handled.
        if (Kovo_Brain* const pxBrain = GetBrain())
            pxBrain->DoHandleMessage(pxMessage);
        return true;
    }
    switch (usID)
    {
    case kusMsgDestroy:
        if (!IsEntityActive())
            return true;
        // In adversarial multiplayer a player is marked destroyed here. In other modes players,
        // and bodies a player is carrying, survive the message: it is reported as handled and
        // nothing happens.
        if (IsPlayer() && ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
        {
            SetDestroyed(true);
            return true;
        }
        if (IsPlayer() || m_bCarriedByPlayer)
            return true;
        return false;   // the physical object destroys it
    case kusMsgAnimTemplateData:
        HandleAnimTemplateData(pxMessage);
        return true;
    case kusMsgConvertPlayerToAI:
    case kusMsgConvertAIToPlayer:
        HandleConversion(pxMessage);
        return true;
    case kusMsgCreateRequest:
        MakeCreateMessage(pxMessage->uEntityGuid, false);
        return true;
    // True swallows the message and so stops the sequence; false lets the start go on.
    case kusMsgStartSequence:
        // A grab-body sequence naming a body someone else already carries
        // does not start.
        return IsGrabOfAnotherCarriersBody(pxMessage);
    case kusMsgUseTurret:
        HandleUseTurret(pxMessage);
        return true;
    case kusMsgLeaveTurret:
        HandleLeaveTurret(pxMessage);
        return true;
    case kusMsgRegisterLKPDetection:
        HandleRegisterLKPDetection(pxMessage);
        return true;
    case kusMsgNearMiss:
        HandleNearMiss(pxMessage);
        return true;
    case kusMsgWhizzBy:
        // The message's entity GUID serves both calls, first as the sender of the whizz-by and
        // then as the threat to react to.
        rxNeighbours.RegisterWhizzBy(*this, pxMessage->uEntityGuid);
        TriggerSecondaryThreatReaction(pxMessage->uEntityGuid);
        return true;
    case kusMsgProjectileCreate:
        rxNeighbours.CreateProjectile(pxMessage);
        return true;
    case kusMsgProjectileLaunch:
        HandleProjectileLaunch(pxMessage);
        return true;
    case kusMsgTrapCreate:
        rxNeighbours.CreateTrap(pxMessage);
        return true;
    case kusMsgPickup:
        HandlePickup(pxMessage);
        return true;
    case kusMsgAmmoCrate:
        HandleAmmoCrate(pxMessage);
        return true;
    case kusMsgBoobyTrapSet:
        HandleBoobyTrap(pxMessage);
        return true;
    case kusMsgInteract:
    case kusMsgInteractAlt:
        ProcessInteractionMessage(pxMessage);
        return true;
    case kusMsgTraversalData:
        HandleTraversalData(pxMessage);
        return true;
    default:
        return false;
    }
}

void ZT_ServerEntity_Actor::HandleAnimTemplateData(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    unsigned char const* const puc = RequiredPayload(GetGuid(), pxMessage, kuAnimTemplateBytes);
    if (!puc)
        return;
    // The block is kept as raw bytes and decoded only in GetAnimTemplateData, so the two must
    // agree on the layout.
    std::memcpy(m_aucAnimTemplateData, puc, kuAnimTemplateBytes);
    // The data is stored in any case, but passed on only for a living actor whose update has been
    // made.
    if ((m_uFlags2 & kuFlag2UpdateMade) && GetHealth() > 0.0f)
        ForwardToClients(pxMessage, false, true);
}

void ZT_ServerEntity_Actor::HandleUseTurret(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    unsigned char const* const puc = RequiredPayload(GetGuid(), pxMessage, 8);
    if (!puc)
        return;
    // The payload is the turret GUID followed by the squad GUID. Both are checked before anything
    // changes, so a stale GUID leaves actor and squad as they were.
    unsigned int const uTurret = ReadU32(puc, 0), uSquad = ReadU32(puc, 4);
    if (!rxNeighbours.SquadExists(uSquad) || !rxNeighbours.TurretIsActive(uTurret))
        return;
    // The turret is recorded before the reaction is triggered, so the choice is already in place
    // when the brain reacts.
    rxNeighbours.SetTurretToMount(*this, uTurret);
    rxNeighbours.TellSquadOfTurret(uSquad, GetGuid());
    rxNeighbours.TriggerAIReaction(*this, kuTurretReaction);
}

void ZT_ServerEntity_Actor::HandleLeaveTurret(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    unsigned char const* const puc = RequiredPayload(GetGuid(), pxMessage, 4);
    if (!puc)
        return;
    // Leaving carries only the squad GUID; the dismount request goes by the actor, not by a
    // turret.
    unsigned int const uSquad = ReadU32(puc, 0);
    if (!rxNeighbours.SquadExists(uSquad))
        return;
    rxNeighbours.RequestTurretDismount(*this);
    rxNeighbours.TellSquadOfTurret(uSquad, GetGuid());
}

void ZT_ServerEntity_Actor::HandleRegisterLKPDetection(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    unsigned char const* const puc = RequiredPayload(GetGuid(), pxMessage, 9);
    if (!puc)
        return;
    // Nine bytes: two words that RegisterHeardPlayer passes on as relocation data, then a byte. If
    // that byte is not zero, only players with an entry in the vision knowledge are registered.
    unsigned int const uFirst = ReadU32(puc, 0), uSecond = ReadU32(puc, 4);
    bool const bOnlySeen = puc[8] != 0;
    // Only players with an actor in the level can be heard.
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([&](ZT_ServerEntity_PlayerInfo* pxInfo) {
        if (FindActor(pxInfo->GetPuppetGuid()))
            rxNeighbours.RegisterHeardPlayer(*this, pxInfo->GetGuid(), uFirst, uSecond, bOnlySeen);
    });
}

void ZT_ServerEntity_Actor::HandleProjectileLaunch(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    // Through the client fuse, the last float.
    unsigned int const uBytes = ZT_ServerProjectile_Launch::kuThrowBytes;
    unsigned char const* const puc = RequiredPayload(GetGuid(), pxMessage, uBytes);
    if (!puc)
        return;
    // Only the actor's own side throws for it.
    if (!IsFromOwnSide(pxMessage))
    {
        Refuse(GetGuid(), pxMessage, uBytes);
        return;
    }
    // The first two words are skipped because they are not read as floats; the second is the
    // projectile GUID. Each word from offset 8 on must be finite before the launch sees the block.
    // Stepping by four relies on kuThrowBytes being a multiple of four.
    for (unsigned int uOffset = 8; uOffset < uBytes; uOffset += 4)
        if (!std::isfinite(ReadF32(puc, uOffset)))
        {
            Refuse(GetGuid(), pxMessage, uBytes);
            return;
        }
    unsigned int const uProjectile = ReadU32(puc, 4);
    // A dead actor's throw still launches, but with no GUID as the last argument. Only a
    // successful launch is forwarded, and it is addressed to the projectile instead of this actor.
    if (rxNeighbours.LaunchProjectile(uProjectile, puc, GetGuid(), GetHealth() > 0.0f ? GetGuid() : kuNoGuid))
        Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, uProjectile, false, true);
}

void ZT_ServerEntity_Actor::HandleAmmoCrate(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    unsigned char const* const puc = Payload(pxMessage, 4);
    // The order matters: the crate GUID may be read only once the payload is known to be there.
    // Missing data, a foreign sender and a crate out of reach end in the same refusal.
    if (!puc || !IsFromOwnSide(pxMessage) || !IsWithinUseDistance(ReadU32(puc, 0)))
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    rxNeighbours.FillFromAmmoCrate(*this, ReadU32(puc, 0));
}

bool ZT_Actor_Neighbours::CastDownRay(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, float fLength, float& rfDistance) const
{
    // Turns away zero, negative, NaN and infinite lengths before a query is built.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return false;
    Tolva_LOS_InputData xQuery;
    // The direction is plus y because y grows downward.
    xQuery.Initialise(rxFrom, Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxActor.GetGuid(), fLength);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    // Only a hit nearer than the full length counts; one exactly at the end is a miss. On a miss
    // rfDistance is left untouched, so the caller needs its own fallback.
    if (!(xAnswer.fHitDistance < fLength))
        return false;
    rfDistance = std::fmax(0.0f, xAnswer.fHitDistance);
    return true;
}

bool ZT_Actor_Neighbours::ReadTraversalSequenceData(Tolva_Message const* pxMessage, int& riTraversalState) const
{
    unsigned char const* const puc = pxMessage ? static_cast<unsigned char const*>(pxMessage->pData) : nullptr;
    if (!puc || pxMessage->uDataSize == 0)
        return false;
    // The reader refuses an unknown type or a form cut short.
    Tolva_AnimLayer_SequenceData_Base* pxData = nullptr;
    ZT_Animation_Layer_SequenceManager::CreateSequenceDataInstance(pxData, puc, pxMessage->uDataSize);
    // A failed read leaves the pointer null, and the cast of null is null again, so failure and a
    // wrong record type take the same path.
    ZT_AnimLayer_SequenceData_ObstacleTraversal const* const pxTraversal = dynamic_cast<ZT_AnimLayer_SequenceData_ObstacleTraversal const*>(pxData);
    // The state is copied out before the instance is destroyed, and written only for a traversal
    // record. The destroy call follows whatever type came back.
    if (pxTraversal)
        riTraversalState = pxTraversal->m_uTraversalState;
    ZT_Animation_Layer_SequenceManager::DestroySequenceDataInstance(pxData);
    return pxTraversal != nullptr;
}

void ZT_Actor_Neighbours::StartInteractionSequence(ZT_ServerEntity_Actor& rxActor, unsigned int uBlueprint, int iState, unsigned int uTarget,
                                                   Tolva_Vector_3 const& rxFacing, Tolva_Vector_3 const& rxMarker)
{
    // The record lives only for this call. Its kind may differ from the state that chose the
    // blueprint, because charge placement can change the state in between.
    ZT_AnimLayer_SequenceData_ObjectInteract xRecord;
    xRecord.m_uContextMoveBlueprint = uBlueprint;
    xRecord.m_iInteractionKind = iState;
    xRecord.m_uObjectGuid = uTarget;
    xRecord.m_xDirection = rxFacing;
    xRecord.m_xPosition = rxMarker;
    ZT_Animation_Layer_SequenceManager::SendStartSequenceMessage(rxActor.GetGuid(), ZT_ServerEntity_Actor::kuInteractionSequence, true, &xRecord, false,
                                                                 ZT_ServerEntity_Actor::kuNoGuid);
}

void ZT_ServerEntity_Actor::HandleTraversalData(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    int iState = 0;
    // Data that cannot be read changes nothing and is not passed on, so the server's traversal
    // state and the clients' stay in step.
    if (rxNeighbours.ReadTraversalSequenceData(pxMessage, iState))
    {
        m_iObstacleTraversalState = iState;
        ForwardToClients(pxMessage, true, true);
    }
}

void ZT_ServerEntity_Actor::HandleNearMiss(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    // For a player the message is only passed on to the clients, without its contents being read;
    // what follows is the AI's response.
    if (IsPlayer())
    {
        ForwardToClients(pxMessage, false, true);
        return;
    }
    unsigned char const* const puc = RequiredPayload(GetGuid(), pxMessage, 32);
    if (!puc)
        return;
    // The position sits at bytes 8 to 19, the shooter's GUID at 24 and the sound kind at 28, which
    // makes up the 32 bytes asked for.
    Tolva_Vector_3 const xPosition(ReadF32(puc, 8), ReadF32(puc, 12), ReadF32(puc, 16));
    if (!std::isfinite(xPosition.x) || !std::isfinite(xPosition.y) || !std::isfinite(xPosition.z))
    {
        Refuse(GetGuid(), pxMessage, 32);
        return;
    }
    // A shot that just missed an AI sets its near-miss crouch going (the
    // frame's UpdateAINearMiss carries it out).
    SetNearMissAIToCrouch();
    unsigned int const uShooter = ReadU32(puc, 24);
    ZT_ServerEntity_Actor const* const pxShooter = FindActor(uShooter);
    // The crouch happens whoever fired, but only a player's shot is registered as a sound.
    if (pxShooter && pxShooter->IsPlayer())
        rxNeighbours.RegisterNearMissSound(*this, uShooter, xPosition, ReadU32(puc, 28));
}

bool ZT_ServerEntity_Actor::IsGrabOfAnotherCarriersBody(Tolva_Message const* pxMessage) const
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    // A grab-body sequence naming a body someone else already carries
    // does not start.
    ZT_Msg_MoveStart xStart;
    // The exact size is tested before the first word is read, and the sequence hash before the
    // move record is parsed. A message failing one of these tests is no such grab and is not held
    // back.
    if (pxMessage->pData && pxMessage->uDataSize == Tolva_AnimLayer_Messages::kuStartSequenceFixedBytes + ZT_Msg_MoveStart::kuBytes &&
        ReadU32(static_cast<unsigned char const*>(pxMessage->pData), 0) == kuGrabBodySequence &&
        ZT_Msg_MoveStart::Read(static_cast<unsigned char const*>(pxMessage->pData) + Tolva_AnimLayer_Messages::kuStartSequenceFixedBytes,
                               ZT_Msg_MoveStart::kuBytes, xStart))
    {
        ZT_ServerEntity_Actor const* const pxBody = FindActor(xStart.m_uOtherGuid);
        // A body nobody carries, or one this actor already carries, may be grabbed; only another
        // carrier blocks it.
        if (pxBody && pxBody->m_uCarrierGuid != kuNoGuid && pxBody->m_uCarrierGuid != GetGuid())
            return true;
    }
    return false;
}

bool ZT_ServerEntity_Actor::IsWithinUseDistance(unsigned int uGuid) const
{
    // Only a target whose place is known can be judged; the neighbours
    // refuse targets they do not know.
    ZT_ServerEntity_PhysicalObject const* const pxTarget = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    // True here means not ruled out, not near: an unknown GUID and the actor itself pass as well.
    if (!pxTarget || pxTarget == this)
        return true;
    Tolva_Vector_3 const xTo = pxTarget->GetPosition() - GetPosition();
    float const fDistanceSqd = xTo.Dot(xTo);
    // Compares squares to spare the root, and a target exactly at the limit is still in reach. A
    // distance that is not finite counts as out of reach.
    return std::isfinite(fDistanceSqd) && fDistanceSqd <= kfMaxUseDistance * kfMaxUseDistance;
}

// -------------------------------------------------------------------------
// Pickups and flags.

void ZT_ServerEntity_Actor::HandlePickup(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    unsigned char const* const puc = Payload(pxMessage, 4);
    if (!puc || !IsFromOwnSide(pxMessage))
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    unsigned int const uPickup = ReadU32(puc, 0);
    ZT_Actor_Neighbours::PickupFacts xPickup;
    // A pickup that is unknown, hidden or not visible is passed over without a refusal, unlike bad
    // data or a target out of reach.
    if (!rxNeighbours.GetPickup(uPickup, xPickup) || xPickup.bHidden || !xPickup.bVisible)
        return;
    if (!IsWithinUseDistance(uPickup))
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    bool bTake = true;
    switch (xPickup.iKind)
    {
    // Flags leave the common path altogether: HandleFlagPickup decides whether the pickup is
    // taken, returned or scored. Outside flag modes the touch does nothing.
    case 6:
        if (ZT_GameMode::IsFlagBased(ZT_Settings::GetGameMode()))
            HandleFlagPickup(uPickup, xPickup.ucFlagByte);
        return;
    case 8:
        // A bundle goes only if CollectItemBundle says so; kind 9 needs an item whose category is
        // 9 as well. Kinds not listed are taken as they are.
        bTake = rxNeighbours.CollectItemBundle(*this, uPickup);
        break;
    case 9:
        bTake = rxNeighbours.GetItemCategory(xPickup.uItemType) == 9;
        break;
    default:
        break;
    }
    if (!bTake)
    {
        // A bundle that stays is still reported to the clients, but not removed. Other pickups
        // that are not taken end here silently.
        if (xPickup.iKind == 8)
            ForwardToClients(pxMessage, false, true);
        return;
    }
    ForwardToClients(pxMessage, false, true);
    rxNeighbours.TakePickup(uPickup);
}

// Whether the player already carries a flag is settled first. A carrier scores at a flag on its
// base, or returns its own flag found elsewhere. A player without one returns its own team's flag,
// and otherwise takes the flag or, in the touch mode, scores at once.
void ZT_ServerEntity_Actor::HandleFlagPickup(unsigned int uPickupGuid, unsigned char ucFlagByte)
{
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    bool bHasInfo = false;
    unsigned int const uPlayerTeam = ZT_ServerEntity_Actor_Interactions_Local::PlayerTeam(m_uPlayerInfoGuid, bHasInfo);
    if (!bHasInfo)
        return;
    // Bits 4 to 6 hold the flag's team and bit 3 tells whether it is at its base: a byte of 24 is
    // team 1, at base.
    unsigned int const uFlagTeam = (ucFlagByte >> 4) & 7u;
    bool const bAtBase = (ucFlagByte & (1u << 3)) != 0;
    bool const bCarrying = (m_uFlags2 & kuFlag2CarriesFlag) != 0;
    bool const bOwnFlag = uFlagTeam == uPlayerTeam;
    bool const bAlive = GetHealth() > 0.0f;
    auto const returnToBase = [&]() {
        rxNeighbours.ReturnFlagPickupToBase(uPickupGuid, uFlagTeam, m_uPlayerInfoGuid);
        rxNeighbours.CountFlagReturn(m_uPlayerInfoGuid);
    };
    if (bCarrying)
    {
        if (bAtBase)
        {
            // A carrier touching a flag at its base scores.
            if (bAlive)
            {
                rxNeighbours.AddFlagCaptureScore(m_uPlayerInfoGuid);
                // The flag that respawns is the carried one, which belongs to the other side:
                // scoring at team 0's flag restarts team 1's.
                rxNeighbours.StartFlagRespawn(uFlagTeam == 0 ? 1u : 0u);
                m_uFlags2 &= ~kuFlag2CarriesFlag;
            }
            rxNeighbours.CountFlagCapture(m_uPlayerInfoGuid);
        }
        else if (bOwnFlag)
            returnToBase();
        // A carrier that touches the other team's flag away from its base leaves it lying.
        return;
    }
    if (bOwnFlag)
    {
        returnToBase();
        return;
    }
    if (bAlive)
    {
        // In this mode touching is the capture: the score is given at once, the touched flag's own
        // team gets the respawn, the player is marked destroyed and the carry bit ends up cleared.
        if (ZT_Settings::GetGameMode() == GAMEMODE_TOUCH_THE_FLAG)
        {
            rxNeighbours.AddFlagCaptureScore(m_uPlayerInfoGuid);
            rxNeighbours.StartFlagRespawn(uFlagTeam);
            rxNeighbours.ClearFlagAtBase(uPickupGuid);
            SetDestroyed(true);
            m_uFlags2 &= ~kuFlag2CarriesFlag;
            rxNeighbours.CountFlagCapture(m_uPlayerInfoGuid);
        }
        else
            m_uFlags2 |= kuFlag2CarriesFlag;
    }
    m_fFlagPickUpTime = 0.0f;
    rxNeighbours.TakePickup(uPickupGuid);
}

// Both wrappers pass false for the own-team flag, so the flag dropped is the opposing team's.
void ZT_Actor_Neighbours::DropFlag(ZT_ServerEntity_Actor& rxActor) { rxActor.DropFlag(false, false); }

void ZT_Actor_Neighbours::DropFlagOnDeath(ZT_ServerEntity_Actor& rxActor, bool bToBase) { rxActor.DropFlag(false, bToBase); }

// Gives the opposing team unless the own flag is asked for: team 0 gives 1 and team 1 gives 0. A
// player without a team gets 1 even when asking for its own flag, and an actor without player info
// gets 2.
unsigned int ZT_ServerEntity_Actor::GetDropFlagTeam(bool bOwnTeamFlag) const
{
    bool bHasInfo = false;
    unsigned int const uTeam = ZT_ServerEntity_Actor_Interactions_Local::PlayerTeam(m_uPlayerInfoGuid, bHasInfo);
    if (!bHasInfo)
        return 2;
    if (bOwnTeamFlag && uTeam != 2)
        return uTeam;
    return uTeam != 1 ? 1u : 0u;
}

void ZT_ServerEntity_Actor::DropFlag(bool bOwnTeamFlag, bool bReturnToBase)
{
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    unsigned int const uTeam = GetDropFlagTeam(bOwnTeamFlag);
    // The carry bit goes before the pickup is created, so the actor no longer counts as carrier
    // while the flag comes into the world.
    m_uFlags2 &= ~kuFlag2CarriesFlag;
    m_fFlagPickUpTime = 0.0f;
    // The actor's own place and an upright orientation are the fallback, used when the flag
    // neither goes to its base nor has a hand marker to fall from.
    Tolva_Vector_3 xPosition = GetPosition();
    Tolva_Matrix_3x3 xOrientation;   // identity
    Tolva_Matrix_3x3 xMarkerOrientation;
    Tolva_Vector_3 xMarker;
    if (bReturnToBase)
        rxNeighbours.GetFlagBasePosition(uTeam, xPosition);
    else if ((m_iObstacleTraversalState == 2 || m_iObstacleTraversalState == 4 || m_iObstacleTraversalState == 6) &&
             rxNeighbours.GetEngineMarker(*this, kuFlagMarker, xMarker, xMarkerOrientation))
    {
        // On a ledge the flag falls from the hand, turned to a pure heading.
        xPosition = xMarker;
        // Takes sine and cosine from the marker's third column and rebuilds a rotation about y
        // alone, dropping pitch and roll. With sine 1 and cosine 0 the heading is a quarter turn
        // and the rows become (0, 0, 1), (0, 1, 0) and (-1, 0, 0). When both are zero the axis is
        // vertical and the heading is set to 0.
        float const fSin = xMarkerOrientation(0, 2), fCos = xMarkerOrientation(2, 2);
        float const fHeading = (fSin == 0.0f && fCos == 0.0f) ? 0.0f : std::atan2(fSin, fCos);
        float const fS = std::sin(fHeading), fC = std::cos(fHeading);
        xOrientation = Tolva_Matrix_3x3::FromRows(Tolva_Vector_3(fC, 0.0f, fS), Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3(-fS, 0.0f, fC));
    }
    rxNeighbours.CreateFlagPickup(*this, uTeam, xPosition, xOrientation, bReturnToBase);
}

// -------------------------------------------------------------------------
// Booby traps.

void ZT_ServerEntity_Actor::HandleBoobyTrap(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    unsigned char const* const puc = RequiredPayload(GetGuid(), pxMessage, 4);
    if (!puc)
        return;
    // Only the searcher that claimed the body may set or clear its trap.
    if (m_uCorpseSearchClaimant == kuNoGuid || (pxMessage->uEntityGuid != m_uCorpseSearchClaimant && !IsFromOwnSide(pxMessage)))
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    unsigned int const uKind = ReadU32(puc, 0);
    // A kind of zero clears the trap; other values create one of that kind. The claimant is passed
    // along, so this has to happen before the claim is released below.
    if (uKind)
        m_uBoobyTrapGuid = ZT_Actor_Neighbours::Get().CreateBoobyTrap(*this, uKind, m_uCorpseSearchClaimant);
    else
        m_uBoobyTrapGuid = kuNoGuid;
    // One claim allows one change: a further message is refused until the body has been claimed
    // again.
    m_uCorpseSearchClaimant = kuNoGuid;
    Tolva_Message* const pxReply = Tolva_Network::CreateMessage(kusMsgBoobyTrapSet, 8, GetClassID(), nullptr);
    // Failing to build the reply does not undo the change above; the clients are just not told. A
    // message without data still has to be destroyed.
    if (!pxReply || !pxReply->pData)
    {
        if (pxReply)
            Tolva_Network::DestroyMessage(pxReply);
        return;
    }
    // The clients get the kind and the trap's GUID; on clearing both are sent in the same form,
    // the kind being 0.
    unsigned int const auWords[2] = {uKind, m_uBoobyTrapGuid};
    std::memcpy(pxReply->pData, auWords, 8);
    pxReply->uEntityGuid = GetGuid();
    pxReply->bGuaranteed = true;
    Send(pxReply, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// -------------------------------------------------------------------------
// Interactions.

unsigned int ZT_ServerEntity_Actor::GetBlueprintForInteraction(int iState)
{
    // Keeps the index within the table's 32 entries: state 7 is index 0, state 38 index 31. Within
    // the range, 9 to 11 still give 0.
    if (iState < 7 || iState > 38)
        return 0;
    return ZT_ServerEntity_Actor_Interactions_Local::kuInteractionBlueprints[iState - 7];
}

// Looks for the marker in three stages: states with a fixed marker, then the marker named by the
// interaction's blueprint, and last the nearest of the four container markers. Returns 0 when the
// state has no marker or the container has none of the four; callers take that as failure.
unsigned int ZT_ServerEntity_Actor::GetContainerCharacterInteractionMarkerPointHashID(unsigned int uContainerGuid, int iState) const
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    if (iState < 7 || iState > 38 || (iState >= 9 && iState <= 11))
        return 0;
    if (iState == 7 || iState == 8 || iState == 12 || iState == 13 || iState == 23)
        return kuMarkerCharge;
    if (iState == 19 || iState == 20)
        return kuMarkerWindow;
    if (iState >= 35)
        return kuMarkerHigh;
    // A missing blueprint and a blueprint with a zero marker both fall through to the
    // nearest-marker search.
    if (Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuInteractionBlueprintType, GetBlueprintForInteraction(iState)))
        if (unsigned int const uMarker = pxBlueprint->GetParameterAsHash(kuParamInteractionMarker, 0))
            return uMarker;
    ZT_Actor_Neighbours const& rxNeighbours = ZT_Actor_Neighbours::Get();
    Tolva_Vector_3 const xHere = GetPosition();
    unsigned int uBest = 0;
    float fBest = 0.0f;
    for (unsigned int const uMarker : kauContainerMarkers)
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        if (!rxNeighbours.GetContainerMarker(uContainerGuid, uMarker, xPosition, xOrientation))
            continue;
        Tolva_Vector_3 const xTo = xPosition - xHere;
        float const fDistanceSqd = xTo.Dot(xTo);
        // The first marker found is taken whatever its distance, because fBest means nothing until
        // then. On a tie the earlier one in the table stays.
        if (!uBest || fDistanceSqd < fBest)
        {
            uBest = uMarker;
            fBest = fDistanceSqd;
        }
    }
    return uBest;
}

// Keeps the marker's x and z and replaces its height with that of the ground below, or with the
// actor's own height when the ray finds none.
void ZT_ServerEntity_Actor::CorrectMarkerLocation(Tolva_Vector_3& rxPosition) const
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    // The ray starts 1.5 above the actor and ends 1.0 below it, y growing downward. For an actor
    // at y 10 it runs from 8.5 to 11; a hit after 1.2 puts the marker at 9.7.
    float const fStartY = GetPosition().y - kfMarkerProbeRise;
    float fDistance = 0.0f;
    if (ZT_Actor_Neighbours::Get().CastDownRay(*this, Tolva_Vector_3(rxPosition.x, fStartY, rxPosition.z), kfMarkerProbeLength, fDistance))
        rxPosition.y = fStartY + fDistance;
    else
        rxPosition.y = GetPosition().y;
}

namespace ZT_ServerEntity_Actor_Interactions_Local
{
namespace
{
// The marker's place, corrected, and the facing it gives; false when the
// container has no such marker or it lies out of reach.
bool PlaceAtMarker(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                   ZT_ServerEntity_Actor::ObjectInteractRecord& rxRecord)
{
    Tolva_Vector_3 xPosition = rxPosition;
    if (!std::isfinite(xPosition.x) || !std::isfinite(xPosition.y) || !std::isfinite(xPosition.z))
        return false;
    Tolva_Vector_3 const xTo = xPosition - rxActor.GetPosition();
    // The reach is measured to the marker as given, before its height is corrected. The record is
    // filled in only after this test, so a refusal leaves it untouched.
    if (xTo.Dot(xTo) > ZT_ServerEntity_Actor::kfMaxUseDistance * ZT_ServerEntity_Actor::kfMaxUseDistance)
        return false;
    rxActor.CorrectMarkerLocation(xPosition);
    rxRecord.xMarker = xPosition;
    // The marker's third axis is negated, so the actor faces against it.
    rxRecord.xFacing = -rxOrientation.GetColumn(2);
    return true;
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Interactions_Local

// riState comes in as 7 and leaves as 7 or 8, or as 12 or 13 for a low charge. False tells
// ProcessInteractionMessage to try the target as a vehicle; riState may already have changed by
// then, so the caller must reset it.
bool ZT_ServerEntity_Actor::ProcessContainerSatchelChargePlacement(unsigned int uTarget, int iPayloadState, unsigned int uTriggerGuid,
                                                                   ObjectInteractRecord& rxRecord, int& riState)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    unsigned int uStateHash = 0;
    if (!rxNeighbours.GetContainerState(uTarget, uStateHash))
        return false;
    if (uStateHash == kuChargeReadyState)
    {
        // A container in the ready state switches the interaction to 8 and uses up the trigger
        // that sent the message, before the marker is looked for.
        riState = 8;
        rxNeighbours.RemoveInteractionTrigger(uTriggerGuid);
    }
    unsigned int const uMarker = GetContainerCharacterInteractionMarkerPointHashID(uTarget, iPayloadState);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!uMarker || !rxNeighbours.GetContainerMarker(uTarget, uMarker, xPosition, xOrientation) || !PlaceAtMarker(*this, xPosition, xOrientation, rxRecord))
        return false;
    // Comes before the low test turns 8 into 13, so a ready charge is heard whether it is placed
    // high or low.
    if (riState == 8 || riState == 13)
        rxNeighbours.RegisterSound(*this, rxRecord.xMarker, kuChargeSound);
    Tolva_Vector_3 xReference;
    Tolva_Matrix_3x3 xReferenceOrientation;
    // The marker's own height, not the corrected one in the record, is compared with this
    // reference. A marker at y 5.5 over a reference at 4.0 is 1.5 lower, so 7 becomes 12 and 8
    // becomes 13.
    if (!rxNeighbours.GetContainerMarker(uTarget, kuMarkerReference, xReference, xReferenceOrientation))
        return false;
    // y grows downward: a charge more than a unit below the reference is low.
    if (xPosition.y - xReference.y > 1.0f)
        riState = riState == 8 ? 13 : 12;
    return true;
}

bool ZT_ServerEntity_Actor::ProcessVehicleSatchelChargePlacement(unsigned int uTarget, ObjectInteractRecord& rxRecord, int& riState)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    unsigned int uStateHash = 0;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    if (!rxNeighbours.GetVehicleChargeSpot(uTarget, uStateHash, xPosition, xOrientation))
        return false;
    // Vehicles have no low variant: the state stays 7, or becomes 8 when the charge spot is ready.
    if (uStateHash == kuChargeReadyState)
        riState = 8;
    if (!PlaceAtMarker(*this, xPosition, xOrientation, rxRecord))
        return false;
    if (riState == 8 || riState == 13)
        rxNeighbours.RegisterSound(*this, rxRecord.xMarker, kuChargeSound);
    return true;
}

bool ZT_ServerEntity_Actor::ProcessGenericInteraction(unsigned int uTarget, int iState, int, ObjectInteractRecord& rxRecord)
{
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    unsigned int uStateHash = 0;
    // Serves only as a test that the target is a known container; the state hash itself is not
    // used.
    if (!rxNeighbours.GetContainerState(uTarget, uStateHash))
        return false;
    unsigned int const uMarker = GetContainerCharacterInteractionMarkerPointHashID(uTarget, iState);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    return uMarker && rxNeighbours.GetContainerMarker(uTarget, uMarker, xPosition, xOrientation) &&
           ZT_ServerEntity_Actor_Interactions_Local::PlaceAtMarker(*this, xPosition, xOrientation, rxRecord);
}

void ZT_ServerEntity_Actor::ProcessInteractionMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    unsigned char const* const puc = RequiredPayload(GetGuid(), pxMessage, 8);
    if (!puc)
        return;
    unsigned int const uTarget = ReadU32(puc, 0);
    int const iPayloadState = static_cast<int>(ReadU32(puc, 4));
    if (uTarget == kuNoGuid)
        return;
    // Interactions steer this actor: its own side only, or the server's
    // interaction trigger it used (which names itself as the sender).
    bool const bFromTrigger = pxMessage->sFromMachine == Tolva_Message::kiThisMachine &&
                              ZT_ServerEntity_InteractionTrigger::GetList().FindEntity(pxMessage->uEntityGuid, true) != nullptr;
    if (!IsFromOwnSide(pxMessage) && !bFromTrigger)
    {
        Refuse(GetGuid(), pxMessage, 8);
        return;
    }
    ObjectInteractRecord xRecord;
    // Recorded before the state is examined, so a message that leads to no interaction still
    // leaves its state here.
    m_iLastInteractState = iPayloadState;
    int iState = iPayloadState;
    if (iPayloadState == 7 || iPayloadState == 8 || iPayloadState == 12 || iPayloadState == 13)
    {
        // The charge variant named in the message is not trusted to be current: placement starts
        // again from 7, and the container or vehicle decides which of the states it becomes.
        iState = 7;
        if (!ProcessContainerSatchelChargePlacement(uTarget, iPayloadState, pxMessage->uEntityGuid, xRecord, iState))
        {
            // The container attempt may have moved the state to 8, 12 or 13 before failing, so the
            // vehicle attempt starts afresh from 7.
            iState = 7;
            if (!ProcessVehicleSatchelChargePlacement(uTarget, xRecord, iState))
                return;
        }
    }
    else if (iPayloadState >= 14 && iPayloadState <= 38)
    {
        if (!ProcessGenericInteraction(uTarget, iPayloadState, 0, xRecord))
            return;
        // State 15 also names this actor as the one who last damaged the container.
        if (iPayloadState == 15)
            rxNeighbours.SetContainerLastDamage(uTarget, GetGuid());
    }
    else
        return;
    // Reached only after a successful placement, so a failed interaction neither changes the last
    // container nor starts a sequence.
    m_uLastInteractionContainerGuid = uTarget;
    // The blueprint follows the state in the message and the record the state placement settled
    // on. For charges that makes no difference to the blueprint, as their states share one.
    xRecord.uBlueprint = GetBlueprintForInteraction(iPayloadState);
    xRecord.iState = iState;
    xRecord.uTarget = uTarget;
    rxNeighbours.StartInteractionSequence(*this, xRecord.uBlueprint, xRecord.iState, xRecord.uTarget, xRecord.xFacing, xRecord.xMarker);
}

// -------------------------------------------------------------------------
// The end of a vehicle dismount.

bool ZT_Actor_Neighbours::GetEngineMarker(ZT_ServerEntity_Actor const& rxActor, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                          Tolva_Matrix_3x3& rxOrientation) const
{
    return rxActor.GetMarkerLocation(uMarker, rxPosition, rxOrientation);
}

bool ZT_Actor_Neighbours::IsBestThreatOutsideLook(ZT_ServerEntity_Actor const& rxActor, float fDot) const
{
    Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
    // A best-threat GUID of 999 is treated as no threat at all.
    if (!pxBrain || pxBrain->GetBestThreatGuid(false) == 999u)
        return false;
    Tolva_Vector_3 xLook;
    pxBrain->GetLookDirection(xLook);
    Tolva_Vector_3 const xToThreat = pxBrain->GetBestThreatPosition(false) - rxActor.GetPosition();
    // Both vectors must be longer than about a millionth of a unit before they are normalised;
    // written this way the test also turns away NaN.
    if (!(xLook.MagnitudeSqd() > 1e-12f) || !(xToThreat.MagnitudeSqd() > 1e-12f))
        return false;
    // fDot is the cosine of the widest angle still counted as looking at the threat: with 0.5, a
    // threat more than 60 degrees off the look direction is outside.
    return xLook.GetNormalised().Dot(xToThreat.GetNormalised()) < fDot;
}

// Undoes the ride in order: the parent link, the seat, the neighbours' part, the physics body,
// then the vehicle GUIDs. The GUIDs go late, so they still name the vehicle while
// FinishVehicleDismount runs. The alert comes once the actor is fully off, and the event last of
// all.
void ZT_ServerEntity_Actor::HandleDismountFinished(bool bAlerted)
{
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    if (GetParentGuid() != kuNoGuid)
        UnlinkFromParent();
    // 63 is the largest value each six-bit half of the seat word can hold.
    SetVehicleSeat(63, 63);
    rxNeighbours.FinishVehicleDismount(*this);
    // Off the vehicle the body is simulated again and meets the vehicle's
    // body like any other.
    ChangePhysicsObjectType(Tolva_Physics_Object::TYPE_ACTOR, true);
    // The body is fetched only after the change of type, and may be missing.
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
        pxBody->SetHandleToIgnore(-1);
    m_uVehicleGuid = kuNoGuid;
    m_uDismountingVehicleGuid = kuNoGuid;
    // An actor without a brain skips the alert. With one, either the caller's word or a best
    // threat outside the look cone is enough.
    if (GetBrain() && (bAlerted || rxNeighbours.IsBestThreatOutsideLook(*this, kfAlertDismountDot)))
    {
        rxNeighbours.SetBrainDismountAlert(*this);
        rxNeighbours.TriggerAIReaction(*this, kuDismountAlertReaction);
    }
    SendMessagesForEvent(kiEventDismountFinished);
}

// Unpacks the bytes kept by HandleAnimTemplateData: the start time at 0, the template at 4, the
// position from 8, the orientation from 20 and the flags at 36, forty bytes together.
void ZT_ServerEntity_Actor::GetAnimTemplateData(Kovo_Gamescene_AnimTemplateData& rxOut) const
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    unsigned char const* const puc = m_aucAnimTemplateData;
    rxOut.m_fStartTime = ReadF32(puc, 0);
    rxOut.m_uTemplateID = ReadU32(puc, 4);
    rxOut.m_xPosition = Tolva_Vector_3(ReadF32(puc, 8), ReadF32(puc, 12), ReadF32(puc, 16));
    rxOut.m_xOrientation = Tolva_Quat(ReadF32(puc, 20), ReadF32(puc, 24), ReadF32(puc, 28), ReadF32(puc, 32));
    rxOut.m_uFlags = ReadU32(puc, 36);
}

// -------------------------------------------------------------------------
// A player handed to AI control and back.

void ZT_ServerEntity_Actor::HandleConversion(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Interactions_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    // Only players change hands; other actors ignore both conversion messages.
    if (!IsPlayer())
        return;
    if (pxMessage->usMsgID == kusMsgConvertAIToPlayer)
    {
        if (!GetBrain())
            return;
        // Control can go back at once only if the client actor exists here. Otherwise the brain
        // stays in charge and kuFlagControlReturnPending records that the return is still owed.
        if (ZT_ClientEntity_Actor::FindActor(GetGuid()))
        {
            ShutdownAndDestroyBrain();
            rxNeighbours.HandOverClientPhysics(*this, false);
            m_uFlags &= ~kuFlagPlayerUnderAI;
        }
        else
            m_uFlags |= kuFlagControlReturnPending;
        return;
    }
    // A player already under AI keeps its brain, so a repeated request does not create a second
    // one or hand the physics over again.
    if (!GetBrain())
    {
        CreateAndInitialiseBrain();
        if (ZT_ClientEntity_Actor::FindActor(GetGuid()))
            rxNeighbours.HandOverClientPhysics(*this, true);
    }
    Kovo_Brain* const pxBrain = GetBrain();
    // The payload is optional. With at least four bytes it names the scene node to follow, and the
    // brain is given the control tree; without it the player still goes under AI, but no tree is
    // set here.
    if (pxBrain && pxMessage->pData && pxMessage->uDataSize >= 4)
    {
        m_uAIControlGamesceneNodeGuid = ReadU32(static_cast<unsigned char const*>(pxMessage->pData), 0);
        pxBrain->SetInitialTreeHash(kuAIControlTree);
        // The message lives on the stack and goes straight to the brain, with the actor as both
        // target and sender. The initial tree is set before it, and PostLoadInitialise follows.
        Tolva_Message xActivate;
        xActivate.usMsgID = 3;
        xActivate.uTargetGuid = GetGuid();
        xActivate.uEntityGuid = GetGuid();
        pxBrain->DoHandleMessage(&xActivate);
        pxBrain->PostLoadInitialise();
    }
    // Taking control also cancels a return still pending, so an older request cannot end the new
    // AI control.
    m_uFlags = (m_uFlags | kuFlagPlayerUnderAI) & ~kuFlagControlReturnPending;
}

void ZT_Actor_Neighbours::RegisterVisualEventTest(ZT_ServerEntity_Actor& rxActor, unsigned int uValue, Tolva_Vector_3 const& rxEyes,
                                                  bool bLoud)
{
    ZT_Knowledge_Vision::RegisterVisualEventTest(rxActor.GetGuid(), uValue, rxEyes, bLoud ? 1u : 0u);
}

void ZT_Actor_Neighbours::RegisterSound(ZT_ServerEntity_Actor& rxActor, Tolva_Vector_3 const& rxPosition, unsigned int uKind)
{
    Kovo_Project_System::RegisterSound(rxActor.GetGuid(), rxPosition, uKind, 0.0f);
}

void ZT_Actor_Neighbours::RegisterHeardPlayer(ZT_ServerEntity_Actor& rxActor, unsigned int uPlayerInfoGuid, unsigned int uRelocation1,
                                              unsigned int uRelocation2, bool bOnlySeen)
{
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(uPlayerInfoGuid, true);
    ZT_ServerEntity_Actor const* const pxPlayer = pxInfo ? ZT_ServerEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
    // The player is looked up again from its info, so a caller's stale GUID does no harm. With
    // bOnlySeen the player must also have an entry in the vision knowledge.
    if (!pxPlayer || (bOnlySeen && !ZT_Knowledge_Vision::Find(pxPlayer->GetGuid())))
        return;
    ZT_Knowledge_Hearing& rxHearing = ZT_Knowledge_Hearing::Get();
    unsigned int const uPlayer = pxPlayer->GetGuid();
    Tolva_Vector_3 const& rxAt = pxPlayer->GetPosition();
    // The player is registered twice at the same place and with the same kind: first as an
    // ordinary sound with an ID of its own, then with the relocation data.
    rxHearing.RegisterSoundInternally(uPlayer, uPlayer, rxActor.GetGuid(), rxAt, rxAt, kuHeardPlayerSoundKind,
                                      Kovo_Project_System::TakeUniqueSoundID(), 0.0f, 0.0f);
    // The relocation words become floats, which are exact only up to 16777216: 16777217 would
    // arrive as 16777216.
    rxHearing.RegisterSoundWithRelocationData(rxActor.GetGuid(), uPlayer, rxAt, kuHeardPlayerSoundKind, static_cast<float>(uRelocation1),
                                              static_cast<float>(uRelocation2));
}

bool ZT_Actor_Neighbours::RegisterNearMissSound(ZT_ServerEntity_Actor&, unsigned int uShooterGuid, Tolva_Vector_3 const& rxPosition,
                                                unsigned int uKind)
{
    // The sound is registered under the shooter, not the actor that was missed, so listeners are
    // pointed at whoever fired.
    Kovo_Project_System::RegisterSound(uShooterGuid, rxPosition, uKind, 5.0f);
    // True needs both a kind other than zero and a valid last sound ID. HandleNearMiss does not
    // use the answer.
    return uKind != 0 && Kovo_Project_System::GetLastRegisteredSoundID() != 0xFFFFFFFFu;
}

void ZT_Actor_Neighbours::RegisterWhizzBy(ZT_ServerEntity_Actor& rxActor, unsigned int uSenderGuid)
{
    Kovo_Project_System::RegisterWhizzBy(uSenderGuid, rxActor.GetGuid());
}
