#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObjectMovement_System.h"

#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"

#include <new>

ZT_PhysicalObjectMovement_System* ZT_PhysicalObjectMovement_System::Create(Tolva_ClientEntity_PhysicalObject* pxOwner)
{
    auto* const pxSystem = new (std::nothrow) ZT_PhysicalObjectMovement_System(pxOwner);
    if (!pxSystem)
        return nullptr;
    // The move enters the system's table itself, which owns it from then on.
    if (!new (std::nothrow) Tolva_Move_AnimTemplateAnim(*pxSystem))
    {
        delete pxSystem;
        return nullptr;
    }
    return pxSystem;
}
