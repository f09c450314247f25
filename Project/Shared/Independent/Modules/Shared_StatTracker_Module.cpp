/*
 * Puts a replaceable Store between the module and the statistics: StatisticsStore forwards each
 * call to the static functions of Shared_StatTracker, and GetStore answers whichever store
 * s_pxStore points at, so switching stores changes one pointer and no caller.
 */
#include "Project/Shared/Independent/Modules/Shared_StatTracker_Module.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"

namespace Shared_StatTracker_Module_Local
{
namespace
{
// The statistics store behind the module.
class StatisticsStore final : public Shared_StatTracker_Module::Store
{
public:
    void Initialise() override { Shared_StatTracker::Initialise(); }
    void Shutdown() override { Shared_StatTracker::Shutdown(); }
    void AddConsoleCmdsAndVars() override { Shared_StatTracker::AddConsoleCmdsAndVars(); }
    void RegisterEntityClasses() override { Shared_StatTracker::RegisterEntityClasses(); }
    void RegisterStaticMessages(Tolva_StaticMessageNodeTable& rxTable) override
    {
        Shared_StatTracker::RegisterStaticMessages(rxTable);
    }
    void SetCurrentLevel(unsigned int uLevelHash) override { Shared_StatTracker::SetCurrentLevel(uLevelHash); }
    void EndCurrentLevel(bool bCompleted) override { Shared_StatTracker::EndCurrentLevel(bCompleted); }
    bool MessageHandler(Tolva_Message const* pxMessage) override { return Shared_StatTracker::MessageHandler(pxMessage); }
    bool HasChanged() const override { return Shared_StatTracker::HasChanged(); }
};

Shared_StatTracker_Module::Store s_xDefaultStore;
StatisticsStore s_xStatisticsStore;
// Starts at the default store, so calls reach Shared_StatTracker only after SetStore is given the
// address of GetStatisticsStore's result.
Shared_StatTracker_Module::Store* s_pxStore = &s_xDefaultStore;
} // namespace
} // namespace Shared_StatTracker_Module_Local

void Shared_StatTracker_Module::SetStore(Store* pxStore)
{
    using namespace Shared_StatTracker_Module_Local;
    // Null goes back to the default store, which keeps s_pxStore non-null and lets GetStore
    // dereference it untested. Only the pointer is kept, so a store passed in must outlive its use
    // here.
    s_pxStore = pxStore ? pxStore : &s_xDefaultStore;
}

Shared_StatTracker_Module::Store& Shared_StatTracker_Module::GetStore()
{
    return *Shared_StatTracker_Module_Local::s_pxStore;
}

Shared_StatTracker_Module::Store& Shared_StatTracker_Module::GetStatisticsStore()
{
    return Shared_StatTracker_Module_Local::s_xStatisticsStore;
}
