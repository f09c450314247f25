// What hearing's passing of sounds asks of the squads, answered from the
// live squads: the brains' knowledge updates that pass sounds on run on the
// main thread, where the squads change.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadMember.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

namespace ZT_Knowledge_HearingSquadAnswers_Local
{
namespace
{
// Both overloads answer null for an unknown actor or a missing squad, so the callers test just the
// squad pointer.
ZT_ServerEntity_Squad const* SquadOf(ZT_ServerEntity_Actor const* pxNPC)
{
    return pxNPC ? ZT_ServerEntity_Squad::GetList().FindEntity(pxNPC->GetSquadGuid(), true) : nullptr;
}

ZT_ServerEntity_Squad const* SquadOf(unsigned int uNPC) { return SquadOf(ZT_ServerEntity_Actor::FindActor(uNPC)); }

// The squad's members that have an actor, with their last positions.
void MembersWithActors(ZT_ServerEntity_Squad const& rxSquad, std::vector<std::pair<unsigned int, Tolva_Vector_3>>& raxOut)
{
    // Members are appended and the vector is not cleared first. The position is the member's last
    // recorded one, not one read from its actor.
    for (unsigned int u = 0; u < rxSquad.GetNumMembers(); ++u)
        if (ZT_SquadMember const* const pxMember = rxSquad.GetMember(u); pxMember && pxMember->GetActor())
            raxOut.emplace_back(pxMember->GetActorGuid(), pxMember->GetLastPosition());
}
} // namespace
} // namespace ZT_Knowledge_HearingSquadAnswers_Local

void ZT_Knowledge_HearingNeighbours::GetPropagatingSquadMembers(unsigned int uNPC, std::vector<unsigned int>& rauMembers)
{
    using namespace ZT_Knowledge_HearingSquadAnswers_Local;
    ZT_ServerEntity_Squad const* const pxSquad = SquadOf(uNPC);
    // Outside an escalated squad nothing is added, and the caller's vector stays as it was passed
    // in.
    if (!pxSquad || !(pxSquad->GetFlags() & ZT_ServerEntity_Squad::kuFlagEscalated))
        return;
    std::vector<std::pair<unsigned int, Tolva_Vector_3>> axMembers;
    MembersWithActors(*pxSquad, axMembers);
    // The asking NPC is left out, so a sound is not passed back to the one that reported it.
    for (auto const& rxMember : axMembers)
        if (rxMember.first != uNPC)
            rauMembers.push_back(rxMember.first);
}

unsigned int ZT_Knowledge_HearingNeighbours::GetSquadTarget(unsigned int uNPC)
{
    ZT_ServerEntity_Squad const* const pxSquad = ZT_Knowledge_HearingSquadAnswers_Local::SquadOf(uNPC);
    // Having no squad gives the same kind of answer as having no target: the no-guid value, which
    // callers must test for.
    return pxSquad ? pxSquad->GetBestThreatGuid() : ZT_Knowledge_Hearing::kuNoGuid;
}

void ZT_Knowledge_HearingNeighbours::GetOtherSquads(unsigned int uNPC, std::vector<NearbySquad>& raxSquads)
{
    using namespace ZT_Knowledge_HearingSquadAnswers_Local;
    ZT_ServerEntity_Actor const* const pxNPC = ZT_ServerEntity_Actor::FindActor(uNPC);
    ZT_ServerEntity_Squad const* const pxOwn = SquadOf(pxNPC);
    // A squad found here also proves that pxNPC is not null, since SquadOf answers null for a null
    // actor. The allegiance read below relies on this return.
    if (!pxOwn)
        return;
    unsigned int const uAllegiance = pxNPC->GetAllegianceID();
    ZT_ServerEntity_Squad::GetList().ForEach([&](ZT_ServerEntity_Squad* pxSquad) {
        // Only active squads of the asker's own allegiance are reported. The member count includes
        // members without an actor, so a squad can pass this test and still be reported with an
        // empty axMembers.
        if (pxSquad == pxOwn || pxSquad->IsDestroyed() || !pxSquad->IsEntityActive() || pxSquad->GetNumMembers() == 0 ||
            pxSquad->GetAllegiance() != uAllegiance)
            return;
        NearbySquad xNearby;
        xNearby.xPosition = pxSquad->GetPosition();
        MembersWithActors(*pxSquad, xNearby.axMembers);
        raxSquads.push_back(std::move(xNearby));
    });
}
