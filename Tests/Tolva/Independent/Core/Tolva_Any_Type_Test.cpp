/*
 * Checks a variant that holds one value of a run-time type: how it is assigned, reset, compared,
 * and stored as bytes. A stored record is a version word, a type code word and then the payload,
 * and array elements are complete records of their own. Record and ReadBack convert between
 * variants and bytes, so tests can compare a value with exact words or feed in damaged ones. Some
 * tests share state, because small values draw on a static pool, and the pool test depends on how
 * much of it is already taken.
 */
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tolva_any_type_test
{

typedef std::vector<unsigned char> Bytes;

Bytes Record(Tolva_Any_Type const& xValue)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << xValue;
    // Only the bytes written so far are returned, not the whole buffer, and they are copied
    // because the stream dies with this call.
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Little-endian words as stored bytes.
using tolva_test::Words;

// Reads a variant from bytes; the bytes consumed come back in ruConsumed.
bool ReadBack(Bytes const& xBytes, Tolva_Any_Type& rxValue, unsigned int* puConsumed = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = rxValue.ReadFromChunkStream(xIn);
    // The position is reported for failed reads too, and the refusal tests use it to see how far
    // the reader went.
    if (puConsumed)
        *puConsumed = xIn.GetPosition();
    return bRead;
}

Tolva_Any_Type MakeArray(std::vector<Tolva_Any_Type> const& axElements)
{
    Tolva_Any_Type_Array xArray;
    for (Tolva_Any_Type const& xElement : axElements)
        xArray.PushBack(xElement);
    // The array is local, so the variant has to keep a copy of its own. Empty variants and other
    // arrays are allowed as elements.
    return Tolva_Any_Type(xArray);
}

TEST(Tolva_Any_Type, EmptyVariantReportsNoneAndStoresVersionAndCodeOnly)
{
    Tolva_Any_Type xEmpty;
    EXPECT_EQ(Tolva_Any_Types::TYPE_NONE, xEmpty.GetType());
    EXPECT_EQ(Words({1, 0}), Record(xEmpty));

    // Starting from 5 proves that the read itself empties the variant.
    Tolva_Any_Type xRead(5);
    EXPECT_TRUE(ReadBack(Words({1, 0}), xRead));
    EXPECT_TRUE(xRead.IsEmpty());
    EXPECT_TRUE(Tolva_Any_Type::s_xEmpty.IsEmpty());
}

TEST(Tolva_Any_Type, AssigningTheHeldTypeKeepsTheHolderAnotherTypeReplacesIt)
{
    Tolva_Any_Type xValue;
    xValue = 1.5f;
    Tolva_Any_Type::AnyBase const* pxHolder = xValue.GetHolderBase();
    xValue = 2.5f;
    // The same holder address shows that a float is written over a float in place, with no new
    // allocation.
    EXPECT_EQ(pxHolder, xValue.GetHolderBase());
    EXPECT_EQ(2.5f, *xValue.GetValuePointer<float>());

    xValue = 7;
    EXPECT_EQ(Tolva_Any_Types::TYPE_INT, xValue.GetType());
    // Asking for a type that is not held gives null, so the pointer has to be tested unless the
    // type is already known.
    EXPECT_EQ(nullptr, xValue.GetValuePointer<float>());
    int iOut = 0;
    EXPECT_TRUE(xValue.GetValue(iOut));
    EXPECT_EQ(7, iOut);
    // The 9 is a marker: it must still be there after the failed GetValue, which shows that the
    // output is left alone.
    float fOut = 9.0f;
    EXPECT_FALSE(xValue.GetValue(fOut)); // no conversion between types
    EXPECT_EQ(9.0f, fOut);
}

TEST(Tolva_Any_Type, InitialiseToTypeGivesDefaultsAndCarriesTheTaggedWord)
{
    Tolva_Any_Type xHash(Tolva_Hash_ID_Wrapper{0x1234u, 0xBEEFu});
    // Initialising to the type already held clears the hash but carries its kind over.
    xHash.InitialiseToType(Tolva_Any_Types::TYPE_HASH_ID);
    EXPECT_EQ(0u, xHash.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash);
    EXPECT_EQ(0xBEEFu, xHash.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uKind);

    Tolva_Any_Type xEmptyHash;
    // An empty variant has no kind to carry over, so it starts at 0.
    xEmptyHash.InitialiseToType(Tolva_Any_Types::TYPE_HASH_ID);
    EXPECT_EQ(0u, xEmptyHash.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uKind);

    Tolva_Any_Type xGuid;
    xGuid.InitialiseToType(Tolva_Any_Types::TYPE_GUID_AND_USER_DATA);
    // The default guid is 999 and not 0, so code that looks for an unset guid must not test for
    // zero.
    EXPECT_EQ(999u, xGuid.GetValuePointer<Tolva_GuidAndUserData>()->m_uGuid);
    EXPECT_EQ(0, xGuid.GetValuePointer<Tolva_GuidAndUserData>()->m_iUserData);
    xGuid = Tolva_GuidAndUserData{12u, 44};
    // Reset returns the guid to 999 but keeps the user data of 44, as the kind of a hash is kept
    // above.
    xGuid.ResetValue();
    EXPECT_EQ(999u, xGuid.GetValuePointer<Tolva_GuidAndUserData>()->m_uGuid);
    EXPECT_EQ(44, xGuid.GetValuePointer<Tolva_GuidAndUserData>()->m_iUserData);

    Tolva_Any_Type xEnum(Tolva_Enum_Wrapper{5, 0xABCDu});
    // For an enum the value goes back to 0 while the enum type stays, so the variant still knows
    // which enum it holds.
    xEnum.ResetValue();
    EXPECT_EQ(0, xEnum.GetValuePointer<Tolva_Enum_Wrapper>()->iValue);
    EXPECT_EQ(0xABCDu, xEnum.GetValuePointer<Tolva_Enum_Wrapper>()->uEnumType);

    Tolva_Any_Type xQuat(Tolva_Quat(1.0f, 0.0f, 0.0f, 0.0f));
    xQuat.ResetValue();
    EXPECT_EQ(Tolva_Quat(), *xQuat.GetValuePointer<Tolva_Quat>());
    Tolva_Any_Type xGuidOnly;
    xGuidOnly.InitialiseToType(Tolva_Any_Types::TYPE_GUID);
    EXPECT_EQ(999u, xGuidOnly.GetValuePointer<Tolva_Guid_Wrapper>()->m_uGuid);

    // Codes without a default leave the variant as it is.
    for (int iCode : {0, 1, 5, 15, 19, 22, -3})
    {
        // A fresh value in each round shows if any code clears it. Code 0, the one an empty
        // variant is stored with, also leaves 3.0 in place, so InitialiseToType is no way to empty
        // a variant.
        Tolva_Any_Type xValue(3.0f);
        xValue.InitialiseToType(static_cast<Tolva_Any_Types::Type>(iCode));
        EXPECT_EQ(3.0f, *xValue.GetValuePointer<float>()) << iCode;
    }
    Tolva_Any_Type xEmpty;
    xEmpty.ResetValue();
    EXPECT_TRUE(xEmpty.IsEmpty());
}

TEST(Tolva_Any_Type, EqualityFollowsEachTypesRule)
{
    // Hashes compare the hash, never the kind.
    EXPECT_EQ(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{7u, 1u}), Tolva_Any_Type(Tolva_Hash_ID_Wrapper{7u, 2u}));
    // Floats compare as floats.
    float const fNaN = std::nanf("");
    // A comparison of raw bytes would call these two equal, since both hold the same NaN.
    EXPECT_NE(Tolva_Any_Type(fNaN), Tolva_Any_Type(fNaN));
    // This is the opposite case: the two zeros differ in their sign bit, yet they compare equal as
    // floats.
    EXPECT_EQ(Tolva_Any_Type(0.0f), Tolva_Any_Type(-0.0f));
    EXPECT_NE(Tolva_Any_Type(Tolva_Vector_3(1, 2, fNaN)), Tolva_Any_Type(Tolva_Vector_3(1, 2, fNaN)));
    // Same payload bits but different type codes differ.
    EXPECT_NE(Tolva_Any_Type(Tolva_Guid_Wrapper{5u}), Tolva_Any_Type(Tolva_Hash_ID_Wrapper{5u, 0u}));
    // User data does count in equality, unlike the kind of a hash.
    EXPECT_NE(Tolva_Any_Type(Tolva_GuidAndUserData{5u, 1}), Tolva_Any_Type(Tolva_GuidAndUserData{5u, 2}));
    EXPECT_EQ(Tolva_Any_Type(), Tolva_Any_Type());
    // An empty variant is not the same as one holding zero.
    EXPECT_NE(Tolva_Any_Type(), Tolva_Any_Type(0));

    // Fetchers are equal only as the very same implementation object.
    Tolva_Any_Type xFetcher(Tolva_Blackboard_Fetcher(new Tolva_Blackboard_Fetcher::Impl_Global()));
    Tolva_Any_Type xCopy(xFetcher);
    EXPECT_EQ(xFetcher, xFetcher);
    // Copying a fetcher variant makes another implementation object, so for this type a copy is
    // not equal to its source.
    EXPECT_NE(xFetcher, xCopy);

    // Arrays: same count, element by element, empty elements matching empty ones.
    Tolva_Any_Type xA = MakeArray({Tolva_Any_Type(1), Tolva_Any_Type(), Tolva_Any_Type(2.0f)});
    Tolva_Any_Type xB = MakeArray({Tolva_Any_Type(1), Tolva_Any_Type(), Tolva_Any_Type(2.0f)});
    // Differs from the first array only at index 1, where an int 0 stands in place of an empty
    // element.
    Tolva_Any_Type xC = MakeArray({Tolva_Any_Type(1), Tolva_Any_Type(0), Tolva_Any_Type(2.0f)});
    Tolva_Any_Type xD = MakeArray({Tolva_Any_Type(1)});
    EXPECT_EQ(xA, xB);
    EXPECT_NE(xA, xC);
    EXPECT_NE(xA, xD);
}

TEST(Tolva_Any_Type, EveryStoredTypeRoundTrips)
{
    Tolva_Any_Type const axValues[] = {
        Tolva_Any_Type(-123456),
        Tolva_Any_Type(2.75f),
        Tolva_Any_Type(true),
        Tolva_Any_Type(Tolva_Vector_3(1.0f, -2.0f, 3.5f)),
        Tolva_Any_Type(Tolva_Blueprint_Reference{0x11u, 0x22u}),
        Tolva_Any_Type(Tolva_Blueprint_Param_Reference{0x11u, 0x22u, 0x33u}),
        Tolva_Any_Type(static_cast<unsigned short>(0xBEEF)),
        Tolva_Any_Type(static_cast<unsigned char>(0xA5)),
        Tolva_Any_Type(Tolva_Guid_Wrapper{4242u}),
        Tolva_Any_Type(Tolva_Hash_ID_Wrapper{0xDEADu, 0xC14CFFC2u}),
        Tolva_Any_Type(Tolva_Blackboard_Var_Ref{0x55u, 0x66u}),
        Tolva_Any_Type(Tolva_GuidAndUserData{77u, -5}),
        Tolva_Any_Type(Tolva_Quat(0.5f, 0.5f, -0.5f, 0.5f)),
        Tolva_Any_Type(Tolva_Enum_Wrapper{-3, 0x9999u}),
        MakeArray({Tolva_Any_Type(1), Tolva_Any_Type(), MakeArray({Tolva_Any_Type(false), Tolva_Any_Type(4.0f)})}),
        Tolva_Any_Type(Tolva_Vector_2(8.0f, -9.0f)),
        Tolva_Any_Type(Tolva_LocalisedTextID{0xAAu, 0xBBu}),
    };
    for (Tolva_Any_Type const& xValue : axValues)
    {
        Bytes const xBytes = Record(xValue);
        Tolva_Any_Type xRead;
        unsigned int uConsumed = 0;
        EXPECT_TRUE(ReadBack(xBytes, xRead, &uConsumed)) << xValue.GetType();
        // The reader has to stop exactly at the end of the record, because inside an array the
        // next element starts there.
        EXPECT_EQ(xBytes.size(), uConsumed) << xValue.GetType();
        EXPECT_EQ(xValue.GetType(), xRead.GetType());
        EXPECT_EQ(xValue, xRead) << xValue.GetType();
        // Writing the value again also catches fields that equality passes over.
        EXPECT_EQ(xBytes, Record(xRead)) << xValue.GetType();
    }
    // The kind of a hash survives, though equality ignores it.
    Tolva_Any_Type xHash;
    ReadBack(Record(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{1u, 2u})), xHash);
    EXPECT_EQ(2u, xHash.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uKind);
}

TEST(Tolva_Any_Type, StoredBytesAreExact)
{
    // 1.5f has the bit pattern 0x3FC00000, which is stored low byte first as 00 00 C0 3F after
    // version 1 and code 3.
    EXPECT_EQ((Bytes{1, 0, 0, 0, 3, 0, 0, 0, 0x00, 0x00, 0xC0, 0x3F}), Record(Tolva_Any_Type(1.5f)));
    // A bool takes a single byte with no padding, so this record is 9 bytes long and whatever
    // follows it is not aligned to a word.
    EXPECT_EQ((Bytes{1, 0, 0, 0, 4, 0, 0, 0, 1}), Record(Tolva_Any_Type(true)));
    EXPECT_EQ((Bytes{1, 0, 0, 0, 9, 0, 0, 0, 0xEF, 0xBE}), Record(Tolva_Any_Type(static_cast<unsigned short>(0xBEEF))));
    // -5 is stored as its two's complement word, 0xFFFFFFFB.
    EXPECT_EQ(Words({1, 14, 77, 0xFFFFFFFBu}), Record(Tolva_Any_Type(Tolva_GuidAndUserData{77u, -5})));
    // Read as version 1, array code 18 and count 2, then 1, 2, 9 for the int 9 and 1, 0 for the
    // empty element. Each element repeats the version.
    EXPECT_EQ(Words({1, 18, 2, 1, 2, 9, 1, 0}), Record(MakeArray({Tolva_Any_Type(9), Tolva_Any_Type()})));
    // A fetcher is stored as its code alone and reads back empty.
    Tolva_Any_Type xFetcher(Tolva_Blackboard_Fetcher(new Tolva_Blackboard_Fetcher::Impl_Global()));
    EXPECT_EQ(Words({1, 19}), Record(xFetcher));
    Tolva_Any_Type xRead(1);
    // The read succeeds although no fetcher comes back, so a true result does not promise a value.
    EXPECT_TRUE(ReadBack(Words({1, 19}), xRead));
    EXPECT_TRUE(xRead.IsEmpty());
}

TEST(Tolva_Any_Type, OldRecordsReadAsTheCurrentTypes)
{
    Tolva_Any_Type xValue;
    // Version 0 hashes of kind 1 were dialogue events.
    EXPECT_TRUE(ReadBack(Words({0, 12, 0x4321u, 1}), xValue));
    EXPECT_EQ(0x4321u, xValue.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash);
    // The hash is kept, but the old kind 1 is replaced by the current one.
    EXPECT_EQ(0xC14CFFC2u, xValue.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uKind);
    EXPECT_TRUE(ReadBack(Words({1, 12, 0x4321u, 1}), xValue));
    // The same words under version 1 keep kind 1, so the replacement depends on the version and
    // not on the kind alone.
    EXPECT_EQ(1u, xValue.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uKind);

    // The legacy hash code reads as a hash of kind 0.
    unsigned int uConsumed = 0;
    // The last word is a guard. The old code has one payload word, so 4 + 4 + 4 = 12 bytes are
    // read and the guard stays unread; code 12 would have taken it as the kind.
    EXPECT_TRUE(ReadBack(Words({1, 5, 0xABCDu, 0xFFFFFFFFu}), xValue, &uConsumed));
    EXPECT_EQ(12u, uConsumed);
    EXPECT_EQ(Tolva_Any_Types::TYPE_HASH_ID, xValue.GetType());
    EXPECT_EQ(0xABCDu, xValue.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uHash);
    EXPECT_EQ(0u, xValue.GetValuePointer<Tolva_Hash_ID_Wrapper>()->m_uKind);

    // Version 0 of any other type reads as version 1.
    EXPECT_TRUE(ReadBack(Words({0, 2, 17}), xValue));
    EXPECT_EQ(17, *xValue.GetValuePointer<int>());
}

TEST(Tolva_Any_Type, NewerOrUnknownRecordsAreRefusedAndLeaveTheVariantEmpty)
{
    testing::internal::CaptureStdout();
    // The variant starts with a value so that being empty afterwards is the work of the refused
    // read.
    Tolva_Any_Type xValue(3);
    unsigned int uConsumed = 0;
    EXPECT_FALSE(ReadBack(Words({2, 2, 5}), xValue, &uConsumed));
    EXPECT_EQ(4u, uConsumed); // the version alone
    EXPECT_TRUE(xValue.IsEmpty());

    for (unsigned int uCode : {22u, 0xFFFFFFFFu, 1000u})
    {
        // Refilled in each round, because the read before it left the variant empty.
        xValue = 3;
        EXPECT_FALSE(ReadBack(Words({1, uCode, 5}), xValue, &uConsumed)) << uCode;
        // Reading stops after version and code. The payload length of an unknown type cannot be
        // known, so the 5 is left in the stream and the record cannot be skipped.
        EXPECT_EQ(8u, uConsumed);
        EXPECT_TRUE(xValue.IsEmpty());
    }
    // Codes without a payload are known and read as empty.
    for (unsigned int uCode : {1u, 15u})
    {
        xValue = 3;
        EXPECT_TRUE(ReadBack(Words({1, uCode, 5}), xValue, &uConsumed)) << uCode;
        // The same 8 bytes are consumed as for an unknown code, but the result is true, so only
        // the return value tells the two cases apart.
        EXPECT_EQ(8u, uConsumed);
        EXPECT_TRUE(xValue.IsEmpty());
    }
    std::string const xOutput = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, xOutput.find("version 2 is newer"));
    EXPECT_NE(std::string::npos, xOutput.find("unknown type code 22"));
}

TEST(Tolva_Any_Type, RecordsCutShortAnywhereFailCleanly)
{
    // Mixing nested arrays with payloads of several sizes makes the cuts fall inside versions,
    // codes, counts and values at different depths.
    Tolva_Any_Type const xFull =
        MakeArray({Tolva_Any_Type(Tolva_Quat(1, 2, 3, 4)), MakeArray({Tolva_Any_Type(5), Tolva_Any_Type(true)}),
                   Tolva_Any_Type(Tolva_Hash_ID_Wrapper{1u, 2u})});
    Bytes const xBytes = Record(xFull);
    testing::internal::CaptureStdout();
    // Length 0 is included, so an empty stream must fail too, and the full length is left out
    // because that record is whole.
    for (size_t uLength = 0; uLength < xBytes.size(); ++uLength)
    {
        Bytes const xCut(xBytes.begin(), xBytes.begin() + static_cast<long>(uLength));
        Tolva_Any_Type xValue(1);
        EXPECT_FALSE(ReadBack(xCut, xValue)) << uLength;
        // Elements read before the cut are thrown away, so a partly filled array is never left
        // behind.
        EXPECT_TRUE(xValue.IsEmpty()) << uLength;
    }
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("cut short"));

    // A count larger than the data ends at the first missing element.
    Tolva_Any_Type xValue;
    testing::internal::CaptureStdout();
    // One complete int follows the count and then the data ends. Reserving room for the stated
    // count up front would ask for more than four thousand million elements.
    EXPECT_FALSE(ReadBack(Words({1, 18, 0xFFFFFFFFu, 1, 2, 3}), xValue));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(xValue.IsEmpty());
}

TEST(Tolva_Any_Type, DeeplyNestedArraysAreRefused)
{
    Bytes xBytes;
    for (int i = 0; i < 40; ++i)
    {
        // Each level is an array with a single element, and that element is the next level.
        Bytes const xLevel = Words({1, 18, 1});
        xBytes.insert(xBytes.end(), xLevel.begin(), xLevel.end());
    }
    // The innermost int completes the record, so nothing but the depth of 40 arrays can be the
    // reason for refusing it.
    Bytes const xInner = Words({1, 2, 7});
    xBytes.insert(xBytes.end(), xInner.begin(), xInner.end());
    Tolva_Any_Type xValue;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ReadBack(xBytes, xValue));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("nested deeper"));
    EXPECT_TRUE(xValue.IsEmpty());
}

TEST(Tolva_Any_Type, SelfAndNestedAssignmentsAreSafe)
{
    Tolva_Any_Type xValue(2.5f);
    Tolva_Any_Type& rxSame = xValue;
    // Source and target are one object, so the held value must not be released before it has been
    // read.
    xValue = rxSame;
    EXPECT_EQ(2.5f, *xValue.GetValuePointer<float>());

    // A variant given one of its own elements, of another type and of its own.
    Tolva_Any_Type xArray = MakeArray({Tolva_Any_Type(9), MakeArray({Tolva_Any_Type(1)})});
    // The source lives inside the array that this assignment replaces. The int has to be copied
    // out before the old holder goes, or it would be read from freed memory.
    xArray = (*xArray.GetValuePointer<Tolva_Any_Type_Array>())[0];
    EXPECT_EQ(9, *xArray.GetValuePointer<int>());

    Tolva_Any_Type xNested = MakeArray({MakeArray({Tolva_Any_Type(3), Tolva_Any_Type(4)})});
    // This refers to an array stored inside the outer one, so the assignment below overwrites the
    // container of its own source. Source and target are both arrays, which is the case where the
    // holder is reused.
    Tolva_Any_Type_Array const& xInner =
        *(*xNested.GetValuePointer<Tolva_Any_Type_Array>())[0].GetValuePointer<Tolva_Any_Type_Array>();
    xNested = xInner;
    // The checks go through the variant again, because the reference may not outlive the array it
    // pointed into.
    ASSERT_EQ(2u, xNested.GetValuePointer<Tolva_Any_Type_Array>()->GetCount());
    EXPECT_EQ(4, *(*xNested.GetValuePointer<Tolva_Any_Type_Array>())[1].GetValuePointer<int>());
}

TEST(Tolva_Any_Type, AnExhaustedPoolLeavesVariantsEmptyWithoutAborting)
{
    // The pool has 8192 blocks shared by the whole process, so those already in use are taken off
    // first.
    unsigned int const uFree = 8192u - Tolva_Any_Type::s_xFastPathMempool.GetNumAllocated();
    // Empty variants take no block, so creating the vector uses none of the pool. With nothing
    // allocated before, this makes 8196 variants for 8192 blocks.
    std::vector<Tolva_Any_Type> axValues(uFree + 4);
    for (unsigned int u = 0; u < axValues.size(); ++u)
        axValues[u] = static_cast<int>(u);
    unsigned int uEmpty = 0;
    for (Tolva_Any_Type const& xValue : axValues)
        uEmpty += xValue.IsEmpty() ? 1u : 0u;
    // Each assignment takes one block, so exactly the last four find none and stay empty, with no
    // error raised.
    EXPECT_EQ(4u, uEmpty);
    // Reading into an exhausted pool consumes the payload and stays empty.
    Tolva_Any_Type xRead;
    unsigned int uConsumed = 0;
    // The read returns true although nothing could be stored. It still takes all 12 bytes of the
    // record and leaves the guard word, so the stream stays in step for whatever comes next.
    EXPECT_TRUE(ReadBack(Words({1, 2, 5, 0x12345678u}), xRead, &uConsumed));
    EXPECT_EQ(12u, uConsumed);
    EXPECT_TRUE(xRead.IsEmpty());
    // Destroying the variants gives their blocks back, and the assignment after it works again.
    axValues.clear();
    xRead = 5;
    EXPECT_FALSE(xRead.IsEmpty());
}

TEST(Tolva_Any_Type, VariantsMayBeMadeAndDestroyedOnSeveralThreads)
{
    std::vector<std::thread> axThreads;
    for (int t = 0; t < 4; ++t)
        axThreads.emplace_back([t] {
            // Each round creates and destroys three variants, which makes 24000 over the four
            // threads, all drawing on the same shared allocators.
            for (int i = 0; i < 2000; ++i)
            {
                Tolva_Any_Type xSmall(i);
                // The thread number is part of the value, so a block handed to two threads at once
                // could show up as a mismatch.
                Tolva_Any_Type xLarge(Tolva_Vector_3(static_cast<float>(t), 0.0f, 0.0f));
                Tolva_Any_Type xCopy(xLarge);
                EXPECT_EQ(xLarge, xCopy);
            }
        });
    // Every thread has to be finished before Reset runs, and destroying a thread that was not
    // joined would end the program.
    for (std::thread& xThread : axThreads)
        xThread.join();
    Tolva_Any_Type::Reset(); // the heap gives back what it no longer uses
}

}  // namespace tolva_any_type_test
