/*
 * Follows one actor's health by guid and publishes it as a 0 to 1 metric and a "decreased" flag,
 * both held in statics that the console can also reach. Update does the work each time it is
 * called: damage shows at once, while healing is eased in. Constructor and destructor both set the
 * metric to full, so it reads full before the first update and after the bar is gone.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HealthBarSegmented.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

#include <cmath>

namespace ZT_Actor_HealthBarSegmented_Local
{
namespace
{
constexpr float kfHealingPerSecond = 20.0f;
constexpr unsigned int kuRestrictions = 4;
} // namespace
} // namespace ZT_Actor_HealthBarSegmented_Local

ZT_Actor_HealthBarSegmented::ZT_Actor_HealthBarSegmented(unsigned int uActorGuid) : m_uActorGuid(uActorGuid)
{
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    ZT_HUD_GaugeNeighbours::ActorFacts xFacts;
    if (rxN.GetActorFacts(uActorGuid, xFacts))
    {
        float fHealth = xFacts.fMaximumHealthParameter;
        rxN.ApplyPlayerHealthServerSettings(fHealth);
        // A maximum of 0 (or a damaged value) would divide the metric by
        // zero every frame: keep the default instead.
        if (!(fHealth > 0.0f) || !std::isfinite(fHealth))
            fHealth = 100.0f;
        // All four start equal, so the first Update reports a decrease only if the actor is
        // already below this maximum.
        m_fCurrentHealth = m_fMaximumHealth = m_fDisplayedHealth = m_fPreviousHealth = fHealth;
    }
    s_fHealthMetric = 1.0f;
}

ZT_Actor_HealthBarSegmented::~ZT_Actor_HealthBarSegmented() { s_fHealthMetric = 1.0f; }

void ZT_Actor_HealthBarSegmented::Update()
{
    using namespace ZT_Actor_HealthBarSegmented_Local;
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    ZT_HUD_GaugeNeighbours::ActorFacts xFacts;
    bool const bActor = rxN.GetActorFacts(m_uActorGuid, xFacts);
    // Must be saved before the new health is read, or a decrease would never be seen.
    m_fPreviousHealth = m_fCurrentHealth;
    m_fCurrentHealth = bActor ? xFacts.fHealth : 0.0f;
    s_bHealthDecreased = m_fCurrentHealth < m_fPreviousHealth;
    if (m_fCurrentHealth < m_fDisplayedHealth)
        m_fDisplayedHealth = m_fCurrentHealth;
    else if (m_fCurrentHealth > m_fDisplayedHealth)
    {
        // Healing climbs at a fixed rate and is capped at the real health. From 40 towards 100, a
        // step of 0.1 seconds gives 42, and the whole climb takes 3 seconds.
        m_fDisplayedHealth += rxN.GetGameTimeStep() * kfHealingPerSecond;
        if (m_fDisplayedHealth > m_fCurrentHealth)
            m_fDisplayedHealth = m_fCurrentHealth;
    }
    float const fMetric = m_fDisplayedHealth / m_fMaximumHealth;
    s_fHealthMetric = fMetric < 0.0f ? 0.0f : fMetric > 1.0f ? 1.0f : fMetric;
    // A ragdolled or dead actor publishes a full metric, whereas a missing actor counts as health
    // 0 and publishes 0.
    if (bActor && (xFacts.bRagdoll || xFacts.fHealth <= 0.0f))
        s_fHealthMetric = 1.0f;
}

void ZT_Actor_HealthBarSegmented::AddCmdsAndVars()
{
    Tolva_CommandConsole_Restrictions const xRestrictions(ZT_Actor_HealthBarSegmented_Local::kuRestrictions);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HealthBarMetric", &s_fHealthMetric, 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(L"ZT.HUD.HealthDecreased", &s_bHealthDecreased);
}

void ZT_Actor_HealthBarSegmented::Test_Reset()
{
    s_fHealthMetric = 1.0f;
    s_bHealthDecreased = false;
}
