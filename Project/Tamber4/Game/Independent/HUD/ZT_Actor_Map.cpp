/*
 * Keeps the map's dots in lists by kind, works out where they lie on a GUI rectangle and draws
 * them through shared GUI icons. Update comes first: it sets the map up again if the area or
 * difficulty mode changed, refreshes the enabled lists and stores screen position, angle and
 * render flag in their dots. Render then draws from those stored results, so it relies on an
 * earlier Update. The same show flags steer both passes. Dots in the linked lists are owned by the
 * map and are released through DestroyDot.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_EdgeIndicator.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

#include <cmath>
#include <new>
#include <type_traits>

// DestroyDot frees the memory without running a destructor. A member that needs one, such as a
// string, would leak, and this check stops the build before that can happen.
static_assert(std::is_trivially_destructible_v<ZT_ObjectiveMapDot> && std::is_trivially_destructible_v<ZT_SoundMapDot>);

// Reads the game clock on each call. The overload that takes a time lets one reading serve many
// dots.
void ZT_MapDot::FadeIconAlpha() { FadeIconAlpha(Tolva_Timers::GetGameTime()); }
void ZT_MapDot::FadeInIconAlpha() { FadeInIconAlpha(Tolva_Timers::GetGameTime()); }

// The table drives ResetDots and the destructor, so a new linked list has to be added here or its
// dots are not freed. The NPC dots are absent because they sit in a vector, not a linked list. The
// pointers refer to this object's own members, so a memberwise copy would act on the source's
// lists.
ZT_Actor_Map::ZT_Actor_Map()
    : m_apxLists{&m_xMissionDots,        &m_xObjectiveDots,   &m_xVehicleDots,          &m_xPlayerDots,
                 &m_xSniperNestDots,     &m_xOverwatchDots,   &m_xHeavyUnitDots,        &m_xKillZoneDots,
                 &m_xSoundMaskerDots,    &m_xAmmoCrateDots,   &m_xSnuffBoxDots,         &m_xEnvironmentTagDots,
                 &m_xPlayerSoundDots,    &m_xHeightDifferenceDots, &m_xTrapDots,        &m_xContainerDots,
                 &m_xCommandPostDots,    &m_xFlagDots,        &m_xFlagBaseDots}
{
    m_xNPCDots.Reserve(kuNPCDotCapacity);
    // Up to 128 entries fit without a further allocation; more still work at the cost of the
    // vector growing.
    m_xGuidScratch.reserve(128);
    m_xListedScratch.reserve(128);
}

ZT_Actor_Map::~ZT_Actor_Map()
{
    // DestroyDot is this class's own here (the derived part is gone), which
    // is what a destructor may call.
    for (DotList* pxList : m_apxLists)
        ClearDotList(*pxList);
    m_xNPCDots.Clear();
}

void ZT_Actor_Map::ClearShowFlags()
{
    // Starting from all off lets the display parameter methods state just what they want shown. A
    // new show flag missing from this method would keep its value when the mode changes.
    m_bShowMissions = m_bMissionsCoopModes = m_bMissionsVersusModes = false;
    m_bShowObjectives = m_bShowNPCs = m_bShowVehicles = m_bShowPlayers = false;
    m_bShowOverwatch = m_bShowHeavyUnits = m_bShowKillZones = m_bShowSoundMaskers = false;
    m_bShowAmmoCrates = m_bShowSnuffBoxes = m_bShowEnvironmentTags = m_bShowPlayerSounds = false;
    m_bShowHeightDifference = m_bShowTraps = m_bShowContainers = m_bShowCommandPosts = m_bShowFlags = false;
}

void ZT_Actor_Map::Initialise_Internal()
{
    // Has to come before the display parameters are chosen, since it clears the flags they set.
    ResetDots();
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    // This value and the difficulty flag below are what Update compares with the current state to
    // notice a change of mode.
    m_bInitialLevelArea = rxNeighbours.IsPlayerInInitialLevelArea();
    m_bAuthenticDifficulty = IsAuthenticDifficultyHash(rxNeighbours.GetDifficultyHash());
    // The difficulty is tested first, so it wins when the player is also in the initial level
    // area.
    if (m_bAuthenticDifficulty)
        SetAuthenticDifficultyDisplayParameters();
    else if (m_bInitialLevelArea)
        SetInitialLevelAreaDisplayParameters();
    else
        SetDefaultDisplayParameters();
}

void ZT_Actor_Map::ResetDots()
{
    ClearShowFlags();
    // The table holds the linked lists only, so NPC dots are not touched by a reset. Pointers to
    // dots from the linked lists are dangling afterwards.
    for (DotList* pxList : m_apxLists)
        ClearDotList(*pxList);
}

// The three creators use plain new because DestroyDot hands the memory back with the global
// operator delete. A change of allocator has to be made on both sides.
ZT_MapDot* ZT_Actor_Map::CreateDot() const { return new ZT_MapDot(); }
ZT_ObjectiveMapDot* ZT_Actor_Map::CreateObjectiveMapDot() const { return new ZT_ObjectiveMapDot(); }
ZT_SoundMapDot* ZT_Actor_Map::CreateSoundMapDot() const { return new ZT_SoundMapDot(); }

void ZT_Actor_Map::DestroyDot(ZT_MapDot const* pxDot)
{
    if (!pxDot)
        return;
    // The indicator belongs to its dot and gets a real delete, so its destructor runs. It has to
    // go first, while the dot that points to it still exists. A null indicator is fine.
    delete pxDot->m_pxEdgeIndicator;
    // The three records are plain and trivially destructible, so one unsized
    // release frees any of them through the base pointer.
    ::operator delete(const_cast<ZT_MapDot*>(pxDot));
}

// The positions and the flag are ignored: 1 is full opacity, wherever the dot lies.
float ZT_Actor_Map::CalculateIconAlpha(Tolva_Vector_3 const&, Tolva_Vector_3 const&, bool) const { return 1.0f; }

bool ZT_Actor_Map::IsValidAmmoCrate(ZT_ClientEntity_AmmoCrate const* pxCrate) const
{
    // A crate counts only while it is active and tagged. The null test comes first, so callers can
    // pass a failed lookup.
    return pxCrate && pxCrate->IsEntityActive() && pxCrate->HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged);
}

void ZT_Actor_Map::ClearDotList(DotList& rxList)
{
    // Takes the head anew on each pass instead of stepping along the list, as the erased node can
    // no longer lead to the next one.
    while (DotList::Node* pxNode = rxList.GetHead())
    {
        // The dot is read out before EraseNode, because the node that holds the pointer is gone
        // after it.
        ZT_MapDot* const pxDot = pxNode->m_xData;
        rxList.EraseNode(pxNode);
        DestroyDot(pxDot);
    }
}

// Neither the node nor its dot may be used after this call. A loop over the list has to fetch the
// next node beforehand.
void ZT_Actor_Map::RemoveNode(DotList& rxList, DotList::Node* pxNode)
{
    ZT_MapDot* const pxDot = pxNode->m_xData;
    rxList.EraseNode(pxNode);
    DestroyDot(pxDot);
}

bool ZT_Actor_Map::FadeOrRemove(DotList& rxList, DotList::Node* pxNode)
{
    ZT_MapDot* const pxDot = pxNode->m_xData;
    pxDot->m_bValid = false;
    // The dot goes one call after its alpha reached exactly 0. At 0.01 it is faded once more and
    // stays; the call that brings it to 0 still returns false, and the next one removes it. True
    // tells the caller that the node no longer exists.
    if (pxDot->m_fAlpha == 0.0f)
    {
        RemoveNode(rxList, pxNode);
        return true;
    }
    pxDot->FadeIconAlpha();
    return false;
}

ZT_MapDot* ZT_Actor_Map::NewFixedDot(unsigned int uGuid, unsigned int uIcon, float fX, float fZ) const
{
    // The caller receives a dot that is in no list yet and has to add it to one or destroy it.
    ZT_MapDot* const pxDot = CreateDot();
    pxDot->m_uGuid = uGuid;
    pxDot->m_eIcon = uIcon;
    // Straight up the map, which placement turns into angle 0. With the fixed orientation flag,
    // the icon stays upright even when the map is rotated.
    pxDot->m_xDirection = Tolva_Vector_2(0.0f, 1.0f);
    pxDot->m_bFixedOrientation = true;
    // World positions on the map are two-dimensional: the vector's y holds the world z.
    pxDot->m_xWorldPos = Tolva_Vector_2(fX, fZ);
    return pxDot;
}

ZT_MapDot* ZT_Actor_Map::FindInList(unsigned int uGuid, DotList const& rxList)
{
    // A linear search in which the first match wins if a guid occurs twice. Empty entries are
    // skipped, and the dot found still belongs to the list.
    for (ZT_MapDot* pxDot : rxList)
        if (pxDot && pxDot->m_uGuid == uGuid)
            return pxDot;
    return nullptr;
}

ZT_MapDot* ZT_Actor_Map::FindInList(unsigned int uGuid, DotVector const& rxList)
{
    for (ZT_MapDot* pxDot : rxList)
        if (pxDot && pxDot->m_uGuid == uGuid)
            return pxDot;
    return nullptr;
}

bool ZT_Actor_Map::Update(Tolva_GUIMenu_Root const* pxRoot, Tolva_Vector_2 const& rxWorldMin,
                          Tolva_Vector_2 const& rxWorldMax, float fRotation)
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    // A change of mode during play rebuilds the setup before the lists are refreshed, so dots made
    // under the old mode are not placed or drawn under the new one.
    if (m_bInitialLevelArea != rxNeighbours.IsPlayerInInitialLevelArea() ||
        m_bAuthenticDifficulty != IsAuthenticDifficultyHash(rxNeighbours.GetDifficultyHash()))
        Initialise_Internal();

    // Serves the linked lists. The NPC dots are in a vector and call the matching overload
    // themselves.
    auto const Position = [&](DotList& rxList) {
        CalculatePositioningForDotList(rxList, pxRoot, rxWorldMin, rxWorldMax, fRotation);
    };
    if (m_bShowObjectives)
    {
        // In each block the refresh comes before the placement, so dots added or moved in this
        // frame get their screen position in the same frame.
        UpdateObjectivesList();
        Position(m_xObjectiveDots);
    }
    if (m_bShowNPCs)
    {
        UpdateNPCList();
        CalculatePositioningForDotList(m_xNPCDots, pxRoot, rxWorldMin, rxWorldMax, fRotation);
    }
    if (m_bShowVehicles)
    {
        UpdateVehicleList();
        Position(m_xVehicleDots);
    }
    if (m_bShowPlayers)
    {
        UpdatePlayerList();
        Position(m_xPlayerDots);
    }
    if (m_bShowOverwatch)
    {
        UpdateOverwatchList();
        Position(m_xOverwatchDots);
    }
    if (m_bShowHeavyUnits)
    {
        UpdateHeavyUnitList();
        Position(m_xHeavyUnitDots);
    }
    if (m_bShowKillZones)
    {
        UpdateKillZoneList();
        Position(m_xKillZoneDots);
    }
    if (m_bShowSoundMaskers)
    {
        UpdateSoundMaskerList();
        Position(m_xSoundMaskerDots);
    }
    if (m_bShowAmmoCrates)
    {
        UpdateAmmoCrateList();
        Position(m_xAmmoCrateDots);
    }
    if (m_bShowSnuffBoxes)
    {
        UpdateSnuffBoxList();
        Position(m_xSnuffBoxDots);
    }
    // Mission dots have no refresh step here; the existing ones are just placed again for the
    // current window and rotation.
    if (m_bShowMissions)
        Position(m_xMissionDots);
    if (m_bShowEnvironmentTags)
    {
        UpdateEnvironmentTagList();
        Position(m_xEnvironmentTagDots);
    }
    if (m_bShowPlayerSounds)
    {
        UpdatePlayerSoundsList();
        Position(m_xPlayerSoundDots);
    }
    if (m_bShowHeightDifference)
    {
        UpdateHeightDifferenceList();
        Position(m_xHeightDifferenceDots);
    }
    if (m_bShowTraps)
    {
        UpdateTrapList();
        Position(m_xTrapDots);
    }
    if (m_bShowContainers)
    {
        UpdateContainerDotList();
        Position(m_xContainerDots);
    }
    if (m_bShowCommandPosts)
    {
        UpdateCommandPostDotList();
        Position(m_xCommandPostDots);
    }
    // One flag covers two lists, the flags and their bases, both here and in Render.
    if (m_bShowFlags)
    {
        UpdateFlagDotList();
        Position(m_xFlagDots);
        UpdateFlagBaseDotList();
        Position(m_xFlagBaseDots);
    }
    return true;
}

// Gathers what is the same for a whole list, so the bounds, the sine and the cosine are worked out
// once and not again for each dot.
ZT_Actor_Map::Placement ZT_Actor_Map::MakePlacement(Tolva_GUIMenu_Root const* pxRoot, Tolva_Vector_2 const& rxWorldMin,
                                                    Tolva_Vector_2 const& rxWorldMax, float fRotation)
{
    Placement xPlacement;
    xPlacement.m_pxRoot = pxRoot;
    xPlacement.m_xRect = pxRoot ? pxRoot->GetScaledWorldBounds() : Tolva_Bounding_Rectangle();
    xPlacement.m_xWorldMin = rxWorldMin;
    // The spans keep their sign, so a window whose minimum is larger than its maximum flips that
    // axis. From 100 down to 0 the span is -100, and a dot at 25 gets (25 - 100) / -100 = 0.75.
    xPlacement.m_fSpanX = rxWorldMax.x - rxWorldMin.x;
    xPlacement.m_fSpanZ = rxWorldMax.y - rxWorldMin.y;
    xPlacement.m_fRotation = fRotation;
    // Without rotation the sine and cosine are left at their initial values. The placement of a
    // dot tests the same rotation before it reads them.
    if (fRotation != 0.0f)
    {
        xPlacement.m_fCos = std::cos(fRotation);
        xPlacement.m_fSin = std::sin(fRotation);
    }
    Tolva_Bounding_Rectangle const& rxRect = xPlacement.m_xRect;
    xPlacement.m_xCentre = Tolva_Vector_2((rxRect.x0 + rxRect.x1) * 0.5f, (rxRect.y0 + rxRect.y1) * 0.5f);
    return xPlacement;
}

void ZT_Actor_Map::CalculatePositioningForDot(ZT_MapDot* pxDot, Placement const& rxPlacement)
{
    if (!pxDot)
        return;
    Tolva_Bounding_Rectangle const& rxRect = rxPlacement.m_xRect;
    // A window of no width (or height) puts everything at its near edge
    // rather than dividing by zero.
    float const fSpanX = rxPlacement.m_fSpanX, fSpanZ = rxPlacement.m_fSpanZ;
    float const fTX = fSpanX != 0.0f ? (pxDot->m_xWorldPos.x - rxPlacement.m_xWorldMin.x) / fSpanX : 0.0f;
    float const fTZ = fSpanZ != 0.0f ? (pxDot->m_xWorldPos.y - rxPlacement.m_xWorldMin.y) / fSpanZ : 0.0f;
    // For a window from 100 to 300, a dot at 150 has the fraction 0.25, and a rectangle from 400
    // to 800 puts it at 500. Fractions below 0 or above 1 are not clamped: such a dot lands
    // outside the rectangle, and the list versions leave it to ShouldRenderPlacedDot.
    pxDot->m_xScreenPos = Tolva_Vector_2(rxRect.x0 + fTX * (rxRect.x1 - rxRect.x0), rxRect.y0 + fTZ * (rxRect.y1 - rxRect.y0));
    float const fRotation = rxPlacement.m_fRotation;
    if (fRotation != 0.0f)
    {
        // About the root's centre.
        Tolva_Vector_2 const& rxCentre = rxPlacement.m_xCentre;
        float const c = rxPlacement.m_fCos, s = rxPlacement.m_fSin;
        Tolva_Vector_2 const d = pxDot->m_xScreenPos - rxCentre;
        // The turn is done in screen units, after the scaling, so distances from the centre are
        // kept even if the two axes scale differently. With a cosine of 0 and a sine of 1, an
        // offset of 10, 0 becomes 0, 10.
        pxDot->m_xScreenPos = rxCentre + Tolva_Vector_2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    Tolva_Vector_2& rxDir = pxDot->m_xDirection;
    float const fLengthSq = rxDir.x * rxDir.x + rxDir.y * rxDir.y;
    // A unit direction (most are) stays as it is.
    if (fLengthSq != 0.0f && fLengthSq != 1.0f)
    {
        // A direction of 3, 4 has the squared length 25, so it is multiplied by 0.2 and becomes
        // 0.6, 0.8. The result is written back to the dot. A zero direction is left out, which
        // avoids a division by zero.
        float const fInverse = 1.0f / std::sqrt(fLengthSq);
        rxDir = Tolva_Vector_2(rxDir.x * fInverse, rxDir.y * fInverse);
    }
    // Straight up the map (every fixed dot) is angle 0, of the sign of x.
    float const fAngle = rxDir.x == 0.0f && rxDir.y > 0.0f ? rxDir.x : std::atan2(rxDir.x, rxDir.y);
    // The angle is measured from the map's up direction towards positive x, so 1, 0 gives a
    // quarter turn. Icons that show a heading turn with the map; fixed ones ignore its rotation.
    pxDot->m_fAngle = pxDot->m_bFixedOrientation ? fAngle : fAngle + fRotation;
}

void ZT_Actor_Map::CalculatePositioningForDot(ZT_MapDot* pxDot, Tolva_GUIMenu_Root const* pxRoot,
                                              Tolva_Vector_2 const& rxWorldMin, Tolva_Vector_2 const& rxWorldMax,
                                              float fRotation) const
{
    // Places one dot but leaves its render flag alone, unlike the list versions below. A caller
    // that needs the flag has to set it.
    if (pxDot)
        CalculatePositioningForDot(pxDot, MakePlacement(pxRoot, rxWorldMin, rxWorldMax, fRotation));
}

void ZT_Actor_Map::CalculatePositioningForDotList(DotList& rxList, Tolva_GUIMenu_Root const* pxRoot,
                                                  Tolva_Vector_2 const& rxWorldMin, Tolva_Vector_2 const& rxWorldMax,
                                                  float fRotation) const
{
    if (rxList.IsEmpty())
        return;
    Placement const xPlacement = MakePlacement(pxRoot, rxWorldMin, rxWorldMax, fRotation);
    for (ZT_MapDot* pxDot : rxList)
    {
        if (!pxDot)
            continue;
        CalculatePositioningForDot(pxDot, xPlacement);
        // Has to follow the placement, because the decision is made on the screen position just
        // computed.
        pxDot->m_bRender = ShouldRenderPlacedDot(pxDot, xPlacement);
    }
}

void ZT_Actor_Map::CalculatePositioningForDotList(DotVector& rxList, Tolva_GUIMenu_Root const* pxRoot,
                                                  Tolva_Vector_2 const& rxWorldMin, Tolva_Vector_2 const& rxWorldMax,
                                                  float fRotation) const
{
    if (rxList.GetCount() == 0)
        return;
    // The same steps as for the linked lists, for the vector of NPC dots. A change to one version
    // belongs in the other too.
    Placement const xPlacement = MakePlacement(pxRoot, rxWorldMin, rxWorldMax, fRotation);
    for (ZT_MapDot* pxDot : rxList)
    {
        if (!pxDot)
            continue;
        CalculatePositioningForDot(pxDot, xPlacement);
        pxDot->m_bRender = ShouldRenderPlacedDot(pxDot, xPlacement);
    }
}

Tolva_GUIMenu_Element_Base* ZT_Actor_Map::FindIconElement(unsigned int uIcon) const
{
    // Icon 0 stands for no icon, so its dot is not drawn. Other numbers are looked up among the
    // stored elements of this map's GUI page.
    if (uIcon == 0)
        return nullptr;
    return ZT_FrontEnd_InGame::GetGUIMenuElement(static_cast<STORED_WIDGETS>(uIcon), static_cast<GUIMENU_ID>(m_eGUIPage));
}

// Answers with the general menu object, which RenderPlayerDots needs because its incapacitated
// icon is a group and not an image.
Tolva_GUIMenu_Root* ZT_Actor_Map::FindIconWidget(unsigned int uIcon) const
{
    if (uIcon == 0)
        return nullptr;
    return ZT_FrontEnd_InGame::GetGUIMenuWidget(static_cast<STORED_WIDGETS>(uIcon), static_cast<GUIMENU_ID>(m_eGUIPage));
}

namespace ZT_Actor_Map_Local
{
namespace
{
// Moves the element so that its centre (or its top-left corner) lies on the
// dot and gives it its own colour with the dot's alpha.
void PlaceElement(Tolva_GUIMenu_Root& rxElement, ZT_MapDot const& rxDot, bool bCentre)
{
    Tolva_Bounding_Rectangle const xBounds = rxElement.GetScaledWorldBounds();
    Tolva_Vector_2 xTopLeft = rxDot.m_xScreenPos;
    // Reposition takes the top-left corner, so half the size is subtracted: an icon of 32 by 32 on
    // a dot at 500, 300 goes to 484, 284.
    if (bCentre)
        xTopLeft = xTopLeft - Tolva_Vector_2(xBounds.GetWidth() * 0.5f, xBounds.GetHeight() * 0.5f);
    rxElement.Reposition(xTopLeft);
    float const* const pfColour = rxElement.GetColour();
    // Several dots can share one element, so the alpha has to be set again for each dot. The red,
    // green and blue already on the element are kept, and RenderObjectiveDots depends on that for
    // its tint.
    rxElement.SetColour(pfColour[0], pfColour[1], pfColour[2], rxDot.m_fAlpha);
}
}  // namespace
}  // namespace ZT_Actor_Map_Local

void ZT_Actor_Map::RenderDot(ZT_MapDot* pxDot)
{
    if (!pxDot || !pxDot->m_bRender)
        return;
    Tolva_GUIMenu_Element_Base* const pxElement = FindIconElement(pxDot->m_eIcon);
    // Guards the cast below. An icon number that leads to another kind of element draws nothing.
    if (!pxElement || pxElement->GetType() != Tolva_GUIMenu_Element_Image::kuType)
        return;
    auto* const pxImage = static_cast<Tolva_GUIMenu_Element_Image*>(pxElement);
    ZT_Actor_Map_Local::PlaceElement(*pxImage, *pxDot, true);
    pxImage->SetRotation(pxDot->m_fAngle);
    // The bounds are read again after the move; those from before it would draw the icon at its
    // previous place.
    pxImage->Render(0, pxImage->GetScaledWorldBounds());
}

void ZT_Actor_Map::RenderPlayerSoundDot(ZT_SoundMapDot* pxDot)
{
    if (!pxDot || !pxDot->m_bRender)
        return;
    Tolva_GUIMenu_Element_Base* const pxElement = FindIconElement(pxDot->m_eIcon);
    if (!pxElement || pxElement->GetType() != Tolva_GUIMenu_Element_Image::kuType)
        return;
    auto* const pxImage = static_cast<Tolva_GUIMenu_Element_Image*>(pxElement);
    // Placed by its top-left corner and drawn into the dot's own bounds below, so the dot and not
    // the element decides the drawn size.
    ZT_Actor_Map_Local::PlaceElement(*pxImage, *pxDot, false);
    pxImage->SetRotation(pxDot->m_fAngle);
    pxImage->Render(0, pxDot->m_xBounds);
}

void ZT_Actor_Map::RenderDots(DotList& rxList)
{
    for (ZT_MapDot* pxDot : rxList)
        RenderDot(pxDot);
}

void ZT_Actor_Map::RenderDots(DotVector& rxList)
{
    for (ZT_MapDot* pxDot : rxList)
        RenderDot(pxDot);
}

void ZT_Actor_Map::RenderPlayerSoundDots(DotList& rxList)
{
    // The cast is unchecked, so this list may hold nothing but dots made as sound dots. A plain
    // dot would be read beyond its end.
    for (ZT_MapDot* pxDot : rxList)
        RenderPlayerSoundDot(static_cast<ZT_SoundMapDot*>(pxDot));
}

void ZT_Actor_Map::RenderPlayerDots(DotList& rxList)
{
    ZT_Actor_Map_Neighbours& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    for (ZT_MapDot* pxDot : rxList)
    {
        if (!pxDot)
            continue;
        ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(pxDot->m_uGuid);
        // The dot of an actor that can no longer be found is skipped here and not removed;
        // rendering leaves the list unchanged.
        if (!pxActor)
            continue;
        if (!pxActor->IsIncapacitated())
        {
            RenderDot(pxDot);
            continue;
        }
        Tolva_GUIMenu_Root* const pxElement = FindIconWidget(pxDot->m_eIcon);
        // For an incapacitated player the dot's icon has to name a group widget. An image under
        // that number is skipped.
        if (!pxElement || pxElement->GetType() != Tolva_GUIMenu_Widget_Group::kuType)
            continue;
        ZT_Actor_Map_Local::PlaceElement(*pxElement, *pxDot, true);
        float fParametric = 0.0f;
        // The progress is set before the widget's Update and Render, so both run with this
        // player's value. If none is available, the widget keeps the value it had.
        if (rxNeighbours.GetIncapacitationParametric(*pxActor, fParametric))
            rxNeighbours.SetBuddyIncapacitationParametric(fParametric);
        pxElement->Update(Tolva_Timers::GetActualFrameTime());
        pxElement->Render(2u);
    }
}

void ZT_Actor_Map::RenderObjectiveDots(DotList& rxList)
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    for (ZT_MapDot* pxDot : rxList)
    {
        if (!pxDot)
            continue;
        auto* const pxObjectiveDot = static_cast<ZT_ObjectiveMapDot*>(pxDot);
        // Tested at drawing time, so an objective that leaves the tracked list disappears from the
        // map even while its dot still exists.
        if (!rxNeighbours.IsObjectiveInTrackedList(pxObjectiveDot->m_uObjectiveGuid))
            continue;
        // A custom texture takes a path of its own and skips the stored icon and the priority
        // colour below.
        if (pxObjectiveDot->m_uCustomTexture != 0)
        {
            RenderCustomObjectiveDotIcons(pxObjectiveDot);
            continue;
        }
        Tolva_GUIMenu_Element_Base* const pxElement = FindIconElement(pxDot->m_eIcon);
        if (pxElement && pxElement->GetType() == Tolva_GUIMenu_Element_Image::kuType)
        {
            // The local player's priority is tested first and wins if both flags are set. The
            // colour has to be on the shared element before RenderDot, which changes only its
            // alpha; set afterwards, it would tint the next dot.
            ZT_Actor_Map_Neighbours::MarkerColour const eColour =
                pxObjectiveDot->m_bLocalPlayerPriority   ? ZT_Actor_Map_Neighbours::MarkerColour::Priority
                : pxObjectiveDot->m_bCoopPartnerPriority ? ZT_Actor_Map_Neighbours::MarkerColour::CoopPriority
                                                         : ZT_Actor_Map_Neighbours::MarkerColour::Default;
            pxElement->SetColourFromARGB(rxNeighbours.GetMarkerColour(eColour));
        }
        RenderDot(pxDot);
    }
}

bool ZT_Actor_Map::Render()
{
    // The order of these calls is the order of the layers, since later icons are drawn over
    // earlier ones. Player sounds lie at the bottom, and moving a block changes what covers what.
    if (m_bShowPlayerSounds)
        RenderPlayerSoundDots(m_xPlayerSoundDots);
    if (m_bShowKillZones)
        RenderDots(m_xKillZoneDots);
    if (m_bShowSoundMaskers)
        RenderDots(m_xSoundMaskerDots);
    if (m_bShowOverwatch)
        RenderDots(m_xOverwatchDots);
    if (m_bShowNPCs)
        RenderDots(m_xNPCDots);
    if (m_bShowVehicles)
        RenderDots(m_xVehicleDots);
    if (m_bShowPlayers)
        RenderPlayerDots(m_xPlayerDots);
    if (m_bShowAmmoCrates)
        RenderDots(m_xAmmoCrateDots);
    if (m_bShowSnuffBoxes)
        RenderDots(m_xSnuffBoxDots);
    if (m_bShowMissions)
        RenderDots(m_xMissionDots);
    if (m_bShowEnvironmentTags)
        RenderDots(m_xEnvironmentTagDots);
    if (m_bShowHeightDifference)
        RenderDots(m_xHeightDifferenceDots);
    if (m_bShowTraps)
        RenderDots(m_xTrapDots);
    if (m_bShowContainers)
        RenderDots(m_xContainerDots);
    if (m_bShowCommandPosts)
        RenderDots(m_xCommandPostDots);
    // Objectives come late so that they cover the other kinds of dot, apart from the flags.
    if (m_bShowObjectives)
        RenderObjectiveDots(m_xObjectiveDots);
    if (m_bShowFlags)
    {
        // The bases go first, so a flag that stands on its base is drawn on top of it.
        RenderDots(m_xFlagBaseDots);
        RenderDots(m_xFlagDots);
    }
    return true;
}
