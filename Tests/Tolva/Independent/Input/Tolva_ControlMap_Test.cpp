/*
 * Drives control maps with two fake controllers and checks the values, chains and stored records
 * that come out. The input tests set key values on a controller, step the clock, update the map or
 * the priority manager, and then read an action's value. The record tests turn maps into bytes
 * with Written, alter or shorten those bytes, and load them with ReadInto into maps that already
 * hold mappings. The blueprint tests build mappings from registered blueprint parameters and
 * compare a whole map with one built by direct calls. A map here is an action table whose entries
 * are chains of mappings, with further maps linked behind it as children.
 */
#include "Tests/Tolva/Independent/Input/Tolva_Input_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMappingSetup.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Axis.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Combination.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_HoldKey.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Key.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_TapKey.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tolva_controlmap_test
{
using Tolva_Input_TestSupport::TestController;
typedef std::vector<unsigned char> Bytes;

// Returns the map's record as bytes, so that tests can compare two maps with a plain equality
// check. The 64 is no upper limit: the round-trip record below comes to 158 bytes.
Bytes Written(Tolva_ControlMap const& rxMap)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxMap.WriteToChunkStream(xOut);
    // The write position is the record's length, so it has to be taken before the stream is
    // rewound for reading.
    Bytes xBytes(xOut.GetPosition());
    xOut.SetPosition(0);
    xOut.Read(static_cast<unsigned int>(xBytes.size()), xBytes.data());
    return xBytes;
}

// Loads a record into a map that the caller has prepared. Mappings are not created from the bytes,
// so the target needs the same kinds of mapping in the same actions beforehand; child maps are the
// exception and can be added by the record.
bool ReadInto(Tolva_ControlMap& rxMap, Bytes const& xBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
    return rxMap.ReadFromChunkStream(xIn);
}

template <class T>
void Patch(Bytes& rxBytes, size_t uOffset, T xValue)
{
    // Overwrites as many bytes as T has, so the argument's type matters: an unsigned int replaces
    // four. The caller keeps offset plus size within the record. Copying bytes also works at odd
    // offsets such as 125, where a direct store through a cast pointer would be misaligned.
    std::memcpy(rxBytes.data() + uOffset, &xValue, sizeof xValue);
}

class Tolva_ControlMapTest : public Tolva_Input_TestSupport::ClockFixture
{
protected:
    // The priority manager is used through static calls and so outlives a single test. Shutting it
    // down after each one keeps maps registered by one test out of the next.
    void TearDown() override
    {
        Tolva_PriorityControlManager::Shutdown();
        ClockFixture::TearDown();
    }

    // The first number is the index by which maps name the controller, the second its key count.
    // Those counts, 272 and 24, also serve as the answer when an action has no key.
    TestController m_xKeyboard{0, 272, 0};
    TestController m_xPad{4, 24, 2};
};

// ---------------------------------------------------------------------------
// Combining, child maps, activation

TEST_F(Tolva_ControlMapTest, MostNegativePlusLargestNonNegativeTimesTheMultiplier)
{
    // Action 0 is fed from two controllers: the axis sits in the root map on controller 4, the key
    // in a child map on controller 0. Action 1 has two keys on the same controller.
    Tolva_ControlMap xMap(2, 4);
    ASSERT_TRUE(xMap.AddAxisMapping(0, 19, 18));                  // the gamepad's stick
    Tolva_ControlMap* pxKeyboard = xMap.GetChildMap(true);
    ASSERT_NE(nullptr, pxKeyboard);
    pxKeyboard->SetControllerIndex(0);
    ASSERT_TRUE(pxKeyboard->AddKeyMapping(0, 10));                 // a keyboard key, same action
    ASSERT_TRUE(xMap.AddKeyMapping(1, 1));
    ASSERT_TRUE(xMap.AddKeyMapping(1, 2));
    auto Frame = [&] {
        Step();
        xMap.Update();
    };
    Frame();  // keys seen released: armed

    m_xPad.Set(18, 0.8f);
    m_xKeyboard.Set(10, 1.0f);
    m_xPad.Set(1, 1.0f);
    m_xPad.Set(2, 1.0f);
    Frame();
    // Key 18 is the axis's negative side, so the pad gives -0.8 and the keyboard key 1.0, which
    // add up to 0.2. With the multiplier of 2 this becomes 0.4, and once the keyboard key is up
    // only -0.8 times 2 = -1.6 is left.
    EXPECT_FLOAT_EQ(0.2f, xMap.GetValue(0));
    EXPECT_EQ(1.0f, xMap.GetValue(1));  // two keys in one direction do not add up
    xMap.SetMultiplier(0, 2.0f);
    Frame();
    EXPECT_FLOAT_EQ(0.4f, xMap.GetValue(0));
    m_xKeyboard.Set(10, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(-1.6f, xMap.GetValue(0));
    EXPECT_EQ(0.0f, xMap.GetValue(2));  // past the table
}

// Covers which maps may join a chain and who owns them. A refused map stays with the caller, which
// is why pxOther is deleted here and why stack maps can be offered. An accepted one belongs to the
// chain until RemoveChildMap hands it back: pxChild is deleted only after its removal,
// pxGrandchild not at all.
TEST_F(Tolva_ControlMapTest, ChildMapRules)
{
    Tolva_ControlMap xRoot(3, 4);
    Tolva_ControlMap* pxOther = new Tolva_ControlMap(4, 0);
    Tolva_ControlMap xEmpty;
    EXPECT_FALSE(xRoot.AddChildMap(pxOther));    // another action count
    EXPECT_FALSE(xRoot.AddChildMap(nullptr));
    EXPECT_FALSE(xRoot.AddChildMap(&xEmpty));    // no table
    EXPECT_FALSE(xRoot.AddChildMap(&xRoot));     // itself
    delete pxOther;

    Tolva_ControlMap* pxChild = new Tolva_ControlMap(3, 0);
    Tolva_ControlMap* pxGrandchild = new Tolva_ControlMap(3, 1);
    ASSERT_TRUE(xRoot.AddChildMap(pxChild));
    EXPECT_FALSE(xRoot.AddChildMap(pxChild));    // already on the chain
    // A map added to the root goes to the end of the chain, so this one lands behind pxChild and
    // not beside it.
    ASSERT_TRUE(xRoot.AddChildMap(pxGrandchild));
    EXPECT_EQ(pxChild, xRoot.GetChildMap(false));
    EXPECT_EQ(pxGrandchild, pxChild->GetChildMap(false));

    // Only single maps can be added. The action count of 3 matches the root's, so the child made
    // on the next line is the one reason for the refusal.
    Tolva_ControlMap xWithChild(3, 2);
    xWithChild.GetChildMap(true);
    EXPECT_FALSE(xRoot.AddChildMap(&xWithChild)); // has a child of its own

    // Activation runs down the chain.
    xRoot.Deactivate();
    EXPECT_FALSE(pxGrandchild->IsActive());
    xRoot.Activate();
    EXPECT_TRUE(pxGrandchild->IsActive());

    // Taking out the middle map joins the root to the grandchild and clears the removed map's own
    // link, so pxChild stands alone when it is deleted.
    ASSERT_TRUE(xRoot.RemoveChildMap(pxChild));
    EXPECT_EQ(pxGrandchild, xRoot.GetChildMap(false));
    EXPECT_EQ(nullptr, pxChild->GetChildMap(false));
    EXPECT_FALSE(xRoot.RemoveChildMap(pxChild));
    delete pxChild;

    // A child made on demand copies the parent's action count but not its controller: it starts on
    // controller 0 although the parent uses 4. Asking again returns the same child.
    Tolva_ControlMap xFresh(5, 4);
    Tolva_ControlMap* pxMade = xFresh.GetChildMap(true);
    ASSERT_NE(nullptr, pxMade);
    EXPECT_EQ(5u, pxMade->GetNumActions());
    EXPECT_EQ(0u, pxMade->GetControllerIndex());
    EXPECT_EQ(pxMade, xFresh.GetChildMap(true));
}

// The table has actions 0 and 1, so 2 is the first index outside it. Adding calls answer false,
// setters do nothing, and getters give a neutral value.
TEST_F(Tolva_ControlMapTest, ActionsOutsideTheTableAreRefusedOrNeutral)
{
    Tolva_ControlMap xMap(2, 4);
    ASSERT_TRUE(xMap.AddAxisMapping(1, 19, 18));
    EXPECT_FALSE(xMap.AddKeyMapping(2, 1));
    EXPECT_FALSE(xMap.AddHoldKeyMapping(99, 1, 1.0f));
    Tolva_ControlMapping* pxKey = new Tolva_ControlMapping_Key(1, 0, 1, 0, 0, 0);
    EXPECT_FALSE(xMap.StoreMapping(2, pxKey));  // stays the caller's
    delete pxKey;
    // These calls return nothing to check; the test only needs them to leave memory outside the
    // table alone. The largest index is included because adding one to it would wrap round to 0.
    xMap.ResetValue(2, true);
    xMap.ResetValue(0xFFFFFFFFu, false);
    xMap.DeleteMapping(7);
    xMap.SetMultiplier(9, 3.0f);
    // Null has two causes here: action 2 lies outside the table, while action 0 is inside it but
    // has no mapping.
    EXPECT_EQ(nullptr, xMap.GetMappingAsAxis(2));
    EXPECT_EQ(nullptr, xMap.GetMappingAsAxis(0));
    EXPECT_NE(nullptr, xMap.GetMappingAsAxis(1));
    EXPECT_FALSE(xMap.IsAxis(5));
    EXPECT_TRUE(xMap.IsAxis(1));
    EXPECT_EQ(0u, xMap.GetNumMappingsOfType(5));
    // The answer for "no key" is the controller's key count, 24 for the pad, which is one past its
    // last valid key, 23.
    EXPECT_EQ(24u, xMap.GetMappingKey(5, false));
    xMap.SetMappingKey(5, 3, false);

    // Unknown setup types build nothing.
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = 99;
    EXPECT_FALSE(xMap.AddNewMapping(0, xSetup));
    EXPECT_EQ(0u, xMap.GetNumMappingsOfType(0));
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_CURSOR_TAP;  // the touch kinds come from the platform
    EXPECT_TRUE(xMap.AddNewMapping(0, xSetup));
    EXPECT_EQ(1u, xMap.GetNumMappingsOfType(0));
}

// One mapping off the chain: the head, the middle or the tail; the others
// keep their order and the taken one is the caller's.
TEST_F(Tolva_ControlMapTest, UnlinkTakesOneMappingAndKeepsTheRestOfTheChain)
{
    // Each round builds a new chain of three and removes a different position, because the head,
    // the middle and the tail need different links repaired.
    for (unsigned int uTaken = 0; uTaken < 3; ++uTaken)
    {
        Tolva_ControlMap xMap(2, 0);
        Tolva_ControlMapping* apxKeys[3];
        for (unsigned int u = 0; u < 3; ++u)
        {
            apxKeys[u] = new Tolva_ControlMapping_Key(u + 1, 0, 1, 0, 0, 0);
            // StoreMapping appends, so the chain runs in the order of apxKeys. The comparison
            // below relies on that order.
            ASSERT_TRUE(xMap.StoreMapping(1, apxKeys[u]));
        }
        ASSERT_TRUE(xMap.UnlinkMapping(1, apxKeys[uTaken])) << uTaken;
        // A link left in place would still lead from the removed mapping into the map's chain.
        EXPECT_EQ(nullptr, apxKeys[uTaken]->GetNext());
        std::vector<Tolva_ControlMapping*> apxLeft;
        for (Tolva_ControlMapping* px = xMap.GetMapping(1); px; px = px->GetNext())
            apxLeft.push_back(px);
        std::vector<Tolva_ControlMapping*> apxWanted;
        // Taking index 1, for example, has to leave 0 and 2, in that order.
        for (unsigned int u = 0; u < 3; ++u)
            if (u != uTaken)
                apxWanted.push_back(apxKeys[u]);
        EXPECT_EQ(apxWanted, apxLeft) << uTaken;
        EXPECT_FALSE(xMap.UnlinkMapping(1, apxKeys[uTaken])) << "no longer there";
        EXPECT_FALSE(xMap.UnlinkMapping(0, apxLeft[0])) << "another action's";
        EXPECT_FALSE(xMap.UnlinkMapping(9, apxLeft[0]));
        EXPECT_FALSE(xMap.UnlinkMapping(1, nullptr));
        delete apxKeys[uTaken];
    }
}

// Reads and changes keys by action. The flag picks the second key where a mapping has two; a plain
// key gives its only key either way.
TEST_F(Tolva_ControlMapTest, MappingKeysAndRebinding)
{
    Tolva_ControlMap xMap(5, 4);
    ASSERT_TRUE(xMap.AddKeyMapping(1, 7));
    ASSERT_TRUE(xMap.AddAxisMapping(2, 19, 18));
    ASSERT_TRUE(xMap.AddCombinationMapping(3, 10, 11));
    ASSERT_TRUE(xMap.AddTapKeyMapping(4, 12, 0.2f));
    ASSERT_TRUE(xMap.AddHoldKeyMapping(4, 13, 0.2f));
    struct Case
    {
        unsigned int uAction;
        bool bSecond;
        unsigned int uExpected;
    };
    Case const axCases[] = {
        {0, false, 24},  // no mapping: the controller's key count
        {1, false, 7},  {1, true, 7},
        {2, false, 19}, {2, true, 18},
        {3, false, 10}, {3, true, 11},
        {4, false, 12},  // the chain's first mapping
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.uExpected, xMap.GetMappingKey(rxCase.uAction, rxCase.bSecond))
            << rxCase.uAction << " " << rxCase.bSecond;
    // Despite its name, the call takes an action and counts the whole chain, whatever the kinds:
    // one tap and one hold mapping make 2.
    EXPECT_EQ(2u, xMap.GetNumMappingsOfType(4));

    xMap.SetMappingKey(1, 5, false);
    // Only the second key of the axis changes, from 18 to 22; the first stays 19.
    xMap.SetMappingKey(2, 22, true);
    xMap.SetMappingKey(3, 9, false);  // a combination has no key of its own
    EXPECT_EQ(5u, xMap.GetMappingKey(1, false));
    EXPECT_EQ(19u, xMap.GetMappingKey(2, false));
    EXPECT_EQ(22u, xMap.GetMappingKey(2, true));
    EXPECT_EQ(10u, xMap.GetMappingKey(3, false));
}

TEST_F(Tolva_ControlMapTest, BlockedMapsKeepUpdatingAndDisarm)
{
    // The menu map has no mappings at all. It holds the game map back just by being active and
    // registered with the blocking flag.
    Tolva_ControlMap xMenu(1, 4);
    Tolva_ControlMap xGame(1, 4);
    ASSERT_TRUE(xGame.AddKeyMapping(0, 1));
    Tolva_PriorityControlManager::AddControlMap(10, true, &xMenu);
    Tolva_PriorityControlManager::AddControlMap(20, false, &xGame);
    Tolva_PriorityControlManager::RequestActivation(&xMenu);
    Tolva_PriorityControlManager::RequestActivation(&xGame);
    // The test never updates xGame itself; the manager's Update has to do it, for the blocked map
    // as well.
    auto Frame = [&] {
        Step();
        Tolva_PriorityControlManager::Update();
        return xGame.GetValue(0);
    };
    m_xPad.Set(1, 1.0f);
    EXPECT_EQ(0.0f, Frame());
    // The key stays down while the block is lifted. If the blocked map were simply skipped, or
    // stayed armed, this press would reach the game as soon as the menu closes. The map has to see
    // the key up for one frame before a press counts.
    Tolva_PriorityControlManager::RequestDeactivation(&xMenu);
    EXPECT_EQ(0.0f, Frame());  // held since before: not until released
    m_xPad.Set(1, 0.0f);
    EXPECT_EQ(0.0f, Frame());
    m_xPad.Set(1, 1.0f);
    EXPECT_EQ(1.0f, Frame());
}

// The hold time is 0.25 s and a frame 0.125 s, so the hold is complete on the second frame with
// the key down. Both numbers are exact in binary, so the sum meets the limit without rounding.
TEST_F(Tolva_ControlMapTest, ResetValuesClearsStateAndDisarms)
{
    Tolva_ControlMap xMap(1, 4);
    ASSERT_TRUE(xMap.AddHoldKeyMapping(0, 1, 0.25f));
    auto Frame = [&] {
        Step(0.125);
        xMap.Update();
        return xMap.GetValue(0);
    };
    // A first frame with the key up arms the mapping; without it the press below would not count.
    Frame();
    m_xPad.Set(1, 1.0f);
    Frame();
    EXPECT_EQ(1.0f, Frame());
    // The value drops to 0 at once, without waiting for an update. The key is still down, so the
    // next frame also shows that the hold does not start over.
    xMap.ResetValues();
    EXPECT_EQ(0.0f, xMap.GetValue(0));
    EXPECT_FALSE(xMap.GetMapping(0)->IsArmed());
    EXPECT_EQ(0.0f, Frame());  // disarmed until the key is released again
}

// ---------------------------------------------------------------------------
// Records

// A map of every key kind with a child map.
void BuildRecordMap(Tolva_ControlMap& rxMap, bool bTuned)
{
    // Both variants put the same kinds of mapping in the same actions and differ only in their
    // values. An untuned map can therefore load a tuned map's record, and each value that arrives
    // shows as a change. Action 2 of the root stays empty and adds nothing to the record.
    float const f = bTuned ? 1.0f : 0.0f;
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_KEY;
    xSetup.m_auKeys[0] = bTuned ? 7 : 1;
    xSetup.m_uHoldType = bTuned ? 2 : 0;
    xSetup.m_fScale = 1.0f + f;
    xSetup.m_fActivationThreshold = 0.3f * f;
    xSetup.m_fLowerThreshold = 0.1f * f;
    xSetup.m_fUpperThreshold = 0.9f * f;
    xSetup.m_bKeepValueWhileInactive = bTuned;
    rxMap.AddNewMapping(0, xSetup);
    rxMap.AddKeyMapping(0, 3);  // later mappings of a chain are not stored
    // The setup object is reused, so without a reset the thresholds and keep flag of the previous
    // kind would carry over into the next mapping.
    xSetup.Reset();
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_HOLDKEY;
    xSetup.m_auKeys[0] = bTuned ? 8 : 1;
    xSetup.m_fHoldTime = 1.5f * f;
    xSetup.m_uHoldType = bTuned ? 3 : 0;
    xSetup.m_uHoldMode = bTuned ? 2 : 0;
    rxMap.AddNewMapping(1, xSetup);
    xSetup.Reset();
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_TAPKEY;
    xSetup.m_auKeys[0] = bTuned ? 9 : 1;
    xSetup.m_uTapCount = bTuned ? 3 : 1;
    xSetup.m_uHoldType = bTuned ? 1 : 0;
    xSetup.m_fMaxPressTime = 0.3f * f;
    xSetup.m_fMaxGapTime = 0.7f * f;
    rxMap.AddNewMapping(3, xSetup);
    Tolva_ControlMap* pxChild = rxMap.GetChildMap(true);
    // The last argument is the scale, 2 when tuned. It is one of the few axis values a record
    // holds.
    pxChild->AddAxisMapping(1, 19, 18, false, 1.0f + f);
    pxChild->AddCombinationMapping(2, 4, 5);
}

// Loads a tuned map's record into an untuned map and expects the same bytes back. Comparing bytes
// covers all stored fields, including those not read through a getter here.
TEST_F(Tolva_ControlMapTest, RecordRoundTrip)
{
    Tolva_ControlMap xSource(4, 4);
    BuildRecordMap(xSource, true);
    Bytes const xBytes = Written(xSource);
    // version, count, controller; Key 36 bytes; HoldKey 36; TapKey 36; child
    // mark; the child: 12, axis 12, combination 12, end mark.
    EXPECT_EQ(12u + 36 + 36 + 36 + 1 + 12 + 12 + 12 + 1, xBytes.size());

    Tolva_ControlMap xTarget(4, 4);
    BuildRecordMap(xTarget, false);
    // A record names the controller of each map and is refused if it differs. The source's child
    // was left on controller 0, so the target's child has to be on 0 too.
    xTarget.GetChildMap(false)->SetControllerIndex(0);
    ASSERT_TRUE(ReadInto(xTarget, xBytes));
    EXPECT_EQ(xBytes, Written(xTarget));
    EXPECT_EQ(7u, xTarget.GetMappingKey(0, false));
    EXPECT_EQ(2.0f, xTarget.GetChildMap(false)->GetMapping(1)->GetScale());
}

// The source is a chain of three maps on controllers 4, 0 and 3, while the target has no children.
// Reading has to create both missing maps with the action count and controllers from the record.
TEST_F(Tolva_ControlMapTest, RecordAddsTheChildMapsItCarries)
{
    Tolva_ControlMap xSource(2, 4);
    xSource.AddKeyMapping(0, 6);
    xSource.GetChildMap(true)->SetControllerIndex(0);
    // The inner call fetches the child made one line earlier; the outer one then makes a child for
    // that child.
    xSource.GetChildMap(false)->GetChildMap(true)->SetControllerIndex(3);
    Tolva_ControlMap xTarget(2, 4);
    xTarget.AddKeyMapping(0, 1);
    ASSERT_TRUE(ReadInto(xTarget, Written(xSource)));
    ASSERT_NE(nullptr, xTarget.GetChildMap(false));
    ASSERT_NE(nullptr, xTarget.GetChildMap(false)->GetChildMap(false));
    EXPECT_EQ(3u, xTarget.GetChildMap(false)->GetChildMap(false)->GetControllerIndex());
    EXPECT_EQ(Written(xSource), Written(xTarget));
}

// A version 1 Key record has no activation threshold. The mapping is set to 0.3 beforehand, and
// that value must survive while the stored fields are replaced.
TEST_F(Tolva_ControlMapTest, VersionOneKeyRecordKeepsTheActivationThreshold)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << 1u << 1u << 4u;                          // map: version, one action, controller 4
    xOut << 1u << 1u << 2.0f << 2u;                  // Key version 1, base: version, scale, flags
    xOut << 7 << 2u << 0.1f << 0.9f;                 // key, hold type, lower, upper
    // One byte that says no child map follows.
    xOut << false;
    Bytes xBytes(xOut.GetPosition());
    xOut.SetPosition(0);
    xOut.Read(static_cast<unsigned int>(xBytes.size()), xBytes.data());

    Tolva_ControlMap xMap(1, 4);
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_KEY;
    xSetup.m_fActivationThreshold = 0.3f;
    ASSERT_TRUE(xMap.AddNewMapping(0, xSetup));
    ASSERT_TRUE(ReadInto(xMap, xBytes));
    // The cast holds because the mapping was built as a Key above, and reading a record fills
    // mappings without changing their kind.
    auto const* pxKey = static_cast<Tolva_ControlMapping_Key const*>(xMap.GetMapping(0));
    EXPECT_EQ(7, pxKey->GetControlID());
    EXPECT_EQ(2u, pxKey->GetHoldType());
    EXPECT_EQ(2.0f, pxKey->GetScale());
    EXPECT_EQ(2u, pxKey->GetFlags());
    EXPECT_EQ(0.3f, pxKey->GetActivationThreshold());
    EXPECT_EQ(0.1f, pxKey->GetLowerThreshold());
    EXPECT_EQ(0.9f, pxKey->GetUpperThreshold());
}

// A refused record must leave the target exactly as it was, even if the bad field comes after
// parts that are in order. Each target is therefore written out before and after the attempt.
TEST_F(Tolva_ControlMapTest, RecordsThatDoNotFitAreRefusedWhole)
{
    Tolva_ControlMap xSource(4, 4);
    BuildRecordMap(xSource, true);
    Bytes const xGood = Written(xSource);
    struct Case
    {
        char const* szWhat;
        size_t uOffset;
        unsigned int uValue;
    };
    // Offsets follow the record layout. The root's header takes 12 bytes, so the Key starts at 12;
    // its version, the 12 base bytes and the key number put the hold type at 12 + 4 + 12 + 4 = 32.
    // The HoldKey starts at 12 + 36 = 48, and after three mappings the child mark is at 120. The
    // child's version is at 121, its count at 125 and its controller at 129.
    Case const axCases[] = {
        {"unknown map version", 0, 2},
        {"more actions than the map", 4, 5},
        {"fewer actions", 4, 3},
        {"another controller", 8, 5},
        {"unknown Key version", 12, 3},
        {"Key hold type", 32, 9},
        {"HoldKey version", 48, 2},
        {"child mark", 120, 2},
        {"child's action count", 125, 9},
        {"child's controller", 129, 4},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Bytes xBad = xGood;
        // The child mark is a single byte. Patching four bytes here would also overwrite part of
        // the child's version at 121, and the refusal could then come from the wrong field.
        if (rxCase.uOffset == 120)
            xBad[120] = static_cast<unsigned char>(rxCase.uValue);
        else
            Patch(xBad, rxCase.uOffset, rxCase.uValue);
        // Each case gets its own target, so a wrongly accepted record cannot affect the cases
        // after it.
        Tolva_ControlMap xTarget(4, 4);
        BuildRecordMap(xTarget, false);
        xTarget.GetChildMap(false)->SetControllerIndex(0);
        Bytes const xBefore = Written(xTarget);
        EXPECT_FALSE(ReadInto(xTarget, xBad));
        EXPECT_EQ(xBefore, Written(xTarget));
    }

    // Every cut short.
    for (size_t uSize = 0; uSize < xGood.size(); ++uSize)
    {
        Tolva_ControlMap xTarget(4, 4);
        BuildRecordMap(xTarget, false);
        xTarget.GetChildMap(false)->SetControllerIndex(0);
        Bytes const xBefore = Written(xTarget);
        EXPECT_FALSE(ReadInto(xTarget, Bytes(xGood.begin(), xGood.begin() + static_cast<long>(uSize)))) << uSize;
        EXPECT_EQ(xBefore, Written(xTarget)) << uSize;
    }

    // A map whose first mapping is another kind: a HoldKey reads a Key record.
    Tolva_ControlMap xOtherKinds(4, 4);
    // Records carry no tag for the mapping kind, as the handwritten one above shows: the Key's
    // version directly follows the map's header. The target's own mapping decides how the bytes
    // are read and has to notice that they do not fit.
    xOtherKinds.AddHoldKeyMapping(0, 1, 0.5f);
    Tolva_ControlMap xKeyOnly(4, 4);
    xKeyOnly.AddKeyMapping(0, 7, 2, 0.1f, 0.9f);
    Bytes const xBefore = Written(xOtherKinds);
    EXPECT_FALSE(ReadInto(xOtherKinds, Written(xKeyOnly)));
    EXPECT_EQ(xBefore, Written(xOtherKinds));

    // A child made before the table has no actions: a record's child level cannot fill it.
    Tolva_ControlMap xLateTable;
    // The child copies the parent's action count when it is made, here 0, and creating the
    // parent's table later does not enlarge it. The record's child has 4 actions.
    xLateTable.GetChildMap(true);
    xLateTable.CreateMappings(4);
    // Sets the controller the record names, so that the refusal cannot come from the root's
    // header.
    xLateTable.SetControllerIndex(4);
    BuildRecordMap(xLateTable, false);
    EXPECT_FALSE(ReadInto(xLateTable, xGood));
}

// ---------------------------------------------------------------------------
// Blueprints

class Tolva_ControlMapBlueprintTest : public Tolva_ControlMapTest
{
protected:
    // The blueprint system starts after the base fixture and is shut down before it, so it only
    // exists while the base is set up.
    void SetUp() override
    {
        Tolva_ControlMapTest::SetUp();
        Tolva_Blueprint_System::Initialise();
    }
    void TearDown() override
    {
        Tolva_Blueprint_System::Shutdown();
        Tolva_ControlMapTest::TearDown();
    }

    static unsigned int H(char const* szName) { return Tolva_GetHashID(szName); }
    // Registers an empty blueprint and returns it for the test to fill in. The type is requested
    // on each call, so asking for an existing type has to give back the same one, or blueprints
    // added earlier would be lost.
    static Tolva_Blueprint& Add(unsigned int uType, unsigned int uHash)
    {
        Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(uType);
        // Buckets are needed before the first insert, and are allocated only once per type.
        if (!pxType->GetBlueprints().GetBucketCount())
            pxType->GetBlueprints().AllocateBuckets(16);
        Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, 0);
        pxType->GetBlueprints().Insert(uHash, pxBlueprint);
        return *pxBlueprint;
    }
    // The number selects the kind that is built: 1 key, 2 tap, 3 hold, 4 axis, 5 combination. The
    // comparison with the map built in code below bears this out.
    static Tolva_Blueprint& Mapping(char const* szName, int iType)
    {
        Tolva_Blueprint& rxBP = Add(Tolva_ControlMap::kuMappingBlueprintType, H(szName));
        Set(rxBP, 0xB9AD9108, iType);
        return rxBP;
    }
    template <class T>
    static void Set(Tolva_Blueprint& rxBP, unsigned int uName, T xValue)
    {
        Tolva_Value xEntry;
        // The argument's C++ type decides the stored type, so callers write 0.1f for a float, a
        // plain 2 for an int and true for a bool.
        xEntry.SetValue(xValue);
        rxBP.AddParameter(uName, xEntry);
    }
};

TEST_F(Tolva_ControlMapBlueprintTest, BlueprintBuiltMapEqualsTheCodeBuiltOne)
{
    // Mapping blueprints.
    Tolva_Blueprint& rxJumpKey = Mapping("JumpKey", 1);
    // These three are the key, the hold type and the lower threshold, matching the first setup of
    // xInCode below, where key 0 is the default.
    Set(rxJumpKey, 0x00AFED57, 0);
    Set(rxJumpKey, 0xE1510C79, 2);
    Set(rxJumpKey, 0xF3E13A59, 0.1f);
    Tolva_Blueprint& rxJumpTap = Mapping("JumpTap", 2);
    Set(rxJumpTap, 0x00AFED57, 1);
    // Only the key and the tap count are given. The press and gap times come from the blueprint
    // defaults, which the code-built map spells out as 0.25 and 1.0.
    Set(rxJumpTap, 0xF108CDAF, 2);
    Tolva_Blueprint& rxMove = Mapping("MoveAxis", 4);
    Set(rxMove, 0xBA0BCAF9, 19);
    Set(rxMove, 0xD3255F3D, 18);
    Set(rxMove, 0x72E1B931, true);
    Set(rxMove, 0xCFBFCFBB, 0.2f);
    Set(rxMove, 0xFB330A5C, 2.0f);
    Set(rxMove, 0xF3E13A59, 0.1f);
    Set(rxMove, 0xDDED59E2, true);  // read, but key kinds keep the controller's dead zone
    Tolva_Blueprint& rxCrouch = Mapping("CrouchHold", 3);
    Set(rxCrouch, 0x00AFED57, 2);
    Set(rxCrouch, 0xF510CE73, 0.5f);
    Set(rxCrouch, 0x74E348DF, 1);
    Set(rxCrouch, 0xE1510C79, 3);
    Set(rxCrouch, 0xC2402066, true);
    Tolva_Blueprint& rxPartB = Mapping("PartB", 1);
    Set(rxPartB, 0x00AFED57, 5);
    Set(rxPartB, 0x0683094A, 0.5f);
    Tolva_Blueprint& rxBoth = Mapping("BothCombo", 5);
    Set(rxBoth, 0xFD3E5F9A, 1);
    // A combination names its parts by the hashes of other mapping blueprints. PartB is also used
    // on its own for Jump, so each use has to build a separate mapping.
    Set(rxBoth, 0xAA4A563E, H("JumpKey"));
    Set(rxBoth, 0xAA4A563F, H("PartB"));
    // No kind has this number. The action that names it stays empty, just like the one that names
    // a blueprint that does not exist.
    Mapping("Unknown", 99);

    // The map blueprint: one parameter per action, further mappings numbered.
    unsigned int const auActions[] = {H("Jump"), H("Move"), H("Crouch"), H("Both"), H("None"), H("Missing")};
    Tolva_Blueprint& rxMap = Add(Tolva_ControlMap::kuMapBlueprintType, H("PlayerMap"));
    // Parameter names are action hashes and values are mapping hashes. An action's place in
    // auActions is its index in the map, so the array needs one entry for each of the 6 actions.
    Set(rxMap, auActions[0], H("JumpKey"));
    Set(rxMap, Tolva_ConcatenateHashID(auActions[0], "01"), H("JumpTap"));
    Set(rxMap, Tolva_ConcatenateHashID(auActions[0], "02"), H("PartB"));
    Set(rxMap, auActions[1], H("MoveAxis"));
    Set(rxMap, auActions[2], H("CrouchHold"));
    Set(rxMap, auActions[3], H("BothCombo"));
    Set(rxMap, auActions[4], H("Unknown"));
    Set(rxMap, auActions[5], H("NoSuchMapping"));

    Tolva_ControlMap xFromData(6, 4);
    xFromData.SetupControlMap(H("PlayerMap"), auActions);
    Tolva_ControlMap xMissing(6, 4);
    xMissing.SetupControlMap(H("NoSuchMap"), auActions);
    EXPECT_EQ(0u, xMissing.GetNumMappingsOfType(0));

    Tolva_ControlMap xInCode(6, 4);
    Tolva_ControlMappingSetup xSetup;
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_KEY;
    xSetup.m_uHoldType = 2;
    xSetup.m_fLowerThreshold = 0.1f;
    xInCode.AddNewMapping(0, xSetup);
    xSetup.Reset();
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_TAPKEY;
    xSetup.m_auKeys[0] = 1;
    xSetup.m_uTapCount = 2;
    xSetup.m_fMaxPressTime = 0.25f;
    xSetup.m_fMaxGapTime = 1.0f;
    xInCode.AddNewMapping(0, xSetup);
    xInCode.AddKeyMapping(0, 5);
    // Two steps along the chain reach its third mapping, the counterpart of PartB, whose scale is
    // set after it has been added.
    xInCode.GetMapping(0)->GetNext()->GetNext()->SetScale(0.5f);
    xSetup.Reset();
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_AXIS;
    xSetup.m_auKeys[0] = 19;
    xSetup.m_uSecondKey = 18;
    xSetup.m_bRadial = true;
    xSetup.m_fResponseTime = 0.2f;
    xSetup.m_fDecayTime = 0.0f;  // blueprints default to no decay time
    xSetup.m_fPower = 2.0f;
    xSetup.m_fLowerThreshold = 0.1f;
    xInCode.AddNewMapping(1, xSetup);
    xSetup.Reset();
    xSetup.m_uType = TOLVA_CONTROL_MAPPING_HOLDKEY;
    xSetup.m_auKeys[0] = 2;
    xSetup.m_fHoldTime = 0.5f;
    xSetup.m_uHoldMode = 1;
    xSetup.m_uHoldType = 3;
    xSetup.m_bKeepValueWhileInactive = true;
    xInCode.AddNewMapping(2, xSetup);
    // The same values as JumpKey and PartB: key 0 with hold type 2 and lower threshold 0.1, and
    // key 5 with scale 0.5.
    auto* pxFirst = new Tolva_ControlMapping_Key(0, 2, 1.0f, 0.0f, 0.1f, 0.0f);
    auto* pxSecond = new Tolva_ControlMapping_Key(5, 0, 0.5f, 0.0f, 0.0f, 0.0f);
    xInCode.AddCombinationMapping(3, new Tolva_ControlMapping_Combination(pxFirst, pxSecond, 1));

    // Same chains, same kinds, same records.
    for (unsigned int uAction = 0; uAction < 6; ++uAction)
    {
        // Has to stop the test on a difference, because the loop below moves pxB along with pxA
        // and checks only pxA for the end.
        ASSERT_EQ(xInCode.GetNumMappingsOfType(uAction), xFromData.GetNumMappingsOfType(uAction)) << uAction;
        Tolva_ControlMapping const* pxA = xInCode.GetMapping(uAction);
        Tolva_ControlMapping const* pxB = xFromData.GetMapping(uAction);
        for (; pxA; pxA = pxA->GetNext(), pxB = pxB->GetNext())
        {
            EXPECT_EQ(pxA->GetType(), pxB->GetType()) << uAction;
            EXPECT_EQ(pxA->GetFlags(), pxB->GetFlags()) << uAction;
        }
    }
    // Equal bytes alone prove too little: a record leaves out the later mappings of a chain and
    // holds only 12 bytes for an axis or combination. The loop above and the frames below cover
    // the rest.
    EXPECT_EQ(Written(xInCode), Written(xFromData));

    // And they answer the same input the same way.
    unsigned int const auKeys[] = {0, 1, 2, 5, 16, 18, 19};
    // Each key switches on and off at its own pace, every u + 2 frames, so presses overlap in many
    // ways. For u = 1 the key is down in frames 2 to 4 and up in 5 to 7. Both maps do the same
    // arithmetic, so the values must match exactly.
    for (int iFrame = 0; iFrame < 40; ++iFrame)
    {
        for (unsigned int u = 0; u < 7; ++u)
            m_xPad.Set(auKeys[u], ((iFrame + u) / (u + 2)) % 2 ? 1.0f - 0.1f * static_cast<float>(u) : 0.0f);
        Step(0.1);
        xInCode.Update();
        xFromData.Update();
        for (unsigned int uAction = 0; uAction < 6; ++uAction)
            ASSERT_EQ(xInCode.GetValue(uAction), xFromData.GetValue(uAction)) << "frame " << iFrame << " action " << uAction;
    }
}

TEST_F(Tolva_ControlMapBlueprintTest, CombinationsThatLeadBackToThemselvesBuildNothing)
{
    // Following the part names without keeping track would recurse for ever, either at once for
    // Self or by way of A, B and A again. The longer loop shows that comparing a blueprint with
    // its direct parts is not enough.
    Tolva_Blueprint& rxSelf = Mapping("Self", 5);
    Set(rxSelf, 0xAA4A563E, H("Self"));
    Tolva_Blueprint& rxA = Mapping("A", 5);
    Set(rxA, 0xAA4A563F, H("B"));
    Tolva_Blueprint& rxB = Mapping("B", 5);
    Set(rxB, 0xAA4A563E, H("Key"));
    Set(rxB, 0xAA4A563F, H("A"));
    Mapping("Key", 1);
    Tolva_Blueprint& rxFine = Mapping("Fine", 5);
    Set(rxFine, 0xAA4A563E, H("Key"));
    Set(rxFine, 0xAA4A563F, H("Key"));  // the same part twice is no cycle

    // Looks up a mapping blueprint by name and builds it outside any map, so the caller owns the
    // result.
    auto Build = [](char const* szName) {
        return Tolva_ControlMap::CreateNewMapping(
            Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_ControlMap::kuMappingBlueprintType, H(szName)));
    };
    // Output is captured only around the three failing builds, so the message found below must
    // come from one of them.
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, Build("Self"));
    EXPECT_EQ(nullptr, Build("A"));
    EXPECT_EQ(nullptr, Build("B"));
    std::string const xOutput = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, xOutput.find("names itself")) << xOutput;
    Tolva_ControlMapping* pxFine = Build("Fine");
    ASSERT_NE(nullptr, pxFine);
    EXPECT_TRUE(pxFine->IsComboMapping());
    delete pxFine;
    EXPECT_EQ(nullptr, Tolva_ControlMap::CreateNewMapping(static_cast<Tolva_Blueprint const*>(nullptr)));
}

// The last argument is the controller, which matters only when there is no key to report: the
// combination gives 24 for the pad and a null blueprint 272 for the keyboard. Asking a hold
// mapping for its second key gives its only key, 6.
TEST_F(Tolva_ControlMapBlueprintTest, MappingKeyFromBlueprint)
{
    Tolva_Blueprint& rxKey = Mapping("K", 3);
    Set(rxKey, 0x00AFED57, 6);
    Tolva_Blueprint& rxAxis = Mapping("X", 4);
    Set(rxAxis, 0xBA0BCAF9, 19);
    Set(rxAxis, 0xD3255F3D, 18);
    Tolva_Blueprint& rxOther = Mapping("C", 5);
    EXPECT_EQ(6u, Tolva_ControlMap::GetMappingKeyFromBlueprint(&rxKey, true, 4));
    EXPECT_EQ(19u, Tolva_ControlMap::GetMappingKeyFromBlueprint(&rxAxis, false, 4));
    EXPECT_EQ(18u, Tolva_ControlMap::GetMappingKeyFromBlueprint(&rxAxis, true, 4));
    EXPECT_EQ(24u, Tolva_ControlMap::GetMappingKeyFromBlueprint(&rxOther, false, 4));
    EXPECT_EQ(272u, Tolva_ControlMap::GetMappingKeyFromBlueprint(nullptr, false, 0));
}
}  // namespace tolva_controlmap_test
