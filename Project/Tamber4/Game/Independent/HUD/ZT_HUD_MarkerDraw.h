#pragma once
// ZT_HUD_MarkerDraw: the steps every world marker of the HUD shares: find
// its widgets on the marker page, clamp its point into the bounds widget's
// rectangle (publishing the icon statics), colour the group and draw it.
//
//   Tolva_GUIMenu_Root* pxGroup = ZT_HUD_MarkerDraw::FindGroup(286);
//   ZT_Maths::ScreenClamp xClamp = ZT_HUD_MarkerDraw::Clamp(xPoint, xBounds, *pxGroup);
//   ZT_HUD_MarkerDraw::Tint(*pxGroup, fAlpha);
//   ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 0);
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"

class Tolva_GUIMenu_Root;
class Tolva_Bounding_Rectangle;
class Tolva_Vector_3;

namespace ZT_HUD_MarkerDraw
{
constexpr int kiMarkerPage = 9;
constexpr int kiBoundsWidget = 42;
constexpr unsigned int kuWidgetGroupType = 2006;
constexpr unsigned int kuTextType = 1002;
constexpr unsigned int kuImageType = 1001;
constexpr unsigned int kuCustomType = 1007;

// A stored widget of the page, or null.
Tolva_GUIMenu_Root* FindWidget(int iWidget, int iPage = kiMarkerPage);
// The stored widget when it is a widget group, else null.
Tolva_GUIMenu_Root* FindGroup(int iWidget, int iPage = kiMarkerPage);
// The bounds widget's scaled world bounds; false without it.
bool GetMarkerBounds(Tolva_Bounding_Rectangle& rxOut);
// Clamps the point and writes the handler's edge, elliptical-distance and
// rotation statics.
ZT_Maths::ScreenClamp Clamp(Tolva_Vector_3 const& rxPoint, Tolva_Bounding_Rectangle const& rxBounds,
                            Tolva_GUIMenu_Root const& rxGroup);
// Colour (1, 1, 1, alpha) on the group and its items.
void Tint(Tolva_GUIMenu_Root& rxGroup, float fAlpha);
// Each item keeps its red, green and blue and takes the alpha.
void SetItemsAlpha(Tolva_GUIMenu_Root& rxGroup, float fAlpha);
// Repositioned to the clamp's screen position, updated with the frame
// time and rendered with the mode.
void Draw(Tolva_GUIMenu_Root& rxGroup, ZT_Maths::ScreenClamp const& rxClamp, unsigned int uMode);
// clamp(angle / pi x 0.5, 0, 1).
float RotationOf(float fAngle);
} // namespace ZT_HUD_MarkerDraw
