/*
 * Reads and writes the words a projectile puts before and after its physical object's record in
 * the same stream. The version that ReadHead hands back must be passed to ReadTail, which decides
 * by it whether a flag follows.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_SaveRecord.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

ZT_ServerProjectile_SaveRecord::EHead ZT_ServerProjectile_SaveRecord::ReadHead(Tolva_Chunk_Stream& rxStream, unsigned int& ruVersion,
                                                                                unsigned int uGuid)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Projectile %u: record cut short before its version\n", uGuid);
        return HEAD_CUT_SHORT;
    }
    ruVersion = uVersion;
    if (uVersion > kuVersion)
        return HEAD_NEWER;
    bool bDropped = false;
    // The old bool has no use now but must be consumed, or the physical object's record would
    // start reading too early.
    if (uVersion <= 1 && !xIn.ReadBool(bDropped))
    {
        Tolva_CommandConsole::Printf("Projectile %u: version %u record cut short\n", uGuid, uVersion);
        return HEAD_CUT_SHORT;
    }
    return HEAD_READ;
}

bool ZT_ServerProjectile_SaveRecord::ReadTail(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, bool& rbSavedFlag, unsigned int uGuid)
{
    // Versions 0 to 3 end without a flag, which counts as success: rbSavedFlag keeps the value the
    // caller gave it.
    if (uVersion != kuVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    bool bFlag = false;
    if (!xIn.ReadBool(bFlag))
    {
        Tolva_CommandConsole::Printf("Projectile %u: record cut short before its saved flag; flag unchanged\n", uGuid);
        return false;
    }
    rbSavedFlag = bFlag;
    return true;
}

void ZT_ServerProjectile_SaveRecord::WriteHead(Tolva_Chunk_Stream& rxStream) { rxStream << kuVersion; }

void ZT_ServerProjectile_SaveRecord::WriteTail(Tolva_Chunk_Stream& rxStream, bool bSavedFlag) { rxStream << bSavedFlag; }
