// ZT_Actor_HUDHandler: drawing set-up, screen projection, blueprint lookups
// and the kill-ticker cache.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render_States.h"

namespace ZT_Actor_HUDHandler_Utilities_Local
{
namespace
{
constexpr unsigned int kuActorTypeHash = 0x766161D2u;
constexpr unsigned int kuVisualSettingsTypeHash = 0xE3810363u;

unsigned int PlayersTypeHash()
{
    static unsigned int const s_uHash = Tolva_GetHashID("Players");
    return s_uHash;
}
} // namespace
} // namespace ZT_Actor_HUDHandler_Utilities_Local

void ZT_Actor_HUDHandler::Render()
{
    Tolva_Font_System::SetTranslucencyMode(static_cast<TOLVA_TRANSLUCENCY_MODE>(1));
    RefreshViewport(true);
}

Tolva_Vector_2 ZT_Actor_HUDHandler::GetScreenCoordinatesFrom3DPosition(Tolva_Vector_3& rxPosition) const
{
    Tolva_Camera::ProjectWorldCoordsToScreenSpace(rxPosition, true);
    return Tolva_Vector_2(rxPosition.x, rxPosition.y);
}

Tolva_Blueprint const* ZT_Actor_HUDHandler::GetActorBlueprint() const
{
    using namespace ZT_Actor_HUDHandler_Utilities_Local;
    return ZT_Actor_HUDHandler_Neighbours::Get().FindBlueprint(kuActorTypeHash, m_pxActor->GetBlueprintHash());
}

Tolva_Blueprint const* ZT_Actor_HUDHandler::GetPlayerBlueprint() const
{
    using namespace ZT_Actor_HUDHandler_Utilities_Local;
    return ZT_Actor_HUDHandler_Neighbours::Get().FindBlueprint(PlayersTypeHash(), m_pxActor->GetBlueprintHash());
}

Tolva_Blueprint const* ZT_Actor_HUDHandler::GetVisualSettingsBlueprint(unsigned int uHash)
{
    using namespace ZT_Actor_HUDHandler_Utilities_Local;
    return ZT_Actor_HUDHandler_Neighbours::Get().FindBlueprint(kuVisualSettingsTypeHash, uHash);
}

void ZT_Actor_HUDHandler::ClearKillTickerCache()
{
    if (ZT_Actor_HUDEventDisplays::s_uCached_LocalPlayerSessionKills != 0)
    {
        ZT_Actor_HUDEventDisplays::s_uCached_LocalPlayerSessionKills = 0;
        ZT_Actor_HUDEventDisplays::s_bLocalPlayerSessionKillsChanged = true;
    }
    else
        ZT_Actor_HUDEventDisplays::s_bLocalPlayerSessionKillsChanged = false;
}
