/*
 * Builds the catalogue of options and presets, narrows it to the rows of one game mode, and moves
 * settings between three copies: the live game, the working copy that the pages edit, and the copy
 * taken at Init for cancelling. OnChangePreset refills the working copy, OnAccept writes it to the
 * live game and Cancel puts the initial copy back. In a lobby only the host may write to the live
 * game; other machines follow it through ApplySettingsForClient. All of this state is static, so
 * order matters: the global catalogue must be built before a mode's lists, and DeInit must run
 * before Init can take new copies.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

namespace ZT_FrontEnd_ServerSettings_Pages_Local
{
namespace
{
constexpr unsigned int kuServerSettingsMenuPage = 0x0033155Fu; // "Menu"
// The range test comes first because shifting a 32-bit value by 32 or more is undefined. Mask 9
// holds modes 0 and 3: 9 >> 3 = 1 passes, 9 >> 1 = 4 does not.
bool ServerSettingsPagesValidFor(unsigned int uMask, unsigned int uMode) { return uMode < 32 && (uMask >> uMode) & 1u; }
} // namespace
} // namespace ZT_FrontEnd_ServerSettings_Pages_Local

// Without a lobby the player may change the settings freely. OnAccept, Cancel and ApplyAnyPreset
// ask this before they write to the live game.
bool ZT_FrontEnd_ServerSettings::MayChangeCurrentSettings()
{
    ZT_FrontEnd_ServerSettings_Neighbours const& rxWorld = ZT_FrontEnd_ServerSettings_Neighbours::Get();
    return !rxWorld.HasLobby() || rxWorld.IsLobbyHost();
}

// -- Catalogue ------------------------------------------------------------------------

void ZT_FrontEnd_ServerSettings::ReadPreset(ZT_FrontEnd_PresetSource const& rxSource, ZT_Game_Settings& rxSettings)
{
    // Only the listed options are written; the others keep what rxSettings held on entry, so the
    // caller's starting values show through. Values go in list order, so a later entry for the
    // same option is applied last.
    for (std::pair<unsigned int, int> const& rxValue : rxSource.axValues)
        if (rxValue.first < kuNoOption)
            SetCurrentSettingValue(rxSettings, rxValue.first, rxValue.second);
    rxSettings.m_uPresetHash = rxSource.uHash;
}

void ZT_FrontEnd_ServerSettings::InitialiseGlobalGameModeSettings()
{
    // Each slot is reset first: an option that no blueprint defines keeps mode mask 0 and so
    // appears in no mode.
    for (unsigned int uOption = 0; uOption < kuOptions; ++uOption)
    {
        s_axGlobalGameSettings[uOption] = ZT_FrontEnd_SettingDefinition{};
        s_auGlobalGameSettingsModeValidity[uOption] = 0;
    }
    std::vector<ZT_FrontEnd_OptionSource> axOptions;
    ZT_FrontEnd_ServerSettings_Neighbours::Get().GetOptionSources(axOptions);
    for (ZT_FrontEnd_OptionSource const& rxOption : axOptions)
    {
        if (rxOption.xDefinition.uOption >= kuNoOption)
            continue;
        // The option id is the array index, so if two blueprints carry the same id the later one
        // replaces the earlier.
        s_axGlobalGameSettings[rxOption.xDefinition.uOption] = rxOption.xDefinition;
        s_auGlobalGameSettingsModeValidity[rxOption.xDefinition.uOption] = rxOption.uModeValidity;
    }
    s_bCatalogueBuilt = true;

    s_axGlobalPresets.clear();
    std::vector<ZT_FrontEnd_PresetSource> axPresets;
    ZT_FrontEnd_ServerSettings_Neighbours::Get().GetPresetSources(axPresets);
    for (ZT_FrontEnd_PresetSource const& rxSource : axPresets)
    {
        ZT_FrontEnd_Preset xPreset;
        // A preset starts as a copy of the live game, so options that it does not list hold the
        // values the game had when the catalogue was built.
        xPreset.xSettings = ZT_Settings::s_xGame;
        ReadPreset(rxSource, xPreset.xSettings);
        xPreset.uTextPage = rxSource.uTextPage;
        xPreset.uNameText = rxSource.uNameText;
        xPreset.uDescriptionText = rxSource.uDescriptionText;
        xPreset.uModeValidity = rxSource.uModeValidity;
        xPreset.iSortOrder = rxSource.iSortOrder;
        s_axGlobalPresets.push_back(xPreset);
    }
}

void ZT_FrontEnd_ServerSettings::InsertSortedPreset(ZT_FrontEnd_Preset const& rxPreset)
{
    auto itAt = s_axCurrentGameModePresets.begin();
    // Stops at the first row that is not smaller, so presets of equal order end up in reverse
    // order of insertion: orders 10 (A), 5 (B) and 10 (C) give B, C, A.
    while (itAt != s_axCurrentGameModePresets.end() && itAt->iSortOrder < rxPreset.iSortOrder)
        ++itAt;
    s_axCurrentGameModePresets.insert(itAt, rxPreset);
}

void ZT_FrontEnd_ServerSettings::InitialiseCurrentGameModeSettings(unsigned int uMode)
{
    using namespace ZT_FrontEnd_ServerSettings_Pages_Local;
    // Before the catalogue is built, or after Release, the call leaves both lists as they are.
    if (!s_bCatalogueBuilt)
        return;
    s_axCurrentGameModeSettings.clear();
    // Going by category outside and option id inside groups the rows under their titles, in id
    // order within each group.
    for (int iCategory = 0; iCategory < kiUncategorised; ++iCategory)
    {
        bool bHeader = false;
        for (unsigned int uOption = 0; uOption < kuOptions; ++uOption)
        {
            ZT_FrontEnd_SettingDefinition const& rxDefinition = s_axGlobalGameSettings[uOption];
            if (rxDefinition.iCategory != iCategory || !ServerSettingsPagesValidFor(s_auGlobalGameSettingsModeValidity[uOption], uMode))
                continue;
            // The title is added with the first valid option, so a category with nothing for this
            // mode shows no title. The row limit is tested for the title and again for the option,
            // as each takes a row.
            if (!bHeader && s_axCurrentGameModeSettings.size() < kuMaxRows)
            {
                ZT_FrontEnd_SettingDefinition xHeader;
                xHeader.uNameText = kauCategoryTitles[iCategory];
                xHeader.uTextPage = kuServerSettingsMenuPage;
                s_axCurrentGameModeSettings.push_back(xHeader);
                bHeader = true;
            }
            if (s_axCurrentGameModeSettings.size() < kuMaxRows)
                s_axCurrentGameModeSettings.push_back(rxDefinition);
        }
    }
    s_axCurrentGameModePresets.clear();
    for (ZT_FrontEnd_Preset const& rxPreset : s_axGlobalPresets)
        if (ServerSettingsPagesValidFor(rxPreset.uModeValidity, uMode))
            InsertSortedPreset(rxPreset);
    AddCustomPreset();
}

void ZT_FrontEnd_ServerSettings::AddCustomPreset()
{
    // This platform keeps no custom presets: the list holds the data presets only.
}

void ZT_FrontEnd_ServerSettings::InitialiseSelectedPresetIndex()
{
    // While any preset is allowed no row is selected, and the -1 set by ApplyAnyPreset must stay.
    if (s_bUsingAnyPreset)
        return;
    // Row 0 is the fallback when no preset has the working copy's hash, and -1 marks an empty
    // list. The loop does not stop at a match, so the last matching row wins.
    s_iSelectedPreset = s_axCurrentGameModePresets.empty() ? -1 : 0;
    for (unsigned int uRow = 0; uRow < s_axCurrentGameModePresets.size(); ++uRow)
        if (s_axCurrentGameModePresets[uRow].xSettings.m_uPresetHash == s_xGameSettings.m_uPresetHash)
            s_iSelectedPreset = static_cast<int>(uRow);
    ZT_FrontEnd_ServerSettings_Neighbours& rxWorld = ZT_FrontEnd_ServerSettings_Neighbours::Get();
    // IsLobbyHost is also false without a lobby, so the focus is moved in that case too.
    if (!rxWorld.IsLobbyHost())
        rxWorld.FocusPresetRow(s_iSelectedPreset);
    // Applies the chosen row at once, so after a fallback to row 0 the working copy holds that
    // preset's values.
    OnChangePreset();
}

void ZT_FrontEnd_ServerSettings::Release()
{
    s_axCurrentGameModeSettings.clear();
    s_axGlobalPresets.clear();
    s_axCurrentGameModePresets.clear();
    // The option arrays are left as they are; clearing the flag keeps them from being used until
    // they are filled again.
    s_bCatalogueBuilt = false;
}

void ZT_FrontEnd_ServerSettings::ApplyPresetSettingsFromIndex(ZT_Game_Settings& rxSettings, unsigned int uMode, int iPresetRow)
{
    if (!s_bUsingAnyPreset && iPresetRow >= 0 && static_cast<unsigned int>(iPresetRow) < s_axCurrentGameModePresets.size())
    {
        ZT_Game_Settings const& rxPreset = s_axCurrentGameModePresets[static_cast<unsigned int>(iPresetRow)].xSettings;
        // Copies option by option instead of the whole structure, so that fields outside the
        // options, such as the lobby name and password, survive a change of preset.
        for (ZT_FRONTEND_SETTING uOption = 0; uOption < kuNoOption; ++uOption)
            SetCurrentSettingValue(rxSettings, uOption, static_cast<int>(GetSettingValue(rxPreset, uOption)));
        rxSettings.m_uPresetHash = rxPreset.m_uPresetHash;
    }
    // Set last and in every case, so the requested mode stands even when no preset is applied.
    rxSettings.m_uGameMode = uMode;
}

void ZT_FrontEnd_ServerSettings::ApplyDefaultSettingsFromBP(ZT_Game_Settings& rxSettings, unsigned int uMode)
{
    using namespace ZT_FrontEnd_ServerSettings_Pages_Local;
    if (s_bUsingAnyPreset)
        return;
    std::vector<ZT_FrontEnd_PresetSource> axPresets;
    // Reads the sources directly and not s_axGlobalPresets, so this also works while the pages are
    // closed and the lists are released. If several default presets fit the mode, they are applied
    // one over the other in source order.
    ZT_FrontEnd_ServerSettings_Neighbours::Get().GetPresetSources(axPresets);
    for (ZT_FrontEnd_PresetSource const& rxSource : axPresets)
    {
        if (!rxSource.bDefault || !ServerSettingsPagesValidFor(rxSource.uModeValidity, uMode))
            continue;
        ZT_Game_Settings xCopy = rxSettings;
        xCopy.m_uGameMode = uMode;
        ReadPreset(rxSource, xCopy);
        rxSettings = xCopy;
    }
}

// -- Pages ------------------------------------------------------------------------------

void ZT_FrontEnd_ServerSettings::OnChangePreset()
{
    // The mode must be in place before the mode-based update, and the preset goes on last so that
    // its values stand over the result of that update.
    s_xGameSettings.m_uGameMode = ZT_Settings::s_xGame.m_uGameMode;
    s_xGameSettings.UpdateGameModeBasedSettings();
    if (s_iSelectedPreset >= 0)
        ApplyPresetSettingsFromIndex(s_xGameSettings, s_xGameSettings.m_uGameMode, s_iSelectedPreset);
}

void ZT_FrontEnd_ServerSettings::Init()
{
    // A second call without DeInit must not take the copies again, or Cancel would no longer
    // return to the settings from before the pages opened.
    if (s_bInitialised)
        return;
    s_xGameSettings = ZT_Settings::s_xGame;
    // Taken before a preset is selected below, since that selection already changes the working
    // copy.
    s_xInitialGameSettings = s_xGameSettings;
    InitialiseGlobalGameModeSettings();
    InitialiseCurrentGameModeSettings(ZT_Settings::s_xGame.m_uGameMode);
    InitialiseSelectedPresetIndex();
    ZT_FrontEnd_ServerSettings_Neighbours::Get().SetBlockAttributeUpdate(true);
    // Cached only after the selection is settled, so that the applied queries compare against the
    // row in use at opening.
    if (!s_bUsingAnyPreset)
    {
        s_uCachedPresetID = s_xGameSettings.m_uPresetHash;
        s_iCachedPresetIndex = s_iSelectedPreset;
    }
    CacheGameMode();
    s_bInitialised = true;
}

void ZT_FrontEnd_ServerSettings::CacheGameMode()
{
    s_uCachedGameMode = s_xGameSettings.m_uGameMode;
    s_iCachedGameModeIndex = ZT_FrontEnd_ServerSettings_Neighbours::Get().GetLobbyGameModeRow();
}

void ZT_FrontEnd_ServerSettings::DeInit()
{
    ZT_FrontEnd_ServerSettings_Neighbours& rxWorld = ZT_FrontEnd_ServerSettings_Neighbours::Get();
    // Compares the live mode with the one at Init, so the map vote restarts only if the mode
    // really differs on closing.
    if (ZT_Settings::s_xGame.m_uGameMode != s_xInitialGameSettings.m_uGameMode)
        rxWorld.RestartActiveMapVote();
    rxWorld.ValidateMapSelection(ZT_Settings::s_xGame.m_uGameMode);
    // The block set by Init is lifted before the update is requested, so the request is not made
    // under the pages' own block.
    rxWorld.SetBlockAttributeUpdate(false);
    rxWorld.RequestAttributeUpdate();
    Release();
    s_bInitialised = false;
}

bool ZT_FrontEnd_ServerSettings::OnAccept()
{
    if (!MayChangeCurrentSettings())
        return false;
    ZT_Settings::s_xGame = s_xGameSettings;
    return true;
}

bool ZT_FrontEnd_ServerSettings::Cancel()
{
    if (!MayChangeCurrentSettings())
        return false;
    // Only the live game is put back; the working copy keeps its edits until it is next refilled.
    ZT_Settings::s_xGame = s_xInitialGameSettings;
    ZT_FrontEnd_ServerSettings_Neighbours& rxWorld = ZT_FrontEnd_ServerSettings_Neighbours::Get();
    rxWorld.RestoreBrowserGameModeTick();
    rxWorld.UpdateLobbyGameModeRow(s_xInitialGameSettings.m_uGameMode);
    return true;
}

void ZT_FrontEnd_ServerSettings::ApplySettingsForClient()
{
    ZT_FrontEnd_ServerSettings_Neighbours const& rxWorld = ZT_FrontEnd_ServerSettings_Neighbours::Get();
    if (!rxWorld.HasLobby() || rxWorld.IsLobbyHost())
        return;
    s_xGameSettings = ZT_Settings::s_xGame;
    // The live settings are mirrored on each call, but the lists and selection are rebuilt only
    // when the preset hash changes.
    if (s_xGameSettings.m_uPresetHash == s_uCachedPresetID)
        return;
    s_uCachedPresetID = s_xGameSettings.m_uPresetHash;
    InitialiseCurrentGameModeSettings(s_xGameSettings.m_uGameMode);
    s_iSelectedPreset = s_axCurrentGameModePresets.empty() ? -1 : 0;
    for (unsigned int uRow = 0; uRow < s_axCurrentGameModePresets.size(); ++uRow)
        if (s_axCurrentGameModePresets[uRow].xSettings.m_uPresetHash == s_uCachedPresetID)
            s_iSelectedPreset = static_cast<int>(uRow);
    s_iCachedPresetIndex = s_iSelectedPreset;
    CacheGameMode();
}

void ZT_FrontEnd_ServerSettings::ApplyAnyPreset()
{
    // With s_bUsingAnyPreset set, selecting a preset, applying one by row and applying the
    // blueprint defaults all skip their preset values, so the indices and hash are cleared to
    // match. The live game is written only where this machine may change it.
    s_iCachedPresetIndex = -1;
    s_iSelectedPreset = -1;
    s_xGameSettings.m_uPresetHash = 0;
    s_bUsingAnyPreset = true;
    if (MayChangeCurrentSettings())
        ZT_Settings::s_xGame = s_xGameSettings;
}

bool ZT_FrontEnd_ServerSettings::IsUsingAnyPreset()
{
    return s_bUsingAnyPreset && ZT_FrontEnd_ServerSettings_Neighbours::Get().IsBrowserGameModeTicked();
}

void ZT_FrontEnd_ServerSettings::OnBeginCustomChanges()
{
    if (s_axCurrentGameModePresets.empty())
        return;
    // Remembered so that OnAcceptCustomChanges can return to it. The last row is taken for
    // editing, the same one that back() writes to there.
    s_iSelectedPresetBeforeEditing = s_iSelectedPreset;
    s_iSelectedPreset = static_cast<int>(s_axCurrentGameModePresets.size()) - 1;
    OnChangePreset();
}

void ZT_FrontEnd_ServerSettings::OnAcceptCustomChanges()
{
    if (s_axCurrentGameModePresets.empty())
        return;
    ZT_FrontEnd_ServerSettings_Neighbours& rxWorld = ZT_FrontEnd_ServerSettings_Neighbours::Get();
    // SavePlayerPresetData takes a reference to an array of exactly 41 ints, so kuOptions has to
    // match that size.
    int aiValues[kuOptions] = {};
    for (ZT_FRONTEND_SETTING uOption = 0; uOption < kuOptions; ++uOption)
        aiValues[uOption] = static_cast<int>(GetSettingValue(s_xGameSettings, uOption));
    rxWorld.SavePlayerPresetData(ZT_Settings::s_xGame.m_uGameMode, aiValues);
    s_axCurrentGameModePresets.back().xSettings = s_xGameSettings;
    // The edit reaches the live game only if the custom preset was the one in use. The initial
    // copy then follows, so that a later Cancel does not undo the accepted edit; if OnAccept
    // refuses, it stays.
    if (s_uCachedPresetID == kuCustomPresetHash && OnAccept())
        s_xInitialGameSettings = s_xGameSettings;
    // The edits must be saved and stored before this point, because OnChangePreset refills the
    // working copy from the earlier row.
    s_iSelectedPreset = s_iSelectedPresetBeforeEditing;
    s_iSelectedPresetBeforeEditing = -1;
    OnChangePreset();
    rxWorld.UpdateLobbyAttributes();
}

void ZT_FrontEnd_ServerSettings::ResetCustomPresetToDefault()
{
    if (s_axCurrentGameModePresets.empty())
        return;
    // The assignment below overwrites the whole working copy, so the mode is kept aside and put
    // back. The values come from the first row, the one with the lowest sort order, but carry the
    // custom hash. Nothing is saved here.
    unsigned int const uMode = s_xGameSettings.m_uGameMode;
    s_xGameSettings = s_axCurrentGameModePresets.front().xSettings;
    s_xGameSettings.m_uPresetHash = kuCustomPresetHash;
    s_xGameSettings.m_uGameMode = uMode;
}

// Returns the state to its starting values without going through DeInit, so no lobby or map-vote
// call is made. It also clears s_bUsingAnyPreset, which DeInit leaves alone.
void ZT_FrontEnd_ServerSettings::Test_Reset()
{
    Release();
    s_xGameSettings = ZT_Game_Settings{};
    s_xInitialGameSettings = ZT_Game_Settings{};
    s_iSelectedGameModeSetting = -1;
    s_iSelectedPreset = -1;
    s_iSelectedPresetBeforeEditing = -1;
    s_iCachedPresetIndex = -1;
    s_uCachedPresetID = 0;
    s_uCachedGameMode = 0;
    s_iCachedGameModeIndex = -1;
    s_bInitialised = false;
    s_bUsingAnyPreset = false;
}
