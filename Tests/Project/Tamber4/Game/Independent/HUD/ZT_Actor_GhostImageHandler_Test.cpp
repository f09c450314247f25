// The HUD markers, the LKP marker and the ghost image handler against fake
// widgets and a fake world: element colours and widget kinds, the distance
// and timers, when a ghost shows, its sound, survival's rule and the buddy
// tint.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_GhostImageHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_GhostImage.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Marker_Neighbours.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender_CustomRenderer.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zt_actor_ghost_image_test
{
// The first actor id the fixture's tests ask about. The survival test also uses 71 and 72, so that
// its three handlers, all alive at once, have different ids.
constexpr unsigned int kuActor = 70;
// Both fakes return this as the game time step, so one Update moves a clock by 0.1 s and the loop
// counts below read as tenths of a second.
constexpr float kfDt = 0.1f;

// Answers the markers' questions from public fields that a test fills in, and records what the
// markers set or draw. The colours and positions passed in are dropped; the tests check which
// widget was touched and how often.
class FakeWidgets : public ZT_HUD_Marker_Neighbours
{
public:
    // A widget absent from this map does not exist for the marker, since FindWidget answers 0 for
    // it.
    std::map<unsigned int, unsigned int> xTypes; // widget -> GUI type
    std::vector<std::wstring> xTexts;
    std::vector<unsigned int> xColoured;
    std::vector<int> xTextures;
    int iDrawn = 0;
    bool bRadar = true;
    // The zoom timer runs from 0 to 1, so -1 shows that nothing has been published since the field
    // was last set.
    float fZoom = -1.0f;
    LKPFacts xFacts;
    unsigned int FindWidget(unsigned int u, unsigned int, bool) override
    {
        // A lookup with find leaves the map as the test set it, where operator[] would add an
        // entry of type 0 for an unknown widget.
        auto const it = xTypes.find(u);
        return it == xTypes.end() ? 0 : it->second;
    }
    void SetWidgetColour(unsigned int u, unsigned int, Tolva_RGBA const&) override { xColoured.push_back(u); }
    void SetWidgetTexture(unsigned int, unsigned int, int i) override { xTextures.push_back(i); }
    void SetWidgetText(unsigned int, unsigned int, wchar_t const* wsz) override { xTexts.push_back(wsz); }
    bool ClampToScreenArea(unsigned int, Tolva_Vector_3 const&, ZT_Maths::ScreenClamp& rx) override
    {
        // The angle is the one member written; the rest of the clamp stays as the caller left it.
        rx.fAngle = 7.0f;
        return true;
    }
    void DrawMarkerWidget(unsigned int, unsigned int, float, float) override { ++iDrawn; }
    // A field rather than a constant, because the format test swaps in other strings and a null
    // pointer.
    wchar_t const* wszFormat = L"%d m";
    wchar_t const* GetLocalisedText(unsigned int, unsigned int) override { return wszFormat; }
    bool IsAdversarialMP() override { return false; }
    bool IsRadarEnabled() override { return bRadar; }
    void PublishLKPTimers(float fZoomIn, float) override { fZoom = fZoomIn; }
    float GetGameTimeStep() override { return kfDt; }
    void GetLKPFacts(unsigned int, LKPFacts& rx) override { rx = xFacts; }
};

// Answers the ghost handler's questions from one Actor and one PlayerInfo, whatever id is asked
// about. Changing a flag therefore changes the answer for all handlers alive at that moment, which
// the survival test relies on.
class FakeWorld : public ZT_Actor_GhostImage_Neighbours
{
public:
    Actor xActor;
    bool bHasInfo = true;
    PlayerInfo xInfo;
    bool bSurvival = false;
    bool bCoop = false;
    std::vector<Tolva_Vector_3> xPlayers;
    float fCameraDistance = 50.0f;
    std::vector<unsigned int> xSounds;
    int iPlaced = 0;
    int iRendered = 0;
    void GetActor(unsigned int, Actor& rx) override { rx = xActor; }
    bool GetPlayerInfo(unsigned int, PlayerInfo& rx) override
    {
        // The info is copied out whether or not the result is true, so the return value alone says
        // if it counts.
        rx = xInfo;
        return bHasInfo;
    }
    bool IsSurvival() override { return bSurvival; }
    bool IsAdversarialMP() override { return false; }
    bool IsCoop() override { return bCoop; }
    bool GhostImagesEnabled() override { return true; }
    float GetGameTimeStep() override { return kfDt; }
    bool CreateSkinEffect(unsigned int, ZT_Animation_ProjectData&) override { return true; }
    void PlaceGhost(unsigned int, Tolva_Animation&, Tolva_Vector_3 const&) override { ++iPlaced; }
    void AddToRenderList(Tolva_Animation&) override { ++iRendered; }
    bool MayRenderGhosts() override { return true; }
    unsigned int GetPlayerPositions(Tolva_Vector_3 const*& rp) override
    {
        // The pointer leads into xPlayers and is good until that vector is reassigned or grows.
        // The tests change the vector between updates, not during one.
        rp = xPlayers.data();
        return static_cast<unsigned int>(xPlayers.size());
    }
    bool GetScaledCameraDistance(Tolva_Vector_3 const&, float& rf) override
    {
        rf = fCameraDistance;
        return true;
    }
    void PlaySound(unsigned int u, Tolva_Vector_3 const&) override { xSounds.push_back(u); }
};

// Puts the two fakes in place of the default answers for the length of a test. They are members of
// the fixture and are handed over by pointer, so TearDown must take them out before the fixture is
// destroyed. Handlers made in a test body are locals and are gone by then.
class ZT_Actor_GhostImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_HUD_Marker_Neighbours::Set(&m_xWidgets);
        ZT_Actor_GhostImage_Neighbours::Set(&m_xWorld);
        // Together these facts let a ghost appear: the actor exists and has a skinned model, its
        // info carries full figures, and its last known position is 30 m from the one player, who
        // stands at the origin. The tests then vary them.
        m_xWorld.xActor.bExists = true;
        m_xWorld.xActor.bHasSkinnedAnimation = true;
        m_xWorld.xInfo.xLastKnownPosition = Tolva_Vector_3(0.0f, 0.0f, 30.0f);
        m_xWorld.xInfo.fTriangulation = 100.0f;
        m_xWorld.xInfo.fLocated = 1.0f;
        m_xWorld.xPlayers.push_back(Tolva_Vector_3());
    }
    void TearDown() override
    {
        // Null brings the default answers back, so no pointer to a fake is left behind.
        ZT_HUD_Marker_Neighbours::Set(nullptr);
        ZT_Actor_GhostImage_Neighbours::Set(nullptr);
        // The active buddy ghost and the albedo modifier are static and outlast a test. Without
        // these two calls a later test could meet state left by a handler that has been destroyed.
        ZT_Actor_GhostImageHandler::Test_Reset();
        ZT_Game_Core::SetGhostImageAlbedoModifier(nullptr);
    }
    FakeWidgets m_xWidgets;
    FakeWorld m_xWorld;
};

TEST_F(ZT_Actor_GhostImageTest, MarkerElementsAndWidgetKinds)
{
    ZT_HUD_LKP_Marker xMarker(kuActor);
    EXPECT_EQ(xMarker.GetMarkerWidget(), ZT_HUD_LKP_Marker::kuWidget);
    // The marker starts with one element, its distance text, so the image added below gets index
    // 1.
    ASSERT_EQ(xMarker.GetNumElements(), 1u);
    // Index 5 is past the end, and reading there gives opaque white instead of failing.
    Tolva_RGBA const xWhite = xMarker.GetElementColour(5);
    EXPECT_EQ(xWhite.r, 1.0f);
    EXPECT_EQ(xWhite.a, 1.0f);
    xMarker.SetElementColour(5, Tolva_RGBA(0.0f, 0.0f, 0.0f, 0.0f)); // ignored
    ZT_HUD_Marker_Element xImage;
    xImage.eKind = 1;
    xImage.eWidget = 400;
    xImage.iTexture = 12;
    xMarker.AddElement(xImage);
    xMarker.SetElementColour(1, Tolva_RGBA(1.0f, 0.0f, 0.0f, 1.0f));

    // The text widget is an image, the image widget a text: only the colour changes.
    m_xWidgets.xTypes = {{ZT_HUD_LKP_Marker::kuText, ZT_HUD_Marker_Neighbours::kuWidgetImage},
                         {400, ZT_HUD_Marker_Neighbours::kuWidgetText},
                         {ZT_HUD_LKP_Marker::kuWidget, 1000},
                         {42, 1000}};
    // The list expects 400 alone, so in this pass the text element's widget is not coloured
    // either. The marker widget itself is still drawn, as the wrong kinds stop the contents and
    // not the marker.
    xMarker.Render();
    EXPECT_TRUE(m_xWidgets.xTexts.empty());
    EXPECT_TRUE(m_xWidgets.xTextures.empty());
    EXPECT_EQ(m_xWidgets.xColoured, std::vector<unsigned int>{400});
    EXPECT_EQ(m_xWidgets.iDrawn, 1);
    // Right kinds: the distance text and the texture are set.
    m_xWidgets.xTypes[ZT_HUD_LKP_Marker::kuText] = ZT_HUD_Marker_Neighbours::kuWidgetText;
    m_xWidgets.xTypes[400] = ZT_HUD_Marker_Neighbours::kuWidgetImage;
    xMarker.Render();
    // Update has not been called, so the distance is still 0 and the format "%d m" gives "0 m".
    EXPECT_EQ(m_xWidgets.xTexts, std::vector<std::wstring>{L"0 m"});
    EXPECT_EQ(m_xWidgets.xTextures, std::vector<int>{12});
    // Invisible: nothing.
    xMarker.SetVisible(false);
    xMarker.Render();
    // The count stays at the two earlier visible renders.
    EXPECT_EQ(m_xWidgets.iDrawn, 2);
}

TEST_F(ZT_Actor_GhostImageTest, LKPMarkerDistanceAndTimers)
{
    // A reference into the fake, so each later change is what the next Update reads. The local
    // player's position is left at its default, the origin, which makes the ghost's x the whole
    // distance.
    ZT_HUD_Marker_Neighbours::LKPFacts& rx = m_xWidgets.xFacts;
    rx.bHasLocalPlayerActor = rx.bHasActor = rx.bHasGhostHandler = rx.bHasPlayerInfo = true;
    rx.bHasGhostMarker = rx.bGhostVisible = true;
    // The pair sits on either side of the rounding point: 12.5 goes up to 13 and 12.49 down to 12.
    for (auto [fDistance, iMetres] : {std::pair{12.5f, 13}, std::pair{12.49f, 12}})
    {
        ZT_HUD_LKP_Marker xMarker(kuActor);
        rx.xGhostPosition = Tolva_Vector_3(fDistance, 0.0f, 0.0f);
        xMarker.Update();
        EXPECT_TRUE(xMarker.IsVisible());
        EXPECT_EQ(xMarker.GetDistance(), iMetres);
        // One step of 0.1 s gives 0.5, so the zoom-in timer gains 5 a second. Two more steps would
        // take it to 1.5, and it is held at 1.
        EXPECT_NEAR(xMarker.GetZoomInTimer(), 0.5f, 1e-6f);
        xMarker.Update();
        xMarker.Update();
        EXPECT_EQ(xMarker.GetZoomInTimer(), 1.0f);
        for (int i = 0; i < 8; ++i)
            xMarker.Update();
        // Eleven updates have run by now, 3 and then 8, which is 1.1 s. The rotation timer goes
        // back by 1 on passing 1 and so reads 0.1, with a tolerance for the summed rounding.
        EXPECT_NEAR(xMarker.GetRotationTimer(), 0.1f, 1e-5f); // wrapped once
        // The radar on: the animator's timers keep their values.
        m_xWidgets.fZoom = -1.0f;
        xMarker.Render();
        EXPECT_EQ(m_xWidgets.fZoom, -1.0f);
        // With the radar off the same Render call publishes the timers, and the full zoom of 1
        // replaces the -1.
        m_xWidgets.bRadar = false;
        xMarker.Render();
        EXPECT_EQ(m_xWidgets.fZoom, 1.0f);
        // Switched back on because the second distance runs through the same fake and expects
        // nothing published at first.
        m_xWidgets.bRadar = true;
    }
    // No ghost handler: hidden, the timers frozen.
    ZT_HUD_LKP_Marker xMarker(kuActor);
    rx.bHasGhostHandler = false;
    xMarker.Update();
    EXPECT_FALSE(xMarker.IsVisible());
    EXPECT_EQ(xMarker.GetZoomInTimer(), 0.0f);
}

// The distance text fills only a format whose one conversion is the
// distance's; any other localised format is shown as written, none as empty.
TEST_F(ZT_Actor_GhostImageTest, LKPDistanceTextTakesOnlyAMatchingFormat)
{
    ZT_HUD_Marker_Neighbours::LKPFacts& rx = m_xWidgets.xFacts;
    rx.bHasLocalPlayerActor = rx.bHasActor = rx.bHasGhostHandler = rx.bHasPlayerInfo = true;
    rx.bHasGhostMarker = rx.bGhostVisible = true;
    rx.xGhostPosition = Tolva_Vector_3(13.0f, 0.0f, 0.0f);
    ZT_HUD_LKP_Marker xMarker(kuActor);
    xMarker.Update();
    struct Case
    {
        wchar_t const* wszFormat;
        // The text uses one int argument. "%s" would take it for a pointer, a second "%d" would
        // read an argument that was not passed, and "%n" would write through it. "%%" takes no
        // argument, so "%d%%" still counts as one conversion and gives "13%".
        wchar_t const* wszText;
    } const axCases[] = {
        {L"%d m", L"13 m"}, {L"%s m", L"%s m"}, {L"%d of %d m", L"%d of %d m"}, {L"%n%d", L"%n%d"}, {L"%d%%", L"13%"}, {nullptr, L""},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.wszText);
        m_xWidgets.wszFormat = rxCase.wszFormat;
        // The buffer starts with other text, so the null format has to write an empty string and
        // not just return.
        wchar_t awcText[32] = L"untouched";
        ZT_HUD_LKP_Marker::CreateDistanceText(&xMarker, awcText, 32);
        EXPECT_EQ(std::wstring(awcText), std::wstring(rxCase.wszText));
    }
    // A short buffer is cut and still terminated.
    m_xWidgets.wszFormat = L"%d metres away";
    // Four characters hold "13 " and the terminator. The array is not initialised, so the
    // comparison depends on the function ending the string itself.
    wchar_t awcShort[4];
    ZT_HUD_LKP_Marker::CreateDistanceText(&xMarker, awcShort, 4);
    EXPECT_EQ(std::wstring(awcShort), std::wstring(L"13 "));
}

TEST_F(ZT_Actor_GhostImageTest, GhostShowsOnlyStillAndAwayFromPlayersAndCamera)
{
    struct Case
    {
        char const* szName;
        // The player is put at the ghost's own height and depth, so this x offset is the exact
        // distance between them.
        float fPlayerDistance;
        float fCameraDistance;
        int iUpdates;
        bool bRendering;
    } const axCases[] = {
        // The first two updates place the ghost (forced) and restart its clock.
        {"still 0.7 s", 10.0f, 50.0f, 9, false},
        {"still 0.8 s", 10.0f, 50.0f, 10, true},
        {"a player 1.9 m away", 1.9f, 50.0f, 20, false},
        {"a player 2 m away", 2.0f, 50.0f, 20, true},
        {"the camera under 5", 10.0f, 4.9f, 20, false},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.xPlayers = {Tolva_Vector_3(rxCase.fPlayerDistance, 0.0f, 30.0f)};
        m_xWorld.fCameraDistance = rxCase.fCameraDistance;
        m_xWorld.xSounds.clear();
        // A new handler for each row starts with its own clock and an unplaced ghost. The fake is
        // shared, which is why its sounds are cleared first.
        ZT_Actor_GhostImageHandler xHandler(kuActor);
        xHandler.PostCreateInitialise();
        for (int i = 0; i < rxCase.iUpdates; ++i)
            xHandler.Update();
        EXPECT_EQ(xHandler.IsRendering(), rxCase.bRendering) << rxCase.szName;
        EXPECT_EQ(m_xWorld.xSounds.size(), rxCase.bRendering ? 1u : 0u) << rxCase.szName;
    }
}

TEST_F(ZT_Actor_GhostImageTest, SoundOncePerShowingAndSurvivalRule)
{
    ZT_Actor_GhostImageHandler xHandler(kuActor);
    xHandler.PostCreateInitialise();
    ASSERT_NE(xHandler.GetGhostAnimation(), nullptr);
    for (int i = 0; i < 20; ++i)
        xHandler.Update();
    // The ghost has been showing for many of these updates, and the sound still comes once, at the
    // moment it appears.
    EXPECT_EQ(m_xWorld.xSounds.size(), 1u);
    xHandler.RenderGhostImages(); // no player handlers listed: nothing
    xHandler.Render();
    // The single entry comes from Render; the call before it added nothing.
    EXPECT_EQ(m_xWorld.iRendered, 1);
    // The ghost moves: hidden again, and shown again with a new sound.
    m_xWorld.xInfo.xLastKnownPosition = Tolva_Vector_3(5.0f, 0.0f, 30.0f);
    xHandler.Update();
    EXPECT_FALSE(xHandler.IsRendering());
    for (int i = 0; i < 20; ++i)
        xHandler.Update();
    EXPECT_TRUE(xHandler.IsRendering());
    EXPECT_EQ(m_xWorld.xSounds.size(), 2u);

    // Survival: another player's actor gets no ghost, its marker still updates.
    m_xWorld.bSurvival = true;
    ZT_Actor_GhostImageHandler xRemote(kuActor + 1);
    xRemote.PostCreateInitialise();
    EXPECT_EQ(xRemote.GetGhostAnimation(), nullptr);
    // The fake's CreateSkinEffect answers true whenever it is asked, so the false here is due to
    // the ghost having no animation.
    EXPECT_FALSE(xRemote.HasSkinEffect()) << "no model, no effect";
    // Must be set before xLocal is initialised, as that is when the handler decides whether to
    // make a ghost.
    m_xWorld.xActor.bIsLocalPlayer = true;
    ZT_Actor_GhostImageHandler xLocal(kuActor + 2);
    xLocal.PostCreateInitialise();
    EXPECT_NE(xLocal.GetGhostAnimation(), nullptr);
    EXPECT_EQ(xLocal.GetProjectData().GetAnimation(), xLocal.GetGhostAnimation()) << "the ghost's project data holds it";
}

TEST_F(ZT_Actor_GhostImageTest, BuddyGhostIsTinted)
{
    // Set before the handler exists, so the handler sees a co-op game from its first call on.
    m_xWorld.bCoop = true;
    ZT_Actor_GhostImageHandler xBuddy(kuActor);
    xBuddy.PostCreateInitialise();
    for (int i = 0; i < 20; ++i)
        xBuddy.Update();
    xBuddy.Update();
    ASSERT_EQ(ZT_Actor_GhostImageHandler::GetActiveBuddyGhostImage(), xBuddy.GetGhostAnimation());
    Tolva_RGBA xColour(0.5f, 0.5f, 0.5f, 0.5f);
    // Asked through the game core's callback, the way a material response reaches the modifier.
    // The grey input comes back with red 0 and green 1, so the colour is replaced and not blended.
    EXPECT_TRUE(ZT_Game_Core::MaterialResponseAlbedoModifier_Callback(xBuddy.GetGhostAnimation(), 0, xColour));
    EXPECT_EQ(xColour.r, 0.0f);
    EXPECT_EQ(xColour.g, 1.0f);
    Tolva_Animation xOther(0u);
    Tolva_RGBA xKept(0.5f, 0.5f, 0.5f, 0.5f);
    // An animation that is not the buddy's ghost is refused, and the colour passed in is left
    // alone.
    EXPECT_FALSE(ZT_Actor_GhostImageHandler::SetAlbedoModifier(&xOther, 0, xKept));
    EXPECT_EQ(xKept.r, 0.5f);
}
TEST_F(ZT_Actor_GhostImageTest, TheActorsGhostSlotHoldsAHandler)
{
    // The actor's default factory makes the slot; completion initialises
    // it, the serial step updates it, the threaded step copies the pose.
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, kuActor);
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    ZT_ClientActor_Handler* const pxSlot = rxNeighbours.CreateHandler(xActor, ZT_ClientActor_HandlerKind::GhostImage);
    ZT_Actor_GhostImageHandler* const pxGhost = ZT_ClientActor_GhostImage::Of(pxSlot);
    ASSERT_NE(pxGhost, nullptr);
    EXPECT_EQ(pxGhost->GetActorGuid(), kuActor);
    // The order matters: the slot is created, then completed, and has its ghost animation after
    // that. It is given back through DeleteHandler while the actor still exists.
    rxNeighbours.CompleteHandler(xActor, *pxSlot);
    EXPECT_TRUE(pxGhost->IsEnabled());
    EXPECT_NE(pxGhost->GetGhostAnimation(), nullptr);
    // A plain handler is no ghost handler, so Of answers null instead of casting it blindly.
    ZT_ClientActor_Handler xOther;
    EXPECT_EQ(ZT_ClientActor_GhostImage::Of(&xOther), nullptr);
    rxNeighbours.DeleteHandler(xActor, pxSlot);
}
// The ghosts' skin effects by default: made from the ghost blueprint for the
// ghost's model (none without the blueprint), kept by actor, triggered,
// reset, reported and let go; an actor without one answers idle.
TEST(ZT_Actor_GhostImageSkinEffects, TheDefaultAnswersKeepOneEffectPerActor)
{
    // This test stands outside the fixture and needs the real systems. They are shut down at the
    // end in the reverse order.
    Tolva_Resource_System::Initialise();
    Tolva_PFX_System::Initialise();
    Tolva_Blueprint_System::Initialise();
    // The base class itself is used, so these are the default answers with no fake between.
    ZT_Actor_GhostImage_Neighbours xDefaults;
    Tolva_Animation xGhost;
    ZT_Animation_ProjectData xGhostData;   // the handler's
    // Hides the namespace's kuActor within this test.
    constexpr unsigned int kuActor = 15320u;
    xGhostData.SetAnimation(&xGhost);
    EXPECT_FALSE(xDefaults.CreateSkinEffect(kuActor, xGhostData)) << "no ghost blueprint";
    // With this blueprint added, the call that failed above succeeds for the same actor and data.
    tolva_testblueprints::Add(0xBE07CD4Eu, 0x8DA90F41u);
    // No animation is set on this data, so the refusal is about the model and no longer about the
    // blueprint.
    ZT_Animation_ProjectData xNoModel;
    EXPECT_FALSE(xDefaults.CreateSkinEffect(kuActor, xNoModel)) << "no ghost model";
    ASSERT_TRUE(xDefaults.CreateSkinEffect(kuActor, xGhostData));
    ASSERT_NE(xGhostData.GetSkinEffect(), nullptr) << "made in the ghost's project data";
    EXPECT_EQ(xGhostData.GetSkinEffect()->GetAnimation(), &xGhost);
    // State 1 is the resting state, in which the effect exists but leaves the drawing alone.
    EXPECT_EQ(xDefaults.GetSkinEffectState(kuActor), 1u);
    EXPECT_EQ(xGhost.GetCustomRenderer(), nullptr) << "off: the ghost draws as usual";
    // The trigger takes the state from 1 to 2. The effect is not yet covering, but after an update
    // it draws the ghost in place of the usual render.
    xDefaults.TriggerSkinEffect(kuActor, false, 8.0f, false);
    EXPECT_EQ(xDefaults.GetSkinEffectState(kuActor), 2u);
    xDefaults.UpdateSkinEffect(kuActor);
    EXPECT_FALSE(xDefaults.IsSkinEffectCovering(kuActor));
    ASSERT_NE(xGhost.GetCustomRenderer(), nullptr) << "spreading: the ghost draws through its effect";
    EXPECT_TRUE(xGhost.GetCustomRenderer()->ShouldReplaceTolvaRender(&xGhost));
    // Reset does not return to the resting state 1. It finishes the transition, so the state is 0
    // and the effect covers the ghost.
    xDefaults.ResetSkinEffect(kuActor);
    EXPECT_EQ(xDefaults.GetSkinEffectState(kuActor), 0u) << "a running transition jumps to its end";
    EXPECT_TRUE(xDefaults.IsSkinEffectCovering(kuActor));
    // Triggering from the covered state with both flags true leads to state 3 instead of 2.
    xDefaults.TriggerSkinEffect(kuActor, true, 1.0f, true);
    EXPECT_EQ(xDefaults.GetSkinEffectState(kuActor), 3u);
    // Called while the ghost and its data are still alive, since both have to drop their pointers
    // to the effect. The actor then answers 1 and not covering, the same as one that never had an
    // effect.
    xDefaults.DestroySkinEffect(kuActor);
    EXPECT_EQ(xGhost.GetCustomRenderer(), nullptr) << "let go: the ghost keeps no renderer of a gone effect";
    EXPECT_EQ(xGhostData.GetSkinEffect(), nullptr) << "the effect goes with the letting go";
    EXPECT_EQ(xDefaults.GetSkinEffectState(kuActor), 1u);
    EXPECT_FALSE(xDefaults.IsSkinEffectCovering(kuActor));
    Tolva_Blueprint_System::Shutdown();
    Tolva_PFX_System::Shutdown();
    Tolva_Resource_System::Shutdown();
}
} // namespace zt_actor_ghost_image_test
