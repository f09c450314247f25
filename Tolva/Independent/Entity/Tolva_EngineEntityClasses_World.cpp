/*
 * Tells the entity class registry how to create the world-control classes, each under its
 * identifier and name. Only addresses of functions are passed, so no entity is created here. The
 * conveyor is the one class registered for the client as well as the server, and the actor
 * controller is the one that also supplies a field registration function.
 */
#include "Tolva/Independent/Entity/Tolva_EngineEntityClasses_World.h"

#include "Tolva/Independent/Entity/ActorController/Tolva_ServerEntity_ActorController.h"
#include "Tolva/Independent/Entity/Constraints/Tolva_ServerEntity_Physics_Constraint.h"
#include "Tolva/Independent/Entity/ForceField/Tolva_ServerEntity_ForceField_Conveyor.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Teleport/Tolva_ServerEntity_Teleporter.h"

void Tolva_EngineEntityClasses_World::Register()
{
    using Registry = Tolva_EntityClass_Registry;
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_Teleporter::kusClassID, Tolva_ServerEntity_Teleporter::kszClassName,
                                         &Tolva_ServerEntity_Teleporter::Create, nullptr);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_TeleportDestination::kusClassID,
                                         Tolva_ServerEntity_TeleportDestination::kszClassName,
                                         &Tolva_ServerEntity_TeleportDestination::Create, nullptr);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_ForceField_Conveyor::kusClassID,
                                         Tolva_ServerEntity_ForceField_Conveyor::kszClassName,
                                         &Tolva_ServerEntity_ForceField_Conveyor::Create, nullptr);
    // The client entry reuses the server class's identifier and name, so both sides know the
    // conveyor by the same pair. The client object is a different type, made through
    // CreateFromCreateMessage; the slots on either side of that function stay null.
    Registry::RegisterEntityClass_Client(Tolva_ServerEntity_ForceField_Conveyor::kusClassID,
                                         Tolva_ServerEntity_ForceField_Conveyor::kszClassName, nullptr,
                                         &Tolva_ClientEntity_ForceField_Conveyor::CreateFromCreateMessage, nullptr, false);
    // The one-body and two-body constraints are separate classes with their own identifiers and
    // Create functions, so neither registration covers the other.
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_Physics_Constraint_OneBody::kusClassID,
                                         Tolva_ServerEntity_Physics_Constraint_OneBody::kszClassName,
                                         &Tolva_ServerEntity_Physics_Constraint_OneBody::Create, nullptr);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_Physics_Constraint_TwoBody::kusClassID,
                                         Tolva_ServerEntity_Physics_Constraint_TwoBody::kszClassName,
                                         &Tolva_ServerEntity_Physics_Constraint_TwoBody::Create, nullptr);
    // The last argument names the function that registers the fields of this class's client update
    // message; the other server registrations here pass null in that place.
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_ActorController::kusClassID,
                                         Tolva_ServerEntity_ActorController::kszClassName,
                                         &Tolva_ServerEntity_ActorController::Create,
                                         &Tolva_Msg_ActorController_ClientUpdate::RegisterFields);
}
