/*
 * Answers a match's questions from public members that the test sets directly, and records the
 * match's commands in vectors, maps and counters for the test to read. Lobby, server and client
 * players are three separate collections, so a test must fill each one its code path reads, and a
 * change to one doesn't reach the others. Clocks, limits and balance flags are plain values too:
 * nothing advances or is worked out from the players. Calls not overridden here keep the base
 * class's default behaviour.
 */
#pragma once
// A recording fake of the match's neighbours: a lobby of players with
// their server data, server player infos, settings and clocks set by the
// test, and every message sent kept.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace zt_multiplayer_fakes
{
struct SentMessage
{
    unsigned int uId = 0;
    unsigned int uTarget = 0;
    unsigned int uGuid = 0;
    // A copy of the payload, so it stays readable after the sender's buffer is gone.
    std::vector<unsigned char> aucData;
};

struct FakePlayer
{
    // The same 999 as the default m_uLocalGuid, so an entry pushed without a guid would count as
    // the local player. Add avoids this by requiring one.
    unsigned int uGuid = 999;
    unsigned int uTeam = 0;
    bool bLocal = false;
    bool bHost = false;
    bool bTalking = false;
    bool bMuted = false;
    // Handed out unchanged as iLatencyQuantised; no ping is converted to a band here.
    int iPingBand = 0;
    std::wstring xName;
    ZT_Lobby_Server_Data xServer;
    ZT_Lobby_Player_Data xClient;
};

class FakeMatchNeighbours : public ZT_Multiplayer_Neighbours
{
public:
    // The defaults describe a hosting server in a two-team match with a lobby but no players.
    // m_bSingle also decides IsNetworkConnected, which is its opposite.
    bool m_bServer = true, m_bHost = true, m_bSingle = false, m_bSoloSurvival = false, m_bCampaignCoop = false;
    bool m_bLobby = true, m_bSuddenDeath = false, m_bAutoBalance = false, m_bFrontEnd = false, m_bHostSocket = true;
    bool m_bUnbalanced = false, m_bTimeLimit = false, m_bScoreLimit = false;
    unsigned int m_uMode = GAMEMODE_TEAM_DEATHMATCH, m_uTimeLimitMins = 0, m_uTeams = 2, m_uWave = 0, m_uOutro = 0;
    unsigned int m_uDraw = 0, m_uLives = 3, m_uLocalGuid = 999;
    // m_fElapsed isn't derived from the clocks: with server time 100 and start 10 it still reads 0
    // until the test sets it.
    float m_fServerTime = 100.0f, m_fElapsed = 0.0f, m_fStart = 10.0f, m_fFrame = 0.1f, m_fCharWidth = 10.0f;
    std::vector<FakePlayer> m_axPlayers;
    std::vector<ZT_Multiplayer_PlayerState> m_axServerPlayers;
    std::map<unsigned int, ClientPlayer> m_xClients;
    std::map<unsigned int, float> m_xLastTeamChange;
    std::map<unsigned int, std::wstring> m_xTexts;
    std::vector<SentMessage> m_axSent;
    // Lobby messages are kept apart from m_axSent, so CountSent doesn't see them.
    std::vector<std::pair<unsigned int, std::vector<unsigned char>>> m_axLobbySent;
    std::vector<unsigned int> m_auSpawned, m_auDropped, m_auNotifications;
    unsigned int m_uModeUpdates = 0, m_uOutroStarts = 0, m_uDraws = 0, m_uEndStateUpdates = 0;
    std::wstring m_xOutgoing;

    // The returned reference points into m_axPlayers, and a later Add may reallocate the vector
    // and leave it dangling, so finish setting up one player before adding the next. Guids aren't
    // checked for duplicates; Find returns the first match.
    FakePlayer& Add(unsigned int uGuid, unsigned int uTeam, wchar_t const* wszName = L"P")
    {
        FakePlayer xPlayer;
        xPlayer.uGuid = uGuid;
        xPlayer.uTeam = uTeam;
        xPlayer.xName = wszName;
        m_axPlayers.push_back(xPlayer);
        return m_axPlayers.back();
    }
    FakePlayer* Find(unsigned int uGuid)
    {
        for (FakePlayer& rx : m_axPlayers)
            if (rx.uGuid == uGuid)
                return &rx;
        return nullptr;
    }
    // Counts by message id alone, whatever the target or guid.
    unsigned int CountSent(unsigned int uId) const
    {
        unsigned int uCount = 0;
        for (SentMessage const& rx : m_axSent)
            uCount += rx.uId == uId ? 1u : 0u;
        return uCount;
    }

    bool IsServer() const override { return m_bServer; }
    bool IsHost() const override { return m_bHost; }
    bool IsDedicatedServer() const override { return false; }
    bool IsSinglePlayer() const override { return m_bSingle; }
    bool IsSoloSurvival() const override { return m_bSoloSurvival; }
    bool IsCampaignCoop() const override { return m_bCampaignCoop; }
    bool IsNetworkConnected() const override { return !m_bSingle; }
    unsigned int GetGameMode() const override { return m_uMode; }
    bool IsSuddenDeathOn() const override { return m_bSuddenDeath; }
    void QueueAMPNotification(unsigned int uNotification) override { m_auNotifications.push_back(uNotification); }
    bool IsAutoBalanceOn() const override { return m_bAutoBalance; }
    unsigned int GetTimeLimitMins() const override { return m_uTimeLimitMins; }
    float GetFrameTime() const override { return m_fFrame; }
    float GetServerTime() const override { return m_fServerTime; }
    // Shares the server's clock, so the two times can't drift apart in a test.
    float GetLocalTime() const override { return m_fServerTime; }
    float GetGameStartTime() const override { return m_fStart; }
    float GetMatchTimeElapsed() const override { return m_fElapsed; }
    bool CheckMatchTimeLimit() const override { return m_bTimeLimit; }
    bool CheckMatchScoreLimit() const override { return m_bScoreLimit; }
    void RunModeUpdate() override { ++m_uModeUpdates; }
    unsigned int GetWaveCounter() const override { return m_uWave; }
    // Ignores the guid: every player has the same m_uLives, which GetNumberOfLMSLives returns as
    // well.
    unsigned int GetLMSRemainingLives(unsigned int) const override { return m_uLives; }
    // Returns the preset m_uDraw each time and counts the calls. With m_uDraw at 3, two draws both
    // give 3 and leave m_uDraws at 2.
    unsigned int DrawRandom() override
    {
        ++m_uDraws;
        return m_uDraw;
    }
    bool HasLobby() const override { return m_bLobby; }
    // Without a lobby the count is 0 even if players were added, matching GetLobbyPlayer, which
    // then refuses every index.
    unsigned int GetLobbyPlayerCount() const override { return m_bLobby ? static_cast<unsigned int>(m_axPlayers.size()) : 0u; }
    bool GetLobbyPlayer(unsigned int uIndex, ZT_Multiplayer_LobbyPlayer& rxOut) const override
    {
        if (!m_bLobby || uIndex >= m_axPlayers.size())
            return false;
        FakePlayer const& rx = m_axPlayers[uIndex];
        rxOut.uGuid = rx.uGuid;
        rxOut.uTeam = rx.uTeam;
        rxOut.bLocal = rx.bLocal;
        rxOut.bHost = rx.bHost;
        rxOut.bTalking = rx.bTalking;
        rxOut.bMuted = rx.bMuted;
        rxOut.iLatencyQuantised = rx.iPingBand;
        // The name and the two data pointers borrow from the entry in m_axPlayers, so they last
        // only until that vector reallocates or the entry changes.
        rxOut.wszName = rx.xName.c_str();
        rxOut.pxServerData = &rx.xServer;
        rxOut.pxPlayerData = &rx.xClient;
        return true;
    }
    // Set by the test, not computed, so moving players between teams doesn't clear it.
    bool AreLobbyTeamsUnbalanced() const override { return m_bUnbalanced; }
    unsigned int GetLobbyTeamCount() const override { return m_uTeams; }
    void MoveLobbyPlayerToTeam(unsigned int uGuid, unsigned int uTeam) override
    {
        // An unknown guid is ignored. Only the lobby team changes, and the move isn't logged, so
        // tests check it through the player's uTeam.
        if (FakePlayer* const px = Find(uGuid))
            px->uTeam = uTeam;
    }
    // Every team other than 0 is Blue, including the 2 that GetLocalPlayerTeam gives when it finds
    // no player.
    wchar_t const* GetTeamName(unsigned int uTeam) const override { return uTeam == 0 ? L"Red" : L"Blue"; }
    bool GetClientPlayer(unsigned int uGuid, ClientPlayer& rxOut) const override
    {
        auto const it = m_xClients.find(uGuid);
        if (it == m_xClients.end())
            return false;
        rxOut = it->second;
        return true;
    }
    bool TracksElimination() const override { return m_uMode == GAMEMODE_LAST_MAN_STANDING; }
    unsigned int GetNumberOfLMSLives() const override { return m_uLives; }
    unsigned int GetNumServerPlayers() const override { return static_cast<unsigned int>(m_axServerPlayers.size()); }
    bool GetServerPlayer(unsigned int uIndex, ZT_Multiplayer_PlayerState& rxOut) const override
    {
        if (uIndex >= m_axServerPlayers.size())
            return false;
        rxOut = m_axServerPlayers[uIndex];
        return true;
    }
    unsigned int GetLocalPlayerGuid() const override { return m_uLocalGuid; }
    // Looks the player up by m_uLocalGuid and ignores bLocal, so a test that needs both must set
    // both.
    unsigned int GetLocalPlayerTeam() const override
    {
        for (FakePlayer const& rx : m_axPlayers)
            if (rx.uGuid == m_uLocalGuid)
                return rx.uTeam;
        return 2;
    }
    // Lobby teams by the first byte of a sender's network identifier.
    std::map<unsigned char, unsigned int> m_xSenderTeams;
    // Only the first of the 16 bytes counts: a sender starting with 7 gets m_xSenderTeams[7].
    // Senders on different teams therefore need different first bytes.
    bool GetSenderLobbyTeam(unsigned char const (&aucSender)[16], unsigned int& ruTeam) const override
    {
        auto const it = m_xSenderTeams.find(aucSender[0]);
        if (it == m_xSenderTeams.end())
            return false;
        ruTeam = it->second;
        return true;
    }
    float GetLastTeamChangeTime(unsigned int uGuid) const override
    {
        auto const it = m_xLastTeamChange.find(uGuid);
        // A negative time marks a player with no recorded team change.
        return it == m_xLastTeamChange.end() ? -1.0f : it->second;
    }
    void SpawnPlayer(unsigned int uGuid) override { m_auSpawned.push_back(uGuid); }
    void DropCarriedFlag(unsigned int uGuid) override { m_auDropped.push_back(uGuid); }
    // Actor guids are player guids plus 1000, so actor 1005 belongs to player 5. The subtraction
    // is unsigned, so guids below 1000 wrap to huge values.
    unsigned int GetPlayerOfActor(unsigned int uActorGuid) const override { return uActorGuid - 1000; }
    unsigned int GetOutroCutsceneState() const override { return m_uOutro; }
    void StartOutroCutscene() override { ++m_uOutroStarts; }
    void UpdateMissionEndGameState() override { ++m_uEndStateUpdates; }
    void SendGameMessage(unsigned int uId, unsigned int uTarget, unsigned int uGuid, void const* pData, unsigned int uSize) override
    {
        SentMessage xSent{uId, uTarget, uGuid, {}};
        // A message with no payload is still recorded, with empty data.
        if (pData && uSize)
            xSent.aucData.assign(static_cast<unsigned char const*>(pData), static_cast<unsigned char const*>(pData) + uSize);
        m_axSent.push_back(xSent);
    }
    void SendLobbyProjectMessage(unsigned int uType, void const* pData, unsigned int uSize) override
    {
        // pData must cover uSize bytes, since they are copied without the check SendGameMessage
        // makes.
        std::vector<unsigned char> aucData(static_cast<unsigned char const*>(pData), static_cast<unsigned char const*>(pData) + uSize);
        m_axLobbySent.emplace_back(uType, aucData);
    }
    bool HasHostSocket() const override { return m_bHostSocket; }
    wchar_t const* GetText(unsigned int uHash) const override
    {
        auto const it = m_xTexts.find(uHash);
        // An unset hash gives null rather than an empty string, which lets tests exercise missing
        // text.
        return it == m_xTexts.end() ? nullptr : it->second.c_str();
    }
    // Each character has the same width, so abcd measures 40 at the default 10. The text must not
    // be null.
    float MeasureTextWidth(wchar_t const* wszText) const override { return m_fCharWidth * static_cast<float>(std::wcslen(wszText)); }
    bool IsInFrontEnd() const override { return m_bFrontEnd; }
    wchar_t const* GetOutgoingChatText() const override { return m_xOutgoing.c_str(); }
    // Empties the string that GetOutgoingChatText points into, so the text has to be used or
    // copied before this call.
    void ClearOutgoingChatText() override { m_xOutgoing.clear(); }

    // The scoreboard's markers, player card and row images. A marker point
    // is (guid, 0, 0); points whose x is in m_xOutOfView are out of view; a
    // placed marker lands at m_xScreenX of its widget hash (else 0).
    struct MarkerListBox
    {
        unsigned int uEntries = 0;
        unsigned int uSelected = 0;
    };
    struct RowImage
    {
        char cKind = ' '; // 'i' icon, 'r' rank, 'b' blank, 'd' default
        // Holds the texture hash for 'i' and the rank for 'r'; the other two kinds leave it at 0.
        unsigned int uValue = 0;
    };
    std::map<unsigned int, MarkerListBox> m_xMarkerListBoxes;
    std::map<unsigned int, float> m_xScreenX;
    std::map<unsigned int, unsigned int> m_xIcons;
    std::vector<unsigned int> m_auOutOfView, m_auPlaced;
    std::vector<RowImage> m_axImages;
    bool m_bMarkerFrame = true;
    int m_iDisconnectReason = 0;
    unsigned int m_uSelectedPlayer = 999, m_uPlayerCardCloses = 0, m_uMaxRank = 50;
    float m_fViewportWidth = 1000.0f;
    void SelectMarkerListBoxEntry(unsigned int uNameHash, unsigned int uEntries, unsigned int uSelected) override
    {
        // Keeps only the latest call for each widget, and stores the selection without checking it
        // against the entry count.
        m_xMarkerListBoxes[uNameHash] = MarkerListBox{uEntries, uSelected};
    }
    bool HasMarkerFrame() const override { return m_bMarkerFrame; }
    bool GetPlayerMarkerPoint(unsigned int uGuid, float (&rafPoint)[3]) const override
    {
        // Succeeds for every guid, even one with no player, and puts the guid in x so that
        // IsPointInView can recognise it.
        rafPoint[0] = static_cast<float>(uGuid);
        rafPoint[1] = rafPoint[2] = 0.0f;
        return true;
    }
    bool IsPointInView(float const (&afPoint)[3]) const override
    {
        for (unsigned int const u : m_auOutOfView)
            if (static_cast<float>(u) == afPoint[0])
                return false;
        return true;
    }
    bool PlaceMarkerWidget(unsigned int uNameHash, float const (&)[3], float& rfScreenX) override
    {
        // Records placements in call order. The point itself is ignored, so the screen position
        // depends only on the widget's hash.
        m_auPlaced.push_back(uNameHash);
        auto const it = m_xScreenX.find(uNameHash);
        rfScreenX = it == m_xScreenX.end() ? 0.0f : it->second;
        return true;
    }
    float GetViewportWidth() const override { return m_fViewportWidth; }
    int GetLobbyDisconnectReason() const override { return m_iDisconnectReason; }
    bool m_bLobbySystem = true;
    std::wstring m_xProfileName;
    bool IsLobbySystemInitialised() const override { return m_bLobbySystem; }
    bool PrintProfilePlayerName() override
    {
        if (m_xProfileName.empty())
            return false;
        // Goes to the real console, so a test reads the name from the console's output, not from a
        // member here.
        Tolva_CommandConsole::PrintRaw(m_xProfileName.c_str());
        return true;
    }
    unsigned int GetLobbySelectedPlayer() const override { return m_uSelectedPlayer; }
    void ClosePlayerCard() override { ++m_uPlayerCardCloses; }
    bool GetPlayerIcon(unsigned int uGuid, unsigned int& ruTextureHash, float (&rafCoords)[4]) const override
    {
        auto const it = m_xIcons.find(uGuid);
        if (it == m_xIcons.end())
            return false;
        ruTextureHash = it->second;
        // The coordinates span the full 0 to 1 range; when there is no icon, both outputs are left
        // untouched.
        rafCoords[0] = rafCoords[1] = 0.0f;
        rafCoords[2] = rafCoords[3] = 1.0f;
        return true;
    }
    bool AddRowIcon(unsigned int uTextureHash, float const (&)[4]) override
    {
        m_axImages.push_back(RowImage{'i', uTextureHash});
        return true;
    }
    void ShowDefaultImage() override { m_axImages.push_back(RowImage{'d', 0}); }
    bool ShowRankIcon(unsigned int uRank) override
    {
        // A refused rank records no image: with the default limit 50 is shown and 51 is not.
        if (uRank > m_uMaxRank)
            return false;
        m_axImages.push_back(RowImage{'r', uRank});
        return true;
    }
    void ShowBlankImage() override { m_axImages.push_back(RowImage{'b', 0}); }
};
} // namespace zt_multiplayer_fakes
