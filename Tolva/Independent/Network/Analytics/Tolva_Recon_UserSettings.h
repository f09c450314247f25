#pragma once
// Tolva_Recon_UserSettings: the analytics values kept per device across
// runs, a table of up to 100 64-bit values keyed by 32-bit hashes, whose
// image is exactly the file "user.dat" (1608 bytes, little-endian): version
// (2), capacity (100), then 100 entries of key (0: unused), 4 zero bytes,
// value. Entries fill from the first slot in the order their keys were made.
//
// Tolva_Recon_UserSetting_OptOut: the opt-in level (0 opted out, 1 in) and
// its console commands; Tolva_Recon_UserSetting_Retention: first and last
// start dates and the day counts; Tolva_Recon_UserSetting_UserID: the
// anonymous random user identifier.
//
// A missing, short or older file leaves the defaults (opt-in level 1, no
// other entry). The user identifier is never printed: the console listing
// shows it masked.
//
//   Tolva_Recon_UserSettings::Initialise();          // loads "user.dat"
//   Tolva_Recon_UserSettings::Increment(0xDCC81F20u, 1);
//   Tolva_Recon_UserSettings::Shutdown();            // saves it
//
// Threads: main thread only.

#include <cstdint>

class Tolva_Recon_Writer_UBJSON;

class Tolva_Recon_UserSettings
{
public:
    static constexpr unsigned int kuVersion = 2;
    static constexpr unsigned int kuCapacity = 100;
    static constexpr unsigned int kuFileSize = 8 + kuCapacity * 16;

    struct Entry
    {
        uint32_t uKey;
        uint32_t uPad;
        uint64_t ulValue;
    };
    struct Image
    {
        uint32_t uVersion;
        uint32_t uCapacity;
        Entry axEntries[kuCapacity];
    };
    static_assert(sizeof(Image) == kuFileSize, "the image is the file");

    static bool Initialise();
    // False (settings unchanged) when the file is missing, short or older.
    static bool Load();
    static bool Save();
    static void Shutdown() { Save(); }
    static void AddConsoleCmdsAndVars();
    static void PrintToConsole();
    static void UpdateDebugOutput() {}

    static unsigned int GetNumberOfSettings() { return s_uUsed; }
    static uint64_t* Get(unsigned int uKey);
    static void Set(unsigned int uKey, uint64_t ulValue);
    static uint64_t* Default(unsigned int uKey, uint64_t ulValue);
    static void Increment(unsigned int uKey, uint64_t ulDelta);
    // Null when all 100 entries are in use.
    static Entry* FindOrCreate(unsigned int uKey, bool* pbCreated);

    // Where "user.dat" lives: the platform's save folder unless set.
    static void SetPath(char const* szPath);
    static char const* GetPath();
    static char const* Platform_GetFolder();

    // Tests: forget everything (as a fresh process has it).
    static void Test_Reset();

private:
    static Image s_xSettings;
    static unsigned int s_uUsed;
};

class Tolva_Recon_UserSetting_OptOut
{
public:
    static constexpr unsigned int uUSER_SETTING_OPT_IN_LEVEL = 0x2F4837F6u;
    static constexpr unsigned int uUSER_SETTING_OPT_OUT_REPORTED = 0xB7D3BA13u;
    enum OPT_IN_LEVEL
    {
        OPT_IN_LEVEL_OUT = 0,
        OPT_IN_LEVEL_IN = 1,
    };

    static void InitialiseValues();
    static void AddConsoleCmdsAndVars();
    static int GetLevel();
    static bool IsAvailable() { return s_bAvailable; }
    static void SetAvailable(bool bAvailable) { s_bAvailable = bAvailable; }
    static void SetNewOptInLevel(int iLevel);
    static bool IsOptOutReportPending() { return s_bOptOutReportPending; }

    // The console commands' actions.
    static void ApplyOptInSettings();
    // With the message-box page loaded, opting out waits for the box's
    // confirmation (ConfirmOptOut); otherwise the level toggles at once.
    static void ToggleOptedIntoLevel();
    static void ConfirmOptOut();
    static bool SetOptedIntoLevel(int iLevel);
    static void UpdateDebugOutput() {}

    static void Test_Reset();

private:
    static inline uint64_t* s_pulOptInLevel = nullptr;
    static inline bool s_bAvailable = true;
    static inline bool s_bOptOutReportPending = false;
};

class Tolva_Recon_UserSetting_Retention
{
public:
    static constexpr unsigned int uUSER_SETTING_DATE_FIRST_PLAYED = 0xBEA4C115u;
    static constexpr unsigned int uUSER_SETTING_DATE_LAST_PLAYED = 0x79A41317u;
    static constexpr unsigned int uUSER_SETTING_DAYS_SINCE_FIRST_PLAYED = 0x040DB060u;
    static constexpr unsigned int uUSER_SETTING_DAYS_EVER_PLAYED = 0x281C2D08u;
    static constexpr uint64_t kulDayMs = 86400000ull;

    static void RecordBoot(uint64_t ulServiceTimeMs);
    // 0xFFFFFFFF before RecordBoot.
    static unsigned int GetDaysSinceFirstPlayed();
    static unsigned int GetDaysEverPlayed();
    static bool AddStaticParameters(Tolva_Recon_Writer_UBJSON& rxWriter);
    static void UpdateDebugOutput() {}

    static void Test_Reset();

private:
    static inline uint64_t* s_pulDateFirstPlayed = nullptr;
    static inline uint64_t* s_pulDateLastPlayed = nullptr;
    static inline uint64_t* s_pulDaysSinceFirstPlayed = nullptr;
    static inline uint64_t* s_pulDaysEverPlayed = nullptr;
};

class Tolva_Recon_UserSetting_UserID
{
public:
    static constexpr unsigned int uUSER_SETTING_USER_ID = 0xCE2B3226u;
    // The stored identifier, made from the crypto random source when there
    // is none; all ones when none can be made.
    static uint64_t Get();
};
