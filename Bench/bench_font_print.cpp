// Printing a word-wrapped paragraph of 1,000 characters (line breaking,
// glyph lookup, spacing, clipping, the glyph quads and their batch) against
// the baseline: appending the same 1,000 ready-made glyph quads to the quad
// renderer with AddVertices, the one step no printing can skip (in one call,
// and one call per quad). Every row ends each iteration with the frame's
// end, which rewinds the vertex buffer.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Bench/bench_FontScene.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

namespace bench_font_print
{
using QR = Tolva_RUVO_QuadRenderer;
using FS = Tolva_Font_System;

constexpr unsigned int kuCharacters = 1000;

// Words of 3 to 9 letters and a space each, 1,000 characters in all.
std::wstring MakeParagraph()
{
    std::wstring xText;
    for (unsigned int u = 0; xText.size() < kuCharacters; ++u)
    {
        xText.append(3 + u * 5 % 7, static_cast<wchar_t>(L'a' + u % 26));
        xText += L' ';
    }
    xText.resize(kuCharacters - 1);
    return xText + L'.';
}

using Scene = Bench_FontScene;

// The paragraph's glyph quads, ready-made: 60 a line.
std::vector<Tolva_Font_Quad2D> MakeQuads()
{
    std::vector<Tolva_Font_Quad2D> axQuads(kuCharacters);
    for (unsigned int u = 0; u < kuCharacters; ++u)
        axQuads[u].Set(static_cast<float>(u % 60) * 10.0f, static_cast<float>(u / 60) * 16.0f, 10.0f, 16.0f, 0.0f,
                       0.0f, 10.0f / 256.0f, 16.0f / 256.0f, 0xFFFFFFFFu, 0.0f, nullptr);
    return axQuads;
}

void BM_PrintLongString_Wrapped1000Characters(benchmark::State& rxState)
{
    Scene const xScene;
    std::wstring const xText = MakeParagraph();
    // 60 characters a line, 17 lines.
    Tolva_Bounding_Rectangle const xRect(20.0f, 20.0f, 620.0f, 700.0f);
    uint32_t uQuads = 0;
    for (auto _ : rxState)
    {
        FS::PrintLongString(xText.c_str(), &xRect, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0x100 | 0x80);
        uQuads = QR::GetVertexBufferPosition();
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        QR::EndFrame();
    }
    rxState.counters["quads"] = static_cast<double>(uQuads);
    rxState.SetItemsProcessed(rxState.iterations() * kuCharacters);
}
BENCHMARK(BM_PrintLongString_Wrapped1000Characters);

void BM_AddVertices_1000GlyphQuads(benchmark::State& rxState)
{
    Scene const xScene;
    std::vector<Tolva_Font_Quad2D> const axQuads = MakeQuads();
    for (auto _ : rxState)
    {
        QR::BeginBatch(Tolva_Font_TestFont::kiTextureIndex, 1);
        QR::AddVertices(axQuads.data(), kuCharacters);
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        QR::EndFrame();
    }
    rxState.counters["quads"] = static_cast<double>(kuCharacters);
    rxState.SetItemsProcessed(rxState.iterations() * kuCharacters);
}
BENCHMARK(BM_AddVertices_1000GlyphQuads);

// The same quads appended one call each, as a printer without a batch of its
// own would hand them over.
void BM_AddVertices_1000GlyphQuadsOneByOne(benchmark::State& rxState)
{
    Scene const xScene;
    std::vector<Tolva_Font_Quad2D> const axQuads = MakeQuads();
    for (auto _ : rxState)
    {
        QR::BeginBatch(Tolva_Font_TestFont::kiTextureIndex, 1);
        for (Tolva_Font_Quad2D const& rxQuad : axQuads)
            QR::AddVertices(&rxQuad, 1);
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        QR::EndFrame();
    }
    rxState.counters["quads"] = static_cast<double>(kuCharacters);
    rxState.SetItemsProcessed(rxState.iterations() * kuCharacters);
}
BENCHMARK(BM_AddVertices_1000GlyphQuadsOneByOne);
} // namespace bench_font_print

BENCHMARK_MAIN();
