/*
 * Draws HUD markers by pushing each element's colour, texture or text into the page widgets, then
 * clamping the marker's world position to the screen area and drawing its main widget there. The
 * game, menu and timers are reached through one replaceable neighbours object, whose default
 * methods fill the second half of the code. For the enemy marker, Update works out visibility,
 * position, distance and timers, and Render only reads them, so Update has to run first in a
 * frame.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Marker.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar_CustomRender.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Marker_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include <algorithm>
#include <cmath>

namespace ZT_HUD_Marker_Local
{
// Same number as kiBoundsWidget in ZT_HUD_MarkerDraw.h, so both drawing paths clamp to one
// rectangle; change the two together.
constexpr unsigned int kuScreenAreaWidget = 42;
constexpr unsigned int kuDistanceString = 0x1C4F633Du;
// Not owned: Set stores the bare pointer and nothing here deletes it, so an installed object must
// stay alive until Set(nullptr).
ZT_HUD_Marker_Neighbours* g_pxNeighbours = nullptr;

namespace
{
// A stored widget of the page; the element view first, so an element
// widget answers as the element the menu system found.
Tolva_GUIMenu_Root* StoredWidget(unsigned int uWidget, unsigned int uPage, bool bPageOpen)
{
    auto const eWidget = static_cast<STORED_WIDGETS>(uWidget);
    auto const ePage = static_cast<GUIMENU_ID>(uPage);
    if (Tolva_GUIMenu_Element_Base* const pxElement = ZT_FrontEnd_InGame::GetGUIMenuElement(eWidget, ePage, bPageOpen, false, false))
        return pxElement;
    return ZT_FrontEnd_InGame::GetGUIMenuWidget(eWidget, ePage, bPageOpen, false, false);
}
} // namespace
} // namespace ZT_HUD_Marker_Local

// A new marker is visible and has no elements, so give it a position before its first Render.
ZT_HUD_Marker::ZT_HUD_Marker(unsigned int uPage, unsigned int uMarkerWidget) : m_eMarkerWidget(uMarkerWidget), m_ePage(uPage) {}

// An index past the end gives opaque white, the same as a new element's default. The colour comes
// back even when bUseColour is off and Render would not apply it.
Tolva_RGBA ZT_HUD_Marker::GetElementColour(unsigned int uIndex) const
{
    return uIndex < m_axElements.GetCount() ? m_axElements[uIndex].xColour : Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

// Until this is called the widget keeps its own colour. The call also switches bUseColour on, and
// no method here switches it off again.
void ZT_HUD_Marker::SetElementColour(unsigned int uIndex, Tolva_RGBA const& rxColour)
{
    if (uIndex >= m_axElements.GetCount())
        return;
    m_axElements[uIndex].xColour = rxColour;
    m_axElements[uIndex].bUseColour = true;
}

// Elements are written before the main widget is drawn, so the draw comes after this frame's texts
// and colours are in place. A hidden marker touches neither its widgets nor the published icon
// values.
void ZT_HUD_Marker::Render() const
{
    using N = ZT_HUD_Marker_Neighbours;
    if (!m_bVisible)
        return;
    N& rxWorld = N::Get();
    for (unsigned int u = 0; u < m_axElements.GetCount(); ++u)
    {
        ZT_HUD_Marker_Element const& rxElement = m_axElements[u];
        // Type 0 means the widget was not found; that element is skipped and the rest of the
        // marker still draws.
        unsigned int const uType = rxWorld.FindWidget(rxElement.eWidget, m_ePage, true);
        if (uType == 0)
            continue;
        // Applied before the kind is compared with the widget's type, so a colour takes effect on
        // a widget of any type.
        if (rxElement.bUseColour)
            rxWorld.SetWidgetColour(rxElement.eWidget, m_ePage, rxElement.xColour);
        // The element's kind must agree with the real widget type. Texture -1 means none was
        // chosen and leaves the widget's image alone.
        if (rxElement.eKind == 1 && uType == N::kuWidgetImage && rxElement.iTexture != -1)
            rxWorld.SetWidgetTexture(rxElement.eWidget, m_ePage, rxElement.iTexture);
        else if (rxElement.eKind == 0 && uType == N::kuWidgetText && rxElement.pfnCreateText)
        {
            wchar_t awcText[kuTextCapacity];
            // Terminated first, so a callback that writes nothing yields an empty text instead of
            // uninitialised characters.
            awcText[0] = 0;
            rxElement.pfnCreateText(this, awcText, kuTextCapacity);
            rxWorld.SetWidgetText(rxElement.eWidget, m_ePage, awcText);
        }
    }
    ZT_Maths::ScreenClamp xClamp;
    if (rxWorld.FindWidget(m_eMarkerWidget, kuMarkerPage, true) == 0 ||
        rxWorld.FindWidget(ZT_HUD_Marker_Local::kuScreenAreaWidget, kuMarkerPage, false) == 0 ||
        !rxWorld.ClampToScreenArea(m_eMarkerWidget, m_vPosition, xClamp))
        return;
    // Maps radians to a fraction of a full turn: pi / 2 gives 0.25, pi gives 0.5, and a negative
    // angle gives 0.
    float fRotation = std::clamp(xClamp.fAngle / ZT_Maths::kfPi * 0.5f, 0.0f, 1.0f);
    // A NaN passes through std::clamp because its comparisons are all false; the negated test
    // catches it and turns it into 0.
    if (!(fRotation >= 0.0f))
        fRotation = 0.0f;
    // By default these land in statics shared with the other markers, so they are written just
    // before this marker's own draw.
    rxWorld.PublishIcon(xClamp.fEdgeFactor, xClamp.fOutOfScreen, fRotation);
    rxWorld.DrawMarkerWidget(m_eMarkerWidget, kuMarkerPage, xClamp.fScreenX, xClamp.fScreenY);
}

// The game mode picks the widget pair once, here: 297 with 298 in adversarial multiplayer,
// otherwise 299 with 300. Construct the marker after the mode is settled, since Update asks for
// the mode again each time.
ZT_HUD_LKP_Marker::ZT_HUD_LKP_Marker(unsigned int uActorGuid)
    : ZT_HUD_Marker(kuMarkerPage, ZT_HUD_Marker_Neighbours::Get().IsAdversarialMP() ? kuWidgetAdversarial : kuWidget),
      m_uActorGuid(uActorGuid)
{
    ZT_HUD_Marker_Element xText;
    xText.eKind = 0;
    xText.eWidget = ZT_HUD_Marker_Neighbours::Get().IsAdversarialMP() ? kuTextAdversarial : kuText;
    xText.pfnCreateText = &CreateDistanceText;
    AddElement(xText);
}

void ZT_HUD_LKP_Marker::CreateDistanceText(ZT_HUD_Marker const* pxMarker, wchar_t* wszBuffer, unsigned int uCapacity)
{
    if (!wszBuffer || uCapacity == 0)
        return;
    // The cast is valid only for a ZT_HUD_LKP_Marker, so do not put this callback on an element of
    // another marker class.
    auto const* pxLKP = static_cast<ZT_HUD_LKP_Marker const*>(pxMarker);
    wchar_t const* wszFormat =
        ZT_HUD_Marker_Neighbours::Get().GetLocalisedText(Tolva_GetHashID("Menu"), ZT_HUD_Marker_Local::kuDistanceString);
    ZT_HUD_CheckedFormat(wszBuffer, uCapacity, wszFormat, "i", pxLKP ? pxLKP->m_iDistance : 0);
}

// Decides visibility afresh on each call; any missing fact hides the marker. While it is hidden
// the distance and both timers stand still, and only ResetTimers restarts the zoom.
void ZT_HUD_LKP_Marker::Update()
{
    using N = ZT_HUD_Marker_Neighbours;
    N& rxWorld = N::Get();
    N::LKPFacts xFacts;
    rxWorld.GetLKPFacts(m_uActorGuid, xFacts);
    if (!xFacts.bHasLocalPlayerActor || !xFacts.bHasActor || !xFacts.bHasGhostHandler)
    {
        m_bVisible = false;
        return;
    }
    bool bFound = false;
    bool bShown = false;
    if (rxWorld.IsAdversarialMP())
    {
        // The marker is drawn 0.5 below the ghost's position, but the distance further down is
        // measured to the unshifted position.
        m_vPosition = xFacts.xGhostPosition - Tolva_Vector_3(0.0f, 0.5f, 0.0f);
        bFound = true;
        bShown = xFacts.bAwarenessBit24;
    }
    else
    {
        if (!xFacts.bHasPlayerInfo)
        {
            m_bVisible = false;
            return;
        }
        // Without a ghost marker bFound stays false, which hides the marker and leaves its last
        // position in place.
        if (xFacts.bHasGhostMarker)
        {
            m_vPosition = xFacts.xGhostMarker;
            bFound = true;
            bShown = xFacts.bGhostVisible;
        }
    }
    m_bVisible = bFound && bShown;
    if (!m_bVisible)
        return;
    float const fDistance = (xFacts.xGhostPosition - xFacts.xLocalPlayerPosition).Magnitude();
    // Rounds to the nearest whole number, so 12.4 becomes 12 and 12.5 becomes 13. The cap keeps
    // the result inside an int; a NaN fails the comparison and takes the cap too.
    m_iDistance = fDistance < 2.0e9f ? static_cast<int>(std::lround(fDistance)) : 2000000000;
    float const fDt = rxWorld.GetGameTimeStep();
    m_fRotationTimer += fDt;
    // Keeps the remainder so the cycle stays even: 0.98 plus 0.05 goes on from 0.03. One
    // subtraction is enough while a step is at most one second.
    if (m_fRotationTimer > 1.0f)
        m_fRotationTimer -= 1.0f;
    // A step of 0.05 adds 0.25, so the zoom fills in four such steps and then holds at 1.
    if (m_fZoomInTimer < 1.0f)
        m_fZoomInTimer = std::min(1.0f, m_fZoomInTimer + fDt / kfZoomInTime);
}

void ZT_HUD_LKP_Marker::Render() const
{
    ZT_HUD_Marker_Neighbours& rxWorld = ZT_HUD_Marker_Neighbours::Get();
    // The timers are published only while the radar is off, and even if the marker is hidden,
    // because visibility is tested later in the base Render.
    if (!rxWorld.IsRadarEnabled())
        rxWorld.PublishLKPTimers(m_fZoomInTimer, m_fRotationTimer);
    ZT_HUD_Marker::Render();
}

// -- Default neighbours --------------------------------------------------

ZT_HUD_Marker_Neighbours& ZT_HUD_Marker_Neighbours::Get()
{
    static ZT_HUD_Marker_Neighbours s_xDefault;
    return ZT_HUD_Marker_Local::g_pxNeighbours ? *ZT_HUD_Marker_Local::g_pxNeighbours : s_xDefault;
}

void ZT_HUD_Marker_Neighbours::Set(ZT_HUD_Marker_Neighbours* pxNeighbours) { ZT_HUD_Marker_Local::g_pxNeighbours = pxNeighbours; }

// The widgets are the in-game front end's stored widgets.
unsigned int ZT_HUD_Marker_Neighbours::FindWidget(unsigned int uWidget, unsigned int uPage, bool bPageOpen)
{
    Tolva_GUIMenu_Root const* const pxWidget = ZT_HUD_Marker_Local::StoredWidget(uWidget, uPage, bPageOpen);
    return pxWidget ? pxWidget->GetType() : 0;
}

void ZT_HUD_Marker_Neighbours::SetWidgetColour(unsigned int uWidget, unsigned int uPage, Tolva_RGBA const& rxColour)
{
    if (Tolva_GUIMenu_Root* const pxWidget = ZT_HUD_Marker_Local::StoredWidget(uWidget, uPage, true))
        pxWidget->SetColour(rxColour.r, rxColour.g, rxColour.b, rxColour.a);
}

void ZT_HUD_Marker_Neighbours::SetWidgetTexture(unsigned int uWidget, unsigned int uPage, int iTexture)
{
    // The cast gives null both for a missing widget and for one of another class, so either case
    // is ignored.
    if (auto* const pxImage = dynamic_cast<Tolva_GUIMenu_Element_Image*>(ZT_HUD_Marker_Local::StoredWidget(uWidget, uPage, true)))
        pxImage->SetTexture(iTexture);
}

void ZT_HUD_Marker_Neighbours::SetWidgetText(unsigned int uWidget, unsigned int uPage, wchar_t const* wszText)
{
    if (auto* const pxText = dynamic_cast<Tolva_GUIMenu_Element_Text*>(ZT_HUD_Marker_Local::StoredWidget(uWidget, uPage, true)))
        pxText->SetText(wszText);
}

// rxClamp is written only on success; on false the caller must not read it.
bool ZT_HUD_Marker_Neighbours::ClampToScreenArea(unsigned int uMarkerWidget, Tolva_Vector_3 const& rxWorld,
                                                 ZT_Maths::ScreenClamp& rxClamp)
{
    Tolva_GUIMenu_Root const* const pxMarker = ZT_HUD_Marker_Local::StoredWidget(uMarkerWidget, ZT_HUD_Marker::kuMarkerPage, true);
    Tolva_GUIMenu_Root const* const pxArea =
        ZT_HUD_Marker_Local::StoredWidget(ZT_HUD_Marker_Local::kuScreenAreaWidget, ZT_HUD_Marker::kuMarkerPage, false);
    if (!pxMarker || !pxArea)
        return false;
    rxClamp = ZT_Maths::ClampWorldSpaceCoordinatesToScreen(rxWorld, pxArea->GetScaledWorldBounds(), *pxMarker);
    return true;
}

void ZT_HUD_Marker_Neighbours::DrawMarkerWidget(unsigned int uWidget, unsigned int uPage, float fX, float fY)
{
    Tolva_GUIMenu_Root* const pxWidget = ZT_HUD_Marker_Local::StoredWidget(uWidget, uPage, true);
    if (!pxWidget)
        return;
    // Draw reads only the screen position from the clamp, so the other fields keep their defaults.
    ZT_Maths::ScreenClamp xAt;
    xAt.fScreenX = fX;
    xAt.fScreenY = fY;
    ZT_HUD_MarkerDraw::Draw(*pxWidget, xAt, 0);
}

void ZT_HUD_Marker_Neighbours::PublishIcon(float fDistanceFromEdge, float fDistanceFromCentreElliptical, float fRotation)
{
    ZT_Actor_HUDHandler::s_fIconDistanceFromEdge = fDistanceFromEdge;
    ZT_Actor_HUDHandler::s_fIconDistanceFromCentreElliptical = fDistanceFromCentreElliptical;
    ZT_Actor_HUDHandler::s_fIconRotation = fRotation;
}

wchar_t const* ZT_HUD_Marker_Neighbours::GetLocalisedText(unsigned int uPageHash, unsigned int uStringHash)
{
    return Tolva_HashedLocalisedText::GetString(uPageHash, uStringHash);
}
bool ZT_HUD_Marker_Neighbours::IsAdversarialMP() { return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()); }
bool ZT_HUD_Marker_Neighbours::IsRadarEnabled() { return ZT_Actor_HUDHandler::IsRadarEnabled(); }
void ZT_HUD_Marker_Neighbours::PublishLKPTimers(float fZoomIn, float fRotation) { ZT_HUD_LKP_Animator_Timers::Publish(fZoomIn, fRotation); }
float ZT_HUD_Marker_Neighbours::GetGameTimeStep() { return Tolva_Timers::GetGameTime(); }
// The LKP facts are ZT_HUD_Marker_LKPAnswers.cpp's.
