#pragma once
// Metal stand-in: a buffer (in a heap or of its own memory).
//
// Debug markers name ranges of the buffer (what a frame view looks for); a
// new marker replaces those it overlaps.
//
// Threads: any thread; markers are added by one thread while no other reads
// them.
#include <cstdint>
#include <string>
#include <vector>

#include "StandIn/Foundation/NS_Object.h"

namespace MTL
{
class Heap;

class Buffer : public NS::Object
{
public:
    uint64_t length() const { return m_uLength; }
    // Null for private storage.
    void* contents() const { return m_bShared ? m_pMemory : nullptr; }
    uint64_t gpuAddress() const { return reinterpret_cast<uint64_t>(m_pMemory); }
    Heap* heap() const { return m_pxHeap; }
    uint64_t heapOffset() const { return m_uOffset; }
    // The bytes behind the buffer whatever its storage (blits and tests).
    unsigned char* StandIn_Memory() const { return static_cast<unsigned char*>(m_pMemory); }
    struct DebugMarker
    {
        std::string name;
        uint64_t location = 0;
        uint64_t length = 0;
    };
    // Names bytes [uLocation, uLocation + uLength); a range passing the end
    // of the buffer or an empty one is reported and not kept.
    void addDebugMarker(char const* szName, uint64_t uLocation, uint64_t uLength);
    void removeAllDebugMarkers() { m_axMarkers.clear(); }
    std::vector<DebugMarker> const& StandIn_DebugMarkers() const { return m_axMarkers; }
    ~Buffer() override;

private:
    friend class Heap;
    friend class Device;
    Buffer(Heap* pxHeap, void* pMemory, uint64_t uLength, uint64_t uOffset, bool bShared);
    Heap* m_pxHeap;
    void* m_pMemory;
    uint64_t m_uLength;
    uint64_t m_uOffset;
    bool m_bShared;
    bool m_bOwnsMemory = false;
    std::vector<DebugMarker> m_axMarkers;
};
}  // namespace MTL
