#pragma once
// ZT_FrontEnd_Achievements: the achievements page's screen class: every
// achievement of the platform (the engine's rewards) in rows of a paged
// list with its name, description and icon, and the share unlocked.
//
// Reached through "Frontend.Achievements.*" (AddCommands, from
// ZT_FrontEnd_ServiceRecord::AddCommands); what it asks of other systems
// goes through ZT_FrontEnd_ServiceRecord_Neighbours.
//
// Threads: main thread.

class ZT_FrontEnd_Achievements
{
public:
    static constexpr unsigned int kuRowsPerPage = 5;
    static constexpr unsigned int kuListBox = 0xDF463410u;
    static constexpr unsigned int kuProgressText = 0xE62268A3u;
    // The largest view offset the console takes: the game's reward count.
    static constexpr unsigned int kuMaxViewOffset = 85;

    static void AddCommands();
    static void OnInit();
    static void MoveUp();
    static void MoveDown();
    static bool IsOnLastRow();

    static unsigned int GetCount() { return s_uAchievementCount; }
    static unsigned int GetProgress() { return s_uAchievementProgress; }
    static unsigned int GetViewOffset() { return s_uViewOffset; }
    static void SetViewOffset(unsigned int uOffset) { s_uViewOffset = uOffset; }

    static void Test_Reset() { s_uAchievementCount = s_uAchievementProgress = s_uViewOffset = 0; }

private:
    struct Console;
    static inline unsigned int s_uAchievementCount = 0;
    static inline unsigned int s_uAchievementProgress = 0;
    static inline unsigned int s_uViewOffset = 0;
};
