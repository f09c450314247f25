// The full-screen map under the player's hands: cursor and edge scrolling,
// drags, zoom levels, view transitions, the pull towards icons, highlighting
// and selecting (an objective's markers as a group), marker cycling and the
// objectives list box kept in step with the selection.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap.h"

#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <algorithm>
#include <cmath>

namespace ZT_Actor_MainMap_Input_Local
{
namespace
{
using MainMapInputMainNeighbours = ZT_Actor_MainMap_Neighbours;
using MainMapInputDevice = ZT_Actor_MainMap_Neighbours::Device;

float MainMapInputInputViewW() { return static_cast<float>(Tolva_Viewport::GetWidth()); }
float MainMapInputInputViewH() { return static_cast<float>(Tolva_Viewport::GetHeight()); }

float MainMapInputLength(Tolva_Vector_2 const& rxV) { return std::sqrt(rxV.x * rxV.x + rxV.y * rxV.y); }

ZT_ClientEntity_Objective const* MainMapInputFindObjective(unsigned int uGuid)
{
    return ZT_ClientEntity_Objective::GetList().FindEntity(uGuid, true);
}

ZT_ClientEntity_ObjectiveMarker const* MainMapInputFindMarker(unsigned int uGuid)
{
    return ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(uGuid, true);
}

bool MainMapInputIsMarkerLive(unsigned int uGuid)
{
    ZT_ClientEntity_ObjectiveMarker const* const pxMarker = MainMapInputFindMarker(uGuid);
    return pxMarker && pxMarker->IsEntityActive();
}
}  // namespace
}  // namespace ZT_Actor_MainMap_Input_Local

using namespace ZT_Actor_MainMap_Input_Local;

// -- Helpers -------------------------------------------------------------------------------

Tolva_GUIMenu_Widget_ListBox* ZT_Actor_MainMap::ListBox() const
{
    Tolva_GUIMenu_Root* const pxWidget = MainMapInputMainNeighbours::Get().GetWidget(6, kuGUIPage);
    return pxWidget && pxWidget->GetType() == Tolva_GUIMenu_Widget_ListBox::kuType ? static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxWidget)
                                                                                   : nullptr;
}

void ZT_Actor_MainMap::SetListBoxIndex(int iIndex)
{
    if (Tolva_GUIMenu_Widget_ListBox* const pxList = ListBox())
        pxList->SetSelectedIndex(iIndex, true);
}

bool ZT_Actor_MainMap::ListEntry(int iEntry, ZT_Actor_MainMap_Neighbours::ListEntry& rxEntry) const
{
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    return iEntry >= 0 && static_cast<unsigned int>(iEntry) < rxN.GetListLength() &&
           rxN.GetListEntry(static_cast<unsigned int>(iEntry), rxEntry);
}

void ZT_Actor_MainMap::ClearHighlight()
{
    if (m_pxHighlightedDot)
        m_pxHighlightedDot->m_bHighlighted = false;
    m_pxHighlightedDot = nullptr;
}

void ZT_Actor_MainMap::HighlightDot(ZT_MapDot* pxDot)
{
    if (m_pxHighlightedDot && m_pxHighlightedDot != pxDot)
        m_pxHighlightedDot->m_bHighlighted = false;
    m_pxHighlightedDot = pxDot;
    if (!pxDot)
        return;
    pxDot->m_bHighlighted = true;
    if (!IsObjectiveDot(pxDot))
        return;
    if (pxDot != m_pxSelectedDot)
        PlayListboxNavigationSoundEvent();
    DeselectIcon();
    m_pxSelectedDot = pxDot;
    SelectIcon(pxDot);
}

// -- The frame's input ---------------------------------------------------------------------

void ZT_Actor_MainMap::HandleUserInput()
{
    MainMapInputMainNeighbours::Get().BeginInputFrame();
    UpdateListboxInput();
    UpdateObjectivePriorityInput();
    UpdateMapSelectionInput();
    UpdateZoomInput();
    UpdateObjectivesListToggle();
    if (m_eMode == 0)
        UpdateMainMapPostion();
    else if (m_eMode == 2)
        UpdateTransition();
}

void ZT_Actor_MainMap::UpdateMainMapPostion()
{
    if (m_eMode != 0)
        return;
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    MainMapInputDevice const eDevice = rxN.GetInputDevice();
    if (eDevice == MainMapInputDevice::Touch)
    {
        MainMapInputMainNeighbours::TouchMapping xPan;
        if (!rxN.IsActionActive(ACTION_MOVE_X) || !rxN.GetTouchMapping(0, xPan))
            return;
        MoveMap(Tolva_Vector_2(-xPan.m_xDelta.x * s_fTouchMapSpeed, xPan.m_xDelta.y * s_fTouchMapSpeed));
        Tolva_Vector_2 xCursor = xPan.m_xPosition;
        ScreenSpaceToWorldSpace(xCursor);
        m_xPosition.m_xCursor = xCursor;
        return;
    }
    bool const bGamepad = eDevice == MainMapInputDevice::Gamepad;
    float const fFrame = Tolva_Timers::GetFrameTime();
    Tolva_Vector_2 xP = m_xPosition.m_xCursor;
    if (bGamepad)
    {
        WorldSpaceToScreenSpace(xP);
        float const fW = MainMapInputInputViewW();
        float const fAspect = fW > 0.0f ? MainMapInputInputViewH() / fW : 0.0f;
        xP += Tolva_Vector_2(fAspect * rxN.GetActionValue(ACTION_MOVE_X), rxN.GetActionValue(ACTION_MOVE_Y)) * (m_fCursorSpeed * fFrame);
    }
    else
        xP = rxN.GetCursorRatio();
    if (CrosshairIsOnMap() && !IsAuthentic())
        UpdateMoveTowardsIcon(xP);
    ClampToOuterZone(xP);
    if (InScrollingRegion(xP))
    {
        float const fBandX = m_xInnerZone.x0 - m_xOuterZone.x0, fBandY = m_xInnerZone.y0 - m_xOuterZone.y0;
        Tolva_Vector_2 xDelta;
        float const fSpeed = m_fScrollSpeed * fFrame;
        if (fBandX > 0.0f)
        {
            if (xP.x < m_xInnerZone.x0)
                xDelta.x = -fSpeed * (m_xInnerZone.x0 - xP.x) / fBandX;
            else if (xP.x > m_xInnerZone.x1)
                xDelta.x = fSpeed * (xP.x - m_xInnerZone.x1) / fBandX;
        }
        if (fBandY > 0.0f)
        {
            if (xP.y < m_xInnerZone.y0)
                xDelta.y = fSpeed * (m_xInnerZone.y0 - xP.y) / fBandY;
            else if (xP.y > m_xInnerZone.y1)
                xDelta.y = -fSpeed * (xP.y - m_xInnerZone.y1) / fBandY;
        }
        Tolva_Vector_2 const xOldTL = m_xPosition.m_xTopLeft;
        MoveMap(xDelta);
        ScreenSpaceToWorldSpace(xP);
        xP += xOldTL - m_xPosition.m_xTopLeft;
        WorldSpaceToScreenSpace(xP);
    }
    ClampToOuterZone(xP);
    if (!bGamepad)
        xP = rxN.GetCursorRatio();
    ScreenSpaceToWorldSpace(xP);
    m_xPosition.m_xCursor = xP;
}

// -- Transitions ---------------------------------------------------------------------------

void ZT_Actor_MainMap::InitialiseTransition(Tolva_Vector_2 const& rxCentre, unsigned int uZoomLevel, bool bCursorToCentre,
                                            float fDuration)
{
    m_xTransitionStart = m_xPosition;
    SetZoomLevel(uZoomLevel);
    InitialiseMapPosition(false, bCursorToCentre, true, rxCentre);
    m_xTransitionTarget = m_xPosition;
    m_xPosition = m_xTransitionStart;
    m_fTransitionTime = 0.0f;
    if (fDuration < 0.0f)
    {
        float const fCorner = MainMapInputLength(m_xTransitionTarget.m_xTopLeft - m_xTransitionStart.m_xTopLeft);
        fDuration = IsGamepad()
                        ? (MainMapInputLength(m_xTransitionTarget.m_xCursor - m_xTransitionStart.m_xCursor) + fCorner) * 0.5f / kfTransitionMetresPerSecond
                        : fCorner / kfTransitionMetresPerSecond;
    }
    m_fTransitionDuration = std::min(std::max(fDuration, kfMinTransition), kfMaxTransition);
    ClearHighlight();
    m_eMode = 2;
}

void ZT_Actor_MainMap::UpdateTransition()
{
    if (m_fTransitionTime >= m_fTransitionDuration)
        return;
    m_fTransitionTime += Tolva_Timers::GetFrameTime();
    if (m_fTransitionTime >= m_fTransitionDuration)
    {
        m_xPosition = m_xTransitionTarget;
        m_fTransitionTime = m_fTransitionDuration;
        m_eMode = 0;
        return;
    }
    float const fT = m_fTransitionDuration > 0.0f ? m_fTransitionTime / m_fTransitionDuration : 1.0f;
    m_xPosition.Interpolate(m_xTransitionStart, m_xTransitionTarget, SmoothTransitionGenerator(fT), *this);
}

// -- Zoom ----------------------------------------------------------------------------------

void ZT_Actor_MainMap::UpdateZoomInput()
{
    if (m_eMode == 1 || !CrosshairIsOnMap())
        return;
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    bool const bCycle = rxN.HasActionStarted(ACTION_TOGGLE_ZOOM);
    bool bIn = false, bOut = false;
    if (rxN.GetInputDevice() != MainMapInputDevice::Touch)
    {
        bIn = rxN.HasActionStarted(ACTION_ZOOM_IN);
        bOut = rxN.HasActionStarted(ACTION_ZOOM_OUT);
    }
    else if (rxN.IsActionActive(ACTION_ZOOM_IN))
    {
        MainMapInputMainNeighbours::TouchMapping xPinch;
        if (rxN.GetTouchMapping(4, xPinch))
            s_fTouchZoomScale *= xPinch.m_fScale;
        return;
    }
    else if (s_fTouchZoomScale != 1.0f)
    {
        bIn = s_fTouchZoomScale > 1.0f + s_fTouchZoomThreshold;
        bOut = s_fTouchZoomScale < 1.0f - s_fTouchZoomThreshold;
        s_fTouchZoomScale = 1.0f;
    }
    unsigned int const uZ = GetZoomLevel();
    unsigned int const uN = static_cast<unsigned int>(m_xZoomScales.size());
    unsigned int uNew = uZ;
    if (bOut && uZ + 1 < uN)
        uNew = uZ + 1;
    else if (bIn && uZ > 0)
        uNew = uZ - 1;
    else if (bCycle && uN > 0 && (uZ == 0 ? uN : uZ) - 1 != uZ)
        uNew = (uZ == 0 ? uN : uZ) - 1;
    else
        return;
    // Equal scales leave nothing to divide by: the shortest transition.
    float const fSpan = ZoomScale(uZ) - ZoomScale(uNew);
    float const fDuration = fSpan != 0.0f ? m_fZoomTransitionTime * std::fabs((m_xPosition.m_fZoom - ZoomScale(uNew)) / fSpan)
                                          : kfMinTransition;
    InitialiseTransition(m_xPosition.m_xCursor, uNew, true, fDuration);
}

// -- Press, drag and select ----------------------------------------------------------------

void ZT_Actor_MainMap::UpdateMapSelectionInput()
{
    if (m_eMode == 2)
        return;
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    MainMapInputDevice const eDevice = rxN.GetInputDevice();
    auto const PointerWorld = [&](bool bPull) {
        Tolva_Vector_2 xPoint = rxN.GetCursorRatio();
        MainMapInputMainNeighbours::TouchMapping xPress;
        if (eDevice == MainMapInputDevice::Touch && rxN.GetTouchMapping(2, xPress))
            xPoint = xPress.m_xPosition;
        if (bPull && !IsAuthentic())
            UpdateMoveTowardsIcon(xPoint);
        ScreenSpaceToWorldSpace(xPoint);
        return xPoint;
    };
    if (rxN.HasActionStarted(ACTION_SELECT))
    {
        if (!CrosshairIsOnMap())
            return;
        m_eMode = 1;
        m_xPressView[0] = m_xPosition.m_xTopLeft;
        m_xPressView[1] = m_xPosition.m_xBottomRight;
        m_uFlags &= static_cast<unsigned char>(~kuFlagDragged);
        m_xPressPoint = eDevice == MainMapInputDevice::Gamepad ? m_xPosition.m_xCursor : PointerWorld(true);
        return;
    }
    if (m_eMode != 1)
        return;
    if (rxN.IsActionActive(ACTION_SELECT) && !rxN.HasActionEnded(ACTION_SELECT))
    {
        m_xPosition.m_xTopLeft = m_xPressView[0];
        m_xPosition.m_xBottomRight = m_xPressView[1];
        Tolva_Vector_2 const xCurrent = eDevice == MainMapInputDevice::Gamepad ? m_xPosition.m_xCursor : PointerWorld(false);
        Tolva_Vector_2 const xDelta = m_xPressPoint - xCurrent;
        if (xDelta.x * xDelta.x + xDelta.y * xDelta.y > 1.0f)
            m_uFlags |= kuFlagDragged;
        MoveMap(xDelta);
        return;
    }
    if ((m_uFlags & kuFlagDragged) == 0)
    {
        int const iEntry = s_iListboxHighlightedEntry;
        ZT_MapDot* const pxHighlighted = m_pxHighlightedDot;
        DeselectIcon();
        if (pxHighlighted && IsObjectiveDot(pxHighlighted))
        {
            m_pxSelectedDot = pxHighlighted;
            SelectIcon(pxHighlighted);
        }
        if (s_iListboxHighlightedEntry != iEntry)
            PlayListboxNavigationSoundEvent();
    }
    m_uFlags &= static_cast<unsigned char>(~kuFlagDragged);
    m_eMode = 0;
}

// -- Pull towards icons --------------------------------------------------------------------

void ZT_Actor_MainMap::ApplyMovementTowardsIcon(Tolva_Vector_2& rxRatio, Tolva_Vector_2 const& rxTarget, float fWeight) const
{
    rxRatio += (rxTarget - rxRatio) * (fWeight * 5.0f * Tolva_Timers::GetFrameTime());
}

void ZT_Actor_MainMap::UpdateMoveTowardsIcon(Tolva_Vector_2& rxRatio)
{
    ZT_MapDot* const pxDot = FindNearestIcon(rxRatio);
    if (!pxDot)
        return;
    Tolva_Vector_2 xDotRatio = pxDot->m_xWorldPos;
    WorldSpaceToScreenSpace(xDotRatio);
    Tolva_Vector_2 xDotPixels = xDotRatio, xPixels = rxRatio;
    RatioToPixels(xDotPixels);
    RatioToPixels(xPixels);
    Tolva_Vector_2 const xOffset = xPixels - xDotPixels;
    float const fR2 = xOffset.x * xOffset.x + xOffset.y * xOffset.y;
    Tolva_GUIMenu_Element_Base const* const pxIcon = FindIconElement(pxDot->m_eIcon);
    if (!pxIcon)
    {
        ClearHighlight();
        return;
    }
    bool const bCustom = IsObjectiveDot(pxDot) && static_cast<ZT_ObjectiveMapDot const*>(pxDot)->m_uCustomTexture != 0;
    float const fHalf = pxIcon->GetScaledWorldBounds().GetWidth() * 0.5f;
    if (!bCustom && fR2 <= fHalf * fHalf)
        HighlightDot(pxDot);
    else if (ZT_ObjectiveMapDot* const pxArea = FindNearestCustomObjectiveIcon(rxRatio))
    {
        HighlightDot(pxArea);
        return;
    }
    else
        ClearHighlight();
    if (!IsGamepad())
        return;
    float const fW = MainMapInputInputViewW();
    if (fW <= 0.0f)
        return;
    float fN = fR2 / (fW * fW);
    if (IsWide())
        fN *= 9.0f;
    if (fN < 0.000625f)
    {
        float const fQ = fN / 0.000625f;
        ApplyMovementTowardsIcon(rxRatio, xDotRatio, fQ < 0.5f ? 1.0f : 2.0f * (1.0f - fQ));
    }
}

// The nearest dot of a list or vector on screen (custom areas left out);
// rfBest holds the squared distance to beat and takes the winner's.
template <class DotRange>
ZT_MapDot* ZT_Actor_MainMap::NearestIconOf(Tolva_Vector_2 const& rxRatio, DotRange const& rxList, float& rfBest) const
{
    ZT_MapDot* pxBest = nullptr;
    for (ZT_MapDot* pxDot : rxList)
    {
        if (!pxDot || pxDot->m_bCustomArea)
            continue;
        Tolva_Vector_2 xPos = pxDot->m_xWorldPos;
        WorldSpaceToScreenSpace(xPos);
        Tolva_Vector_2 const xD = xPos - rxRatio;
        float const fD = xD.x * xD.x + xD.y * xD.y;
        if (fD < rfBest)
        {
            rfBest = fD;
            pxBest = pxDot;
        }
    }
    return pxBest;
}

ZT_MapDot* ZT_Actor_MainMap::FindNearestIconFromList(Tolva_Vector_2 const& rxRatio, DotList const& rxList, float& rfBest) const
{
    return NearestIconOf(rxRatio, rxList, rfBest);
}

ZT_MapDot* ZT_Actor_MainMap::FindNearestIconFromList(Tolva_Vector_2 const& rxRatio, DotVector const& rxList, float& rfBest) const
{
    return NearestIconOf(rxRatio, rxList, rfBest);
}

ZT_MapDot* ZT_Actor_MainMap::FindNearestIcon(Tolva_Vector_2 const& rxRatio)
{
    float fBest = 1e30f;
    ZT_MapDot* pxBest = FindNearestIconFromList(rxRatio, m_xObjectiveDots, fBest);
    if (ZT_MapDot* const pxNPC = FindNearestIconFromList(rxRatio, m_xNPCDots, fBest))
        pxBest = pxNPC;
    for (DotList const* pxList : {&m_xVehicleDots, &m_xPlayerDots, &m_xSniperNestDots, &m_xOverwatchDots, &m_xHeavyUnitDots,
                                  &m_xKillZoneDots, &m_xSoundMaskerDots, &m_xAmmoCrateDots, &m_xSnuffBoxDots,
                                  &m_xEnvironmentTagDots, &m_xTrapDots, &m_xContainerDots, &m_xCommandPostDots})
        if (ZT_MapDot* const pxDot = FindNearestIconFromList(rxRatio, *pxList, fBest))
            pxBest = pxDot;
    return pxBest;
}

ZT_ObjectiveMapDot* ZT_Actor_MainMap::FindNearestCustomObjectiveIcon(Tolva_Vector_2 const& rxRatio)
{
    Tolva_Vector_2 xCursor = rxRatio;
    RatioToPixels(xCursor);
    ZT_ObjectiveMapDot* pxBest = nullptr;
    float fBest = 1e30f;
    for (ZT_MapDot* pxDot : m_xObjectiveDots)
    {
        auto* const pxObjective = static_cast<ZT_ObjectiveMapDot*>(pxDot);
        if (!pxObjective || pxObjective->m_uCustomTexture == 0 || pxObjective->m_bCustomArea)
            continue;
        Tolva_Vector_2 xDot = pxObjective->m_xWorldPos;
        WorldSpaceToScreenSpace(xDot);
        RatioToPixels(xDot);
        if (!IsCursorOnCustomTexture(pxObjective, xCursor, xDot))
            continue;
        Tolva_Vector_2 const xD = xCursor - xDot;
        float const fD = xD.x * xD.x + xD.y * xD.y;
        if (fD < fBest)
        {
            fBest = fD;
            pxBest = pxObjective;
        }
    }
    return pxBest;
}

bool ZT_Actor_MainMap::IsCursorOnCustomTexture(ZT_ObjectiveMapDot const* pxDot, Tolva_Vector_2 const& rxCursorPixels,
                                               Tolva_Vector_2 const& rxDotPixels) const
{
    Tolva_Vector_2 xTexels;
    if (!pxDot || !MainMapInputMainNeighbours::Get().GetCustomTextureTexels(pxDot->m_uCustomTexture, xTexels))
        return false;
    Tolva_Vector_2 const xSize = CalculateCustomTextureSize(xTexels);
    // A tile of no size has no inside to hit.
    if (!(xSize.x > 0.0f) || !(xSize.y > 0.0f))
        return false;
    Tolva_Vector_2 const xD = rxCursorPixels - rxDotPixels;
    float const fCos = std::cos(pxDot->m_fAngle), fSin = std::sin(pxDot->m_fAngle);
    float const fU = fCos * xD.x + fSin * xD.y, fV = fSin * xD.x - fCos * xD.y;
    float const fHW = xSize.x * 0.5f, fHH = xSize.y * 0.5f;
    return fU * fU / (fHW * fHW) + fV * fV / (fHH * fHH) <= 1.0f;
}

// -- Selection -----------------------------------------------------------------------------

void ZT_Actor_MainMap::SelectIcon(ZT_MapDot* pxDot)
{
    if (!pxDot || IsAuthentic())
        return;
    SelectIconGroup(pxDot, true);
    SetSelectedIconConsoleVariable(pxDot);
    SetListElementToBeSelected(pxDot);
}

void ZT_Actor_MainMap::SelectIconGroup(ZT_MapDot* pxDot, bool bOn)
{
    if (!pxDot)
        return;
    if (!IsObjectiveDot(pxDot))
    {
        pxDot->m_bSelected = bOn;
        return;
    }
    unsigned int const uObjective = static_cast<ZT_ObjectiveMapDot const*>(pxDot)->m_uObjectiveGuid;
    for (ZT_MapDot* pxOther : m_xObjectiveDots)
        if (pxOther && !pxOther->m_bCustomArea && static_cast<ZT_ObjectiveMapDot const*>(pxOther)->m_uObjectiveGuid == uObjective)
            pxOther->m_bSelected = bOn;
}

void ZT_Actor_MainMap::DeselectIcon()
{
    if (IsAuthentic() || !m_pxSelectedDot)
        return;
    SetListBoxIndex(-1);
    s_iListboxHighlightedEntry = -1;
    SelectIconGroup(m_pxSelectedDot, false);
    m_pxSelectedDot->m_bHighlighted = false;
    s_iSelectedIconType = 0;
    m_pxSelectedDot = nullptr;
}

void ZT_Actor_MainMap::SetSelectedIconConsoleVariable(ZT_MapDot const* pxDot)
{
    if (!pxDot)
        return;
    if (IsObjectiveDot(pxDot))
    {
        ZT_ClientEntity_Objective const* const pxObjective = MainMapInputFindObjective(static_cast<ZT_ObjectiveMapDot const*>(pxDot)->m_uObjectiveGuid);
        s_iSelectedIconType = pxObjective && pxObjective->IsSecondary() ? 2 : 1;
    }
    else if (FindInList(pxDot->m_uGuid, m_xPlayerDots) == pxDot)
        s_iSelectedIconType = 3;
    else if (FindInList(pxDot->m_uGuid, m_xNPCDots) == pxDot)
        s_iSelectedIconType = 4;
    else if (FindInList(pxDot->m_uGuid, m_xVehicleDots) == pxDot)
        s_iSelectedIconType = 5;
    else if (FindInList(pxDot->m_uGuid, m_xAmmoCrateDots) == pxDot)
        s_iSelectedIconType = 6;
    else if (FindInList(pxDot->m_uGuid, m_xSoundMaskerDots) == pxDot)
        s_iSelectedIconType = 7;
    else if (FindInList(pxDot->m_uGuid, m_xEnvironmentTagDots) == pxDot)
        s_iSelectedIconType = 8;
}

void ZT_Actor_MainMap::SetListElementToBeSelected(ZT_MapDot const* pxDot)
{
    if (!pxDot)
    {
        SetListBoxIndex(-1);
        s_iListboxHighlightedEntry = -1;
        return;
    }
    if (!IsObjectiveDot(pxDot))
        return;
    unsigned int const uObjective = static_cast<ZT_ObjectiveMapDot const*>(pxDot)->m_uObjectiveGuid;
    int const iIndex = MainMapInputMainNeighbours::Get().GetListIndexFromGuid(uObjective);
    SetSelectedIndexOfMapListbox(iIndex);
    s_iListboxHighlightedEntry = iIndex;
}

void ZT_Actor_MainMap::SetListItem(unsigned int uObjectiveGuid, bool bMoveTo)
{
    unsigned int const uPrevious = m_pxSelectedDot ? m_pxSelectedDot->m_uGuid : ZT_MapDot::kuNoGuid;
    int const iEntry = s_iListboxHighlightedEntry;
    DeselectIcon();
    ZT_ClientEntity_Objective const* const pxObjective = MainMapInputFindObjective(uObjectiveGuid);
    ZT_MapDot* pxChosen = nullptr;
    if (pxObjective && pxObjective->GetState() == 1 && pxObjective->GetNumMarkers() > 0)
    {
        ZT_ClientEntity_Actor const* const pxPlayer = ZT_Actor_Map_Neighbours::Get().GetLocalPlayerActor();
        float fBest = 0.0f;
        for (unsigned int u = 0; u < pxObjective->GetNumMarkers(); ++u)
        {
            unsigned int const uMarker = pxObjective->GetMarker(u);
            ZT_ClientEntity_ObjectiveMarker const* const pxMarker = MainMapInputFindMarker(uMarker);
            ZT_MapDot* const pxDot = FindInList(uMarker, m_xObjectiveDots);
            if (!pxMarker || !pxMarker->IsEntityActive() || !pxDot || pxDot->m_bCustomArea)
                continue;
            if (uMarker == uPrevious)
            {
                pxChosen = pxDot;
                break;
            }
            if (!pxPlayer)
            {
                if (!pxChosen)
                    pxChosen = pxDot;
                continue;
            }
            Tolva_Vector_3 const xD = pxMarker->GetCurrentPosition() - pxPlayer->GetCurrentPosition();
            float const fD = xD.x * xD.x + xD.y * xD.y + xD.z * xD.z;
            if (!pxChosen || fD < fBest)
            {
                fBest = fD;
                pxChosen = pxDot;
            }
        }
    }
    if (pxChosen)
    {
        m_pxSelectedDot = pxChosen;
        SelectIcon(pxChosen);
    }
    else
    {
        ZT_ClientEntity_Actor const* const pxPlayer = ZT_Actor_Map_Neighbours::Get().GetLocalPlayerActor();
        if (ZT_MapDot* const pxOwn = pxPlayer ? FindInList(pxPlayer->GetGuid(), m_xPlayerDots) : nullptr)
        {
            m_pxSelectedDot = pxOwn;
            SelectIcon(pxOwn);
        }
        SetSelectedIndexOfMapListbox(iEntry);
        s_iListboxHighlightedEntry = iEntry;
    }
    if (bMoveTo && m_pxSelectedDot && !IsAuthentic())
        InitialiseTransition(m_pxSelectedDot->m_xWorldPos, GetZoomLevel(), true, -1.0f);
}

void ZT_Actor_MainMap::CycleMarkerIcon(unsigned int uObjectiveGuid, bool bForward, bool bMoveTo)
{
    ZT_ClientEntity_Objective const* const pxObjective = MainMapInputFindObjective(uObjectiveGuid);
    if (!pxObjective || pxObjective->GetState() != 1 || pxObjective->GetNumMarkers() < 2)
        return;
    unsigned int const uCount = pxObjective->GetNumMarkers();
    unsigned int uStart = 0;
    bool bFound = false;
    for (unsigned int u = 0; u < uCount && m_pxSelectedDot; ++u)
        if (pxObjective->GetMarker(u) == m_pxSelectedDot->m_uGuid)
        {
            uStart = u;
            bFound = true;
            break;
        }
    (void)bFound;
    unsigned int uIndex = uStart;
    for (unsigned int uStep = 1; uStep < uCount; ++uStep)
    {
        uIndex = bForward ? (uIndex + 1) % uCount : (uIndex + uCount - 1) % uCount;
        unsigned int const uMarker = pxObjective->GetMarker(uIndex);
        if (!MainMapInputIsMarkerLive(uMarker))
            continue;
        if (ZT_MapDot* const pxDot = FindInList(uMarker, m_xObjectiveDots))
        {
            DeselectIcon();
            m_pxSelectedDot = pxDot;
            SelectIcon(pxDot);
            if (bMoveTo)
                InitialiseTransition(pxDot->m_xWorldPos, GetZoomLevel(), true, -1.0f);
        }
        return;
    }
}

bool ZT_Actor_MainMap::ChangeListItem(bool bNext, int iEntry)
{
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    int const iLength = static_cast<int>(rxN.GetListLength());
    if (iLength <= 0)
        return false;
    int iAt = iEntry;
    for (int iStep = 0; iStep < iLength; ++iStep)
    {
        if (bNext)
            iAt = iAt >= 0 && iAt <= iLength - 2 ? iAt + 1 : 0;
        else
            iAt = iAt >= 1 && iAt <= iLength - 1 ? iAt - 1 : iLength - 1;
        if (iAt == s_iListboxHighlightedEntry)
            return false;
        ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
        if (ListEntry(iAt, xEntry) && xEntry.IsObjectiveTextEntry())
        {
            s_iListboxHighlightedEntry = iAt;
            SetSelectedIndexOfMapListbox(iAt);
            SetListItem(xEntry.m_uObjectiveGuid, true);
            PlayListboxNavigationSoundEvent();
            return true;
        }
    }
    return false;
}

void ZT_Actor_MainMap::SetSelectedIndexOfMapListbox(int iIndex)
{
    Tolva_GUIMenu_Widget_ListBox* const pxList = ListBox();
    if (!pxList)
        return;
    if (iIndex < 0)
    {
        pxList->SetSelectedIndex(iIndex, true);
        return;
    }
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    for (unsigned int u = 0; u < rxN.GetListLength(); ++u)
    {
        ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
        if (rxN.GetListEntry(u, xEntry) && xEntry.IsObjectiveTextEntry())
        {
            if (static_cast<int>(u) == iIndex)
            {
                pxList->SetSelectedIndexAndFocus(0);
                pxList->FocusOnSelected(true);
            }
            break;
        }
    }
    pxList->SetSelectedIndexAndFocus(static_cast<unsigned int>(iIndex));
}

void ZT_Actor_MainMap::UpdateListboxInput()
{
    Tolva_GUIMenu_Widget_ListBox* const pxList = ListBox();
    if (!pxList)
        return;
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    MainMapInputDevice const eDevice = rxN.GetInputDevice();
    bool const bNext = rxN.HasActionStarted(ACTION_LIST_NEXT), bPrevious = rxN.HasActionStarted(ACTION_LIST_PREVIOUS);
    int iS = pxList->GetSelectedIndex();
    if (iS == -1)
        iS = bNext ? 0 : -1;
    if (iS != s_iListboxHighlightedEntry)
    {
        if (bNext || bPrevious || eDevice == MainMapInputDevice::Gamepad)
        {
            SetSelectedIndexOfMapListbox(s_iListboxHighlightedEntry);
            iS = s_iListboxHighlightedEntry;
        }
        else
        {
            ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
            if (ListEntry(iS, xEntry) && xEntry.IsObjectiveTextEntry())
            {
                s_iListboxHighlightedEntry = xEntry.m_uObjectiveGuid == 999 ? -1 : iS;
                SetListItem(xEntry.m_uObjectiveGuid, true);
                PlayListboxNavigationSoundEvent();
                if (eDevice == MainMapInputDevice::Touch && !IsAuthentic())
                    ToggleSelectedPriority();
                return;
            }
            SetSelectedIndexOfMapListbox(s_iListboxHighlightedEntry);
        }
    }
    if (bNext || bPrevious)
    {
        if (!ChangeListItem(bNext, iS))
            SetSelectedIndexOfMapListbox(s_iListboxHighlightedEntry);
    }
    else if (rxN.HasActionStarted(ACTION_MARKER_NEXT) || rxN.HasActionStarted(ACTION_MARKER_PREVIOUS))
    {
        if (!IsAuthentic() && s_iListboxHighlightedEntry >= 0 &&
            EntryHasMultipleMarkers_Internal(static_cast<unsigned int>(s_iListboxHighlightedEntry)))
            CycleMarkerIcon(m_uSelectedObjective, rxN.HasActionStarted(ACTION_MARKER_NEXT), true);
    }
    else if (rxN.HasActionStarted(ACTION_CENTRE_ON_PLAYER) && !m_bInitialLevelArea && !IsAuthentic())
    {
        ZT_ClientEntity_Actor const* const pxPlayer = ZT_Actor_Map_Neighbours::Get().GetLocalPlayerActor();
        if (!pxPlayer)
            return;
        unsigned int const uN = static_cast<unsigned int>(m_xZoomScales.size());
        unsigned int const uLevel = static_cast<unsigned int>(static_cast<float>(uN) * 0.5f);
        unsigned int const uZ = GetZoomLevel();
        float fDuration = -1.0f;
        float const fSpan = ZoomScale(uZ) - ZoomScale(uLevel);
        if (uN != 0 && uLevel != uZ && fSpan != 0.0f)
            fDuration = m_fZoomTransitionTime * std::fabs((m_xPosition.m_fZoom - ZoomScale(uLevel)) / fSpan);
        Tolva_Vector_3 const& rxPos = pxPlayer->GetCurrentPosition();
        InitialiseTransition(Tolva_Vector_2(rxPos.x, rxPos.z), uLevel, true, fDuration);
    }
}

// -- Multiple markers, tracking, the list toggle -------------------------------------------

void ZT_Actor_MainMap::RefreshMultipleMarkerTracker()
{
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    unsigned int const uLength = rxN.GetListLength();
    if (m_xMultipleMarkers.size() != uLength)
        m_xMultipleMarkers.assign(uLength, false);
    for (unsigned int u = 0; u < uLength; ++u)
    {
        ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
        if (!rxN.GetListEntry(u, xEntry) || !xEntry.IsObjectiveTextEntry())
            continue;
        ZT_ClientEntity_Objective const* const pxObjective = MainMapInputFindObjective(xEntry.m_uObjectiveGuid);
        if (!pxObjective || pxObjective->GetState() != 1 || pxObjective->GetNumMarkers() <= 1)
            continue;
        unsigned int uLive = 0;
        for (unsigned int m = 0; m < pxObjective->GetNumMarkers(); ++m)
            if (MainMapInputIsMarkerLive(pxObjective->GetMarker(m)))
                ++uLive;
        m_xMultipleMarkers[u] = uLive > 1;
    }
}

bool ZT_Actor_MainMap::EntryHasMultipleMarkers_Internal(unsigned int uEntry) const
{
    return uEntry < m_xMultipleMarkers.size() && m_xMultipleMarkers[uEntry];
}

bool ZT_Actor_MainMap::EntryHasMultipleMarkers(unsigned int uEntry)
{
    return s_pxMainMap && s_pxMainMap->EntryHasMultipleMarkers_Internal(uEntry);
}

void ZT_Actor_MainMap::ToggleSelectedPriority()
{
    if (!m_pxSelectedDot || !IsObjectiveDot(m_pxSelectedDot))
        return;
    MainMapInputMainNeighbours& rxN = MainMapInputMainNeighbours::Get();
    unsigned int const uObjective = static_cast<ZT_ObjectiveMapDot const*>(m_pxSelectedDot)->m_uObjectiveGuid;
    unsigned int const uMarker = m_pxSelectedDot->m_uGuid;
    rxN.MakeObjectiveMarkerPriority(uObjective, uMarker, !rxN.IsLocalPriorityMarker(uObjective, uMarker), true);
    PlayListboxNavigationSoundEvent();
}

void ZT_Actor_MainMap::UpdateObjectivePriorityInput()
{
    if (IsAuthentic())
        return;
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    if (!rxN.HasActionStarted(ACTION_TRACK) && !rxN.HasActionStarted(ACTION_TRACK_SECOND))
        return;
    if (m_pxSelectedDot && m_pxSelectedDot == m_pxHighlightedDot)
        ToggleSelectedPriority();
}

void ZT_Actor_MainMap::OnClickedListboxEntry()
{
    ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
    if (!ListEntry(s_iListboxHighlightedEntry, xEntry) || !xEntry.IsObjectiveTextEntry())
        return;
    if (MainMapInputMainNeighbours::Get().GetInputDevice() == MainMapInputDevice::Gamepad || IsAuthentic())
        return;
    ToggleSelectedPriority();
}

void ZT_Actor_MainMap::UpdateTrackPromptState()
{
    s_iTrackPromptState = 0;
    if (!m_pxSelectedDot || m_pxSelectedDot != m_pxHighlightedDot || !IsObjectiveDot(m_pxSelectedDot))
        return;
    unsigned int const uObjective = static_cast<ZT_ObjectiveMapDot const*>(m_pxSelectedDot)->m_uObjectiveGuid;
    s_iTrackPromptState = MainMapInputMainNeighbours::Get().IsLocalPriorityMarker(uObjective, m_pxSelectedDot->m_uGuid) ? 2 : 1;
}

void ZT_Actor_MainMap::UpdateObjectivesListToggle()
{
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    s_bObjectiveListEmpty = rxN.GetListLength() == 0;
    if (m_eMode == 1 || s_bObjectiveListEmpty || !rxN.HasActionStarted(ACTION_TOGGLE_OBJECTIVES))
        return;
    s_bObjectiveListboxVisible = !s_bObjectiveListboxVisible;
    InitialiseTransition((m_xPosition.m_xTopLeft + m_xPosition.m_xBottomRight) * 0.5f, GetZoomLevel(), false, m_fToggleTransitionTime);
}

// -- Restoring the selection, list changes -------------------------------------------------

void ZT_Actor_MainMap::RestoreSelection()
{
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    unsigned int const uLength = rxN.GetListLength();
    int iFirst = -1;
    for (unsigned int u = 0; u < uLength && iFirst < 0; ++u)
    {
        ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
        if (rxN.GetListEntry(u, xEntry) && xEntry.IsObjectiveTextEntry())
            iFirst = static_cast<int>(u);
    }
    s_iListboxHighlightedEntry = uLength > 0 ? iFirst : -1;
    if (uLength > 0)
    {
        unsigned int uDot = ZT_MapDot::kuNoGuid, uObjective = ZT_MapDot::kuNoGuid;
        ZT_MapDot* const pxDot =
            rxN.GetStoredSelection(uDot, uObjective) ? FindInList(uDot, m_xObjectiveDots) : nullptr;
        if (pxDot)
        {
            m_pxSelectedDot = pxDot;
            SelectIcon(pxDot);
            m_uSelectedObjective = uObjective;
            if (uObjective != ZT_MapDot::kuNoGuid)
                for (unsigned int u = 0; u < uLength; ++u)
                {
                    ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
                    if (rxN.GetListEntry(u, xEntry) && xEntry.IsObjectiveTextEntry() && xEntry.m_uObjectiveGuid == uObjective &&
                        xEntry.m_uState == 1)
                    {
                        s_iListboxHighlightedEntry = static_cast<int>(u);
                        break;
                    }
                }
        }
    }
    ZT_Actor_MainMap_Neighbours::ListEntry xHighlighted;
    SetListItem(ListEntry(s_iListboxHighlightedEntry, xHighlighted) ? xHighlighted.m_uObjectiveGuid : ZT_MapDot::kuNoGuid, false);
    SetSelectedIndexOfMapListbox(s_iListboxHighlightedEntry);
    RefreshMultipleMarkerTracker();
    s_iSelectedIconType = 0;
}

void ZT_Actor_MainMap::HandleObjectiveChanged_Internal()
{
    MainMapInputMainNeighbours const& rxN = MainMapInputMainNeighbours::Get();
    s_iListboxHighlightedEntry = -1;
    for (unsigned int u = 0; u < rxN.GetListLength(); ++u)
    {
        ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
        if (rxN.GetListEntry(u, xEntry) && xEntry.m_uObjectiveGuid == m_uSelectedObjective)
        {
            s_iListboxHighlightedEntry = static_cast<int>(u);
            break;
        }
    }
    SetSelectedIndexOfMapListbox(s_iListboxHighlightedEntry);
    RefreshMultipleMarkerTracker();
}

void ZT_Actor_MainMap::HandleObjectiveChanged()
{
    if (s_pxMainMap)
        s_pxMainMap->HandleObjectiveChanged_Internal();
}
