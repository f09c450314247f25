/*
 * Checks the move registry, the message fill and the versioned record of one AI move whose
 * parameters sit in numbered entries, 1 to 15. Entries are set as literals, resolved through a
 * resolver that knows no variables, and copied into a message whose fields the tests read. The
 * same entries are also written to a chunk stream and read back, whole, shortened or with another
 * version word. A refused fill must leave the message as it was.
 */
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Move_Registry.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Enum_Wrapper.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace kovo_project_move_registry_test
{
using Data = ZT_AIMoveWithPosAndOriMsgRuntimeData;
using Desc = ZT_Move_Desc_AIMoveWithTargetPosAndOri;
using Message = ZT_Msg_AIMoveStart_WithTargetPosAndOri;

// No blackboards and no blueprint parameters: only literals resolve.
class Resolver : public Kovo_MetaValue_Resolver
{
public:
    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type&) const override { return false; }
    bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type const&) const override { return false; }
    bool GetBlueprintParameter(Tolva_Blueprint_Param_Reference const&, Tolva_Any_Type&) const override { return false; }
    Tolva_GuidAndUserData GetOwner() const override { return {}; }
};

// Marks the value as a literal, the one kind that resolves here, since Resolver answers false to
// every blackboard and blueprint lookup.
Kovo_MetaValue Literal(Tolva_Any_Type const& rxValue) { return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuLiteral); }

// Runtime data whose every entry resolves: a position, a quarter turn
// about y (twice the unit length), an animation.
std::unique_ptr<Data> Resolvable()
{
    auto pxData = std::make_unique<Data>();
    pxData->Entry(1) = Literal(Tolva_Any_Type(Tolva_Vector_3(1.0f, 2.0f, 3.0f)));
    // sqrt(0.5) * 2 is about 1.414, so the quaternion (0, 1.414, 0, 1.414) has length 2. The fill
    // has to scale it to unit length before it makes a matrix.
    float const fHalf = std::sqrt(0.5f) * 2.0f;
    pxData->Entry(2) = Literal(Tolva_Any_Type(Tolva_Quat(0.0f, fHalf, 0.0f, fHalf)));
    pxData->Entry(9) = Literal(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{0xABCD1234u, 0}));
    return pxData;
}

TEST(Kovo_Project_Move_Registry, OneDescriptionHoweverOftenTheMovesAreAdded)
{
    Kovo_Project_Move_Registry xRegistry;
    xRegistry.AddMoves();
    // The second call must find the description already there, so the count below stays at 1.
    xRegistry.AddMoves();
    EXPECT_EQ(xRegistry.GetNumMoves(), 1u);
    Kovo_Move_DescNode const* const pxNode = xRegistry.GetMoveDescNodeByHash(Desc::kuKey);
    ASSERT_NE(pxNode, nullptr);
    EXPECT_STREQ(Desc::GetName(), "Move With Target Pos and Ori");
    EXPECT_EQ(pxNode->GetSizeOfMoveMessage(), 112u);
    // A new message is all zero, its last word (the receiver's
    // orientation-only flag) too.
    Tolva_Msg_Move* const pxMessage = pxNode->CreateMoveMessage();
    // The message belongs to the caller as raw storage, hence the plain ::operator delete at the
    // end of the test.
    ASSERT_NE(pxMessage, nullptr);
    unsigned char aucZero[112] = {};
    EXPECT_EQ(std::memcmp(pxMessage, aucZero, sizeof(aucZero)), 0);
    pxMessage->m_uFlags = 0x7;
    Desc::ClearFlags(*pxMessage);
    EXPECT_EQ(pxMessage->m_uFlags, 0u);
    ::operator delete(pxMessage);
}

TEST(Kovo_Project_Move_Registry, TheFillWritesEveryFieldOrNothing)
{
    Desc const xDesc;
    Resolver const xResolver;
    Message xMessage;
    // A marker no default produces: the fill would put 0.1 here, so 42 surviving shows that
    // nothing was written.
    xMessage.m_fValueA = 42.0f;
    // The defaults: position and orientation are unset blackboard variables.
    void* const pDefaults = xDesc.CreateExtraData();
    // Fails because GetBlackboardVar answers false for the position and the orientation.
    EXPECT_FALSE(xDesc.UpdateMessageData(xResolver, &xMessage, pDefaults));
    EXPECT_FLOAT_EQ(xMessage.m_fValueA, 42.0f) << "the message keeps its contents";
    // Whatever CreateExtraData returns goes back through the same description, which knows the
    // type behind the void pointer.
    xDesc.DestroyExtraData(pDefaults);
    EXPECT_FALSE(xDesc.UpdateMessageData(xResolver, &xMessage, nullptr)) << "no runtime data";

    std::unique_ptr<Data> const pxData = Resolvable();
    ASSERT_TRUE(xDesc.UpdateMessageData(xResolver, &xMessage, pxData.get()));
    EXPECT_FLOAT_EQ(xMessage.m_afTargetPosition[2], 3.0f);
    // Resolvable sets entries 1, 2 and 9 only. The modes, the two 0.1 values, the animation-time
    // flag and the 0.5 seconds come from the defaults of the runtime data.
    EXPECT_EQ(xMessage.m_iPositionInterpolationMode, 3);
    EXPECT_EQ(xMessage.m_iOrientationInterpolationMode, 3);
    EXPECT_FLOAT_EQ(xMessage.m_fValueA, 0.1f);
    EXPECT_FLOAT_EQ(xMessage.m_fValueB, 0.1f);
    EXPECT_EQ(xMessage.m_uAnimationHash, 0xABCD1234u);
    EXPECT_EQ(xMessage.m_bTimeFromAnimation, 1u);
    EXPECT_FLOAT_EQ(xMessage.m_fInterpolationTime, 0.5f);
    EXPECT_EQ(xMessage.m_uOrientationOnly, 0u);
    // The quaternion was normalised: a proper rotation, forward turned to +x.
    Tolva_Matrix_3x3 const xExpected = Tolva_Quat(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)).GetMatrix();
    // The nine floats are stored row by row: i = 5 is row 1, column 2. The tolerance allows for
    // rounding in the normalisation.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(xMessage.m_afTargetOrientation[i], xExpected(i / 3, i % 3), 1e-5f) << i;

    // One entry of the wrong kind, an enumeration of another type or a
    // quaternion with no length or not finite: nothing written.
    struct Bad
    {
        char const* szWhy;
        unsigned int uEntry;
        Tolva_Any_Type xValue;
    };
    // Types must match exactly: an int is not converted to a float, and an enumeration must carry
    // the type its entry expects.
    Bad const axBad[] = {
        {"a float for the position", 1, Tolva_Any_Type(1.0f)},
        {"an int for a float", 6, Tolva_Any_Type(1)},
        {"another enumeration type", 4, Tolva_Any_Type(Tolva_Enum_Wrapper{1, Data::kuSettingCType})},
        {"a zero quaternion", 2, Tolva_Any_Type(Tolva_Quat(0.0f, 0.0f, 0.0f, 0.0f))},
        {"a quaternion that is not a number", 2, Tolva_Any_Type(Tolva_Quat(NAN, 0.0f, 0.0f, 1.0f))},
        {"an int for the last entry", 15, Tolva_Any_Type(2)},
    };
    for (Bad const& rxCase : axBad)
    {
        // Fresh data for each case, so the entry replaced below is the only bad one.
        std::unique_ptr<Data> const pxBad = Resolvable();
        pxBad->Entry(rxCase.uEntry) = Literal(rxCase.xValue);
        Message xKept;
        // Entry 15 is the last, yet a bad value there must also leave this 7 alone. So all entries
        // have to resolve before the first field is written.
        xKept.m_fValueB = 7.0f;
        EXPECT_FALSE(xDesc.UpdateMessageData(xResolver, &xKept, pxBad.get())) << rxCase.szWhy;
        EXPECT_FLOAT_EQ(xKept.m_fValueB, 7.0f) << rxCase.szWhy;
    }
}

TEST(Kovo_Project_Move_Registry, RuntimeDataRecordsByVersion)
{
    std::unique_ptr<Data> const pxData = Resolvable();
    // Entries 13 to 15 get values other than their defaults (5, false and 2.0 against 0, true and
    // 0.5), so a reader that skipped them would show up.
    pxData->Entry(13) = Literal(Tolva_Any_Type(Tolva_Enum_Wrapper{5, Data::kuSettingDType}));
    pxData->Entry(14) = Literal(Tolva_Any_Type(false));
    pxData->Entry(15) = Literal(Tolva_Any_Type(2.0f));
    Tolva_Chunk_Memory_Stream xOut(256u);
    pxData->WriteToChunkStream(xOut);
    // The whole record reads back to its last byte.
    {
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Data xBack;
        ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
        // Equal positions show that the reader consumed just what the writer produced, with no
        // byte left over.
        EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
        Message xMessage;
        ASSERT_TRUE(xBack.UpdateMessageData(Resolver(), &xMessage));
        EXPECT_EQ(xMessage.m_iSettingD, 5);
        EXPECT_FLOAT_EQ(xMessage.m_fInterpolationTime, 2.0f);
    }
    // A version-2 record stops after entry 12: 13 to 15 keep their defaults.
    std::vector<unsigned char> aucRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    {
        Data xCut;
        for (unsigned int u = 1; u <= 12; ++u)
            xCut.Entry(u) = pxData->Entry(u);
        Tolva_Chunk_Memory_Stream xWhole(256u);
        xCut.WriteToChunkStream(xWhole);
        // Same entries 1 to 12; the version word becomes 2 and the last three go.
        Tolva_Chunk_Memory_Stream xLastThree(128u);
        // Writing the three entries on their own gives their length in bytes, so the cut below
        // needs no fixed entry size.
        for (unsigned int u = 13; u <= 15; ++u)
            xCut.Entry(u).WriteToChunkStream(xLastThree);
        std::vector<unsigned char> aucTwo(xWhole.GetBuffer(), xWhole.GetBuffer() + xWhole.GetPosition() - xLastThree.GetPosition());
        // The version is a four-byte word at the front with its low byte first, so changing byte 0
        // is enough for small numbers.
        aucTwo[0] = 2;
        Tolva_Chunk_Memory_Stream xIn(aucTwo.data(), static_cast<unsigned int>(aucTwo.size()));
        Data xBack;
        ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
        // The reader must stop after entry 12; trying for entry 13 would run off the end of this
        // record.
        EXPECT_EQ(xIn.GetPosition(), aucTwo.size());
        Message xMessage;
        ASSERT_TRUE(xBack.UpdateMessageData(Resolver(), &xMessage));
        EXPECT_EQ(xMessage.m_iSettingD, 0);
        EXPECT_EQ(xMessage.m_bTimeFromAnimation, 1u);
        EXPECT_FLOAT_EQ(xMessage.m_fInterpolationTime, 0.5f);
    }
    // Above version 4 nothing more is read; a cut record fails.
    aucRecord[0] = 5;
    Tolva_Chunk_Memory_Stream xNewer(aucRecord.data(), static_cast<unsigned int>(aucRecord.size()));
    Data xNewerBack;
    EXPECT_FALSE(xNewerBack.ReadFromChunkStream(xNewer));
    // Just the four bytes of the version word were consumed.
    EXPECT_EQ(xNewer.GetPosition(), 4u);
    // Back to a readable version, so that the next failure comes from the three missing bytes and
    // not from the version.
    aucRecord[0] = 4;
    Tolva_Chunk_Memory_Stream xCut(aucRecord.data(), static_cast<unsigned int>(aucRecord.size() - 3));
    Data xCutBack;
    EXPECT_FALSE(xCutBack.ReadFromChunkStream(xCut));
    // Two bytes do not even hold the version word.
    Tolva_Chunk_Memory_Stream xEmpty(aucRecord.data(), 2u);
    EXPECT_FALSE(xCutBack.ReadFromChunkStream(xEmpty));
}
} // namespace kovo_project_move_registry_test
