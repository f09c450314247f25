// ZT_HUD_EventNeighbours' incapacitation answers from the client actors: the
// local actor's down state, bleed-out and resuscitation, and the partners
// (the other client player infos' actors).
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"

#include <algorithm>

bool ZT_HUD_EventNeighbours::IsCampaignCOOPWithClient() { return ZT_Settings::IsCampaignCOOPWithClient(); }

// Each player info is resolved through its puppet guid to a client actor. Infos without an actor
// and the local player are skipped without using a slot, so the entries from 0 to the returned
// count are packed. With uMax 0 nothing is written.
unsigned int ZT_HUD_EventNeighbours::GetPartners(PartnerFacts* pxOut, unsigned int uMax)
{
    unsigned int uCount = 0;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true);
         xIt.GetCurrent() && uCount < uMax; xIt.Next())
    {
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(xIt.GetCurrent()->GetPuppetGuid());
        if (!pxActor || pxActor->IsLocalPlayer())
            continue;
        pxOut[uCount].fHealth = pxActor->GetHealth();
        pxOut[uCount].bIncapacitated = pxActor->IsIncapacitated();
        ++uCount;
    }
    return uCount;
}

// When the guid has no client actor, this returns false before any write, so rxOut keeps what the
// caller had in it.
bool ZT_HUD_EventNeighbours::GetLocalFacts(unsigned int uActorGuid, LocalFacts& rxOut)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    if (!pxActor)
        return false;
    rxOut.bIncapacitated = pxActor->IsIncapacitated();
    rxOut.fHealth = pxActor->GetHealth();
    rxOut.bResuscitating = (pxActor->GetStateFlags() & ZT_ClientEntity_Actor::kuStateResuscitating) != 0;
    rxOut.uResuscitationPartner = pxActor->GetReviverGuid();
    rxOut.fOwnResuscitationDuration = pxActor->GetResuscitationTime();
    // 999 means no partner, so no lookup is made. A guid whose actor can't be found ends the same
    // way: bPartnerFound false and a duration of 0.
    ZT_ClientEntity_Actor const* const pxPartner =
        rxOut.uResuscitationPartner != 999u ? ZT_ClientEntity_Actor::FindActor(rxOut.uResuscitationPartner) : nullptr;
    rxOut.bPartnerFound = pxPartner != nullptr;
    rxOut.fPartnerResuscitationDuration = pxPartner ? pxPartner->GetResuscitationTime() : 0.0f;
    // The incapacitation timer counts the blueprint's bleed-out time down.
    rxOut.fBleedoutDuration = pxActor->GetIncapacitatedTime();
    // The timer holds the time left: a duration of 30 with 12 remaining gives 18 elapsed. A timer
    // above the duration would give a negative time, which the clamp turns into 0.
    rxOut.fBleedoutElapsed = std::max(rxOut.fBleedoutDuration - pxActor->GetIncapacitationTimer(), 0.0f);
    return true;
}
