#pragma once
// ZT_GlintPFX_Effect: the glint of a scope or lens. Its particles do not age
// by themselves: the owner says where in their life they stand (so how
// bright and large they look) and the effect holds every particle there,
// pushed to its sources after each update. With a life limit above 0 each
// source stops itself once its own normalised age reaches the limit;
// without one the glint lasts until it is stopped or destroyed.
//
//   unsigned int uGlint = ZT_GlintPFX_Effect::Create(xPos, xOri, uHash, 0.2f, 0.0f, 1.0f, 0x40F, uOwnerGuid);
//   if (auto* px = static_cast<ZT_GlintPFX_Effect*>(Tolva_PFX_System::GetEffect(uGlint)))
//       px->SetParticleAge(fBrightness);                // reaches the sources at the next update
//
// A glint always updates on the main thread (creation flag 0x400 is added),
// so its owner may change it directly.
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"

#include <cstdint>
#include <vector>

class ZT_GlintPFX_Particle_Source : public Tolva_PFX_Particle_Source
{
public:
    ZT_GlintPFX_Particle_Source(Tolva_PFX_Effect* pxEffect, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                uint32_t uSourceTemplateHash, Tolva_PFX_Volume const& rxVolume);

    // The normal source update; then a source past its life limit stops at
    // once, and a running one holds every particle at the particle age.
    // Answers whether the source still runs.
    bool Update(bool bVisible, Tolva_Spline<Tolva_Vector_3> const* pxSpline) override;

    float GetParticleAge() const { return m_fParticleAge; }
    void SetParticleAge(float fAge) { m_fParticleAge = fAge; }
    float GetLifeLimit() const { return m_fLifeLimit; }
    // [Limits: 0 or less is no limit]
    void SetLifeLimit(float fLimit) { m_fLifeLimit = fLimit; }

private:
    float m_fParticleAge = 0.0f;
    float m_fLifeLimit = 0.0f;
};

class ZT_GlintPFX_Effect : public Tolva_PFX_Effect
{
public:
    // Creation flag 0x400: the effect updates on the main thread.
    static constexpr uint16_t kusCreateMainThread = 0x0400u;

    // A glint from the effect template of the hash; 0 for hash 0, a full
    // particle system or a template that gives nothing.
    // [Limits: particle age 0 to 1 (the caller keeps it there)]
    static unsigned int Create(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uTemplateHash,
                               float fParticleAge, float fLifeLimit, float fScale, uint16_t usCreationFlags, unsigned int uOwnerGuid);

    ZT_GlintPFX_Effect(uint16_t usCreationFlags, float fParticleAge, float fLifeLimit);

    // The effect's update, then a changed particle age goes to every source.
    void Update(float fDeltaTime) override;
    Tolva_PFX_Particle_Source* CreateParticleSource(Tolva_PFX_Effect* pxEffect, Tolva_Vector_3 const& rxPosition,
                                                    Tolva_Matrix_3x3 const& rxOrientation, uint32_t uSourceTemplateHash,
                                                    Tolva_PFX_Volume const& rxVolume) override;

    // A new value is kept and reaches the sources at the next update; the
    // current value changes nothing.
    void SetParticleAge(float fAge);
    // Restarts every source with the new age and limit at once.
    void RefreshEffect(float fParticleAge, float fLifeLimit);

    float GetParticleAge() const { return m_fParticleAge; }
    float GetLifeLimit() const { return m_fLifeLimit; }
    bool IsParticleAgeChanged() const { return m_bParticleAgeChanged; }
    // The sources the effect made, in record order.
    std::vector<ZT_GlintPFX_Particle_Source*> const& GetGlintSources() const { return m_xGlintSources; }

private:
    bool m_bParticleAgeChanged = true;
    float m_fParticleAge;
    float m_fLifeLimit;
    // Owned by the base effect's source list; kept here by kind.
    std::vector<ZT_GlintPFX_Particle_Source*> m_xGlintSources;
};
