#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_behaviourtypes_test
{
using Owned = std::unique_ptr<Kovo_BehaviourParams>;

// The framework's factory asks the game's first: every pair lands on the
// record class of its record type, keeping the numbers the table gives.
TEST(ZT_BehaviourTypesTest, RecordFactoryKeepsBothNumbersAndSwapsTheFourSwappedClasses)
{
    struct Case
    {
        unsigned int uRecord, uBehaviour;
        char const* szName;
        unsigned int uKeptRecord, uKeptBehaviour;
    };
    constexpr Case kaxCases[] = {
        {1078, 1079, "BTA_Converse", 1078, 1079},
        {1021, 1021, "BTA_Rescue", 1021, 1021},
        {1082, 1083, "BTA_VehicleAvoidance", 1082, 1083},
        // Swapped: the given behaviour type sits in the record-type place,
        // the class constant is the behaviour type.
        {1001, 1234, "BTA_SearchDeadBody", 1234, 1001},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uRecord);
        Owned xRecord(Kovo_BehaviourParams::Create(rxCase.uRecord, rxCase.uBehaviour));
        auto const* pxGame = dynamic_cast<ZT_BehaviourParams_Game const*>(xRecord.get());
        ASSERT_NE(pxGame, nullptr);
        EXPECT_STREQ(pxGame->GetName(), rxCase.szName);
        EXPECT_EQ(pxGame->GetTypeID(), rxCase.uKeptRecord);
        EXPECT_EQ(pxGame->GetBehaviourTypeID(), rxCase.uKeptBehaviour);
        EXPECT_TRUE(pxGame->IsBaseOrDerivativeOf(rxCase.uKeptRecord));
    }
}

TEST(ZT_BehaviourTypesTest, UnknownRecordTypesAreLeftToTheFramework)
{
    // Not the game's: 1011, 1034, 4003, 1083, 1086 (behaviour-only numbers).
    for (unsigned int uType : {1011u, 1034u, 4003u, 1083u, 1086u, 0u, 99999u})
    {
        SCOPED_TRACE(uType);
        EXPECT_EQ(ZT_BehaviourTypes::CreateParams(uType, uType), nullptr);
        Owned xRecord(Kovo_BehaviourParams::Create(uType, uType));
        EXPECT_EQ(dynamic_cast<ZT_BehaviourParams_Game*>(xRecord.get()), nullptr);
    }
}

TEST(ZT_BehaviourTypesTest, AGameRecordTreeWritesBothNumbersAndReadsBack)
{
    Owned xRoot(Kovo_BehaviourParams::Create(1073, 1074));
    ASSERT_TRUE(xRoot);
    xRoot->LinkChild(Kovo_BehaviourParams::Create(1001, 1001));
    Tolva_Chunk_Memory_Stream xOut(256u);
    Kovo_BehaviourParams::WriteTreeToChunkStream(xRoot.get(), xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    bool bOk = true;
    Owned xBack(Kovo_BehaviourParams::ReadTreeFromChunkStream(xIn, bOk));
    ASSERT_TRUE(bOk);
    ASSERT_TRUE(xBack);
    EXPECT_EQ(xBack->GetTypeID(), 1073u);
    EXPECT_EQ(xBack->GetBehaviourTypeID(), 1074u);
    Kovo_BehaviourParams const* pxChild = xBack->GetFirstChild();
    ASSERT_NE(dynamic_cast<ZT_BehaviourParams_Game const*>(pxChild), nullptr);
    EXPECT_EQ(pxChild->GetTypeID(), 1001u);
    EXPECT_EQ(pxChild->GetBehaviourTypeID(), 1001u);
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
}

TEST(ZT_BehaviourTypesTest, ActorTableHoldsTheSaluteButNoOtherBrainsNodes)
{
    EXPECT_NE(ZT_BehaviourTypes::FindActorNodeKind(1084), nullptr) << "the salute node";
    for (unsigned int uType : {1004u, 1011u, 1018u, 1036u, 1043u, 1065u, 1075u, 1039u})
        EXPECT_EQ(ZT_BehaviourTypes::FindActorNodeKind(uType), nullptr) << uType;
    ASSERT_NE(ZT_BehaviourTypes::FindActorNodeKind(1072), nullptr);
    EXPECT_EQ(ZT_BehaviourTypes::FindActorNodeKind(1072)->uReportedType, 1056u) << "reports its base's type";
}
} // namespace zt_behaviourtypes_test
