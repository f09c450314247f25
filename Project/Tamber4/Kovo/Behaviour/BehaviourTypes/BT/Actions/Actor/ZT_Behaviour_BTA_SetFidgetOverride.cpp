/*
 * Loads, saves and applies a fidget override: the record supplies the value and the node hands it
 * to the brain once, inside Activate. The class has no Deactivate of its own, so nothing here
 * takes the override back when the node ends.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetFidgetOverride.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ExactVersion.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

static_assert(sizeof(ZT_Behaviour_BTA_SetFidgetOverride) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_BehaviourParams_BTA_SetFidgetOverride::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_ReadExactVersion(rxStream, kuVersion, "Set fidget override record", bKnown))
        return false;
    // An unknown version counts as a successful read that keeps the defaults.
    if (!bKnown)
        return true;
    unsigned int uOverride = kuNone;
    // The base record comes first in the stream, and the local keeps m_uFidgetOverride unchanged
    // if either read fails.
    if (!ReadBaseRecord(rxStream) || !Tolva_RecordReader(rxStream).Read(uOverride))
        return false;
    m_uFidgetOverride = uOverride;
    return true;
}

void ZT_BehaviourParams_BTA_SetFidgetOverride::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_uFidgetOverride;
}

bool ZT_Behaviour_BTA_SetFidgetOverride::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    ZT_BehaviourParams_BTA_SetFidgetOverride const* const pxRecord = GetParamsAs<ZT_BehaviourParams_BTA_SetFidgetOverride>();
    if (!pxRecord)
        return false;
    if (Kovo_Project_Brain* const pxBrain = dynamic_cast<Kovo_Project_Brain*>(&GetBrain()))
        pxBrain->SetFidgetOverride(pxRecord->m_uFidgetOverride);
    // The flag means failure, hence the negation: an active base gives Finish(false), a success.
    Finish(!bActive);
    return bActive;
}

bool ZT_Behaviour_BTA_SetFidgetOverride::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_ReadExactVersion(rxStream, kuVersion, "Saved set fidget override", bKnown))
        return false;
    return !bKnown || Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}
