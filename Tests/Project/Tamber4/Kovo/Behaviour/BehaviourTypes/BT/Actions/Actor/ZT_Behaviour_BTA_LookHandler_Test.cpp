/*
 * Feeds hand-built saved records to look-handler nodes and checks what the nodes hold afterwards.
 * NewestRecord makes the bytes, ReadInto loads them and RecordOf writes a node back out, so the
 * record layout is pinned from both sides. The second test starts a head turn before loading, to
 * show that a load also changes motion already under way, and then walks the node through
 * activation and pausing.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookHandler.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHandsFake.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zt_lookhandler_test
{
using Node = ZT_Behaviour_BTA_LookHandler;
using zt_weaponhands_test::ReadInto;
using zt_weaponhands_test::RecordOf;

// A record of the newest version with every field set: the base record
// of a fresh node, then the fields.
std::vector<unsigned char> NewestRecord(Kovo_Brain& rxBrain, unsigned int uVersion)
{
    Node xFresh(rxBrain);
    std::vector<unsigned char> aucBytes = zt_weaponhands_test::WithVersion(RecordOf(xFresh), uVersion);
    // The fields take 37 bytes: 4 + 4 + 12 + 4 + 1 + 4 + 4 + 4. Cutting them off the fresh node's
    // record leaves its base part, so a change to the field layout must change this number too.
    aucBytes.resize(aucBytes.size() - 37);
    Tolva_Chunk_Memory_Stream xFields(64u);
    xFields << 3u << 1.5f << 0.0f << 0.0f << 1.0f << 4u << true << 2.5f << 0.75f << 2u;
    auto const* pucFields = static_cast<unsigned char const*>(xFields.GetBuffer());
    // Version 1001 lacks the last word, hence 33. Below that no field bytes follow the base
    // record, and 1003 gets the full 37.
    unsigned int const uFieldBytes = uVersion >= 1002 ? 37u : (uVersion == 1001 ? 33u : 0u);
    aucBytes.insert(aucBytes.end(), pucFields, pucFields + uFieldBytes);
    return aucBytes;
}

TEST(ZT_Behaviour_BTA_LookHandlerTest, VersionsFromOneThousandToTheNewestAreReadAndOthersLeaveTheNodeAlone)
{
    Kovo_Brain xBrain;
    struct Case
    {
        unsigned int uVersion;
        unsigned int uUpdateState, uLookingAt;
        float fSideTimer;
    };
    constexpr Case kaxCases[] = {{1002, 3, 4, 0.75f}, {1001, 3, 4, 0.75f}, {1000, 0, 0, 0.0f}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        std::vector<unsigned char> const aucRecord = NewestRecord(xBrain, rxCase.uVersion);
        Node xNode(xBrain);
        unsigned int uPosition = 0;
        ASSERT_TRUE(ReadInto(xNode, aucRecord, &uPosition));
        EXPECT_EQ(uPosition, aucRecord.size());
        EXPECT_EQ(xNode.GetUpdateState(), rxCase.uUpdateState);
        EXPECT_EQ(xNode.GetCurrentLookingAt(), rxCase.uLookingAt);
        EXPECT_FLOAT_EQ(xNode.GetSideTimer(), rxCase.fSideTimer);
        // The 1002 record carries 2 in this word, so a zero shows it was consumed but not kept.
        EXPECT_EQ(xNode.GetSide(), 0u) << "the side word is dropped";
    }
    Node xNode(xBrain);
    ASSERT_TRUE(ReadInto(xNode, NewestRecord(xBrain, 1002)));
    EXPECT_TRUE(xNode.GetSequenceFlag());
    EXPECT_FLOAT_EQ(xNode.GetSequenceTimer(), 2.5f);
    EXPECT_FLOAT_EQ(xNode.GetLookDirection().z, 1.0f);
    std::vector<unsigned char> const aucWritten = RecordOf(xNode);
    Node xAgain(xBrain);
    ASSERT_TRUE(ReadInto(xAgain, aucWritten));
    EXPECT_EQ(RecordOf(xAgain), aucWritten);

    // The node still holds state 3 from the load above. A fresh node's 0 could not show whether a
    // refused record resets it.
    for (unsigned int uVersion : {999u, 1003u})
    {
        SCOPED_TRACE(uVersion);
        testing::internal::CaptureStdout();
        unsigned int uPosition = 0;
        EXPECT_TRUE(ReadInto(xNode, NewestRecord(xBrain, uVersion), &uPosition));
        EXPECT_NE(testing::internal::GetCapturedStdout().find("is not read"), std::string::npos);
        // Just the version word is consumed, yet the read reports success.
        EXPECT_EQ(uPosition, 4u);
        EXPECT_EQ(xNode.GetUpdateState(), 3u) << "left as it was";
    }
    std::vector<unsigned char> aucCut = NewestRecord(xBrain, 1002);
    // With 36 of 37 field bytes present, the state word 3 is complete in the stream, but the
    // failed read must not apply it.
    aucCut.pop_back();
    Node xCut(xBrain);
    EXPECT_FALSE(ReadInto(xCut, aucCut));
    EXPECT_EQ(xCut.GetUpdateState(), 0u);
}

TEST(ZT_Behaviour_BTA_LookHandlerTest, ALoadCompletesTheHeadsTurnAndUnpauseOnlyClearsThePause)
{
    Kovo_Brain xBrain;
    Node xNode(xBrain);
    Tolva_Interpolator_RotateVector<Tolva_Vector_3>& rxHead = xNode.GetHeadInterpolator();
    rxHead.SetCurrentValue(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    rxHead.SetTargetValue(Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.8f);
    rxHead.UpdateTimer(0.2f);
    ASSERT_TRUE(rxHead.IsRunning());
    // A version 1000 record has no fields, so the finished turn comes from the load itself and not
    // from stored values.
    ASSERT_TRUE(ReadInto(xNode, NewestRecord(xBrain, 1000)));
    EXPECT_FALSE(rxHead.IsRunning());
    EXPECT_NEAR(rxHead.GetCurrentValue().x, 1.0f, 1e-5f);

    xNode.Activate();
    xNode.Pause();
    xNode.Unpause();
    EXPECT_FALSE(xNode.IsPaused());
    EXPECT_TRUE(xNode.IsActive());
    EXPECT_TRUE(xNode.IsBaseOrDerivativeOf(1073));
    EXPECT_TRUE(xNode.IsBaseOrDerivativeOf(Kovo_Behaviour_BTA_Base::kuTypeID));
}
} // namespace zt_lookhandler_test
