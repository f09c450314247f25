// One frame of the sample HUD page's console traffic: its per-frame
// commands (markers, damage indication), its three readouts (ammunition,
// clip, heart rate) and the variables its display conditions read, run as
// the menu system runs them (commands found by name and run through
// Tolva_CommandConsole with the argument text and an output function,
// variables read through their menu bindings), against calling the same
// callbacks and reading the same statics directly (inside one console line,
// so the output goes to the same place; BM_EmptyConsoleLine is that line's
// own cost).
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleStatics.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
using Handler = ZT_Actor_HUDHandler;

// The page's frame commands and readouts (with their argument) and its variables.
constexpr char const* kaszFrameCommands[] = {"ZT.HUD.RenderHUDMarkers", "ZT.HUD.DamageIndication.UpdateDamageIndicators",
                                             "ZT.HUD.DamageIndication.RenderDamageIndicators"};
// Positions matter: 0, 1 and 2 index both the bound commands and the direct callbacks, so a change
// of order here changes what both frames run.
constexpr char const* kaszReadouts[] = {"ZT.HUD.RemainingAmmo", "ZT.HUD.RemainingAmmoInClip", "ZT.HUD.HeartRate"};
// The ammunition variable is listed twice because the page reads it twice, once before each of the
// two ammunition readouts. BM_PageFrameThroughConsole uses the indices 0 to 3 directly.
constexpr char const* kaszVariables[] = {"ZT.HUD.Enable", "ZT.HUD.AmmoCountVisibleOnHUD", "ZT.HUD.AmmoCountVisibleOnHUD",
                                         "ZT.HUD.HRIndicator.Enabled"};

// Total length of the text the commands print. Both sinks add to it and the benchmarks publish it
// at the end, so the output work cannot be optimised away.
unsigned int g_uOutputChars = 0;
void Sink(wchar_t const* wszText) { g_uOutputChars += static_cast<unsigned int>(wcslen(wszText)); }
void NarrowSink(char const* szText) { g_uOutputChars += static_cast<unsigned int>(std::strlen(szText)); }

// Finds a handler command by its narrow name in the table of wide names, comparing character by
// character. Returns null if no entry matches. The Page constructor dereferences the result at
// once, so each name it looks up must be in the table.
Handler::ConsoleCmdEntry const* Find(char const* szName)
{
    unsigned int uCount = 0;
    Handler::ConsoleCmdEntry const* const pxEntries = Handler::GetConsoleCmds(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int c = 0;
        // Stops at the first difference or at the end of szName. It cannot run past the wide name,
        // because a terminator never equals a nonzero character.
        while (szName[c] && static_cast<wchar_t>(szName[c]) == pxEntries[u].wszName[c])
            ++c;
        // Both names must end together; a name that is only the beginning of a longer entry stops
        // with characters left over and does not match.
        if (!szName[c] && !pxEntries[u].wszName[c])
            return &pxEntries[u];
    }
    return nullptr;
}

// Holds the page twice, as menu commands and variables bound by name and as raw callback pointers,
// over one set of actor, player and handler.
struct Page
{
    Page()
    {
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Viewport::Test_SetSize(1280, 720);
        // The console is started before the handler registers its commands and variables, and all
        // of that comes before the first line is executed or a name is bound.
        Tolva_CommandConsole::EarlyInitialise();
        Handler::AddMarkerCmdsAndVars();
        Handler::AddConsoleCmds();
        Handler::AddConsoleVars();
        pxActor = std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, 12080);
        pxPlayer = std::make_unique<ZT_Player>(12081);
        pxPlayer->SetActor(pxActor->GetGuid(), pxActor.get());
        ZT_Game_Core::SetLocalPlayer(pxPlayer.get());
        pxHandler = std::make_unique<Handler>(*pxActor);
        // Goes through the console by name, so it has to stay after AddConsoleVars and the other
        // registrations.
        Tolva_CommandConsole::Execute(L"ZT.HUD.RemainingAmmoVar 42");
        for (char const* szName : kaszFrameCommands)
        {
            axFrame.emplace_back(std::make_unique<Tolva_GUIMenu_ConsoleCmd>());
            axFrame.back()->SetName(szName);
        }
        for (char const* szName : kaszReadouts)
        {
            axReadouts.emplace_back(std::make_unique<Tolva_GUIMenu_ConsoleCmd>());
            axReadouts.back()->SetName(szName);
            // The argument is the one character 0, the text form of the 0 that DirectFrame passes
            // to the readout callbacks.
            axReadouts.back()->m_xArgument.assign(1, '0');
        }
        for (char const* szName : kaszVariables)
        {
            axVariables.emplace_back(std::make_unique<Tolva_GUIMenu_ConsoleVar>());
            axVariables.back()->SetName(szName);
        }
        // The callbacks are looked up once here, so the direct frame pays for no search by name.
        // Frame commands use the entry's pfnN, which takes one bool; readouts use pfnU, which
        // takes a number and two bools.
        for (char const* szName : kaszFrameCommands)
            apfnFrame.push_back(Find(szName)->pfnN);
        for (char const* szName : kaszReadouts)
            apfnReadouts.push_back(Find(szName)->pfnU);
        // The name must match the line that BM_PageFrameDirect executes. DirectFrame is only
        // registered here and must not run yet: it calls The(), whose static is still under
        // construction.
        Tolva_CommandConsole::AddCmd(L"Bench.DirectFrame", &DirectFrame);
        // The unary plus turns the lambda into a plain function pointer, the form AddCmd is also
        // given for DirectFrame.
        Tolva_CommandConsole::AddCmd(L"Bench.Empty", +[](bool) { return true; });
    }

    // The same callbacks and statics, called directly.
    static bool DirectFrame(bool)
    {
        Page& rxPage = The();
        // Takes the place of the first menu variable. The two static reads below stand for the
        // second and third, each placed before the readout it belongs to, as in the console
        // version.
        bool bShown = Handler::IsHUDEnabled();
        for (auto pfnRun : rxPage.apfnFrame)
            benchmark::DoNotOptimize(pfnRun(false));
        // The conditions are only gathered, not acted on: the readouts run whatever bShown holds,
        // here and in the console version, so both do a full frame's work.
        bShown = bShown && ZT_HUD_ConsoleStatics::s_bShowAmmoCountOnHUD;
        benchmark::DoNotOptimize(rxPage.apfnReadouts[0](0, false, false));
        bShown = bShown && ZT_HUD_ConsoleStatics::s_bShowAmmoCountOnHUD;
        benchmark::DoNotOptimize(rxPage.apfnReadouts[1](0, false, false));
        benchmark::DoNotOptimize(bShown);
        benchmark::DoNotOptimize(rxPage.apfnReadouts[2](0, false, false));
        return true;
    }

    // A function-local static, so the page is built once, on first use, and shared by the three
    // benchmarks and the DirectFrame callback.
    static Page& The()
    {
        static Page s_xPage;
        return s_xPage;
    }

    // The actor is declared first and so destroyed last, after the handler and the player that
    // were given it.
    std::unique_ptr<ZT_ClientEntity_Actor> pxActor;
    std::unique_ptr<ZT_Player> pxPlayer;
    std::unique_ptr<Handler> pxHandler;
    std::vector<std::unique_ptr<Tolva_GUIMenu_ConsoleCmd>> axFrame;
    std::vector<std::unique_ptr<Tolva_GUIMenu_ConsoleCmd>> axReadouts;
    std::vector<std::unique_ptr<Tolva_GUIMenu_ConsoleVar>> axVariables;
    std::vector<bool (*)(bool)> apfnFrame;
    std::vector<bool (*)(unsigned int, bool, bool)> apfnReadouts;
};

void BM_PageFrameThroughConsole(benchmark::State& rxState)
{
    Page& rxPage = Page::The();
    for (auto _ : rxState)
    {
        bool bShown = false;
        // The result comes back through the reference; the variable keeps its initial false if the
        // call does not write it.
        rxPage.axVariables[0]->GetBoolValue(bShown);
        // Commands run through the menu objects print narrow text, hence NarrowSink; the raw
        // console calls below take the wide Sink.
        for (auto const& rxCommand : rxPage.axFrame)
            benchmark::DoNotOptimize(rxCommand->Execute(nullptr, &NarrowSink));
        bool bVisible = false;
        rxPage.axVariables[1]->GetBoolValue(bVisible);
        benchmark::DoNotOptimize(rxPage.axReadouts[0]->Execute(nullptr, &NarrowSink));
        rxPage.axVariables[2]->GetBoolValue(bVisible);
        benchmark::DoNotOptimize(rxPage.axReadouts[1]->Execute(nullptr, &NarrowSink));
        rxPage.axVariables[3]->GetBoolValue(bVisible);
        benchmark::DoNotOptimize(rxPage.axReadouts[2]->Execute(nullptr, &NarrowSink));
        benchmark::DoNotOptimize(bShown && bVisible);
    }
    benchmark::DoNotOptimize(g_uOutputChars);
}

void BM_PageFrameDirect(benchmark::State& rxState)
{
    // Builds the page, and with it registers Bench.DirectFrame, before the clock starts. Without
    // this the line would name an unknown command when this benchmark runs alone.
    Page::The();
    for (auto _ : rxState)
        Tolva_CommandConsole::Execute(L"Bench.DirectFrame", nullptr, &Sink);
    benchmark::DoNotOptimize(g_uOutputChars);
}
// The console line the direct frame runs in, alone: the direct calls cost
// the difference.
void BM_EmptyConsoleLine(benchmark::State& rxState)
{
    // Needed for the same reason: Bench.Empty is registered by the Page constructor. Subtract this
    // benchmark's time from BM_PageFrameDirect to get the cost of the callbacks.
    Page::The();
    for (auto _ : rxState)
        Tolva_CommandConsole::Execute(L"Bench.Empty", nullptr, &Sink);
}
} // namespace

BENCHMARK(BM_PageFrameThroughConsole);
BENCHMARK(BM_PageFrameDirect);
BENCHMARK(BM_EmptyConsoleLine);
BENCHMARK_MAIN();
