// Console lookups and line execution with a registry of the game's size
// (about 2,300 names).
//
// - Find by wide name (one hash of the narrow form, one probe) against:
//   a std::unordered_map keyed by the lower-cased name that allocates the
//   folded copy of each looked-up name; the same map with a case-folding
//   hash and equality that allocate nothing (the fair baseline); a
//   std::unordered_map keyed by the same name hash (hashing the name, then
//   one find); and a walk of the sorted list (what lookups would cost
//   without the table).
// - Find by hash: what menus do each frame with their cached name hash,
//   against the unordered_map keyed by the same hashes.
// - Execute: a whole typed line, parsed, found, converted and run.

#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_WideString.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_CmdList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

#include <benchmark/benchmark.h>

#include <cwctype>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
    constexpr unsigned int kuNumNames = 2300;
    constexpr unsigned int kuNumLookups = 64;

    int g_iSink = 0;
    bool Cmd_Store(int iValue, bool, bool)
    {
        g_iSink = iValue;
        return true;
    }

    std::wstring Lower(wchar_t const* wszName)
    {
        std::wstring xLower(wszName);
        for (wchar_t& wc : xLower)
            wc = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(wc)));
        return xLower;
    }

    // Case folding with an inline path for ASCII, as a tuned map would have.
    inline wchar_t Fold(wchar_t wc)
    {
        if (wc < 0x80)
            return (wc >= L'A' && wc <= L'Z') ? static_cast<wchar_t>(wc + 32) : wc;
        return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(wc)));
    }

    // Case-folding hash and equality over views: no copy per lookup.
    struct FoldedHash
    {
        size_t operator()(std::wstring_view xName) const
        {
            size_t uHash = 14695981039346656037ull;
            for (wchar_t wc : xName)
                uHash = (uHash ^ static_cast<size_t>(Fold(wc))) * 1099511628211ull;
            return uHash;
        }
    };
    struct FoldedEqual
    {
        bool operator()(std::wstring_view xA, std::wstring_view xB) const
        {
            if (xA.size() != xB.size())
                return false;
            for (size_t i = 0; i < xA.size(); ++i)
                if (Fold(xA[i]) != Fold(xB[i]))
                    return false;
            return true;
        }
    };

    struct Registry
    {
        Registry()
        {
            Tolva_CommandConsole::EarlyInitialise();
            Tolva_CommandConsole_Restrictions xTyped(1);
            wchar_t awcName[64];
            for (unsigned int i = 0; i < kuNumNames; ++i)
            {
                Tolva_PrintfToBfr(awcName, L"Sys%02u.Group%02u.Name%04u", 64, Tolva_ForceNul::Yes, i % 37, i % 11, i);
                m_xNames.emplace_back(awcName);
                Tolva_CommandConsole::AddCmd(awcName, &Cmd_Store);
                m_xMap.emplace(Lower(awcName), Tolva_CommandConsole_CmdList::Find(awcName));
                m_xHashMap.emplace(Tolva_CommandConsole::GetNameHash(awcName), Tolva_CommandConsole_CmdList::Find(awcName));
            }
            // Views into m_xNames, which no longer grows.
            for (std::wstring const& xName : m_xNames)
                m_xFoldedMap.emplace(std::wstring_view(xName), Tolva_CommandConsole_CmdList::Find(xName.c_str()));
            // Looked-up names as a caller writes them (mixed case), spread over the registry.
            for (unsigned int i = 0; i < kuNumLookups; ++i)
            {
                std::wstring xName = m_xNames[(i * 7919u) % kuNumNames];
                xName[0] = L's';
                m_xLookups.push_back(xName);
                m_xHashes.push_back(Tolva_CommandConsole::GetNameHash(xName.c_str()));
                m_xLines.push_back(xName + L" 42");
            }
        }

        std::vector<std::wstring> m_xNames;
        std::vector<std::wstring> m_xLookups;
        std::vector<unsigned int> m_xHashes;
        std::vector<std::wstring> m_xLines;
        std::unordered_map<std::wstring, Tolva_CommandConsole_CmdList::Node*> m_xMap;
        std::unordered_map<std::wstring_view, Tolva_CommandConsole_CmdList::Node*, FoldedHash, FoldedEqual>
            m_xFoldedMap;
        std::unordered_map<unsigned int, Tolva_CommandConsole_CmdList::Node*> m_xHashMap;
    };

    Registry& GetRegistry()
    {
        static Registry ls_xRegistry;
        return ls_xRegistry;
    }

    void BM_Console_FindByName(benchmark::State& state)
    {
        Registry& xRegistry = GetRegistry();
        for (auto _ : state)
            for (std::wstring const& xName : xRegistry.m_xLookups)
                benchmark::DoNotOptimize(Tolva_CommandConsole_CmdList::Find(xName.c_str()));
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuNumLookups);
    }

    void BM_Baseline_UnorderedMapFoldedName(benchmark::State& state)
    {
        Registry& xRegistry = GetRegistry();
        for (auto _ : state)
            for (std::wstring const& xName : xRegistry.m_xLookups)
                benchmark::DoNotOptimize(xRegistry.m_xMap.find(Lower(xName.c_str())));
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuNumLookups);
    }

    void BM_Baseline_FoldingMapNoAlloc(benchmark::State& state)
    {
        Registry& xRegistry = GetRegistry();
        for (auto _ : state)
            for (std::wstring const& xName : xRegistry.m_xLookups)
                benchmark::DoNotOptimize(xRegistry.m_xFoldedMap.find(std::wstring_view(xName)));
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuNumLookups);
    }

    void BM_Baseline_MapBySameHash_FromName(benchmark::State& state)
    {
        Registry& xRegistry = GetRegistry();
        for (auto _ : state)
            for (std::wstring const& xName : xRegistry.m_xLookups)
                benchmark::DoNotOptimize(
                    xRegistry.m_xHashMap.find(Tolva_CommandConsole::GetNameHash(xName.c_str())));
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuNumLookups);
    }

    void BM_Baseline_MapBySameHash(benchmark::State& state)
    {
        Registry& xRegistry = GetRegistry();
        for (auto _ : state)
            for (unsigned int uHash : xRegistry.m_xHashes)
                benchmark::DoNotOptimize(xRegistry.m_xHashMap.find(uHash));
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuNumLookups);
    }

    void BM_Baseline_SortedListWalk(benchmark::State& state)
    {
        Registry& xRegistry = GetRegistry();
        for (auto _ : state)
        {
            for (std::wstring const& xName : xRegistry.m_xLookups)
            {
                Tolva_CommandConsole_CmdList::Node* pxFound = nullptr;
                for (Tolva_CommandConsole_CmdList::Node* pxNode = Tolva_CommandConsole_CmdList::s_pxRoot; pxNode;
                     pxNode = pxNode->GetNext())
                {
                    if (Tolva_wcsicmp(pxNode->GetName(), xName.c_str()) == 0)
                    {
                        pxFound = pxNode;
                        break;
                    }
                }
                benchmark::DoNotOptimize(pxFound);
            }
        }
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuNumLookups);
    }

    void BM_Console_FindByHash(benchmark::State& state)
    {
        Registry& xRegistry = GetRegistry();
        for (auto _ : state)
            for (unsigned int uHash : xRegistry.m_xHashes)
                benchmark::DoNotOptimize(Tolva_CommandConsole_CmdList::Find(uHash));
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuNumLookups);
    }

    void BM_Console_ExecuteLine(benchmark::State& state)
    {
        Registry& xRegistry = GetRegistry();
        for (auto _ : state)
            for (std::wstring const& xLine : xRegistry.m_xLines)
                benchmark::DoNotOptimize(Tolva_CommandConsole::Execute(xLine.c_str(), nullptr, nullptr, 1));
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuNumLookups);
    }
}

BENCHMARK(BM_Console_FindByName);
BENCHMARK(BM_Baseline_UnorderedMapFoldedName);
BENCHMARK(BM_Baseline_FoldingMapNoAlloc);
BENCHMARK(BM_Baseline_MapBySameHash_FromName);
BENCHMARK(BM_Baseline_SortedListWalk);
BENCHMARK(BM_Console_FindByHash);
BENCHMARK(BM_Baseline_MapBySameHash);
BENCHMARK(BM_Console_ExecuteLine);

BENCHMARK_MAIN();
