// The radar: range blends, the rim, who gets a dot, the guarded blueprint
// values, the LKP dot, the 64-dot pool and the console names.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_EdgeIndicator.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zt_actor_radar_test
{
namespace
{
// A real actor with just enough set up for the radar: a guid, a position, the AI role and some
// health. Its guid must be unique within a test, because the dot pool test counts distinct guids.
struct TestActor : ZT_ClientEntity_Actor
{
    // The constructor names bases that are not direct parents. C++ allows that only for virtual
    // bases, which the most derived class must initialise itself, so each of them gets the same
    // class ID and guid here.
    TestActor(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, bool bAI)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid)
    {
        TeleportTo(rxPosition, Tolva_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
        SetRoleFlag(kuRoleAI, bAI);
        InitialiseHealth(1.0f);
    }
    void Tag(bool bOn) { SetState(kusStateTagged, bOn); }
};

// Stands in for the world around the radar. Tests change its fields between updates, and the next
// update sees the new values without any other call.
struct RadarNeighbours : ZT_Actor_Map_Neighbours
{
    bool IsPlayerInInitialLevelArea() const override { return false; }
    unsigned int GetDifficultyHash() const override { return 1; }
    bool AreEnemyMapDotsEnabled() const override { return true; }
    ZT_ClientEntity_Actor* GetLocalPlayerActor() const override { return m_pxPlayer; }
    ZT_ClientEntity_PlayerInfo* GetLocalPlayerInfo() const override { return m_pxInfo; }
    unsigned int GetGameMode() const override { return GAMEMODE_CAMPAIGN; }
    bool IsSinglePlayer() const override { return true; }
    bool IsCoop() const override { return false; }
    bool IsAIAlert() const override { return m_bAlert; }
    // Ignores the system number, so one flag turns all render switches on or off together.
    bool IsRenderSystemEnabled(unsigned int) const override { return m_bSwitches; }
    // Reports success even for an empty LKP, so a test that wants no valid LKP has to say so
    // through m_uState, not through the return value.
    bool GetLastKnownPosition(ZT_ClientEntity_PlayerInfo const&, LKP& rxOut) const override
    {
        rxOut = m_xLKP;
        return true;
    }
    ZT_ClientEntity_Actor* m_pxPlayer = nullptr;
    ZT_ClientEntity_PlayerInfo* m_pxInfo = nullptr;
    bool m_bAlert = false;
    bool m_bSwitches = true;
    LKP m_xLKP;
};

std::wstring g_wszOutput;
// Appends instead of assigning, so text that arrives in several calls is kept whole. The global
// must therefore be cleared before each console line.
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

class ZT_Actor_RadarTest : public ::testing::Test
{
protected:
    // Builds the surroundings but no radar, so that a test can still add blueprints and icons that
    // the radar should find when it is made.
    void SetUp() override
    {
        Tolva_ClassifiedList_System::Initialise();
        ZT_FrontEnd_InGame::Test_Reset();
        ZT_Actor_Radar::Test_Reset();
        ZT_Actor_Map_Neighbours::Set(&m_xNeighbours);
        m_pxPlayer = std::make_unique<TestActor>(5000u, Tolva_Vector_3(0.0f, 0.0f, 0.0f), false);
        m_pxInfo = std::make_unique<ZT_ClientEntity_PlayerInfo>(5001u);
        m_xNeighbours.m_pxPlayer = m_pxPlayer.get();
        m_xNeighbours.m_pxInfo = m_pxInfo.get();
        // A 200 by 200 square at the origin puts the radar's centre at (100, 100) with a radius of
        // 100, which the screen positions in the rim test rely on.
        m_xRoot.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 200.0f, 200.0f));
        // With sides of 6 and 8 the diagonal is 10, so half of it is exactly 5.
        m_xIcon.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 6.0f, 8.0f));
        Widget(ZT_Actor_Radar::kuRootWidget, &m_xRoot);
    }
    void TearDown() override
    {
        ZT_Actor_Radar::Test_Reset();
        // The actors, the info and the player are destroyed before the classified list system
        // shuts down, the reverse of SetUp, where that system starts before any of them is made.
        m_axActors.clear();
        m_pxInfo.reset();
        m_pxPlayer.reset();
        ZT_Actor_Map_Neighbours::Set(nullptr);
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_Blueprint_System::Reset();
        Tolva_ClassifiedList_System::Shutdown();
    }
    static void Widget(unsigned int uWidget, Tolva_GUIMenu_Element_Base* pxElement)
    {
        ZT_FrontEnd_InGame::SetGUIMenuElement(static_cast<STORED_WIDGETS>(uWidget), static_cast<GUIMENU_ID>(9), pxElement);
    }
    // Call this after storing widgets and blueprint values, since initialisation runs here. Custom
    // rendering is turned off before initialising; the console test makes its radar through a
    // command instead and therefore sees the flag as 1.
    ZT_Actor_Radar& MakeRadar()
    {
        m_pxRadar = std::make_unique<ZT_Actor_Radar>();
        m_pxRadar->Test_SetCustomRendering(false);
        m_pxRadar->Initialise_Internal();
        return *m_pxRadar;
    }
    // The vector holds pointers, so the returned reference stays valid when later calls make the
    // vector grow.
    TestActor& AddNPC(unsigned int uGuid, Tolva_Vector_3 const& rxPosition)
    {
        m_axActors.push_back(std::make_unique<TestActor>(uGuid, rxPosition, true));
        return *m_axActors.back();
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    Tolva_TestClock m_xClock;
    RadarNeighbours m_xNeighbours;
    std::unique_ptr<TestActor> m_pxPlayer;
    std::unique_ptr<ZT_ClientEntity_PlayerInfo> m_pxInfo;
    std::vector<std::unique_ptr<TestActor>> m_axActors;
    std::unique_ptr<ZT_Actor_Radar> m_pxRadar;
    Tolva_GUIMenu_Element_Image m_xRoot;
    Tolva_GUIMenu_Element_Image m_xIcon;
};

// Without a blueprint: the range settles from 40 to the normal 50, the alert
// blends it to 100 over one second of game time, and an alert ending
// mid-blend starts back from where the range stands.
TEST_F(ZT_Actor_RadarTest, AlertBlendsTheRangeOverOneSecond)
{
    ZT_Actor_Radar& rxRadar = MakeRadar();
    ASSERT_TRUE(rxRadar.Update());
    EXPECT_FLOAT_EQ(rxRadar.GetRange(), 40.0f) << "the first blend starts from the constructed range, not 0";
    Tolva_TestClock::Run(1.25, [&] { ASSERT_TRUE(rxRadar.Update()); });
    EXPECT_FLOAT_EQ(rxRadar.GetRange(), 50.0f);

    // The target becomes 100 while the range stands at 50, so half a second of the one-second
    // blend gives 50 + 0.5 * (100 - 50) = 75.
    m_xNeighbours.m_bAlert = true;
    Tolva_TestClock::Run(0.5, [&] { rxRadar.Update(); });
    EXPECT_NEAR(rxRadar.GetRange(), 75.0f, 1e-3f);
    Tolva_TestClock::Run(0.5, [&] { rxRadar.Update(); });
    EXPECT_FLOAT_EQ(rxRadar.GetRange(), 100.0f);
    // The render check uses the range plus a margin of 10, squared: 100 + 10 = 110, so 12100.
    EXPECT_FLOAT_EQ(ZT_Actor_Radar::GetRadarRenderCheckRangeSquared(), 110.0f * 110.0f);

    Tolva_TestClock::Run(0.25, [&] { rxRadar.Update(); }); // already there
    m_xNeighbours.m_bAlert = false;
    Tolva_TestClock::Run(0.5, [&] { rxRadar.Update(); });
    EXPECT_NEAR(rxRadar.GetRange(), 75.0f, 1e-3f);
    // The alert returns halfway down from 100 to 50. Blending from 75 towards 100 for half a
    // second gives 75 + 0.5 * 25 = 87.5; a blend restarted from the normal 50 would give 75
    // instead.
    m_xNeighbours.m_bAlert = true;
    Tolva_TestClock::Run(0.5, [&] { rxRadar.Update(); });
    EXPECT_NEAR(rxRadar.GetRange(), 87.5f, 1e-3f) << "the new blend starts from 75";
    // The inner range stays between its minimum and the range.
    EXPECT_GE(rxRadar.GetInnerRange(), 10.0f);
    EXPECT_LE(rxRadar.GetInnerRange(), rxRadar.GetRange());
    // Nothing without the root element or the player.
    m_xNeighbours.m_pxPlayer = nullptr;
    EXPECT_FALSE(rxRadar.Update());
}

// Ranges of 0 or less would divide the parametrics: a metre at least; a
// blend time of 0 snaps to the target instead of 0/0.
TEST_F(ZT_Actor_RadarTest, BlueprintRangesAreAtLeastAMetreAndZeroBlendSnaps)
{
    unsigned int const uHUD = Tolva_GetHashID("HUD");
    // The blueprint has to exist before MakeRadar. The three range checks run before the first
    // Update, so they show that initialisation alone raises 0 and -5 to 1.
    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(uHUD, ZT_Actor_Radar::kuBlueprintRadar);
    tolva_testblueprints::Set(rxBP, 0x52AC6DF0u, 0.0f);  // alert
    tolva_testblueprints::Set(rxBP, 0x52AC6EDEu, -5.0f); // normal
    tolva_testblueprints::Set(rxBP, 0x8166018Eu, 0.0f);  // minimum inner
    tolva_testblueprints::Set(rxBP, 0xA678126Au, 0.0f);  // blend time
    ZT_Actor_Radar& rxRadar = MakeRadar();
    EXPECT_EQ(rxRadar.GetNormalRange(), 1.0f);
    EXPECT_EQ(rxRadar.GetAlertRange(), 1.0f);
    EXPECT_EQ(rxRadar.GetRange(), 1.0f);
    // A frame of no length together with a blend time of 0 is the case where elapsed time over
    // blend time would be 0/0 and spread NaN into the range and the values derived from it.
    Tolva_TestClock::Frame(0.0);
    ASSERT_TRUE(rxRadar.Update());
    EXPECT_FALSE(std::isnan(ZT_Actor_Radar::GetInnerRangeParametric()));
    EXPECT_FALSE(std::isnan(rxRadar.GetInnerRange()));
}

// The rim counts as inside; NPCs are dotted within the range + 10 unless
// tagged, which dots them at any distance; only 64 get dots.
TEST_F(ZT_Actor_RadarTest, RimCountsAsInsideAndOnlyTaggedFarNPCsAreDotted)
{
    Widget(120, &m_xIcon);
    ZT_Actor_Radar& rxRadar = MakeRadar();
    Tolva_TestClock::Run(1.25, [&] { rxRadar.Update(); }); // range 50
    // A dot is drawn while any of its icon could still touch the disc, measured by half the
    // diagonal. At (100, -5) the distance from the centre is 105 = 100 + 5, so it is drawn though
    // not inside; at (100, -5.1) it is 105.1 and is dropped.
    struct Case
    {
        char const* m_szName;
        Tolva_Vector_2 m_xScreen;
        bool m_bInside;
        bool m_bDrawn;
    } const axCases[] = {
        {"centre", {100.0f, 100.0f}, true, true},
        {"on the rim", {100.0f, 0.0f}, true, true},
        {"past the rim by the icon's half diagonal", {100.0f, -5.0f}, false, true},
        {"farther", {100.0f, -5.1f}, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        ZT_MapDot xDot;
        xDot.m_eIcon = 120;
        xDot.m_xScreenPos = rxCase.m_xScreen;
        // This call also writes m_bInsideRadar into the dot, so it must come before the check of
        // that field.
        EXPECT_EQ(rxRadar.ShouldRenderDot(&xDot), rxCase.m_bDrawn);
        EXPECT_EQ(xDot.m_bInsideRadar, rxCase.m_bInside);
    }
    // No widget is stored for icon 121. The dot sits at the centre, so its position cannot be what
    // rejects it.
    ZT_MapDot xNoIcon;
    xNoIcon.m_eIcon = 121;
    xNoIcon.m_xScreenPos = {100.0f, 100.0f};
    EXPECT_FALSE(rxRadar.ShouldRenderDot(&xNoIcon));

    Tolva_Vector_3 const xPlayer(0.0f, 0.0f, 0.0f);
    // The limit is 50 + 10 = 60 and is exclusive: an NPC at exactly 60 is refused, one at 59.5 is
    // accepted.
    TestActor& rxFar = AddNPC(6001u, {60.0f, 0.0f, 0.0f});
    TestActor& rxNear = AddNPC(6002u, {59.5f, 0.0f, 0.0f});
    EXPECT_FALSE(rxRadar.IsValidNPC(&rxFar, xPlayer));
    EXPECT_TRUE(rxRadar.IsValidNPC(&rxNear, xPlayer));
    rxFar.Tag(true);
    EXPECT_TRUE(rxRadar.IsValidNPC(&rxFar, xPlayer));
    rxNear.SetVehicle(3u, 1u);
    EXPECT_FALSE(rxRadar.IsValidNPC(&rxNear, xPlayer)) << "a passenger is the vehicle's dot";

    // These 70 stand at most about 7 metres away, well in range, and the tagged far NPC is valid
    // too, so there are more candidates than the 64 slots.
    for (unsigned int u = 0; u < 70; ++u)
        AddNPC(7000u + u, {1.0f, 0.0f, static_cast<float>(u) * 0.1f});
    rxRadar.UpdateNPCList();
    EXPECT_EQ(rxRadar.GetNPCDots().GetCount(), 64u);
    rxRadar.UpdateNPCList();
    EXPECT_EQ(rxRadar.GetNPCDots().GetCount(), 64u) << "the pool is emptied every update";
    // The count alone would not notice a slot handed out twice or an NPC listed twice. Either
    // would make one of these sets smaller than 64.
    std::set<ZT_MapDot const*> axSlots;
    std::set<unsigned int> auGuids;
    for (ZT_MapDot const* pxDot : rxRadar.GetNPCDots())
    {
        axSlots.insert(pxDot);
        auGuids.insert(pxDot->m_uGuid);
    }
    EXPECT_EQ(axSlots.size(), 64u) << "each dot its own slot";
    EXPECT_EQ(auGuids.size(), 64u) << "each dot its own NPC";
}

// A widget group stored as an icon (a loaded group is a widget, not an
// element) is drawn like an image.
TEST_F(ZT_Actor_RadarTest, AWidgetGroupIconIsDrawn)
{
    Tolva_GUIMenu_Widget_Group xGroup;
    xGroup.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 6.0f, 8.0f));
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(120), static_cast<GUIMENU_ID>(9), &xGroup);
    ZT_Actor_Radar& rxRadar = MakeRadar();
    ZT_MapDot xDot;
    xDot.m_eIcon = 120;
    xDot.m_xScreenPos = {100.0f, 100.0f};
    EXPECT_TRUE(rxRadar.ShouldRenderDot(&xDot));
    // The store holds a pointer to the local group, so it is emptied before the group goes out of
    // scope; the fixture's own reset runs only later, in TearDown.
    ZT_FrontEnd_InGame::ClearStoredHUDWidgets();
}

// A far, fully established LKP sits just inside the rim; a weak one at its
// true place; one at the player has no direction and gives angle 0.
TEST_F(ZT_Actor_RadarTest, LKPDotStaysInsideTheRimOnlyWhenEstablished)
{
    ZT_Actor_Radar& rxRadar = MakeRadar();
    Tolva_TestClock::Run(1.25, [&] { rxRadar.Update(); }); // range 50
    ASSERT_NE(rxRadar.GetLKPDot(), nullptr);
    ASSERT_TRUE(rxRadar.IsLKPDotShown());

    m_xNeighbours.m_xLKP.m_uState = 100;
    m_xNeighbours.m_xLKP.m_fStrength = 1.0f;
    // World z becomes the dot's y. At 200 metres with a range of 50, the position is scaled by
    // 50/200 - 0.01 = 0.24, which puts the dot at 48, just short of the rim.
    m_xNeighbours.m_xLKP.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 200.0f);
    rxRadar.Update();
    EXPECT_TRUE(rxRadar.IsLKPDotValid());
    EXPECT_NEAR(rxRadar.GetLKPDot()->m_xWorldPos.y, 200.0f * (50.0f / 200.0f - 0.01f), 1e-3f);
    EXPECT_FLOAT_EQ(ZT_Actor_Radar::GetLKPLineScaling(), 1.0f);

    m_xNeighbours.m_xLKP.m_fStrength = 0.5f;
    rxRadar.Update();
    EXPECT_FLOAT_EQ(rxRadar.GetLKPDot()->m_xWorldPos.y, 200.0f);

    // The LKP now coincides with the player at the origin, so the direction vector has no length
    // and must not be normalised into NaN.
    m_xNeighbours.m_xLKP.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rxRadar.Update();
    EXPECT_FALSE(std::isnan(ZT_Actor_Radar::GetLKPLineRotationParametric()));
    EXPECT_FLOAT_EQ(ZT_Actor_Radar::GetLKPLineRotationParametric(), 0.0f);

    m_xNeighbours.m_xLKP.m_uState = 0;
    rxRadar.Update();
    EXPECT_FALSE(rxRadar.IsLKPDotValid());
}

// Parametrics wrap into one turn.
TEST(ZT_Actor_Radar, ParametricsWrapIntoOneTurn)
{
    float const kfTwoPi = ZT_Actor_Radar::kfTwoPi;
    // The expected values follow 1 - angle / two pi: angle 0 gives 1 rather than 0, a quarter turn
    // gives 0.75, and minus a quarter gives 1.25, which wraps to 0.25.
    EXPECT_FLOAT_EQ(ZT_Actor_Radar::CalculateNorthParametric(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(ZT_Actor_Radar::CalculateNorthParametric(kfTwoPi / 4.0f), 0.75f);
    EXPECT_FLOAT_EQ(ZT_Actor_Radar::CalculateNorthParametric(-kfTwoPi / 4.0f), 0.25f);
    EXPECT_FLOAT_EQ(ZT_Actor_Radar::CalculatePlayerOriParametric(kfTwoPi / 4.0f, 0.0f), 0.75f);
    // Wrap itself works in radians, not in turns: three full turns are removed and 1 radian is
    // left. The tolerance allows for float rounding at the larger input.
    EXPECT_NEAR(ZT_Actor_Radar::Wrap(3.0f * kfTwoPi + 1.0f), 1.0f, 1e-4f);
}

// The console names drive the one radar: made, run only under the radar
// switch and render switches 18 and 19, asked, and shut down.
TEST_F(ZT_Actor_RadarTest, ConsoleCommandsDriveTheRadar)
{
    Tolva_CommandConsole::EarlyInitialise();
    ZT_Actor_Radar::AddCmdsAndVars();
    auto const Run = [](wchar_t const* wszLine, bool& rbResult) {
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(wszLine, &rbResult, &Capture);
        return g_wszOutput;
    };
    // Starts as true so that the false expected next has to come from the command itself.
    bool bResult = true;
    Run(L"ZT.HUD.Radar.InnerRangeRatio", bResult);
    EXPECT_FALSE(bResult) << "no radar yet";
    Run(L"ZT.HUD.Radar.Initialise", bResult);
    EXPECT_TRUE(bResult);
    ASSERT_NE(ZT_Actor_Radar::GetLive(), nullptr);
    EXPECT_EQ(Run(L"ZT.HUD.Radar.UsingCustomRadarRender", bResult), L"1");
    Run(L"ZT.HUD.Radar.UpdateRadar", bResult);
    EXPECT_TRUE(bResult);
    m_xNeighbours.m_bSwitches = false;
    Run(L"ZT.HUD.Radar.UpdateRadar", bResult);
    EXPECT_FALSE(bResult) << "render switches 18 and 19 are off";
    // The refused update leaves the radar alive, so its values can still be read. No game time has
    // passed in this test, so the range is still the constructed 40.
    EXPECT_EQ(Run(L"ZT.HUD.Radar.InnerRangeRatio", bResult), L"0.250000"); // 10 of 40
    Run(L"ZT.HUD.Radar.Shutdown", bResult);
    EXPECT_TRUE(bResult);
    EXPECT_EQ(ZT_Actor_Radar::GetLive(), nullptr);
    // The names belong to the registration, not to the radar: they outlive its shutdown and go
    // with RemoveCmdsAndVars, which therefore runs before the console itself shuts down.
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(L"ZT.HUD.Radar.NorthParametric"));
    ZT_Actor_Radar::RemoveCmdsAndVars();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"ZT.HUD.Radar.Initialise"));
    Tolva_CommandConsole::Shutdown();
}
}  // namespace
}  // namespace zt_actor_radar_test
