/*
 * Drives the radial damage request, its cylindrical variant and its line test against a fake
 * world, and checks what they send out. Requests ask their questions of a RecordingNeighbours
 * object, which answers from a map of targets filled by each test and stores the resulting
 * attacks, environment hits and victims for inspection. The fixture installs that object and a
 * server message handler before each test and removes them afterwards, because both are held
 * outside the fixture. Later tests swap in a line-test world, the engine's radial force message,
 * and finally the client's own message handling to follow an environment hit to its effect and
 * camera shake.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace zt_entitydamage_requestradial_test
{
constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u;
constexpr unsigned int kuEnvironmentalType = 0xE1u;
constexpr unsigned int kuSource = 3000u;
constexpr unsigned int kuInstigator = 3001u;
constexpr unsigned int kuEnvironment = 0xFFFFFFFFu; // what a blocking ray meets: the environment

// All that the fake world knows about one entity. Left at its defaults it is a server physical
// object of radius 0.5 on the origin, of no special kind, with no weak spots and not a container,
// so a test sets just what it cares about.
struct Target
{
    Tolva_Vector_3 xCentre;
    float fRadius = 0.5f;
    ZT_EntityDamage_TargetKind eKind = ZT_DAMAGE_TARGET_OTHER;
    bool bObject = true;
    bool bRenderable = false;
    // A negative time means the object has not been marked as probably killed. Zero already counts
    // as marked, which the multiplayer test relies on.
    float fTimeProbablyKilled = -1.0f;
    unsigned int uFlags = 0;
    std::vector<ZT_EntityDamage_RadialElement> xWeakspots;
    // Containers: the part the target's own line test meets, and where.
    bool bContainer = false;
    int iHitPart = -1;
    // A negative distance makes the target's own line test miss, even for a container.
    float fHitDistance = -1.0f;
};

// Delayed and immediate victims share this one record, so a test can check their order as well as
// how each was delivered.
struct Sent
{
    ZT_EntityDamage_RequestVictim xVictim;
    float fDelay = -1.0f; // -1: applied at once
};

// Takes the place of the game around the request: queries are answered from m_xTargets, and
// commands are appended to vectors. Several queries index the map with [], which creates a default
// Target for an unknown guid and so turns it into an active server entity. The existence checks
// use count or find instead, so that merely asking does not bring an entity into being.
class RecordingNeighbours : public ZT_EntityDamage_AreaNeighbours
{
public:
    void RecordAttack(ZT_EntityDamage const& rxFields, Tolva_Vector_3 const&, bool) override { m_xAttacks.push_back(rxFields); }
    void SendEnvironment(ZT_EntityDamage_AreaEnvironment const& rxHit) override { m_xEnvironment.push_back(rxHit); }
    // The two unnamed guid arguments are dropped; tests read the source and instigator from the
    // victim record itself.
    void SendVictim(ZT_EntityDamage_RequestVictim const& rxVictim, unsigned int, unsigned int, float fDelay) override
    {
        m_xVictims.push_back({rxVictim, fDelay});
    }
    // The delay of -1 separates this path from SendVictim, where even an undelayed hit carries 0.
    void ApplyVictim(ZT_EntityDamage_RequestVictim const& rxVictim) override { m_xVictims.push_back({rxVictim, -1.0f}); }
    // The actors in guid order, a page at a time.
    unsigned int GetServerActors(ZT_EntityDamage_ActorFacts* pxOut, unsigned int uCapacity, unsigned int uAfterGuid) override
    {
        ++m_uActorPages;
        unsigned int u = 0;
        // Copies actors whose guid lies strictly above the last one seen, until the page is full.
        // m_xActors has to be filled in ascending guid order: with a lower guid placed after a
        // higher one, a caller resuming from the end of a full page would pass over it.
        for (ZT_EntityDamage_ActorFacts const& rxActor : m_xActors)
            if (rxActor.uGuid > uAfterGuid && u < uCapacity)
                pxOut[u++] = rxActor;
        return u;
    }
    std::vector<ZT_EntityDamage_ActorFacts> m_xActors;
    unsigned int m_uActorPages = 0;
    // One factor serves every target and damage type. 1 leaves the damage as it is; the clamp test
    // sets 0 and NaN to check that no hit goes out.
    float GetDamageResistance(unsigned int, unsigned int, int) override { return m_fResistance; }
    ZT_EntityDamage_TargetKind GetTargetKind(unsigned int uGuid) override
    {
        // Uses find, so an unknown guid is reported as OTHER without being added to the map.
        auto const it = m_xTargets.find(uGuid);
        return it == m_xTargets.end() ? ZT_DAMAGE_TARGET_OTHER : it->second.eKind;
    }
    unsigned int GetRadialDamageWeakspots(unsigned int uGuid, Tolva_Vector_3 const&, float, ZT_EntityDamage_RadialElement* pxOut,
                                          unsigned int uCapacity) override
    {
        // Weak spots beyond the caller's capacity are dropped, and the return value is the number
        // written, not the number that exist.
        unsigned int u = 0;
        for (auto const& rxSpot : m_xTargets[uGuid].xWeakspots)
            if (u < uCapacity)
                pxOut[u++] = rxSpot;
        return u;
    }
    bool IsActiveServerEntity(unsigned int uGuid) override { return m_xTargets.count(uGuid) != 0; }
    // Container tests clear bObject, so their guid is an active entity without being a physical
    // object.
    bool IsGameServerPhysicalObject(unsigned int uGuid) override { return m_xTargets.count(uGuid) && m_xTargets[uGuid].bObject; }
    unsigned int GetPhysicalObjectFlags(unsigned int uGuid) override { return m_xTargets[uGuid].uFlags; }
    bool GetBoundingSphere(unsigned int uGuid, Tolva_Vector_3& rxCentre, float& rfRadius) override
    {
        // A container without bObject has no sphere here, so its position has to come from the
        // physics query result handed to the request.
        if (!IsGameServerPhysicalObject(uGuid))
            return false;
        rxCentre = m_xTargets[uGuid].xCentre;
        rfRadius = m_xTargets[uGuid].fRadius;
        return true;
    }
    float GetTimeProbablyKilled(unsigned int uGuid) override { return m_xTargets[uGuid].fTimeProbablyKilled; }
    void SetTimeProbablyKilled(unsigned int uGuid, float fTime) override { m_xTargets[uGuid].fTimeProbablyKilled = fTime; }
    bool HasClientRenderable(unsigned int uGuid) override { return m_xTargets.count(uGuid) && m_xTargets[uGuid].bRenderable; }
    bool EntityLOSTest(unsigned int uGuid, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override
    {
        Target const& rxTarget = m_xTargets[uGuid];
        // The reach is exclusive: a hit distance equal to fReach is a miss. A target that is no
        // container is missed too, whatever distance it holds.
        if (!rxTarget.bContainer || rxTarget.fHitDistance < 0.0f || rxTarget.fHitDistance >= pxInput->fReach)
            return false;
        pxOutput->fHitDistance = rxTarget.fHitDistance;
        pxOutput->uHitGuid = uGuid;
        pxOutput->aiPartIndex[0] = rxTarget.iHitPart;
        return true;
    }
    // The ray itself is ignored. Whether something blocks, and what, depends on m_uBlocker alone,
    // so a test decides the answer without building any geometry.
    bool TestAgainstEnvPlusPhysicsAndLifts(Tolva_LOS_InputData const*, Tolva_LOS_OutputData* pxOutput) override
    {
        ++m_uBlockingRays;
        if (m_uBlocker == 0)
            return false;
        // An environment hit sets the flag and leaves guid 0, while an entity hit clears the flag
        // and names the entity. The ignored guids can therefore match just the second form.
        pxOutput->ucEnvironmentHit = m_uBlocker == kuEnvironment ? 1 : 0;
        pxOutput->uHitGuid = m_uBlocker == kuEnvironment ? 0 : m_uBlocker;
        return true;
    }
    bool IsServerContainer(unsigned int uGuid) override { return m_xTargets.count(uGuid) && m_xTargets[uGuid].bContainer; }
    bool GetClientContainer(unsigned int uGuid, ZT_EntityDamage_ContainerFacts& rxOut) override
    {
        // The facts are reset to their defaults even when the guid is no container, so the caller
        // does not read values from an earlier query.
        rxOut = ZT_EntityDamage_ContainerFacts();
        return IsServerContainer(uGuid);
    }
    // An even body handle maps to part 1 and an odd one to no part, which lets a test pick either
    // result through the handle.
    int FindPartFromBody(unsigned int, int iBodyHandle) override { return iBodyHandle % 2 == 0 ? 1 : -1; }
    bool GetPhysicalObjectLastDamager(unsigned int uGuid, unsigned int& ruDamager, unsigned int& ruAttackID) override
    {
        // m_uDamagedSource starts at 0, so kuSource has no last damager until a test stores it
        // there.
        if (uGuid != m_uDamagedSource)
            return false;
        ruDamager = kuInstigator;
        ruAttackID = 77;
        return true;
    }

    // A std::map keeps references to its elements valid while others are inserted, so tests may
    // hold a Target& and go on adding entities.
    std::map<unsigned int, Target> m_xTargets;
    std::vector<ZT_EntityDamage> m_xAttacks;
    std::vector<ZT_EntityDamage_AreaEnvironment> m_xEnvironment;
    std::vector<Sent> m_xVictims;
    float m_fResistance = 1.0f;
    // 0 lets every ray through, kuEnvironment stops it on the world, and any other value stops it
    // on the entity with that guid.
    unsigned int m_uBlocker = 0;
    unsigned int m_uBlockingRays = 0;
    unsigned int m_uDamagedSource = 0;
};

// The protected steps of Apply, reached by the tests.
class Blast : public ZT_EntityDamage_RequestRadial
{
public:
    using ZT_EntityDamage_RequestRadial::ApplyToResults;
    using ZT_EntityDamage_RequestRadial::GatherBodies;
};

// Having a handler installed is what makes this machine a server in these tests. With none, Apply
// refuses to run.
bool AnyServerMessage(Tolva_Message const*) { return true; }

// Supplies one ready-made blast and the helpers that place targets around it. Its numbers make the
// expected values easy to work out: 100 damage and 10 impulse, full up to 2 and fading to nothing
// at 6, so a surface at 4 takes 50 and 5.
class ZT_EntityDamage_RequestRadialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole::EarlyInitialise();
        // The request keeps this pointer statically and m_xNeighbours belongs to the fixture, so
        // TearDown has to clear it before the fixture is destroyed.
        ZT_EntityDamage_RequestSpatial::SetNeighbours(&m_xNeighbours);
        Tolva_Network::SetProjectServerMessageHandler(&AnyServerMessage);
        ZT_Settings::s_bIsSinglePlayer = true;
        m_xBlast.m_fDamage = 100.0f;
        m_xBlast.m_fImpulse = 10.0f;
        m_xBlast.m_fInnerRadius = 2.0f;
        m_xBlast.m_fOuterRadius = 6.0f;
        m_xBlast.m_uSourceGuid = kuSource;
        m_xBlast.m_uInstigatorGuid = kuInstigator;
        // The source is also the ignored guid, so a blast from kuSource spares it, and a ray
        // stopped by it does not count as blocked.
        m_xBlast.m_uIgnoredGuid = kuSource;
        m_xBlast.m_uAttackID = 12;
        m_xBlast.m_uRequestHash = 0x1234u;
    }
    void TearDown() override
    {
        ZT_EntityDamage_RequestSpatial::SetNeighbours(nullptr);
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        // Restores single player for the next test, since the setting is static and the
        // multiplayer test turns it off.
        ZT_Settings::s_bIsSinglePlayer = true;
        // Runs after each test, including those that never created the type.
        Tolva_Blueprint_System::DestroyType(kuDamageTypeBlueprintType);
        Tolva_CommandConsole::Shutdown();
    }
    // An object whose nearest surface is fGap from the centre along +x.
    Target& Object(unsigned int uGuid, float fGap, ZT_EntityDamage_TargetKind eKind = ZT_DAMAGE_TARGET_OTHER)
    {
        Target& rxTarget = m_xNeighbours.m_xTargets[uGuid];
        // The centre is pushed out by the radius so that fGap is the distance to the near surface.
        // With a gap of 4 and radius 0.5 the centre is at 4.5, and the surface distance is 4.5 -
        // 0.5 = 4.
        rxTarget.xCentre = Tolva_Vector_3(fGap + rxTarget.fRadius, 0.0f, 0.0f);
        rxTarget.eKind = eKind;
        return rxTarget;
    }
    void EnvironmentalDamageType()
    {
        // Registers a damage type whose one parameter is a flag set to true, then points the blast
        // at it. The type is looked up by hash, so the blueprint's own id, its key in the table
        // and m_uDamageTypeHash must all be kuEnvironmentalType.
        Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(kuDamageTypeBlueprintType);
        auto* const pxDamage = new Tolva_Blueprint();
        pxDamage->SetHashIDs(kuEnvironmentalType, 0);
        Tolva_Value xOn;
        xOn.SetValue(true);
        pxDamage->AddParameter(0x7EB4F903u, xOn);
        pxType->GetBlueprints().AllocateBuckets(4);
        pxType->GetBlueprints().Insert(kuEnvironmentalType, pxDamage);
        m_xBlast.m_uDamageTypeHash = kuEnvironmentalType;
    }
    // Lists the damages in the order they were sent, so comparing whole vectors checks the number
    // of victims and their sequence together.
    std::vector<float> Damages() const
    {
        std::vector<float> xOut;
        for (auto const& rxSent : m_xNeighbours.m_xVictims)
            xOut.push_back(rxSent.xVictim.m_fDamage);
        return xOut;
    }

    RecordingNeighbours m_xNeighbours;
    Blast m_xBlast;
};

TEST_F(ZT_EntityDamage_RequestRadialTest, TheDamageLawAndTheDelayFollowTheDistance)
{
    // Between the radii the falloff is (outer - distance) / (outer - inner). At 5 that gives (6 -
    // 5) / (6 - 2) = 0.25; at 9 the formula would go negative, and 0 is expected.
    struct Case
    {
        float fDistance;
        float fFalloff;
    };
    // Inner 2, outer 6: full up to the inner radius, half at the midpoint.
    for (Case const& rxCase : {Case{0.0f, 1.0f}, Case{2.0f, 1.0f}, Case{4.0f, 0.5f}, Case{5.0f, 0.25f}, Case{6.0f, 0.0f}, Case{9.0f, 0.0f}})
        EXPECT_FLOAT_EQ(m_xBlast.Falloff(rxCase.fDistance), rxCase.fFalloff) << rxCase.fDistance;

    struct DelayCase
    {
        float fWeight, fDistance, fUnit, fDelay;
    };
    // The delay is 0.01 x distance squared x random factor x weight, and the cap of 1 comes last.
    // The fourth case shows the order: 0.01 x 100 x 1.4 x 0.5 = 0.7, whereas capping before the
    // weight would give 0.5. The second case reaches 0.01 x 400 x 0.8 = 3.2 and is cut to 1.
    for (DelayCase const& rxCase : {DelayCase{1.0f, 10.0f, 0.0f, 0.8f}, DelayCase{1.0f, 20.0f, 0.0f, 1.0f}, DelayCase{0.2f, 10.0f, 0.0f, 0.16f},
                                    DelayCase{0.5f, 10.0f, 0.5f, 0.7f}, DelayCase{1.0f, 0.0f, 0.9f, 0.0f}})
        EXPECT_NEAR(ZT_EntityDamage_RequestRadial::ComputeDelay(rxCase.fWeight, rxCase.fDistance, rxCase.fUnit), rxCase.fDelay, 1e-6f)
            << rxCase.fWeight << " " << rxCase.fDistance;
    // The random factor runs from 0.8 towards 2.0.
    EXPECT_FLOAT_EQ(ZT_EntityDamage_RequestRadial::RandomDelayFactor(0.0f), 0.8f);
    EXPECT_FLOAT_EQ(ZT_EntityDamage_RequestRadial::RandomDelayFactor(1.0f), 2.0f);
}

TEST_F(ZT_EntityDamage_RequestRadialTest, ATargetTakesTheFalloffOfItsNearestSurfaceAndItsHitCarriesTheRequest)
{
    Object(10, 2.0f);  // at the inner radius
    Object(11, 4.0f);  // midway
    Object(12, 6.0f);  // at the outer radius: not reached
    Target& rxMelee = m_xNeighbours.m_xTargets[13];
    // The blast centre lies inside this target's sphere, so the surface distance, 0 - 0.5, is
    // below zero and the falloff stays at full.
    rxMelee.xCentre = Tolva_Vector_3(); // on the centre itself
    m_xBlast.m_bScoped = true;
    EXPECT_TRUE(m_xBlast.ApplyToEntity(10));
    EXPECT_TRUE(m_xBlast.ApplyToEntity(11));
    // A falloff of 0 makes the call return false and sends nothing, which is why three victims are
    // expected from four calls.
    EXPECT_FALSE(m_xBlast.ApplyToEntity(12));
    EXPECT_TRUE(m_xBlast.ApplyToEntity(13));
    // ASSERT stops the test here if the count is wrong, because the lines below index into the
    // victim list.
    ASSERT_EQ(Damages(), (std::vector<float>{100.0f, 50.0f, 100.0f}));

    ZT_EntityDamage_RequestVictim const& rxHalf = m_xNeighbours.m_xVictims[1].xVictim;
    // The impulse fades with the same factor as the damage: 10 x 0.5.
    EXPECT_FLOAT_EQ(rxHalf.m_fImpulse, 5.0f);
    EXPECT_EQ(rxHalf.m_uVictimGuid, 11u);
    EXPECT_EQ(rxHalf.m_uSourceGuid, kuSource);
    EXPECT_EQ(rxHalf.m_uInstigatorGuid, kuInstigator);
    EXPECT_EQ(rxHalf.m_uAttackID, 12u);
    EXPECT_EQ(rxHalf.m_uRequestHash, 0x1234u);
    // The direction points from the blast to the victim, and the normal is its opposite, facing
    // back at the blast.
    EXPECT_EQ(rxHalf.m_xDirection, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(rxHalf.m_xNormal, Tolva_Vector_3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(rxHalf.m_ucAttackType, ZT_ATTACK_TYPE_EXPLOSIVE);
    EXPECT_EQ(rxHalf.m_iAttachment, -1);
    EXPECT_EQ(rxHalf.m_cShotLocation, -1);
    EXPECT_TRUE(rxHalf.m_bScoped);
    EXPECT_FALSE(rxHalf.m_bForced);
    // The melee case: a target on the centre keeps a zero direction, not NaN.
    ZT_EntityDamage_RequestVictim const& rxMeleeHit = m_xNeighbours.m_xVictims[2].xVictim;
    EXPECT_EQ(rxMeleeHit.m_xDirection, Tolva_Vector_3());
    EXPECT_FLOAT_EQ(m_xNeighbours.m_xVictims[2].fDelay, 0.0f);
}

TEST_F(ZT_EntityDamage_RequestRadialTest, ABlockedBlastHitsPlayersAtPointFourAndEverythingElseAtHalf)
{
    m_xBlast.m_bLOSTest = true;
    m_xNeighbours.m_uBlocker = kuEnvironment;
    // The targets' surfaces are at 1, inside the inner radius, so the distance falloff is 1 and
    // the blocked factor shows up by itself: 100 x 0.4 = 40 for the player and 100 x 0.5 = 50 for
    // the next two.
    Object(20, 1.0f, ZT_DAMAGE_TARGET_PLAYER).bRenderable = true;
    Object(21, 1.0f, ZT_DAMAGE_TARGET_AI_ACTOR).bRenderable = true;
    Object(22, 1.0f).bRenderable = true;
    // A vehicle's weak spot at 4 m (squared 16) takes its own falloff, halved.
    Target& rxVehicle = Object(23, 1.0f, ZT_DAMAGE_TARGET_VEHICLE);
    rxVehicle.bRenderable = true;
    rxVehicle.xWeakspots = {{3, 16.0f}};
    for (unsigned int uGuid : {20u, 21u, 22u, 23u})
        EXPECT_TRUE(m_xBlast.ApplyToEntity(uGuid));
    // The vehicle's 25 is 100 x 0.5 for its weak spot at 4, then x 0.5 for being blocked. The
    // falloff of its sphere, which would be 1, is not used.
    EXPECT_EQ(Damages(), (std::vector<float>{40.0f, 50.0f, 50.0f, 25.0f}));
    EXPECT_FLOAT_EQ(m_xNeighbours.m_xVictims[0].xVictim.m_fImpulse, 4.0f);
    // The attachment carries the weak spot's element number, where a hit on the whole body carries
    // -1.
    EXPECT_EQ(m_xNeighbours.m_xVictims[3].xVictim.m_iAttachment, 3);

    // Blocked only by the ignored guids, or without the test: full damage.
    m_xNeighbours.m_xVictims.clear();
    // The ray still reports a hit here, but on the blast's own source, which must not shield the
    // target behind it.
    m_xNeighbours.m_uBlocker = kuSource;
    m_xBlast.m_uSecondIgnoredGuid = 55;
    EXPECT_TRUE(m_xBlast.ApplyToEntity(22));
    m_xNeighbours.m_uBlocker = 55;
    EXPECT_TRUE(m_xBlast.ApplyToEntity(22));
    m_xNeighbours.m_uBlocker = kuEnvironment;
    m_xBlast.m_bLOSTest = false;
    EXPECT_TRUE(m_xBlast.ApplyToEntity(22));
    EXPECT_EQ(Damages(), (std::vector<float>{100.0f, 100.0f, 100.0f}));
}

TEST_F(ZT_EntityDamage_RequestRadialTest, TheDelayGrowsWithTheSquareOfTheDistanceUpToOneSecond)
{
    // Wider radii keep both targets inside the inner radius. Their weight is then 1, and only
    // distance and chance shape the delay.
    m_xBlast.m_fInnerRadius = 30.0f;
    m_xBlast.m_fOuterRadius = 40.0f;
    Target& rxNear = m_xNeighbours.m_xTargets[30];
    rxNear.xCentre = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    Target& rxFar = m_xNeighbours.m_xTargets[31];
    rxFar.xCentre = Tolva_Vector_3(0.0f, 0.0f, 20.0f);
    // The delay includes a random factor, so each target is hit several times and the results are
    // checked against bounds.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(m_xBlast.ApplyToEntity(30));
        EXPECT_TRUE(m_xBlast.ApplyToEntity(31));
    }
    ASSERT_EQ(m_xNeighbours.m_xVictims.size(), 16u);
    // The calls alternate, so even entries belong to the near target and odd ones to the far
    // target.
    for (unsigned int u = 0; u < 16; u += 2)
    {
        // 10 m, weight 1: 0.01 x 100 x [0.8, 2.0).
        EXPECT_GE(m_xNeighbours.m_xVictims[u].fDelay, 0.8f);
        // The lower bound of 0.8 needs the distance to the target's centre, 10. Measured to its
        // surface at 9.5, the smallest delay would be about 0.72. The far target reaches at least
        // 3.2 before the cap, so it comes out at exactly 1.
        EXPECT_LE(m_xNeighbours.m_xVictims[u].fDelay, 1.0f);
        EXPECT_FLOAT_EQ(m_xNeighbours.m_xVictims[u + 1].fDelay, 1.0f);
    }
}

TEST_F(ZT_EntityDamage_RequestRadialTest, OnlyTheDirectHitVictimTakesTheDirectHitDamage)
{
    Object(40, 4.0f);
    Object(41, 4.0f);
    m_xBlast.m_uDirectHitVictim = 41;
    m_xBlast.m_fDirectHitDamage = 300.0f;
    EXPECT_TRUE(m_xBlast.ApplyToEntity(40));
    EXPECT_TRUE(m_xBlast.ApplyToEntity(41));
    // The direct hit damage replaces the base damage but still fades with distance: 300 x 0.5 =
    // 150, against 100 x 0.5 = 50 for the other target.
    EXPECT_EQ(Damages(), (std::vector<float>{50.0f, 150.0f}));
}

TEST_F(ZT_EntityDamage_RequestRadialTest, DamageIsClampedAfterResistanceAndNothingIsSentWithoutDamage)
{
    Object(50, 1.0f);
    m_xBlast.m_fDamage = 100000.0f;
    EXPECT_TRUE(m_xBlast.ApplyToEntity(50));
    m_xNeighbours.m_fResistance = 0.0f;
    // The return value says that the target was reached, not that a hit was sent: it stays true
    // when resistance leaves no damage.
    EXPECT_TRUE(m_xBlast.ApplyToEntity(50));
    m_xNeighbours.m_fResistance = std::nanf("");
    EXPECT_TRUE(m_xBlast.ApplyToEntity(50));
    // One entry for three calls: 100000 is cut to 65535, and neither the zero nor the NaN
    // resistance produces a hit.
    EXPECT_EQ(Damages(), (std::vector<float>{65535.0f}));
}

TEST_F(ZT_EntityDamage_RequestRadialTest, EnvironmentalDamageIsForcedAndTypeFourOnObjectsButNotOnContainerParts)
{
    EnvironmentalDamageType();
    Object(60, 1.0f);
    Target& rxContainer = Object(61, 1.0f);
    // Makes guid 61 a container and not a physical object, so that both kinds of target can be
    // compared under the same damage type.
    rxContainer.bObject = false;
    rxContainer.bContainer = true;
    rxContainer.iHitPart = 1;
    // The part is met at 1, the near surface of a sphere of radius 0.5 centred at 1.5, which
    // agrees with the query result built below.
    rxContainer.fHitDistance = 1.0f;
    EXPECT_TRUE(m_xBlast.ApplyToEntity(60));
    ZT_PhysicsQueryResult xPart;
    xPart.uGuid = 61;
    xPart.iPartID = 1;
    xPart.xPosition = rxContainer.xCentre;
    xPart.fRadius = 0.5f;
    EXPECT_TRUE(m_xBlast.ApplyToContainerEntity(61, xPart));
    ASSERT_EQ(m_xNeighbours.m_xVictims.size(), 2u);
    EXPECT_EQ(m_xNeighbours.m_xVictims[0].xVictim.m_ucAttackType, ZT_ATTACK_TYPE_ENVIRONMENT);
    EXPECT_TRUE(m_xNeighbours.m_xVictims[0].xVictim.m_bForced);
    EXPECT_EQ(m_xNeighbours.m_xVictims[1].xVictim.m_ucAttackType, ZT_ATTACK_TYPE_EXPLOSIVE);
    EXPECT_FALSE(m_xNeighbours.m_xVictims[1].xVictim.m_bForced);
    // For a container the attachment is the number of the part that was hit.
    EXPECT_EQ(m_xNeighbours.m_xVictims[1].xVictim.m_iAttachment, 1);
}

TEST_F(ZT_EntityDamage_RequestRadialTest, AContainerPartReportedTwiceIsDamagedOnce)
{
    Target& rxContainer = Object(70, 1.0f);
    rxContainer.bObject = false;
    rxContainer.bContainer = true;
    rxContainer.iHitPart = 1;
    rxContainer.fHitDistance = 1.0f;
    ZT_PhysicsQueryResultStorage xFound;
    ZT_PhysicsQueryResult xPart;
    xPart.uGuid = 70;
    xPart.iPartID = 1;
    xPart.xPosition = rxContainer.xCentre;
    xFound.AddResult(xPart);
    // The same guid and part are added a second time, as happens when one part is reported through
    // more than one body.
    xFound.AddResult(xPart);
    EXPECT_TRUE(m_xBlast.ApplyToResults(xFound));
    EXPECT_EQ(m_xNeighbours.m_xVictims.size(), 1u);
}

TEST_F(ZT_EntityDamage_RequestRadialTest, InMultiplayerAnObjectAlreadyProbablyKilledIsSpared)
{
    // Marks the first object as probably killed before the blast arrives.
    Object(80, 1.0f).fTimeProbablyKilled = 0.0f;
    Object(81, 1.0f);
    ZT_PhysicsQueryResultStorage xFound;
    for (unsigned int uGuid : {80u, 81u})
    {
        ZT_PhysicsQueryResult xResult;
        xResult.uGuid = uGuid;
        xResult.bGameObject = true;
        xFound.AddResult(xResult);
    }
    ZT_Settings::s_bIsSinglePlayer = false;
    EXPECT_TRUE(m_xBlast.ApplyToResults(xFound));
    ASSERT_EQ(m_xNeighbours.m_xVictims.size(), 1u);
    EXPECT_EQ(m_xNeighbours.m_xVictims[0].xVictim.m_uVictimGuid, 81u);
    // The damaged one is now probably killed too: a second blast spares both.
    EXPECT_GE(m_xNeighbours.m_xTargets[81].fTimeProbablyKilled, 0.0f);
    // False here means that not one object was damaged, since both now carry a mark.
    EXPECT_FALSE(m_xBlast.ApplyToResults(xFound));
    // In single player every object is damaged.
    ZT_Settings::s_bIsSinglePlayer = true;
    EXPECT_TRUE(m_xBlast.ApplyToResults(xFound));
    // One victim from the first blast, none from the second and two from the single player one.
    EXPECT_EQ(m_xNeighbours.m_xVictims.size(), 3u);
}

TEST_F(ZT_EntityDamage_RequestRadialTest, TheBroadPhaseGivesAtMost64BodiesAndSkipsTheIgnoredAndTheSpared)
{
    {
        // This scene sits in its own block, so its 70 boxes are gone before the second scene below
        // is built.
        Tolva_Physics_QueryTestScene::Scene xScene;
        for (unsigned int u = 0; u < 70; ++u)
        {
            Object(100 + u, 1.0f);
            // The boxes are 0.05 apart, so the last is at x = 3.45 and z = 1, about 3.6 from the
            // centre. All 70 are within the outer radius of 6, and only the limit can bring the
            // count down to 64.
            xScene.AddBox(Tolva_Vector_3(0.05f * static_cast<float>(u), 0.0f, 1.0f), Tolva_Vector_3(0.25f, 0.5f, 0.25f))
                .SetAssociatedEntityGuid(100 + u);
        }
        ZT_PhysicsQueryResultStorage xFound;
        m_xBlast.GatherBodies(xFound);
        EXPECT_EQ(xFound.GetCount(), 64u);
        EXPECT_FLOAT_EQ(xFound.GetResult(0).fRadius, 0.5f);
        // A part of -1 says that the result stands for the whole body.
        EXPECT_EQ(xFound.GetResult(0).iPartID, -1);
    }
    // Three bodies: the source's own (ignored), one with flag 0x10, one
    // that no server entity owns; none is gathered.
    Tolva_Physics_QueryTestScene::Scene xScene;
    Object(200, 1.0f).uFlags = 0x10;
    // Gives the source a complete target of its own, so that being ignored is the one reason for
    // leaving it out.
    m_xNeighbours.m_xTargets[kuSource] = Target();
    xScene.AddBox(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.5f, 0.5f, 0.5f)).SetAssociatedEntityGuid(kuSource);
    xScene.AddBox(Tolva_Vector_3(2.0f, 0.0f, 0.0f), Tolva_Vector_3(0.5f, 0.5f, 0.5f)).SetAssociatedEntityGuid(200);
    // No Target exists for 9999, so IsActiveServerEntity answers false for it.
    xScene.AddBox(Tolva_Vector_3(3.0f, 0.0f, 0.0f), Tolva_Vector_3(0.5f, 0.5f, 0.5f)).SetAssociatedEntityGuid(9999);
    ZT_PhysicsQueryResultStorage xNone;
    m_xBlast.GatherBodies(xNone);
    EXPECT_EQ(xNone.GetCount(), 0u);
}

// A blast reaches every actor, however many pages of them there are: those
// whose brains ignore environment collisions, and dead bodies, once each.
TEST_F(ZT_EntityDamage_RequestRadialTest, ABlastReachesActorsBeyondTheFirstPage)
{
    // Six more than one page holds: the second request returns a short page, which ends the search
    // after two.
    constexpr unsigned int kuActors = ZT_EntityDamage_AreaNeighbours::kuMaxActors + 6;
    for (unsigned int u = 0; u < kuActors; ++u)
    {
        unsigned int const uGuid = 200 + u;
        Object(uGuid, 1.0f, ZT_DAMAGE_TARGET_AI_ACTOR).bObject = true;
        // Exactly one actor, guid 201, is given a brain that reacts to environment collisions. The
        // actor pass leaves it out, hence one victim fewer than there are actors.
        bool const bReacts = u == 1;
        m_xNeighbours.m_xActors.push_back({uGuid, true, true, bReacts, false});
    }
    // No physics scene is set up in this test, so the victims can come only from the actor pages.
    EXPECT_TRUE(m_xBlast.Apply());
    EXPECT_EQ(m_xNeighbours.m_uActorPages, 2u);
    EXPECT_EQ(m_xNeighbours.m_xVictims.size(), kuActors - 1);
    // The last victim has the highest guid, which shows that the second page was worked through to
    // its end.
    EXPECT_EQ(m_xNeighbours.m_xVictims.back().xVictim.m_uVictimGuid, 200 + kuActors - 1);
}

TEST_F(ZT_EntityDamage_RequestRadialTest, ApplySendsOneEnvironmentHitAndRefusesWhatItCannotUse)
{
    // Apply reports whether an entity was damaged. The environment hit and the attack record are
    // produced even when it returns false.
    EXPECT_FALSE(m_xBlast.Apply()); // nothing in reach
    ASSERT_EQ(m_xNeighbours.m_xEnvironment.size(), 1u);
    ZT_EntityDamage_AreaEnvironment const& rxHit = m_xNeighbours.m_xEnvironment[0];
    EXPECT_EQ(rxHit.m_auHeader[0], 8u);
    EXPECT_EQ(rxHit.m_auHeader[1], kuInstigator);
    EXPECT_EQ(rxHit.m_xDirection, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(rxHit.m_xNormal, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(m_xNeighbours.m_xAttacks.size(), 1u);

    ZT_EntityDamage_RequestCylindrical xCylinder;
    xCylinder.m_fOuterRadius = 3.0f;
    xCylinder.m_fHalfHeight = 1.0f;
    EXPECT_FALSE(xCylinder.Apply());
    ASSERT_EQ(m_xNeighbours.m_xEnvironment.size(), 2u);
    // A cylinder sends its environment hit with direction and normal the other way round from a
    // blast.
    EXPECT_EQ(m_xNeighbours.m_xEnvironment[1].m_xDirection, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(m_xNeighbours.m_xEnvironment[1].m_xNormal, Tolva_Vector_3(0.0f, 1.0f, 0.0f));

    // Outer below inner: the attack is recorded, nothing else happens.
    m_xBlast.m_fOuterRadius = 1.0f;
    EXPECT_FALSE(m_xBlast.Apply());
    // Three attacks so far: the blast, the cylinder and this blast with its radii crossed.
    EXPECT_EQ(m_xNeighbours.m_xAttacks.size(), 3u);
    EXPECT_EQ(m_xNeighbours.m_xEnvironment.size(), 2u);

    // Unusable numbers are refused before anything is recorded; so is a
    // machine that is no server.
    auto const Refused = [this](auto fnBreak) {
        Blast xBad = m_xBlast;
        // The shared blast was just left with an outer radius below its inner one. Restoring it in
        // the copy leaves the change made by fnBreak as the sole reason for a refusal.
        xBad.m_fOuterRadius = 6.0f;
        fnBreak(xBad);
        return !xBad.Apply();
    };
    EXPECT_TRUE(Refused([](Blast& r) { r.m_fOuterRadius = std::nanf(""); }));
    EXPECT_TRUE(Refused([](Blast& r) { r.m_fInnerRadius = -1.0f; }));
    EXPECT_TRUE(Refused([](Blast& r) { r.m_fImpulse = -5.0f; }));
    EXPECT_TRUE(Refused([](Blast& r) { r.m_fDamage = INFINITY; }));
    EXPECT_TRUE(Refused([](Blast& r) { r.m_xCentre.y = std::nanf(""); }));
    xCylinder.m_fHalfHeight = -1.0f;
    EXPECT_FALSE(xCylinder.Apply());
    // Without the handler this machine is no server, and even an unchanged blast must be refused.
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    EXPECT_TRUE(Refused([](Blast&) {}));
    // Apply also returns false when nothing is in reach, so the unchanged count is what shows that
    // the refusals came before the attack was recorded.
    EXPECT_EQ(m_xNeighbours.m_xAttacks.size(), 3u);
}

TEST_F(ZT_EntityDamage_RequestRadialTest, AnEngineRadialForceBecomesABlastOwnedByTheSourcesLastDamager)
{
    ApplyForceMsg_ImpulseData xData;
    xData.m_uHashA = 0xD1u;
    xData.m_fInnerDamage = 80.0f;
    xData.m_fInnerDistance = 1.0f;
    xData.m_fOuterDistance = 5.0f;
    xData.m_fInnerImpulse = 8.0f;
    Tolva_Physics_QueryTestScene::Scene xScene;
    // The near surface is at 0.5, inside the inner distance of 1, so the full 80 damage and 8
    // impulse are expected.
    Object(90, 0.5f);
    // The force finds its victims through the physics scene, so the target needs a body there as
    // well as its entry in the fake world.
    xScene.AddBox(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.5f, 0.5f, 0.5f)).SetAssociatedEntityGuid(90);
    EXPECT_TRUE(ZT_EntityDamage_RequestRadial::ApplyEngineRadialForce(xData, Tolva_Vector_3(), kuSource, 999u));
    ASSERT_EQ(m_xNeighbours.m_xVictims.size(), 1u);
    ZT_EntityDamage_RequestVictim const& rxVictim = m_xNeighbours.m_xVictims[0].xVictim;
    EXPECT_EQ(rxVictim.m_uVictimGuid, 90u);
    EXPECT_EQ(rxVictim.m_uDamageTypeHash, 0xD1u);
    EXPECT_FLOAT_EQ(rxVictim.m_fDamage, 80.0f);
    EXPECT_FLOAT_EQ(rxVictim.m_fImpulse, 8.0f);
    EXPECT_EQ(rxVictim.m_uSourceGuid, kuSource);
    EXPECT_EQ(rxVictim.m_uInstigatorGuid, kuSource); // no owner: the source itself
    EXPECT_FALSE(rxVictim.m_bPlayerOwned);

    // A source physical object that was damaged hands on its damager and attack.
    m_xNeighbours.m_uDamagedSource = kuSource;
    // The same force again; the one difference is that the fake now reports a last damager for the
    // source, and the victim's instigator and attack change with it.
    EXPECT_TRUE(ZT_EntityDamage_RequestRadial::ApplyEngineRadialForce(xData, Tolva_Vector_3(), kuSource, 999u));
    ASSERT_EQ(m_xNeighbours.m_xVictims.size(), 2u);
    EXPECT_EQ(m_xNeighbours.m_xVictims[1].xVictim.m_uInstigatorGuid, kuInstigator);
    EXPECT_EQ(m_xNeighbours.m_xVictims[1].xVictim.m_uAttackID, 77u);
    // The force's excluded guid is never damaged.
    EXPECT_FALSE(ZT_EntityDamage_RequestRadial::ApplyEngineRadialForce(xData, Tolva_Vector_3(), kuSource, 90u));
    EXPECT_EQ(m_xNeighbours.m_xVictims.size(), 2u);
}

// The line test's world: one environment hit and one entity hit at set
// distances (a negative distance: none).
struct LineWorld
{
    float fEnvironment = -1.0f;
    float fEntity = -1.0f;
    unsigned int uEntity = 0;
    int iElement = 0;
};
// The line test calls plain function pointers, which cannot carry state, so the world they
// describe has to be a global.
LineWorld g_xLineWorld;

bool LineEnvironment(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    // As in the fake's own line test, a hit exactly at the reach is a miss. This lets a caller
    // that shortens the reach to an earlier hit find only something nearer.
    if (g_xLineWorld.fEnvironment < 0.0f || g_xLineWorld.fEnvironment >= pxInput->fReach)
        return false;
    pxOutput->fHitDistance = g_xLineWorld.fEnvironment;
    pxOutput->uSurfaceID = 0xAB;
    return true;
}
bool LineNothing(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
bool LineEntities(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    if (g_xLineWorld.fEntity < 0.0f || g_xLineWorld.fEntity >= pxInput->fReach)
        return false;
    pxOutput->fHitDistance = g_xLineWorld.fEntity;
    pxOutput->uHitGuid = g_xLineWorld.uEntity;
    pxOutput->aiPartIndex[0] = g_xLineWorld.iElement;
    return true;
}

TEST_F(ZT_EntityDamage_RequestRadialTest, ALineDamagesTheNearerOfTheEnvironmentAndTheEntitiesWithinItsLength)
{
    // The table of line test functions is shared by the whole process, so it is saved here and put
    // back at the end. The checks in between use EXPECT and not ASSERT, because a failing ASSERT
    // would return before the restore.
    Tolva_LOS::Populations const xSaved = Tolva_LOS::s_xPopulations;
    Tolva_LOS::s_xPopulations.pfnEnvironment = &LineEnvironment;
    Tolva_LOS::s_xPopulations.pfnInstances = &LineNothing;
    Tolva_LOS::s_xPopulations.pfnEntities = &LineEntities;
    Object(300, 1.0f);
    struct Case
    {
        LineWorld xWorld;
        bool bSkipEntities;
        bool bDamaged;
        size_t uEnvironmentHits;
        size_t uVictims;
    };
    // Each row gives the world, whether entities are skipped, the expected result, and the
    // expected numbers of environment hits and victims. No row expects both kinds of hit, as a
    // line stops at the nearer one.
    Case const axCases[] = {
        {{5.0f, 3.0f, 300u, 2}, false, true, 0, 1},       // the entity is nearer
        {{2.0f, 3.0f, 300u, 2}, false, true, 1, 0},       // the environment is nearer
        {{-1.0f, 3.0f, kuSource + 1, 2}, false, false, 0, 0}, // not an object nor a container
        {{-1.0f, 3.0f, kuSource, 2}, false, false, 0, 0}, // the ignored guid counts for nothing
        {{-1.0f, 3.0f, 300u, -1}, false, false, 0, 0},    // an object hit on no element
        {{4.0f, 3.0f, 300u, 2}, true, true, 1, 0},        // entities skipped
        {{-1.0f, -1.0f, 0u, 0}, false, false, 0, 0},      // nothing
    };
    for (Case const& rxCase : axCases)
    {
        g_xLineWorld = rxCase.xWorld;
        m_xNeighbours.m_xEnvironment.clear();
        m_xNeighbours.m_xVictims.clear();
        // The line starts at the origin, runs 10 along +z and passes a factor of 0.5, which scales
        // the blast's 100 damage and 10 impulse to 50 and 5. A hit on the environment alone also
        // counts as damage and returns true.
        EXPECT_EQ(m_xBlast.LOSTest(Tolva_Vector_3(), Tolva_Vector_3(0.0f, 0.0f, 1.0f), 10.0f, 0.5f, rxCase.bSkipEntities), rxCase.bDamaged)
            << rxCase.xWorld.fEnvironment << " " << rxCase.xWorld.fEntity;
        EXPECT_EQ(m_xNeighbours.m_xEnvironment.size(), rxCase.uEnvironmentHits);
        EXPECT_EQ(m_xNeighbours.m_xVictims.size(), rxCase.uVictims);
        if (!m_xNeighbours.m_xVictims.empty())
        {
            ZT_EntityDamage_RequestVictim const& rxVictim = m_xNeighbours.m_xVictims[0].xVictim;
            EXPECT_FLOAT_EQ(rxVictim.m_fDamage, 50.0f);
            EXPECT_FLOAT_EQ(rxVictim.m_fImpulse, 5.0f);
            // With a unit direction from the origin, the hit position is simply the hit distance
            // along z.
            EXPECT_EQ(rxVictim.m_xPosition, Tolva_Vector_3(0.0f, 0.0f, 3.0f));
            EXPECT_EQ(rxVictim.m_iHitElement, 2);
            EXPECT_EQ(rxVictim.m_ucAttackType, ZT_ATTACK_TYPE_STANDARD);
            EXPECT_FLOAT_EQ(m_xNeighbours.m_xVictims[0].fDelay, -1.0f); // applied at once
        }
        if (!m_xNeighbours.m_xEnvironment.empty())
        {
            ZT_EntityDamage_AreaEnvironment const& rxHit = m_xNeighbours.m_xEnvironment[0];
            EXPECT_EQ(rxHit.m_xPosition, Tolva_Vector_3(0.0f, 0.0f, rxCase.xWorld.fEnvironment));
            EXPECT_EQ(rxHit.m_uMaterialHash, 0xABu);
            EXPECT_EQ(rxHit.m_uInstigatorGuid, 999u);
            // For a line the header carries the source, whereas a blast's environment hit carries
            // the instigator in the same place.
            EXPECT_EQ(rxHit.m_auHeader[1], kuSource);
        }
    }
    Tolva_LOS::s_xPopulations = xSaved;
    g_xLineWorld = LineWorld();
}

// The impulse blueprint 0xB1 as the engine's radial force reads it.
class BlastImpulses : public Tolva_Entity_WorldObjects
{
public:
    bool FillImpulseFromBlueprint(unsigned int uHash, ApplyForceMsg_ImpulseData& rxData) override
    {
        // Any other hash is refused and leaves rxData untouched.
        if (uHash != 0xB1u)
            return false;
        rxData.m_fInnerDamage = 60.0f;
        rxData.m_fInnerDistance = 1.0f;
        rxData.m_fOuterDistance = 5.0f;
        rxData.m_fRadius = 5.0f;
        rxData.m_fInnerImpulse = 2.0f;
        rxData.m_uBlueprintHash = uHash;
        return true;
    }
};

// Message words are unsigned integers, so a float travels as its bit pattern. Copying the bytes
// keeps that pattern, where a cast would convert the value: 1.5 would become 1.
unsigned int Bits(float f)
{
    unsigned int u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

TEST_F(ZT_EntityDamage_RequestRadialTest, OnceInstalledTheEngineRadialForceMessageBecomesABlast)
{
    BlastImpulses xImpulses;
    // xImpulses is a local object, so this pointer is cleared again at the end of the test.
    Tolva_Entity_System::SetWorldObjects(&xImpulses);
    Tolva_Physics_QueryTestScene::Scene xScene;
    Object(90, 0.5f);
    xScene.AddBox(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.5f, 0.5f, 0.5f)).SetAssociatedEntityGuid(90);
    // 216: centre, impulse blueprint, excluded guid, target guid (999: all).
    unsigned int auWords[6] = {Bits(0.0f), Bits(0.0f), Bits(0.0f), 0xB1u, 999u, 999u};
    Tolva_Message xMessage;
    xMessage.usMsgID = 216;
    // The entity guid of the message becomes the source of the blast.
    xMessage.uEntityGuid = kuSource;
    xMessage.pData = auWords;
    xMessage.uDataSize = sizeof auWords;

    // Installs the hook through which the engine's handler hands the message to the blast code. It
    // has to be in place before the message is handled.
    ZT_EntityDamage_RequestRadial::InstallEngineRadialForce();
    EXPECT_TRUE(Tolva_Entity_System::HandleRadialForceMessage(&xMessage));
    ASSERT_EQ(m_xNeighbours.m_xVictims.size(), 1u);
    EXPECT_EQ(m_xNeighbours.m_xVictims[0].xVictim.m_uVictimGuid, 90u);
    EXPECT_FLOAT_EQ(m_xNeighbours.m_xVictims[0].xVictim.m_fDamage, 60.0f);
    EXPECT_FLOAT_EQ(m_xNeighbours.m_xVictims[0].xVictim.m_fImpulse, 2.0f);
    // A force that arrives as a message is a complete blast, so it sends its environment hit as
    // well.
    EXPECT_EQ(m_xNeighbours.m_xEnvironment.size(), 1u);

    // Taken away, the engine answers by itself again.
    ZT_EntityDamage_RequestRadial::RemoveEngineRadialForce();
    EXPECT_EQ(Tolva_Entity_System::s_pfnProjectApplyRadialForceMessage, nullptr);
    EXPECT_TRUE(Tolva_Entity_System::HandleRadialForceMessage(&xMessage));
    // The engine still handles the message, but no blast results and the victim count stays at
    // one.
    EXPECT_EQ(m_xNeighbours.m_xVictims.size(), 1u);
    Tolva_Entity_System::SetWorldObjects(nullptr);
}

// The default hand-over of a blast's environment hit: the environment
// message goes to every client, whose client shows the effect where the
// blast is and starts its camera shake.
class ClientEffects : public ZT_Client_Neighbours
{
public:
    // These three answers are all false: the attacker is not the local player, no bullet camera is
    // running and nothing is culled, so none of them gives the client a reason to hold back an
    // effect.
    bool IsLocalPlayer(unsigned int) const override { return false; }
    bool IsLocalBulletCameraActive() const override { return false; }
    bool IsItemCulledByView(unsigned int) const override { return false; }
    void RegisterCollisionEffect(CollisionEffect const& rxEffect) override { m_xEffects.push_back(rxEffect); }
    void StartCameraShake(unsigned int uShakeHash, float const (&afPosition)[3]) override
    {
        m_xShakes.push_back(uShakeHash);
        m_xShakePositions.emplace_back(afPosition[0], afPosition[1], afPosition[2]);
    }
    std::vector<CollisionEffect> m_xEffects;
    std::vector<unsigned int> m_xShakes;
    std::vector<Tolva_Vector_3> m_xShakePositions;
};

struct Delivered
{
    unsigned short usID;
    unsigned int uTarget, uSender;
};
// Global because the network takes a plain function as its client handler. The fixture and each
// case clear it.
inline std::vector<Delivered> g_xDelivered;

bool ToTheClient(Tolva_Message const* pxMessage)
{
    // Notes the message before passing it on, so a delivery is recorded even if the client does
    // not handle it.
    g_xDelivered.push_back({pxMessage->usMsgID, pxMessage->uTargetGuid, pxMessage->uEntityGuid});
    return ZT_Client::MessageHandler(pxMessage);
}

// Everything but the environment hit is recorded as before.
class DefaultEnvironmentNeighbours : public RecordingNeighbours
{
public:
    void SendEnvironment(ZT_EntityDamage_AreaEnvironment const& rxHit) override
    {
        // The qualified call runs the default implementation of the interface and bypasses the
        // recorder, so m_xEnvironment stays empty and the hit goes out as a message.
        ZT_EntityDamage_AreaNeighbours::SendEnvironment(rxHit);
    }
};

class ZT_EntityDamage_AreaEnvironmentTest : public ZT_EntityDamage_RequestRadialTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because it installs its own recorder, which the next line
        // replaces. Tests of this fixture must therefore look at m_xDefault and not at
        // m_xNeighbours.
        ZT_EntityDamage_RequestRadialTest::SetUp();
        ZT_EntityDamage_RequestSpatial::SetNeighbours(&m_xDefault);
        ZT_Client_Neighbours::Install(&m_xClient);
        ZT_MessageBuffer::Test_Reset();
        g_xDelivered.clear();
        Tolva_Network::Initialise(false, true, &AnyServerMessage, &ToTheClient, 1, 1, 1, nullptr);
        Tolva_Network::SetProjectServerMessageHandler(&AnyServerMessage);
    }
    void TearDown() override
    {
        ZT_MessageBuffer::Test_Reset();
        Tolva_Network::Test_Reset();
        ZT_Client_Neighbours::Install(nullptr);
        g_xDelivered.clear();
        // The base tear-down comes last, after the client, network and message buffer have been
        // reset. It also clears the neighbours pointer, which at this point refers to m_xDefault.
        ZT_EntityDamage_RequestRadialTest::TearDown();
    }
    DefaultEnvironmentNeighbours m_xDefault;
    ClientEffects m_xClient;
};

TEST_F(ZT_EntityDamage_AreaEnvironmentTest, ABlastsEnvironmentHitReachesTheClientsEffectAndShake)
{
    struct Case
    {
        char const* szName;
        bool bCylinder;
        unsigned int uShake;
        float fDirectionY;  // the effect's direction: the world's down, or up for a cylinder
    };
    Case const axCases[] = {
        {"a blast with a camera shake", false, 0x5AC3u, 1.0f},
        {"a blast without one", false, 0u, 1.0f},
        {"a cylinder", true, 0x77u, -1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xClient.m_xEffects.clear();
        m_xClient.m_xShakes.clear();
        m_xClient.m_xShakePositions.clear();
        g_xDelivered.clear();
        ZT_EntityDamage_RequestCylindrical xCylinder;
        // The cylinder and the test's blast are sibling classes with no common type of their own,
        // so one side is cast to the shared base. The reference then lets the rest of the loop
        // treat both alike.
        ZT_EntityDamage_RequestRadial& rxBlast = rxCase.bCylinder ? xCylinder : static_cast<ZT_EntityDamage_RequestRadial&>(m_xBlast);
        if (rxCase.bCylinder)
        {
            // The cylinder is new in each case and has none of the fixture's values, so its size
            // and guids are set here; the blast has them from SetUp.
            xCylinder.m_fOuterRadius = 3.0f;
            xCylinder.m_fHalfHeight = 1.0f;
            xCylinder.m_uInstigatorGuid = kuInstigator;
            xCylinder.m_uSourceGuid = kuSource;
        }
        rxBlast.m_uEffectHash = 0xEFFEu;
        rxBlast.m_uCameraShakeHash = rxCase.uShake;
        rxBlast.m_xCentre = Tolva_Vector_3(4.0f, 1.5f, -2.0f);
        // The result is not checked: no targets are placed, and the environment hit is sent
        // regardless.
        rxBlast.Apply();

        // Given to this machine's client (the clients' handler), from the
        // instigator.
        ASSERT_EQ(g_xDelivered.size(), 1u);
        // The mask drops the lowest bit of the message id, so the comparison holds whether or not
        // that bit is set.
        EXPECT_EQ(g_xDelivered[0].usID & 0xFFFEu, ZT_MessageBuffer::kusMsgApplyToEnvironment);
        EXPECT_EQ(g_xDelivered[0].uTarget, static_cast<unsigned int>(TOLVA_MSGTARGET_CLIENT));
        EXPECT_EQ(g_xDelivered[0].uSender, kuInstigator);
        ASSERT_EQ(m_xClient.m_xEffects.size(), 1u);
        ZT_Client_Neighbours::CollisionEffect const& rxEffect = m_xClient.m_xEffects[0];
        EXPECT_EQ(rxEffect.uEffectHash, 0xEFFEu);
        EXPECT_EQ(rxEffect.uAttackerGuid, kuInstigator);
        EXPECT_FLOAT_EQ(rxEffect.afPosition[0], 4.0f);
        EXPECT_FLOAT_EQ(rxEffect.afPosition[1], 1.5f);
        EXPECT_FLOAT_EQ(rxEffect.afPosition[2], -2.0f);
        EXPECT_FLOAT_EQ(rxEffect.afDirection[1], rxCase.fDirectionY);
        // A shake hash of 0 must start no shake, while the effect is expected in every case.
        EXPECT_EQ(m_xClient.m_xShakes, rxCase.uShake ? std::vector<unsigned int>{rxCase.uShake} : std::vector<unsigned int>{});
        if (rxCase.uShake)
            EXPECT_EQ(m_xClient.m_xShakePositions[0], rxBlast.m_xCentre);
    }
    EXPECT_TRUE(m_xDefault.m_xEnvironment.empty()); // none was kept back
}
} // namespace zt_entitydamage_requestradial_test
