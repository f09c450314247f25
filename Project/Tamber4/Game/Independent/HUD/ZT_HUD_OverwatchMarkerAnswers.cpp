// The overwatch markers' default answers: the HUD's marker page, its
// marker alpha and its screen clamp.
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

// Each call looks its widget up afresh on the marker page by number, and a number that finds
// nothing gives a neutral answer or does nothing. ClampToScreen produces the screen place and
// DrawWidget consumes one, so the two agree on what its fields mean. DrawWidget also leaves the
// edge distances and the rotation in statics of the HUD handler, which are shared by whatever uses
// them next.
int ZT_OverwatchMarker_Neighbours::GetWidgetType(unsigned int uWidget) const
{
    Tolva_GUIMenu_Root const* const pxWidget = ZT_HUD_MarkerDraw::FindWidget(static_cast<int>(uWidget));
    return pxWidget ? static_cast<int>(pxWidget->GetType()) : kiNoWidget;
}

// A widget that is not found counts as not enabled, just like one whose disabled flag is set.
bool ZT_OverwatchMarker_Neighbours::IsWidgetRenderEnabled(unsigned int uWidget) const
{
    Tolva_GUIMenu_Root const* const pxWidget = ZT_HUD_MarkerDraw::FindWidget(static_cast<int>(uWidget));
    return pxWidget && !pxWidget->GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled);
}

void ZT_OverwatchMarker_Neighbours::SetWidgetRenderEnabled(unsigned int uWidget, bool bEnabled)
{
    // The widget stores a "disabled" flag, so the argument is inverted: enabling clears it.
    if (Tolva_GUIMenu_Root* const pxWidget = ZT_HUD_MarkerDraw::FindWidget(static_cast<int>(uWidget)))
        pxWidget->SetRenderingDisabledFlag(!bEnabled, true);
}

float ZT_OverwatchMarker_Neighbours::CalculateMarkerAlpha(Tolva_Vector_3 const& xPosition, int iKind) const
{
    // Both bounds are checked before the cast to the enum; -1 and kuNumHUDMarkerTypes itself both
    // give alpha 0.
    if (iKind < 0 || static_cast<unsigned int>(iKind) >= ZT_Actor_HUDHandler::kuNumHUDMarkerTypes)
        return 0.0f;
    return ZT_Actor_HUDHandler::CalculateMarkerAlpha(xPosition, static_cast<ZT_Actor_HUDHandler::HUDMarkerType>(iKind), true, true, true);
}

float ZT_OverwatchMarker_Neighbours::GetMarkerFadeSetting() const
{
    return ZT_Actor_HUDHandler::GetHUDMarkerSettings(ZT_Actor_HUDHandler::HUDMARKER_OVERWATCH_E).fFadeInTime;
}

ZT_OverwatchMarker_ScreenPlace ZT_OverwatchMarker_Neighbours::ClampToScreen(Tolva_Vector_3 const& xPosition, unsigned int uRootWidget) const
{
    ZT_OverwatchMarker_ScreenPlace xPlace;
    Tolva_GUIMenu_Root const* const pxRoot = ZT_HUD_MarkerDraw::FindWidget(static_cast<int>(uRootWidget));
    // Without the root there are no bounds to clamp to, so the place goes back with its default
    // values.
    if (!pxRoot)
        return xPlace;
    // The marker's own widget is not known here: the point is clamped as a
    // widget of no size.
    static Tolva_GUIMenu_Root const s_xPoint;
    ZT_Maths::ScreenClamp const xClamp = ZT_Maths::ClampWorldSpaceCoordinatesToScreen(xPosition, pxRoot->GetScaledWorldBounds(), s_xPoint);
    xPlace.fX = xClamp.fScreenX;
    xPlace.fY = xClamp.fScreenY;
    // The edge factor becomes the edge distance and the out-of-screen value the elliptical
    // distance, which is how DrawWidget hands them on.
    xPlace.fEdgeDistance = xClamp.fEdgeFactor;
    xPlace.fEllipticalDistance = xClamp.fOutOfScreen;
    xPlace.fClampAngle = xClamp.fAngle;
    return xPlace;
}

void ZT_OverwatchMarker_Neighbours::DrawWidget(unsigned int uWidget, ZT_OverwatchMarker_ScreenPlace const& rxPlace, float fRotation,
                                               float fAlpha)
{
    Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindGroup(static_cast<int>(uWidget));
    // Leaving here keeps the handler's statics as the previous writer left them.
    if (!pxGroup)
        return;
    ZT_Actor_HUDHandler::s_fIconDistanceFromEdge = rxPlace.fEdgeDistance;
    ZT_Actor_HUDHandler::s_fIconDistanceFromCentreElliptical = rxPlace.fEllipticalDistance;
    ZT_Actor_HUDHandler::s_fIconRotation = fRotation;
    ZT_HUD_MarkerDraw::Tint(*pxGroup, fAlpha);
    ZT_Maths::ScreenClamp xClamp;
    // Only the point goes into the clamp; the distances and the rotation travel through the
    // statics above.
    xClamp.fScreenX = rxPlace.fX;
    xClamp.fScreenY = rxPlace.fY;
    ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 0);
}
