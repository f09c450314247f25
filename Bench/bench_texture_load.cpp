// Loading a 2048 x 2048 BC3 image with its 12 mips (5.6 MB) through the
// texture manager on the stand-in device: header, staging block, upload
// recorded and copied, texture dropped. The baseline copies the same bytes
// once with memcpy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"

namespace bench_texture_load
{
std::vector<char> MakeImage()
{
    // The vector starts zeroed, so every header field not written below stays 0. Image data
    // follows from byte 128.
    std::vector<char> xBytes(128);
    auto Put = [&xBytes](size_t uAt, uint32_t u) { std::memcpy(xBytes.data() + uAt, &u, 4); };
    Put(0, 0x20534444);
    Put(4, 124);
    Put(8, 0x1007);
    Put(12, 2048);
    Put(16, 2048);
    Put(28, 12);
    Put(76, 32);
    Put(80, 0x4);
    Put(84, 0x35545844);  // four-character code of BC3
    size_t uData = 0;
    // The side halves per mip from 2048 and reaches 1 at the twelfth, so 12 levels are the full
    // chain.
    for (uint32_t uSide = 2048, u = 0; u < 12; ++u, uSide = uSide > 1 ? uSide / 2 : 1)
    {
        // Sides round up to whole 4 x 4 blocks of 16 bytes: the top mip has 512 x 512 blocks
        // (4,194,304 bytes), and sides 2 and 1 still take one block each. The chain adds up to
        // 5,592,432 bytes.
        uint32_t const uBlocks = (uSide + 3) / 4;
        uData += size_t(uBlocks) * uBlocks * 16;
    }
    xBytes.resize(128 + uData);
    for (size_t u = 128; u < xBytes.size(); ++u)
        xBytes[u] = char(u * 31);
    return xBytes;
}

// The device is handed over by address before Initialise and withdrawn only after both shutdown
// calls. As a member it outlives the destructor body, so the pointer stays valid throughout.
struct Renderer
{
    Renderer()
    {
        Tolva_RUVO::SetDevice(&m_xDevice);
        m_xDevice.GetCommandQueue()->StandIn_SetInlineCompletion(true);
        Tolva_RUVO::Initialise();
        Tolva_GraphicsOptions::s_xCurrentOptions.m_uTextureDetail = 3;
    }
    ~Renderer()
    {
        Tolva_RUVO::Shutdown();
        Tolva_RUVO::Platform_DestroyInterface();
        Tolva_RUVO::SetDevice(nullptr);
    }
    mtl::Device m_xDevice;
};

void BM_LoadBC3_2048(benchmark::State& rxState)
{
    std::vector<char> const xImage = MakeImage();
    Renderer xRenderer;
    for (auto _ : rxState)
    {
        uint32_t uDeviceSize = 0;
        {
            // The handle lives in an inner block so that it is released inside the timed
            // iteration, between the two flushes.
            Tolva_RUVO_TextureManager::TexturePtr pxTexture = Tolva_RUVO_TextureManager::CreateTextureFromBuffer(
                -1, false, xImage.data(), uint32_t(xImage.size()), false, uDeviceSize);
            if (!pxTexture)
            {
                // SkipWithError does not leave the loop by itself, hence the break.
                rxState.SkipWithError("no texture");
                break;
            }
            Tolva_RUVO::FlushAllAndWaitForGPUs();
        }
        // This flush runs after the handle is gone, so work left by the release counts in this
        // iteration and does not spill into the next.
        Tolva_RUVO::FlushAllAndWaitForGPUs();
        benchmark::DoNotOptimize(uDeviceSize);
    }
    rxState.SetBytesProcessed(int64_t(rxState.iterations()) * int64_t(xImage.size()));
}
BENCHMARK(BM_LoadBC3_2048)->Unit(benchmark::kMillisecond);

void BM_MemcpyBaseline(benchmark::State& rxState)
{
    std::vector<char> const xImage = MakeImage();
    // Allocated and filled before timing, so the loop measures the copy without first-touch page
    // costs.
    std::vector<char> xCopy(xImage.size());
    for (auto _ : rxState)
    {
        std::memcpy(xCopy.data(), xImage.data(), xImage.size());
        benchmark::ClobberMemory();
    }
    rxState.SetBytesProcessed(int64_t(rxState.iterations()) * int64_t(xImage.size()));
}
BENCHMARK(BM_MemcpyBaseline)->Unit(benchmark::kMillisecond);
}  // namespace bench_texture_load

BENCHMARK_MAIN();
