#pragma once
// ZT_Multiplayer_Game: the match on top of the game-mode rules. Placeholder
// until the game's networking is built: the level-play states call its life
// cycle (initialise when the level loads, begin when initialisation ends,
// end when playing finishes, reset, shut down), the game core its message
// update while a lobby is connected and the frame sequence its update; none
// of them does anything yet.
//
// Threads: main thread only.
class ZT_Multiplayer_Game
{
public:
    static void Initialise() {}
    static void BeginMultiplayerMatch() {}
    static void Update() {}
    // After the frame's match step while a level plays: whether the match
    // has ended. Nothing yet.
    static void CheckMultiplayerMatchStatus() {}
    static void UpdateGameMessages() {}
    static void EndMultiplayerMatch() {}
    static void Reset() {}
    static void Shutdown() {}
};
