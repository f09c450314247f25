#pragma once
// Tolva_Chunk_PFX: the particle-effect template chunks. Each template chunk's
// extra header word is the template's hash; the payload is the template's
// name (a string, not kept) and its record (Tolva_PFX_Templates.h) at the
// chunk's version.
//
//   "FXPT" particle template (versions 23 to 30)
//   "FXST" source template (8 to 14)
//   "FXET" effect template (20 to 22)
//   "FXTT" trail template (8 to 10)
//   "APFO" override maps (file handle, versions 0 to 2): source maps,
//          particle maps, (v2) trail maps; each u32 map count, per map u32
//          map hash, u32 entry count, entries of (template, replacement).
//
// A template whose hash is stored already is kept (the first definition
// wins) and gains the current bank; a reloaded particle or trail template
// still hands its texture slot on. A damaged record is refused with a console
// line and leaves nothing behind.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TemplateStorage.h"

struct Tolva_PFX_Particle_Template;
struct Tolva_PFX_Source_Template;
struct Tolva_PFX_Effect_Template;
struct Tolva_PFX_Trail_Template;

typedef Tolva_PFX_TemplateStorage<Tolva_PFX_Particle_Template, 10> Tolva_PFX_ParticleTemplateStorage;
typedef Tolva_PFX_TemplateStorage<Tolva_PFX_Source_Template, 10> Tolva_PFX_SourceTemplateStorage;
typedef Tolva_PFX_TemplateStorage<Tolva_PFX_Effect_Template, 9> Tolva_PFX_EffectTemplateStorage;
typedef Tolva_PFX_TemplateStorage<Tolva_PFX_Trail_Template, 6> Tolva_PFX_TrailTemplateStorage;

class Tolva_Chunk_PFX
{
public:
    static constexpr TOLVA_CHUNKID kuParticleID = Tolva_ChunkID("FXPT");
    static constexpr TOLVA_CHUNKID kuSourceID = Tolva_ChunkID("FXST");
    static constexpr TOLVA_CHUNKID kuEffectID = Tolva_ChunkID("FXET");
    static constexpr TOLVA_CHUNKID kuTrailID = Tolva_ChunkID("FXTT");
    static constexpr TOLVA_CHUNKID kuOverridesID = Tolva_ChunkID("APFO");
    static void RegisterHandlers();
};

class Tolva_Chunk_PFX_ParticleTemp : public Tolva_Chunk_PFX
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uHash, char const* szName, Tolva_PFX_Particle_Template const& rxTemplate,
                       int iVersion);
};

class Tolva_Chunk_PFX_SourceTemp : public Tolva_Chunk_PFX
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uHash, char const* szName, Tolva_PFX_Source_Template const& rxTemplate,
                       int iVersion);
};

class Tolva_Chunk_PFX_EffectTemp : public Tolva_Chunk_PFX
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uHash, char const* szName, Tolva_PFX_Effect_Template const& rxTemplate,
                       int iVersion);
    // Stores v when nothing is stored, 0.5 when a different value is.
    static void SetDesaturateLighting(float fValue);
    // The stored value (at least 0); forgets it.
    static float GetDesaturateLighting();

private:
    static float s_fDesaturateLighting;
};

class Tolva_Chunk_PFX_TrailTemp : public Tolva_Chunk_PFX
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uHash, char const* szName, Tolva_PFX_Trail_Template const& rxTemplate,
                       int iVersion);
};

class Tolva_Chunk_PFXOverrides : public Tolva_Chunk_PFX
{
public:
    typedef Tolva_OverrideMaps::Entry Entry;
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // One map per entry, in order: source, particle and trail entries.
    static void Create(Tolva_Chunk_Stream& rxStream, Entry const* pxSource, unsigned int uSource, Entry const* pxParticle,
                       unsigned int uParticle, Entry const* pxTrail, unsigned int uTrail);
};
