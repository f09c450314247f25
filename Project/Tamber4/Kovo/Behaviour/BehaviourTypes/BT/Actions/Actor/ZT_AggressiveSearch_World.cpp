#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AggressiveSearch_World.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

ZT_AggressiveSearch_World& ZT_AggressiveSearch_World::Get()
{
    static ZT_AggressiveSearch_World s_xNeutral;
    return s_pxCurrent ? *s_pxCurrent : s_xNeutral;
}

namespace
{
ZT_ServerEntity_Squad* SquadOf(unsigned int uOwner)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
}
} // namespace

Tolva_Vector_3 ZT_AggressiveSearch_World::GetPosition(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetPosition() : Tolva_Vector_3();
}

Tolva_Vector_3 ZT_AggressiveSearch_World::GetForward(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? pxActor->GetOrientation().GetColumn(2) : Tolva_Vector_3();
}

unsigned int ZT_AggressiveSearch_World::GetBestThreatGuid(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    Kovo_Project_Brain const* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    return pxBrain ? pxBrain->GetBestThreatGuid(false) : 999;
}

Tolva_Vector_3 ZT_AggressiveSearch_World::GetBestThreatPosition(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    return pxBrain ? pxBrain->GetBestThreatPosition(false) : Tolva_Vector_3();
}

ZT_Behaviour_BTA_SquadSearch* ZT_AggressiveSearch_World::GetSquadSearch(unsigned int uOwner) const
{
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(uOwner);
    Kovo_Behaviour* const pxTracked = pxSquad ? pxSquad->GetCurrentTrackedBehaviour() : nullptr;
    return pxTracked && pxTracked->IsBaseOrDerivativeOf(ZT_Behaviour_BTA_SquadSearch::kuTypeID)
               ? static_cast<ZT_Behaviour_BTA_SquadSearch*>(pxTracked)
               : nullptr;
}

unsigned int ZT_AggressiveSearch_World::GetSquadFlags(unsigned int uOwner) const
{
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(uOwner);
    return pxSquad ? pxSquad->GetFlags() : 0;
}

unsigned int ZT_AggressiveSearch_World::GetSquadThreatGuid(unsigned int uOwner) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    Kovo_Project_Brain const* const pxBrain = pxActor && SquadOf(uOwner) ? pxActor->GetProjectBrain() : nullptr;
    return pxBrain ? pxBrain->GetSquadBestThreatGuid() : 999;
}

void ZT_AggressiveSearch_World::GetSquadMembers(unsigned int uOwner, std::vector<unsigned int>& rxMembers) const
{
    rxMembers.clear();
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(uOwner);
    for (unsigned int u = 0; pxSquad && u < pxSquad->GetNumMembers(); ++u)
        if (ZT_SquadMember const* const pxMember = pxSquad->GetMember(u))
            rxMembers.push_back(pxMember->GetActorGuid());
}

void ZT_AggressiveSearch_World::LockAttractors(unsigned int uOwner, Tolva_Vector_3 const& rxPosition,
                                               Tolva_Vector_3 const& rxDirection, float fRadius)
{
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackLockingData xLocking;
    xLocking.LockAttractors(uOwner, rxPosition, rxDirection, fRadius);
}

float ZT_AggressiveSearch_World::GetMaxMemberPathRemaining(ZT_Behaviour_BTA_SquadSearch const& rxBoard) const
{
    return rxBoard.DetermineMaxMemberPathLengthRemaining();
}

float ZT_AggressiveSearch_World::Random01()
{
    return Tolva_Random::s_xSharedGenerator.GetUnitFloat();
}

namespace
{
struct AttractorCounter
{
    unsigned int m_uCount = 0;
    void Visit(Tolva_Attractor_Compiled&) { ++m_uCount; }
};
} // namespace

bool ZT_AggressiveSearch_World::IsAttractorNear(Tolva_Vector_3 const& rxPosition, float fRadius) const
{
    AttractorCounter xCounter;
    Tolva_Callback_MemberFunction_1Arg<AttractorCounter, void, Tolva_Attractor_Compiled&> const xVisit(&xCounter, &AttractorCounter::Visit);
    Tolva_Attractor_System::CollectAttractors(Tolva_Bounding_Box(rxPosition.x - fRadius, rxPosition.x + fRadius, rxPosition.y - fRadius,
                                                                 rxPosition.y + fRadius, rxPosition.z - fRadius, rxPosition.z + fRadius),
                                              xVisit, false);
    return xCounter.m_uCount != 0;
}

void ZT_AggressiveSearch_World::VisitCoverPoints(Tolva_Vector_3 const& rxPosition, float fRadius, void* pContext,
                                                 bool (*pfVisit)(void*, CoverPoint const&)) const
{
    bool bGoOn = true;
    Tolva_ServerEntity_Node::GetNodeKDTree().FindAllInRange(rxPosition, fRadius, [&](Tolva_KDTree::Entry const& rxEntry) {
        if (!bGoOn || rxEntry.m_usClassID != Tolva_ServerNode_Coverpoint::kusClassID)
            return;
        Tolva_ServerEntity_Node const* const pxNode = Tolva_ServerEntity_Node::FindNode(rxEntry.m_uGuid);
        if (!pxNode)
            return;
        auto const* const pxCover = static_cast<Tolva_ServerNode_Coverpoint const*>(pxNode);
        CoverPoint const xPoint{pxNode->GetPosition(), true, pxNode->IsOccupied(), pxCover->ProvidesCoverFrom(rxPosition, false)};
        bGoOn = pfVisit(pContext, xPoint);
    });
}
