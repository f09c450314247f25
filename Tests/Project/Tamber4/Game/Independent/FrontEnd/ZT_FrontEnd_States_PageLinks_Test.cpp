// The front end's default answers on the menu system's pages (their back
// links and back chains) and the title screen's render switch and tiles.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <gtest/gtest.h>

namespace zt_frontend_states_page_links_test
{
using Page = Tolva_GUIMenu_Menu_Page;

class ZT_FrontEndStatesPageLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_System::Reset();
    }
    void TearDown() override
    {
        Tolva_GUIMenu_System::Reset();
        Tolva_GUIMenu_System::Test_Reset();
    }
    // A loaded page (owned by the menu system).
    static unsigned int Loaded(char const* szName, unsigned int uFlags)
    {
        auto* const pxPage = new Page();
        pxPage->SetName(szName);
        pxPage->SetID(Tolva_GetHashID(szName));
        pxPage->SetMenuPageFlags(uFlags);
        EXPECT_TRUE(Tolva_GUIMenu_System::AddToMenuList(pxPage));
        return pxPage->GetPageID();
    }
    ZT_FrontEnd_Neighbours m_xN;
};

// A page's back page is its own link, even when the page it names cannot be
// backed into; the back chain goes on through such pages; a page that is not
// loaded has no back page, takes none and has no chain.
TEST_F(ZT_FrontEndStatesPageLinksTest, BackPagesAreThePagesOwnLinksAndTheChainGoesOn)
{
    unsigned int const uLobby = Loaded("Lobby", 0), uPass = Loaded("Passing", 0),
                       uSingle = Loaded("SinglePlayer", Page::kuFlagCanBackInto);
    EXPECT_EQ(m_xN.GetBackPage(uLobby), 0u);
    m_xN.SetBackPage(uLobby, uPass);
    m_xN.SetBackPage(uPass, uSingle);
    EXPECT_EQ(m_xN.GetBackPage(uLobby), uPass);
    EXPECT_EQ(Tolva_GUIMenu_System::GetMenuPageByID(uLobby)->GetBackMenuHash(false, false), uSingle);
    EXPECT_TRUE(m_xN.HasInBackChain(uLobby, uSingle));
    EXPECT_FALSE(m_xN.HasInBackChain(uSingle, uLobby));
    // Reading the back page clears no link on the way.
    EXPECT_EQ(m_xN.GetBackPage(uPass), uSingle);

    constexpr unsigned int kuNotLoaded = 0x0BADF00Du;
    m_xN.SetBackPage(kuNotLoaded, uLobby);
    EXPECT_EQ(m_xN.GetBackPage(kuNotLoaded), 0u);
    EXPECT_FALSE(m_xN.HasInBackChain(kuNotLoaded, uLobby));
    // A link to a page that is not loaded is still the page's back page.
    m_xN.SetBackPage(uSingle, kuNotLoaded);
    EXPECT_EQ(m_xN.GetBackPage(uSingle), kuNotLoaded);
    EXPECT_TRUE(m_xN.HasInBackChain(uLobby, kuNotLoaded));
}

// The title screen switches render system 1 off and back on, and takes the
// tiles of reset group 2 away, leaving every other group's.
TEST_F(ZT_FrontEndStatesPageLinksTest, TheTitleSwitchesRenderSystem1AndReleasesTileGroup2)
{
    bool const bWas = Tolva_Render::IsSystemEnabled(1);
    m_xN.SetRenderSystem1Enabled(false);
    EXPECT_FALSE(Tolva_Render::IsSystemEnabled(1));
    EXPECT_TRUE(Tolva_Render::IsSystemEnabled(0));
    EXPECT_TRUE(Tolva_Render::IsSystemEnabled(2));
    m_xN.SetRenderSystem1Enabled(true);
    EXPECT_TRUE(Tolva_Render::IsSystemEnabled(1));
    Tolva_Render::SetSystemEnabled(1, bWas);

    using Tiles = Tolva_TiledTextureManagement;
    Tiles::Shutdown();
    for (unsigned int uGroup = 1; uGroup <= 3; ++uGroup)
    {
        Tolva_TiledTextureInfo xTile;
        xTile.m_xName = "atlas.tga";
        xTile.m_uTileHash = 0x700u + uGroup;
        xTile.m_uTextureHash = 0x800u + uGroup;
        ASSERT_TRUE(Tiles::AddTile(xTile));
        Tiles::SetResetGroup(xTile.m_uTileHash, uGroup);
    }
    m_xN.ResetTiledTextureGroup2();
    Tolva_TiledTextureInfo xFound;
    EXPECT_TRUE(Tiles::GetTileInfoByHash(0x701u, xFound));
    EXPECT_FALSE(Tiles::GetTileInfoByHash(0x702u, xFound));
    EXPECT_TRUE(Tiles::GetTileInfoByHash(0x703u, xFound));
    Tiles::Shutdown();
}
} // namespace zt_frontend_states_page_links_test
