// ZT_Player: the HUD and statistics messages addressed to the player: a
// survival wave's description and the round statistics (shown by the live
// HUD handler), tutorial prompts, statistics events and the challenge
// statistics' reset, the map rotation, a team-mate's synchronised bullet
// camera and the relay towers' awareness indicators.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventMessage.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_PromptID.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_MessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace ZT_Player_HUDMessages_Local
{
namespace
{
// Copies the payload record out of the message; false, with a console
// line, when the payload holds fewer bytes.
template <class T>
bool ReadPlayerPayload(Tolva_Message const& rxMessage, T& rxOut, char const* szWhat)
{
    // A payload longer than T passes too, and only its first sizeof(T) bytes are used. On failure
    // rxOut keeps whatever the caller put in it, so callers return at once instead of reading it.
    if (!Tolva_PhysicalObject_MessagePayload::HasPayload(&rxMessage, sizeof(T)))
    {
        Tolva_CommandConsole::Printf("Player: %s of %u bytes is too short; ignored", szWhat,
                                     rxMessage.pData ? rxMessage.uDataSize : 0u);
        return false;
    }
    // The payload is raw bytes, so the record is copied out rather than read through a cast
    // pointer, which would depend on the buffer's alignment.
    std::memcpy(static_cast<void*>(&rxOut), rxMessage.pData, sizeof(T));
    return true;
}

// Reads the 4-byte word at byte offset 4 * uIndex, so word 2 is bytes 8 to 11. There is no length
// check here: the caller has to keep uIndex below uDataSize / 4.
unsigned int PlayerPayloadWord(Tolva_Message const& rxMessage, unsigned int uIndex)
{
    unsigned int uWord = 0;
    std::memcpy(&uWord, static_cast<unsigned char const*>(rxMessage.pData) + 4 * uIndex, 4);
    return uWord;
}

// The challenge statistics' reset: each of the (up to three) statistic
// hashes the payload holds is cleared, the first always, the others when
// not 0.
bool ClearChallengeStatistics(Tolva_Message const& rxMessage)
{
    // Reading one unsigned int first proves that the payload holds at least one whole word; a
    // shorter one clears nothing and the message is refused.
    unsigned int uFirst = 0;
    if (!ReadPlayerPayload(rxMessage, uFirst, "statistic reset"))
        return false;
    Shared_StatTracker::ClearStatistic(uFirst);
    // Counts whole words only, at most three: 4 bytes give 1 and the loop does not run, 11 bytes
    // give 2, and 20 bytes give 3. This count is what keeps PlayerPayloadWord inside the payload.
    unsigned int const uWords = rxMessage.uDataSize / 4 < 3 ? rxMessage.uDataSize / 4 : 3;
    for (unsigned int u = 1; u < uWords; ++u)
        if (unsigned int const uStat = PlayerPayloadWord(rxMessage, u))
            Shared_StatTracker::ClearStatistic(uStat);
    return true;
}
} // namespace
} // namespace ZT_Player_HUDMessages_Local

// Takes two kinds of message. An ID other than the round statistics' is read as a wave
// description, so the caller must route only those two here. False is returned only for a wave
// description that is too short.
bool ZT_Player::HandleHUDMessage(Tolva_Message const& rxMessage)
{
    if (rxMessage.usMsgID == kusMsgDisplayRoundStats)
    {
        // With no live HUD handler the request is dropped but still counts as handled.
        if (ZT_Actor_HUDHandler::GetLive())
            ZT_Actor_HUDEventDisplays::DisplayRoundStats();
        return true;
    }
    ZT_Message_Incoming_Wave_Description xDescription;
    if (!Tolva_PhysicalObject_MessagePayload::HasPayload(&rxMessage, sizeof(xDescription)))
    {
        Tolva_CommandConsole::Printf("Player: wave description of %u bytes is too short; ignored", rxMessage.uDataSize);
        return false;
    }
    std::memcpy(static_cast<void*>(&xDescription), rxMessage.pData, sizeof(xDescription));
    ZT_Actor_HUDEventDisplays::ProcessAndDisplayWaveDescription(xDescription);
    return true;
}

// Prompts belong to the local player's screen. For another player the message is accepted without
// its payload being looked at, so even a short one returns true there.
bool ZT_Player::HandleTutorialMessage(Tolva_Message const& rxMessage) const
{
    using namespace ZT_Player_HUDMessages_Local;
    if (ZT_Game_Core::GetLocalPlayer() != this)
        return true;
    if (rxMessage.usMsgID == kusMsgAddTutorialPrompt)
    {
        ZT_Message_Add_Tutorial_Prompt xAdd{};
        if (!ReadPlayerPayload(rxMessage, xAdd, "tutorial prompt"))
            return false;
        ZT_HUD_TutorialTriggerSystem::RequestTutorialFromMessage(xAdd.GetEnumValue(), xAdd.m_abFlags[0], false);
        return true;
    }
    // Reached for every ID but the add message's, so a further tutorial message would need its own
    // test above this line.
    ZT_Message_Remove_Tutorial_Prompt xRemove{};
    if (!ReadPlayerPayload(rxMessage, xRemove, "tutorial prompt removal"))
        return false;
    // A hash that names no prompt has no blueprint, and removes nothing.
    if (unsigned int const uBlueprint = GetPromptBPFromEnumValue(xRemove.GetEnumValue()))
        ZT_HUD_NotificationPolicy_Tutorial::RemoveNotification(uBlueprint);
    return true;
}

bool ZT_Player::HandleStatisticsMessage(Tolva_Message const& rxMessage) const
{
    using namespace ZT_Player_HUDMessages_Local;
    // The reset has to branch off before the event record is read: its payload may be as short as
    // one word and has a different layout.
    if (rxMessage.usMsgID == kusMsgChallengeStatisticReset)
        return ClearChallengeStatistics(rxMessage);
    Shared_StatTracker_EventMessage xEvent{};
    if (!ReadPlayerPayload(rxMessage, xEvent, "statistics event"))
        return false;
    // For an ordinary event the message's value goes straight to the tracker: a value of 5 is
    // passed on as 5. A mission-specific event is instead reported with the number 1, and the 5
    // travels as an attribute beside the mission's hash.
    if (xEvent.m_uEvent == kuMissionSpecificEvent)
        HandleMissionSpecificEvent(ZT_Settings::GetBaseMissionHashID(), xEvent.m_iValue);
    else
        Shared_StatTracker::HandleEvent(xEvent.m_uEvent, static_cast<int>(xEvent.m_iValue));
    return true;
}

// Packs the mission and the value into an attribute bag, which lets the one shared event ID serve
// every mission.
void ZT_Player::HandleMissionSpecificEvent(unsigned int uMissionHash, int iValue) const
{
    Shared_StatTracker_EventAttributeData xBag;
    xBag.AddAttribute(kuMissionHashAttribute, uMissionHash, false);
    xBag.AddAttribute(kuMissionValueAttribute, iValue, true);
    Shared_StatTracker::HandleEvent(kuMissionSpecificEvent, 1, xBag);
}

// Returns true on both paths: a message that does not apply is dropped, not refused. Playback
// needs a kill camera, an actor guid and an actor that can be found under that guid, and the cheap
// tests run before the actor search.
bool ZT_Player::HandleBulletCamSynchronisation(Tolva_Message const& rxMessage) const
{
    // Only another player's shot: the firer's own machine already plays it.
    if (!m_pxBulletCam || m_uActorGuid == kuNoGuid || rxMessage.uEntityGuid == m_uActorGuid ||
        !ZT_ClientEntity_Actor::FindActor(m_uActorGuid))
        return true;
    m_pxBulletCam->InitialiseSynchronisedBulletCamFromMessage(&rxMessage);
    return true;
}

bool ZT_Player::HandleRelayTowerMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_Player_HUDMessages_Local;
    // The payload is checked before the HUD is looked up, so a short notice returns false whether
    // or not there is an awareness system.
    unsigned int uTower = 0;
    if (!ReadPlayerPayload(rxMessage, uTower, "relay tower notice"))
        return false;
    ZT_HUD_AwarenessSystem* const pxAwareness = ZT_HUD_Manager::GetAwarenessSystem();
    if (!pxAwareness)
        return true;
    // The message ID alone chooses between adding and removing: an ID other than the active one
    // takes the tower off the list.
    if (rxMessage.usMsgID == kusMsgRelayTowerActive)
        pxAwareness->AddToActiveRelayTowerList(uTower);
    else
        pxAwareness->RemoveFromActiveRelayTowerList(uTower);
    return true;
}
