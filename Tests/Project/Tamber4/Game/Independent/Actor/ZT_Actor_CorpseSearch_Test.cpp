/*
 * Runs a body search frame by frame against a recording fake of the game and checks what is handed
 * over, sent, played and shown. A test calls the search, the search looks up the body and reports
 * through the fake, and the test reads the fake's maps and vectors. The body itself is shared
 * state: the search writes progress and results into it, while the tests edit the same object
 * between frames. The tests also play the part of item generation, filling the body's slots once
 * the search has asked for them or beforehand. The item types have to be registered before a
 * search meets an item.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Support/Tolva_TestBlueprints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

namespace zt_corpsesearch_test
{
using tolva_testblueprints::Set;
using Search = ZT_Actor_CorpseSearch;
using Corpse = ZT_CorpseSearch_Corpse;

// The guids differ from each other and from 999, which the assertions below expect wherever a
// search has no target or a body has no searcher, so a mixed-up id shows as a failure.
constexpr unsigned int kuPlayer = 7, kuBody = 40;
constexpr unsigned int kuRounds = 0xC1000001u, kuMap = 0xC1000002u, kuMine = 0xC1000003u;

// One message as it left the search. The payload stays raw bytes, so the tests pin the layout
// itself: field offsets are part of what is checked.
struct Sent
{
    unsigned int uCorpse;
    unsigned short usID;
    std::vector<unsigned char> aucPayload;
    // Copies four bytes out instead of casting the pointer, so an offset needs no alignment. There
    // is no range check: uAt + 4 must not exceed the payload size, so check the message count and
    // layout before reading.
    unsigned int U32(unsigned int uAt) const
    {
        unsigned int u;
        std::memcpy(&u, aucPayload.data() + uAt, 4);
        return u;
    }
    float F32(unsigned int uAt) const
    {
        float f;
        std::memcpy(&f, aucPayload.data() + uAt, 4);
        return f;
    }
};

// Fake of the search's surroundings. Calls that act on the game are stored in order in vectors, or
// summed per item in maps; the few that answer the search take their answer from m_xCorpses,
// m_bFull and the swap pair, which a test sets beforehand.
class Neighbours final : public ZT_Actor_CorpseSearch_Neighbours
{
public:
    Corpse* FindCorpse(unsigned int uGuid) override
    {
        // Uses find rather than the index operator, which would create a body for an unknown guid.
        // The null answer is how the tests present a body that does not exist or has gone.
        auto it = m_xCorpses.find(uGuid);
        return it == m_xCorpses.end() ? nullptr : &it->second;
    }
    unsigned int GiveItem(unsigned int uItem, unsigned int uQuantity) override
    {
        // The return value is the quantity accepted. A full inventory accepts 0 and records
        // nothing, so an entry in m_xGiven proves that the item really went over.
        if (m_bFull)
            return 0;
        m_xGiven[uItem] += uQuantity;
        return uQuantity;
    }
    // With both swap fields at their default 0 this returns its argument for every item, 0
    // included, so tests that leave them alone see no swap.
    unsigned int OverwatchAmmoSwap(unsigned int uItem) override { return uItem == m_uSwapFrom ? m_uSwapTo : uItem; }
    void TakeItem(unsigned int uItem, unsigned int uQuantity) override { m_xTaken[uItem] += uQuantity; }
    void SendToCorpse(unsigned int uCorpse, unsigned short usID, unsigned char const* puc, unsigned int uBytes) override
    {
        // The bytes are copied into a vector of their own, so the record stays readable after the
        // sender's buffer is gone.
        m_axSent.push_back({uCorpse, usID, std::vector<unsigned char>(puc, puc + uBytes)});
    }
    void SendLevelSpecificItemFound(unsigned int uItem, unsigned int) override { m_auLevelItems.push_back(uItem); }
    void SendPickUpCollectible(int iId, unsigned int) override { m_aiCollectibles.push_back(iId); }
    void PlayerFeedNotice(unsigned int uNotice, unsigned int, int) override { m_auNotices.push_back(uNotice); }
    void InfoPrompt(unsigned int uPrompt, unsigned int, int) override { m_auPrompts.push_back(uPrompt); }
    void EndIndicatingMove(unsigned int uIndicator) override { m_auEnded.push_back(uIndicator); }
    void PlaySound(unsigned int uSound) override { m_auSounds.push_back(uSound); }
    void PlayPickupSound(unsigned int uItem) override { m_auPickupSounds.push_back(uItem); }
    void PlayDiscoverSound(unsigned int uItem) override { m_auDiscoverSounds.push_back(uItem); }
    void PlayCharacterDialogue(unsigned int uLine) override { m_auLines.push_back(uLine); }
    // Filters by message id and keeps the sending order, so index 0 is the oldest of that kind
    // since m_axSent was last cleared. The result is a copy and does not grow with later sends.
    std::vector<Sent> Of(unsigned short usID) const
    {
        std::vector<Sent> axOut;
        for (Sent const& rx : m_axSent)
            if (rx.usID == usID)
                axOut.push_back(rx);
        return axOut;
    }

    // A std::map keeps references to its elements valid while others are added, so a Corpse
    // reference held by a test survives until that body is erased.
    std::map<unsigned int, Corpse> m_xCorpses;
    std::map<unsigned int, unsigned int> m_xGiven, m_xTaken;
    std::vector<Sent> m_axSent;
    std::vector<unsigned int> m_auLevelItems, m_auNotices, m_auPrompts, m_auEnded;
    std::vector<unsigned int> m_auSounds, m_auPickupSounds, m_auDiscoverSounds, m_auLines;
    std::vector<int> m_aiCollectibles;
    // Follows the same flag as GiveItem, so the question whether an item fits and the attempt to
    // give it agree.
    bool CanCollect(unsigned int) const override { return !m_bFull; }
    bool m_bFull = false;
    unsigned int m_uSwapFrom = 0, m_uSwapTo = 0;
};

// Each test starts with three item types, one body without items and an empty record. The settings
// keep their defaults unless a test changes them before building its search.
class ZT_CorpseSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The three types differ only in hash and category. The search treats kuMap differently
        // from the others, reporting it as a level item instead of giving it, so its category
        // matters to the tests below.
        Type(kuRounds, 2);
        Type(kuMap, 9);
        Type(kuMine, 11);
        ZT_ItemTypeStore::InitialiseStatic();
        // The index operator creates the body here. Its guid has to be written separately, as the
        // map key does not reach the Corpse.
        Corpse& rxBody = m_xNeighbours.m_xCorpses[kuBody];
        rxBody.uGuid = kuBody;
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the store goes first, then the blueprints it was set up with.
        // Both are static, so skipping either would carry types into the next test.
        ZT_ItemTypeStore::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }
    // Registers one item blueprint with the fields these tests need. Call it before
    // InitialiseStatic, as SetUp does.
    static void Type(unsigned int uHash, int iCategory)
    {
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
        Set(rxBP, ZT_ItemTypeStore::kuPublishedHash, true);
        Set(rxBP, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
        Set(rxBP, ZT_ItemType::kuCategoryHash, iCategory);
        Set(rxBP, ZT_ItemType::kuSlotHash, 7);
    }
    Corpse& Body() { return m_xNeighbours.m_xCorpses[kuBody]; }
    // Plays the answer to the request for items. Slots are written from index 0 and those past the
    // list keep their content, so a second, shorter list does not clear the body. The list must
    // fit into axItems.
    void Generated(std::initializer_list<ZT_Actor_DiscoveredCorpseItem> axItems)
    {
        unsigned int u = 0;
        for (ZT_Actor_DiscoveredCorpseItem const& rxItem : axItems)
            Body().axItems[u++] = rxItem;
        // Raised after the slots are filled, as the flag tells the search that they can be read.
        // An empty list still raises it, which makes a body with nothing on it differ from one
        // still waiting for items.
        Body().bItemsGenerated = true;
    }
    // Frames of 0.1 s with the search control held until the search ends
    // or the frame limit; answers the frames run.
    int Run(Search& rxSearch, int iFrames)
    {
        // The frame that ends the search is counted, so ending on the first call gives 1. A result
        // equal to iFrames is ambiguous: the search ended on the last frame or is still running.
        for (int i = 0; i < iFrames; ++i)
            if (rxSearch.Update(0.1f, 1.0f) == 0)
                return i + 1;
        return iFrames;
    }

    ZT_CorpseSearch_Settings m_xSettings;
    Neighbours m_xNeighbours;
};

TEST_F(ZT_CorpseSearchTest, ProgressRateAndIndicatorTime)
{
    // With modifier 0 the expected rate is the search rate less 1, so a rate of 1 stands still and
    // 0.5 runs backwards. The indicator time is the 10 s duration over that rate, but at least 1
    // s: 10 / 2 gives 5, while 10 / 49 would give about 0.2 and is raised to 1.
    struct Case
    {
        float fRate, fModifier, fProgressRate, fIndicator;
    } const axCases[] = {
        {2.0f, 0.0f, 1.0f, 10.0f}, // default: 1 per second, 10 s
        {2.0f, 1.0f, 2.0f, 5.0f},  // modifier 1: twice as fast
        {50.0f, 0.0f, 49.0f, 1.0f}, // never below the minimum
        {1.0f, 0.0f, 0.0f, 1.0f},  // no progress: the minimum, no division
        {0.5f, 0.0f, -0.5f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_CorpseSearch_Settings xSettings;
        xSettings.fSearchRate = rxCase.fRate;
        float const fRate = xSettings.GetProgressRate(rxCase.fModifier);
        // NaN compares unequal to itself, so an equality check could not pass and this row needs
        // its own branch. Its indicator time must still come out as the 1 s minimum.
        if (std::isnan(rxCase.fProgressRate))
            EXPECT_TRUE(std::isnan(fRate));
        else
            EXPECT_FLOAT_EQ(fRate, rxCase.fProgressRate) << rxCase.fRate;
        EXPECT_FLOAT_EQ(xSettings.GetIndicatorTime(0.0f, rxCase.fModifier), rxCase.fIndicator) << rxCase.fRate;
    }
}

TEST_F(ZT_CorpseSearchTest, SettingsComeFromTheNamedBlueprints)
{
    Tolva_Blueprint& rxActor = tolva_testblueprints::Add(0x1u, 0x2u);
    ZT_CorpseSearch_Settings xSettings;
    // The actor names no search blueprint yet and the second call gets no actor at all. Both reads
    // must leave the defaults in place.
    xSettings.ReadSearchSettings(&rxActor);
    xSettings.ReadBoobyTrapSettings(nullptr);
    EXPECT_EQ(xSettings.fSearchDuration, 10.0f);
    EXPECT_EQ(xSettings.fStartDelay, 0.2f);
    EXPECT_EQ(xSettings.fStandoff, 0.3f);
    EXPECT_EQ(xSettings.fBoobyTrapDuration, 10.0f);
    // The actor holds only the names; the values sit in blueprints of two other types found under
    // them. rxActor is used again after further Add calls, so Add has to keep earlier references
    // valid.
    Set(rxActor, ZT_CorpseSearch_Settings::kuSearchBlueprintParam, 0x55u);
    Set(rxActor, ZT_CorpseSearch_Settings::kuBoobyTrapBlueprintParam, 0x56u);
    Tolva_Blueprint& rxSearch = tolva_testblueprints::Add(ZT_CorpseSearch_Settings::kuSearchBlueprintType, 0x55u);
    Set(rxSearch, 0x42292062u, 3.0f);
    Set(rxSearch, 0x1D2146D1u, 4.0f);
    Set(rxSearch, 0xB7A7F4E2u, 0x99u);
    Set(tolva_testblueprints::Add(ZT_CorpseSearch_Settings::kuBoobyTrapBlueprintType, 0x56u), 0x30B05C27u, 5.0f);
    xSettings.ReadSearchSettings(&rxActor);
    xSettings.ReadBoobyTrapSettings(&rxActor);
    EXPECT_EQ(xSettings.fSearchRate, 3.0f);
    EXPECT_EQ(xSettings.fRevealThreshold, 4.0f);
    EXPECT_EQ(xSettings.uCompleteSound, 0x99u);
    // The search blueprint has no start delay, so the earlier value stays: a read replaces what it
    // finds and leaves the rest.
    EXPECT_EQ(xSettings.fStartDelay, 0.2f);
    EXPECT_EQ(xSettings.fBoobyTrapDuration, 5.0f);
}

// An item with reveal time -1 is due once progress passes the body's threshold. An item with a
// time from 0 up is due when that time lies between the last reveal and the current progress, here
// 1 to 3 with both ends included. Taken or already offered items are never due.
TEST_F(ZT_CorpseSearchTest, RevealRule)
{
    Corpse xBody;
    xBody.fRevealThreshold = 2.0f;
    xBody.fLastRevealProgress = 1.0f;
    struct Case
    {
        float fProgress, fReveal;
        unsigned int uHash;
        unsigned char ucRevealed;
        bool bDue;
    } const axCases[] = {
        {2.0f, -1.0f, kuRounds, 0, false}, // at the threshold: not yet
        {2.01f, -1.0f, kuRounds, 0, true}, // strictly past it
        {3.0f, -1.0f, 0, 0, false},        // taken
        {3.0f, -1.0f, kuRounds, 1, false}, // already offered
        {3.0f, 1.0f, kuRounds, 0, true},   // the window's ends count
        {3.0f, 3.0f, kuRounds, 0, true},
        {3.0f, 0.5f, kuRounds, 0, false},  // before the last reveal
        {3.0f, 3.5f, kuRounds, 0, false},  // not reached yet
        {3.0f, -0.5f, kuRounds, 0, false}, // other negative times never
    };
    for (Case const& rxCase : axCases)
    {
        xBody.fProgress = rxCase.fProgress;
        EXPECT_EQ(xBody.IsItemDue({rxCase.uHash, rxCase.fReveal, 1, rxCase.ucRevealed}), rxCase.bDue) << rxCase.fProgress << " " << rxCase.fReveal;
    }
}

TEST_F(ZT_CorpseSearchTest, ASearchAsksForItemsWaitsTheDelayAndHandsThemOver)
{
    // Set before the search is built, so the test does not depend on when the search reads its
    // settings.
    m_xSettings.uCompleteSound = 0x5C0001u;
    Search xSearch(kuPlayer, m_xSettings, m_xNeighbours);
    xSearch.SetPerkValues(1.5f, 0.25f);
    xSearch.Start(kuBody);
    EXPECT_FLOAT_EQ(Body().fRemainingTime, 10.0f);
    EXPECT_EQ(Body().uSearcherGuid, kuPlayer);
    // No items yet: one request, not repeated.
    EXPECT_EQ(xSearch.Update(0.1f, 1.0f), 2u);
    // Update answers 2 while the search goes on and 0 when it has ended. The second frame repeats
    // the wait, to show that the request is not sent again.
    EXPECT_EQ(xSearch.Update(0.1f, 1.0f), 2u);
    std::vector<Sent> const axRequests = m_xNeighbours.Of(Search::kusMsgGenerateCorpseItems);
    ASSERT_EQ(axRequests.size(), 1u);
    EXPECT_EQ(axRequests[0].U32(0), kuPlayer);
    // An ordinary search sends 999 in this field, while the forced collection after a booby trap
    // sends the player's guid.
    EXPECT_EQ(axRequests[0].U32(4), 999u);
    EXPECT_EQ(axRequests[0].F32(8), 1.5f);
    EXPECT_EQ(axRequests[0].F32(12), 0.25f);
    EXPECT_EQ(Body().fProgress, 0.0f);

    // Slot order is item hash, reveal time, quantity and revealed flag. The three entries cover
    // the threshold rule, a level item and a timed reveal.
    Generated({{kuRounds, -1.0f, 12, 0}, {kuMap, 4.0f, 1, 0}, {kuMine, 6.0f, 2, 0}});
    Body().iCollectibleId = 3;
    // The start delay (0.2 s) passes before progress grows at 1 per second.
    xSearch.Update(0.1f, 1.0f);
    xSearch.Update(0.1f, 1.0f);
    EXPECT_EQ(Body().fProgress, 0.0f);
    xSearch.Update(0.1f, 1.0f);
    EXPECT_FLOAT_EQ(Body().fProgress, 0.1f);
    // The collectible and the level item go at once; the rounds are due
    // past the threshold (0).
    EXPECT_EQ(m_xNeighbours.m_aiCollectibles, std::vector<int>({3}));
    // The map has reveal time 4 but is reported at progress 0.1, so level items do not wait for
    // their time.
    EXPECT_EQ(m_xNeighbours.m_auLevelItems, std::vector<unsigned int>({kuMap}));
    EXPECT_EQ(m_xNeighbours.m_xGiven[kuRounds], 12u);
    // Asks with count because the index operator would insert an entry of 0 for the mine. The mine
    // is due at 6 and progress stands at 0.1.
    EXPECT_EQ(m_xNeighbours.m_xGiven.count(kuMine), 0u);
    // One of the 100 growing frames is already used, which leaves about 99. The tolerance of 1
    // covers the rounding of summing 0.1f, which has no exact binary form.
    int const iFrames = Run(xSearch, 200);
    // The body's 10 s clock runs only once progress grows: 9.9 s were left.
    EXPECT_NEAR(iFrames, 99, 1);
    EXPECT_EQ(m_xNeighbours.m_xGiven[kuMine], 2u);
    EXPECT_TRUE(Body().bSearched);
    EXPECT_EQ(Body().uSearcherGuid, 999u);
    EXPECT_EQ(xSearch.GetTarget(), 999u);
    std::vector<Sent> const axSearched = m_xNeighbours.Of(Search::kusMsgCorpseSearched);
    ASSERT_EQ(axSearched.size(), 1u);
    // Byte 4 is 1 when the body was emptied and 0 when items are left. Byte 5 is 1 here, where the
    // time ran out, and 0 for the search cancelled by release further down.
    EXPECT_EQ(axSearched[0].aucPayload[4], 1);
    EXPECT_EQ(axSearched[0].aucPayload[5], 1);
    EXPECT_EQ(m_xNeighbours.m_auEnded, std::vector<unsigned int>({Search::kuSearchIndicator}));
    // Discovered: the collectible (hash 0, flag 1), the rounds, the mine.
    std::vector<Sent> const axDiscovered = m_xNeighbours.Of(Search::kusMsgDiscovered);
    // Four things were found but three are sent as discovered: the map went out through its own
    // level item call instead.
    ASSERT_EQ(axDiscovered.size(), 3u);
    EXPECT_EQ(axDiscovered[0].U32(0), 0u);
    EXPECT_EQ(axDiscovered[0].aucPayload[4], 1);
    EXPECT_EQ(axDiscovered[2].U32(0), kuMine);
    // The items given sound as pickups, each discovery as found; the end
    // plays the complete sound and the found line.
    EXPECT_EQ(m_xNeighbours.m_auPickupSounds, std::vector<unsigned int>({kuRounds, kuMine}));
    EXPECT_EQ(m_xNeighbours.m_auDiscoverSounds, std::vector<unsigned int>({0u, kuRounds, kuMine}));
    EXPECT_EQ(m_xNeighbours.m_auSounds, std::vector<unsigned int>({0x5C0001u}));
    EXPECT_EQ(m_xNeighbours.m_auLines, std::vector<unsigned int>({0x7AFF456Du}));
}

// In an overwatch game a found item may be handed over as another: the
// swapped item is given, noticed and reported, and the body's entry goes.
TEST_F(ZT_CorpseSearchTest, AnOverwatchSwapGivesTheSwappedItem)
{
    // This hash has no registered item type. It serves to tell the swapped item from the rounds in
    // the records.
    constexpr unsigned int kuSpotterRounds = 0x5A07u;
    m_xNeighbours.m_uSwapFrom = kuRounds;
    m_xNeighbours.m_uSwapTo = kuSpotterRounds;
    Search xSearch(kuPlayer, m_xSettings, m_xNeighbours);
    xSearch.Start(kuBody);
    xSearch.Update(0.1f, 1.0f);
    Generated({{kuRounds, -1.0f, 12, 0}});
    Run(xSearch, 200);
    // A zero count proves that the rounds were not given in addition to the swapped item.
    EXPECT_EQ(m_xNeighbours.m_xGiven.count(kuRounds), 0u);
    EXPECT_EQ(m_xNeighbours.m_xGiven[kuSpotterRounds], 12u);
    std::vector<Sent> const axDiscovered = m_xNeighbours.Of(Search::kusMsgDiscovered);
    ASSERT_FALSE(axDiscovered.empty());
    EXPECT_EQ(axDiscovered.back().U32(0), kuSpotterRounds);
}

TEST_F(ZT_CorpseSearchTest, ModifierOneSearchesTwiceAsFast)
{
    Generated({{kuMine, 9.0f, 1, 0}});
    Body().fSearchModifier = 1.0f;
    Search xSearch(kuPlayer, m_xSettings, m_xNeighbours);
    xSearch.Start(kuBody);
    EXPECT_FLOAT_EQ(Body().fRemainingTime, 5.0f);
    // Two frames use up the 0.2 s delay, and the third adds 0.1 s at 2 per second, giving 0.2. The
    // mine's reveal at 9 is far off and does not interfere.
    Run(xSearch, 3);
    EXPECT_FLOAT_EQ(Body().fProgress, 0.2f);
}

TEST_F(ZT_CorpseSearchTest, ATimedOutSearchWithItemsLeftStartsOver)
{
    // Makes GiveItem accept 0, so the rounds stay on the body however long the search runs.
    m_xNeighbours.m_bFull = true;
    Generated({{kuRounds, -1.0f, 5, 0}});
    Search xSearch(kuPlayer, m_xSettings, m_xNeighbours);
    xSearch.Start(kuBody);
    // The delay and the 10 s need about 102 frames, so 200 reach the timeout with room to spare.
    Run(xSearch, 200);
    // The full inventory refused the rounds once; the body is not emptied
    // and its search starts over.
    EXPECT_EQ(m_xNeighbours.m_auPrompts, std::vector<unsigned int>({Search::kuPromptFull}));
    // The flag marks the rounds as offered, which keeps a refused item from being offered, and the
    // full prompt from being shown, on each later frame.
    EXPECT_EQ(Body().axItems[0].ucRevealed, 1);
    EXPECT_FALSE(Body().bSearched);
    EXPECT_EQ(Body().fLastRevealProgress, 0.0f);
    std::vector<Sent> const axSearched = m_xNeighbours.Of(Search::kusMsgCorpseSearched);
    ASSERT_EQ(axSearched.size(), 1u);
    EXPECT_EQ(axSearched[0].aucPayload[4], 0);
    EXPECT_EQ(axSearched[0].F32(8), 0.0f);

    // A cancelled search before the time ran out keeps the progress.
    Corpse& rxBody = Body();
    rxBody.fProgress = 0.0f;
    // Clears the first search's messages, so that the count of 1 below belongs to the cancelled
    // search alone.
    m_xNeighbours.m_axSent.clear();
    xSearch.Start(kuBody);
    // Ten frames give a progress of about 0.8 after the start delay, or 1.0 without it. Both lie
    // above the 0.5 checked below and far from the 10 s limit.
    Run(xSearch, 10);
    EXPECT_EQ(xSearch.Update(0.1f, 0.0f), 0u);
    std::vector<Sent> const axCancelled = m_xNeighbours.Of(Search::kusMsgCorpseSearched);
    ASSERT_EQ(axCancelled.size(), 1u);
    EXPECT_GT(axCancelled[0].F32(8), 0.5f);
    EXPECT_EQ(axCancelled[0].aucPayload[5], 0);
}

TEST_F(ZT_CorpseSearchTest, ABodyWithNothingSaysSo)
{
    // The items count as generated but there are none, so the search runs its time instead of
    // waiting for an answer. The body ends as searched, with a single notice.
    Generated({});
    Search xSearch(kuPlayer, m_xSettings, m_xNeighbours);
    xSearch.Start(kuBody);
    Run(xSearch, 200);
    EXPECT_EQ(m_xNeighbours.m_auNotices, std::vector<unsigned int>({Search::kuNoticeNothingFound}));
    EXPECT_TRUE(Body().bSearched);
}

TEST_F(ZT_CorpseSearchTest, BoobyTrapTimerReleaseAndForcedCollection)
{
    Search xSearch(kuPlayer, m_xSettings, m_xNeighbours);
    // Released before state 11: the trap goes on.
    xSearch.StartBoobyTrap(kuBody, kuMine);
    EXPECT_FALSE(xSearch.UpdateBoobyTrap(0.1f, 0.0f));
    EXPECT_TRUE(xSearch.IsSettingBoobyTrap());
    // Released in state 11: abandoned, the body told 0.
    xSearch.SetBoobyTrapInteractState(11);
    EXPECT_FALSE(xSearch.UpdateBoobyTrap(0.1f, 0.0f));
    EXPECT_FALSE(xSearch.IsSettingBoobyTrap());
    ASSERT_EQ(m_xNeighbours.Of(Search::kusMsgBoobyTrapSet).size(), 1u);
    EXPECT_EQ(m_xNeighbours.Of(Search::kusMsgBoobyTrapSet)[0].U32(0), 0u);

    // Held: set once the 10 s are exceeded; the mine taken and the body's
    // items asked for as a forced collection.
    xSearch.StartBoobyTrap(kuBody, kuMine);
    xSearch.SetBoobyTrapInteractState(11);
    int iFrames = 0;
    // The loop counts the calls that answer false. Twenty steps of 0.5 s sum to exactly 10, which
    // is not yet past the limit, so the 21st call answers true and iFrames stays at 20.
    while (!xSearch.UpdateBoobyTrap(0.5f, 1.0f) && iFrames < 100)
        ++iFrames;
    EXPECT_EQ(iFrames, 20);
    // Index 0 is still the 0 sent for the abandoned trap, since the record was not cleared; the
    // set trap is the second message.
    EXPECT_EQ(m_xNeighbours.Of(Search::kusMsgBoobyTrapSet)[1].U32(0), kuMine);
    EXPECT_EQ(m_xNeighbours.m_xTaken[kuMine], 1u);
    ASSERT_EQ(m_xNeighbours.Of(Search::kusMsgGenerateCorpseItems).size(), 1u);
    EXPECT_EQ(m_xNeighbours.Of(Search::kusMsgGenerateCorpseItems)[0].U32(4), kuPlayer);

    // With the items there: the threshold items handed over, the body told
    // it was emptied.
    Generated({{kuRounds, -1.0f, 4, 0}, {kuMap, -1.0f, 1, 0}});
    xSearch.ForceCorpseCollection(Body());
    EXPECT_EQ(m_xNeighbours.m_xGiven[kuRounds], 4u);
    EXPECT_EQ(m_xNeighbours.m_auLevelItems, std::vector<unsigned int>({kuMap}));
    std::vector<Sent> const axSearched = m_xNeighbours.Of(Search::kusMsgCorpseSearched);
    ASSERT_EQ(axSearched.size(), 1u);
    EXPECT_EQ(axSearched[0].aucPayload[4], 1);
    // A forced collection reports -1 as progress, where a timed-out search with items left
    // reported 0.
    EXPECT_EQ(axSearched[0].F32(8), -1.0f);
}
// The checks build on each other: each step changes the body or the inventory and keeps the rest,
// so their order matters.
TEST_F(ZT_CorpseSearchTest, WhichBodiesCanBeSearched)
{
    Search xSearch(kuPlayer, m_xSettings, m_xNeighbours);
    EXPECT_FALSE(xSearch.CanSearchCorpse(kuBody + 1)); // no body
    EXPECT_TRUE(xSearch.CanSearchCorpse(kuBody));      // items not generated
    m_xNeighbours.m_bFull = true;
    Generated({{kuRounds, 3.0f, 5, 0}});
    Body().fRemainingTime = 0.0f;
    EXPECT_FALSE(xSearch.CanSearchCorpse(kuBody)); // nothing takeable, time out
    Body().fRemainingTime = 0.5f;
    EXPECT_TRUE(xSearch.CanSearchCorpse(kuBody)); // while the time lasts
    Body().fRemainingTime = 0.0f;
    Body().iCollectibleId = 2;
    EXPECT_TRUE(xSearch.CanSearchCorpse(kuBody)); // a collectible on it
    Body().iCollectibleId = -1;
    m_xNeighbours.m_bFull = false;
    EXPECT_TRUE(xSearch.CanSearchCorpse(kuBody)); // takeable now
    // Hash 0 marks a slot as taken. The inventory is full, the time is out and there is no
    // collectible, yet the body may be searched, unlike the body above that still held rounds.
    Body().axItems[0].uItemHash = 0;
    m_xNeighbours.m_bFull = true;
    EXPECT_TRUE(xSearch.CanSearchCorpse(kuBody)); // only taken items
}

TEST_F(ZT_CorpseSearchTest, LevelItemsOfABodyWithoutItemsYetArriveLater)
{
    Search xSearch(kuPlayer, m_xSettings, m_xNeighbours);
    Body().iCollectibleId = 4;
    // The collectible goes out at once, but level items cannot be picked before the slots are
    // filled. The search asks for them and remembers the body's guid until a later update finds
    // them.
    xSearch.CollectCollectiblesFromActor(Body());
    EXPECT_EQ(m_xNeighbours.m_aiCollectibles, std::vector<int>({4}));
    EXPECT_EQ(m_xNeighbours.Of(Search::kusMsgGenerateCorpseItems).size(), 1u);
    EXPECT_EQ(xSearch.GetPendingLevelSpecificGuid(), kuBody);
    xSearch.UpdateCollectLevelSpecificItems(); // still waiting
    EXPECT_EQ(xSearch.GetPendingLevelSpecificGuid(), kuBody);
    Generated({{kuRounds, 1.0f, 5, 0}, {kuMap, 2.0f, 1, 0}});
    xSearch.UpdateCollectLevelSpecificItems();
    EXPECT_EQ(m_xNeighbours.m_auLevelItems, std::vector<unsigned int>({kuMap}));
    // The map's slot is emptied by the pick-up, while the rounds stay for a proper search, as this
    // path takes level items only.
    EXPECT_EQ(Body().axItems[1].uItemHash, 0u);
    EXPECT_EQ(Body().axItems[0].uItemHash, kuRounds);
    EXPECT_EQ(xSearch.GetPendingLevelSpecificGuid(), 999u);
    // A body gone meanwhile clears the pending collection.
    Corpse& rxOther = m_xNeighbours.m_xCorpses[kuBody + 1];
    rxOther.uGuid = kuBody + 1;
    xSearch.CollectCollectiblesFromActor(rxOther);
    // Erasing the body makes rxOther dangle, so it must not be touched from here on. The next
    // update gets null from FindCorpse and has to drop the guid instead of waiting on it.
    m_xNeighbours.m_xCorpses.erase(kuBody + 1);
    xSearch.UpdateCollectLevelSpecificItems();
    EXPECT_EQ(xSearch.GetPendingLevelSpecificGuid(), 999u);
}
} // namespace zt_corpsesearch_test
