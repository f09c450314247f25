#pragma once
// ZT_FrontEnd_Multiplayer: the multiplayer pages shown during and after a
// match (the full-screen scoreboard with its end-of-match music, the
// end-of-game page, the survival wave-complete page, the kill-feed spam box,
// chat entry), the match-end countdown and winner texts, the rank icons every
// page showing a rank uses, and the survival and challenge score texts. The
// HUD, the input handler, the end-game state and the game's message system
// request and release the pages; the menu data reads the rest through the
// console names AddCommands registers (ZT_FrontEnd::AddCommands calls it).
// Every query answers without a lobby (the local survival record, no lobby
// players).
//
//   ZT_FrontEnd_Multiplayer::RequestScoreboardMenu(true, 112);   // row down
//   ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithRankIcon(7);
//
// What it asks of other systems goes through ZT_FrontEnd_Multiplayer_Neighbours.
//
// Threads: main thread only.

#include "Tolva/Independent/Core/Tolva_Hash.h"

struct ZT_Lobby_Server_Data;

class ZT_FrontEnd_Multiplayer
{
public:
    static constexpr unsigned int kuScoreboardPage = 0x90A44134u; // also the adversarial end-of-game page
    static constexpr unsigned int kuSurvivalEndGamePage = 0x2B23CC0Cu;
    static constexpr unsigned int kuWaveCompletePage = 0xFA543743u;
    static constexpr unsigned int kuSpamBoxPage = 0x881555E2u;
    static constexpr unsigned int kuChatEntryPage = 0x62FABC4Du;
    static constexpr unsigned int kuLobbyPage = 0x57FB04E1u;
    static constexpr unsigned int kuMainMPPage = 0xC0D6DF5Au;

    static constexpr unsigned int kuScoreboardOnceSound = 0x5720B171u;
    static constexpr unsigned int kuScoreboardLoopSound = 0x975F2132u;
    static constexpr unsigned int kuScoreboardMixerPreset = 0x3EF6A2B5u;
    static constexpr unsigned int kuMusicWonOrDrawn = 0x18C29B8Eu;
    static constexpr unsigned int kuMusicLost = 0xEBC4922Fu;

    // Input mappings of the interactive scoreboard.
    static constexpr unsigned int kuMappingDown = 112;
    static constexpr unsigned int kuMappingUp = 121;
    static constexpr unsigned int kuMappingNone = 151;

    static constexpr unsigned int kuOnlineConfigType = 0xBDAD96AEu;
    static constexpr unsigned int kuStatsType = Tolva_GetHashID("Stats");
    static constexpr unsigned int kuOnlineConfigName = Tolva_GetHashID("Multiplayer");
    static constexpr unsigned int kuShowPingsParam = Tolva_GetHashID("ShowPings");
    static constexpr unsigned int kuRankIconsBlueprint = 0x5B09DC96u;
    static constexpr unsigned int kuRankIconAbove50 = 0x5B07FBE8u;
    static constexpr unsigned int kuMatchEndCountdown = 30; // seconds
    static constexpr unsigned int kuNoLeader = 999;
    static constexpr unsigned int kuDrawTeam = 2;

    static void AddCommands();
    static void AddVariables();

    // -- Page requests ----------------------------------------------------------------
    static unsigned int GetScoreboardMenuID();
    static bool IsScoreboardOpen();
    static void RequestScoreboardMenu(bool bInteractive, unsigned int uInputMapping);
    static void ReleaseScoreboardMenu(bool bInstant);
    static void EndScoreboardMenuMusic();
    static unsigned int GetEndGameMenuID();
    static void RequestEndGameMenu();
    static void ReleaseEndGameMenu(bool bInstant);
    static bool IsEndGameMenuOpen();
    static void RequestWaveCompleteMenu();
    static void ReleaseWaveCompleteMenu(bool bInstant);
    static unsigned int GetWaveCompleteMenuID();
    static void RequestSpamBox();
    static void ReleaseSpamBox(bool bInstant);
    static void RequestChatEntry(bool bTeamOnly);
    static void ReleaseChatEntry();
    // Lobby player uIndex's survival record while a connected lobby exists;
    // null otherwise.
    static ZT_Lobby_Server_Data const* GetLobbyServerDataForPlayer(unsigned int uIndex);
    static void OpenLobbyMenu();
    static void OpenMainMPMenu();
    static unsigned int GetMatchEndCountdownTime() { return kuMatchEndCountdown; }
    static void ApplyOnlineConfigData();

    // -- Ranks ----------------------------------------------------------------------------
    // Prints "%02d" of a rank 1..250 (true); otherwise an empty text (false).
    static bool DisplayLobbyPlayerRank(unsigned int uRank);
    static bool PopulateGUIRankImageWithRankIcon(unsigned int uRank);
    static void PopulateGUIRankImageWithBlank();
    // No party support: always none.
    static void const* GetLobbyPlayerFromPartyIndex(unsigned int /*uIndex*/) { return nullptr; }
    static void BackOutOfLobby() {}

    // -- State ----------------------------------------------------------------------------
    static bool IsPrivateLobby() { return s_bPrivateLobby; }
    static bool ShouldShowLobbyPings() { return s_bShouldShowLobbyPings; }
    static void SetShouldShowLobbyPings(bool bShow) { s_bShouldShowLobbyPings = bShow; }
    static bool IsOnlineConfigDataApplied() { return s_bOnlineConfigDataApplied; }
    static bool IsScoreboardInteractive() { return s_bIsScoreboardInteractive; }
    static void ClearScoreboardInteractive() { s_bIsScoreboardInteractive = false; }
    static unsigned int GetPlayerCardVersion() { return s_uPlayerCardVersion; }
    static int GetGameModeIndex() { return s_iGameModeIndex; }
    static int GetPresetIndex() { return s_iPresetIndex; }
    static int GetMapIndex() { return s_iMapIndex; }

    static void Test_Reset();

private:
    friend class ZT_FrontEnd_Lobby_Create; // keeps the page's selections in step
    struct Console;
    struct SurvivalConsole;
    static void AddSurvivalCommands();
    static void PlayEndOfMatchMusic();
    static void MoveScoreboardSelection(unsigned int uInputMapping);

    static inline bool s_bPrivateLobby = false;
    static inline bool s_bShouldShowLobbyPings = true;
    static inline bool s_bOnlineConfigDataApplied = false;
    static inline int s_iScoreBoardLoopSoundHandle = -1;
    static inline unsigned int s_uPlayerCardVersion = 0;
    static inline unsigned int s_uFriends_SelectedPlayerIndex = 0;
    static inline int s_iGameModeIndex = 0;
    static inline bool s_bGameModeChanged = false;
    static inline int s_iPresetIndex = 0;
    static inline int s_iMapIndex = 0;
    static inline bool s_bIsScoreboardInteractive = false;
    // The downloaded check's timer and its last answer.
    static inline float s_fDownloadCheckTimer = 0.0f;
    static inline bool s_bMultiplayerDownloaded = false;
};
