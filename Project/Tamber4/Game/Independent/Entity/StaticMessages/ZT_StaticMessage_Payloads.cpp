/*
 * Gives static message records their default values and their versioned stored form. Initialise
 * sets the defaults, WriteToChunkStream writes a version word followed by the current fields, and
 * ReadFromChunkStream also understands older layouts. Apart from the spawn message, the readers
 * hand ReadPayload a lambda that fills a copy, so a record cut short leaves the caller's record
 * unchanged. Fields a version does not store generally keep what the record already held, so
 * Initialise should run before the read. The spawn message does its own reading because the
 * engine's record shares its stream.
 */
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"

#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_PayloadReading.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include <algorithm>
#include <cstring>

namespace ZT_StaticMessage_Payloads_Local
{
namespace
{
// The position of a hash in this table is the value GetEnumValue returns, so entries must not be
// reordered: 0x80D56078 gives 0 and 0x572620CC gives 1. The compiler rejects more entries than
// kuNumPrompts, but with fewer it fills the rest with zeros, and a prompt hash of 0 would then be
// found.
uint32_t const s_auHUDPROMPT_HASH_LIST[ZT_Message_HUD_Notification_Request_Base::kuNumPrompts] = {
    0x80D56078u, 0x572620CCu, 0x4913C256u, 0x18D74615u, 0x422D1052u, 0x9FA3C75Fu,
    0x8B456869u, 0x8AF795A5u, 0x6AC23BF9u, 0xD7FA36A9u, 0xE75A5E10u, 0xF9B3AE91u,
    0x143E3EBAu, 0x7687B3DEu, 0xC0CAC575u, 0xB1E5B368u, 0x81838321u, 0x33ECDFD0u,
    0x4969459Du, 0x2806CE84u, 0x35B43353u, 0x475CED34u, 0x9A662B1Eu, 0xE11CC8A5u,
    0x8DF71BB0u, 0x943D5769u, 0xC03E0211u, 0x4ADED808u, 0xBD896733u, 0x6EE7CE50u,
    0xD4FE5207u, 0x36ADA723u, 0x83172EC7u, 0x5162E774u, 0x1C3F8696u, 0x5C87CC7Fu,
    0x8BA44560u, 0x9EE3DD81u, 0x50D1894Bu, 0x69B22421u, 0x6B583C27u, 0xF346690Eu,
    0x9CF52446u, 0xF882A22Bu, 0xFDD9D8C9u, 0x91C9F08Fu, 0x6CE2555Du, 0x2BBCD9B8u,
    0xB31CFC2Au, 0xB947CF86u, 0x2B7719C3u, 0xEF131A32u, 0x7530DE52u, 0xCF13FC6Au,
    0x0CED8626u, 0xA182EF80u, 0xEFBC96BEu, 0xDB8CFA60u, 0xD3BE1195u, 0xA9048345u,
    0xB8493895u, 0x97569EBDu, 0x57A7563Fu, 0x3E15C0EDu, 0xD6CA445Au, 0x3A51DECEu,
    0x46DFA5CAu, 0x937C9C94u, 0x71FD410Bu, 0x92BEFB5Eu, 0x3447D9EDu, 0x4A1D5614u,
    0x66B6AF6Du, 0x42965C83u, 0xDB881B75u, 0x05100A53u, 0x3EAEACD6u, 0x2C3F482Eu,
    0xB677B333u, 0x62FE4FF9u, 0x479EC0F8u, 0xC14042F0u, 0xD5DD753Cu, 0x3E3E8091u,
    0xE6267750u, 0xAE70C7BFu, 0x76135657u, 0xBEA00F8Au, 0x2D6C3C96u, 0x84451BAEu,
    0x99D522AAu, 0x81211C61u, 0x3721A968u, 0x2E819206u, 0xCDC6C559u, 0x6FBBD03Cu,
    0x7860928Fu, 0xE467A2E6u, 0xE0F1A029u, 0xDB0FC51Au, 0x0F84E5F1u, 0xE9C9AF8Du,
    0xA7595BD4u, 0xA12B4814u, 0x65C42651u, 0xEE8C724Fu, 0x9A035ED3u, 0x7A310FE7u,
    0xC6EC26E8u, 0xC44B5066u, 0xB98A3E0Eu, 0x19C86D37u, 0xE2505845u, 0xF52E8A71u,
    0x73729C2Cu, 0x81B715ECu, 0xF5CE7583u, 0x53A9D30Au, 0xB2C2508Du, 0x9FB9AAF4u,
    0x9B63CCCEu, 0x5D1E44B5u, 0x9B1F4115u, 0x33BF1CCCu, 0x57CDD794u, 0x56BF94F2u,
    0x1AEB3D15u, 0x1A44889Bu, 0xC68DDC90u, 0x9F5C6938u, 0xEB49B66Bu, 0x04A2941Eu,
    0x1646C40Bu, 0xA2000A7Fu, 0xB1E6733Bu, 0xDD569814u, 0x863C4F62u, 0xA263A5CEu,
    0x4D0ADAE1u, 0x05DED9F3u, 0xDDC31569u, 0x93823DA7u, 0xFB64BEFBu, 0x20ABF356u,
    0x88270D19u, 0xFF2B3C34u, 0x978D4BC8u,
};
} // namespace
} // namespace ZT_StaticMessage_Payloads_Local

using namespace ZT_StaticMessage_PayloadReading;
using ZT_StaticMessage_Payloads_Local::s_auHUDPROMPT_HASH_LIST;

// -------------------------------------------------------------------------
// Shared shapes.

void ZT_Message_VersionOnly::Initialise(ZT_Message_VersionOnly& rxRecord) { Zero(rxRecord); }
// The version word is the whole record, so the lambda reads nothing. Any version is accepted, and
// the read fails only when that word is missing.
bool ZT_Message_VersionOnly::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_VersionOnly& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader&, uint32_t, ZT_Message_VersionOnly&) {});
}
void ZT_Message_VersionOnly::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_VersionOnly const&) { rxStream << kuVersion; }

// The default is kuNoGuid, 999, and not 0, so an unset guid cannot be confused with guid 0.
void ZT_Message_GuidV0::Initialise(ZT_Message_GuidV0& rxRecord) { rxRecord.m_uGuid = kuNoGuid; }
bool ZT_Message_GuidV0::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_GuidV0& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_GuidV0& rxRead) {
        // Only version 0 stores a guid in this layout. For any other version the guid stays as it
        // was and the call still returns true.
        if (uVersion == 0)
            rxIn.Read(rxRead.m_uGuid);
    });
}
void ZT_Message_GuidV0::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_GuidV0 const& rxRecord)
{
    // The reader takes the guid from version 0 alone, so a change of kuVersion needs a matching
    // change in its test.
    rxStream << kuVersion << rxRecord.m_uGuid;
}

void ZT_Message_WordV1::Initialise(ZT_Message_WordV1& rxRecord) { rxRecord.m_uValue = 0; }
bool ZT_Message_WordV1::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_WordV1& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_WordV1& rxRead) {
        // Here the word belongs to version 1; a record marked 0 leaves m_uValue as it was.
        if (uVersion == 1)
            rxIn.Read(rxRead.m_uValue);
    });
}
void ZT_Message_WordV1::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_WordV1 const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uValue;
}

// -------------------------------------------------------------------------
// Level flow and squads.

void ZT_Message_SaveCheckpoint::Initialise(ZT_Message_SaveCheckpoint& rxRecord) { rxRecord.m_bFlag = false; }
bool ZT_Message_SaveCheckpoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SaveCheckpoint& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_SaveCheckpoint& rxRead) {
        // A version 0 record is taken to hold no flag, so the default of false stands after
        // Initialise. Later versions, however high, are read as one flag.
        if (uVersion != 0)
            rxIn.ReadBool(rxRead.m_bFlag);
    });
}
void ZT_Message_SaveCheckpoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SaveCheckpoint const& rxRecord)
{
    // Byte turns the bool into a single byte of 0 or 1, so the stored size does not depend on how
    // the stream would write a bool.
    rxStream << kuVersion << Byte(rxRecord.m_bFlag);
}

void ZT_Message_EndLevel::Initialise(ZT_Message_EndLevel& rxRecord)
{
    // Zero overwrites the whole record, so it has to come before the defaults that are not zero.
    Zero(rxRecord);
    rxRecord.m_bEndGame = true;
    rxRecord.m_uGuid = kuNoGuid;
}
bool ZT_Message_EndLevel::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_EndLevel& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_EndLevel& rxRead) {
        // Versions outside 1 to 5 read nothing and leave the record as it was. Inside the range
        // the layouts differ in padding and in the second flag: version 1 ends after the two
        // values, and version 2 adds the flag.
        if (uVersion < 1 || uVersion > 5)
            return;
        rxIn.ReadBool(rxRead.m_bEndGame);
        // In versions 1 and 2 the flag took four bytes. One is read and three are skipped, or both
        // values would be read three bytes too early.
        if (uVersion <= 2)
            rxIn.Skip(3);
        rxIn.Read(rxRead.m_auValues[0]);
        rxIn.Read(rxRead.m_auValues[1]);
        if (uVersion < 2)
            return;
        rxIn.ReadBool(rxRead.m_bFlag);
        // Version 2 pads this flag to four bytes as well, version 4 has a dropped four-byte field
        // behind it, and in 3 and 5 the flag is the end of the record.
        if (uVersion == 2)
            rxIn.Skip(3);
        else if (uVersion == 4)
            rxIn.Skip(4);   // an obsolete field
    });
}
void ZT_Message_EndLevel::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_EndLevel const& rxRecord)
{
    // One-byte flags with no padding and no obsolete field: this is the layout the reader expects
    // of versions 3 and 5.
    rxStream << kuVersion << Byte(rxRecord.m_bEndGame) << rxRecord.m_auValues[0] << rxRecord.m_auValues[1] << Byte(rxRecord.m_bFlag);
}

void ZT_Message_Squad_AddOrRemove_Member::Initialise(ZT_Message_Squad_AddOrRemove_Member& rxRecord)
{
    // Zero first, then the defaults: a fresh record asks to add a member but names no actor yet.
    Zero(rxRecord);
    rxRecord.m_bAdd = true;
    rxRecord.m_uActorGuid = kuNoGuid;
}
bool ZT_Message_Squad_AddOrRemove_Member::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Squad_AddOrRemove_Member& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_Squad_AddOrRemove_Member& rxRead) {
        if (uVersion > 2)
            return;
        rxIn.ReadBool(rxRead.m_bAdd);
        // Versions 0 and 1 pad the flag to four bytes; version 2 puts the guid straight after the
        // single byte.
        if (uVersion <= 1)
            rxIn.Skip(3);
        rxIn.Read(rxRead.m_uActorGuid);
    });
}
void ZT_Message_Squad_AddOrRemove_Member::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Squad_AddOrRemove_Member const& rxRecord)
{
    // Without padding after the flag this matches version 2 as the reader knows it.
    rxStream << kuVersion << Byte(rxRecord.m_bAdd) << rxRecord.m_uActorGuid;
}

void ZT_Message_AddKnowledge::Initialise(ZT_Message_AddKnowledge& rxRecord)
{
    Zero(rxRecord);
    rxRecord.m_uGuid = kuNoGuid;
}
bool ZT_Message_AddKnowledge::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AddKnowledge& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_AddKnowledge& rxRead) {
        // The && chain stops at the first read that fails. Its result can be dropped because
        // ReadPayload asks the reader itself, through IsOk, whether all went well.
        if (uVersion == 0)
            rxIn.Read(rxRead.m_aiValues[0]) && rxIn.Read(rxRead.m_aiValues[1]) && rxIn.Read(rxRead.m_uGuid) && rxIn.Read(rxRead.m_fValue);
    });
}
void ZT_Message_AddKnowledge::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AddKnowledge const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_aiValues[0] << rxRecord.m_aiValues[1] << rxRecord.m_uGuid << rxRecord.m_fValue;
}

void ZT_Message_RemoveKnowledge::Initialise(ZT_Message_RemoveKnowledge& rxRecord)
{
    Zero(rxRecord);
    rxRecord.m_uGuid = kuNoGuid;
}
bool ZT_Message_RemoveKnowledge::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_RemoveKnowledge& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_RemoveKnowledge& rxRead) {
        // The order is that of the add message, but the record ends with the guid and has no float
        // behind it.
        if (uVersion == 0)
            rxIn.Read(rxRead.m_aiValues[0]) && rxIn.Read(rxRead.m_aiValues[1]) && rxIn.Read(rxRead.m_uGuid);
    });
}
void ZT_Message_RemoveKnowledge::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_RemoveKnowledge const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_aiValues[0] << rxRecord.m_aiValues[1] << rxRecord.m_uGuid;
}

void ZT_Message_ForceState::Initialise(ZT_Message_ForceState& rxRecord)
{
    Zero(rxRecord);
    // Slot 3 and kiStanceUnchanged stand until a record or caller sets others. The flags stay
    // false from Zero, so neither the stance nor the aiming is marked to be applied.
    rxRecord.m_iInventorySlot = 3;
    rxRecord.m_iStance = kiStanceUnchanged;
}
bool ZT_Message_ForceState::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_ForceState& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_ForceState& rxRead) {
        // Versions 0 to 3 share one field order and differ only in the padding at the end. Later
        // versions leave the record untouched.
        if (uVersion > 3)
            return;
        // Both values are stored as unsigned words and go through locals. If a read fails,
        // ReadPayload discards the copy, so what the locals hold then does not matter.
        uint32_t uSlot = 0, uStance = 0;
        rxIn.Read(uSlot);
        rxIn.Read(uStance);
        rxRead.m_iInventorySlot = static_cast<int32_t>(uSlot);
        // The comparison is unsigned, so a stance above the range and a negative one both become
        // kiStanceUnchanged: a stored -1 reads as 0xFFFFFFFF and is cut down to it. The slot above
        // gets no such limit.
        rxRead.m_iStance = static_cast<int32_t>(std::min<uint32_t>(uStance, kiStanceUnchanged));
        rxIn.ReadBool(rxRead.m_bAiming);
        rxIn.ReadBool(rxRead.m_bApplyStance);
        rxIn.ReadBool(rxRead.m_bApplyAiming);
        rxIn.ReadBool(rxRead.m_bFourth);
        rxIn.ReadBool(rxRead.m_bForwardToClients);
        // Five one-byte flags and three bytes of padding filled eight bytes in version 0.
        if (uVersion == 0)
            rxIn.Skip(3);
    });
}
void ZT_Message_ForceState::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_ForceState const& rxRecord)
{
    // The casts keep the bits, so a slot of -1 is stored as 0xFFFFFFFF and read back as -1.
    rxStream << kuVersion << static_cast<uint32_t>(rxRecord.m_iInventorySlot) << static_cast<uint32_t>(rxRecord.m_iStance)
             << Byte(rxRecord.m_bAiming) << Byte(rxRecord.m_bApplyStance) << Byte(rxRecord.m_bApplyAiming) << Byte(rxRecord.m_bFourth)
             << Byte(rxRecord.m_bForwardToClients);
}

void ZT_Message_SquadOrAI_Use_Turret::Initialise(ZT_Message_SquadOrAI_Use_Turret& rxRecord)
{
    rxRecord.m_uTurretGuid = kuNoGuid;
    rxRecord.m_uSquadGuid = kuNoGuid;
}
bool ZT_Message_SquadOrAI_Use_Turret::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SquadOrAI_Use_Turret& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_SquadOrAI_Use_Turret& rxRead) {
        // Version 0 holds the turret alone, and the squad guid then keeps its earlier value,
        // kuNoGuid after Initialise. Version 1 holds both, turret first.
        if (uVersion <= 1)
            rxIn.Read(rxRead.m_uTurretGuid);
        if (uVersion == 1)
            rxIn.Read(rxRead.m_uSquadGuid);
    });
}
void ZT_Message_SquadOrAI_Use_Turret::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SquadOrAI_Use_Turret const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uTurretGuid << rxRecord.m_uSquadGuid;
}

// -------------------------------------------------------------------------
// Prompts, screen messages, scores and rewards.

unsigned int ZT_Message_HUD_Notification_Request_Base::GetEnumValue() const
{
    // A plain search from the start; if a hash stood in the table twice, the lower index would be
    // returned.
    for (unsigned int u = 0; u < kuNumPrompts; ++u)
        if (s_auHUDPROMPT_HASH_LIST[u] == m_uPromptHash)
            return u;
    // One past the last index means the hash is unknown. Callers have to test for it before using
    // the result as an index.
    return kuNumPrompts;
}
// Hands out the table itself and not a copy. It has kuNumPrompts entries, and the pointer does not
// carry that length.
uint32_t const* ZT_Message_HUD_Notification_Request_Base::GetPromptHashList() { return s_auHUDPROMPT_HASH_LIST; }

void ZT_Message_PickUpCollectible::Initialise(ZT_Message_PickUpCollectible& rxRecord)
{
    // Index 0 is a possible entry, so -1 stands for no collectible.
    rxRecord.m_iIndex = -1;
    rxRecord.m_iType = 0;
}
bool ZT_Message_PickUpCollectible::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_PickUpCollectible& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t, ZT_Message_PickUpCollectible& rxRead) {
        // The version is not looked at: every record is read as index followed by type.
        rxIn.Read(rxRead.m_iIndex);
        rxIn.Read(rxRead.m_iType);
        // A stored type of 9 is turned into -1 on reading, so code that uses the record does not
        // meet 9 from a stream. The writer does not turn it back and stores -1 as it is.
        if (rxRead.m_iType == 9)
            rxRead.m_iType = -1;
    });
}
void ZT_Message_PickUpCollectible::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_PickUpCollectible const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_iIndex << rxRecord.m_iType;
}

void ZT_Message_AddCentreScreenMessage::Initialise(ZT_Message_AddCentreScreenMessage& rxRecord)
{
    Zero(rxRecord);
    // Negative marks that no display time was given; records older than version 2 leave it so.
    rxRecord.m_fDisplayTime = -1.0f;
}
bool ZT_Message_AddCentreScreenMessage::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AddCentreScreenMessage& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_AddCentreScreenMessage& rxRead) {
        rxIn.Read(rxRead.m_auText[0]);
        rxIn.Read(rxRead.m_auText[1]);
        // The time was added in version 2, behind the two text words, whose place is the same in
        // all versions.
        if (uVersion >= 2)
            rxIn.Read(rxRead.m_fDisplayTime);
    });
}
void ZT_Message_AddCentreScreenMessage::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AddCentreScreenMessage const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_auText[0] << rxRecord.m_auText[1] << rxRecord.m_fDisplayTime;
}

void ZT_Message_RemoveCentreScreenMessage::Initialise(ZT_Message_RemoveCentreScreenMessage& rxRecord) { Zero(rxRecord); }
bool ZT_Message_RemoveCentreScreenMessage::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_RemoveCentreScreenMessage& rxRecord)
{
    // Both text words are read whatever the version says, in the order in which the add message
    // stores them.
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t, ZT_Message_RemoveCentreScreenMessage& rxRead) {
        rxIn.Read(rxRead.m_auText[0]);
        rxIn.Read(rxRead.m_auText[1]);
    });
}
void ZT_Message_RemoveCentreScreenMessage::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_RemoveCentreScreenMessage const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_auText[0] << rxRecord.m_auText[1];
}

void ZT_Message_AirfieldRocketmanFireShot::Initialise(ZT_Message_AirfieldRocketmanFireShot& rxRecord) { rxRecord.m_uGuid = kuNoGuid; }
bool ZT_Message_AirfieldRocketmanFireShot::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AirfieldRocketmanFireShot& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_AirfieldRocketmanFireShot& rxRead) {
        // Versions 0 and 1 have the same layout here, the guid alone; a higher version leaves it
        // unset.
        if (uVersion <= 1)
            rxIn.Read(rxRead.m_uGuid);
    });
}
void ZT_Message_AirfieldRocketmanFireShot::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AirfieldRocketmanFireShot const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uGuid;
}

void ZT_Message_BeginWaveChallenge::Initialise(ZT_Message_BeginWaveChallenge& rxRecord) { rxRecord.m_uChallenge = 0; }
bool ZT_Message_BeginWaveChallenge::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_BeginWaveChallenge& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_BeginWaveChallenge& rxRead) {
        // Only version 0 carries the challenge number. With any other, the value from before the
        // read stays, 0 after Initialise.
        if (uVersion == 0)
            rxIn.Read(rxRead.m_uChallenge);
    });
}
void ZT_Message_BeginWaveChallenge::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_BeginWaveChallenge const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uChallenge;
}

// Attack scores are allowed by default. The field is an integer and is stored as such, not through
// Byte.
void ZT_Message_AllowAttackScores::Initialise(ZT_Message_AllowAttackScores& rxRecord) { rxRecord.m_iAllow = 1; }
bool ZT_Message_AllowAttackScores::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AllowAttackScores& rxRecord)
{
    return ReadPayload(rxStream, rxRecord,
                       [](Tolva_RecordReader& rxIn, uint32_t, ZT_Message_AllowAttackScores& rxRead) { rxIn.Read(rxRead.m_iAllow); });
}
void ZT_Message_AllowAttackScores::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AllowAttackScores const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_iAllow;
}

void ZT_Message_AwardXP::Initialise(ZT_Message_AwardXP& rxRecord) { Zero(rxRecord); }
bool ZT_Message_AwardXP::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AwardXP& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_AwardXP& rxRead) {
        if (uVersion > 1)
            return;
        rxIn.Read(rxRead.m_iExperience);
        // Set to 0 explicitly, unlike most optional fields here: a version 0 record has no text,
        // and a hash left in the record from earlier use must not be paired with the new amount.
        rxRead.m_uTextHash = 0;
        if (uVersion == 1)
            rxIn.Read(rxRead.m_uTextHash);
    });
}
void ZT_Message_AwardXP::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AwardXP const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_iExperience << rxRecord.m_uTextHash;
}

void ZT_Message_VehicleChangeContainerState::Initialise(ZT_Message_VehicleChangeContainerState& rxRecord) { Zero(rxRecord); }
bool ZT_Message_VehicleChangeContainerState::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_VehicleChangeContainerState& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_VehicleChangeContainerState& rxRead) {
        // Version 0 names only the state. From version 1 the attachment follows, and for an older
        // record its hash keeps its earlier value, 0 after Initialise.
        if (uVersion <= 1)
            rxIn.Read(rxRead.m_uStateHash);
        if (uVersion == 1)
            rxIn.Read(rxRead.m_uAttachmentHash);
    });
}
void ZT_Message_VehicleChangeContainerState::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_VehicleChangeContainerState const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uStateHash << rxRecord.m_uAttachmentHash;
}

void ZT_Message_TriggerMortarShotForAI::Initialise(ZT_Message_TriggerMortarShotForAI& rxRecord)
{
    rxRecord.m_fValue = 0.0f;
    // The guid needs its own default because 0 is not the mark for no target.
    rxRecord.m_uTargetGuid = kuNoGuid;
}
bool ZT_Message_TriggerMortarShotForAI::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_TriggerMortarShotForAI& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_TriggerMortarShotForAI& rxRead) {
        // Versions 0 and 1 are read alike, the float first and then the target. If the float is
        // missing, the target is not tried.
        if (uVersion <= 1)
            rxIn.Read(rxRead.m_fValue) && rxIn.Read(rxRead.m_uTargetGuid);
    });
}
void ZT_Message_TriggerMortarShotForAI::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_TriggerMortarShotForAI const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_fValue << rxRecord.m_uTargetGuid;
}

void ZT_Message_SetAIGoalState::Initialise(ZT_Message_SetAIGoalState& rxRecord) { Zero(rxRecord); }
bool ZT_Message_SetAIGoalState::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SetAIGoalState& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_SetAIGoalState& rxRead) {
        // Only version 1 is understood, goal before state; a version 0 record leaves both ids as
        // they were.
        if (uVersion == 1)
            rxIn.Read(rxRead.m_iGoalID) && rxIn.Read(rxRead.m_iStateID);
    });
}
void ZT_Message_SetAIGoalState::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SetAIGoalState const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_iGoalID << rxRecord.m_iStateID;
}

void ZT_Message_Objective::Initialise(ZT_Message_Objective& rxRecord) { Zero(rxRecord); }
bool ZT_Message_Objective::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Objective& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_Objective& rxRead) {
        // A version 0 record is taken as empty, so value and flags stay as they were.
        if (uVersion == 0)
            return;
        rxIn.Read(rxRead.m_uValue);
        rxIn.ReadBool(rxRead.m_abFlags[0]);
        // The second flag came with version 2. A version 1 record gives the value and the first
        // flag only, and there is no padding between the flags.
        if (uVersion >= 2)
            rxIn.ReadBool(rxRead.m_abFlags[1]);
    });
}
void ZT_Message_Objective::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Objective const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uValue << Byte(rxRecord.m_abFlags[0]) << Byte(rxRecord.m_abFlags[1]);
}

// Starts at 1 and not 0, so a record that stores no value leaves 1 in place.
void ZT_Message_AdjustRollAngle::Initialise(ZT_Message_AdjustRollAngle& rxRecord) { rxRecord.m_fValue = 1.0f; }
bool ZT_Message_AdjustRollAngle::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AdjustRollAngle& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_AdjustRollAngle& rxRead) {
        if (uVersion == 0)
            rxIn.Read(rxRead.m_fValue);
    });
}
void ZT_Message_AdjustRollAngle::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_AdjustRollAngle const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_fValue;
}

void ZT_Message_GrantAchievement::Initialise(ZT_Message_GrantAchievement& rxRecord) { rxRecord.m_uAchievementBlueprintHash = 0; }
bool ZT_Message_GrantAchievement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_GrantAchievement& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_GrantAchievement& rxRead) {
        // Any version but 0 is read as a single hash. With version 0 the hash stays 0 after
        // Initialise.
        if (uVersion != 0)
            rxIn.Read(rxRead.m_uAchievementBlueprintHash);
    });
}
void ZT_Message_GrantAchievement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_GrantAchievement const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uAchievementBlueprintHash;
}

void ZT_Message_PartisanBattleWon::Initialise(ZT_Message_PartisanBattleWon& rxRecord) { rxRecord.m_ucValue = 0; }
bool ZT_Message_PartisanBattleWon::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_PartisanBattleWon& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_PartisanBattleWon& rxRead) {
        // The value is one byte wide in the stream, as m_ucValue is written without a cast;
        // widening the field would change the layout and need a new version.
        if (uVersion == 1)
            rxIn.Read(rxRead.m_ucValue);
    });
}
void ZT_Message_PartisanBattleWon::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_PartisanBattleWon const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_ucValue;
}

void ZT_Message_ShootingRangeSessionInfo::Initialise(ZT_Message_ShootingRangeSessionInfo& rxRecord) { Zero(rxRecord); }
bool ZT_Message_ShootingRangeSessionInfo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_ShootingRangeSessionInfo& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_ShootingRangeSessionInfo& rxRead) {
        // Both integers belong to version 1. The second is read only if the first arrived, and a
        // short record leaves the caller's pair unchanged.
        if (uVersion == 1)
            rxIn.Read(rxRead.m_aiValues[0]) && rxIn.Read(rxRead.m_aiValues[1]);
    });
}
void ZT_Message_ShootingRangeSessionInfo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_ShootingRangeSessionInfo const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_aiValues[0] << rxRecord.m_aiValues[1];
}

void ZT_Message_SetStatisticLockStatus::Initialise(ZT_Message_SetStatisticLockStatus& rxRecord) { Zero(rxRecord); }
bool ZT_Message_SetStatisticLockStatus::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SetStatisticLockStatus& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_SetStatisticLockStatus& rxRead) {
        // From version 1 on: hash first, then the lock as a single byte, as the writer stores
        // them.
        if (uVersion != 0)
            rxIn.Read(rxRead.m_uStatisticHash) && rxIn.ReadBool(rxRead.m_bLocked);
    });
}
void ZT_Message_SetStatisticLockStatus::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_SetStatisticLockStatus const& rxRecord)
{
    rxStream << kuVersion << rxRecord.m_uStatisticHash << Byte(rxRecord.m_bLocked);
}

void ZT_Message_OverrideHearing::Initialise(ZT_Message_OverrideHearing& rxRecord) { rxRecord.m_bValue = false; }
bool ZT_Message_OverrideHearing::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_OverrideHearing& rxRecord)
{
    return ReadPayload(rxStream, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, ZT_Message_OverrideHearing& rxRead) {
        // The flag belongs to version 0, so here, unlike in the lock status record, a version
        // above 0 is the one that reads nothing.
        if (uVersion == 0)
            rxIn.ReadBool(rxRead.m_bValue);
    });
}
void ZT_Message_OverrideHearing::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_OverrideHearing const& rxRecord)
{
    rxStream << kuVersion << Byte(rxRecord.m_bValue);
}

// -------------------------------------------------------------------------
// Spawn requests.

void ZT_Message_Spawn::Initialise(ZT_Message_Spawn& rxRecord)
{
    // Zero must run before the engine's Initialise, or it would wipe the defaults set in m_xSpawn.
    Zero(rxRecord);
    Tolva_Message_Spawn::Initialise(rxRecord.m_xSpawn);
    rxRecord.m_iValue = 0;
    rxRecord.m_bFlag = true;
}
// Tells two layouts apart by the first word, which is only peeked at. Above 1000 it is the game's
// version, standing ahead of the engine's record; below 1000 it is the engine's version, and the
// game's follows the engine's record. A first word of 1003 is consumed here, while a first word of
// 5 is left for the engine's reader.
bool ZT_Message_Spawn::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Spawn& rxRecord)
{
    constexpr uint32_t kuFirstGameVersion = 1000;
    // As in ReadPayload, all reading goes into a copy, so a failure at any step leaves the
    // caller's record as it was.
    ZT_Message_Spawn xRead = rxRecord;
    Tolva_RecordReader xIn(rxStream);
    // The older layout puts the game's version word first; the engine's own
    // version word is always below the game's.
    uint32_t uVersion = static_cast<uint32_t>(rxStream.PeekInt());
    if (uVersion > kuFirstGameVersion && !xIn.Read(uVersion))
        return false;
    if (!Tolva_Message_Spawn::ReadFromChunkStream(rxStream, xRead.m_xSpawn))
        return false;
    // The engine's reader took its part directly from the stream, so xIn must be brought back in
    // step before it reads on.
    xIn.Resynchronise();
    // Still below 1000 means that uVersion holds the engine's version from the peek. It is
    // replaced by the game's own, which the tests below depend on.
    if (uVersion < kuFirstGameVersion && !xIn.Read(uVersion))
        return false;
    if (uVersion >= kuFirstGameVersion)
        xIn.Read(xRead.m_iValue);
    // The flag exists from version 1002. Older records keep the caller's value, true after
    // Initialise.
    if (uVersion >= 1002)
        xIn.ReadBool(xRead.m_bFlag);
    // Only these two versions pad the flag to four bytes; later ones end with the single byte.
    if (uVersion == 1002 || uVersion == 1003)
        xIn.Skip(3);
    // The reads above ignore their results, so this one test catches a record that ends early in
    // any of them.
    if (!xIn.IsOk())
        return false;
    rxRecord = xRead;
    return true;
}
void ZT_Message_Spawn::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, ZT_Message_Spawn const& rxRecord)
{
    // The engine's record goes first and the game's version after it. The reader recognises this
    // order by a first word below 1000, so kuVersion must not be moved to the front.
    Tolva_Message_Spawn::WriteToChunkStream(rxStream, rxRecord.m_xSpawn);
    rxStream << kuVersion << rxRecord.m_iValue << Byte(rxRecord.m_bFlag);
}
