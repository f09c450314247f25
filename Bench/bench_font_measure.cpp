// Measuring text, which menus and the HUD do every frame before laying text
// out: the width of a 1,000-character paragraph and its word-wrapped lines,
// with the font system (game hooks, ASCII table, spacing, language line
// rules) against a baseline that does the same sums and the same greedy
// space breaking over a plain width table.
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_FindSplitPoints.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

#include <benchmark/benchmark.h>

#include <string>

namespace Bench_FontMeasure
{
constexpr float kfLineWidth = 300.0f;

struct Fixture
{
    std::wstring xText;
    float afWidths[128] = {};

    Fixture()
    {
        Tolva_LocalisedText::Initialise(TOLVA_LANGUAGE_ENGLISH);
        Tolva_Font* pxFont = new Tolva_Font();
        pxFont->m_fFontHeight = 12.0f;
        pxFont->m_xPages.resize(1);
        Tolva_Font_GlyphPage& rxPage = pxFont->m_xPages[0];
        rxPage.m_iFirstCharacter = 32;
        rxPage.m_iLastCharacter = 126;
        for (int c = 32; c <= 126; ++c)
        {
            Tolva_Font_Glyph xGlyph;
            xGlyph.m_iCharacter = c;
            xGlyph.m_fWidth = 5.0f + static_cast<float>(c % 7);
            afWidths[c] = xGlyph.m_fWidth;
            rxPage.m_xGlyphs.push_back(xGlyph);
        }
        Tolva_Font_System::StoreFontDetails(pxFont);
        pxFont->InitAsciiGlyphFastPath();
        static wchar_t const* const s_apwcWords[] = {L"the", L"quick", L"brown", L"fox", L"jumps", L"over", L"a", L"lazy", L"dog"};
        for (unsigned int u = 0; xText.size() < 1000; ++u)
            xText += std::wstring(s_apwcWords[u % 9]) + L" ";
        xText.resize(1000);
    }
};

Fixture& Get()
{
    static Fixture ls_xFixture;
    return ls_xFixture;
}

void BM_StringWidth(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    for (auto _ : rxState)
        benchmark::DoNotOptimize(Tolva_Font_System::GetWidthOfString(rxFixture.xText.c_str(), 1.0f));
}
BENCHMARK(BM_StringWidth);

void BM_Baseline_StringWidthTable(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    for (auto _ : rxState)
    {
        float fWidest = 0.0f;
        float fLine = 0.0f;
        for (wchar_t const* p = rxFixture.xText.c_str(); *p; ++p)
        {
            if (*p == L'\n')
            {
                fWidest = fLine > fWidest ? fLine : fWidest;
                fLine = 0.0f;
                continue;
            }
            fLine += *p < 128 ? rxFixture.afWidths[*p] : 0.0f;
        }
        benchmark::DoNotOptimize(fLine > fWidest ? fLine : fWidest);
    }
}
BENCHMARK(BM_Baseline_StringWidthTable);

void BM_WrapLines(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    for (auto _ : rxState)
    {
        Tolva_Font_FindSplitPoints xLines(rxFixture.xText.c_str(), kfLineWidth, 1.0f, 0.0f, TOLVA_FONT_FORMAT_WORD_WRAP);
        Tolva_Font_FindSplitPoints_Line xLine;
        int iLines = 0;
        while (xLines.GetNextLine(xLine))
            ++iLines;
        benchmark::DoNotOptimize(iLines);
    }
}
BENCHMARK(BM_WrapLines);

// Greedy breaking at spaces over the width table: the line ends at the last
// space before the width runs out.
void BM_Baseline_WrapLinesTable(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    for (auto _ : rxState)
    {
        int iLines = 0;
        wchar_t const* p = rxFixture.xText.c_str();
        while (*p)
        {
            float fWidth = 0.0f;
            wchar_t const* pwcSplit = nullptr;
            wchar_t const* q = p;
            for (; *q; ++q)
            {
                float const fNext = fWidth + (*q < 128 ? rxFixture.afWidths[*q] : 0.0f);
                if (fNext > kfLineWidth && *q != L' ')
                    break;
                if (*q == L' ')
                    pwcSplit = q + 1;
                fWidth = fNext;
            }
            p = *q == 0 ? q : (pwcSplit ? pwcSplit : q + (q == p));
            ++iLines;
        }
        benchmark::DoNotOptimize(iLines);
    }
}
BENCHMARK(BM_Baseline_WrapLinesTable);
} // namespace Bench_FontMeasure

BENCHMARK_MAIN();
