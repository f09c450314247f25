/*
 * Checks the calculations behind deferred decals on hand-built input: the texture level for a
 * viewing distance, the 32 floats of a decal's parameter block, the choice of pipeline entry and
 * the test for a usable extent. The Decal helper supplies a world-aligned box that a test may then
 * alter. Most cases sit in tables whose label or inputs are printed on failure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"

namespace tolva_deferreddecals_maths_test
{
// Identity axes make the extents line up with world x, y and z, so expected values can be worked
// out by hand.
Tolva_DeferredDecal Decal(Tolva_Vector_3 const& rxPosition, float fX, float fY, float fDepth)
{
    Tolva_DeferredDecal x;
    x.m_xPosition = rxPosition;
    x.m_axAxes[0] = Tolva_Vector_3(1, 0, 0);
    x.m_axAxes[1] = Tolva_Vector_3(0, 1, 0);
    x.m_axAxes[2] = Tolva_Vector_3(0, 0, 1);
    x.m_afExtents[0] = fX;
    x.m_afExtents[1] = fY;
    x.m_afExtents[2] = fDepth;
    x.m_fFourth = 1.0f;
    return x;
}

TEST(Tolva_DeferredDecals_System, TextureLevelTable)
{
    Tolva_CameraData xCamera;   // at the origin looking along +z, 90 degrees vertically
    struct Case
    {
        char const* szWhat;
        float fZ, fExtentX, fExtentY;
        uint32_t uWidth, uHeight;
        float fViewportHeight, fLevel;
    };
    // The level is log2(d / (s c h)), with d the depth, s the smaller extent per texel, c the
    // cotangent and h the viewport height. The last case gives 1 / (2/256 x 1 x 1024) = 1/8, level
    // -3. Depths of zero or less, which have no logarithm, yield -1.
    Case const axCases[] = {
        {"behind the camera", -5.0f, 1.0f, 1.0f, 256, 256, 1080.0f, -1.0f},
        {"on the camera plane", 0.0f, 1.0f, 1.0f, 256, 256, 1080.0f, -1.0f},
        // d / (s c h) = 1024 / (1/256 * 1 * 1024) = 256 texels a pixel: level 8.
        {"far away", 1024.0f, 1.0f, 1.0f, 256, 256, 1024.0f, 8.0f},
        // s is the smaller ratio: 1/512 along y; 4 / (1/512 * 1024) = 2: level 1.
        {"smaller ratio along y", 4.0f, 1.0f, 1.0f, 256, 512, 1024.0f, 1.0f},
        // Close up: fewer texels than pixels, a negative level.
        {"close", 1.0f, 2.0f, 2.0f, 256, 256, 1024.0f, -3.0f},
    };
    for (Case const& x : axCases)
    {
        // The sideways offset of 3 and -2 must not matter: d is the depth along the view axis, so
        // the close case uses 1 and not the distance of about 3.74.
        Tolva_DeferredDecal const xDecal = Decal(Tolva_Vector_3(3.0f, -2.0f, x.fZ), x.fExtentX, x.fExtentY, 1.0f);
        EXPECT_FLOAT_EQ(x.fLevel, Tolva_DeferredDecals_System::CalculateTextureLevel(xCamera, x.fViewportHeight, xDecal,
                                                                                      x.uWidth, x.uHeight))
            << x.szWhat;
    }
    // A narrower field of view (cotangent 2) halves the texels a pixel.
    xCamera.m_fTanHalfVerticalFOV = 0.5f;
    // 1024 / (1/256 x 2 x 1024) = 128 texels a pixel: level 7.
    EXPECT_FLOAT_EQ(7.0f, Tolva_DeferredDecals_System::CalculateTextureLevel(
                              xCamera, 1024.0f, Decal(Tolva_Vector_3(0, 0, 1024.0f), 1, 1, 1), 256, 256));
}

TEST(Tolva_DeferredDecals_System, ParameterBlockLayout)
{
    Tolva_DeferredDecal xDecal = Decal(Tolva_Vector_3(10, 20, 30), 2.0f, 4.0f, 8.0f);
    // The axes are permuted and the extents all differ, so a swapped axis or extent shows up in
    // the block.
    xDecal.m_axAxes[0] = Tolva_Vector_3(0, 1, 0);
    xDecal.m_axAxes[1] = Tolva_Vector_3(0, 0, 1);
    xDecal.m_axAxes[2] = Tolva_Vector_3(1, 0, 0);
    xDecal.m_fFourth = 0.25f;
    float const afRect[4] = {0.5f, 0.25f, 0.5f, 0.25f};
    float afBlock[32];
    // No expected word is -99, so a word left unwritten fails the comparison.
    std::fill(std::begin(afBlock), std::end(afBlock), -99.0f);
    Tolva_DeferredDecals_System::FillParameterBlock(xDecal, afRect, 3.5f, afBlock);
    // The rectangle becomes half sizes and a centre: 0.5 / 2 = 0.25 and 0.5 + 0.25 = 0.75.
    // Position and level follow, then axes 2, 0 and 1 times their extents 8, 2 and 4. The last two
    // rows hold axes 0 and 1 divided by their extents, and 1/8 for the depth.
    float const afExpected[32] = {0.25f, 0.125f, 0.75f, 0.375f,  10, 20, 30, 3.5f,   //
                                  8, 0, 0, 0,                  0, 2, 0, 0,          //
                                  0, 0, 4, 0,                  1, 0, 0, 0.25f,      //
                                  0, 0.5f, 0, 0,               0, 0, 0.25f, 0.125f};
    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ(afExpected[i], afBlock[i]) << "word " << i;
}

TEST(Tolva_DeferredDecals_System, PipelineEntryAndExtentTables)
{
    struct Case
    {
        bool bSlot1;
        int iBlendMode;
        uint32_t uEntry;
    };
    // Slot 1 starts at entry 1 and the other at 2; a blend mode of 1 or 2 adds 2 to either.
    Case const axCases[] = {{true, 0, 1}, {true, 1, 3}, {true, 2, 3}, {false, 0, 2}, {false, 1, 4}, {false, 2, 4}};
    for (Case const& x : axCases)
        EXPECT_EQ(x.uEntry, Tolva_DeferredDecals_System::ChoosePipelineEntry(x.bSlot1, x.iBlendMode))
            << x.bSlot1 << " " << x.iBlendMode;

    struct ExtentCase
    {
        float afExtents[3];
        bool bHasExtent;
    };
    // Negative zero equals zero and is refused, while -1 passes, so the sign does not count. NaN
    // needs care: it compares unequal to zero, so a plain != 0 would let it through.
    ExtentCase const axExtents[] = {{{1, 1, 1}, true},  {{0, 1, 1}, false}, {{1, 0, 1}, false},
                                    {{1, 1, 0}, false}, {{1, 1, -0.0f}, false}, {{1, std::nanf(""), 1}, false},
                                    {{-1, 1, 1}, true}};
    for (ExtentCase const& x : axExtents)
    {
        Tolva_DeferredDecal const xDecal = Decal({}, x.afExtents[0], x.afExtents[1], x.afExtents[2]);
        EXPECT_EQ(x.bHasExtent, Tolva_DeferredDecals_System::HasExtent(xDecal))
            << x.afExtents[0] << " " << x.afExtents[1] << " " << x.afExtents[2];
    }
}
}  // namespace tolva_deferreddecals_maths_test
