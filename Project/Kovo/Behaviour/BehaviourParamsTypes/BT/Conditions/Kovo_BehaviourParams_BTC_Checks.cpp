/*
 * Loads and saves the fields that the health, range, look-direction, compare and expression
 * conditions add to the shared condition record. Each reader checks its version word, lets
 * ReadConditionRecord take the shared part, gathers its own fields in locals and assigns the
 * members only when the whole record has been read. The shared part is stored before that, so a
 * read that fails later can still have changed the period and the keep-running switch. Older
 * layouts are converted to the newest form while reading, which is why the writers know only one
 * layout.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Checks.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

namespace Kovo_BehaviourParams_BTC_Checks_Local
{
namespace
{
// A blackboard-variable meta value whose stored value carries the kind it
// expects until level data names the variable.
Kovo_MetaValue Variable(Tolva_Any_Type const& rxKind)
{
    return Kovo_MetaValue(rxKind, Kovo_MetaValue::kuBlackboardVariable);
}
} // namespace
} // namespace Kovo_BehaviourParams_BTC_Checks_Local

using Kovo_BehaviourParams_BTC_Checks_Local::Variable;

// Version 0 is the newest, so a higher version word returns true and leaves the defaults of 0, 50
// and 100 in place.
bool Kovo_BehaviourParams_BTC_HealthCheck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iMode = 0;
    float fFirst = 0.0f, fSecond = 0.0f;
    // The three results are not tested one by one; the single IsOk below answers for all of them
    // before anything is stored.
    xIn.Read(iMode);
    xIn.Read(fFirst);
    xIn.Read(fSecond);
    if (!xIn.IsOk())
        return false;
    m_iMode = iMode;
    m_fFirstPercentage = fFirst;
    m_fSecondPercentage = fSecond;
    return true;
}

// The version is written as 0u because the reader takes an unsigned word; the type of the literal
// decides how it is written.
void Kovo_BehaviourParams_BTC_HealthCheck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteConditionRecord(rxStream);
    rxStream << m_iMode << m_fFirstPercentage << m_fSecondPercentage;
}

// The vectors and floats give each variable its kind and starting value. None of them is a
// literal: 20, 5, 50 and 10 sit inside blackboard-variable meta values.
Kovo_BehaviourParams_BTC_RangeCheck::Kovo_BehaviourParams_BTC_RangeCheck(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID), m_xPosition(Variable(Tolva_Any_Type(Tolva_Vector_3()))),
      m_xRange(Variable(Tolva_Any_Type(20.0f))), m_xVerticalRange(Variable(Tolva_Any_Type(5.0f))),
      m_xOuterRange(Variable(Tolva_Any_Type(50.0f))), m_xOuterVerticalRange(Variable(Tolva_Any_Type(10.0f))),
      m_xTargetPosition(Variable(Tolva_Any_Type(Tolva_Vector_3())))
{
}

// Versions 1 to 3 share one path that begins with the position and ends with the target. Version 0
// has neither, so it gets a branch of its own.
bool Kovo_BehaviourParams_BTC_RangeCheck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Read into copies so that a cut record leaves the fields as they were.
    Kovo_MetaValue xPosition = m_xPosition, xRange = m_xRange, xVertical = m_xVerticalRange;
    // Copying the members rather than starting empty matters for older records: what a version
    // lacks keeps its present value. A new record read from version 2 keeps its vertical variables
    // with 5 and 10.
    Kovo_MetaValue xOuter = m_xOuterRange, xOuterVertical = m_xOuterVerticalRange, xTarget = m_xTargetPosition;
    // The separate switch keeps the member's value for versions 0 to 2, which is 0 on a new
    // record.
    int iSeparate = m_iSeparateVertical, iComparison = 0;
    if (uVersion == 0)
    {
        unsigned int uDropped = 0;
        float fRange = 0.0f, fOuter = 0.0f;
        // The dropped word still has to be read, or the comparison would be taken from its place
        // and each later field would shift by one.
        xIn.Read(uDropped);
        xIn.Read(iComparison);
        xIn.Read(fRange);
        xIn.Read(fOuter);
        if (!xIn.IsOk())
            return false;
        xRange = Kovo_MetaValue::MakeLiteral(fRange);
        xOuter = Kovo_MetaValue::MakeLiteral(fOuter);
        // The old records measured from the owner's own position.
        xTarget = Kovo_MetaValue(Tolva_Any_Type(), Kovo_MetaValue::kuEntityProperty);
        // The property is added after the assignment, since assigning xTarget replaces the whole
        // meta value.
        xTarget.AddProperty(kuPositionPropertyHash);
    }
    else
    {
        if (!xPosition.ReadFromRecord(xIn))
            return false;
        // The switch lies between the position and the comparison. Reading it for version 2 would
        // take the comparison as the switch and then the start of the range as the comparison.
        if (uVersion >= 3 && !xIn.Read(iSeparate))
            return false;
        if (!xIn.Read(iComparison))
            return false;
        if (uVersion == 1)
        {
            // Unlike version 0, a version 1 record still has its target after the two floats, so
            // this branch falls through to the shared target read below.
            float fRange = 0.0f, fOuter = 0.0f;
            xIn.Read(fRange);
            xIn.Read(fOuter);
            if (!xIn.IsOk())
                return false;
            xRange = Kovo_MetaValue::MakeLiteral(fRange);
            xOuter = Kovo_MetaValue::MakeLiteral(fOuter);
        }
        else
        {
            // The order of the tests is the order in the stream, and || stops at the first
            // failure. Version 2 reads two meta values here, version 3 four: range, vertical,
            // outer, outer vertical.
            if (!xRange.ReadFromRecord(xIn) || (uVersion >= 3 && !xVertical.ReadFromRecord(xIn)) ||
                !xOuter.ReadFromRecord(xIn) || (uVersion >= 3 && !xOuterVertical.ReadFromRecord(xIn)))
                return false;
        }
        if (!xTarget.ReadFromRecord(xIn))
            return false;
    }
    // Nothing can fail from here on, so the members change together or not at all.
    m_xPosition = xPosition;
    m_iSeparateVertical = iSeparate;
    m_iComparison = iComparison;
    m_xRange = xRange;
    m_xVerticalRange = xVertical;
    m_xOuterRange = xOuter;
    m_xOuterVerticalRange = xOuterVertical;
    m_xTargetPosition = xTarget;
    return true;
}

// Follows the version 3 path of the reader: the two plain words stand together between the
// position and the ranges, and each vertical range comes right after the range it belongs to.
void Kovo_BehaviourParams_BTC_RangeCheck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteConditionRecord(rxStream);
    m_xPosition.WriteToChunkStream(rxStream);
    rxStream << m_iSeparateVertical << m_iComparison;
    m_xRange.WriteToChunkStream(rxStream);
    m_xVerticalRange.WriteToChunkStream(rxStream);
    m_xOuterRange.WriteToChunkStream(rxStream);
    m_xOuterVerticalRange.WriteToChunkStream(rxStream);
    m_xTargetPosition.WriteToChunkStream(rxStream);
}

// The angle starts as a float variable holding 1, the target as a vector variable.
Kovo_BehaviourParams_BTC_LookDirectionCheck::Kovo_BehaviourParams_BTC_LookDirectionCheck(unsigned int uBehaviourTypeID)
    : Kovo_BehaviourParams_BTC_Base(kuTypeID, uBehaviourTypeID),
      m_xTargetPosition(Variable(Tolva_Any_Type(Tolva_Vector_3()))), m_xAngle(Variable(Tolva_Any_Type(1.0f)))
{
}

bool Kovo_BehaviourParams_BTC_LookDirectionCheck::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Empty locals are enough here: the only known layout holds both values, so no default has to
    // survive.
    Kovo_MetaValue xTarget, xAngle;
    if (!xTarget.ReadFromRecord(xIn) || !xAngle.ReadFromRecord(xIn))
        return false;
    m_xTargetPosition = xTarget;
    m_xAngle = xAngle;
    return true;
}

// Target before angle, as the reader expects; both are written in full, whether literal or
// variable.
void Kovo_BehaviourParams_BTC_LookDirectionCheck::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteConditionRecord(rxStream);
    m_xTargetPosition.WriteToChunkStream(rxStream);
    m_xAngle.WriteToChunkStream(rxStream);
}

namespace Kovo_BehaviourParams_BTC_Checks_Local
{
namespace
{
// An old record's variable: blackboard and variable hash, then its property word.
bool ReadOldVariable(Tolva_RecordReader& rxIn, Kovo_MetaValue& rxOut)
{
    // Takes three words in a fixed order and changes rxOut only when all of them were read.
    // Version 2 of the compare condition uses it for both of its variables.
    Tolva_Blackboard_Var_Ref xRef;
    unsigned int uProperty = 0;
    rxIn.Read(xRef.m_uBlackboardHash);
    rxIn.Read(xRef.m_uVariableHash);
    rxIn.Read(uProperty);
    if (!rxIn.IsOk())
        return false;
    rxOut = Kovo_MetaValue::MakeBlackboardVariable(xRef);
    // Has to follow the assignment, which would otherwise wipe the property again.
    rxOut.SetOnlyProperty(uProperty);
    return true;
}
} // namespace
} // namespace Kovo_BehaviourParams_BTC_Checks_Local

// Three layouts are brought into the same three locals, so the storing and the range test at the
// end exist once for all versions.
bool Kovo_BehaviourParams_BTC_Condition::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    // Succeeds with the own fields untouched: on a new record both operands are unnamed blackboard
    // variables and the comparison is COMPARE_NONE.
    if (uVersion <= 1)
        return true;
    Tolva_RecordReader xIn(rxStream);
    Kovo_MetaValue xOperand, xSecond;
    int iComparison = 0;
    if (uVersion == 2)
    {
        bool bSecondIsVariable = false;
        Kovo_MetaValue xVariable;
        Tolva_Any_Type xLiteral;
        // Both forms of the second operand are in the stream, so both are read even though only
        // one is used. Leaving out the unused one would end the read at the wrong place.
        if (!Kovo_BehaviourParams_BTC_Checks_Local::ReadOldVariable(xIn, xOperand) || !xIn.Read(iComparison) ||
            !xIn.ReadBool(bSecondIsVariable) || !Kovo_BehaviourParams_BTC_Checks_Local::ReadOldVariable(xIn, xVariable) ||
            !xLiteral.ReadFromRecord(xIn))
            return false;
        // With the switch off and a variant holding 3.0, the second operand becomes a literal 3.0
        // and the hashes just read are discarded.
        xSecond = bSecondIsVariable ? xVariable : Kovo_MetaValue(xLiteral, Kovo_MetaValue::kuLiteral);
    }
    else if (uVersion == 3)
    {
        // uDropped is a sink that five reads overwrite in turn. They exist only to move the stream
        // on to the fields that count.
        unsigned int uDropped = 0, uProperty = 0;
        bool bDropped = false;
        Tolva_Any_Type xDropped;
        if (!xOperand.ReadFromRecord(xIn) || !xSecond.ReadFromRecord(xIn))
            return false;
        xIn.Read(uDropped);
        xIn.Read(uDropped);
        xIn.Read(uProperty);
        xIn.Read(iComparison);
        xIn.ReadBool(bDropped);
        xIn.Read(uDropped);
        xIn.Read(uDropped);
        xIn.Read(uDropped);
        // The plain words are checked before the dropped variant is read, so a record cut among
        // them fails without trying the variant.
        if (!xIn.IsOk() || !xDropped.ReadFromRecord(xIn))
            return false;
        // Applied last, because the operand was read earlier together with whatever properties it
        // carried, and this one takes their place.
        xOperand.SetOnlyProperty(uProperty);
    }
    else if (!xOperand.ReadFromRecord(xIn) || !xIn.Read(iComparison) || !xSecond.ReadFromRecord(xIn))
        return false;
    // The comparison is the one field not stored as read: 10 (not equal) is kept, while 11 or -1
    // becomes 0. The record still counts as read. A new enumerator must go before COMPARE_COUNT to
    // be accepted here.
    m_xOperand = xOperand;
    // A comparison past the known ones would pick an evaluator that does not
    // exist: such a record compares nothing.
    m_iComparison = iComparison >= COMPARE_NONE && iComparison < COMPARE_COUNT ? iComparison : COMPARE_NONE;
    m_xSecondOperand = xSecond;
    return true;
}

// The comparison was limited on reading, so an unknown number that was loaded is written back as
// 0.
void Kovo_BehaviourParams_BTC_Condition::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteConditionRecord(rxStream);
    m_xOperand.WriteToChunkStream(rxStream);
    rxStream << m_iComparison;
    m_xSecondOperand.WriteToChunkStream(rxStream);
}

// The expression goes through a local, so a cut one does not replace the expression the record
// already had.
bool Kovo_BehaviourParams_BTC_ExprCondition::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartRecord(rxStream, 0, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (!ReadConditionRecord(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_Any_Expression xExpression;
    if (!xExpression.ReadFromRecord(xIn))
        return false;
    m_xExpression = xExpression;
    return true;
}

// The expression closes the record, after the version and the condition record.
void Kovo_BehaviourParams_BTC_ExprCondition::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    WriteConditionRecord(rxStream);
    m_xExpression.WriteToChunkStream(rxStream);
}
