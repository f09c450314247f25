/*
 * Turns the player's search choices into lobby search attributes, and supplies the mode names,
 * column names and comparisons for the browser's result table. Everything here is static and keeps
 * no state, so results depend on the arguments and, for names, on the C locale used for lower
 * case.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_Frontend_Lobby_Browser.h"

#include <cwctype>

namespace ZT_Frontend_Lobby_Browser_Local
{
namespace
{
// Comparing avoids unsigned wrap-around: 0 against 4000000000 gives -1, while the difference read
// as an int would be the positive 294967296.
int CompareValues(unsigned int uA, unsigned int uB) { return uA < uB ? -1 : uA > uB ? 1 : 0; }
bool IsEmptyName(wchar_t const* wszName) { return !wszName || !*wszName; }
} // namespace
} // namespace ZT_Frontend_Lobby_Browser_Local

ZT_Frontend_Lobby_Browser::SearchAttributes ZT_Frontend_Lobby_Browser::ComputeSearchAttributes(ZT_Lobby_Browser_SearchParameters const& rxParams)
{
    // The adversarial flag is set even with the filters off. With filters on, mode 5 and preset 0
    // give game mode 5 and preset -1; with them off both stay -1.
    SearchAttributes xAttributes;
    xAttributes.iAdversarial = rxParams.bAdversarial ? 1 : 0;
    if (rxParams.bUseGameFilters && rxParams.uGameMode != ZT_Lobby_Browser_SearchParameters::kuAnyGameMode)
        xAttributes.iGameMode = static_cast<int>(rxParams.uGameMode);
    if (rxParams.bUseGameFilters && rxParams.uPresetHash != 0)
        xAttributes.iPreset = static_cast<int>(rxParams.uPresetHash);
    return xAttributes;
}

char const* ZT_Frontend_Lobby_Browser::GetModeName(unsigned int uMode)
{
    return uMode == kuModeCoop ? "Coop" : uMode == kuModeAdversarial ? "AMP" : "Invalid";
}

char const* ZT_Frontend_Lobby_Browser::GetColumnName(unsigned int uColumn)
{
    // Order is the column index, so a name moved here renames columns. A missing name would leave
    // a null entry at the end.
    static constexpr char const* kaszColumns[kuColumns] = {"Has_Password", "Dedicated_Server", "Host_Name", "Ping_Raw", "Ping_Quantised",
                                                           "Players", "Mission_Name", "Game_Mode", "Game_Mode_Short", "Preset",
                                                           "Difficulty", "In_Game", "Automatching"};
    return uColumn < kuColumns ? kaszColumns[uColumn] : nullptr;
}

int ZT_Frontend_Lobby_Browser::Sort_GameMode(ZT_Lobby_Browser_Entry const& rxA, ZT_Lobby_Browser_Entry const& rxB)
{
    return ZT_Frontend_Lobby_Browser_Local::CompareValues(rxA.uGameMode, rxB.uGameMode);
}

int ZT_Frontend_Lobby_Browser::Sort_Difficulty(ZT_Lobby_Browser_Entry const& rxA, ZT_Lobby_Browser_Entry const& rxB)
{
    return ZT_Frontend_Lobby_Browser_Local::CompareValues(rxA.uDifficultySort, rxB.uDifficultySort);
}

int ZT_Frontend_Lobby_Browser::Sort_MissionName(ZT_Lobby_Browser_Entry const& rxA, ZT_Lobby_Browser_Entry const& rxB)
{
    return CompareNamesNoCase(rxA.wszMissionName, rxB.wszMissionName);
}

int ZT_Frontend_Lobby_Browser::Sort_Preset(ZT_Lobby_Browser_Entry const& rxA, ZT_Lobby_Browser_Entry const& rxB)
{
    return CompareNamesNoCase(rxA.wszPresetName, rxB.wszPresetName);
}

int ZT_Frontend_Lobby_Browser::CompareNamesNoCase(wchar_t const* wszA, wchar_t const* wszB)
{
    using namespace ZT_Frontend_Lobby_Browser_Local;
    bool const bEmptyA = IsEmptyName(wszA);
    bool const bEmptyB = IsEmptyName(wszB);
    // Handles null before the loop dereferences either name.
    if (bEmptyA || bEmptyB)
        return bEmptyA == bEmptyB ? 0 : bEmptyA ? -1 : 1;
    for (;; ++wszA, ++wszB)
    {
        unsigned int const uA = static_cast<unsigned int>(std::towlower(static_cast<wint_t>(*wszA)));
        unsigned int const uB = static_cast<unsigned int>(std::towlower(static_cast<wint_t>(*wszB)));
        // A shorter name sorts first: "Arc" against "arch" matches three letters, then 0 against
        // 'h' gives -1. The zero test stops equal names at their terminator.
        if (uA != uB || uA == 0)
            return CompareValues(uA, uB);
    }
}
