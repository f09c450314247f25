#pragma once
// Tolva_Animation_Layer_SaveData: the sequence part of an entity's primary
// layer handler, kept for checkpoints (chunk form) and network snapshots
// (bit-packed form).
//
// Chunk form (written at version 5): u32 version; u16 layer state; u16
// sequence state; u16 data length and the bytes; u16 manager data length
// and the bytes; u32 flags; u32 graph hash; u32 sequence hash; s32
// generator b; s32 generator a; s32 loop count. Version 0 stops after the
// sequence data, 1 after the manager data, 2 after the flags, 3 after the
// hashes, 4 after the generator words.
//
// Bit-packed form: 1 bit "a sequence"; with one, layer state (10 bits),
// sequence state (10), data length (10) and its bytes, manager data length
// (10) and its bytes, restart, cancel and data flags (1 each), generator b
// (32), generator a (32), loop count clamped to 0..127 (7). A state the 10
// bits cannot hold is sent as no sequence; a block longer than 1023 bytes
// is sent empty. The graph and sequence hashes travel only in chunks.
//
// Threads: main thread (checkpoints and snapshots are taken outside the
// parallel update).
#include <vector>

class Tolva_Animation_Layer_Handler;
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;

class Tolva_Animation_Layer_SaveData
{
public:
    static constexpr unsigned int kuVersion = 5;
    static constexpr unsigned short kuNoState = 0xFFFF;
    static constexpr unsigned int kuStateBits = 10;
    static constexpr unsigned int kuLengthBits = 10;
    static constexpr unsigned int kuLoopBits = 7;
    static constexpr unsigned int kuMaxPackedValue = (1u << kuStateBits) - 1u;
    static constexpr int kiMaxPackedLoops = (1 << kuLoopBits) - 1;

    enum FLAGS : unsigned int
    {
        FLAG_RESTART = 0x01,
        FLAG_CANCEL = 0x02,
        FLAG_DATA = 0x04,
    };

    // No sequence: both block empty, states 0xFFFF, loop count 1.
    void Reset();
    bool HasSequence() const { return m_uLayerState != kuNoState && m_uSequenceState != kuNoState; }

    // False (and the record reset, with a console line) when the record is
    // cut short or its version is newer than this reader.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    void Pack(Tolva_BitPacker& rxPacker) const;
    // Run by the restorer after reading: a record naming a sequence must
    // still fit the level's graphs. A layer state that was renumbered is
    // moved to the sequence's first state in the graph; a graph that is gone,
    // or a sequence with no state left in it, resets the record. Records
    // without both states and both hashes are left as read.
    void ValidateSaveData();
    // The entry state of the sequence the handler's state stands for, with
    // the handler's graph hash and the sequence hash; 0xFFFF (and sequence
    // hash 0) when the state is no sequence state or its sequence is missing.
    static unsigned short GetSequenceEntryPoint(Tolva_Animation_Layer_Handler const& rxHandler, unsigned short uState, unsigned int& ruGraphHash,
                                                unsigned int& ruSequenceHash);
    // False (and the record reset) when the bits run out before the record does.
    bool Unpack(Tolva_BitUnpacker& rxUnpacker);

    // The handler's sequence: the one it plays, or (with bIncludeWaiting)
    // the entry of the one it is on its way to; no sequence otherwise. The
    // manager's packed state is kept while a sequence plays (none when it
    // does not fit 1024 bytes).
    void SetData(Tolva_Animation_Layer_Handler const& rxHandler, bool bIncludeWaiting);
    // Whether SetData would record something else now; false without a handler.
    bool HasDataChanged(Tolva_Animation_Layer_Handler const* pxHandler, bool bIncludeWaiting) const;
    static constexpr unsigned int kuMaxManagerBytes = 1024;

    std::vector<unsigned char> m_aucSequenceData;
    unsigned short m_uLayerState = kuNoState;
    unsigned short m_uSequenceState = kuNoState;
    std::vector<unsigned char> m_aucManagerData;
    unsigned int m_uFlags = 0;
    int m_iGeneratorB = 0;
    int m_iGeneratorA = 0;
    int m_iLoopCount = 1;
    unsigned int m_uGraphHash = 0;
    unsigned int m_uSequenceHash = 0;
};
