#pragma once
// ZT_FrontEnd_CollectableDetails: the collectibles' names by type and index
// (ZT_FrontEnd_Catalogue.cpp) and the service record's collectible pages:
// the campaign's missions with the selected one's progress by type, its
// grid of collectibles (ZT_FrontEnd_CollectableDetails_Pages.cpp) and the
// pop-up:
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

    static constexpr unsigned int kuGridPage = 0x57ED0A12u;
    static constexpr unsigned int kuGrid = 0x5D1C116Bu;
    static constexpr unsigned int kuClearAllText = 0x9E6BC966u;
    static constexpr unsigned int kuClearLevelText = 0x0C7F5023u;
    static constexpr unsigned int kuNumTypeRows = 7;
    static constexpr unsigned int kauTypeBlueprints[ZT_FrontEnd_Collectibles::kuNumTypes] = {
        0x8058CC7Fu, 0x5ED3E841u, 0x3C603B0Du, 0xB9BD725Eu, 0x0FFC3CAEu, 0xFF2A6327u, 0x44EC6998u, 0x09F8001Du, 0xD6DFE924u};

    static void AddCommands();
    // The main page: the campaign's missions, the selected one's counts.
    static void MainPageOnInit();
    static void MainPageOnUpdate();
    static void LookUpMission(unsigned int uIndex);
    static void Recount();
    // The grid page.
    static void GridOnInit();
    static void GridOnUpdate();
    // The collectible of the selected mission made the pop-up's, with its type's counts.
    static void MakePopupCollectible(ZT_CollectibleData const& rxCollectible);
    static unsigned int GetSelectedMission() { return s_uSelectedMissionHash; }
    static unsigned int GetSelectedLevelMax() { return s_uSelectedLevelMaxCollectible; }
    static unsigned int GetSelectedLevelCollected() { return s_uSelectedLevelCollectibleCollected; }
    static unsigned int GetTypeCount() { return s_uSelectedCollectibleTypeNumCollectible; }
    static unsigned int GetTypeCollected() { return s_uSelectedCollectibleTypeCollected; }
    static ZT_CollectibleData const& GetPopupCollectible() { return s_xPopupCollectible; }
    static void SetCurrentMissionIndex(unsigned int uIndex) { s_uCurrentMissionIndex = uIndex; }
    static unsigned int GetCurrentSelectedCollectible() { return s_uCurrentSelectedCollectible; }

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
    struct PagesConsole;
    static void AddPagesCommands();
    static void BuildPages();

    static inline std::vector<unsigned int> s_xMissions;
    static inline unsigned int s_uCurrentMissionIndex = 0;
    static inline unsigned int s_uPreviousMissionIndex = 0;
    static inline unsigned int s_uSelectedMissionHash = 0;
    static inline unsigned int s_uSelectedLevelMaxCollectible = 0;
    static inline unsigned int s_uSelectedLevelCollectibleCollected = 0;
    static inline unsigned int s_uCurrentSelectedCollectible = 0;
    static inline unsigned int s_uSelectedCollectibleTypeNumCollectible = 0;
    static inline unsigned int s_uSelectedCollectibleTypeCollected = 0;

    static inline ZT_CollectibleData s_xPopupCollectible{0, -1, -1, 0};
    static inline std::vector<std::wstring> s_xCollectibleText;
    static inline unsigned int s_uPagesBuiltFor = 0;
    static inline unsigned char s_ucTotalNumPages = 0;
    static inline unsigned char s_ucCurrentPageNum = 0;
    static inline int s_iSoundHandle = -1;
};
