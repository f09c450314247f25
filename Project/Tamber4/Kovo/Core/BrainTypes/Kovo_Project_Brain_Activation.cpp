// What the actor brain's activation changes around it: an active brain is a
// member of the squad its actor names, and deactivating or pausing it takes
// it out; a deactivated sniper's warnings leave every player's table.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"

namespace Kovo_Project_Brain_SquadLocal
{
namespace
{
ZT_ServerEntity_Squad* SquadOf(unsigned int uOwner)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    return pxActor ? ZT_ServerEntity_Squad::FindSquad(pxActor->GetSquadGuid()) : nullptr;
}
} // namespace
} // namespace Kovo_Project_Brain_SquadLocal

void Kovo_Project_Brain::AddToSquad()
{
    unsigned int const uOwner = GetOwnerGuid();
    ZT_ServerEntity_Squad* const pxSquad = Kovo_Project_Brain_SquadLocal::SquadOf(uOwner);
    if (pxSquad && pxSquad->CanBeAddedToThisSquad(uOwner) && !pxSquad->IsMemberOfSquad(uOwner))
        pxSquad->AddMember(uOwner);
}

void Kovo_Project_Brain::RemoveFromSquad()
{
    if (ZT_ServerEntity_Squad* const pxSquad = Kovo_Project_Brain_SquadLocal::SquadOf(GetOwnerGuid()))
        pxSquad->RemoveMember(GetOwnerGuid());
}

void Kovo_Project_Brain::ForgetSniperWarnings()
{
    unsigned int const uOwner = GetOwnerGuid();
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uOwner);
    if (!pxActor || pxActor->GetEnemyType() != 1)
        return;
    ZT_ServerEntity_PlayerInfo::s_xList.ForEach(
        [uOwner](ZT_ServerEntity_PlayerInfo* pxInfo) { pxInfo->SetSniperAcquiringTimer(uOwner, 1.0f); });
}

void Kovo_Project_Brain::OnPause()
{
    Kovo_Brain::OnPause();
    RemoveFromSquad();
}

void Kovo_Project_Brain::OnUnpause()
{
    AddToSquad();
    Kovo_Brain::OnUnpause();
}
