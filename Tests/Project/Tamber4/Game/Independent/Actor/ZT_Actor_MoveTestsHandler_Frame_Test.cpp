// The move-tests handler's frame: the attractor search and its ranking, the
// vault and ladder candidates, and the start of a slot's move, on a block
// world with a low wall ahead of the actor (y down: the floor at y = 0).
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_TraversalNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_TestWorld.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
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
    TraversalSequenceFacts GetTraversalSequenceFacts(ZT_ClientEntity_Actor const&) override { return xSequence; }
    InteractionBlockFacts GetInteractionBlockFacts(ZT_ClientEntity_Actor const&) override { return xBlock; }
    void ShowActionPrompt(ZT_ClientEntity_Actor&, int iPrompt) override { aiPrompts.push_back(iPrompt); }
    void RequestContinuation(ZT_ClientEntity_Actor&, MoveRecord const& rxRecord, bool bFlag) override
    {
        axContinued.push_back(rxRecord);
        abContinuedFlags.push_back(bFlag);
    }
    void CancelSequence(ZT_ClientEntity_Actor&) override { ++uCancelled; }
    unsigned int uCancelled = 0;
    bool bRunning = false;
    std::vector<unsigned int> auHashes;
    std::vector<MoveRecord> axStarted;
    std::vector<MoveRecord> axContinued;
    std::vector<bool> abContinuedFlags;
    TraversalSequenceFacts xSequence;
    InteractionBlockFacts xBlock;
    std::vector<int> aiPrompts;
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

TEST_F(MoveTestsFrame, ADamageVolumeOverTheVaultLeavesOnlyTheVaultOntoALedge)
{
    // A 1 m wall (z 0.3 to 0.7) at the edge of the actor's platform, a
    // floor 5 m below beyond it; the far side (z 0.75) a ledge or a vault.
    // Volumes: over the wall's top, or down the drop beyond it.
    struct Case
    {
        char const* szName;
        unsigned int uFarSide;   // 0: none
        int iVolume;             // 0 none, 1 over the top, 2 down the drop
        int eMove;
    };
    unsigned int const uLedge = ZT_AttractorKind::kuLedge;
    unsigned int const uVault = ZT_AttractorKind::kuVault;
    Case const axCases[] = {
        {"ledge beyond", uLedge, 0, Handler::MOVE_VAULT_TO_LEDGE},
        {"ledge beyond, volume over the top", uLedge, 1, Handler::MOVE_VAULT_TO_LEDGE},
        {"nothing beyond", 0, 0, Handler::MOVE_VAULT_LONG},
        {"nothing beyond, volume over the top", 0, 1, Handler::MOVE_NONE},
        {"vault beyond", uVault, 0, Handler::MOVE_VAULT_TO_FALL},
        {"vault beyond, volume down the drop", uVault, 2, Handler::MOVE_NONE},
        {"nothing beyond, volume down the drop", 0, 2, Handler::MOVE_VAULT_LONG},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        xWorld.Add({-5.0f, 0.0f, -5.0f}, {5.0f, 1.0f, 0.3f});
        xWorld.Add({-1.0f, -1.0f, 0.3f}, {1.0f, 0.0f, 0.7f});
        xWorld.Add({-5.0f, 4.0f, 0.3f}, {5.0f, 5.0f, 6.0f});
        xWorld.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        xWorld.SetBox(Handler::kuAIStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        if (rxCase.iVolume == 1)
            xWorld.AddDamageVolume({-1.0f, -2.0f, 0.2f}, {1.0f, -1.2f, 0.8f});
        else if (rxCase.iVolume == 2)
            xWorld.AddDamageVolume({-1.0f, 2.0f, 0.0f}, {1.0f, 3.0f, 0.6f});
        std::vector<AttractorSpec> axAttractors = {Vault(0.3f)};
        if (rxCase.uFarSide)
            axAttractors.push_back({rxCase.uFarSide, {-1.0f, -1.0f, 0.75f}, {1.0f, -1.0f, 0.75f}, {0.0f, 0.0f, -1.0f}, 12});
        LoadAttractors(axAttractors);
        Frame(Walking(true));
        EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, rxCase.eMove) << rxCase.szName;
        Tolva_Attractor_System::Reset();
    }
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

TEST_F(MoveTestsFrame, StepDownToHangByTheDropAndTheSpeed)
{
    // The actor walks towards the edge of a platform (its top at y = 0,
    // ending at z = 1); a "Ledge" along the edge faces out over the drop
    // (widened so that the search box, which starts 0.9 m up, meets it).
    struct Case
    {
        float fLowerFloor;   // 0: none below
        unsigned int uSpeed;
        bool bTopToLedge;
    };
    for (Case const& rxCase : {Case{4.0f, ZT_MOVEMENTSPEED_WALK, true}, Case{4.0f, ZT_MOVEMENTSPEED_RUN, false},
                               Case{1.5f, ZT_MOVEMENTSPEED_WALK, false}, Case{0.0f, ZT_MOVEMENTSPEED_RUN, true}})
    {
        World xWorld;
        xWorld.Add({-5.0f, 0.0f, -5.0f}, {5.0f, 1.0f, 1.0f});
        if (rxCase.fLowerFloor > 0.0f)
            xWorld.Add({-5.0f, rxCase.fLowerFloor, 1.0f}, {5.0f, rxCase.fLowerFloor + 1.0f, 6.0f});
        xWorld.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        xWorld.SetBox(Handler::kuAICrouchingBox, {{-0.3f, -1.4f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        auto* const pxCompiled = new Tolva_Attractor_Compiled[1];
        pxCompiled[0].m_uAttractorWord = ZT_AttractorKind::kuLedge;
        pxCompiled[0].m_xStart = Tolva_Vector_3(-1.0f, 0.0f, 1.0f);
        pxCompiled[0].m_xEnd = Tolva_Vector_3(1.0f, 0.0f, 1.0f);
        pxCompiled[0].m_xNormal = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        pxCompiled[0].m_fRadius = 1.0f;
        pxCompiled[0].m_uAttractorWord2 = 33;
        pxCompiled[0].m_uState = Tolva_Attractor_Compiled::kuStateEnabled;
        Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, 1, nullptr, 0);
        Tolva_Attractor_System::CreateBVHs();
        Handler::FrameFacts xFacts = Walking(false);
        xFacts.xFrame.xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.85f);
        xFacts.xFrame.uMovementSpeed = rxCase.uSpeed;
        Frame(xFacts);
        Handler::Slot const& rxSlot = m_xHandler.GetSlot(Handler::ACTIVATION_AUTOMATIC);
        EXPECT_EQ(rxSlot.eMove, rxCase.bTopToLedge ? Handler::MOVE_TOP_TO_LEDGE : Handler::MOVE_NONE)
            << rxCase.fLowerFloor << " " << rxCase.uSpeed;
        if (rxCase.bTopToLedge)
        {
            EXPECT_EQ(rxSlot.uAttractorId, 33u);
            EXPECT_NEAR(rxSlot.xDirection.z, -1.0f, 1e-4f);
        }
        // Going out over the edge the leap is offered too.
        EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_LEAP);
        // Turned back inland: neither.
        xFacts.xRawMovement = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
        Frame(xFacts);
        EXPECT_EQ(m_xHandler.GetSlot(Handler::ACTIVATION_AUTOMATIC).eMove, Handler::MOVE_NONE);
    }
}

TEST_F(MoveTestsFrame, MantleAndClimbByTheHeightTheRoomAndTheGround)
{
    // A wall 0.5 m ahead (z 0.5 to 2) whose top edge, fHeight above the
    // actor, carries a ledge facing it; the actor goes at it (+z).
    struct Case
    {
        char const* szName;
        float fHeight;
        unsigned int uKind;
        bool bCeiling;      // a slab over the top: no room to stand up
        int eState;         // 0 on the ground, 10 leaping
        bool bFloor;        // a floor at the actor's feet
        bool bOwnAttractor; // the ledge is the actor's traversal attractor
        int eMove;
    };
    unsigned int const uLedge = ZT_AttractorKind::kuLedge;
    unsigned int const uVaultLedge = ZT_AttractorKind::kuVaultLedge;
    Case const axCases[] = {
        {"mantle", 1.2f, uLedge, false, 0, true, false, Handler::MOVE_MANTLE_ON},
        {"mantle, no room", 1.2f, uLedge, true, 0, true, false, Handler::MOVE_NONE},
        {"mantle, vault ledge", 1.2f, uVaultLedge, false, 0, true, false, Handler::MOVE_NONE},
        {"climb", 1.8f, uLedge, false, 0, true, false, Handler::MOVE_CLIMB_UP},
        {"climb, no room", 1.8f, uLedge, true, 0, true, false, Handler::MOVE_CLIMB_UP},
        {"climb, vault ledge", 1.8f, uVaultLedge, false, 0, true, false, Handler::MOVE_CLIMB_UP},
        {"in the air, climb", 1.2f, uLedge, false, 10, false, false, Handler::MOVE_CLIMB_UP},
        {"in the air, ground below", 1.2f, uLedge, false, 10, true, false, Handler::MOVE_NONE},
        {"in the air, let go of", 1.2f, uLedge, false, 10, false, true, Handler::MOVE_NONE},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        if (rxCase.bFloor)
            xWorld.AddFloor();
        xWorld.Add({-2.0f, -rxCase.fHeight, 0.5f}, {2.0f, 3.0f, 2.0f});
        if (rxCase.bCeiling)
            xWorld.Add({-2.0f, -rxCase.fHeight - 1.0f, 0.3f}, {2.0f, -rxCase.fHeight - 0.8f, 2.0f});
        xWorld.SetBox(Handler::kuPlayerStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        xWorld.SetBox(Handler::kuAIStandingBox, {{-0.3f, -1.8f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        xWorld.SetBox(Handler::kuAICrouchingBox, {{-0.3f, -1.4f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        LoadAttractors({{rxCase.uKind, {-1.0f, -rxCase.fHeight, 0.5f}, {1.0f, -rxCase.fHeight, 0.5f}, {0.0f, 0.0f, -1.0f}, 44}});
        Handler::FrameFacts xFacts = Walking(false);
        xFacts.eTraversalState = rxCase.eState;
        xFacts.iTraversalAttractor = rxCase.bOwnAttractor ? Tolva_Attractor_System::GetIndexFromID(44) : -1;
        Frame(xFacts);
        Handler::Slot const& rxSlot = m_xHandler.GetSlot(Handler::ACTIVATION_CONTEXT);
        EXPECT_EQ(rxSlot.eMove, rxCase.eMove) << rxCase.szName;
        if (rxCase.eMove != Handler::MOVE_NONE)
        {
            EXPECT_EQ(rxSlot.uAttractorId, 44u) << rxCase.szName;
            EXPECT_NEAR(rxSlot.xPosition.y, -rxCase.fHeight, 1e-4f) << rxCase.szName;
            EXPECT_NEAR(rxSlot.xDirection.z, 1.0f, 1e-4f) << rxCase.szName;
        }
        Tolva_Attractor_System::Reset();
    }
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
    xNeighbours.bRunning = false;
    EXPECT_FALSE(Handler::StartMove(Handler::MOVE_NONE, &xActor, {}, {}, 0));
    EXPECT_FALSE(Handler::StartMove(Handler::MOVE_TO_PRONE, &xActor, {}, {}, 0));
    EXPECT_FALSE(Handler::StartMove(Handler::MOVE_VAULT, nullptr, {}, {}, 0));
    // Incapacitated, nothing starts.
    xFacts.bIncapacitated = true;
    xHandler.Update(xFacts);
    EXPECT_EQ(xNeighbours.axContinued.size(), 1u);
}
TEST_F(MoveTestsFrame, InteractionsAndContextMovesStartTheirSequences)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4409);
    RecordingNeighbours xNeighbours;
    struct Case
    {
        int eMove;
        unsigned int uState;
        unsigned int uBlueprint;
    };
    Case const axCases[] = {
        {Handler::MOVE_RESUSCITATE, 4, 0x35D2D7C2u}, {Handler::MOVE_SEARCH_CORPSE, 2, 0x3BF0E5F3u},
        {Handler::MOVE_USE_CRATE, 10, 0x2C9D58CAu},   {Handler::MOVE_DEFUSE_TRAP, 3, 0x8CB471EAu},
        {Handler::MOVE_SEARCH_CRATE, 10, 0x1AB64E6Cu}, {Handler::MOVE_SET_BOOBY_TRAP, 11, 0x3A2A8A10u},
    };
    Tolva_Vector_3 const xAt(1.0f, 0.0f, 2.0f);
    Tolva_Vector_3 const xAlong(0.0f, 0.0f, 1.0f);
    for (Case const& rxCase : axCases)
    {
        xNeighbours.axStarted.clear();
        xNeighbours.auHashes.clear();
        EXPECT_TRUE(Handler::StartMove(rxCase.eMove, &xActor, xAt, xAlong, 0)) << rxCase.eMove;
        ASSERT_EQ(xNeighbours.axStarted.size(), 1u) << rxCase.eMove;
        ZT_Actor_MoveTestsHandler_Neighbours::MoveRecord const& rx = xNeighbours.axStarted[0];
        EXPECT_EQ(xNeighbours.auHashes[0], 0x0D9946E4u);
        EXPECT_EQ(rx.uClass, 140u);
        EXPECT_EQ(rx.uInteractState, rxCase.uState) << rxCase.eMove;
        EXPECT_EQ(rx.uInteractionBlueprint, rxCase.uBlueprint) << rxCase.eMove;
        EXPECT_TRUE(rx.bQueued);
        EXPECT_NEAR((rx.xPosition - xAt).Magnitude(), 0.0f, 1e-6f);
    }
    // The snuff box's context record carries its parameter; a melee kill
    // plays its own sequence.
    xNeighbours.axStarted.clear();
    xNeighbours.auHashes.clear();
    EXPECT_TRUE(Handler::StartMove(Handler::MOVE_USE_SNUFFBOX, &xActor, xAt, xAlong, 0));
    EXPECT_TRUE(Handler::StartMove(Handler::MOVE_MELEE_KILL_BACK, &xActor, xAt, xAlong, 0));
    ASSERT_EQ(xNeighbours.axStarted.size(), 2u);
    EXPECT_EQ(xNeighbours.axStarted[0].uClass, 128u);
    EXPECT_EQ(xNeighbours.axStarted[0].uParameterHash, 0xFFD48B89u);
    EXPECT_EQ(xNeighbours.auHashes[1], Handler::s_auMoveSequenceHashes[Handler::MOVE_MELEE_KILL_BACK]);
    EXPECT_EQ(xNeighbours.axStarted[1].uParameterHash, 0u);
    // No sequence of its own: not started; while a traversal plays, joined.
    EXPECT_FALSE(Handler::StartMove(Handler::MOVE_DISMOUNT, &xActor, xAt, xAlong, 0));
    xNeighbours.bRunning = true;
    EXPECT_TRUE(Handler::StartMove(Handler::MOVE_TO_PRONE, &xActor, xAt, xAlong, 0));
    EXPECT_EQ(xNeighbours.axStarted.size(), 2u);
    // A body move without a body of interest, and Mount without a turret
    // to mount, start nothing.
    xNeighbours.bRunning = false;
    for (int eMove : {Handler::MOVE_GRAB_BODY, Handler::MOVE_MOUNT})
        EXPECT_FALSE(Handler::StartMove(eMove, &xActor, xAt, xAlong, 0)) << eMove;
}

// Ending an interaction writes the interact state and cancels the
// interaction sequence only while that sequence runs.
TEST_F(MoveTestsFrame, EndingAnInteractionWritesTheStateOnlyWhileItsSequenceRuns)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4410);
    RecordingNeighbours xNeighbours;
    struct Case
    {
        bool bRunning;
        bool bCancel;
        unsigned int uState;       // the actor's afterwards (10 before)
        unsigned int uCancelled;
    };
    for (Case const& c : {Case{false, true, 10, 0}, Case{true, false, 0, 0}, Case{true, true, 0, 1}})
    {
        SCOPED_TRACE(testing::Message() << "running " << c.bRunning << " cancel " << c.bCancel);
        xActor.SetInteractState(10);
        xNeighbours.uCancelled = 0;
        xNeighbours.bRunning = c.bRunning;
        Handler::EndInteraction(xActor, 0, c.bCancel);
        EXPECT_EQ(c.uState, xActor.GetInteractState());
        EXPECT_EQ(c.uCancelled, xNeighbours.uCancelled);
    }
}

// The body moves send the body-control message to the body of interest and
// lower the aim; while the pick-up sequence plays or waits nothing is sent.
TEST_F(MoveTestsFrame, BodyMovesSendTheBodyControlAndLowerTheAim)
{
    struct Bodies final : RecordingNeighbours
    {
        unsigned int GetBodyOfInterest(ZT_ClientEntity_Actor const&) override { return uBody; }
        void SendBodyControl(ZT_ClientEntity_Actor&, unsigned int uTo, unsigned char const (&raucPayload)[12]) override
        {
            auSentTo.push_back(uTo);
            axPayloads.emplace_back(raucPayload, raucPayload + 12);
        }
        void LowerAim(ZT_ClientEntity_Actor&) override { ++iLowered; }
        unsigned int uBody = 4420;
        std::vector<unsigned int> auSentTo;
        std::vector<std::vector<unsigned char>> axPayloads;
        int iLowered = 0;
    } xBodies;
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4419);
    Tolva_Vector_3 const xAt(1.0f, 0.0f, 2.0f);
    Tolva_Vector_3 const xAlong(0.0f, 0.0f, 1.0f);
    struct Case
    {
        int eMove;
        unsigned int uByte;   // the flag byte set: grab 0, throw 1, drop 2
    } const axCases[] = {{Handler::MOVE_GRAB_BODY, 0}, {Handler::MOVE_THROW_BODY, 1}, {Handler::MOVE_DROP_BODY, 2}};
    for (Case const& rxCase : axCases)
    {
        xBodies.auSentTo.clear();
        xBodies.axPayloads.clear();
        EXPECT_TRUE(Handler::StartMove(rxCase.eMove, &xActor, xAt, xAlong, 0)) << rxCase.eMove;
        ASSERT_EQ(std::vector<unsigned int>{4420u}, xBodies.auSentTo) << rxCase.eMove;
        unsigned char aucExpected[12];
        Handler::PrepareBodyControl(rxCase.eMove, 4419, 4420, aucExpected);
        EXPECT_EQ(std::vector<unsigned char>(aucExpected, aucExpected + 12), xBodies.axPayloads[0]) << rxCase.eMove;
        EXPECT_EQ(1, xBodies.axPayloads[0][rxCase.uByte]) << rxCase.eMove;
    }
    EXPECT_EQ(3, xBodies.iLowered);
    EXPECT_TRUE(xBodies.axStarted.empty()) << "a body move plays no sequence of its own";
    xBodies.bRunning = true;
    xBodies.auSentTo.clear();
    EXPECT_TRUE(Handler::StartMove(Handler::MOVE_GRAB_BODY, &xActor, xAt, xAlong, 0));
    EXPECT_TRUE(xBodies.auSentTo.empty());
    EXPECT_EQ(3, xBodies.iLowered);
    xBodies.bRunning = false;
    xBodies.uBody = 999;
    EXPECT_FALSE(Handler::StartMove(Handler::MOVE_DROP_BODY, &xActor, xAt, xAlong, 0));
    EXPECT_TRUE(xBodies.auSentTo.empty());
}

// The cover emerge: while the actor may emerge, the emerged flag follows the
// item's aim, and each change starts the emerge sequence (not queued, with
// the aiming state) unless the actor is emerging already; the frame ends
// there. Without an emerge side (and not idle at a window) nothing happens.
TEST_F(MoveTestsFrame, CoverEmergeFollowsTheAimWhileAnEmergeSideIsOpen)
{
    struct AimNeighbours : RecordingNeighbours
    {
        EmergeItemFacts GetEmergeItemFacts(ZT_ClientEntity_Actor const&) override { return xItem; }
        EmergeItemFacts xItem;
    } xNeighbours;
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4411);
    Handler xHandler(&xActor);
    Handler::Slot xSlot;
    xSlot.eMove = Handler::MOVE_COVER_EMERGE;
    xSlot.xPosition = Tolva_Vector_3(1.0f, 0.0f, 0.5f);
    xSlot.xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    struct Case
    {
        char const* szName;
        bool bSide;
        bool bAtWindow;
        unsigned int uSpeed;
        int iAimingState;
        bool bWasEmerged;
        bool bEmerging;
        bool bEmerged;   // the flag afterwards
        bool bStarted;
    };
    Case const axCases[] = {
        {"aims at an open side", true, false, ZT_MOVEMENTSPEED_IDLE, 2, false, false, true, true},
        {"keeps aiming", true, false, ZT_MOVEMENTSPEED_IDLE, 3, true, false, true, false},
        {"lowers the aim", true, false, ZT_MOVEMENTSPEED_IDLE, 0, true, false, false, true},
        {"aims while emerging", true, false, ZT_MOVEMENTSPEED_IDLE, 2, false, true, true, false},
        {"idle at a window", false, true, ZT_MOVEMENTSPEED_IDLE, 2, false, false, true, true},
        {"walking at a window", false, true, ZT_MOVEMENTSPEED_WALK, 2, false, false, false, false},
        {"no side", false, false, ZT_MOVEMENTSPEED_IDLE, 2, false, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        xNeighbours.axStarted.clear();
        xNeighbours.auHashes.clear();
        xNeighbours.xItem.iAimingState = rxCase.iAimingState;
        xActor.SetEmergedFromCover(rxCase.bWasEmerged);
        xHandler.SetCoverSlot(xSlot);
        Handler::FrameFacts xFacts = Walking(false);
        xFacts.xFrame.eStance = ZT_ACTORSTANCE_CROUCHING;
        xFacts.bCoverFacts = true;
        xFacts.bEmergePossibleLeft = rxCase.bSide;
        xFacts.bAtWindow = rxCase.bAtWindow;
        xFacts.xFrame.uMovementSpeed = rxCase.uSpeed;
        xFacts.bEmerged = rxCase.bWasEmerged;
        xFacts.bEmerging = rxCase.bEmerging;
        xHandler.Update(xFacts);
        EXPECT_EQ(rxCase.bEmerged, xActor.HasEmergedFromCover()) << rxCase.szName;
        ASSERT_EQ(rxCase.bStarted ? 1u : 0u, xNeighbours.axStarted.size()) << rxCase.szName;
        if (!rxCase.bStarted)
            continue;
        EXPECT_EQ(ZT_ClientEntity_Actor::kuSequenceCoverEmerge, xNeighbours.auHashes[0]);
        EXPECT_EQ(135u, xNeighbours.axStarted[0].uClass);
        EXPECT_FALSE(xNeighbours.axStarted[0].bQueued);
        EXPECT_EQ(rxCase.iAimingState, xNeighbours.axStarted[0].iAimingState) << rxCase.szName;
        EXPECT_FLOAT_EQ(1.0f, xNeighbours.axStarted[0].xPosition.x);
    }
    // An adversarial bullet camera sends an emerged actor back into cover.
    xNeighbours.axStarted.clear();
    xNeighbours.xItem.bAdversarialBulletCam = true;
    xActor.SetEmergedFromCover(true);
    Handler::FrameFacts xFacts = Walking(false);
        xFacts.xFrame.eStance = ZT_ACTORSTANCE_CROUCHING;
    xFacts.bCoverFacts = true;
    xFacts.bEmergePossibleRight = true;
    xFacts.bEmerged = true;
    xHandler.Update(xFacts);
    EXPECT_FALSE(xActor.HasEmergedFromCover());
    EXPECT_EQ(1u, xNeighbours.axStarted.size());
}

// The moves' ground probe: straight down onto the first top below the
// point; none from inside the floor.
TEST_F(MoveTestsFrame, MovesFindTheGroundBelowThroughTheDistanceProbe)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4412);
    ZT_Move_Neighbours xDefault;
    Tolva_Vector_3 xGround;
    ASSERT_TRUE(xDefault.FindGroundBelow(xActor, {0.0f, -3.0f, 0.5f}, xGround));
    EXPECT_NEAR(-1.0f, xGround.y, 0.01f);   // the block's top
    EXPECT_NEAR(0.5f, xGround.z, 1e-6f);
    ASSERT_TRUE(xDefault.FindGroundBelow(xActor, {0.0f, -3.0f, -2.0f}, xGround));
    EXPECT_NEAR(0.0f, xGround.y, 0.01f);
    EXPECT_FALSE(xDefault.FindGroundBelow(xActor, {0.0f, 0.5f, -2.0f}, xGround));
}

// The Mount move: the actor's request (and the move tests' start of the
// offered turret, and an AI actor's brain request) plays the Mount sequence with a move-start record at the
// turret's mount place, unless the turret is missing or the actor already
// uses one.
TEST_F(MoveTestsFrame, MountStartsTheMountSequenceAtTheTurret)
{
    struct TurretNeighbours : RecordingNeighbours
    {
        bool GetTurretMount(unsigned int uGuid, TurretMount& rxMount) override
        {
            rxMount.xPosition = Tolva_Vector_3(2.0f, 0.0f, 3.0f);
            rxMount.xFacing = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
            return uGuid == 700u;
        }
        void StartMoveStartSequence(ZT_ClientEntity_Actor&, unsigned int uHash, ZT_Msg_MoveStart const& rxStart, bool bQueued) override
        {
            auHashes.push_back(uHash);
            axStarts.push_back(rxStart);
            abQueued.push_back(bQueued);
        }
        std::vector<ZT_Msg_MoveStart> axStarts;
        std::vector<bool> abQueued;
    } xNeighbours;
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4410);
    EXPECT_FALSE(Handler::ActorMoveRequest(Handler::MOVE_MOUNT, &xActor, 701u));
    EXPECT_FALSE(Handler::ActorMoveRequest(Handler::MOVE_DISMOUNT, &xActor, 700u));
    EXPECT_FALSE(Handler::ActorMoveRequest(Handler::MOVE_MOUNT, nullptr, 700u));
    EXPECT_TRUE(xNeighbours.axStarts.empty());
    ASSERT_TRUE(Handler::ActorMoveRequest(Handler::MOVE_MOUNT, &xActor, 700u));
    ASSERT_EQ(1u, xNeighbours.axStarts.size());
    EXPECT_EQ(0x230449BBu, xNeighbours.auHashes[0]);
    EXPECT_TRUE(xNeighbours.abQueued[0]);
    ZT_Msg_MoveStart const& rxStart = xNeighbours.axStarts[0];
    EXPECT_EQ(Handler::kuMountParameter, rxStart.m_xHeader.m_uMoveID);
    EXPECT_EQ(700u, rxStart.m_uOtherGuid);
    EXPECT_FLOAT_EQ(2.0f, rxStart.m_xPosition.x);
    EXPECT_FLOAT_EQ(-1.0f, rxStart.m_xDirection.z);
    // The move tests' start mounts the turret their check offered.
    xActor.SetTurretToMount(700u);
    EXPECT_TRUE(Handler::StartMove(Handler::MOVE_MOUNT, &xActor, {}, {}, 0));
    EXPECT_EQ(2u, xNeighbours.axStarts.size());
    // A brain's mount request is the same mount, for an AI actor only.
    ZT_ClientEntity_Actor xAI(ZT_ClientEntity_Actor::kusClassID, 4416);
    xAI.MakeAI(999);
    EXPECT_FALSE(Handler::AIMoveRequest(Handler::MOVE_MOUNT, &xActor, 700u, nullptr, true));
    EXPECT_FALSE(Handler::AIMoveRequest(Handler::MOVE_MOUNT, &xAI, 701u, nullptr, true));
    EXPECT_EQ(2u, xNeighbours.axStarts.size());
    ASSERT_TRUE(Handler::AIMoveRequest(Handler::MOVE_MOUNT, &xAI, 700u, nullptr, true));
    ASSERT_EQ(3u, xNeighbours.axStarts.size());
    EXPECT_EQ(0x230449BBu, xNeighbours.auHashes[2]);
    EXPECT_EQ(700u, xNeighbours.axStarts[2].m_uOtherGuid);
    EXPECT_EQ(Handler::kuMountParameter, xNeighbours.axStarts[2].m_xHeader.m_uMoveID);
}

// Without an attractor to use, the threaded share offers a free turret of
// those the main share took that the actor can walk up to, and names it as
// the actor's turret to mount; an attractor in reach, or the actor already
// on a turret, leaves turrets alone.
TEST_F(MoveTestsFrame, WithoutAnAttractorTheFrameOffersATurret)
{
    // A turret 2 m behind the actor, facing away from it.
    struct TurretNeighbours : RecordingNeighbours
    {
        void GetTurretCandidates(ZT_ClientEntity_Actor const&, std::vector<TurretCandidate>& raxOut) override
        {
            ++iAsked;
            TurretCandidate xTurret;
            xTurret.uGuid = 700u;
            xTurret.xPosition = Tolva_Vector_3(0.0f, 0.0f, -2.0f);
            xTurret.xOrientation = Tolva_Matrix_3x3::FromColumns({-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
            raxOut.assign(1, xTurret);
        }
        int iAsked = 0;
    } xNeighbours;
    struct Case
    {
        char const* szName;
        bool bVault;
        bool bOnTurret;
        int eMove;
        unsigned int uToMount;
    };
    for (Case const& rxCase : {Case{"nothing else", false, false, Handler::MOVE_MOUNT, 700u},
                               Case{"a vault in reach", true, false, Handler::MOVE_VAULT_LONG, 555u},
                               Case{"already on a turret", false, true, Handler::MOVE_NONE, 555u}})
    {
        Tolva_Attractor_System::Reset();
        if (rxCase.bVault)
            LoadAttractors({Vault()});
        xNeighbours.iAsked = 0;
        ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4420);
        xActor.SetTurretToMount(555u);
        Handler xHandler(&xActor);
        xHandler.GatherTurretCandidates(xActor);
        Handler::FrameFacts xFacts = Walking(true);
        xFacts.bOnTurret = rxCase.bOnTurret;
        xHandler.UpdateActorData(xFacts);
        xHandler.ThreadedUpdate(xFacts);
        Handler::Slot const& rxSlot = xHandler.GetSlot(Handler::ACTIVATION_CONTEXT);
        EXPECT_EQ(rxCase.eMove, rxSlot.eMove) << rxCase.szName;
        EXPECT_EQ(rxCase.uToMount, xActor.GetTurretToMount()) << rxCase.szName;
        EXPECT_EQ(1, xNeighbours.iAsked) << "taken on the main share: " << rxCase.szName;
        if (rxCase.eMove == Handler::MOVE_MOUNT)
            EXPECT_EQ(700u, rxSlot.uTargetGuid);
    }
}

TEST_F(MoveTestsFrame, HangAndLadderTransitionsToTheirNeighbours)
{
    // The 4 m ladder at z = 0.5 (exits 0.375 up from its foot and 1.89 down
    // from its top), a ledge 2 m up to its right and a ladder to the right
    // of a hanging actor; no walls but the floor (when asked).
    struct Case
    {
        char const* szName;
        int eState;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xMovement;   // y down: (0, -1, 0) climbs
        bool bFloor;
        bool bBlockAtTop;
        unsigned int uSpeed;
        int eMove;
        Tolva_Vector_3 xSlot;
    };
    Tolva_Vector_3 const xUp(0.0f, -1.0f, 0.0f);
    Tolva_Vector_3 const xDown(0.0f, 1.0f, 0.0f);
    Tolva_Vector_3 const xRightward(1.0f, 0.0f, 0.0f);
    unsigned int const uWalk = ZT_MOVEMENTSPEED_WALK;
    Case const axCases[] = {
        {"top, climbing", 14, {0.0f, -2.11f, 0.0f}, xUp, true, false, uWalk, Handler::MOVE_LADDER_OFF, {0.0f, -2.11f, 0.5f}},
        {"top, no room", 14, {0.0f, -2.11f, 0.0f}, xUp, true, true, uWalk, Handler::MOVE_NONE, {}},
        {"top, going down", 14, {0.0f, -2.11f, 0.0f}, xDown, true, false, uWalk, Handler::MOVE_NONE, {}},
        {"top, idle", 14, {0.0f, -2.11f, 0.0f}, xUp, true, false, ZT_MOVEMENTSPEED_IDLE, Handler::MOVE_NONE, {}},
        {"middle, climbing", 14, {0.0f, -1.5f, 0.0f}, xUp, true, false, uWalk, Handler::MOVE_NONE, {}},
        {"bottom, going down", 14, {0.0f, -0.375f, 0.0f}, xDown, true, false, uWalk, Handler::MOVE_LADDER_OFF, {0.0f, -0.375f, 0.5f}},
        {"bottom, no floor near", 14, {0.0f, -0.375f, 0.0f}, xDown, false, false, uWalk, Handler::MOVE_NONE, {}},
        {"middle, to the ledge", 14, {0.0f, -2.0f, 0.0f}, xRightward, true, false, uWalk, Handler::MOVE_LADDER_TO_LEDGE_RIGHT,
         {0.75f, -2.0f, 0.5f}},
        {"hanging, to the ladder", 2, {-0.8f, -2.0f, 0.0f}, xRightward, true, false, uWalk, Handler::MOVE_LEDGE_TO_LADDER,
         {0.0f, -0.95f, 0.5f}},
        {"hanging, the other way", 2, {-0.8f, -2.0f, 0.0f}, -xRightward, true, false, uWalk, Handler::MOVE_NONE, {}},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        if (rxCase.bFloor)
            xWorld.AddFloor();
        if (rxCase.bBlockAtTop)
            xWorld.Add({-1.0f, -5.0f, 0.0f}, {1.0f, -4.2f, 1.0f});
        xWorld.SetBox(Handler::kuAICrouchingBox, {{-0.3f, -1.4f, -0.3f}, {0.3f, 0.0f, 0.3f}});
        LoadAttractors({Ladder(0.5f, 22), {ZT_AttractorKind::kuLedge, {0.5f, -2.0f, 0.5f}, {2.0f, -2.0f, 0.5f}, {0.0f, 0.0f, -1.0f}, 66}});
        Handler::FrameFacts xFacts = Walking(false);
        xFacts.xRawMovement = Tolva_Vector_3();
        xFacts.xFrame.xPosition = rxCase.xPosition;
        xFacts.xFrame.uMovementSpeed = rxCase.uSpeed;
        xFacts.eTraversalState = rxCase.eState;
        xFacts.xActorMovement = rxCase.xMovement;
        int const iLadder = Tolva_Attractor_System::GetIndexFromID(22);
        xFacts.iTraversalAttractor = rxCase.eState == 14 ? iLadder : -1;
        xFacts.iRightAdjacent = rxCase.eState == 14 ? Tolva_Attractor_System::GetIndexFromID(66) : iLadder;
        xFacts.iLadderRungCount = 5;
        Frame(xFacts);
        Handler::Slot const& rxSlot = m_xHandler.GetSlot(Handler::ACTIVATION_AUTOMATIC);
        EXPECT_EQ(rxSlot.eMove, rxCase.eMove) << rxCase.szName;
        if (rxCase.eMove != Handler::MOVE_NONE)
        {
            EXPECT_NEAR((rxSlot.xPosition - rxCase.xSlot).Magnitude(), 0.0f, 1e-3f) << rxCase.szName;
            EXPECT_EQ(rxSlot.uAttractorId, 22u) << rxCase.szName;
            EXPECT_NEAR(rxSlot.xDirection.z, 1.0f, 1e-4f) << rxCase.szName;
        }
        Tolva_Attractor_System::Reset();
    }
}

TEST_F(MoveTestsFrame, TheOwnersTraversalStepEndsTheFrameAndDropsAHangWithoutItsLedge)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4402);
    Handler xHandler(&xActor);
    RecordingNeighbours xNeighbours;
    LoadAttractors({Vault(0.3f), {ZT_AttractorKind::kuLedge, {-1.0f, -2.0f, 3.0f}, {1.0f, -2.0f, 3.0f}, {0.0f, 0.0f, -1.0f}, 55}});
    Handler::FrameFacts xFacts = Walking(true);
    xHandler.UpdateActorData(xFacts);
    xHandler.ThreadedUpdate(xFacts);
    ASSERT_NE(xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_NONE);
    // Hanging from the ledge with no room to climb out (no crouching box):
    // the drop prompt, and the context slot is cleared.
    xActor.SetTraversalAttractor(Tolva_Attractor_System::GetIndexFromID(55));
    xActor.SetObstacleTraversalState(2);
    xHandler.Update(xFacts);
    EXPECT_EQ(xActor.GetTraversalState(), 2u);
    EXPECT_EQ(xNeighbours.aiPrompts, std::vector<int>{35});
    EXPECT_EQ(xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_NONE);
    EXPECT_TRUE(xNeighbours.axStarted.empty());
    // The ledge switched off: the hang drops and the frame ends there.
    Tolva_Attractor_System::GetAttractor(Tolva_Attractor_System::GetIndexFromID(55))->SetEnabled(false);
    xHandler.Update(xFacts);
    EXPECT_EQ(xActor.GetTraversalState(), 8u);
    EXPECT_TRUE(xNeighbours.axStarted.empty());
    // A climb whose sequence ends puts the actor back on the ground, and the
    // next frame starts the vault.
    xActor.SetObstacleTraversalState(3);
    xNeighbours.xSequence.bSequenceEnded = true;
    xHandler.Update(xFacts);
    EXPECT_EQ(xActor.GetTraversalState(), 0u);
    EXPECT_TRUE(xNeighbours.axStarted.empty());
    xNeighbours.xSequence.bSequenceEnded = false;
    xHandler.ThreadedUpdate(xFacts);
    xHandler.Update(xFacts);
    EXPECT_EQ(xNeighbours.axStarted.size(), 1u);
}

TEST_F(MoveTestsFrame, ATraversalStateChangeForgetsTheLastStartedMove)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4404);
    xActor.SetLocalPlayer(true);
    xActor.MakePlayer(1004);
    auto* const pxHandler = dynamic_cast<Handler*>(xActor.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
    ASSERT_NE(pxHandler, nullptr);
    RecordingNeighbours xNeighbours;
    LoadAttractors({Vault()});
    Handler::FrameFacts const xFacts = Walking(true);
    pxHandler->UpdateActorData(xFacts);
    pxHandler->ThreadedUpdate(xFacts);
    pxHandler->Update(xFacts);
    ASSERT_EQ(pxHandler->GetLastStartedMove(), Handler::MOVE_VAULT_LONG);
    xActor.SetObstacleTraversalState(0);
    EXPECT_EQ(pxHandler->GetLastStartedMove(), Handler::MOVE_VAULT_LONG);
    xActor.SetObstacleTraversalState(7);
    EXPECT_EQ(pxHandler->GetLastStartedMove(), Handler::MOVE_NONE);
    xActor.PreDestructionShutdown();
}

// The body control starts the body slot's move and a start ends the frame;
// the throw control throws a carried body once.
TEST_F(MoveTestsFrame, TheBodyAndThrowControlsStartTheBodySlots)
{
    struct Bodies final : RecordingNeighbours
    {
        unsigned int GetBodyOfInterest(ZT_ClientEntity_Actor const&) override { return 4439; }
        void SendBodyControl(ZT_ClientEntity_Actor&, unsigned int, unsigned char const (&)[12]) override { ++iSent; }
        int iSent = 0;
    };
    struct Case
    {
        bool bBody, bThrow, bCarrying;
        int eStarted;
    } const axCases[] = {
        {true, false, false, Handler::MOVE_GRAB_BODY},
        {false, true, true, Handler::MOVE_THROW_BODY},
        {false, true, false, Handler::MOVE_NONE},       // nothing carried, nothing thrown
        {true, true, true, Handler::MOVE_GRAB_BODY},    // the body move's start ends the frame
        {false, false, true, Handler::MOVE_NONE},
    };
    unsigned int uGuid = 4440;
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.bBody << c.bThrow << c.bCarrying);
        Bodies xBodies;
        ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, ++uGuid);
        xActor.SetLocalPlayer(true);
        xActor.MakePlayer(1005);
        auto* const pxHandler = dynamic_cast<Handler*>(xActor.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
        ASSERT_NE(pxHandler, nullptr);
        Tolva_Vector_3 const xAt(0.0f, 0.0f, 1.0f), xAlong(0.0f, 0.0f, 1.0f);
        pxHandler->SetSlot(Handler::ACTIVATION_BODY, Handler::MOVE_GRAB_BODY, xAt, xAlong, 0);
        pxHandler->SetSlot(Handler::ACTIVATION_BODY_THROW, Handler::MOVE_THROW_BODY, xAt, xAlong, 0);
        Handler::FrameFacts xFacts = Walking(false);
        xFacts.bBodyPressed = c.bBody;
        xFacts.bThrowPressed = c.bThrow;
        xFacts.bCarryingBody = c.bCarrying;
        pxHandler->UpdateActorData(xFacts);
        pxHandler->Update(xFacts);
        EXPECT_EQ(c.eStarted, pxHandler->GetLastStartedMove());
        EXPECT_EQ(c.eStarted == Handler::MOVE_NONE ? 0 : 1, xBodies.iSent);
        if (c.eStarted == Handler::MOVE_THROW_BODY)
        {
            pxHandler->Update(xFacts);   // still held: no second throw
            EXPECT_EQ(1, xBodies.iSent);
        }
        xActor.PreDestructionShutdown();
    }
}

TEST_F(MoveTestsFrame, ContinuationsGoOnlyWhenTheStateChangeNeedsTelling)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4403);
    RecordingNeighbours xNeighbours;
    ZT_Actor_MoveTestsHandler_Neighbours::MoveRecord xRecord;
    xRecord.eTraversalState = 1;
    // From the ground every change is told; from hanging to the climb not.
    EXPECT_TRUE(Handler::RequestObstacleTraversalContinuation(xActor, xRecord, true));
    xActor.SetObstacleTraversalState(2);
    xRecord.eTraversalState = 3;
    EXPECT_FALSE(Handler::RequestObstacleTraversalContinuation(xActor, xRecord, true));
    xRecord.eTraversalState = 17;
    EXPECT_TRUE(Handler::RequestObstacleTraversalContinuation(xActor, xRecord, false));
    ASSERT_EQ(xNeighbours.axContinued.size(), 2u);
    EXPECT_EQ(xNeighbours.abContinuedFlags, (std::vector<bool>{true, false}));
    // A started move with the sequence running goes as a flagged
    // continuation, or not at all.
    xNeighbours.bRunning = true;
    EXPECT_TRUE(Handler::StartMove(Handler::MOVE_FALL, &xActor, {}, {}, 0));
    EXPECT_EQ(xNeighbours.axContinued.size(), 2u);
    xActor.SetObstacleTraversalState(0);
    EXPECT_TRUE(Handler::StartMove(Handler::MOVE_FALL, &xActor, {}, {}, 0));
    EXPECT_EQ(xNeighbours.axContinued.size(), 3u);
    EXPECT_TRUE(xNeighbours.abContinuedFlags.back());
}

TEST(ZT_Actor_MoveTestsHandler_Frame, InteractionsBlockedByTheRadialMenuOrTheItem)
{
    typedef ZT_Actor_MoveTestsHandler_Neighbours::InteractionBlockFacts B;
    struct Case
    {
        bool bRadial;
        bool bItem;
        bool bStowed;
        unsigned int uState;
        bool bBlocked;
    };
    Case const axCases[] = {
        {false, false, false, 5, false}, {true, false, false, 0, true},  {false, true, false, 0, false},
        {false, true, false, 1, true},   {false, true, true, 1, false},  {false, true, false, 2, false},
        {false, true, false, 3, false},  {false, true, false, 4, true},  {false, true, false, 8, false},
        {false, true, false, 9, false},  {false, true, false, 10, false}, {false, true, false, 11, true},
    };
    for (Case const& rxCase : axCases)
    {
        B xFacts;
        xFacts.bRadialMenuBlocksInput = rxCase.bRadial;
        xFacts.bHasItem = rxCase.bItem;
        xFacts.bOnHandItemStowed = rxCase.bStowed;
        xFacts.uItemState = rxCase.uState;
        EXPECT_EQ(rxCase.bBlocked, Handler::AreInteractionsBlocked(xFacts))
            << rxCase.bRadial << rxCase.bItem << rxCase.bStowed << " " << rxCase.uState;
    }
    // The frame's facts take the neighbours' answer.
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4405);
    RecordingNeighbours xNeighbours;
    EXPECT_FALSE(Handler::GatherFrameFacts(xActor).bInteractionsBlocked);
    xNeighbours.xBlock.bRadialMenuBlocksInput = true;
    EXPECT_TRUE(Handler::GatherFrameFacts(xActor).bInteractionsBlocked);
}

TEST_F(MoveTestsFrame, BlockedInteractionsStartOnlyTheAutomaticMoves)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4406);
    Handler xHandler(&xActor);
    RecordingNeighbours xNeighbours;
    LoadAttractors({Ladder(0.5f), Vault(0.3f)});
    // The vault with the control held waits while blocked.
    Handler::FrameFacts xFacts = Walking(true);
    xFacts.bInteractionsBlocked = true;
    xHandler.UpdateActorData(xFacts);
    xHandler.ThreadedUpdate(xFacts);
    ASSERT_EQ(xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_VAULT_LONG);
    xHandler.Update(xFacts);
    EXPECT_TRUE(xNeighbours.axStarted.empty());
    // The ladder (control released) starts all the same.
    xFacts.bContextHeld = false;
    xHandler.ThreadedUpdate(xFacts);
    xHandler.Update(xFacts);
    ASSERT_EQ(xNeighbours.axStarted.size(), 1u);
    EXPECT_EQ(xNeighbours.axStarted[0].eMove, Handler::MOVE_LADDER_ON);
}

TEST_F(MoveTestsFrame, AProneActorInATraversalCrouchesAndTakesNoControls)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4407);
    Handler xHandler(&xActor);
    RecordingNeighbours xNeighbours;
    LoadAttractors({Vault(0.3f), {ZT_AttractorKind::kuLedge, {-1.0f, -2.0f, 3.0f}, {1.0f, -2.0f, 3.0f}, {0.0f, 0.0f, -1.0f}, 55}});
    Handler::FrameFacts xFacts = Walking(true);
    xHandler.UpdateActorData(xFacts);
    xHandler.ThreadedUpdate(xFacts);
    ASSERT_NE(xHandler.GetSlot(Handler::ACTIVATION_CONTEXT).eMove, Handler::MOVE_NONE);
    xActor.SetTraversalAttractor(Tolva_Attractor_System::GetIndexFromID(55));
    xActor.SetObstacleTraversalState(2);
    xActor.SetStance(ZT_ACTORSTANCE_PRONE, false);
    xFacts.xFrame.eStance = ZT_ACTORSTANCE_PRONE;
    xFacts.eTraversalState = 2;
    // Hanging while prone: up to crouching, no drop prompt, nothing started.
    xHandler.Update(xFacts);
    EXPECT_EQ(xActor.GetStance(), static_cast<unsigned int>(ZT_ACTORSTANCE_CROUCHING));
    EXPECT_EQ(xActor.GetTraversalState(), 2u);
    EXPECT_TRUE(xNeighbours.aiPrompts.empty());
    EXPECT_TRUE(xNeighbours.axStarted.empty());
    // On the ground a prone actor is left prone.
    xActor.SetObstacleTraversalState(0);
    xActor.SetStance(ZT_ACTORSTANCE_PRONE, false);
    xFacts.eTraversalState = 0;
    xHandler.Update(xFacts);
    EXPECT_EQ(xActor.GetStance(), static_cast<unsigned int>(ZT_ACTORSTANCE_PRONE));
}

// The AI's ladder records: getting on takes the entry onto the ladder, or
// one rung at the given place without the ladder; getting off leaves from
// the actor's rung at the end it climbs toward (the given place when the
// ladder is gone), and needs the actor.
TEST_F(MoveTestsFrame, AILadderRecordsEnterAndLeaveTheLadder)
{
    using Record = std::unique_ptr<ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder>;
    LoadAttractors({Ladder(0.5f, 22)});
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4410);
    xActor.MakeAI(999);
    int const eType = ZT_Actor_Enums::GetLadderTypeFromEnvHook(ZT_AttractorKind::kuLadder);
    Tolva_Vector_3 const xFacing(0.0f, 0.0f, 1.0f);

    Record const pxOn(Handler::MakeAILadderRecord(Handler::MOVE_LADDER_ON, &xActor, {0.2f, 0.0f, 0.0f}, xFacing, 22));
    ASSERT_TRUE(pxOn);
    EXPECT_EQ(pxOn->GetType(), unsigned(ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_LADDER));
    EXPECT_EQ(pxOn->m_uAttractorID, 22u);
    EXPECT_EQ(pxOn->m_uTraversalState, Handler::s_aeTraversalMovementInitialStates[Handler::MOVE_LADDER_ON]);
    EXPECT_EQ(pxOn->m_auLadderWords[0], 5u);   // rung count
    EXPECT_EQ(pxOn->m_auLadderWords[1], 0u);   // starting rung
    EXPECT_EQ(pxOn->m_iLadderType, eType);
    EXPECT_FLOAT_EQ(pxOn->m_xDirection.z, 1.0f);
    Record const pxLoose(Handler::MakeAILadderRecord(Handler::MOVE_LADDER_ON, nullptr, {1.0f, -2.0f, 3.0f}, xFacing, 99));
    ASSERT_TRUE(pxLoose);
    EXPECT_EQ(pxLoose->m_auLadderWords[0], 1u);
    EXPECT_EQ(pxLoose->m_iLadderType, 0);
    EXPECT_FLOAT_EQ(pxLoose->m_xPosition.y, -2.0f);

    struct Case
    {
        char const* szName;
        int iRung;
        bool bUp;
        unsigned int uAttractor;
        Tolva_Vector_3 xExit;
    };
    Case const axCases[] = {
        {"at the top", 4, true, 22, {0.0f, -4.0f + 1.89f, 0.5f}},
        {"at the bottom", 0, false, 22, {0.0f, -0.375f, 0.5f}},
        {"ladder gone", 4, true, 99, {0.3f, -3.0f, 0.4f}},
    };
    xActor.SetLadderRungs(5, 0);
    xActor.SetLadderType(eType);
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        xActor.SetLadderRungs(5, c.iRung);
        xActor.SetLadderDirectionUp(c.bUp);
        Record const pxOff(Handler::MakeAILadderRecord(Handler::MOVE_LADDER_OFF, &xActor, {0.3f, -3.0f, 0.4f}, xFacing, c.uAttractor));
        ASSERT_TRUE(pxOff);
        EXPECT_NEAR(pxOff->m_xPosition.x, c.xExit.x, 1e-5f);
        EXPECT_NEAR(pxOff->m_xPosition.y, c.xExit.y, 1e-5f);
        EXPECT_NEAR(pxOff->m_xPosition.z, c.xExit.z, 1e-5f);
        EXPECT_EQ(pxOff->m_auLadderWords[0], 5u);
        EXPECT_EQ(pxOff->m_auLadderWords[1], unsigned(c.iRung));
        EXPECT_EQ(pxOff->m_uTraversalState, Handler::s_aeTraversalMovementInitialStates[Handler::MOVE_LADDER_OFF]);
    }
    EXPECT_FALSE(Record(Handler::MakeAILadderRecord(Handler::MOVE_LADDER_OFF, nullptr, {}, xFacing, 22)));
    EXPECT_FALSE(Record(Handler::MakeAILadderRecord(Handler::MOVE_VAULT, &xActor, {}, xFacing, 22)));
}

// An AI ladder request queues one brain message: a start while the
// traversal layer is idle, the record's stream form while it runs; getting
// off without the actor queues nothing. The traversal update's request at
// the ladder's end reaches it with the actor's ladder. A flush without a
// network sends nothing and frees every payload (the sanitizer build sees a
// leak).
TEST_F(MoveTestsFrame, AILadderRequestsQueueAStartOrAContinuation)
{
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    LoadAttractors({Ladder(0.5f, 22)});
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4411);
    xActor.MakeAI(999);
    RecordingNeighbours xNeighbours;
    Tolva_Vector_3 const xFacing(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Handler::AIContextMoveRequest(Handler::MOVE_LADDER_ON, 4411, {0.0f, 0.0f, 0.0f}, xFacing, {}, 22, 0.0f));
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 1u);
    xNeighbours.bRunning = true;
    EXPECT_TRUE(Handler::AIContextMoveRequest(Handler::MOVE_LADDER_OFF, 4411, {0.0f, -3.0f, 0.0f}, xFacing, {}, 22, 0.0f));
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 2u);
    EXPECT_FALSE(Handler::AIContextMoveRequest(Handler::MOVE_LADDER_OFF, 4499, {}, xFacing, {}, 22, 0.0f));
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 2u);
    xActor.SetTraversalAttractor(Tolva_Attractor_System::GetIndexFromID(22));
    ZT_ClientActor_TraversalNeighbours::Get().RequestAIContextMove(xActor, Handler::MOVE_LADDER_OFF, {0.0f, -3.0f, 0.0f}, xFacing);
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 3u);
    Kovo_Brain_StorageSystem::SendQueuedMessages();
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 0u);
}

// The AI's revive starts for an AI actor with its hands free; one carrying
// a body, a player, a mount of no turret and the dismount are refused.
TEST_F(MoveTestsFrame, AIReviveRequestsNeedAFreeAIActor)
{
    ZT_ClientEntity_Actor xAI(ZT_ClientEntity_Actor::kusClassID, 4412);
    xAI.MakeAI(999);
    ZT_ClientEntity_Actor xPlayer(ZT_ClientEntity_Actor::kusClassID, 4413);
    EXPECT_TRUE(Handler::AIMoveRequest(Handler::MOVE_RESUSCITATE, &xAI, 4414, nullptr, false));
    EXPECT_FALSE(Handler::AIMoveRequest(Handler::MOVE_RESUSCITATE, &xPlayer, 4414, nullptr, false));
    EXPECT_FALSE(Handler::AIMoveRequest(Handler::MOVE_MOUNT, &xAI, 4414, nullptr, false));
    EXPECT_FALSE(Handler::AIMoveRequest(Handler::MOVE_DISMOUNT, &xAI, 4414, nullptr, false));
    xAI.SetCarryingBodyGuid(4415);
    EXPECT_FALSE(Handler::AIMoveRequest(Handler::MOVE_RESUSCITATE, &xAI, 4414, nullptr, false));
}

TEST_F(MoveTestsFrame, AFallFromALeapGrabsLateAndTheFallMoveStarts)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4408);
    xActor.SetLocalPlayer(true);
    xActor.MakePlayer(1008);
    auto* const pxHandler = dynamic_cast<Handler*>(xActor.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
    ASSERT_NE(pxHandler, nullptr);
    RecordingNeighbours xNeighbours;
    Handler::FrameFacts xFacts = Walking(false);
    // Leaving a leap (no fall sequence playing): the fall waits before it
    // grabs; leaving a drop it does not.
    for (unsigned int uState : {10u, 8u})
    {
        xNeighbours.axStarted.clear();
        xActor.SetObstacleTraversalState(uState);
        xFacts.eTraversalState = static_cast<int>(uState);
        pxHandler->Update(xFacts);
        EXPECT_FLOAT_EQ(xActor.GetGrabDelay(), uState == 10u ? Handler::GetTuning().fMinTimeBeforeGrab : 0.0f) << uState;
        // Outside a traversal sequence the fall is a move of its own.
        ASSERT_EQ(xNeighbours.axStarted.size(), 1u) << uState;
        EXPECT_EQ(xNeighbours.axStarted[0].eMove, Handler::MOVE_FALL);
        EXPECT_EQ(xNeighbours.axStarted[0].uClass, 137u);
    }
    xActor.PreDestructionShutdown();
}

// The melee search runs in the threaded step on the facts the main step
// took (every client actor in list order), not while falling; a press of
// the melee control asks the server for the slot's victim once, and not
// while the actor is in a melee.
std::vector<unsigned short> g_ausMeleeSent;
bool RecordMeleeSent(Tolva_Message const* pxMessage)
{
    g_ausMeleeSent.push_back(pxMessage->usMsgID);
    return true;
}

class MoveTestsMelee : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Handler::Test_Reset();
        g_ausMeleeSent.clear();
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &RecordMeleeSent;
    }
    void TearDown() override
    {
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
        Handler::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
};

// The main share takes the local player's melee kill camera facts with the
// search's; the flag step's neighbours read that snapshot, not the camera.
TEST_F(MoveTestsMelee, TheKillCameraFactsAreTheLocalPlayersSnapshot)
{
    ZT_Player_Manager::Test_Reset();
    ASSERT_NE(nullptr, ZT_Player_Manager::CreateLocalPlayer());
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4401);
    Handler xHandler(&xActor);
    ZT_ClientActor_AnimFlagNeighbours xDefaults;
    struct Case
    {
        bool bLocal;
        bool bScriptOnly;
        bool bExpectScriptOnly;
    };
    for (Case const& rxCase : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}})
    {
        xActor.SetLocalPlayer(rxCase.bLocal);
        ZT_Melee_Kill_Camera::Test_SetRunScriptOnly(rxCase.bScriptOnly);
        xHandler.GatherMeleeFacts(xActor);
        ZT_Melee_Kill_Camera::Test_SetRunScriptOnly(!rxCase.bScriptOnly);   // a later change is not seen
        EXPECT_EQ(rxCase.bExpectScriptOnly, xHandler.GetMeleeAttackerFacts().bKillCameraScriptOnly) << rxCase.bLocal;
        EXPECT_FALSE(xHandler.GetMeleeAttackerFacts().bKillCameraTargeting) << "the third-person camera";
    }
    // An actor without move tests never sees the camera.
    ZT_Melee_Kill_Camera::Test_SetRunScriptOnly(true);
    EXPECT_FALSE(xDefaults.IsMeleeKillCameraScriptOnly(xActor));
    EXPECT_FALSE(xDefaults.IsMeleeKillCameraTargeting(xActor));
    ZT_Melee_Kill_Camera::Test_Reset();
    ZT_Player_Manager::DestroyLocalPlayer();
    ZT_Player_Manager::Test_Reset();
}

TEST_F(MoveTestsMelee, TheSearchUsesTheTakenFactsAndTheControlAsksOnce)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4401);
    ZT_ClientEntity_Actor xOther(ZT_ClientEntity_Actor::kusClassID, 4402);
    Handler xHandler(&xActor);
    xHandler.GatherMeleeFacts(xActor);
    EXPECT_EQ(xHandler.GetMeleeAttackerFacts().uGuid, 4401u);
    std::vector<unsigned int> auSeen;
    for (Handler::MeleeVictim const& rxVictim : xHandler.GetMeleeVictimFacts())
        auSeen.push_back(rxVictim.uGuid);
    EXPECT_EQ(auSeen.size(), 2u);
    EXPECT_NE(std::find(auSeen.begin(), auSeen.end(), 4402u), auSeen.end());

    // A victim 1.2 m ahead with its back to the actor.
    Handler::MeleeAttacker a;
    a.uGuid = 4401;
    a.uAllegiance = 0;
    a.fServerTime = 100.0f;
    Handler::MeleeVictim v;
    v.uGuid = 4402;
    v.xPosition = Tolva_Vector_3(0.0f, 0.0f, 1.2f);
    xHandler.SetMeleeFacts(a, {v});
    Handler::FrameFacts xFacts;
    xFacts.bHasInputHandler = true;
    xFacts.eTraversalState = 11;
    xHandler.UpdateActorData(xFacts);
    xHandler.ThreadedUpdate(xFacts);
    EXPECT_EQ(xHandler.GetSlot(Handler::ACTIVATION_MELEE).eMove, Handler::MOVE_NONE) << "falling";
    EXPECT_TRUE(xHandler.IsMeleeCheckDone());
    xFacts.eTraversalState = 0;
    xHandler.ThreadedUpdate(xFacts);
    ASSERT_EQ(xHandler.GetSlot(Handler::ACTIVATION_MELEE).eMove, Handler::MOVE_MELEE_KILL_BACK);
    EXPECT_EQ(xHandler.GetSlot(Handler::ACTIVATION_MELEE).uTargetGuid, 4402u);

    // In a melee already: no request; without the control none either.
    xActor.SetMeleeAttacker(4402);
    EXPECT_FALSE(xHandler.RequestMelee());
    xActor.SetMeleeAttacker(999);
    xHandler.Update(xFacts);
    EXPECT_TRUE(g_ausMeleeSent.empty());
    // Pressed, held a second frame: one request.
    xFacts.bMeleePressed = true;
    xHandler.Update(xFacts);
    xHandler.Update(xFacts);
    EXPECT_TRUE(xActor.IsMeleeRequestPending());
    EXPECT_EQ(g_ausMeleeSent, std::vector<unsigned short>{ZT_ClientEntity_Actor::kusMsgRequestMelee});
}

// The prompts of the offered moves each frame: the melee slot's by its
// victim (a downed one is killed from the front, a non-lethal one knocked
// out), none while prone or incapacitated, the cover slot's not while
// emerged; the moves' tutorials whatever the prompts do.
struct PromptNeighbours : ZT_Actor_MoveTestsHandler_Neighbours
{
    PromptNeighbours() { Set(this); }
    ~PromptNeighbours() override { Set(nullptr); }
    void ShowMovePrompt(ZT_ClientEntity_Actor&, unsigned int uMove, bool bKnockOut) override { axPrompts.push_back({uMove, bKnockOut}); }
    void RequestTutorial(unsigned int uTutorial, bool bSecond) override { axTutorials.push_back({uTutorial, bSecond}); }
    MeleeVictimPromptFacts GetMeleeVictimPromptFacts(unsigned int) override { return xVictim; }
    std::vector<std::pair<unsigned int, bool>> axPrompts;
    std::vector<std::pair<unsigned int, bool>> axTutorials;
    MeleeVictimPromptFacts xVictim;
};

TEST_F(MoveTestsMelee, TheOfferedMovesPromptAndAskForTheirTutorials)
{
    using Prompts = std::vector<std::pair<unsigned int, bool>>;
    unsigned int const uOldMode = ZT_Settings::GetGameMode();
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4401);
    Handler xHandler(&xActor);
    Handler::MeleeAttacker a;
    a.uGuid = 4401;
    a.fServerTime = 100.0f;
    Handler::MeleeVictim v;
    v.uGuid = 4402;
    v.xPosition = Tolva_Vector_3(0.0f, 0.0f, 1.2f);
    xHandler.SetMeleeFacts(a, {v});
    unsigned int const uBack = Handler::MOVE_MELEE_KILL_BACK;
    unsigned int const uFront = Handler::MOVE_MELEE_KILL_FRONT;
    unsigned int const uCover = Handler::MOVE_COVER_EMERGE;
    struct Case
    {
        char const* pcName;
        bool bVictimDown;
        bool bNonLethal;
        bool bProne;
        bool bIncapacitated;
        bool bEmerged;
        Prompts axExpected;
    };
    Case const axCases[] = {
        {"a standing victim", false, false, false, false, false, {{uBack, false}, {uCover, false}}},
        {"a downed victim", true, false, false, false, false, {{uFront, false}, {uCover, false}}},
        {"a non-lethal melee", false, true, false, false, false, {{uBack, true}, {uCover, false}}},
        {"a downed non-lethal victim", true, true, false, false, false, {{uFront, false}, {uCover, false}}},
        {"emerged from cover", false, false, false, false, true, {{uBack, false}}},
        {"prone", false, false, true, false, false, {}},
        {"incapacitated", false, false, false, true, false, {}},
    };
    for (unsigned int uMode : {static_cast<unsigned int>(GAMEMODE_CAMPAIGN), uOldMode == GAMEMODE_CAMPAIGN ? 0u : uOldMode})
    {
        ZT_Settings::SetGameMode(uMode);
        for (Case const& rxCase : axCases)
        {
            PromptNeighbours xNeighbours;
            xNeighbours.xVictim.bIncapacitated = rxCase.bVictimDown;
            xNeighbours.xVictim.bNonLethal = rxCase.bNonLethal;
            Handler::FrameFacts xFacts;
            xFacts.bHasInputHandler = true;
            xHandler.ThreadedUpdate(xFacts);
            ASSERT_EQ(xHandler.GetSlot(Handler::ACTIVATION_MELEE).uTargetGuid, 4402u) << rxCase.pcName;
            xHandler.SetSlot(Handler::ACTIVATION_COVER, Handler::MOVE_COVER_EMERGE, {}, {0.0f, 0.0f, 1.0f}, 0);
            xHandler.SetSlot(Handler::ACTIVATION_AUTOMATIC, Handler::MOVE_NONE, {}, {0.0f, 0.0f, 1.0f}, 0);
            xFacts.xFrame.eStance = rxCase.bProne ? ZT_ACTORSTANCE_PRONE : ZT_ACTORSTANCE_STANDING;
            xFacts.bIncapacitated = rxCase.bIncapacitated;
            xFacts.bEmerged = rxCase.bEmerged;
            xHandler.Update(xFacts);
            EXPECT_EQ(rxCase.axExpected, xNeighbours.axPrompts) << rxCase.pcName;
            Prompts const axTutorials = uMode == GAMEMODE_CAMPAIGN ? Prompts{{104u, false}, {104u, true}} : Prompts{};
            EXPECT_EQ(axTutorials, xNeighbours.axTutorials) << rxCase.pcName << " in mode " << uMode;
        }
    }
    ZT_Settings::SetGameMode(uOldMode);

    // The corpse search and the body grab ask for theirs; an empty slot
    // shows nothing, so last frame's prompt is gone.
    PromptNeighbours xNeighbours;
    Handler xOther(&xActor);
    Handler::FrameFacts xFacts;
    xFacts.bHasInputHandler = true;
    xOther.SetSlot(Handler::ACTIVATION_BODY, Handler::MOVE_GRAB_BODY, {}, {0.0f, 0.0f, 1.0f}, 0);
    xOther.SetSlot(Handler::ACTIVATION_CONTEXT, Handler::MOVE_SEARCH_CORPSE, {}, {0.0f, 0.0f, 1.0f}, 0);
    xOther.Update(xFacts);
    EXPECT_EQ((Prompts{{Handler::MOVE_GRAB_BODY, false}, {Handler::MOVE_SEARCH_CORPSE, false}}), xNeighbours.axPrompts);
    EXPECT_EQ((Prompts{{99u, false}, {99u, true}, {90u, false}, {98u, false}, {98u, true}}), xNeighbours.axTutorials);
    xNeighbours.axPrompts.clear();
    xOther.SetSlot(Handler::ACTIVATION_BODY, Handler::MOVE_NONE, {}, {0.0f, 0.0f, 1.0f}, 0);
    xOther.SetSlot(Handler::ACTIVATION_CONTEXT, Handler::MOVE_NONE, {}, {0.0f, 0.0f, 1.0f}, 0);
    xOther.Update(xFacts);
    EXPECT_TRUE(xNeighbours.axPrompts.empty());
}

// The melee request's report: the attacker's stance, the victim's stance
// and distance, the move; no victim leaves those two out, and a stance or
// move past the tables is reported unknown.
TEST_F(MoveTestsMelee, TheRequestReportsStancesDistanceAndMove)
{
    // The four value bytes after a field's key and type marker (empty without the field).
    auto ValueOf = [](std::string const& szBytes, Tolva_Recon_Identifier const& rxId) {
        uint32_t const uKey = rxId.uValue;
        std::string const szKey = std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uKey), 4);
        size_t const p = szBytes.find(szKey);
        return p == std::string::npos || p + 10 > szBytes.size() ? std::string() : szBytes.substr(p + 6, 4);
    };
    auto Bytes = [](auto xValue) { return std::string(reinterpret_cast<char const*>(&xValue), sizeof xValue); };
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 4411);
    ZT_ClientEntity_Actor xVictim(ZT_ClientEntity_Actor::kusClassID, 4412);
    xActor.TeleportTo(Tolva_Vector_3(1.0f, 0.0f, 2.0f), Tolva_Matrix_3x3());
    xVictim.TeleportTo(Tolva_Vector_3(4.0f, 0.0f, 6.0f), Tolva_Matrix_3x3());
    struct Case
    {
        unsigned int uStance, uVictimStance, uMove;
        bool bVictim;
        Tolva_Recon_Identifier const *pxStance, *pxVictimStance, *pxMove;
    };
    Case const aCases[] = {
        {ZT_ACTORSTANCE_PRONE, ZT_ACTORSTANCE_PRONE, Handler::MOVE_MELEE_KILL_BACK, true, ZT_Recon_Value::apxStanceIdentifiers[ZT_ACTORSTANCE_PRONE],
         ZT_Recon_Value::apxStanceIdentifiers[ZT_ACTORSTANCE_PRONE], ZT_Recon_Value::apxActorMoveIdentifiers[Handler::MOVE_MELEE_KILL_BACK]},
        {0, 3, Handler::MOVE_MELEE_KILL_BACK, false, ZT_Recon_Value::apxStanceIdentifiers[0], nullptr,
         ZT_Recon_Value::apxActorMoveIdentifiers[Handler::MOVE_MELEE_KILL_BACK]},
        {7, 9, 49, true, &Tolva_Recon_Value::xUNKNOWN, &Tolva_Recon_Value::xUNKNOWN, &Tolva_Recon_Value::xUNKNOWN},
    };
    for (Case const& rxCase : aCases)
    {
        SCOPED_TRACE(rxCase.uMove);
        xActor.SetStance(rxCase.uStance);
        xVictim.SetStance(rxCase.uVictimStance);
        char acBytes[2048];
        Tolva_Data_Buffer xBuffer(acBytes, sizeof acBytes, 0);
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        Handler::FillMeleeRequestReport(xReport, xActor, rxCase.bVictim ? &xVictim : nullptr, rxCase.uMove);
        EXPECT_EQ(xReport.GetErrorCount(), 0u);
        std::string const szBytes(acBytes, xBuffer.GetNumBytesWritten());
        EXPECT_EQ(ValueOf(szBytes, ZT_Recon_Param::xSTANCE), Bytes(rxCase.pxStance->uValue));
        EXPECT_EQ(ValueOf(szBytes, ZT_Recon_Param::xMOVE_TYPE), Bytes(rxCase.pxMove->uValue));
        if (rxCase.bVictim)
        {
            EXPECT_EQ(ValueOf(szBytes, ZT_Recon_Param::xENEMY_STANCE), Bytes(rxCase.pxVictimStance->uValue));
            EXPECT_EQ(ValueOf(szBytes, ZT_Recon_Param::xDISTANCE), Bytes(5.0f));
        }
        else
        {
            EXPECT_EQ(ValueOf(szBytes, ZT_Recon_Param::xENEMY_STANCE), std::string());
            EXPECT_EQ(ValueOf(szBytes, ZT_Recon_Param::xDISTANCE), std::string());
        }
    }
}

TEST(ZT_Actor_MoveTestsHandler_Tuning, BlueprintsGiveTheirValuesOrTheDefaultsOnce)
{
    constexpr unsigned int kuType = 0x43563E73u;
    Handler::Test_Reset();
    // No blueprint of the type: the initial values hold.
    Handler::Initialise(true);
    EXPECT_FLOAT_EQ(Handler::GetTuning().fClimbHeight, 2.0f);
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuType);
    ASSERT_NE(pxType, nullptr);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto const Make = [&](unsigned int uHash, std::vector<std::pair<unsigned int, float>> const& raxValues) {
        Tolva_Blueprint* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, 0);
        for (auto const& rxValue : raxValues)
        {
            Tolva_Value xValue;
            xValue.SetValue(rxValue.second);
            pxBlueprint->AddParameter(rxValue.first, xValue);
        }
        pxType->GetBlueprints().Insert(uHash, pxBlueprint);
    };
    // Blueprint A with three values; B with a ladder bottom distance and
    // the vault's fast landing (its z).
    Make(0x090A20D2u, {{0x0A76A653u, 0.9f}, {0x5940381Du, 60.0f}, {0x59B3DB3Cu, 0.25f}});
    Make(0xCB825BC4u, {{0x64A613D2u, 0.5f}, {0xDB6FE4FBu, 0.7f}, {0x560F936Bu, -1.4f}});
    Handler::Initialise(false);
    Handler::Tuning const& rx = Handler::GetTuning();
    EXPECT_FLOAT_EQ(rx.fLookAheadDistance, 0.9f);
    EXPECT_NEAR(rx.fCosineHookFacingAngle, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(rx.xEmergedLeftOffset.x, -1.0f);
    EXPECT_FLOAT_EQ(rx.xEmergedLeftOffset.y, 0.25f);
    // Missing parameters take their defaults, which are not always the
    // initial values; blueprint B's defaults are the values held.
    EXPECT_FLOAT_EQ(rx.fClimbHeight, 3.0f);
    EXPECT_FLOAT_EQ(rx.fObjectDetectionBoxesGap, 0.0f);
    EXPECT_NEAR(rx.fEmergeMinCosAngle_OpenSide, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rx.fMeleeCoverPosWallOffset, 0.75f);
    EXPECT_FLOAT_EQ(rx.afLadderBottomDistances[0], 0.375f);
    EXPECT_FLOAT_EQ(rx.afLadderBottomDistances[1], 0.5f);
    EXPECT_FLOAT_EQ(rx.xVaultFastTargetOffset.z, -1.4f);
    EXPECT_FLOAT_EQ(rx.xVaultFastTargetOffset.y, 1.0f);
    EXPECT_FLOAT_EQ(rx.xMantleSlowStartOffset.z, -0.75f);
    EXPECT_FLOAT_EQ(rx.fMinTimeBeforeGrab, 1.0f);
    EXPECT_FLOAT_EQ(rx.fMinClimbHeight, 1.5f);
    EXPECT_FLOAT_EQ(rx.fMantleMinHeight, 0.3f);
    EXPECT_FLOAT_EQ(rx.afMaxStepDownDistances[0], 0.5f);
    EXPECT_FLOAT_EQ(rx.afMaxStepDownDistances[1], 0.7f);
    // Read once: a second reading needs force.
    Tolva_Blueprint_System::DestroyType(kuType);
    ASSERT_NE(Tolva_Blueprint_System::CreateType(kuType), nullptr);
    Tolva_BlueprintType* const pxAgain = Tolva_Blueprint_System::GetType(kuType);
    pxAgain->GetBlueprints().AllocateBuckets(4);
    Tolva_Blueprint* const pxB = new Tolva_Blueprint();
    pxB->SetHashIDs(0xCB825BC4u, 0);
    pxAgain->GetBlueprints().Insert(0xCB825BC4u, pxB);
    Handler::Initialise(false);
    EXPECT_FLOAT_EQ(Handler::GetTuning().fLookAheadDistance, 0.9f);
    // Forced, with blueprint A gone: its values stay, B's stay as held.
    Handler::Initialise(true);
    EXPECT_FLOAT_EQ(Handler::GetTuning().fLookAheadDistance, 0.9f);
    EXPECT_FLOAT_EQ(Handler::GetTuning().afLadderBottomDistances[1], 0.5f);
    Tolva_Blueprint_System::DestroyType(kuType);
    Handler::Test_Reset();
}
}  // namespace
