#pragma once
// Tolva_EffectVolume_Effect: one effect an effect volume applies while the
// camera is inside it (fog, a full-screen effect template, a particle effect
// switched on by the volume, and the weather and shelter markers). Each kind
// is named in records by its type hash, stored before its record.
//
// Records (u32 fields; each kind's version word first, a version above the
// newest fails the read):
//   base (1):    version 0-1, type hash, value.
//   FSFX (1):    version, base, template parameters (version 0-1, template
//                hash, f32 template value).
//   PFX (1):     version, base, particle effect guid.
//   weather (1): version, base, value.
//   shelter:     the base alone.
//   fog (3):     version, base; 3: a fog parameter group record; 2: a
//                distance fog record (the height fog to its defaults); 0-1:
//                the legacy fog (colour, range and two values, ignored
//                fields and an optional density curve, read and dropped).
//   obsolete HDR bloom (never created): version 1 or 2, then 62 or 71 bytes.
//
// The particle effect guids that PFX effects name are listed in
// s_xPFXGuidList, so the particle system can tell the effects volumes
// switch on from those that run by themselves.
//
// Threads: loading thread and main thread, one at a time.
#include "Tolva/Independent/Collections/Tolva_LinkList.h"
#include "Tolva/Independent/Rendering/Tolva_Fog.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// The run-time state the camera blends for one effect, for one update.
// Only states of the same kind (the name hash of the class name without
// its prefix) are offered to each other.
class Tolva_EffectVolume_EffectState
{
public:
    explicit Tolva_EffectVolume_EffectState(unsigned int uKind = 0) : m_uKind(uKind) {}
    virtual ~Tolva_EffectVolume_EffectState() = default;
    // Applies the state to the camera's frame.
    virtual void ApplyToCamera(unsigned int /*uCameraIndex*/) {}
    // Whether this state takes rxOther in at weight fWeight (the other is
    // then destroyed by the caller).
    virtual bool Blend(Tolva_EffectVolume_EffectState& /*rxOther*/, float /*fWeight*/) { return false; }
    unsigned int GetKind() const { return m_uKind; }

    unsigned char m_ucFlags = 0;

private:
    unsigned int m_uKind;
};

struct Tolva_FSFXTemplate_Parameters
{
    static constexpr unsigned int kuVersion = 1;
    unsigned int m_uTemplateHash = 0; // 0: none
    float m_fTemplateValue = 0.0f;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;
};

// Every fog of every volume folds into one state, from the world's fog.
class Tolva_EffectVolume_EffectState_Fog : public Tolva_EffectVolume_EffectState
{
public:
    static constexpr unsigned int kuKind = 0x857FD94Bu;
    explicit Tolva_EffectVolume_EffectState_Fog(Tolva_Fog_ParamsGroup const& rxParams)
        : Tolva_EffectVolume_EffectState(kuKind), m_xParams(rxParams)
    {
    }
    void ApplyToCamera(unsigned int uCameraIndex) override;
    bool Blend(Tolva_EffectVolume_EffectState& rxOther, float fWeight) override;
    Tolva_Fog_ParamsGroup m_xParams;
};

// One state per template: a state without a template takes another's.
class Tolva_EffectVolume_EffectState_FSFX : public Tolva_EffectVolume_EffectState
{
public:
    static constexpr unsigned int kuKind = 0x2A7B5F72u;
    explicit Tolva_EffectVolume_EffectState_FSFX(Tolva_FSFXTemplate_Parameters const& rxParams)
        : Tolva_EffectVolume_EffectState(kuKind), m_xParams(rxParams)
    {
    }
    void ApplyToCamera(unsigned int uCameraIndex) override;
    bool Blend(Tolva_EffectVolume_EffectState& rxOther, float fWeight) override;
    Tolva_FSFXTemplate_Parameters m_xParams;
    float m_fWeight = 1.0f;
};

// Switches its particle effect on or off when it joins the camera's states.
class Tolva_EffectVolume_EffectState_PFX : public Tolva_EffectVolume_EffectState
{
public:
    static constexpr unsigned int kuKind = 0x857FFDCFu;
    explicit Tolva_EffectVolume_EffectState_PFX(unsigned int uGuid) : Tolva_EffectVolume_EffectState(kuKind), m_uGuid(uGuid) {}
    void SetPFXGuid(unsigned int uGuid) { m_uGuid = uGuid; }
    // Nothing when the particle-effect entity is gone.
    void ActivatePFX(bool bOn) const;
    unsigned int m_uGuid;
};

class Tolva_EffectVolume_Effect
{
public:
    static constexpr unsigned int kuBaseVersion = 1;

    explicit Tolva_EffectVolume_Effect(unsigned int uTypeHash) : m_uTypeHash(uTypeHash), m_uRecordTypeHash(uTypeHash) {}
    virtual ~Tolva_EffectVolume_Effect() = default;
    Tolva_EffectVolume_Effect(Tolva_EffectVolume_Effect const&) = delete;
    Tolva_EffectVolume_Effect& operator=(Tolva_EffectVolume_Effect const&) = delete;

    // A new state for the camera's blending (the caller owns it), or null.
    virtual Tolva_EffectVolume_EffectState* CreateEffectState() const = 0;
    // The base record; false when cut short or of a newer version.
    virtual bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;

    // The kind's hash (what the parameter record stores before the effect).
    unsigned int GetTypeHash() const { return m_uTypeHash; }
    // The hash word of the base record, kept as read so a save gives the
    // same bytes even where an old tool wrote another word there.
    unsigned int GetRecordTypeHash() const { return m_uRecordTypeHash; }
    unsigned int GetValue() const { return m_uValue; }

    // A new effect of the kind with its defaults (PFX: no guid), or null for
    // a hash no kind carries (the obsolete bloom included).
    static Tolva_EffectVolume_Effect* CreateOfType(unsigned int uTypeHash);
    // Skips an obsolete bloom record; false for another version or when cut short.
    static bool SkipObsoleteBloom(Tolva_RecordReader& rxIn);

private:
    unsigned int m_uTypeHash;
    unsigned int m_uRecordTypeHash;
    unsigned int m_uValue = 0;
};

class Tolva_EffectVolume_Effect_Fog : public Tolva_EffectVolume_Effect
{
public:
    static constexpr unsigned int kuTypeHash = 0xABAB24E5u;
    static constexpr unsigned int kuVersion = 3;
    // A new fog effect's distance fog is switched on.
    Tolva_EffectVolume_Effect_Fog();
    Tolva_EffectVolume_EffectState* CreateEffectState() const override { return new Tolva_EffectVolume_EffectState_Fog(m_xParams); }
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;

    Tolva_Fog_ParamsGroup m_xParams;

private:
    bool ReadLegacyFog(Tolva_RecordReader& rxIn);
};

class Tolva_EffectVolume_Effect_FSFX : public Tolva_EffectVolume_Effect
{
public:
    static constexpr unsigned int kuTypeHash = 0xC9BB4ED6u;
    static constexpr unsigned int kuVersion = 1;
    Tolva_EffectVolume_Effect_FSFX() : Tolva_EffectVolume_Effect(kuTypeHash) {}
    Tolva_EffectVolume_EffectState* CreateEffectState() const override { return new Tolva_EffectVolume_EffectState_FSFX(m_xParams); }
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;

    Tolva_FSFXTemplate_Parameters m_xParams;
};

class Tolva_EffectVolume_Effect_PFX : public Tolva_EffectVolume_Effect
{
public:
    static constexpr unsigned int kuTypeHash = 0xA27104ABu;
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNoGuid = 999u;
    Tolva_EffectVolume_Effect_PFX() : Tolva_EffectVolume_Effect(kuTypeHash) {}
    // Takes its guid off the list.
    ~Tolva_EffectVolume_Effect_PFX() override;
    Tolva_EffectVolume_EffectState* CreateEffectState() const override { return new Tolva_EffectVolume_EffectState_PFX(m_uGuid); }
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;

    // The old guid (unless none) leaves the list, the new one joins it at the front.
    void SetGuid(unsigned int uGuid);
    unsigned int GetGuid() const { return m_uGuid; }
    static bool PFXIsActivatedByEffectVolume(unsigned int uGuid);

    static Tolva_LinkList<unsigned int> s_xPFXGuidList;

private:
    unsigned int m_uGuid = kuNoGuid;
};

class Tolva_EffectVolume_Effect_Weather : public Tolva_EffectVolume_Effect
{
public:
    static constexpr unsigned int kuTypeHash = 0xB341AEDDu;
    static constexpr unsigned int kuVersion = 1;
    Tolva_EffectVolume_Effect_Weather() : Tolva_EffectVolume_Effect(kuTypeHash) {}
    Tolva_EffectVolume_EffectState* CreateEffectState() const override { return nullptr; }
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const override;

    unsigned int m_uWeather = 0;
};

class Tolva_EffectVolume_Effect_Shelter : public Tolva_EffectVolume_Effect
{
public:
    static constexpr unsigned int kuTypeHash = 0xE4FC33CEu;
    Tolva_EffectVolume_Effect_Shelter() : Tolva_EffectVolume_Effect(kuTypeHash) {}
    Tolva_EffectVolume_EffectState* CreateEffectState() const override { return nullptr; }
};

// Never created: the type hash of the bloom records older levels still hold.
struct Tolva_EffectVolume_Effect_HDRBloom_Obsolete
{
    static constexpr unsigned int kuTypeHash = 0x85E30304u;
};
