// The game's move-to record and node: versions, the final orientation and
// the end stance.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MoveTo.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_MoveTo.h"
#include "Project/Tamber4/Kovo/Behaviour/ZT_BehaviourTypes.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_RecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zt_behaviour_bta_moveto_test
{
using namespace zt_record_bytes_test;
using Record = ZT_BehaviourParams_BTA_MoveTo;
using Node = ZT_Behaviour_BTA_MoveTo;

// The game's fields after the framework's record, cut to a version: 1000
// none, 1001 the orientation, 1002 the normal too, 1003 all.
Bytes CutToVersion(Bytes const& rxFull, unsigned int uVersion, size_t uFrameworkEnd, size_t uOrientationEnd, size_t uNormalEnd)
{
    // The ends are offsets from the start of the record, version word included. A version other
    // than 1000, 1001 or 1002 keeps all the bytes.
    size_t const uEnd = uVersion == 1000 ? uFrameworkEnd : uVersion == 1001 ? uOrientationEnd : uVersion == 1002 ? uNormalEnd : rxFull.size();
    return WithVersion(Bytes(rxFull.begin(), rxFull.begin() + static_cast<long>(uEnd)), uVersion);
}

TEST(ZT_BehaviourParams_BTA_MoveToTest, RecordsReadTheGameFieldsOfTheirVersionAndABareFrameworkRecord)
{
    Record xWritten;
    xWritten.m_bUseOrientation = true;
    xWritten.m_xOrientation = Kovo_MetaValue(Tolva_Any_Type(Tolva_Quat(0.0f, 1.0f, 0.0f, 0.0f)), Kovo_MetaValue::kuLiteral);
    xWritten.m_bUseNormal = true;
    xWritten.m_xNormal = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(1.0f, 0.0f, 0.0f)), Kovo_MetaValue::kuLiteral);
    // Zero differs from the default stance of 2, so a stance that was read can be told from one
    // left alone.
    xWritten.m_xEndStance.iValue = 0;
    xWritten.m_bUseEndStance = true;
    Bytes const xFull = RecordOf(xWritten);
    // The framework's part of a game record is the framework writer's bytes.
    Kovo_BehaviourParams_BTA_MoveTo xFramework;
    Bytes const xBare = RecordOf(xFramework);
    // The game record puts its own 4-byte version word before the framework's record.
    size_t const uBase = 4 + xBare.size();
    // The extra byte is the bool that goes with the value. The normal below is measured the same
    // way, and what remains after it is the end stance and its flag.
    size_t const uOrientationEnd = uBase + RecordOf(xWritten.m_xOrientation).size() + 1;
    size_t const uNormalEnd = uOrientationEnd + RecordOf(xWritten.m_xNormal).size() + 1;
    struct Case
    {
        unsigned int uVersion;
        bool bOrientation, bNormal, bEndStance;
    };
    constexpr Case kaxCases[] = {{1000, false, false, false}, {1001, true, false, false}, {1002, true, true, false}, {1003, true, true, true}};
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        Bytes const xBytes = CutToVersion(xFull, rxCase.uVersion, uBase, uOrientationEnd, uNormalEnd);
        Record xRead;
        unsigned int uRead = 0;
        ASSERT_TRUE(ReadInto(xRead, xBytes, uRead));
        // Consuming exactly the cut length shows that the reader neither runs past an older record
        // nor leaves part of it in the stream.
        EXPECT_EQ(uRead, xBytes.size());
        EXPECT_EQ(xRead.m_bUseOrientation, rxCase.bOrientation);
        EXPECT_EQ(xRead.m_bUseNormal, rxCase.bNormal);
        EXPECT_EQ(xRead.m_bUseEndStance, rxCase.bEndStance);
        EXPECT_EQ(xRead.m_xEndStance.iValue, rxCase.bEndStance ? 0 : 2);
    }
    // A bare framework record (first word below 1000), a later game version
    // (the framework record only) and a cut one.
    Record xBareRead;
    unsigned int uRead = 0;
    ASSERT_TRUE(ReadInto(xBareRead, xBare, uRead));
    EXPECT_EQ(uRead, xBare.size());
    EXPECT_FALSE(xBareRead.m_bUseOrientation);
    Record xNewer;
    ASSERT_TRUE(ReadInto(xNewer, WithVersion(xFull, 1004), uRead));
    // Reading stops after the version word and the framework part, so the game fields stay unread
    // in the stream although the call succeeds.
    EXPECT_EQ(uRead, uBase);
    EXPECT_FALSE(xNewer.m_bUseEndStance);
    Record xCut;
    // The missing byte is the end stance's flag, the last one written. The orientation before it
    // is intact, yet it is not applied, so a failed read leaves no half-filled record.
    EXPECT_FALSE(ReadInto(xCut, Bytes(xFull.begin(), xFull.end() - 1), uRead));
    EXPECT_FALSE(xCut.m_bUseOrientation) << "a cut record keeps its defaults";
}

TEST(ZT_BehaviourParams_BTA_MoveToTest, TheFactoryMakesTheGamesRecordForMoveTo)
{
    // The factory returns a raw pointer that the caller owns. The cast below gives null if the
    // framework's record was made instead of the game's.
    std::unique_ptr<Kovo_BehaviourParams> xMade(ZT_BehaviourTypes::CreateParams(107, 107));
    EXPECT_NE(dynamic_cast<Record*>(xMade.get()), nullptr);
}

TEST(ZT_BehaviourParams_BTA_MoveToTest, AnEndStanceThatIsNoActorStanceIsNotHandedOver)
{
    // The first two have the right enum type but values outside the stances, above and below. The
    // third has a value that is valid elsewhere, 1, under a different enum type, so both parts
    // must be checked.
    Tolva_Enum_Wrapper const axBad[] = {{4, Record::kuStanceEnumType}, {-1, Record::kuStanceEnumType}, {1, 0xDEADBEEFu}};
    for (Tolva_Enum_Wrapper const& rxBad : axBad)
    {
        Record xWritten;
        xWritten.m_xEndStance = rxBad;
        xWritten.m_bUseEndStance = true;
        Record xRead;
        unsigned int uRead = 0;
        Bytes const xBytes = RecordOf(xWritten);
        // A bad stance does not fail the load. The record is consumed to its end, and just the
        // stance is dropped: its flag goes false and its value stays at the default 2.
        ASSERT_TRUE(ReadInto(xRead, xBytes, uRead));
        EXPECT_EQ(uRead, xBytes.size());
        EXPECT_FALSE(xRead.m_bUseEndStance);
        EXPECT_EQ(xRead.m_xEndStance.iValue, 2);
    }
}

TEST(ZT_Behaviour_BTA_MoveToTest, ActivationTakesTheOrientationAndEndStanceAndFailsOnAnUnresolvedOne)
{
    Kovo_Brain xBrain;
    Record xRecord;
    // A literal destination resolves without the blackboard, so the outcome of activation below
    // depends on the orientation fields alone.
    xRecord.m_xDestination = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(5.0f, 0.0f, 0.0f)), Kovo_MetaValue::kuLiteral);
    {
        // Version 1000's record: neither.
        Node xNode(xBrain);
        // Parameters are handed over before activation, which is where they are resolved. Each
        // case uses a new node so that nothing carries over from the one before.
        xNode.HandleParams(&xRecord);
        xNode.Activate();
        EXPECT_FALSE(xNode.HasOrientation());
        EXPECT_FALSE(xNode.GetUseEndStance());
    }
    xRecord.m_bUseNormal = true;
    xRecord.m_xNormal = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(0.0f, 0.0f, 1.0f)), Kovo_MetaValue::kuLiteral);
    xRecord.m_xEndStance.iValue = 1;
    xRecord.m_bUseEndStance = true;
    {
        Node xNode(xBrain);
        xNode.HandleParams(&xRecord);
        xNode.Activate();
        // The normal alone is enough to give the node an orientation, as m_bUseOrientation is
        // still false here.
        EXPECT_TRUE(xNode.HasOrientation());
        EXPECT_TRUE(xNode.GetUseEndStance());
        EXPECT_EQ(xNode.GetEndStance(), 1);
    }
    xRecord.m_bUseOrientation = true;  // an unset blackboard variable
    {
        Node xNode(xBrain);
        xNode.HandleParams(&xRecord);
        // The valid normal from the previous case is still set, but it does not stand in for an
        // orientation that was asked for and cannot be resolved.
        EXPECT_FALSE(xNode.Activate());
    }
}

TEST(ZT_Behaviour_BTA_MoveToTest, SavedStateReadsByVersionAndRefusesADamagedEndStance)
{
    Kovo_Brain xBrain;
    Node xWritten(xBrain);
    Bytes const xFull = RecordOf(xWritten);
    Bytes const xFramework = RecordOf(Kovo_Behaviour_BTA_MoveTo(xBrain));
    unsigned int uRead = 0;
    {
        Node xRead(xBrain);
        ASSERT_TRUE(ReadInto(xRead, xFull, uRead));
        EXPECT_EQ(uRead, xFull.size());
        // Writing the loaded node again must give the same bytes, which also covers fields that
        // have no getter checked here.
        EXPECT_EQ(RecordOf(xRead), xFull);
        Node xBare(xBrain);
        ASSERT_TRUE(ReadInto(xBare, xFramework, uRead));
        EXPECT_EQ(uRead, xFramework.size()) << "a framework record alone";
        Node xV1000(xBrain);
        // Keeps the 4-byte version word and the framework's part, which is all that a version 1000
        // node record holds.
        Bytes const xOld = WithVersion(Bytes(xFull.begin(), xFull.begin() + 4 + static_cast<long>(xFramework.size())), 1000);
        ASSERT_TRUE(ReadInto(xV1000, xOld, uRead));
        EXPECT_EQ(uRead, xOld.size());
        EXPECT_FALSE(xV1000.HasOrientation());
        Node xNewer(xBrain);
        // The node's versions are numbered apart from the parameter record's: 1003 is the newest
        // there but already too new here. The node also stops after 4 bytes, where the parameter
        // record goes on to read the framework part.
        ASSERT_TRUE(ReadInto(xNewer, WithVersion(xFull, 1003), uRead));
        EXPECT_EQ(uRead, 4u) << "a later version: its word alone";
    }
    Bytes xBad = xFull;
    int const iStance = 9;
    // The record ends with a 4-byte stance and a 1-byte flag, so the stance starts 5 bytes before
    // the end. Copying bytes avoids writing an int through a pointer that may not be aligned.
    std::memcpy(xBad.data() + xBad.size() - 5, &iStance, 4);
    // Sets the use flag, so that the record asks for stance 9. Unlike the parameter record, which
    // drops a bad stance and loads, the node fails the read.
    xBad.back() = 1;
    Node xRead(xBrain);
    EXPECT_FALSE(ReadInto(xRead, xBad, uRead));
    EXPECT_FALSE(xRead.GetUseEndStance());
}
} // namespace zt_behaviour_bta_moveto_test
