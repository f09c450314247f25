// The tile table: adding, reset groups, atlas use, lookups, the id list, the
// report, and drawing tiles as overlay quads.
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <gtest/gtest.h>

#include <string>

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_TiledTextureManagement_Test
{
using Tiles = Tolva_TiledTextureManagement;
using QR = Tolva_RUVO_QuadRenderer;

// Builds a tile a quarter of the atlas wide and half of it high. The rectangle is left, top,
// right, bottom in fractions of the atlas: fLeft 0.5 gives 0.5, 0, 0.75, 0.5. On a 256 by 128
// atlas that is 64 by 64 pixels.
Tolva_TiledTextureInfo Tile(uint32_t uHash, uint32_t uAtlas, int iIndex, float fLeft = 0.0f)
{
    Tolva_TiledTextureInfo xInfo;
    xInfo.m_xName = Tolva_String("atlas.dds");
    xInfo.m_iTextureIndex = iIndex;
    xInfo.m_afRect[0] = fLeft;
    xInfo.m_afRect[1] = 0.0f;
    xInfo.m_afRect[2] = fLeft + 0.25f;
    xInfo.m_afRect[3] = 0.5f;
    xInfo.m_afSize[0] = 256.0f;
    xInfo.m_afSize[1] = 128.0f;
    xInfo.m_uTileHash = uHash;
    xInfo.m_uTextureHash = uAtlas;
    return xInfo;
}

class Tolva_TiledTextureManagementTest : public ::testing::Test
{
protected:
    // The tile table, the current reset group, the viewport and the quad list are static and
    // outlive a test. The table is emptied first, and the group is saved because two of the tests
    // overwrite it.
    void SetUp() override
    {
        Tiles::Shutdown();
        m_uGroup = Tolva_Texture_Management::s_uCurResetGroup;
        Tolva_Viewport::Test_SetSize(640, 480);
        QR::Test_Reset();
        QR::Test_SetCapture(true);
    }
    void TearDown() override
    {
        Tiles::Shutdown();
        Tolva_Texture_Management::s_uCurResetGroup = m_uGroup;
        QR::Test_SetCapture(false);
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
    }
    unsigned int m_uGroup = 0;
};

TEST_F(Tolva_TiledTextureManagementTest, AddingKeepsTheFirstTileAndResetsDeleteTheirGroupsOnly)
{
    // A new tile takes the reset group that is current when it is added. Group 2 lies below the
    // range of the engine reset, so tile 1 is the one left at the end.
    Tolva_Texture_Management::s_uCurResetGroup = 2;
    ASSERT_TRUE(Tiles::AddTile(Tile(1, 100, -1, 0.0f)));
    EXPECT_FALSE(Tiles::AddTile(Tile(1, 100, -1, 0.5f)));
    Tolva_TiledTextureInfo xInfo;
    ASSERT_TRUE(Tiles::GetTileInfoByHash(1, xInfo));
    EXPECT_EQ(xInfo.m_afRect[0], 0.0f);
    Tolva_Texture_Management::s_uCurResetGroup = 4;
    // The hash passed beside the info is the key here; the info's own hash is 0 for all six tiles.
    for (uint32_t u = 2; u < 8; ++u)
        ASSERT_TRUE(Tiles::AddTile(u, Tile(0, 200 + u % 2, -1)));
    // Moves tile 7 out of group 4, so Reset(5) takes it alone and the count goes from 7 to 6.
    Tiles::SetResetGroup(7, 5);
    EXPECT_EQ(Tiles::Size(), 7u);
    Tiles::Reset(5);
    EXPECT_FALSE(Tiles::IsTileInUse(7));
    EXPECT_EQ(Tiles::Size(), 6u);
    // The engine reset takes every tile of group 3 and above, in one walk.
    Tiles::Reset();
    EXPECT_EQ(Tiles::Size(), 1u);
    EXPECT_TRUE(Tiles::IsTileInUse(1));
    Tiles::DeleteTile(1);
    EXPECT_EQ(Tiles::Size(), 0u);
}

TEST_F(Tolva_TiledTextureManagementTest, AtlasUseIdListsAndReportsFollowTheTilesInUse)
{
    Tolva_Texture_Management::s_uCurResetGroup = 6;
    // Added with the atlases alternating and the ids out of order, so the sorted list expected
    // below cannot come from the order of insertion.
    ASSERT_TRUE(Tiles::AddTile(Tile(0x30, 0xB, 12)));
    ASSERT_TRUE(Tiles::AddTile(Tile(0x10, 0xA, 11)));
    ASSERT_TRUE(Tiles::AddTile(Tile(0x20, 0xB, 12)));
    ASSERT_TRUE(Tiles::AddTile(Tile(0x05, 0xA, 11)));
    uint32_t auIds[8] = {};
    ASSERT_EQ(Tiles::MakeTileIDList(auIds, 8), 4);
    // Tiles of one atlas next to each other.
    EXPECT_EQ(auIds[0], 0x05u);
    EXPECT_EQ(auIds[1], 0x10u);
    EXPECT_EQ(auIds[2], 0x20u);
    EXPECT_EQ(auIds[3], 0x30u);
    // With room for 3 ids and 4 tiles in use, the result is the number written, not the number of
    // tiles.
    EXPECT_EQ(Tiles::MakeTileIDList(auIds, 3), 3);

    Tiles::DeleteTile(0x20);
    EXPECT_TRUE(Tiles::IsTextureUsedByAnyTile(12));
    // Takes the atlas hash, while IsTextureUsedByAnyTile takes the texture index: 0xA and 11 are
    // the same atlas. Its tiles 0x05 and 0x10 go with it, which leaves 0x30.
    EXPECT_TRUE(Tiles::DestroyTexture(0xAu));
    EXPECT_FALSE(Tiles::IsTextureUsedByAnyTile(11));
    EXPECT_EQ(Tiles::Size(), 1u);

    std::string strReport;
    Tiles::WriteResetGroupReport(6, strReport);
    EXPECT_EQ(strReport, "TiledTexture:\t(0x00000030)\tatlas.dds\n");
    strReport.clear();
    Tiles::WriteResetGroupReport(9, strReport);
    EXPECT_EQ(strReport, "TextureTile:\t\t\tNone\n");
}

TEST_F(Tolva_TiledTextureManagementTest, TilesAreDrawnAsOverlayQuadsWithTheirPartOfTheAtlas)
{
    ASSERT_TRUE(Tiles::AddTile(Tile(1, 100, 33, 0.5f)));
    EXPECT_FALSE(Tiles::Render(2, Tolva_Vector_2(0, 0), 0xFFFFFFFF, 1));
    EXPECT_EQ(QR::GetQuadCount(), 0u);
    ASSERT_TRUE(Tiles::Render(1, Tolva_Vector_2(10, 20), 0xFF00FF00, 1));
    // The last four numbers choose a part of the tile, in fractions of the tile and not of the
    // atlas.
    ASSERT_TRUE(Tiles::Render(1, Tolva_Vector_2(10, 20), Tolva_Vector_2(40, 40), 0xFF00FF00, 1, 0.5f, 0.0f, 1.0f, 0.5f));
    ASSERT_TRUE(Tiles::Render(1, Tolva_Bounding_Rectangle(100, 100, 50, 60), 0xFF00FF00, 2));
    ASSERT_EQ(QR::GetQuadCount(), 3u);
    // The whole tile at its pixel size: a quarter of 256 by half of 128.
    QR::Quad const& rxWhole = *QR::GetQuad(0);
    EXPECT_EQ(rxWhole.m_afX[2], 74.0f);
    EXPECT_EQ(rxWhole.m_afY[2], 84.0f);
    EXPECT_EQ(rxWhole.m_afU[0], 0.5f);
    EXPECT_EQ(rxWhole.m_afU[2], 0.75f);
    EXPECT_EQ(rxWhole.m_iTextureIndex, 33);
    EXPECT_EQ(rxWhole.m_auColour[0], 0xFF00FF00u);
    QR::Quad const& rxPart = *QR::GetQuad(1);
    // The tile starts at 0.5 and is 0.25 wide, so its middle is 0.5 + 0.5 * 0.25 = 0.625. In V,
    // half of the tile's height of 0.5 gives 0.25.
    EXPECT_EQ(rxPart.m_afU[0], 0.625f);
    EXPECT_EQ(rxPart.m_afV[2], 0.25f);
    EXPECT_EQ(rxPart.m_afX[2], 50.0f);
    QR::Quad const& rxStretched = *QR::GetQuad(2);
    EXPECT_EQ(rxStretched.m_afX[0], 100.0f);
    EXPECT_EQ(rxStretched.m_afX[2], 150.0f);
    EXPECT_EQ(rxStretched.m_afY[2], 140.0f);
    EXPECT_EQ(rxStretched.m_iTranslucencyMode, 2);
}
}  // namespace Tolva_TiledTextureManagement_Test
