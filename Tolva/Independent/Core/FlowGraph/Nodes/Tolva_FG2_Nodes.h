#pragma once
// The engine's FG2 node types. Each stores its own i32 version, then the FG2
// node record, then its fields (in declaration order unless a class says
// otherwise). Connector identifiers are fixed per type; authored data
// creates the connectors under them. A data input without exactly one link
// keeps the default named with it.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2.h"

#include <cstdint>

// Finishes through FlowStart on entry. Inside a sub-flow graph its data
// outputs are the data inputs of the sub-flow-graph node.
class Tolva_FG2_Node_SubFlowGraph;
class Tolva_FG2_Node_Start final : public Tolva_FG2_NodeType<0x81217164u, 0>
{
public:
    static constexpr unsigned int kuFlowStart = 0xA7B24FF4u;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void SetContainingNode(Tolva_FG2_Node_SubFlowGraph* pxNode) { m_pxContainingNode = pxNode; }

private:
    Tolva_FG2_Node_SubFlowGraph* m_pxContainingNode = nullptr; // not owned, not stored
};

// Stays active once entered: that marks its graph finished.
class Tolva_FG2_Node_End final : public Tolva_FG2_NodeType<0xA03F515Du, 0>
{
public:
    static constexpr unsigned int kuFlowEnd = 0xD25AD0EDu;
    unsigned int GetInputContract(unsigned int uId) const override;
    void OnEnterNode() override {}
};

// Runs an embedded graph (held by value, reset before every run). Record:
// the embedded graph's record after the node record.
class Tolva_FG2_Node_SubFlowGraph final : public Tolva_FG2_NodeType<0xAC7896A0u, 0>
{
public:
    static constexpr unsigned int kuFlowStart = 0xA7B24FF4u;
    static constexpr unsigned int kuFlowOut = 0xA6EA564Cu;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void OnEnterNode() override;
    void OnUpdateNode() override;
    void OnPauseNode(bool bPaused) override;
    void OnResetNode() override { m_xGraph.Reset(); }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Tolva_FG2& GetEmbeddedGraph() { return m_xGraph; }

private:
    Tolva_FG2 m_xGraph;
};

// Evaluates its expression with the variable inputs; finishes through
// FlowTrue when it yields the bool true, else through FlowFalse. Versions 0
// and 1 (no variable inputs; 1 with stored extra parameters) are read.
class Tolva_FG2_Node_Condition final : public Tolva_FG2_Node_AnyTypeVarInput
{
public:
    static constexpr unsigned int kuTypeHash = 0xCCA96D1Bu;
    static constexpr int kiRecordVersion = 2;
    static constexpr unsigned int kuFlowTrue = 0x79062FBCu;
    static constexpr unsigned int kuFlowFalse = 0xA6F2A4B5u;
    unsigned int GetTypeHash() const override { return kuTypeHash; }
    unsigned int GetOutputContract(unsigned int uId) const override;
    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

// Evaluates its expression on entry and keeps the result, offered on
// DataOutput as a number (result type 3) or a position (6). Record: i32
// result type, then the variable-input record (older versions: node and
// expression; 1 adds extra parameters; 2 then the result type).
class Tolva_FG2_Node_Expression final : public Tolva_FG2_Node_AnyTypeVarInput
{
public:
    static constexpr unsigned int kuTypeHash = 0x94FB9298u;
    static constexpr int kiRecordVersion = 3;
    static constexpr unsigned int kuFlowOut = 0xA2DF00FCu;
    static constexpr unsigned int kuDataOutput = 0x7BF4212Bu;
    unsigned int GetTypeHash() const override { return kuTypeHash; }
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void OnEnterNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetResultType(int iType) { m_iResultType = iType; }

private:
    int m_iResultType = 3;
    Tolva_Any_Type m_xResult;
};

// Finishes through FlowTrue once more than the delay (DataDelay, default the
// stored delay) of real time has passed since entry. Record: f32 delay.
class Tolva_FG2_Node_Delay final : public Tolva_FG2_NodeType<0x05B0B983u, 0>
{
public:
    static constexpr unsigned int kuFlowIn = 0xC28F9FC7u;
    static constexpr unsigned int kuDataDelay = 0xEA970419u;
    static constexpr unsigned int kuFlowTrue = 0x79062FBCu;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void OnEnterNode() override;
    void OnUpdateNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetDelay(float fSeconds) { m_fDelay = fSeconds; }

private:
    float m_fDelay = 0.0f;
    float m_fCurrentDelay = 0.0f;
    int64_t m_iStartTicks = 0;
};

// Walks a position array: FlowStartIteration starts over, FlowNextElementEnd
// moves on; each step finishes through FlowNextElementStart while elements
// remain, else through the done output. The current element is on its data
// output.
class Tolva_FG2_Node_ForEachLoop final : public Tolva_FG2_NodeType<0xFB5FF3EEu, 0>
{
public:
    static constexpr unsigned int kuFlowStartIteration = 0xE97B5169u;
    static constexpr unsigned int kuFlowNextElementEnd = 0x49404840u;
    static constexpr unsigned int kuDataInputArray = 0xD4314BF9u;
    static constexpr unsigned int kuFlowNextElementStart = 0xFB173E87u;
    static constexpr unsigned int kuFlowDone = 0x06C8F6ABu;
    static constexpr unsigned int kuDataElement = 0xA18C27D9u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void OnEnterNode() override;
    void OnResetNode() override { m_bIterating = false; }

private:
    Tolva_FG2_PositionArray m_xArray;
    uint64_t m_uIndex = 0;
    bool m_bIterating = false;
};

// Counts: the first entry after a reset takes DataInit, each later one adds
// DataStep. Not made by the FG2 factory. Record: f32 start, f32 step.
class Tolva_FG2_Node_StepValue final : public Tolva_FG2_NodeType<0x5166EA25u, 0>
{
public:
    static constexpr unsigned int kuFlowStart = 0xA7B24FF4u;
    static constexpr unsigned int kuDataInit = 0x6AAC6FBAu;
    static constexpr unsigned int kuDataStep = 0x6AB11176u;
    static constexpr unsigned int kuFlowEnd = 0xD25AD0EDu;
    static constexpr unsigned int kuDataValueOut = 0xF73481E7u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void OnEnterNode() override;
    void OnResetNode() override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetStartAndStep(float fStart, float fStep)
    {
        m_fStart = fStart;
        m_fStep = fStep;
    }

private:
    float m_fStart = 0.0f;
    float m_fStep = 1.0f;
    float m_fCurrent = 0.0f;
    bool m_bStarted = false;
};

// Collects positions: FlowAdd appends DataInputElement, FlowReset makes room
// for the capacity input. Record: bool grow, i32 initial capacity (version
// 1; at most kiMaxCapacity).
class Tolva_FG2_Node_AddToVectorArray final : public Tolva_FG2_NodeType<0x58CEDE9Au, 1>
{
public:
    static constexpr unsigned int kuFlowAdd = 0xD25AC0B3u;
    static constexpr unsigned int kuFlowReset = 0xA79DA8E1u;
    static constexpr unsigned int kuDataInputElement = 0x55B8109Cu;
    static constexpr unsigned int kuDataCapacity = 0x4736BA64u;
    static constexpr unsigned int kuFlowAddEnd = 0x2F002748u;
    static constexpr unsigned int kuFlowResetEnd = 0xA409285Au;
    static constexpr unsigned int kuDataResultArray = 0x8C85B672u;
    // Larger capacities (stored or pulled) are refused: no authored array
    // comes near it, and damaged data must not size an allocation.
    static constexpr int kiMaxCapacity = 65536;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void OnEnterNode() override;
    void OnResetNode() override { m_xArray.Release(); }
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetGrow(bool bGrow, int iInitialCapacity)
    {
        m_bGrow = bGrow;
        m_iInitialCapacity = iInitialCapacity;
    }
    Tolva_FG2_PositionArray const& GetArray() const { return m_xArray; }

private:
    bool m_bGrow = true;
    int m_iInitialCapacity = 1;
    Tolva_FG2_PositionArray m_xArray;
};

// start + (end - start) × alpha on request, for numbers or positions (the
// type is taken from the first linked input, else from the consumer, at the
// first request, and kept). Record: f32 alpha (version 1) before the node record.
class Tolva_FG2_Node_InterpolateValues final : public Tolva_FG2_Node
{
public:
    static constexpr unsigned int kuTypeHash = 0xF62DF163u;
    static constexpr unsigned int kuVectorsTypeHash = 0xD5E47B6Fu;
    static constexpr int kiRecordVersion = 1;
    static constexpr unsigned int kuFlowStart = 0xA7B24FF4u;
    static constexpr unsigned int kuDataStart = 0xA12652FAu;
    static constexpr unsigned int kuDataEnd = 0xCF6FBDF3u;
    static constexpr unsigned int kuFlowEnd = 0xD25AD0EDu;
    static constexpr unsigned int kuDataResult = 0x034A7744u;
    explicit Tolva_FG2_Node_InterpolateValues(unsigned int uTypeHash = kuTypeHash) : m_uTypeHash(uTypeHash) {}
    unsigned int GetTypeHash() const override { return m_uTypeHash; }
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetAlpha(float fAlpha) { m_fAlpha = fAlpha; }
    // The chosen value contract (0 until known).
    unsigned int GetValueContract() const { return m_uValueContract; }

private:
    unsigned int m_uTypeHash;
    float m_fAlpha = 0.5f;
    unsigned int m_uValueContract = 0;
};

class Tolva_FG2_Node_ConstantValue final : public Tolva_FG2_NodeType<0x5CD5544Du, 0>
{
public:
    static constexpr unsigned int kuDataConstant = 0x2969894Eu;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetValue(float fValue) { m_fValue = fValue; }

private:
    float m_fValue = 1.0f;
};

// A uniform draw between the two bounds on every request. Record: f32 first
// and second bound.
class Tolva_FG2_Node_RandomValue final : public Tolva_FG2_NodeType<0xD7892E8Eu, 0>
{
public:
    static constexpr unsigned int kuDataFirst = 0x76293400u;
    static constexpr unsigned int kuDataSecond = 0x76293401u;
    static constexpr unsigned int kuDataRandomOut = 0xEB9FFF41u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetBounds(float fFirst, float fSecond)
    {
        m_fFirst = fFirst;
        m_fSecond = fSecond;
    }

private:
    float m_fFirst = 0.0f;
    float m_fSecond = 1.0f;
};

// Builds a position from three numbers. Record: the default x, y, z.
class Tolva_FG2_Node_Vector final : public Tolva_FG2_NodeType<0x4A403CB1u, 0>
{
public:
    static constexpr unsigned int kuDataX = 0x5605C7B3u;
    static constexpr unsigned int kuDataY = 0x5605CB74u;
    static constexpr unsigned int kuDataZ = 0x5605CF35u;
    static constexpr unsigned int kuDataVectorOut = 0xB1A1B2C1u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetDefault(Tolva_Vector_3 const& xValue) { m_xValue = xValue; }

private:
    Tolva_Vector_3 m_xValue;
};

class Tolva_FG2_Node_GetVectorComponents final : public Tolva_FG2_NodeType<0x3C380FEFu, 0>
{
public:
    static constexpr unsigned int kuDataVectorIn = 0xBB684F52u;
    static constexpr unsigned int kuDataX = 0x6AB34680u;
    static constexpr unsigned int kuDataY = 0x6AB3BADFu;
    static constexpr unsigned int kuDataZ = 0x6AB42F3Eu;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
};

class Tolva_FG2_Node_TranslateVector final : public Tolva_FG2_NodeType<0xD9C82011u, 0>
{
public:
    static constexpr unsigned int kuDataSource = 0x82737045u;
    static constexpr unsigned int kuDataTranslation = 0x2691A881u;
    static constexpr unsigned int kuDataResult = 0x8030D047u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
};

class Tolva_FG2_Node_TranslateVectorArray final : public Tolva_FG2_NodeType<0xC0DAB4E8u, 0>
{
public:
    static constexpr unsigned int kuDataSourceArray = 0xA77D6534u;
    static constexpr unsigned int kuDataTranslation = 0xC3D16504u;
    static constexpr unsigned int kuDataResultArray = 0x8C85B672u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
};

// The source elements that are not in the remove set, in order.
class Tolva_FG2_Node_GetArrayDifference final : public Tolva_FG2_NodeType<0xA87BE640u, 0>
{
public:
    static constexpr unsigned int kuDataSource = 0xC14E8EDAu;
    static constexpr unsigned int kuDataRemoveSet = 0x023933EFu;
    static constexpr unsigned int kuDataOut = 0x5605A764u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
};

// The candidates within the radius of the centre: mode 0 a sphere (or a
// circle with flatten set), mode 1 a hexagon. Record: f32 radius, bool
// flatten, i32 mode (version 1).
class Tolva_FG2_Node_GetPositionsWithinDistance final : public Tolva_FG2_NodeType<0x62DFB034u, 1>
{
public:
    static constexpr unsigned int kuDataInputSet = 0x67507E02u;
    static constexpr unsigned int kuDataCentre = 0x8E58770Au;
    static constexpr unsigned int kuDataRadius = 0x7FF174BCu;
    static constexpr unsigned int kuDataOut = 0x901D5063u;
    unsigned int GetInputContract(unsigned int uId) const override;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    bool ReadFromRecord(Tolva_RecordReader& rxReader) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void SetShape(float fRadius, bool bFlatten, int iMode)
    {
        m_fRadius = fRadius;
        m_bFlatten = bFlatten;
        m_iMode = iMode;
    }

    static Tolva_Vector_3 CalculateVectorInSkewedCoords(Tolva_Vector_3 const& xVector);
    static bool IsVectorWithinHexRadius(Tolva_Vector_3 const& xCentre, Tolva_Vector_3 const& xPoint, float fRadius);

private:
    float m_fRadius = 1.0f;
    bool m_bFlatten = false;
    int m_iMode = 0;
};
