/*
 * Holds what the mapping kinds share: freeing a chain, reading a key relative to its dead zone,
 * and storing or loading the base record. Key reads take their controller from the owning map, so
 * they depend on an owner being set. Loading parses into a temporary record through the virtual
 * ReadRecord and hands it to ApplyRecord only on success, so a refused stream leaves the mapping
 * unchanged.
 */
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

Tolva_ControlMapping::~Tolva_ControlMapping()
{
    // The chain is deleted one link at a time, so a long chain cannot run
    // the stack out.
    Tolva_ControlMapping* pxNext = m_pxNext;
    m_pxNext = nullptr;
    while (pxNext)
    {
        Tolva_ControlMapping* pxAfter = pxNext->m_pxNext;
        // Without this cut the link's own destructor would delete the rest of the chain as well,
        // and pxAfter would point at freed memory.
        pxNext->m_pxNext = nullptr;
        delete pxNext;
        pxNext = pxAfter;
    }
}

unsigned int Tolva_ControlMapping::GetControllerIndex() const
{
    return m_pxOwner ? m_pxOwner->GetControllerIndex() : Tolva_Input::kuMaxControllers;
}

float Tolva_ControlMapping::GetControllerDeadZone(unsigned int uKey) const
{
    if (m_uFlags & kuFlagIgnoreDeadZone)
        return 0.0f;
    return Tolva_Input::GetDeadZoneForKey(GetControllerIndex(), uKey);
}

float Tolva_ControlMapping::NormaliseOutsideDeadZone(float fKey, float fDeadZone)
{
    float const fRange = 1.0f - fDeadZone;
    if (!(fRange > 0.0f))
        return 0.0f;
    // A key inside the dead zone comes out negative, so a caller that needs 0 there must clamp:
    // with a zone of 0.2, 0.6 gives 0.5 but 0.1 gives -0.125.
    return (fKey - fDeadZone) / fRange;
}

float Tolva_ControlMapping::GetNormalisedKeyValue(unsigned int uKey) const
{
    return NormaliseOutsideDeadZone(Tolva_Input::GetKeyValue(GetControllerIndex(), uKey), GetControllerDeadZone(uKey));
}

bool Tolva_ControlMapping::ReadBaseRecord(Tolva_RecordReader& rxReader, Tolva_ControlMapping_Record& rxRecord) const
{
    unsigned int uVersion = 0;
    if (!rxReader.Read(uVersion) || uVersion != kuBaseRecordVersion)
        return false;
    return rxReader.Read(rxRecord.m_fScale) && rxReader.Read(rxRecord.m_uFlags);
}

void Tolva_ControlMapping::WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuBaseRecordVersion << m_fScale << m_uFlags;
}

void Tolva_ControlMapping::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteBaseRecord(rxStream);
}

bool Tolva_ControlMapping::ReadRecord(Tolva_RecordReader& rxReader, Tolva_ControlMapping_Record& rxRecord) const
{
    return ReadBaseRecord(rxReader, rxRecord);
}

void Tolva_ControlMapping::ApplyRecord(Tolva_ControlMapping_Record const& rxRecord)
{
    m_fScale = rxRecord.m_fScale;
    // Replaces the whole flags word, the armed bit included.
    m_uFlags = rxRecord.m_uFlags;
}

bool Tolva_ControlMapping::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    Tolva_ControlMapping_Record xRecord;
    if (!ReadRecord(xReader, xRecord))
        return false;
    ApplyRecord(xRecord);
    return true;
}
