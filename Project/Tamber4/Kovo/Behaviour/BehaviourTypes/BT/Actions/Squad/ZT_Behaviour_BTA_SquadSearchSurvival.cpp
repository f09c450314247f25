/*
 * Chooses whom a survival search hunts and where, preferring the squad's best threat over its
 * assigned attack target.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearchSurvival.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

// The call goes straight to the squad base, so the parent search's own Update is skipped.
void ZT_Behaviour_BTA_SquadSearchSurvival::Update(float fTimeStep) { ZT_Behaviour_BTA_SquadBase::Update(fTimeStep); }

unsigned int ZT_Behaviour_BTA_SquadSearchSurvival::GetBestThreatGuid() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    if (!pxSquad)
        return kuNoGuid;
    unsigned int const uThreat = pxSquad->GetBestThreatGuid();
    return uThreat != kuNoGuid ? uThreat : pxSquad->GetAttackTargetGuid();
}

Tolva_Vector_3 ZT_Behaviour_BTA_SquadSearchSurvival::GetBestThreatPosition() const
{
    ZT_ServerEntity_Squad const* const pxSquad = FindSquad();
    if (!pxSquad)
        return Tolva_Vector_3();
    // The test matches the one in GetBestThreatGuid, so both pick the same source; a target whose
    // actor is not found falls through to the squad's threat position.
    if (pxSquad->GetBestThreatGuid() == kuNoGuid)
        if (ZT_ServerEntity_Actor const* const pxTarget = ZT_ServerEntity_Actor::FindActor(pxSquad->GetAttackTargetGuid()))
            return pxTarget->GetPosition();
    return pxSquad->GetSquadBestThreatPosition();
}
