// Drawing 500 menu texts that are too wide for their boxes and shrink to fit
// them (render flag 30), through the text elements' Render, against a
// hand-written loop over the same inputs: measure each string, work out the
// shrunk scale and print it with PrintLongString in the same rectangle and
// colour. Every row ends each iteration with the frame's end, which rewinds
// the vertex buffer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Bench/bench_FontScene.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

namespace bench_menu_text
{
using QR = Tolva_RUVO_QuadRenderer;
using FS = Tolva_Font_System;

constexpr unsigned int kuTexts = 500;

struct Input
{
    std::wstring xText;
    Tolva_Bounding_Rectangle xBox;
};

// 16 to 27 characters (160 to 270 pixels) in boxes 150 pixels wide, 25 a row.
std::vector<Input> MakeInputs()
{
    std::vector<Input> axInputs(kuTexts);
    for (unsigned int u = 0; u < kuTexts; ++u)
    {
        axInputs[u].xText.assign(16 + u % 12, static_cast<wchar_t>(L'A' + u % 26));
        float const fX = static_cast<float>(u % 25) * 50.0f, fY = static_cast<float>(u / 25) * 34.0f;
        axInputs[u].xBox = Tolva_Bounding_Rectangle(fX, fY, fX + 150.0f, fY + 20.0f);
    }
    return axInputs;
}

using Scene = Bench_FontScene;

void BM_MenuText_Render500Fitted(benchmark::State& rxState)
{
    Scene const xScene;
    std::vector<Input> const axInputs = MakeInputs();
    std::vector<std::unique_ptr<Tolva_GUIMenu_Element_Text>> axTexts;
    for (Input const& rxInput : axInputs)
    {
        auto pxText = std::make_unique<Tolva_GUIMenu_Element_Text>();
        pxText->SetFontByName("\\fonts\\Plain");
        pxText->SetUnscaledLocalBounds(rxInput.xBox);
        pxText->SetVirtualScreenRect(rxInput.xBox);
        pxText->SetTextRenderFlags(Tolva_GUIMenu_Element_Text::kuFlagShrinkWidth);
        pxText->SetText(rxInput.xText.c_str());
        axTexts.push_back(std::move(pxText));
    }
    uint32_t uQuads = 0;
    for (auto _ : rxState)
    {
        for (auto const& rxText : axTexts)
            rxText->Render(0x2);
        uQuads = QR::GetVertexBufferPosition();
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        QR::EndFrame();
    }
    rxState.counters["quads"] = static_cast<double>(uQuads);
    rxState.SetItemsProcessed(rxState.iterations() * kuTexts);
}
BENCHMARK(BM_MenuText_Render500Fitted);

void BM_PrintLongString_500FittedByHand(benchmark::State& rxState)
{
    Scene const xScene;
    std::vector<Input> const axInputs = MakeInputs();
    int const iFont = FS::GetFontHandle("\\fonts\\Plain");
    uint32_t uQuads = 0;
    for (auto _ : rxState)
    {
        for (Input const& rxInput : axInputs)
        {
            FS::SetFont(iFont);
            float const fWidth = FS::GetWidthOfString(rxInput.xText.c_str(), 1.0f);
            float const fBox = rxInput.xBox.GetWidth();
            float const fScale = fWidth > fBox ? fBox / fWidth : 1.0f;
            Tolva_Vector_2 const xPivot(rxInput.xBox.x0, rxInput.xBox.y0);
            FS::PrintLongString(rxInput.xText.c_str(), &rxInput.xBox, 0.0f, 0.0f, 1.0f, fScale, 1.0f, 0xFFFFFFFFu,
                                Tolva_GUIMenu_Element_Text::kuFlagShrinkWidth | 0x100, nullptr, nullptr, false, 0.0f, 0.0f, &xPivot);
        }
        uQuads = QR::GetVertexBufferPosition();
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        QR::EndFrame();
    }
    rxState.counters["quads"] = static_cast<double>(uQuads);
    rxState.SetItemsProcessed(rxState.iterations() * kuTexts);
}
BENCHMARK(BM_PrintLongString_500FittedByHand);
} // namespace bench_menu_text

BENCHMARK_MAIN();
