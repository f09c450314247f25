// The client physical object's, client container's and awareness
// indicators' tagging and focus asks, answered by the live tagging system (nothing without one).
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerContainer_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Awareness_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"

bool ZT_ClientPhysicalObject_Neighbours::HasTaggingSystem() { return ZT_Actor_Tagging_System::GetLive() != nullptr; }

void ZT_ClientPhysicalObject_Neighbours::AddTag(unsigned int uGuid, unsigned int uOwner, bool bTeam, bool bByPlayer, bool bSilent, bool bShot)
{
    if (ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::GetLive())
        pxSystem->AddTag(uGuid, uOwner, bTeam, bByPlayer, bSilent, bShot);
}

// Carries a tag's state from the server object to the client's tag of the same guid. The client
// tag must already exist, because this function does not create one: call it after AddTag, as
// OnTagReported does. Nothing happens when there is no server object here or it has no saved tag
// to give.
void ZT_ClientPhysicalObject_Neighbours::TakeSavedTagFromServerHalf(unsigned int uGuid)
{
    ZT_ServerEntity_PhysicalObject* const pxServer = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    ZT_Tag_SavedState xSaved;
    if (!pxServer || !pxServer->TakeSavedLocalTag(xSaved))
        return;
    if (ZT_Tag* const pxTag = ZT_Tag::FindFirst(uGuid))
        pxTag->TakeSavedState(xSaved);
}

void ZT_ClientPhysicalObject_Neighbours::PrepareFocusInfo(unsigned int uGuid, bool bForce)
{
    if (ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::GetLive())
        pxSystem->PrepareFocusInfo(uGuid, bForce);
}

void ZT_ClientPhysicalObject_Neighbours::SetTargetFocusComplete(unsigned int uGuid)
{
    if (ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::GetLive())
        pxSystem->GetFocusInfoHandler().SetTargetFocusComplete(uGuid);
}

// The handler takes the seconds before the direction, the reverse of this function's order. An int
// and a float convert into each other implicitly, so a swapped pair could still compile.
void ZT_ClientPhysicalObject_Neighbours::UpdateWatchers(unsigned int uTarget, unsigned int uWatcher, unsigned int uLines, int iDirection, float fSeconds)
{
    if (ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::GetLive())
        pxSystem->GetFocusInfoHandler().UpdateWatchers(uTarget, uWatcher, uLines, fSeconds, iDirection);
}

bool ZT_ClientContainer_Neighbours::HasLocalTaggingSystem() const { return ZT_Actor_Tagging_System::GetLive() != nullptr; }

// The two flags are handled independently, so one report can tag the container, complete its
// focus, or do both.
void ZT_ClientContainer_Neighbours::OnTagReported(unsigned int uContainer, unsigned int uOwner, bool bTagged, bool bFocusComplete)
{
    ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::GetLive();
    if (!pxSystem)
        return;
    if (bTagged)
    {
        // The order matters: the tag is added first so that the saved state has a tag to land on,
        // and the focus information is prepared after that. The tag is added as silent and not as
        // a team tag, unlike the one from a tag message below.
        pxSystem->AddTag(uContainer, uOwner, false, true, true, false);
        ZT_ClientPhysicalObject_Neighbours::Get().TakeSavedTagFromServerHalf(uContainer);
        pxSystem->PrepareFocusInfo(uContainer, false);
    }
    if (bFocusComplete)
        pxSystem->GetFocusInfoHandler().SetTargetFocusComplete(uContainer);
}

// The result says whether the message was one of the three tagging kinds, not whether it had an
// effect. It is therefore true even without a live system or with an unreadable reply, and false
// leaves the message to the caller.
bool ZT_ClientContainer_Neighbours::TakeTaggingMessage(unsigned int uContainer, Tolva_Message const& rxMessage)
{
    namespace M = ZT_ServerContainer_Messages;
    unsigned short const usID = rxMessage.usMsgID;
    if (usID != M::kusMsgTagEntity && usID != M::kusMsgFocusReply && usID != M::kusMsgFocusComplete)
        return false;
    ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::GetLive();
    if (!pxSystem)
        return true;
    if (usID == M::kusMsgTagEntity)
    {
        // The message's own fields are not read for the owner; the tagging system's owner guid is
        // used.
        pxSystem->AddTag(uContainer, ZT_Actor_Tagging_System::GetOwnerGuid(), true, true, false, false);
        return true;
    }
    if (usID == M::kusMsgFocusComplete)
    {
        pxSystem->GetFocusInfoHandler().SetTargetFocusComplete(uContainer);
        return true;
    }
    ZT_Actor_FocusInfoHandler::FocusWatchers xReply;
    // A null payload is given size 0, whatever size the message states, so the reader is never
    // told of bytes that are not there.
    if (!xReply.Read(rxMessage.pData, rxMessage.pData ? rxMessage.uDataSize : 0u))
        return true;
    // The reply's target decides the direction, while the update is made on this container either
    // way. For container 40, a reply with target 40 adds with +1, and one with target 52 takes
    // away with -1 from container 40.
    int const iDelta = xReply.uTarget == uContainer ? 1 : -1;
    pxSystem->GetFocusInfoHandler().UpdateWatchers(uContainer, xReply.uWatcher, xReply.uLines, xReply.fSeconds, iDelta);
    return true;
}

// The vehicle's guid is unused because the update is a static call that takes no vehicle.
void ZT_Tagging_Neighbours::UpdateMaterialResponseOverrides(unsigned int /*uVehicle*/) { ZT_ClientEntity_Vehicle::UpdateMaterialResponseOverrides(); }

// False without a live system, so the indicator then treats the target's focus as not complete.
bool ZT_HUD_Awareness_Neighbours::IsTargetFocusComplete(unsigned int uGuid)
{
    ZT_Actor_Tagging_System const* const pxSystem = ZT_Actor_Tagging_System::GetLive();
    return pxSystem && pxSystem->GetFocusInfoHandler().IsTargetFocusComplete(uGuid);
}
