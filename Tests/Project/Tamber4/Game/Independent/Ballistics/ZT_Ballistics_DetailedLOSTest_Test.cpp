/*
 * Fires a ray from the origin along +x at bodies made of slabs and checks what the detailed
 * line-of-sight test keeps of them. A slab is a stretch of the ray, so its numbers are directly
 * the distances expected in the results. The results build up in the test object: Reset and
 * ResetValues start a shot, and each ExecuteTest then offers one target, which replaces the stored
 * hit only if it is nearer. The surviving intersections are reduced to an initial attachment pair,
 * a body pair and a final attachment pair, held as pointers into the object's own list, which is
 * why copying and packing are tested as well.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Tests/Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_TestWorld.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_ballistics_detailedlostest_test
{
using namespace ZT_Ballistics_TestWorld;
using DLT = ZT_Ballistics_DetailedLOSTest;

// An intersection cut down to what the tables compare. The defaulted equality compares the
// distance exactly, so the value has to be rounded first.
struct Point
{
    float fDistance;
    bool bExit;
    bool bAttachment;
    bool operator==(Point const&) const = default;
};

std::vector<Point> Points(DLT const& rxTest)
{
    std::vector<Point> x;
    // Rounds to thousandths: a computed 9.9900003 becomes 9990 and then 9.99f, the same float as
    // the literal in the table. Adding 0.5 and truncating rounds correctly only for distances that
    // are not negative.
    for (ZT_Ballistics_SurfaceIntersection const& r : rxTest.GetValues().m_xIntersections)
        x.push_back({float(int(r.m_fDistance * 1000.0f + 0.5f)) / 1000.0f, r.m_bExit, r.m_bAttachment});
    return x;
}

// The 7 is the firer's guid; a target with the same guid is refused, as NearestEntityWins checks.
Tolva_LOS_InputData Request(float fReach = 100.0f)
{
    Tolva_LOS_InputData x;
    x.Initialise(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 7, fReach);
    // Added with |= so that the flags Initialise has set stay in place.
    x.uFlags |= Tolva_LOS_InputData::kuFlagDetailed | Tolva_LOS_InputData::kuFlagMotionCompensation;
    return x;
}

// The target only points at the body, so the body must outlive it. Health 100 makes it a living
// target, and its position is the front of the first bone, or 0 without bones.
DLT::Target Skinned(SlabBody& rxBody, unsigned int uGuid = 50)
{
    DLT::Target x;
    x.uGuid = uGuid;
    x.xPosition = Tolva_Vector_3(rxBody.m_axBones.empty() ? 0.0f : rxBody.m_axBones[0].fFrom, 0.0f, 0.0f);
    x.fHealth = 100.0f;
    x.uSurfaceTypeHash = 0xB0D1u;
    x.pxBody = &rxBody;
    return x;
}

// The body and attachment pairs a skinned test reduces its points to.
TEST(ZT_Ballistics_DetailedLOSTestTest, PairsFromBonesAndAttachments)
{
    struct Case
    {
        char const* szName;
        std::vector<SlabBody::Slab> axBones, axAttachments;
        std::vector<Point> axPoints;
        bool bInitial, bBody, bFinal;
    };
    // In the third row the bone runs from -10 to -9, behind the ray's start, so the body gives no
    // points and no body pair.
    Case const axCases[] = {
        // Overlapping bones: the first entry and the outermost exit.
        {"overlapping bones", {{10.0f, 10.5f, 0}, {10.3f, 10.8f, 1}}, {},
         {{10.0f, false, false}, {10.8f, true, false}}, false, true, false},
        // A helmet whose exit lies inside the head: a synthetic exit 0.01
        // in front of the head, the real one removed.
        {"helmet", {{10.0f, 10.3f, 0}}, {{9.9f, 10.05f, 0}},
         {{9.9f, false, true}, {9.99f, true, true}, {10.0f, false, false}, {10.3f, true, false}}, true, true, false},
        // An attachment alone: first and last record, an initial pair only.
        {"attachment alone", {{-10.0f, -9.0f, 0}}, {{5.0f, 5.2f, 0}},
         {{5.0f, false, true}, {5.2f, true, true}}, true, false, false},
        // A backpack behind the body: the final pair.
        {"backpack", {{10.0f, 10.4f, 0}}, {{10.5f, 10.7f, 0}},
         {{10.0f, false, false}, {10.4f, true, false}, {10.5f, false, true}, {10.7f, true, true}}, false, true, true},
    };
    for (Case const& c : axCases)
    {
        SlabBody xBody;
        xBody.m_axBones = c.axBones;
        xBody.m_axAttachments = c.axAttachments;
        DLT::Target xTarget = Skinned(xBody);
        // Where the first bone lies behind the start, 5 is used instead, the front of that row's
        // attachment, so that the target itself stays ahead of the ray.
        xTarget.xPosition = Tolva_Vector_3(c.axBones[0].fFrom > 0.0f ? c.axBones[0].fFrom : 5.0f, 0.0f, 0.0f);
        DLT xTest(true, true, Tolva_Vector_3(), 1000.0f);
        xTest.Reset(100.0f);
        xTest.ResetValues();
        Tolva_LOS_InputData const xRequest = Request();
        bool const bHit = xTest.ExecuteTest(&xRequest, xTarget);
        EXPECT_TRUE(bHit) << c.szName;
        EXPECT_EQ(c.axPoints, Points(xTest)) << c.szName;
        auto const& v = xTest.GetValues();
        EXPECT_EQ(c.bInitial, v.HasInitialPair()) << c.szName;
        EXPECT_EQ(c.bBody, v.HasBodyPair()) << c.szName;
        EXPECT_EQ(c.bFinal, v.HasFinalPair()) << c.szName;
        EXPECT_TRUE(v.m_bHit) << c.szName;
        EXPECT_EQ(50u, xTest.uHitGuid) << c.szName;
        // The best distance is that of the first point, even where it belongs to an attachment:
        // 9.9 for the helmet, not the head's 10.
        EXPECT_EQ(c.axPoints.front().fDistance, float(int(v.m_fBestDistance * 1000.0f + 0.5f)) / 1000.0f) << c.szName;
        // The count is back at 0 when each skin set for the test has been released.
        EXPECT_EQ(0, xBody.m_iSkinCalls) << c.szName;
        // Only the helmet row has both pairs, and so the synthetic exit at 10 - 0.01 = 9.99.
        if (v.HasInitialPair() && v.HasBodyPair())
        {
            // The synthetic exit faces back out of the helmet.
            EXPECT_EQ(1.0f, v.m_pxInitialAttachmentExit->m_xNormal.x);
            EXPECT_NEAR(9.99f, v.m_pxInitialAttachmentExit->m_xPosition.x, 1e-4f);
        }
    }
}

// A moving, living entity is tested where the bullet will find it (its
// velocity times the flight time to it); a dead one, or a bullet speed of
// 0, leads nothing.
TEST(ZT_Ballistics_DetailedLOSTestTest, LivingMoversAreLed)
{
    struct Case
    {
        float fHealth;
        float fBulletSpeed;
        bool bCompensate;
        float fDistance;
    };
    // 100 units at a speed of 1000 take 0.1 s, in which the target comes 1 unit closer: 99. The
    // time is taken to the place before leading; a flight time to 99 would give 99.01, outside the
    // tolerance. Each other row switches off one condition and stays at 100.
    for (Case const& c : {Case{100.0f, 1000.0f, true, 99.0f}, Case{0.0f, 1000.0f, true, 100.0f},
                          Case{100.0f, 0.0f, true, 100.0f}, Case{100.0f, 1000.0f, false, 100.0f}})
    {
        DLT::Target xTarget;
        xTarget.uGuid = 60;
        xTarget.xPosition = Tolva_Vector_3(100.0f, 0.0f, 0.0f);
        xTarget.xVelocity = Tolva_Vector_3(-10.0f, 0.0f, 0.0f); // coming closer: 1 unit in 0.1 s
        xTarget.fHealth = c.fHealth;
        // This target is given no body, so the hit comes from the ordinary test function.
        xTarget.pfnOrdinaryTest = &PlaneTest;
        xTarget.pEntity = &xTarget;
        DLT xTest(true, true, Tolva_Vector_3(), c.fBulletSpeed);
        Tolva_LOS_InputData xRequest = Request(200.0f);
        if (!c.bCompensate)
            xRequest.uFlags &= ~Tolva_LOS_InputData::kuFlagMotionCompensation;
        xTest.Reset(200.0f);
        xTest.ResetValues();
        EXPECT_TRUE(xTest.ExecuteTest(&xRequest, xTarget));
        EXPECT_NEAR(c.fDistance, xTest.fHitDistance, 1e-3f) << c.fHealth << " " << c.fBulletSpeed;
        // The stored entity position is the led one, in step with the hit distance.
        EXPECT_NEAR(c.fDistance, xTest.GetValues().m_xEntityPosition.x, 1e-3f);
        EXPECT_FALSE(xTest.GetValues().m_bHit); // the ordinary test is no detailed hit
    }
}

// Among the entities along the ray the nearest one's values survive,
// whichever is asked first; the firer is never hit.
TEST(ZT_Ballistics_DetailedLOSTestTest, NearestEntityWins)
{
    SlabBody xNear, xFar;
    xNear.m_axBones = {{30.0f, 30.5f, 0}};
    xFar.m_axBones = {{50.0f, 50.5f, 0}};
    for (bool bNearFirst : {true, false})
    {
        DLT xTest(true, true, Tolva_Vector_3(), 1000.0f);
        xTest.Reset(100.0f);
        xTest.ResetValues();
        Tolva_LOS_InputData const xRequest = Request();
        // The near body has guid 1 and the far one guid 2 in both orders, so the checks below need
        // no cases.
        DLT::Target const xA = Skinned(bNearFirst ? xNear : xFar, bNearFirst ? 1 : 2);
        DLT::Target const xB = Skinned(bNearFirst ? xFar : xNear, bNearFirst ? 2 : 1);
        xTest.ExecuteTest(&xRequest, xA);
        bool const bSecond = xTest.ExecuteTest(&xRequest, xB);
        // ExecuteTest returns true only when the target becomes the new best hit: the second one
        // does so when the far body was asked first.
        EXPECT_EQ(!bNearFirst, bSecond);
        EXPECT_EQ(1u, xTest.uHitGuid);
        EXPECT_FLOAT_EQ(30.0f, xTest.GetValues().m_pxBodyEntry->m_fDistance);
        // One entry and one exit: the losing body's points are neither kept nor added to.
        EXPECT_EQ(2u, xTest.GetValues().m_xIntersections.GetCount());
    }
    DLT xTest(true, true, Tolva_Vector_3(), 1000.0f);
    DLT::Target xFirer = Skinned(xNear, 7);
    Tolva_LOS_InputData const xRequest = Request();
    EXPECT_FALSE(xTest.ExecuteTest(&xRequest, xFirer));
    // The sphere rejects a body the ray passes by.
    DLT::Target xAside = Skinned(xNear, 3);
    SlabBody xOff;
    xOff.m_axBones = {{30.0f, 30.5f, 0}};
    // Its bones lie on the ray at 30, but its sphere of radius 1 is centred 50 units to the side,
    // so only the sphere can be the reason for the miss.
    struct OffBody : SlabBody
    {
        bool GetBoundingSphere(Tolva_Vector_3& c, float& r) const override
        {
            c = Tolva_Vector_3(30.0f, 50.0f, 0.0f);
            r = 1.0f;
            return true;
        }
    } xOffBody;
    xOffBody.m_axBones = xOff.m_axBones;
    xAside.pxBody = &xOffBody;
    xTest.Reset(100.0f);
    xTest.ResetValues();
    EXPECT_FALSE(xTest.ExecuteTest(&xRequest, xAside));
}

// Copies keep the pairs pointing into their own lists; an entity hit
// carries the intersections over the wire.
TEST(ZT_Ballistics_DetailedLOSTestTest, CopiesAndTheEntityHit)
{
    // The helmet layout again, which leaves four points: 9.9, 9.99, 10 and 10.3. The body entry is
    // therefore at index 2 and the initial attachment's exit at index 1.
    SlabBody xBody;
    xBody.m_axBones = {{10.0f, 10.3f, 0}};
    xBody.m_axAttachments = {{9.9f, 10.05f, 0}};
    DLT xTest(true, true, Tolva_Vector_3(), 1000.0f);
    xTest.Reset(100.0f);
    xTest.ResetValues();
    Tolva_LOS_InputData const xRequest = Request();
    ASSERT_TRUE(xTest.ExecuteTest(&xRequest, Skinned(xBody)));
    DLT xCopy;
    xCopy = xTest;
    auto const& v = xCopy.GetValues();
    EXPECT_EQ(Points(xTest), Points(xCopy));
    EXPECT_EQ(2, v.m_xIntersections.IndexOf(v.m_pxBodyEntry));
    EXPECT_EQ(1, v.m_xIntersections.IndexOf(v.m_pxInitialAttachmentExit));
    // Same index but another address: a pointer copied as it stands would still refer to the
    // source's list.
    EXPECT_NE(xTest.GetValues().m_pxBodyEntry, v.m_pxBodyEntry);
    EXPECT_EQ(1, v.m_pucBoneBuffer[0]);
    DLT xPlain;
    // Assigning through the base type takes over the plain hit, such as the guid, and leaves the
    // detailed values empty.
    xPlain = static_cast<Tolva_LOS_OutputData const&>(xTest);
    EXPECT_EQ(50u, xPlain.uHitGuid);
    EXPECT_TRUE(xPlain.GetValues().m_xIntersections.IsEmpty());

    ZT_Ballistics_EntityHit xHit;
    // -1 stands for no attachment and no bone, since 0 is a valid index.
    EXPECT_EQ(-1, xHit.m_iAttachmentIndex);
    EXPECT_EQ(-1, xHit.m_iFinalAttachmentBone);
    xHit.CopyBoneIntersections(xTest);
    Tolva_BitPacker xPacker(256);
    xHit.PackBoneIntersections(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xUnpacker(pucData, uBytes);
    ZT_Ballistics_EntityHit xReceived;
    // The receiver starts empty, so the four points counted below can only have come out of the
    // packed bytes.
    ASSERT_TRUE(xReceived.UnpackBoneIntersections(xUnpacker));
    EXPECT_EQ(4u, xReceived.m_xBoneIntersections.GetCount());
    ZT_Ballistics_EntityHit const xDeep(xReceived);
    EXPECT_EQ(4u, xDeep.m_xBoneIntersections.GetCount());
}
} // namespace zt_ballistics_detailedlostest_test
