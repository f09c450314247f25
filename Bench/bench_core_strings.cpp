// Name hashes and bounded formatting.
//
// - Tolva_GetHashID over typical names: short identifiers and ~40-character
//   archive paths (bytes per second is the figure to watch).
// - Tolva_PrintfToBfr against the C library's snprintf (swprintf for wide
//   buffers) on the same mix of formats in the same run; the ratio of the
//   two is the figure to watch.

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace
{
    // HashNames deduces the entry count from the array type, so a name added here also enters the
    // item and byte rates. As it stands one pass is 8 names and 61 characters.
    char const* const s_aszShortNames[] = {
        "on", "Health", "Render.Flush", "AmmoCount", "PFX.01", "Sniper", "Weight.Base", "OnChanged",
    };

    char const* const s_aszPaths[] = {
        "Textures\\Environment\\Dock\\Crate_Wood_01.tga",
        "Sounds\\Dialogue\\English\\Briefing_Line_0042.wav",
        "GUIMenu\\Frontend\\Options\\Display_Gamma.gui",
        "Levels\\Mission_03_Harbour\\Blueprints\\AI.tlx",
    };

    // Takes the table by reference to array, not as a pointer, so that N survives and one body
    // serves both tables.
    template <unsigned int N>
    void HashNames(benchmark::State& state, char const* const (&aszNames)[N])
    {
        // The lengths are summed before the timed loop, so strlen costs the measurement nothing.
        // Terminators are not counted.
        std::size_t uBytes = 0;
        for (char const* szName : aszNames)
            uBytes += std::strlen(szName);
        for (auto _ : state)
        {
            for (char const* szName : aszNames)
            {
                // Hides the pointer's value from the optimiser. Without it the hash of a known
                // literal could be folded to a constant or moved out of the loop; the second call
                // keeps the result from being dropped as unused.
                benchmark::DoNotOptimize(szName);
                benchmark::DoNotOptimize(Tolva_GetHashID(szName));
            }
        }
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * N);
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * uBytes));
    }

    void BM_Hash_ShortNames(benchmark::State& state) { HashNames(state, s_aszShortNames); }
    void BM_Hash_Paths(benchmark::State& state) { HashNames(state, s_aszPaths); }

    void BM_Hash_WidePaths(benchmark::State& state)
    {
        // The same four texts as s_aszPaths in wide characters, so the time per item can be set
        // beside BM_Hash_Paths.
        wchar_t const* const aszPaths[] = {
            L"Textures\\Environment\\Dock\\Crate_Wood_01.tga",
            L"Sounds\\Dialogue\\English\\Briefing_Line_0042.wav",
            L"GUIMenu\\Frontend\\Options\\Display_Gamma.gui",
            L"Levels\\Mission_03_Harbour\\Blueprints\\AI.tlx",
        };
        for (auto _ : state)
        {
            for (wchar_t const* szName : aszPaths)
            {
                benchmark::DoNotOptimize(szName);
                benchmark::DoNotOptimize(Tolva_GetHashID(szName));
            }
        }
        // The 4 is the length of aszPaths, written by hand, so it must change with the table. No
        // byte rate is reported here.
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 4);
    }

    // The formatting mix: what the console, menus and file names print.
    // Values come from arrays the optimiser cannot see through.
    int s_aiValues[4] = {7, -1234, 1000000, 42};
    // The three value tables hold four entries each because the loops index them with & 3; another
    // length would need another mask.
    float s_afValues[4] = {0.5f, 3.14159f, -12.75f, 1024.0f};
    char const* s_aszNames[4] = {"Player", "RCon.Password", "Misc\\Shared.tlx", "Harbour"};

    // format is a callable taking buffer, capacity, format string and arguments. Both sides pass
    // through this one body, so they print identical values in the same order.
    template <class Format>
    void FormatMix(benchmark::State& state, Format format)
    {
        // Far larger than any line of the mix, the longest being under 80 characters, so
        // truncation is never part of what is timed.
        char acBuffer[256];
        unsigned int i = 0;
        for (auto _ : state)
        {
            // a and b walk the tables one step apart: i = 3 gives a = 3 and b = 0. When i wraps at
            // its maximum the cycle carries on unbroken, as the range of unsigned int is a
            // multiple of 4.
            unsigned int const a = i & 3u, b = (i + 1) & 3u;
            format(acBuffer, sizeof acBuffer, "%d", s_aiValues[a]);
            benchmark::DoNotOptimize(acBuffer);
            format(acBuffer, sizeof acBuffer, "Variable '%s' is read-only.", s_aszNames[a]);
            benchmark::DoNotOptimize(acBuffer);
            // With i = 0 this gives RCon.Password_07.tlx: the width of 2 pads the 7, while longer
            // values such as 1000000 are printed whole.
            format(acBuffer, sizeof acBuffer, "%s_%02d.tlx", s_aszNames[b], s_aiValues[a]);
            benchmark::DoNotOptimize(acBuffer);
            // The casts make the templates deduce double, the type a float becomes in a variadic
            // call anyway, so both formatters receive the same argument types.
            format(acBuffer, sizeof acBuffer, "( %.6f, %.6f, %.6f )", static_cast<double>(s_afValues[a]),
                   static_cast<double>(s_afValues[b]), static_cast<double>(s_afValues[(i + 2) & 3u]));
            benchmark::DoNotOptimize(acBuffer);
            // The hexadecimal field shows the bits of the same integer: -1234 becomes 0xFFFFFB2E.
            format(acBuffer, sizeof acBuffer, "%s scored %d points in %.1f s (0x%08X)", s_aszNames[a], s_aiValues[b],
                   static_cast<double>(s_afValues[a]), static_cast<unsigned int>(s_aiValues[b]));
            benchmark::DoNotOptimize(acBuffer);
            ++i;
        }
        // One item is one formatted string, and the 5 must match the number of format calls in the
        // loop above.
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 5);
    }

    // Adapts the engine's parameter order, in which the format comes before the capacity, to the
    // order FormatMix and FormatIntegersAndText use.
    template <class... Args>
    void EngineFormat(char* buffer, unsigned int capacity, char const* format, Args... args)
    {
        Tolva_PrintfToBfr(buffer, format, capacity, Tolva_ForceNul::Yes, args...);
    }

    // snprintf counts the terminator within capacity and cuts longer text short, so the result is
    // a terminated string for any capacity above zero.
    template <class... Args>
    void LibraryFormat(char* buffer, unsigned int capacity, char const* format, Args... args)
    {
        std::snprintf(buffer, capacity, format, args...);
    }

    void BM_Format_TolvaPrintfToBfr(benchmark::State& state)
    {
        // A function template cannot be passed as an argument without fixing its types. The
        // generic lambda can, and it lets each call in the mix deduce its own argument list.
        FormatMix(state, [](char* buffer, unsigned int capacity, char const* format, auto... args) { EngineFormat(buffer, capacity, format, args...); });
    }

    void BM_Format_snprintf(benchmark::State& state)
    {
        FormatMix(state, [](char* buffer, unsigned int capacity, char const* format, auto... args) { LibraryFormat(buffer, capacity, format, args...); });
    }

    // Integers and strings only: the conversions the formatter handles itself.
    template <class Format>
    void FormatIntegersAndText(benchmark::State& state, Format format)
    {
        char acBuffer[256];
        unsigned int i = 0;
        for (auto _ : state)
        {
            // With i = 2 the line reads Misc\Shared.tlx: 1000000/42 (42) f4240.
            unsigned int const a = i & 3u, b = (i + 1) & 3u;
            format(acBuffer, sizeof acBuffer, "%s: %d/%d (%u) %x", s_aszNames[a], s_aiValues[a], s_aiValues[b],
                   static_cast<unsigned int>(s_aiValues[b]), static_cast<unsigned int>(s_aiValues[a]));
            benchmark::DoNotOptimize(acBuffer);
            ++i;
        }
        // Each iteration formats one string here, so items and iterations are the same number,
        // unlike in FormatMix.
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    }

    void BM_FormatInts_TolvaPrintfToBfr(benchmark::State& state)
    {
        FormatIntegersAndText(state, [](char* buffer, unsigned int capacity, char const* format, auto... args) { EngineFormat(buffer, capacity, format, args...); });
    }

    void BM_FormatInts_snprintf(benchmark::State& state)
    {
        FormatIntegersAndText(state, [](char* buffer, unsigned int capacity, char const* format, auto... args) { LibraryFormat(buffer, capacity, format, args...); });
    }

    // The console's own case: a wide line with a narrow argument.
    void BM_FormatWide_TolvaPrintfToBfr(benchmark::State& state)
    {
        // The capacity is passed below as 256 elements. sizeof would give bytes, which is several
        // times too many for wchar_t.
        wchar_t acLine[256];
        unsigned int i = 0;
        for (auto _ : state)
        {
            Tolva_PrintfToBfr(acLine, L"%S loaded in %d ms (%.2f MB)", 256, Tolva_ForceNul::Yes, s_aszNames[i & 3u], s_aiValues[i & 3u],
                              static_cast<double>(s_afValues[i & 3u]));
            benchmark::DoNotOptimize(acLine);
            ++i;
        }
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    }

    void BM_FormatWide_swprintf(benchmark::State& state)
    {
        wchar_t acLine[256];
        unsigned int i = 0;
        for (auto _ : state)
        {
            // In standard C a wide format's %s takes a char string, the conversion that the
            // engine's line writes as %S. The remaining conversions and the arguments are the same
            // on both sides.
            std::swprintf(acLine, 256, L"%s loaded in %d ms (%.2f MB)", s_aszNames[i & 3u], s_aiValues[i & 3u],
                          static_cast<double>(s_afValues[i & 3u]));
            benchmark::DoNotOptimize(acLine);
            ++i;
        }
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    }
}

BENCHMARK(BM_Hash_ShortNames);
BENCHMARK(BM_Hash_Paths);
BENCHMARK(BM_Hash_WidePaths);
BENCHMARK(BM_Format_TolvaPrintfToBfr);
BENCHMARK(BM_Format_snprintf);
BENCHMARK(BM_FormatInts_TolvaPrintfToBfr);
BENCHMARK(BM_FormatInts_snprintf);
BENCHMARK(BM_FormatWide_TolvaPrintfToBfr);
BENCHMARK(BM_FormatWide_swprintf);

BENCHMARK_MAIN();
