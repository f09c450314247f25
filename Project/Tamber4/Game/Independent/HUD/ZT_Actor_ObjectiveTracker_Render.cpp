// The objective tracker's drawing of its markers: each showing marker of the
// primary and optional objectives is clamped into the marker page's bounds
// widget, its icon coloured by whose priority it is, and while on screen it
// shows its distance from the player and its short text; and the markers'
// line of sight from the camera.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"

#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <cmath>

namespace ZT_Actor_ObjectiveTracker_RenderLocal
{
// GetAttachToGuid gives this value for a marker tied to no object; the lookups test for it first
// and then use the marker's own position.
constexpr unsigned int kuNoGuid = 999;
constexpr unsigned int kuDistanceChars = 32;

static Tolva_GUIMenu_Element_Text* TextChild(Tolva_GUIMenu_Root& rxWidget, unsigned int uName)
{
    Tolva_GUIMenu_Root* const pxChild = rxWidget.FindContainerItemByLocalNameHash(uName, true);
    // The type test is what makes the static_cast valid. A child of another type counts as
    // missing, so the callers just leave that text out.
    return pxChild && pxChild->GetType() == Tolva_GUIMenu_Element_Text::kuType ? static_cast<Tolva_GUIMenu_Element_Text*>(pxChild) : nullptr;
}

// Distances are whole units, cut towards zero and kept inside the int range.
static int WholeUnits(float fDistance)
{
    // 2147483520 is the largest float below 2^31, so what passes on the high side fits an int. The
    // negated test also catches NaN, which then fails the second comparison and gives 0; a huge
    // distance gives 2147483647.
    if (!(fDistance < 2147483520.0f))
        return fDistance > 0.0f ? 2147483647 : 0;
    return static_cast<int>(fDistance);
}
}   // namespace ZT_Actor_ObjectiveTracker_RenderLocal

void ZT_DisplayMarker::ProgressScreenEdgeTimeline(float fStep)
{
    // The limit is tested before the step is added, so the value can come to rest up to one step
    // past 1. Readers should not compare it with exactly 1.
    if (fScreenEdgeTimeline < 1.0f)
        fScreenEdgeTimeline += kfScreenEdgeRate * fStep;
}

void ZT_DisplayMarker::RegressScreenEdgeTimeline(float fStep)
{
    if (fScreenEdgeTimeline > 0.0f)
        fScreenEdgeTimeline -= kfScreenEdgeRate * fStep;
}

void ZT_Actor_ObjectiveTracker::Render()
{
    for (unsigned int const uCategory : {ZT_OBJECTIVE_CATEGORY_PRIMARY, ZT_OBJECTIVE_CATEGORY_OPTIONAL})
        for (ZT_DisplayObjective* pxDisplay : m_axObjectiveLists[uCategory])
            RenderObjective(*pxDisplay, uCategory);
}

// The widget follows each display marker's own category.
void ZT_Actor_ObjectiveTracker::RenderObjective(ZT_DisplayObjective& rxDisplay, unsigned int /*uCategory*/)
{
    // A hidden objective, or a page without the bounds widget, returns before the shared
    // population timeline is touched.
    if (rxDisplay.bHidden || !ZT_HUD_MarkerDraw::FindWidget(kiMarkerBoundsWidget, kiMarkerPage))
        return;
    // This static is shared by all objectives, so it starts at 0 for this one. The first showing
    // priority marker raises it to 1, and it stays there for the markers after it in the list.
    s_fIconPopulationTimeline = 0.0f;
    for (ZT_DisplayMarker& rxMarker : rxDisplay.xMarkers)
    {
        if (!rxMarker.bShowing)
            continue;
        if (rxMarker.bPriority)
            s_fIconPopulationTimeline = 1.0f;
        // The lookup may find no entity for the guid; RenderObjectiveMarker returns at once on
        // null.
        RenderObjectiveMarker(ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(rxMarker.uMarkerGuid, true), rxMarker);
    }
}

void ZT_Actor_ObjectiveTracker::RenderObjectiveMarker(ZT_ClientEntity_ObjectiveMarker const* pxEntity, ZT_DisplayMarker& rxMarker)
{
    using namespace ZT_Actor_ObjectiveTracker_RenderLocal;
    if (!pxEntity)
        return;
    float const fStep = ZT_Actor_ObjectiveTracker_Neighbours::Get().GetGameTimeStep();
    // The marker just made is drawn for its lifetime whatever else shows.
    if (m_fNewMarkerTimer > 0.0f)
        m_fNewMarkerTimer -= fStep;
    else if (m_pxNewMarker)
    {
        m_pxNewMarker = nullptr;
        m_fNewMarkerTimer = 0.0f;
        return;
    }
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(m_uActorGuid);
    Tolva_GUIMenu_Root const* const pxBounds = ZT_HUD_MarkerDraw::FindWidget(kiMarkerBoundsWidget, kiMarkerPage);
    if (!pxActor || !pxBounds)
        return;

    unsigned int const uAttached = pxEntity->GetAttachToGuid();
    ZT_ClientEntity_PhysicalObject const* const pxObject =
        uAttached != kuNoGuid ? ZT_ClientEntity_PhysicalObject::Find(uAttached) : nullptr;
    // The marker's own position is the starting value, and it stands when no attached object is
    // found.
    Tolva_Vector_3 xPosition = pxEntity->GetCurrentPosition();
    if (pxObject)
        pxObject->GetTagMarkerPosition(xPosition);

    ZT_ObjectiveMarker_Presentation const& rxFlags = pxEntity->GetPresentation();
    // The icon variant outranks the category. Otherwise category and mystery zone pick one of four
    // widgets: a primary marker with a mystery zone gets kiWidgetPrimaryAreaMarker, an optional
    // one without gets kiWidgetMarker.
    int iWidget = kiWidgetSpecialMarker;
    if (!rxFlags.bIconVariant)
    {
        bool const bPrimary = rxMarker.ucCategory == ZT_OBJECTIVE_CATEGORY_PRIMARY;
        iWidget = bPrimary ? (rxFlags.bMysteryZone ? kiWidgetPrimaryAreaMarker : kiWidgetPrimaryMarker)
                           : (rxFlags.bMysteryZone ? kiWidgetAreaMarker : kiWidgetMarker);
    }
    // The widget is chosen by kind and not by marker, so several markers can share one. That is
    // why colour and alpha are set again before each draw.
    Tolva_GUIMenu_Root* const pxWidget = ZT_HUD_MarkerDraw::FindWidget(iWidget, kiMarkerPage);
    if (!pxWidget)
        return;
    ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(xPosition, pxBounds->GetScaledWorldBounds(), *pxWidget);

    if (Tolva_GUIMenu_Root* const pxIcon = pxWidget->FindContainerItemByLocalNameHash(kuChildIcon, true))
    {
        // The local player's priority is asked first, so a marker that both players have chosen
        // takes the local colour.
        Colour const& rxColour = m_xLocalPriority.HasMarker(&rxMarker)  ? s_xPriorityMarkerColour
                                 : m_xCoopPriority.HasMarker(&rxMarker) ? s_xCoopPriorityColour
                                                                        : s_xDefaultMarkerColour;
        pxIcon->SetColour(rxColour.fRed, rxColour.fGreen, rxColour.fBlue, rxColour.fAlpha);
    }
    if (xClamp.bOnScreen)
    {
        rxMarker.ProgressScreenEdgeTimeline(fStep);
        // The distance runs to the object's current position, not to the tag position used for
        // placing the icon.
        Tolva_Vector_3 const xTo = pxObject ? pxObject->GetCurrentPosition() : pxEntity->GetCurrentPosition();
        Tolva_Vector_3 const xD = xTo - pxActor->GetCurrentPosition();
        if (Tolva_GUIMenu_Element_Text* const pxDistance = TextChild(*pxWidget, kuChildDistance))
        {
            wchar_t awcDistance[kuDistanceChars];
            ZT_HUD_CheckedFormat(awcDistance, kuDistanceChars, Tolva_HashedLocalisedText::GetString(kuDistancePage, kuDistanceFormat),
                                 "i", WholeUnits(std::sqrt(xD.x * xD.x + xD.y * xD.y + xD.z * xD.z)));
            pxDistance->SetText(awcDistance);
        }
        // An invalid short text writes an empty string instead of being skipped, since the shared
        // widget could still hold the text of the marker drawn before.
        if (Tolva_GUIMenu_Element_Text* const pxDescription = TextChild(*pxWidget, kuChildDescription))
            pxDescription->SetText(Tolva_HashedLocalisedText::IsValidString(rxFlags.auShortText[0], rxFlags.auShortText[1])
                                       ? Tolva_HashedLocalisedText::GetString(rxFlags.auShortText[0], rxFlags.auShortText[1])
                                       : L"");
    }
    else
        rxMarker.RegressScreenEdgeTimeline(fStep);

    ZT_HUD_MarkerDraw::SetItemsAlpha(*pxWidget, rxMarker.fAlpha);
    // The static has to hold this marker's own timeline while Draw runs, so it is copied just
    // before the call.
    s_fScreenEdgeTimeline = rxMarker.fScreenEdgeTimeline;
    ZT_HUD_MarkerDraw::Draw(*pxWidget, xClamp, 0);
}

void ZT_Actor_ObjectiveTracker::UpdateObjectiveListOpacity(unsigned int uCategory)
{
    ZT_Actor_ObjectiveTracker_Neighbours& rxN = ZT_Actor_ObjectiveTracker_Neighbours::Get();
    // The range check guards the list index. With no notification, no pending objective and no
    // binoculars the ray tests are skipped, and bInLineOfSight keeps its last value.
    if (uCategory >= kuNumLists ||
        (!m_bObjectiveNotificationShowing && m_uPendingNewObjectives == 0 && !rxN.IsAimingThroughBinoculars()))
        return;
    for (ZT_DisplayObjective* pxDisplay : m_axObjectiveLists[uCategory])
        for (ZT_DisplayMarker& rxMarker : pxDisplay->xMarkers)
            if (ZT_ClientEntity_ObjectiveMarker const* const pxEntity =
                    ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(rxMarker.uMarkerGuid, true))
                rxMarker.bInLineOfSight = IsMarkerInLOSOfPlayer(*pxEntity, m_uActorGuid);
}

bool ZT_Actor_ObjectiveTracker::IsMarkerInLOSOfPlayer(ZT_ClientEntity_ObjectiveMarker const& rxMarker, unsigned int uActorGuid)
{
    using namespace ZT_Actor_ObjectiveTracker_RenderLocal;
    unsigned int const uAttached = rxMarker.GetAttachToGuid();
    ZT_ClientEntity_PhysicalObject const* const pxObject =
        uAttached != kuNoGuid ? ZT_ClientEntity_PhysicalObject::Find(uAttached) : nullptr;
    Tolva_Vector_3 xTarget = rxMarker.GetCurrentPosition();
    if (pxObject)
    {
        // For an attached marker the ray aims at the centre of the object's render box, so that it
        // can meet the object itself.
        Tolva_Bounding_Box xBox;
        pxObject->GetRenderAABB(xBox);
        xTarget = xBox.GetCentre();
    }
    Tolva_Vector_3 const xFrom = Tolva_Camera::GetCurrentCamera().m_xPosition;
    Tolva_Vector_3 const xD = xTarget - xFrom;
    float const fDistance = std::sqrt(xD.x * xD.x + xD.y * xD.y + xD.z * xD.z);
    // A camera exactly at the target has no direction to test. Returning here also keeps the
    // divisions below from dividing by zero.
    if (!(fDistance > 0.0f))
        return true;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xFrom, Tolva_Vector_3(xD.x / fDistance, xD.y / fDistance, xD.z / fDistance), uActorGuid, fDistance);
    Tolva_LOS_OutputData xHit;
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    // With the target 50 away, a hit at 30 with guid 0 blocks the view, while a hit at 30 on the
    // attached object still counts as seen. The pxObject test stops a guid whose object was not
    // found from matching.
    bool const bNothingHit = !(xHit.fHitDistance < fDistance) && xHit.uHitGuid == 0;
    return bNothingHit || (pxObject && xHit.uHitGuid == uAttached);
}

bool ZT_Actor_ObjectiveTracker::IsIndicatorOnScreen(Tolva_Vector_3& rxPosition, Tolva_Bounding_Rectangle const& rxRectangle)
{
    // The projection overwrites rxPosition, so the caller gets screen coordinates back in place of
    // the world position.
    ZT_Maths::ProjectWorldSpaceCoordinatesToScreenSpace(rxPosition);
    // A point whose projected z is 0 or less is refused even if x and y lie within the rectangle;
    // the rectangle's edges count as inside.
    return rxPosition.z > 0.0f && rxPosition.x >= rxRectangle.x0 && rxPosition.x <= rxRectangle.x1 && rxPosition.y >= rxRectangle.y0 &&
           rxPosition.y <= rxRectangle.y1;
}
