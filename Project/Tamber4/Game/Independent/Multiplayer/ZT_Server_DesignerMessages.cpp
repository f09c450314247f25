// ZT_Server's designer messages for the players' actors and infos, the GUI
// movie, the round end's clean-up, the AI's knowledge and the long-shot
// distance, and the neighbours' default answers for them.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace ZT_Server_DesignerMessages_Local
{
namespace
{
// False, with a console line, when the payload holds fewer bytes.
bool DesignerPayloadHolds(Tolva_Message const& rxMessage, unsigned int uBytes)
{
    // A null payload counts as 0 bytes whatever uDataSize says, both in this test and in the
    // console line. Callers may read the first uBytes of pData only after a true.
    if (rxMessage.pData && rxMessage.uDataSize >= uBytes)
        return true;
    Tolva_CommandConsole::Printf("ZT_Server: message 0x%04X refused: payload of %u bytes, %u needed\n", rxMessage.usMsgID,
                                 rxMessage.pData ? rxMessage.uDataSize : 0u, uBytes);
    return false;
}

// A message from another machine may speak only for a player of that
// machine; this machine's own (the AI's too) speak for anyone.
bool DesignerSenderMayNamePlayer(Tolva_Message const& rxMessage, unsigned int uGuid)
{
    // The local test comes first, so a message of this machine passes even when uGuid names no
    // player at all, as with the AI's.
    if (rxMessage.sFromMachine == Tolva_Message::kiThisMachine ||
        ZT_Server_Neighbours::Get().IsPlayerOnSendersMachine(rxMessage, uGuid))
        return true;
    Tolva_CommandConsole::Printf("ZT_Server: message 0x%04X refused: player %u does not play on machine %d\n", rxMessage.usMsgID,
                                 uGuid, rxMessage.sFromMachine);
    return false;
}

// Sends one copy to each controlled actor, with the owning player info's guid in place of the
// message's own. Infos that control no actor are skipped.
void ForwardForceStateToActors(Tolva_Message const& rxMessage)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    std::vector<unsigned int> auInfos;
    rxN.GetPlayerInfoGuids(auInfos);
    for (unsigned int const uInfo : auInfos)
    {
        unsigned int uActor = 0;
        if (rxN.GetControlledActorGuid(uInfo, uActor))
            rxN.Forward(rxMessage, uActor, uInfo, true);
    }
}

// Acts on the actors controlled at this moment; nothing is remembered here for an actor that a
// player takes over later.
void SetDeescalationForPlayerActors(bool bPrevented)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    std::vector<unsigned int> auInfos;
    rxN.GetPlayerInfoGuids(auInfos);
    for (unsigned int const uInfo : auInfos)
    {
        unsigned int uActor = 0;
        if (rxN.GetControlledActorGuid(uInfo, uActor))
            rxN.SetKnowledgeDeescalationPrevented(uActor, bPrevented);
    }
}

// Each refusal also returns true: the message ID was recognised, and the caller must not look for
// another handler.
bool ProcessImpactKnowledge(Tolva_Message const& rxMessage)
{
    if (!DesignerPayloadHolds(rxMessage, ZT_Server::kuImpactKnowledgeBytes) ||
        !DesignerSenderMayNamePlayer(rxMessage, rxMessage.uEntityGuid))
        return true;
    float afPosition[3];
    unsigned int uKind = 0;
    std::memcpy(afPosition, rxMessage.pData, sizeof afPosition);
    // The kind follows the three position floats, 3 * 4 = 12 bytes in. It is copied out with
    // memcpy because the payload carries no alignment promise.
    std::memcpy(&uKind, static_cast<unsigned char const*>(rxMessage.pData) + 12, 4);
    // One NaN or infinite coordinate refuses the whole message, before either the sound or the
    // visual event is registered.
    if (!std::isfinite(afPosition[0]) || !std::isfinite(afPosition[1]) || !std::isfinite(afPosition[2]))
    {
        Tolva_CommandConsole::Printf("ZT_Server: bullet impact knowledge refused: position not finite\n");
        return true;
    }
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    // Any kind other than kuImpactKindBullet counts as the other impact sound, so an unknown value
    // is still heard.
    rxN.RegisterAISound(rxMessage.uEntityGuid, afPosition,
                        uKind == ZT_Server::kuImpactKindBullet ? ZT_Server::kuSoundImpactBullet : ZT_Server::kuSoundImpactOther);
    rxN.RegisterImpactVisualEvent(rxMessage.uEntityGuid, afPosition);
    return true;
}

bool ProcessLongShotDistance(Tolva_Message const& rxMessage)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    unsigned int const uSender = rxMessage.uEntityGuid;
    // The server test stands first, so a machine that is not the server drops the message without
    // a console line.
    if (!rxN.IsServer() || !DesignerPayloadHolds(rxMessage, sizeof(float)) || !DesignerSenderMayNamePlayer(rxMessage, uSender))
        return true;
    float fDistance = 0.0f;
    std::memcpy(&fDistance, rxMessage.pData, sizeof fDistance);
    // This must precede the clamp below: NaN < 0.0f is false, so a NaN would pass through it
    // unchanged.
    if (!std::isfinite(fDistance))
    {
        Tolva_CommandConsole::Printf("ZT_Server: long-shot distance of player %u refused: not finite\n", uSender);
        return true;
    }
    // A negative distance is stored as zero, not refused: -3.5 becomes 0, and the rank is then
    // worked out from that 0.
    if (fDistance < 0.0f)
        fDistance = 0.0f;
    if (rxN.HasPlayerInfo(uSender))
        rxN.SetLongShot(uSender, fDistance, ZT_Player::GetLongShotRank(fDistance));
    return true;
}

// Each info becomes the target in turn, while kuNoGuid leaves the message's own entity guid in
// place.
void ForwardToEveryPlayerInfo(Tolva_Message const& rxMessage)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    std::vector<unsigned int> auInfos;
    rxN.GetPlayerInfoGuids(auInfos);
    for (unsigned int const uInfo : auInfos)
        rxN.Forward(rxMessage, uInfo, Tolva_Network::kuNoGuid, false);
}
} // namespace
} // namespace ZT_Server_DesignerMessages_Local

// The result tells whether the ID belongs to this switch, not whether anything was done: a refused
// payload or a movie that could not start still gives true. Only an ID without a case gives false.
bool ZT_Server::HandleDesignerMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_Server_DesignerMessages_Local;
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    switch (rxMessage.usMsgID)
    {
    case kusMsgForceState:
        // The flag is read at index kuForceStateToActorsByte, so the payload needs one byte more
        // than that index; an index of 4 would need 5 bytes.
        if (!DesignerPayloadHolds(rxMessage, kuForceStateToActorsByte + 1))
            return true;
        // A non-zero flag sends the state to each controlled actor separately; zero sends it once
        // to all players, with guid 0.
        if (static_cast<unsigned char const*>(rxMessage.pData)[kuForceStateToActorsByte] != 0)
            ForwardForceStateToActors(rxMessage);
        else
            rxN.Forward(rxMessage, TOLVA_MSGTARGET_ALL_PLAYERS, 0, true);
        return true;
    case kusMsgPlayGUIFMV: ProcessPlayGUIFMV(rxMessage); return true;
    case kusMsgRoundEnd:
        // The server clears its own leftovers before the clients are told that the round has
        // ended.
        rxN.CleanUpForRoundEnd();
        rxN.Forward(rxMessage, TOLVA_MSGTARGET_ALL_CLIENTS, Tolva_Network::kuNoGuid, false);
        return true;
    case kusMsgToPlayerInfosA:
    case kusMsgToPlayerInfosB: ForwardToEveryPlayerInfo(rxMessage); return true;
    case kusMsgPreventDeescalation:
    // Both IDs share this call, and the comparison supplies the argument: true for prevent, false
    // for allow.
    case kusMsgAllowDeescalation: SetDeescalationForPlayerActors(rxMessage.usMsgID == kusMsgPreventDeescalation); return true;
    case kusMsgReevaluateEnemies: rxN.ReevaluateNumberOfEnemies(); return true;
    case kusMsgImpactKnowledge: return ProcessImpactKnowledge(rxMessage);
    case kusMsgLongShotDistance: return ProcessLongShotDistance(rxMessage);
    default: return false;
    }
}

// All or nothing: one player already paused stops the movie for everybody. With no player infos it
// returns true and starts nothing.
bool ZT_Server::ProcessPlayGUIFMV(Tolva_Message const& rxMessage)
{
    using namespace ZT_Server_DesignerMessages_Local;
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    if (!rxN.IsServer() || !DesignerPayloadHolds(rxMessage, sizeof(unsigned int)))
        return false;
    std::vector<unsigned int> auInfos;
    rxN.GetPlayerInfoGuids(auInfos);
    // This pass only reads, and finishes before the second loop writes, so a refusal leaves no
    // player half switched to the movie. An info whose flags cannot be fetched does not block it.
    for (unsigned int const uInfo : auInfos)
    {
        ZT_Server_Neighbours::PauseFlags xFlags;
        if (rxN.GetPauseFlags(uInfo, xFlags) && xFlags.bPaused)
            return false;
    }
    unsigned int uMovie = 0;
    std::memcpy(&uMovie, rxMessage.pData, sizeof uMovie);
    for (unsigned int const uInfo : auInfos)
    {
        ZT_Server_Neighbours::PauseFlags xFlags;
        // The pause is set together with bGUIMovie and before the movie starts. It also makes the
        // check above refuse a second movie message while these flags stand.
        xFlags.bPaused = true;
        xFlags.bUnpauseRequested = false;
        xFlags.bGUIMovie = true;
        rxN.SetPauseFlags(uInfo, xFlags);
        rxN.StartGUIMovie(uInfo, uMovie);
    }
    return true;
}

// Both 0 and TOLVA_GUID_NONE count as having no actor. ruActor is written only on true, so callers
// must test the result before using it.
bool ZT_Server_Neighbours::GetControlledActorGuid(unsigned int uGuid, unsigned int& ruActor) const
{
    ZT_ServerEntity_PlayerInfo const* pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid);
    if (!pxInfo || pxInfo->GetPuppetGuid() == 0 || pxInfo->GetPuppetGuid() == TOLVA_GUID_NONE)
        return false;
    ruActor = pxInfo->GetPuppetGuid();
    return true;
}

void ZT_Server_Neighbours::StartGUIMovie(unsigned int uGuid, unsigned int uMovie)
{
    if (ZT_ServerEntity_PlayerInfo* pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid))
    {
        // The movie ID has to be set before the client update is made, or that update would be
        // built without it.
        pxInfo->SetMovieID(uMovie);
        pxInfo->MakeClientUpdateMessage();
    }
}

// Stores distance and rank as given; the caller has already clamped the one and derived the other
// from it. An unknown player is ignored.
void ZT_Server_Neighbours::SetLongShot(unsigned int uGuid, float fDistance, unsigned int uRank)
{
    if (ZT_ServerEntity_PlayerInfo* pxInfo = ZT_ServerEntity_PlayerInfo::Find(uGuid))
        pxInfo->SetLongShot(fDistance, uRank);
}

void ZT_Server_Neighbours::CleanUpForRoundEnd()
{
    ZT_ServerEntity_Vehicle::CleanupAllDestroyedVehicles();
    ZT_ServerEntity_Actor::CleanupAllDeadAIBodies();
    ZT_ServerEntity_Pickup::CleanupAllDroppedPickups();
    ZT_ServerEntity_Trap::CleanupAllTraps();
}

// False means the actor has no vision knowledge to change, which SetDeescalationForPlayerActors
// passes over without stopping its loop.
bool ZT_Server_Neighbours::SetKnowledgeDeescalationPrevented(unsigned int uActorGuid, bool bPrevented)
{
    ZT_Knowledge_Vision* pxTarget = ZT_Knowledge_Vision::Find(uActorGuid);
    if (!pxTarget)
        return false;
    if (bPrevented)
        pxTarget->GetRelocationData().PreventDeescalation();
    else
        pxTarget->GetRelocationData().AllowDeescalation();
    return true;
}

void ZT_Server_Neighbours::ReevaluateNumberOfEnemies() { ZT_StatTracker::EvaluateNumberOfEnemies(); }

// The reference to an array of exactly three floats lets the compiler reject a shorter array or a
// bare pointer. Finite values are the caller's duty, as nothing is checked here.
void ZT_Server_Neighbours::RegisterAISound(unsigned int uSourceGuid, float const (&afPosition)[3], unsigned int uKind)
{
    Kovo_Project_System::RegisterSound(uSourceGuid, Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]), uKind, 0.0f);
}

void ZT_Server_Neighbours::RegisterImpactVisualEvent(unsigned int uSourceGuid, float const (&afPosition)[3])
{
    ZT_Knowledge_Vision::RegisterVisualEventTest(Tolva_Network::kuNoGuid, uSourceGuid,
                                                 Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]), 2);
}
