// The squad's barks: the repeat guard, hearing range, who may bark, the
// call/response exchange and its shared script entries.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadBarkHandler.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ZT_SquadBarkHandler_Test
{
using Handler = ZT_SquadBarkHandler;
using Actor = ZT_SquadBark_Neighbours::Actor;
constexpr unsigned int kuGrunt = Tolva_GetHashID("Grunt");
constexpr unsigned int kuOfficer = Tolva_GetHashID("Officer");
// The call/response table for two grunts without a nationality, the same value that the first row
// of CombinationBlueprints expects.
constexpr unsigned int kuGruntPair = 0x25205D38u;
// By default the responder stands 10 m from the caller and kuFar 40 m. Partners are sought within
// 20 m, so the responder is the one that is found.
constexpr unsigned int kuCaller = 1, kuResponder = 2, kuFar = 3;

// Actors by guid, one player at the origin, the squad's members as their
// actors stand, one call/response table of category 5 for two grunts.
class World final : public ZT_SquadBark_Neighbours
{
public:
    World()
    {
        // The handler reaches the world through this installed pointer and is not handed it. A
        // test must therefore create its World before it uses a Handler and keep it alive as long.
        Install(this);
        m_xActors[kuCaller] = Grunt(Tolva_Vector_3(10.0f, 0.0f, 0.0f));
        m_xActors[kuResponder] = Grunt(Tolva_Vector_3(20.0f, 0.0f, 0.0f));
        m_xActors[kuFar] = Grunt(Tolva_Vector_3(10.0f, 0.0f, 40.0f));
        m_xEntry.uCallLine = 501;
        m_xEntry.uResponseLine = 502;
    }
    ~World() override { Install(nullptr); }
    static Actor Grunt(Tolva_Vector_3 const& rxPosition)
    {
        Actor xActor;
        xActor.xPosition = rxPosition;
        xActor.fHealth = 100.0f;
        xActor.bHasBrain = true;
        xActor.uAITypeHash = kuGrunt;
        xActor.uVoice = 0;
        return xActor;
    }

    bool FindActor(unsigned int uGuid, Actor& rxActor) const override
    {
        auto const xIt = m_xActors.find(uGuid);
        if (xIt == m_xActors.end())
            return false;
        // Hands out a copy, so a change a test makes to m_xActors is seen at the handler's next
        // lookup and not in what it already holds.
        rxActor = xIt->second;
        return true;
    }
    void GetPlayerPositions(std::vector<Tolva_Vector_3>& raxPositions) const override { raxPositions = m_axPlayers; }
    // Lists the asking actor as well, at distance 0, so the handler itself must leave it out of
    // the search for a partner. A vanished member stays in the list but at 1e30 on each axis.
    void GetSquadMembers(unsigned int, std::vector<Member>& raxMembers) const override
    {
        for (auto const& [uGuid, rxActor] : m_xActors)
            raxMembers.push_back({uGuid, m_xVanished.count(uGuid) ? Tolva_Vector_3(1e30f, 1e30f, 1e30f) : rxActor.xPosition});
    }
    ZT_CallResponseScript* FindCallResponseScript(unsigned int uCombo, unsigned int uCategory) const override
    {
        // One entry shared by every handler, mutable because a running exchange marks it with its
        // guids even though this lookup is const.
        return uCombo == kuGruntPair && uCategory == 5 ? &m_xEntry : nullptr;
    }
    // Gives each voice 60 lines: voice 0 says 30 for category 30, voice 2 says 2 * 60 + 40 = 160
    // for category 40.
    unsigned int GetBarkLine(unsigned int uVoice, unsigned int uCategory) const override { return uVoice * 60 + uCategory; }
    bool SwapVoice(unsigned int uGuid, int iVoice) override
    {
        // The attempt is noted before the result is known, so a swap that fails still appears in
        // the list.
        m_axSwaps.push_back(std::to_string(uGuid) + ">" + std::to_string(iVoice));
        return m_bSwapsWork;
    }
    unsigned int ChooseRandomVoice(unsigned int, unsigned int) override { return m_uChosenVoice; }
    void SetVoice(unsigned int uGuid, unsigned int uVoice) override { m_xActors[uGuid].uVoice = uVoice; }
    void PlayLine(unsigned int uGuid, unsigned int uLine) override { m_axSaid.push_back(std::to_string(uGuid) + ":" + std::to_string(uLine)); }

    std::map<unsigned int, Actor> m_xActors;
    std::map<unsigned int, bool> m_xVanished;
    std::vector<Tolva_Vector_3> m_axPlayers = {Tolva_Vector_3()};
    mutable ZT_CallResponseScript m_xEntry;
    std::vector<std::string> m_axSaid;
    std::vector<std::string> m_axSwaps;
    bool m_bSwapsWork = true;
    // 14 stands for no voice in these tests; an actor whose voice is 14 has yet to be given one.
    unsigned int m_uChosenVoice = 14;
};

using Said = std::vector<std::string>;

TEST(ZT_SquadBarkHandlerTest, ACategoryIsRefusedForThreeSecondsAnotherIsNot)
{
    World xWorld;
    Handler xBarks;
    EXPECT_TRUE(xBarks.PlayDialogue(30, kuCaller, false));
    EXPECT_FALSE(xBarks.PlayDialogue(30, kuCaller, false));
    EXPECT_TRUE(xBarks.PlayDialogue(31, kuCaller, false));
    // A different actor is refused as well: the guard belongs to the handler, so to the whole
    // squad, and not to the one who spoke.
    EXPECT_FALSE(xBarks.PlayDialogue(31, kuResponder, false));
    // The steps add up to exactly 3 seconds, and the category is still refused after them; it
    // takes one more update to clear the guard.
    xBarks.Update(2.0f);
    xBarks.Update(1.0f);
    EXPECT_FALSE(xBarks.PlayDialogue(31, kuCaller, false));
    xBarks.Update(0.1f); // the guard ran out last update: cleared now
    EXPECT_TRUE(xBarks.PlayDialogue(31, kuCaller, false));
    EXPECT_EQ(xWorld.m_axSaid, (Said{"1:30", "1:31", "1:31"}));
}

TEST(ZT_SquadBarkHandlerTest, WhoMayBark)
{
    struct Case
    {
        char const* szWhat;
        float fHealth;
        unsigned int uCategory;
        // Distance along x from the actor at the origin. A negative value means that there is no
        // player at all, and then nobody barks.
        float fPlayerDistance;
        bool bPlayerControlled;
        bool bHasBrain;
        bool bExpected;
    };
    Case const axCases[] = {
        {"alive", 100.0f, 40, 0.0f, false, true, true},
        {"dead, category 27", 0.0f, 27, 0.0f, false, true, true},
        {"dead, category 28", -5.0f, 28, 0.0f, false, true, true},
        {"dead, other category", 0.0f, 40, 0.0f, false, true, false},
        {"149 m from the player", 100.0f, 40, 149.0f, false, true, true},
        {"151 m from the player", 100.0f, 40, 151.0f, false, true, false},
        {"no player", 100.0f, 40, -1.0f, false, true, false},
        {"a player's actor", 100.0f, 40, 0.0f, true, true, false},
        {"no brain", 100.0f, 40, 0.0f, false, false, false},
        {"category 60", 100.0f, 60, 0.0f, false, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        Actor& rxActor = xWorld.m_xActors[kuCaller];
        rxActor.xPosition = Tolva_Vector_3();
        rxActor.fHealth = rxCase.fHealth;
        rxActor.bPlayerControlled = rxCase.bPlayerControlled;
        rxActor.bHasBrain = rxCase.bHasBrain;
        xWorld.m_axPlayers.clear();
        if (rxCase.fPlayerDistance >= 0.0f)
            xWorld.m_axPlayers.push_back(Tolva_Vector_3(rxCase.fPlayerDistance, 0.0f, 0.0f));
        Handler xBarks;
        EXPECT_EQ(xBarks.PlayDialogue(rxCase.uCategory, kuCaller, false), rxCase.bExpected) << rxCase.szWhat;
        // The return value and the sound must agree: a line is played exactly when the call says
        // so.
        EXPECT_EQ(xWorld.m_axSaid.empty(), !rxCase.bExpected) << rxCase.szWhat;
    }
}

TEST(ZT_SquadBarkHandlerTest, AnExchangePlaysTwoLinesThreeSecondsApartAndFreesItsEntry)
{
    World xWorld;
    Handler xBarks;
    // The last argument asks for an exchange. Starting one claims the entry for both guids at once
    // but says nothing; the call line comes with the next Update.
    ASSERT_TRUE(xBarks.PlayDialogue(5, kuCaller, true));
    EXPECT_TRUE(xBarks.IsCallResponseRunning());
    EXPECT_EQ(xWorld.m_xEntry.uCallerGuid, kuCaller);
    EXPECT_EQ(xWorld.m_xEntry.uResponderGuid, kuResponder);
    EXPECT_TRUE(xWorld.m_axSaid.empty());
    xBarks.Update(0.1f);
    EXPECT_EQ(xWorld.m_axSaid, (Said{"1:501"}));
    // The gap counts from the call line, played in the update before. 2.9 seconds are too few; the
    // 0.2 that follow make 3.1 and bring the response.
    xBarks.Update(2.9f);
    EXPECT_EQ(xWorld.m_axSaid.size(), 1u);
    xBarks.Update(0.2f);
    EXPECT_EQ(xWorld.m_axSaid, (Said{"1:501", "2:502"}));
    EXPECT_FALSE(xBarks.IsCallResponseRunning());
    // The response ends the exchange and gives the entry back, without which no other squad could
    // use this table again.
    EXPECT_FALSE(xWorld.m_xEntry.IsInUse());
    EXPECT_EQ(xBarks.GetRunningCategory(), Handler::kuNoCategory);
}

TEST(ZT_SquadBarkHandlerTest, AnExchangeEndsWhenItCannotGoOnOrItsSquadGoes)
{
    enum class Ending
    {
        ResponderDies,
        ResponderVanishes,
        ResponderLiesDown,
        SquadShutsDown,
    };
    for (Ending const eEnding : {Ending::ResponderDies, Ending::ResponderVanishes, Ending::ResponderLiesDown, Ending::SquadShutsDown})
    {
        World xWorld;
        Handler xBarks;
        ASSERT_TRUE(xBarks.PlayDialogue(5, kuCaller, true));
        // Plays the call line, so each ending falls into the gap between the two lines, when the
        // entry is held and the response is still due.
        xBarks.Update(0.1f);
        if (eEnding == Ending::ResponderDies)
            xWorld.m_xActors[kuResponder].fHealth = 0.0f;
        else if (eEnding == Ending::ResponderVanishes)
            xWorld.m_xActors.erase(kuResponder);
        else if (eEnding == Ending::ResponderLiesDown)
            xWorld.m_xActors[kuResponder].iStance = 3;
        else
            xBarks.Shutdown();
        // Long enough for the response to come due, so its absence is the work of the ending and
        // not of the clock. The entry must be free in each case, or it would stay blocked for the
        // other squads.
        xBarks.Update(3.0f);
        EXPECT_EQ(xWorld.m_axSaid, (Said{"1:501"})) << static_cast<int>(eEnding);
        EXPECT_FALSE(xWorld.m_xEntry.IsInUse()) << static_cast<int>(eEnding);
        EXPECT_FALSE(xBarks.IsCallResponseRunning()) << static_cast<int>(eEnding);
    }
}

TEST(ZT_SquadBarkHandlerTest, AnEntryInUseFallsBackToAPlainBark)
{
    World xWorld;
    // Two handlers stand for two squads that want the same entry. The first takes it and keeps it,
    // as it is not updated here.
    Handler xOther, xBarks;
    ASSERT_TRUE(xOther.PlayDialogue(5, kuCaller, true));
    EXPECT_TRUE(xBarks.PlayDialogue(5, kuResponder, true));
    EXPECT_FALSE(xBarks.IsCallResponseRunning());
    EXPECT_EQ(xWorld.m_axSaid, (Said{"2:5"}));
    EXPECT_EQ(xWorld.m_xEntry.uCallerGuid, kuCaller);
}

TEST(ZT_SquadBarkHandlerTest, VoicesOfAnExchange)
{
    struct Case
    {
        char const* szWhat;
        // The voices the lines were recorded with; both actors speak with voice 0. An equal voice
        // needs no swap. If one of the two is beyond the table, neither actor is swapped, not even
        // the caller with a valid 3, and the exchange still runs.
        int iCallerVoice, iResponderVoice;
        bool bSwapsWork;
        Said xSwaps;
        bool bExchange;
    };
    Case const axCases[] = {
        {"both as recorded", 0, 0, true, {}, true},
        {"both swapped", 3, 4, true, {"1>3", "2>4"}, true},
        {"a voice beyond the table", 3, 14, true, {}, true},
        {"the caller's swap fails", 3, 4, false, {"1>3"}, false},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        xWorld.m_xEntry.iCallerVoice = rxCase.iCallerVoice;
        xWorld.m_xEntry.iResponderVoice = rxCase.iResponderVoice;
        xWorld.m_bSwapsWork = rxCase.bSwapsWork;
        Handler xBarks;
        // Also true in the last row: after the caller's failed swap the responder's is not tried,
        // and the request ends as a plain bark without an exchange.
        EXPECT_TRUE(xBarks.PlayDialogue(5, kuCaller, true)) << rxCase.szWhat;
        EXPECT_EQ(xBarks.IsCallResponseRunning(), rxCase.bExchange) << rxCase.szWhat;
        EXPECT_EQ(xWorld.m_axSwaps, rxCase.xSwaps) << rxCase.szWhat;
    }
}

TEST(ZT_SquadBarkHandlerTest, AVoiceIsChosenOnceBeforeTheFirstBark)
{
    World xWorld;
    xWorld.m_xActors[kuCaller].uVoice = 14;
    xWorld.m_uChosenVoice = 2;
    Handler xBarks;
    EXPECT_TRUE(xBarks.PlayBark(40, kuCaller, false));
    // The chosen voice is stored on the actor, so a later bark finds it there. The line is taken
    // from it at once: 2 * 60 + 40 = 160.
    EXPECT_EQ(xWorld.m_xActors[kuCaller].uVoice, 2u);
    EXPECT_EQ(xWorld.m_axSaid, (Said{"1:160"}));
    // No voice to choose from: nothing said.
    xWorld.m_xActors[kuResponder].uVoice = 14;
    xWorld.m_uChosenVoice = 14;
    EXPECT_FALSE(xBarks.PlayBark(40, kuResponder, false));
}

TEST(ZT_SquadBarkHandlerTest, NearestPartner)
{
    struct Case
    {
        char const* szWhat;
        float fResponderX; // the caller stands at x = 10
        bool bVanished;
        unsigned int uExpected;
    };
    // The distance is the responder's x less 10, and the limit of 20 m itself still counts. The
    // vanished responder would stand right beside the caller, so only the far-off position in the
    // member list can rule it out.
    Case const axCases[] = {
        {"10 m", 20.0f, false, kuResponder},
        {"exactly 20 m", 30.0f, false, kuResponder},
        {"21 m", 31.0f, false, Handler::kuNoGuid},
        {"vanished", 10.0f, true, Handler::kuNoGuid},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        xWorld.m_xActors[kuResponder].xPosition.x = rxCase.fResponderX;
        if (rxCase.bVanished)
            xWorld.m_xVanished[kuResponder] = true;
        EXPECT_EQ(Handler().FindNearestCallResponsePartner(kuCaller), rxCase.uExpected) << rxCase.szWhat;
    }
    // The nearer of two; without a brain none.
    World xWorld;
    // Now 2 m from the caller against the responder's 10 m. It has the higher guid and comes later
    // in the list, so taking the first member in range would fail here.
    xWorld.m_xActors[kuFar].xPosition = Tolva_Vector_3(12.0f, 0.0f, 0.0f);
    EXPECT_EQ(Handler().FindNearestCallResponsePartner(kuCaller), kuFar);
    xWorld.m_xActors[kuCaller].bHasBrain = false;
    EXPECT_EQ(Handler().FindNearestCallResponsePartner(kuCaller), Handler::kuNoGuid);
}

TEST(ZT_SquadBarkHandlerTest, CombinationBlueprints)
{
    // The order of the pair matters: for nationality 16 an officer calling a grunt has a table, a
    // grunt calling an officer has none. An expected 0 means no table for that pair.
    struct Case
    {
        unsigned int uCaller, uResponder, uNationality, uExpected;
    };
    Case const axCases[] = {
        {kuGrunt, kuGrunt, 0, 0x25205D38u},
        {kuOfficer, kuGrunt, 0, 0xB2DD73FEu},
        {Tolva_GetHashID("Heavy"), 0x89F5297Du, 0, 0x25205D38u},
        {Tolva_GetHashID("Elite"), Tolva_GetHashID("Elite"), 16, 0x8B11657Cu},
        {kuGrunt, 0xA7F4119Fu, 16, 0x0C1E26F6u},
        {kuOfficer, kuGrunt, 16, 0xD18FC63Cu},
        {kuGrunt, kuOfficer, 16, 0},
        {Tolva_GetHashID("Elite"), Tolva_GetHashID("Elite"), 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        World xWorld;
        xWorld.m_xActors[kuCaller].uAITypeHash = rxCase.uCaller;
        xWorld.m_xActors[kuResponder].uAITypeHash = rxCase.uResponder;
        xWorld.m_xActors[kuCaller].uNationality = xWorld.m_xActors[kuResponder].uNationality = rxCase.uNationality;
        EXPECT_EQ(Handler().FindCombinationBP(kuCaller, kuResponder), rxCase.uExpected) << rxCase.uCaller << " " << rxCase.uNationality;
    }
    // Two grunts have a table at nationality 0, but here only the responder is changed to 16, and
    // a mixed pair gets none.
    World xWorld;
    xWorld.m_xActors[kuResponder].uNationality = 16;
    EXPECT_EQ(Handler().FindCombinationBP(kuCaller, kuResponder), 0u);
}
} // namespace ZT_SquadBarkHandler_Test
