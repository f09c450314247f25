/*
 * Enters the volume entity classes in the static entity class registry, giving each a class id, a
 * name and a creation function.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Classes.h"

#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ClientEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_ProxyVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_WaypointBlockerVolume.h"

void Tolva_Volume_Classes::RegisterEntityClasses()
{
    using Registry = Tolva_EntityClass_Registry;
    using CreateFn = Tolva_Entity_Server* (*)(unsigned int);
    // The cast accepts only a Create with exactly this signature, picking it out if the name is
    // overloaded; a Create returning a derived pointer type would not compile here.
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_ProxyVolume::kusClassID, "TolvaEntityClass_ProxyVolume",
                                         static_cast<CreateFn>(&Tolva_ServerEntity_ProxyVolume::Create), nullptr);
    Registry::RegisterEntityClass_Server(Tolva_ServerEntity_WaypointBlockerVolume::kusClassID,
                                         Tolva_ServerEntity_WaypointBlockerVolume::kszClassName,
                                         static_cast<CreateFn>(&Tolva_ServerEntity_WaypointBlockerVolume::Create), nullptr);
    // The client entity is registered under the server trigger's class id, so both halves share
    // one id, and it is built from a create message instead of a bare unsigned int.
    Registry::RegisterEntityClass_Client(Tolva_ServerEntity_VolumeTrigger::kusClassID, "TolvaEntityClass_VolumeTrigger", nullptr,
                                         &Tolva_ClientEntity_VolumeTrigger::CreateFromCreateMessage, nullptr, false);
}
