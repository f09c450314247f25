#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_PlayMove.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_PlayMove.h"
#include "Project/Kovo/Core/Kovo_Move_Registry.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tests/Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_TestActionBrain.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kovo_behaviour_bta_playmove_test
{
using namespace kovo_test_action_brain;

constexpr unsigned int kuMove = 0x4D4F5645u;

// A move whose start data is the header and one word, stored as that word;
// it may be told to read more or less than it wrote.
class WordMove final : public Kovo_Move_DescNode
{
public:
    unsigned int GetSizeOfMoveMessage() const override { return 12u; }
    unsigned int GetSizeOfChunkData(Tolva_Msg_Move const&) const override { return 4u; }
    void WriteToChunkStream(Tolva_Msg_Move const& rxMove, Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << Word(rxMove);
    }
    bool ReadFromChunkStream(Tolva_Msg_Move& rxMove, Tolva_Chunk_Stream& rxStream) const override
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uWord = 0;
        if (!xIn.Read(uWord) || (m_iReadExtra > 0 && !xIn.Skip(static_cast<unsigned int>(m_iReadExtra))))
            return false;
        if (m_iReadExtra >= 0)
            Word(rxMove) = uWord;
        return true;
    }
    static unsigned int& Word(Tolva_Msg_Move& rxMove) { return reinterpret_cast<unsigned int*>(&rxMove)[2]; }
    static unsigned int Word(Tolva_Msg_Move const& rxMove) { return reinterpret_cast<unsigned int const*>(&rxMove)[2]; }
    int m_iReadExtra = 0;
};

class Kovo_Behaviour_BTA_PlayMoveTest : public ActionFixture
{
protected:
    void SetUp() override
    {
        ActionFixture::SetUp();
        Kovo_System::Initialise();
        m_pxDescription = new WordMove();
        Kovo_System::GetMoveRegistry()->AddMoveDescNode(kuMove, m_pxDescription);
    }
    void TearDown() override
    {
        ActionFixture::TearDown();
        Kovo_System::Shutdown();
    }
    std::unique_ptr<Kovo_BehaviourParams_BTA_PlayMove> MakeRecord(unsigned int uWord)
    {
        auto xRecord = std::make_unique<Kovo_BehaviourParams_BTA_PlayMove>();
        xRecord->m_uMoveHash = kuMove;
        Tolva_Msg_Move* pxData = m_pxDescription->CreateMoveMessage();
        WordMove::Word(*pxData) = uWord;
        xRecord->SetMoveData(pxData);
        return xRecord;
    }
    WordMove* m_pxDescription = nullptr;
};

TEST_F(Kovo_Behaviour_BTA_PlayMoveTest, WithoutDataItFailsItsActivation)
{
    Kovo_BehaviourParams_BTA_PlayMove xEmpty;
    xEmpty.m_uMoveHash = kuMove;
    Kovo_Behaviour* pxPlay = Make(111, &xEmpty);
    EXPECT_FALSE(pxPlay->Activate());
    EXPECT_TRUE(pxPlay->IsFinished());
    // With data the start goes out; without the owner's client object the
    // first threaded update fails it.
    std::unique_ptr<Kovo_BehaviourParams_BTA_PlayMove> xRecord = MakeRecord(7u);
    pxPlay = Make(111, xRecord.get());
    ASSERT_TRUE(pxPlay->Activate());
    EXPECT_FALSE(pxPlay->IsFinished());
    pxPlay->ThreadedUpdate(0.1f);
    EXPECT_TRUE(pxPlay->IsFinished() && pxPlay->HasFailed());
    // Message 200 fails it too, and is left for other nodes.
    pxPlay = Make(111, xRecord.get());
    ASSERT_TRUE(pxPlay->Activate());
    Tolva_Message xAbort;
    xAbort.usMsgID = Tolva_Msg_Move::kusMsgAbort;
    EXPECT_FALSE(pxPlay->HandleMessage(&xAbort));
    EXPECT_TRUE(pxPlay->IsFinished() && pxPlay->HasFailed());
    // An unknown move is refused.
    xRecord->m_uMoveHash = 0x1234u;
    pxPlay = Make(111, xRecord.get());
    EXPECT_FALSE(pxPlay->Activate());
}

// The brain's owner on the client, with layered animation: keeps the
// messages it is handed.
class LayeredOwner final : public Tolva_ClientEntity_PhysicalObject
{
public:
    explicit LayeredOwner(unsigned int uGuid) : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        uint8_t const* const pu = static_cast<uint8_t const*>(pxMessage->pData);
        m_axReceived.push_back({pxMessage->usMsgID, std::vector<uint8_t>(pu, pu + pxMessage->uDataSize)});
        return true;
    }
    struct Received
    {
        unsigned short m_usID;
        std::vector<uint8_t> m_aucPayload;
    };
    std::vector<Received> m_axReceived;
};

// An owner with a layer handler is asked for the layers' sequence of the
// move's name with the move data as its data; the action waits while the
// layers keep that start for later, and a pause drops the kept start.
TEST_F(Kovo_Behaviour_BTA_PlayMoveTest, AnOwnerWithLayersStartsTheMoveAsALayerSequence)
{
    LayeredOwner xObject(m_xOwner.m_uGuid);
    Tolva_Animation_Layer_Handler xHandler;
    xObject.SetLayerHandler(&xHandler);
    std::unique_ptr<Kovo_BehaviourParams_BTA_PlayMove> xRecord = MakeRecord(0xC0FFEEu);
    Kovo_Behaviour* pxPlay = Make(111, xRecord.get());
    ASSERT_TRUE(pxPlay->Activate());
    ASSERT_EQ(xObject.m_axReceived.size(), 1u);
    EXPECT_EQ(xObject.m_axReceived[0].m_usID, Tolva_AnimLayer_Messages::kusMsgStartSequence);
    Tolva_AnimLayer_StartSequencePayload xStart;
    std::vector<uint8_t> const& raucPayload = xObject.m_axReceived[0].m_aucPayload;
    ASSERT_TRUE(Tolva_AnimLayer_Messages::ReadStartSequence(raucPayload.data(), static_cast<unsigned int>(raucPayload.size()), xStart));
    EXPECT_EQ(xStart.m_uSequenceHash, kuMove);
    EXPECT_EQ(xStart.m_uTargetGuid, 999u);
    EXPECT_EQ(xStart.m_uDataFlag, 0u);
    ASSERT_EQ(xStart.m_uDataLength, m_pxDescription->GetSizeOfMoveMessage());
    unsigned int uWord = 0;
    std::memcpy(&uWord, xStart.m_puData + 8, 4);
    EXPECT_EQ(uWord, 0xC0FFEEu);

    // Kept for after the layers' running sequence: the move has not begun.
    xHandler.GetFullBodyData().GetPendingSequence().StoreSequence(xStart, 1.0f, 1.0f);
    pxPlay->ThreadedUpdate(0.1f);
    EXPECT_FALSE(pxPlay->IsFinished());
    pxPlay->Pause();
    EXPECT_FALSE(xHandler.GetFullBodyData().GetPendingSequence().IsPending());
    EXPECT_TRUE(pxPlay->IsFinished());
    EXPECT_FALSE(pxPlay->HasFailed());

    // Without the pending start and without a move the action is done.
    pxPlay = Make(111, xRecord.get());
    ASSERT_TRUE(pxPlay->Activate());
    pxPlay->ThreadedUpdate(0.1f);
    EXPECT_TRUE(pxPlay->IsFinished());
    EXPECT_FALSE(pxPlay->HasFailed());
    xObject.SetLayerHandler(nullptr);
}

TEST_F(Kovo_Behaviour_BTA_PlayMoveTest, InterruptionIsTheRecordsToAllow)
{
    std::unique_ptr<Kovo_BehaviourParams_BTA_PlayMove> xRecord = MakeRecord(1u);
    for (bool bAllowed : {true, false})
    {
        xRecord->m_bCanBeInterrupted = bAllowed;
        Kovo_Behaviour* pxPlay = Make(111, xRecord.get());
        EXPECT_EQ(bAllowed, pxPlay->CanTerminate());
    }
    EXPECT_TRUE(Make(111, nullptr)->CanTerminate());
}

TEST_F(Kovo_Behaviour_BTA_PlayMoveTest, RecordsCarryTheMoveDataBoundedByItsSize)
{
    std::unique_ptr<Kovo_BehaviourParams_BTA_PlayMove> xRecord = MakeRecord(0xABCDu);
    xRecord->m_bCanBeInterrupted = false;
    std::unique_ptr<Kovo_BehaviourParams> xBack = RoundTrip(*xRecord);
    ASSERT_TRUE(xBack);
    auto const& rxBack = static_cast<Kovo_BehaviourParams_BTA_PlayMove const&>(*xBack);
    ASSERT_NE(nullptr, rxBack.GetMoveData());
    EXPECT_EQ(0xABCDu, WordMove::Word(*rxBack.GetMoveData()));
    EXPECT_FALSE(rxBack.m_bCanBeInterrupted);
    // A description that reads more, or less, than it stored is held to the
    // stored size: the record still ends where it was written to end.
    for (int iExtra : {4, -1})
    {
        m_pxDescription->m_iReadExtra = iExtra;
        std::unique_ptr<Kovo_BehaviourParams> xBounded = RoundTrip(*xRecord);
        ASSERT_TRUE(xBounded) << iExtra;
        EXPECT_FALSE(static_cast<Kovo_BehaviourParams_BTA_PlayMove const&>(*xBounded).m_bCanBeInterrupted);
    }
    m_pxDescription->m_iReadExtra = 0;
    // Data of a move that is not registered is skipped by its size.
    Tolva_Chunk_Memory_Stream xUnknown(256u);
    WriteRecordStart(xUnknown, 111, 2);
    xUnknown << 0x999u << true << 6u << 1u << static_cast<unsigned short>(2) << false;
    std::unique_ptr<Kovo_BehaviourParams> xUnknownRead = ReadRecord(111, xUnknown);
    ASSERT_TRUE(xUnknownRead);
    EXPECT_EQ(nullptr, static_cast<Kovo_BehaviourParams_BTA_PlayMove const&>(*xUnknownRead).GetMoveData());
    // A size past the bytes left is refused.
    Tolva_Chunk_Memory_Stream xPast(256u);
    WriteRecordStart(xPast, 111, 3);
    xPast << kuMove << true << 5000u << 1u;
    EXPECT_FALSE(ReadRecord(111, xPast));
    // Version 0: the data without flag or size; 1 without the last flag.
    Tolva_Chunk_Memory_Stream xZero(256u);
    WriteRecordStart(xZero, 111, 0);
    xZero << kuMove << 0x55u;
    std::unique_ptr<Kovo_BehaviourParams> xZeroRead = ReadRecord(111, xZero);
    ASSERT_TRUE(xZeroRead);
    EXPECT_EQ(0x55u, WordMove::Word(*static_cast<Kovo_BehaviourParams_BTA_PlayMove const&>(*xZeroRead).GetMoveData()));
    EXPECT_TRUE(xZeroRead->GetUpdateOnFinish());

    // The saved node: version 3 owns what it read; version 1 carries the
    // data without a size.
    Kovo_Behaviour* pxPlay = Make(111, xRecord.get());
    auto const* pxSaved = static_cast<Kovo_Behaviour_BTA_PlayMove const*>(Reload(*pxPlay));
    ASSERT_NE(nullptr, pxSaved);
    ASSERT_NE(nullptr, pxSaved->GetMoveData());
    EXPECT_EQ(0xABCDu, WordMove::Word(*pxSaved->GetMoveData()));
    EXPECT_NE(xRecord->GetMoveData(), pxSaved->GetMoveData());
    Tolva_Chunk_Memory_Stream xOne(256u);
    WriteSavedStart(xOne, 1);
    xOne << kuMove << true << 0x66u;
    auto const* pxOne = static_cast<Kovo_Behaviour_BTA_PlayMove const*>(ReloadFrom(111, xOne));
    ASSERT_NE(nullptr, pxOne);
    EXPECT_EQ(0x66u, WordMove::Word(*pxOne->GetMoveData()));
}

} // namespace kovo_behaviour_bta_playmove_test
