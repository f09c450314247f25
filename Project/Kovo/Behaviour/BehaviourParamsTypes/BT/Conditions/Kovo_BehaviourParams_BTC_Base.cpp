/*
 * Loads and saves the part that the condition records share, and registers the creators of the
 * condition types. A concrete reader takes its own version word first, then calls
 * ReadConditionRecord, which takes a second version word, the tree-node base, the keep-running
 * switch and the check period. The writers nest the same parts in the same order, so a change to
 * one side needs the same change on the other. Records without fields of their own use the two
 * overrides at the end directly.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Base.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Checks.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Queries.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <new>

namespace Kovo_BehaviourParams_BTC_Base_Local
{
namespace
{
// Serves six type IDs with one class, so the type has to come in as an argument. Gives null when
// the allocation fails, because of the nothrow new; otherwise the caller gets the new record.
Kovo_BehaviourParams* MakeRecord(unsigned int uTypeID, unsigned int uBehaviourTypeID)
{
    Kovo_BehaviourParams_BTC_Base* pxRecord = new (std::nothrow) Kovo_BehaviourParams_BTC_Base(uTypeID, uBehaviourTypeID);
    // The constructor's default period is -1 as well, so this call makes a difference only if
    // kfDefaultPeriod is given another value.
    if (pxRecord && (uTypeID == 908 || uTypeID == 909 || uTypeID == 915))
        pxRecord->SetCheckPeriod(Kovo_BehaviourParams_BTC_Base::kfPeriodAlways);
    return pxRecord;
}
} // namespace
} // namespace Kovo_BehaviourParams_BTC_Base_Local

void Kovo_BehaviourParams_BTC_Base::RegisterCreators()
{
    // The qualified name picks the local function above, which passes the type ID on. The
    // MakeRecord<...> creators below suit classes whose constructors fix their own type ID.
    for (unsigned int uType : {901u, 908u, 909u, 915u, 916u, 917u})
        RegisterCreator(uType, &Kovo_BehaviourParams_BTC_Base_Local::MakeRecord);
    RegisterCreator(Kovo_BehaviourParams_BTC_HealthCheck::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_HealthCheck>);
    RegisterCreator(Kovo_BehaviourParams_BTC_Condition::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_Condition>);
    RegisterCreator(Kovo_BehaviourParams_BTC_ExprCondition::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_ExprCondition>);
    RegisterCreator(Kovo_BehaviourParams_BTC_RangeCheck::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_RangeCheck>);
    RegisterCreator(Kovo_BehaviourParams_BTC_LookDirectionCheck::kuTypeID,
                    &MakeRecord<Kovo_BehaviourParams_BTC_LookDirectionCheck>);
    RegisterCreator(Kovo_BehaviourParams_BTC_LOSCheck::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_LOSCheck>);
    RegisterCreator(Kovo_BehaviourParams_BTC_PlayingMove::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_PlayingMove>);
    RegisterCreator(Kovo_BehaviourParams_BTC_CanSee::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_CanSee>);
    RegisterCreator(Kovo_BehaviourParams_BTC_ProvidesCoverFrom::kuTypeID,
                    &MakeRecord<Kovo_BehaviourParams_BTC_ProvidesCoverFrom>);
    RegisterCreator(Kovo_BehaviourParams_BTC_OrientationCheck::kuTypeID,
                    &MakeRecord<Kovo_BehaviourParams_BTC_OrientationCheck>);
    RegisterCreator(Kovo_BehaviourParams_BTC_CanPlayMove::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_CanPlayMove>);
    RegisterCreator(Kovo_BehaviourParams_BTC_LOFCheck::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_LOFCheck>);
    RegisterCreator(Kovo_BehaviourParams_BTC_PhysicsCheck::kuTypeID, &MakeRecord<Kovo_BehaviourParams_BTC_PhysicsCheck>);
    RegisterCreator(Kovo_BehaviourParams_BTC_CanPathfindBetween::kuTypeID,
                    &MakeRecord<Kovo_BehaviourParams_BTC_CanPathfindBetween>);
    RegisterCreator(Kovo_BehaviourParams_BTC_WaypointZoneCheck::kuTypeID,
                    &MakeRecord<Kovo_BehaviourParams_BTC_WaypointZoneCheck>);
}

// Both fields are gathered in locals and stored last, so a cut record leaves them as they were,
// though the tree-node base may already have been read. A newer version also leaves them alone but
// returns true, so a caller cannot tell it from a full read.
bool Kovo_BehaviourParams_BTC_Base::ReadConditionRecord(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!Kovo_BehaviourParams_BT_Base::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    bool bKeepRunning = false;
    if (!xIn.ReadBool(bKeepRunning))
        return false;
    // Starting from the default lets the version branches below replace the period only where the
    // stored one counts.
    Kovo_MetaValue xPeriod(Kovo_MetaValue::MakeLiteral(kfDefaultPeriod));
    if (uVersion == 0)
    {
        float fPeriod = 0.0f;
        if (!xIn.Read(fPeriod))
            return false;
        // With keep running on, a stored 2.5 becomes a literal 2.5 and a stored 0.0 stays at the
        // default of -1. With keep running off, 2.5 is ignored too.
        if (bKeepRunning && fPeriod != 0.0f)
            xPeriod = Kovo_MetaValue::MakeLiteral(fPeriod);
    }
    else
    {
        Kovo_MetaValue xRead;
        if (!xRead.ReadFromRecord(xIn))
            return false;
        // Only a literal has a number to compare at load time. For a blackboard variable the
        // pointer stays null, and the test below then keeps the variable as the period.
        float const* pfLiteral = xRead.GetMetaType() == Kovo_MetaValue::kuLiteral
                                     ? xRead.GetValue().GetValuePointer<float>()
                                     : nullptr;
        // The same 0.0 differs by version: in version 1 it becomes the default of -1, in version 2
        // it is kept and means once per frame.
        bool const bUseDefault = uVersion == 1 && (!bKeepRunning || (pfLiteral && *pfLiteral == 0.0f));
        if (!bUseDefault)
            xPeriod = xRead;
    }
    m_bKeepRunning = bKeepRunning;
    m_xCheckPeriod = xPeriod;
    return true;
}

// Writes the newest layout whatever version was read, since older periods were already converted
// on reading. The period is written even with keep running off.
void Kovo_BehaviourParams_BTC_Base::WriteConditionRecord(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_BehaviourParams_BT_Base::WriteToChunkStream(rxStream);
    rxStream << m_bKeepRunning;
    m_xCheckPeriod.WriteToChunkStream(rxStream);
}

// Two version words follow each other here: the record's own, then the one of the condition record
// inside it.
bool Kovo_BehaviourParams_BTC_Base::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int const uNewest = IsCombining() ? 1u : 0u;
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, uNewest, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    // Has to come after ReadConditionRecord, which stores the period from the stream. A version 0
    // AND with keep running on and a period of 0.5 thus ends with -1.
    if (IsCombining() && uVersion == 0)
        SetCheckPeriod(kfPeriodAlways);
    return true;
}

// Writing 1 for the combining types keeps their period on the next read; a 0 would make the reader
// reset it.
void Kovo_BehaviourParams_BTC_Base::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << (IsCombining() ? 1u : 0u);
    WriteConditionRecord(rxStream);
}
