// What the actor knowledge's best-target pass asks of the squads and goal
// volumes, answered from the built server entities: the owner actor's squad
// and the goal volume its members' knowledge remembers, the goal volumes in
// level order, and the actors of one's enclosing box (the actors' box tree)
// with the owner brain's cover test.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

namespace ZT_Knowledge_SquadAnswers_Local
{
namespace
{
// Null covers both an unknown actor and an actor whose squad guid finds nothing, so callers need
// one test. The pointer is not const because SetSquadGoalVolume writes through it.
ZT_ServerEntity_Squad* SquadOf(unsigned int uOwnerGuid)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwnerGuid);
    return pxActor ? ZT_ServerEntity_Squad::GetList().FindEntity(pxActor->GetSquadGuid(), true) : nullptr;
}

// Walks the class list from its head and counts in the predicate, so index 2 costs three visits
// and a loop over all indices grows with the square of the count. Null when the index is past the
// end. An index means the same volume only while the list is unchanged.
ZT_ServerEntity_GoalVolume const* VolumeAt(unsigned int uIndex)
{
    using List = ZT_Entity_LinkedList<ZT_ServerEntity_GoalVolume>;
    List const& rxList = ZT_ServerEntity_GoalVolume::GetClassList();
    unsigned int u = 0;
    return rxList.FindFirst([&u, uIndex](ZT_ServerEntity_GoalVolume const&) { return u++ == uIndex; });
}
} // namespace
} // namespace ZT_Knowledge_SquadAnswers_Local

bool ZT_Knowledge_Neighbours::GetSquad(unsigned int uOwnerGuid, SquadFacts& rxFacts) const
{
    ZT_ServerEntity_Squad const* const pxSquad = ZT_Knowledge_SquadAnswers_Local::SquadOf(uOwnerGuid);
    if (!pxSquad)
        return false;
    // The reset leaves the facts not filled here, such as the scripted and focus targets, at their
    // SquadFacts defaults.
    rxFacts = SquadFacts();
    rxFacts.bExists = true;
    rxFacts.uGoalVolumeGuid = pxSquad->GetKnowledgeGoalVolumeGuid();
    return true;
}

void ZT_Knowledge_Neighbours::SetSquadGoalVolume(unsigned int uOwnerGuid, unsigned int uVolumeGuid)
{
    if (ZT_ServerEntity_Squad* const pxSquad = ZT_Knowledge_SquadAnswers_Local::SquadOf(uOwnerGuid))
        pxSquad->SetKnowledgeGoalVolumeGuid(uVolumeGuid);
}

unsigned int ZT_Knowledge_Neighbours::GetNumGoalVolumes() const { return ZT_ServerEntity_GoalVolume::GetClassList().GetCount(); }

bool ZT_Knowledge_Neighbours::GetGoalVolume(unsigned int uIndex, unsigned int uOwnerGuid, unsigned int& ruGuid, bool& rbActive,
                                            bool& rbContainsOwner) const
{
    ZT_ServerEntity_GoalVolume const* const pxVolume = ZT_Knowledge_SquadAnswers_Local::VolumeAt(uIndex);
    // False means "skip this index", not "end of list": the count comes straight from the class
    // list, which is not filtered for destroyed volumes. The outputs are left untouched.
    if (!pxVolume || pxVolume->IsDestroyed())
        return false;
    ZT_ServerEntity_Actor const* const pxOwner = ZT_ServerEntity_Actor::FindActor(uOwnerGuid);
    ruGuid = pxVolume->GetGuid();
    rbActive = pxVolume->IsEntityActive();
    // An owner that is no longer found still gets the volume's guid and active state, only with
    // containment false.
    rbContainsOwner = pxOwner && pxVolume->Contains(pxOwner->GetPosition());
    return true;
}

// False means the volume or its volume group was not found; true with a count of 0 means nobody
// was in the box. pxOut must have room for uMax entries.
bool ZT_Knowledge_Neighbours::GetGoalVolumeActors(unsigned int uVolumeGuid, unsigned int uOwnerGuid, GoalVolumeActor* pxOut,
                                                  unsigned int uMax, unsigned int& ruCount) const
{
    ruCount = 0;
    ZT_ServerEntity_GoalVolume const* const pxVolume = ZT_ServerEntity_GoalVolume::GetList().FindEntity(uVolumeGuid, true);
    Tolva_VolumeGroup const* const pxGroup = pxVolume ? pxVolume->GetShape().GetVolumeGroup() : nullptr;
    if (!pxGroup)
        return false;
    Tolva_Bounding_Box xBox;
    pxGroup->GetEncompassingAABB(xBox);
    // The owner brain's cover point, for the cover test of each actor.
    ZT_ServerEntity_Actor* const pxOwner = ZT_ServerEntity_Actor::FindActor(uOwnerGuid);
    Kovo_Project_Brain const* const pxBrain = pxOwner ? dynamic_cast<Kovo_Project_Brain const*>(pxOwner->GetBrain()) : nullptr;
    // Stays null when the owner, its project brain or its cover point is missing; each actor's
    // bCoverAnswers is then false.
    ZT_ServerNode_Coverpoint const* const pxCover = pxBrain ? pxBrain->GetCoverPeekHelper().GetCoverpoint() : nullptr;
    if (xBox.IsEmpty())
        return true;
    ZT_ServerEntity_Actor::GetBVH().QueryBox(xBox, [&](ZT_ServerEntity_Actor& rxActor) {
        // Actors past uMax are dropped in the order the tree gives them, not by distance: with
        // uMax 2, a nearer third actor is still left out.
        if (ruCount >= uMax || rxActor.IsDestroyed())
            return;
        Tolva_Vector_3 const xAt = rxActor.GetPosition();
        GoalVolumeActor& rxOut = pxOut[ruCount++];
        rxOut = GoalVolumeActor();
        rxOut.uGuid = rxActor.GetGuid();
        rxOut.bHasProjectBrain = dynamic_cast<Kovo_Project_Brain const*>(rxActor.GetBrain()) != nullptr;
        rxOut.bActive = rxActor.IsEntityActive();
        rxOut.bPlayer = rxActor.IsPlayer();
        rxOut.fHealth = rxActor.GetHealth();
        rxOut.uAllegiance = rxActor.GetAllegianceID();
        // The tree was asked with the box around the whole group, which can hold places outside
        // the shape itself, so the exact test is made here and the caller filters on it.
        rxOut.bInside = pxVolume->Contains(xAt);
        rxOut.xPosition = xAt;
        rxOut.bCoverAnswers = pxCover && pxCover->ProvidesCoverFrom(xAt, false);
    });
    return true;
}
