// The turret members' behaviours: the pre-mount's link to the turret, its
// mount request from the controlling side, its end once the turret reports
// the actor, the cancelled sequence when the link goes, and its abort; the
// turret moves' start refusals, the mount's and dismount's switch half way
// through their animations, the turret operation's parametric aim and ends.
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Actor_Movement_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ClientEntity_Turret.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Turret/ZT_ServerEntity_Turret.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"


namespace ZT_Move_Turret_Test
{
// A movement system whose actor is driven here or not, as the case asks.
class System final : public ZT_Actor_Movement_System
{
public:
    // The flag replaces the real question of who drives the actor, so one test can run both sides
    // without setting up a player.
    System(ZT_ClientEntity_Actor* pxActor, bool bControlled) : ZT_Actor_Movement_System(pxActor, nullptr), m_bControlled(bControlled) {}
    bool IsControlledByLocalPlayer(unsigned int) const override { return m_bControlled; }

private:
    bool m_bControlled;
};

// Counts the calls that moves make to their neighbours. The constructor installs the object as the
// current neighbours and the destructor removes it, so it has to live as long as the moves that
// are to be counted, and two at once would replace each other.
struct Cancels final : ZT_Move_Neighbours
{
    Cancels() { Set(this); }
    ~Cancels() override { Set(nullptr); }
    void CancelSequence(ZT_ClientEntity_Actor&) override { ++iCancelled; }
    // Keeps a balance rather than a number of calls: showing adds 1 and hiding takes 1 away.
    // Starting at 0 and ending at 1 therefore means one more show than hide.
    void ShowTurretPrompt(ZT_ClientEntity_Actor&, bool bShow) override { iPrompt += bShow ? 1 : -1; }
    void UpdateLayerSequence(ZT_ClientEntity_Actor&) override { ++iSequenceUpdates; }
    void ReinitialiseIKSolver(ZT_ClientEntity_Actor&) override { ++iSolverResets; }
    int iCancelled = 0;
    int iPrompt = 0;
    int iSequenceUpdates = 0;
    int iSolverResets = 0;
};

constexpr unsigned int kuTurretBlueprintType = 0xCC9870F0u;

// Sets up what the tests share: a local server with physics, the blueprint system, and helpers for
// a turret's animations and for start messages.
class ZT_Move_TurretTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the blueprint system is started and
        // stopped while the server exists.
        LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
    }
    void TearDown() override
    {
        Tolva_Blueprint_System::Shutdown();
        ZT_Collision_Descriptor::Shutdown();  // the turrets' "Turret" descriptor
        LocalServerWithPhysics::TearDown();
    }
    // The turret's blueprint (its own name) names its mount, turn and
    // dismount animations; 0 leaves one out.
    static void GiveAnimations(ZT_ClientEntity_Turret& rxTurret, unsigned int uMount, unsigned int uTurn, unsigned int uDismount)
    {
        // Deriving the name from the guid gives each turret its own blueprint, so two turrets in
        // one test can carry different animations.
        unsigned int const uName = 0x7E000000u + rxTurret.GetGuid();
        Tolva_Blueprint& rxBlueprint = ZT_TestBlueprints::Add(kuTurretBlueprintType, uName);
        unsigned int const auHashes[3] = {uMount, uTurn, uDismount};
        for (unsigned int u = 0; u < 3; ++u)
            if (auHashes[u])
                ZT_TestBlueprints::Set(rxBlueprint, ZT_ClientEntity_Turret::kauParamAnimations[u], auHashes[u]);
        // The blueprint is filled and attached before the turret is initialised, so its animations
        // are in place by the time the initialisation runs.
        rxTurret.SetBlueprint(kuTurretBlueprintType, uName);
        rxTurret.PostCreateInitialise();
    }
    // Builds a start message for a move and a turret. The message points at the one record in the
    // fixture, so a second call changes the contents behind the first message too: use each
    // message before asking for another.
    Tolva_Message StartMessage(unsigned int uTurret, unsigned int uMove = ZT_Move_PreMount::kuMoveID)
    {
        m_xStart.Clear();
        m_xStart.m_xHeader.m_uMoveID = uMove;
        m_xStart.m_uOtherGuid = uTurret;
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_Msg_Move::kusMsgStart;
        xMessage.pData = &m_xStart;
        xMessage.uDataSize = ZT_Msg_MoveStart::kuBytes;
        return xMessage;
    }
    // Kept in the fixture because the returned message only holds its address; a local record
    // would be gone by the time the move reads it.
    ZT_Msg_MoveStart m_xStart;
};

TEST_F(ZT_Move_TurretTest, PreMountLinksAsksAndEndsWhenTheTurretHasTheActor)
{
    // The guid 999 stands for no turret and no occupier throughout these tests. The client turret
    // and the server turret share the guid 700, and the two actors share 10, so the request and
    // its answer find their counterparts.
    ZT_ClientEntity_Turret xTurret(700);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
    // The server half that answers the request, its actor beside it.
    ZT_ServerEntity_Turret xServer(700);
    ZT_ServerEntity_Actor xServerActor(ZT_ServerEntity_Actor::kusClassID, 10);
    xServerActor.SetMaxHealth(100.0f);
    xServerActor.SetHealth(100.0f);
    xServerActor.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    // bStarts is the result expected of the start, and bAsks tells whether a mount request must
    // reach the server.
    struct Case
    {
        char const* szName;
        unsigned int uTurret;
        unsigned int uOccupier;
        bool bControlled;
        bool bStarts;
        bool bAsks;
    };
    // A request is expected in just one row: the turret is free and the actor is driven here. An
    // actor that already has the turret needs no request, and one driven elsewhere starts without
    // asking.
    for (Case const& rxCase : {Case{"no turret", 701, 999, true, false, false}, Case{"another's", 700, 11, true, false, false},
                               Case{"free, driven here", 700, 999, true, true, true},
                               Case{"its own already", 700, 10, true, true, false},
                               Case{"free, driven elsewhere", 700, 999, false, true, false}})
    {
        // The server's turret is freed in every case, whatever the client's turret shows. That way
        // an occupier of 10 on the server can only come from a request made in this round.
        xServer.SetOccupierGuid(999);
        xTurret.SetOccupierGuid(rxCase.uOccupier);
        xActor.SetTurretToMount(999);
        System xSystem(&xActor, rxCase.bControlled);
        ZT_Move_PreMount* const pxMove = new ZT_Move_PreMount(xSystem);
        Tolva_Message const xMessage = StartMessage(rxCase.uTurret);
        ASSERT_EQ(rxCase.bStarts, pxMove->Start(&xMessage)) << rxCase.szName;
        // Messages are buffered, so they have to be flushed and then processed before the server's
        // turret is looked at. Without both steps a request that was made would look as if it were
        // missing.
        Tolva_Network::FlushBufferedMessages();
        Tolva_Network::Update();
        EXPECT_EQ(rxCase.bAsks ? 10u : 999u, xServer.GetOccupierGuid()) << "asked and granted: " << rxCase.szName;
        if (!rxCase.bStarts)
        {
            // A refused start must leave the actor's link as it was, at 999.
            EXPECT_EQ(999u, xActor.GetTurretToMount()) << rxCase.szName;
            continue;
        }
        EXPECT_EQ(700u, xActor.GetTurretToMount()) << "linked: " << rxCase.szName;
        EXPECT_EQ(700u, pxMove->GetTurretGuid());
        // A granted request's answer has come back to the client turret.
        EXPECT_EQ(rxCase.bAsks || rxCase.uOccupier == 10, pxMove->HasFinished()) << rxCase.szName;
        // For the actor driven elsewhere this is the first sign of success: the move ends on the
        // turret's report and doesn't need a request of its own.
        xTurret.SetOccupierGuid(10);
        EXPECT_TRUE(pxMove->HasFinished()) << "the turret reports the actor: " << rxCase.szName;
    }
}

TEST_F(ZT_Move_TurretTest, PreMountCancelsTheSequenceOnceWhenTheLinkGoesAndAbortsBackToFree)
{
    ZT_ClientEntity_Turret xTurret(700);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
    Cancels xCancels;
    for (bool bControlled : {true, false})
    {
        // The counter object outlives both rounds, so its count is cleared for each of them.
        xCancels.iCancelled = 0;
        xTurret.SetOccupierGuid(999);
        System xSystem(&xActor, bControlled);
        ZT_Move_PreMount* const pxMove = new ZT_Move_PreMount(xSystem);
        Tolva_Message const xMessage = StartMessage(700);
        ASSERT_TRUE(pxMove->Start(&xMessage));
        pxMove->Update();
        EXPECT_EQ(0, xCancels.iCancelled) << "still linked";
        // Clearing the link from outside is what a refusal looks like to the move. Two updates
        // follow, because the cancellation must happen on the first and not be repeated on the
        // second.
        xActor.SetTurretToMount(999);   // the mount refused
        pxMove->Update();
        pxMove->Update();
        EXPECT_EQ(1, xCancels.iCancelled);
        // Aborted after the turret took the actor: the controlling side lets
        // the turret go; either way the actor is unlinked and the move done.
        xActor.SetTurretToMount(700);
        // Puts the turret into the actor's hands before the abort, so letting it go is visible as
        // a change from 10 to 999.
        xTurret.SetOccupierGuid(10);
        // Camera type 8 is a marker. This actor isn't the local player's, so the abort must leave
        // it alone.
        xActor.RequestCameraType(8);
        pxMove->Abort();
        // The side that doesn't control the actor leaves the occupier at 10 and just clears its
        // own link.
        EXPECT_EQ(bControlled ? 999u : 10u, xTurret.GetOccupierGuid()) << bControlled;
        EXPECT_EQ(999u, xActor.GetTurretToMount());
        EXPECT_NE(0, pxMove->GetFlags() & Tolva_Move::kuFlagFinished);
        EXPECT_EQ(8, xActor.GetRequestedCameraType()) << "not the local player's";
    }
}

TEST_F(ZT_Move_TurretTest, TurretMovesRefuseAMissingTurretAnotherActorsOrADismountWithoutItsAnimation)
{
    ZT_ClientEntity_Turret xTurret(700);
    GiveAnimations(xTurret, 0xA1u, 0xA2u, 0xA3u);
    // A turret with no dismount clip, used to show that this gap stops the dismount but not the
    // mount or the operation.
    ZT_ClientEntity_Turret xBare(702);
    GiveAnimations(xBare, 0xA1u, 0xA2u, 0u);
    ASSERT_EQ(0xA3u, xTurret.GetAnimationHash(2)) << "the dismount is the third";
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
    // The mount and the turret operation share a column because they accept and refuse the same
    // turrets; the dismount has its own.
    struct Case
    {
        char const* szName;
        unsigned int uTurret;
        unsigned int uOccupier;
        bool bMounts;    // mount and turret operation alike
        bool bDismounts;
    };
    // The dismount starts even when another actor has the turret, where the other two refuse. It
    // needs just an existing turret with a third animation.
    for (Case const& rxCase : {Case{"no turret", 701, 999, false, false}, Case{"another's", 700, 11, false, true},
                               Case{"free", 700, 999, true, true}, Case{"its own", 700, 10, true, true},
                               Case{"no dismount animation", 702, 10, true, false}})
    {
        // Both turrets get the occupier, since the guid in the row decides which of them the moves
        // look at.
        xTurret.SetOccupierGuid(rxCase.uOccupier);
        xBare.SetOccupierGuid(rxCase.uOccupier);
        System xSystem(&xActor, false);
        // The dismount has to stay last, because the expectation below picks its column by
        // comparing with index 2.
        Tolva_Move* const apxMoves[3] = {new ZT_Move_Mount(xSystem), new ZT_Move_TurretParam(xSystem), new ZT_Move_Dismount(xSystem)};
        for (Tolva_Move* pxMove : apxMoves)
        {
            // The message is built anew for each move, as the record must carry that move's own
            // ID.
            Tolva_Message const xMessage = StartMessage(rxCase.uTurret, pxMove->GetMoveID());
            bool const bExpected = pxMove == apxMoves[2] ? rxCase.bDismounts : rxCase.bMounts;
            EXPECT_EQ(bExpected, pxMove->Start(&xMessage)) << rxCase.szName << ": " << pxMove->GetName();
        }
        // No start record: refused by every one.
        for (Tolva_Move* pxMove : apxMoves)
            EXPECT_FALSE(pxMove->Start(nullptr)) << pxMove->GetName();
    }
}

TEST_F(ZT_Move_TurretTest, MountTakesTheTurretPastHalfItsAnimationAndAnAIKeepsToHalfItsArcs)
{
    ZT_ClientEntity_Turret xTurret(700);
    GiveAnimations(xTurret, 0xA1u, 0xA2u, 0xA3u);
    Cancels xNeighbours;
    // The first round is the local player and the second an AI. They differ in the prompt and in
    // whether the aim is held after the mount.
    for (bool bAI : {false, true})
    {
        ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
        xActor.SetLocalPlayer(!bAI);
        xActor.SetRoleFlag(ZT_ClientEntity_Actor::kuRoleAI, bAI);
        xNeighbours.iPrompt = 0;
        xTurret.SetOccupierGuid(999);
        System xSystem(&xActor, false);
        ZT_Move_Mount* const pxMove = new ZT_Move_Mount(xSystem);
        Tolva_Message const xMessage = StartMessage(700, ZT_Move_Mount::kuMoveID);
        ASSERT_TRUE(pxMove->Start(&xMessage));
        EXPECT_EQ(0xA1u, pxMove->GetMoveAnimation()->GetClipHash()) << "the turret's first animation";
        EXPECT_EQ(700u, xActor.GetTurretToMount());
        // Exactly half isn't enough: the switch needs a value above 0.5, which the next call with
        // 0.51 provides.
        pxMove->FollowAnimation(0.5f);
        EXPECT_EQ(999u, xActor.GetMountedTurret()) << "not yet past half";
        pxMove->FollowAnimation(0.51f);
        // A second call beyond half shows that the switch happens once; showing the prompt again
        // would bring the balance to 2.
        pxMove->FollowAnimation(0.9f);
        EXPECT_EQ(700u, xActor.GetMountedTurret());
        EXPECT_EQ(bAI ? 0 : 1, xNeighbours.iPrompt) << "the prompt once, for the local player only";

        // Remembers the count so that just the update caused by finishing is measured, whatever
        // the earlier steps added.
        int const iUpdates = xNeighbours.iSequenceUpdates;
        // The turret reports the actor before the move finishes, so the finish is that of a mount
        // which succeeded.
        xTurret.SetOccupierGuid(10);
        pxMove->Finish();
        EXPECT_EQ(iUpdates + 1, xNeighbours.iSequenceUpdates);
        if (!bAI)
        {
            EXPECT_EQ(0, xActor.GetAimDirectionUsage()) << "a player's aim is not held";
            continue;
        }
        EXPECT_EQ(4, xActor.GetAimDirectionUsage());
        // A quarter turn is pi / 2, and half of it is pi / 4, about 0.785 radians. The same limit
        // is expected on all four sides.
        float const fQuarter = 0.25f * 3.14159265f; // half of the default quarter-turn arcs
        for (int iLimit = 0; iLimit < 4; ++iLimit)
            EXPECT_NEAR(fQuarter, xActor.GetAimDirectionLimitAngle(iLimit), 1e-5f) << iLimit;
        Tolva_Vector_3 const xForward = xTurret.GetCurrentOrientation().GetColumn(2);
        // For unit vectors a dot product of 1 means the same direction, so the AI ends up aiming
        // along the turret's forward axis.
        EXPECT_NEAR(1.0f, xActor.GetTargetAimDirection().Dot(xForward), 1e-5f);
    }
}

TEST_F(ZT_Move_TurretTest, TurretOperationAimsWithinTheArcsAtMostAFullTurnASecond)
{
    // This is the arc covered by the animation. Parametric time maps it onto 0 to 1, with 0.5 as
    // straight ahead.
    float const fH = ZT_ClientEntity_Turret::kfMaxAnimatedTurretAngleHorizontal;
    float const fHalfPi = 1.5707964f;
    struct Case
    {
        float fAngle, fHalfArc, fExpected;
    };
    // The angle is first limited to the half arc, then divided by the animated arc and added to
    // 0.5. For example -2 with a half arc of 0.5 becomes -0.5, giving 0.5 - 0.5 / fH. The third
    // angle, limited to pi / 2, would give about 1.25 with an arc of 120 degrees and is held at 1.
    // An angle that isn't a number yields the middle.
    for (Case const& rxCase : {Case{0.0f, 0.5f, 0.5f}, Case{0.5f, 1.0f, 0.5f + 0.5f / fH}, Case{-2.0f, 0.5f, 0.5f - 0.5f / fH},
                               Case{3.0f, fHalfPi, 1.0f} /* past the animated arc: its end */, Case{NAN, 0.5f, 0.5f}})
        EXPECT_NEAR(rxCase.fExpected, ZT_Move_TurretParam::ParametricTimeForAngle(rxCase.fAngle, rxCase.fHalfArc, fH), 1e-5f) << rxCase.fAngle;
    EXPECT_FLOAT_EQ(0.5f, ZT_Move_TurretParam::ParametricTimeForAngle(1.0f, 1.0f, 0.0f)) << "no animated angle";
    // One frame of a thirtieth: a turn of 2 pi / 30 of the 120-degree arc.
    float const fStep = 6.2831853f / 30.0f / fH;
    EXPECT_NEAR(0.5f + fStep, ZT_Move_TurretParam::StepTowards(0.5f, 1.0f, 1.0f / 30.0f, fH), 1e-5f);
    EXPECT_NEAR(0.5f - fStep, ZT_Move_TurretParam::StepTowards(0.5f, 0.0f, 1.0f / 30.0f, fH), 1e-5f);
    // The goal is just 0.02 away and one step could cover 0.1, so the step has to stop at the
    // goal.
    EXPECT_FLOAT_EQ(0.52f, ZT_Move_TurretParam::StepTowards(0.5f, 0.52f, 1.0f / 30.0f, fH)) << "never past its goal";
    EXPECT_FLOAT_EQ(0.5f, ZT_Move_TurretParam::StepTowards(0.5f, 1.0f, -1.0f, fH)) << "no step back in time";

    ZT_ClientEntity_Turret xTurret(700);
    GiveAnimations(xTurret, 0xA1u, 0xA2u, 0xA3u);
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
    // The actor has the turret before the start, because the operation ends as soon as an update
    // finds that it no longer does.
    xTurret.SetOccupierGuid(10);
    System xSystem(&xActor, false);
    ZT_Move_TurretParam* const pxMove = new ZT_Move_TurretParam(xSystem);
    Tolva_Message const xMessage = StartMessage(700, ZT_Move_TurretParam::kuMoveID);
    ASSERT_TRUE(pxMove->Start(&xMessage));
    EXPECT_EQ(0xA2u, pxMove->GetMoveAnimation()->GetClipHash()) << "the turret's second animation";
    // The operation starts in the middle of the animated arc, which is straight ahead.
    EXPECT_FLOAT_EQ(0.5f, pxMove->GetHorizontalTime());
    pxMove->Update();
    EXPECT_FALSE(pxMove->HasFinished()) << "the turret still has the actor";
    xTurret.SetOccupierGuid(999);
    pxMove->Update();
    EXPECT_TRUE(pxMove->HasFinished()) << "the turret let the actor go";
}

TEST_F(ZT_Move_TurretTest, DismountReturnsTheCameraAsksToLeaveAndClearsTheTurretPastHalf)
{
    ZT_ClientEntity_Turret xTurret(700);
    GiveAnimations(xTurret, 0xA1u, 0xA2u, 0xA3u);
    Cancels xNeighbours;
    for (bool bControlled : {true, false})
    {
        // The actor is made anew in each round, since the dismount changes its turret, camera and
        // aim.
        ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
        xActor.SetLocalPlayer(true);
        xActor.SetMountedTurret(700);
        xActor.RequestCameraType(8);
        xActor.SetAimDirectionUsage(3, 4);
        // The balance starts at 1, as if the mount had shown the prompt. One removal brings it to
        // 0 and a second would show as -1.
        xNeighbours.iPrompt = 1;
        xNeighbours.iSolverResets = 0;
        xTurret.SetOccupierGuid(10);
        System xSystem(&xActor, bControlled);
        ZT_Move_Dismount* const pxMove = new ZT_Move_Dismount(xSystem);
        Tolva_Message const xMessage = StartMessage(700, ZT_Move_Dismount::kuMoveID);
        ASSERT_TRUE(pxMove->Start(&xMessage));
        EXPECT_EQ(0xA3u, pxMove->GetMoveAnimation()->GetClipHash()) << "the turret's third animation";
        // The camera goes back when the dismount starts, on both sides, and doesn't wait for the
        // animation.
        EXPECT_EQ(0, xActor.GetRequestedCameraType());
        EXPECT_EQ(bControlled ? 999u : 10u, xTurret.GetOccupierGuid()) << "only the controlling side asks: " << bControlled;
        // Clears the aim that the start may have left, so the 4 expected after the next call has
        // to come from following the animation.
        xActor.SetAimDirectionUsage(0, 0);  // the turret aim alone
        pxMove->FollowAnimation(0.4f);
        // The controlling side's request forces the actor off at once.
        EXPECT_EQ(bControlled ? 999u : 700u, xActor.GetMountedTurret()) << "before half: " << bControlled;
        EXPECT_EQ(4, xActor.GetAimDirectionUsage());
        // Two calls beyond half check that the prompt is removed and the solver reset once, not
        // once per frame.
        pxMove->FollowAnimation(0.6f);
        pxMove->FollowAnimation(0.8f);
        EXPECT_EQ(999u, xActor.GetMountedTurret());
        EXPECT_EQ(0, xNeighbours.iPrompt) << "the prompt removed once";
        EXPECT_EQ(0, xActor.GetAimDirectionUsage());
        EXPECT_EQ(1, xNeighbours.iSolverResets);
    }
}

TEST_F(ZT_Move_TurretTest, MountAndOperationLeaveTheTurretOnAbortOrTeleportAndWaitForItAfterALoad)
{
    ZT_ClientEntity_Turret xTurret(700);
    GiveAnimations(xTurret, 0xA1u, 0xA2u, 0xA3u);
    Cancels xNeighbours;
    // Each round has a new actor and system but the same turret, whose occupier is therefore set
    // again every time.
    for (int iCase = 0; iCase < 3; ++iCase) // mount aborted, mount teleported, operation teleported
    {
        ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
        xActor.SetLocalPlayer(true);
        xTurret.SetOccupierGuid(10);
        System xSystem(&xActor, true);
        // The cast gives both branches a common type: pointers to two different derived classes
        // don't convert to each other in a conditional expression.
        ZT_Move* const pxMove = iCase < 2 ? static_cast<ZT_Move*>(new ZT_Move_Mount(xSystem)) : new ZT_Move_TurretParam(xSystem);
        Tolva_Message const xMessage = StartMessage(700, pxMove->GetMoveID());
        ASSERT_TRUE(pxMove->Start(&xMessage)) << iCase;
        // Camera, aim and prompt are all given values as in mid-use, so each reset expected below
        // is a real change.
        xActor.RequestCameraType(8);
        xActor.SetAimDirectionUsage(3, 4);
        xNeighbours.iPrompt = 1;
        if (iCase == 0)
            pxMove->Abort();
        else
            pxMove->OnTeleportByStaticMessage();
        EXPECT_EQ(0, xActor.GetRequestedCameraType()) << iCase;
        EXPECT_NE(0, pxMove->GetFlags() & Tolva_Move::kuFlagFinished) << iCase;
        if (iCase == 0)
        {
            EXPECT_EQ(999u, xTurret.GetOccupierGuid()) << "the controlling side lets the turret go";
            continue;
        }
        EXPECT_EQ(0, xNeighbours.iPrompt) << iCase;
        EXPECT_EQ(999u, xActor.GetTurretToMount()) << iCase;
        EXPECT_EQ(0, xActor.GetAimDirectionUsage()) << "the turret aim let go: " << iCase;
        // After a teleport the move no longer controls position or orientation, so it can't pull
        // the actor back to the turret.
        EXPECT_EQ(0u, pxMove->GetPositionControl()) << iCase;
        EXPECT_EQ(0u, pxMove->GetOrientationControl()) << iCase;
    }

    // Restored before its turret is made: the operation waits, frame after
    // frame, and goes on once the turret exists.
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 10);
    System xSystem(&xActor, false);
    ZT_Move_TurretParam* const pxMove = new ZT_Move_TurretParam(xSystem);
    // Writes the turret's guid straight into the move's record and sets the pending flag, which
    // puts the move into the state of a freshly loaded one without a start.
    pxMove->GetRecord().SetU32(0, 703);
    pxMove->AddMoveFlags(ZT_Move::kuFlagPostLoadPending);
    // Two updates without the turret show that waiting is repeated and that the move doesn't give
    // up after the first try.
    pxMove->Update();
    pxMove->Update();
    EXPECT_TRUE(pxMove->HasMoveFlag(ZT_Move::kuFlagPostLoadPending)) << "still waiting";
    // The late turret carries the guid stored in the record, which is the move's one means of
    // finding it.
    ZT_ClientEntity_Turret xLate(703);
    GiveAnimations(xLate, 0xA1u, 0xA2u, 0xA3u);
    // The animation handler must exist before the next update, which is the one expected to
    // complete the initialisation.
    ASSERT_NE(nullptr, xLate.GetTurretAnimationHandler());
    pxMove->Update();
    EXPECT_FALSE(pxMove->HasMoveFlag(ZT_Move::kuFlagPostLoadPending));
}
} // namespace ZT_Move_Turret_Test
