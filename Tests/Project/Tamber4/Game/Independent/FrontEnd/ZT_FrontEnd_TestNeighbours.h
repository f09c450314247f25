/*
 * Stands in for the whole neighbour interface of the front end, so its logic can run without a
 * loader, pages, network or save system. Commands are logged in one shared list in the order they
 * arrive, which lets a test check sequence as well as presence, while queries are answered from
 * plain fields. Page calls do both: opening and closing update the same set that the page queries
 * read. Outside the page state, a command does not change the answers, so a test moves the world
 * on by setting fields between steps. Overrides with an empty body leave no trace in the log.
 */
#pragma once
// A recording stand-in for the front end's neighbours: every call with a
// side effect is written to Calls() as a short line ("open 0x45EB29D6/0"),
// and the answers come from public members a test sets.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zt_frontend_test
{
// Pads to eight upper-case digits, so 0x51 becomes "0x00000051". Expected strings in tests must be
// written in that full form to match.
inline std::string Hex(unsigned int u)
{
    char ac[16];
    std::snprintf(ac, sizeof ac, "0x%08X", u);
    return ac;
}

class RecordingNeighbours : public ZT_FrontEnd_Neighbours
{
public:
    std::vector<std::string> xCalls;
    // Answers.
    bool bLoadComplete = false;
    // The loader flags are not touched by BeginLoad or FinishLoad. A test has to flip them itself
    // to carry a load from started to complete.
    bool bLoaderLoading = false;
    bool bLoadingScreenEnabled = false;
    bool bMessageBoxPageLoaded = false;
    bool bDLCBankExists = false;
    std::vector<std::string> xDLCFiles;
    std::set<std::string> xExistingFiles;
    bool bVisibleMissionName = false;
    std::set<unsigned int> xOpenPages;
    // The pages' back links (as SetBackPage leaves them) and the focused page.
    std::map<unsigned int, unsigned int> xBackPages;
    // Opening or closing a page does not move the focus. A test that depends on the focused page
    // sets this by hand.
    unsigned int uFocusPage = 0;
    bool bSinglePlayer = true;
    bool bCoop = false;
    bool bCoopCampaign = false;
    bool bLastLevelSucceeded = false;
    bool bNetLinkConnected = false;
    bool bLobbySystem = false;
    bool bLobby = false;
    // Starts true, unlike the two lobby flags above it, so a test that wants the lobby to hold the
    // load back must clear it.
    bool bLobbyAllowsFinish = true;
    bool bCloudBlocks = false;
    bool bSaveBoxOpen = false;
    bool bSaveErrorCritical = false;
    unsigned int uSaveError = 0;
    bool bErrorSlot0 = false;
    unsigned int uQueuedSaveTasks = 0;
    bool bShowInsufficientSpace = false;
    bool bInitialAssetsReady = true;
    bool bDownloadThreadRunning = false;
    // A half second is exact in binary, so timers summed over frames stay exact: two frames make
    // 1.0 with no rounding.
    float fFrameTime = 0.5f;

    // Compares whole lines, not prefixes: "open 0x00000051" does not match the logged "open
    // 0x00000051/0".
    bool Called(std::string const& rxCall) const
    {
        return std::find(xCalls.begin(), xCalls.end(), rxCall) != xCalls.end();
    }
    size_t Count(std::string const& rxCall) const { return std::count(xCalls.begin(), xCalls.end(), rxCall); }
    // The files added to loads, in order.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> xFiles;
        // rfind with position 0 can match only at the start of the line, so it works as a prefix
        // test. Cutting five characters removes "file " but keeps a bank suffix: "file a @b/2/3"
        // is returned as "a @b/2/3".
        for (std::string const& rx : xCalls)
            if (rx.rfind("file ", 0) == 0)
                xFiles.push_back(rx.substr(5));
        return xFiles;
    }

    void ResetLoader() override { xCalls.push_back("loader reset"); }
    void SetLoaderAutoFinish(bool b) override { xCalls.push_back(std::string("auto finish ") + (b ? "1" : "0")); }
    void SetUserReadyToContinue(bool b) override { xCalls.push_back(std::string("ready ") + (b ? "1" : "0")); }
    bool SetLoadingScreen(char const* sz, unsigned int u) override
    {
        xCalls.push_back(std::string("screen ") + sz + " " + Hex(u));
        return true;
    }
    void AddLoadFile(char const* sz, unsigned int uBank, char const* szBank, unsigned int uGroup) override
    {
        std::string x = std::string("file ") + sz;
        // Bank 0 logs the bare file name and leaves szBank unread. With bank 2, name "b" and group
        // 3, the line for "a" becomes "file a @b/2/3".
        if (uBank != 0)
            x += std::string(" @") + szBank + "/" + std::to_string(uBank) + "/" + std::to_string(uGroup);
        xCalls.push_back(x);
    }
    void BeginLoad(unsigned int uBank, char const* sz, unsigned int uGroup) override
    {
        xCalls.push_back("begin " + Hex(uBank) + " " + sz + " " + std::to_string(uGroup));
    }
    bool IsLoadComplete() override { return bLoadComplete; }
    bool IsLoaderLoading() override { return bLoaderLoading; }
    void FinishLoad() override { xCalls.push_back("loader finish"); }
    bool IsLoadingScreenEnabled() override { return bLoadingScreenEnabled; }
    void UpdateAndDrawLoader() override {}
    void UpdateLoader() override {}
    void DrawLoader(bool) override {}

    bool FileExists(char const* sz) override { return xExistingFiles.count(sz) != 0; }
    // Only the DLC bank can exist here, and only by the flag. CreateBank and DestroyBank are
    // logged but do not change this answer.
    bool BankExists(unsigned int u) override { return u == ZT_FrontEnd::kuDLCBank && bDLCBankExists; }
    void CreateBank(unsigned int u, char const* sz, unsigned int uGroup) override
    {
        // The bank number is decimal here but hexadecimal in DestroyBank: bank 10 is logged as
        // "create bank 10 ..." and later as "destroy bank 0x0000000A".
        xCalls.push_back("create bank " + std::to_string(u) + " " + sz + " " + std::to_string(uGroup));
    }
    void DestroyBank(unsigned int u) override { xCalls.push_back("destroy bank " + Hex(u)); }
    bool IsMessageBoxPageLoaded() override { return bMessageBoxPageLoaded; }
    unsigned int GetDLCFileCount() override { return static_cast<unsigned int>(xDLCFiles.size()); }
    // The index is not checked and must be below GetDLCFileCount(). The pointer belongs to the
    // string in xDLCFiles and lasts until that string or the vector changes.
    char const* GetDLCFileName(unsigned int u) override { return xDLCFiles[u].c_str(); }
    void AddDLCAssetLoadingCallback() override { xCalls.push_back("dlc callback"); }
    bool BaseMissionHasVisibleName() override { return bVisibleMissionName; }

    bool OpenPage(unsigned int u, unsigned int uFlags) override
    {
        // The page is hexadecimal and the flags decimal. Opening the same page twice adds two
        // lines but leaves one entry in the set.
        xCalls.push_back("open " + Hex(u) + "/" + std::to_string(uFlags));
        xOpenPages.insert(u);
        return true;
    }
    bool OpenPageDirect(unsigned int u) override
    {
        // Worded differently from OpenPage so a test can tell which way a page was opened, though
        // both feed the same set.
        xCalls.push_back("open direct " + Hex(u));
        xOpenPages.insert(u);
        return true;
    }
    void ClosePage(unsigned int u) override
    {
        // Logged even when the page is not open, in which case the erase does nothing. The page's
        // back link stays in xBackPages.
        xCalls.push_back("close " + Hex(u));
        xOpenPages.erase(u);
    }
    void CloseAllPages() override
    {
        xCalls.push_back("close all");
        xOpenPages.clear();
    }
    bool IsPageOpen(unsigned int u) override { return xOpenPages.count(u) != 0; }
    // ClosePage removes a page at once, so there is no state between open and closed to report.
    bool IsPageClosing(unsigned int) override { return false; }
    bool PageExists(unsigned int u) override { return xOpenPages.count(u) != 0; }
    void SetBackPage(unsigned int u, unsigned int uBack) override
    {
        xCalls.push_back("back " + Hex(u) + "=" + Hex(uBack));
        xBackPages[u] = uBack;
    }
    unsigned int GetBackPage(unsigned int u) override
    {
        // Looks up with find, because operator[] would add a link for every page asked about. The
        // 0 for a missing link also ends the walk in HasInBackChain.
        auto const it = xBackPages.find(u);
        return it == xBackPages.end() ? 0u : it->second;
    }
    bool HasInBackChain(unsigned int u, unsigned int uBack) override
    {
        // Steps to the back page before comparing, so a page is not in its own chain unless the
        // links loop. With 3 linked to 2 and 2 to 1, asking for 1 from 3 visits 2, then 1, and
        // succeeds. The limit of 16 steps ends the walk if the links form a loop.
        for (unsigned int uStep = 0; uStep < 16 && (u = GetBackPage(u)) != 0; ++uStep)
            if (u == uBack)
                return true;
        return false;
    }
    unsigned int GetFocusPage() override { return uFocusPage; }
    void CloseAllMessageBoxes() override { xCalls.push_back("close boxes"); }
    void ActivateCutscene(char const* sz) override { xCalls.push_back(std::string("cutscene ") + sz); }
    void InstallCutsceneFallback(bool) override {}
    void RunTitleFrame() override { xCalls.push_back("title frame"); }
    void RunFrameSequence() override { xCalls.push_back("frame sequence"); }
    void UpdateMenusAndInput() override {}

    bool IsSinglePlayer() override { return bSinglePlayer; }
    // Neither logged nor applied: IsSinglePlayer keeps giving the answer the test chose.
    void SetSinglePlayer() override {}
    bool IsCoop() override { return bCoop; }
    bool IsCoopCampaign() override { return bCoopCampaign; }
    bool LastLevelEndedSuccessfully() override { return bLastLevelSucceeded; }
    void SetGameTimeScaleToOne() override {}
    bool IsNetLinkConnected() override { return bNetLinkConnected; }
    int GetNetLinkErrorCode() override { return 0; }
    bool IsNetLinkGateActive() override { return false; }
    void ClearNetLinkGate() override {}
    void EnterNetLinkFrontEnd() override {}
    void ShutdownNetworkUnlessExternal() override { xCalls.push_back("network shutdown"); }
    void InitialiseNetworkIfNeeded() override {}
    void ResetGameCore() override {}
    void ResetLobbySelectedPlayers() override { xCalls.push_back("lobby selection reset"); }
    bool IsLobbySystemInitialised() override { return bLobbySystem; }
    bool LobbyExists() override { return bLobby; }
    bool LobbyAllowsLoadingToFinish() override { return bLobbyAllowsFinish; }
    void FinishMultiplayerLoad() override { xCalls.push_back("finish mp load"); }

    bool UpdateCloudStorageBlocks() override { return bCloudBlocks; }
    bool IsSaveBoxOpen() override { return bSaveBoxOpen; }
    bool IsSaveSystemBlocked() override { return false; }
    bool IsLastSaveErrorCritical() override { return bSaveErrorCritical; }
    unsigned int GetLastSaveError() override { return uSaveError; }
    bool LastSaveErrorWasForSlot0() override { return bErrorSlot0; }
    unsigned int GetNumQueuedSaveTasks() override { return uQueuedSaveTasks; }
    bool ShouldShowInsufficientSpace() override { return bShowInsufficientSpace; }
    // Only logged. The error fields keep their values, so a later query still reports the error
    // until the test resets them.
    void ClearLastSaveError() override { xCalls.push_back("clear save error"); }
    void SetSaveBoxText(unsigned int uPage, unsigned int uText) override
    {
        xCalls.push_back("box text " + Hex(uPage) + " " + Hex(uText));
    }
    // Does not set bSaveBoxOpen; the test decides when the box counts as open.
    void OpenSaveBox() override { xCalls.push_back("box open"); }
    void ReportProfileLoad() override { xCalls.push_back("profile report"); }
    void SetProfileLoadComplete(bool b) override { xCalls.push_back(std::string("profile complete ") + (b ? "1" : "0")); }

    bool InitialAssetsReady(unsigned int) override { return bInitialAssetsReady; }
    bool IsDownloadThreadRunning() override { return bDownloadThreadRunning; }
    void ResetOnDemandManager() override { xCalls.push_back("odr reset"); }
    bool StartInitialPreload() override
    {
        xCalls.push_back("odr preload");
        return true;
    }
    void RequestDownloadMenu(int) override { xCalls.push_back("odr menu"); }

    void SetRenderSystem1Enabled(bool b) override { xCalls.push_back(std::string("render 1 ") + (b ? "on" : "off")); }
    void ResetTiledTextureGroup2() override { xCalls.push_back("tiles reset 2"); }
    void OnLoadingStateBegan() override {}
    void OnLoadingStateEnded() override {}
    void ShutdownFullScreenMap() override {}
    float GetFrameTime() override { return fFrameTime; }
};
} // namespace zt_frontend_test
