#pragma once
// ZT_FrontEnd_ServerSettings: the multiplayer server-settings pages. Keeps a
// working copy of the game settings that the pages edit, the option
// catalogue (41 options, ZT_FRONTEND_SETTING 0-40; 41 is "no option" and
// marks header rows), the presets, and the rows and presets of the current
// game mode. Accepting copies the working copy into ZT_Settings::s_xGame;
// only the lobby host (or a player without a lobby) may do that, a client's
// pages follow the host's settings. While the pages are open, lobby
// attribute updates are blocked.
//
//   ZT_FrontEnd_ServerSettings::Init();
//   ZT_FrontEnd_ServerSettings::ChangeGameOptionFromListboxIndex(iRow, true);
//   ZT_FrontEnd_ServerSettings::OnAccept();   // host or no lobby only
//   ZT_FrontEnd_ServerSettings::DeInit();
//
// The catalogue and presets come from ZT_FrontEnd_ServerSettings_Neighbours
// (installable), as do the lobby answers (none: no lobby).
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"

#include <vector>

using ZT_FRONTEND_SETTING = unsigned int;

struct ZT_FrontEnd_SettingDefinition
{
    ZT_FRONTEND_SETTING uOption = 41;
    int iCategory = 4;
    bool bIntegral = false;
    unsigned int uNameText = 0;
    unsigned int uDescriptionText = 0;
    unsigned int uTextPage = 0;
};

struct ZT_FrontEnd_Preset
{
    ZT_Game_Settings xSettings;
    unsigned int uTextPage = 0;
    unsigned int uNameText = 0;
    unsigned int uDescriptionText = 0;
    unsigned int uModeValidity = 0;
    int iSortOrder = 0;
};

// One option definition or preset as content describes it.
struct ZT_FrontEnd_OptionSource
{
    ZT_FrontEnd_SettingDefinition xDefinition;
    unsigned int uModeValidity = 0x1ffffu;
};
struct ZT_FrontEnd_PresetSource
{
    unsigned int uHash = 0;
    unsigned int uTextPage = 0;
    unsigned int uNameText = 0;
    unsigned int uDescriptionText = 0;
    unsigned int uModeValidity = 0x1ffffu;
    int iSortOrder = 0;
    bool bDefault = false;
    // (option id, value) pairs; ids above 40 are ignored.
    std::vector<std::pair<unsigned int, int>> axValues;
};

class ZT_FrontEnd_ServerSettings_Neighbours
{
public:
    virtual ~ZT_FrontEnd_ServerSettings_Neighbours() = default;
    static ZT_FrontEnd_ServerSettings_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_ServerSettings_Neighbours* pxNeighbours);

    // The lobby (the engine lobby), this machine hosting it, and the game
    // lobby's attribute updates (ZT_FrontEnd_ServerSettings_Lobby.cpp).
    virtual bool HasLobby() const;
    virtual bool IsLobbyHost() const;
    virtual void SetBlockAttributeUpdate(bool bBlock);
    virtual void RequestAttributeUpdate();
    // Option blueprints (type 0xebcde9d9) and preset blueprints (descendants
    // of "Base" in type 0xe3b671bf), read by ZT_FrontEnd_ServerSettings_Blueprints.
    virtual void GetOptionSources(std::vector<ZT_FrontEnd_OptionSource>& raxOut) const;
    virtual void GetPresetSources(std::vector<ZT_FrontEnd_PresetSource>& raxOut) const;
    // The lobby browser's game-mode filter tick.
    virtual bool IsBrowserGameModeTicked() const;
    // The player's custom values per game mode (41 values), kept in the profile.
    virtual void SavePlayerPresetData(unsigned int uMode, int const (&raiValues)[41]);
    virtual void UpdateLobbyAttributes();
    // A localised text; null when missing.
    virtual wchar_t const* GetText(unsigned int uPage, unsigned int uText) const;

    // The lobby page's game-mode row, and keeping it in step with a mode.
    virtual int GetLobbyGameModeRow() const;
    virtual void UpdateLobbyGameModeRow(unsigned int uMode);
    // The lobby browser's game-mode filter switch back as it was.
    virtual void RestoreBrowserGameModeTick();
    // An active map vote restarted; the map checked against the mode's levels.
    virtual void RestartActiveMapVote();
    virtual void ValidateMapSelection(unsigned int uMode);
    // The shared confirmation box (flags 8) with that text; OK runs pfnOnOK.
    virtual void OpenConfirmation(unsigned int uText, void (*pfnOnOK)());
    // The settings page's preset list box (root 0x94d77801 of page
    // 0x0c349a7d): that row selected and the list focused.
    virtual void FocusPresetRow(int iRow);
    // The settings page's game-mode list box (element 0xb2f53bd6): its
    // selected row; false when the page or list box is not there.
    virtual bool GetGameModeListRow(int& riRow) const;
    virtual void SetGameModeListRow(int iRow);
};

class ZT_FrontEnd_ServerSettings
{
public:
    static constexpr unsigned int kuOptions = 41;
    static constexpr ZT_FRONTEND_SETTING kuNoOption = 41;
    static constexpr int kiUncategorised = 4;
    static constexpr unsigned int kuMaxRows = 45;
    static constexpr unsigned int kuCustomPresetHash = 0x4070c36du;
    static constexpr unsigned int kuCustomPresetName = 0x960526efu;
    static constexpr int kiCustomPresetOrder = 10000;
    static constexpr unsigned int kuOptionBlueprintType = 0xebcde9d9u;
    static constexpr unsigned int kauCategoryTitles[4] = {0xd8dfb3e9u, 0x4be16418u, 0x087dea3du, 0x6ae352b9u};
    // Row offsets of the three option list boxes.
    static constexpr int kaiListboxOffsets[3] = {0, 15, 30};

    static void AddCommands();

    // -- Pages -----------------------------------------------------------------
    static void Init();
    static void DeInit();
    // Host or no lobby only: current settings = working copy.
    static bool OnAccept();
    // Host or no lobby only: current settings = the initial copy.
    static bool Cancel();
    static void OnChangePreset();
    static void ApplySettingsForClient();
    static void ApplyAnyPreset();
    static void RemoveAnyPreset() { s_bUsingAnyPreset = false; }
    static bool IsUsingAnyPreset();
    static void OnBeginCustomChanges();
    static void OnAcceptCustomChanges();
    // The confirmation's OK of "ResetCustomToDefault": the working copy
    // becomes the first preset's settings under the custom hash, keeping its mode.
    static void ResetCustomPresetToDefault();
    static void SetGameSettings(ZT_Game_Settings const& rxSettings) { s_xGameSettings = rxSettings; }
    // The working copy's difficulty (the difficulty pages and a client's lobby set it).
    static void SetDifficulty(unsigned int uDifficultyHash) { s_xGameSettings.SetDifficulty(uDifficultyHash); }

    // -- Catalogue, rows and presets --------------------------------------------
    static void InitialiseGlobalGameModeSettings();
    static void InitialiseCurrentGameModeSettings(unsigned int uMode);
    static void InitialiseSelectedPresetIndex();
    static void Release();
    static void ApplyPresetSettingsFromIndex(ZT_Game_Settings& rxSettings, unsigned int uMode, int iPresetRow);
    static void ApplyDefaultSettingsFromBP(ZT_Game_Settings& rxSettings, unsigned int uMode);

    // -- Options ----------------------------------------------------------------
    static unsigned int GetSettingValue(ZT_Game_Settings const& rxSettings, ZT_FRONTEND_SETTING uOption);
    static void SetCurrentSettingValue(ZT_Game_Settings& rxSettings, ZT_FRONTEND_SETTING uOption, int iValue);
    // Steps an option of the working copy.
    static void SetCurrentSettingValue(ZT_FRONTEND_SETTING uOption, bool bUp);
    static void StepSettingValue(ZT_Game_Settings& rxSettings, ZT_FRONTEND_SETTING uOption, bool bUp);
    static bool ChangeGameOptionFromListboxIndex(int iRow, bool bUp);
    static bool ShouldDisplaySettingAsString(ZT_FRONTEND_SETTING uOption, unsigned int uValue);
    static int ChangeIntValueWithWrapAround(int iValue, int iMaximum, int iMinimum, int iStep, bool bUp);
    // 0 integral, 1 switch off (and header rows), 2 switch on, 3 shown as a text.
    static bool GetRowEntryType(int iRow, int& riType);
    // 2 header, 1 differs from the first preset, 0 same.
    static bool GetRowTemplate(int iRow, int& riTemplate);

    // -- Read-only views ----------------------------------------------------------
    static ZT_Game_Settings& GetWorkingCopy() { return s_xGameSettings; }
    static ZT_Game_Settings const& GetInitialCopy() { return s_xInitialGameSettings; }
    static std::vector<ZT_FrontEnd_SettingDefinition> const& GetCurrentRows() { return s_axCurrentGameModeSettings; }
    static std::vector<ZT_FrontEnd_Preset> const& GetCurrentPresets() { return s_axCurrentGameModePresets; }
    static int GetSelectedPreset() { return s_iSelectedPreset; }
    static void SetSelectedPreset(int iRow) { s_iSelectedPreset = iRow; }
    static void SetSelectedSetting(int iRow) { s_iSelectedGameModeSetting = iRow; }
    static bool IsInitialised() { return s_bInitialised; }
    static unsigned int GetCachedPresetID() { return s_uCachedPresetID; }
    static int GetCachedPresetIndex() { return s_iCachedPresetIndex; }
    static int GetCachedGameModeIndex() { return s_iCachedGameModeIndex; }
    static unsigned int GetCachedGameMode() { return s_uCachedGameMode; }
    static void Test_Reset();

private:
    struct Console;
    struct ModeConsole;
    static void AddModeCommands();
    // The mode and lobby game-mode row the pages opened with (or a client last followed).
    static void CacheGameMode();
    static bool MayChangeCurrentSettings();
    static void ReadPreset(ZT_FrontEnd_PresetSource const& rxSource, ZT_Game_Settings& rxSettings);
    static void InsertSortedPreset(ZT_FrontEnd_Preset const& rxPreset);
    static void AddCustomPreset();

    static inline ZT_Game_Settings s_xGameSettings;
    static inline ZT_Game_Settings s_xInitialGameSettings;
    static inline ZT_FrontEnd_SettingDefinition s_axGlobalGameSettings[kuOptions];
    static inline unsigned int s_auGlobalGameSettingsModeValidity[kuOptions] = {};
    static inline bool s_bCatalogueBuilt = false;
    static inline std::vector<ZT_FrontEnd_SettingDefinition> s_axCurrentGameModeSettings;
    static inline std::vector<ZT_FrontEnd_Preset> s_axGlobalPresets;
    static inline std::vector<ZT_FrontEnd_Preset> s_axCurrentGameModePresets;
    static inline int s_iSelectedGameModeSetting = -1;
    static inline int s_iSelectedPreset = -1;
    static inline int s_iSelectedPresetBeforeEditing = -1;
    static inline int s_iCachedPresetIndex = -1;
    static inline unsigned int s_uCachedPresetID = 0;
    static inline unsigned int s_uCachedGameMode = 0;
    static inline int s_iCachedGameModeIndex = -1;
    static inline bool s_bInitialised = false;
    static inline bool s_bUsingAnyPreset = false;
};
