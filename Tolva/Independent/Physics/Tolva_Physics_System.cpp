#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cmath>

namespace Tolva_Physics_System_Local
{
namespace
{
const Tolva_AVector3 g_xGravityDirection(0.0f, 1.0f, 0.0f);
} // namespace
} // namespace Tolva_Physics_System_Local

void Tolva_Physics_System::Initialise()
{
    Tolva_Physics_RigidBodyInstance::Initialise();
    Tolva_Physics_Ragdoll_System::Initialise();
}

void Tolva_Physics_System::Reset()
{
    Tolva_Physics_RigidBodyInstance::Reset();
    Tolva_Physics_Ragdoll_System::Reset();
}

void Tolva_Physics_System::Shutdown()
{
    Tolva_Physics_RigidBodyInstance::Shutdown();
    Tolva_Physics_Ragdoll_System::Shutdown();
}

const Tolva_AVector3& Tolva_Physics_System::GetGravityDirection()
{
    return Tolva_Physics_System_Local::g_xGravityDirection;
}

void Tolva_Physics_System::SetGameTimeScale(float fScale)
{
    if (!std::isfinite(fScale))
        return;
    s_fGameTimeScale = fScale < 0.0f ? 0.0f : (fScale > 1.0f ? 1.0f : fScale);
}
