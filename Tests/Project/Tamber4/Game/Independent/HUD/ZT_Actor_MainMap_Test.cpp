// The full-screen map: its spaces and clamps, the set-up from the map
// blueprint, zoom, pinches and transitions, the nearest icon and group
// selection, the console names, shut-down and the front-end map.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ServerEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TopDownMapControlMap.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Objective/Tolva_ObjectiveTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zt_actor_mainmap_test
{
namespace
{
constexpr unsigned int kuMission = 0x11840001u;
constexpr unsigned int kuMapBlueprint = 0x11840002u;

// Capture is handed to the console as a plain function pointer and can carry no state, so the text
// gathers in this global. Run clears it before each line.
std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

// With no local player actor or info, a map opened here centres on its own area and stores no
// selection on closing. The difficulty is a plain member, so a test can change it while the map is
// open.
struct FakeMapNeighbours : ZT_Actor_Map_Neighbours
{
    unsigned int GetDifficultyHash() const override { return m_uDifficulty; }
    bool IsPlayerInInitialLevelArea() const override { return false; }
    ZT_ClientEntity_Actor* GetLocalPlayerActor() const override { return nullptr; }
    ZT_ClientEntity_PlayerInfo* GetLocalPlayerInfo() const override { return nullptr; }
    unsigned int GetGameMode() const override { return 16; }
    unsigned int m_uDifficulty = 0x12345678u;
};

// Tests script input by filling the action sets and read the counters to see what the map asked
// for. Nothing expires by itself: an action stays active, started or ended until the test or Frame
// removes it.
struct FakeMainNeighbours : ZT_Actor_MainMap_Neighbours
{
    float GetActionValue(unsigned int uAction) const override { return m_xActive.count(uAction) ? 1.0f : 0.0f; }
    void BeginInputFrame() override { ++m_iInputFrames; }
    bool HasActionStarted(unsigned int uAction) const override { return m_xStarted.count(uAction) != 0; }
    bool HasActionEnded(unsigned int uAction) const override { return m_xEnded.count(uAction) != 0; }
    bool GetTouchMapping(unsigned int uMapping, TouchMapping& rxOut) const override
    {
        auto const it = m_xMappings.find(uMapping);
        // An unmapped index fails and leaves the output untouched, as a device without that
        // gesture would.
        if (it == m_xMappings.end())
            return false;
        rxOut = it->second;
        return true;
    }
    Device GetInputDevice() const override { return m_eDevice; }
    Tolva_Vector_2 GetCursorRatio() const override { return m_xCursor; }
    bool IsFrontEnd() const override { return m_bFrontEnd; }
    bool IsCutsceneControllingCamera() const override { return m_bCutscene; }
    void ReleaseMapAndObjectivesScreen() override { ++m_iReleased; }
    Tolva_GUIMenu_Element_Base* FindElementByHash(unsigned int uHash) const override
    {
        auto const it = m_xByHash.find(uHash);
        return it == m_xByHash.end() ? nullptr : it->second;
    }
    float GetPhysicalAspectRatio() const override { return 16.0f / 9.0f; }
    void ReportMapOpened() override { ++m_iOpened; }
    void TriggerMapClosed() override { ++m_iClosed; }
    void PlayNavigationSound() override { ++m_iSounds; }
    void StoreSelection(unsigned int uObjective, unsigned int uDot) override
    {
        m_uStoredObjective = uObjective;
        m_uStoredDot = uDot;
    }
    // The texture id is ignored, so every custom texture has the size held in m_xTexels.
    bool GetCustomTextureTexels(unsigned int, Tolva_Vector_2& rxOut) const override
    {
        rxOut = m_xTexels;
        return true;
    }
    unsigned int GetListLength() const override { return static_cast<unsigned int>(m_axList.size()); }
    bool GetListEntry(unsigned int uIndex, ListEntry& rxOut) const override
    {
        if (uIndex >= m_axList.size())
            return false;
        rxOut = m_axList[uIndex];
        return true;
    }
    // Ends the one-frame events only. Held actions in m_xActive stay, because a press normally
    // lasts longer than the frame it started in.
    void Frame()
    {
        m_xStarted.clear();
        m_xEnded.clear();
    }

    std::set<unsigned int> m_xActive, m_xStarted, m_xEnded;
    std::map<unsigned int, TouchMapping> m_xMappings;
    std::vector<ListEntry> m_axList;
    std::map<unsigned int, Tolva_GUIMenu_Element_Base*> m_xByHash;
    Device m_eDevice = Device::Mouse;
    Tolva_Vector_2 m_xCursor{0.5f, 0.5f};
    Tolva_Vector_2 m_xTexels{64.0f, 64.0f};
    bool m_bFrontEnd = false;
    bool m_bCutscene = false;
    int m_iReleased = 0;
    int m_iInputFrames = 0;
    int m_iOpened = 0, m_iClosed = 0, m_iSounds = 0;
    unsigned int m_uStoredObjective = 0, m_uStoredDot = 0;
};

// Opens real maps over scripted surroundings. Three images stand in for the widgets the map looks
// up, and the two fakes replace its global neighbours, so all the global state set here has to be
// undone in TearDown.
class ZT_Actor_MainMapTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        ZT_Actor_MainMap::AddCmdsAndVars();
        // The globals now point at members of this fixture, so TearDown must set them back to null
        // before the fixture dies.
        ZT_Actor_Map_Neighbours::Set(&m_xMapNeighbours);
        ZT_Actor_MainMap_Neighbours::Set(&m_xNeighbours);
        ZT_FrontEnd_InGame::Test_Reset();
        // Expected values in the tests rest on these two settings: pixel positions on 1920 by
        // 1080, and movement per frame on 0.1 s, such as 10 m a second giving 1 m.
        Tolva_Viewport::Test_SetSize(1920, 1080);
        Tolva_TimersTestAccess::SetFrameTime(0.1f);
        m_xBackground.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1920.0f, 1080.0f));
        m_xPage.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1920.0f, 1080.0f));
        m_xIcon.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 20.0f, 20.0f));
        // Widget 1 is the page, without which Update and Render fail. Widget 2 is the background
        // that Update moves to the texture rectangle.
        Store(1, &m_xPage);
        Store(2, &m_xBackground);
        // The icon numbers used by the dots share one image of 20 by 20 pixels, which gives each
        // of them a size on screen.
        for (unsigned int uIcon : {152u, 163u, 164u})
            Store(uIcon, &m_xIcon);
        // No blueprint has this id until MapBlueprint adds one, so a test that never calls it
        // opens the map with its built-in defaults.
        ZT_Settings::SetBaseMissionHashID(kuMission);
    }
    void TearDown() override
    {
        // Closing the map remembers its zoom level in a static, so the statics are reset after the
        // shutdown; the other way round, the level would leak into the next test. The fakes must
        // still be set here, because closing reports to them.
        ZT_Actor_MainMap::Shutdown();
        ZT_Actor_MainMap::ResetStaticData();
        ZT_Settings::SetBaseMissionHashID(0);
        ZT_FrontEnd_InGame::Test_Reset();
        ZT_Actor_MainMap_Neighbours::Set(nullptr);
        ZT_Actor_Map_Neighbours::Set(nullptr);
        // The map's names are taken out of the console while the console still exists.
        ZT_Actor_MainMap::RemoveCmdsAndVars();
        Tolva_CommandConsole::Shutdown();
        Tolva_HashedLocalisedText::Shutdown();
        Tolva_Viewport::Test_Reset();
        Tolva_Timers::Test_Reset();
        ZT_TestBlueprints::Fixture::TearDown();
    }
    void Store(unsigned int uWidget, Tolva_GUIMenu_Element_Base* pxElement)
    {
        ZT_FrontEnd_InGame::SetGUIMenuElement(static_cast<STORED_WIDGETS>(uWidget), static_cast<GUIMENU_ID>(5), pxElement);
    }
    // A new mission (the current one) naming a new, empty map blueprint.
    Tolva_Blueprint& MapBlueprint()
    {
        // Each call moves both ids on by 16, so a test can open several maps with separate
        // settings: the first pair ends in 01 and 02, the second in 11 and 12. The mission and map
        // ids never meet, since they differ by 1 within a step.
        unsigned int const uMission = kuMission + 16u * m_uBlueprints, uMap = kuMapBlueprint + 16u * m_uBlueprints;
        ++m_uBlueprints;
        Tolva_Blueprint& rxMission = ZT_TestBlueprints::Add(0x85253153u, uMission);
        ZT_TestBlueprints::Set(rxMission, "Map", uMap);
        ZT_Settings::SetBaseMissionHashID(uMission);
        return ZT_TestBlueprints::Add(Tolva_GetHashID("HUD"), uMap);
    }
    // The first pair is the top left and the second the bottom right. World y grows upwards, so a
    // usable map has fY0 above fY1, as in 1000 and 0.
    static void Corners(Tolva_Blueprint& rxMap, float fX0, float fY0, float fX1, float fY1)
    {
        ZT_TestBlueprints::Set(rxMap, 0xADD6100Au, fX0);
        ZT_TestBlueprints::Set(rxMap, 0xADD6100Bu, fY0);
        ZT_TestBlueprints::Set(rxMap, 0x817A50BFu, fX1);
        ZT_TestBlueprints::Set(rxMap, 0x817A50C0u, fY1);
    }
    // The count and the scales are separate properties, so a test can ask for more levels than it
    // gives scales. The scales go under consecutive keys: the third one lies at the first key plus
    // 2.
    static void Zooms(Tolva_Blueprint& rxMap, int iCount, std::initializer_list<float> xScales)
    {
        ZT_TestBlueprints::Set(rxMap, 0x2285501Au, iCount);
        unsigned int u = 0;
        for (float fScale : xScales)
            ZT_TestBlueprints::Set(rxMap, 0xA4D1F3A8u + u++, fScale);
    }
    static std::wstring Run(wchar_t const* wszLine)
    {
        // Without this the result would also hold the output of earlier lines.
        g_wszOutput.clear();
        Tolva_CommandConsole::Execute(wszLine, nullptr, &Capture);
        return g_wszOutput;
    }
    // The view (250, 750)-(750, 250) of the map (0, 1000)-(1000, 0) on the whole screen.
    static ZT_Map_Position_Data Quarter()
    {
        ZT_Map_Position_Data xView;
        xView.m_xTopLeft = Tolva_Vector_2(250.0f, 750.0f);
        xView.m_xBottomRight = Tolva_Vector_2(750.0f, 250.0f);
        xView.m_xCursor = Tolva_Vector_2(500.0f, 500.0f);
        xView.m_xScreenRect = Tolva_Bounding_Rectangle(0.0f, 0.0f, 1920.0f, 1080.0f);
        xView.m_xTextureRect = xView.m_xScreenRect;
        return xView;
    }
    // Adds a dot to the open map's objective list as a refresh of the map would. The dot comes
    // from the map's own CreateObjectiveMapDot, and the tests never free it.
    ZT_ObjectiveMapDot* AddObjectiveDot(ZT_Actor_MainMap& rxMap, unsigned int uGuid, unsigned int uObjective, Tolva_Vector_2 xAt)
    {
        ZT_ObjectiveMapDot* const pxDot = rxMap.CreateObjectiveMapDot();
        pxDot->m_uGuid = uGuid;
        pxDot->m_uObjectiveGuid = uObjective;
        pxDot->m_xWorldPos = xAt;
        // One of the icon numbers for which SetUp stored an image, so the dot has a size.
        pxDot->m_eIcon = 163;
        rxMap.Dots(ZT_Actor_Map::KIND_OBJECTIVES).PushBack(pxDot);
        return pxDot;
    }
    // Tests also call this while a map is open and expect the new set-up to be in force. Take the
    // reference from the latest call and do not go on using an earlier one.
    ZT_Actor_MainMap& Open()
    {
        EXPECT_TRUE(ZT_Actor_MainMap::Initialise());
        return *ZT_Actor_MainMap::GetLive();
    }

    unsigned int m_uBlueprints = 0;
    FakeMapNeighbours m_xMapNeighbours;
    FakeMainNeighbours m_xNeighbours;
    Tolva_GUIMenu_Element_Image m_xPage;
    Tolva_GUIMenu_Element_Image m_xBackground;
    Tolva_GUIMenu_Element_Image m_xIcon;
};

// The default tolerance suits ratios between 0 and 1. World coordinates in the hundreds lose more
// to float rounding, so callers pass 1e-2 for them.
void ExpectNear(Tolva_Vector_2 const& rxA, Tolva_Vector_2 const& rxB, float fTolerance = 1e-4f)
{
    EXPECT_NEAR(rxA.x, rxB.x, fTolerance);
    EXPECT_NEAR(rxA.y, rxB.y, fTolerance);
}

TEST_F(ZT_Actor_MainMapTest, SpacesConvertBetweenWorldScreenAndTexture)
{
    ZT_Actor_MainMap xMap;
    xMap.Test_SetMapCorners({0.0f, 1000.0f}, {1000.0f, 0.0f});
    xMap.Test_SetPosition(Quarter());
    struct Case
    {
        // Screen ratios are measured within the view, texture ratios within the whole map. For
        // world (375, 250) the screen gives (375 - 250) / 500 = 0.25 and (750 - 250) / 500 = 1,
        // the texture 375 / 1000 = 0.375 and (1000 - 250) / 1000 = 0.75.
        Tolva_Vector_2 m_xWorld, m_xScreen, m_xTexture;
    } const axCases[] = {
        {{500.0f, 500.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {{250.0f, 750.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}},
        {{750.0f, 250.0f}, {1.0f, 1.0f}, {0.75f, 0.75f}},
        {{375.0f, 250.0f}, {0.25f, 1.0f}, {0.375f, 0.75f}},
    };
    for (Case const& rxCase : axCases)
    {
        // The conversions work in place, so the same point goes to the screen and back, and the
        // second check proves that the two are inverses.
        Tolva_Vector_2 xP = rxCase.m_xWorld;
        xMap.WorldSpaceToScreenSpace(xP);
        ExpectNear(xP, rxCase.m_xScreen);
        xMap.ScreenSpaceToWorldSpace(xP);
        ExpectNear(xP, rxCase.m_xWorld, 1e-2f);
        Tolva_Vector_2 xT = rxCase.m_xWorld;
        xMap.WorldSpaceToTextureSpace(xT);
        ExpectNear(xT, rxCase.m_xTexture);
    }
    // A view of no size or no viewport gives finite answers.
    ZT_Map_Position_Data xFlat = Quarter();
    // Both corners coincide, so the view's width and height, by which the conversion divides, are
    // 0.
    xFlat.m_xBottomRight = xFlat.m_xTopLeft;
    xMap.Test_SetPosition(xFlat);
    Tolva_Vector_2 xP(500.0f, 500.0f);
    xMap.WorldSpaceToScreenSpace(xP);
    EXPECT_TRUE(std::isfinite(xP.x) && std::isfinite(xP.y));
    // The pixel conversion divides by the viewport's size instead. TearDown's viewport reset
    // removes this empty size again.
    Tolva_Viewport::Test_SetSize(0, 0);
    xMap.PixelsToRatio(xP);
    EXPECT_TRUE(std::isfinite(xP.x) && std::isfinite(xP.y));
}

TEST_F(ZT_Actor_MainMapTest, ClampsKeepTheWindowsSize)
{
    Tolva_Vector_2 const xBoxTL(0.0f, 1000.0f), xBoxBR(1000.0f, 0.0f);
    struct Case
    {
        // The first window is 1800 wide in a box of 1000: centred on 500 it runs from -400 to
        // 1400, and its y is untouched. The fourth is 200 wide and ends at 1150, so it moves left
        // by 150 to 800 and 1000, and down by 100 from 1100 to 1000.
        char const* m_szName;
        Tolva_Vector_2 m_xTL, m_xBR, m_xWantTL, m_xWantBR;
    } const axCases[] = {
        {"wider than the box is centred", {-300.0f, 600.0f}, {1500.0f, 400.0f}, {-400.0f, 600.0f}, {1400.0f, 400.0f}},
        {"taller than the box is centred", {100.0f, 1300.0f}, {300.0f, -100.0f}, {100.0f, 1200.0f}, {300.0f, -200.0f}},
        {"past the left edge comes back", {-100.0f, 600.0f}, {100.0f, 400.0f}, {0.0f, 600.0f}, {200.0f, 400.0f}},
        {"past the right and top edges", {950.0f, 1100.0f}, {1150.0f, 900.0f}, {800.0f, 1000.0f}, {1000.0f, 800.0f}},
        {"inside stays", {100.0f, 900.0f}, {300.0f, 700.0f}, {100.0f, 900.0f}, {300.0f, 700.0f}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        Tolva_Vector_2 xTL = rxCase.m_xTL, xBR = rxCase.m_xBR;
        ZT_Actor_MainMap::ClampCoordinatesToBoxMaintainingExtents(xTL, xBR, xBoxTL, xBoxBR);
        ExpectNear(xTL, rxCase.m_xWantTL);
        ExpectNear(xBR, rxCase.m_xWantBR);
    }
    // The plain clamp treats each corner by itself and gives up the window's size: 2005 units of
    // width become the 1000 of the box.
    Tolva_Vector_2 xTL(-5.0f, 2000.0f), xBR(2000.0f, -5.0f);
    ZT_Actor_MainMap::ClampCoordinatesToBox(xTL, xBR, xBoxTL, xBoxBR);
    ExpectNear(xTL, {0.0f, 1000.0f});
    ExpectNear(xBR, {1000.0f, 0.0f});
}

TEST_F(ZT_Actor_MainMapTest, SetUpReadsTheMapBlueprintAndRejectsValuesThatDivideByZero)
{
    {
        // No blueprint exists yet, so these are the defaults: a texture of 1920 by 1080 and the
        // single scale 1.
        ZT_Actor_MainMap& rxMap = Open();
        EXPECT_EQ(rxMap.GetTextureSize(), Tolva_Vector_2(1920.0f, 1080.0f));
        EXPECT_EQ(rxMap.GetZoomScales(), std::vector<float>{1.0f});
        EXPECT_EQ(m_xNeighbours.m_iOpened, 1);
    }
    Tolva_Blueprint& rxBP = MapBlueprint();
    Corners(rxBP, 0.0f, 1000.0f, 1000.0f, 0.0f);
    ZT_TestBlueprints::Set(rxBP, 0x47903EA6u, 2048.0f);
    ZT_TestBlueprints::Set(rxBP, 0x47903EA7u, 1024.0f);
    Zooms(rxBP, 3, {1.0f, 0.5f, 0.25f});
    ZT_Actor_MainMap& rxMap = Open();
    EXPECT_EQ(rxMap.GetMapTopLeft(), Tolva_Vector_2(0.0f, 1000.0f));
    EXPECT_EQ(rxMap.GetTextureSize(), Tolva_Vector_2(2048.0f, 1024.0f));
    EXPECT_EQ(rxMap.GetZoomScales(), (std::vector<float>{1.0f, 0.5f, 0.25f}));
    // Levels are indices into the scales, so three scales end at level 2, whose scale of 0.25 is
    // the zoom checked below.
    EXPECT_EQ(rxMap.GetZoomLevel(), 2u) << "no cached level: the last";
    EXPECT_FLOAT_EQ(rxMap.GetScrollSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(rxMap.GetPosition().m_fZoom, 0.25f);
    // Without a player the view centres on the map.
    ExpectNear((rxMap.GetPosition().m_xTopLeft + rxMap.GetPosition().m_xBottomRight) * 0.5f, {500.0f, 500.0f}, 1e-2f);

    // Closing keeps the level for the next opening. The close count is 1 although the map was set
    // up twice: opening over an open map is not reported as a close.
    ZT_Actor_MainMap::Shutdown();
    EXPECT_EQ(ZT_Actor_MainMap::GetCachedZoomLevel(), 2);
    EXPECT_EQ(m_xNeighbours.m_iClosed, 1);

    struct Case
    {
        // The blueprint's count is forced into the range 1 to 8. A raw million would ask for as
        // many scales, and a negative count would leave none to index.
        char const* m_szName;
        int m_iCount;
        unsigned int m_uLevels;
    } const axCounts[] = {{"a million levels: eight", 1000000, 8}, {"negative: one", -4, 1}};
    for (Case const& rxCase : axCounts)
    {
        SCOPED_TRACE(rxCase.m_szName);
        Zooms(MapBlueprint(), rxCase.m_iCount, {});
        EXPECT_EQ(Open().GetZoomScales().size(), rxCase.m_uLevels);
        // The level remembered by the shutdown above is 2, which lies outside a map of one level,
        // so it has to be brought into range when the map opens.
        EXPECT_LT(ZT_Actor_MainMap::GetLive()->GetZoomLevel(), rxCase.m_uLevels);
    }
    // Equal corners and a zero texture size keep what the map had.
    Tolva_Blueprint& rxBad0 = MapBlueprint();
    // Corners at the same point give a map of no extent, a divisor of 0 in the texture conversion.
    // They are refused as a set: the top left stays at 0, 0 and does not become 5, 5.
    Corners(rxBad0, 5.0f, 5.0f, 5.0f, 5.0f);
    ZT_TestBlueprints::Set(rxBad0, 0x47903EA6u, 0.0f);
    ZT_Actor_MainMap& rxBad = Open();
    EXPECT_EQ(rxBad.GetMapTopLeft(), Tolva_Vector_2(0.0f, 0.0f));
    EXPECT_EQ(rxBad.GetTextureSize(), Tolva_Vector_2(1920.0f, 1080.0f));
    EXPECT_TRUE(std::isfinite(rxBad.GetPosition().m_xTopLeft.x));
}

TEST_F(ZT_Actor_MainMapTest, TheOpenListNarrowsTheWindowAndMovesTheMapArea)
{
    ZT_Actor_MainMap xMap;
    // The list's right edge at 480 of 1920 pixels leaves 1440 for the map, so the window keeps
    // 1440 / 1920 = 0.75 of its width and the map area starts at 480.
    xMap.Test_SetListPanelRight(480.0f);
    Tolva_Bounding_Rectangle xTexture, xScreen;
    Tolva_Vector_2 xSize(1.0f, 1.0f);
    // With the list hidden the panel's edge has no effect, so the size comes back as 1 and can be
    // passed in again below.
    xMap.CalculateMapSizeOnScreen(xSize, xTexture, xScreen);
    EXPECT_FLOAT_EQ(xSize.x, 1.0f);
    EXPECT_FLOAT_EQ(xScreen.x0, 0.0f);
    // Visibility is a static of the class, unlike the panel edge set on this one map, so it would
    // outlast xMap without the reset in TearDown.
    ZT_Actor_MainMap::Test_SetListboxVisible(true);
    xMap.CalculateMapSizeOnScreen(xSize, xTexture, xScreen);
    EXPECT_FLOAT_EQ(xSize.x, 0.75f);
    EXPECT_FLOAT_EQ(xScreen.x0, 480.0f);
    EXPECT_FLOAT_EQ(xTexture.x0, 480.0f);
    EXPECT_FLOAT_EQ(xTexture.x1, 1920.0f);
}

TEST_F(ZT_Actor_MainMapTest, ZoomActionsAndPinches)
{
    Tolva_Blueprint& rxBP = MapBlueprint();
    Corners(rxBP, 0.0f, 1000.0f, 1000.0f, 0.0f);
    Zooms(rxBP, 3, {1.0f, 0.5f, 0.25f});
    ZT_Actor_MainMap::ResetStaticData();
    struct Case
    {
        // Zooming in lowers the level and zooming out raises it, both stopping at the ends. The
        // toggle wraps instead, from 0 to the last level.
        char const* m_szName;
        unsigned int m_uAction;
        unsigned int m_uFrom;
        unsigned int m_uTo;
    } const axCases[] = {
        {"toggle at 0 wraps to 2", ZT_Actor_MainMap::ACTION_TOGGLE_ZOOM, 0, 2},
        {"out at 0 goes to 1", ZT_Actor_MainMap::ACTION_ZOOM_OUT, 0, 1},
        {"in at 0 does nothing", ZT_Actor_MainMap::ACTION_ZOOM_IN, 0, 0},
        {"in at 2 goes to 1", ZT_Actor_MainMap::ACTION_ZOOM_IN, 2, 1},
        {"out at 2 does nothing", ZT_Actor_MainMap::ACTION_ZOOM_OUT, 2, 2},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        ZT_Actor_MainMap& rxMap = Open();
        // Sets the starting level directly, so no case depends on the level that the case before
        // it left behind.
        rxMap.Test_SetZoomScales({1.0f, 0.5f, 0.25f}, rxCase.m_uFrom);
        m_xNeighbours.m_xStarted = {rxCase.m_uAction};
        rxMap.UpdateZoomInput();
        m_xNeighbours.Frame();
        EXPECT_EQ(rxMap.GetZoomLevel(), rxCase.m_uTo);
        // Mode 2 is a running transition. A request that leaves the level as it was must not start
        // one, so the mode stays 0.
        EXPECT_EQ(rxMap.GetMode(), rxCase.m_uFrom != rxCase.m_uTo ? 2 : 0);
    }

    {
        // Equal scales leave nothing to divide the zoom time by: the shortest transition.
        ZT_Actor_MainMap& rxMap = Open();
        // The levels differ but their scales do not. A zoom speed worked out from the difference
        // of scales would divide by 0, so the time has to fall back to its lower limit of 0.3 s.
        rxMap.Test_SetZoomScales({0.5f, 0.5f, 0.5f}, 0);
        m_xNeighbours.m_xStarted = {ZT_Actor_MainMap::ACTION_TOGGLE_ZOOM};
        rxMap.UpdateZoomInput();
        m_xNeighbours.Frame();
        EXPECT_EQ(rxMap.GetZoomLevel(), 2u);
        EXPECT_FLOAT_EQ(rxMap.GetTransitionDuration(), 0.3f);
    }

    m_xNeighbours.m_eDevice = ZT_Actor_MainMap_Neighbours::Device::Touch;
    struct Pinch
    {
        // Every case starts at level 1. A scale of 1.05 is too slight to count, 1.2 zooms in to
        // level 0 and 0.85 zooms out to level 2.
        float m_fScale;
        unsigned int m_uTo;
    } const axPinches[] = {{1.05f, 1}, {1.2f, 0}, {0.85f, 2}};
    for (Pinch const& rxPinch : axPinches)
    {
        SCOPED_TRACE(rxPinch.m_fScale);
        ZT_Actor_MainMap& rxMap = Open();
        rxMap.Test_SetZoomScales({1.0f, 0.5f, 0.25f}, 1);
        // On touch the zoom-in action only says that a pinch is under way, even when it ends in
        // zooming out. The direction comes from the scale of mapping 4.
        m_xNeighbours.m_xActive = {ZT_Actor_MainMap::ACTION_ZOOM_IN};
        m_xNeighbours.m_xMappings[4].m_fScale = rxPinch.m_fScale;
        rxMap.UpdateZoomInput();
        EXPECT_EQ(rxMap.GetZoomLevel(), 1u) << "nothing while the pinch lasts";
        // The fake reports no ended action here. The map itself has to notice that the value fell
        // back to zero, which is why the first update, with the pinch held, cannot be left out.
        m_xNeighbours.m_xActive.clear();
        rxMap.UpdateZoomInput();
        EXPECT_EQ(rxMap.GetZoomLevel(), rxPinch.m_uTo);
    }
}

TEST_F(ZT_Actor_MainMapTest, TransitionsTakeTheirDistanceAtThreeHundredMetresASecondWithinLimits)
{
    Tolva_Blueprint& rxBP = MapBlueprint();
    Corners(rxBP, 0.0f, 10000.0f, 10000.0f, 0.0f);
    // One level with a small scale on a map of 10 km leaves room around the centre, so the targets
    // up to 600 m away are reached and not held back at the map's edge.
    Zooms(rxBP, 1, {0.1f});
    ZT_Actor_MainMap& rxMap = Open();
    Tolva_Vector_2 const xStart = (rxMap.GetPosition().m_xTopLeft + rxMap.GetPosition().m_xBottomRight) * 0.5f;
    struct Case
    {
        // At 300 m a second, 30 m would take 0.1 s and is raised to 0.3, 150 m takes 0.5 s, and
        // 600 m would take 2 s and is cut to 1.25.
        float m_fMetres;
        float m_fSeconds;
    } const axCases[] = {{30.0f, 0.3f}, {150.0f, 0.5f}, {600.0f, 1.25f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_fMetres);
        // A negative duration asks for one worked out from the distance. Zero or more is taken as
        // given, as in the calls below with 0 and 1.
        rxMap.InitialiseTransition(xStart + Tolva_Vector_2(rxCase.m_fMetres, 0.0f), 0, true, -1.0f);
        EXPECT_NEAR(rxMap.GetTransitionDuration(), rxCase.m_fSeconds, 1e-3f);
        EXPECT_EQ(rxMap.GetMode(), 2);
        // Back to the start at once: the next case measures from there.
        rxMap.InitialiseTransition(xStart, 0, true, 0.0f);
        // The move is applied by UpdateTransition and not by the set-up call, so even a transition
        // of no length has to be run until the mode leaves 2.
        while (rxMap.GetMode() == 2)
            rxMap.UpdateTransition();
    }
    // Half way in time is half way in place (3t^2 - 2t^3 at 0.5), and the end lands on the target.
    rxMap.InitialiseTransition(xStart + Tolva_Vector_2(300.0f, 0.0f), 0, true, 1.0f);
    // With a duration of 1 s, frames of 0.5 s put the first update exactly half way and the second
    // at the end.
    Tolva_TimersTestAccess::SetFrameTime(0.5f);
    rxMap.UpdateTransition();
    EXPECT_NEAR(rxMap.GetPosition().m_xCursor.x, xStart.x + 150.0f, 1e-2f);
    rxMap.UpdateTransition();
    EXPECT_EQ(rxMap.GetMode(), 0);
    EXPECT_NEAR(rxMap.GetPosition().m_xCursor.x, xStart.x + 300.0f, 1e-2f);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625, less than the 0.25 of a straight line, so the move
    // starts slowly.
    EXPECT_FLOAT_EQ(ZT_Actor_MainMap::SmoothTransitionGenerator(0.25f), 0.15625f);
}

TEST_F(ZT_Actor_MainMapTest, NearestIconGroupSelectionAndTheAuthenticDifficulty)
{
    ZT_Actor_MainMap& rxMap = Open();
    rxMap.Test_SetMapCorners({0.0f, 1000.0f}, {1000.0f, 0.0f});
    rxMap.Test_SetPosition(Quarter());
    // The first dot, the area dot and the NPC dot all lie at (500, 500), the middle of the view,
    // so the search below has a real tie to settle.
    ZT_ObjectiveMapDot* const pxA = AddObjectiveDot(rxMap, 11840, 11850, {500.0f, 500.0f});
    ZT_ObjectiveMapDot* const pxB = AddObjectiveDot(rxMap, 11841, 11850, {600.0f, 600.0f});
    ZT_ObjectiveMapDot* const pxOther = AddObjectiveDot(rxMap, 11842, 11851, {300.0f, 300.0f});
    ZT_ObjectiveMapDot* const pxArea = AddObjectiveDot(rxMap, 11843, 11850, {500.0f, 500.0f});
    pxArea->m_bCustomArea = true;
    ZT_MapDot xNPC;
    xNPC.m_uGuid = 11844;
    xNPC.m_xWorldPos = Tolva_Vector_2(500.0f, 500.0f);
    // The list gets the address of a local. It is cleared at the end of the test, because the map
    // lives on until TearDown and would otherwise hold a pointer to a dead dot.
    rxMap.Test_NPCDots().PushBack(&xNPC);

    EXPECT_EQ(rxMap.FindNearestIcon({0.5f, 0.5f}), pxA) << "a tie goes to the list searched first";
    // In this view the ratio (0.1, 0.9) is world (250 + 50, 750 - 450) = (300, 300), where the dot
    // of the other objective lies.
    EXPECT_EQ(rxMap.FindNearestIcon({0.1f, 0.9f}), pxOther);

    // Selecting one dot selects the ordinary dots of its objective, 11850, as a group. The custom
    // area belongs to the same objective but stays out of it.
    rxMap.SelectIcon(pxA);
    EXPECT_TRUE(pxA->m_bSelected && pxB->m_bSelected);
    EXPECT_FALSE(pxOther->m_bSelected || pxArea->m_bSelected);
    EXPECT_EQ(ZT_Actor_MainMap::GetSelectedIconType(), 1);

    m_xMapNeighbours.m_uDifficulty = ZT_Actor_Map::kuDifficultyAuthentic;
    // On this difficulty the selection is refused. The dot was unselected before the call, so the
    // flag shows that nothing was set.
    rxMap.SelectIcon(pxOther);
    EXPECT_FALSE(pxOther->m_bSelected);
    rxMap.Test_NPCDots().Clear();
}

TEST_F(ZT_Actor_MainMapTest, CustomTexturesHitInsideTheirEllipseAndNeverWithoutSize)
{
    ZT_Actor_MainMap xMap;
    xMap.Test_SetPosition(Quarter());
    ZT_ObjectiveMapDot xObjective;
    xObjective.m_uCustomTexture = 0x11845u;
    // 3200 texels are 500 m: the whole 1920 x 1080 view, an ellipse of half axes 960 and 540.
    m_xNeighbours.m_xTexels = Tolva_Vector_2(64.0f * 50.0f, 64.0f * 50.0f);
    Tolva_Vector_2 const xDot(960.0f, 540.0f);
    // The point lies 900 pixels to the right, within the half axis of 960. The next one, at 1000,
    // is outside it.
    EXPECT_TRUE(xMap.IsCursorOnCustomTexture(&xObjective, xDot + Tolva_Vector_2(900.0f, 0.0f), xDot));
    EXPECT_FALSE(xMap.IsCursorOnCustomTexture(&xObjective, xDot + Tolva_Vector_2(1000.0f, 0.0f), xDot));
    // One empty axis is enough to rule out a hit, even with the cursor exactly on the dot, where
    // both distances are 0. An ellipse without width would otherwise mean dividing by 0.
    m_xNeighbours.m_xTexels = Tolva_Vector_2(0.0f, 64.0f);
    EXPECT_FALSE(xMap.IsCursorOnCustomTexture(&xObjective, xDot, xDot));
}

TEST_F(ZT_Actor_MainMapTest, CrosshairNamesPrintTheCursorsWorldCoordinates)
{
    // Without an open map the names still answer, with 0.
    EXPECT_EQ(Run(L"ZT.MainMap.Crosshair.X.Position"), L"0.000000");
    EXPECT_EQ(Run(L"ZT.MainMap.Crosshair.Y.Position"), L"0.000000");
    Corners(MapBlueprint(), 0.0f, 1000.0f, 1000.0f, 0.0f);
    Run(L"ZT.MainMap.InitialiseMainMap");
    ASSERT_NE(ZT_Actor_MainMap::GetLive(), nullptr);
    ZT_Map_Position_Data xView = Quarter();
    // The cursor differs from the middle of the view, and its x from its y, so neither the centre
    // nor a swapped axis could pass for the right answer.
    xView.m_xCursor = Tolva_Vector_2(250.0f, 600.0f);
    ZT_Actor_MainMap::GetLive()->Test_SetPosition(xView);
    EXPECT_EQ(Run(L"ZT.MainMap.Crosshair.X.Position"), L"250.000000");
    EXPECT_EQ(Run(L"ZT.MainMap.Crosshair.Y.Position"), L"600.000000");
    EXPECT_EQ(Run(L"ZT.MainMap.IsObjectiveEntrySelected 0"), L"") << "no list: no entry";
    Run(L"ZT.MainMap.ShutdownMainMap");
    EXPECT_EQ(ZT_Actor_MainMap::GetLive(), nullptr);
    // The fake starts at 0 and its StoreSelection would overwrite that, so the value shows that
    // the call was never made.
    EXPECT_EQ(m_xNeighbours.m_uStoredDot, 0u) << "no player actor: nothing stored";
}

TEST_F(ZT_Actor_MainMapTest, GameShutdownClosesTheMapAndResetsItsStatics)
{
    Open();
    ZT_Actor_MainMap::Test_SetListboxVisible(true);
    // Closing remembers the zoom level, so the -1 expected below also checks the order: the game's
    // shutdown must close the map first and reset the statics afterwards.
    ZT_Game_Core::Shutdown();
    EXPECT_EQ(ZT_Actor_MainMap::GetLive(), nullptr);
    EXPECT_EQ(ZT_Actor_MainMap::GetCachedZoomLevel(), -1);
    EXPECT_EQ(ZT_Actor_MainMap::GetListboxHighlightedEntry(), -1);
    EXPECT_FALSE(ZT_Actor_MainMap::IsObjectiveListboxVisible());
}

TEST_F(ZT_Actor_MainMapTest, TheFrameNeedsItsPageAndGivesWayToCutscenes)
{
    Corners(MapBlueprint(), 0.0f, 1000.0f, 1000.0f, 0.0f);
    ZT_Actor_MainMap& rxMap = Open();
    EXPECT_TRUE(rxMap.Update());
    EXPECT_EQ(m_xNeighbours.m_iInputFrames, 1) << "one input sample a frame";
    // Update moves the background image to the rectangle worked out for the map texture, so the
    // picture follows the view.
    EXPECT_EQ(m_xBackground.GetScaledWorldBounds(), rxMap.GetPosition().m_xTextureRect);
    EXPECT_TRUE(rxMap.Render());
    m_xNeighbours.m_bCutscene = true;
    // During a cutscene the update fails and asks once for the map and objectives screen to be
    // released. The map does not close itself.
    EXPECT_FALSE(rxMap.Update());
    EXPECT_EQ(m_xNeighbours.m_iReleased, 1);
    m_xNeighbours.m_bCutscene = false;
    Store(1, nullptr);
    // The map is opened again after its page was taken away, so the set-up has to manage without
    // one while Update and Render refuse to run.
    ZT_Actor_MainMap& rxNoPage = Open();
    EXPECT_FALSE(rxNoPage.Update());
    EXPECT_FALSE(rxNoPage.Render());
    EXPECT_EQ(Run(L"ZT.MainMap.RenderMainMap"), L"");
}

TEST_F(ZT_Actor_MainMapTest, EdgeBandsScrollAndTheirEdgesBelongToTheInnerZone)
{
    Tolva_Blueprint& rxBP = MapBlueprint();
    Corners(rxBP, 0.0f, 1000.0f, 1000.0f, 0.0f);
    // At a quarter of the map the view has room to move. If it showed the whole map, the clamp
    // could hide the scrolling measured below.
    Zooms(rxBP, 1, {0.25f});
    ZT_Actor_MainMap& rxMap = Open();
    // Both zones are in screen ratios, and the band that scrolls lies between them, 0.03 wide for
    // a mouse.
    Tolva_Bounding_Rectangle const& rxInner = rxMap.GetInnerZone();
    Tolva_Bounding_Rectangle const& rxOuter = rxMap.GetOuterZone();
    EXPECT_NEAR(rxInner.x0 - rxOuter.x0, 0.03f, 1e-5f) << "mouse band";
    EXPECT_FALSE(rxMap.InScrollingRegion({rxInner.x0, 0.5f})) << "the inner edge is inside";
    EXPECT_TRUE(rxMap.InScrollingRegion({rxOuter.x0, 0.5f})) << "the outer edge is in the band";
    // Beyond the outer zone there is no scrolling, so a pointer that has left the map area does
    // not move the map.
    EXPECT_FALSE(rxMap.InScrollingRegion({rxOuter.x0 - 0.01f, 0.5f}));

    float const fLeft = rxMap.GetPosition().m_xTopLeft.x;
    // The outer right edge is the deepest point of the band, where the scroll speed applies in
    // full.
    m_xNeighbours.m_xCursor = Tolva_Vector_2(rxOuter.x1, 0.5f);
    rxMap.UpdateMainMapPostion();
    // Full depth to the right: the scroll speed of 10 m a second for 0.1 s.
    EXPECT_NEAR(rxMap.GetPosition().m_xTopLeft.x - fLeft, 1.0f, 1e-3f);
    m_xNeighbours.m_xCursor = Tolva_Vector_2(0.5f, 0.5f);
    rxMap.UpdateMainMapPostion();
    // The shift is still measured from the first position, so 1 m means that the second update
    // added nothing.
    EXPECT_NEAR(rxMap.GetPosition().m_xTopLeft.x - fLeft, 1.0f, 1e-3f) << "no scrolling inside";
}

TEST_F(ZT_Actor_MainMapTest, AShortDragIsATapThatSelectsTheHighlightedObjective)
{
    ZT_Actor_MainMap& rxMap = Open();
    rxMap.Test_SetMapCorners({0.0f, 1000.0f}, {1000.0f, 0.0f});
    // Away from the press: the press itself highlights nothing.
    ZT_ObjectiveMapDot* const pxDot = AddObjectiveDot(rxMap, 11845, 11852, {300.0f, 300.0f});
    struct Case
    {
        char const* m_szName;
        // Both cases press, move, and release over the same dot, so only the distance decides.
        // Half a metre still counts as a tap, ten metres as a drag, which leaves the selection
        // empty.
        float m_fMetres;
        bool m_bSelects;
    } const axCases[] = {{"half a metre", 0.5f, true}, {"ten metres", 10.0f, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        // The case before may have selected the dot and has moved the view, so both are put back.
        rxMap.DeselectIcon();
        rxMap.Test_SetPosition(Quarter());
        m_xNeighbours.m_xCursor = Tolva_Vector_2(0.5f, 0.5f);
        // On the frame of the press the action is both started and active. Mode 1 is the drag that
        // follows.
        m_xNeighbours.m_xStarted = {ZT_Actor_MainMap::ACTION_SELECT};
        m_xNeighbours.m_xActive = {ZT_Actor_MainMap::ACTION_SELECT};
        rxMap.UpdateMapSelectionInput();
        EXPECT_EQ(rxMap.GetMode(), 1);
        m_xNeighbours.Frame();
        // 500 m across the screen's width.
        m_xNeighbours.m_xCursor = Tolva_Vector_2(0.5f + rxCase.m_fMetres / 500.0f, 0.5f);
        rxMap.UpdateMapSelectionInput();
        // The view moves against the pointer: dragging to the right by 10 m takes its left edge
        // from 250 to 240.
        EXPECT_NEAR(Quarter().m_xTopLeft.x - rxMap.GetPosition().m_xTopLeft.x, rxCase.m_fMetres, 1e-2f) << "the point stays under the pointer";
        m_xNeighbours.m_xActive.clear();
        m_xNeighbours.m_xEnded = {ZT_Actor_MainMap::ACTION_SELECT};
        // The pointer is nowhere near the dot, so the highlight is set by hand just before the
        // release, which selects whatever is highlighted at that moment.
        rxMap.Test_SetHighlightedDot(pxDot);
        rxMap.UpdateMapSelectionInput();
        m_xNeighbours.Frame();
        EXPECT_EQ(rxMap.GetMode(), 0);
        EXPECT_EQ(rxMap.GetSelectedDot() == pxDot, rxCase.m_bSelects);
        EXPECT_EQ(pxDot->m_bSelected, rxCase.m_bSelects);
    }
}

// Header lines are skipped; the walk wraps and stops at the highlighted entry.
TEST_F(ZT_Actor_MainMapTest, ListStepsSkipHeadersAndWrap)
{
    auto const Entry = [](unsigned int uGuid, unsigned char uKind) {
        ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
        xEntry.m_uObjectiveGuid = uGuid;
        xEntry.m_uKind = uKind;
        xEntry.m_uState = 1;
        return xEntry;
    };
    // Lines with the guid 999 are headers, so only entries 1 and 3 can be highlighted. A walk has
    // to pass over 0 and 2.
    m_xNeighbours.m_axList = {Entry(999, 0), Entry(11860, 3), Entry(999, 1), Entry(11861, 5)};
    ZT_Actor_MainMap& rxMap = Open();
    EXPECT_EQ(ZT_Actor_MainMap::GetListboxHighlightedEntry(), 1) << "set-up highlights the first objective line";
    struct Case
    {
        char const* m_szName;
        bool m_bNext;
        int m_iFrom;
        bool m_bChanged;
        int m_iHighlighted;
    } const axCases[] = {
        {"next skips the header", true, 1, true, 3},
        {"next wraps past the end", true, 3, true, 1},
        {"previous wraps past the start", false, 1, true, 3},
        {"next from out of range starts at the first", true, 40, true, 1},
        {"previous from out of range starts at the last", false, -7, true, 3},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        // The fake's counter runs on through all the cases, so each one compares with its own
        // starting value: one sound for a change, none otherwise.
        int const iSounds = m_xNeighbours.m_iSounds;
        EXPECT_EQ(rxMap.ChangeListItem(rxCase.m_bNext, rxCase.m_iFrom), rxCase.m_bChanged);
        EXPECT_EQ(ZT_Actor_MainMap::GetListboxHighlightedEntry(), rxCase.m_iHighlighted);
        EXPECT_EQ(m_xNeighbours.m_iSounds - iSounds, rxCase.m_bChanged ? 1 : 0);
    }
    // With one objective line the walk comes back to it: no change.
    m_xNeighbours.m_axList = {Entry(999, 0), Entry(11860, 3)};
    // The highlight is still 3 from the last case, which the shorter list no longer has, so moving
    // to 1 is a change. From 1 the next walk passes the header and returns to 1, which is none.
    EXPECT_TRUE(rxMap.ChangeListItem(true, 0));
    EXPECT_FALSE(rxMap.ChangeListItem(true, 1));
    EXPECT_FALSE(rxMap.ChangeListItem(false, 1));
    // An empty list has no line to wrap to, so the walk must give up before it uses the length.
    m_xNeighbours.m_axList.clear();
    EXPECT_FALSE(rxMap.ChangeListItem(true, 0)) << "an empty list";
    EXPECT_EQ(Run(L"ZT.MainMap.CanObjectiveEntryCycle 0"), L"");
}

// Markers A, B and C of one objective, B inactive.
TEST_F(ZT_Actor_MainMapTest, CyclingMarkersSkipsInactiveOnesAndWraps)
{
    constexpr unsigned int kuObjective = 11870, kuA = 11871, kuB = 11872, kuC = 11873;
    // The client objective gets its marker list from a create stream. The list is therefore built
    // on a server objective, written out, and read back in the same byte form.
    ZT_ServerEntity_Objective xServer(kuObjective);
    for (unsigned int uMarker : {kuA, kuB, kuC})
        xServer.AddMarker(uMarker);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xServer.WriteToClientCreateStream(xOut);
    Tolva_ObjectiveTestSupport::Bytes const xBytes = Tolva_ObjectiveTestSupport::Bytes_Of(xOut);
    ZT_ClientEntity_Objective xObjective(kuObjective);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    ASSERT_TRUE(xObjective.ReadFromClientCreateStream(xIn, 0.0f));
    ASSERT_EQ(xObjective.GetNumMarkers(), 3u);
    ASSERT_EQ(xObjective.GetState(), 1u);
    // The dots carry only guids. Whether a marker is active is known to its entity, so all three
    // entities have to exist while the map cycles.
    ZT_ClientEntity_ObjectiveMarker xA(kuA), xB(kuB), xC(kuC);
    xA.SetEntityActive(true);
    xB.SetEntityActive(false);
    xC.SetEntityActive(true);

    ZT_Actor_MainMap& rxMap = Open();
    rxMap.Test_SetMapCorners({0.0f, 1000.0f}, {1000.0f, 0.0f});
    rxMap.Test_SetPosition(Quarter());
    ZT_ObjectiveMapDot* const pxA = AddObjectiveDot(rxMap, kuA, kuObjective, {400.0f, 400.0f});
    // The inactive marker has a dot like the others, so it is passed over because of its entity's
    // state and not because its dot is missing.
    AddObjectiveDot(rxMap, kuB, kuObjective, {500.0f, 500.0f});
    ZT_ObjectiveMapDot* const pxC = AddObjectiveDot(rxMap, kuC, kuObjective, {600.0f, 600.0f});
    struct Case
    {
        // With B passed over, A and C are each other's neighbours in both directions. Without a
        // selection the walk starts at A and steps on from it, so the first marker reached is C.
        char const* m_szName;
        ZT_ObjectiveMapDot* m_pxFrom;
        bool m_bForward;
        ZT_ObjectiveMapDot* m_pxTo;
    } const axCases[] = {
        {"forward from A passes B", pxA, true, pxC},
        {"forward from C wraps to A", pxC, true, pxA},
        {"backward from A wraps to C", pxA, false, pxC},
        {"backward from C passes B", pxC, false, pxA},
        {"no selection starts from the first", nullptr, true, pxC},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_szName);
        rxMap.DeselectIcon();
        // Test_SetSelectedDot places the starting point directly. DeselectIcon before it clears
        // what the previous case left selected.
        rxMap.Test_SetSelectedDot(rxCase.m_pxFrom);
        // The last argument asks for a transition. With false only the selection changes, so the
        // view and the mode stay as they are.
        rxMap.CycleMarkerIcon(kuObjective, rxCase.m_bForward, false);
        EXPECT_EQ(rxMap.GetSelectedDot(), rxCase.m_pxTo);
        EXPECT_EQ(rxMap.GetMode(), 0) << "no transition asked";
    }
    rxMap.CycleMarkerIcon(kuObjective, true, true);
    EXPECT_EQ(rxMap.GetMode(), 2) << "a transition to the marker";
}

// The objective tracker tells the open map of a changed list: the selected
// objective's first line becomes the highlighted entry again.
TEST_F(ZT_Actor_MainMapTest, TheTrackersListChangeMovesTheHighlightToTheSelectedObjective)
{
    constexpr unsigned int kuObjective = 11880;
    auto const Entry = [](unsigned int uGuid, unsigned char uKind) {
        ZT_Actor_MainMap_Neighbours::ListEntry xEntry;
        xEntry.m_uObjectiveGuid = uGuid;
        xEntry.m_uKind = uKind;
        xEntry.m_uState = 1;
        return xEntry;
    };
    ZT_ClientEntity_Objective xObjective(kuObjective);
    ZT_Actor_ObjectiveTracker_Neighbours::Get().TellMainMapObjectiveChanged(xObjective);   // no map: nothing
    m_xNeighbours.m_axList = {Entry(999, 0), Entry(kuObjective, 3)};
    ZT_Actor_MainMap& rxMap = Open();
    ASSERT_EQ(ZT_Actor_MainMap::GetListboxHighlightedEntry(), 1);
    rxMap.Update();
    ASSERT_EQ(rxMap.GetSelectedObjective(), kuObjective);
    m_xNeighbours.m_axList = {Entry(999, 0), Entry(999, 1), Entry(kuObjective, 3)};
    ZT_Actor_ObjectiveTracker_Neighbours::Get().TellMainMapObjectiveChanged(xObjective);
    EXPECT_EQ(ZT_Actor_MainMap::GetListboxHighlightedEntry(), 2);
}

// The HUD console's answers about the marker selected on the map: its short
// text when valid, and its distance from the player's actor to the object
// it is attached to, else to the marker itself; nothing without a
// selection, a marker or the player's actor.
TEST_F(ZT_Actor_MainMapTest, TheConsoleReadsTheSelectedMarkersShortTextAndDistance)
{
    constexpr unsigned int kuMarker = 11890, kuBare = 11891, kuPage = 0x11890001u, kuText = 0x11890002u;
    auto* const pxPage = new Tolva_HashedLocalisedText_Page(8, 64);
    // Radio needs 6 characters with its terminator, which fits the 8 asked for. The page is handed
    // to StorePage and never deleted by the test.
    wchar_t* const pwcText = pxPage->AllocateChars(8);
    std::wcscpy(pwcText, L"Radio");
    pxPage->AddString(kuText, pwcText);
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuPage, pxPage, true));
    ZT_ServerEntity_ObjectiveMarker xServer(kuMarker);
    // A short text is a pair of hashes, the page and then the string. Both reach the client marker
    // through the create stream; the bare marker reads no stream and so has no valid text.
    xServer.GetPresentation().auShortText[0] = kuPage;
    xServer.GetPresentation().auShortText[1] = kuText;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xServer.WriteToClientCreateStream(xOut);
    Tolva_ObjectiveTestSupport::Bytes const xBytes = Tolva_ObjectiveTestSupport::Bytes_Of(xOut);
    ZT_ClientEntity_ObjectiveMarker xMarker(kuMarker), xBare(kuBare);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    ASSERT_TRUE(xMarker.ReadFromClientCreateStream(xIn, 0.0f));
    // Distances are taken in three dimensions from an actor at the origin: the square root of 30 *
    // 30 + 40 * 40 is 50.
    xMarker.SetPosition(Tolva_Vector_3(30.0f, 0.0f, 40.0f));
    xBare.SetPosition(Tolva_Vector_3(0.0f, 0.0f, 7.0f));
    ZT_HUD_ConsoleNeighbours& rxConsole = ZT_HUD_ConsoleNeighbours::Get();
    float fMetres = -1.0f;
    EXPECT_EQ(rxConsole.GetSelectedMarkerShortText(), nullptr) << "no map";
    EXPECT_FALSE(rxConsole.GetSelectedMarkerDistance(fMetres));

    ZT_Actor_MainMap& rxMap = Open();
    // The dots lie at (0, 0) while their markers do not, so a distance taken from the dot would
    // give itself away.
    ZT_ObjectiveMapDot* const pxDot = AddObjectiveDot(rxMap, kuMarker, 11892, {0.0f, 0.0f});
    ZT_ObjectiveMapDot* const pxBareDot = AddObjectiveDot(rxMap, kuBare, 11892, {0.0f, 0.0f});
    rxMap.Test_SetSelectedDot(pxDot);
    ASSERT_NE(rxConsole.GetSelectedMarkerShortText(), nullptr);
    EXPECT_EQ(std::wstring(rxConsole.GetSelectedMarkerShortText()), L"Radio");
    EXPECT_FALSE(rxConsole.GetSelectedMarkerDistance(fMetres)) << "no player actor";

    ZT_Player xPlayer(11893);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11894), xCarrier(ZT_ClientEntity_Actor::kusClassID, 11895);
    xActor.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
    xCarrier.TeleportTo(Tolva_Vector_3(0.0f, 12.0f, 0.0f), Tolva_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
    // The player knows its actor by guid only, so the console has to look the actor up among the
    // entities.
    xPlayer.SetPuppetGuid(11894);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    struct Case
    {
        char const* szName;
        ZT_ObjectiveMapDot* pxSelected;
        unsigned int uAttachedTo;
        float fMetres;
    };
    // With 11895 the carrier 12 m above the origin is measured. Nothing has the guid 11896, so the
    // marker's own 50 m come back, as they do for 999, which means attached to nothing.
    for (Case const& c : {Case{"the marker itself", pxDot, 999u, 50.0f}, Case{"the object it follows", pxDot, 11895u, 12.0f},
                          Case{"a missing object: the marker", pxDot, 11896u, 50.0f}, Case{"no short text", pxBareDot, 999u, 7.0f}})
    {
        SCOPED_TRACE(c.szName);
        xMarker.SetAttachToGuid(c.uAttachedTo);
        // The position is set again for each case, so no result depends on where the previous
        // attachment left the marker.
        xMarker.SetPosition(Tolva_Vector_3(30.0f, 0.0f, 40.0f));
        rxMap.Test_SetSelectedDot(c.pxSelected);
        ASSERT_TRUE(rxConsole.GetSelectedMarkerDistance(fMetres));
        EXPECT_FLOAT_EQ(fMetres, c.fMetres);
    }
    // The last case left the bare marker selected: it has a distance but no text, so the two
    // answers are independent of each other.
    EXPECT_EQ(rxConsole.GetSelectedMarkerShortText(), nullptr) << "a marker without a valid short text";
    rxMap.Test_SetSelectedDot(nullptr);
    EXPECT_FALSE(rxConsole.GetSelectedMarkerDistance(fMetres)) << "no selection";
    xMarker.SetAttachToGuid(999u);
    // The global points at a local player object and has to be cleared before that object goes out
    // of scope.
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

TEST_F(ZT_Actor_MainMapTest, TheTooltipTextFollowsTheHighlightedDotsKind)
{
    constexpr unsigned int kuPage = 0x11875u, kuText = 0x11876u;
    auto* const pxPage = new Tolva_HashedLocalisedText_Page(8, 64);
    // The text needs 13 characters with its terminator, within the 16 taken from the page's 64.
    wchar_t* const pwcText = pxPage->AllocateChars(16);
    std::wcscpy(pwcText, L"Sound masker");
    pxPage->AddString(kuText, pwcText);
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(kuPage, pxPage, true));
    // The tooltip texts come from this blueprint: a text page, and for each kind of dot the hash
    // of a string on it. Here only the string for sound maskers is set.
    Tolva_Blueprint& rxTips = ZT_TestBlueprints::Add(Tolva_GetHashID("HUD"), 0x5C400453u);
    ZT_TestBlueprints::Set(rxTips, "TextPage", kuPage);
    ZT_TestBlueprints::Set(rxTips, 0x1603D256u, kuText);

    ZT_Actor_MainMap& rxMap = Open();
    ZT_MapDot* const pxMasker = rxMap.CreateDot();
    pxMasker->m_uGuid = 11877;
    rxMap.Dots(ZT_Actor_Map::KIND_SOUND_MASKERS).PushBack(pxMasker);
    ZT_ObjectiveMapDot* const pxObjective = AddObjectiveDot(rxMap, 11878, 11879, {0.0f, 0.0f});

    // UpdateTooltip works from the highlighted dot, so each change of the highlight needs another
    // call before the text is read.
    rxMap.Test_SetHighlightedDot(pxMasker);
    rxMap.UpdateTooltip();
    EXPECT_TRUE(rxMap.IsTooltipTextValid());
    EXPECT_EQ(Run(L"ZT.MainMap.PopulateTooltip"), L"Sound masker");
    rxMap.Test_SetHighlightedDot(pxObjective);
    rxMap.UpdateTooltip();
    // The masker's text was valid a moment ago, so this also checks that the old text is cleared
    // and not left standing.
    EXPECT_FALSE(rxMap.IsTooltipTextValid()) << "objective dots carry no tooltip";
    EXPECT_EQ(Run(L"ZT.MainMap.PopulateTooltip"), L"");
    rxMap.Test_SetHighlightedDot(nullptr);
    rxMap.UpdateTooltip();
    EXPECT_EQ(rxMap.GetTooltipText(), 0u);
}

TEST_F(ZT_Actor_MainMapTest, ObjectiveAndAreaIcons)
{
    ZT_Actor_MainMap xMap;
    ZT_ObjectiveMapDot xDot;
    struct Case
    {
        // The icon is a base plus a state. The base is 163, 166 for secondary or 169 for
        // alternate, which wins over secondary; selected adds 1, highlighted adds 2, and selected
        // wins over highlighted. Selected, secondary and alternate together give 169 + 1 = 170.
        bool m_bSelected, m_bHighlighted, m_bSecondary, m_bAlternate;
        unsigned int m_uIcon;
    } const axCases[] = {
        {false, false, false, false, 163}, {false, false, true, false, 166}, {false, false, false, true, 169},
        {true, false, false, false, 164},  {true, true, true, false, 167},   {true, false, true, true, 170},
        {false, true, false, false, 165},  {false, true, true, false, 168},  {false, true, false, true, 171},
    };
    for (Case const& rxCase : axCases)
    {
        xDot.m_bSelected = rxCase.m_bSelected;
        xDot.m_bHighlighted = rxCase.m_bHighlighted;
        EXPECT_EQ(xMap.FindAppropriateObjectiveIcon(rxCase.m_bSecondary, rxCase.m_bAlternate, &xDot), rxCase.m_uIcon);
    }
    // Without a dot there is no state to add, so the plain secondary icon is returned.
    EXPECT_EQ(xMap.FindAppropriateObjectiveIcon(true, false, nullptr), 166u);
    xDot.m_bLocalPlayerPriority = true;
    EXPECT_EQ(xMap.FindAppropriateCustomObjectiveAreaMarker(&xDot), 175u);
    xDot.m_bLocalPlayerPriority = false;
    EXPECT_EQ(xMap.FindAppropriateCustomObjectiveAreaMarker(&xDot), 174u);
    EXPECT_EQ(xMap.FindAppropriateMissionIcon(2), 233u);
    EXPECT_EQ(xMap.FindAppropriateMissionIcon(7), 234u);
}

TEST_F(ZT_Actor_MainMapTest, TheFrontEndMapFramesTheUnitSquare)
{
    // Set before the map is opened, because the set-up decides there which class of map to create.
    m_xNeighbours.m_bFrontEnd = true;
    // The front-end map finds its page and background by hash, not among the stored widgets that
    // SetUp filled.
    m_xNeighbours.m_xByHash = {{0x95B55C02u, &m_xPage}, {0xBDDC6F02u, &m_xBackground}};
    ZT_Actor_MainMap& rxMap = Open();
    ASSERT_NE(dynamic_cast<ZT_Actor_MainMap_FrontEnd*>(&rxMap), nullptr);
    EXPECT_EQ(rxMap.GetGUIPage(), 6u);
    EXPECT_EQ(rxMap.GetLevelMapTexture(), 0x59E55792u);
    // The map is a unit square with its top at 0 and its bottom at -1, so valid cursor positions
    // have a y between -1 and 0.
    EXPECT_EQ(rxMap.GetMapBottomRight(), Tolva_Vector_2(1.0f, -1.0f));
    Tolva_Vector_2 const& rxCursor = rxMap.GetPosition().m_xCursor;
    EXPECT_TRUE(rxCursor.x >= 0.0f && rxCursor.x <= 1.0f && rxCursor.y >= -1.0f && rxCursor.y <= 0.0f);
    EXPECT_LT(rxMap.GetPosition().m_xTopLeft.x, rxMap.GetPosition().m_xBottomRight.x) << "the map-position step ran";
    EXPECT_FALSE(rxMap.ChangeListItem(true, 0)) << "no missions";
}
// A mapping holding the value the test gives it.
class HeldMapping : public Tolva_ControlMapping
{
public:
    explicit HeldMapping(float fValue) : m_fValue(fValue) {}
    void UpdateValue(bool, float& rfValue) override
    {
        // The mapping arms itself on every update, before it hands out its value.
        SetArmed(true);
        rfValue = m_fValue;
    }
    unsigned int GetType() const override { return 1; }
    // A reset does nothing, so the held value is still there after the control map changes its
    // activation.
    void ResetValue_Internal(bool) override {}

private:
    float m_fValue;
};

// By default the map drives the front end's top-down map control map: its
// activation follows the map's, and the map reads its actions' values.
TEST(ZT_Actor_MainMapDefaults, TheControlMapIsTheFrontEndsTopDownMap)
{
    using TopDown = ZT_FrontEnd_TopDownMapControlMap;
    // The real default is used here without the fixture, so it acts on the engine's global control
    // map, which the test shuts down itself at the end.
    ZT_Actor_MainMap_Neighbours xDefault;
    xDefault.ActivateControlMap();
    ASSERT_EQ(TopDown::GetMap().GetNumActions(), TopDown::kuNumActions);
    ASSERT_TRUE(TopDown::GetMap().StoreMapping(ZT_Actor_MainMap::ACTION_SELECT, new HeldMapping(1.0f)));
    ASSERT_TRUE(TopDown::GetMap().StoreMapping(ZT_Actor_MainMap::ACTION_ZOOM_IN, new HeldMapping(0.25f)));
    // The priority manager runs before IsActive and the action values are checked, and again after
    // the deactivation below.
    Tolva_PriorityControlManager::Update();
    EXPECT_TRUE(TopDown::GetMap().IsActive());
    struct Case
    {
        unsigned int uAction;
        float fValue;
    };
    // The last case is one past the final action and must read as 0. The 0.25 shows that an action
    // counts as active at any non-zero value, not only when fully pressed.
    Case const axCases[] = {{ZT_Actor_MainMap::ACTION_SELECT, 1.0f}, {ZT_Actor_MainMap::ACTION_ZOOM_IN, 0.25f},
                            {ZT_Actor_MainMap::ACTION_ZOOM_OUT, 0.0f}, {TopDown::kuNumActions, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(xDefault.GetActionValue(rxCase.uAction), rxCase.fValue) << rxCase.uAction;
        EXPECT_EQ(xDefault.IsActionActive(rxCase.uAction), rxCase.fValue != 0.0f) << rxCase.uAction;
    }
    xDefault.DeactivateControlMap();
    Tolva_PriorityControlManager::Update();
    EXPECT_FALSE(TopDown::GetMap().IsActive());
    TopDown::Shutdown();
}

// The default's action values as a test scripts them, frame by frame.
struct ScriptedControlMap : ZT_Actor_MainMap_Neighbours
{
    float GetActionValue(unsigned int uAction) const override { return uAction == ZT_Actor_MainMap::ACTION_SELECT ? m_fSelect : 0.0f; }
    float m_fSelect = 0.0f;
};

// By default an action starts on the first frame its value is non-zero and
// ends on the first frame it is zero again; activating the control map
// forgets what was held, so a held press starts again.
TEST(ZT_Actor_MainMapDefaults, ActionsStartAndEndBetweenFrames)
{
    ScriptedControlMap xDefault;
    xDefault.ActivateControlMap();
    struct Frame
    {
        float fValue;
        bool bStarted, bEnded;
    };
    // The step from 1 to 0.5 is neither a start nor an end, because only the change between zero
    // and non-zero counts. The end is reported for one frame, and the second zero is quiet.
    Frame const axFrames[] = {{0.0f, false, false}, {1.0f, true, false}, {0.5f, false, false}, {0.0f, false, true}, {0.0f, false, false}, {1.0f, true, false}};
    unsigned int uFrame = 0;
    for (Frame const& rxFrame : axFrames)
    {
        SCOPED_TRACE(uFrame++);
        xDefault.m_fSelect = rxFrame.fValue;
        // The frame call samples the values, so the new value has to be in place before it. The
        // answers then describe the change since the previous call.
        xDefault.BeginInputFrame();
        EXPECT_EQ(xDefault.HasActionStarted(ZT_Actor_MainMap::ACTION_SELECT), rxFrame.bStarted);
        EXPECT_EQ(xDefault.HasActionEnded(ZT_Actor_MainMap::ACTION_SELECT), rxFrame.bEnded);
        EXPECT_FALSE(xDefault.HasActionStarted(ZT_Actor_MainMap::ACTION_ZOOM_IN));
        EXPECT_FALSE(xDefault.HasActionStarted(ZT_FrontEnd_TopDownMapControlMap::kuNumActions)) << "no such action";
    }
    xDefault.BeginInputFrame();
    EXPECT_FALSE(xDefault.HasActionStarted(ZT_Actor_MainMap::ACTION_SELECT)) << "held";
    // The value is still 1 and does not change here. It starts again only because activation
    // forgets the previous sample.
    xDefault.ActivateControlMap();
    xDefault.BeginInputFrame();
    EXPECT_TRUE(xDefault.HasActionStarted(ZT_Actor_MainMap::ACTION_SELECT)) << "held through a new opening";
    xDefault.DeactivateControlMap();
    Tolva_PriorityControlManager::Update();
    ZT_FrontEnd_TopDownMapControlMap::Shutdown();
}

// The map's view of the pointer device is the engine's last input device,
// of cutscenes the renderer's count; the touch child map's pan, press and
// pinch answer, actions without a touch mapping do not.
TEST(ZT_Actor_MainMapDefaults, TheDeviceIsTheLastOneUsedCutscenesAreTheRenderersAndTheTouchMapHasItsPanPressAndPinch)
{
    using Device = ZT_Actor_MainMap_Neighbours::Device;
    ZT_Actor_MainMap_Neighbours xDefault;
    struct Case
    {
        unsigned int uType;
        Device eDevice;
    };
    // Two engine types, 1 and 3, both count as touch, so the numbers cannot simply be cast to the
    // enumeration.
    for (Case const& c : {Case{0, Device::Mouse}, Case{1, Device::Touch}, Case{2, Device::Gamepad}, Case{3, Device::Touch}})
    {
        Tolva_Input::SetLastInputDeviceType(c.uType);
        EXPECT_EQ(xDefault.GetInputDevice(), c.eDevice) << c.uType;
    }
    Tolva_Input::Test_Reset();
    EXPECT_FALSE(xDefault.IsCutsceneControllingCamera());
    Tolva_Render::Test_SetNumCutscenesControllingCamera(1);
    EXPECT_TRUE(xDefault.IsCutsceneControllingCamera()) << "a running cutscene holds the camera";
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    ZT_Actor_MainMap_Neighbours::TouchMapping xMapping;
    // An earlier test's front end may have left the control map set up.
    ZT_FrontEnd_TopDownMapControlMap::Shutdown();
    EXPECT_FALSE(xDefault.GetTouchMapping(0, xMapping)) << "no touch child map yet";
    ZT_FrontEnd_TopDownMapControlMap::Initialise();
    // Of the map's actions only 0, 2 and 4 have a touch mapping, 4 being the pinch. The other
    // indices fail, including 99, which is far out of range.
    for (unsigned int uMapping : {0u, 2u, 4u})
        EXPECT_TRUE(xDefault.GetTouchMapping(uMapping, xMapping)) << uMapping;
    for (unsigned int uMapping : {1u, 3u, 11u, 99u})
        EXPECT_FALSE(xDefault.GetTouchMapping(uMapping, xMapping)) << uMapping;
    // With no touch present, a frame must leave the pinch scale at 1. It is a factor, so 0 would
    // mean a change of zoom.
    xDefault.BeginInputFrame();
    ASSERT_TRUE(xDefault.GetTouchMapping(4, xMapping));
    EXPECT_FLOAT_EQ(xMapping.m_fScale, 1.0f) << "no pinch: no change of scale";
    ZT_FrontEnd_TopDownMapControlMap::Shutdown();
}

// A custom objective texture's tile gives its UV corners, its atlas's
// texture and its texel size (the atlas size times the UV extent); an
// unknown tile or none gives nothing. An NPC's enemy type is the actor's.
TEST(ZT_Actor_MainMapDefaults, CustomTilesComeFromTheTiledTexturesAndEnemyTypesFromTheActor)
{
    ZT_Actor_MainMap_Neighbours xDefault;
    Tolva_TiledTextureInfo xInfo;
    xInfo.m_iTextureIndex = 7;
    // The order is left, top, right, bottom in UV space, so the tile covers half of its atlas in
    // each direction.
    float const afRect[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    std::copy(afRect, afRect + 4, xInfo.m_afRect);
    xInfo.m_afSize[0] = 512.0f;
    xInfo.m_afSize[1] = 256.0f;
    constexpr unsigned int kuTile = 0x11846001u;
    ASSERT_TRUE(Tolva_TiledTextureManagement::AddTile(kuTile, xInfo));
    ZT_Actor_MainMap_Neighbours::CustomTile xTile;
    ASSERT_TRUE(xDefault.GetCustomTextureTile(kuTile, xTile));
    ExpectNear(xTile.m_xUV0, Tolva_Vector_2(0.25f, 0.5f));
    ExpectNear(xTile.m_xUV1, Tolva_Vector_2(0.75f, 1.0f));
    EXPECT_EQ(xTile.m_iTexture, 7);
    Tolva_Vector_2 xTexels;
    ASSERT_TRUE(xDefault.GetCustomTextureTexels(kuTile, xTexels));
    // 512 * (0.75 - 0.25) = 256 and 256 * (1 - 0.5) = 128.
    ExpectNear(xTexels, Tolva_Vector_2(256.0f, 128.0f));
    EXPECT_FALSE(xDefault.GetCustomTextureTexels(kuTile + 1, xTexels));
    EXPECT_FALSE(xDefault.GetCustomTextureTexels(0, xTexels));
    // The tile table is global, so the entry is taken out again for the tests that follow.
    Tolva_TiledTextureManagement::DeleteTile(kuTile);

    struct Soldier : ZT_ClientEntity_Actor
    {
        // The entity bases are virtual, so the most derived class has to construct them itself,
        // with the same class id and guid as the actor.
        Soldier() : Tolva_Entity(kusClassID, 11847), Tolva_ClientEntity_PhysicalObject(kusClassID, 11847), ZT_ClientEntity_Actor(kusClassID, 11847)
        {
            SetEnemyType(5);
        }
    } xSoldier;
    EXPECT_EQ(xDefault.GetEnemyType(xSoldier), 5u);
}
}  // namespace
}  // namespace zt_actor_mainmap_test
