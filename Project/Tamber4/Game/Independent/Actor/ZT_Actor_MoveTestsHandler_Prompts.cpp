// The move tests' HUD prompts and tutorials: each frame the slots' moves
// are offered to the player through the HUD's action prompts, and some
// moves ask for their tutorials.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"

namespace ZT_Actor_MoveTestsHandler_Prompts_Local
{
using Handler = ZT_Actor_MoveTestsHandler;
constexpr unsigned int kuTutorialMeleeKillBack = 104;
constexpr unsigned int kuTutorialSearchCorpse = 98;
constexpr unsigned int kuTutorialGrabBody = 99;
constexpr unsigned int kuTutorialGrabBodyAfter = 90;

// The melee moves a non-lethal melee offers with the knock-out prompt.
static bool IsKnockOutMove(int eMove)
{
    return eMove == Handler::MOVE_MELEE_KILL_BACK || eMove == Handler::MOVE_MELEE_KILL_FRONT ||
           eMove == Handler::MOVE_MELEE_KILL_CORNER_LEFT || eMove == Handler::MOVE_MELEE_KILL_CORNER_RIGHT ||
           eMove == Handler::MOVE_MELEE_KILL_COVER;
}
} // namespace ZT_Actor_MoveTestsHandler_Prompts_Local

// Works in two passes over the same slots: first the prompts, then the tutorials. Only the first
// pass is stopped by the actor's condition, so a move sitting in a slot can still ask for its
// tutorial while its prompt is withheld.
void ZT_Actor_MoveTestsHandler::UpdatePromptsAndTutorials(FrameFacts const& rxFacts)
{
    using namespace ZT_Actor_MoveTestsHandler_Prompts_Local;
    if (!m_pxOwner)
        return;
    ZT_Actor_MoveTestsHandler_Neighbours& rxNeighbours = ZT_Actor_MoveTestsHandler_Neighbours::Get();
    bool const bNoPrompts = rxFacts.bIncapacitated || rxFacts.xFrame.eStance == ZT_ACTORSTANCE_PRONE;
    // Slots from ACTIVATION_AUTOMATIC on get no prompt here, while the tutorial loop further down
    // visits the whole slot array. A slot added to the enum is prompted or not according to its
    // place before or after that value.
    for (int eSlot = ACTIVATION_STANCE; eSlot < ACTIVATION_AUTOMATIC && !bNoPrompts; ++eSlot)
    {
        Slot const& rxSlot = m_axSlots[eSlot];
        if (rxSlot.eMove == MOVE_NONE)
            continue;   // nothing offered: last frame's prompt is not shown again
        if (eSlot == ACTIVATION_COVER && (rxFacts.bEmerged || rxFacts.bEmerging))
            continue;
        if (eSlot == ACTIVATION_CONTEXT && rxFacts.eTraversalState != 0)
            continue;
        // A local copy, because the move shown may differ from the move held: the slot stays as
        // the tests left it, and the tutorial pass reads it unchanged.
        int eMove = rxSlot.eMove;
        bool bKnockOut = false;
        // 999 is the guid that stands for no target; without a victim the melee move is shown as
        // it is and without the knock-out prompt.
        if (eSlot == ACTIVATION_MELEE && rxSlot.uTargetGuid != 999)
        {
            ZT_Actor_MoveTestsHandler_Neighbours::MeleeVictimPromptFacts const xVictim = rxNeighbours.GetMeleeVictimPromptFacts(rxSlot.uTargetGuid);
            // A victim already down has no back to attack, so the prompt becomes the front kill's.
            if (eMove == MOVE_MELEE_KILL_BACK && xVictim.bIncapacitated)
                eMove = MOVE_MELEE_KILL_FRONT;
            // Evaluated after the substitution above, on the move that will be shown. An
            // incapacitated victim rules the knock-out prompt out even when the melee is
            // non-lethal.
            bKnockOut = xVictim.bNonLethal && !xVictim.bIncapacitated && IsKnockOutMove(eMove);
        }
        rxNeighbours.ShowMovePrompt(*m_pxOwner, static_cast<unsigned int>(eMove), bKnockOut);
    }
    bool const bCampaign = ZT_Settings::GetGameMode() == GAMEMODE_CAMPAIGN;
    for (Slot const& rxSlot : m_axSlots)
    {
        // Reads the slot's own move, so a back kill that was prompted as a front kill still asks
        // for the back kill's tutorial. The campaign condition belongs to this move alone; the two
        // body moves ask in any game mode.
        if (rxSlot.eMove == MOVE_MELEE_KILL_BACK && bCampaign)
        {
            rxNeighbours.RequestTutorial(kuTutorialMeleeKillBack, false);
            rxNeighbours.RequestTutorial(kuTutorialMeleeKillBack, true);
        }
        else if (rxSlot.eMove == MOVE_SEARCH_CORPSE)
        {
            rxNeighbours.RequestTutorial(kuTutorialSearchCorpse, false);
            rxNeighbours.RequestTutorial(kuTutorialSearchCorpse, true);
        }
        else if (rxSlot.eMove == MOVE_GRAB_BODY)
        {
            rxNeighbours.RequestTutorial(kuTutorialGrabBody, false);
            rxNeighbours.RequestTutorial(kuTutorialGrabBody, true);
            // The follow-up tutorial is asked for with its first showing only, unlike the pairs
            // above.
            rxNeighbours.RequestTutorial(kuTutorialGrabBodyAfter, false);
        }
    }
}

void ZT_Actor_MoveTestsHandler_Neighbours::ShowMovePrompt(ZT_ClientEntity_Actor&, unsigned int uMove, bool bKnockOut)
{
    // The two prompts have separate setters and one call reaches exactly one of them, so a
    // knock-out move does not also set the ordinary action prompt.
    if (bKnockOut)
        ZT_Actor_HUDEventDisplays::SetKnockOutPromptIndex(uMove);
    else
        ZT_Actor_HUDEventDisplays::SetActionPromptIndex(uMove);
}

void ZT_Actor_MoveTestsHandler_Neighbours::RequestTutorial(unsigned int uTutorial, bool bSecondShowing)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(uTutorial, bSecondShowing, false);
}

ZT_Actor_MoveTestsHandler_Neighbours::MeleeVictimPromptFacts ZT_Actor_MoveTestsHandler_Neighbours::GetMeleeVictimPromptFacts(unsigned int uVictimGuid)
{
    MeleeVictimPromptFacts xFacts;
    // A guid that finds no actor leaves the facts at their defaults, so the caller needs no check
    // of its own.
    if (ZT_ClientEntity_Actor const* const pxVictim = ZT_ClientEntity_Actor::FindActor(uVictimGuid))
    {
        xFacts.bIncapacitated = pxVictim->IsIncapacitated();
        xFacts.bNonLethal = pxVictim->IsNonLethalMelee();
    }
    return xFacts;
}
