#pragma once
// The light GUI layer's flow graphs: second-generation flow graphs
// (Tolva_FG2.h) attached to an element, with five nodes of their own that
// resolve elements, read and set parameters and show or hide elements.
// Elements travel between nodes on the element contract.
//
// Stored records (u32 version 0 only, each): graph: the flow-graph record,
// then the name string; nodes: the flow-graph node record, then
// ReadParameter and SetParameter the parameter hash u32, Element the element
// id and root element id u32, ActivateElement the activate bool.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2.h"
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeFactory.h"
#include "Tolva/Independent/Core/Tolva_String.h"

class Tolva_GUI_Element;

namespace Tolva_GUI_Contract
{
constexpr unsigned int kuElement = 0x5F95A353u;
} // namespace Tolva_GUI_Contract

template <>
struct Tolva_FG2_ContractOf<Tolva_GUI_Element*>
{
    static constexpr unsigned int kuContract = Tolva_GUI_Contract::kuElement;
};

// Makes the five GUI nodes and hands every other type to the engine's factory.
class Tolva_GUI_FlowGraphNodeFactory final : public Tolva_FG2_NodeFactory
{
public:
    Tolva_GUI_FlowGraphNodeFactory();
    Tolva_FG2_Node* CreateNode(unsigned int uTypeHash) const override;
};

class Tolva_GUI_FlowGraph : public Tolva_FG2
{
public:
    static constexpr unsigned int kuRecordVersion = 0;
    static Tolva_GUI_FlowGraphNodeFactory const g_xFlowGraphNodeFactory;

    Tolva_GUI_FlowGraph();
    ~Tolva_GUI_FlowGraph() override = default;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_GUI_Element* GetOwningElement() const { return m_pxOwningElement; }
    void SetOwningElement(Tolva_GUI_Element* pxElement) { m_pxOwningElement = pxElement; }

    Tolva_String m_xName;

private:
    Tolva_GUI_Element* m_pxOwningElement = nullptr;
};

// Connector ids shared by the GUI nodes.
namespace Tolva_GUI_FG2_Connector
{
constexpr unsigned int kuFlowIn = 0x65C663F8u;
constexpr unsigned int kuNumberIn = 0x53E287E7u;
constexpr unsigned int kuElementIn = 0x74754FF2u;
} // namespace Tolva_GUI_FG2_Connector

// The common stored form: u32 version 0, then the flow-graph node record.
class Tolva_GUI_FG2_Node : public Tolva_FG2_Node
{
public:
    static constexpr unsigned int kuRecordVersion = 0;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

protected:
    // The owning element of the node's graph, when that graph is a GUI one.
    Tolva_GUI_Element* GetOwningElement() const;
};

// Passes control on; nothing else.
class Tolva_GUI_FG2_Node_ChangeElementStates final : public Tolva_GUI_FG2_Node
{
public:
    static constexpr unsigned int kuTypeHash = 0x23FF2A4Eu;
    unsigned int GetTypeHash() const override { return kuTypeHash; }
    unsigned int GetInputContract(unsigned int) const override;
    unsigned int GetOutputContract(unsigned int) const override;
    void OnEnterNode() override { Finish(0); }
};

// Outputs the parameter's value when it holds a float.
class Tolva_GUI_FG2_Node_ReadParameter final : public Tolva_GUI_FG2_Node
{
public:
    static constexpr unsigned int kuTypeHash = 0xCB9D54CEu;
    unsigned int GetTypeHash() const override { return kuTypeHash; }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    unsigned int GetOutputContract(unsigned int) const override;

    unsigned int m_uParameterHash = 0;
};

// Sets the parameter to its number input, then passes control on.
class Tolva_GUI_FG2_Node_SetParameter final : public Tolva_GUI_FG2_Node
{
public:
    static constexpr unsigned int kuTypeHash = 0x3710284Au;
    unsigned int GetTypeHash() const override { return kuTypeHash; }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int) const override;
    void OnEnterNode() override;

    unsigned int m_uParameterHash = 0;
};

// Outputs the element of that id, searched in the owning element's subtree,
// then in the named root element; the answer is cached by id.
class Tolva_GUI_FG2_Node_Element final : public Tolva_GUI_FG2_Node
{
public:
    static constexpr unsigned int kuTypeHash = 0x9CE31EFCu;
    unsigned int GetTypeHash() const override { return kuTypeHash; }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    unsigned int GetOutputContract(unsigned int) const override;

    unsigned int m_uElementID = 0;
    unsigned int m_uRootElementID = 0;

private:
    unsigned int m_uResolvedID = 0;
    Tolva_GUI_Element* m_pxResolved = nullptr;
};

// Shows or hides the element on its element input, then passes control on.
class Tolva_GUI_FG2_Node_ActivateElement final : public Tolva_GUI_FG2_Node
{
public:
    static constexpr unsigned int kuTypeHash = 0x991E62A9u;
    unsigned int GetTypeHash() const override { return kuTypeHash; }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int) const override;
    void OnEnterNode() override;

    bool m_bActivate = true;
};
