/*
 * Drives a client actor through ledge hanging, ladder climbing, dropping, falling, landing and
 * traversal damage, and checks what one update does from a known pose. The fixture installs three
 * fakes in shared neighbour slots: a test fills in their fields as input, calls the actor, then
 * reads back the moves, calls and counts they recorded. Tests of default behaviour build the plain
 * neighbour object instead and call it directly. Attractors are global, so LoadAttractors must run
 * before an actor's attractor index means anything, and a new load changes what the indices refer
 * to. Heights grow downward, so a larger y is lower and climbing has negative y velocity. TearDown
 * takes the slots, settings, timers and tables back down so that the next test starts afresh.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Collision_Descriptor.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_TraversalNeighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ClientEntity_MultiDamageVolume.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zt_cliententity_actor_traversal_test
{
typedef ZT_ClientEntity_Actor Actor;

// An aggregate, so rows can be written as brace lists. Because fRadius has a default, a row of
// four values leaves it at 0; a ladder that needs width gives a fifth value.
struct Placed
{
    unsigned int uKind;
    Tolva_Vector_3 xStart;
    Tolva_Vector_3 xEnd;
    Tolva_Vector_3 xNormal;
    float fRadius = 0.0f;
};

// Loads the attractors (ids 1, 2, ... in order) and bounds them.
void LoadAttractors(std::vector<Placed> const& rxPlaced)
{
    // The array is handed over to the attractor system with its count and is neither kept nor
    // freed here. Code further down reaches the attractors through GetAttractor with an index.
    Tolva_Attractor_Compiled* const pxCompiled = new Tolva_Attractor_Compiled[rxPlaced.size()];
    for (size_t i = 0; i < rxPlaced.size(); ++i)
    {
        pxCompiled[i].m_uAttractorWord = rxPlaced[i].uKind;
        // Ids start at 1 while indices start at 0, and both appear in the tests.
        // SetTraversalAttractor and the adjacency getters use the index, with -1 for none;
        // InitialiseObstacleTraversalState, uCurrentID and the ladder record use the id, with 0
        // for none. Entry 0 therefore has id 1, and id 6 is index 5.
        pxCompiled[i].m_uAttractorWord2 = static_cast<unsigned int>(i + 1);
        pxCompiled[i].m_xStart = rxPlaced[i].xStart;
        pxCompiled[i].m_xEnd = rxPlaced[i].xEnd;
        pxCompiled[i].m_xNormal = rxPlaced[i].xNormal;
        pxCompiled[i].m_fRadius = rxPlaced[i].fRadius;
        // Current and initial state both start enabled, so every loaded attractor can be found
        // until a test turns one off with SetEnabled.
        pxCompiled[i].m_uState = pxCompiled[i].m_uInitialState = Tolva_Attractor_Compiled::kuStateEnabled;
    }
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, static_cast<int>(rxPlaced.size()), nullptr, 0);
    // Has to follow SetAttractors, since the trees are built over the attractors set there.
    Tolva_Attractor_System::CreateBVHs();
}

// Feeds the movement code its animation velocity, sequence and water material, and records the
// move that comes out. The recorded move is not carried out, so the actor stays where the test
// placed it and the velocity of a single step can be compared with a hand-worked number.
class FrameFake final : public ZT_ClientActor_FrameNeighbours
{
public:
    // The velocity is in actor space: x is the body's right, and negative y climbs. Returning true
    // means an animation velocity is there even when it is zero, which is how a test has the actor
    // stand still.
    bool GetAnimationVelocity(ZT_ClientEntity_Actor const&, Tolva_Vector_3& rxOut) override
    {
        rxOut = m_xAnimation;
        return true;
    }
    // A sequence counts as active whenever its hash is not 0, whether or not it is running. This
    // lets a test tell code that asks for a running sequence (IsVaulting) from code that also
    // accepts a waiting one (the suspicious search).
    bool GetActiveSequence(ZT_ClientEntity_Actor const&, unsigned int& ruSequence, bool& rbRunning) override
    {
        ruSequence = m_uSequence;
        rbRunning = m_bRunning;
        return m_uSequence != 0;
    }
    // With m_bManager set, bPositionSet tells whether the sequence places the actor itself; the AI
    // hanging cases turn on that difference.
    bool GetSequenceControl(ZT_ClientEntity_Actor const&, SequenceControl& rxControl) override
    {
        rxControl.bPositionSet = m_bPositionSet;
        return m_bManager;
    }
    // Overwrites the last velocity and orientation but adds to the count. A test that expects no
    // move must therefore compare m_uMoves with its value from before the call, as the recorded
    // velocity may be left from an earlier step.
    void MoveByVelocity(ZT_ClientEntity_Actor&, float, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxVelocity, bool) override
    {
        ++m_uMoves;
        m_xMoved = rxVelocity;
        m_xMovedOrientation = rxOrientation;
    }
    // The 1.8 height sets the length of the water ray: a body at y 5 gives a ray from 3.2 to 5.
    // With m_bAnimation false there is no height, and so no splash.
    bool GetBoundingBoxHeight(ZT_ClientEntity_Actor const&, float& rfHeight) override
    {
        rfHeight = 1.8f;
        return m_bAnimation;
    }
    // Places the hit at the ray's far end and reports one for any material but 0, water or not.
    // Whether the hit is water is left to GetMaterialSurfaceType, so both steps of the landing
    // check are exercised.
    bool CastWaterRay(ZT_ClientEntity_Actor const&, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, RayHit& rxHit) override
    {
        m_xRayFrom = rxFrom;
        m_xRayTo = rxTo;
        rxHit.xPoint = rxTo;
        rxHit.uMaterial = m_uMaterial;
        return m_uMaterial != 0;
    }
    unsigned int GetMaterialSurfaceType(unsigned int uMaterial) override { return uMaterial == 0x77u ? Actor::kuSurfaceWater : 0u; }
    // Decides how BeginFalling goes on: while false it starts a fall move, while true it puts the
    // actor straight into the falling state.
    bool IsContextSequenceInProgress(ZT_ClientEntity_Actor const&) override { return m_bContextSequence; }
    bool m_bContextSequence = false;

    Tolva_Vector_3 m_xAnimation{0.0f, 0.0f, 0.0f};
    unsigned int m_uSequence = 0;
    bool m_bRunning = false;
    bool m_bManager = false;
    bool m_bPositionSet = false;
    bool m_bAnimation = true;
    unsigned int m_uMaterial = 0;
    unsigned int m_uMoves = 0;
    Tolva_Vector_3 m_xMoved{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xMovedOrientation;
    Tolva_Vector_3 m_xRayFrom;
    Tolva_Vector_3 m_xRayTo;
};

// Supplies the traversal code's view of the world and logs its outgoing calls as text in
// m_axCalls. Comparing that list as a whole checks which handlers were told, with what number, and
// in what order.
class TraversalFake final : public ZT_ClientActor_TraversalNeighbours
{
public:
    bool HasLayerHandler(ZT_ClientEntity_Actor const&) override { return m_bLayer; }
    void AbortTraversalSequence(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("abort"); }
    unsigned long long GetAnimationFlags(ZT_ClientEntity_Actor const&) override { return m_ullFlags; }
    bool GetBodySupport(ZT_ClientEntity_Actor const&, bool& rbGrounded) override
    {
        rbGrounded = m_bGrounded;
        return m_bBody;
    }
    // A floor exactly at the ray's length counts as hit, and the distance is written on a miss
    // too. The defaults, a floor at 100 against a ray of about 0.8, mean there is no floor until a
    // test brings it closer.
    bool ProbeFloor(ZT_ClientEntity_Actor const&, Tolva_Vector_3 const&, float fLength, float& rfDistance) override
    {
        m_fProbeLength = fLength;
        rfDistance = m_fFloor;
        return m_fFloor <= fLength;
    }
    void BoostHeartRateForTraversal(ZT_ClientEntity_Actor&, unsigned int uState) override { m_axCalls.push_back("heart " + std::to_string(uState)); }
    void CancelEquipmentUse(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("cancel"); }
    void ResetLastStartedMove(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("reset move"); }
    void UpdateLegsDangling(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("legs"); }
    // The expectations sit inside the fake, so a rung reaction with another kind, flag or strength
    // fails whichever test caused it, and the tests themselves need only count.
    void RegisterBirdAndAnimalReaction(ZT_ClientEntity_Actor&, unsigned int uKind, Tolva_Vector_3 const&, bool bPlayer, float fStrength) override
    {
        EXPECT_EQ(0x1001Cu, uKind);
        EXPECT_TRUE(bPlayer);
        EXPECT_EQ(1.0f, fStrength);
        ++m_uReactions;
    }
    // Logged as "move N", apart from StartMove's "start N", so that a move requested for an AI
    // cannot be mistaken for one started directly.
    void RequestAIContextMove(ZT_ClientEntity_Actor&, int iMove, Tolva_Vector_3 const&, Tolva_Vector_3 const&) override
    {
        m_axCalls.push_back("move " + std::to_string(iMove));
    }
    void RegisterAnimationEventCollision(ZT_ClientEntity_Actor&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int,
                                         unsigned int uEffect) override
    {
        m_auEffects.push_back(uEffect);
    }
    void StartMove(ZT_ClientEntity_Actor&, int iMove, Tolva_Vector_3 const&, Tolva_Vector_3 const&) override
    {
        m_axCalls.push_back("start " + std::to_string(iMove));
    }
    // Works like ProbeFloor for the drop's box: the default hit at 100 lies beyond the 10 unit
    // sweep, which reads as no ground. The start point and length are kept so that a test can
    // check where the box was put.
    bool SweepDropBox(ZT_ClientEntity_Actor const&, Tolva_Vector_3 const& rxFrom, float fLength, float& rfDistance) override
    {
        m_xSweepFrom = rxFrom;
        m_fSweepLength = fLength;
        rfDistance = m_fSweepHit;
        return m_fSweepHit <= fLength;
    }
    // The answer is fixed by the test and the length is ignored; the real overlap with a volume is
    // tested on the default neighbour.
    bool DropMeetsDamageVolume(ZT_ClientEntity_Actor const&, float) override { return m_bDamageVolume; }
    Tolva_Vector_3 m_xSweepFrom;
    float m_fSweepLength = 0.0f;
    float m_fSweepHit = 100.0f;
    bool m_bDamageVolume = false;

    bool m_bLayer = true;
    unsigned long long m_ullFlags = 0;
    bool m_bBody = true;
    bool m_bGrounded = true;
    float m_fFloor = 100.0f;
    float m_fProbeLength = 0.0f;
    unsigned int m_uReactions = 0;
    std::vector<std::string> m_axCalls;
    std::vector<unsigned int> m_auEffects;
};

// Watches the actor's own hooks. BeginFalling is counted and then passed on to the base, because
// the tests read the fall start height it sets; the drop check and the landing are recorded and go
// no further, so neither drop safety nor landing damage disturbs a movement test.
class HooksFake final : public ZT_ClientActor_Neighbours
{
public:
    void RunDropSafetyCheck(ZT_ClientEntity_Actor&) override { ++m_uDropChecks; }
    void BeginFalling(ZT_ClientEntity_Actor& rxActor, bool bDelayedGrab) override
    {
        ++m_uFalls;
        ZT_ClientActor_Neighbours::BeginFalling(rxActor, bDelayedGrab);
    }
    void BeginLanding(ZT_ClientEntity_Actor&, float fHeight) override { m_afLandings.push_back(fHeight); }
    unsigned int m_uDropChecks = 0;
    unsigned int m_uFalls = 0;
    std::vector<float> m_afLandings;
};

// Gives each test a physics world, the three fakes and a 0.05 s step. Actors built by one test
// stay alive together until TearDown, so the cases of a loop use a fresh actor each while the
// fakes' fields carry over from case to case unless reset.
class ZTClientActorTraversal : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The base goes first, since bodies need its physics. The old server flag is saved before it
    // is cleared, and the default here is a client without a server; tests about rung reactions
    // switch the flag on themselves.
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_ClientActor_FrameNeighbours::Set(&m_xFrame);
        ZT_ClientActor_TraversalNeighbours::Set(&m_xTraversal);
        ZT_ClientActor_Neighbours::Set(&m_xHooks);
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = false;
        // Both clocks are set to the 0.05 that most tests pass as their step. UpdateFalling takes
        // no step argument, so the drop test changes the game time to control how fast its timers
        // run.
        Tolva_TimersTestAccess::SetFrameTime(0.05f);
        Tolva_TimersTestAccess::SetGameTime(0.05f);
    }
    void TearDown() override
    {
        // Actors are destroyed first, while the fakes, the blueprint system and the physics they
        // may use still stand. The slots are emptied next, since they point at members of this
        // fixture that are about to end.
        m_axActors.clear();
        ZT_ClientActor_Neighbours::Set(nullptr);
        ZT_ClientActor_TraversalNeighbours::Set(nullptr);
        ZT_ClientActor_FrameNeighbours::Set(nullptr);
        ZT_Settings::s_bIsServer = m_bOldServer;
        Tolva_Attractor_System::Reset();
        // The fall thresholds are static data shared by all actors; without this, a test that
        // loads fall classes would change how a later one classifies a fall.
        Actor::Test_ResetFallData();
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        // A player's landing damage is held for the next frame's send.
        ZT_MessageBuffer::Test_Reset();
        // The base comes last, mirroring SetUp, so the physics world outlives the actors' bodies.
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // The local player's actor: it has a body.
    Actor& MakeLocal(Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxFacing = Tolva_Matrix_3x3())
    {
        // The guid grows with the number of actors made so far, so each actor in a test has its
        // own. Lookups by guid, such as the heart rate facts, rely on that. The vector holds
        // pointers, so a returned reference stays valid when later actors make it grow.
        m_axActors.emplace_back(new Actor(Actor::kusClassID, 5001u + static_cast<unsigned int>(m_axActors.size())));
        Actor& rxActor = *m_axActors.back();
        rxActor.InitialiseHealth(100.0f);
        rxActor.SetLocalPlayer(true);
        rxActor.MakePlayer(1000);
        Place(rxActor, rxAt, rxFacing);
        return rxActor;
    }
    // An AI gets its own guid range and is left unplaced. It may have no physics body, which is
    // why tests that depend on this ask GetPhysicsObject first.
    Actor& MakeAI()
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, 6001u + static_cast<unsigned int>(m_axActors.size())));
        Actor& rxActor = *m_axActors.back();
        rxActor.InitialiseHealth(100.0f);
        rxActor.MakeAI(1003);
        return rxActor;
    }
    // The actor and its body each hold a position and both are set here. Falling is measured on
    // the body and the overlap test on the actor's pose, so a test can move just one of them
    // afterwards to show which one is read.
    static void Place(Actor& rxActor, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxFacing)
    {
        rxActor.TeleportTo(rxAt, rxFacing);
        if (Tolva_Physics_Object* const pxBody = rxActor.GetPhysicsObject())
            pxBody->TeleportTo(rxAt);
    }
    // Turns a heading in radians about the vertical axis into a matrix. Heading 0 looks along +z,
    // which is toward the wall for the ledges and ladders used here.
    static Tolva_Matrix_3x3 Heading(float fHeading)
    {
        return Tolva_Euler_3(0.0f, fHeading, 0.0f).GetMatrix();
    }

    FrameFake m_xFrame;
    TraversalFake m_xTraversal;
    HooksFake m_xHooks;
    std::vector<std::unique_ptr<Actor>> m_axActors;
    bool m_bOldServer = false;
};

// A ledge along x at height 0 facing -z (the hanging body faces +z), with
// ledges beside both ends.
std::vector<Placed> LedgeRow()
{
    // The normal points out of the wall, back at the climber. A body hanging here faces +z, so its
    // right is +x and its left is -x.
    Tolva_Vector_3 const xNormal(0.0f, 0.0f, -1.0f);
    // Index 0 is the ledge hung from. Index 1 starts 0.05 past its right end and index 2 ends 0.05
    // past its left, both within reach; index 3 starts 0.5 past the right end and is too far.
    // Index 4 touches the left end but its normal is turned: its dot product with (0, 0, -1) is
    // 0.5, the cosine of 60 degrees.
    return {{ZT_AttractorKind::kuLedge, {-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, xNormal},
            {ZT_AttractorKind::kuLedge, {2.05f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, xNormal},
            {ZT_AttractorKind::kuVaultLedge, {-4.0f, 0.0f, 0.0f}, {-2.05f, 0.0f, 0.0f}, xNormal},
            // Beyond reach, and one turned 60 degrees away.
            {ZT_AttractorKind::kuLedge, {2.5f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, xNormal},
            {ZT_AttractorKind::kuLedge, {-2.0f, 0.0f, 0.05f}, {-3.0f, 0.0f, 0.05f}, {0.866f, 0.0f, -0.5f}}};
}

// The resting place under a ledge at height 0: 1.13 below the edge and 0.47 out from the wall.
// From here the ledge movement has nothing to correct, so any pull that a test sees comes from an
// offset it added itself.
Tolva_Vector_3 HangingAt(float fX) { return Tolva_Vector_3(fX, 1.13f, -0.47f); }

// Checks that the search looks past both ends of the current ledge, takes a vault ledge as readily
// as a plain one, and rejects candidates by distance and by facing.
TEST_F(ZTClientActorTraversal, LedgeNeighboursBothSidesWithinReachAndFacing)
{
    LoadAttractors(LedgeRow());
    Actor& rxActor = MakeLocal(HangingAt(0.0f));
    rxActor.SetTraversalAttractor(0);
    rxActor.UpdateObstacleTraversalAttractorAdjacencies();
    EXPECT_EQ(1, rxActor.GetRightAdjacentTraversalAttractor());
    EXPECT_EQ(2, rxActor.GetLeftAdjacentTraversalAttractor());
    EXPECT_TRUE(rxActor.HasLeftAdjacentTraversalAttractor());

    // Without an attractor, or on a tilted ladder: none.
    rxActor.SetTraversalAttractor(-1);
    // The search runs again with no attractor, so the two neighbours found above must be cleared
    // and not merely left alone.
    rxActor.UpdateObstacleTraversalAttractorAdjacencies();
    EXPECT_FALSE(rxActor.HasLeftAdjacentTraversalAttractor());
    EXPECT_FALSE(rxActor.HasRightAdjacentTraversalAttractor());
    LoadAttractors({{ZT_AttractorKind::kuTiltedLadder, {0.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
                    {ZT_AttractorKind::kuLedge, {-2.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}});
    // Index 0 now names the tilted ladder, because the load above put in a new set. The ledge
    // beside it crosses the ladder, so nearness alone does not make a neighbour.
    rxActor.SetTraversalAttractor(0);
    rxActor.UpdateObstacleTraversalAttractorAdjacencies();
    EXPECT_FALSE(rxActor.HasLeftAdjacentTraversalAttractor());
    EXPECT_FALSE(rxActor.HasRightAdjacentTraversalAttractor());
}

// A melee request reads the kind of the attacker's client half's current
// attractor: none without a client half, an attractor, or with one gone.
TEST_F(ZTClientActorTraversal, TheClientHalfsAttractorKindIsItsTraversalAttractorsType)
{
    LoadAttractors(LedgeRow());
    // The default neighbour is used on purpose: it goes from the guid to the actor, then to its
    // attractor index, then to that attractor's kind, and any missing link gives false.
    ZT_Actor_Neighbours const xDefaults;
    Actor& rxActor = MakeLocal(HangingAt(0.0f));
    struct Case
    {
        int iAttractor;
        bool bKnown;
        // Index 40 is past the five loaded ledges and so is a link that has gone. The kind is set
        // to 0 before each case, and the unknown cases expect it to stay 0.
        unsigned int uKind;
    } const axCases[] = {{-1, false, 0u}, {0, true, ZT_AttractorKind::kuLedge}, {2, true, ZT_AttractorKind::kuVaultLedge}, {40, false, 0u}};
    for (Case const& rxCase : axCases)
    {
        rxActor.SetTraversalAttractor(rxCase.iAttractor);
        unsigned int uKind = 0;
        EXPECT_EQ(rxCase.bKnown, xDefaults.GetClientAttractorKind(rxActor.GetGuid(), uKind)) << rxCase.iAttractor;
        EXPECT_EQ(rxCase.uKind, uKind) << rxCase.iAttractor;
    }
    unsigned int uKind = 0;
    // There is one actor in this test, so a guid 100 higher belongs to nobody.
    EXPECT_FALSE(xDefaults.GetClientAttractorKind(rxActor.GetGuid() + 100u, uKind)) << "no client half";
}

TEST_F(ZTClientActorTraversal, LedgeAndCylinderLadderFindEachOther)
{
    Tolva_Vector_3 const xNormal(0.0f, 0.0f, -1.0f);
    // A ledge with a ladder 0.5 beyond its right end, and from a ladder two
    // ledges level with the hanging height beside it, one beyond reach.
    LoadAttractors({{ZT_AttractorKind::kuLedge, {-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, xNormal},
                    {ZT_AttractorKind::kuCylinderLadder, {2.5f, -1.0f, 0.0f}, {2.5f, 4.0f, 0.0f}, xNormal, 0.5f},
                    {ZT_AttractorKind::kuCylinderLadder, {20.0f, -1.0f, 0.0f}, {20.0f, 4.0f, 0.0f}, xNormal},
                    {ZT_AttractorKind::kuLedge, {20.75f, 1.92f, 0.0f}, {23.0f, 1.92f, 0.0f}, xNormal},
                    {ZT_AttractorKind::kuLedge, {17.0f, 1.92f, 0.0f}, {19.25f, 1.92f, 0.0f}, xNormal},
                    {ZT_AttractorKind::kuLedge, {21.0f, 1.5f, 0.0f}, {23.0f, 1.5f, 0.0f}, xNormal}});
    Actor& rxHanging = MakeLocal(HangingAt(0.0f));
    rxHanging.SetTraversalAttractor(0);
    rxHanging.UpdateObstacleTraversalAttractorAdjacencies();
    // The ladder stands at x 2.5, 0.5 past the ledge's end at 2.0, farther than the 0.05 gap
    // between the ledges of LedgeRow. Nothing lies to the left, so that side must stay empty.
    EXPECT_EQ(1, rxHanging.GetRightAdjacentTraversalAttractor());
    EXPECT_FALSE(rxHanging.HasLeftAdjacentTraversalAttractor());

    Actor& rxClimbing = MakeLocal(Tolva_Vector_3(20.0f, 2.0f, -0.45f));
    rxClimbing.SetTraversalAttractor(2);
    rxClimbing.UpdateObstacleTraversalAttractorAdjacencies();
    // Indices 3 and 4 begin 0.75 to either side of the ladder at x 20 and sit at y 1.92, close to
    // the climber's 2.0. Index 5 starts 1.0 away and is 0.42 higher, so it must not be taken for
    // the right side.
    EXPECT_EQ(3, rxClimbing.GetRightAdjacentTraversalAttractor());
    EXPECT_EQ(4, rxClimbing.GetLeftAdjacentTraversalAttractor());
}

// Moving onto the next ledge needs both a position at the end and a velocity toward it; either one
// alone leaves the actor on its ledge. Moving also asks for one drop check, since the ground below
// changes along the way, while standing still asks for none.
TEST_F(ZTClientActorTraversal, HangingSwitchesOnlyWhenMovingPastTheEnd)
{
    HooksFake& xHooks = m_xHooks;
    LoadAttractors(LedgeRow());
    struct Case
    {
        char const* szName;
        float fX;
        float fSpeed;   // actor space, along the right axis
        int iExpected;
        unsigned int uDropChecks;
        // The velocity expected for the step. At x 1.99 with speed 1 the actor switches to the
        // ledge starting at 2.05. That is 0.06 away, more than the 0.05 a step can close at 1 m/s,
        // so the pull adds 1 to the animation's 1 and gives 2. The left side mirrors this with -2.
        float fMovedX;   // after a switch the body is 0.06 short of the new ledge: 1 m/s toward it
    };
    Case const kaxCases[] = {
        {"standing still at the end", 1.99f, 0.0f, 0, 0, 0.0f},
        {"moving right mid-ledge", 0.0f, 1.0f, 0, 1, 1.0f},
        {"moving right at the end", 1.99f, 1.0f, 1, 1, 2.0f},
        {"moving left at the end", -1.99f, -1.0f, 2, 1, -2.0f},
        {"moving away from the end", 1.99f, -1.0f, 0, 1, -1.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        // The hook's count runs on across cases, so it is cleared to make each case's expected 0
        // or 1 stand alone.
        xHooks.m_uDropChecks = 0;
        Actor& rxActor = MakeLocal(HangingAt(rxCase.fX));
        rxActor.SetTraversalState(OBSTACLETRAVERSAL_HANGING);
        rxActor.SetTraversalAttractor(0);
        // The neighbours must be known before the move, because the switch picks from the two
        // stored indices.
        rxActor.UpdateObstacleTraversalAttractorAdjacencies();
        m_xFrame.m_xAnimation = Tolva_Vector_3(rxCase.fSpeed, 0.0f, 0.0f);
        rxActor.UpdateMovement_Ledge(0.05f);
        EXPECT_EQ(rxCase.iExpected, rxActor.GetTraversalAttractor()) << rxCase.szName;
        EXPECT_EQ(rxCase.uDropChecks, xHooks.m_uDropChecks) << rxCase.szName;
        EXPECT_NEAR(rxCase.fMovedX, m_xFrame.m_xMoved.x, 1e-4f) << rxCase.szName;
        EXPECT_EQ(0.0f, rxActor.GetLastAppliedVelocity().Magnitude()) << rxCase.szName;
    }
}

// The animation velocity is left at zero, so whatever velocity comes out is the correction toward
// the line, and the orientation shows the turn toward the wall.
TEST_F(ZTClientActorTraversal, HangingBodyIsPulledOntoTheLineAndTurnedToTheWall)
{
    LoadAttractors(LedgeRow());
    // Off the line by e: within dt metres all of it goes this step, else 1 m/s.
    struct Case
    {
        float fOff;
        float fExpected;
    };
    // The step is 0.5 s. An offset of 0.25 is closed by 0.25 / 0.5 = 0.5 m/s and one of 0.5 by
    // exactly 1 m/s, while 0.6 would need 1.2 and is held to 1. An offset of 0.0005 counts as on
    // the line: closing it would take 0.001 m/s, which the tolerance of 1e-4 would show.
    Case const kaxCases[] = {{0.0005f, 0.0f}, {0.25f, -0.5f}, {0.5f, -1.0f}, {0.6f, -1.0f}};
    for (Case const& rxCase : kaxCases)
    {
        Actor& rxActor = MakeLocal(HangingAt(0.0f) + Tolva_Vector_3(0.0f, 0.0f, rxCase.fOff));
        rxActor.SetTraversalAttractor(0);
        rxActor.UpdateMovement_Ledge(0.5f);
        EXPECT_NEAR(rxCase.fExpected, m_xFrame.m_xMoved.z, 1e-4f) << rxCase.fOff;
    }
    // Facing the wall already: the orientation is kept exactly.
    Actor& rxFacing = MakeLocal(HangingAt(0.0f));
    rxFacing.SetTraversalAttractor(0);
    // A copy taken before the update. The nine elements are compared for equality, so even the
    // rounding of a trip through angles and back would show up.
    Tolva_Matrix_3x3 const xBefore = rxFacing.GetCurrentOrientation();
    rxFacing.UpdateMovement_Ledge(0.05f);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(xBefore[i], m_xFrame.m_xMovedOrientation[i]);
    // Turned half a turn away: at most pi dt toward the wall.
    Actor& rxTurned = MakeLocal(HangingAt(0.0f), Heading(1.0f));
    rxTurned.SetTraversalAttractor(0);
    // The body starts 1 radian off the wall's heading of 0. In 0.1 s it may turn 0.314 radians, so
    // it ends at about 0.686 and does not snap round.
    rxTurned.UpdateMovement_Ledge(0.1f);
    EXPECT_NEAR(1.0f - 0.31415927f, Tolva_Euler_3(m_xFrame.m_xMovedOrientation).y, 1e-4f);
}

// An index with no attractor behind it must end the traversal for a hanging actor and a climbing
// one alike: the running sequence is aborted first, then the state goes to 0, which is what
// reports "heart 0". The step makes no move at all, so the actor is not carried along a line that
// is not there.
TEST_F(ZTClientActorTraversal, ATraversalWhoseAttractorHasGoneEnds)
{
    LoadAttractors(LedgeRow());
    for (unsigned int uState : {static_cast<unsigned int>(OBSTACLETRAVERSAL_HANGING), static_cast<unsigned int>(OBSTACLETRAVERSAL_ON_LADDER)})
    {
        m_xTraversal.m_axCalls.clear();
        Actor& rxActor = MakeLocal(HangingAt(0.0f));
        rxActor.SetTraversalState(uState);
        rxActor.SetTraversalAttractor(40);
        // The move count is not cleared between the two states, so the value from before the call
        // is what the final comparison needs.
        unsigned int const uMoves = m_xFrame.m_uMoves;
        if (uState == OBSTACLETRAVERSAL_HANGING)
            rxActor.UpdateMovement_Ledge(0.05f);
        else
            rxActor.UpdateMovement_Ladder(0.05f);
        EXPECT_EQ(0u, rxActor.GetTraversalState());
        EXPECT_EQ(-1, rxActor.GetTraversalAttractor());
        EXPECT_EQ((std::vector<std::string>{"abort", "heart 0"}), m_xTraversal.m_axCalls);
        EXPECT_EQ(uMoves, m_xFrame.m_uMoves);
    }
}

// By default the traversal's layer is the actor's own: without a layer
// handler there is none and the abort does nothing; with one, the abort
// clears the waiting sequence and stops the running one.
TEST_F(ZTClientActorTraversal, TheDefaultAbortClearsTheActorsOwnLayerSequences)
{
    ZT_ClientActor_TraversalNeighbours xDefault;
    Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(xDefault.HasLayerHandler(rxActor));
    // Called without a layer handler; passing means returning quietly, since there is nothing to
    // clear.
    xDefault.AbortTraversalSequence(rxActor);
    Tolva_Animation_Layer_Handler xLayers;
    rxActor.SetLayerHandler(&xLayers);
    EXPECT_TRUE(xDefault.HasLayerHandler(rxActor));
    // Puts a running sequence in the handler, and the lines after it store a different one as
    // waiting. With both in place, an abort that stopped just one of them would leave something
    // for the checks below to find.
    Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xLayers, Actor::kuSequenceTraversalPlayer, 1);
    Tolva_AnimLayer_StartSequencePayload xWaiting;
    xWaiting.m_uSequenceHash = Actor::kuSequenceMelee;
    ASSERT_TRUE(xLayers.GetFullBodyData().GetPendingSequence().StoreSequence(xWaiting, 0.0f, 0.0f));
    xDefault.AbortTraversalSequence(rxActor);
    EXPECT_FALSE(rxActor.IsSequenceActive());
    EXPECT_EQ(0u, xLayers.GetSequenceHash());
    EXPECT_FALSE(xLayers.GetFullBodyData().GetPendingSequence().IsPending());
    // The handler is a local that ends with this test, while the actor lives on until TearDown.
    // The pointer is taken back so the actor is not left holding a dead one.
    rxActor.SetLayerHandler(nullptr);
}

// A cylinder ladder from y 0 (top) to 4 (bottom), climbed facing +z.
std::vector<Placed> OneLadder(unsigned int uKind)
{
    // The ladder spans four units from its upper end at y 0, with its normal toward the climber.
    // The kind is a parameter because cylinder and tilted ladders share the geometry but hold the
    // climber by different rules.
    return {{uKind, {0.0f, 0.0f, 0.0f}, {0.0f, 4.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}};
}

// A rung changes when the animation's rung flag and a climbing velocity come in the same step. The
// reaction to it is not made during movement but counted as pending, and FlushTraversalReactions
// sends the pending ones and empties the count.
TEST_F(ZTClientActorTraversal, RungsStayOnTheLadderAndReactionsWaitForTheMainThread)
{
    ZT_Settings::s_bIsServer = true;
    LoadAttractors(OneLadder(ZT_AttractorKind::kuCylinderLadder));
    struct Case
    {
        int iRung;
        float fClimb;   // actor space, -y climbs
        bool bFlag;
        int iExpected;
    };
    // With 5 rungs the valid numbers are 0 to 4: climbing from 4 stays at 4 and going down from 0
    // stays at 0. From rung 2 the flag and velocity give 3 or 1; without the flag, or with no
    // velocity, the rung stays 2.
    Case const kaxCases[] = {
        {2, -1.0f, true, 3}, {4, -1.0f, true, 4}, {0, 1.0f, true, 0}, {2, 1.0f, true, 1}, {2, -1.0f, false, 2}, {2, 0.0f, true, 2},
    };
    for (Case const& rxCase : kaxCases)
    {
        Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, 2.5f, -0.45f));
        rxActor.SetTraversalAttractor(0);
        rxActor.SetLadderType(ZT_LADDER_CYLINDER);
        rxActor.SetLadderRungs(5, rxCase.iRung);
        m_xFrame.m_xAnimation = Tolva_Vector_3(0.0f, rxCase.fClimb, 0.0f);
        m_xTraversal.m_ullFlags = rxCase.bFlag ? static_cast<unsigned long long>(ZT_ANIMFLAG_LADDER_RUNG) : 0ull;
        rxActor.UpdateMovement_Ladder(0.05f);
        EXPECT_EQ(rxCase.iExpected, rxActor.GetLadderRung()) << rxCase.iRung << " " << rxCase.fClimb;
        // A step held back at either end changes no rung, so it must queue no reaction either.
        unsigned int const uChanges = rxCase.iExpected != rxCase.iRung ? 1u : 0u;
        EXPECT_EQ(uChanges, rxActor.GetPendingRungReactions());
        // Cleared just before the flush so that the number read afterwards is what the flush
        // itself sent.
        m_xTraversal.m_uReactions = 0;
        rxActor.FlushTraversalReactions();
        EXPECT_EQ(uChanges, m_xTraversal.m_uReactions);
        EXPECT_EQ(0u, rxActor.GetPendingRungReactions());
    }
    // Without the server in this process no reaction is made.
    ZT_Settings::s_bIsServer = false;
    Actor& rxClient = MakeLocal(Tolva_Vector_3(0.0f, 2.5f, -0.45f));
    rxClient.SetTraversalAttractor(0);
    rxClient.SetLadderRungs(5, 1);
    m_xFrame.m_xAnimation = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    m_xTraversal.m_ullFlags = ZT_ANIMFLAG_LADDER_RUNG;
    rxClient.UpdateMovement_Ladder(0.05f);
    // The rung still advances on a pure client; what depends on the server flag is the queued
    // reaction.
    EXPECT_EQ(2, rxClient.GetLadderRung());
    EXPECT_EQ(0u, rxClient.GetPendingRungReactions());
    // Rung bounds hold for any count.
    rxClient.SetLadderRungs(0, 7);
    EXPECT_EQ(1, rxClient.GetLadderRungCount());
    EXPECT_EQ(0, rxClient.GetLadderRung());
}

// The climbing velocity is trimmed so that a step ends at a stop and does not pass it. An actor
// already beyond a stop is moved back, even against its animation.
TEST_F(ZTClientActorTraversal, LadderHeightControlByType)
{
    // Cylinder: the body stops 1.89 - 0.1 below the top (y 1.79) and 0.1
    // under the first rung (y 4 - 0.375 + 0.1).
    LoadAttractors(OneLadder(ZT_AttractorKind::kuCylinderLadder));
    struct Case
    {
        char const* szName;
        float fY;
        float fClimb;
        float fDt;
        float fExpected;
    };
    // From 1.80 a full step would reach 1.75, so only the 0.01 up to the stop at 1.79 is allowed:
    // 0.01 / 0.05 = 0.2 upward. From 1.70 the actor is 0.09 too high and comes down at 1.8. From
    // 3.70 the lower stop at 3.725 leaves 0.025, or 0.5 m/s. At 3.0 no stop is near and the
    // velocity passes through.
    Case const kaxCases[] = {
        {"climbing into the top stop", 1.80f, -1.0f, 0.05f, -0.2f},
        {"climbing well below the top", 3.0f, -1.0f, 0.05f, -1.0f},
        {"above the top stop, climbing", 1.70f, -1.0f, 0.05f, 1.8f},
        {"climbing down into the bottom", 3.70f, 1.0f, 0.05f, 0.5f},
        {"paused", 1.80f, -1.0f, 0.0f, -1.0f},
    };
    for (Case const& rxCase : kaxCases)
    {
        Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, rxCase.fY, -0.45f));
        rxActor.SetTraversalAttractor(0);
        rxActor.SetLadderType(ZT_LADDER_CYLINDER);
        m_xFrame.m_xAnimation = Tolva_Vector_3(0.0f, rxCase.fClimb, 0.0f);
        rxActor.UpdateMovement_Ladder(rxCase.fDt);
        EXPECT_NEAR(rxCase.fExpected, m_xFrame.m_xMoved.y, 1e-3f) << rxCase.szName;
        EXPECT_NEAR(0.0f, m_xFrame.m_xMoved.z, 1e-4f) << rxCase.szName;
    }
    // Tilted: held within the current rung's band (rung 3 at y 4 - 0.375 -
    // 3 x 0.389); off the line sideways by 0.02 comes back at once.
    LoadAttractors(OneLadder(ZT_AttractorKind::kuTiltedLadder));
    // Works out to 2.458. The actor starts 0.02 lower and 0.02 to the side; each offset is smaller
    // than the 0.05 step can cover, so both are closed in one step at 0.02 / 0.05 = 0.4.
    float const fRung3 = 4.0f - 0.375f - 3.0f * 0.389f;
    Actor& rxTilted = MakeLocal(Tolva_Vector_3(0.02f, fRung3 + 0.02f, -0.45f));
    rxTilted.SetTraversalAttractor(0);
    rxTilted.SetLadderType(ZT_LADDER_TILTED);
    rxTilted.SetLadderRungs(10, 3);
    m_xFrame.m_xAnimation = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rxTilted.UpdateMovement_Ladder(0.05f);
    EXPECT_NEAR(-0.4f, m_xFrame.m_xMoved.y, 1e-3f);
    EXPECT_NEAR(-0.4f, m_xFrame.m_xMoved.x, 1e-3f);
}

// The callback judges one attractor at a time against a query point looking along +z. It must be a
// ledge or hang ledge, lie below the point within the height limit, face the query and reach far
// enough to either side of it.
TEST_F(ZTClientActorTraversal, DropCallbackFindsASafeLedgeBelow)
{
    typedef Actor::TraversalDropCallbackData Data;
    struct Case
    {
        char const* szName;
        Placed xPlaced;
        float fQueryX;
        float fLimit;
        bool bExpected;
    };
    Tolva_Vector_3 const xWall(0.0f, 0.0f, -1.0f);
    // The first row is the accepted shape: a ledge 2 below, limit 3, query over its middle. The
    // rejected rows vary one thing: limit 1.5 is short of 2, a drop of 0.05 is too close to level,
    // x 0.99 is 0.01 from the end, the normal points the other way, or the kind is not one to hang
    // from.
    Case const kaxCases[] = {
        {"ledge 2 below", {ZT_AttractorKind::kuLedge, {-1.0f, 2.0f, 0.2f}, {1.0f, 2.0f, 0.2f}, xWall}, 0.0f, 3.0f, true},
        {"hang ledge", {ZT_AttractorKind::kuHangLedge, {-1.0f, 2.0f, 0.2f}, {1.0f, 2.0f, 0.2f}, xWall}, 0.0f, 3.0f, true},
        {"beyond the limit", {ZT_AttractorKind::kuLedge, {-1.0f, 2.0f, 0.2f}, {1.0f, 2.0f, 0.2f}, xWall}, 0.0f, 1.5f, false},
        {"level with the query", {ZT_AttractorKind::kuLedge, {-1.0f, 0.05f, 0.2f}, {1.0f, 0.05f, 0.2f}, xWall}, 0.0f, 3.0f, false},
        {"at its end", {ZT_AttractorKind::kuLedge, {-1.0f, 2.0f, 0.2f}, {1.0f, 2.0f, 0.2f}, xWall}, 0.99f, 3.0f, false},
        {"facing away", {ZT_AttractorKind::kuLedge, {-1.0f, 2.0f, 0.2f}, {1.0f, 2.0f, 0.2f}, {0.0f, 0.0f, 1.0f}}, 0.0f, 3.0f, false},
        {"a tilted ladder", {ZT_AttractorKind::kuTiltedLadder, {0.0f, 1.0f, 0.2f}, {0.0f, 5.0f, 0.2f}, xWall}, 0.0f, 3.0f, false},
        {"a vault", {ZT_AttractorKind::kuVault, {-1.0f, 2.0f, 0.2f}, {1.0f, 2.0f, 0.2f}, xWall}, 0.0f, 3.0f, false},
    };
    for (Case const& rxCase : kaxCases)
    {
        LoadAttractors({rxCase.xPlaced});
        Data xData;
        xData.xQueryPoint = Tolva_Vector_3(rxCase.fQueryX, 0.0f, 0.0f);
        xData.xFacing = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        // The loaded attractor has id 1, so 7 excludes nothing in this first call.
        xData.uCurrentID = 7;
        xData.fHeightLimit = rxCase.fLimit;
        Actor::TraversalDropCallback(*Tolva_Attractor_System::GetAttractor(0), &xData);
        EXPECT_EQ(rxCase.bExpected, xData.bFound) << rxCase.szName;
        // The current attractor never counts.
        Data xCurrent = xData;
        // The copy may carry a hit from the first call, so bFound is cleared before the same
        // attractor is tried again as the current one. This keeps an actor from finding the ledge
        // it is about to let go of.
        xCurrent.bFound = false;
        xCurrent.uCurrentID = 1;
        Actor::TraversalDropCallback(*Tolva_Attractor_System::GetAttractor(0), &xCurrent);
        EXPECT_FALSE(xCurrent.bFound) << rxCase.szName;
    }
}

// Falling comes in stages: an unsupported body that is not rising and has no close floor starts a
// drop, a drop lasting over 0.2 s becomes a fall, and a fall ends in a landing at the first
// grounded update.
TEST_F(ZTClientActorTraversal, DropsStartOnlyWithoutFloorAndBecomeFallsAfterAFifth)
{
    HooksFake& xHooks = m_xHooks;
    struct Case
    {
        char const* szName;
        bool bGrounded;
        float fVelocityY;
        float fFloor;
        bool bDrops;
    };
    // The probe reports a floor at 0.8, yet the actor drops there and does not at 0.79. A found
    // floor is therefore not enough; its distance must also be under 0.8. Rising bodies are left
    // alone even with no floor at all.
    Case const kaxCases[] = {
        {"grounded", true, 1.0f, 100.0f, false},
        {"rising", false, -1.0f, 100.0f, false},
        {"still, floor 0.79 below", false, 0.0f, 0.79f, false},
        {"still, floor 0.8 below", false, 0.0f, 0.8f, true},
        {"going down, no floor", false, 2.0f, 100.0f, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, 3.0f, 0.0f));
        rxActor.GetPhysicsObject()->SetLinVelocity(Tolva_Vector_3(0.0f, rxCase.fVelocityY, 0.0f));
        m_xTraversal.m_bGrounded = rxCase.bGrounded;
        m_xTraversal.m_fFloor = rxCase.fFloor;
        rxActor.UpdateFalling();
        EXPECT_EQ(rxCase.bDrops, rxActor.IsDropping()) << rxCase.szName;
    }
    // The probe is a little longer than the 0.8 limit, so a floor right at the limit is still
    // seen.
    EXPECT_FLOAT_EQ(0.8001f, m_xTraversal.m_fProbeLength);

    // A drop that finds ground ends; one that does not falls after 0.2 s.
    Actor& rxLands = MakeLocal(Tolva_Vector_3(0.0f, 3.0f, 0.0f));
    m_xTraversal.m_bGrounded = false;
    m_xTraversal.m_fFloor = 100.0f;
    rxLands.UpdateFalling();
    ASSERT_TRUE(rxLands.IsDropping());
    m_xTraversal.m_bGrounded = true;
    rxLands.UpdateFalling();
    EXPECT_FALSE(rxLands.IsDropping());
    EXPECT_EQ(0u, xHooks.m_uFalls);

    // With 0.15 s per update the drop starts at time 0, stands at 0.15 after the second update and
    // reaches 0.30 on the third, the first one past 0.2. That is why the second update must show
    // no fall and the third must show one.
    Tolva_TimersTestAccess::SetGameTime(0.15f);
    Actor& rxFalls = MakeLocal(Tolva_Vector_3(0.0f, 3.0f, 0.0f));
    m_xTraversal.m_bGrounded = false;
    rxFalls.UpdateFalling();
    // Moves the body alone, half a unit down; the height change of 0.5 read below shows that the
    // drop is measured on the body.
    rxFalls.GetPhysicsObject()->TeleportTo(Tolva_Vector_3(0.0f, 3.5f, 0.0f));
    rxFalls.UpdateFalling();
    EXPECT_EQ(0u, xHooks.m_uFalls);
    EXPECT_FLOAT_EQ(0.5f, rxFalls.GetDropHeightChange());
    rxFalls.UpdateFalling();
    EXPECT_EQ(1u, xHooks.m_uFalls);
    EXPECT_FALSE(rxFalls.IsDropping());
    EXPECT_FLOAT_EQ(3.0f, rxFalls.GetFallStartHeight());   // where the drop began
    // Falling: the first grounded frame lands with the height fallen.
    rxFalls.SetTraversalState(OBSTACLETRAVERSAL_FALLING);
    rxFalls.GetPhysicsObject()->TeleportTo(Tolva_Vector_3(0.0f, 7.0f, 0.0f));
    rxFalls.UpdateFalling();
    EXPECT_FLOAT_EQ(0.15f, rxFalls.GetFallTimer());
    EXPECT_TRUE(xHooks.m_afLandings.empty());
    m_xTraversal.m_bGrounded = true;
    rxFalls.UpdateFalling();
    // The landing height is the body's 7.0 less the 3.0 where the drop began, not the 3.5 where it
    // turned into a fall.
    EXPECT_EQ(std::vector<float>{4.0f}, xHooks.m_afLandings);
    EXPECT_EQ(0.0f, rxFalls.GetFallTimer());

    // No body answer (none, or externally controlled): nothing.
    m_xTraversal.m_bBody = false;
    m_xTraversal.m_bGrounded = false;
    Actor& rxControlled = MakeLocal(Tolva_Vector_3(0.0f, 3.0f, 0.0f));
    rxControlled.UpdateFalling();
    EXPECT_FALSE(rxControlled.IsDropping());
}

// Checks the wiring of Update: it runs the fall check for an actor outside a traversal and skips
// it for one that hangs, although both are unsupported. It is also the place where rung reactions
// queued by movement are sent.
TEST_F(ZTClientActorTraversal, TheSerialUpdateWatchesFallsOutsideTraversalsAndRegistersRungReactions)
{
    m_xTraversal.m_bGrounded = false;
    Actor& rxFree = MakeLocal(Tolva_Vector_3(0.0f, 3.0f, 0.0f));
    rxFree.Update();
    EXPECT_TRUE(rxFree.IsDropping());
    Actor& rxHanging = MakeLocal(Tolva_Vector_3(5.0f, 3.0f, 0.0f));
    rxHanging.SetTraversalState(OBSTACLETRAVERSAL_HANGING);
    rxHanging.Update();
    EXPECT_FALSE(rxHanging.IsDropping());

    ZT_Settings::s_bIsServer = true;
    LoadAttractors(OneLadder(ZT_AttractorKind::kuCylinderLadder));
    Actor& rxClimbing = MakeLocal(Tolva_Vector_3(0.0f, 2.5f, -0.45f));
    rxClimbing.SetTraversalAttractor(0);
    rxClimbing.SetLadderRungs(5, 1);
    m_xFrame.m_xAnimation = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    m_xTraversal.m_ullFlags = ZT_ANIMFLAG_LADDER_RUNG;
    rxClimbing.UpdateMovement_Ladder(0.05f);
    // Movement has already changed the rung, but the reaction is still waiting; it goes out with
    // the Update call that follows.
    EXPECT_EQ(0u, m_xTraversal.m_uReactions);
    rxClimbing.Update();
    EXPECT_EQ(1u, m_xTraversal.m_uReactions);
}

// The AI system's stimuli a rung reaction becomes by default.
class StimulusRecorder final : public Kovo_Project_Neighbours
{
public:
    void RegisterBirdsAndAnimalReaction(unsigned int uType, Tolva_Vector_3 const& rxAt, bool bFlag, float fStrength) override
    {
        m_axStimuli.push_back({uType, rxAt, bFlag, fStrength});
    }
    struct Stimulus
    {
        unsigned int uType;
        Tolva_Vector_3 xAt;
        bool bFlag;
        float fStrength;
    };
    std::vector<Stimulus> m_axStimuli;
};

TEST_F(ZTClientActorTraversal, ARungReactionBecomesTheAISystemsBirdAndAnimalStimulus)
{
    StimulusRecorder xRecorder;
    Kovo_Project_Neighbours::Install(&xRecorder);
    Actor& rxClimber = MakeLocal(Tolva_Vector_3(0.0f, 2.5f, 0.0f));
    // The default object is called in place of the fixture's fake, which would count the reaction
    // and pass nothing on.
    ZT_ClientActor_TraversalNeighbours xDefaults;
    xDefaults.RegisterBirdAndAnimalReaction(rxClimber, 0x1001Cu, Tolva_Vector_3(1.0f, 2.0f, 3.0f), true, 1.0f);
    // Uninstalled before the checks, because a failing ASSERT leaves the test at once and the
    // recorder is a local.
    Kovo_Project_Neighbours::Install(nullptr);
    ASSERT_EQ(xRecorder.m_axStimuli.size(), 1u);
    EXPECT_EQ(xRecorder.m_axStimuli[0].uType, 0x1001Cu);
    EXPECT_EQ(xRecorder.m_axStimuli[0].xAt, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(xRecorder.m_axStimuli[0].bFlag) << "the climber's is-player flag";
    EXPECT_FLOAT_EQ(xRecorder.m_axStimuli[0].fStrength, 1.0f);
}

// Builds five fall classes as blueprints and checks how a height is sorted into them.
TEST_F(ZTClientActorTraversal, FallTypeIsTheHighestThresholdBelowTheHeight)
{
    using ZT_TestBlueprints::Add;
    using ZT_TestBlueprints::Set;
    unsigned int const kuPlayer = 0xC53E9AE1u;
    Add(kuPlayer, 0x996C0DCCu);
    for (int iClass = 0; iClass < 5; ++iClass)
    {
        unsigned int const uName = 0x60u + static_cast<unsigned int>(iClass);
        Tolva_Blueprint& rxBlueprint = Add(kuPlayer, uName);
        rxBlueprint.SetHashIDs(uName, 0x996C0DCCu);
        // Two fields make up a class here: its number, 0 to 4, and its threshold as a float. For
        // class 2 the threshold is 2 x 2 + 1 = 5, which the assertion on GetFallThreshold confirms
        // was read.
        Set(rxBlueprint, 0x7E73E57Eu, iClass);
        Set(rxBlueprint, 0xB893D8A7u, static_cast<float>(2 * iClass + 1));   // 1, 3, 5, 7, 9
    }
    // The children must be linked to their parent before the fall table is read from them.
    Tolva_Blueprint_System::EstablishAllLinkage(kuPlayer);
    Actor::IntialiseFallTypesData();
    ASSERT_FLOAT_EQ(5.0f, Actor::GetFallThreshold(0, 2));
    struct Case
    {
        float fHeight;
        unsigned int uType;
    };
    // A threshold has to be exceeded, not just met: 3.0 is still type 0 and 3.5 is type 1, and 9.0
    // is type 3 while 50 is type 4. Heights under the lowest threshold give 0 as well, so type 0
    // alone does not show that any threshold was passed.
    Case const kaxCases[] = {{0.5f, 0}, {1.0f, 0}, {1.01f, 0}, {3.0f, 0}, {3.5f, 1}, {5.0f, 1}, {5.5f, 2}, {9.0f, 3}, {50.0f, 4}};
    for (Case const& rxCase : kaxCases)
        EXPECT_EQ(rxCase.uType, Actor::GetFallType(rxCase.fHeight)) << rxCase.fHeight;
}

TEST_F(ZTClientActorTraversal, WaterLandingSplashesByLandingKind)
{
    Actor& rxActor = MakeLocal(Tolva_Vector_3(1.0f, 5.0f, 2.0f));
    m_xFrame.m_uMaterial = 0x77u;
    // Landing kinds 0 and 2 share one effect and kind 3 has another. The fake collects one effect
    // per call, in order, which gives the three entries compared below.
    for (unsigned int uKind : {0u, 2u, 3u})
    {
        rxActor.SetLandingKind(uKind);
        rxActor.HandleWaterLanding();
    }
    EXPECT_EQ((std::vector<unsigned int>{0x524E035Fu, 0x524E035Fu, 0x70EABD90u}), m_xTraversal.m_auEffects);
    // The ray runs one body height down from that height above the body.
    EXPECT_NEAR(3.2f, m_xFrame.m_xRayFrom.y, 1e-4f);
    EXPECT_NEAR(5.0f, m_xFrame.m_xRayTo.y, 1e-4f);
    // Not water, or no animation: nothing.
    m_xTraversal.m_auEffects.clear();
    m_xFrame.m_uMaterial = 0x55u;
    rxActor.HandleWaterLanding();
    m_xFrame.m_uMaterial = 0x77u;
    // The material is water again, so the missing height is what stops the splash this time.
    m_xFrame.m_bAnimation = false;
    rxActor.HandleWaterLanding();
    EXPECT_TRUE(m_xTraversal.m_auEffects.empty());
}

// The same actor goes through all rows, so the state before each row is the one set by the row
// above, and the order of the rows matters.
TEST_F(ZTClientActorTraversal, StateChangesTellTheirHandlers)
{
    Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    struct Case
    {
        unsigned int uState;
        std::vector<std::string> axCalls;
    };
    // The heart rate is told when the state changes, which is why the second 2 and the second 0
    // lack it; cancelling equipment use also happens just on the first entry to 2. Resetting the
    // last move and updating the legs are repeated on each call with 2. State 12 resets the move
    // but leaves the legs and the equipment alone.
    Case const kaxCases[] = {
        {2, {"heart 2", "cancel", "reset move", "legs"}},
        {2, {"reset move", "legs"}},
        {12, {"heart 12", "reset move"}},
        {0, {"heart 0"}},
        {0, {}},
    };
    for (Case const& rxCase : kaxCases)
    {
        m_xTraversal.m_axCalls.clear();
        rxActor.SetObstacleTraversalState(rxCase.uState);
        EXPECT_EQ(rxCase.uState, rxActor.GetTraversalState());
        EXPECT_EQ(rxCase.axCalls, m_xTraversal.m_axCalls) << rxCase.uState;
    }
    EXPECT_FALSE(rxActor.IsInTraversal());
    // State 11 counts as falling and as a traversal, but does not take over the movement input.
    rxActor.SetTraversalState(11);
    EXPECT_TRUE(rxActor.IsFalling());
    EXPECT_TRUE(rxActor.IsInTraversalType(11));
    EXPECT_FALSE(rxActor.TraversalStateShouldUseForcedMovementInput());
}

TEST_F(ZTClientActorTraversal, EnteringATraversalSetsUpTheLadderOrTheNeighbours)
{
    std::vector<Placed> axPlaced = LedgeRow();
    // LedgeRow gives ids 1 to 5, so the ladder added here has id 6 and index 5.
    axPlaced.push_back({ZT_AttractorKind::kuTiltedLadder, {10.0f, 0.0f, 0.0f}, {10.0f, 4.0f, 0.0f}, {0.0f, 0.0f, -1.0f}});
    LoadAttractors(axPlaced);
    // Hanging on the first ledge (id 1): its neighbours are found.
    Actor& rxHanging = MakeLocal(HangingAt(0.0f));
    // One call sets the state, turns the id into an index and searches the neighbours, so the
    // caller does not have to run the adjacency update.
    rxHanging.InitialiseObstacleTraversalState(OBSTACLETRAVERSAL_HANGING, 1);
    EXPECT_EQ(0, rxHanging.GetTraversalAttractor());
    EXPECT_EQ(1, rxHanging.GetRightAdjacentTraversalAttractor());
    // Onto the tilted ladder (id 6) halfway up: rungs from its entry.
    Actor& rxClimbing = MakeLocal(Tolva_Vector_3(10.0f, 2.0f, -0.45f));
    rxClimbing.InitialiseObstacleTraversalState(OBSTACLETRAVERSAL_LADDER_ON, 6);
    EXPECT_EQ(OBSTACLETRAVERSAL_LADDER_ON, static_cast<int>(rxClimbing.GetTraversalState()));
    EXPECT_EQ(5, rxClimbing.GetTraversalAttractor());
    EXPECT_EQ(ZT_LADDER_TILTED, rxClimbing.GetLadderType());
    // The rung count comes from the ladder's length and the starting rung from the actor's height
    // on it. At y 2 on a span from 0 to 4 the rung must lie strictly between the bottom and the
    // count; the test leaves the exact number to the ladder's tuning.
    EXPECT_GT(rxClimbing.GetLadderRungCount(), 1);
    EXPECT_GT(rxClimbing.GetLadderRung(), 0);
    EXPECT_LT(rxClimbing.GetLadderRung(), rxClimbing.GetLadderRungCount());
    EXPECT_NEAR(10.0f, rxClimbing.GetLadderEntryPosition().x, 1e-5f);
    // A ladder state on no attractor gets off the ladder.
    Actor& rxNone = MakeLocal(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    // Id 0 stands for no attractor, so the index becomes -1 and the state asked for is replaced by
    // the one for getting off.
    rxNone.InitialiseObstacleTraversalState(OBSTACLETRAVERSAL_ON_LADDER, 0);
    EXPECT_EQ(OBSTACLETRAVERSAL_LADDER_OFF, static_cast<int>(rxNone.GetTraversalState()));
    EXPECT_EQ(-1, rxNone.GetTraversalAttractor());
}

// An AI's traversal state is driven by its sequence and not by input. The table covers single
// transitions; the second half follows a climb up and a climb down rung by rung.
TEST_F(ZTClientActorTraversal, AITraversalStatesFollowTheSequence)
{
    LoadAttractors(OneLadder(ZT_AttractorKind::kuCylinderLadder));
    struct Case
    {
        char const* szName;
        unsigned int uState;
        bool bLayer;
        bool bRunning;
        bool bPositionSet;
        unsigned int uExpected;
    };
    // Hanging turns into climbing up when a sequence runs and does not place the actor itself. A
    // vault ends when its sequence has stopped, but without a layer handler there is no sequence
    // to judge by, so it stays as it is; the climb entry, in contrast, moves on without one.
    // Falling and the long vault to a fall are not ended here.
    Case const kaxCases[] = {
        {"entry without a layer handler", OBSTACLETRAVERSAL_CLIMB_ENTRY, false, false, false, OBSTACLETRAVERSAL_CLIMB_UP},
        {"hanging, sequence free to move", OBSTACLETRAVERSAL_HANGING, true, true, false, OBSTACLETRAVERSAL_CLIMB_UP},
        {"hanging, sequence places it", OBSTACLETRAVERSAL_HANGING, true, true, true, OBSTACLETRAVERSAL_HANGING},
        {"hanging, no sequence", OBSTACLETRAVERSAL_HANGING, true, false, false, OBSTACLETRAVERSAL_HANGING},
        {"ladder on", OBSTACLETRAVERSAL_LADDER_ON, true, true, false, OBSTACLETRAVERSAL_ON_LADDER},
        {"vault ended", OBSTACLETRAVERSAL_VAULT, true, false, false, OBSTACLETRAVERSAL_NONE},
        {"vault running", OBSTACLETRAVERSAL_VAULT, true, true, false, OBSTACLETRAVERSAL_VAULT},
        {"vault without a layer handler", OBSTACLETRAVERSAL_VAULT, false, false, false, OBSTACLETRAVERSAL_VAULT},
        {"long vault ended", OBSTACLETRAVERSAL_VAULT_LONG, true, false, false, OBSTACLETRAVERSAL_NONE},
        {"falling", OBSTACLETRAVERSAL_FALLING, true, false, false, OBSTACLETRAVERSAL_FALLING},
        {"vault to fall long", OBSTACLETRAVERSAL_VAULT_TO_FALL_LONG, true, false, false, OBSTACLETRAVERSAL_VAULT_TO_FALL_LONG},
    };
    for (Case const& rxCase : kaxCases)
    {
        Actor& rxAI = MakeAI();
        rxAI.SetTraversalState(rxCase.uState);
        m_xTraversal.m_bLayer = rxCase.bLayer;
        m_xFrame.m_uSequence = Actor::kuSequenceTraversalAI;
        m_xFrame.m_bRunning = rxCase.bRunning;
        m_xFrame.m_bManager = true;
        m_xFrame.m_bPositionSet = rxCase.bPositionSet;
        rxAI.UpdateAIObstacleTraversal();
        EXPECT_EQ(rxCase.uExpected, rxAI.GetTraversalState()) << rxCase.szName;
    }

    // On the ladder: each rung step moves the count; the end asks for
    // "LadderOff".
    m_xTraversal.m_bLayer = true;
    // The last table row left the sequence stopped, so it is started again for the climb.
    m_xFrame.m_bRunning = true;
    Actor& rxClimber = MakeAI();
    rxClimber.SetTraversalState(OBSTACLETRAVERSAL_ON_LADDER);
    rxClimber.SetTraversalAttractor(0);
    // Three rungs, numbered 0 to 2, climbed from the bottom. The first update has no rung flag and
    // changes nothing, the second gives rung 1 with no request, and the third reaches rung 2, the
    // last one, where the actor asks for move 30 and goes to the state for getting off.
    rxClimber.SetLadderRungs(3, 0);
    rxClimber.SetLadderDirectionUp(true);
    rxClimber.UpdateAIObstacleTraversal();
    EXPECT_EQ(0, rxClimber.GetLadderRung());
    m_xTraversal.m_ullFlags = ZT_ANIMFLAG_LADDER_RUNG;
    m_xTraversal.m_axCalls.clear();
    rxClimber.UpdateAIObstacleTraversal();
    EXPECT_EQ(1, rxClimber.GetLadderRung());
    EXPECT_TRUE(m_xTraversal.m_axCalls.empty());
    rxClimber.UpdateAIObstacleTraversal();
    EXPECT_EQ(2, rxClimber.GetLadderRung());
    EXPECT_EQ(OBSTACLETRAVERSAL_LADDER_OFF, static_cast<int>(rxClimber.GetTraversalState()));
    ASSERT_FALSE(m_xTraversal.m_axCalls.empty());
    EXPECT_EQ("move 30", m_xTraversal.m_axCalls.front());
    // Climbing down ends at rung 0; a player's actor is left alone.
    Actor& rxDown = MakeAI();
    rxDown.SetTraversalState(OBSTACLETRAVERSAL_ON_LADDER);
    rxDown.SetTraversalAttractor(0);
    rxDown.SetLadderRungs(3, 1);
    // The direction was not set, and an AI then climbs down: the rung flag still in the fake takes
    // rung 1 to 0, which is the end in this direction.
    rxDown.UpdateAIObstacleTraversal();
    EXPECT_EQ(0, rxDown.GetLadderRung());
    EXPECT_EQ(OBSTACLETRAVERSAL_LADDER_OFF, static_cast<int>(rxDown.GetTraversalState()));
    Actor& rxPlayer = MakeLocal(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    rxPlayer.SetTraversalState(OBSTACLETRAVERSAL_VAULT);
    // For an AI a vault whose sequence has stopped would go to no traversal, as in the table; the
    // same facts must leave a player's state alone.
    m_xFrame.m_bRunning = false;
    rxPlayer.UpdateAIObstacleTraversal();
    EXPECT_EQ(OBSTACLETRAVERSAL_VAULT, static_cast<int>(rxPlayer.GetTraversalState()));
}

TEST_F(ZTClientActorTraversal, SequenceTestsReadTheLayersSequence)
{
    Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    struct Case
    {
        unsigned int uSequence;
        bool bVault, bMantle, bClimb, bFall;
    };
    // Each sequence belongs to at most one of the four tests, so a row also shows that the other
    // three say no. Vaulting is recognised by two sequences, and the last row by none.
    Case const kaxCases[] = {
        {0xB65A7044u, true, false, false, false}, {0xCA1FAB77u, true, false, false, false}, {0x472DEA1Bu, false, true, false, false},
        {0xAE857DA2u, false, false, true, false}, {0xFF6B4174u, false, false, false, true},  {0x12345678u, false, false, false, false},
    };
    m_xFrame.m_bRunning = true;
    for (Case const& rxCase : kaxCases)
    {
        m_xFrame.m_uSequence = rxCase.uSequence;
        EXPECT_EQ(rxCase.bVault, rxActor.IsVaulting()) << std::hex << rxCase.uSequence;
        EXPECT_EQ(rxCase.bMantle, rxActor.IsMantling()) << std::hex << rxCase.uSequence;
        EXPECT_EQ(rxCase.bClimb, rxActor.IsClimbing()) << std::hex << rxCase.uSequence;
        EXPECT_EQ(rxCase.bFall, rxActor.IsPlayingFallMove()) << std::hex << rxCase.uSequence;
        // The heart rate's climbing fact is the same climb sequence.
        ZT_Actor_HeartRateFacts xFacts;
        ASSERT_TRUE(ZT_Actor_HeartRateHandler_Neighbours::Get().GetFacts(rxActor.GetGuid(), xFacts));
        EXPECT_EQ(rxCase.bClimb, xFacts.bClimbing) << std::hex << rxCase.uSequence;
    }
    // The same vault sequence is still reported but no longer running, which must be enough to end
    // IsVaulting.
    m_xFrame.m_uSequence = 0xB65A7044u;
    m_xFrame.m_bRunning = false;
    EXPECT_FALSE(rxActor.IsVaulting());
    m_xFrame.m_uSequence = 0xAE857DA2u;
    ZT_Actor_HeartRateFacts xStopped;
    ASSERT_TRUE(ZT_Actor_HeartRateHandler_Neighbours::Get().GetFacts(rxActor.GetGuid(), xStopped));
    EXPECT_FALSE(xStopped.bClimbing) << "a climb sequence no longer running";
}

// The suspicious search sees the layer's active sequence, running or waiting,
// and a dressing only while the behaviour-dressing sequence is that one.
TEST_F(ZTClientActorTraversal, TheSearchSeesTheLayersActiveSequence)
{
    Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ZT_SuspiciousSearch_Neighbours xDefaults;
    struct Case
    {
        unsigned int uSequence;
        bool bRunning;
        unsigned int uPlaying;
        bool bDressing;
    };
    // The last two rows differ just in whether the dressing sequence runs, and give the same
    // answer: the search takes a waiting sequence as playing. IsVaulting and the heart rate's
    // climbing fact, in contrast, need it running.
    Case const kaxCases[] = {
        {0u, false, 0u, false},
        {0xAE857DA2u, true, 0xAE857DA2u, false},
        {Actor::kuSequenceBehaviourDressing, true, Actor::kuSequenceBehaviourDressing, true},
        {Actor::kuSequenceBehaviourDressing, false, Actor::kuSequenceBehaviourDressing, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        m_xFrame.m_uSequence = rxCase.uSequence;
        m_xFrame.m_bRunning = rxCase.bRunning;
        ZT_SuspiciousSearch_ClientFacts xFacts;
        ASSERT_TRUE(xDefaults.GetClientFacts(rxActor.GetGuid(), xFacts));
        EXPECT_EQ(rxCase.uPlaying, xFacts.uPlayingSequence) << std::hex << rxCase.uSequence;
        EXPECT_EQ(rxCase.bDressing, xFacts.bDressingPlaying) << std::hex << rxCase.uSequence;
        EXPECT_FALSE(xFacts.bSequenceActiveForAI) << "no layer handler: nothing blocks the AI";
    }
    ZT_SuspiciousSearch_ClientFacts xMissing;
    EXPECT_FALSE(xDefaults.GetClientFacts(rxActor.GetGuid() + 100u, xMissing)) << "no client half";
}

// Five fall classes (thresholds 1, 3, 5, 7, 9; damages 10, 30, 100, 200, 400).
void LoadFallClasses()
{
    using ZT_TestBlueprints::Add;
    using ZT_TestBlueprints::Set;
    unsigned int const kuPlayer = 0xC53E9AE1u;
    Add(kuPlayer, 0x996C0DCCu);
    float const kafDamages[5] = {10.0f, 30.0f, 100.0f, 200.0f, 400.0f};
    for (int iClass = 0; iClass < 5; ++iClass)
    {
        unsigned int const uName = 0x60u + static_cast<unsigned int>(iClass);
        Tolva_Blueprint& rxBlueprint = Add(kuPlayer, uName);
        rxBlueprint.SetHashIDs(uName, 0x996C0DCCu);
        Set(rxBlueprint, 0x7E73E57Eu, iClass);
        Set(rxBlueprint, 0xB893D8A7u, static_cast<float>(2 * iClass + 1));
        // The third field adds the damage, so that health can be weighed against a class. Landings
        // and drop checks read this from the shared table, so the tests load it before they make
        // their actors.
        Set(rxBlueprint, 0x946F60B3u, kafDamages[iClass]);
    }
    Tolva_Blueprint_System::EstablishAllLinkage(kuPlayer);
    Actor::IntialiseFallTypesData();
}

// A fall starts at the body (a delayed grab waits the move tests' time), a
// prone local player crouches; under the context sequence the state is
// falling instead of a fall move. The landing deals the fall damage, enters
// the impact state and keeps the impact class as the landing kind.
TEST_F(ZTClientActorTraversal, FallsStartAtTheBodyAndLandingsDamageAndClassify)
{
    LoadFallClasses();
    Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, 3.0f, 0.0f));
    rxActor.SetStance(1, false);
    m_xTraversal.m_axCalls.clear();
    // Calls the actor's own method and not the hook, so the fall's set-up is checked without a
    // drop leading to it.
    rxActor.BeginFalling(true);
    EXPECT_FLOAT_EQ(3.0f, rxActor.GetFallStartHeight());
    EXPECT_FLOAT_EQ(ZT_Actor_MoveTestsHandler::GetTuning().fMinTimeBeforeGrab, rxActor.GetGrabDelay());
    EXPECT_EQ(0u, rxActor.GetStance());
    EXPECT_EQ(std::vector<std::string>{"start 12"}, m_xTraversal.m_axCalls);
    m_xFrame.m_bContextSequence = true;
    rxActor.BeginFalling(false);
    EXPECT_EQ(0.0f, rxActor.GetGrabDelay());
    // The context sequence was in progress for this second call, so the state itself is falling
    // and no fall move is needed to get there.
    EXPECT_TRUE(rxActor.IsFalling());

    struct Case
    {
        float fDistance;
        unsigned int uLandingKind;
        bool bFatal;
    };
    // With 100 health: 0.5 is under the lowest threshold and hurts nobody. 2.5 exceeds 1 but not
    // 3, so it is class 0 with 10 damage and lands as kind 2. 6.0 exceeds 5, class 2, whose 100
    // damage takes all the health, so it is fatal and kind 3. NAN compares false with everything
    // and must end up like a fall too small to matter.
    for (Case const& c : {Case{0.5f, 0u, false}, Case{2.5f, 2u, false}, Case{6.0f, 3u, true}, Case{NAN, 0u, false}})
    {
        // A new actor for each height, so that one landing's damage does not lower the health for
        // the next.
        Actor& rxLands = MakeLocal(Tolva_Vector_3(0.0f, 3.0f, 0.0f));
        rxLands.SetTraversalState(OBSTACLETRAVERSAL_FALLING);
        rxLands.BeginLanding(c.fDistance);
        SCOPED_TRACE(c.fDistance);
        EXPECT_TRUE(rxLands.IsImpacting());
        EXPECT_EQ(c.uLandingKind, rxLands.GetLandingKind());
        EXPECT_EQ(c.bFatal, rxLands.IsFatalFall());
    }
}

// The drop is safe on ground within the lethal threshold (that of the first
// class whose damage kills, class 4 when none does), never into a damage
// volume, and always onto a ledge below within reach.
TEST_F(ZTClientActorTraversal, DropSafetyByGroundDamageVolumesAndLedgesBelow)
{
    LoadFallClasses();
    // Finds the first class whose damage reaches the health: 5 is covered by class 0's 10; 100 is
    // not covered by 10 or 30 but is by class 2's 100; 1000 exceeds even 400, which leaves class
    // 4. The matching thresholds, 1, 5 and 9, are the lethal heights in the table below.
    EXPECT_EQ(0u, Actor::GetDropFallClass(5.0f));
    EXPECT_EQ(2u, Actor::GetDropFallClass(100.0f));
    EXPECT_EQ(4u, Actor::GetDropFallClass(1000.0f));
    Tolva_Vector_3 const xNormal(0.0f, 0.0f, -1.0f);
    // The hanging ledge, and one 4 below the actor's hands (y down).
    LoadAttractors({{ZT_AttractorKind::kuLedge, {-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, xNormal},
                    {ZT_AttractorKind::kuLedge, {-2.0f, 4.0f, 0.0f}, {2.0f, 4.0f, 0.0f}, xNormal}});
    struct Case
    {
        char const* szName;
        float fHealth;
        float fGround;
        bool bVolume;
        bool bLedgeBelow;
        bool bSafe;
        bool bIntoVolume;
    };
    // For 100 health the ground must be nearer than 5, so 4.9 passes and 5.0 does not. A ledge 4
    // below lies within that 5 and overrides the damage volume, clearing both the refusal and the
    // volume flag. For 5 health the lethal height is 1, so the same ledge is too far down to help.
    Case const kaxCases[] = {
        {"ground within the lethal 5", 100.0f, 4.9f, false, false, true, false},
        {"ground at the lethal 5", 100.0f, 5.0f, false, false, false, false},
        {"no ground", 100.0f, 100.0f, false, false, false, false},
        {"healthy: class 4's 9", 1000.0f, 8.9f, false, false, true, false},
        {"ground in a damage volume", 100.0f, 1.0f, true, false, false, true},
        {"volume, ledge below", 100.0f, 1.0f, true, true, true, false},
        {"weak: the ledge is beyond the lethal 1", 5.0f, 100.0f, false, true, false, false},
    };
    for (Case const& c : kaxCases)
    {
        Actor& rxActor = MakeLocal(HangingAt(0.0f));
        rxActor.InitialiseHealth(c.fHealth);
        rxActor.SetTraversalAttractor(0);
        // The lower ledge stays loaded for all cases and is switched on or off, so its index 1 and
        // the hanging ledge's index 0 hold throughout.
        Tolva_Attractor_System::GetAttractor(1)->SetEnabled(c.bLedgeBelow);
        m_xTraversal.m_fSweepHit = c.fGround;
        m_xTraversal.m_bDamageVolume = c.bVolume;
        rxActor.UpdateObstacleTraversalDropSafety();
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(c.bSafe, rxActor.IsDropSafe());
        EXPECT_EQ(c.bIntoVolume, rxActor.IsDropIntoDamageVolume());
        // The sweep has this length whatever the health, as it is built from the highest class;
        // the lethal height is applied to the distance that comes back.
        EXPECT_FLOAT_EQ(10.0f, m_xTraversal.m_fSweepLength);   // class 4's 9, plus 1
    }
    // The box starts 0.75 behind the actor; without an attractor both
    // answers clear.
    Actor& rxActor = MakeLocal(HangingAt(0.0f));
    rxActor.SetTraversalAttractor(0);
    m_xTraversal.m_fSweepHit = 1.0f;
    m_xTraversal.m_bDamageVolume = false;
    rxActor.UpdateObstacleTraversalDropSafety();
    // The answer has to be true at this point, so that the false expected after the attractor is
    // taken away shows a change.
    ASSERT_TRUE(rxActor.IsDropSafe());
    EXPECT_NEAR(-0.47f - 0.75f, m_xTraversal.m_xSweepFrom.z, 1e-5f);
    rxActor.SetTraversalAttractor(-1);
    rxActor.UpdateObstacleTraversalDropSafety();
    EXPECT_FALSE(rxActor.IsDropSafe());
}

// By default the drop meets a client kill volume when the body's box,
// grown the probe's length downward (+y), meets it.
TEST_F(ZTClientActorTraversal, DropMeetsTheClientKillVolumesBelow)
{
    Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(rxActor.GetPhysicsObject(), nullptr);
    ZT_ClientEntity_MultiDamageVolume xVolume(7300u);
    Tolva_VolumeGroup xGroup;
    xGroup.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-1.0f, 1.0f, 6.0f, 8.0f, -1.0f, 1.0f), Tolva_Quat()));
    // The volume takes its shape from a creation stream, so the group is first written to one
    // buffer, and a second stream reads that buffer back up to the position where writing stopped.
    Tolva_Chunk_Memory_Stream xCreate(256u);
    xGroup.WriteToChunkStream(xCreate);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xCreate.GetBuffer()), xCreate.GetPosition());
    ASSERT_TRUE(xVolume.ReadFromClientCreateStream(xIn));
    ZT_ClientActor_TraversalNeighbours xDefault;
    EXPECT_TRUE(xDefault.DropMeetsDamageVolume(rxActor, 10.0f));
    EXPECT_FALSE(xDefault.DropMeetsDamageVolume(rxActor, 3.0f));
}

// By default the body's own contact flags say whether it is grounded (no
// answer without a body or while it is externally controlled), and the
// floor probe is a ray straight down (+y) against the level that ignores
// the actor: the 8 m floor at y 0 is found 0.5 m below, not 1 m below
// with a 0.8 m ray, and not beyond its edge.
TEST_F(ZTClientActorTraversal, TheDefaultSupportIsTheBodysAndTheFloorProbeALineDown)
{
    tolva_test::SetFloor();
    ZT_ClientActor_TraversalNeighbours xDefault;
    Actor& rxAI = MakeAI();
    bool bGrounded = true;
    // Whether an AI has a body depends on how it was made, so the check for having none runs only
    // when that is the case.
    if (!rxAI.GetPhysicsObject())
        EXPECT_FALSE(xDefault.GetBodySupport(rxAI, bGrounded)) << "no body";
    Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    Tolva_Physics_Object* const pxBody = rxActor.GetPhysicsObject();
    ASSERT_NE(pxBody, nullptr);
    Tolva_Physics_RigidBodyInstance& rxInstance = *pxBody->GetInstance();
    // Both contact flags are stripped from whatever the body has, leaving a known loose state. The
    // loop then adds them back one at a time, since either one alone must count as grounded.
    uint32_t const uLoose = rxInstance.GetFlags() & ~(Tolva_Physics_RigidBodyInstance::uFLAG_SUPPORTED | Tolva_Physics_RigidBodyInstance::uFLAG_IN_CONTACT_WITH_FLOOR);
    rxInstance.SetFlags(uLoose);
    ASSERT_TRUE(xDefault.GetBodySupport(rxActor, bGrounded));
    EXPECT_FALSE(bGrounded);
    for (uint32_t uFlag : {Tolva_Physics_RigidBodyInstance::uFLAG_SUPPORTED, Tolva_Physics_RigidBodyInstance::uFLAG_IN_CONTACT_WITH_FLOOR})   // resting, or on the floor
    {
        rxInstance.SetFlags(uLoose | uFlag);
        // Set to the opposite of what is expected, so a value left over from the round before
        // cannot pass.
        bGrounded = false;
        ASSERT_TRUE(xDefault.GetBodySupport(rxActor, bGrounded));
        EXPECT_TRUE(bGrounded);
    }
    pxBody->ChangeType(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
    // The floor flag from the loop's last round is still set, so it is the body's type that
    // withholds the answer.
    EXPECT_FALSE(xDefault.GetBodySupport(rxActor, bGrounded)) << "externally controlled";

    float fDistance = -1.0f;
    ASSERT_TRUE(xDefault.ProbeFloor(rxActor, Tolva_Vector_3(1.0f, -0.5f, 1.0f), 0.8001f, fDistance));
    EXPECT_NEAR(fDistance, 0.5f, 1e-4f);
    // The -1 marks the distance as untouched. It must survive three misses: a floor 1.0 down
    // against a ray of 0.8001, a start beyond the floor's edge, and a ray of no length.
    fDistance = -1.0f;
    EXPECT_FALSE(xDefault.ProbeFloor(rxActor, Tolva_Vector_3(1.0f, -1.0f, 1.0f), 0.8001f, fDistance)) << "beyond the ray";
    EXPECT_FALSE(xDefault.ProbeFloor(rxActor, Tolva_Vector_3(6.0f, -0.5f, 1.0f), 0.8001f, fDistance)) << "beyond the floor";
    EXPECT_FALSE(xDefault.ProbeFloor(rxActor, Tolva_Vector_3(1.0f, -0.5f, 1.0f), 0.0f, fDistance)) << "no ray";
    EXPECT_FLOAT_EQ(fDistance, -1.0f) << "a miss leaves the distance";
}

// The drop's sweep is the standing descriptor's box moved straight down
// (+y) against the level: none before that descriptor is loaded, the floor
// met where the box's bottom (0.1 below the point) reaches y 0, nothing
// beyond the floor's edge or past the sweep's length.
TEST_F(ZTClientActorTraversal, TheDefaultDropSweepMovesTheStandingBoxDown)
{
    tolva_test::SetFloor();
    ZT_ClientActor_TraversalNeighbours xDefault;
    Actor& rxActor = MakeLocal(Tolva_Vector_3(1.0f, -3.0f, 1.0f));
    ASSERT_NE(rxActor.GetPhysicsObject(), nullptr);
    float fDistance = -1.0f;
    EXPECT_FALSE(xDefault.SweepDropBox(rxActor, Tolva_Vector_3(1.0f, -3.0f, 1.0f), 5.0f, fDistance)) << "no descriptor";
    unsigned int const uDescriptor = ZT_ClientActor_TraversalNeighbours::kuDropBoxDescriptor;
    // The same sweep gave no answer a moment ago; adding the descriptor's blueprint is the one
    // change before it is repeated.
    Tolva_Blueprint& rxBox = ZT_TestBlueprints::Add(ZT_Collision_Descriptor::kuBlueprintType, uDescriptor);
    rxBox.SetHashIDs(uDescriptor, ZT_Collision_Descriptor::kuBaseBlueprint);
    ZT_TestBlueprints::Set(rxBox, "CollisionBoxYMin", -1.8f);
    ASSERT_TRUE(xDefault.SweepDropBox(rxActor, Tolva_Vector_3(1.0f, -3.0f, 1.0f), 5.0f, fDistance));
    // The point is 3.0 above the floor and the box's bottom hangs 0.1 lower, so it touches after
    // 2.9. The 2.0 sweep further down ends before that and must miss.
    EXPECT_NEAR(fDistance, 2.9f, 0.01f);
    EXPECT_FALSE(xDefault.SweepDropBox(rxActor, Tolva_Vector_3(6.0f, -3.0f, 1.0f), 5.0f, fDistance)) << "beyond the floor";
    EXPECT_FALSE(xDefault.SweepDropBox(rxActor, Tolva_Vector_3(1.0f, -3.0f, 1.0f), 2.0f, fDistance)) << "short of the floor";
    // The descriptor data is released here, while the blueprint system it was read from is still
    // running; TearDown shuts that down afterwards.
    ZT_Collision_Descriptor::Shutdown();
}

// By default the actor's shape box at its pose is tested against the other
// body's own box: a crate beside it overlaps, moved away it does not, and
// no handle or a destroyed body never does.
TEST_F(ZTClientActorTraversal, TheDefaultOverlapIsTheShapeBoxAgainstTheOtherBodysBox)
{
    ZT_ClientActor_FrameNeighbours xDefault;
    Actor& rxActor = MakeLocal(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(rxActor.GetPhysicsObject(), nullptr);
    // The bodies keep pointers to their shapes past the test's end.
    static Tolva_Collision_Box const xActorShape(-0.3f, 0.3f, -1.8f, 0.0f, -0.3f, 0.3f);
    static Tolva_Collision_Box const xCrateShape(-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f);
    // The handle passed is the actor's own body, which has no shape yet, so there is no box to
    // test with.
    EXPECT_FALSE(xDefault.IsOverlappingPhysicsHandle(rxActor, rxActor.GetPhysicsObject()->GetHandle())) << "no shape yet";
    rxActor.GetPhysicsObject()->SetCollisionObject(&xActorShape, true);
    Tolva_Physics_Object* const pxCrate = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxCrate, nullptr);
    pxCrate->SetCollisionObject(&xCrateShape, true);
    // The crate now spans x 0.1 to 1.1 and the actor -0.3 to 0.3, so they share 0.1 to 0.3; in
    // height they share y -1 to 0.
    pxCrate->TeleportTo(Tolva_Vector_3(0.6f, -0.5f, 0.0f));
    int const iCrate = pxCrate->GetHandle();
    EXPECT_TRUE(xDefault.IsOverlappingPhysicsHandle(rxActor, iCrate));
    // Moves the actor without its body. The actor's box goes to x -1.3 to -0.7 and the overlap
    // ends, which shows that its own pose is used and not the body's.
    rxActor.TeleportTo(Tolva_Vector_3(-1.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    EXPECT_FALSE(xDefault.IsOverlappingPhysicsHandle(rxActor, iCrate)) << "the actor stepped away";
    rxActor.TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    pxCrate->TeleportTo(Tolva_Vector_3(5.0f, -0.5f, 0.0f));
    EXPECT_FALSE(xDefault.IsOverlappingPhysicsHandle(rxActor, iCrate)) << "apart";
    // The crate is moved back over the actor first, so the false for handle -1 comes from the
    // handle and not from distance.
    pxCrate->TeleportTo(Tolva_Vector_3(0.3f, -0.5f, 0.0f));
    EXPECT_FALSE(xDefault.IsOverlappingPhysicsHandle(rxActor, -1));
    Tolva_Physics_Object::Destroy(pxCrate);
    // The number in iCrate still looks like a handle, but its body has been destroyed, so the
    // lookup must find nothing.
    EXPECT_FALSE(xDefault.IsOverlappingPhysicsHandle(rxActor, iCrate)) << "the body is gone";
    Actor& rxAI = MakeAI();
    if (!rxAI.GetPhysicsObject())
        EXPECT_FALSE(xDefault.IsOverlappingPhysicsHandle(rxAI, iCrate)) << "no body of its own";
}
class DamageFake final : public ZT_ClientActor_DamageNeighbours
{
public:
    bool CastTraversalDamageRay(ZT_ClientEntity_Actor&, Tolva_LOS_InputData const& rxInput, Tolva_LOS_OutputData& rxOutput) override
    {
        m_xRayFrom = rxInput.origin;
        m_xRayDirection = rxInput.direction;
        m_fReach = rxInput.fReach;
        m_uIgnored = rxInput.uIgnoreGuid;
        rxOutput.uHitGuid = m_uHit;
        rxOutput.fHitDistance = 1.5f;
        return m_uHit != 0;
    }
    void SendDamageRequest(ZT_ClientEntity_Actor&, ZT_EntityDamage_RequestVictim const& rxRequest) override { m_axHits.push_back(rxRequest); }
    void ApplyRadialDamage(ZT_ClientEntity_Actor&, ZT_EntityDamage_RequestRadial const& rxRequest) override { m_axBlasts.push_back(rxRequest); }
    unsigned int m_uHit = 0;
    Tolva_Vector_3 m_xRayFrom;
    Tolva_Vector_3 m_xRayDirection;
    float m_fReach = 0.0f;
    unsigned int m_uIgnored = 0;
    std::vector<ZT_EntityDamage_RequestVictim> m_axHits;
    std::vector<ZT_EntityDamage_RequestRadial> m_axBlasts;
};

// The climber's ray runs 2 units from 1.1 above and 0.25 behind it: an AI
// along its forward, a player against its attractor (along it in state 6).
// A hit takes a "Rock" request; a player with a body on an attractor also
// makes a "Rock" blast half its body's height above the attractor.
TEST_F(ZTClientActorTraversal, TraversalDamageRaysHitsAndTheClimbersBlast)
{
    DamageFake xDamage;
    // The fixture does not look after this slot, so the test installs its local fake and takes it
    // out again at the end.
    ZT_ClientActor_DamageNeighbours::Set(&xDamage);
    LoadAttractors(OneLadder(ZT_AttractorKind::kuCylinderLadder));   // (0,0,0) to (0,4,0)
    Actor& rxPlayer = MakeLocal(Tolva_Vector_3(0.0f, 2.0f, -0.45f));
    rxPlayer.SetTraversalAttractor(0);
    rxPlayer.SetTraversalState(14);
    xDamage.m_uHit = 4242;
    rxPlayer.ApplyTraversalDamage();
    EXPECT_EQ(Tolva_Vector_3(0.0f, -1.0f, 0.0f), xDamage.m_xRayDirection);
    // State 14 sends the ray against the attractor, that is, upward. The start is 1.1 above the
    // actor at y 2 and then 0.25 back along the ray, which here means down: 2 - 1.1 + 0.25 = 1.15.
    // The hit lies 1.5 further up, at -0.35.
    EXPECT_NEAR(2.0f - 1.1f + 0.25f, xDamage.m_xRayFrom.y, 1e-5f);
    EXPECT_EQ(2.0f, xDamage.m_fReach);
    EXPECT_EQ(rxPlayer.GetGuid(), xDamage.m_uIgnored);
    ASSERT_EQ(1u, xDamage.m_axHits.size());
    ZT_EntityDamage_RequestVictim const& rxHit = xDamage.m_axHits[0];
    EXPECT_EQ(Actor::kuDamageTypeRock, rxHit.m_uDamageTypeHash);
    EXPECT_EQ(4242u, rxHit.m_uVictimGuid);
    EXPECT_EQ(rxPlayer.GetGuid(), rxHit.m_uSourceGuid);
    EXPECT_TRUE(rxHit.m_bPlayerOwned);
    EXPECT_NEAR(1.15f - 1.5f, rxHit.m_xPosition.y, 1e-5f);
    ASSERT_EQ(1u, xDamage.m_axBlasts.size());
    ZT_EntityDamage_RequestRadial const& rxBlast = xDamage.m_axBlasts[0];
    EXPECT_EQ(Actor::kuDamageTypeRock, rxBlast.m_uDamageTypeHash);
    EXPECT_EQ(999u, rxBlast.m_uInstigatorGuid);
    EXPECT_GT(rxBlast.m_fInnerRadius, 0.0f);
    EXPECT_EQ(rxBlast.m_fInnerRadius, rxBlast.m_fOuterRadius);
    // The centre is the point on the attractor at the actor's height, raised by the blast's
    // radius. Its z is 0, the attractor's, and not the climber's -0.45.
    EXPECT_NEAR(2.0f - rxBlast.m_fInnerRadius, rxBlast.m_xCentre.y, 1e-5f);
    EXPECT_NEAR(0.0f, rxBlast.m_xCentre.z, 1e-5f);   // on the attractor

    // State 6 runs along the attractor; nothing hit, no request.
    rxPlayer.SetTraversalState(6);
    xDamage.m_uHit = 0;
    rxPlayer.ApplyTraversalDamage();
    EXPECT_EQ(Tolva_Vector_3(0.0f, 1.0f, 0.0f), xDamage.m_xRayDirection);
    // Still the one request from the first ray: a miss adds none.
    EXPECT_EQ(1u, xDamage.m_axHits.size());
    // An AI looks along its forward and makes no blast.
    Actor& rxAI = MakeAI();
    Place(rxAI, Tolva_Vector_3(0.0f, 0.0f, 0.0f), Heading(0.0f));
    rxAI.SetTraversalAttractor(0);
    // Player calls above may have left blasts behind, so the list is emptied before the AI's turn.
    xDamage.m_axBlasts.clear();
    rxAI.ApplyTraversalDamage();
    // The AI is on the vertical ladder too, yet its ray follows its own +z heading and not the
    // attractor.
    EXPECT_NEAR(1.0f, xDamage.m_xRayDirection.z, 1e-5f);
    EXPECT_TRUE(xDamage.m_axBlasts.empty());
    ZT_ClientActor_DamageNeighbours::Set(nullptr);
}
} // namespace zt_cliententity_actor_traversal_test

namespace zt_cliententity_actor_traversal_test
{
// The ladder's traversal record gets an AI actor on: its rung words become
// the actor's rungs and its direction follows the starting rung (the bottom
// rung climbs up, any other down, so a climb down counts its rungs down to
// the bottom); the server half then reads the ladder's facts the client
// set aside. Words from a damaged stream stay a rung count the actor can hold.
TEST_F(ZTClientActorTraversal, TheLadderRecordGetsTheClimberOnAndTheServerReadsItsFacts)
{
    // This ladder is given from its lower end at y 0 to its upper end at y -4. The second entry is
    // a ledge, used at the end as an attractor that is no ladder.
    LoadAttractors({{ZT_AttractorKind::kuCylinderLadder, {0.0f, 0.0f, 0.0f}, {0.0f, -4.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
                    {ZT_AttractorKind::kuLedge, {-2.0f, -4.0f, 1.0f}, {2.0f, -4.0f, 1.0f}, {0.0f, 0.0f, -1.0f}}});
    struct Case
    {
        char const* szName;
        unsigned int auWords[2];
        int iRungs;
        int iRung;
        bool bUp;
    };
    // The first word is the rung count and the second the starting rung. With 8 rungs, rung 0
    // climbs up while 7 and 3 climb down. Two words of 0xFFFFFFFF are held to a count of 65535 and
    // to its last rung, 65534. A count of 0 becomes 1, whose only rung is the bottom one, so the
    // direction is up.
    Case const kaxCases[] = {
        {"on at the bottom", {8u, 0u}, 8, 0, true},
        {"on at the top", {8u, 7u}, 8, 7, false},
        {"on half way", {8u, 3u}, 8, 3, false},
        {"a damaged stream", {0xFFFFFFFFu, 0xFFFFFFFFu}, 0xFFFF, 0xFFFE, false},
        {"no rungs", {0u, 0u}, 1, 0, true},
    };
    ZT_ServerActor_FrameNeighbours xServer;
    for (Case const& rxCase : kaxCases)
    {
        Actor& rxAI = MakeAI();
        // The flag starts the other way round, so the record must set it.
        rxAI.SetLadderDirectionUp(!rxCase.bUp);
        ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder xRecord;
        xRecord.m_uTraversalState = OBSTACLETRAVERSAL_LADDER_ON;
        xRecord.m_uAttractorID = 1u;
        xRecord.m_auLadderWords[0] = rxCase.auWords[0];
        xRecord.m_auLadderWords[1] = rxCase.auWords[1];
        // Applies the record to the actor found by its guid; the checks after it read the actor
        // and not the record.
        xRecord.SetEarlyProperties(rxAI.GetGuid(), false);
        EXPECT_EQ(OBSTACLETRAVERSAL_LADDER_ON, static_cast<int>(rxAI.GetTraversalState())) << rxCase.szName;
        EXPECT_EQ(rxCase.iRungs, rxAI.GetLadderRungCount()) << rxCase.szName;
        EXPECT_EQ(rxCase.iRung, rxAI.GetLadderRung()) << rxCase.szName;
        EXPECT_EQ(rxCase.bUp, rxAI.IsLadderDirectionUp()) << rxCase.szName;
        EXPECT_EQ(rxCase.bUp, rxAI.GetPropertyMembers().bLadderDirection) << rxCase.szName;
        ZT_ServerActor_FrameNeighbours::LadderFacts xFacts;
        // The server's view is a copy that the client sets aside, so this must run after the
        // record is applied and before GetLadderFacts, or the facts would not show this case's
        // ladder.
        rxAI.SetAsideServerFacts();
        ASSERT_TRUE(xServer.GetLadderFacts(rxAI, xFacts)) << rxCase.szName;
        // The facts carry the attractor's id, 1, and not its index 0. The second rail entry is the
        // attractor's end, at y -4.
        EXPECT_EQ(1u, xFacts.uAttractor);
        EXPECT_EQ(ZT_LADDER_CYLINDER, xFacts.iType);
        EXPECT_FLOAT_EQ(-4.0f, xFacts.axRails[1].y);
        EXPECT_FLOAT_EQ(ZT_Actor_MoveTestsHandler::GetTuning().afLadderSingleStepDistances[ZT_LADDER_CYLINDER], xFacts.fSingleStep);
        EXPECT_EQ(rxCase.iRung, xFacts.iRung);
        EXPECT_EQ(rxCase.iRungs, xFacts.iRungCount);
        EXPECT_EQ(!rxCase.bUp, xFacts.bGoingDown) << rxCase.szName;
    }
    // No ladder facts off a ladder: a ledge, or no attractor at all.
    Actor& rxAI = MakeAI();
    ZT_ServerActor_FrameNeighbours::LadderFacts xFacts;
    rxAI.SetTraversalAttractor(1);
    // The facts are set aside again after the attractor changes, so a ladder stored earlier cannot
    // answer for a ledge or for no attractor.
    rxAI.SetAsideServerFacts();
    EXPECT_FALSE(xServer.GetLadderFacts(rxAI, xFacts));
    rxAI.SetTraversalAttractor(-1);
    rxAI.SetAsideServerFacts();
    EXPECT_FALSE(xServer.GetLadderFacts(rxAI, xFacts));
}
} // namespace zt_cliententity_actor_traversal_test
