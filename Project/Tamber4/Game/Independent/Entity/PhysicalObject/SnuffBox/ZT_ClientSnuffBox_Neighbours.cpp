/*
 * Answers the snuff box's questions about players, texts, network, HUD, statistics, sound and
 * analytics by passing them on to the game's own systems. Callers go through Get(), which gives
 * the installed replacement if there is one and the built-in object otherwise. Player questions
 * start from a player-info guid, and those about the actor take a second step through the player's
 * puppet guid; a missing link gives a neutral answer such as null, false or team 2. The experience
 * calls share one stored counter value, so they have to come as a pair, Begin before End.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <cstring>

namespace ZT_ClientSnuffBox_Neighbours_Local
{
namespace
{
// The default answers. The object holds no data of its own, so one shared instance is enough.
ZT_ClientSnuffBox_Neighbours g_xBuiltClientSnuffBoxWorld;
// Null means the default is in use. The pointer is not owned: whoever installs an object must keep
// it alive until another one, or null, is installed.
ZT_ClientSnuffBox_Neighbours* g_pxInstalledClientSnuffBoxWorld = nullptr;
// The experience counter when the award began.
int g_iClientSnuffBoxXPAtBegin = 0;
constexpr unsigned int kuReconCategoryGame = 1;
constexpr unsigned int kuNoGuid = 999;

// Null for the no-player guid 999, without a search, and for a guid that is not in the list. The
// player questions below lean on this one null check.
ZT_ClientEntity_PlayerInfo const* InfoOf(unsigned int uPlayer)
{
    return uPlayer == kuNoGuid ? nullptr : ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uPlayer, true);
}

// Goes from player to player info to puppet guid to actor, and gives null if any step is missing.
// A player info can exist while its player has no puppet, so having the info does not mean having
// an actor.
ZT_ClientEntity_Actor* ActorOf(unsigned int uPlayer)
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = InfoOf(uPlayer);
    return pxInfo && pxInfo->GetPuppetGuid() != kuNoGuid ? ZT_ClientEntity_Actor::FindActor(pxInfo->GetPuppetGuid()) : nullptr;
}
} // namespace
} // namespace ZT_ClientSnuffBox_Neighbours_Local

// Ask again for each use and don't keep the reference, since Install can change which object
// answers.
ZT_ClientSnuffBox_Neighbours& ZT_ClientSnuffBox_Neighbours::Get()
{
    using namespace ZT_ClientSnuffBox_Neighbours_Local;
    return g_pxInstalledClientSnuffBoxWorld ? *g_pxInstalledClientSnuffBoxWorld : g_xBuiltClientSnuffBoxWorld;
}

void ZT_ClientSnuffBox_Neighbours::Install(ZT_ClientSnuffBox_Neighbours* pxNeighbours)
{
    ZT_ClientSnuffBox_Neighbours_Local::g_pxInstalledClientSnuffBoxWorld = pxNeighbours;
}

bool ZT_ClientSnuffBox_Neighbours::HasPlayerInfo(unsigned int uPlayer) const
{
    return ZT_ClientSnuffBox_Neighbours_Local::InfoOf(uPlayer) != nullptr;
}

// The 2 for a missing player is also the value of a box without an owner team, so the two would
// compare as equal. Check that the player exists before comparing teams, as the console's
// PrintState does through the name.
unsigned int ZT_ClientSnuffBox_Neighbours::GetPlayerTeam(unsigned int uPlayer) const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientSnuffBox_Neighbours_Local::InfoOf(uPlayer);
    return pxInfo ? pxInfo->GetMultiplayerTeam() : 2u;
}

wchar_t const* ZT_ClientSnuffBox_Neighbours::GetPlayerName(unsigned int uPlayer) const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientSnuffBox_Neighbours_Local::InfoOf(uPlayer);
    return pxInfo ? pxInfo->GetName() : nullptr;
}

// The 999 given when there is no local player is accepted by the other player questions, which
// treat it as a player without info.
unsigned int ZT_ClientSnuffBox_Neighbours::GetLocalPlayer() const
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetPlayerGuid() : ZT_ClientSnuffBox_Neighbours_Local::kuNoGuid;
}

bool ZT_ClientSnuffBox_Neighbours::IsLocalPlayer(unsigned int uPlayer) const { return ZT_Game_Core::IsLocalPlayer(uPlayer); }

bool ZT_ClientSnuffBox_Neighbours::HasActor(unsigned int uPlayer) const
{
    return ZT_ClientSnuffBox_Neighbours_Local::ActorOf(uPlayer) != nullptr;
}

bool ZT_ClientSnuffBox_Neighbours::SetActorSnuffBox(unsigned int uPlayer, unsigned int uBox)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientSnuffBox_Neighbours_Local::ActorOf(uPlayer);
    if (!pxActor)
        return false;
    pxActor->SetSnuffBoxGuid(uBox);
    return true;
}

unsigned int ZT_ClientSnuffBox_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }

// The text page is fixed here, so callers pass only the hash, and it must belong to that page.
wchar_t const* ZT_ClientSnuffBox_Neighbours::GetText(unsigned int uHash) const
{
    return Tolva_HashedLocalisedText::GetString(ZT_ClientEntity_SnuffBox::kuTextPage, uHash);
}

// The message is created without data and filled afterwards. A false return means that nothing was
// sent.
bool ZT_ClientSnuffBox_Neighbours::Send(unsigned short usMsgID, unsigned int uBox, unsigned char const* pucPayload, unsigned int uBytes)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uBytes, ZT_ClientEntity_SnuffBox::kusClassID, nullptr);
    if (!pxMessage)
        return false;
    // A payload was asked for but there is no buffer to hold it. The message has not been handed
    // to Send yet, so it must be destroyed here or it would leak.
    if (uBytes && !pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return false;
    }
    // With zero bytes the copy is skipped, so a request without a payload may pass a null pointer.
    if (uBytes)
        std::memcpy(pxMessage->pData, pucPayload, uBytes);
    // Both guids name the box, and they are set before Send, as is the guaranteed flag.
    pxMessage->uTargetGuid = pxMessage->uEntityGuid = uBox;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

float ZT_ClientSnuffBox_Neighbours::GetLocalScaledTime() const { return Tolva_Timers::GetLocalScaledTime(); }

// The HUD is given the clock function itself, so fStart and fEnd must be times on that same clock,
// not durations. An action of 3 seconds that starts at 40 passes 40 and 43. GetLocalScaledTime
// above reads the same clock.
void ZT_ClientSnuffBox_Neighbours::StartIndicatingAction(unsigned int uIndicator, float fStart, float fEnd, unsigned int uTextHash)
{
    ZT_Actor_HUDEventDisplays::StartIndicatingAction(uIndicator, &Tolva_Timers::GetLocalScaledTime, fStart, fEnd, uTextHash);
}

void ZT_ClientSnuffBox_Neighbours::EndIndicatingMove(unsigned int uIndicator) { ZT_Actor_HUDEventDisplays::EndIndicatingMove(uIndicator, true); }

void ZT_ClientSnuffBox_Neighbours::QueueActionPrompt(unsigned int uPrompt, unsigned int uTextPage, unsigned int uTextHash)
{
    ZT_HUD_NotificationPolicy_ActionPrompt::CreateAndQueueNotification(static_cast<int>(uPrompt), uTextPage, uTextHash, true);
}

void ZT_ClientSnuffBox_Neighbours::RaiseStatEvent(unsigned int uEvent) { Shared_StatTracker::HandleEventImmediate(uEvent, 1); }

void ZT_ClientSnuffBox_Neighbours::RaiseStatEventWithFloat(unsigned int uEvent, unsigned int uAttribute, float fValue)
{
    Shared_StatTracker::HandleEventImmediate(uEvent, 1, Shared_StatTracker_EventAttributeData(uAttribute, fValue));
}

// Kept apart from the float version because the argument's type selects how the attribute is
// built; a bool sent through the other method would be converted to a float first.
void ZT_ClientSnuffBox_Neighbours::RaiseStatEventWithBool(unsigned int uEvent, unsigned int uAttribute, bool bValue)
{
    Shared_StatTracker::HandleEventImmediate(uEvent, 1, Shared_StatTracker_EventAttributeData(uAttribute, bValue));
}

// Remembers the experience counter as it stands before the events are raised. There is one stored
// value, so a second Begin before End overwrites the first and pairs can't be nested.
void ZT_ClientSnuffBox_Neighbours::BeginXPAward()
{
    ZT_ClientSnuffBox_Neighbours_Local::g_iClientSnuffBoxXPAtBegin = ZT_StatTracker::GetXPAwarded();
}

void ZT_ClientSnuffBox_Neighbours::EndXPAward()
{
    // What the events in between earned: with 1200 at Begin and 1350 now, this is 150.
    int iXP = ZT_StatTracker::GetXPAwarded() - ZT_ClientSnuffBox_Neighbours_Local::g_iClientSnuffBoxXPAtBegin;
    // Nothing is awarded when the counter has not risen.
    if (iXP > 0)
        ZT_StatTracker::ModifyAndAddXP(iXP, ZT_XP_REWARD_TYPE_UNSCALED_COUNTED, 0);
}

void ZT_ClientSnuffBox_Neighbours::PlayStinger(unsigned int uSoundEvent)
{
    // An unknown sound event is skipped without a sound or a message.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uSoundEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, nullptr, nullptr, 1.0f, ZT_ClientSnuffBox_Neighbours_Local::kuNoGuid, 1.0f);
}

void ZT_ClientSnuffBox_Neighbours::ReportStateChanged(unsigned int uOwnerPlayer, Tolva_Vector_3 const& rxPosition, unsigned int uState)
{
    // Detonated is the starting value, and only scoring and collected replace it. Any other state
    // passed in would be reported as detonated, so a further state needs a branch of its own.
    Tolva_Recon_Identifier const* pxValue = &ZT_Recon_Value::xSNUFFBOX_STATE_DETONATED;
    if (uState == ZT_SNUFFBOX_SCORING)
        pxValue = &ZT_Recon_Value::xSNUFFBOX_STATE_ARMED;
    else if (uState == ZT_SNUFFBOX_COLLECTED)
        pxValue = &ZT_Recon_Value::xSNUFFBOX_STATE_DISARMED;
    ZT_ClientEntity_Actor const* const pxOwner = ZT_ClientSnuffBox_Neighbours_Local::ActorOf(uOwnerPlayer);
    // The lambda captures locals by reference, so it must run before this method returns and can't
    // be stored for later.
    Tolva_Recon::Report(ZT_Recon_Event::xSNUFFBOX_STATE_CHANGED, ZT_ClientSnuffBox_Neighbours_Local::kuReconCategoryGame,
                        [&](Tolva_Recon_Report& rxReport) {
                            // Without an owner actor the report still goes out, with only the
                            // position and the state.
                            if (pxOwner)
                                pxOwner->RecordReconData(rxReport, false, 0);
                            rxReport.AddVector(ZT_Recon_Param::xSNUFFBOX_POS, rxPosition);
                            rxReport.AddStaticString(ZT_Recon_Param::xSNUFFBOX_STATE, pxValue);
                        });
}
