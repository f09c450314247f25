#pragma once
// Payload records of the static messages that steer AI-driven entities:
// gamescene messages and the behaviour-tree switch. Physical objects and
// containers pass them on to their brain. Each record's bytes are the engine
// message's payload; the static_asserts in the .cpp pin widths and offsets.
//
// Records have Initialise / ReadFromChunkStream (a u32 version, then the
// fields that version carries; false when cut short) and, where a newest
// stored form is written, WriteToChunkStream. Records with switches that are
// taken from a message's raw payload have FromPayload. Unless a record says
// otherwise, version 0 carries every field in offset order and any other
// version carries nothing.
//
// Threads: those of the registry's readers (see Tolva_StaticMessageNode.h).
#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_StaticMessage;

// 58: search a path to the node.
struct Kovo_Msg_GS2_Pathfind_To_Node
{
    uint32_t m_uNodeGuid;   // default 999

    static void Initialise(Kovo_Msg_GS2_Pathfind_To_Node& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Pathfind_To_Node& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Pathfind_To_Node const& rxRecord);
};

// 66: mode 2 adds the node to those not stopped at, 3 clears them, 0 and 1
// set a switch each.
struct Kovo_Msg_GS2_Dont_Stop_At_Node
{
    int32_t m_iMode;        // no default
    uint32_t m_uNodeGuid;   // default 999

    static void Initialise(Kovo_Msg_GS2_Dont_Stop_At_Node& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Dont_Stop_At_Node& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Dont_Stop_At_Node const& rxRecord);
};

// 67: gamescene node parameters. Stored: versions 0 and 1 carry every field
// (the switch as one byte); version 0 then 3 more bytes.
struct Kovo_Msg_GS2_Set_Node_Params
{
    int32_t m_iFirstValue;
    bool m_bSwitch;
    uint8_t m_aucPadding[3];
    uint32_t m_uWord;
    int32_t m_iSecondValue;
    float m_fFirstFloat;
    float m_fSecondFloat;

    static void Initialise(Kovo_Msg_GS2_Set_Node_Params&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Set_Node_Params& rxRecord);
    // From a message's payload bytes (see
    // Tolva_StaticMessage_PayloadReading::FromPayload): any switch byte but 0
    // is on.
    static void FromPayload(void const* pPayload, Kovo_Msg_GS2_Set_Node_Params& rxRecord);
};

// 99: take the link.
struct Kovo_Msg_GS2_Take_Link
{
    uint32_t m_uLinkGuid;   // default 999

    static void Initialise(Kovo_Msg_GS2_Take_Link& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Take_Link& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Take_Link const& rxRecord);
};

// 101: leave the gamescene. Stored: versions from 1000 carry the switch;
// 1000 then 3 padding bytes. The newest form is 1001.
struct Kovo_Msg_GS2_ExitGamescene
{
    static constexpr uint32_t kuVersion = 1001;
    bool m_bSwitch;   // default false

    static void Initialise(Kovo_Msg_GS2_ExitGamescene& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_ExitGamescene& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_ExitGamescene const& rxRecord);
};

// 102: gamescene link weights; the payload is as long as its stored form: a
// u32 count, then from offset 4 entries of 12 bytes. Stored: version 1 holds
// the entries as in the payload; version 0 a word that is dropped, the count
// and 9-byte entries (no padding), of which only those that end within the
// payload are kept (the count says how many were kept).
struct Kovo_Msg_GS2_Set_Link_Weight
{
    static constexpr bool kbSizedByStoredLength = true;
    static constexpr uint32_t kuVersion = 1;

    struct Entry
    {
        uint32_t m_uLinkHash;
        bool m_bEnabled;
        uint8_t m_aucPadding[3];
        float m_fWeight;
    };
    uint32_t m_uCount;   // default 0; entries follow in the payload

    // How many entries the message's payload holds room for.
    static uint32_t GetCapacity(Tolva_StaticMessage const& rxMessage);

    static void Initialise(Tolva_StaticMessage& rxMessage);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage& rxMessage);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage const& rxMessage);
};

// 103: animation change in the gamescene.
struct Kovo_Msg_GS2_Anim_Change
{
    uint32_t m_uAnimationHash;

    static void Initialise(Kovo_Msg_GS2_Anim_Change&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Anim_Change& rxRecord);
};

// 105: use the node. Stored forms depend on the static-message header
// version; the newest is version 3.
struct Kovo_Msg_GS2_Use_Node
{
    static constexpr uint32_t kuVersion = 3;
    uint32_t m_uNodeGuid;   // default 999
    bool m_bFirstSwitch;    // default false
    bool m_bSecondSwitch;   // default false
    uint8_t m_aucPadding[2];

    static void Initialise(Kovo_Msg_GS2_Use_Node& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Use_Node& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_GS2_Use_Node const& rxRecord);
    // From a message's payload bytes (see
    // Tolva_StaticMessage_PayloadReading::FromPayload): any switch byte but 0
    // is on.
    static void FromPayload(void const* pPayload, Kovo_Msg_GS2_Use_Node& rxRecord);
};

// 122: mode 1 replaces the brain's behaviours with the tree, 0 pushes it.
struct Kovo_Msg_BT_Set_Behaviour_Tree
{
    int32_t m_iMode;
    uint32_t m_uTreeHash;   // default 0

    static void Initialise(Kovo_Msg_BT_Set_Behaviour_Tree& rxRecord);
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Kovo_Msg_BT_Set_Behaviour_Tree& rxRecord);
};
