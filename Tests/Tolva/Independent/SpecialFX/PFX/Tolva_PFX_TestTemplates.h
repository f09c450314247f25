#pragma once
// A quiet source for effect tests: a source template that releases nothing
// and the particle template it names. An effect needs at least one source
// whose templates resolve; one built on the quiet source lives through its
// whole cycle without a particle, so its sources are idle whenever asked.
// Call after Tolva_Resource_System::Initialise (the storage owns both).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TemplateStorage.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <cstdint>

constexpr uint32_t kuPFXTestQuietSource = 0x7E570001u;
constexpr uint32_t kuPFXTestQuietParticle = 0x7E570002u;

inline uint32_t Tolva_PFX_TestAddQuietSource()
{
    auto* pxParticle = new Tolva_PFX_Particle_Template;
    pxParticle->m_fLifetime = 1.0f;
    Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(kuPFXTestQuietParticle, pxParticle);
    auto* pxSource = new Tolva_PFX_Source_Template;
    pxSource->m_uParticleTemplateHash = kuPFXTestQuietParticle;
    Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(kuPFXTestQuietSource, pxSource);
    return kuPFXTestQuietSource;
}
