/*
 * Declares the node that turns three numbers into one position, with a stored vector as the
 * fallback for each axis.
 */
#pragma once
// Tolva_FG2_Node_Vector: builds a position from three numbers. Record: the
// default x, y, z.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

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
    // Fallback for inputs that deliver nothing, set by SetDefault or a record. It is not the last
    // result: answering a request leaves it unchanged.
    Tolva_Vector_3 m_xValue;
};
