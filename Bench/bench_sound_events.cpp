// Sound events: 300 plays of a three-sound simultaneous event in one group
// of 32 with steal mode 0 (each play past the 32nd stops the oldest member),
// 60 updates, then every handle stopped.
//   Tolva: Tolva_Sound_Event_System::PlayEvent / Update / Stop.
//   Loop: the same by hand on plain arrays: the same controller pool (192 of
//   the controller's size), the same fake voices and voice calls (create,
//   set volume, pitch and position, start; per frame look up, ask whether it
//   plays and set the volume and sends; destroy), and the group kept as a
//   ring of 32.
//   Floor: the loop with the work the system cannot leave out on top: the
//   tracking handle list, the play parameters drawn, every held handle
//   visited each frame.
//   FloorControllers: the floor with what each sound's controller is on top:
//   a controller made in the pool's memory per sound and its own draw of the
//   event's parameters, the mixer channel's settings asked at the voice's
//   set-up and each frame, the frame's clock read per controller, and the
//   group's oldest member looked for over its members' start times (members
//   leave in any order, so no ring), and the voices reached through the
//   installed neighbours.
// The counter "allocs" gives the heap allocations made while playing
// (after the first run, which makes the pools).
//
//   taskset -c 8-9 build/bench/Bench/bench_sound_events --benchmark_repetitions=3
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_Instance.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Sound/Tolva_Sound_Event_TestVoices.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace
{
std::atomic<unsigned long> g_uAllocations{0};
}

void* operator new(std::size_t uSize)
{
    g_uAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(uSize ? uSize : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace
{
constexpr int kiPlays = 300;
constexpr int kiFrames = 60;
constexpr unsigned int kuGroup = 32;
constexpr float kfStep = 0.2f; // between plays: every member may be stolen

struct World
{
    tolva_sound_event_test::FakeVoices m_xVoices;
    Tolva_Sound_Event* m_pxEvent = nullptr;
    float m_fNow = 0.0f;

    World()
    {
        m_xVoices.m_iFree = 64;
        Tolva_Sound_Event_System::SetNeighbours(&m_xVoices);
        Tolva_Sound_Event_System::Initialise();
        Tolva_Audio_System::GetListener(0)->SetActive(true);
        bool bExists = false;
        m_pxEvent = Tolva_Sound_Event_Storage::CreateEvent("bench.three", bExists, 0);
        for (char const* szWave : {"bench.a", "bench.b", "bench.c"})
        {
            Tolva_Sound_Sample* const pxSample = Tolva_Sound_Event_Storage::CreateSample(szWave, bExists);
            pxSample->m_uWaveHash = Tolva_GetHashID(szWave);
            pxSample->m_bLooping = true;
            m_pxEvent->m_xSounds.push_back(pxSample);
        }
        m_pxEvent->SetPlaybackType(TOLVA_SOUND_PLAYBACK_SIMULTANEOUS);
        m_pxEvent->m_uMaxInstances = kuGroup;
        m_pxEvent->m_iStealMode = 0;
        m_pxEvent->m_fFadeOutTime = 0.0f;
        m_pxEvent->m_uMixerChannelHash = 0xBF8D2A62u;
    }
    ~World()
    {
        Tolva_Sound_Event_System::Shutdown();
        Tolva_Sound_Event_System::SetNeighbours(nullptr);
    }
    void Tick(float fSeconds)
    {
        m_fNow += fSeconds;
        Tolva_TimersTestAccess::SetLocalUnscaledTime(m_fNow);
        Tolva_TimersTestAccess::SetMilliSecondsSinceStart(static_cast<uint32_t>(m_fNow * 1000.0f));
    }
};

void BM_Tolva(benchmark::State& rxState)
{
    World xWorld;
    Tolva_TimersTestAccess::SetFrameTime(1.0f / 60.0f);
    Tolva_TimersTestAccess::SetGameTime(1.0f / 60.0f);
    Tolva_Vector_3 const xWhere(3.0f, 0.0f, 0.0f);
    int aiHandles[kiPlays];
    unsigned long uAllocations = 0;
    int iRuns = 0;
    for (auto _ : rxState)
    {
        unsigned long const uBefore = g_uAllocations.load();
        for (int i = 0; i < kiPlays; ++i)
        {
            xWorld.Tick(kfStep);
            aiHandles[i] = -1;
            Tolva_Sound_Event_System::PlayEvent(xWorld.m_pxEvent, &aiHandles[i], &xWhere, 1.0f, 999u, 1.0f);
        }
        for (int f = 0; f < kiFrames; ++f)
        {
            xWorld.Tick(1.0f / 60.0f);
            Tolva_Sound_Event_System::Update();
        }
        for (int i = 0; i < kiPlays; ++i)
            Tolva_Sound_Event_System::Stop(aiHandles[i], 0.0f, false);
        if (iRuns++ > 0)
            uAllocations += g_uAllocations.load() - uBefore;
        benchmark::DoNotOptimize(aiHandles);
    }
    rxState.counters["allocs"] = static_cast<double>(uAllocations);
    rxState.counters["live_voices_after"] = static_cast<double>(xWorld.m_xVoices.CountLive());
}

// The hand-written loop.
struct Slot
{
    Tolva_Audio_VoiceID m_axVoices[3];
    void* m_apControllers[3];
    float m_fStart;
    bool m_bPlaying;
};

// kbFloor adds what the system cannot leave out beyond the plain loop: each
// play takes a handle from the same tracking list and draws the event's and
// each sample's play parameters; each frame visits every handle still held
// (the stolen instances their callers keep included), not only the playing
// slots; each stop gives the handle back.
// kbControllers adds what each sound's controller is beyond the floor.
template <bool kbFloor, bool kbControllers = false>
void RunLoop(benchmark::State& rxState)
{
    World xWorld;
    Tolva_Tracking_Handle_List xHandles(kiPlays);
    int aiSlotOf[kiPlays];
    tolva_sound_event_test::FakeVoices& rxFakes = xWorld.m_xVoices;
    // The controllers reach the voices through the installed neighbours, as
    // the system does (calls the compiler cannot see through).
    Tolva_Sound_Event_System::Neighbours* pxInstalled = &rxFakes;
    benchmark::DoNotOptimize(pxInstalled);
    std::conditional_t<kbControllers, Tolva_Sound_Event_System::Neighbours&, tolva_sound_event_test::FakeVoices&> rxVoices =
        [&]() -> decltype(auto) {
        if constexpr (kbControllers)
            return *pxInstalled;
        else
            return rxFakes;
    }();
    Tolva_Mempool xPool(sizeof(Tolva_Sound_Event_Controller), 192, Tolva_Allocator::DefaultAllocator(), false);
    Tolva_Vector_3 const xWhere(3.0f, 0.0f, 0.0f);
    unsigned int const auWaves[3] = {Tolva_GetHashID("bench.a"), Tolva_GetHashID("bench.b"), Tolva_GetHashID("bench.c")};
    Slot axSlots[kiPlays];
    int aiRing[kuGroup];
    float afRingStart[kuGroup] = {};
    unsigned long uAllocations = 0;
    int iRuns = 0;
    auto const StopSlot = [&](Slot& rxSlot) {
        for (int v = 0; v < 3; ++v)
        {
            rxVoices.DestroyVoice(rxSlot.m_axVoices[v]);
            if constexpr (kbControllers)
                static_cast<Tolva_Sound_Event_Controller*>(rxSlot.m_apControllers[v])->~Tolva_Sound_Event_Controller();
            xPool.Deallocate(rxSlot.m_apControllers[v]);
            rxSlot.m_apControllers[v] = nullptr;
        }
        rxSlot.m_bPlaying = false;
    };
    for (auto _ : rxState)
    {
        unsigned long const uBefore = g_uAllocations.load();
        unsigned int uMembers = 0, uOldest = 0;
        for (int i = 0; i < kiPlays; ++i)
        {
            xWorld.Tick(kfStep);
            if (uMembers == kuGroup)
            {
                if constexpr (kbControllers)
                {
                    unsigned int uFound = 0;
                    for (unsigned int u = 1; u < kuGroup; ++u)
                        uFound = afRingStart[u] < afRingStart[uFound] ? u : uFound;
                    benchmark::DoNotOptimize(uFound);
                }
                Slot& rxOldest = axSlots[aiRing[uOldest]];
                if (xWorld.m_fNow - rxOldest.m_fStart > 0.1f)
                    StopSlot(rxOldest);
                uOldest = (uOldest + 1) % kuGroup;
                --uMembers;
            }
            Slot& rxSlot = axSlots[i];
            rxSlot.m_fStart = xWorld.m_fNow;
            rxSlot.m_bPlaying = true;
            Tolva_Sound_PlayParams xEventParams;
            if constexpr (kbFloor)
            {
                aiSlotOf[xHandles.AcquireHandle()] = i;
                // (Each controller draws its own: then none for the play.)
                if constexpr (!kbControllers)
                    xWorld.m_pxEvent->FillInPlayParams(xEventParams);
            }
            for (int v = 0; v < 3; ++v)
            {
                Tolva_Sound_PlayParams xSoundParams = xEventParams;
                if constexpr (kbControllers)
                    xWorld.m_pxEvent->FillInPlayParams(xSoundParams);
                if constexpr (kbFloor)
                {
                    xWorld.m_pxEvent->GetPlayableSound(static_cast<unsigned int>(v))->FillInPlayParams(xSoundParams);
                    benchmark::DoNotOptimize(xSoundParams);
                }
                rxSlot.m_apControllers[v] = xPool.Allocate();
                if constexpr (kbControllers)
                    new (rxSlot.m_apControllers[v]) Tolva_Sound_Event_Controller();
                rxSlot.m_axVoices[v] = rxVoices.CreateVoice(auWaves[v], 0, 0.0f, 0, false);
                if (Tolva_Audio_Voice* pxVoice = rxVoices.GetVoice(rxSlot.m_axVoices[v]))
                {
                    Tolva_Sound_Mixer_Channel const* const pxChannel = xSoundParams.m_pxChannel;
                    bool const bMixer = kbControllers;
                    pxVoice->SetVolume(bMixer ? Tolva_Sound_Mixer_System::GetMixerVolume(pxChannel) : 1.0f);
                    pxVoice->SetPitch(1.0f);
                    pxVoice->SetPitchUsesTimescale(bMixer ? !Tolva_Sound_Mixer_System::IsIgnoreGameSpeedPitch(pxChannel) : true);
                    pxVoice->SetReverbSendLevel(bMixer ? Tolva_Sound_Mixer_System::GetMixerReverbSendLevel(pxChannel) : 1.0f);
                    pxVoice->SetUsingDistanceFiltering(bMixer ? Tolva_Sound_Mixer_System::GetMixerUseDistanceFilter(pxChannel) : true);
                    pxVoice->SetUsingDoppler(bMixer && Tolva_Sound_Mixer_System::GetMixerUseDoppler(pxChannel));
                    pxVoice->SetOcclusionScaleFactor(bMixer && Tolva_Sound_Mixer_System::GetMixerUseOcclusion(pxChannel) ? 1.0f : 0.0f);
                    pxVoice->SetMasterDSPWetDry(bMixer ? Tolva_Sound_Mixer_System::GetMixerMasterDSPWetDryMix(pxChannel) : 1.0f);
                    pxVoice->SetContributesToHDR(false);
                    pxVoice->SetBinauralWetDry(1.0f);
                    pxVoice->SetPos(xWhere);
                    pxVoice->SetRadii(5.0f, 30.0f);
                    pxVoice->SetPositional(true);
                    pxVoice->SetAttenuationGraph(nullptr);
                    pxVoice->SetPanningMode(0);
                    pxVoice->SetLowFrequencyLevel(0.0f);
                    pxVoice->SetSpatialisationSource(TOLVA_AUDIO_SPATIAL_SOURCE_POSITION);
                    pxVoice->Start();
                }
            }
            afRingStart[(uOldest + uMembers) % kuGroup] = xWorld.m_fNow;
            aiRing[(uOldest + uMembers) % kuGroup] = i;
            ++uMembers;
        }
        for (int f = 0; f < kiFrames; ++f)
        {
            xWorld.Tick(1.0f / 60.0f);
            int const iVisits = kbFloor ? xHandles.GetNumInUse() : kiPlays;
            for (int h = iVisits - 1; h >= 0; --h)
            {
                int const i = kbFloor ? aiSlotOf[xHandles.GetInUseHandle(h)] : h;
                if (!axSlots[i].m_bPlaying)
                    continue;
                for (int v = 0; v < 3; ++v)
                    if (Tolva_Audio_Voice* pxVoice = rxVoices.GetVoice(axSlots[i].m_axVoices[v]); pxVoice && pxVoice->IsPlaying())
                    {
                        if constexpr (kbControllers)
                        {
                            // The controller's channel (none here, as the system's) and clock.
                            Tolva_Sound_Mixer_Channel const* const pxChannel = nullptr;
                            bool const bIgnore = Tolva_Sound_Mixer_System::IsIgnoreGameSpeedPitch(pxChannel);
                            float const fDelta = bIgnore ? Tolva_Timers::GetFrameTime() : Tolva_Timers::GetGameTime();
                            benchmark::DoNotOptimize(fDelta);
                            pxVoice->SetVolume(Tolva_Sound_Mixer_System::GetMixerVolume(pxChannel));
                            pxVoice->SetPitchUsesTimescale(!bIgnore);
                            pxVoice->SetMasterDSPWetDry(Tolva_Sound_Mixer_System::GetMixerMasterDSPWetDryMix(pxChannel));
                            pxVoice->SetReverbSendLevel(Tolva_Sound_Mixer_System::GetMixerReverbSendLevel(pxChannel));
                            continue;
                        }
                        pxVoice->SetVolume(1.0f);
                        pxVoice->SetPitchUsesTimescale(true);
                        pxVoice->SetMasterDSPWetDry(1.0f);
                        pxVoice->SetReverbSendLevel(1.0f);
                    }
            }
        }
        for (int i = 0; i < kiPlays; ++i)
            if (axSlots[i].m_bPlaying)
                StopSlot(axSlots[i]);
        if constexpr (kbFloor)
            while (xHandles.GetNumInUse() > 0)
                xHandles.ReleaseHandle(xHandles.GetInUseHandle(xHandles.GetNumInUse() - 1));
        if (iRuns++ > 0)
            uAllocations += g_uAllocations.load() - uBefore;
        benchmark::DoNotOptimize(axSlots);
    }
    rxState.counters["allocs"] = static_cast<double>(uAllocations);
    rxState.counters["live_voices_after"] = static_cast<double>(rxFakes.CountLive());
}

void BM_Loop(benchmark::State& rxState) { RunLoop<false>(rxState); }
void BM_Floor(benchmark::State& rxState) { RunLoop<true>(rxState); }
void BM_FloorControllers(benchmark::State& rxState) { RunLoop<true, true>(rxState); }
} // namespace

BENCHMARK(BM_Tolva)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Loop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorControllers)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
