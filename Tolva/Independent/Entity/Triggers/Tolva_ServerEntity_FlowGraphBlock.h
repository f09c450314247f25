#pragma once
// Tolva_ServerEntity_FlowGraphBlock: level logic written as a flow graph. The
// trigger message starts the graph (or resumes it when it was paused), the
// untrigger message stops it, message 131 pauses it, and messages 20 / 21
// set named boolean inputs that the graph reads as entity properties. Every
// message is offered to the graph first. Server only.
//
//   Tolva_ServerEntity_FlowGraphBlock* pxBlock = ...;   // from level data
//   pxBlock->HandleMessage(pxTrigger);                  // 5: Execute or Resume
//
// Record: version u32 (1 written), the activatable record, has-graph byte,
// the graph's record when set, then (version 1) the input count and per
// input its hash u32, value byte and name string (written empty, skipped on
// reading). A version above 1 reads nothing after the version word.
//
// Threads: main thread; GetProperty from expression workers (reads only).
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"

#include <memory>

class Tolva_FlowGraph;

class Tolva_ServerEntity_FlowGraphBlock : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr unsigned short kusClassID = 6;
    static constexpr char const* kszClassName = "TolvaEntityClass_FlowGraphBlock";
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned short kusMsgPause = 131;
    static constexpr unsigned short kusMsgSetInput = 20;
    static constexpr unsigned short kusMsgClearInput = 21;
    static constexpr unsigned int kuPropBlackboard = 0x4D04EFF1u;

    // An empty graph owned by the block, its owner guid the block's guid.
    Tolva_ServerEntity_FlowGraphBlock(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_FlowGraphBlock() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    // An input's hash answers its value; 0x4D04EFF1 the graph's blackboard
    // fetcher while there is a graph.
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    // Only bool values, only for inputs.
    bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return false; }

    // Resume a paused graph, else Execute.
    void OnTrigger() override;
    // Stop a running graph.
    void OnUnTrigger() override;
    // Whether the graph is executing (false without one).
    virtual bool IsTriggered() const;

    Tolva_FlowGraph* GetGraph() const { return m_pxGraph.get(); }
    unsigned int GetInputCount() const { return m_uInputCount; }
    // Tools and tests: replaces the inputs, all false.
    void SetInputs(unsigned int uCount, unsigned int const* puHashes);
    // The input's value; false for a hash that names none.
    bool GetInput(unsigned int uHash, bool& rbValue) const;

private:
    int FindInput(unsigned int uHash) const;
    void CreateGraph();

    std::unique_ptr<Tolva_FlowGraph> m_pxGraph;
    unsigned int m_uInputCount = 0;
    std::unique_ptr<unsigned int[]> m_puInputHashes;
    std::unique_ptr<bool[]> m_pbInputValues;
};
