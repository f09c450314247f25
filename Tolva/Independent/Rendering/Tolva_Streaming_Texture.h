#pragma once
// Tolva_Streaming_Texture: the texture streaming system's record of one
// streamable texture: where its data lies, which texture index it fills, the
// priority it was given this period and where it is in its life cycle.
//
// States: 0 unloaded, 1 loading on the streaming thread, 2 loaded, 5, 4, 3
// unloading (one step per streaming Update, destroyed on the step from 3 to
// 0, so a texture picked for eviction stays valid for three more frames),
// 6 load failed.
//
// Threads: owned by the streaming system. Priorities are raised from any
// thread (one atomic word, see RaisePriority); the state is written by the
// main thread, the streaming update task and the loading thread, never two
// at once (the loading token and the loading mutex), and read by render
// threads, hence atomic.
#include <atomic>
#include <cstdint>

struct Tolva_Streaming_Texture
{
    static constexpr uint32_t kuOwnFile = 0xFFFFFFFEu;
    enum STATE : uint32_t
    {
        STATE_NOT_LOADED = 0,
        STATE_LOADING = 1,
        STATE_LOADED = 2,
        STATE_UNLOADING_LAST = 3,  // destroyed by the next Update
        STATE_UNLOADING_SECOND = 4,
        STATE_UNLOADING_FIRST = 5,  // just picked for eviction
        STATE_FAILED = 6,
    };

    Tolva_Streaming_Texture() = default;
    Tolva_Streaming_Texture(Tolva_Streaming_Texture const& rx) { *this = rx; }
    Tolva_Streaming_Texture& operator=(Tolva_Streaming_Texture const& rx);

    // Raises the priority for the stamp's period: the larger of the stored
    // and the new priority when the stored one is of the same period, else
    // the new one with the stamp. Priority and stamp are one word, so writers
    // on several threads never leave one's priority with the other's stamp.
    void RaisePriority(uint32_t uPriority, uint32_t uStamp);
    // The priority when it was given in the stamp's period, else 0.
    uint32_t GetPriority(uint32_t uStamp) const;
    uint32_t GetPriorityStamp() const { return uint32_t(m_uPriorityAndStamp.load(std::memory_order_relaxed) >> 32); }
    void ClearPriority() { m_uPriorityAndStamp.store(0, std::memory_order_relaxed); }
    // Bytes it takes (or would take) when loaded: its size on the device once
    // known, else its data size.
    uint32_t GetSizeEstimate() const { return m_bDeviceSizeKnown && m_uDeviceSize ? m_uDeviceSize : m_uSize; }

    uint32_t m_uNameHash = 0;
    uint32_t m_uSecondWord = 0;
    uint32_t m_uFileIndex = 0;  // kuOwnFile: a file of its own
    uint32_t m_uOffset = 0;
    uint32_t m_uSize = 0;
    uint32_t m_uFlags = 0;  // bit 1: sRGB
    uint32_t m_uExtraWord = 0;
    uint8_t m_uCompressed = 0;
    int32_t m_iTextureIndex = -1;  // -1 until resolved from the name hash
    uint32_t m_uDeviceSize = 0;
    bool m_bDeviceSizeKnown = false;
    std::atomic<uint32_t> m_uState{STATE_NOT_LOADED};
    int32_t m_iReserved = -1;
    // Set by unload-all: the record is not rescued from unloading.
    bool m_bUnloadForced = false;

private:
    // Stamp in the high half, priority in the low half.
    std::atomic<uint64_t> m_uPriorityAndStamp{0};
};
