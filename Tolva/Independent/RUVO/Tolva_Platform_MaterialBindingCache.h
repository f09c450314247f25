#pragma once
// Tolva_Platform_MaterialBindingCache: what binding a material resolves, kept
// with the material so that binding it again looks nothing up: the device
// texture each of its 13 slots names and its properties block.
//
// An entry holds while the generations it was filled under hold: the texture
// generation (Tolva_RUVO::GetTextureGeneration, moved by every change to the
// texture index tables, the placeholders and the streaming states) and the
// material generation of the platform's material side (moved whenever
// material constants are made, rebuilt or dropped, and when a material's
// slots are validated again). An entry whose textures follow dynamic
// resolution also holds the scale index it was filled at. A copy of a
// material starts with an empty cache, and assigning to a material empties
// its cache.
//
//   Tolva_Platform_MaterialBindingCache::Entry xEntry;
//   if (!rxMaterial.m_xBindingCache.Read(uTextures, uMaterials, uScale, xEntry))
//       ... resolve xEntry, then rxMaterial.m_xBindingCache.Store(uTextures, uMaterials, uScale, xEntry);
//
// The entry is two cache lines: the two generations are kept as their sum
// (both only grow, so the sum is unchanged exactly when both are). That
// holds for pairs that held at once: callers read the texture generation
// again after the material one and retry when it moved. Two pairs read
// across writers otherwise (one with the texture generation before a change
// and the material generation after another, one the other way round) can
// have the same sum.
//
// Threads: any number of recorders may read and fill one material's cache at
// once. The entry is a sequence lock: one filler at a time (a recorder that
// finds another filling keeps what it resolved to itself), and a read that
// overlaps a fill fails and resolves afresh. Generations are read before
// resolving, so a fill that raced a writer stores a generation already past.
#include <atomic>
#include <cstdint>

namespace MTL
{
class Texture;
}
namespace mtl
{
class ImmutableConstantBuffer_Base;
}

class alignas(64) Tolva_Platform_MaterialBindingCache
{
public:
    static constexpr uint32_t kuSlots = 13;
    // The scale word of an entry whose textures do not follow dynamic resolution.
    static constexpr uint32_t kuAnyScale = 0xFFFFFFFFu;

    // Left unset when made (binding makes one per material change); Read
    // and the fill set every field.
    struct Entry
    {
        MTL::Texture* m_apxTextures[kuSlots];
        mtl::ImmutableConstantBuffer_Base const* m_pxProperties;
    };

    Tolva_Platform_MaterialBindingCache() = default;
    Tolva_Platform_MaterialBindingCache(Tolva_Platform_MaterialBindingCache const&) {}
    Tolva_Platform_MaterialBindingCache& operator=(Tolva_Platform_MaterialBindingCache const&)
    {
        Clear();
        return *this;
    }

    // True with the entry in rxOut when it was filled under these
    // generations (and at uScale, for textures that follow the scale).
    bool Read(uint64_t uTextureGeneration, uint64_t uMaterialGeneration, uint32_t uScale, Entry& rxOut) const
    {
        uint32_t const uSequence = m_uSequence.load(std::memory_order_acquire);
        if ((uSequence & 1u) || m_uStamp.load(std::memory_order_relaxed) != uTextureGeneration + uMaterialGeneration)
            return false;
        uint32_t const uEntryScale = m_uScale.load(std::memory_order_relaxed);
        if (uEntryScale != kuAnyScale && uEntryScale != uScale)
            return false;
        for (uint32_t u = 0; u < kuSlots; ++u)
            rxOut.m_apxTextures[u] = m_apxTextures[u].load(std::memory_order_relaxed);
        rxOut.m_pxProperties = m_pxProperties.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        return m_uSequence.load(std::memory_order_relaxed) == uSequence;
    }

    // Keeps an entry resolved under these generations (uScale: kuAnyScale
    // when none of its textures follows dynamic resolution); nothing while
    // another recorder fills.
    void Store(uint64_t uTextureGeneration, uint64_t uMaterialGeneration, uint32_t uScale, Entry const& rxEntry)
    {
        uint32_t uSequence = m_uSequence.load(std::memory_order_relaxed);
        if (!(uSequence & 1u) &&
            m_uSequence.compare_exchange_strong(uSequence, uSequence + 1, std::memory_order_acquire))
            Write(uSequence, uTextureGeneration + uMaterialGeneration, uScale, &rxEntry);
    }
    // Empty: no stamp matches (generations start at 1). Waits out a
    // fill in progress (a few stores), so the emptying is never lost.
    void Clear()
    {
        for (;;)
        {
            uint32_t uSequence = m_uSequence.load(std::memory_order_relaxed);
            if (!(uSequence & 1u) &&
                m_uSequence.compare_exchange_weak(uSequence, uSequence + 1, std::memory_order_acquire))
            {
                Write(uSequence, 0, kuAnyScale, nullptr);
                return;
            }
        }
    }

private:
    // With the sequence taken (odd): the fields, then the sequence released.
    void Write(uint32_t uSequence, uint64_t uStamp, uint32_t uScale, Entry const* pxEntry)
    {
        std::atomic_thread_fence(std::memory_order_release);
        m_uStamp.store(uStamp, std::memory_order_relaxed);
        m_uScale.store(uScale, std::memory_order_relaxed);
        for (uint32_t u = 0; u < kuSlots; ++u)
            m_apxTextures[u].store(pxEntry ? pxEntry->m_apxTextures[u] : nullptr, std::memory_order_relaxed);
        m_pxProperties.store(pxEntry ? pxEntry->m_pxProperties : nullptr, std::memory_order_relaxed);
        m_uSequence.store(uSequence + 2, std::memory_order_release);
    }

    std::atomic<uint32_t> m_uSequence{0};  // odd while a fill writes
    std::atomic<uint32_t> m_uScale{kuAnyScale};
    std::atomic<uint64_t> m_uStamp{0};  // texture + material generation
    std::atomic<MTL::Texture*> m_apxTextures[kuSlots] = {};
    std::atomic<mtl::ImmutableConstantBuffer_Base const*> m_pxProperties{nullptr};
};
static_assert(sizeof(Tolva_Platform_MaterialBindingCache) == 128, "two cache lines");
