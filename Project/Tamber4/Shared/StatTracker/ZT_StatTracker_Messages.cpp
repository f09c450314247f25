// The statistics messages: allow attack scores (0x803F), award XP (0x8046),
// a distraction notice (0x810D) and the scoreboard XP a machine reports to
// the server (0x815C), an attack's score (0x80D8), a completed tag (0x80C3), an
// assist (0x8108), a shooting-range target's score (0x8153), and the wave
// challenges' and the shooting range's (0x803C-0x803E, 0x807A:
// ZT_StatTracker_Challenges.cpp). Every payload is checked against its size
// first.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ZT_StatTracker_Messages_Local
{
namespace
{
bool ReadPayload(Tolva_Message const& rxMessage, void* pOut, unsigned int uSize)
{
    return ZT_StatTracker_ReadPayload(rxMessage, pOut, uSize);
}

void AllowAttackScores(Tolva_Message const& rxMessage)
{
    int32_t iAllow = 0;
    if (ReadPayload(rxMessage, &iAllow, sizeof iAllow))
        ZT_StatTracker_GetState().m_bAllowAttackScores = iAllow > 0;
}

void AwardXPMessage(Tolva_Message const& rxMessage)
{
    uint32_t auPayload[2] = {};
    if (!ReadPayload(rxMessage, auPayload, sizeof auPayload))
        return;
    // The amount is a u32 on the wire: one past the cap never becomes a
    // negative int.
    if (auPayload[0] > static_cast<uint32_t>(ZT_StatTracker::kiMaxXP))
    {
        Tolva_CommandConsole::Printf("Statistics: an award of %u XP is past the cap: refused", auPayload[0]);
        return;
    }
    int iXP = static_cast<int>(auPayload[0]);
    if (ZT_StatTracker::ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_SCALED_SCOREBOARD, 0))
        ZT_StatTracker_Neighbours::Get().QueuePlayerFeedNotification(ZT_StatTracker::kuPlayerFeedPrompt, auPayload[1],
                                                                     ZT_StatTracker::kuMenuTable, iXP);
}

void Distraction(Tolva_Message const& rxMessage)
{
    uint32_t uWord = 0;
    if (ReadPayload(rxMessage, &uWord, sizeof uWord) && uWord == ZT_StatTracker::kuDistractionWord)
        Shared_StatTracker::HandleEventImmediate(15u, 1, Shared_StatTracker_EventAttributeData(42u, 0));
}

// Server bookkeeping of a machine's scoreboard XP. The header names the
// sender: only a machine's own player is credited.
void ScoreboardXP(Tolva_Message const& rxMessage)
{
    uint16_t ausPayload[2] = {};
    if (!ReadPayload(rxMessage, ausPayload, sizeof ausPayload) || !ZT_Settings::s_bIsServer)
        return;
    ZT_StatTracker_Neighbours& rxNeighbours = ZT_StatTracker_Neighbours::Get();
    unsigned int const uSender = rxMessage.uEntityGuid;
    if (!rxNeighbours.IsSenderOfMessage(rxMessage, uSender))
    {
        Tolva_CommandConsole::Printf("Statistics: scoreboard XP for player %u from another machine: refused", uSender);
        return;
    }
    if (rxNeighbours.HasLobby())
        rxNeighbours.AddLobbyPlayerXP(uSender, ausPayload[0], ausPayload[1]);
    else if (ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()))
        rxNeighbours.AddLocalRecordXP(ausPayload[0], ausPayload[1]);
    rxNeighbours.AddPlayerInfoXP(uSender, ausPayload[0]);
}
// An attack's score for this machine's player (the header's second word
// names his player info). A cut payload scores nothing.
void AttackScore(Tolva_Message const& rxMessage)
{
    if (!rxMessage.pData && rxMessage.uDataSize)
        return;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxMessage.pData), rxMessage.uDataSize);
    ZT_Message_ApplyAttackScore xScore;
    xScore.m_uPlayerInfo = rxMessage.uEntityGuid;
    if (!ZT_StatTracker::UnPackStreamToApplyAttackScore(xIn, xScore))
        return;
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    rxState.m_iXPAwarded = 0;
    ZT_StatTracker::ApplyAttackScore(xScore);
    ZT_StatTracker::AwardAttackRibbons(xScore);
    rxState.m_iXPAwarded = 0;
}

// A tag this machine's player completed.
void TagScore(Tolva_Message const& rxMessage)
{
    ZT_StatTracker::TagMessage xTag = {};
    if (!ReadPayload(rxMessage, &xTag, sizeof xTag))
        return;
    if (!ZT_Game_Core::IsLocalPlayer(xTag.m_uPlayerInfo))
    {
        Tolva_CommandConsole::Printf("Statistics: a tag by player %u, not this machine's: refused", xTag.m_uPlayerInfo);
        return;
    }
    ZT_StatTracker::ApplyTagScore(xTag);
}

// An assist a teammate's kill earned this machine's player.
void Assist(Tolva_Message const& rxMessage)
{
    ZT_StatTracker::AssistMessage xAssist = {};
    if (!ReadPayload(rxMessage, &xAssist, sizeof xAssist))
        return;
    if (!ZT_Game_Core::IsLocalPlayer(xAssist.m_uPlayerGuid))
    {
        Tolva_CommandConsole::Printf("Statistics: an assist for player %u, not this machine's: refused", xAssist.m_uPlayerGuid);
        return;
    }
    ZT_StatTracker::ApplyAssistScore(xAssist);
}

static_assert(sizeof(ZT_StatTracker_RangeScore) == 12, "the range score's record is its 12-byte payload");

// A shooting-range target's score for the player the header names (only
// this machine's scores); a distance that is not a number counts as 0.
void ShootingRangeScore(Tolva_Message const& rxMessage)
{
    ZT_StatTracker_RangeScore xRecord = {};
    if (!ReadPayload(rxMessage, &xRecord, sizeof xRecord))
        return;
    if (!std::isfinite(xRecord.m_fShotDistance))
        xRecord.m_fShotDistance = 0.0f;
    ZT_StatTracker::ApplyShootingRangeScore(xRecord, rxMessage.uEntityGuid);
}
} // namespace
} // namespace ZT_StatTracker_Messages_Local

bool ZT_StatTracker_ReadPayload(Tolva_Message const& rxMessage, void* pOut, unsigned int uSize)
{
    if (!rxMessage.pData || rxMessage.uDataSize < uSize)
    {
        Tolva_CommandConsole::Printf("Statistics: message 0x%04x of %u bytes is cut short (%u expected): refused",
                                     rxMessage.usMsgID, rxMessage.uDataSize, uSize);
        return false;
    }
    std::memcpy(pOut, rxMessage.pData, uSize);
    return true;
}

bool ZT_StatTracker::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace ZT_StatTracker_Messages_Local;
    if (!pxMessage || !IsInitialised())
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusAllowAttackScores:
        AllowAttackScores(*pxMessage);
        return true;
    case kusAwardXP:
        AwardXPMessage(*pxMessage);
        return true;
    case kusDistraction:
        Distraction(*pxMessage);
        return true;
    case kusScoreboardXP:
        ScoreboardXP(*pxMessage);
        return true;
    case kusApplyAttackScore:
        AttackScore(*pxMessage);
        return true;
    case kusTagScore:
        TagScore(*pxMessage);
        return true;
    case kusAssist:
        Assist(*pxMessage);
        return true;
    case kusBeginWaveChallenge:
    case kusClearWaveChallenge:
    case kusEndWaveChallenge:
        ZT_StatTracker_HandleChallengeMessage(*pxMessage);
        return true;
    case kusShootingRangeSession:
        ZT_StatTracker_HandleRangeSessionMessage(*pxMessage);
        return true;
    case kusShootingRangeScore:
        ShootingRangeScore(*pxMessage);
        return true;
    default:
        return false;
    }
}
