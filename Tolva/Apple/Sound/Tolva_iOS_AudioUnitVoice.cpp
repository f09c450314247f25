/*
 * Decodes IMA4 packets on demand inside the mixer's render callback, while the main thread steers
 * the voice through atomic fields. Link comes before AttachCallback, which registers this object
 * on its bus; SetBuffer then supplies the data and SetState starts it. Each callback passes
 * through RenderCallback to Render, which picks up at the stored read offset and in-packet
 * position, decodes packet by packet and stores both again. The state word is written from both
 * sides: main-thread calls request states, and Render turns playing into stopped when the data
 * runs out.
 */
#include "Tolva/Apple/Sound/Tolva_iOS_AudioUnitVoice.h"

#include "StandIn/AudioToolbox/AT_AudioUnit.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Audio.h"
#include "Tolva/Apple/Sound/Tolva_iOS_WaveBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace Tolva_iOS_AudioUnitVoice_Local
{
namespace
{
// Indexed by the whole four-bit code. Both halves are equal because bit 3 is only the sign: small
// magnitudes (0 to 3) shrink the step by one index, larger ones raise it by 2 to 8.
constexpr int kaiIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kaiStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,    31,
    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,   130,   143,
    157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,   544,   598,   658,
    724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,
    3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487, 12635, 13899,
    15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr float kfSampleScale = 3.0518509e-5f;  // 1 / 32767
// The largest time SetOffset takes: packets past it could not be addressed
// in a 32-bit offset anyway.
constexpr float kfMaxOffsetSeconds = 4294967295.0f / 34.0f * 64.0f / 22050.0f;

inline void Silence(AT::AudioBuffer& rxBuffer, uint32_t* puFlags)
{
    if (rxBuffer.pData && rxBuffer.uDataByteSize)
        std::memset(rxBuffer.pData, 0, rxBuffer.uDataByteSize);
    if (puFlags)
        *puFlags |= AT::kAudioUnitRenderAction_OutputIsSilence;
}
}  // namespace
}  // namespace Tolva_iOS_AudioUnitVoice_Local

void Tolva_iOS_AudioUnitVoice::Link(AT::Unit* pxMixer, uint32_t uBus)
{
    m_pxVarispeed = nullptr;
    m_pxMixer = pxMixer;
    m_uBus = uBus;
}

void Tolva_iOS_AudioUnitVoice::DecodePacket(uint8_t const* pucPacket, float* pfSamples)
{
    using namespace Tolva_iOS_AudioUnitVoice_Local;
    // Built byte by byte, so the host's byte order does not matter. Bytes 0x12 0x34 give predictor
    // 0x1200 = 4608 and index 0x34 = 52, hence a first step of 1060.
    uint16_t const uHeader = uint16_t(pucPacket[0] << 8 | pucPacket[1]);
    int iPredictor = std::min(int(int16_t(uHeader & 0xFF80u)), 32767);
    int iIndex = std::min(int(uHeader & 0x7Fu), 88);
    int iStep = kaiStepTable[iIndex];
    for (uint32_t i = 0; i < kuSamplesPerPacket; ++i)
    {
        uint8_t const ucByte = pucPacket[2 + i / 2];
        int const iCode = (i & 1) ? (ucByte >> 4) : (ucByte & 0x0F);
        // Equals step x (magnitude + 1/2) / 4, rounded down before the sign is applied, so both
        // directions move equally far. From predictor 0 and step 7, code 4 gives 7 x 9 >> 3 = 7;
        // the index then rises from 0 to 2 and the next step is 9. Code 12 gives -7.
        int iDifference = (iStep * (2 * (iCode & 7) + 1)) >> 3;
        if (iCode & 8)
            iDifference = -iDifference;
        iPredictor = std::clamp(iPredictor + iDifference, -32768, 32767);
        iIndex = std::clamp(iIndex + kaiIndexAdjust[iCode], 0, 88);
        iStep = kaiStepTable[iIndex];
        pfSamples[i] = float(iPredictor) * kfSampleScale;
    }
}

void Tolva_iOS_AudioUnitVoice::SetBuffer(Tolva_iOS_WaveBuffer const* pxBuffer)
{
    // The size goes in before the pointer, and Render loads the pointer before the size. A
    // callback that sees the new pointer therefore also sees the size that belongs to it.
    m_uSize.store(pxBuffer ? pxBuffer->GetSize() : 0, std::memory_order_relaxed);
    m_pucData.store(pxBuffer ? pxBuffer->GetData() : nullptr, std::memory_order_seq_cst);
    m_bLooping.store(pxBuffer && pxBuffer->IsLooping(), std::memory_order_relaxed);
    m_uReadOffset.store(0, std::memory_order_relaxed);
    m_uPacketOutputPosition.store(0, std::memory_order_relaxed);
}

void Tolva_iOS_AudioUnitVoice::SetState(uint32_t uState)
{
    if (uState == STATE_PLAYING)
    {
        if (Tolva_iOS_Audio::s_uSuspended > 0)
        {
            m_uState.store(STATE_SUSPENDED, std::memory_order_release);
            return;
        }
        uint32_t const uSize = m_uSize.load(std::memory_order_relaxed);
        uint32_t const uOffset = m_uReadOffset.load(std::memory_order_relaxed);
        // The first test keeps the unsigned subtraction from wrapping when the offset lies past
        // the size. A voice that played to its end thus starts again from the top, while a paused
        // one with a packet left resumes where it stood.
        if (uOffset >= uSize || uSize - uOffset < kuPacketBytes)
        {
            m_uReadOffset.store(0, std::memory_order_relaxed);
            m_uPacketOutputPosition.store(0, std::memory_order_relaxed);
        }
    }
    // The release store pairs with the acquire load in Render: a callback that sees playing also
    // sees the offsets written above.
    m_uState.store(uState, std::memory_order_release);
}

void Tolva_iOS_AudioUnitVoice::SetVolume(float fLeft, float fRight)
{
    m_fLeftGain.store(fLeft, std::memory_order_relaxed);
    m_fRightGain.store(fRight, std::memory_order_relaxed);
}

void Tolva_iOS_AudioUnitVoice::SetOffset(float fSeconds)
{
    using namespace Tolva_iOS_AudioUnitVoice_Local;
    if (!(fSeconds > 0.0f))  // negative and not-a-number
        fSeconds = 0.0f;
    fSeconds = std::min(fSeconds, kfMaxOffsetSeconds);
    uint64_t const uSamples = uint64_t(fSeconds * float(Tolva_iOS_Audio::kdSampleRate));
    // Rounds down to a packet start, since decoding can only begin at a header. One second is
    // 22050 samples, so packet 344 and byte 11696; playback starts 34 samples early.
    uint64_t const uOffset = (uSamples / kuSamplesPerPacket) * kuPacketBytes;
    // Compared in 64 bits, so the narrowing below cannot lose anything. A time at or past the end
    // leaves the old position in place.
    if (uOffset < m_uSize.load(std::memory_order_relaxed))
    {
        m_uReadOffset.store(uint32_t(uOffset), std::memory_order_relaxed);
        m_uPacketOutputPosition.store(0, std::memory_order_relaxed);
    }
}

void Tolva_iOS_AudioUnitVoice::AttachCallback()
{
    // The callback gets this object's address, so the voice must stay at that address while it is
    // attached.
    if (m_pxMixer)
        AT::AudioUnitSetRenderCallback(m_pxMixer, m_uBus, &RenderCallback, this);
}

void Tolva_iOS_AudioUnitVoice::OnApplicationWillResignActive()
{
    uint32_t uExpected = STATE_PLAYING;
    // Exchanged only from playing, so paused and stopped voices are not woken by the later return
    // to active. A plain store could also overwrite a stop that the render thread makes at the
    // same moment.
    m_uState.compare_exchange_strong(uExpected, STATE_SUSPENDED);
}

void Tolva_iOS_AudioUnitVoice::OnApplicationDidBecomeActive()
{
    uint32_t uExpected = STATE_SUSPENDED;
    m_uState.compare_exchange_strong(uExpected, STATE_PLAYING);
}

void Tolva_iOS_AudioUnitVoice::ReleaseData()
{
    // The order matters: the pointer is cleared before the busy flag is read, while a callback
    // raises the flag before it loads the pointer. With sequentially consistent operations, either
    // this thread sees the flag and waits, or the callback sees null. Weaker ordering would let
    // both miss each other.
    m_uState.store(STATE_STOPPED, std::memory_order_seq_cst);
    m_pucData.store(nullptr, std::memory_order_seq_cst);
    m_uSize.store(0, std::memory_order_seq_cst);
    // A callback that raised the flag before the data went may still hold the
    // old pointer; one that raises it later finds none.
    while (m_uRenderBusy.load(std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

int32_t Tolva_iOS_AudioUnitVoice::RenderCallback(void* pRefCon, uint32_t* puActionFlags, AT::AudioTimeStamp const*,
                                                 uint32_t, uint32_t, AT::AudioBufferList* pxData)
{
    if (!pRefCon || !pxData)
        return 0;
    auto* const pxVoice = static_cast<Tolva_iOS_AudioUnitVoice*>(pRefCon);
    pxVoice->EnterRender();
    int32_t const iResult = pxVoice->Render(puActionFlags, pxData);
    pxVoice->LeaveRender();
    return iResult;
}

int32_t Tolva_iOS_AudioUnitVoice::Render(uint32_t* puActionFlags, AT::AudioBufferList* pxData)
{
    using namespace Tolva_iOS_AudioUnitVoice_Local;
    bool bFilled = false;
    int32_t iResult = 0;
    uint32_t const uBuffers = std::min<uint32_t>(pxData->uNumberBuffers, 2);
    for (uint32_t uBuffer = 0; uBuffer < uBuffers; ++uBuffer)
    {
        AT::AudioBuffer& rxBuffer = pxData->axBuffers[uBuffer];
        uint32_t const uCapacity = rxBuffer.uDataByteSize / 4;
        if (m_uState.load(std::memory_order_acquire) != STATE_PLAYING || uCapacity == 0 || !rxBuffer.pData)
        {
            if (!bFilled)
                Silence(rxBuffer, puActionFlags);
            continue;
        }
        // ReleaseData may run after the state check above, so the pointer is loaded once and
        // tested. If the size has already dropped to 0, the loop below finds no whole packet and
        // decodes nothing.
        uint8_t const* const pucData = m_pucData.load(std::memory_order_seq_cst);
        uint32_t const uSize = m_uSize.load(std::memory_order_seq_cst);
        if (!pucData)
        {
            // Nothing to play: silent, and the voice is over.
            Silence(rxBuffer, puActionFlags);
            uint32_t uExpected = STATE_PLAYING;
            m_uState.compare_exchange_strong(uExpected, STATE_STOPPED);
            iResult = kiNoDataError;
            continue;
        }
        float const fGain = 0.5f * (m_fLeftGain.load(std::memory_order_relaxed) + m_fRightGain.load(std::memory_order_relaxed));
        bool const bLooping = m_bLooping.load(std::memory_order_relaxed);
        uint32_t uOffset = m_uReadOffset.load(std::memory_order_relaxed);
        // The position is kept in bytes of float output, four per sample. The clamp keeps the
        // index inside the decoded packet.
        uint32_t uFirst = std::min(m_uPacketOutputPosition.load(std::memory_order_relaxed) / 4, kuSamplesPerPacket - 1);
        float* const pfOut = static_cast<float*>(rxBuffer.pData);
        uint32_t uWritten = 0;
        bool bEnded = false;
        float afPacket[kuSamplesPerPacket];
        while (uWritten < uCapacity)
        {
            if (uOffset >= uSize || uSize - uOffset < kuPacketBytes)
            {
                // No whole packet left: loop, or end with the rest silent.
                if (bLooping && uSize >= kuPacketBytes)
                {
                    // The size test above guarantees a whole packet at offset 0; without it, a
                    // looping block shorter than 34 bytes would spin here forever.
                    uOffset = 0;
                    uFirst = 0;
                    continue;
                }
                std::memset(pfOut + uWritten, 0, (uCapacity - uWritten) * sizeof(float));
                bEnded = true;
                break;
            }
            // A packet left half played is decoded again in full next time, because only its
            // position is kept, not the decoder's state.
            DecodePacket(pucData + uOffset, afPacket);
            uint32_t const uCount = std::min(kuSamplesPerPacket - uFirst, uCapacity - uWritten);
            for (uint32_t i = 0; i < uCount; ++i)
                pfOut[uWritten + i] = afPacket[uFirst + i] * fGain;
            uWritten += uCount;
            // The output filled up inside this packet, so the offset stays on it. With 100 samples
            // wanted from the start, 64 come from packet 0 and 36 from packet 1, leaving offset 34
            // and position 144 bytes.
            if (uFirst + uCount < kuSamplesPerPacket)
            {
                uFirst += uCount;
                break;
            }
            uOffset += kuPacketBytes;
            uFirst = 0;
        }
        m_uReadOffset.store(uOffset, std::memory_order_relaxed);
        m_uPacketOutputPosition.store(uFirst * 4, std::memory_order_relaxed);
        if (bEnded)
        {
            // Stops only a voice that is still playing, so a pause or suspension made during this
            // render is kept.
            uint32_t uExpected = STATE_PLAYING;
            m_uState.compare_exchange_strong(uExpected, STATE_STOPPED);
        }
        bFilled = true;
    }
    return iResult;
}
