/*
 * Decides whether the brain's owner may take a gamescene node, finds the behaviour that runs such
 * a node, and keeps the memory of recent salutes. CanUseGS2Node puts a node through availability,
 * squad goal, node kind and goal volume, and lets MatchesConditionAndCriteria settle what is left.
 * That method evaluates the node's condition list twice through EvaluatePass, required entries
 * first, with one shared matcher that reads the owner's current state. The salute methods work on
 * the patrol memory: ClearSalutePartner writes the timed entries that HasSalutedRecently reads.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_AIGoal.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

namespace Kovo_Project_Brain_Gamescene_Local
{
namespace
{
constexpr unsigned int kuConditionAlertState = 1;
constexpr unsigned int kuConditionItemCategory = 4;
constexpr unsigned int kuConditionNodeMatching = 5;
constexpr unsigned int kuConditionGuid = 6;
constexpr unsigned int kuItemCategoryProperty = 0x30F4E5D2u;
constexpr unsigned int kuNumTypes = 7;
constexpr unsigned int kuGS2NodeType = 7;

struct PassResult
{
    bool bHolds = true;
    bool bGuidMatched = false;
};

// One pass over the conditions whose required flag is bRequired: each type
// present needs a matching entry; unknown types never match.
template <class Matches>
PassResult EvaluatePass(std::vector<ZT_Condition> const& rxConditions, bool bRequired, Matches&& fnMatches)
{
    // Entries of one type are alternatives, while different types must all be met. With alert
    // states 2 and 3 and item category 5 listed, an owner at alert 3 with category 5 holds, and
    // one at alert 3 with category 4 does not.
    bool abPresent[kuNumTypes] = {};
    bool abMatched[kuNumTypes] = {};
    bool bUnknown = false;
    for (ZT_Condition const& rxCondition : rxConditions)
    {
        if (rxCondition.bRequired != bRequired)
            continue;
        // This bound keeps the two arrays from being indexed past their end. A type below 7 that
        // the matcher has no case for is marked present, gets false from it, and so fails the pass
        // as well.
        if (rxCondition.uType >= kuNumTypes)
        {
            bUnknown = true;
            continue;
        }
        abPresent[rxCondition.uType] = true;
        // Once a type has matched, the short circuit skips the matcher for its later entries, and
        // with it the actor lookup of the item category case.
        abMatched[rxCondition.uType] = abMatched[rxCondition.uType] || fnMatches(rxCondition);
    }
    PassResult xResult;
    // A pass that finds no entries of its kind holds, because no type is present to ask for a
    // match.
    xResult.bHolds = !bUnknown;
    for (unsigned int u = 0; u < kuNumTypes; ++u)
        xResult.bHolds = xResult.bHolds && (!abPresent[u] || abMatched[u]);
    xResult.bGuidMatched = abMatched[kuConditionGuid];
    return xResult;
}
} // namespace
} // namespace Kovo_Project_Brain_Gamescene_Local

bool Kovo_Project_Brain::MatchesConditionAndCriteria(ZT_ServerNode_GS2Node const& rxNode, bool bGuidOnly, bool) const
{
    using namespace Kovo_Project_Brain_Gamescene_Local;
    unsigned int const uOwner = GetOwnerGuid();
    unsigned int const uAlert = GetAnimAlertState();
    auto const fnMatches = [&](ZT_Condition const& rxCondition) {
        switch (rxCondition.uType)
        {
        case kuConditionAlertState: return uAlert == rxCondition.uValue;
        case kuConditionItemCategory:
        {
            // A missing actor or an unset property fails the condition. The starting 0 is compared
            // only after GetPropertyValue has succeeded, so a condition value of 0 does not match
            // by default.
            ZT_ClientEntity_Actor const* pxActor = ZT_ClientEntity_Actor::FindActor(uOwner);
            unsigned int uCategory = 0;
            return pxActor && pxActor->GetPropertyValue(kuItemCategoryProperty, uCategory) && uCategory == rxCondition.uValue;
        }
        case kuConditionNodeMatching: return m_uNodeMatchingHash == rxCondition.uValue;
        case kuConditionGuid: return uOwner == rxCondition.uValue;
        default: return false;
        }
    };
    // A failed required entry refuses the node whatever bGuidOnly says.
    PassResult const xRequired = EvaluatePass(rxNode.GetConditions(), true, fnMatches);
    if (!xRequired.bHolds)
        return false;
    PassResult const xOthers = EvaluatePass(rxNode.GetConditions(), false, fnMatches);
    if (bGuidOnly && !xRequired.bGuidMatched && !xOthers.bGuidMatched)
        return true;
    return xOthers.bHolds;
}

Kovo_Behaviour* Kovo_Project_Brain::FindGamesceneNodeBehaviour() const
{
    Kovo_Behaviour* const pxTop = GetTopBehaviour();
    if (!pxTop || !IsOnGamescene())
        return nullptr;
    // The top behaviour may itself be the actor behaviour, so it is tested before its children are
    // searched.
    Kovo_Behaviour const* const pxActorNode = pxTop->GetTypeID() == Kovo_Brain::kuGS2ActorType
                                                  ? pxTop
                                                  : Kovo_Behaviour::GetChildWithType(pxTop, Kovo_Brain::kuGS2ActorType, true);
    return pxActorNode ? Kovo_Behaviour::GetChildWithType(pxActorNode, Kovo_Project_Brain_Gamescene_Local::kuGS2NodeType, true) : nullptr;
}

bool Kovo_Project_Brain::CanUseGS2Node(ZT_ServerNode_GS2Node const* pxNode, bool bGuidOnly) const
{
    unsigned int const uOwner = GetOwnerGuid();
    if (!pxNode || !pxNode->IsAvailableForGuid(uOwner))
        return false;
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    ZT_ServerEntity_Squad const* const pxSquad = pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
    ZT_AIGoal const* const pxGoal = pxSquad ? pxSquad->GetAssignedGoal() : nullptr;
    // The order of the two tests matters: a goal was reached through a squad and the squad through
    // the actor, so pxActor is known to be non-null when its enemy type is read.
    if (!pxGoal || !IsNodeKindAllowed(pxNode->GetBlueprintHash(), pxActor->GetEnemyType()))
        return false;
    bool const bFlagged = pxNode->IsUsableByAI();
    // Nodes whose class is exactly the GS2 node class need the AI flag. Other classes go on
    // without it and face the volume test below.
    if (pxNode->GetClassID() == ZT_ServerNode_GS2Node::kusClassID && !bFlagged)
        return false;
    ZT_GoalState const* const pxState = pxGoal->GetCurrentState();
    ZT_ServerEntity_GoalVolume const* const pxVolume =
        pxState ? ZT_ServerEntity_GoalVolume::GetList().FindEntity(pxState->uGoalVolumeGuid, true) : nullptr;
    // An unflagged node inside the goal's volume is refused once the volume has at least as many
    // entry patrol nodes as the squad has strength: at strength 4, 4 nodes refuse it and 3 let it
    // through. With no current state or no volume this test does not apply.
    if (!bFlagged && pxVolume && pxVolume->Contains(pxNode->GetPosition()) && pxVolume->GetNumEntryPatrolNodes() >= pxSquad->GetStrength())
        return false;
    return MatchesConditionAndCriteria(*pxNode, bGuidOnly, false);
}

bool Kovo_Project_Brain::HasSalutedRecently(unsigned int uOfficer, float fNow, float fSeconds) const
{
    for (std::pair<unsigned int, float> const& rxSalute : m_xPatrolMemory.axSalutes)
        if (rxSalute.first == uOfficer && fNow - rxSalute.second < fSeconds)
            return true;
    return false;
}

void Kovo_Project_Brain::ClearSalutePartner(bool bRecord, float fNow)
{
    // The partner is copied before the reset, since 999 stands for no partner and would otherwise
    // be what gets recorded. The partner is dropped even when bRecord is false.
    unsigned int const uPartner = m_xPatrolMemory.uSalutePartner;
    m_xPatrolMemory.uSalutePartner = 999;
    if (!bRecord || uPartner == 999)
        return;
    std::vector<std::pair<unsigned int, float>>& raxSalutes = m_xPatrolMemory.axSalutes;
    // One entry per officer; entries older than a few minutes answer nothing any more.
    std::erase_if(raxSalutes, [&](std::pair<unsigned int, float> const& rxSalute) {
        // Removing the partner's old entry lets the new time replace it instead of adding a second
        // one. At time 400 an entry from 99 goes and one from 100 stays.
        return rxSalute.first == uPartner || fNow - rxSalute.second > 300.0f;
    });
    raxSalutes.emplace_back(uPartner, fNow);
}
