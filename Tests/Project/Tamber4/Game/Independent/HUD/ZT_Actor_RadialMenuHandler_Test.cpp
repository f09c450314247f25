// The radial item menu: the ring, selection, D-pad assignments, opening and
// closing by hold, toggle and touch, the time scale and the variables.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace ZT_Actor_RadialMenuHandler_Test
{
using Menu = ZT_Actor_RadialMenuHandler;

std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }
std::wstring RunLine(wchar_t const* wszLine, bool* pbResult = nullptr)
{
    g_wszOutput.clear();
    Tolva_CommandConsole::Execute(wszLine, pbResult, &Capture);
    return g_wszOutput;
}

class Fake : public ZT_Actor_RadialMenu_Neighbours
{
public:
    ZT_ClientEntity_Actor* pxActor = nullptr;
    float fTime = 100.0f, fFrame = 0.025f, fHealth = 100.0f;
    unsigned int uMode = 1, uOnHand = 0;
    unsigned int auProfile[4] = {0, 3, 6, 9};
    std::map<unsigned int, float> xControls;
    std::map<unsigned int, unsigned int> xCounts;
    bool bTouch = false, bGamePad = true, bPageOpen = false;
    CanOpenFacts xCanOpen;
    EquipmentFacts xEquipment;
    std::vector<std::string> xLog;

    float GetFrameTime() override { return fFrame; }
    float GetServerAbsoluteTime() override { return fTime; }
    unsigned int GetGameMode() override { return uMode; }
    unsigned int GetLocalPlayerSlot() override { return 0; }
    unsigned int GetProfileRadialSlot(unsigned int u) override { return u < 4 ? auProfile[u] : 0; }
    void SetProfileRadialSlot(unsigned int u, unsigned int uSlot) override
    {
        if (u < 4 && uSlot < 12)
            auProfile[u] = uSlot;
    }
    std::map<unsigned int, ZT_ActiveType const*> xTypes;
    ZT_ActiveType const* GetActiveType(unsigned int u) override { return xTypes.count(u) ? xTypes[u] : nullptr; }
    Tolva_Blueprint const* FindItemBlueprint(unsigned int u) override
    {
        return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ItemTypeStore::kuItemBlueprintType, u);
    }
    void SwapOffHandToTypeID(unsigned int u) override { xLog.push_back("offhand " + std::to_string(u)); }
    ZT_ClientEntity_Actor* GetPlayerActor() override { return pxActor; }
    float GetHealth(ZT_ClientEntity_Actor const&) override { return fHealth; }
    unsigned int GetOnHandInventorySlot() override { return uOnHand; }
    std::map<unsigned int, unsigned int> xUnique;
    unsigned int GetUniqueItemHash(unsigned int u) override { return xUnique[u]; }
    unsigned int GetInventoryCount(unsigned int uType) override { return xCounts[uType]; }
    unsigned int GetItemMagazineQuantity(unsigned int, int) override { return 0; }
    unsigned int GetSlotAmmoHash(unsigned int) override { return 0; }
    unsigned int GetEffectiveType(unsigned int) override { return 0; }
    unsigned int uUsageModes = 0;
    unsigned int NumUsageModes(unsigned int) override { return uUsageModes; }
    void NextUsageMode(unsigned int u) override { xLog.push_back("usage " + std::to_string(u)); }
    void PlaySound(unsigned int) override { xLog.push_back("sound"); }
    EquipmentFacts GetEquipmentFacts() override { return xEquipment; }
    void SwapOnHandToSlot(unsigned int u) override { xLog.push_back("swap " + std::to_string(u)); }
    void NextOnHandSlotUsageMode() override { xLog.push_back("cycle"); }
    CanOpenFacts GetCanOpenFacts(ZT_ClientEntity_Actor const&) override { return xCanOpen; }
    float GetControl(ZT_Actor_InputHandler const&, unsigned int u) override { return xControls[u]; }
    bool IsTouchDevice() override { return bTouch; }
    bool IsGamePad() override { return bGamePad; }
    bool IsRadialMenuPageOpen() override { return bPageOpen; }
    void OpenOverlay() override { xLog.push_back("open"); }
    void CloseOverlay() override { xLog.push_back("close"); }
    void DisplayInventoryInfo() override {}
    void SetWeaponUpgradeSlot(unsigned int) override {}
    void CancelEquipmentUse() override {}
};

constexpr unsigned int kuDynamite = 0x5606AA15u;

class RadialMenu : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        Menu::Test_Reset();
        ZT_Actor_RadialMenu_Neighbours::Set(&m_xN);
        m_xN.pxActor = &m_xActor;
    }
    void TearDown() override
    {
        ZT_Actor_RadialMenu_Neighbours::Set(nullptr);
        Menu::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // Dynamite in ring slot 4, three of them in the inventory.
    void StockDynamite()
    {
        Tolva_Blueprint& rxBP = ZT_TestBlueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, kuDynamite);
        ZT_TestBlueprints::Set(rxBP, Menu::kuSlotParameter, 4);
        ZT_TestBlueprints::Set(rxBP, ZT_ItemType::kuCategoryHash, 14);
        ZT_ActiveType* pxType = m_xStore.ConstructActiveType(kuDynamite, kuDynamite, 0);
        pxType->InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxBP, 0, nullptr));
        m_xN.xTypes[kuDynamite] = pxType;
        m_xN.xCounts[kuDynamite] = 3;
    }
    // One frame of input with these controls held, then the update.
    void Frame(Menu& rxMenu, std::map<unsigned int, float> const& xControls = {})
    {
        m_xN.xControls = xControls;
        rxMenu.HandleInput(m_xActor, m_xInput);
        rxMenu.Update();
        m_xN.fTime += m_xN.fFrame;
    }
    // Stick pushed full at a parametric angle (0 up, clockwise).
    static std::map<unsigned int, float> Stick(float fParametric, std::map<unsigned int, float> xMore = {{0x4F, 1.0f}})
    {
        float const fAngle = fParametric * 6.28318530718f;
        xMore[0x50] = std::sin(fAngle);
        xMore[0x51] = std::cos(fAngle);
        return xMore;
    }

    // A firearm in inventory slot 1 (ring slot 3).
    void StockSecondary()
    {
        constexpr unsigned int kuSecondary = 0x5EC0u;
        Tolva_Blueprint& rxBP = ZT_TestBlueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, kuSecondary);
        ZT_TestBlueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, static_cast<int>(ZT_ITEMCOMPONENT_FIREARM));
        ZT_TestBlueprints::Set(rxBP, ZT_ItemType::kuSlotHash, 1);
        ZT_ActiveType* pxType = m_xStore.ConstructActiveType(kuSecondary, kuSecondary, ZT_ITEMCOMPONENT_FIREARM);
        pxType->InitialiseFromBlueprintSet(ZT_ItemTypeInitialiser(&rxBP, 0, nullptr));
        ASSERT_NE(pxType->GetFirearm(), nullptr);
        m_xN.xTypes[kuSecondary] = pxType;
        m_xN.xUnique[1] = kuSecondary;
    }

    ZT_ItemTypeStore m_xStore;
    Fake m_xN;
    ZT_ClientEntity_Actor m_xActor{ZT_ClientEntity_Actor::kusClassID, 12000};
    ZT_Actor_InputHandler m_xInput;
};

TEST_F(RadialMenu, HoldOpensReleaseEquipsToggleStays)
{
    Menu xMenu;
    Frame(xMenu, {{0x4F, 1.0f}});
    EXPECT_TRUE(Menu::IsOpen());
    EXPECT_FALSE(Menu::WasToggled());
    EXPECT_EQ(Menu::GetSelectedSlot(), 0u);
    EXPECT_TRUE(xMenu.IsInitialised());
    Frame(xMenu, Stick(3.0f / 12.0f));
    EXPECT_EQ(Menu::GetSelectedSlot(), 3u);
    // Released: closed, and the secondary weapon (slot 3) swapped to. Its
    // item id is 0 without an inventory, so make it stocked first.
    Frame(xMenu);
    EXPECT_FALSE(Menu::IsOpen());
    EXPECT_EQ(Menu::GetNumOpenings(), 1u);
    EXPECT_EQ(Menu::GetLastSlotTaken(), 3u);
    EXPECT_TRUE(xMenu.IsBlockingInput()); // for 0.15 s after closing
    for (int i = 0; i < 6; ++i)
        xMenu.Update();
    EXPECT_FALSE(xMenu.IsBlockingInput());

    // Toggled: stays open without the hold, until toggled again.
    m_xN.fTime += 1.0f;
    Frame(xMenu, {{0x87, 1.0f}});
    EXPECT_TRUE(Menu::IsOpen());
    EXPECT_TRUE(Menu::WasToggled());
    for (int i = 0; i < 5; ++i)
        Frame(xMenu);
    EXPECT_TRUE(Menu::IsOpen());
    Frame(xMenu, {{0x87, 1.0f}});
    EXPECT_FALSE(Menu::IsOpen());
    EXPECT_EQ(Menu::GetNumOpenings(), 2u);
    EXPECT_EQ(m_xN.xLog, (std::vector<std::string>{"open", "close", "open", "close"}));
}

TEST_F(RadialMenu, NoReopeningWithinHalfASecondAndCanOpenLost)
{
    Menu xMenu;
    Frame(xMenu, {{0x4F, 1.0f}});
    Frame(xMenu);
    ASSERT_FALSE(Menu::IsOpen());
    Frame(xMenu, {{0x4F, 1.0f}}); // 0.05 s after the last opening
    EXPECT_FALSE(Menu::IsOpen());
    m_xN.fTime += 0.5f;
    Frame(xMenu, {{0x4F, 1.0f}});
    EXPECT_TRUE(Menu::IsOpen());
    m_xN.xCanOpen.bBulletCam = true; // CanOpen lost: closes
    Frame(xMenu, {{0x4F, 1.0f}});
    EXPECT_FALSE(Menu::IsOpen());
    EXPECT_FALSE(Menu::CanOpen(m_xActor));
}

// 5 % within 0.475 s of opening (2 a second down to 0.05), back to 1 as fast.
TEST_F(RadialMenu, TimeScaleFallsToFivePercentAndRecovers)
{
    Menu xMenu;
    m_xN.fFrame = 0.025f;
    Frame(xMenu, {{0x4F, 1.0f}});
    int iFrames = 1;
    while (Menu::s_fTimescaleMultiplier > 0.05f && iFrames < 100)
    {
        Frame(xMenu, {{0x4F, 1.0f}});
        ++iFrames;
    }
    EXPECT_FLOAT_EQ(Menu::s_fTimescaleMultiplier, 0.05f);
    EXPECT_LE(iFrames * 0.025f, 0.4751f);
    EXPECT_GE(iFrames * 0.025f, 0.45f);
    Frame(xMenu);
    for (int i = 0; i < 19; ++i)
        xMenu.Update();
    EXPECT_FLOAT_EQ(Menu::s_fTimescaleMultiplier, 1.0f);
}

// The D-pad's profile values are a save's bytes: past the ring they are no
// slot; an assignment moves a slot between directions; slot 0 is never assigned.
TEST_F(RadialMenu, DPadAssignmentsSwapAndRefuseTheRifle)
{
    Menu xMenu;
    m_xN.auProfile[3] = 200;
    xMenu.SetDPadDefaults();
    EXPECT_EQ(xMenu.GetDPadAssignment(Menu::DPAD_LEFT), 12u);
    EXPECT_EQ(xMenu.GetDPadAssignment(Menu::DPAD_DOWN), 6u);
    m_xN.bTouch = true;
    m_xN.bGamePad = false;
    m_xN.auProfile[3] = 9;
    Frame(xMenu, {{0x4F, 1.0f}}); // opens; the D-pad defaults come from the profile
    ASSERT_TRUE(Menu::IsOpen());
    EXPECT_EQ(xMenu.GetDPadAssignment(Menu::DPAD_LEFT), 9u);
    // Slot 9 (the pistol) on Down: Down had 6, Left had 9 and receives 6.
    Frame(xMenu, {{0x4F, 1.0f}, {0x88 + 9, 1.0f}, {0x53, 1.0f}});
    EXPECT_EQ(Menu::GetSelectedSlot(), 9u);
    EXPECT_EQ(xMenu.GetDPadAssignment(Menu::DPAD_DOWN), 9u);
    EXPECT_EQ(xMenu.GetDPadAssignment(Menu::DPAD_LEFT), 6u);
    EXPECT_EQ(m_xN.auProfile[Menu::DPAD_DOWN], 9u);
    EXPECT_EQ(m_xN.auProfile[Menu::DPAD_LEFT], 6u);
    EXPECT_TRUE(Menu::WasAssigned(Menu::DPAD_DOWN));
    Frame(xMenu, {{0x4F, 1.0f}});
    EXPECT_FALSE(Menu::WasAssigned(Menu::DPAD_DOWN));
    // The rifle and an empty off-hand slot are not assigned.
    Frame(xMenu, {{0x4F, 1.0f}, {0x88, 1.0f}, {0x55, 1.0f}});
    EXPECT_EQ(Menu::GetSelectedSlot(), 0u);
    EXPECT_EQ(xMenu.GetDPadAssignment(Menu::DPAD_RIGHT), 3u);
    Frame(xMenu, {{0x4F, 1.0f}, {0x88 + 5, 1.0f}, {0x55, 1.0f}});
    EXPECT_EQ(Menu::GetSelectedSlot(), 5u);
    EXPECT_EQ(xMenu.GetDPadAssignment(Menu::DPAD_RIGHT), 3u);
    EXPECT_TRUE(Menu::IsRifleSelected() == false);
}

// Stick near an empty slot picks the stocked neighbour within a sixth of a
// slot; a resting stick leaves the selection alone.
TEST_F(RadialMenu, SelectionPicksTheStockedNeighbour)
{
    StockDynamite();
    Menu xMenu;
    xMenu.Initialise();
    EXPECT_EQ(xMenu.GetSlot(4).uItemID, kuDynamite);
    Frame(xMenu, {{0x4F, 1.0f}});
    EXPECT_EQ(xMenu.GetItemQuantity(4, true), 3u);
    EXPECT_EQ(xMenu.GetItemQuantity(12, true), 0u);
    struct Case
    {
        float fSlots; // the arrow, in twelfths of a turn
        unsigned int uSlot;
    };
    Case const axCases[] = {{4.0f, 4}, {4.6f, 4}, {5.4f, 5}, {3.4f, 4}, {3.0f, 3}, {11.6f, 0}, {11.9f, 0}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(xMenu.FindSlotFromParametricAngle(rxCase.fSlots / 12.0f), rxCase.uSlot) << rxCase.fSlots;
    // The stick towards the empty slot 5, near slot 4.
    Frame(xMenu, Stick(4.6f / 12.0f));
    EXPECT_EQ(Menu::GetSelectedSlot(), 4u);
    // A resting stick (inside 0.9 of full deflection) leaves it alone.
    Frame(xMenu, {{0x4F, 1.0f}, {0x50, 0.3f}, {0x51, 0.3f}});
    EXPECT_EQ(Menu::GetSelectedSlot(), 4u);
    // Released: closes and takes the dynamite into the off hand.
    Frame(xMenu);
    EXPECT_FALSE(Menu::IsOpen());
    EXPECT_EQ(m_xN.xLog.back(), "close");
    EXPECT_EQ(m_xN.xLog[m_xN.xLog.size() - 2], "offhand " + std::to_string(kuDynamite));
    EXPECT_EQ(xMenu.FindOffHandItemIDFromCategory(14), kuDynamite);
    EXPECT_EQ(xMenu.FindOffHandItemIDFromCategory(15), 0u);
}

// A swap chosen in the menu is a request: shown at once, applied on closing,
// forgotten on the next opening.
TEST_F(RadialMenu, UsageSwapsApplyOnClosing)
{
    StockDynamite();
    m_xN.uUsageModes = 2;
    m_xN.bTouch = true;
    m_xN.bGamePad = false;
    Menu xMenu;
    xMenu.Initialise();
    Frame(xMenu, {{0x4F, 1.0f}});
    Frame(xMenu, {{0x4F, 1.0f}, {0x88 + 4, 1.0f}, {0x59, 1.0f}});
    EXPECT_TRUE(xMenu.HasUsageSwapRequest(4));
    EXPECT_TRUE(xMenu.IsInSecondaryUse(4));
    EXPECT_EQ(m_xN.xLog.back(), "sound");
    Frame(xMenu); // released: the request is applied, and stays until the next opening
    EXPECT_FALSE(Menu::IsOpen());
    EXPECT_NE(std::find(m_xN.xLog.begin(), m_xN.xLog.end(), "usage " + std::to_string(kuDynamite)), m_xN.xLog.end());
    EXPECT_TRUE(xMenu.HasUsageSwapRequest(4));
    m_xN.fTime += 1.0f;
    Frame(xMenu, {{0x4F, 1.0f}});
    EXPECT_TRUE(Menu::IsOpen());
    EXPECT_FALSE(xMenu.HasUsageSwapRequest(4));
    // One usage mode only: no swap.
    m_xN.uUsageModes = 1;
    Frame(xMenu, {{0x4F, 1.0f}, {0x88 + 4, 1.0f}, {0x59, 1.0f}});
    EXPECT_FALSE(xMenu.HasUsageSwapRequest(4));
}

// A weapon already in hand cycles its ammunition only from the cycling
// controls, once it has been ready for more than 0.25 s and nothing is thrown.
TEST_F(RadialMenu, QuickSelectCyclesOnlyAReadyWeapon)
{
    StockSecondary();
    Menu xMenu;
    m_xN.uOnHand = 1;
    xMenu.Update(); // the first closed frame that may open initialises the ring
    ASSERT_TRUE(xMenu.IsInitialised());
    ASSERT_EQ(xMenu.GetDPadAssignment(Menu::DPAD_RIGHT), 3u);
    EXPECT_EQ(xMenu.GetSlot(3).uItemID, 0x5EC0u);
    struct Case
    {
        unsigned int uControl;
        float fTimeInState;
        bool bHeldForThrow;
        char const* szExpected;
    };
    Case const axCases[] = {
        {0x77, 1.0f, false, "cycle"}, {0x55, 1.0f, false, ""}, {0x77, 0.2f, false, ""}, {0x77, 1.0f, true, ""}};
    for (Case const& rxCase : axCases)
    {
        m_xN.xLog.clear();
        m_xN.xEquipment.fTimeInState = rxCase.fTimeInState;
        m_xN.xEquipment.bEmptyHands = false;
        m_xN.xEquipment.bHeldForThrow = rxCase.bHeldForThrow;
        Frame(xMenu, {{rxCase.uControl, 1.0f}});
        EXPECT_EQ(m_xN.xLog.empty() ? std::string() : m_xN.xLog[0], rxCase.szExpected) << rxCase.uControl << " " << rxCase.fTimeInState;
    }
    // Another weapon in hand: the D-pad swaps to the secondary weapon.
    m_xN.uOnHand = 0;
    m_xN.xLog.clear();
    m_xN.xEquipment = {};
    Frame(xMenu, {{0x55, 1.0f}});
    EXPECT_EQ(m_xN.xLog, (std::vector<std::string>{"swap 1"}));
}

TEST_F(RadialMenu, DPadIconTypesAndTheirRange)
{
    Tolva_CommandConsole::EarlyInitialise();
    Menu xMenu;
    xMenu.SetDPadDefaults();
    for (unsigned int u = 0; u < 4; ++u)
        EXPECT_TRUE(xMenu.FindDPadIconType(u)); // nothing stocked: "0" each
    // A direction past the four is refused and prints nothing.
    EXPECT_FALSE(xMenu.FindDPadIconType(4));
    EXPECT_FALSE(xMenu.FindDPadIconType(0xFFFFFFFFu));
    EXPECT_EQ(xMenu.GetWidgetIDForMenuSlot(12), 278u);
    EXPECT_EQ(xMenu.GetWidgetIDForMenuSlot(5), 269u);
    EXPECT_FLOAT_EQ(xMenu.FindParametricAngleFromSlot(3), 0.25f);
    Tolva_CommandConsole::Shutdown();
}

TEST_F(RadialMenu, MouseArrowMovesOnlyPastHalfTheStick)
{
    Menu xMenu;
    xMenu.InitialiseSelectedSlot(0); // stick (0, 20), arrow at 0
    xMenu.HandleInputFromMouse(Tolva_Vector_2(20.0f, -20.0f)); // (20, 0): a quarter turn
    EXPECT_NEAR(Menu::GetArrowPosition(), 0.25f, 1e-5f);
    xMenu.HandleInputFromMouse(Tolva_Vector_2(-15.0f, 0.0f)); // (5, 0): too near the centre
    EXPECT_NEAR(Menu::GetArrowPosition(), 0.25f, 1e-5f);
    xMenu.HandleInputFromMouse(Tolva_Vector_2(-40.0f, 0.0f)); // clamped to (-20, 0)
    EXPECT_NEAR(Menu::GetArrowPosition(), 0.75f, 1e-5f);
    EXPECT_NEAR(xMenu.GetMouseStick().x, -20.0f, 1e-4f);
}

TEST_F(RadialMenu, VariablesUnderRestrictionFour)
{
    Tolva_CommandConsole::EarlyInitialise();
    Menu::AddCmdsAndVars();
    Menu::AddCmdsAndVars(); // a second registration adds nothing
    for (wchar_t const* wszName :
         {L"ZT.HUD.RadialMenu.IsOpen", L"ZT.HUD.RadialMenu.Arrow.Position", L"ZT.HUD.RadialMenu.Arrow.Visible", L"ZT.HUD.RadialMenu.DPad.Down",
          L"ZT.HUD.RadialMenu.DPad.Left", L"ZT.HUD.RadialMenu.DPad.Right", L"ZT.HUD.RadialMenu.RifleDepleted",
          L"ZT.HUD.RadialMenu.RifleSubSonicDepleted", L"ZT.HUD.RadialMenu.SecondaryDepleted", L"ZT.HUD.RadialMenu.SecondarySubSonicDepleted",
          L"ZT.HUD.RadialMenu.PistolDepleted", L"ZT.HUD.RadialMenu.PistolSubSonicDepleted", L"ZT.HUD.RadialMenu.IsRifleSelected",
          L"ZT.HUD.RadialMenu.SelectedSlotIndex"})
        EXPECT_TRUE(Tolva_CommandConsole::VarExists(wszName)) << std::wstring(wszName).c_str();
    Menu xMenu;
    xMenu.SetAmmoDefaults();
    EXPECT_TRUE(Menu::IsAmmoDepleted(1, 1));
    xMenu.UpdateAmmoDepletion(false, 1, 1);
    xMenu.UpdateAmmoDepletion(false, 5, 0); // not a weapon slot: nothing
    xMenu.UpdateAmmoDepletion(false, 0, 2); // past the pair: nothing
    EXPECT_FALSE(Menu::IsAmmoDepleted(1, 1));
    EXPECT_TRUE(Menu::IsAmmoDepleted(0, 0));
    Tolva_CommandConsole::Shutdown();
}
// The HUD pages' radial commands read the live HUD handler's menu; before a
// handler exists they print nothing and every D-pad direction is empty.
TEST_F(RadialMenu, ConsoleCommandsReachTheLiveHandlersMenu)
{
    StockDynamite();
    Tolva_CommandConsole::EarlyInitialise();
    ZT_Actor_HUDHandler::AddConsoleCmds();
    struct Case
    {
        wchar_t const* wszLine;
        wchar_t const* wszNone; // without a handler
    };
    Case const axCases[] = {{L"ZT.HUD.RadialMenu.PopulateMenuItemQuantity 4", L""},
                            {L"ZT.HUD.RadialMenu.PopulateSelectedItemQuantity 0", L""},
                            {L"ZT.HUD.RadialMenu.PopulateMenuItemSelectable 4", L""},
                            {L"ZT.HUD.RadialMenu.DPadIconVisibility 1", L"0"},
                            {L"ZT.HUD.RadialMenu.DPadIconType 1", L"0"},
                            {L"ZT.HUD.RadialMenu.DPadAssignmentChanged 1", L"0"}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(RunLine(rxCase.wszLine), rxCase.wszNone) << rxCase.wszLine;
    {
        ZT_Actor_HUDHandler xHandler(m_xActor);
        Menu& rxMenu = xHandler.GetParts().GetRadialMenuHandler();
        ASSERT_EQ(rxMenu.GetSlot(4).uItemID, kuDynamite);
        Frame(rxMenu, {{0x4F, 1.0f}}); // opens
        Frame(rxMenu, Stick(4.0f / 12.0f)); // the dynamite selected
        ASSERT_EQ(Menu::GetSelectedSlot(), 4u);
        // Quantity and selection from the menu; the D-pad icon type is the kind
        // of Right's slot 3 as the menu reports it.
        std::wstring const axLive[] = {L"3", L"3", rxMenu.IsItemSelectable(4) ? L"1" : L"0", L"1",
                                       std::to_wstring(rxMenu.IsItemSelectable(3) ? rxMenu.GetSlot(3).uKind : 0u), L"0"};
        for (unsigned int u = 0; u < std::size(axCases); ++u)
        {
            bool bResult = false;
            EXPECT_EQ(RunLine(axCases[u].wszLine, &bResult), axLive[u]) << axCases[u].wszLine;
            EXPECT_TRUE(bResult) << axCases[u].wszLine;
        }
        // Down takes the dynamite by touch: the page sees the new assignment.
        m_xN.bTouch = true;
        m_xN.bGamePad = false;
        Frame(rxMenu, {{0x4F, 1.0f}, {0x88 + 4, 1.0f}, {0x53, 1.0f}});
        ASSERT_EQ(rxMenu.GetDPadAssignment(Menu::DPAD_DOWN), 4u);
        EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.DPadAssignmentChanged 2"), L"1");
        EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.PopulateDPadQuantity 2"), L"3");
    }
    EXPECT_EQ(RunLine(L"ZT.HUD.RadialMenu.DPadIconVisibility 1"), L"0");
    Tolva_CommandConsole::Shutdown();
}
} // namespace ZT_Actor_RadialMenuHandler_Test
