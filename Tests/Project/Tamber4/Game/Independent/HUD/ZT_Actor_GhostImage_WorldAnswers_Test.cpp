// The ghost image handler's and the LKP marker's default answers from real
// client actors and player infos, the local player and the current camera;
// the AI-state text's detection facts from the local player's info, and
// the maps' threat, triangulation and remembered selection.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_GhostImageHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleStatics.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_ClientActor_GhostImage.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Marker_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace zt_actor_ghostimage_worldanswers_test
{
using G = ZT_Actor_GhostImage_Neighbours;
// A player is two entities, the actor in the world and its player info, and each has its own id.
// The links between them are made in SetUp.
constexpr unsigned int kuOwnActor = 13010, kuOwnInfo = 13011;
constexpr unsigned int kuPartner = 13020, kuPartnerInfo = 13021;
constexpr unsigned int kuSoldier = 13030;
// No entity is made with this id, so it stands for an actor that cannot be found.
constexpr unsigned int kuNobody = 13099;

// The local player and a partner, each with its player info, and an AI
// soldier with none.
class GhostWorldAnswers : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // Builds the world from the bottom up: the base fixture first, then actors, their infos, and
    // last the player object that points at both. Clearing the neighbour classes makes their Get
    // return the default answers, which are what these tests examine.
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        // An earlier test may have left a camera selected.
        Tolva_Camera::Test_Reset();
        G::Set(nullptr);
        ZT_HUD_Marker_Neighbours::Set(nullptr);
        m_pxOwn = MakeActor(kuOwnActor, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        m_pxOwn->SetLocalPlayer(true);
        // The actor gets its info's id here, before the info exists. ChangePuppetGuid below makes
        // the link in the other direction, and the lookups need the pair to agree.
        m_pxOwn->MakePlayer(kuOwnInfo);
        m_pxPartner = MakeActor(kuPartner, Tolva_Vector_3(4.0f, 0.0f, 0.0f));
        m_pxPartner->MakePlayer(kuPartnerInfo);
        m_pxSoldier = MakeActor(kuSoldier, Tolva_Vector_3(0.0f, 0.0f, 20.0f));
        // Marked as AI and given no player info, so the soldier is the case of an actor that
        // exists but is not a player.
        m_pxSoldier->SetRoleFlag(ZT_ClientEntity_Actor::kuRoleAI, true);
        m_pxOwnInfo = std::make_unique<ZT_ClientEntity_PlayerInfo>(kuOwnInfo);
        // The call names the base class, so it sets the puppet through that version even if the
        // player info overrides it.
        m_pxOwnInfo->Tolva_ClientEntity_ActorController::ChangePuppetGuid(kuOwnActor);
        m_pxPartnerInfo = std::make_unique<ZT_ClientEntity_PlayerInfo>(kuPartnerInfo);
        m_pxPartnerInfo->Tolva_ClientEntity_ActorController::ChangePuppetGuid(kuPartner);
        m_pxPlayer = std::make_unique<ZT_Player>(kuOwnInfo);
        // The player gets a plain pointer to the actor, which stays owned by the fixture.
        m_pxPlayer->SetActor(kuOwnActor, m_pxOwn.get());
        ZT_Game_Core::SetLocalPlayer(m_pxPlayer.get());
    }
    // Takes things down from the user to the used: the global pointer to the player, the player,
    // the infos and then the actors. The statics are reset once no handler is left, and the base
    // fixture goes last because it was set up first.
    void TearDown() override
    {
        ZT_Game_Core::SetLocalPlayer(nullptr);
        m_pxPlayer.reset();
        m_pxOwnInfo.reset();
        m_pxPartnerInfo.reset();
        m_pxSoldier.reset();
        m_pxPartner.reset();
        m_pxOwn.reset();
        ZT_Actor_GhostImageHandler::Test_Reset();
        ZT_Game_Core::SetGhostImageAlbedoModifier(nullptr);
        Tolva_Camera::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // Makes an actor with 100 health at the given place. No model is loaded, which is why the
    // tests expect no skinned animation and no ghost marker.
    static std::unique_ptr<ZT_ClientEntity_Actor> MakeActor(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        auto pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, uGuid);
        pxActor->InitialiseHealth(100.0f);
        pxActor->TeleportTo(rxAt, Tolva_Matrix_3x3());
        return pxActor;
    }
    // The server's update of a player info: its puppet, the last known
    // position and the detection figures.
    static void Update(ZT_ClientEntity_PlayerInfo& rxInfo, unsigned int uPuppet, Tolva_Vector_3 const& rxLKP, int iLevel, float fFraction)
    {
        ZT_PlayerInfo_UpdatePayload xPayload;
        xPayload.m_uPuppetGuid = uPuppet;
        xPayload.m_xLastKnownPosition = rxLKP;
        xPayload.m_iDetectionLevel = iLevel;
        xPayload.m_fDetectionFraction = fFraction;
        rxInfo.ProcessClientUpdate(xPayload, 0.0f);
    }
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxOwn, m_pxPartner, m_pxSoldier;
    std::unique_ptr<ZT_ClientEntity_PlayerInfo> m_pxOwnInfo, m_pxPartnerInfo;
    std::unique_ptr<ZT_Player> m_pxPlayer;
};

TEST_F(GhostWorldAnswers, TheActorsAndTheirPlayerInfosLastKnownPosition)
{
    G& rxG = G::Get();
    // Only the partner gets an update. The local player's info therefore still has its starting
    // position, and the z of 3 can come from nowhere else.
    Update(*m_pxPartnerInfo, kuPartner, Tolva_Vector_3(1.0f, 2.0f, 3.0f), 100, 1.0f);
    struct Case
    {
        unsigned int uGuid;
        bool bExists, bLocal, bHasInfo;
        float fLKPZ;
    } const axCases[] = {
        {kuOwnActor, true, true, true, 0.0f},
        {kuPartner, true, false, true, 3.0f},
        {kuSoldier, true, false, false, 0.0f},
        {kuNobody, false, false, false, 0.0f},
        {ZT_Game_Core::kuNoGuid, false, false, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uGuid);
        G::Actor xActor;
        // Starts as the opposite of the expected answer, so GetActor has to write the flag in each
        // case.
        xActor.bExists = !rxCase.bExists;
        rxG.GetActor(rxCase.uGuid, xActor);
        EXPECT_EQ(xActor.bExists, rxCase.bExists);
        EXPECT_EQ(xActor.bIsLocalPlayer, rxCase.bLocal);
        EXPECT_FALSE(xActor.bHasSkinnedAnimation) << "no model is loaded";
        G::PlayerInfo xInfo;
        // A leftover value of 50 must be cleared, also for the soldier and the unknown ids, where
        // the call returns false.
        xInfo.fTriangulation = 50.0f;
        EXPECT_EQ(rxG.GetPlayerInfo(rxCase.uGuid, xInfo), rxCase.bHasInfo);
        // Where there is no info the position stays at zero. The partner's update had level 100
        // and fraction 1, yet the two figures below read 0 for it as well.
        EXPECT_FLOAT_EQ(xInfo.xLastKnownPosition.z, rxCase.fLKPZ);
        // Neither figure reaches the client player info: a ghost never shows.
        EXPECT_EQ(xInfo.fTriangulation, 0.0f);
        EXPECT_EQ(xInfo.fLocated, 0.0f);
    }
}

TEST_F(GhostWorldAnswers, ThePlayersPositionsAndGhostHandlersCameraAndRendering)
{
    G& rxG = G::Get();
    Tolva_Vector_3 const* pxPositions = nullptr;
    ASSERT_EQ(rxG.GetPlayerPositions(pxPositions), 2u) << "the soldier is no player";
    // Sorted before comparing, so the test does not depend on the order in which the players are
    // listed.
    std::vector<float> xX{pxPositions[0].x, pxPositions[1].x};
    std::sort(xX.begin(), xX.end());
    EXPECT_EQ(xX, (std::vector<float>{0.0f, 4.0f}));

    ZT_Actor_GhostImageHandler const* const* ppxHandlers = nullptr;
    // Each player's actor brings its own ghost handler, known here by the id of the actor it
    // belongs to. The soldier adds none.
    ASSERT_EQ(rxG.GetPlayerGhostHandlers(ppxHandlers), 2u);
    std::vector<unsigned int> xOwners{ppxHandlers[0]->GetActorGuid(), ppxHandlers[1]->GetActorGuid()};
    std::sort(xOwners.begin(), xOwners.end());
    EXPECT_EQ(xOwners, (std::vector<unsigned int>{kuOwnActor, kuPartner}));
    // A player info whose puppet has gone lists nothing for it.
    m_pxPartner.reset();
    EXPECT_EQ(rxG.GetPlayerGhostHandlers(ppxHandlers), 1u);
    EXPECT_EQ(rxG.GetPlayerPositions(pxPositions), 1u);

    float fDistance = -1.0f;
    // With no camera there is no distance to give, and the result says so.
    EXPECT_FALSE(rxG.GetScaledCameraDistance(Tolva_Vector_3(), fDistance)) << "no camera selected yet";
    Tolva_Camera::SelectCamera(0);
    // The camera is 10 m behind the origin, the point asked about, and the zoom factor is still
    // neutral, so the plain distance comes back.
    Tolva_Camera::SetPosition(Tolva_Vector_3(0.0f, 0.0f, -10.0f));
    ASSERT_TRUE(rxG.GetScaledCameraDistance(Tolva_Vector_3(), fDistance));
    EXPECT_FLOAT_EQ(fDistance, 10.0f);
    // The distance is multiplied by the zoom factor: 10 x 0.4 = 4. Zooming in can thus bring a
    // ghost within the range at which the camera hides it.
    Tolva_Camera::GetCurrentCamera().m_fZoomFactor = 0.4f;
    ASSERT_TRUE(rxG.GetScaledCameraDistance(Tolva_Vector_3(), fDistance));
    EXPECT_FLOAT_EQ(fDistance, 4.0f) << "a zoomed-in camera is nearer";

    EXPECT_TRUE(rxG.MayRenderGhosts());
    // The fixture still owns the player object; this takes away the game core's pointer to it, and
    // TearDown may clear that again without harm.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    EXPECT_FALSE(rxG.MayRenderGhosts()) << "no current player";
}

TEST_F(GhostWorldAnswers, TheLKPMarkersFactsOfTheActorAndItsGhostHandler)
{
    ZT_HUD_Marker_Neighbours& rxM = ZT_HUD_Marker_Neighbours::Get();
    struct Case
    {
        unsigned int uGuid;
        bool bActor, bInfo, bGhost;
    } const axCases[] = {
        {kuPartner, true, true, true},
        {kuSoldier, true, false, false},
        {kuNobody, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uGuid);
        ZT_HUD_Marker_Neighbours::LKPFacts xFacts;
        // Set to true beforehand, so the false expected below has to be written by the call.
        xFacts.bGhostVisible = true;
        rxM.GetLKPFacts(rxCase.uGuid, xFacts);
        // The local player's facts do not depend on the id asked about, so they hold for the
        // unknown actor too.
        EXPECT_TRUE(xFacts.bHasLocalPlayerActor);
        EXPECT_FLOAT_EQ(xFacts.xLocalPlayerPosition.x, 0.0f);
        EXPECT_EQ(xFacts.bHasActor, rxCase.bActor);
        EXPECT_EQ(xFacts.bHasPlayerInfo, rxCase.bInfo);
        EXPECT_EQ(xFacts.bHasGhostHandler, rxCase.bGhost);
        EXPECT_FALSE(xFacts.bGhostVisible);
        EXPECT_FALSE(xFacts.bHasGhostMarker) << "the ghost has no model to carry a tag marker";
        EXPECT_FALSE(xFacts.bAwarenessBit24);
    }
    // Without a local player its own fact turns false, while the partner's ghost handler is still
    // found. The two lookups are independent.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ZT_HUD_Marker_Neighbours::LKPFacts xFacts;
    rxM.GetLKPFacts(kuPartner, xFacts);
    EXPECT_FALSE(xFacts.bHasLocalPlayerActor);
    EXPECT_TRUE(xFacts.bHasGhostHandler);
}

// The AI-state text's detection facts: the local player's info's client
// update, the percentage clamped and an exposure that is not a number 0.
TEST_F(GhostWorldAnswers, TheAIStatesDetectionFactsFromThePlayersInfo)
{
    // Used in the last row. A NaN fails every ordered comparison, so a plain range check could let
    // it through.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int iLevel;
        float fFraction;
        unsigned int uPercent;
        float fExposure;
    } const axCases[] = {
        {0, 0.0f, 0u, 0.0f},
        {40, 0.25f, 40u, 0.25f},
        {100, 1.0f, 100u, 1.0f},
        {250, 1.5f, 100u, 1.5f},
        {-7, fNaN, 0u, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iLevel);
        Update(*m_pxOwnInfo, kuOwnActor, Tolva_Vector_3(), rxCase.iLevel, rxCase.fFraction);
        // A new Facts for each row, so nothing can be carried over from the row before.
        ZT_HUD_AI_StateNeighbours::Facts xFacts;
        ZT_HUD_AI_StateNeighbours::Get().GetFacts(xFacts);
        EXPECT_TRUE(xFacts.bHasPlayerInfo);
        EXPECT_EQ(xFacts.uDetectionPercent, rxCase.uPercent);
        EXPECT_FLOAT_EQ(xFacts.fExposure, rxCase.fExposure);
    }
    // Only the local player's own info counts.
    Update(*m_pxPartnerInfo, kuPartner, Tolva_Vector_3(), 90, 0.5f);
    ZT_HUD_AI_StateNeighbours::Facts xFacts;
    ZT_HUD_AI_StateNeighbours::Get().GetFacts(xFacts);
    EXPECT_EQ(xFacts.uDetectionPercent, 0u);
}
// The maps' threat state: the local player's general AI state (4 without a
// player object), its actor's last-known-position state (triangulating while
// not 0, triangulated at 3), the HUD handler's AI flags and LKP value; the
// full-screen map's selection is kept by the live HUD handler.
// The HUD handler reads an actor's triangulation from its client player
// info's last update: the first detection value is the last known
// position's percentage, the detection level the player's.
TEST_F(GhostWorldAnswers, TheHUDHandlersTriangulationIsThePlayerInfosDetectionValues)
{
    // Removes a replacement another test may have set, so that Get returns the default answers.
    ZT_Actor_HUDHandler_Neighbours::Set(nullptr);
    ZT_Actor_HUDHandler_Neighbours& rxN = ZT_Actor_HUDHandler_Neighbours::Get();
    struct Case
    {
        int iLKP, iPlayer;
    } const axCases[] = {{0, 0}, {40, 70}, {100, 100}, {35, 0}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.iLKP);
        // Filled in by hand because the fixture's Update helper does not set the first detection
        // value.
        ZT_PlayerInfo_UpdatePayload xPayload;
        xPayload.m_uPuppetGuid = kuOwnActor;
        xPayload.m_iDetectionFirst = rxCase.iLKP;
        xPayload.m_iDetectionLevel = rxCase.iPlayer;
        xPayload.m_fDetectionFraction = 0.5f;
        m_pxOwnInfo->ProcessClientUpdate(xPayload, 0.0f);
        // Looked up by actor and returned by value, so a later update does not change these facts.
        ZT_Actor_HUDHandler_Neighbours::TriangulationFacts const xFacts = rxN.GetTriangulation(*m_pxOwn);
        EXPECT_TRUE(xFacts.bFound);
        EXPECT_FLOAT_EQ(xFacts.fLKPPercentage, static_cast<float>(rxCase.iLKP));
        EXPECT_FLOAT_EQ(xFacts.fPlayerPercentage, static_cast<float>(rxCase.iPlayer));
        EXPECT_FALSE(xFacts.bWarning) << "the client player info carries no warning flag";
        // The detection fraction is kept by the info as its located value, apart from the two
        // percentages.
        EXPECT_FLOAT_EQ(m_pxOwnInfo->GetLocatedValue(), 0.5f);
    }
    EXPECT_FALSE(rxN.GetTriangulation(*m_pxSoldier).bFound) << "an actor without a player info";
    // The partner's info is its own: nothing of the local player's.
    EXPECT_FLOAT_EQ(rxN.GetTriangulation(*m_pxPartner).fLKPPercentage, 0.0f);
}

TEST_F(GhostWorldAnswers, TheMapsThreatTriangulationAndRememberedSelection)
{
    ZT_Actor_Map_Neighbours::Set(nullptr);
    ZT_Actor_MainMap_Neighbours::Set(nullptr);
    ZT_Actor_Map_Neighbours& rxMap = ZT_Actor_Map_Neighbours::Get();
    ZT_Actor_MainMap_Neighbours& rxMain = ZT_Actor_MainMap_Neighbours::Get();
    struct Case
    {
        unsigned char ucState;
        bool bTriangulating, bTriangulated;
    } const axCases[] = {{0, false, false}, {1, true, false}, {3, true, true}, {4, true, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(static_cast<int>(rxCase.ucState));
        ZT_Message_Actor_ClientUpdate xUpdate;
        xUpdate.m_ucLastKnownPositionState = rxCase.ucState;
        // The update carries the actor's health as well, so it is set to the 100 the actor already
        // has.
        xUpdate.m_xPhysicalObject.fHealth = 100.0f;
        m_pxOwn->ProcessClientUpdate(xUpdate, 0.0f, false);
        // The small map and the full-screen map have separate neighbour classes with differently
        // named questions, and both must give the same answer for a state.
        EXPECT_EQ(rxMap.IsAITriangulatingPlayer(), rxCase.bTriangulating);
        EXPECT_EQ(rxMap.HasAITriangulatedPlayer(), rxCase.bTriangulated);
        EXPECT_EQ(rxMain.IsBeingTriangulated(), rxCase.bTriangulating);
        EXPECT_EQ(rxMain.IsTriangulated(), rxCase.bTriangulated);
    }
    EXPECT_EQ(rxMap.GetGeneralThreatState(), static_cast<unsigned int>(m_pxPlayer->AIThreat_GetGeneralState()));
    EXPECT_EQ(rxMain.GetGeneralThreatState(), static_cast<unsigned int>(m_pxPlayer->AIThreat_GetGeneralState()));

    // The first argument is the alert flag and the second the attacking flag. Setting one at a
    // time shows that each getter reads its own.
    ZT_Actor_HUDEventDisplays::SetAIAwareness(true, false);
    EXPECT_TRUE(rxMap.IsAIAlert());
    EXPECT_FALSE(rxMap.IsAIAttacking());
    ZT_Actor_HUDEventDisplays::SetAIAwareness(false, true);
    EXPECT_FALSE(rxMap.IsAIAlert());
    EXPECT_TRUE(rxMap.IsAIAttacking());
    // The flags are static and would otherwise stay set for later tests.
    ZT_Actor_HUDEventDisplays::SetAIAwareness(false, false);
    // This value is static too, so the old one is kept and put back after the check.
    float const fLKP = ZT_HUD_ConsoleStatics::s_fLKPTriangulationValue;
    ZT_HUD_ConsoleStatics::s_fLKPTriangulationValue = 0.75f;
    EXPECT_FLOAT_EQ(rxMap.GetLKPTriangulationValue(), 0.75f);
    ZT_HUD_ConsoleStatics::s_fLKPTriangulationValue = fLKP;

    // The selection round-trips through the live HUD handler, dot first on the way back.
    unsigned int uDot = 1, uObjective = 2;
    // With no HUD handler alive there is nowhere to keep the selection, and it is dropped. The
    // pair 401 and 402 does not turn up once a handler exists.
    rxMain.StoreSelection(401, 402);
    EXPECT_FALSE(rxMain.GetStoredSelection(uDot, uObjective)) << "no live HUD handler keeps it";
    // Constructing the handler makes it the live one. It refers to the local player's actor, and
    // as a local it is gone before TearDown destroys that actor.
    ZT_Actor_HUDHandler xHandler(*m_pxOwn);
    ASSERT_EQ(ZT_Actor_HUDHandler::GetLive(), &xHandler);
    EXPECT_FALSE(rxMain.GetStoredSelection(uDot, uObjective)) << "nothing stored yet";
    // When nothing is stored the outputs keep their old values, so a caller must look at the
    // result first.
    EXPECT_EQ(uDot, 1u);
    rxMain.StoreSelection(501, 601);
    ASSERT_TRUE(rxMain.GetStoredSelection(uDot, uObjective));
    // The order is reversed between the two calls: StoreSelection(501, 601) comes back with the
    // dot as 601 and the objective as 501.
    EXPECT_EQ(uDot, 601u);
    EXPECT_EQ(uObjective, 501u);

    ZT_Game_Core::SetLocalPlayer(nullptr);
    // The two maps differ here: without a player the small map answers 4 and the full-screen map
    // 0.
    EXPECT_EQ(rxMap.GetGeneralThreatState(), 4u) << "no player object";
    EXPECT_EQ(rxMain.GetGeneralThreatState(), 0u);
    EXPECT_FALSE(rxMap.IsAITriangulatingPlayer());
}
// Widgets that are all there and an LKP marker whose facts show it.
class ShowingMarker : public ZT_HUD_Marker_Neighbours
{
public:
    // Counts the marker draws, which are the one visible result the test looks at.
    int iDrawn = 0;
    bool bShow = true;
    // Every widget is reported as an image, the distance text's too. That wrong kind does not stop
    // the marker widget from being drawn.
    unsigned int FindWidget(unsigned int, unsigned int, bool) override { return kuWidgetImage; }
    void SetWidgetColour(unsigned int, unsigned int, Tolva_RGBA const&) override {}
    void SetWidgetTexture(unsigned int, unsigned int, int) override {}
    void SetWidgetText(unsigned int, unsigned int, wchar_t const*) override {}
    bool ClampToScreenArea(unsigned int, Tolva_Vector_3 const&, ZT_Maths::ScreenClamp&) override { return true; }
    void DrawMarkerWidget(unsigned int, unsigned int, float, float) override { ++iDrawn; }
    void PublishIcon(float, float, float) override {}
    bool IsAdversarialMP() override { return false; }
    bool IsRadarEnabled() override { return true; }
    void GetLKPFacts(unsigned int, LKPFacts& rx) override
    {
        // Clears whatever the caller had before setting the flags, so the answer depends on bShow
        // alone.
        rx = LKPFacts();
        rx.bHasLocalPlayerActor = rx.bHasActor = rx.bHasGhostHandler = rx.bHasPlayerInfo = true;
        // These two are the facts the test switches. The four above stay true, so hiding is not
        // caused by a lost actor or handler.
        rx.bHasGhostMarker = rx.bGhostVisible = bShow;
    }
};

// The marker command's ghost-image kind draws the HUD handler's actor's
// ghost marker; the objective tracker's kind draws nothing yet.
TEST_F(GhostWorldAnswers, TheMarkerCommandDrawsThePlayersGhostMarker)
{
    // Declared first, so it outlives both HUD handlers made below.
    ShowingMarker xWidgets;
    ZT_HUD_Marker_Neighbours::Set(&xWidgets);
    ZT_HUD_MarkerNeighbours::Set(nullptr);
    ZT_Actor_HUDHandler xHandler(*m_pxOwn);
    // The ghost handler is fetched from the actor's own slot and stays owned by the actor. It is
    // the one the marker command reaches through the HUD handler.
    ZT_Actor_GhostImageHandler* const pxGhost = ZT_ClientActor_GhostImage::Of(m_pxOwn->GetHandler(ZT_ClientActor_HandlerKind::GhostImage));
    ASSERT_NE(pxGhost, nullptr);
    using Kind = ZT_HUD_MarkerNeighbours::Kind;
    ZT_HUD_MarkerNeighbours& rxN = ZT_HUD_MarkerNeighbours::Get();
    // The facts are read in Update, and RenderKind draws from what that update decided. Without
    // this call the marker would not have seen that it should show.
    pxGhost->Update();
    rxN.RenderKind(xHandler, Kind::GhostImageMarker);
    EXPECT_EQ(xWidgets.iDrawn, 1);
    rxN.RenderKind(xHandler, Kind::ObjectiveTracker);
    EXPECT_EQ(xWidgets.iDrawn, 1) << "the objective tracker draws nothing yet";
    // Facts that hide it: the next update hides the marker.
    xWidgets.bShow = false;
    pxGhost->Update();
    rxN.RenderKind(xHandler, Kind::GhostImageMarker);
    EXPECT_EQ(xWidgets.iDrawn, 1);
    // An actor with no ghost slot (the soldier) draws none.
    xWidgets.bShow = true;
    ZT_Actor_HUDHandler xSoldiersHandler(*m_pxSoldier);
    rxN.RenderKind(xSoldiersHandler, Kind::GhostImageMarker);
    EXPECT_EQ(xWidgets.iDrawn, 1);
    // The widgets are a local of this test, so the pointer to them is taken away before they go
    // out of scope.
    ZT_HUD_Marker_Neighbours::Set(nullptr);
}
} // namespace zt_actor_ghostimage_worldanswers_test
