// The bullet camera's box placement test by default: a camera box fits
// where it overlaps neither the environment (less the faces its sweeps look
// through) nor a body other than the firer's.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"

#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
struct PlacementCase
{
    char const* szWhat;
    uint16_t usWallFlags;
    float fStartZ;
    bool bCrate;
    bool bIgnoreCrate;
    bool bPlaceable;
};

// A wall of faces across z = 2 and, with bCrate, a static crate filling
// z 2.5 to 3.5; the box has half-size 0.5.
constexpr PlacementCase kaxCases[] = {
    {"clear of the wall", 0, 1.0f, false, false, true},
    {"touching the wall", 0, 1.7f, false, false, false},
    {"through a wall the sweeps look through", 2, 1.7f, false, false, true},
    {"through a wall of another flag", 0x20, 1.7f, false, false, false},
    {"inside a crate", 2, 3.0f, true, false, false},
    {"inside the firer's own body", 2, 3.0f, true, true, true},
};

TEST(ZT_BulletCam2_Placement, ABoxFitsWhereNoFaceOrOtherBodyIs)
{
    for (PlacementCase const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Tolva_Physics_QueryTestScene::Scene xScene;
        xScene.AddQuad({-5.0f, 5.0f, 2.0f}, {5.0f, 5.0f, 2.0f}, {5.0f, -5.0f, 2.0f}, {-5.0f, -5.0f, 2.0f}, rxCase.usWallFlags);
        xScene.InstallEnvironment();
        ZT_BulletCam2_Neighbours::Sweep xSweep;
        xSweep.xStart = Tolva_Vector_3(0.0f, 0.0f, rxCase.fStartZ);
        xSweep.xMove = Tolva_Vector_3(0.0f, 0.0f, -1.0f);
        xSweep.fHalfSize = 0.5f;
        if (rxCase.bCrate)
        {
            Tolva_Physics_RigidBodyInstance& rxCrate = xScene.AddBox({0.0f, 0.0f, 3.0f}, {0.5f, 0.5f, 0.5f});
            if (rxCase.bIgnoreCrate)
                xSweep.aiIgnoredHandles[0] = rxCrate.GetHandle();
        }
        ZT_BulletCam2_Neighbours xNeighbours;
        EXPECT_EQ(xNeighbours.CanPlaceBox(xSweep), rxCase.bPlaceable);
    }
}
} // namespace
