/*
 * Checks how splines turn a distance into position, tangent and orientation, how edits change
 * their lengths, and how their records are written and read. Most tests share one path of three
 * points with an orientation at each. The record tests write that path to bytes, read it back
 * whole, rearranged or damaged, and compare both the values and the number of bytes consumed. A
 * point's stored distance depends on its section's shape, so lengths must be recalculated after a
 * flag is changed directly in a point.
 */
#include "Tolva/Independent/Core/Tolva_Spline.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tolva_spline_test
{

typedef std::vector<unsigned char> Bytes;

void ExpectNear(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b, float fTolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

// The same rotation (q and -q are one orientation).
void ExpectSameOrientation(Tolva_Quat const& a, Tolva_Quat const& b, float fTolerance = 1e-5f)
{
    // For unit quaternions the dot product is the cosine of half the angle between them, so a
    // tolerance of 1e-5 lets through about half a degree.
    EXPECT_NEAR(1.0f, std::fabs(a.Dot(b)), fTolerance);
}

Tolva_Quat AboutY(float fDegrees)
{
    return Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), fDegrees * 3.14159265f / 180.0f);
}

// Three points: a curved section from the origin, then a straight one.
Tolva_Oriented_Spline MakePath()
{
    Tolva_Oriented_Spline xSpline;
    Tolva_Vector_3 const axPoints[] = {{0, 0, 0}, {10, 0, 5}, {20, 0, 5}};
    xSpline.SetPointPositions(3, axPoints);
    // The flag belongs to the point where a section starts, so setting it on point 1 straightens
    // the stretch from point 1 to point 2.
    xSpline.GetPointForEdit(1).m_uFlags = Tolva_Spline_Point<Tolva_Vector_3>::FLAG_STRAIGHT;
    xSpline.CalculateLengths();
    xSpline.AddOrientation(AboutY(0.0f));
    xSpline.AddOrientation(AboutY(90.0f));
    xSpline.AddOrientation(AboutY(180.0f));
    return xSpline;
}

Bytes Written(Tolva_Spline<Tolva_Vector_3> const& xSpline)
{
    // Starts smaller than the records written here (the path takes 200 bytes), so the stream has
    // to grow. GetPosition then marks the end of what was written.
    Tolva_Chunk_Memory_Stream xOut(64u);
    xSpline.WriteToChunkStream(xOut);
    // A plain-spline reference to an oriented spline still yields the oriented record, because the
    // write goes to the object's own type.
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

template <class SPLINE>
bool ReadSpline(Bytes const& xBytes, SPLINE& rxSpline, unsigned int* puConsumed = nullptr)
{
    // The caller can ask for the final position to prove that the reader stopped exactly at the
    // end of the record.
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = rxSpline.ReadFromChunkStream(xIn);
    if (puConsumed)
        *puConsumed = xIn.GetPosition();
    return bRead;
}

void AppendWords(Bytes& rxBytes, std::initializer_list<float> afValues)
{
    for (float f : afValues)
    {
        // Copies the float's bits in the machine's own byte order; the integer overload puts the
        // low byte first whatever the machine.
        unsigned char auc[4];
        std::memcpy(auc, &f, 4);
        rxBytes.insert(rxBytes.end(), auc, auc + 4);
    }
}
void AppendWords(Bytes& rxBytes, std::initializer_list<unsigned int> auValues)
{
    // Low byte first: 0x01020304 goes out as 04 03 02 01.
    for (unsigned int u : auValues)
        for (int i = 0; i < 4; ++i)
            rxBytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

TEST(Tolva_Spline, DistancesClampToTheEndsAndFindTheirSection)
{
    Tolva_Oriented_Spline const xPath = MakePath();
    float const fTotal = xPath.GetLength();
    float const fInner = xPath.GetPoint(1).m_fDistance;
    EXPECT_NEAR(10.0f, fTotal - fInner, 1e-4f); // the straight section's length

    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    // The return value is the distance after clamping, so -5 comes back as 0 and anything past the
    // end as the full length.
    EXPECT_EQ(0.0f, xPath.GetPosAndOriFromDistance(-5.0f, xPosition, xOrientation));
    ExpectNear(Tolva_Vector_3(0, 0, 0), xPosition);
    ExpectSameOrientation(AboutY(0.0f), xOrientation);
    EXPECT_EQ(fTotal, xPath.GetPosAndOriFromDistance(fTotal + 100.0f, xPosition, xOrientation));
    ExpectNear(Tolva_Vector_3(20, 0, 5), xPosition);
    ExpectSameOrientation(AboutY(180.0f), xOrientation);

    // Exactly at an inner point: the section that ends there, t = 1.
    unsigned int uSection = 99;
    float fT = -1.0f;
    xPath.GetLerpAndSectionFromDistance(fInner, fT, uSection);
    EXPECT_EQ(0u, uSection);
    EXPECT_EQ(1.0f, fT);
    xPath.GetPosAndOriFromDistance(fInner, xPosition, xOrientation);
    ExpectNear(Tolva_Vector_3(10, 0, 5), xPosition);
    ExpectSameOrientation(AboutY(90.0f), xOrientation);

    // The straight section lies on its line for every t, and orientations turn halfway.
    for (float fStep : {0.1f, 0.5f, 0.9f})
    {
        // At a step of 0.5 this is x = 15 and a turn of 135 degrees, halfway between 90 and 180.
        xPath.GetPosAndOriFromDistance(fInner + 10.0f * fStep, xPosition, xOrientation);
        ExpectNear(Tolva_Vector_3(10.0f + 10.0f * fStep, 0, 5), xPosition);
        ExpectSameOrientation(AboutY(90.0f + 90.0f * fStep), xOrientation);
    }
    // The curved section is a Hermite curve: it starts along its out tangent.
    Tolva_Vector_3 xTangent;
    // Compared with its length included, so the tangent must come back unnormalised.
    xPath.GetTangentFromDistance(0.0f, xTangent);
    ExpectNear(xPath.GetPoint(0).m_xOutTangent, xTangent);
}

TEST(Tolva_Spline, OrientationBlending)
{
    // q and -q are one orientation: every blend between them is that orientation.
    Tolva_Quat const q = AboutY(40.0f);
    // Without a sign flip, the weighted sum of q and -q would shrink towards zero in the middle
    // and give no usable rotation.
    for (float fT : {0.0f, 0.3f, 0.7f, 1.0f})
        ExpectSameOrientation(q, Tolva_Oriented_Spline::InterpolateOrientation(q, -q, fT));

    // Far apart: spherical, so halfway between 0 and 120 degrees is 60.
    ExpectSameOrientation(AboutY(60.0f), Tolva_Oriented_Spline::InterpolateOrientation(AboutY(0.0f), AboutY(120.0f), 0.5f));

    // Within about 3.8 degrees: linear, then renormalised.
    Tolva_Quat const a = AboutY(0.0f);
    Tolva_Quat const b = AboutY(3.0f);
    // Confirms that the pair falls in the linear range: 3 degrees gives cos(1.5) = 0.99966, while
    // the limit is the cosine of about 1.9 degrees, half of 3.8.
    ASSERT_GE(a.Dot(b), 0.9994507f);
    Tolva_Quat xLinear = a * 0.75f + b * 0.25f;
    xLinear = xLinear * (1.0f / xLinear.Magnitude());
    Tolva_Quat const xBlend = Tolva_Oriented_Spline::InterpolateOrientation(a, b, 0.25f);
    // Turns about Y leave x and z at zero, so y and w carry the whole result.
    EXPECT_FLOAT_EQ(xLinear.y, xBlend.y);
    EXPECT_FLOAT_EQ(xLinear.w, xBlend.w);
    EXPECT_NEAR(1.0f, xBlend.Magnitude(), 1e-6f);
}

TEST(Tolva_Spline, EditingRecomputesTangentsAndLengths)
{
    Tolva_Spline<Tolva_Vector_3> xSpline;
    Tolva_Vector_3 const axLine[] = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    xSpline.SetPointPositions(3, axLine);
    EXPECT_GT(xSpline.GetLength(), 7.0f); // a curve through the points is longer than its chords
    // Three points have two sections, and each is flagged at its starting point. Both straight,
    // they measure 3 + 4 = 7.
    xSpline.GetPointForEdit(0).m_uFlags = Tolva_Spline_Point<Tolva_Vector_3>::FLAG_STRAIGHT;
    xSpline.GetPointForEdit(1).m_uFlags = Tolva_Spline_Point<Tolva_Vector_3>::FLAG_STRAIGHT;
    xSpline.CalculateLengths();
    EXPECT_FLOAT_EQ(7.0f, xSpline.GetLength());

    xSpline.AddPoint(99, Tolva_Vector_3(3, 10, 0)); // past the end: appended
    EXPECT_EQ(4u, xSpline.GetNumPoints());
    EXPECT_EQ(Tolva_Vector_3(3, 10, 0), xSpline.GetPoint(3).m_xPosition);
    // The old second point becomes the first, and its distance must restart from 0 without a
    // separate call to CalculateLengths.
    xSpline.RemovePoint(0);
    EXPECT_EQ(3u, xSpline.GetNumPoints());
    EXPECT_EQ(0.0f, xSpline.GetPoint(0).m_fDistance);

    // Fewer than two points: the only point, or zero.
    Tolva_Spline<Tolva_Vector_3> xOne;
    xOne.AddPoint(0, Tolva_Vector_3(1, 2, 3));
    // The odd starting values here and below show that the calls really write their results.
    Tolva_Vector_3 xPosition(9, 9, 9);
    unsigned int uSection = 7;
    EXPECT_EQ(0.0f, xOne.GetSectionFromDistance(5.0f, uSection));
    EXPECT_EQ(0u, uSection);
    xOne.GetPositionFromDistance(5.0f, xPosition);
    EXPECT_EQ(Tolva_Vector_3(1, 2, 3), xPosition);
    Tolva_Spline<Tolva_Vector_3> const xNone;
    xNone.GetPositionFromDistance(1.0f, xPosition);
    EXPECT_EQ(Tolva_Vector_3(), xPosition);
}

TEST(Tolva_Spline, RecordsRoundTrip)
{
    Tolva_Oriented_Spline const xPath = MakePath();
    Bytes const xBytes = Written(xPath);
    // Version, the spline record (version, count, 44 bytes a point), the orientation list.
    EXPECT_EQ(4u + 8u + 3u * 44u + 8u + 3u * 16u, xBytes.size());

    Tolva_Oriented_Spline xRead;
    unsigned int uConsumed = 0;
    EXPECT_TRUE(ReadSpline(xBytes, xRead, &uConsumed));
    EXPECT_EQ(xBytes.size(), uConsumed);
    ASSERT_EQ(3u, xRead.GetNumPoints());
    ASSERT_EQ(3u, xRead.GetNumOrientations());
    for (unsigned int u = 0; u < 3; ++u)
    {
        EXPECT_EQ(xPath.GetPoint(u).m_xPosition, xRead.GetPoint(u).m_xPosition);
        EXPECT_EQ(xPath.GetPoint(u).m_uFlags, xRead.GetPoint(u).m_uFlags);
        EXPECT_FLOAT_EQ(xPath.GetPoint(u).m_fDistance, xRead.GetPoint(u).m_fDistance);
        EXPECT_EQ(xPath.GetPointOrientation(u), xRead.GetPointOrientation(u));
    }
    // Writing the copy again and comparing bytes also covers stored fields that the loop above
    // does not look at.
    EXPECT_EQ(xBytes, Written(xRead));

    Tolva_Oriented_Spline xCopy;
    xCopy.CopyFrom(&xRead);
    EXPECT_EQ(xBytes, Written(xCopy));

    // The plain spline record on its own.
    Tolva_Spline<Tolva_Vector_3> xPlain;
    // Skips the 4-byte outer version and takes the 8-byte header and 132 bytes of points: 140
    // bytes that form a complete record of their own.
    Bytes const xPlainBytes(xBytes.begin() + 4, xBytes.begin() + 4 + 8 + 3 * 44);
    EXPECT_TRUE(ReadSpline(xPlainBytes, xPlain));
    EXPECT_EQ(xPlainBytes, Written(xPlain));
}

TEST(Tolva_Spline, VersionZeroStoresOneOrientationPerPoint)
{
    Tolva_Oriented_Spline const xPath = MakePath();
    Bytes const xCurrent = Written(xPath);
    // Version 0: the spline record, then one quaternion per point and no list header.
    Bytes xOld;
    // The u suffix selects the integer overload, so the version is stored as a whole number.
    AppendWords(xOld, {0u});
    // Everything but the outer version is reused. With 48 bytes of quaternions the old form takes
    // 192 bytes, 8 fewer than the current one, which has a list header.
    xOld.insert(xOld.end(), xCurrent.begin() + 4, xCurrent.begin() + 4 + 8 + 3 * 44);
    for (unsigned int u = 0; u < 3; ++u)
    {
        Tolva_Quat const q = xPath.GetPointOrientation(u);
        AppendWords(xOld, {q.x, q.y, q.z, q.w});
    }
    Tolva_Oriented_Spline xRead;
    unsigned int uConsumed = 0;
    EXPECT_TRUE(ReadSpline(xOld, xRead, &uConsumed));
    EXPECT_EQ(xOld.size(), uConsumed);
    ASSERT_EQ(3u, xRead.GetNumOrientations());
    EXPECT_EQ(xPath.GetPointOrientation(2), xRead.GetPointOrientation(2));
}

TEST(Tolva_Spline, DamagedRecordsAreReported)
{
    Bytes const xBytes = Written(MakePath());
    testing::internal::CaptureStdout();
    // Lengths run 0, 3, 6 up to 198 of 200 bytes, so each record is cut short, often in the middle
    // of a word.
    for (size_t uLength = 0; uLength < xBytes.size(); uLength += 3)
    {
        // Begins with three orientations, so finding none afterwards shows that a failed read
        // drops the old ones.
        Tolva_Oriented_Spline xRead = MakePath();
        EXPECT_FALSE(ReadSpline(Bytes(xBytes.begin(), xBytes.begin() + static_cast<long>(uLength)), xRead)) << uLength;
        EXPECT_EQ(0u, xRead.GetNumOrientations()) << uLength;
    }
    // An unknown spline version, and an unknown orientation list version.
    Bytes xBadVersion = xBytes;
    // Byte 4 is the low byte of the spline record's version, just after the outer version.
    xBadVersion[4] = 2;
    Tolva_Oriented_Spline xRead;
    EXPECT_FALSE(ReadSpline(xBadVersion, xRead));
    EXPECT_EQ(0u, xRead.GetNumPoints());
    Bytes xBadList = xBytes;
    // Byte 144 is where the orientation list's version starts, after the outer version and the
    // 140-byte spline record.
    xBadList[4 + 8 + 3 * 44] = 3;
    EXPECT_FALSE(ReadSpline(xBadList, xRead));
    EXPECT_EQ(3u, xRead.GetNumPoints()); // the points stay usable
    EXPECT_EQ(0u, xRead.GetNumOrientations());
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    xRead.GetPosAndOriFromDistance(1.0f, xPosition, xOrientation);
    // With no orientations to blend, the lookup gives the default quaternion and does not fail.
    EXPECT_EQ(Tolva_Quat(), xOrientation);
    // The capture covers all the reads above, so both messages are looked for in the same text.
    std::string const xOutput = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, xOutput.find("unknown record version 2"));
    EXPECT_NE(std::string::npos, xOutput.find("unknown orientation list version 3"));
}

}  // namespace tolva_spline_test
