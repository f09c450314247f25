/*
 * Loads and saves the fire-weapon record, whose layout grew by one flag at each of versions 2, 3
 * and 4.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FireWeapon.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

ZT_BehaviourParams_BTA_FireWeapon::ZT_BehaviourParams_BTA_FireWeapon(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID),
      m_xTarget(Tolva_Any_Type(Tolva_GuidAndUserData{TOLVA_GUID_NONE, 2}), Kovo_MetaValue::kuBlackboardVariable)
{
}

bool ZT_BehaviourParams_BTA_FireWeapon::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    // The target is read for versions 0 and 1 too. It goes straight into the member, so it stays
    // changed if a later flag is cut short.
    if (!m_xTarget.ReadFromRecord(xIn))
        return false;
    // Each flag is skipped when the version predates it. Version 3 reads the first two and leaves
    // m_bRecordFlagC false; version 1 reads none and succeeds.
    return (uVersion < 2 || xIn.ReadBool(m_bRecordFlagA)) && (uVersion < 3 || xIn.ReadBool(m_bFinishOnTargetDeath)) &&
           (uVersion < 4 || xIn.ReadBool(m_bRecordFlagC));
}

void ZT_BehaviourParams_BTA_FireWeapon::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xTarget.WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned char>(m_bRecordFlagA) << static_cast<unsigned char>(m_bFinishOnTargetDeath)
             << static_cast<unsigned char>(m_bRecordFlagC);
}
