#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Neighbours.h"

namespace Tolva_DynamicLight_Neighbours_Local
{
namespace
{
Tolva_DynamicLight_Neighbours g_xNothing;
Tolva_DynamicLight_Neighbours* g_pxInstalled = &g_xNothing;
} // namespace
} // namespace Tolva_DynamicLight_Neighbours_Local

int Tolva_DynamicLight_Neighbours::CreateCorona() { return -1; }

void Tolva_DynamicLight_Neighbours::DestroyCorona(int& riIndex) { riIndex = -1; }

Tolva_Corona* Tolva_DynamicLight_Neighbours::GetCorona(int) { return nullptr; }

bool Tolva_DynamicLight_Neighbours::HasClientLightShaft(unsigned int) { return false; }

void Tolva_DynamicLight_Neighbours::AttachLightShaftToLight(unsigned int, unsigned int) {}

void Tolva_DynamicLight_Neighbours::DetachLightShaftFromLight(unsigned int) {}

void Tolva_DynamicLight_Neighbours::PlaceLightShaft(unsigned int, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&) {}

void Tolva_DynamicLight_Neighbours::SetLightShaftVisible(unsigned int, bool) {}

void Tolva_DynamicLight_Neighbours::SetLightShaftColour(unsigned int, Tolva_RGBA const&) {}

void Tolva_DynamicLight_Neighbours::SetServerLightShaftLight(unsigned int, unsigned int) {}

bool Tolva_DynamicLight_Neighbours::FindAttachment(unsigned int, Attachment&) { return false; }

bool Tolva_DynamicLight_Neighbours::GetMarkerLocation(unsigned int, unsigned int, Tolva_Vector_3&, Tolva_Matrix_3x3&)
{
    return false;
}

bool Tolva_DynamicLight_Neighbours::AreAllEntitiesBeingDestroyed() { return false; }

void Tolva_DynamicLight_Neighbours::Set(Tolva_DynamicLight_Neighbours* pxNeighbours)
{
    using namespace Tolva_DynamicLight_Neighbours_Local;
    g_pxInstalled = pxNeighbours ? pxNeighbours : &g_xNothing;
}

Tolva_DynamicLight_Neighbours& Tolva_DynamicLight_Neighbours::Get()
{
    return *Tolva_DynamicLight_Neighbours_Local::g_pxInstalled;
}
