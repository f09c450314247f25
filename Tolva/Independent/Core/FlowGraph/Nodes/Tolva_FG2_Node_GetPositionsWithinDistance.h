#pragma once
// Tolva_FG2_Node_GetPositionsWithinDistance: the candidates within the radius
// of the centre: mode 0 a sphere (or a circle with flatten set), mode 1 a
// hexagon. Record: f32 radius, bool flatten, i32 mode (version 1).
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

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
