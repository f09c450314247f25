#pragma once
// Tolva_Dialogue_FlowGraph: an authored conversation. A flow graph whose
// line nodes ask the dialogue system to play lines (engine message 224,
// stopped with 225) and wait for the finished notification (192: the node's
// handle, a completion reason). The graph carries the cast (character
// mappings), the event template its lines use and the priority rules:
// when a line is refused (reason 2) the start behaviour applies, when it is
// interrupted (reason 1) the interrupt behaviour; a behaviour stops the graph
// (0), retries the line 0.1 s later (1) or carries on as if the line had
// finished (2).
//
// Gamescene casting: entries marked gamescene-filled take, while the graph
// runs, participants of the linked gamescene nodes that are in use (status
// bit 1). An any-character entry takes the first participant no earlier
// entry holds; another takes the first whose server entity's dialogue
// character (property 0x6AEF3AEF, a name hash) is the entry's character.
// Either every such entry is cast or none is.
//
// Graph record (before the base graph's record): i32 version (2; 0 to 2
// read), the character mapping list, u32 template hash; from version 1 u8
// priority, u32 start and u32 interrupt behaviour; from version 2 the
// gamescene link vector (u32 count, u32 guids) and u8 start-when-cast.
// Line node record (after the base node's record): i32 version (5; 0 to 5
// read), u32 line hash; from 1 u8 retry pending, u8 retrying, f32 play time;
// from 2 u32 template override; from 3 u8 finished, u8 stop on exit; from 5
// u32 speaker override.
//
// Threads: main thread (server side), like every flow graph.
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_CharacterMappingList.h"

class Tolva_Dialogue_FlowGraph;

// The dialogue graph's nodes: the default factory's, without the plain
// nested graph, plus the line node, the dialogue nested graph and the two
// music nodes.
class Tolva_Dialogue_FlowGraphNodeFactory : public Tolva_FlowGraph_DefaultNodeFactory
{
public:
    Tolva_Dialogue_FlowGraphNodeFactory();
    Tolva_FlowGraph_Node* CreateNode(unsigned int uTypeHash) const override;
};

class Tolva_Dialogue_FlowGraph : public Tolva_FlowGraph
{
public:
    enum PRIORITY_BEHAVIOUR : unsigned int
    {
        PRIORITY_BEHAVIOUR_STOP_GRAPH = 0,
        PRIORITY_BEHAVIOUR_RETRY_LINE = 1,
        PRIORITY_BEHAVIOUR_CARRY_ON = 2,
    };
    static constexpr int kiDialogueRecordVersion = 2;
    static constexpr unsigned char kucDefaultPriority = 100;
    // The participant's dialogue character, a name hash.
    static constexpr unsigned int kuPropDialogueCharacter = 0x6AEF3AEFu;

    Tolva_Dialogue_FlowGraph();
    Tolva_Dialogue_FlowGraph(Tolva_Dialogue_FlowGraph const&) = delete;
    // The base graph, mappings, template, priority settings, links and
    // start-when-cast.
    Tolva_Dialogue_FlowGraph& operator=(Tolva_Dialogue_FlowGraph const& xSource);
    ~Tolva_Dialogue_FlowGraph() override = default;

    // Casts the gamescene entries first (when not cast yet), then starts the
    // graph whether or not every character was cast.
    void Execute() override;
    // The base update; a start-when-cast graph that is idle starts once it
    // can be cast; the cast is released once the graph is over.
    void Update() override;
    // Nothing for a handle this graph has no node of.
    void DestroyNode(int iHandle) override;
    // The base clear, no mappings, the "Default" template (priority
    // settings and links stay).
    void Clear() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool GenerateTemporaryCharacterMappings();
    void ClearTemporaryCharacterMappings();
    bool AreTemporaryMappingsFilled() const { return m_bTemporaryMappingsFilled; }

    void SetDialogueTemplateHash(unsigned int uHash) { m_uDialogueTemplateHash = uHash; }
    unsigned int GetDialogueTemplateHash() const { return m_uDialogueTemplateHash; }
    Tolva_Dialogue_CharacterMappingList& GetCharacterMappings() { return m_xCharacterMappings; }
    Tolva_Dialogue_CharacterMappingList const& GetCharacterMappings() const { return m_xCharacterMappings; }
    Tolva_Collection_Vector<unsigned int>& GetGS2Links() { return m_xGS2Links; }
    unsigned char GetPriority() const { return m_ucPriority; }
    unsigned int GetPriorityStartBehaviour() const { return m_uStartBehaviour; }
    unsigned int GetPriorityInterruptBehaviour() const { return m_uInterruptBehaviour; }
    void SetPriority(unsigned char ucPriority, unsigned int uStartBehaviour, unsigned int uInterruptBehaviour)
    {
        m_ucPriority = ucPriority;
        m_uStartBehaviour = uStartBehaviour;
        m_uInterruptBehaviour = uInterruptBehaviour;
    }
    bool GetStartWhenCast() const { return m_bStartWhenCast; }
    void SetStartWhenCast(bool bStart) { m_bStartWhenCast = bStart; }

    static Tolva_Dialogue_FlowGraphNodeFactory s_xDefaultNodeFactory;

private:
    bool ReadDialogueFields(Tolva_RecordReader& rxReader);
    bool CastFromGamescene(unsigned int uNodeGuid);
    void ReleaseGamesceneEntries();

    Tolva_Dialogue_CharacterMappingList m_xCharacterMappings;
    unsigned int m_uDialogueTemplateHash;
    Tolva_Collection_Vector<unsigned int> m_xGS2Links;
    unsigned char m_ucPriority = kucDefaultPriority;
    unsigned int m_uStartBehaviour = PRIORITY_BEHAVIOUR_RETRY_LINE;
    unsigned int m_uInterruptBehaviour = PRIORITY_BEHAVIOUR_CARRY_ON;
    bool m_bStartWhenCast = false;
    bool m_bTemporaryMappingsFilled = false;
};

// Plays one line and waits for it. Entering plays the line (line hash 0
// passes through at once); the finished notification ends the node, a
// refusal or an interruption applies the graph's behaviour. A retry is
// requested more than 0.1 s of server time after the last request; once a
// retry was made, every refusal retries until the node is entered anew.
// With stop-on-exit cleared the node does not wait for its line.
class Tolva_FlowGraph_DialogueLineNode : public Tolva_FlowGraph_Node
{
public:
    static constexpr unsigned int kuTypeHash = 0xD5C9C5CEu;
    static constexpr int kiRecordVersion = 5;
    static constexpr unsigned int kuSpeakerNone = 999;
    static constexpr float kfRetryDelay = 0.1f; // seconds of server time
    static constexpr unsigned int kuPlayPayloadBytes = 20;
    static constexpr unsigned int kuFinishedPayloadBytes = 8;
    // Requests go to the dialogue system of every client.
    static constexpr unsigned int kuDialogueAddressee = TOLVA_MSGTARGET_ALL_CLIENTS;

    unsigned int GetTypeHash() const override { return kuTypeHash; }
    void OnEnterNode() override;
    void OnUpdateNode() override;
    void OnPauseNode(bool bPause) override;
    void OnExitNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // Message 192 for this node's handle (true); others false.
    bool HandleMessage(Tolva_Message const* pxMessage) override;

    void SetDialogueLine(unsigned int uLineHash) { m_uLineHash = uLineHash; }
    unsigned int GetDialogueLine() const { return m_uLineHash; }
    void SetStopOnExit(bool bStop) { m_bStopOnExit = bStop; }
    void SetTemplateOverride(unsigned int uHash) { m_uTemplateOverride = uHash; }
    void SetSpeakerOverride(unsigned int uGuid) { m_uSpeakerOverride = uGuid; }
    bool IsRetryPending() const { return m_bRetryPending; }
    bool IsRetrying() const { return m_bRetrying; }
    bool IsLineFinished() const { return m_bFinished; }

    virtual void Play();
    virtual void Stop();
    virtual unsigned char GetDialoguePriority() const = 0;
    virtual unsigned int GetPriorityStartBehaviour() const = 0;
    virtual unsigned int GetPriorityInterruptBehaviour() const = 0;
    virtual unsigned int GetEventTemplate() const = 0;
    // Null when the node has no dialogue graph.
    virtual Tolva_Dialogue_CharacterMappingList const* GetCharacterMappings() const = 0;

private:
    void ApplyBehaviour(unsigned int uBehaviour);
    unsigned int ChooseSpeaker() const;

    unsigned int m_uLineHash = 0;
    bool m_bRetryPending = false;
    bool m_bRetrying = false;
    bool m_bFinished = false;
    bool m_bStopOnExit = true;
    float m_fPlayTime = 0.0f;
    unsigned int m_uTemplateOverride = 0;
    unsigned int m_uSpeakerOverride = kuSpeakerNone;
};

// The line node of dialogue graphs: its priority rules, template and cast
// are its graph's (the defaults outside a dialogue graph).
class Tolva_DialogueGraph_DialogueLineNode final : public Tolva_FlowGraph_DialogueLineNode
{
public:
    Tolva_FlowGraph_Node* Clone() const override;
    unsigned char GetDialoguePriority() const override;
    unsigned int GetPriorityStartBehaviour() const override;
    unsigned int GetPriorityInterruptBehaviour() const override;
    unsigned int GetEventTemplate() const override;
    Tolva_Dialogue_CharacterMappingList const* GetCharacterMappings() const override;

private:
    Tolva_Dialogue_FlowGraph const* GetDialogueGraph() const;
};

// A nested graph that is a dialogue graph.
class Tolva_FlowGraph_DialogueFlowGraphNode final : public Tolva_FlowGraph_FlowGraphNode
{
public:
    static constexpr unsigned int kuDialogueTypeHash = 0xCFE5700Au;
    Tolva_FlowGraph_DialogueFlowGraphNode() = default;
    Tolva_FlowGraph_DialogueFlowGraphNode(Tolva_FlowGraph_DialogueFlowGraphNode const& xOther);
    Tolva_FlowGraph_Node* Clone() const override;
    unsigned int GetTypeHash() const override { return kuDialogueTypeHash; }
    Tolva_FlowGraph* CreateFlowGraph() override;
    // A node without a graph stores an empty dialogue graph.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};
