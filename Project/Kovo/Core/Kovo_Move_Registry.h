#pragma once
// Kovo_Move_Registry: the move descriptions the AI may play, by move hash.
// A description node creates, reads, writes and applies a move's extra
// parameter data; the registry owns its nodes. The game fills its own
// registry (made through Kovo_System::CreateMoveRegistry).
//
// Threads: filled while a level loads; read on the main thread.
#include <map>

class Tolva_Chunk_Stream;

struct Tolva_Msg_Move;

class Kovo_Move_DescNode
{
public:
    virtual ~Kovo_Move_DescNode() = default;
    // The move's start message (message 199's payload): its size in bytes
    // (at least the 8-byte header), a new one made with ::operator new of
    // that size (its owner frees it with ::operator delete; null when it
    // cannot be made), and its stored form: the byte count the description
    // writes, the write and the read (false when the data cannot be read).
    virtual unsigned int GetSizeOfMoveMessage() const { return 8u; }
    virtual Tolva_Msg_Move* CreateMoveMessage() const;
    virtual unsigned int GetSizeOfChunkData(Tolva_Msg_Move const&) const { return 0u; }
    virtual void WriteToChunkStream(Tolva_Msg_Move const&, Tolva_Chunk_Stream&) const {}
    virtual bool ReadFromChunkStream(Tolva_Msg_Move&, Tolva_Chunk_Stream&) const { return true; }
    // The move's extra data: made, read and written as one record.
    virtual void* CreateExtraData() const { return nullptr; }
    virtual void DestroyExtraData(void*) const {}
    virtual bool ReadExtraData(Tolva_Chunk_Stream&, void*) const { return true; }
    virtual void WriteExtraData(Tolva_Chunk_Stream&, void const*) const {}
};

class Kovo_Move_Registry
{
public:
    virtual ~Kovo_Move_Registry() { Clear(); }
    // Destroys every description and empties the table, ready for a new set.
    virtual void AddMoves() { Clear(); }
    // Takes the node; false (node destroyed) for hash 0 or a hash held already.
    bool AddMoveDescNode(unsigned int uMoveHash, Kovo_Move_DescNode* pxNode);
    Kovo_Move_DescNode const* GetMoveDescNodeByHash(unsigned int uMoveHash) const;
    unsigned int GetNumMoves() const { return static_cast<unsigned int>(m_xMoves.size()); }
    void Clear();

private:
    std::map<unsigned int, Kovo_Move_DescNode*> m_xMoves;
};
