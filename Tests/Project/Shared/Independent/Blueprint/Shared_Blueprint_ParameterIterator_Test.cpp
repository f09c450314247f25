// Numbered parameter names, the numbered-parameter iterator and the child
// blueprint walk.
#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace shared_blueprint_parameteriterator_test
{

// The values count up from 1 in list order and are filler; the tests look at the names alone.
Tolva_Blueprint Make(std::initializer_list<char const*> axNames)
{
    Tolva_Blueprint xBlueprint;
    int i = 0;
    for (char const* szName : axNames)
    {
        Tolva_Value xValue;
        xValue.SetValue(++i);
        xBlueprint.AddParameter(Tolva_GetHashID(szName), xValue);
    }
    return xBlueprint;
}

// The indices a one-level walk visits, each checked against the name it found.
std::vector<int> Walk(Tolva_Blueprint const& xBlueprint, char const* szPrefix, bool bZeroBased, bool bHex = false)
{
    std::vector<int> aiIndices;
    Shared_Blueprint_ParameterIterator xIt(1, &xBlueprint, Tolva_GetHashID(szPrefix), bZeroBased, bHex);
    // The bound of 20 turns a walk that does not end into a wrong list instead of a hang.
    for (; !xIt.IsDone(0) && aiIndices.size() < 20; xIt.Next(0))
    {
        // A suffix hash of 0 adds nothing, so this is the hash of the entry itself, in whichever
        // writing the iterator found it.
        EXPECT_NE(nullptr, xBlueprint.GetParameterByHashID(xIt.GetCurrentHash(0u, 0), true));
        aiIndices.push_back(xIt.GetCurrentIndex(0));
    }
    return aiIndices;
}

TEST(Shared_Blueprint_ParameterIteratorTest, HashesWithIndexFillToTheWidth)
{
    // The hash of "Name" can be carried on over further characters: adding index 7 at width 2 must
    // equal the hash of "Name07" made in one go.
    unsigned int const uBase = Tolva_GetHashID("Name");
    struct Case
    {
        unsigned int uIndex, uWidth;
        bool bHex;
        char const* szSuffix;
    };
    // The width is a minimum filled with zeros, so 123 at width 2 keeps its three digits and width
    // 0 still writes the 7. Hex digits are upper case.
    Case const axCases[] = {
        {7, 2, false, "07"}, {123, 2, false, "123"}, {7, 0, false, "7"},   {7, 1, false, "7"},
        {0, 3, false, "000"}, {0xAB, 3, true, "0AB"}, {0xAB, 0, true, "AB"}, {10, 1, true, "A"},
    };
    for (Case const& x : axCases)
    {
        unsigned int const uGot = x.bHex ? Shared_Blueprint_GetHashWithHexIndex(uBase, x.uIndex, x.uWidth)
                                         : Shared_Blueprint_GetHashWithIndex(uBase, x.uIndex, x.uWidth);
        EXPECT_EQ(Tolva_GetHashID((std::string("Name") + x.szSuffix).c_str()), uGot) << x.szSuffix;
    }
}

TEST(Shared_Blueprint_ParameterIteratorTest, NumberedListsInEveryWriting)
{
    // The bare name stands for the first index, 1 here and 0 in a zero-based walk. Widths may
    // differ within one list. In the hex case EventA, index 10, is not reached because the list
    // already ends at 3.
    EXPECT_EQ((std::vector<int>{1, 2}), Walk(Make({"Event", "Event2"}), "Event", false));
    EXPECT_EQ((std::vector<int>{}), Walk(Make({"Event2"}), "Event", false)); // a list ends at the first gap
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Walk(Make({"Event1", "Event02", "Event003"}), "Event", false));
    EXPECT_EQ((std::vector<int>{1, 2}), Walk(Make({"Event1", "Event2", "Event4"}), "Event", false));
    EXPECT_EQ((std::vector<int>{0, 1}), Walk(Make({"Event", "Event1"}), "Event", true));
    EXPECT_EQ((std::vector<int>{1, 2}), Walk(Make({"EventA", "Event1", "Event02"}), "Event", false, true));
    EXPECT_EQ((std::vector<int>{}), Walk(Make({"Other"}), "Event", false));
    // No blueprint or no prefix names nothing.
    Shared_Blueprint_ParameterIterator xNone(1, nullptr, Tolva_GetHashID("Event"), false, false);
    EXPECT_TRUE(xNone.IsDone(0));
    Tolva_Blueprint const xBlueprint = Make({"Event"});
    Shared_Blueprint_ParameterIterator xNoPrefix(1, &xBlueprint, 0u, false, false);
    EXPECT_TRUE(xNoPrefix.IsDone(0));
    // The entry is found under its bare name, so the suffix follows directly: "Event.Value", not
    // "Event1.Value".
    EXPECT_EQ(Tolva_GetHashID("Event.Value"), Shared_Blueprint_ParameterIterator(1, &xBlueprint, Tolva_GetHashID("Event"),
                                                                                 false, false)
                                                  .GetCurrentHash(".Value", 0));
}

TEST(Shared_Blueprint_ParameterIteratorTest, TwoLevelsReadLikePrefixDotIndex)
{
    Tolva_Blueprint const xBlueprint = Make({"Step1.1", "Step1.2", "Step2.1", "Step4.1"});
    Shared_Blueprint_ParameterIterator xIt(2, &xBlueprint, Tolva_GetHashID("Step"), false, false);
    std::vector<std::string> axSeen;
    // Level 0 names no parameter of its own here (no Step1): the outer walk
    // goes on while the inner level's first name exists.
    EXPECT_TRUE(xIt.IsDone(0));
    // Both loops ask level 1. After 1.2 the inner walk ends at 1.3; Next(0) moves on to 2 and
    // starts the inner level again at 1. Step3.1 does not exist, so both loops end there with the
    // indices at 3 and 1, and Step4.1 is not reached.
    for (; !xIt.IsDone(1); xIt.Next(0))
        for (; !xIt.IsDone(1); xIt.Next(1))
        {
            EXPECT_NE(0u, xIt.GetCurrentHash(0u, 1));
            Tolva_String xText;
            xIt.AppendToString(xText);
            axSeen.push_back(xText.c_str());
        }
    EXPECT_EQ((std::vector<std::string>{"1.1", "1.2", "2.1"}), axSeen);
    EXPECT_EQ(3, xIt.GetCurrentIndex(0));
    EXPECT_EQ(1, xIt.GetCurrentIndex(1)); // the inner level restarted
    xIt.Restart(0);
    EXPECT_EQ(1, xIt.GetCurrentIndex(0));
    EXPECT_EQ(Tolva_GetHashID("Step1.1"), xIt.GetCurrentHash(0u, 1));
}

TEST(Shared_Blueprint_ParameterIteratorTest, ReverseWalksDownToTheFirstIndex)
{
    Tolva_Blueprint const xBlueprint = Make({"Item", "Item2", "Item3"});
    Shared_Blueprint_ParameterIterator xIt(1, &xBlueprint, Tolva_GetHashID("Item"), false, false);
    // Two steps reach index 3, the last one present, and the walk turns there before it runs off
    // the end. Stepping below 1 ends the loop.
    xIt.Next(0);
    xIt.Next(0);
    xIt.SetReverse(true);
    std::vector<int> aiIndices;
    for (; !xIt.IsDone(0); xIt.Next(0))
        aiIndices.push_back(xIt.GetCurrentIndex(0));
    EXPECT_EQ((std::vector<int>{3, 2, 1}), aiIndices);
}

TEST(Shared_Blueprint_ParameterIteratorTest, ChildIteratorVisitsChildrenOfTheParent)
{
    constexpr unsigned int kuType = Tolva_GetHashID("Stats");
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(kuType);
    pxType->GetBlueprints().AllocateBuckets(8);
    // 1 is the root; 2 and 3 its children; 4 a grandchild under 2; 5 unrelated.
    unsigned int const auParents[][2] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 0}};
    for (auto const& au : auParents)
    {
        Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
        // The blueprint's own hash comes first, then its parent's, with 0 for no parent. Linkage
        // follows after the last insert, when the parents named here are all in place.
        pxBlueprint->SetHashIDs(au[0], au[1]);
        pxType->GetBlueprints().Insert(au[0], pxBlueprint);
    }
    Tolva_Blueprint_System::EstablishAllLinkage(kuType);
    // A set leaves the visiting order open and hides repeats. Root 1 is not part of either result;
    // a direct walk stays with 2 and 3, the other goes on to grandchild 4.
    auto Visit = [&](bool bDirect) {
        std::set<unsigned int> xSeen;
        for (Shared_Blueprint_ChildIterator xIt(kuType, 1, bDirect); xIt.GetBlueprint(); xIt.Next())
            xSeen.insert(xIt.GetBlueprint()->GetHashID());
        return xSeen;
    };
    EXPECT_EQ((std::set<unsigned int>{2, 3, 4}), Visit(false));
    EXPECT_EQ((std::set<unsigned int>{2, 3}), Visit(true));
    Shared_Blueprint_ChildIterator xNone(Tolva_GetHashID("NoSuchType"), 1, false);
    EXPECT_EQ(nullptr, xNone.GetBlueprint());
    Tolva_Blueprint_System::Shutdown();
}

} // namespace shared_blueprint_parameteriterator_test
