/*
 * Writes actor brains to bytes and reads them back, and checks which fields return, which records
 * are refused and what loading does afterwards. Most tests go through Written and Read, where a
 * read counts as good only if it also uses up every byte. Records of older versions, or with bad
 * values, are built from FreshFields by changing single fields and passing them to R::Record with
 * a version. Tests that need behaviour trees start Kovo_System first and shut their brains down
 * before resetting it. Tests that look at console lines start the console, clear its store before
 * each case and shut it down at the end.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Managers/Kovo_Behaviour_BTM_Base.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Tests/Fuzz/Support/Tolva_FuzzActorBrainRecord.h"
#include "Tests/Fuzz/Support/Tolva_FuzzRecordBytes.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kovo_project_brain_record_test
{
namespace R = Tolva_FuzzActorBrainRecord;
using Bytes = R::Bytes;
// Shared by the owner below and the cover peek record in FreshFields, so that a built record
// carries the same owner guid as the brain that reads it.
constexpr unsigned int kuOwner = 61;

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    unsigned int GetOwnerGuid() const override { return kuOwner; }
};

// A brain that is on a gamescene (so it may lock nodes).
class Brain : public Kovo_Project_Brain
{
public:
    using Kovo_Project_Brain::Kovo_Project_Brain;
    bool IsOnGamescene() const override { return true; }
};

// The brain is const here, yet writing can change what hangs below it: with the no-tree flag set,
// idle references lose the trees they built.
Bytes Written(Kovo_Project_Brain const& rxBrain) { return Tolva_FuzzRecordBytes(rxBrain); }

// True only if the brain accepts the record and leaves no byte over. A reader that skips a field
// at the end of the record therefore fails here, even if every value it did take is right.
bool Read(Kovo_Project_Brain& rxBrain, Bytes const& rxBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    return rxBrain.ReadFromChunkStream(xIn) && xIn.GetBytesLeft() == 0;
}

// The nested records of a brain that has run nothing.
R::Fields FreshFields()
{
    // Each nested record comes from the writer of its own type, run on a new object, so it keeps
    // the layout that type reads whatever version the outer record is given.
    R::Fields xFields;
    Kovo_Brain xBare;
    xFields.xFramework = Tolva_FuzzRecordBytes(xBare);
    xFields.xCoverPeek = Tolva_FuzzRecordBytes(ZT_Behaviour_Helper_CoverPeek(kuOwner));
    xFields.xTacticalRoute = Tolva_FuzzRecordBytes(ZT_TacticalNavData());
    return xFields;
}

// One brain to write and one to read, both with the same owner. The owner is declared first
// because both are given its address, and so it is also destroyed last.
class Kovo_Project_BrainRecordTest : public testing::Test
{
protected:
    Owner m_xOwner;
    Brain m_xBrain{&m_xOwner};
    Brain m_xRead{&m_xOwner};
};

TEST_F(Kovo_Project_BrainRecordTest, ARecordReadBackRestoresEveryFieldWithTheLockedNodesReversed)
{
    Brain& b = m_xBrain;
    b.SetAlertState(Kovo_Project_Brain::kuAlertAlerted);
    b.MarkWasAlerted();
    b.SetKnownLKPState(5515, 3);
    b.SetKnownLKPState(7000, 1);
    b.SetTurretToMountGuid(9040, true);
    b.SetCurrentSniperPointGuid(8500);
    // Moves the miss counts off their starting values. The checks compare them with the writing
    // brain and not with fixed numbers.
    b.DecrementNumCurrentMisses();
    b.SetFidgetOverride(0xABCDu);
    for (unsigned int uNode : {301u, 302u, 303u})
        b.SetLockedNode(uNode);
    b.RegisterDelayedVisualEvent(5515, Tolva_Vector_3(1.0f, 2.0f, 3.0f), 0.5f);
    b.GetStoredValues() = {7u, 8u, 9.5f, 10.5f};
    b.SetChargeAllowed(true);
    // A reference into the brain, so the assignment below fills the brain's own memory, and the
    // later comparison of the salutes reads it there.
    Kovo_Project_Brain::PatrolMemory& rxPatrol = b.GetPatrolMemory();
    rxPatrol = {2, 8100u, true, true, 8200u, {{8200u, 4.5f}, {8201u, 6.0f}}};
    b.SetVehicleThreat(9300, 9301, Tolva_Vector_3(4.0f, 0.0f, 6.0f), 12.5f, true);
    b.SetPitchLookAhead(0.25f);
    b.SetDangerZoneGuid(8900);
    b.SetVIPFollower(true);
    b.GetCoverPeekHelper().peekTimer = 2.5f;
    ZT_TacticalNavData& rxRoute = b.GetTacticalNavData();
    rxRoute.uStartNode = 7100;
    rxRoute.uEndNode = 7103;
    rxRoute.iIndex = 1;
    rxRoute.xRoute = {7100, 7101, 7103};
    // The count is a field of its own beside the route and has to agree with its three entries.
    rxRoute.iCount = 3;

    Bytes const xBytes = Written(b);
    ASSERT_TRUE(Read(m_xRead, xBytes));
    Brain const& r = m_xRead;
    EXPECT_EQ(r.GetAlertState(), Kovo_Project_Brain::kuAlertAlerted);
    EXPECT_TRUE(r.WasAlerted());
    EXPECT_EQ(r.GetKnownLKPStates(), (std::map<unsigned int, unsigned int>{{5515, 3}, {7000, 1}}));
    EXPECT_EQ(r.GetTurretToMountGuid(), 9040u);
    EXPECT_TRUE(r.IsMountingTurret());
    EXPECT_EQ(r.GetCurrentSniperPointGuid(), 8500u);
    // The writing brain was given a single sniper point; after reading, both the current and the
    // previous point are that one.
    EXPECT_EQ(r.GetPreviousSniperPointGuid(), 8500u) << "the previous point is the current one read";
    EXPECT_EQ(r.GetCurrentMisses(), b.GetCurrentMisses());
    EXPECT_EQ(r.GetNumMisses(), b.GetNumMisses());
    EXPECT_EQ(r.GetFidgetOverride(), 0xABCDu);
    // The list read back is the written one from last to first: 301, 302, 303 would return as 303,
    // 302, 301.
    std::vector<unsigned int> axReversed = b.GetLockedNodes();
    std::reverse(axReversed.begin(), axReversed.end());
    EXPECT_EQ(r.GetLockedNodes(), axReversed);
    EXPECT_TRUE(r.HasDelayedVisualEvent());
    EXPECT_EQ(r.GetDelayedVisualEventTarget(), 5515u);
    EXPECT_EQ(r.GetDelayedVisualEventDue(), b.GetDelayedVisualEventDue());
    EXPECT_EQ(r.GetStoredValues().uSecond, 8u);
    EXPECT_EQ(r.GetStoredValues().fFourth, 10.5f);
    EXPECT_TRUE(r.IsChargeAllowed());
    EXPECT_EQ(r.GetPatrolMemory().uSavedNode, 8100u);
    EXPECT_TRUE(r.GetPatrolMemory().bUsingAttractor);
    EXPECT_EQ(r.GetPatrolMemory().axSalutes, rxPatrol.axSalutes);
    EXPECT_EQ(r.GetVehicleThreatSpline(), 9301u);
    EXPECT_EQ(r.GetVehicleThreatDistance(), 12.5f);
    EXPECT_TRUE(r.IsVehicleThreatPending());
    EXPECT_EQ(r.GetPitchLookAhead(), 0.25f);
    EXPECT_EQ(r.GetDangerZoneGuid(), 8900u);
    EXPECT_TRUE(r.IsVIPFollower());
    EXPECT_EQ(r.GetCoverPeekHelper().peekTimer, 2.5f);
    EXPECT_EQ(r.GetTacticalNavData().xRoute, rxRoute.xRoute);
    EXPECT_EQ(r.GetTacticalNavData().iIndex, 1);
    // Read once more, the locked nodes are back in their order: the bytes too.
    Brain xAgain(&m_xOwner);
    // The second reading turns the locked nodes round again. Comparing the bytes of the first copy
    // would fail on their order alone.
    ASSERT_TRUE(Read(xAgain, Written(r)));
    // Equal bytes also cover what is not compared field by field above, such as the first and
    // third stored values.
    EXPECT_EQ(Written(xAgain), xBytes);
}

// A brain that has made its static behaviours (movement, aiming and
// firing, weapon change) writes each one's record; the brain reading it
// makes them again and takes their records back.
TEST_F(Kovo_Project_BrainRecordTest, TheStaticBehavioursAreSavedAndMadeAgainOnReading)
{
    m_xBrain.CreateStaticBehaviours();
    ASSERT_NE(m_xBrain.GetAimingAndFiringBehaviour(), nullptr);
    ASSERT_NE(m_xBrain.GetChangeWeaponBehaviour(), nullptr);
    // The reading brain starts without a weapon change behaviour, so the one found afterwards was
    // made by the reading.
    ASSERT_EQ(m_xRead.GetChangeWeaponBehaviour(), nullptr);
    Bytes const xBytes = Written(m_xBrain);
    EXPECT_GT(xBytes.size(), Written(Brain(&m_xOwner)).size()) << "the static behaviours' records are in it";
    ASSERT_TRUE(Read(m_xRead, xBytes));
    EXPECT_NE(m_xRead.GetAimingAndFiringBehaviour(), nullptr);
    EXPECT_NE(m_xRead.GetChangeWeaponBehaviour(), nullptr);
    // One reading is enough for equal bytes here, as no nodes are locked whose order could turn
    // round.
    EXPECT_EQ(Written(m_xRead), xBytes);
}

// Each version takes a field only from the version that brought it.
TEST_F(Kovo_Project_BrainRecordTest, OlderVersionsReadTheFieldsTheyCarried)
{
    // One row for each version, with what should arrive from it. The rows sit on both sides of the
    // changes: known states are missing at 29 and there at 30, but their values read as 0 until
    // 33, when target 5515 gets its 3.
    struct Case
    {
        unsigned int uVersion;
        bool bSniper;       // sniper point and misses read
        bool bAlert;        // alert state, turret and was-alerted read
        unsigned int uKnown; // known states read
        int iKnownState;    // the state of target 5515 when read
        bool bLocked;
    };
    Case const axCases[] = {
        {1, false, false, 0, 0, false},  {3, false, false, 0, 0, false},  {10, true, false, 0, 0, false},
        {12, true, true, 0, 0, true},    {27, true, true, 0, 0, true},    {29, true, true, 0, 0, true},
        {30, true, true, 2, 0, true},    {31, true, true, 2, 0, true},    {32, true, true, 2, 0, true},
        {33, true, true, 2, 3, true},    {45, true, true, 2, 3, true},    {52, true, true, 2, 3, true},
        {53, true, true, 2, 3, true},    {54, true, true, 2, 3, true},    {55, true, true, 2, 3, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE("version " + std::to_string(c.uVersion));
        // Every version is given the same values, so a difference between rows comes from the
        // version alone.
        R::Fields f = FreshFields();
        f.uSniperPoint = 8500;
        f.uMisses = 5;
        f.iAlertState = 2;
        f.uTurret = 9040;
        f.axKnown = {{5515, 3}, {7000, 1}};
        f.auLocked = {301, 302};
        f.uInitialTree = 0xA1u;
        Brain xBrain(&m_xOwner);
        // Since Read wants every byte used, a version read with the wrong layout fails here even
        // where none of the checks below looks at the field.
        ASSERT_TRUE(Read(xBrain, R::Record(c.uVersion, f)));
        // 999 is what the getter gives when no point came with the record; the turret below and
        // the delayed event's target use the same number for none.
        EXPECT_EQ(xBrain.GetCurrentSniperPointGuid(), c.bSniper ? 8500u : 999u);
        // Versions without the misses leave the count of a new brain, so the expected number is
        // asked of one.
        EXPECT_EQ(xBrain.GetNumMisses(), c.bSniper ? 5u : Brain(&m_xOwner).GetNumMisses());
        EXPECT_EQ(xBrain.GetAlertState(), c.bAlert ? 2u : 0u);
        EXPECT_EQ(xBrain.GetTurretToMountGuid(), c.bAlert ? 9040u : 999u);
        // Within the rows that read the alert state, version 12 does not bring the was-alerted
        // mark and version 27 does.
        EXPECT_EQ(xBrain.WasAlerted(), c.bAlert && c.uVersion >= 13);
        EXPECT_EQ(xBrain.GetKnownLKPStates().size(), c.uKnown);
        if (c.uKnown)
            EXPECT_EQ(xBrain.GetKnownLKPStates().at(5515), static_cast<unsigned int>(c.iKnownState));
        EXPECT_EQ(xBrain.GetNumLockedNodes(), c.bLocked ? 2u : 0u);
        // The one field here that goes away with newer versions: the row for version 1 reads it,
        // the rows from 3 on do not.
        EXPECT_EQ(xBrain.GetInitialTreeHash(), c.uVersion < 3 ? 0xA1u : 0u);
        // The whole condition is settled before the question mark, so versions 1 to 3 expect 0 and
        // all later rows expect 2.
        EXPECT_EQ(xBrain.GetModeValue(), c.uVersion == 1 || (c.uVersion >= 2 && c.uVersion <= 3) ? 0u : 2u);
    }
}

// Refused: versions 0 and 56, every cut of a whole record, counts past the
// bytes left, a knowledge update phase or slot out of range, a look or body
// forward not of unit length or not finite, a body flag past 1; a delayed
// visual event of another version keeps its defaults.
TEST_F(Kovo_Project_BrainRecordTest, DamagedRecordsAreRefusedAndAnOddEventKeepsItsDefaults)
{
    // Fills the lists, the event and the later fields with valid values. The cases below copy this
    // and spoil a single thing, so a refusal can be put down to it.
    R::Fields f = FreshFields();
    f.axKnown = {{5515, 3}};
    f.auLocked = {301};
    f.bDelayedEvent = true;
    f.uDelayedTarget = 5515;
    f.fDelayedDue = 4.0f;
    f.axSalutes = {{8200u, 1.0f}};
    f.fKnowledgeSinceLast = 0.25f;
    f.ucKnowledgeRequested = 1;
    f.iKnowledgeSlot = 2;
    f.ucBodyForward = 1;
    Bytes const xWhole = R::Record(55, f);
    // Shows that the undamaged record is accepted; without this, the refusals below would prove
    // nothing.
    ASSERT_TRUE(Read(m_xRead, xWhole));
    for (unsigned int uVersion : {0u, 56u})
    {
        Bytes xOther = xWhole;
        // The version is the first word of the record, so it can be swapped in place with all
        // other bytes left as they are.
        std::memcpy(xOther.data(), &uVersion, 4);
        EXPECT_FALSE(Read(m_xRead, xOther)) << uVersion;
    }
    // Tries each length from 0 bytes to one short of the whole, with a new brain each time so that
    // no cut starts from what an earlier one left behind.
    for (size_t uCut = 0; uCut < xWhole.size(); ++uCut)
    {
        Brain xBrain(&m_xOwner);
        EXPECT_FALSE(Read(xBrain, Bytes(xWhole.begin(), xWhole.begin() + static_cast<long>(uCut)))) << uCut << " bytes";
    }
    // The known-state count is the first word after the framework record's
    // and the words before it; a count no record could hold is refused.
    R::Fields xHuge = f;
    // Two records that differ only in their known states, none against one. Their first differing
    // byte is the low byte of the count, 0 against 1, and that gives its offset without knowing
    // the layout before it.
    xHuge.axKnown.clear();
    Bytes xCounted = R::Record(52, xHuge);
    Bytes const xMarker = R::Record(52, f);
    size_t uCount = 0;
    while (uCount < xCounted.size() && xCounted[uCount] == xMarker[uCount])
        ++uCount;
    // The two records must differ, and the four bytes patched below must lie inside the vector.
    ASSERT_LT(uCount + 4, xCounted.size());
    // This is 1073741824 entries. Multiplied by 4 or 8 bytes in 32-bit arithmetic it wraps to 0,
    // so such a product would not show that the count is too large.
    unsigned int const uTooMany = 0x40000000u;
    std::memcpy(xCounted.data() + uCount, &uTooMany, 4);
    EXPECT_FALSE(Read(m_xRead, xCounted));
    struct Phase
    {
        float fSinceLast;
        unsigned char ucRequested;
    };
    Tolva_CommandConsole::EarlyInitialise();
    // Three bad times and then a good time with a bad flag: below zero, not a number, too long,
    // and a requested byte of 2. NaN needs its own row because it compares false with both ends of
    // a range.
    for (Phase const& c : {Phase{-0.25f, 0}, Phase{std::nanf(""), 0}, Phase{2.0e6f, 0}, Phase{0.25f, 2}})
    {
        // Emptied for each case, so that the line found below was written by this reading and not
        // by the one before.
        Tolva_CommandConsole_TestSupport::ClearStore();
        R::Fields xBad = f;
        xBad.fKnowledgeSinceLast = c.fSinceLast;
        xBad.ucKnowledgeRequested = c.ucRequested;
        Brain xBrain(&m_xOwner);
        EXPECT_FALSE(Read(xBrain, R::Record(53, xBad))) << c.fSinceLast << " s, requested " << int(c.ucRequested);
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Actor brain record: knowledge update phase out of range"))
            << c.fSinceLast;
    }
    // One slot below the range and one above it; slot 2, which the undamaged record carries, is
    // accepted.
    for (int const iSlot : {-2, 4096})
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        R::Fields xBad = f;
        xBad.iKnowledgeSlot = iSlot;
        Brain xBrain(&m_xOwner);
        EXPECT_FALSE(Read(xBrain, R::Record(54, xBad))) << iSlot;
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Actor brain record: knowledge update slot")) << iSlot;
    }
    struct Look
    {
        float fLookX;
        unsigned char ucBody;
        float fBodyX;
    };
    // Only the x components are replaced, the others stay as in the good record. The first two
    // rows spoil the look, the third has a body flag of 2, and the last two spoil the body forward
    // while its flag is 1.
    for (Look const& c : {Look{0.5f, 1, 0.0f}, Look{std::nanf(""), 0, 0.0f}, Look{0.0f, 2, 0.0f}, Look{0.0f, 1, 1.0f},
                          Look{0.0f, 1, std::nanf("")}})
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        R::Fields xBad = f;
        xBad.afLook[0] = c.fLookX;
        xBad.ucBodyForward = c.ucBody;
        xBad.afBodyForward[0] = c.fBodyX;
        Brain xBrain(&m_xOwner);
        EXPECT_FALSE(Read(xBrain, R::Record(55, xBad))) << c.fLookX << ", " << int(c.ucBody) << ", " << c.fBodyX;
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Actor brain record: look")) << c.fLookX;
    }
    Tolva_CommandConsole::Shutdown();

    // An event of version 2: its word, and none of the fields after it.
    R::Fields const xPlain = FreshFields();
    Bytes const xNoEvent = R::Record(52, xPlain);
    Bytes xTail;
    // The tail starts at the delayed event's flag byte. Cutting its length off the end of the
    // whole record leaves exactly what comes before the event.
    R::AppendTail(xTail, 52, xPlain);
    Bytes xOddBytes(xNoEvent.begin(), xNoEvent.end() - static_cast<long>(xTail.size()));
    // Raises the flag and follows it with a version word of 2, then continues with the old tail
    // minus its first byte, the flag replaced here. The reader has to go straight on after the
    // version word, or the rest of the record is out of step.
    xOddBytes.push_back(1);
    R::Append(xOddBytes, 2u);
    xOddBytes.insert(xOddBytes.end(), xTail.begin() + 1, xTail.end());
    Brain xBrain(&m_xOwner);
    // Gives the brain an event of its own beforehand, so that 999 and 0 below show that target
    // 7000 and its due time were put back to the defaults and not just left alone.
    xBrain.RegisterDelayedVisualEvent(7000, Tolva_Vector_3(5.0f, 0.0f, 0.0f), 1.0f);
    ASSERT_TRUE(Read(xBrain, xOddBytes));
    // The flag itself comes from the record and stays raised, though the event behind it has only
    // default values.
    EXPECT_TRUE(xBrain.HasDelayedVisualEvent());
    EXPECT_EQ(xBrain.GetDelayedVisualEventTarget(), 999u);
    EXPECT_EQ(xBrain.GetDelayedVisualEventDue(), 0.0f);
}

// With the brain flag the current tree is written as 0; a saved current
// tree is pushed only when it still exists and no stack came back.
TEST_F(Kovo_Project_BrainRecordTest, TheCurrentTreeIsWrittenAndPushedByItsRules)
{
    // The tree system has to be running before a tree is added to it and pushed by its hash.
    Kovo_System::Initialise();
    Kovo_BehaviourTree* pxTree = new Kovo_BehaviourTree(0xA1u);
    pxTree->AdoptNodes(Kovo_BehaviourParams::Create(1, 1073));
    ASSERT_TRUE(Kovo_BehaviourTree_System::AddBT(pxTree));
    ASSERT_NE(m_xBrain.CreateAndPushBehaviourTree(0xA1u, false), nullptr);
    Bytes const xWithTree = Written(m_xBrain);
    // The same brain is written twice with only this flag changed. The sizes match because the
    // word stays in the record and just its value becomes 0.
    m_xBrain.SetNoTreeInRecord(true);
    Bytes const xWithout = Written(m_xBrain);
    ASSERT_EQ(xWithTree.size(), xWithout.size());
    size_t uAt = 0;
    // Walks to the first byte that differs, which is the low byte of the tree's word: 0xA1 in one
    // record and 0 in the other.
    while (uAt < xWithTree.size() && xWithTree[uAt] == xWithout[uAt])
        ++uAt;
    ASSERT_LE(uAt + 4, xWithTree.size());
    // Both start at 1, so that the 0 expected of the flagged record can only come from its bytes.
    unsigned int uWritten = 1, uFlagged = 1;
    std::memcpy(&uWritten, xWithTree.data() + uAt, 4);
    std::memcpy(&uFlagged, xWithout.data() + uAt, 4);
    EXPECT_EQ(uWritten, 0xA1u);
    EXPECT_EQ(uFlagged, 0u);

    struct Case
    {
        unsigned int uTree;
        unsigned int uPushed;
    };
    // A tree that was added, one that never was, and none. All three records are accepted: a hash
    // with no tree behind it leaves the brain without a behaviour and is no reason to refuse.
    for (Case const c : {Case{0xA1u, 0xA1u}, Case{0xDDu, 0u}, Case{0u, 0u}})
    {
        R::Fields f = FreshFields();
        f.uCurrentTree = c.uTree;
        Brain xBrain(&m_xOwner);
        ASSERT_TRUE(Read(xBrain, R::Record(52, f))) << c.uTree;
        EXPECT_EQ(xBrain.GetTopBehaviour() ? xBrain.GetTopBehaviour()->GetBTHashID() : 0u, c.uPushed) << c.uTree;
        // Each brain gives its tree up while the system is still running; the same holds for
        // m_xBrain, which is shut down before the reset.
        xBrain.Shutdown();
    }
    m_xBrain.Shutdown();
    Kovo_System::Reset();
    Kovo_System::Shutdown();
}

// A brain whose record carries no tree drops the trees its idle
// references built, in every tree of its stack, before it is written; a
// brain that writes its tree keeps them.
TEST_F(Kovo_Project_BrainRecordTest, IdleReferencesDropTheirTreesWhenNoTreeIsWritten)
{
    Kovo_System::Initialise();
    struct Stacked
    {
        Kovo_Behaviour* pxReference;
    };
    // Builds and pushes root, reference, built tree and one more node below that, each the only
    // child of the one before. The reference is handed back because its children are what the test
    // counts.
    auto const Push = [this]() {
        Kovo_Behaviour* const pxRoot = m_xBrain.CreateBehaviour(Kovo_Behaviour_BTM_Serial::kuTypeID);
        Kovo_Behaviour* const pxReference = m_xBrain.CreateBehaviour(Kovo_Behaviour_BTM_Reference::kuTypeID);
        Kovo_Behaviour* const pxBuilt = m_xBrain.CreateBehaviour(Kovo_Behaviour_BTM_Serial::kuTypeID);
        EXPECT_TRUE(pxRoot && pxReference && pxBuilt);
        pxRoot->LinkChild(pxReference);
        pxReference->LinkChild(pxBuilt);
        pxBuilt->LinkChild(m_xBrain.CreateBehaviour(Kovo_Behaviour_BTM_Serial::kuTypeID));
        EXPECT_TRUE(m_xBrain.PushBehaviour(pxRoot, false));
        return Stacked{pxReference};
    };
    Stacked const xLower = Push();
    Stacked const xTop = Push();
    ASSERT_EQ(m_xBrain.GetNumStackedBehaviours(), 2u);
    // Nothing has been run, so the references are idle, which is the condition for dropping their
    // trees.
    ASSERT_FALSE(xLower.pxReference->IsActive());
    // Written for its effect on the brain; the bytes are not needed here.
    Written(m_xBrain);
    // The count takes in the whole subtree: the built node and the node below it make 2, though
    // the reference has a single direct child.
    EXPECT_EQ(xLower.pxReference->GetNumChildren(false), 2u) << "the tree is written: nothing dropped";
    EXPECT_EQ(xTop.pxReference->GetNumChildren(false), 2u);
    Bytes const xWithTrees = Written(m_xBrain);
    m_xBrain.SetNoTreeInRecord(true);
    Bytes const xWithout = Written(m_xBrain);
    EXPECT_EQ(xLower.pxReference->GetNumChildren(false), 0u) << "below the top too";
    // Both references are still there and can be asked; what was dropped is the part below them.
    EXPECT_EQ(xTop.pxReference->GetNumChildren(false), 0u);
    EXPECT_LT(xWithout.size(), xWithTrees.size());
    m_xBrain.Shutdown();
    Kovo_System::Reset();
    Kovo_System::Shutdown();
}

// After loading, the physics type the record kept goes back on the owner
// while a behaviour holds a changed type; without one it waits.
TEST_F(Kovo_Project_BrainRecordTest, AfterLoadingTheKeptPhysicsTypeGoesBackWhileATypeIsHeld)
{
    // Keeps every type it is told to take, so the test sees how often the call came as well as
    // with what value.
    class PhysicsOwner : public Owner
    {
    public:
        void SetPhysicsObjectType(int iType) override { m_aiSet.push_back(iType); }
        std::vector<int> m_aiSet;
    };
    for (bool const bHeld : {true, false})
    {
        SCOPED_TRACE(bHeld ? "a type held" : "none held");
        R::Fields f = FreshFields();
        // A plain framework brain supplies the stack of held types, which is part of the framework
        // record nested in the actor brain's.
        Kovo_Brain xFramework;
        if (bHeld)
            ASSERT_TRUE(xFramework.PushOwnerPhysicsObjectType(3));
        f.xFramework = Tolva_FuzzRecordBytes(xFramework);
        // Differs from the 3 that was pushed, so the value reaching the owner shows that the kept
        // type is used and not the one on the stack.
        f.iPhysicsType = 1;
        PhysicsOwner xOwner;
        Brain xBrain(&xOwner);
        ASSERT_TRUE(Read(xBrain, R::Record(52, f)));
        ASSERT_EQ(xBrain.GetNumPushedPhysicsObjectTypes(), bHeld ? 1u : 0u);
        ASSERT_EQ(xBrain.GetPendingPhysicsObjectType(), 1);
        xBrain.PostLoadInitialise();
        // Exactly one call with 1 if a type is held, and no call at all otherwise.
        EXPECT_EQ(xOwner.m_aiSet, bHeld ? std::vector<int>{1} : std::vector<int>{});
        // -1 means that nothing is waiting. The kept type is used up once it is set, and stays at
        // 1 while no behaviour holds a type.
        EXPECT_EQ(xBrain.GetPendingPhysicsObjectType(), bHeld ? -1 : 1);
    }
}

// Pushes and pops keep the type now on top for the record: the pushed one,
// the one below it after a pop, none once the stack is empty.
TEST_F(Kovo_Project_BrainRecordTest, ThePhysicsTypeOnTopIsKeptForSaving)
{
    // Holds a type of its own, 4 at the start, so that the pops have something to go back to.
    class PhysicsOwner : public Owner
    {
    public:
        void GetPhysicsObjectType(int& riType) const override { riType = m_iType; }
        void SetPhysicsObjectType(int iType) override { m_iType = iType; }
        int m_iType = 4;
    } xOwner;
    Brain xBrain(&xOwner);
    EXPECT_EQ(xBrain.GetPendingPhysicsObjectType(), -1);
    ASSERT_TRUE(xBrain.PushOwnerPhysicsObjectType(3));
    EXPECT_EQ(xBrain.GetPendingPhysicsObjectType(), 3);
    ASSERT_TRUE(xBrain.PushOwnerPhysicsObjectType(5));
    EXPECT_EQ(xBrain.GetPendingPhysicsObjectType(), 5);
    xBrain.PopOwnerPhysicsObjectType();
    EXPECT_EQ(xBrain.GetPendingPhysicsObjectType(), 3);
    xBrain.PopOwnerPhysicsObjectType();
    // The stack is empty, so there is nothing to keep for the record; the 4 the owner is back on
    // is its own type and not a pushed one.
    EXPECT_EQ(xBrain.GetPendingPhysicsObjectType(), -1);
    EXPECT_EQ(xOwner.m_iType, 4);
}

// A refused or skipped record must leave the route as it was. Another version is skipped quietly
// and still counts as read, while an impossible length fails with a line on the console.
TEST(ZT_TacticalNavDataRecord, ARouteReadsBackAndAnotherVersionOrALengthPastTheBytesChangesNothing)
{
    ZT_TacticalNavData xRoute;
    xRoute.uStartNode = 10;
    xRoute.uEndNode = 12;
    xRoute.iIndex = 2;
    xRoute.xRoute = {10, 11, 12};
    xRoute.iCount = 3;
    Bytes const xBytes = Tolva_FuzzRecordBytes(xRoute);
    ZT_TacticalNavData xRead;
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        // Goes through the stream operator, which gives no result to check; the cases below call
        // ReadFromChunkStream directly for its answer.
        xIn >> xRead;
    }
    EXPECT_EQ(xRead.xRoute, xRoute.xRoute);
    EXPECT_EQ(xRead.iIndex, 2);
    EXPECT_EQ(xRead.uEndNode, 12u);
    struct Case
    {
        // Counted in words of four bytes: word 0 is the version and word 4, at byte 16, the length
        // of the route.
        unsigned int uWord;  // the word replaced
        unsigned int uValue;
        bool bOk;
        char const* szLine; // the console line of the refusal; null: none
    };
    Tolva_CommandConsole::EarlyInitialise();
    // The length is reported as a signed number, so 0x40000000 shows as 1073741824 and 0xFFFFFFFF
    // as -1.
    for (Case const c : {Case{0, 2u, true, nullptr},
                         Case{4, 0x40000000u, false, "Tactical route record: a route of 1073741824 nodes cannot fit in the record"},
                         Case{4, 0xFFFFFFFFu, false, "Tactical route record: a route of -1 nodes cannot fit in the record"}})
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        Bytes xDamaged = xBytes;
        std::memcpy(xDamaged.data() + 4 * c.uWord, &c.uValue, 4);
        ZT_TacticalNavData xKept = xRoute;
        // The bytes carry an index of 2, so an index still at 0 after reading shows that nothing
        // was taken from them.
        xKept.iIndex = 0;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xDamaged.data()), static_cast<unsigned int>(xDamaged.size()));
        EXPECT_EQ(xKept.ReadFromChunkStream(xIn), c.bOk) << c.uWord;
        EXPECT_EQ(xKept.xRoute, xRoute.xRoute) << c.uWord;
        EXPECT_EQ(xKept.iIndex, 0) << c.uWord;
        if (c.szLine)
            EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(c.szLine)) << c.szLine;
        else
            EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLines().empty()) << c.uWord;
    }
    Tolva_CommandConsole::Shutdown();
}
} // namespace kovo_project_brain_record_test
