// The character-select page's unlock progress of the highlighted skin and
// its grid's selection.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSelect.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_FrontEnd_CharacterSelect_ProgressLocal
{
namespace
{
constexpr unsigned int kuProgressMenuPage = 0x0033155Fu; // "Menu"
// The skin blueprint holds a hash under kuSkinUnlockParameter, and that hash names a second
// blueprint of type kuSkinUnlockType; PrintRequirementStats follows the two in turn.
constexpr unsigned int kuProgressFormat = 0xA5752DFFu;
constexpr unsigned int kuSkinUnlockParameter = 0x361E62B6u;
constexpr unsigned int kuSkinUnlockType = 0x068AC49Fu;

// A figure as a whole number; a float out of the integers' range or not
// finite shows as 0.
int ProgressWhole(ZT_FrontEnd_Loadout::StatValue const& rxValue)
{
    if (!rxValue.bFloat)
        return rxValue.iValue;
    // The limit stays below the largest int, 2147483647, so the cast is always defined. It
    // truncates towards zero: 99.9 shows as 99, while 2.1e9 shows as 0 although an int could hold
    // it.
    return std::isfinite(rxValue.fValue) && std::fabs(rxValue.fValue) < 2.0e9f ? static_cast<int>(rxValue.fValue) : 0;
}

// A help call leaves the selection alone, so asking for help can't move the highlight.
bool ProgressOnUpdate(bool bHelp)
{
    if (!bHelp)
        ZT_FrontEnd_CharacterSelect::FollowGrid();
    return true;
}

bool ProgressRequirementStats(bool bHelp)
{
    if (!bHelp)
        ZT_FrontEnd_CharacterSelect::PrintRequirementStats();
    return true;
}

bool ProgressIsUsingCurrentStat(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", "Prints 1 if the current character unlock criteria depends on current type stat");
    else
        Tolva_CommandConsole::Printf("%s", ZT_FrontEnd_CharacterSelect::IsUsingCurrentStat() ? "1" : "0");
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_CharacterSelect_ProgressLocal

// Goes from the highlighted index to the skin's blueprint, then to its unlock blueprint, and
// prints the current and required figures. The two early returns print nothing and leave
// s_bIsUsingCurrentStat as the last successful lookup set it.
void ZT_FrontEnd_CharacterSelect::PrintRequirementStats()
{
    using namespace ZT_FrontEnd_CharacterSelect_ProgressLocal;
    int const iIndex = GetHighlightedIndex();
    // Also covers an empty list, where index 0 is already past the end.
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= s_xCurrentCharactersSkinList.size())
        return;
    Tolva_Blueprint const* const pxSkin =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuSkinType, s_xCurrentCharactersSkinList[static_cast<size_t>(iIndex)].first.m_uSkin);
    if (!pxSkin)
        return;
    // Starting figures of 0 out of 1, which stand wherever the calculation doesn't write its own.
    ZT_FrontEnd_Loadout::StatValue xCurrent{false, 0, 0.0f};
    ZT_FrontEnd_Loadout::StatValue xRequired{false, 1, 0.0f};
    unsigned int uKind = 0;
    unsigned int const uUnlock = pxSkin->GetParameterAsHash(kuSkinUnlockParameter, 0);
    // A skin without an unlock hash still goes through the calculation, with a null blueprint.
    ZT_FrontEnd_Loadout::CalculateUnlockStatAndRequirement(uUnlock ? Tolva_Blueprint_System::GetBlueprintByHashID(kuSkinUnlockType, uUnlock) : nullptr,
                                                           xCurrent, xRequired, uKind);
    // Set before the text is looked up, so the flag is up to date even when no usable format
    // exists and nothing is printed.
    s_bIsUsingCurrentStat = uKind == 0;
    wchar_t const* const wszFormat = Tolva_HashedLocalisedText::IsValidString(kuProgressMenuPage, kuProgressFormat)
                                         ? Tolva_HashedLocalisedText::GetString(kuProgressMenuPage, kuProgressFormat)
                                         : nullptr;
    // The format comes from localised text, so its conversions must be two integers to match the
    // two arguments; printing with a mismatched format would read the arguments wrongly.
    if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "ii"))
        Tolva_CommandConsole::Printf(wszFormat, ProgressWhole(xCurrent), ProgressWhole(xRequired));
}

void ZT_FrontEnd_CharacterSelect::AddProgressCommands()
{
    using namespace ZT_FrontEnd_CharacterSelect_ProgressLocal;
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.OnUpdate", &ProgressOnUpdate);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.CharacterSelect.PopulateRequirementStats", &ProgressRequirementStats);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.CharacterSelect.IsUsingCurrentStat", &ProgressIsUsingCurrentStat);
}

// Reconciles the grid's selection with the page's highlight, and does nothing when the grid has no
// selection to report.
void ZT_FrontEnd_CharacterSelect::FollowGrid()
{
    ZT_FrontEnd_SPMenus_Neighbours& rxN = ZT_FrontEnd_SPMenus_Neighbours::Get();
    int iSelection = 0;
    if (!rxN.GetSkinGridSelection(iSelection))
        return;
    // A negative selection takes the page's highlight; otherwise the grid wins. With highlight 3,
    // a grid at -1 is set to 3, a grid at 5 calls Highlight(5), and a grid at 3 changes nothing,
    // so Highlight doesn't run again on each update.
    if (iSelection < 0)
        rxN.SetSkinGridSelection(GetHighlightedIndex());
    else if (iSelection != GetHighlightedIndex())
        Highlight(iSelection);
}
