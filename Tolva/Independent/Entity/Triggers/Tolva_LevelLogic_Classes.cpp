/*
 * Start-up registration that tells the entity class registry how to make eight server-side
 * level-logic classes. Each entry ties a class id and a name to a factory that takes a guid; no
 * entity is created here. The action trigger also needs its message handler installed, which is
 * done last.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogic_Classes.h"

#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ClockTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_CountedTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LogicTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ProxyTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SplitterBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimeTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"

void Tolva_LevelLogic_Classes::RegisterEntityClasses()
{
    using Registry = Tolva_EntityClass_Registry;
    // The id comes from the class's own constant, so a change there carries over to its entry.
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_TimeTrigger::kusClassID, "TolvaEntityClass_TimeTrigger",
                                         &Tolva_ServerEntity_TimeTrigger::Create, nullptr);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_SplitterBlock::kusClassID, "TolvaEntityClass_SplitterBlock",
                                         &Tolva_ServerEntity_SplitterBlock::Create, nullptr);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_CountedTrigger::kusClassID, "TolvaEntityClass_CountedTrigger",
                                         &Tolva_ServerEntity_CountedTrigger::Create, nullptr);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_ClockTrigger::kusClassID, "TolvaEntityClass_ClockTrigger",
                                         &Tolva_ServerEntity_ClockTrigger::Create, nullptr);
    // The cast spells out the signature wanted from Create, one guid in and a Tolva_Entity_Server
    // pointer out, so no other overload can be taken and a changed signature fails to compile
    // here.
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_LogicTrigger::kusClassID, "TolvaEntityClass_LogicTrigger",
                                         static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&Tolva_ServerEntity_LogicTrigger::Create),
                                         nullptr);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_TimelineTrigger::kusClassID, "TolvaEntityClass_TimelineTrigger",
                                         &Tolva_ServerEntity_TimelineTrigger::Create, nullptr);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_ProxyTrigger::kusClassID, "TolvaEntityClass_ProxyTrigger",
                                         static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&Tolva_ServerEntity_ProxyTrigger::Create),
                                         nullptr);
    // This literal equals kszClassName, which RegisterClass passes for the same id; a rename has
    // to be made in both places.
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_ActionTrigger::kusClassID, "TolvaEntityClass_ActionTrigger",
                                         &Tolva_ServerEntity_ActionTrigger::Create, nullptr);
    // The class entry alone only lets the trigger be created. Without this handler, a key sent by
    // a client would not reach TriggerAction on the server.
    Tolva_ServerEntity_ActionTrigger::RegisterMessageHandlers();
}
