// The particle source's trail link: each particle drives the trail of its
// index in the linked trail source.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail_Source.h"

#include <algorithm>

void Tolva_PFX_Particle_Source::SetTrailSource(Tolva_PFX_Trail_Source* pxTrailSource)
{
    if (!pxTrailSource || !m_pxSourceTemplate || !pxTrailSource->GetTrailTemplate())
        return;
    // One trail per particle the source can hold: the maximum from data is
    // held to the particle cap, so a huge count makes no more trails than
    // particles can ever drive.
    uint32_t const uTrails = std::min(m_pxSourceTemplate->m_uMaxParticles, Tolva_PFX_Source_Template::kuMaxParticlesCap);
    pxTrailSource->SetMaxTrails(uTrails);
    pxTrailSource->SetParticleDriven(true);
    m_pxTrailSource = pxTrailSource;
}

void Tolva_PFX_Particle_Source::RemoveAllParticles()
{
    m_uCount = 0;
    if (m_pxTrailSource)
        m_pxTrailSource->RemoveAllTrails();
}

bool Tolva_PFX_Particle_Source::TrailTemplateStopsAtOnce() const
{
    Tolva_PFX_Trail_Template const* pxTemplate = m_pxTrailSource ? m_pxTrailSource->GetTrailTemplate() : nullptr;
    return pxTemplate && (pxTemplate->m_uFlags & Tolva_PFX_TrailFlags::kuStopAtOnce);
}

void Tolva_PFX_Particle_Source::UpdateTrails() const
{
    if (!m_pxTrailSource)
        return;
    for (uint32_t u = 0; u < m_uCount; ++u)
        m_pxTrailSource->UpdateTrail(u, m_xParticles[u].m_xPosition);
}

// A particle inserted before others (newest first, or sorted by skin) keeps
// its trail at the same index, so particle i still drives trail i.
void Tolva_PFX_Particle_Source::AddTrailFor(uint32_t uIndex, Tolva_Vector_3 const& rxPosition) const
{
    if (m_pxTrailSource)
        m_pxTrailSource->AddTrailAt(uIndex, rxPosition);
}

void Tolva_PFX_Particle_Source::RemoveTrailFor(uint32_t uIndex) const
{
    if (m_pxTrailSource)
        m_pxTrailSource->RemoveTrail(uIndex);
}
