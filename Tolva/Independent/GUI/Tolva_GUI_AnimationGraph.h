#pragma once
// The light GUI layer's animation graphs: node graphs (Tolva_NodeGraph.h)
// whose nodes are animation states. A state carries property overrides and,
// keyed by the index of the target state's node, the timelines of its
// transitions (Tolva_GUI_Element.h).
//
// Stored records, after the node graph's own:
// - node (written as version 2, read 0 to 2): u32 version, the node-graph
//   node record, (0) 4 bytes skipped, name string, u32 override count and
//   the overrides, (2) u32 transition count and per transition u32 target
//   index and a timeline record, (0, 1) a legacy table (u32 version, u32
//   count, count x {i32, f32}) read and discarded;
// - graph (written as version 1, read 0 and 1): u32 version, the node-graph
//   record, name string, (1) i32 default node (-1: none).
// Counts that cannot fit in the bytes left refuse the record with a console
// line; what was read before stays.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NodeGraph.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUI/Tolva_GUI_Element.h"

class Tolva_GUI_AnimationNode : public Tolva_NG_Node
{
public:
    typedef Tolva_Collection_HashTable<int, Tolva_GUI_AnimationTimeline*> TransitionTable;
    static constexpr unsigned int kuTypeHash = 0x83B7C213u;
    static constexpr unsigned int kuNewestVersion = 2;

    Tolva_GUI_AnimationNode() = default;
    unsigned int GetTypeHash() const override { return kuTypeHash; }
    ~Tolva_GUI_AnimationNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The timeline towards the state at that node index, or null.
    Tolva_GUI_AnimationTimeline const* FindTransition(int iTargetNode) const;
    // Takes ownership; a second timeline for one target is destroyed.
    bool AddTransition(int iTargetNode, Tolva_GUI_AnimationTimeline* pxTimeline);
    Tolva_GUI_PropertyOverride& AddOverride();

    Tolva_String m_xName;
    Tolva_Collection_LinkedList<Tolva_GUI_PropertyOverride*> const& GetOverrides() const { return m_xOverrides; }
    TransitionTable const& GetTransitions() const { return m_xTransitions; }

private:
    void Clear();

    Tolva_Collection_LinkedList<Tolva_GUI_PropertyOverride*> m_xOverrides;
    TransitionTable m_xTransitions{1};
};

// Makes animation states (and nothing else) for animation graphs.
class Tolva_GUI_NodeFactory final : public Tolva_NG_NodeFactory
{
public:
    Tolva_GUI_NodeFactory();
    Tolva_NG_Node* CreateNode(unsigned int uTypeHash) const override;
};

class Tolva_GUI_AnimationGraph : public Tolva_NodeGraph
{
public:
    static constexpr unsigned int kuNewestVersion = 1;
    static Tolva_GUI_NodeFactory const g_xNodeFactory;

    Tolva_GUI_AnimationGraph();
    ~Tolva_GUI_AnimationGraph() override = default;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The state at that node index, or null.
    Tolva_GUI_AnimationNode* GetAnimNode(int iIndex) const;

    Tolva_String m_xName;
    int m_iDefaultNode = -1;
};
