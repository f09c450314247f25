// The character-skill page's perk and rank icons and the loadout page's
// skill-slot icons.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSkillTree.h"

#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_CharacterSkillTree_Icons_Local
{
namespace
{
using SkillTree = ZT_FrontEnd_CharacterSkillTree;
ZT_FrontEnd_Loadout_Neighbours& SkillIconWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }

// The perk's icon tile; a missing perk shows nothing.
bool SkillIconShowPerk(unsigned int uTier, unsigned int uSkill)
{
    if (Tolva_Blueprint const* const pxPerk = SkillIconWorld().GetCharacterPerkBP(uTier, uSkill))
        SkillIconWorld().ShowBlueprintImage(*pxPerk, SkillTree::kuIconParam);
    return true;
}

// The icon of the rank a tier needs (rank 0 when the table lacks it), or a
// blank image when that rank has no icon.
bool SkillIconShowRank(unsigned int uTier)
{
    int const iNeeded = SkillTree::GetRankNeeded(uTier);
    // 255 marks a missing entry and must not be asked for as a real rank; a negative value would
    // turn into a huge one in the cast. Both become 0, while a needed rank of 12 is passed on as
    // 12.
    unsigned int const uRank = iNeeded == SkillTree::kiMissingRank || iNeeded < 0 ? 0u : static_cast<unsigned int>(iNeeded);
    // The result of ShowRankIcon tells whether an icon was found, and the blank image is the
    // fallback.
    if (!SkillIconWorld().ShowRankIcon(uRank))
        SkillIconWorld().ShowBlankImage();
    return true;
}

bool Cmd_SkillIconButton(unsigned int uIndex, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    unsigned int uTier = 0, uSkill = 0;
    // The order matters: the conversion fills uTier and uSkill before the second operand reads
    // them, and a bad index ends with false before any perk is looked up.
    return SkillTree::ConvertIndexToLevelSkill(uIndex, uTier, uSkill) && SkillIconShowPerk(uTier, uSkill);
}
bool Cmd_SkillIconRank(unsigned int uTier, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
        return true;
    // An invalid tier fails this command, whereas Cmd_SkillIconSlot quietly returns true for one.
    return uTier < SkillTree::kuNumTiers && SkillIconShowRank(uTier);
}
bool Cmd_SkillIconHighlighted(bool bHelp)
{
    // True in every case. With skill 0 nothing is highlighted, so the perk lookup is skipped and
    // no image is shown.
    return bHelp || !SkillTree::GetSelectedSkill() || SkillIconShowPerk(SkillTree::GetSelectedLevel(), SkillTree::GetSelectedSkill());
}
// Depends on the highlighted tier alone, not on the skill, so before anything is highlighted it
// shows the rank of tier 0.
bool Cmd_SkillIconHighlightedRank(bool bHelp) { return bHelp || SkillIconShowRank(SkillTree::GetSelectedLevel()); }
// The edited preset's skill in a tier (the low 8 bits); nothing when none is chosen.
bool Cmd_SkillIconSlot(unsigned int uArgument, bool bNoArgument, bool bHelp)
{
    unsigned int const uTier = uArgument & 0xFFu;
    if (bHelp || bNoArgument || uTier >= SkillTree::kuNumTiers)
        return true;
    unsigned int const uChoice = ZT_FrontEnd_Loadout::GetEditedLoadout().GetExtraByte(uTier);
    // The byte comes from the loadout, so it is held to the range 1 to 2 before it serves as a
    // skill number; a stored 3 shows nothing and still returns true.
    return uChoice == 0 || uChoice > SkillTree::kuNumSkillsPerTier || SkillIconShowPerk(uTier, uChoice);
}

// Pairs a command with a callback that takes an argument; SkillIconPlainCommand is the form for
// callbacks without one. They are separate types because the function pointers differ.
struct SkillIconUnsignedCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(unsigned int, bool, bool);
};
struct SkillIconPlainCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
// AddIconCmds and RemoveIconCmds both loop over this table, so a row added here is registered and
// removed alike.
constexpr SkillIconUnsignedCommand kaxSkillIconUnsignedCommands[] = {
    {L"Frontend.CharacterSkill.PopulateSkillButtonTexture", &Cmd_SkillIconButton},
    {L"Frontend.CharacterSkill.PopulateRankTexture", &Cmd_SkillIconRank},
    {L"Frontend.Loadout.ListBox_PopulateSelectedSkillIcon", &Cmd_SkillIconSlot},
};
constexpr SkillIconPlainCommand kaxSkillIconPlainCommands[] = {
    {L"Frontend.CharacterSkill.PopulateHighlightedTexture", &Cmd_SkillIconHighlighted},
    {L"Frontend.CharacterSkill.PopulateHighlightedRankTexture", &Cmd_SkillIconHighlightedRank},
};
} // namespace
} // namespace ZT_FrontEnd_CharacterSkillTree_Icons_Local

// Members of the neighbours class, defined here, that hand rank images to the multiplayer front
// end. The result must be passed on, since SkillIconShowRank chooses the blank image by it.
bool ZT_FrontEnd_Loadout_Neighbours::ShowRankIcon(unsigned int uRank) { return ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithRankIcon(uRank); }

void ZT_FrontEnd_Loadout_Neighbours::ShowBlankImage() { ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithBlank(); }

// Called from AddCmdsAndVars, so the icon commands are registered along with the page's text
// commands.
void ZT_FrontEnd_CharacterSkillTree::AddIconCmds()
{
    using namespace ZT_FrontEnd_CharacterSkillTree_Icons_Local;
    for (SkillIconUnsignedCommand const& rxCommand : kaxSkillIconUnsignedCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    for (SkillIconPlainCommand const& rxCommand : kaxSkillIconPlainCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
}

// Names are enough to remove the commands; the callbacks in the tables aren't used here.
void ZT_FrontEnd_CharacterSkillTree::RemoveIconCmds()
{
    using namespace ZT_FrontEnd_CharacterSkillTree_Icons_Local;
    for (SkillIconUnsignedCommand const& rxCommand : kaxSkillIconUnsignedCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (SkillIconPlainCommand const& rxCommand : kaxSkillIconPlainCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
}
