#pragma once
// ZT_FrontEnd_InGame_Pause: the console commands behind the pause page and
// the pages that pause the game like it (map and objectives, tutorial
// viewer, collectible viewer, in-game video), and the two messages that
// pause and resume the game: every pause goes through
// SendPauseRequestMessage, every way out of a pause page through
// SendResumeRequestMessage.
//
// Threads: main thread only.

class ZT_FrontEnd_InGame_Pause
{
public:
    static constexpr unsigned int kuTutorialHoldPage = 0x4592DCF7u;
    static constexpr unsigned int kuProgressFormat = 0xA5752DFFu;
    static constexpr unsigned int kuMaxCollectibleType = 8;

    static void AddCommands();
    static void AddVariables();
    static void RemoveCommandsAndVariables();

    static void SendPauseRequestMessage();
    static void SendResumeRequestMessage();

    // The page's per-frame step ("Frontend.InGame.Pause.OnUpdate").
    static void OnUpdate();

    static inline bool s_bRemoteResumed = false;
    static inline bool s_bInvertYAxis_DemoVar = false;
    static inline bool s_bCollectibleViewerWasOpenedInGame = false;
    static inline unsigned int s_uCurrentMissionHash = 0;
};
