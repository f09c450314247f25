#pragma once
// Tolva_Chunk_StaticMessages: "SMSG" (version 9 and later), the level's static
// message blocks. The extended header word is the block count; the payload is
// that many Tolva_StaticMessageBlock records, which fill the static message
// handler's table in order. A damaged chunk leaves the table as it was.
//
//   Tolva_Chunk_StaticMessages::Create(xStream, axBlocks, uNumBlocks);
//
// Every static message record (in these blocks and in the blocks that
// cutscenes and dialogue events carry) is read by
// ReadSingleMessageFromChunkStream with its block's message version (mv):
// u16 type, u16 data length L, u32 target guid, f32 delay, f32 probability,
// u32 extra word (mv >= 6), skipped bytes when asked (4 before mv 10, 8 from
// mv 10), u32 stored payload size S (mv >= 11 and L not 0; before mv 11 S is L
// rounded up to a multiple of 4), then S payload bytes, read by the type's
// registry node (Tolva_StaticMessage_System::GetMessageNode).
//
// Tolva_Chunk_StaticMessages_InGame: "SMGM" (version 2), the pending delayed
// static messages of a save: i32 count (at most the queue's 100), then that
// many Tolva_DelayedStaticMessage records. Writing puts the pending entries
// and then those due but not sent yet; reading replaces the queue by them, all
// pending. Saves write and read it themselves; level archives do not carry it.
//
//   Tolva_Chunk_StaticMessages_InGame::Create(xSaveBlock);   // nothing when none are pending
//
// Threads: main thread only.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_SaveBlock_Base;
class Tolva_StaticMessage;
class Tolva_StaticMessageBlock;

class Tolva_Chunk_StaticMessages
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SMSG");
    static constexpr int kiOldestVersion = 9;
    static constexpr unsigned int kuHeaderSize = 20;
    // Smallest stored block: its four header words.
    static constexpr unsigned int kuMinBlockSize = 16;

    // The message version this engine writes.
    static constexpr int GetCurrentMaskedVersion() { return 11; }
    // The chunk version while a chunk is read, then the message version the
    // last message was read with (payload readers consult it).
    static int s_iStaticMessageHeaderVersion;

    static void RegisterHandlers();
    // False (console line, the handler's table unchanged) for a version
    // before 9, a block count beyond the bytes or a damaged block.
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessageBlock const* pxBlocks, unsigned int uNumBlocks);

    // One message record of message version iMessageVersion into the
    // message. False when it is cut short, its payload size runs past the
    // data or its node finds the payload damaged; the message is then
    // unusable (the caller discards it).
    static bool ReadSingleMessageFromChunkStream(int iMessageVersion, Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage* pxMessage,
                                                 bool bSkipExtraBytes);
    // One record of the current message version, without extra bytes; the
    // payload is stored as the message holds it.
    static void WriteSingleMessageToChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_StaticMessage const& rxMessage);
    // Bytes the smallest record of that message version takes.
    static unsigned int GetMinStoredMessageSize(int iMessageVersion, bool bSkipExtraBytes);
};

class Tolva_Chunk_StaticMessages_InGame
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SMGM");
    static constexpr int kiVersion = 2;
    static constexpr unsigned int kuHeaderSize = 16;
    // Smallest stored message: the fixed fields without data.
    static constexpr unsigned int kuMinMessageSize = 28;

    // False (console line, no message kept) for another version, a count
    // beyond the bytes or a damaged message.
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The same over a whole chunk in memory, header first (uSize bytes).
    static bool Process(char const* pcChunk, unsigned int uSize);
    static void Create(Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_SaveBlock_Base& rxBlock);
};
