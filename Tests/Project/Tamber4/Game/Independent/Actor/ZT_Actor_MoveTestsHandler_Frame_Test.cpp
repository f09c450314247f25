// The move-tests handler's frame: the attractor search and its ranking, the
// vault and ladder candidates, and the start of a slot's move, on a block
// world with a low wall ahead of the actor (y down: the floor at y = 0).
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
typedef ZT_Actor_MoveTestsHandler Handler;
using ZT_Actor_MoveTestsHandler_TestWorld::World;

struct AttractorSpec
{
    unsigned int uKind;
    Tolva_Vector_3 xStart;
    Tolva_Vector_3 xEnd;
    Tolva_Vector_3 xNormal;
    unsigned int uID;
};

// Loads the attractors (the system takes the array over).
void LoadAttractors(std::vector<AttractorSpec> const& raxSpecs)
{
    auto* const pxCompiled = new Tolva_Attractor_Compiled[raxSpecs.size()];
    for (size_t u = 0; u < raxSpecs.size(); ++u)
    {
        Tolva_Attractor_Compiled& rx = pxCompiled[u];
        rx.m_uAttractorWord = raxSpecs[u].uKind;
        rx.m_xStart = raxSpecs[u].xStart;
        rx.m_xEnd = raxSpecs[u].xEnd;
        rx.m_xNormal = raxSpecs[u].xNormal;
        rx.m_uAttractorWord2 = raxSpecs[u].uID;
        rx.m_uState = Tolva_Attractor_Compiled::kuStateEnabled;
    }
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, static_cast<int>(raxSpecs.size()), nullptr, 0);
    Tolva_Attractor_System::CreateBVHs();
}

// The vault along the top of a 1 m wall 0.3 m ahead, facing the actor.
AttractorSpec Vault(float fZ = 0.3f, float fHeight = 1.0f, unsigned int uID = 11)
{
    return {ZT_AttractorKind::kuVault, {-1.0f, -fHeight, fZ}, {1.0f, -fHeight, fZ}, {0.0f, 0.0f, -1.0f}, uID};
}
// A 4 m ladder standing on the floor, facing the actor.
AttractorSpec Ladder(float fZ = 0.5f, unsigned int uID = 22)
{
    return {ZT_AttractorKind::kuLadder, {0.0f, 0.0f, fZ}, {0.0f, -4.0f, fZ}, {0.0f, 0.0f, -1.0f}, uID};
}

struct RecordingNeighbours : ZT_Actor_MoveTestsHandler_Neighbours
{
    RecordingNeighbours() { Set(this); }
    ~RecordingNeighbours() override { Set(nullptr); }
    bool IsSequenceRunning(ZT_ClientEntity_Actor const&, unsigned int) override { return bRunning; }
    void StartSequence(ZT_ClientEntity_Actor&, unsigned int uHash, MoveRecord const& rxRecord) override
    {
        auHashes.push_back(uHash);
        axStarted.push_back(rxRecord);
    }
    void RequestContinuation(ZT_ClientEntity_Actor&, MoveRecord const& rxRecord) override { axContinued.push_back(rxRecord); }
    bool bRunning = false;
    std::vector<unsigned int> auHashes;
    std::vector<MoveRecord> axStarted;
    std::vector<MoveRecord> axContinued;
};

class MoveTestsFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Handler::Test_Reset();
        m_xWorld.AddFloor();
        m_xWorld.Add({-1.0f, -1.0f, 0.3f}, {1.0f, 0.0f, 0.7f});
        m_xWorld.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        m_xWorld.SetBox(Handler::kuAIStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    }
    void TearDown() override
    {
        Tolva_Attractor_System::Reset();
        Handler::Test_Reset();
    }
    // A player walking ahead (+z) on the floor.
    static Handler::FrameFacts Walking(bool bContextHeld)
    {
        Handler::FrameFacts xFacts;
        xFacts.bHasInputHandler = true;
        xFacts.xRawMovement = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        xFacts.bContextHeld = bContextHeld;
        xFacts.xFrame.uMovementSpeed = ZT_MOVEMENTSPEED_WALK;
        xFacts.xFrame.iOwnHandle = 5;
        return xFacts;
    }
    void Frame(Handler::FrameFacts const& rxFacts)
    {
        m_xHandler.UpdateActorData(rxFacts);
        m_xHandler.ThreadedUpdate(rxFacts);
    }

    World m_xWorld;
    Handler m_xHandler;
};

TEST_F(MoveTestsFrame, WithoutAnInputHandlerNothingRuns)
{
    LoadAttractors({Vault()});
    Handler::FrameFacts xFacts = Walking(true);
    Frame(xFacts);
    ASSERT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_VAULT_LONG);
    // An AI actor: the slots stay as they were and nothing starts.
    xFacts.bHasInputHandler = false;
    xFacts.xFrame.xPosition = Tolva_Vector_3(10.0f, 0.0f, 10.0f);
    Frame(xFacts);
    EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_VAULT_LONG);
    RecordingNeighbours xNeighbours;
    m_xHandler.Update(xFacts);
    EXPECT_TRUE(xNeighbours.axStarted.empty());
}

TEST_F(MoveTestsFrame, LadderAgainstVaultByTheContextControl)
{
    LoadAttractors({Ladder(0.5f), Vault(0.3f)});
    // Held: the vault, whatever the distances.
    Frame(Walking(true));
    EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_VAULT_LONG);
    EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).uAttractorId, 11u);
    EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_AUTOMATIC).eMove, Handler::MOVE_NONE);
    // Released: the ladder, got on at its bottom moved up by the bottom
    // distance, facing it.
    Frame(Walking(false));
    EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_NONE);
    Handler::Slot const& rxLadder = m_xHandler.GetSlot(Handler::ACTIVATION_AUTOMATIC);
    EXPECT_EQ(rxLadder.eMove, Handler::MOVE_LADDER_ON);
    EXPECT_EQ(rxLadder.uAttractorId, 22u);
    EXPECT_NEAR(rxLadder.xPosition.y, -0.375f, 1e-4f);
    EXPECT_NEAR(rxLadder.xDirection.z, 1.0f, 1e-4f);
    EXPECT_EQ(rxLadder.uTargetGuid, 999u);
    // Standing still, no ladder is got on.
    Handler::FrameFacts xStill = Walking(false);
    xStill.xRawMovement = Tolva_Vector_3();
    Frame(xStill);
    EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_AUTOMATIC).eMove, Handler::MOVE_NONE);
}

TEST_F(MoveTestsFrame, VaultHeightsReachAndTheFarSide)
{
    struct Case
    {
        float fZ;
        float fHeight;
        int eMove;
    };
    // The vault band is 0.8 to 1.1 m (the search box starts 0.9 m up);
    // beyond the box's 0.75 m reach nothing is found.
    for (Case const& rxCase : {Case{0.3f, 1.0f, Handler::MOVE_VAULT_LONG}, Case{0.3f, 0.9f, Handler::MOVE_VAULT_LONG},
                               Case{0.3f, 1.15f, Handler::MOVE_NONE}, Case{0.3f, 0.7f, Handler::MOVE_NONE},
                               Case{0.9f, 1.0f, Handler::MOVE_NONE}})
    {
        LoadAttractors({Vault(rxCase.fZ, rxCase.fHeight)});
        Frame(Walking(true));
        EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, rxCase.eMove) << rxCase.fZ << " " << rxCase.fHeight;
    }
    // A far side 0.4 m across: a short vault, landing 1 m down on the floor.
    LoadAttractors({Vault(0.3f), Vault(0.7f, 1.0f, 12)});
    Frame(Walking(true));
    Handler::Slot const& rxSlot = m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT);
    EXPECT_EQ(rxSlot.eMove, Handler::MOVE_VAULT);
    EXPECT_EQ(rxSlot.uAttractorId, 11u);
    EXPECT_NEAR(rxSlot.xPosition.z, 0.3f, 1e-4f);
    EXPECT_NEAR(rxSlot.xPosition.y, -1.0f, 1e-4f);
    EXPECT_NEAR(rxSlot.xDirection.z, 1.0f, 1e-4f);
    // Facing away from the wall nothing is found.
    Handler::FrameFacts xAway = Walking(true);
    xAway.xRawMovement = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
    Frame(xAway);
    EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_NONE);
}

TEST_F(MoveTestsFrame, AnAttractorTheActorCannotReachIsNoCandidate)
{
    LoadAttractors({Vault()});
    // Without the actor's box (or body) the reach sweep cannot be made.
    World xBare;
    xBare.AddFloor();
    Frame(Walking(true));
    EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_NONE);
    // With the box it is.
    xBare.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    xBare.SetBox(Handler::kuAIStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
    Frame(Walking(true));
    EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_VAULT_LONG);
    // Without a physics body neither.
    Handler::FrameFacts xBodiless = Walking(true);
    xBodiless.xFrame.bHasBody = false;
    Frame(xBodiless);
    EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_NONE);
}

TEST_F(MoveTestsFrame, TheControlStartsTheVaultAndLaddersStartByThemselves)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4401);
    Handler xHandler(&xActor);
    EXPECT_EQ(xHandler.uOwnerGuid, 4401u);
    EXPECT_EQ(xHandler.eKind, ZT_ClientActor_HandlerKind::MoveTests);
    RecordingNeighbours xNeighbours;
    LoadAttractors({Ladder(0.5f), Vault(0.3f)});
    unsigned int const uBefore = Handler::GetNumMovesStarted();
    // The vault candidate waits for the control.
    Handler::FrameFacts xFacts = Walking(true);
    xHandler.UpdateActorData(xFacts);
    xHandler.ThreadedUpdate(xFacts);
    xFacts.bContextHeld = false;
    xHandler.Update(xFacts);
    EXPECT_TRUE(xNeighbours.axStarted.empty());
    xFacts.bContextHeld = true;
    xHandler.Update(xFacts);
    ASSERT_EQ(xNeighbours.axStarted.size(), 1u);
    EXPECT_EQ(xNeighbours.auHashes[0], 0x58B19E3Cu);
    EXPECT_EQ(xNeighbours.axStarted[0].uClass, 137u);
    EXPECT_EQ(xNeighbours.axStarted[0].eMove, Handler::MOVE_VAULT_LONG);
    EXPECT_EQ(xNeighbours.axStarted[0].eTraversalState, Handler::s_aeTraversalMovementInitialStates[Handler::MOVE_VAULT_LONG]);
    EXPECT_EQ(xNeighbours.axStarted[0].uAttractorId, 11u);
    EXPECT_EQ(xHandler.GetLastStartedMove(), Handler::MOVE_VAULT_LONG);
    EXPECT_EQ(Handler::GetNumMovesStarted(), uBefore + 1);
    // The ladder (control released) starts on its own as a ladder record;
    // with the traversal sequence running it is a continuation.
    xFacts.bContextHeld = false;
    xHandler.ThreadedUpdate(xFacts);
    xNeighbours.bRunning = true;
    xHandler.Update(xFacts);
    ASSERT_EQ(xNeighbours.axContinued.size(), 1u);
    EXPECT_EQ(xNeighbours.axContinued[0].uClass, 138u);
    EXPECT_EQ(xNeighbours.axContinued[0].eMove, Handler::MOVE_LADDER_ON);
    EXPECT_GE(xNeighbours.axContinued[0].iRungCount, 1);
    EXPECT_EQ(Handler::GetNumMovesStarted(), uBefore + 2);
    // Moves with no record of this kind, and no move, do not start.
    EXPECT_FALSE(Handler::StartMove(Handler::MOVE_NONE, &xActor, {}, {}, 0));
    EXPECT_FALSE(Handler::StartMove(Handler::MOVE_TO_PRONE, &xActor, {}, {}, 0));
    EXPECT_FALSE(Handler::StartMove(Handler::MOVE_VAULT, nullptr, {}, {}, 0));
    // Incapacitated, nothing starts.
    xFacts.bIncapacitated = true;
    xHandler.Update(xFacts);
    EXPECT_EQ(xNeighbours.axContinued.size(), 1u);
}
}  // namespace
