/*
 * Checks parameter values, the overrides that combine them, and blueprints that inherit entries
 * from a parent. The first tests work on bare values; the rest run on a fixture that starts the
 * blueprint system and shuts it down again. Where a lookup has to reach a parent, the test adds
 * the blueprints first, links the type next and queries last. Small enumerator classes record what
 * they are handed, so order and early stops can be compared afterwards.
 */
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_blueprint_test
{

constexpr unsigned int kuType = Tolva_GetHashID("TestType");

// The argument's type picks the SetValue overload and with it the value's type: Int(5) and Hash(5)
// carry the same number but behave differently under overrides and in the typed getters.
Tolva_Value Int(int i)
{
    Tolva_Value x;
    x.SetValue(i);
    return x;
}
Tolva_Value Float(float f)
{
    Tolva_Value x;
    x.SetValue(f);
    return x;
}
Tolva_Value Bool(bool b)
{
    Tolva_Value x;
    x.SetValue(b);
    return x;
}
Tolva_Value Hash(unsigned int u)
{
    Tolva_Value x;
    x.SetValue(u);
    return x;
}
Tolva_Value Text(char const* sz)
{
    Tolva_Value x;
    x.SetValue(Tolva_String(sz));
    return x;
}

// Blueprints of one test type, linked as the system links them.
class Tolva_BlueprintChain : public testing::Test
{
protected:
    void SetUp() override { Tolva_Blueprint_System::Initialise(); }
    void TearDown() override { Tolva_Blueprint_System::Shutdown(); }

    // Parent 0 means no parent. A chain needs Link after its last Add, before a lookup can count
    // on reaching the parent; a single parentless blueprint does without.
    Tolva_Blueprint& Add(unsigned int uHash, unsigned int uParent)
    {
        return tolva_testblueprints::Add(kuType, uHash, uParent);
    }
    void Link() { Tolva_Blueprint_System::EstablishAllLinkage(kuType); }
};

// Writes the callbacks into one string, so a single comparison covers order, counts, names and how
// the walk ended. Values are read with GetInt and no type check, so it suits integer entries.
class CollectByName : public Tolva_Blueprint_ParameterEnumerator
{
public:
    void BeginEnumeration() override { m_xLog += "begin;"; }
    bool Enumerate(unsigned int uCount, char const* szName, Tolva_Value const& xValue) override
    {
        m_xLog += std::to_string(uCount) + ":" + szName + "=" + std::to_string(xValue.GetInt()) + ";";
        // Returning false ends the walk. uCount starts at 0, so with a limit of 1 the first entry
        // gives 0 + 1, which is not below 1, and the walk stops there.
        return uCount + 1 < m_uStopAfter;
    }
    void EndEnumeration(bool bReachedEnd) override { m_xLog += bReachedEnd ? "end" : "stopped"; }

    std::string m_xLog;
    unsigned int m_uStopAfter = 100;
};

class CollectByHash : public Tolva_Blueprint_ParameterEnumerator_ByHash
{
public:
    bool Enumerate(unsigned int, unsigned int uHash, Tolva_Value const&) override
    {
        m_auHashes.push_back(uHash);
        return true;
    }
    std::vector<unsigned int> m_auHashes;
};

// Multiply and add keep the base's type. For an int base, 3 x 0.5 = 1.5 becomes 2, 2 + 0.4 becomes
// 2, and -2 - 0.5 becomes -3. Replace also converts between int and float, while the bool and the
// string below take the base's place together with its type. A hash replaces a hash but not an
// int.
TEST(Tolva_Value, OverridesCombineWithTheParentsValue)
{
    struct
    {
        char const* szCase;
        Tolva_Value xBase;
        // Held as a plain int so that a number outside the known overrides, 17 in the last row,
        // can be passed too.
        int iOverride;
        Tolva_Value xOperand;
        Tolva_Value xExpected;
    } const axCases[] = {
        {"int x float base", Float(1.5f), TOLVA_BP_OVERRIDE_MULTIPLY, Int(2), Float(3.0f)},
        {"int x int base", Int(3), TOLVA_BP_OVERRIDE_MULTIPLY, Int(2), Int(6)},
        {"float x int base rounds", Int(3), TOLVA_BP_OVERRIDE_MULTIPLY, Float(0.5f), Int(2)},
        {"float + int base rounds down", Int(2), TOLVA_BP_OVERRIDE_ADD, Float(0.4f), Int(2)},
        {"half rounds up", Int(2), TOLVA_BP_OVERRIDE_ADD, Float(0.5f), Int(3)},
        {"negative half rounds away", Int(-2), TOLVA_BP_OVERRIDE_ADD, Float(-0.5f), Int(-3)},
        {"int + float base", Float(1.0f), TOLVA_BP_OVERRIDE_ADD, Int(2), Float(3.0f)},
        {"huge float saturates", Int(1), TOLVA_BP_OVERRIDE_MULTIPLY, Float(1e20f), Int(2147483647)},
        {"int overflow wraps", Int(2147483647), TOLVA_BP_OVERRIDE_ADD, Int(1), Int(-2147483647 - 1)},
        {"bool operand changes nothing", Int(3), TOLVA_BP_OVERRIDE_ADD, Bool(true), Int(3)},
        {"hash base is left alone", Hash(5), TOLVA_BP_OVERRIDE_MULTIPLY, Int(2), Hash(5)},
        {"replace float into int", Int(3), TOLVA_BP_OVERRIDE_REPLACE, Float(7.5f), Int(8)},
        {"replace int into float", Float(3.0f), TOLVA_BP_OVERRIDE_REPLACE, Int(7), Float(7.0f)},
        {"replace bool over anything", Hash(5), TOLVA_BP_OVERRIDE_REPLACE, Bool(true), Bool(true)},
        {"replace hash over hash", Hash(5), TOLVA_BP_OVERRIDE_REPLACE, Hash(9), Hash(9)},
        {"replace hash over int", Int(5), TOLVA_BP_OVERRIDE_REPLACE, Hash(9), Int(5)},
        {"unknown override", Int(5), 17, Int(9), Int(5)},
    };
    for (auto const& xCase : axCases)
    {
        Tolva_Value xValue(xCase.xBase);
        xValue.ApplyOverride(xCase.iOverride, xCase.xOperand);
        EXPECT_EQ(xCase.xExpected.GetValueType(), xValue.GetValueType()) << xCase.szCase;
        EXPECT_EQ(xCase.xExpected.GetInt(), xValue.GetInt()) << xCase.szCase; // the payload's bits
    }
    Tolva_Value xText(Int(1));
    xText.ApplyOverride(TOLVA_BP_OVERRIDE_REPLACE, Text("abc"));
    ASSERT_NE(nullptr, xText.GetString());
    EXPECT_STREQ("abc", xText.GetString()->c_str());
}

// The conversions share one xOut, so each has to replace the type and value left by the one
// before. A string can't be converted, and the call reports that with false.
TEST(Tolva_Value, ConvertsToVariantsAndCopiesStringsDeeply)
{
    Tolva_Any_Type xOut;
    EXPECT_TRUE(Int(4).ConvertToAnyType(xOut));
    EXPECT_EQ(4, *xOut.GetValuePointer<int>());
    EXPECT_TRUE(Float(1.5f).ConvertToAnyType(xOut));
    EXPECT_EQ(1.5f, *xOut.GetValuePointer<float>());
    EXPECT_TRUE(Bool(true).ConvertToAnyType(xOut));
    EXPECT_TRUE(*xOut.GetValuePointer<bool>());
    EXPECT_TRUE(Hash(0x77u).ConvertToAnyType(xOut));
    EXPECT_EQ(0x77u, xOut.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash);
    EXPECT_EQ(0u, xOut.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uKind);
    EXPECT_FALSE(Text("x").ConvertToAnyType(xOut));

    Tolva_Value const xOriginal = Text("tuning");
    Tolva_Value xCopy(xOriginal);
    // Different pointers show that the copy owns a second string. If both shared one, changing the
    // copy's type below would free the text the original still points to.
    EXPECT_NE(xOriginal.GetString(), xCopy.GetString());
    EXPECT_STREQ("tuning", xCopy.GetString()->c_str());
    xCopy.SetValue(3); // frees its own string only
    EXPECT_STREQ("tuning", xOriginal.GetString()->c_str());
}

// Blueprint 2 sits below 1, and both 3 and 4 sit below 2. A resolved lookup takes the plain value
// beneath the overrides and applies them from there downwards, so the plain value's type is kept:
// Speed is 1.5 as a float, times the int 2, giving 3.0 as a float.
TEST_F(Tolva_BlueprintChain, ResolvedLookupsApplyOverridesUpTheChain)
{
    unsigned int const uSpeed = Tolva_GetHashID("Speed");
    unsigned int const uCount = Tolva_GetHashID("Count");
    unsigned int const uOrphan = Tolva_GetHashID("Orphan");
    Tolva_Blueprint& xRoot = Add(1, 0);
    xRoot.AddParameter(uSpeed, Float(1.5f));
    xRoot.AddParameter(uCount, Int(3));
    Tolva_Blueprint& xChild = Add(2, 1);
    xChild.AddParameter(uSpeed, Int(2), TOLVA_BP_OVERRIDE_MULTIPLY);
    xChild.AddParameter(uCount, Int(2), TOLVA_BP_OVERRIDE_MULTIPLY);
    xChild.AddParameter(uOrphan, Float(0.25f), TOLVA_BP_OVERRIDE_ADD);
    Tolva_Blueprint& xGrandChild = Add(3, 2);
    xGrandChild.AddParameter(uSpeed, Float(0.5f), TOLVA_BP_OVERRIDE_ADD);
    Tolva_Blueprint& xReplacer = Add(4, 2);
    xReplacer.AddParameter(uCount, Int(7), TOLVA_BP_OVERRIDE_REPLACE);
    Link();

    Tolva_Value xValue;
    EXPECT_TRUE(xChild.GetParameterValueByHashID(uSpeed, xValue));
    EXPECT_EQ(Tolva_Value::VALUE_TYPE_FLOAT, xValue.GetValueType());
    EXPECT_EQ(3.0f, xValue.GetFloat());
    EXPECT_TRUE(xChild.GetParameterValueByHashID(uCount, xValue));
    EXPECT_EQ(Tolva_Value::VALUE_TYPE_INT, xValue.GetValueType());
    EXPECT_EQ(6, xValue.GetInt());
    // Overrides stack: (1.5 x 2) + 0.5.
    EXPECT_TRUE(xGrandChild.GetParameterValueByHashID(uSpeed, xValue));
    EXPECT_EQ(3.5f, xValue.GetFloat());
    // A grandchild without its own entry resolves through its parent.
    EXPECT_TRUE(xGrandChild.GetParameterValueByHashID(uCount, xValue));
    EXPECT_EQ(6, xValue.GetInt());
    EXPECT_TRUE(xReplacer.GetParameterValueByHashID(uCount, xValue));
    EXPECT_EQ(7, xValue.GetInt());

    // An override with nothing beneath: no resolved value, but the stored one for getters.
    Tolva_Value xUntouched = Int(42);
    // The 42 put in beforehand must survive: a failed lookup leaves the caller's value as it was.
    EXPECT_FALSE(xChild.GetParameterValueByHashID(uOrphan, xUntouched));
    EXPECT_EQ(42, xUntouched.GetInt());
    EXPECT_EQ(0.25f, xChild.GetParameterAsFloat(uOrphan, 9.0f));
    EXPECT_FALSE(xChild.GetParameterValueByHashID(Tolva_GetHashID("Missing"), xValue));

    // Typed getters take the first stored value as it is, type-checked.
    EXPECT_EQ(2, xGrandChild.GetParameterAsInt(uCount, -1)); // the child's operand, no arithmetic
    // Signed and unsigned reads share the int type, so 3 is returned. The getters below find the
    // wrong type and return the caller's default without converting.
    EXPECT_EQ(3u, xRoot.GetParameterAsUInt(uCount, 5u));
    EXPECT_EQ(99u, xRoot.GetParameterAsHash(uCount, 99u));
    EXPECT_EQ(-1.0f, xRoot.GetParameterAsFloat(uCount, -1.0f));
    EXPECT_TRUE(xRoot.GetParameterAsBool(uCount, true));
    EXPECT_STREQ("none", xRoot.GetParameterAsConstString(uCount, "none"));
}

TEST_F(Tolva_BlueprintChain, TypedGettersAndStrings)
{
    Tolva_Blueprint& xBP = Add(1, 0);
    xBP.AddParameter(1, Hash(0xABCu));
    xBP.AddParameter(2, Int(-1));
    xBP.AddParameter(3, Text("name"));
    xBP.AddParameter(4, Bool(true));
    // The type is set to string but no string is given. The getter sees a matching type and
    // returns the stored null, so a caller can get null despite passing a default.
    Tolva_Value xNullText;
    xNullText.SetValueType(Tolva_Value::VALUE_TYPE_STRING);
    xBP.AddParameter(5, xNullText);
    EXPECT_EQ(7u, xBP.GetParameterAsUInt(1, 7u)); // a hash is not an integer
    EXPECT_EQ(0xABCu, xBP.GetParameterAsHash(1, 7u));
    EXPECT_EQ(7u, xBP.GetParameterAsHash(2, 7u));
    EXPECT_EQ(0xFFFFFFFFu, xBP.GetParameterAsUInt(2, 7u));
    EXPECT_STREQ("name", xBP.GetParameterAsConstString(3, nullptr));
    EXPECT_EQ(nullptr, xBP.GetParameterAsConstString(5, "default"));
    EXPECT_TRUE(xBP.GetParameterAsBool(4, false));
    EXPECT_STREQ("0x00000001", xBP.GetIdentifierString());

    // Copies are deep.
    Tolva_Blueprint const xCopy(xBP);
    EXPECT_EQ(5, xCopy.GetNumParameters(false));
    EXPECT_NE(xBP.GetParameterValueByHashID(3u)->GetString(), xCopy.GetParameterValueByHashID(3u)->GetString());
    EXPECT_STREQ("name", xCopy.GetParameterAsConstString(3, nullptr));
}

// The twenty hashes 0x5, 0xD, 0x15 and so on all end in the same three bits, so a lookup must
// compare the whole hash within the group; 0x6 lands in a different one.
TEST_F(Tolva_BlueprintChain, EntriesOfOneGroupAreAllFound)
{
    Tolva_Blueprint& xBP = Add(1, 0);
    // Hashes differing only above the low 3 bits share a group.
    for (unsigned int u = 0; u < 20; ++u)
        xBP.AddParameter(0x5u + (u << 3), Int(static_cast<int>(u)));
    xBP.AddParameter(0x6u, Int(100));
    for (unsigned int u = 0; u < 20; ++u)
        EXPECT_EQ(static_cast<int>(u), xBP.GetParameterAsInt(0x5u + (u << 3), -1)) << u;
    EXPECT_EQ(100, xBP.GetParameterAsInt(0x6u, -1));
    // This is 0xA5, which belongs to the filled group but was never added, so the default must
    // come back.
    EXPECT_EQ(-1, xBP.GetParameterAsInt(0x5u + (20u << 3), -1));
}

// 0x9 has low bits 1 and the 300 later entries have low bits 0, so each of those pushes the two
// 0x9 entries along. 300 is more than one byte can count, so a group position kept in a byte would
// wrap here. The first 0x9 entry, value 1, must still win.
TEST_F(Tolva_BlueprintChain, RepeatedHashFindsTheFirstEntryAfterLaterGroupsShift)
{
    Tolva_Blueprint& xBP = Add(1, 0);
    xBP.AddParameter(0x9u, Int(1));
    xBP.AddParameter(0x9u, Int(2));
    // Entries of lower groups move the ones above them along.
    for (unsigned int u = 0; u < 300; ++u)
        xBP.AddParameter(u << 3, Int(static_cast<int>(u)));
    EXPECT_EQ(1, xBP.GetParameterAsInt(0x9u, -1));
    for (unsigned int u = 0; u < 300; ++u)
        ASSERT_EQ(static_cast<int>(u), xBP.GetParameterAsInt(u << 3, -1)) << u;
    EXPECT_EQ(-1, xBP.GetParameterAsInt(0x11u, -1));
}

// Without the chain, the child's own two entries count, override included. With it, only plain
// entries count, the child's first: 12 from the child, then 10 and 11 from the root, which makes
// three.
TEST_F(Tolva_BlueprintChain, IndexQueriesCountPlainEntriesAlongTheChain)
{
    Tolva_Blueprint& xRoot = Add(1, 0);
    xRoot.AddParameter(10, Int(1));
    xRoot.AddParameter(11, Int(2));
    Tolva_Blueprint& xChild = Add(2, 1);
    xChild.AddParameter(10, Int(5), TOLVA_BP_OVERRIDE_ADD);
    xChild.AddParameter(12, Int(3));
    Link();
    EXPECT_EQ(2, xChild.GetNumParameters(false));
    EXPECT_EQ(3, xChild.GetNumParameters(true)); // the override does not count
    EXPECT_EQ(12u, xChild.GetParameterByIndex(0, true)->m_uNameHash);
    EXPECT_EQ(10u, xChild.GetParameterByIndex(1, true)->m_uNameHash);
    EXPECT_EQ(nullptr, xChild.GetParameterByIndex(3, true));
    EXPECT_EQ(nullptr, xChild.GetParameterByIndex(2, false));
    Tolva_Value xValue;
    // Index 0 here is the child's own entry for 10, not the 12 that the chain-wide index 0 gave.
    // Resolved through the root it is 1 + 5.
    EXPECT_TRUE(xChild.GetParameterValueByIndex(0, xValue)); // the override entry, resolved
    EXPECT_EQ(6, xValue.GetInt());
    EXPECT_FALSE(xChild.GetParameterValueByIndex(5, xValue));

    EXPECT_TRUE(xChild.IsChildOf(kuType, 1, true));
    EXPECT_FALSE(xChild.IsChildOf(kuType, 9, false));
    EXPECT_FALSE(xRoot.IsChildOf(kuType, 0, false));

    // Every entry in storage order, this blueprint first.
    struct Walk : Tolva_BPP_Enumerator
    {
        std::string m_x;
        void Enumerate(Tolva_Blueprint const& xOwner, Tolva_Parameter const& xEntry) override
        {
            m_x += std::to_string(xOwner.GetHashID()) + "/" + std::to_string(xEntry.m_uNameHash) + " ";
        }
    } xWalk;
    xChild.EnumerateParameters(xWalk);
    EXPECT_EQ("2/10 2/12 1/10 1/11 ", xWalk.m_x);
}

// Names are the prefix plus a number padded to the given number of digits, starting at 0 or, if
// that is absent, at 1: Item starts at Item1, Slot at Slot00. Item3 is missing, so Item4 is never
// reached.
TEST_F(Tolva_BlueprintChain, NumberedParametersEnumerateUpToTheFirstGap)
{
    Tolva_Blueprint& xBP = Add(1, 0);
    xBP.AddParameter(Tolva_GetHashID("Item1"), Int(10));
    xBP.AddParameter(Tolva_GetHashID("Item2"), Int(20));
    xBP.AddParameter(Tolva_GetHashID("Item4"), Int(40));
    xBP.AddParameter(Tolva_GetHashID("Slot00"), Int(1));
    xBP.AddParameter(Tolva_GetHashID("Slot01"), Int(2));

    CollectByName xNames;
    EXPECT_EQ(2u, xBP.EnumerateParameters("Item", 1, xNames));
    EXPECT_EQ("begin;0:Item1=10;1:Item2=20;end", xNames.m_xLog);
    CollectByName xStopped;
    xStopped.m_uStopAfter = 1;
    // A stopped walk returns 0 although one entry was handed over, so the result is not the number
    // of entries visited.
    EXPECT_EQ(0u, xBP.EnumerateParameters("Item", 1, xStopped));
    EXPECT_EQ("begin;0:Item1=10;stopped", xStopped.m_xLog);
    EXPECT_EQ(2u, xBP.CountEnumeratedParameters("Slot", 2));
    EXPECT_EQ(0u, xBP.CountEnumeratedParameters("Missing", 1)); // neither 0 nor 1

    CollectByHash xHashes;
    // The hash form carries on from the prefix's hash with the digits, so hashing Slot and then 00
    // has to give the same result as hashing Slot00 in one go.
    EXPECT_EQ(2u, xBP.EnumerateParameters(Tolva_GetHashID("Slot"), 2, xHashes));
    EXPECT_EQ((std::vector<unsigned int>{Tolva_GetHashID("Slot00"), Tolva_GetHashID("Slot01")}), xHashes.m_auHashes);
    EXPECT_EQ(2u, xBP.CountEnumeratedParameters(Tolva_GetHashID("Item"), 1));
}

// The walk starts at Pfx01 as Pfx00 is absent, takes 5 and 7, passes over the float without
// ending, takes 9 and stops at the missing Pfx05. The result, 3, counts values added, not entries
// passed.
TEST_F(Tolva_BlueprintChain, NumberedIntegersAndHashesCollectIntoAVector)
{
    Tolva_Blueprint& xBP = Add(1, 0);
    xBP.AddParameter(Tolva_GetHashID("Pfx01"), Int(5));
    xBP.AddParameter(Tolva_GetHashID("Pfx02"), Hash(7));
    xBP.AddParameter(Tolva_GetHashID("Pfx03"), Float(1.5f)); // not a 32-bit value: skipped
    xBP.AddParameter(Tolva_GetHashID("Pfx04"), Int(9));
    xBP.AddParameter(Tolva_GetHashID("Pfx06"), Int(11));     // after the gap
    Tolva_Collection_Vector<unsigned int> xValues;
    // A value already in the vector shows that the call appends and does not clear.
    xValues.PushBack(1);
    EXPECT_EQ(3u, xBP.EnumerateParamsIntoCollection(Tolva_GetHashID("Pfx"), 2, xValues));
    EXPECT_EQ((std::vector<unsigned int>{1, 5, 7, 9}), std::vector<unsigned int>(xValues.begin(), xValues.end()));
    EXPECT_EQ(0u, xBP.EnumerateParamsIntoCollection(Tolva_GetHashID("None"), 2, xValues));
    EXPECT_EQ(4u, xValues.GetCount());
}
}  // namespace tolva_blueprint_test
