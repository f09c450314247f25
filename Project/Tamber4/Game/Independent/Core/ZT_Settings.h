#pragma once
// ZT_Settings: the settings of the current game. Placeholder: the kind of
// session only (single player, server, co-operative, adversarial), which the
// game core's queries read. Until the game settings and the multiplayer game
// exist, whoever starts a session sets the kind here.
//
// Threads: main thread.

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

    static void Test_Reset()
    {
        s_bIsSinglePlayer = true;
        s_bIsServer = true;
        s_bIsCoop = false;
        s_bIsAdversarial = false;
    }

private:
    static inline bool s_bIsCoop = false;
    static inline bool s_bIsAdversarial = false;
};
