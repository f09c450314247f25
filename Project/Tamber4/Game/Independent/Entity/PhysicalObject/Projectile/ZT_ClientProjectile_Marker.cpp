// The client generic projectile's explosive warning marker: a widget of the
// HUD's marker page chosen by the item category of the projectile's type,
// faded with the distance from the local player's actor; the player's own
// grenade shows after a short delay and stays visible far away.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include <cmath>

namespace ZT_ClientProjectile_Marker_Local
{
namespace
{
constexpr float kfNearDistance = 10.0f;
constexpr float kfFarDistance = 20.0f;
constexpr float kfMarkerLift = 0.5f;

// The marker widget of an item category; 0 for a category without one.
int WidgetOfCategory(unsigned int uCategory)
{
    switch (uCategory)
    {
    case 14:
        return 296;
    case 15:
        return 291;
    case 26:
        return 292;
    default:
        return 0;
    }
}

// The marker's alpha at distance fDistance (negative: no player actor);
// false when the marker does not show.
bool AlphaAt(float fDistance, bool bOwn, float fAge, float& rfAlpha)
{
    float const fFarAlpha = ZT_Actor_HUDHandler::GetPlayerGrenadeFarAlpha();
    if (!(fDistance >= 0.0f && fDistance < kfFarDistance))
    {
        rfAlpha = fFarAlpha;
        return bOwn;
    }
    if (bOwn && fAge < ZT_Actor_HUDHandler::GetPlayerGrenadeDisplayDelay())
        return false;
    rfAlpha = ZT_Actor_HUDHandler::CalculateMarkerAlphaBasic(false);
    if (fDistance > kfNearDistance)
    {
        float const fK = (kfFarDistance - fDistance) / (kfFarDistance - kfNearDistance);
        rfAlpha = Tolva_Maths::Clamp01(bOwn ? fK + (1.0f - fK) * fFarAlpha : fK);
    }
    return true;
}
} // namespace
} // namespace ZT_ClientProjectile_Marker_Local

void ZT_ClientProjectile_GenericProjectile::RenderMarker() const
{
    using namespace ZT_ClientProjectile_Marker_Local;
    if (!m_bExplosive)
        return;
    unsigned int uCategory = 0;
    if (!ZT_HUD_MarkerNeighbours::Get().GetActiveItemCategory(GetBlueprintHash(), uCategory))
        return;
    int const iWidget = WidgetOfCategory(uCategory);
    Tolva_GUIMenu_Root* const pxGroup = iWidget ? ZT_HUD_MarkerDraw::FindGroup(iWidget) : nullptr;
    Tolva_Bounding_Rectangle xBounds;
    if (!pxGroup || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return;
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_ClientEntity_Actor const* const pxActor = pxPlayer ? pxPlayer->GetActor() : nullptr;
    bool const bOwn = pxPlayer && GetOwnerGuid() != ZT_ClientEntity_Actor::kuNoGuid && GetOwnerGuid() == pxPlayer->GetActorGuid();
    Tolva_Vector_3 const xAt = GetCurrentPosition();
    float fDistance = -1.0f;
    if (pxActor)
    {
        Tolva_Vector_3 const& rxFrom = pxActor->GetCurrentPosition();
        Tolva_Vector_3 const xDelta(xAt.x - rxFrom.x, xAt.y - rxFrom.y, xAt.z - rxFrom.z);
        fDistance = std::sqrt(xDelta.x * xDelta.x + xDelta.y * xDelta.y + xDelta.z * xDelta.z);
    }
    float fAlpha = 0.0f;
    if (!AlphaAt(fDistance, bOwn, m_fAge, fAlpha))
        return;
    Tolva_Vector_3 const xPoint(xAt.x, xAt.y - kfMarkerLift, xAt.z);
    ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(xPoint, xBounds, *pxGroup);
    ZT_HUD_MarkerDraw::SetItemsAlpha(*pxGroup, fAlpha);
    ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 0);
}
