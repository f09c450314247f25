#pragma once
// ZT_Actor_Tagging_System: the player's tagging of enemies. Placeholder (issue 163)
// until tagging is built: only the two settings that survival games read
// when an object is restored (the remaining-enemy tally at or below which
// every hostile enemy may be tagged at once, and whether that is allowed).
//
// Threads: main thread only.
class ZT_Actor_Tagging_System
{
public:
    static int GetKillTallyAutoTagThreshold() { return s_iKillTallyAutoTagThreshold; }
    static void SetKillTallyAutoTagThreshold(int iThreshold) { s_iKillTallyAutoTagThreshold = iThreshold; }
    static bool GetAllowTagAllHostileEnemies() { return s_bAllowTagAllHostileEnemies; }
    static void SetAllowTagAllHostileEnemies(bool bAllow) { s_bAllowTagAllHostileEnemies = bAllow; }
    static void Test_Reset()
    {
        s_iKillTallyAutoTagThreshold = 5;
        s_bAllowTagAllHostileEnemies = false;
    }

private:
    static inline int s_iKillTallyAutoTagThreshold = 5;
    static inline bool s_bAllowTagAllHostileEnemies = false;
};
