#pragma once
// ZT_Multiplayer_Game: the match on top of the game-mode rules. Placeholder
// until the game's networking is built: the level-play states call its life
// cycle (initialise when the level loads, begin when initialisation ends,
// end when playing finishes, reset, shut down), the game core its message
// update while a lobby is connected and the frame sequence its update. Only
// the update does something yet: on the server it runs the current game
// mode's server step (flag respawns, the capture-box spawning). The level's shut-down checks the match status
// once more before the match is shut down. The console registration (from
// the game core's) registers the match's "ZT.Multiplayer." and "ZT.COOP."
// names (none yet) and then the game modes' own.
// The end-game state (why the match ended) stays 0 until the match flow
// sets it.
//
// Threads: main thread only.
class ZT_Multiplayer_Game
{
public:
    static unsigned int GetEndGameState() { return s_uEndGameState; }
    static void SetEndGameState(unsigned int uState) { s_uEndGameState = uState; }

    // A co-operative game is being played. Until the match flow exists,
    // whoever starts a session says so (ZT_Settings::SetCoop).
    static bool IsCOOPGame() { return s_bCOOPGame; }
    static void SetCOOPGame(bool bCoop) { s_bCOOPGame = bCoop; }

    // How long the teams have been out of balance (seconds); a player
    // taking control of an actor starts it over.
    static float GetAutoBalanceTime() { return s_fAutoBalanceTime; }
    static void ResetAutoBalanceTime() { s_fAutoBalanceTime = 0.0f; }
    static void Test_SetAutoBalanceTime(float fTime) { s_fAutoBalanceTime = fTime; }

    static void Initialise() {}
    static void BeginMultiplayerMatch() {}
    static void Update();
    // After the frame's match step while a level plays, and when the level
    // shuts down: whether the match has ended. Nothing yet.
    static void CheckMultiplayerMatchStatus() {}
    static void UpdateGameMessages() {}
    static void EndMultiplayerMatch() {}
    static void Reset() {}
    static void Shutdown() {}
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();

private:
    static inline unsigned int s_uEndGameState = 0;
    static inline bool s_bCOOPGame = false;
    static inline float s_fAutoBalanceTime = 0.0f;
};
