// Payload records of vehicles, controls, items, waves and team goals.
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_PayloadReading.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include <algorithm>

using namespace ZT_StaticMessage_PayloadReading;

// The record is this one bool, so setting it fills the whole default and no Zero call is needed
// first.
void ZT_Message_StopVehicle::Initialise(ZT_Message_StopVehicle& rxRecord) { rxRecord.m_bValue = false; }
bool ZT_Message_StopVehicle::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_StopVehicle& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_StopVehicle& rxRead) {
        // Version 0 carries no value, so the record keeps the false from Initialise.
        if (uVersion == 0)
            return;
        rxIn.ReadBool(rxRead.m_bValue);
        // Version 1 gave the bool a full word: one byte read plus three skipped makes four.
        // Version 2 stores the single byte.
        if (uVersion == 1)
            rxIn.Skip(3);
    });
}
void ZT_Message_StopVehicle::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_StopVehicle const& rxRecord)
{
    // The newest layout has no filler after the bool, so the stored form is five bytes: the
    // version word and one byte.
    rxStream << kuVersion << Byte(rxRecord.m_bValue);
}

void ZT_Message_DismountPassengers::Initialise(ZT_Message_DismountPassengers& rxRecord) { rxRecord.m_iSeatMask = 0; }
bool ZT_Message_DismountPassengers::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_DismountPassengers& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_DismountPassengers& rxRead) {
        // Version 0 is the one layout with a mask; for another version nothing is read and the
        // mask is left alone.
        if (uVersion == 0)
            rxIn.Read(rxRead.m_iSeatMask);
    });
}
void ZT_Message_DismountPassengers::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_DismountPassengers const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_iSeatMask;
}

void ZT_Message_AI_RegisterLKPDetection::Initialise(ZT_Message_AI_RegisterLKPDetection& rxRecord)
{
    // Zero comes first because it clears the whole record; run after the next line it would wipe
    // the 1.0 default.
    Zero(rxRecord);
    rxRecord.m_afValues[0] = 1.0f;
}
bool ZT_Message_AI_RegisterLKPDetection::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AI_RegisterLKPDetection& rxRecord)
{
    // Each version appends a field to the one before, so the tests add up: version 0 has one
    // float, version 1 two, version 2 two floats and the bool. A field the stored version lacks is
    // not touched here.
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_AI_RegisterLKPDetection& rxRead) {
        rxIn.Read(rxRead.m_afValues[0]);
        if (uVersion >= 1)
            rxIn.Read(rxRead.m_afValues[1]);
        if (uVersion >= 2)
            rxIn.ReadBool(rxRead.m_bValue);
    });
}
void ZT_Message_AI_RegisterLKPDetection::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AI_RegisterLKPDetection const& rxRecord)
{
    // The order must stay that of the version 2 read: both floats, then the bool as one byte.
    rxStream << kuVersion << rxRecord.m_afValues[0] << rxRecord.m_afValues[1] << Byte(rxRecord.m_bValue);
}

void ZT_Message_Add_Tutorial_Prompt::Initialise(ZT_Message_Add_Tutorial_Prompt& rxRecord) { Zero(rxRecord); }
bool ZT_Message_Add_Tutorial_Prompt::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Add_Tutorial_Prompt& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_Add_Tutorial_Prompt& rxRead) {
        // Layouts before 12 are not interpreted at all: such a prompt keeps hash 0 and both flags
        // false, and its bytes are left for the engine to skip.
        if (uVersion < 12)
            return;
        rxIn.Read(rxRead.m_uPromptHash);
        rxIn.ReadBool(rxRead.m_abFlags[0]);
        // The second flag came with version 13; a version 12 payload ends after the first and
        // leaves this one at its default.
        if (uVersion >= 13)
            rxIn.ReadBool(rxRead.m_abFlags[1]);
    });
}
void ZT_Message_Add_Tutorial_Prompt::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Add_Tutorial_Prompt const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uPromptHash << Byte(rxRecord.m_abFlags[0]) << Byte(rxRecord.m_abFlags[1]);
}

// The hash inherited from the base is the only field here, so this one assignment covers the
// record.
void ZT_Message_Remove_Tutorial_Prompt::Initialise(ZT_Message_Remove_Tutorial_Prompt& rxRecord) { rxRecord.m_uPromptHash = 0; }
bool ZT_Message_Remove_Tutorial_Prompt::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Remove_Tutorial_Prompt& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_Remove_Tutorial_Prompt& rxRead) {
        // Versions 0 to 2 yield no prompt: their bytes stay unread and the hash remains 0.
        if (uVersion >= 3)
            rxIn.Read(rxRead.m_uPromptHash);
    });
}
void ZT_Message_Remove_Tutorial_Prompt::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Remove_Tutorial_Prompt const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uPromptHash;
}

void ZT_Message_ShootAtTarget::Initialise(ZT_Message_ShootAtTarget& rxRecord)
{
    // The two non-zero defaults have to follow Zero, which would otherwise clear them again.
    Zero(rxRecord);
    rxRecord.m_uTargetGuid = kuNoGuid;
    rxRecord.m_bShoot = true;
}
bool ZT_Message_ShootAtTarget::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_ShootAtTarget& rxRecord)
{
    // After the version word the layouts are: version 0 the guid (4 bytes), version 1 the guid,
    // bool and three filler bytes (8), version 2 the guid and bool (5).
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_ShootAtTarget& rxRead) {
        rxIn.Read(rxRead.m_uTargetGuid);
        // A version 0 payload has no bool and means shoot, so the value is set here and later
        // versions overwrite it.
        rxRead.m_bShoot = true;
        if (uVersion >= 1)
            rxIn.ReadBool(rxRead.m_bShoot);
        if (uVersion == 1)
            rxIn.Skip(3);
    });
}
void ZT_Message_ShootAtTarget::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_ShootAtTarget const& rxRecord)
{
    // Written without the three filler bytes that belong to version 1 alone; adding them would
    // need a new version number.
    rxStream << kuVersion << rxRecord.m_uTargetGuid << Byte(rxRecord.m_bShoot);
}

void ZT_Message_SetMaxSpeed::Initialise(ZT_Message_SetMaxSpeed& rxRecord) { rxRecord.m_fMaxSpeed = 100.0f; }
bool ZT_Message_SetMaxSpeed::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SetMaxSpeed& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_SetMaxSpeed& rxRead) {
        // The layout after version 3 is unknown here, so the speed stays at its default of 100.0
        // instead of taking a word of some other meaning.
        if (uVersion > 3)
            return;
        rxIn.Read(rxRead.m_fMaxSpeed);
        // Versions 1 and 2 carry one further byte after the speed, which is dropped. Versions 0
        // and 3 share the plain layout of a single float.
        if (uVersion == 1 || uVersion == 2)
            rxIn.Skip(1);
    });
}
void ZT_Message_SetMaxSpeed::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SetMaxSpeed const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_fMaxSpeed;
}

void ZT_Message_DisableControls::Initialise(ZT_Message_DisableControls& rxRecord)
{
    Zero(rxRecord);
    // The count describes the fixed mask array, not the stored data, so it is 5 even in an empty
    // record.
    rxRecord.m_uWordCount = kuNumMasks;
}
bool ZT_Message_DisableControls::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_DisableControls& rxRecord)
{
    // Unlike most readers here this one returns a bool, because it can reject a payload itself
    // when the stored count does not fit the bytes that follow. The version is ignored: the layout
    // is read the same way for any of them.
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t, ZT_Message_DisableControls& rxRead) {
        uint32_t uCount = 0;
        // A count the remaining bytes cannot hold is damage, not a loop.
        if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
            return false;
        // Caps the copy at the array size. A stored count of 7 fills the five masks and skips two
        // words; a count of 3 fills masks 0 to 2 and leaves 3 and 4 untouched.
        uint32_t const uKept = std::min(uCount, kuNumMasks);
        for (uint32_t u = 0; u < uKept; ++u)
            rxIn.Read(rxRead.m_auMasks[u]);
        // Steps over the words past the fifth one at a time, stopping as soon as the reader
        // reports a failure.
        for (uint32_t u = uKept; u < uCount && rxIn.IsOk(); ++u)
            rxIn.Skip(4);
        // Set to the array size rather than to uCount, so the field keeps matching the masks
        // whatever the payload held.
        rxRead.m_uWordCount = kuNumMasks;
        return true;
    });
}
void ZT_Message_DisableControls::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_DisableControls const& rxRecord)
{
    // Writes the constant, not m_uWordCount, so the count in the stream always equals the number
    // of words the loop below adds.
    rxStream << kuVersion << kuNumMasks;
    for (uint32_t const uMask : rxRecord.m_auMasks)
        rxStream << uMask;
}
bool ZT_Message_DisableControls::GetControlFlagged(unsigned int uControl) const
{
    // The range test must stay on the left: it stops the array from being indexed past its end.
    // Control 70 looks at bit 6 of mask 2 (70 / 32 = 2, remainder 6); control 160 gives index 5
    // and is false.
    return uControl / 32 < kuNumMasks && (m_auMasks[uControl / 32] >> (uControl % 32) & 1u) != 0;
}

void ZT_Message_LockZoom::Initialise(ZT_Message_LockZoom& rxRecord)
{
    Zero(rxRecord);
    // The default is 999, the value used for no entity, and not the 0 that Zero left.
    rxRecord.m_uValue = kuNoGuid;
}
bool ZT_Message_LockZoom::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_LockZoom& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_LockZoom& rxRead) {
        rxIn.Read(rxRead.m_uValue);
        rxIn.Read(rxRead.m_fValue);
        // Version 0 stores no bool, so it is cleared here and the result for that version is false
        // whatever the record held before.
        rxRead.m_bValue = false;
        if (uVersion >= 1)
            rxIn.ReadBool(rxRead.m_bValue);
    });
}
void ZT_Message_LockZoom::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_LockZoom const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uValue << rxRecord.m_fValue << Byte(rxRecord.m_bValue);
}

void ZT_Message_GiveItem::Initialise(ZT_Message_GiveItem& rxRecord)
{
    Zero(rxRecord);
    // A record whose stored version lacks a count or a flag relies on these: versions 1 and 2, for
    // example, give one item with the second flag true.
    rxRecord.m_uCount = 1;
    rxRecord.m_abFlags[0] = true;
    rxRecord.m_abFlags[1] = true;
}
bool ZT_Message_GiveItem::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_GiveItem& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_GiveItem& rxRead) {
        // The early versions differ in field order and size, not just in length, so each has its
        // own case; from version 3 on the layouts share a common start.
        switch (uVersion)
        {
        // Version 0 has nothing the record can use; its three bytes are passed over and all
        // defaults stand.
        case 0: rxIn.Skip(3); return;
        case 1:
            rxIn.Read(rxRead.m_uItemHash);
            rxIn.Skip(4);   // an obsolete field
            rxIn.ReadBool(rxRead.m_abFlags[0]);
            return;
        case 2:
            rxIn.Read(rxRead.m_uItemHash);
            rxIn.ReadBool(rxRead.m_abFlags[0]);
            return;
        // The shared start is three words and a bool, 13 bytes, and that is all of versions 3 and
        // 5. Version 4 and version 6 each add one byte, and version 7 adds that byte and a word,
        // 18 bytes in all.
        case 3: case 4: case 5: case 6: case 7:
            rxIn.Read(rxRead.m_uEquipmentSelector);
            rxIn.Read(rxRead.m_uItemHash);
            rxIn.Read(rxRead.m_uCount);
            rxIn.ReadBool(rxRead.m_abFlags[0]);
            // The extra byte of version 4 sits where version 6 keeps the second flag but is not
            // that flag, so it is skipped and the flag stays true.
            if (uVersion == 4)
                rxIn.Skip(1);
            if (uVersion >= 6)
                rxIn.ReadBool(rxRead.m_abFlags[1]);
            if (uVersion == 7)
                rxIn.Read(rxRead.m_uLast);
            return;
        default: return;
        }
    });
}
void ZT_Message_GiveItem::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_GiveItem const& rxRecord)
{
    // Matches the version 7 case of the reader field by field; a change to either must be made in
    // both, with a new version number.
    rxStream << kuVersion << rxRecord.m_uEquipmentSelector << rxRecord.m_uItemHash << rxRecord.m_uCount << Byte(rxRecord.m_abFlags[0])
             << Byte(rxRecord.m_abFlags[1]) << rxRecord.m_uLast;
}

void ZT_Message_Design_RequestDamage::Initialise(ZT_Message_Design_RequestDamage& rxRecord) { Zero(rxRecord); }
bool ZT_Message_Design_RequestDamage::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Design_RequestDamage& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_Design_RequestDamage& rxRead) {
        // The && keeps the stored order, hash before value, and does not attempt the second read
        // once the first has failed.
        if (uVersion == 1)
            rxIn.Read(rxRead.m_uDamageBlueprintHash) && rxIn.Read(rxRead.m_fValue);
    });
}
void ZT_Message_Design_RequestDamage::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Design_RequestDamage const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uDamageBlueprintHash << rxRecord.m_fValue;
}

Tolva_Blueprint* Enemy_Description::GetBlueprint() const
{
    // The lookup takes the type hash first, the reverse of the order in which the two hashes are
    // stored and declared.
    return Tolva_Blueprint_System::GetBlueprintByHashID(m_uBlueprintTypeHash, m_uBlueprintHash);
}

void ZT_Message_Incoming_Wave_Description::Initialise(ZT_Message_Incoming_Wave_Description& rxRecord) { Zero(rxRecord); }
bool ZT_Message_Incoming_Wave_Description::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Incoming_Wave_Description& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_Incoming_Wave_Description& rxRead) {
        // This layout holds only the three display and count words. The description count is not
        // touched, so it stays 0 and the array has no valid entries.
        if (uVersion >= 3)
        {
            rxIn.Read(rxRead.m_uWaveEnemyCount);
            rxIn.Read(rxRead.m_auDisplay[0]);
            rxIn.Read(rxRead.m_auDisplay[1]);
            return;
        }
        uint32_t uCount = 0;
        rxIn.Read(uCount);
        // Version 0 goes straight from the description count to the descriptions, so its wave
        // enemy count keeps the default.
        if (uVersion >= 1)
            rxIn.Read(rxRead.m_uWaveEnemyCount);
        // No more than the record holds; the engine skips what is left.
        uint32_t const uKept = std::min(uCount, kuMaxDescriptions);
        // The capped number is kept, not the stored one, so code that loops up to
        // m_uNumDescriptions stays inside the array.
        rxRead.m_uNumDescriptions = uKept;
        for (uint32_t u = 0; u < uKept; ++u)
        {
            Enemy_Description& rxDescription = rxRead.m_axDescriptions[u];
            rxIn.Read(rxDescription.m_uBlueprintHash);
            rxIn.Read(rxDescription.m_uBlueprintTypeHash);
            rxIn.Read(rxDescription.m_uNumber);
        }
        // Moves past the rest of the fixed block. With 4 descriptions, 48 bytes were read and 11 *
        // 12 + 60 = 192 are skipped, 240 in all, the same total as for any count up to 15. The
        // count test also keeps the unsigned subtraction from wrapping when more than 15 were
        // stored.
        if (uVersion <= 1 && uCount <= kuMaxDescriptions)
            rxIn.Skip((kuMaxDescriptions - uCount) * 12 + 60);
    });
}
void ZT_Message_Incoming_Wave_Description::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Incoming_Wave_Description const& rxRecord)
{
    // Descriptions are not written: a record read from an older version and written again keeps
    // its wave enemy count and display words but loses its list.
    rxStream << kuVersion << rxRecord.m_uWaveEnemyCount << rxRecord.m_auDisplay[0] << rxRecord.m_auDisplay[1];
}

void ZT_Message_SetBulletCamOverrideBlueprint::Initialise(ZT_Message_SetBulletCamOverrideBlueprint& rxRecord) { rxRecord.m_uBlueprintHash = 0; }
bool ZT_Message_SetBulletCamOverrideBlueprint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SetBulletCamOverrideBlueprint& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_SetBulletCamOverrideBlueprint& rxRead) {
        rxIn.Read(rxRead.m_uBlueprintHash);
        // Version 1 has one more word after the hash, which the record has no field for.
        if (uVersion == 1)
            rxIn.Skip(4);
    });
}
void ZT_Message_SetBulletCamOverrideBlueprint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SetBulletCamOverrideBlueprint const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uBlueprintHash;
}

void ZT_Message_PlayGUIFMV::Initialise(ZT_Message_PlayGUIFMV& rxRecord) { rxRecord.m_uMovieHash = 0; }
bool ZT_Message_PlayGUIFMV::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_PlayGUIFMV& rxRecord)
{
    // The version is not looked at, since the movie hash comes first and is the only thing taken
    // from any layout.
    return ReadPayload(rxStream, rxRecord,
                       [](Tolva_RecordReader& rxIn, uint32_t, ZT_Message_PlayGUIFMV& rxRead) { rxIn.Read(rxRead.m_uMovieHash); });
}
void ZT_Message_PlayGUIFMV::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_PlayGUIFMV const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uMovieHash;
}

void ZT_Message_ModifyTeamAIGoals::Initialise(ZT_Message_ModifyTeamAIGoals& rxRecord)
{
    Zero(rxRecord);
    // These five parameters default to 999 and the rest to 0, so a field missing from an older
    // version must be left as it is rather than zeroed.
    rxRecord.m_uD = rxRecord.m_uE = rxRecord.m_uF = kuNoGuid;
    rxRecord.m_uI = rxRecord.m_uJ = kuNoGuid;
}
bool ZT_Message_ModifyTeamAIGoals::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_ModifyTeamAIGoals& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_ModifyTeamAIGoals& rxRead) {
        // Both ends are checked: version 0 has no layout here, and one above 6 is unknown, so
        // either leaves the whole record at its defaults.
        if (uVersion < 1 || uVersion > 6)
            return;
        // The words up to G are common to versions 1 to 6 and take 25 bytes. The later fields are
        // not in the order of the struct, so follow the reads, not the declaration.
        rxIn.Read(rxRead.m_iGoalID);
        rxIn.ReadBool(rxRead.m_bB);
        rxIn.Read(rxRead.m_iC);
        rxIn.Read(rxRead.m_uD);
        rxIn.Read(rxRead.m_uE);
        rxIn.Read(rxRead.m_uF);
        rxIn.Read(rxRead.m_uG);
        if (uVersion >= 2)
            rxIn.Read(rxRead.m_uH);
        if (uVersion >= 3)
            rxIn.Skip(1 + 4);   // a bool and a float no longer used
        if (uVersion == 4)
            rxIn.Read(rxRead.m_uA);
        if (uVersion >= 5)
            rxIn.Read(rxRead.m_uI) && rxIn.Read(rxRead.m_uA);
        if (uVersion == 6)
            rxIn.Read(rxRead.m_uJ);
    });
}
void ZT_Message_ModifyTeamAIGoals::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_ModifyTeamAIGoals const& rxRecord)
{
    // The false byte and the 0.0f fill the five bytes that the reader skips from version 3 on.
    // Without them I, A and J would be read from the wrong place; the zero must also stay a float
    // so that it takes four bytes.
    rxStream << kuVersion << rxRecord.m_iGoalID << Byte(rxRecord.m_bB) << rxRecord.m_iC << rxRecord.m_uD << rxRecord.m_uE << rxRecord.m_uF
             << rxRecord.m_uG << rxRecord.m_uH << Byte(false) << 0.0f << rxRecord.m_uI << rxRecord.m_uA << rxRecord.m_uJ;
}

void ZT_Message_PhysicalObject_SetHealth::Initialise(ZT_Message_PhysicalObject_SetHealth& rxRecord)
{
    Zero(rxRecord);
    // With the rest zeroed, the default mode is 0, which means set, and the value is 0.0; a record
    // is therefore not neutral until its mode and value are filled in.
    rxRecord.m_uSourceGuid = kuNoGuid;
}
bool ZT_Message_PhysicalObject_SetHealth::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_PhysicalObject_SetHealth& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_PhysicalObject_SetHealth& rxRead) {
        rxIn.Read(rxRead.m_fValue);
        rxIn.Read(rxRead.m_iMode);
        rxIn.Read(rxRead.m_uDamageTypeHash);
        rxIn.Read(rxRead.m_uSourceGuid);
        // Version 0 ends after the four words, 16 bytes, so the message then applies to players
        // too. Version 1 adds one byte.
        if (uVersion != 0)
            rxIn.ReadBool(rxRead.m_bNotForPlayers);
    });
}
void ZT_Message_PhysicalObject_SetHealth::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_PhysicalObject_SetHealth const& rxRecord)
{
    // Fields go out one by one, giving 17 bytes after the version word, while the record in memory
    // is 20 because of the padding behind the bool.
    rxStream << kuVersion << rxRecord.m_fValue << rxRecord.m_iMode << rxRecord.m_uDamageTypeHash << rxRecord.m_uSourceGuid
             << Byte(rxRecord.m_bNotForPlayers);
}
