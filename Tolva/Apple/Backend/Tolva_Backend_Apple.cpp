#include "Tolva/Apple/Backend/Tolva_Backend_Apple.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

namespace Tolva_Backend_Apple_Local
{
namespace
{
// Registered here, beside the platform operations the backend front calls,
// so that the registration is linked wherever the front is.
Tolva_AbstractClassFactory_CreationFunctor<Tolva_Backend_Apple, Tolva_Backend_API> const
    s_xCreationFunctor(Tolva_Backend_API::GetClassFactory(), Tolva_Backend_Apple::kuClassHash);
}  // namespace
}  // namespace Tolva_Backend_Apple_Local

bool Tolva_Backend::Platform_CreateSingleInstanceMutex() { return true; }

void Tolva_Backend::Platform_DestroySingleInstanceMutex() {}
