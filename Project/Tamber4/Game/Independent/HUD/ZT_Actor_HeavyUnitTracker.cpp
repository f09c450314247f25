/*
 * Ages, draws and retires the HUD markers of announced units. The list owns heap-allocated
 * records, so each path that takes one out also deletes it. Update only adds time; expiry is
 * decided in Render, which looks up each marker's object by guid, works out a world point, clamps
 * it to the marker bounds and draws one shared widget per marker with a fade from CalculateFade.
 * Markers found finished during that walk are removed by guid once it ends.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HeavyUnitTracker.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace
{
// Compared with a squared length, so it stands for a distance of 0.001 from the world origin.
constexpr float kfOriginEpsilon2 = 0.000001f;

} // namespace

ZT_Actor_HeavyUnitTracker::ZT_Actor_HeavyUnitTracker() { m_xMarkers.Reserve(kuMaxMarkers); }

ZT_Actor_HeavyUnitTracker::~ZT_Actor_HeavyUnitTracker()
{
    // The records go before the storage, since the list holds plain pointers and this class has to
    // delete what they point to.
    ClearUnitMarkerLists();
    m_xMarkers.Release();
}

void ZT_Actor_HeavyUnitTracker::AddHeavyUnitMarker(unsigned int uUnitGuid)
{
    ZT_HeavyUnitMarker* const pxMarker = new ZT_HeavyUnitMarker{uUnitGuid, 0.0f};
    if (m_xMarkers.GetCount() >= kuMaxMarkers)
    {
        delete m_xMarkers[m_xMarkers.GetCount() - 1];
        m_xMarkers.RemoveIndex(m_xMarkers.GetCount() - 1);
    }
    m_xMarkers.InsertIndexReturningData(0, pxMarker);
}

void ZT_Actor_HeavyUnitTracker::RemoveHeavyUnitMarker(unsigned int uUnitGuid)
{
    for (unsigned int u = 0; u < m_xMarkers.GetCount();)
    {
        // The index steps on only when nothing was removed, because RemoveIndex puts another
        // marker in the freed slot; stepping there as well could skip a second marker of the same
        // unit.
        if (m_xMarkers[u]->uUnitGuid == uUnitGuid)
        {
            delete m_xMarkers[u];
            m_xMarkers.RemoveIndex(u);
        }
        else
            ++u;
    }
}

void ZT_Actor_HeavyUnitTracker::ClearUnitMarkerLists()
{
    for (ZT_HeavyUnitMarker* pxMarker : m_xMarkers)
        delete pxMarker;
    m_xMarkers.Clear();
}

void ZT_Actor_HeavyUnitTracker::Update()
{
    float const fStep = Tolva_Timers::GetGameTime();
    for (ZT_HeavyUnitMarker* pxMarker : m_xMarkers)
        pxMarker->fElapsedTime += fStep;
}

// The product of a rising and a falling ramp. With delay 1, fade-in 2 and fade-out 4, age 2 gives
// 0.5 * 1 = 0.5 and age 19 gives 1 * 0.25 = 0.25.
float ZT_Actor_HeavyUnitTracker::CalculateFade(float fElapsed, float fStartDelay, float fFadeIn, float fFadeOut)
{
    if (!(fElapsed > fStartDelay))
        return 0.0f;
    // A fade time of 0 or less is an immediate step.
    float const fIn = fFadeIn > 0.0f ? Tolva_Maths::Clamp01((fElapsed - fStartDelay) / fFadeIn) : 1.0f;
    float const fOut = fFadeOut > 0.0f ? Tolva_Maths::Clamp01((kfMarkerLifetime - fElapsed) / fFadeOut) : (fElapsed < kfMarkerLifetime ? 1.0f : 0.0f);
    return fIn * fOut;
}

void ZT_Actor_HeavyUnitTracker::Render(float fAlpha)
{
    if (!(fAlpha > 0.0f))
        return;
    ZT_Actor_HUDHandler::HUDMarkerSettings const& rxSettings =
        ZT_Actor_HUDHandler::GetHUDMarkerSettings(ZT_Actor_HUDHandler::HUDMARKER_HEAVY_UNIT);
    // Units to drop are gathered during the walk and removed after it, so
    // that removing never shifts the markers still to be drawn.
    unsigned int auExpired[kuMaxMarkers];
    // AddHeavyUnitMarker keeps the list at kuMaxMarkers or fewer and each marker adds at most one
    // entry, so the array cannot overflow.
    unsigned int uExpired = 0;
    for (unsigned int u = 0; u < m_xMarkers.GetCount(); ++u)
    {
        ZT_HeavyUnitMarker const& rxMarker = *m_xMarkers[u];
        Tolva_GUIMenu_Root* const pxGroup = ZT_HUD_MarkerDraw::FindWidget(kiMarkerWidget, kiMarkerPage);
        Tolva_Bounding_Rectangle xBounds;
        if (!pxGroup || !ZT_HUD_MarkerDraw::GetMarkerBounds(xBounds))
            continue;
        ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(rxMarker.uUnitGuid);
        if (!pxObject)
            continue;
        Tolva_Vector_3 xPoint;
        pxObject->GetTagMarkerPosition(xPoint);
        // A tag position practically at the world origin is treated as no position, and the bottom
        // centre of the body's bounding box replaces it. Without a body the point stays as it is.
        if (xPoint.x * xPoint.x + xPoint.y * xPoint.y + xPoint.z * xPoint.z < kfOriginEpsilon2)
            if (Tolva_Physics_Object const* const pxBody = pxObject->GetControllingPhysicsObject())
            {
                Tolva_Bounding_Box const& rxBox = pxBody->GetBroadphaseAABB();
                Tolva_Vector_3 const xCentre = rxBox.GetCentre();
                xPoint = Tolva_Vector_3(xCentre.x, rxBox.minY, xCentre.z);
            }
        ZT_Maths::ScreenClamp const xClamp = ZT_HUD_MarkerDraw::Clamp(xPoint, xBounds, *pxGroup);
        float const fFade =
            CalculateFade(rxMarker.fElapsedTime, rxSettings.fFadeInStartDelay, rxSettings.fFadeInTime, rxSettings.fFadeOutTime);
        ZT_HUD_MarkerDraw::Tint(*pxGroup, fFade * fAlpha);
        ZT_HUD_MarkerDraw::Draw(*pxGroup, xClamp, 0);
        if (rxMarker.fElapsedTime >= kfMarkerLifetime || pxObject->IsDestroyed())
            auExpired[uExpired++] = rxMarker.uUnitGuid;
    }
    for (unsigned int u = 0; u < uExpired; ++u)
        RemoveHeavyUnitMarker(auExpired[u]);
}

ZT_HeavyUnitMarker* ZT_Actor_HeavyUnitTracker::GetMarkerFromIndex(unsigned int uIndex) const
{
    return uIndex < kuMaxMarkers && uIndex < m_xMarkers.GetCount() ? m_xMarkers[uIndex] : nullptr;
}

bool ZT_Actor_HeavyUnitTracker::IsIndicatorOnScreen(Tolva_Vector_3& rxPosition, Tolva_Bounding_Rectangle const* pxRectangle)
{
    ZT_Maths::ProjectWorldSpaceCoordinatesToScreenSpace(rxPosition);
    if (!pxRectangle || !(rxPosition.z > 0.0f))
        return false;
    return rxPosition.x >= pxRectangle->x0 && rxPosition.x <= pxRectangle->x1 && rxPosition.y >= pxRectangle->y0 &&
           rxPosition.y <= pxRectangle->y1;
}
