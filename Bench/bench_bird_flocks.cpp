// The birds' circling: 200 flocks of 4 birds flying about their centres,
// every bird circling (the flock's tangent, the pull toward the ring
// between the inner and outer radius, the vertical jitter) and steered with
// its heading turned at most pi/2 per second (ApplyPhysics: axis and angle,
// the clamped turn, the facing rebuilt from the direction). One iteration is
// one frame of 1/30 s for every flock.
//   Tolva: ZT_ClientEntity_Flock::ThreadsafeUpdate over the flocks.
//   glm:   the same steps on glm vectors and quaternions in a plain loop
//          (glm::rotation, angleAxis, the facing from quatLookAt), the same
//          generator (libglm-dev, bench only: without it the row is left
//          out).
// Counter: birds steered per iteration.
// Target: the flocks within 1.2x of the glm loop. Measured (taskset -c
// 2-5, medians of 3, Release): flocks 88.7 us, glm loop 79.6 us (1.11x).
//
//   taskset -c 2-5 build/bench/Bench/bench_bird_flocks --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ClientEntity_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#if __has_include(<glm/glm.hpp>)
#define BENCH_BIRD_FLOCKS_HAVE_GLM 1
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#endif

namespace bench_bird_flocks_Local
{
constexpr unsigned int kuFlocks = 200;
constexpr unsigned int kuBirds = 4;
constexpr float kfStep = 1.0f / 30.0f;

Tolva_Vector_3 CentreOf(unsigned int uFlock)
{
    return Tolva_Vector_3(static_cast<float>(uFlock % 20) * 20.0f, -6.0f, static_cast<float>(uFlock / 20) * 20.0f);
}
Tolva_Vector_3 BirdAt(unsigned int uFlock, unsigned int uBird)
{
    return CentreOf(uFlock) + Tolva_Vector_3(static_cast<float>(uBird) - 1.5f, 0.5f * static_cast<float>(uBird), 4.0f);
}

std::vector<std::unique_ptr<ZT_ClientEntity_Flock>> MakeFlocks()
{
    bench_EntityWorld::Ensure();
    std::vector<std::unique_ptr<ZT_ClientEntity_Flock>> axFlocks;
    for (unsigned int uFlock = 0; uFlock < kuFlocks; ++uFlock)
    {
        ZT_ServerEntity_Flock xServer(70000u + uFlock);
        std::vector<Tolva_Vector_3> axAt;
        for (unsigned int u = 0; u < kuBirds; ++u)
            axAt.push_back(BirdAt(uFlock, u));
        xServer.SetBirds(axAt, std::vector<Tolva_Quat>(kuBirds, Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f)));
        xServer.SetCentre(CentreOf(uFlock));
        xServer.SetFlockState(ZT_FLOCK_STATE_FLYING);
        Tolva_Chunk_Memory_Stream xCreate(1024u);
        xServer.WriteToClientCreateStream(xCreate);
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_FlockData::kusMsgCreate;
        xMessage.uEntityGuid = xMessage.uTargetGuid = 80000u + uFlock;
        xMessage.pData = const_cast<unsigned char*>(xCreate.GetBuffer());
        xMessage.uDataSize = xCreate.GetPosition();
        auto* const pxFlock = dynamic_cast<ZT_ClientEntity_Flock*>(ZT_ClientEntity_Flock::CreateFromCreateMessage(&xMessage));
        for (unsigned int u = 0; u < kuBirds; ++u)
            pxFlock->SetBirdState(u, ZT_FlockData::BIRD_CIRCLING);
        axFlocks.emplace_back(pxFlock);
    }
    return axFlocks;
}

void Flocks(benchmark::State& rxState)
{
    Tolva_TimersTestAccess::SetGameTime(kfStep);
    std::vector<std::unique_ptr<ZT_ClientEntity_Flock>> const axFlocks = MakeFlocks();
    for (auto _ : rxState)
        for (auto const& rxFlock : axFlocks)
            rxFlock->ThreadsafeUpdate();
    benchmark::DoNotOptimize(axFlocks.front()->GetBirdPosition(0));
    rxState.counters["birds"] = static_cast<double>(kuFlocks * kuBirds);
}
BENCHMARK(Flocks)->Name("BirdFlocks/Flocks")->Unit(benchmark::kMicrosecond);

#if BENCH_BIRD_FLOCKS_HAVE_GLM
struct GlmBird
{
    glm::vec3 xPosition, xVelocity;
    glm::quat xOrientation;
    float fTimer = -1.0f;
};
struct GlmFlock
{
    glm::vec3 xCentre;
    GlmBird axBirds[kuBirds];
    Tolva_RandomGenerator xRandom;
    bool bOtherWay = true;
};

void Steer(GlmBird& rxBird, glm::vec3 const& rxWanted)
{
    float const fSpeed = glm::length(rxWanted);
    glm::vec3 xHeading = glm::dot(rxBird.xVelocity, rxBird.xVelocity) > 1e-12f ? rxBird.xVelocity
                                                                               : rxBird.xOrientation * glm::vec3(0.0f, 0.0f, 1.0f);
    glm::vec3 xVelocity(0.0f);
    if (fSpeed > 0.0f)
    {
        glm::vec3 const xWant = rxWanted / fSpeed;
        xHeading = glm::normalize(xHeading);
        glm::quat const xTurn = glm::rotation(xHeading, xWant);
        float const fAngle = glm::angle(xTurn);
        float const fLimit = ZT_ClientEntity_Flock::dbg_fBirdTurnSpeed * kfStep;
        xVelocity = (fAngle <= fLimit ? xWant : glm::angleAxis(fLimit, glm::axis(xTurn)) * xHeading) * fSpeed;
    }
    rxBird.xVelocity = xVelocity;
    rxBird.xPosition += xVelocity * kfStep;
    if (glm::dot(xVelocity, xVelocity) > 1e-12f)
        rxBird.xOrientation = glm::quatLookAtLH(glm::normalize(xVelocity), glm::vec3(0.0f, -1.0f, 0.0f));
}

void CircleBird(GlmFlock& rxFlock, GlmBird& rxBird)
{
    glm::vec3 const xOffset(rxFlock.xCentre.x - rxBird.xPosition.x, 0.0f, rxFlock.xCentre.z - rxBird.xPosition.z);
    float const fDistance = glm::length(xOffset);
    glm::vec3 xVelocity(0.0f);
    if (fDistance > 1e-6f)
    {
        glm::vec3 const n = xOffset / fDistance;
        xVelocity = glm::vec3(n.z, 0.0f, -n.x) * ZT_ClientEntity_Flock::kfCircleSpeed;
        if (rxFlock.bOtherWay)
            xVelocity = -xVelocity;
        if (fDistance > ZT_ClientEntity_Flock::kfCircleOuter)
            xVelocity += n * (0.5f + rxFlock.xRandom.GetUnitFloat() * 1.5f);
        else if (fDistance < ZT_ClientEntity_Flock::kfCircleInner)
            xVelocity -= n * (0.5f + rxFlock.xRandom.GetUnitFloat() * 1.5f);
    }
    float const fRise = rxFlock.xCentre.y - rxBird.xPosition.y;
    if (std::fabs(fRise) > 1.0f)
        xVelocity.y += fRise > 0.0f ? 1.0f : -1.0f;
    if (std::fabs(fRise) <= 5.0f)
        xVelocity.y += rxFlock.xRandom.GetUnitFloat() * 10.0f - 5.0f;
    Steer(rxBird, xVelocity);
    // The glide timer: flap draws while it runs.
    if (rxBird.fTimer == -1.0f)
        rxBird.fTimer = 0.2f + 4.8f * rxFlock.xRandom.GetUnitFloat();
    else if ((rxBird.fTimer -= kfStep) > 0.0f)
        rxFlock.xRandom.GetUnitFloat();
    else
        rxBird.fTimer = -1.0f;
}

void GlmLoop(benchmark::State& rxState)
{
    std::vector<GlmFlock> axFlocks(kuFlocks);
    for (unsigned int uFlock = 0; uFlock < kuFlocks; ++uFlock)
    {
        Tolva_Vector_3 const xCentre = CentreOf(uFlock);
        axFlocks[uFlock].xCentre = glm::vec3(xCentre.x, xCentre.y, xCentre.z);
        axFlocks[uFlock].xRandom.Seed(uFlock * 2654435761u + 1u, uFlock ^ 0x5BD1E995u);
        for (unsigned int u = 0; u < kuBirds; ++u)
        {
            Tolva_Vector_3 const xAt = BirdAt(uFlock, u);
            axFlocks[uFlock].axBirds[u] = GlmBird{glm::vec3(xAt.x, xAt.y, xAt.z), glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
        }
    }
    for (auto _ : rxState)
        for (GlmFlock& rxFlock : axFlocks)
            for (GlmBird& rxBird : rxFlock.axBirds)
                CircleBird(rxFlock, rxBird);
    benchmark::DoNotOptimize(axFlocks.front().axBirds[0].xPosition);
    rxState.counters["birds"] = static_cast<double>(kuFlocks * kuBirds);
}
BENCHMARK(GlmLoop)->Name("BirdFlocks/GlmLoop")->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_bird_flocks_Local

BENCHMARK_MAIN();
