#pragma once
// Tolva_Recon_Base: the analytics base: who and what every report is about
// (the user identifier, the user name, the platform), from the platform, and
// the link timer started when a link comes up.
//
// Threads: main thread; the platform queries from the analytics thread too.

#include <cstdint>

struct Tolva_Recon_Identifier;
class Tolva_Recon_Report;
class Tolva_UBJSON_Writer;

class Tolva_Recon_Base
{
public:
    // Starts the analytics link timer (a link came up).
    static void StartNetlink() { ++s_uNetlinkStarts; }
    static unsigned int GetNetlinkStarts() { return s_uNetlinkStarts; }

    // Platform half.
    static uint64_t Platform_GetUserID();
    // The player's name (UTF-8, cut to size - 1 bytes, terminated); false when there is none.
    static bool Platform_GetUserName(char* buffer, unsigned int size);
    static Tolva_Recon_Identifier const& Platform_GetPlatformIdentifier();
    static void Platform_SecondBootReport(Tolva_Recon_Report& report);
    static void Platform_RecordCrashInfo(Tolva_Recon_Report& report);
    static bool Platform_AddStaticParameters(Tolva_UBJSON_Writer& writer);

private:
    static inline unsigned int s_uNetlinkStarts = 0;
};
