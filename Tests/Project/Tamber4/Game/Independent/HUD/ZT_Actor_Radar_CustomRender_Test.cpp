// The radar renderer: the image table from page 23 (tile insets, ratios,
// group colours), the knowledge tints with their one sound, the LKP zoom,
// edge-indicator fades and the inner circle's quarters.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar_CustomRender.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Radar.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_EdgeIndicator.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_actor_radar_render_test
{
namespace
{
using Render = ZT_Actor_Radar_CustomRender;
// Colours carry alpha in the top byte, as the shift by 24 in the last test shows. The four values
// all differ, so an image that picks up the wrong blueprint colour fails its comparison.
constexpr unsigned int kuPartial = 0xFF00FF00u;
constexpr unsigned int kuFull = 0xFFFF0000u;
constexpr unsigned int kuBorderDefault = 0xFF202020u;
constexpr unsigned int kuNoLKP = 0xFF808080u;

struct TestActor : ZT_ClientEntity_Actor
{
    // Tolva_Entity and Tolva_ClientEntity_PhysicalObject are virtual bases, so this most derived
    // class has to initialise them itself. All three initialisers must receive the same class ID
    // and GUID.
    explicit TestActor(unsigned int uGuid)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid)
    {
        TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(1, 0, 0, 0, 1, 0, 0, 0, 1));
    }
};

// Stands in for the game state the radar queries. Tests steer it by writing the fields between
// frames; it owns neither pointer, and both stay null until SetUp fills them.
struct RenderNeighbours : ZT_Actor_Map_Neighbours
{
    bool IsPlayerInInitialLevelArea() const override { return false; }
    unsigned int GetDifficultyHash() const override { return 1; }
    ZT_ClientEntity_Actor* GetLocalPlayerActor() const override { return m_pxPlayer; }
    ZT_ClientEntity_PlayerInfo* GetLocalPlayerInfo() const override { return m_pxInfo; }
    unsigned int GetGameMode() const override { return GAMEMODE_CAMPAIGN; }
    // Reaches the images as their alpha multiplier, which the image table test expects to be 0.5.
    float GetRadarAlphaOverride() const override { return 0.5f; }
    bool IsAITriangulatingPlayer() const override { return m_bTriangulating; }
    unsigned int GetGeneralThreatState() const override { return m_uState; }
    // Records the hash instead of playing anything, so a test can check both which sound was asked
    // for and how many times.
    void PlaySound(unsigned int uHash) override { m_axSounds.push_back(uHash); }
    ZT_ClientEntity_Actor* m_pxPlayer = nullptr;
    ZT_ClientEntity_PlayerInfo* m_pxInfo = nullptr;
    bool m_bTriangulating = false;
    unsigned int m_uState = 0;
    std::vector<unsigned int> m_axSounds;
};

class ZT_Actor_Radar_CustomRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lists come up before the actor and player info are constructed, and TearDown shuts
        // them down after both are destroyed. Keep that order when adding entities.
        Tolva_ClassifiedList_System::Initialise();
        ZT_FrontEnd_InGame::Test_Reset();
        ZT_Actor_Radar::Test_Reset();
        Render::Test_Reset();
        ZT_Actor_Map_Neighbours::Set(&m_xNeighbours);
        m_pxPlayer = std::make_unique<TestActor>(5000u);
        m_pxInfo = std::make_unique<ZT_ClientEntity_PlayerInfo>(5001u);
        m_xNeighbours.m_pxPlayer = m_pxPlayer.get();
        m_xNeighbours.m_pxInfo = m_pxInfo.get();
        // The 200 by 200 root is the divisor for the image ratios: a 50 by 20 image gives 50/200 =
        // 0.25 and 20/200 = 0.1.
        m_xRoot.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 200.0f, 200.0f));
        m_xRoot.SetScaledWorldBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 200.0f, 200.0f));
        ZT_FrontEnd_InGame::SetGUIMenuElement(static_cast<STORED_WIDGETS>(ZT_Actor_Radar::kuRootWidget), static_cast<GUIMENU_ID>(9), &m_xRoot);
        for (unsigned int u = 0; u < 4; ++u)
        {
            m_axImages[u].SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, 50.0f, 20.0f));
            ZT_FrontEnd_InGame::SetGUIMenuElement(static_cast<STORED_WIDGETS>(kauWidgets[u]), static_cast<GUIMENU_ID>(23), &m_axImages[u]);
        }
        // The blueprint is filled here, before MakeRender creates the radar, so the colours are in
        // place when the images are built.
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Tolva_GetHashID("HUD"), Render::kuBlueprint);
        // Colours are stored as signed ints. Values such as 0xFF808080 exceed the signed range, so
        // the cast makes them negative but keeps the bit pattern.
        tolva_testblueprints::Set(rxBP, 0x7F1FCCF8u, static_cast<int>(kuNoLKP));
        tolva_testblueprints::Set(rxBP, 0x4AE5F586u, static_cast<int>(kuFull));
        tolva_testblueprints::Set(rxBP, 0x70ADFC8Eu, static_cast<int>(kuPartial));
        tolva_testblueprints::Set(rxBP, 0xFA2B3704u, static_cast<int>(kuBorderDefault));
        tolva_testblueprints::Set(rxBP, 0x3EC641C5u, 5.0f); // inner-range threshold below the radar's 10
    }
    void TearDown() override
    {
        // The radar goes first, while the neighbours, entities and GUI elements it was set up with
        // still exist.
        m_pxRadar.reset();
        ZT_Actor_Radar::Test_Reset();
        Render::Test_Reset();
        m_pxInfo.reset();
        m_pxPlayer.reset();
        // The registered pointer refers to a fixture member, so it is cleared before the fixture
        // is destroyed.
        ZT_Actor_Map_Neighbours::Set(nullptr);
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_TiledTextureManagement::Reset();
        Tolva_Blueprint_System::Reset();
        Tolva_ClassifiedList_System::Shutdown();
    }
    // Kept out of SetUp so a test can register tiles or change image elements before
    // initialisation. The reference comes through m_pxRadar, so a second call replaces the radar
    // behind the first one.
    Render& MakeRender()
    {
        m_pxRadar = std::make_unique<ZT_Actor_Radar>();
        m_pxRadar->Initialise_Internal();
        return *m_pxRadar->GetCustomRender();
    }

    // Index order matters: m_axImages[u] is registered under kauWidgets[u], so m_axImages[3] is
    // widget 460.
    static constexpr unsigned int kauWidgets[4] = {351, 395, 396, 460};
    Tolva_TestClock m_xClock;
    RenderNeighbours m_xNeighbours;
    std::unique_ptr<TestActor> m_pxPlayer;
    std::unique_ptr<ZT_ClientEntity_PlayerInfo> m_pxInfo;
    std::unique_ptr<ZT_Actor_Radar> m_pxRadar;
    // Registered with the front end by address, so these must outlive the registrations, which
    // TearDown resets.
    Tolva_GUIMenu_Element_Image m_xRoot;
    Tolva_GUIMenu_Element_Image m_axImages[4];
};

// One image per page-23 image element, sized against the root, alpha from
// the level's override, a group's colour from the blueprint; a tile's UVs
// are inset by half a texel.
TEST_F(ZT_Actor_Radar_CustomRenderTest, ImageTableComesFromPageTwentyThree)
{
    Tolva_TiledTextureInfo xTile;
    xTile.m_iTextureIndex = 7;
    xTile.m_afRect[0] = 0.25f;
    xTile.m_afRect[1] = 0.5f;
    xTile.m_afRect[2] = 0.5f;
    xTile.m_afRect[3] = 0.5f; // no height: the inset crosses over
    xTile.m_afSize[0] = 256.0f;
    xTile.m_afSize[1] = 128.0f;
    ASSERT_TRUE(Tolva_TiledTextureManagement::AddTile(0x1234u, xTile));
    // The tile has to be registered and assigned before MakeRender, because the test reads the
    // finished image data without calling Update.
    m_axImages[3].SetTileHash(0x1234u);
    Render& rxRender = MakeRender();
    EXPECT_EQ(rxRender.GetImageCount(), 4u);
    Render::Image_Data const* const pxBorder = rxRender.FindImage(351);
    ASSERT_NE(pxBorder, nullptr);
    EXPECT_FLOAT_EQ(pxBorder->m_fWidthRatio, 0.25f);
    EXPECT_FLOAT_EQ(pxBorder->m_fHeightRatio, 0.1f);
    EXPECT_FLOAT_EQ(pxBorder->m_fAlphaMultiplier, 0.5f);
    EXPECT_EQ(pxBorder->m_uColour, kuBorderDefault);
    Render::Image_Data const* const pxTiled = rxRender.FindImage(460);
    ASSERT_NE(pxTiled, nullptr);
    EXPECT_TRUE(pxTiled->m_bTiled);
    EXPECT_EQ(pxTiled->m_iTexture, 7);
    EXPECT_FLOAT_EQ(pxTiled->m_fLeftU, 0.25f + 0.5f / 256.0f);
    EXPECT_FLOAT_EQ(pxTiled->m_fRightU, 0.5f - 0.5f / 256.0f);
    // Half a texel is 0.5/128, so the top moves to 0.50390625 and the bottom to 0.49609375. The
    // top is now past the bottom and collapses onto it.
    EXPECT_FLOAT_EQ(pxTiled->m_fTopV, pxTiled->m_fBottomV) << "a crossed inset takes the bottom's value";
    EXPECT_EQ(Render::GetColour(Render::PLAYER_PARTIAL_LKP), kuPartial);
}

// No knowledge: default border and no-LKP arrow. Triangulation (state not
// 0) blends both to the partial tint over 0.1 s and plays its sound once; a
// frame longer than the blend lands on the tint, not past it.
TEST_F(ZT_Actor_Radar_CustomRenderTest, TriangulationTintsInATenthOfASecondWithOneSound)
{
    Render& rxRender = MakeRender();
    Tolva_TestClock::Frame(0.125);
    rxRender.Update();
    EXPECT_EQ(rxRender.FindImage(351)->m_uColour, kuBorderDefault);
    EXPECT_EQ(rxRender.FindImage(395)->m_uColour, kuNoLKP);
    EXPECT_TRUE(m_xNeighbours.m_axSounds.empty());

    m_xNeighbours.m_bTriangulating = true;
    m_xNeighbours.m_uState = 1;
    // 0.05 s is half of the blend. Red and blue go from 0x20 to 0x10; green goes from 32 towards
    // 255, and 143.5 is truncated to 143, or 0x8F.
    Tolva_TestClock::Frame(0.05);
    rxRender.Update();
    EXPECT_EQ(rxRender.FindImage(351)->m_uColour, 0xFF108F10u) << "half way from the default border";
    ASSERT_EQ(m_xNeighbours.m_axSounds.size(), 1u);
    Tolva_TestClock::Frame(0.125);
    rxRender.Update();
    EXPECT_EQ(rxRender.FindImage(351)->m_uColour, kuPartial);
    EXPECT_EQ(rxRender.FindImage(395)->m_uColour, kuPartial);
    // A further frame with the tint already reached: triangulation is still on, yet the sound
    // count must stay at one.
    Tolva_TestClock::Frame(0.125);
    rxRender.Update();
    ASSERT_EQ(m_xNeighbours.m_axSounds.size(), 1u);
    EXPECT_EQ(m_xNeighbours.m_axSounds[0], Render::kuSoundPartialLKP);
    EXPECT_EQ(rxRender.GetLastTint(), kuPartial);
}

// The LKP zoom runs 0 to 1 in 0.2 s; an edge indicator fades in over 0.5 s
// outside the circle and out inside it.
TEST_F(ZT_Actor_Radar_CustomRenderTest, ZoomAndEdgeFadesRunAtTheirRates)
{
    Render& rxRender = MakeRender();
    rxRender.TriggerLKPZoomAnimation();
    EXPECT_EQ(rxRender.GetZoomTimer(), 0.0f);
    Tolva_TestClock::Frame(0.125);
    rxRender.Update();
    // 0.125 s / 0.2 s = 0.625. The next equal frame would reach 1.25, so the exact comparison with
    // 1 checks the clamp.
    EXPECT_FLOAT_EQ(rxRender.GetZoomTimer(), 0.625f);
    EXPECT_FLOAT_EQ(Render::GetInitialZoomInTimer(), 0.625f);
    Tolva_TestClock::Frame(0.125);
    rxRender.Update();
    EXPECT_EQ(rxRender.GetZoomTimer(), 1.0f);

    ZT_MapDot xDot;
    ZT_EdgeIndicator xIndicator;
    xIndicator.m_eIcon = 460;
    xDot.m_pxEdgeIndicator = &xIndicator;
    xDot.m_bInsideRadar = false;
    Tolva_TestClock::Frame(0.125);
    rxRender.UpdateEdgeIconAlphaValue(&xDot);
    // 0.125 s / 0.5 s = 0.25. Another half second would overshoot to 1.25, hence the exact check
    // for 1 afterwards.
    EXPECT_FLOAT_EQ(xIndicator.m_fAlpha, 0.25f);
    Tolva_TestClock::Run(0.5, [&] { rxRender.UpdateEdgeIconAlphaValue(&xDot); });
    EXPECT_EQ(xIndicator.m_fAlpha, 1.0f);
    xDot.m_bInsideRadar = true;
    Tolva_TestClock::Run(0.5, [&] { rxRender.UpdateEdgeIconAlphaValue(&xDot); });
    EXPECT_EQ(xIndicator.m_fAlpha, 0.0f);
    // xIndicator is declared after xDot and so is destroyed first; clearing the pointer keeps the
    // dot from outliving what it points to.
    xDot.m_pxEdgeIndicator = nullptr;
}

// Uses only static functions and a local image, so it needs no fixture.
TEST(ZT_Actor_Radar_CustomRender, InnerCircleQuarterSwitchesAtTheQuarters)
{
    struct Case
    {
        float m_fRatio;
        float m_fLeftU;
    } const axCases[] = {{0.2499f, 0.1855f}, {0.25f, 0.623f}, {0.5f, 0.0625f}, {0.75f, 0.498f}, {1.0f, 0.498f}};
    for (Case const& rxCase : axCases)
    {
        float afUV[4];
        Render::InnerRangeQuarter(rxCase.m_fRatio, afUV);
        EXPECT_FLOAT_EQ(afUV[0], rxCase.m_fLeftU) << rxCase.m_fRatio;
    }
    Render::Image_Data xImage;
    Render::ApplyAlphaValue(xImage, 0.5f);
    // 0.5 * 255 = 127.5 rounds up to 128. With the 0.5 multiplier set below, the rendered alpha
    // halves to 64.
    EXPECT_EQ(Render::GetAlphaValue(xImage), 128u);
    xImage.m_fAlphaMultiplier = 0.5f;
    EXPECT_EQ(Render::CalculateRenderedColour(xImage) >> 24, 64u);
    // The half rounds away from zero here; truncating, or adding a half and taking the floor,
    // would both give -1.
    EXPECT_EQ(Render::Nearest(-1.5f), -2);
    EXPECT_FLOAT_EQ(Render::CalculateSmoothedTimeStep(0.25f), 0.35f);
}
}  // namespace
}  // namespace zt_actor_radar_render_test
