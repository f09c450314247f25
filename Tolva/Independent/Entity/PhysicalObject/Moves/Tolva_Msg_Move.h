#pragma once
// Tolva_Msg_Move: the payload of the move messages (199 start, 200 aborted,
// 201 finished). The first 8 bytes are fixed: the move identifier, a flags
// word and a spare word; a move may append its own start data after them
// (Tolva_Move_AnimTemplateAnim does). Message 202 (a chain of moves ended)
// carries two words of its own, Tolva_Msg_MoveChainComplete.
//
// Chunk form (12 bytes): u32 0, move identifier, flags (u16), spare (u16).
//
// Threads: any; a payload belongs to one thread at a time.
#include <cstdint>
#include <cstring>

class Tolva_Chunk_Stream;

struct Tolva_Msg_Move
{
    static constexpr unsigned short kusMsgStart = 199;
    static constexpr unsigned short kusMsgAbort = 200;
    static constexpr unsigned short kusMsgFinished = 201;
    static constexpr unsigned short kusMsgChainComplete = 202;
    static constexpr unsigned int kuHeaderBytes = 8;
    static constexpr unsigned int kuChunkBytes = 12;

    static constexpr uint16_t kuIgnoredByOwner = 0x0001;
    static constexpr uint16_t kuForceAbort = 0x0002;
    static constexpr uint16_t kuAnimationLayer = 0x0004;

    unsigned int m_uMoveID = 0;
    uint16_t m_uFlags = 0;
    uint16_t m_uSpare = 0;

    void SetIgnoredByOwner(bool bOn) { SetFlag(kuIgnoredByOwner, bOn); }
    void SetForceAbort(bool bOn) { SetFlag(kuForceAbort, bOn); }
    void SetAnimationLayerFlag(bool bOn) { SetFlag(kuAnimationLayer, bOn); }
    bool IsIgnoredByOwner() const { return (m_uFlags & kuIgnoredByOwner) != 0; }
    bool IsForceAbort() const { return (m_uFlags & kuForceAbort) != 0; }
    bool HasAnimationLayerFlag() const { return (m_uFlags & kuAnimationLayer) != 0; }

    // The header of a payload; false (rxOut untouched) when it is shorter
    // than the 8 fixed bytes or null.
    static bool Read(void const* pData, unsigned int uSize, Tolva_Msg_Move& rxOut)
    {
        if (!pData || uSize < kuHeaderBytes)
            return false;
        std::memcpy(&rxOut.m_uMoveID, pData, 4);
        std::memcpy(&rxOut.m_uFlags, static_cast<unsigned char const*>(pData) + 4, 2);
        std::memcpy(&rxOut.m_uSpare, static_cast<unsigned char const*>(pData) + 6, 2);
        return true;
    }
    void Write(void* pData) const
    {
        std::memcpy(pData, &m_uMoveID, 4);
        std::memcpy(static_cast<unsigned char*>(pData) + 4, &m_uFlags, 2);
        std::memcpy(static_cast<unsigned char*>(pData) + 6, &m_uSpare, 2);
    }

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False when fewer than 12 bytes are left (nothing is read then).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

private:
    void SetFlag(uint16_t uFlag, bool bOn) { m_uFlags = bOn ? static_cast<uint16_t>(m_uFlags | uFlag) : static_cast<uint16_t>(m_uFlags & ~uFlag); }
};
static_assert(sizeof(Tolva_Msg_Move) == Tolva_Msg_Move::kuHeaderBytes, "the fixed header is 8 bytes");

struct Tolva_Msg_MoveChainComplete
{
    unsigned int m_uChainStartMoveID = 0;
    unsigned int m_uLastMoveID = 0;
};
