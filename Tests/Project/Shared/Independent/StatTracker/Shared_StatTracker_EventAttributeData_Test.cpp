// Attribute bags: keys, equality, copies and lookups.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"

#include "Project/Shared/Independent/StatTracker/Shared_Hash_Stream.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <gtest/gtest.h>

#include <utility>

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

// The keys as their definition reads: every attribute's id + 1 (4 bytes)
// and its value's bytes hashed one after another in table order.
std::pair<unsigned int, unsigned int> ByteKeys(Bag const& xBag)
{
    Shared_Hash_Stream xIDs;
    Shared_Hash_Stream xValues;
    xBag.ForEach([&](unsigned int uID, Tolva_Value const& xValue) {
        xIDs << uID + 1u;
        switch (xValue.GetValueType())
        {
        case Tolva_Value::VALUE_TYPE_INT: xValues << xValue.GetInt(); break;
        case Tolva_Value::VALUE_TYPE_FLOAT: xValues << xValue.GetFloat(); break;
        case Tolva_Value::VALUE_TYPE_BOOL: xValues << xValue.GetBool(); break;
        case Tolva_Value::VALUE_TYPE_HASH: xValues << xValue.GetHash(); break;
        case Tolva_Value::VALUE_TYPE_STRING: xValues << xValue.GetString()->c_str(); break;
        default: break;
        }
    });
    return {xIDs.GetHash() ? xIDs.GetHash() : Bag::kuNoKey, xValues.GetHash() ? xValues.GetHash() : Bag::kuNoKey};
}

TEST(Shared_StatTracker_EventAttributeDataTest, KeysAreTheHashOfEveryByteInTableOrder)
{
    // Mixed kinds, shared buckets, values replaced, attributes removed and
    // their nodes used again, and a copy over a bag holding spare nodes.
    // A second bag takes the numbers straight in and must come out the same.
    Bag xBag, xNumbers;
    Tolva_String const xText("Rifle\\Scoped");
    for (unsigned int u = 0; u < 150; ++u)
    {
        unsigned int const uID = (u * 37u) % 149u;
        switch (u % 5)
        {
        case 0:
            xBag.AddAttribute(uID, V(static_cast<int>(u * 1000003u)), false);
            xNumbers.AddAttribute(uID, static_cast<int>(u * 1000003u), u % 3 == 0);
            break;
        case 1:
            xBag.AddAttribute(uID, V(static_cast<float>(u) * 0.37f), false);
            xNumbers.AddAttribute(uID, static_cast<float>(u) * 0.37f, false);
            break;
        case 2:
            xBag.AddAttribute(uID, V(u % 2 == 0), false);
            xNumbers.AddAttribute(uID, u % 2 == 0, false);
            break;
        case 3:
            xBag.AddAttribute(uID, V(xText), false);
            xNumbers.AddAttribute(uID, V(xText), false);
            break;
        default:
            xBag.RemoveAttribute((uID + 32u) % 149u, false);
            xNumbers.RemoveAttribute((uID + 32u) % 149u, false);
            break;
        }
        ASSERT_EQ(ByteKeys(xBag), ByteKeys(xNumbers)) << u;
        if (u % 7 == 0)
        {
            xBag.UpdateKeys();
            ASSERT_EQ(ByteKeys(xBag), std::make_pair(xBag.GetFirstKey(), xBag.GetSecondKey())) << u;
        }
        else if (u % 7 == 3)
        {
            // Keys read after changes made without them are made there and then.
            ASSERT_FALSE(xBag.AreKeysCurrent()) << u;
            ASSERT_EQ(ByteKeys(xBag), std::make_pair(xBag.GetFirstKey(), xBag.GetSecondKey())) << u;
            ASSERT_TRUE(xBag.AreKeysCurrent()) << u;
        }
    }
    xBag.UpdateKeys();
    EXPECT_EQ(ByteKeys(xBag), std::make_pair(xBag.GetFirstKey(), xBag.GetSecondKey()));
    EXPECT_EQ(xBag.GetHash(), xNumbers.GetHash());
    xBag.UpdateAttribute(V(12), 0u);
    EXPECT_EQ(ByteKeys(xBag), std::make_pair(xBag.GetFirstKey(), xBag.GetSecondKey()));
    Bag xCopy;
    xCopy.AddAttribute(3u, V(1), true);
    xCopy.RemoveAttribute(3u, true);
    xCopy = xBag;
    xCopy.UpdateKeys();
    EXPECT_EQ(xBag.GetHash(), xCopy.GetHash());
    xCopy.AddAttribute(200u, V(1), true);
    EXPECT_EQ(ByteKeys(xCopy), std::make_pair(xCopy.GetFirstKey(), xCopy.GetSecondKey()));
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
