// The dialogue manager: loading its tables from "Dialogue" blueprints, the
// bark cooldowns and permissions, voices, conversations (building, pairing,
// the meeting point, the lines, ending and resetting) and its save record.
#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadBarkHandler.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Patrol_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Social_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadTally.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace zt_dialogue_manager_test
{
using Manager = ZT_Dialogue_Manager;
using Speaker = ZT_Dialogue_Neighbours::Speaker;
namespace tb = tolva_testblueprints;

// World reports this mission by default and AddConversation hangs its conversations under a
// blueprint of the same hash. The two must agree, because the manager builds conversations from
// the current mission's children.
constexpr unsigned int kuMission = 0x4D155100u;
// SetUp fills both guids. 999 is left free, and the tests use it for an actor that does not exist.
constexpr unsigned int kuA = 10, kuB = 11;
constexpr unsigned int kuRoleGuard = 0x600Du, kuRoleSentry = 0x5E27u;

// Stands in for the game around the manager. Questions are answered from plain fields that a test
// can change between two calls, and requests such as barks, lines and voices are logged so that
// their order and arguments can be compared afterwards.
struct World : ZT_Dialogue_Neighbours
{
    std::map<unsigned int, Speaker> xActors;
    std::vector<std::pair<unsigned int, unsigned int>> axBarks;    // category, guid
    std::vector<std::pair<unsigned int, unsigned int>> axLines;    // guid, line
    std::vector<unsigned int> auEnded;
    std::map<unsigned int, unsigned int> xVoicesSet;
    bool bCutscene = false, bGraph = false, bInitialArea = false, bLKP = false, bSquadPlays = true;
    bool bInVolume = false;
    unsigned int uVolumeConversation = 0;
    // No actor has guid 999, so by default nobody is speaking and a started line counts as
    // finished at the next update that looks.
    unsigned int uPlaying = 999;
    unsigned int uMission = kuMission;
    // Returned unchanged by every NextRandom call, so a choice the manager makes at random is
    // repeatable and a test can steer it.
    unsigned int uRandom = 0;
    float fTime = 0.0f;

    // Hands out a copy of the row, so a change to xActors is seen at the manager's next question
    // and not before. An unknown guid returns false and leaves rxSpeaker untouched.
    bool FindActor(unsigned int uGuid, Speaker& rxSpeaker) const override
    {
        auto const xIt = xActors.find(uGuid);
        if (xIt == xActors.end())
            return false;
        rxSpeaker = xIt->second;
        return true;
    }
    // Both squad entry points share one log, so axBarks shows what was played but not which of the
    // two calls played it.
    bool PlaySquadBark(unsigned int uCategory, unsigned int uGuid) override { return Played(uCategory, uGuid); }
    bool PlaySquadDialogue(unsigned int uCategory, unsigned int uGuid) override { return Played(uCategory, uGuid); }
    // Logs a bark only when the squad accepts it. With bSquadPlays off the caller just gets false,
    // and axBarks stays as it was.
    bool Played(unsigned int uCategory, unsigned int uGuid)
    {
        if (bSquadPlays)
            axBarks.push_back({uCategory, uGuid});
        return bSquadPlays;
    }
    void PlayLine(unsigned int uGuid, unsigned int uLine, bool) override { axLines.push_back({uGuid, uLine}); }
    // One guid at most is speaking at a time; a test moves uPlaying from speaker to speaker to
    // hold or release a line.
    bool IsPlayingDialogue(unsigned int uGuid) const override { return uGuid == uPlaying; }
    void SetBrainVoice(unsigned int uGuid, unsigned int uVoice) override { xVoicesSet[uGuid] = uVoice; }
    bool IsCutsceneControllingCamera() const override { return bCutscene; }
    bool AreAnyDialogueGraphsExecuting() const override { return bGraph; }
    bool IsPlayerInInitialLevelArea() const override { return bInitialArea; }
    bool DoesAnyPlayerHaveLKP() const override { return bLKP; }
    float GetLocalScaledTime() const override { return fTime; }
    unsigned int GetMissionHash() const override { return uMission; }
    // Ignores both positions, so a test puts the pair inside or outside a volume with bInVolume
    // alone. The conversation hash is written even when the answer is false.
    bool FindConversationVolume(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int& ruConversation) const override
    {
        ruConversation = uVolumeConversation;
        return bInVolume;
    }
    void TriggerConversationEnd(unsigned int uHash) override { auEnded.push_back(uHash); }
    // The navigation moves a midpoint up by 0.5 m.
    Tolva_Vector_3 ResolveMeetingPosition(Tolva_Vector_3 const& rxMidpoint) const override
    {
        // The lift makes a resolved point differ from the raw midpoint: actors at x 0 and x 10
        // give (5, 0.5, 0), so a meeting height of 0 would show that this step was skipped.
        return rxMidpoint + Tolva_Vector_3(0.0f, 0.5f, 0.0f);
    }
    unsigned int NextRandom() override { return uRandom; }
};

// An actor fit to bark and to talk: alive, with a brain and a squad, standing on the x axis so
// that the distance between two of them is the difference of their fX. Fields not set here keep
// Speaker's own defaults.
Speaker Soldier(float fX, unsigned int uRole = kuRoleGuard, unsigned int uNationality = Manager::kuNationalityGerman)
{
    Speaker x;
    x.xPosition = Tolva_Vector_3(fX, 0.0f, 0.0f);
    // Must stay above zero, since a speaker with no health makes a running conversation reset.
    x.fHealth = 100.0f;
    x.bHasBrain = x.bHasSquad = true;
    x.uNationality = uNationality;
    x.uConversationRole = uRole;
    return x;
}

// The manager keeps its state in statics, so one test's tables, cooldowns and active conversation
// would carry over into the next. The fixture clears them on both sides of each test and lends the
// manager its World in between.
class ZT_Dialogue_Manager_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Goes first, so that whatever the manager asks from here on is answered by this fixture's
        // World.
        ZT_Dialogue_Neighbours::Install(&m_xWorld);
        Tolva_Blueprint_System::Reset();
        Manager::Test_Reset();
        m_xWorld.xActors[kuA] = Soldier(0.0f);
        // Ten metres from the first actor and in the other role. By default the two can therefore
        // be paired, and they are far enough apart to walk to a midpoint.
        m_xWorld.xActors[kuB] = Soldier(10.0f, kuRoleSentry);
    }
    void TearDown() override
    {
        // Runs while the World is still installed; the pointer is withdrawn last.
        Manager::Test_Reset();
        Tolva_Blueprint_System::Reset();
        // m_xWorld is destroyed with the fixture after TearDown, so the installed pointer has to
        // be cleared here or it would dangle.
        ZT_Dialogue_Neighbours::Install(nullptr);
    }

    static unsigned int Line(unsigned int uRole, unsigned int uNumber) { return 0x1000u * (uRole + 1) + uNumber; }

    // One conversation of the mission between a guard and a sentry, in two
    // German voices (or the given ones); the guard says lines 1 and 3, the
    // sentry 2 and 3.
    static void AddConversation(unsigned int uHash, unsigned int uVoiceA = Manager::s_auBarkVoiceoverIDs[0],
                                unsigned int uVoiceB = Manager::s_auBarkVoiceoverIDs[2], bool bVolumeOnly = false)
    {
        unsigned int const uType = Manager::kuDialogueType;
        // The mission's blueprint is shared. The first conversation creates it, and later calls
        // add their children to the one already there.
        if (!Tolva_Blueprint_System::GetBlueprintByHashID(uType, kuMission))
            tb::Add(uType, kuMission);
        Tolva_Blueprint& rxConversation = tb::Add(uType, uHash, kuMission);
        tb::Set(rxConversation, Manager::kuParamVolumeOnly, bVolumeOnly);
        struct RoleRow
        {
            unsigned int uRole, uVoice;
            std::vector<unsigned int> auLines;
        };
        // Number 3 is given to both roles on purpose, so that the order of two lines with equal
        // numbers is covered as well.
        RoleRow const axRoles[] = {{kuRoleGuard, uVoiceA, {1, 3}}, {kuRoleSentry, uVoiceB, {2, 3}}};
        for (unsigned int r = 0; r < 2; ++r)
        {
            // The roles take the two hashes after the conversation's own: 0x100 gets 0x101 and
            // 0x102. Conversation hashes in one test must therefore lie at least 3 apart.
            Tolva_Blueprint& rxRole = tb::Add(uType, uHash + 1 + r, uHash);
            tb::Set(rxRole, Manager::kuParamRoleID, axRoles[r].uRole);
            tb::Set(rxRole, Manager::kuParamVoice, axRoles[r].uVoice);
            // Each line is a parameter whose key is built from the prefix and the line number, so
            // the number lives in the key and the value is just the line's hash. Here r is the row
            // index, 0 for the guard and 1 for the sentry.
            for (unsigned int const n : axRoles[r].auLines)
                tb::Set(rxRole, Tolva_ConcatenateHashID(Manager::kuParamLinePrefix, n, 2), Line(r, n));
        }
    }

    static void Load()
    {
        // Must come after all blueprints are added and before Initialise, because the manager
        // finds conversations and roles as children and needs the parent links in place.
        Tolva_Blueprint_System::EstablishAllLinkage(Manager::kuDialogueType);
        Manager::Initialise();
    }

    World m_xWorld;
};

// -- loading -----------------------------------------------------------------------------

// The cooldowns, the bark lines and a call/response record come from their
// blueprints; what is missing keeps its default.
TEST_F(ZT_Dialogue_Manager_Test, LoadsTablesFromBlueprints)
{
    unsigned int const uType = Manager::kuDialogueType;
    tb::Set(tb::Add(uType, Manager::kuCooldownBlueprint), Manager::s_auCategoryIDs[5], 10.0f);
    tb::Set(tb::Add(uType, Manager::s_auBarkVoiceoverIDs[3]), Manager::s_auCategoryIDs[44], 0xBA44u);
    // A combination does not hold the script itself. For category 2 it names another blueprint,
    // 0xC0DE, and the lines, voices and timings are read from there.
    Tolva_Blueprint& rxCombination = tb::Add(uType, Manager::s_auCallResponseComboBPIDs[1]);
    tb::Set(rxCombination, Manager::s_auCategoryIDs[2], 0xC0DEu);
    Tolva_Blueprint& rxScript = tb::Add(uType, 0xC0DEu);
    tb::Set(rxScript, Manager::kuParamCallLine, 0x111u);
    tb::Set(rxScript, Manager::kuParamResponseLine, 0x222u);
    tb::Set(rxScript, Manager::kuParamCallVoice, Manager::s_auBarkVoiceoverIDs[9]);
    // The only timing given. The first one is left out so that its default of 8 can be checked
    // next to the 4 that is read.
    tb::Set(rxScript, Manager::kuParamCallResponseB, 4.0f);
    Load();

    EXPECT_EQ(10.0f, Manager::GetConfiguredCooldown(5));
    EXPECT_EQ(10.0f, Manager::GetRemainingCooldown(5)); // first available one cooldown after loading
    EXPECT_EQ(0.0f, Manager::GetConfiguredCooldown(6));
    EXPECT_EQ(0xBA44u, Manager::GetBarkLine(3, 44));
    EXPECT_EQ(0u, Manager::GetBarkLine(3, 43));
    EXPECT_EQ(0u, Manager::GetBarkLine(14, 44));
    // Categories run from 0 to 59, so 60 is the first one past the table and gets the same 0 as a
    // missing line.
    EXPECT_EQ(0u, Manager::GetBarkLine(3, 60));

    ZT_CallResponseScript const* const pxEntry = Manager::FindCallResponseScript(Manager::s_auCallResponseComboBPIDs[1], 2);
    ASSERT_NE(nullptr, pxEntry);
    EXPECT_EQ(0x111u, pxEntry->uCallLine);
    EXPECT_EQ(0x222u, pxEntry->uResponseLine);
    // The blueprint stores the voice's hash, while the entry keeps its index in
    // s_auBarkVoiceoverIDs, here 9. Index 14 stands for no listed voice.
    EXPECT_EQ(9, pxEntry->iCallerVoice);
    EXPECT_EQ(14, pxEntry->iResponderVoice); // not a listed voice
    EXPECT_EQ(8.0f, pxEntry->fFirstTiming);
    EXPECT_EQ(4.0f, pxEntry->fSecondTiming);
    EXPECT_FALSE(pxEntry->IsInUse());
    // A loaded combination has an entry even for a category its blueprint does not mention. The
    // caller gets a record of defaults rather than null, so a null check alone does not tell
    // whether there is anything to say.
    ZT_CallResponseScript const* const pxEmpty = Manager::FindCallResponseScript(Manager::s_auCallResponseComboBPIDs[1], 3);
    ASSERT_NE(nullptr, pxEmpty);
    EXPECT_EQ(0u, pxEmpty->uCallLine);
    EXPECT_EQ(14, pxEmpty->iCallerVoice);
    // Null is the answer to an index past the combination's entries, or to a combination that was
    // never loaded.
    EXPECT_EQ(nullptr, Manager::FindCallResponseScript(Manager::s_auCallResponseComboBPIDs[1], 24));
    EXPECT_EQ(nullptr, Manager::FindCallResponseScript(Manager::s_auCallResponseComboBPIDs[0], 2)); // not loaded

    // Shutting down empties the table; an entry a squad still holds stays
    // writable (the squad frees it when it goes, after the level's players).
    ZT_CallResponseScript* const pxHeld = Manager::FindCallResponseScript(Manager::s_auCallResponseComboBPIDs[1], 2);
    // The pointer is taken before Shutdown and written through after it, so the entry's storage
    // has to outlive the table being emptied.
    pxHeld->uCallerGuid = kuA;
    Manager::Shutdown();
    EXPECT_EQ(nullptr, Manager::FindCallResponseScript(Manager::s_auCallResponseComboBPIDs[1], 2));
    pxHeld->uCallerGuid = 999;
    // The contents were cleared although the storage stayed: the call line had been 0x111.
    EXPECT_EQ(0u, pxHeld->uCallLine);
    Load();

    // The bark handlers' default questions are the manager's answers.
    ZT_SquadBark_Neighbours xDefault;
    EXPECT_EQ(0xBA44u, xDefault.GetBarkLine(3, 44));
    // This pointer was found before the Shutdown and the second Load, so reloading has to put the
    // entry back at the same address. A squad's pointer would otherwise refer to another record.
    EXPECT_EQ(pxEntry, xDefault.FindCallResponseScript(Manager::s_auCallResponseComboBPIDs[1], 2));
}

// Conversations come from the mission's children: two roles each, lines in
// number order (a number both roles use: the later one first); a pair of
// mixed nationality makes none; each list holds at most 30.
TEST_F(ZT_Dialogue_Manager_Test, BuildsConversationsOfTheMission)
{
    AddConversation(0x100u);
    // Voices 8 and 11 are Italian, so this conversation lands in the other list, and it carries
    // the volume-only flag to show that the flag is read.
    AddConversation(0x200u, Manager::s_auBarkVoiceoverIDs[8], Manager::s_auBarkVoiceoverIDs[11], true);
    // Voice 0 is German and voice 8 Italian. The pair belongs to neither list, so three blueprints
    // give only two conversations.
    AddConversation(0x300u, Manager::s_auBarkVoiceoverIDs[0], Manager::s_auBarkVoiceoverIDs[8]);
    Load();

    ASSERT_EQ(1u, Manager::GetGermanConversations().size());
    ASSERT_EQ(1u, Manager::GetItalianConversations().size());
    ZT_Conversation const& rxGerman = Manager::GetGermanConversations()[0];
    EXPECT_EQ(0x100u, rxGerman.uBlueprintHash);
    EXPECT_FALSE(rxGerman.bVolumeOnly);
    EXPECT_TRUE(Manager::GetItalianConversations()[0].bVolumeOnly);
    std::vector<unsigned int> auNumbers, auRoles;
    for (ZT_ConversationLine const& rxLine : rxGerman.axLines)
    {
        auNumbers.push_back(rxLine.uLineNumber);
        auRoles.push_back(static_cast<unsigned int>(rxLine.iRole));
    }
    // The guard's 1 and 3 are merged with the sentry's 2 and 3. The sentry's lines are inserted
    // second, so its 3 goes in front of the guard's, which gives roles 0, 1, 1, 0.
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 3, 3}), auNumbers);
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 1, 0}), auRoles);
    bool const bGuardFirst = rxGerman.axRoles[0].uRoleID == kuRoleGuard;
    EXPECT_TRUE(bGuardFirst || rxGerman.axRoles[1].uRoleID == kuRoleGuard);
    // Roles are loaded without an actor; SetupConversation fills the guids in.
    EXPECT_EQ(ZT_ConversationRole::kuNoGuid, rxGerman.axRoles[0].uActorGuid);

    // A second Initialise keeps the lists it has.
    Manager::Initialise();
    EXPECT_EQ(1u, Manager::GetGermanConversations().size());
    // Empties the lists, which the next Load needs: Initialise keeps lists that are already
    // filled.
    Manager::Reset();
    EXPECT_TRUE(Manager::GetGermanConversations().empty());

    // Steps of 0x10 leave room for the two role hashes after each conversation. The blueprint of
    // 0x100 is still registered, so 32 German conversations compete for the 30 places.
    for (unsigned int u = 0; u < 31; ++u)
        AddConversation(0x10000u + 0x10u * u);
    Load();
    EXPECT_EQ(Manager::kuMaxConversations, Manager::GetGermanConversations().size());
}

// InsertLine on its own, without blueprints: it sorts by number, puts a newcomer before its equals
// and refuses once the conversation is full.
TEST_F(ZT_Dialogue_Manager_Test, ConversationLinesKeepNumberOrderAndRoom)
{
    ZT_Conversation xConversation;
    // The hash records the order of insertion: 5, 2, 5, 9 become 0x50, 0x51, 0x52, 0x53. Sorted by
    // number the hashes then read 0x51, 0x52, 0x50, 0x53.
    for (unsigned int const n : {5u, 2u, 5u, 9u})
        EXPECT_TRUE(xConversation.InsertLine({n, 0x50u + static_cast<unsigned int>(xConversation.axLines.size()), false, 0}));
    ASSERT_EQ(4u, xConversation.axLines.size());
    EXPECT_EQ(2u, xConversation.axLines[0].uLineNumber);
    EXPECT_EQ(0x52u, xConversation.axLines[1].uLineHash); // the second 5 went before the first
    EXPECT_EQ(0x50u, xConversation.axLines[2].uLineHash);
    while (xConversation.axLines.size() < ZT_Conversation::kuMaxLines)
        xConversation.InsertLine({1, 0, false, 1});
    // A full conversation refuses the line and keeps its size; it does not push an older line out.
    EXPECT_FALSE(xConversation.InsertLine({1, 0, false, 1}));
    EXPECT_EQ(ZT_Conversation::kuMaxLines, xConversation.axLines.size());
}

// -- barks -------------------------------------------------------------------------------

// A category with a 10 s cooldown plays only once 10 s of updates outside
// the initial area have passed, and then holds again for 10 s.
TEST_F(ZT_Dialogue_Manager_Test, CooldownHoldsACategory)
{
    tb::Set(tb::Add(Manager::kuDialogueType, Manager::kuCooldownBlueprint), Manager::s_auCategoryIDs[7], 10.0f);
    Load();
    // Refused straight after loading, because a category starts with its full cooldown still to
    // run.
    EXPECT_FALSE(Manager::PlayDialogue(7, kuA));
    m_xWorld.bInitialArea = true;
    // Fifty seconds would be more than enough, but time spent in the initial area is not counted.
    Manager::Update(50.0f);
    EXPECT_EQ(10.0f, Manager::GetRemainingCooldown(7));
    m_xWorld.bInitialArea = false;
    // Four steps of 2.5 s add up to exactly 10 without rounding, so the category is free at the
    // moment its cooldown reaches zero.
    for (int i = 0; i < 4; ++i)
        Manager::Update(2.5f);
    EXPECT_TRUE(Manager::PlayDialogue(7, kuA));
    EXPECT_EQ(10.0f, Manager::GetRemainingCooldown(7));
    // The cooldown belongs to the category and not to the soldier, so kuA's bark holds kuB back
    // too.
    EXPECT_FALSE(Manager::PlayDialogue(7, kuB));
    EXPECT_TRUE(Manager::PlayDialogue(8, kuB)); // no cooldown of its own
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{7, kuA}, {8, kuB}}), m_xWorld.axBarks);
    // A squad that plays nothing leaves the cooldown as it was.
    Manager::Update(10.0f);
    m_xWorld.bSquadPlays = false;
    EXPECT_FALSE(Manager::PlayDialogue(7, kuA));
    // Had the failed attempt restarted the cooldown, this would read 10. The restart has to wait
    // until the squad reports that it played.
    EXPECT_LE(Manager::GetRemainingCooldown(7), 0.0f);
}

// Who may bark what: the last soldier in combat only a few categories, and
// nobody while a cutscene, a dialogue graph or a conversation runs.
TEST_F(ZT_Dialogue_Manager_Test, PermissionRules)
{
    // One row per rule, set against the "plain" row. Being last matters only together with being
    // in combat, and category 52 is refused only when the barred mission meets enemy type 2.
    struct Case
    {
        char const* szWhat;
        unsigned int uCategory;
        bool bInCombat, bLast, bCutscene, bGraph;
        unsigned int uMission;
        int iEnemyType;
        bool bAllowed;
    };
    constexpr unsigned int kuBarred = Manager::kuMissionOfficerBarred;
    Case const axCases[] = {
        {"plain", 12, false, false, false, false, kuMission, 0, true},
        {"in combat, not last", 12, true, false, false, false, kuMission, 0, true},
        {"last in combat: 12", 12, true, true, false, false, kuMission, 0, false},
        {"last in combat: 44", 44, true, true, false, false, kuMission, 0, true},
        {"last in combat: 35", 35, true, true, false, false, kuMission, 0, true},
        {"last in combat: 56", 56, true, true, false, false, kuMission, 0, true},
        {"last, out of combat", 12, false, true, false, false, kuMission, 0, true},
        {"category 60", 60, false, false, false, false, kuMission, 0, false},
        {"cutscene", 12, false, false, true, false, kuMission, 0, false},
        {"dialogue graph", 12, false, false, false, true, kuMission, 0, false},
        {"officer, barred mission", 52, false, false, false, false, kuBarred, 2, false},
        {"grunt, barred mission", 52, false, false, false, false, kuBarred, 0, true},
        {"officer, other mission", 52, false, false, false, false, kuMission, 2, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // A reference into the map, so the edits below reach the manager through FindActor. Every
        // field a row uses is written again for each row, so nothing carries over.
        Speaker& rxA = m_xWorld.xActors[kuA];
        rxA.bInCombat = rxCase.bInCombat;
        rxA.bLastAIInCombat = rxCase.bLast;
        rxA.iEnemyType = rxCase.iEnemyType;
        m_xWorld.bCutscene = rxCase.bCutscene;
        m_xWorld.bGraph = rxCase.bGraph;
        m_xWorld.uMission = rxCase.uMission;
        EXPECT_EQ(rxCase.bAllowed, Manager::CanPlayDialogue(rxCase.uCategory, kuA));
    }
    // Assigns into the object that is already installed, so the manager's pointer stays good while
    // the last row's mission and flags disappear. kuB is gone as well from here on.
    m_xWorld = World();
    m_xWorld.xActors[kuA] = Soldier(0.0f);
    EXPECT_FALSE(Manager::CanPlayDialogue(1, 999)); // no such actor
    m_xWorld.xActors[kuA].bHasBrain = false;
    // The brain is required by the category check itself, and PlayDialogue is refused along with
    // it.
    EXPECT_FALSE(Manager::ValidateCategory(1, kuA));
    EXPECT_FALSE(Manager::PlayDialogue(1, kuA));
}

// A priority bark skips the cooldowns and permissions but not the tables'
// size: a category past 59 is refused before the squad is asked.
TEST_F(ZT_Dialogue_Manager_Test, PriorityBarkIsForcedButBounded)
{
    tb::Set(tb::Add(Manager::kuDialogueType, Manager::kuCooldownBlueprint), Manager::s_auCategoryIDs[12], 10.0f);
    Load();
    m_xWorld.bCutscene = true;
    // No time has passed since loading and a cutscene is running, so an ordinary bark would be
    // held by the cooldown and by the permissions.
    EXPECT_TRUE(Manager::PlayPriorityBark(12, kuA));
    EXPECT_FALSE(Manager::PlayPriorityBark(60, kuA));
    // The value -1 takes as an unsigned category. It has to fail the same upper bound as 60 and
    // never be used as an index.
    EXPECT_FALSE(Manager::PlayPriorityBark(0xFFFFFFFFu, kuA));
    m_xWorld.xActors[kuB].bHasSquad = false;
    // Being forced does not replace having someone to speak: an actor without a squad and an
    // unknown guid are both refused.
    EXPECT_FALSE(Manager::PlayPriorityBark(12, kuB));
    EXPECT_FALSE(Manager::PlayPriorityBark(12, 999u));
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{12, kuA}}), m_xWorld.axBarks);
    EXPECT_EQ(10.0f, Manager::GetRemainingCooldown(12));
}

// -- voices ------------------------------------------------------------------------------

TEST_F(ZT_Dialogue_Manager_Test, VoiceByTypeAndNationality)
{
    // uEven is the voice chosen when the random bit is 0; the voice after it is the other choice.
    struct Case
    {
        char const* szType;
        unsigned int uNationality, uEven;
    };
    // Nationality 16 picks from the German voices, 32 from the Italian and 8 from the partisan
    // ones. A type its nationality does not have, such as "Elite" with 32, gives 14, the value for
    // no voice. "Officer" and "officer" hash alike.
    Case const axCases[] = {
        {"Officer", 32, 10}, {"officer", 32, 10}, {"Grunt", 32, 8},  {"Grunt", 16, 0},     {"SNIPER", 16, 0}, {"Rocketman", 16, 0},
        {"Heavy", 16, 0},    {"Officer", 16, 2},  {"Elite", 16, 4},  {"Partisan", 8, 12},  {"Cook", 16, 14},  {"Elite", 32, 14},
        {"Partisan", 16, 14},
    };
    for (Case const& rxCase : axCases)
        for (unsigned int const uRandom : {0u, 2u, 1u, 0xFFFFFFFFu})
        {
            SCOPED_TRACE(rxCase.szType);
            m_xWorld.uRandom = uRandom;
            // The second lowest random bit chooses within the pair, not the lowest. For an Italian
            // officer, random 0 or 1 gives voice 10, while 2 or 0xFFFFFFFF gives 11. Voice 14 has
            // no partner, so the bit is not added.
            unsigned int const uBit = rxCase.uEven == 14 ? 0u : ((uRandom >> 1) & 1u);
            EXPECT_EQ(rxCase.uEven + uBit, Manager::ChooseRandomVoice(Tolva_GetHashID(rxCase.szType), rxCase.uNationality));
        }
    m_xWorld.uRandom = 0;
    // Two more type hashes, given as raw numbers, share the German pair 0 and 1.
    EXPECT_EQ(0u, Manager::ChooseRandomVoice(0xA7F4119Fu, 16));
    m_xWorld.uRandom = 2;
    EXPECT_EQ(1u, Manager::ChooseRandomVoice(0x89F5297Du, 16));
}

// An unforced swap waits 30 s of local scaled time past the brain's voice
// time; a forced one does not.
TEST_F(ZT_Dialogue_Manager_Test, SwapVoiceGate)
{
    m_xWorld.xActors[kuA].fVoiceTime = 5.0f;
    m_xWorld.fTime = 35.0f;
    // The voice time is 5, so the gate opens after 35. At exactly 35 the swap is still refused,
    // and the brain's voice is left alone.
    EXPECT_FALSE(Manager::SwapVoice(kuA, 3, false));
    EXPECT_TRUE(m_xWorld.xVoicesSet.empty());
    EXPECT_TRUE(Manager::SwapVoice(kuA, 3, true));
    m_xWorld.fTime = 35.5f;
    EXPECT_TRUE(Manager::SwapVoice(kuB, 4, false));
    EXPECT_EQ((std::map<unsigned int, unsigned int>{{kuA, 3}, {kuB, 4}}), m_xWorld.xVoicesSet);
    m_xWorld.xActors[kuB].bHasBrain = false;
    // Force skips the wait but not the need for a brain to hold the voice.
    EXPECT_FALSE(Manager::SwapVoice(kuB, 4, true));
}

// -- conversations -----------------------------------------------------------------------

// Too close (1 m or less) is refused and leaves nothing active; under 3 m
// they talk where they stand; farther they meet at the resolved midpoint.
TEST_F(ZT_Dialogue_Manager_Test, PairingByDistance)
{
    struct Case
    {
        float fDistance;
        bool bStarted, bClose;
        Tolva_Vector_3 xMeeting;
    };
    // The limits are 1 m, which is itself still refused, and 3 m. At 2 m no meeting point is set
    // and the position stays zero; at 10 m it is the midpoint x 5, raised to 0.5 by the World.
    Case const axCases[] = {
        {0.8f, false, false, {0.0f, 0.0f, 0.0f}},
        {1.0f, false, false, {0.0f, 0.0f, 0.0f}},
        {2.0f, true, true, {0.0f, 0.0f, 0.0f}},
        {10.0f, true, false, {5.0f, 0.5f, 0.0f}},
    };
    AddConversation(0x100u);
    Load();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fDistance);
        // Actor A stays at x 0, so B's x is the whole distance.
        m_xWorld.xActors[kuB].xPosition = Tolva_Vector_3(rxCase.fDistance, 0.0f, 0.0f);
        EXPECT_EQ(rxCase.bStarted, Manager::SetupConversation(kuA, kuB));
        EXPECT_EQ(rxCase.bStarted, Manager::HasActiveConversation());
        EXPECT_EQ(rxCase.bClose, Manager::IsCloseToPartner());
        Tolva_Vector_3 const xAt = Manager::GetConversationPosition();
        EXPECT_FLOAT_EQ(rxCase.xMeeting.x, xAt.x);
        EXPECT_FLOAT_EQ(rxCase.xMeeting.y, xAt.y);
        if (rxCase.bStarted)
        {
            EXPECT_EQ(kuB, Manager::GetPartnerGuid(kuA));
            EXPECT_EQ(kuA, Manager::GetPartnerGuid(kuB));
        }
        // Frees the manager for the next row. The 5 s cooldown it sets applies even when nothing
        // was active, and it does not stop the next SetupConversation, which does not wait for it.
        Manager::ResetCurrentConversation();
        EXPECT_EQ(5.0f, Manager::GetConversationCooldown());
    }
    EXPECT_EQ(999u, Manager::GetPartnerGuid(kuA));
}

// Who can be paired: roles in either order, one nationality, the voices.
TEST_F(ZT_Dialogue_Manager_Test, PairingRules)
{
    unsigned int const uVoiceA = Manager::s_auBarkVoiceoverIDs[0], uVoiceB = Manager::s_auBarkVoiceoverIDs[2];
    struct Case
    {
        char const* szWhat;
        unsigned int uRoleA, uRoleB, uNationA, uNationB, uVoiceOfA, uVoiceOfB;
        bool bPaired;
    };
    // A voice of 0 means the actor has none of its own and fits either voice. A voice that is set
    // must be the one listed for the role the actor takes, which is why uVoiceB on the guard
    // fails. Two actors of equal nationality are not enough either: only 16 finds the German
    // conversation, while 32, 8 and 6 find nothing.
    Case const axCases[] = {
        {"roles in order", kuRoleGuard, kuRoleSentry, 16, 16, 0, 0, true},
        {"roles swapped", kuRoleSentry, kuRoleGuard, 16, 16, 0, 0, true},
        {"same role twice", kuRoleGuard, kuRoleGuard, 16, 16, 0, 0, false},
        {"no role", 0, kuRoleSentry, 16, 16, 0, 0, false},
        {"nationalities differ", kuRoleGuard, kuRoleSentry, 16, 32, 0, 0, false},
        {"Italian list is empty", kuRoleGuard, kuRoleSentry, 32, 32, 0, 0, false},
        {"partisans use it too", kuRoleGuard, kuRoleSentry, 8, 8, 0, 0, false},
        {"no nationality", kuRoleGuard, kuRoleSentry, 6, 6, 0, 0, false},
        {"own voices", kuRoleGuard, kuRoleSentry, 16, 16, uVoiceA, uVoiceB, true},
        {"one voice, listed", kuRoleGuard, kuRoleSentry, 16, 16, 0, uVoiceB, true},
        {"one voice, not listed", kuRoleGuard, kuRoleSentry, 16, 16, 0, 0x777u, false},
        {"equal voices", kuRoleGuard, kuRoleSentry, 16, 16, uVoiceA, uVoiceA, false},
        {"voice on the wrong role", kuRoleGuard, kuRoleSentry, 16, 16, uVoiceB, 0, false},
    };
    AddConversation(0x100u);
    Load();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Speaker& rxA = m_xWorld.xActors[kuA];
        Speaker& rxB = m_xWorld.xActors[kuB];
        rxA.uConversationRole = rxCase.uRoleA;
        rxB.uConversationRole = rxCase.uRoleB;
        rxA.uNationality = rxCase.uNationA;
        rxB.uNationality = rxCase.uNationB;
        rxA.uConversationVoice = rxCase.uVoiceOfA;
        rxB.uConversationVoice = rxCase.uVoiceOfB;
        EXPECT_EQ(rxCase.bPaired, Manager::SetupConversation(kuA, kuB));
        EXPECT_EQ(rxCase.bPaired, Manager::HasActiveConversation());
        Manager::ResetCurrentConversation();
    }
}

// Inside a conversation volume only its own volume-only conversation plays;
// a volume naming none refuses; outside, volume-only ones are never chosen.
TEST_F(ZT_Dialogue_Manager_Test, ConversationVolumes)
{
    AddConversation(0x100u);
    // Same roles and voices as the first conversation, so only the volume-only flag can decide
    // between the two.
    AddConversation(0x200u, Manager::s_auBarkVoiceoverIDs[0], Manager::s_auBarkVoiceoverIDs[2], true);
    Load();
    m_xWorld.bInVolume = true;
    m_xWorld.uVolumeConversation = 0;
    EXPECT_FALSE(Manager::SetupConversation(kuA, kuB));
    m_xWorld.uVolumeConversation = 0x100u; // not volume only
    EXPECT_FALSE(Manager::SetupConversation(kuA, kuB));
    m_xWorld.uVolumeConversation = 0x200u;
    ASSERT_TRUE(Manager::SetupConversation(kuA, kuB));
    EXPECT_EQ(0x200u, Manager::GetActiveConversation()->uBlueprintHash);
    Manager::EndCurrentConversation();
    // Ending a volume-only conversation reports its hash to the world. Conversations without the
    // flag end without this call.
    EXPECT_EQ((std::vector<unsigned int>{0x200u}), m_xWorld.auEnded);
    m_xWorld.bInVolume = false;
    // Several random values, because a single one could miss the volume-only conversation by luck
    // if it were among the candidates.
    for (unsigned int const uRandom : {0u, 1u, 2u, 3u})
    {
        m_xWorld.uRandom = uRandom;
        ASSERT_TRUE(Manager::SetupConversation(kuA, kuB));
        EXPECT_EQ(0x100u, Manager::GetActiveConversation()->uBlueprintHash);
        Manager::ResetCurrentConversation();
    }
}

// The lines play in order once both are ready and the cooldown is out, each
// waiting for its speaker to finish; a held last known position stops it.
TEST_F(ZT_Dialogue_Manager_Test, LinesPlayInOrder)
{
    AddConversation(0x100u);
    Load();
    // Time for the conversation cooldown to run out before the pair is set up, so that at first
    // only the missing readiness holds the lines back.
    Manager::Update(30.0f);
    ASSERT_TRUE(Manager::SetupConversation(kuA, kuB));
    EXPECT_FALSE(Manager::CanPlayDialogue(1, kuA)); // no barks while it runs
    Manager::Update(0.1f);
    EXPECT_TRUE(m_xWorld.axLines.empty()); // nobody ready yet
    Manager::SetActorReady(kuA);
    Manager::SetActorReady(kuB);
    EXPECT_TRUE(Manager::AreBothActorsReady());

    m_xWorld.bLKP = true;
    Manager::Update(1.0f);
    EXPECT_TRUE(m_xWorld.axLines.empty());
    // A held last known position does not reset the pair; it puts the conversation cooldown back
    // to 30 s, so the lines wait that long after the position is lost.
    EXPECT_EQ(30.0f, Manager::GetConversationCooldown());
    m_xWorld.bLKP = false;
    Manager::Update(29.5f);
    EXPECT_TRUE(m_xWorld.axLines.empty()); // 0.5 s of cooldown left

    std::vector<std::pair<unsigned int, unsigned int>> axExpected;
    // Line 1 is the guard's (kuA), 2 the sentry's, then 3 of each (the
    // sentry's first).
    unsigned int const auSpeakers[] = {kuA, kuB, kuB, kuA};
    unsigned int const auLines[] = {Line(0, 1), Line(1, 2), Line(1, 3), Line(0, 3)};
    // Each line takes three updates: one starts it, one finds the speaker still talking and
    // changes nothing, and one finds the speaker silent and moves on.
    for (unsigned int u = 0; u < 4; ++u)
    {
        EXPECT_FALSE(Manager::HasConversationFinished());
        Manager::Update(0.5f); // starts the line
        axExpected.push_back({auSpeakers[u], auLines[u]});
        EXPECT_EQ(axExpected, m_xWorld.axLines);
        m_xWorld.uPlaying = auSpeakers[u];
        Manager::Update(0.1f); // still speaking
        EXPECT_EQ(axExpected, m_xWorld.axLines);
        m_xWorld.uPlaying = 999;
        Manager::Update(0.1f); // done: the next line
    }
    EXPECT_TRUE(Manager::HasConversationFinished());
    Manager::Update(0.1f);
    // A finished conversation plays nothing more, however often it is updated. It is not yet
    // ended: that takes EndCurrentConversation.
    EXPECT_EQ(4u, m_xWorld.axLines.size());
}

// A speaker who can no longer talk, a cutscene or a dialogue graph resets
// the conversation; a missing speaker only waits.
TEST_F(ZT_Dialogue_Manager_Test, ConversationResetsWhenItCannotGoOn)
{
    struct Case
    {
        char const* szWhat;
        void (*pfnBreak)(World&);
        bool bReset;
    };
    // Each row damages one thing after the pairing, before anyone is ready, so the checks must run
    // while the pair is still walking too. In the last row FindActor fails, which is treated as a
    // wait and not as a reason to reset.
    Case const axCases[] = {
        {"dead", [](World& rx) { rx.xActors[kuB].fHealth = 0.0f; }, true},
        {"incapacitated", [](World& rx) { rx.xActors[kuB].iStance = 3; }, true},
        {"in combat", [](World& rx) { rx.xActors[kuA].bInCombat = true; }, true},
        {"no brain", [](World& rx) { rx.xActors[kuA].bHasBrain = false; }, true},
        {"cutscene", [](World& rx) { rx.bCutscene = true; }, true},
        {"dialogue graph", [](World& rx) { rx.bGraph = true; }, true},
        {"gone", [](World& rx) { rx.xActors.erase(kuB); }, false},
    };
    AddConversation(0x100u);
    Load();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Kept because the rows change or erase actors; the map is put back from this copy after
        // each row.
        World xSaved = m_xWorld;
        // Runs down the 5 s cooldown the previous row's reset left behind.
        Manager::Update(30.0f);
        ASSERT_TRUE(Manager::SetupConversation(kuA, kuB));
        rxCase.pfnBreak(m_xWorld);
        Manager::Update(0.1f);
        EXPECT_EQ(!rxCase.bReset, Manager::HasActiveConversation());
        if (rxCase.bReset)
            EXPECT_EQ(5.0f, Manager::GetConversationCooldown());
        // Needed for the row that only waits, whose conversation is still active here. A reset
        // does not use the conversation up, so the next row can pair with it again.
        Manager::ResetCurrentConversation();
        m_xWorld.xActors = xSaved.xActors;
        m_xWorld.bCutscene = m_xWorld.bGraph = false;
    }
}

// Ending makes the conversation unavailable for the rest of the level and
// restarts category 23; resetting does not use it up.
TEST_F(ZT_Dialogue_Manager_Test, EndingUsesTheConversationUp)
{
    tb::Set(tb::Add(Manager::kuDialogueType, Manager::kuCooldownBlueprint), Manager::s_auCategoryIDs[23], 6.0f);
    AddConversation(0x100u);
    Load();
    // Also runs down category 23, so the 6 s read at the end can only come from the restart that
    // ending causes.
    Manager::Update(30.0f);
    ASSERT_TRUE(Manager::SetupConversation(kuA, kuB));
    EXPECT_TRUE(Manager::SetHasReacted(kuA));
    // The flag is stored for the actor who reacted and read through the partner: after kuA reacts,
    // kuB sees it and kuA does not.
    EXPECT_TRUE(Manager::HasPartnerReacted(kuB));
    EXPECT_FALSE(Manager::HasPartnerReacted(kuA));
    EXPECT_FALSE(Manager::SetHasReacted(999));
    Manager::ResetCurrentConversation();
    EXPECT_FALSE(Manager::GetGermanConversations()[0].bFinished);
    // A reset unbinds the actors from their roles, so the conversation is free for another pair.
    EXPECT_EQ(999u, Manager::GetGermanConversations()[0].axRoles[0].uActorGuid);
    ASSERT_TRUE(Manager::SetupConversation(kuA, kuB));
    EXPECT_FALSE(Manager::HasPartnerReacted(kuB)); // the flags went with the reset
    Manager::EndCurrentConversation();
    EXPECT_FALSE(Manager::HasActiveConversation());
    EXPECT_TRUE(Manager::GetGermanConversations()[0].bFinished);
    EXPECT_EQ(30.0f, Manager::GetConversationCooldown());
    EXPECT_EQ(6.0f, Manager::GetRemainingCooldown(23));
    EXPECT_TRUE(m_xWorld.auEnded.empty()); // not volume only
    // The only conversation is now finished, so there is nothing left to choose, whatever the
    // cooldown says.
    EXPECT_FALSE(Manager::SetupConversation(kuA, kuB));
}

// The behaviours' default neighbours ask the manager: the patrol pairs and
// waits for a free moment, the conversation node reads the active
// conversation, the squad's boards and vision bark through the cooldowns.
TEST_F(ZT_Dialogue_Manager_Test, TheBehavioursDefaultsAskTheManager)
{
    AddConversation(0x100u);
    Load();
    // These are the real default neighbours, not fakes. They hold no conversation of their own and
    // pass each question on to the manager's shared state.
    ZT_Patrol_Neighbours xPatrol;
    ZT_Social_Neighbours xSocial;
    Manager::ResetCurrentConversation();
    EXPECT_FALSE(xPatrol.IsDialogueFree()); // 5 s of cooldown after a reset
    Manager::Update(30.0f);
    EXPECT_TRUE(xPatrol.IsDialogueFree());
    ASSERT_TRUE(xPatrol.SetupConversation(kuA, kuB));
    // The cooldown has run out, so here it is the active conversation that makes the dialogue
    // busy.
    EXPECT_FALSE(xPatrol.IsDialogueFree());
    EXPECT_TRUE(xSocial.HasActiveConversation());
    EXPECT_EQ(kuB, xSocial.GetConversationPartner(kuA));
    xSocial.SetActorReady(kuA);
    xSocial.SetActorReady(kuB);
    EXPECT_TRUE(xSocial.AreBothActorsReady());
    EXPECT_TRUE(xSocial.SetHasReacted(kuB));
    EXPECT_TRUE(xSocial.HasPartnerReacted(kuA));
    EXPECT_FALSE(xSocial.HasConversationFinished());
    xSocial.EndCurrentConversation();
    EXPECT_FALSE(xSocial.HasActiveConversation());
    // With no conversation active the answer is also true, so a behaviour waiting for the end does
    // not wait forever once the other side has ended it.
    EXPECT_TRUE(xSocial.HasConversationFinished());

    ZT_SquadTally_Neighbours xTally;
    // No cooldown is configured for category 6, so it plays at once. The 30 s that ending the
    // conversation has just started hold conversations back, not barks.
    xTally.PlayDialogue(6, kuA);
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{6, kuA}}), m_xWorld.axBarks);

    // Vision's barks (a rousing's first moment, an acquisition); a category
    // past the tables is not asked for.
    ZT_Knowledge_VisionNeighbours xVision;
    m_xWorld.axBarks.clear();
    // The category arrives as a float, so both ends need a check before it becomes an index: 42
    // goes through, while 60 and -1 are dropped without reaching the squad.
    for (float const fCategory : {42.0f, 60.0f, -1.0f})
        xVision.OnVisionEvent(ZT_Knowledge_VisionNeighbours::EVENT_BARK, 999, kuB, fCategory);
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{42, kuB}}), m_xWorld.axBarks);
}

// -- save record -------------------------------------------------------------------------

TEST_F(ZT_Dialogue_Manager_Test, RecordRoundTripAndDamage)
{
    AddConversation(0x100u);
    AddConversation(0x200u);
    AddConversation(0x300u, Manager::s_auBarkVoiceoverIDs[8], Manager::s_auBarkVoiceoverIDs[9]);
    Load();
    Manager::Update(30.0f);
    m_xWorld.uRandom = 2; // the second candidate
    ASSERT_TRUE(Manager::SetupConversation(kuA, kuB));
    // Read back instead of assumed. The record has to restore which of the two German
    // conversations was running, not just that one was.
    unsigned int const uActive = Manager::GetActiveConversation()->uBlueprintHash;
    // Only one of the two is ready, so the saved state is a conversation halfway through its
    // setup.
    Manager::SetActorReady(kuA);

    Tolva_Chunk_Memory_Stream xOut(256u);
    Manager::WriteToChunkStream(xOut);
    Manager::Shutdown();
    // Tables and current conversation are both cleared, so what is found after reading must come
    // from the record.
    Manager::ResetCurrentConversation();
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(Manager::ReadFromChunkStream(xIn));
    // The reader must use up exactly the bytes that were written, or whatever follows in the same
    // stream would be read from the wrong place.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    // The reset above had set 5 s; the 0 shows that the cooldown is restored as well.
    EXPECT_EQ(0.0f, Manager::GetConversationCooldown());
    ASSERT_TRUE(Manager::HasActiveConversation());
    EXPECT_EQ(uActive, Manager::GetActiveConversation()->uBlueprintHash);
    EXPECT_EQ(kuB, Manager::GetPartnerGuid(kuA));
    EXPECT_EQ(2u, Manager::GetGermanConversations().size());
    EXPECT_EQ(1u, Manager::GetItalianConversations().size());
    EXPECT_EQ(4u, Manager::GetItalianConversations()[0].axLines.size());

    // The AI system's record carries it as its dialogue sub-record.
    Kovo_Project_Neighbours xAI;
    Tolva_Chunk_Memory_Stream xSub(256u);
    xAI.WriteRecord(Kovo_Project_Neighbours::RECORD_DIALOGUE, xSub);
    ASSERT_EQ(xOut.GetPosition(), xSub.GetPosition());
    // This record is written from the state that was just read back, so equal bytes also show that
    // reading restores everything the record holds.
    EXPECT_EQ(0, std::memcmp(xOut.GetBuffer(), xSub.GetBuffer(), xOut.GetPosition()));
    Manager::Shutdown();
    Tolva_Chunk_Memory_Stream xSubIn(xSub.GetBuffer(), xSub.GetPosition());
    Tolva_RecordReader xReader(xSubIn);
    ASSERT_TRUE(xAI.ReadRecord(Kovo_Project_Neighbours::RECORD_DIALOGUE, xReader));
    EXPECT_EQ(uActive, Manager::GetActiveConversation()->uBlueprintHash);

    // Damaged records leave everything as it was.
    std::vector<unsigned char> const auGood(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Tries one damaged copy on a manager that already holds good data. Whatever the return value,
    // both German conversations and the active one must still be there, so a refused record may
    // not leave a partly filled table behind.
    auto const Damaged = [&](char const* szWhat, std::vector<unsigned char> auBytes, bool bRead) {
        SCOPED_TRACE(szWhat);
        Tolva_Chunk_Memory_Stream xBad(auBytes.data(), static_cast<unsigned int>(auBytes.size()));
        EXPECT_EQ(bRead, Manager::ReadFromChunkStream(xBad));
        EXPECT_EQ(2u, Manager::GetGermanConversations().size());
        EXPECT_EQ(uActive, Manager::GetActiveConversation()->uBlueprintHash);
    };
    std::vector<unsigned char> auCut(auGood.begin(), auGood.end() - 3);
    Damaged("cut short", auCut, false);
    std::vector<unsigned char> auCount = auGood;
    // Byte 12 starts the German count. A large count must be checked against the bytes that remain
    // before anything is read or reserved for it.
    auCount[12] = 0xFF; // the German count
    Damaged("count past the bytes", auCount, false);
    std::vector<unsigned char> auLines = auGood;
    // Adds up to byte 67, the line count of the first German conversation. This offset and the 12
    // above follow the record's layout and must move with it when a field before them changes
    // size.
    unsigned int const uLineCountAt = 16 + 2 * 14 + 3 + 4 + 12 + 4;
    auLines[uLineCountAt] = 26;
    Damaged("26 lines", auLines, false);
    std::vector<unsigned char> auVersion = auGood;
    // The version is the record's first field. An old version is not an error: the read reports
    // true, and the loaded conversations stay.
    auVersion[0] = 1;
    Damaged("version 1", auVersion, true);
}

// By default the players' last-known-position flag is the records' shared one.
TEST(ZT_Dialogue_NeighboursDefaults, AnyPlayersLKPIsTheRecordsSharedFlag)
{
    // Uses no fixture and installs no World, because the default answer itself is under test.
    ZT_Dialogue_Neighbours const xBuilt;
    // Goes up and down again, so an answer that was cached would be caught, and the shared flag is
    // left false for the tests that follow.
    for (bool bHas : {false, true, false})
    {
        ZT_Knowledge_RelocationData::SetAnyPlayerHasLKP(bHas);
        EXPECT_EQ(xBuilt.DoesAnyPlayerHaveLKP(), bHas);
    }
}
} // namespace zt_dialogue_manager_test
