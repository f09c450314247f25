// The neighbours' answers that come from a client actor's flinch handler.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"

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

bool ZT_Actor_Neighbours::IsClientFlinching(unsigned int uGuid, bool) const
{
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    ZT_Actor_FlinchHandler const* const pxFlinch = pxClient ? ZT_Actor_FlinchHandler::Find(*pxClient) : nullptr;
    return pxFlinch && pxFlinch->IsPlayingFlinch();
}
