#pragma once
// Payload records of the static messages aimed at physical objects and what
// hangs on them: animation changes, texture animation, destructibility,
// particle effects, forces, trigger events, parenting, container states,
// attachments, instance groups and dynamic-light fades. As with the trigger
// records (Tolva_StaticMessage_TriggerPayloads.h), a record's bytes are the
// engine message's payload; the static_asserts pin the sizes.
//
// Each record has Initialise(record) (its defaults; fields without one are
// left as they are) and ReadFromChunkStream(stream, record) (a u32 version,
// then what that version carries; false when cut short). Unless a record
// says otherwise, version 0 carries every field in offset order and any
// other version nothing.
//
// Threads: those of the registry's readers (see Tolva_StaticMessageNode.h).
#include <cstdint>

class Tolva_Chunk_Stream;

// 8: the object's animation changes. Stored: version 1 carries every field;
// version 0 carries old flags (converted, bits 30 and 31 giving the two
// switches) and no switches.
struct Tolva_Message_PhysicalObject_ChangeAnimation
{
    uint32_t m_uAnimationHash;    // default 0
    uint32_t m_uSecondHash;       // default 0
    uint32_t m_uAnimFlags;        // default 9
    float m_fBlendTime;           // default 0.2 s
    uint32_t m_uStartTimeGiven;   // 0 or 1, default 0
    float m_fStartTime;           // 0 to 1 of the animation, default 0
    uint32_t m_uEndTimeGiven;     // 0 or 1, default 0
    float m_fEndTime;             // 0 to 1 of the animation, default 1

    // Version 0 flags as today's: always bits 0 and 3; old bit 0 becomes
    // bit 16, old bit 2 bit 17 and old bit 10 bit 18.
    static uint32_t ConvertOldAnimFlags(uint32_t uOldFlags);
    static void Initialise(Tolva_Message_PhysicalObject_ChangeAnimation& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_PhysicalObject_ChangeAnimation& rxRecord);
};

// 26: mask bit 0 takes the value, bit 1 the rate.
struct Tolva_Message_TextureAnimation
{
    uint32_t m_uMask, m_uValue;   // no defaults
    float m_fRate;

    static void Initialise(Tolva_Message_TextureAnimation&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TextureAnimation& rxRecord);
};

// 38. Stored: every version carries the switch; version 0 then 3 padding bytes.
struct Tolva_Message_SetDestructible
{
    bool m_bDestructible;   // default false

    static void Initialise(Tolva_Message_SetDestructible& rxRecord) { rxRecord.m_bDestructible = false; }
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SetDestructible& rxRecord);
};

// 83: a teleporter request for the entity.
struct Tolva_Message_TeleportEntity
{
    uint32_t m_uEntityGuid;   // default 999

    static void Initialise(Tolva_Message_TeleportEntity& rxRecord) { rxRecord.m_uEntityGuid = 999; }
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TeleportEntity& rxRecord);
};

// 94: an effect at a marker (the object's position for marker 0), following
// the object when attach bit 0 is set.
struct Tolva_Message_PlayPFXOnEntity
{
    uint32_t m_uEffectHash;   // default 0
    uint32_t m_uMarkerHash;   // default 0
    uint32_t m_uAttach;       // default 0
    char m_acText[16];        // no default

    static void Initialise(Tolva_Message_PlayPFXOnEntity& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_PlayPFXOnEntity& rxRecord);
};

// 116. Stored: version 1 carries every field, version 0 the first five
// (heading and elevation 0).
struct Tolva_Message_ApplyForce_Linear
{
    float m_fForceX, m_fForceY, m_fForceZ;   // default 0
    uint32_t m_uSourceEntityGuid;            // default 999
    uint32_t m_uImpulseBlueprintHash;        // default 0
    float m_fHeading, m_fElevation;          // radians, default 0

    static void Initialise(Tolva_Message_ApplyForce_Linear& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_ApplyForce_Linear& rxRecord);
};

// 117: a radial impulse around the centre entity.
struct Tolva_Message_ApplyForce_Radial
{
    uint32_t m_uCentreEntityGuid;       // default 999
    uint32_t m_uImpulseBlueprintHash;   // default 0

    static void Initialise(Tolva_Message_ApplyForce_Radial& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_ApplyForce_Radial& rxRecord);
};

// 130.
struct Tolva_Message_TriggerEvent
{
    uint32_t m_uEventHash;   // no default

    static void Initialise(Tolva_Message_TriggerEvent&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TriggerEvent& rxRecord);
};

// 151 and 153 (153 with the receiver's extra switch).
struct Tolva_Message_PhysicalObject_LinkToParent
{
    uint32_t m_uParentGuid;   // default 999
    uint32_t m_uSecondWord;   // default 0

    static void Initialise(Tolva_Message_PhysicalObject_LinkToParent& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_PhysicalObject_LinkToParent& rxRecord);
};

// 152: no fields; the stored form is the version alone.
struct Tolva_Message_PhysicalObject_UnlinkFromParent
{
    uint8_t m_ucUnused;

    static void Initialise(Tolva_Message_PhysicalObject_UnlinkFromParent&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_PhysicalObject_UnlinkFromParent& rxRecord);
};

// 106, 110 and 120. Stored: versions 0 and 1 carry the hashes (and the
// index); version 1 then the send-update switch.
struct Tolva_Message_Container_ChangeState
{
    uint32_t m_uStateHash;   // default 0
    bool m_bSendUpdate;      // default false
    uint8_t m_aucPadding[3];

    static void Initialise(Tolva_Message_Container_ChangeState& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Container_ChangeState& rxRecord);
};
struct Tolva_Message_Container_ChangeStateExtended
{
    uint32_t m_uInputIndex;   // default 0
    uint32_t m_uStateHash;    // default 0
    bool m_bSendUpdate;       // default false
    uint8_t m_aucPadding[3];

    static void Initialise(Tolva_Message_Container_ChangeStateExtended& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Container_ChangeStateExtended& rxRecord);
};
struct Tolva_Message_Container_ChangeStateMultipleInputs
{
    static constexpr unsigned int kuNumInputs = 8;
    uint32_t m_auStateHashes[kuNumInputs];   // default 0
    bool m_bSendUpdate;                      // default false
    uint8_t m_aucPadding[3];

    static void Initialise(Tolva_Message_Container_ChangeStateMultipleInputs& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Container_ChangeStateMultipleInputs& rxRecord);
};

// 124 destroys, 125 detaches, 126 hides, 127 unhides the attachment with that
// hash; 155 unhides or creates the attachment the blueprint hash names.
// Stored: versions 0 and 1 carry the hash.
struct Tolva_Msg_Attachment
{
    uint32_t m_uAttachmentHash;   // default 0

    static void Initialise(Tolva_Msg_Attachment& rxRecord) { rxRecord.m_uAttachmentHash = 0; }
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Msg_Attachment& rxRecord);
};
struct Tolva_Msg_Attachment_Destroy : Tolva_Msg_Attachment {};
struct Tolva_Msg_Attachment_Detach : Tolva_Msg_Attachment {};
struct Tolva_Msg_Attachment_Hide : Tolva_Msg_Attachment {};
struct Tolva_Msg_Attachment_Unhide : Tolva_Msg_Attachment {};
struct Tolva_Msg_Attachment_Create_Or_Reattach : Tolva_Msg_Attachment {};

// 123: creates the attachment from the blueprint (nothing for blueprint 0).
// Stored: the attachment's form; then, under a message header version of 8
// or more, the two words; below 8, a second version W and for W 1 the words.
struct Tolva_Msg_Attachment_Create : Tolva_Msg_Attachment
{
    uint32_t m_uAttachWord;               // default 0
    uint32_t m_uAttachmentBlueprintHash;  // default 0

    static void Initialise(Tolva_Msg_Attachment_Create& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Msg_Attachment_Create& rxRecord);
};

// 128. Stored: the attachment's form; then, under a header version of 8 or
// more, the state hash; below 8, a second version W and for W 0 the hash.
struct Tolva_Msg_Attachment_Container_ChangeState : Tolva_Msg_Attachment
{
    uint32_t m_uStateHash;   // default 0

    static void Initialise(Tolva_Msg_Attachment_Container_ChangeState& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Msg_Attachment_Container_ChangeState& rxRecord);
};

// 164 sets and 165 clears the group's bit (low 5 bits) in the instance
// controller's mask. Stored: every version carries the group number.
struct Tolva_Message_InstanceGroup
{
    uint32_t m_uGroup;   // default 0

    static void Initialise(Tolva_Message_InstanceGroup& rxRecord) { rxRecord.m_uGroup = 0; }
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_InstanceGroup& rxRecord);
};

// 85: the light fades towards the vector (flags bit 0), the first target
// (bit 1), the second (bit 2), over the fade time.
struct Tolva_Message_DynamicLight_Fade
{
    float m_afTarget[3];            // default 0
    float m_fFirstTarget, m_fSecondTarget, m_fFadeTime;   // default 0
    uint32_t m_uFadeFlags;          // default 0

    static void Initialise(Tolva_Message_DynamicLight_Fade& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_DynamicLight_Fade& rxRecord);
};

static_assert(sizeof(Tolva_Message_PhysicalObject_ChangeAnimation) == 32);
static_assert(sizeof(Tolva_Message_TextureAnimation) == 12);
static_assert(sizeof(Tolva_Message_SetDestructible) == 1);
static_assert(sizeof(Tolva_Message_TeleportEntity) == 4);
static_assert(sizeof(Tolva_Message_PlayPFXOnEntity) == 28);
static_assert(sizeof(Tolva_Message_ApplyForce_Linear) == 28);
static_assert(sizeof(Tolva_Message_ApplyForce_Radial) == 8);
static_assert(sizeof(Tolva_Message_TriggerEvent) == 4);
static_assert(sizeof(Tolva_Message_PhysicalObject_LinkToParent) == 8);
static_assert(sizeof(Tolva_Message_PhysicalObject_UnlinkFromParent) == 1);
static_assert(sizeof(Tolva_Message_Container_ChangeState) == 8);
static_assert(sizeof(Tolva_Message_Container_ChangeStateExtended) == 12);
static_assert(sizeof(Tolva_Message_Container_ChangeStateMultipleInputs) == 36);
static_assert(sizeof(Tolva_Msg_Attachment_Unhide) == 4);
static_assert(sizeof(Tolva_Msg_Attachment_Create) == 12);
static_assert(sizeof(Tolva_Msg_Attachment_Container_ChangeState) == 8);
static_assert(sizeof(Tolva_Message_InstanceGroup) == 4);
static_assert(sizeof(Tolva_Message_DynamicLight_Fade) == 28);
