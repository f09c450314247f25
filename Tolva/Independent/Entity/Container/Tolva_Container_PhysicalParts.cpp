/*
 * Reads and writes the chunk-stream records of several container parts, from health and physics to
 * forces, constraints and shakes. The kinds differ in where their own fields stand, ahead of the
 * common record or behind it, and reader and writer of a kind must agree on that order. Reading
 * copes with older layouts by branching on the version word, while writing uses kiVersion alone.
 * Constraint parameters have a second way out: CopyToConstraint loads them into a constraint word
 * by word.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <bit>

namespace Tolva_Container_PhysicalParts_Local
{
namespace
{
// The kinds that put the common record straight after their version word:
// it is read whatever the version, then fnRead(iVersion) reads the kind's
// fields when the version lies within 0..iNewest.
template <class TRead>
bool ReadCommonFirst(Tolva_Container& rxSelf, Tolva_RecordReader& rxIn, int iNewest, TRead&& fnRead)
{
    int iVersion = 0;
    if (!rxIn.Read(iVersion) || !rxSelf.ReadCommonRecord(rxIn))
        return false;
    // A version outside the range counts as success: the common record is kept, the kind's own
    // fields hold their former values, and the reader stops right after the common record.
    return iVersion < 0 || iVersion > iNewest || fnRead(iVersion);
}
} // namespace
} // namespace Tolva_Container_PhysicalParts_Local

using Tolva_Container_PhysicalParts_Local::ReadCommonFirst;
using Tolva_ContainerRecord::ReadKind;
using Tolva_ContainerRecord::ReadParam;

// ---------------------------------------------------------------- health

bool Tolva_Container_Health::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadKind(rxIn, 0, kiVersion, [&](int iVersion) {
        rxIn.Read(m_fInitialHealth);
        rxIn.Read(m_fMaxHealth);
        // Version 0 has no absorption value on the stream, so it is set to 1 and does not keep
        // what the object held before.
        if (iVersion >= 1)
            rxIn.Read(m_fEnergyAbsorption);
        else
            m_fEnergyAbsorption = 1.0f;
        return rxIn.IsOk() && ReadCommonRecord(rxIn);
    });
}

void Tolva_Container_Health::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Has to match the read order for kiVersion. Absorption is included, so kiVersion must be at
    // least 1.
    rxStream << kiVersion << m_fInitialHealth << m_fMaxHealth << m_fEnergyAbsorption;
    WriteCommonRecord(rxStream);
}

// ---------------------------------------------------------------- physics

void Tolva_Container_Physics_Param::ResetToDefaults()
{
    m_fGravityScale = 1.0f;
    m_fElasticity = 0.5f;
    m_fFriction = 1.0f;
    // bit_cast takes the stored bit pattern as the float, so the default is exact and no decimal
    // rounding comes in.
    m_fDrag = std::bit_cast<float>(kuDefaultDragBits);
    m_fAngularDrag = std::bit_cast<float>(kuDefaultAngularDragBits);
    m_fMass = 1.0f;
}

bool Tolva_Container_Physics_Param::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded)
{
    return ReadParam(rxIn, kiVersion, kiVersion, rbEnded, [&](int) {
        // Reads into a local array so that a failed read leaves all six members as they were. The
        // array order is the order WriteToChunkStream uses.
        float afValues[6] = {};
        if (!rxIn.Read(afValues))
            return false;
        m_fGravityScale = afValues[0];
        m_fElasticity = afValues[1];
        m_fFriction = afValues[2];
        m_fDrag = afValues[3];
        m_fAngularDrag = afValues[4];
        m_fMass = afValues[5];
        return true;
    });
}

void Tolva_Container_Physics_Param::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_fGravityScale << m_fElasticity << m_fFriction << m_fDrag << m_fAngularDrag << m_fMass;
}

bool Tolva_Container_Physics::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadParamRecord(rxIn, kiVersion, m_xParam);
}

void Tolva_Container_Physics::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteParamRecord(rxStream, kiVersion, m_xParam);
}

// ---------------------------------------------------------------- blueprint

bool Tolva_Container_Blueprint::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadKind(rxIn, 0, kiVersion, [&](int iVersion) {
        unsigned int uBlueprintHash = 0;
        rxIn.Read(m_uBlueprintTypeHash);
        if (iVersion == 0)
            rxIn.Read(uBlueprintHash);
        if (!rxIn.IsOk() || !ReadCommonRecord(rxIn))
            return false;
        // The version 0 hash is applied after the common record so that nothing read there can
        // replace it.
        if (iVersion == 0)
            SetBlueprintHash(uBlueprintHash);
        return true;
    });
}

void Tolva_Container_Blueprint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The blueprint hash is not written here, so kiVersion must stay above 0 or the reader would
    // take the bytes that follow for it.
    rxStream << kiVersion << m_uBlueprintTypeHash;
    WriteCommonRecord(rxStream);
}

// ---------------------------------------------------------------- forces

bool Tolva_Container_RadialForce::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // Layouts ahead of the common record: version 0 is flags and hash, 1 adds the start delay, 2
    // drops the hash, 3 adds the repeat interval, 4 adds the duration. Version 2 thus reads flags
    // and start delay, and the other timing members keep their values.
    return ReadKind(rxIn, 0, kiVersion, [&](int iVersion) {
        unsigned int uBlueprintHash = 0;
        rxIn.Read(m_xTiming.m_uFlags);
        if (iVersion <= 1)
            rxIn.Read(uBlueprintHash);
        if (iVersion >= 1)
            rxIn.Read(m_xTiming.m_fStartDelay);
        if (iVersion >= 3)
            rxIn.Read(m_xTiming.m_fRepeatInterval);
        if (iVersion >= 4)
            rxIn.Read(m_xTiming.m_fDuration);
        if (!rxIn.IsOk() || !ReadCommonRecord(rxIn))
            return false;
        if (iVersion <= 1)
            SetBlueprintHash(uBlueprintHash);
        return true;
    });
}

void Tolva_Container_RadialForce::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_xTiming.m_uFlags << m_xTiming.m_fStartDelay << m_xTiming.m_fRepeatInterval << m_xTiming.m_fDuration;
    WriteCommonRecord(rxStream);
}

bool Tolva_Container_LinearForce::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadCommonFirst(*this, rxIn, kiVersion, [&](int iVersion) {
        rxIn.Read(m_xTiming.m_uFlags);
        rxIn.Read(m_xTiming.m_fStartDelay);
        rxIn.Read(m_xTiming.m_fRepeatInterval);
        // Version 0 goes from the interval straight to the radius, so reading a duration there
        // would shift the values after it.
        if (iVersion >= 1)
            rxIn.Read(m_xTiming.m_fDuration);
        rxIn.Read(m_fRadius);
        return rxIn.IsOk() && m_xVolumes.ReadFromChunkStream(rxIn);
    });
}

void Tolva_Container_LinearForce::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion;
    WriteCommonRecord(rxStream);
    rxStream << m_xTiming.m_uFlags << m_xTiming.m_fStartDelay << m_xTiming.m_fRepeatInterval << m_xTiming.m_fDuration << m_fRadius;
    m_xVolumes.WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------- constraints

void Tolva_Container_Constraint_Param::CopyToConstraint(Tolva_Container_ConstraintTarget* pxConstraint, float fStrength) const
{
    if (!pxConstraint)
        return;
    // A negative strength is a signal, not a magnitude: -2 calls SetLowStateBits(1) and then goes
    // out as 0 in word 0.
    if (fStrength < 0.0f)
    {
        pxConstraint->SetLowStateBits(1u);
        fStrength = 0.0f;
    }
    // Word 0 is the strength argument, not m_fStrength. Word 2 is fixed at 0, so m_afValues[0]
    // lands in word 1 but entries 1 to 4 land in words 3 to 6.
    float const afWords[kuNumWords - 1] = {fStrength, m_afValues[0], 0.0f, m_afValues[1], m_afValues[2], m_afValues[3], m_afValues[4]};
    // The target takes raw words, so each float is passed as its bits: 1.0f arrives as 0x3F800000,
    // where a numeric cast would give 1.
    for (unsigned int u = 0; u < kuNumWords - 1; ++u)
        pxConstraint->SetParameterWord(u, std::bit_cast<unsigned int>(afWords[u]));
    pxConstraint->SetParameterWord(kuNumWords - 1, m_uOptionWord);
}

bool Tolva_Container_Constraint_Param::ReadFromChunkStream(Tolva_RecordReader& rxIn, bool& rbEnded)
{
    return ReadParam(rxIn, kiVersion, kiVersion, rbEnded, [&](int) {
        float fStrength = 0.0f;
        float afValues[5] = {};
        unsigned int uOption = 0;
        // All seven values are read before the first is stored, so a failed read leaves the
        // parameters as they were.
        if (!rxIn.Read(fStrength) || !rxIn.Read(afValues) || !rxIn.Read(uOption))
            return false;
        m_fStrength = fStrength;
        for (int i = 0; i < 5; ++i)
            m_afValues[i] = afValues[i];
        m_uOptionWord = uOption;
        return true;
    });
}

void Tolva_Container_Constraint_Param::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_fStrength;
    for (float const fValue : m_afValues)
        rxStream << fValue;
    rxStream << m_uOptionWord;
}

bool Tolva_Container_TwoBodyConstraint::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadCommonFirst(*this, rxIn, kiVersion, [&](int) {
        bool bEnded = false;
        // The mesh ids go straight into the members, so a failure in the parameters leaves the new
        // ids in place beside the old parameters.
        return rxIn.Read(m_uBodyAMeshID) && rxIn.Read(m_uBodyBMeshID) && m_xParam.ReadFromChunkStream(rxIn, bEnded);
    });
}

void Tolva_Container_TwoBodyConstraint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion;
    WriteCommonRecord(rxStream);
    rxStream << m_uBodyAMeshID << m_uBodyBMeshID;
    m_xParam.WriteToChunkStream(rxStream);
}

bool Tolva_Container_OneBodyConstraint::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return ReadCommonFirst(*this, rxIn, kiVersion, [&](int) {
        bool bEnded = false;
        return rxIn.Read(m_uBodyMeshID) && m_xParam.ReadFromChunkStream(rxIn, bEnded);
    });
}

void Tolva_Container_OneBodyConstraint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // ReadCommonFirst expects the common record right after the version, so the mesh id cannot
    // move ahead of it.
    rxStream << kiVersion;
    WriteCommonRecord(rxStream);
    rxStream << m_uBodyMeshID;
    m_xParam.WriteToChunkStream(rxStream);
}

// ---------------------------------------------------------------- blocker, shake

bool Tolva_Container_WaypointBlocker::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // The flags stand before the volumes, and a failed flags read means the volumes are not tried.
    return ReadCommonFirst(*this, rxIn, kiVersion,
                           [&](int) { return rxIn.Read(m_uBlockerFlags) && m_xVolumes.ReadFromChunkStream(rxIn); });
}

void Tolva_Container_WaypointBlocker::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion;
    WriteCommonRecord(rxStream);
    rxStream << m_uBlockerFlags;
    m_xVolumes.WriteToChunkStream(rxStream);
}

bool Tolva_Container_Shake::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // Unlike the blocker, a shake keeps its own fields ahead of the common record, and the version
    // does not change which three are read.
    return ReadKind(rxIn, 0, kiVersion, [&](int) {
        rxIn.Read(m_uShakeFlags);
        rxIn.Read(m_fStartDelay);
        rxIn.Read(m_fRepeatInterval);
        return rxIn.IsOk() && ReadCommonRecord(rxIn);
    });
}

void Tolva_Container_Shake::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiVersion << m_uShakeFlags << m_fStartDelay << m_fRepeatInterval;
    WriteCommonRecord(rxStream);
}
