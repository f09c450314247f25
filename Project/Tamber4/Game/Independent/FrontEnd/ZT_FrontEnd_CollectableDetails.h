#pragma once
// ZT_FrontEnd_CollectableDetails: the collectibles' names by type and index
// (ZT_FrontEnd_Catalogue.cpp) and the service record's collectible pop-up:
// one found collectible with its title, its text (cut into at most five
// pages, or for the letters into greeting, body, close and name) and its
// spoken audio. The pages are built for the collectible shown and built
// again when another one is shown.
//
// Reached through "Frontend.CollectableDetails.*" (AddCommands, from
// ZT_FrontEnd_ServiceRecord::AddCommands); what it asks of other systems goes
// through ZT_FrontEnd_ServiceRecord_Neighbours.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"

#include <string>
#include <vector>

class ZT_FrontEnd_CollectableDetails
{
public:
    static constexpr unsigned int kuMaxPages = 5;
    // A page holds text of less than this weight; a blank line weighs 48.
    static constexpr unsigned int kuPageBudget = 1030;
    static constexpr unsigned int kuBlankLineWeight = 48;
    static constexpr unsigned int kuPopupPage = 0x2A154E65u;
    static constexpr unsigned int kuTitleHash = 0x601C6098u;
    static constexpr unsigned int kuTextPageHash = 0x437EB727u;
    static constexpr unsigned int kuDefaultTextPage = 0x9372777Fu;
    static constexpr unsigned int kuPageFormat = 0xA5752DFFu;

    // The name hash of the type's prefix followed by the index in decimal;
    // 0 for a type above 8.
    static unsigned int FindSpecificCollectibleBP(unsigned int uType, int iIndex);
    // The blueprint prefix of a type ("DutyRoster_"), null above 8.
    static char const* GetTypePrefix(unsigned int uType);

    static void AddCommands();
    // The text cut into pages as the pop-up shows it.
    static std::vector<std::wstring> SplitPages(std::wstring const& rxText);
    // The collectible the pop-up shows (a grid cell's).
    static void SetPopupCollectible(ZT_CollectibleData const& rxCollectible) { s_xPopupCollectible = rxCollectible; }
    static void OpenPopup();
    // A part of the collectible's text: a letter's part 1-4, or the shown page.
    static void PrintDescription(int iPart);
    static void NextPage();
    static void PreviousPage();
    static void OnBack();

    static unsigned int GetPageCount() { return s_ucTotalNumPages; }
    static unsigned int GetCurrentPage() { return s_ucCurrentPageNum; }
    static int GetSoundHandle() { return s_iSoundHandle; }

    static void Test_Reset();

private:
    struct Console;
    static void BuildPages();

    static inline ZT_CollectibleData s_xPopupCollectible{0, -1, -1, 0};
    static inline std::vector<std::wstring> s_xCollectibleText;
    static inline unsigned int s_uPagesBuiltFor = 0;
    static inline unsigned char s_ucTotalNumPages = 0;
    static inline unsigned char s_ucCurrentPageNum = 0;
    static inline int s_iSoundHandle = -1;
};
