#pragma once
// ZT_Settings: the settings of the current game. Placeholder: the kind of
// session (single player, server, co-operative, adversarial), which the
// game core's queries read, and the current game's difficulty (Medium from
// the common initialisation at start-up; its "Difficulty." console entries
// are the core's). Until the game settings and the multiplayer game exist,
// whoever starts a session sets the kind here.
//
// Threads: main thread (the common-initialisation thread sets the
// difficulty before the front end starts).
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"

class ZT_Settings
{
public:
    static inline bool s_bIsSinglePlayer = true;
    static inline bool s_bIsServer = true;

    // A co-operative game (campaign or other co-operative mode).
    static bool IsCoop() { return s_bIsCoop; }
    // The current mode is adversarial multiplayer.
    static bool IsInAdversarialFE() { return s_bIsAdversarial; }

    static void SetCoop(bool bCoop) { s_bIsCoop = bCoop; }
    static void SetAdversarial(bool bAdversarial) { s_bIsAdversarial = bAdversarial; }

    // The settings' console entries (after the profile's). Placeholder until
    // the game settings are built: registers nothing yet.
    static void AddConsoleCommands() {}
    static void RemoveConsoleCommands() {}

    // The current game's difficulty.
    static ZT_Difficulty& GetDifficulty() { return s_xDifficulty; }

    // The current game's mode (the campaign until a session sets another)
    // and the hash of its base mission (its name hash; 0 while no level is set).
    static unsigned int GetGameMode() { return s_uGameMode; }
    static void SetGameMode(unsigned int uMode) { s_uGameMode = uMode; }
    static unsigned int GetBaseMissionHashID() { return s_uBaseMissionHashID; }
    static void SetBaseMissionHashID(unsigned int uMission) { s_uBaseMissionHashID = uMission; }

    static void Test_Reset()
    {
        s_bIsSinglePlayer = true;
        s_bIsServer = true;
        s_bIsCoop = false;
        s_bIsAdversarial = false;
        s_xDifficulty = ZT_Difficulty();
        s_uGameMode = kuCampaignMode;
        s_uBaseMissionHashID = 0;
    }

private:
    static inline bool s_bIsCoop = false;
    static inline bool s_bIsAdversarial = false;
    static inline ZT_Difficulty s_xDifficulty;
    static constexpr unsigned int kuCampaignMode = 16;
    static inline unsigned int s_uGameMode = kuCampaignMode;
    static inline unsigned int s_uBaseMissionHashID = 0;
};
