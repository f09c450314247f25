// The actors' and snuff boxes' tagging questions, answered by the live
// tagging system: a dead player's tags removed, whether a body is watched
// through the focus handler, every opposition player tagged; the server
// objects' and containers' focus time, counted by the same handler; a
// target-focus perk's skill on the player infos; the analytics record's tag
// and revealed lines; the player's bullets' shot tags.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_ReconNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"

// The guid is matched against the tags' owner, not against the object that is tagged.
void ZT_ClientActor_DamageNeighbours::RemoveTagsOwnedBy(unsigned int uPlayerGuid)
{
    if (ZT_Actor_Tagging_System* const pxTagging = ZT_Actor_Tagging_System::GetLive())
        pxTagging->RemoveTagsForOwner(uPlayerGuid);
}

// Without a live tagging system the answer is false, the same as for a body with no watchers.
bool ZT_ServerActor_FrameNeighbours::HasFocusWatchers(ZT_ServerEntity_Actor const& rxActor)
{
    ZT_Actor_Tagging_System const* const pxTagging = ZT_Actor_Tagging_System::GetLive();
    return pxTagging && pxTagging->GetFocusInfoHandler().GetObjectWatchers(rxActor.GetGuid()) > 0;
}

// This goes through a static call, so whether a system is live is not tested here as it is in the
// functions around it.
void ZT_ClientSnuffBox_Neighbours::TagAllOppositionPlayers() { ZT_Actor_Tagging_System::TagAllOppositionPlayers(); }

bool ZT_PhysicalObject_Neighbours::HasLocalPlayerFocusHandler() const { return ZT_Actor_Tagging_System::GetLive() != nullptr; }

// Without a live system both references are left untouched, so the caller must have set them
// beforehand.
void ZT_PhysicalObject_Neighbours::UpdateFocus(unsigned int uGuid, float& rfFocus, bool& rbFocused)
{
    if (ZT_Actor_Tagging_System* const pxTagging = ZT_Actor_Tagging_System::GetLive())
        pxTagging->GetFocusInfoHandler().Update(uGuid, rfFocus, rbFocused);
}

// A result of 0 means either no watchers or no tagging system; HasLocalPlayerFocusHandler tells
// the two apart.
int ZT_PhysicalObject_Neighbours::GetObjectWatchers(unsigned int uGuid) const
{
    ZT_Actor_Tagging_System const* const pxTagging = ZT_Actor_Tagging_System::GetLive();
    return pxTagging ? pxTagging->GetFocusInfoHandler().GetObjectWatchers(uGuid) : 0;
}

// Asks the tags directly, without going through the live system. The output is written only when a
// tag is found, so a caller must not read it after false.
bool ZT_PhysicalObject_Neighbours::GetLocalTagState(unsigned int uGuid, ZT_Tag_SavedState& rxOut) const
{
    ZT_Tag const* const pxTag = ZT_Tag::FindFirst(uGuid);
    if (!pxTag)
        return false;
    rxOut = pxTag->GetSavedState();
    return true;
}

// The return value says whether a tagging system took the update, not whether the focus is
// finished; that is reported through rbComplete. On false neither reference has been changed.
bool ZT_ServerContainer_Neighbours::UpdateFocus(unsigned int uGuid, float& rfAmount, bool& rbComplete)
{
    ZT_Actor_Tagging_System* const pxTagging = ZT_Actor_Tagging_System::GetLive();
    if (!pxTagging)
        return false;
    pxTagging->GetFocusInfoHandler().Update(uGuid, rfAmount, rbComplete);
    return true;
}

// The perk's value is not stored as it comes but first turned into a skill by
// CalculateTargetFocusSkill. The client version below uses the same conversion, so a given perk
// value yields the same skill on both sides; a change to the formula belongs in that shared
// function. A guid with no player info is ignored.
void ZT_Actor_Neighbours::SetTargetFocusSkillFromPerk(unsigned int uPlayerInfoGuid, float fValue)
{
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerInfoGuid))
        pxInfo->SetFocusSkill(ZT_Actor_FocusInfoHandler::CalculateTargetFocusSkill(fValue));
}

// The skill is kept on the player info rather than on the actor, so the actor's info guid is
// looked up first. An actor whose info is not found is left without a change.
void ZT_ClientActor_Neighbours::SetTargetFocusSkillFromPerk(ZT_ClientEntity_Actor& rxActor, float fValue)
{
    if (ZT_ClientEntity_PlayerInfo* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(rxActor.GetPlayerInfoGuid(), true))
        pxInfo->SetFocusSkill(ZT_Actor_FocusInfoHandler::CalculateTargetFocusSkill(fValue));
}

// Passes true as the second argument, where a container's tag report passes false.
void ZT_ClientActor_MessageNeighbours::PrepareFocusInformation(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Actor_Tagging_System* const pxTagging = ZT_Actor_Tagging_System::GetLive())
        pxTagging->PrepareFocusInfo(rxActor.GetGuid(), true);
}

// One tag on the guid is enough; who owns it is not considered.
bool ZT_ClientActor_ReconNeighbours::IsTagged(unsigned int uGuid) { return ZT_Tag::FindFirst(uGuid) != nullptr; }

// True means that ruLines was filled in, even if the count is 0. On false it keeps the caller's
// value, so an absent system can be told from a target with nothing revealed.
bool ZT_ClientActor_ReconNeighbours::GetNumOfRevealedInfo(unsigned int uGuid, unsigned int& ruLines)
{
    ZT_Actor_Tagging_System const* const pxTagging = ZT_Actor_Tagging_System::GetLive();
    if (!pxTagging)
        return false;
    ruLines = pxTagging->GetFocusInfoHandler().GetNumOfRevealedInfo(uGuid);
    return true;
}

// Without a live system the hit is simply not recorded.
void ZT_Ballistics_PlayerHit_Neighbours::AddGuidToShotTagData(unsigned int uGuid)
{
    if (ZT_Actor_Tagging_System* const pxTagging = ZT_Actor_Tagging_System::GetLive())
        pxTagging->AddGuidToShotTagData(uGuid);
}
