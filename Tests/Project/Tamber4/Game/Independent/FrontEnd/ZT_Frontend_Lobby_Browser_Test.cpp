// The lobby browser's search attributes and the game's column sorts.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_Frontend_Lobby_Browser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zt_frontend_lobby_browser_test
{
using Browser = ZT_Frontend_Lobby_Browser;
using Params = ZT_Lobby_Browser_SearchParameters;

TEST(FrontEndLobbyBrowser, SearchAttributesFollowTheFilterSwitch)
{
    struct Case
    {
        bool bFilters;
        unsigned int uMode, uPreset;
        bool bAdversarial;
        int iMode, iPreset, iAdversarial;
    } const axCases[] = {
        {false, 4, 0x4070C36Du, true, -1, -1, 1}, // filters off: any mode, any preset
        {true, 4, 0x4070C36Du, true, 4, 0x4070C36D, 1},
        {true, 17, 0, false, -1, -1, 0},
        {true, 1, 0, false, 1, -1, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Params xParams;
        xParams.bUseGameFilters = rxCase.bFilters;
        xParams.uGameMode = rxCase.uMode;
        xParams.uPresetHash = rxCase.uPreset;
        xParams.bAdversarial = rxCase.bAdversarial;
        Browser::SearchAttributes const xAttrs = Browser::ComputeSearchAttributes(xParams);
        EXPECT_EQ(xAttrs.iGameMode, rxCase.iMode) << rxCase.uMode;
        EXPECT_EQ(xAttrs.iPreset, rxCase.iPreset) << rxCase.uMode;
        EXPECT_EQ(xAttrs.iAdversarial, rxCase.iAdversarial) << rxCase.uMode;
    }
    Params xA, xB;
    EXPECT_FALSE(xA != xB);
    xB.uPresetHash = 3;
    EXPECT_TRUE(xA != xB);
    xB.ResetModeSpecificParameters();
    EXPECT_FALSE(xA != xB);
    EXPECT_STREQ(Browser::GetModeName(2), "Invalid");
    EXPECT_FALSE(Browser::IsModeSupported(2));
    EXPECT_STREQ(Browser::GetColumnName(3), "Ping_Raw");
    EXPECT_EQ(Browser::GetColumnName(13), nullptr);
}

TEST(FrontEndLobbyBrowser, SortsCompareRemoteValuesWithoutOverflow)
{
    ZT_Lobby_Browser_Entry xLow, xHigh;
    xLow.uGameMode = 0;
    xHigh.uGameMode = 0x80000001u; // a subtraction would wrap to a "smaller" value
    xLow.uDifficultySort = 0;
    xHigh.uDifficultySort = 0xFFFFFFFFu;
    EXPECT_LT(Browser::Sort_GameMode(xLow, xHigh), 0);
    EXPECT_GT(Browser::Sort_GameMode(xHigh, xLow), 0);
    EXPECT_LT(Browser::Sort_Difficulty(xLow, xHigh), 0);
    EXPECT_EQ(Browser::Sort_Difficulty(xHigh, xHigh), 0);

    struct Case
    {
        wchar_t const* wszA;
        wchar_t const* wszB;
        int iSign;
    } const axCases[] = {{L"Docks", L"dOCKS", 0}, {nullptr, L"", 0}, {L"", L"A", -1}, {L"A", nullptr, 1}, {L"Alpha", L"beta", -1}, {L"Docks2", L"Docks", 1}};
    for (Case const& rxCase : axCases)
    {
        int const iOrder = Browser::CompareNamesNoCase(rxCase.wszA, rxCase.wszB);
        EXPECT_EQ((iOrder > 0) - (iOrder < 0), rxCase.iSign);
    }
    // A whole list sorts into one order (a strict weak order).
    std::vector<ZT_Lobby_Browser_Entry> xEntries(6);
    unsigned int const auModes[] = {0xFFFFFFFFu, 4, 0x80000000u, 0, 16, 4};
    for (unsigned int u = 0; u < 6; ++u)
        xEntries[u].uGameMode = auModes[u];
    std::sort(xEntries.begin(), xEntries.end(),
              [](ZT_Lobby_Browser_Entry const& rxA, ZT_Lobby_Browser_Entry const& rxB) { return Browser::Sort_GameMode(rxA, rxB) < 0; });
    EXPECT_EQ(xEntries.front().uGameMode, 0u);
    EXPECT_EQ(xEntries.back().uGameMode, 0xFFFFFFFFu);
}
} // namespace zt_frontend_lobby_browser_test
