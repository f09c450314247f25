// The birds' later clips: take-off and landing carry the bird, circling
// turns then flaps and glides, idle birds fidget; and the flock's
// line-of-sight test against the bird models.
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_ClientState.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zt_flock_clips_test
{
using Server = ZT_ServerEntity_Flock;
using Client = ZT_ClientEntity_Flock;
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;
using namespace ZT_FlockData;

// Seconds added by one flock update. A clip that moves 2 units per second therefore carries a bird
// 0.2 in one step.
constexpr float kfDt = 0.1f;
// One guid serves the server half, the create message and the ray query that ignores the flock. A
// reloaded flock takes it too.
constexpr unsigned int kuGuid = 9150u;

// Holds one flock at a time, with the clips, skin and blueprint its birds use. The tests give the
// blueprint its clip parameters first and then call MakeFlock. After that they drive two clocks by
// hand: ThreadsafeUpdate for the flock and RunClips for a bird's model.
class ZT_FlockClipsTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    // A fatal failure in here skips the test body, but TearDown still runs. That works because the
    // pointers not yet filled are empty and resetting them does nothing.
    void SetUp() override
    {
        LocalServer::SetUp();
        Tolva_TimersTestAccess::SetGameTime(kfDt);
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        // A 2 s clip whose root moves 4 forward: 2 units per second.
        Tolva_TestClip xBuilder;
        // Key times run from 0 to 65535 over the clip's length, so the second track's two keys
        // span the whole 2 s. The first track stays in place and needs one key.
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
        xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.0f)}},
                          {{0, {0.0f, 0.0f, 0.0f}}, {65535, {0.0f, 0.0f, 4.0f}}});
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        // Moving() hashes this same name. If the two strings differed, the blueprint's clip
        // parameters would name a clip that was not registered.
        ASSERT_TRUE(Tolva_Animation_System::NewAnimation("bird_move", pxClip));
        xBuilder.BuildInto(*pxClip, true, 2.0f);
        m_pxBlueprint = &tolva_testblueprints::Add(kuBlueprintType, kuBlueprintHash);
        // Without a skin the birds get no models, and Controller and RunClips both work through a
        // bird's model.
        tolva_testblueprints::Set(*m_pxBlueprint, Client::kuParamSkin, Store::Skin());
    }
    // The client half goes before the server half it was made from. Both go before the compound
    // animations, blueprints and animation store that their models draw on, and the base fixture
    // closes last.
    void TearDown() override
    {
        m_pxClient.reset();
        m_pxServer.reset();
        Tolva_CompoundAnimation_System::Shutdown();
        Tolva_Blueprint_System::Reset();
        m_pxStore.reset();
        LocalServer::TearDown();
    }
    static unsigned int Moving() { return Tolva_GetHashID("bird_move"); }
    // The hash may name a single clip or, as in the fidget test, a compound list of clips.
    void SetClip(unsigned int uParameter, unsigned int uClip) { tolva_testblueprints::Set(*m_pxBlueprint, uParameter, uClip); }
    // uBirds birds 1 apart along x, all facing along the orientation, and
    // their client half with its models.
    Client& MakeFlock(unsigned int uBirds, int iState, Tolva_Quat const& rxFacing = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f))
    {
        m_pxServer = std::make_unique<Server>(kuGuid);
        std::vector<Tolva_Vector_3> axAt;
        for (unsigned int u = 0; u < uBirds; ++u)
            axAt.emplace_back(static_cast<float>(u), 0.0f, 0.0f);
        m_pxServer->SetBirds(axAt, std::vector<Tolva_Quat>(uBirds, rxFacing));
        // Height grows towards negative y, so this centre lies 6 above the row of birds.
        m_pxServer->SetCentre(Tolva_Vector_3(0.0f, -6.0f, 0.0f));
        m_pxServer->SetFlockState(iState);
        // The blueprint has to be set before the client half is made, since its skin decides
        // whether the birds get models.
        m_pxServer->SetBlueprint(kuBlueprintType, kuBlueprintHash);
        return MakeClientHalf();
    }
    // The server flock's client half, made from its create stream, with its models.
    Client& MakeClientHalf()
    {
        Tolva_Chunk_Memory_Stream xCreate(1024u);
        m_pxServer->WriteToClientCreateStream(xCreate);
        Tolva_Message xMessage;
        xMessage.usMsgID = kusMsgCreate;
        xMessage.uEntityGuid = xMessage.uTargetGuid = kuGuid;
        // The message points into the stream's buffer without copying it, so xCreate has to live
        // until the client has been made. The cast is there because pData is not const.
        xMessage.pData = const_cast<void*>(static_cast<void const*>(xCreate.GetBuffer()));
        xMessage.uDataSize = xCreate.GetPosition();
        m_pxClient.reset(dynamic_cast<Client*>(Client::CreateFromCreateMessage(&xMessage)));
        EXPECT_NE(m_pxClient, nullptr);
        // Once this returns, the models exist and a client state read from a save has been taken
        // over from the server half.
        m_pxClient->PostCreateInitialise();
        return *m_pxClient;
    }
    // Null means that the bird has no model or that this controller is not on it. The tests use
    // the second meaning to show that a clip has not been started.
    Tolva_AnimationController_Animation* Controller(unsigned int uBird, unsigned int uController) const
    {
        Tolva_Animation* const pxModel = m_pxClient->GetBirdAnimation(uBird);
        return pxModel ? pxModel->GetControllerData().FindController(uController) : nullptr;
    }
    // Runs the clips of the bird's model on by fTime.
    void RunClips(unsigned int uBird, float fTime) const { m_pxClient->GetBirdAnimation(uBird)->UpdateTimers(fTime, true); }

    std::unique_ptr<Store> m_pxStore;
    // Not owned here: the blueprint is registered with the blueprint system, which TearDown
    // resets.
    Tolva_Blueprint* m_pxBlueprint = nullptr;
    std::unique_ptr<Server> m_pxServer;
    std::unique_ptr<Client> m_pxClient;
};

// A saved flock's birds' clips come back with the client half a load
// makes: the same controllers with their clips, states and places, so a
// bird saved part way through its take-off is carried on, and its neighbour
// flies on, as the saved ones are, to the bit.
TEST_F(ZT_FlockClipsTest, ALoadsBirdsPlayTheSavedClipsOn)
{
    SetClip(Client::kuParamTakeoff, Moving());
    // Flying and gliding use the still clip, so the take-off clip is the one with root motion.
    SetClip(Client::kuParamFly, Store::Still());
    SetClip(Client::kuParamGlide, Store::Still());
    constexpr unsigned int kuSteps = 8;
    Client& rxFlock = MakeFlock(2, ZT_FLOCK_STATE_RESTING);
    rxFlock.SetTarget(ZT_FLOCK_STATE_ASCENDING, rxFlock.GetCentre());
    // The wait before take-off differs from bird to bird, so the loop stops at the first update
    // that finds bird 0 in its take-off. It gives up after four updates, which is 0.4 s.
    for (int i = 0; i < 4 && rxFlock.GetBirdState(0) != BIRD_TAKEOFF; ++i)
        rxFlock.ThreadsafeUpdate();
    ASSERT_EQ(rxFlock.GetBirdState(0), BIRD_TAKEOFF);
    // 0.7 s of the 2 s clip is about 0.35 of its length, well short of the 95 % at which the clip
    // lets the bird go. The save thus falls in the middle of the take-off.
    for (unsigned int u = 0; u < 2; ++u)
        RunClips(u, 0.7f);
    m_pxServer->SetFlockState(ZT_FLOCK_STATE_ASCENDING);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    // The client half must still exist at this point, because its state goes into the record along
    // with the server's.
    m_pxServer->WriteToChunkStream(xOut);
    std::vector<unsigned char> const xRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    ZT_Flock_ClientState xSaved;
    rxFlock.FillSavedState(xSaved);
    ASSERT_FALSE(xSaved.axBirds[0].axClips.empty());
    ASSERT_NE(Controller(0, Client::kuTakeoffController), nullptr);
    float const fTakeoffAt = Controller(0, Client::kuTakeoffController)->GetParametricTimer();
    EXPECT_GT(fTakeoffAt, 0.0f);
    // Positions are stored step by step with two entries a step, so bird b of step u is at 2 * u +
    // b. Step 3 of bird 1 is entry 7.
    std::vector<Tolva_Vector_3> axOn;
    for (unsigned int u = 0; u < kuSteps; ++u)
    {
        // The flock moves first and the clips run on afterwards. The loaded flock below repeats
        // this order, as a different one would feed other clip times to the same step and break
        // the exact match.
        rxFlock.ThreadsafeUpdate();
        for (unsigned int uBird = 0; uBird < 2; ++uBird)
        {
            RunClips(uBird, kfDt);
            axOn.push_back(rxFlock.GetBirdPosition(uBird));
        }
    }
    // Both halves are gone before a new server flock takes the same guid.
    m_pxClient.reset();
    m_pxServer.reset();
    m_pxServer = std::make_unique<Server>(kuGuid);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
    ASSERT_TRUE(m_pxServer->ReadFromChunkStream(xIn));
    Client& rxLoaded = MakeClientHalf();
    ASSERT_NE(Controller(0, Client::kuTakeoffController), nullptr);
    // The timer is compared exactly and not within a tolerance, since the flight after the load
    // must match to the bit.
    EXPECT_EQ(Controller(0, Client::kuTakeoffController)->GetParametricTimer(), fTakeoffAt);
    EXPECT_TRUE(rxLoaded.IsPlayingAnim(0, Client::kuTakeoffController));
    ZT_Flock_ClientState xTaken;
    rxLoaded.FillSavedState(xTaken);
    for (unsigned int uBird = 0; uBird < 2; ++uBird)
    {
        // The sizes have to agree before the loop below indexes both lists with one counter.
        ASSERT_EQ(xTaken.axBirds[uBird].axClips.size(), xSaved.axBirds[uBird].axClips.size());
        for (size_t c = 0; c < xSaved.axBirds[uBird].axClips.size(); ++c)
        {
            ZT_Flock_ClientState_Clip const& rxSaved = xSaved.axBirds[uBird].axClips[c];
            ZT_Flock_ClientState_Clip const& rxTaken = xTaken.axBirds[uBird].axClips[c];
            EXPECT_EQ(rxTaken.uController, rxSaved.uController);
            EXPECT_EQ(rxTaken.uClip, rxSaved.uClip);
            EXPECT_EQ(rxTaken.iState, rxSaved.iState);
            EXPECT_EQ(rxTaken.fTimer, rxSaved.fTimer);
        }
    }
    for (unsigned int u = 0; u < kuSteps; ++u)
    {
        rxLoaded.ThreadsafeUpdate();
        for (unsigned int uBird = 0; uBird < 2; ++uBird)
        {
            RunClips(uBird, kfDt);
            // A squared length of exactly zero asks for equal positions, so rounding that differs
            // in a single step shows up here.
            EXPECT_EQ((rxLoaded.GetBirdPosition(uBird) - axOn[2 * u + uBird]).MagnitudeSqd(), 0.0f) << "step " << u << " bird " << uBird;
        }
    }
}

// The take-off clip carries the bird along its root motion turned into the
// bird's frame, keeping its facing, until 95 % of the clip; then the bird
// flies on with the flying clip. Landing, the clip carries it, facing its
// way, while it slides onto its spot; once the clip ends it is idle.
TEST_F(ZT_FlockClipsTest, TakeOffAndLandingClipsCarryTheBird)
{
    SetClip(Client::kuParamTakeoff, Moving());
    SetClip(Client::kuParamLand, Moving());
    SetClip(Client::kuParamFly, Store::Still());
    // A quarter turn about y: the clip's forward is the world's +x.
    float const fHalf = std::sqrt(0.5f);
    // Sine and cosine of half a quarter turn are both the square root of 0.5, about 0.7071. They
    // fill the y and w parts of the quaternion.
    Client& rxFlock = MakeFlock(1, ZT_FLOCK_STATE_RESTING, Tolva_Quat(0.0f, fHalf, 0.0f, fHalf));
    rxFlock.SetTarget(ZT_FLOCK_STATE_ASCENDING, rxFlock.GetCentre());
    for (int i = 0; i < 4 && rxFlock.GetBirdState(0) != BIRD_TAKEOFF; ++i)
        rxFlock.ThreadsafeUpdate();
    ASSERT_EQ(rxFlock.GetBirdState(0), BIRD_TAKEOFF);
    ASSERT_NE(Controller(0, Client::kuTakeoffController), nullptr);
    // The forward direction is read from the bird, so the checks below follow its sign. The
    // assertion after it makes sure that it lies along x.
    Tolva_Vector_3 const xForward = rxFlock.GetBirdOrientation(0).GetColumn(2);
    ASSERT_GT(std::fabs(xForward.x), 0.99f);
    Tolva_Vector_3 const xBefore = rxFlock.GetBirdPosition(0);
    // One update should move the bird 2 units per second times 0.1 s, or 0.2, along its forward
    // axis. Unturned root motion would show up in z instead.
    rxFlock.ThreadsafeUpdate();
    EXPECT_EQ(rxFlock.GetBirdState(0), BIRD_TAKEOFF) << "the clip still carries it";
    Tolva_Vector_3 const xStep = rxFlock.GetBirdPosition(0) - xBefore;
    EXPECT_NEAR(xStep.x, xForward.x * 2.0f * kfDt, 1e-4f);
    EXPECT_NEAR(xStep.z, 0.0f, 1e-4f);
    EXPECT_NEAR(rxFlock.GetBirdOrientation(0).GetColumn(2).x, xForward.x, 1e-6f) << "facing kept";

    // 1.95 s of 2 s is 0.975 of the clip: beyond the 0.95 limit, yet before the clip's own end.
    // The change to flying therefore comes from the limit and not from a finished clip.
    RunClips(0, 1.95f);
    rxFlock.ThreadsafeUpdate();
    EXPECT_EQ(rxFlock.GetBirdState(0), BIRD_FLYING) << "past 95 % of the clip";
    EXPECT_NE(Controller(0, Client::kuFlyController), nullptr);

    // The landing spot is where it took off: near enough to land at once.
    ASSERT_EQ(rxFlock.GetLandingTargets().size(), 1u);
    Tolva_Vector_3 const xSpot = rxFlock.GetLandingTargets()[0];
    // Landing takes two updates here. The first turns the flying bird into an approaching one, the
    // second finds it near enough to its spot and starts the landing clip.
    rxFlock.SetTarget(ZT_FLOCK_STATE_LANDING, rxFlock.GetCentre());
    rxFlock.ThreadsafeUpdate();
    ASSERT_EQ(rxFlock.GetBirdState(0), BIRD_APPROACHING);
    rxFlock.ThreadsafeUpdate();
    ASSERT_EQ(rxFlock.GetBirdState(0), BIRD_LANDING_ANIM);
    EXPECT_NE(Controller(0, Client::kuLandController), nullptr);
    // A timer of -1 means that none is running; the clip's end decides when the landing is over.
    EXPECT_EQ(rxFlock.GetBirdTimer(0), -1.0f);
    Tolva_Vector_3 const xAt = rxFlock.GetBirdPosition(0);
    rxFlock.ThreadsafeUpdate();
    // Carried 0.2 along its root motion, then slid up to 0.2 toward the spot.
    Tolva_Vector_3 const xCarried = xAt + rxFlock.GetBirdOrientation(0).GetColumn(2) * (2.0f * kfDt);
    Tolva_Vector_3 const xLeft = xSpot - xCarried;
    float const fLeft = xLeft.Magnitude();
    // The slide covers 0.2 or the distance left, whichever is smaller. With 0.5 left the factor is
    // 0.4 and the bird moves 0.2; with 0.1 left the factor is 1 and it reaches the spot without
    // passing it.
    Tolva_Vector_3 const xExpected = xCarried + xLeft * (std::fmin(0.2f, fLeft) / fLeft);
    EXPECT_NEAR((rxFlock.GetBirdPosition(0) - xExpected).Magnitude(), 0.0f, 1e-4f);
    EXPECT_LT((rxFlock.GetBirdPosition(0) - xSpot).MagnitudeSqd(), (xCarried - xSpot).MagnitudeSqd());

    // 2.5 s is past the end of the 2 s clip, so the next flock update finds the landing finished.
    RunClips(0, 2.5f);
    RunClips(0, 0.1f);
    rxFlock.ThreadsafeUpdate();
    EXPECT_EQ(rxFlock.GetBirdState(0), BIRD_IDLE);
    EXPECT_EQ(rxFlock.GetBirdVelocity(0).MagnitudeSqd(), 0.0f);
}

// A bird that starts circling turns first and neither flaps nor glides
// while the turn plays; then it flaps for 0.2 to 5 s and glides.
TEST_F(ZT_FlockClipsTest, CirclingTurnsThenFlapsThenGlides)
{
    // The turn must be a clip with a real length, since the test looks at the bird both during it
    // and after it.
    for (unsigned int uParameter : {Client::kuParamTurn, Client::kuParamGlide, Client::kuParamFlap, Client::kuParamFly})
        SetClip(uParameter, Moving());
    Client& rxFlock = MakeFlock(1, ZT_FLOCK_STATE_FLYING);
    rxFlock.SetTarget(ZT_FLOCK_STATE_FLYING, rxFlock.GetCentre());
    rxFlock.ThreadsafeUpdate();
    ASSERT_EQ(rxFlock.GetBirdState(0), BIRD_CIRCLING);
    EXPECT_TRUE(rxFlock.IsPlayingAnim(0, Client::kuTurnController));
    rxFlock.ThreadsafeUpdate();
    EXPECT_EQ(rxFlock.GetBirdTimer(0), -1.0f) << "no glide timer while turning";
    EXPECT_EQ(Controller(0, Client::kuFlapController), nullptr);
    EXPECT_EQ(Controller(0, Client::kuFlapOtherController), nullptr);

    // The 2 s turn has to be over before the flock updates again, because the flap timer is not
    // drawn until then.
    RunClips(0, 2.5f);
    RunClips(0, 0.1f);
    ASSERT_FALSE(rxFlock.IsPlayingAnim(0, Client::kuTurnController));
    rxFlock.ThreadsafeUpdate();
    float const fGlideIn = rxFlock.GetBirdTimer(0);
    EXPECT_GE(fGlideIn, 0.2f);
    EXPECT_LE(fGlideIn, 5.0f);
    if (fGlideIn > kfDt)
    {
        // A timer of 0.2 s or more outlasts one 0.1 s step, so the bird is still flapping after
        // this update. Flapping may use either of two controllers, and the test accepts both.
        rxFlock.ThreadsafeUpdate();
        EXPECT_TRUE(Controller(0, Client::kuFlapController) || Controller(0, Client::kuFlapOtherController)) << "flapping";
    }
    // No drawn flap time is longer than 5 s, so a single step of 5 s runs it out whatever the draw
    // was. The normal step is put back straight after.
    Tolva_TimersTestAccess::SetGameTime(5.0f);
    rxFlock.ThreadsafeUpdate();
    Tolva_TimersTestAccess::SetGameTime(kfDt);
    EXPECT_TRUE(rxFlock.IsPlayingAnim(0, Client::kuGlideController));
    EXPECT_EQ(rxFlock.GetBirdTimer(0), -1.0f);
    rxFlock.ThreadsafeUpdate();
    EXPECT_EQ(rxFlock.GetBirdTimer(0), -1.0f) << "gliding: no new timer";
}

// An idle bird fidgets with the next clip of the blueprint's list once its
// timer runs out; a take-off fades the fidget out over the wait before it.
TEST_F(ZT_FlockClipsTest, IdleBirdsFidgetAndTakeOffFadesTheFidget)
{
    // The blueprint's fidget parameter gets the hash of this list and not that of a clip. The list
    // holds one clip, so the next one picked must be Moving().
    constexpr unsigned int kuList = 0xF1D6u;
    auto* const pxList = static_cast<Tolva_CompoundAnimation_RandomAnim*>(
        Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_CompoundAnimation_RandomAnim::kuClassHash, kuList));
    ASSERT_NE(pxList, nullptr);
    pxList->GetClips().GetClips().PushBack(Moving());
    SetClip(Client::kuParamIdle, Store::Still());
    SetClip(Client::kuParamFidget, kuList);
    Client& rxFlock = MakeFlock(1, ZT_FLOCK_STATE_RESTING);
    rxFlock.SetTarget(ZT_FLOCK_STATE_RESTING, rxFlock.GetCentre());
    EXPECT_GE(rxFlock.GetBirdTimer(0), 1.2f);
    // The idle timer starts at 1.2 s or more, and one step of 2.5 s has to run it out. Together
    // the two checks hold the idle wait between 1.2 and 2.5 s.
    Tolva_TimersTestAccess::SetGameTime(2.5f);
    rxFlock.ThreadsafeUpdate();
    Tolva_TimersTestAccess::SetGameTime(kfDt);
    Tolva_AnimationController_Animation const* const pxFidget = Controller(0, Client::kuFidgetController);
    ASSERT_NE(pxFidget, nullptr);
    EXPECT_EQ(pxFidget->GetClipHash(), Moving());
    EXPECT_EQ(rxFlock.GetBirdTimer(0), -1.0f);
    rxFlock.ThreadsafeUpdate();
    EXPECT_EQ(rxFlock.GetBirdTimer(0), -1.0f) << "no new timer while fidgeting";

    rxFlock.SetTarget(ZT_FLOCK_STATE_ASCENDING, rxFlock.GetCentre());
    rxFlock.ThreadsafeUpdate();
    ASSERT_EQ(rxFlock.GetBirdState(0), BIRD_WAITING_TAKEOFF);
    ASSERT_GT(rxFlock.GetBirdTimer(0), 0.0f);
    auto const* const pxOut = dynamic_cast<Tolva_AnimationBlend_TweenOut const*>(Controller(0, Client::kuFidgetController)->GetBlend());
    ASSERT_NE(pxOut, nullptr);
    EXPECT_TRUE(pxOut->IsTweeningOut(true));
    // The fade lasts as long as the wait still to come, so the fidget is gone when the bird
    // leaves. Both values are read after the same update, before another step shortens the timer.
    EXPECT_FLOAT_EQ(pxOut->GetTweenOutDuration(), rxFlock.GetBirdTimer(0));
}

// A ray gives the first live bird whose model it hits (the flock's guid,
// the bird's index); a query that ignores the flock, a dead bird's model and
// a miss give nothing.
TEST_F(ZT_FlockClipsTest, LineOfSightHitsTheFirstLiveBirdsModel)
{
    Tolva_Hierarchy_Skin* const pxSkin = Tolva_Animation_System::GetSkin(Store::Skin());
    ASSERT_NE(pxSkin, nullptr);
    // The box reaches 0.25 to either side of a bird. With birds 1 apart, a ray at x = 0.5 passes
    // 0.25 clear of both neighbours.
    Tolva_Bounding_Box const xBox(-0.25f, 0.25f, -0.25f, 0.25f, -0.25f, 0.25f);
    pxSkin->SetBoneBoxes(new Tolva_Hierarchy_BoneBox[1]{{xBox, 1u}}, 1);
    pxSkin->m_xBB = xBox;
    Client& rxFlock = MakeFlock(3, ZT_FLOCK_STATE_RESTING);
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_Animation* const pxModel = rxFlock.GetBirdAnimation(u);
        // No animation system update runs in this test, so each model is posed by hand, timers
        // first and then bones. The ray is tested against boxes that follow the bones.
        pxModel->UpdateTimers(0.0f, true);
        pxModel->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
        pxModel->ThreadedUpdate();
    }
    Tolva_Vector_3 const xAlongX(1.0f, 0.0f, 0.0f), xAlongZ(0.0f, 0.0f, 1.0f);
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xFrom, xDirection;
        // Zero ignores nothing; the flock's own guid makes the whole flock transparent to the ray.
        unsigned int uIgnore;
        int iPart; // -1: no hit
    } const axCases[] = {
        {"across bird 1", {1.0f, 0.0f, -5.0f}, xAlongZ, 0u, 1},
        {"along the row", {-5.0f, 0.0f, 0.0f}, xAlongX, 0u, 0},
        {"the flock ignored", {1.0f, 0.0f, -5.0f}, xAlongZ, kuGuid, -1},
        {"between the birds", {0.5f, 0.0f, -5.0f}, xAlongZ, 0u, -1},
    };
    auto const Run = [&](Case const& rxCase) {
        SCOPED_TRACE(rxCase.szName);
        Tolva_LOS_InputData xInput;
        xInput.Initialise(rxCase.xFrom, rxCase.xDirection, rxCase.uIgnore);
        Tolva_LOS_OutputData xOutput;
        // The reset sets the range to 100, and a hit has to report a shorter distance.
        xOutput.Reset(100.0f);
        EXPECT_EQ(rxFlock.LOSTest(&xInput, &xOutput), rxCase.iPart >= 0);
        if (rxCase.iPart < 0)
            return;
        EXPECT_EQ(xOutput.uHitGuid, kuGuid);
        EXPECT_EQ(xOutput.aiPartIndex[0], rxCase.iPart);
        EXPECT_LT(xOutput.fHitDistance, 100.0f);
    };
    for (Case const& rxCase : axCases)
        Run(rxCase);
    // With birds 0 and 1 dead, the ray that struck bird 1 passes through, and the ray along the
    // row goes on to bird 2.
    rxFlock.KillBird(0);
    rxFlock.KillBird(1);
    Run({"dead bird 1", {1.0f, 0.0f, -5.0f}, xAlongZ, 0u, -1});
    Run({"along the row, 0 and 1 dead", {-5.0f, 0.0f, 0.0f}, xAlongX, 0u, 2});
}
} // namespace zt_flock_clips_test
