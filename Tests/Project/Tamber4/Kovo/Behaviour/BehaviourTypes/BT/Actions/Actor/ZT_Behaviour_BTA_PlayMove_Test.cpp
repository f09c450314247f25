// The game's play-move record (the move's extra data) and node, and the
// three small actor actions (1023, 1032, 1035).
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayMove.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_PlayMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayerPostGS2.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SetFidgetOverride.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_StopMove.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Move_Registry.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_RecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace zt_behaviour_bta_playmove_test
{
using namespace zt_record_bytes_test;
using Desc = ZT_Move_Desc_AIMoveWithTargetPosAndOri;

// Installs itself for as long as it lives, so a fixture only has to hold one. It knows a single
// current move, whoever the owner is, and notes the orders it gets.
struct World : ZT_FrameworkForms_Neighbours
{
    World() { Install(this); }
    ~World() override { Install(nullptr); }
    bool IsCurrentMove(unsigned int, unsigned int uMove) const override { return uMove == uCurrentMove; }
    void AbortLayerSequence(unsigned int) override { ++uAborts; }
    void SendStopMove(unsigned int uOwner, unsigned int uMove) override { axStops.emplace_back(uOwner, uMove); }
    // Bits add up over calls, so a test sees all the flags set since the fixture was built.
    void SetActorFlags(unsigned int, unsigned int uBits) override { uFlags |= uBits; }
    unsigned int uCurrentMove = 0;
    // Not cleared between cases; the deactivation test checks the sum over its two nodes.
    unsigned int uAborts = 0;
    unsigned int uFlags = 0;
    std::vector<std::pair<unsigned int, unsigned int>> axStops;
};

// gtest constructs the members before SetUp and destroys them after TearDown. The world and the
// brain therefore exist before Kovo_System is initialised and are still there when it shuts down.
class PlayMoveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Kovo_System::Initialise();
        ASSERT_NE(Kovo_System::GetMoveRegistry(), nullptr);
        // Adds the description only when the registry has none under this key, so it is not
        // registered twice. The tests never delete the new object after handing it over.
        if (!Kovo_System::GetMoveRegistry()->GetMoveDescNodeByHash(Desc::kuKey))
            Kovo_System::GetMoveRegistry()->AddMoveDescNode(Desc::kuKey, new Desc());
    }
    void TearDown() override { Kovo_System::Shutdown(); }
    World m_xWorld;
    Kovo_Brain m_xBrain;
};

TEST_F(PlayMoveTest, AMovesExtraDataReadsBackAndAnUnknownMoveRefusesTheRecord)
{
    ZT_BehaviourParams_BTA_PlayMove xWritten;
    xWritten.m_uMoveHash = Desc::kuKey;
    // The description creates the extra data, since its form depends on the move. The cast holds
    // only for the data that this Desc makes.
    auto* pxExtra = static_cast<ZT_AIMoveWithPosAndOriMsgRuntimeData*>(Kovo_System::GetMoveRegistry()->GetMoveDescNodeByHash(Desc::kuKey)->CreateExtraData());
    ASSERT_NE(pxExtra, nullptr);
    // Entry 1 gets a literal vector; the other entries stay as CreateExtraData made them.
    pxExtra->Entry(1) = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(1.0f, 2.0f, 3.0f)), Kovo_MetaValue::kuLiteral);
    // The record takes the raw pointer, and the test does not delete it afterwards.
    xWritten.SetExtraData(pxExtra);
    Bytes const xBytes = RecordOf(xWritten);
    unsigned int uRead = 0;
    {
        ZT_BehaviourParams_BTA_PlayMove xRead;
        ASSERT_TRUE(ReadInto(xRead, xBytes, uRead));
        EXPECT_EQ(uRead, xBytes.size());
        ASSERT_NE(xRead.GetExtraData(), nullptr);
        // Writing what was read gives the same bytes, which shows that the vector in entry 1
        // survived without looking inside.
        EXPECT_EQ(RecordOf(xRead), xBytes);
    }
    {
        // Without extra data of its own the record writes the description's
        // defaults, so that what it writes reads back.
        ZT_BehaviourParams_BTA_PlayMove xBare;
        xBare.m_uMoveHash = Desc::kuKey;
        Bytes const xBareBytes = RecordOf(xBare);
        ZT_BehaviourParams_BTA_PlayMove xRead;
        ASSERT_TRUE(ReadInto(xRead, xBareBytes, uRead));
        EXPECT_EQ(uRead, xBareBytes.size());
    }
    {
        // A later version: the framework's record only.
        ZT_BehaviourParams_BTA_PlayMove xRead;
        ASSERT_TRUE(ReadInto(xRead, WithVersion(xBytes, 1), uRead));
        EXPECT_EQ(xRead.GetExtraData(), nullptr);
        // The bytes of the extra data stay unread and the read still succeeds, unlike the unknown
        // move below.
        EXPECT_LT(uRead, xBytes.size());
    }
    for (unsigned int const uMove : {0u, 0x1234567u})
    {
        // A move without a description: its extra data's length is unknown.
        ZT_BehaviourParams_BTA_PlayMove xUnknown;
        xUnknown.m_uMoveHash = uMove;
        Bytes xOther = RecordOf(xUnknown);
        // These four bytes follow the record, so the refusal comes from the missing description
        // and not from the end of the stream.
        xOther.insert(xOther.end(), {1, 2, 3, 4});
        ZT_BehaviourParams_BTA_PlayMove xRead;
        EXPECT_FALSE(ReadInto(xRead, xOther, uRead)) << uMove;
        EXPECT_EQ(xRead.GetExtraData(), nullptr);
    }
    ZT_BehaviourParams_BTA_PlayMove xCut;
    // The stream ends two bytes early, inside the extra data. The record must then refuse and keep
    // no half-read data.
    EXPECT_FALSE(ReadInto(xCut, Bytes(xBytes.begin(), xBytes.end() - 2), uRead));
    EXPECT_EQ(xCut.GetExtraData(), nullptr);
    // The factory makes the game's record for the framework's number.
    std::unique_ptr<Kovo_BehaviourParams> xMade(ZT_BehaviourTypes::CreateParams(111, 111));
    EXPECT_NE(dynamic_cast<ZT_BehaviourParams_BTA_PlayMove*>(xMade.get()), nullptr);
}

TEST_F(PlayMoveTest, DeactivationAbortsTheLayersSequenceAndStopsItsMoveOnlyWhilePlayed)
{
    ZT_BehaviourParams_BTA_PlayMove xRecord;
    xRecord.m_uMoveHash = Desc::kuKey;
    // With its own move playing, the node sends one stop; with 77 playing it sends none, since
    // that move is not the one it was given. The layer's sequence is aborted both times, which
    // makes the two counted below.
    for (unsigned int const uCurrent : {Desc::kuKey, 77u})
    {
        m_xWorld.axStops.clear();
        m_xWorld.uCurrentMove = uCurrent;
        ZT_Behaviour_BTA_PlayMove xNode(m_xBrain);
        xNode.HandleParams(&xRecord);
        xNode.Deactivate();
        EXPECT_EQ(m_xWorld.axStops.size(), uCurrent == Desc::kuKey ? 1u : 0u);
        if (!m_xWorld.axStops.empty())
        {
            EXPECT_EQ(m_xWorld.axStops[0], std::make_pair(m_xBrain.GetOwnerGuid(), Desc::kuKey));
        }
    }
    EXPECT_EQ(m_xWorld.uAborts, 2u);
    // Saved: u32 0, then the framework's record.
    ZT_Behaviour_BTA_PlayMove xNode(m_xBrain);
    Bytes const xState = RecordOf(xNode);
    ZT_Behaviour_BTA_PlayMove xRead(m_xBrain);
    unsigned int uRead = 0;
    ASSERT_TRUE(ReadInto(xRead, xState, uRead));
    EXPECT_EQ(uRead, xState.size());
}

TEST_F(PlayMoveTest, TheSmallActionsSetTheFlagTheFidgetOverrideAndStopTheNamedMove)
{
    ZT_BehaviourParams_BTA_PlayerPostGS2 xPost;
    ZT_Behaviour_BTA_PlayerPostGS2 xPostNode(m_xBrain);
    xPostNode.HandleParams(&xPost);
    EXPECT_TRUE(xPostNode.Activate());
    EXPECT_EQ(m_xWorld.uFlags, 0x400u);
    EXPECT_FALSE(xPostNode.IsFinished()) << "it runs until the tree ends it";

    // The default fidget record holds none (0xFFFFFFFF); another kind of
    // record answers false without finishing.
    ZT_BehaviourParams_BTA_SetFidgetOverride xFidget;
    EXPECT_EQ(xFidget.m_uFidgetOverride, 0xFFFFFFFFu);
    ZT_Behaviour_BTA_SetFidgetOverride xFidgetNode(m_xBrain);
    xFidgetNode.HandleParams(&xFidget);
    EXPECT_TRUE(xFidgetNode.Activate());
    // Setting the override takes no time, so the node has finished by the end of Activate.
    EXPECT_TRUE(xFidgetNode.IsFinished());
    EXPECT_FALSE(xFidgetNode.HasFailed());
    ZT_Behaviour_BTA_SetFidgetOverride xWrongFidget(m_xBrain);
    // Hands over a record of another type, so the node has to check the kind before it reads
    // m_uFidgetOverride.
    xWrongFidget.HandleParams(&xPost);
    EXPECT_FALSE(xWrongFidget.Activate());
    EXPECT_FALSE(xWrongFidget.IsFinished());

    ZT_BehaviourParams_BTA_StopMove xStop;
    xStop.m_uMoveID = 42;
    // The node is given move 42. With 43 playing it sends no stop, yet it finishes without
    // failing: a move that is not playing is no error.
    for (unsigned int const uCurrent : {42u, 43u})
    {
        m_xWorld.axStops.clear();
        m_xWorld.uCurrentMove = uCurrent;
        ZT_Behaviour_BTA_StopMove xNode(m_xBrain);
        xNode.HandleParams(&xStop);
        xNode.Activate();
        EXPECT_TRUE(xNode.IsFinished());
        EXPECT_FALSE(xNode.HasFailed());
        EXPECT_EQ(m_xWorld.axStops.size(), uCurrent == 42u ? 1u : 0u);
    }
    ZT_Behaviour_BTA_StopMove xWrongStop(m_xBrain);
    xWrongStop.HandleParams(&xPost);
    xWrongStop.Activate();
    // Unlike the fidget node, which neither finishes nor starts on a wrong record, this one
    // reports a failure.
    EXPECT_TRUE(xWrongStop.HasFailed());
}

TEST(ZT_BehaviourParams_BTA_SmallActionsTest, RecordsReadTheirVersionsOnly)
{
    unsigned int uRead = 0;
    ZT_BehaviourParams_BTA_SetFidgetOverride xFidget;
    xFidget.m_uFidgetOverride = 0x1234u;
    Bytes const xFidgetBytes = RecordOf(xFidget);
    // Only version 1 carries the number. Versions 0 and 2 are accepted too, but they keep the
    // default 0xFFFFFFFF and do not use all the bytes.
    for (unsigned int const uVersion : {0u, 1u, 2u})
    {
        ZT_BehaviourParams_BTA_SetFidgetOverride xRead;
        ASSERT_TRUE(ReadInto(xRead, WithVersion(xFidgetBytes, uVersion), uRead));
        EXPECT_EQ(xRead.m_uFidgetOverride, uVersion == 1 ? 0x1234u : 0xFFFFFFFFu) << uVersion;
        EXPECT_EQ(uRead == xFidgetBytes.size(), uVersion == 1) << uVersion;
    }
    ZT_BehaviourParams_BTA_StopMove xStop;
    xStop.m_uMoveID = 9;
    Bytes const xStopBytes = RecordOf(xStop);
    // Here version 0 carries the number; version 1 is accepted and leaves the default 0.
    for (unsigned int const uVersion : {0u, 1u})
    {
        ZT_BehaviourParams_BTA_StopMove xRead;
        ASSERT_TRUE(ReadInto(xRead, WithVersion(xStopBytes, uVersion), uRead));
        EXPECT_EQ(xRead.m_uMoveID, uVersion == 0 ? 9u : 0u) << uVersion;
    }
    ZT_BehaviourParams_BTA_StopMove xCut;
    // One byte short cuts into the record's last value. The read fails and the ID stays 0, not a
    // partly read number.
    EXPECT_FALSE(ReadInto(xCut, Bytes(xStopBytes.begin(), xStopBytes.end() - 1), uRead));
    EXPECT_EQ(xCut.m_uMoveID, 0u);
}
} // namespace zt_behaviour_bta_playmove_test
