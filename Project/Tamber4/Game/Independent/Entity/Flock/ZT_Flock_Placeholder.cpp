/*
 * Runs one small flock for the level, held in a single global pointer that also tells whether a
 * flock is running. The birds' positions and velocities live in LevelFlock; UpdateCache copies
 * them into the flocking engine's cache, and ProcessOutput takes the resulting velocities back and
 * moves the birds. Initialise has to find the blueprint before the other calls have a flock to
 * work on; until then they do nothing or give defaults.
 */
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_Placeholder.h"

#include "Project/Shared/Independent/Flocking/Shared_Flock.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <memory>

namespace ZT_Flock_Placeholder_Local
{
namespace
{
// Beside the sample level's pyramid, 6 m up (up is -y).
constexpr Tolva_Vector_3 kxCentre{-8.0f, -6.0f, 10.0f};

class LevelFlock : public Shared_Flock
{
public:
    LevelFlock()
    {
        // Spreads the row evenly about the centre: the x offsets are -1.5, -0.5, 0.5 and 1.5, so
        // the birds start at x -9.5 to -6.5, all with z 8.
        for (unsigned int u = 0; u < ZT_Flock_Placeholder::kuBirds; ++u)
            m_axPositions[u] = kxCentre + Tolva_Vector_3(static_cast<float>(u) - 1.5f, 0.0f, -2.0f);
    }
    void UpdateCache() override
    {
        m_xCache.m_uCount = ZT_Flock_Placeholder::kuBirds;
        m_xCache.m_xCentre = kxCentre;
        for (unsigned int u = 0; u < ZT_Flock_Placeholder::kuBirds; ++u)
        {
            m_xCache.m_axPositions[u] = m_axPositions[u];
            m_xCache.m_axVelocities[u] = m_axVelocities[u];
            // Each drone is given the same fixed point to follow, so the flock stays about the
            // centre.
            m_xCache.m_axTargets[u] = kxCentre;
        }
    }
    void ProcessOutput() override
    {
        float const fTime = Tolva_Timers::GetGameTime();
        for (unsigned int u = 0; u < m_xCache.m_uCount; ++u)
        {
            m_axVelocities[u] = m_xCache.GetTotalVelocity(u);
            // Moves with the velocity just taken, not the one of the frame before: 2 units a
            // second over 0.5 s moves a bird by 1 unit.
            m_axPositions[u] = m_axPositions[u] + m_axVelocities[u] * fTime;
        }
    }

    Tolva_Vector_3 m_axPositions[ZT_Flock_Placeholder::kuBirds];
    Tolva_Vector_3 m_axVelocities[ZT_Flock_Placeholder::kuBirds];
};

std::unique_ptr<LevelFlock> g_pxFlock;
} // namespace
} // namespace ZT_Flock_Placeholder_Local

void ZT_Flock_Placeholder::Initialise()
{
    using namespace ZT_Flock_Placeholder_Local;
    // Dropped before the blueprint is looked up, so a missing blueprint leaves no flock rather
    // than the old one.
    g_pxFlock.reset();
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, kuBlueprintHash);
    if (!pxBlueprint)
        return;
    g_pxFlock = std::make_unique<LevelFlock>();
    g_pxFlock->InitialiseFromBlueprint(pxBlueprint);
}

void ZT_Flock_Placeholder::Update()
{
    if (ZT_Flock_Placeholder_Local::g_pxFlock)
        ZT_Flock_Placeholder_Local::g_pxFlock->Update(true, false);
}

void ZT_Flock_Placeholder::Shutdown() { ZT_Flock_Placeholder_Local::g_pxFlock.reset(); }

bool ZT_Flock_Placeholder::IsRunning() { return ZT_Flock_Placeholder_Local::g_pxFlock != nullptr; }

unsigned int ZT_Flock_Placeholder::GetNumBirds() { return IsRunning() ? kuBirds : 0u; }

// With no flock, or an index of kuBirds or more, the result is a default vector.
Tolva_Vector_3 ZT_Flock_Placeholder::GetBirdPosition(unsigned int uBird)
{
    using namespace ZT_Flock_Placeholder_Local;
    return g_pxFlock && uBird < kuBirds ? g_pxFlock->m_axPositions[uBird] : Tolva_Vector_3();
}

// A constant, so it is valid even while no flock runs.
Tolva_Vector_3 ZT_Flock_Placeholder::GetCentre() { return ZT_Flock_Placeholder_Local::kxCentre; }
