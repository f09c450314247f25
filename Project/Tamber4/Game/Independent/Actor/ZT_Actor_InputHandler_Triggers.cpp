// ZT_Actor_InputHandler_Triggers.cpp: the input handler's default answers
// about the level's interaction triggers, the move tests' record of a press
// and the hands' part in it.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

// Appends to rapxOut without clearing it, so entries the caller already holds stay in front.
void ZT_Actor_InputHandler_Neighbours::GetInteractionTriggers(std::vector<ZT_ClientEntity_InteractionTrigger*>& rapxOut)
{
    ZT_ClientEntity_InteractionTrigger::GetList().ForEach([&](ZT_ClientEntity_InteractionTrigger* pxTrigger) {
        // Search triggers share this list, so they are filtered out by class ID.
        if (pxTrigger->GetClassID() != ZT_ClientEntity_SearchTrigger::kusClassID)
            rapxOut.push_back(pxTrigger);
    });
}

bool ZT_Actor_InputHandler_Neighbours::CanBeTriggered(ZT_ClientEntity_InteractionTrigger* pxTrigger)
{
    return pxTrigger && pxTrigger->CanBeTriggered();
}

int ZT_Actor_InputHandler_Neighbours::GetInteractionControlAction(ZT_ClientEntity_InteractionTrigger* pxTrigger, unsigned int uIndex)
{
    // The index is checked before the array is read: 0 and 1 reach an entry, while 2 or a null
    // trigger gives -1.
    return pxTrigger && uIndex < 2 ? pxTrigger->GetInteractions()[uIndex].iControlAction : -1;
}

bool ZT_Actor_InputHandler_Neighbours::IsInteractionDone(ZT_ClientEntity_InteractionTrigger* pxTrigger, unsigned int uIndex)
{
    // A null trigger counts as done. Any index other than 0 reads the second interaction, with no
    // upper bound check as in GetInteractionControlAction.
    return !pxTrigger || (uIndex == 0 ? pxTrigger->IsFirstDone() : pxTrigger->IsSecondDone());
}

void ZT_Actor_InputHandler_Neighbours::SetTriggered(ZT_ClientEntity_InteractionTrigger* pxTrigger, bool bSecond)
{
    if (pxTrigger)
        pxTrigger->SetTriggered(bSecond);
}

void ZT_Actor_InputHandler_Neighbours::OnInteractionTrigger(ZT_ClientEntity_Actor* pxActor)
{
    // The cast yields null when the handler is absent or of another type, and the press is then
    // dropped.
    auto* const pxTests = pxActor ? dynamic_cast<ZT_Actor_MoveTestsHandler*>(pxActor->GetHandler(ZT_ClientActor_HandlerKind::MoveTests)) : nullptr;
    // The handler keeps just one time, so a later press overwrites the earlier one.
    if (pxTests)
        pxTests->OnInteractionTrigger(Tolva_Timers::GetServerAbsoluteTime());
}

bool ZT_Actor_InputHandler_Neighbours::IsEquipmentCancellationRequested(ZT_ClientEntity_Actor* pxActor)
{
    // Without an actor or an item in slot 0 nothing can be cancelled, so the answer is false.
    return pxActor && pxActor->GetEquipment(0).Exists() && pxActor->GetEquipment(0).IsCancellationRequested();
}

bool ZT_Actor_InputHandler_Neighbours::CanInterruptItemUse(ZT_ClientEntity_Actor* pxActor)
{
    // The default is the reverse of the cancellation query: with no actor or no item in slot 0
    // there is nothing to interrupt, so the answer is true.
    return !pxActor || !pxActor->GetEquipment(0).Exists() || pxActor->GetEquipment(0).CanInterruptCurrent();
}
