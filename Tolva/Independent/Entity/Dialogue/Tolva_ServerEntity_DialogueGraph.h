#pragma once
// Tolva_ServerEntity_DialogueGraph (class 93,
// "TolvaEntityClass_DialogueGraph"): owns a dialogue flow graph and runs it
// on trigger messages: 5 resumes a paused graph or starts it, 10 resets the
// graph and untriggers (stops it while executing), 131 pauses it while it
// executes. The graph sees every message first. Property 0x4D04EFF1 is a
// blackboard fetcher for the graph. Server half only.
//
// Record (after the activatable record): i32 version (0), then the graph's
// own record. Any other version stops the reading with the graph kept.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_FlowGraph.h"

#include <memory>

class Tolva_ServerEntity_DialogueGraph : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr unsigned short kusClassID = 93;
    static constexpr char const* kszClassName = "TolvaEntityClass_DialogueGraph";
    static constexpr int32_t kiVersion = 0;
    static constexpr unsigned short kusMsgPause = 131;
    static constexpr unsigned int kuPropBlackboard = 0x4D04EFF1u;

    // A new graph owned by this guid.
    explicit Tolva_ServerEntity_DialogueGraph(unsigned int uGuid);
    ~Tolva_ServerEntity_DialogueGraph() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    bool HasClientEntities() const override { return false; }

    void OnTrigger() override;
    void OnUnTrigger() override;
    virtual bool IsTriggered() const { return IsExecuting(); }
    bool IsExecuting() const { return m_pxGraph && m_pxGraph->IsExecuting(); }
    bool IsPaused() const { return m_pxGraph && m_pxGraph->IsPaused(); }
    bool IsFinished() const { return m_pxGraph && m_pxGraph->IsFinished(); }
    void Update() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    // False (a console line) for a record cut short or a damaged graph.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Dialogue_FlowGraph* GetGraph() const { return m_pxGraph.get(); }

    static Tolva_EntityHashTable<Tolva_ServerEntity_DialogueGraph> s_xList;

private:
    std::unique_ptr<Tolva_Dialogue_FlowGraph> m_pxGraph;
};
