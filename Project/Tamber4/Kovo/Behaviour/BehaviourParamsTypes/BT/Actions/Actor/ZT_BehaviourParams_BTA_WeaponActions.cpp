/*
 * Loads and saves the records of the weapon change, sniper weapon change and reload actions, and
 * provides the refusal helper that other action records use too. Readers start with
 * StartActionRecord and call the helper for any result but READ_ON.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_WeaponActions_RefuseRecord(bool bNewer, char const* szWhat, unsigned int uVersion, unsigned int uNewest)
{
    // Callers have ruled out READ_ON before passing this flag, so false means a cut record, which
    // is answered without a console line.
    if (bNewer)
        Tolva_CommandConsole::Printf("%s record: version %u is not read (at most %u)\n", szWhat, uVersion, uNewest);
    return bNewer;
}

bool ZT_BehaviourParams_BTA_ChangeWeapon::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Weapon change", uVersion, kuVersion);
    // Versions 0 and 1 held fields no longer used.
    unsigned int const uDropped = uVersion == 0 ? 4u : (uVersion == 1 ? 13u : 0u);
    Tolva_RecordReader xIn(rxStream);
    // The old bytes must be consumed to leave the stream behind the record: 4 for version 0, 13
    // for version 1. Version 2 has none and succeeds without a skip.
    return uDropped == 0 || xIn.Skip(uDropped);
}

void ZT_BehaviourParams_BTA_ChangeWeapon::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}

bool ZT_BehaviourParams_BTA_ChangeWeaponSniper::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Sniper weapon change", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    // The newest version is 0, so every record that gets this far has the option and no version
    // test is needed.
    return xIn.Read(m_iWeaponOption);
}

void ZT_BehaviourParams_BTA_ChangeWeaponSniper::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_iWeaponOption;
}

bool ZT_BehaviourParams_BTA_ReloadWeapon::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    // Versions 0 and 1 share one layout, so the version matters only for the refusal.
    return eStart == READ_ON || ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Reload", uVersion, kuVersion);
}

void ZT_BehaviourParams_BTA_ReloadWeapon::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}
