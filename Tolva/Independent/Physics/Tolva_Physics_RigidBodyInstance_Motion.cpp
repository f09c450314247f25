// Rigid-body motion through one fixed step, sleep, and the contact flags
// that motion and contacts set.
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

namespace Tolva_Physics_RigidBodyInstance_Motion_Local
{
namespace
{
// cos 45 degrees: a normal this close to straight against gravity is a floor.
constexpr float fFLOOR_COSINE = 0.70710677f;
} // namespace
} // namespace Tolva_Physics_RigidBodyInstance_Motion_Local

void Tolva_Physics_RigidBodyInstance::RegisterCollision(const Tolva_AVector3& rxNormal)
{
    using namespace Tolva_Physics_RigidBodyInstance_Motion_Local;
    uint32_t uFlags = uFLAG_HAS_HIT_SOMETHING;
    if (rxNormal.Dot(GetGravityDirection()) < -fFLOOR_COSINE)
        uFlags |= uFLAG_IN_CONTACT_WITH_FLOOR | uFLAG_SUPPORTED;
    OrFlags(uFlags);
}
