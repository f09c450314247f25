// Gamescene animation-template queries: 10,000 pairs of a current-entry and
// a movement-offset query at random times over a template of six entries
// (the fourth loops four times), next to the same rules over a plain array
// of the entries' resolved lengths and durations. Both sides sample the same
// clips' movement tracks; the template resolves every entry's clip by its
// hash on each query, which is what the comparison measures.
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr unsigned int kuQueries = 10000;
constexpr unsigned int kuEntries = 6;
// Index into the entries, counted from 0, so 3 is the fourth entry.
constexpr unsigned int kuLoopingEntry = 3;
constexpr unsigned int kuLoops = 4;

// A clip of one bone and a movement track of 16 keys along z.
Tolva_Hierarchy_Anim* FileClip(unsigned int uIndex, float fLength)
{
    // The index makes each clip's name distinct; the entries later refer to their clips by the
    // hash of that name.
    char szName[32];
    std::snprintf(szName, sizeof szName, "bench_gs_clip_%u", uIndex);
    Tolva_Hierarchy_Anim* pxClip = nullptr;
    if (!Tolva_Animation_System::NewAnimation(szName, pxClip))
        return nullptr;
    constexpr unsigned int kuKeys = 16;
    // One track for the bone plus one for the movement. The bone has a single key and the movement
    // track 16, so the shared key arrays hold 17: slot 0 is the bone's and slots 1 to 16 are the
    // movement's.
    pxClip->m_uNumTracks = 2;
    pxClip->m_iNumBones = 1;
    pxClip->m_fDuration = fLength;
    pxClip->m_uFlags = Tolva_Hierarchy_Anim::FLAG_MOVEMENT_TRACK;
    pxClip->m_pxTracks = new Tolva_Hierarchy_Anim_Track[2];
    pxClip->m_pxTracks[0] = {1, 1, 0, 0};
    pxClip->m_pxTracks[1] = {static_cast<unsigned short>(kuKeys), static_cast<unsigned short>(kuKeys), 1, 1};
    pxClip->m_uNumRotKeys = 1 + kuKeys;
    pxClip->m_pausRotKeys = new unsigned short[1 + kuKeys][4];
    pxClip->m_pusRotFrames = new unsigned short[1 + kuKeys];
    pxClip->m_uNumPosKeys = pxClip->m_uNumPosFrames = 1 + kuKeys;
    pxClip->m_pafPositions = new float[1 + kuKeys][3];
    pxClip->m_pusPosFrames = new unsigned short[1 + kuKeys];
    for (unsigned int u = 0; u < 1 + kuKeys; ++u)
    {
        // Slots 0 and 1 both map to key 0, the bone's only key and the movement track's first;
        // slot 16 maps to key 15.
        unsigned int const uKey = u == 0 ? 0 : u - 1;
        // Half the turn about y, since a quaternion takes the sine and cosine of the half angle.
        // Each key turns 0.04 radians further, up to 0.6 at key 15.
        float const fTurn = 0.02f * static_cast<float>(uKey);
        pxClip->m_pausRotKeys[u][0] = Tolva_FloatToHalf(0.0f);
        pxClip->m_pausRotKeys[u][1] = Tolva_FloatToHalf(std::sin(fTurn));
        pxClip->m_pausRotKeys[u][2] = Tolva_FloatToHalf(0.0f);
        pxClip->m_pausRotKeys[u][3] = Tolva_FloatToHalf(std::cos(fTurn));
        // Spreads the 16 keys evenly over the 16-bit range: 65535 / 15 is 4369 per key, so key 15
        // lands exactly on 65535 and still fits.
        unsigned short const usTime = static_cast<unsigned short>(uKey * 65535u / (kuKeys - 1));
        pxClip->m_pusRotFrames[u] = u == 0 ? 0 : usTime;
        pxClip->m_pafPositions[u][0] = 0.1f * static_cast<float>(uKey);
        pxClip->m_pafPositions[u][1] = 0.0f;
        pxClip->m_pafPositions[u][2] = 0.5f * static_cast<float>(uKey);
        pxClip->m_pusPosFrames[u] = u == 0 ? 0 : usTime;
    }
    return pxClip;
}

struct Scene
{
    // The systems must be up before the clips are made, and the clips must exist before the
    // template's duration or the plain array can be resolved from their hashes.
    Scene()
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        for (unsigned int u = 0; u < kuEntries; ++u)
        {
            // Clip lengths run from 0.6 to 1.85 in steps of 0.25, so no two entries are equally
            // long.
            Tolva_Hierarchy_Anim* pxClip = FileClip(u, 0.6f + 0.25f * static_cast<float>(u));
            auto* pxEntry = new Kovo_Gamescene_AnimTemplate_Entry();
            unsigned int const uFlags = 0x40u | (u == kuLoopingEntry ? 0x01u : 0u);
            pxEntry->Test_Set(uFlags, u == kuLoopingEntry ? kuLoops : 0u, u % 2 ? 1u : 2u, 0.15f, pxClip->m_uNameHash);
            xTemplate.Test_AddEntry(pxEntry);
        }
        fDuration = xTemplate.GetDuration(xQuery);
        std::mt19937 xRandom(1234u);
        // The times run a tenth past the template's end, so about one query in eleven takes the
        // past-the-end path. The fixed seed gives the same times in each run.
        std::uniform_real_distribution<float> xTime(0.0f, fDuration * 1.1f);
        for (float& rfTime : afTimes)
            rfTime = xTime(xRandom);
        // The plain array: each entry's clip, length, duration and shift.
        for (unsigned int u = 0; u < kuEntries; ++u)
        {
            Kovo_Gamescene_AnimTemplate_Entry const& rxEntry = *xTemplate.GetEntry(u);
            Plain& rxPlain = axPlain[u];
            rxPlain.pxAnim = rxEntry.FindAnimation(xQuery);
            rxPlain.fLength = rxPlain.pxAnim->m_fDuration;
            rxPlain.fDuration = rxEntry.GetDuration(xTemplate.GetEntry(u + 1), xQuery, rxPlain.pxAnim);
            rxPlain.fShift = u > 0 && rxEntry.GetTweenType() == 1 ? rxEntry.GetTweenInTime() : 0.0f;
            rxPlain.bLoops = rxEntry.Loops();
        }
    }
    ~Scene()
    {
        // Cleared by hand because members are destroyed only after this body, when both systems
        // have already shut down.
        xTemplate.Clear();
        Tolva_Animation_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }

    // One entry resolved for xQuery alone; a different query would need the array rebuilt. fLength
    // is one pass of the clip, fDuration the time the entry takes up in the sequence.
    struct Plain
    {
        Tolva_Hierarchy_Anim const* pxAnim;
        float fLength;
        float fDuration;
        float fShift;
        bool bLoops;
    };

    Kovo_Gamescene_AnimTemplate xTemplate;
    Tolva_MetaTag_Query xQuery;
    float fDuration = 0.0f;
    float afTimes[kuQueries];
    Plain axPlain[kuEntries];
};

// Built on the first call and shared by both benchmarks, so they see identical clips and times.
Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

// Appends one clip's movement to the running transform. The clamp turns a time before the shift
// into 0 and one past the clip into 1. The position must be updated first, because it is rotated
// by the turn accumulated before this clip.
void Apply(Tolva_Hierarchy_Anim const& rxAnim, float fFraction, Tolva_Vector_3& rxPosition, Tolva_Quat& rxRotation)
{
    float afPosition[3] = {0.0f, 0.0f, 0.0f};
    float afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    rxAnim.GetMovementOffset(nullptr, std::clamp(fFraction, 0.0f, 1.0f), afPosition, afRotation, false);
    rxPosition = rxPosition + rxRotation.Rotate(Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]));
    rxRotation = rxRotation * Tolva_Quat(afRotation[0], afRotation[1], afRotation[2], afRotation[3]);
}

// The same rules over the plain array (no clip lookups).
int PlainCurrentEntry(Scene const& rxScene, float fTime, float& rfInEntry)
{
    rfInEntry = 0.0f;
    if (fTime <= 0.0f)
        return 0;
    float fElapsed = 0.0f;
    for (unsigned int u = 0; u < kuEntries; ++u)
    {
        Scene::Plain const& rxPlain = rxScene.axPlain[u];
        float const fEnd = fElapsed + rxPlain.fDuration;
        // Strictly less, so a time exactly on a boundary belongs to the entry that is ending.
        if (fEnd < fTime)
        {
            if (u + 1 == kuEntries)
            {
                rfInEntry = rxPlain.fLength;
                return static_cast<int>(u);
            }
            fElapsed = fEnd;
            continue;
        }
        float const fLocal = fTime - fElapsed - rxPlain.fShift;
        // Wraps repeated passes: 3.0 into the looping clip of length 1.35 gives 0.3. A time still
        // inside the shift leaves 0.
        if (fLocal > 0.0f)
            rfInEntry = std::fmod(fLocal, rxPlain.fLength);
        return static_cast<int>(u);
    }
    // Not reached while there is at least one entry, as the last one returns on either branch.
    return -1;
}

void PlainMovementOffset(Scene const& rxScene, float fTime, Tolva_Vector_3& rxPosition, Tolva_Quat& rxRotation)
{
    rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    rxRotation = Tolva_Quat();
    for (unsigned int u = 0; u < kuEntries && fTime > 0.0f; ++u)
    {
        Scene::Plain const& rxPlain = rxScene.axPlain[u];
        float const fLength = rxPlain.fLength;
        if (!rxPlain.bLoops)
        {
            // The fraction is of the clip's length, not the entry's duration, so a time beyond the
            // entry can apply more of the clip than its duration covers.
            Apply(*rxPlain.pxAnim, (fTime - rxPlain.fShift) / fLength, rxPosition, rxRotation);
            fTime -= rxPlain.fDuration;
            continue;
        }
        fTime -= rxPlain.fShift;
        float fDuration = rxPlain.fDuration;
        // Whole passes are applied one by one, since each starts from the turn left by the one
        // before. With time 3.0, length 1.35 and a duration of 5.4, two passes leave 0.3 and 2.7,
        // and the part below applies 0.3 / 1.35 of the clip.
        while (fTime >= fLength && fDuration >= fLength)
        {
            Apply(*rxPlain.pxAnim, 1.0f, rxPosition, rxRotation);
            fTime -= fLength;
            fDuration -= fLength;
        }
        // The shift can exceed the time left; the negative time then ends the outer loop too.
        if (fTime < 0.0f || fDuration < 0.0f)
            continue;
        float const fPart = std::min(fTime, fDuration);
        Apply(*rxPlain.pxAnim, fPart / fLength, rxPosition, rxRotation);
        // Zero when the time ran out first, which ends the loop; otherwise the rest carries into
        // the next entry.
        fTime -= fPart;
    }
}

void BM_TemplateQueries(benchmark::State& rxState)
{
    // Fetched ahead of the timed loop, so building the scene is not measured.
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        float fSum = 0.0f;
        for (float fTime : rxScene.afTimes)
        {
            float fInEntry = 0.0f;
            benchmark::DoNotOptimize(rxScene.xTemplate.GetCurrentEntry(fTime, rxScene.xQuery, fInEntry));
            Tolva_Vector_3 xPosition;
            Tolva_Quat xRotation;
            rxScene.xTemplate.GetMovementOffset(fTime, rxScene.xQuery, xPosition, xRotation);
            // Summing the results keeps the movement query from being optimised away.
            fSum += fInEntry + xPosition.z + xRotation.y;
        }
        benchmark::DoNotOptimize(fSum);
    }
    // One iteration covers all the times, so an item is one pair of queries.
    rxState.SetItemsProcessed(rxState.iterations() * kuQueries);
}
BENCHMARK(BM_TemplateQueries)->Unit(benchmark::kMicrosecond);

void BM_PlainArrayQueries(benchmark::State& rxState)
{
    // The loop mirrors the template benchmark's, down to the sum, so the difference lies in the
    // queries themselves.
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        float fSum = 0.0f;
        for (float fTime : rxScene.afTimes)
        {
            float fInEntry = 0.0f;
            benchmark::DoNotOptimize(PlainCurrentEntry(rxScene, fTime, fInEntry));
            Tolva_Vector_3 xPosition;
            Tolva_Quat xRotation;
            PlainMovementOffset(rxScene, fTime, xPosition, xRotation);
            fSum += fInEntry + xPosition.z + xRotation.y;
        }
        benchmark::DoNotOptimize(fSum);
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuQueries);
}
BENCHMARK(BM_PlainArrayQueries)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
