/*
 * Provides the shared steps for drawing a world marker: find its group, clamp its point, colour it
 * and draw it. Clamp's result feeds Draw, and Clamp also overwrites the HUD handler's three icon
 * statics, so finish one marker's Draw before clamping the next if its drawing reads them. No
 * state is kept here between calls.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

Tolva_GUIMenu_Root* ZT_HUD_MarkerDraw::FindWidget(int iWidget, int iPage)
{
    return ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(iWidget), static_cast<GUIMENU_ID>(iPage));
}

Tolva_GUIMenu_Root* ZT_HUD_MarkerDraw::FindGroup(int iWidget, int iPage)
{
    Tolva_GUIMenu_Root* const pxWidget = FindWidget(iWidget, iPage);
    // The type check keeps out single widgets, since Tint and SetItemsAlpha walk the container
    // items of what they are given.
    return pxWidget && pxWidget->GetType() == kuWidgetGroupType ? pxWidget : nullptr;
}

// On false rxOut is left as it was.
bool ZT_HUD_MarkerDraw::GetMarkerBounds(Tolva_Bounding_Rectangle& rxOut)
{
    Tolva_GUIMenu_Root const* const pxBounds = FindWidget(kiBoundsWidget);
    if (!pxBounds)
        return false;
    rxOut = pxBounds->GetScaledWorldBounds();
    return true;
}

// An angle of pi / 2 gives 0.25; 3 pi would give 1.5 and is held at 1, and negative angles become
// 0.
float ZT_HUD_MarkerDraw::RotationOf(float fAngle)
{
    float const fRotation = fAngle / ZT_Maths::kfPi * 0.5f;
    return fRotation < 0.0f ? 0.0f : (fRotation > 1.0f ? 1.0f : fRotation);
}

ZT_Maths::ScreenClamp ZT_HUD_MarkerDraw::Clamp(Tolva_Vector_3 const& rxPoint, Tolva_Bounding_Rectangle const& rxBounds,
                                               Tolva_GUIMenu_Root const& rxGroup)
{
    ZT_Maths::ScreenClamp const xClamp = ZT_Maths::ClampWorldSpaceCoordinatesToScreen(rxPoint, rxBounds, rxGroup);
    ZT_Actor_HUDHandler::s_fIconDistanceFromEdge = xClamp.fEdgeFactor;
    ZT_Actor_HUDHandler::s_fIconDistanceFromCentreElliptical = xClamp.fOutOfScreen;
    ZT_Actor_HUDHandler::s_fIconRotation = RotationOf(xClamp.fAngle);
    return xClamp;
}

// Overwrites the items' own colours with white; use SetItemsAlpha where they must survive a fade.
// Only the group's direct items are reached.
void ZT_HUD_MarkerDraw::Tint(Tolva_GUIMenu_Root& rxGroup, float fAlpha)
{
    rxGroup.SetColour(1.0f, 1.0f, 1.0f, fAlpha);
    for (unsigned int u = 0, uCount = rxGroup.GetNumContainerItems(); u < uCount; ++u)
        if (Tolva_GUIMenu_Root* const pxItem = rxGroup.GetContainerItem(u))
            pxItem->SetColour(1.0f, 1.0f, 1.0f, fAlpha);
}

// The group's own colour, including its alpha, is not changed.
void ZT_HUD_MarkerDraw::SetItemsAlpha(Tolva_GUIMenu_Root& rxGroup, float fAlpha)
{
    for (unsigned int u = 0, uCount = rxGroup.GetNumContainerItems(); u < uCount; ++u)
        if (Tolva_GUIMenu_Root* const pxItem = rxGroup.GetContainerItem(u))
        {
            float const* const pfColour = pxItem->GetColour();
            pxItem->SetColour(pfColour[0], pfColour[1], pfColour[2], fAlpha);
        }
}

void ZT_HUD_MarkerDraw::Draw(Tolva_GUIMenu_Root& rxGroup, ZT_Maths::ScreenClamp const& rxClamp, unsigned int uMode)
{
    // Moved before Update and Render so that both work with this frame's position. Each call also
    // runs Update with the frame time, so drawing one group twice in a frame updates it twice.
    rxGroup.Reposition(Tolva_Vector_2(rxClamp.fScreenX, rxClamp.fScreenY));
    rxGroup.Update(Tolva_Timers::GetFrameTime());
    rxGroup.Render(uMode);
}
