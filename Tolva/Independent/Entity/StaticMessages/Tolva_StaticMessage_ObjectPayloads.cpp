/*
 * Gives object, container, attachment and light messages their default payloads and reads their
 * stored forms, a version word followed by fields. Simple records pass their fields to the shared
 * version-zero reader; container records share one local template and attachment records another.
 * The readers written out here store straight into the record, so a form cut short returns false
 * and can leave earlier fields already replaced. A derived attachment message is read in two
 * stages from one stream, and the second stage depends on the global header version being set
 * beforehand.
 */
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StaticMessages.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PayloadReading.h"

#include <cstring>

namespace Tolva_StaticMessage_ObjectPayloads_Local
{
namespace
{
using Tolva_StaticMessage_PayloadReading::kuNoGuid;
// The message header version from which the attachment records' second
// version word is gone.
constexpr int kiAttachmentWordsVersion = 8;

// The version word, then for versions 0 and 1 the fields in order, then for
// version 1 the send-update switch.
template <class... TFields>
bool ReadContainerState(Tolva_Chunk_Stream& rxStream, bool& rbSendUpdate, TFields&... rxFields)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion > 1)
        return true;
    // The fold runs left to right and stops at the first failed read, so the argument order is the
    // stored order.
    if (!(xIn.Read(rxFields) && ...))
        return false;
    // Version 0 succeeds here without touching rbSendUpdate, which keeps the value it had before.
    return uVersion != 1 || xIn.ReadBool(rbSendUpdate);
}

// After the attachment's own form: under an old header a second version,
// whose value uWordsVersion says the fields follow; from header 8 on the
// fields always follow.
template <class... TFields>
bool ReadAttachmentWords(Tolva_Chunk_Stream& rxStream, uint32_t uWordsVersion, TFields&... rxFields)
{
    // Continues on the same stream where the base form ended, so it must run after the base read.
    Tolva_RecordReader xIn(rxStream);
    if (Tolva_Chunk_StaticMessages::s_iStaticMessageHeaderVersion < kiAttachmentWordsVersion)
    {
        uint32_t uVersion = 0;
        if (!xIn.Read(uVersion))
            return false;
        // A different second version means that no words are read: success, with the fields left
        // at their earlier values.
        if (uVersion != uWordsVersion)
            return true;
    }
    return (xIn.Read(rxFields) && ...);
}
} // namespace
} // namespace Tolva_StaticMessage_ObjectPayloads_Local

// Maps old bits 0, 2 and 10 to bits 16, 17 and 18 on top of 9, the value Initialise also uses;
// other old bits are dropped. Old flags 0x405 have all three set and give 0x70009, while old flags
// 0 give 9.
uint32_t Tolva_Message_PhysicalObject_ChangeAnimation::ConvertOldAnimFlags(uint32_t uOldFlags)
{
    uint32_t uFlags = 9;
    if (uOldFlags & (1u << 0))
        uFlags |= 1u << 16;
    if (uOldFlags & (1u << 2))
        uFlags |= 1u << 17;
    if (uOldFlags & (1u << 10))
        uFlags |= 1u << 18;
    return uFlags;
}

void Tolva_Message_PhysicalObject_ChangeAnimation::Initialise(Tolva_Message_PhysicalObject_ChangeAnimation& rxRecord)
{
    rxRecord.m_uAnimationHash = 0;
    rxRecord.m_uSecondHash = 0;
    rxRecord.m_uAnimFlags = 9;
    rxRecord.m_fBlendTime = 0.2f;
    rxRecord.m_uStartTimeGiven = 0;
    rxRecord.m_fStartTime = 0.0f;
    rxRecord.m_uEndTimeGiven = 0;
    rxRecord.m_fEndTime = 1.0f;
}

// Version 1 holds all eight fields; version 0 holds six words, with the two given switches packed
// into the old flags. Any other version reads no field and still returns true.
bool Tolva_Message_PhysicalObject_ChangeAnimation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_PhysicalObject_ChangeAnimation& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion == 1)
    {
        if (!xIn.Read(rxRecord.m_uAnimationHash) || !xIn.Read(rxRecord.m_uSecondHash) || !xIn.Read(rxRecord.m_uAnimFlags) ||
            !xIn.Read(rxRecord.m_fBlendTime) || !xIn.Read(rxRecord.m_uStartTimeGiven) || !xIn.Read(rxRecord.m_fStartTime) ||
            !xIn.Read(rxRecord.m_uEndTimeGiven) || !xIn.Read(rxRecord.m_fEndTime))
            return false;
    }
    else if (uVersion == 0)
    {
        uint32_t uOldFlags = 0;
        if (!xIn.Read(rxRecord.m_uAnimationHash) || !xIn.Read(rxRecord.m_uSecondHash) || !xIn.Read(uOldFlags) || !xIn.Read(rxRecord.m_fBlendTime) ||
            !xIn.Read(rxRecord.m_fStartTime) || !xIn.Read(rxRecord.m_fEndTime))
            return false;
        // Bits 30 and 31 must be taken from the old word here, as the conversion does not carry
        // them over. Old flags 0x80000001 give start 0, end 1 and animation flags 0x10009.
        rxRecord.m_uStartTimeGiven = (uOldFlags >> 30) & 1u;
        rxRecord.m_uEndTimeGiven = (uOldFlags >> 31) & 1u;
        rxRecord.m_uAnimFlags = ConvertOldAnimFlags(uOldFlags);
    }
    // Version 1 stores whole words here, of which bit 0 counts: 3 becomes 1 and 2 becomes 0. The
    // mask also applies to values left from before when the version carried nothing.
    rxRecord.m_uStartTimeGiven &= 1u;
    rxRecord.m_uEndTimeGiven &= 1u;
    return true;
}

bool Tolva_Message_TextureAnimation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TextureAnimation& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uMask, rxRecord.m_uValue, rxRecord.m_fRate);
}

// Has no version limit: the switch byte is read for any version, and version 0 has 3 more bytes to
// skip. If the skip fails, the result is false with the switch already set.
bool Tolva_Message_SetDestructible::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SetDestructible& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    return xIn.Read(uVersion) && xIn.ReadBool(rxRecord.m_bDestructible) && (uVersion != 0 || xIn.Skip(3));
}

bool Tolva_Message_TeleportEntity::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TeleportEntity& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uEntityGuid);
}

// Leaves m_acText alone, so the text has no default and its content counts only once it has been
// read.
void Tolva_Message_PlayPFXOnEntity::Initialise(Tolva_Message_PlayPFXOnEntity& rxRecord)
{
    rxRecord.m_uEffectHash = 0;
    rxRecord.m_uMarkerHash = 0;
    rxRecord.m_uAttach = 0;
}
bool Tolva_Message_PlayPFXOnEntity::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_PlayPFXOnEntity& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uEffectHash, rxRecord.m_uMarkerHash, rxRecord.m_uAttach,
                                                                          rxRecord.m_acText);
}

void Tolva_Message_ApplyForce_Linear::Initialise(Tolva_Message_ApplyForce_Linear& rxRecord)
{
    rxRecord.m_fForceX = rxRecord.m_fForceY = rxRecord.m_fForceZ = 0.0f;
    rxRecord.m_uSourceEntityGuid = Tolva_StaticMessage_ObjectPayloads_Local::kuNoGuid;
    rxRecord.m_uImpulseBlueprintHash = 0;
    rxRecord.m_fHeading = rxRecord.m_fElevation = 0.0f;
}
// Version 0 ends after the blueprint hash, version 1 adds heading and elevation, and later
// versions leave the record as it was.
bool Tolva_Message_ApplyForce_Linear::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_ApplyForce_Linear& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    if (uVersion > 1)
        return true;
    if (!xIn.Read(rxRecord.m_fForceX) || !xIn.Read(rxRecord.m_fForceY) || !xIn.Read(rxRecord.m_fForceZ) || !xIn.Read(rxRecord.m_uSourceEntityGuid) ||
        !xIn.Read(rxRecord.m_uImpulseBlueprintHash))
        return false;
    // Clears both fields itself, so a version 0 result does not depend on Initialise having run.
    if (uVersion == 0)
    {
        rxRecord.m_fHeading = rxRecord.m_fElevation = 0.0f;
        return true;
    }
    return xIn.Read(rxRecord.m_fHeading) && xIn.Read(rxRecord.m_fElevation);
}

void Tolva_Message_ApplyForce_Radial::Initialise(Tolva_Message_ApplyForce_Radial& rxRecord)
{
    rxRecord.m_uCentreEntityGuid = Tolva_StaticMessage_ObjectPayloads_Local::kuNoGuid;
    rxRecord.m_uImpulseBlueprintHash = 0;
}
bool Tolva_Message_ApplyForce_Radial::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_ApplyForce_Radial& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uCentreEntityGuid, rxRecord.m_uImpulseBlueprintHash);
}

bool Tolva_Message_TriggerEvent::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TriggerEvent& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uEventHash);
}

void Tolva_Message_PhysicalObject_LinkToParent::Initialise(Tolva_Message_PhysicalObject_LinkToParent& rxRecord)
{
    rxRecord.m_uParentGuid = Tolva_StaticMessage_ObjectPayloads_Local::kuNoGuid;
    rxRecord.m_uSecondWord = 0;
}
bool Tolva_Message_PhysicalObject_LinkToParent::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_PhysicalObject_LinkToParent& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_uParentGuid, rxRecord.m_uSecondWord);
}

// The record takes no fields from the stream, but the version word still has to be consumed. Its
// value is ignored, and false means the word itself could not be read.
bool Tolva_Message_PhysicalObject_UnlinkFromParent::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_PhysicalObject_UnlinkFromParent&)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    return xIn.Read(uVersion);
}

void Tolva_Message_Container_ChangeState::Initialise(Tolva_Message_Container_ChangeState& rxRecord)
{
    rxRecord.m_uStateHash = 0;
    rxRecord.m_bSendUpdate = false;
}
// The switch is passed first but stored last, and version 1 alone carries it.
bool Tolva_Message_Container_ChangeState::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Container_ChangeState& rxRecord)
{
    return Tolva_StaticMessage_ObjectPayloads_Local::ReadContainerState(rxStream, rxRecord.m_bSendUpdate, rxRecord.m_uStateHash);
}

void Tolva_Message_Container_ChangeStateExtended::Initialise(Tolva_Message_Container_ChangeStateExtended& rxRecord)
{
    rxRecord.m_uInputIndex = 0;
    rxRecord.m_uStateHash = 0;
    rxRecord.m_bSendUpdate = false;
}
// The input index precedes the state hash in the stored form; swapping the arguments would swap
// the two values.
bool Tolva_Message_Container_ChangeStateExtended::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Container_ChangeStateExtended& rxRecord)
{
    return Tolva_StaticMessage_ObjectPayloads_Local::ReadContainerState(rxStream, rxRecord.m_bSendUpdate, rxRecord.m_uInputIndex, rxRecord.m_uStateHash);
}

void Tolva_Message_Container_ChangeStateMultipleInputs::Initialise(Tolva_Message_Container_ChangeStateMultipleInputs& rxRecord)
{
    std::memset(rxRecord.m_auStateHashes, 0, sizeof(rxRecord.m_auStateHashes));
    rxRecord.m_bSendUpdate = false;
}
// The hashes go in as a single field, so they all come before the switch in the stored form.
bool Tolva_Message_Container_ChangeStateMultipleInputs::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream,
                                                                            Tolva_Message_Container_ChangeStateMultipleInputs& rxRecord)
{
    return Tolva_StaticMessage_ObjectPayloads_Local::ReadContainerState(rxStream, rxRecord.m_bSendUpdate, rxRecord.m_auStateHashes);
}

// Versions 0 and 1 carry the hash. A later version succeeds with the hash unread, and the derived
// readers then go on to their own words from that position.
bool Tolva_Msg_Attachment::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Msg_Attachment& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    if (!xIn.Read(uVersion))
        return false;
    return uVersion > 1 || xIn.Read(rxRecord.m_uAttachmentHash);
}

void Tolva_Msg_Attachment_Create::Initialise(Tolva_Msg_Attachment_Create& rxRecord)
{
    Tolva_Msg_Attachment::Initialise(rxRecord);
    rxRecord.m_uAttachWord = 0;
    rxRecord.m_uAttachmentBlueprintHash = 0;
}
// The base form must come first, and && stops if it fails. Under a header below 8, a second
// version of 1 brings both words and any other value none; from 8 on both words follow directly.
bool Tolva_Msg_Attachment_Create::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Msg_Attachment_Create& rxRecord)
{
    return Tolva_Msg_Attachment::ReadFromChunkStream(rxStream, rxRecord) &&
           Tolva_StaticMessage_ObjectPayloads_Local::ReadAttachmentWords(rxStream, 1u, rxRecord.m_uAttachWord, rxRecord.m_uAttachmentBlueprintHash);
}

void Tolva_Msg_Attachment_Container_ChangeState::Initialise(Tolva_Msg_Attachment_Container_ChangeState& rxRecord)
{
    Tolva_Msg_Attachment::Initialise(rxRecord);
    rxRecord.m_uStateHash = 0;
}
// Expects 0 as the second version under an old header, where Tolva_Msg_Attachment_Create expects
// 1.
bool Tolva_Msg_Attachment_Container_ChangeState::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Msg_Attachment_Container_ChangeState& rxRecord)
{
    return Tolva_Msg_Attachment::ReadFromChunkStream(rxStream, rxRecord) &&
           Tolva_StaticMessage_ObjectPayloads_Local::ReadAttachmentWords(rxStream, 0u, rxRecord.m_uStateHash);
}

// The version is consumed but not checked, so the group is read whatever the version.
bool Tolva_Message_InstanceGroup::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_InstanceGroup& rxRecord)
{
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVersion = 0;
    return xIn.Read(uVersion) && xIn.Read(rxRecord.m_uGroup);
}

void Tolva_Message_DynamicLight_Fade::Initialise(Tolva_Message_DynamicLight_Fade& rxRecord)
{
    rxRecord.m_afTarget[0] = rxRecord.m_afTarget[1] = rxRecord.m_afTarget[2] = 0.0f;
    rxRecord.m_fFirstTarget = rxRecord.m_fSecondTarget = rxRecord.m_fFadeTime = 0.0f;
    rxRecord.m_uFadeFlags = 0;
}
// m_afTarget goes in as one field, so its floats come first in the stored form, ahead of the two
// single targets, the fade time and the flags.
bool Tolva_Message_DynamicLight_Fade::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_DynamicLight_Fade& rxRecord)
{
    return Tolva_StaticMessage_PayloadReading::ReadVersionZeroFields(rxStream, rxRecord.m_afTarget, rxRecord.m_fFirstTarget, rxRecord.m_fSecondTarget,
                                                                          rxRecord.m_fFadeTime, rxRecord.m_uFadeFlags);
}
