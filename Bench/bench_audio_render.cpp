// The sound output's render work: 192 playing voices each rendering a
// 4,096-frame slice through their render callbacks (IMA4 packets decoded in
// the callback, gain applied), next to a plain reference decode of the same
// packets into the same buffers (one sample at a time, the textbook loop).
// A third case renders the whole stand-in graph (callbacks, mixing and the
// 8.24 output), for scale.
#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "StandIn/AudioToolbox/AT_AudioUnit.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Audio.h"
#include "Tolva/Apple/Sound/Tolva_iOS_AudioUnitVoice.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Voice.h"
#include "Tolva/Apple/Sound/Tolva_iOS_WaveBuffer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr int kVoices = 192;
constexpr uint32_t kFrames = 4096;

// Indexed by the whole four-bit code. The second half repeats the first because bit 3 is only the
// sign: small magnitudes step the index down by one, large ones raise it by up to eight.
constexpr int kIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kSteps[89] = {
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97, 107,
    118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963,
    1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894,
    6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
    32767};

// Writes 64 floats for each 34-byte packet, so 4,096 frames take 64 packets, or 2,176 bytes. A
// last piece shorter than a packet is ignored, and the caller must provide room for all the
// output.
void ReferenceDecode(uint8_t const* data, uint32_t bytes, float gain, float* out)
{
    for (uint32_t packet = 0; packet + 34 <= bytes; packet += 34)
    {
        uint8_t const* p = data + packet;
        // The header is big-endian: the top nine bits are the predictor, the low seven the step
        // index. Bytes 0x12 0x85 give predictor 0x1280 (4736) and index 5. Each packet restarts
        // from its own header.
        int header = (p[0] << 8) | p[1];
        int predictor = int16_t(uint16_t(header & 0xFF80));
        int index = header & 0x7F;
        // Seven bits can hold up to 127, past the end of the 89 steps.
        if (index > 88)
            index = 88;
        for (int n = 0; n < 64; ++n)
        {
            // The low half of a byte comes first, then the high half, so 32 bytes yield 64
            // samples.
            int code = (n & 1) ? (p[2 + n / 2] >> 4) : (p[2 + n / 2] & 15);
            int step = kSteps[index];
            // Multiplying before the one shift rounds once: step 7 with code 3 gives 7 * 7 >> 3 =
            // 6.
            int diff = (step * (2 * (code & 7) + 1)) >> 3;
            predictor += (code & 8) ? -diff : diff;
            predictor = predictor > 32767 ? 32767 : (predictor < -32768 ? -32768 : predictor);
            index += kIndexAdjust[code];
            // Keeps the next sample's lookup inside kSteps.
            index = index < 0 ? 0 : (index > 88 ? 88 : index);
            *out++ = float(predictor) * 3.0518509e-5f * gain;
        }
    }
}

// The state the three cases share, with one wave, one started voice and one output slice for each
// v.
struct Setup
{
    Setup()
    {
        Tolva_iOS_Audio::Initialise();
        for (int v = 0; v < kVoices; ++v)
        {
            std::vector<int16_t> tone(kFrames);
            // The two sines peak at 13,000 together, well inside 16 bits. The first one's pitch
            // rises with v, so the voices decode different data.
            for (uint32_t i = 0; i < kFrames; ++i)
                tone[i] = int16_t(9000.0 * std::sin(double(i) * 0.01 * (v + 1)) + 4000.0 * std::sin(double(i) * 0.7));
            std::vector<uint8_t> const file = AT::StandIn_WriteIMA4CAF(tone.data(), tone.size(), 22050.0);
            std::string const name = "bench." + std::to_string(v);
            Tolva_Chunk_Memory_Stream stream(static_cast<void const*>(file.data()), unsigned(file.size()));
            Tolva_iOS_Audio::LoadWave(stream, unsigned(file.size()), 0, 1, name.c_str());
            // The name ties the steps together: the wave is loaded under it, and its hash then
            // creates the voice and finds the wave, so loading must come first.
            Tolva_Audio_VoiceID const voice = Tolva_iOS_Audio::CreateVoice(Tolva_GetHashID(name.c_str()));
            // Must equal the gain given to ReferenceDecode, or the two cases compute different
            // output.
            Tolva_iOS_Audio::GetVoice(voice)->SetVolume(0.8f);
            Tolva_iOS_Audio::GetVoice(voice)->Start();
            handles.push_back(int(voice.GetIndex()));  // the voice's bus
            waves.push_back(Tolva_iOS_Audio::FindWave(Tolva_GetHashID(name.c_str())));
        }
        // One block of 786,432 floats; voice v owns the 4,096 that start at v * kFrames.
        outputs.assign(size_t(kVoices) * kFrames, 0.0f);
    }
    std::vector<int> handles;
    std::vector<Tolva_iOS_WaveBuffer const*> waves;
    std::vector<float> outputs;
};

// Built on the first call, by whichever case runs first. The cases call it ahead of their loops,
// so the setup is not timed.
Setup& Get()
{
    static Setup setup;
    return setup;
}

void BM_RenderCallbacks_192Voices(benchmark::State& state)
{
    Setup& s = Get();
    for (auto _ : state)
    {
        for (int v = 0; v < kVoices; ++v)
        {
            AT::AudioBufferList list{};
            list.uNumberBuffers = 1;
            // One channel of 4,096 floats, 16,384 bytes, pointing straight into the voice's slice.
            list.axBuffers[0] = {1, kFrames * 4, s.outputs.data() + size_t(v) * kFrames};
            uint32_t flags = 0;
            Tolva_iOS_AudioUnitVoice::RenderCallback(Tolva_iOS_Audio::GetMixerVoice(s.handles[size_t(v)]), &flags, nullptr,
                                                     uint32_t(v), kFrames, &list);
        }
        // Exposing the pointer and then clobbering memory makes the compiler carry out the writes
        // to the buffers.
        benchmark::DoNotOptimize(s.outputs.data());
        benchmark::ClobberMemory();
    }
    // An item is one sample of one voice in all three cases, so their rates compare directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * kVoices * kFrames);
}
BENCHMARK(BM_RenderCallbacks_192Voices)->Unit(benchmark::kMicrosecond);

void BM_ReferenceDecode_192Voices(benchmark::State& state)
{
    Setup& s = Get();
    for (auto _ : state)
    {
        for (int v = 0; v < kVoices; ++v)
            ReferenceDecode(s.waves[size_t(v)]->GetData(), s.waves[size_t(v)]->GetSize(), 0.8f,
                            s.outputs.data() + size_t(v) * kFrames);
        benchmark::DoNotOptimize(s.outputs.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kVoices * kFrames);
}
BENCHMARK(BM_ReferenceDecode_192Voices)->Unit(benchmark::kMicrosecond);

void BM_GraphRender_192Voices(benchmark::State& state)
{
    // Called only for its side effect: the voices must exist and be started before the graph is
    // rendered.
    Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(AT::StandIn_RenderGraph(Tolva_iOS_Audio::GetGraph(), kFrames));
    state.SetItemsProcessed(int64_t(state.iterations()) * kVoices * kFrames);
}
BENCHMARK(BM_GraphRender_192Voices)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
