// A list box of 200 entries, each a text filled by a population command,
// repopulated every frame: the list's Update and Render against a
// hand-written loop over the same entries that re-tests the text's display
// conditions, runs the same command with the same argument, sets the text
// only when it differs, places each entry along the list, updates it and
// draws it. The floor row is the conditions, command and text test alone.
#include "Bench/bench_FontScene.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/RUVO/Renderers/Quad/Tolva_RUVO_QuadRenderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>

namespace bench_menu_list
{
using List = Tolva_GUIMenu_Widget_ListBox;
using Entry = Tolva_GUIMenu_Widget_ListBoxEntry;
using Text = Tolva_GUIMenu_Element_Text;
using Rect = Tolva_Bounding_Rectangle;
using QR = Tolva_RUVO_QuadRenderer;

constexpr unsigned int kuEntries = 200;
constexpr float kfEntryHeight = 20.0f;
constexpr float kfDeltaTime = 1.0f / 60.0f;

// The population command: "Row <n>" for every data index.
bool BenchExecute(Tolva_GUIMenu_ConsoleCmd const&, char const* szArgument, Tolva_GUIMenu_OutputCallback pfnOutput)
{
    // A null argument counts as row 0, and so does text without digits, for which strtoul returns
    // 0.
    unsigned int const uIndex = szArgument ? static_cast<unsigned int>(std::strtoul(szArgument, nullptr, 10)) : 0;
    // An index past the last row fails without any output, so the callback is not run and the text
    // stays as it was.
    if (uIndex >= kuEntries)
        return false;
    char szText[24];
    std::snprintf(szText, sizeof(szText), "Row %u", uIndex);
    // The text lives on this function's stack, so a callback has to copy what it needs before it
    // returns.
    if (pfnOutput)
        pfnOutput(szText);
    return true;
}

// Sets up global menu state as well as the list, so two scenes must not overlap in time; each
// benchmark makes its own, outside the timed loop.
struct Scene
{
    // Declared before the list, so the fonts are ready first and are destroyed last.
    Bench_FontScene xFonts;
    std::unique_ptr<List> pxList;

    Scene()
    {
        Tolva_GUIMenu_System::Test_Reset();
        Tolva_GUIMenu_Binding_Neighbours xBindings;
        xBindings.pfnExecute = &BenchExecute;
        // The command has to be installed before the first Update, which fills the entries through
        // it.
        Tolva_GUIMenu_Binding_Neighbours::Install(xBindings);
        pxList = std::make_unique<List>();
        pxList->SetID(0x900);
        // 300 by 4,000, just enough for 200 entries of height 20, so the whole list fits its area.
        Rect const xArea(0.0f, 0.0f, 300.0f, kfEntryHeight * kuEntries);
        pxList->SetUnscaledLocalBounds(xArea);
        pxList->SetVirtualScreenRect(xArea);
        pxList->m_uListFlags = List::kuFlagRepopulate;
        Entry* pxTemplate = pxList->GetTemplate(0);
        pxTemplate->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 300.0f, kfEntryHeight));
        auto* pxText = new Text();
        pxText->SetID(0x77);
        pxText->SetFontByName("\\fonts\\Plain");
        pxText->SetUnscaledLocalBounds(Rect(0.0f, 0.0f, 300.0f, kfEntryHeight));
        pxText->SetVirtualScreenRect(Rect(0.0f, 0.0f, 300.0f, kfEntryHeight));
        // The loops by hand count on this text being item 0 of an entry and cast it without a
        // check.
        pxTemplate->AddToThisContainer(pxText);
        // The ID has to match the one given to the text above, as this ties the command to it.
        // BenchExecute ignores the name and answers any command.
        pxList->AddFunctions(0x77).xPopulation.SetName("Bench.Row");
        pxList->SetMaxAllowedEntries(kuEntries);
        // Run once here so that the entries exist before timing starts; PopulateByHand fetches all
        // 200 without testing for null.
        pxList->Update(kfDeltaTime);
    }
    ~Scene()
    {
        // The list goes first, while the bindings and menu system it was built with are still in
        // place.
        pxList.reset();
        Tolva_GUIMenu_Binding_Neighbours::Test_Reset();
        Tolva_GUIMenu_System::Test_Reset();
    }
    Scene(Scene const&) = delete;
    Scene& operator=(Scene const&) = delete;
};

// The text being filled by the hand-written loop.
Text* g_pxBenchText = nullptr;

// The callback receives only the text, so its target must already be in g_pxBenchText. Going
// through unsigned char keeps characters above 0x7F from being sign-extended, and text is cut at
// 63 characters to leave room for the terminator.
void BenchTextCallback(char const* szText)
{
    wchar_t awcText[64];
    unsigned int u = 0;
    for (; szText[u] && u + 1 < 64; ++u)
        awcText[u] = static_cast<wchar_t>(static_cast<unsigned char>(szText[u]));
    awcText[u] = 0;
    wchar_t const* wszOld = g_pxBenchText->GetText();
    if (!wszOld || std::wcscmp(wszOld, awcText) != 0)
        g_pxBenchText->SetText(awcText);
}

// The command and text test of every entry.
void PopulateByHand(List& rxList, Tolva_GUIMenu_ConsoleCmd const& rxCommand)
{
    for (unsigned int u = 0; u < kuEntries; ++u)
    {
        char szArgument[16];
        std::snprintf(szArgument, sizeof(szArgument), "%u", u);
        // Set before the command runs, because the callback writes to whichever text this names.
        g_pxBenchText = static_cast<Text*>(rxList.GetEntry(u)->GetContainerItem(0));
        // The text's display conditions, then its command.
        g_pxBenchText->UpdateHiddenByConditionVar(false);
        // Takes the flag that the call before it has just refreshed, so the order of the two
        // matters.
        g_pxBenchText->SetRenderingDisabledFlag(g_pxBenchText->GetFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition), false);
        Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(rxCommand, szArgument, &BenchTextCallback);
    }
}

void BM_MenuList_Update200(benchmark::State& rxState)
{
    Scene xScene;
    for (auto _ : rxState)
    {
        xScene.pxList->Update(kfDeltaTime);
        benchmark::ClobberMemory();
    }
    // Shows how many entries the list really holds, while the item rate below assumes 200.
    rxState.counters["entries"] = static_cast<double>(xScene.pxList->GetEntryCount());
    rxState.SetItemsProcessed(rxState.iterations() * kuEntries);
}
BENCHMARK(BM_MenuList_Update200);

void BM_MenuList_Update200ByHand(benchmark::State& rxState)
{
    Scene xScene;
    List& rxList = *xScene.pxList;
    // The command and the template's bounds are copied before timing, so the loop does not pay for
    // looking them up.
    Tolva_GUIMenu_ConsoleCmd const xCommand = rxList.GetFunctionsForItem(0x77)->xPopulation;
    Rect const xTemplate = rxList.GetTemplate(0)->GetUnscaledLocalBounds();
    for (auto _ : rxState)
    {
        PopulateByHand(rxList, xCommand);
        // Each entry one height further down, then its own update.
        for (unsigned int u = 0; u < kuEntries; ++u)
        {
            Entry& rxEntry = *rxList.GetEntry(u);
            float const fY = kfEntryHeight * static_cast<float>(u);
            Rect const xBounds(xTemplate.x0, xTemplate.y0 + fY, xTemplate.x1, xTemplate.y1 + fY);
            rxEntry.SetUnscaledLocalBounds(xBounds);
            Rect const xWorld = rxEntry.GetScaledWorldBounds();
            // Moves the entry by the gap between where it stands and where it belongs, so repeated
            // frames do not add up. Entry 3 belongs at y = 60; standing at 0, it moves by 60.
            rxEntry.Translate(Tolva_Vector_2(xBounds.x0 - xWorld.x0, xBounds.y0 - xWorld.y0));
            rxEntry.SetVirtualScreenRect(xBounds);
            rxEntry.Update(kfDeltaTime);
        }
        benchmark::ClobberMemory();
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuEntries);
}
BENCHMARK(BM_MenuList_Update200ByHand);

void BM_MenuList_Update200Floor(benchmark::State& rxState)
{
    Scene xScene;
    Tolva_GUIMenu_ConsoleCmd const xCommand = xScene.pxList->GetFunctionsForItem(0x77)->xPopulation;
    for (auto _ : rxState)
    {
        PopulateByHand(*xScene.pxList, xCommand);
        benchmark::ClobberMemory();
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuEntries);
}
BENCHMARK(BM_MenuList_Update200Floor);

void BM_MenuList_Render200(benchmark::State& rxState)
{
    Scene xScene;
    uint32_t uQuads = 0;
    for (auto _ : rxState)
    {
        xScene.pxList->Render(0x2);
        // The position is read before EndFrame closes the frame. The counter shows the last
        // frame's value, and comparing it with the row by hand tells whether both draw the same
        // amount.
        uQuads = QR::GetVertexBufferPosition();
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        QR::EndFrame();
    }
    rxState.counters["quads"] = static_cast<double>(uQuads);
    rxState.SetItemsProcessed(rxState.iterations() * kuEntries);
}
BENCHMARK(BM_MenuList_Render200);

void BM_MenuList_Render200ByHand(benchmark::State& rxState)
{
    Scene xScene;
    uint32_t uQuads = 0;
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuEntries; ++u)
        {
            Entry& rxEntry = *xScene.pxList->GetEntry(u);
            // Set on each pass, so the draw does not depend on a state left by the list's own
            // Update.
            rxEntry.m_uState = Tolva_GUIMenu_Widget_Base::eSTATE_DEFAULT;
            rxEntry.Render(0x2);
        }
        uQuads = QR::GetVertexBufferPosition();
        benchmark::DoNotOptimize(QR::GetVertices());
        benchmark::ClobberMemory();
        QR::EndFrame();
    }
    rxState.counters["quads"] = static_cast<double>(uQuads);
    rxState.SetItemsProcessed(rxState.iterations() * kuEntries);
}
BENCHMARK(BM_MenuList_Render200ByHand);
} // namespace bench_menu_list

BENCHMARK_MAIN();
