/*
 * Loads and saves the location-defend record and its survival form, which puts one more version
 * word in front of the complete plain record. Both readers pass through one helper that takes a
 * version word and says whether to go on. A survival record thus starts with 1, 1 and then the
 * base record.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationDefend.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_BehaviourParams_BTA_LocationDefend_Local
{
namespace
{
// The version word; false when cut short. A version other than 1 leaves
// the record at its defaults (rbOn false) with a console line.
bool ReadDefendVersion(Tolva_Chunk_Stream& rxStream, char const* szWhat, bool& rbOn)
{
    unsigned int uVersion = 0;
    Tolva_RecordReader xIn(rxStream);
    // rbOn is left untouched on this path, so callers must test the returned bool first.
    if (!xIn.Read(uVersion))
        return false;
    rbOn = uVersion == ZT_BehaviourParams_BTA_LocationDefend::kuVersion;
    if (!rbOn)
        Tolva_CommandConsole::Printf("%s record of version %u: only version %u is read\n", szWhat, uVersion,
                                     ZT_BehaviourParams_BTA_LocationDefend::kuVersion);
    return true;
}
} // namespace
} // namespace ZT_BehaviourParams_BTA_LocationDefend_Local

using namespace ZT_BehaviourParams_BTA_LocationDefend_Local;

bool ZT_BehaviourParams_BTA_LocationDefend::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bOn = false;
    if (!ReadDefendVersion(rxStream, "Location defend", bOn))
        return false;
    // A refused version counts as a successful read; false means the stream ended early or the
    // base record failed.
    return !bOn || ReadBaseRecord(rxStream);
}

void ZT_BehaviourParams_BTA_LocationDefend::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}

bool ZT_BehaviourParams_BTA_SurvivalLocationDefend::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bOn = false;
    if (!ReadDefendVersion(rxStream, "Survival location defend", bOn))
        return false;
    // The inner record checks its own word again: an outer 1 with an inner 2 prints the plain
    // record's console line, reads no base record and still returns true.
    return !bOn || ZT_BehaviourParams_BTA_LocationDefend::ReadFromChunkStream(rxStream);
}

void ZT_BehaviourParams_BTA_SurvivalLocationDefend::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // This is the constant inherited from the location-defend class, so raising it changes both
    // version words together.
    rxStream << kuVersion;
    ZT_BehaviourParams_BTA_LocationDefend::WriteToChunkStream(rxStream);
}
