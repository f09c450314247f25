// Menu object records: the common record by version (with its old
// conversions), damaged records, child records, and the sub-records it holds.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_guimenu_root_record_test
{
using namespace Tolva_TestMenuRecords;

// Reads bytes as one common record; false when the read fails or leaves
// bytes unread.
bool Read(Bytes const& rxBytes, Tolva_GUIMenu_Root& rxObject, Tolva_GUIMenu_Root* pxParent = nullptr)
{
    // The record must end exactly where the bytes do. The position check turns a read that
    // succeeds but stops short into a failure, so a wrongly sized field cannot pass unnoticed.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xReader(xIn);
    return rxObject.ReadFromChunkStream(xReader, pxParent, 0) && xReader.GetPosition() == rxBytes.size();
}

TEST(GUIMenuRootRecord, EveryVersionReadsWholeWithItsConversions)
{
    struct Case
    {
        // Written into the record as its version; the fields below it hold what the object must
        // answer after the read.
        unsigned int uVersion;
        unsigned int uFlags;     // 0x20 (plus 0x400 up to r 6; 0x8000 up to r 14)
        unsigned int uAnchorH, uAnchorV;
        float fPivotX;
        unsigned char ucScaling; // constructor 0x10 where none is stored
        unsigned int uContainer; // constructor 0x400 where none is stored
        bool bFunctions;
    };
    // Neighbouring rows sit on either side of a format change. From 14 to 15 the modes go from 1,
    // 1 to 1, 2, the pivot appears and 0x8000 goes away; from 18 to 19 the container word drops
    // from the constructor's 0x400 to a stored 0; from 22 to 23 the scaling byte goes from 0xFF to
    // 0x3F; from 23 to 24 the functions appear.
    Case const axCases[] = {
        {0, 0x8420, 3, 3, 0, 0x10, 0x400, false},  {6, 0x8420, 3, 3, 0, 0x10, 0x400, false},
        {9, 0x8020, 3, 3, 0, 0x10, 0x400, false},  {13, 0x8020, 3, 3, 0, 0x10, 0x400, false},
        {14, 0x8020, 1, 1, 0, 0x10, 0x400, false}, {15, 0x20, 1, 2, 0.5f, 0x10, 0x400, false},
        {18, 0x20, 1, 2, 0.5f, 0x0F, 0x400, false}, {19, 0x20, 1, 2, 0.5f, 0x0F, 0, false},
        {20, 0x20, 1, 2, 0.5f, 0xFF, 0, false},     {22, 0x20, 1, 2, 0.5f, 0xFF, 0, false},
        {23, 0x20, 1, 2, 0.5f, 0x3F, 0, false},     {24, 0x20, 1, 2, 0.5f, 0x3F, 0, true},
        {30, 0x20, 1, 2, 0.5f, 0x3F, 0, true},      {31, 0x20, 1, 2, 0.5f, 0x3F, 0, true},
        {33, 0x20, 1, 2, 0.5f, 0x3F, 0, true},
    };
    for (Case const& rxCase : axCases)
    {
        // Puts the version into every failure message of this pass, as the checks below look the
        // same for all rows.
        SCOPED_TRACE(rxCase.uVersion);
        Tolva_GUIMenu_Root xObject(1001);
        ASSERT_TRUE(Read(CommonRecord(rxCase.uVersion), xObject));
        EXPECT_EQ(xObject.GetNameHash(), Tolva_GetHashID("Object"));
        EXPECT_EQ(xObject.GetID(), 0x77u);
        EXPECT_EQ(xObject.GetFlags(), rxCase.uFlags);
        EXPECT_EQ(xObject.GetTranslucencyMode(), 5u);
        EXPECT_EQ(xObject.GetAnchoring(0), rxCase.uAnchorH);
        EXPECT_EQ(xObject.GetAnchoring(1), rxCase.uAnchorV);
        EXPECT_EQ(xObject.GetPivot().x, rxCase.fPivotX);
        EXPECT_EQ(xObject.GetScalingFlags(), rxCase.ucScaling);
        EXPECT_EQ(xObject.GetContainerWord(), rxCase.uContainer);
        EXPECT_TRUE(xObject.GetDisplayConditions().IsEmpty());
        EXPECT_EQ(xObject.GetTriggers(), nullptr);
        // Old records give a position only.
        Tolva_Bounding_Rectangle const xBounds = xObject.GetUnscaledLocalBounds();
        // Below version 20 the far corner equals the near one, so the object has a place, (10,
        // 20), but no size.
        EXPECT_EQ(xBounds, rxCase.uVersion >= 20 ? Tolva_Bounding_Rectangle(10, 20, 30, 60) : Tolva_Bounding_Rectangle(10, 20, 10, 20));
        // Has to be an ASSERT: the code after it dereferences the functions wherever the row says
        // they exist.
        ASSERT_EQ(xObject.GetFunctions() != nullptr, rxCase.bFunctions);
        if (!rxCase.bFunctions)
            continue;
        Tolva_GUIMenu_Root::Functions const& rxFunctions = *xObject.GetFunctions();
        EXPECT_EQ(rxFunctions.xPopulation.m_uNameHash, Tolva_GetHashID("Menu.Fill"));
        EXPECT_EQ(rxFunctions.uPopulationIndex, 7u);
        EXPECT_EQ(rxFunctions.uVisibilityIndex, 9u);
        Tolva_GUIMenu_ConditionVar const& rxVisible = rxFunctions.xVisibility;
        // Rows 24 and 30 take this branch, rows 31 and 33 the other. Both forms end up in the same
        // condition type, the old one through its command and the new one through its variable.
        if (rxCase.uVersion <= 30)
        {
            // The old visibility command: its printed value must be "1".
            EXPECT_EQ(rxVisible.m_xCommand.m_uNameHash, Tolva_GetHashID("Menu.Show"));
            EXPECT_EQ(rxVisible.m_xCompareText, "1");
            EXPECT_EQ(rxVisible.m_uComparison, 1u);
        }
        else
        {
            EXPECT_EQ(rxVisible.m_xVariable.m_uNameHash, Tolva_GetHashID("Menu.Shown"));
            EXPECT_EQ(rxVisible.m_uComparison, 6u);
        }
        // These four values came in at different versions. Row 24 must show the defaults 1, false,
        // 0 and false; row 30 has the scale 2, input order 4 and the mute but no exclusion; row 33
        // has all four.
        EXPECT_EQ(xObject.GetPageTurnScale(), rxCase.uVersion >= 27 ? 2.0f : 1.0f);
        EXPECT_EQ(xObject.IsExcludedFromPageTurnLimits(), rxCase.uVersion >= 32);
        EXPECT_EQ(xObject.GetInputOrder(), rxCase.uVersion >= 29 ? 4 : 0);
        EXPECT_EQ(xObject.IsMuted(), rxCase.uVersion >= 30);
    }
}

// The converted flag must win over whatever modes were there before, and the bit must be gone from
// the flags afterwards, so that it is not converted a second time.
TEST(GUIMenuRootRecord, OldCentreAnchoringFlagIsConvertedAndCleared)
{
    // r 8 to 14: flag 0x4000 makes both modes 3 (over the r 14 bits); r 7 only clears it.
    for (unsigned int r : {7u, 10u, 14u})
    {
        // A fresh copy for each version, first read unpatched, so that a later failure can be put
        // down to the one changed bit.
        Bytes xRecord = CommonRecord(r);
        Tolva_GUIMenu_Root xProbe(1001);
        ASSERT_TRUE(Read(xRecord, xProbe));
        // The flags word follows the name (8 bytes), colour (16), position (12) and id (4).
        unsigned int const uFlagsAt = 4 + 8 + 16 + 12 + 4;
        // The word is stored low byte first, so its second byte holds bits 8 to 15 and 0x40 there
        // is 0x4000. The leading 4 in the offset is the version word, which puts the flags at byte
        // 44 and the patched byte at 45.
        xRecord[uFlagsAt + 1] |= 0x40;
        Tolva_GUIMenu_Root xObject(1001);
        // Sets modes that differ from each other and from 3. At version 7 they must come through
        // as 0 and 6, which shows that the read left them alone; at 10 and 14 both must become 3.
        xObject.SetAnchoring(0, 6);
        ASSERT_TRUE(Read(xRecord, xObject));
        EXPECT_EQ(xObject.GetFlags() & 0x4000u, 0u);
        EXPECT_EQ(xObject.GetAnchoring(0), r == 7 ? 0u : 3u) << r;
        EXPECT_EQ(xObject.GetAnchoring(1), r == 7 ? 6u : 3u) << r;
    }
}

TEST(GUIMenuRootRecord, DamagedRecordsFailWithoutCrashing)
{
    Bytes const xGood = CommonRecord(33);
    // Every cut of a good record fails.
    for (size_t uCut = 0; uCut < xGood.size(); ++uCut)
    {
        Tolva_GUIMenu_Root xObject(1001);
        EXPECT_FALSE(Read(Bytes(xGood.begin(), xGood.begin() + static_cast<std::ptrdiff_t>(uCut)), xObject)) << uCut;
    }
    // A version above 33, a style-fragment count that is negative or past
    // the bytes, a condition count past the bytes.
    Bytes xNewer = xGood;
    // Byte 0 is the low byte of the version word, so this turns 33 into 34.
    xNewer[0] = 34;
    // Comes to 64. The bounds take 16 bytes here, where the older layout patched above has a 12
    // byte position, so the two offsets cannot share a sum.
    unsigned int const uFragmentsAt = 4 + 8 + 16 + 16 + 4 + 4 + 4 + 8;
    Bytes xNegative = xGood, xHuge = xGood, xConditions = xGood;
    // The fourth byte is the highest of the count, so 0x80 sets its sign bit.
    xNegative[uFragmentsAt + 3] = 0x80;
    // The third byte holds bits 16 to 23, so the count becomes at least 0x100000, or 1,048,576,
    // far more than the record could hold. The reader must refuse it and not try to make room for
    // it.
    xHuge[uFragmentsAt + 2] = 0x10;
    xConditions[uFragmentsAt + 4 + 3 + 8 + 8 + 2] = 0x10; // the count of the display conditions
    // Each of the four records differs from the good one in a single byte, so nothing else can be
    // the cause of its failure.
    for (Bytes const* pxBad : {&xNewer, &xNegative, &xHuge, &xConditions})
    {
        Tolva_GUIMenu_Root xObject(1001);
        EXPECT_FALSE(Read(*pxBad, xObject));
    }
}

// Children: a test class for element type 1001 that reads the common record only.
Tolva_GUIMenu_Root* MakeTestElement() { return new Tolva_GUIMenu_Root(1001); }

TEST(GUIMenuRootRecord, ChildRecordsAttachByContainerWordAndStopAtWhatCannotBeRead)
{
    Tolva_GUIMenu_Root::Test_SetAllocator(1001, &MakeTestElement);
    Bytes const xAttached = CommonRecord(18); // no container word: attaches
    Bytes const xLoose = CommonRecord(33);    // container word 0: read, not attached
    // Writes the count, then for each child a header of two words and a whole common record. The
    // count is passed in separately so that it can disagree with the headers, and local version 0
    // selects the record that attaches.
    auto fnChildren = [&](std::vector<std::pair<unsigned int, unsigned int>> const& rxHeaders, unsigned int uCount) {
        return Written([&](Tolva_Chunk_Stream& rxOut) {
            rxOut << uCount;
            for (auto const& rxHeader : rxHeaders)
            {
                rxOut << rxHeader.first << rxHeader.second;
                Bytes const& rxBody = rxHeader.first == 0 ? xAttached : xLoose;
                rxOut.Write(static_cast<unsigned int>(rxBody.size()), rxBody.data());
            }
        });
    };
    struct Case
    {
        char const* szWhat;
        std::vector<std::pair<unsigned int, unsigned int>> xHeaders; // (local version, type)
        // The count as written, which need not match the number of headers.
        unsigned int uCount;
        bool bOk;
        // Children expected in the parent afterwards, also when the read as a whole fails.
        unsigned int uAttached;
    };
    // In the first row three children are read and the middle one stays loose, which leaves two.
    // In the next two rows the first child is already attached when the second is refused, so one
    // remains and the rest is not read. In the last row the count of 50 is refused before any
    // child is made, although one whole child follows it.
    Case const axCases[] = {
        {"attached and loose", {{0, 1001}, {1, 1001}, {0, 1001}}, 3, true, 2},
        {"a version past the type's newest", {{0, 1001}, {7, 1001}, {0, 1001}}, 3, false, 1},
        {"a type with no class", {{0, 1001}, {0, 3001}}, 2, false, 1},
        {"an unknown type id", {{0, 999}}, 1, false, 0},
        {"a count past the bytes", {{0, 1001}}, 50, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Bytes const xBytes = fnChildren(rxCase.xHeaders, rxCase.uCount);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        Tolva_GUIMenu_Root xParent(2006);
        EXPECT_EQ(Tolva_GUIMenu_Root::ReadAllChildObjects(xReader, &xParent), rxCase.bOk);
        EXPECT_EQ(xParent.GetNumContainerItems(), rxCase.uAttached);
        if (rxCase.uAttached)
            EXPECT_EQ(xParent.GetContainerItem(0)->GetParent(), &xParent);
    }
    // The allocator table is static and outlives the test, so the entry is taken out again. The
    // checks above are EXPECTs, which do not return early and skip this line.
    Tolva_GUIMenu_Root::Test_SetAllocator(1001, nullptr);
}

TEST(GUIMenuRootRecord, TypeTableAnswersVersionsNamesAndAllocators)
{
    EXPECT_EQ(Tolva_GUIMenu_Root::GetChunkVersionNumber(1), 17u);
    EXPECT_EQ(Tolva_GUIMenu_Root::GetChunkVersionNumber(10001), 33u);
    EXPECT_EQ(Tolva_GUIMenu_Root::GetChunkVersionNumber(10002), 6u);
    EXPECT_EQ(Tolva_GUIMenu_Root::GetChunkVersionNumber(10003), 3u);
    // The version comes first and the type second. Both are plain integers, so swapping them would
    // still compile.
    EXPECT_TRUE(Tolva_GUIMenu_Root::CheckVersionNumber(1000, 2011));
    EXPECT_FALSE(Tolva_GUIMenu_Root::CheckVersionNumber(33, 2010));
    EXPECT_TRUE(Tolva_GUIMenu_Root::CheckVersionNumber(1000, 4242));
    EXPECT_FALSE(Tolva_GUIMenu_Root::CheckVersionNumber(21, 1002));
    EXPECT_STREQ(Tolva_GUIMenu_Root::GetTypeName(2015), "TOLVA_GUIMENU_TYPEID_WIDGET_LISTVIEW");
    // The factory test in the other menu object test relies on the same type: 2012 cannot be
    // created there, even with an allocator set.
    EXPECT_STREQ(Tolva_GUIMenu_Root::GetTypeName(2012), "unknown");
    EXPECT_STREQ(Tolva_GUIMenu_Root::GetTypeName(77), "unknown");
    // These three have an allocator without any test registering one.
    EXPECT_NE(Tolva_GUIMenu_Root::GetAllocator(1), nullptr);
    EXPECT_NE(Tolva_GUIMenu_Root::GetAllocator(1002), nullptr);
    EXPECT_NE(Tolva_GUIMenu_Root::GetAllocator(1005), nullptr);
}

TEST(GUIMenuRootRecord, ModifiersAndTriggersConvertTheirOldForms)
{
    // A v2 modifier of modify type 10 whose record says data type 3: one id, page 0.
    Bytes const xOldText = Written([](Tolva_Chunk_Stream& rxOut) {
        rxOut << 2u;
        EmptyConditions(rxOut);
        rxOut << 2u << 10u << 3u << 0x1234u;
    });
    // A v1 modifier of data type 5: three floats, two kept.
    Bytes const xOldVector = Written([](Tolva_Chunk_Stream& rxOut) {
        rxOut << 1u;
        EmptyConditions(rxOut);
        // The third float is not kept but must still be read, or the position check below would
        // find four bytes left over.
        rxOut << 2u << 4u << 5u << 1.0f << 2.0f << 3.0f;
    });
    struct Case
    {
        Bytes const* pxBytes;
        // Data type expected after the conversion: the old text goes from 3 to 10, the vector
        // stays at 5.
        unsigned int uDataType;
        Bytes xValue;
    };
    // The page goes in front of the id, so the single stored word becomes two.
    Bytes const xPageZero = Written([](Tolva_Chunk_Stream& rxOut) { rxOut << 0u << 0x1234u; });
    Bytes const xTwoFloats = Written([](Tolva_Chunk_Stream& rxOut) { rxOut << 1.0f << 2.0f; });
    for (Case const& rxCase : {Case{&xOldText, 10, xPageZero}, Case{&xOldVector, 5, xTwoFloats}})
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxCase.pxBytes->data()), static_cast<unsigned int>(rxCase.pxBytes->size()));
        Tolva_RecordReader xReader(xIn);
        Tolva_GUIMenu_Modifier xModifier;
        ASSERT_TRUE(xModifier.ReadFromChunkStream(xReader));
        EXPECT_EQ(xReader.GetPosition(), rxCase.pxBytes->size());
        EXPECT_EQ(xModifier.m_uDataType, rxCase.uDataType);
        EXPECT_EQ(xModifier.m_xValue, rxCase.xValue);
    }

    // A v2 trigger collection: an entry without actions is dropped, events
    // 18 and 26 are renumbered, three triggers are kept.
    Bytes const xTriggers = Written([](Tolva_Chunk_Stream& rxOut) {
        // Version 2, then three entries of four words: event, actions, sound hash and a last word
        // of 0. The middle one, for event 21, has no action bits.
        rxOut << 2u << 3u;
        rxOut << 18u << 0x1u << 0xAAu << 0u;
        rxOut << 21u << 0u << 0u << 0u;
        rxOut << 26u << 0x40u << 0xBBu << 0u;
    });
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xTriggers.data()), static_cast<unsigned int>(xTriggers.size()));
    Tolva_RecordReader xReader(xIn);
    Tolva_GUIMenu_Trigger_Collection xCollection;
    ASSERT_TRUE(xCollection.ReadFromChunkStream(xReader));
    ASSERT_EQ(xCollection.m_axTriggers.size(), 3u);
    EXPECT_EQ(xCollection.m_axTriggers[0].m_uEvent, 15u);
    EXPECT_EQ(xCollection.m_axTriggers[1].m_uEvent, 50u);
    // The single sound hash of an old entry lands in the first slot of the new trigger.
    EXPECT_EQ(xCollection.m_axTriggers[1].m_auSoundHashes[0], 0xBBu);
    EXPECT_EQ(xCollection.m_axTriggers[2].m_uActions, 0u);
    // An answer of 0 means that event 21 does nothing here. It is not the fallback, as the next
    // line shows.
    EXPECT_EQ(xCollection.GetActionSet(21), 0u);
    // A collection without any triggers answers 0x34 for event 21, which is bits 2, 4 and 5.
    // Having no entry is therefore different from having an entry without actions.
    EXPECT_EQ(Tolva_GUIMenu_Trigger_Collection().GetActionSet(21), 0x34u);
}
} // namespace tolva_guimenu_root_record_test

namespace tolva_guimenu_root_record_test
{
TEST(GUIMenuRootRecord, WrittenRecordReadsBackWithItsSubRecords)
{
    Tolva_GUIMenu_Root xSource(1001);
    xSource.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(1, 2, 3, 4));
    xSource.SetAnchoring(5, 6);
    xSource.GetDisplayConditions().m_axConditions.emplace_back();
    xSource.GetDisplayConditions().m_axConditions[0].m_xVariable.SetName("Menu.Ready");
    Tolva_GUIMenu_Modifier xModifier;
    xModifier.m_uModifyType = 7;
    xModifier.m_uDataType = 6;
    // A 32-bit count of 2, low byte first, followed by two 16-bit characters.
    xModifier.m_xValue = {2, 0, 0, 0, 'h', 0, 'i', 0};
    xSource.AddModifier(xModifier);
    Tolva_GUIMenu_Animator xAnimator;
    // Set by name alone; the reading side is checked by hash, so the name or its hash has to
    // survive the trip.
    xAnimator.m_xSequenceName = "FadeIn";
    xAnimator.m_fStartDelay = 0.5f;
    xSource.AddAnimator(xAnimator);
    // Asking for the triggers again must give the same collection. Were it a new one, the element
    // made here would be missing in the next three lines.
    xSource.CreateTriggers().m_axTriggers.resize(1);
    xSource.CreateTriggers().m_axTriggers[0].SetEvent(27);
    xSource.CreateTriggers().m_axTriggers[0].m_uActions = 1u << 12;
    xSource.CreateTriggers().m_axTriggers[0].m_xCommand.SetName("Menu.Go");
    xSource.AllocateFunctions().uVisibilityIndex = 3;
    // The written name comes from the argument, as the source object is never given one.
    Bytes const xBytes = Written([&](Tolva_Chunk_Stream& rxOut) { xSource.WriteToChunkStream(rxOut, "Copy"); });
    Tolva_GUIMenu_Root xRead(1001);
    // Read also demands that no bytes are left, so the writer and the reader must agree on the
    // length of every sub-record.
    ASSERT_TRUE(Read(xBytes, xRead));
    EXPECT_EQ(xRead.GetNameHash(), Tolva_GetHashID("Copy"));
    EXPECT_EQ(xRead.GetUnscaledLocalBounds(), Tolva_Bounding_Rectangle(1, 2, 3, 4));
    EXPECT_EQ(xRead.GetAnchoring(1), 6u);
    EXPECT_EQ(xRead.GetDisplayConditions().m_axConditions.at(0).m_xVariable.m_uNameHash, Tolva_GetHashID("Menu.Ready"));
    EXPECT_EQ(xRead.GetModifier(0)->m_xValue, xModifier.m_xValue);
    EXPECT_EQ(xRead.GetAnimator(0)->m_uSequenceHash, Tolva_GetHashID("FadeIn"));
    EXPECT_EQ(xRead.GetAnimator(0)->m_fStartDelay, 0.5f);
    ASSERT_TRUE(xRead.GetTriggers());
    // Looked up by event, so the event number must have survived as well as the command.
    EXPECT_EQ(xRead.GetTriggers()->GetConstTrigger(27)->m_xCommand.m_uNameHash, Tolva_GetHashID("Menu.Go"));
    ASSERT_TRUE(xRead.GetFunctions());
    EXPECT_EQ(xRead.GetFunctions()->uVisibilityIndex, 3u);
}
} // namespace tolva_guimenu_root_record_test
