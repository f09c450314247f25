// The awareness neighbours' default answers from real client actors, the
// local player, the difficulty, the current camera and the line test, and
// the awareness system running on them.
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zt_hud_awareness_worldanswers_test
{
using N = ZT_HUD_Awareness_Neighbours;
// The tests also use 12878 and 12879 as guids that name no actor, so a new fixture actor must not
// take either of them.
constexpr unsigned int kuPlayerGuid = 12860;
constexpr unsigned int kuPlayerActor = 12861;
constexpr unsigned int kuSoldier = 12862;
constexpr unsigned int kuBystander = 12863;

// Sets one scene for every test here: the player's actor at the origin, an AI soldier at z = 10
// and an AI bystander at z = -10. The camera sits one unit above the origin and faces +z, so the
// soldier is in front of it and the bystander behind. Tests that expect z = 10 or a failed
// projection rely on this layout.
class AwarenessWorldAnswers : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        // The base fixture comes up before any actor is made, and TearDown releases the actors
        // before taking it down again.
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        N::Set(nullptr);
        ZT_HUD_AwarenessSystem::Test_Reset();
        Tolva_Camera::SelectCamera(0);
        Tolva_Camera::SetPosition(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
        // The default matrix leaves the camera facing +z, which the forward check and the
        // on-camera cases depend on.
        Tolva_Camera::SetOrientation(Tolva_Matrix_3x3());
        m_pxPlayerActor = MakeActor(kuPlayerActor, Tolva_Vector_3(0.0f, 0.0f, 0.0f), false);
        m_pxSoldier = MakeActor(kuSoldier, Tolva_Vector_3(0.0f, 0.0f, 10.0f), true);
        m_pxBystander = MakeActor(kuBystander, Tolva_Vector_3(0.0f, 0.0f, -10.0f), true);
        m_pxPlayer = std::make_unique<ZT_Player>(kuPlayerGuid);
        // The player gets both the guid and a raw pointer here, while m_pxPlayerActor keeps
        // ownership. The actor therefore has to outlive the player's use of it.
        m_pxPlayer->SetActor(kuPlayerActor, m_pxPlayerActor.get());
        ZT_Game_Core::SetLocalPlayer(m_pxPlayer.get());
    }
    void TearDown() override
    {
        // Release runs from borrower to owner: the game core lets go of the player, then the
        // player goes, then the actor it points to. Resetting the actor first would leave the
        // player holding a dangling pointer. A test may already have reset the soldier, and a
        // second reset of an empty pointer does nothing.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        m_pxPlayer.reset();
        m_pxSoldier.reset();
        m_pxBystander.reset();
        m_pxPlayerActor.reset();
        ZT_HUD_AwarenessSystem::Test_Reset();
        Tolva_Camera::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // Builds an actor with 100 health, standing at rxAt, and hands ownership to the caller. The AI
    // role flag is what separates the soldier and the bystander from the player's actor in the
    // bAIActor checks.
    static std::unique_ptr<ZT_ClientEntity_Actor> MakeActor(unsigned int uGuid, Tolva_Vector_3 const& rxAt, bool bAI)
    {
        auto pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, uGuid);
        pxActor->InitialiseHealth(100.0f);
        pxActor->TeleportTo(rxAt, Tolva_Matrix_3x3());
        pxActor->SetRoleFlag(ZT_ClientEntity_Actor::kuRoleAI, bAI);
        return pxActor;
    }
    // The server's word that the actor is alert (and still in health).
    static void Alert(ZT_ClientEntity_Actor& rxActor, unsigned int uState)
    {
        ZT_Message_Actor_ClientUpdate xUpdate;
        xUpdate.m_uAlertState = uState;
        // The message carries health and position beside the alert state, so both are filled with
        // what the tests go on to expect: 100 health and the place where the actor already stands.
        xUpdate.m_xPhysicalObject.fHealth = 100.0f;
        xUpdate.m_xPhysicalObject.xPosition = rxActor.GetCurrentPosition();
        rxActor.ProcessClientUpdate(xUpdate, 0.0f, false);
    }
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxPlayerActor, m_pxSoldier, m_pxBystander;
    std::unique_ptr<ZT_Player> m_pxPlayer;
};

TEST_F(AwarenessWorldAnswers, TheFactsOfRealActorsThePlayerAndTheCamera)
{
    N& rxN = N::Get();
    Alert(*m_pxSoldier, 2);
    // The tag is set on the actor as a property, apart from the client update that made it alert.
    // Only the soldier gets one, so the bystander's and the player actor's bTagged must stay
    // false.
    m_pxSoldier->SetProperty(ZT_ClientEntity_PhysicalObject::kuPropTagged, Tolva_Any_Type(true), Tolva_Any_Type());

    unsigned int const* puGuids = nullptr;
    // The count is asserted because the next line copies three guids through the returned pointer,
    // and a shorter list would be read past its end.
    ASSERT_EQ(rxN.GetActors(puGuids), 3u);
    std::vector<unsigned int> xListed(puGuids, puGuids + 3);
    // Sorting the copy keeps the check independent of the order in which the actors are listed.
    std::sort(xListed.begin(), xListed.end());
    EXPECT_EQ(xListed, (std::vector<unsigned int>{kuPlayerActor, kuSoldier, kuBystander}));
    EXPECT_EQ(rxN.GetVehicles(puGuids), 0u);
    EXPECT_EQ(rxN.GetTraps(puGuids), 0u);
    EXPECT_EQ(rxN.FindTarget(N::kuNoGuid), nullptr);
    EXPECT_EQ(rxN.FindTarget(12879), nullptr);

    struct Case
    {
        unsigned int uGuid;
        bool bAI, bAlert, bTagged;
        float fZ;
        bool bOnCamera; // in front of the camera looking down +z
    } const axCases[] = {
        {kuSoldier, true, true, true, 10.0f, true},
        {kuBystander, true, false, false, -10.0f, false},
        {kuPlayerActor, false, false, false, 0.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uGuid);
        N::Target const* const pxTarget = rxN.FindTarget(rxCase.uGuid);
        ASSERT_NE(pxTarget, nullptr);
        EXPECT_EQ(pxTarget->eKind, N::Kind::Actor);
        EXPECT_EQ(pxTarget->bAIActor, rxCase.bAI);
        EXPECT_EQ(pxTarget->bAlert, rxCase.bAlert);
        EXPECT_EQ(pxTarget->bTagged, rxCase.bTagged);
        EXPECT_FLOAT_EQ(pxTarget->fHealth, 100.0f);
        EXPECT_FLOAT_EQ(pxTarget->xPosition.z, rxCase.fZ);
        EXPECT_FALSE(pxTarget->bInVehicle);
        // Holds for the soldier too: it is tagged through its property, yet no tagger is reported
        // for it.
        EXPECT_EQ(pxTarget->uTagger, N::kuNoGuid);
        float fHeight = 0.0f;
        // The return value tells whether the point projects at all. At z = 10 it does; at z = -10,
        // behind the camera, and at z = 0, level with it in depth, it does not.
        EXPECT_EQ(rxN.ProjectHeight(pxTarget->xPosition, fHeight), rxCase.bOnCamera);
        if (rxCase.bOnCamera)
            EXPECT_GT(fHeight, 0.0f);
    }
    // Nearer stands taller on screen.
    float fNear = 0.0f, fFar = 0.0f;
    // Asserted rather than expected, since both heights are compared again with the batch results
    // further down.
    ASSERT_TRUE(rxN.ProjectHeight(Tolva_Vector_3(0.0f, 0.0f, 5.0f), fNear));
    ASSERT_TRUE(rxN.ProjectHeight(Tolva_Vector_3(0.0f, 0.0f, 50.0f), fFar));
    EXPECT_GT(fNear, fFar);

    // The batches answer as the single asks do, unknown guids null, and a
    // later single ask leaves the batch's answers alone.
    unsigned int const auGuids[] = {kuSoldier, 12879, kuBystander, N::kuNoGuid, kuPlayerActor};
    N::Target const* apxTargets[5] = {};
    rxN.FindTargets(auGuids, 5, apxTargets);
    ASSERT_EQ(rxN.FindTarget(kuPlayerActor)->xPosition.z, 0.0f);
    Tolva_Vector_3 axPositions[5];
    float afHeights[5] = {};
    for (unsigned int u = 0; u < 5; ++u)
    {
        SCOPED_TRACE(auGuids[u]);
        N::Target const* const pxSingle = rxN.FindTarget(auGuids[u]);
        // Both answers must be null or both set. Stopping on a mismatch also protects the reads
        // through apxTargets[u] below.
        ASSERT_EQ(apxTargets[u] == nullptr, pxSingle == nullptr);
        if (!pxSingle)
            continue;
        EXPECT_EQ(apxTargets[u]->bAIActor, pxSingle->bAIActor);
        EXPECT_EQ(apxTargets[u]->bAlert, pxSingle->bAlert);
        EXPECT_EQ(apxTargets[u]->bTagged, pxSingle->bTagged);
        EXPECT_EQ(apxTargets[u]->xPosition.z, pxSingle->xPosition.z);
        axPositions[u] = pxSingle->xPosition;
    }
    // Slots 1 and 3 belong to the unknown guids, so the loop left them unfilled. With the near and
    // far points put in, the z values run 10, 5, -10, 50, 0, a mix of points that project and
    // points that do not.
    axPositions[1] = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
    axPositions[3] = Tolva_Vector_3(0.0f, 0.0f, 50.0f);
    // The batch has no return value per point, so a negative height marks one that does not
    // project, here slots 2 and 4. The heights start at zero, which satisfies neither outcome, so
    // a slot left unwritten would fail.
    rxN.ProjectHeights(axPositions, 5, afHeights);
    for (unsigned int u = 0; u < 5; ++u)
    {
        SCOPED_TRACE(u);
        float fSingle = 0.0f;
        if (rxN.ProjectHeight(axPositions[u], fSingle))
            EXPECT_FLOAT_EQ(afHeights[u], fSingle);
        else
            EXPECT_LT(afHeights[u], 0.0f);
    }
    EXPECT_FLOAT_EQ(afHeights[1], fNear);
    EXPECT_FLOAT_EQ(afHeights[3], fFar);

    N::Player xPlayer;
    rxN.GetPlayer(xPlayer);
    EXPECT_EQ(xPlayer.uPlayerGuid, kuPlayerGuid);
    EXPECT_TRUE(xPlayer.bHasActor);
    EXPECT_EQ(xPlayer.uActorGuid, kuPlayerActor);
    EXPECT_FALSE(xPlayer.bAimingThroughScope);
    EXPECT_FALSE(xPlayer.bAimingThroughBins);

    EXPECT_FLOAT_EQ(rxN.GetCameraPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(rxN.GetCameraForward().z, 1.0f);
    // Nothing stands in the empty world's way.
    bool bEnvironment = true;
    // bEnvironment starts true so that the false expected below has to be written by the line test
    // itself.
    unsigned int uEntity = 0;
    // The line runs from the camera along +x for 20 units, while the actors all stand on the z
    // axis, so none of them lies on it.
    rxN.TestLOS(Tolva_Vector_3(0.0f, 1.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 20.0f, kuPlayerActor, bEnvironment, uEntity);
    EXPECT_FALSE(bEnvironment);
    EXPECT_EQ(uEntity, N::kuNoGuid);
    EXPECT_FALSE(rxN.IsScreenTaken());
}

TEST_F(AwarenessWorldAnswers, TheDifficultysSwitchesAndTheGameMode)
{
    N& rxN = N::Get();
    ZT_Difficulty const& rxDifficulty = ZT_Settings::s_xGame.GetDifficulty();
    struct Case
    {
        unsigned int uHash;
        ZT_DIFFICULTY_HUD eOption;
    } const axCases[] = {
        {ZT_HUD_AwarenessSystem::kuSwitchA, ZT_DIFFICULTY_HUD_AWARENESS_A},
        {ZT_HUD_AwarenessSystem::kuSwitchB, ZT_DIFFICULTY_HUD_AWARENESS_B},
        {ZT_HUD_AwarenessSystem::kuSwitchC, ZT_DIFFICULTY_HUD_TAG_INFORMATION},
        {ZT_HUD_AwarenessSystem::kuSwitchD, ZT_DIFFICULTY_HUD_TAG_SILHOUETTES},
    };
    for (Case const& rxCase : axCases)
    {
        bool const bOn = rxDifficulty.GetHUDOption(rxCase.eOption);
        // The default passed in is the opposite of the stored option, so an answer that merely
        // fell back to it would fail. With the option on, the default is false and the answer must
        // still be true.
        EXPECT_EQ(rxN.GetDifficultySwitch(rxCase.uHash, !bOn), bOn) << std::hex << rxCase.uHash;
    }
    // A name the difficulty does not keep answers its default.
    EXPECT_TRUE(rxN.GetDifficultySwitch(0x12345678u, true));
    // Asked with both defaults, because a fixed answer would match one of them by chance.
    EXPECT_FALSE(rxN.GetDifficultySwitch(0x12345678u, false));
    // The sample game is single player: no team game, no co-op.
    EXPECT_FALSE(rxN.IsTeamBasedMode());
    EXPECT_FALSE(rxN.IsCoop());
    EXPECT_FALSE(rxN.IsAdversarialMP());
}

TEST_F(AwarenessWorldAnswers, AnAlertSoldierGetsItsIndicatorAndAPassiveOneNone)
{
    // Switch D as the difficulty keeps it decides whether any indicator is
    // made at all.
    bool const bSwitchD = ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_TAG_SILHOUETTES);
    ZT_HUD_AwarenessSystem::Tuning xTuning;
    xTuning.bExcludeFriendly = false; // the fixture's actors share one allegiance
    // The tuning is set by a static call, before the system is built and first updated.
    ZT_HUD_AwarenessSystem::Test_SetTuning(xTuning);
    Alert(*m_pxSoldier, 2);
    ZT_HUD_AwarenessSystem xSystem;
    xSystem.Update();
    // With switch D off this expects no indicator, and the two guarded blocks below are then
    // skipped.
    EXPECT_EQ(xSystem.FindIndicator(kuSoldier) != nullptr, bSwitchD);
    EXPECT_EQ(xSystem.FindIndicator(kuBystander), nullptr);   // passive
    EXPECT_EQ(xSystem.FindIndicator(kuPlayerActor), nullptr); // not an AI
    // This pass runs with the soldier's indicator already made, where the first one had to create
    // it.
    xSystem.Update();
    if (ZT_AwarenessIndicator const* const pxIndicator = xSystem.FindIndicator(kuSoldier))
    {
        // Its first update read the soldier where it stands.
        EXPECT_FLOAT_EQ(pxIndicator->GetPosition().z, 10.0f);
        EXPECT_EQ(pxIndicator->GetState(), ZT_AwarenessIndicator::AWARENESS_HIDDEN);
    }
    // The soldier gone, its indicator fades out to removal.
    m_pxSoldier.reset();
    xSystem.Update();
    // The requested state is read here, not the current one: removal is asked for first and
    // reached by fading. The guard also accepts an indicator that is already gone.
    if (ZT_AwarenessIndicator const* const pxIndicator = xSystem.FindIndicator(kuSoldier))
        EXPECT_EQ(pxIndicator->GetRequestedState(), ZT_AwarenessIndicator::AWARENESS_REMOVING);
}
TEST_F(AwarenessWorldAnswers, ThePlayersActorIsFoundByItsGuidWhenThePlayerHoldsNoPointer)
{
    // A spawned player knows its actor by guid until its client half is
    // handed to it: the answer finds the actor either way, and none for a
    // guid that names no actor.
    struct Case
    {
        unsigned int uActorGuid;
        bool bPointer;
        bool bHasActor;
    } const axCases[] = {
        {kuPlayerActor, true, true},
        {kuPlayerActor, false, true},
        {12878, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uActorGuid);
        // The second case passes the right guid with a null pointer, so the actor can only be
        // found by looking the guid up. No fixture actor has the third case's guid.
        m_pxPlayer->SetActor(rxCase.uActorGuid, rxCase.bPointer ? m_pxPlayerActor.get() : nullptr);
        // A fresh struct for each case keeps an earlier case's actor from showing through when
        // none is found.
        N::Player xPlayer;
        N::Get().GetPlayer(xPlayer);
        EXPECT_EQ(xPlayer.bHasActor, rxCase.bHasActor);
        // When no actor is found, the guid stays at the struct's default; the 12878 held by the
        // player is not passed on.
        EXPECT_EQ(xPlayer.uActorGuid, rxCase.bHasActor ? kuPlayerActor : N::Player().uActorGuid);
        if (rxCase.bHasActor)
            EXPECT_FLOAT_EQ(xPlayer.xActorPosition.z, 0.0f);
    }
    // The alert soldier gets its indicator with the player known by guid.
    bool const bSwitchD = ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(ZT_DIFFICULTY_HUD_TAG_SILHOUETTES);
    ZT_HUD_AwarenessSystem::Tuning xTuning;
    xTuning.bExcludeFriendly = false;
    ZT_HUD_AwarenessSystem::Test_SetTuning(xTuning);
    // The last case left the player with guid 12878, so the real guid has to be put back, still
    // without a pointer.
    m_pxPlayer->SetActor(kuPlayerActor, nullptr);
    Alert(*m_pxSoldier, 2);
    ZT_HUD_AwarenessSystem xSystem;
    xSystem.Update();
    EXPECT_EQ(xSystem.FindIndicator(kuSoldier) != nullptr, bSwitchD);
}
// What the soldiers' client updates tell of their brains: whom they target
// (the player's actor or another) and their investigation icon.
TEST_F(AwarenessWorldAnswers, TheBestThreatAndInvestigationIconOfTheClientUpdate)
{
    struct Case
    {
        unsigned int uBestThreat;
        // Worked through for 2: 2 << 3 is 16, and the neighbouring bits add 2 and 480, giving 498.
        // Shifting 498 right by 3 gives 62, whose low two bits are 2 again.
        unsigned int uInvestigationBits; // state bits C bits 3 and 4
        bool bTargetingPlayer;
        unsigned int uInvestigationState;
    } const axCases[] = {
        {kuPlayerActor, 0u, true, 0u},
        {kuBystander, 1u, false, 1u},
        {N::kuNoGuid, 2u, false, 2u},
        {kuPlayerActor, 3u, true, 3u},
    };
    for (Case const& rxCase : axCases)
    {
        // Traced by the bits because they differ in each case, while the player's actor is the
        // threat in two of them.
        SCOPED_TRACE(rxCase.uInvestigationBits);
        ZT_Message_Actor_ClientUpdate xUpdate;
        xUpdate.m_uAlertState = 2;
        xUpdate.m_uBestThreatGuid = rxCase.uBestThreat;
        // Neighbouring C bits (the alert icon below, aim-move type above) stay out of the state.
        xUpdate.m_uStateBitsC = (rxCase.uInvestigationBits << 3) | (1u << 1) | (15u << 5);
        xUpdate.m_xPhysicalObject.fHealth = 100.0f;
        xUpdate.m_xPhysicalObject.xPosition = m_pxSoldier->GetCurrentPosition();
        // The same soldier takes every update, so each must replace the last: the second case has
        // to turn bTargetingPlayer off again after the first turned it on.
        m_pxSoldier->ProcessClientUpdate(xUpdate, 0.0f, false);
        N::Target const* const pxTarget = N::Get().FindTarget(kuSoldier);
        ASSERT_NE(pxTarget, nullptr);
        EXPECT_EQ(pxTarget->bTargetingPlayer, rxCase.bTargetingPlayer);
        EXPECT_EQ(pxTarget->uInvestigationState, rxCase.uInvestigationState);
    }
    // The last known position is the local player's info's, as its client
    // update brought it.
    Tolva_Vector_3 xLKP(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(N::Get().GetLastKnownPosition(xLKP)) << "no player info yet";
    {
        // The info is made with the player's own guid, and the payload names the actor separately
        // as the puppet. The inner scope destroys the info before the final check.
        ZT_ClientEntity_PlayerInfo xInfo(kuPlayerGuid);
        ZT_PlayerInfo_UpdatePayload xPayload;
        xPayload.m_uPuppetGuid = kuPlayerActor;
        xPayload.m_xLastKnownPosition = Tolva_Vector_3(5.0f, 0.0f, 7.0f);
        xInfo.ProcessClientUpdate(xPayload, 0.0f);
        ASSERT_TRUE(N::Get().GetLastKnownPosition(xLKP));
        // xLKP started at 9 on every axis, so 5 and 7 can only have come from the payload.
        EXPECT_FLOAT_EQ(xLKP.x, 5.0f);
        EXPECT_FLOAT_EQ(xLKP.z, 7.0f);
    }
    // Without a local player nobody targets the player.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    N::Target const* const pxTarget = N::Get().FindTarget(kuSoldier);
    ASSERT_NE(pxTarget, nullptr);
    // The last update still names the player's actor as best threat, so the change from true to
    // false comes from the missing local player alone. The target itself is still found.
    EXPECT_FALSE(pxTarget->bTargetingPlayer);
}
} // namespace zt_hud_awareness_worldanswers_test
