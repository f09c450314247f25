#pragma once
// Tolva_MaterialCacheSlot: one cached material lookup (the last hash looked
// up and the material it gave) that render workers read and refill at once
// without a lock.
//
// A fill works like a sequence lock: it claims the slot by turning the hash
// into kuFillingHash (a fill that finds the slot claimed stores nothing),
// then the material is stored, then the hash (release). A reader takes the hash
// (acquire), the material, then the hash again; only when both hash reads
// match the hash it wants is the material that hash's. Otherwise it looks
// the material up itself and refills. The filling hash itself is never
// cached.
//
//   Tolva_MaterialCacheSlot xSlot;
//   xSlot.Reset(0, pxDefault);                       // before any reader
//   Material px = xSlot.Get(uHash, [](uint32_t u) { return LookUp(u); });
//
// Threads: Reset before readers exist; Get from any thread.
#include <atomic>
#include <cstdint>

struct Tolva_MaterialResponse;

class Tolva_MaterialCacheSlot
{
public:
    using Material = Tolva_MaterialResponse const*;
    // The slot's hash while a fill is between its two stores.
    static constexpr uint32_t kuFillingHash = 0xFFFFFFFFu;

    void Reset(uint32_t uHash, Material pxMaterial)
    {
        m_pxMaterial.store(pxMaterial, std::memory_order_relaxed);
        m_uHash.store(uHash, std::memory_order_relaxed);
    }

    // uHash's material: the slot's when it holds uHash's (and that is not
    // null), else rfnLookUp(uHash), stored in the slot; rfnBetween runs
    // between the fill's two stores (tests hold a fill there).
    template <class LOOKUP, class BETWEEN>
    Material Get(uint32_t uHash, LOOKUP const& rfnLookUp, BETWEEN const& rfnBetween)
    {
        if (uHash != kuFillingHash && m_uHash.load(std::memory_order_acquire) == uHash)
        {
            Material const pxCached = m_pxMaterial.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            if (pxCached && m_uHash.load(std::memory_order_relaxed) == uHash)
                return pxCached;
        }
        Material const pxMaterial = rfnLookUp(uHash);
        if (uHash == kuFillingHash)
            return pxMaterial;
        // One fill at a time: a fill claims the slot by swapping the hash it
        // saw for kuFillingHash. A second fill finding the slot claimed
        // leaves it alone, so its material can never land under the first
        // fill's hash.
        uint32_t uSeen = m_uHash.load(std::memory_order_relaxed);
        if (uSeen == kuFillingHash ||
            !m_uHash.compare_exchange_strong(uSeen, kuFillingHash, std::memory_order_relaxed))
            return pxMaterial;
        std::atomic_thread_fence(std::memory_order_release);
        m_pxMaterial.store(pxMaterial, std::memory_order_relaxed);
        rfnBetween();
        m_uHash.store(uHash, std::memory_order_release);
        return pxMaterial;
    }
    template <class LOOKUP>
    Material Get(uint32_t uHash, LOOKUP const& rfnLookUp)
    {
        return Get(uHash, rfnLookUp, [] {});
    }

    // What the slot holds now (for tests and tools).
    uint32_t GetHash() const { return m_uHash.load(std::memory_order_acquire); }
    Material GetMaterial() const { return m_pxMaterial.load(std::memory_order_acquire); }

private:
    std::atomic<uint32_t> m_uHash{0};
    std::atomic<Material> m_pxMaterial{nullptr};
};
