// The HUD console neighbours' default answers for the radial item menu and
// the item images: the live HUD handler's radial menu and the item type
// population helper.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ItemTypePopulationHelper.h"

namespace ZT_HUD_ConsoleNeighbours_Radial_Local
{
namespace
{
// Null while no HUD handler is live. The menu is reached through the handler's parts, so callers
// look it up per call and do not hold on to it.
ZT_Actor_RadialMenuHandler* LiveMenu()
{
    ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive();
    return pxHandler ? &pxHandler->GetParts().GetRadialMenuHandler() : nullptr;
}
} // namespace
} // namespace ZT_HUD_ConsoleNeighbours_Radial_Local

namespace RadialLocal = ZT_HUD_ConsoleNeighbours_Radial_Local;

// Goes through the radial menu's neighbours instead of LiveMenu(), so this function itself does
// not test for a live handler.
bool ZT_HUD_ConsoleNeighbours::ShowInventorySlotLargeImage(unsigned int uSlot)
{
    ZT_Actor_RadialMenu_Neighbours& rxN = ZT_Actor_RadialMenu_Neighbours::Get();
    if (!rxN.GetPlayerActor())
        return false;
    // A hash of 0 means there is no item to show for the slot. The helper is given this unique
    // item hash here, where ShowOffHandLargeImage gives a type ID to a different function.
    unsigned int const uItemHash = rxN.GetUniqueItemHash(uSlot);
    return uItemHash != 0 && ZT_HUD_ItemTypePopulationHelper::PopulateLargestImage(uItemHash);
}

// Defines one member per use: NAME is the method of this class, OP the menu handler's method it
// forwards to. The && stops before the call when there is no menu, which makes the answer false.
// It fits only methods whose single argument is the slot; those with other arguments are written
// out below.
#define ZT_HUD_RADIAL_FORWARD(NAME, OP)                                                                                                  \
    bool ZT_HUD_ConsoleNeighbours::NAME(unsigned int uSlot)                                                                              \
    {                                                                                                                                    \
        ZT_Actor_RadialMenuHandler const* const pxMenu = RadialLocal::LiveMenu();                                                        \
        return pxMenu && pxMenu->OP(uSlot);                                                                                              \
    }
// This first use becomes RadialPopulateItemSelectable(uSlot), which returns the menu's
// PopulateItemSelectable(uSlot).
ZT_HUD_RADIAL_FORWARD(RadialPopulateItemSelectable, PopulateItemSelectable)
ZT_HUD_RADIAL_FORWARD(RadialPopulateLargestItemIcon, PopulateLargestItemIcon)
ZT_HUD_RADIAL_FORWARD(RadialPopulateMediumItemIcon, PopulateMediumItemIcon)
ZT_HUD_RADIAL_FORWARD(RadialPopulateIsInPrimaryUse, PopulateIsInPrimaryUse)
ZT_HUD_RADIAL_FORWARD(RadialPopulateIsInSecondaryUse, PopulateIsInSecondaryUse)
ZT_HUD_RADIAL_FORWARD(RadialPopulateIsItemHighlightedForTouch, PopulateIsItemHighlightedForTouch)
ZT_HUD_RADIAL_FORWARD(RadialPopulateHasSecondaryUse, PopulateHasSecondaryUse)
ZT_HUD_RADIAL_FORWARD(RadialPopulateItemDescription, PopulateItemDescription)
#undef ZT_HUD_RADIAL_FORWARD

bool ZT_HUD_ConsoleNeighbours::RadialPopulateItemQuantity(unsigned int uSlot, bool bPrimary)
{
    ZT_Actor_RadialMenuHandler const* const pxMenu = RadialLocal::LiveMenu();
    // bPrimary is passed on unchanged; the menu decides which quantity it selects.
    return pxMenu && pxMenu->PopulateItemQuantity(uSlot, bPrimary);
}

bool ZT_HUD_ConsoleNeighbours::RadialPopulateItemName()
{
    ZT_Actor_RadialMenuHandler const* const pxMenu = RadialLocal::LiveMenu();
    return pxMenu && pxMenu->PopulateItemName();
}

bool ZT_HUD_ConsoleNeighbours::RadialPopulateUsageName(bool bPrimary)
{
    ZT_Actor_RadialMenuHandler const* const pxMenu = RadialLocal::LiveMenu();
    return pxMenu && pxMenu->PopulateUsageName(bPrimary);
}

bool ZT_HUD_ConsoleNeighbours::RadialPopulateSelectedIcon(bool bPrimary)
{
    ZT_Actor_RadialMenuHandler const* const pxMenu = RadialLocal::LiveMenu();
    return pxMenu && pxMenu->PopulateSelectedIcon(bPrimary);
}

// Worked out here from the assignment, the selectable test and the slot's kind, because the caller
// wants the number itself.
unsigned int ZT_HUD_ConsoleNeighbours::RadialFindDPadIconType(unsigned int uDirection)
{
    // The kind of the direction's slot, 0 when it holds nothing selectable
    // (the same answer the menu's own FindDPadIconType prints).
    ZT_Actor_RadialMenuHandler const* const pxMenu = RadialLocal::LiveMenu();
    // The range is tested before the assignment is read, so a direction of 4 or more gives 0 like
    // a missing menu.
    if (!pxMenu || uDirection >= ZT_Actor_RadialMenuHandler::kuNumDirections)
        return 0;
    unsigned int const uSlot = pxMenu->GetDPadAssignment(uDirection);
    // The selectable test must come before GetSlot: an unassigned direction carries the no-slot
    // number (12), which is not a slot to read a kind from.
    return pxMenu->IsItemSelectable(uSlot) ? pxMenu->GetSlot(uSlot).uKind : 0;
}

unsigned int ZT_HUD_ConsoleNeighbours::RadialGetSelectedSlot()
{
    // The selection is static in the handler class, so the live menu serves only as a gate here.
    // An answer of 0 does not tell whether a menu exists.
    return RadialLocal::LiveMenu() ? ZT_Actor_RadialMenuHandler::GetSelectedSlot() : 0;
}

unsigned int ZT_HUD_ConsoleNeighbours::RadialGetDPadAssignment(unsigned int uDirection)
{
    ZT_Actor_RadialMenuHandler const* const pxMenu = RadialLocal::LiveMenu();
    // Falls back to the no-slot number and not to 0, so that a missing menu reads as an unassigned
    // direction and not as slot 0.
    return pxMenu ? pxMenu->GetDPadAssignment(uDirection) : ZT_Actor_RadialMenuHandler::kuNoSlot;
}

bool ZT_HUD_ConsoleNeighbours::RadialIsDPadAssignmentChanged(unsigned int uDirection)
{
    // WasAssigned is static too; without a live menu the answer is false whatever it remembers.
    return RadialLocal::LiveMenu() && ZT_Actor_RadialMenuHandler::WasAssigned(uDirection);
}
