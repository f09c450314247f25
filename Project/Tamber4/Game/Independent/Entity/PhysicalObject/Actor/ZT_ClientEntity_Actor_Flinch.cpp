// The neighbours' answers that come from a client actor's flinch handler.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"

// Answers questions about an actor's flinching for the client, server, shared and brain neighbour
// classes by finding the actor's flinch handler on each call and passing the request to it. An
// actor may have no handler: updates and stops then do nothing, and queries answer false or 0. The
// brain's query goes through the shared neighbours, which first look the actor up by guid.
// Invulnerability is the exception, as the actor itself answers it.
void ZT_ClientActor_FrameNeighbours::UpdateFlinch(ZT_ClientEntity_Actor& rxActor)
{
    if (ZT_Actor_FlinchHandler* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor))
        pxFlinch->ThreadedUpdate();
}

bool ZT_ClientActor_FrameNeighbours::IsFlinchPlaying(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor);
    return pxFlinch && pxFlinch->IsPlayingFlinch();
}

void ZT_ClientActor_FrameNeighbours::StopFlinchLayer(ZT_ClientEntity_Actor& rxActor, unsigned int uLayerHash)
{
    if (ZT_Actor_FlinchHandler* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor))
        pxFlinch->StopPlayingSpecificLayer(uLayerHash);
}

bool ZT_ServerActor_FrameNeighbours::IsClientFlinching(ZT_ClientEntity_Actor const& rxClient)
{
    ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxClient);
    return pxFlinch && pxFlinch->IsPlayingFlinch();
}

// Two lookups can fail here, the actor by its guid and then its handler, and either failure means
// not flinching. The second parameter has no effect on the answer.
bool ZT_Actor_Neighbours::IsClientFlinching(unsigned int uGuid, bool) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    ZT_Actor_FlinchHandler const* const pxFlinch = pxClient ? ZT_Actor_FlinchHandler::Find(*pxClient) : nullptr;
    return pxFlinch && pxFlinch->IsPlayingFlinch();
}

bool Kovo_Project_BrainNeighbours::IsFlinching(unsigned int uObserver) const
{
    return ZT_Actor_Neighbours::Get().IsClientFlinching(uObserver, false);
}

bool ZT_ClientActor_DamageNeighbours::HasFlinchHandler(ZT_ClientEntity_Actor const& rxActor)
{
    return ZT_Actor_FlinchHandler::Find(rxActor) != nullptr;
}

// Translates the client's damage result into the damage record the handler takes. A return of true
// says only that a handler was there and was asked, not that an animation was started.
bool ZT_ClientActor_DamageNeighbours::HandleFlinch(ZT_ClientEntity_Actor& rxActor, DamageResult const& rxResult, bool bFatal,
                                                   bool bNoAnimation, bool bForceFull)
{
    ZT_Actor_FlinchHandler* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor);
    if (!pxFlinch)
        return false;
    ZT_EntityDamage_ApplyToEntity xHit;
    xHit.m_uDamageTypeHash = rxResult.uDamageType;
    xHit.m_uSourceGuid = rxResult.uSourceGuid;
    // The damage asked for and the damage really dealt are separate fields and both are carried
    // over.
    xHit.m_fDamage = rxResult.fDamage;
    xHit.m_xPosition = rxResult.xPosition;
    xHit.m_xDirection = rxResult.xDirection;
    xHit.m_fImpulse = rxResult.fImpulse;
    xHit.m_iHitElement = rxResult.iHitBone;
    xHit.m_fDamageDealt = rxResult.fDamageDealt;
    // The attack flags travel packed in one value, so the record unpacks them itself instead of
    // having them copied field by field.
    xHit.TakeCarriedFlags(rxResult.usAttackFlags);
    pxFlinch->HandleFlinch(xHit, bFatal, bNoAnimation, bForceFull);
    return true;
}

bool ZT_ClientActor_DamageNeighbours::IsFlinchBlocked(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor);
    return pxFlinch && pxFlinch->IsBlocked();
}

bool ZT_ClientActor_DamageNeighbours::IsInvulnerable(ZT_ClientEntity_Actor const& rxActor) { return rxActor.IsInvulnerableOnServer(); }

bool ZT_ClientActor_DamageNeighbours::IsFlinching(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor);
    return pxFlinch && pxFlinch->IsPlayingFlinch();
}

// The type is reported only while a flinch is playing, so one left over from an earlier flinch is
// not mistaken for a current one.
int ZT_ClientActor_DamageNeighbours::GetFlinchType(ZT_ClientEntity_Actor const& rxActor)
{
    ZT_Actor_FlinchHandler const* const pxFlinch = ZT_Actor_FlinchHandler::Find(rxActor);
    return pxFlinch && pxFlinch->IsPlayingFlinch() ? static_cast<int>(pxFlinch->GetFlinchType()) : 0;
}
