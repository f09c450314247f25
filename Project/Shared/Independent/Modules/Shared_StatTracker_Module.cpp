#include "Project/Shared/Independent/Modules/Shared_StatTracker_Module.h"

namespace Shared_StatTracker_Module_Local
{
namespace
{
Shared_StatTracker_Module::Store s_xDefaultStore;
Shared_StatTracker_Module::Store* s_pxStore = &s_xDefaultStore;
} // namespace
} // namespace Shared_StatTracker_Module_Local

void Shared_StatTracker_Module::SetStore(Store* pxStore)
{
    using namespace Shared_StatTracker_Module_Local;
    s_pxStore = pxStore ? pxStore : &s_xDefaultStore;
}

Shared_StatTracker_Module::Store& Shared_StatTracker_Module::GetStore()
{
    return *Shared_StatTracker_Module_Local::s_pxStore;
}
