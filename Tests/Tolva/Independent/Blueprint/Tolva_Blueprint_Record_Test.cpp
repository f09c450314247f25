// Stored blueprint records: every layout version, round trips and damage.
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tolva_blueprint_record_test
{

typedef std::vector<unsigned char> Bytes;

// Builds stored bytes field by field.
class Rec
{
public:
    Rec& U(unsigned int u)
    {
        m_xOut << u;
        return *this;
    }
    Rec& I(int i)
    {
        m_xOut << i;
        return *this;
    }
    Rec& F(float f)
    {
        m_xOut << f;
        return *this;
    }
    Rec& B(unsigned char uc)
    {
        m_xOut << uc;
        return *this;
    }
    Rec& S(char const* sz)
    {
        m_xOut << sz;
        return *this;
    }
    // Writes the characters alone, without length or terminator. The length comes from a B in
    // front: B(5).Raw("hello") stores six bytes.
    Rec& Raw(char const* sz)
    {
        m_xOut.Write(static_cast<unsigned int>(std::string(sz).size()), sz);
        return *this;
    }
    // The write position is the record's length, so buffer space beyond it stays out of the copy.
    Bytes Get() const { return Bytes(m_xOut.GetBuffer(), m_xOut.GetBuffer() + m_xOut.GetPosition()); }

private:
    // 64 does not limit a record: ReadAddedAndCopiedTablesAgree sends 16 + 300 * 24 = 7216 bytes
    // through one Rec.
    Tolva_Chunk_Memory_Stream m_xOut{64u};
};

// Reads into the caller's blueprint without clearing it first, which AnEmptyCountKeepsTheTable
// depends on. The consumed count is filled in after a failed read too.
bool Read(Bytes const& xBytes, Tolva_Blueprint& rxBlueprint, bool bNames, unsigned int* puConsumed = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = rxBlueprint.ReadFromChunkStream(xIn, bNames);
    if (puConsumed)
        *puConsumed = xIn.GetPosition();
    return bRead;
}

Bytes Written(Tolva_Blueprint const& xBlueprint)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xBlueprint.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

TEST(Tolva_Blueprint_Record, CurrentVersionRoundTripsEveryValueKind)
{
    Tolva_Blueprint xBlueprint;
    xBlueprint.SetHashIDs(0x1111u, 0x2222u);
    Tolva_Value xValue;
    // The argument type chooses the stored kind: int, float, bool, unsigned (read back as a hash)
    // or string. One xValue is refilled for each parameter, so the checks below also need
    // AddParameter to keep the value as it was at the call.
    xValue.SetValue(-7);
    xBlueprint.AddParameter(1, xValue);
    xValue.SetValue(2.5f);
    xBlueprint.AddParameter(2, xValue, TOLVA_BP_OVERRIDE_MULTIPLY, 0xAAu);
    xValue.SetValue(true);
    xBlueprint.AddParameter(3, xValue);
    xValue.SetValue(0xFEEDu);
    xBlueprint.AddParameter(4, xValue, TOLVA_BP_OVERRIDE_REPLACE);
    xValue.SetValue(Tolva_String("seven"));
    // Names 1, 9 and 17 all give 1 under & 7u, the grouping checked in
    // ReadAddedAndCopiedTablesAgree, so these lookups must tell names of one group apart.
    xBlueprint.AddParameter(9, xValue);
    xValue.SetValue(Tolva_String(""));
    xBlueprint.AddParameter(17, xValue);

    Bytes const xBytes = Written(xBlueprint);
    Tolva_Blueprint xRead;
    unsigned int uConsumed = 0;
    // Must stop the test on failure, because the lookups by hash below are dereferenced without a
    // check.
    ASSERT_TRUE(Read(xBytes, xRead, false, &uConsumed));
    // A reader that stops early or late would leave whatever follows the record in a stream
    // misaligned, even if its own values were right.
    EXPECT_EQ(xBytes.size(), uConsumed);
    EXPECT_EQ(0x1111u, xRead.GetHashID());
    EXPECT_EQ(0x2222u, xRead.GetParentHashID());
    EXPECT_EQ(-7, xRead.GetParameterAsInt(1, 0));
    EXPECT_EQ(2.5f, xRead.GetParameterAsFloat(2, 0.0f));
    EXPECT_EQ(TOLVA_BP_OVERRIDE_MULTIPLY, xRead.GetParameterByHashID(2, false)->m_iOverrideType);
    EXPECT_EQ(0xAAu, xRead.GetParameterByHashID(2, false)->m_uExtraWord);
    EXPECT_TRUE(xRead.GetParameterAsBool(3, false));
    EXPECT_EQ(0xFEEDu, xRead.GetParameterAsHash(4, 0));
    EXPECT_STREQ("seven", xRead.GetParameterAsConstString(9, nullptr));
    EXPECT_STREQ("", xRead.GetParameterAsConstString(17, nullptr));
    // Writing the read table again compares the fields that no getter above looks at.
    EXPECT_EQ(xBytes, Written(xRead));
}

TEST(Tolva_Blueprint_Record, EveryOlderLayoutReads)
{
    // Each record: hash 0x10, parent 0x20, then its parameters. The check
    // reads the value of parameter 0x99 and the bytes consumed.
    struct Case
    {
        char const* szName;
        bool bNames;
        Bytes xBytes;
        std::function<void(Tolva_Blueprint const&)> fnCheck;
    };
    // The kind word before each value is 0 for an integer, 1 for a float, 2 for a one-byte bool, 3
    // for a hash and 4 for a string. Version 5 puts a value count in front: its 2 announces the
    // float 1.5 and then the integer 8, and 8 is what remains.
    Case const axCases[] = {
        {"v4: entries stay zero", false, Rec().U(4).U(0x10).U(0x20).I(2).Get(),
         [](Tolva_Blueprint const& x) {
             // This record ends after its count of 2. Both entries therefore have name 0 and value
             // 0, and the fallback of -1 shows that the 0 was really found.
             EXPECT_EQ(2, x.GetNumParameters(false));
             EXPECT_EQ(0, x.GetParameterAsInt(0, -1));
         }},
        {"v5: the last of several values stays", false,
         Rec().U(5).U(0x10).U(0x20).I(1).U(0x99).S("Name").S("Desc").I(0).U(0).U(2).I(1).F(1.5f).I(0).I(8).Get(),
         [](Tolva_Blueprint const& x) { EXPECT_EQ(8, x.GetParameterAsInt(0x99, -1)); }},
        {"v6: hashes carry their text", false,
         Rec().U(6).U(0x10).U(0x20).I(1).U(0x99).S("N").S("D").I(0).U(0).I(3).U(0xCAFE).U(4).S("cafe").Get(),
         [](Tolva_Blueprint const& x) { EXPECT_EQ(0xCAFEu, x.GetParameterAsHash(0x99, 0)); }},
        {"v7: a string kind is an integer", false,
         Rec().U(7).U(0x10).U(0x20).I(1).U(0x99).S("N").S("D").I(0).U(0).I(4).I(12).Get(),
         [](Tolva_Blueprint const& x) { EXPECT_EQ(12, x.GetParameterAsInt(0x99, -1)); }},
        {"v8: strings, padded", false,
         Rec().U(8).U(0x10).U(0x20).I(1).U(0x99).S("N").S("D").I(0).U(0).I(4).B(2).Raw("hi").B(0).Get(),
         [](Tolva_Blueprint const& x) { EXPECT_STREQ("hi", x.GetParameterAsConstString(0x99, nullptr)); }},
        {"v9: one more word", false,
         Rec().U(9).U(0x10).U(0x20).I(1).U(0x99).S("N").S("D").I(0).U(0).I(-1).I(2).B(1).Get(),
         [](Tolva_Blueprint const& x) { EXPECT_TRUE(x.GetParameterAsBool(0x99, false)); }},
        {"v10 with names: texts after values", true,
         Rec().U(10).U(0x10).U(0x20).S("Blueprint").I(2).U(0x99).S("N").S("D").I(0).U(0).I(0).I(1).F(4.5f).U(3).S("4.5")
             .U(0x98).S("N").S("D").I(0).U(0).I(0).I(3).U(0x77).U(1).S("x").Get(),
         [](Tolva_Blueprint const& x) {
             EXPECT_EQ(4.5f, x.GetParameterAsFloat(0x99, 0.0f));
             EXPECT_EQ(0x77u, x.GetParameterAsHash(0x98, 0));
         }},
        {"v10 without names: bare hashes", false,
         Rec().U(10).U(0x10).U(0x20).I(1).U(0x99).I(0).U(0).I(0).I(3).U(0x77).Get(),
         [](Tolva_Blueprint const& x) { EXPECT_EQ(0x77u, x.GetParameterAsHash(0x99, 0)); }},
        {"v11 with names: three strings, padded string", true,
         Rec().U(11).U(0x10).U(0x20).S("BP").I(2).U(0x99).S("N").S("D").S("T").I(0).U(0).I(0).I(4).B(2).Raw("ab").B(0)
             .U(0x98).S("N").S("D").S("T").I(0).U(0).I(0).I(0).I(5).U(0).Get(),
         [](Tolva_Blueprint const& x) {
             // The length byte, two characters and one zero make four bytes. Parameter 0x98
             // follows to prove the padding was skipped, since a wrong size would shift its
             // fields.
             EXPECT_STREQ("ab", x.GetParameterAsConstString(0x99, nullptr));
             EXPECT_EQ(5, x.GetParameterAsInt(0x98, -1));
         }},
        {"v12: exactly n bytes of text", false,
         Rec().U(12).U(0x10).U(0x20).I(2).U(0x99).I(0).U(0).I(0).I(4).B(2).Raw("ab").U(0x98).I(0).U(0).I(0).I(0).I(6)
             .Get(),
         [](Tolva_Blueprint const& x) {
             // Here the string takes three bytes, so the next parameter starts at offset 16 + 20 +
             // 3 = 39. A reader that still skipped padding would lose the name 0x98.
             EXPECT_STREQ("ab", x.GetParameterAsConstString(0x99, nullptr));
             EXPECT_EQ(6, x.GetParameterAsInt(0x98, -1));
         }},
    };
    for (Case const& xCase : axCases)
    {
        // A fresh blueprint per case, because a read can leave older parameters in place and a
        // stale 0x99 could then satisfy the check.
        Tolva_Blueprint xBlueprint;
        unsigned int uConsumed = 0;
        EXPECT_TRUE(Read(xCase.xBytes, xBlueprint, xCase.bNames, &uConsumed)) << xCase.szName;
        EXPECT_EQ(xCase.xBytes.size(), uConsumed) << xCase.szName;
        EXPECT_EQ(0x10u, xBlueprint.GetHashID()) << xCase.szName;
        EXPECT_EQ(0x20u, xBlueprint.GetParentHashID()) << xCase.szName;
        xCase.fnCheck(xBlueprint);
    }
}

TEST(Tolva_Blueprint_Record, AnEmptyCountKeepsTheTable)
{
    Tolva_Blueprint xBlueprint;
    Tolva_Value xValue;
    xValue.SetValue(3);
    xBlueprint.AddParameter(5, xValue);
    // A count of zero or below reads as success and leaves the parameters alone, so parameter 5
    // survives both records.
    EXPECT_TRUE(Read(Rec().U(12).U(0x10).U(0).I(0).Get(), xBlueprint, false));
    EXPECT_EQ(3, xBlueprint.GetParameterAsInt(5, -1));
    EXPECT_TRUE(Read(Rec().U(12).U(0x10).U(0).I(-4).Get(), xBlueprint, false));
    EXPECT_EQ(3, xBlueprint.GetParameterAsInt(5, -1));
}

TEST(Tolva_Blueprint_Record, DamagedRecordsAreRefusedWithAnEmptyTable)
{
    // 66 bytes: 16 for the header, 24 for the float parameter and 26 for the string one.
    Bytes const xFull = Rec().U(12).U(0x10).U(0).I(2).U(1).I(0).U(0).I(0).I(1).F(2.0f).U(2).I(0).U(0).I(0).I(4).B(5)
                            .Raw("hello")
                            .Get();
    testing::internal::CaptureStdout();
    // Tries the lengths 0 to 65. From 40 bytes on the first parameter is complete, yet the table
    // must still end up empty: a record is taken whole or not at all.
    for (size_t uLength = 0; uLength < xFull.size(); ++uLength)
    {
        Tolva_Blueprint xBlueprint;
        EXPECT_FALSE(Read(Bytes(xFull.begin(), xFull.begin() + static_cast<long>(uLength)), xBlueprint, false))
            << uLength;
        EXPECT_EQ(0, xBlueprint.GetNumParameters(false)) << uLength;
    }
    // More entries than a table can hold.
    Tolva_Blueprint xHuge;
    // A version 4 record stores no parameter bytes, so its size cannot expose a false count and
    // the limit on the count has to.
    EXPECT_FALSE(Read(Rec().U(4).U(0x10).U(0).I(70000).Get(), xHuge, false));
    std::string const xOutput = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, xOutput.find("cut short"));
    EXPECT_NE(std::string::npos, xOutput.find("70000 parameters cannot be held"));
}

TEST(Tolva_Blueprint_Record, OldLayoutsWithoutParameterBytesAreHeldToTheirLimit)
{
    unsigned int const uLimit = Tolva_Blueprint::kuMaxUnstoredParameters;
    testing::internal::CaptureStdout();
    for (unsigned int uVersion = 0; uVersion < 5; ++uVersion)
    {
        Tolva_Blueprint xAtLimit;
        unsigned int uConsumed = 0;
        // Sixteen bytes ask for uLimit entries here. Nothing in the record's length bounds that
        // growth, which is why these layouts have a ceiling of their own. The ceiling itself is
        // still accepted.
        ASSERT_TRUE(Read(Rec().U(uVersion).U(0x10).U(0).I(int(uLimit)).Get(), xAtLimit, false, &uConsumed))
            << uVersion;
        EXPECT_EQ(16u, uConsumed);
        EXPECT_EQ(int(uLimit), xAtLimit.GetNumParameters(false));
        EXPECT_EQ(0, xAtLimit.GetParameterAsInt(0, -1));

        // Tests the first count past the limit and 65535, the largest that fits in 16 bits.
        for (int iCount : {int(uLimit) + 1, 0xFFFF})
        {
            Tolva_Blueprint xOver;
            EXPECT_FALSE(Read(Rec().U(uVersion).U(0x10).U(0).I(iCount).Get(), xOver, false)) << uVersion;
            EXPECT_EQ(0, xOver.GetNumParameters(false));
        }
    }
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("cannot be held or cannot fit"));
}

// Entries of every group in mixed order, keys repeated: reading them, adding
// them one by one and copying either give one table.
TEST(Tolva_Blueprint_Record, ReadAddedAndCopiedTablesAgree)
{
    std::vector<std::pair<unsigned int, int>> xEntries;
    // The product wraps at 32 bits, which is well defined for unsigned values. Remainders 0 to 36
    // times 9, plus 0 or 1, allow at most 74 different keys for 300 entries, so many repeat. For i
    // = 1 the remainder is 2 and the key 2 * 9 + 1 = 19, in group 3.
    for (int i = 0; i < 300; ++i)
        xEntries.push_back({(static_cast<unsigned int>(i) * 2654435761u) % 37u * 9u + (i % 5 == 0 ? 0u : 1u), i});
    Rec xRecord;
    xRecord.U(12).U(0x10).U(0).I(int(xEntries.size()));
    Tolva_Blueprint xAdded;
    // The header is part of the byte comparison, so the hashes must equal those in xRecord.
    xAdded.SetHashIDs(0x10, 0);
    for (auto const& xEntry : xEntries)
    {
        // The zeros between name and value have to match what AddParameter uses by default, or the
        // two tables would be written differently.
        xRecord.U(xEntry.first).I(0).U(0).I(0).I(0).I(xEntry.second);
        Tolva_Value xValue;
        xValue.SetValue(xEntry.second);
        ASSERT_TRUE(xAdded.AddParameter(xEntry.first, xValue));
    }
    Tolva_Blueprint xRead;
    ASSERT_TRUE(Read(xRecord.Get(), xRead, false));
    Tolva_Blueprint const xCopy(xRead);
    Bytes const xExpected = Written(xAdded);
    EXPECT_EQ(xExpected, Written(xRead));
    EXPECT_EQ(xExpected, Written(xCopy));
    // The cast gives both list elements the same pointer type, without which the braced list has
    // no deducible type.
    for (Tolva_Blueprint const* pxTable : {static_cast<Tolva_Blueprint const*>(&xRead), &xCopy})
    {
        // Group by group, and within a group in the order given.
        unsigned int uLastGroup = 0;
        for (int i = 0; i < pxTable->GetNumParameters(false); ++i)
        {
            unsigned int const uGroup = pxTable->GetParameterByIndex(i, false)->m_uNameHash & 7u;
            EXPECT_LE(uLastGroup, uGroup);
            uLastGroup = uGroup;
        }
        // Of equal names the first given is found.
        for (size_t u = 0; u < xEntries.size(); ++u)
        {
            // Needs no bound: the search stops at index u at the latest, where the entry meets
            // itself.
            size_t uFirst = 0;
            while (xEntries[uFirst].first != xEntries[u].first)
                ++uFirst;
            EXPECT_EQ(xEntries[uFirst].second, pxTable->GetParameterAsInt(xEntries[u].first, -1));
        }
    }
}

}  // namespace tolva_blueprint_record_test
