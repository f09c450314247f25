/*
 * Tracks repeated kills between two players through a pair of records, one for each side of a
 * kill, and sends rivalry news to both machines. The victim's record counts deaths suffered from
 * the killer, and the killer's record counts deaths suffered from the victim. The checks take this
 * pair and partly change it, so their order matters: IsPaybackKill reads the killer's count, which
 * IsRivalrySettled and CheckForRivalryAccumulationReset set to zero. The message code packs two
 * guids and a flag, and registers the same layout with the network layer.
 */
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Rivalry.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_Rivalry_Local
{
namespace
{
Tolva_Blueprint const* FindRivalriesBlueprint()
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Rivalry::kuBlueprintType, ZT_Rivalry::kuBlueprint);
}

// The killer's client actor, through the client player info of that guid.
ZT_ClientEntity_Actor const* FindPlayersActor(unsigned int uPlayerGuid)
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayerGuid, true);
    return pxInfo ? ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
}

void SendToMachineOf(unsigned int uPlayerGuid, unsigned char const (&raucPayload)[ZT_Message_Rivalry::kuBytes])
{
    Tolva_Message* const pxMessage =
        Tolva_Network::CreateMessage(ZT_Message_Rivalry::kusMsgID, ZT_Message_Rivalry::kuBytes, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        // Covers a message that was created without a data buffer as well as a failed creation;
        // nothing is sent in either case.
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, raucPayload, ZT_Message_Rivalry::kuBytes);
    // Target and entity guid together address the client of this one player, which is why
    // SendMessage needs a separate message for each side.
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_PLAYER_CLIENT;
    pxMessage->uEntityGuid = uPlayerGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}
} // namespace
} // namespace ZT_Rivalry_Local

// The threshold is read once, here, so a record keeps it for life, while the payback limit is
// looked up on each call. The new record links in front of pxNext.
ZT_Rivalry::ZT_Rivalry(unsigned int uRivalGuid, ZT_Rivalry* pxNext) : m_uRivalGuid(uRivalGuid), m_pxNext(pxNext)
{
    if (Tolva_Blueprint const* const pxBP = ZT_Rivalry_Local::FindRivalriesBlueprint())
        m_uThreshold = pxBP->GetParameterAsUInt(kuParamKillsToStartRivalry, kuDefaultKillsToStartRivalry);
}

float ZT_Rivalry::GetPaybackTimeLimit()
{
    Tolva_Blueprint const* const pxBP = ZT_Rivalry_Local::FindRivalriesBlueprint();
    return pxBP ? pxBP->GetParameterAsFloat(kuParamPaybackTimeLimit, kfDefaultPaybackTimeLimit) : kfDefaultPaybackTimeLimit;
}

bool ZT_Rivalry::IsPaybackKill(ZT_Rivalry const* pxVictims, ZT_Rivalry const* pxKillers)
{
    // A zero count means the victim has not killed this killer since the last reset, so there is
    // nothing to pay back.
    if (!pxVictims || !pxKillers || pxKillers->m_uKillCount == 0)
        return false;
    ZT_ClientEntity_Actor const* const pxKiller = ZT_Rivalry_Local::FindPlayersActor(pxVictims->m_uRivalGuid);
    // The time is measured from the creation of the killer's current actor, not from the earlier
    // death. With a limit of 10 seconds, a kill 6 seconds after creation counts and one at exactly
    // 10 does not.
    return pxKiller && Tolva_Timers::GetServerAbsoluteTime() - pxKiller->GetCreationTime() < GetPaybackTimeLimit();
}

bool ZT_Rivalry::IsRivalrySettled(ZT_Rivalry* pxVictims, ZT_Rivalry* pxKillers)
{
    // A rivalry is settled when its dominator dies to the rival, so the victim's record must be
    // both active and dominating.
    if (!pxVictims || !pxKillers || !pxVictims->m_bActive || !pxVictims->m_bDominator)
        return false;
    for (ZT_Rivalry* pxRecord : {pxVictims, pxKillers})
    {
        // m_bDominator keeps its old value; it has no effect here while m_bActive is false, and
        // IsRivalryStarted sets it again. Both counts restart, so the next rivalry needs a full
        // run of kills from either side.
        pxRecord->m_bActive = false;
        pxRecord->m_uKillCount = 0;
    }
    return true;
}

bool ZT_Rivalry::IsRivalryStarted(ZT_Rivalry* pxVictims, ZT_Rivalry* pxKillers)
{
    if (!pxVictims || !pxKillers)
        return false;
    pxVictims->m_fLastKillTime = Tolva_Timers::GetServerAbsoluteTime();
    ++pxVictims->m_uKillCount;
    // With a threshold of 4, kills one to three return false, the fourth starts the rivalry and
    // the fifth returns false again because the record is already active. The count and time are
    // updated in all these cases.
    if (pxVictims->m_bActive || pxVictims->m_uKillCount < pxVictims->m_uThreshold)
        return false;
    pxVictims->m_bActive = true;
    pxVictims->m_bDominator = false;
    pxKillers->m_bActive = true;
    pxKillers->m_bDominator = true;
    return true;
}

void ZT_Rivalry::CheckForRivalryAccumulationReset(ZT_Rivalry* pxVictims, ZT_Rivalry* pxKillers)
{
    // The killer has just struck back, so the deaths he had taken from this victim no longer add
    // up towards a rivalry.
    if (pxVictims && pxKillers)
        pxKillers->m_uKillCount = 0;
}

void ZT_Rivalry::SendMessage(unsigned int uKillerGuid, unsigned int uVictimGuid, bool bStarted)
{
    if (!Tolva_Network::GetProjectServerMessageHandler())
        return;
    ZT_Message_Rivalry const xMessage{uKillerGuid, uVictimGuid, bStarted};
    unsigned char aucPayload[ZT_Message_Rivalry::kuBytes];
    xMessage.Write(aucPayload);
    ZT_Rivalry_Local::SendToMachineOf(uKillerGuid, aucPayload);
    ZT_Rivalry_Local::SendToMachineOf(uVictimGuid, aucPayload);
}

// ---- the message ----

void ZT_Message_Rivalry::Write(unsigned char (&raucBytes)[kuBytes]) const
{
    // Any byte outside the three fields goes out as zero instead of leftover stack content.
    std::memset(raucBytes, 0, kuBytes);
    std::memcpy(raucBytes + kuKillerOffset, &uKillerGuid, 4);
    std::memcpy(raucBytes + kuVictimOffset, &uVictimGuid, 4);
    raucBytes[kuStartedOffset] = bStarted ? 1 : 0;
}

bool ZT_Message_Rivalry::RegisterFields(Tolva_NetMsg& rxMessage)
{
    // Offsets and widths must match what Write stores: two 32-bit guids and one 8-bit flag. Using
    // &= still registers the later fields after an earlier one fails.
    bool bOk = rxMessage.RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, kuKillerOffset, 32, 1,
                                       TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    bOk &= rxMessage.RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, kuVictimOffset, 32, 1,
                                   TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    bOk &= rxMessage.RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT8, kuStartedOffset, 8, 1,
                                   TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    return bOk;
}

bool ZT_Message_Rivalry::RegisterFields(unsigned short usMsgID, unsigned short usSecond)
{
    if (usMsgID != kusMsgID)
        return false;
    // The type table owns the type from here.
    Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usSecond, 3, kuBytes);
    // The fields go in before EndRegistration closes the type, and their number must agree with
    // the 3 given to the constructor.
    RegisterFields(*pxType);
    pxType->EndRegistration();
    return true;
}
