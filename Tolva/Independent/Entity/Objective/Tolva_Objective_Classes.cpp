/*
 * Registers the server and client factories of the objective and the objective marker with the
 * entity class registry. Server halves are made from a guid, client halves from a create message.
 */
#include "Tolva/Independent/Entity/Objective/Tolva_Objective_Classes.h"

#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"

void Tolva_Objective_Classes::RegisterEntityClasses()
{
    using Registry = Tolva_EntityClass_Registry;
    // Casting to this type selects the Create that takes only a guid; the marker also has one that
    // reads a record stream, so its bare name would be ambiguous.
    typedef Tolva_Entity_Server* (*ServerFactory)(unsigned int);
    // The objective supplies a function that registers its message fields; the marker passes null
    // in that place.
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_Objective::kusClassID, "TolvaEntityClass_Objective",
                                         static_cast<ServerFactory>(&Tolva_ServerEntity_Objective::Create),
                                         &Tolva_Message_Objective_ClientUpdate::RegisterFields);
    Registry::RegisterEntityClass_Client(Tolva_ClientEntity_Objective::kusClassID, "TolvaEntityClass_Objective", nullptr,
                                         &Tolva_ClientEntity_Objective::CreateFromCreateMessage, nullptr, true);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_ObjectiveMarker::kusClassID, "TolvaEntityClass_ObjectiveMarker",
                                         static_cast<ServerFactory>(&Tolva_ServerEntity_ObjectiveMarker::Create), nullptr);
    Registry::RegisterEntityClass_Client(Tolva_ClientEntity_ObjectiveMarker::kusClassID, "TolvaEntityClass_ObjectiveMarker", nullptr,
                                         &Tolva_ClientEntity_ObjectiveMarker::CreateFromCreateMessage, nullptr, true);
}
