/*
 * Checks growth, insertion and removal in the vector, with strings where elements have to be
 * properly copied or moved and not just have their bytes kept. Capacity is set through Reserve in
 * several tests so that the next insertion is known to need new storage. Items copies the contents
 * into a std::vector for comparison.
 */
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_collection_vector_test
{

template <typename T>
std::vector<T> Items(Tolva_Collection_Vector<T> const& xVector)
{
    return std::vector<T>(xVector.begin(), xVector.end());
}

TEST(Tolva_Collection_Vector, ReserveGrowsAndKeepsTheElements)
{
    Tolva_Collection_Vector<std::string> xVector;
    EXPECT_TRUE(xVector.Reserve(2));
    EXPECT_EQ(xVector.GetCapacity(), 2u);
    xVector.PushBack(std::string("alpha"));
    xVector.PushBack(std::string("beta"));
    EXPECT_TRUE(xVector.Reserve(40));
    EXPECT_EQ(xVector.GetCapacity(), 40u);
    EXPECT_TRUE(xVector.Reserve(3));  // never shrinks
    EXPECT_EQ(xVector.GetCapacity(), 40u);
    EXPECT_EQ(Items(xVector), (std::vector<std::string>{"alpha", "beta"}));

    // A capacity whose byte size does not fit 32 bits is refused untouched.
    EXPECT_FALSE(xVector.Reserve(0xFFFFFFFFu));
    EXPECT_EQ(xVector.GetCapacity(), 40u);
    EXPECT_EQ(xVector.GetCount(), 2u);

    xVector.Release();
    EXPECT_EQ(xVector.GetCount(), 0u);
    EXPECT_EQ(xVector.GetCapacity(), 0u);
    EXPECT_EQ(xVector.GetData(), nullptr);
}

TEST(Tolva_Collection_Vector, InsertIndexMovesLaterElementsUpAndAnswersTheStoredValue)
{
    struct Case
    {
        unsigned uIndex;
        std::vector<unsigned> xExpected;
    };
    // Index 3 equals the count and appends; the other two cases shift elements.
    Case const axCases[] = {{0, {9, 1, 2, 3}}, {1, {1, 9, 2, 3}}, {3, {1, 2, 3, 9}}};
    for (Case const& xCase : axCases)
    {
        Tolva_Collection_Vector<unsigned> xVector;
        xVector.Reserve(3);  // full: the insertion has to grow
        for (unsigned u = 1; u <= 3; ++u)
            xVector.PushBack(u);
        unsigned* puStored = xVector.InsertIndexReturningData(xCase.uIndex, 9u);
        ASSERT_NE(puStored, nullptr);
        // The insertion had to grow, so the answer must point into the new storage, not the one
        // left behind.
        EXPECT_EQ(puStored, &xVector[xCase.uIndex]);
        EXPECT_EQ(Items(xVector), xCase.xExpected);
    }

    Tolva_Collection_Vector<unsigned> xVector;
    // An index beyond the count would leave a gap: in an empty vector only 0 is possible.
    EXPECT_EQ(xVector.InsertIndexReturningData(1, 5u), nullptr);
    EXPECT_EQ(xVector.GetCount(), 0u);
}

TEST(Tolva_Collection_Vector, OwnElementAsValueSurvivesGrowthAndShifting)
{
    Tolva_Collection_Vector<std::string> xVector;
    xVector.Reserve(4);
    for (char const* sz : {"a", "b", "c", "d"})
        xVector.PushBack(std::string(sz));
    // The argument refers to an element of the storage being replaced, so its value must be taken
    // before the old block goes.
    xVector.PushBack(xVector[0]);                      // full: storage moves
    // Element 4 is the "a" just appended. Read after the shift, slot 4 would hold "d" and the list
    // would start with that.
    xVector.InsertIndexReturningData(0, xVector[4]);  // shifts the element it copies
    EXPECT_EQ(Items(xVector), (std::vector<std::string>{"a", "a", "b", "c", "d", "a"}));
}

TEST(Tolva_Collection_Vector, RemoveIndexMovesLaterElementsDown)
{
    Tolva_Collection_Vector<std::string> xVector;
    for (char const* sz : {"a", "b", "c"})
        xVector.PushBack(std::string(sz));
    EXPECT_FALSE(xVector.RemoveIndex(3));
    EXPECT_TRUE(xVector.RemoveIndex(0));
    EXPECT_EQ(Items(xVector), (std::vector<std::string>{"b", "c"}));
    // Index 1 is the last element by now, so nothing has to move down.
    EXPECT_TRUE(xVector.RemoveIndex(1));
    EXPECT_EQ(Items(xVector), (std::vector<std::string>{"b"}));
}

}  // namespace tolva_collection_vector_test
