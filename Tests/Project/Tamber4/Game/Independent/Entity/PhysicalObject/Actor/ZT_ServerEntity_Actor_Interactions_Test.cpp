/*
 * Sends messages straight to one server actor and checks how it deals with pickups, flags,
 * charges, turrets, booby traps, hearing and loss of control. A recorder stands in for the systems
 * around the actor, answers its questions from values the test sets and writes each request it
 * logs as a short text. A typical test prepares the actor and the recorder, sends a message, then
 * takes the log and compares it with an ordered list of texts. Taking the log also empties it, so
 * a check covers just the calls made since the previous one. The game mode, installed recorder,
 * blueprints and hearing store outlive a test, so they are put back afterwards.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zt_serverentity_actor_interactions_test
{
typedef ZT_ServerEntity_Actor Actor;

// Records what the actor asks of its unbuilt neighbours.
class Neighbours final : public ZT_Actor_Neighbours
{
public:
    // Leaves no note, so a stance change during a test does not disturb the expected call lists.
    void SetSettingsForStance(ZT_ServerEntity_Actor&, int, int, unsigned int, int) override {}
    // On an unknown guid rxOut stays as the caller passed it and just the result says so. Tests
    // change the map entry between messages to alter what the actor sees.
    bool GetPickup(unsigned int uGuid, PickupFacts& rxOut) const override
    {
        auto const it = m_xPickups.find(uGuid);
        if (it == m_xPickups.end())
            return false;
        rxOut = it->second;
        return true;
    }
    void TakePickup(unsigned int uGuid) override { Note("take " + std::to_string(uGuid)); }
    void AddFlagCaptureScore(unsigned int uPlayer) override { Note("score " + std::to_string(uPlayer)); }
    void StartFlagRespawn(unsigned int uTeam) override { Note("respawn " + std::to_string(uTeam)); }
    void CountFlagCapture(unsigned int) override { Note("captures+1"); }
    void CountFlagReturn(unsigned int) override { Note("returns+1"); }
    void ReturnFlagPickupToBase(unsigned int uPickup, unsigned int uTeam, unsigned int uHolder) override
    {
        Note("return " + std::to_string(uPickup) + " team " + std::to_string(uTeam) + " holder " + std::to_string(uHolder));
    }
    void ClearFlagAtBase(unsigned int uPickup) override { Note("offBase " + std::to_string(uPickup)); }
    // Keeps only the team, the whole-number part of x and the base mark. A flag at x 7.0 gives
    // "flag team 2 at 7", so positions that must be told apart need different whole x values.
    void CreateFlagPickup(ZT_ServerEntity_Actor&, unsigned int uTeam, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const&, bool bAtBase) override
    {
        Note("flag team " + std::to_string(uTeam) + " at " + std::to_string(static_cast<int>(rxAt.x)) + (bAtBase ? " base" : ""));
    }
    // Puts each base at x = 100 + team, so the log shows which team's base was asked for: team 1
    // lies at 101. No test position used for a dropped flag comes near these values.
    bool GetFlagBasePosition(unsigned int uTeam, Tolva_Vector_3& rxOut) const override
    {
        rxOut = Tolva_Vector_3(100.0f + static_cast<float>(uTeam), 0.0f, 0.0f);
        return true;
    }
    // The state is written before the guid is checked, so ruState changes even when the answer is
    // false; the return value alone tells whether the guid is a container.
    bool GetContainerState(unsigned int uGuid, unsigned int& ruState) const override
    {
        ruState = m_uContainerState;
        return uGuid == kuContainer;
    }
    void RemoveInteractionTrigger(unsigned int uTrigger) override { Note("removeTrigger " + std::to_string(uTrigger)); }
    // Fails for a guid other than the container's and for a marker the test has not placed. The
    // orientation is always the default matrix, which is why the sequences in the log all face -1
    // along z.
    bool GetContainerMarker(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const override
    {
        auto const it = m_xMarkers.find(uMarker);
        if (uGuid != kuContainer || it == m_xMarkers.end())
            return false;
        rxPosition = it->second;
        rxOrientation = Tolva_Matrix_3x3();
        return true;
    }
    // The vehicle's spot is fixed: ready, one unit from the origin along x and at height 0. Unlike
    // the container's, its state cannot be varied by a test.
    bool GetVehicleChargeSpot(unsigned int uGuid, unsigned int& ruState, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const override
    {
        if (uGuid != kuVehicle)
            return false;
        ruState = Actor::kuChargeReadyState;
        rxPosition = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        rxOrientation = Tolva_Matrix_3x3();
        return true;
    }
    void RegisterSound(ZT_ServerEntity_Actor&, Tolva_Vector_3 const&, unsigned int uKind) override { Note("sound " + std::to_string(uKind)); }
    // Writes the blueprint as eight hex digits and just the z part of the facing, rounded to a
    // whole number. The last vector is left out of the text, so these tests do not check it.
    void StartInteractionSequence(ZT_ServerEntity_Actor&, unsigned int uBlueprint, int iState, unsigned int uTarget, Tolva_Vector_3 const& rxFacing,
                                  Tolva_Vector_3 const&) override
    {
        char acText[96];
        std::snprintf(acText, sizeof acText, "sequence %08X state %d target %u facing %.0f", uBlueprint, iState, uTarget, rxFacing.z);
        Note(acText);
    }
    // Exactly one turret and, below, one squad exist. Any other guid takes the actor's path for a
    // missing one.
    bool TurretIsActive(unsigned int uGuid) const override { return uGuid == 8100u; }
    bool SquadExists(unsigned int uGuid) const override { return uGuid == 8200u; }
    void SetTurretToMount(ZT_ServerEntity_Actor&, unsigned int uTurret) override { Note("mount " + std::to_string(uTurret)); }
    void TellSquadOfTurret(unsigned int uSquad, unsigned int uActor) override { Note("squad " + std::to_string(uSquad) + " " + std::to_string(uActor)); }
    void TriggerAIReaction(ZT_ServerEntity_Actor&, unsigned int uReaction) override
    {
        char acText[32];
        std::snprintf(acText, sizeof acText, "reaction %08X", uReaction);
        Note(acText);
    }
    void RequestTurretDismount(ZT_ServerEntity_Actor&) override { Note("dismount"); }
    // The fixed guid 8300 is what the actor must then store and send on in its reply, so the test
    // can follow it through both.
    unsigned int CreateBoobyTrap(ZT_ServerEntity_Actor&, unsigned int uKind, unsigned int uOwner) override
    {
        Note("trap " + std::to_string(uKind) + " owner " + std::to_string(uOwner));
        return 8300u;
    }
    void RegisterWhizzBy(ZT_ServerEntity_Actor&, unsigned int uSender) override { Note("whizz " + std::to_string(uSender)); }
    void RegisterHeardPlayer(ZT_ServerEntity_Actor&, unsigned int uPlayer, unsigned int uFirst, unsigned int uSecond, bool bOnlySeen) override
    {
        Note("heard " + std::to_string(uPlayer) + " " + std::to_string(uFirst) + "/" + std::to_string(uSecond) + (bOnlySeen ? " seen" : ""));
    }
    bool FillFromAmmoCrate(ZT_ServerEntity_Actor&, unsigned int uCrate) override
    {
        Note("crate " + std::to_string(uCrate));
        return true;
    }

    // Appends in call order, so comparing whole lists checks the sequence of requests as well as
    // their content.
    void Note(std::string const& rxText) { m_axCalls.push_back(rxText); }
    // The guids used in these tests are all different, so a number in the log points to one
    // entity.
    static constexpr unsigned int kuContainer = 8400u;
    static constexpr unsigned int kuVehicle = 8500u;
    std::map<unsigned int, PickupFacts> m_xPickups;
    std::map<unsigned int, Tolva_Vector_3> m_xMarkers;
    unsigned int m_uContainerState = 0;
    std::vector<std::string> m_axCalls;
};

// A client-side entity that can share the actor's guid and keeps every message it is handed, which
// lets a test read what the server actor sent back.
class ClientEnd final : public Tolva_Entity_Client
{
public:
    explicit ClientEnd(unsigned int uGuid) : Tolva_Entity_Client(2, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        unsigned char const* puc = static_cast<unsigned char const*>(pxMessage->pData);
        // The payload is copied so that it can be read after the call has returned. With a null
        // data pointer the length counts as 0, giving an empty payload whatever size the message
        // states.
        m_axReceived.push_back({pxMessage->usMsgID, std::vector<unsigned char>(puc, puc + (puc ? pxMessage->uDataSize : 0))});
        return true;
    }
    struct Received
    {
        unsigned short usID;
        std::vector<unsigned char> aucPayload;
    };
    std::vector<Received> m_axReceived;
};

// Owns the actor, the recorder and the optional player info and client end. The actor starts at
// the origin as a non-player; tests that need a team or a client add them.
class ZTServerEntityActorInteractions : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    static constexpr unsigned int kuActor = 8000u;
    static constexpr unsigned int kuInfo = 8001u;
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // Installed before the actor is built, so that requests from the actor go to the recorder
        // from the start.
        ZT_Actor_Neighbours::Install(&m_xNeighbours);
        // The mode is a global setting. It is remembered here because several tests change it, and
        // TearDown puts it back for the next one.
        m_uOldMode = ZT_Settings::GetGameMode();
        m_pxActor.reset(new Actor(Actor::kusClassID, kuActor));
        m_pxActor->TeleportTo(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    }
    void TearDown() override
    {
        // The entities go first, while the recorder is still installed and the physics server
        // still runs. The recorder is a member of this fixture, which gtest destroys after each
        // test, so its address must not stay installed.
        m_pxActor.reset();
        m_pxInfo.reset();
        m_pxClient.reset();
        ZT_Settings::SetGameMode(m_uOldMode);
        ZT_Actor_Neighbours::Install(nullptr);
        // Removes blueprints a test has added; otherwise a marker set for one interaction would
        // change the marker choice in a later test.
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // The player info has to exist before MakePlayer, which receives only its guid. Call this once
    // per test: a second call would build another info with the same guid before reset() destroys
    // the first.
    void MakePlayerOfTeam(unsigned int uTeam)
    {
        m_pxInfo.reset(new ZT_ServerEntity_PlayerInfo(kuInfo, false));
        m_pxInfo->SetMultiplayerTeam(uTeam);
        m_pxActor->MakePlayer(kuInfo);
    }
    // Calls HandleMessage directly, so the effects are in the log as soon as this returns. By
    // default the actor itself is the sender; pass another guid to play a request from elsewhere.
    // The result means the message was handled, not that it had an effect.
    bool Send(unsigned short usID, void const* pData, unsigned int uSize, unsigned int uSender = kuActor)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uTargetGuid = kuActor;
        xMessage.uEntityGuid = uSender;
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uSize;
        return m_pxActor->HandleMessage(&xMessage);
    }
    bool SendWords(unsigned short usID, std::vector<unsigned int> const& rauWords, unsigned int uSender = kuActor)
    {
        // The size is in bytes, four to a word: {8400, 8} is sent as 8 bytes. Leaving out a word
        // is how the tests make a payload that is too short.
        return Send(usID, rauWords.data(), static_cast<unsigned int>(rauWords.size() * 4), uSender);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> xCalls;
        // Swapping with an empty list hands over the calls and clears the log in one step. A
        // forgotten Take() would leave old calls to show up in the next comparison.
        xCalls.swap(m_xNeighbours.m_axCalls);
        return xCalls;
    }

    Neighbours m_xNeighbours;
    std::unique_ptr<Actor> m_pxActor;
    std::unique_ptr<ZT_ServerEntity_PlayerInfo> m_pxInfo;
    std::unique_ptr<ClientEnd> m_pxClient;
    unsigned int m_uOldMode = 0;
};

// Runs one touch of a flag per row, with a player of team 1. The outcome depends on the mode, on
// whether the player already carries a flag, on the flag's team and on whether it lies at its
// base.
TEST_F(ZTServerEntityActorInteractions, FlagsScoreReturnOrAreCarriedByWhoTouchesThem)
{
    constexpr unsigned int kuFlag = 8600u;
    struct Case
    {
        char const* szName;
        unsigned int uMode;
        bool bCarrying;
        unsigned int uFlagTeam;
        bool bAtBase;
        std::vector<std::string> axExpected;
        bool bCarryingAfter;
    };
    std::string const kxReturn = "return 8600 team 1 holder 8001";
    // The respawn entry differs by mode. In capture mode it names the team other than the touched
    // flag's, so touching team 0's gives "respawn 1"; in touch mode it names the touched flag's
    // own team, so team 0's gives "respawn 0".
    Case const kaxCases[] = {
        {"carrier at the enemy base's flag scores", GAMEMODE_CAPTURE_THE_FLAG, true, 0, true, {"score 8001", "respawn 1", "captures+1"}, false},
        {"carrier at its own base's flag scores", GAMEMODE_CAPTURE_THE_FLAG, true, 1, true, {"score 8001", "respawn 0", "captures+1"}, false},
        {"carrier returns its own dropped flag", GAMEMODE_CAPTURE_THE_FLAG, true, 1, false, {kxReturn, "returns+1"}, true},
        {"carrier ignores a dropped enemy flag", GAMEMODE_CAPTURE_THE_FLAG, true, 0, false, {}, true},
        {"enemy flag is picked up", GAMEMODE_CAPTURE_THE_FLAG, false, 0, true, {"take 8600"}, true},
        {"own flag returns", GAMEMODE_CAPTURE_THE_FLAG, false, 1, false, {kxReturn, "returns+1"}, false},
        {"touching the enemy flag scores at once", GAMEMODE_TOUCH_THE_FLAG, false, 0, true,
         {"score 8001", "respawn 0", "offBase 8600", "captures+1", "take 8600"}, false},
        {"no flag mode: nothing", GAMEMODE_CAMPAIGN, false, 0, true, {}, false},
    };
    MakePlayerOfTeam(1);
    for (Case const& rxCase : kaxCases)
    {
        ZT_Settings::SetGameMode(rxCase.uMode);
        // The touch capture row leaves the actor destroyed, and the rows share one actor, so each
        // must begin by reviving it.
        m_pxActor->SetDestroyed(false);
        // Sets or clears just the carrying bit and keeps the other bits of the word, because the
        // previous row may have changed it either way.
        m_pxActor->SetFlags2(rxCase.bCarrying ? (m_pxActor->GetFlags2() | Actor::kuFlag2CarriesFlag) : (m_pxActor->GetFlags2() & ~Actor::kuFlag2CarriesFlag));
        ZT_Actor_Neighbours::PickupFacts xFlag;
        // Kind 6 makes the pickup a flag for the actor; the byte below counts only together with
        // it.
        xFlag.iKind = 6;
        // The team sits in the upper four bits and the value 8 marks a flag at its base. Team 1's
        // flag gives 0x18 at the base and 0x10 when dropped; team 0's gives 0x08 at the base.
        xFlag.ucFlagByte = static_cast<unsigned char>((rxCase.uFlagTeam << 4) | (rxCase.bAtBase ? 8u : 0u));
        m_xNeighbours.m_xPickups[kuFlag] = xFlag;
        EXPECT_TRUE(SendWords(Actor::kusMsgPickup, {kuFlag}));
        EXPECT_EQ(rxCase.axExpected, Take()) << rxCase.szName;
        EXPECT_EQ(rxCase.bCarryingAfter, (m_pxActor->GetFlags2() & Actor::kuFlag2CarriesFlag) != 0) << rxCase.szName;
        // A touch capture takes the scorer out to respawn.
        EXPECT_EQ(rxCase.uMode == GAMEMODE_TOUCH_THE_FLAG, m_pxActor->IsDestroyed()) << rxCase.szName;
    }

    // Someone else's request, a hidden pickup and an unknown one do nothing.
    ZT_Settings::SetGameMode(GAMEMODE_CAPTURE_THE_FLAG);
    // The last row left team 0's flag at its base and the actor empty-handed, which in capture
    // mode would end in "take 8600". An empty log therefore shows that the foreign sender was
    // refused.
    EXPECT_TRUE(SendWords(Actor::kusMsgPickup, {kuFlag}, 4242u));
    m_xNeighbours.m_xPickups[kuFlag].bHidden = true;
    EXPECT_TRUE(SendWords(Actor::kusMsgPickup, {kuFlag}));
    EXPECT_TRUE(SendWords(Actor::kusMsgPickup, {1234u}));
    // A message with no payload at all must also be accepted without reading a guid from it.
    EXPECT_TRUE(Send(Actor::kusMsgPickup, nullptr, 0));
    EXPECT_TRUE(Take().empty());
}

TEST_F(ZTServerEntityActorInteractions, OtherPickupsAreTakenByKind)
{
    ZT_Actor_Neighbours::PickupFacts xCollectible;
    xCollectible.iKind = 5;
    m_xNeighbours.m_xPickups[8601u] = xCollectible;
    ZT_Actor_Neighbours::PickupFacts xLauncher;
    xLauncher.iKind = 9;
    m_xNeighbours.m_xPickups[8602u] = xLauncher;
    EXPECT_TRUE(SendWords(Actor::kusMsgPickup, {8601u}));
    EXPECT_TRUE(SendWords(Actor::kusMsgPickup, {8602u}));   // no item category 9: not taken
    // One entry for two requests shows both results: kind 5 is taken, kind 9 is not. The actor has
    // no player info here, so kind 5 does not depend on one.
    EXPECT_EQ((std::vector<std::string>{"take 8601"}), Take());
}

// Covers which team a dropped flag gets and where it lands. The actor stands at x 7 so that its
// own position cannot be mistaken for a base at 100 or 101.
TEST_F(ZTServerEntityActorInteractions, DroppedFlagsBelongToATeamAndLieWhereTheCarrierStoodOrAtTheBase)
{
    m_pxActor->TeleportTo(Tolva_Vector_3(7.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    m_pxActor->DropFlag(false, false);
    EXPECT_EQ((std::vector<std::string>{"flag team 2 at 7"}), Take());   // no player info
    MakePlayerOfTeam(1);
    m_pxActor->SetFlags2(m_pxActor->GetFlags2() | Actor::kuFlag2CarriesFlag);
    m_pxActor->DropFlag(false, false);
    // A player of team 1 drops the other team's flag, hence team 0, and the carrying bit is
    // cleared by the drop.
    EXPECT_EQ((std::vector<std::string>{"flag team 0 at 7"}), Take());
    EXPECT_EQ(0u, m_pxActor->GetFlags2() & Actor::kuFlag2CarriesFlag);
    // The actor no longer carries a flag at this point, yet a pickup is still made: DropFlag does
    // not ask for the carrying bit. Team 1's base gives x = 100 + 1.
    m_pxActor->DropFlag(true, true);
    EXPECT_EQ((std::vector<std::string>{"flag team 1 at 101 base"}), Take());
    m_pxInfo->SetMultiplayerTeam(0);
    // With false the answer is the opposing team, with true the player's own. It is read from the
    // player info at the time of the call, so the change to team 0 takes effect at once.
    EXPECT_EQ(1u, m_pxActor->GetDropFlagTeam(false));
    EXPECT_EQ(0u, m_pxActor->GetDropFlagTeam(true));
}

TEST_F(ZTServerEntityActorInteractions, ChargesOnAReadyContainerUseState8Or13WhenLowAndRemoveTheTrigger)
{
    constexpr unsigned int kuTrigger = 8700u;
    struct Case
    {
        char const* szName;
        unsigned int uContainerState;
        float fChargeY;
        int iExpectedState;
        bool bTriggerRemoved;
    };
    Case const kaxCases[] = {
        {"ready", Actor::kuChargeReadyState, 0.5f, 8, true},
        {"ready and low", Actor::kuChargeReadyState, 1.5f, 13, true},
        {"not ready", 0x1234u, 0.5f, 7, false},
        {"not ready and low", 0x1234u, 1.5f, 12, false},
    };
    m_xNeighbours.m_xMarkers[0x4792ABABu] = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    for (Case const& rxCase : kaxCases)
    {
        m_xNeighbours.m_uContainerState = rxCase.uContainerState;
        // The marker stays one unit away along x, within reach; only its height above the actor at
        // 0 differs between rows.
        m_xNeighbours.m_xMarkers[0x7F013C03u] = Tolva_Vector_3(1.0f, rxCase.fChargeY, 0.0f);
        EXPECT_TRUE(SendWords(Actor::kusMsgInteract, {Neighbours::kuContainer, 8}, kuActor));
        // The corrected marker lies on the ground found below (none: the
        // actor's height) and the facing is the marker's backward axis.
        std::vector<std::string> axExpected;
        // Requests are logged as trigger removal, sound, sequence, and the list has to be built in
        // that order. The removed trigger is named by the message's sender, here the actor's own
        // guid.
        if (rxCase.bTriggerRemoved)
            axExpected.push_back("removeTrigger " + std::to_string(kuActor));
        if (rxCase.iExpectedState == 8 || rxCase.iExpectedState == 13)
            axExpected.push_back("sound 65566");
        axExpected.push_back("sequence C466939D state " + std::to_string(rxCase.iExpectedState) + " target 8400 facing -1");
        EXPECT_EQ(axExpected, Take()) << rxCase.szName;
        // The actor remembers the state that was asked for, not the one that started: it is 8 even
        // in the row that ran 13.
        EXPECT_EQ(8, m_pxActor->GetLastInteractState());
        EXPECT_EQ(Neighbours::kuContainer, m_pxActor->GetLastInteractionContainerGuid());
    }
    // The interaction trigger the actor used tells it from the server
    // itself, naming itself as the sender: taken, and that trigger goes.
    m_xNeighbours.m_uContainerState = Actor::kuChargeReadyState;
    m_xNeighbours.m_xMarkers[0x7F013C03u] = Tolva_Vector_3(1.0f, 0.5f, 0.0f);
    {
        // Lives only inside this block. The same message from the same guid is sent again after
        // the block, when the trigger is gone, and is then refused.
        ZT_ServerEntity_InteractionTrigger xTrigger(ZT_ServerEntity_InteractionTrigger::kusClassID, kuTrigger);
        EXPECT_TRUE(SendWords(Actor::kusMsgInteract, {Neighbours::kuContainer, 8}, kuTrigger));
        std::vector<std::string> const axCalls = Take();
        // Stops the test if the log is empty, since front() on an empty vector is undefined.
        ASSERT_FALSE(axCalls.empty());
        EXPECT_EQ("removeTrigger " + std::to_string(kuTrigger), axCalls.front());
    }
    // No such trigger: another side's request.
    EXPECT_TRUE(SendWords(Actor::kusMsgInteract, {Neighbours::kuContainer, 8}, kuTrigger));
    EXPECT_TRUE(Take().empty());

    // Not a container: the vehicle's weak spot takes the charge.
    EXPECT_TRUE(SendWords(Actor::kusMsgInteract, {Neighbours::kuVehicle, 12}, kuActor));
    // The requested 12 becomes 8 because the spot is ready and at height 0, so neither the
    // not-ready nor the low form applies. No trigger removal is expected for a vehicle.
    EXPECT_EQ((std::vector<std::string>{"sound 65566", "sequence C466939D state 8 target 8500 facing -1"}), Take());
    // Neither, another side's request, a marker out of reach, a state that
    // is no interaction: nothing starts.
    EXPECT_TRUE(SendWords(Actor::kusMsgInteract, {1234u, 8}, kuActor));
    EXPECT_TRUE(SendWords(Actor::kusMsgInteractAlt, {Neighbours::kuContainer, 8}, 4242u));
    EXPECT_TRUE(SendWords(Actor::kusMsgInteract, {Neighbours::kuContainer, 10}, kuActor));
    m_xNeighbours.m_xMarkers[0x7F013C03u] = Tolva_Vector_3(50.0f, 0.0f, 0.0f);
    EXPECT_TRUE(SendWords(Actor::kusMsgInteract, {Neighbours::kuContainer, 8}, kuActor));
    EXPECT_TRUE(SendWords(Actor::kusMsgInteract, {Neighbours::kuContainer}, kuActor));
    // Only a started sequence counts as failure here; other notes from these requests are allowed,
    // so the log is searched instead of being compared with an empty list.
    for (std::string const& rxCall : Take())
        EXPECT_EQ(std::string::npos, rxCall.find("sequence")) << rxCall;
}

// Checks the fixed choice of blueprint per state, then how the marker is chosen when several are
// possible.
TEST_F(ZTServerEntityActorInteractions, InteractionBlueprintsAndMarkers)
{
    struct Case
    {
        int iState;
        unsigned int uBlueprint;
    };
    // A 0 means the state has no blueprint. States 6 and 39 lie just outside the range that has
    // them, 7 and 38 on its ends, and 9 and 11 are gaps within it.
    Case const kaxCases[] = {{6, 0}, {7, 0xC466939Du}, {9, 0}, {11, 0}, {13, 0xC466939Du}, {14, 0x78993636u}, {20, 0xF94E9C6Au},
                             {21, 0xA4F77110u}, {27, 0xF84F1F1Cu}, {28, 0xB64AA925u}, {34, 0xA7DE42C2u}, {35, 0x616ADDBBu}, {38, 0x65C22D7Fu}, {39, 0}};
    for (Case const& rxCase : kaxCases)
        EXPECT_EQ(rxCase.uBlueprint, Actor::GetBlueprintForInteraction(rxCase.iState)) << rxCase.iState;

    unsigned int const kuC = Neighbours::kuContainer;
    // No marker has been placed yet, so these answers come from the state alone and not from what
    // the container holds.
    EXPECT_EQ(0u, m_pxActor->GetContainerCharacterInteractionMarkerPointHashID(kuC, 10));
    EXPECT_EQ(0x7F013C03u, m_pxActor->GetContainerCharacterInteractionMarkerPointHashID(kuC, 23));
    EXPECT_EQ(0xA8DDFBDCu, m_pxActor->GetContainerCharacterInteractionMarkerPointHashID(kuC, 19));
    EXPECT_EQ(0x9741E6AEu, m_pxActor->GetContainerCharacterInteractionMarkerPointHashID(kuC, 36));
    // State 21 with neither a blueprint marker nor container markers: none,
    // and the interaction does not start.
    EXPECT_EQ(0u, m_pxActor->GetContainerCharacterInteractionMarkerPointHashID(kuC, 21));
    EXPECT_TRUE(SendWords(Actor::kusMsgInteract, {kuC, 21}, kuActor));
    EXPECT_TRUE(Take().empty());
    // The nearest container marker, first wins ties; the blueprint's own
    // marker before them.
    m_xNeighbours.m_xMarkers[0xA8DDFBDDu] = Tolva_Vector_3(3.0f, 0.0f, 0.0f);
    m_xNeighbours.m_xMarkers[0xA8DDFBDEu] = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
    m_xNeighbours.m_xMarkers[0xA8DDFBDFu] = Tolva_Vector_3(0.0f, 0.0f, -2.0f);
    EXPECT_EQ(0xA8DDFBDEu, m_pxActor->GetContainerCharacterInteractionMarkerPointHashID(kuC, 21));
    // The blueprint added is the one state 21 uses, and its marker is set to the one at distance
    // 3. That it now beats the nearer ones shows the blueprint's marker goes before distance.
    tolva_testblueprints::Set(tolva_testblueprints::Add(0x43563E73u, 0xA4F77110u), 0xE317707Au, 0xA8DDFBDDu);
    EXPECT_EQ(0xA8DDFBDDu, m_pxActor->GetContainerCharacterInteractionMarkerPointHashID(kuC, 21));
    EXPECT_TRUE(SendWords(Actor::kusMsgInteract, {kuC, 21}, kuActor));
    EXPECT_EQ((std::vector<std::string>{"sequence A4F77110 state 21 target 8400 facing -1"}), Take());
}

// Sends the remaining messages one after another to a single actor, so a note left unread by one
// step would show up in the next comparison.
TEST_F(ZTServerEntityActorInteractions, TurretsTrapsAndWhizzBys)
{
    EXPECT_TRUE(SendWords(Actor::kusMsgUseTurret, {8100u, 8200u}));
    // The payload holds the turret and then the squad; the squad is told which actor took it,
    // 8000. Without an active turret the squad is not told either, as the next request shows.
    EXPECT_EQ((std::vector<std::string>{"mount 8100", "squad 8200 8000", "reaction 18DBB537"}), Take());
    EXPECT_TRUE(SendWords(Actor::kusMsgUseTurret, {8101u, 8200u}));   // no such turret
    EXPECT_TRUE(SendWords(Actor::kusMsgUseTurret, {8100u}));          // short
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(SendWords(Actor::kusMsgLeaveTurret, {8200u}));
    EXPECT_EQ((std::vector<std::string>{"dismount", "squad 8200 8000"}), Take());

    // A booby trap only from the claimant: made, kept, answered.
    m_pxClient.reset(new ClientEnd(kuActor));
    EXPECT_TRUE(SendWords(Actor::kusMsgBoobyTrapSet, {3u}, 8800u));   // nobody claimed the body
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(SendWords(Actor::kusMsgBoobyTrapClaim, {8800u}, 8800u));
    EXPECT_TRUE(SendWords(Actor::kusMsgBoobyTrapSet, {3u}, 8801u));   // not the claimant
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(SendWords(Actor::kusMsgBoobyTrapSet, {3u}, 8800u));
    EXPECT_EQ((std::vector<std::string>{"trap 3 owner 8800"}), Take());
    EXPECT_EQ(8300u, m_pxActor->GetBoobyTrapGuid());
    // Setting the trap gives up the claim, 999 standing for nobody, so the second attempt further
    // down has to claim the body again.
    EXPECT_EQ(999u, m_pxActor->GetCorpseSearchClaimant());
    ASSERT_FALSE(m_pxClient->m_axReceived.empty());
    ClientEnd::Received const& rxReply = m_pxClient->m_axReceived.back();
    ASSERT_EQ(Actor::kusMsgBoobyTrapSet, rxReply.usID);
    ASSERT_EQ(8u, rxReply.aucPayload.size());
    unsigned int auWords[2] = {};
    // Copied into words because a byte vector should not be read through an unsigned int pointer.
    // The first word repeats the kind asked for, the second is the new trap's guid.
    std::memcpy(auWords, rxReply.aucPayload.data(), 8);
    EXPECT_EQ(3u, auWords[0]);
    EXPECT_EQ(8300u, auWords[1]);
    EXPECT_TRUE(SendWords(Actor::kusMsgBoobyTrapClaim, {8800u}, 8800u));
    // Kind 0 takes the trap away. The log is not read here, but the next comparison would fail if
    // another trap had been requested.
    EXPECT_TRUE(SendWords(Actor::kusMsgBoobyTrapSet, {0u}, 8800u));
    EXPECT_EQ(999u, m_pxActor->GetBoobyTrapGuid());

    // Hearing: only players whose actor exists.
    ZT_ServerEntity_PlayerInfo xHeard(8950u, false), xGone(8951u, false);
    Actor xPlayer(Actor::kusClassID, 8952u);
    // Both infos name an actor, but only 8952 exists. The single "heard" entry below shows that
    // 8951 is left out.
    xHeard.ChangePuppetGuid(8952u);
    xGone.ChangePuppetGuid(8953u);
    // Nine packed bytes: the little-endian words 5 and 6, then one byte that restricts the report
    // to seen players. With 8 bytes that last one is missing and the message has no effect.
    unsigned char aucLKP[9] = {5, 0, 0, 0, 6, 0, 0, 0, 1};
    EXPECT_TRUE(Send(Actor::kusMsgRegisterLKPDetection, aucLKP, 9));
    EXPECT_TRUE(Send(Actor::kusMsgRegisterLKPDetection, aucLKP, 8));
    EXPECT_EQ((std::vector<std::string>{"heard 8950 5/6 seen"}), Take());

    EXPECT_TRUE(Send(Actor::kusMsgWhizzBy, nullptr, 0, 8900u));
    EXPECT_EQ((std::vector<std::string>{"whizz 8900"}), Take());
    // A near miss sets a moving AI's crouch going; its frame carries it out.
    m_pxActor->SetMovementSpeed(ZT_MOVEMENTSPEED_RUN);
    m_pxActor->SetNearMissDurations(2.0f, 0.0f, 5.0f);
    std::vector<unsigned char> aucNearMiss(32, 0);
    EXPECT_TRUE(Send(Actor::kusMsgNearMiss, aucNearMiss.data(), 32, 8900u));
    m_pxActor->UpdateAINearMiss();
    EXPECT_TRUE(m_pxActor->IsNearMissCrouching());
    // Throws away whatever the near miss logged, so that the crate checks start from an empty log.
    Take();
    // Crates from the actor's own side only.
    EXPECT_TRUE(SendWords(Actor::kusMsgAmmoCrate, {9000u}, 4242u));
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(SendWords(Actor::kusMsgAmmoCrate, {9000u}));
    EXPECT_EQ((std::vector<std::string>{"crate 9000"}), Take());
}

TEST_F(ZTServerEntityActorInteractions, MessagesWithoutEffectAndTheDestroyOfPlayers)
{
    // The actor accepts these message numbers and asks nothing of its neighbours.
    for (unsigned short const usID : {201, 32927, 32929, 32930, 32995})
        EXPECT_TRUE(SendWords(usID, {1u, 2u}));
    EXPECT_TRUE(Take().empty());
    m_pxActor->SetDestroyed(false);
    MakePlayerOfTeam(1);
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    // For a player's actor in campaign mode the message is accepted but does not destroy it.
    EXPECT_TRUE(Send(Actor::kusMsgDestroy, nullptr, 0));
    EXPECT_FALSE(m_pxActor->IsDestroyed());
}

TEST_F(ZTServerEntityActorInteractions, ADismountEndsTheSeatAndAnAlertedBrainReacts)
{
    m_pxActor->SetVehicleSeat(1, 2);
    m_pxActor->SetVehicleGuid(9100u);
    m_pxActor->HandleDismountFinished(true);
    EXPECT_FALSE(m_pxActor->IsInVehicleSeat());
    EXPECT_EQ(999u, m_pxActor->GetVehicleGuid());
    EXPECT_TRUE(Take().empty());   // no brain to alert

    MakePlayerOfTeam(1);
    // The conversion gives the player's actor a brain. That makes the difference between the two
    // HandleDismountFinished(true) calls: the first had nobody to alert, the second triggers a
    // reaction.
    EXPECT_TRUE(SendWords(Actor::kusMsgConvertPlayerToAI, {4321u}));
    ASSERT_NE(nullptr, m_pxActor->GetBrain());
    EXPECT_NE(0u, m_pxActor->GetFlags() & Actor::kuFlagPlayerUnderAI);
    EXPECT_EQ(Actor::kuAIControlTree, m_pxActor->GetBrain()->GetInitialTreeHash());
    m_pxActor->HandleDismountFinished(true);
    EXPECT_EQ((std::vector<std::string>{"reaction 655DCDA7"}), Take());
    // Without a client half the return of control waits.
    EXPECT_TRUE(Send(Actor::kusMsgConvertAIToPlayer, nullptr, 0));
    EXPECT_NE(nullptr, m_pxActor->GetBrain());
    EXPECT_NE(0u, m_pxActor->GetFlags() & Actor::kuFlagControlReturnPending);
}

TEST_F(ZTServerEntityActorInteractions, ADismountedBodyIsSimulatedAgainAndIgnoresNoHandle)
{
    Tolva_Physics_Object* const pxBody = m_pxActor->GetPhysicsObject();
    ASSERT_NE(nullptr, pxBody);
    m_pxActor->ChangePhysicsObjectType(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED, true);
    // Its own handle serves as a value that is not -1. The assertion below makes sure of that,
    // otherwise the final check could pass without anything having been reset.
    pxBody->SetHandleToIgnore(pxBody->GetHandle());
    ASSERT_NE(-1, pxBody->GetHandleToIgnore());
    m_pxActor->HandleDismountFinished(false);
    EXPECT_EQ(Tolva_Physics_Object::TYPE_ACTOR, pxBody->GetType());
    EXPECT_EQ(-1, pxBody->GetHandleToIgnore());
}

// In some traversal states a dropped flag starts at a skeleton marker of the client half instead
// of at the actor. Without a client half the actor's position is used even in those states.
TEST_F(ZTServerEntityActorInteractions, AFlagDroppedOnALedgeFallsFromTheEngineObjectsMarker)
{
    Tolva_PhysicalObjectTestFixture::AnimationStore xStore;
    ASSERT_TRUE(xStore.IsReady());
    typedef Tolva_PhysicalObjectTestFixture::AnimationStore Store;
    Tolva_Vector_3 xMarker;
    Tolva_Matrix_3x3 xOrientation;
    m_pxActor->TeleportTo(Tolva_Vector_3(7.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    m_pxActor->SetTraversalState(4);
    m_pxActor->DropFlag(false, false);
    EXPECT_EQ((std::vector<std::string>{"flag team 2 at 7"}), Take()) << "no client half: where the actor is";

    // The skeleton's hand marker the flag falls from.
    Tolva_Hierarchy_Skin* const pxSkin = Tolva_Animation_System::GetSkin(Store::Skin());
    ASSERT_NE(nullptr, pxSkin);
    ASSERT_TRUE(pxSkin->SetMarkers(new Tolva_Hierarchy_Marker[1]{{{1.0f, 2.0f, 3.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, Actor::kuFlagMarker}}, 1));
    auto pxClient = std::make_unique<Tolva_ClientEntity_PhysicalObject>(Tolva_ClientEntity_PhysicalObject::kusClassID, kuActor);
    // The client half is put at x 20 while the server actor stays at 7, so the log shows which of
    // the two the flag position came from.
    pxClient->SetSkinAndAnimID(Store::Skin(), Store::Moving(), 0, 0.0f, 1.0f, Tolva_Vector_3(20.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
    ASSERT_NE(nullptr, pxClient->GetAnimation());
    // No frame loop runs here, so the animation is updated by hand before its markers are read in
    // world space.
    pxClient->GetAnimation()->ThreadedUpdate();
    // The qualified name runs the base class's own version on the recorder. Hash 0 and a marker
    // that is not in the list set above must both fail; only the flag marker is found.
    EXPECT_FALSE(m_xNeighbours.ZT_Actor_Neighbours::GetEngineMarker(*m_pxActor, 0u, xMarker, xOrientation));
    EXPECT_FALSE(m_xNeighbours.ZT_Actor_Neighbours::GetEngineMarker(*m_pxActor, Store::Marker(), xMarker, xOrientation));
    ASSERT_TRUE(m_xNeighbours.ZT_Actor_Neighbours::GetEngineMarker(*m_pxActor, Actor::kuFlagMarker, xMarker, xOrientation));
    Tolva_Vector_3 xExpected;
    ASSERT_TRUE(pxClient->GetAnimation()->GetMarkerPositionInWorldSpace(Actor::kuFlagMarker, xExpected));
    EXPECT_EQ(xExpected, xMarker);
    // Compared as whole numbers because the log keeps only those. If both came to 7, the loop
    // below could not tell the marker from the actor's position.
    EXPECT_NE(7, static_cast<int>(xExpected.x));
    struct Case
    {
        int iTraversal;
        bool bOnLedge;
    };
    // States 2, 4 and 6 take the marker; 0, 3 and 14 take the actor's x of 7. State 3 lies between
    // two that use the marker, so the choice is not a simple range.
    for (Case const& rxCase : {Case{2, true}, Case{4, true}, Case{6, true}, Case{0, false}, Case{3, false}, Case{14, false}})
    {
        m_pxActor->SetTraversalState(rxCase.iTraversal);
        m_pxActor->DropFlag(false, false);
        int const iX = static_cast<int>(rxCase.bOnLedge ? xExpected.x : 7.0f);
        EXPECT_EQ((std::vector<std::string>{"flag team 2 at " + std::to_string(iX)}), Take()) << rxCase.iTraversal;
    }
    pxClient.reset();
}

TEST_F(ZTServerEntityActorInteractions, AKilledCarrierDropsItsFlagThroughTheActor)
{
    MakePlayerOfTeam(0);
    m_pxActor->SetFlags2(m_pxActor->GetFlags2() | Actor::kuFlag2CarriesFlag);
    // Runs the base class's version, which goes through the actor's DropFlag and so ends up in the
    // recorder. A player of team 0 drops team 1's flag, and true puts it at that team's base, x
    // 101.
    m_xNeighbours.ZT_Actor_Neighbours::DropFlagOnDeath(*m_pxActor, true);
    EXPECT_EQ((std::vector<std::string>{"flag team 1 at 101 base"}), Take());
    EXPECT_EQ(0u, m_pxActor->GetFlags2() & Actor::kuFlag2CarriesFlag);
}

TEST_F(ZTServerEntityActorInteractions, AnimationTemplateDataIsKeptAndShortOnesRefused)
{
    float afData[10] = {2.5f, 0.0f, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    unsigned int const uTemplate = 77u;
    // The template id is an integer inside a float array, so its bits are copied in; assigning 77
    // would store the float 77.0 with different bits.
    std::memcpy(&afData[1], &uTemplate, 4);
    // One byte short of the 40 needed: the message counts as handled, but the stored template id
    // stays 0.
    EXPECT_TRUE(Send(Actor::kusMsgAnimTemplateData, afData, 39));
    Kovo_Gamescene_AnimTemplateData xData;
    m_pxActor->GetAnimTemplateData(xData);
    EXPECT_EQ(0u, xData.m_uTemplateID);
    EXPECT_TRUE(Send(Actor::kusMsgAnimTemplateData, afData, 40));
    m_pxActor->GetAnimTemplateData(xData);
    EXPECT_EQ(77u, xData.m_uTemplateID);
    EXPECT_FLOAT_EQ(2.5f, xData.m_fStartTime);
    EXPECT_FLOAT_EQ(3.0f, xData.m_xPosition.z);
}

// By default a heard player reaches hearing: the listener keeps a sound of
// kind 0x10009 from the player's actor at its position (a player's actor
// has a vision-target record, so it counts when only seen players do); a
// player info without an actor in the level is not heard.
TEST_F(ZTServerEntityActorInteractions, AHeardPlayerIsASoundFromItsActor)
{
    ZT_Knowledge_Hearing& rxHearing = ZT_Knowledge_Hearing::Get();
    // The hearing store is shared by the whole process, so it is emptied before the test and again
    // at the end; sounds from elsewhere would spoil the check for exactly one.
    rxHearing.Reset();
    ZT_ServerEntity_PlayerInfo xInfo(8960u, false), xGone(8962u, false);
    Actor xPlayer(Actor::kusClassID, 8961u);
    xPlayer.TeleportTo(Tolva_Vector_3(4.0f, 0.0f, 3.0f), Tolva_Matrix_3x3(), false);
    // Player and actor are linked in both directions: the actor gets the guid of its info, and the
    // info gets the guid of its actor below.
    xPlayer.MakePlayer(8960u);
    xInfo.ChangePuppetGuid(8961u);
    xGone.ChangePuppetGuid(8963u);
    // A plain base object, so that the default behaviour runs and not the recorder's note.
    ZT_Actor_Neighbours xDefault;
    xDefault.RegisterHeardPlayer(*m_pxActor, 8962u, 5u, 6u, false);
    xDefault.RegisterHeardPlayer(*m_pxActor, 8969u, 5u, 6u, false);
    EXPECT_EQ(rxHearing.GetSoundListForEntity(kuActor), nullptr) << "no actor, or no such player info";
    xDefault.RegisterHeardPlayer(*m_pxActor, 8960u, 5u, 6u, true);
    ZT_Knowledge_Hearing::SoundList const* const pxList = rxHearing.GetSoundListForEntity(kuActor);
    ASSERT_NE(pxList, nullptr);
    ASSERT_EQ(pxList->size(), 1u);
    EXPECT_EQ(pxList->front().uType, ZT_Actor_Neighbours::kuHeardPlayerSoundKind);
    // The source is the player's actor, 8961, and not the player info 8960 that was passed in.
    EXPECT_EQ(pxList->front().uSourceGuid, 8961u);
    EXPECT_EQ(pxList->front().xPosition, Tolva_Vector_3(4.0f, 0.0f, 3.0f));
    rxHearing.Reset();
}
} // namespace zt_serverentity_actor_interactions_test
