// Localised text lookups, which menus and the HUD make every frame: the page
// store's GetString (page by hash in a 16-bucket sorted chain, then string by
// hash in the page's buckets) against a std::unordered_map keyed by the pair
// of hashes holding the same strings. Both look up the same sequence of
// present keys.
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace Bench_LocalisedText
{
constexpr unsigned int kuPages = 40;
constexpr unsigned int kuStringsPerPage = 200;

struct Fixture
{
    std::vector<std::wstring> axTexts;
    std::vector<std::pair<unsigned int, unsigned int>> axKeys; // lookup order
    std::unordered_map<unsigned long long, wchar_t const*> xBaseline;

    Fixture()
    {
        Tolva_Resource_System::Initialise();
        axTexts.reserve(kuPages * kuStringsPerPage);
        for (unsigned int p = 0; p < kuPages; ++p)
        {
            unsigned int const uPage = 0x9E3779B9u * (p + 1);
            auto* pxPage = new Tolva_HashedLocalisedText_Page(static_cast<int>(kuStringsPerPage), kuStringsPerPage * 24);
            for (unsigned int s = 0; s < kuStringsPerPage; ++s)
            {
                unsigned int const uString = 0x85EBCA6Bu * (s + 1) ^ uPage;
                axTexts.push_back(L"string " + std::to_wstring(p) + L"." + std::to_wstring(s));
                std::wstring const& rxText = axTexts.back();
                wchar_t* pwc = pxPage->AllocateChars(static_cast<unsigned int>(rxText.size() + 1));
                rxText.copy(pwc, rxText.size());
                pwc[rxText.size()] = 0;
                pxPage->AddString(uString, pwc);
                xBaseline[static_cast<unsigned long long>(uPage) << 32 | uString] = pwc;
                axKeys.emplace_back(uPage, uString);
            }
            Tolva_HashedLocalisedText::StorePage(uPage, pxPage, false);
        }
        // A fixed shuffle, so consecutive lookups touch different pages.
        for (size_t i = axKeys.size(); i > 1; --i)
            std::swap(axKeys[i - 1], axKeys[(i * 2654435761u) % i]);
    }
};

Fixture& Get()
{
    static Fixture ls_xFixture;
    return ls_xFixture;
}

void BM_GetString(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    size_t i = 0;
    for (auto _ : rxState)
    {
        auto const& rxKey = rxFixture.axKeys[i++ % rxFixture.axKeys.size()];
        benchmark::DoNotOptimize(Tolva_HashedLocalisedText::GetString(rxKey.first, rxKey.second));
    }
}
BENCHMARK(BM_GetString);

void BM_Baseline_UnorderedMap(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    size_t i = 0;
    for (auto _ : rxState)
    {
        auto const& rxKey = rxFixture.axKeys[i++ % rxFixture.axKeys.size()];
        auto xIt = rxFixture.xBaseline.find(static_cast<unsigned long long>(rxKey.first) << 32 | rxKey.second);
        benchmark::DoNotOptimize(xIt == rxFixture.xBaseline.end() ? L"" : xIt->second);
    }
}
BENCHMARK(BM_Baseline_UnorderedMap);
} // namespace Bench_LocalisedText

BENCHMARK_MAIN();
