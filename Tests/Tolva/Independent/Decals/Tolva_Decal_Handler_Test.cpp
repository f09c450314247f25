/*
 * Checks that a decal handler keeps the data handed to it until it is itself destroyed, and that
 * the lighting record finds its brightest direction from a weighted blend of the three colours'
 * linear parts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Handler.h"

namespace tolva_decal_handler_test
{
// Reports its own destruction through the caller's bool, which it holds by reference, so that bool
// must outlive the object.
struct Owned : Tolva_Decal_HandlerData
{
    explicit Owned(bool& rbGone) : m_rbGone(rbGone) {}
    ~Owned() override { m_rbGone = true; }
    bool& m_rbGone;
};

TEST(Tolva_Decal_Handler, DeletesWhatItOwnsAndDrawsNothing)
{
    bool bGone = false;
    {
        Tolva_Decal_Handler xHandler(std::make_unique<Owned>(bGone));
        Tolva_SphericalHarmonics_Order2_RGB const xLighting;
        xHandler.Platform_AddStrip(nullptr, 0, xLighting, nullptr);
        xHandler.Platform_Render();
        EXPECT_FALSE(bGone);
    }
    EXPECT_TRUE(bGone);
}

TEST(Tolva_SphericalHarmonics_Order2_RGB, BrightestDirectionTable)
{
    struct Case
    {
        float afLinear[3][3];   // red, green, blue: x, y, z
        Tolva_Vector_3 xDirection;
    };
    // In the third row red points along x and green along y, weighted 0.3 and 0.59. The blend's
    // length is sqrt(0.09 + 0.3481) = 0.6618912, hence the divisors.
    Case const axCases[] = {
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 0, 0}},             // no light: stays 0
        {{{2, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {1, 0, 0}},             // red only, normalised
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {0.3f / 0.6618912f, 0.59f / 0.6618912f, 0}},
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, -5}}, {0, 0, -1}},
    };
    for (Case const& x : axCases)
    {
        Tolva_SphericalHarmonics_Order2_RGB xSH;
        for (int c = 0; c < 3; ++c)
        {
            xSH.afCoefficients[4 * c] = 7.0f;   // the constant part plays no role
            for (int k = 0; k < 3; ++k)
                xSH.afCoefficients[4 * c + 1 + k] = x.afLinear[c][k];
        }
        // Starting from 9, 9, 9 shows that the row without light writes zeros instead of leaving
        // the output alone.
        Tolva_Vector_3 xDirection(9, 9, 9);
        xSH.GetBrightestDirection(xDirection);
        EXPECT_NEAR(x.xDirection.x, xDirection.x, 1e-5f);
        EXPECT_NEAR(x.xDirection.y, xDirection.y, 1e-5f);
        EXPECT_NEAR(x.xDirection.z, xDirection.z, 1e-5f);
    }
}
}  // namespace tolva_decal_handler_test
