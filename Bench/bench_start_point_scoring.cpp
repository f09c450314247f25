// Start-point scoring: ZT_SpawnSystem::ChooseStartPointAMP for one player
// of a team deathmatch over 32 start points with 16 living actors (eight a
// team) spread among them: the score blueprint looked up, the actors
// gathered from the player infos, every start point scored by every term,
// the records sorted and one of the best five drawn.
//   Baseline: a hand-written loop of the same terms (occupied, enemy
//   proximity and facing, teammates, previous start and death place; no
//   traps, flags or snuff box in this mode) over the same entity lists,
//   fused into one pass per start point into a fixed array, then the best
//   five picked by selection instead of a sort.
// Run pinned (taskset -c <cpus>); other workers share the machine.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Intangible/Tolva_StartPoint.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr unsigned int kuStarts = 32;
constexpr unsigned int kuActors = 16;
constexpr unsigned int kuFirstInfo = 14070;
constexpr unsigned int kuFirstActor = 14090;

struct World
{
    std::vector<Tolva_ServerEntity_StartPoint*> apxStarts;
    std::vector<ZT_ServerEntity_PlayerInfo*> apxInfos;
    // The systems and the game mode are set up before any entity is created, and the destructor
    // takes things down the other way round.
    World()
    {
        Tolva_Blueprint_System::Initialise();
        Tolva_Environment_System::Initialise();
        ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
        for (unsigned int u = 0; u < kuStarts; ++u)
        {
            auto* const pxStart = new Tolva_ServerEntity_StartPoint(Tolva_ServerEntity_StartPoint::kusClassID, 14040 + u);
            // Eight points to a row, 12 units apart in x, with rows 15 apart in z: point 13 stands
            // at (60, 0, 15).
            pxStart->SetPlacement(Tolva_Vector_3(static_cast<float>(u % 8) * 12.0f, 0.0f, static_cast<float>(u / 8) * 15.0f),
                                  Tolva_Matrix_3x3());
            apxStarts.push_back(pxStart);
        }
        for (unsigned int u = 0; u < kuActors; ++u)
        {
            // The alternating u & 1 puts eight actors in each team, mixed along x instead of
            // standing in two blocks.
            ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Create(kuFirstInfo + u, u & 1u, u & 1u, false);
            ZT_ServerEntity_Actor::Create(kuFirstActor + u);
            ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(kuFirstActor + u);
            pxActor->SetMaxHealth(100.0f);
            pxActor->SetHealth(100.0f);
            pxActor->SetPosition(Tolva_Vector_3(static_cast<float>(u) * 5.5f + 0.2f, 0.0f, static_cast<float>(u % 4) * 11.0f));
            // Spawn and current position are the same, so the previous-start and death-place terms
            // both weigh on the same start points.
            pxActor->SetSpawnPosition(pxActor->GetPosition());
            // This guid is the link from a player info to its actor. HandWrittenChoice gathers
            // actors through it, so an info without it would add nobody to the scoring.
            pxInfo->ChangePuppetGuid(kuFirstActor + u);
            apxInfos.push_back(pxInfo);
        }
    }
    // Each benchmark run builds a World with the same guids, so everything must be gone before the
    // next one is built. Actors are found again by guid because no pointer to them was kept, and
    // the entities go before the systems are shut down.
    ~World()
    {
        for (unsigned int u = 0; u < kuActors; ++u)
            delete ZT_ServerEntity_Actor::FindActor(kuFirstActor + u);
        for (ZT_ServerEntity_PlayerInfo* pxInfo : apxInfos)
            delete pxInfo;
        for (Tolva_ServerEntity_StartPoint* pxStart : apxStarts)
            delete pxStart;
        Tolva_Environment_System::Shutdown();
        Tolva_Blueprint_System::Shutdown();
    }
};

float Distance(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB)
{
    float const fX = rxA.x - rxB.x, fY = rxA.y - rxB.y, fZ = rxA.z - rxB.z;
    return std::sqrt(fX * fX + fY * fY + fZ * fZ);
}

// The hand-written choice: the same terms with the default tuning.
int HandWrittenChoice(ZT_ServerEntity_PlayerInfo const& rxInfo)
{
    struct Actor
    {
        Tolva_Vector_3 xPosition, xAim;
        unsigned int uTeam;
    };
    // Room for twice the actors created; the gathering loop stops adding once it is full.
    Actor axActors[kuActors * 2];
    unsigned int uActors = 0;
    unsigned int const uTeam = rxInfo.GetMultiplayerTeam();
    Tolva_Vector_3 xOwnSpawn, xOwnPosition;
    bool bOwn = false;
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(xIt.GetCurrent()->GetPuppetGuid());
        if (!pxActor)
            continue;
        // The player's own actor is handled before the health test, so a dead one still supplies
        // its spawn and death places. It is kept out of axActors and therefore counts neither as a
        // teammate nor as occupying a point.
        if (pxActor->GetGuid() == rxInfo.GetPuppetGuid())
        {
            bOwn = true;
            xOwnSpawn = pxActor->GetSpawnPosition();
            xOwnPosition = pxActor->GetPosition();
            continue;
        }
        if (pxActor->GetHealth() <= 0.0f || uActors == kuActors * 2)
            continue;
        Tolva_Vector_3 xAim = pxActor->GetAimDirection(0);
        float const fLength = std::sqrt(xAim.x * xAim.x + xAim.y * xAim.y + xAim.z * xAim.z);
        // An aim of zero length stays zero. Its dot product below is then 0, the doubled angle 180
        // degrees, and no facing penalty follows.
        if (fLength > 0.0f)
            xAim = Tolva_Vector_3(xAim.x / fLength, xAim.y / fLength, xAim.z / fLength);
        axActors[uActors++] = {pxActor->GetPosition(), xAim, xIt.GetCurrent()->GetMultiplayerTeam()};
    }
    float afScores[kuStarts];
    int aiIndex[kuStarts];
    unsigned int uKept = 0;
    for (Tolva_EntityHashTable_ConstIt<Tolva_ServerEntity_StartPoint> xIt(Tolva_ServerEntity_StartPoint::s_xList, true);
         xIt.GetCurrent() && uKept < kuStarts; xIt.Next())
    {
        if (!xIt.GetCurrent()->IsEntityActive())
            continue;
        Tolva_Vector_3 const& rxAt = xIt.GetCurrent()->GetPosition();
        float fScore = 0.0f;
        // Collected as a flag so that several actors standing on one point cost it the occupied
        // penalty once.
        bool bOccupied = false;
        for (unsigned int a = 0; a < uActors; ++a)
        {
            Actor const& rxActor = axActors[a];
            float const fD = Distance(rxActor.xPosition, rxAt);
            bOccupied |= fD < 0.4f;
            if (rxActor.uTeam == uTeam)
            {
                // Two ranges work against each other: a teammate within 50 units draws the player
                // in, and one within 10 also pushes back. At 5 units the point gains 45 and loses
                // 10, a net 35.
                if (fD < 50.0f)
                    fScore += 50.0f * (1.0f - fD / 50.0f);
                if (fD < 10.0f)
                    fScore -= 20.0f * (1.0f - fD / 10.0f);
            }
            else if (fD < 100.0f)
            {
                // Squaring makes the penalty fall off quickly with distance: an enemy at 50 units
                // gives fF = 0.25 and costs 18.75, against 75 at no distance.
                float const fNear = 1.0f - fD / 100.0f;
                float const fF = fNear * fNear;
                fScore -= 75.0f * fF;
                Tolva_Vector_3 xTo(rxAt.x - rxActor.xPosition.x, rxAt.y - rxActor.xPosition.y, rxAt.z - rxActor.xPosition.z);
                float const fToLength = std::sqrt(xTo.x * xTo.x + xTo.y * xTo.y + xTo.z * xTo.z);
                if (fToLength > 0.0f)
                    xTo = Tolva_Vector_3(xTo.x / fToLength, xTo.y / fToLength, xTo.z / fToLength);
                // Rounding can lift the dot product of two unit vectors slightly above 1, for
                // which acos gives NaN; the fmin prevents that.
                float const fDot = std::fmin(1.0f, std::fabs(rxActor.xAim.x * xTo.x + rxActor.xAim.y * xTo.y + rxActor.xAim.z * xTo.z));
                // The doubled angle is held against 37.5 degrees, so the term reaches 18.75
                // degrees from the line of aim. At 10 degrees and 50 units it takes 0.25 * 75 *
                // 17.5 / 37.5 = 8.75 on top of the proximity penalty.
                float const fTwiceAngle = 2.0f * std::acos(fDot) * 57.29577951308232f;
                if (fTwiceAngle < 37.5f)
                    fScore -= fF * 75.0f * (37.5f - fTwiceAngle) / 37.5f;
            }
        }
        // An occupied point is pushed down the ranking, not removed, so it can still be drawn when
        // there are too few better ones.
        if (bOccupied)
            fScore -= 999.0f;
        // Without an actor of the player's own, the two places were not filled in and must not be
        // scored.
        if (bOwn)
        {
            // Point 0 lies 0.2 units from player 0's spawn and position, so each of the two terms
            // costs it 49.5.
            float const fPrevious = Distance(xOwnSpawn, rxAt), fDeath = Distance(xOwnPosition, rxAt);
            if (fPrevious < 20.0f)
                fScore -= 50.0f * (1.0f - fPrevious / 20.0f);
            if (fDeath < 20.0f)
                fScore -= 50.0f * (1.0f - fDeath / 20.0f);
        }
        afScores[uKept] = fScore;
        aiIndex[uKept++] = static_cast<int>(uKept);
    }
    // With fewer than five points kept, the draw is among those there are.
    unsigned int const uBest = uKept < 5 ? uKept : 5;
    // Each pass moves the best remaining score to the front, which for 32 points takes 145
    // comparisons. Both arrays are swapped together, since an index has to stay beside its score.
    for (unsigned int u = 0; u < uBest; ++u)
    {
        unsigned int uTop = u;
        for (unsigned int v = u + 1; v < uKept; ++v)
            if (afScores[v] > afScores[uTop])
                uTop = v;
        std::swap(afScores[u], afScores[uTop]);
        std::swap(aiIndex[u], aiIndex[uTop]);
    }
    // With no start point kept, the answer is 0 and no random number is drawn.
    return uBest ? aiIndex[Tolva_Random::s_xSharedGenerator.GetIntBelow(uBest)] : 0;
}

void BM_ChooseStartPointAMP(benchmark::State& rxState)
{
    // Built before the timed loop and destroyed after it, so setup and teardown are not measured.
    World xWorld;
    for (auto _ : rxState)
        benchmark::DoNotOptimize(ZT_SpawnSystem::ChooseStartPointAMP(xWorld.apxInfos[0], kuStarts));
}
BENCHMARK(BM_ChooseStartPointAMP);

void BM_HandWrittenChoice(benchmark::State& rxState)
{
    World xWorld;
    for (auto _ : rxState)
        benchmark::DoNotOptimize(HandWrittenChoice(*xWorld.apxInfos[0]));
}
BENCHMARK(BM_HandWrittenChoice);
} // namespace

BENCHMARK_MAIN();
