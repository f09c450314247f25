/*
 * Gives the cutscene, camera, screen-effect, sound and dialogue records their defaults and fills
 * them from a chunk stream. Defaults have to be set before the read, because a version that
 * carries no fields still succeeds and leaves the record as it was. Most readers pass their fields
 * in stored order to ReadVersionZeroFields, which writes straight into the record. The line toggle
 * and the interrupt also step over stored padding, and the older screen effect replaces the
 * message's ID and payload instead of filling a record.
 */
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PresentationPayloads.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PayloadReading.h"

#include <cstddef>
#include <cstring>

static_assert(sizeof(Tolva_Message_ActivateCutsceneWithTime) == 4 && sizeof(Tolva_Message_CutsceneEventID) == 4 &&
              sizeof(Tolva_Message_Cutscene_SetCamera) == 4 && sizeof(Tolva_Message_DVR_Recording_Stop) == 4);
static_assert(sizeof(Tolva_Message_CameraShake) == 8 && offsetof(Tolva_Message_CameraShake, m_uSourceGuid) == 4);
static_assert(sizeof(Tolva_Message_SetFSFX) == 1);
static_assert(sizeof(Tolva_Message_SetNewFSFX) == 12 && offsetof(Tolva_Message_SetNewFSFX, m_fValue) == 4 &&
              offsetof(Tolva_Message_SetNewFSFX, m_fSecondValue) == 8);
static_assert(sizeof(Tolva_Message_SoundMixerPreset) == 8 && offsetof(Tolva_Message_SoundMixerPreset, m_fTime) == 4);
static_assert(sizeof(Tolva_Message_Dialogue_PlayLine) == 8 && offsetof(Tolva_Message_Dialogue_PlayLine, m_uSecondHash) == 4);
// The switch takes byte 4 and the three padding bytes fill the record up to 8.
static_assert(sizeof(Tolva_Message_Dialogue_ToggleLine) == 8 && offsetof(Tolva_Message_Dialogue_ToggleLine, m_bEnabled) == 4);
static_assert(sizeof(Tolva_Message_Dialogue_Interrupt) == 1);

template <class TValue>
bool Tolva_StaticMessage_SingleValue<TValue>::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage_SingleValue& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_xValue);
}
// The reader's body is visible only in this file, so each value type in use is instantiated here.
// A record built on another type needs its own line, or its reader will not link.
template struct Tolva_StaticMessage_SingleValue<float>;
template struct Tolva_StaticMessage_SingleValue<int32_t>;
template struct Tolva_StaticMessage_SingleValue<uint32_t>;

void Tolva_Message_CameraShake::Initialise(Tolva_Message_CameraShake& rxRecord)
{
    rxRecord.m_uBlueprintHash = 0;
    rxRecord.m_uSourceGuid = Tolva_StaticMessage_PayloadReading::kuNoGuid;
}
// The argument order is the stored order. The fields are read straight into the record, so a
// stream that ends after the hash returns false with the hash already replaced and the guid
// unchanged.
bool Tolva_Message_CameraShake::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CameraShake& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uBlueprintHash, rxRecord.m_uSourceGuid);
}

// Only the hash gets a default; the two values keep whatever the record held until a version 0
// read fills them.
void Tolva_Message_SetNewFSFX::Initialise(Tolva_Message_SetNewFSFX& rxRecord) { rxRecord.m_uTemplateHash = 0; }
bool Tolva_Message_SetNewFSFX::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SetNewFSFX& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uTemplateHash, rxRecord.m_fValue, rxRecord.m_fSecondValue);
}

// Takes the whole message rather than a record, because both the ID and the payload size change.
// Whoever handles the message afterwards sees a 39.
bool Tolva_Message_SetFSFX::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage& rxMessage)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0, uHash = 0;
    if (!xIn.Read(uVersion) || (uVersion == 0 && !xIn.Read(uHash)))
        return false;
    if (uVersion != 0)
        uHash = 0;
    // A version 0 payload with hash 0x1234 becomes {0x1234, 1.0, 0.0}; the initialisers follow the
    // field order of the record.
    Tolva_Message_SetNewFSFX const xNew{uHash, 1.0f, 0.0f};
    // The message is touched only after the stream has been read, so a cut-short one keeps its old
    // ID and payload.
    rxMessage.DeallocateMessageData();
    rxMessage.m_usMessageID = Tolva_Message_SetNewFSFX::kusMessageID;
    rxMessage.AllocateMessageData(sizeof(xNew), true);
    std::memcpy(rxMessage.GetData(), &xNew, sizeof(xNew));
    return true;
}

void Tolva_Message_SoundMixerPreset::Initialise(Tolva_Message_SoundMixerPreset& rxRecord)
{
    rxRecord.m_uPresetHash = 0;
    rxRecord.m_fTime = -1.0f;
}
bool Tolva_Message_SoundMixerPreset::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SoundMixerPreset& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uPresetHash, rxRecord.m_fTime);
}

void Tolva_Message_Dialogue_PlayLine::Initialise(Tolva_Message_Dialogue_PlayLine& rxRecord)
{
    rxRecord.m_uFirstHash = 0;
    rxRecord.m_uSecondHash = 0;
}
bool Tolva_Message_Dialogue_PlayLine::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Dialogue_PlayLine& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uFirstHash, rxRecord.m_uSecondHash);
}

void Tolva_Message_Dialogue_ToggleLine::Initialise(Tolva_Message_Dialogue_ToggleLine& rxRecord)
{
    rxRecord.m_uLineHash = 0;
    rxRecord.m_bEnabled = true;
}
bool Tolva_Message_Dialogue_ToggleLine::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Dialogue_ToggleLine& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0, uHash = 0;
    bool bEnabled = false;
    // Version 0 takes 12 bytes (4 version, 4 hash, 1 switch, 3 padding), any other version 9.
    // Reading into locals keeps the record whole when one of these reads fails.
    if (!xIn.Read(uVersion) || !xIn.Read(uHash) || !xIn.ReadBool(bEnabled) || (uVersion == 0 && !xIn.Skip(3)))
        return false;
    rxRecord.m_uLineHash = uHash;
    rxRecord.m_bEnabled = bEnabled;
    return true;
}

bool Tolva_Message_Dialogue_Interrupt::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Dialogue_Interrupt& rxRecord)
{
    // Version 0 takes 8 bytes with its padding and version 1 takes 5. From version 2 on, the
    // switch keeps its earlier value and the read still succeeds.
    return Tolva_StaticMessage_PayloadReading::ReadVersionsUpTo(rxStream, 1, rxRecord, [](Tolva_RecordReader& rxIn, uint32_t uVersion, Tolva_Message_Dialogue_Interrupt& rxRead) {
        return rxIn.ReadBool(rxRead.m_bInterrupt) && (uVersion != 0 || rxIn.Skip(3));
    });
}
