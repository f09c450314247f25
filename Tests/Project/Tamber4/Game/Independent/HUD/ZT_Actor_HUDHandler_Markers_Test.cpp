/*
 * Drives the HUD handler's marker drawing without a real renderer: recording widgets are placed in
 * the front end's numbered slots, one render method runs, and the draw count and last alpha are
 * read back. Distances are easy to follow because the player and the camera stand at the origin
 * looking along +z. What the handler asks of the game goes through neighbour objects that install
 * themselves for as long as they live, so a test has to create them before it renders. Much of the
 * handler's state is static, and the fixture resets it around each test.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_Pickup_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientPickup_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Tests/Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeFake.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopeAid_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HeavyUnitTracker.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CustomElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Handler = ZT_Actor_HUDHandler;

// A marker group that counts its draws and keeps the last alpha it drew with.
struct RecordingGroup : Tolva_GUIMenu_Widget_Group
{
    int iRenders = 0;
    // -1 is an alpha no draw produces, so a test can tell "never drawn" from "drawn at 0".
    float fLastItemAlpha = -1.0f;
    // The alpha is read from this child and not from the group, because the markers pass their
    // alpha on to the items inside the group.
    Tolva_GUIMenu_Root xItem;
    RecordingGroup() { AddToThisContainer(&xItem); }
    // Members are destroyed before the base class, so without this the group would still hold a
    // pointer to xItem when its own destructor runs.
    ~RecordingGroup() override { RemoveFromThisContainer(&xItem); }
    // Does not call the base, so nothing is really drawn. The alpha is copied at draw time, since
    // a later marker may reuse the same widget with another value.
    void Render(unsigned int) override
    {
        ++iRenders;
        fLastItemAlpha = xItem.GetColour()[3];
    }
};

// Installs itself on construction and clears the global pointer on destruction. Only one can be
// active: a second would replace the first, and its end would leave none installed. Derived fakes
// below add the answers of single tests.
struct RecordingMarkerNeighbours : ZT_HUD_MarkerNeighbours
{
    std::vector<int> aiKinds;
    bool bAiming = false;
    float fStep = 0.25f;
    RecordingMarkerNeighbours() { Set(this); }
    ~RecordingMarkerNeighbours() override { Set(nullptr); }
    // Stores the kind instead of drawing it, so the vector shows which kinds were asked for and in
    // which order.
    void RenderKind(ZT_Actor_HUDHandler&, Kind eKind) override { aiKinds.push_back(static_cast<int>(eKind)); }
    bool AreProjectileMarkersOn() override { return true; }
    bool IsAimingDownSightsWithCategory1(ZT_ClientEntity_Actor const&) override { return bAiming; }
    float GetGameTimeStep() override { return fStep; }
};

// Entity lists and the console for the life of a fixture (made before its
// entities).
struct ListsAndConsole
{
    ListsAndConsole()
    {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_CommandConsole::EarlyInitialise();
    }
    // Shuts down in the reverse of the start order: the console first, then the lists.
    ~ListsAndConsole()
    {
        Tolva_CommandConsole::Shutdown();
        Tolva_ClassifiedList_System::Shutdown();
    }
};

// A line-of-sight world for the tactical markers: every ray reaches the
// player's actor at its end unless it starts on the covered side (x above
// 0), where a wall stops it halfway.
struct TacticalWorld
{
    // The population callbacks are plain functions without a user pointer, so the guid they report
    // has to be static. The constructor sets it for each test.
    static inline unsigned int s_uActor = 999;
    static bool Cover(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        // Hit distances are fractions of the ray. The wall only takes the answer when nothing
        // nearer has been found, and its 0.5 then keeps the actor at 1.0 from replacing it.
        if (!(pxQuery->origin.x > 0.0f) || !(0.5f < pxAnswer->fHitDistance))
            return false;
        pxAnswer->fHitDistance = 0.5f;
        return true;
    }
    static bool Nothing(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
    static bool Actor(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        // The actor stands at the very end of the ray, at fraction 1. It is only found when the
        // query reaches beyond 1 and no nearer hit is recorded, so a query that stops at exactly 1
        // sees nobody.
        if (!(1.0f < pxAnswer->fHitDistance) || !(1.0f < pxQuery->fReach))
            return false;
        pxAnswer->fHitDistance = 1.0f;
        pxAnswer->uHitGuid = s_uActor;
        return true;
    }
    explicit TacticalWorld(unsigned int uActor)
    {
        s_uActor = uActor;
        // Replaces the engine's whole set of ray tests; the slots left null take no part.
        Tolva_LOS::s_xPopulations = {&Cover, &Nothing, &Actor, nullptr, nullptr, nullptr};
    }
    // The set is global, so the engine's own has to be put back for the tests that follow.
    ~TacticalWorld() { Tolva_LOS::s_xPopulations = Tolva_LOS::kxEnginePopulations; }
};

// A client objective marker with the first or second create flag.
std::unique_ptr<ZT_ClientEntity_ObjectiveMarker> MakeObjectiveMarker(unsigned int uGuid, bool bFirst, bool bSecond,
                                                                     Tolva_Vector_3 const& rxAt)
{
    // The client marker takes its flags from a create stream, so a temporary server marker is
    // filled in and made to write one. This also checks that the two sides agree on the layout.
    ZT_ServerEntity_ObjectiveMarker xServer(uGuid);
    xServer.GetPresentation().bSoundMasker = bFirst;
    xServer.GetPresentation().bSpareFlag = bSecond;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xServer.WriteToClientCreateStream(xOut);
    auto pxMarker = std::make_unique<ZT_ClientEntity_ObjectiveMarker>(uGuid);
    // Reads straight from xOut's buffer, and only as far as was written, so xOut has to stay alive
    // while xIn is used.
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    // An EXPECT and not an ASSERT, because gtest's ASSERT returns without a value and so cannot be
    // used in a function that returns one.
    EXPECT_TRUE(pxMarker->ReadFromClientCreateStream(xIn, 0.0f));
    // Placed after the read, so nothing that comes out of the stream can overwrite the position.
    pxMarker->SetPosition(rxAt);
    return pxMarker;
}

// A known scene for each test: a 1280 by 720 viewport, the camera and the player's actor at the
// origin, full global alpha, and the bounds widget that keeps markers on screen.
class HUDMarkers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resets before as well as after, so static values left by other tests in the same program
        // do not reach this one.
        Handler::Test_Reset();
        ZT_FrontEnd_InGame::Test_Reset();
        Tolva_Viewport::Test_SetSize(1280, 720);
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetPosition(Tolva_Vector_3(0, 0, 0));
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
        m_xActor.TeleportTo(Tolva_Vector_3(0, 0, 0), Tolva_Matrix_3x3());
        // The player, 11281, and its actor, 11280, have different guids. Tests that need a team or
        // a puppet create a player info under 11281 to match this player.
        m_xPlayer.SetActor(m_xActor.GetGuid(), &m_xActor);
        ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
        Handler::Test_SetGlobalHUDAlpha(1.0f);
        // The rectangle is the screen less a margin of 40 on each side: 1280 - 40 = 1240 and 720 -
        // 40 = 680.
        m_xBounds.SetVirtualScreenRect(Tolva_Bounding_Rectangle(40, 40, 1240, 680));
        ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(42), static_cast<GUIMENU_ID>(9), &m_xBounds);
    }
    void TearDown() override
    {
        ZT_Game_Core::SetLocalPlayer(nullptr);
        // Widgets local to a test body are already destroyed when this runs, so the front end's
        // pointers to them are dropped without being used.
        ZT_FrontEnd_InGame::Test_Reset();
        Handler::HUDMarkerSettings const xDefaults;
        // Settings and alphas are static and kept per marker type, so every type is put back,
        // whichever of them the test changed.
        for (unsigned int u = 0; u < Handler::kuNumHUDMarkerTypes; ++u)
        {
            Handler::Test_SetHUDMarkerSettings(u, xDefaults);
            Handler::Test_SetHUDMarkerAlpha(u, 0.0f);
        }
        Handler::Test_SetDisplayHUDMarker(Handler::HUDMARKER_HIDDEN, 0.0f);
        Handler::Test_Reset();
        Tolva_Timers::Test_Reset();
    }
    static void SetBand(Handler::HUDMarkerType eType, float fNear, float fFar)
    {
        // Starts from default settings, so a band set here also clears the offsets and fade times
        // of an earlier call for the same type.
        Handler::HUDMarkerSettings xSettings;
        xSettings.fFadeNear = fNear;
        xSettings.fFadeFar = fFar;
        Handler::Test_SetHUDMarkerSettings(eType, xSettings);
    }
    static Tolva_Vector_3 Ahead(float fMetres) { return Tolva_Vector_3(0.0f, 0.0f, fMetres); }
    // Always uses page 9, the marker page. Widgets of the other pages, such as the reticule or the
    // scope image, are set directly with their own page number.
    void Place(int iWidget, Tolva_GUIMenu_Root* pxWidget)
    {
        ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(iWidget), static_cast<GUIMENU_ID>(9), pxWidget);
    }

    // Declared first so that it is built before the actor and the player and destroyed after them:
    // entities join the lists when made and leave them when destroyed.
    ListsAndConsole m_xLists;
    ZT_ClientEntity_Actor m_xActor{ZT_ClientEntity_Actor::kusClassID, 11280};
    ZT_Player m_xPlayer{11281};
    Tolva_GUIMenu_Root m_xBounds;
};

TEST_F(HUDMarkers, TheDistanceBandFadesInAndOutAndIsScaledByTheGlobalAlpha)
{
    struct Case
    {
        float fNear, fFar, fMetres, fGlobal, fExpected;
    };
    // The alpha peaks in the middle of the band and falls to 0 at both ends. For 5 to 20 the
    // middle is 12.5, so 8 m gives (8 - 5) / 7.5 = 0.4. A near edge of 0 has no fade-in: it is
    // full up to the middle at 10 m, and 15 m gives (20 - 15) / 10 = 0.5.
    Case const axCases[] = {
        {5, 20, 4, 1, 0},    {5, 20, 5, 1, 0},   {5, 20, 8, 1, 0.4f}, {5, 20, 12.5f, 1, 1}, {5, 20, 20, 1, 0},
        {5, 20, 30, 1, 0},   {5, 20, 12.5f, 0.5f, 0.5f}, {0, 20, 0, 1, 1}, {0, 20, 10, 1, 1}, {0, 20, 15, 1, 0.5f},
        // An empty band adds nothing, and divides by nothing.
        {5, 5, 5, 1, 0},
    };
    for (Case const& rxCase : axCases)
    {
        // The band is set anew for each case, since the settings are static and the previous
        // case's band would still apply.
        SetBand(Handler::HUDMARKER_KILL_ZONE, rxCase.fNear, rxCase.fFar);
        Handler::Test_SetGlobalHUDAlpha(rxCase.fGlobal);
        float const fAlpha = Handler::CalculateMarkerAlpha(Ahead(rxCase.fMetres), Handler::HUDMARKER_KILL_ZONE, true, false, false);
        EXPECT_NEAR(fAlpha, rxCase.fExpected, 1e-5f) << rxCase.fNear << "-" << rxCase.fFar << " at " << rxCase.fMetres;
    }
}

TEST_F(HUDMarkers, StateAndDisplayAlphasLiftTheBand)
{
    SetBand(Handler::HUDMARKER_AMMO_CRATE, 5, 20);
    Handler::Test_SetHUDMarkerAlpha(Handler::HUDMARKER_AMMO_CRATE, 1.0f);
    // 100 m is far outside the band, so the band gives 0 and the 1 comes from the type's own state
    // alpha. That alpha counts only when the last argument asks for it, as the next check shows.
    EXPECT_FLOAT_EQ(Handler::CalculateMarkerAlpha(Ahead(100), Handler::HUDMARKER_AMMO_CRATE, true, false, true), 1.0f);
    EXPECT_FLOAT_EQ(Handler::CalculateMarkerAlpha(Ahead(100), Handler::HUDMARKER_AMMO_CRATE, true, false, false), 0.0f);

    // While the display is fading in, its alpha lifts the marker too, and the global alpha still
    // scales the result: 0.6 * 0.5 = 0.3. A marker that does not follow the display keeps the
    // plain global 0.5.
    Handler::Test_SetDisplayHUDMarker(Handler::HUDMARKER_FADING_IN, 0.6f);
    Handler::Test_SetGlobalHUDAlpha(0.5f);
    EXPECT_NEAR(Handler::CalculateMarkerAlpha(Ahead(100), Handler::HUDMARKER_AMMO_CRATE, true, true, false), 0.3f, 1e-6f);
    EXPECT_NEAR(Handler::CalculateMarkerAlphaBasic(true), 0.3f, 1e-6f);
    EXPECT_NEAR(Handler::CalculateMarkerAlphaBasic(false), 0.5f, 1e-6f);
    // Once the display is hidden, its leftover alpha of 0.6 is ignored, even for a marker that
    // would follow it.
    Handler::Test_SetDisplayHUDMarker(Handler::HUDMARKER_HIDDEN, 0.6f);
    EXPECT_NEAR(Handler::CalculateMarkerAlphaBasic(true), 0.5f, 1e-6f);
}

TEST_F(HUDMarkers, TheAMPAlphaRampsOverTheSquaredDistance)
{
    struct Case
    {
        float fNear, fFar, fMetres, fExpected;
    };
    // The ramp runs over squared distances: at 10 m it is (100 - 25) / (400 - 25) = 0.2, where a
    // linear ramp would give 0.33. Unlike the band above it does not fall again, so 50 m still
    // gives 1.
    Case const axCases[] = {{5, 20, 4, 0}, {5, 20, 5, 0}, {5, 20, 10, 0.2f}, {5, 20, 20, 1}, {5, 20, 50, 1},
                            // Near equal to far: visible from there outwards.
                            {5, 5, 4, 0},  {5, 5, 5, 1}};
    for (Case const& rxCase : axCases)
    {
        SetBand(Handler::HUDMARKER_SNUFF_BOX, rxCase.fNear, rxCase.fFar);
        EXPECT_NEAR(Handler::CalculateMarkerAlphaAMP(Ahead(rxCase.fMetres), Handler::HUDMARKER_SNUFF_BOX), rxCase.fExpected, 1e-5f)
            << rxCase.fNear << "-" << rxCase.fFar << " at " << rxCase.fMetres;
    }
    // No player object: the distance is 0.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    // The last case left an empty band of 5 to 5, so the normal one is set again. Distance 0 lies
    // below its near edge, which makes the alpha 0 although the marker is 30 m away.
    SetBand(Handler::HUDMARKER_SNUFF_BOX, 5, 20);
    EXPECT_FLOAT_EQ(Handler::CalculateMarkerAlphaAMP(Ahead(30), Handler::HUDMARKER_SNUFF_BOX), 0.0f);
}

TEST_F(HUDMarkers, RenderIconFadesToItsMaximumDistance)
{
    Handler xHandler(m_xActor);
    RecordingGroup xGroup;
    Place(293, &xGroup);
    Handler::Test_SetGlobalHUDAlpha(0.8f);
    float const fStart = 5.0f, fMax = 20.0f, fOffset = 1.0f;
    struct Case
    {
        float fMetres;
        int iRenders;
        float fAlpha;
    };
    // The fade runs from 1 at 5 m to 0 at 20 m, and the global alpha caps it instead of scaling
    // it: 5 m shows 0.8, while 12.5 m shows its own 0.5 and not 0.4. The draw counts are running
    // totals, so at 20 and 25 m they stay at 2 and the last alpha remains from the draw before.
    Case const axCases[] = {{5, 1, 0.8f}, {12.5f, 2, 0.5f}, {20, 2, 0.5f}, {25, 2, 0.5f}};
    for (Case const& rxCase : axCases)
    {
        xHandler.RenderIcon(Handler::HUDMARKER_SEARCHABLE_CORPSE, static_cast<STORED_WIDGETS>(293), Ahead(0), Ahead(rxCase.fMetres),
                            fStart, fMax, fOffset);
        EXPECT_EQ(xGroup.iRenders, rxCase.iRenders) << rxCase.fMetres;
        EXPECT_NEAR(xGroup.fLastItemAlpha, rxCase.fAlpha, 1e-5f) << rxCase.fMetres;
    }
    // A widget that is not a group draws nothing.
    Tolva_GUIMenu_Root xNotAGroup;
    Place(294, &xNotAGroup);
    xHandler.RenderIcon(Handler::HUDMARKER_INTERACTION, static_cast<STORED_WIDGETS>(294), Ahead(0), Ahead(6), fStart, fMax, fOffset);
    // The colour is still the initial 1, so the handler did not even set an alpha on the widget it
    // could not use as a group.
    EXPECT_EQ(xNotAGroup.GetColour()[3], 1.0f);
}

TEST_F(HUDMarkers, SatchelChargesFadeBeyondTwentyMetresAndBlinkFasterAsTheFuseRunsDown)
{
    Handler xHandler(m_xActor);
    RecordingGroup xGroup;
    Place(295, &xGroup);
    RecordingMarkerNeighbours xN;
    // Sets the time step to 0.1 s, so each blink rate below turns into a short decimal step of the
    // timer.
    xN.fStep = 0.1f;
    xHandler.RenderSatchelChargeMarker(Ahead(30), 0.0f);
    EXPECT_EQ(xGroup.iRenders, 1);
    // Full up to 20 m and gone at 40 m, so 30 m gives (40 - 30) / 20 = 0.5.
    EXPECT_NEAR(xGroup.fLastItemAlpha, 0.5f, 1e-5f);
    EXPECT_NEAR(Handler::s_fSatchelChargeMarkerBlinkTimer, 0.05f, 1e-6f); // 0.5 cycles a second
    // At 40 m nothing is drawn and the blink timer does not move either. Otherwise the next check
    // would find 0.85 and not 0.05 + 0.4 = 0.45.
    xHandler.RenderSatchelChargeMarker(Ahead(40), 1.0f);
    EXPECT_EQ(xGroup.iRenders, 1);
    xHandler.RenderSatchelChargeMarker(Ahead(10), 1.0f);
    EXPECT_NEAR(Handler::s_fSatchelChargeMarkerBlinkTimer, 0.45f, 1e-6f); // 4 cycles a second
    EXPECT_NEAR(xGroup.fLastItemAlpha, 1.0f, 1e-6f);
    // Two more steps of 0.4 bring the timer from 0.45 to 1.25. It keeps the remainder of 0.25
    // instead of restarting at 0, so the blink stays even.
    xHandler.RenderSatchelChargeMarker(Ahead(10), 1.0f);
    xHandler.RenderSatchelChargeMarker(Ahead(10), 1.0f);
    EXPECT_NEAR(Handler::s_fSatchelChargeMarkerBlinkTimer, 0.25f, 1e-5f); // wrapped past 1
}

TEST_F(HUDMarkers, TheCommandRunsTheKindsInOrderAndDelaysTacticalMarkers)
{
    using Kind = ZT_HUD_MarkerNeighbours::Kind;
    Handler::AddMarkerCmdsAndVars();
    EXPECT_TRUE(Tolva_CommandConsole::CmdExists(L"ZT.HUD.RenderHUDMarkers"));
    RecordingMarkerNeighbours xN;
    // The command may be run while no player is in the game, so without a live handler it has to
    // do nothing instead of failing.
    Tolva_CommandConsole::Execute(L"ZT.HUD.RenderHUDMarkers");
    EXPECT_TRUE(xN.aiKinds.empty()); // no live handler

    Handler xHandler(m_xActor);
    auto K = [](Kind e) { return static_cast<int>(e); };
    // Only these kinds pass through the neighbours. The tactical markers are drawn by the handler
    // itself, so they show up as draws of widget 289 and never in this list.
    std::vector<int> const aiWithout = {K(Kind::ObjectiveTracker),       K(Kind::ProjectileMarkers),
                                        K(Kind::GhostImageMarker)};
    Tolva_CommandConsole::Execute(L"ZT.HUD.RenderHUDMarkers");
    EXPECT_EQ(xN.aiKinds, aiWithout);
    // Not aiming holds the timer at its full delay, so the wait starts anew with each aim.
    EXPECT_FLOAT_EQ(Handler::s_fTacticalMarkerRenderDelayTimer, 0.4f);

    // Aiming: 0.4 s in steps of 0.25 s, then the tactical and ammunition markers.
    TacticalWorld const xWorld(m_xActor.GetGuid());
    RecordingGroup xTactical;
    Place(289, &xTactical);
    // At x = -2 the marker is on the open side of the test world. On the other side the wall would
    // hide it and the loop below would never see a draw.
    auto pxMarker = MakeObjectiveMarker(11290, true, false, Tolva_Vector_3(-2.0f, 0.0f, 10.0f));
    xN.bAiming = true;
    int iFramesToShow = 0;
    // The limit of five frames makes a marker that never appears fail the test instead of hanging
    // it.
    for (; iFramesToShow < 5; ++iFramesToShow)
    {
        xN.aiKinds.clear();
        Handler::RenderHUDMarkers();
        if (xTactical.iRenders)
            break;
    }
    // The timer goes from 0.4 to 0.15 and then below 0 in the first two frames, so the third
    // frame, index 2, is the first to draw.
    EXPECT_EQ(iFramesToShow, 2);
    EXPECT_EQ(xN.aiKinds, aiWithout);
    xN.bAiming = false;
    Handler::RenderHUDMarkers();
    // One frame without aiming restores the whole delay at once; it does not run back up in steps.
    EXPECT_FLOAT_EQ(Handler::s_fTacticalMarkerRenderDelayTimer, 0.4f);
    Handler::RemoveMarkerCmdsAndVars();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"ZT.HUD.RenderHUDMarkers"));
}

TEST_F(HUDMarkers, OverwatchMarkersDrawThroughTheMarkerPage)
{
    // Taken with no test neighbours installed, so these are the default answers, which lead to the
    // real front end and handler.
    ZT_OverwatchMarker_Neighbours& rxDefault = ZT_OverwatchMarker_Neighbours::Get();
    RecordingGroup xGroup;
    EXPECT_EQ(rxDefault.GetWidgetType(284), ZT_OverwatchMarker_Neighbours::kiNoWidget);
    Place(284, &xGroup);
    EXPECT_EQ(rxDefault.GetWidgetType(284), ZT_OverwatchMarker_Neighbours::kiMarkerWidgetType);
    EXPECT_TRUE(rxDefault.IsWidgetRenderEnabled(284));
    // The flag is switched off and on again, because the draw at the end of the test needs an
    // enabled widget.
    rxDefault.SetWidgetRenderEnabled(284, false);
    EXPECT_FALSE(rxDefault.IsWidgetRenderEnabled(284));
    rxDefault.SetWidgetRenderEnabled(284, true);

    SetBand(Handler::HUDMARKER_OVERWATCH_D, 5, 20);
    EXPECT_NEAR(rxDefault.CalculateMarkerAlpha(Ahead(8), Handler::HUDMARKER_OVERWATCH_D), 0.4f, 1e-5f);
    // At the same 8 m, type number 15 gives 0 instead of reading a band for it.
    EXPECT_EQ(rxDefault.CalculateMarkerAlpha(Ahead(8), 15), 0.0f);
    Handler::HUDMarkerSettings xTimed;
    xTimed.fFadeInTime = 3.0f;
    Handler::Test_SetHUDMarkerSettings(Handler::HUDMARKER_OVERWATCH_E, xTimed);
    // The fade time is taken from the settings of marker E, although the alpha above was asked for
    // marker D. Changing E's settings therefore changes this one value.
    EXPECT_FLOAT_EQ(rxDefault.GetMarkerFadeSetting(), 3.0f);

    ZT_OverwatchMarker_ScreenPlace const xPlace = rxDefault.ClampToScreen(Ahead(10), 42);
    // Straight ahead of the camera is the middle of the screen, 1280 / 2 = 640, well inside the
    // bounds widget, so no clamping moves it.
    EXPECT_NEAR(xPlace.fX, 640.0f, 1.0f);
    rxDefault.DrawWidget(284, xPlace, 0.25f, 0.7f);
    EXPECT_EQ(xGroup.iRenders, 1);
    EXPECT_NEAR(xGroup.fLastItemAlpha, 0.7f, 1e-6f);
    // The rotation does not go to the widget. It is left in a static value, which the next marker
    // that turns will overwrite.
    EXPECT_FLOAT_EQ(Handler::s_fIconRotation, 0.25f);
}

// The distance format of the marker texts.
void StoreDistanceFormat(wchar_t const* wszFormat)
{
    // Can be called again under the same page id: the tests change the format midway, and the
    // markers then use the newest one.
    auto* pxPage = new Tolva_HashedLocalisedText_Page(2, 64);
    // One more than the length, since wcscpy also writes the terminator.
    wchar_t* pwcText = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(wszFormat) + 1));
    std::wcscpy(pwcText, wszFormat);
    pxPage->AddString(0x1C4F633Du, pwcText);
    ASSERT_TRUE(Tolva_HashedLocalisedText::StorePage(0x0033155Fu, pxPage, true));
}

TEST_F(HUDMarkers, CommandPostsPickTheirWidgetsByStateAndShowACheckedDistance)
{
    Handler xHandler(m_xActor);
    // The post stays at the origin and the player moves back 7.9 m, which gives the distance text
    // below something to cut off.
    m_xActor.TeleportTo(Ahead(-7.9f), Tolva_Matrix_3x3());
    RecordingGroup axGroups[4];
    Tolva_GUIMenu_Element_Text axTexts[4];
    // The two lists run in parallel: the group and the text at the same index belong to the same
    // look of a post.
    int const aiGroups[] = {306, 308, 309, 310}, aiTexts[] = {311, 313, 314, 315};
    for (int i = 0; i < 4; ++i)
    {
        Place(aiGroups[i], &axGroups[i]);
        Place(aiTexts[i], &axTexts[i]);
    }
    ZT_ClientEntity_CommandPostVolume xPost(11310);
    struct Case
    {
        int iState, iDrawn;
    };
    // iDrawn is an index into the widget lists: state 5 uses 306 and states 1 to 3 use 308 to 310.
    // State 4 draws nothing, and its -1 matches no index, so all four groups are expected to stay
    // untouched.
    Case const axCases[] = {{5, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -1}};
    StoreDistanceFormat(L"%dm");
    for (Case const& rxCase : axCases)
    {
        ZT_Message_CommandPost_ClientUpdate xUpdate;
        xUpdate.iState = rxCase.iState;
        xUpdate.fCaptureProgress = 0.25f;
        ASSERT_TRUE(xPost.ApplyUpdate(xUpdate));
        int aiBefore[4];
        // The groups live through all the cases, so each case compares against the counts it
        // started with.
        for (int i = 0; i < 4; ++i)
            aiBefore[i] = axGroups[i].iRenders;
        xHandler.RenderCommandPostMarkers();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(axGroups[i].iRenders - aiBefore[i], i == rxCase.iDrawn ? 1 : 0) << "state " << rxCase.iState;
    }
    ASSERT_NE(axTexts[2].GetText(), nullptr);
    // 7.9 m is cut to 7 and not rounded to 8. The text belongs to state 2 and was kept when the
    // later states used other widgets.
    EXPECT_EQ(std::wstring(axTexts[2].GetText()), L"7m");
    EXPECT_FLOAT_EQ(Handler::s_fCommandPostCaptureParametric, xPost.GetCaptureProgress());

    // A format that does not take exactly one integer is shown as written.
    StoreDistanceFormat(L"%ls away");
    ZT_Message_CommandPost_ClientUpdate xUpdate;
    xUpdate.iState = 1;
    ASSERT_TRUE(xPost.ApplyUpdate(xUpdate));
    xHandler.RenderCommandPostMarkers();
    EXPECT_EQ(std::wstring(axTexts[1].GetText()), L"%ls away");

    // A distance past the integer range is held at its edge.
    StoreDistanceFormat(L"%dm");
    m_xActor.TeleportTo(Ahead(-1e12f), Tolva_Matrix_3x3());
    xHandler.RenderCommandPostMarkers();
    // A float cannot hold 2^31 - 1. The largest float below 2^31 is 2^31 - 128 = 2147483520, so
    // that is the highest value that can still be converted to an integer.
    EXPECT_EQ(std::wstring(axTexts[1].GetText()), L"2147483520m");
    // The text store is global, so the format is dropped before other tests look up the same
    // string.
    Tolva_HashedLocalisedText::Shutdown();
}

TEST_F(HUDMarkers, AmmunitionCratesShowInAdversarialPlayWithinTheirBand)
{
    Handler xHandler(m_xActor);
    RecordingGroup xGroup;
    Place(281, &xGroup);
    SetBand(Handler::HUDMARKER_AMMO_CRATE, 5, 20);
    // One crate stands at the middle of the 5 to 20 m band and the other beyond its end, so
    // exactly one draw is expected in a mode that shows crates.
    ZT_ClientEntity_AmmoCrate xNear(11340), xFar(11341);
    xNear.TeleportTo(Ahead(12.5f), Tolva_Matrix_3x3());
    xFar.TeleportTo(Ahead(30), Tolva_Matrix_3x3());
    // The mode is a global setting that the fixture does not restore, so tests that change it put
    // it back themselves.
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    xHandler.RenderAmmoCrateMarkers();
    EXPECT_EQ(xGroup.iRenders, 0); // not an adversarial or challenge game
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    xHandler.RenderAmmoCrateMarkers();
    EXPECT_EQ(xGroup.iRenders, 1);
    EXPECT_NEAR(xGroup.fLastItemAlpha, 1.0f, 1e-5f);
    EXPECT_NEAR(xGroup.GetColour()[3], 1.0f, 1e-5f); // tinted: the group too
    ZT_Settings::SetGameMode(uMode);
}

TEST_F(HUDMarkers, AmmunitionCrateMarkersSkipDestroyedCratesAndAMassDestruction)
{
    Handler xHandler(m_xActor);
    RecordingGroup xGroup;
    Place(281, &xGroup);
    SetBand(Handler::HUDMARKER_AMMO_CRATE, 5, 20);
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    ZT_ClientEntity_AmmoCrate xKept(11342);
    // Made with new because flushing the destroy list deletes it; a local object would be
    // destroyed a second time.
    auto* const pxGone = new ZT_ClientEntity_AmmoCrate(11343);
    // A second crate under a held guid is no crate of the list.
    ZT_ClientEntity_AmmoCrate xRefused(11342);
    for (ZT_ClientEntity_AmmoCrate* pxCrate : {&xKept, pxGone, &xRefused})
        pxCrate->TeleportTo(Ahead(12.5f), Tolva_Matrix_3x3());
    xHandler.RenderAmmoCrateMarkers();
    // Three crates exist, but the refused one was never listed under its duplicate guid, so only
    // two are drawn.
    EXPECT_EQ(xGroup.iRenders, 2);

    // Marked destroyed it draws nothing; once deleted it has left the list.
    pxGone->SetAsDestroyed();
    xHandler.RenderAmmoCrateMarkers();
    // Between being marked and being deleted the crate is still in the list, so the walk has to
    // skip it by its flag. The one new draw is the kept crate's.
    EXPECT_EQ(xGroup.iRenders, 3);
    Tolva_Entity_System::FlushDestroyList();
    xHandler.RenderAmmoCrateMarkers();
    EXPECT_EQ(xGroup.iRenders, 4);
    EXPECT_EQ(ZT_ClientEntity_AmmoCrate::GetCreationOrder(), std::vector<ZT_ClientEntity_AmmoCrate*>{&xKept});

    // While entities are being destroyed in bulk the walk draws nothing, so the count stays at 4
    // even though the kept crate is still valid and in range.
    Tolva_Entity_System::BeginEntityDestruction();
    xHandler.RenderAmmoCrateMarkers();
    Tolva_Entity_System::EndEntityDestruction();
    EXPECT_EQ(xGroup.iRenders, 4);
    ZT_Settings::SetGameMode(uMode);
}

// A client flag of the team, at home or not.
std::unique_ptr<ZT_ClientEntity_Pickup> MakeFlag(unsigned int uGuid, unsigned int uTeam, bool bAtHome, Tolva_Vector_3 const& rxAt)
{
    auto pxFlag = std::make_unique<ZT_ClientEntity_Pickup>(uGuid);
    ZT_Pickup_CreateData xData;
    xData.uKind = ZT_ClientEntity_Pickup::KIND_FLAG;
    xData.uTeam = uTeam;
    xData.bFlagAtHome = bAtHome;
    Tolva_Chunk_Memory_Stream xOut(512u);
    // Two values stand before the pickup's create data in the stream. The read below takes them
    // first, so leaving them out would shift every field that follows.
    xOut << 0u << 0u;
    xData.Write(xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_TRUE(pxFlag->ReadFromClientCreateStream(xIn, 0.0f));
    // Moved only after the read, so that the position asked for is the one that stays.
    pxFlag->TeleportTo(rxAt, Tolva_Matrix_3x3());
    return pxFlag;
}

struct BaseNeighbours : RecordingMarkerNeighbours
{
    // Gives every team a base 30 m ahead, shifted sideways by its number: team 1 is at (1, 0, 30).
    bool GetFlagBasePosition(unsigned int uTeam, Tolva_Vector_3& rxOut) override
    {
        rxOut = Tolva_Vector_3(static_cast<float>(uTeam), 0.0f, 30.0f);
        return true;
    }
};

// The notices and sounds of the HUD's flag status, the rest answered by default.
struct FlagNotices : ZT_HUD_EventNeighbours
{
    std::vector<unsigned int> auSounds, auNotifications;
    FlagNotices() { Set(this); }
    ~FlagNotices() override { Set(nullptr); }
    void PlaySound(unsigned int uEvent) override { auSounds.push_back(uEvent); }
    // Keeps only the blueprint, which tells the notices apart; the other two arguments are not
    // checked.
    void QueueAMPNotification(unsigned int uBlueprint, unsigned int, float) override { auNotifications.push_back(uBlueprint); }
};

TEST_F(HUDMarkers, ClientFlagsTellTheHUDTheirStatusReadFromPickupsAndPlayers)
{
    FlagNotices xN;
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    auto const pxOwn = MakeFlag(11430, 0, true, Ahead(10));
    auto const pxOther = MakeFlag(11431, 1, true, Ahead(20));
    ZT_ClientPickup_Neighbours& rxPickups = ZT_ClientPickup_Neighbours::Get();
    rxPickups.AnnounceFlagStatus(*pxOwn);
    EXPECT_TRUE(xN.auSounds.empty()); // no player info of the local player: no team to compare with

    // Carries the player's guid, which is how the handler finds the local team. From here on flag
    // 11430 is the player's own and 11431 the other team's.
    ZT_ClientEntity_PlayerInfo xOwnInfo(11281);
    xOwnInfo.SetMultiplayerTeam(0);
    rxPickups.AnnounceFlagStatus(*pxOwn);
    rxPickups.AnnounceFlagStatus(*pxOther);
    rxPickups.TellFlagReturned(*pxOwn);
    rxPickups.TellFlagReturned(*pxOther);
    // The sounds stand in the order of the four calls, so own and other flag each have their own
    // sound for a status and for a return. Only two notices come from the same four calls.
    EXPECT_EQ(xN.auSounds, (std::vector<unsigned int>{0x7336F2D1u, 0x2C86020Au, 0xFB1694DEu, 0x6BA96CC5u}));
    EXPECT_EQ(xN.auNotifications, (std::vector<unsigned int>{0xF586ECAAu, 0xC00AC6B4u}));

    // A team mate carrying a flag.
    ZT_ClientEntity_Actor xMate(ZT_ClientEntity_Actor::kusClassID, 11432);
    xMate.SetStateFlags(ZT_ClientEntity_Actor::kuStateCarryingFlag);
    ZT_ClientEntity_PlayerInfo xMateInfo(11433);
    xMateInfo.SetMultiplayerTeam(0);
    // Links the player info 11433 to the actor 11432. The carrying flag sits on the actor and the
    // team on the info, so both are needed to tell that a team mate holds a flag.
    xMateInfo.Tolva_ClientEntity_ActorController::ChangePuppetGuid(11432);
    xN.auSounds.clear();
    xN.auNotifications.clear();
    // Passes the guid of the player info, not that of the actor.
    ZT_Actor_HUDEventDisplays::HandleFlagStatusChanged(false, false, false, 11433, 0.0f, false);
    EXPECT_EQ(xN.auSounds, (std::vector<unsigned int>{0x3971D8D5u}));
    EXPECT_EQ(xN.auNotifications, (std::vector<unsigned int>{0x4B55FC27u}));

    // Touch the flag: a flag taken from home scores for the other team.
    ZT_Settings::SetGameMode(GAMEMODE_TOUCH_THE_FLAG);
    xN.auSounds.clear();
    rxPickups.TellFlagTaken(*pxOwn);
    // In this mode the own flag being taken plays a sound of its own, different from all those
    // heard above.
    EXPECT_EQ(xN.auSounds, (std::vector<unsigned int>{0xEB204DEFu}));
    ZT_Settings::SetGameMode(uMode);
}

TEST_F(HUDMarkers, FlagBasesAreTheGameModesFlagStarts)
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    ASSERT_NE(pxMode, nullptr);
    // Three different coordinates, none of them zero, so a swapped or missing one would show.
    float const afBase[3] = {4.0f, 5.0f, 6.0f};
    ASSERT_TRUE(pxMode->SetFlagStartPosition(1, afBase));
    Tolva_Vector_3 xBase;
    ASSERT_TRUE(ZT_HUD_MarkerNeighbours::Get().GetFlagBasePosition(1, xBase));
    EXPECT_EQ(xBase.x, 4.0f);
    EXPECT_EQ(xBase.z, 6.0f);
    // No start is stored for team 7, so the answer is false and the caller has no base to draw.
    EXPECT_FALSE(ZT_HUD_MarkerNeighbours::Get().GetFlagBasePosition(7, xBase));
    float const afZero[3] = {};
    // The game mode object outlives the test, so the start goes back to zero.
    pxMode->SetFlagStartPosition(1, afZero);
    ZT_Settings::SetGameMode(uMode);
}

TEST_F(HUDMarkers, FlagsPickTheirWidgetsByHomeAndTheBasesOfFlagsAway)
{
    Handler xHandler(m_xActor);
    BaseNeighbours xN;
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    // Makes team 0 the player's own, which decides which of the two flags counts as the other
    // team's.
    ZT_ClientEntity_PlayerInfo xOwnInfo(11281);
    xOwnInfo.SetMultiplayerTeam(0);
    RecordingGroup xHome, xAway, xBase;
    Place(87, &xHome);
    Place(91, &xAway);
    Place(89, &xBase);
    // One flag for each look: the own flag at home, the other team's away, and one that belongs to
    // neither team and is also away.
    auto const pxOwn = MakeFlag(11350, 0, true, Ahead(10));
    auto const pxOther = MakeFlag(11351, 1, false, Ahead(20));
    auto const pxNoTeam = MakeFlag(11352, 2, false, Ahead(15));
    xHandler.RenderFlagMarkers();
    // The flag of no team is drawn with the widgets of the flag before it
    // in the walk (the list's order), so it adds one draw to one of them.
    EXPECT_EQ(xHome.iRenders + xAway.iRenders, 3);
    EXPECT_GE(xHome.iRenders, 1);
    EXPECT_GE(xAway.iRenders, 1);
    // The own flag is at home: only the other team's base shows.
    EXPECT_EQ(xBase.iRenders, 1);
    EXPECT_FLOAT_EQ(Handler::s_fIconCurrentTeamParametric, 0.5f);
    ZT_Settings::SetGameMode(uMode);
}

struct MaskingNeighbours : RecordingMarkerNeighbours
{
    // Stands for the difficulty setting; a test turns it off while masking is still being asked
    // for.
    bool bSwitch = true;
    std::vector<unsigned int> auTutorials;
    bool IsSoundMaskingSwitchOn() override { return bSwitch; }
    void RequestTutorial(unsigned int uPrompt) override { auTutorials.push_back(uPrompt); }
};

TEST_F(HUDMarkers, TheNoiseMeterFollowsSoundMaskingAndTheDifficultySwitch)
{
    MaskingNeighbours xN;
    ZT_ClientActor_Neighbours::Get().EnableNoiseMeterSoundMasking(m_xActor, true); // no handler: the tutorial only
    EXPECT_EQ(xN.auTutorials, std::vector<unsigned int>{69});
    // With no live handler there is no meter to change, so the animation link has to stay at 0.
    EXPECT_EQ(Handler::s_fNoiseMaskingAnimatorLink, 0.0f);
    Handler xHandler(m_xActor);
    Handler::EnableNoiseMeterSoundMasking(true);
    EXPECT_TRUE(xHandler.IsNoiseMeterSoundMasking());
    EXPECT_EQ(Handler::s_fNoiseMaskingAnimatorLink, 1.0f);
    xN.bSwitch = false;
    // The link needs both the request and the switch: masking is asked for again, but the meter
    // shows nothing while the switch is off.
    Handler::EnableNoiseMeterSoundMasking(true);
    EXPECT_EQ(Handler::s_fNoiseMaskingAnimatorLink, 0.0f);
    xN.bSwitch = true;
    Handler::EnableNoiseMeterSoundMasking(false);
    EXPECT_FALSE(xHandler.IsNoiseMeterSoundMasking());
    EXPECT_EQ(Handler::s_fNoiseMaskingAnimatorLink, 0.0f);
    // Four requests were made in all but only three prompts followed.
    EXPECT_EQ(xN.auTutorials.size(), 3u);
}

TEST_F(HUDMarkers, TheReticuleShowsBlockedOrClearAndTheDotOnItsOwn)
{
    Handler xHandler(m_xActor);
    RecordingGroup xClear, xBlocked, xDot;
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(39), static_cast<GUIMENU_ID>(1), &xClear);
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(40), static_cast<GUIMENU_ID>(1), &xBlocked);
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(488), static_cast<GUIMENU_ID>(1), &xDot);
    // Three passes with different reticule states: untouched, then shown and clear, then blocked
    // with the dot. The totals at the end expect each widget to have been drawn in just one of
    // them.
    xHandler.RenderAIMReticule();
    xHandler.RenderCentralDot();
    Handler::Test_SetReticule(true, false, false);
    xHandler.RenderAIMReticule();
    xHandler.RenderCentralDot();
    Handler::Test_SetReticule(true, true, true);
    xHandler.RenderAIMReticule();
    xHandler.RenderCentralDot();
    EXPECT_EQ(xClear.iRenders, 1);
    EXPECT_EQ(xBlocked.iRenders, 1);
    EXPECT_EQ(xDot.iRenders, 1);
}

struct TagFactsNeighbours : RecordingMarkerNeighbours
{
    SpecialTagFacts xTags;
    SpecialTagFacts GetSpecialTagFacts(ZT_ClientEntity_PlayerInfo const&, ZT_ClientEntity_Actor const&) override { return xTags; }
};

TEST_F(HUDMarkers, SpecialTagsMarkRivalsKillersVictimsAndStreaks)
{
    Handler xHandler(m_xActor);
    TagFactsNeighbours xN;
    ZT_ClientEntity_PlayerInfo xInfo(11330);
    // A fixed server clock of 100 s, so a last kill at 80 lies 20 s back and one at 60 lies 40 s
    // back, on either side of the 30 s limit.
    Tolva_TimersTestAccess::SetServerAbsoluteTime(100.0f);
    struct Case
    {
        bool bRival, bHasKilled;
        float fLastKill;
        bool bVictim;
        unsigned int uStreak;
        float fRival, fKiller, fVictim, fStreak;
    };
    // At most one tag shows, in the order rival, killer, victim or streak. Between the last two
    // the streak decides: at 4 the victim tag shows, and at 5 the streak tag takes its place
    // although the player is still a victim.
    Case const axCases[] = {
        {true, true, 90, true, 9, 1, 0, 0, 0},     // a rival shows nothing else
        {false, true, 80, true, 9, 0, 1, 0, 0},    // killed within 30 s
        {false, true, 60, true, 4, 0, 0, 1, 0},    // long ago: a victim below a streak of 5
        {false, false, 0, false, 4, 0, 0, 0, 0},
        {false, false, 0, true, 5, 0, 0, 0, 1},
    };
    for (Case const& rxCase : axCases)
    {
        // Filled by position, so the order here has to follow the order of the fields in
        // SpecialTagFacts.
        xN.xTags = {rxCase.bRival, rxCase.bHasKilled, rxCase.fLastKill, rxCase.bVictim, rxCase.uStreak};
        xHandler.UpdateSpecialTagsRenderStatus(&xInfo, &m_xActor);
        // The tags are floats used as switches, 1 for shown and 0 for hidden. All four are
        // compared each time, so a tag left over from the case before would be caught.
        EXPECT_EQ(Handler::s_fIconIsRival, rxCase.fRival);
        EXPECT_EQ(Handler::s_fIconIsKiller, rxCase.fKiller);
        EXPECT_EQ(Handler::s_fIconIsVictim, rxCase.fVictim);
        EXPECT_EQ(Handler::s_fIconIsOnKillStreak, rxCase.fStreak);
    }
}

// The default facts of a player icon: revealed while the actor carries an
// automatic tag (its second tag flag, not the plain one), the actor's kill
// count as its streak, and rival and victim from the player info's two
// rivalry marks.
TEST_F(HUDMarkers, ThePlayerIconsRevealedFlagAndStreakAreTheActorsOwn)
{
    // Built directly and not installed: the test calls the default answers on it.
    ZT_HUD_MarkerNeighbours xDefault;
    ZT_ClientEntity_PlayerInfo xInfo(11335);
    ZT_ClientEntity_Actor xRival(ZT_ClientEntity_Actor::kusClassID, 11334);
    EXPECT_FALSE(xDefault.GetPlayerIconFacts(xInfo, xRival).bRevealed);
    EXPECT_EQ(xDefault.GetSpecialTagFacts(xInfo, xRival).uKillStreak, 0u);
    xRival.SetProperty(ZT_ClientEntity_PhysicalObject::kuPropTagged, Tolva_Any_Type(true), Tolva_Any_Type());
    // The plain tag alone must not reveal the actor; only the automatic tag set next does.
    EXPECT_FALSE(xDefault.GetPlayerIconFacts(xInfo, xRival).bRevealed);
    xRival.SetProperty(ZT_ClientEntity_PhysicalObject::kuPropAutoTagged, Tolva_Any_Type(true), Tolva_Any_Type());
    EXPECT_TRUE(xDefault.GetPlayerIconFacts(xInfo, xRival).bRevealed);
    xRival.GetDamageState().uKillCount = 6;
    ZT_HUD_MarkerNeighbours::SpecialTagFacts const xTags = xDefault.GetSpecialTagFacts(xInfo, xRival);
    EXPECT_EQ(xTags.uKillStreak, 6u);
    EXPECT_FALSE(xTags.bRival);
    EXPECT_FALSE(xTags.bVictim);
    // Six kills on the actor do not make it the player's killer: that fact has a separate source.
    EXPECT_FALSE(xTags.bHasKilled);
    // Sets one mark and clears the other in each pass, so that mark 0 has to mean rival alone and
    // mark 1 victim alone.
    for (unsigned int uMark : {0u, 1u})
    {
        xInfo.SetRivalryFlag(uMark, true);
        xInfo.SetRivalryFlag(1 - uMark, false);
        ZT_HUD_MarkerNeighbours::SpecialTagFacts const xMarked = xDefault.GetSpecialTagFacts(xInfo, xRival);
        EXPECT_EQ(xMarked.bRival, uMark == 0) << uMark;
        EXPECT_EQ(xMarked.bVictim, uMark == 1) << uMark;
        EXPECT_FALSE(xMarked.bHasKilled);
    }
}

TEST_F(HUDMarkers, CoopPartnersGetTheirIconByState)
{
    Handler xHandler(m_xActor);
    // Both settings are global and are restored at the end, since the fixture does not touch them.
    bool const bSingle = ZT_Settings::s_bIsSinglePlayer;
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::s_bIsSinglePlayer = false;
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    Tolva_GUIMenu_Element_Custom xIconBounds;
    xIconBounds.SetVirtualScreenRect(Tolva_Bounding_Rectangle(0, 0, 1280, 720));
    Place(316, &xIconBounds);
    RecordingGroup xAlive, xDead;
    Place(329, &xAlive);
    Place(327, &xDead);
    ZT_ClientEntity_PlayerInfo xOwnInfo(11281);
    // Marks actor 11280 as the local player's own, so the walk over the players can tell it from
    // the partner and give it no icon.
    xOwnInfo.Tolva_ClientEntity_ActorController::ChangePuppetGuid(11280);
    ZT_ClientEntity_Actor xPartner(ZT_ClientEntity_Actor::kusClassID, 11332);
    xPartner.TeleportTo(Ahead(25), Tolva_Matrix_3x3());
    ZT_ClientEntity_PlayerInfo xPartnerInfo(11333);
    xPartnerInfo.Tolva_ClientEntity_ActorController::ChangePuppetGuid(11332);

    // The partner has a player info and a position but no physics object yet, and that alone keeps
    // its icon away.
    xHandler.RenderBuddyPosition();
    EXPECT_EQ(xAlive.iRenders, 0); // no body yet
    ASSERT_TRUE(xPartner.CreatePhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC));
    // Moved again now that the body exists, so that the body stands at 25 m as well.
    xPartner.TeleportTo(Ahead(25), Tolva_Matrix_3x3());
    xPartner.InitialiseHealth(1.0f);
    xHandler.RenderBuddyPosition();
    EXPECT_EQ(xAlive.iRenders, 1);
    // The distance goes to the widget as a fraction: 25 m reads 0.5.
    EXPECT_NEAR(Handler::s_fBuddyDistance_Parametric, 0.5f, 1e-3f);
    EXPECT_FALSE(Handler::s_bBuddyIncapModifier);
    EXPECT_TRUE(Handler::s_bPlayerNameVisibility);
    EXPECT_FALSE(Handler::s_bDistanceTextVisibility);
    EXPECT_TRUE(Handler::s_bNoFlagCarriers);
    // The partner's carrying state flag makes it a flag carrier.
    xPartner.SetStateFlags(ZT_ClientEntity_Actor::kuStateCarryingFlag);
    xHandler.RenderBuddyPosition();
    EXPECT_FALSE(Handler::s_bNoFlagCarriers);
    xPartner.SetStateFlags(0);
    // Zero health switches to the other widget and sets the incapacitated modifier, while the
    // partner's body and position stay as they were.
    xPartner.InitialiseHealth(0.0f);
    xHandler.RenderBuddyPosition();
    EXPECT_EQ(xDead.iRenders, 1);
    EXPECT_TRUE(Handler::s_bBuddyIncapModifier);

    ZT_Settings::s_bIsSinglePlayer = bSingle;
    ZT_Settings::SetGameMode(uMode);
}

// ---- heavy units -----------------------------------------------------------

TEST(HeavyUnitTracker, FadesInAndOutOverItsTwentySeconds)
{
    struct Case
    {
        float fElapsed, fDelay, fExpected;
    };
    // One second of fade in, a hold, and one second of fade out that ends at 20, so 19.5 s gives
    // 0.5. A delay moves the start: with a delay of 2, nothing shows at 1.9 s and 2.5 s is halfway
    // through the fade in.
    Case const axCases[] = {{0, 0, 0},   {0.5f, 0, 0.5f}, {1, 0, 1},     {10, 0, 1}, {19, 0, 1},
                            {19.5f, 0, 0.5f}, {20, 0, 0}, {1.9f, 2, 0},  {2.5f, 2, 0.5f}};
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(ZT_Actor_HeavyUnitTracker::CalculateFade(rxCase.fElapsed, rxCase.fDelay, 1.0f, 1.0f), rxCase.fExpected, 1e-5f)
            << rxCase.fElapsed << " delay " << rxCase.fDelay;
    // Zero fade times step instead of dividing by zero.
    EXPECT_FLOAT_EQ(ZT_Actor_HeavyUnitTracker::CalculateFade(0.1f, 0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(ZT_Actor_HeavyUnitTracker::CalculateFade(20.0f, 0, 0, 0), 0.0f);
}

TEST(HeavyUnitTracker, KeepsTheTenNewestAndAgesWithTheGameStep)
{
    ZT_Actor_HeavyUnitTracker xTracker;
    // Eleven units go into a list of ten. New ones enter at the front, so index 0 holds 11301 and
    // the last index holds 11292, while 11291 has dropped out.
    for (unsigned int u = 1; u <= 11; ++u)
        xTracker.AddHeavyUnitMarker(11290 + u);
    ASSERT_EQ(xTracker.GetMarkerList().GetCount(), 10u);
    EXPECT_EQ(xTracker.GetMarkerFromIndex(0)->uUnitGuid, 11301u);
    EXPECT_EQ(xTracker.GetMarkerFromIndex(9)->uUnitGuid, 11292u); // the first is gone
    // Reading past the end gives null and not a stale entry.
    EXPECT_EQ(xTracker.GetMarkerFromIndex(10), nullptr);

    Tolva_TimersTestAccess::SetGameTime(0.0f);
    xTracker.Update();
    EXPECT_FLOAT_EQ(xTracker.GetMarkerFromIndex(0)->fElapsedTime, 0.0f);
    // The value set here acts as the length of the frame, and every Update adds it to all the
    // markers, not just to the newest.
    Tolva_TimersTestAccess::SetGameTime(0.5f);
    xTracker.Update();
    EXPECT_FLOAT_EQ(xTracker.GetMarkerFromIndex(3)->fElapsedTime, 0.5f);

    xTracker.AddHeavyUnitMarker(11295);
    xTracker.RemoveHeavyUnitMarker(11295);
    // 11295 was already listed, so adding it again makes a second entry and pushes out the oldest,
    // keeping ten. Removing the guid takes out both entries, which leaves eight.
    EXPECT_EQ(xTracker.GetMarkerList().GetCount(), 8u);
    xTracker.ClearUnitMarkerLists();
    EXPECT_EQ(xTracker.GetMarkerList().GetCount(), 0u);
    Tolva_Timers::Test_Reset();
}

TEST_F(HUDMarkers, HeavyUnitsAnnounceThemselvesToTheLiveHandler)
{
    // A unit announced before the handler exists is not kept for later: the tracker below starts
    // without 11320.
    ZT_ClientVehicle_Neighbours::Get().AddHeavyUnitMarker(11320); // no handler: nowhere to go
    EXPECT_FALSE(ZT_ClientActor_PresentationNeighbours::Get().HasHUDHandler());
    Handler xHandler(m_xActor);
    EXPECT_TRUE(ZT_ClientActor_PresentationNeighbours::Get().HasHUDHandler());
    // Vehicles and actors announce themselves through different neighbours, but both end up in the
    // one tracker of the live handler, newest first.
    ZT_ClientVehicle_Neighbours::Get().AddHeavyUnitMarker(11321);
    ZT_ClientActor_PresentationNeighbours::Get().AddHeavyUnitMarker(11322);
    ZT_Actor_HeavyUnitTracker const& rxTracker = xHandler.GetHeavyUnitTracker();
    ASSERT_EQ(rxTracker.GetMarkerList().GetCount(), 2u);
    EXPECT_EQ(rxTracker.GetMarkerFromIndex(0)->uUnitGuid, 11322u);
    EXPECT_EQ(rxTracker.GetMarkerFromIndex(1)->uUnitGuid, 11321u);
}

TEST_F(HUDMarkers, HeavyUnitsAreDrawnAndDroppedAfterTheWalk)
{
    RecordingGroup xGroup;
    Place(286, &xGroup);
    ZT_ClientEntity_PhysicalObject xFirst(ZT_ClientEntity_PhysicalObject::kusClassID, 11300);
    ZT_ClientEntity_PhysicalObject xSecond(ZT_ClientEntity_PhysicalObject::kusClassID, 11301);
    xFirst.TeleportTo(Ahead(10), Tolva_Matrix_3x3());
    xSecond.TeleportTo(Ahead(12), Tolva_Matrix_3x3());
    ZT_Actor_HeavyUnitTracker xTracker;
    xTracker.AddHeavyUnitMarker(11300);
    xTracker.AddHeavyUnitMarker(11301);
    xTracker.AddHeavyUnitMarker(11302); // no such object: kept, not drawn

    Tolva_TimersTestAccess::SetGameTime(0.5f);
    xTracker.Update();
    // Draws nothing and changes nothing in the list, so a faded-out HUD does not make units lose
    // their markers.
    xTracker.Render(0.0f); // a global alpha of 0 draws and removes nothing
    EXPECT_EQ(xGroup.iRenders, 0);
    xTracker.Render(1.0f);
    // Two draws for three entries: 11302 has no object to place a marker on, yet it stays listed
    // in case one appears.
    EXPECT_EQ(xGroup.iRenders, 2);
    EXPECT_NEAR(xGroup.fLastItemAlpha, 0.5f, 1e-5f);

    // The step is added to the 0.5 s already counted, giving 19.5 s, the middle of the fade out.
    Tolva_TimersTestAccess::SetGameTime(19.0f);
    xTracker.Update();
    xTracker.Render(1.0f);
    EXPECT_NEAR(xGroup.fLastItemAlpha, 0.5f, 1e-5f); // 19.5 s
    EXPECT_EQ(xTracker.GetMarkerList().GetCount(), 3u);

    // Both drawn units expire in one walk: both still drawn, then both dropped.
    Tolva_TimersTestAccess::SetGameTime(0.5f);
    xTracker.Update();
    xTracker.Render(1.0f);
    // Each of the three visible walks drew both units, 3 * 2 = 6. Had the first been removed
    // during the walk, the second could have been skipped.
    EXPECT_EQ(xGroup.iRenders, 6);
    ASSERT_EQ(xTracker.GetMarkerList().GetCount(), 1u);
    // This entry is just as old as the two others, but age is only looked at for a unit that has
    // an object, so it outlives them.
    EXPECT_EQ(xTracker.GetMarkerFromIndex(0)->uUnitGuid, 11302u);
    Tolva_Timers::Test_Reset();
}
// Crates and containers by guid for the searchable and interaction markers.
struct InteractionNeighbours : RecordingMarkerNeighbours
{
    bool bPrompt = true;
    std::vector<unsigned int> auUsableCrates;
    // Lists the exceptions, whereas auUsableCrates lists the permitted ones: by default every
    // container can be used and no crate can.
    std::vector<unsigned int> auNotInteractable;
    std::vector<unsigned int> auPromptsAsked;
    // Records which control was asked about, so a test can check that the marker follows the right
    // button prompt.
    bool CanRenderPromptForButtonPress(unsigned int uControl) override
    {
        auPromptsAsked.push_back(uControl);
        return bPrompt;
    }
    bool CanUseInfiniteAmmoCrate(ZT_ClientEntity_AmmoCrate const& rxCrate) override
    {
        return std::find(auUsableCrates.begin(), auUsableCrates.end(), rxCrate.GetGuid()) != auUsableCrates.end();
    }
    bool IsContainerInteractable(ZT_ClientEntity_Container const& rxContainer) override
    {
        return std::find(auNotInteractable.begin(), auNotInteractable.end(), rxContainer.GetGuid()) == auNotInteractable.end();
    }
};

// A client crate of the kind, read from its create data.
std::unique_ptr<ZT_ClientEntity_AmmoCrate> MakeCrate(unsigned int uGuid, unsigned int uKind, Tolva_Vector_3 const& rxAt)
{
    auto pxCrate = std::make_unique<ZT_ClientEntity_AmmoCrate>(uGuid);
    Tolva_Chunk_Memory_Stream xOut(128u);
    // The kind is the second value written. The reader takes the values by position and size, so
    // neither the order nor the types of these literals may change.
    xOut << 0u << uKind << 0u << 0u << 0u << 0u << 0u << 0u << -1 << 0;
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_TRUE(pxCrate->ReadFromClientCreateStream(xIn, 0.0f));
    pxCrate->TeleportTo(rxAt, Tolva_Matrix_3x3());
    return pxCrate;
}

TEST_F(HUDMarkers, SearchableCratesShowUntilSearchedWhileTheirPromptMayShow)
{
    Handler xHandler(m_xActor);
    RecordingGroup xGroup;
    Place(293, &xGroup);
    InteractionNeighbours xN;
    Handler::HUDMarkerSettings xSettings;
    xSettings.fFadeNear = 5.0f;
    xSettings.fFadeFar = 20.0f;
    Handler::Test_SetHUDMarkerSettings(Handler::HUDMARKER_SEARCHABLE_CRATE, xSettings);
    struct Case
    {
        unsigned int uKind;
        bool bSearched, bUsable;
        int iDraws;
    };
    // A crate of kind 2 only has to be unsearched, while kind 0 must also be usable by the player.
    // Being searched hides both, and kind 12 never shows, even when it is usable.
    Case const axCases[] = {
        {2, false, false, 1}, {2, true, false, 0}, {0, false, true, 1}, {0, false, false, 0}, {0, true, true, 0}, {12, false, true, 0},
    };
    unsigned int uGuid = 11360;
    for (Case const& rxCase : axCases)
    {
        // Destroyed at the end of each pass, so only the crate of the current case is there to be
        // drawn.
        auto pxCrate = MakeCrate(++uGuid, rxCase.uKind, Ahead(12.5f));
        pxCrate->SetSearched(rxCase.bSearched);
        // assign takes a count and a value: one copy of the guid when the crate is usable, and an
        // empty list otherwise.
        xN.auUsableCrates.assign(rxCase.bUsable ? 1u : 0u, uGuid);
        int const iBefore = xGroup.iRenders;
        xHandler.RenderSearchableCrateMarker();
        EXPECT_EQ(xGroup.iRenders - iBefore, rxCase.iDraws) << rxCase.uKind << " " << rxCase.bSearched << " " << rxCase.bUsable;
        if (rxCase.iDraws)
            EXPECT_NEAR(xGroup.fLastItemAlpha, 0.5f, 1e-5f); // RenderIcon's fade between 5 and 20 m
    }
    EXPECT_EQ(xN.auPromptsAsked.back(), 78u);
    // The prompt may not show, or there is no player actor: nothing.
    auto pxCrate = MakeCrate(11370, 2, Ahead(8));
    xN.bPrompt = false;
    xHandler.RenderSearchableCrateMarker();
    xN.bPrompt = true;
    ZT_Game_Core::SetLocalPlayer(nullptr);
    xHandler.RenderSearchableCrateMarker();
    EXPECT_EQ(xGroup.iRenders, 2);
}

TEST_F(HUDMarkers, InteractionMarkersShowOverInteractableGeneratorsAndSafes)
{
    Handler xHandler(m_xActor);
    RecordingGroup xGroup;
    Place(294, &xGroup);
    InteractionNeighbours xN;
    Handler::HUDMarkerSettings xSettings;
    xSettings.fFadeNear = 5.0f;
    xSettings.fFadeFar = 20.0f;
    xSettings.fOffsetY = 1.0f;
    Handler::Test_SetHUDMarkerSettings(Handler::HUDMARKER_INTERACTION, xSettings);
    constexpr unsigned int kuContainer = 11380;
    ZT_ClientEntity_Container xContainer(kuContainer);
    xContainer.TeleportTo(Ahead(12.5f), Tolva_Matrix_3x3());
    // A trigger whose first interaction targets the container.
    ZT_ServerEntity_InteractionTrigger xServer(ZT_Interaction::kusClassID, 11381);
    xServer.GetInteractions()[0].uTargetGuid = kuContainer;
    Tolva_Chunk_Memory_Stream xOut(512u);
    xServer.WriteToClientCreateStream(xOut);
    ZT_ClientEntity_InteractionTrigger xTrigger(ZT_Interaction::kusClassID, 11382);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xTrigger.ReadFromClientCreateStream(xIn));

    struct Case
    {
        unsigned int uType;
        bool bInteractable;
        int iDraws;
    };
    // Types 4 and 7 are the ones that get a marker. Type 12 and the default type draw nothing even
    // though the neighbours call them interactable.
    Case const axCases[] = {{4, true, 1}, {7, true, 1}, {4, false, 0}, {12, true, 0}, {ZT_ClientEntity_Container::kuDefaultContainerType, true, 0}};
    for (Case const& rxCase : axCases)
    {
        xContainer.Test_SetContainerType(rxCase.uType);
        xN.auNotInteractable.assign(rxCase.bInteractable ? 0u : 1u, kuContainer);
        int const iBefore = xGroup.iRenders;
        xHandler.RenderInteractionMarker();
        EXPECT_EQ(xGroup.iRenders - iBefore, rxCase.iDraws) << rxCase.uType << " " << rxCase.bInteractable;
    }
    EXPECT_NEAR(xGroup.fLastItemAlpha, 0.5f, 1e-5f);
    // Out of reach, or without a player actor: nothing.
    xContainer.Test_SetContainerType(4);
    // 20 m is the far edge of the band and already counts as out of reach.
    xContainer.TeleportTo(Ahead(20), Tolva_Matrix_3x3());
    xHandler.RenderInteractionMarker();
    // Brought back within reach first, so that the missing player is the only reason left for
    // drawing nothing.
    xContainer.TeleportTo(Ahead(8), Tolva_Matrix_3x3());
    ZT_Game_Core::SetLocalPlayer(nullptr);
    xHandler.RenderInteractionMarker();
    EXPECT_EQ(xGroup.iRenders, 2);
}

struct CorpseNeighbours : InteractionNeighbours
{
    std::vector<unsigned int> auSearchable;
    bool CanSearchCorpse(ZT_ClientEntity_Actor const& rxBody) override
    {
        return std::find(auSearchable.begin(), auSearchable.end(), rxBody.GetGuid()) != auSearchable.end();
    }
};

TEST_F(HUDMarkers, SearchableBodiesAreUncarriedUnsearchedAIThePlayerMaySearch)
{
    Handler xHandler(m_xActor);
    RecordingGroup xGroup;
    Place(293, &xGroup);
    CorpseNeighbours xN;
    struct Case
    {
        bool bAI, bCarried, bSearched, bSearchable;
        int iDraws;
    };
    // The first case meets every condition and draws. Each of the others changes exactly one of
    // them, which shows that none can be left out.
    Case const axCases[] = {
        {true, false, false, true, 1},  {false, false, false, true, 0}, {true, true, false, true, 0},
        {true, false, true, true, 0},   {true, false, false, false, 0},
    };
    unsigned int uGuid = 11400;
    for (Case const& rxCase : axCases)
    {
        ZT_ClientEntity_Actor xBody(ZT_ClientEntity_Actor::kusClassID, ++uGuid);
        xBody.TeleportTo(Ahead(10), Tolva_Matrix_3x3());
        xBody.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleAI, rxCase.bAI);
        xBody.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleCorpseSearched, rxCase.bSearched);
        if (rxCase.bCarried)
            xBody.SetCarrier(11399, 1);
        // The marker walks the list of ragdolled actors and not all actors, so a body has to be
        // entered by hand here and taken out again before it is destroyed.
        xBody.InsertIntoRagdolledList();
        xN.auSearchable.assign(rxCase.bSearchable ? 1u : 0u, uGuid);
        int const iBefore = xGroup.iRenders;
        xHandler.RenderSearchableCorpseMarker();
        EXPECT_EQ(xGroup.iRenders - iBefore, rxCase.iDraws)
            << rxCase.bAI << rxCase.bCarried << rxCase.bSearched << rxCase.bSearchable;
        xBody.EraseFromRagdolledList();
    }
    EXPECT_EQ(xN.auPromptsAsked.back(), 88u);
    // While the player searches a body, or the prompt may not show: nothing.
    ZT_ClientEntity_Actor xBody(ZT_ClientEntity_Actor::kusClassID, 11410);
    xBody.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleAI, true);
    xBody.InsertIntoRagdolledList();
    xN.auSearchable.assign(1u, 11410u);
    // Interaction state 2 on the player's own actor is the state of searching a body, and it hides
    // the markers of all the others.
    m_xActor.SetInteractState(2);
    xHandler.RenderSearchableCorpseMarker();
    m_xActor.SetInteractState(0);
    xN.bPrompt = false;
    xHandler.RenderSearchableCorpseMarker();
    EXPECT_EQ(xGroup.iRenders, 1);
    xN.bPrompt = true;
    // Draws once both obstacles are gone, which proves that the body was fit to be shown all
    // along.
    xHandler.RenderSearchableCorpseMarker();
    EXPECT_EQ(xGroup.iRenders, 2);
    xBody.EraseFromRagdolledList();
}

TEST_F(HUDMarkers, TacticalMarkersShowOnlyInPlainSightOfTheEyesAndOnScreen)
{
    Handler xHandler(m_xActor);
    TacticalWorld const xWorld(m_xActor.GetGuid());
    RecordingGroup xFirst, xSecond;
    Place(289, &xFirst);
    Place(290, &xSecond);
    std::unique_ptr<ZT_ClientEntity_ObjectiveMarker> const apxMarkers[] = {
        MakeObjectiveMarker(11420, true, false, Tolva_Vector_3(-2.0f, 0.0f, 10.0f)), // in sight: 289
        MakeObjectiveMarker(11421, false, true, Tolva_Vector_3(2.0f, 0.0f, 10.0f)),  // behind cover
        MakeObjectiveMarker(11422, true, true, Tolva_Vector_3(-1.0f, 0.0f, 10.0f)),  // the first flag wins: 289
        MakeObjectiveMarker(11423, false, true, Tolva_Vector_3(-3.0f, 0.0f, 10.0f)), // in sight: 290
        MakeObjectiveMarker(11424, false, false, Tolva_Vector_3(-1.0f, 0.0f, 12.0f)), // neither flag
        MakeObjectiveMarker(11425, true, false, Tolva_Vector_3(-1.0f, 0.0f, -10.0f)), // in sight, off screen
    };
    // A marker value to look for afterwards: it must be overwritten by the markers that are drawn.
    Handler::s_fIconRotation = 0.75f;
    xHandler.RenderTacticalMarkers();
    // 11420 and 11422 use the first widget and 11423 the second. The covered one, the one without
    // flags and the one behind the camera add no draw.
    EXPECT_EQ(xFirst.iRenders, 2);
    EXPECT_EQ(xSecond.iRenders, 1);
    EXPECT_NE(Handler::s_fIconRotation, 0.75f); // written for the last drawn, not the one off screen
    EXPECT_EQ(xFirst.fLastItemAlpha, 1.0f);      // no alpha change

    // Nothing without the bounds widget or a player actor.
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(42), static_cast<GUIMENU_ID>(9), nullptr);
    xHandler.RenderTacticalMarkers();
    Place(42, &m_xBounds);
    ZT_Game_Core::SetLocalPlayer(nullptr);
    xHandler.RenderTacticalMarkers();
    // The total is still 2 + 1 = 3. The bounds widget was put back before the player was removed,
    // so each of the two reasons is tested alone.
    EXPECT_EQ(xFirst.iRenders + xSecond.iRenders, 3);
}

struct PetalNeighbours : RecordingMarkerNeighbours
{
    unsigned int uCategory = 0;
    bool bType = true;
    // Returns whether the item type exists and hands back the category separately, so a test can
    // offer a valid category for a type that does not exist.
    bool GetActiveItemCategory(unsigned int, unsigned int& ruCategory) override
    {
        ruCategory = uCategory;
        return bType;
    }
};

TEST_F(HUDMarkers, ThePetalGraphHighlightsThePetalOfTheItemsCategory)
{
    using W = Tolva_GUIMenu_Widget_Base;
    PetalNeighbours xN;
    Tolva_GUIMenu_Widget_Group ax[3]; // widgets 53, 55, 54
    // The order is 53, 55, 54, and the expected states in the cases below follow it: category 3
    // lights the last column, which is petal 54, and category 4 the middle one, petal 55.
    int const aiIds[3] = {53, 55, 54};
    for (int i = 0; i < 3; ++i)
        ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(aiIds[i]), static_cast<GUIMENU_ID>(1), &ax[i]);
    Handler::DisplayPetalGraph(0x1234u);
    EXPECT_EQ(ax[0].m_uState, W::eSTATE_DEFAULT); // no live handler
    Handler xHandler(m_xActor);
    struct Case
    {
        unsigned int uCategory;
        unsigned int auStates[3];
        bool bRifle, bWeapon;
    } const axCases[] = {{2, {W::eSTATE_HIGHLIGHTED, W::eSTATE_DEFAULT, W::eSTATE_DEFAULT}, true, false},
                         {3, {W::eSTATE_DEFAULT, W::eSTATE_DEFAULT, W::eSTATE_HIGHLIGHTED}, false, true},
                         {4, {W::eSTATE_DEFAULT, W::eSTATE_HIGHLIGHTED, W::eSTATE_DEFAULT}, false, true}};
    for (Case const& rxCase : axCases)
    {
        Handler::Test_ResetMarkers();
        // Starts every petal as disabled, a state no case expects, so the two that are not
        // highlighted must have been set to default explicitly.
        for (W& rxPetal : ax)
            rxPetal.m_uState = W::eSTATE_DISABLED;
        xN.uCategory = rxCase.uCategory;
        Handler::DisplayPetalGraph(0x1234u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ax[i].m_uState, rxCase.auStates[i]) << rxCase.uCategory << " petal " << aiIds[i];
        EXPECT_EQ(Handler::s_bDisplayRifleModifier, rxCase.bRifle);
        EXPECT_EQ(Handler::s_bDisplayWeaponModifier, rxCase.bWeapon);
    }
    // Another category, no such type or a petal missing: nothing changes.
    xN.uCategory = 1;
    Handler::DisplayPetalGraph(0x1234u);
    xN.uCategory = 2;
    xN.bType = false;
    Handler::DisplayPetalGraph(0x1234u);
    xN.bType = true;
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(54), static_cast<GUIMENU_ID>(1), nullptr);
    Handler::DisplayPetalGraph(0x1234u);
    EXPECT_EQ(ax[0].m_uState, W::eSTATE_DEFAULT);
    EXPECT_EQ(ax[1].m_uState, W::eSTATE_HIGHLIGHTED);
}

// An image that keeps the rotation of each draw.
struct RecordingImage : Tolva_GUIMenu_Element_Image
{
    std::vector<float> afRotations;
    using Tolva_GUIMenu_Element_Image::Render;
    // Adds one entry per draw, since a single image is turned and drawn again for each hit and
    // only the last rotation would be left on it.
    void Render(unsigned int, Tolva_Bounding_Rectangle const&) override { afRotations.push_back(GetRotation()); }
};

TEST_F(HUDMarkers, ScopeHitIndicatorsTurnOneImageToEachHit)
{
    ZT_HUD_GaugeFake xGauges;
    Handler xHandler(m_xActor);
    RecordingImage xImage;
    xHandler.RenderScopeHitIndicators();
    EXPECT_TRUE(xImage.afRotations.empty()); // no image on the scope page yet
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(48), static_cast<GUIMENU_ID>(3), &xImage);
    xHandler.RenderScopeHitIndicators();
    EXPECT_TRUE(xImage.afRotations.empty()); // no hits

    ZT_HUD_GaugeNeighbours::ActorFacts xVictim, xLeft, xBehind;
    // Two shooters in clearly different directions from the victim, to the left and behind, so the
    // angles of their hits cannot come out equal.
    xLeft.xCameraPosition = Tolva_Vector_3(-10.0f, 0.0f, 0.0f);
    xBehind.xCameraPosition = Tolva_Vector_3(0.0f, 0.0f, -10.0f);
    xGauges.xActors[m_xActor.GetGuid()] = xVictim;
    xGauges.xActors[11390] = xLeft;
    xGauges.xActors[11391] = xBehind;
    ZT_Actor_HUDGauges& rxGauges = xHandler.GetParts().GetGauges();
    rxGauges.AddScopeHitIndicator(11390, 1.0f);
    rxGauges.AddScopeHitIndicator(11391, 1.0f);
    ASSERT_EQ(rxGauges.GetScopeHitIndicators().size(), 2u);
    xHandler.RenderScopeHitIndicators();
    ASSERT_EQ(xImage.afRotations.size(), 2u);
    // The rotation is the hit's own angle in the order of the gauges' list, with nothing added for
    // the image.
    EXPECT_FLOAT_EQ(xImage.afRotations[0], rxGauges.GetScopeHitIndicators()[0].fAngle);
    EXPECT_FLOAT_EQ(xImage.afRotations[1], rxGauges.GetScopeHitIndicators()[1].fAngle);
    EXPECT_NE(xImage.afRotations[0], xImage.afRotations[1]);

    // The scope aid's default asks the live handler, this one.
    ZT_HUD_ScopeAid_Neighbours xScopeAid;
    xScopeAid.RenderScopeHitIndicators();
    // The two hits are still listed, so the second route draws both again: 2 + 2 = 4.
    EXPECT_EQ(xImage.afRotations.size(), 4u);

    // A widget that is not an image draws nothing.
    RecordingGroup xNotAnImage;
    // Replaces the image in the same slot while the hits remain, so the kind of widget is the only
    // reason for drawing nothing.
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(48), static_cast<GUIMENU_ID>(3), &xNotAnImage);
    xHandler.RenderScopeHitIndicators();
    EXPECT_EQ(xNotAnImage.iRenders, 0);
}
} // namespace
