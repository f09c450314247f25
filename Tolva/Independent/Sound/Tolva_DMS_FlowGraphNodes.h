#pragma once
// The music flow-graph nodes: fire a music trigger, branch on the track that
// plays, copy one track's data over another's. Their records follow the
// node base record (Tolva_FlowGraph_Nodes.h):
//   ActivateTrigger (version 1): bool wait while active, u32 trigger hash.
//   MusicBranch (version 0, written before the base record): u32 entry
//          count, per entry u32 track hash and i32 output handle, bool has
//          default.
//   CopyTrack (version 0): u32 source hash, u32 destination hash.
// Activate trigger: fires its trigger (directly for a graph that acts
// locally, else as engine message 107 from the graph's owner) and, with
// wait-while-active, waits until the trigger is neither current nor queued.
// Music branch: finishes through the output of the first entry whose track
// plays (hash 0x59677E3A: no track plays); with has-default the last entry
// is taken on entering when none matches. Copy track: copies the source
// track's data over the destination's (keeping its name) unless the
// destination plays, in which case it stays.
//
// Threads: main thread only, like the graphs.
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"

#include <vector>

class Tolva_FlowGraph_ActivateTriggerNode final
    : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_ActivateTriggerNode, 0xBD0E9965u, 1, 1>
{
public:
    static constexpr unsigned short kusMessageID = 107;
    void OnEnterNode() override;
    void OnUpdateNode() override;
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
    static constexpr unsigned int kuNoTrackHash = 0x59677E3Au;
    void PostClone() override;
    void OnEnterNode() override;
    void OnUpdateNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    std::vector<Entry> m_xEntries;
    bool m_bHasDefault = false;
};

class Tolva_FlowGraph_CopyTrack final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_CopyTrack, 0x5AE5A2F6u, 1, 0>
{
public:
    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    unsigned int m_uSourceHash = 0;
    unsigned int m_uDestinationHash = 0;
};
