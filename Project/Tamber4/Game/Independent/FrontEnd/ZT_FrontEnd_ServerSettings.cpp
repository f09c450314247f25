/*
 * Reads, writes and steps the multiplayer options by number, and tells the list boxes how to show
 * each row. ServerSettingsFieldOf turns an option number into a pointer to a member of
 * ZT_Game_Settings, so the same get, set and step code serves any settings object. A list-box row
 * goes through s_axCurrentGameModeSettings to its option and then steps the shared working copy;
 * the row's type and template are read back from that copy. The current rows must be built first,
 * and the presets too for templates, or the row methods return false.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"

#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"


namespace ZT_FrontEnd_ServerSettings_Local
{
namespace
{
ZT_FrontEnd_ServerSettings_Neighbours* g_pxServerSettingsNeighbours = nullptr;

// The field one option edits: a switch or an integer (neither for option 2).
struct ServerSettingsField
{
    // Pointers to members, not values, so they need a settings object to be applied to. At most
    // one is set, and both are null where an option has no field.
    bool ZT_Game_Settings::* pbSwitch = nullptr;
    unsigned int ZT_Game_Settings::* puInteger = nullptr;
};

constexpr ServerSettingsField ServerSettingsFieldOf(ZT_FRONTEND_SETTING uOption)
{
    using S = ZT_Game_Settings;
    constexpr unsigned int S::* kapuIntegers[] = {&S::m_uScoreLimit, &S::m_uTimeLimitMins, nullptr, &S::m_uWindStrength,
                                                  &S::m_uRespawnTimeSecs};
    // Indexed by option minus 5 for options 5 to 32, so option 7 takes entry 2, m_bSideSwapping.
    // The null in entry 1 holds the place of option 6, which is an integer.
    constexpr bool S::* kapbSwitches[] = {
        &S::m_bForceRespawn,      nullptr,                 &S::m_bSideSwapping,       &S::m_bAutoBalanceTeams,
        &S::m_bSuddenDeath,       &S::m_bSMGs,             &S::m_bPistols,            &S::m_bGrenades,
        &S::m_bLandMines,         &S::m_bTripMines,        &S::m_bSMines,             &S::m_bTNT,
        &S::m_bPanzerfausts,      &S::m_bHealthItems,      &S::m_bBulletTrails,       &S::m_bAimAssist,
        &S::m_bEmptyLungZoom,     &S::m_bSniperScopeGlint, &S::m_bRadarThreats,       &S::m_bDamageIndicators,
        &S::m_bShotTagging,       &S::m_bBinoTagging,      &S::m_bShowPlayersKiller,  &S::m_bSpectatorOverview,
        &S::m_bBulletCam,         &S::m_bSprint,           &S::m_bMeleeKills,         &S::m_bBulletDrop};
    ServerSettingsField xField;
    // The order of these tests matters: option 6 lies inside the switch range and has to be caught
    // before it, or it would get the null entry. Options above 40 match no branch and keep both
    // pointers null.
    if (uOption <= 4)
        xField.puInteger = kapuIntegers[uOption];
    else if (uOption == 6)
        xField.puInteger = &S::m_uSpawnProtectionTime;
    else if (uOption >= 5 && uOption <= 32)
        xField.pbSwitch = kapbSwitches[uOption - 5];
    else if (uOption == 33)
        xField.puInteger = &S::m_uPlayerHealth;
    else if (uOption == 34)
        xField.puInteger = &S::m_uAmmoCount;
    else if (uOption >= 35 && uOption <= 39)
    {
        constexpr bool S::* kapbLate[] = {&S::m_bFriendlyFire, &S::m_bOneShotKills, &S::m_bHeadShotsOnly, &S::m_bInstantScope,
                                          &S::m_bSingleBulletReload};
        xField.pbSwitch = kapbLate[uOption - 35];
    }
    else if (uOption == 40)
        xField.puInteger = &S::m_uMaxNoOfLives;
    return xField;
}

// These two options are stored as a level from 0 to 3, but are read and set by value as a
// percentage.
bool ServerSettingsIsPercent(ZT_FRONTEND_SETTING uOption) { return uOption == 33 || uOption == 34; }

struct ServerSettingsRange
{
    int iMinimum;
    int iMaximum;
    int iStep;
};

ServerSettingsRange ScoreLimitRange(unsigned int uMode)
{
    switch (uMode)
    {
    case 4:
    case 5:
    case 8: return {0, 200, 5};
    case 6:
    case 7: return {0, 20000, 500};
    case 11: return {0, 50, 1};
    case 13: return {2, 20, 1};
    default: return {0, 100, 5};
    }
}

// The range of an integer option; false for the switches and option 2.
bool ServerSettingsIntegerRange(ZT_FRONTEND_SETTING uOption, unsigned int uMode, ServerSettingsRange& rxOut)
{
    switch (uOption)
    {
    case 0: rxOut = ScoreLimitRange(uMode); return true;
    case 1: rxOut = {0, 60, 5}; return true;
    case 3: rxOut = {0, 3, 1}; return true;
    case 4: rxOut = {2, 30, 1}; return true;
    case 6: rxOut = {0, 10, 1}; return true;
    // The range is in stored levels, not percentages, because stepping works on the raw field.
    case 33:
    case 34: rxOut = {0, 3, 1}; return true;
    case 40: rxOut = {1, 10, 1}; return true;
    default: return false;
    }
}

} // namespace
} // namespace ZT_FrontEnd_ServerSettings_Local

// The installed object is looked for at each call, so Set takes effect at the next Get. A
// reference kept from an earlier Get still names the former object.
ZT_FrontEnd_ServerSettings_Neighbours& ZT_FrontEnd_ServerSettings_Neighbours::Get()
{
    static ZT_FrontEnd_ServerSettings_Neighbours s_xDefault;
    return ZT_FrontEnd_ServerSettings_Local::g_pxServerSettingsNeighbours ? *ZT_FrontEnd_ServerSettings_Local::g_pxServerSettingsNeighbours
                                                                           : s_xDefault;
}

// Only the pointer is stored and nothing here deletes it, so the object must outlive its time as
// the installed one.
void ZT_FrontEnd_ServerSettings_Neighbours::Set(ZT_FrontEnd_ServerSettings_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_ServerSettings_Local::g_pxServerSettingsNeighbours = pxNeighbours;
}

wchar_t const* ZT_FrontEnd_ServerSettings_Neighbours::GetText(unsigned int uPage, unsigned int uText) const
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText) : nullptr;
}

// -- Options ------------------------------------------------------------------------

int ZT_FrontEnd_ServerSettings::ChangeIntValueWithWrapAround(int iValue, int iMaximum, int iMinimum, int iStep, bool bUp)
{
    // A step past an end lands on the opposite bound, and the remainder is not carried over. With
    // 0 to 100 by 5, 100 up gives 0, 98 up gives 0 as well, and 3 down gives 100.
    if (bUp)
        return iValue + iStep <= iMaximum ? iValue + iStep : iMinimum;
    return iValue >= iMinimum + iStep ? iValue - iStep : iMaximum;
}

unsigned int ZT_FrontEnd_ServerSettings::GetSettingValue(ZT_Game_Settings const& rxSettings, ZT_FRONTEND_SETTING uOption)
{
    using namespace ZT_FrontEnd_ServerSettings_Local;
    // kuNoOption itself passes this test and ends up as 0 below, which lets header rows be read
    // like switches that are off. Larger numbers give the all-ones value.
    if (uOption > kuNoOption)
        return 0xFFFFFFFFu;
    ServerSettingsField const xField = ServerSettingsFieldOf(uOption);
    if (xField.pbSwitch)
        return rxSettings.*xField.pbSwitch ? 1u : 0u;
    if (!xField.puInteger)
        return 0;
    unsigned int const uValue = rxSettings.*xField.puInteger;
    // Levels 0, 1, 2 and 3 read as 50, 100, 150 and 200; a level above 3 reads as 100.
    if (ServerSettingsIsPercent(uOption))
        return uValue <= 3 ? 50u * (uValue + 1) : 100u;
    return uValue;
}

void ZT_FrontEnd_ServerSettings::SetCurrentSettingValue(ZT_Game_Settings& rxSettings, ZT_FRONTEND_SETTING uOption, int iValue)
{
    using namespace ZT_FrontEnd_ServerSettings_Local;
    if (uOption >= kuNoOption)
        return;
    ServerSettingsField const xField = ServerSettingsFieldOf(uOption);
    // Any positive value turns a switch on, and zero or less turns it off.
    if (xField.pbSwitch)
        rxSettings.*xField.pbSwitch = iValue > 0;
    else if (xField.puInteger && ServerSettingsIsPercent(uOption))
    {
        // Turns the percentage back into a level, rounding up between levels: 50 gives 0, 100
        // gives 1, 120 and 150 give 2, and anything above 150 gives 3. Zero or less gives level 1,
        // which reads back as 100.
        float const fMultiplier = static_cast<float>(iValue) * 0.01f;
        unsigned int uLevel = 0;
        if (fMultiplier > 1.5f)
            uLevel = 3;
        else if (fMultiplier > 1.0f)
            uLevel = 2;
        else if (fMultiplier > 0.5f || fMultiplier <= 0.0f)
            uLevel = 1;
        rxSettings.*xField.puInteger = uLevel;
    }
    else if (xField.puInteger)
        rxSettings.*xField.puInteger = static_cast<unsigned int>(iValue);
}

// A switch flips whichever way bUp points. An integer wraps within its range, and the score
// limit's range depends on the mode in rxSettings, so the mode must be set before stepping.
// Percentages step by level: 200 up goes from level 3 to level 0, which reads as 50.
void ZT_FrontEnd_ServerSettings::StepSettingValue(ZT_Game_Settings& rxSettings, ZT_FRONTEND_SETTING uOption, bool bUp)
{
    using namespace ZT_FrontEnd_ServerSettings_Local;
    if (uOption >= kuNoOption)
        return;
    ServerSettingsField const xField = ServerSettingsFieldOf(uOption);
    ServerSettingsRange xRange{};
    if (xField.pbSwitch)
        rxSettings.*xField.pbSwitch = !(rxSettings.*xField.pbSwitch);
    else if (xField.puInteger && ServerSettingsIntegerRange(uOption, rxSettings.m_uGameMode, xRange))
    {
        int const iValue = static_cast<int>(rxSettings.*xField.puInteger);
        rxSettings.*xField.puInteger =
            static_cast<unsigned int>(ChangeIntValueWithWrapAround(iValue, xRange.iMaximum, xRange.iMinimum, xRange.iStep, bUp));
    }
}

void ZT_FrontEnd_ServerSettings::SetCurrentSettingValue(ZT_FRONTEND_SETTING uOption, bool bUp) { StepSettingValue(s_xGameSettings, uOption, bUp); }

// Option 3 is shown as a text at every value, while options 0 and 1 are shown so only at zero.
bool ZT_FrontEnd_ServerSettings::ShouldDisplaySettingAsString(ZT_FRONTEND_SETTING uOption, unsigned int uValue)
{
    return uOption == 3 || ((uOption == 0 || uOption == 1) && uValue == 0);
}

// True means that the row exists, not that a value changed: a header row carries kuNoOption, which
// the step ignores.
bool ZT_FrontEnd_ServerSettings::ChangeGameOptionFromListboxIndex(int iRow, bool bUp)
{
    if (iRow < 0 || static_cast<unsigned int>(iRow) >= s_axCurrentGameModeSettings.size())
        return false;
    SetCurrentSettingValue(s_axCurrentGameModeSettings[static_cast<unsigned int>(iRow)].uOption, bUp);
    return true;
}

bool ZT_FrontEnd_ServerSettings::GetRowEntryType(int iRow, int& riType)
{
    if (iRow < 0 || static_cast<unsigned int>(iRow) >= s_axCurrentGameModeSettings.size())
        return false;
    ZT_FrontEnd_SettingDefinition const& rxRow = s_axCurrentGameModeSettings[static_cast<unsigned int>(iRow)];
    unsigned int const uValue = GetSettingValue(s_xGameSettings, rxRow.uOption);
    // The text test comes before the integral one, so an integral score limit of 0 gets type 3,
    // while one of 50 gets type 0.
    if (rxRow.uOption != kuNoOption && ShouldDisplaySettingAsString(rxRow.uOption, uValue))
        riType = 3;
    else if (rxRow.bIntegral)
        riType = 0;
    else
        riType = static_cast<int>(uValue) <= 0 ? 1 : 2;
    return true;
}

bool ZT_FrontEnd_ServerSettings::GetRowTemplate(int iRow, int& riTemplate)
{
    // The first preset is the yardstick for the comparison, so without presets there is no answer,
    // even for header rows.
    if (iRow < 0 || static_cast<unsigned int>(iRow) >= s_axCurrentGameModeSettings.size() || s_axCurrentGameModePresets.empty())
        return false;
    ZT_FrontEnd_SettingDefinition const& rxRow = s_axCurrentGameModeSettings[static_cast<unsigned int>(iRow)];
    // Headers are settled first, as they have no setting to compare. For the rest, a health level
    // of 0 against a preset level of 1 compares 50 with 100 and gives template 1.
    if (rxRow.iCategory == kiUncategorised)
        riTemplate = 2;
    else
        riTemplate = GetSettingValue(s_xGameSettings, rxRow.uOption) !=
                             GetSettingValue(s_axCurrentGameModePresets.front().xSettings, rxRow.uOption)
                         ? 1
                         : 0;
    return true;
}
