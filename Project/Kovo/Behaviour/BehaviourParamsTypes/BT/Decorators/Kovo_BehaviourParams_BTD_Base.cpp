#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <new>


void Kovo_BehaviourParams_BTD_Base::RegisterCreators()
{
    RegisterCreator(Kovo_BehaviourParams_BTD_Loop::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_Loop>);
    RegisterCreator(Kovo_BehaviourParams_BTD_AlwaysFail::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_AlwaysFail>);
    RegisterCreator(Kovo_BehaviourParams_BTD_AlwaysSucceed::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_AlwaysSucceed>);
    RegisterCreator(Kovo_BehaviourParams_BTD_Speed::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_Speed>);
    RegisterCreator(Kovo_BehaviourParams_BTD_TimerFilter::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_TimerFilter>);
}

bool Kovo_BehaviourParams_BTD_Base::ReadBaseRecord(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    bool bRead = false;
    if (!ReadVersion(rxStream, 0, uVersion, bRead))
        return false;
    return !bRead || Kovo_BehaviourParams_BT_Base::ReadFromChunkStream(rxStream);
}

void Kovo_BehaviourParams_BTD_Base::WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    Kovo_BehaviourParams_BT_Base::WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTD_Base::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    bool bRead = false;
    if (!ReadVersion(rxStream, 0, uVersion, bRead))
        return false;
    return !bRead || ReadBaseRecord(rxStream);
}

void Kovo_BehaviourParams_BTD_Base::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
}

bool Kovo_BehaviourParams_BTD_Loop::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iMode = 0, iStop = 0, iCount = 0;
    float fDuration = 0.0f;
    xIn.Read(iMode);
    xIn.Read(iStop);
    xIn.Read(iCount);
    xIn.Read(fDuration);
    if (!xIn.IsOk())
        return false;
    m_iLoopMode = iMode;
    m_iStopOnChildResult = iStop;
    m_iLoopCount = iCount;
    m_fDuration = fDuration;
    return true;
}

void Kovo_BehaviourParams_BTD_Loop::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    rxStream << m_iLoopMode << m_iStopOnChildResult << m_iLoopCount << m_fDuration;
}

bool Kovo_BehaviourParams_BTD_Speed::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (uVersion == 0)
    {
        float fSpeed = 0.0f;
        if (!xIn.Read(fSpeed))
            return false;
        m_xSpeed = Kovo_MetaValue(Tolva_Any_Type(fSpeed), Kovo_MetaValue::kuLiteral);
        return true;
    }
    Kovo_MetaValue xSpeed;
    if (!xSpeed.ReadFromRecord(xIn))
        return false;
    m_xSpeed = xSpeed;
    return true;
}

void Kovo_BehaviourParams_BTD_Speed::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xSpeed.WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTD_TimerFilter::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    float fInterval = 0.0f;
    bool bSuccess = false, bFailure = false, bDeactivate = false;
    xIn.Read(fInterval);
    xIn.ReadBool(bSuccess);
    xIn.ReadBool(bFailure);
    xIn.ReadBool(bDeactivate);
    if (!xIn.IsOk())
        return false;
    m_fInterval = fInterval;
    m_bRestartOnSuccess = bSuccess;
    m_bRestartOnFailure = bFailure;
    m_bRestartOnDeactivate = bDeactivate;
    return true;
}

void Kovo_BehaviourParams_BTD_TimerFilter::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    rxStream << m_fInterval << m_bRestartOnSuccess << m_bRestartOnFailure << m_bRestartOnDeactivate;
}
