/*
 * Implements the node kinds that expression trees are built from: leaves that supply a value and
 * operators that combine the values of their child nodes. An evaluation starts at a node's
 * Evaluate, which evaluates its operands, checks their types and puts the answer in rxResult; the
 * returned bool tells whether it worked, and a failing operand normally fails its parent. Many
 * operators fetch their operands through the shared Operands helper, while Ternary and Assign pick
 * theirs one at a time. Assign passes its value on to a blackboard variable or a property instead
 * of answering one. Leaves also write themselves to a stream with a version word first, and
 * ReadFromRecord must take the fields back in the same order.
 */
#include "Tolva/Independent/Core/Tolva_Any_Expression_Elements.h"

#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Network/Tolva_Property_Interface.h"

#include <cmath>
#include <limits>

namespace Tolva_Any_Expression_Elements_Local
{
namespace
{
typedef Tolva_Any_Expression::Context Context;

// Every kind registers with the node class factory under its type hash.
template <class T>
using Registration = Tolva_AbstractClassFactory_CreationFunctor<T, Tolva_Any_Expression_Node>;
// The kind's name is pasted into the object's name, so listing a kind twice is a compile error.
// The objects have static storage and do their work in their constructors, with no call needed
// elsewhere in this code.
#define TOLVA_REGISTER_EXPRESSION_KIND(NAME)                                                                           \
    Registration<NAME> const s_x##NAME(Tolva_Any_Expression_Node::GetClassFactory(), NAME::kuTypeHash)
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Constant);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_BBDVar);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Property);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_ExtraParameter);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_BPParam);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_CurrentBPParam);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Blank);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Abs);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Length);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_NOT);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Normalise);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Distance);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Angle);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Random);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Cross);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Component);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Round);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Ternary);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Vector);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Rotate);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Add);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Subtract);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Multiply);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Divide);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_AND);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_OR);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Equivalence);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Inequivalence);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_GreaterThan);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_GreaterThanEquals);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_LessThan);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_LessThanEquals);
TOLVA_REGISTER_EXPRESSION_KIND(Tolva_Any_Expression_Assign);
#undef TOLVA_REGISTER_EXPRESSION_KIND

// A float stored into an int: truncated toward zero where it fits; past
// int's range it saturates (infinities too) and NaN gives 0, so the
// conversion is always defined.
int TruncateToInt(float fValue)
{
    // 2^31 is exact in float; every float below it in magnitude truncates to
    // an int in range, and -2^31 is INT_MIN itself.
    constexpr float kfTwoTo31 = 2147483648.0f;
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
    // where converting it is undefined.
    if (std::isnan(fValue))
        return 0;
    // For example, 3e9 answers 2147483647, while 2.9 passes both range tests and is cut to 2.
    if (fValue >= kfTwoTo31)
        return std::numeric_limits<int>::max();
    // The bound itself fits in an int, but taking it here gives the same value as the cast would.
    if (fValue <= -kfTwoTo31)
        return std::numeric_limits<int>::min();
    return static_cast<int>(fValue);
}

// An int or a float, as a float.
bool GetNumber(Tolva_Any_Type const& xValue, float& rfOut)
{
    // A value of another type returns false and leaves rfOut as it was.
    if (float const* pfValue = xValue.GetValuePointer<float>())
    {
        rfOut = *pfValue;
        return true;
    }
    if (int const* piValue = xValue.GetValuePointer<int>())
    {
        // Above 2^24 not every int has a float of its own: 16777217 becomes 16777216, and
        // arithmetic and ordering of large ints inherit that.
        rfOut = static_cast<float>(*piValue);
        return true;
    }
    return false;
}

// The values of a node's first uCount operands, all evaluated, in order. A
// leaf that holds its value (a constant, an extra parameter) is read where it
// is; every other operand is evaluated into a temporary.
template <unsigned int uCount>
class Operands
{
public:
    // False when any operand is missing or fails.
    bool Evaluate(Tolva_Any_Expression_Node const& xNode, Context const& xContext)
    {
        // A failure is noted but does not end the loop, so the operands after it are still
        // evaluated, along with any effect they have, such as a random draw or an assignment.
        bool bAll = true;
        Tolva_Any_Expression_Node const* pxOperand = xNode.GetFirstChild();
        for (unsigned int u = 0; u < uCount; ++u)
        {
            // Each slot points at its own temporary before anything can fail, so operator[] has
            // something to refer to even for a missing operand.
            m_apxValues[u] = &m_axTemporaries[u];
            if (!pxOperand)
            {
                // Once the sibling chain ends, the remaining turns just point their slots at
                // temporaries.
                bAll = false;
                continue;
            }
            // A value read in place is not copied, so it must stay alive and unchanged while this
            // object is in use. In the other branch Evaluate stands to the left of the &&, because
            // the other way round an earlier failure would skip the call.
            if (Tolva_Any_Type const* pxInPlace = pxOperand->GetValueInPlace(xContext))
                m_apxValues[u] = pxInPlace;
            else
                bAll = pxOperand->Evaluate(m_axTemporaries[u], xContext) && bAll;
            pxOperand = pxOperand->GetNextSibling();
        }
        return bAll;
    }
    // Call Evaluate first, since the pointers are null until then. After a false return the
    // contents of a slot cannot be relied on.
    Tolva_Any_Type const& operator[](unsigned int uIndex) const { return *m_apxValues[uIndex]; }

private:
    Tolva_Any_Type m_axTemporaries[uCount];
    // These may point into m_axTemporaries of the same object, so an instance must not be copied
    // or moved: the copy would still refer to the old object's temporaries.
    Tolva_Any_Type const* m_apxValues[uCount] = {};
};

// Takes uCount from the size of the caller's array, so that size decides how many operands are
// read. Ints are converted to float. When a later operand is not a number, the earlier elements of
// afOut have already been written, so use them only after a true return.
template <unsigned int uCount>
bool EvaluateNumbers(Tolva_Any_Expression_Node const& xNode, float (&afOut)[uCount], Context const& xContext)
{
    Operands<uCount> axValues;
    if (!axValues.Evaluate(xNode, xContext))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
        if (!GetNumber(axValues[u], afOut[u]))
            return false;
    return true;
}

// The vector counterpart of EvaluateNumbers, with the same rule: the array's size sets the operand
// count, and the array may be partly filled when the answer is false.
template <unsigned int uCount>
bool EvaluateVectors(Tolva_Any_Expression_Node const& xNode, Tolva_Vector_3 (&axOut)[uCount], Context const& xContext)
{
    Operands<uCount> axValues;
    if (!axValues.Evaluate(xNode, xContext))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
        if (!axValues[u].GetValue(axOut[u]))
            return false;
    return true;
}

// Both operands as numbers, or false.
bool EvaluateTwoNumbers(Tolva_Any_Expression_Node const& xNode, float& rfA, float& rfB, Context const& xContext)
{
    float afValues[2] = {};
    if (!EvaluateNumbers(xNode, afValues, xContext))
        return false;
    // The outputs are set only once both operands have been read, so a failure leaves the caller's
    // variables alone.
    rfA = afValues[0];
    rfB = afValues[1];
    return true;
}

// Hands the version back without judging it; the caller decides which versions it takes.
bool ReadVersionWord(Tolva_RecordReader& rxReader, unsigned int& ruVersion) { return rxReader.Read(ruVersion); }

Tolva_Entity_Server* FindServerEntity(unsigned int uGuid) { return Tolva_Entity_Server::s_xList.FindEntity(uGuid, true); }
} // namespace
} // namespace Tolva_Any_Expression_Elements_Local

namespace TAEL = Tolva_Any_Expression_Elements_Local;

// ---------------------------------------------------------------------------
// Constant

bool Tolva_Any_Expression_Constant::Evaluate(Tolva_Any_Type& rxResult, Context const&) const
{
    // Succeeds even when the stored value is empty; IsValid is what reports an empty constant.
    rxResult = m_xValue;
    return true;
}

bool Tolva_Any_Expression_Constant::IsValid(Context const&) const { return !m_xValue.IsEmpty(); }

void Tolva_Any_Expression_Constant::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version word that ReadFromRecord consumes before the value.
    rxStream << 0u;
    m_xValue.WriteToChunkStream(rxStream);
}

bool Tolva_Any_Expression_Constant::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0;
    return TAEL::ReadVersionWord(rxReader, uVersion) && m_xValue.ReadFromRecord(rxReader);
}

// ---------------------------------------------------------------------------
// Blackboard variable

bool Tolva_Any_Expression_BBDVar::IsValid(Context const&) const { return m_xRef.m_uVariableHash != 0; }

// Looks the board up through the context's fetcher on each call and keeps no pointer between
// calls. A missing board or variable returns false with rxResult untouched.
bool Tolva_Any_Expression_BBDVar::GetBBDVarValue(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    Tolva_Blackboard const* pxBoard = xContext.m_xFetcher.GetBlackboard(m_xRef.m_uBlackboardHash);
    Tolva_Blackboard::ValueAndName const* pxVariable = pxBoard ? pxBoard->GetVariable(m_xRef.m_uVariableHash) : nullptr;
    if (!pxVariable)
        return false;
    rxResult = pxVariable->GetValue();
    return true;
}

// Writes to a variable that already exists and never creates one. The variable keeps its type: a
// float 2.9 stored into an int variable becomes 2, but an int offered to a float variable is
// refused.
bool Tolva_Any_Expression_BBDVar::SetBBDVarValue(Tolva_Any_Type const& xValue, Context const& xContext) const
{
    Tolva_Blackboard const* pxBoard = xContext.m_xFetcher.GetBlackboard(m_xRef.m_uBlackboardHash);
    Tolva_Blackboard::ValueAndName* pxVariable = pxBoard ? pxBoard->GetVariable(m_xRef.m_uVariableHash) : nullptr;
    if (!pxVariable)
        return false;
    float const* pfValue = xValue.GetValuePointer<float>();
    // This case must come before the type comparison below, which would refuse a float for an int
    // variable.
    if (pxVariable->GetType() == Tolva_Any_Types::TYPE_INT && pfValue)
    {
        pxVariable->SetValue(TAEL::TruncateToInt(*pfValue));
        return true;
    }
    if (pxVariable->GetType() != xValue.GetType())
        return false;
    pxVariable->SetValue(xValue);
    return true;
}

void Tolva_Any_Expression_BBDVar::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u;
    m_xRef.WriteToChunkStream(rxStream);
}

// Two version words are expected, the node's and then the reference's, and both must be 0. The
// hashes go into a local reference first, so a record that ends early or has another version
// leaves m_xRef as it was.
bool Tolva_Any_Expression_BBDVar::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0, uRefVersion = 0;
    Tolva_Blackboard_Var_Ref xRef;
    if (!rxReader.Read(uVersion) || uVersion != 0 || !rxReader.Read(uRefVersion) || uRefVersion != 0 ||
        !rxReader.Read(xRef.m_uBlackboardHash) || !rxReader.Read(xRef.m_uVariableHash))
        return false;
    m_xRef = xRef;
    return true;
}

// ---------------------------------------------------------------------------
// Property

// Whom a link is read from or written to: a server entity, or a special
// owner answered by the property interface.
struct Tolva_Any_Expression_Property::Owner
{
    // Used when m_bSpecial is false; m_uNumber counts only when it is true. A default Owner refers
    // to nobody, and its Get returns false.
    Tolva_Entity* m_pxEntity = nullptr;
    bool m_bSpecial = false;
    unsigned int m_uNumber = 0;

    bool Get(unsigned int uHash, Tolva_Any_Type& rxOut) const
    {
        if (m_bSpecial)
            return Tolva_Property_Interface::GetProperty(m_uNumber, uHash, rxOut, Tolva_Any_Type::s_xEmpty);
        return m_pxEntity && m_pxEntity->GetProperty(uHash, rxOut, Tolva_Any_Type::s_xEmpty);
    }
    // The entity of the guid a link's value holds.
    bool FollowGuid(Tolva_Any_Type const& xValue)
    {
        Tolva_GuidAndUserData const* pxGuid = xValue.GetValuePointer<Tolva_GuidAndUserData>();
        // After one hop the chain continues from a server entity, even if it began at a special
        // owner. Without this reset, Get would keep asking the special owner.
        m_bSpecial = false;
        // A value that holds no guid clears the entity too, so the owner cannot go on answering
        // for the previous link.
        m_pxEntity = pxGuid ? TAEL::FindServerEntity(pxGuid->m_uGuid) : nullptr;
        return m_pxEntity != nullptr;
    }
};

// Expects a freshly constructed Owner: the branches that set an entity directly do not clear
// m_bSpecial, so an Owner left over from a special source would still be treated as special.
bool Tolva_Any_Expression_Property::FindOwner(Context const& xContext, Owner& rxOwner) const
{
    switch (m_uSourceKind)
    {
    case SOURCE_BLACKBOARD_GUID:
    {
        Tolva_Blackboard const* pxBoard = xContext.m_xFetcher.GetBlackboard(m_xRef.m_uBlackboardHash);
        Tolva_Blackboard::ValueAndName const* pxVariable =
            pxBoard ? pxBoard->GetVariable(m_xRef.m_uVariableHash) : nullptr;
        // The variable's value is treated like a link in the chain: it must hold a guid, and that
        // guid must lead to a server entity.
        return pxVariable && rxOwner.FollowGuid(pxVariable->GetValue());
    }
    case SOURCE_GUID:
        // Special guids are tested before the entity lookup because they are answered by the
        // property interface and not by an entity.
        if (Tolva_Property_Interface::IsSpecialOwner(m_uOwnerGuid))
        {
            rxOwner.m_bSpecial = true;
            rxOwner.m_uNumber = m_uOwnerGuid;
            return true;
        }
        rxOwner.m_pxEntity = TAEL::FindServerEntity(m_uOwnerGuid);
        return rxOwner.m_pxEntity != nullptr;
    case SOURCE_CONTEXT_OWNER:
        rxOwner.m_pxEntity = TAEL::FindServerEntity(xContext.m_uOwnerGuid);
        return rxOwner.m_pxEntity != nullptr;
    case SOURCE_SPECIAL_OWNER_0:
    case SOURCE_SPECIAL_OWNER_3:
        rxOwner.m_bSpecial = true;
        rxOwner.m_uNumber = m_uSourceKind == SOURCE_SPECIAL_OWNER_0 ? 0u : 3u;
        return true;
    default:
        return false;
    }
}

// Reads the first property from the owner, then treats each result as the guid of the next owner
// for as long as another hash follows. With hashes A and B set, A is read from the owner, its guid
// is followed, and B of that entity is the answer.
bool Tolva_Any_Expression_Property::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    Owner xOwner;
    if (!FindOwner(xContext, xOwner) || !xOwner.Get(m_auPropertyHashes[0], rxResult))
        return false;
    // A zero hash ends the chain. rxResult doubles as storage for the links, so after a failure it
    // may hold an intermediate guid instead of its former value. FollowGuid is done with that guid
    // before Get overwrites it.
    for (unsigned int u = 1; u < kuMaxLinks && m_auPropertyHashes[u]; ++u)
        if (!xOwner.FollowGuid(rxResult) || !xOwner.Get(m_auPropertyHashes[u], rxResult))
            return false;
    return true;
}

bool Tolva_Any_Expression_Property::SetPropertyValue(Tolva_Any_Type const& xValue, Context const& xContext) const
{
    Tolva_Any_Type xStored;
    // Points at the caller's value unless a float has to be stored as an int. xStored is declared
    // at function level so that it is still alive when SetProperty is called below.
    Tolva_Any_Type const* pxStored = &xValue;
    float const* pfValue = xValue.GetValuePointer<float>();
    if (m_aiExpectedTypes[0] == Tolva_Any_Types::TYPE_INT && pfValue)
    {
        xStored = TAEL::TruncateToInt(*pfValue);
        pxStored = &xStored;
    }
    Owner xOwner;
    if (!FindOwner(xContext, xOwner))
        return false;
    for (unsigned int u = 0; u < kuMaxLinks; ++u)
    {
        // Every link but the last is read and followed, and only the last is written. With hashes
        // A and B set, the first turn follows the guid in A and the second writes B. The bound on
        // u + 1 keeps the look-ahead inside the array.
        if (u + 1 < kuMaxLinks && m_auPropertyHashes[u + 1])
        {
            Tolva_Any_Type xLink;
            if (!xOwner.Get(m_auPropertyHashes[u], xLink) || !xOwner.FollowGuid(xLink))
                return false;
            continue;
        }
        // FollowGuid clears m_bSpecial, so a special owner can get here only on the first link.
        if (xOwner.m_bSpecial)
            return u == 0 && Tolva_Property_Interface::SetProperty(xOwner.m_uNumber, m_auPropertyHashes[u], *pxStored,
                                                                    Tolva_Any_Type::s_xEmpty);
        // The entity cannot be null here: for an owner that is not special, both FindOwner and
        // FollowGuid return true only after finding one.
        return xOwner.m_pxEntity->SetProperty(m_auPropertyHashes[u], *pxStored, Tolva_Any_Type::s_xEmpty);
    }
    return false;
}

// Checks how the node is set up, not whether the owner or property exists at the moment, so
// Evaluate can still fail on a valid node.
bool Tolva_Any_Expression_Property::IsValid(Context const&) const
{
    if (!m_auPropertyHashes[0])
        return false;
    switch (m_uSourceKind)
    {
    case SOURCE_BLACKBOARD_GUID:
        // Stricter than the blackboard variable node, which asks for the variable hash alone.
        return m_xRef.m_uBlackboardHash && m_xRef.m_uVariableHash;
    case SOURCE_GUID:
        return m_uOwnerGuid != TOLVA_GUID_NONE;
    case SOURCE_CONTEXT_OWNER:
    case SOURCE_SPECIAL_OWNER_0:
    case SOURCE_SPECIAL_OWNER_3:
        return true;
    default:
        return false;
    }
}

// The order here is the contract with ReadFromRecord. The link count is stored before the arrays,
// so the reader can tell how many hashes, types and strings to expect.
void Tolva_Any_Expression_Property::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << kuMaxLinks << m_uSourceKind;
    for (unsigned int uHash : m_auPropertyHashes)
        rxStream << uHash;
    rxStream << m_uOwnerGuid;
    m_xRef.WriteToChunkStream(rxStream);
    for (int iType : m_aiExpectedTypes)
        rxStream << iType;
    // One string for each link; ReadFromRecord steps over them without using them.
    for (unsigned int u = 0; u < kuMaxLinks; ++u)
        rxStream << "";
    // Two bytes, matching the Skip(2) that ReadFromRecord does for version 2.
    rxStream << static_cast<unsigned short>(0);
}

bool Tolva_Any_Expression_Property::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    // uLinks starts at 1 because a version 0 record carries no link count: it has one hash, one
    // type and one string.
    unsigned int uVersion = 0, uLinks = 1, uRefVersion = 0;
    // The count is checked before the loops below, which index arrays of kuMaxLinks elements with
    // it. Versions newer than the one written here are refused.
    if (!rxReader.Read(uVersion) || uVersion > kuRecordVersion || (uVersion > 0 && !rxReader.Read(uLinks)) ||
        uLinks > kuMaxLinks)
        return false;
    // Fields are gathered in a scratch node, so a record that fails halfway leaves this node
    // unchanged.
    Tolva_Any_Expression_Property xRead;
    if (!rxReader.Read(xRead.m_uSourceKind))
        return false;
    for (unsigned int u = 0; u < uLinks; ++u)
        if (!rxReader.Read(xRead.m_auPropertyHashes[u]))
            return false;
    if (!rxReader.Read(xRead.m_uOwnerGuid) || !rxReader.Read(uRefVersion) || uRefVersion != 0 ||
        !rxReader.Read(xRead.m_xRef.m_uBlackboardHash) || !rxReader.Read(xRead.m_xRef.m_uVariableHash))
        return false;
    for (unsigned int u = 0; u < uLinks; ++u)
        if (!rxReader.Read(xRead.m_aiExpectedTypes[u]))
            return false;
    for (unsigned int u = 0; u < uLinks; ++u)
        if (!rxReader.SkipString())
            return false;
    // Earlier versions end after the strings; skipping here for them would eat bytes that belong
    // to whatever follows.
    if (uVersion == 2 && !rxReader.Skip(2))
        return false;
    // Only the fields of the record are copied over. Assigning the whole scratch node would also
    // assign its base class part.
    m_uSourceKind = xRead.m_uSourceKind;
    m_uOwnerGuid = xRead.m_uOwnerGuid;
    m_xRef = xRead.m_xRef;
    // Goes over every slot and not just the uLinks that were read, so reading a one-link record
    // into a node with a longer chain clears the old hashes and ends the chain where it should.
    for (unsigned int u = 0; u < kuMaxLinks; ++u)
    {
        m_auPropertyHashes[u] = xRead.m_auPropertyHashes[u];
        m_aiExpectedTypes[u] = xRead.m_aiExpectedTypes[u];
    }
    return true;
}

// ---------------------------------------------------------------------------
// Extra parameter

bool Tolva_Any_Expression_ExtraParameter::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    // A zero hash means that no parameter has been chosen, so the lookup is skipped.
    Tolva_Any_Type const* pxValue = m_uHash ? xContext.m_xExtraParameters.GetValue(m_uHash) : nullptr;
    if (!pxValue)
        return false;
    rxResult = *pxValue;
    return true;
}

// Makes the same lookup as Evaluate, so the answer holds for this context only: the node is valid
// where the parameter has been supplied.
bool Tolva_Any_Expression_ExtraParameter::IsValid(Context const& xContext) const
{
    return m_uHash && xContext.m_xExtraParameters.GetValue(m_uHash);
}

void Tolva_Any_Expression_ExtraParameter::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 0u << m_uHash;
}

bool Tolva_Any_Expression_ExtraParameter::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0, uHash = 0;
    if (!rxReader.Read(uVersion) || uVersion != 0 || !rxReader.Read(uHash))
        return false;
    m_uHash = uHash;
    return true;
}

// ---------------------------------------------------------------------------
// Blueprint parameters

bool Tolva_Any_Expression_BPParam::ReadBlueprintParameter(unsigned int uTypeHash, unsigned int uBlueprintHash,
                                                          unsigned int uParamHash, Tolva_Any_Type& rxResult)
{
    // The type hash is used twice, to find the blueprint and then to find the parameter within it.
    // An unknown blueprint, an unknown parameter or a value that will not convert each return
    // false.
    Tolva_Blueprint const* pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash);
    Tolva_Value const* pxValue =
        pxBlueprint ? pxBlueprint->GetParameterValueByHashIDForExport(uTypeHash, uParamHash) : nullptr;
    return pxValue && pxValue->ConvertToAnyType(rxResult);
}

// Prefers the owner entity, which is asked through a property that takes the parameter reference
// as its argument. The blueprint is read directly only when the owner guid leads to no server
// entity.
bool Tolva_Any_Expression_BPParam::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    if (Tolva_Entity_Server const* pxEntity = TAEL::FindServerEntity(xContext.m_uOwnerGuid))
    {
        Tolva_Any_Type const xArgument(m_xRef);
        // The entity's answer is final: if it fails, the direct read below is not tried.
        return pxEntity->GetProperty(kuBlueprintParamPropertyHash, rxResult, xArgument);
    }
    return ReadBlueprintParameter(m_xRef.m_uTypeHash, m_xRef.m_uBlueprintHash, m_xRef.m_uParamHash, rxResult);
}

bool Tolva_Any_Expression_BPParam::IsValid(Context const&) const
{
    return m_xRef.m_uTypeHash && m_xRef.m_uBlueprintHash && m_xRef.m_uParamHash;
}

void Tolva_Any_Expression_BPParam::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The closing 0 is an int, the four bytes that ReadFromRecord skips at the end.
    rxStream << 0u << m_xRef.m_uTypeHash << m_xRef.m_uBlueprintHash << m_xRef.m_uParamHash << 0;
}

bool Tolva_Any_Expression_BPParam::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0;
    Tolva_Blueprint_Param_Reference xRef;
    if (!rxReader.Read(uVersion) || uVersion != 0 || !rxReader.Read(xRef.m_uTypeHash) ||
        !rxReader.Read(xRef.m_uBlueprintHash) || !rxReader.Read(xRef.m_uParamHash) || !rxReader.Skip(4))
        return false;
    // Reached only when the whole record has been read, so a bad record leaves the old reference
    // in place.
    m_xRef = xRef;
    return true;
}

// The blueprint comes from the context and only the parameter hash from the node, so one
// expression can give different values for different blueprints. The owner entity is not consulted
// here, unlike in BPParam.
bool Tolva_Any_Expression_CurrentBPParam::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    return Tolva_Any_Expression_BPParam::ReadBlueprintParameter(xContext.m_uBlueprintTypeHash,
                                                                xContext.m_uBlueprintHash, m_uParamHash, rxResult);
}

bool Tolva_Any_Expression_CurrentBPParam::IsValid(Context const& xContext) const
{
    return xContext.m_uBlueprintTypeHash && xContext.m_uBlueprintHash && m_uParamHash;
}

void Tolva_Any_Expression_CurrentBPParam::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << 1u << m_uParamHash << 0;
}

bool Tolva_Any_Expression_CurrentBPParam::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0, uHash = 0;
    // Versions 0 and 1 are read with the same layout: the hash and then four bytes that are
    // skipped.
    if (!rxReader.Read(uVersion) || uVersion > 1 || !rxReader.Read(uHash) || !rxReader.Skip(4))
        return false;
    m_uParamHash = uHash;
    return true;
}

// ---------------------------------------------------------------------------
// Blank

void Tolva_Any_Expression_Blank::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { rxStream << 1u << 0; }

bool Tolva_Any_Expression_Blank::ReadFromRecord(Tolva_RecordReader& rxReader)
{
    unsigned int uVersion = 0;
    // Only version 1 has four bytes after the version word; any other version is taken to be the
    // word alone.
    return rxReader.Read(uVersion) && (uVersion != 1 || rxReader.Skip(4));
}

// ---------------------------------------------------------------------------
// Functions of one operand

bool Tolva_Any_Expression_Abs::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    float afValue[1] = {};
    if (!TAEL::EvaluateNumbers(*this, afValue, xContext))
        return false;
    // The answer is a float even for an int operand: -3 gives 3.0.
    rxResult = std::fabs(afValue[0]);
    return true;
}

bool Tolva_Any_Expression_Length::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    Tolva_Vector_3 axValue[1];
    if (!TAEL::EvaluateVectors(*this, axValue, xContext))
        return false;
    rxResult = axValue[0].Magnitude();
    return true;
}

bool Tolva_Any_Expression_NOT::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    TAEL::Operands<1> axValue;
    bool bValue = false;
    if (!axValue.Evaluate(*this, xContext) || !axValue[0].GetValue(bValue))
        return false;
    rxResult = !bValue;
    return true;
}

// Evaluates straight into rxResult and normalises the vector there, which saves a temporary. If
// the operand turns out not to be a vector, rxResult is left holding it and the call returns
// false.
bool Tolva_Any_Expression_Normalise::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    if (!EvaluateOperand(0, rxResult, xContext))
        return false;
    Tolva_Vector_3* pxVector = rxResult.GetValuePointer<Tolva_Vector_3>();
    if (!pxVector)
        return false;
    pxVector->Normalise();
    return true;
}

// ---------------------------------------------------------------------------
// Functions of two or three operands

bool Tolva_Any_Expression_Distance::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    Tolva_Vector_3 axValues[2];
    if (!TAEL::EvaluateVectors(*this, axValues, xContext))
        return false;
    rxResult = (axValues[0] - axValues[1]).Magnitude();
    return true;
}

bool Tolva_Any_Expression_Angle::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    Tolva_Vector_3 axValues[2];
    if (!TAEL::EvaluateVectors(*this, axValues, xContext))
        return false;
    axValues[0].Normalise();
    axValues[1].Normalise();
    // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
    // would give NaN, hence the clamp.
    float const fDot = std::fmin(1.0f, std::fmax(-1.0f, axValues[0].Dot(axValues[1])));
    // acos answers in radians and the factor turns that into degrees: perpendicular vectors have a
    // dot product of 0, which gives about 90.
    rxResult = std::acos(fDot) * 57.295776f;
    return true;
}

bool Tolva_Any_Expression_Random::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    float fA = 0.0f, fB = 0.0f;
    if (!TAEL::EvaluateTwoNumbers(*this, fA, fB, xContext))
        return false;
    // The two bounds may come in either order.
    float const fLow = std::fmin(fA, fB);
    float const fHigh = std::fmax(fA, fB);
    // In double, so that the top draws stay below 1 (a float would round them up to 1).
    double const dUnit = static_cast<double>(Tolva_Random::s_xSharedGenerator.Step() >> 1) * (1.0 / 2147483648.0);
    // Example: bounds 2 and 4 with dUnit 0.5 give 3. Taking the difference in double keeps wide
    // ranges finite: from -3e38 to 3e38 it is 6e38, too large for a float. Narrowing back to float
    // can round a draw near the top up to fHigh itself.
    rxResult = static_cast<float>(fLow + (static_cast<double>(fHigh) - fLow) * dUnit);
    return true;
}

// The two vector operands of Cross and the first of Component and Rotate
// are authored as vectors; another type fails like every other vector operand.
bool Tolva_Any_Expression_Cross::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    Tolva_Vector_3 axValues[2];
    if (!TAEL::EvaluateVectors(*this, axValues, xContext))
        return false;
    rxResult = axValues[0].Cross(axValues[1]);
    return true;
}

bool Tolva_Any_Expression_Component::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    TAEL::Operands<2> axValues;
    Tolva_Vector_3 xVector;
    if (!axValues.Evaluate(*this, xContext) || !axValues[0].GetValue(xVector))
        return false;
    // An index that is neither an int nor a float leaves this at 0 and so selects the first
    // component.
    int iIndex = 0;
    if (int const* piIndex = axValues[1].GetValuePointer<int>())
        iIndex = *piIndex;
    else if (float const* pfIndex = axValues[1].GetValuePointer<float>())
    {
        // Out of int range counts as out of 0 to 2, never as a wrapped index.
        if (!(std::fabs(*pfIndex) < 3.0f))
            return false;
        // The fraction is dropped toward zero: 2.9 selects component 2 and -0.5 selects 0, while
        // -1.5 becomes -1 and is refused below.
        iIndex = static_cast<int>(*pfIndex);
    }
    if (iIndex < 0 || iIndex > 2)
        return false;
    rxResult = xVector[iIndex];
    return true;
}

// Rounds the first operand to the nearest multiple of the second. An operand that fails to
// evaluate fails the call, but one that evaluates to something other than a number is replaced by
// a default: 0 for the value, 1 for the step.
bool Tolva_Any_Expression_Round::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    TAEL::Operands<2> axValues;
    if (!axValues.Evaluate(*this, xContext))
        return false;
    float fValue = 0.0f, fStep = 1.0f;
    if (!TAEL::GetNumber(axValues[0], fValue))
        fValue = 0.0f;
    if (!TAEL::GetNumber(axValues[1], fStep))
        fStep = 1.0f;
    // A step of 0 would divide by zero, so the value then goes on unrounded.
    if (fStep != 0.0f)
    {
        float const fSteps = fValue / fStep;
        // Halves go away from zero, which is why the sign picks between adding and subtracting
        // 0.5. Value 7 with step 5 gives 1.4, then 1.9, cut to 1, so 5; value -7.5 gives -1.5,
        // then -2, so -10.
        fValue = fStep * std::trunc(fSteps >= 0.0f ? fSteps + 0.5f : fSteps - 0.5f);
    }
    // With step 0.25, a value of 0.6 becomes 0.5, which is not whole and stays a float, while a
    // result of 5.0 is answered as the int 5. NaN fails the comparisons below and stays a float
    // too.
    float const fNearest = std::round(fValue);
    // Whole values answer an int; the int range check keeps the conversion defined.
    if (std::fabs(fValue - fNearest) <= 1e-6f && std::fabs(fNearest) < 2147483520.0f)
        rxResult = static_cast<int>(fNearest);
    else
        rxResult = fValue;
    return true;
}

// Does not use Operands, because that would evaluate both branches. Only the chosen one runs, so a
// failure or an assignment in the other has no effect.
bool Tolva_Any_Expression_Ternary::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    Tolva_Any_Type xCondition;
    bool bCondition = false;
    if (!EvaluateOperand(0, xCondition, xContext) || !xCondition.GetValue(bCondition))
        return false;
    // Operand 1 is the answer for true and operand 2 the answer for false.
    return EvaluateOperand(bCondition ? 1u : 2u, rxResult, xContext);
}

bool Tolva_Any_Expression_Vector::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    float afValues[3] = {};
    if (!TAEL::EvaluateNumbers(*this, afValues, xContext))
        return false;
    // Each component may be an int or a float, since EvaluateNumbers converts both.
    rxResult = Tolva_Vector_3(afValues[0], afValues[1], afValues[2]);
    return true;
}

bool Tolva_Any_Expression_Rotate::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    TAEL::Operands<3> axValues;
    Tolva_Vector_3 xVector, xAxis;
    float fAngle = 0.0f;
    if (!axValues.Evaluate(*this, xContext) || !axValues[0].GetValue(xVector) ||
        !axValues[1].GetValue(xAxis) || !TAEL::GetNumber(axValues[2], fAngle))
        return false;
    // The angle is in degrees; it is turned into radians and halved, as the quaternion form of a
    // rotation needs.
    float const fHalf = fAngle * 0.017453292f * 0.5f;
    // The vector part of the quaternion, with fW as its scalar part. The formula below holds for
    // an axis of unit length, and xAxis is used at whatever length the operand has.
    Tolva_Vector_3 const xU = xAxis * std::sin(fHalf);
    float const fW = std::cos(fHalf);
    // Example: (1, 0, 0) turned 90 degrees about (0, 0, 1). The half angle is 45 degrees, so fW
    // squared is 0.5 and the first term vanishes; the dot product is 0; the cross term is (0, 0.5,
    // 0), and doubling it gives (0, 1, 0).
    rxResult = (xVector * (fW * fW - 0.5f) + xU.Cross(xVector) * fW + xU * xU.Dot(xVector)) * 2.0f;
    return true;
}

// ---------------------------------------------------------------------------
// Arithmetic

namespace Tolva_Any_Expression_Elements_Local
{
namespace
{
// Add and Subtract: component-wise on two vectors, as floats on two numbers.
template <class TOperation>
bool Combine(Tolva_Any_Expression_Node const& xNode, Tolva_Any_Type& rxResult, Context const& xContext,
             TOperation const& fnOperation)
{
    // fnOperation is called with two vectors or with two floats, so it has to accept both, which
    // is why the callers pass generic lambdas.
    Operands<2> axValues;
    if (!axValues.Evaluate(xNode, xContext))
        return false;
    Tolva_Vector_3 const* pxA = axValues[0].GetValuePointer<Tolva_Vector_3>();
    Tolva_Vector_3 const* pxB = axValues[1].GetValuePointer<Tolva_Vector_3>();
    if (pxA && pxB)
    {
        rxResult = fnOperation(*pxA, *pxB);
        return true;
    }
    // A vector paired with a number also ends up here and fails, because GetNumber rejects the
    // vector. Two ints give a float: 2 and 3 add up to 5.0.
    float fA = 0.0f, fB = 0.0f;
    if (!GetNumber(axValues[0], fA) || !GetNumber(axValues[1], fB))
        return false;
    rxResult = fnOperation(fA, fB);
    return true;
}
} // namespace
} // namespace Tolva_Any_Expression_Elements_Local

bool Tolva_Any_Expression_Add::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    return TAEL::Combine(*this, rxResult, xContext, [](auto const& xA, auto const& xB) { return xA + xB; });
}

bool Tolva_Any_Expression_Subtract::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    return TAEL::Combine(*this, rxResult, xContext, [](auto const& xA, auto const& xB) { return xA - xB; });
}

// The operand types choose the product. Two vectors give their dot product, a number and not a
// vector: (1, 2, 3) and (4, 5, 6) give 32. A vector and a number, in either order, give the scaled
// vector, and two numbers give a float even when both are ints.
bool Tolva_Any_Expression_Multiply::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    TAEL::Operands<2> axValues;
    if (!axValues.Evaluate(*this, xContext))
        return false;
    Tolva_Vector_3 const* pxA = axValues[0].GetValuePointer<Tolva_Vector_3>();
    Tolva_Vector_3 const* pxB = axValues[1].GetValuePointer<Tolva_Vector_3>();
    float fA = 0.0f, fB = 0.0f;
    bool const bNumberA = TAEL::GetNumber(axValues[0], fA);
    bool const bNumberB = TAEL::GetNumber(axValues[1], fB);
    if (pxA && pxB)
        rxResult = pxA->Dot(*pxB);
    else if (pxA && bNumberB)
        rxResult = *pxA * fB;
    else if (bNumberA && pxB)
        rxResult = *pxB * fA;
    else if (bNumberA && bNumberB)
        rxResult = fA * fB;
    else
        return false;
    return true;
}

bool Tolva_Any_Expression_Divide::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    TAEL::Operands<2> axValues;
    float fA = 0.0f, fB = 0.0f;
    // A zero divisor is a failure and not an infinite result. The divisor must be a number, so
    // dividing by a vector fails as well.
    if (!axValues.Evaluate(*this, xContext) || !TAEL::GetNumber(axValues[1], fB) || fB == 0.0f)
        return false;
    if (Tolva_Vector_3 const* pxA = axValues[0].GetValuePointer<Tolva_Vector_3>())
    {
        rxResult = *pxA * (1.0f / fB);
        return true;
    }
    if (!TAEL::GetNumber(axValues[0], fA))
        return false;
    // Ints were converted to float before this, so 7 divided by 2 gives 3.5 and not 3.
    rxResult = fA / fB;
    return true;
}

// ---------------------------------------------------------------------------
// Logic and comparison

namespace Tolva_Any_Expression_Elements_Local
{
namespace
{
// There is no short circuit: both operands are always evaluated. An AND whose first operand is
// false still fails if its second cannot be evaluated, and an assignment in the second still takes
// place.
bool EvaluateTwoBools(Tolva_Any_Expression_Node const& xNode, bool& rbA, bool& rbB, Context const& xContext)
{
    Operands<2> axValues;
    return axValues.Evaluate(xNode, xContext) && axValues[0].GetValue(rbA) && axValues[1].GetValue(rbB);
}

// Shared by the four ordering operators. Both sides must be numbers and are compared as floats, so
// an int can be compared with a float; a vector on either side makes the call fail.
template <class TCompare>
bool Compare(Tolva_Any_Expression_Node const& xNode, Tolva_Any_Type& rxResult, Context const& xContext,
             TCompare const& fnCompare)
{
    float fA = 0.0f, fB = 0.0f;
    if (!EvaluateTwoNumbers(xNode, fA, fB, xContext))
        return false;
    // The cast makes sure that a bool is stored in rxResult, whatever type the comparison returns.
    rxResult = static_cast<bool>(fnCompare(fA, fB));
    return true;
}
} // namespace
} // namespace Tolva_Any_Expression_Elements_Local

bool Tolva_Any_Expression_AND::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    bool bA = false, bB = false;
    if (!TAEL::EvaluateTwoBools(*this, bA, bB, xContext))
        return false;
    rxResult = bA && bB;
    return true;
}

bool Tolva_Any_Expression_OR::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    bool bA = false, bB = false;
    if (!TAEL::EvaluateTwoBools(*this, bA, bB, xContext))
        return false;
    rxResult = bA || bB;
    return true;
}

bool Tolva_Any_Expression_Equivalence::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    TAEL::Operands<2> axValues;
    if (!axValues.Evaluate(*this, xContext))
        return false;
    // An int meets a float as a float here (Inequivalence has no such step).
    for (unsigned int u = 0; u < 2; ++u)
    {
        // The two turns cover both orders: an int on the left in the first, an int on the right in
        // the second. An int 3 and a float 3.0 therefore count as equal.
        int const* piValue = axValues[u].GetValuePointer<int>();
        float const* pfOther = axValues[1 - u].GetValuePointer<float>();
        if (piValue && pfOther)
        {
            rxResult = static_cast<float>(*piValue) == *pfOther;
            return true;
        }
    }
    // Any other pairing, two ints included, is left to the comparison of Tolva_Any_Type.
    rxResult = axValues[0] == axValues[1];
    return true;
}

bool Tolva_Any_Expression_Inequivalence::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    TAEL::Operands<2> axValues;
    if (!axValues.Evaluate(*this, xContext))
        return false;
    rxResult = axValues[0] != axValues[1];
    return true;
}

bool Tolva_Any_Expression_GreaterThan::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    return TAEL::Compare(*this, rxResult, xContext, [](float fA, float fB) { return fA > fB; });
}

bool Tolva_Any_Expression_GreaterThanEquals::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    return TAEL::Compare(*this, rxResult, xContext, [](float fA, float fB) { return fA >= fB; });
}

bool Tolva_Any_Expression_LessThan::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    return TAEL::Compare(*this, rxResult, xContext, [](float fA, float fB) { return fA < fB; });
}

bool Tolva_Any_Expression_LessThanEquals::Evaluate(Tolva_Any_Type& rxResult, Context const& xContext) const
{
    return TAEL::Compare(*this, rxResult, xContext, [](float fA, float fB) { return fA <= fB; });
}

// ---------------------------------------------------------------------------
// Assignment

bool Tolva_Any_Expression_Assign::Evaluate(Tolva_Any_Type&, Context const& xContext) const
{
    // The result parameter is unnamed and never written, so a caller learns only whether the store
    // worked.
    Tolva_Any_Type xValue;
    // The target is not evaluated: it names the place to store into, not a value to read.
    Tolva_Any_Expression_Node const* pxTarget = GetOperand(0);
    // The value is computed before the target's kind is looked at, so its effects happen even if
    // the target is then refused.
    if (!pxTarget || !EvaluateOperand(1, xValue, xContext))
        return false;
    // The type hash tells which class the node really is, and that is what makes the static_casts
    // below valid. A new kind of assignable target needs its own case here; until then it ends in
    // the default and fails.
    switch (pxTarget->GetTypeHash())
    {
    case Tolva_Any_Expression_BBDVar::kuTypeHash:
        return static_cast<Tolva_Any_Expression_BBDVar const*>(pxTarget)->SetBBDVarValue(xValue, xContext);
    case Tolva_Any_Expression_Property::kuTypeHash:
        return static_cast<Tolva_Any_Expression_Property const*>(pxTarget)->SetPropertyValue(xValue, xContext);
    default:
        return false;
    }
}
