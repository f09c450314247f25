// A frame of 4,096 overlay quads through the quad renderer (batching and the
// clip-space vertex writes into the frame's vertex buffer, host memory here)
// against the baseline: copying the same 4,096 quads' vertex bytes (80 each)
// with memcpy. Quads change texture every 8, so batches open as in a menu.
// A floor row does only the work no quad renderer can skip: the 4 clip-space
// vertices of each quad, stored as its 80 bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"

namespace bench_quads
{
using QR = Tolva_RUVO_QuadRenderer;

std::vector<Tolva_Overlay_Quad> MakeQuads()
{
    std::vector<Tolva_Overlay_Quad> axQuads(QR::kuMaxQuadsPerFrame);
    for (uint32_t u = 0; u < QR::kuMaxQuadsPerFrame; ++u)
    {
        Tolva_Overlay_Quad& rxQuad = axQuads[u];
        rxQuad = Tolva_Overlay_Quad{};
        rxQuad.SetRectXY(static_cast<float>(u % 64) * 20.0f, static_cast<float>(u / 64) * 11.0f, 18.0f, 10.0f);
        rxQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
        rxQuad.m_auColour[0] = 0xFF000000u | u;
        rxQuad.m_iTextureIndex = static_cast<int>(u / 8 % 4);
        rxQuad.m_iTranslucencyMode = 1;
    }
    return axQuads;
}

void BM_QuadRenderer_4096Quads(benchmark::State& rxState)
{
    Tolva_Viewport::Test_SetSize(1280, 720);
    QR::Test_Reset();
    std::vector<Tolva_Overlay_Quad> const axQuads = MakeQuads();
    for (auto _ : rxState)
    {
        for (Tolva_Overlay_Quad const& rxQuad : axQuads)
            QR::Render(rxQuad);
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        // The frame's end without a device: the batches are emptied, the position rewinds.
        QR::EndFrame();
    }
    rxState.SetItemsProcessed(rxState.iterations() * QR::kuMaxQuadsPerFrame);
}
BENCHMARK(BM_QuadRenderer_4096Quads);

void BM_Floor_4096QuadsToClipSpaceVertices(benchmark::State& rxState)
{
    std::vector<Tolva_Overlay_Quad> const axQuads = MakeQuads();
    std::vector<QR::Vertex> axDestination(size_t{QR::kuMaxQuadsPerFrame} * 4);
    float const fScaleX = 2.0f / 1280.0f;
    float const fScaleY = 2.0f / 720.0f;
    for (auto _ : rxState)
    {
        QR::Vertex* pxOut = axDestination.data();
        for (Tolva_Overlay_Quad const& rxQuad : axQuads)
        {
            for (int i = 0; i < 4; ++i)
                pxOut[i] = {rxQuad.m_afX[i] * fScaleX - 1.0f, 1.0f - rxQuad.m_afY[i] * fScaleY, rxQuad.m_afU[i],
                            rxQuad.m_afV[i], rxQuad.m_auColour[0]};
            pxOut += 4;
        }
        benchmark::DoNotOptimize(axDestination.data());
        benchmark::ClobberMemory();
    }
    rxState.SetItemsProcessed(rxState.iterations() * QR::kuMaxQuadsPerFrame);
}
BENCHMARK(BM_Floor_4096QuadsToClipSpaceVertices);

void BM_Memcpy_4096QuadsOfVertexBytes(benchmark::State& rxState)
{
    std::vector<unsigned char> axSource(size_t{QR::kuMaxQuadsPerFrame} * QR::kuQuadBytes, 0x5A);
    std::vector<unsigned char> axDestination(axSource.size());
    for (auto _ : rxState)
    {
        for (uint32_t u = 0; u < QR::kuMaxQuadsPerFrame; ++u)
            std::memcpy(axDestination.data() + size_t{u} * QR::kuQuadBytes,
                        axSource.data() + size_t{u} * QR::kuQuadBytes, QR::kuQuadBytes);
        benchmark::DoNotOptimize(axDestination.data());
        benchmark::ClobberMemory();
    }
    rxState.SetItemsProcessed(rxState.iterations() * QR::kuMaxQuadsPerFrame);
}
BENCHMARK(BM_Memcpy_4096QuadsOfVertexBytes);
}  // namespace bench_quads

BENCHMARK_MAIN();
