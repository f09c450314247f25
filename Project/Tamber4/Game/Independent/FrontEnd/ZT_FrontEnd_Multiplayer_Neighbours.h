#pragma once
// ZT_FrontEnd_Multiplayer_Neighbours: what the multiplayer pages and the
// survival score texts ask of the systems around them. Installable; the
// default answers from the built systems (the game settings and mode rules,
// the menu pages, sound events, the mixer, dynamic music, the scoreboard,
// the match times, the HUD's round, the statistics, the "Menu" texts, the
// tiled textures, the message system's spam display) and the engine lobby
// (its players, their records and data, the local player's published data;
// ZT_FrontEnd_Multiplayer_LobbyAnswers.cpp); without a lobby: no lobby
// players, no connection, the local survival record.
//
//   ZT_FrontEnd_Multiplayer_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.

#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"

class ZT_FrontEnd_Multiplayer_Neighbours
{
public:
    virtual ~ZT_FrontEnd_Multiplayer_Neighbours() = default;
    static ZT_FrontEnd_Multiplayer_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_Multiplayer_Neighbours* pxNeighbours);

    // -- Game -----------------------------------------------------------------------------
    virtual unsigned int GetGameMode() const;
    virtual void SetGameMode(unsigned int uMode);
    virtual bool IsSinglePlayerWithoutCoop() const;
    virtual bool IsCoop() const;
    virtual bool IsGameEnding() const;
    virtual bool IsSoloSurvival() const;
    virtual unsigned int GetLastPlayedGameMode() const;
    virtual bool WasLastPlayedSolo() const;
    virtual void SetCanContinueToLoading();
    virtual int GetRequestedConnectionType() const;
    virtual bool AreBlocksDownloaded(char const* szName) const;
    virtual float GetGameTimeStep() const;

    // -- Times (seconds) ------------------------------------------------------------------
    virtual float GetServerTime() const;
    // Since the end-game notification; 0 before it.
    virtual float GetTimeSinceEndGameNotification() const;
    virtual float GetTotalMatchTime() const;
    virtual float GetMatchTimeElapsed() const;

    // -- The current mode's rules ---------------------------------------------------------
    struct Rules
    {
        int iCurrentWave = 0;
        int iEnemiesRemaining = 0;
        float fWavePreparationTimer = 0.0f;
        float fWaveEndedTimer = 0.0f;
        bool bWarmup = false;
        bool bCommandPostChanged = false;
        bool bShouldDisplayMatchStartInfo = false;
        unsigned int uStartMessagePage = 0;
        unsigned int uStartMessageText = 0;
    };
    virtual Rules GetRules() const;
    virtual int GetRoundNumber() const;
    // Client command-post volumes whose state is not captured (2).
    virtual unsigned int GetUncapturedCommandPosts() const;
    // The finishing-playing state's success flag.
    virtual bool WasLevelSuccessful() const;
    // A statistic's total as a whole number (0 without one).
    virtual int GetStatisticTotal(unsigned int uStat) const;

    // -- Pages ----------------------------------------------------------------------------
    virtual bool OpenPage(unsigned int uPage, bool bAllowFocus, bool bRecordBackLink);
    virtual void ClosePage(unsigned int uPage, bool bInstant);
    virtual void CloseAllPages();
    virtual bool IsPageOpen(unsigned int uPage) const;
    // Open and not closing.
    virtual bool IsPageActive(unsigned int uPage) const;
    virtual void FocusPage(unsigned int uPage);
    // The page's active widget is a list box: its selected row and rows.
    virtual bool GetActiveListBox(unsigned int uPage, int& riSelected, unsigned int& ruRows) const;
    virtual void SelectListRow(unsigned int uPage, int iRow);
    virtual wchar_t const* GetMenuText(unsigned int uText) const;
    virtual wchar_t const* GetText(unsigned int uPage, unsigned int uText) const;
    // The tile of the tiled-texture manager into the current image widget.
    virtual bool ShowTile(unsigned int uTile);
    virtual void ShowBlankImage();
    // A blueprint's hash parameter (false without the blueprint).
    virtual bool GetBlueprintHash(unsigned int uType, unsigned int uBlueprint, unsigned int uParam, unsigned int& ruOut) const;
    // A blueprint's bool parameter (false without the blueprint).
    virtual bool GetBlueprintBool(unsigned int uType, unsigned int uBlueprint, unsigned int uParam, bool bDefault, bool& rbOut) const;

    // -- Sound ----------------------------------------------------------------------------
    virtual void PlaySoundOnce(unsigned int uEvent);
    // Starts a sound event into riHandle.
    virtual void StartSound(unsigned int uEvent, int& riHandle);
    virtual bool IsSoundPlaying(int iHandle) const;
    virtual void StopSound(int& riHandle);
    virtual bool IsPresetQueued(unsigned int uPreset) const;
    virtual void QueuePreset(unsigned int uPreset);
    virtual void UnqueuePreset(unsigned int uPreset);
    virtual void ActivateMusicTrigger(unsigned int uTrigger);

    // -- Local player and scoreboard ------------------------------------------------------
    virtual bool HasLocalPlayerInfo() const;
    virtual unsigned int GetLocalPlayerGuid() const;
    virtual unsigned int GetLocalPlayerTeam() const;
    virtual unsigned int GetWinningTeam() const;
    virtual unsigned int GetGameLeader() const;
    virtual wchar_t const* GetScoreboardName(unsigned int uGuid) const;
    // The scoreboard's team-0 players in order (999 past the last).
    virtual unsigned int GetTeam0PlayerGuid(unsigned int uIndex) const;
    virtual void SetActiveChatChannel(unsigned int uChannel);
    virtual void StartSpamDisplay(float fServerTime);

    // -- Lobby (the engine lobby's; none without one) -------------------------------------
    virtual bool HasLobby() const;
    virtual bool IsLobbyConnected() const;
    virtual unsigned int GetLobbyPlayerCount() const;
    virtual unsigned int GetLobbyMaxPlayers() const;
    virtual unsigned int GetLobbyTeamCount() const;
    virtual unsigned int GetLobbyState() const;
    // The lobby player's server record (valid until the next call); null past the players.
    virtual ZT_Lobby_Server_Data const* GetLobbyServerData(unsigned int uIndex) const;
    // -1 without a local lobby player.
    virtual int GetLocalLobbyPlayerIndex() const;
    virtual unsigned int GetLobbyPlayerRank(unsigned int uIndex) const;
    // The lobby page's slot model: the lobby player of a player-list slot.
    virtual int GetLobbyPlayerOfSlot(unsigned int uSlot) const;
    // Sets bits of the 32-bit word at bytes 16-19 of the local player's
    // project client data and publishes the data.
    virtual void SetLocalPlayerDataFlags(unsigned int uFlags);
    // The other player's game and lobby states (co-op restart).
    virtual bool IsOtherPlayerFinishingPlaying() const;
    virtual unsigned int GetOtherPlayerLobbyState() const;
    // The lobby page's selected game-mode row back to its first row.
    virtual void ResetLobbyGameModeRow();

private:
    mutable ZT_Lobby_Server_Data m_xServerData;
};
