// The melee kill camera's placement sweeps by default: a box swept through a
// small physics scene (a wall of environment faces across z = 2, a static
// crate) stops at what it meets, unless the faces are of the kinds the
// camera looks through.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera_Neighbours.h"

#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
struct SweepCase
{
    char const* szWhat;
    uint16_t usWallFlags;
    bool bCrate;
    Tolva_Vector_3 xTo;
    bool bHit;
    bool bBlocked;
    float fReachedZ;
};

// Sweeps of a box of half-size 0.5 from the origin; a blocked sweep stops
// its half-size and the query's skin before the wall (or the crate's face
// at z = 2 too).
constexpr SweepCase kaxCases[] = {
    {"away from the wall", 0, false, {0.0f, 0.0f, -3.0f}, false, false, -3.0f},
    {"short of the wall", 0, false, {0.0f, 0.0f, 1.4f}, false, false, 1.4f},
    {"through the wall", 0, false, {0.0f, 0.0f, 4.0f}, true, true, 1.495f},
    {"through a render-mesh wall", 0x4, false, {0.0f, 0.0f, 4.0f}, false, false, 4.0f},
    {"through a wall of flag 0x400", 0x400, false, {0.0f, 0.0f, 4.0f}, false, false, 4.0f},
    {"through a wall of another flag", 0x20, false, {0.0f, 0.0f, 4.0f}, true, true, 1.495f},
    {"into a static crate behind a see-through wall", 0x400, true, {0.0f, 0.0f, 4.0f}, true, true, 1.495f},
};

TEST(ZT_Melee_Kill_Camera_Sweep, TheBoxStopsAtWhatItMeetsButNotAtFacesTheCameraLooksThrough)
{
    for (SweepCase const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Tolva_Physics_QueryTestScene::Scene xScene;
        xScene.AddQuad({-5.0f, 5.0f, 2.0f}, {5.0f, 5.0f, 2.0f}, {5.0f, -5.0f, 2.0f}, {-5.0f, -5.0f, 2.0f}, rxCase.usWallFlags);
        xScene.InstallEnvironment();
        if (rxCase.bCrate)
            xScene.AddBox({0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 1.0f});
        ZT_Melee_Kill_Camera_Neighbours xNeighbours;
        bool bHit = !rxCase.bHit, bBlocked = !rxCase.bBlocked;
        Tolva_Vector_3 xReached(99.0f, 99.0f, 99.0f);
        xNeighbours.SweepBox({0.0f, 0.0f, 0.0f}, rxCase.xTo, 0.5f, bHit, bBlocked, xReached);
        EXPECT_EQ(bHit, rxCase.bHit);
        EXPECT_EQ(bBlocked, rxCase.bBlocked);
        EXPECT_NEAR(xReached.x, 0.0f, 1e-3f);
        EXPECT_NEAR(xReached.y, 0.0f, 1e-3f);
        EXPECT_NEAR(xReached.z, rxCase.fReachedZ, 0.01f);
    }
}
} // namespace
