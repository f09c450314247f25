// The full-screen map: its spaces, set-up, per-frame skeleton, drawing,
// icons, validity and console names (navigation and selection:
// ZT_Actor_MainMap_Input.cpp).
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace ZT_Actor_MainMap_Local
{
namespace
{
using MainMapMapNeighbours = ZT_Actor_Map_Neighbours;
using MainMapMainNeighbours = ZT_Actor_MainMap_Neighbours;

constexpr unsigned int kuMissionBlueprintType = 0x85253153u;
constexpr unsigned int kuTooltipBlueprint = 0x5C400453u;
constexpr unsigned int kuAlliedAllegiance = 0xABAAAD87u;
constexpr unsigned int kuParamScrollSpeed = 0x3F25E53Bu;
constexpr unsigned int kuParamZoomLevels = 0x2285501Au;
// Zoom level u reads its scale from kuParamZoomScale0 + u, so this must stay the first of a run of
// consecutive ids: level 2 reads 0xA4D1F3AA.
constexpr unsigned int kuParamZoomScale0 = 0xA4D1F3A8u;
constexpr unsigned int kuParamZoomTransition = 0x40798435u;
constexpr unsigned int kuParamToggleTransition = 0xD2FB65F6u;
constexpr unsigned int kuParamTooltipFallbackPage = 0xC3488E25u;
constexpr unsigned int kuParamLevelName = 0x07D3E1FDu;

unsigned int MainMapHUDType()
{
    static unsigned int const s_uHash = Tolva_GetHashID("HUD");
    return s_uHash;
}

float MainMapViewW() { return static_cast<float>(Tolva_Viewport::GetWidth()); }
float MainMapViewH() { return static_cast<float>(Tolva_Viewport::GetHeight()); }
// A quotient that is 0 rather than a division by zero.
float MainMapSafeDiv(float fA, float fB) { return fB != 0.0f ? fA / fB : 0.0f; }

// Maps a world point through the view's corners onto its screen rectangle and returns a ratio of
// the viewport, not pixels. World y falls from top to bottom while screen y grows, hence the
// swapped subtraction. With a view from (-100, 100) to (100, -100) on a 1920 by 1080 rectangle,
// (50, 0) lands on pixel (1440, 540) and returns (0.75, 0.5). Points outside the view give ratios
// outside the rectangle; nothing is clamped here.
Tolva_Vector_2 MainMapWorldToScreen(ZT_Map_Position_Data const& rxV, Tolva_Vector_2 const& rxP)
{
    Tolva_Bounding_Rectangle const& rxS = rxV.m_xScreenRect;
    float const fPX = rxS.x0 + std::fabs(rxS.x1 - rxS.x0) * MainMapSafeDiv(rxP.x - rxV.m_xTopLeft.x, rxV.m_xBottomRight.x - rxV.m_xTopLeft.x);
    float const fPY = rxS.y0 + std::fabs(rxS.y1 - rxS.y0) * MainMapSafeDiv(rxV.m_xTopLeft.y - rxP.y, rxV.m_xTopLeft.y - rxV.m_xBottomRight.y);
    return Tolva_Vector_2(MainMapSafeDiv(fPX, MainMapViewW()), MainMapSafeDiv(fPY, MainMapViewH()));
}

// The type tag is what allows the static_cast to the image class in the drawing code, so this test
// has to come before such a cast. Null counts as not an image.
bool MainMapIsImage(Tolva_GUIMenu_Element_Base const* pxElement)
{
    return pxElement && pxElement->GetType() == Tolva_GUIMenu_Element_Image::kuType;
}

// Rectangles that merely touch count as overlapping: 0 to 10 and 10 to 20 share the edge at 10.
bool MainMapOverlaps(Tolva_Bounding_Rectangle const& rxA, Tolva_Bounding_Rectangle const& rxB)
{
    return rxA.x0 <= rxB.x1 && rxB.x0 <= rxA.x1 && rxA.y0 <= rxB.y1 && rxB.y0 <= rxA.y1;
}

Tolva_Bounding_Rectangle MainMapCentredOn(Tolva_Bounding_Rectangle const& rxBounds, Tolva_Vector_2 const& rxCentre)
{
    float const fHW = rxBounds.GetWidth() * 0.5f, fHH = rxBounds.GetHeight() * 0.5f;
    return Tolva_Bounding_Rectangle(rxCentre.x - fHW, rxCentre.y - fHH, rxCentre.x + fHW, rxCentre.y + fHH);
}

// The moved bounds are stored in the element, so its position from the layout is lost, but its
// size survives and the next call can read it again. The element must not be null.
void MainMapRenderCentred(Tolva_GUIMenu_Element_Base* pxElement, Tolva_Vector_2 const& rxCentre, unsigned int uMode)
{
    Tolva_Bounding_Rectangle const xBounds = MainMapCentredOn(pxElement->GetScaledWorldBounds(), rxCentre);
    pxElement->SetScaledWorldBounds(xBounds);
    pxElement->Render(uMode, xBounds);
}

bool MainMapIsTagged(ZT_ClientEntity_PhysicalObject const& rxObject)
{
    return rxObject.HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged);
}

float MainMapDistanceSq(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fX = rxA.x - rxB.x, fY = rxA.y - rxB.y, fZ = rxA.z - rxB.z;
    return fX * fX + fY * fY + fZ * fZ;
}

// Two steps: the mission blueprint names a map by hash, and that hash is then looked up among the
// HUD blueprints. Null comes back when the mission is missing, and whatever the second lookup
// gives otherwise.
Tolva_Blueprint const* MainMapMapBlueprint()
{
    MainMapMapNeighbours const& rxN = MainMapMapNeighbours::Get();
    Tolva_Blueprint const* const pxMission = rxN.FindBlueprint(kuMissionBlueprintType, ZT_Settings::GetBaseMissionHashID());
    if (!pxMission)
        return nullptr;
    static unsigned int const s_uMap = Tolva_GetHashID("Map");
    return rxN.FindBlueprint(MainMapHUDType(), pxMission->GetParameterAsHash(s_uMap, 0));
}

// -- Commands ------------------------------------------------------------------------------
bool MainMapCmd_Initialise(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Initialises the Main Map");
        return true;
    }
    return ZT_Actor_MainMap::Initialise();
}
bool MainMapCmd_Shutdown(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Shuts down the Main Map");
        return true;
    }
    ZT_Actor_MainMap::Shutdown();
    // Triggered after Shutdown, when the live map is already deleted.
    MainMapMainNeighbours::Get().TriggerObjectivesOverlay();
    return true;
}
bool MainMapCmd_Update(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Updates the map dots on the Main Map");
        return true;
    }
    return ZT_Actor_MainMap::GetLive() && ZT_Actor_MainMap::GetLive()->Update();
}
bool MainMapCmd_Render(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Renders the map dots on the Main Map");
        return true;
    }
    return ZT_Actor_MainMap::GetLive() && ZT_Actor_MainMap::GetLive()->Render();
}
bool MainMapCmd_DisplayLevelName(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Prints the level name");
        return true;
    }
    Tolva_Blueprint const* const pxMission =
        MainMapMapNeighbours::Get().FindBlueprint(kuMissionBlueprintType, ZT_Settings::GetBaseMissionHashID());
    if (!pxMission)
        return false;
    static unsigned int const s_uTextPage = Tolva_GetHashID("TextPage");
    unsigned int const uPage = pxMission->GetParameterAsHash(s_uTextPage, 0);
    unsigned int const uText = pxMission->GetParameterAsHash(kuParamLevelName, 0);
    MainMapMainNeighbours const& rxN = MainMapMainNeighbours::Get();
    if (rxN.IsValidString(uPage, uText))
    {
        // The level name goes in as an argument to %ls, so a percent sign in the text is printed
        // and not read as a format.
        Tolva_CommandConsole::Printf(L"%ls", rxN.GetString(uPage, uText));
        return true;
    }
    Tolva_CommandConsole::Printf(L"Couldn't find level name");
    return false;
}
bool MainMapCmd_IsObjectiveEntrySelected(int iEntry, bool bHelp, bool)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"This function returns 1 when the an element of the objective listbox is selected");
        return true;
    }
    // The sign is tested before the cast; as unsigned, -1 would become a huge index. An entry
    // outside the list makes the command fail without printing, while a valid one prints 0 or 1
    // and succeeds.
    if (iEntry < 0 || static_cast<unsigned int>(iEntry) >= MainMapMainNeighbours::Get().GetListLength())
        return false;
    Tolva_CommandConsole::Printf(L"%d", iEntry == ZT_Actor_MainMap::GetListboxHighlightedEntry() ? 1 : 0);
    return true;
}
bool MainMapCmd_PopulateTooltip(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"This function populates the text for the map tooltip");
        return true;
    }
    ZT_Actor_MainMap const* const pxMap = ZT_Actor_MainMap::GetLive();
    if (pxMap && pxMap->IsTooltipTextValid())
    {
        Tolva_CommandConsole::Printf(L"%ls", pxMap->GetTooltipString());
        return true;
    }
    Tolva_CommandConsole::Printf(L"");
    return false;
}
bool MainMapCmd_CanObjectiveEntryCycle(int iEntry, bool bHelp, bool)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"This function returns 1 when the an element of the objective listbox can be cycled");
        return true;
    }
    if (iEntry < 0 || static_cast<unsigned int>(iEntry) >= MainMapMainNeighbours::Get().GetListLength())
        return false;
    Tolva_CommandConsole::Printf(L"%d", ZT_Actor_MainMap::EntryHasMultipleMarkers(static_cast<unsigned int>(iEntry)) ? 1 : 0);
    return true;
}
bool MainMapPrintCrosshair(bool bHelp, wchar_t const* wszHelp, bool bX)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(wszHelp);
        return true;
    }
    ZT_Actor_MainMap const* const pxMap = ZT_Actor_MainMap::GetLive();
    float const fValue = pxMap ? (bX ? pxMap->GetPosition().m_xCursor.x : pxMap->GetPosition().m_xCursor.y) : 0.0f;
    Tolva_CommandConsole::Printf(L"%f", static_cast<double>(fValue));
    return true;
}
bool MainMapCmd_CrosshairX(bool bHelp)
{
    return MainMapPrintCrosshair(bHelp, L"Prints the horizontal position of the map cursor in [0,1] range", true);
}
bool MainMapCmd_CrosshairY(bool bHelp)
{
    return MainMapPrintCrosshair(bHelp, L"Prints the vertical position of the map cursor in [0,1] range", false);
}
bool MainMapCmd_IsScrollbarRequired(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Prints true if the listbox needs a scrollbar");
        return true;
    }
    Tolva_GUIMenu_Root const* const pxWidget = MainMapMainNeighbours::Get().GetWidget(6, ZT_Actor_MainMap::kuGUIPage);
    bool bRequired = false;
    // Only a list box has a display offset to ask for, so the type is checked before the cast. A
    // missing widget or one of another type prints 0, and a maximum offset above 0 means that the
    // list does not fit.
    if (pxWidget && pxWidget->GetType() == Tolva_GUIMenu_Widget_ListBox::kuType)
        bRequired = static_cast<Tolva_GUIMenu_Widget_ListBox const*>(pxWidget)->CalculateMaxDisplayListOffset() > 0.0f;
    Tolva_CommandConsole::Printf(L"%d", bRequired ? 1 : 0);
    return true;
}
bool MainMapCmd_OnClickedListboxEntry(bool bHelp)
{
    // This refusal comes before the help branch, so even the help text is withheld while clicks
    // are not accepted.
    if (!MainMapMainNeighbours::Get().AcceptsListboxClicks())
        return false;
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Toggles the tracked status of the currently selected listbox entry");
        return true;
    }
    if (ZT_Actor_MainMap* const pxMap = ZT_Actor_MainMap::GetLive())
        pxMap->OnClickedListboxEntry();
    return true;
}

// Pairs a console name with a handler taking just the help flag. Commands with an entry argument
// have another signature and are kept in a table of names alone.
struct MainMapCommandName
{
    wchar_t const* m_wszName;
    bool (*m_pfnCommand)(bool);
};
constexpr MainMapCommandName MainMapkaxCommands[] = {
    {L"ZT.MainMap.InitialiseMainMap", &MainMapCmd_Initialise},
    {L"ZT.MainMap.ShutdownMainMap", &MainMapCmd_Shutdown},
    {L"ZT.MainMap.UpdateMainMap", &MainMapCmd_Update},
    {L"ZT.MainMap.RenderMainMap", &MainMapCmd_Render},
    {L"ZT.MainMap.DisplayLevelName", &MainMapCmd_DisplayLevelName},
    {L"ZT.MainMap.PopulateTooltip", &MainMapCmd_PopulateTooltip},
    {L"ZT.MainMap.Crosshair.X.Position", &MainMapCmd_CrosshairX},
    {L"ZT.MainMap.Crosshair.Y.Position", &MainMapCmd_CrosshairY},
    {L"ZT.MainMap.IsScrollbarRequired", &MainMapCmd_IsScrollbarRequired},
    {L"ZT.MainMap.OnClickedListboxEntry", &MainMapCmd_OnClickedListboxEntry},
};
// The order matters: AddCmdsAndVars binds index 0 to the selection test and index 1 to the cycling
// test.
constexpr wchar_t const* MainMapkawszIntCommands[] = {L"ZT.MainMap.IsObjectiveEntrySelected", L"ZT.MainMap.CanObjectiveEntryCycle"};
// AddCmdsAndVars addresses these names by index, 0 to 7, and gives each its static and range
// there. Inserting or moving a name without changing those calls would bind it to the wrong
// variable.
constexpr wchar_t const* MainMapkawszVariables[] = {
    L"ZT.MainMap.SelectedListboxEntry",        L"ZT.MainMap.SelectedIconType",
    L"ZT.MainMap.TooltipTimeline",             L"ZT.MainMap.ObjectivesListVisible",
    L"ZT.MainMap.ObjectiveDescriptionVisible", L"ZT.MainMap.ObjectiveListEmpty",
    L"ZT.MainMap.ListboxToggleAnimator",       L"ZT.MainMap.TrackPromptState",
};
}  // namespace
}  // namespace ZT_Actor_MainMap_Local

using namespace ZT_Actor_MainMap_Local;

// -- The view state ------------------------------------------------------------------------

void ZT_Map_Position_Data::Interpolate(ZT_Map_Position_Data const& rxFrom, ZT_Map_Position_Data const& rxTo, float fT,
                                       ZT_Actor_MainMap const& rxMap)
{
    // Plain linear blends with no clamp on fT: 0 gives the first state, 1 the second, and a zoom
    // going from 1 to 3 stands at 1.5 when fT is 0.25.
    auto const Lerp2 = [fT](Tolva_Vector_2 const& rxA, Tolva_Vector_2 const& rxB) { return rxA + (rxB - rxA) * fT; };
    auto const LerpF = [fT](float fA, float fB) { return fA + (fB - fA) * fT; };
    m_xTopLeft = Lerp2(rxFrom.m_xTopLeft, rxTo.m_xTopLeft);
    m_xBottomRight = Lerp2(rxFrom.m_xBottomRight, rxTo.m_xBottomRight);
    m_xCursor = Lerp2(rxFrom.m_xCursor, rxTo.m_xCursor);
    m_xScreenRect = Tolva_Bounding_Rectangle(LerpF(rxFrom.m_xScreenRect.x0, rxTo.m_xScreenRect.x0),
                                             LerpF(rxFrom.m_xScreenRect.y0, rxTo.m_xScreenRect.y0),
                                             LerpF(rxFrom.m_xScreenRect.x1, rxTo.m_xScreenRect.x1),
                                             LerpF(rxFrom.m_xScreenRect.y1, rxTo.m_xScreenRect.y1));
    m_fZoom = LerpF(rxFrom.m_fZoom, rxTo.m_fZoom);
    Tolva_Vector_2 const& rxTL = rxMap.GetMapTopLeft();
    Tolva_Vector_2 const& rxBR = rxMap.GetMapBottomRight();
    // Taking the min and max of both corners makes the clamp work whichever way the map's axes
    // run, as it does for world y, which falls from the top corner to the bottom one.
    auto const Clamp = [&](Tolva_Vector_2 xP) {
        xP.x = std::min(std::max(xP.x, std::min(rxTL.x, rxBR.x)), std::max(rxTL.x, rxBR.x));
        xP.y = std::min(std::max(xP.y, std::min(rxBR.y, rxTL.y)), std::max(rxBR.y, rxTL.y));
        return xP;
    };
    // The texture rectangle is not blended but derived from the blended view, so the corners and
    // the screen rectangle have to be set before this point. It covers just the part of the view
    // that lies on the map: for a map from -100 to 100 and a view from -150 to 150 across 1920
    // pixels, the left edge is clamped to -100 and lands on pixel 320.
    Tolva_Vector_2 const xA = MainMapWorldToScreen(*this, Clamp(m_xTopLeft));
    Tolva_Vector_2 const xB = MainMapWorldToScreen(*this, Clamp(m_xBottomRight));
    m_xTextureRect = Tolva_Bounding_Rectangle(xA.x * MainMapViewW(), xA.y * MainMapViewH(), xB.x * MainMapViewW(), xB.y * MainMapViewH());
}

// -- Life cycle ----------------------------------------------------------------------------

ZT_Actor_MainMap::ZT_Actor_MainMap()
{
    m_eGUIPage = kuGUIPage;
    // The pool is a class static, made by the first map that finds none. Its element size of 64 is
    // the limit that AllocateNPCMapDot checks at compile time.
    if (!s_pxMainMapDotListMempool)
        s_pxMainMapDotListMempool = new Tolva_Mempool(64, kuNPCDotCapacity, Tolva_Allocator::DefaultAllocator(), false);
    // The height test keeps a viewport without height from dividing by zero; the map then stays in
    // its normal layout. Wide mode confines the map to the middle third of the viewport.
    float const fH = MainMapViewH();
    if (fH > 0.0f && MainMapViewW() / fH > Tolva_Viewport::s_fMinEyefinityAspectRatio)
        m_uFlags |= kuFlagWide;
}

ZT_Actor_MainMap::~ZT_Actor_MainMap()
{
    // The NPC dots live in the pool: the vector forgets them before it goes.
    m_xNPCDots.Clear();
    if (s_pxMainMapDotListMempool)
    {
        s_pxMainMapDotListMempool->Reset();
        delete s_pxMainMapDotListMempool;
        s_pxMainMapDotListMempool = nullptr;
    }
    // The live pointer is cleared only if it names this object, so destroying some other instance
    // leaves the live map reachable.
    if (s_pxMainMap == this)
        s_pxMainMap = nullptr;
}

bool ZT_Actor_MainMap::Initialise()
{
    // The old map has to be gone before the new one is built. Its destructor deletes the shared
    // NPC pool, and the constructor makes a pool only when none exists; in the other order the new
    // map would lose the pool it relies on.
    delete s_pxMainMap;
    s_pxMainMap = nullptr;
    MainMapMainNeighbours& rxN = MainMapMainNeighbours::Get();
    rxN.ActivateControlMap();
    s_pxMainMap = rxN.IsFrontEnd() ? new ZT_Actor_MainMap_FrontEnd() : new ZT_Actor_MainMap();
    s_pxMainMap->Initialise_Internal();
    rxN.ReportMapOpened();
    return true;
}

void ZT_Actor_MainMap::Shutdown()
{
    MainMapMainNeighbours& rxN = MainMapMainNeighbours::Get();
    // The control map is switched off even when no map is live, so a repeated shutdown still
    // reaches this call but does nothing further.
    rxN.DeactivateControlMap();
    if (!s_pxMainMap)
        return;
    // The selection is handed over only while the local player has an actor, and before the
    // delete, because both values are read from the map. No selected dot is stored as kuNoGuid.
    if (MainMapMapNeighbours::Get().GetLocalPlayerActor())
        rxN.StoreSelection(s_pxMainMap->m_uSelectedObjective,
                           s_pxMainMap->m_pxSelectedDot ? s_pxMainMap->m_pxSelectedDot->m_uGuid : ZT_MapDot::kuNoGuid);
    // The zoom level outlives the map in a static, and InitialiseBlueprintedValues picks it up
    // when the map is next opened.
    s_iCachedZoomLevel = static_cast<int>(s_pxMainMap->GetZoomLevel());
    delete s_pxMainMap;
    s_pxMainMap = nullptr;
    s_bObjectiveListboxVisible = false;
    rxN.TriggerMapClosed();
}

void ZT_Actor_MainMap::ResetStaticData()
{
    s_iListboxHighlightedEntry = -1;
    // -1 means that no level is remembered, so the next map starts at its last zoom level.
    s_iCachedZoomLevel = -1;
    s_iSelectedIconType = 0;
    s_fTooltipTimeLine = 0.0f;
    s_bObjectiveListboxVisible = s_bObjectiveDescriptionVisible = s_bObjectiveListEmpty = false;
    s_fListboxToggleAnimator = 0.0f;
    s_iTrackPromptState = 0;
}

void ZT_Actor_MainMap::AddCmdsAndVars()
{
    for (MainMapCommandName const& rxCommand : MainMapkaxCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.m_wszName, rxCommand.m_pfnCommand);
    Tolva_CommandConsole::AddCmd(MainMapkawszIntCommands[0], &MainMapCmd_IsObjectiveEntrySelected);
    Tolva_CommandConsole::AddCmd(MainMapkawszIntCommands[1], &MainMapCmd_CanObjectiveEntryCycle);
    Tolva_CommandConsole::AddVar(MainMapkawszVariables[0], &s_iListboxHighlightedEntry, -1, 20);
    Tolva_CommandConsole::AddVar(MainMapkawszVariables[1], &s_iSelectedIconType, 0, 15);
    Tolva_CommandConsole::AddVar(MainMapkawszVariables[2], &s_fTooltipTimeLine, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(MainMapkawszVariables[3], &s_bObjectiveListboxVisible);
    Tolva_CommandConsole::AddVar(MainMapkawszVariables[4], &s_bObjectiveDescriptionVisible);
    Tolva_CommandConsole::AddVar(MainMapkawszVariables[5], &s_bObjectiveListEmpty);
    Tolva_CommandConsole::AddVar(MainMapkawszVariables[6], &s_fListboxToggleAnimator, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(MainMapkawszVariables[7], &s_iTrackPromptState, 0, 5);
}

void ZT_Actor_MainMap::RemoveCmdsAndVars()
{
    // Each name is checked first, so this can run when some or all of the names were not
    // registered.
    for (MainMapCommandName const& rxCommand : MainMapkaxCommands)
        if (Tolva_CommandConsole::CmdExists(rxCommand.m_wszName))
            Tolva_CommandConsole::RemoveCmd(rxCommand.m_wszName);
    for (wchar_t const* wszName : MainMapkawszIntCommands)
        if (Tolva_CommandConsole::CmdExists(wszName))
            Tolva_CommandConsole::RemoveCmd(wszName);
    for (wchar_t const* wszName : MainMapkawszVariables)
        if (Tolva_CommandConsole::VarExists(wszName))
            Tolva_CommandConsole::RemoveVar(wszName);
}

unsigned int ZT_Actor_MainMap::GetSelectedObjectiveMarkerGuid()
{
    return s_pxMainMap && s_pxMainMap->m_pxSelectedDot ? s_pxMainMap->m_pxSelectedDot->m_uGuid : ZT_MapDot::kuNoGuid;
}

void ZT_Actor_MainMap::PlayListboxNavigationSoundEvent() { MainMapMainNeighbours::Get().PlayNavigationSound(); }

bool ZT_Actor_MainMap::IsAuthentic() const
{
    return IsAuthenticDifficultyHash(MainMapMapNeighbours::Get().GetDifficultyHash());
}

bool ZT_Actor_MainMap::IsObjectiveDot(ZT_MapDot const* pxDot) const
{
    // The guid finds a candidate, and the pointer comparison then proves that this very dot
    // belongs to the objective list. A matching guid alone would also accept a dot of another kind
    // for the same entity.
    return pxDot && FindInList(pxDot->m_uGuid, m_xObjectiveDots) == pxDot;
}

Tolva_GUIMenu_Element_Base* ZT_Actor_MainMap::PageElement(unsigned int uWidget) const
{
    // Goes through m_eGUIPage, so the same widget numbers are looked up on whichever page the
    // constructor chose.
    return MainMapMainNeighbours::Get().GetElement(uWidget, m_eGUIPage);
}

// -- Spaces --------------------------------------------------------------------------------

void ZT_Actor_MainMap::WorldSpaceToScreenSpace(Tolva_Vector_2& rxPoint) const { rxPoint = MainMapWorldToScreen(m_xPosition, rxPoint); }

// The inverse of WorldSpaceToScreenSpace, taking a viewport ratio. With the view from (-100, 100)
// to (100, -100) filling a 1920 by 1080 viewport, (0.75, 0.5) becomes pixel (1440, 540) and then
// world (50, 0). A screen rectangle without width or height yields the top left corner on that
// axis.
void ZT_Actor_MainMap::ScreenSpaceToWorldSpace(Tolva_Vector_2& rxPoint) const
{
    ZT_Map_Position_Data const& rxV = m_xPosition;
    Tolva_Bounding_Rectangle const& rxS = rxV.m_xScreenRect;
    float const fPX = rxPoint.x * MainMapViewW(), fPY = rxPoint.y * MainMapViewH();
    rxPoint.x = rxV.m_xTopLeft.x + (rxV.m_xBottomRight.x - rxV.m_xTopLeft.x) * MainMapSafeDiv(fPX - rxS.x0, std::fabs(rxS.x1 - rxS.x0));
    rxPoint.y = rxV.m_xTopLeft.y - (rxV.m_xTopLeft.y - rxV.m_xBottomRight.y) * MainMapSafeDiv(fPY - rxS.y0, std::fabs(rxS.y1 - rxS.y0));
}

// Measures against the whole map, not the current view, and gives 0 to 1 across the level texture.
// In y both differences are negative and the signs cancel: with the map from 100 down to -100, a y
// of 50 gives -50 / -200 = 0.25.
void ZT_Actor_MainMap::WorldSpaceToTextureSpace(Tolva_Vector_2& rxPoint) const
{
    rxPoint.x = MainMapSafeDiv(rxPoint.x - m_xMapTopLeft.x, m_xMapBottomRight.x - m_xMapTopLeft.x);
    rxPoint.y = MainMapSafeDiv(rxPoint.y - m_xMapTopLeft.y, m_xMapBottomRight.y - m_xMapTopLeft.y);
}

void ZT_Actor_MainMap::RatioToPixels(Tolva_Vector_2& rxPoint) const
{
    rxPoint.x *= MainMapViewW();
    rxPoint.y *= MainMapViewH();
}

void ZT_Actor_MainMap::PixelsToRatio(Tolva_Vector_2& rxPoint) const
{
    rxPoint.x = MainMapSafeDiv(rxPoint.x, MainMapViewW());
    rxPoint.y = MainMapSafeDiv(rxPoint.y, MainMapViewH());
}

// Clamps each corner on its own, so a view reaching past the box shrinks. That suits finding the
// visible part of the map; code that moves the view needs the variant that keeps the extents. The
// box's top y must be the larger one.
void ZT_Actor_MainMap::ClampCoordinatesToBox(Tolva_Vector_2& rxTL, Tolva_Vector_2& rxBR, Tolva_Vector_2 const& rxBoxTL,
                                             Tolva_Vector_2 const& rxBoxBR)
{
    for (Tolva_Vector_2* pxP : {&rxTL, &rxBR})
    {
        pxP->x = std::min(std::max(pxP->x, rxBoxTL.x), rxBoxBR.x);
        pxP->y = std::min(std::max(pxP->y, rxBoxBR.y), rxBoxTL.y);
    }
}

// Keeps the size of the view and changes just its place. A view larger than the box on an axis is
// centred over it: 300 wide over a box from -100 to 100 has an excess of 100 and becomes -150 to
// 150. A smaller view is pushed back inside by the amount it sticks out: -130 to -30 moves right
// by 30 to -100 to 0. The two axes are handled separately.
void ZT_Actor_MainMap::ClampCoordinatesToBoxMaintainingExtents(Tolva_Vector_2& rxTL, Tolva_Vector_2& rxBR,
                                                               Tolva_Vector_2 const& rxBoxTL, Tolva_Vector_2 const& rxBoxBR)
{
    float const fExcessX = (rxBR.x - rxTL.x) - (rxBoxBR.x - rxBoxTL.x);
    if (fExcessX > 0.0f)
    {
        rxTL.x = rxBoxTL.x - fExcessX * 0.5f;
        rxBR.x = rxBoxBR.x + fExcessX * 0.5f;
    }
    else
    {
        // As the view is no wider than the box here, it can stick out on one side at most, and the
        // push from one side cannot carry it past the other.
        float const fRight = rxBoxTL.x - rxTL.x;
        if (fRight > 0.0f)
        {
            rxTL.x += fRight;
            rxBR.x += fRight;
        }
        float const fLeft = rxBR.x - rxBoxBR.x;
        if (fLeft > 0.0f)
        {
            rxTL.x -= fLeft;
            rxBR.x -= fLeft;
        }
    }
    // The same for y with the signs turned, as the top is the larger value. A view from 120 to 20
    // over a box from 100 to -100 sticks out by 20 and moves down to 100 to 0.
    float const fExcessY = (rxTL.y - rxBR.y) - (rxBoxTL.y - rxBoxBR.y);
    if (fExcessY > 0.0f)
    {
        rxTL.y = rxBoxTL.y + fExcessY * 0.5f;
        rxBR.y = rxBoxBR.y - fExcessY * 0.5f;
    }
    else
    {
        float const fDown = rxTL.y - rxBoxTL.y;
        if (fDown > 0.0f)
        {
            rxTL.y -= fDown;
            rxBR.y -= fDown;
        }
        float const fUp = rxBoxBR.y - rxBR.y;
        if (fUp > 0.0f)
        {
            rxTL.y += fUp;
            rxBR.y += fUp;
        }
    }
}

void ZT_Actor_MainMap::ClampToOuterZone(Tolva_Vector_2& rxRatio) const
{
    rxRatio.x = std::min(std::max(rxRatio.x, m_xOuterZone.x0), m_xOuterZone.x1);
    rxRatio.y = std::min(std::max(rxRatio.y, m_xOuterZone.y0), m_xOuterZone.y1);
}

void ZT_Actor_MainMap::ClampToInnerZone(Tolva_Vector_2& rxRatio) const
{
    rxRatio.x = std::min(std::max(rxRatio.x, m_xInnerZone.x0), m_xInnerZone.x1);
    rxRatio.y = std::min(std::max(rxRatio.y, m_xInnerZone.y0), m_xInnerZone.y1);
}

bool ZT_Actor_MainMap::InScrollingRegion(Tolva_Vector_2 const& rxRatio) const
{
    // The scrolling region is the frame between the two zones; the middle does not scroll, nor
    // does anything outside the outer zone.
    return m_xOuterZone.Contains(rxRatio) && !m_xInnerZone.Contains(rxRatio);
}

void ZT_Actor_MainMap::MoveMap(Tolva_Vector_2 const& rxDelta)
{
    m_xPosition.m_xTopLeft += rxDelta;
    m_xPosition.m_xBottomRight += rxDelta;
    // Both corners moved by the same amount and the clamp keeps the extents, so panning against
    // the edge of the map stops there without changing the zoom.
    ClampCoordinatesToBoxMaintainingExtents(m_xPosition.m_xTopLeft, m_xPosition.m_xBottomRight, m_xMapTopLeft, m_xMapBottomRight);
}

bool ZT_Actor_MainMap::CrosshairIsOnMap() const
{
    if (!m_pxBackground)
        return false;
    // The cursor is kept in world units while widget bounds are pixels, so it passes through the
    // viewport ratio first. The member is copied because the conversions work in place.
    Tolva_Vector_2 xCursor = m_xPosition.m_xCursor;
    WorldSpaceToScreenSpace(xCursor);
    RatioToPixels(xCursor);
    return m_pxBackground->GetScaledWorldBounds().Contains(xCursor);
}

// -- Set-up --------------------------------------------------------------------------------

void ZT_Actor_MainMap::FindStoredWidgets()
{
    m_pxPage = PageElement(1);
    m_pxBackground = PageElement(2);
    m_pxCrosshair = PageElement(3);
    m_pxTooltip = PageElement(4);
    m_pxVignette = PageElement(5);
    // Without the panel the previous right edge is kept, so the layout sums still have a value to
    // work with.
    if (Tolva_GUIMenu_Element_Base const* const pxPanel = PageElement(7))
        m_fListPanelRight = pxPanel->GetScaledWorldBounds().x1;
}

// The order carries dependencies. The widgets come first, because InitialiseMapPosition does
// nothing without the background. The blueprint values and the user resolution come next, because
// the position is computed from the texture size, the map corners and the zoom scale. The
// selection is restored last, against a finished view. Update runs all of this again when the
// layout or the viewport changes.
void ZT_Actor_MainMap::Initialise_Internal()
{
    ZT_Actor_Map::Initialise_Internal();
    m_eMode = 0;
    MainMapMainNeighbours& rxN = MainMapMainNeighbours::Get();
    m_uLevelMapTexture = rxN.GetLevelMapTexture();
    FindStoredWidgets();
    InitialiseBlueprintedValues();
    InitialiseUserResolution();
    InitialiseMapPosition(true, true, false, Tolva_Vector_2());
    InitialiseMovementZones();
    RestoreSelection();
    if (rxN.GetInputDevice() == MainMapMainNeighbours::Device::Gamepad)
        m_uFlags |= kuFlagGamepad;
    else
        m_uFlags &= static_cast<unsigned char>(~kuFlagGamepad);
}

void ZT_Actor_MainMap::InitialiseBlueprintedValues()
{
    // Without a blueprint every value stays as it was, including the zoom scales and the level.
    Tolva_Blueprint const* const pxMap = MainMapMapBlueprint();
    if (!pxMap)
        return;
    // A texture size of 0 or equal corners would divide every conversion by
    // zero: such values keep what the map had.
    Tolva_Vector_2 const xSize(pxMap->GetParameterAsFloat(0x47903EA6u, 0.0f), pxMap->GetParameterAsFloat(0x47903EA7u, 0.0f));
    if (xSize.x != 0.0f && xSize.y != 0.0f)
        m_xTextureSize = xSize;
    Tolva_Vector_2 const xTL(pxMap->GetParameterAsFloat(0xADD6100Au, 0.0f), pxMap->GetParameterAsFloat(0xADD6100Bu, 0.0f));
    Tolva_Vector_2 const xBR(pxMap->GetParameterAsFloat(0x817A50BFu, 0.0f), pxMap->GetParameterAsFloat(0x817A50C0u, 0.0f));
    if (xTL.x != xBR.x && xTL.y != xBR.y)
    {
        m_xMapTopLeft = xTL;
        m_xMapBottomRight = xBR;
    }
    m_fScrollSpeed = pxMap->GetParameterAsFloat(kuParamScrollSpeed, 10.0f);
    int const iLevels = pxMap->GetParameterAsInt(kuParamZoomLevels, 1);
    // A count of 0 leaves the scales and the level alone, while a negative one is raised to 1. The
    // list is rebuilt from empty, so running the set-up again does not add the scales twice.
    if (iLevels != 0)
    {
        // The level lives in three bits: 1 to 8 levels.
        unsigned int const uLevels = static_cast<unsigned int>(std::min(std::max(iLevels, 1), static_cast<int>(kuMaxZoomLevels)));
        m_xZoomScales.clear();
        for (unsigned int u = 0; u < uLevels; ++u)
            m_xZoomScales.push_back(pxMap->GetParameterAsFloat(kuParamZoomScale0 + u, 1.0f));
        // A remembered level counts only if this map has it; otherwise the last one is used. With
        // three levels a cached 1 is restored, while -1 or 5 starts at level 2.
        SetZoomLevel(s_iCachedZoomLevel >= 0 && s_iCachedZoomLevel < static_cast<int>(uLevels) ? static_cast<unsigned int>(s_iCachedZoomLevel)
                                                                                               : uLevels - 1);
    }
    m_fZoomTransitionTime = pxMap->GetParameterAsFloat(kuParamZoomTransition, 0.2f);
    m_fToggleTransitionTime = pxMap->GetParameterAsFloat(kuParamToggleTransition, 0.5f);
}

void ZT_Actor_MainMap::InitialiseUserResolution()
{
    float fA = MainMapMainNeighbours::Get().GetPhysicalAspectRatio();
    // In wide mode the map uses a third of the width, so the aspect ratio that matters is that of
    // the third: 48:9 becomes 16:9.
    if (IsWide())
        fA /= 3.0f;
    if (!(fA > 0.0f))
        return;
    // The longer side is set to 1920 and the other follows the ratio: 16:9 gives 1920 by 1080, and
    // 0.5 gives 960 by 1920.
    m_xUserResolution = fA >= 1.0f ? Tolva_Vector_2(1920.0f, 1920.0f / fA) : Tolva_Vector_2(1920.0f * fA, 1920.0f);
}

void ZT_Actor_MainMap::InitialiseMapPosition(bool bCentreOnPlayer, bool bCursorToCentre, bool bUseCentre,
                                             Tolva_Vector_2 const& rxCentre)
{
    if (!m_pxBackground)
        return;
    // The size starts as the share of the map texture that fits the screen at one texel per pixel,
    // and the zoom scale multiplies it. A 1920 pixel width over a 2048 texture is 0.9375, so a
    // scale of 0.5 shows about 47 percent of the map's width. A larger scale therefore shows more
    // of the map.
    Tolva_Vector_2 xSize(MainMapSafeDiv(m_xUserResolution.x, m_xTextureSize.x), MainMapSafeDiv(m_xUserResolution.y, m_xTextureSize.y));
    float const fZoom = ZoomScale(GetZoomLevel());
    m_xPosition.m_fZoom = fZoom;
    xSize *= fZoom;

    Tolva_Vector_2 xCentre = m_xPosition.m_xCursor;
    // An explicit centre beats the player, and the player beats the cursor, which is the default.
    // If the player is asked for but has no actor, the middle of the map is used.
    if (bUseCentre)
        xCentre = rxCentre;
    else if (bCentreOnPlayer)
    {
        ZT_ClientEntity_Actor const* const pxActor = MainMapMapNeighbours::Get().GetLocalPlayerActor();
        if (pxActor)
            xCentre = Tolva_Vector_2(pxActor->GetCurrentPosition().x, pxActor->GetCurrentPosition().z);
        else
            xCentre = (m_xMapTopLeft + m_xMapBottomRight) * 0.5f;
    }
    if (bCursorToCentre)
        m_xPosition.m_xCursor = xCentre;
    else
    {
        // The cursor is clamped in screen space with the view as it still stands; the new screen
        // rectangle and corners are set further down. SetNewMapPosition then treats the cursor
        // once more with the new view.
        Tolva_Vector_2 xCursor = m_xPosition.m_xCursor;
        WorldSpaceToScreenSpace(xCursor);
        ClampToOuterZone(xCursor);
        ScreenSpaceToWorldSpace(xCursor);
        m_xPosition.m_xCursor = xCursor;
    }
    // May also narrow xSize when the objectives list is open, so it has to run before the size is
    // turned into world units. The movement zones after it are built from the texture rectangle
    // written here.
    CalculateMapSizeOnScreen(xSize, m_xPosition.m_xTextureRect, m_xPosition.m_xScreenRect);
    InitialiseMovementZones();
    // Turns the share of the map into world units: 0.5 of a map 1000 units wide is a view 500
    // wide. The y difference is reversed to keep the height positive.
    xSize.x *= m_xMapBottomRight.x - m_xMapTopLeft.x;
    xSize.y *= m_xMapTopLeft.y - m_xMapBottomRight.y;
    SetNewMapPosition(xCentre, xSize, bCursorToCentre);
}

void ZT_Actor_MainMap::CalculateMapSizeOnScreen(Tolva_Vector_2& rxSize, Tolva_Bounding_Rectangle& rxTextureRect,
                                                Tolva_Bounding_Rectangle& rxScreenRect) const
{
    float const fW = MainMapViewW(), fH = MainMapViewH();
    rxScreenRect = Tolva_Bounding_Rectangle(0.0f, 0.0f, fW, fH);
    if (IsWide())
    {
        rxScreenRect.x0 = fW / 3.0f;
        rxScreenRect.x1 = 2.0f * fW / 3.0f;
    }
    // The share of the map area that the list covers. In wide mode the panel edge is measured
    // within the middle third: for a width of 5760 and an edge at 2880, 3 * 0.5 - 1 = 0.5, halfway
    // through the span from 1920 to 3840.
    float const fList = IsWide() ? 3.0f * MainMapSafeDiv(m_fListPanelRight, fW) - 1.0f : MainMapSafeDiv(m_fListPanelRight, fW);
    if (s_bObjectiveListboxVisible)
    {
        // The visible share shrinks along with the screen rectangle, so opening the list does not
        // rescale the map. With the edge at 480 of 1920 both go down to 75 percent, and the pixels
        // per world unit stay the same.
        rxSize.x *= 1.0f - fList;
        rxScreenRect.x0 = m_fListPanelRight;
    }
    float const fCX = (rxScreenRect.x0 + rxScreenRect.x1) * 0.5f, fCY = (rxScreenRect.y0 + rxScreenRect.y1) * 0.5f;
    // Dividing the screen size by the visible share gives the size of the whole map in pixels:
    // 1920 at a share of 0.5 is 3840. At a share above 1 the whole map is smaller than the screen
    // and leaves a border.
    float const fHW = MainMapSafeDiv(std::fabs(rxScreenRect.GetWidth()), rxSize.x) * 0.5f;
    float const fHH = MainMapSafeDiv(std::fabs(rxScreenRect.GetHeight()), rxSize.y) * 0.5f;
    Tolva_Bounding_Rectangle const xWhole(fCX - fHW, fCY - fHH, fCX + fHW, fCY + fHH);
    // The texture rectangle is the whole map cut to the screen rectangle. Without an overlap it
    // collapses to a single point, so its width and height are 0.
    if (MainMapOverlaps(xWhole, rxScreenRect))
        rxTextureRect = Tolva_Bounding_Rectangle(std::max(xWhole.x0, rxScreenRect.x0), std::max(xWhole.y0, rxScreenRect.y0),
                                                 std::min(xWhole.x1, rxScreenRect.x1), std::min(xWhole.y1, rxScreenRect.y1));
    else
        rxTextureRect = Tolva_Bounding_Rectangle(xWhole.x0, xWhole.y0, xWhole.x0, xWhole.y0);
}

void ZT_Actor_MainMap::InitialiseMovementZones()
{
    float const fW = MainMapViewW(), fH = MainMapViewH();
    Tolva_Bounding_Rectangle const& rxTex = m_xPosition.m_xTextureRect;
    if (IsGamepad())
    {
        // With a gamepad the outer zone follows the drawn map, so the cursor is held on it. With
        // other devices it spans the full width, or the middle third in wide mode, and the pointer
        // can also scroll from beside the map.
        m_xOuterZone.x0 = MainMapSafeDiv(rxTex.x0, fW);
        m_xOuterZone.x1 = MainMapSafeDiv(rxTex.x1, fW);
    }
    else
    {
        m_xOuterZone.x0 = IsWide() ? 1.0f / 3.0f : 0.0f;
        m_xOuterZone.x1 = IsWide() ? 2.0f / 3.0f : 1.0f;
    }
    m_xOuterZone.y0 = MainMapSafeDiv(rxTex.y0, fH);
    m_xOuterZone.y1 = MainMapSafeDiv(rxTex.y1, fH);
    // The width of the scrolling frame as a share of the viewport. In wide mode the x margin is
    // divided by 3, since the zone is itself a third of the width: 0.15 becomes 0.05 and covers
    // the same part of the zone.
    float const fM = IsGamepad() ? 0.15f : 0.03f;
    float const fMX = IsWide() ? fM / 3.0f : fM;
    m_xInnerZone = Tolva_Bounding_Rectangle(m_xOuterZone.x0 + fMX, m_xOuterZone.y0 + fM, m_xOuterZone.x1 - fMX, m_xOuterZone.y1 - fM);
}

void ZT_Actor_MainMap::SetNewMapPosition(Tolva_Vector_2 const& rxCentre, Tolva_Vector_2 const& rxSize, bool bCursorToCentre)
{
    m_xPosition.m_xTopLeft = rxCentre + Tolva_Vector_2(-0.5f * rxSize.x, 0.5f * rxSize.y);
    m_xPosition.m_xBottomRight = rxCentre + Tolva_Vector_2(0.5f * rxSize.x, -0.5f * rxSize.y);
    // Near an edge of the map the view is pushed back inside, so the centre asked for need not be
    // the centre shown.
    ClampCoordinatesToBoxMaintainingExtents(m_xPosition.m_xTopLeft, m_xPosition.m_xBottomRight, m_xMapTopLeft, m_xMapBottomRight);
    MainMapMainNeighbours const& rxN = MainMapMainNeighbours::Get();
    if (IsGamepad())
    {
        if (bCursorToCentre)
            m_xPosition.m_xCursor = rxCentre;
        else
        {
            // The cursor is converted with the corners just set, so one that the new view left
            // behind is brought back to the edge of the inner zone.
            Tolva_Vector_2 xCursor = m_xPosition.m_xCursor;
            WorldSpaceToScreenSpace(xCursor);
            ClampToInnerZone(xCursor);
            ScreenSpaceToWorldSpace(xCursor);
            m_xPosition.m_xCursor = xCursor;
        }
        return;
    }
    Tolva_Vector_2 xCursor;
    // Outside gamepad mode the cursor follows the pointing device and bCursorToCentre has no say.
    // A touch device without an active mapping 0 leaves the cursor where it was.
    if (rxN.GetInputDevice() == MainMapMainNeighbours::Device::Touch)
    {
        MainMapMainNeighbours::TouchMapping xPan;
        if (!rxN.GetTouchMapping(0, xPan))
            return;
        xCursor = xPan.m_xPosition;
    }
    else
        xCursor = rxN.GetCursorRatio();
    // The pointer has not moved on screen but the view has, so its world position is worked out
    // again with the new corners.
    ScreenSpaceToWorldSpace(xCursor);
    m_xPosition.m_xCursor = xCursor;
}

// -- Display parameters --------------------------------------------------------------------

void ZT_Actor_MainMap::SetInitialLevelAreaDisplayParameters()
{
    m_bShowObjectives = true;
    BuildObjectivesList();
}

void ZT_Actor_MainMap::SetAuthenticDifficultyDisplayParameters()
{
    unsigned int const uMode = MainMapMapNeighbours::Get().GetGameMode();
    // In other game modes nothing is enabled here.
    if (uMode == GAMEMODE_SURVIVAL || uMode == GAMEMODE_OVERWATCH || uMode == GAMEMODE_CAMPAIGN)
    {
        m_bShowObjectives = true;
        BuildObjectivesList();
    }
}

void ZT_Actor_MainMap::SetDefaultDisplayParameters()
{
    MainMapMapNeighbours const& rxN = MainMapMapNeighbours::Get();
    unsigned int const uMode = rxN.GetGameMode();
    // Ties the show flag to the build call, so a kind is not switched on without its list being
    // filled. The call goes through a pointer to a member of the base class.
    auto const Enable = [this](bool& rbShow, void (ZT_Actor_Map::*pfnBuild)()) {
        rbShow = true;
        (this->*pfnBuild)();
    };
    Enable(m_bShowPlayers, &ZT_Actor_Map::BuildPlayerList);
    Enable(m_bShowTraps, &ZT_Actor_Map::BuildTrapList);
    Enable(m_bShowContainers, &ZT_Actor_Map::BuildContainerDotList);
    if (uMode == GAMEMODE_SURVIVAL || uMode == GAMEMODE_OVERWATCH || uMode == GAMEMODE_CAMPAIGN)
    {
        Enable(m_bShowObjectives, &ZT_Actor_Map::BuildObjectivesList);
        Enable(m_bShowNPCs, &ZT_Actor_Map::BuildNPCList);
        Enable(m_bShowHeightDifference, &ZT_Actor_Map::BuildHeightDifferenceList);
        Enable(m_bShowVehicles, &ZT_Actor_Map::BuildVehicleList);
        Enable(m_bShowEnvironmentTags, &ZT_Actor_Map::BuildEnvironmentTagList);
    }
    if (uMode == GAMEMODE_SURVIVAL)
    {
        Enable(m_bShowCommandPosts, &ZT_Actor_Map::BuildCommandPostDotList);
        Enable(m_bShowOverwatch, &ZT_Actor_Map::BuildOverwatchList);
        Enable(m_bShowAmmoCrates, &ZT_Actor_Map::BuildAmmoCrateList);
        Enable(m_bShowHeavyUnits, &ZT_Actor_Map::BuildHeavyUnitList);
        Enable(m_bShowKillZones, &ZT_Actor_Map::BuildKillZoneList);
        // Survival is complete at this point. It leaves before the multiplayer test below, which
        // would build the overwatch and ammo crate lists a second time.
        return;
    }
    if (!rxN.IsSinglePlayer())
    {
        Enable(m_bShowOverwatch, &ZT_Actor_Map::BuildOverwatchList);
        Enable(m_bShowAmmoCrates, &ZT_Actor_Map::BuildAmmoCrateList);
    }
    if (uMode == GAMEMODE_SNUFF_BOX)
        Enable(m_bShowSnuffBoxes, &ZT_Actor_Map::BuildSnuffBoxList);
    if (uMode == GAMEMODE_OVERWATCH)
        Enable(m_bShowSoundMaskers, &ZT_Actor_Map::BuildSoundMaskerList);
}

// -- NPC dots ------------------------------------------------------------------------------

void ZT_Actor_MainMap::UpdateNPCList()
{
    // Without a local player the existing dots and their pool stay untouched.
    if (!MainMapMapNeighbours::Get().GetLocalPlayerActor())
        return;
    // The list holds pointers into the pool, so it is emptied before the pool is reset; in the
    // other order it would briefly hold dots whose memory is already given back.
    m_xNPCDots.Clear();
    if (s_pxMainMapDotListMempool)
        s_pxMainMapDotListMempool->Reset();
    ZT_Actor_Map::UpdateNPCList();
}

// Builds the dot in pool memory with placement new, so it must not be deleted; resetting the pool
// takes back all dots at once. Null comes back without a pool, as on the front-end map, or when
// the pool has no memory to give.
ZT_MapDot* ZT_Actor_MainMap::AllocateNPCMapDot()
{
    static_assert(sizeof(ZT_MapDot) <= 64, "an NPC dot fits the pool's element");
    void* const pMemory = s_pxMainMapDotListMempool ? s_pxMainMapDotListMempool->Allocate() : nullptr;
    return pMemory ? ::new (pMemory) ZT_MapDot() : nullptr;
}

void ZT_Actor_MainMap::ResetDots()
{
    ZT_Actor_Map::ResetDots();
    m_xNPCDots.Clear();
    if (s_pxMainMapDotListMempool)
        s_pxMainMapDotListMempool->Reset();
}

// The map's own pointers to the dot are dropped before the base class destroys it, so neither the
// highlight nor the selection is left pointing at a dead dot.
void ZT_Actor_MainMap::DestroyDot(ZT_MapDot const* pxDot)
{
    if (pxDot && m_pxSelectedDot == pxDot)
        m_pxSelectedDot = nullptr;
    if (pxDot && m_pxHighlightedDot == pxDot)
        m_pxHighlightedDot = nullptr;
    ZT_Actor_Map::DestroyDot(pxDot);
}

// -- Per frame -----------------------------------------------------------------------------

bool ZT_Actor_MainMap::Update()
{
    MainMapMainNeighbours& rxN = MainMapMainNeighbours::Get();
    // While a cutscene has the camera the map asks for its screens to be released and reports
    // failure, leaving its state for this frame alone.
    if (rxN.IsCutsceneControllingCamera())
    {
        rxN.ReleaseMapAndObjectivesScreen();
        return false;
    }
    if (!m_pxPage || !m_pxBackground)
        return false;
    // Update sets the background to the texture rectangle further down, so a difference of more
    // than a pixel means that something else has placed it again. That, or a changed viewport,
    // runs the whole set-up once more after the wide flag is worked out.
    Tolva_Bounding_Rectangle const xBounds = m_pxBackground->GetScaledWorldBounds();
    if (std::fabs(xBounds.x0 - m_xPosition.m_xTextureRect.x0) > 1.0f || std::fabs(xBounds.y0 - m_xPosition.m_xTextureRect.y0) > 1.0f ||
        Tolva_Viewport::HasChanged())
    {
        float const fH = MainMapViewH();
        if (fH > 0.0f && MainMapViewW() / fH > Tolva_Viewport::s_fMinEyefinityAspectRatio)
            m_uFlags |= kuFlagWide;
        else
            m_uFlags &= static_cast<unsigned char>(~kuFlagWide);
        Initialise_Internal();
        // The set-up looked the widgets up afresh, and they may be missing now.
        if (!m_pxPage || !m_pxBackground)
            return false;
    }
    bool const bGamepad = rxN.GetInputDevice() == MainMapMainNeighbours::Device::Gamepad;
    // A change of device clears the marks on the dots, then switches the flag, then rebuilds the
    // zones. The zones read the flag, so they would keep the old device's margins if built
    // earlier.
    if (bGamepad != IsGamepad())
    {
        for (ZT_MapDot* pxDot : {m_pxHighlightedDot, m_pxSelectedDot})
            if (pxDot)
                pxDot->m_bHighlighted = pxDot->m_bSelected = false;
        m_uFlags = static_cast<unsigned char>(bGamepad ? (m_uFlags | kuFlagGamepad) : (m_uFlags & ~kuFlagGamepad));
        InitialiseMovementZones();
    }
    HandleUserInput();
    UpdateListboxClassData();
    if (s_iListboxHighlightedEntry >= 1)
    {
        ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
        if (ListEntry(s_iListboxHighlightedEntry, xEntry))
            m_uSelectedObjective = xEntry.m_uObjectiveGuid;
    }
    s_bObjectiveDescriptionVisible = m_pxHighlightedDot && m_pxHighlightedDot->m_bSelected;
    // Handling the input may have moved or zoomed the view, so the widget receives the rectangle
    // after it. The comparison at the top of the next Update relies on this.
    m_pxBackground->SetScaledWorldBounds(m_xPosition.m_xTextureRect);

    // Works on copies: the part of the view that lies on the map is passed on, while the real view
    // may reach past the map.
    Tolva_Vector_2 xMin = m_xPosition.m_xTopLeft, xMax = m_xPosition.m_xBottomRight;
    ClampCoordinatesToBox(xMin, xMax, m_xMapTopLeft, m_xMapBottomRight);
    // NPC dots do not survive UpdateNPCList, which resets the pool they live in. A highlighted one
    // is therefore remembered by guid and its pointer cleared before the base update, then looked
    // up again among the new dots. If the NPC has no dot any more, the highlight should end up
    // empty. A selected NPC dot is simply dropped. The pointer comparison makes sure that dots of
    // other kinds are left alone.
    unsigned int uHighlightedNPC = ZT_MapDot::kuNoGuid;
    bool bNPCHighlight = false;
    if (m_pxHighlightedDot && FindInList(m_pxHighlightedDot->m_uGuid, m_xNPCDots) == m_pxHighlightedDot)
    {
        uHighlightedNPC = m_pxHighlightedDot->m_uGuid;
        bNPCHighlight = true;
        m_pxHighlightedDot = nullptr;
    }
    if (m_pxSelectedDot && FindInList(m_pxSelectedDot->m_uGuid, m_xNPCDots) == m_pxSelectedDot)
        m_pxSelectedDot = nullptr;
    float const fRotation = m_pxBackground->GetType() == Tolva_GUIMenu_Element_Image::kuType
                                ? static_cast<Tolva_GUIMenu_Element_Image const*>(m_pxBackground)->GetRotation()
                                : 0.0f;
    ZT_Actor_Map::Update(m_pxBackground, xMin, xMax, fRotation);
    if (bNPCHighlight)
        m_pxHighlightedDot = FindInList(uHighlightedNPC, m_xNPCDots);

    UpdateTooltip();
    UpdateInfoPanel();
    UpdateLocalPlayerIcon();
    UpdateTrackPromptState();
    // On touch devices these two elements take turns: the first is hidden while the objectives
    // list is open, the second while it is closed.
    if (rxN.GetInputDevice() == MainMapMainNeighbours::Device::Touch)
    {
        if (Tolva_GUIMenu_Element_Base* const pxA = rxN.GetElement(543, 31))
            pxA->SetHiddenByConditionVar(s_bObjectiveListboxVisible);
        if (Tolva_GUIMenu_Element_Base* const pxB = rxN.GetElement(544, 31))
            pxB->SetHiddenByConditionVar(!s_bObjectiveListboxVisible);
    }
    return true;
}

void ZT_Actor_MainMap::UpdateListboxClassData()
{
    if (Tolva_GUIMenu_Element_Base const* const pxPanel = PageElement(7))
        m_fListPanelRight = pxPanel->GetScaledWorldBounds().x1;
    // Outside wide mode the left edge runs from 0 with the list closed to the panel's right edge
    // with it open, so an edge at 240 of 480 reads 0.5. A panel edge of 0 gives 0 instead of a
    // division by zero.
    s_fListboxToggleAnimator = m_fListPanelRight > 0.0f ? m_xPosition.m_xScreenRect.x0 / m_fListPanelRight : 0.0f;
}

bool ZT_Actor_MainMap::ShouldRenderDot(ZT_MapDot* pxDot) const
{
    if (!pxDot)
        return false;
    // Tests the icon's full rectangle and not just its centre, so an icon partly over the edge of
    // the map is still drawn. A dot whose icon is missing or not an image is not drawn.
    Tolva_GUIMenu_Element_Base const* const pxIcon = FindIconElement(pxDot->m_eIcon);
    if (!MainMapIsImage(pxIcon))
        return false;
    Tolva_Vector_2 xPos = pxDot->m_xWorldPos;
    WorldSpaceToScreenSpace(xPos);
    RatioToPixels(xPos);
    return MainMapOverlaps(MainMapCentredOn(pxIcon->GetScaledWorldBounds(), xPos), m_xPosition.m_xTextureRect);
}

// Scales texels by the current pixels per world unit, so area markers grow and shrink with the
// map. A view 300 units wide on 1920 pixels has 6.4 pixels per unit and draws 64 texels at 64
// pixels; at 150 units the same texture takes 128. Each axis is worked out on its own.
Tolva_Vector_2 ZT_Actor_MainMap::CalculateCustomTextureSize(Tolva_Vector_2 const& rxTexelSize) const
{
    ZT_Map_Position_Data const& rxV = m_xPosition;
    Tolva_Bounding_Rectangle const& rxS = rxV.m_xScreenRect;
    return Tolva_Vector_2(MainMapSafeDiv(std::fabs(rxS.x1 - rxS.x0) * rxTexelSize.x, (rxV.m_xBottomRight.x - rxV.m_xTopLeft.x) * 6.4f),
                          MainMapSafeDiv(std::fabs(rxS.y1 - rxS.y0) * rxTexelSize.y, (rxV.m_xTopLeft.y - rxV.m_xBottomRight.y) * 6.4f));
}

void ZT_Actor_MainMap::RenderCustomObjectiveDotIcons(ZT_ObjectiveMapDot* pxDot)
{
    // The tiled textures the area markers draw with belong to the texture
    // management; without a tile there is nothing to draw.
    if (!pxDot || pxDot->m_uCustomTexture == 0)
        return;
    Tolva_GUIMenu_Element_Base* const pxTexture = PageElement(172);
    Tolva_GUIMenu_Element_Base* const pxOutline = FindIconElement(FindAppropriateCustomObjectiveAreaMarker(pxDot));
    if (!MainMapIsImage(pxTexture) || !MainMapIsImage(pxOutline))
        return;
    MainMapMainNeighbours const& rxN = MainMapMainNeighbours::Get();
    Tolva_Vector_2 xTexels;
    if (!rxN.GetCustomTextureTexels(pxDot->m_uCustomTexture, xTexels))
        return;
    if (MainMapMainNeighbours::CustomTile xTile; rxN.GetCustomTextureTile(pxDot->m_uCustomTexture, xTile))
    {
        auto* const pxImage = static_cast<Tolva_GUIMenu_Element_Image*>(pxTexture);
        pxImage->SetUV(0, xTile.m_xUV0.x, xTile.m_xUV0.y);
        pxImage->SetUV(1, xTile.m_xUV1.x, xTile.m_xUV1.y);
        pxImage->SetTexture(xTile.m_iTexture);
    }
    Tolva_Vector_2 const xSize = CalculateCustomTextureSize(xTexels);
    Tolva_Vector_2 xPos = pxDot->m_xWorldPos;
    WorldSpaceToScreenSpace(xPos);
    RatioToPixels(xPos);
    // A rectangle starting at 0 supplies just the size, and centring moves it onto the dot. The
    // outline receives the same bounds, so the two stay aligned.
    Tolva_Bounding_Rectangle const xBounds = MainMapCentredOn(Tolva_Bounding_Rectangle(0.0f, 0.0f, xSize.x, xSize.y), xPos);
    pxTexture->SetScaledWorldBounds(xBounds);
    pxOutline->SetScaledWorldBounds(xBounds);
    if (!MainMapOverlaps(xBounds, m_xPosition.m_xTextureRect))
        return;
    if (pxDot->m_bAreaOutline)
        pxOutline->Render(0, xBounds);
    pxTexture->Render(0, xBounds);
}

void ZT_Actor_MainMap::RenderMainMapBackground()
{
    if (!MainMapIsImage(m_pxBackground))
        return;
    auto* const pxImage = static_cast<Tolva_GUIMenu_Element_Image*>(m_pxBackground);
    // The texture coordinates come from the part of the view inside the map, matching the texture
    // rectangle, which is cut the same way. Without the clamp a zoomed-out view would ask for
    // coordinates below 0 or above 1.
    Tolva_Vector_2 xUV0 = m_xPosition.m_xTopLeft, xUV1 = m_xPosition.m_xBottomRight;
    ClampCoordinatesToBox(xUV0, xUV1, m_xMapTopLeft, m_xMapBottomRight);
    WorldSpaceToTextureSpace(xUV0);
    WorldSpaceToTextureSpace(xUV1);
    pxImage->SetUV(0, xUV0.x, xUV0.y);
    pxImage->SetUV(1, xUV1.x, xUV1.y);
    pxImage->SetTexture(MainMapMainNeighbours::Get().GetTextureIndex(m_uLevelMapTexture));
    pxImage->Render(0, pxImage->GetScaledWorldBounds());
}

void ZT_Actor_MainMap::RenderVignette()
{
    if (m_pxVignette)
        m_pxVignette->Render(2, m_pxVignette->GetScaledWorldBounds());
}

void ZT_Actor_MainMap::RenderCrosshair()
{
    if (!m_pxCrosshair)
        return;
    Tolva_Vector_2 xCursor = m_xPosition.m_xCursor;
    WorldSpaceToScreenSpace(xCursor);
    RatioToPixels(xCursor);
    MainMapRenderCentred(m_pxCrosshair, xCursor, 2);
}

void ZT_Actor_MainMap::RenderPlayerFlash()
{
    ZT_ClientEntity_Actor const* const pxActor = MainMapMapNeighbours::Get().GetLocalPlayerActor();
    // Icons 135 to 137 have a flash widget three numbers higher, so 136 uses 139. An incapacitated
    // player has icon 142 and gets no flash.
    if (!pxActor || m_eLocalPlayerIcon < 135 || m_eLocalPlayerIcon > 137)
        return;
    ZT_MapDot const* const pxDot = FindInList(pxActor->GetGuid(), m_xPlayerDots);
    // A widget group: the element lookup does not answer it.
    Tolva_GUIMenu_Root* const pxFlash = MainMapMainNeighbours::Get().GetWidget(m_eLocalPlayerIcon + 3u, m_eGUIPage);
    if (!pxDot || !pxFlash || pxFlash->GetType() != Tolva_GUIMenu_Widget_Group::kuType)
        return;
    Tolva_Vector_2 xPos = pxDot->m_xWorldPos;
    WorldSpaceToScreenSpace(xPos);
    RatioToPixels(xPos);
    pxFlash->SetColour(1.0f, 1.0f, 1.0f, pxDot->m_fAlpha);
    Tolva_Bounding_Rectangle const xBounds = MainMapCentredOn(pxFlash->GetScaledWorldBounds(), xPos);
    // Reposition is given the top left corner, so the centred rectangle is worked out first.
    pxFlash->Reposition(Tolva_Vector_2(xBounds.x0, xBounds.y0));
    pxFlash->Render(0);
}

bool ZT_Actor_MainMap::IsTooltipTextValid() const
{
    MainMapMainNeighbours const& rxN = MainMapMainNeighbours::Get();
    // The text may sit on either page, and GetTooltipString looks in the same order, the tooltip
    // page first and then the fallback.
    return m_uTooltipText != 0 &&
           (rxN.IsValidString(m_uTooltipPage, m_uTooltipText) || rxN.IsValidString(m_uTooltipFallbackPage, m_uTooltipText));
}

wchar_t const* ZT_Actor_MainMap::GetTooltipString() const
{
    MainMapMainNeighbours const& rxN = MainMapMainNeighbours::Get();
    if (rxN.IsValidString(m_uTooltipPage, m_uTooltipText))
        return rxN.GetString(m_uTooltipPage, m_uTooltipText);
    if (rxN.IsValidString(m_uTooltipFallbackPage, m_uTooltipText))
        return rxN.GetString(m_uTooltipFallbackPage, m_uTooltipText);
    return L"";
}

void ZT_Actor_MainMap::RenderTooltip()
{
    if (!m_pxTooltip || !m_pxHighlightedDot)
        return;
    if (!IsTooltipTextValid())
    {
        s_fTooltipTimeLine = 0.0f;
        return;
    }
    float const fFrame = Tolva_Timers::GetFrameTime();
    // Adds up frame time and stops at 1, the top of the range the console variable was registered
    // with. A tooltip without valid text sets it back to 0.
    s_fTooltipTimeLine = std::min(s_fTooltipTimeLine + fFrame, 1.0f);
    Tolva_Vector_2 xPos = m_pxHighlightedDot->m_xWorldPos;
    WorldSpaceToScreenSpace(xPos);
    RatioToPixels(xPos);
    m_pxTooltip->SetScaledWorldBounds(MainMapCentredOn(m_pxTooltip->GetScaledWorldBounds(), xPos));
    m_pxTooltip->Update(fFrame);
    m_pxTooltip->Render(2, m_pxTooltip->GetScaledWorldBounds());
}

bool ZT_Actor_MainMap::Render()
{
    if (!m_pxPage)
        return false;
    // The map goes first, so that the dots from the base class and the tooltip are drawn after it.
    // Without a level texture the background, vignette and crosshair are left out, but the dots
    // are still rendered.
    if (m_uLevelMapTexture != 0 && m_pxBackground)
    {
        RenderMainMapBackground();
        RenderVignette();
        RenderCrosshair();
    }
    MainMapMapNeighbours const& rxN = MainMapMapNeighbours::Get();
    if (rxN.IsCoop() || rxN.IsSinglePlayer())
        RenderPlayerFlash();
    ZT_Actor_Map::Render();
    RenderTooltip();
    return true;
}

void ZT_Actor_MainMap::UpdateInfoPanel()
{
    if (!m_pxSelectedDot)
        return;
    Tolva_GUIMenu_Element_Base* const pxPanel = PageElement(134);
    if (!pxPanel)
        return;
    Tolva_Vector_2 xPos = m_pxSelectedDot->m_xWorldPos;
    WorldSpaceToScreenSpace(xPos);
    RatioToPixels(xPos);
    pxPanel->SetScaledWorldBounds(MainMapCentredOn(pxPanel->GetScaledWorldBounds(), xPos));
}

void ZT_Actor_MainMap::UpdateLocalPlayerIcon()
{
    ZT_ClientEntity_Actor const* const pxActor = MainMapMapNeighbours::Get().GetLocalPlayerActor();
    MainMapMainNeighbours const& rxN = MainMapMainNeighbours::Get();
    // The tests run from the most to the least urgent and the first match wins. An incapacitated
    // player keeps icon 142 whatever the threat state, and being triangulated counts only while
    // the threat state is not 0.
    if (pxActor && pxActor->IsIncapacitated())
        m_eLocalPlayerIcon = 142;
    else if (rxN.IsTriangulated() || rxN.GetGeneralThreatState() == 3)
        m_eLocalPlayerIcon = 137;
    else if (rxN.IsBeingTriangulated() && rxN.GetGeneralThreatState() != 0)
        m_eLocalPlayerIcon = 136;
    else
        m_eLocalPlayerIcon = 135;
}

// -- Tooltip text --------------------------------------------------------------------------

void ZT_Actor_MainMap::UpdateTooltip()
{
    // In mode 2 the last text is kept. In the other modes the three ids are cleared first, so each
    // early return below leaves no tooltip text.
    if (m_eMode == 2)
        return;
    m_uTooltipPage = m_uTooltipFallbackPage = m_uTooltipText = 0;
    ZT_MapDot const* const pxDot = m_pxHighlightedDot;
    if (!pxDot)
        return;
    Tolva_Blueprint const* const pxTips = MainMapMapNeighbours::Get().FindBlueprint(MainMapHUDType(), kuTooltipBlueprint);
    if (!pxTips)
        return;
    static unsigned int const s_uTextPage = Tolva_GetHashID("TextPage");
    unsigned int uParam = 0;
    MainMapMapNeighbours const& rxN = MainMapMapNeighbours::Get();
    // Each branch asks whether this very dot is in a list: the guid finds the entry and the
    // pointer comparison confirms it. The first list that matches decides the text. Objective dots
    // match first and keep a parameter of 0, which leaves them without a tooltip text.
    if (IsObjectiveDot(pxDot))
        uParam = 0;
    else if (FindInList(pxDot->m_uGuid, m_xPlayerDots) == pxDot)
    {
        ZT_ClientEntity_Actor const* const pxLocal = rxN.GetLocalPlayerActor();
        uParam = pxLocal && pxLocal->GetGuid() == pxDot->m_uGuid ? 0xFD6745FAu : 0xD1659633u;
    }
    else if (FindInList(pxDot->m_uGuid, m_xNPCDots) == pxDot)
    {
        static constexpr unsigned int kauTypes[] = {0xD6A3D041u, 0x1C690824u, 0x8246B52Bu, 0x75C05E6Fu, 0x03D9F2BBu,
                                                    0x820621F6u, 0x820621F6u, 0x820621F6u, 0x820621F6u, 0x820621F6u,
                                                    0x820621F6u, 0x820621F6u, 0xF7EA19BAu, 0x01967ECDu};
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxDot->m_uGuid);
        // Types count from 1, so type 3 reads entry 2. Types 6 to 12 share one parameter, which
        // also serves a missing actor and types outside the table. An actor without health gets
        // its own text whatever its type.
        unsigned int const uType = pxActor ? MainMapMainNeighbours::Get().GetEnemyType(*pxActor) : 0;
        if (pxActor && pxActor->GetHealth() <= 0.0f)
            uParam = 0xBB6876CEu;
        else
            uParam = uType >= 1 && uType <= 14 ? kauTypes[uType - 1] : 0x820621F6u;
    }
    else if (FindInList(pxDot->m_uGuid, m_xVehicleDots) == pxDot)
    {
        static constexpr unsigned int kauTypes[] = {0x82DB8ECDu, 0xBE785342u, 0xC431D7E0u, 0xC431D83Cu, 0x493F8777u,
                                                    0x8D1BFE1Au, 0x8D1BFE1Au, 0xAE183EF2u, 0x82A02CCAu, 0x239BE1A8u,
                                                    0x6B1B6297u, 0xC21F3630u, 0x56C3B4E0u, 0x573F27D7u};
        ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(pxDot->m_uGuid);
        // A vehicle that cannot be found takes type 99, which lies outside the table and so gets
        // the same general text as types 5 and 6.
        unsigned int const uType = pxVehicle ? pxVehicle->GetVehicleType() : 99u;
        uParam = uType <= 13 ? kauTypes[uType] : 0x8D1BFE1Au;
    }
    else if (FindInList(pxDot->m_uGuid, m_xSoundMaskerDots) == pxDot)
        uParam = 0x1603D256u;
    else if (FindInList(pxDot->m_uGuid, m_xTrapDots) == pxDot)
    {
        ZT_ClientEntity_Trap const* const pxTrap = ZT_ClientEntity_Trap::Find(pxDot->m_uGuid);
        uParam = pxTrap && pxTrap->GetAllegianceID() == kuAlliedAllegiance ? 0xA5CD02C7u : 0x3F60D248u;
    }
    else if (FindInList(pxDot->m_uGuid, m_xContainerDots) == pxDot)
    {
        struct IconText
        {
            unsigned int m_uIcon, m_uParam;
        };
        static constexpr IconText kaxTexts[] = {
            {188, 0x59B5D96Au}, {192, 0x82A02CCAu}, {196, 0xBE785342u}, {213, 0x403C9F53u}, {214, 0xE224B564u},
            {215, 0x7F0AF198u}, {216, 0x9AC1926Cu}, {217, 0xE44404AEu}, {218, 0xC227675Fu}, {219, 0x1603D256u},
            {220, 0x3D730641u}, {221, 0x36DF6118u}, {227, 0x82DB4476u}, {228, 0x3C08B00Cu}, {229, 0x654573ACu},
            {230, 0x20DF2259u}, {371, 0x11B363D7u}};
        // Container texts are chosen by the dot's icon and not by the container itself. An icon
        // missing from the table, such as 226 or 235, keeps this general parameter.
        uParam = 0x70EA3004u;
        for (IconText const& rxText : kaxTexts)
            if (rxText.m_uIcon == pxDot->m_eIcon)
                uParam = rxText.m_uParam;
    }
    else if (FindInList(pxDot->m_uGuid, m_xAmmoCrateDots) == pxDot)
    {
        // These match the entries for icons 214, 213 and 221 in the container table, the icons
        // FindAppropriateAmmoCrateIcon gives to kinds 0, 1 and 2. A change to one place should be
        // made in the others too.
        static constexpr unsigned int kauKinds[] = {0xE224B564u, 0x403C9F53u, 0x36DF6118u};
        ZT_ClientEntity_AmmoCrate const* const pxCrate = ZT_ClientEntity_AmmoCrate::Find(pxDot->m_uGuid);
        int const iKind = pxCrate ? pxCrate->GetKind() : -1;
        uParam = iKind >= 0 && iKind <= 2 ? kauKinds[iKind] : 0u;
    }
    else if (FindInList(pxDot->m_uGuid, m_xCommandPostDots) == pxDot)
        uParam = 0x20DF2259u;
    else if (FindInList(pxDot->m_uGuid, m_xEnvironmentTagDots) == pxDot)
        uParam = 0xE43A805Cu;
    else
        return;
    // A parameter of 0 stands for no text and skips the lookup; IsTooltipTextValid then turns the
    // tooltip down whatever the pages hold.
    m_uTooltipText = uParam != 0 ? pxTips->GetParameterAsHash(uParam, 0) : 0;
    m_uTooltipPage = pxTips->GetParameterAsHash(s_uTextPage, 0);
    m_uTooltipFallbackPage = pxTips->GetParameterAsHash(kuParamTooltipFallbackPage, 0);
}

// -- Icons ---------------------------------------------------------------------------------

unsigned int ZT_Actor_MainMap::FindAppropriateMissionIcon(int iState) { return iState == 2 ? 233u : iState == 1 ? 232u : 234u; }

unsigned int ZT_Actor_MainMap::FindAppropriateObjectiveIcon(bool bSecondary, bool bAlternate, ZT_ObjectiveMapDot const* pxDot)
{
    unsigned int uBase = 163;
    if (pxDot && pxDot->m_bSelected)
        uBase = 164;
    else if (pxDot && pxDot->m_bHighlighted)
        uBase = 165;
    // 163/164/165 plain, 166/167/168 optional, 169/170/171 alternate.
    if (!pxDot)
        return bSecondary ? 166u : 163u;
    // State picks the base and kind adds the offset: a selected secondary objective is 164 + 3 =
    // 167, and a highlighted alternate one is 165 + 6 = 171. Alternate wins when both flags are
    // set, and selected wins over highlighted.
    return uBase + (bAlternate ? 6u : bSecondary ? 3u : 0u);
}

unsigned int ZT_Actor_MainMap::FindAppropriateNPCIcon(ZT_ClientEntity_Actor const* pxActor)
{
    if (!pxActor)
        return 0;
    // In each living state the tagged icon is one below the untagged one. The order of the tests
    // is the priority: no health, then allied, then in combat, then either status bit, then the
    // calm pair 151 and 152.
    bool const bTagged = MainMapIsTagged(*pxActor);
    if (pxActor->GetHealth() <= 0.0f)
        return 157;
    if (pxActor->GetAllegianceID() == kuAlliedAllegiance)
        return bTagged ? 160u : 161u;
    if (pxActor->IsInCombat())
        return bTagged ? 155u : 156u;
    unsigned int const uStatus = MainMapMapNeighbours::Get().GetStatusBits(*pxActor);
    if ((uStatus & 0x20u) != 0 || (uStatus & 0x100000u) != 0)
        return bTagged ? 153u : 154u;
    return bTagged ? 151u : 152u;
}

unsigned int ZT_Actor_MainMap::FindAppropriateVehicleIcon(ZT_ClientEntity_Vehicle const& rxVehicle)
{
    // Most types have three icons at fixed distances: calm, alerted or roused at + 8, and in
    // combat at + 16. Type 4 thus shows 193, 201 or 209. Type 1 has a single icon, and types
    // without a case, such as 5 and 6, give 0.
    unsigned int uCalm = 0;
    switch (rxVehicle.GetVehicleType())
    {
    case 0: case 10: case 13: uCalm = 194; break;
    case 1: return 196;
    case 2: case 3: case 11: uCalm = 189; break;
    case 4: uCalm = 193; break;
    case 7: uCalm = 190; break;
    case 8: uCalm = 192; break;
    case 9: uCalm = 195; break;
    case 12: uCalm = 191; break;
    default: return 0;
    }
    if (rxVehicle.IsInCombat())
        return uCalm + 16u;
    return rxVehicle.GetCurrentAlertState() || rxVehicle.IsRoused() ? uCalm + 8u : uCalm;
}

unsigned int ZT_Actor_MainMap::FindAppropriatePlayerIcon(ZT_ClientEntity_PlayerInfo const* pxInfo, ZT_ClientEntity_Actor const* pxActor)
{
    if (pxActor && pxActor->GetHealth() <= 0.0f)
        return 141;
    MainMapMapNeighbours const& rxN = MainMapMapNeighbours::Get();
    unsigned int const uMode = rxN.GetGameMode();
    bool const bTagged = pxActor && MainMapIsTagged(*pxActor);
    if (ZT_GameMode::IsAdversarialMP(uMode))
    {
        // Builds one of four icons: tagged takes 0 and untagged 1, and team 0 adds 2. An untagged
        // player of team 0 gets 145 + 1 + 2 = 148. Without player info the team counts as not 0.
        if (ZT_GameMode::IsTeamBased(uMode))
            return 145u + (bTagged ? 0u : 1u) + (pxInfo && pxInfo->GetMultiplayerTeam() == 0 ? 2u : 0u);
        return bTagged ? 149u : 150u;
    }
    // Reuses the icon UpdateLocalPlayerIcon chose, so the local dot and its flash show the same
    // state.
    if (pxActor && pxActor == rxN.GetLocalPlayerActor())
        return m_eLocalPlayerIcon;
    return pxActor && pxActor->IsIncapacitated() ? 142u : 144u;
}

unsigned int ZT_Actor_MainMap::FindAppropriateOverwatchIcon(ZT_ClientEntity_OverwatchMarker const* pxMarker)
{
    return OverwatchFlagIcon(pxMarker) == 260u ? 213u : 0u;
}

unsigned int ZT_Actor_MainMap::FindAppropriateAmmoCrateIcon(ZT_ClientEntity_AmmoCrate const& rxCrate)
{
    switch (rxCrate.GetKind())
    {
    case 0: return 214;
    case 1: return 213;
    case 2: return 221;
    default: return 0;
    }
}

unsigned int ZT_Actor_MainMap::FindAppropriateSnuffBoxIcon(ZT_ClientEntity_SnuffBox const& rxBox)
{
    unsigned int const uTeam = rxBox.GetOwnerTeam();
    // Teams 1 and 0 have their own icons, and an owner value other than these shows 177.
    return uTeam == 1 ? 178u : uTeam == 0 ? 179u : 177u;
}

unsigned int ZT_Actor_MainMap::FindAppropriateTrapIcon(ZT_ClientEntity_Trap const& rxTrap, ZT_ClientEntity_Actor const& rxPlayer)
{
    // In team modes the trap's own team decides and the player is not consulted. In other modes
    // the icon depends on whether trap and player share an allegiance.
    if (ZT_GameMode::IsTeamBased(MainMapMapNeighbours::Get().GetGameMode()))
        return rxTrap.GetTeam() != 0 ? 225u : 224u;
    return rxTrap.GetAllegianceID() == rxPlayer.GetAllegianceID() ? 222u : 223u;
}

unsigned int ZT_Actor_MainMap::FindAppropriateContainerIcon(ZT_ClientEntity_Container const* pxContainer)
{
    static constexpr unsigned int kauIcons[] = {213, 217, 220, 215, 216, 218, 219, 227, 228,
                                                196, 214, 221, 188, 230, 371, 192, 229, 235};
    if (!pxContainer)
        return 0;
    unsigned int const uKind = MainMapMapNeighbours::Get().GetContainerKind(*pxContainer);
    // Kinds 2 to 19 index the 18 entries after subtracting 2, so kind 4 reads entry 2, icon 220.
    // Other kinds get the general icon 226, while a null container gives 0.
    return uKind >= 2 && uKind <= 19 ? kauIcons[uKind - 2] : 226u;
}

unsigned int ZT_Actor_MainMap::FindAppropriateCommandPostIcon(ZT_ClientEntity_CommandPostVolume const& rxVolume)
{
    return rxVolume.GetState() == 2 ? 231u : 230u;
}

unsigned int ZT_Actor_MainMap::FindAppropriateCustomObjectiveAreaMarker(ZT_ObjectiveMapDot const* pxDot)
{
    if (!pxDot)
        return 173;
    // The local player's priority beats the partner's, and either beats the selected or
    // highlighted look.
    if (pxDot->m_bLocalPlayerPriority)
        return 175;
    if (pxDot->m_bCoopPartnerPriority)
        return 176;
    return pxDot->m_bSelected || pxDot->m_bHighlighted ? 174u : 173u;
}

// -- Validity ------------------------------------------------------------------------------

bool ZT_Actor_MainMap::IsValidNPC(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxPlayer) const
{
    // The null test stands first because the rest dereference the actor. Dead and hidden actors
    // are left out even when tagged.
    if (!pxActor || !pxActor->IsEntityActive() || !pxActor->IsAIActor() || pxActor->GetHealth() <= 0.0f ||
        MainMapMapNeighbours::Get().IsHidden(*pxActor))
        return false;
    // A tagged actor is valid at any distance. Others are measured in three dimensions, height
    // included, squared against squared to avoid a root: an offset of (30, 0, 40) gives 2500 and
    // fails a squared range of 2500, as the test is strict.
    return MainMapIsTagged(*pxActor) ||
           MainMapDistanceSq(pxActor->GetCurrentPosition(), rxPlayer) < ZT_Actor_Radar::GetRadarRenderCheckRangeSquared();
}

bool ZT_Actor_MainMap::IsValidVehicle(ZT_ClientEntity_Vehicle const* pxVehicle, Tolva_Vector_3 const& rxPlayer) const
{
    if (!pxVehicle || !pxVehicle->IsEntityActive() || pxVehicle->IsDestroyed())
        return false;
    // The same rule as for NPCs: a tag lifts the range limit, and a destroyed or inactive vehicle
    // was turned away before it.
    return MainMapIsTagged(*pxVehicle) ||
           MainMapDistanceSq(pxVehicle->GetCurrentPosition(), rxPlayer) < ZT_Actor_Radar::GetRadarRenderCheckRangeSquared();
}

bool ZT_Actor_MainMap::IsValidPlayer(ZT_ClientEntity_Actor const* pxActor) const
{
    if (!pxActor || !pxActor->IsEntityActive() || pxActor->GetHealth() <= 0.0f)
        return false;
    MainMapMapNeighbours const& rxN = MainMapMapNeighbours::Get();
    // Outside adversarial modes each living, active player is shown. In adversarial ones team
    // mates are shown in team modes, and the remaining players need radar threats to be on as well
    // as a tag or current firing.
    if (!ZT_GameMode::IsAdversarialMP(rxN.GetGameMode()))
        return true;
    ZT_ClientEntity_PlayerInfo const* const pxLocal = rxN.GetLocalPlayerInfo();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxN.GetPlayerInfoOfActor(pxActor);
    // Teams cannot be compared without both infos, so the player is left out.
    if (!pxLocal || !pxInfo)
        return false;
    if (pxLocal->GetMultiplayerTeam() == pxInfo->GetMultiplayerTeam() && ZT_GameMode::IsTeamBased(rxN.GetGameMode()))
        return true;
    return rxN.AreRadarThreatsShown() && (MainMapIsTagged(*pxActor) || rxN.IsFiring(*pxActor));
}

// -- The front-end map ---------------------------------------------------------------------

ZT_Actor_MainMap_FrontEnd::ZT_Actor_MainMap_FrontEnd()
{
    m_eGUIPage = kuFrontEndPage;
    // No NPC dots on the front-end map: the shared pool goes.
    delete s_pxMainMapDotListMempool;
    // The base constructor has just made sure of a pool. The pointer is cleared after the delete
    // because the destructor and the NPC functions test it; AllocateNPCMapDot then returns null.
    s_pxMainMapDotListMempool = nullptr;
}

void ZT_Actor_MainMap_FrontEnd::Initialise_Internal()
{
    // Replaces the base set-up instead of extending it: no map blueprint is read, the texture and
    // corners are fixed, and the widgets are found by hash. The old dots go first because
    // BuildMissionList fills the list again below.
    ResetDots();
    m_eMode = 0;
    MainMapMainNeighbours const& rxN = MainMapMainNeighbours::Get();
    m_uLevelMapTexture = kuFrontEndMapTexture;
    m_pxPage = rxN.FindElementByHash(0x95B55C02u);
    m_pxBackground = rxN.FindElementByHash(0xBDDC6F02u);
    m_pxCrosshair = rxN.FindElementByHash(0xD713E6EBu);
    // The texture size must be set before InitialiseUserResolution, which derives the resolution
    // from it here. The map is one unit wide and runs from 0 down to -1 in y, keeping the rule
    // that the top is the larger value.
    m_xTextureSize = Tolva_Vector_2(2048.0f, 2048.0f);
    m_xMapTopLeft = Tolva_Vector_2(0.0f, 0.0f);
    m_xMapBottomRight = Tolva_Vector_2(1.0f, -1.0f);
    m_fScrollSpeed = 0.0f;
    m_bShowMissions = true;
    MainMapMapNeighbours const& rxMap = MainMapMapNeighbours::Get();
    // The mode flags are set before BuildMissionList is called. Coop is tested first, so at most
    // one of the two is switched on in a set-up.
    if (rxMap.IsCoop())
        m_bMissionsCoopModes = true;
    else if (ZT_GameMode::IsAdversarialMP(rxMap.GetGameMode()))
        m_bMissionsVersusModes = true;
    BuildMissionList();
    InitialiseUserResolution();
    // The front-end page is framed as the full-screen map frames its own:
    // one map-position step at set-up.
    InitialiseMapPosition(true, true, false, Tolva_Vector_2());
    InitialiseMovementZones();
    m_uFlags = static_cast<unsigned char>(rxN.GetInputDevice() == MainMapMainNeighbours::Device::Gamepad ? (m_uFlags | kuFlagGamepad)
                                                                                                   : (m_uFlags & ~kuFlagGamepad));
}

void ZT_Actor_MainMap_FrontEnd::InitialiseUserResolution()
{
    float const fA = MainMapMainNeighbours::Get().GetPhysicalAspectRatio();
    if (!(fA > 0.0f))
        return;
    // Up to 16:9 the width is the full texture and the height follows; beyond that the height is
    // the full texture and the width grows. For a 2048 texture, 16:9 gives 2048 by 1152 and 2:1
    // gives 4096 by 2048.
    m_xUserResolution = fA <= 16.0f / 9.0f ? Tolva_Vector_2(m_xTextureSize.x, m_xTextureSize.x / fA)
                                           : Tolva_Vector_2(m_xTextureSize.y * fA, m_xTextureSize.y);
}

bool ZT_Actor_MainMap_FrontEnd::ChangeListItem(bool bNext, int)
{
    DotList const& rxMissions = GetDots(KIND_MISSIONS);
    // Null entries are filtered out first, so the stepping below counts real dots and cannot land
    // on an empty slot.
    std::vector<ZT_MapDot*> axDots;
    for (ZT_MapDot* pxDot : rxMissions)
        if (pxDot)
            axDots.push_back(pxDot);
    if (axDots.empty())
        return false;
    if (!m_pxSelectedDot)
    {
        m_pxSelectedDot = axDots.front();
        return true;
    }
    // Stays 0 if the selected dot is not in the list, so the step then starts from the first
    // mission.
    size_t uIndex = 0;
    for (size_t u = 0; u < axDots.size(); ++u)
        if (axDots[u] == m_pxSelectedDot)
            uIndex = u;
    // Steps with wrap-around in both directions. Adding the size before subtracting 1 keeps the
    // unsigned sum from going below 0: with five dots, going back from 0 gives (0 + 5 - 1) % 5 =
    // 4, and going on from 4 gives 0.
    size_t const uNext = bNext ? (uIndex + 1) % axDots.size() : (uIndex + axDots.size() - 1) % axDots.size();
    DeselectIcon();
    m_pxSelectedDot = axDots[uNext];
    SelectIcon(m_pxSelectedDot);
    return true;
}

ZT_MapDot* ZT_Actor_MainMap_FrontEnd::FindNearestIcon(Tolva_Vector_2 const& rxRatio)
{
    // The starting distance is far larger than distances between screen ratios. Mission dots are
    // the one kind searched here.
    float fBest = 1e30f;
    return FindNearestIconFromList(rxRatio, GetDots(KIND_MISSIONS), fBest);
}
