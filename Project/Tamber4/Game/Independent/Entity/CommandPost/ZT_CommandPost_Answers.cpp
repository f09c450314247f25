// What the actors, squads, spawners and the game mode ask of command posts,
// answered by the posts, and the client posts' HUD notices, the AMP notices'.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_CommandPost_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"

// The state of the post plays no part: a point inside a captured or inactive post counts as well.
bool ZT_ServerActor_DeathNeighbours::IsInCommandPostVolume(Tolva_Vector_3 const& rxPoint)
{
    return ZT_ServerEntity_CommandPostVolume::AnyPostHolds(rxPoint);
}

// The distance runs to the post's position, not to the edge of its volume, and inactive posts do
// not count.
bool ZT_Spawning_Neighbours::IsActiveCommandPostWithin(Tolva_Vector_3 const& rxAt, float fDistance) const
{
    return ZT_ServerEntity_CommandPostVolume::IsUncapturedPostWithin(rxAt, fDistance);
}

bool ZT_SpawnManager_Neighbours::IsUncapturedCommandPostWithin(Tolva_Vector_3 const& rxAt, float fDistance) const
{
    return ZT_ServerEntity_CommandPostVolume::IsUncapturedPostWithin(rxAt, fDistance);
}

bool ZT_Squad_Neighbours::FreeCommandPost(unsigned int uGuid)
{
    ZT_ServerEntity_CommandPostVolume* const pxPost = ZT_ServerEntity_CommandPostVolume::Find(uGuid);
    if (!pxPost)
        return false;
    // The answer tells whether the post exists, not whether a squad was assigned. With kuNone
    // assigned, no squad can match as the assigned one in IsSquadInsideVolume.
    pxPost->SetAssignedSquad(ZT_ServerEntity_CommandPostVolume::kuNone);
    return true;
}

namespace ZT_CommandPost_Answers_Local
{
namespace
{
// The post at that place in the table's order, or null past the last.
ZT_ServerEntity_CommandPostVolume* PostAt(unsigned int uPost)
{
    // The place is no lasting identity: it holds only while no post joins or leaves the table.
    // With three posts, place 2 is reached after two steps and place 3 gives null.
    Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_CommandPostVolume> xIt(ZT_ServerEntity_CommandPostVolume::GetList(), true);
    for (unsigned int u = 0; xIt.GetCurrent(); xIt.Next(), ++u)
        if (u == uPost)
            return xIt.GetCurrent();
    return nullptr;
}
} // namespace
} // namespace ZT_CommandPost_Answers_Local

unsigned int ZT_GameMode_Neighbours::GetNumCommandPosts() const
{
    unsigned int uCount = 0;
    // The same walk as in PostAt, so the valid places run from 0 to this count less one.
    Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_CommandPostVolume> xIt(ZT_ServerEntity_CommandPostVolume::GetList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
        ++uCount;
    return uCount;
}

bool ZT_GameMode_Neighbours::IsCommandPostActive(unsigned int uPost) const
{
    ZT_ServerEntity_CommandPostVolume const* const pxPost = ZT_CommandPost_Answers_Local::PostAt(uPost);
    return pxPost && pxPost->IsEntityActive();
}

unsigned int ZT_GameMode_Neighbours::GetCommandPostStageIndex(unsigned int uPost) const
{
    ZT_ServerEntity_CommandPostVolume const* const pxPost = ZT_CommandPost_Answers_Local::PostAt(uPost);
    // A place past the last also answers 0, which looks like stage 0, so callers have to stay
    // below GetNumCommandPosts.
    return pxPost ? pxPost->GetStageIndex() : 0;
}

void ZT_GameMode_Neighbours::SendCommandPostMessage(unsigned int uPost, unsigned int uMessage)
{
    // The post is named as target and as source, because IsOwnDecision refuses capture messages
    // that name another source. The cast keeps the low 16 bits of the id.
    if (ZT_ServerEntity_CommandPostVolume const* const pxPost = ZT_CommandPost_Answers_Local::PostAt(uPost))
        ZT_CommandPost_Neighbours::Get().Send(static_cast<unsigned short>(uMessage), pxPost->GetGuid(), pxPost->GetGuid());
}

void ZT_GameMode_Neighbours::ActivatePickupsForNextWave(unsigned int uPost)
{
    // A place past the last does nothing, and a captured post ignores the call without advancing
    // its wave.
    if (ZT_ServerEntity_CommandPostVolume* const pxPost = ZT_CommandPost_Answers_Local::PostAt(uPost))
        pxPost->ActivatePickupsForNextWave();
}

void ZT_GameMode_Neighbours::ResetClientCommandPostsState()
{
    Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_CommandPostVolume> xIt(ZT_ClientEntity_CommandPostVolume::GetList(), true);
    // Only the state field is set; HandleStateChange is not called from here.
    for (; xIt.GetCurrent(); xIt.Next())
        xIt.GetCurrent()->ResetState();
}

void ZT_CommandPost_Neighbours::ClearNotifications() { ZT_HUD_NotificationPolicy_AMP::RemoveAllNotifications(); }

void ZT_CommandPost_Neighbours::QueueNotification(unsigned int uHash)
{
    ZT_HUD_NotificationPolicy_AMP::CreateAndQueueNotification(uHash, 999u, 0.0f);
}
