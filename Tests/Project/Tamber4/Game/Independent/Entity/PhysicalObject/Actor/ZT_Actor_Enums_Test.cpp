/*
 * Pins the actor code's lookup tables and small predicates to fixed values: display texts, bones
 * and body parts, traversal states, moves, ladder hooks, interaction and enemy hashes, input
 * mappings. The functions are called on the classes themselves, so no actor is built and the tests
 * share no state. Most of them walk a local case table that probes the last valid index and the
 * first one beyond it. Adding or reordering an enum value or a table entry therefore means
 * changing the numbers here too.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zt_actor_enums_test
{
typedef ZT_Actor_MoveTestsHandler Moves;
typedef ZT_ClientEntity_Actor Client;
typedef ZT_ServerEntity_Actor Server;

TEST(ZTActorEnumsTexts, TablesAnswerTheirTextsAndUnknownOutside)
{
    struct Case
    {
        // The text functions share this signature, so one table can hold them all.
        const char* (*pfnText)(int);
        int iValue;
        const char* szExpected;
    };
    // The value just past each end matters most: stance 3 has a text and 4 answers Unknown, move
    // 48 has one and 49 does not. A text added to a table moves that edge.
    const Case axCases[] = {
        {Server::GetStanceTypeString, 0, "Crouching"},
        {Server::GetStanceTypeString, 3, "Incapacitated"},
        {Server::GetStanceTypeString, 4, "Unknown"},
        {Server::GetStanceTypeString, -1, "Unknown"},
        {Server::GetAIAimingStateTypeString, 2, "Without Optical"},
        {Server::GetAIAimingStateTypeString, 4, "Unknown"},
        {ZT_Actor_Enums::MovementSpeedString, 3, "Sprint"},
        {ZT_Actor_Enums::MovementSpeedString, 4, "Unknown"},
        {ZT_Actor_Enums::MeleeTypeString, 0, "UNSET"},
        {ZT_Actor_Enums::MeleeTypeString, 11, "Cylinder Ladder"},
        {ZT_Actor_Enums::MeleeTypeString, 12, "Unknown"},
        {ZT_Actor_Enums::LadderTypeString, 1, "Tilted"},
        {ZT_Actor_Enums::LadderTypeString, 2, "Unknown"},
        {Moves::GetMoveString, 0, "None"},
        {Moves::GetMoveString, 26, "UseCrate"},
        {Moves::GetMoveString, 48, "VaultToFallLong"},
        {Moves::GetMoveString, 49, "Unknown"},
    };
    for (Case const& xCase : axCases)
        EXPECT_STREQ(xCase.szExpected, xCase.pfnText(xCase.iValue)) << xCase.iValue;
    // This table and MeleeTypeString word entry 0 differently (**UnSet** against UNSET), so one
    // cannot stand in for the other.
    EXPECT_STREQ("**UnSet**", g_aszMeleeType[0]);
    EXPECT_STREQ("Front", g_aszMeleeType[1]);
    EXPECT_EQ(ZT_AIMINGSTATE_WITHOUT_OPTICAL, ZT_Actor_Enums::AimingStateFromFlag(true));
    EXPECT_EQ(ZT_AIMINGSTATE_NONE, ZT_Actor_Enums::AimingStateFromFlag(false));
}

// Every bone maps to a part whose list (when it has one) holds the bone, and
// the listed bones map back to their part.
TEST(ZTActorEnumsBodyParts, BonesAndPartListsAgree)
{
    struct Case
    {
        int iBone;
        // Asks for the fine head region instead of the whole head: 134 without it is
        // BODY_PART_HEAD, 122 with it a front top left region. Bone 29 is still BODY_PART_BUTT
        // with it set.
        bool bDetail;
        ZT_BODY_PART eExpected;
    };
    // Bones 0 and 134 still map to a part; -1 and 135 lie just outside and give BODY_PART_NONE.
    const Case axCases[] = {
        {0, false, BODY_PART_BUTT},          {29, true, BODY_PART_BUTT},
        {62, false, BODY_PART_LEFT_LEG},     {27, false, BODY_PART_LEFT_LOWERLEG},
        {70, false, BODY_PART_RIGHT_LEG},    {28, false, BODY_PART_RIGHT_LOWERLEG},
        {8, false, BODY_PART_CHEST},         {49, false, BODY_PART_TORSO},
        {89, false, BODY_PART_LEFT_ARM},     {77, false, BODY_PART_LEFT_LOWERARM},
        {112, false, BODY_PART_RIGHT_ARM},   {100, false, BODY_PART_RIGHT_LOWERARM},
        {17, false, BODY_PART_HEAD},         {134, false, BODY_PART_HEAD},
        {122, true, BODY_PART_HEAD_FRONT_TOP_LEFT},     {131, true, BODY_PART_HEAD_FRONT_TOP_RIGHT},
        {44, true, BODY_PART_HEAD_OTHER},    {116, true, BODY_PART_HEAD_FRONT_BOTTOM_LEFT},
        {132, true, BODY_PART_HEAD_FRONT_BOTTOM_RIGHT}, {95, true, BODY_PART_HEAD_OTHER},
        {135, false, BODY_PART_NONE},        {-1, true, BODY_PART_NONE},
    };
    for (Case const& xCase : axCases)
        EXPECT_EQ(xCase.eExpected, Client::GetBodyPartFromBoneID(xCase.iBone, xCase.bDetail)) << xCase.iBone;

    // Indexed by part, up to and including BODY_PART_NONE. The array has 19 entries, so a new part
    // needs its count added here or the loop reads past the end.
    const int aiCounts[] = {3, 3, 3, 3, 4, 20, 4, 20, 38, 0, 0, 2, 2, 6, 6, 9, 9, 0, 0};
    for (int iPart = 0; iPart <= BODY_PART_NONE; ++iPart)
        EXPECT_EQ(aiCounts[iPart], Client::GetNumberOfBonesForBodyPart(iPart)) << iPart;
    // Coarse parts 0-11 list only their own bones. The chest part's list is
    // the chest bone list's head (9, 10), which are torso bones; 44 sits in
    // two fine head regions, so those are checked by the table above.
    for (int iPart = 0; iPart <= BODY_PART_BUTT; ++iPart)
        for (int i = 0; i < Client::GetNumberOfBonesForBodyPart(iPart); ++i)
            EXPECT_EQ(iPart, Client::GetBodyPartFromBoneID(Client::GetBoneIDFromBodyPartIndex(iPart, i), false)) << iPart;
    // A set drops duplicates, so 38 entries prove that the head's list names no bone twice.
    std::set<int> xHead;
    for (int i = 0; i < 38; ++i)
        xHead.insert(Client::GetBoneIDFromBodyPartIndex(BODY_PART_HEAD, i));
    EXPECT_EQ(38u, xHead.size());
    // Index 19 is the last of this part's 20 bones.
    EXPECT_EQ(25, Client::GetBoneIDFromBodyPartIndex(BODY_PART_RIGHT_LOWERARM, 19));
    EXPECT_EQ(10, Client::GetBoneIDFromBodyPartIndex(BODY_PART_CHEST, 1));
    // Index 2 is one past the chest's two bones, and the torso has no list at all; both answer -1
    // and not some neighbouring entry.
    EXPECT_EQ(-1, Client::GetBoneIDFromBodyPartIndex(BODY_PART_CHEST, 2));
    EXPECT_EQ(-1, Client::GetBoneIDFromBodyPartIndex(BODY_PART_TORSO, 0));
    // 7 is not one of the two bones in the chest's list, so this answer does not simply take the
    // list's first entry.
    EXPECT_EQ(7, Client::GetAnyBoneIDFromBodyPart(BODY_PART_CHEST));
    EXPECT_EQ(19, Client::GetAnyBoneIDFromBodyPart(BODY_PART_HEAD));
    EXPECT_EQ(-1, Client::GetAnyBoneIDFromBodyPart(BODY_PART_UNMAPPED));
    // Part 13 lists six bones in the counts above and still answers -1: a part with a list need
    // not have a bone here, and callers have to expect -1.
    EXPECT_EQ(-1, Client::GetAnyBoneIDFromBodyPart(13));
}

TEST(ZTActorEnumsTraversal, PredicateSets)
{
    // Collects each value from -1 to the limit that the predicate accepts. Comparing whole sets
    // catches a state wrongly let in as well as one left out.
    auto Members = [](bool (*pfn)(int), int iLimit) {
        std::set<int> xSet;
        for (int i = -1; i <= iLimit; ++i)
            if (pfn(i))
                xSet.insert(i);
        return xSet;
    };
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::set<int>{1, 4, 6, 13, 16, 17, 18, 19}), Members(ZT_Actor_Enums::IsTraversalEntry, 40));
    EXPECT_EQ((std::set<int>{5, 6, 7, 21, 22, 23}), Members(ZT_Actor_Enums::IsVaultLikeTraversal, 40));
    EXPECT_EQ((std::set<int>{1, 2}), Members(ZT_Actor_Enums::IsAtEndOfCover, 6));
    // 11 is the melee type whose text is Cylinder Ladder in the table above.
    EXPECT_EQ((std::set<int>{7, 8, 11}), Members(ZT_Actor_Enums::IsTraversalMeleeType, 12));
    EXPECT_EQ((std::set<int>{0, 2, 14}), Members(Moves::TraversalStateSupportsMelee, 23));
    EXPECT_EQ((std::set<int>{2, 14, 17, 18, 19, 20}), Members(Moves::TraversalStateLocksInputDirection, 40));
    EXPECT_FALSE(Moves::TraversalStateSupportsAttractorUpdate(14));
    EXPECT_TRUE(Moves::TraversalStateSupportsAttractorUpdate(13));

    struct Change
    {
        int iFrom;
        int iTo;
        bool bMessage;
    };
    // Both ends of a change count. 0 -> 12 needs a message but 11 -> 12 does not, so the target
    // alone does not decide; 14 -> 20 needs one but 20 -> 14 does not, so neither does the pair
    // without its direction.
    const Change axChanges[] = {
        {0, 12, true}, {3, 7, true}, {12, 23, true}, {10, 16, true}, {11, 16, true}, {11, 12, false},
        {2, 17, true}, {2, 20, true}, {2, 3, false}, {14, 15, true}, {14, 19, true}, {14, 20, true},
        {14, 2, false}, {16, 14, false}, {20, 14, false}, {8, 11, false},
    };
    for (Change const& xChange : axChanges)
        EXPECT_EQ(xChange.bMessage, Moves::TraversalStateChangeRequiresMessage(xChange.iFrom, xChange.iTo))
            << xChange.iFrom << " -> " << xChange.iTo;
}

TEST(ZTActorEnumsMoves, MoveTablesAndLadderKinds)
{
    // Agrees with GetMoveString, whose last text is at 48.
    EXPECT_EQ(49, Moves::MOVE_COUNT);
    EXPECT_EQ(0xB65A7044u, Moves::s_auMoveSequenceHashes[Moves::MOVE_VAULT_TO_FALL_LONG]);
    EXPECT_EQ(0xD1D809BFu, Moves::s_auMoveSequenceHashes[Moves::MOVE_THROW_BODY]);
    // A hash of 0 is a legal entry, so code that reads this table has to allow for a move with no
    // sequence hash.
    EXPECT_EQ(0u, Moves::s_auMoveSequenceHashes[Moves::MOVE_LADDER_GRAB]);
    // Every traversal state a move enters is an entry, a vault or a state
    // whose start is told; no move enters 2 or 14 directly.
    for (int iMove = 0; iMove < Moves::MOVE_COUNT; ++iMove)
    {
        int const iState = Moves::s_aeTraversalMovementInitialStates[iMove];
        EXPECT_TRUE(iState >= 0 && iState < OBSTACLETRAVERSAL_COUNT && iState != 2 && iState != 14) << iMove;
    }
    EXPECT_EQ(OBSTACLETRAVERSAL_LADDER_TO_LEDGE_RIGHT, Moves::s_aeTraversalMovementInitialStates[Moves::MOVE_LADDER_TO_LEDGE_RIGHT]);
    EXPECT_EQ(OBSTACLETRAVERSAL_LEAP, Moves::s_aeTraversalMovementInitialStates[Moves::MOVE_LEAP]);
    EXPECT_EQ(OBSTACLETRAVERSAL_FALLING, Moves::s_aeTraversalMovementInitialStates[Moves::MOVE_FALL]);

    // GetLadderTypeFromEnvHook answers cylinder for 0x06215829 as well, the hash of Ledge, which
    // IsEnvHookLadder refuses. The type means something only once IsEnvHookLadder has said yes.
    EXPECT_EQ(ZT_LADDER_TILTED, ZT_Actor_Enums::GetLadderTypeFromEnvHook(0x2A8C70A6u));
    EXPECT_EQ(ZT_LADDER_CYLINDER, ZT_Actor_Enums::GetLadderTypeFromEnvHook(0xCBA567ACu));
    EXPECT_EQ(ZT_LADDER_CYLINDER, ZT_Actor_Enums::GetLadderTypeFromEnvHook(0x06215829u));
    EXPECT_TRUE(ZT_Actor_Enums::IsEnvHookLadder(0xBDD14422u));
    EXPECT_TRUE(ZT_Actor_Enums::IsEnvHookLadder(0x2A8C70A6u));
    EXPECT_FALSE(ZT_Actor_Enums::IsEnvHookLadder(0x06215829u));
    // Ties two of the literals above to their names, so a change in the hash function shows up
    // here.
    EXPECT_EQ(0xBDD14422u, Tolva_GetHashID("Ladder"));
    EXPECT_EQ(0x06215829u, Tolva_GetHashID("Ledge"));
}

TEST(ZTActorEnumsServerTables, InteractionBlueprintsAndEnemyTypes)
{
    struct Case
    {
        int iInteract;
        unsigned int uHash;
    };
    // Interactions 7, 8, 12 and 13 share one blueprint, while 6, 9, 11 and 39 have none and answer
    // 0.
    const Case axCases[] = {{6, 0}, {7, 0xC466939Du}, {8, 0xC466939Du}, {9, 0}, {11, 0}, {12, 0xC466939Du},
                            {13, 0xC466939Du}, {14, 0x78993636u}, {25, 0xF64D78EAu}, {38, 0x65C22D7Fu}, {39, 0}};
    for (Case const& xCase : axCases)
        EXPECT_EQ(xCase.uHash, Server::GetInteractionBlueprintHash(xCase.iInteract)) << xCase.iInteract;

    EXPECT_EQ(ZT_ENEMY_TYPE_GRUNT, Server::FindEnemyType(Tolva_GetHashID("Grunt")));
    EXPECT_EQ(ZT_ENEMY_TYPE_SNIPER, Server::FindEnemyType(Tolva_GetHashID("Sniper")));
    EXPECT_EQ(ZT_ENEMY_TYPE_HEAVY, Server::FindEnemyType(Tolva_GetHashID("Heavy")));
    EXPECT_EQ(ZT_ENEMY_TYPE_ROCKET_MAN, Server::FindEnemyType(0x4280FE06u));
    EXPECT_EQ(ZT_ENEMY_TYPE_ARTILLERY_SPOTTER, Server::FindEnemyType(0x89F5297Du));
    // A hash of 0 gives a real enemy type and no error value, so a caller cannot use the result to
    // tell that the hash was unset.
    EXPECT_EQ(ZT_ENEMY_TYPE_SPECIAL_VIP, Server::FindEnemyType(0));
}

TEST(ZTActorEnumsInput, MappingHashesAndFirstAreaLock)
{
    typedef ZT_Actor_InputHandler Input;
    EXPECT_EQ(Tolva_GetHashID("Binoculars"), Input::GetControlMappingHash(Input::INPUT_BINOCULARS_HOLD));
    EXPECT_EQ(Tolva_GetHashID("pause"), Input::GetControlMappingHash(16));
    EXPECT_EQ(Tolva_GetHashID("Prone"), Input::GetControlMappingHash(31));
    EXPECT_EQ(Tolva_GetHashID("cover"), Input::GetControlMappingHash(46));
    EXPECT_EQ(Tolva_GetHashID("Search"), Input::GetControlMappingHash(62));
    // 150 is the last mapped input; 151 is past the table and answers 0.
    EXPECT_EQ(Tolva_GetHashID("INPUT_ACTION_150"), Input::GetControlMappingHash(150));
    EXPECT_EQ(0u, Input::GetControlMappingHash(151));
    // Controller blueprints key entries by these hashes: no two collide.
    std::set<unsigned int> xHashes(Input::s_auInputMappingHashes, Input::s_auInputMappingHashes + 151);
    // Equal to the table's length: a single repeated hash would leave 150 in the set.
    EXPECT_EQ(151u, xHashes.size());

    // The total catches a lock changed anywhere from 0 to 160, but not one input swapped for
    // another. The checks after it therefore pin the edges 11/12 and 134/135, and one free input
    // between them, 62.
    int iLocked = 0;
    for (unsigned int u = 0; u <= 160; ++u)
        iLocked += Client::IsInputDisabledInFirstArea(u) ? 1 : 0;
    EXPECT_EQ(71, iLocked);
    EXPECT_TRUE(Client::IsInputDisabledInFirstArea(12));
    EXPECT_TRUE(Client::IsInputDisabledInFirstArea(134));
    EXPECT_FALSE(Client::IsInputDisabledInFirstArea(11));
    EXPECT_FALSE(Client::IsInputDisabledInFirstArea(62));
    EXPECT_FALSE(Client::IsInputDisabledInFirstArea(135));
}
}
