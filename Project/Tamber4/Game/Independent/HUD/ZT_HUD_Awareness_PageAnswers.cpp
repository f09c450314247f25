// The awareness neighbours' default drawing answers: the awareness page's
// widget groups and distance text (in-game page 22) and the marker page's
// bounds (page 9) through the in-game front end's stored widgets, and the
// objective tracker's showing markers.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Awareness_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_AwarenessIndicator.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

namespace ZT_HUD_Awareness_PageAnswersLocal
{
namespace
{
// The page on which Group and SetDistanceText look up their widgets. ClampToScreen takes only the
// shared group's size from it and its limits from the marker page.
constexpr int kiAwarenessPage = 22;
constexpr int kiDistanceText = 103;
constexpr unsigned int kuDrawPass = 2;
constexpr unsigned int kuDistancePage = 0x0033155Fu;
constexpr unsigned int kuDistanceFormat = 0x1C4F633Du;

Tolva_GUIMenu_Root* Group(unsigned int uWidget)
{
    // The range is tested before the cast, so FindGroup is only given an index below
    // STORED_WIDGET_COUNT. A larger number gives null, which HasGroup answers as false and the
    // draw calls skip.
    return uWidget < STORED_WIDGET_COUNT ? ZT_HUD_MarkerDraw::FindGroup(static_cast<int>(uWidget), kiAwarenessPage) : nullptr;
}
} // namespace
} // namespace ZT_HUD_Awareness_PageAnswersLocal

bool ZT_HUD_Awareness_Neighbours::HasGroup(unsigned int uStoredWidget) { return ZT_HUD_Awareness_PageAnswersLocal::Group(uStoredWidget) != nullptr; }

// Into the marker page's bounds, as wide as the shared group.
bool ZT_HUD_Awareness_Neighbours::ClampToScreen(Tolva_Vector_3 const& rxWorld, ZT_Maths::ScreenClamp& rxClamp)
{
    // Both the shared group and the marker bounds are needed. When either is missing the answer is
    // false and rxClamp keeps what the caller put in it.
    Tolva_GUIMenu_Root const* const pxShared = ZT_HUD_Awareness_PageAnswersLocal::Group(ZT_AwarenessIndicator::kuGroupShared);
    Tolva_Bounding_Rectangle xBounds;
    if (!pxShared || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
        return false;
    rxClamp = ZT_Maths::ClampWorldSpaceCoordinatesToScreen(rxWorld, xBounds, *pxShared);
    return true;
}

bool ZT_HUD_Awareness_Neighbours::IsMarkerShowing(unsigned int uMarkerGuid)
{
    // Without a live HUD handler, or without a tracker on it, no marker counts as showing.
    ZT_Actor_HUDHandler const* const pxHUD = ZT_Actor_HUDHandler::GetLive();
    ZT_Actor_ObjectiveTracker const* const pxTracker = pxHUD ? pxHUD->GetObjectiveTracker() : nullptr;
    return pxTracker && pxTracker->IsMarkerShowing(uMarkerGuid);
}

wchar_t const* ZT_HUD_Awareness_Neighbours::GetDistanceFormat()
{
    using namespace ZT_HUD_Awareness_PageAnswersLocal;
    // The string is tested before it is fetched, so a missing format reaches the caller as null
    // and not as whatever GetString gives for an unknown hash.
    return Tolva_HashedLocalisedText::IsValidString(kuDistancePage, kuDistanceFormat)
               ? Tolva_HashedLocalisedText::GetString(kuDistancePage, kuDistanceFormat)
               : nullptr;
}

bool ZT_HUD_Awareness_Neighbours::SetDistanceText(wchar_t const* wszText)
{
    using namespace ZT_HUD_Awareness_PageAnswersLocal;
    Tolva_GUIMenu_Root* const pxWidget = ZT_HUD_MarkerDraw::FindWidget(kiDistanceText, kiAwarenessPage);
    // The type test guards the cast below: SetText may only be called on a real text element. A
    // missing widget and one of another type both give false.
    if (!pxWidget || pxWidget->GetType() != Tolva_GUIMenu_Element_Text::kuType)
        return false;
    static_cast<Tolva_GUIMenu_Element_Text*>(pxWidget)->SetText(wszText);
    return true;
}

void ZT_HUD_Awareness_Neighbours::DrawSharedGroup(float fX, float fY)
{
    using namespace ZT_HUD_Awareness_PageAnswersLocal;
    Tolva_GUIMenu_Root* const pxShared = Group(ZT_AwarenessIndicator::kuGroupShared);
    if (!pxShared)
        return;
    // The order matters. The update runs the group's animations, the caller's position is set
    // after them so that they cannot move the group away again this frame, and the render comes
    // last.
    pxShared->Update(Tolva_Timers::GetFrameTime());
    pxShared->Reposition(Tolva_Vector_2(fX, fY));
    pxShared->Render(kuDrawPass);
}

// The page's animations place the indicator's group; it is drawn where it is.
void ZT_HUD_Awareness_Neighbours::DrawGroup(unsigned int uStoredWidget)
{
    using namespace ZT_HUD_Awareness_PageAnswersLocal;
    Tolva_GUIMenu_Root* const pxGroup = Group(uStoredWidget);
    if (!pxGroup)
        return;
    // Each call advances the group by a whole frame time, so a group drawn twice in a frame would
    // animate at double speed. Updating first lets the render show this frame's placement.
    pxGroup->Update(Tolva_Timers::GetFrameTime());
    pxGroup->Render(kuDrawPass);
}
