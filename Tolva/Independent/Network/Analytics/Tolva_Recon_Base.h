#pragma once
// Tolva_Recon_Base: the analytics base: who and what every report is about
// (the user identifier, the user name, the platform), from the platform, and
// the link timer started when a link comes up, and the level's reports.
//
// The level's reports (StartLevel, UpdateLevel, EndLevel) take the game's
// filler, which adds the game's own fields (null: none). Until the analytics
// session is built a level report is counted and its filler run on a report
// with nowhere to write; a level is open from StartLevel to EndLevel.
//
// Threads: main thread; the platform queries from the analytics thread too.

#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

#include <cstdint>

class Tolva_UBJSON_Writer;

class Tolva_Recon_Base
{
public:
    // Starts the analytics link timer (a link came up).
    static void StartNetlink() { ++s_uNetlinkStarts; }
    static unsigned int GetNetlinkStarts() { return s_uNetlinkStarts; }

    using LevelFiller = void (*)(Tolva_Recon_Report&);
    static void StartLevel(LevelFiller pfnFiller)
    {
        s_bInLevel = true;
        RunLevelFiller(pfnFiller, s_uLevelStarts);
    }
    static void UpdateLevel(LevelFiller pfnFiller) { RunLevelFiller(pfnFiller, s_uLevelUpdates); }
    static void EndLevel(LevelFiller pfnFiller)
    {
        RunLevelFiller(pfnFiller, s_uLevelEnds);
        s_bInLevel = false;
    }
    static bool IsInLevel() { return s_bInLevel; }
    static unsigned int GetLevelStarts() { return s_uLevelStarts; }
    static unsigned int GetLevelUpdates() { return s_uLevelUpdates; }
    static unsigned int GetLevelEnds() { return s_uLevelEnds; }
    static void Test_ResetLevelReports()
    {
        s_bInLevel = false;
        s_uLevelStarts = s_uLevelUpdates = s_uLevelEnds = 0;
    }

    // Platform half.
    static uint64_t Platform_GetUserID();
    // The player's name (UTF-8, cut to size - 1 bytes, terminated); false when there is none.
    static bool Platform_GetUserName(char* buffer, unsigned int size);
    static Tolva_Recon_Identifier const& Platform_GetPlatformIdentifier();
    static void Platform_SecondBootReport(Tolva_Recon_Report& report);
    static void Platform_RecordCrashInfo(Tolva_Recon_Report& report);
    static bool Platform_AddStaticParameters(Tolva_UBJSON_Writer& writer);

private:
    static void RunLevelFiller(LevelFiller pfnFiller, unsigned int& ruCount)
    {
        ++ruCount;
        Tolva_Recon_Report xReport;
        if (pfnFiller)
            pfnFiller(xReport);
    }

    static inline unsigned int s_uNetlinkStarts = 0;
    static inline bool s_bInLevel = false;
    static inline unsigned int s_uLevelStarts = 0;
    static inline unsigned int s_uLevelUpdates = 0;
    static inline unsigned int s_uLevelEnds = 0;
};
