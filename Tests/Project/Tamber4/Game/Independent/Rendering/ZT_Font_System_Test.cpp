// The game's icon characters: ranges, kill-feed registration, glyphs,
// widths and drawing as tiles through the engine's font hooks.
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Font_System.h"

#include <gtest/gtest.h>

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

namespace ZT_Font_System_Test
{
using FS = ZT_Font_System;
using QR = Tolva_RUVO_QuadRenderer;

// Used both as the tile's hash and as the hash registered for a kill-feed icon; an icon finds its
// tile because the two are equal.
constexpr uint32_t kuIconTile = 0x1C0A7u;
// The expected sizes below follow from this height: a tile twice as wide as high measures 20 x 2 =
// 40 at scale 1.
constexpr float kfFontHeight = 20.0f;

// The icon tables, fonts, tiles, viewport and quad capture are all static, so the fixture puts
// them back both before and after a test. A test that registers icons or sets a tile hash would
// otherwise change the widths and characters the next one sees.
class ZT_FontSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FS::Test_Reset();
        Tolva_Font_System::Test_Reset();
        // Removes a tile left under this hash, so that the AddTile below starts from a table
        // without it.
        Tolva_TiledTextureManagement::DeleteTile(kuIconTile);
        Tolva_Viewport::Test_SetSize(640, 480);
        QR::Test_Reset();
        QR::Test_SetCapture(true);
        auto* pxFont = new Tolva_Font;
        pxFont->m_fFontHeight = kfFontHeight;
        ASSERT_TRUE(Tolva_Font_System::StoreFontDetails(pxFont));
        // A 64 x 32 texel tile: a quarter of a 256-wide atlas, a quarter of a 128-high one.
        Tolva_TiledTextureInfo xInfo;
        xInfo.m_xName = Tolva_String("icons.dds");
        xInfo.m_iTextureIndex = 7;
        // The rectangle holds left, top, right and bottom as fractions of the atlas: (0.75 - 0.5)
        // x 256 = 64 texels across and (0.5 - 0.25) x 128 = 32 down.
        xInfo.m_afRect[0] = 0.5f;
        xInfo.m_afRect[1] = 0.25f;
        xInfo.m_afRect[2] = 0.75f;
        xInfo.m_afRect[3] = 0.5f;
        xInfo.m_afSize[0] = 256.0f;
        xInfo.m_afSize[1] = 128.0f;
        xInfo.m_uTileHash = kuIconTile;
        ASSERT_TRUE(Tolva_TiledTextureManagement::AddTile(xInfo));
    }
    void TearDown() override
    {
        QR::Test_SetCapture(false);
        QR::Test_Reset();
        Tolva_Viewport::Test_Reset();
        Tolva_TiledTextureManagement::DeleteTile(kuIconTile);
        Tolva_Font_System::Test_Reset();
        FS::Test_Reset();
    }
};

TEST_F(ZT_FontSystemTest, RangesAndActionTables)
{
    struct Case
    {
        wchar_t m_wc;
        bool m_bIcon;
        bool m_bNegative;
        int m_iMenuAction;
        int m_iMapAction;
    };
    // The rows sit on both sides of the range edges, such as 0xE97F and 0xE980 or 0xE9F4 and
    // 0xE9F5. The negative range starts at 0xE973, inside the icon range, so 0xE972 is an icon but
    // not a negative one. An action index of -1 means the character has none, and the indices do
    // not follow character order: 0xE800 gives 4 and 0xE802 gives 0.
    Case const axCases[] = {
        {0xE7FF, false, false, -1, -1}, {0xE800, true, false, 4, -1},   {0xE801, true, false, 14, -1},
        {0xE802, true, false, 0, -1},   {0xE80E, true, false, 13, -1},  {0xE963, true, false, -1, 10},
        {0xE968, true, false, -1, 2},   {0xE96F, true, false, -1, 14},  {0xE972, true, false, -1, 0},
        {0xE973, true, true, -1, -1},   {0xE97F, true, true, -1, -1},   {0xE980, false, false, -1, -1},
        {0xE98F, false, false, -1, -1}, {0xE990, true, false, -1, -1},  {0xE9F4, true, false, -1, -1},
        {0xE9F5, false, false, -1, -1}, {0xE9FA, true, false, -1, -1},  {0xE9FC, true, false, -1, -1},
        {0xE9FD, false, false, -1, -1}, {L'A', false, false, -1, -1},
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(FS::IsIconCharacter(rxCase.m_wc), rxCase.m_bIcon) << std::hex << static_cast<unsigned>(rxCase.m_wc);
        EXPECT_EQ(FS::IsNegativeCharMap(rxCase.m_wc), rxCase.m_bNegative) << std::hex << static_cast<unsigned>(rxCase.m_wc);
        EXPECT_EQ(FS::GetMenuActionIndex(rxCase.m_wc), rxCase.m_iMenuAction) << std::hex << static_cast<unsigned>(rxCase.m_wc);
        EXPECT_EQ(FS::GetMapActionIndex(rxCase.m_wc), rxCase.m_iMapAction) << std::hex << static_cast<unsigned>(rxCase.m_wc);
    }
    // The chat colours in force when no blueprint has been read, as 0xAARRGGBB. The blueprint test
    // at the end relies on the first team's default.
    EXPECT_EQ(FS::GetChatColourTeam1(), 0xFFE31E1Du);
    EXPECT_EQ(FS::GetChatColourTeam2(), 0xFF11ACEDu);
    EXPECT_EQ(FS::GetDefaultFont(), 0xC9966886u);
}

TEST_F(ZT_FontSystemTest, KillFeedIconsTakeTheNextCharacterUpTo101)
{
    // Looking a hash up does not register it: 1000 has no character until the loop below adds it.
    EXPECT_EQ(FS::GetKillFeedIconCharacter(1000), FS::kwcNoIcon);
    for (uint32_t u = 0; u < FS::kuMaxKillFeedIcons; ++u)
        ASSERT_EQ(FS::AddKillFeedIcon(1000 + u), static_cast<wchar_t>(0xE990 + u)) << u;
    // With the table full, a hash it already holds still gets its character back. 0xE990 + 100 is
    // 0xE9F4, the last one of the range.
    EXPECT_EQ(FS::AddKillFeedIcon(1000 + 100), static_cast<wchar_t>(0xE9F4)) << "the same hash again";
    EXPECT_EQ(FS::GetKillFeedIconCharacter(1000 + 100), static_cast<wchar_t>(0xE9F4));
    EXPECT_EQ(FS::AddKillFeedIcon(5000), FS::kwcNoIcon) << "the 102nd";
    EXPECT_EQ(FS::GetKillFeedIconCharacter(5000), FS::kwcNoIcon);
    EXPECT_EQ(FS::GetNumKillFeedIcons(), FS::kuMaxKillFeedIcons);
    EXPECT_EQ(FS::GetHashForKillFeedIcon(3), 1003u);
    // The valid indices are 0 to 100, so 101 is the first past the end and gives 0.
    EXPECT_EQ(FS::GetHashForKillFeedIcon(101), 0u);
}

TEST_F(ZT_FontSystemTest, IconsMeasureAtTheFontHeightAndKeepTheTileAspect)
{
    wchar_t const wcIcon = FS::AddKillFeedIcon(kuIconTile);
    // Registering needs no tile: this hash gets a character as well, but it measures 0 for want of
    // a tile.
    wchar_t const wcMissingTile = FS::AddKillFeedIcon(0xDEAD);
    // 64 x 32 texels at a height of 20 x scale.
    struct Case
    {
        wchar_t m_wc;
        float m_fScale;
        float m_fWidth;
    };
    Case const axCases[] = {
        {wcIcon, 1.0f, 40.0f}, {wcIcon, 2.0f, 80.0f}, {wcMissingTile, 1.0f, 0.0f},
        {static_cast<wchar_t>(0xE9F0), 1.0f, 0.0f}, // not registered
        // Keys and buttons: this platform's tables bring no tiles for them.
        {static_cast<wchar_t>(0xE81A), 1.0f, 0.0f}, {static_cast<wchar_t>(0xE800), 1.0f, 0.0f},
        {static_cast<wchar_t>(0xE80F), 1.0f, 0.0f}, {static_cast<wchar_t>(0xE810), 1.0f, 0.0f},
        {L'A', 1.0f, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(FS::GetWidthOfChar(rxCase.m_wc, rxCase.m_fScale), rxCase.m_fWidth) << std::hex << static_cast<unsigned>(rxCase.m_wc);
        EXPECT_EQ(Tolva_Font_System::Project_GetWidthOfChar(rxCase.m_wc, rxCase.m_fScale), rxCase.m_fWidth);
    }
    // A fixed icon shows once its tile is known.
    FS::SetFixedIconTileHash(3, kuIconTile);
    // Fixed icons count from 0xE810, so index 3 is 0xE813. Its neighbour 0xE812, index 2, still
    // has no tile and stays at width 0.
    EXPECT_EQ(FS::GetWidthOfChar(static_cast<wchar_t>(0xE813), 1.0f), 40.0f);
    EXPECT_EQ(FS::GetWidthOfChar(static_cast<wchar_t>(0xE812), 1.0f), 0.0f);
    // The glyph for layout, through the engine's hook.
    wchar_t wc = wcIcon;
    // A page pointer that is deliberately not null, so that the null check below proves the hook
    // wrote to it. It is never read through here.
    Tolva_Font_GlyphPage const* pxPage = reinterpret_cast<Tolva_Font_GlyphPage const*>(&wc);
    Tolva_Font_Glyph const* const pxGlyph = Tolva_Font_System::Project_GetGlyphData(wc, 0, &pxPage, true);
    ASSERT_NE(pxGlyph, nullptr);
    EXPECT_TRUE(Tolva_Font_System::GetNextGlyphRequiresProjectRender());
    EXPECT_EQ(pxPage, nullptr);
    EXPECT_EQ(pxGlyph->m_fU, 0.5f);
    EXPECT_EQ(pxGlyph->m_fV, 0.25f);
    // The glyph's width is in the tile's texels, not the 40 units the icon takes on screen.
    EXPECT_EQ(pxGlyph->m_fWidth, 64.0f);
    EXPECT_EQ(pxGlyph->m_iCharacter, static_cast<int>(wcIcon));
    EXPECT_EQ(pxGlyph->m_usKerningIndex, 0xFFFF);
    // 64 records in turn: the 65th lookup reuses the first.
    for (unsigned int u = 1; u < FS::kuGlyphRingSize; ++u)
    {
        wc = wcIcon;
        // Even the same character takes a new record at each lookup, so a glyph pointer is good
        // only until the ring comes round: a caller must not keep it across 64 further lookups.
        // The page argument may be null.
        EXPECT_NE(Tolva_Font_System::Project_GetGlyphData(wc, 0, nullptr, true), pxGlyph) << u;
    }
    wc = wcIcon;
    EXPECT_EQ(Tolva_Font_System::Project_GetGlyphData(wc, 0, nullptr, true), pxGlyph);
    // No glyph for other characters, for unregistered icons and for icons
    // whose tile is not there (those do not resolve either).
    for (wchar_t wcNone : {L'A', static_cast<wchar_t>(0xE9F0), wcMissingTile})
    {
        EXPECT_EQ(Tolva_Font_System::Project_GetGlyphData(wcNone, 0, nullptr, true), nullptr) << std::hex << static_cast<unsigned>(wcNone);
        // The lookup before this loop succeeded and left the flag set. A failed one has to clear
        // it, or the next plain character would be sent to the icon drawing.
        EXPECT_FALSE(Tolva_Font_System::GetNextGlyphRequiresProjectRender()) << std::hex << static_cast<unsigned>(wcNone);
    }
    // What measuring may take from the font's width table: every character
    // but the icon ranges, registered or not.
    for (unsigned int uIcon : {static_cast<unsigned int>(wcIcon), 0xE9F0u, 0xE813u, 0xE800u, 0xE97Fu, 0xE9FAu, 0xE9FCu})
        EXPECT_FALSE(Tolva_Font_System::Project_LeavesCharacterToFont(static_cast<wchar_t>(uIcon))) << std::hex << uIcon;
    // Includes the closest characters outside the icon ranges: 0xE7FF just below the first and
    // 0xE980 in the gap before the kill-feed icons. 0xE000 shows that the private use area as a
    // whole is not claimed.
    for (unsigned int uPlain : {static_cast<unsigned int>(L'A'), static_cast<unsigned int>(L'?'), 0xE9u, 0x416u, 0xE000u, 0xE7FFu, 0xE980u})
        EXPECT_TRUE(Tolva_Font_System::Project_LeavesCharacterToFont(static_cast<wchar_t>(uPlain))) << std::hex << uPlain;
}

TEST_F(ZT_FontSystemTest, IconsDrawAsWhiteTilesWithTheTextAlphaButNotInShadowPasses)
{
    wchar_t const wcIcon = FS::AddKillFeedIcon(kuIconTile);
    struct Case
    {
        char const* m_szName;
        bool m_bShadowPass;
        float m_fX;
        float m_fScale;
        bool m_bDrawn;
        float m_afRect[4]; // left, top, right, bottom drawn
        float m_fU0;
    };
    Tolva_Bounding_Rectangle const xClip(100.0f, 0.0f, 400.0f, 300.0f);
    // In the cut case the icon spans 80 to 120 and the clip rectangle starts at 100, so half of it
    // is lost. The left texture coordinate moves by the same share, 0.5 + 0.5 x 0.25 = 0.625,
    // while the right one stays 0.75; the picture is cropped, not squeezed. An icon starting at
    // 400, exactly on the right edge, draws nothing.
    Case const axCases[] = {
        {"inside", false, 200.0f, 1.0f, true, {200, 50, 240, 70}, 0.5f},
        {"double scale", false, 200.0f, 2.0f, true, {200, 50, 280, 90}, 0.5f},
        {"half cut on the left", false, 80.0f, 1.0f, true, {100, 50, 120, 70}, 0.625f},
        {"shadow pass", true, 200.0f, 1.0f, false, {}, 0.0f},
        {"wholly right of the rectangle", false, 400.0f, 1.0f, false, {}, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        // Resetting for each case makes the quad count below that case's own.
        QR::Test_Reset();
        QR::Test_SetCapture(true);
        Tolva_Font_System::SetRenderingDropShadow(rxCase.m_bShadowPass);
        EXPECT_EQ(Tolva_Font_System::Project_PrintChar(xClip, 0x80123456u, wcIcon, rxCase.m_fX, 50.0f, rxCase.m_fScale),
                  rxCase.m_bDrawn)
            << rxCase.m_szName;
        ASSERT_EQ(QR::GetQuadCount(), rxCase.m_bDrawn ? 1u : 0u) << rxCase.m_szName;
        if (!rxCase.m_bDrawn)
            continue;
        QR::Quad const* const pxQuad = QR::GetQuad(0);
        ASSERT_NE(pxQuad, nullptr);
        // Corner 0 is the top left and corner 2 the bottom right, which together fix the whole
        // rectangle.
        EXPECT_EQ(pxQuad->m_afX[0], rxCase.m_afRect[0]) << rxCase.m_szName;
        EXPECT_EQ(pxQuad->m_afY[0], rxCase.m_afRect[1]) << rxCase.m_szName;
        EXPECT_EQ(pxQuad->m_afX[2], rxCase.m_afRect[2]) << rxCase.m_szName;
        EXPECT_EQ(pxQuad->m_afY[2], rxCase.m_afRect[3]) << rxCase.m_szName;
        EXPECT_FLOAT_EQ(pxQuad->m_afU[0], rxCase.m_fU0) << rxCase.m_szName;
        EXPECT_FLOAT_EQ(pxQuad->m_afU[2], 0.75f) << rxCase.m_szName;
        // Of the text colour 0x80123456 only the alpha 0x80 is kept. White leaves the tile's own
        // colours unchanged, yet the icon fades with its text.
        EXPECT_EQ(pxQuad->m_auColour[0], 0x80FFFFFFu) << rxCase.m_szName;
        EXPECT_EQ(pxQuad->m_iTextureIndex, 7) << rxCase.m_szName;
    }
    // The pass flag is static and outlives the loop. With it off, the two refusals below are due
    // to the characters: one is no icon, the other is not registered.
    Tolva_Font_System::SetRenderingDropShadow(false);
    EXPECT_FALSE(Tolva_Font_System::Project_PrintChar(xClip, 0xFFFFFFFFu, L'A', 200.0f, 50.0f, 1.0f));
    EXPECT_FALSE(Tolva_Font_System::Project_PrintChar(xClip, 0xFFFFFFFFu, 0xE9F0, 200.0f, 50.0f, 1.0f));
}
TEST_F(ZT_FontSystemTest, ReadsTheChatColoursOfTheTuningBlueprintInTheGamesLateStage)
{
    // Each colour the blueprint has not got keeps its value.
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(103671);
    pxType->GetBlueprints().AllocateBuckets(16);
    auto* pxBlueprint = new Tolva_Blueprint();
    pxBlueprint->SetHashIDs(0x94FD5E8Fu, 0);
    Tolva_Value xTeam2;
    // The value is stored as a signed int, but a colour with an alpha of 0x80 or more does not fit
    // one as a positive number. The cast keeps the bit pattern, and the getter returns the same 32
    // bits unsigned.
    xTeam2.SetValue(static_cast<int>(0xFF00FF00u));
    pxBlueprint->AddParameter(0xBB04F1ECu, xTeam2);
    Tolva_Value xServer;
    xServer.SetValue(static_cast<int>(0x80123456u));
    pxBlueprint->AddParameter(0xA3EC55ACu, xServer);
    // The key is the hash given to SetHashIDs above; the two have to agree for the blueprint to be
    // found by its hash.
    pxType->GetBlueprints().Insert(0x94FD5E8Fu, pxBlueprint);
    // The colours are read during this call, so the blueprint has to be complete and inserted
    // before it.
    Tolva_Core::Project_LateInitialise();
    EXPECT_EQ(FS::GetChatColourTeam1(), 0xFFE31E1Du);
    EXPECT_EQ(FS::GetChatColourTeam2(), 0xFF00FF00u);
    EXPECT_EQ(FS::GetChatColourNoTeam(), 0xFFFFFFFFu);
    EXPECT_EQ(FS::GetChatColourServer(), 0x80123456u);
    // The late stage also registered the game's console entries and hooks:
    // take them out again, as the engine's shut-down does.
    Tolva_Core::Project_Shutdown();
    // The blueprint system goes last, in the reverse of the order in which the two were started.
    Tolva_Blueprint_System::Shutdown();
}
} // namespace ZT_Font_System_Test
