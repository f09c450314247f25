#pragma once
// Payload records of the static messages that change game state: console
// variables and commands, objective timers, markers and texts, reward
// events, spawners and property expressions. Each record's bytes are the
// engine message's payload; the static_asserts in the .cpp pin widths and
// offsets.
//
// Records have Initialise / ReadFromChunkStream (a u32 version, then the
// fields that version carries; false when cut short) and, where a newest
// stored form is written, WriteToChunkStream. Unless a record says
// otherwise, version 0 carries every field in offset order and any other
// version carries nothing.
//
// Threads: those of the registry's readers (see Tolva_StaticMessageNode.h).
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_PresentationPayloads.h"

#include <cstdint>

class Tolva_Any_Expression;
class Tolva_Chunk_Stream;
class Tolva_StaticMessage;

// 88: operation (its lowest byte: 0 set, 1 add, 2 multiply, 3 toggle) on
// the console variable with the value.
struct Tolva_Message_Change_ConsoleVar
{
    int32_t m_iOperation;   // default 0
    float m_fValue;         // default 0

    static void Initialise(Tolva_Message_Change_ConsoleVar& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Change_ConsoleVar& rxRecord);
};

// A console command carried by network message 63. Stored: version 1 holds
// the word and the command as a chunk-stream string (cut to 63 characters).
struct Tolva_Message_Execute_ConsoleCmd
{
    static constexpr unsigned int kuMaxCommandBytes = 64;
    uint32_t m_uWord;                          // default 0
    char m_acCommand[kuMaxCommandBytes];       // default empty

    // Commands are not run from messages: does nothing, answers false.
    bool Execute() const { return false; }

    static void Initialise(Tolva_Message_Execute_ConsoleCmd& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Execute_ConsoleCmd& rxRecord);
};

// 146: adds seconds to the objective's running timer.
struct Tolva_Message_Objective_AdjustTimer : Tolva_StaticMessage_SingleValue<float> {};
// 147: the objective timer's speed.
struct Tolva_Message_Objective_SetTimerSpeed : Tolva_StaticMessage_SingleValue<float> {};
// 148: adds seconds to the objective's time limit.
struct Tolva_Message_Objective_AdjustTimeLimit : Tolva_StaticMessage_SingleValue<float> {};

// 149: attaches the objective marker to the entity.
struct Tolva_Message_Objective_AttachMarkerToEntity
{
    uint32_t m_uEntityGuid;   // default 999

    static void Initialise(Tolva_Message_Objective_AttachMarkerToEntity& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Objective_AttachMarkerToEntity& rxRecord);
};

// 154: the objective's two text hashes.
struct Tolva_Message_Objective_UpdateText : Tolva_Message_Dialogue_PlayLine {};

// 140: reward event with a value. Stored: versions 0 and 1 hold the hash and
// the value (version 0 as a u32 of the same bits).
struct Tolva_Message_TriggerRewardEvent
{
    uint32_t m_uEventHash;   // default 0
    int32_t m_iValue;        // default 0

    static void Initialise(Tolva_Message_TriggerRewardEvent& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_TriggerRewardEvent& rxRecord);
};

// 121 (the engine's row; the game may replace it): spawn request. The first
// switch lets a spawn point go beyond its in-play limit, the second lets an
// inactive spawn controller spawn. Stored versions 0 to 6 carry more fields
// each; the newest is 6.
struct Tolva_Message_Spawn
{
    static constexpr uint32_t kuVersion = 6;
    uint32_t m_auWords[3];   // default 0
    uint32_t m_uGuid;        // default 999
    bool m_bFirstSwitch;     // default false
    bool m_bSecondSwitch;    // default false
    uint8_t m_aucPadding[2];

    static void Initialise(Tolva_Message_Spawn& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Spawn& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_Spawn const& rxRecord);
};

// 135 and 136: a spawner limit, set or (relative not 0) changed by the
// amount. Stored: version 0 the amount, version 1 relative and amount.
struct Tolva_Message_SpawnLimit
{
    static constexpr uint32_t kuVersion = 1;
    static constexpr int32_t kiMaxLimit = 9999;
    int32_t m_iRelative;   // default 0
    int32_t m_iAmount;

    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SpawnLimit& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Message_SpawnLimit const& rxRecord);
};
// 135: the in-play limit (amount default 1; a changed limit stays in 1..9999).
struct Tolva_Message_SetMaxInPlay : Tolva_Message_SpawnLimit
{
    static void Initialise(Tolva_Message_SetMaxInPlay& rxRecord);
    int32_t GetNewLimit(int32_t iCurrentLimit) const;
};
// 136: the spawn limit (amount default 0; a changed limit below 0 becomes
// -1, no limit; at most 9999).
struct Tolva_Message_SetMaxToSpawn : Tolva_Message_SpawnLimit
{
    static constexpr int32_t kiNoLimit = -1;
    static void Initialise(Tolva_Message_SetMaxToSpawn& rxRecord);
    int32_t GetNewLimit(int32_t iCurrentLimit) const;
};

// 150: an expression the receiving server entity evaluates. The payload is
// the expression in its chunk-stream form; a message without a payload
// carries none. Stored: version 1 the expression; version 0 the expression
// padded to 4 bytes, its stored length counting the version word.
struct Tolva_Message_Expression
{
    static constexpr bool kbSizedByStoredLength = true;
    static constexpr uint32_t kuVersion = 1;
    uint32_t m_uFirstWord;

    static void Initialise(Tolva_StaticMessage&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage& rxMessage);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage const& rxMessage);
    // Replaces the payload with the expression's chunk-stream form; false
    // (payload unchanged) when that form is too long for a payload.
    static bool UpdateMessageWithExpression(Tolva_StaticMessage& rxMessage, Tolva_Any_Expression const& rxExpression);
    // The expression the payload holds; false when it holds none or a damaged one.
    static bool ReadExpression(Tolva_StaticMessage const& rxMessage, Tolva_Any_Expression& rxExpression);
};
