#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Placeholder.h"

namespace Tolva_PhysicalObject_Placeholder_Local
{
namespace
{
Tolva_PhysicalObject_Placeholder g_xNothing;
Tolva_PhysicalObject_Placeholder* g_pxInstalled = &g_xNothing;
} // namespace
} // namespace Tolva_PhysicalObject_Placeholder_Local

bool Tolva_PhysicalObject_Placeholder::TeleportServerObject(unsigned int, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&)
{
    return false;
}

bool Tolva_PhysicalObject_Placeholder::TeleportClientObject(unsigned int, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&)
{
    return false;
}

bool Tolva_PhysicalObject_Placeholder::FindServerObjectPhysicsHandle(unsigned int, int& riHandle)
{
    riHandle = -1;
    return false;
}

bool Tolva_PhysicalObject_Placeholder::IsServerContainer(unsigned int) { return false; }

void Tolva_PhysicalObject_Placeholder::AddConstraintToContainer(unsigned int, unsigned int) {}

int Tolva_PhysicalObject_Placeholder::GetContainerPhysicsHandleForMeshGroup(unsigned int, unsigned int, unsigned int)
{
    return -1;
}

void Tolva_PhysicalObject_Placeholder::Set(Tolva_PhysicalObject_Placeholder* pxPlaceholder)
{
    using namespace Tolva_PhysicalObject_Placeholder_Local;
    g_pxInstalled = pxPlaceholder ? pxPlaceholder : &g_xNothing;
}

Tolva_PhysicalObject_Placeholder& Tolva_PhysicalObject_Placeholder::Get()
{
    return *Tolva_PhysicalObject_Placeholder_Local::g_pxInstalled;
}
