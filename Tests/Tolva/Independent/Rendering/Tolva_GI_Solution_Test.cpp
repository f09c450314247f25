// The irradiance solution: the six-nearest search over the implicit k-d tree
// (against a scan of every node), the distance blend, the empty solution,
// dynamic lights with and without the line of sight, the light level, and
// the per-object lighting cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "Tests/Tolva/Independent/Rendering/Tolva_Photon_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution.h"
#include "Tolva/Independent/Rendering/Tolva_Lighting_Solution.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/Shadows/Tolva_CSMTestAccess.h"
#include "Tools/GISolution/Tolva_GI_SolutionBuilder.h"

namespace Tolva_GI_Solution_Test
{
// uCount samples at distinct whole-number coordinates, sample k's red
// constant term k.
std::vector<Tolva_GI_SampleNode> RandomSolution(size_t uCount, unsigned int uSeed)
{
    // Equal seeds give equal trees, so a failing count can be run again with the same samples.
    std::mt19937 xRandom(uSeed);
    std::vector<float> afAxes[3];
    for (std::vector<float>& af : afAxes)
    {
        af.resize(uCount);
        // Each axis holds uCount different whole numbers around zero, for instance -2 to 2 for a
        // count of 5. Shuffling each axis on its own scatters the samples while no two share a
        // coordinate on any axis, so a median split has no ties to settle.
        std::iota(af.begin(), af.end(), -float(uCount / 2));
        std::shuffle(af.begin(), af.end(), xRandom);
    }
    std::vector<Tolva_GI_SampleNode> axPoints(uCount);
    for (size_t u = 0; u < uCount; ++u)
    {
        axPoints[u] = Tolva_GI_SampleNode{};
        for (int a = 0; a < 3; ++a)
            axPoints[u].m_afPosition[a] = afAxes[a][u] * 4.0f;
        // The red constant term serves as the sample's identity, since Build may place the samples
        // in another order.
        axPoints[u].m_afIrradiance[0] = float(u);
    }
    return Tolva_GI_SolutionBuilder::Build(std::move(axPoints));
}

// Returns a sorted copy, so a comparison does not depend on the order in which the search hands
// back its results.
std::vector<float> Sorted(float const* pf, unsigned int uCount)
{
    std::vector<float> af(pf, pf + uCount);
    std::sort(af.begin(), af.end());
    return af;
}

TEST(Tolva_GI_SolutionSearch, TheBuilderMakesACompleteTree)
{
    // Left subtree sizes of complete trees, and every node of a built tree filled.
    EXPECT_EQ((std::vector<size_t>{0, 0, 1, 1, 2, 3, 3, 3, 4, 5, 6, 7, 7}),
              ([] {
                  // Entry u is the left subtree size for u nodes. With 5 nodes the levels hold 1,
                  // 2 and 2, and the last two both hang on the left, giving 3. With 12 the left
                  // side has 3 full nodes and 4 of the last 5, giving 7.
                  std::vector<size_t> au;
                  for (size_t u = 0; u <= 12; ++u)
                      au.push_back(Tolva_GI_SolutionBuilder::LeftSubtreeSize(u));
                  return au;
              }()));
    std::vector<Tolva_GI_SampleNode> const axNodes = RandomSolution(100, 3);
    // 100 samples give 101 nodes because the tree is numbered from 1 and element 0 holds no
    // sample. The loops over nodes in these tests start at 1 for that reason.
    ASSERT_EQ(101u, axNodes.size());
    std::vector<float> afRed;
    for (size_t u = 1; u < axNodes.size(); ++u)
        afRed.push_back(axNodes[u].m_afIrradiance[0]);
    // Once sorted, the red terms must read 0, 1, 2 up to 99. A lost sample, a doubled one or a
    // node left at zero would break the sequence.
    std::sort(afRed.begin(), afRed.end());
    for (size_t u = 0; u < afRed.size(); ++u)
        EXPECT_EQ(float(u), afRed[u]);
}

TEST(Tolva_GI_SolutionSearch, SixNearestMatchAScanOfEveryNode)
{
    // The counts sit on both sides of the six results: fewer than six nodes, exactly six, and
    // seven, the first count where one must be dropped. 1000 nodes make a tree deep enough for
    // whole branches to be skipped.
    for (size_t const uCount : {1u, 2u, 5u, 6u, 7u, 40u, 1000u})
    {
        Tolva_GI_Solution_Handler xHandler;
        std::vector<Tolva_GI_SampleNode> axNodes = RandomSolution(uCount, unsigned(uCount));
        // The copy is taken before the nodes are moved into the handler, because the scan below
        // still needs them.
        std::vector<Tolva_GI_SampleNode> const axCopy = axNodes;
        xHandler.SetNodes(std::move(axNodes));
        std::mt19937 xRandom(7);
        // Samples reach about 2 x uCount from zero and queries 2.5 x uCount, so some queries fall
        // outside the samples. With 1000 samples that is -2000 to 1996 against -2500 to 2500.
        std::uniform_real_distribution<float> xCoord(-float(uCount) * 2.5f, float(uCount) * 2.5f);
        for (int q = 0; q < 50; ++q)
        {
            Tolva_Vector_3 const xPoint(xCoord(xRandom), xCoord(xRandom), xCoord(xRandom));
            std::vector<float> afAll;
            for (size_t u = 1; u < axCopy.size(); ++u)
            {
                Tolva_Vector_3 const xNode(axCopy[u].m_afPosition[0], axCopy[u].m_afPosition[1],
                                           axCopy[u].m_afPosition[2]);
                afAll.push_back((xNode - xPoint).MagnitudeSqd());
            }
            std::sort(afAll.begin(), afAll.end());
            // With fewer than six samples the scan keeps them all, and the search must then report
            // that smaller number.
            afAll.resize(std::min<size_t>(afAll.size(), 6));
            uint32_t auNodes[6];
            float afDistance[6];
            unsigned int const uHeld = xHandler.FindNearest(xPoint, auNodes, afDistance);
            ASSERT_EQ(afAll.size(), uHeld) << uCount;
            // Distances are compared, not node numbers, so two nodes equally far away may stand in
            // for each other. The comparison is exact: the search has to round its squared
            // distances just as the scan does.
            EXPECT_EQ(afAll, Sorted(afDistance, uHeld)) << uCount << " nodes, query " << q;
        }
    }
}

TEST(Tolva_GI_SolutionStatic, EmptySolutionGivesMinusOneYTermsAndASampleWeighsAThousand)
{
    Tolva_GI_Solution_Handler xHandler;
    Tolva_SphericalHarmonics_Order2_RGB xOut;
    xHandler.GetStaticIrradiance(xOut, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    // Each colour has four coefficients in a row, with the y term third, so the -1 is expected at
    // 2, 6 and 10 and zero elsewhere.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(i % 4 == 2 ? -1.0f : 0.0f, xOut.afCoefficients[i]) << i;

    // Two samples 1 m apart (d^2 1): on the first, it weighs 1000 to 1 / 1.001.
    std::vector<Tolva_GI_SampleNode> axNodes(3, Tolva_GI_SampleNode{});
    axNodes[1].m_afIrradiance[0] = 1.0f; // at the origin, splits on x
    // Node 2 is the left child of node 1, so its x must lie on the lower side of the root's 0. The
    // nodes are written by hand here, without the builder, and have to respect that order.
    axNodes[2].m_afPosition[0] = -1.0f;
    axNodes[2].m_afIrradiance[0] = 2.0f;
    xHandler.SetNodes(std::move(axNodes));
    xHandler.GetStaticIrradiance(xOut, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    // The weight is 1 / (d^2 + 0.001): 1 / 0.001 at distance zero and 1 / 1.001 at one metre. The
    // blended red is then about 1.001, slightly pulled from 1 towards the far sample's 2.
    float const fNear = 1000.0f;
    float const fFar = 1.0f / 1.001f;
    EXPECT_NEAR((fNear * 1.0f + fFar * 2.0f) / (fNear + fFar), xOut.afCoefficients[0], 1e-6f);
    // Both samples have a zero y term, so any trace of the empty solution's -1 would show here.
    EXPECT_EQ(0.0f, xOut.afCoefficients[2]);
}

// Light tests: an omni light at (0, 0, 5) of range 10 over a point at the
// origin, lines of sight answered by a switchable instance fixture.
class Tolva_GI_SolutionLightTest : public Tolva_Photon_TestSupport::Fixture
{
protected:
    Tolva_GI_SolutionLightTest() : Fixture(5) {}
    void SetUp() override
    {
        Fixture::SetUp();
        // The flag is static and keeps its value from one test to the next, so every test starts
        // with a clear line of sight.
        s_bInstancesBlock = false;
        Tolva_LOS::s_xPopulations.pfnInstances = &Instances;
        // Environment and entities answer that nothing is hit, which leaves the instance switch as
        // the one thing that can block a line.
        Tolva_LOS::s_xPopulations.pfnEnvironment = &Nothing;
        Tolva_LOS::s_xPopulations.pfnEntities = &Nothing;
        m_pxLight = Tolva_Photon_System::CreatePhoton();
        ASSERT_NE(nullptr, m_pxLight);
        m_pxLight->m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
        m_pxLight->m_fRange = 10.0f;
        m_pxLight->m_uShadowFlags = Tolva_Photon::kuShadowsFromInstances;
    }
    void TearDown() override
    {
        // The tests make the sun a local variable, which is gone by the time this runs, so the
        // pointer to it is dropped first.
        Tolva_CSMTestAccess::SetActiveSun(nullptr);
        Tolva_LOS::s_xPopulations = Tolva_LOS::kxEnginePopulations;
        Tolva_GI_Solution::Reset();
        Fixture::TearDown();
    }
    static bool Instances(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return s_bInstancesBlock; }
    static bool Nothing(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
    // Static because the hooks are plain function pointers and receive no fixture object to read
    // the switch from.
    static inline bool s_bInstancesBlock = false;
    Tolva_Photon* m_pxLight = nullptr;
};

TEST_F(Tolva_GI_SolutionLightTest, ABlockedLightLightsIrradianceButNotTheLightLevel)
{
    Tolva_Vector_3 const xPoint(0.0f, 0.0f, 0.0f);
    float afLevel[2] = {};
    Tolva_SphericalHarmonics_Order2_RGB axIrradiance[2];
    for (bool const bBlocked : {false, true})
    {
        s_bInstancesBlock = bBlocked;
        // The lookups of both passes run between this update and FinishedWithPhotonBVH, so each
        // pass has its own matched pair.
        Tolva_Photon_System::UpdatePhotonBVH();
        Tolva_GI_Solution::s_xHandler.GetDynamicIrradiance(axIrradiance[bBlocked], xPoint);
        afLevel[bBlocked] = Tolva_GI_Solution::GetLuminanceAtPoint(xPoint, 0, 0);
        Tolva_Photon_System::FinishedWithPhotonBVH();
    }
    EXPECT_GT(axIrradiance[0].afCoefficients[0], 0.0f);
    // Exact equality shows that the blocked line of sight has no effect at all on the irradiance,
    // while the light level below does change.
    EXPECT_EQ(axIrradiance[0], axIrradiance[1]);
    // Light arrives from +z: the z term carries it (8/17 against 4/17).
    EXPECT_NEAR(axIrradiance[0].afCoefficients[3], 2.0f * axIrradiance[0].afCoefficients[0], 1e-5f);
    // Unlit and without a solution: the -1 y terms alone, 2 x (0.3 + 0.59 + 0.11).
    EXPECT_NEAR(2.0f, afLevel[1], 1e-5f);
    EXPECT_GT(afLevel[0], afLevel[1]);
}

TEST_F(Tolva_GI_SolutionLightTest, TheSunCountsForTheLightLevelOnlyWhenNothingBlocksIt)
{
    Tolva_Photon xSun;
    xSun.m_xColour = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
    Tolva_CSMTestAccess::SetActiveSun(&xSun);
    // The omni light is about 170 away from this point and its range is 10, so a change in the
    // level can come from the sun alone.
    Tolva_Vector_3 const xFar(100.0f, 100.0f, 100.0f); // out of the omni light's reach
    float afLevel[2] = {};
    for (bool const bBlocked : {false, true})
    {
        s_bInstancesBlock = bBlocked;
        afLevel[bBlocked] = Tolva_GI_Solution::GetLuminanceAtPoint(xFar, 0, 0);
    }
    // Red sun: constant 4/17 and one linear term of 8/17, weighed 0.3, twice.
    EXPECT_NEAR(2.0f + 2.0f * 0.3f * (0.23529412f + 0.47058827f), afLevel[0], 1e-5f);
    EXPECT_NEAR(2.0f, afLevel[1], 1e-5f);
}

TEST_F(Tolva_GI_SolutionLightTest, SmallMovesKeepTheCacheAndTheSunTestRunsOncePerPosition)
{
    std::vector<Tolva_GI_SampleNode> axNodes(2, Tolva_GI_SampleNode{});
    // With a single sample the weight cancels out, w x 3 / w, so the static red term is 3 at
    // whatever position is asked for.
    axNodes[1].m_afIrradiance[0] = 3.0f;
    Tolva_GI_Solution::s_xHandler.SetNodes(std::move(axNodes));
    Tolva_Photon xSun;
    Tolva_CSMTestAccess::SetActiveSun(&xSun);

    Tolva_Lighting_Solution xSolution;
    xSolution.SetPosition(Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    xSolution.RecalculateLighting(true, true);
    EXPECT_EQ(3.0f, Tolva_GI_Solution::s_xStaticSHForCurrentRender.afCoefficients[0]);
    EXPECT_EQ(Tolva_Lighting_Solution::kuStaticValid | Tolva_Lighting_Solution::kuSunKnown |
                  Tolva_Lighting_Solution::kuSunVisible,
              xSolution.GetFlags());

    // Steps of 0.15 (0.0225 squared) never refresh: the position stays.
    s_bInstancesBlock = true;
    // The stored position stays at 1.0, so every call is measured from there and not from the last
    // one passed in. Had one been accepted, the check below would read 1.15.
    for (int i = 1; i <= 5; ++i)
        xSolution.SetPosition(Tolva_Vector_3(1.0f + 0.15f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(1.0f, xSolution.GetPosition().x);
    xSolution.RecalculateLighting(true, true);
    // The sun is blocked by now, yet still counts as visible: with kuSunKnown set, the line of
    // sight is not tested again.
    EXPECT_TRUE(xSolution.GetFlags() & Tolva_Lighting_Solution::kuSunVisible);

    // A real move forgets the static part and the sun test; the sun is now blocked.
    xSolution.SetPosition(Tolva_Vector_3(2.0f, 0.0f, 0.0f));
    // The move clears kuStaticValid and kuSunKnown but leaves the old visible bit standing. It is
    // out of date until the next RecalculateLighting tests the sun again and clears it.
    EXPECT_EQ(Tolva_Lighting_Solution::kuSunVisible, xSolution.GetFlags());
    xSolution.RecalculateLighting(true, true);
    EXPECT_EQ(Tolva_Lighting_Solution::kuStaticValid | Tolva_Lighting_Solution::kuSunKnown, xSolution.GetFlags());
    // Static plus dynamic is the total.
    Tolva_SphericalHarmonics_Order2_RGB xSum = Tolva_GI_Solution::s_xStaticSHForCurrentRender;
    xSum += Tolva_GI_Solution::s_xDynamicSHForCurrentRender;
    EXPECT_EQ(xSum, Tolva_GI_Solution::s_xSHForCurrentRender);
}
}  // namespace Tolva_GI_Solution_Test
