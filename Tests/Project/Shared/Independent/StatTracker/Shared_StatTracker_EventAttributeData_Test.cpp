// Attribute bags: keys, equality, copies and lookups.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"

#include "Project/Shared/Independent/StatTracker/Shared_Hash_Stream.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

namespace shared_stattracker_eventattributedata_test
{

typedef Shared_StatTracker_EventAttributeData Bag;

template <class T>
Tolva_Value V(T x)
{
    Tolva_Value xValue;
    xValue.SetValue(x);
    return xValue;
}

TEST(Shared_StatTracker_EventAttributeDataTest, KeysFollowContentAndTableOrder)
{
    Bag xEmpty;
    EXPECT_EQ(0xFFFFFFFFu, xEmpty.GetFirstKey());
    EXPECT_EQ(0xFFFFFFFFu, xEmpty.GetSecondKey());

    Bag xA, xB;
    for (Bag* px : {&xA, &xB})
    {
        px->AddAttribute(1u, V(5), true);
        px->AddAttribute(2u, V(1.5f), true);
        px->AddAttribute(3u, V(true), true);
    }
    EXPECT_TRUE(xA == xB);
    EXPECT_NE(0xFFFFFFFFu, xA.GetFirstKey());
    // The first key hashes id + 1 as 4 little-endian bytes, in table order.
    Bag xOne(6u, 9);
    EXPECT_EQ((Shared_Hash_Stream() << 7u).GetHash(), xOne.GetFirstKey());
    EXPECT_EQ((Shared_Hash_Stream() << 9).GetHash(), xOne.GetSecondKey());

    xB.AddAttribute(3u, V(false), true);
    EXPECT_FALSE(xA == xB); // another value
    // Ids 1 and 33 share a bucket: the later one goes in front, so the order of adding shows.
    Bag xC, xD;
    xC.AddAttribute(1u, V(4), false);
    xC.AddAttribute(33u, V(4), true);
    xD.AddAttribute(33u, V(4), false);
    xD.AddAttribute(1u, V(4), true);
    EXPECT_NE(xC.GetFirstKey(), xD.GetFirstKey());
    // A copy keeps the chains' order and so the keys.
    Bag xCopy;
    xCopy = xC;
    EXPECT_EQ(xC.GetFirstKey(), xCopy.GetFirstKey());
    EXPECT_EQ(xC.GetSecondKey(), xCopy.GetSecondKey());
    Bag const xConstructed(xD);
    EXPECT_EQ(xD.GetHash(), xConstructed.GetHash());
}

TEST(Shared_StatTracker_EventAttributeDataTest, LookupsUpdatesAndRemovals)
{
    Bag xBag(4u, 10u);
    ASSERT_NE(nullptr, xBag.GetAttributeData(4u));
    EXPECT_EQ(10u, xBag.GetAttributeData(4u)->GetHash());
    EXPECT_EQ(nullptr, xBag.GetAttributeData(5u));
    EXPECT_EQ(10u, xBag.GetAttributeData(0xFFFFFFFFu)->GetHash()); // the first in table order
    unsigned int const uOldKey = xBag.GetSecondKey();
    xBag.UpdateAttribute(V(11u), 4u);
    EXPECT_EQ(11u, xBag.GetAttributeData(4u)->GetHash());
    EXPECT_NE(uOldKey, xBag.GetSecondKey());
    xBag.UpdateAttribute(V(12u), 99u); // absent: nothing but the keys
    EXPECT_EQ(1u, xBag.GetCount());
    xBag.AddAttribute(4u, V(2), true); // replaces
    EXPECT_EQ(1u, xBag.GetCount());
    EXPECT_EQ(Tolva_Value::VALUE_TYPE_INT, xBag.GetAttributeData(4u)->GetValueType());
    Bag xText(8u, V(Tolva_String("Rifle")));
    EXPECT_EQ((Shared_Hash_Stream() << "Rifle").GetHash(), xText.GetSecondKey());
    xBag.RemoveAttribute(4u, true);
    xBag.RemoveAttribute(4u, true);
    EXPECT_TRUE(xBag.IsEmpty());
    EXPECT_EQ(0xFFFFFFFFu, xBag.GetFirstKey());
    EXPECT_EQ(nullptr, xBag.GetAttributeData(0xFFFFFFFFu));
}

} // namespace shared_stattracker_eventattributedata_test
