/*
 * These tests build a small tree of blueprints in memory and check what ZT_FrontEnd_Collectibles
 * counts, orders and publishes from it. A test adds groups under "Base", a root that lists the
 * groups and collectibles below them, then calls Link and Initialise before it asks for results.
 * The order matters: Initialise reads the linked tree and the found and viewed marks of the
 * player's profile, so both have to be in place by then. The catalogue, the per-level maximums and
 * the profile are static, so the fixture clears them on both sides of a test.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Pause.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace zt_frontend_catalogue_test
{
constexpr unsigned int kuType = ZT_FrontEnd_Collectibles::kuCollectiblesBlueprintType;
constexpr unsigned int kuLevelA = 0xA000u;
constexpr unsigned int kuLevelB = 0xB000u;

void AddInt(Tolva_Blueprint& rxBP, char const* szName, int iValue)
{
    Tolva_Value xValue;
    xValue.SetValue(iValue);
    rxBP.AddParameter(Tolva_GetHashID(szName), xValue);
}

// Takes a name that is already hashed, unlike AddInt, because the root's group parameters are
// built by extending a hash and have no plain string to pass.
void AddHash(Tolva_Blueprint& rxBP, unsigned int uName, unsigned int uValue)
{
    Tolva_Value xValue;
    xValue.SetValue(uValue);
    rxBP.AddParameter(uName, xValue);
}

class Catalogue : public testing::Test
{
protected:
    void SetUp() override
    {
        // Counters and maximums live in statics and survive both a test and the catalogue's own
        // Shutdown, so a test would otherwise start with the numbers of the one before.
        ZT_FrontEnd_Collectibles::Test_Reset();
        ZT_GeneralGameSettings::ClearMaxCollectibles();
        ZT_Player::s_xPlayerProfile = ZT_PlayerProfile();
        Tolva_Blueprint_System::Initialise();
        m_pxType = Tolva_Blueprint_System::CreateType(kuType);
        // The largest test inserts 303 blueprints: "Base", the root, one group and 300
        // collectibles.
        m_pxType->GetBlueprints().AllocateBuckets(512);
        // Groups hang under this blueprint. One added with parent 0 instead lies outside the tree,
        // and its collectibles are expected not to count.
        Add(Tolva_GetHashID("Base"), 0);
    }
    void TearDown() override
    {
        Tolva_Blueprint_System::Shutdown();
        ZT_FrontEnd_Collectibles::Test_Reset();
        ZT_GeneralGameSettings::ClearMaxCollectibles();
        ZT_Player::s_xPlayerProfile = ZT_PlayerProfile();
    }
    // Only the parent's hash is recorded here. Parent and child are joined later by Link, so child
    // lookups depend on that call and not on the order of the Add calls.
    Tolva_Blueprint& Add(unsigned int uName, unsigned int uParent)
    {
        auto* const pxBP = new Tolva_Blueprint();
        pxBP->SetHashIDs(uName, uParent);
        m_pxType->GetBlueprints().Insert(uName, pxBP);
        return *pxBP;
    }
    // The root listing the groups in order.
    void AddRoot(std::vector<unsigned int> const& xGroups)
    {
        Tolva_Blueprint& rxRoot = Add(ZT_FrontEnd_Collectibles::kuCatalogueRoot, 0);
        for (unsigned int u = 0; u < xGroups.size(); ++u)
        {
            // Two digits and the terminator take three characters, so position 0 gives "00" and
            // position 12 gives "12". The digits are hashed onto the group parameter's prefix,
            // which makes the name the catalogue looks up for that position.
            char acDigits[4];
            std::snprintf(acDigits, sizeof acDigits, "%02u", u);
            AddHash(rxRoot, Tolva_ConcatenateHashID(ZT_FrontEnd_Collectibles::kuGroupParameter, acDigits), xGroups[u]);
        }
    }
    unsigned int AddGroup(char const* szName, bool bUnderBase = true)
    {
        unsigned int const uGroup = Tolva_GetHashID(szName);
        Add(uGroup, bUnderBase ? Tolva_GetHashID("Base") : 0u);
        return uGroup;
    }
    unsigned int AddCollectible(unsigned int uGroup, int iType, int iIndex, unsigned int uLevel, int iPriority)
    {
        // The name only has to be unique, not the one the game would use.
        // FindSpecificCollectibleBP answers 0 for a type such as 9, so types outside 0 to 8 borrow
        // the prefix of type 0. Mixing in the group and the real type then keeps apart entries
        // that share an index: type 9, index 3 becomes the hash of "DutyRoster_3" combined with
        // group * 31 and 9.
        unsigned int const uName = ZT_FrontEnd_CollectableDetails::FindSpecificCollectibleBP(
            static_cast<unsigned int>(iType < 0 || iType > 8 ? 0 : iType), iIndex) ^ (uGroup * 31u) ^ static_cast<unsigned int>(iType);
        Tolva_Blueprint& rxBP = Add(uName, uGroup);
        AddInt(rxBP, "Type", iType);
        AddInt(rxBP, "Index", iIndex);
        AddHash(rxBP, Tolva_GetHashID("Level"), uLevel);
        // The priority parameter is known only by its hash, so AddInt, which hashes a string,
        // cannot set it.
        Tolva_Value xPriority;
        xPriority.SetValue(iPriority);
        rxBP.AddParameter(ZT_FrontEnd_Collectibles::kuPriorityIndexParameter, xPriority);
        return uName;
    }
    // Has to follow the last Add and come before Initialise, since it joins the blueprints through
    // the parent hashes they were given.
    void Link() { Tolva_Blueprint_System::EstablishAllLinkage(kuType); }
    // Returns the order keys in list order. A level that the catalogue does not know has a null
    // list and gives an empty vector.
    static std::vector<unsigned int> Order(unsigned int uLevel)
    {
        std::vector<unsigned int> xOrder;
        if (auto const* pxList = ZT_FrontEnd_Collectibles::GetCollectibleLevelData(uLevel))
            for (ZT_CollectibleData const& rxData : *pxList)
                xOrder.push_back(rxData.uOrder);
        return xOrder;
    }
    Tolva_BlueprintType* m_pxType = nullptr;
};

// Seven collectibles go in and four count: two of type 2 and one of type 7 in level A, and one of
// type 3 in level B. The other three fail on one condition each: the type, the index or the
// group's parent.
TEST_F(Catalogue, CountsByLevelAndTypeSkippingWhatIsNotACollectible)
{
    unsigned int const uLetters = AddGroup("Letters");
    unsigned int const uHelmets = AddGroup("Helmets");
    unsigned int const uLoose = AddGroup("Loose", false);
    AddRoot({uLetters, uHelmets, uLoose});
    unsigned int const uFound = AddCollectible(uLetters, 2, 0, kuLevelA, 1);
    unsigned int const uViewed = AddCollectible(uLetters, 2, 1, kuLevelA, 2);
    AddCollectible(uLetters, 3, 2, kuLevelB, 0);
    AddCollectible(uLetters, 9, 3, kuLevelA, 0);  // no such type
    AddCollectible(uLetters, 2, -1, kuLevelA, 0); // no index
    AddCollectible(uHelmets, 7, 0, kuLevelA, 0);
    AddCollectible(uLoose, 7, 4, kuLevelA, 0); // not under "Base"
    Link();
    ZT_GeneralGameSettings& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    // The marks are set before Initialise because it takes the found and new counts from the
    // profile. Two are found and one of these is viewed, which leaves one new.
    rxSettings.SetCollectibleFound(uFound, kuLevelA, 2);
    rxSettings.SetCollectibleFound(uViewed, kuLevelA, 2);
    rxSettings.SetCollectibleViewed(uViewed);

    ZT_FrontEnd_Collectibles::Initialise();
    struct Case
    {
        unsigned int uLevel;
        unsigned int uType;
        unsigned int uTotal;
        unsigned int uFound;
    };
    // Two kinds of nothing are told apart. A known level without a valid type gives 0, as for type
    // 3 in level A, while an unknown level or a type out of range gives 0xFFFFFFFF.
    Case const axCases[] = {
        {kuLevelA, 2, 2, 2}, {kuLevelA, 7, 1, 0}, {kuLevelA, 3, 0, 0}, {kuLevelB, 3, 1, 0},
        {kuLevelA, 9, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {0xC000u, 2, 0xFFFFFFFFu, 0xFFFFFFFFu}, // a level without collectibles
    };
    // One object serves all the cases: it reads the current mission when it is asked, so changing
    // the static in the loop is enough to change its answers.
    ZT_FrontEnd_InGame_Neighbours const xInGame;
    auto const Shown = [](unsigned int uCount) { return uCount == 0xFFFFFFFFu ? 0u : uCount; };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(ZT_FrontEnd_Collectibles::GetTotalCollectiblesInLevelByType(rxCase.uLevel, rxCase.uType), rxCase.uTotal);
        EXPECT_EQ(ZT_FrontEnd_Collectibles::GetFoundCollectiblesInLevelByType(rxCase.uLevel, rxCase.uType), rxCase.uFound);
        // The pause page reads the level it opened on, a missing count as 0.
        ZT_FrontEnd_InGame_Pause::s_uCurrentMissionHash = rxCase.uLevel;
        EXPECT_EQ(xInGame.GetCollectiblesInLevel(rxCase.uType), Shown(rxCase.uTotal));
        EXPECT_EQ(xInGame.GetFoundCollectiblesInLevel(rxCase.uType), Shown(rxCase.uFound));
        // Depends on the level alone, so it holds for type 9 in level A although that type has no
        // count.
        EXPECT_EQ(xInGame.HasCollectibleLevelData(), rxCase.uLevel != 0xC000u);
        // The profile's maximums are the levels' counts (0 where none).
        unsigned int const uMaximum = rxCase.uTotal == 0xFFFFFFFFu ? 0u : rxCase.uTotal;
        EXPECT_EQ(ZT_GeneralGameSettings::GetMaxCollectibles(rxCase.uType, rxCase.uLevel), uMaximum)
            << rxCase.uLevel << " " << rxCase.uType;
    }
    // The fixture does not reset this static, so the test has to put it back itself.
    ZT_FrontEnd_InGame_Pause::s_uCurrentMissionHash = 0;
    EXPECT_EQ(ZT_GeneralGameSettings::GetMaxCollectibles(2, 0), 2u); // over the levels
    EXPECT_EQ(ZT_GeneralGameSettings::GetMaxCollectibles(3, 0), 1u);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetMaxCollectibles(), 4u);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetCollectiblesObtained(), 2u);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetNumNewCollectibles(), 1u);
    // A position follows the groups of the root, not the types: "Letters" holds types 2 and 3 but
    // fills position 0 only, and "Helmets" comes next with 7. "Loose" adds nothing, so position 2
    // answers -1, as does a position past the groups.
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetCollectibleTypeOrder(0), 2);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetCollectibleTypeOrder(1), 7);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetCollectibleTypeOrder(2), -1);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetCollectibleTypeOrder(9), -1);
}

// A key is the group's base plus the collectible's own priority. "First" uses keys 0 and 1, so
// "Second" starts at 2, and its two collectibles of priority 0 both get key 2.
TEST_F(Catalogue, OrderKeysFollowEarlierGroupsAndEqualKeysGoFirst)
{
    unsigned int const uFirst = AddGroup("First");
    unsigned int const uSecond = AddGroup("Second");
    AddRoot({uFirst, uSecond});
    AddCollectible(uFirst, 0, 0, kuLevelA, 0);
    AddCollectible(uFirst, 0, 1, kuLevelA, 1);
    AddCollectible(uSecond, 1, 0, kuLevelA, 0); // base 2: key 2
    AddCollectible(uSecond, 1, 1, kuLevelA, 0); // key 2 again
    Link();
    ZT_FrontEnd_Collectibles::Initialise();
    EXPECT_EQ(Order(kuLevelA), (std::vector<unsigned int>{0, 1, 2, 2}));
    auto const* pxList = ZT_FrontEnd_Collectibles::GetCollectibleLevelData(kuLevelA);
    // An assertion that ends the test, because the list is dereferenced below.
    ASSERT_TRUE(pxList);
    // The two of key 2 stand in the reverse of the order they were read.
    unsigned int const uReadFirst = Tolva_Blueprint_System::GetChildBlueprint(kuType, uSecond, true, 0)->GetHashID();
    EXPECT_EQ((*pxList)[3].uBlueprint, uReadFirst);
}

// 300 does not fit in a byte: a child count kept in eight bits would wrap to 44 and the rest of
// the group would be lost.
TEST_F(Catalogue, AGroupOfMoreThan255ChildrenIsReadWhole)
{
    unsigned int const uGroup = AddGroup("Big");
    AddRoot({uGroup});
    for (int i = 0; i < 300; ++i)
        AddCollectible(uGroup, 6, i, kuLevelA, i);
    Link();
    // Initialise has to clear old maximums as well as write new ones. Level B has no collectibles
    // here, so its 5 must be gone afterwards.
    ZT_GeneralGameSettings::SetMaxCollectibles(6, kuLevelB, 5); // an earlier build's level
    ZT_FrontEnd_Collectibles::Initialise();
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetTotalCollectiblesInLevelByType(kuLevelA, 6), 300u);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetMaxCollectibles(), 300u);
    EXPECT_EQ(ZT_GeneralGameSettings::GetMaxCollectibles(6, kuLevelA), 300u);
    EXPECT_EQ(ZT_GeneralGameSettings::GetMaxCollectibles(6, kuLevelB), 0u);
    ZT_FrontEnd_Collectibles::Shutdown(); // the counts stay for the level's notices
    EXPECT_EQ(ZT_GeneralGameSettings::GetMaxCollectibles(6, 0), 300u);
}

TEST_F(Catalogue, PickUpsAndViewsMoveTheCountersOfKnownLevelsOnly)
{
    unsigned int const uGroup = AddGroup("Group");
    AddRoot({uGroup});
    AddCollectible(uGroup, 5, 0, kuLevelA, 0);
    Link();
    ZT_FrontEnd_Collectibles::Initialise();
    // The counter is unsigned, so taking one from 0 would wrap to a huge number of new
    // collectibles.
    ZT_FrontEnd_Collectibles::ReduceNumNewCollectibles(); // at 0: stays 0
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetNumNewCollectibles(), 0u);
    ZT_FrontEnd_Collectibles::NewCollectiblesFound(0, 5, kuLevelB); // not in the catalogue
    ZT_FrontEnd_Collectibles::NewCollectiblesFound(0, 9, kuLevelA); // no such type
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetCollectiblesObtained(), 0u);
    // A level and type the catalogue knows move three counters together: found in the level,
    // obtained in all, and new.
    ZT_FrontEnd_Collectibles::NewCollectiblesFound(0, 5, kuLevelA);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetFoundCollectiblesInLevelByType(kuLevelA, 5), 1u);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetNumNewCollectibles(), 1u);
    ZT_FrontEnd_Collectibles::Shutdown();
    // Shutdown drops the level lists, so the pointer is null, but leaves the totals readable.
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetCollectibleLevelData(kuLevelA), nullptr);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetCollectiblesObtained(), 1u); // counters kept
}

// Only "Base" exists here. Initialise has to accept the absent root and leave no levels behind,
// which is why the total is 0xFFFFFFFF and not 0.
TEST_F(Catalogue, WithoutARootTheCatalogueIsEmpty)
{
    ZT_FrontEnd_Collectibles::Initialise();
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetMaxCollectibles(), 0u);
    EXPECT_EQ(ZT_FrontEnd_Collectibles::GetTotalCollectiblesInLevelByType(kuLevelA, 0), 0xFFFFFFFFu);
}

// Needs no fixture, since the name is computed from the type's prefix and the index alone. The
// index is printed with its sign, so -2 gives "ConceptArt_-2" and is not refused, while type 9 has
// no prefix and gives 0.
TEST(CollectableDetails, BlueprintNamesAreThePrefixAndTheIndex)
{
    struct Case
    {
        unsigned int uType;
        int iIndex;
        unsigned int uHash;
    };
    Case const axCases[] = {
        {0, 1, Tolva_GetHashID("DutyRoster_1")},   {1, 12, Tolva_GetHashID("MiscellaneousJournals_12")},
        {4, 0, Tolva_GetHashID("LastLetter_0")},   {7, 3, Tolva_GetHashID("Helmet_3")},
        {8, -2, Tolva_GetHashID("ConceptArt_-2")}, {9, 1, 0u},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(ZT_FrontEnd_CollectableDetails::FindSpecificCollectibleBP(rxCase.uType, rxCase.iIndex), rxCase.uHash)
            << rxCase.uType;
}
} // namespace zt_frontend_catalogue_test
