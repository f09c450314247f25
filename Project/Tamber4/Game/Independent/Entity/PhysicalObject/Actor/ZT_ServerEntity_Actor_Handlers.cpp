// The server actor's message handling: the dispatch of HandleMessage and
// the handlers of force state, player commands, invulnerability, health
// kits, heart rate, corpse searches and melee requests.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_MessagePayload.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_ActorPlayerCommands.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>

namespace ZT_ServerEntity_Actor_Handlers_Local
{
namespace
{
// Mind the word each bit belongs to: this one is tested in m_uFlags, the two kuFlag2 bits below in
// m_uFlags2.
constexpr unsigned int kuFlagCorpseSearched = 1u << 11;
constexpr unsigned int kuFlag2Falling = 1u << 6;
constexpr unsigned int kuFlag2WindowMelee = 1u << 21;
// The layout HandleMeleeRequest reads: victim at 0, traversal state at 4, window byte at 8, window
// distance at 12 and the cover normal's three floats from 16, ending at 28.
constexpr unsigned int kuMeleeRequestBytes = 28;
// The one move whose end makes HandleMoveFinished act.
constexpr unsigned int kuDroppedMove = 0xE741BAEEu;
// Attractor kinds that make a hanging or climbing attacker's melee type.
constexpr unsigned int kuAttractorLedge = 0x06215829u;
constexpr unsigned int kuAttractorLedgeB = 0x8A10138Du;
constexpr unsigned int kuAttractorCylinderLadder = 0xCBA567ACu;
constexpr unsigned int kuAttractorVaultLedge = 0xFC9330BBu;

using ZT_Actor_MessagePayload::ReadF32;
using ZT_Actor_MessagePayload::ReadU32;
using ZT_Actor_MessagePayload::Payload;
using ZT_Actor_MessagePayload::Refuse;
using ZT_Actor_MessagePayload::RequiredPayload;
// Drops the height, y being the vertical axis, so directions between actors lie in the ground
// plane.
Tolva_Vector_3 Flat(Tolva_Vector_3 const& x) { return Tolva_Vector_3(x.x, 0.0f, x.z); }
// A vector of zero length comes back unchanged instead of being divided by zero, so the result is
// not sure to have length 1.
Tolva_Vector_3 Normalised(Tolva_Vector_3 const& x)
{
    float const fLength = std::sqrt(x.Dot(x));
    return fLength > 0.0f ? Tolva_Vector_3(x.x / fLength, x.y / fLength, x.z / fLength) : x;
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Handlers_Local

// The gate for requests an actor may make only about itself: health kits, invulnerability after
// the bullet camera, heart rate and starting a revive. Without a player info only the actor's own
// guid passes; the kuNoGuid test keeps a message that carries kuNoGuid from matching an actor that
// has no player.
bool ZT_ServerEntity_Actor::IsFromOwnSide(Tolva_Message const* pxMessage) const
{
    // The sender rides in the message's second header word: the client
    // half shares this guid, the player input comes from the player info.
    unsigned int const uSender = pxMessage->uEntityGuid;
    return uSender == GetGuid() || (m_uPlayerInfoGuid != kuNoGuid && uSender == m_uPlayerInfoGuid);
}

unsigned int ZT_ServerEntity_Actor::CommandsSender(Tolva_Message const* pxMessage) const
{
    // The player's commands come from its client half (this guid) on its
    // player's machine: they count as the player info's.
    return pxMessage->uEntityGuid == GetGuid() ? m_uPlayerInfoGuid : pxMessage->uEntityGuid;
}

// Addresses the copy to this actor's guid. HandleCarried calls Forward itself because its copy
// goes to the carrier instead.
void ZT_ServerEntity_Actor::ForwardToClients(Tolva_Message const* pxMessage, bool bFlag, bool bStamp) const
{
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), bFlag, bStamp);
}

// The messages the server half only passes on (to the clients or to its
// player's machine) or takes without effect; false for any other.
bool ZT_ServerEntity_Actor::HandlePassedOn(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    // Asked first by HandleMessage, so a number listed here never reaches the other handlers or
    // the base class. Adding one takes it away from them.
    switch (pxMessage->usMsgID)
    {
    case 140:
    case 32801:
    case 32802:
    case 32824:
    case 32912:
    case 32958:
    case 32973:
    case 32975:
    case 32976:
    case 32977:
        ForwardToClients(pxMessage, false, true);
        return true;
    case 199:
    case 200:
    case 33057:   // a radio reinforcement call started
    case 33058:   // and ended
        ForwardToClients(pxMessage, true, true);
        // Only the start of the call raises the HUD event; 33058 is merely forwarded.
        if (pxMessage->usMsgID == 33057)
            ZT_ServerEntity_PlayerInfo::HandleNewLKPHUDEvent(11);
        return true;
    case 32841:
        // Statistics events go to the machine of the actor's player.
        Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_PLAYER, m_uPlayerInfoGuid, false, true);
        return true;
    case 33040:
        // Without its one byte the message is dropped, yet it still counts as handled.
        if (Payload(pxMessage, 1))
            ForwardToClients(pxMessage, false, false);
        return true;
    // Answering true keeps these from the base class's handler.
    case 201:
    case 32927:
    case 32929:
    case 32930:
    case 32995:
        return true;
    default:
        return false;
    }
}

// Bodies, corpses, carrying, items, anchors and booby traps; false for
// any other message.
bool ZT_ServerEntity_Actor::HandleBodyAndItemMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    // True means the number belongs here, not that the message was good: one refused for its
    // payload also ends here and is not offered to the state handlers or the base class.
    switch (pxMessage->usMsgID)
    {
    case kusMsgCorpseItemsRequest:
        HandleCorpseItemsRequest(pxMessage);
        return true;
    case kusMsgCorpseItemTaken:
        HandleCorpseItemTaken(pxMessage);
        return true;
    case kusMsgCarried:
        HandleCarried(pxMessage);
        return true;
    case kusMsgSpecialItem:
        HandleSpecialItem(pxMessage);
        return true;
    case 202:
        HandleMoveFinished(pxMessage);
        return true;
    case kusMsgAddAnchor:
    case kusMsgClearAnchor:
        HandleAnchor(pxMessage);
        return true;
    case kusMsgCorpseSearchModifier:
        HandleCorpseSearchModifier(pxMessage);
        return true;
    case kusMsgCorpseSearched:
        HandleCorpseSearched(pxMessage);
        return true;
    case kusMsgCorpseSearchClaim:
        HandleCorpseSearchClaim(pxMessage);
        return true;
    case kusMsgBoobyTrapClaim:
        HandleBoobyTrapClaim(pxMessage);
        return true;
    // Nothing but the event: the carrying state itself is kept by HandleCarried and
    // HandleMoveFinished.
    case kusMsgCarriedBodyDroppedByForce:
        SendMessagesForEvent(kiEventCarriedOrDropped);
        return true;
    default:
        return false;
    }
}

// The actor's own state: forced states, damage, invulnerability, player
// commands, health, melee and resuscitation; false for any other message.
bool ZT_ServerEntity_Actor::HandleStateMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    switch (pxMessage->usMsgID)
    {
    case kusMsgForceState:
        HandleForceState(pxMessage);
        return true;
    case kusMsgDesignRequestDamage:
        HandleDesignDamage(pxMessage);
        return true;
    case kusMsgSetRepairingVehicle:
        HandleRepairingVehicle(pxMessage);
        return true;
    case kusMsgInvulnerableOn:
        m_uFlags |= kuFlagInvulnerable;
        return true;
    case kusMsgInvulnerableOff:
        m_uFlags &= ~kuFlagInvulnerable;
        return true;
    // Two encodings of the same commands; HandlePlayerCommands tells them apart by the message
    // number.
    case ZT_Message_ActorPlayerCommands::kusMsgStream:
    case ZT_Message_ActorPlayerCommands::kusMsgPacked:
        HandlePlayerCommands(pxMessage);
        return true;
    case kusMsgHealthKit:
        HandleHealthKit(pxMessage);
        return true;
    case kusMsgPostBulletCamInvulnerability:
        HandlePostBulletCamInvulnerability(pxMessage);
        return true;
    case kusMsgMeleeRequest:
        HandleMeleeRequest(pxMessage);
        return true;
    case kusMsgMeleeCameraAdvance:
        // An advance that arrives when no melee runs is swallowed and not forwarded, so a late one
        // cannot bring state 2 back after the end.
        if (m_iMeleeState == 0)
            return true;
        m_iMeleeState = 2;
        ForwardToClients(pxMessage, true, true);
        return true;
    case kusMsgMeleeEnd:
        // Frees this actor for the next melee, since HandleMeleeRequest refuses while either guid
        // is set. The other actor's links are not touched by this case.
        m_iMeleeState = 0;
        m_uMeleeTargetGuid = kuNoGuid;
        m_uMeleeAttackerGuid = kuNoGuid;
        ForwardToClients(pxMessage, true, true);
        return true;
    case kusMsgHeartRate:
        HandleHeartRate(pxMessage);
        return true;
    case kusMsgResuscitationStart:
        HandleResuscitationStart(pxMessage);
        return true;
    case kusMsgResuscitationInterrupt:
        HandleResuscitationInterrupt(pxMessage);
        return true;
    case kusMsgResuscitated:
        // With the target forgotten, a later hit on this actor no longer sends a resuscitation
        // interrupt.
        m_uReviveTargetGuid = kuNoGuid;
        ForwardToClients(pxMessage, true, true);
        return true;
    default:
        return false;
    }
}

// Offers the message to the pass-on list, then to the cases below, then to the body, state and
// further handlers, and last to the physical object. In the cases a break means the base class
// still gets the message, while returning true withholds it.
bool ZT_ServerEntity_Actor::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    if (!pxMessage)
        return false;
    if (HandlePassedOn(pxMessage))
        return true;
    switch (pxMessage->usMsgID)
    {
    case 3:
        // Counted in only while the entity is inactive, and under message 4 counted out only while
        // it is active. Both tests must run before the base class sees the message, as they judge
        // the state it finds.
        if (IsAIActor() && GetHealth() > 0.0f && !IsADeadBody() && !IsEntityActive() && (m_uFlags & kuFlagCountsAsEnemy) && CountsAsEnemyByBlueprint())
            ZT_StatTracker::IncreaseNumberOfEnemyActors();
        // In co-op the flag is ignored and the message goes on to the base class.
        if ((m_uFlags & kuFlagDeactivateAfterLoad) && !ZT_Settings::IsCoop())
            return true;
        break;
    case 4:
        // Such an actor is neither counted out nor passed to the base class.
        if (IsPlayer() || m_bCarriedByPlayer)
            return true;
        if (IsAIActor() && IsEntityActive() && GetHealth() > 0.0f && CountsAsEnemyByBlueprint())
            ZT_StatTracker::ReduceNumberOfEnemyActors();
        break;
    case 141:
    case 142:
        // Players, and bodies a player carries, are never frozen by the level.
        if (IsPlayer() || m_bCarriedByPlayer)
            return true;
        break;
    default:
    {
        if (HandleBodyAndItemMessage(pxMessage) || HandleStateMessage(pxMessage))
            return true;
        // HandleMoreMessages returns whether it took the message; what HandleMessage should then
        // answer comes back separately through bAnswer.
        bool bAnswer = true;
        if (HandleMoreMessages(pxMessage, bAnswer))
            return bAnswer;
        break;
    }
    }
    return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
}

// Five bytes: the item's hash, then a byte that asks for the event. Each is optional on its own,
// and the message is forwarded in either case.
void ZT_ServerEntity_Actor::HandleSpecialItem(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 5);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, 5);
        return;
    }
    unsigned int const uItem = ReadU32(puc, 0);
    // The item goes to all player infos in the list, not just to the player who found it; a zero
    // hash gives nobody anything.
    if (uItem != 0)
        ZT_ServerEntity_PlayerInfo::s_xList.ForEach([uItem](ZT_ServerEntity_PlayerInfo* pxInfo) { pxInfo->AddSpecialItem(uItem); });
    if (puc[4])
        SendMessagesForEvent(kiEventSpecialItem);
    ForwardToClients(pxMessage, true, true);
}

void ZT_ServerEntity_Actor::HandleMoveFinished(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    // The dropped move finished: the body settles and is no longer carried.
    unsigned char const* puc = Payload(pxMessage, 8);
    // The move's hash sits in the second word and the first is not read. A short payload or
    // another move is passed over without a refusal, as is any such message while bit 8 of
    // m_uFlags is set.
    if (puc && ReadU32(puc, 4) == kuDroppedMove && !(m_uFlags & (1u << 8)))
    {
        SetStillSettling(true);
        m_bCarriedByPlayer = false;
    }
}

// Serves two messages. Clearing works from the stored guid and needs no payload, so it must be
// told apart before the payload is asked for.
void ZT_ServerEntity_Actor::HandleAnchor(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    if (pxMessage->usMsgID == kusMsgClearAnchor)
    {
        if (m_uAnchorPointGuid != kuNoGuid && rxNeighbours.AnchorPointExists(m_uAnchorPointGuid))
        {
            rxNeighbours.ClearAnchorPointActor(m_uAnchorPointGuid, *this);
            m_uAnchorPointGuid = kuNoGuid;
        }
        return;
    }
    unsigned char const* puc = Payload(pxMessage, 4);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    unsigned int const uAnchor = ReadU32(puc, 0);
    // Stored only once the anchor point has accepted the actor, so a refused request leaves the
    // earlier guid as it was.
    if (uAnchor != kuNoGuid && rxNeighbours.AddAnchorPointActor(uAnchor, *this))
        m_uAnchorPointGuid = uAnchor;
}

void ZT_ServerEntity_Actor::HandleRepairingVehicle(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 4);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    m_uRepairingVehicleGuid = ReadU32(puc, 0);
    ForwardToClients(pxMessage, true, true);
}

// Decodes either encoding into one command object and hands it on with the message's time and the
// sender CommandsSender settles on.
void ZT_ServerEntity_Actor::HandlePlayerCommands(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    if (!Payload(pxMessage, 1))
        return;
    ZT_Message_ActorPlayerCommands xCommands;
    if (pxMessage->usMsgID == ZT_Message_ActorPlayerCommands::kusMsgStream)
    {
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->uDataSize);
        // A failed read leaves before the commands are processed, so a half-filled object is never
        // acted on.
        if (!xCommands.ReadDataFromStream(xStream))
        {
            Refuse(GetGuid(), pxMessage, ZT_Message_ActorPlayerCommands::kuStreamBytes);
            return;
        }
    }
    else
    {
        Tolva_BitUnpacker xUnpacker(pxMessage->pData, pxMessage->uDataSize);
        if (!xCommands.Unpack(xUnpacker))
        {
            Refuse(GetGuid(), pxMessage, 1);
            return;
        }
    }
    ProcessActorPlayerCommands(&xCommands, pxMessage->fTime, CommandsSender(pxMessage));
}

void ZT_ServerEntity_Actor::HandleHealthKit(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 4);
    // A missing payload becomes -1, and a word of 0x80000000 or more turns negative, so the one
    // test for a negative count catches both.
    int const iCount = puc ? static_cast<int>(ReadU32(puc, 0)) : -1;
    // A kit's count comes from the player's own side and stays small.
    if (!puc || !IsFromOwnSide(pxMessage) || iCount < 0 || iCount > kiMaxHealthKitRestores)
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    // Adds to what is already pending: a count of 2 with a perk value of 1 adds 3. An actor
    // without health gets nothing.
    if (GetHealth() > 0.0f)
        m_uPendingHealthRestores += static_cast<unsigned int>(iCount) + m_uPerkInteger;
    unsigned int const uGuid = GetGuid();
    // Runs for an actor without health as well, and in all player infos of the list.
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach([uGuid](ZT_ServerEntity_PlayerInfo* pxInfo) { pxInfo->ResetEnemyDamaged(uGuid); });
}

void ZT_ServerEntity_Actor::HandleCorpseSearchModifier(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 4);
    float const fModifier = puc ? ReadF32(puc, 0) : 0.0f;
    // An infinity or NaN must not be stored, as the same message is then passed on to the clients.
    if (!puc || !std::isfinite(fModifier))
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    m_fCorpseSearchModifier = fModifier;
    ForwardToClients(pxMessage, true, true);
}

void ZT_ServerEntity_Actor::HandleBoobyTrapClaim(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 4);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    // Uses the same claimant field as the corpse search, so trap and search shut each other out:
    // the first claim stands until HandleCorpseSearched releases it. A later claim changes nothing
    // here but is still forwarded.
    if (m_uCorpseSearchClaimant == kuNoGuid)
        m_uCorpseSearchClaimant = ReadU32(puc, 0);
    ForwardToClients(pxMessage, false, true);
}

void ZT_ServerEntity_Actor::HandlePostBulletCamInvulnerability(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    // In adversarial modes the message has no effect at all, and no refusal is reported.
    if (ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
        return;
    unsigned char const* puc = Payload(pxMessage, 4);
    // The -1 for a missing payload is itself out of range; zero is the lowest time accepted.
    float const fTime = puc ? ReadF32(puc, 0) : -1.0f;
    // Only the actor's own side asks, for a finite, bounded time.
    if (!puc || !IsFromOwnSide(pxMessage) || !std::isfinite(fTime) || fTime < 0.0f || fTime > kfMaxPostBulletCamInvulnerability)
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    // Only the first timer gets the actor's own extra: with 1.0 asked and an extra of 0.5 it
    // starts at 1.5 and the second at 1.0. Both are overwritten, not added to.
    m_fInvulnerabilityTime = fTime + m_fPostBulletCamInvulnerability;
    m_fSecondInvulnerabilityTime = fTime;
}

void ZT_ServerEntity_Actor::HandleHeartRate(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 4);
    float const fRate = puc ? ReadF32(puc, 0) : -1.0f;
    // Both limits are themselves allowed. The finite test is needed on its own, since NaN fails
    // neither comparison.
    if (!puc || !IsFromOwnSide(pxMessage) || !std::isfinite(fRate) || fRate < kfMinHeartRate || fRate > kfMaxHeartRate)
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    m_fHeartRate = fRate;
}

// An actor without a blueprint does not count; one whose blueprint lacks the parameter does.
bool ZT_ServerEntity_Actor::CountsAsEnemyByBlueprint() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    return pxBlueprint && !pxBlueprint->GetParameterAsBool(kuParamNotAnEnemy, false);
}

// Runs on the body, not on the carrier, for picking up and putting down alike. Byte 0 tells which,
// bytes 1 and 2 ask for the event of a drop, and the words at 4 and 8 name the carrier and the
// body.
void ZT_ServerEntity_Actor::HandleCarried(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 12);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, 12);
        return;
    }
    bool const bPickedUp = puc[0] != 0;
    // A body that already has a carrier ignores a second pick-up, so two carriers cannot both hold
    // it.
    if (bPickedUp && m_uCarrierGuid != kuNoGuid)
        return;
    unsigned int const uCarrier = ReadU32(puc, 4), uBody = ReadU32(puc, 8);
    // Set on a drop as well: HandleMoveFinished clears it when the dropped move ends. Until then
    // HandleMessage keeps messages 4, 141 and 142 from the body.
    m_bCarriedByPlayer = true;
    StartUpdating();
    if (ZT_ServerEntity_Actor* const pxCarrier = FindActor(uCarrier))
    {
        // Taken from the message, not from GetGuid. HandleForceState reads it on the carrier and
        // swaps no weapon while a body is held.
        pxCarrier->m_uCarriedBodyGuid = uBody;
        m_uCarrierGuid = uCarrier;
    }
    if (bPickedUp)
        SendMessagesForEvent(kiEventPickedUpByCarrier);
    else if (puc[1] || puc[2])
        SendMessagesForEvent(kiEventCarriedOrDropped);
    // Goes to the carrier's client half, not to the body's own.
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, uCarrier, true, true);
}

// Applies up to three independent changes from 11 bytes: weapon slot at 0, stance at 4, aiming at
// 8, then two bytes saying whether stance and aiming are meant. Whatever was applied, the whole
// message is forwarded.
void ZT_ServerEntity_Actor::HandleForceState(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 11);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, 11);
        return;
    }
    unsigned int const uSlot = ReadU32(puc, 0);
    unsigned int const uStance = ReadU32(puc, 4);
    bool const bAiming = puc[8] != 0, bStanceValid = puc[9] != 0, bAimingValid = puc[10] != 0;
    m_fLastForceStateTime = Tolva_Timers::GetServerAbsoluteTime();
    // Stance 4 keeps the current one.
    if (bStanceValid && uStance < 4 && static_cast<int>(uStance) != m_iStance)
    {
        // A player going down needs the full incapacitation set-up; SetStance alone serves for
        // other stances and for AI actors.
        if (IsPlayer() && uStance == ZT_ACTORSTANCE_INCAPACITATED)
            SetupPlayerIncapacitationState();
        else
            SetStance(static_cast<int>(uStance), false, false);
    }
    if (bAimingValid)
        SetAimingState(bAiming ? 2 : 0);
    // Slots 0, 1 and 2 ask for a swap and any higher value leaves the hands alone, as does a
    // carried body.
    if (uSlot <= 2 && m_uCarriedBodyGuid == kuNoGuid)
        ZT_Actor_Neighbours::Get().SwapOnHandToSlot(*this, static_cast<int>(uSlot));
    ForwardToClients(pxMessage, true, true);
}

// The first asker keeps the claim and a later one does not replace it. The answer names the
// holder, so each asker learns from it whether the claim is its own.
void ZT_ServerEntity_Actor::HandleCorpseSearchClaim(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 4);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    if (m_uCorpseSearchClaimant == kuNoGuid)
        m_uCorpseSearchClaimant = ReadU32(puc, 0);
    Tolva_Message* const pxReply = Tolva_Network::CreateMessage(kusMsgCorpseSearchClaimAnswer, 16, GetClassID(), nullptr);
    if (!pxReply || !pxReply->pData)
    {
        if (pxReply)
            Tolva_Network::DestroyMessage(pxReply);
        return;
    }
    // Sixteen bytes in all: the claimant, the searched flag as 0 or 1, then the two progress
    // floats from offset 8, which let a search go on from where it was left.
    unsigned int const auWords[2] = {m_uCorpseSearchClaimant, (m_uFlags & kuFlagCorpseSearched) ? 1u : 0u};
    auto* const pucOut = static_cast<unsigned char*>(pxReply->pData);
    std::memcpy(pucOut, auWords, 8);
    std::memcpy(pucOut + 8, m_afCorpseSearchProgress, 8);
    pxReply->uEntityGuid = GetGuid();
    pxReply->bGuaranteed = true;
    Send(pxReply, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// Fourteen packed bytes: searcher at 0, the searched and event bytes at 4 and 5, and two floats at
// 6 and 10. The floats are not aligned, hence the reads by offset.
void ZT_ServerEntity_Actor::HandleCorpseSearched(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 14);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, 14);
        return;
    }
    unsigned int const uSearcher = ReadU32(puc, 0);
    float const afTimers[2] = {ReadF32(puc, 6), ReadF32(puc, 10)};
    if (!std::isfinite(afTimers[0]) || !std::isfinite(afTimers[1]))
    {
        Refuse(GetGuid(), pxMessage, 14);
        return;
    }
    // The progress is taken from the claimant, or from any sender whose first timer is negative.
    if (uSearcher == m_uCorpseSearchClaimant || afTimers[0] < 0.0f)
    {
        // Replaces the bit rather than just setting it, so an unfinished search can clear it
        // again.
        m_uFlags = (m_uFlags & ~kuFlagCorpseSearched) | (puc[4] ? kuFlagCorpseSearched : 0u);
        m_afCorpseSearchProgress[0] = afTimers[0];
        m_afCorpseSearchProgress[1] = afTimers[1];
        // A body whose knock-out is still pending raises no search event and keeps its
        // kuFlagBodyMayLieAnywhere bit.
        if (puc[5] && !m_bKnockOutPending)
        {
            SendMessagesForEvent(kiEventCorpseSearched);
            m_uFlags &= ~kuFlagBodyMayLieAnywhere;
        }
    }
    // Released even when the progress above was not taken, so the next search or trap claim can
    // succeed.
    m_uCorpseSearchClaimant = kuNoGuid;
    ForwardToClients(pxMessage, true, true);
}

// Builds an ordinary damage request and sends it as a message instead of taking health here, so it
// meets the same gates as other damage. The payload is the damage type's hash and the amount.
void ZT_ServerEntity_Actor::HandleDesignDamage(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    typedef ZT_EntityDamage_RequestVictim Request;
    unsigned char const* puc = Payload(pxMessage, 8);
    float const fAmount = puc ? ReadF32(puc, 4) : 0.0f;
    if (!puc || !std::isfinite(fAmount))
    {
        Refuse(GetGuid(), pxMessage, 8);
        return;
    }
    unsigned int const uDamageType = ReadU32(puc, 0);
    // A designer's damage hurts the actor as its damage type says: from
    // itself, at its own position, with no shot ticket or hit.
    Request xRequest;
    xRequest.m_uDamageTypeHash = uDamageType;
    xRequest.m_uSourceGuid = GetGuid();
    xRequest.m_uInstigatorGuid = GetGuid();
    xRequest.m_uAttackID = static_cast<unsigned int>(-1);
    xRequest.m_fDamage = fAmount;
    xRequest.m_uVictimGuid = GetGuid();
    xRequest.m_xPosition = GetPosition();
    xRequest.m_iHitElement = -1;
    xRequest.m_iDamageElement = -1;
    xRequest.m_iAttachment = -1;
    xRequest.m_bSilent = true;
    xRequest.m_bSoundMasked = true;
    // Also read by HandleAIDeathDialogue, where it selects the loud death bark.
    xRequest.m_bFlag = true;
    xRequest.m_bScoped = false;
    // Environmental is asked first, so a damage type with both switches on counts as environment,
    // not explosive.
    xRequest.m_ucAttackType = Request::GetDamageTypeSwitch(uDamageType, Request::kuParamIsEnvironmentalDamage) ? ZT_ATTACK_TYPE_ENVIRONMENT
                              : Request::GetDamageTypeSwitch(uDamageType, Request::kuParamIsExplosive)        ? ZT_ATTACK_TYPE_EXPLOSIVE
                                                                                                              : ZT_ATTACK_TYPE_STANDARD;
    xRequest.m_cShotLocation = ZT_SHOT_LOCATION_NONE;
    ZT_Message_EntityDamage_RequestVictim::Send(xRequest, GetGuid(), GetGuid(), 0.0f, true, 0, false);
}

// Shortens the revive by the time the message was under way. Sent at 100.0 and handled at 100.3,
// it leaves the duration less 0.3. The age is held between 0 and 1, so a message five seconds old
// takes off only 1, and one without a usable time takes off nothing.
void ZT_ServerEntity_Actor::InitialiseResuscitation(unsigned int uReviverGuid, float fMessageTime)
{
    m_uReviverGuid = uReviverGuid;
    float fAge = 0.0f;
    if (fMessageTime > 0.0f && std::isfinite(fMessageTime))
        fAge = std::fmin(std::fmax(Tolva_Timers::GetServerAbsoluteTime() - fMessageTime, 0.0f), 1.0f);
    m_fReviveTimeLeft = m_fReviveDuration - fAge;
}

void ZT_ServerEntity_Actor::CancelResuscitation()
{
    // An actor that is no player loses bit 13 and gets its full incapacitation time back; a
    // player's clock is left as it is.
    if (!IsPlayer())
    {
        m_uFlags &= ~(1u << 13);
        m_fIncapacitationTime = m_fIncapacitationDuration;
    }
    // HandleResuscitationStart turns away a target that has a reviver, so this must be cleared
    // before anyone can try again.
    m_uReviverGuid = kuNoGuid;
}

// Runs on the reviver. A malformed message or a foreign sender is refused aloud, while a target
// that cannot be revived now is passed over quietly, as that can happen in normal play.
void ZT_ServerEntity_Actor::HandleResuscitationStart(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, 4);
    ZT_ServerEntity_Actor* const pxTarget = puc ? FindActor(ReadU32(puc, 0)) : nullptr;
    // The reviver's own side asks; the target must lie within reach.
    if (!puc || !IsFromOwnSide(pxMessage))
    {
        Refuse(GetGuid(), pxMessage, 4);
        return;
    }
    // The target must be another actor, incapacitated and without a reviver, so one body is not
    // revived by two at once.
    if (!pxTarget || pxTarget == this || pxTarget->m_iStance != ZT_ACTORSTANCE_INCAPACITATED || pxTarget->m_uReviverGuid != kuNoGuid)
        return;
    Tolva_Vector_3 const xOffset = pxTarget->GetPosition() - GetPosition();
    // Height and ground distance have separate limits. Written as negated comparisons, so a
    // position that is not a number counts as out of reach.
    if (!(std::fabs(xOffset.y) <= kfReviveReachVertical) || !(xOffset.x * xOffset.x + xOffset.z * xOffset.z <= kfReviveReachHorizontal * kfReviveReachHorizontal))
    {
        Tolva_CommandConsole::Printf("Actor %u: revive of %u out of reach refused\n", GetGuid(), pxTarget->GetGuid());
        return;
    }
    m_uReviveTargetGuid = pxTarget->GetGuid();
    // Only a player target gets its reviver and countdown here; for an AI target just the
    // reviver's own record is set.
    if (pxTarget->IsPlayer())
        pxTarget->InitialiseResuscitation(GetGuid(), pxMessage->fTime);
}

void ZT_ServerEntity_Actor::HandleResuscitationInterrupt(Tolva_Message const* pxMessage)
{
    ZT_ServerEntity_Actor* const pxTarget = FindActor(m_uReviveTargetGuid);
    // Only the actor the target names as its reviver can break the revive off, so a stray
    // interrupt does not cancel someone else's.
    if (!pxTarget || pxTarget->m_uReviverGuid != pxMessage->uEntityGuid)
        return;
    pxTarget->CancelResuscitation();
    m_uReviveTargetGuid = kuNoGuid;
    ForwardToClients(pxMessage, true, true);
}

// Replaces the whole list. Items keep their slot numbers, so an empty slot may lie between filled
// ones and readers must skip zero hashes instead of stopping at the first.
void ZT_ServerEntity_Actor::SetGeneratedCorpseItems(GeneratedCorpseItem const (&axItems)[kuMaxCorpseItems])
{
    m_uCorpseItemCount = 0;
    for (unsigned int u = 0; u < kuMaxCorpseItems; ++u)
    {
        m_axCorpseItems[u] = CorpseItem();
        if (axItems[u].uItemHash == 0)
            continue;
        m_axCorpseItems[u] = {axItems[u].uItemHash, axItems[u].fRevealTime, axItems[u].uQuantity};
        ++m_uCorpseItemCount;
    }
}

// Draws the body's items on the first request that finds an item list, then answers with what is
// stored. The request holds the searcher, a filter word and two floats that are handed to the
// draw.
void ZT_ServerEntity_Actor::HandleCorpseItemsRequest(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    constexpr unsigned int kuFlagCorpseItemsGenerated = 1u << 26;
    unsigned char const* puc = Payload(pxMessage, 16);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, 16);
        return;
    }
    unsigned int const uSearcher = ReadU32(puc, 0), uFilter = ReadU32(puc, 4);
    float const fFirst = ReadF32(puc, 8), fSecond = ReadF32(puc, 12);
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // These cases end without a reply, and before the generated flag is set, so a later good
    // request can still draw the items.
    if (!FindActor(uSearcher) || !pxBlueprint || !std::isfinite(fFirst) || !std::isfinite(fSecond))
        return;
    // A body whose blueprint names no item list carries nothing: the answer
    // lists what is stored (nothing unless loaded), so the asker never waits
    // on a reply that would not come; the draw is left for a list to name.
    unsigned int const uItemsBlueprint = pxBlueprint->GetParameterAsHash(kuParamCorpseItemBlueprint, 0);
    bool const bItemList = Tolva_Blueprint_System::GetBlueprintByHashID(kuCorpseItemBlueprintType, uItemsBlueprint) != nullptr;
    // The flag makes the draw happen once: later searchers see the stored items, not a new draw.
    if (bItemList && !(m_uFlags & kuFlagCorpseItemsGenerated))
    {
        unsigned int auHashes[kuMaxCorpseItems] = {}, auQuantities[kuMaxCorpseItems] = {};
        float afReveal[kuMaxCorpseItems];
        // Slots the draw leaves alone keep a reveal time of -1, the value also sent below when
        // times are withheld.
        for (float& rf : afReveal)
            rf = -1.0f;
        ZT_Actor_Neighbours::Get().GenerateCorpseItems(*this, uSearcher, uItemsBlueprint, fFirst, fSecond, auHashes, afReveal, auQuantities);
        GeneratedCorpseItem axItems[kuMaxCorpseItems];
        for (unsigned int u = 0; u < kuMaxCorpseItems; ++u)
            axItems[u] = {auHashes[u], afReveal[u], auQuantities[u]};
        SetGeneratedCorpseItems(axItems);
        m_uFlags |= kuFlagCorpseItemsGenerated;
    }
    unsigned char aucBuffer[kuCorpseItemsReplyBytes];
    Tolva_Chunk_Memory_Stream xOut(static_cast<void*>(aucBuffer), kuCorpseItemsReplyBytes);
    xOut << true << m_uCorpseItemCount;
    for (CorpseItem const& rxItem : m_axCorpseItems)
    {
        if (rxItem.uItemHash == 0)
            continue;
        // The filter governs the reveal time only: unless it equals kuSendQuantities, -1 goes out
        // in its place. The quantity is sent either way.
        xOut << rxItem.uItemHash << (uFilter == kuSendQuantities ? rxItem.fRevealTime : -1.0f) << rxItem.uQuantity;
    }
    xOut << uFilter;
    // Sized by what was written, as the buffer has room for a full list.
    Tolva_Message* const pxReply = Tolva_Network::CreateMessage(kusMsgCorpseItems, xOut.GetPosition(), GetClassID(), nullptr);
    if (!pxReply || !pxReply->pData)
    {
        if (pxReply)
            Tolva_Network::DestroyMessage(pxReply);
        return;
    }
    std::memcpy(pxReply->pData, aucBuffer, xOut.GetPosition());
    pxReply->uEntityGuid = GetGuid();
    pxReply->bGuaranteed = true;
    Send(pxReply, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

void ZT_ServerEntity_Actor::HandleCorpseItemTaken(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    constexpr unsigned int kuFlagItemsDiscovered = 1u << 29;
    unsigned char const* puc = Payload(pxMessage, 8);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, 8);
        return;
    }
    unsigned int const uItem = ReadU32(puc, 0);
    bool const bDiscovered = ReadU32(puc, 4) != 0;
    m_uFlags = (m_uFlags & ~kuFlagItemsDiscovered) | (bDiscovered ? kuFlagItemsDiscovered : 0u);
    // The second word chooses between two meanings: discovered raises the event and leaves the
    // items alone, otherwise the named item is emptied from its slot. A zero hash must not match,
    // since empty slots hold zero.
    if (bDiscovered)
        SendMessagesForEvent(kiEventCorpseItemDiscovered);
    else
        for (CorpseItem& rxItem : m_axCorpseItems)
            if (rxItem.uItemHash == uItem && uItem != 0)
            {
                rxItem.uItemHash = 0;
                break;
            }
    ForwardToClients(pxMessage, true, true);
}

// The order of the tests is the priority, and the first that fits wins: an attacker in cover state
// 2 behind a standing victim gets the left corner type, not the back one. It reads only the facts
// and changes no actor.
int ZT_ServerEntity_Actor::ChooseMeleeType(MeleeFacts const& f)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    if (f.iAttackerTraversalState == OBSTACLETRAVERSAL_HANGING || f.iAttackerTraversalState == OBSTACLETRAVERSAL_ON_LADDER)
    {
        // A hanging or climbing attacker never falls through to the ground types below; without a
        // known attractor the type stays unset.
        if (!f.bAttractorKnown)
            return ZT_MELEE_UNSET;
        if (f.uAttractorKind == kuAttractorLedge || f.uAttractorKind == kuAttractorLedgeB)
            return ZT_MELEE_LEDGE;
        if (f.uAttractorKind == kuAttractorCylinderLadder)
            return 11;
        if (f.uAttractorKind == kuAttractorVaultLedge)
            return ZT_MELEE_VAULT_LEDGE;
        return ZT_MELEE_UNSET;
    }
    // Comes before the cover tests: a lying victim gets type 10 even from an attacker in cover.
    if (f.iVictimStance == ZT_ACTORSTANCE_PRONE || f.iVictimStance == ZT_ACTORSTANCE_INCAPACITATED)
        return 10;
    // The attacker's own state and the one the over-cover test found count alike. Left is asked
    // first, so 1 from one and 2 from the other gives left.
    if (f.iAttackerCoverState == 2 || f.iTestCoverState == 2)
        return ZT_MELEE_CORNER_LEFT;
    if (f.iAttackerCoverState == 1 || f.iTestCoverState == 1)
        return ZT_MELEE_CORNER_RIGHT;
    if (f.bOverCoverPassed)
        return ZT_MELEE_COVER;
    if (f.bWindowCrouch)
        return ZT_MELEE_FOLIAGE;
    if (f.bVictimFacingAway)
        return ZT_MELEE_BACK;
    // Must stay ahead of the alert test: a player victim never gets the failing type.
    if (f.bVictimPlayer)
        return ZT_MELEE_FRONT;
    if (f.iVictimAnimAlertState == 2 && f.bAlertedVictimFails)
        return ZT_MELEE_FAIL;
    return ZT_MELEE_FRONT;
}

// The caller's buffer must hold kuMeleeResponseBytes, as that many are copied whatever was filled
// in.
void ZT_ServerEntity_Actor::SendMeleeResponse(unsigned char const* pucPayload)
{
    Tolva_Message* const pxReply = Tolva_Network::CreateMessage(kusMsgMeleeResponse, kuMeleeResponseBytes, GetClassID(), nullptr);
    if (!pxReply || !pxReply->pData)
    {
        if (pxReply)
            Tolva_Network::DestroyMessage(pxReply);
        return;
    }
    std::memcpy(pxReply->pData, pucPayload, kuMeleeResponseBytes);
    pxReply->uEntityGuid = GetGuid();
    pxReply->bGuaranteed = true;
    Send(pxReply, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// Runs on the attacker: checks both actors, links them, chooses type, direction and variant, and
// answers. A request of full size is answered either way; a refusal is told by kuNoGuid in the
// victim's place.
void ZT_ServerEntity_Actor::HandleMeleeRequest(Tolva_Message const* pxMessage)
{
    using namespace ZT_ServerEntity_Actor_Handlers_Local;
    unsigned char const* puc = Payload(pxMessage, kuMeleeRequestBytes);
    if (!puc)
    {
        Refuse(GetGuid(), pxMessage, kuMeleeRequestBytes);
        return;
    }
    // Victim at 0, position at 4, direction at 16, variant at 28, type at 32 and the bSafe byte at
    // 36. Zeroed first, so bytes not written go out as 0.
    unsigned char aucResponse[kuMeleeResponseBytes] = {};
    auto const refuse = [&]() {
        std::memset(aucResponse, 0, sizeof aucResponse);
        unsigned int const uNone = kuNoGuid;
        int const iType = ZT_MELEE_FRONT;
        std::memcpy(aucResponse, &uNone, 4);
        std::memcpy(aucResponse + 32, &iType, 4);
        SendMeleeResponse(aucResponse);
    };
    unsigned int const uVictim = ReadU32(puc, 0);
    int const iTraversal = static_cast<int>(ReadU32(puc, 4));
    bool const bWindowSpace = puc[8] != 0;
    float const fWindowDistance = ReadF32(puc, 12);
    Tolva_Vector_3 const xCoverNormal(ReadF32(puc, 16), ReadF32(puc, 20), ReadF32(puc, 24));
    // An actor that names itself gets a null victim and is refused like one not found.
    ZT_ServerEntity_Actor* const pxVictim = uVictim == GetGuid() ? nullptr : FindActor(uVictim);
    ZT_Actor_Neighbours const& rxNeighbours = ZT_Actor_Neighbours::Get();
    // Both actors must be free as target and as attacker, and neither may be cooling down. The
    // victim pointer is tested first because later terms use it. The normal's product with itself
    // is finite only if all three components are.
    bool const bAccepted = pxVictim && m_uMeleeTargetGuid == kuNoGuid && m_uMeleeAttackerGuid == kuNoGuid && !IsMeleeCoolingDown() &&
                           pxVictim->GetHealth() > 0.0f && pxVictim->m_uMeleeTargetGuid == kuNoGuid && pxVictim->m_uMeleeAttackerGuid == kuNoGuid &&
                           !rxNeighbours.IsInWoundedRescue(*pxVictim) && !pxVictim->IsMeleeCoolingDown() &&
                           !(pxVictim->m_uFlags2 & kuFlag2Falling) && std::isfinite(fWindowDistance) && std::isfinite(xCoverNormal.Dot(xCoverNormal));
    if (!bAccepted)
    {
        refuse();
        return;
    }
    // From here both actors are linked and further requests on either are refused, so a way out
    // that does not go through with the melee must undo all four writes.
    m_iMeleeState = 1;
    pxVictim->m_iMeleeState = 1;
    m_uMeleeTargetGuid = uVictim;
    pxVictim->m_uMeleeAttackerGuid = GetGuid();
    // The same condition under which TakeDamageExtended marks a melee hit as non-lethal, so the
    // animation and the damage agree.
    bool const bNonLethal = pxVictim->IsNonLethalMelee() && pxVictim->m_iStance != ZT_ACTORSTANCE_INCAPACITATED;

    // 1. Position and the flat direction to the victim.
    Tolva_Vector_3 xPosition = GetPosition();
    Tolva_Vector_3 const xFacing = GetOrientation().GetColumn(2);
    Tolva_Vector_3 const xToVictim = Flat(pxVictim->GetPosition() - xPosition);
    // Under 0.001 units apart on the ground there is no usable direction, so the attacker's facing
    // stands in.
    Tolva_Vector_3 xDirection = xToVictim.Dot(xToVictim) < 0.000001f ? xFacing : Normalised(xToVictim);
    // 2. The over-cover test and its cover state.
    int iTestCoverState = 0;
    bool const bOverCover = rxNeighbours.TestOverCoverMelee(*this, *pxVictim, bWindowSpace, fWindowDistance, xCoverNormal, iTestCoverState);
    // 3. The type.
    MeleeFacts xFacts;
    // The traversal state is the one the request gave; the cover state below is the server's own.
    xFacts.iAttackerTraversalState = iTraversal;
    xFacts.bAttractorKnown = rxNeighbours.GetClientAttractorKind(GetGuid(), xFacts.uAttractorKind);
    xFacts.iVictimStance = pxVictim->m_iStance;
    xFacts.iAttackerCoverState = m_iCoverState;
    xFacts.iTestCoverState = iTestCoverState;
    xFacts.bOverCoverPassed = bOverCover;
    xFacts.bWindowCrouch = (m_uFlags2 & kuFlag2WindowMelee) && m_iStance == ZT_ACTORSTANCE_CROUCHING;
    // Both vectors point the same way when the attacker is behind: a victim facing (0,0,1) with
    // direction (0,0,1) gives 1, so its back is turned; facing (0,0,-1) gives -1.
    xFacts.bVictimFacingAway = pxVictim->GetOrientation().GetColumn(2).Dot(xDirection) > 0.0f;
    xFacts.bVictimPlayer = pxVictim->IsPlayer();
    xFacts.iVictimAnimAlertState = rxNeighbours.GetBrainAnimAlertState(*pxVictim);
    xFacts.bAlertedVictimFails = rxNeighbours.AlertedVictimFailsMelee(*pxVictim);
    int const iType = ChooseMeleeType(xFacts);
    // 4. The direction by type (the world's up is -y).
    if (iType == ZT_MELEE_LEDGE || iType == ZT_MELEE_VAULT_LEDGE || iType == 11)
        xDirection = xFacing;
    else if (iType == ZT_MELEE_CORNER_LEFT)
        xDirection = xFacing.Cross(Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    else if (iType == ZT_MELEE_CORNER_RIGHT)
        xDirection = xFacing.Cross(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    else if (iType == ZT_MELEE_COVER || iType == ZT_MELEE_FOLIAGE)
        xDirection = xFacts.bWindowCrouch ? Normalised(pxVictim->GetPosition() - xPosition)
                                          : Tolva_Vector_3(-xFacing.x, -xFacing.y, -xFacing.z);
    // 5. The safe animation.
    bool bSafe = rxNeighbours.MeleeShouldUseSafeAnim(*this, xPosition, xDirection);
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // In these modes a front or back melee sets bSafe whatever the neighbours' test said; the
    // other types keep its answer.
    if ((ZT_GameMode::IsAdversarialMP(uMode) || ZT_Settings::IsCoop()) && (iType == ZT_MELEE_FRONT || iType == ZT_MELEE_BACK))
        bSafe = true;
    // 6. The variant: the victim's own, or the counter's, which advances.
    int iVariant = m_iMeleeVariant;
    ZT_ClientEntity_Actor const* const pxVictimClient = ZT_ClientEntity_Actor::FindActor(uVictim);
    if (pxVictimClient && pxVictimClient->GetBlueprintFlag(1))
        iVariant = 4;
    else
    {
        // Type 11 does not use variant 3 and takes 0 instead; the counter itself still moves on
        // from 3.
        if (iType == 11 && iVariant == 3)
            iVariant = 0;
        // The mask keeps the counter at 0 to 3: after 3 comes (3 + 1) & 3 = 0.
        m_iMeleeVariant = (m_iMeleeVariant + 1) & 3;
    }
    // 7. A non-lethal melee keeps only the kinds that leave the victim standing.
    if (bNonLethal)
    {
        if (!IsMeleeTypeAllowedNonLethal(iType))
        {
            // Undo the links of the accepted check, or neither actor could
            // ever melee again.
            m_iMeleeState = 0;
            pxVictim->m_iMeleeState = 0;
            m_uMeleeTargetGuid = kuNoGuid;
            pxVictim->m_uMeleeAttackerGuid = kuNoGuid;
            refuse();
            return;
        }
        // Replaces whichever variant was picked above; if the counter was used, it has already
        // advanced.
        iVariant = 5;
    }
    // 8. Both actors take the type; the height adjustment raises the position.
    m_iMeleeType = iType;
    pxVictim->m_iMeleeType = iType;
    bool bAdjustSafe = false;
    // Changes only the copy that goes into the response; the actor is not moved here.
    xPosition.y += rxNeighbours.GetMeleeHeightAdjustment(*this, *pxVictim, iType, bAdjustSafe);
    // Either reason is enough, and a height adjustment cannot take back what the earlier steps
    // set.
    bSafe = bSafe || bAdjustSafe;
    float const afVectors[6] = {xPosition.x, xPosition.y, xPosition.z, xDirection.x, xDirection.y, xDirection.z};
    std::memcpy(aucResponse, &uVictim, 4);
    std::memcpy(aucResponse + 4, afVectors, 24);
    std::memcpy(aucResponse + 28, &iVariant, 4);
    std::memcpy(aucResponse + 32, &iType, 4);
    aucResponse[36] = bSafe ? 1 : 0;
    SendMeleeResponse(aucResponse);
}
