/*
 * Holds the default values and the record formats of the sound effects, and the table of named
 * effect chains. An effect is a type and a block of four-byte slots; a static layout per type says
 * which slot each record field fills, so most types share one reader and one writer. The
 * compressor, limiter and biquad instead pass their slots through the mixer's parameter sets in
 * both directions. Loaded chains are copied into a map keyed by hash, from which they are looked
 * up, removed or cleared.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_DSPChain.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_DSP_Params.h"

#include <cstring>
#include <map>

namespace Tolva_Audio_DSPChain_Local
{
namespace
{
// A field of a record: the value slot it fills (kuSkip: 4 bytes passed over),
// and whether it is a one-byte bool.
constexpr unsigned char kucSkip = 0xFF;
// The position in a layout's list is the place in the record, while the slot is the place in the
// effect; the two orders can differ. The first tremolo field, for instance, fills slot 2.
struct Field
{
    unsigned char ucSlot;
    bool bBool;
};

// One row per effect type. A row with no fields belongs to a type whose record is handled by code
// of its own.
struct Layout
{
    // The version that is written, and the highest one whose body is read.
    unsigned int uNewestVersion;
    unsigned int uParamSize;
    std::vector<Field> xFields; // the newest version's fields
    // In slot order, not record order: reverb has 0.7 in slot 0 and 0.9 in slot 1, though its
    // record starts with slot 1.
    std::vector<float> xDefaults;
};

Layout const& GetLayout(Tolva_Audio_DSPType eType)
{
    // Indexed directly by the type, so the rows must stay in the order of the enum. There is no
    // range check here; CreateEffect turns away types that have no row.
    static Layout const ls_axLayouts[DSP_NUM_TYPES] = {
        {3, 24, {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}}, {800, 5000, 1, 1, 1, 1}},
        {1, 12, {{0, false}, {1, false}, {2, false}}, {0, 0.5f, 1}},
        {2, 16, {{0, false}, {1, false}, {2, false}, {3, false}}, {5, 1, 1, 0.1f}},
        {1, 20, {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}}, {20, 5, 1, 1, 0.1f}},
        {3, 40, {}, {0.5f, 4, 4, 40, 1.5f, 1, 0.1f}}, // the mixer's record
        {1, 16, {{1, false}, {0, false}, {2, false}, {3, false}}, {0.7f, 0.9f, 1, 0.4f}},
        {0, 104, {}, {}},
        {0, 16, {}, {1, 0.5f, 50, 1}},   // the mixer's record
        {3, 24, {}, {1, 0, 0, 1, 0, 0}}, // the mixer's record
        {1, 24, {{2, false}, {0, false}, {5, false}, {3, false}, {1, false}, {4, false}}, {1, 1, 0.5f, 0.5f, 1, 0}},
        {1, 24, {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {5, false}}, {100, 1, 0.5f, 0.5f, 1, 1}},
    };
    return ls_axLayouts[eType];
}

// uCount lets an older version read just the leading fields of the newest list; slots past it keep
// their values. Fields go straight into the effect, so a record cut short can leave some slots new
// and others old.
bool ReadFields(Tolva_RecordReader& rxIn, uint32_t* puValues, std::vector<Field> const& rxFields, size_t uCount)
{
    for (size_t u = 0; u < uCount && u < rxFields.size(); ++u)
    {
        Field const& rx = rxFields[u];
        if (rx.bBool)
        {
            bool b = false;
            rxIn.ReadBool(b);
            // Widened to 1 or 0 in a full slot; the writer turns it back with a test against 0.
            puValues[rx.ucSlot] = b ? 1u : 0u;
        }
        else if (rx.ucSlot == kucSkip)
            rxIn.Skip(4);
        else
            rxIn.Read(puValues[rx.ucSlot]);
    }
    return rxIn.IsOk();
}
} // namespace
} // namespace Tolva_Audio_DSPChain_Local

namespace Tolva_Audio_DSPChain_Local
{
namespace
{
// The limiter, compressor and biquad records are the mixer's (Tolva_DSP_Params.h);
// these move the values between the slots and its parameter sets.
template <unsigned int N>
void ToFloats(Tolva_DSP_Params const& rxEffect, float (&afOut)[N])
{
    // N comes from the array's own type, so the loop follows the size of the mixer's parameter set
    // without a count to keep in step.
    for (unsigned int u = 0; u < N; ++u)
        afOut[u] = rxEffect.GetFloat(u);
}
template <unsigned int N>
void FromFloats(Tolva_DSP_Params& rxEffect, float const (&afIn)[N])
{
    for (unsigned int u = 0; u < N; ++u)
        rxEffect.SetFloat(u, afIn[u]);
}
} // namespace
} // namespace Tolva_Audio_DSPChain_Local

Tolva_DSP_Params::Tolva_DSP_Params(Tolva_Audio_DSPType eType) : m_eType(eType)
{
    // SetDefaults picks its layout by m_eType, so the type has to be set first, as the initialiser
    // does.
    SetDefaults();
}

std::unique_ptr<Tolva_DSP_Params> Tolva_DSP_Params::CreateEffect(unsigned int uType)
{
    if (uType >= DSP_NUM_TYPES)
        return nullptr;
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<Tolva_DSP_Params>(new Tolva_DSP_Params(static_cast<Tolva_Audio_DSPType>(uType)));
}

void Tolva_DSP_Params::SetDefaults()
{
    std::memset(m_auValues, 0, sizeof m_auValues);
    Tolva_Audio_DSPChain_Local::Layout const& rxLayout = Tolva_Audio_DSPChain_Local::GetLayout(m_eType);
    for (unsigned int u = 0; u < rxLayout.xDefaults.size(); ++u)
        SetFloat(u, rxLayout.xDefaults[u]);
    // Slots hold raw bits, so integer slots must be set after the float defaults and with SetInt.
    // A float 1 stored in such a slot would read back as the integer 1065353216.
    switch (m_eType)
    {
    case DSP_ADD_NOISE:
        SetInt(0, 1);
        break;
    case DSP_COMPRESSOR:
        m_auValues[7] = 1u; // true
        break;
    case DSP_PARAMETRIC_EQ:
        // Eight bands of three slots each: band 2 has slots 6, 7 and 8. The third slot of a band
        // stays at the zero set above, and slots 24 and 25 follow the bands.
        for (unsigned int b = 0; b < 8; ++b)
        {
            SetFloat(3 * b, 1000.0f);
            SetFloat(3 * b + 1, 1.0f);
        }
        SetInt(24, 1);
        SetFloat(25, 1.0f);
        break;
    case DSP_TREMOLO:
        SetInt(5, 0);
        break;
    default:
        break;
    }
}

unsigned int Tolva_DSP_Params::GetParamSize() const
{
    return Tolva_Audio_DSPChain_Local::GetLayout(m_eType).uParamSize;
}

float Tolva_DSP_Params::GetFloat(unsigned int u) const
{
    float f = 0.0f;
    // The bits are copied, not converted, which also avoids reading an integer through a float
    // pointer. Past the last slot the getters give 0 and the setters do nothing.
    if (u < kuMaxValues)
        std::memcpy(&f, &m_auValues[u], 4);
    return f;
}

int Tolva_DSP_Params::GetInt(unsigned int u) const
{
    return u < kuMaxValues ? static_cast<int>(m_auValues[u]) : 0;
}

void Tolva_DSP_Params::SetFloat(unsigned int u, float f)
{
    if (u < kuMaxValues)
        std::memcpy(&m_auValues[u], &f, 4);
}

void Tolva_DSP_Params::SetInt(unsigned int u, int i)
{
    if (u < kuMaxValues)
        m_auValues[u] = static_cast<uint32_t>(i);
}

bool Tolva_DSP_Params::ReadMixerRecord(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Audio_DSPChain_Local;
    switch (m_eType)
    {
    case DSP_COMPRESSOR:
    {
        Tolva_DSP_Params_Compressor::Params xParams;
        // The current values go in first, so one that the mixer's reader leaves alone comes back
        // unchanged. The copy back happens after a successful read, so a failed one leaves the
        // effect as it was.
        ToFloats(*this, xParams.m_afValues);
        // The switch is a bool in slot 7 and travels apart from the floats.
        xParams.m_bSwitch = m_auValues[7] != 0;
        if (!Tolva_DSP_Params_Compressor::ReadFromRecord(rxIn, xParams))
            return false;
        FromFloats(*this, xParams.m_afValues);
        m_auValues[7] = xParams.m_bSwitch ? 1u : 0u;
        return true;
    }
    case DSP_LIMITER:
    {
        Tolva_DSP_Params_Limiter::Params xParams;
        ToFloats(*this, xParams.m_afValues);
        if (!Tolva_DSP_Params_Limiter::ReadFromRecord(rxIn, xParams))
            return false;
        FromFloats(*this, xParams.m_afValues);
        return true;
    }
    case DSP_BIQUAD:
    {
        Tolva_DSP_Params_Biquad::Params xParams;
        ToFloats(*this, xParams.m_afCoefficients);
        if (!Tolva_DSP_Params_Biquad::ReadFromRecord(rxIn, xParams))
            return false;
        FromFloats(*this, xParams.m_afCoefficients);
        return true;
    }
    default:
        return false;
    }
}

bool Tolva_DSP_Params::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_Audio_DSPChain_Local;
    Layout const& rxLayout = GetLayout(m_eType);
    // Decided before the version is read, because the mixer's readers take the record from its
    // first byte.
    if (m_eType == DSP_COMPRESSOR || m_eType == DSP_LIMITER || m_eType == DSP_BIQUAD)
        return ReadMixerRecord(rxIn);
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // Counts as success with the values kept, but the reader stands just past the version; the
    // rest of the record is not consumed.
    if (uVersion > rxLayout.uNewestVersion)
        return true;
    size_t const uAll = rxLayout.xFields.size();
    switch (m_eType)
    {
    case DSP_SIMPLE_FILTER:
        // Version 2 fills slots 0 to 4 and passes over its last four bytes, so slot 5 keeps its
        // value.
        if (uVersion == 2)
            return ReadFields(rxIn, m_auValues, rxLayout.xFields, 5) && rxIn.Skip(4);
        if (uVersion <= 1)
        {
            unsigned int uCount = 0;
            // The room check comes before the multiplication: a count of 0x40000000 times 4 would
            // wrap to 0 in 32 bits and skip nothing.
            if (!rxIn.Skip(21) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4) || !rxIn.Skip(uCount * 4u))
                return false;
            // Nothing of the old body is kept. The effect gets its defaults, except for 400 in
            // slot 0 where a new effect has 800.
            SetDefaults();
            SetFloat(0, 400.0f);
            return true;
        }
        return ReadFields(rxIn, m_auValues, rxLayout.xFields, uAll);
    case DSP_ADD_NOISE:
        // Version 0 holds slot 1 alone; slots 0 and 2 keep what they had.
        if (uVersion == 0)
            return rxIn.Read(m_auValues[1]);
        return ReadFields(rxIn, m_auValues, rxLayout.xFields, uAll);
    case DSP_FLANGER:
        if (uVersion <= 1)
        {
            if (!ReadFields(rxIn, m_auValues, rxLayout.xFields, 3))
                return false;
            // Version 0 has the same three fields, but the value read into slot 0 is replaced by
            // 5. Slot 3 keeps its value in both old versions.
            if (uVersion == 0)
                SetFloat(0, 5.0f);
            return true;
        }
        return ReadFields(rxIn, m_auValues, rxLayout.xFields, uAll);
    case DSP_CHORUS:
        return ReadFields(rxIn, m_auValues, rxLayout.xFields, uVersion == 0 ? 4 : uAll);
    case DSP_PARAMETRIC_EQ:
        // The whole block is copied as it lies in memory, 26 slots or 104 bytes, matching the raw
        // write below.
        return rxIn.ReadBytes(m_auValues, 26 * 4);
    default:
        return ReadFields(rxIn, m_auValues, rxLayout.xFields, uAll);
    }
}

void Tolva_DSP_Params::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    using namespace Tolva_Audio_DSPChain_Local;
    Layout const& rxLayout = GetLayout(m_eType);
    switch (m_eType)
    {
    case DSP_COMPRESSOR:
    {
        Tolva_DSP_Params_Compressor::Params xParams;
        ToFloats(*this, xParams.m_afValues);
        xParams.m_bSwitch = m_auValues[7] != 0;
        Tolva_DSP_Params_Compressor::WriteToChunkStream(rxOut, xParams);
        return;
    }
    case DSP_LIMITER:
    {
        Tolva_DSP_Params_Limiter::Params xParams;
        ToFloats(*this, xParams.m_afValues);
        Tolva_DSP_Params_Limiter::WriteToChunkStream(rxOut, xParams);
        return;
    }
    case DSP_BIQUAD:
    {
        Tolva_DSP_Params_Biquad::Params xParams;
        ToFloats(*this, xParams.m_afCoefficients);
        Tolva_DSP_Params_Biquad::WriteToChunkStream(rxOut, xParams);
        return;
    }
    default:
        break;
    }
    // The three types above have returned by now, since their writers put out the whole record, so
    // no second version is written for them.
    rxOut << rxLayout.uNewestVersion;
    if (m_eType == DSP_PARAMETRIC_EQ)
    {
        rxOut.Write(26 * 4, m_auValues);
        return;
    }
    // Fields leave in record order as raw slot bits, whether float or integer. Reverb writes its
    // version 1 and then slots 1, 0, 2 and 3, which ReadFields puts back in place.
    for (Field const& rx : rxLayout.xFields)
        if (rx.bBool)
            rxOut << (m_auValues[rx.ucSlot] != 0);
        else
            rxOut << m_auValues[rx.ucSlot];
}

Tolva_Audio_DSPChain& Tolva_Audio_DSPChain::operator=(Tolva_Audio_DSPChain const& rxOther)
{
    // Without this test, clearing the list would destroy the very effects about to be copied.
    if (this == &rxOther)
        return *this;
    m_xEffects.clear();
    // Each effect is copied into a new object, so the chains share nothing, and pointers to this
    // chain's former effects are no longer valid. The copy constructor comes through here too.
    for (auto const& rxEffect : rxOther.m_xEffects)
        m_xEffects.push_back(std::make_unique<Tolva_DSP_Params>(*rxEffect));
    m_uNameHash = rxOther.m_uNameHash;
    return *this;
}

namespace Tolva_Audio_DSPChain_Local
{
namespace
{
std::map<unsigned int, Tolva_Audio_DSPChain>& GetChains()
{
    // Map entries keep their address while others come and go, so a pointer to a chain holds until
    // that chain is removed or the map is cleared.
    static std::map<unsigned int, Tolva_Audio_DSPChain> ls_xChains;
    return ls_xChains;
}
} // namespace
} // namespace Tolva_Audio_DSPChain_Local

Tolva_Audio_DSPChain* Tolva_Audio_System::AddDSPChain(unsigned int uHash, Tolva_Audio_DSPChain const* pxChain)
{
    if (!pxChain)
        return nullptr;
    // A hash already in use is refused and the stored chain stays untouched. The key is the hash
    // passed in; the chain's own m_uNameHash is copied but not compared with it.
    auto xResult = Tolva_Audio_DSPChain_Local::GetChains().try_emplace(uHash);
    if (!xResult.second)
        return nullptr;
    xResult.first->second = *pxChain;
    return &xResult.first->second;
}

void Tolva_Audio_System::RemoveDSPChain(unsigned int uHash)
{
    // Ends the life of the stored copy and its effects; an unknown hash is ignored.
    Tolva_Audio_DSPChain_Local::GetChains().erase(uHash);
}

int Tolva_Audio_System::GetNumDSPChains()
{
    return static_cast<int>(Tolva_Audio_DSPChain_Local::GetChains().size());
}

Tolva_Audio_DSPChain const* Tolva_Audio_System::FindDSPChain(unsigned int uHash)
{
    auto const& rxChains = Tolva_Audio_DSPChain_Local::GetChains();
    auto xIt = rxChains.find(uHash);
    return xIt == rxChains.end() ? nullptr : &xIt->second;
}

void Tolva_Audio_System::ClearDSPChains()
{
    Tolva_Audio_DSPChain_Local::GetChains().clear();
}
