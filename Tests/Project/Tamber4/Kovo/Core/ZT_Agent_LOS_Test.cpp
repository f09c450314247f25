#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"

#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace agent_los_test
{
constexpr unsigned int kuOwner = 5542;
constexpr unsigned int kuTarget = 5543;
constexpr unsigned int kuLinkedBody = 5544;
using Record = ZT_ProxyEntityData;

// The world the rays see: an optional wall (environment) and an optional
// entity, each at a distance along any ray.
struct World
{
    static inline float s_fWall = -1.0f;
    static inline float s_fEntity = -1.0f;
    static inline unsigned int s_uEntityGuid = 0;
    static inline std::vector<float> s_afRayLengths;
    static bool Environment(Tolva_LOS_InputData const* pxRay, Tolva_LOS_OutputData* pxHit)
    {
        s_afRayLengths.push_back(pxRay->fReach);
        if (s_fWall < 0.0f || s_fWall >= pxHit->fHitDistance)
            return false;
        pxHit->fHitDistance = s_fWall;
        pxHit->ucEnvironmentHit = 1;
        return true;
    }
    static bool Nothing(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
    static bool Entities(Tolva_LOS_InputData const*, Tolva_LOS_OutputData* pxHit)
    {
        if (s_fEntity < 0.0f || s_fEntity >= pxHit->fHitDistance)
            return false;
        pxHit->fHitDistance = s_fEntity;
        pxHit->uHitGuid = s_uEntityGuid;
        pxHit->ucEnvironmentHit = 0;
        return true;
    }
};

class Links : public Kovo_Project_Neighbours
{
public:
    unsigned int GetLinkedActorGuid(unsigned int uGuid) override { return uGuid == kuLinkedBody ? kuTarget : 999; }
    bool CrossesVisionRestriction(Tolva_Vector_3 const&, Tolva_Vector_3 const&) override { return m_bRestricted; }
    float GetIgnoreNudgeTime() override { return 1.0f; }
    bool m_bRestricted = false;
};

class ZT_Agent_LOSTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_xSaved = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &World::Environment;
        Tolva_LOS::s_xPopulations.pfnInstances = &World::Nothing;
        Tolva_LOS::s_xPopulations.pfnEntities = &World::Entities;
        World::s_fWall = World::s_fEntity = -1.0f;
        World::s_afRayLengths.clear();
        Kovo_Project_Neighbours::Install(&m_xLinks);
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        rxTable.Reset();
        m_pxOwner = rxTable.AllocateProxyEntityData();
        m_pxTarget = rxTable.AllocateProxyEntityData();
        m_pxOwner->m_uGuid = kuOwner;
        m_pxTarget->m_uGuid = kuTarget;
        // Ten metres apart along x, eyes at 1.6 m (y is down), the owner
        // looking along +x.
        m_pxOwner->m_axViewpoints[0] = {Tolva_Vector_3(0, -1.6f, 0), Tolva_Matrix_3x3(), true};
        m_pxOwner->m_axViewpoints[0].m_xOrientation[2] = 1.0f;
        m_pxOwner->m_axViewpoints[0].m_xOrientation[8] = 0.0f;
        m_pxOwner->m_xPrimaryMarkerPosition = Tolva_Vector_3(0, -1.4f, 0);
        m_pxTarget->m_axViewpoints[0] = {Tolva_Vector_3(10, -1.6f, 0), Tolva_Matrix_3x3(), true};
        m_pxTarget->m_xChestPosition = Tolva_Vector_3(10, -1.3f, 0);
        rxTable.Publish(*m_pxOwner);
        rxTable.Publish(*m_pxTarget);
    }
    void TearDown() override
    {
        ZT_Collection_ProxyEntityTable::Get().Reset();
        Kovo_Project_Neighbours::Install(nullptr);
        Tolva_LOS::s_xPopulations = m_xSaved;
    }
    // The tests one agent runs over uRuns calls.
    static std::vector<unsigned int> TestsRun(ZT_Agent_LOS& rxAgent, unsigned int uRuns)
    {
        std::vector<unsigned int> auTests;
        for (unsigned int u = 0; u < uRuns; ++u)
        {
            auTests.push_back(rxAgent.GetCurrentTest());
            rxAgent.Execute();
        }
        return auTests;
    }

    Tolva_LOS::Populations m_xSaved{};
    Links m_xLinks;
    Record* m_pxOwner = nullptr;
    Record* m_pxTarget = nullptr;
};

TEST_F(ZT_Agent_LOSTest, TestsCycleByWhatTheOwnerHasAndItsCombatState)
{
    // An actor out of combat against a target not yet hunted: 0, 1, 2 only.
    ZT_Agent_LOS xActor(ZT_Agent_LOS::kusActorClass);
    xActor.SetGuids(kuOwner, kuTarget);
    EXPECT_EQ(TestsRun(xActor, 6), (std::vector<unsigned int>{0, 1, 2, 0, 1, 2}));
    // In combat, with the target hunted: every valid test, 3 and 5 skipped.
    m_pxOwner->m_uFlags |= Record::kuFlagInCombat;
    m_pxOwner->m_axViewpoints[1].m_bActive = true;
    m_pxTarget->m_ucLKPState = 3;
    // (The index before each run: from 3 the run does 4, from 5 it does 6.)
    EXPECT_EQ(TestsRun(xActor, 6), (std::vector<unsigned int>{0, 1, 2, 3, 5, 0}));
    EXPECT_EQ(xActor.GetCurrentTest(), 1u);

    // A vehicle-like owner with no active viewpoint and no weapon line has no
    // valid test: it never casts and keeps its index.
    m_pxOwner->m_axViewpoints[0].m_bActive = m_pxOwner->m_axViewpoints[1].m_bActive = false;
    m_pxOwner->m_uNumWeaponLines = 0;
    ZT_Agent_LOS xNone(0x8016);
    xNone.SetGuids(kuOwner, kuTarget);
    World::s_afRayLengths.clear();
    EXPECT_EQ(TestsRun(xNone, 3), (std::vector<unsigned int>{0, 0, 0}));
    EXPECT_TRUE(World::s_afRayLengths.empty());
    // A target not in the snapshot: nothing happens at all.
    ZT_Agent_LOS xMissing(ZT_Agent_LOS::kusActorClass);
    xMissing.SetGuids(kuOwner, 5549);
    xMissing.Execute();
    EXPECT_EQ(xMissing.GetCurrentTest(), 0u);
    EXPECT_EQ(xMissing.GetRaysCast(), 0u);
}

TEST_F(ZT_Agent_LOSTest, RayResultsByWhatTheyHit)
{
    struct Case
    {
        char const* szWhat;
        float fWall, fEntity;
        unsigned int uEntity;
        Tolva_Vector_3 xTargetEyes;
        bool bCast, bVisible;
    };
    Case const axCases[] = {
        {"clear", -1, -1, 0, Tolva_Vector_3(10, -1.6f, 0), true, true},
        {"a wall", 4, -1, 0, Tolva_Vector_3(10, -1.6f, 0), true, false},
        {"another entity", -1, 5, 5548, Tolva_Vector_3(10, -1.6f, 0), true, false},
        {"the target's own linked body", -1, 5, kuLinkedBody, Tolva_Vector_3(10, -1.6f, 0), true, true},
        {"250 m away", -1, -1, 0, Tolva_Vector_3(250, -1.6f, 0), false, false},
        {"at the owner's eyes", -1, -1, 0, Tolva_Vector_3(0, -1.6f, 0), false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        World::s_fWall = rxCase.fWall;
        World::s_fEntity = rxCase.fEntity;
        World::s_uEntityGuid = rxCase.uEntity;
        m_pxTarget->m_axViewpoints[0].m_xPosition = rxCase.xTargetEyes;
        ZT_Agent_LOS xAgent(ZT_Agent_LOS::kusActorClass);
        xAgent.SetGuids(kuOwner, kuTarget);
        xAgent.Execute();   // test 0, eyes to eyes
        EXPECT_EQ(xAgent.GetRaysCast(), rxCase.bCast ? 1u : 0u);
        EXPECT_EQ(xAgent.GetResult(0).bVisible, rxCase.bVisible);
        EXPECT_EQ(xAgent.GetVisionDistanceToTarget(0), rxCase.bVisible ? (rxCase.fEntity > 0 ? 5.0f : 10.0f) : 1e30f);
        EXPECT_EQ(xAgent.GetCurrentTest(), 1u) << "advanced whether cast or not";
    }
}

// Eyes-to-eyes seen, eyes-to-chest blocked: the distance prefers the eyes,
// the pass prefers the chest and takes the eyes only from a target aiming
// visibly.
TEST_F(ZT_Agent_LOSTest, VisionPrefersEyesForDistanceAndChestForPassing)
{
    m_pxTarget->m_uFlags |= Record::kuFlagAimingVisibly;
    ZT_Agent_LOS xAgent(ZT_Agent_LOS::kusActorClass);
    xAgent.SetGuids(kuOwner, kuTarget);
    xAgent.Execute();   // 0: clear
    World::s_fWall = 3.0f;
    xAgent.Execute();   // 1: blocked
    EXPECT_FLOAT_EQ(xAgent.GetVisionDistanceToTarget(0), 10.0f);
    EXPECT_TRUE(xAgent.HasLOSPassed(0)) << "the eyes count for a target aiming visibly";
    m_pxTarget->m_uFlags &= ~Record::kuFlagAimingVisibly;
    xAgent.Execute();   // 2: the flag is read again
    EXPECT_FALSE(xAgent.HasLOSPassed(0)) << "otherwise only the chest";
    EXPECT_FALSE(xAgent.HasLOSPassed(1));
    EXPECT_FALSE(xAgent.HasLOSPassed(7));
    EXPECT_NEAR(xAgent.GetFacingCosine(), 1.0f, 0.01f);
}

TEST_F(ZT_Agent_LOSTest, RestrictionHoldsUntilTheTargetHasMovedLongerThanTheNudgeTime)
{
    m_xLinks.m_bRestricted = true;
    m_pxTarget->m_uStance = 0;
    ZT_Agent_LOS xAgent(ZT_Agent_LOS::kusActorClass);
    xAgent.SetGuids(kuOwner, kuTarget);
    xAgent.Execute();   // test 0 (aiming visibly is off): nothing decided
    xAgent.Execute();   // test 1 decides
    EXPECT_TRUE(xAgent.IsVisionRestricted());
    EXPECT_FLOAT_EQ(xAgent.GetVisionScale(), 0.5f);
    Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
    xAgent.Execute();
    EXPECT_TRUE(xAgent.IsVisionRestricted()) << "standing still";
    m_pxTarget->m_uMovementSpeed = 1;
    m_pxTarget->m_fLastStillTime = 9.5f;   // moving for half a second
    xAgent.Execute();
    EXPECT_TRUE(xAgent.IsVisionRestricted());
    m_pxTarget->m_fLastStillTime = 5.0f;   // moving for 5 s
    xAgent.Execute();
    EXPECT_FALSE(xAgent.IsVisionRestricted());
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
}

// The aim point's jitter comes from the job's own generator: the same pair
// aims the same whatever the shared generator did meanwhile.
TEST_F(ZT_Agent_LOSTest, AimPointJitterIsTheJobsOwn)
{
    m_pxOwner->m_uFlags |= Record::kuFlagInCombat;
    m_pxTarget->m_ucLKPState = 3;
    m_pxTarget->m_xLastKnownPosition = Tolva_Vector_3(10, 0, 0);
    auto const Aim = [&](unsigned int uSharedDraws) {
        for (unsigned int u = 0; u < uSharedDraws; ++u)
            Tolva_Random::s_xSharedGenerator.Step();
        ZT_Agent_LOS xAgent(ZT_Agent_LOS::kusActorClass);
        xAgent.SetGuids(kuOwner, kuTarget);
        for (unsigned int u = 0; u < 7; ++u)
            xAgent.Execute();   // 0-5 (3 and 5 invalid are skipped), then 6
        Tolva_Vector_3 xAim;
        EXPECT_TRUE(xAgent.IsShootingTargetValid());
        EXPECT_TRUE(xAgent.GetShootingTargetPosition(xAim));
        EXPECT_FLOAT_EQ(xAgent.GetAimSpread(), 0.05f);
        return xAim;
    };
    Tolva_Vector_3 const xFirst = Aim(0);
    Tolva_Vector_3 const xSecond = Aim(17);
    EXPECT_EQ(xFirst.x, xSecond.x);
    EXPECT_EQ(xFirst.y, xSecond.y);
    EXPECT_EQ(xFirst.z, xSecond.z);
    EXPECT_LT(xFirst.y, 0.0f) << "raised above the last known position";
}
} // namespace agent_los_test
