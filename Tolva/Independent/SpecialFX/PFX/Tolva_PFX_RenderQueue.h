#pragma once
// Tolva_PFX_RenderQueue: the billboard and trail sources of one render type
// for this frame, drawn in the order of their 32-bit sort keys (heat-haze
// sources apart, in their own pass). Tolva_PFX_RenderMeshQueue: runs of mesh
// particles grouped by global skin, each skin's particles drawn as one
// instanced draw from a shared budget of 1,024 instance slots.
//
//   xQueue.AddToQueue(pxSource, uIndexInEffect, true);  // any update task
//   xQueue.Render();                                    // render thread
//   xQueue.RenderHeatHaze();
//
// Sort key: bits 31-30 the class (3 heat haze, mode 11; 1 mode 0; 0 the
// rest), bits 29-8 the distance step (4,194,303 steps up to 10,000 m), bits
// 7-0 255 less the source's index in its effect (indices above 255 count as
// 255, so they never reach the distance bits).
//
// Threads: AddToQueue from any thread at once (an atomic claim per entry;
// the mesh queue's per-skin list head by compare-and-swap); everything
// else only while no update task runs. Claims past the capacity are dropped.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_Render_States.h"

#include <atomic>
#include <cstdint>
#include <memory>

class Tolva_PFX_Source;
class Tolva_PFX_Particle_Source;

struct Tolva_PFX_RenderQueue_Entry
{
    Tolva_PFX_Source* m_pxSource = nullptr;
    uint32_t m_uSortKey = 0;
};

class Tolva_PFX_RenderQueue
{
public:
    static constexpr uint32_t kuClassHeatHaze = 3;
    static constexpr uint32_t kuMaxDistanceStep = 4194303;
    static constexpr float kfMaxSortDistance = 10000.0f;

    explicit Tolva_PFX_RenderQueue(uint32_t uCapacity);

    void AddToQueue(Tolva_PFX_Source* pxSource, uint32_t uSourceIndex, bool bDistanceSort);
    // Sorts, draws all but the heat-haze sources, and keeps those for RenderHeatHaze.
    void Render();
    void RenderHeatHaze();
    void RenderInternal(uint32_t uFirst);
    static int CompareEntries(Tolva_PFX_RenderQueue_Entry const& rxA, Tolva_PFX_RenderQueue_Entry const& rxB);

    // The distance is camera 0's to the position; for render type 2 (positions
    // relative to the camera) the position's own length.
    static uint32_t CalculateSortKey(Tolva_Vector_3 const& rxPosition, TOLVA_TRANSLUCENCY_MODE eMode, int iTexture,
                                     uint32_t uSourceIndex, uint32_t uRenderType, bool bFlag);
    static uint32_t CalculateSortKey_NoDistance(TOLVA_TRANSLUCENCY_MODE eMode, int iTexture, uint32_t uSourceIndex,
                                                uint32_t uRenderType, bool bFlag);
    static uint32_t GetDistanceStep(float fDistance);

    uint32_t GetCount() const { return m_uCount.load(std::memory_order_relaxed); }
    uint32_t GetCapacity() const { return m_uCapacity; }
    void Clear() { m_uCount.store(0, std::memory_order_relaxed); }
    Tolva_PFX_RenderQueue_Entry const& GetEntry(uint32_t u) const { return m_axEntries[u]; }

private:
    std::unique_ptr<Tolva_PFX_RenderQueue_Entry[]> m_axEntries;
    uint32_t m_uCapacity;
    std::atomic<uint32_t> m_uCount{0};
};

struct Tolva_PFX_RenderMeshQueue_Entry
{
    Tolva_PFX_Particle_Source const* m_pxSource = nullptr;
    uint16_t m_usFirstParticle = 0;
    uint16_t m_usNumParticles = 0;
    uint16_t m_usFirstInstance = 0;
    uint16_t m_usNext = 0xFFFF;
};

// The device side of the mesh queues (null: nothing drawn).
struct Tolva_PFX_MeshQueueHooks
{
    void* m_pContext = nullptr;
    void (*m_pfnBeginInstanceUpdate)(void* pContext) = nullptr;
    void (*m_pfnUpdateInstances)(void* pContext, Tolva_PFX_RenderMeshQueue_Entry const& rxEntry) = nullptr;
    void (*m_pfnEndInstanceUpdate)(void* pContext) = nullptr;
    void (*m_pfnBeginRenderDynamic)(void* pContext) = nullptr;
    void (*m_pfnEndRenderDynamic)(void* pContext) = nullptr;
    void (*m_pfnRenderDynamic)(void* pContext, int32_t iInstanceTemplate, uint32_t uFirstInstance, uint32_t uNumInstances) = nullptr;
};

class Tolva_PFX_RenderMeshQueue
{
public:
    static constexpr uint32_t kuInstanceSlots = 1024;

    explicit Tolva_PFX_RenderMeshQueue(uint32_t uCapacity);

    void SetNumberOfSkins(uint32_t uCount);
    void SetInstanceTemplateForSkin(uint32_t uSkin, uint32_t uInstanceTemplate);
    // No entries; the skins stay.
    void ClearEntries();
    // No skins and no entries.
    void Reset()
    {
        SetNumberOfSkins(0);
        m_uCount.store(0, std::memory_order_relaxed);
    }
    // Refused for a skin index past the skins, a source without a particle
    // template or a skin without an instance template.
    bool AddToQueue(uint32_t uGlobalSkin, Tolva_PFX_Particle_Source const* pxSource, uint16_t usFirst, uint16_t usCount);
    // Lays the skins' runs out from the shared slot (uSlot in, the next free
    // slot out), each skin from an even slot, and draws them.
    void Render(uint32_t& ruSlot, Tolva_PFX_MeshQueueHooks const& rxHooks);

    uint32_t GetNumSkins() const { return m_uNumSkins; }
    uint32_t GetCount() const { return m_uCount.load(std::memory_order_relaxed); }
    Tolva_PFX_RenderMeshQueue_Entry const& GetEntry(uint32_t u) const { return m_axEntries[u]; }

private:
    struct Skin
    {
        std::atomic<int32_t> m_iFirstEntry{-1};
        uint32_t m_uNumInstances = 0;
        uint32_t m_uFirstInstance = 0;
        int32_t m_iInstanceTemplate = -1;
    };
    void LayOutSkin(Skin& rxSkin, uint32_t& ruSlot);

    std::unique_ptr<Skin[]> m_axSkins;
    std::unique_ptr<Tolva_PFX_RenderMeshQueue_Entry[]> m_axEntries;
    uint32_t m_uCapacity;
    std::atomic<uint32_t> m_uCount{0};
    uint32_t m_uNumSkins = 0;
};
