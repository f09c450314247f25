/*
 * Holds the flow back without blocking: entry notes the start ticks and the delay, and each update
 * compares the elapsed time with them. Entry has to come first, as it sets both values.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Delay.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

unsigned int Tolva_FG2_Node_Delay::GetInputContract(unsigned int uId) const
{
    if (uId == kuFlowIn)
        return Tolva_FG2_Contract::kuFlow;
    return uId == kuDataDelay ? Tolva_FG2_Contract::kuNumber : 0;
}

unsigned int Tolva_FG2_Node_Delay::GetOutputContract(unsigned int uId) const
{
    return uId == kuFlowTrue ? Tolva_FG2_Contract::kuFlow : 0;
}

void Tolva_FG2_Node_Delay::OnEnterNode()
{
    m_iStartTicks = Tolva_Timers::Platform_GetCurTicks();
    // Pulled once, so a change of the input during the wait has no effect.
    m_fCurrentDelay = PullInput<float>(kuDataDelay, m_fDelay);
    // Checked at once, so a negative delay finishes within the entry.
    OnUpdateNode();
}

void Tolva_FG2_Node_Delay::OnUpdateNode()
{
    float const fElapsed = Tolva_Timers::Platform_TicksToSeconds(Tolva_Timers::Platform_GetElapsedTicks(m_iStartTicks));
    // The comparison is strict: a delay of 0 still waits until the clock has moved on from the
    // start ticks.
    if (fElapsed > m_fCurrentDelay)
        Finish(kuFlowTrue);
}

bool Tolva_FG2_Node_Delay::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    int iVersion = 0;
    if (!ReadTypeVersion(rxReader, kiRecordVersion, iVersion) || !ReadBaseRecord(rxReader))
        return false;
    return rxReader.Read(m_fDelay) || Tolva_FG2_Nodes_Local::CutShort();
}

void Tolva_FG2_Node_Delay::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_fDelay;
}
