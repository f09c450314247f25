/*
 * Gathers collision-effect reports from several threads into one linked list whose nodes come from
 * a shared pool. Both AddReport overloads fill a record and hand it to Link, which copies it into
 * a pool node and pushes that on the front. An iterator's Start calls SortReports, which relinks
 * the list by content if anything was added since the last sort. Sorting and clearing take no
 * lock, so neither may overlap an addition, and clearing ends the use of pointers handed out
 * earlier.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"

#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <new>
#include <tuple>
#include <vector>

namespace Tolva_Physics_CollisionFX_Report_Local
{
namespace
{
std::atomic<Tolva_Physics_CollisionFX_Report*> s_pxFirstReport{nullptr};
// Cleared by every addition, set once the list is in content order.
std::atomic<bool> s_bSorted{true};

// Floats by their bits: a total order even for NaN, the same on every run.
uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

// Fields are compared from left to right. Bit order is fixed but not numeric: 1.0f is 0x3F800000
// and -1.0f is 0xBF800000, so -1.0f sorts after 1.0f. A new field in the record belongs here too,
// or reports that differ only in it would keep the order the threads gave them.
auto Key(const Tolva_Physics_CollisionFX_Report& r)
{
    return std::make_tuple(r.iFirstHandle, r.iSecondHandle, r.uEnvironmentFace, r.uFirstGuid, r.uSecondGuid,
                           Bits(r.position.x), Bits(r.position.y), Bits(r.position.z), Bits(r.normal.x),
                           Bits(r.normal.y), Bits(r.normal.z), Bits(r.velocity.x), Bits(r.velocity.y),
                           Bits(r.velocity.z));
}
} // namespace
} // namespace Tolva_Physics_CollisionFX_Report_Local

Tolva_Physics_NodePool& Tolva_Physics_CollisionFX_Report_System::GetPool()
{
    static Tolva_Physics_NodePool ls_xPool(32, sizeof(Tolva_Physics_CollisionFX_Report));
    return ls_xPool;
}

void Tolva_Physics_CollisionFX_Report_System::Initialise()
{
    Tolva_Physics_CollisionFX_Report_Local::s_pxFirstReport.store(nullptr);
    Tolva_Physics_CollisionFX_Report_Local::s_bSorted.store(true);
}

void Tolva_Physics_CollisionFX_Report_System::ClearAllReports()
{
    // Initialise has to follow, or the head would still point into the emptied pool.
    GetPool().ForceReset();
    Initialise();
}

Tolva_Physics_CollisionFX_Report* Tolva_Physics_CollisionFX_Report_System::GetFirstReport()
{
    return Tolva_Physics_CollisionFX_Report_Local::s_pxFirstReport.load(std::memory_order_acquire);
}

Tolva_Physics_CollisionFX_Report* Tolva_Physics_CollisionFX_Report_System::Link(const Tolva_Physics_CollisionFX_Report& rxFilled)
{
    using namespace Tolva_Physics_CollisionFX_Report_Local;
    void* p = GetPool().Allocate();
    if (!p)
        return nullptr;
    Tolva_Physics_CollisionFX_Report* pxReport = new (p) Tolva_Physics_CollisionFX_Report(rxFilled);
    s_bSorted.store(false, std::memory_order_relaxed);
    Tolva_Physics_CollisionFX_Report* pxHead = s_pxFirstReport.load(std::memory_order_relaxed);
    do
        pxReport->pxNext = pxHead;
    // A failed exchange loads the current head into pxHead, so the body sets pxNext again before
    // the next try. Release pairs with the acquire in GetFirstReport: whoever sees the new head
    // also sees the filled record.
    while (!s_pxFirstReport.compare_exchange_weak(pxHead, pxReport, std::memory_order_release,
                                                  std::memory_order_relaxed));
    return pxReport;
}

Tolva_Physics_CollisionFX_Report* Tolva_Physics_CollisionFX_Report_System::AddReport(
    const Tolva_AVector3& xPosition, const Tolva_AVector3& xVelocity, unsigned int uFirstGuid, int iFirstHandle,
    unsigned int uSecondGuid, int iSecondHandle, const Tolva_AVector3& xNormal)
{
    Tolva_Physics_CollisionFX_Report xReport;
    xReport.position = xPosition;
    xReport.velocity = xVelocity;
    xReport.normal = xNormal;
    xReport.uFirstGuid = uFirstGuid;
    xReport.iFirstHandle = iFirstHandle;
    xReport.uSecondGuid = uSecondGuid;
    xReport.iSecondHandle = iSecondHandle;
    return Link(xReport);
}

Tolva_Physics_CollisionFX_Report* Tolva_Physics_CollisionFX_Report_System::AddReport(
    const Tolva_AVector3& xPosition, const Tolva_AVector3& xVelocity, const Tolva_AVector3& xNormal,
    unsigned int uGuid, int iHandle, unsigned int uFace)
{
    Tolva_Physics_CollisionFX_Report* pxReport = AddReport(xPosition, xVelocity, uGuid, iHandle, 0u, -1, xNormal);
    // The node is already linked when its face is written, which holds only because nobody reads
    // or sorts the list during additions.
    if (pxReport)
        pxReport->uEnvironmentFace = uFace;
    return pxReport;
}

void Tolva_Physics_CollisionFX_Report_System::SortReports()
{
    using namespace Tolva_Physics_CollisionFX_Report_Local;
    if (s_bSorted.load(std::memory_order_relaxed))
        return;
    std::vector<Tolva_Physics_CollisionFX_Report*> xReports;
    for (Tolva_Physics_CollisionFX_Report* p = GetFirstReport(); p; p = p->pxNext)
        xReports.push_back(p);
    std::stable_sort(xReports.begin(), xReports.end(),
                     [](const Tolva_Physics_CollisionFX_Report* a, const Tolva_Physics_CollisionFX_Report* b) {
                         return Key(*a) < Key(*b);
                     });
    // Relinks from the back: with three reports i runs 2, 1, 0, so the last gets a null pxNext and
    // the first becomes the head. An empty list stores null.
    Tolva_Physics_CollisionFX_Report* pxNext = nullptr;
    for (size_t i = xReports.size(); i-- > 0;)
    {
        xReports[i]->pxNext = pxNext;
        pxNext = xReports[i];
    }
    s_pxFirstReport.store(pxNext, std::memory_order_release);
    s_bSorted.store(true, std::memory_order_relaxed);
}

void Tolva_Physics_CollisionFX_Report_Iterator::Start()
{
    Tolva_Physics_CollisionFX_Report_System::SortReports();
    m_pxCurrent = Tolva_Physics_CollisionFX_Report_System::GetFirstReport();
}
