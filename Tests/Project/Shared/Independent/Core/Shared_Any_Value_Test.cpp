// Value comparisons by code, for blueprint values and variants, and the
// conversions between them.
#include "Project/Shared/Independent/Core/Shared_Any_Value.h"

#include "Project/Shared/Independent/Core/Shared_GUID.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <string>

namespace shared_any_value_test
{

// T picks the type of the value: V(2) is an int, V(2.0f) a float and V(2u) a hash, and Comparison
// keeps these kinds apart.
template <class T>
Tolva_Value V(T x)
{
    Tolva_Value xValue;
    xValue.SetValue(x);
    return xValue;
}

Tolva_Value Text(char const* sz)
{
    Tolva_Value xValue;
    xValue.SetValue(Tolva_String(sz));
    return xValue;
}

// The eight answers for codes 0..7 as a string of 0/1.
std::string Codes(Tolva_Value const& a, Tolva_Value const& b, Tolva_Value const& c)
{
    // One character per code, nine in all; the last asks for code 8, which names no comparison and
    // must answer 0.
    std::string x;
    for (int i = 0; i <= 8; ++i)
        x += Shared_Value::Comparison(a, b, i, c) ? '1' : '0';
    return x;
}

std::string Codes(Tolva_Any_Type const& a, Tolva_Any_Type const& b, Tolva_Any_Type const& c)
{
    std::string x;
    for (int i = 0; i <= 8; ++i)
        x += Shared_Any_Type::Comparison(a, b, i, c) ? '1' : '0';
    return x;
}

TEST(Shared_Any_ValueTest, ValueComparisonsByType)
{
    Tolva_Value const xNone = V(true); // a third value of no numeric type: no ranges
    // Each string: the answers to codes 0 to 8 (= != < <= > >= inside outside, unknown).
    EXPECT_EQ("011100000", Codes(V(2), V(3), xNone));
    // Equal values set places 0, 3 and 5 (=, <=, >=). Both range places stay 0 because a bool is
    // no bound for an int.
    EXPECT_EQ("100101000", Codes(V(3), V(3), xNone));
    EXPECT_EQ("010011010", Codes(V(2), V(1), V(1))); // the range [1, 1] leaves 2 out
    // The second and third values bound the range: 5 lies in [1, 9] and sets place 6, while 10
    // sets place 7 instead.
    EXPECT_EQ("010011100", Codes(V(5), V(1), V(9)));
    EXPECT_EQ("010011010", Codes(V(10), V(1), V(9)));
    EXPECT_EQ("011100010", Codes(V(0.5f), V(1.0f), V(2.0f)));
    EXPECT_EQ("011100000", Codes(V(0.5f), V(1.0f), xNone));
    EXPECT_EQ("011100000", Codes(V(false), V(true), xNone));
    EXPECT_EQ("010011000", Codes(V(true), V(false), xNone));
    EXPECT_EQ("100101000", Codes(V(true), V(true), xNone));
    // As a signed number 0xFFFFFFFF would be -1 and less than 1; the answer '>' shows an unsigned
    // comparison.
    EXPECT_EQ("010011000", Codes(V(0xFFFFFFFFu), V(1u), V(5u))); // unsigned, no ranges
    EXPECT_EQ("100101000", Codes(Text("abc"), Text("abc"), xNone));
    unsigned int const uA = Tolva_GetHashID("a"), uB = Tolva_GetHashID("b");
    // Texts are ordered by their hashes and not by the alphabet, so the expected answers are
    // chosen from the two hashes at run time.
    EXPECT_EQ(uA < uB ? "011100000" : "010011000", Codes(Text("a"), Text("b"), xNone));
    // Different types never compare: an int 3 and a float 3.0 are not even unequal.
    EXPECT_EQ("000000000", Codes(V(3), V(3.0f), V(4)));
    EXPECT_EQ("000000000", Codes(V(1u), V(1), xNone));
}

TEST(Shared_Any_ValueTest, VariantComparisonsByType)
{
    Tolva_Any_Type const xEmpty;
    EXPECT_EQ("010011100", Codes(Tolva_Any_Type(5), Tolva_Any_Type(1), Tolva_Any_Type(9)));
    // The two ints still compare, but the float bound 9.0f takes the range answers away.
    EXPECT_EQ("010011000", Codes(Tolva_Any_Type(5), Tolva_Any_Type(1), Tolva_Any_Type(9.0f)));
    EXPECT_EQ("011100010", Codes(Tolva_Any_Type(0.5f), Tolva_Any_Type(1.0f), Tolva_Any_Type(2.0f)));
    EXPECT_EQ("011100000", Codes(Tolva_Any_Type(false), Tolva_Any_Type(true), xEmpty));
    EXPECT_EQ("100101000", Codes(Tolva_Any_Type(Tolva_Guid_Wrapper{4}), Tolva_Any_Type(Tolva_Guid_Wrapper{4}), xEmpty));
    // The first number decides: 1 is less than 2 although 9 is more than 0.
    EXPECT_EQ("011100000", Codes(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{1, 9}), Tolva_Any_Type(Tolva_Hash_ID_Wrapper{2, 0}),
                                 xEmpty));
    EXPECT_EQ("000000000", Codes(Tolva_Any_Type(3), Tolva_Any_Type(3.0f), xEmpty));
    // Two empty variants give no answer, not even "equal", and neither do two vectors of the same
    // type.
    EXPECT_EQ("000000000", Codes(xEmpty, xEmpty, xEmpty));
    EXPECT_EQ("000000000", Codes(Tolva_Any_Type(Tolva_Vector_3()), Tolva_Any_Type(Tolva_Vector_3()), xEmpty));
}

TEST(Shared_Any_ValueTest, ConversionsBetweenValuesAndVariants)
{
    Tolva_Any_Type xAny;
    Shared_Any_Type::FromTolvaValue(V(7), xAny);
    EXPECT_EQ(7, *xAny.GetValuePointer<int>());
    Shared_Any_Type::FromTolvaValue(V(1.5f), xAny);
    EXPECT_EQ(1.5f, *xAny.GetValuePointer<float>());
    Shared_Any_Type::FromTolvaValue(V(true), xAny);
    EXPECT_TRUE(*xAny.GetValuePointer<bool>());
    Shared_Any_Type::FromTolvaValue(V(0x1234u), xAny);
    EXPECT_EQ(0x1234u, xAny.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash);
    // The text itself does not survive the conversion: what arrives is the hash of "Door".
    Shared_Any_Type::FromTolvaValue(Text("Door"), xAny);
    EXPECT_EQ(Tolva_GetHashID("Door"), xAny.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash);

    // Starts as an int, so the first conversion has to change the type as well as the number.
    Tolva_Value xValue = V(1);
    Shared_Any_Type::ToTolvaValue(Tolva_Any_Type(2.5f), xValue);
    EXPECT_EQ(Tolva_Value::VALUE_TYPE_FLOAT, xValue.GetValueType());
    EXPECT_EQ(2.5f, xValue.GetFloat());
    Shared_Any_Type::ToTolvaValue(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{77u, 3u}), xValue);
    EXPECT_EQ(Tolva_Value::VALUE_TYPE_HASH, xValue.GetValueType());
    EXPECT_EQ(77u, xValue.GetHash());
    // Relies on the conversion before it: the 77 left there shows that the target was not touched.
    Shared_Any_Type::ToTolvaValue(Tolva_Any_Type(Tolva_Guid_Wrapper{5u}), xValue); // not converted
    EXPECT_EQ(77u, xValue.GetHash());
    Shared_Any_Type::ToTolvaValue(Tolva_Any_Type(false), xValue);
    EXPECT_EQ(Tolva_Value::VALUE_TYPE_BOOL, xValue.GetValueType());
}

TEST(Shared_Any_ValueTest, GuidAndHashWrappersStreamOneWord)
{
    // Each wrapper writes its four bytes and nothing else, 8 in all. Two different words make a
    // swapped order visible.
    Tolva_Chunk_Memory_Stream xOut(16u);
    xOut << Shared_GUID{0x01020304u} << Shared_Hash_ID{0xA0B0C0D0u};
    ASSERT_EQ(8u, xOut.GetPosition());
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Shared_GUID xGuid;
    Shared_Hash_ID xHash;
    xIn >> xGuid >> xHash;
    EXPECT_EQ(0x01020304u, xGuid.m_uValue);
    EXPECT_EQ(0xA0B0C0D0u, xHash.m_uValue);
}

} // namespace shared_any_value_test
