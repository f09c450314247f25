/*
 * Reads and writes the chunk-stream records of the behaviour tree decorators and registers the
 * creators that make them by type id. A record here opens with its own u32 version, then the
 * decorator base record, then the fields of its type. Readers accept older layouts and convert
 * them to the current fields, while writers put out the current layout alone, so reading an old
 * record and writing it back upgrades it. Nothing in the stream names a field, so a read and its
 * write must keep the same order. The tables with one entry per decorator event share one count
 * check.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ForEach.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Variables.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ModifyPathFind.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>


// Ties each type id to the MakeRecord instance for the same class. The id and the template
// argument on a line must name the same type, or a stream would be read with another record's
// layout. Using kuTypeID needs the complete class, hence the includes of the for-each, variable
// and path-find records.
void Kovo_BehaviourParams_BTD_Base::RegisterCreators()
{
    RegisterCreator(Kovo_BehaviourParams_BTD_Loop::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_Loop>);
    RegisterCreator(Kovo_BehaviourParams_BTD_AlwaysFail::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_AlwaysFail>);
    RegisterCreator(Kovo_BehaviourParams_BTD_AlwaysSucceed::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_AlwaysSucceed>);
    RegisterCreator(Kovo_BehaviourParams_BTD_Speed::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_Speed>);
    RegisterCreator(Kovo_BehaviourParams_BTD_ModifyPathFind::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_ModifyPathFind>);
    RegisterCreator(Kovo_BehaviourParams_BTD_TimerFilter::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_TimerFilter>);
    RegisterCreator(Kovo_BehaviourParams_BTD_Blackboard::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_Blackboard>);
    RegisterCreator(Kovo_BehaviourParams_BTD_Timer::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_Timer>);
    RegisterCreator(Kovo_BehaviourParams_BTD_SendMessages::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_SendMessages>);
    RegisterCreator(Kovo_BehaviourParams_BTD_Stopwatch::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_Stopwatch>);
    RegisterCreator(Kovo_BehaviourParams_BTD_Dbg_OutputToLog::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_Dbg_OutputToLog>);
    RegisterCreator(Kovo_BehaviourParams_BTD_Dbg_OutputToActor::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_Dbg_OutputToActor>);
    RegisterCreator(Kovo_BehaviourParams_BTD_Dbg_Breakpoint::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_Dbg_Breakpoint>);
    RegisterCreator(Kovo_BehaviourParams_BTD_LockNode::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_LockNode>);
    RegisterCreator(Kovo_BehaviourParams_BTD_SetVariable::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_SetVariable>);
    RegisterCreator(Kovo_BehaviourParams_BTD_ExprSetVariable::kuTypeID,
                    &MakeRecord<Kovo_BehaviourParams_BTD_ExprSetVariable>);
    RegisterCreator(Kovo_BehaviourParams_BTD_ForEach::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTD_ForEach>);
}

// Reads the part that decorator records share: a second version number, separate from the one the
// record itself opened with, then the common behaviour tree record. Derived readers call this
// after their own version and before their own fields.
bool Kovo_BehaviourParams_BTD_Base::ReadBaseRecord(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    bool bRead = false;
    if (!ReadVersion(rxStream, 0, uVersion, bRead))
        return false;
    // With bRead false the version was read without error but its content is not wanted, which
    // counts as success and leaves the common record unread.
    return !bRead || Kovo_BehaviourParams_BT_Base::ReadFromChunkStream(rxStream);
}

void Kovo_BehaviourParams_BTD_Base::WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    Kovo_BehaviourParams_BT_Base::WriteToChunkStream(rxStream);
}

// For a decorator with no fields of its own. Two version numbers stand in a row in the stream,
// this one for the record and the next, read by ReadBaseRecord, for the shared part; dropping
// either would shift everything after it.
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
    // StartRecord is given the newest version this reader knows. Any answer but READ_ON ends the
    // read here: READ_SKIP reports success with the fields left as they were, anything else
    // reports failure. The other readers open the same way.
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // The values go to locals first and reach the members only after IsOk has answered for all
    // four reads, so a record cut short does not leave a mix of new and old loop settings.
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
    // Version 0 stored a plain float. It is wrapped as a literal, so the rest of the program sees
    // one kind of speed whatever the version: a stored 1.5 becomes a literal value of 1.5.
    if (uVersion == 0)
    {
        float fSpeed = 0.0f;
        if (!xIn.Read(fSpeed))
            return false;
        m_xSpeed = Kovo_MetaValue::MakeLiteral(fSpeed);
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
    // The current version goes out even if the speed came from a version 0 float, because the
    // value that follows is in the Kovo_MetaValue form.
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
    // Stream order is success, failure, deactivate. All three are bools, so a swap here or in the
    // writer would still read without error and exchange their meanings.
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

// The tables hold one entry per decorator event; a longer table is not of
// this format and fails the record rather than writing past the entries.
bool Kovo_BehaviourParams_BTD_Base::ReadEventTableCount(Tolva_RecordReader& rxIn, char const* szRecord, unsigned int& ruCount)
{
    // Hands the count back through ruCount, which callers use as a loop bound only when this
    // returns true. A count equal to KOVO_BTD_EVENT_COUNT passes and one more fails; a smaller
    // count is accepted, and so is zero. szRecord serves the console message alone.
    if (!rxIn.Read(ruCount))
        return false;
    if (ruCount > KOVO_BTD_EVENT_COUNT)
    {
        Tolva_CommandConsole::Printf("%s record: %u entries, at most %u", szRecord, ruCount,
                                     static_cast<unsigned int>(KOVO_BTD_EVENT_COUNT));
        return false;
    }
    return true;
}

bool Kovo_BehaviourParams_BTD_Timer::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Versions 0 and 1 both hold the duration as a float, but version 1 puts an int and a float
    // before it. Those two are read only to reach the duration: a version 1 record of 3, 0.5, 8.0
    // gives a literal duration of 8.0, and a version 0 record starts directly with the 8.0.
    if (uVersion < 2)
    {
        int iDropped = 0;
        float fDropped = 0.0f, fDuration = 0.0f;
        if (uVersion == 1)
        {
            xIn.Read(iDropped);
            xIn.Read(fDropped);
        }
        xIn.Read(fDuration);
        if (!xIn.IsOk())
            return false;
        m_xDuration = Kovo_MetaValue::MakeLiteral(fDuration);
        return true;
    }
    Kovo_MetaValue xDuration;
    if (!xDuration.ReadFromRecord(xIn))
        return false;
    m_xDuration = xDuration;
    return true;
}

void Kovo_BehaviourParams_BTD_Timer::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xDuration.WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTD_SendMessages::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    if (!ReadEventTableCount(xIn, "Send-messages", uCount))
        return false;
    // A full-size local table, of which the stream fills the first uCount entries.
    Kovo_BTD_SendMessages_Messages axRead[KOVO_BTD_EVENT_COUNT];
    for (unsigned int u = 0; u < uCount; ++u)
    {
        xIn.Read(axRead[u].m_uMessageValue);
        xIn.Read(axRead[u].m_usValue);
        // Each entry ends in a string that is not kept, yet it must be passed over for the next
        // entry to start at the right place.
        xIn.SkipString();
    }
    if (!xIn.IsOk())
        return false;
    // Copies the whole table, not just uCount entries, so a shorter stream table resets the
    // remaining messages to their default state instead of keeping what they held.
    for (unsigned int u = 0; u < KOVO_BTD_EVENT_COUNT; ++u)
        m_axMessages[u] = axRead[u];
    return true;
}

void Kovo_BehaviourParams_BTD_SendMessages::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    rxStream << static_cast<unsigned int>(KOVO_BTD_EVENT_COUNT);
    for (Kovo_BTD_SendMessages_Messages const& rxEntry : m_axMessages)
    {
        rxStream << rxEntry.m_uMessageValue << rxEntry.m_usValue;
        // Fills the place of the string that the reader skips; without it the layout would no
        // longer match version 0.
        rxStream.WriteString(Tolva_String());
    }
}

bool Kovo_BehaviourParams_BTD_Stopwatch::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uBoard = 0, uVariable = 0;
    // Starting from the current members lets an older record leave the switches it lacks
    // unchanged. Version 0 has the two hashes alone, version 1 adds the activate switch and
    // version 2 the deactivate switch, so a version 1 record keeps m_bResetOnDeactivate as it was.
    bool bOnActivate = m_bResetOnActivate, bOnDeactivate = m_bResetOnDeactivate;
    xIn.Read(uBoard);
    xIn.Read(uVariable);
    if (uVersion >= 1)
        xIn.ReadBool(bOnActivate);
    if (uVersion >= 2)
        xIn.ReadBool(bOnDeactivate);
    if (!xIn.IsOk())
        return false;
    m_uBlackboardHash = uBoard;
    m_uVariableHash = uVariable;
    m_bResetOnActivate = bOnActivate;
    m_bResetOnDeactivate = bOnDeactivate;
    return true;
}

void Kovo_BehaviourParams_BTD_Stopwatch::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_uBlackboardHash << m_uVariableHash << m_bResetOnActivate << m_bResetOnDeactivate;
}

bool Kovo_BehaviourParams_BTD_Dbg_OutputToLog::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Version 0 has a single text and no count in front of it. The preset 1 stands in for the
    // count, so that text lands in entry 0 and the others keep their contents.
    unsigned int uCount = 1;
    if (uVersion >= 1 && !ReadEventTableCount(xIn, "Log-output", uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
        if (!xIn.ReadString(m_axText[u]))
            return false;
    return true;
}

void Kovo_BehaviourParams_BTD_Dbg_OutputToLog::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    // The full table is written, whatever count was read, and the count must precede it because
    // the reader expects one from version 1 on.
    rxStream << static_cast<unsigned int>(KOVO_BTD_EVENT_COUNT);
    for (Tolva_String const& rxText : m_axText)
        rxStream.WriteString(rxText);
}

bool Kovo_BehaviourParams_BTD_Dbg_OutputToActor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    if (!ReadEventTableCount(xIn, "Actor-output", uCount))
        return false;
    // Each entry is a text and two floats, taken together before the next one. Entries from uCount
    // up are not touched.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        xIn.ReadString(m_axText[u]);
        xIn.Read(m_afFirst[u]);
        xIn.Read(m_afSecond[u]);
    }
    return xIn.IsOk();
}

void Kovo_BehaviourParams_BTD_Dbg_OutputToActor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    rxStream << static_cast<unsigned int>(KOVO_BTD_EVENT_COUNT);
    for (unsigned int u = 0; u < KOVO_BTD_EVENT_COUNT; ++u)
    {
        rxStream.WriteString(m_axText[u]);
        rxStream << m_afFirst[u] << m_afSecond[u];
    }
}

bool Kovo_BehaviourParams_BTD_Dbg_Breakpoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Version 0 holds one u32 in place of the table. It is consumed and dropped, the break flags
    // stay as they are, and the result tells only whether the value could be read.
    if (uVersion == 0)
    {
        unsigned int uDropped = 0;
        return xIn.Read(uDropped);
    }
    unsigned int uCount = 0;
    if (!ReadEventTableCount(xIn, "Breakpoint", uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
        xIn.ReadBool(m_abBreak[u]);
    return xIn.IsOk();
}

void Kovo_BehaviourParams_BTD_Dbg_Breakpoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << static_cast<unsigned int>(KOVO_BTD_EVENT_COUNT);
    for (bool bBreak : m_abBreak)
        rxStream << bBreak;
}

bool Kovo_BehaviourParams_BTD_Blackboard::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadBaseRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    bool bHasBoard = false;
    if (!xIn.ReadBool(bHasBoard))
        return false;
    // The leading bool tells whether a blackboard follows. Without one, a board left from an
    // earlier read is released, so a null m_xBlackboard means the record has none.
    if (!bHasBoard)
    {
        m_xBlackboard.reset();
        return true;
    }
    // The new board is filled apart from the record and moved in only once it has been read whole;
    // a failed allocation or read returns false with the earlier board still in place. The nothrow
    // form gives null instead of throwing, which the next test relies on.
    std::unique_ptr<Tolva_Blackboard> xBoard(new (std::nothrow) Tolva_Blackboard());
    if (!xBoard || !xBoard->ReadFromRecord(xIn))
        return false;
    m_xBlackboard = std::move(xBoard);
    return true;
}

void Kovo_BehaviourParams_BTD_Blackboard::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    // Writes the presence flag that the reader branches on; a null board is written as false with
    // nothing after it.
    rxStream << (m_xBlackboard != nullptr);
    if (m_xBlackboard)
        m_xBlackboard->WriteToChunkStream(rxStream);
}
