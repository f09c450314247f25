/*
 * Sends hits to an actor's flinch handler and checks what it asks for in return: layers to trigger
 * or abort, a ragdoll, or a halt to firing. The fixture installs a recorder as the handler's
 * neighbours, so facts flow from the test into the handler and its requests come back as an
 * ordered list of strings. Tests that need reactions add their blueprints first and then call
 * Initialise, which builds the reaction table from them. Choice, weight and direction are also
 * tested as static functions on plain values, and several tests use the default neighbours on a
 * real actor. Neighbours, timers, blueprints and the server flag are global, so every test sets
 * them up and clears them.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zt_actor_flinchhandler_test
{
typedef ZT_Actor_FlinchHandler Flinch;
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;

// Hashed parameter keys under which tests write blueprint values. A key has to match the one the
// handler reads, otherwise the field keeps its default and the test no longer checks what it sets.
constexpr unsigned int kuParamWeight = 0xECA17E59u;
constexpr unsigned int kuParamWeightUpper = 0x1AE5AA70u;
constexpr unsigned int kuParamAlready = 0xED66B721u;
constexpr unsigned int kuParamFiring = 0xAB32EEF2u;
constexpr unsigned int kuParamAiming = 0xA2A86DFCu;
constexpr unsigned int kuParamImpulseScale = 0xCBB9E2CCu;
constexpr unsigned int kuParamSecondary = 0x5B655F8Du;
constexpr unsigned int kuParamPrimary = 0xF7A1CCBCu;
// This key and the next go on damage-type blueprints, not on reactions: SetUp gives the bullet a
// weight of 0.5 and marks the explosion as heavy.
constexpr unsigned int kuParamFlinchWeight = 0x838F0F5Fu;
constexpr unsigned int kuParamHeavy = 0xE2AF55FBu;
constexpr unsigned int kuBullet = 0xB0110001u;
constexpr unsigned int kuExplosion = 0xB0110002u;
// Reaction hashes that the choice table returns for these situations. A test adds a blueprint
// under one of them to make the chosen reaction exist, or leaves it out to test a missing one.
constexpr unsigned int kuAIStandIdle = 0x356E8B61u;
constexpr unsigned int kuAILadderFatal = 0x8010CE2Cu;
constexpr unsigned int kuPlayerStandIdle = 0xD5477B61u;

// Answers the actor's situation from its own facts and records what the
// handler does to layers and the ragdoll.
class Recorder final : public ZT_Actor_FlinchNeighbours
{
public:
    // The base version runs first so that the default gathering is exercised on the real actor,
    // but its results are then replaced by the facts the test has set.
    void GatherFacts(ZT_ClientEntity_Actor const& rxActor, ZT_Actor_FlinchFacts& rxFacts) override
    {
        ZT_Actor_FlinchNeighbours::GatherFacts(rxActor, rxFacts);
        ZT_Actor_FlinchFacts xOwn = m_xFacts;
        // The ragdoll fact follows the recorder's own flag, so a ragdoll made by one hit is seen
        // by the next. A value written to m_xFacts.bRagdoll has no effect.
        xOwn.bRagdoll = m_bRagdoll;
        rxFacts = xOwn;
    }
    Tolva_Animation_Layer_Handler* FindLayer(ZT_ClientEntity_Actor const&, unsigned int uLayer) override
    {
        // Any non-null address stands for an existing layer; it is never used.
        return m_xLayers.count(uLayer) ? reinterpret_cast<Tolva_Animation_Layer_Handler*>(this) : nullptr;
    }
    // Triggering a layer doesn't add it to this set. A test that needs a playing layer inserts it
    // by hand, and so decides when the layer ends.
    bool IsLayerPlaying(ZT_ClientEntity_Actor const&, unsigned int uLayer) override { return m_xPlaying.count(uLayer) != 0; }
    bool TriggerLayer(ZT_ClientEntity_Actor&, unsigned int uLayer, float fWeight) override
    {
        // std::to_string prints six decimals, so a weight of 0.4 is logged as "0.400000" and tiny
        // float errors don't reach the compared text.
        m_axCalls.push_back("trigger " + Hex(uLayer) + " " + std::to_string(fWeight));
        return true;
    }
    void AbortLayer(ZT_ClientEntity_Actor&, unsigned int uLayer, float fTween) override
    {
        m_axCalls.push_back("abort " + Hex(uLayer) + " " + std::to_string(fTween));
    }
    void StopLayerSecondaryAnimations(ZT_ClientEntity_Actor&, unsigned int uLayer) override { m_axCalls.push_back("stopSecondary " + Hex(uLayer)); }
    bool JumpLayerToEnd(ZT_ClientEntity_Actor&, unsigned int uLayer) override
    {
        m_axCalls.push_back("end " + Hex(uLayer));
        return true;
    }
    bool PlayOverrideAnimation(ZT_ClientEntity_Actor&, unsigned int uLayer, unsigned int uAnimation, float fBlend) override
    {
        m_axCalls.push_back("override " + Hex(uLayer) + " " + Hex(uAnimation) + " " + std::to_string(fBlend));
        return true;
    }
    bool IsRagdoll(ZT_ClientEntity_Actor const&) override { return m_bRagdoll; }
    // Sets the flag as well as logging, because later hits ask IsRagdoll and must find the actor
    // already limp. The last argument is not recorded.
    void MakeRagdoll(ZT_ClientEntity_Actor&, int iBone, float) override
    {
        m_bRagdoll = true;
        m_axCalls.push_back("ragdoll " + std::to_string(iBone));
    }
    void ShoveOffLadder(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("shove"); }
    // Impulse and bone are kept as last values and never logged. They don't appear in the expected
    // call lists, and tests check them through the members.
    void SetRagdollImpulse(ZT_ClientEntity_Actor&, Tolva_Vector_3 const& xImpulse) override { m_xImpulse = xImpulse; }
    void SetRagdollImpactBone(ZT_ClientEntity_Actor&, int iBone) override { m_iBone = iBone; }
    void SetRagdollPending(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("pending"); }
    void StopAIFromFiring(ZT_ClientEntity_Actor&) override { m_axCalls.push_back("stopFiring"); }

    static std::string Hex(unsigned int u)
    {
        // Eight hex digits and the terminator need 9 bytes. The zero padding matters to the
        // expected strings: one layer is logged as 080DB171, with its leading zero.
        char acText[16];
        std::snprintf(acText, sizeof acText, "%08X", u);
        return acText;
    }

    ZT_Actor_FlinchFacts m_xFacts;
    // Both layers exist unless a test clears this set, after which FindLayer returns null for
    // them.
    std::set<unsigned int> m_xLayers{Flinch::kuPrimaryLayer, Flinch::kuSecondaryLayer};
    std::set<unsigned int> m_xPlaying;
    std::vector<std::string> m_axCalls;
    bool m_bRagdoll = false;
    Tolva_Vector_3 m_xImpulse{0.0f, 0.0f, 0.0f};
    // Stays -1 until the handler names an impact bone.
    int m_iBone = -1;
};

// Gives each test one AI actor on a local server, with the recorder installed and two damage types
// ready. No reactions are added here, so each test chooses which ones exist.
class ZTActorFlinchHandler : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        // Installed before the actor is created, so whatever the handler asks of its neighbours
        // from then on goes to the recorder.
        ZT_Actor_FlinchNeighbours::Set(&m_xRecorder);
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = true;
        // Matches the MakeAI call below; tests change these facts to pose as a player or another
        // situation without rebuilding the actor.
        m_xRecorder.m_xFacts.bAI = true;
        m_xRecorder.m_xFacts.bLocal = true;
        // This 0.5 is a factor in the expected bullet weights: with a reaction weight of 0.8 a
        // bullet plays at 0.5 * 0.8 = 0.4.
        Set(Add(Flinch::kuDamageTypeBlueprintType, kuBullet), kuParamFlinchWeight, 0.5f);
        Set(Add(Flinch::kuDamageTypeBlueprintType, kuExplosion), kuParamHeavy, true);
        m_pxActor.reset(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 6100));
        m_pxActor->MakeAI(999);
    }
    // The actor goes first, while the neighbours, blueprints and timers it may use still exist.
    // The recorder is a member of the fixture, so the global pointer to it has to be dropped
    // before the fixture is destroyed.
    void TearDown() override
    {
        m_pxActor.reset();
        Flinch::Shutdown();
        ZT_Settings::s_bIsServer = m_bOldServer;
        ZT_Actor_FlinchNeighbours::Set(nullptr);
        // One test installs a local object here, which must not stay registered for the tests that
        // follow.
        ZT_ClientActor_FrameNeighbours::Set(nullptr);
        Tolva_Blueprint_System::Shutdown();
        // Tests move the scaled clock to about 10 seconds; the reset keeps that time out of the
        // next test.
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // A blueprint added here doesn't reach the reaction table until the next Initialise(false).
    Tolva_Blueprint& AddReaction(unsigned int uHash) { return Add(Flinch::kuHitReactionType, uHash); }
    Flinch& Handler()
    {
        Flinch* const pxHandler = Flinch::Find(*m_pxActor);
        EXPECT_NE(nullptr, pxHandler);
        return *pxHandler;
    }
    // The unit direction and impulse of 10 make results easy to predict: with an impulse scale of
    // 1 the ragdoll impulse is 10 along x. Bone 20 is one the handler accepts, unlike the 200 used
    // in the death test.
    static ZT_EntityDamage_ApplyToEntity Hit(unsigned int uType, int iBone = 20)
    {
        ZT_EntityDamage_ApplyToEntity xHit;
        xHit.m_uDamageTypeHash = uType;
        xHit.m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        xHit.m_fImpulse = 10.0f;
        xHit.m_iHitElement = iBone;
        return xHit;
    }
    // Swapping with an empty vector hands the log over and clears it in one step, so each check
    // sees just the calls made since the previous Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> xCalls;
        xCalls.swap(m_xRecorder.m_axCalls);
        return xCalls;
    }

    Recorder m_xRecorder;
    std::unique_ptr<ZT_ClientEntity_Actor> m_pxActor;
    bool m_bOldServer = true;
};

TEST_F(ZTActorFlinchHandler, ReactionsAreReadFromTheirBlueprintsWithDefaults)
{
    // Sets three values on this reaction and none on 0x1002, so the first shows that parameters
    // are read and the second shows the defaults.
    Tolva_Blueprint& rxFull = AddReaction(0x1001u);
    Set(rxFull, kuParamWeight, 0.25f);
    Set(rxFull, kuParamPrimary, true);
    Set(rxFull, kuParamImpulseScale, 3.0f);
    AddReaction(0x1002u);
    Add(0x12345678u, 0x1003u);  // another type: not a reaction

    Flinch::Initialise(false);
    // Three blueprints were added, but 0x1003 has another type and is skipped, which leaves two.
    EXPECT_EQ(2u, Flinch::GetNumHitReactions());
    Flinch::HitReaction const* const pxFull = Flinch::FindHitReaction(0x1001u);
    ASSERT_NE(nullptr, pxFull);
    EXPECT_FLOAT_EQ(0.25f, pxFull->fWeight);
    EXPECT_TRUE(pxFull->bPrimaryLayer);
    EXPECT_FLOAT_EQ(3.0f, pxFull->fImpulseScale);
    Flinch::HitReaction const* const pxBare = Flinch::FindHitReaction(0x1002u);
    ASSERT_NE(nullptr, pxBare);
    EXPECT_FLOAT_EQ(1.0f, pxBare->fWeight);
    EXPECT_FLOAT_EQ(1.0f, pxBare->fWeightUpperLayer);
    EXPECT_FLOAT_EQ(1.0f, pxBare->fImpulseScaleHeavy);
    // With both layer flags false by default, a reaction has to name a layer in its blueprint
    // before it can play. The test of a reaction without a layer relies on this.
    EXPECT_FALSE(pxBare->bPrimaryLayer);
    EXPECT_FALSE(pxBare->bSecondaryLayer);
    EXPECT_TRUE(pxBare->bHitDirectionWhenFresh);
    EXPECT_FALSE(pxBare->bHitDirectionWhenFlinching);
    EXPECT_EQ(nullptr, Flinch::FindHitReaction(0x1003u));

    // Reloading keeps the table; a fresh start rebuilds it.
    AddReaction(0x1004u);
    Flinch::Initialise(true);
    EXPECT_EQ(2u, Flinch::GetNumHitReactions());
    Flinch::Initialise(false);
    // The count goes from 2 to 3 because 0x1004, ignored by the reload, is now read together with
    // the first two.
    EXPECT_EQ(3u, Flinch::GetNumHitReactions());
    Flinch::Shutdown();
    EXPECT_EQ(0u, Flinch::GetNumHitReactions());
    EXPECT_EQ(nullptr, Flinch::FindHitReaction(0x1001u));
}

// Many rows set several facts at once to fix which one wins. The order that emerges is no-flinch,
// incapacitated, turret, seat, ladder, falling to death, move or sequence, and last stance with
// speed. Changing that order in the handler changes the hash of at least one row.
TEST_F(ZTActorFlinchHandler, TheChoiceTableGoesByTheFirstMatchingSituation)
{
    struct Case
    {
        char const* szName;
        bool bPlayer;
        unsigned int uStance;
        unsigned int uSpeed;
        // Rows fill these flags by position, so a new field belongs at the end or every row has to
        // be adjusted. In "turret before seat", for example, the second and third flags are both
        // true and the turret reaction is expected.
        bool bLadder, bTurret, bSeated, bFalling, bMove, bNoFlinch, bFatal;
        unsigned int uExpected;
    };
    constexpr unsigned int S = ZT_ACTORSTANCE_STANDING, C = ZT_ACTORSTANCE_CROUCHING, P = ZT_ACTORSTANCE_PRONE,
                           I = ZT_ACTORSTANCE_INCAPACITATED;
    Case const kaxCases[] = {
        {"AI no-flinch", false, S, 0, true, true, false, false, false, true, false, Flinch::kuDefaultReaction},
        {"player no-flinch stands", true, S, 0, false, false, false, false, false, true, false, kuPlayerStandIdle},
        {"player down on ladder", true, I, 0, true, true, false, false, false, false, false, 0xF749DE2Cu},
        {"AI down on ladder", false, I, 0, true, false, false, false, false, false, false, 0x34DEEC18u},
        {"player down fatal", true, I, 0, false, false, false, false, false, false, true, 0xA7C55F8Du},
        {"turret before seat", false, S, 0, false, true, true, false, false, false, true, 0x410AA87Au},
        {"player turret", true, S, 2, false, true, false, false, false, false, false, 0xD572AAC5u},
        {"seat before ladder", true, S, 0, true, false, true, false, false, false, true, 0xF2DF4EA5u},
        {"AI ladder fatal", false, S, 0, true, false, false, true, false, false, true, kuAILadderFatal},
        {"player ladder", true, S, 0, true, false, false, false, false, false, false, 0xC6AB7DF7u},
        {"AI falling to death", false, S, 3, false, false, false, true, true, false, false, 0x84920B47u},
        {"player move fatal", true, C, 0, false, false, false, false, true, false, true, 0x2EED3E02u},
        {"AI crouch idle", false, C, 0, false, false, false, false, false, false, false, 0x5CFF9F8Fu},
        {"player crouch run", true, C, 2, false, false, false, false, false, false, true, 0x6BC7FC79u},
        {"AI prone walk", false, P, 1, false, false, false, false, false, false, false, 0x497ED897u},
        {"player prone idle", true, P, 0, false, false, false, false, false, false, false, 0xD51C80AFu},
        {"AI stand idle", false, S, 0, false, false, false, false, false, false, false, kuAIStandIdle},
        {"AI walk", false, S, 1, false, false, false, false, false, false, false, 0xDBE8B3E7u},
        {"player sprint", true, S, 3, false, false, false, false, false, false, false, 0xA495CCADu},
        {"AI run", false, S, 2, false, false, false, false, false, false, false, 0x7AB4DCADu},
        {"other stance", true, 5, 0, false, false, false, false, false, false, false, Flinch::kuDefaultReaction},
    };
    for (Case const& rxCase : kaxCases)
    {
        ZT_Actor_FlinchFacts xFacts;
        xFacts.bPlayer = rxCase.bPlayer;
        // Player and AI are set as opposites here; the case with neither is checked after the
        // loop.
        xFacts.bAI = !rxCase.bPlayer;
        xFacts.uStance = rxCase.uStance;
        xFacts.uMovementSpeed = rxCase.uSpeed;
        xFacts.bOnLadder = rxCase.bLadder;
        xFacts.bOnTurret = rxCase.bTurret;
        xFacts.bSeated = rxCase.bSeated;
        xFacts.bFallingToDeath = rxCase.bFalling;
        xFacts.bMoveOrSequence = rxCase.bMove;
        xFacts.bNoFlinch = rxCase.bNoFlinch;
        // The row's name is added to the failure message, because all rows share this one line.
        EXPECT_EQ(rxCase.uExpected, Flinch::ChooseHitReaction(xFacts, rxCase.bFatal)) << rxCase.szName;
    }
    // Set as neither player nor AI by the test, such an actor gets the default reaction whatever
    // else might apply.
    ZT_Actor_FlinchFacts xNobody;
    EXPECT_EQ(Flinch::kuDefaultReaction, Flinch::ChooseHitReaction(xNobody, false));
}

// Each factor has a different value, so a product made from the wrong ones gives a visibly
// different number.
TEST_F(ZTActorFlinchHandler, WeightComesFromTheDamageTypeTheReactionAndWhatTheActorDoes)
{
    Flinch::HitReaction xReaction;
    xReaction.fWeight = 0.5f;
    xReaction.fWeightUpperLayer = 0.8f;
    xReaction.fFiringMultiplier = 0.5f;
    xReaction.fAimingMultiplier = 0.25f;
    xReaction.fAlreadyFlinchingMultiplier = 0.1f;
    // The first flag gives full weight and bypasses every factor, even with firing, aiming and
    // already flinching all set. Heavy damage shows the same result in its own test.
    EXPECT_FLOAT_EQ(1.0f, Flinch::ProcessFlinchWeight(xReaction, 0.3f, true, true, true, true));
    // Damage-type weight times reaction weight: 0.3 * 0.5 = 0.15. The next cases multiply this
    // base further.
    EXPECT_FLOAT_EQ(0.15f, Flinch::ProcessFlinchWeight(xReaction, 0.3f, false, false, false, false));
    // Firing wins over aiming; a flinch already playing scales on top.
    EXPECT_FLOAT_EQ(0.075f, Flinch::ProcessFlinchWeight(xReaction, 0.3f, false, true, true, false));
    // Aiming alone: 0.15 * 0.25 = 0.0375. With firing set as well, the line above used 0.5 instead
    // and not both factors.
    EXPECT_FLOAT_EQ(0.0375f, Flinch::ProcessFlinchWeight(xReaction, 0.3f, false, false, true, false));
    // Firing and already flinching multiply together: 0.15 * 0.5 * 0.1 = 0.0075.
    EXPECT_FLOAT_EQ(0.0075f, Flinch::ProcessFlinchWeight(xReaction, 0.3f, false, true, false, true));
    xReaction.bPrimaryLayer = true;
    // On the primary layer fWeightUpperLayer replaces fWeight: 0.3 * 0.8 = 0.24 rather than 0.15.
    EXPECT_FLOAT_EQ(0.24f, Flinch::ProcessFlinchWeight(xReaction, 0.3f, false, false, false, false));

    // The direction: normalised, never pointing up (positive y), NaN gives none.
    Tolva_Vector_3 const xDirection = Flinch::ProcessDirection(&xReaction, Tolva_Vector_3(3.0f, 4.0f, 0.0f), false);
    // (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0), then the upward 0.8 is cut to 0. x staying
    // at 0.6 shows that the vector isn't normalised again after the cut, which would make it 1.
    EXPECT_FLOAT_EQ(0.6f, xDirection.x);
    EXPECT_FLOAT_EQ(0.0f, xDirection.y);
    Tolva_Vector_3 const xBad = Flinch::ProcessDirection(nullptr, Tolva_Vector_3(NAN, 0.0f, 0.0f), false);
    EXPECT_EQ(0.0f, xBad.MagnitudeSqd());
    xReaction.bHitDirectionWhenFlinching = false;
    // Already flinching, with the hit direction turned off for that case, gives a direction that
    // isn't fixed. The test can check just its bounds: not upward, and no longer than 1 apart from
    // rounding.
    Tolva_Vector_3 const xRandom = Flinch::ProcessDirection(&xReaction, Tolva_Vector_3(1.0f, 0.0f, 0.0f), true);
    EXPECT_LE(xRandom.y, 0.0f);
    EXPECT_LE(xRandom.MagnitudeSqd(), 1.0001f);
    // The angle in the actor's heading frame: a hit along its right is a quarter turn.
    EXPECT_NEAR(1.5707963f, Flinch::FlinchAngle(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f)),
                1e-5f);
}

TEST_F(ZTActorFlinchHandler, ANonFatalHitPlaysOnTheSecondaryLayerAndASecondOneIsScaledUntilTheTypeReturns)
{
    Tolva_Blueprint& rxIdle = AddReaction(kuAIStandIdle);
    Set(rxIdle, kuParamSecondary, true);
    Set(rxIdle, kuParamWeight, 0.8f);
    Set(rxIdle, kuParamAlready, 0.5f);
    Flinch::Initialise(false);
    Flinch& rxFlinch = Handler();
    EXPECT_EQ(Flinch::TYPE_IDLE, rxFlinch.GetFlinchType());

    // The clock is set by hand because the flinch end time is counted from it.
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    EXPECT_TRUE(rxFlinch.HandleFlinch(Hit(kuBullet), false, false, false));
    EXPECT_EQ(Flinch::TYPE_REACTION, rxFlinch.GetFlinchType());
    // Weight is 0.5 from the bullet times 0.8 from the reaction, on the secondary layer. The order
    // counts: the layer starts before the AI is told to stop firing.
    EXPECT_EQ((std::vector<std::string>{"trigger 1A33F0C9 0.400000", "stopFiring"}), Take());
    // The end time lies 0.1 s after the hit at 10.0.
    EXPECT_FLOAT_EQ(10.1f, rxFlinch.GetFlinchEndTime());
    // True although the recorder reports no playing layer, so a flinch counts from the moment it
    // is accepted and needn't wait for the animation to show up.
    EXPECT_TRUE(rxFlinch.IsPlayingFlinch());
    EXPECT_TRUE(Kovo_Project_BrainNeighbours::Get().IsFlinching(6100)) << "the actor's brain holds its behaviours";
    // The brain is asked by number and 6100 is the fixture's actor, so another number must not
    // report its flinch.
    EXPECT_FALSE(Kovo_Project_BrainNeighbours::Get().IsFlinching(6101));
    EXPECT_EQ(20, m_xRecorder.m_iBone);
    // The hit's impulse of 10 times the default impulse scale of 1.
    EXPECT_FLOAT_EQ(10.0f, m_xRecorder.m_xImpulse.x);

    // Within 0.1 s: accepted (type 0) and scaled by the already-flinching factor.
    Tolva_TimersTestAccess::SetLocalScaledTime(10.05f);
    EXPECT_TRUE(rxFlinch.HandleFlinch(Hit(kuBullet), false, false, false));
    // The first weight of 0.4 times the already-flinching factor of 0.5 gives 0.2.
    EXPECT_EQ((std::vector<std::string>{"trigger 1A33F0C9 0.200000", "stopFiring"}), Take());

    // The update keeps type 0 in the frame a flinch started, then idles it
    // once no layer plays.
    rxFlinch.ThreadedUpdate();
    EXPECT_EQ(Flinch::TYPE_REACTION, rxFlinch.GetFlinchType());
    // Pretends that the triggered animation has begun. From here the playing layer, not the start
    // of the flinch, keeps the type from going idle.
    m_xRecorder.m_xPlaying.insert(Flinch::kuSecondaryLayer);
    rxFlinch.ThreadedUpdate();
    // Cleared by the updates even though the clock still stands at 10.05, so the end time can't be
    // used to tell whether the animation is over.
    EXPECT_EQ(0.0f, rxFlinch.GetFlinchEndTime());
    EXPECT_TRUE(rxFlinch.IsSecondaryLayerPlaying());
    EXPECT_EQ(Flinch::TYPE_REACTION, rxFlinch.GetFlinchType());
    m_xRecorder.m_xPlaying.clear();
    rxFlinch.ThreadedUpdate();
    EXPECT_EQ(Flinch::TYPE_IDLE, rxFlinch.GetFlinchType());
    EXPECT_FALSE(rxFlinch.IsPlayingFlinch());

    // A type outside 0, 7 and 8 takes no new flinch; a blocked handler
    // takes no hit but a fatal one.
    rxFlinch.SetFlinchType(Flinch::TYPE_HEAVY);
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(kuBullet), false, false, false));
    // Puts the handler in a type that takes flinches, so that the refusal below comes from the
    // blocked mark alone.
    rxFlinch.SetFlinchType(Flinch::TYPE_ACCEPTED);
    rxFlinch.SetBlocked(true);
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(kuBullet), false, false, false));
    // Neither refused hit leaves a trace, not even a request to stop firing.
    EXPECT_TRUE(Take().empty());
}

// The client damage intake's neighbours reach the actor's own handler by
// default: a damage result becomes the hit it describes.
TEST_F(ZTActorFlinchHandler, TheDamageIntakesDefaultNeighboursReachTheActorsHandler)
{
    Tolva_Blueprint& rxIdle = AddReaction(kuAIStandIdle);
    Set(rxIdle, kuParamSecondary, true);
    Set(rxIdle, kuParamWeight, 0.8f);
    Flinch::Initialise(false);
    // Built directly and not installed. Its calls still reach the actor's real handler, which in
    // turn talks to the recorder, so the whole path is covered.
    ZT_ClientActor_DamageNeighbours xDefaults;
    ASSERT_TRUE(xDefaults.HasFlinchHandler(*m_pxActor));
    EXPECT_FALSE(xDefaults.IsFlinching(*m_pxActor));
    EXPECT_EQ(0, xDefaults.GetFlinchType(*m_pxActor));
    ZT_ClientActor_DamageNeighbours::DamageResult xResult;
    // Carries the same values as Hit(kuBullet), so the outcome must match a hit given to the
    // handler directly: 0.5 * 0.8 = 0.4 on the secondary layer.
    xResult.uDamageType = kuBullet;
    xResult.xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    xResult.fImpulse = 10.0f;
    xResult.iHitBone = 20;
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    EXPECT_TRUE(xDefaults.HandleFlinch(*m_pxActor, xResult, false, false, false));
    EXPECT_EQ((std::vector<std::string>{"trigger 1A33F0C9 0.400000", "stopFiring"}), Take());
    EXPECT_TRUE(xDefaults.IsFlinching(*m_pxActor));
    EXPECT_EQ(static_cast<int>(Flinch::TYPE_REACTION), xDefaults.GetFlinchType(*m_pxActor));
    EXPECT_EQ(20, m_xRecorder.m_iBone);
}

// The default ragdoll answers keep the impulse (finite only), impact bone
// and pending mark in the actor's own death state; the damage defaults read
// the handler's blocked mark and the server's invulnerability bit.
TEST_F(ZTActorFlinchHandler, TheDefaultRagdollAnswersKeepTheActorsDeathState)
{
    // A plain base object, because the recorder overrides these methods and would hide the default
    // behaviour.
    ZT_Actor_FlinchNeighbours xDefaults;
    // Kept as a reference, so each check below sees the state after the latest call.
    ZT_ClientEntity_Actor::DamageState const& rxState = m_pxActor->GetDamageState();
    xDefaults.SetRagdollImpulse(*m_pxActor, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    // The NaN impulse has to be dropped without touching the stored one, so (1, 2, 3) is still
    // expected afterwards.
    xDefaults.SetRagdollImpulse(*m_pxActor, Tolva_Vector_3(NAN, 0.0f, 0.0f));
    EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), rxState.xImpactImpulse);
    xDefaults.SetRagdollImpactBone(*m_pxActor, 7);
    EXPECT_EQ(7, rxState.iImpactBone);
    EXPECT_FALSE(rxState.bRagdollPending);
    xDefaults.SetRagdollPending(*m_pxActor);
    EXPECT_TRUE(rxState.bRagdollPending);
    // A pending mark announces a ragdoll but doesn't make one.
    EXPECT_FALSE(xDefaults.IsRagdoll(*m_pxActor));

    Flinch::Initialise(false);
    ZT_ClientActor_DamageNeighbours xDamage;
    EXPECT_FALSE(xDamage.IsFlinchBlocked(*m_pxActor));
    Handler().SetBlocked(true);
    EXPECT_TRUE(xDamage.IsFlinchBlocked(*m_pxActor));
    EXPECT_FALSE(xDamage.IsInvulnerable(*m_pxActor));
    ZT_Message_Actor_ClientUpdate xUpdate;
    // Health, an identity rotation and the parent given to MakeAI make this an ordinary update,
    // which leaves the invulnerable bit as the one change under test.
    xUpdate.m_xPhysicalObject.fHealth = 100.0f;
    xUpdate.m_xPhysicalObject.xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
    xUpdate.m_xPhysicalObject.uParentGuid = 999;
    xUpdate.m_uStateBitsB = ZT_ClientEntity_Actor::kuStateBInvulnerable;
    m_pxActor->ProcessClientUpdate(xUpdate, 1.0f, true);
    EXPECT_TRUE(xDamage.IsInvulnerable(*m_pxActor));
}

// The default fall speed is the body's fall velocity along y (down), and 0
// for an actor without a body (an AI's client half on the server).
TEST_F(ZTActorFlinchHandler, TheDefaultFallSpeedIsTheBodysFallVelocity)
{
    ZT_Actor_FlinchNeighbours xDefaults;
    ZT_Actor_FlinchFacts xNoBody;
    // A precondition for the zero below: if the actor had a body, this would no longer test the
    // case without one.
    ASSERT_EQ(nullptr, m_pxActor->GetPhysicsObject());
    xDefaults.GatherFacts(*m_pxActor, xNoBody);
    EXPECT_EQ(0.0f, xNoBody.fFallSpeed);

    // Has to be off before the second actor is created, since an AI gets its client-side body when
    // the code isn't running as the server.
    ZT_Settings::s_bIsServer = false;
    ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, 6101);
    xClient.MakeAI(999);
    Tolva_Physics_Object* const pxBody = xClient.GetPhysicsObject();
    ASSERT_NE(nullptr, pxBody);
    // Three different components tell y from the rest: the full speed would be the square root of
    // 1 + 36 + 4, about 6.4, whereas 6 is expected.
    pxBody->SetActorJumpVelocity(Tolva_Vector_3(1.0f, 6.0f, 2.0f));
    ZT_Actor_FlinchFacts xFalling;
    xDefaults.GatherFacts(xClient, xFalling);
    EXPECT_FLOAT_EQ(6.0f, xFalling.fFallSpeed);
    ZT_Settings::s_bIsServer = true;
}

// The default sequence facts are the layer's active sequence: any sequence is
// one in progress, and only the AI's stop sequence blocks light hits.
TEST_F(ZTActorFlinchHandler, TheDefaultSequenceFactsAreTheLayersActiveSequence)
{
    struct Frame final : ZT_ClientActor_FrameNeighbours
    {
        bool m_bActive = false;
        unsigned int m_uSequence = 0;
        bool m_bValid = false;
        // Writes the sequence and valid mark even when it returns false. The second row uses this
        // to check that an inactive blocking sequence is ignored despite its matching hash.
        bool GetActiveSequence(ZT_ClientEntity_Actor const&, unsigned int& ruSequence, bool& rbValid) override
        {
            ruSequence = m_uSequence;
            rbValid = m_bValid;
            return m_bActive;
        }
    } xFrame;
    ZT_ClientActor_FrameNeighbours::Set(&xFrame);
    struct Case
    {
        bool bActive;
        unsigned int uSequence;
        bool bValid, bMove, bBlocking;
    };
    Case const kaxCases[] = {
        {false, 0u, false, false, false},
        {false, Flinch::kuBlockingSequence, true, false, false},   // not active: nothing
        {true, 0x12345678u, true, true, false},
        {true, Flinch::kuBlockingSequence, true, true, true},
        {true, Flinch::kuBlockingSequence, false, true, true},     // waiting for its index
    };
    ZT_Actor_FlinchNeighbours xDefaults;
    for (Case const& rxCase : kaxCases)
    {
        xFrame.m_bActive = rxCase.bActive;
        xFrame.m_uSequence = rxCase.uSequence;
        xFrame.m_bValid = rxCase.bValid;
        // Fresh facts for each row, so a flag set by an earlier row can't make a later one pass.
        ZT_Actor_FlinchFacts xFacts;
        xDefaults.GatherFacts(*m_pxActor, xFacts);
        EXPECT_EQ(rxCase.bMove, xFacts.bMoveOrSequence) << std::hex << rxCase.uSequence;
        EXPECT_EQ(rxCase.bBlocking, xFacts.bBlockingSequence) << std::hex << rxCase.uSequence;
    }
}

// The reaction asks for the secondary layer and small weights, and the actor is firing. Heavy
// damage has to override all of it.
TEST_F(ZTActorFlinchHandler, HeavyDamagePlaysOnThePrimaryLayerAtFullWeight)
{
    Tolva_Blueprint& rxIdle = AddReaction(kuAIStandIdle);
    Set(rxIdle, kuParamSecondary, true);
    Set(rxIdle, kuParamWeight, 0.2f);
    Set(rxIdle, kuParamWeightUpper, 0.3f);
    Set(rxIdle, kuParamFiring, 0.1f);
    Flinch::Initialise(false);
    m_xRecorder.m_xFacts.bFiring = true;
    EXPECT_TRUE(Handler().HandleFlinch(Hit(kuExplosion), false, false, false));
    // Layer 080DB171, which is neither of the two flinch layers, is faded out over 0.2 before the
    // primary layer starts. The weight is 1 although the upper-layer weight is 0.3 and the firing
    // factor 0.1.
    EXPECT_EQ((std::vector<std::string>{"abort 080DB171 0.200000", "trigger 6018E200 1.000000", "stopFiring"}), Take());
}

// Finding a reaction is enough to make the AI stop firing, even when nothing plays and the call
// returns false. With no reaction at all, as a later test shows, the log stays empty.
TEST_F(ZTActorFlinchHandler, AReactionWithNoLayerPlaysNothingAndTheAIStopsFiring)
{
    AddReaction(kuAIStandIdle);
    Flinch::Initialise(false);
    EXPECT_FALSE(Handler().HandleFlinch(Hit(kuBullet), false, false, false));
    EXPECT_EQ((std::vector<std::string>{"stopFiring"}), Take());
    EXPECT_FALSE(m_xRecorder.m_bRagdoll);
}

TEST_F(ZTActorFlinchHandler, DeathsEndInARagdoll)
{
    Set(AddReaction(0xF749DE2Cu), kuParamImpulseScale, 2.0f);   // a player killed on a ladder
    Set(AddReaction(kuAILadderFatal), kuParamPrimary, true);
    Set(AddReaction(kuAIStandIdle), kuParamPrimary, true);
    Flinch::Initialise(false);
    Flinch& rxFlinch = Handler();

    // A player without flinches killed on a ladder: no layer takes it, so it
    // goes limp at once from bone 8, pushed back along its facing, and is
    // shoved off the ladder.
    m_xRecorder.m_xFacts.bPlayer = true;
    m_xRecorder.m_xFacts.bAI = false;
    m_xRecorder.m_xFacts.bOnLadder = true;
    m_xRecorder.m_xFacts.bNoFlinch = true;
    ZT_EntityDamage_ApplyToEntity xHit = Hit(kuBullet);
    xHit.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(rxFlinch.HandleFlinch(xHit, true, false, false));
    EXPECT_EQ(Flinch::TYPE_FATAL_NO_FLINCH, rxFlinch.GetFlinchType());
    EXPECT_EQ((std::vector<std::string>{"ragdoll 8", "shove"}), Take());
    // The hit named bone 20; the handler replaces it with 8 for this death.
    EXPECT_EQ(8, m_xRecorder.m_iBone);
    // A backward push of length 1 times the reaction's scale of 2 gives -2. Following the hit
    // instead would give 10 * 2 = +20 along z.
    EXPECT_FLOAT_EQ(-2.0f, m_xRecorder.m_xImpulse.z);

    // An AI with flinches on a ladder goes limp at once, whatever its layers.
    m_xRecorder.m_bRagdoll = false;
    m_xRecorder.m_xFacts.bPlayer = false;
    m_xRecorder.m_xFacts.bAI = true;
    m_xRecorder.m_xFacts.bNoFlinch = false;
    // Clears the type left by the player's death, so the idle type checked below is known to
    // survive this hit.
    rxFlinch.SetFlinchType(Flinch::TYPE_IDLE);
    EXPECT_FALSE(rxFlinch.HandleFlinch(xHit, true, false, false));
    EXPECT_EQ(Flinch::TYPE_IDLE, rxFlinch.GetFlinchType());
    EXPECT_EQ((std::vector<std::string>{"ragdoll 8"}), Take());

    // Standing, flinch allowed: the death plays first and the ragdoll waits.
    m_xRecorder.m_bRagdoll = false;
    m_xRecorder.m_xFacts = ZT_Actor_FlinchFacts();
    m_xRecorder.m_xFacts.bAI = true;
    m_xRecorder.m_xFacts.bLocal = true;
    rxFlinch.SetFlinchType(Flinch::TYPE_IDLE);
    EXPECT_TRUE(rxFlinch.HandleFlinch(Hit(kuBullet, 200), true, false, false));
    EXPECT_EQ(Flinch::TYPE_RAGDOLL, rxFlinch.GetFlinchType());
    // The bullet's 0.5 times the default upper-layer weight of 1. The last entry is "pending", not
    // "ragdoll", so the recorder's ragdoll flag stays false and needs no reset before the next
    // case.
    EXPECT_EQ((std::vector<std::string>{"abort 080DB171 0.200000", "trigger 6018E200 0.500000", "pending"}), Take());
    EXPECT_EQ(8, m_xRecorder.m_iBone);   // bone 200 lies past the rig: kept as it was

    // The second create-stream flag forces the ragdoll at once.
    rxFlinch.SetFlinchType(Flinch::TYPE_IDLE);
    m_xRecorder.m_xFacts.abCreateFlags[1] = true;
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(kuBullet, 3), true, false, false));
    EXPECT_EQ(Flinch::TYPE_IDLE, rxFlinch.GetFlinchType());
    EXPECT_EQ((std::vector<std::string>{"ragdoll 3"}), Take());

    // Kill-protected with its linked actor alive: the death is ignored.
    m_xRecorder.m_bRagdoll = false;
    m_xRecorder.m_xFacts.abCreateFlags[2] = true;
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(kuBullet), true, false, false));
    EXPECT_TRUE(Take().empty());
    // With the linked actor dead the protection no longer holds. The second create flag is still
    // set from the case above, so the death becomes an immediate ragdoll and plays nothing first.
    m_xRecorder.m_xFacts.bLinkedActorAlive = false;
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(kuBullet, 4), true, false, false));
    EXPECT_EQ((std::vector<std::string>{"ragdoll 4"}), Take());
}

TEST_F(ZTActorFlinchHandler, WithoutReactionBlueprintsNoFlinchPlaysButFatalHitsStillRagdoll)
{
    Flinch::Initialise(false);
    Flinch& rxFlinch = Handler();
    EXPECT_EQ(nullptr, rxFlinch.GetHitReaction(false));
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(kuBullet), false, false, false));
    // Unlike a reaction without a layer, a missing reaction doesn't even stop the AI from firing.
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(kuBullet), true, false, false));
    // Away from a ladder the ragdoll starts at the bone that was hit.
    EXPECT_EQ((std::vector<std::string>{"ragdoll 20"}), Take());
    // Already limp: not made again.
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(kuBullet), true, false, false));
    EXPECT_TRUE(Take().empty());
    // A damage type without a blueprint (nor the default one) is the same.
    m_xRecorder.m_bRagdoll = false;
    AddReaction(kuAIStandIdle);
    // Needed because the reaction was added after the first Initialise. Now a reaction exists and
    // the damage type 0 is the missing part, which must not stop the ragdoll.
    Flinch::Initialise(false);
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(0), true, false, false));
    EXPECT_EQ((std::vector<std::string>{"ragdoll 20"}), Take());
}

// Covers hits that end in an override animation or a ragdoll although the fatal argument is false.
TEST_F(ZTActorFlinchHandler, PassengersAndTheBulletCamera)
{
    AddReaction(0xC8FE5EA5u);   // AI in a seat
    Set(AddReaction(kuAIStandIdle), kuParamSecondary, true);
    Flinch::Initialise(false);
    Flinch& rxFlinch = Handler();
    m_xRecorder.m_xFacts.bSeated = true;
    m_xRecorder.m_xFacts.uVehicleType = 1;
    m_xRecorder.m_xFacts.uSeatOverrideAnimation = 0xABCD0001u;
    EXPECT_TRUE(rxFlinch.HandleFlinch(Hit(kuBullet), false, true, false));
    EXPECT_EQ(Flinch::TYPE_PASSENGER, rxFlinch.GetFlinchType());
    // The seat's own animation plays on the primary layer with a blend of 0.1, and nothing else is
    // requested: no triggered layer and no ragdoll.
    EXPECT_EQ((std::vector<std::string>{"override 6018E200 ABCD0001 0.100000"}), Take());

    // Another vehicle: a hit passenger has no layer to play and goes limp,
    // even when no animation was asked for.
    rxFlinch.SetFlinchType(Flinch::TYPE_IDLE);
    // The override animation is still set in the facts, so the vehicle type alone turns the
    // outcome from an animation into a ragdoll.
    m_xRecorder.m_xFacts.uVehicleType = 2;
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(kuBullet), false, true, false));
    EXPECT_EQ((std::vector<std::string>{"ragdoll 20"}), Take());

    // A kill under the running bullet camera is limp at once.
    m_xRecorder.m_bRagdoll = false;
    m_xRecorder.m_xFacts = ZT_Actor_FlinchFacts();
    m_xRecorder.m_xFacts.bAI = true;
    m_xRecorder.m_xFacts.bBulletCameraRunning = true;
    // The hit below is not passed as fatal. Zero health is what makes it a kill.
    m_xRecorder.m_xFacts.fHealth = 0.0f;
    rxFlinch.SetFlinchType(Flinch::TYPE_IDLE);
    EXPECT_FALSE(rxFlinch.HandleFlinch(Hit(kuBullet), false, false, false));
    EXPECT_EQ((std::vector<std::string>{"ragdoll 20"}), Take());
}

// Works without calling Initialise, because these layer methods take the layer and weight directly
// and need no reaction table.
TEST_F(ZTActorFlinchHandler, LayersJumpToTheirEndAndStopByWhatTheyPlay)
{
    Flinch& rxFlinch = Handler();
    // Nothing is playing yet, so there is no layer to jump and the result is false.
    EXPECT_FALSE(rxFlinch.JumpToEnd());
    m_xRecorder.m_xPlaying.insert(Flinch::kuSecondaryLayer);
    EXPECT_TRUE(rxFlinch.JumpToEnd());
    EXPECT_EQ((std::vector<std::string>{"end 1A33F0C9"}), Take());
    rxFlinch.StopPlayingSpecificLayer(Flinch::kuSecondaryLayer);
    rxFlinch.StopPlayingSpecificLayer(Flinch::kuPrimaryLayer);
    // The playing layer is aborted with a tween of 0.2, while the one that isn't playing merely
    // has its secondary animations stopped.
    EXPECT_EQ((std::vector<std::string>{"abort 1A33F0C9 0.200000", "stopSecondary 6018E200"}), Take());
    // A weight of 0 or a missing layer starts nothing.
    EXPECT_FALSE(rxFlinch.StartPlayingSpecificLayer(Flinch::kuSecondaryLayer, 0.0f));
    // Makes FindLayer return null, so the refusal below is due to the missing layer and not to the
    // weight, which is now 1.
    m_xRecorder.m_xLayers.clear();
    EXPECT_FALSE(rxFlinch.StartPlayingSpecificLayer(Flinch::kuSecondaryLayer, 1.0f));
    EXPECT_TRUE(Take().empty());
    // The frame neighbours ask the handler.
    m_xRecorder.m_xPlaying.insert(Flinch::kuPrimaryLayer);
    rxFlinch.Update();
    EXPECT_TRUE(ZT_ClientActor_FrameNeighbours::Get().IsFlinchPlaying(*m_pxActor));
    // The no-flinch flag hides every layer.
    m_pxActor->SetStateFlags(m_pxActor->GetStateFlags() | Flinch::kuNoFlinchStateFlag);
    // The recorder still reports this layer as playing, so the false answer comes from the state
    // flag. It was added with OR to keep the actor's other flags.
    EXPECT_FALSE(rxFlinch.IsPlayingSpecificLayer(Flinch::kuPrimaryLayer));
}
} // namespace zt_actor_flinchhandler_test
