/*
 * Draws a new number on each request from the shared generator. The bounds come from the inputs,
 * with the recorded pair as fallback, and may arrive in either order. Since the draw is not
 * stored, two requests for the same output can give different numbers.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_RandomValue.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cmath>

unsigned int Tolva_FG2_Node_RandomValue::GetInputContract(unsigned int uId) const
{
    return uId == kuDataFirst || uId == kuDataSecond ? Tolva_FG2_Contract::kuNumber : 0;
}

unsigned int Tolva_FG2_Node_RandomValue::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataRandomOut ? Tolva_FG2_Contract::kuNumber : 0;
}

void Tolva_FG2_Node_RandomValue::FulfillContractForOutputConnector(unsigned int, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    float const fFirst = PullInput<float>(kuDataFirst, m_fFirst);
    float const fSecond = PullInput<float>(kuDataSecond, m_fSecond);
    float const fLow = fFirst < fSecond ? fFirst : fSecond;
    float const fHigh = fFirst < fSecond ? fSecond : fFirst;
    float fUnit = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    // The generator's very top outputs round to 1 in single precision.
    if (fUnit >= 1.0f)
        fUnit = std::nextafter(1.0f, 0.0f);
    float fValue = fLow + fUnit * (fHigh - fLow);
    // The sum can round up to the upper bound even with a unit value below 1, so the result steps
    // one float back towards the lower bound. Equal bounds skip this, as the bound itself is then
    // the result.
    if (fValue >= fHigh && fHigh > fLow)
        fValue = std::nextafter(fHigh, fLow);
    Tolva_FG2_Nodes_Local::Write(pxWrapper, fValue);
}

bool Tolva_FG2_Node_RandomValue::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    return (rxReader.Read(m_fFirst) && rxReader.Read(m_fSecond)) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_RandomValue::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_fFirst << m_fSecond;
}
