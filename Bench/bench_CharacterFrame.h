#pragma once
// The running game on a sample level with characters, for the character
// frame benches (bench_character_frame: the sample level's eight,
// bench_character_crowd: the crowd level's 200). The program launches as
// tamber4 does (the host's launch, the game's start-up and front end, the
// level the command line names), plays until the level has played its
// warm-up frames, then each row shows frames of the running level:
//   Frame:     one whole frame (the host's pass that presents it).
//   Brains:    the behaviour framework's steps (the brains' threaded update,
//              the queued messages, the per-frame update): the trees, with
//              their movement nodes' path following.
//   Paths:     the navigation step (the queued searches and refinements)
//              and, after the frame, one more path-following pass of every
//              walking character (its link traverser's update with no time
//              passing, so stuck times do not grow).
//   Animation: the layer handlers' and the animation system's updates
//              (controllers, blending, bone posing on the workers).
//   Skinning:  the animation render step (instances to the instanced skin
//              renderer) and the renderer's kick-off to its fill task
//              submission (sort, draw list, recording), the fill task
//              (instance blocks) joined at once rather than behind the
//              physics step.
// A stage row times its steps in place, inside the frames it shows (marker
// steps around them read the clock), so the rows see the level as it
// plays; the time is the main thread's, workers' work it waits on included.
// Frames run at a fixed 1/30 s, so every run plays the same game time.
//
// The camera: the engine poses an instance's bones only when it was drawn
// this frame or the last. The start camera sees one of the eight
// characters, so these benches put the camera high behind the floor's open
// edge, looking down over the whole waypoint grid: every character is drawn
// and therefore posed by the engine's own rule (the "posed" counter checks
// it), nothing is forced.
//
// Pin the program and name the cores it may use: the engine gets one worker
// thread fewer than the cores it may run on (the main thread helps while it
// waits), at least one:
//   taskset -c 4-5 build/bench/Bench/bench_character_frame --benchmark_repetitions=3
// --workers=N sets the worker count instead (one worker against the default
// on the same cores).
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_StartCamera.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "StandIn/UIKit/UI_ApplicationMain.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"
#include "Tolva/Independent/Core/Tolva_MainLoop_Default.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"

#include <benchmark/benchmark.h>
#include <sched.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench_CharacterFrame
{
using Clock = std::chrono::steady_clock;
namespace Step = Tolva_MainLoop_StepID;

constexpr float kfFrameRate = 30.0f;
// Frames the level plays before the first row (15 s): the drops have landed
// and the pile has gone back to sleep, every brain walks its patrol.
constexpr unsigned int kuWarmUpFrames = 450;
// Frames each row shows (ten seconds of game time: a third of a patrol's
// walk and wait).
constexpr unsigned int kuRowFrames = 300;
// Start-up and loading take a few frames; a level that does not play by
// then is reported rather than waited on.
constexpr unsigned int kuMaxStartFrames = 600;

enum Stage : unsigned int
{
    kBrains,
    kPaths,
    kAnimation,
    kSkinning,
    kNumStages
};

struct Marker
{
    Stage eStage;
    unsigned int uFirst, uLast;   // the steps timed: uFirst to uLast in the sequence
    char const* szBegin;
    char const* szEnd;
};
constexpr Marker kaxMarkers[] = {
    {kBrains, Step::kuKovoThreadedUpdate, Step::kuKovoUpdate, "Bench Brains Begin", "Bench Brains End"},
    {kPaths, Step::kuAINavigationSystemUpdate, Step::kuAINavigationSystemUpdate, "Bench Paths Begin", "Bench Paths End"},
    {kAnimation, Step::kuAnimationLayerUpdate, Step::kuAnimationUpdate, "Bench Animation Begin", "Bench Animation End"},
    {kSkinning, Step::kuAnimationRender, Step::kuAnimationRender, "Bench Skin Hand-off Begin", "Bench Skin Hand-off End"},
    {kSkinning, Step::kuInstancedSkinKickOff, Step::kuInstancedSkinSubmitFillBuffer, "Bench Skinning Begin",
     "Bench Skinning End"},
};
constexpr unsigned int kuNumMarkers = sizeof kaxMarkers / sizeof kaxMarkers[0];

struct Timing
{
    Clock::time_point axBegun[kuNumMarkers];
    double adSeconds[kNumStages] = {};
};
inline Timing g_xTiming;

template <unsigned int M>
void BeginMarker()
{
    g_xTiming.axBegun[M] = Clock::now();
}
template <unsigned int M>
void EndMarker()
{
    // The skinning span ends with the fill task done.
    if (kaxMarkers[M].uLast == Step::kuInstancedSkinSubmitFillBuffer)
        Tolva_RUVO_InstancedSkinRenderer::WaitFillBufferTask();
    g_xTiming.adSeconds[kaxMarkers[M].eStage] += std::chrono::duration<double>(Clock::now() - g_xTiming.axBegun[M]).count();
}

template <unsigned int... M>
bool AddMarkers(std::integer_sequence<unsigned int, M...>)
{
    auto const Add = [](unsigned int m, void (*pfnBegin)(), void (*pfnEnd)()) {
        Marker const& rxMarker = kaxMarkers[m];
        return Tolva_MainLoop::s_xSequence.AddBefore(Tolva_GetHashID(rxMarker.szBegin), Tolva_Callback_Void<void>(pfnBegin),
                                                     rxMarker.uFirst, rxMarker.szBegin, nullptr, 0) &&
               Tolva_MainLoop::s_xSequence.AddAfter(Tolva_GetHashID(rxMarker.szEnd), Tolva_Callback_Void<void>(pfnEnd),
                                                    rxMarker.uLast, rxMarker.szEnd, nullptr, 0);
    };
    return (Add(M, &BeginMarker<M>, &EndMarker<M>) && ...);
}

// The overview: high behind the floor's near edge (open; walls stand along
// the far and side edges), 42 degrees down over the waypoint grids in front
// of the pyramid. Columns: right, the camera's y (down the screen; up is
// -y), forward.
constexpr unsigned int kuOverviewStepID = Tolva_GetHashID("Bench Overview Camera");
inline void PlaceOverviewCamera()
{
    float const fPitch = std::atan2(26.0f, 29.0f);
    float const fSin = std::sin(fPitch), fCos = std::cos(fPitch);
    Tolva_Camera::SetOrientation(Tolva_Matrix_3x3(1.0f, 0.0f, 0.0f, 0.0f, fCos, fSin, 0.0f, -fSin, fCos));
    Tolva_Camera::SetPosition(Tolva_Vector_3(0.0f, -26.0f, -40.0f));
}

struct Character
{
    unsigned int uGuid;
    int iBonesUpdated;
};

struct Level
{
    bool bPlaying = false;
    std::string szError;
    std::vector<Character> axCharacters;
};
inline Level g_xLevel;

inline Tolva_Animation const* AnimationOf(unsigned int uGuid)
{
    Tolva_ClientEntity_PhysicalObject const* pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    return pxClient ? pxClient->GetAnimation() : nullptr;
}

// The movement node a brain is running, if any: from its top tree down
// through the first active child at each level.
inline Kovo_Behaviour_Movement* RunningMovement(Kovo_Brain const& rxBrain)
{
    constexpr unsigned int kuMaxDepth = 256;   // guards a damaged link only
    Kovo_Behaviour* pxNode = rxBrain.GetTopBehaviour();
    for (unsigned int uDepth = 0; pxNode && uDepth < kuMaxDepth; ++uDepth)
    {
        if (pxNode->IsBaseOrDerivativeOf(Kovo_Behaviour_Movement::kuTypeID))
            return static_cast<Kovo_Behaviour_Movement*>(pxNode);
        Kovo_Behaviour* pxChild = pxNode->GetFirstChild();
        while (pxChild && !pxChild->IsActive())
            pxChild = pxChild->GetNextSibling();
        pxNode = pxChild;
    }
    return nullptr;
}

// One more update of every walking character's link traverser (the nearest
// point on its path, the point it follows, its velocity), with no time
// passing; answers how many walk. The route's own update is left to the
// brains: arrival there finishes the node, which only the brain's update
// may see.
inline unsigned int FollowPaths()
{
    unsigned int uWalking = 0;
    Tolva_ServerEntity_PhysicalObject::s_xList.ForEach([&uWalking](Tolva_ServerEntity_PhysicalObject const* pxObject) {
        if (Kovo_Brain const* pxBrain = pxObject->GetBrain())
            if (Kovo_Behaviour_Movement const* pxMove = RunningMovement(*pxBrain))
                if (Kovo_LinkTraverser* pxTraverser = pxMove->GetCurrentTraverser(); pxTraverser && pxMove->GetCurrentPathPoint())
                {
                    pxTraverser->PerFrameUpdate(0.0f);
                    ++uWalking;
                }
    });
    return uWalking;
}

// Characters whose bones were posed since the last call.
inline unsigned int CountPosed()
{
    unsigned int uPosed = 0;
    for (Character& rxCharacter : g_xLevel.axCharacters)
        if (Tolva_Animation const* pxAnimation = AnimationOf(rxCharacter.uGuid))
        {
            int const iUpdated = pxAnimation->GetBonesUpdatedCounter();
            uPosed += iUpdated != rxCharacter.iBonesUpdated ? 1u : 0u;
            rxCharacter.iBonesUpdated = iUpdated;
        }
    return uPosed;
}

inline unsigned int AllowedCores()
{
    cpu_set_t xSet;
    CPU_ZERO(&xSet);
    if (sched_getaffinity(0, sizeof xSet, &xSet) != 0)
        return 1;
    return static_cast<unsigned int>(CPU_COUNT(&xSet));
}

// Launches the program on szLevel and plays it to the first row.
inline void StartLevel(char const* szLevel, unsigned int uFirstGuid, unsigned int uCharacters, unsigned int uWorkers)
{
    Level& x = g_xLevel;
    std::string const szLevelArgument = std::string("level=") + szLevel;
    std::string const szWorkers = "maxworkerthreads=" + std::to_string(uWorkers);
    char const* apszArguments[] = {szLevelArgument.c_str(), szWorkers.c_str()};
    Tolva_CommandLine::Initialise(2, apszArguments);

    // Lives as long as the process, as tamber4's does.
    static AppDelegate ls_xAppDelegate;
    Tolva_Core::Platform_SetMainThread();
    s_appDelegate = &ls_xAppDelegate;
    UI::HostOptions xOptions;
    xOptions.szContent = TOLVA_BENCH_CONTENT;
    xOptions.szHome = TOLVA_BENCH_HOME;
    if (!UI::StandIn_Launch(xOptions, "BootstrapAppDelegate"))
    {
        x.szError = "the program did not launch";
        return;
    }
    unsigned int uFrames = 0;
    while (ZT_Game::GetGameState() != ZT_Game::GetPlayingState() && uFrames++ < kuMaxStartFrames)
        if (!UI::StandIn_ShowFrame())
            break;
    if (ZT_Game::GetGameState() != ZT_Game::GetPlayingState())
    {
        x.szError = std::string("the level ") + szLevel + " does not play";
        return;
    }
    Tolva_Timers::SetFixedFrameRate(kfFrameRate);
    bool const bCamera = Tolva_MainLoop::s_xSequence.AddAfter(kuOverviewStepID, Tolva_Callback_Void<void>(&PlaceOverviewCamera),
                                                              ZT_StartCamera::kuStepID, "Bench Overview Camera", nullptr, 0);
    if (!bCamera || !AddMarkers(std::make_integer_sequence<unsigned int, kuNumMarkers>()))
    {
        x.szError = "a step the bench times is not in the frame sequence";
        return;
    }
    for (unsigned int u = 0; u < kuWarmUpFrames; ++u)
        UI::StandIn_ShowFrame();
    Tolva_ServerEntity_PhysicalObject::s_xList.ForEach([&](Tolva_ServerEntity_PhysicalObject const* pxObject) {
        unsigned int const uGuid = pxObject->GetGuid();
        if (pxObject->GetBrain() && uGuid >= uFirstGuid && uGuid - uFirstGuid < uCharacters)
            x.axCharacters.push_back({uGuid, 0});
    });
    if (x.axCharacters.size() != uCharacters)
    {
        x.szError = std::to_string(x.axCharacters.size()) + " characters with brains, not " + std::to_string(uCharacters);
        return;
    }
    CountPosed();
    x.bPlaying = true;
}

// Shows the row's frames; eStage kNumStages times whole frames.
inline void RunRow(benchmark::State& state, unsigned int eStage)
{
    Level& x = g_xLevel;
    if (!x.bPlaying)
    {
        state.SkipWithError(x.szError.c_str());
        return;
    }
    double dPosed = 0.0, dWalking = 0.0;
    for (auto _ : state)
    {
        for (double& dSeconds : g_xTiming.adSeconds)
            dSeconds = 0.0;
        Clock::time_point const xStart = Clock::now();
        if (!UI::StandIn_ShowFrame())
        {
            state.SkipWithError("no frame shown");
            return;
        }
        double dSeconds = std::chrono::duration<double>(Clock::now() - xStart).count();
        if (eStage == kPaths)
        {
            Clock::time_point const xFollow = Clock::now();
            dWalking += FollowPaths();
            dSeconds = g_xTiming.adSeconds[kPaths] + std::chrono::duration<double>(Clock::now() - xFollow).count();
        }
        else if (eStage < kNumStages)
            dSeconds = g_xTiming.adSeconds[eStage];
        state.SetIterationTime(dSeconds);
        dPosed += CountPosed();
    }
    double const dFrames = static_cast<double>(state.iterations());
    state.counters["characters"] = static_cast<double>(x.axCharacters.size());
    state.counters["posed"] = dPosed / dFrames;
    if (eStage == kPaths)
        state.counters["walking"] = dWalking / dFrames;
}

// The program's entry: the benchmark flags, then the level and the rows.
// The characters are the physical objects of guids uFirstGuid on.
inline int Main(int argc, char** argv, char const* szLevel, unsigned int uFirstGuid, unsigned int uCharacters)
{
    unsigned int const uCores = AllowedCores();
    unsigned int uWorkers = uCores > 1 ? uCores - 1 : 1;
    // --workers=N (N from 1) sets the worker count instead, so one set of
    // cores can time one worker against the default.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--workers=", 10) != 0)
            continue;
        unsigned long const uGiven = std::strtoul(argv[i] + 10, nullptr, 10);
        if (uGiven < 1 || uGiven > 64)
            return 1;
        uWorkers = static_cast<unsigned int>(uGiven);
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::AddCustomContext("level", szLevel);
    benchmark::AddCustomContext("worker threads", std::to_string(uWorkers));
    StartLevel(szLevel, uFirstGuid, uCharacters, uWorkers);
    struct Row
    {
        char const* szName;
        unsigned int eStage;
    };
    Row const axRows[] = {{"Frame", kNumStages}, {"Brains", kBrains}, {"Paths", kPaths}, {"Animation", kAnimation},
                          {"Skinning", kSkinning}};
    std::string const szPrefix = "BM_Characters" + std::to_string(uCharacters) + "_";
    for (Row const& rxRow : axRows)
        benchmark::RegisterBenchmark((szPrefix + rxRow.szName).c_str(),
                                     [eStage = rxRow.eStage](benchmark::State& state) { RunRow(state, eStage); })
            ->Iterations(kuRowFrames)
            ->UseManualTime()
            ->Unit(rxRow.eStage == kNumStages ? benchmark::kMillisecond : benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UI::StandIn_Terminate();
    return g_xLevel.bPlaying ? 0 : 1;
}
}  // namespace bench_CharacterFrame
