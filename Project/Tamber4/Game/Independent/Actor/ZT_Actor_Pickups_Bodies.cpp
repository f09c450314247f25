// The body in reach: the offer of its search and of a booby trap on it.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"

// Offers the body in reach first for searching and then for a booby trap, each time either as a
// prompt or as a started move with a message sent. Both halves share the flat approach direction
// and m_bRequestPending, which takes the result of the send and holds back a second request while
// it is set. The trap half can run in the same call after the search half has prompted, so one
// frame may ask for both prompts.
void ZT_Actor_Pickups::OfferBody(ZT_Actor_Pickups_Neighbours::Facts const& rxFacts, unsigned int uCorpse)
{
    ZT_PickupCorpse const* const pxCorpse = m_rxNeighbours.GetCorpse(uCorpse);
    if (!pxCorpse)
        return;
    ZT_CorpseSearch_Settings const& rxSettings = m_rxNeighbours.GetCorpseSearchSettings();
    Tolva_Vector_3 xDirection = pxCorpse->xPosition - rxFacts.xPosition;
    // Flattened before normalising, so the standoff is measured along the ground: from x 0 towards
    // a body at x 3, a standoff of 0.8 places the actor at x 2.2.
    xDirection.y = 0.0f;
    xDirection.Normalise();
    if (!pxCorpse->bSearched && pxCorpse->uSearcherGuid == kuNoGuid && !rxFacts.bSprinting && m_rxNeighbours.CanSearchCorpse(uCorpse) &&
        m_rxNeighbours.CheckSearchCorpse(xDirection))
    {
        if (m_rxNeighbours.GetActionValue(kuActionSearch) == 0.0f || rxFacts.bRadialMenuBlocks || rxFacts.bCancellationRequested)
        {
            if (m_rxNeighbours.CanPromptRender(kuActionSearch))
                m_rxNeighbours.ActionPrompt(kuPromptSearchCorpse, pxCorpse->bSpecialSearch ? kuSpecialSearchValue : 0);
        }
        else if (m_rxNeighbours.StartMove(kuMoveSearchCorpse, pxCorpse->xPosition - xDirection * rxSettings.fStandoff, xDirection) &&
                 !m_bRequestPending)
        {
            m_bRequestPending = SendU32(uCorpse, kusMsgCorpseSearchStart, rxFacts.uGuid);
            m_rxNeighbours.SetInteractionFlag(kuInteractSearchingCorpse);
            m_rxNeighbours.StartCorpseSearch(uCorpse);
            m_rxNeighbours.StartIndicatingMove(kuCorpseIndicator, kuCorpseIndicatorName,
                                               rxSettings.GetIndicatorTime(pxCorpse->fProgress, pxCorpse->fSearchModifier));
        }
    }
    // A body that has already been searched may still be trapped, but one that is being searched
    // may not.
    if (pxCorpse->uSearcherGuid != kuNoGuid || pxCorpse->bBoobyTrapped || pxCorpse->bSpecialSearch)
        return;
    unsigned int const uTrapType = m_rxNeighbours.GetOffHandBoobyTrapType();
    if (uTrapType == 0)
        return;
    if (m_rxNeighbours.GetControlValue(kuControlItemHold) == 0.0f)
    {
        if (m_rxNeighbours.CanPromptRender(kuControlItemHold))
            m_rxNeighbours.ActionPrompt(kuPromptBoobyTrap, uTrapType);
        return;
    }
    if (rxFacts.bRadialMenuBlocks)
        return;
    // Set before the move is tried, so it stands even if the move is refused; UpdatePickups calls
    // ClearBoobyTrapRequest when its last step finds the hold control at zero.
    m_rxNeighbours.SetInteractionFlag(kuInteractBoobyTrapRequest);
    if (!m_rxNeighbours.StartMove(kuMoveSetBoobyTrap, pxCorpse->xPosition - xDirection * rxSettings.fBoobyTrapStandoff, xDirection) ||
        m_bRequestPending)
        return;
    m_bRequestPending = SendU32(uCorpse, kusMsgBoobyTrapStart, rxFacts.uGuid);
    m_rxNeighbours.SetInteractionFlag(kuInteractSettingBoobyTrap);
    m_rxNeighbours.StartBoobyTrap(uCorpse, uTrapType);
    m_rxNeighbours.StartIndicatingMove(kuBoobyTrapIndicator, kuBoobyTrapIndicatorName, rxSettings.fBoobyTrapDuration);
}
