#pragma once
// Tolva_FSFX_Component: one pass of a full-screen effect template (radial
// blur, bloom, lens distortion, motion blur, texture overlay, colour
// correction, depth of field, the mobile combined pass, and the game's own
// kinds from 1000 up). The portable side reads, copies and blends a pass's
// parameters; Platform_Render draws it with an intensity and an instance
// index.
//
// Stored record of every kind (after the template's type number): u32
// version word (low 16 bits the version), u32 size of the body, s32 header
// value, then size bytes of body. ReadStandardHeader reads the three words;
// Deserialize reads the body (a version the kind does not know is passed
// over by its size).
//
//   Tolva_FSFX_Component* p = Tolva_FSFX_Component::CreateOfType(uType);
//   unsigned int uVersion, uSize;
//   if (p && p->ReadStandardHeader(xIn, uVersion, uSize)) p->Deserialize(xIn, uVersion, uSize);
//
// Threads: the thread that loads archives builds them; the main thread
// renders and blends them.
class Tolva_RecordReader;
class Tolva_Chunk_Stream;

class Tolva_FSFX_Component
{
public:
    // The type numbers of the engine's kinds.
    enum Type : unsigned int
    {
        TYPE_RADIAL_BLUR = 4,
        TYPE_BLOOM = 10,
        TYPE_FISH_EYE = 13,
        TYPE_MOTION_BLUR = 15,
        TYPE_TEXTURE_BLEND = 16,
        TYPE_COLOUR_CORRECTION = 17,
        TYPE_BOKEH = 18,
        TYPE_MOBILE_COMBINED = 19,
    };
    // Per-type counters and limits are arrays of this many, by GetIndexFromType.
    static constexpr unsigned int kuNumTypeIndices = 22;

    virtual ~Tolva_FSFX_Component() = default;
    // A new component with the same fields (null when out of memory).
    virtual Tolva_FSFX_Component* CreateCopy() const = 0;
    virtual void Platform_Render(float /*fIntensity*/, unsigned int /*uIndex*/) const {}
    virtual unsigned int GetType() const = 0;
    // The body after the header ReadStandardHeader read (uVersion its low
    // 16 bits, uSize its byte length). False for a body that runs past its
    // size or the bytes left; a version the kind does not know is passed
    // over by its size and leaves the defaults.
    virtual bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) = 0;
    virtual unsigned int GetNumTextures() const { return 0; }
    // -2: the kind has no texture; -1: it has none set.
    virtual int GetTextureIndex(unsigned int /*uTexture*/) const { return -2; }
    virtual char const* GetTextureName(unsigned int /*uTexture*/) const { return ""; }
    virtual bool QueryFlag() const { return true; }
    // This component becomes the blend of rxA and rxB (both of its own kind;
    // either may be this one) at factor fT; parameters that are not blended
    // keep this component's values.
    virtual void Interpolate(Tolva_FSFX_Component const& /*rxA*/, Tolva_FSFX_Component const& /*rxB*/, float /*fT*/) {}
    // Whether two components merge into one when templates are blended.
    virtual bool ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const
    {
        return rxOther.GetType() == GetType();
    }
    // The record version the kind writes.
    virtual unsigned int GetCurrentVersion() const = 0;
    // The body at GetCurrentVersion (what Deserialize reads back). The
    // kinds without a writer write nothing.
    virtual void SerializeBody(Tolva_Chunk_Stream& /*rxOut*/) const {}

    // The full record: header words (the size patched after the body) and body.
    void Serialize(Tolva_Chunk_Stream& rxOut) const;
    // The three header words; false when cut short. The header value is kept.
    bool ReadStandardHeader(Tolva_RecordReader& rxReader, unsigned int& ruVersion, unsigned int& ruSize);

    // A new component of the type with its defaults; the game's kinds come
    // from Project_CreateOfType; null for a type nobody knows.
    static Tolva_FSFX_Component* CreateOfType(unsigned int uType);
    // The game's component of that type, or null for a type it does not own.
    static Tolva_FSFX_Component* Project_CreateOfType(unsigned int uType);
    // 0 to 21: a type below 21 is its own index, 1000 is 21, anything else 0.
    static unsigned int GetIndexFromType(unsigned int uType)
    {
        return uType < 21u ? uType : (uType == 1000u ? 21u : 0u);
    }
    // The system's current viewport to the device.
    static void SetViewportForFinalRender();
    // The blend of one parameter: fA for t <= 0 or equal values, fB for
    // t >= 1, else fA (1 - t) + fB t.
    static float InterpolateValue(float fA, float fB, float fT);

    int m_iHeaderValue = 0;
    float m_fIntensityScale = 1.0f;
};
