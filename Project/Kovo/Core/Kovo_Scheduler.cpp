/*
 * Runs registered callbacks from a vector of slots whose index is both the running order and the
 * low half of a handle. Register and RegisterInSlot choose a slot and Fill writes it; Find turns a
 * handle back into its slot and stands in front of every call that takes one. Update hands the
 * time step to the slots through Visit, which decides whether a callback is due. Slots are freed
 * by emptying them, not by shrinking the vector, so indices and generations outlive a
 * registration.
 */
#include "Project/Kovo/Core/Kovo_Scheduler.h"

#include <chrono>

namespace Kovo_Scheduler_Local
{
namespace
{
// Slot index in the low 16 bits, generation above (kept below 0x7FFF so a
// handle is never negative).
int MakeHandle(unsigned int uSlot, unsigned short usGeneration)
{
    // Slot 5 with generation 2 gives 0x20005, or 131077.
    return static_cast<int>((static_cast<unsigned int>(usGeneration & 0x7FFFu) << 16) | uSlot);
}

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace
} // namespace Kovo_Scheduler_Local

Kovo_Scheduler::Kovo_Scheduler() : m_pfnClock(&Kovo_Scheduler_Local::SteadySeconds) {}

void Kovo_Scheduler::SetClock(Clock pfnClock)
{
    m_pfnClock = pfnClock ? pfnClock : &Kovo_Scheduler_Local::SteadySeconds;
}

Kovo_Scheduler::Slot* Kovo_Scheduler::Find(int iHandle)
{
    return const_cast<Slot*>(static_cast<Kovo_Scheduler const*>(this)->Find(iHandle));
}

Kovo_Scheduler::Slot const* Kovo_Scheduler::Find(int iHandle) const
{
    if (iHandle < 0)
        return nullptr;
    unsigned int const uSlot = static_cast<unsigned int>(iHandle) & 0xFFFFu;
    unsigned short const usGeneration = static_cast<unsigned short>(static_cast<unsigned int>(iHandle) >> 16);
    if (uSlot >= m_axSlots.size())
        return nullptr;
    Slot const& rxSlot = m_axSlots[uSlot];
    // The slot counts its generation in 16 bits and the handle carries 15, so the top bit is
    // masked off before they are compared.
    return rxSlot.m_pfnCallback && (rxSlot.m_usGeneration & 0x7FFFu) == usGeneration ? &rxSlot : nullptr;
}

int Kovo_Scheduler::Register(Callback pfnCallback, void* pUser, float fPeriod)
{
    if (!pfnCallback)
        return -1;
    unsigned int uSlot = 0;
    while (uSlot < m_axSlots.size() && (m_axSlots[uSlot].m_pfnCallback || m_axSlots[uSlot].m_bReserved))
        ++uSlot;
    if (uSlot == m_axSlots.size())
    {
        if (uSlot >= kuMaxRegistrations)
            return -1;
        m_axSlots.emplace_back();
    }
    return Fill(uSlot, pfnCallback, pUser, fPeriod);
}

int Kovo_Scheduler::RegisterInSlot(Callback pfnCallback, void* pUser, float fPeriod, unsigned int uSlot)
{
    if (!pfnCallback)
        return -1;
    // A reserved slot is not refused here: this is the call the reservation waits for, and Fill
    // then lifts it.
    if (uSlot >= kuMaxRegistrations || (uSlot < m_axSlots.size() && m_axSlots[uSlot].m_pfnCallback))
        return Register(pfnCallback, pUser, fPeriod);
    // The slots up to it stand free for the registrations still to come.
    if (uSlot >= m_axSlots.size())
        m_axSlots.resize(uSlot + 1);
    return Fill(uSlot, pfnCallback, pUser, fPeriod);
}

bool Kovo_Scheduler::ReserveSlot(unsigned int uSlot)
{
    if (uSlot >= kuMaxRegistrations)
        return false;
    if (uSlot >= m_axSlots.size())
        m_axSlots.resize(uSlot + 1);
    m_axSlots[uSlot].m_bReserved = true;
    return true;
}

void Kovo_Scheduler::ReleaseSlot(unsigned int uSlot)
{
    if (uSlot < m_axSlots.size())
        m_axSlots[uSlot].m_bReserved = false;
}

unsigned int Kovo_Scheduler::GetNumReservedSlots() const
{
    unsigned int uReserved = 0;
    for (Slot const& rxSlot : m_axSlots)
        uReserved += rxSlot.m_bReserved ? 1u : 0u;
    return uReserved;
}

int Kovo_Scheduler::Fill(unsigned int uSlot, Callback pfnCallback, void* pUser, float fPeriod)
{
    Slot& rxSlot = m_axSlots[uSlot];
    rxSlot.m_bReserved = false;
    rxSlot.m_pfnCallback = pfnCallback;
    rxSlot.m_pUser = pUser;
    // With a period of 0 the slot is due at every Update, since the time gathered is not below it.
    rxSlot.m_fPeriod = fPeriod > 0.0f ? fPeriod : 0.0f;
    rxSlot.m_fSinceLast = 0.0f;
    rxSlot.m_bRequested = false;
    ++m_uCount;
    return Kovo_Scheduler_Local::MakeHandle(uSlot, rxSlot.m_usGeneration);
}

int Kovo_Scheduler::GetSlot(int iHandle) const
{
    return Find(iHandle) ? static_cast<int>(static_cast<unsigned int>(iHandle) & 0xFFFFu) : -1;
}

bool Kovo_Scheduler::Unregister(int iHandle)
{
    Slot* pxSlot = Find(iHandle);
    if (!pxSlot)
        return false;
    // The new generation makes the old handle fail in Find. It and the reservation are saved first
    // because the assignment below resets the whole slot.
    unsigned short const usGeneration = static_cast<unsigned short>(pxSlot->m_usGeneration + 1u);
    bool const bReserved = pxSlot->m_bReserved;
    *pxSlot = Slot();
    pxSlot->m_usGeneration = usGeneration;
    pxSlot->m_bReserved = bReserved;
    --m_uCount;
    return true;
}

bool Kovo_Scheduler::RequestUpdate(int iHandle)
{
    Slot* pxSlot = Find(iHandle);
    if (!pxSlot)
        return false;
    pxSlot->m_bRequested = true;
    return true;
}

bool Kovo_Scheduler::GetPhase(int iHandle, float& rfSinceLast, bool& rbRequested) const
{
    Slot const* pxSlot = Find(iHandle);
    if (!pxSlot)
        return false;
    rfSinceLast = pxSlot->m_fSinceLast;
    rbRequested = pxSlot->m_bRequested;
    return true;
}

bool Kovo_Scheduler::SetPhase(int iHandle, float fSinceLast, bool bRequested)
{
    Slot* pxSlot = Find(iHandle);
    if (!pxSlot)
        return false;
    pxSlot->m_fSinceLast = fSinceLast;
    pxSlot->m_bRequested = bRequested;
    return true;
}

Kovo_Scheduler::Visited Kovo_Scheduler::Visit(unsigned int uSlot, float fTimeStep, bool bRun)
{
    // By index: a callback may add slots (the vector may move) or free its own.
    if (!m_axSlots[uSlot].m_pfnCallback)
        return NOT_DUE;
    // Time is added before the due test and kept when the slot does not run. With a period of 0.1
    // and steps of 0.04 the sums are 0.04, 0.08 and 0.12, so the third step runs the callback with
    // 0.12 and the count restarts from 0.
    m_axSlots[uSlot].m_fSinceLast += fTimeStep;
    if (!m_axSlots[uSlot].m_bRequested && m_axSlots[uSlot].m_fSinceLast < m_axSlots[uSlot].m_fPeriod)
        return NOT_DUE;
    if (!bRun)
        return PASSED_OVER;
    float const fElapsed = m_axSlots[uSlot].m_fSinceLast;
    // Both are cleared before the call, so a RequestUpdate the callback makes for itself holds for
    // the next Update. After the call the slot may belong to another registration and is left
    // alone.
    m_axSlots[uSlot].m_fSinceLast = 0.0f;
    m_axSlots[uSlot].m_bRequested = false;
    ++m_uCallsMade;
    m_axSlots[uSlot].m_pfnCallback(m_axSlots[uSlot].m_pUser, fElapsed);
    return RAN;
}

// A slot is visited at most once: with five slots and a start of 3 the order is 3, 4, 0, 1, 2.
void Kovo_Scheduler::Update(float fTimeStep, bool bApplyBudget)
{
    bool const bBudget = bApplyBudget && m_fTimeBudget > 0.0f;
    double const dStart = bBudget ? m_pfnClock() : 0.0;
    // From the first slot to the end (slots a callback adds there are
    // visited too), then round from slot 0; once the budget is spent every
    // slot still gets the step but none runs.
    unsigned int const uFirst = m_uFirstSlot < m_axSlots.size() ? m_uFirstSlot : 0u;
    bool bRun = true;
    bool bCut = false;
    for (unsigned int uPass = 0; uPass < 2; ++uPass)
        for (unsigned int u = uPass ? 0u : uFirst; u < (uPass ? uFirst : m_axSlots.size()); ++u)
        {
            Visited const eVisited = Visit(u, fTimeStep, bRun);
            // The clock is read only after a callback has run, so the first due one runs however
            // small the budget is.
            if (eVisited == RAN && bBudget && m_pfnClock() - dStart >= m_fTimeBudget)
            {
                bRun = false;
                // The start moves only when the budget runs out; an Update that stays within it
                // leaves the start where it was.
                m_uFirstSlot = u + 1;
            }
            // Spending the budget on the last due callback is not a cut; a due slot must have been
            // passed over.
            bCut |= eVisited == PASSED_OVER;
        }
    m_uBudgetCuts += bCut ? 1u : 0u;
}

// Empties slots in place to keep their generations, so handles from before are still refused. The
// clock, the budget and the statistics stay.
void Kovo_Scheduler::Clear()
{
    for (Slot& rxSlot : m_axSlots)
    {
        rxSlot.m_bReserved = false;
        if (rxSlot.m_pfnCallback)
        {
            unsigned short const usGeneration = static_cast<unsigned short>(rxSlot.m_usGeneration + 1u);
            rxSlot = Slot();
            rxSlot.m_usGeneration = usGeneration;
        }
    }
    m_uCount = 0;
    m_uFirstSlot = 0;
}
