// A menu frame: 8 open pages of 250 objects each (10 groups of 24 children)
// updated from the front of the menu system's render/update list and drawn
// from its back (UpdateFromList, Render), against a hand-written loop making
// the same virtual calls on the same pages: each page's Update, then each
// page's Render, in the same order.
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Bench_MenuSystemFrame
{
constexpr unsigned int kuPages = 8;
constexpr unsigned int kuGroups = 10;
constexpr unsigned int kuChildren = 24;  // 10 + 10 x 24 = 250 objects a page

struct Fixture
{
    // The pages front to back, as the list holds them.
    std::vector<Tolva_GUIMenu_Menu_Page*> xFrontToBack;

    Fixture()
    {
        Tolva_Viewport::Test_SetSize(1280, 720);
        for (unsigned int p = 0; p < kuPages; ++p)
        {
            auto* pxPage = new Tolva_GUIMenu_Menu_Page();
            pxPage->SetID(0xBE00 + p);
            pxPage->SetNameHash(0xBE00 + p);
            pxPage->SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0, 0, 1280, 720));
            for (unsigned int g = 0; g < kuGroups; ++g)
            {
                auto* pxGroup = new Tolva_GUIMenu_Root(2006);
                pxPage->AddToThisContainer(pxGroup);
                for (unsigned int c = 0; c < kuChildren; ++c)
                    pxGroup->AddToThisContainer(new Tolva_GUIMenu_Root(1001));
            }
            Tolva_GUIMenu_System::AddToMenuList(pxPage);
            Tolva_GUIMenu_System::OpenMenuPage(pxPage->GetPageID(), true, false);
            // Opened and shown: the opening transition is over.
            Tolva_GUIMenu_System::SetMenuPageActiveByID(pxPage->GetPageID(), true);
            pxPage->m_uState = Tolva_GUIMenu_Menu_Page::kuStateOpen;
        }
        for (unsigned int u = 0; u < Tolva_GUIMenu_System::GetRenderUpdateEntryCount(); ++u)
            xFrontToBack.push_back(Tolva_GUIMenu_System::GetRenderUpdateEntry(u)->pxPage);
    }
    ~Fixture() { Tolva_GUIMenu_System::Reset(); }
};

Fixture& Get()
{
    static Fixture ls_xFixture;
    return ls_xFixture;
}

void BM_MenuSystemUpdateAndRender(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    for (auto _ : rxState)
    {
        Tolva_GUIMenu_System::UpdateFromList(0);
        Tolva_GUIMenu_System::Render();
        benchmark::DoNotOptimize(rxFixture.xFrontToBack.back()->m_fStateTimer);
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuPages);
}
BENCHMARK(BM_MenuSystemUpdateAndRender);

void BM_HandWrittenUpdateAndRender(benchmark::State& rxState)
{
    Fixture& rxFixture = Get();
    std::vector<Tolva_GUIMenu_Menu_Page*> const& rxPages = rxFixture.xFrontToBack;
    for (auto _ : rxState)
    {
        // The frame time as the menu system hands it on.
        float const fDeltaTime = Tolva_Timers::GetFrameTime() * Tolva_GUIMenu_System::s_fMenuSystemSpeed;
        for (Tolva_GUIMenu_Menu_Page* pxPage : rxPages)
            pxPage->Update(fDeltaTime);
        for (auto it = rxPages.rbegin(); it != rxPages.rend(); ++it)
            (*it)->Render(0xFFFFFFFFu);
        benchmark::DoNotOptimize(rxPages.back()->m_fStateTimer);
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuPages);
}
BENCHMARK(BM_HandWrittenUpdateAndRender);
} // namespace Bench_MenuSystemFrame

BENCHMARK_MAIN();
