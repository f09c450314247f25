// The scope aid's default answers from the real local player, its switches,
// the client entities, the engine's line tests, the game mode and the
// mission.
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_ScopeAidNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopeAid_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_hud_scopeaid_worldanswers_test
{
using N = ZT_HUD_ScopeAid_Neighbours;
// The player record and the actor it controls have different guids, so a test can tell which of
// the two an answer reports. The guid 13299 used further down belongs to none of these three.
constexpr unsigned int kuPlayerInfo = 13210, kuPlayerActor = 13211, kuSoldier = 13212;

// Builds a player whose actor stands at the origin and an AI soldier 30 units away along z. The
// player is not made the local one here: a test that needs that calls SetLocalPlayer itself, which
// leaves the first test free to check the answer without one.
class ScopeAidWorldAnswers : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        // Drops any replacement another test installed, so that N::Get() gives the default
        // answers.
        N::Set(nullptr);
        // The three switches are shared by the whole process. They are saved before a test changes
        // them and put back in TearDown, or later tests would run with the last values set here.
        m_bOption = ZT_FrontEnd_Options_Game::GetWorkingCopy().m_bAimAssist;
        m_bSetting = ZT_Settings::s_xGame.m_bAimAssist;
        m_bAssist = ZT_Settings::GetDifficulty().GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_TARGET_ASSIST);
        m_pxActor = MakeActor(kuPlayerActor, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        m_pxSoldier = MakeActor(kuSoldier, Tolva_Vector_3(0.0f, 0.0f, 30.0f));
        m_pxSoldier->SetRoleFlag(ZT_ClientEntity_Actor::kuRoleAI, true);
        m_pxPlayer = std::make_unique<ZT_Player>(kuPlayerInfo);
        // The player is handed a raw pointer while the fixture keeps ownership, so the actor has
        // to outlive the player.
        m_pxPlayer->SetActor(kuPlayerActor, m_pxActor.get());
    }
    void TearDown() override
    {
        // The order matters: the global pointer to the player is cleared before the player is
        // freed, the player goes before the actor it points to, and all of them go while the base
        // fixture is still up.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        m_pxPlayer.reset();
        m_pxSoldier.reset();
        m_pxActor.reset();
        ZT_FrontEnd_Options_Game::GetWorkingCopy().m_bAimAssist = m_bOption;
        ZT_Settings::s_xGame.m_bAimAssist = m_bSetting;
        ZT_Settings::GetDifficulty().SetTargetAssist(m_bAssist);
        // One row of the switch table turns this render system off. Turning it on here covers a
        // test that stops at a failed ASSERT in that row.
        Tolva_Render::SetSystemEnabled(19, true);
        // Without this a selected camera would carry over, and the check that the position falls
        // back to the actor's would depend on test order.
        Tolva_Camera::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    static std::unique_ptr<ZT_ClientEntity_Actor> MakeActor(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        auto pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, uGuid);
        pxActor->InitialiseHealth(100.0f);
        pxActor->TeleportTo(rxAt, Tolva_Matrix_3x3());
        return pxActor;
    }
    // Members are destroyed in reverse order of declaration, so with the player declared last it
    // still goes before its actor if TearDown did not release them.
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor, m_pxSoldier;
    std::unique_ptr<ZT_Player> m_pxPlayer;
    bool m_bOption = false, m_bSetting = false, m_bAssist = false;
};

TEST_F(ScopeAidWorldAnswers, ThePlayersFactsAndTheThreeAssistSwitches)
{
    N& rxN = N::Get();
    N::Player xPlayer;
    EXPECT_FALSE(rxN.GetPlayer(xPlayer)) << "no local player";
    ZT_Game_Core::SetLocalPlayer(m_pxPlayer.get());
    ASSERT_TRUE(rxN.GetPlayer(xPlayer));
    // This is the guid of the controlled actor, 13211, not that of the player record, 13210.
    EXPECT_EQ(xPlayer.uGuid, kuPlayerActor);
    EXPECT_FLOAT_EQ(xPlayer.xCamera.z, 0.0f) << "no camera yet: where the actor stands";
    EXPECT_FALSE(xPlayer.bRagdoll);
    EXPECT_FALSE(xPlayer.bAimingThroughScope);
    EXPECT_FALSE(xPlayer.bScopePageOpen) << "no scope page is loaded";
    EXPECT_FALSE(xPlayer.bHasHeartRateHandler);
    EXPECT_FALSE(xPlayer.bHasCurrentItem);
    EXPECT_FALSE(xPlayer.bScopeRecoiling);
    // Once a camera is selected its position takes over from the actor's. The actor is still at
    // the origin, so 1.5 and -2 can only have come from the camera.
    Tolva_Camera::SelectCamera(0);
    Tolva_Camera::SetPosition(Tolva_Vector_3(0.0f, 1.5f, -2.0f));
    ASSERT_TRUE(rxN.GetPlayer(xPlayer));
    EXPECT_FLOAT_EQ(xPlayer.xCamera.y, 1.5f);
    EXPECT_FLOAT_EQ(xPlayer.xCamera.z, -2.0f);

    // The first row has everything on, and each switch is off in exactly one of the others.
    // Difficulty, option and setting go off in different rows, so mixing up any two of those three
    // fails a row.
    struct Case
    {
        bool bDifficulty, bOption, bSetting, bRender;
    } const axCases[] = {
        {true, true, true, true},
        {false, true, true, true},
        {true, false, true, false},
        {true, true, false, true},
    };
    for (Case const& rxCase : axCases)
    {
        // Message writes a bool as a word, so the second row is traced as falsetruetruetrue.
        SCOPED_TRACE(testing::Message() << rxCase.bDifficulty << rxCase.bOption << rxCase.bSetting << rxCase.bRender);
        ZT_Settings::GetDifficulty().SetTargetAssist(rxCase.bDifficulty);
        ZT_FrontEnd_Options_Game::GetWorkingCopy().m_bAimAssist = rxCase.bOption;
        ZT_Settings::s_xGame.m_bAimAssist = rxCase.bSetting;
        Tolva_Render::SetSystemEnabled(19, rxCase.bRender);
        // GetPlayer fills a snapshot, so it has to be asked again after the switches change. The
        // same xPlayer is reused, which means a field left unwritten would show the previous row's
        // value.
        ASSERT_TRUE(rxN.GetPlayer(xPlayer));
        EXPECT_EQ(xPlayer.bDifficultyAllowsAssist, rxCase.bDifficulty);
        EXPECT_EQ(xPlayer.bAimAssistOption, rxCase.bOption);
        EXPECT_EQ(xPlayer.bAimAssistSetting, rxCase.bSetting);
        EXPECT_EQ(xPlayer.bRenderSystemEnabled, rxCase.bRender);
    }
}

TEST_F(ScopeAidWorldAnswers, TheEntitiesRaysShotModeAndMission)
{
    N& rxN = N::Get();
    ZT_Game_Core::SetLocalPlayer(m_pxPlayer.get());
    N::Entity xEntity;
    ASSERT_TRUE(rxN.GetEntity(kuSoldier, xEntity));
    EXPECT_EQ(xEntity.eKind, N::Kind::Actor);
    EXPECT_FLOAT_EQ(xEntity.fHealth, 100.0f);
    EXPECT_FLOAT_EQ(xEntity.xPosition.z, 30.0f);
    EXPECT_FALSE(xEntity.bRidesVehicle);
    // xEntity still holds the soldier from the successful call, so the kind None below proves that
    // a failed lookup clears the old answer.
    EXPECT_FALSE(rxN.GetEntity(13299, xEntity));
    EXPECT_EQ(xEntity.eKind, N::Kind::None);
    EXPECT_FALSE(rxN.GetEntity(N::kuNoGuid, xEntity));
    EXPECT_FALSE(rxN.GetEntity(0, xEntity));
    // The target box is the line-of-sight bounds, else the body's: a soldier
    // with neither (a body without a shape) has none.
    N::Box xBox;
    // The soldier has no physics body yet at this point. The second try, after
    // CreatePhysicsObject, covers a body that exists but has no shape.
    EXPECT_FALSE(rxN.GetTargetBox(kuSoldier, false, false, xBox));
    ASSERT_TRUE(m_pxSoldier->CreatePhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC));
    EXPECT_FALSE(rxN.GetTargetBox(kuSoldier, false, false, xBox));
    EXPECT_FALSE(rxN.GetTargetBox(13299, false, false, xBox));
    // The first flag makes the guid be looked up as a container, so even an existing soldier's
    // guid finds nothing.
    EXPECT_FALSE(rxN.GetTargetBox(kuSoldier, true, false, xBox)) << "no container of that guid";
    // Weak spots are a vehicle's: none on a soldier or on nothing.
    EXPECT_FALSE(rxN.HasIntactWeakSpot(kuSoldier, 0x1234u));
    EXPECT_FALSE(rxN.HasIntactWeakSpot(N::kuNoGuid, 0x1234u));

    // Nothing stands in the empty world's way; a ray of no length tests nothing.
    N::Ray xRay;
    // The ray starts one unit above the player's actor and runs along x. The soldier stands off to
    // the side at z = 30, and the actor itself is excluded by uIgnoreGuid, so a miss is the right
    // answer.
    xRay.xOrigin = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xRay.xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xRay.fLength = 50.0f;
    xRay.uIgnoreGuid = kuPlayerActor;
    N::Hit xHit;
    // A stale distance is planted so that kfNoHit afterwards shows a miss resets the result
    // instead of leaving it alone.
    xHit.fDistance = 3.0f;
    EXPECT_FALSE(rxN.TestEnvironment(xRay, xHit));
    EXPECT_EQ(xHit.fDistance, N::kfNoHit);
    EXPECT_FALSE(rxN.TestEntities(xRay, xHit));
    EXPECT_EQ(xHit.uEntity, N::kuNoGuid);
    xRay.fLength = 0.0f;
    EXPECT_FALSE(rxN.TestEnvironment(xRay, xHit));

    // The player holds no firearm: nothing is modelled.
    ZT_Ballistics_ScopeAidNodeHandler xHandler;
    N::Shot xShot;
    // Set beforehand for the same reason: ModelShot has to clear the shot even when there is
    // nothing to model.
    xShot.bImpact = true;
    rxN.ModelShot(xHandler, false, xShot);
    EXPECT_FALSE(xShot.bImpact);
    EXPECT_EQ(xShot.uEntityHit, N::kuNoGuid);

    // The answer is compared with what the current mode object says rather than with a constant,
    // so the check holds whichever mode is set.
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(uMode);
    ASSERT_NE(pxMode, nullptr);
    EXPECT_EQ(rxN.GameModeSupportsScopeAidTargeting(), pxMode->SupportsScopeAidTargetting());
    EXPECT_EQ(rxN.GetBaseMissionHash(), ZT_Settings::GetBaseMissionHashID());
}
// A widget that counts its renders in the pass drawn and keeps where it was put.
struct CountingWidget : Tolva_GUIMenu_Root
{
    int iRenders = 0;
    unsigned int uPass = 0;
    // Only records the call and does not pass it to the base class, so the count rises without
    // anything being drawn. uPass keeps the latest pass.
    void Render(unsigned int uMode) override
    {
        ++iRenders;
        uPass = uMode;
    }
};

// The marker, its reference frame and the corners are the in-game front
// end's stored widgets (pages 3 and 9); without them nothing is drawn.
TEST_F(ScopeAidWorldAnswers, TheMarkerAndCornersDrawThroughTheStoredWidgets)
{
    N& rxN = N::Get();
    // The stored widgets are static state, so the table is emptied first to make sure the checks
    // below really run without any.
    ZT_FrontEnd_InGame::Test_Reset();
    ZT_Maths::ScreenClamp xClamp;
    EXPECT_FALSE(rxN.ClampMarker(Tolva_Vector_3(0.0f, 0.0f, 10.0f), xClamp));
    EXPECT_EQ(rxN.GetMarkerImageSize().x, 0.0f);
    // Neither draw call has an expectation after it: with no widget stored, they only have to
    // return.
    rxN.DrawMarker(1.0f, 2.0f);
    rxN.DrawCorner(0, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(rxN.GetViewportHeight(), static_cast<float>(Tolva_GUIMenu_System::GetViewportHeight()));

    CountingWidget xMarker, xFrame, axCorners[4];
    // Width and height differ, so swapping the two in GetMarkerImageSize would fail.
    xMarker.SetVirtualScreenRect(Tolva_Bounding_Rectangle(0.0f, 0.0f, 16.0f, 8.0f));
    xFrame.SetVirtualScreenRect(Tolva_Bounding_Rectangle(0.0f, 0.0f, 1280.0f, 720.0f));
    // Casts plain numbers to the stored widget and page types. The marker is 24 on page 3, the
    // reference frame 42 on page 9, and the corners are 26 to 29 on page 3.
    auto const Store = [](int iWidget, int iPage, Tolva_GUIMenu_Root* pxWidget) {
        ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(iWidget), static_cast<GUIMENU_ID>(iPage), pxWidget);
    };
    // The marker goes in alone first, which leaves the missing frame as the reason the next clamp
    // fails.
    Store(24, 3, &xMarker);
    EXPECT_FALSE(rxN.ClampMarker(Tolva_Vector_3(0.0f, 0.0f, 10.0f), xClamp)) << "no reference frame";
    Store(42, 9, &xFrame);
    for (int i = 0; i < 4; ++i)
        Store(26 + i, 3, &axCorners[i]);
    Tolva_Camera::SelectCamera(0);
    EXPECT_TRUE(rxN.ClampMarker(Tolva_Vector_3(0.0f, 0.0f, 10.0f), xClamp));
    Tolva_Vector_2 const xSize = rxN.GetMarkerImageSize();
    EXPECT_FLOAT_EQ(xSize.x, 16.0f);
    EXPECT_FLOAT_EQ(xSize.y, 8.0f);
    rxN.DrawMarker(100.0f, 50.0f);
    EXPECT_EQ(xMarker.iRenders, 1);
    EXPECT_EQ(xMarker.uPass, 2u);
    // Runs one index past the last corner on purpose. The corners are placed 40 apart so that each
    // widget's rectangle shows which index drew it.
    for (unsigned int u = 0; u < 5; ++u)
        rxN.DrawCorner(u, 40.0f * static_cast<float>(u), 30.0f, 5.0f);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(axCorners[i].iRenders, 1) << "each corner once; a fifth draws nothing";
        EXPECT_EQ(axCorners[i].uPass, 2u);
        // The position is the centre and the size is half the side: corner 2 is drawn at (80, 30)
        // with 5, so its left edge is 75 and its bottom edge 35.
        Tolva_Bounding_Rectangle const xRect = axCorners[i].GetScaledWorldBounds();
        EXPECT_FLOAT_EQ(xRect.x0, 40.0f * static_cast<float>(i) - 5.0f);
        EXPECT_FLOAT_EQ(xRect.y1, 35.0f);
    }
    // The table holds raw pointers to widgets on this test's stack, so it has to be emptied before
    // they go out of scope.
    ZT_FrontEnd_InGame::Test_Reset();
}
} // namespace zt_hud_scopeaid_worldanswers_test
