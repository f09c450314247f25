/*
 * Checks value curves: evaluation from control points and from discrete samples, editing,
 * integration, the record formats old and new, and the store that keeps curves by hash. Written
 * and ReadGraph carry a curve to bytes and back through memory streams, and Sampled uses the
 * reading path to make curves that have samples but no control points. GetValueAtTime follows the
 * control points where a curve has them and falls back to the samples where it has none, so many
 * tests choose between an initialised curve and a sampled one. Expected records are spelled out
 * word by word, which ties the tests to the exact layout and not just to a round trip.
 */
#include "Tolva/Independent/Core/Tolva_Graph.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tolva_graph_test
{

typedef std::vector<unsigned char> Bytes;

using tolva_test::Words;

template <class T>
Bytes Written(Tolva_Graph<T> const& xGraph, bool bBaked, bool bIntegrate)
{
    // 64 is just a starting size: an editable three-vector curve with five points holds 80 bytes
    // of points alone. The buffer is therefore fetched after the write, and the position, not the
    // capacity, marks the end of the record.
    Tolva_Chunk_Memory_Stream xOut(64u);
    xGraph.WriteToChunkStream(xOut, bBaked, bIntegrate);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The position is taken whether or not the read succeeded, so a caller can compare it with the
// record's length to see that nothing was left over or read twice.
template <class T>
bool ReadGraph(Bytes const& xBytes, Tolva_Graph<T>& rxGraph, unsigned int* puConsumed = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = rxGraph.ReadFromChunkStream(xIn);
    if (puConsumed)
        *puConsumed = xIn.GetPosition();
    return bRead;
}

// A curve holding exactly these samples over [0, 1], as read from game data.
Tolva_Graph<float> Sampled(std::initializer_list<float> afSamples)
{
    // The words are a version, mode 1 for baked data and the sample count, with the values after
    // them. A baked record has no domain field, which is why the samples spread over [0, 1].
    Bytes xBytes = Words({10005u, 1u, static_cast<unsigned int>(afSamples.size())});
    for (float f : afSamples)
    {
        Bytes const xValue = Words({f});
        xBytes.insert(xBytes.end(), xValue.begin(), xValue.end());
    }
    Tolva_Graph<float> xGraph;
    // The result is not checked here: a record that failed to load would come back as an empty
    // curve, and the caller's expectations on values would fail.
    ReadGraph(xBytes, xGraph);
    return xGraph;
}

TEST(Tolva_Graph, DiscreteEvaluationOverTheDomain)
{
    // With one sample there is no interval to interpolate in, so every time, inside the domain or
    // out, gives that sample.
    Tolva_Graph<float> const xOne = Sampled({4.0f});
    for (float fX : {-10.0f, 0.0f, 0.3f, 1.0f, 7.0f})
        EXPECT_EQ(4.0f, xOne.GetValueAtTime(fX)) << fX;

    Tolva_Graph<float> const xRamp = Sampled({0.0f, 10.0f});
    struct
    {
        float fX, fExpected;
    } const axCases[] = {{0.5f, 5.0f}, {0.75f, 7.5f}, {1.0f, 10.0f}, {3.0f, 10.0f},
                         // The first interval extends below the domain until the index truncates to -1.
                         {-0.5f, -5.0f}, {-1.0f, 0.0f}, {-4.0f, 0.0f}};
    // At -0.5 the scaled position -0.5 truncates to index 0 with scale -0.5, giving 0 + -0.5 * 10
    // = -5. At -1 the index itself is negative and the first sample is returned. At 3 the index is
    // past the end and the last sample is returned.
    for (auto const& xCase : axCases)
        EXPECT_FLOAT_EQ(xCase.fExpected, xRamp.GetValueAtTime_Discrete(xCase.fX)) << xCase.fX;

    unsigned int uIndex = 0;
    float fScale = 0.0f;
    // Index and scale can be worked out once and applied later: 0.25 over one interval is index 0,
    // scale 0.25, hence 2.5. On the last index the scale is ignored, because there is no next
    // sample to blend with.
    xRamp.GetDiscreteIndexAndScale(0.25f, uIndex, fScale);
    EXPECT_EQ(0u, uIndex);
    EXPECT_FLOAT_EQ(0.25f, fScale);
    EXPECT_FLOAT_EQ(2.5f, xRamp.GetDiscreteValueByIndexAndScale(uIndex, fScale));
    EXPECT_EQ(10.0f, xRamp.GetDiscreteValueByIndexAndScale(1, 0.5f)); // the last index stands alone

    // No samples: the zero element; an empty domain never divides its way into an index.
    Tolva_Graph<float> const xNone;
    EXPECT_EQ(0.0f, xNone.GetValueAtTime(0.5f));
    // Start and end of the domain are both 0.5, so its length is zero. The test asks just for a
    // finite result and leaves the value open.
    Tolva_Graph<float> const xFlatDomain(3, 1.0f, 2.0f, 0.5f, 0.5f);
    EXPECT_TRUE(std::isfinite(xFlatDomain.GetValueAtTime_Discrete(0.5f)));
}

TEST(Tolva_Graph, InitialiseMakesAFourPointLinearCurve)
{
    // The two middle points are the ends of the domain. The outer two lie one domain length
    // outside and mirror the values: 2 * 0 - 1 = -1 at time -1, and 2 * 1 - 0 = 2 at time 2. They
    // give the cubic types a neighbour at both ends. The five samples fall at steps of 1 / (5 - 1)
    // = 0.25.
    Tolva_Graph<float> const xGraph(5, 0.0f, 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(4u, xGraph.GetNumberOfSplinePoints());
    EXPECT_TRUE(xGraph.IsLinear());
    float const afValues[] = {-1.0f, 0.0f, 1.0f, 2.0f};
    float const afTimes[] = {-1.0f, 0.0f, 1.0f, 2.0f};
    unsigned int u = 0;
    for (Tolva_Graph_Point<float> const* pxPoint = xGraph.GetControlPoints(); pxPoint; pxPoint = pxPoint->m_pxNext, ++u)
    {
        EXPECT_EQ(afValues[u], pxPoint->m_xValue);
        EXPECT_EQ(afTimes[u], pxPoint->m_fTime);
    }
    ASSERT_EQ(5u, xGraph.GetNumDiscreteSamples());
    for (u = 0; u < 5; ++u)
        EXPECT_FLOAT_EQ(0.25f * static_cast<float>(u), xGraph.GetDiscreteSample(u));

    // Vector and colour curves share the algorithm.
    Tolva_Graph<Tolva_RGBA> const xColour(3, Tolva_RGBA(0, 0, 0, 1), Tolva_RGBA(1, 0.5f, 0, 1), 0.0f, 2.0f);
    // Time 1 is halfway through [0, 2], so each channel is the mean of its two ends; alpha is 1 at
    // both and stays 1. The middle one of three samples lies at the same time, so the discrete
    // value must agree.
    Tolva_RGBA const xMid = xColour.GetValueAtTime(1.0f);
    EXPECT_FLOAT_EQ(0.5f, xMid.r);
    EXPECT_FLOAT_EQ(0.25f, xMid.g);
    EXPECT_FLOAT_EQ(1.0f, xMid.a);
    EXPECT_FLOAT_EQ(0.25f, xColour.GetValueAtTime_Discrete(1.0f).g);
}

TEST(Tolva_Graph, InterpolationTypes)
{
    // Points -0.2@-1 (extrapolated), 0@0, 0.2@0.5, 1@1, 1.8@2 (extrapolated).
    Tolva_Graph<float> xGraph(3, 0.0f, 1.0f, 0.0f, 1.0f);
    // The new neighbours change the extrapolated values, 2 * 0 - 0.2 = -0.2 and 2 * 1 - 0.2 = 1.8,
    // while their times stay at -1 and 2.
    xGraph.AddPoint(0.2f, 0.5f);
    float const f = 0.25f; // x = 0.125 in the segment from 0@0 to 0.2@0.5
    // The four values around the segment, which the cubic needs. At f = 0.25 linear gives 0.05,
    // cosine about 0.0293 and Catmull-Rom 0.5 * (0.1 - 0.0375 + 0.009375), about 0.0359, so the
    // results are far enough apart to tell the types from each other. The Catmull-Rom form uses f
    // alone and ignores that the points are unevenly spaced in time.
    float const p0 = -0.2f, p1 = 0.0f, p2 = 0.2f, p3 = 1.0f;
    struct
    {
        int iType;
        float fExpected;
    } const axCases[] = {
        {Tolva_Graph<float>::INTERPOLATION_LINEAR, p2 * f},
        {Tolva_Graph<float>::INTERPOLATION_COSINE, p2 * (1.0f - std::cos(f * 3.1415927f)) / 2.0f},
        {Tolva_Graph<float>::INTERPOLATION_CATMULL_ROM,
         p1 + 0.5f * ((p2 - p0) * f + (2 * p0 - 5 * p1 + 4 * p2 - p3) * f * f + (-p0 + 3 * p1 - 3 * p2 + p3) * f * f * f)},
        {7, 0.0f}, // unknown types evaluate to zero
    };
    for (auto const& xCase : axCases)
    {
        xGraph.SetInterpolationType(xCase.iType);
        EXPECT_NEAR(xCase.fExpected, xGraph.GetValueAtTime(0.125f), 1e-6f) << xCase.iType;
    }
    // Past the last point the last point's value, unclamped.
    xGraph.SetInterpolationType(Tolva_Graph<float>::INTERPOLATION_LINEAR);
    // Time 5 lies beyond the outer point at time 2, so the result is that point's 1.8 and not the
    // value 1 at the end of the domain.
    EXPECT_FLOAT_EQ(1.8f, xGraph.GetValueAtTime(5.0f));
}

TEST(Tolva_Graph, MonotoneCubicNeverOvershootsAndFlatSegmentsStayFlat)
{
    // Inner points added between the ends of an initialised curve keep their values.
    Tolva_Graph<float> xGraph(8, 0.0f, 9.0f, 0.0f, 1.6f);
    // The times and values are chosen for slopes that jump: 0.5, 7.375, 2, about 0.22 and about
    // 9.67 from segment to segment. Such changes are where an unlimited cubic would swing past its
    // points.
    float const afTimes[] = {0.1f, 0.5f, 0.55f, 1.0f};
    float const afValues[] = {0.05f, 3.0f, 3.1f, 3.2f};
    for (int i = 0; i < 4; ++i)
        xGraph.AddPoint(afValues[i], afTimes[i]);
    xGraph.SetInterpolationType(Tolva_Graph<float>::INTERPOLATION_MONOTONE_CUBIC);
    // Every segment between the extrapolation points stays within its points.
    unsigned int uSegments = 0;
    // Starts at the second point and stops before the segment that ends in the last one, which
    // leaves out both extrapolation points. Eight points in the list thus give five segments. The
    // condition reads two links ahead, so the list must hold at least three points.
    for (Tolva_Graph_Point<float> const* P = xGraph.GetControlPoints()->m_pxNext; P->m_pxNext->m_pxNext; P = P->m_pxNext)
    {
        Tolva_Graph_Point<float> const* Q = P->m_pxNext;
        ASSERT_LT(P->m_xValue, Q->m_xValue);
        for (int s = 0; s <= 20; ++s)
        {
            float const fX = P->m_fTime + (Q->m_fTime - P->m_fTime) * static_cast<float>(s) / 20.0f;
            float const fValue = xGraph.GetValueAtTime(fX);
            EXPECT_GE(fValue, P->m_xValue - 1e-5f) << fX;
            EXPECT_LE(fValue, Q->m_xValue + 1e-5f) << fX;
        }
        ++uSegments;
    }
    EXPECT_EQ(5u, uSegments);

    // Points 1@-3 (extrapolated), 1@0, 1@1, 2@3, 3@6 (extrapolated): 0 to 1 is flat.
    Tolva_Graph<float> xFlat(4, 1.0f, 2.0f, 0.0f, 3.0f);
    // The arguments are the value first and then the time; here both are 1.
    xFlat.AddPoint(1.0f, 1.0f);
    xFlat.SetInterpolationType(Tolva_Graph<float>::INTERPOLATION_MONOTONE_CUBIC);
    for (float fX : {0.1f, 0.5f, 0.9f})
        EXPECT_FLOAT_EQ(1.0f, xFlat.GetValueAtTime(fX)) << fX;
    // Catmull-Rom through the same points bulges below the flat segment.
    xFlat.SetInterpolationType(Tolva_Graph<float>::INTERPOLATION_CATMULL_ROM);
    // With values 1, 1, 1, 2 around the segment and f = 0.5, Catmull-Rom gives 1 + 0.5 * (-0.25 +
    // 0.125) = 0.9375. The rise after the segment pulls the curve down before it, which the
    // monotone type must not allow.
    EXPECT_LT(xFlat.GetValueAtTime(0.5f), 1.0f);
}

TEST(Tolva_Graph, ClampingAppliesPerComponent)
{
    // Clamping to a minimum takes the larger of each pair of components: (1, 5) against (2, 3)
    // gives (2, 5), a mix of both vectors. Clamping to a maximum takes the smaller ones.
    EXPECT_EQ(Tolva_Vector_2(2.0f, 5.0f),
              Tolva_Graph<Tolva_Vector_2>::ClampToMinimum(Tolva_Vector_2(1.0f, 5.0f), Tolva_Vector_2(2.0f, 3.0f)));
    EXPECT_EQ(Tolva_Vector_2(1.0f, 3.0f),
              Tolva_Graph<Tolva_Vector_2>::ClampToMaximum(Tolva_Vector_2(1.0f, 5.0f), Tolva_Vector_2(2.0f, 3.0f)));

    Tolva_Graph<float> xGraph(5, 0.0f, 4.0f, 0.0f, 1.0f);
    // The unclamped samples are 0, 1, 2, 3, 4. The limits 1 and 3 show in the samples without a
    // call to Update, unlike an added point.
    xGraph.SetClampingValues(true, true, 1.0f, 3.0f);
    float fMin = 0.0f;
    float fMax = 0.0f;
    EXPECT_TRUE(xGraph.GetClampMin(fMin));
    EXPECT_TRUE(xGraph.GetClampMax(fMax));
    EXPECT_EQ(1.0f, fMin);
    EXPECT_EQ(3.0f, fMax);
    EXPECT_FLOAT_EQ(1.0f, xGraph.GetDiscreteSample(0));
    EXPECT_FLOAT_EQ(2.0f, xGraph.GetDiscreteSample(2));
    EXPECT_FLOAT_EQ(3.0f, xGraph.GetDiscreteSample(4));
    xGraph.SetClampingValues(false, true, 0.0f, 3.0f);
    // The return value tells whether the limit is switched on; the number passed along with a
    // false flag is not in force.
    EXPECT_FALSE(xGraph.GetClampMin(fMin));
}

TEST(Tolva_Graph, PointEditingKeepsOrderAndProtectsTheEnds)
{
    Tolva_Graph<float> xGraph(4, 0.0f, 1.0f, 0.0f, 1.0f);
    Tolva_Graph_Point<float>* pxMiddle = xGraph.AddPoint(0.5f, 0.5f);
    // AddPoint returns the point in the curve's own list, and RemovePoint takes that same pointer
    // to identify it.
    Tolva_Graph_Point<float>* pxSameTime = xGraph.AddPoint(0.7f, 0.5f);
    ASSERT_NE(nullptr, pxMiddle);
    EXPECT_EQ(pxSameTime, pxMiddle->m_pxNext); // equal times go after
    EXPECT_EQ(6u, xGraph.GetNumberOfSplinePoints());

    Tolva_Graph_Point<float>* pxFirst = xGraph.GetControlPoints();
    // Neither the outer extrapolation point nor the first end of the domain may go, since the
    // domain and the extrapolation rest on them. A point belonging to another curve is refused as
    // well.
    EXPECT_FALSE(xGraph.RemovePoint(pxFirst));
    EXPECT_FALSE(xGraph.RemovePoint(pxFirst->m_pxNext));
    Tolva_Graph<float> xOther(4, 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(xGraph.RemovePoint(xOther.GetControlPoints()->m_pxNext->m_pxNext));
    EXPECT_TRUE(xGraph.RemovePoint(pxSameTime));
    EXPECT_EQ(5u, xGraph.GetNumberOfSplinePoints());

    // A point before the first one still goes after it.
    Tolva_Graph_Point<float>* pxEarly = xGraph.AddPoint(9.0f, -50.0f);
    // The list's first point keeps its place as the head, even though -50 is earlier than its time
    // of -1.
    EXPECT_EQ(xGraph.GetControlPoints()->m_pxNext, pxEarly);

    // Samples change only on Update.
    Tolva_Graph<float> xSamples(3, 0.0f, 1.0f, 0.0f, 1.0f);
    // Sample 1 of three lies at time 0.5, exactly where the point is added. It still holds the old
    // 0.5 until Update samples the points again, so code that edits a curve and then reads or
    // bakes its samples has to call Update in between.
    xSamples.AddPoint(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, xSamples.GetDiscreteSample(1));
    xSamples.Update();
    EXPECT_FLOAT_EQ(1.0f, xSamples.GetDiscreteSample(1));
}

TEST(Tolva_Graph, AreasAveragesAndExtremes)
{
    Tolva_Graph<float> const xRamp = Sampled({0.0f, 10.0f});
    EXPECT_FLOAT_EQ(5.0f, xRamp.GetAreaUnderGraph(1.0f));
    // Areas are trapezoids between samples, the last one cut at the given time: up to 0.5 the
    // height there is 5, so the area is 0.5 * 5 / 2 = 1.25. A time before the domain gives zero.
    EXPECT_FLOAT_EQ(1.25f, xRamp.GetAreaUnderGraph(0.5f));
    EXPECT_FLOAT_EQ(5.0f, xRamp.GetAreaUnderGraph(4.0f)); // past the domain: the whole area
    EXPECT_FLOAT_EQ(0.0f, xRamp.GetAreaUnderGraph(-1.0f));
    EXPECT_FLOAT_EQ(5.0f, xRamp.GetAverageValue());

    // Over a domain of another length the partial trapezoid uses the real step.
    Tolva_Graph<float> const xWide(2, 0.0f, 10.0f, 0.0f, 2.0f);
    // At time 1 the height is 5, so the area is 1 * 5 / 2 = 2.5. Measuring the step as a fraction
    // of the domain would give half of that.
    EXPECT_FLOAT_EQ(2.5f, xWide.GetAreaUnderGraph(1.0f));
    EXPECT_FLOAT_EQ(10.0f, xWide.GetAreaUnderGraph(2.0f));

    Tolva_Graph<float> const xBumps = Sampled({2.0f, 5.0f, -1.0f, 3.0f, 0.0f});
    // The average is the trapezoid area divided by the domain's length, so the two end samples
    // count half and the divisor is the four intervals, not the five samples: (1 + 5 - 1 + 3) / 4
    // = 2.
    EXPECT_FLOAT_EQ(((2.0f + 0.0f) / 2.0f + 5.0f - 1.0f + 3.0f) / 4.0f, xBumps.GetAverageValue());
    // The range runs from the start of the domain to the given time. The samples at 0 and 0.25 are
    // inside it, and the interpolated value at 0.3, which is 3.8, is below the 5 already found.
    EXPECT_FLOAT_EQ(5.0f, xBumps.GetMaxDiscreteValue(0.3f));
    EXPECT_FLOAT_EQ(2.0f, xBumps.GetMinDiscreteValue(0.25f));
    EXPECT_FLOAT_EQ(-1.0f, xBumps.GetMinDiscreteValue(1.0f));
    EXPECT_FLOAT_EQ(2.0f, xBumps.GetMinDiscreteValue(0.1f)); // interpolated value 3.2 is above sample 0

    Tolva_Graph<Tolva_Vector_2> const xPlane(2, Tolva_Vector_2(0.0f, 4.0f), Tolva_Vector_2(4.0f, 0.0f), 0.0f, 1.0f);
    // The minimum per component combines values from different times, so (0, 0) is a value the
    // curve itself does not take. The averaged form returns a whole sample instead; both samples
    // average 2, and the earlier one wins.
    EXPECT_EQ(Tolva_Vector_2(0.0f, 0.0f), xPlane.GetMinDiscreteValue(1.0f)); // per component
    EXPECT_EQ(Tolva_Vector_2(0.0f, 4.0f), xPlane.GetMinAveragedComponentDiscreteValue(1.0f)); // first of equal averages

    Tolva_Graph<float> xIntegrated = Sampled({1.0f, 1.0f, 1.0f});
    // Replaces the samples by their running area, in place: with a step of 0.5 and height 1 they
    // become 0, 0.5 and 1. The original values are gone afterwards.
    xIntegrated.IntegrateDiscreteSamples();
    EXPECT_FLOAT_EQ(0.0f, xIntegrated.GetDiscreteSample(0));
    EXPECT_FLOAT_EQ(0.5f, xIntegrated.GetDiscreteSample(1));
    EXPECT_FLOAT_EQ(1.0f, xIntegrated.GetDiscreteSample(2));

    Tolva_Graph<float> xScaled(3, 0.0f, 2.0f, 0.0f, 1.0f);
    xScaled *= 2.0f;
    EXPECT_FLOAT_EQ(4.0f, xScaled.GetDiscreteSample(2));
    EXPECT_FLOAT_EQ(-2.0f, xScaled.GetControlPoints()->m_xValue); // the extrapolation points stay
}

TEST(Tolva_Graph, BakedRecordsAreMinimalAndExact)
{
    // A constant curve without integration: version, mode, one value.
    Tolva_Graph<float> const xConstant(8, 3.0f, 3.0f, 0.0f, 1.0f);
    // Eight equal samples shrink to one, because a single sample evaluates to the same value
    // everywhere.
    EXPECT_EQ(Words({10005u, 1u, 1u, 3.0f}), Written(xConstant, true, false));
    // With integration the areas at the domain's ends (summed trapezoids: near 3).
    Bytes const xIntegrated = Written(xConstant, true, true);
    ASSERT_EQ(20u, xIntegrated.size());
    // The header and the first area are compared exactly. The last area is a sum of seven
    // trapezoids and may be off by rounding, so it is taken out of the bytes and compared with a
    // tolerance.
    EXPECT_EQ(Words({10005u, 1u, 2u, 0.0f}), Bytes(xIntegrated.begin(), xIntegrated.begin() + 16));
    float fArea = 0.0f;
    std::memcpy(&fArea, xIntegrated.data() + 16, 4);
    EXPECT_NEAR(3.0f, fArea, 1e-5f);

    // A linear curve: its two ends.
    Tolva_Graph<float> const xLinear(8, 1.0f, 5.0f, 0.0f, 1.0f);
    // Two ends are enough because the reader interpolates linearly between samples.
    EXPECT_EQ(Words({10005u, 1u, 2u, 1.0f, 5.0f}), Written(xLinear, true, false));

    // Anything else: every sample, or with integration the running area.
    Tolva_Graph<float> xBent(3, 0.0f, 2.0f, 0.0f, 1.0f);
    xBent.AddPoint(0.0f, 0.5f);
    xBent.SetInterpolationType(Tolva_Graph<float>::INTERPOLATION_LINEAR);
    // Baking writes the samples, so they have to be brought up to date with the added point first.
    // They become 0, 0, 2, and the running area ends at 0.5 * (0 + 2) / 2 = 0.5.
    xBent.Update();
    EXPECT_EQ(Words({10005u, 1u, 3u, 0.0f, 0.0f, 2.0f}), Written(xBent, true, false));
    EXPECT_EQ(Words({10005u, 1u, 3u, 0.0f, 0.0f, 0.5f}), Written(xBent, true, true));

    // A curve read back evaluates as it was written.
    Tolva_Graph<float> xRead;
    EXPECT_TRUE(ReadGraph(Written(xBent, true, false), xRead));
    // Baked data brings no control points, so GetValueAtTime on the curve read back works from the
    // samples. That is why it is compared with the discrete evaluation of the source.
    EXPECT_EQ(nullptr, xRead.GetControlPoints());
    for (float fX : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f})
        EXPECT_FLOAT_EQ(xBent.GetValueAtTime_Discrete(fX), xRead.GetValueAtTime(fX)) << fX;
}

TEST(Tolva_Graph, OlderRecordLayoutsSkipTheirPoints)
{
    struct
    {
        char const* szName;
        Bytes xBytes;
    } const axCases[] = {
        // Versions below 10000 are the point count itself.
        {"9999-style", Words({2u, 9.0f, 0.0f, 9.0f, 1.0f, 2u, 1.0f, 2.0f})},
        {"10000", Words({10000u, 1u, 9.0f, 0.0f, 2u, 1.0f, 2.0f})},
        // 10001 adds 12 bytes of clamp data after the points.
        {"10001", Words({10001u, 1u, 9.0f, 0.0f, 7u, 7u, 7u, 2u, 1.0f, 2.0f})},
        // From 10002 a mode word, ignored for baked data.
        {"10003", Words({10003u, 5u, 2u, 1.0f, 2.0f})},
        {"10005", Words({10005u, 1u, 2u, 1.0f, 2.0f})},
        {"later", Words({10100u, 1u, 2u, 1.0f, 2.0f})},
    };
    for (auto const& xCase : axCases)
    {
        Tolva_Graph<float> xGraph;
        unsigned int uConsumed = 0;
        EXPECT_TRUE(ReadGraph(xCase.xBytes, xGraph, &uConsumed)) << xCase.szName;
        // An exact byte count shows that each layout's points and clamp data were skipped by the
        // right amount. The 9s and 7s stand only in skipped places, so a wrong skip would take one
        // of them for the sample count or a sample.
        EXPECT_EQ(xCase.xBytes.size(), uConsumed) << xCase.szName;
        ASSERT_EQ(2u, xGraph.GetNumDiscreteSamples()) << xCase.szName;
        EXPECT_EQ(1.0f, xGraph.GetDiscreteSample(0));
        EXPECT_EQ(2.0f, xGraph.GetDiscreteSample(1));
    }
    // The skipped point size follows the value type: 16 bytes for three-vectors.
    Tolva_Graph<Tolva_Vector_3> xVector;
    // Three floats of value and one of time make 16 bytes. Skipping the 8 bytes of a float point
    // would leave the reader on a 9.0 where it expects the sample count.
    Bytes const xVectorBytes = Words({10000u, 1u, 9.0f, 9.0f, 9.0f, 0.0f, 1u, 1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(ReadGraph(xVectorBytes, xVector));
    EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), xVector.GetValueAtTime(0.4f));
}

TEST(Tolva_Graph, EditableRecordsRoundTrip)
{
    Tolva_Graph<Tolva_Vector_3> xGraph(6, Tolva_Vector_3(0, 1, 2), Tolva_Vector_3(4, 3, 2), -1.0f, 3.0f);
    xGraph.AddPoint(Tolva_Vector_3(5, 5, 5), 1.0f);
    xGraph.SetInterpolationType(Tolva_Graph<Tolva_Vector_3>::INTERPOLATION_MONOTONE_CUBIC);
    // The limits are plain floats whatever the value type, and apply to every component: the
    // maximum reads back as (4.5, 4.5, 4.5).
    xGraph.SetClampingValues(false, true, 0.0f, 4.5f);

    Bytes const xBytes = Written(xGraph, false, false);
    Tolva_Graph<Tolva_Vector_3> xRead;
    EXPECT_TRUE(ReadGraph(xBytes, xRead));
    EXPECT_EQ(xGraph.GetNumberOfSplinePoints(), xRead.GetNumberOfSplinePoints());
    EXPECT_EQ(xGraph.GetInterpolationType(), xRead.GetInterpolationType());
    EXPECT_EQ(-1.0f, xRead.GetDomainMin());
    EXPECT_EQ(3.0f, xRead.GetDomainMax());
    Tolva_Vector_3 xMax;
    EXPECT_TRUE(xRead.GetClampMax(xMax));
    EXPECT_EQ(Tolva_Vector_3(4.5f, 4.5f, 4.5f), xMax);
    ASSERT_EQ(6u, xRead.GetNumDiscreteSamples());
    // An editable record stores the number of samples but not the samples, so equality here means
    // that reading rebuilt them from the points, the interpolation type and the clamps.
    for (unsigned int u = 0; u < 6; ++u)
        EXPECT_EQ(xGraph.GetDiscreteSample(u), xRead.GetDiscreteSample(u)) << u;
    // Writing the curve again must give the same bytes, so that loading and saving does not alter
    // a record.
    EXPECT_EQ(xBytes, Written(xRead, false, false));

    // Copies are deep and evaluate alike.
    Tolva_Graph<Tolva_Vector_3> xCopy(xGraph);
    // The copy has its own list of points, so editing one curve leaves the other alone.
    EXPECT_NE(xGraph.GetControlPoints(), xCopy.GetControlPoints());
    EXPECT_EQ(xGraph.GetValueAtTime(0.7f), xCopy.GetValueAtTime(0.7f));

    // Chunk buffers: refused when too small, read back from what was filled.
    char acBuffer[256];
    char* pcCursor = acBuffer;
    // A refused call leaves the cursor where it was, so the caller can try again with a larger
    // buffer. A successful one moves it past the record, and the distance from the start is the
    // record's length, which the reading constructor needs as its bound.
    EXPECT_FALSE(xGraph.FillInChunkBuffer(pcCursor, 8, true, false));
    EXPECT_EQ(acBuffer, pcCursor);
    EXPECT_TRUE(xGraph.FillInChunkBuffer(pcCursor, sizeof acBuffer, true, false));
    char const* pcRead = acBuffer;
    Tolva_Graph<Tolva_Vector_3> const xFromBuffer(pcRead, static_cast<unsigned int>(pcCursor - acBuffer));
    EXPECT_EQ(pcCursor, pcRead);
    EXPECT_EQ(xGraph.GetDiscreteSample(3), xFromBuffer.GetDiscreteSample(3));
}

TEST(Tolva_Graph, DamagedRecordsLeaveAnEmptyCurve)
{
    // Thirteen words, 52 bytes, in the layout with clamp data. The loop cuts it at every length
    // from 0 to 51, so cuts fall inside words as well as between them, and within the points, the
    // clamps, the count and the samples.
    Bytes const xFull = Words({10001u, 2u, 1.0f, 0.0f, 1.0f, 1.0f, 0u, 0u, 0u, 3u, 1.0f, 2.0f, 3.0f});
    testing::internal::CaptureStdout();
    for (size_t uLength = 0; uLength < xFull.size(); ++uLength)
    {
        // The curve is filled before the read, so the checks show that a failed read also clears
        // what was there before.
        Tolva_Graph<float> xGraph(4, 1.0f, 2.0f, 0.0f, 1.0f);
        EXPECT_FALSE(ReadGraph(Bytes(xFull.begin(), xFull.begin() + static_cast<long>(uLength)), xGraph)) << uLength;
        EXPECT_EQ(0u, xGraph.GetNumDiscreteSamples());
        EXPECT_EQ(nullptr, xGraph.GetControlPoints());
        EXPECT_EQ(0.0f, xGraph.GetValueAtTime(0.5f));
    }
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Value curve"));
}

TEST(Tolva_Graph, StoreKeepsTheFirstCurveOfAHashAndStopsAtUnknownTypes)
{
    Tolva_Graph_Store xSource;
    Tolva_GraphStoreNode_Graph<float>* pxFloat = new Tolva_GraphStoreNode_Graph<float>();
    pxFloat->GetGraph().Initialise(3, 0.0f, 2.0f, 0.0f, 1.0f);
    Tolva_GraphStoreNode_Graph<Tolva_RGBA>* pxColour = new Tolva_GraphStoreNode_Graph<Tolva_RGBA>();
    pxColour->GetGraph().Initialise(2, Tolva_RGBA(1, 0, 0, 1), Tolva_RGBA(0, 0, 1, 1), 0.0f, 1.0f);
    EXPECT_TRUE(xSource.AddNode(0x100u, pxFloat));
    EXPECT_TRUE(xSource.AddNode(0x200u, pxColour));
    // The hash decides, not the value type: a vector curve under a hash already held by a float
    // curve is refused.
    EXPECT_FALSE(xSource.AddNode(0x100u, new Tolva_GraphStoreNode_Graph<Tolva_Vector_2>()));

    Tolva_Chunk_Memory_Stream xOut(64u);
    xSource.WriteToChunkStream(xOut);
    Tolva_Graph_Store xStore;
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(xStore.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    }
    EXPECT_EQ(2u, xStore.GetNumGraphs());
    EXPECT_EQ(Tolva_GraphStoreNode::DATA_TYPE_RGBA, xStore.GetGraphDataType(0x200u));
    EXPECT_EQ(Tolva_GraphStoreNode::DATA_TYPE_NONE, xStore.GetGraphDataType(0x300u));
    // Asking for a curve with the wrong value type gives null, as a caller must expect even when
    // the hash is present.
    EXPECT_EQ(nullptr, xStore.GetGraph<float>(0x200u)); // another value type
    ASSERT_NE(nullptr, xStore.GetGraph<float>(0x100u));
    EXPECT_FLOAT_EQ(1.0f, xStore.GetGraph<float>(0x100u)->GetValueAtTime(0.5f));

    // A repeated hash keeps the first curve; an unknown type ends the record.
    Bytes xBytes = Words({3u, 0x1u, 1u, 10005u, 1u, 1u, 5.0f, 0x1u, 1u, 10005u, 1u, 1u, 6.0f, 0x2u, 9u, 1u});
    // The bytes hold a count of 3 and then, for each entry, a hash, a type and the curve's record.
    // The second entry is still read through although its hash is taken, because the third one
    // starts where it ends. Type 9 gives no way to know how long its data is, so reading cannot go
    // on from there.
    Tolva_Graph_Store xDamaged;
    testing::internal::CaptureStdout();
    {
        Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
        EXPECT_FALSE(xDamaged.ReadFromChunkStream(xIn));
    }
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("unknown data type 9"));
    // The store keeps what it read before the failure, so a false result does not mean that it is
    // empty.
    ASSERT_EQ(1u, xDamaged.GetNumGraphs());
    EXPECT_EQ(5.0f, xDamaged.GetGraph<float>(0x1u)->GetValueAtTime(0.0f));
    xDamaged.Reset();
    EXPECT_EQ(0u, xDamaged.GetNumGraphs());
}

namespace Tolva_Graph_Test_Limits
{
// An editable float record: the points (value, time), then no clamps, the
// sample count, the domain [0, 1] and linear interpolation.
Bytes Editable(std::vector<std::pair<float, float>> const& axPoints, unsigned int uSamples)
{
    // Mode 0 marks the record as editable; in the baked records above this word is 1.
    Bytes xBytes = Words({10005u, 0u, static_cast<unsigned int>(axPoints.size())});
    for (auto const& xPoint : axPoints)
    {
        Bytes const xWords = Words({xPoint.first, xPoint.second});
        xBytes.insert(xBytes.end(), xWords.begin(), xWords.end());
    }
    Bytes const xTail = Words({0.0f, 0.0f, 0u, uSamples, 0.0f, 1.0f, 1});
    xBytes.insert(xBytes.end(), xTail.begin(), xTail.end());
    return xBytes;
}
} // namespace Tolva_Graph_Test_Limits

TEST(Tolva_Graph, EditableRecordsOverTheLimitsOrWithoutPointTimesAreRefused)
{
    using Tolva_Graph_Test_Limits::Editable;
    float const fNaN = std::nanf("");
    std::vector<std::pair<float, float>> axTooMany;
    // The loop includes the limit itself, which makes one point too many. The times rise steadily,
    // so the count is the one thing wrong with the record.
    for (unsigned int u = 0; u <= Tolva_Graph<float>::kuMaxEditablePoints; ++u)
        axTooMany.emplace_back(1.0f, static_cast<float>(u));
    struct Case
    {
        char const* szWhat;
        Bytes xRecord;
        char const* szMessage;
    };
    Case const axCases[] = {
        // 42 bytes once framed, and asking for 16 GiB of samples.
        {"a billion samples", Editable({}, 0x40000000u), "asks for 1073741824 samples"},
        {"one sample too many", Editable({}, Tolva_Graph<float>::kuMaxEditableSamples + 1), "asks for"},
        {"too many points", Editable(axTooMany, 8), "points (at most 1024"},
        // A NaN time sorted differently on every save and reload.
        {"a point time that is not a number", Editable({{1.0f, 0.0f}, {2.0f, fNaN}, {3.0f, 1.0f}}, 4), "not a number"},
    };
    for (Case const& c : axCases)
    {
        // Output is captured across both the direct read and the read through a store, so the
        // message is looked for in what the two printed together.
        testing::internal::CaptureStdout();
        Tolva_Graph<float> xGraph;
        EXPECT_FALSE(ReadGraph(c.xRecord, xGraph)) << c.szWhat;
        EXPECT_EQ(0u, xGraph.GetNumDiscreteSamples()) << c.szWhat;
        EXPECT_EQ(nullptr, xGraph.GetControlPoints()) << c.szWhat;

        // In a store, the curve ends the record: the bytes after it are not
        // taken for another curve.
        Bytes xStore = Words({2u, 0x1u, 1});
        xStore.insert(xStore.end(), c.xRecord.begin(), c.xRecord.end());
        // The second curve is well formed and would load by itself. That the store still ends with
        // no curves shows that reading stopped at the refused one.
        Bytes const xSecond = Words({0x2u, 1, 10005u, 1u, 1u, 5.0f});
        xStore.insert(xStore.end(), xSecond.begin(), xSecond.end());
        Tolva_Graph_Store xRead;
        Tolva_Chunk_Memory_Stream xIn(xStore.data(), static_cast<unsigned int>(xStore.size()));
        EXPECT_FALSE(xRead.ReadFromChunkStream(xIn)) << c.szWhat;
        EXPECT_EQ(0u, xRead.GetNumGraphs()) << c.szWhat;
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find(c.szMessage)) << c.szWhat;
    }

    // The limits themselves are read.
    Tolva_Graph<float> xAtLimit;
    // Two points and exactly the largest number of samples: the bound is inclusive, and one more
    // is refused above.
    EXPECT_TRUE(ReadGraph(Editable({{0.0f, 0.0f}, {1.0f, 1.0f}}, Tolva_Graph<float>::kuMaxEditableSamples), xAtLimit));
    EXPECT_EQ(Tolva_Graph<float>::kuMaxEditableSamples, xAtLimit.GetNumDiscreteSamples());

    // Editing refuses a point without a time too.
    Tolva_Graph<float> xEdited(4, 0.0f, 1.0f, 0.0f, 1.0f);
    // Null tells the caller that nothing was added, and the point count stays at the original 4.
    EXPECT_EQ(nullptr, xEdited.AddPoint(0.5f, fNaN));
    EXPECT_EQ(4u, xEdited.GetNumberOfSplinePoints());
}

TEST(Tolva_Graph, CallersBufferBoundsTheRecord)
{
    // A 12-byte old record claiming 0x3FFFFFFF samples (4 GiB): refused
    // without allocating, the pointer left within the buffer.
    Bytes const xRecord = Words({0u, 0x3FFFFFFFu, 0u});
    // The leading 0 is below 10000 and so is the point count of the oldest layout; the sample
    // count follows directly. One word is left after it, 4 bytes against the roughly 4 GiB
    // claimed, so the count has to be checked against the remaining bytes before memory is
    // reserved.
    char const* pcCursor = reinterpret_cast<char const*>(xRecord.data());
    testing::internal::CaptureStdout();
    Tolva_Graph<float> const xGraph(pcCursor, static_cast<unsigned int>(xRecord.size()));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("cut short or damaged"));
    EXPECT_EQ(0u, xGraph.GetNumDiscreteSamples());
    // The cursor belongs to the caller, who may go on reading from it. The test sets just the
    // upper bound and leaves open where in the buffer a refused record puts it.
    EXPECT_LE(pcCursor, reinterpret_cast<char const*>(xRecord.data()) + xRecord.size());
}
}  // namespace tolva_graph_test
