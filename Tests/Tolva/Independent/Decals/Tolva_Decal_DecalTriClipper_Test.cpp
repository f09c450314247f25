#include <gtest/gtest.h>

#include <cmath>

#include "Tolva/Independent/Decals/Tolva_Decal_DecalTriClipper.h"
#include "Tolva/Independent/Decals/Tolva_DecalSkinSource.h"
#include "Tolva/Independent/Decals/Tolva_DecalVertexCache.h"

namespace tolva_decal_triclipper_test
{
// A box 2 x 2 around the origin in the x-y plane, projected along +z,
// depth 1, mapping into the rectangle (0.5, 0.25, 0.5, 0.5).
Tolva_DecalBox Box()
{
    Tolva_DecalBox xBox;
    xBox.m_xAxisU = Tolva_Vector_3(1, 0, 0);
    xBox.m_xAxisV = Tolva_Vector_3(0, 1, 0);
    xBox.m_xProjection = Tolva_Vector_3(0, 0, 1);
    xBox.m_fExtentU = xBox.m_fExtentV = 1.0f;
    xBox.m_fDepth = 1.0f;
    xBox.m_afRect[0] = 0.5f;
    xBox.m_afRect[1] = 0.25f;
    xBox.m_afRect[2] = 0.5f;
    xBox.m_afRect[3] = 0.5f;
    return xBox;
}

Tolva_DecalClipVertex At(float fX, float fY, float fZ)
{
    Tolva_DecalClipVertex x;
    x.m_xWorld = x.m_xLocal = Tolva_Vector_3(fX, fY, fZ);
    return x;
}

TEST(Tolva_Decal_DecalTriClipper, FacingThresholdTable)
{
    Tolva_Decal_DecalTriClipper const xClipper(Box());
    struct Case
    {
        float fDot;
        bool bFaces;
    };
    Case const axCases[] = {{1.0f, true}, {0.0f, true}, {-0.69f, true}, {-0.7f, false}, {-0.71f, false}, {-1.0f, false}};
    for (Case const& x : axCases)
    {
        // A unit normal whose z is the dot product with the projection axis.
        float const fZ = x.fDot;
        Tolva_Vector_3 const xNormal(std::sqrt(1.0f - fZ * fZ), 0.0f, fZ);
        EXPECT_EQ(x.bFaces, xClipper.Faces(xNormal)) << x.fDot;
    }
}

TEST(Tolva_Decal_DecalTriClipper, ClippingTable)
{
    Tolva_Decal_DecalTriClipper const xClipper(Box());
    Tolva_Vector_3 const xUp(0, 0, 1);
    struct Case
    {
        char const* szWhat;
        Tolva_DecalClipVertex axTri[3];
        uint32_t uCount;
    };
    Case const axCases[] = {
        {"inside", {At(-0.5f, -0.5f, 0), At(0.5f, -0.5f, 0), At(0, 0.5f, 0)}, 3},
        {"one corner out past +u", {At(0, 0, 0), At(3, 0, 0), At(0, 0.5f, 0)}, 4},
        {"wholly beside the box", {At(2, 2, 0), At(3, 2, 0), At(2, 3, 0)}, 0},
        {"wholly behind the depth", {At(0, 0, -2), At(0.5f, 0, -2), At(0, 0.5f, -2)}, 0},
        {"covering the box", {At(-10, -10, 0), At(10, -10, 0), At(0, 20, 0)}, 4},
    };
    for (Case const& x : axCases)
    {
        Tolva_DecalClipVertex axOut[Tolva_Decal_DecalTriClipper::kuMaxPolyVertices];
        uint32_t const uCount = xClipper.ClipPoly(x.axTri, xUp, axOut);
        EXPECT_EQ(x.uCount, uCount) << x.szWhat;
        for (uint32_t u = 0; u < uCount; ++u)
        {
            // Inside the box, and inside the rectangle.
            EXPECT_GE(axOut[u].m_fU, 0.5f) << x.szWhat;
            EXPECT_LE(axOut[u].m_fU, 1.0f) << x.szWhat;
            EXPECT_GE(axOut[u].m_fV, 0.25f) << x.szWhat;
            EXPECT_LE(axOut[u].m_fV, 0.75f) << x.szWhat;
            EXPECT_LE(std::fabs(axOut[u].m_xWorld.x), 1.0f) << x.szWhat;
            EXPECT_LE(std::fabs(axOut[u].m_xWorld.y), 1.0f) << x.szWhat;
        }
    }
}

TEST(Tolva_Decal_DecalTriClipper, CoordinatesAndStripOrder)
{
    Tolva_Decal_DecalTriClipper const xClipper(Box());
    // A square cut out of a large triangle: its corners in polygon order
    // come out as first, second, last, third.
    Tolva_DecalClipVertex const axTri[3] = {At(-10, -10, 0.5f), At(10, -10, 0.5f), At(0, 20, 0.5f)};
    Tolva_DecalClipVertex axOut[Tolva_Decal_DecalTriClipper::kuMaxPolyVertices];
    ASSERT_EQ(4u, xClipper.ClipPoly(axTri, Tolva_Vector_3(0, 0, 1), axOut));
    // Each output vertex's u and v follow its position: u = (x / 2 + 0.5) * 0.5 + 0.5.
    for (uint32_t u = 0; u < 4; ++u)
    {
        EXPECT_FLOAT_EQ((axOut[u].m_xWorld.x * 0.5f + 0.5f) * 0.5f + 0.5f, axOut[u].m_fU);
        EXPECT_FLOAT_EQ((axOut[u].m_xWorld.y * 0.5f + 0.5f) * 0.5f + 0.25f, axOut[u].m_fV);
        EXPECT_FLOAT_EQ(0.5f, axOut[u].m_xWorld.z);
    }
    // Strip order takes corners 0, 1, 3, 2 of the square: the second and third
    // out are opposite corners, the diagonal the two strip triangles share.
    Tolva_Vector_3 const xDiagonal = axOut[1].m_xWorld - axOut[2].m_xWorld;
    EXPECT_NEAR(2.0f * std::sqrt(2.0f), xDiagonal.Magnitude(), 1e-4f);
}

TEST(Tolva_DecalVertexCache, UnpacksOncePerVertexAndEmptiesOnANewSkinOrMatrix)
{
    Tolva_DecalSkinVertex axVertices[40] = {};
    for (uint16_t u = 0; u < 40; ++u)
    {
        axVertices[u].m_auPosition[0] = 65535;
        axVertices[u].m_auPosition[1] = u;
        axVertices[u].m_uPackedNormal = 1023u | (0u << 10) | (1023u << 20);
        axVertices[u].m_auBones[0] = 7;
    }
    Tolva_DecalSkinSource xSkin;
    xSkin.m_afUnpackScale[0] = 2.0f;
    xSkin.m_afUnpackOffset[0] = -1.0f;
    xSkin.m_pxVertices = axVertices;
    xSkin.m_uVertexCount = 40;

    Tolva_DecalVertexCache xCache;
    xCache.LoadSkin(xSkin);
    Tolva_AMatrix4x4 xMove;
    xMove.SetTranslation(Tolva_AVector3(0, 0, 5));
    xCache.SetMatrix(xMove);
    Tolva_DecalClipVertex const x0 = xCache.Fetch(0);
    EXPECT_FLOAT_EQ(1.0f, x0.m_xLocal.x);   // 65535 / 65535 * 2 - 1
    EXPECT_FLOAT_EQ(5.0f, x0.m_xWorld.z);
    EXPECT_EQ(Tolva_Vector_3(1, 0, 1), x0.m_xNormal);
    EXPECT_EQ(7u, x0.m_uBone);

    xCache.Fetch(1);
    xCache.Fetch(0);
    EXPECT_EQ(2u, xCache.GetUnpackCount());
    for (uint32_t u = 2; u < 34; ++u)   // 32 more: vertex 0 is replaced
        xCache.Fetch(u);
    xCache.Fetch(0);
    EXPECT_EQ(35u, xCache.GetUnpackCount());

    // A new matrix: the cached vertex is unpacked again, at its new place.
    xCache.SetMatrix(Tolva_AMatrix4x4());
    EXPECT_FLOAT_EQ(0.0f, xCache.Fetch(0).m_xWorld.z);
    EXPECT_EQ(36u, xCache.GetUnpackCount());
    xCache.LoadSkin(xSkin);
    xCache.Fetch(0);
    EXPECT_EQ(37u, xCache.GetUnpackCount());
}
}  // namespace tolva_decal_triclipper_test
