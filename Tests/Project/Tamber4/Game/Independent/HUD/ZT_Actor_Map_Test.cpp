// The map base: dot placement, the display-parameter choice and its rebuild,
// list ownership, fades and drawing through one element per icon kind.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_EdgeIndicator.h"
#include "Tests/Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_TestMap.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace zt_actor_map_test
{
namespace
{
constexpr float kfPi = 3.14159265f;

// Answers the map's questions about the game from plain fields, so a test can change the area, the
// difficulty or the tracked objectives between two updates and see whether the map notices.
struct FakeNeighbours : ZT_Actor_Map_Neighbours
{
    bool IsPlayerInInitialLevelArea() const override { return m_bInitialArea; }
    unsigned int GetDifficultyHash() const override { return m_uDifficulty; }
    bool IsObjectiveInTrackedList(unsigned int uGuid) const override { return m_xTracked.count(uGuid) != 0; }
    unsigned int GetMarkerColour(MarkerColour eColour) const override
    {
        // ARGB values with one full channel per case: red for Priority, green for CoopPriority,
        // blue for anything else. A drawn icon whose channel 0 is 1 and channel 2 is 0 can
        // therefore only have asked for Priority.
        return eColour == MarkerColour::Priority ? 0xFFFF0000u : eColour == MarkerColour::CoopPriority ? 0xFF00FF00u : 0xFF0000FFu;
    }
    bool m_bInitialArea = false;
    unsigned int m_uDifficulty = 0x12345678u;
    // Holds objective guids, not dot guids; the objective test enters 600 and 601 while its dots
    // are 61 and 62.
    std::set<unsigned int> m_xTracked;
};

class ZT_Actor_MapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The neighbours are installed by address and that address belongs to the fixture, so
        // TearDown has to take it back before the fixture dies.
        ZT_Actor_Map_Neighbours::Set(&m_xNeighbours);
        ZT_FrontEnd_InGame::Test_Reset();
        // A root of 200 by 200 makes the arithmetic easy: with a world window 100 wide, one world
        // unit is two screen units.
        m_xRoot.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 200.0f, 200.0f));
    }
    void TearDown() override
    {
        ZT_FrontEnd_InGame::Test_Reset();
        ZT_Actor_Map_Neighbours::Set(nullptr);
    }
    // Objectives need their own dot type because the objective test casts the returned pointer to
    // ZT_ObjectiveMapDot; a plain dot here would make that cast invalid. After PushBack the list
    // owns the dot, so the returned pointer is good only until the list is cleared or the map is
    // rebuilt.
    ZT_MapDot* AddDot(ZT_Actor_Map::Kind eKind, unsigned int uGuid)
    {
        ZT_MapDot* const pxDot = eKind == ZT_Actor_Map::KIND_OBJECTIVES ? m_xMap.CreateObjectiveMapDot() : m_xMap.CreateDot();
        pxDot->m_uGuid = uGuid;
        m_xMap.Dots(eKind).PushBack(pxDot);
        return pxDot;
    }

    FakeNeighbours m_xNeighbours;
    TestMap m_xMap;
    Tolva_GUIMenu_Root m_xRoot;
};

// World (0, 0)-(100, -100) over a root (0, 0)-(200, 200); the rotation turns
// about the root's centre and is added to the icon's angle unless fixed.
TEST_F(ZT_Actor_MapTest, PositionsDotsInTheRootAndTurnsThem)
{
    // World y falls from 0 to -100 while screen y grows from 0 to 200, so (25, -50) is a quarter
    // across and half down: 0.25 * 200 = 50 and 0.5 * 200 = 100. For the quarter turn, (100, -50)
    // first lands on (200, 100), which is (100, 0) from the centre; turned it is (0, 100) from the
    // centre, so (100, 200).
    struct Case
    {
        char const* m_szName;
        Tolva_Vector_2 m_xWorld;
        // The angle is measured from +y towards +x and ignores the length: (0, 1) gives 0 and (3,
        // 0) gives a quarter turn.
        Tolva_Vector_2 m_xDirection;
        bool m_bFixed;
        float m_fRotation;
        Tolva_Vector_2 m_xScreen;
        float m_fAngle;
    } const axCases[] = {
        {"centre of the top-left quarter", {25.0f, -50.0f}, {0.0f, 1.0f}, true, 0.0f, {50.0f, 100.0f}, 0.0f},
        {"corners", {100.0f, -100.0f}, {0.0f, 1.0f}, true, 0.0f, {200.0f, 200.0f}, 0.0f},
        {"fixed stays upright", {50.0f, -50.0f}, {0.0f, 1.0f}, true, 1.0f, {100.0f, 100.0f}, 0.0f},
        {"quarter turn about the centre", {100.0f, -50.0f}, {0.0f, 1.0f}, true, kfPi / 2.0f, {100.0f, 200.0f}, 0.0f},
        {"heading plus rotation", {50.0f, -50.0f}, {3.0f, 0.0f}, false, 0.5f, {100.0f, 100.0f}, kfPi / 2.0f + 0.5f},
        {"zero heading gives angle 0", {0.0f, 0.0f}, {0.0f, 0.0f}, false, 0.0f, {0.0f, 0.0f}, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        ZT_MapDot xDot;
        xDot.m_xWorldPos = rxCase.m_xWorld;
        xDot.m_xDirection = rxCase.m_xDirection;
        xDot.m_bFixedOrientation = rxCase.m_bFixed;
        m_xMap.CalculatePositioningForDot(&xDot, &m_xRoot, {0.0f, 0.0f}, {100.0f, -100.0f}, rxCase.m_fRotation);
        // Positions get a tolerance because a turn computed in floats need not land exactly on 100
        // or 200.
        EXPECT_NEAR(xDot.m_xScreenPos.x, rxCase.m_xScreen.x, 1e-3f);
        EXPECT_NEAR(xDot.m_xScreenPos.y, rxCase.m_xScreen.y, 1e-3f);
        EXPECT_NEAR(xDot.m_fAngle, rxCase.m_fAngle, 1e-5f);
    }
    // A window of equal corners divides nothing: the dot sits at the root's corner.
    ZT_MapDot xDot;
    xDot.m_xWorldPos = {5.0f, 5.0f};
    // Both window corners are (1, 1), so width and height are zero and a plain scale would compute
    // 4 / 0 for this dot.
    m_xMap.CalculatePositioningForDot(&xDot, &m_xRoot, {1.0f, 1.0f}, {1.0f, 1.0f}, 0.0f);
    EXPECT_EQ(xDot.m_xScreenPos.x, 0.0f);
    EXPECT_EQ(xDot.m_xScreenPos.y, 0.0f);
    // The angle's value is left open, but it must be a number; NaN would spread into whatever is
    // drawn with it.
    EXPECT_FALSE(std::isnan(xDot.m_fAngle));
}

// Authentic wins over the initial area, which wins over the default; a
// change of either state rebuilds every list on the next update.
TEST_F(ZT_Actor_MapTest, DisplayParametersFollowAreaAndDifficulty)
{
    // TestMap runs this hook each time display parameters are chosen, so the vehicle flag is set
    // again after a rebuild; the last expectation of the test relies on that.
    m_xMap.m_pfnShow = [](TestMap& rxMap) { rxMap.Show(ZT_Actor_Map::KIND_VEHICLES) = true; };
    m_xMap.Initialise_Internal();
    // Initialise_Internal makes the first choice by itself, so the later counts start from one.
    ASSERT_EQ(m_xMap.m_axChosen.size(), 1u);
    EXPECT_EQ(m_xMap.m_axChosen.back(), TestMap::Params::Default);
    AddDot(ZT_Actor_Map::KIND_VEHICLES, 7);
    AddDot(ZT_Actor_Map::KIND_MISSIONS, 8);
    m_xMap.Update(&m_xRoot, {0.0f, 0.0f}, {100.0f, -100.0f}, 0.0f);
    EXPECT_EQ(m_xMap.m_axChosen.size(), 1u) << "nothing changed: no rebuild";

    // Only the neighbour's answer changes here; nobody tells the map, which must compare the state
    // itself in Update.
    m_xNeighbours.m_bInitialArea = true;
    m_xMap.Update(&m_xRoot, {0.0f, 0.0f}, {100.0f, -100.0f}, 0.0f);
    ASSERT_EQ(m_xMap.m_axChosen.size(), 2u);
    EXPECT_EQ(m_xMap.m_axChosen.back(), TestMap::Params::InitialArea);
    EXPECT_TRUE(m_xMap.IsInitialLevelArea());
    EXPECT_TRUE(m_xMap.GetDots(ZT_Actor_Map::KIND_MISSIONS).IsEmpty()) << "the reset destroyed every list";

    // The area flag is still on from the step above, so getting Authentic here shows that
    // difficulty is asked first.
    for (unsigned int uHash : {ZT_Actor_Map::kuDifficultyAuthentic, ZT_Actor_Map::kuDifficultyAuthenticPlus})
    {
        m_xNeighbours.m_uDifficulty = uHash;
        m_xMap.Initialise_Internal();
        EXPECT_EQ(m_xMap.m_axChosen.back(), TestMap::Params::Authentic);
        EXPECT_TRUE(m_xMap.IsAuthenticDifficulty());
    }
    // With a difficulty that is neither authentic hash, the area flag that was left on decides
    // again.
    m_xNeighbours.m_uDifficulty = 1;
    m_xMap.Update(&m_xRoot, {0.0f, 0.0f}, {100.0f, -100.0f}, 0.0f);
    EXPECT_EQ(m_xMap.m_axChosen.back(), TestMap::Params::InitialArea);
    EXPECT_TRUE(m_xMap.Show(ZT_Actor_Map::KIND_VEHICLES));
}

// The map owns its dots and their edge indicators (the sanitiser sees any
// leak); searches skip null entries.
TEST_F(ZT_Actor_MapTest, ListsOwnTheirDotsAndFindThemByGuid)
{
    ZT_MapDot* const pxDot = AddDot(ZT_Actor_Map::KIND_TRAPS, 41);
    pxDot->m_pxEdgeIndicator = new ZT_EdgeIndicator();
    // The null goes in front of dot 41, so a search has to step over it to reach the dot, and
    // ClearDotList below has to pass it too.
    m_xMap.Dots(ZT_Actor_Map::KIND_TRAPS).PushFront(nullptr);
    AddDot(ZT_Actor_Map::KIND_OBJECTIVES, 42)->m_pxEdgeIndicator = new ZT_EdgeIndicator();
    ZT_SoundMapDot* const pxSound = m_xMap.CreateSoundMapDot();
    m_xMap.Dots(ZT_Actor_Map::KIND_PLAYER_SOUNDS).PushBack(pxSound);

    EXPECT_EQ(ZT_Actor_Map::FindInList(41, m_xMap.GetDots(ZT_Actor_Map::KIND_TRAPS)), pxDot);
    // Guid 42 exists, but in the objectives list; a search covers just the list it is given.
    EXPECT_EQ(ZT_Actor_Map::FindInList(42, m_xMap.GetDots(ZT_Actor_Map::KIND_TRAPS)), nullptr);
    EXPECT_FALSE(ZT_Actor_Map::IsNewEntry(41, m_xMap.GetDots(ZT_Actor_Map::KIND_TRAPS)));
    EXPECT_TRUE(ZT_Actor_Map::IsNewEntry(43, m_xMap.GetDots(ZT_Actor_Map::KIND_TRAPS)));
    // A new sound dot has no guid, is fully opaque and counts as valid until something says
    // otherwise.
    EXPECT_EQ(pxSound->m_uGuid, ZT_MapDot::kuNoGuid);
    EXPECT_EQ(pxSound->m_fAlpha, 1.0f);
    EXPECT_TRUE(pxSound->m_bValid);

    m_xMap.ClearDotList(m_xMap.Dots(ZT_Actor_Map::KIND_TRAPS));
    EXPECT_TRUE(m_xMap.GetDots(ZT_Actor_Map::KIND_TRAPS).IsEmpty());
    // Destroying null must simply return.
    m_xMap.DestroyDot(nullptr);
    // The objective and sound dots go with the map.
}

TEST(ZT_MapDot, FadesTakeOneSecondAndStopAtTheEnds)
{
    ZT_MapDot xDot;
    // The amounts are fractions of a full fade. The sum 1 + 0.5 is held at 1, 1 - 0.75 leaves
    // 0.25, 0.25 - 0.75 is held at 0, and 0 + 0.4 gives 0.4. The held ends are compared exactly,
    // the computed values with float tolerance.
    xDot.FadeInIconAlpha(0.5f);
    EXPECT_EQ(xDot.m_fAlpha, 1.0f);
    xDot.FadeIconAlpha(0.75f);
    EXPECT_FLOAT_EQ(xDot.m_fAlpha, 0.25f);
    xDot.FadeIconAlpha(0.75f);
    EXPECT_EQ(xDot.m_fAlpha, 0.0f);
    xDot.FadeInIconAlpha(0.4f);
    EXPECT_FLOAT_EQ(xDot.m_fAlpha, 0.4f);
}

// One image element per icon kind is moved onto each dot before it draws;
// dots not to be drawn, and icons that are no image, leave it alone.
TEST_F(ZT_Actor_MapTest, DrawsEachDotWithItsIconElement)
{
    Tolva_GUIMenu_Element_Image xImage;
    xImage.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 10.0f, 20.0f));
    xImage.SetColour(0.5f, 0.25f, 1.0f, 1.0f);
    Tolva_GUIMenu_Element_Base xGroup(1004); // an element, but no image
    // The slot number equals the dot's icon and page 9 is the page TestMap's constructor selects;
    // if either differed, the dot would not find this element.
    ZT_FrontEnd_InGame::SetGUIMenuElement(static_cast<STORED_WIDGETS>(121), static_cast<GUIMENU_ID>(9), &xImage);
    ZT_FrontEnd_InGame::SetGUIMenuElement(static_cast<STORED_WIDGETS>(126), static_cast<GUIMENU_ID>(9), &xGroup);

    ZT_MapDot xDot;
    xDot.m_eIcon = 121;
    xDot.m_xScreenPos = {100.0f, 50.0f};
    xDot.m_fAngle = 0.3f;
    xDot.m_fAlpha = 0.6f;
    xDot.m_bRender = false;
    m_xMap.RenderDot(&xDot);
    // The element still has its old corner, so a dot with m_bRender off did not move it.
    EXPECT_EQ(xImage.GetScaledWorldBounds().x0, 0.0f);

    xDot.m_bRender = true;
    m_xMap.RenderDot(&xDot);
    Tolva_Bounding_Rectangle const xPlaced = xImage.GetScaledWorldBounds();
    // The 10 by 20 image is centred on (100, 50): 100 - 5 = 95 and 50 - 10 = 40.
    EXPECT_FLOAT_EQ(xPlaced.x0, 95.0f);
    EXPECT_FLOAT_EQ(xPlaced.y0, 40.0f);
    EXPECT_FLOAT_EQ(xImage.GetRotation(), 0.3f);
    // The colour stays the element's own; only alpha is taken from the dot, 0.6 in place of 1.
    EXPECT_FLOAT_EQ(xImage.GetColour()[0], 0.5f);
    EXPECT_FLOAT_EQ(xImage.GetColour()[3], 0.6f);

    // Sound dots put the top-left corner on the dot.
    ZT_SoundMapDot xSound;
    xSound.m_eIcon = 121;
    xSound.m_bRender = true;
    xSound.m_xScreenPos = {30.0f, 30.0f};
    // The image is 10 wide, so centring on 30 would give 25; the expected 30 tells the two
    // placements apart.
    xSound.m_xBounds = Tolva_Bounding_Rectangle(30.0f, 30.0f, 40.0f, 40.0f);
    m_xMap.RenderPlayerSoundDot(&xSound);
    EXPECT_FLOAT_EQ(xImage.GetScaledWorldBounds().x0, 30.0f);

    xDot.m_eIcon = 126;
    Tolva_Bounding_Rectangle const xGroupBefore = xGroup.GetScaledWorldBounds();
    m_xMap.RenderDot(&xDot);
    EXPECT_EQ(xGroup.GetScaledWorldBounds(), xGroupBefore);
    // Icon 0 has no element stored for it and the next call has no dot; both just have to return.
    xDot.m_eIcon = 0;
    m_xMap.RenderDot(&xDot);
    m_xMap.RenderDot(nullptr);
}

// Objective dots draw only while tracked, in the priority colours; custom
// textures go to the derived map.
TEST_F(ZT_Actor_MapTest, ObjectiveDotsDrawOnlyWhileTracked)
{
    Tolva_GUIMenu_Element_Image xImage;
    ZT_FrontEnd_InGame::SetGUIMenuElement(static_cast<STORED_WIDGETS>(110), static_cast<GUIMENU_ID>(9), &xImage);
    auto* const pxDot = static_cast<ZT_ObjectiveMapDot*>(AddDot(ZT_Actor_Map::KIND_OBJECTIVES, 61));
    // The tracked list is asked with this objective guid, while the dot's own guid, 61, identifies
    // the dot on the map.
    pxDot->m_uObjectiveGuid = 600;
    pxDot->m_eIcon = 110;
    pxDot->m_bRender = true;
    pxDot->m_bLocalPlayerPriority = true;
    pxDot->m_xScreenPos = {10.0f, 10.0f};
    auto* const pxCustom = static_cast<ZT_ObjectiveMapDot*>(AddDot(ZT_Actor_Map::KIND_OBJECTIVES, 62));
    pxCustom->m_uObjectiveGuid = 601;
    // A custom texture other than 0 sends the dot to RenderCustomObjectiveDotIcons, where TestMap
    // notes the dot's guid, hence 62 and not 601 below.
    pxCustom->m_uCustomTexture = 0xABCDu;
    m_xMap.Show(ZT_Actor_Map::KIND_OBJECTIVES) = true;

    m_xMap.Render();
    EXPECT_EQ(xImage.GetScaledWorldBounds().x0, 0.0f) << "untracked objectives draw nothing";
    EXPECT_TRUE(m_xMap.m_axCustomDrawn.empty());

    m_xNeighbours.m_xTracked = {600, 601};
    m_xMap.Render();
    // The image was given no size, so centring it on x 10 leaves its left edge at 10.
    EXPECT_FLOAT_EQ(xImage.GetScaledWorldBounds().x0, 10.0f);
    EXPECT_FLOAT_EQ(xImage.GetColour()[0], 1.0f);
    EXPECT_FLOAT_EQ(xImage.GetColour()[2], 0.0f);
    ASSERT_EQ(m_xMap.m_axCustomDrawn.size(), 1u);
    EXPECT_EQ(m_xMap.m_axCustomDrawn[0], 62u);
}
}  // namespace
}  // namespace zt_actor_map_test
