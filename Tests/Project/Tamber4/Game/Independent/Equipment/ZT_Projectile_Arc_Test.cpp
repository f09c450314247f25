#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Projectile_Arc.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/PhysicsObject/ZT_ClientEntity_PhysicsObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cmath>
#include <vector>

namespace zt_projectile_arc_test
{
using Arc = ZT_Projectile_Arc;

// A floor at height m_fFloor (y down): a sweep that reaches it stops there
// with an upward normal; every sweep is counted. Entities at the landing
// point block it when m_bBlocking.
struct Floor final : ZT_Projectile_Arc_Neighbours
{
    int PlayerPhysicsHandle() const override { return 7; }
    Tolva_Physics_MovementQuery_Results Sweep(Tolva_Physics_MovementQuery const& rxQuery) const override
    {
        Tolva_Physics_MovementQuery_Results rxResults;
        ++m_uSweeps;
        m_iIgnored = rxQuery.GetHandleToIgnore();
        Tolva_Vector_3 const xStart(rxQuery.GetStartPosition()), xMove(rxQuery.GetDisplacement());
        float fFraction = 1.0f;
        bool bHit = false;
        if (xStart.y + xMove.y >= m_fFloor && xMove.y > 0.0f)
        {
            fFraction = std::clamp((m_fFloor - xStart.y) / xMove.y, 0.0f, 1.0f);
            bHit = true;
        }
        rxResults.m_xMovement = Tolva_AVector3(xMove * fFraction);
        rxResults.m_xFinalPosition = Tolva_AVector3(xStart + xMove * fFraction);
        rxResults.m_xCollisionNormal = bHit ? Tolva_AVector3(0.0f, -1.0f, 0.0f) : Tolva_AVector3(0.0f, 0.0f, 0.0f);
        return rxResults;
    }
    bool IsLandingBlocked(Tolva_Vector_3 const& rxAt, float fRadius) const override
    {
        m_xAskedAt = rxAt;
        m_fAskedRadius = fRadius;
        return m_bBlocking;
    }
    float m_fFloor = 1e9f;
    bool m_bBlocking = false;
    mutable unsigned int m_uSweeps = 0;
    mutable int m_iIgnored = 0;
    mutable Tolva_Vector_3 m_xAskedAt;
    mutable float m_fAskedRadius = 0.0f;
};

class ZT_ProjectileArcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_Projectile_Arc_Neighbours::Set(&m_xFloor);
        Tolva_TimersTestAccess::SetGameTime(0.075f);
        m_xData.m_fGravity = 10.0f;
        m_xData.m_fTriggerTimer = 5.0f;
        m_xData.m_afLanding[0] = 0.5f;
    }
    void TearDown() override
    {
        ZT_Projectile_Arc_Neighbours::Set(nullptr);
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    // y = 5 t^2 from the origin, 1 a second along x.
    void Launch(Arc& rxArc, Tolva_Vector_3 const& rxVelocity = Tolva_Vector_3(1.0f, 0.0f, 0.0f))
    {
        rxArc.SetLaunchParameters(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), rxVelocity);
        rxArc.SetFadeState(Arc::FADE_IN, 0.01f);
    }

    Floor m_xFloor;
    ZT_Projectile_Arc_Data m_xData;
};

// The flight's time to the hit gives the point count: ceil(time / 0.08) + 1
// within 35 to 45; the last point is the landing on the floor.
TEST_F(ZT_ProjectileArcTest, PointsFollowTheFlightTime)
{
    struct Case
    {
        float m_fHitAt;
        unsigned int m_uPoints;
    };
    Case const axCases[] = {{1.3f, 35}, {3.0f, 39}, {4.0f, 45}};
    for (Case const& rxCase : axCases)
    {
        m_xFloor.m_fFloor = 5.0f * rxCase.m_fHitAt * rxCase.m_fHitAt;
        Arc xArc(&m_xData);
        Launch(xArc);
        xArc.Update();
        EXPECT_NEAR(xArc.GetSweepTime(), rxCase.m_fHitAt, 0.02f) << rxCase.m_fHitAt;
        ASSERT_EQ(xArc.GetPointCount(), rxCase.m_uPoints) << rxCase.m_fHitAt;
        EXPECT_NEAR(xArc.GetPoint(rxCase.m_uPoints - 1).y, m_xFloor.m_fFloor, 1e-3f);
        EXPECT_FLOAT_EQ(xArc.GetLandingNormal().y, -1.0f);
        float const fMid = xArc.GetSweepTime() * 10.0f / static_cast<float>(rxCase.m_uPoints - 1);
        EXPECT_NEAR(xArc.GetPoint(10).x, fMid, 1e-4f) << "points are evenly timed along the flight";
        EXPECT_NEAR(xArc.GetPoint(10).y, 5.0f * fMid * fMid, 1e-3f);
    }
    EXPECT_EQ(m_xFloor.m_iIgnored, 7) << "the sweep ignores the player's body";
}

// The trigger timer caps the sweep: 0 and 12 both sweep 5 s (20 steps),
// 2 sweeps 2 s. Missing everything, the arc ends on a copy of its
// second-to-last point, shows no landing normal and asks about entities at
// the launch point.
TEST_F(ZT_ProjectileArcTest, TriggerTimerCapsTheSweep)
{
    struct Case
    {
        float m_fTimer;
        float m_fSweep;
        unsigned int m_uSweeps;
    };
    Case const axCases[] = {{0.0f, 5.0f, 20}, {12.0f, 5.0f, 20}, {2.0f, 2.0f, 8}, {-1.0f, 5.0f, 20}};
    for (Case const& rxCase : axCases)
    {
        m_xData.m_fTriggerTimer = rxCase.m_fTimer;
        m_xFloor.m_uSweeps = 0;
        Arc xArc(&m_xData);
        Launch(xArc);
        xArc.Update();
        EXPECT_FLOAT_EQ(xArc.GetSweepTime(), rxCase.m_fSweep) << rxCase.m_fTimer;
        EXPECT_EQ(m_xFloor.m_uSweeps, rxCase.m_uSweeps) << rxCase.m_fTimer;
        unsigned int const n = xArc.GetPointCount();
        EXPECT_FLOAT_EQ(xArc.GetPoint(n - 1).y, xArc.GetPoint(n - 2).y);
        EXPECT_EQ(xArc.GetLandingNormal().MagnitudeSqd(), 0.0f);
        EXPECT_EQ(m_xFloor.m_xAskedAt.MagnitudeSqd(), 0.0f) << "the blocked test at the launch point";
    }
}

// A flight that does not move (no speed, gravity or push) stops at its first
// step instead of dividing by the step's zero length: no sweep, time 0, every
// point at the launch point.
TEST_F(ZT_ProjectileArcTest, UnmovedStepStopsTheSweep)
{
    m_xData.m_fGravity = 0.0f;
    Arc xArc(&m_xData);
    Launch(xArc, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    xArc.Update();
    EXPECT_EQ(m_xFloor.m_uSweeps, 0u);
    EXPECT_EQ(xArc.GetSweepTime(), 0.0f);
    ASSERT_EQ(xArc.GetPointCount(), Arc::kuMinPoints);
    for (unsigned int u = 0; u < xArc.GetPointCount(); ++u)
        EXPECT_TRUE(std::isfinite(xArc.GetPoint(u).x) && xArc.GetPoint(u).MagnitudeSqd() == 0.0f) << u;
}

// Blocked comes from the landing point (with the type's radius) when the
// arc is shown; while it fades out the points and the blocked flag stay and
// the alpha falls by the game time over 0.75 s.
TEST_F(ZT_ProjectileArcTest, FadingKeepsPointsAndBlocked)
{
    m_xFloor.m_fFloor = 20.0f;
    m_xFloor.m_bBlocking = true;
    Arc xArc(&m_xData);
    Launch(xArc);
    xArc.Update();
    EXPECT_TRUE(xArc.IsBlocked());
    EXPECT_FLOAT_EQ(m_xFloor.m_fAskedRadius, 0.5f);
    EXPECT_NEAR(m_xFloor.m_xAskedAt.y, 20.0f, 1e-3f);
    EXPECT_NEAR(xArc.GetAlpha(), 0.11f, 1e-5f);
    unsigned int const uPoints = xArc.GetPointCount();
    Tolva_Vector_3 const xLast = xArc.GetPoint(uPoints - 1);

    m_xFloor.m_bBlocking = false;
    m_xFloor.m_fFloor = 1e9f;
    xArc.SetFadeState(Arc::FADE_OUT, 0.5f);
    xArc.Update();
    EXPECT_TRUE(xArc.IsBlocked()) << "fading keeps the blocked flag";
    EXPECT_EQ(xArc.GetPointCount(), uPoints);
    EXPECT_FLOAT_EQ(xArc.GetPoint(uPoints - 1).y, xLast.y);
    EXPECT_NEAR(xArc.GetAlpha(), 0.4f, 1e-5f);
    xArc.SetFadeState(Arc::FADE_HIDDEN, 0.5f);
    xArc.Update();
    EXPECT_EQ(xArc.GetAlpha(), 0.0f);
}

// Position at time: s + v t + t^2 / 2 (a v/|v| + (0, g, 0)).
TEST_F(ZT_ProjectileArcTest, PositionAtTime)
{
    Tolva_Vector_3 const xAt = Arc::GetArcPosAtTime(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Vector_3(0.0f, 0.0f, 2.0f), 2.0f, 10.0f, 3.0f);
    EXPECT_FLOAT_EQ(xAt.x, 1.0f);
    EXPECT_FLOAT_EQ(xAt.y, 2.0f + 20.0f);
    EXPECT_FLOAT_EQ(xAt.z, 3.0f + 4.0f + 6.0f);
    Tolva_Vector_3 const xStill = Arc::GetArcPosAtTime(Tolva_Vector_3(), Tolva_Vector_3(), 1.0f, 0.0f, 3.0f);
    EXPECT_EQ(xStill.MagnitudeSqd(), 0.0f) << "no direction to push along";
}

// The launch velocity keeps the direction's yaw and holds its pitch to the
// limits: along +y (pitch -90 degrees) with minimum -1 and maximum 0.5 the
// pitch is raised to -1; along -y it is lowered to 0.5; a level aim keeps it.
TEST_F(ZT_ProjectileArcTest, VelocityPitchLimits)
{
    struct Case
    {
        Tolva_Vector_3 m_xDirection;
        float m_fPitch;
    };
    Case const axCases[] = {{Tolva_Vector_3(0.0f, 1.0f, 0.0f), -1.0f},
                            {Tolva_Vector_3(0.0f, -1.0f, 0.0f), 0.5f},
                            {Tolva_Vector_3(3.0f, 0.0f, 4.0f), 0.0f},
                            {Tolva_Vector_3(0.0f, -0.2f, 1.0f), std::asin(0.2f / std::sqrt(1.04f))}};
    for (Case const& rxCase : axCases)
    {
        Tolva_Vector_3 const xOut = Arc::AdjustVelocityForArc(rxCase.m_xDirection, 0.5f, -1.0f, 10.0f);
        float const fYaw = std::atan2(xOut.x, xOut.z);
        EXPECT_NEAR(xOut.y, -10.0f * std::sin(rxCase.m_fPitch), 1e-4f) << rxCase.m_fPitch;
        EXPECT_NEAR(std::sqrt(xOut.x * xOut.x + xOut.z * xOut.z), 10.0f * std::cos(rxCase.m_fPitch), 1e-4f);
        if (rxCase.m_xDirection.x != 0.0f)
        {
            EXPECT_NEAR(fYaw, std::atan2(3.0f, 4.0f), 1e-5f);
        }
    }
    Tolva_Vector_3 const xUp = Arc::AdjustVelocityForArc(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f, -1.0f, 1.0f);
    EXPECT_NEAR(xUp.y, 0.841f, 1e-3f);
    EXPECT_NEAR(std::sqrt(xUp.x * xUp.x + xUp.z * xUp.z), 0.540f, 1e-3f) << "0.540 (sin yaw, cos yaw) across";
    m_xData.m_afPitch[1] = -1.0f;
    m_xData.m_afPitch[2] = 0.5f;
    m_xData.m_fLaunchVelocity = 2.0f;
    EXPECT_NEAR(Arc::AdjustVelocityForArc(Tolva_Vector_3(0.0f, 1.0f, 0.0f), m_xData).y, 2.0f * 0.841f, 2e-3f);
}

// The landing test over the broad phase: a live client entity's body in the
// box blocks; no entity, a body flagged 0x0040 or 0x0200 (unless a trap's),
// an object flagged 0x2000, a physics prop without health or a body out of
// reach does not.
TEST(ZT_ProjectileArcLanding, BodiesThatBlock)
{
    using Body = Tolva_Physics_RigidBodyInstance;
    using Broadphase = Tolva_Physics_Broadphase_System;
    Body::Test_Reset();
    Broadphase::Test_Reset();
    Tolva_ClassifiedList_System::Initialise();
    auto pxObject = std::make_unique<ZT_ClientEntity_PhysicalObject>(ZT_ClientEntity_PhysicalObject::kusClassID, 4800u);
    ZT_ClientEntity_PhysicalObject& xObject = *pxObject;
    auto pxTrap = std::make_unique<ZT_ClientEntity_Trap>(4802u);
    auto pxLiveProp = std::make_unique<ZT_ClientEntity_PhysicsObject>(4803u);
    pxLiveProp->InitialiseHealth(1.0f);
    auto pxDeadProp = std::make_unique<ZT_ClientEntity_PhysicsObject>(4804u);
    struct Case
    {
        char const* m_szWhat;
        unsigned int m_uGuid;
        uint32_t m_uBodyFlags;
        unsigned int m_uObjectFlags;
        float m_fAt;
        bool m_bBlocked;
    };
    Case const axCases[] = {
        {"an entity's body", 4800u, 0, 0, 0.0f, true},       {"no entity", 999u, 0, 0, 0.0f, false},
        {"body flag 0x0040", 4800u, 0x0040, 0, 0.0f, false}, {"body flag 0x0200", 4800u, 0x0200, 0, 0.0f, false},
        {"object flag 0x2000", 4800u, 0, 0x2000, 0.0f, false}, {"out of reach", 4800u, 0, 0, 5.0f, false},
        {"no such entity", 4801u, 0, 0, 0.0f, false},        {"a trap's body flagged 0x0040", 4802u, 0x0040, 0, 0.0f, true},
        {"a live physics prop", 4803u, 0, 0, 0.0f, true},    {"a physics prop of health 0", 4804u, 0, 0, 0.0f, false},
    };
    ZT_Projectile_Arc_Neighbours const& rxDefault = ZT_Projectile_Arc_Neighbours::Get();
    for (Case const& rxCase : axCases)
    {
        Body::Test_Reset();
        Broadphase::Test_Reset();
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox({-0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f}));
        rxBody.InitialiseFromDefinition();
        Tolva_AVector3 const xCentre(10.0f + rxCase.m_fAt, 0.0f, 10.0f);
        Tolva_Physics_RigidBodyInstanceTestAccess::SetCentresOfMass(rxBody, xCentre, xCentre);
        rxBody.SetCollisionTestAABB(false);
        rxBody.SetFlags(rxBody.GetFlags() | rxCase.m_uBodyFlags);
        rxBody.SetAssociatedEntityGuid(rxCase.m_uGuid);
        xObject.SetObjectFlag(0x2000, rxCase.m_uObjectFlags != 0);
        Broadphase::AddObjectToDynamicBroadphase(&rxBody, true, true);
        EXPECT_EQ(rxDefault.IsLandingBlocked(Tolva_Vector_3(10.0f, 0.0f, 10.0f), 1.0f), rxCase.m_bBlocked) << rxCase.m_szWhat;
    }
    pxDeadProp.reset();
    pxLiveProp.reset();
    pxTrap.reset();
    pxObject.reset();
    Tolva_ClassifiedList_System::Shutdown();
    Body::Test_Reset();
    Broadphase::Test_Reset();
}
} // namespace zt_projectile_arc_test

#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail_Source.h"

namespace zt_projectile_arc_test
{
// By default the arc's points (and the placement line's) and alpha go to
// its effect's trail; a handle that no longer resolves is left alone.
TEST(ZT_ProjectileArcTrail, TheDefaultDrawsTheArcThroughTheEffectsTrail)
{
    Tolva_Resource_System::Initialise();
    Tolva_PFX_System::Initialise();
    auto* pxTrail = new Tolva_PFX_Trail_Template;
    pxTrail->m_fElementRate = 44.0f; // 45 elements
    Tolva_PFX_TrailTemplateStorage::GetResourceSet().AddResource(0xA1u, pxTrail);
    auto* pxTemplate = new Tolva_PFX_Effect_Template;
    pxTemplate->m_xSources.resize(1);
    pxTemplate->m_xSources[0].m_uTemplateHash = 0xA1u;
    pxTemplate->m_xSources[0].m_bTrailSource = true;
    Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(0xA2u, pxTemplate);
    unsigned int const uHandle = Tolva_PFX_System::CreateEffect(Tolva_Vector_3(), Tolva_Matrix_3x3(), 0xA2u, nullptr, 0xF, 0, nullptr);
    Tolva_PFX_Effect* pxEffect = Tolva_PFX_System::GetEffect(uHandle);
    ASSERT_NE(pxEffect, nullptr);
    Tolva_Vector_3 const axPoints[3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f}, {2.0f, 2.0f, 0.0f}};
    ZT_Projectile_Arc_Neighbours::Set(nullptr);
    ZT_Projectile_Arc_Neighbours::Get().SetTrail(uHandle, axPoints, 3, 0.25f);
    Tolva_PFX_Trail const* pxArc = static_cast<Tolva_PFX_Trail_Source*>(pxEffect->GetSource(0))->GetTrail(0);
    ASSERT_EQ(pxArc->GetNumElements(), 3u);
    EXPECT_EQ(pxArc->GetElements()[2].m_xPosition.y, 2.0f);
    EXPECT_EQ(pxArc->GetAlpha(), 0.25f);
    ZT_Projectile_Arc_Neighbours::Get().SetTrail(uHandle, axPoints, 0, 0.0f);
    EXPECT_EQ(pxArc->GetNumElements(), 0u) << "a hidden arc empties its trail";
    ZT_Projectile_Arc_Neighbours::Get().SetTrail(uHandle + 1, axPoints, 3, 1.0f);
    // The placement validity effects' line goes the same way; a null path keeps the trail.
    ZT_ItemPercept_Neighbours xPercept;
    xPercept.SetEffectTrail(uHandle, axPoints, 2, 1.0f);
    EXPECT_EQ(pxArc->GetNumElements(), 2u);
    xPercept.SetEffectTrail(uHandle, nullptr, 0, 0.0f);
    EXPECT_EQ(pxArc->GetNumElements(), 2u);
    EXPECT_EQ(pxArc->GetAlpha(), 0.0f);
    Tolva_PFX_System::Shutdown();
    Tolva_Resource_System::Shutdown();
}
} // namespace zt_projectile_arc_test
