#pragma once
// Payload records of the static messages that drive what the player sees and
// hears: cutscenes, camera shakes, full-screen effects, sound-mixer presets,
// dialogue, the video recorder and menus. Each record's bytes are the engine
// message's payload; the static_asserts in the .cpp pin widths and offsets.
//
// Records have Initialise / ReadFromChunkStream (a u32 version, then the
// fields that version carries; false when cut short). Unless a record says
// otherwise, version 0 carries every field in offset order and any other
// version carries nothing.
//
// Threads: those of the registry's readers (see Tolva_StaticMessageNode.h).
#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_StaticMessage;

// One word (u32, i32 or f32) whose default is 0.
template <class TValue>
struct Tolva_StaticMessage_SingleValue
{
    TValue m_xValue;   // default 0

    static void Initialise(Tolva_StaticMessage_SingleValue& rxRecord) { rxRecord.m_xValue = TValue(0); }
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage_SingleValue& rxRecord);
};

// 19: start the cutscene at the time.
struct Tolva_Message_ActivateCutsceneWithTime : Tolva_StaticMessage_SingleValue<float> {};
// 22 and 23: cutscene controller event.
struct Tolva_Message_CutsceneEventID : Tolva_StaticMessage_SingleValue<int32_t> {};
// 84: cutscene camera hash.
struct Tolva_Message_Cutscene_SetCamera : Tolva_StaticMessage_SingleValue<uint32_t> {};
// 73: dialogue from an instance.
struct Tolva_Message_Dialogue_TriggerFromInstance : Tolva_StaticMessage_SingleValue<uint32_t> {};
// 115: an active dialogue controller plays the line with that hash.
struct Tolva_Message_Dialogue_TriggerLine : Tolva_StaticMessage_SingleValue<uint32_t> {};
// 159: video-recorder stop.
struct Tolva_Message_DVR_Recording_Stop : Tolva_StaticMessage_SingleValue<uint32_t> {};
// Menu activation (sent by code, not stored in levels).
struct Tolva_Message_GUIMenu_Activate : Tolva_StaticMessage_SingleValue<uint32_t> {};

// 118 starts the blueprint's shake for the source guid, 119 stops it.
struct Tolva_Message_CameraShake
{
    uint32_t m_uBlueprintHash;   // default 0
    uint32_t m_uSourceGuid;      // default 999

    static void Initialise(Tolva_Message_CameraShake& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_CameraShake& rxRecord);
};

// 39: full-screen effect template with two values.
struct Tolva_Message_SetNewFSFX
{
    static constexpr unsigned short kusMessageID = 39;
    uint32_t m_uTemplateHash;   // default 0
    float m_fValue;
    float m_fSecondValue;

    static void Initialise(Tolva_Message_SetNewFSFX& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SetNewFSFX& rxRecord);
};

// 33: the older full-screen effect message. Reading it turns the message
// into a 39 holding the stored hash (version 0; any other version gives 0),
// the value 1.0 and the second value 0.
struct Tolva_Message_SetFSFX
{
    static constexpr bool kbRewritesMessage = true;
    uint8_t m_ucUnused;

    static void Initialise(Tolva_StaticMessage&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage& rxMessage);
};

// 40, 90 and 91: sound-mixer preset with a time (90 queues it, 91 removes it).
struct Tolva_Message_SoundMixerPreset
{
    uint32_t m_uPresetHash;   // default 0
    float m_fTime;            // default -1

    static void Initialise(Tolva_Message_SoundMixerPreset& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SoundMixerPreset& rxRecord);
};

// 74 and 75: dialogue line playback.
struct Tolva_Message_Dialogue_PlayLine
{
    uint32_t m_uFirstHash;    // default 0
    uint32_t m_uSecondHash;   // default 0

    static void Initialise(Tolva_Message_Dialogue_PlayLine& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Dialogue_PlayLine& rxRecord);
};

// 108: enables or disables the line (every line for hash 0). Stored: every
// version carries the hash and the switch; version 0 then 3 padding bytes.
struct Tolva_Message_Dialogue_ToggleLine
{
    uint32_t m_uLineHash;   // default 0
    bool m_bEnabled;        // default true
    uint8_t m_aucPadding[3];

    static void Initialise(Tolva_Message_Dialogue_ToggleLine& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Dialogue_ToggleLine& rxRecord);
};

// 109: interrupts the playing line. Stored: versions 0 and 1 carry the
// switch; version 0 then 3 padding bytes.
struct Tolva_Message_Dialogue_Interrupt
{
    bool m_bInterrupt;   // default false

    static void Initialise(Tolva_Message_Dialogue_Interrupt& rxRecord) { rxRecord.m_bInterrupt = false; }
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Dialogue_Interrupt& rxRecord);
};
