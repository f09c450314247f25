#pragma once
// The two reaction-graph nodes that act on the behaviour trees of the actor
// whose guid is the graph's owner guid (its brain: the brain storage's
// actor brain of that owner). Both finish towards their first output.
//
// Push tree: on entry asks the brain to run its tree (the brain's pending
// tree and tree override properties) and a behaviour update; then, each
// update, waits for the brain to run the tree, keeps the reaction going
// while the tree is the brain's top tree (wait while running) and asks
// again while the brain dropped the request (request again). With both
// switches clear it finishes as soon as it has asked. Leaving the node
// clears the tree override.
//
// Pause tree: on entry and each update asks the brain to pause (or
// unpause) its top tree, and finishes once the brain agrees.
//
// Records after the engine's node base record (each led by its own i32
// version): push tree v1 u32 tree hash, u8 wait while running, u8 request
// again, u8 pushed (version 0 ends after wait while running); pause tree v1
// u8 pause, u8 second switch (version 0 ends after pause). Newer versions
// are refused.
//
// Threads: main thread only, like the graphs.
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"

class Kovo_Project_Brain;
class Tolva_Any_Type;

class ZT_AIReactionFlowGraph_PushBTNode final
    : public Tolva_FlowGraph_NodeType<ZT_AIReactionFlowGraph_PushBTNode, 0xC5C55CECu, 1, 1>
{
public:
    // The brain properties the node speaks through (behaviour-tree hashes).
    static constexpr unsigned int kuPendingTreeProperty = 0xB80A0722u;
    static constexpr unsigned int kuTreeOverrideProperty = 0x73BFEE3Cu;
    static constexpr unsigned int kuTopTreeProperty = 0x669587E3u;

    void OnEnterNode() override;
    void OnUpdateNode() override;
    void OnExitNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void Set(unsigned int uTreeHash, bool bWaitWhileRunning, bool bRequestAgain)
    {
        m_uTreeHash = uTreeHash;
        m_bWaitWhileRunning = bWaitWhileRunning;
        m_bRequestAgain = bRequestAgain;
    }
    unsigned int GetTreeHash() const { return m_uTreeHash; }
    bool HasPushed() const { return m_bPushed; }

private:
    void Request(Kovo_Project_Brain& rxBrain) const;

    unsigned int m_uTreeHash = 0;
    bool m_bWaitWhileRunning = true;
    bool m_bRequestAgain = true;
    bool m_bPushed = false;
};

class ZT_AIReactionFlowGraph_PauseBTNode final
    : public Tolva_FlowGraph_NodeType<ZT_AIReactionFlowGraph_PauseBTNode, 0xD0E68CC8u, 1, 1>
{
public:
    void OnEnterNode() override { TryPause(); }
    void OnUpdateNode() override { TryPause(); }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void Set(bool bPause, bool bSecondSwitch)
    {
        m_bPause = bPause;
        m_bSecondSwitch = bSecondSwitch;
    }

private:
    void TryPause();

    bool m_bPause = true;
    bool m_bSecondSwitch = false;
};

// The actor brain of an owner guid (null when none).
Kovo_Project_Brain* ZT_AIReaction_FindBrain(unsigned int uOwnerGuid);
// A behaviour-tree hash as a property value (kind 0x14D965DB).
Tolva_Any_Type ZT_AIReaction_TreeHashValue(unsigned int uTreeHash);
