// The touch-screen half of the player's input handler: the maps' touch
// regions, the two on-screen sticks and the gamepad children, the prompt
// icons, and the on-screen controls' frame step.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Apple/Input/ZT_PC_CustomControls.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"
#include "Tolva/Independent/Input/Tolva_ControlMappingSetup.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Axis.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"
#include "Tolva/Independent/Input/Tolva_Controller.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <cmath>
#include <iterator>

namespace ZT_Actor_InputHandler_Touch_Local
{
namespace
{
// Builds the control maps for touch, sticks and gamepad, and runs the frame step that chooses,
// opens and lays out the on-screen controls. Setup turns the tables below into mappings, with
// further devices on chained child maps. The frame step reads the left stick, decides the screen,
// has the front end show it and then lays it out. The contextual table serves both halves: setup
// takes its regions and actions, and the button pass takes its widgets. Prompt icons are looked up
// from the action and the player's current state.
typedef ZT_Actor_InputHandler H;

// Pages and elements are known by hashes, and a touch mapping is made for a pair of them. One
// element can therefore sit on several pages, as kuStanceElement does on the controls, binoculars
// and scope pages.
constexpr unsigned int kuControlsPage = H::kuControlsPage;
constexpr unsigned int kuScopePage = 0xEB0EF10Au;
constexpr unsigned int kuBinocularsPage = H::kuBinocularsPage;
constexpr unsigned int kuScopeZoomPage = 0x865C5F7Du;
constexpr unsigned int kuZoomPage = 0x075887E3u;
constexpr unsigned int kuTutorialPage = 0xE5C15E33u;
constexpr unsigned int kuRadialPage = H::kuRadialPage;
constexpr unsigned int kuRadialTogglePage = H::kuRadialControlsPage;
constexpr unsigned int kuStanceElement = H::kuStanceElement;
constexpr unsigned int kuMeleeElement = H::kuMeleeElement;

// These are controller indices: setup gives one to each map it builds here for touch, sticks or
// gamepad, and the prompt lookup finds the gamepad's child map by its index.
constexpr unsigned int kuDeviceTouch = 1;
constexpr unsigned int kuDeviceLeftStick = 2;
constexpr unsigned int kuDeviceRightStick = 3;
constexpr unsigned int kuDeviceGamepad = 4;
constexpr unsigned int kuMappingTypeTouch = 14;
constexpr unsigned int kuMappingTypeTouchSearch = 15;
constexpr unsigned short kusFallbackIcon = 73;

// One contextual touch button: the row order is known to the contextual
// button pass (rows 8-11 the fire buttons, 22-23 the stance button).
struct ContextualRow
{
    unsigned int uElement;
    // Two rows of one element can differ in hold type to drive two actions: kuUseElement gives 77
    // with type 3 and 78 with type 0.
    unsigned int uHold;
    unsigned int uAction;
    // Neighbouring rows with the same widget count as one button, so rows that share a widget must
    // stay together.
    unsigned int uWidget;
    // Setup reads this for rows 0 to 23 and passes zero for the later ones.
    float fHoldTime;
    unsigned int uPage;
    // The menu page in which the widget is looked up, while uPage is the hash the touch mapping
    // uses. The two describe the same page and change together.
    unsigned int uMenu;
};
// Positions matter as well as contents: the rows with a 0.3 hold time are 18 to 23. A row inserted
// ahead of them would push the second stance row to 24, where setup ignores its hold time.
constexpr ContextualRow g_ContextualTouchButtonActions[] = {
    {H::kuBinocularsElement, 3, 63, 511, 0.0f, kuControlsPage, 28},  {H::kuScopeElement, 3, 59, 512, 0.0f, kuControlsPage, 28},
    {0xD101B3A4u, 3, 60, 513, 0.0f, kuControlsPage, 28},  {0x6E805FC9u, 3, 60, 514, 0.0f, kuControlsPage, 28},
    {0xB4D0C961u, 3, 60, 515, 0.0f, kuControlsPage, 28},  {0x4CEA4427u, 3, 60, 516, 0.0f, kuControlsPage, 28},
    {kuMeleeElement, 2, 95, 508, 0.0f, kuControlsPage, 28},  {H::kuContextElement, 2, 37, 509, 0.0f, kuControlsPage, 28},
    {H::kuFireElement, 0, 33, 520, 0.0f, kuControlsPage, 28},  {H::kuFireElement, 0, 34, 520, 0.0f, kuControlsPage, 28},
    {0xAD51E6CFu, 0, 33, 521, 0.0f, kuControlsPage, 28},  {0xAD51E6CFu, 0, 34, 521, 0.0f, kuControlsPage, 28},
    {0x003634ACu, 2, 45, 517, 0.0f, kuControlsPage, 28},  {H::kuRadialOpenElement, 3, 135, 523, 0.0f, kuControlsPage, 28},
    {0xC9FA65A8u, 0, 88, 510, 0.0f, kuControlsPage, 28},  {H::kuWeaponSlot0Element, 2, 23, 524, 0.0f, kuControlsPage, 28},
    {0x8F22A511u, 2, 24, 526, 0.0f, kuControlsPage, 28},  {0x8816FE53u, 2, 25, 525, 0.0f, kuControlsPage, 28},
    {H::kuUseElement, 3, 77, 527, 0.3f, kuControlsPage, 28},  {H::kuUseElement, 0, 78, 527, 0.3f, kuControlsPage, 28},
    {0x7EC7254Eu, 3, 133, 528, 0.3f, kuControlsPage, 28}, {0x7EC7254Eu, 0, 134, 528, 0.3f, kuControlsPage, 28},
    {kuStanceElement, 3, 30, 518, 0.3f, kuControlsPage, 28}, {kuStanceElement, 0, 31, 518, 0.3f, kuControlsPage, 28},
    {0xC84A8199u, 2, 32, 519, 0.0f, kuControlsPage, 28},  {0x0AAF1D3Du, 2, 49, 530, 0.0f, kuControlsPage, 28},
    {0xE63E5911u, 2, 49, 531, 0.0f, kuControlsPage, 28},  {0xB527FD88u, 0, 90, 532, 0.0f, kuControlsPage, 28},
    {0x4EA0C5F1u, 0, 78, 533, 0.0f, kuControlsPage, 28},  {0xA2A82941u, 2, 100, 534, 0.0f, kuControlsPage, 28},
    {0xE63F4411u, 2, 99, 536, 0.0f, kuControlsPage, 28},  {0xC684E78Fu, 2, 45, 529, 0.0f, kuControlsPage, 28},
    {0x5A3C14E4u, 2, 50, 539, 0.0f, kuControlsPage, 28},  {0x9402B07Bu, 2, 108, 540, 0.0f, kuControlsPage, 28},
    {0x1AEE997Cu, 2, 107, 541, 0.0f, kuControlsPage, 28}, {0x9ACE0F7Au, 2, 38, 542, 0.0f, kuControlsPage, 28},
    {0xC84A8199u, 2, 32, 559, 0.0f, kuScopePage, 30},
};
// Adding or removing a row stops the build here, which is the moment to check the row numbers that
// setup relies on.
static_assert(sizeof(g_ContextualTouchButtonActions) / sizeof(g_ContextualTouchButtonActions[0]) == 37, "37 contextual rows");

// The further touch regions of the game map, in the order they are added.
struct TouchRow
{
    // These rows name no widget, so the contextual button pass never enables or disables their
    // buttons. They hold no time either, as setup derives it from the element.
    unsigned int uPage;
    unsigned int uElement;
    unsigned int uHold;
    unsigned int uAction;
};
constexpr TouchRow kaxFurtherRows[] = {
    {kuControlsPage, H::kuMapElement, 2, 38},   {kuControlsPage, 0x065825F6u, 2, 16},   {kuControlsPage, 0xCB0FB45Fu, 3, 47},
    {kuTutorialPage, 0x65D5D598u, 3, 98},   {kuTutorialPage, 0x45AB2169u, 3, 98},   {kuBinocularsPage, H::kuTagElement, 2, 111},
    {kuBinocularsPage, 0xA3B702A1u, 2, 111}, {kuZoomPage, 0xD67F89AEu, 2, 51},       {kuZoomPage, 0x34BC26F5u, 2, 52},
    {kuBinocularsPage, H::kuLowerBinocularsElement, 3, 63}, {kuBinocularsPage, kuStanceElement, 3, 30}, {kuBinocularsPage, kuStanceElement, 0, 31},
    {kuScopePage, 0x0001BF9Au, 2, 34},      {kuScopePage, 0x820AFCA6u, 2, 34},      {kuScopePage, 0xADB0C860u, 3, 44},
    {kuScopePage, 0xAD08B35Au, 3, 44},      {kuScopeZoomPage, 0xCCA7B902u, 2, 51},  {kuScopeZoomPage, 0x4195D149u, 2, 52},
    {kuScopeZoomPage, 0x1401212Bu, 2, 104}, {kuScopeZoomPage, 0x1835D332u, 2, 105}, {kuScopePage, 0x7B83AD72u, 3, 59},
    {kuScopePage, kuStanceElement, 3, 30},  {kuScopePage, kuStanceElement, 0, 31},  {kuScopePage, 0xB4D0C961u, 3, 53},
};

// Creates one touch mapping and hands it to the map. Several mappings may be added for one action,
// as when two tutorial elements both drive 98.
void AddTouch(Tolva_ControlMap& rxMap, unsigned int uPage, unsigned int uElement, unsigned int uHold, unsigned int uAction,
              float fHoldTime)
{
    Tolva_ControlMapping_CursorPosition* const pxMapping = new Tolva_ControlMapping_CursorPosition(uPage, uElement, uHold, true);
    pxMapping->SetHoldTime(fHoldTime);
    // The map owns the mapping once StoreMapping accepts it; a refused one still belongs to this
    // function and is freed here.
    if (!rxMap.StoreMapping(uAction, pxMapping))
        delete pxMapping;
}

// Joins two keys of a controller into one axis, uPositive for one direction and uNegative for the
// other. Setup fields not named here keep their defaults.
void AddAxis(Tolva_ControlMap& rxMap, unsigned int uAction, unsigned int uPositive, unsigned int uNegative, float fScale, float fExponent)
{
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_AXIS;
    xSetup.m_auKeys[0] = uPositive;
    xSetup.m_uSecondKey = uNegative;
    xSetup.m_fScale = fScale;
    xSetup.m_bRadial = true;
    xSetup.m_fPower = fExponent;
    rxMap.AddNewMapping(uAction, xSetup);
}

void AddSkipKey(Tolva_ControlMap& rxMap)
{
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_KEY;
    xSetup.m_auKeys[0] = 1;
    xSetup.m_uHoldType = 2;
    rxMap.AddNewMapping(H::INPUT_SKIP, xSetup);
}

// The top-down map screen's buttons and the map's actions they drive.
struct MapButton
{
    unsigned int uElement;
    unsigned int uHold;
    unsigned int uAction;
};
// Action 13 has two buttons, so an action alone does not identify a button's mapping; the element
// is needed too.
constexpr MapButton kaxMapButtons[] = {
    {H::kuMapCloseElement, 0, 12},
    {H::kuMapCentreElement, 3, 10},
    {H::kuMapObjectivesElement, 3, 13},
    {H::kuMapObjectivesSecondElement, 3, 13},
};

// Tells the mappings added for these buttons from others the map holds for the same action, by
// type, page and element together.
bool IsMapButtonMapping(Tolva_ControlMapping const& rxMapping, MapButton const& rxButton)
{
    // The type has to be checked before the cast, because the action's list can hold mappings of
    // other classes and static_cast does not test for that.
    if (rxMapping.GetType() != TOLVA_CONTROL_MAPPING_CURSOR_POSITION)
        return false;
    auto const& rxCursor = static_cast<Tolva_ControlMapping_CursorPosition const&>(rxMapping);
    return rxCursor.GetPageHash() == H::kuMapControlsPage && rxCursor.GetItemHash() == rxButton.uElement;
}

// Item icons by type id: columns A to D.
struct ItemIcons
{
    unsigned int uType;
    // Columns 0 and 1 serve the two ways of using an item, and columns 2 and 3 the matching cancel
    // prompts.
    unsigned short ausIcons[4];
};
constexpr ItemIcons kaxItemIcons[] = {
    {0x067A6DAEu, {38, 47, 56, 73}}, {0x0687B346u, {40, 49, 58, 66}}, {0x5606AA15u, {44, 53, 62, 70}},
    {0x5A18FDF8u, {39, 48, 57, 65}}, {0x60D4E6B2u, {43, 52, 61, 69}}, {0x9FA4C8BEu, {41, 50, 59, 67}},
    {0xBFBE958Au, {46, 55, 64, 72}}, {0xC7E71F2Bu, {42, 51, 60, 68}}, {0xEBE5CAAAu, {45, 54, 63, 71}},
};
}  // namespace
}  // namespace ZT_Actor_InputHandler_Touch_Local

using namespace ZT_Actor_InputHandler_Touch_Local;

// Searches the table by type and picks the column. Type 0x5606AA15 gives 53 in column 1; a type
// not in the table gives 34 there and 73 in the other columns.
unsigned short ZT_Actor_InputHandler::GetItemIcon(unsigned int uItemType, unsigned int uColumn)
{
    // 34 occurs in no table row, so a caller can tell from it that the type was not found in
    // column 1. The prompt for action 35 relies on this.
    constexpr unsigned short kausOther[4] = {73, 34, 73, 73};
    // Guards both arrays, which have four columns; column 4 or above gives the fallback icon.
    if (uColumn > 3)
        return kusFallbackIcon;
    for (ItemIcons const& rxRow : kaxItemIcons)
        if (rxRow.uType == uItemType)
            return rxRow.ausIcons[uColumn];
    return kausOther[uColumn];
}

unsigned int ZT_Actor_InputHandler::GetContextualRowCount() { return sizeof(g_ContextualTouchButtonActions) / sizeof(g_ContextualTouchButtonActions[0]); }

// Fills the game map and four further maps, which must already exist because they are dereferenced
// unchecked. The game map's devices form a chain of children: touch, left stick, right stick,
// gamepad.
void ZT_Actor_InputHandler::Platform_InitialiseControlMap()
{
    unsigned int const uLast = Tolva_Input::GetLastControllerIndex();
    // Comes before the copy below, so that the type last seen starts out equal to the type just
    // detected.
    UpdateControllerType();
    m_uControllerTypeLastSeen = s_uPlatformControllerType;
    // The game map: touch regions, then the sticks, then the gamepad.
    Tolva_ControlMap& rxGame = *m_apxMaps[kMapGame];
    rxGame.SetControllerIndex(kuDeviceTouch);
    for (unsigned int u = 0; u < GetContextualRowCount(); ++u)
    {
        ContextualRow const& rxRow = g_ContextualTouchButtonActions[u];
        // A hold time written into a row after 23 has no effect unless this limit is raised too.
        AddTouch(rxGame, rxRow.uPage, rxRow.uElement, rxRow.uHold, rxRow.uAction, u <= 23 ? rxRow.fHoldTime : 0.0f);
    }
    // The stance button gets the same 0.3 on the binoculars and scope pages as its contextual rows
    // give it on the controls page.
    for (TouchRow const& rxRow : kaxFurtherRows)
        AddTouch(rxGame, rxRow.uPage, rxRow.uElement, rxRow.uHold, rxRow.uAction, rxRow.uElement == kuStanceElement ? 0.3f : 0.0f);
    // Elements and actions advance together, so both sets must be numbered without gaps: segment 2
    // pairs the first element plus 2 with the first action plus 2.
    for (unsigned int j = 0; j < kuRadialTouchSegments; ++j)
        AddTouch(rxGame, kuRadialPage, kuRadialSegment0Element + j, 3, INPUT_RADIAL_SEGMENT_0 + j, 0.0f);
    AddTouch(rxGame, kuRadialPage, 0xEB4DE877u, 3, INPUT_RADIAL_TOUCH_146, 0.0f);
    AddTouch(rxGame, kuRadialPage, 0xEB4DE878u, 3, INPUT_RADIAL_TOUCH_147, 0.0f);
    AddTouch(rxGame, kuRadialPage, 0x36812B35u, 3, INPUT_RADIAL_SECONDARY_ON, 0.0f);
    AddTouch(rxGame, kuRadialPage, 0xD7F60DE7u, 3, INPUT_RADIAL_SECONDARY_OFF, 0.0f);
    AddTouch(rxGame, kuRadialTogglePage, kuRadialMenuButtonElement, 3, INPUT_RADIAL_TOUCH, 0.0f);
    // A map has one controller index, so each further device needs a child map of its own. The
    // nesting means that a missing child also leaves out the devices below it.
    if (Tolva_ControlMap* const pxLeft = rxGame.GetChildMap(true))
    {
        pxLeft->SetControllerIndex(kuDeviceLeftStick);
        AddAxis(*pxLeft, INPUT_MOVE_FORWARD, 2, 1, 1.0f, 1.0f);
        AddAxis(*pxLeft, INPUT_MOVE_STRAFE, 3, 4, 1.0f, 1.0f);
        if (Tolva_ControlMap* const pxRight = pxLeft->GetChildMap(true))
        {
            pxRight->SetControllerIndex(kuDeviceRightStick);
            // Odd actions take the key pair used for forward movement, and even ones the pair used
            // for strafing at twice the scale. Together they are actions 0 to 9, the range whose
            // timing the mouse setup adjusts.
            for (unsigned int uAction : {1u, 3u, 5u, 7u, 9u})
                AddAxis(*pxRight, uAction, 2, 1, 1.0f, 2.0f);
            for (unsigned int uAction : {0u, 2u, 4u, 6u, 8u})
                AddAxis(*pxRight, uAction, 3, 4, 2.0f, 2.0f);
            if (Tolva_ControlMap* const pxPad = pxRight->GetChildMap(true))
            {
                pxPad->SetControllerIndex(kuDeviceGamepad);
                pxPad->SetupControlMap(0x4EB7FE01u, s_auInputMappingHashes);
            }
        }
    }
    // The cutscene and bullet-camera maps skip on a touch.
    struct Child
    {
        MapIndex eMap;
        unsigned int uDevice;
        unsigned int uBlueprint;
        bool bSkipKey;
    };
    // The first two rows listen to touch and get a skip key; the other two follow the last
    // controller index and share a blueprint. All four are also given a gamepad child below.
    Child const kaxChildren[] = {
        {kMapCutscene, kuDeviceTouch, 0x3ACB5CC9u, true},
        {kMapBulletCam, kuDeviceTouch, 0x3D0505E6u, true},
        {kMapSpectator, uLast, 0x39D4B144u, false},
        {kMapFEOverride, uLast, 0x39D4B144u, false},
    };
    for (Child const& rxChild : kaxChildren)
    {
        Tolva_ControlMap& rxMap = *m_apxMaps[rxChild.eMap];
        rxMap.SetControllerIndex(rxChild.uDevice);
        if (rxChild.bSkipKey)
            AddSkipKey(rxMap);
        if (Tolva_ControlMap* const pxPad = rxMap.GetChildMap(true))
        {
            pxPad->SetControllerIndex(kuDeviceGamepad);
            pxPad->SetupControlMap(rxChild.uBlueprint, s_auInputMappingHashes);
        }
    }
    AddTopDownMapMappings();
}

void ZT_Actor_InputHandler::AddTopDownMapMappings()
{
    // The top-down map screen's buttons drive the map's own actions; a map
    // without its table yet gets them when it is activated.
    Tolva_ControlMap* const pxTopDown = ZT_Actor_InputHandler_Neighbours::Get().GetTopDownMapControlMap();
    if (!pxTopDown)
        return;
    // Removing the old mappings first lets this be called again, at setup and on a later
    // activation, without a button ending up with two mappings.
    Platform_ReleaseTopDownMapMappings();
    for (MapButton const& rxButton : kaxMapButtons)
        AddTouch(*pxTopDown, kuMapControlsPage, rxButton.uElement, rxButton.uHold, rxButton.uAction, 0.0f);
}

void ZT_Actor_InputHandler::Platform_ReleaseTopDownMapMappings()
{
    // Only the buttons' mappings go: the map's other mappings of those
    // actions stay, and a map already shut down holds none of them.
    Tolva_ControlMap* const pxTopDown = ZT_Actor_InputHandler_Neighbours::Get().GetTopDownMapControlMap();
    if (!pxTopDown)
        return;
    for (MapButton const& rxButton : kaxMapButtons)
    {
        // Action 13 is walked twice, once for each of its two elements, and each pass takes out
        // only the mappings of its own element.
        Tolva_ControlMapping* pxMapping = pxTopDown->GetMapping(rxButton.uAction);
        while (pxMapping)
        {
            // The next link is read first, since the current mapping may be deleted before the
            // loop moves on.
            Tolva_ControlMapping* const pxNext = pxMapping->GetNext();
            // Deletion depends on a successful unlink; otherwise the map would be left pointing at
            // freed memory.
            if (IsMapButtonMapping(*pxMapping, rxButton) && pxTopDown->UnlinkMapping(rxButton.uAction, pxMapping))
                delete pxMapping;
            pxMapping = pxNext;
        }
    }
}

// Finds the mapping to prompt for, following the last input device. Without a current map, or with
// a gamepad in use but no gamepad child, it returns null and leaves ruDevice unwritten. In other
// cases ruDevice is set even if the action has no mapping.
Tolva_ControlMapping* ZT_Actor_InputHandler::Platform_GetCorrectControlMapping(unsigned int uAction, unsigned int& ruDevice) const
{
    if (!m_pxCurrentMap)
        return nullptr;
    if (Tolva_Input::Platform_IsGamepad(Tolva_Input::GetLastInputDeviceType()))
    {
        // The gamepad's depth varies: it is the third child below the game map but the first below
        // the cutscene map, so the chain is searched by controller index.
        for (Tolva_ControlMap* pxMap = m_pxCurrentMap->GetChildMap(false); pxMap; pxMap = pxMap->GetChildMap(false))
            if (pxMap->GetControllerIndex() == kuDeviceGamepad)
            {
                ruDevice = kuDeviceGamepad;
                return pxMap->GetMapping(uAction);
            }
        return nullptr;
    }
    ruDevice = m_pxCurrentMap->GetControllerIndex();
    return m_pxCurrentMap->GetMapping(uAction);
}

// Returns 0, with both output arguments untouched, when there is no current map or the last input
// was not touch. Otherwise both are set and an action without a case of its own gets the fallback
// icon.
unsigned short ZT_Actor_InputHandler::Platform_GetTouchPromptIcon(unsigned int uAction, unsigned int& ruDevice,
                                                                  unsigned int& ruMappingType) const
{
    if (!m_pxCurrentMap || !Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType()))
        return 0;
    ruDevice = m_pxCurrentMap->GetControllerIndex();
    ruMappingType = uAction == 88 || uAction == 107 ? kuMappingTypeTouchSearch : kuMappingTypeTouch;
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    ZT_ClientEntity_Actor* const pxActor = rxN.FindActor(m_uActorGuid);
    // Pages 3 and 7 are the ones that select the scope and binoculars screens in
    // DecideOnScreenScreen. They change some icons: action 59 shows 36 with the scope open and 16
    // without.
    bool const bScope = rxN.IsMenuPageOpen(3);
    bool const bBinoculars = rxN.IsMenuPageOpen(7);
    switch (uAction)
    {
    case 10: return 35;
    case 13: case 59: return bScope ? 36 : 16;
    case 15: case 63: return bBinoculars ? 37 : 11;
    case 20: case 98: case 108: return 24;
    case 30: return 22;
    case 32: return 20;
    case 33: return bBinoculars ? 12 : 26;
    case 35:
    {
        unsigned int const uType = rxN.GetOffHandTypeID(pxActor);
        if (rxN.IsOffHandUsageMode(pxActor, 0))
            return GetItemIcon(uType, 0);
        if (rxN.IsOffHandUsageMode(pxActor, 1))
        {
            unsigned short const us = GetItemIcon(uType, 1);
            // An item type missing from the table comes back as 34 and is turned into 73 here.
            // Action 78 reads the same column but keeps the 34.
            return us == 34 ? kusFallbackIcon : us;
        }
        return kusFallbackIcon;
    }
    case 37: return 14;
    case 38: return 31;
    case 44: return 17;
    case 45: return 23;
    case 49: return rxN.IsCarryingBody(pxActor) ? 28 : 27;
    case 50: return 30;
    case 64:
    {
        // The icon is kept in a static. When neither use is in progress, the prompt repeats the
        // last cancel icon chosen instead of falling back to a default.
        unsigned int const uType = rxN.GetCurrentTypeID(pxActor);
        if (rxN.IsOffHandBeingUsed(pxActor, 0))
            s_usCancelIcon = GetItemIcon(uType, 2);
        else if (rxN.IsOffHandBeingUsed(pxActor, 1))
            s_usCancelIcon = GetItemIcon(uType, 3);
        return s_usCancelIcon;
    }
    case 68: return 42;
    case 69: return 38;
    case 70: return 41;
    case 71: return 39;
    case 72: return 44;
    case 77: return GetItemIcon(rxN.GetCurrentTypeID(pxActor), 0);
    case 78: return GetItemIcon(rxN.GetCurrentTypeID(pxActor), 1);
    case 79: return 13;
    case 88: return 15;
    case 90: return 29;
    case 91: return 46;
    case 92: return 45;
    case 93: return 40;
    case 95: return 10;
    case 99: return 9;
    case 100: case 109: return 32;
    case 107: return 25;
    case 111: return 12;
    case 122: return 47;
    case 131: return 43;
    case 150: return 33;
    default: return kusFallbackIcon;
    }
}

// Keeps the shared controller type current. If the last controller is not available, the previous
// type stays in force.
void ZT_Actor_InputHandler::UpdateControllerType()
{
    Tolva_Controller const* const pxController = Tolva_Input::GetController(Tolva_Input::GetLastControllerIndex());
    if (!pxController)
        return;
    unsigned int const uType = pxController->GetDeviceType();
    if (uType != s_uPlatformControllerType)
    {
        // Stored before the call, so the update that follows already sees the new type.
        s_uPlatformControllerType = uType;
        Platform_UpdateControllerType();
    }
}

// Goes through actions 0 to 9 and skips those without an axis in this map. Times are set to zero
// here and never restored, so an option switched back on does not regain its earlier timing
// through this function.
void ZT_Actor_InputHandler::InitialiseMouseControlMapAxis(Tolva_ControlMap& rxMap)
{
    for (unsigned int uAction = 0; uAction <= 9; ++uAction)
    {
        Tolva_ControlMapping_Axis* const pxAxis = rxMap.GetMappingAsAxis(uAction);
        if (!pxAxis)
            continue;
        if (!ZT_PC_CustomControls::s_bUseMouseAcceleration)
            pxAxis->SetAccelerationTime(0.0f);
        if (!ZT_PC_CustomControls::s_bUseMouseSmoothing)
        {
            pxAxis->SetResponseTime(0.0f);
            pxAxis->SetDecayTime(0.0f);
        }
    }
}

// ---------------------------------------------------------------------------
// On-screen controls, once a frame.

void ZT_Actor_InputHandler::UpdateOnScreenControls() { Platform_UpdateOnScreenControls(); }

// The in-game front end's five on-screen screens: the chosen one is
// requested unless it is already open, the others released when open (as
// they were at the start of the step).
void ZT_Actor_InputHandler_Neighbours::ShowOnScreenControls(unsigned int uScreen)
{
    using FE = ZT_FrontEnd_InGame;
    m_uLastScreen = uScreen;
    struct Screen
    {
        // Each row ties a screen value to the front end's open test, request and release, so a new
        // screen needs only a row here.
        unsigned int uScreen;
        bool (*pfnIsOpen)(bool, bool);
        void (*pfnRequest)(bool);
        bool (*pfnRelease)(bool);
    };
    static constexpr Screen kaxScreens[] = {
        {H::kScreenControls, &FE::IsOnscreenControlsOpen, &FE::RequestOnscreenControlsScreen, &FE::ReleaseOnscreenControlsScreen},
        {H::kScreenBinoculars, &FE::IsOnscreenBinosControlsOpen, &FE::RequestOnscreenBinosControlsScreen,
         &FE::ReleaseOnscreenBinosControlsScreen},
        {H::kScreenScope, &FE::IsOnscreenScopeControlsOpen, &FE::RequestOnscreenScopeControlsScreen,
         &FE::ReleaseOnscreenScopeControlsScreen},
        {H::kScreenMap, &FE::IsOnscreenMapControlsOpen, &FE::RequestOnscreenMapControlsScreen, &FE::ReleaseOnscreenMapControlsScreen},
        {H::kScreenRadial, &FE::IsOnscreenRadialControlsOpen, &FE::RequestOnscreenRadialControlsScreen,
         &FE::ReleaseOnscreenRadialControlsScreen},
    };
    // The states are gathered before anything changes, so a request or release cannot alter what a
    // later row sees.
    bool abWasOpen[std::size(kaxScreens)] = {};
    for (unsigned int u = 0; u < std::size(kaxScreens); ++u)
        abWasOpen[u] = kaxScreens[u].pfnIsOpen(false, false);
    for (unsigned int u = 0; u < std::size(kaxScreens); ++u)
    {
        // Going from the plain controls to the scope releases the first row and requests the
        // third; rows that are neither open nor chosen do nothing. A value that matches no row
        // releases whatever is open.
        if (kaxScreens[u].uScreen != uScreen && abWasOpen[u])
            kaxScreens[u].pfnRelease(false);
        else if (kaxScreens[u].uScreen == uScreen && !abWasOpen[u])
            kaxScreens[u].pfnRequest(false);
    }
}

// Tests run from the strongest claim to the weakest, and the first match wins. Reaching the plain
// controls can also engage sprint, measured on the stick's length: (0.7, 0.7) is about 0.99 and
// passes 0.95, while (0.6, 0.6) is about 0.85 and does not. Sprint is set here but never cleared.
unsigned int ZT_Actor_InputHandler::DecideOnScreenScreen(float fStickX, float fStickY)
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_Actor_InputHandler* const pxHandler = pxPlayer ? pxPlayer->GetInputHandler() : nullptr;
    ZT_ClientEntity_Actor* const pxActor = pxHandler ? rxN.FindActor(pxHandler->m_uActorGuid) : nullptr;
    bool const bTouch = Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType());
    // No controls: an open radial menu goes with them.
    auto const None = [&rxN]() {
        if (rxN.IsRadialMenuOpen())
            rxN.CloseRadialMenu();
        return static_cast<unsigned int>(kScreenNone);
    };
    // Covers a missing player, another input device, death and a fatal fall. Health is tested as
    // not above zero, so exactly zero counts as dead.
    if (!pxActor || !bTouch || !pxHandler || !(rxN.GetHealth(pxActor) > 0.0f) || rxN.IsFatalFall(pxActor))
        return None();
    // Comes before the pause test, so the map keeps its controls even while the game is paused.
    if (rxN.IsTopDownMapActive())
        return kScreenMap;
    if (ZT_Game_Core::IsPaused())
        return None();
    // Another active map, such as the cutscene's, also means no controls, but this path leaves an
    // open radial menu alone.
    if (pxHandler->m_pxCurrentMap != pxHandler->m_apxMaps[kMapGame])
        return kScreenNone;
    if (rxN.IsRadialMenuOpen())
        return kScreenRadial;
    if (rxN.IsMenuPageOpen(7))
        return kScreenBinoculars;
    if (rxN.IsMenuPageOpen(3))
        return kScreenScope;
    // The stick: past 95 % of its travel it engages sprint.
    if (!pxHandler->GetIsControlDisabled(INPUT_MOVE_FORWARD) && !pxHandler->m_bSprintToggled && pxHandler->m_bSprintReadyLatch &&
        std::sqrt(fStickX * fStickX + fStickY * fStickY) > 0.95f)
        pxHandler->m_bSprintToggled = true;
    return kScreenControls;
}

// Order matters here: the decision may engage sprint or close the radial menu, and the layout
// needs both the decided screen and the sprint state. Widgets that a newly requested screen does
// not have yet are skipped.
void ZT_Actor_InputHandler::Platform_UpdateOnScreenControls()
{
    // Without a left stick both stay zero, which puts the knob in the middle of its base.
    float fX = 0.0f, fY = 0.0f;
    if (Tolva_Controller const* const pxStick = Tolva_Input::GetController(kuDeviceLeftStick))
    {
        fX = pxStick->GetKeyValue(3) - pxStick->GetKeyValue(4);
        // The sign is opposite to the forward axis, which takes key 2 as positive. The knob's y
        // therefore falls as the forward value rises, while x keeps the sign of the strafe axis.
        fY = pxStick->GetKeyValue(1) - pxStick->GetKeyValue(2);
    }
    LayOutHUDForTouch();
    unsigned int const uScreen = DecideOnScreenScreen(fX, fY);
    ZT_Actor_InputHandler_Neighbours::Get().ShowOnScreenControls(uScreen);
    LayOutOnScreenControls(uScreen, fX, fY);
}

// Enables or disables the buttons of one page, one group of rows at a time. A button is usable if
// at least one of its actions is, so widget 520 stays enabled while either 33 or 34 can be used.
void ZT_Actor_InputHandler::ProcessContextualButtons(unsigned int uPage, ZT_ClientEntity_Actor* pxActor, ZT_Actor_InputHandler* pxHandler)
{
    if (!pxHandler)
        return;
    unsigned int const uRows = GetContextualRowCount();
    for (unsigned int u = 0; u < uRows;)
    {
        ContextualRow const& rxRow = g_ContextualTouchButtonActions[u];
        // The rows of one button follow each other.
        bool bUsable = false;
        unsigned int uNext = u;
        // Row u always matches itself, so uNext ends at least one past it and the outer loop is
        // sure to advance.
        for (; uNext < uRows && g_ContextualTouchButtonActions[uNext].uWidget == rxRow.uWidget; ++uNext)
            bUsable = bUsable || (rxRow.uPage == uPage &&
                                  pxHandler->CanUseContextualControl(g_ContextualTouchButtonActions[uNext].uAction, rxRow.uWidget, pxActor));
        // Must come before the continue statements below, or a skipped button would be visited
        // again forever.
        u = uNext;
        if (rxRow.uPage != uPage)
            continue;
        // The cast gives null both for a widget that was not found and for one of another class;
        // either way the button is skipped.
        auto* const pxWidget = dynamic_cast<Tolva_GUIMenu_Widget_Base*>(ZT_FrontEnd_InGame::GetGUIMenuWidget(
            static_cast<STORED_WIDGETS>(rxRow.uWidget), static_cast<GUIMENU_ID>(rxRow.uMenu), false, true, false));
        // Acting on a change alone keeps EnterEnableState from being entered again every frame for
        // a button whose state has not moved.
        if (!pxWidget || pxWidget->m_bEnabled == bUsable)
            continue;
        pxWidget->m_bEnabled = bUsable;
        pxWidget->EnterEnableState(bUsable ? 1u : 0u);
    }
}

// Asks first whether the action is disabled or its prompt unavailable, which rules out a button
// whatever the player carries.
bool ZT_Actor_InputHandler::CanUseContextualControl(unsigned int uAction, unsigned int uWidget, ZT_ClientEntity_Actor* pxActor) const
{
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    if (GetIsControlDisabled(uAction) || rxN.IsActionPromptUnavailable(uAction))
        return false;
    // The widget decides here because the action cannot: 530 and 531 both drive action 49, one
    // while no body is carried and the other while one is.
    constexpr unsigned int kuPickUpBodyWidget = 530;
    if (uWidget == kuPickUpBodyWidget)
        return !rxN.IsCarryingBody(pxActor);
    constexpr unsigned int kuDropBodyWidget = 531, kuThrowBodyWidget = 532;
    if (uWidget == kuDropBodyWidget || uWidget == kuThrowBodyWidget)
        return rxN.IsCarryingBody(pxActor);
    return true;
}
