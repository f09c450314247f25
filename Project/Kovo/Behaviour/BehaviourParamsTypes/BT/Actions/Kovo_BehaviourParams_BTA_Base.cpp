/*
 * Turns the framework's simple action records into stream data and back, and registers creators
 * for these and the other framework actions. A record is made by its creator and then reads
 * itself: StartActionRecord takes the version word and the action base record, and the class's own
 * fields follow. Writing mirrors this with the newest version, so an older record that is read and
 * written again comes out in the current layout. Reader and writer of a class must keep the same
 * field order, and a field missing from an old version stays at its member default.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Look.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_PlayMove.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_UseNodes.h"

#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

// A record cut short fails and its reader's caller destroys it, so fields
// are read in place.

void Kovo_BehaviourParams_BTA_Base::RegisterCreators()
{
    // A new action class needs its own line here. The id and the MakeRecord argument must name the
    // same class, or a stored type would be built as another. The plain action base, type 100,
    // gets no creator.
    RegisterCreator(Kovo_BehaviourParams_BTA_Idle::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_Idle>);
    RegisterCreator(Kovo_BehaviourParams_BTA_Dbg_Breakpoint::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_Dbg_Breakpoint>);
    RegisterCreator(Kovo_BehaviourParams_BTA_Dbg_OutputToActor::kuTypeID,
                    &MakeRecord<Kovo_BehaviourParams_BTA_Dbg_OutputToActor>);
    RegisterCreator(Kovo_BehaviourParams_BTA_Dbg_OutputToLog::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_Dbg_OutputToLog>);
    RegisterCreator(Kovo_BehaviourParams_BTA_ExitGamescene::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_ExitGamescene>);
    RegisterCreator(Kovo_BehaviourParams_BTA_LeaveGS2Node::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_LeaveGS2Node>);
    RegisterCreator(Kovo_BehaviourParams_BTA_PlayAnim::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_PlayAnim>);
    RegisterCreator(Kovo_BehaviourParams_BTA_PlayDialogue::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_PlayDialogue>);
    RegisterCreator(Kovo_BehaviourParams_BTA_PlaySoundEvent::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_PlaySoundEvent>);
    RegisterCreator(Kovo_BehaviourParams_BTA_SetVariable::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_SetVariable>);
    RegisterCreator(Kovo_BehaviourParams_BTA_ExprSetVariable::kuTypeID,
                    &MakeRecord<Kovo_BehaviourParams_BTA_ExprSetVariable>);
    RegisterCreator(Kovo_BehaviourParams_BTA_TeleportTo::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_TeleportTo>);
    // From here on the record classes are not declared in this class's own header but come in
    // through the other action headers.
    RegisterCreator(Kovo_BehaviourParams_BTA_LookAt::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_LookAt>);
    RegisterCreator(Kovo_BehaviourParams_BTA_TurnTo::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_TurnTo>);
    RegisterCreator(Kovo_BehaviourParams_BTA_UseCoverpoint::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_UseCoverpoint>);
    RegisterCreator(Kovo_BehaviourParams_BTA_UseGS2::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_UseGS2>);
    RegisterCreator(Kovo_BehaviourParams_BTA_UseGuardZone::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_UseGuardZone>);
    RegisterCreator(Kovo_BehaviourParams_BTA_MoveTo::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_MoveTo>);
    RegisterCreator(Kovo_BehaviourParams_BTA_MoveAwayFrom::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_MoveAwayFrom>);
    RegisterCreator(Kovo_BehaviourParams_BTA_Wander::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_Wander>);
    RegisterCreator(Kovo_BehaviourParams_BTA_FollowActor::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_FollowActor>);
    RegisterCreator(Kovo_BehaviourParams_BTA_PlayMove::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTA_PlayMove>);
}

bool Kovo_BehaviourParams_BTA_Base::ReadBaseRecord(Tolva_Chunk_Stream& rxStream)
{
    // This version belongs to the action base record and is separate from the version of the
    // action that contains it.
    unsigned int uVersion = 0;
    bool bRead = false;
    if (!ReadVersion(rxStream, 0, uVersion, bRead))
        return false;
    // When bRead stays false there is nothing more to read, and that counts as success. Otherwise
    // the tree-node record decides the answer.
    return !bRead || Kovo_BehaviourParams_BT_Base::ReadFromChunkStream(rxStream);
}

void Kovo_BehaviourParams_BTA_Base::WriteBaseRecord(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    Kovo_BehaviourParams_BT_Base::WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTA_Base::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // With no fields to follow, a full read and a skipped newer version both succeed, and only a
    // cut record fails. The debug breakpoint uses this reader as it stands.
    return StartActionRecord(rxStream, 0, uVersion) != READ_CUT;
}

void Kovo_BehaviourParams_BTA_Base::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Two version words follow each other: this one for the action, then the one WriteBaseRecord
    // puts in front of the tree-node record. A breakpoint therefore begins with two zero words,
    // and dropping either would shift everything after it.
    rxStream << 0u;
    WriteBaseRecord(rxStream);
}

// -------------------------------------------------------------------------

bool Kovo_BehaviourParams_BTA_Idle::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // The other field readers open in the same way. READ_ON carries on to the fields; for other
    // outcomes StartAnswer gives true for a skipped record and false for a cut one. An idle record
    // of version 2 is newer than kuVersion 1, so it is accepted with nothing further read.
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    // Version 0 still holds a four-byte float that is no longer used. It has to be stepped over,
    // or whatever is read next would start inside this record.
    return uVersion != 0 || xIn.Skip(4);
}

void Kovo_BehaviourParams_BTA_Idle::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}

bool Kovo_BehaviourParams_BTA_Dbg_OutputToActor::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    // Fields were added in front of the text, so the version tests run from newest to oldest.
    // Version 2 reads both floats and the text, version 1 keeps m_fFirst at 0, and version 0 also
    // keeps m_fSecond at 100.
    if (uVersion >= 2 && !xIn.Read(m_fFirst))
        return false;
    if (uVersion >= 1 && !xIn.Read(m_fSecond))
        return false;
    return xIn.ReadString(m_xText);
}

void Kovo_BehaviourParams_BTA_Dbg_OutputToActor::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_fFirst << m_fSecond;
    rxStream.WriteString(m_xText);
}

bool Kovo_BehaviourParams_BTA_Dbg_OutputToLog::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    // The literal 0 is the newest known version and must change together with the 0 that the
    // writer puts out.
    if (ReadStart const eStart = StartActionRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    return xIn.ReadString(m_xText);
}

void Kovo_BehaviourParams_BTA_Dbg_OutputToLog::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    rxStream.WriteString(m_xText);
}

bool Kovo_BehaviourParams_BTA_ExitGamescene::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    // A version 0 record ends after its base, so m_bKeepMomentum stays false and the read still
    // succeeds.
    return uVersion == 0 || xIn.ReadBool(m_bKeepMomentum);
}

void Kovo_BehaviourParams_BTA_ExitGamescene::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_bKeepMomentum;
}

// The link begins as a literal without a guid, and a version 0 record leaves it that way because
// it stores no link.
Kovo_BehaviourParams_BTA_LeaveGS2Node::Kovo_BehaviourParams_BTA_LeaveGS2Node(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTA_Base(kuTypeID, uBehaviourTypeID),
      m_xLinkToTake(Tolva_Any_Type(Tolva_GuidAndUserData{TOLVA_GUID_NONE, 81}), Kovo_MetaValue::kuLiteral)
{
}

bool Kovo_BehaviourParams_BTA_LeaveGS2Node::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    return uVersion == 0 || m_xLinkToTake.ReadFromRecord(xIn);
}

void Kovo_BehaviourParams_BTA_LeaveGS2Node::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    m_xLinkToTake.WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTA_PlayAnim::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    // Needed only to take the stored flag out of the stream from version 1 on; its value goes no
    // further.
    bool bStoredWait = true;
    if (!xIn.Read(m_uTemplateHash) || (uVersion >= 1 && !xIn.ReadBool(bStoredWait)))
        return false;
    // The stored switch is not honoured: a play-animation action always
    // waits for its template (designers' data set it false by mistake).
    m_bWaitForCompletion = true;
    // This comes after the base record has been read, so nothing in that record can replace the
    // setting. Version 2 records keep whatever they already have.
    if (uVersion <= 1)
        SetUpdateOnFinish(true);
    return true;
}

void Kovo_BehaviourParams_BTA_PlayAnim::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    // After a read the flag written here is true, even if the source record held false.
    rxStream << m_uTemplateHash << m_bWaitForCompletion;
}

bool Kovo_BehaviourParams_BTA_PlayDialogue::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    // The whole word is kept although only bit 0 counts, so writing the record gives back the same
    // value. If the event fails to read, the word is not tried.
    return m_xEvent.ReadFromRecord(xIn) && xIn.Read(m_uWaitForCompletion);
}

void Kovo_BehaviourParams_BTA_PlayDialogue::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    m_xEvent.WriteToChunkStream(rxStream);
    rxStream << m_uWaitForCompletion;
}

bool Kovo_BehaviourParams_BTA_PlaySoundEvent::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    // The wait flag is a bool here, unlike the u32 in the dialogue record, so the two readers are
    // not interchangeable.
    return m_xEvent.ReadFromRecord(xIn) && xIn.ReadBool(m_bWaitForCompletion);
}

void Kovo_BehaviourParams_BTA_PlaySoundEvent::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    m_xEvent.WriteToChunkStream(rxStream);
    rxStream << m_bWaitForCompletion;
}

bool Kovo_BehaviourParams_BTA_SetVariable::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    // Version 0 stores neither side, so target and source both stay empty blackboard variables.
    if (uVersion == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    if (uVersion >= 3)
        return m_xTarget.ReadFromRecord(xIn) && m_xSource.ReadFromRecord(xIn);
    // Versions 1 and 2 store the target as two bare hashes, blackboard first and variable second.
    // They are wrapped into a meta value so that later code finds the same form as in version 3.
    Tolva_Blackboard_Var_Ref xRef;
    if (!xIn.Read(xRef.m_uBlackboardHash) || !xIn.Read(xRef.m_uVariableHash))
        return false;
    m_xTarget = Kovo_MetaValue::MakeBlackboardVariable(xRef);
    if (uVersion == 2)
        return m_xSource.ReadFromRecord(xIn);
    // Only version 1 gets this far. Its source is a bare variant without a meta type, so it cannot
    // go through the meta value reader used for version 2.
    Tolva_Any_Type xValue;
    if (!xValue.ReadFromRecord(xIn))
        return false;
    // Only the value is new; the meta type m_xSource already had is passed on.
    m_xSource = Kovo_MetaValue(xValue, m_xSource.GetMetaType());
    return true;
}

void Kovo_BehaviourParams_BTA_SetVariable::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    // Target before source, as the version 3 branch reads them. A record read from version 1 or 2
    // is written in this form too.
    m_xTarget.WriteToChunkStream(rxStream);
    m_xSource.WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTA_ExprSetVariable::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    Tolva_RecordReader xIn(rxStream);
    // The expression is the only field, so its result is the answer for the whole record.
    return m_xExpression.ReadFromRecord(xIn);
}

void Kovo_BehaviourParams_BTA_ExprSetVariable::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteBaseRecord(rxStream);
    m_xExpression.WriteToChunkStream(rxStream);
}

bool Kovo_BehaviourParams_BTA_TeleportTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return StartAnswer(eStart);
    // Versions 0 to 5 count as having no fields, so position and orientation stay empty and the
    // flag false. The test follows kuVersion: raising that to 7 would make version 6 records lose
    // their fields, unless this line names 6 itself.
    if (uVersion < kuVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    return m_xPosition.ReadFromRecord(xIn) && m_xOrientation.ReadFromRecord(xIn) && xIn.ReadBool(m_bUseGivenOrientation);
}

void Kovo_BehaviourParams_BTA_TeleportTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    // The flag goes last, after both meta values, to match the chain of reads above.
    m_xPosition.WriteToChunkStream(rxStream);
    m_xOrientation.WriteToChunkStream(rxStream);
    rxStream << m_bUseGivenOrientation;
}
