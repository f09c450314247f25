/*
 * Reads and writes the two search light records, each a version word with a base record behind it.
 * Both readers answer true for a version above 0 after a console line, and false when the stream
 * ends too early. The searching record leaves its version check to StartActionRecord, while the
 * mount record checks its own word and then passes the stream to Kovo_BehaviourParams.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/SearchLight/ZT_BehaviourParams_BTA_SearchLight.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_BehaviourParams_BTA_SearchLight_Local
{
namespace
{
void SaySearchLightRecord(unsigned int uType, char const* szWhat, unsigned int uVersion)
{
    Tolva_CommandConsole::Printf("Search light record %u: %s (version %u)\n", uType, szWhat, uVersion);
}
} // namespace
} // namespace ZT_BehaviourParams_BTA_SearchLight_Local

bool ZT_BehaviourParams_BTA_SearchLightSearching::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_BehaviourParams_BTA_SearchLight_Local;
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    if (eStart == READ_SKIP)
        SaySearchLightRecord(kuTypeID, "newer than 0, not read", uVersion);
    else if (eStart == READ_CUT)
        SaySearchLightRecord(kuTypeID, "cut short", uVersion);
    // READ_SKIP counts as success, so version 1 gives true just as a complete version 0 record
    // does.
    return eStart != READ_CUT;
}

void ZT_BehaviourParams_BTA_SearchLightSearching::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}

bool ZT_BehaviourParams_BTA_MountSearchLight::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_BehaviourParams_BTA_SearchLight_Local;
    unsigned int uVersion = 0;
    {
        // The block ends this reader's life before the base class starts reading the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            SaySearchLightRecord(kuTypeID, "cut short before its version", 0);
            return false;
        }
    }
    if (uVersion > kuVersion)
    {
        SaySearchLightRecord(kuTypeID, "newer than 0, not read", uVersion);
        return true;
    }
    // The version word is already consumed here, so the base class starts at its own first byte.
    if (Kovo_BehaviourParams::ReadFromChunkStream(rxStream))
        return true;
    SaySearchLightRecord(kuTypeID, "cut short", uVersion);
    return false;
}

void ZT_BehaviourParams_BTA_MountSearchLight::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_BehaviourParams::WriteToChunkStream(rxStream);
}
