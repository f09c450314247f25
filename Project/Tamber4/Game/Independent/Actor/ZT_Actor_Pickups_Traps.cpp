// A trap picked up at the end of its defuse.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"

bool ZT_Actor_Pickups::OnTrapPickedUp(unsigned int uTrap)
{
    unsigned int uItem = 0;
    if (uTrap == kuNoGuid || !m_rxNeighbours.FindTrapItem(uTrap, uItem))
        return false;
    // The flag is cleared before the item is given, so it goes even when the inventory refuses the
    // trap.
    m_rxNeighbours.ClearInteractionFlag(kuInteractTrapPickUp);
    unsigned int const uGiven = m_rxNeighbours.GetFacts().bInventoryMaster ? m_rxNeighbours.GiveItem(uItem, 1) : 0;
    // A count of 0 also covers the case where the facts name no inventory master; the trap then
    // stays, since only success sends kusMsgDestroy.
    if (uGiven != 1)
    {
        m_rxNeighbours.InfoPrompt(kuPromptTrapNotTaken, 0, 0);
        return false;
    }
    m_rxNeighbours.DisplayInventoryInfo();
    m_rxNeighbours.PlayerFeedNotice(kuNoticeGiven, uItem, 1);
    m_fPickupDelay = kfPickupDelay;
    m_rxNeighbours.Send(uTrap, kusMsgDestroy, nullptr, 0);
    return true;
}
