/*
 * Checks how blackboards hold typed variables and how they turn into stored records and back. Most
 * tests build a board in memory, write it through Written, read the bytes through Read, and
 * compare values, bytes and the position where reading stopped. Later tests go through the static
 * system, where templates found by hash are copied into instances that the caller deletes, and
 * through fetchers that look boards up. Two rules run through the tests: a variable's type is
 * fixed against typed writes, and adding, copying or reading never replaces a variable the board
 * already has. The system has to be initialised before its templates are used and shut down
 * afterwards.
 */
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"

#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tolva_blackboard_test
{

typedef std::vector<unsigned char> Bytes;

Bytes Written(Tolva_Blackboard const& xBoard)
{
    // The 64 is a starting size only; records with dozens of variables in the tests below need
    // more than that.
    Tolva_Chunk_Memory_Stream xOut(64u);
    xBoard.WriteToChunkStream(xOut);
    // The position after writing is the record's length, so the copy stops there and leaves out
    // any spare room in the buffer.
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool Read(Bytes const& xBytes, Tolva_Blackboard& rxBoard, unsigned int* puConsumed = nullptr)
{
    // The stream is given the exact byte count, which is what lets a shortened vector stand for a
    // record that was cut off.
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = rxBoard.ReadFromChunkStream(xIn);
    // Reported whether or not the read succeeded, so a test can also see how far a failed read
    // got.
    if (puConsumed)
        *puConsumed = xIn.GetPosition();
    return bRead;
}

// A blackboard record of the given version with one guid-and-user-data variable.
Bytes GuidRecord(unsigned int uVersion, int iUserData)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    // The order here is the stored layout and has to match what the reader expects: version, board
    // hash, the extra word in version 5, three strings, then the variable count.
    xOut << uVersion << 0xB0A7u;
    if (uVersion == 5)
        xOut << 0xDEADu; // dropped
    xOut << "Soldier" << "Combat" << "dummy" << 1;
    // The variable itself: its hash, a word of 1, the type code 14, the guid 55, the user data,
    // and the name last.
    xOut << 0x1234u << 1u << 14 << 55u << iUserData << "Target";
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Used for tests that need the static template store. Plain boards work without it, so their tests
// do not derive from this fixture.
class Tolva_BlackboardSystem : public testing::Test
{
protected:
    void SetUp() override { Tolva_Blackboard_System::Initialise(); }
    void TearDown() override { Tolva_Blackboard_System::Shutdown(); }
};

TEST(Tolva_Blackboard, TypedAccessNeverChangesAVariablesType)
{
    Tolva_Blackboard xBoard;
    unsigned int const uAmmo = Tolva_GetHashID("Ammo");
    unsigned int const uAlert = Tolva_GetHashID("Alert");
    // A successful add answers the variable's own hash, which is why 0 can serve as the refusal
    // below.
    EXPECT_EQ(uAmmo, xBoard.AddVariable(uAmmo, 30));
    EXPECT_EQ(uAlert, xBoard.AddVariable(uAlert, 0.25f));

    // A float offered to an int variable is refused rather than converted, and the 30 stays.
    EXPECT_FALSE(xBoard.SetVariable(uAmmo, 2.0f));
    int iAmmo = 0;
    EXPECT_TRUE(xBoard.GetVariable(uAmmo, iAmmo));
    EXPECT_EQ(30, iAmmo);
    EXPECT_EQ(0u, xBoard.AddVariable(uAmmo, 2.0f)); // present as another type
    float fAlert = 0.0f;
    EXPECT_FALSE(xBoard.GetVariable(uAmmo, fAlert));

    // Adding a hash that is present with the same type still answers the hash but keeps the old
    // value, 0.25. Changing it takes SetVariable.
    EXPECT_EQ(uAlert, xBoard.AddVariable(uAlert, 0.75f)); // present as a float: kept
    EXPECT_TRUE(xBoard.GetVariable(uAlert, fAlert));
    EXPECT_EQ(0.25f, fAlert);
    EXPECT_TRUE(xBoard.SetVariable(uAlert, 0.5f));
    EXPECT_TRUE(xBoard.GetVariable(uAlert, fAlert));
    EXPECT_EQ(0.5f, fAlert);

    EXPECT_FALSE(xBoard.SetVariable(Tolva_GetHashID("Missing"), 1.0f));
    EXPECT_FALSE(xBoard.HasVariable(Tolva_GetHashID("Missing")));
    EXPECT_EQ(nullptr, xBoard.GetVariableName(Tolva_GetHashID("Missing")));
    Tolva_Vector_3 xWhere(1, 2, 3);
    EXPECT_NE(0u, xBoard.AddVariable(7u, xWhere));
    EXPECT_NE(0u, xBoard.AddVariable(8u, Tolva_GuidAndUserData{5u, 6}));
    // Ammo, Alert, 7 and 8: the refused adds and the failed set left nothing behind.
    EXPECT_EQ(4u, xBoard.GetNumVariables());
}

TEST(Tolva_Blackboard, EveryWriteKeepsTypedReadsInStepWithTheValue)
{
    // Each way a variable's value is written, then typed reads: the type it
    // holds answers the value, any other type (and an empty value) misses.
    unsigned int const uAmmo = Tolva_GetHashID("Ammo");
    unsigned int const uAlert = Tolva_GetHashID("Alert");
    unsigned int const uNothing = Tolva_GetHashID("Nothing");
    // Makes a board holding an int, a float and a named variable with an empty value, the starting
    // point for the cases that copy or read.
    auto const Source = [&] {
        Tolva_Blackboard xBoard;
        xBoard.AddVariable(uAmmo, 30);
        xBoard.AddVariable(uAlert, 0.25f);
        xBoard.AddVariable(uNothing, Tolva_Any_Type(), "Nothing");
        return xBoard;
    };
    struct Case
    {
        char const* szWrite;
        // A plain function pointer, so the lambdas cannot capture and work out the hashes from the
        // names again.
        void (*pfnWrite)(Tolva_Blackboard& rxBoard, Tolva_Blackboard const& xSource);
        int iAmmo;
        float fAlert;
    };
    Case const axCases[] = {
        { "typed add",
          [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const&) {
              rxBoard.AddVariable(Tolva_GetHashID("Ammo"), 30);
              rxBoard.AddVariable(Tolva_GetHashID("Alert"), 0.25f);
              rxBoard.AddVariable(Tolva_GetHashID("Nothing"), Tolva_Any_Type(), "Nothing");
          },
          30, 0.25f },
        { "typed set",
          [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const& xSource) {
              // Assignment adds what the target lacks. The target is a new, empty board here, so
              // it receives the whole source.
              rxBoard = xSource;
              rxBoard.SetVariable(Tolva_GetHashID("Ammo"), 12);
              rxBoard.SetVariable(Tolva_GetHashID("Alert"), 0.5f);
          },
          12, 0.5f },
        { "add with a name",
          [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const&) {
              rxBoard.AddVariable(Tolva_GetHashID("Ammo"), Tolva_Any_Type(5), "Ammo");
              rxBoard.AddVariable(Tolva_GetHashID("Alert"), Tolva_Any_Type(0.75f), "Alert");
              rxBoard.AddVariable(Tolva_GetHashID("Nothing"), Tolva_Any_Type(), "Nothing");
          },
          5, 0.75f },
        { "copy", [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const& xSource) { Tolva_Blackboard const xCopy(xSource); rxBoard = xCopy; }, 30, 0.25f },
        { "read from a record",
          [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const& xSource) { ASSERT_TRUE(Read(Written(xSource), rxBoard)); }, 30, 0.25f },
        { "value set in place",
          [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const& xSource) {
              rxBoard = xSource;
              // Writes through the stored entry and bypasses the board's own SetVariable, so the
              // typed reads below must still find the new value.
              rxBoard.GetVariable(Tolva_GetHashID("Ammo"))->SetValue(Tolva_Any_Type(8));
              rxBoard.GetVariable(Tolva_GetHashID("Alert"))->SetValue(1.5f);
          },
          8, 1.5f },
        { "value replaced by another type",
          [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const& xSource) {
              rxBoard = xSource;
              // Each variable changes to another type and back: Ammo goes from int to float to
              // int, Alert from float to int to float. The typed reads must follow the last write
              // and not the type held in between.
              rxBoard.GetVariable(Tolva_GetHashID("Ammo"))->SetValue(Tolva_Any_Type(2.5f));
              rxBoard.GetVariable(Tolva_GetHashID("Alert"))->SetValue(Tolva_Any_Type(9));
              rxBoard.GetVariable(Tolva_GetHashID("Alert"))->SetValue(Tolva_Any_Type(0.125f));
              rxBoard.GetVariable(Tolva_GetHashID("Ammo"))->SetValue(Tolva_Any_Type(4));
          },
          4, 0.125f },
    };
    Tolva_Blackboard const xSource = Source();
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szWrite);
        Tolva_Blackboard xBoard;
        xCase.pfnWrite(xBoard, xSource);
        // No case expects -1, so an output that was not written shows up.
        int iAmmo = -1;
        float fAlert = -1.0f;
        EXPECT_TRUE(xBoard.GetVariable(uAmmo, iAmmo));
        EXPECT_EQ(xCase.iAmmo, iAmmo);
        EXPECT_TRUE(xBoard.GetVariable(uAlert, fAlert));
        EXPECT_EQ(xCase.fAlert, fAlert);
        // The outputs are swapped on purpose: fAlert is offered to the int and iAmmo to the float.
        // Both still hold the right values from the reads above, so a miss that wrote something
        // would be seen.
        EXPECT_FALSE(xBoard.GetVariable(uAmmo, fAlert));
        EXPECT_FALSE(xBoard.GetVariable(uAlert, iAmmo));
        EXPECT_EQ(xCase.fAlert, fAlert);   // a miss leaves the output alone
        EXPECT_FALSE(xBoard.SetVariable(uAmmo, 1.0f));
        // A set of the right type must still work after the refused one, for example 12 becoming
        // 13 in the typed set case.
        EXPECT_TRUE(xBoard.SetVariable(uAmmo, xCase.iAmmo + 1));
        EXPECT_TRUE(xBoard.GetVariable(uAmmo, iAmmo));
        EXPECT_EQ(xCase.iAmmo + 1, iAmmo);
        // The empty variable exists on the board but matches neither type.
        EXPECT_FALSE(xBoard.GetVariable(uNothing, iAmmo));
        EXPECT_FALSE(xBoard.GetVariable(uNothing, fAlert));
    }
}

TEST(Tolva_Blackboard, AVariableWhoseValueCannotBeMadeReadsAsEmpty)
{
    // With the variant pool exhausted every write of a small value leaves the
    // variable empty: its type says so too, and no typed access takes it for
    // the type that was asked for.
    unsigned int const uAmmo = Tolva_GetHashID("Ammo");
    Tolva_Blackboard xSource;
    // The source and its record are made while the pool still has room, since the cases run when
    // nothing more can be taken from it.
    xSource.AddVariable(uAmmo, 30);
    Bytes const xRecord = Written(xSource);
    struct Case
    {
        char const* szWrite;
        void (*pfnWrite)(Tolva_Blackboard& rxBoard, Tolva_Blackboard const& xSource, Bytes const& xRecord);
        bool bHeldAnIntBefore;
    };
    Case const axCases[] = {
        { "typed add", [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const&, Bytes const&) { rxBoard.AddVariable(Tolva_GetHashID("Ammo"), 30); }, false },
        { "copy", [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const& xSource, Bytes const&) { rxBoard = xSource; }, false },
        { "read from a record", [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const&, Bytes const& xRecord) { EXPECT_TRUE(Read(xRecord, rxBoard)); }, false },
        { "value replaced by another type",
          [](Tolva_Blackboard& rxBoard, Tolva_Blackboard const&, Bytes const&) { rxBoard.GetVariable(Tolva_GetHashID("Ammo"))->SetValue(2.5f); }, true },
    };
    for (Case const& xCase : axCases)
    {
        SCOPED_TRACE(xCase.szWrite);
        Tolva_Blackboard xBoard;
        // The case that replaces a value needs a variable that already holds an int, and that too
        // has to be made before the pool runs out.
        if (xCase.bHeldAnIntBefore)
            xBoard.AddVariable(uAmmo, 30);
        // Every holder of the pool taken (the last variant made is empty).
        std::vector<Tolva_Any_Type> axFill;
        // Adds variants until one comes back empty, which is the sign that no holder is left.
        // Keeping them in the vector keeps the pool full during the write below.
        do
            axFill.emplace_back(1);
        while (!axFill.back().IsEmpty());
        xCase.pfnWrite(xBoard, xSource, xRecord);
        Tolva_Blackboard::ValueAndName const* pxAmmo = xBoard.GetVariable(uAmmo);
        // The write leaves a variable behind even though its value could not be made, so the entry
        // is found and its state can be examined.
        ASSERT_NE(nullptr, pxAmmo);
        EXPECT_TRUE(pxAmmo->GetValue().IsEmpty());
        // The type must agree with the empty value. A type that still said int would let a typed
        // read reach for a value that is not there.
        EXPECT_EQ(Tolva_Any_Types::TYPE_NONE, pxAmmo->GetType());
        int iAmmo = -1;
        float fAmmo = -1.0f;
        EXPECT_EQ(nullptr, pxAmmo->GetValuePointer<int>());
        EXPECT_FALSE(xBoard.GetVariable(uAmmo, iAmmo));
        EXPECT_FALSE(xBoard.GetVariable(uAmmo, fAmmo));
        EXPECT_EQ(-1, iAmmo);
        // Gives the holders back. The set that follows is therefore refused because the variable
        // has no int type to match, and not for want of room.
        axFill.clear();
        EXPECT_FALSE(xBoard.SetVariable(uAmmo, 12));
        EXPECT_TRUE(pxAmmo->GetValue().IsEmpty());
    }
}

TEST(Tolva_Blackboard, RecordsRoundTripByteForByte)
{
    Tolva_Blackboard xBoard;
    // The hash is that of both names joined by a dot, and it is stored in the record beside them.
    xBoard.SetIdentity(Tolva_GetHashID("Soldier.Combat"), "Soldier", "Combat");
    xBoard.AddVariable(Tolva_GetHashID("Ammo"), Tolva_Any_Type(30), "Ammo");
    xBoard.AddVariable(Tolva_GetHashID("Where"), Tolva_Any_Type(Tolva_Vector_3(1, 2, 3)), "Where");
    // No name and no value: the record has to carry both absences, and they are checked separately
    // after reading.
    xBoard.AddVariable(Tolva_GetHashID("Nothing"), Tolva_Any_Type(), nullptr);

    Bytes const xBytes = Written(xBoard);
    Tolva_Blackboard xRead;
    unsigned int uConsumed = 0;
    ASSERT_TRUE(Read(xBytes, xRead, &uConsumed));
    // Reading must stop exactly at the end of the record, because records can follow one another
    // in one stream.
    EXPECT_EQ(xBytes.size(), uConsumed);
    EXPECT_EQ(xBoard.GetHashID(), xRead.GetHashID());
    EXPECT_STREQ("Soldier", xRead.GetFirstName().c_str());
    EXPECT_STREQ("Combat", xRead.GetSecondName().c_str());
    EXPECT_EQ(3u, xRead.GetNumVariables());
    EXPECT_STREQ("Where", xRead.GetVariableName(Tolva_GetHashID("Where"))->c_str());
    // A null data pointer tells a name that was not given apart from one that is present.
    EXPECT_EQ(nullptr, xRead.GetVariableName(Tolva_GetHashID("Nothing"))->GetData()); // a name that was never set
    Tolva_Vector_3 xWhere;
    EXPECT_TRUE(xRead.GetVariable(Tolva_GetHashID("Where"), xWhere));
    EXPECT_EQ(Tolva_Vector_3(1, 2, 3), xWhere);
    EXPECT_TRUE(xRead.GetVariable(Tolva_GetHashID("Nothing"))->GetValue().IsEmpty());
    EXPECT_EQ(xBytes, Written(xRead));

    // The header as stored: version 7, hash, the names and the third string.
    Tolva_Chunk_Memory_Stream xHead(64u);
    // Written by hand through the same stream operators, so a change in the header's order or
    // width shows here even if reader and writer change together.
    xHead << 7u << xBoard.GetHashID() << "Soldier" << "Combat" << "dummy" << 3;
    EXPECT_EQ(Bytes(xHead.GetBuffer(), xHead.GetBuffer() + xHead.GetPosition()),
              Bytes(xBytes.begin(), xBytes.begin() + xHead.GetPosition()));
}

// The same variables make the same record whatever order they arrived in,
// so a record read back (its variables arriving in stored order) writes
// the very bytes it was read from. Many small sets of arbitrary hashes, in
// the order given and reversed.
TEST(Tolva_Blackboard, RecordsDoNotDependOnTheOrderVariablesArrivedIn)
{
    // A fixed start value makes the sets the same on every run, so a failure can be repeated.
    unsigned int uState = 0x2545F491u;
    for (unsigned int uSet = 0; uSet < 200; ++uSet)
    {
        // Sizes run from 2 to 41 and then start over: set 0 has 2 variables, set 39 has 41 and set
        // 40 has 2 again.
        unsigned int const uCount = 2 + uSet % 40;
        std::vector<unsigned int> xHashes;
        while (xHashes.size() < uCount)
        {
            // Unsigned arithmetic wraps at 32 bits, which is what this generator relies on. The
            // state is not reset between sets, so each one continues where the last stopped.
            uState = uState * 1664525u + 1013904223u;
            // Repeats are skipped because a board keeps one variable per hash and would end up
            // with fewer than uCount.
            if (uState != 0 && uState != 0xFFFFFFFFu &&
                std::find(xHashes.begin(), xHashes.end(), uState) == xHashes.end())
                xHashes.push_back(uState);
        }
        SCOPED_TRACE(uSet);
        Bytes xFirst;
        for (bool bReversed : {false, true})
        {
            Tolva_Blackboard xBoard;
            xBoard.SetIdentity(0xB0A7u, "Squad", "Orders");
            for (unsigned int u = 0; u < uCount; ++u)
            {
                // On the second pass the index runs backwards: with 3 hashes, u = 0, 1, 2 picks 2,
                // 1, 0.
                unsigned int const uHash = xHashes[bReversed ? uCount - 1 - u : u];
                // The value is derived from the hash, so a value stored beside the wrong hash
                // would change the bytes.
                xBoard.AddVariable(uHash, Tolva_Any_Type(static_cast<int>(uHash)), "v");
            }
            Bytes const xBytes = Written(xBoard);
            // The first pass supplies the reference and then compares it with itself; the real
            // comparison happens on the reversed pass.
            if (xFirst.empty())
                xFirst = xBytes;
            EXPECT_EQ(xFirst, xBytes);
            Tolva_Blackboard xRead;
            ASSERT_TRUE(Read(xBytes, xRead));
            EXPECT_EQ(xBytes, Written(xRead));
        }
    }
}

TEST(Tolva_Blackboard, OlderRecordsConvertGuidUserData)
{
    // Only records older than version 7 are converted, so a stored 2 stays 2 in version 7 and
    // becomes 53 in version 6. The value 0x00070003 as a whole is outside 1 to 5, so its low half
    // becomes 2 while the 7 above it remains.
    struct
    {
        unsigned int uVersion;
        int iStored;
        int iExpected;
    } const axCases[] = {
        {7, 2, 2},                     // current records keep their data
        {6, 2, 53},                    // 1..5 map onto 78, 53, 2, 2, 89
        {6, 5, 89},
        {6, 9, 2},                     // anything else becomes 2
        {5, 1, 78},                    // version 5 has one more header word
        {6, 0x00070003, 0x00070002},   // the whole word is the index; its high half stays
    };
    for (auto const& xCase : axCases)
    {
        Tolva_Blackboard xBoard;
        Bytes const xBytes = GuidRecord(xCase.uVersion, xCase.iStored);
        unsigned int uConsumed = 0;
        ASSERT_TRUE(Read(xBytes, xBoard, &uConsumed)) << xCase.uVersion;
        // For version 5 this also shows that the extra header word was taken from the stream; left
        // there, it would shift all the fields behind it.
        EXPECT_EQ(xBytes.size(), uConsumed);
        EXPECT_EQ(0xB0A7u, xBoard.GetHashID());
        Tolva_GuidAndUserData xValue;
        ASSERT_TRUE(xBoard.GetVariable(0x1234u, xValue));
        EXPECT_EQ(55u, xValue.m_uGuid);
        EXPECT_EQ(xCase.iExpected, xValue.m_iUserData) << xCase.uVersion << " " << xCase.iStored;
    }
}

TEST(Tolva_Blackboard, UnknownVersionsAndDamageAreReported)
{
    Tolva_Blackboard xBoard;
    xBoard.AddVariable(1u, 5);
    Bytes xNewer = GuidRecord(7, 1);
    // The version is stored low byte first, so changing byte 0 turns 7 into 8 and leaves the rest
    // of the record valid.
    xNewer[0] = 8;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Read(xNewer, xBoard));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("version 8 is not read"));
    // The refusal comes before anything is applied: the board keeps its one variable and its hash
    // is still 0.
    EXPECT_EQ(1u, xBoard.GetNumVariables());
    EXPECT_EQ(0u, xBoard.GetHashID());

    // Two variables, cut anywhere: the variables read before the cut stay.
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << 7u << 0x99u << "A" << "B" << "dummy" << 2;
    // Type code 2 goes with the int 11, and on the next line type code 3 goes with the float 2.0.
    xOut << 0x10u << 1u << 2 << 11 << "First";
    xOut << 0x20u << 1u << 3 << 2.0f << "Second";
    Bytes const xFull(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    testing::internal::CaptureStdout();
    // Tries each shorter length from 0 upwards. The full length is left out, since that read would
    // succeed.
    for (size_t uLength = 0; uLength < xFull.size(); ++uLength)
    {
        Tolva_Blackboard xCut;
        EXPECT_FALSE(Read(Bytes(xFull.begin(), xFull.begin() + static_cast<long>(uLength)), xCut)) << uLength;
        int iFirst = 0;
        // Whether the first variable is there depends on where the cut falls, but if it is there
        // it must be whole.
        if (xCut.HasVariable(0x10u))
        {
            EXPECT_TRUE(xCut.GetVariable(0x10u, iFirst));
            EXPECT_EQ(11, iFirst);
        }
        // The second variable ends the record, so each of these cuts falls before its end and it
        // must not appear.
        EXPECT_FALSE(xCut.HasVariable(0x20u));
    }
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("cut short"));

    // A repeated hash keeps the first variable; reading keeps what the board had.
    Tolva_Chunk_Memory_Stream xRepeat(64u);
    xRepeat << 7u << 0x99u << "A" << "B" << "dummy" << 2;
    xRepeat << 0x10u << 1u << 2 << 11 << "First";
    xRepeat << 0x10u << 1u << 2 << 12 << "Again";
    Tolva_Blackboard xKept;
    // The board already has 0x10, so both values in the record, 11 and 12, are passed over. The
    // read still succeeds, because a repeated hash does not count as damage.
    xKept.AddVariable(0x10u, 1);
    EXPECT_TRUE(Read(Bytes(xRepeat.GetBuffer(), xRepeat.GetBuffer() + xRepeat.GetPosition()), xKept));
    int iValue = 0;
    EXPECT_TRUE(xKept.GetVariable(0x10u, iValue));
    EXPECT_EQ(1, iValue);
}

TEST(Tolva_Blackboard, VariableReferencesAndFetchers)
{
    Tolva_Blackboard_Var_Ref const xRef{0x11u, 0x22u};
    Tolva_Chunk_Memory_Stream xOut(16u);
    xRef.WriteToChunkStream(xOut);
    xOut << xRef; // the bare form: two hashes
    // The full form takes 12 bytes, a leading word and two hashes, and the bare form adds 8.
    EXPECT_EQ(20u, xOut.GetPosition());
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_Blackboard_Var_Ref xRead;
    EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xRef, xRead);
    Tolva_Blackboard_Var_Ref xBare;
    // Must come after the full form, in the order of writing, as the bare form has no leading word
    // to be recognised by.
    xIn >> xBare;
    EXPECT_EQ(xRef, xBare);

    unsigned char const aucVersion1[] = {1, 0, 0, 0, 9, 0, 0, 0, 9, 0, 0, 0};
    Tolva_Chunk_Memory_Stream xOld(aucVersion1, sizeof aucVersion1);
    // A leading word of 1 is refused, and xRead keeps the reference from the earlier read instead
    // of taking the two 9s.
    EXPECT_FALSE(xRead.ReadFromChunkStream(xOld));
    EXPECT_EQ(xRef, xRead);

    // Behaviour parameters own no blackboards; an empty fetcher finds nothing.
    Tolva_Blackboard_Fetcher const xParams(static_cast<Kovo_BehaviourParams const*>(nullptr));
    // The cast on the null pointer above picks the constructor for behaviour parameters; fetchers
    // can also be made from an implementation pointer, as the template test does.
    EXPECT_EQ(Tolva_Blackboard_Fetcher::KIND_BEHAVIOUR_PARAMS, xParams.GetImpl()->GetKind());
    for (unsigned int uHash : {0u, 1u, 0xFFFFFFFFu})
        EXPECT_EQ(nullptr, xParams.GetBlackboard(uHash));
    EXPECT_EQ(nullptr, Tolva_Blackboard_Fetcher().GetBlackboard(1u));
    Tolva_Blackboard_Fetcher xCopy;
    xCopy = xParams;
    // Copying makes a second implementation of the same kind, so the two fetchers do not share one
    // object.
    EXPECT_NE(xParams.GetImpl(), xCopy.GetImpl());
    EXPECT_EQ(Tolva_Blackboard_Fetcher::KIND_BEHAVIOUR_PARAMS, xCopy.GetImpl()->GetKind());
    Tolva_Blackboard_Fetcher const& xSame = xCopy;
    // Assigns the fetcher to itself. An assignment that dropped the old implementation before
    // copying would leave it empty here.
    xCopy = xSame;
    EXPECT_FALSE(xCopy.IsEmpty());
}

TEST_F(Tolva_BlackboardSystem, TemplatesByNameAndInstances)
{
    EXPECT_EQ(Tolva_GetHashID("Soldier.Combat"), Tolva_Blackboard_System::GetBBTemplateHashId("Soldier", "Combat"));
    unsigned int const uHash = Tolva_Blackboard_System::CreateBBTemplate("Soldier", "Combat");
    // The name pair maps to the hash of "Soldier.Combat", so a template can be found later from
    // its two names alone.
    ASSERT_EQ(Tolva_GetHashID("Soldier.Combat"), uHash);
    Tolva_Blackboard* pxTemplate = Tolva_Blackboard_System::GetBBTemplate(uHash);
    ASSERT_NE(nullptr, pxTemplate);
    pxTemplate->AddVariable(1u, Tolva_Any_Type(3), "One");
    pxTemplate->AddVariable(2u, Tolva_Any_Type(4.0f), "Two");
    pxTemplate->AddVariable(3u, Tolva_Any_Type(Tolva_Guid_Wrapper{8u}), "Three");
    // A second create under the same names answers 0 and leaves the existing template and its
    // three variables in place.
    EXPECT_EQ(0u, Tolva_Blackboard_System::CreateBBTemplate("Soldier", "Combat"));
    EXPECT_EQ(pxTemplate, Tolva_Blackboard_System::GetBBTemplate(uHash));
    EXPECT_EQ(3u, pxTemplate->GetNumVariables());

    // The new board belongs to the caller, who deletes it at the end of its use below.
    Tolva_Blackboard* pxInstance = Tolva_Blackboard_System::CreateBBInstance(uHash);
    ASSERT_NE(nullptr, pxInstance);
    EXPECT_EQ(uHash, pxInstance->GetHashID());
    EXPECT_EQ(3u, pxInstance->GetNumVariables());
    for (unsigned int u = 1; u <= 3; ++u)
    {
        // Names are compared by text and values by content, since the instance holds its own
        // copies.
        EXPECT_EQ(pxTemplate->GetVariable(u)->GetValue(), pxInstance->GetVariable(u)->GetValue());
        EXPECT_STREQ(pxTemplate->GetVariableName(u)->c_str(), pxInstance->GetVariableName(u)->c_str());
    }
    pxInstance->SetVariable(1u, 99);
    int iTemplate = 0;
    pxTemplate->GetVariable(1u, iTemplate);
    EXPECT_EQ(3, iTemplate); // the instance owns its values
    // Copying over an existing blackboard adds only what it lacks.
    pxInstance->AddVariable(4u, 1);
    *pxInstance = *pxTemplate;
    int iInstance = 0;
    pxInstance->GetVariable(1u, iInstance);
    // The template's 3 does not overwrite the 99. The count of 4 is the three shared variables
    // plus the instance's own.
    EXPECT_EQ(99, iInstance);
    EXPECT_EQ(4u, pxInstance->GetNumVariables());
    delete pxInstance;

    // The global fetcher finds templates.
    Tolva_Blackboard_Fetcher const xGlobal(new Tolva_Blackboard_Fetcher::Impl_Global());
    EXPECT_EQ(pxTemplate, xGlobal.GetBlackboard(uHash));
    // No template has this hash, so there is nothing to copy and the answer is null.
    EXPECT_EQ(nullptr, Tolva_Blackboard_System::CreateBBInstance(uHash + 1));

    Tolva_Blackboard_System::DestroyBBTemplate(uHash);
    // The fetcher looks the board up when asked and keeps no pointer from the earlier call, so the
    // destroyed template is no longer found.
    EXPECT_EQ(nullptr, xGlobal.GetBlackboard(uHash));
    Tolva_Blackboard_System::DestroyBBTemplate(uHash); // absent: nothing
}

TEST_F(Tolva_BlackboardSystem, ImportReadsTemplatesAndTheFirstOfAHashWins)
{
    ASSERT_NE(nullptr, Tolva_Blackboard_System::GetInstance());
    Tolva_Blackboard xFirst;
    xFirst.SetIdentity(0x77u, "A", "B");
    xFirst.AddVariable(1u, 1);
    Tolva_Blackboard xSecond;
    xSecond.SetIdentity(0x77u, "A", "B");
    xSecond.AddVariable(1u, 2);
    Tolva_Blackboard xOther;
    xOther.SetIdentity(0x78u, "A", "C");

    Tolva_Chunk_Memory_Stream xOut(64u);
    // The import header is a version word of 0 and the number of records that follow directly
    // behind it.
    xOut << 0u << 3;
    xFirst.WriteToChunkStream(xOut);
    xSecond.WriteToChunkStream(xOut);
    xOther.WriteToChunkStream(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(Tolva_Blackboard_System::GetInstance()->ImportFromChunkStream(xIn));
        // The second record has a hash that is already taken and is dropped, yet its bytes must
        // still be read through, or the third record would be read from the wrong place.
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    }
    EXPECT_EQ(2u, Tolva_Blackboard_System::GetNumTemplates());
    int iValue = 0;
    Tolva_Blackboard_System::GetBBTemplate(0x77u)->GetVariable(1u, iValue);
    EXPECT_EQ(1, iValue);

    // The export writes the same import record back.
    Tolva_Chunk_Memory_Stream xExport(64u);
    Tolva_Blackboard_System::ExportToChunkStream(xExport);
    // The export has to be taken first, because the reset empties the template store. The instance
    // survives it and can import again.
    Tolva_Blackboard_System::Reset();
    EXPECT_EQ(0u, Tolva_Blackboard_System::GetNumTemplates());
    {
        Tolva_Chunk_Memory_Stream xIn(xExport.GetBuffer(), xExport.GetPosition());
        EXPECT_TRUE(Tolva_Blackboard_System::GetInstance()->ImportFromChunkStream(xIn));
    }
    EXPECT_EQ(2u, Tolva_Blackboard_System::GetNumTemplates());

    // Another import version reads nothing; an empty import is fine; damage stops it.
    unsigned char const aucVersion1[] = {1, 0, 0, 0, 0, 0, 0, 0};
    Tolva_Chunk_Memory_Stream xV1(aucVersion1, sizeof aucVersion1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Tolva_Blackboard_System::GetInstance()->ImportFromChunkStream(xV1));
    // Only the version word was taken; the count behind it is left unread.
    EXPECT_EQ(4u, xV1.GetPosition());
    unsigned char const aucEmpty[] = {0, 0, 0, 0, 0, 0, 0, 0};
    Tolva_Chunk_Memory_Stream xEmpty(aucEmpty, sizeof aucEmpty);
    EXPECT_TRUE(Tolva_Blackboard_System::GetInstance()->ImportFromChunkStream(xEmpty));
    unsigned char const aucDamaged[] = {0, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0};
    Tolva_Chunk_Memory_Stream xDamaged(aucDamaged, sizeof aucDamaged);
    // The count announces two records, but the data holds just the word 9, which is neither a
    // known record version nor a whole record.
    EXPECT_FALSE(Tolva_Blackboard_System::GetInstance()->ImportFromChunkStream(xDamaged));
    testing::internal::GetCapturedStdout();

    // Called here ahead of the fixture's own shutdown, so shutting down twice has to be harmless.
    // Asking for the template count without an instance answers 0.
    Tolva_Blackboard_System::Shutdown();
    EXPECT_EQ(nullptr, Tolva_Blackboard_System::GetInstance());
    EXPECT_EQ(0u, Tolva_Blackboard_System::GetNumTemplates());
}

TEST(Tolva_Blackboard, LookupsRunWhileVariablesAreAdded)
{
    Tolva_Blackboard xBoard;
    // These sixteen are in place before a reader starts, so the readers may expect each lookup of
    // them to succeed.
    for (unsigned int u = 1; u <= 16; ++u)
        xBoard.AddVariable(u, static_cast<int>(u));
    std::atomic<bool> bStop{false};
    std::vector<std::thread> axReaders;
    for (int t = 0; t < 3; ++t)
        axReaders.emplace_back([&] {
            // Readers go over the first sixteen only and do not look for the hashes being added,
            // whose arrival has no fixed moment.
            while (!bStop.load())
                for (unsigned int u = 1; u <= 16; ++u)
                {
                    int iValue = 0;
                    EXPECT_TRUE(xBoard.GetVariable(u, iValue));
                    EXPECT_EQ(static_cast<int>(u), iValue);
                }
        });
    for (unsigned int u = 100; u < 400; ++u)
        xBoard.AddVariable(u, 1.0f); // grows the table under the readers
    // Must be set before the joins, since the readers loop until they see it.
    bStop = true;
    for (std::thread& xThread : axReaders)
        xThread.join();
    // 16 from the start plus the 300 hashes from 100 to 399: growing the table lost none of them.
    EXPECT_EQ(316u, xBoard.GetNumVariables());
}

}  // namespace tolva_blackboard_test
