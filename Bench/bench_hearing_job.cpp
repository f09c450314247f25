// The hearing job: 64 sounds against 1,000 listeners in the AI snapshot
// (ZT_Agent_CanHear::Execute: the source, range and type tests, the heard
// pairs kept), against a hand-written double loop over plain arrays doing
// the same tests (the source found once a sound, allegiances compared, the
// same-side list, the type list) and keeping the same pairs.
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_CanHear.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// The guids run without gaps from kuGuidBase, so listener u has guid 1000 + u. The plain loop
// depends on this to turn a source guid back into an array index by subtraction.
constexpr unsigned int kuListeners = 1000;
constexpr unsigned int kuSounds = 64;
constexpr unsigned int kuGuidBase = 1000;
// The scene picks a type with u % 8, so this list must keep exactly eight entries. Each one serves
// 8 of the 64 sounds.
constexpr unsigned int kauTypes[] = {1, 2, 0x10000, 0x10005, 0x10002, 0x10006, 4, 0x1000B};

// Fills the proxy table that the job reads and the plain arrays that the baseline reads from the
// same records, so index u means the same listener on both sides.
struct Scene
{
    ZT_Agent_CanHear xAgent;
    // The baseline's plain arrays.
    std::vector<unsigned int> auGuid, auAllegiance, auFlags;
    std::vector<unsigned char> abHeardBefore;   // a list of sounds already held (none here)
    std::vector<ZT_Agent_CanHear::SoundRecord> axSounds;

    Scene()
    {
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        rxTable.Reset();
        for (unsigned int u = 0; u < kuListeners; ++u)
        {
            ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
            pxRecord->m_uGuid = kuGuidBase + u;
            pxRecord->m_usClassID = 0x8001;
            // Listeners 0, 3, 6 and so on take allegiance 2, which makes 334 of the 1,000; the
            // rest take 1.
            pxRecord->m_uAllegiance = u % 3 == 0 ? 2 : 1;
            // A grid 40 wide and 25 deep with a spacing of 1: listener 41 stands at (1, 0, 1).
            pxRecord->m_xPosition = Tolva_Vector_3(float(u % 40), 0.0f, float(u / 40));
            // Every seventeenth listener is flagged dead, 59 in all, so the flag test has
            // something to reject.
            pxRecord->m_uFlags = u % 17 == 0 ? ZT_ProxyEntityData::kuFlagDead : 0u;
            rxTable.Publish(*pxRecord);
            auGuid.push_back(pxRecord->m_uGuid);
            auAllegiance.push_back(pxRecord->m_uAllegiance);
            auFlags.push_back(pxRecord->m_uFlags);
            abHeardBefore.push_back(0);
        }
        for (unsigned int u = 0; u < kuSounds; ++u)
        {
            ZT_Agent_CanHear::SoundRecord xSound;
            // Sources are every seventh listener. The last is 1000 + 63 * 7 = 1441, below 2000, so
            // each sound's source is found among the listeners.
            xSound.uSourceGuid = kuGuidBase + u * 7;
            xSound.uEmitterGuid = xSound.uSourceGuid;
            xSound.uType = kauTypes[u % 8];
            xSound.xPosition = Tolva_Vector_3(float(u), 0.0f, float(u));
            axSounds.push_back(xSound);
        }
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

// Of the eight types in the scene only 0x10005 and 0x10006 are in this list, so 16 of the 64
// sounds can reach the source's own side.
bool SameSideHears(unsigned int uType)
{
    return uType == 0x10005 || uType == 0x10006 || uType == 0x1000E || uType == 0x10010 || uType == 0x10012 || uType == 0x1001E;
}

void BM_HearingJob(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    size_t uPairs = 0;
    for (auto _ : rxState)
    {
        // The sounds are handed over again in every iteration, so the timing covers 64 AddSound
        // calls as well as Execute.
        rxScene.xAgent.Reset();
        for (ZT_Agent_CanHear::SoundRecord const& rxSound : rxScene.axSounds)
            rxScene.xAgent.AddSound(rxSound);
        rxScene.xAgent.Execute();
        uPairs = rxScene.xAgent.GetHeard().size();
        benchmark::DoNotOptimize(uPairs);
    }
    rxState.counters["pairs"] = double(uPairs);
}
BENCHMARK(BM_HearingJob)->Unit(benchmark::kMicrosecond);

void BM_HearingPlainLoop(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    std::vector<ZT_Agent_CanHear::HeardRecord> axHeard;
    std::vector<ZT_Agent_CanHear::SoundRecord> axSounds;
    for (auto _ : rxState)
    {
        axHeard.clear();
        // The counterpart of the AddSound calls: the records are copied every time. The vectors
        // keep their capacity, so later iterations need no growth.
        axSounds.assign(rxScene.axSounds.begin(), rxScene.axSounds.end());
        for (ZT_Agent_CanHear::SoundRecord const& rxSound : axSounds)
        {
            // The subtraction is unsigned, so a guid below the base wraps to a huge index and the
            // single compare covers both ends: guid 999 gives 4294967295, which is not below 1000.
            unsigned int const uSourceIndex = rxSound.uSourceGuid - kuGuidBase;
            bool const bSource = uSourceIndex < kuListeners;
            unsigned int const uSourceAllegiance = bSource ? rxScene.auAllegiance[uSourceIndex] : 0u;
            bool const bSameSideHears = SameSideHears(rxSound.uType);
            bool const bOnce = rxSound.uType == 0x10001 || rxSound.uType == 0x10005 || rxSound.uType == 0x10010;
            for (unsigned int u = 0; u < kuListeners; ++u)
            {
                if ((rxScene.auFlags[u] & 0x83u) != 0 || rxScene.auGuid[u] == rxSound.uSourceGuid)
                    continue;
                // A listener on the source's side is skipped unless the type carries to that side.
                // Sound 2 (0x10000) is dropped for its own side, sound 3 (0x10005) is kept.
                // Without a source the allegiance is never compared.
                if (bSource && rxScene.auAllegiance[u] == uSourceAllegiance && !bSameSideHears)
                    continue;
                // abHeardBefore is all zero in this scene, so the second half rejects nobody, but
                // its load is still made for the bOnce types.
                if (rxSound.uType == 0 || (bOnce && rxScene.abHeardBefore[u]))
                    continue;
                axHeard.push_back({rxScene.auGuid[u], rxSound});
            }
        }
        benchmark::DoNotOptimize(axHeard.data());
    }
    rxState.counters["pairs"] = double(axHeard.size());
}
BENCHMARK(BM_HearingPlainLoop)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
