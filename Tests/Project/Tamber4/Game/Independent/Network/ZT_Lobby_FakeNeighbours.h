/*
 * Answers the lobby layer's questions from plain public fields and turns its commands into entries
 * a test can check afterwards. Constructing the struct installs it as the current neighbours;
 * destroying it installs null. Some commands write to the fields that queries read, so their
 * effect is seen by later calls, while others just append to a vector or raise a counter. The text
 * logs axLog, axNet, axSpam and axScreens each keep their own order, but nothing relates the order
 * of one log to another.
 */
#pragma once
// A recording stand-in for what the game's lobby layer asks of the engine
// lobby and the game: a table of lobby players, a clock the test moves, the
// level filters, and a record of what was sent and done.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

// One instance should live at a time: a second takes over the installed place, and destroying
// either leaves null installed, even while the other still exists.
struct ZT_Lobby_FakeNeighbours : ZT_Lobby_Neighbours
{
    // One message passed to SendProjectMessage. bToOne tells a message for a single connection
    // from one for everybody; which connection it was is not kept.
    struct Sent
    {
        unsigned int uID = 0;
        std::vector<unsigned char> axBytes;
        bool bToOne = false;
    };

    // Answers both HasLobby and IsLobbyConnected, and when false hides the rows of axPlayers from
    // GetNumPlayers and GetPlayer without removing them.
    bool bLobby = true;
    bool bHost = true;
    bool bDedicated = false;
    bool bAdversarialFE = false;
    bool bCoopGame = false;
    bool bInGame = false;
    bool bReadyToLoad = true;
    bool bStable = false;
    bool bStarting = false;
    bool bGameInProgress = false;
    bool bJoinInProgress = false;
    bool bEngineCanStart = true;
    bool bFileListAccepted = true;
    int iVisibility = 0;
    int iDisconnectReason = 0;
    // Not tied to bStable, bStarting or bGameInProgress: a test that moves the lobby to another
    // state must set each of the answers it relies on.
    int iLobbyState = 2;
    // Shared by the game settings and the lobby settings: SetGameMode, ApplyLobbySettings and
    // CopyToCurrentSettings write it, and GetGameMode and GetLobbySettings read it back.
    unsigned int uMode = 4;
    unsigned int uMap = 0;
    unsigned int uNumTeams = 2;
    unsigned int uRandom = 0;
    unsigned int uChecksum = 0;
    // Does not advance by itself, nor by fFrame, which is a separate answer. A test that wants
    // time to pass changes fNow between calls.
    float fNow = 100.0f;
    float fFrame = 0.1f;
    unsigned int auAttributes[5] = {};
    unsigned char aucBinary[32] = {};
    unsigned int uPreset = 0x4070C36Du;
    std::vector<ZT_Lobby_PlayerView> axPlayers;
    std::map<unsigned int, std::vector<unsigned int>> xFilters;
    std::map<unsigned int, unsigned int> xVisibleNames;
    std::map<unsigned int, std::wstring> xTexts;
    std::map<unsigned int, unsigned int> xTeamCounts;

    std::vector<Sent> axSent;
    std::vector<std::pair<unsigned int, int>> axRemoved;
    std::vector<int> axLeft;
    std::vector<unsigned int> axDifficulties;
    std::vector<std::string> axCheckpoints;
    std::vector<unsigned int> axStoredStats;
    unsigned int uFileListsHandled = 0;
    unsigned int uStartRequests = 0;
    unsigned int uAttributeWrites = 0;
    unsigned int uRestarts = 0;
    ZT_Lobby_Player_Data xLocalData;

    // Installs first and resets second, so whatever the reset asks of its neighbours is answered
    // here. The fields declared further down already have their starting values by then.
    ZT_Lobby_FakeNeighbours()
    {
        ZT_Lobby_Neighbours::Install(this);
        ZT_Lobby_System::Test_Reset();
    }
    // The reverse of the constructor: the reset runs while this object is still installed and its
    // vectors are still alive, and the pointer is cleared last.
    ~ZT_Lobby_FakeNeighbours() override
    {
        ZT_Lobby_System::Test_Reset();
        ZT_Lobby_Neighbours::Install(nullptr);
    }

    // n players, the first local; the first uReady of them ready.
    void SetPlayers(unsigned int uCount, unsigned int uReady)
    {
        axPlayers.clear();
        for (unsigned int u = 0; u < uCount; ++u)
        {
            ZT_Lobby_PlayerView xPlayer;
            xPlayer.uConnection = 10 + u;
            xPlayer.uGuid = u;
            xPlayer.bLocal = u == 0;
            xPlayer.bReady = u < uReady;
            axPlayers.push_back(xPlayer);
        }
    }

    // Fixed at true, and the set-up calls after it do nothing, so the lobby layer always finds the
    // engine side in place.
    bool IsLobbySystemInitialised() const override { return true; }
    void InitialiseLobbySystem() override {}
    void ConfigureEngineLobby() override {}
    void InstallCallbacks(bool) override {}
    bool HasLobby() const override { return bLobby; }
    bool IsLobbyConnected() const override { return bLobby; }
    bool IsHost() const override { return bHost; }
    bool IsHostingDedicatedServer() const override { return bDedicated; }
    int GetLobbyState() const override { return iLobbyState; }
    bool IsStableState() const override { return bStable; }
    bool IsReadyToLoadGame() const override { return bReadyToLoad; }
    bool bReadyToJoin = false;
    float fLobbyStateTime = 0.0f;
    bool IsReadyToJoinGame() const override { return bReadyToJoin; }
    float GetLobbyStateTime() const override { return fLobbyStateTime; }
    bool IsLobbyStartingGame() const override { return bStarting; }
    // Sets the flag IsLobbyStartingGame reads, so the caller sees its own request on the next
    // query, and counts each call so that a repeated request shows as 2. The game does not get
    // under way: bGameInProgress and iLobbyState stay as the test left them.
    void StartLobbyGame() override
    {
        ++uStartRequests;
        bStarting = true;
    }
    // Taken from the same flag as IsLobbyGameInProgress, so the two answers cannot disagree.
    unsigned int GetLobbyGameState() const override { return bGameInProgress ? 6u : 0u; }
    bool IsLobbyGameInProgress() const override { return bGameInProgress; }
    bool IsLobbyEndingGame() const override { return false; }
    bool AllowsJoinInProgress() const override { return bJoinInProgress; }
    // Shares its flag with AllowsJoinInProgress, so a test cannot set the two answers apart.
    bool IsJoiningGameInProgress() const override { return bJoinInProgress; }
    bool EngineCanStartGame() const override { return bEngineCanStart; }
    int GetVisibility() const override { return iVisibility; }
    int GetNetworkDisconnectReason() const override { return iDisconnectReason; }
    unsigned int GetNumPlayers() const override { return bLobby ? static_cast<unsigned int>(axPlayers.size()) : 0u; }
    // With three players, indices 0 to 2 succeed and 3 fails. On failure rxOut keeps what the
    // caller had in it.
    bool GetPlayer(unsigned int uIndex, ZT_Lobby_PlayerView& rxOut) const override
    {
        if (!bLobby || uIndex >= axPlayers.size())
            return false;
        rxOut = axPlayers[uIndex];
        return true;
    }
    // Read from xTeamCounts and not counted from axPlayers, so a test fills both if it needs them
    // to agree. A team with no entry has 0 players.
    unsigned int GetNumPlayersInTeam(unsigned int uTeam) const override
    {
        auto const it = xTeamCounts.find(uTeam);
        return it == xTeamCounts.end() ? 0u : it->second;
    }
    unsigned int GetNumTeams() const override { return uNumTeams; }
    unsigned int GetLobbyAttribute(unsigned int uIndex) const override { return uIndex < 5 ? auAttributes[uIndex] : 0u; }
    void GetLobbyBinaryData(unsigned char (&raucOut)[32]) const override
    {
        for (unsigned int u = 0; u < 32; ++u)
            raucOut[u] = aucBinary[u];
    }
    // Stores the values where GetLobbyAttribute and GetLobbyBinaryData read them. The counter
    // rises even when the values are unchanged, which lets a test notice a needless write.
    void SetLobbyAttributes(unsigned int const (&auValues)[5], unsigned char const (&aucNewBinary)[32]) override
    {
        for (unsigned int u = 0; u < 5; ++u)
            auAttributes[u] = auValues[u];
        for (unsigned int u = 0; u < 32; ++u)
            aucBinary[u] = aucNewBinary[u];
        ++uAttributeWrites;
    }
    // The settings as the game's settings record would give them: mode,
    // map, preset word and a binary record whose flags word has bit 5 set.
    void GetLobbySettings(ZT_LobbySettings& rxOut) const override
    {
        rxOut.m_ucGameMode = static_cast<unsigned char>(uMode);
        rxOut.m_uLevelHash = uMap;
        rxOut.m_uDifficultyOrPreset = uPreset;
        // 0x23 is bits 0, 1 and 5. Fields of rxOut not named here keep what the caller put in
        // them.
        rxOut.m_xBinaryData.SetWord(ZT_Lobby_BinaryData::kuWordB, 0x23u);
    }
    // Takes back mode, map and preset. The binary record is not stored, so a later
    // GetLobbySettings gives 0x23 again, whatever was applied.
    void ApplyLobbySettings(ZT_LobbySettings const& rxIn) override
    {
        uMode = rxIn.m_ucGameMode;
        uMap = rxIn.m_uLevelHash;
        uPreset = rxIn.m_uDifficultyOrPreset;
    }
    unsigned int GetSearchSpace() const override { return 0x1234; }
    // Copies the bytes, since the caller's buffer may be gone by the time the test looks. A null
    // puConnection means the message was not aimed at one connection and leaves bToOne false.
    void SendProjectMessage(unsigned int uID, void const* pData, unsigned int uSize, unsigned int const* puConnection) override
    {
        unsigned char const* const puc = static_cast<unsigned char const*>(pData);
        axSent.push_back(Sent{uID, std::vector<unsigned char>(puc, puc + uSize), puConnection != nullptr});
    }
    // Recorded and no more: the player stays in axPlayers and in GetNumPlayers until the test
    // takes the row out.
    void RemovePlayerByConnection(unsigned int uConnection, int iReason) override { axRemoved.emplace_back(uConnection, iReason); }
    void TellServerPlayerDisconnected(unsigned int uGuid) override { axDisconnected.push_back(uGuid); }
    std::vector<unsigned int> axDisconnected;
    void LeaveLobby(int iReason) override { axLeft.push_back(iReason); }
    // Keeps the latest record, which GetLocalProjectData then returns; earlier ones are
    // overwritten.
    void PublishLocalProjectData(ZT_Lobby_Player_Data const& rxData) override { xLocalData = rxData; }
    ZT_Lobby_Player_Data GetLocalProjectData() const override { return xLocalData; }

    float GetTime() const override { return fNow; }
    float GetFrameTime() const override { return fFrame; }
    unsigned int GetGameMode() const override { return uMode; }
    bool bServerSettingsOpen = false;
    unsigned int uServerSettingsMode = 0;
    // Writes ruMode while the settings are open and otherwise leaves it alone, so the caller must
    // look at the result before using the mode.
    bool GetServerSettingsGameMode(unsigned int& ruMode) const override
    {
        if (bServerSettingsOpen)
            ruMode = uServerSettingsMode;
        return bServerSettingsOpen;
    }
    void SetGameMode(unsigned int u) override { uMode = u; }
    unsigned int uMinPlayers = 2;
    unsigned int GetMinPlayers(unsigned int) const override { return uMinPlayers; }
    unsigned int GetMapHash() const override { return uMap; }
    void SetMapHash(unsigned int u) override { uMap = u; }
    // A mode with no entry returns false and leaves raxOut as it was; a mode with an empty list
    // returns true and empties it. Tests can therefore tell "no filter" from "a filter that allows
    // nothing".
    bool GetLevelFilter(unsigned int uForMode, std::vector<unsigned int>& raxOut) const override
    {
        auto const it = xFilters.find(uForMode);
        if (it == xFilters.end())
            return false;
        raxOut = it->second;
        return true;
    }
    unsigned int GetLevelVisibleName(unsigned int uHash) const override
    {
        auto const it = xVisibleNames.find(uHash);
        return it == xVisibleNames.end() ? 0u : it->second;
    }
    bool IsCoopGame() const override { return bCoopGame; }
    // Fixed at false, and independent of bCoopGame and bCampaignCoop, which answer the two
    // neighbouring questions.
    bool IsCoop() const override { return false; }
    bool IsCampaignCoop() const override { return bCampaignCoop; }
    bool IsCurrentLevelCompleted() const override { return bLevelCompleted; }
    bool IsConnectedToDedicatedServer() const override { return bConnectedToDedicated; }
    bool bLevelCompleted = false;
    bool bConnectedToDedicated = false;
    void SetActorSkin(unsigned int uSkin) override { axSkins.push_back(uSkin); }
    bool bCampaignCoop = false;
    std::vector<unsigned int> axSkins;
    bool IsInAdversarialFE() const override { return bAdversarialFE; }
    bool IsInGame() const override { return bInGame; }
    // Gives the same number until the test changes uRandom, which makes a choice predictable; code
    // that redraws until it gets a different number would never finish.
    unsigned int DrawRandom() override { return uRandom; }
    unsigned int GetContentsChecksum() const override { return uChecksum; }
    void SetDifficulty(unsigned int uIndex) override { axDifficulties.push_back(uIndex); }
    void RestartGame() override { ++uRestarts; }
    // Copies the name, so the caller's buffer may be reused. The name must not be null, as a
    // std::string cannot be built from one.
    void ContinueFromCheckpoint(char const* szName) override { axCheckpoints.emplace_back(szName); }
    // Counts before answering, so a list that is refused through bFileListAccepted is counted as
    // well.
    bool HandleFileLoadPriority(void const*, unsigned int) override
    {
        ++uFileListsHandled;
        return bFileListAccepted;
    }
    void StoreMissionCompleteStats(unsigned int uType, unsigned int, void const*, unsigned int) override { axStoredStats.push_back(uType); }
    // Null for a hash without a text. Otherwise the pointer leads into the map's own string:
    // adding other texts leaves it valid, changing or erasing this one does not.
    wchar_t const* GetMenuText(unsigned int uHash) const override
    {
        auto const it = xTexts.find(uHash);
        return it == xTexts.end() ? nullptr : it->second.c_str();
    }

    // Making a lobby, entering its game, the campaign's mission switch and
    // the chat box: what was done, in order, in axLog.
    std::vector<std::string> axLog;
    void Log(std::string const& rxLine) { axLog.push_back(rxLine); }
    bool bLink = true;
    bool bGameServer = false;
    unsigned int uSettingsMaxPlayers = 8;
    unsigned int uSettingsTeams = 2;
    unsigned int uLobbyMaxPlayers = 6;
    unsigned int uLevelPlayState = 10;
    unsigned int uProfileSkin = 0;
    unsigned int uProfileAdversarialSkin = 0;
    unsigned int uTimeLimit = 0;
    unsigned int uScoreLimit = 0;
    unsigned int uMaxNetPlayers = 0;
    std::string xHostAddress;
    std::string xAddressToConnectTo;
    std::string xLevelName;
    std::wstring xMessageOfTheDay;
    std::vector<unsigned int> axGrouping1;
    std::map<unsigned int, std::string> xMissionFiles;
    std::vector<unsigned int> axSelectedSkins;
    std::vector<std::wstring> axSpam;
    // What CreateEngineLobby was given, kept apart from auAttributes, so GetLobbyAttribute does
    // not see these values.
    unsigned int auCreatedAttributes[5] = {};

    bool IsLinkConnected() const override { return bLink; }
    // Takes over mode, map and player limit from the settings and leaves the rest aside. The log
    // line lets a test check that this happened before or after steps such as "create".
    void CopyToCurrentSettings(ZT_Game_Settings const& rxSettings) override
    {
        uMode = rxSettings.m_uGameMode;
        uMap = rxSettings.m_uLevelHash;
        uSettingsMaxPlayers = rxSettings.m_uMaxPlayers;
        Log("settings");
    }
    unsigned int GetSettingsMaxPlayers() const override { return uSettingsMaxPlayers; }
    unsigned int GetSettingsNumTeams() const override { return uSettingsTeams; }
    void SetTimeLimit(unsigned int u) override { uTimeLimit = u; }
    void SetScoreLimit(unsigned int u) override { uScoreLimit = u; }
    void SetPreset(unsigned int u) override { uPreset = u; }
    void SetMatchmakingPlayers(unsigned int uMin, unsigned int uMax) override
    {
        Log("matchmaking " + std::to_string(uMin) + ".." + std::to_string(uMax));
    }
    // Both flags always show in the text: (true, false) logs "balance pre -" and (false, true)
    // logs "balance - in". Tests compare these lines whole, spaces included.
    void ForceTeamBalancing(bool bPreGame, bool bInGame) override
    {
        Log(std::string("balance ") + (bPreGame ? "pre" : "-") + (bInGame ? " in" : " -"));
    }
    void SetServerNameToLocalPlayer() override { Log("server name"); }
    // Logs the three numbers in parameter order, so 6 players, 0 private places and 2 teams read
    // "create 6 0 2". The binary data is not recorded, and bLobby does not change: a test that
    // needs a lobby afterwards sets it.
    void CreateEngineLobby(unsigned int uMax, unsigned int uPrivate, unsigned int uTeams, unsigned int const (&auValues)[5],
                           unsigned char const (&)[32]) override
    {
        for (unsigned int u = 0; u < 5; ++u)
            auCreatedAttributes[u] = auValues[u];
        Log("create " + std::to_string(uMax) + " " + std::to_string(uPrivate) + " " + std::to_string(uTeams));
    }
    void SetTeamName(unsigned int uTeam, wchar_t const*) override { Log("team name " + std::to_string(uTeam)); }
    void SetupTeamIcons() override { Log("team icons"); }
    // Changes what GetNumTeams returns as well as logging; uSettingsTeams, the settings' own
    // count, stays the same.
    void ChangeLobbyNumTeams(unsigned int uTeams) override
    {
        uNumTeams = uTeams;
        Log("teams " + std::to_string(uTeams));
    }
    void RebalanceTeams() override { Log("rebalance"); }
    unsigned int GetLobbyMaxPlayers() const override { return uLobbyMaxPlayers; }
    void SetMaxNetPlayers(unsigned int u) override { uMaxNetPlayers = u; }
    void SetNetworkRole(bool bServer) override { Log(bServer ? "role server" : "role client"); }
    // The comparison is >= because the terminator needs a byte too: a nine-character address fits
    // a buffer of 10 but not of 9. The copy of size() + 1 bytes brings that terminator along. On
    // false pcOut is not written.
    bool GetHostAddress(char* pcOut, unsigned int uBytes) const override
    {
        if (xHostAddress.empty() || xHostAddress.size() >= uBytes)
            return false;
        std::memcpy(pcOut, xHostAddress.c_str(), xHostAddress.size() + 1);
        return true;
    }
    void SetAddressToConnectTo(char const* sz) override { xAddressToConnectTo = sz; }
    void SetupVoiceChannels() override { Log("voice"); }
    // A mission without an entry gives null, so a test can also play the case of an unknown
    // mission.
    char const* GetMissionFileName(unsigned int uHash) const override
    {
        auto const it = xMissionFiles.find(uHash);
        return it == xMissionFiles.end() ? nullptr : it->second.c_str();
    }
    void SetLevelName(char const* sz) override { xLevelName = sz; }
    unsigned int GetProfileSkin(bool bAdversarial) const override { return bAdversarial ? uProfileAdversarialSkin : uProfileSkin; }
    bool bSkinSelection = false;
    bool SupportsSkinSelection() const override { return bSkinSelection; }
    void SelectSkin(unsigned int u) override { axSelectedSkins.push_back(u); }
    bool IsGameServer() const override { return bGameServer; }
    bool IsInCoopCampaignGrouping(unsigned int uMission) const override
    {
        for (unsigned int const u : axGrouping1)
            if (u == uMission)
                return true;
        return false;
    }
    unsigned int GetLevelPlayState() const override { return uLevelPlayState; }
    // A fixed value that is easy to follow: passed on to RecordMissionCompleted, which logs in
    // decimal, it shows as "difficulty 209".
    unsigned int GetCompletionDifficulty() const override { return 0xD1u; }
    void RecordMissionCompleted(unsigned int uMission, unsigned int uForMode, unsigned int uDifficulty) override
    {
        Log("completed " + std::to_string(uMission) + " mode " + std::to_string(uForMode) + " difficulty " +
            std::to_string(uDifficulty));
    }
    void RecordMissionEndStatistics() override { Log("mission statistics"); }
    void EndCoopCampaign() override { Log("campaign end"); }
    void ClearCheckpointBlock() override { Log("checkpoint block cleared"); }
    void SetProfileCurrentMission(unsigned int uForMode, unsigned int uMission) override
    {
        Log("profile mission " + std::to_string(uForMode) + " " + std::to_string(uMission));
    }
    // Logs "switch 7 checkpoint" or "switch 7 reload" for mission 7. The map in uMap is not
    // changed by it.
    void SwitchMission(unsigned int uMission, bool bCheckpoint) override
    {
        Log("switch " + std::to_string(uMission) + (bCheckpoint ? " checkpoint" : " reload"));
    }
    // Empties the join and leave notices along with the chat lines, as they share axSpam. The
    // entry in axLog is what still shows that a clear took place.
    void ClearSpamMessages() override
    {
        axSpam.clear();
        Log("spam cleared");
    }
    void AddSpamMessage(wchar_t const* wsz) override { axSpam.emplace_back(wsz); }
    // The join and leave notices, as "joined NAME", "local joined" and
    // "left NAME REASON" in axSpam; the network removals (guid, reason).
    void AddPlayerConnectedMessage(wchar_t const* wszName, bool bLocal) override
    {
        // For the local player the name is neither shown nor read; for others it must not be null.
        axSpam.push_back(bLocal ? std::wstring(L"local joined") : L"joined " + std::wstring(wszName));
    }
    void AddPlayerDisconnectedMessage(wchar_t const* wszName, unsigned int uReason) override
    {
        axSpam.push_back(L"left " + std::wstring(wszName) + L" " + std::to_wstring(uReason));
    }
    bool bCanRemoveNetworkPlayers = false;
    std::vector<std::pair<unsigned int, unsigned int>> axNetworkRemoved;
    unsigned int uBalanceRestarts = 0;
    bool CanRemoveNetworkPlayers() const override { return bCanRemoveNetworkPlayers; }
    // Records the call even while bCanRemoveNetworkPlayers is false, so an entry made in that
    // state shows that the caller did not hold back.
    void RemoveNetworkPlayer(unsigned int uGuid, unsigned int uReason) override { axNetworkRemoved.emplace_back(uGuid, uReason); }
    void RestartAutoBalanceTimer() override { ++uBalanceRestarts; }
    // A join during a game: the server data each lobby player holds (by
    // index) and what the host gave out, as (connection, data) and
    // (connection, team).
    bool bServerHandler = false;
    // Row n belongs to lobby player n, but its length is independent of axPlayers: a player beyond
    // its end simply has no server data, and GetPlayerServerData returns false.
    std::vector<ZT_Lobby_Server_Data> axServerData;
    std::vector<std::pair<unsigned int, ZT_Lobby_Server_Data>> axServerDataGiven;
    std::vector<std::pair<unsigned int, unsigned int>> axTeamsSet;
    bool HasProjectServerHandler() const override { return bServerHandler; }
    bool GetPlayerServerData(unsigned int uIndex, ZT_Lobby_Server_Data& rxOut) const override
    {
        if (uIndex >= axServerData.size())
            return false;
        rxOut = axServerData[uIndex];
        return true;
    }
    // Keyed by connection, where GetPlayerServerData goes by index: after SetPlayers, player 1 is
    // connection 11. The data given out is not written back to axServerData.
    void GivePlayerServerData(unsigned int uConnection, ZT_Lobby_Server_Data const& rxData) override
    {
        axServerDataGiven.emplace_back(uConnection, rxData);
    }
    void SetPlayerTeam(unsigned int uConnection, unsigned int uTeam) override { axTeamsSet.emplace_back(uConnection, uTeam); }
    // An empty text is reported as null, so clearing the string is how a test sets up "no
    // message".
    wchar_t const* GetMessageOfTheDay() const override { return xMessageOfTheDay.empty() ? nullptr : xMessageOfTheDay.c_str(); }

    // Matchmaking, the game network and the front end: what was done, in
    // order, in axNet.
    std::vector<std::string> axNet;
    int iMatchmakingState = 0;
    bool bMetaActive = false;
    bool bLinkError = false;
    bool bMapVoting = false;
    bool bTeamBased = false;
    int iConnectionType = 0;
    // Holds the last team asked for. It starts at -1, so a request for team 0 can be told from no
    // request.
    int iRequestedTeam = -1;
    bool bSinglePlayer = true;
    unsigned int uFlushes = 0;
    int GetMatchmakingState() const override { return iMatchmakingState; }
    bool IsMetaMatchmakingActive() const override { return bMetaActive; }
    // Counted but not logged, so its place among the steps in axNet cannot be checked.
    void FlushBufferedMessages() override { ++uFlushes; }
    void ShutdownNetwork() override { axNet.emplace_back("shutdown"); }
    void InitialiseNetwork(bool bServer) override { axNet.emplace_back(bServer ? "network server" : "network client"); }
    bool LinkHasError() const override { return bLinkError; }
    void SetExternalNetwork(bool bOn) override { axNet.emplace_back(bOn ? "external on" : "external off"); }
    // Changes the answer of IsGameServer and logs "server" or "client". InitialiseNetwork logs
    // "network server" or "network client" to the same list and leaves bGameServer alone, so the
    // two steps stay distinguishable.
    void SetGameServer(bool bServer) override
    {
        bGameServer = bServer;
        axNet.emplace_back(bServer ? "server" : "client");
    }
    void EndCompletedGame(int iReason) override { axNet.push_back("end game " + std::to_string(iReason)); }
    bool SupportsMapVoting() const override { return bMapVoting; }
    void RequestMapVote() override { axNet.emplace_back("map vote"); }
    int GetRequestedConnectionType() const override { return iConnectionType; }
    void RaiseFrontEndEvent(unsigned int uEvent) override { axNet.push_back("front end " + std::to_string(uEvent)); }
    bool bInFrontEnd = false;
    unsigned int uRankUpdates = 0;
    unsigned int uSaveUpdates = 0;
    unsigned int uPlayerListLimit = 0;
    std::vector<std::string> axScreens;
    bool IsInFrontEnd() const override { return bInFrontEnd; }
    void ExitGameForHostMigration() override { axNet.emplace_back("migration exit"); }
    void EndGameOnPartnersReturn() override { axNet.emplace_back("partner returned"); }
    void UpdateScoreboardRanks() override { ++uRankUpdates; }
    void RunSaveGameExternalUpdate() override { ++uSaveUpdates; }
    // Keeps the last limit; 0 is also the starting value, so a call with 0 leaves no trace.
    void LimitLobbyPlayerList(unsigned int uCount) override { uPlayerListLimit = uCount; }
    void ApplyServerSettingsForClient() override { axScreens.emplace_back("server settings"); }
    // The parameter hides the field of the same name: the row chosen is logged, while the current
    // game mode stays as it was.
    void SelectLobbyScreenGameMode(unsigned int uMode) override { axScreens.push_back("mode row " + std::to_string(uMode)); }
    void OnLobbyLeft() override { axNet.emplace_back("lobby left"); }
    void OnCoreLobbyTerminating() override { axNet.emplace_back("core terminating"); }
    void ResetServerPort() override { axNet.emplace_back("server port"); }
    void CloseConfirmationPrompt() override { axNet.emplace_back("prompt closed"); }
    // One answer for every mode, so a test that changes mode must also change bTeamBased if the
    // new mode should differ.
    bool IsTeamBased(unsigned int) const override { return bTeamBased; }
    void SetRequestedMultiplayerTeam(int iTeam) override { iRequestedTeam = iTeam; }
    void SetSinglePlayer(bool bSingle) override { bSinglePlayer = bSingle; }

    unsigned int uCutscenesOnCamera = 0;
    // The starting values describe ordinary play: the level running, the local player spawned, and
    // no warm-up, spectator camera or cutscene. A test changes just the condition it is about.
    bool bLevelPlaying = true;
    bool bWarmup = false;
    bool bSpectatorCamera = false;
    bool bLocalPlayerSpawned = true;
    unsigned int GetNumCutscenesControllingCamera() const override { return uCutscenesOnCamera; }
    bool IsLevelPlaying() const override { return bLevelPlaying; }
    bool IsWarmup() const override { return bWarmup; }
    bool IsUsingSpectatorCamera() const override { return bSpectatorCamera; }
    bool IsLocalPlayerSpawned() const override { return bLocalPlayerSpawned; }
};
