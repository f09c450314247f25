/*
 * Checks how a direction is picked for a character by replacing the engine's environment
 * line-of-sight callback with a scripted world. Each test fills the static fields of World, calls
 * the helper through Pick and compares the heading that comes back, and in places the list of
 * headings probed on the way. The callback is a plain function pointer, so its state has to be
 * static; the fixture therefore resets the scripted world before each test and restores the
 * engine's callbacks afterwards. Y points down throughout, so the ground's normal has a negative
 * y.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_AIHelpers.h"

#include "Tolva/Independent/Core/Tolva_LOS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zt_aihelpers_test
{
// Radians in one degree: multiply to get radians, divide to get degrees.
constexpr float kfDegree = 3.14159265f / 180.0f;

// The environment as the probes see it: the ground's normal under the
// position, and a clearance for each horizontal heading (degrees from +z
// toward -x, the way the fan turns, rounded), the probe's whole length when the heading is not
// listed. Every horizontal probe's heading is recorded.
struct World
{
    static inline Tolva_Vector_3 s_xGroundNormal{0.0f, -1.0f, 0.0f};
    static inline bool s_bGround = true;
    static inline std::vector<std::pair<int, float>> s_axBlocked;
    static inline std::vector<int> s_aiProbed;
    static inline unsigned int s_uIgnored = 0;

    static bool Test(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        s_uIgnored = pxQuery->uIgnoreGuid;
        // A direction pointing almost straight down is the ground probe. It is answered apart and
        // never enters s_aiProbed, so the expected lists hold horizontal headings only.
        if (pxQuery->direction.y > 0.9f)
        {
            if (s_bGround)
            {
                pxAnswer->fHitDistance = 0.25f;
                pxAnswer->normal = s_xGroundNormal;
            }
            // Without ground the answer is left untouched.
            return true;
        }
        // +z gives 0, -x gives 90 and +x gives -90. Rounding matters: a fan step that comes out as
        // 29.9999 must match the 30 in the tables, where truncation would give 29.
        int const iHeading = static_cast<int>(std::lround(std::atan2(-pxQuery->direction.x, pxQuery->direction.z) / kfDegree));
        s_aiProbed.push_back(iHeading);
        // Rounding can put a half turn on either side, so a block at 180 also covers -180. fmin
        // keeps the shortest distance when a heading is listed twice, and never lengthens the
        // probe.
        for (auto const& rxBlock : s_axBlocked)
            if (rxBlock.first == iHeading || (std::abs(iHeading) == 180 && std::abs(rxBlock.first) == 180))
                pxAnswer->fHitDistance = std::fmin(pxAnswer->fHitDistance, rxBlock.second);
        return true;
    }
};

class ZT_AIHelpersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The whole set is saved before the environment callback is replaced, so TearDown can put
        // back exactly what was there.
        m_xSaved = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &World::Test;
        World::s_xGroundNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
        World::s_bGround = true;
        World::s_axBlocked.clear();
        World::s_aiProbed.clear();
    }
    void TearDown() override { Tolva_LOS::s_xPopulations = m_xSaved; }
    static Tolva_Vector_3 Pick(Tolva_Vector_3 const& rxPreferred, float fDistance)
    {
        // The position is off the origin, and 42 is the id the probes are expected to ignore.
        return ZT_AIHelpers::DetermineAppropriateDirectionWithLOS(Tolva_Vector_3(5.0f, 0.0f, 5.0f), rxPreferred, fDistance, 42);
    }
    static int HeadingOf(Tolva_Vector_3 const& rxDirection)
    {
        return static_cast<int>(std::lround(std::atan2(-rxDirection.x, rxDirection.z) / kfDegree));
    }
    Tolva_LOS::Populations m_xSaved;
};

TEST_F(ZT_AIHelpersTest, ProbesFanOutFromThePreferenceUntilOneIsClear)
{
    struct Case
    {
        char const* szWhat;
        std::vector<std::pair<int, float>> axBlocked;
        int iChosen;
        std::vector<int> aiProbed;
    };
    // The full fan in probing order: the preference, then 30 degree steps, plus before minus, out
    // to both half turns.
    std::vector<int> const aiAll = {0, 30, -30, 60, -60, 90, -90, 120, -120, 150, -150, 180, -180};
    std::vector<std::pair<int, float>> axAllBlocked;
    for (int iHeading : aiAll)
        axAllBlocked.push_back({iHeading, 0.0f});
    std::vector<std::pair<int, float>> axPartlyOpen;
    for (int iHeading : aiAll)
        axPartlyOpen.push_back({iHeading, iHeading == -60 ? 5.0f : 2.0f});
    // A probe counts as clear only at its full length, 10 here. In the third case -30 offers 4 m,
    // yet the search goes on and 60 wins because it is clear. When none is clear the longest wins,
    // and only a strictly longer one replaces the best so far: with 1 m ahead and 3 m elsewhere,
    // 30 stays chosen.
    Case const axCases[] = {
        {"clear ahead: one probe", {}, 0, {0}},
        {"blocked at 2 m, +30 clear: -30 never probed", {{0, 2.0f}}, 30, {0, 30}},
        {"a clear one later ends the search", {{0, 2.0f}, {30, 1.0f}, {-30, 4.0f}}, 60, {0, 30, -30, 60}},
        {"equal clearances: the first probed", {{0, 1.0f}, {30, 3.0f}, {-30, 3.0f}, {60, 3.0f}, {-60, 3.0f}, {90, 3.0f},
                                                {-90, 3.0f}, {120, 3.0f}, {-120, 3.0f}, {150, 3.0f}, {-150, 3.0f}, {180, 3.0f}},
         30, aiAll},
        {"every candidate blocked at 0: the preference", axAllBlocked, 0, aiAll},
        {"the most open of all", axPartlyOpen, -60, aiAll},
    };
    for (Case const& rxCase : axCases)
    {
        World::s_axBlocked = rxCase.axBlocked;
        World::s_aiProbed.clear();
        // The preference is neither level nor of unit length; the result must still have heading 0
        // and length 1.
        Tolva_Vector_3 const xChosen = Pick(Tolva_Vector_3(0.0f, 0.3f, 2.0f), 10.0f);
        EXPECT_EQ(HeadingOf(xChosen), rxCase.iChosen) << rxCase.szWhat;
        EXPECT_NEAR(xChosen.Magnitude(), 1.0f, 1e-5f) << rxCase.szWhat;
        EXPECT_EQ(World::s_aiProbed, rxCase.aiProbed) << rxCase.szWhat;
    }
    EXPECT_EQ(World::s_uIgnored, 42u) << "the probes pass over the caller";
}

TEST_F(ZT_AIHelpersTest, NoDistanceUpAxisAndSlopes)
{
    World::s_axBlocked = {{0, 0.0f}};
    Tolva_Vector_3 const xUnprobed = Pick(Tolva_Vector_3(2.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(HeadingOf(xUnprobed), -90);
    EXPECT_TRUE(World::s_aiProbed.empty()) << "distance 0: the tilted preference, whatever blocks it";
    // A preference with no horizontal part yields the zero vector, not a unit one, so a caller has
    // to allow for it.
    Tolva_Vector_3 const xUp = Pick(Tolva_Vector_3(0.0f, -1.0f, 0.0f), 10.0f);
    EXPECT_EQ(xUp.MagnitudeSqd(), 0.0f) << "nothing horizontal to face";

    // On a slope rising toward +z the candidates follow the ground.
    World::s_xGroundNormal = Tolva_Vector_3(0.0f, -std::cos(20.0f * kfDegree), -std::sin(20.0f * kfDegree));
    // With the normal at (0, -0.940, -0.342), heading +z becomes (0, -0.342, 0.940): the dot
    // product is 0 and the negative y means 20 degrees up.
    Tolva_Vector_3 const xSloped = Pick(Tolva_Vector_3(0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_NEAR(xSloped.Dot(World::s_xGroundNormal), 0.0f, 1e-5f) << "along the ground";
    EXPECT_NEAR(std::asin(-xSloped.y) / kfDegree, 20.0f, 0.01f) << "uphill";
    World::s_bGround = false;
    Tolva_Vector_3 const xFlat = Pick(Tolva_Vector_3(0.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(xFlat.z, 1.0f) << "no ground: up";
}
} // namespace zt_aihelpers_test
