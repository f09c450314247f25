#pragma once
// ZT_PlayerProfile: the player's persistent profile: the option records
// (general, sound, display, controls), the loadouts, the shared modules'
// and the statistics store's blocks, the unlock progress, the platform's
// display fields, the achievements and the difficulties the player chose.
// The save system stores it in profile slots 0 and 1; the local player name
// comes from the platform and is never stored.
//
// Stored form (WriteToChunkStream / ReadFromChunkStream), little-endian:
//   u32 version 100040;
//   nine sections in this fixed order, each one chunk (16-byte header:
//   identifier, size, section version, flags 0) around its record:
//     "GSET" general settings   ZT_GeneralGameSettings
//     "SNDS" sound              ZT_SoundSettings
//     "DISP" display            ZT_DisplaySettings (HUD placement)
//     "CTRL" controls           ZT_ControlsSettings
//     "ITEM" items              ZT_PlayerProfile_Items
//     "SMOD" shared modules     the shared modules' own block
//     "STAT" statistics         the statistics store's own block
//     "PROG" progress           ZT_PlayerProfile_PlayerProgress
//     "PLAT" platform data      ZT_Platform_DisplaySettings' own fields
//   then tagged extras in any order, each one chunk: "ACHV" achievements,
//   "DIFF" the profile's difficulty and "CDIF" its custom difficulty
//   (ZT_Difficulty records), "RWDS" the rewards' state (version 1: one u32,
//   written 0, read and passed over) and "LDRB" the leaderboard bests
//   (ZT_LeaderboardScores); a tag not known is passed over with a console
//   line; a zero word ends the record. Profiles written before "RWDS" and
//   "LDRB" existed read with those at their defaults.
// The whole record is at most kuMaxSaveSize bytes (kuMaxSaveSizeOld for
// profiles of older builds).
//
// Reading: a version word above 100040 (or one that is not a profile's),
// or a buffer larger than kuMaxSaveSize, is refused whole with a console
// line and the profile keeps what it held. Otherwise every part is first set
// to its defaults, then the sections are read in order: a section that is
// missing, out of order, cut short or damaged is reset to its defaults with
// every section and extra after it, with a console line, and the read
// answers false; the sections before it keep what was read. A damaged
// extra is set to its defaults with a console line (the read answers
// false) and the extras after it are still read, unless its chunk framing
// itself is damaged: then reading stops there and the later extras keep
// their defaults.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Apple/FrontEnd/Options/ZT_Platform_DisplaySettings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_LeaderboardScores.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Achievements.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_ProfileSettings.h"

class Tolva_Chunk_Stream;

class ZT_PlayerProfile
{
public:
    static constexpr unsigned int kuVersion = 100040;
    static constexpr unsigned int kuMaxSaveSize = 614400;
    static constexpr unsigned int kuMaxSaveSizeOld = 131072;
    // Characters of the local player name, terminator included.
    static constexpr unsigned int kuMaxPlayerNameLength = 64;

    // The fixed sections, in stored order.
    enum SECTION : int
    {
        SECTION_GENERAL = 0,
        SECTION_SOUND,
        SECTION_DISPLAY,
        SECTION_CONTROLS,
        SECTION_ITEMS,
        SECTION_SHARED_MODULES,
        SECTION_STATISTICS,
        SECTION_PROGRESS,
        SECTION_PLATFORM,
        SECTION_COUNT,
        // SetLocalToDefaults: every section and extra.
        SECTION_ALL = -1,
    };
    static unsigned int GetSectionID(int iSection);
    static char const* GetSectionName(int iSection);

    ZT_PlayerProfile() { SetLocalToDefaults(SECTION_ALL); }

    // One section (its extras with the last one), or everything for -1.
    void SetLocalToDefaults(int iSection);
    // Brings the options that act outside the profile into force (the
    // controls' vibration for camera shakes, the local player's control
    // mappings when it has an input handler).
    void ApplySettings();

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False when the record was refused or a part of it reset (see above).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // The record into a buffer of uCapacity bytes: the bytes written, 0
    // (buffer untouched) when it does not fit it or kuMaxSaveSize.
    unsigned int WriteToBuffer(void* pBuffer, unsigned int uCapacity) const;
    // A buffer larger than kuMaxSaveSize is refused whole.
    bool ReadFromBuffer(void const* pData, unsigned int uSize);

    // The console: "Profile.PopulateCurrentPlayerName" and the variable
    // "Profile.TutorialsEnabled" of this profile (one profile at a time).
    void AddConsoleCommands();
    void AddConsoleVars();
    static void RemoveConsoleCmdsAndVars();
    // Prints the local player name; true when there is one.
    static bool Cmd_PopulateCurrentPlayerName(bool bHelp);

    // The local player name from the platform, cut to its buffer.
    static void LoadCurrentPlayerName();
    static wchar_t const* GetLocalPlayerName() { return s_awcLocalPlayerName; }
    static void ClearLocalPlayerName() { s_awcLocalPlayerName[0] = 0; }
    // The platform's player name (UTF-8) into a buffer of uSize bytes; false
    // (buffer empty) when there is none. Game/Apple defines it.
    static bool Platform_GetCurrentPlayerName(char* pcBuffer, unsigned int uSize);
    // Whether the profile belongs to the user signed in on the device: on
    // this platform the device has one user, so always.
    static bool Platform_IsCurrentUser();
    static void Test_Reset();

    // Records (the options pages copy them, edit and set them back).
    ZT_GeneralGameSettings& GetGeneralGameSettings() { return m_xGeneralGameSettings; }
    ZT_GeneralGameSettings const& GetGeneralGameSettings() const { return m_xGeneralGameSettings; }
    ZT_SoundSettings const& GetSoundSettings() const { return m_xSoundSettings; }
    ZT_ControlsSettings const& GetControlsSettings() const { return m_xControlsSettings; }
    ZT_Platform_DisplaySettings const& GetDisplaySettings() const { return m_xDisplaySettings; }
    void SetGeneralGameSettings(ZT_GeneralGameSettings const& rxSettings) { Change(m_xGeneralGameSettings, rxSettings); }
    void SetSoundSettings(ZT_SoundSettings const& rxSettings) { Change(m_xSoundSettings, rxSettings); }
    void SetControlsSettings(ZT_ControlsSettings const& rxSettings) { Change(m_xControlsSettings, rxSettings); }
    void SetDisplaySettings(ZT_Platform_DisplaySettings const& rxSettings) { Change(m_xDisplaySettings, rxSettings); }
    // Set by a record change; the options menu saves and clears it.
    bool HasChanged() const { return m_bChanged; }
    void ClearChanged() { m_bChanged = false; }

    ZT_PlayerProfile_Items& GetItems() { return m_xItems; }
    ZT_PlayerProfile_Items const& GetItems() const { return m_xItems; }
    // The current loadout (the campaign loadout of the items section).
    ZT_PlayerLoadout const& GetLoadout() const { return m_xItems.GetCampaignLoadout(); }
    ZT_PlayerProfile_PlayerProgress& GetPlayerProgress() { return m_xPlayerProgress; }
    ZT_PlayerProfile_PlayerProgress const& GetPlayerProgress() const { return m_xPlayerProgress; }
    ZT_PlayerProfile_Achievements& GetAchievements() { return m_xAchievements; }
    ZT_PlayerProfile_Achievements const& GetAchievements() const { return m_xAchievements; }
    ZT_Difficulty& GetDifficulty() { return m_xDifficulty; }
    ZT_Difficulty const& GetDifficulty() const { return m_xDifficulty; }
    ZT_Difficulty& GetCustomDifficulty() { return m_xCustomDifficulty; }
    ZT_LeaderboardScores& GetLeaderboardScores() { return m_xLeaderboardScores; }
    ZT_LeaderboardScores const& GetLeaderboardScores() const { return m_xLeaderboardScores; }
    static constexpr unsigned int kuRewardsStateVersion = 1;
    ZT_Difficulty const& GetCustomDifficulty() const { return m_xCustomDifficulty; }

private:
    template <class T>
    void Change(T& rxField, T const& rxValue)
    {
        if (!(rxField == rxValue))
        {
            rxField = rxValue;
            m_bChanged = true;
        }
    }
    void SetExtrasToDefaults();
    void SetExtraToDefaults(unsigned int uID);
    void WriteSection(Tolva_Chunk_Stream& rxStream, int iSection) const;
    bool ReadSection(Tolva_Chunk_Stream& rxStream, int iSection, int iVersion);
    bool ReadExtra(Tolva_Chunk_Stream& rxStream, unsigned int uID, int iVersion);

    ZT_GeneralGameSettings m_xGeneralGameSettings;
    ZT_SoundSettings m_xSoundSettings;
    ZT_Platform_DisplaySettings m_xDisplaySettings;
    ZT_ControlsSettings m_xControlsSettings;
    ZT_PlayerProfile_Items m_xItems;
    ZT_PlayerProfile_PlayerProgress m_xPlayerProgress;
    ZT_PlayerProfile_Achievements m_xAchievements;
    ZT_Difficulty m_xDifficulty;
    ZT_Difficulty m_xCustomDifficulty;
    ZT_LeaderboardScores m_xLeaderboardScores;
    bool m_bChanged = false;

    static inline wchar_t s_awcLocalPlayerName[kuMaxPlayerNameLength] = {};
    static inline ZT_PlayerProfile* s_pxConsoleProfile = nullptr;
};
