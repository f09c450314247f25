// The actors' and snuff boxes' tagging questions, answered by the live
// tagging system: a dead player's tags removed, whether a body is watched
// through the focus handler, every opposition player tagged.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"

void ZT_ClientActor_DamageNeighbours::RemoveTagsOwnedBy(unsigned int uPlayerGuid)
{
    if (ZT_Actor_Tagging_System* const pxTagging = ZT_Actor_Tagging_System::GetLive())
        pxTagging->RemoveTagsForOwner(uPlayerGuid);
}

bool ZT_ServerActor_FrameNeighbours::HasFocusWatchers(ZT_ServerEntity_Actor const& rxActor)
{
    ZT_Actor_Tagging_System const* const pxTagging = ZT_Actor_Tagging_System::GetLive();
    return pxTagging && pxTagging->GetFocusInfoHandler().GetObjectWatchers(rxActor.GetGuid()) > 0;
}

void ZT_ClientSnuffBox_Neighbours::TagAllOppositionPlayers() { ZT_Actor_Tagging_System::TagAllOppositionPlayers(); }
