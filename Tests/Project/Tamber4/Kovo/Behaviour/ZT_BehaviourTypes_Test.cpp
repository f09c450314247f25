/*
 * Checks how the two numbers given to the record factory come back from the record it makes, how a
 * parent and child record survive a trip through a memory stream, and which node types the actor
 * table knows. Most checks go through Kovo_BehaviourParams, as a caller would; ZT_BehaviourTypes
 * is asked directly where its own answer matters.
 */
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SocialActions.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_behaviourtypes_test
{
using Owned = std::unique_ptr<Kovo_BehaviourParams>;

// The framework's factory asks the game's first: every pair lands on the
// record class of its record type (every game record class is built),
// keeping the numbers the table gives.
TEST(ZT_BehaviourTypesTest, RecordFactoryKeepsBothNumbersAndSwapsTheSwappedClasses)
{
    struct Case
    {
        // The first pair goes into the factory and the second is expected back. 1078 is a
        // behaviour number in the first row and a record number in the third, so mixing up the two
        // arguments would show.
        unsigned int uRecord, uBehaviour;
        unsigned int uKeptRecord, uKeptBehaviour;
    };
    constexpr Case kaxCases[] = {
        {1077, 1078, 1077, 1078},
        {1081, 1082, 1081, 1082},
        {1078, 1079, 1078, 1079},
        {1082, 1083, 1082, 1083},
        {1021, 1021, 1021, 1021},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uRecord);
        Owned xRecord(Kovo_BehaviourParams::Create(rxCase.uRecord, rxCase.uBehaviour));
        ASSERT_NE(xRecord, nullptr);
        // The record must not be a ZT_BehaviourParams_Game, which tells a type with its own class
        // from one that lands on that class.
        EXPECT_EQ(dynamic_cast<ZT_BehaviourParams_Game const*>(xRecord.get()), nullptr) << "a built class";
        EXPECT_EQ(xRecord->GetTypeID(), rxCase.uKeptRecord);
        EXPECT_EQ(xRecord->GetBehaviourTypeID(), rxCase.uKeptBehaviour);
        EXPECT_TRUE(xRecord->IsBaseOrDerivativeOf(rxCase.uKeptRecord));
    }
    // Swapped (the built dead-body search record): the given behaviour type
    // sits in the record-type place, the class constant is the behaviour type.
    Owned xSwapped(Kovo_BehaviourParams::Create(1001, 1234));
    ASSERT_NE(dynamic_cast<ZT_BehaviourParams_BTA_SearchDeadBody const*>(xSwapped.get()), nullptr);
    EXPECT_EQ(xSwapped->GetTypeID(), 1234u);
    EXPECT_EQ(xSwapped->GetBehaviourTypeID(), 1001u);
}

TEST(ZT_BehaviourTypesTest, UnknownRecordTypesAreLeftToTheFramework)
{
    // Not the game's: 1011, 1034, 4003, 1083, 1086 (behaviour-only numbers).
    for (unsigned int uType : {1011u, 1034u, 4003u, 1083u, 1086u, 0u, 99999u})
    {
        SCOPED_TRACE(uType);
        EXPECT_EQ(ZT_BehaviourTypes::CreateParams(uType, uType), nullptr);
        Owned xRecord(Kovo_BehaviourParams::Create(uType, uType));
        // The framework may return null or a record of its own here; dynamic_cast of null gives
        // null, so the check covers both.
        EXPECT_EQ(dynamic_cast<ZT_BehaviourParams_Game*>(xRecord.get()), nullptr);
    }
}

TEST(ZT_BehaviourTypesTest, AGameRecordTreeWritesBothNumbersAndReadsBack)
{
    Owned xRoot(Kovo_BehaviourParams::Create(1073, 1074));
    ASSERT_TRUE(xRoot);
    xRoot->LinkChild(Kovo_BehaviourParams::Create(1082, 1083));
    Tolva_Chunk_Memory_Stream xOut(256u);
    Kovo_BehaviourParams::WriteTreeToChunkStream(xRoot.get(), xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    // Starts true, so the assertion below fails only if the read clears it.
    bool bOk = true;
    Owned xBack(Kovo_BehaviourParams::ReadTreeFromChunkStream(xIn, bOk));
    ASSERT_TRUE(bOk);
    ASSERT_TRUE(xBack);
    EXPECT_EQ(xBack->GetTypeID(), 1073u);
    EXPECT_EQ(xBack->GetBehaviourTypeID(), 1074u);
    Kovo_BehaviourParams const* pxChild = xBack->GetFirstChild();
    ASSERT_NE(pxChild, nullptr);
    EXPECT_EQ(pxChild->GetTypeID(), 1082u);
    EXPECT_EQ(pxChild->GetBehaviourTypeID(), 1083u);
    // Equal positions show that the reader used up exactly the bytes written, with neither a
    // remainder nor an overrun.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
}

TEST(ZT_BehaviourTypesTest, ActorTableHoldsTheSaluteButNoOtherBrainsNodes)
{
    EXPECT_NE(ZT_BehaviourTypes::FindActorNodeKind(1084), nullptr) << "the salute node";
    for (unsigned int uType : {1004u, 1011u, 1018u, 1036u, 1043u, 1065u, 1075u, 1039u})
        EXPECT_EQ(ZT_BehaviourTypes::FindActorNodeKind(uType), nullptr) << uType;
    // ASSERT stops the test on null, since the next line reads through the pointer.
    ASSERT_NE(ZT_BehaviourTypes::FindActorNodeKind(1072), nullptr);
    EXPECT_EQ(ZT_BehaviourTypes::FindActorNodeKind(1072)->uReportedType, 1056u) << "reports its base's type";
}
} // namespace zt_behaviourtypes_test
