/*
 * Both Comparison methods first require equal types and then pick a helper by type, so the meaning
 * of the comparison codes sits in the helpers and the two methods mainly unpack values. The third
 * value matters for ints and floats alone, and just when its own type matches; otherwise a range
 * code falls to a default that answers false. The two conversion methods carry a value between the
 * representations but are not exact inverses, because a text survives only as its hash.
 */
#include "Project/Shared/Independent/Core/Shared_Any_Value.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

namespace Shared_Any_Value_Local
{
namespace
{
// Codes 0 to 5; others false.
template <class T>
bool CompareOrdered(T a, T b, int iComparison)
{
    // Floats follow the usual NaN rules: with a NaN on either side NOT_EQUAL is true and the other
    // five codes are false. Codes 6 and 7 land in the default here, which is how a range without a
    // usable third value becomes false.
    switch (iComparison)
    {
    case ANYTYPE_COMPARISON_EQUAL:
        return a == b;
    case ANYTYPE_COMPARISON_NOT_EQUAL:
        return a != b;
    case ANYTYPE_COMPARISON_LESS:
        return a < b;
    case ANYTYPE_COMPARISON_LESS_OR_EQUAL:
        return a <= b;
    case ANYTYPE_COMPARISON_GREATER:
        return a > b;
    case ANYTYPE_COMPARISON_GREATER_OR_EQUAL:
        return a >= b;
    default:
        return false;
    }
}

// Codes 0 to 7.
template <class T>
bool CompareValues(T a, T b, int iComparison, T c)
{
    // Here b is the lower end and c the upper, both included: a = 3, b = 1, c = 3 is inside. With
    // the ends swapped, b = 5 and c = 1, nothing is inside and a = 3 counts as outside, since 3 <
    // 5.
    if (iComparison == ANYTYPE_COMPARISON_INSIDE_RANGE)
        return b <= a && a <= c;
    if (iComparison == ANYTYPE_COMPARISON_OUTSIDE_RANGE)
        return a < b || a > c;
    return CompareOrdered(a, b, iComparison);
}

// LESS holds for the single pair a = false, b = true, and LESS_OR_EQUAL fails for the single pair
// a = true, b = false. The range codes answer false.
bool CompareBools(bool a, bool b, int iComparison)
{
    switch (iComparison)
    {
    case ANYTYPE_COMPARISON_EQUAL:
        return a == b;
    case ANYTYPE_COMPARISON_NOT_EQUAL:
        return a != b;
    case ANYTYPE_COMPARISON_LESS:
        return !a && b;
    case ANYTYPE_COMPARISON_LESS_OR_EQUAL:
        return !a || b;
    case ANYTYPE_COMPARISON_GREATER:
        return a && !b;
    case ANYTYPE_COMPARISON_GREATER_OR_EQUAL:
        return a || !b;
    default:
        return false;
    }
}

// A value without a string gives 0, so two such values compare equal. The ordering codes follow
// the numeric order of the hashes, not the alphabet.
unsigned int TextHash(Tolva_Value const& xValue)
{
    Tolva_String const* pxText = xValue.GetString();
    return pxText ? Tolva_GetHashID(pxText->c_str()) : 0u;
}
} // namespace
} // namespace Shared_Any_Value_Local

bool Shared_Value::Comparison(Tolva_Value const& xA, Tolva_Value const& xB, int iComparison, Tolva_Value const& xC)
{
    using namespace Shared_Any_Value_Local;
    if (xA.GetValueType() != xB.GetValueType())
        return false;
    switch (xA.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        // xC has not been through the type test above, so it gets its own before it is read as a
        // range end.
        if (xC.GetValueType() == Tolva_Value::VALUE_TYPE_INT)
            return CompareValues(xA.GetInt(), xB.GetInt(), iComparison, xC.GetInt());
        return CompareOrdered(xA.GetInt(), xB.GetInt(), iComparison);
    case Tolva_Value::VALUE_TYPE_FLOAT:
        if (xC.GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
            return CompareValues(xA.GetFloat(), xB.GetFloat(), iComparison, xC.GetFloat());
        return CompareOrdered(xA.GetFloat(), xB.GetFloat(), iComparison);
    case Tolva_Value::VALUE_TYPE_BOOL:
        return CompareBools(xA.GetBool(), xB.GetBool(), iComparison);
    case Tolva_Value::VALUE_TYPE_HASH:
        return CompareOrdered(xA.GetHash(), xB.GetHash(), iComparison);
    case Tolva_Value::VALUE_TYPE_STRING:
        return CompareOrdered(TextHash(xA), TextHash(xB), iComparison);
    }
    // Reached by value types without a case, even when both sides share that type.
    return false;
}

bool Shared_Any_Type::Comparison(Tolva_Any_Type const& xA, Tolva_Any_Type const& xB, int iComparison,
                                 Tolva_Any_Type const& xC)
{
    using namespace Shared_Any_Value_Local;
    if (xA.GetType() != xB.GetType())
        return false;
    switch (xA.GetType())
    {
    case Tolva_Any_Types::TYPE_INT:
    {
        // Dereferencing without a null check relies on the type test at the top of the method; the
        // pointer of xC has no such backing and is tested before use.
        int const a = *xA.GetValuePointer<int>();
        int const b = *xB.GetValuePointer<int>();
        if (int const* pc = xC.GetValuePointer<int>())
            return CompareValues(a, b, iComparison, *pc);
        return CompareOrdered(a, b, iComparison);
    }
    case Tolva_Any_Types::TYPE_FLOAT:
    {
        float const a = *xA.GetValuePointer<float>();
        float const b = *xB.GetValuePointer<float>();
        if (float const* pc = xC.GetValuePointer<float>())
            return CompareValues(a, b, iComparison, *pc);
        return CompareOrdered(a, b, iComparison);
    }
    case Tolva_Any_Types::TYPE_BOOL:
        return CompareBools(*xA.GetValuePointer<bool>(), *xB.GetValuePointer<bool>(), iComparison);
    case Tolva_Any_Types::TYPE_GUID:
        return CompareOrdered(xA.GetValuePointer<Tolva_Guid_Wrapper>()->m_uGuid,
                              xB.GetValuePointer<Tolva_Guid_Wrapper>()->m_uGuid, iComparison);
    case Tolva_Any_Types::TYPE_HASH_ID:
        return CompareOrdered(xA.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash,
                              xB.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash, iComparison);
    default:
        return false;
    }
}

void Shared_Any_Type::FromTolvaValue(Tolva_Value const& xValue, Tolva_Any_Type& rxAny)
{
    switch (xValue.GetValueType())
    {
    case Tolva_Value::VALUE_TYPE_INT:
        rxAny = xValue.GetInt();
        return;
    case Tolva_Value::VALUE_TYPE_FLOAT:
        rxAny = xValue.GetFloat();
        return;
    case Tolva_Value::VALUE_TYPE_BOOL:
        rxAny = xValue.GetBool();
        return;
    case Tolva_Value::VALUE_TYPE_HASH:
        rxAny = Tolva_Hash_ID_Wrapper{xValue.GetHash(), 0u};
        return;
    case Tolva_Value::VALUE_TYPE_STRING:
        // Converting this variant back with ToTolvaValue yields the unsigned hash, not the string.
        rxAny = Tolva_Hash_ID_Wrapper{Shared_Any_Value_Local::TextHash(xValue), 0u};
        return;
    }
    // Clears whatever rxAny held, so a reused variant does not keep its old value.
    rxAny = Tolva_Any_Type();
}

void Shared_Any_Type::ToTolvaValue(Tolva_Any_Type const& xAny, Tolva_Value& rxValue)
{
    // Asks for each type in turn and uses the first pointer that is not null. A guid variant,
    // which Comparison accepts, has no branch here.
    if (int const* pi = xAny.GetValuePointer<int>())
        rxValue.SetValue(*pi);
    else if (float const* pf = xAny.GetValuePointer<float>())
        rxValue.SetValue(*pf);
    else if (bool const* pb = xAny.GetValuePointer<bool>())
        rxValue.SetValue(*pb);
    else if (Tolva_Hash_ID_Wrapper const* pxHash = xAny.GetValuePointer<Tolva_Hash_ID_Wrapper>())
        rxValue.SetValue(pxHash->m_uHash);
}
