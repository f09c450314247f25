/*
 * Filters positions by their distance from a centre each time the output is requested. Mode 0
 * tests a round distance and mode 1 a hexagonal one, measured along skewed axes; any other mode
 * lets nothing through. Flattening affects the test alone, so accepted positions are passed on
 * unchanged and in input order.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_GetPositionsWithinDistance.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cmath>

unsigned int Tolva_FG2_Node_GetPositionsWithinDistance::GetInputContract(unsigned int uId) const
{
    switch (uId)
    {
    case kuDataInputSet:
        return Tolva_FG2_Contract::kuPositionArray;
    case kuDataCentre:
        return Tolva_FG2_Contract::kuPosition;
    case kuDataRadius:
        return Tolva_FG2_Contract::kuNumber;
    default:
        return 0;
    }
}

unsigned int Tolva_FG2_Node_GetPositionsWithinDistance::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataOut ? Tolva_FG2_Contract::kuPositionArray : 0;
}

// Splits x and z into steps along two axes 120 degrees apart, using 1/sin and cot of that angle; y
// passes through. For example (0.866, 0, -0.5) becomes one step on the first axis and none on the
// second.
Tolva_Vector_3 Tolva_FG2_Node_GetPositionsWithinDistance::CalculateVectorInSkewedCoords(Tolva_Vector_3 const& xVector)
{
    constexpr float fCsc120 = 1.1547005f;
    constexpr float fCot120 = -0.5773504f;
    return Tolva_Vector_3(xVector.x * fCsc120, xVector.y, xVector.z - xVector.x * fCot120);
}

bool Tolva_FG2_Node_GetPositionsWithinDistance::IsVectorWithinHexRadius(Tolva_Vector_3 const& xCentre,
                                                                       Tolva_Vector_3 const& xPoint, float fRadius)
{
    Tolva_Vector_3 const xSkewed = CalculateVectorInSkewedCoords(xPoint - xCentre);
    // Only x and z take part, so height has no influence on the hexagonal test, flattened or not.
    float const fA = std::fabs(xSkewed.x);
    float const fB = std::fabs(xSkewed.z);
    // Steps of equal sign can be combined into diagonal ones, so the larger one counts; steps of
    // opposite sign add up. With radius 2, skewed (2, 1) is 2 away and inside, while (2, -1) is 3
    // away and outside.
    if (xSkewed.x * xSkewed.z >= 0.0f)
        return fA <= fRadius && fB <= fRadius;
    return fA + fB <= fRadius;
}

void Tolva_FG2_Node_GetPositionsWithinDistance::FulfillContractForOutputConnector(
    unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    Tolva_FG2_PositionArray* pxTarget = pxWrapper ? pxWrapper->Get<Tolva_FG2_PositionArray>() : nullptr;
    if (!pxTarget)
        return;
    Tolva_FG2_PositionArray xCandidates;
    Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xCandidateWrapper(&xCandidates);
    GetInputContractData(kuDataInputSet, &xCandidateWrapper);
    Tolva_Vector_3 xCentre = PullInput<Tolva_Vector_3>(kuDataCentre, Tolva_Vector_3());
    // The stored radius is the default for the pulled one.
    float const fRadius = PullInput<float>(kuDataRadius, m_fRadius);
    // Centre and candidates are all moved to height 0, which takes y out of the distance.
    if (m_bFlatten)
        xCentre.y = 0.0f;
    for (Tolva_Vector_3 xCandidate : xCandidates)
    {
        // Kept because flattening changes the working copy, and the target must receive the real
        // height.
        Tolva_Vector_3 const xOriginal = xCandidate;
        if (m_bFlatten)
            xCandidate.y = 0.0f;
        bool bInside = false;
        if (m_iMode == 0)
        {
            Tolva_Vector_3 const xOffset = xCandidate - xCentre;
            // Comparing squares avoids a square root. The edge is included: offset (3, 0, 4) with
            // radius 5 gives 25 <= 25.
            bInside = xOffset.Dot(xOffset) <= fRadius * fRadius;
        }
        else if (m_iMode == 1)
            bInside = IsVectorWithinHexRadius(xCentre, xCandidate, fRadius);
        if (bInside)
            Tolva_FG2_Nodes_Local::AppendGrowing(*pxTarget, xOriginal);
    }
}

bool Tolva_FG2_Node_GetPositionsWithinDistance::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    if (!rxReader.Read(m_fRadius) || !rxReader.ReadBool(m_bFlatten))
        return Tolva_FG2_Nodes_Local::CutShort();
    // Version 0 has no mode, so nothing more is read and the member keeps its value.
    return iVersion < 1 || rxReader.Read(m_iMode) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_GetPositionsWithinDistance::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Same order as ReadFromRecord, with the mode last because version 0 records end before it.
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_fRadius << m_bFlatten << m_iMode;
}
