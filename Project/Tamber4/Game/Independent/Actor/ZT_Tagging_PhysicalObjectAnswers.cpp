// The client physical object's tagging and focus asks, answered by the live
// tagging system (nothing without one).
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"

bool ZT_ClientPhysicalObject_Neighbours::HasTaggingSystem() { return ZT_Actor_Tagging_System::GetLive() != nullptr; }

void ZT_ClientPhysicalObject_Neighbours::AddTag(unsigned int uGuid, unsigned int uOwner, bool bTeam, bool bByPlayer, bool bSilent, bool bShot)
{
    if (ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::GetLive())
        pxSystem->AddTag(uGuid, uOwner, bTeam, bByPlayer, bSilent, bShot);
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

void ZT_ClientPhysicalObject_Neighbours::UpdateWatchers(unsigned int uTarget, unsigned int uWatcher, unsigned int uLines, int iDirection, float fSeconds)
{
    if (ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::GetLive())
        pxSystem->GetFocusInfoHandler().UpdateWatchers(uTarget, uWatcher, uLines, fSeconds, iDirection);
}
