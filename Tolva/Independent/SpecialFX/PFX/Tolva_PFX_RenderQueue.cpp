/*
 * Keeps two per-frame draw lists that update tasks fill without locks. Sources in the first are
 * sorted by key and draw themselves: Render draws the ordinary ones and leaves the heat-haze ones
 * at the front of the array for RenderHeatHaze, so it has to run first. The second links runs of
 * mesh particles into one list per skin, gives each run its instance slots and has the hooks write
 * and draw them. In both, the atomic count that hands out entries may pass the capacity, so
 * drawing clamps it.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"

#include <algorithm>

namespace
{
inline uint32_t RenderQueue_Class(TOLVA_TRANSLUCENCY_MODE eMode)
{
    if (static_cast<uint32_t>(eMode) == 11u)
        return Tolva_PFX_RenderQueue::kuClassHeatHaze;
    return static_cast<uint32_t>(eMode) == 0u ? 1u : 0u;
}
} // namespace

Tolva_PFX_RenderQueue::Tolva_PFX_RenderQueue(uint32_t uCapacity)
    : m_axEntries(std::make_unique<Tolva_PFX_RenderQueue_Entry[]>(uCapacity)), m_uCapacity(uCapacity)
{
}

void Tolva_PFX_RenderQueue::AddToQueue(Tolva_PFX_Source* pxSource, uint32_t uSourceIndex, bool bDistanceSort)
{
    if (!pxSource)
        return;
    uint32_t const uSlot = m_uCount.fetch_add(1, std::memory_order_relaxed);
    if (uSlot >= m_uCapacity)
        return;
    m_axEntries[uSlot] = {pxSource, pxSource->GetRenderSortKey(uSourceIndex, bDistanceSort)};
}

uint32_t Tolva_PFX_RenderQueue::GetDistanceStep(float fDistance)
{
    // The negated test sends a distance that is not a number to the furthest step, so it never
    // reaches the integer cast.
    if (!(fDistance < kfMaxSortDistance))
        return kuMaxDistanceStep;
    if (!(fDistance > 0.0f))
        return 0;
    // 2,500 m gives 0.25 x 4,194,303, cut to step 1,048,575.
    return static_cast<uint32_t>(fDistance * 0.0001f * static_cast<float>(kuMaxDistanceStep));
}

uint32_t Tolva_PFX_RenderQueue::CalculateSortKey_NoDistance(TOLVA_TRANSLUCENCY_MODE eMode, int, uint32_t uSourceIndex, uint32_t, bool)
{
    // Bits 8 to 29 stay 0 for CalculateSortKey to fill. Mode 0 with source index 3 gives
    // 0x400000FC; a lower index makes a larger key and draws earlier.
    return (RenderQueue_Class(eMode) << 30) | (255u - std::min(uSourceIndex, 255u));
}

uint32_t Tolva_PFX_RenderQueue::CalculateSortKey(Tolva_Vector_3 const& rxPosition, TOLVA_TRANSLUCENCY_MODE eMode, int iTexture,
                                                 uint32_t uSourceIndex, uint32_t uRenderType, bool bFlag)
{
    float const fDistance =
        uRenderType == 2 ? rxPosition.Magnitude() : (rxPosition - Tolva_Camera::GetCameraStorage(0).m_xPosition).Magnitude();
    // The step has at most 22 bits, so it ends below the class bits; within a class, further
    // sources draw first.
    return CalculateSortKey_NoDistance(eMode, iTexture, uSourceIndex, uRenderType, bFlag) | (GetDistanceStep(fDistance) << 8);
}

// Larger keys come first. Equal keys fall back to the source address, through std::less because a
// plain < on unrelated pointers has no guaranteed order.
int Tolva_PFX_RenderQueue::CompareEntries(Tolva_PFX_RenderQueue_Entry const& rxA, Tolva_PFX_RenderQueue_Entry const& rxB)
{
    if (rxA.m_uSortKey != rxB.m_uSortKey)
        return rxA.m_uSortKey > rxB.m_uSortKey ? -1 : 1;
    if (rxA.m_pxSource == rxB.m_pxSource)
        return 0;
    return std::less<Tolva_PFX_Source const*>()(rxA.m_pxSource, rxB.m_pxSource) ? -1 : 1;
}

void Tolva_PFX_RenderQueue::Render()
{
    uint32_t uCount = std::min(GetCount(), m_uCapacity);
    if (uCount == 0)
        return;
    std::sort(m_axEntries.get(), m_axEntries.get() + uCount,
              [](Tolva_PFX_RenderQueue_Entry const& rxA, Tolva_PFX_RenderQueue_Entry const& rxB) { return CompareEntries(rxA, rxB) < 0; });
    // The sort puts heat haze in one run at the front; its length is also the index of the first
    // source to draw now.
    uint32_t uHeatHaze = 0;
    while (uHeatHaze < uCount && (m_axEntries[uHeatHaze].m_uSortKey >> 30) == kuClassHeatHaze)
        ++uHeatHaze;
    if (uHeatHaze == uCount)
    {
        m_uCount.store(uCount, std::memory_order_relaxed);
        return;
    }
    // RenderInternal reads the count itself, so the cut to the heat-haze run waits until it
    // returns.
    m_uCount.store(uCount, std::memory_order_relaxed);
    RenderInternal(uHeatHaze);
    m_uCount.store(uHeatHaze, std::memory_order_relaxed);
}

void Tolva_PFX_RenderQueue::RenderInternal(uint32_t uFirst)
{
    uint32_t const uCount = std::min(GetCount(), m_uCapacity);
    for (uint32_t u = uFirst; u < uCount; ++u)
        m_axEntries[u].m_pxSource->Render();
}

void Tolva_PFX_RenderQueue::RenderHeatHaze()
{
    RenderInternal(0);
    m_uCount.store(0, std::memory_order_relaxed);
}

Tolva_PFX_RenderMeshQueue::Tolva_PFX_RenderMeshQueue(uint32_t uCapacity)
    : m_axEntries(std::make_unique<Tolva_PFX_RenderMeshQueue_Entry[]>(uCapacity)), m_uCapacity(uCapacity)
{
}

void Tolva_PFX_RenderMeshQueue::SetNumberOfSkins(uint32_t uCount)
{
    m_axSkins = uCount ? std::make_unique<Skin[]>(uCount) : nullptr;
    m_uNumSkins = uCount;
}

void Tolva_PFX_RenderMeshQueue::ClearEntries()
{
    for (uint32_t s = 0; s < m_uNumSkins; ++s)
        m_axSkins[s].m_iFirstEntry.store(-1);
    m_uCount.store(0, std::memory_order_relaxed);
}

void Tolva_PFX_RenderMeshQueue::SetInstanceTemplateForSkin(uint32_t uSkin, uint32_t uInstanceTemplate)
{
    if (uSkin < m_uNumSkins)
        m_axSkins[uSkin].m_iInstanceTemplate = static_cast<int32_t>(uInstanceTemplate);
}

bool Tolva_PFX_RenderMeshQueue::AddToQueue(uint32_t uGlobalSkin, Tolva_PFX_Particle_Source const* pxSource, uint16_t usFirst,
                                           uint16_t usCount)
{
    // The skin index comes from template data through the lookup: checked, not trusted.
    if (uGlobalSkin >= m_uNumSkins || !pxSource || !pxSource->GetParticleTemplate())
        return false;
    Skin& rxSkin = m_axSkins[uGlobalSkin];
    if (rxSkin.m_iInstanceTemplate < 0)
        return false;
    uint32_t const uSlot = m_uCount.fetch_add(1, std::memory_order_relaxed);
    if (uSlot >= m_uCapacity)
        return false;
    // Pushes the slot onto the front of the skin's list; a failed exchange reloads iPrevious with
    // the current head. The entry is filled only after it becomes the head, so no list may be
    // walked while AddToQueue runs.
    int32_t iPrevious = rxSkin.m_iFirstEntry.load(std::memory_order_relaxed);
    while (!rxSkin.m_iFirstEntry.compare_exchange_weak(iPrevious, static_cast<int32_t>(uSlot), std::memory_order_acq_rel))
    {
    }
    // With slots 5 and then 9 on one skin, 9 links to 5 and 5 to the end mark 0xFFFF.
    m_axEntries[uSlot] = {pxSource, usFirst, usCount, 0, iPrevious < 0 ? uint16_t(0xFFFF) : static_cast<uint16_t>(iPrevious)};
    return true;
}

// Needs a non-empty list: a head of -1 would not match the end mark. From slot 5, runs of 3 and 4
// start at 6 and 9 and leave ruSlot at 13.
void Tolva_PFX_RenderMeshQueue::LayOutSkin(Skin& rxSkin, uint32_t& ruSlot)
{
    rxSkin.m_uNumInstances = 0;
    ruSlot += ruSlot & 1u;
    rxSkin.m_uFirstInstance = ruSlot;
    for (uint32_t u = static_cast<uint32_t>(rxSkin.m_iFirstEntry.load()); u != 0xFFFFu; u = m_axEntries[u].m_usNext)
    {
        Tolva_PFX_RenderMeshQueue_Entry& rxEntry = m_axEntries[u];
        // A run fits whole or is dropped by zeroing its count: at slot 1,020 a run of 6 is
        // dropped, and a following run of 4 still fits.
        if (ruSlot + rxEntry.m_usNumParticles <= kuInstanceSlots)
        {
            rxEntry.m_usFirstInstance = static_cast<uint16_t>(ruSlot);
            rxSkin.m_uNumInstances += rxEntry.m_usNumParticles;
            ruSlot += rxEntry.m_usNumParticles;
        }
        else
            rxEntry.m_usNumParticles = 0;
    }
    rxSkin.m_iFirstEntry.store(-1);
}

void Tolva_PFX_RenderMeshQueue::Render(uint32_t& ruSlot, Tolva_PFX_MeshQueueHooks const& rxHooks)
{
    uint32_t const uCount = std::min(GetCount(), m_uCapacity);
    if (uCount == 0)
        return;
    uint32_t const uStart = ruSlot;
    uint32_t uSlot = ruSlot;
    for (uint32_t s = 0; s < m_uNumSkins; ++s)
        if (m_axSkins[s].m_iFirstEntry.load() >= 0)
            LayOutSkin(m_axSkins[s], uSlot);
    if (uSlot != uStart)
    {
        ruSlot = uSlot;
        if (rxHooks.m_pfnBeginInstanceUpdate)
            rxHooks.m_pfnBeginInstanceUpdate(rxHooks.m_pContext);
        // Entries go in queue order, not by skin; each carries its own first instance, so the
        // order does not matter.
        if (rxHooks.m_pfnUpdateInstances)
            for (uint32_t u = 0; u < uCount; ++u)
                if (m_axEntries[u].m_usNumParticles)
                    rxHooks.m_pfnUpdateInstances(rxHooks.m_pContext, m_axEntries[u]);
        if (rxHooks.m_pfnEndInstanceUpdate)
            rxHooks.m_pfnEndInstanceUpdate(rxHooks.m_pContext);
        if (rxHooks.m_pfnBeginRenderDynamic)
            rxHooks.m_pfnBeginRenderDynamic(rxHooks.m_pContext);
        for (uint32_t s = 0; s < m_uNumSkins; ++s)
        {
            Skin& rxSkin = m_axSkins[s];
            if (rxSkin.m_uNumInstances && rxSkin.m_iInstanceTemplate >= 0 && rxHooks.m_pfnRenderDynamic)
                rxHooks.m_pfnRenderDynamic(rxHooks.m_pContext, rxSkin.m_iInstanceTemplate, rxSkin.m_uFirstInstance, rxSkin.m_uNumInstances);
            // A skin without entries is not laid out next time, so a count left here would be
            // drawn again.
            rxSkin.m_uNumInstances = 0;
        }
        if (rxHooks.m_pfnEndRenderDynamic)
            rxHooks.m_pfnEndRenderDynamic(rxHooks.m_pContext);
    }
    m_uCount.store(0, std::memory_order_relaxed);
}
