// The client traps' HUD answers: the live HUD handler's binoculars state,
// its trap marker alpha and settings colours, and the trap icon drawn
// through the HUD's marker page.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientTrap_Neighbours.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

namespace ZT_HUD_TrapMarkerAnswers_Local
{
namespace
{
constexpr int kiTrapIconGroup = 288;
} // namespace
} // namespace ZT_HUD_TrapMarkerAnswers_Local

bool ZT_ClientTrap_Neighbours::IsInBinoculars() const { return ZT_Actor_HUDHandler::IsInBinoculars(); }

// The distance band alone: neither the display nor the state alpha lifts a trap marker.
float ZT_ClientTrap_Neighbours::GetMarkerAlpha(Tolva_Vector_3 const& xPoint, unsigned int uType) const
{
    if (uType >= ZT_Actor_HUDHandler::kuNumHUDMarkerTypes)
        return 0.0f;
    return ZT_Actor_HUDHandler::CalculateMarkerAlpha(xPoint, static_cast<ZT_Actor_HUDHandler::HUDMarkerType>(uType), true, false, false);
}

void ZT_ClientTrap_Neighbours::DrawTrapIcon(ZT_ClientEntity_Trap const&, Tolva_Vector_3 const& xPoint, float const (&afColour)[4],
                                            float fAlpha)
{
    Tolva_GUIMenu_Root* const pxIcon = ZT_HUD_MarkerDraw::FindGroup(ZT_HUD_TrapMarkerAnswers_Local::kiTrapIconGroup);
    Tolva_Bounding_Rectangle xBounds;
    if (!pxIcon || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return;
    ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(xPoint, xBounds, *pxIcon);
    for (unsigned int u = 0, uCount = pxIcon->GetNumContainerItems(); u < uCount; ++u)
        if (Tolva_GUIMenu_Root* const pxItem = pxIcon->GetContainerItem(u))
            pxItem->SetColour(afColour[0], afColour[1], afColour[2], fAlpha);
    ZT_HUD_MarkerDraw::Draw(*pxIcon, xClamp, 0);
}

unsigned int ZT_ClientTrap_Neighbours::GetHUDColour(HUDColour eColour) const
{
    switch (eColour)
    {
    case HUDColour::RedTeam:
        return ZT_Actor_HUDHandler::GetSettingsColour(0);
    case HUDColour::BlueTeam:
        return ZT_Actor_HUDHandler::GetSettingsColour(1);
    case HUDColour::EnemyTrap:
        return ZT_Actor_HUDHandler::GetSettingsColour(2);
    case HUDColour::FriendlyTrap:
        return ZT_Actor_HUDHandler::GetSettingsColour(3);
    }
    return 0xFFFFFFFFu;
}
