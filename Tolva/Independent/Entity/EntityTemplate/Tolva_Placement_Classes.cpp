/*
 * Hands the registry a Create function for each class, so that an entity can be made later from
 * its class id and a guid alone.
 */
#include "Tolva/Independent/Entity/EntityTemplate/Tolva_Placement_Classes.h"

#include "Tolva/Independent/Entity/EntityTemplate/Tolva_ServerEntity_Template.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"
#include "Tolva/Independent/Entity/Profile/Tolva_ServerEntity_ProfilePoint.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"

void Tolva_Placement_Classes::RegisterEntityClasses()
{
    using Registry = Tolva_EntityClass_Registry;
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_StartPoint::kusClassID, "TolvaEntityClass_StartPoint",
                                         &Tolva_ServerEntity_StartPoint::Create, nullptr);
    Registry::RegisterEntityClass_Client(Tolva_ClientEntity_StartPoint::kusClassID, "TolvaEntityClass_StartPoint", nullptr, nullptr,
                                         &Tolva_ClientEntity_StartPoint::Create, false);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_ProfilePoint::kusClassID, "TolvaEntityClass_ProfilePoint",
                                         &Tolva_ServerEntity_ProfilePoint::Create, nullptr);
    // The id, the name text and the Create function are the same as in
    // Tolva_ServerEntity_Template::RegisterClass, so a change to one of the two registrations has
    // to be made in the other as well.
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_Template::kusClassID, "Template Instance", &Tolva_ServerEntity_Template::Create,
                                         nullptr);
}
