/*
 * Plays survival and campaign cutscenes, and single cutscene events, against two recording fakes:
 * Playback answers for the engine's playback and Game for the game around it. The fixture installs
 * both for the whole process before each test and takes them off afterwards, together with the
 * settings it changed. A test fills the fakes' maps and flags, runs Initialise, Trigger, Update or
 * Finish, and then compares what the fakes recorded with what it expects. The cutscene owns its
 * actors, while the fixture owns their animations and links the two through Playback. The last
 * test uses neither fake and asks the default neighbours directly.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_ClientCutscene_Actor_Hierarchy.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_AttachToXRay.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_DetachFromXRay.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_StopReplacing.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Event_Xray.h"
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_SubstitutionContext.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zt_cutscene_play_test
{
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;

// The cutscene system's state for the cutscene under test, and its calls.
class Playback : public Tolva_Cutscene_Playback
{
public:
    // Engine, voice and event flag calls all go into one list, so a test can check their order
    // relative to each other and not just that they happened.
    void InitialiseCutscene(Tolva_Cutscene&, bool) override { m_xCalls.push_back("engine initialise"); }
    void FinishCutscene(Tolva_Cutscene&) override { m_xCalls.push_back("engine finish"); }
    bool IsRunning(Tolva_Cutscene const&) const override { return m_bRunning; }
    bool ControlsCamera(Tolva_Cutscene const&) const override { return m_bCamera; }
    bool IsServerSide(Tolva_Cutscene const&) const override { return m_bServer; }
    float GetTime(Tolva_Cutscene const&) const override { return m_fTime; }
    bool IsStreaming(Tolva_Cutscene const&) const override { return m_bStreaming; }
    int GetSoundTrackVoice(Tolva_Cutscene const&) const override { return m_iVoice; }
    bool IsVoicePlaying(int) const override { return true; }
    void SetVoicePaused(int, bool bPaused) override { m_xCalls.push_back(bPaused ? "pause" : "unpause"); }
    void StartVoice(int) override { m_xCalls.push_back("start"); }
    Tolva_Animation* GetAnimation(Tolva_Cutscene_Actor const& rxActor) const override
    {
        auto const it = m_xAnimations.find(&rxActor);
        // An actor that AddActor did not register has no animation; the null return is a normal
        // answer, not an error.
        return it == m_xAnimations.end() ? nullptr : it->second;
    }
    bool IsActorFinished(Tolva_Cutscene_Actor const&) const override { return m_bActorFinished; }
    void ClearEventFlags(Tolva_Cutscene_Event&, unsigned int uBits) override { m_xCalls.push_back("clear " + std::to_string(uBits)); }

    // The defaults describe a running client-side cutscene that holds the camera; a test changes
    // just the answers it is about.
    bool m_bRunning = true;
    bool m_bCamera = true;
    bool m_bServer = false;
    bool m_bStreaming = false;
    bool m_bActorFinished = false;
    float m_fTime = 0.0f;
    int m_iVoice = 7;
    std::map<Tolva_Cutscene_Actor const*, Tolva_Animation*> m_xAnimations;
    std::vector<std::string> m_xCalls;
};

// The game around the cutscene: lobby, player infos, physical objects, x-ray
// effects on animations, skin slots and markers.
class Game : public ZT_Cutscene_Neighbours
{
public:
    bool IsInGameState() const override { return true; }
    bool MenuShouldPause() const override { return m_bMenuPause; }
    void SetCameraNearClip(float fNear) override { m_fNearClip = fNear; }
    bool IsPlayerInBinoculars() const override { return false; }
    bool HasLobby() const override { return m_bLobby; }
    bool IsHost() const override { return true; }
    unsigned int GetNumLobbyPlayers() const override { return static_cast<unsigned int>(m_xSlots.size()); }
    bool GetLobbySlot(unsigned int uSlot, LobbySlot& rxOut) const override
    {
        // The slot indexes the vector without a range check, so callers must stay below
        // GetNumLobbyPlayers.
        rxOut = m_xSlots[uSlot];
        return true;
    }
    bool SubstituteItemType(unsigned int, ZT_SubstitutionContext_NoInventory const& rxContext, unsigned int& ruHat) const override
    {
        // The item type asked for is ignored; the owner's first skin alone picks the hat. A skin
        // without an entry gives hat 0 and still returns true, because false is kept for an item
        // type that does not exist.
        ruHat = m_xHats.count(rxContext.GetOwnerSkinID(TAMBER_SKIN_SLOT(1))) ? m_xHats.at(rxContext.GetOwnerSkinID(TAMBER_SKIN_SLOT(1))) : 0;
        return true;
    }
    bool IsServer() const override { return true; }
    bool GetPlayerInfoActorGuid(bool bServer, unsigned int uInfo, unsigned int& ruActor) const override
    {
        // The side is part of the key, so a server info is not found when a client cutscene asks
        // for the same guid. On failure ruActor keeps the value the caller gave it.
        auto const it = m_xPlayerInfos.find({bServer, uInfo});
        if (it == m_xPlayerInfos.end())
            return false;
        ruActor = it->second;
        return true;
    }
    bool HidePhysicalObjectForCutscene(bool bServer, unsigned int uGuid, bool bHide) override
    {
        // A missing object returns false and records nothing. The actor reads that answer to
        // decide whether a client-side hide has to stay pending.
        if (!m_xObjects.count({bServer, uGuid}))
            return false;
        m_xHidden[{bServer, uGuid}] = bHide;
        return true;
    }
    void ReportTargetKill(unsigned int uCategory, char const* szEvent, char const* szDamage) override
    {
        m_xReports.push_back(std::to_string(uCategory) + " " + szEvent + " " + szDamage);
    }
    unsigned int GetNumServerActors() const override { return static_cast<unsigned int>(m_xActorStates.size()); }
    bool IsServerActorActive(unsigned int u) const override { return m_xActorActive[u]; }
    uint32_t GetServerActorState(unsigned int u) const override { return m_xActorStates[u]; }
    void SetServerActorState(unsigned int u, uint32_t uState) override { m_xActorStates[u] = uState; }
    void SendServerActorActivate(unsigned int u) override { m_xActivated.push_back(u); }
    ZT_MeshRenderEffect* GetMeshRenderEffect(Tolva_Animation& rxAnimation, bool bCreate) override
    {
        // The map owns the effect and holds at most one for each animation. Asking without bCreate
        // leaves an empty entry behind and returns null, which reads the same as no effect. A
        // returned pointer lasts until RemoveMeshRenderEffect erases the entry.
        std::unique_ptr<ZT_MeshRenderEffect>& rxEffect = m_xEffects[&rxAnimation];
        if (!rxEffect && bCreate)
            rxEffect.reset(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
        return rxEffect.get();
    }
    void RemoveMeshRenderEffect(Tolva_Animation& rxAnimation, unsigned int) override { m_xEffects.erase(&rxAnimation); }
    unsigned int GetSkinSlotHash(Tolva_Animation const& rxAnimation, unsigned int uSlot) const override
    {
        auto const it = m_xSkinSlots.find({&rxAnimation, uSlot});
        // A slot that was never set reads as 0, the same value a hidden slot has.
        return it == m_xSkinSlots.end() ? 0 : it->second;
    }
    void SetSkinSlotHash(Tolva_Animation& rxAnimation, unsigned int uSlot, unsigned int uHash) override
    {
        m_xSkinSlots[{&rxAnimation, uSlot}] = uHash;
    }
    bool GetMarkerPosition(Tolva_Animation const&, unsigned int uMarker, Tolva_Vector_3& rxOut) const override
    {
        // A marker's number is its x coordinate, which makes interpolated positions easy to
        // predict: a quarter of the way from marker 2 to marker 6 is x = 3. Marker 0 counts as not
        // found.
        rxOut = Tolva_Vector_3(static_cast<float>(uMarker), 0.0f, 0.0f);
        return uMarker != 0;
    }

    ZT_MeshRenderEffect_XRay* XRay(Tolva_Animation& rxAnimation)
    {
        // The cast holds because GetMeshRenderEffect above creates no other type than the x-ray.
        // It asks without creating, so null means the animation has no effect now.
        return static_cast<ZT_MeshRenderEffect_XRay*>(GetMeshRenderEffect(rxAnimation, false));
    }

    bool m_bMenuPause = false;
    float m_fNearClip = 0.0f;
    bool m_bLobby = false;
    std::vector<LobbySlot> m_xSlots;
    std::map<unsigned int, unsigned int> m_xHats;  // by first skin
    std::map<std::pair<bool, unsigned int>, unsigned int> m_xPlayerInfos;
    std::set<std::pair<bool, unsigned int>> m_xObjects;
    std::map<std::pair<bool, unsigned int>, bool> m_xHidden;
    std::vector<std::string> m_xReports;
    std::vector<bool> m_xActorActive;
    std::vector<uint32_t> m_xActorStates;
    std::vector<unsigned int> m_xActivated;
    std::map<Tolva_Animation const*, std::unique_ptr<ZT_MeshRenderEffect>> m_xEffects;
    std::map<std::pair<Tolva_Animation const*, unsigned int>, unsigned int> m_xSkinSlots;
};

constexpr unsigned int kuCharacterType = 0xD26329EFu;
constexpr unsigned int kuItemType = 0x818AD146u;

class Fixture : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the blueprints a test adds are
        // there for as long as the fakes are installed.
        ZT_TestBlueprints::Fixture::SetUp();
        Tolva_Cutscene_Playback::Install(&m_xPlayback);
        ZT_Cutscene_Neighbours::Install(&m_xGame);
        ZT_MeshRenderEffect_XRay::Test_Reset();
        // These settings are static and outlive the test, so their values are kept here for
        // TearDown to put back.
        m_uMode = ZT_Settings::GetGameMode();
        m_bSingle = ZT_Settings::s_bIsSinglePlayer;
        m_uMission = ZT_Settings::GetBaseMissionHashID();
    }
    void TearDown() override
    {
        // Events hold plain pointers to actors, so they go first. The actors must go here and not
        // with the fixture's members: members are destroyed in reverse order, which would free
        // m_xAnimations before m_xCutscene, and a dying actor still takes its custom renderer off
        // its animation.
        m_xCutscene.m_xEvents.clear();
        m_xCutscene.m_xActors.clear();
        ZT_Settings::SetGameMode(m_uMode);
        ZT_Settings::s_bIsSinglePlayer = m_bSingle;
        ZT_Settings::SetBaseMissionHashID(m_uMission);
        ZT_Game_Core::SetHostInFinalCampaignCutscene(false);
        ZT_MeshRenderEffect_XRay::Test_Reset();
        Tolva_FSFX_System::SetCurrentOverride(0);
        // The installed pointers refer to members of this fixture and would dangle once it is
        // destroyed.
        ZT_Cutscene_Neighbours::Install(nullptr);
        Tolva_Cutscene_Playback::Install(nullptr);
        ZT_TestBlueprints::Fixture::TearDown();
    }

    // A hierarchy actor of the cutscene with default skins, and an animation.
    ZT_ClientCutscene_Actor_Hierarchy& AddActor(char const* szName, unsigned int uFirst = 0, unsigned int uSecond = 0)
    {
        auto* const pxActor = new ZT_ClientCutscene_Actor_Hierarchy(&m_xCutscene);
        pxActor->m_xName = Tolva_String(szName);
        pxActor->m_xSkins.m_auSkinHashes[0] = uFirst;
        pxActor->m_xSkins.m_auSkinHashes[1] = uSecond;
        pxActor->m_xSkins.m_uNumSkins = 2;
        // The cutscene takes ownership here. The reference returned below stays valid when more
        // actors are added, since the container holds pointers, but ends when m_xActors is
        // cleared.
        m_xCutscene.m_xActors.emplace_back(pxActor);
        m_xAnimations.push_back(std::make_unique<Tolva_Animation>());
        // Entries of destroyed actors are not removed from this map. Assigning through the index
        // replaces such an entry if a new actor is allocated at the same address.
        m_xPlayback.m_xAnimations[pxActor] = m_xAnimations.back().get();
        return *pxActor;
    }
    Tolva_Animation& AnimationOf(Tolva_Cutscene_Actor const& rxActor) { return *m_xPlayback.m_xAnimations.at(&rxActor); }

    // A lobby player whose character's blueprints give skins 100+i, 200+i
    // and whose hat item gives helmet 300+i.
    void AddLobbyPlayer(unsigned int i)
    {
        // The skins are reached through a chain of blueprints. For player 2, character 0x1002
        // names 0x2002, which holds skin 102 and names 0x3002, which holds skin 202. The hat is
        // found separately: skin 102 leads to item 0x4002, whose Skin is 302.
        unsigned int const uCharacter = 0x1000 + i, uFirstSkins = 0x2000 + i, uSecondSkins = 0x3000 + i;
        Set(Add(kuCharacterType, uCharacter), 0x03468780u, uFirstSkins);
        Tolva_Blueprint& rxFirst = Add(kuCharacterType, uFirstSkins);
        Set(rxFirst, 0xCA52803Du, 100u + i);
        Set(rxFirst, 0xF4091002u, uSecondSkins);
        Set(Add(kuCharacterType, uSecondSkins), 0xCA52803Du, 200u + i);
        Set(Add(kuItemType, 0x4000 + i), "Skin", 300u + i);
        m_xGame.m_xHats[100u + i] = 0x4000 + i;
        ZT_Cutscene_Neighbours::LobbySlot xSlot;
        // Word 1 of the client data carries the character; the rest of the slot keeps its
        // defaults.
        xSlot.auClientData[1] = uCharacter;
        m_xGame.m_xSlots.push_back(xSlot);
    }

    Playback m_xPlayback;
    Game m_xGame;
    ZT_Cutscene m_xCutscene{Tolva_String("guard_walk")};
    std::vector<std::unique_ptr<Tolva_Animation>> m_xAnimations;
    unsigned int m_uMode = 0;
    bool m_bSingle = true;
    unsigned int m_uMission = 0;
};
} // namespace zt_cutscene_play_test

using ZT_CutscenePlayTest = zt_cutscene_play_test::Fixture;

// Four lobby players dress all four characters; with two, the other two
// characters keep their own defaults, skipping one equal to a player's skin.
TEST_F(ZT_CutscenePlayTest, SurvivalCharactersWearTheLobbyPlayersSkins)
{
    // Entries run in the order rifle, MG, pistol, messenger, whatever order the actors are added
    // in.
    struct Case
    {
        unsigned int uPlayers;
        unsigned int auFirst[4];
        unsigned int auSecond[4];
        unsigned int auHelmet[4];
    };
    // With two players, entries 0 and 1 are theirs and the characters' defaults are then taken in
    // order. The rifle's 100 is already worn by player 0 and is passed over, so entry 2 gets the
    // MG's 12 and 22 and entry 3 the pistol's 13 and 23. The messenger's 14 is left over. Entries
    // filled from defaults have helmet 0.
    Case const axCases[] = {
        {4, {100, 101, 102, 103}, {200, 201, 202, 203}, {300, 301, 302, 303}},
        // The rifle character's default equals player 0's first skin.
        {2, {100, 101, 12, 13}, {200, 201, 22, 23}, {300, 301, 0, 0}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uPlayers);
        // Both cases run in one fixture, so its own pair is run again to drop the actors of the
        // case before and restore the settings.
        TearDown();
        SetUp();
        // Assigning a new Game empties its slots and hats but keeps the object's address, so the
        // pointer installed in SetUp stays valid.
        m_xGame = zt_cutscene_play_test::Game();
        m_xPlayback.m_xCalls.clear();
        ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
        m_xGame.m_bLobby = true;
        for (unsigned int i = 0; i < rxCase.uPlayers; ++i)
            AddLobbyPlayer(i);
        AddActor("Rifle_Character", 100, 20);
        AddActor("MG_Character", 12, 22);
        // The capitals and the trailing space are deliberate input: the actor must still be
        // recognised as the pistol character and receive entry 2.
        ZT_ClientCutscene_Actor_Hierarchy& rxPistol = AddActor("PISTOL_CHARACTER ", 13, 23);
        rxPistol.m_xAttachments.push_back(std::make_unique<Tolva_Cutscene_Attachment>(Tolva_Cutscene_Attachment::KIND_HIERARCHY));
        rxPistol.m_xAttachments.back()->m_xName = Tolva_String("HELMET");
        AddActor("Messenger_Character", 14, 24);
        m_xCutscene.Initialise(false);
        EXPECT_EQ(m_xGame.m_fNearClip, 0.1f);
        for (unsigned int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(m_xCutscene.m_auFirstSkins[i], rxCase.auFirst[i]) << i;
            EXPECT_EQ(m_xCutscene.m_auSecondSkins[i], rxCase.auSecond[i]) << i;
            EXPECT_EQ(m_xCutscene.m_auHelmetSkins[i], rxCase.auHelmet[i]) << i;
        }
        // The pistol character (index 2) wears entry 2.
        rxPistol.Initialise();
        EXPECT_EQ(rxPistol.GetSkinHash(0), rxCase.auFirst[2]);
        // A helmet of 0 means there is nothing to override, so with two players the flag stays
        // off, while with four the attachment gets 302.
        EXPECT_EQ(rxPistol.m_xAttachments[0]->m_bSkinOverride, rxCase.auHelmet[2] != 0);
        EXPECT_EQ(rxPistol.m_xAttachments[0]->m_uSkinOverrideHash, rxCase.auHelmet[2]);
    }
    // The cutscene still plays from the case before: starting it again finishes it first.
    EXPECT_EQ(m_xPlayback.m_xCalls, (std::vector<std::string>{"engine finish", "engine initialise"}));
}

// A replaced guid naming a player's info hides that player's actor, on
// server and client; a client hide that finds nothing waits to be retried.
TEST_F(ZT_CutscenePlayTest, HidingTheReplacedEntity)
{
    struct Case
    {
        bool bServer;
        bool bPlayerInfo;
        bool bObject;
        bool bShow;
        unsigned int uHiddenGuid;  // 0: none
        bool bPending;
    };
    // Guid 50 is the one replaced. When a player info has that guid the hide goes to its actor 77,
    // otherwise to object 50 itself. With no object to hide, only the client's hide becomes
    // pending: the server's does not, and neither does a request to show.
    Case const axCases[] = {
        {true, true, true, false, 77, false},  {false, true, true, false, 77, false},
        {false, false, true, false, 50, false}, {false, true, false, false, 0, true},
        {true, true, false, false, 0, false},  {false, true, false, true, 0, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(&rxCase - axCases);
        m_xGame = zt_cutscene_play_test::Game();
        m_xPlayback.m_bServer = rxCase.bServer;
        if (rxCase.bPlayerInfo)
            m_xGame.m_xPlayerInfos[{rxCase.bServer, 50}] = 77;
        // Both guids exist as objects, so hiding 77 proves the player info was followed and not
        // merely that 50 was missing.
        if (rxCase.bObject)
            m_xGame.m_xObjects = {{rxCase.bServer, 50}, {rxCase.bServer, 77}};
        ZT_Cutscene_Event_StopReplacing xEvent;
        xEvent.m_bShow = rxCase.bShow;
        ZT_ClientCutscene_Actor_Hierarchy xActor(&m_xCutscene);
        xActor.m_uEntityToReplaceGuid = 50;
        xEvent.m_pxFirstActor = &xActor;
        xEvent.Trigger(&m_xCutscene);
        // The whole map is compared, so a hide that also reached guid 50 or the other side would
        // fail the test.
        if (rxCase.uHiddenGuid)
            EXPECT_EQ(m_xGame.m_xHidden, (std::map<std::pair<bool, unsigned int>, bool>{{{rxCase.bServer, rxCase.uHiddenGuid}, true}}));
        else
            EXPECT_TRUE(m_xGame.m_xHidden.empty());
        EXPECT_EQ(xActor.m_bHidePending, rxCase.bPending);
    }
    // The default show flag shows the entity again; 999 replaces nothing.
    ZT_ClientCutscene_Actor_Hierarchy xActor(&m_xCutscene);
    xActor.m_uEntityToReplaceGuid = 77;
    // The last case left the playback on the client side, so the object is entered as a client
    // one. Guid 77 names no player info and is therefore used as it is.
    m_xGame.m_xObjects = {{false, 77}};
    ZT_Cutscene_Event_StopReplacing xShow;
    xShow.m_pxFirstActor = &xActor;
    xShow.Trigger(&m_xCutscene);
    EXPECT_FALSE(m_xGame.m_xHidden.at({false, 77}));
    xActor.m_uEntityToReplaceGuid = Tolva_Cutscene_Actor::kuNoEntityToReplace;
    // Set by hand so the check below proves the call clears a pending hide, not just that it never
    // starts one.
    xActor.m_bHidePending = true;
    xActor.HideEntityToReplace(true);
    EXPECT_FALSE(xActor.m_bHidePending);
}

// The menu's pause stops the sound track in single player only; streaming
// stops it in any game.
TEST_F(ZT_CutscenePlayTest, SoundTrackPausesWithTheGame)
{
    struct Case
    {
        bool bSingle;
        bool bStreaming;
        std::vector<std::string> xCalls;
    };
    // The second case has the menu asking for a pause in a game with more players and expects no
    // call at all. The third adds streaming to the same state, so streaming alone accounts for its
    // pause.
    Case const axCases[] = {
        {true, false, {"pause", "unpause"}},
        {false, false, {}},
        {false, true, {"pause", "unpause"}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(&rxCase - axCases);
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSingle;
        m_xPlayback.m_xCalls.clear();
        m_xGame.m_bMenuPause = true;
        m_xPlayback.m_bStreaming = rxCase.bStreaming;
        m_xCutscene.Update(0.1f);
        m_xCutscene.Update(0.1f);  // no change: no further call
        // Both reasons are dropped before the last update, so the voice resumes and each case
        // hands the next one a cutscene that is not paused. The voice is resumed with an unpause;
        // it is not started again.
        m_xGame.m_bMenuPause = false;
        m_xPlayback.m_bStreaming = false;
        m_xCutscene.Update(0.1f);
        EXPECT_EQ(m_xPlayback.m_xCalls, rxCase.xCalls);
    }
}

// Finishing: actors the cutscene deactivated come back, the final campaign
// cutscene's host flag drops, and the reporting mission reports its kill.
TEST_F(ZT_CutscenePlayTest, FinishRestoresActorsAndReports)
{
    ZT_Settings::s_bIsSinglePlayer = false;
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    ZT_Settings::SetBaseMissionHashID(0x37D74934u);
    ZT_Cutscene xKill{Tolva_String("kill")};
    // The kill is reported for this name hash together with the mission set above. m_xCutscene,
    // finished at the end under the same mission, has another name and adds no report.
    xKill.m_uNameHash = 0xBD888EF3u;
    xKill.m_bFinalCampaignCutscene = true;
    // One event is enough to show that Finish goes through the events: it accounts for the single
    // clear 2 expected before the engine's own finish.
    xKill.m_xEvents.emplace_back(new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_FADE));
    xKill.Initialise(false);
    EXPECT_TRUE(ZT_Game_Core::IsHostInFinalCampaignCutscene());
    m_xPlayback.m_bCamera = false;
    m_xGame.m_xActorActive = {false, true, false, false};
    // The state sits in the bits from 20 up. Actor 0 is inactive with state 2 and is the only one
    // restored. Actor 1 has state 2 but is already active, and actors 2 and 3 are in states 1 and
    // 3. State 3 also has bit 21 set, so testing that bit alone instead of comparing the state
    // would wrongly wake actor 3.
    m_xGame.m_xActorStates = {2u << 20, 2u << 20, 1u << 20, (3u << 20) | 5u};
    xKill.Finish();
    EXPECT_FALSE(ZT_Game_Core::IsHostInFinalCampaignCutscene());
    EXPECT_EQ(m_xGame.m_xActivated, std::vector<unsigned int>{0});
    EXPECT_EQ(m_xGame.m_xActorStates, (std::vector<uint32_t>{0, 2u << 20, 1u << 20, (3u << 20) | 5u}));
    EXPECT_EQ(m_xGame.m_xReports, std::vector<std::string>{"1 TargetKill VentKill2"});
    // The order matters here: the event's flags are cleared before the engine finishes the
    // cutscene.
    EXPECT_EQ(m_xPlayback.m_xCalls, (std::vector<std::string>{"engine initialise", "clear 2", "engine finish"}));
    // Another cutscene of the mission reports nothing.
    m_xCutscene.Finish();
    EXPECT_EQ(m_xGame.m_xReports.size(), 1u);
}

// X-ray: a version 0 record with its flag set drives the inner sphere and
// hides no skin; a muscle layer hides and restores its slot.
// The hierarchy actor's own project data carry the x-ray by default: made
// on request, drawn as the animation's custom renderer while active, taken
// off when removed; an animation no actor has gets none; an actor that goes
// leaves no renderer behind.
TEST_F(ZT_CutscenePlayTest, TheActorsProjectDataCarryTheXRay)
{
    ZT_ClientCutscene_Actor_Hierarchy& rxActor = AddActor("Victim");
    Tolva_Animation& rxAnimation = AnimationOf(rxActor);
    // The calls below name the base class explicitly, which bypasses Game's overrides and runs the
    // default implementations on the same object. Without the qualification the test would only
    // exercise the fake's maps.
    ZT_Cutscene_Neighbours& rxDefaults = m_xGame;
    rxActor.Initialise();
    ZT_Animation_ProjectData& rxData = rxActor.GetProjectData();
    EXPECT_EQ(&rxAnimation, rxData.GetAnimation());
    EXPECT_EQ(&rxData, ZT_ClientCutscene_Actor_Hierarchy::FindProjectData(rxAnimation));
    EXPECT_EQ(nullptr, rxDefaults.ZT_Cutscene_Neighbours::GetMeshRenderEffect(rxAnimation, false));
    ZT_MeshRenderEffect* const pxEffect = rxDefaults.ZT_Cutscene_Neighbours::GetMeshRenderEffect(rxAnimation, true);
    ASSERT_NE(nullptr, pxEffect);
    EXPECT_EQ(ZT_MESHRENDEREFFECT_TYPE_XRAY, pxEffect->GetType());
    EXPECT_EQ(pxEffect, rxData.GetMeshRenderEffect());
    pxEffect->SetInUse(true);
    EXPECT_TRUE(rxDefaults.ZT_Cutscene_Neighbours::HasActiveCustomRender(rxAnimation));
    rxDefaults.ZT_Cutscene_Neighbours::SetProjectDataRenders(rxAnimation, true);
    EXPECT_EQ(&rxData, rxAnimation.GetCustomRenderer());
    rxActor.Update(0.0f);
    EXPECT_EQ(&rxData, rxAnimation.GetCustomRenderer()) << "kept while active";
    rxDefaults.ZT_Cutscene_Neighbours::RemoveMeshRenderEffect(rxAnimation, ZT_MESHRENDEREFFECT_TYPE_XRAY);
    EXPECT_EQ(nullptr, rxData.GetMeshRenderEffect());
    EXPECT_FALSE(rxDefaults.ZT_Cutscene_Neighbours::HasActiveCustomRender(rxAnimation));
    // The renderer is checked after the actor's next update and not straight after the removal, so
    // the update is the point by which an unused renderer must be gone.
    rxActor.Update(0.0f);
    EXPECT_EQ(nullptr, rxAnimation.GetCustomRenderer());

    // This animation belongs to no actor, so there are no project data to hold an effect or to
    // draw it, even when creation is asked for.
    Tolva_Animation xStranger;
    EXPECT_EQ(nullptr, rxDefaults.ZT_Cutscene_Neighbours::GetMeshRenderEffect(xStranger, true));
    rxDefaults.ZT_Cutscene_Neighbours::SetProjectDataRenders(xStranger, true);
    EXPECT_EQ(nullptr, xStranger.GetCustomRenderer());

    // The renderer is put back on so that destroying the actor has something to take off.
    rxDefaults.ZT_Cutscene_Neighbours::SetProjectDataRenders(rxAnimation, true);
    // The count covers all live hierarchy actors in the process, so it is compared with its
    // earlier value and not with a fixed number.
    unsigned int const uLive = ZT_ClientCutscene_Actor_Hierarchy::GetLiveActorCount();
    // This destroys the actor and its project data, so rxActor and rxData must not be used from
    // here on. The animation belongs to the fixture and can still be asked.
    m_xCutscene.m_xActors.clear();
    EXPECT_EQ(uLive - 1, ZT_ClientCutscene_Actor_Hierarchy::GetLiveActorCount());
    EXPECT_EQ(nullptr, rxAnimation.GetCustomRenderer());
    EXPECT_EQ(nullptr, ZT_ClientCutscene_Actor_Hierarchy::FindProjectData(rxAnimation));
}

TEST_F(ZT_CutscenePlayTest, XRayDrivesItsLayer)
{
    ZT_ClientCutscene_Actor_Hierarchy& rxActor = AddActor("Victim");
    Tolva_Animation& rxAnimation = AnimationOf(rxActor);
    // Slot 3 starts with a known hash so the test can tell a slot left alone from one hidden and
    // restored.
    m_xGame.SetSkinSlotHash(rxAnimation, 3, 0xAB);
    Tolva_Chunk_Memory_Stream xOut(256u);
    // The type of each literal decides what is written, so the values must keep both the order and
    // the types that ReadFromChunkStream takes them in.
    xOut << 0 << "Victim" << -1 << "" << 0 << 0u << 0 << 0 << 0u << 1.0f << 2.0f << 4.0f << true;
    // The position is the number of bytes written, so the input ends with the record and not with
    // the 256-byte buffer.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    ZT_Cutscene_Event_Xray xInner;
    ASSERT_TRUE(xInner.ReadFromChunkStream(xIn, 14, m_xCutscene));
    xInner.m_pxFirstActor = &rxActor;
    xInner.m_uMarkerA = 2;
    xInner.m_uMarkerB = 6;
    xInner.m_pxInterpolationCurve = std::make_unique<Tolva_Graph<float>>(2u, 0.0f, 1.0f, 0.0f, 1.0f);
    ZT_MeshRenderEffect_XRay::InitaliseValues(0x8017);   // a tank's kill camera before
    xInner.Initialise();
    // The x-ray looks through the kill cameras' override of the effects,
    // under the actor rig.
    EXPECT_EQ(Tolva_FSFX_System::GetCurrentOverride(), 0xD58C1FB1u);
    // The value set for the tank has been replaced, so nothing of an earlier kill camera carries
    // over into this x-ray.
    EXPECT_EQ(ZT_MeshRenderEffect_XRay::GetVictimClassification(), 0x8001u);
    ZT_MeshRenderEffect_XRay* const pxEffect = m_xGame.XRay(rxAnimation);
    ASSERT_NE(pxEffect, nullptr);
    EXPECT_TRUE(pxEffect->IsInUse());
    // Initialise puts the effect in use but leaves the sphere closed; only Trigger opens it.
    EXPECT_EQ(pxEffect->GetInnerSphereScale(), 0.0f);
    m_xPlayback.m_fTime = 1.0f;  // a quarter of the way
    xInner.Trigger(&m_xCutscene);
    EXPECT_TRUE(pxEffect->IsInnerEnabled());
    EXPECT_EQ(pxEffect->GetInnerSphereScale(), 1.0f);
    // A quarter of the way along a straight 0 to 1 curve gives 0.25, and 2 + (6 - 2) * 0.25 = 3.
    // The main sphere checked next stays at 0, because this event moves the inner one alone.
    EXPECT_EQ(pxEffect->GetInnerPosition(), Tolva_Vector_3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(pxEffect->GetSphereScale(), 0.0f);
    EXPECT_EQ(m_xGame.GetSkinSlotHash(rxAnimation, 3), 0xABu);
    // Layer 1: slot 3 is hidden until the trigger; the shared muscle scale moves.
    ZT_Cutscene_Event_Xray xMuscle;
    xMuscle.m_pxFirstActor = &rxActor;
    xMuscle.m_iLayer = 1;
    xMuscle.m_fDuration = 2.0f;
    xMuscle.m_fScale = 0.5f;
    xMuscle.m_uMarkerA = 1;
    xMuscle.m_uMarkerB = 1;
    xMuscle.Initialise();
    // The event has to remember 0xAB when it hides the slot, since the trigger puts the same hash
    // back.
    EXPECT_EQ(m_xGame.GetSkinSlotHash(rxAnimation, 3), 0u);
    xMuscle.Trigger(&m_xCutscene);
    EXPECT_EQ(m_xGame.GetSkinSlotHash(rxAnimation, 3), 0xABu);
    // No radius curve is set, so m_fScale arrives as it is.
    EXPECT_EQ(ZT_MeshRenderEffect_XRay::GetSharedMuscleSphereScale(), 0.5f);
    // Both events drive the one effect of this animation, so finishing the muscle event removes it
    // although xInner never finished, and pxEffect is dangling afterwards. The muscle scale is
    // shared by all x-rays and has to return to 0 separately.
    xMuscle.Finish();
    EXPECT_EQ(m_xGame.XRay(rxAnimation), nullptr);
    EXPECT_EQ(ZT_MeshRenderEffect_XRay::GetSharedMuscleSphereScale(), 0.0f);
}

// Past start + duration the values stop changing but the effect stays until
// Finish; a zero duration drives its end values once, never NaN.
TEST_F(ZT_CutscenePlayTest, XRayFreezesAfterItsDuration)
{
    struct Case
    {
        float fDuration;
        float fFirstTime;
        float fExpected;
    };
    // Radius curve 0 -> 2 over t; start time 1.
    Case const axCases[] = {{2.0f, 2.0f, 1.0f}, {0.0f, 1.0f, 2.0f}};
    // In the first case time 2 is halfway through 1 to 3, so the curve gives 1. At time 10 it must
    // still be 1: the value freezes where it last was and does not jump to the end value 2. In the
    // second case the elapsed fraction would be 0 / 0, so the end value 2 is used directly.
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fDuration);
        m_xCutscene.m_xActors.clear();
        ZT_ClientCutscene_Actor_Hierarchy& rxActor = AddActor("Victim");
        ZT_Cutscene_Event_Xray xEvent;
        xEvent.m_pxFirstActor = &rxActor;
        xEvent.m_fTime = 1.0f;
        xEvent.m_fDuration = rxCase.fDuration;
        xEvent.m_uMarkerA = 1;
        xEvent.m_uMarkerB = 3;
        xEvent.m_pxRadiusCurve = std::make_unique<Tolva_Graph<float>>(2u, 0.0f, 2.0f, 0.0f, 1.0f);
        xEvent.Initialise();
        m_xPlayback.m_fTime = rxCase.fFirstTime;
        xEvent.Trigger(&m_xCutscene);
        ZT_MeshRenderEffect_XRay* const pxEffect = m_xGame.XRay(AnimationOf(rxActor));
        ASSERT_NE(pxEffect, nullptr);
        EXPECT_FLOAT_EQ(pxEffect->GetSphereScale(), rxCase.fExpected);
        m_xPlayback.m_fTime = 10.0f;
        xEvent.UpdateAfterTrigger(&m_xCutscene);
        EXPECT_FLOAT_EQ(pxEffect->GetSphereScale(), rxCase.fExpected);
        // The same pointer shows that the effect was neither removed nor made again when the
        // duration ran out.
        EXPECT_EQ(m_xGame.XRay(AnimationOf(rxActor)), pxEffect);
        xEvent.Finish();
        EXPECT_EQ(m_xGame.XRay(AnimationOf(rxActor)), nullptr);
    }
}

// Attach puts the actor's animation into the target's x-ray list; detach
// takes it out; detaching a never attached actor does nothing; an owner that
// goes first or an effect made again leaves no stale index behind.
TEST_F(ZT_CutscenePlayTest, AttachAndDetachKeepTheListSound)
{
    ZT_ClientCutscene_Actor_Hierarchy& rxVictim = AddActor("Victim");
    ZT_ClientCutscene_Actor_Hierarchy& rxGun = AddActor("Gun");
    Tolva_Animation& rxGunAnimation = AnimationOf(rxGun);
    m_xGame.GetMeshRenderEffect(AnimationOf(rxVictim), true);
    ZT_MeshRenderEffect_XRay* pxEffect = m_xGame.XRay(AnimationOf(rxVictim));

    ZT_Cutscene_Event_DetachFromXRay xDetach;
    xDetach.m_pxFirstActor = &rxGun;
    // The gun has no owner yet, so this runs the detach with no list to search.
    xDetach.Trigger(&m_xCutscene);
    EXPECT_EQ(rxGun.GetXRayOwner(), nullptr);

    ZT_Cutscene_Event_AttachToXRay xAttach;
    xAttach.m_pxFirstActor = &rxGun;
    xAttach.m_pxTarget = &rxVictim;
    xAttach.Trigger(&m_xCutscene);
    ASSERT_EQ(pxEffect->GetAttachedAnimations().GetCount(), 1u);
    EXPECT_EQ(pxEffect->GetAttachedAnimations()[0], &rxGunAnimation);
    EXPECT_EQ(rxGun.GetXRayOwner(), &rxVictim);
    xDetach.Trigger(&m_xCutscene);
    // Detaching empties the entry but keeps its place, so the indices other attached actors hold
    // into the list stay right.
    EXPECT_EQ(pxEffect->GetAttachedAnimations()[0], nullptr);
    EXPECT_EQ(rxGun.GetXRayOwner(), nullptr);

    // The effect is made again with a shorter list: the old index is past it.
    xAttach.Trigger(&m_xCutscene);
    xAttach.Trigger(&m_xCutscene);
    // Attaching appends and does not reuse emptied places: entry 0 is the one cleared above, the
    // two attaches take 1 and 2, and the actor keeps the latest index.
    EXPECT_EQ(rxGun.GetXRayIndex(), 2u);
    m_xGame.RemoveMeshRenderEffect(AnimationOf(rxVictim), 1);
    // Removing the effect destroyed the old one, so the pointer has to be fetched again before
    // use.
    pxEffect = static_cast<ZT_MeshRenderEffect_XRay*>(m_xGame.GetMeshRenderEffect(AnimationOf(rxVictim), true));
    // The new list has one entry that belongs to someone else. The gun still holds index 2, so
    // Finish must check the index against the list before clearing anything, and entry 0 has to
    // survive.
    pxEffect->AddAttachedAnimation(&AnimationOf(rxVictim));
    xAttach.Finish();
    EXPECT_EQ(pxEffect->GetAttachedAnimations()[0], &AnimationOf(rxVictim));
    EXPECT_EQ(rxGun.GetXRayOwner(), nullptr);

    // The owner goes first: the attached actor forgets it and its own
    // destruction touches nothing.
    xAttach.Trigger(&m_xCutscene);
    EXPECT_EQ(rxGun.GetXRayOwner(), &rxVictim);
    // The victim was added first, so it is the one erased. The gun's reference stays valid because
    // the container moves pointers, not actors.
    m_xCutscene.m_xActors.erase(m_xCutscene.m_xActors.begin());
    EXPECT_EQ(rxGun.GetXRayOwner(), nullptr);
    m_xCutscene.m_xActors.clear();
}

// The default neighbours substitute the hat through the item store: a rule
// matching the character's body names the hat, another body gets none, and
// without the item type there is no answer.
TEST(ZT_CutsceneDefaults, TheHatComesFromTheItemStore)
{
    using tolva_testblueprints::Add;
    using tolva_testblueprints::Set;
    constexpr unsigned int kuHatItem = 0xDA016877u, kuBody = 0xB0D1u, kuHat = 0xA3330001u;
    ZT_Cutscene_Neighbours const xDefaults;
    // The two contexts differ in their body hash alone, so a different answer can come only from
    // the rule's match.
    ZT_SubstitutionContext_NoInventory const xMatching(0, kuBody, nullptr, true, 7);
    ZT_SubstitutionContext_NoInventory const xOther(0, 0xB0D2u, nullptr, true, 7);
    unsigned int uHat = 5;
    // Asked before the item blueprint exists, so the answer is false. Below, true with hat 0 means
    // something else: the item type is there but no rule matched.
    EXPECT_FALSE(xDefaults.SubstituteItemType(kuHatItem, xMatching, uHat));
    Tolva_Blueprint& rxItem = Add(ZT_ItemTypeStore::kuItemBlueprintType, kuHatItem);
    Set(rxItem, ZT_ItemTypeStore::kuPublishedHash, true);
    Set(rxItem, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_SUBSTITUTED));
    // Keys are built by extending a hash with text: the rules key plus 00 names the first rule,
    // and each field of the rule extends that result in turn.
    unsigned int const uRule = Tolva_ConcatenateHashID(ZT_SubstitutedType::kuRulesHash, "00");
    Set(rxItem, uRule, 0x1u);
    Set(rxItem, Tolva_ConcatenateHashID(uRule, ".RuleType"), 0x10);
    Set(rxItem, Tolva_ConcatenateHashID(uRule, ".MatchBodyHashID"), kuBody);
    Set(rxItem, Tolva_ConcatenateHashID(uRule, ".ReplaceType"), kuHat);
    // The store is filled from the blueprints here, so the values above have to be set before this
    // call.
    ZT_ItemTypeStore::InitialiseStatic();

    ASSERT_TRUE(xDefaults.SubstituteItemType(kuHatItem, xMatching, uHat));
    EXPECT_EQ(kuHat, uHat);
    ASSERT_TRUE(xDefaults.SubstituteItemType(kuHatItem, xOther, uHat));
    EXPECT_EQ(0u, uHat);
    // This test does not use the fixture and has to clean up after itself: the store is shut down
    // before the blueprints it was built from are reset.
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint_System::Reset();
}
