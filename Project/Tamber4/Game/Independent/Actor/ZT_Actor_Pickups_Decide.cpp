// What happens with one pickup in reach: collected, refused with a notice,
// or left as a candidate whose prompt may show.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"

#include <algorithm>

using ZT_Pickups_Facts = ZT_Actor_Pickups_Neighbours::Facts;

// Settles a pickup in reach as collected, refused or left open, through Pickup, which checks the
// line of sight and branches on the kind. A handler reports through rbCollect and its return
// value: a wish to collect leads to Collect, and otherwise true means dealt with and false leaves
// the pickup as a candidate. The search first calls Pickup with bAutomatic set while visiting,
// then without it for the nearest candidate, which is when weapon prompts show. m_fPickupDelay
// spaces out collections and m_fFullNotification spaces out notices; UpdatePickups runs both down.
bool ZT_Actor_Pickups::HasLineOfSight(ZT_Pickups_Facts const& rxFacts, ZT_PickupCandidate const& rxPickup) const
{
    // The start height follows the pickup and not the actor: a pickup at height 1.0 with an offset
    // of 0.2 gives a ray starting at 0.8.
    Tolva_Vector_3 xStart(rxFacts.xPosition.x, rxPickup.xPosition.y - m_rxSettings.fLOSTestHeightOffset, rxFacts.xPosition.z);
    if (rxFacts.bCarryingBody)
        xStart += rxFacts.xOrientation.GetColumn(2) * 0.4f;
    Tolva_Vector_3 xToPickup = rxPickup.xPosition - xStart;
    float const fDistance = xToPickup.Normalise();
    // Reaches 0.1 beyond the pickup's position so that the ray does not end right at that point; a
    // distance of 2.0 gives a ray of 2.1.
    Tolva_Vector_3 const xEnd = xStart + xToPickup * (fDistance + 0.1f);
    return m_rxNeighbours.FirstHit(xStart, xEnd, rxFacts.uGuid) == rxPickup.uGuid;
}

bool ZT_Actor_Pickups::SwapPressed(ZT_Pickups_Facts const& rxFacts, unsigned int uControl) const
{
    return m_rxNeighbours.GetControlValue(uControl) != 0.0f && m_fPickupDelay <= 0.0f && rxFacts.bContextMovesAllowed &&
           !rxFacts.bRadialMenuBlocks;
}

// Leaves the timer alone, so several notices can follow each other in one frame; Refuse is what
// restarts it.
void ZT_Actor_Pickups::InfoPromptWhenDue(unsigned int uPrompt, unsigned int uItem)
{
    if (m_fFullNotification <= 0.0f)
        m_rxNeighbours.InfoPrompt(uPrompt, uItem, 0);
}

// Restarting the timer at each refusal keeps the notice from repeating while the actor stays
// beside something it cannot take.
bool ZT_Actor_Pickups::Refuse()
{
    m_fFullNotification = kfPickupDelay;
    return true;
}

// A pickup already flagged as taken answers true without being recorded or announced again. A
// returned flag gets an owner and the taken mark, while anything else is marked collected.
bool ZT_Actor_Pickups::Collect(ZT_Pickups_Facts const& rxFacts, ZT_PickupCandidate& rxPickup, bool bReturnFlag)
{
    if (rxPickup.usFlags & ZT_PickupCandidate::kusFlagTaken)
        return true;
    m_rxNeighbours.RecordCollected(rxPickup);
    if (bReturnFlag)
    {
        rxPickup.uOwnerGuid = rxFacts.uPlayerInfoGuid;
        rxPickup.usFlags |= ZT_PickupCandidate::kusFlagTaken;
        m_rxNeighbours.MarkTaken(rxPickup, rxFacts.uPlayerInfoGuid);
    }
    else
    {
        rxPickup.bCollected = true;
        m_rxNeighbours.SetCollected(rxPickup);
    }
    SendPickupMessage(rxPickup.uGuid);
    m_fPickupDelay = kfPickupDelay;
    return true;
}

bool ZT_Actor_Pickups::Pickup(ZT_PickupCandidate& rxPickup, bool bAutomatic)
{
    ZT_Pickups_Facts const xFacts = m_rxNeighbours.GetFacts();
    if (!HasLineOfSight(xFacts, rxPickup))
        return false;
    bool bCollect = false, bReturn = false, bAnswer = false;
    switch (rxPickup.uKind)
    {
    case ZT_PickupCandidate::kAmmo: bAnswer = PickupAmmo(xFacts, rxPickup, bCollect); break;
    case ZT_PickupCandidate::kWeapon: bAnswer = PickupWeapon(xFacts, rxPickup, bAutomatic, bCollect); break;
    case ZT_PickupCandidate::kItem: bAnswer = PickupItem(xFacts, rxPickup, bCollect); break;
    case ZT_PickupCandidate::kCollectible:
    case ZT_PickupCandidate::kLevelItem:
        bCollect = SwapPressed(xFacts, kuControlPickup);
        if (!bCollect)
            m_rxNeighbours.ActionPrompt(kuPromptCollectible, 0);
        break;
    case ZT_PickupCandidate::kFlag: bAnswer = PickupFlag(xFacts, rxPickup, bCollect, bReturn); break;
    case ZT_PickupCandidate::kSupplyPouch: bAnswer = PickupPouch(rxPickup, bCollect); break;
    default: break;   // crates, dog tags and unknown kinds
    }
    // The wish to collect outranks the handler's answer: PickupItem may set rbCollect and return
    // false, and the pickup is still collected.
    return bCollect ? Collect(xFacts, rxPickup, bReturn) : bAnswer;
}

bool ZT_Actor_Pickups::PickupAmmo(ZT_Pickups_Facts const& rxFacts, ZT_PickupCandidate& rxPickup, bool& rbCollect)
{
    if (rxPickup.usFlags & ZT_PickupCandidate::kusFlagManual)
    {
        if (!rxFacts.bInputHandler)
            return false;
        if (!SwapPressed(rxFacts, kuControlPickupSwap))
        {
            m_rxNeighbours.ActionPrompt(kuPromptAmmo, rxPickup.uAmmoHash);
            return false;
        }
    }
    else
    {
        // Refusing during the delay returns true, so the ammunition does not become a candidate in
        // that frame.
        if (!AmmoTypeValidForRole(rxPickup.uAmmoHash) || m_fPickupDelay > 0.0f)
            return Refuse();
        m_rxNeighbours.RefreshMaximumOffsets();
    }
    if (m_rxNeighbours.CanCollect(rxPickup.uAmmoHash))
    {
        rbCollect = true;
        return true;
    }
    InfoPromptWhenDue(kuPromptAmmoFull, rxPickup.uAmmoHash);
    return Refuse();
}

bool ZT_Actor_Pickups::PickupWeapon(ZT_Pickups_Facts const& rxFacts, ZT_PickupCandidate& rxPickup, bool bAutomatic, bool& rbCollect)
{
    // The ammunition in a weapon lying about is taken first.
    bool bTakenByAmmo = false;
    if (AmmoTypeValidForRole(rxPickup.uAmmoHash) && bAutomatic && rxPickup.bHasActiveType && rxPickup.uQuantity > 0)
    {
        m_rxNeighbours.RefreshMaximumOffsets();
        unsigned int const uQuantity = rxPickup.uQuantity;
        // With 30 in the weapon and room for 12, 12 are given, 18 stay in it, and the new amount
        // is sent out.
        unsigned int const uAdd = std::min(uQuantity, m_rxNeighbours.GetAddableQuantity(rxPickup.uAmmoHash));
        if (uAdd > 0)
        {
            m_rxNeighbours.GiveItem(rxPickup.uAmmoHash, uAdd);
            m_rxNeighbours.PlayerFeedNotice(kuNoticeGiven, rxPickup.uAmmoHash, static_cast<int>(uAdd));
            m_rxNeighbours.PlaySound(rxPickup.uSoundHash);
            rxPickup.uQuantity = uQuantity - uAdd;
            SendPickupQuantityChangeMessage(rxPickup.uGuid, rxPickup.uQuantity);
            m_fPickupDelay = kfPickupDelay;
            // In the automatic branch below, this decides whether the weapon goes along with its
            // ammunition.
            bTakenByAmmo = m_rxNeighbours.IsUniqueSlotItem(rxPickup.uItemHash);
        }
    }
    bool const bManual = (rxPickup.usFlags & ZT_PickupCandidate::kusFlagManual) != 0;
    if (!bManual && rxPickup.bHasActiveType && rxPickup.uItemCategory != 2)
    {
        if (m_rxNeighbours.CanCollect(rxPickup.uItemHash))
        {
            rbCollect = true;
            return true;
        }
        InfoPromptWhenDue(kuPromptItemFull, rxPickup.uItemHash);
        return Refuse();
    }
    // The automatic pass ends here, so swapping, comparing and prompting are left to the later
    // call for the nearest candidate.
    if (bAutomatic)
    {
        rbCollect = bTakenByAmmo;
        bool const bRefusedForRole = rxFacts.uGameMode == 3 && rxFacts.uPlayerInfoGuid != kuNoGuid && rxFacts.uPlayerSlot == 1 &&
                                     rxPickup.uItemCategory == 2;
        return bRefusedForRole && !bTakenByAmmo ? Refuse() : bTakenByAmmo;
    }
    if (m_rxNeighbours.HoldsEquivalentWeapon(rxPickup))
        return false;
    if (SwapPressed(rxFacts, kuControlPickupSwap))
    {
        m_rxNeighbours.PlayerFeedNotice(kuNoticeWeapon, rxPickup.uItemHash, 1);
        rbCollect = true;
        return true;
    }
    if (!rxFacts.bPauseMenuOpen && m_rxNeighbours.GetItemSlot(rxPickup.uItemHash) < 3)
        m_rxNeighbours.UpdatePickupComparison(rxPickup);
    m_rxNeighbours.ActionPrompt(kuPromptWeapon, rxPickup.uItemHash);
    return false;
}

bool ZT_Actor_Pickups::PickupItem(ZT_Pickups_Facts const& rxFacts, ZT_PickupCandidate& rxPickup, bool& rbCollect)
{
    // During the delay an item that would otherwise collect itself comes through here too;
    // SwapPressed fails then, so it simply stays a candidate.
    if ((rxPickup.usFlags & ZT_PickupCandidate::kusFlagManual) || m_fPickupDelay > 0.0f)
    {
        rbCollect = SwapPressed(rxFacts, kuControlPickupSwap);
        return false;
    }
    if (m_rxNeighbours.CanCollect(rxPickup.uItemHash))
    {
        if (rxFacts.uOffHandState != 0)
            return Refuse();
        rbCollect = true;
        return true;
    }
    InfoPromptWhenDue(kuPromptItemFull, rxPickup.uItemHash);
    return Refuse();
}

bool ZT_Actor_Pickups::PickupFlag(ZT_Pickups_Facts const& rxFacts, ZT_PickupCandidate& rxPickup, bool& rbCollect, bool& rbReturn)
{
    if (rxFacts.bCarryingFlag && !rxFacts.bFlagBasedMode)
    {
        rbCollect = true;
        return true;
    }
    if (rxFacts.uPlayerInfoGuid == kuNoGuid)
        return false;
    bool const bAtBase = (rxPickup.usFlags & ZT_PickupCandidate::kusFlagAtBase) != 0;
    if (rxPickup.FlagTeam() == rxFacts.uTeam)
    {
        // An own flag away from its base goes back; one at its base only
        // takes a capture.
        rbReturn = !bAtBase;
        // For an own flag at its base with a flag being carried, rbReturn is false and rbCollect
        // true, so Collect marks it collected and not taken.
        rbCollect = !bAtBase || rxFacts.bCarryingFlag;
        return rbCollect;
    }
    if (!rxFacts.bCarryingFlag)
        m_rxNeighbours.FlagStatistics(bAtBase);
    rbCollect = true;
    return true;
}

bool ZT_Actor_Pickups::PickupPouch(ZT_PickupCandidate& rxPickup, bool& rbCollect)
{
    if (!rxPickup.bPouchDetermined)
        m_rxNeighbours.DeterminePouchItems(rxPickup);
    unsigned int const uCount = std::min(rxPickup.uPouchItemCount, ZT_PickupCandidate::kuMaxPouchItems);
    // One item that can be collected is enough to take the whole pouch.
    for (unsigned int u = 0; u < uCount; ++u)
        if (m_rxNeighbours.CanCollect(rxPickup.auPouchItems[u]))
        {
            rbCollect = true;
            return true;
        }
    // An empty pouch is not a refusal: without this test Refuse would restart the notice timer
    // although no notice was shown.
    if (uCount == 0)
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
        InfoPromptWhenDue(kuPromptItemFull, rxPickup.auPouchItems[u]);
    return Refuse();
}
