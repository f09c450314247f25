// The in-game pages' two hot paths against hand-written baselines:
// - 10,000 cached stored-widget lookups (GetGUIMenuElement over 570 widgets
//   of a loaded page) against reads from a plain pointer array;
// - 34 queued page requests and their processing (the overlay requests'
//   checks, the queue, the start-fade mask, the opens) against a fixed
//   array filled and walked by a hand-written loop doing the same checks.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Times two paths of the in-game page code, each beside a hand-written loop doing comparable work.
// The benchmarks share one page that GetPages builds on first use, ahead of the timed loops, so
// each of them also works when run alone through a filter. The lookup pair walks the same widget
// ids, one side through GetGUIMenuElement and the other through an array filled with that
// function's own results. The request pair cycles through the same three pages and acts on the
// shared page system, which is not reset between iterations.
constexpr unsigned int kuLookups = 10000;
constexpr unsigned int kuRequests = 34;
constexpr GUIMENU_ID keRadarPage = static_cast<GUIMENU_ID>(23);

// One loaded page holding every stored widget, each looked up once.
struct Pages
{
    Pages()
    {
        Tolva_GUIMenu_System::Reset();
        ZT_FrontEnd_InGame::Test_Reset();
        pxPage = new Tolva_GUIMenu_Menu_Page();
        pxPage->SetName("BenchRadar");
        // The id is the hash that keRadarPage maps to, which ties this page to the lookups that
        // pass keRadarPage.
        pxPage->SetID(ZT_FrontEnd_InGame::GetMenuPageHash(keRadarPage));
        Tolva_GUIMenu_System::AddToMenuList(pxPage);
        apxBaseline.assign(STORED_WIDGET_COUNT, nullptr);
        for (unsigned int u = 1; u < STORED_WIDGET_COUNT; ++u)
        {
            unsigned int const uHash = ZT_FrontEnd_InGame::GetStoredWidgetHash(static_cast<STORED_WIDGETS>(u));
            // An id without a hash gets no element, and a hash already on the page is not added
            // again, so ids that share a hash share one element.
            if (uHash == 0 || pxPage->FindContainerObject(uHash))
                continue;
            auto* pxElement = new Tolva_GUIMenu_Element_Base(1001);
            pxElement->SetID(uHash);
            pxPage->AddToThisContainer(pxElement);
        }
        // This needs the filled page, so it can't be merged into the loop above. Slot 0 stays
        // null.
        for (unsigned int u = 1; u < STORED_WIDGET_COUNT; ++u)
            apxBaseline[u] = ZT_FrontEnd_InGame::GetGUIMenuElement(static_cast<STORED_WIDGETS>(u), keRadarPage);
    }
    Tolva_GUIMenu_Menu_Page* pxPage = nullptr;
    std::vector<Tolva_GUIMenu_Element_Base*> apxBaseline;
};

Pages& GetPages()
{
    static Pages s_xPages;
    return s_xPages;
}

void BM_StoredWidgetLookups(benchmark::State& rxState)
{
    GetPages();
    for (auto _ : rxState)
    {
        unsigned int uFound = 0;
        // The index runs from 1 to 569 and never reaches 0: u = 568 gives 569 and u = 569 wraps to
        // 1. The 10,000 lookups make 17 full passes and 327 more.
        for (unsigned int u = 0; u < kuLookups; ++u)
            uFound += ZT_FrontEnd_InGame::GetGUIMenuElement(static_cast<STORED_WIDGETS>(1 + u % 569), keRadarPage) != nullptr;
        benchmark::DoNotOptimize(uFound);
    }
}
BENCHMARK(BM_StoredWidgetLookups);

void BM_Baseline_PointerArray(benchmark::State& rxState)
{
    std::vector<Tolva_GUIMenu_Element_Base*> const& rapxWidgets = GetPages().apxBaseline;
    for (auto _ : rxState)
    {
        unsigned int uFound = 0;
        for (unsigned int u = 0; u < kuLookups; ++u)
        {
            unsigned int const uIndex = 1 + u % 569;
            // Makes the compiler produce the index on each pass, so the loop can't be reduced to a
            // count worked out ahead.
            benchmark::DoNotOptimize(uIndex);
            uFound += rapxWidgets[uIndex] != nullptr;
        }
        benchmark::DoNotOptimize(uFound);
    }
}
BENCHMARK(BM_Baseline_PointerArray);

constexpr GUIMENU_ID kaeCycle[] = {GUIMENU_SCOPE, GUIMENU_BINOCULARS, GUIMENU_RADIAL};

void BM_QueuedPageRequests(benchmark::State& rxState)
{
    GetPages();
    for (auto _ : rxState)
    {
        // 34 requests over a cycle of three ask for GUIMENU_SCOPE 12 times and for the other two
        // 11 times each.
        for (unsigned int u = 0; u < kuRequests; ++u)
            ZT_FrontEnd_InGame::RequestInGameScreen(kaeCycle[u % 3], false);
        benchmark::DoNotOptimize(ZT_FrontEnd_InGame::GetPageRequestCount());
        ZT_FrontEnd_InGame::ProcessMenuPageRequests();
    }
}
BENCHMARK(BM_QueuedPageRequests);

struct Request
{
    GUIMENU_ID eID;
    bool bFocus;
};

void BM_Baseline_HandWrittenQueue(benchmark::State& rxState)
{
    GetPages();
    // Looked up once ahead of timing, so the loop pays only for the open check itself.
    unsigned int const uMap = ZT_FrontEnd_InGame::GetMenuPageHash(GUIMENU_MAP_AND_OBJECTIVES);
    Request axQueue[kuRequests];
    for (auto _ : rxState)
    {
        unsigned int uCount = 0;
        for (unsigned int u = 0; u < kuRequests; ++u)
        {
            if (ZT_Settings::s_bGameEnding || Tolva_GUIMenu_System::IsMenuPageOpenByID(uMap))
                continue;
            // At most kuRequests entries are added per iteration, as uCount restarts at 0, so this
            // bound holds even when no request is skipped.
            if (uCount < kuRequests)
                axQueue[uCount++] = Request{kaeCycle[u % 3], false};
        }
        benchmark::DoNotOptimize(uCount);
        bool const bAll = false; // the sample bench runs outside a level: the fade mask applies
        // The page id is used as a bit number: id 5 would test bit 5. Ids must therefore stay
        // below the mask's width in bits.
        for (unsigned int u = 0; u < uCount; ++u)
            if (bAll || ((ZT_FrontEnd_InGame::kuOpenDuringFadeMask >> axQueue[u].eID) & 1u))
                Tolva_GUIMenu_System::OpenMenuPage(ZT_FrontEnd_InGame::GetMenuPageHash(axQueue[u].eID), axQueue[u].bFocus, true);
    }
}
BENCHMARK(BM_Baseline_HandWrittenQueue);
} // namespace

BENCHMARK_MAIN();
