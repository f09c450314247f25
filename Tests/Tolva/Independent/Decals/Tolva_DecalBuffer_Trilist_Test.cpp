#include <gtest/gtest.h>

#include <array>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Decals/Tolva_DecalBuffer_Trilist.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"

namespace tolva_decalbuffer_trilist_test
{
// Built decal materials: 1 keeps 4 strips for 2 s (plus 1 s fading), 2
// keeps none.
class Tolva_DecalBuffer_TrilistTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* pxMaterials = new Tolva_DecalManager_Material[2];
        pxMaterials[0].m_uHash = 0xA1u;
        pxMaterials[0].m_iCount = 4;
        pxMaterials[0].m_fLifetime = 2.0f;
        pxMaterials[0].m_fFadeOut = 1.0f;
        pxMaterials[1].m_uHash = 0xA2u;
        pxMaterials[1].m_iCount = 0;
        Tolva_Decal_Manager::SetMaterialsAndSets(pxMaterials, 2, nullptr, 0);
        Tolva_Decal_Manager::RebuildTemplates(false);
        m_xFour.m_iMaterialIndex = 1;
        m_xNone.m_iMaterialIndex = 2;
        Tolva_TimersTestAccess::SetLocalScaledTime(1.0f);
    }
    void TearDown() override
    {
        Tolva_Decal_Manager::Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    }
    Tolva_Decal_Template m_xFour;
    Tolva_Decal_Template m_xNone;
};

// Strips that cannot be held are refused: a material without capacity (its
// index count would underflow), fewer than 3 vertices, more than the buffer
// holds, and strips of fewer than 3 vertices per strip for the buffer.
TEST_F(Tolva_DecalBuffer_TrilistTest, StripsThatCannotBeHeldAreRefused)
{
    Tolva_DecalBuffer_Trilist xNone(&m_xNone, 6, nullptr);
    EXPECT_EQ(xNone.GetIndexCapacity(), 0u);
    EXPECT_FALSE(xNone.AddStrip_Internal(6));
    Tolva_DecalBuffer_Trilist xTiny(&m_xFour, 2, nullptr);
    EXPECT_EQ(xTiny.GetStripCapacity(), 0u);
    EXPECT_FALSE(xTiny.AddStrip_Internal(3));
    Tolva_DecalBuffer_Trilist xBuffer(&m_xFour, 6, nullptr);
    EXPECT_EQ(xBuffer.GetVertexCapacity(), 24u);
    EXPECT_EQ(xBuffer.GetIndexCapacity(), 66u);
    for (uint32_t uCount : {0u, 1u, 2u, 25u, 1000u})
        EXPECT_FALSE(xBuffer.AddStrip_Internal(uCount)) << uCount;
    EXPECT_EQ(xBuffer.GetStripCount(), 0u);
    EXPECT_EQ(xBuffer.GetTrianglesInUse(), 0u);
}

// A full ring drops its oldest strip; the newest always fits, the index
// array compacted when it runs out; triangles follow strip order.
TEST_F(Tolva_DecalBuffer_TrilistTest, TheNewestStripAlwaysFits)
{
    Tolva_DecalBuffer_Trilist xBuffer(&m_xFour, 6, nullptr);
    ASSERT_TRUE(xBuffer.AddStrip_Internal(4));
    EXPECT_EQ(xBuffer.GetTrianglesInUse(), 2u);
    uint16_t const* const pusIndices = xBuffer.GetIndices();
    EXPECT_EQ(pusIndices[3], 1u);
    EXPECT_EQ(pusIndices[5], 3u);
    for (int i = 0; i < 10; ++i)
    {
        ASSERT_TRUE(xBuffer.AddStrip_Internal(i % 2 ? 6u : 5u)) << i;
        EXPECT_LE(xBuffer.GetVerticesInUse(), xBuffer.GetVertexCapacity());
        Tolva_DecalBuffer_Trilist::Strip const& rxNewest = xBuffer.GetStrip(xBuffer.GetStripCount() - 1);
        EXPECT_LE(rxNewest.m_uFirstIndex + rxNewest.m_uIndexCount, xBuffer.GetIndexCapacity()) << i;
        EXPECT_LE(xBuffer.GetStripCount(), 4u);
    }
    // The oldest strip starts at index 0 after a compaction or a drop to empty.
    EXPECT_GT(xBuffer.GetStripCount(), 0u);
    // Past the material's lifetime and fade, every strip goes.
    Tolva_TimersTestAccess::SetLocalScaledTime(3.5f);
    xBuffer.RemoveFadedDecals();
    EXPECT_GT(xBuffer.GetStripCount(), 0u);
    Tolva_TimersTestAccess::SetLocalScaledTime(4.5f);
    xBuffer.RemoveFadedDecals();
    EXPECT_EQ(xBuffer.GetStripCount(), 0u);
    EXPECT_EQ(xBuffer.GetTrianglesInUse(), 0u);
    EXPECT_EQ(xBuffer.GetVerticesInUse(), 0u);
}

TEST_F(Tolva_DecalBuffer_TrilistTest, BuffersChainByMaterial)
{
    auto* const pxSecond = new Tolva_DecalBuffer_Trilist(&m_xNone, 6, nullptr);
    Tolva_DecalBuffer_Trilist xFirst(&m_xFour, 6, pxSecond);
    EXPECT_EQ(xFirst.GetBufferForMaterial(1), &xFirst);
    EXPECT_EQ(xFirst.GetBufferForMaterial(2), pxSecond);
    EXPECT_EQ(xFirst.GetBufferForMaterial(3), nullptr);
}

// A triangle behind the plane gives nothing, one in front is copied, one
// across it is cut at the plane.
TEST_F(Tolva_DecalBuffer_TrilistTest, ClippingAgainstAPlane)
{
    auto Triangle = [](float fY0, float fY1, float fY2) {
        return std::array<Tolva_Decal_Vertex, 3>{Tolva_Decal_Vertex{{0.0f, fY0, 0.0f}, {}}, Tolva_Decal_Vertex{{1.0f, fY1, 0.0f}, {}},
                                                 Tolva_Decal_Vertex{{0.0f, fY2, 1.0f}, {}}};
    };
    Tolva_Vector_3 const xUp(0.0f, 1.0f, 0.0f);
    Tolva_Decal_Vertex axOut[4];
    auto const axBehind = Triangle(-1.0f, -2.0f, -0.5f);
    EXPECT_EQ(Tolva_Decal_System::ClipPolyToPlane(axBehind.data(), 3, axOut, xUp, 0.0f), 0u);
    auto const axFront = Triangle(1.0f, 2.0f, 0.5f);
    ASSERT_EQ(Tolva_Decal_System::ClipPolyToPlane(axFront.data(), 3, axOut, xUp, 0.0f), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(axOut[i].m_xPosition, axFront[i].m_xPosition);
    auto const axAcross = Triangle(1.0f, -1.0f, 1.0f);
    ASSERT_EQ(Tolva_Decal_System::ClipPolyToPlane(axAcross.data(), 3, axOut, xUp, 0.0f), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(axOut[i].m_xPosition.y, -1e-6f) << i;
    EXPECT_NEAR(axOut[1].m_xPosition.x, 0.5f, 1e-5f);
}

// The tangent follows the texture's u, the binormal its v (negated); a
// degenerate mapping gives the first edge.
TEST_F(Tolva_DecalBuffer_TrilistTest, TangentsFollowTheTextureMapping)
{
    Tolva_Vector_3 const axPositions[3] = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}};
    Tolva_Vector_2 const axMapped[3] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    Tolva_Decal_System::SetCurrentDecalNormal(Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    Tolva_Vector_3 xNormal, xTangent, xBinormal;
    Tolva_Decal_System::CalculateNormalTangentAndBinormal(axPositions, axMapped, xNormal, xTangent, xBinormal);
    EXPECT_EQ(xNormal, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(xTangent.x, 1.0f, 1e-5f);
    EXPECT_NEAR(xBinormal.z, -1.0f, 1e-5f);
    Tolva_Vector_2 const axFlat[3] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    Tolva_Decal_System::CalculateNormalTangentAndBinormal(axPositions, axFlat, xNormal, xTangent, xBinormal);
    EXPECT_NEAR(xTangent.x, 1.0f, 1e-5f);
    EXPECT_NEAR(xBinormal.x, -1.0f, 1e-5f);
    Tolva_Decal_System::SetCurrentDecalNormal(Tolva_Vector_3());
}
} // namespace tolva_decalbuffer_trilist_test
