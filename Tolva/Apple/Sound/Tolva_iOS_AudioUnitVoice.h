#pragma once
// Tolva_iOS_AudioUnitVoice: one input bus of the output mixer. It plays a
// block of mono IMA4 packets (34 bytes: a big-endian header word whose upper
// 9 bits are the starting predictor and lower 7 bits the step index, then 64
// four-bit codes, low nibble first), decoded in the mixer's render callback
// into float samples scaled by the voice's gain.
//
// Gain: the voice renders one mono stream into a mono bus that the mixer
// hears equally on both sides, so it is scaled by the mean of the left and
// right gains (a sound straight ahead keeps its level; one hard to one side
// plays at half).
//
// A data block that ends in less than a whole packet ends there: the short
// tail is never decoded.
//
// Threads: the main thread sets state, gains, looping and, while the voice
// is stopped, the data and offsets; the render thread reads them and writes
// the read offset, the packet output position and the stopped state at the
// end of the data. Every shared field is an atomic word; the callback takes
// no lock and allocates nothing.
#include <atomic>
#include <cstdint>

namespace AT
{
struct Unit;
struct AudioBufferList;
struct AudioTimeStamp;
}  // namespace AT

class Tolva_iOS_WaveBuffer;

class Tolva_iOS_AudioUnitVoice
{
public:
    enum State : uint32_t
    {
        STATE_PLAYING = 0,
        STATE_STOPPED = 1,
        STATE_PAUSED = 2,
        STATE_SUSPENDED = 4,
    };
    static constexpr uint32_t kuPacketBytes = 34;
    static constexpr uint32_t kuSamplesPerPacket = 64;
    static constexpr int32_t kiNoDataError = 1;

    // Links the voice to its mixer bus (the graph set-up does this).
    void Link(AT::Unit* pxMixer, uint32_t uBus);

    // Size, data and looping from the buffer (none: no data); read offset 0.
    void SetBuffer(Tolva_iOS_WaveBuffer const* pxBuffer);
    // Playing while suspended stores 4; playing a voice with no whole packet
    // left rewinds it first. Other states are stored as they are.
    void SetState(uint32_t uState);
    uint32_t GetState() const { return m_uState.load(std::memory_order_acquire); }
    void SetVolume(float fLeft, float fRight);
    float GetLeftGain() const { return m_fLeftGain.load(std::memory_order_relaxed); }
    float GetRightGain() const { return m_fRightGain.load(std::memory_order_relaxed); }
    void SetLooping(bool bLooping) { m_bLooping.store(bLooping, std::memory_order_relaxed); }
    bool IsLooping() const { return m_bLooping.load(std::memory_order_relaxed); }
    void SetPitch(float) {}
    // Starts at the packet holding the sample fSeconds x 22050; applied only
    // below the size. Negative, not-a-number and huge times are clamped.
    void SetOffset(float fSeconds);
    void AttachCallback();
    void OnApplicationWillResignActive();
    void OnApplicationDidBecomeActive();

    // Stops the voice and drops its data; answers once the render thread can
    // no longer read the old data, so its owner may free it.
    void ReleaseData();

    uint32_t GetSize() const { return m_uSize.load(std::memory_order_relaxed); }
    uint32_t GetReadOffset() const { return m_uReadOffset.load(std::memory_order_relaxed); }
    uint32_t GetPacketOutputPosition() const { return m_uPacketOutputPosition.load(std::memory_order_relaxed); }
    uint32_t GetBus() const { return m_uBus; }
    bool HasData() const { return m_pucData.load(std::memory_order_relaxed) != nullptr; }

    // The render callback brackets its work with these: while the flag is up
    // ReleaseData waits.
    void EnterRender() { m_uRenderBusy.store(1, std::memory_order_seq_cst); }
    void LeaveRender() { m_uRenderBusy.store(0, std::memory_order_release); }

    // The mixer's render callback; pRefCon is the voice.
    static int32_t RenderCallback(void* pRefCon, uint32_t* puActionFlags, AT::AudioTimeStamp const* pxTimeStamp,
                                  uint32_t uBusNumber, uint32_t uNumberFrames, AT::AudioBufferList* pxData);

    // Decodes one packet into 64 samples (predictor / 32767).
    static void DecodePacket(uint8_t const* pucPacket, float* pfSamples);

private:
    int32_t Render(uint32_t* puActionFlags, AT::AudioBufferList* pxData);

    AT::Unit* m_pxVarispeed = nullptr;
    AT::Unit* m_pxMixer = nullptr;
    uint32_t m_uBus = 0;
    std::atomic<uint32_t> m_uState{STATE_STOPPED};
    std::atomic<uint32_t> m_uSize{0};
    std::atomic<uint8_t const*> m_pucData{nullptr};
    std::atomic<bool> m_bLooping{false};
    std::atomic<uint32_t> m_uReadOffset{0};
    std::atomic<uint32_t> m_uPacketOutputPosition{0};
    std::atomic<float> m_fLeftGain{0.0f};
    std::atomic<float> m_fRightGain{0.0f};
    std::atomic<uint32_t> m_uRenderBusy{0};  // raised by the render thread while it runs
};
