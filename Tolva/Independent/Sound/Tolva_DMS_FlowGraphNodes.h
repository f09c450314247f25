#pragma once
// The music flow-graph nodes: fire a music trigger, branch on the track that
// plays, copy one track's data over another's. Their records follow the
// node base record (Tolva_FlowGraph_Nodes.h):
//   ActivateTrigger (version 1): bool wait while active, u32 trigger hash.
//   MusicBranch (version 0, written before the base record): u32 entry
//          count, per entry u32 track hash and i32 output handle, bool has
//          default.
//   CopyTrack (version 0): u32 source hash, u32 destination hash.
// What the nodes do when entered is still to be built with the music
// playback; entered, they finish through their first output.
//
// Threads: main thread only, like the graphs.
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"

#include <vector>

class Tolva_FlowGraph_ActivateTriggerNode final
    : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_ActivateTriggerNode, 0xBD0E9965u, 1, 1>
{
public:
    void OnEnterNode() override { Finish(-1); }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool m_bWaitWhileActive = true;
    unsigned int m_uTriggerHash = 0;
};

class Tolva_FlowGraph_MusicBranchNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_MusicBranchNode, 0x63C22407u, 16, 0>
{
public:
    struct Entry
    {
        unsigned int m_uTrackHash = 0;
        int m_iOutputHandle = -1;
    };
    void OnEnterNode() override { Finish(-1); }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    std::vector<Entry> m_xEntries;
    bool m_bHasDefault = false;
};

class Tolva_FlowGraph_CopyTrack final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_CopyTrack, 0x5AE5A2F6u, 1, 0>
{
public:
    void OnEnterNode() override { Finish(-1); }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uSourceHash = 0;
    unsigned int m_uDestinationHash = 0;
};
