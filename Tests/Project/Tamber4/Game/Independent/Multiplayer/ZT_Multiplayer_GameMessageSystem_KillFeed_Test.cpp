// The kill feed fed from damage results and attack scores, its icons and
// lifetimes from the blueprints, and the chat box's line-height templates.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Rendering/ZT_Font_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tests/Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_FakeNeighbours.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace zt_multiplayer_killfeed_test
{
using namespace zt_multiplayer_fakes;
using System = ZT_Multiplayer_GameMessageSystem;

// Players 1 ("A") and 2 ("B"); entities 101 and 102 are their actors,
// entity 103 exists without a player. Weapons show 'W', the special icons
// 'H' and 'M'. The template widgets answer the heights the test sets.
struct KillFeedNeighbours : FakeMatchNeighbours
{
    // Entity 103 maps to player 999, a number GetKillFeedPlayer refuses. So an entity can pass the
    // first lookup and fail the second, unlike entity 555 or 999, which already fails the first.
    // The damage cases need both kinds of failure.
    std::map<unsigned int, unsigned int> m_xEntityPlayers = {{101, 1}, {102, 2}, {103, 999}};
    CHAT_CORE_STATE m_eCoreState = CHAT_CORE_IN_GAME;
    bool m_bEndGame = false, m_bCoop = false, m_bWidget = true;
    // The first two heights are those of one and of two line feeds; the third is that of the chat
    // line itself, which the template test sets for each case.
    float m_afHeights[3] = {10.0f, 20.0f, 0.0f};
    // Zero means that no widget was measured since the test last cleared it.
    unsigned int m_uMeasuredWidget = 0;

    bool GetKillFeedPlayer(unsigned int uGuid, KillFeedPlayer& rxOut) const override
    {
        if (uGuid != 1 && uGuid != 2)
            return false;
        rxOut.wszName = uGuid == 1 ? L"A" : L"B";
        // Player 1 is in team 0 and player 2 in team 1, so a kill between them crosses teams. The
        // other fields of rxOut keep the values the caller gave them.
        rxOut.uTeam = uGuid - 1;
        return true;
    }
    bool GetPlayerOfEntity(unsigned int uEntity, unsigned int& ruPlayer) const override
    {
        auto const it = m_xEntityPlayers.find(uEntity);
        if (it == m_xEntityPlayers.end())
            return false;
        ruPlayer = it->second;
        return true;
    }
    bool GetKillFeedWeapon(unsigned int, wchar_t& rwcIcon, unsigned int& ruKind) const override
    {
        rwcIcon = L'W';
        // Kind 0 is an ordinary weapon, the kind whose kill line may carry a distance. With
        // another kind here the "(42m)" of the expected lines could go missing.
        ruKind = 0;
        return true;
    }
    // Every special icon but melee answers 'H', so a stray rival or victim icon would also show up
    // as an extra 'H' in a line.
    wchar_t GetSpecialIcon(SPECIAL_ICON eIcon) const override { return eIcon == ICON_MELEE ? L'M' : L'H'; }
    CHAT_CORE_STATE GetChatCoreState() const override { return m_eCoreState; }
    bool IsEndGameState() const override { return m_bEndGame; }
    bool IsCoop() const override { return m_bCoop; }
    bool MeasureChatTemplate(unsigned int uWidget, wchar_t const*, float (&rafHeights)[3]) const override
    {
        // The interface makes this method const, but the test has to see which widget was asked
        // for. The cast is valid because the fixture holds its neighbours as a non-const member.
        // The widget is noted before the answer is given, so it is known even when m_bWidget makes
        // the call fail.
        const_cast<KillFeedNeighbours*>(this)->m_uMeasuredWidget = uWidget;
        for (unsigned int u = 0; u < 3; ++u)
            rafHeights[u] = m_afHeights[u];
        return m_bWidget;
    }
};

class ZT_MultiplayerKillFeedTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // The texts and the neighbours are in place before the message system starts, and its console
    // commands are added last. TearDown undoes this in the opposite order.
    void SetUp() override
    {
        Fixture::SetUp();
        m_xN.m_xTexts[0x901D4233u] = L"killed";
        m_xN.m_xTexts[0x901D4234u] = L"died";
        m_xN.m_xTexts[0x66F1E07Cu] = L"(%.0fm)";
        ZT_Multiplayer_Neighbours::Install(&m_xN);
        System::Initialise();
        System::AddConsoleCmdsAndVars();
    }
    void TearDown() override
    {
        System::RemoveConsoleCmdsAndVars();
        System::Shutdown();
        // The installed pointer leads to a member of this fixture, so it must be withdrawn before
        // the fixture is destroyed.
        ZT_Multiplayer_Neighbours::Install(nullptr);
        Fixture::TearDown();
    }
    // Entry 0 is the newest line. The inline tags are stripped so that the tests compare only what
    // a player would read, and a missing entry reads as an empty line instead of being
    // dereferenced.
    static std::wstring NewestKillLine()
    {
        wchar_t awcOut[512];
        System::KilledMessageEntry const* const pxEntry = System::GetKilledMessageEntry(0);
        System::StripInlineTags(pxEntry ? pxEntry->awcText : L"", awcOut, 512);
        return awcOut;
    }
    KillFeedNeighbours m_xN;
};

// The damage result carries entities, not players, so each name takes two lookups: entity to
// player, then player to name and team. The cases vary which entity fails and at which of the two
// steps.
TEST_F(ZT_MultiplayerKillFeedTest, ADamageResultNamesItsVictimsAndKillersPlayersMeleeAndHeadshots)
{
    struct Case
    {
        unsigned int uVictim, uInstigator, uSource;
        int iAttackType, iShotLocation;
        float fDistance;
        wchar_t const* wszLine; // null: no line
    };
    // The source is used only when the instigator is not a known entity. In the sixth case
    // instigator 103 is known but leads to no player, and the line becomes "B died " although
    // source 101 belongs to player 1. A line without a distance still ends in the space that
    // follows the last word.
    Case const axCases[] = {
        {102, 101, 999, ZT_ATTACK_TYPE_STANDARD, ZT_SHOT_LOCATION_HEAD, 42.0f, L"A W H killed B (42m)"},
        {102, 999, 101, ZT_ATTACK_TYPE_STANDARD, ZT_SHOT_LOCATION_EYE, 42.0f, L"A W H killed B (42m)"}, // the source
        {102, 101, 999, ZT_ATTACK_TYPE_MELEE, ZT_SHOT_LOCATION_NONE, 0.0f, L"A M killed B "},
        {102, 101, 999, ZT_ATTACK_TYPE_EXPLOSIVE, ZT_SHOT_LOCATION_GUT, 7.0f, L"A W killed B (7m)"},
        {102, 999, 999, ZT_ATTACK_TYPE_STANDARD, ZT_SHOT_LOCATION_NONE, 7.0f, L"B died "},  // no attacker
        {102, 103, 101, ZT_ATTACK_TYPE_STANDARD, ZT_SHOT_LOCATION_NONE, 7.0f, L"B died "},  // the first has no player
        {102, 102, 999, ZT_ATTACK_TYPE_STANDARD, ZT_SHOT_LOCATION_NONE, 7.0f, L"B Wdied "}, // own kill: its icon
        {555, 101, 999, ZT_ATTACK_TYPE_STANDARD, ZT_SHOT_LOCATION_HEAD, 7.0f, nullptr},     // no victim entity
        {103, 101, 999, ZT_ATTACK_TYPE_STANDARD, ZT_SHOT_LOCATION_HEAD, 7.0f, nullptr},     // victim without a player
    };
    for (Case const& rxCase : axCases)
    {
        // Empties the feed between cases. Without it the cases that expect no line would count the
        // earlier ones, and a case that wrongly added nothing would read its predecessor's line.
        System::OnExitGame();
        ZT_EntityDamage_ApplyToEntity xResult;
        xResult.m_uVictimGuid = rxCase.uVictim;
        xResult.m_uInstigatorGuid = rxCase.uInstigator;
        xResult.m_uSourceGuid = rxCase.uSource;
        xResult.SetAttackType(rxCase.iAttackType);
        xResult.SetShotLocation(rxCase.iShotLocation);
        xResult.m_fScoringDistance = rxCase.fDistance;
        System::OnActorKilled(xResult);
        if (!rxCase.wszLine)
            EXPECT_EQ(0u, System::GetKilledMessageSize()) << rxCase.uVictim;
        else
            EXPECT_EQ(std::wstring(rxCase.wszLine), NewestKillLine()) << rxCase.uInstigator << " " << rxCase.iShotLocation;
    }
}

TEST_F(ZT_MultiplayerKillFeedTest, AnAttackScoreNamesItsPlayerAndFindsHeadshotsAmongItsHits)
{
    ZT_Message_ApplyAttackScore xScore;
    // The two numbers are of different kinds: the victim is an entity, 102, which leads to player
    // 2, while the killer is given directly as player 1.
    xScore.m_uNotableVictim = 102;
    xScore.m_uPlayerInfo = 1;
    xScore.m_fDistance = 42.0f;
    // The eye hit is the second entry, so looking at the first location alone would miss the
    // headshot.
    xScore.m_axHitLocations = {{ZT_SHOT_LOCATION_GUT, 2}, {ZT_SHOT_LOCATION_EYE, 1}};
    System::OnActorKilled(xScore);
    EXPECT_EQ(L"A W H killed B (42m)", NewestKillLine());

    // The same score is reused with its distance still 42, so the missing "(42m)" in the next line
    // comes from the attack type and not from a zero distance.
    xScore.m_axHitLocations = {{ZT_SHOT_LOCATION_GUT, 2}};
    // The attack type is a number stored in the upper bits of the flags, beside the single melee
    // bit. Type 1 gives the melee icon; type 2 with the same melee bit set gives the weapon icon
    // and the distance.
    xScore.m_usFlags = static_cast<uint16_t>(1u << ZT_AttackFlags::kuAttackTypeShift) | ZT_AttackFlags::kuMelee;
    System::OnActorKilled(xScore);
    EXPECT_EQ(L"A M killed B ", NewestKillLine()) << "attack type 1 is melee: no distance";

    xScore.m_usFlags = static_cast<uint16_t>(2u << ZT_AttackFlags::kuAttackTypeShift) | ZT_AttackFlags::kuMelee;
    System::OnActorKilled(xScore);
    EXPECT_EQ(L"A W killed B (42m)", NewestKillLine()) << "the melee flag bit alone is not the attack type";

    xScore.m_uNotableVictim = 555;
    System::OnActorKilled(xScore);
    // Three lines come from the three calls above; the unknown victim added none.
    EXPECT_EQ(3u, System::GetKilledMessageSize());
}

TEST_F(ZT_MultiplayerKillFeedTest, BlueprintsGiveTheLifetimesTheItemIconsAndTheSpecialIcons)
{
    namespace TB = tolva_testblueprints;
    // Icon characters live in static state, so the font system starts empty here; an icon left
    // from elsewhere could make an unregistered item look registered.
    ZT_Font_System::Test_Reset();
    // The lifetimes are static and shared with other tests, so they are kept here and put back at
    // the end.
    float const fKillTime = System::s_fKILLBOX_MSG_TIME_INGAME, fSpamTime = System::s_fSPAMBOX_MSG_TIME_INGAME;
    Tolva_Blueprint& rxHUD = TB::Add(0x000194F7u, 0x259D3E44u);
    TB::Set(rxHUD, 0x99C07B87u, 5.0f); // the chat-box time stays
    constexpr unsigned int kuItems = 0x818AD146u, kuBase = 0xAB2F7F06u;
    TB::Add(kuItems, kuBase);
    struct Item
    {
        unsigned int uHash, uParent;
        int iCategory;
        unsigned int uIcon;
        bool bRegistered;
    };
    // Categories 2 and 16 get an icon while 1 and 17 do not, which pins both ends of the accepted
    // range. Item 0x104 has no icon at all: the loop below skips it, and it is there so that the
    // walk over the items meets such a blueprint.
    Item const axItems[] = {
        {0x100, kuBase, 2, 0xA1, true},  {0x101, kuBase, 16, 0xA2, true}, {0x102, kuBase, 1, 0xA3, false},
        {0x103, kuBase, 17, 0xA4, false}, {0x104, kuBase, 5, 0, false},   {0x105, 0x100, 5, 0xA5, true}, // a grandchild
        {0x106, 0, 5, 0xA6, false},                                                                      // not a child
    };
    for (Item const& rxItem : axItems)
    {
        Tolva_Blueprint& rxBlueprint = TB::Add(kuItems, rxItem.uHash, rxItem.uParent);
        TB::Set(rxBlueprint, 0x982F5D50u, rxItem.iCategory);
        if (rxItem.uIcon)
            TB::Set(rxBlueprint, 0xD6AA2122u, rxItem.uIcon);
    }
    // Parents are named by hash as the blueprints are added, so they are linked once all are in
    // and before InitialiseFromBlueprints looks for the children of the base, at any depth.
    Tolva_Blueprint_System::EstablishAllLinkage(kuItems);

    System::InitialiseFromBlueprints();
    EXPECT_FLOAT_EQ(5.0f, System::s_fKILLBOX_MSG_TIME_INGAME);
    EXPECT_FLOAT_EQ(fSpamTime, System::s_fSPAMBOX_MSG_TIME_INGAME);
    for (Item const& rxItem : axItems)
        if (rxItem.uIcon)
            EXPECT_EQ(rxItem.bRegistered, ZT_Font_System::GetKillFeedIconCharacter(rxItem.uIcon) != ZT_Font_System::kwcNoIcon)
                << std::hex << rxItem.uHash;
    // Both arrays keep the order headshot, rival, victim, melee; the loop pairs them by index.
    wchar_t const awcSpecial[4] = {System::GetHeadshotCode(), System::GetRivalCode(), System::GetVictimCode(), System::GetMeleeCode()};
    unsigned int const auSpecial[4] = {0x83042DC6u, 0x211ADD2Fu, 0x09003D43u, 0xA2AC1D67u};
    for (unsigned int u = 0; u < 4; ++u)
    {
        EXPECT_TRUE(ZT_Font_System::IsKillFeedCharMap(awcSpecial[u])) << u;
        EXPECT_EQ(awcSpecial[u], ZT_Font_System::GetKillFeedIconCharacter(auSpecial[u])) << u;
    }
    // The default neighbours show the icons the blueprints made.
    ZT_Multiplayer_Neighbours::Install(nullptr);
    EXPECT_EQ(System::GetMeleeCode(), ZT_Multiplayer_Neighbours::Get().GetSpecialIcon(ZT_Multiplayer_Neighbours::ICON_MELEE));
    EXPECT_EQ(System::GetHeadshotCode(), ZT_Multiplayer_Neighbours::Get().GetSpecialIcon(ZT_Multiplayer_Neighbours::ICON_HEADSHOT));

    // The checks above use EXPECT and never ASSERT, so a failed one does not return early and this
    // clean-up still runs.
    System::s_fKILLBOX_MSG_TIME_INGAME = fKillTime;
    System::s_fSPAMBOX_MSG_TIME_INGAME = fSpamTime;
    Tolva_Blueprint_System::Reset();
    ZT_Font_System::Test_Reset();
}

TEST_F(ZT_MultiplayerKillFeedTest, AChatLineTakesTheTemplateItsHeightFitsInTheStatesWidget)
{
    System::AddSpamMessage(L"line", false);
    struct Case
    {
        ZT_Multiplayer_Neighbours::CHAT_CORE_STATE eState;
        bool bEndGame, bCoop, bWidget;
        float fTextHeight;
        unsigned int uIndex;
        unsigned int uWidget; // 0: nothing measured
        wchar_t const* wszPrinted;
    };
    using N = ZT_Multiplayer_Neighbours;
    // With line feeds 10 and 20 high, the printed number is how many of these two heights the text
    // reaches: 5 gives 0, 10 and 15 give 1, 20 and 30 give 2. Reaching a height exactly counts.
    // The widget depends on the core state, then on end game when in game and on co-op when in the
    // front end.
    Case const axCases[] = {
        {N::CHAT_CORE_IN_GAME, false, false, true, 30.0f, 0, 0xD9920E06u, L"2"},
        {N::CHAT_CORE_IN_GAME, false, false, true, 20.0f, 0, 0xD9920E06u, L"2"}, // as high as two line feeds
        {N::CHAT_CORE_IN_GAME, true, false, true, 15.0f, 0, 0x187354A1u, L"1"},
        {N::CHAT_CORE_FRONT_END, false, true, true, 10.0f, 0, 0x0BE5317Bu, L"1"},
        {N::CHAT_CORE_FRONT_END, false, false, true, 5.0f, 0, 0xEC500DFBu, L"0"},
        {N::CHAT_CORE_IN_GAME, false, false, false, 30.0f, 0, 0xD9920E06u, L"0"}, // no widget or element
        {N::CHAT_CORE_OTHER, false, false, true, 30.0f, 0, 0, L"0"},
        {N::CHAT_CORE_IN_GAME, false, false, true, 30.0f, 1, 0, L"0"}, // past the lines
    };
    for (Case const& rxCase : axCases)
    {
        m_xN.m_eCoreState = rxCase.eState;
        m_xN.m_bFrontEnd = rxCase.eState == N::CHAT_CORE_FRONT_END;
        // The front end reads its own queue, which the line added at the start did not enter. The
        // flag is set first because it selects the queue that the size is read from; the second
        // front-end case finds the line already there.
        if (m_xN.m_bFrontEnd && System::GetSpamMessageSize() == 0)
            System::AddSpamMessage(L"lobby line", false);
        m_xN.m_bEndGame = rxCase.bEndGame;
        m_xN.m_bCoop = rxCase.bCoop;
        m_xN.m_bWidget = rxCase.bWidget;
        m_xN.m_afHeights[2] = rxCase.fTextHeight;
        // Cleared for each case, or the cases that expect no measuring would see the widget of the
        // case before.
        m_xN.m_uMeasuredWidget = 0;
        // Drops the console lines of earlier cases, so the last line taken below was printed by
        // this command.
        Tolva_CommandConsole_TestSupport::ClearStore();
        wchar_t awcCommand[64];
        std::swprintf(awcCommand, 64, L"Frontend.Lobby.Chat.EntryTemplate %u", rxCase.uIndex);
        bool bResult = false;
        ASSERT_TRUE(Tolva_CommandConsole::Execute(awcCommand, &bResult));
        EXPECT_EQ(rxCase.uWidget, m_xN.m_uMeasuredWidget) << rxCase.fTextHeight;
        std::vector<std::wstring> const xLines = Tolva_CommandConsole_TestSupport::TakeLines();
        ASSERT_FALSE(xLines.empty()) << rxCase.fTextHeight;
        EXPECT_EQ(std::wstring(rxCase.wszPrinted), xLines.back()) << rxCase.fTextHeight;
    }
}
} // namespace zt_multiplayer_killfeed_test
