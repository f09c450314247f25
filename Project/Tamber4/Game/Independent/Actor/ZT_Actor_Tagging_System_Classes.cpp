// The entity classes the tagging line of sight may hit. The walk it asks
// visits the live server physical objects and keeps those whose class the
// game's line-of-sight table names taggable.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"

namespace ZT_Actor_Tagging_System_ClassesLocal
{
// Actors, traps, then the nine vehicle kinds (truck, tank, passenger car,
// armoured car, motorbike, half-track, Goliath, anti-gravity vehicle, gun
// emplacement).
constexpr unsigned short kausTaggable[] = {0x8001, 0x800D, 0x8016, 0x8017, 0x801D, 0x801E, 0x8028, 0x802B, 0x8037, 0x8042, 0x8043};
} // namespace ZT_Actor_Tagging_System_ClassesLocal

unsigned short const* ZT_Actor_Tagging_System::GetTaggableClasses(unsigned int& ruCount)
{
    using namespace ZT_Actor_Tagging_System_ClassesLocal;
    ruCount = static_cast<unsigned int>(sizeof kausTaggable / sizeof kausTaggable[0]);
    return kausTaggable;
}

void ZT_Actor_Tagging_System::RegisterTaggableClasses()
{
    unsigned int uCount = 0;
    unsigned short const* const pusClasses = GetTaggableClasses(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // Kinds another system registered for the class are kept.
        unsigned int const uKinds = ZT_LOS::GetEntityClassKinds(pusClasses[u]);
        unsigned int const uOwn = uKinds == ZT_LOS_KIND_OTHER ? 0u : uKinds;
        ZT_LOS::RegisterEntityClass(pusClasses[u], uOwn | ZT_LOS_KIND_TAGGABLE | (pusClasses[u] == 0x8001 ? ZT_LOS_KIND_ACTOR : 0u));
    }
}
