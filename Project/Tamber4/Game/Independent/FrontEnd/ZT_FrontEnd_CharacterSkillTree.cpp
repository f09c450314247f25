/*
 * Answers console commands with the texts and flags of a tiered skill screen and writes the
 * player's choices into the loadout presets. A button command turns its list index into a tier and
 * a skill, then reads the perk blueprint or the edited preset's byte for that tier. The highlight
 * is two static bytes: Cmd_HighlightSkill and SelectSkill set them, and the highlighted name and
 * description commands read them, so these describe whatever was highlighted or chosen last.
 * Adding and removing commands walk the same two tables and then pass on to the icon commands.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSkillTree.h"

#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>

namespace ZT_FrontEnd_CharacterSkillTree_Local
{
namespace
{
using SkillTree = ZT_FrontEnd_CharacterSkillTree;
ZT_FrontEnd_Loadout_Neighbours& SkillWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }

// A perk names its text by two hashes, a sheet and an entry on it, and uTextParam picks which
// entry is read. Null for a missing perk or a pair that isn't a valid string, so callers need just
// one test.
wchar_t const* SkillPerkText(Tolva_Blueprint const* pxPerk, unsigned int uTextParam)
{
    if (!pxPerk)
        return nullptr;
    unsigned int const uSheet = pxPerk->GetParameterAsHash(SkillTree::kuSheetParam, 0);
    unsigned int const uText = pxPerk->GetParameterAsHash(uTextParam, 0);
    return Tolva_HashedLocalisedText::IsValidString(uSheet, uText) ? Tolva_HashedLocalisedText::GetString(uSheet, uText) : nullptr;
}

// Missing text prints a single space and still counts as success.
bool SkillPrintTextOrBlank(Tolva_Blueprint const* pxPerk, unsigned int uTextParam)
{
    if (wchar_t const* const wszText = SkillPerkText(pxPerk, uTextParam))
        Tolva_CommandConsole::Printf(L"%ls", wszText);
    else
        Tolva_CommandConsole::Printf("%s", " ");
    return true;
}

bool SkillPrintFlag(bool bValue)
{
    Tolva_CommandConsole::Printf("%s", bValue ? "1" : "0");
    return true;
}

// Doesn't check the tier itself: each caller has already rejected tiers of kuNumTiers or more.
unsigned int EditedSkillChoice(unsigned int uTier) { return ZT_FrontEnd_Loadout::GetEditedLoadout().GetExtraByte(uTier); }

bool Cmd_SkillButtonName(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    unsigned int uTier = 0, uSkill = 0;
    // A bad index fails the command, whereas a help call or a missing argument returns true
    // without printing.
    if (!SkillTree::ConvertIndexToLevelSkill(uIndex, uTier, uSkill))
        return false;
    return SkillPrintTextOrBlank(SkillWorld().GetCharacterPerkBP(uTier, uSkill), SkillTree::kuNameParam);
}
bool Cmd_RankNum(unsigned int uTier, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (uTier >= SkillTree::kuNumTiers)
        return false;
    // Prints 255 (kiMissingRank) when the perk table has no rank for the tier.
    Tolva_CommandConsole::Printf("%d", SkillTree::GetRankNeeded(uTier));
    return true;
}
bool Cmd_SkillButtonVisibility(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    unsigned int uTier = 0, uSkill = 0;
    if (!SkillTree::ConvertIndexToLevelSkill(uIndex, uTier, uSkill))
        return false;
    // uSkill is 1 or 2 here, so a tier whose choice is 0 marks neither of its buttons.
    return SkillPrintFlag(EditedSkillChoice(uTier) == uSkill);
}
bool Cmd_LevelThresholdVisibility(unsigned int uTier, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    if (uTier >= SkillTree::kuNumTiers)
        return false;
    return SkillPrintFlag(SkillTree::IsTierUnlocked(uTier));
}
bool Cmd_SelectSkill(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    unsigned int uTier = 0, uSkill = 0;
    if (!SkillTree::ConvertIndexToLevelSkill(uIndex, uTier, uSkill))
        return false;
    SkillTree::SelectSkill(uTier, uSkill);
    return true;
}
bool Cmd_HighlightSkill(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    unsigned int uTier = 0, uSkill = 0;
    if (!SkillTree::ConvertIndexToLevelSkill(uIndex, uTier, uSkill))
        return false;
    SkillTree::SetSelected(uTier, uSkill);
    return true;
}
// Has three different empty results: false with nothing highlighted, true with no output when the
// perk table is absent, and a single space when the name or the format text is missing.
bool Cmd_HighlightedName(bool bHelp)
{
    if (bHelp)
        return true;
    if (!SkillTree::GetSelectedSkill())
        return false;
    if (!Tolva_Blueprint_System::GetBlueprintByHashID(ZT_PlayerProfile_PlayerProgress::kuPerkTableType, ZT_PlayerProfile_PlayerProgress::kuPerkTable))
        return true;
    Tolva_Blueprint const* const pxPerk = SkillWorld().GetCharacterPerkBP(SkillTree::GetSelectedLevel(), SkillTree::GetSelectedSkill());
    wchar_t const* const wszName = SkillPerkText(pxPerk, SkillTree::kuNameParam);
    wchar_t const* const wszFormat = SkillWorld().GetMenuText(SkillTree::kuHighlightedFormat);
    if (!wszName || !wszFormat)
    {
        Tolva_CommandConsole::Printf("%s", " ");
        return true;
    }
    wchar_t awcLine[128];
    // "is" describes the arguments that follow, an integer and then a string; the localised
    // format, this string and the arguments must change together.
    ZT_HUD_CheckedFormat(awcLine, 128, wszFormat, "is", SkillTree::GetRankNeeded(SkillTree::GetSelectedLevel()), wszName);
    Tolva_CommandConsole::Printf(L"%ls", awcLine);
    return true;
}
bool Cmd_HighlightedDesc(bool bHelp)
{
    // Unlike the name command, this has no test for skill 0; a space is printed when the lookup
    // gives no perk or no text.
    return bHelp || SkillPrintTextOrBlank(SkillWorld().GetCharacterPerkBP(SkillTree::GetSelectedLevel(), SkillTree::GetSelectedSkill()),
                                          SkillTree::kuDescParam);
}

// -- The loadout page's skill slots (the tier in the low 8 bits) --------------------------
bool Cmd_AnySkillNew(bool bHelp)
{
    return bHelp || SkillPrintFlag(SkillWorld().GetProgress().IsAnyRankSkillNew(SkillWorld().GetProfileItems()));
}
bool Cmd_SlotSkillNew(unsigned int uArgument, bool bNoArgument, bool bHelp)
{
    // Higher bits of the argument are dropped: 0x103 addresses tier 3.
    unsigned int const uTier = uArgument & 0xFFu;
    // A locked tier prints nothing at all, neither 0 nor 1. For an unlocked tier this flag and
    // that of Cmd_SlotSkillInUse are opposites, as one tests the choice for 0 and the other for
    // anything else.
    if (bHelp || bNoArgument || uTier >= SkillTree::kuNumTiers || !SkillTree::IsTierUnlocked(uTier))
        return true;
    return SkillPrintFlag(EditedSkillChoice(uTier) == 0);
}
bool Cmd_SlotSkillLocked(unsigned int uArgument, bool bNoArgument, bool bHelp)
{
    unsigned int const uTier = uArgument & 0xFFu;
    if (bHelp || bNoArgument)
        return true;
    // The range isn't checked here; a tier beyond the last reads as locked while the skill level
    // is below it.
    return SkillPrintFlag(!SkillTree::IsTierUnlocked(uTier));
}
bool Cmd_SlotSkillInUse(unsigned int uArgument, bool bNoArgument, bool bHelp)
{
    unsigned int const uTier = uArgument & 0xFFu;
    if (bHelp || bNoArgument || uTier >= SkillTree::kuNumTiers || !SkillTree::IsTierUnlocked(uTier))
        return true;
    return SkillPrintFlag(EditedSkillChoice(uTier) != 0);
}

// One row of the table for callbacks that take an argument; the first bool tells the callback that
// none was given, the second that help was asked for.
struct SkillUnsignedCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(unsigned int, bool, bool);
};
struct SkillPlainCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
// The one list that both registration and removal read, so a new command needs just a row here and
// can't be left registered by mistake.
constexpr SkillUnsignedCommand kaxSkillUnsignedCommands[] = {
    {L"Frontend.CharacterSkill.PopulateSkillButtonName", &Cmd_SkillButtonName},
    {L"Frontend.CharacterSkill.PopulateRankNum", &Cmd_RankNum},
    {L"Frontend.CharacterSkill.SkillButtonVisibility", &Cmd_SkillButtonVisibility},
    {L"Frontend.CharacterSkill.LevelThresholdVisibility", &Cmd_LevelThresholdVisibility},
    {L"Frontend.CharacterSkill.OnSelectSkillButton", &Cmd_SelectSkill},
    {L"Frontend.CharacterSkill.OnHilightSkillBotton", &Cmd_HighlightSkill},
    {L"Frontend.Loadout.ListBox_VisibilityIsSkillNew", &Cmd_SlotSkillNew},
    {L"Frontend.Loadout.ListBox_VisibilityIsSkillLocked", &Cmd_SlotSkillLocked},
    {L"Frontend.Loadout.ListBox_VisibilityIsSkillInUse", &Cmd_SlotSkillInUse},
};
constexpr SkillPlainCommand kaxSkillPlainCommands[] = {
    {L"Frontend.CharacterSkill.PopulateHighlightedName", &Cmd_HighlightedName},
    {L"Frontend.CharacterSkill.PopulateHighlightedDesc", &Cmd_HighlightedDesc},
    {L"Frontend.Loadout.VisibilityIsAnySkillNew", &Cmd_AnySkillNew},
};
} // namespace
} // namespace ZT_FrontEnd_CharacterSkillTree_Local

// The units digit is the tier and the rest is the position. Index 13 gives tier 3, position 1 and
// so skill 2; index 7 fails on the tier and index 25 on the position. Skills count from 1 because
// 0 means no choice.
bool ZT_FrontEnd_CharacterSkillTree::ConvertIndexToLevelSkill(unsigned int uIndex, unsigned int& ruTier, unsigned int& ruSkill)
{
    unsigned int const uTier = uIndex % 10;
    unsigned int const uPosition = uIndex / 10;
    if (uTier >= kuNumTiers || uPosition >= kuNumSkillsPerTier)
    {
        ruTier = ruSkill = 0;
        return false;
    }
    ruTier = uTier;
    ruSkill = uPosition + 1;
    return true;
}

bool ZT_FrontEnd_CharacterSkillTree::IsTierUnlocked(unsigned int uTier)
{
    signed char const cLevel = ZT_FrontEnd_CharacterSkillTree_Local::SkillWorld().GetProgress().GetCharacterSkillLevel();
    // Level 0 opens tier 0 and level 2 opens tiers 0 to 2. The sign test must come first: cast to
    // unsigned, a level of -1 would become a huge number and open every tier.
    return cLevel >= 0 && uTier <= static_cast<unsigned int>(cLevel);
}

int ZT_FrontEnd_CharacterSkillTree::GetRankNeeded(unsigned int uTier)
{
    Tolva_Blueprint const* const pxTable =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_PlayerProfile_PlayerProgress::kuPerkTableType, ZT_PlayerProfile_PlayerProgress::kuPerkTable);
    if (!pxTable)
        return kiMissingRank;
    char acDigits[8];
    // The parameter's name ends in the tier as two digits, so tier 3 appends "03" to the base
    // hash. Dropping the leading zero would give a different hash and the rank would no longer be
    // found.
    std::snprintf(acDigits, sizeof acDigits, "%02u", uTier);
    return pxTable->GetParameterAsInt(Tolva_ConcatenateHashID(kuRankParamBase, acDigits), kiMissingRank);
}

// An invalid tier returns before anything changes, the highlight included. uSkill isn't checked;
// Cmd_SelectSkill passes values that ConvertIndexToLevelSkill has already limited to 1 or 2.
void ZT_FrontEnd_CharacterSkillTree::SelectSkill(unsigned int uTier, unsigned int uSkill)
{
    if (uTier >= kuNumTiers)
        return;
    ZT_PlayerLoadout& rxEdited = ZT_FrontEnd_Loadout::GetEditedLoadout();
    // Only the edited preset's byte decides whether this is the first choice. If tier 3 holds 0
    // there, choosing 2 writes 2 into tier 3 of every preset, over whatever they held; choosing 1
    // afterwards changes the edited preset alone.
    if (rxEdited.GetExtraByte(uTier) != 0)
        rxEdited.SetExtraByte(uTier, static_cast<unsigned char>(uSkill));
    else
    {
        ZT_PlayerProfile_Items& rxItems = ZT_FrontEnd_CharacterSkillTree_Local::SkillWorld().GetProfileItems();
        for (unsigned int uPreset = 0; uPreset < ZT_PlayerProfile_Items::kuNumLoadouts; ++uPreset)
            rxItems.GetLoadout(uPreset).SetExtraByte(uTier, static_cast<unsigned char>(uSkill));
    }
    // The chosen skill also becomes the highlighted one, so the name and description commands
    // follow the choice.
    s_ucSelectedLevel = static_cast<unsigned char>(uTier);
    s_ucSelectedSkill = static_cast<unsigned char>(uSkill);
}

void ZT_FrontEnd_CharacterSkillTree::AddCmdsAndVars()
{
    using namespace ZT_FrontEnd_CharacterSkillTree_Local;
    for (SkillUnsignedCommand const& rxCommand : kaxSkillUnsignedCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    for (SkillPlainCommand const& rxCommand : kaxSkillPlainCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    AddIconCmds();
}

// Removal goes by name, so it has to cover the same tables, and the icon commands, that
// AddCmdsAndVars registered.
void ZT_FrontEnd_CharacterSkillTree::RemoveCmdsAndVars()
{
    using namespace ZT_FrontEnd_CharacterSkillTree_Local;
    for (SkillUnsignedCommand const& rxCommand : kaxSkillUnsignedCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (SkillPlainCommand const& rxCommand : kaxSkillPlainCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    RemoveIconCmds();
}

void ZT_FrontEnd_CharacterSkillTree::Test_Reset() { s_ucSelectedLevel = s_ucSelectedSkill = 0; }
