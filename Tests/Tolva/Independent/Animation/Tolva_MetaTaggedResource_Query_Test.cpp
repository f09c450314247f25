/*
 * Runs tag queries against a small library of tagged resources and compares the names that come
 * back. The fixture fills the tag hierarchy, hands it to the runtime tag library and builds the
 * resource library over the same tags. Tests register local resources, turn pairs of tag and match
 * mode into a query, and search either directly or through the cache. The resources belong to the
 * test body, while the library belongs to the fixture and is cleared later, so the tests
 * unregister them before they return.
 */
#include "Tolva/Independent/Animation/Tolva_MetaTaggedResource_Library.h"

#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_RunTime_Library.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace tolva_metataggedresource_query_test
{

struct Resource
{
    Resource(unsigned int uName, std::initializer_list<unsigned int> xTags) : m_uName(uName)
    {
        for (unsigned int uTag : xTags)
            m_xTags.PushBack(uTag);
    }
    // The name is also the key passed to Register; 0 is kept out of use because Find returns it
    // for "nothing found".
    unsigned int GetNameHash() const { return m_uName; }
    Tolva_Collection_Vector<unsigned int> const& GetMetaTagList() const { return m_xTags; }

    unsigned int m_uName;
    Tolva_Collection_Vector<unsigned int> m_xTags;
};

typedef Tolva_MetaTaggedResource_Library<Resource> Library;

// Stance > Crouch > CrouchLow and Weapon > Rifle; the weapon orders first.
class Tolva_MetaTaggedResource_QueryTest : public testing::Test
{
protected:
    static constexpr unsigned int kuStance = Tolva_GetHashID("Stance");
    static constexpr unsigned int kuCrouch = Tolva_GetHashID("Crouch");
    static constexpr unsigned int kuCrouchLow = Tolva_GetHashID("CrouchLow");
    static constexpr unsigned int kuWeapon = Tolva_GetHashID("Weapon");
    static constexpr unsigned int kuRifle = Tolva_GetHashID("Rifle");

    void SetUp() override
    {
        // The second argument is the parent's hash, 0 for a root, and the third is the sort order:
        // Weapon 1 and Rifle 2 come ahead of the stance tags at 10 to 12.
        m_xTags.AddTag(kuStance, Tolva_MetaTag("Stance", 0u, 10u));
        m_xTags.AddTag(kuCrouch, Tolva_MetaTag("Crouch", kuStance, 11u));
        m_xTags.AddTag(kuCrouchLow, Tolva_MetaTag("CrouchLow", kuCrouch, 12u));
        m_xTags.AddTag(kuWeapon, Tolva_MetaTag("Weapon", 0u, 1u));
        m_xTags.AddTag(kuRifle, Tolva_MetaTag("Rifle", kuWeapon, 2u));
        Tolva_MetaTag_RunTime_Library::Initialise(m_xTags);
    }
    void TearDown() override
    {
        m_xLibrary.Clear();
        Tolva_MetaTag_RunTime_Library::Clear();
    }

    static Tolva_MetaTag_Query Query(std::initializer_list<std::pair<unsigned int, unsigned int>> xTerms)
    {
        Tolva_MetaTag_Query xQuery;
        for (auto const& rxTerm : xTerms)
            xQuery.AddTerm(rxTerm.first, rxTerm.second);
        return xQuery;
    }
    // The names of the resources found, 0 alone for none.
    std::vector<unsigned int> Find(Tolva_MetaTag_Query const& rxQuery) const
    {
        Library::Group xOut;
        std::vector<unsigned int> auNames;
        if (!m_xLibrary.FindResources(rxQuery, xOut))
        {
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value.
            EXPECT_TRUE(xOut.IsEmpty());
            return {0u};
        }
        for (Resource const* pxResource : xOut)
            auNames.push_back(pxResource->GetNameHash());
        return auNames;
    }

    Tolva_MetaTag_Library m_xTags;
    // Must stay declared after m_xTags: members are constructed in declaration order and this
    // initialiser uses it.
    Library m_xLibrary{m_xTags};
};

TEST_F(Tolva_MetaTaggedResource_QueryTest, MatchModesPickTheirCandidatesMostSpecificFirst)
{
    Resource xCrouchRifle(1u, {kuCrouch, kuRifle});
    Resource xStanceRifle(2u, {kuStance, kuRifle});
    Resource xRifle(3u, {kuRifle});
    ASSERT_TRUE(m_xLibrary.Register(1u, xCrouchRifle));
    ASSERT_TRUE(m_xLibrary.Register(2u, xStanceRifle));
    ASSERT_TRUE(m_xLibrary.Register(3u, xRifle));

    struct Case
    {
        // The queried tag and its mode; a second term, Rifle in mode 0, is added to every case.
        unsigned int m_uTag;
        unsigned int m_uMode;
        unsigned int m_uExpected; // 0: nothing found
    };
    // Nothing carries CrouchLow, so its own entry is skipped in every mode.
    Case const axCases[] = {
        {kuCrouchLow, 0u, 0u}, // the tag alone
        {kuCrouchLow, 4u, 0u}, // the same
        {kuCrouchLow, 1u, 1u}, // its parent first
        {kuCrouchLow, 2u, 1u}, // the same, no "no tag"
        {kuCrouchLow, 3u, 3u}, // the tag or no tag: the rifle alone
        {kuCrouch, 0u, 1u},    {kuStance, 4u, 2u}, {kuStance, 3u, 2u},
    };
    for (Case const& rxCase : axCases)
    {
        // The whole list must be equal, so only the first combination with resources may answer.
        // CrouchLow in mode 1 falls back to Crouch, and Crouch with Rifle gives resource 1 without
        // adding resource 2 from Stance. In mode 3 only resource 3 is found, although 1 and 2
        // carry Rifle too: extra tags rule a resource out.
        std::vector<unsigned int> const auFound = Find(Query({{rxCase.m_uTag, rxCase.m_uMode}, {kuRifle, 0u}}));
        EXPECT_EQ(std::vector<unsigned int>{rxCase.m_uExpected}, auFound)
            << "tag " << rxCase.m_uTag << " mode " << rxCase.m_uMode;
    }
    // The terms' order does not matter: lists meet in canonical order.
    EXPECT_EQ(std::vector<unsigned int>{1u}, Find(Query({{kuRifle, 0u}, {kuCrouch, 0u}})));
    // Once something carries CrouchLow, mode 0 finds it.
    Resource xLowRifle(4u, {kuRifle, kuCrouchLow});
    ASSERT_TRUE(m_xLibrary.Register(4u, xLowRifle));
    EXPECT_EQ(std::vector<unsigned int>{4u}, Find(Query({{kuCrouchLow, 0u}, {kuRifle, 0u}})));
    // An unknown tag, and a query without terms, find nothing.
    EXPECT_EQ(std::vector<unsigned int>{0u}, Find(Query({{0x1234u, 0u}, {kuRifle, 0u}})));
    // Mode 3 also accepts the tag's absence, so the unknown tag drops out and Rifle alone still
    // matches resource 3.
    EXPECT_EQ(std::vector<unsigned int>{3u}, Find(Query({{0x1234u, 3u}, {kuRifle, 0u}})));
    EXPECT_EQ(std::vector<unsigned int>{0u}, Find(Query({})));
    m_xLibrary.Unregister(xLowRifle);
    m_xLibrary.Unregister(xRifle);
    m_xLibrary.Unregister(xStanceRifle);
    m_xLibrary.Unregister(xCrouchRifle);
}

TEST_F(Tolva_MetaTaggedResource_QueryTest, TheCacheKeepsEmptyAnswersAndCombinationsAreCapped)
{
    Resource xRifle(3u, {kuRifle});
    ASSERT_TRUE(m_xLibrary.Register(3u, xRifle));
    Tolva_MetaTaggedResource_QueryCache<Resource> xCache;
    Tolva_MetaTag_Query const xHit = Query({{kuRifle, 0u}});
    Tolva_MetaTag_Query const xMiss = Query({{kuCrouch, 0u}});
    auto const* pxHit = xCache.FindResources(m_xLibrary, xHit);
    ASSERT_NE(nullptr, pxHit);
    EXPECT_EQ(1u, pxHit->GetCount());
    auto const* pxMiss = xCache.FindResources(m_xLibrary, xMiss);
    ASSERT_NE(nullptr, pxMiss);
    // A miss is a non-null pointer to an empty group, and it takes up a cache entry just as a hit
    // does.
    EXPECT_TRUE(pxMiss->IsEmpty());
    EXPECT_EQ(2u, xCache.GetCount());
    // The same addresses must come back, so the first group has to stay in place when the second
    // is added.
    EXPECT_EQ(pxHit, xCache.FindResources(m_xLibrary, xHit));
    EXPECT_EQ(pxMiss, xCache.FindResources(m_xLibrary, xMiss));

    // Sixteen terms of three candidates each (3^16 combinations), none of
    // which has resources: the search gives up at the cap.
    Resource xDeep(5u, {kuCrouchLow});
    // With CrouchLow, Stance and Crouch each carried by some resource, none of the three is
    // skipped as a candidate; yet none of them shares a resource with Rifle, so every combination
    // misses.
    Resource xStance(6u, {kuStance, kuWeapon});
    ASSERT_TRUE(m_xLibrary.Register(5u, xDeep));
    Resource xCrouch(7u, {kuCrouch, kuWeapon});
    ASSERT_TRUE(m_xLibrary.Register(6u, xStance));
    ASSERT_TRUE(m_xLibrary.Register(7u, xCrouch));
    Tolva_MetaTag_Query xWide;
    // Rifle in mode 0 has one candidate; each later term can be CrouchLow, Crouch or Stance, so
    // every added term triples the combinations.
    for (unsigned int u = 0; u < Tolva_MetaTag_Query::kuMaxTerms; ++u)
        xWide.AddTerm(u == 0 ? kuRifle : kuCrouchLow, u == 0 ? 0u : 2u);
    Library::Group xOut;
    EXPECT_FALSE(m_xLibrary.FindResources(xWide, xOut));
    m_xLibrary.Unregister(xCrouch);
    m_xLibrary.Unregister(xStance);
    m_xLibrary.Unregister(xDeep);
    m_xLibrary.Unregister(xRifle);
}

} // namespace tolva_metataggedresource_query_test
