// The loadout page's icons and images: the upgrade and skin icons of the
// highlighted item's lists, the upgrade page's base image (the highlighted
// weapon's) and overlay image (the selected upgrade's), and the reticle icons.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Items.h"
#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_Loadout_Icons_Local
{
namespace
{
using Loadout = ZT_FrontEnd_Loadout;
// Looked up afresh on every use, so answers installed through Set take effect from the next
// command on.
ZT_FrontEnd_Loadout_Neighbours& IconWorld() { return ZT_FrontEnd_Loadout_Neighbours::Get(); }
constexpr unsigned int kuIconUpgradeIconParam = 0xB04B4CBCu;
constexpr unsigned int kuIconUpgradeOverlayParam = 0x632B5FC9u;
constexpr unsigned int kuIconItemBaseImageParam = 0xE31EF26Du;
constexpr unsigned int kuIconSkinIconParam = 0x76B8764Au;

// The image a blueprint's parameter names; a missing blueprint shows nothing.
bool IconShowFrom(unsigned int uType, unsigned int uBlueprint, unsigned int uParameter)
{
    // A zero hash skips the lookup, so an empty selection and a hash without a blueprint end the
    // same way.
    Tolva_Blueprint const* const pxBlueprint = uBlueprint ? Tolva_Blueprint_System::GetBlueprintByHashID(uType, uBlueprint) : nullptr;
    if (pxBlueprint)
        IconWorld().ShowBlueprintImage(*pxBlueprint, uParameter);
    // Success is reported even when nothing was shown: the result of ShowBlueprintImage is
    // dropped, so a blueprint without the parameter does not fail the command.
    return true;
}

// A per-item list entry's icon: false for an index out of range or an empty entry.
template <unsigned int (*pfnEntry)(unsigned int), unsigned int kuCount, unsigned int kuParameter>
bool Cmd_IconListEntry(int iIndex, bool bNoArgument, bool bHelp)
{
    // Help or a missing argument counts as success, and iIndex is not looked at in either case.
    if (bHelp || bNoArgument)
        return true;
    // The range check is made on the signed value, before the cast: -1 cast first would become
    // 4294967295. The last accepted index is kuCount - 1.
    if (iIndex < 0 || iIndex >= static_cast<int>(kuCount))
        return false;
    // The list function is a template argument, so one body serves upgrades and skins while each
    // instance keeps the plain signature that the command table stores.
    unsigned int const uEntry = pfnEntry(static_cast<unsigned int>(iIndex));
    // An empty entry fails the command, but an entry whose blueprint is missing still succeeds,
    // because IconShowFrom returns true for it.
    return uEntry != 0 && IconShowFrom(Loadout::kuItemType, uEntry, kuParameter);
}

bool Cmd_IconUpgradeBaseImage(bool bHelp)
{
    return bHelp || IconShowFrom(Loadout::kuItemType, Loadout::GetHighlightedItemID(), kuIconItemBaseImageParam);
}
bool Cmd_IconUpgradeOverlayImage(bool bHelp)
{
    // The selected upgrade is a position in the highlighted item's list and has to be turned into
    // a blueprint hash first. An empty entry gives 0, which shows nothing and still returns true,
    // unlike the list box command.
    return bHelp || IconShowFrom(Loadout::kuItemType, Loadout::GetUpgradeFromList(Loadout::GetSelectedUpgrade()), kuIconUpgradeOverlayParam);
}

// A chosen reticle's icon tile (1 to 9); the weapon's own reticle (0) and
// any other index show nothing.
bool IconShowReticle(int iReticle)
{
    if (iReticle < 1 || iReticle > static_cast<int>(Loadout::kuMaxReticle))
        return true;
    // The hash is computed rather than looked up: reticle 3 uses the settings blueprint
    // kuReticleBase + 3. The reticle blueprints' hashes must therefore stay consecutive and in
    // index order.
    return IconShowFrom(Loadout::kuSettingsType, Loadout::kuReticleBase + static_cast<unsigned int>(iReticle), Loadout::kuReticleIconParam);
}
bool Cmd_IconReticle(bool bHelp)
{
    // Short-circuiting keeps a help request from reading the profile or touching the image.
    return bHelp || IconShowReticle(IconWorld().GetProfileItems().GetSelectedLoadout().GetReticleIndex());
}
bool Cmd_IconReticleByIndex(int iReticle, bool bNoArgument, bool bHelp)
{
    return bHelp || bNoArgument || IconShowReticle(iReticle);
}

// A command without an argument; its callback receives just the help flag.
struct IconPlainCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
// A command with one integer; its callback receives the value, then the no-argument flag, then the
// help flag. The two flags are both bool, so swapping them would still compile.
struct IconIntCommand
{
    wchar_t const* wszName;
    bool (*pfnCallback)(int, bool, bool);
};
// Registration and removal both walk these tables, so a command added here is covered by both.
constexpr IconPlainCommand kaxIconPlainCommands[] = {
    {L"Frontend.Loadout.PopulateUpgradeBaseImage", &Cmd_IconUpgradeBaseImage},
    {L"Frontend.Loadout.PopulateUpgradeOverlayImage", &Cmd_IconUpgradeOverlayImage},
    {L"Frontend.Loadout.PopulateCurrentlySelectedReticleIcon", &Cmd_IconReticle},
};
constexpr IconIntCommand kaxIconIntCommands[] = {
    {L"Frontend.Loadout.ListboxPopulateUpgradeIcon", &Cmd_IconListEntry<&Loadout::GetUpgradeFromList, Loadout::kuNumUpgrades, kuIconUpgradeIconParam>},
    {L"Frontend.Loadout.ListboxPopulateSkinIcon", &Cmd_IconListEntry<&Loadout::GetSkinFromList, Loadout::kuNumSkins, kuIconSkinIconParam>},
    {L"Frontend.Loadout.PopulateCurrentlySelectedReticleIconByIndex", &Cmd_IconReticleByIndex},
};
} // namespace
} // namespace ZT_FrontEnd_Loadout_Icons_Local

bool ZT_FrontEnd_Loadout_Neighbours::ShowBlueprintImage(Tolva_Blueprint const& rxBlueprint, unsigned int uParameter)
{
    return Shared_GUIMenu_Utils::PopulateIconFromBlueprint(rxBlueprint, uParameter);
}

void ZT_FrontEnd_Loadout::AddIconConsoleCmds()
{
    using namespace ZT_FrontEnd_Loadout_Icons_Local;
    // Each callback signature has its own table, hence the two loops here and in
    // RemoveIconConsoleCmds.
    for (IconPlainCommand const& rxCommand : kaxIconPlainCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
    for (IconIntCommand const& rxCommand : kaxIconIntCommands)
        Tolva_CommandConsole::AddCmd(rxCommand.wszName, rxCommand.pfnCallback);
}

void ZT_FrontEnd_Loadout::RemoveIconConsoleCmds()
{
    using namespace ZT_FrontEnd_Loadout_Icons_Local;
    for (IconPlainCommand const& rxCommand : kaxIconPlainCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
    for (IconIntCommand const& rxCommand : kaxIconIntCommands)
        Tolva_CommandConsole::RemoveCmd(rxCommand.wszName);
}
