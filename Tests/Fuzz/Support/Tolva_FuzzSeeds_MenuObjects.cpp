// Seeds of the menu_object_records harness (part of tolva_fuzz_seeds): the
// common object record as its writer makes it and as older tools stored it,
// a page, triggers, modifiers, an animator, conditions and child lists.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestPageRecords.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include <string>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Turns one fully populated element, a page and a set of hand-laid streams into inputs for the
// object harness. FullElement fills the element first, and its triggers, modifier, animator and
// conditions are then also recorded one by one from that same object. The leading pick byte, 0 to
// 7, selects the kind of record. Streams typed out by hand spell out the pick byte, the version
// and then the fields, so the type of each literal matters as much as its value.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_MenuObjects_Local
{
namespace
{
using namespace Tolva_FuzzSeeds_Records;
constexpr char const* kszHarness = "menu_object_records";

// An element as the writer stores it: a condition, a modifier, an
// animator, triggers and bindings.
void FullElement(Tolva_GUIMenu_Root& rxObject)
{
    rxObject.SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(1, 2, 3, 4));
    Tolva_GUIMenu_ConditionVar xCondition;
    xCondition.m_xVariable.SetName("Menu.Ready");
    xCondition.m_xCompareText = "1";
    xCondition.m_uComparison = 1;
    rxObject.GetDisplayConditions().m_axConditions.push_back(xCondition);
    Tolva_GUIMenu_Modifier xModifier;
    xModifier.m_uModifyType = 1;
    xModifier.m_uDataType = 4;
    // Sixteen bytes are room for four floats. With each byte 0x3F a float reads as 0x3F3F3F3F,
    // about 0.747, so the value is finite in whatever way it is split.
    xModifier.m_xValue.assign(16, 0x3F);
    rxObject.AddModifier(xModifier);
    Tolva_GUIMenu_Animator xAnimator;
    xAnimator.m_xSequenceName = "FadeIn";
    xAnimator.m_xStartConditions.m_axConditions.push_back(xCondition);
    rxObject.AddAnimator(xAnimator);
    Tolva_GUIMenu_Trigger_Collection& rxTriggers = rxObject.CreateTriggers();
    // Two triggers but only the first is filled in below, so the second is recorded with its
    // default values.
    rxTriggers.m_axTriggers.resize(2);
    rxTriggers.m_axTriggers[0].SetEvent(25);
    rxTriggers.m_axTriggers[0].m_uActions = 0x41;
    // The same condition now sits in three places: the display conditions, the animator's start
    // conditions and this trigger.
    rxTriggers.m_axTriggers[0].m_xConditions.m_axConditions.push_back(xCondition);
    rxTriggers.m_axTriggers[0].m_xCommand.SetName("Menu.Go");
    rxObject.AllocateFunctions().xPopulation.SetName("Menu.Fill");
}

// Works for a record that can be written with a stream alone, such as a modifier, and for the
// small writer structs that supply the missing name argument.
template <class T>
Bytes Record(unsigned char ucKind, T const& rxRecord)
{
    return Written(ucKind, rxRecord);
}

// Binds the name argument, so that a two-argument writer fits the one-argument form. It keeps a
// reference and must not outlive the object.
struct ObjectWriter
{
    Tolva_GUIMenu_Root const& rxObject;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const { rxObject.WriteToChunkStream(rxOut, "Seed"); }
};

// Lays out child lists by hand: pick byte 6, the child count, then for each child a version, the
// type 1001 and a common record. Version 0 goes with common record 18 and version 1 with common
// record 33.
void Children()
{
    Bytes const xAttached = Tolva_TestMenuRecords::CommonRecord(18);
    Bytes const xLoose = Tolva_TestMenuRecords::CommonRecord(33);
    Bytes xList{6};
    Words(xList, {3, 0, 1001});
    xList.insert(xList.end(), xAttached.begin(), xAttached.end());
    Words(xList, {1, 1001});
    xList.insert(xList.end(), xLoose.begin(), xLoose.end());
    // Copied after two of the three children, so both lists share that start and the count of 3.
    // They part at the third child, which has version 0 in xList and 7 in xUnknown.
    Bytes xUnknown = xList;
    Words(xList, {0, 1001});
    xList.insert(xList.end(), xAttached.begin(), xAttached.end());
    Put(kszHarness, "seed_children", xList);
    Words(xUnknown, {7, 1001}); // past the element's newest version
    xUnknown.insert(xUnknown.end(), xAttached.begin(), xAttached.end());
    Put(kszHarness, "seed_children_unknown_version", xUnknown);
    Bytes xHuge{6};
    // Claims 268435456 children, yet the bytes stop after the version and type of the first.
    Words(xHuge, {0x10000000, 0, 1001});
    Put(kszHarness, "seed_children_count_past_bytes", xHuge);
}
} // namespace
} // namespace Tolva_FuzzSeeds_MenuObjects_Local

void MenuObjectRecords()
{
    using namespace Tolva_FuzzSeeds_MenuObjects_Local;
    Tolva_GUIMenu_Root xElement(1001);
    FullElement(xElement);
    Bytes const xFull = Record(0, ObjectWriter{xElement});
    Put(kszHarness, "seed_common_newest", xFull);
    // The 34 is a fixed number, so it has to be raised once the format itself reaches that
    // version.
    Put(kszHarness, "seed_common_newer", WithVersion(xFull, 34));
    Put(kszHarness, "seed_common_cut", Cut(xFull, 9));
    // A selection of versions, not a full run. Versions 18 and 33 are used inside Children.
    for (unsigned int r : {0u, 6u, 14u, 15u, 19u, 20u, 24u, 30u})
        Put(kszHarness, ("seed_common_version" + std::to_string(r)).c_str(), Picked(0, Tolva_TestMenuRecords::CommonRecord(r)));
    Tolva_GUIMenu_Menu_Page xPage;
    xPage.SetID(0xF00D);
    xPage.SetMenuPageFlags(0x183);
    xPage.AddLayer(0x1A7E5);
    // Holds the page by its own type, so the call is looked up in Tolva_GUIMenu_Menu_Page and not
    // in Tolva_GUIMenu_Root as ObjectWriter would do.
    struct PageWriter
    {
        Tolva_GUIMenu_Menu_Page const& rxPage;
        void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const { rxPage.WriteToChunkStream(rxOut, "Seed"); }
    };
    Put(kszHarness, "seed_page", Record(1, PageWriter{xPage}));
    // Pages of older versions (version first), and counts past the bytes.
    for (unsigned int v : {0u, 5u, 9u, 12u, 13u, 15u, 16u, 17u})
    {
        // Pick 7 differs from pick 1 in having a version word ahead of the page record. For v = 5
        // the seed is the byte 7, the word 5, then PageRecord(5).
        Bytes xOlder = Tolva_TestMenuRecords::Written([v](Tolva_Chunk_Stream& rxOut) { rxOut << v; });
        Bytes const xRecord = Tolva_TestPageRecords::PageRecord(v);
        xOlder.insert(xOlder.end(), xRecord.begin(), xRecord.end());
        Put(kszHarness, ("seed_page_version" + std::to_string(v)).c_str(), Picked(7, xOlder));
    }
    Tolva_TestPageRecords::Stored xPast;
    // With four-byte entries 0x40000000 of them come to 2^32 bytes, which wraps to 0 in 32-bit
    // arithmetic, so a size check done by a plain 32-bit multiply would not notice.
    xPast.uStartupCount = 0x40000000u;
    xPast.uLayerCount = 0x40000000u;
    Put(kszHarness, "seed_page_counts_past_bytes", Picked(1, Tolva_TestPageRecords::PageRecord(17, xPast)));
    // The dereference here, and those of GetModifier(0) and GetAnimator(0) below, rely on
    // FullElement having added these parts to xElement.
    Put(kszHarness, "seed_triggers", Record(2, *xElement.GetTriggers()));
    Put(kszHarness, "seed_triggers_version2",
        Tolva_TestMenuRecords::Written([](Tolva_Chunk_Stream& rxOut) {
            // Pick 2, version 2 and a count of 3, then three triggers of four words each, starting
            // with 18, 21 and 26. Adding or dropping a word shifts the triggers after it.
            rxOut << static_cast<unsigned char>(2) << 2u << 3u << 18u << 1u << 0xAAu << 0u << 21u << 0u << 0u << 0u << 26u << 0x40u
                  << 0xBBu << 0u;
        }));
    Put(kszHarness, "seed_triggers_newer", WithVersion(Record(2, *xElement.GetTriggers()), 12));
    Put(kszHarness, "seed_modifier", Record(3, *xElement.GetModifier(0)));
    Put(kszHarness, "seed_modifier_version2_text", Tolva_TestMenuRecords::Written([](Tolva_Chunk_Stream& rxOut) {
            rxOut << static_cast<unsigned char>(3) << 2u << 0u << 0u << 0u << 2u << 10u << 3u << 0x1234u;
        }));
    Put(kszHarness, "seed_modifier_version1_vector", Tolva_TestMenuRecords::Written([](Tolva_Chunk_Stream& rxOut) {
            // The payload is three floats, 12 bytes, where the version 2 text seed above ends in a
            // single word.
            rxOut << static_cast<unsigned char>(3) << 1u << 0u << 0u << 0u << 2u << 4u << 5u << 1.0f << 2.0f << 3.0f;
        }));
    Put(kszHarness, "seed_modifier_text_past_bytes", Tolva_TestMenuRecords::Written([](Tolva_Chunk_Stream& rxOut) {
            // Version 4 has one more zero word before the 2 than the two older seeds. The stream
            // ends on the length, so none of the claimed 2147483647 units follow.
            rxOut << static_cast<unsigned char>(3) << 4u << 0u << 0u << 0u << 0u << 2u << 21u << 6u << 0x7FFFFFFFu;
        }));
    Put(kszHarness, "seed_animator", Record(4, *xElement.GetAnimator(0)));
    Put(kszHarness, "seed_conditions", Record(5, xElement.GetDisplayConditions()));
    Children();
}
} // namespace Tolva_FuzzSeeds
