// The box search over many attractors: the tree answers exactly the
// attractors whose bounds meet the box, enabled ones only when asked, in
// attractor order.
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tolva_attractor_collect_test
{
// Appends the id of each attractor it is handed to a vector it does not own, so that vector must
// outlive the callback. Appending keeps the search's order and any repeats visible to the test.
struct Collected final : Tolva_Callback_Impl<Collected, void, Tolva_Attractor_Compiled&>
{
    explicit Collected(std::vector<int>* pxOut) : m_pxOut(pxOut) {}
    void Execute(Tolva_Attractor_Compiled& rx) const override { m_pxOut->push_back(static_cast<int>(rx.GetID())); }
    bool IsNull() const override { return m_pxOut == nullptr; }
    std::vector<int>* m_pxOut;
};

TEST(Tolva_Attractor_Collect, TreeAnswersTheBoxInAttractorOrder)
{
    constexpr int kiCount = 3000;
    Tolva_RandomGenerator xRandom(77u, 99u);
    auto* const pxCompiled = new Tolva_Attractor_Compiled[kiCount];
    for (int i = 0; i < kiCount; ++i)
    {
        Tolva_Attractor_Compiled& rx = pxCompiled[i];
        // Scales unit floats to a wide, low block: 0.25 gives x = 0.25 * 40 - 20 = -10 and y =
        // 0.25 * 6 - 3 = -1.5.
        Tolva_Vector_3 const xAt(xRandom.GetUnitFloat() * 40.0f - 20.0f, xRandom.GetUnitFloat() * 6.0f - 3.0f,
                                 xRandom.GetUnitFloat() * 40.0f - 20.0f);
        rx.m_xStart = xAt;
        // The end moves on x and z only, so with a radius of 0 the bounds have no height, and the
        // search must still find them.
        rx.m_xEnd = xAt + Tolva_Vector_3(xRandom.GetUnitFloat(), 0.0f, xRandom.GetUnitFloat());
        rx.m_fRadius = (i % 7) ? 0.0f : 0.5f;
        rx.m_uAttractorWord2 = static_cast<unsigned int>(i);
        // Indices 0, 5, 10 and so on are disabled, 600 of the 3000, which gives the enabled filter
        // something to drop.
        rx.m_uState = (i % 5) ? Tolva_Attractor_Compiled::kuStateEnabled : 0u;
    }
    // The expected lists below are read from pxCompiled after this call, so the array must stay
    // alive and in index order.
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxCompiled, kiCount, nullptr, 0);
    Tolva_Attractor_System::CreateBVHs();

    Tolva_Bounding_Box const axBoxes[] = {
        Tolva_Bounding_Box(Tolva_Vector_3(-2, -1, -2), Tolva_Vector_3(2, 1, 2)),
        Tolva_Bounding_Box(Tolva_Vector_3(-30, -10, -30), Tolva_Vector_3(30, 10, 30)),
        Tolva_Bounding_Box(Tolva_Vector_3(100, 0, 100), Tolva_Vector_3(101, 1, 101)),
        Tolva_Bounding_Box(Tolva_Vector_3(5, -3, -20), Tolva_Vector_3(5, 3, 20)),   // a flat slab
    };
    for (Tolva_Bounding_Box const& rxBox : axBoxes)
        for (bool bEnabledOnly : {false, true})
        {
            std::vector<int> aiExpected;
            for (int i = 0; i < kiCount; ++i)
            {
                Tolva_Attractor_Compiled const& rx = pxCompiled[i];
                float const r = rx.m_fRadius;
                // The segment's bounds grow by the radius on each axis: ends at x = 3 and 3.5 with
                // radius 0.5 give 2.5 to 4.
                Tolva_Bounding_Box const xBounds(
                    Tolva_Vector_3(std::min(rx.m_xStart.x, rx.m_xEnd.x) - r, std::min(rx.m_xStart.y, rx.m_xEnd.y) - r,
                                   std::min(rx.m_xStart.z, rx.m_xEnd.z) - r),
                    Tolva_Vector_3(std::max(rx.m_xStart.x, rx.m_xEnd.x) + r, std::max(rx.m_xStart.y, rx.m_xEnd.y) + r,
                                   std::max(rx.m_xStart.z, rx.m_xEnd.z) + r));
                if ((!bEnabledOnly || rx.IsEnabled()) && rxBox.Intersects(xBounds))
                    aiExpected.push_back(i);
            }
            std::vector<int> aiFound;
            Tolva_Attractor_System::CollectAttractors(rxBox, Collected(&aiFound), bEnabledOnly);
            // Vector equality also checks order and count, so an attractor reported twice or out
            // of index order fails.
            EXPECT_EQ(aiExpected, aiFound) << bEnabledOnly;
        }
    // Without the bounds (before CreateBVHs) nothing is found.
    Tolva_Attractor_System::SetAttractors(nullptr, 0, new Tolva_Attractor_Compiled[2], 2, nullptr, 0);
    std::vector<int> aiNone;
    // Passing false lets disabled attractors through, so the enabled filter cannot be the reason
    // for an empty result.
    Tolva_Attractor_System::CollectAttractors(axBoxes[1], Collected(&aiNone), false);
    EXPECT_TRUE(aiNone.empty());
    Tolva_Attractor_System::Reset();
}
}  // namespace tolva_attractor_collect_test
