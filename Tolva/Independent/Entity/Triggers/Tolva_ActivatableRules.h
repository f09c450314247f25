#pragma once
// The message and update rules that the server and client halves of
// activatables and triggers share (T: a half with the activatable hooks;
// for UpdateTrigger also ShouldTrigger and ShouldUnTrigger).
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace Tolva_ActivatableRules
{
inline bool IsSwallowingMessages(Tolva_Entity const& rxEntity)
{
    return rxEntity.IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
}

// True when the message was dealt with here: swallowed while destroyed or
// while every entity is destroyed; 10 and 5 call OnUnTrigger / OnTrigger
// while active; 2 calls OnDestruction, then sets the entity inactive. False
// leaves the message (null too) to the half's base.
template <class T>
bool HandleMessage(T& rxEntity, Tolva_Message const* pxMessage)
{
    if (IsSwallowingMessages(rxEntity))
        return true;
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_ServerEntity_Activatable::kusMsgUnTrigger:
        if (rxEntity.IsEntityActive())
            rxEntity.OnUnTrigger();
        return true;
    case Tolva_ServerEntity_Activatable::kusMsgTrigger:
        if (rxEntity.IsEntityActive())
            rxEntity.OnTrigger();
        return true;
    case Tolva_Entity::kusMsgDestroy:
        rxEntity.OnDestruction();
        rxEntity.SetEntityActive(false);
        return true;
    default:
        return false;
    }
}

// Nothing while destroyed, while every entity is destroyed or while
// inactive; else OnTrigger when ShouldTrigger, otherwise OnUnTrigger when
// ShouldUnTrigger. No latch.
template <class T>
void UpdateTrigger(T& rxTrigger)
{
    if (IsSwallowingMessages(rxTrigger) || !rxTrigger.IsEntityActive())
        return;
    if (rxTrigger.ShouldTrigger())
        rxTrigger.OnTrigger();
    else if (rxTrigger.ShouldUnTrigger())
        rxTrigger.OnUnTrigger();
}
} // namespace Tolva_ActivatableRules
