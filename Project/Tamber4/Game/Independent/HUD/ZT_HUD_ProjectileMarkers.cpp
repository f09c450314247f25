// The HUD's marker kinds drawn by their owners: the objective tracker its
// objectives' markers, every client generic projectile its own explosive
// warning marker, and the player's ghost image its marker.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_GhostImage.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

void ZT_HUD_MarkerNeighbours::RenderKind(ZT_Actor_HUDHandler& rxHandler, Kind eKind)
{
    if (eKind == Kind::ObjectiveTracker)
    {
        if (ZT_Actor_ObjectiveTracker* const pxTracker = rxHandler.GetObjectiveTracker())
            pxTracker->Render();
    }
    else if (eKind == Kind::ProjectileMarkers)
        rxHandler.RenderProjectileMarkers();
    // The handler's actor's ghost image draws its LKP marker.
    else if (eKind == Kind::GhostImageMarker && rxHandler.GetActor())
        if (ZT_Actor_GhostImageHandler const* const pxGhost =
                ZT_ClientActor_GhostImage::Of(rxHandler.GetActor()->GetHandler(ZT_ClientActor_HandlerKind::GhostImage)))
            pxGhost->RenderMarker();
}

void ZT_Actor_HUDHandler::RenderProjectileMarkers()
{
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientProjectile_GenericProjectile> xIt(ZT_ClientProjectile_GenericProjectile::GetGenericList(),
                                                                                 true);
         xIt.GetCurrent(); xIt.Next())
        xIt.GetCurrent()->RenderMarker();
}
