#pragma once
// The engine's flow-graph node types (Tolva_FlowGraph.h): start, end, guide,
// nested graph, pause, weighted random, shuffle, send message, branch,
// assign, switch, sound event and mixer preset. Each stores its own i32
// version, the node base record, then its own fields (in declaration order
// below, unless a class says otherwise).
//
// Effect nodes (sound event, mixers) act locally or send a network message
// to every client, by the graph's networking model: the sound-event node
// plays locally for every model but 0; the mixers node acts locally only for
// model 1.
//
// Threads: main thread only, like the graphs.
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_Entity_StaticMessageBlock.h"

#include <new>

// A node type whose class is the whole of its behaviour hooks; the common
// parts (type hash, output limit, record version, copy) live here.
template <class TDerived, unsigned int kuHash, unsigned int kuMaxOutputsOfType, int kiVersion>
class Tolva_FlowGraph_NodeType : public Tolva_FlowGraph_Node
{
public:
    static constexpr unsigned int kuTypeHash = kuHash;
    static constexpr int kiRecordVersion = kiVersion;

    Tolva_FlowGraph_Node* Clone() const override
    {
        return new (std::nothrow) TDerived(static_cast<TDerived const&>(*this));
    }
    unsigned int GetTypeHash() const override { return kuHash; }
    unsigned int GetMaxOutputs() const override { return kuMaxOutputsOfType; }
    // Types with fields of their own override both and call these first.
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override
    {
        int iVersion = 0;
        return ReadVersionAndBase(rxReader, kiVersion, iVersion);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteVersionAndBase(rxStream, kiVersion); }

protected:
    typedef Tolva_FlowGraph_NodeType NodeType;
};

// Finishes towards its first output as soon as it is entered.
class Tolva_FlowGraph_StartNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_StartNode, 0x81217164u, 1, 0>
{
public:
    void OnEnterNode() override { Finish(-1); }
};

// Stays active once entered: that marks its graph finished.
class Tolva_FlowGraph_EndNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_EndNode, 0xA03F515Du, 0, 0>
{
};

// Only reroutes a connection.
class Tolva_FlowGraph_GuideNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_GuideNode, 0xD23ECD83u, 1, 0>
{
public:
    void OnEnterNode() override { Finish(-1); }
};

// Runs a nested graph: executes it on entry, updates it while running and
// finishes once it is finished; leaving the node stops it. Record: the nested
// graph's record after the base record.
class Tolva_FlowGraph_FlowGraphNode : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_FlowGraphNode, 0x1E8A8AE2u, 1, 0>
{
public:
    Tolva_FlowGraph_FlowGraphNode() = default;
    // The copy's graph is made with the default factory and assigned from the source's.
    Tolva_FlowGraph_FlowGraphNode(Tolva_FlowGraph_FlowGraphNode const& xOther);
    ~Tolva_FlowGraph_FlowGraphNode() override;

    // A new graph for reading; nested-graph nodes of other systems make their own graph class.
    virtual Tolva_FlowGraph* CreateFlowGraph();

    Tolva_FlowGraph* GetNestedGraph() const override { return m_pxNestedGraph; }
    void OnEnterNode() override;
    void OnUpdateNode() override;
    void OnExitNode() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

protected:
    // Copies the node without its graph, for node types that copy their own graph class.
    struct WithoutGraph
    {
    };
    Tolva_FlowGraph_FlowGraphNode(Tolva_FlowGraph_FlowGraphNode const& xOther, WithoutGraph) : NodeType(xOther) {}
    // Takes the graph (the old one is destroyed).
    void AdoptNestedGraph(Tolva_FlowGraph* pxGraph);

private:
    Tolva_FlowGraph* m_pxNestedGraph = nullptr;
};

// Waits a duration on scaled or unscaled local time, or (pause graph) pauses
// its graph on entry and finishes at the first update after it is resumed.
// Record after the base: f32 elapsed (-1 when not started; not read from
// version 0), f32 duration, u8 use scaled time, u8 pause graph.
class Tolva_FlowGraph_PauseNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_PauseNode, 0x317BE8F8u, 1, 1>
{
public:
    void OnEnterNode() override;
    void OnUpdateNode() override;
    void OnExitNode() override { m_fStartTime = 0.0f; }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void SetDuration(float fSeconds, bool bUseScaledTime)
    {
        m_fDuration = fSeconds;
        m_bUseScaledTime = bUseScaledTime;
    }
    void SetPauseGraph(bool bPauseGraph) { m_bPauseGraph = bPauseGraph; }

private:
    float GetCurrentTime() const;

    float m_fStartTime = 0.0f; // seconds of the time base; 0 when not started
    float m_fDuration = 1.0f;  // seconds
    bool m_bUseScaledTime = true;
    bool m_bPauseGraph = false;
};

// Chooses one output by weight (weight i belongs to output i). Record after
// the base: u32 weight count, the f32 weights.
class Tolva_FlowGraph_RandomNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_RandomNode, 0x06F07945u, 16, 0>
{
public:
    Tolva_FlowGraph_RandomNode() = default;
    // Keeps every weight (none when memory is exhausted).
    Tolva_FlowGraph_RandomNode(Tolva_FlowGraph_RandomNode const& xOther);

    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    float CalcTotalWeight() const;
    bool AddWeight(float fWeight) { return m_xWeights.PushBack(fWeight); }

private:
    Tolva_Collection_Vector<float> m_xWeights;
};

// Chooses every output once per pass, in a shuffled order that stays fixed
// until the next reset or read. No fields of its own are stored.
class Tolva_FlowGraph_ShuffleNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_ShuffleNode, 0x195AD07Bu, 16, 0>
{
public:
    Tolva_FlowGraph_ShuffleNode() = default;
    // A copy starts without an order; it gets one when reset or first entered.
    Tolva_FlowGraph_ShuffleNode(Tolva_FlowGraph_ShuffleNode const& xOther) : NodeType(xOther) {}

    void OnResetNode() override { m_xTraversal.Recreate(static_cast<int>(GetNumOutputs())); }
    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;

private:
    Tolva_PrimeSearch m_xTraversal;
};

// Sends a block of static messages with the graph's owner as their source.
// Record after the base: the block's u16 index.
class Tolva_FlowGraph_SendMsgNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_SendMsgNode, 0xC5FE277Fu, 1, 0>
{
public:
    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Entity_StaticMessageBlock& GetMessageBlock() { return m_xMessageBlock; }

private:
    Tolva_Entity_StaticMessageBlock m_xMessageBlock;
};

// Takes output 0 or 1 by a condition: it holds only when it yields the bool
// true; true first swaps which output that is. Record after the base: u8
// true first, the expression record.
class Tolva_FlowGraph_BranchNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_BranchNode, 0x50B332A4u, 2, 0>
{
public:
    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Any_Expression& GetCondition() { return m_xCondition; }
    void SetTrueFirst(bool bTrueFirst) { m_bTrueFirst = bTrueFirst; }

private:
    Tolva_Any_Expression m_xCondition;
    bool m_bTrueFirst = true;
};

// Evaluates its expression for its effect (an assignment) and moves on.
// Record after the base: the expression record.
class Tolva_FlowGraph_AssignNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_AssignNode, 0x3D2C1F71u, 1, 0>
{
public:
    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Any_Expression& GetExpression() { return m_xExpression; }

private:
    Tolva_Any_Expression m_xExpression;
};

// One case per output: a condition and the handle it leads to. The first
// case that holds on entry wins; with has-default the last case is the
// default, otherwise the node waits, trying every case each update. Record
// after the base: u32 case count (the output count), per case the expression
// record and an i32 handle, then u8 has default.
class Tolva_FlowGraph_SwitchNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_SwitchNode, 0xEB58AB36u, 16, 0>
{
public:
    struct Case
    {
        Tolva_Any_Expression m_xCondition;
        int m_iHandle = -1;
    };

    Tolva_FlowGraph_SwitchNode() = default;
    Tolva_FlowGraph_SwitchNode(Tolva_FlowGraph_SwitchNode const& xOther);
    ~Tolva_FlowGraph_SwitchNode() override { delete[] m_pxCases; }

    void PostClone() override;
    void OnEnterNode() override;
    void OnUpdateNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Replaces the cases with uCount empty ones; false when no memory is left.
    bool SetNumCases(unsigned int uCount);
    unsigned int GetNumCases() const { return m_uNumCases; }
    Case* GetCase(unsigned int uIndex) { return uIndex < m_uNumCases ? &m_pxCases[uIndex] : nullptr; }
    void SetHasDefault(bool bHasDefault) { m_bHasDefault = bHasDefault; }

private:
    // Finishes towards the first of cases 0 to uCount - 1 that holds.
    bool FinishOnFirstHolding(unsigned int uCount);

    Case* m_pxCases = nullptr;
    unsigned int m_uNumCases = 0;
    bool m_bHasDefault = false;
};

// Plays a sound event locally or has every client play it (message 205),
// at the position of an entity or of the listener. With wait it finishes
// once the sound stopped, otherwise one update after entry. Record after the
// base: u32 event hash, u8 wait, u32 position entity guid (version 1).
class Tolva_FlowGraph_SoundEventNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_SoundEventNode, 0xDDAD8C53u, 1, 1>
{
public:
    Tolva_FlowGraph_SoundEventNode() = default;
    // The copy holds no playing sound.
    Tolva_FlowGraph_SoundEventNode(Tolva_FlowGraph_SoundEventNode const& xOther);
    // A sound still held is released.
    ~Tolva_FlowGraph_SoundEventNode() override;

    void OnEnterNode() override;
    void OnUpdateNode() override;
    void OnExitNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void SetEvent(unsigned int uEventHash, bool bWait, unsigned int uPositionGuid)
    {
        m_uEventHash = uEventHash;
        m_bWait = bWait;
        m_uPositionGuid = uPositionGuid;
    }
    int GetPlayingHandle() const { return m_iPlayingHandle; }

private:
    bool m_bWait = false;
    unsigned int m_uEventHash = 0;
    int m_iPlayingHandle = -1; // not stored
    unsigned int m_uPositionGuid = TOLVA_GUID_NONE;
};

// Queues or unqueues a mixer preset locally or on every client (messages 90
// and 91). Record after the base: u32 preset hash, f32 fade time, f32
// duration, u8 unqueue.
class Tolva_FlowGraph_MixersNode final : public Tolva_FlowGraph_NodeType<Tolva_FlowGraph_MixersNode, 0x2CC9CE8Cu, 1, 0>
{
public:
    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Negative fade time or duration: the preset's own.
    void SetPreset(unsigned int uPresetHash, float fFadeTime, float fDuration, bool bUnqueue)
    {
        m_uPresetHash = uPresetHash;
        m_fFadeTime = fFadeTime;
        m_fDuration = fDuration;
        m_bUnqueue = bUnqueue;
    }

private:
    unsigned int m_uPresetHash = 0;
    float m_fFadeTime = -1.0f; // seconds
    float m_fDuration = -1.0f; // seconds
    bool m_bUnqueue = false;
};
