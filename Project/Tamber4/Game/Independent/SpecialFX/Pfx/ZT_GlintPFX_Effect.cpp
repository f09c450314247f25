/*
 * Builds glints whose particles are held at an age given from outside. Create makes the effect and
 * initialises it from a template; the CreateParticleSource override supplies glint sources and
 * records them. A new age is stored on the effect with a changed flag, Update hands it to the
 * recorded sources, and each source's own Update writes it over its particles.
 */
#include "Project/Tamber4/Game/Independent/SpecialFX/Pfx/ZT_GlintPFX_Effect.h"

#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

ZT_GlintPFX_Particle_Source::ZT_GlintPFX_Particle_Source(Tolva_PFX_Effect* pxEffect, Tolva_Vector_3 const& rxPosition,
                                                         Tolva_Matrix_3x3 const& rxOrientation, uint32_t uSourceTemplateHash,
                                                         Tolva_PFX_Volume const& rxVolume)
    : Tolva_PFX_Particle_Source(pxEffect, rxPosition, rxOrientation, uSourceTemplateHash, rxVolume)
{
}

bool ZT_GlintPFX_Particle_Source::Update(bool bVisible, Tolva_Spline<Tolva_Vector_3> const* pxSpline)
{
    // The base update runs first, so the held age written below has the last word on the
    // particles.
    Tolva_PFX_Particle_Source::Update(bVisible, pxSpline);
    // Compared with the source's age, not the held particle age: with a limit of 0.5 a source
    // stops at the first update where its age is 0.5 or more.
    if (m_fLifeLimit > 0.0f && GetAge() >= m_fLifeLimit)
        Stop(true);
    if (IsRunning())
        SetParticleAges(m_fParticleAge);
    return IsRunning();
}

unsigned int ZT_GlintPFX_Effect::Create(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uTemplateHash,
                                        float fParticleAge, float fLifeLimit, float fScale, uint16_t usCreationFlags,
                                        unsigned int uOwnerGuid)
{
    if (uTemplateHash == 0 || !Tolva_PFX_System::CanCreateEffect())
        return 0;
    // Adding the flag twice is harmless: 0x000F becomes 0x040F, and 0x040F stays as it is.
    uint16_t const usFlags = static_cast<uint16_t>(usCreationFlags | kusCreateMainThread);
    auto* const pxEffect = new ZT_GlintPFX_Effect(usFlags, fParticleAge, fLifeLimit);
    // Callers know a glint only by its handle, so one without a handle is deleted here instead of
    // being initialised.
    if (pxEffect->GetHandle() == 0)
    {
        delete pxEffect;
        return 0;
    }
    pxEffect->InitialiseFromTemplate(rxPosition, rxOrientation, uTemplateHash, nullptr, usFlags, uOwnerGuid);
    // A dead effect is deleted at the particle system's next first step.
    if (pxEffect->GetState() == STATE_DEAD)
        return 0;
    // Only a limit is pushed here, and a new source's own 0 already means none. The age needs no
    // push, because the changed flag starts true and the first Update delivers it.
    if (fLifeLimit > 0.0f)
        for (ZT_GlintPFX_Particle_Source* pxSource : pxEffect->m_xGlintSources)
            pxSource->SetLifeLimit(fLifeLimit);
    pxEffect->SetScale(fScale);
    return pxEffect->GetHandle();
}

ZT_GlintPFX_Effect::ZT_GlintPFX_Effect(uint16_t usCreationFlags, float fParticleAge, float fLifeLimit)
    : Tolva_PFX_Effect(usCreationFlags), m_fParticleAge(fParticleAge), m_fLifeLimit(fLifeLimit)
{
}

void ZT_GlintPFX_Effect::Update(float fDeltaTime)
{
    Tolva_PFX_Effect::Update(fDeltaTime);
    if (!m_bParticleAgeChanged)
        return;
    m_bParticleAgeChanged = false;
    for (ZT_GlintPFX_Particle_Source* pxSource : m_xGlintSources)
        pxSource->SetParticleAge(m_fParticleAge);
}

Tolva_PFX_Particle_Source* ZT_GlintPFX_Effect::CreateParticleSource(Tolva_PFX_Effect* pxEffect, Tolva_Vector_3 const& rxPosition,
                                                                    Tolva_Matrix_3x3 const& rxOrientation, uint32_t uSourceTemplateHash,
                                                                    Tolva_PFX_Volume const& rxVolume)
{
    // The base effect owns and deletes every source it asked for.
    auto* const pxSource = new ZT_GlintPFX_Particle_Source(pxEffect, rxPosition, rxOrientation, uSourceTemplateHash, rxVolume);
    // Kept under the derived type, so that age and limit can be set without a cast.
    m_xGlintSources.push_back(pxSource);
    return pxSource;
}

void ZT_GlintPFX_Effect::SetParticleAge(float fAge)
{
    if (fAge == m_fParticleAge)
        return;
    m_fParticleAge = fAge;
    m_bParticleAgeChanged = true;
}

void ZT_GlintPFX_Effect::RefreshEffect(float fParticleAge, float fLifeLimit)
{
    m_fParticleAge = fParticleAge;
    m_fLifeLimit = fLifeLimit;
    // The loop below delivers the age itself, so a push still waiting is dropped.
    m_bParticleAgeChanged = false;
    for (ZT_GlintPFX_Particle_Source* pxSource : m_xGlintSources)
    {
        pxSource->Restart();
        pxSource->SetParticleAge(fParticleAge);
        // Set without a test for above 0, so refreshing with 0 removes an earlier limit.
        pxSource->SetLifeLimit(fLifeLimit);
    }
}
