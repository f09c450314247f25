#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

#include <new>

Tolva_Entity_Server* ZT_ServerEntity_PhysicalObject::Create(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_PhysicalObject(kusClassID, uGuid);
}
