// Tags, the tagging system, its tag message and its silhouette pass, over a
// recording fake of the world.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_ReconNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientSnuffBox_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Awareness_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopeAid_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopePages.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_FocusInfoHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
typedef ZT_Actor_Tagging_System System;
typedef ZT_Tagging_Neighbours::Target Target;
typedef ZT_Message_Tag_Complete Msg;

// The tests build further targets as kuSoldier + n and in blocks from 11140, 11150 and 11170, so a
// new constant must keep clear of the guids a test adds. One guid used for two targets would
// overwrite the first entry in the fake's map.
constexpr unsigned int kuPlayer = 11120;
constexpr unsigned int kuPlayerActor = 11121;
constexpr unsigned int kuOtherPlayer = 11122;
constexpr unsigned int kuSoldier = 11130;
// Both sound values equal the property hashes they are stored under in WithSoundBlueprint. The
// sound tests count them in Fake::auSounds.
constexpr unsigned int kuDeadSound = 0xA8823F62u;
constexpr unsigned int kuNewSound = 0x8A2725CEu;

// Rendering is stubbed out, while the parameter state of the base class stays real. That lets a
// test read GetValue, GetMode and GetWeight after a pass without drawing anything.
class FakeEffect : public ZT_MeshRenderEffect_Silhouette
{
public:
    void Render(Tolva_Animation const&, unsigned int, unsigned int) const override {}
};

// Stands in for the world behind the tagging code. Tests write the answers straight into its
// public fields, and the overrides either read those fields or append what they were asked to do
// to a vector. Nothing here advances by itself: time moves by fStep per update and fServerTime
// stays where a test puts it.
class Fake : public ZT_Tagging_Neighbours
{
public:
    // A std::map keeps references to its elements valid while others are inserted, so the Target&
    // returned by Add may be held and changed later. Erasing an entry is how a test makes a target
    // vanish from the world.
    std::map<unsigned int, Target> xTargets;
    std::map<std::pair<unsigned int, unsigned int>, bool> xFlags;
    LocalPlayer xLocal;
    Game xGame;
    float fStep = 0.1f;
    bool bBlueprints = false;
    std::vector<unsigned int> auSounds;
    std::vector<unsigned int> auPrompts;
    std::vector<Msg> axSent;
    bool bLOSHit = false;
    LOSResult xLOS;
    std::set<unsigned int> xEffects;
    // Effect ids count up from 1, so this fake does not hand out 0 as the id of a created effect.
    unsigned int uNextEffect = 1;
    std::vector<float> afEffectScales;
    unsigned int uSilhouetteEffects = 0;
    FakeEffect xEffect;

    // The defaults describe a player actor who is looking through binoculars with a camera. With
    // these set, a test needs just Aim and a change of fTagControl to tag something, and a test
    // about another condition can switch off a single field.
    Fake()
    {
        xLocal.bActor = true;
        xLocal.uActor = kuPlayerActor;
        xLocal.bBinocularsMenuOpen = true;
        xLocal.bCamera = true;
        xLocal.bAimingState3 = true;
        xLocal.bCategoryBinoculars = true;
        xLocal.bAimingThroughBins = true;
    }
    // Adding a guid again replaces its entry with a default target before the kind is set, so
    // health, position and radius from an earlier use do not linger. The silhouette test relies on
    // this when it adds the same guids for each case. Targets start hostile; a friendly one is
    // made through the returned reference.
    Target& Add(unsigned int uGuid, Target::Kind eKind)
    {
        Target& rx = xTargets[uGuid];
        rx = Target();
        rx.eKind = eKind;
        rx.bHostile = true;
        return rx;
    }
    // Sets the hit and its guid but leaves the rest of xLOS alone, so a distance put there by the
    // test survives a change of aim.
    void Aim(unsigned int uGuid)
    {
        bLOSHit = true;
        xLOS.uGuid = uGuid;
    }
    // Looks up with find instead of operator[], so asking about a flag does not create an entry. A
    // flag that was not set reads as false. Unlike GetFlag, it still reports the stored value
    // after the target has been erased.
    bool Flag(unsigned int uGuid, unsigned int uHash) const
    {
        auto it = xFlags.find({uGuid, uHash});
        return it != xFlags.end() && it->second;
    }
    unsigned int Count(std::vector<unsigned int> const& rau, unsigned int u) const
    {
        unsigned int n = 0;
        for (unsigned int x : rau)
            n += x == u;
        return n;
    }

    using ZT_Tagging_Neighbours::FindTarget;
    // The using-declaration above keeps the base class's overloads of this name visible, which
    // this override alone would hide. The pointer refers into xTargets and stays valid until that
    // entry is erased.
    Target const* FindTarget(unsigned int uGuid) override
    {
        auto it = xTargets.find(uGuid);
        return it == xTargets.end() ? nullptr : &it->second;
    }
    unsigned int uFactBatches = 0;
    // Counts calls, not guids, which is how the batch test tells one request for five targets from
    // five requests. A guid without a target reaches FactsFrom as null, so its slot in pxOut is
    // still handled and the results stay lined up with puGuids.
    void GatherTagFacts(unsigned int const* puGuids, unsigned int uCount, TagFacts* pxOut) override
    {
        ++uFactBatches;
        for (unsigned int u = 0; u < uCount; ++u)
            FactsFrom(FindTarget(puGuids[u]), pxOut[u]);
    }
    // Silhouettes: each guid's boxes (an animation each), the view, the
    // killer and team-mates; what was asked for and drawn.
    struct Box
    {
        Tolva_Vector_3 xCentre, xExtents;
    };
    std::map<unsigned int, std::vector<Box>> xBoxes;
    // Each animation has its own allocation, so its address stays the same when this vector grows.
    // The draw records and xAnimationOwners both hold those raw addresses.
    std::vector<std::unique_ptr<Tolva_Animation>> apxAnimations;
    // A draw record carries an animation pointer and no guid. This map leads back from the pointer
    // to the guid, so that auDrawn can be compared with the expected targets.
    std::map<Tolva_Animation const*, unsigned int> xAnimationOwners;
    bool bView = false;
    // The tests use 999 as the guid for no target: here it means no killer, and in the focus
    // messages it marks a stop.
    unsigned int uKiller = 999;
    std::vector<unsigned int> auMates;
    bool bSpecialCamera = false;
    std::vector<unsigned int> auListed;
    std::vector<unsigned int> auDrawn;
    std::vector<unsigned int> auDrawnColours;
    unsigned int uDrawBatches = 0;
    void AddBox(unsigned int uGuid, Tolva_Vector_3 const& rxCentre)
    {
        xBoxes[uGuid].push_back({rxCentre, Tolva_Vector_3(1, 1, 1)});
    }
    // A point p is inside when n . p <= d holds for each plane. The last plane has normal (0, 0,
    // -1) and distance 0, so it demands -z <= 0, meaning z of 0 or more. The arrays are filled
    // even when bView is false; the return value alone says whether there is a view.
    bool GetViewPlanes(Tolva_Vector_3 (&axNormals)[5], float (&afDistances)[5]) override
    {
        // 10 m each side of the origin (x, y) and in front (z 0 up).
        Tolva_Vector_3 const axN[5] = {Tolva_Vector_3(1, 0, 0), Tolva_Vector_3(-1, 0, 0), Tolva_Vector_3(0, 1, 0), Tolva_Vector_3(0, -1, 0),
                                       Tolva_Vector_3(0, 0, -1)};
        for (unsigned int u = 0; u < 5; ++u)
        {
            axNormals[u] = axN[u];
            afDistances[u] = u < 4 ? 10.0f : 0.0f;
        }
        return bView;
    }
    unsigned int GetShownKiller() override { return uKiller; }
    void ListIncapacitatedTeamMates(std::vector<unsigned int>& rxOut) override { rxOut = auMates; }
    bool IsSpecialCameraActive() override { return bSpecialCamera; }
    // Records each request in order, then appends one draw per box to rxOut without clearing it. A
    // guid without boxes is still listed but yields no draw; operator[] merely leaves an empty
    // vector for it. An object with two boxes yields two draws of the same colour, which the
    // caller can cull separately.
    void ListSilhouettes(SilhouetteRequest const* pxRequests, unsigned int uCount, std::vector<SilhouetteDraw>& rxOut) override
    {
        for (unsigned int u = 0; u < uCount; ++u)
        {
            auListed.push_back(pxRequests[u].uGuid);
            for (Box const& rxBox : xBoxes[pxRequests[u].uGuid])
            {
                apxAnimations.push_back(std::make_unique<Tolva_Animation>());
                xAnimationOwners[apxAnimations.back().get()] = pxRequests[u].uGuid;
                rxOut.push_back({apxAnimations.back().get(), rxBox.xCentre, rxBox.xExtents, pxRequests[u].uColour});
            }
        }
    }
    // Records the batch first and then calls the base implementation, so the shared drawing code
    // still runs over the effect it is given. The owner lookup expects animations that
    // ListSilhouettes made; an unknown pointer would be recorded as guid 0.
    void DrawSilhouettes(ZT_MeshRenderEffect_Silhouette& rxEffect, SilhouetteDraw const* pxDraws, unsigned int uCount) override
    {
        ++uDrawBatches;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            auDrawn.push_back(xAnimationOwners[pxDraws[u].pxAnimation]);
            auDrawnColours.push_back(pxDraws[u].uColour);
        }
        ZT_Tagging_Neighbours::DrawSilhouettes(rxEffect, pxDraws, uCount);
    }
    // The map is ordered by key, so actors come out by rising guid whatever order the test added
    // them in. Targets of other kinds are left out.
    void ListActors(std::vector<unsigned int>& rxOut) override
    {
        rxOut.clear();
        for (auto const& [uGuid, xTarget] : xTargets)
            if (xTarget.eKind == Target::Kind::Actor)
                rxOut.push_back(uGuid);
    }
    // A flag belongs to a living entry: once the target is erased this answers false, and SetFlag
    // ignores guids that are not in xTargets. A test can therefore not see a flag appear on
    // something that does not exist.
    bool GetFlag(unsigned int uGuid, unsigned int uHash) override { return xTargets.count(uGuid) && Flag(uGuid, uHash); }
    void SetFlag(unsigned int uGuid, unsigned int uHash, bool b) override
    {
        if (xTargets.count(uGuid))
            xFlags[{uGuid, uHash}] = b;
    }
    LocalPlayer GetLocalPlayer() override { return xLocal; }
    // The position is written even when there is no local actor, so the return value has to be
    // checked before it is used.
    bool GetLocalActorPosition(Tolva_Vector_3& rxOut) override
    {
        rxOut = xLocal.xPosition;
        return xLocal.bActor;
    }
    Game GetGame() override { return xGame; }
    float GetGameTimeStep() override { return fStep; }
    // Blueprints stay hidden until a test sets bBlueprints, so adding one through the test helper
    // has no effect seen through this class by itself. With the switch off each lookup gives null
    // and the code under test falls back to its own defaults.
    Tolva_Blueprint const* FindBlueprint(unsigned int uType, unsigned int uHash) override
    {
        return bBlueprints ? ZT_Tagging_Neighbours::FindBlueprint(uType, uHash) : nullptr;
    }
    void PlaySound(unsigned int uHash) override { auSounds.push_back(uHash); }
    unsigned int CreateEffect(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int, float fScale) override
    {
        afEffectScales.push_back(fScale);
        xEffects.insert(uNextEffect);
        return uNextEffect++;
    }
    bool EffectExists(unsigned int u) override { return xEffects.count(u) != 0; }
    void DestroyEffect(unsigned int u, bool) override { xEffects.erase(u); }
    // The bytes go back through the real decoder as a message relayed by the server, with sender
    // 0. Each tag message sent in a test is thereby checked for its format, and axSent holds
    // decoded fields rather than raw bytes.
    void SendTagMessage(unsigned char const (&auc)[36]) override
    {
        Msg x;
        EXPECT_TRUE(x.Decode(auc, 36, 0, true));
        axSent.push_back(x);
    }
    void QueuePrompt(unsigned int u) override { auPrompts.push_back(u); }
    // The result is copied out before the hit is reported, so a miss still delivers a distance.
    // The reticle test depends on that. The flags are checked on each call, so a change of the
    // sight's collision mask shows up in the tests that aim.
    bool TestTaggingLOS(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int, unsigned int uFlags, LOSResult& rxOut) override
    {
        EXPECT_EQ(uFlags, 0x1008u);
        rxOut = xLOS;
        return bLOSHit;
    }
    // One recorded focus message. The payload is copied, since the sender's buffer need not
    // outlive the call.
    struct FocusSent
    {
        unsigned short usId;
        unsigned int uAddress;
        std::vector<unsigned char> aucPayload;
        // Reads four bytes at a byte offset. memcpy avoids an unaligned read, and the caller must
        // keep uOffset + 4 within the payload. For a watcher message, offset 0 is the target and
        // offset 4 the watcher.
        unsigned int Word(unsigned int uOffset) const
        {
            unsigned int u = 0;
            std::memcpy(&u, aucPayload.data() + uOffset, 4);
            return u;
        }
    };
    std::vector<FocusSent> axFocusSent;
    std::map<unsigned int, float> xSkills;
    bool bServerHandler = false;
    float fServerTime = 0.0f;
    // An unknown watcher gives false together with a skill of 0, so the output is written on both
    // paths. The skill acts as seconds per line in the tests below.
    bool GetFocusSkill(unsigned int uWatcher, float& rfSkill) override
    {
        auto it = xSkills.find(uWatcher);
        rfSkill = it == xSkills.end() ? 0.0f : it->second;
        return it != xSkills.end();
    }
    void SendFocusMessage(unsigned short usId, unsigned int uAddress, unsigned int, void const* pPayload, unsigned int uSize) override
    {
        unsigned char const* puc = static_cast<unsigned char const*>(pPayload);
        axFocusSent.push_back({usId, uAddress, std::vector<unsigned char>(puc, puc + uSize)});
    }
    bool HasServerMessageHandler() override { return bServerHandler; }
    float GetServerTime() override { return fServerTime; }
    // Focus details and texts.
    std::map<unsigned int, FocusActor> xActors;
    std::map<unsigned int, FocusVehicle> xVehicles;
    std::map<unsigned int, FocusTrap> xTraps;
    std::map<std::pair<unsigned int, unsigned int>, std::wstring> xTexts;
    std::map<unsigned int, std::wstring> xPlayerNames;
    std::vector<unsigned int> auGenerated;
    unsigned int uListBoxCapacity = 20;
    // The details are separate from xTargets: a target can exist without an entry here. In that
    // case rxOut is left as the caller passed it and false is returned. The vehicle and trap
    // lookups follow the same rule.
    bool GetFocusActor(unsigned int uGuid, FocusActor& rxOut) override
    {
        auto it = xActors.find(uGuid);
        if (it != xActors.end())
            rxOut = it->second;
        return it != xActors.end();
    }
    bool GetFocusVehicle(unsigned int uGuid, FocusVehicle& rxOut) override
    {
        auto it = xVehicles.find(uGuid);
        if (it != xVehicles.end())
            rxOut = it->second;
        return it != xVehicles.end();
    }
    bool GetFocusTrap(unsigned int uGuid, FocusTrap& rxOut) override
    {
        auto it = xTraps.find(uGuid);
        if (it != xTraps.end())
            rxOut = it->second;
        return it != xTraps.end();
    }
    void GenerateCorpseItems(unsigned int uGuid, unsigned int) override { auGenerated.push_back(uGuid); }
    // wcsncpy writes no terminator when the name has uCapacity characters or more, so the caller
    // has to end its own buffer. An actor without a name returns false and leaves the buffer
    // untouched.
    bool GetPlayerName(unsigned int uActor, wchar_t* wszOut, unsigned int uCapacity) override
    {
        auto it = xPlayerNames.find(uActor);
        if (it == xPlayerNames.end())
            return false;
        std::wcsncpy(wszOut, it->second.c_str(), uCapacity);
        return true;
    }
    // Gives an empty string, not null, for a missing text. Page 0 counts as no text even if an
    // entry were stored for it, matching focus lines whose header page is 0. The pointer refers
    // into xTexts and lasts while that entry is unchanged.
    wchar_t const* GetText(unsigned int uPage, unsigned int uString) override
    {
        auto it = xTexts.find({uPage, uString});
        return uPage == 0 || it == xTexts.end() ? L"" : it->second.c_str();
    }
    unsigned int GetListBoxCapacity(unsigned int) override { return uListBoxCapacity; }
    // Hands out the address of a member, so the matching release has nothing to free. The counter
    // lets a test see whether a pass got far enough to ask for an effect.
    ZT_MeshRenderEffect_Silhouette* CreateSilhouetteEffect() override
    {
        ++uSilhouetteEffects;
        return &xEffect;
    }
    void ReleaseSilhouetteEffect(ZT_MeshRenderEffect_Silhouette*) override {}
};

// Installs a fresh Fake for each test and clears the static tagging state around it. A System made
// inside a test body is destroyed before TearDown runs, whereas one made with System::Create lasts
// until Test_Reset.
class Tagging : public ::testing::Test
{
protected:
    Fake m_xN;
    void SetUp() override
    {
        // The fake goes in before the reset and, in TearDown, comes out after it. Whatever the
        // reset asks of the neighbours then reaches an object that still exists.
        ZT_Tagging_Neighbours::Set(&m_xN);
        System::Test_Reset();
    }
    void TearDown() override
    {
        System::Test_Reset();
        ZT_Tagging_Neighbours::Set(nullptr);
        Tolva_Blueprint_System::Reset();
    }
    // Registers the two sounds under the tagging blueprint and makes blueprints visible. Both
    // tests that use it call it before constructing their System.
    void WithSoundBlueprint()
    {
        Tolva_Blueprint& rx = tolva_testblueprints::Add(Tolva_GetHashID("tagging"), Tolva_GetHashID("base"));
        tolva_testblueprints::Set(rx, 0xA8823F62u, kuDeadSound);
        tolva_testblueprints::Set(rx, 0x8A2725CEu, kuNewSound);
        m_xN.bBlueprints = true;
    }
    // Counts the one static tag list, which is shared by all owners and is not tied to a System
    // object.
    static unsigned int TagCount() { return ZT_Tag::GetList().GetCount(); }
};

TEST_F(Tagging, DeathSeenAsTheIntroEndsIsDeadWithoutSoundOrAnimationAndEndsWithItsLife)
{
    WithSoundBlueprint();
    System xSystem(kuPlayer);
    // The soldier is dead before the tag exists, so this covers a death that the tag did not
    // witness while it was alive.
    m_xN.Add(kuSoldier, Target::Kind::Actor).fHealth = 0.0f;
    xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);
    ZT_Tag* const pxTag = ZT_Tag::FindFirst(kuSoldier);
    ASSERT_NE(pxTag, nullptr);
    EXPECT_EQ(pxTag->GetKind(), ZT_Tag::kuKindActor);
    // Updates the tag directly rather than through the system, so that the tag cannot be deleted
    // in this pass and its state can still be read.
    pxTag->Update();
    EXPECT_EQ(pxTag->GetState(), ZT_Tag::ZT_TAG_STATE_DEAD);
    EXPECT_FALSE(pxTag->IsRemoveNow());
    EXPECT_EQ(m_xN.Count(m_xN.auSounds, kuDeadSound), 0u);
    // A life of 5 s less one step of 0.1 s gives 4.9.
    EXPECT_FLOAT_EQ(pxTag->GetRemainingTime(), 4.9f);   // no dead animation took over the life
    m_xN.fStep = 1.0f;
    // At 1 s per pass, 4.9 falls to -0.1 in the fifth pass, and a sixth leaves room for the
    // deletion. The loop ends as soon as the list is empty. From then on pxTag points at a deleted
    // tag and is not used again.
    for (int i = 0; i < 6 && TagCount() > 0; ++i)
        xSystem.Update();
    EXPECT_EQ(TagCount(), 0u);
    EXPECT_EQ(m_xN.Count(m_xN.auSounds, kuDeadSound), 0u);
}

TEST_F(Tagging, ATaggedActorDyingPlaysOneDeadSoundAndIsDeletedInThatPass)
{
    WithSoundBlueprint();
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor).xPosition = Tolva_Vector_3(3.0f, 4.0f, 0.0f);
    // The fifth argument is false here and true in the case above; with false the new-tag sound is
    // expected once, at the moment of tagging.
    xSystem.AddTag(kuSoldier, kuPlayer, false, true, false, false);
    EXPECT_EQ(m_xN.Count(m_xN.auSounds, kuNewSound), 1u);
    EXPECT_TRUE(m_xN.Flag(kuSoldier, ZT_Tag::kuIsTagged));
    ZT_Tag* const pxTag = ZT_Tag::FindFirst(kuSoldier);
    // The distance is filled in by an update pass, so a tag that has just been made still holds
    // the unmeasured value. After two passes it is sqrt(3 * 3 + 4 * 4) = 5 from the local player's
    // default position.
    EXPECT_EQ(pxTag->GetDistance(), ZT_Tag::kfUnmeasured);
    xSystem.Update();   // Initialise
    xSystem.Update();   // Alive
    EXPECT_EQ(pxTag->GetState(), ZT_Tag::ZT_TAG_STATE_ALIVE);
    EXPECT_FLOAT_EQ(pxTag->GetDistance(), 5.0f);
    m_xN.xTargets[kuSoldier].fHealth = 0.0f;
    // A state is requested in one pass and entered in the next, so the death takes two updates.
    // The tag is still listed after the first; the second plays the sound, clears the flag and
    // deletes the tag, leaving pxTag dangling.
    xSystem.Update();   // Dead requested
    EXPECT_EQ(TagCount(), 1u);
    xSystem.Update();   // Dead entered: confirmed, deleted
    EXPECT_EQ(TagCount(), 0u);
    EXPECT_EQ(m_xN.Count(m_xN.auSounds, kuDeadSound), 1u);
    EXPECT_FALSE(m_xN.Flag(kuSoldier, ZT_Tag::kuIsTagged));
}

TEST_F(Tagging, HoldingTheTagActionTagsOnceAndTheLimitDropsTheOldestOfAnyOwner)
{
    System xSystem(kuPlayer);
    m_xN.xLocal.uTaggingUpgrade = 2;
    EXPECT_EQ(xSystem.GetOwnerMaxTags(), 9u);   // 7 + 2
    // Nine tags fill the limit exactly, with owners alternating. Five belong to kuPlayer and four
    // to kuOtherPlayer, so kuPlayer alone is well below nine. That a tenth tag still pushes one
    // out shows that the limit counts the tags of both owners together.
    for (unsigned int u = 0; u < 9; ++u)
    {
        m_xN.Add(11140 + u, Target::Kind::Actor);
        xSystem.AddTag(11140 + u, u % 2 ? kuOtherPlayer : kuPlayer, false, true, true, false);
    }
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    m_xN.Add(kuSoldier + 1, Target::Kind::Actor);
    m_xN.Aim(kuSoldier);
    m_xN.xLocal.fTagControl = 1.0f;
    xSystem.Update();   // held from the start: not armed yet
    EXPECT_FALSE(m_xN.Flag(kuSoldier, ZT_Tag::kuIsTagged));
    // The action has to be seen released once before a press counts. Without that step, a control
    // already held when the system starts would tag whatever is in sight.
    m_xN.xLocal.fTagControl = 0.0f;
    xSystem.Update();
    EXPECT_TRUE(xSystem.IsTagInputArmed());
    m_xN.xLocal.fTagControl = 1.0f;
    xSystem.Update();
    EXPECT_TRUE(m_xN.Flag(kuSoldier, ZT_Tag::kuIsTagged));
    EXPECT_EQ(ZT_Tag::FindFirst(11140), nullptr);   // the oldest, the other player's or not
    EXPECT_EQ(TagCount(), 9u);
    ASSERT_FALSE(m_xN.axSent.empty());
    EXPECT_EQ(m_xN.axSent.back().uTarget, kuSoldier);
    // The message carries both the add bit and the by-player bit, so the receiver can tell a
    // deliberate tag from other kinds.
    EXPECT_EQ(m_xN.axSent.back().ucFlags, Msg::kucAdd | Msg::kucByPlayer);
    m_xN.Aim(kuSoldier + 1);   // still held
    // The earlier press used up the armed state. Moving the aim to a new target while still
    // holding does not tag again; another release would be needed.
    xSystem.Update();
    EXPECT_FALSE(m_xN.Flag(kuSoldier + 1, ZT_Tag::kuIsTagged));
}

TEST_F(Tagging, ThePhysicalTagSightGivesTheBinocularsReticleItsDistanceHitOrNot)
{
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    m_xN.Aim(kuSoldier);
    m_xN.xLOS.fDistance = 42.5f;
    // The reticle distance is a static of another class. It is set to 0 before the check so that
    // an old value cannot pass for the result, and again at the end so that it does not carry into
    // other tests.
    ZT_HUD_Binoculars::s_fReticleDistance = 0.0f;
    xSystem.Update();
    EXPECT_FLOAT_EQ(ZT_HUD_Binoculars::s_fReticleDistance, 42.5f);
    // Nothing taggable in sight: the distance is still the sight's.
    m_xN.bLOSHit = false;
    m_xN.xLOS.fDistance = 7.0f;
    xSystem.Update();
    EXPECT_FLOAT_EQ(ZT_HUD_Binoculars::s_fReticleDistance, 7.0f);
    ZT_HUD_Binoculars::s_fReticleDistance = 0.0f;
}

TEST_F(Tagging, AnAutoTaggedTargetShowsNoPromptAndIgnoresTheAction)
{
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    // The fourth argument is false here, and the target receives the auto-tagged flag. The owner
    // is 999, so no real player holds the tag.
    xSystem.AddTag(kuSoldier, 999, false, false, true, false);
    EXPECT_TRUE(m_xN.Flag(kuSoldier, ZT_Tag::kuIsAutoTagged));
    m_xN.Aim(kuSoldier);
    // This first pass with the control released arms the input, so the lack of a message after the
    // next pass comes from the auto tag and not from an unarmed control.
    xSystem.Update();   // arms
    m_xN.xLocal.fTagControl = 1.0f;
    xSystem.Update();
    EXPECT_TRUE(m_xN.auPrompts.empty());
    EXPECT_TRUE(m_xN.axSent.empty());
    EXPECT_NE(ZT_Tag::FindFirst(kuSoldier), nullptr);
}

TEST_F(Tagging, LimitsFromDataAreBounded)
{
    // A blueprint limit of 0 (or below) still allows one tag, and tagging at
    // that limit with nothing tagged drops nothing.
    Tolva_Blueprint& rx = tolva_testblueprints::Add(Tolva_GetHashID("tagging"), Tolva_GetHashID("base"));
    // The limit of -3 has to be raised to 1 before any upgrade or comparison uses it as an
    // unsigned number, where it would turn into a huge count.
    tolva_testblueprints::Set(rx, 0x6B55E786u, -3);
    m_xN.bBlueprints = true;
    System xSystem(kuPlayer);
    EXPECT_EQ(xSystem.GetOwnerMaxTags(), 1u);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    m_xN.Aim(kuSoldier);
    xSystem.Update();
    m_xN.xLocal.fTagControl = 1.0f;
    xSystem.Update();
    EXPECT_EQ(TagCount(), 1u);
    // The zoom index past the four ranges uses the last.
    EXPECT_FLOAT_EQ(xSystem.GetFocusRangeByZoom(5), 500.999f);
    EXPECT_FLOAT_EQ(xSystem.GetFocusRangeByZoom(0), 50.999f);
    // The shot-tag capacity sizes a reservation: 1 to 64.
    struct Case
    {
        unsigned int uAsked, uKept;
    } const axCases[] = {{0, 1}, {8, 8}, {64, 64}, {100000, 64}};
    for (Case const& rxCase : axCases)
    {
        ZT_Shot_Tag_Data xData(rxCase.uAsked);
        EXPECT_EQ(xData.GetCapacity(), rxCase.uKept) << rxCase.uAsked;
        // Seventy additions of u % 35 offer each of 35 guids twice. The list keeps distinct guids
        // up to its capacity: capacity 1 keeps 1, 8 keeps 8, and 64 keeps 35 because the guids run
        // out first.
        for (unsigned int u = 0; u < 70; ++u)
            xData.AddActorToTagList(u % 35);
        EXPECT_EQ(xData.GetGuids().size(), std::min(rxCase.uKept, 35u));
    }
}

TEST_F(Tagging, EnvironmentTagsLiveAsLongAsTheirEffect)
{
    Tolva_Blueprint& rx = tolva_testblueprints::Add(Tolva_GetHashID("tagging"), Tolva_GetHashID("base"));
    // This property gives the local environment tag its effect. Guid 777 is not the local tag's,
    // so that tag is made without an effect and ends early.
    tolva_testblueprints::Set(rx, 0x801009E9u, 0x1234u);
    m_xN.bBlueprints = true;
    System xSystem(kuPlayer);
    xSystem.AddLocalEnvironmentTag(Tolva_Vector_3(1, 2, 3), Tolva_Vector_3(0, 1, 0));
    xSystem.AddLocalEnvironmentTag(Tolva_Vector_3(4, 5, 6), Tolva_Vector_3(0, 1, 0));
    ASSERT_EQ(TagCount(), 1u);   // the second replaced the first
    EXPECT_EQ(m_xN.xEffects.size(), 1u);
    xSystem.AddEnvironmentTag(Tolva_Vector_3(), Tolva_Vector_3(0, 1, 0), 777);   // no effect for another pseudo-guid
    EXPECT_EQ(TagCount(), 2u);
    xSystem.Update();   // the one without effect requests Finished
    EXPECT_EQ(ZT_Tag::FindFirst(777)->GetRequestedState(), ZT_Tag::ZT_TAG_STATE_FINISHED);
    xSystem.Update();
    EXPECT_EQ(TagCount(), 1u);
    for (int i = 0; i < 3; ++i)
        xSystem.Update();
    EXPECT_EQ(TagCount(), 1u);   // life 0, but its effect lives
    m_xN.xEffects.clear();
    // With the effect gone, the first pass requests Finished and the second one enters it and
    // deletes the tag.
    xSystem.Update();
    xSystem.Update();
    EXPECT_EQ(TagCount(), 0u);
}

TEST_F(Tagging, ExplosiveRadiusScalesItsEffectAndNoSystemFinishesEveryTag)
{
    {
        // The inner scope ends the system's life, so that the second half runs with no live system
        // while the fake is still installed.
        System xSystem(kuPlayer);
        m_xN.Add(kuSoldier, Target::Kind::Container);
        m_xN.Add(kuSoldier + 1, Target::Kind::Trap).fRadius = 50.0f;
        xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);
        xSystem.AddTag(kuSoldier + 1, kuPlayer, false, true, true, false);
        ASSERT_EQ(m_xN.afEffectScales.size(), 2u);
        EXPECT_FLOAT_EQ(m_xN.afEffectScales[0], 0.25f);   // 5 / 20
        // 50 / 20 would give 2.5, but the effect scale stops at 1.0.
        EXPECT_FLOAT_EQ(m_xN.afEffectScales[1], 1.0f);    // clamped
        EXPECT_EQ(ZT_Tag::FindFirst(kuSoldier)->GetKind(), ZT_Tag::kuKindExplosive);
        EXPECT_EQ(ZT_Tag::FindFirst(kuSoldier + 1)->GetKind(), ZT_Tag::kuKindTrap);
        xSystem.RemoveAllTags();
        EXPECT_TRUE(m_xN.xEffects.empty());
    }
    m_xN.Add(kuSoldier + 2, Target::Kind::Actor);
    // This tag is created directly instead of through AddTag. With no system to run the passes,
    // the update merely requests Finished, and the test deletes the tag itself.
    ZT_Tag* const pxTag = new ZT_Tag_Actor(kuSoldier + 2, kuPlayer, 5.0f);
    pxTag->Update();
    EXPECT_EQ(pxTag->GetRequestedState(), ZT_Tag::ZT_TAG_STATE_FINISHED);
    delete pxTag;
}

TEST_F(Tagging, TagMessagesAreCheckedBeforeUse)
{
    // One valid message is encoded once, and each case below copies and damages it in a single
    // respect. A rejected case therefore points at one check in the decoder.
    Msg xGood;
    xGood.uTarget = kuSoldier;
    xGood.uOwner = kuOtherPlayer;
    xGood.ucFlags = Msg::kucAdd | Msg::kucByPlayer;
    unsigned char auc[36];
    xGood.Encode(auc);
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        char const* szName;
        unsigned int uSize;
        unsigned int uSender;
        bool bFromServer;
        // Offsets into the 36 bytes: 12 lies in the position, 28 in the normal, and 32 holds the
        // flags. A float poke overwrites four bytes with NaN, while the other kind replaces one
        // byte.
        int iPoke;   // byte offset to overwrite, -1 none
        unsigned char ucPoke;
        bool bFloatPoke;
        bool bAccepted;
    } const axCases[] = {
        {"from its owner", 36, kuOtherPlayer, false, -1, 0, false, true},
        {"relayed by the server", 36, 0, true, -1, 0, false, true},
        {"owner claimed by another player", 36, kuPlayer, false, -1, 0, false, false},
        {"short", 35, kuOtherPlayer, false, -1, 0, false, false},
        {"long", 37, kuOtherPlayer, false, -1, 0, false, false},
        {"reserved bit", 36, kuOtherPlayer, false, 32, 0x83, false, false},
        {"position not finite", 36, kuOtherPlayer, false, 12, 0, true, false},
        {"normal not finite", 36, kuOtherPlayer, false, 28, 0, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        // The buffer has 40 bytes, so the case that claims 37 still lies within it. It is made
        // anew for each case so that no damage carries over.
        unsigned char aucIn[40] = {};
        std::memcpy(aucIn, auc, 36);
        if (rxCase.iPoke >= 0 && rxCase.bFloatPoke)
            std::memcpy(aucIn + rxCase.iPoke, &fNaN, 4);
        else if (rxCase.iPoke >= 0)
            aucIn[rxCase.iPoke] = rxCase.ucPoke;
        Msg xOut;
        EXPECT_EQ(xOut.Decode(aucIn, rxCase.uSize, rxCase.uSender, rxCase.bFromServer), rxCase.bAccepted) << rxCase.szName;
        if (rxCase.bAccepted)
        {
            EXPECT_EQ(xOut.uTarget, kuSoldier);
            EXPECT_EQ(xOut.ucFlags, xGood.ucFlags);
        }
    }
    // Mirrored: an add from a peer tags, a remove untags, an unknown target is skipped.
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    EXPECT_TRUE(xSystem.HandleTagMessage(auc, 36, kuOtherPlayer, false));
    EXPECT_TRUE(m_xN.Flag(kuSoldier, ZT_Tag::kuIsTagged));
    // The message still names kuOtherPlayer as owner but now comes from another sender, so the
    // system refuses it just as the decoder does.
    EXPECT_FALSE(xSystem.HandleTagMessage(auc, 36, kuPlayer + 50, false));
    // Without the add bit the same message is a request to remove the tag.
    xGood.ucFlags = 0;
    xGood.Encode(auc);
    EXPECT_TRUE(xSystem.HandleTagMessage(auc, 36, kuOtherPlayer, false));
    EXPECT_EQ(TagCount(), 0u);
    // No target with this guid exists. The message is well formed, so it is reported as handled,
    // yet it makes no tag.
    xGood.uTarget = 11199;
    xGood.ucFlags = Msg::kucAdd;
    xGood.Encode(auc);
    EXPECT_TRUE(xSystem.HandleTagMessage(auc, 36, kuOtherPlayer, false));
    EXPECT_EQ(TagCount(), 0u);
}

// The network's tag messages: the server takes only 0x80C3 addressed to it
// and drops a damaged one or another player's claim from a remote machine;
// a client mirrors the server's relayed copy into the live system.
TEST_F(Tagging, TheNetworksTagMessagesAreCheckedOnTheServerAndMirroredOnAClient)
{
    Msg xTag;
    xTag.uTarget = kuSoldier;
    xTag.uOwner = kuOtherPlayer;
    xTag.ucFlags = Msg::kucAdd | Msg::kucByPlayer | Msg::kucRelayed;
    unsigned char auc[36];
    xTag.Encode(auc);
    // The lambda holds the buffer by reference and each message points into it, so auc must
    // outlive them all. Giving a smaller uSize turns the valid bytes into a short message without
    // touching them.
    auto const Message = [&auc](unsigned short usId, unsigned int uTarget, unsigned int uSender, unsigned int uSize, short sFrom) {
        Tolva_Message xMessage;
        xMessage.usMsgID = usId;
        xMessage.uTargetGuid = uTarget;
        xMessage.uEntityGuid = uSender;
        xMessage.pData = auc;
        xMessage.uDataSize = uSize;
        xMessage.sFromMachine = sFrom;
        return xMessage;
    };
    struct Case
    {
        char const* szName;
        Tolva_Message xMessage;
        // True means the message was a tag message for the server, including one that was dropped
        // as damaged or as someone else's claim. The result does not say whether anything was
        // passed on.
        bool bTaken;
    } const axCases[] = {
        {"another message", Message(0x80C4, TOLVA_MSGTARGET_SERVER, kuOtherPlayer, 36, 1), false},
        {"addressed to an entity", Message(Msg::kusMessage, kuSoldier, kuOtherPlayer, 36, 1), false},
        {"short: dropped", Message(Msg::kusMessage, TOLVA_MSGTARGET_SERVER, kuOtherPlayer, 20, 1), true},
        {"another owner's claim: dropped", Message(Msg::kusMessage, TOLVA_MSGTARGET_SERVER, kuPlayer, 36, 1), true},
        {"its owner's", Message(Msg::kusMessage, TOLVA_MSGTARGET_SERVER, kuOtherPlayer, 36, 1), true},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(System::RelayTagMessageOnServer(&rxCase.xMessage), rxCase.bTaken) << rxCase.szName;

    m_xN.Add(kuSoldier, Target::Kind::Actor);
    Tolva_Message const xRelayed = Message(Msg::kusMessage, TOLVA_MSGTARGET_CLIENT, kuOtherPlayer, 36, 0);
    // The return value is the same with or without a live system, so the tag count has to show
    // whether the message was mirrored.
    EXPECT_TRUE(System::RouteTagMessageOnClient(&xRelayed));   // no system: nothing mirrored
    EXPECT_EQ(TagCount(), 0u);
    System xSystem(kuPlayer);
    Tolva_Message const xShort = Message(Msg::kusMessage, TOLVA_MSGTARGET_CLIENT, kuOtherPlayer, 35, 0);
    EXPECT_TRUE(System::RouteTagMessageOnClient(&xShort));
    EXPECT_EQ(TagCount(), 0u);
    EXPECT_TRUE(System::RouteTagMessageOnClient(&xRelayed));
    EXPECT_EQ(TagCount(), 1u);
    EXPECT_TRUE(m_xN.Flag(kuSoldier, ZT_Tag::kuIsTagged));
}

TEST_F(Tagging, SilhouettesCullAgainstTheViewAndNeedSomethingToDraw)
{
    System xSystem(kuPlayer);
    // The empty pass comes first: with nothing to outline, no effect is even requested. After a
    // tag exists the effect is requested once, although bView is still false and nothing can be
    // drawn.
    System::DoRenderSilhouettes();
    EXPECT_EQ(m_xN.uSilhouetteEffects, 0u);   // no tags, killer or team-mates
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);
    System::DoRenderSilhouettes();
    EXPECT_EQ(m_xN.uSilhouetteEffects, 1u);
    // Five planes of a box view 10 m each side of the origin (x, y) and in
    // front (z 0 to 100): n . p <= d inside.
    Tolva_Vector_3 const axN[5] = {Tolva_Vector_3(1, 0, 0), Tolva_Vector_3(-1, 0, 0), Tolva_Vector_3(0, 1, 0), Tolva_Vector_3(0, -1, 0),
                                   Tolva_Vector_3(0, 0, -1)};
    float const afD[5] = {10, 10, 10, 10, 0};
    struct Case
    {
        Tolva_Vector_3 xCentre, xExtents;
        bool bIn;
    } const axCases[] = {
        {Tolva_Vector_3(0, 0, 5), Tolva_Vector_3(1, 1, 1), true},
        {Tolva_Vector_3(12, 0, 5), Tolva_Vector_3(1, 1, 1), false},
        {Tolva_Vector_3(10.5f, 0, 5), Tolva_Vector_3(1, 1, 1), true},   // straddles
        {Tolva_Vector_3(0, 0, -2), Tolva_Vector_3(1, 1, 1), false},     // behind
    };
    // A box is rejected when its nearest point lies outside a plane. Centre 12 with extent 1
    // reaches down to 11, beyond 10, and is out. Centre 10.5 reaches 9.5 and stays in. At z -2 the
    // box reaches up to -1, short of 0, and is out.
    for (Case const& rxCase : axCases)
        EXPECT_EQ(System::IsBoxInView(rxCase.xCentre, rxCase.xExtents, axN, afD), rxCase.bIn);
}

TEST_F(Tagging, SilhouettePassListsOnceCullsAndDrawsInOneBatch)
{
    constexpr unsigned int kuVehicle = 11140;
    constexpr unsigned int kuFarSoldier = 11131;
    constexpr unsigned int kuMate = 11150;
    struct Case
    {
        char const* szName;
        bool bView, bSwitch, bKillerIsSoldier, bSpecialCamera;
        unsigned int uMates;
        // The request order is part of the contract: tags come first, then the killer, without
        // repeating a guid already listed. In the second case the killer is the tagged soldier, so
        // he appears once. Listing comes before culling, which is why the far soldier is listed
        // but not drawn.
        std::vector<unsigned int> auListed;   // in order
        std::vector<unsigned int> auDrawn;
    } const axCases[] = {
        // Newest first: the far soldier, then the soldier; the vehicle never asks.
        {"tags in and out of view", true, true, false, false, 0, {kuFarSoldier, kuSoldier}, {kuSoldier}},
        {"the killer once, after the tags", true, true, true, false, 0, {kuFarSoldier, kuSoldier}, {kuSoldier}},
        {"switch off: the killer alone", true, false, true, false, 0, {kuSoldier}, {kuSoldier}},
        {"team-mates, at most four, each box", true, false, false, false, 6, {kuMate, kuMate + 1, kuMate + 2, kuMate + 3},
         {kuMate, kuMate, kuMate + 1, kuMate + 1, kuMate + 2, kuMate + 2, kuMate + 3, kuMate + 3}},
        {"no view: nothing listed", false, true, true, false, 2, {}, {}},
        {"special camera: nothing", true, true, true, true, 2, {}, {}},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Each case starts with no live system and no tags, as System::Create below makes the
        // static one anew. The recording vectors are cleared for the same reason.
        System::Test_Reset();
        m_xN.auListed.clear();
        m_xN.auDrawn.clear();
        m_xN.uDrawBatches = 0;
        m_xN.xBoxes.clear();
        m_xN.bView = rxCase.bView;
        m_xN.xGame.bTagSilhouette = rxCase.bSwitch;
        m_xN.bSpecialCamera = rxCase.bSpecialCamera;
        m_xN.uKiller = rxCase.bKillerIsSoldier ? kuSoldier : 999;
        m_xN.auMates.clear();
        // Six team-mates are offered with two boxes each, both inside the view. Four are taken,
        // which gives 4 * 2 = 8 draws, with the two boxes of a team-mate next to each other.
        for (unsigned int u = 0; u < rxCase.uMates; ++u)
        {
            m_xN.auMates.push_back(kuMate + u);
            m_xN.AddBox(kuMate + u, Tolva_Vector_3(0, 0, 5));
            m_xN.AddBox(kuMate + u, Tolva_Vector_3(-3, 2, 8));
        }
        System* const pxSystem = System::Create(kuPlayer);
        ASSERT_NE(pxSystem, nullptr);
        m_xN.Add(kuSoldier, Target::Kind::Actor);
        m_xN.Add(kuFarSoldier, Target::Kind::Actor);
        m_xN.Add(kuVehicle, Target::Kind::Vehicle);
        m_xN.AddBox(kuSoldier, Tolva_Vector_3(0, 0, 5));
        // The box spans x from 29 to 31 while the plane stands at 10.
        m_xN.AddBox(kuFarSoldier, Tolva_Vector_3(30, 0, 5));   // outside the right-hand plane
        m_xN.AddBox(kuVehicle, Tolva_Vector_3(0, 0, 5));
        // The order of these calls decides the expected order above, since the newest tag is
        // listed first. The vehicle is tagged and has a box inside the view, so its absence from
        // the lists is due to its kind and not to the cull.
        pxSystem->AddTag(kuVehicle, kuPlayer, false, true, true, false);
        pxSystem->AddTag(kuSoldier, kuPlayer, false, true, true, false);
        pxSystem->AddTag(kuFarSoldier, kuPlayer, false, true, true, false);
        ASSERT_EQ(TagCount(), 3u);
        System::DoRenderSilhouettes();
        EXPECT_EQ(m_xN.auListed, rxCase.auListed);
        EXPECT_EQ(m_xN.auDrawn, rxCase.auDrawn);
        EXPECT_EQ(m_xN.uDrawBatches, rxCase.auDrawn.empty() ? 0u : 1u);
        // This vector is not cleared between cases, so earlier colours are checked again. That
        // works because each pass in the loop draws in white.
        for (unsigned int const uColour : m_xN.auDrawnColours)
            EXPECT_EQ(uColour, 0xFFFFFFFFu);
        if (!rxCase.auDrawn.empty())
        {
            // The draw set the effect's parameters first.
            EXPECT_EQ(m_xN.xEffect.GetValue(), 0xFFFFFFFFu);
            EXPECT_EQ(m_xN.xEffect.GetMode(), -1);
            EXPECT_FLOAT_EQ(m_xN.xEffect.GetWeight(0), 0.0f);
            EXPECT_FLOAT_EQ(m_xN.xEffect.GetWeight(1), 1.0f);
            EXPECT_FLOAT_EQ(m_xN.xEffect.GetWeight(2), 0.0f);
        }
        System::Test_Reset();
    }
    // One object alone goes through the same listing and cull.
    m_xN.auDrawn.clear();
    m_xN.bView = true;
    m_xN.xBoxes.clear();
    m_xN.AddBox(kuSoldier, Tolva_Vector_3(0, 0, 5));
    m_xN.AddBox(kuSoldier, Tolva_Vector_3(0, 0, -5));   // behind
    // There is no live system at this point, and the special camera is still on from the last
    // case. The single-object path draws regardless of both. Of the two boxes one lies behind the
    // view, so one draw remains, and it takes the colour passed in instead of white.
    System::RenderSilhouette(&m_xN.xEffect, kuSoldier, 0xFF00FF00u);
    EXPECT_EQ(m_xN.auDrawn, std::vector<unsigned int>{kuSoldier});
    EXPECT_EQ(m_xN.xEffect.GetValue(), 0xFF00FF00u);
}

TEST_F(Tagging, ATagPassAsksTheFactsOfEveryTargetInOneBatch)
{
    System xSystem(kuPlayer);
    for (unsigned int u = 0; u < 5; ++u)
        m_xN.Add(kuSoldier + u, Target::Kind::Actor).xPosition = Tolva_Vector_3(3.0f, 4.0f * static_cast<float>(u), 0.0f);
    for (unsigned int u = 0; u < 5; ++u)
        xSystem.AddTag(kuSoldier + u, kuPlayer, false, true, true, false);
    m_xN.uFactBatches = 0;
    // Two passes over five tags must make two requests, not ten.
    xSystem.UpdateCurrentTags();
    xSystem.UpdateCurrentTags();
    EXPECT_EQ(m_xN.uFactBatches, 2u);
    for (unsigned int u = 0; u < 5; ++u)
        EXPECT_FLOAT_EQ(ZT_Tag::FindFirst(kuSoldier + u)->GetDistance(), std::sqrt(9.0f + 16.0f * static_cast<float>(u * u)));
    // A target gone and one removed between passes: the facts follow the
    // list as it is now.
    m_xN.xTargets.erase(kuSoldier + 1);
    xSystem.RemoveTag(kuSoldier + 3);
    // Three changes happen between passes: target 1 vanishes, tag 3 is removed and target 4 moves
    // to distance 2. If facts were matched by an old list position, tag 4 would get the wrong one.
    // Tags 0, 2 and 4 remain after the final pass.
    m_xN.xTargets[kuSoldier + 4].xPosition = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
    xSystem.UpdateCurrentTags();
    ASSERT_NE(ZT_Tag::FindFirst(kuSoldier + 1), nullptr);
    EXPECT_EQ(ZT_Tag::FindFirst(kuSoldier + 1)->GetRequestedState(), ZT_Tag::ZT_TAG_STATE_FINISHED);
    EXPECT_EQ(ZT_Tag::FindFirst(kuSoldier + 3), nullptr);
    xSystem.UpdateCurrentTags();   // Finished, deleted
    EXPECT_EQ(ZT_Tag::FindFirst(kuSoldier + 1), nullptr);
    EXPECT_FLOAT_EQ(ZT_Tag::FindFirst(kuSoldier + 4)->GetDistance(), 2.0f);
    EXPECT_FLOAT_EQ(ZT_Tag::FindFirst(kuSoldier + 2)->GetDistance(), std::sqrt(9.0f + 64.0f));
    EXPECT_EQ(TagCount(), 3u);
}

TEST_F(Tagging, FocusRevealsALinePerTimeFasterWithTwoWatchers)
{
    struct Case
    {
        int iWatchers;
        // Five lines at 2 s each take 10 s with one watcher. A second watcher speeds this up by
        // 1.3, giving about 7.69 s.
        float fCompleteAfter;
    } const axCases[] = {{1, 10.0f}, {2, 10.0f / 1.3f}};
    for (Case const& rxCase : axCases)
    {
        ZT_Actor_FocusInfoHandler xHandler;
        EXPECT_FLOAT_EQ(xHandler.GetBonus(), 0.4f);
        m_xN.xSkills[kuPlayerActor] = 2.0f;
        m_xN.xSkills[kuPlayerActor + 1] = 3.0f;
        for (int i = 0; i < rxCase.iWatchers; ++i)
            xHandler.UpdateWatchers(kuSoldier, kuPlayerActor + i, 5, 0.0f, +1);
        ASSERT_EQ(xHandler.GetObjectWatchers(kuSoldier), rxCase.iWatchers);
        m_xN.fStep = 0.01f;
        float fAccumulated = 0.0f;
        bool bComplete = false;
        int iSteps = 0;
        unsigned int uRevealedAt2s = 0;
        // The step limit of 5000, or 50 s of simulated time, keeps the test from hanging if the
        // focus does not complete.
        while (!bComplete && iSteps < 5000)
        {
            xHandler.Update(kuSoldier, fAccumulated, bComplete);
            // The count is sampled after 201 steps, just past 2 s, to stay clear of rounding at
            // the exact boundary. With two watchers a line takes about 1.54 s, so the second line
            // is not due until about 3.08 s and the count is still 1.
            if (++iSteps == 201)
                uRevealedAt2s = xHandler.GetNumOfRevealedInfo(kuSoldier);
        }
        // The tolerance is two steps of 0.01 s, which covers the rounding built up over several
        // hundred additions.
        EXPECT_NEAR(iSteps * 0.01f, rxCase.fCompleteAfter, 0.02f) << rxCase.iWatchers;
        EXPECT_EQ(uRevealedAt2s, 1u);   // one line by 2 s either way
        EXPECT_TRUE(xHandler.IsTargetFocusComplete(kuSoldier));
        EXPECT_EQ(xHandler.GetNumOfRevealedInfo(kuSoldier), 5u);
        EXPECT_EQ(m_xN.axFocusSent.back().usId, ZT_Actor_FocusInfoHandler::kusMsgFocusRevealed);
        m_xN.axFocusSent.clear();
    }
    // Stops never take the watchers below 0; a peer's revealed count is cut
    // to the lines.
    ZT_Actor_FocusInfoHandler xHandler;
    // The first announcement about an object already makes its entry, even when it is a stop. That
    // entry has 5 lines, which is the cap used below: 0 stays 0, 3 stays 3, and 0xFFFFFFFF becomes
    // 5.
    xHandler.UpdateWatchers(kuSoldier, kuPlayerActor, 5, 0.0f, -1);
    xHandler.UpdateWatchers(kuSoldier, kuPlayerActor, 5, 0.0f, -1);
    EXPECT_EQ(xHandler.GetObjectWatchers(kuSoldier), 0);
    for (unsigned int const uRevealed : {0u, 3u, 0xFFFFFFFFu})
    {
        xHandler.SyncNumOfRevealedInfo(kuSoldier, uRevealed);
        EXPECT_EQ(xHandler.GetNumOfRevealedInfo(kuSoldier), std::min(uRevealed, 5u));
    }
    // Announcements make entries: the table keeps to its 200.
    for (unsigned int u = 0; u < 250; ++u)
        xHandler.UpdateWatchers(20000 + u, kuPlayerActor, 5, 0.0f, +1);
    EXPECT_EQ(xHandler.GetEntries().size(), 200u);
}

TEST_F(Tagging, FocusChangesWaitForTheNewTargetAndCarryTheOldStop)
{
    // The puppet guid is static and is sent as the watcher in focus messages, so it is set before
    // any focus change is queued.
    System::SetOwnerPuppetGuid(kuPlayerActor);
    System xSystem(kuPlayer);
    constexpr unsigned int kuA = kuSoldier, kuB = kuSoldier + 1;
    m_xN.Add(kuA, Target::Kind::Actor);
    m_xN.Add(kuB, Target::Kind::Actor);
    xSystem.PrepareFocusInfo(kuA, false);
    // A has been prepared but B has not, so the number of its lines is not yet known. The change
    // waits in the queue, and A's stop waits with it.
    xSystem.QueueFocusTargetMessage(kuA, kuB);   // B not ready
    EXPECT_TRUE(m_xN.axFocusSent.empty());
    EXPECT_EQ(xSystem.GetQueuedFocusMessages(), 1u);
    xSystem.PrepareFocusInfo(kuB, false);
    xSystem.DispatchFocusTargetMessages();
    ASSERT_EQ(m_xN.axFocusSent.size(), 2u);
    // The start for the new target goes out before the stop for the old one. Each message is
    // addressed to the object it concerns; a stop is told apart by 999 in its target word.
    EXPECT_EQ(m_xN.axFocusSent[0].uAddress, kuB);
    EXPECT_EQ(m_xN.axFocusSent[0].Word(0), kuB);
    EXPECT_EQ(m_xN.axFocusSent[0].Word(4), kuPlayerActor);
    EXPECT_EQ(m_xN.axFocusSent[1].uAddress, kuA);
    EXPECT_EQ(m_xN.axFocusSent[1].Word(0), 999u);
    EXPECT_EQ(xSystem.GetQueuedFocusMessages(), 0u);
    // Cancelled before C is ready: A's stop is still sent.
    m_xN.axFocusSent.clear();
    xSystem.QueueFocusTargetMessage(kuA, kuSoldier + 2);
    // The change to C was still waiting, so C was not told of a watcher and needs no stop. A was
    // told, so its stop must go out now or A would keep counting this watcher.
    xSystem.QueueFocusTargetMessage(kuSoldier + 2, 999);
    ASSERT_EQ(m_xN.axFocusSent.size(), 1u);
    EXPECT_EQ(m_xN.axFocusSent[0].uAddress, kuA);
    EXPECT_EQ(m_xN.axFocusSent[0].Word(0), 999u);
    EXPECT_EQ(xSystem.GetQueuedFocusMessages(), 0u);
    // A full queue: the old target's stop goes at once.
    m_xN.axFocusSent.clear();
    // None of these targets is ready, so twenty changes wait and the twenty-first finds the queue
    // full. One stop for A is sent at that moment, and the overflowing change is not queued.
    for (unsigned int u = 0; u < 21; ++u)
        xSystem.QueueFocusTargetMessage(kuA, 11170 + u);
    EXPECT_EQ(xSystem.GetQueuedFocusMessages(), 20u);
    ASSERT_EQ(m_xN.axFocusSent.size(), 1u);
    EXPECT_EQ(m_xN.axFocusSent[0].uAddress, kuA);
}

TEST_F(Tagging, FocusPayloadsAreChecked)
{
    typedef ZT_Actor_FocusInfoHandler H;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // Twenty bytes leave room for the read that claims 17 bytes, one more than the format has.
    unsigned char auc[20] = {};
    H::FocusWatchers xW;
    xW.uTarget = kuSoldier;
    xW.uWatcher = kuPlayerActor;
    xW.uLines = 3;
    xW.fSeconds = 1.5f;
    unsigned char aucW[16];
    xW.Write(aucW);
    std::memcpy(auc, aucW, 16);
    H::FocusWatchers xOut;
    EXPECT_TRUE(xOut.Read(auc, 16));
    EXPECT_EQ(xOut.uLines, 3u);
    EXPECT_FALSE(xOut.Read(auc, 15));
    EXPECT_FALSE(xOut.Read(auc, 17));
    // Bytes 12 to 15 hold the seconds. NaN there makes the whole payload invalid even though its
    // size is right.
    std::memcpy(auc + 12, &fNaN, 4);
    EXPECT_FALSE(xOut.Read(auc, 16));
    float f = 0.0f;
    EXPECT_FALSE(H::ReadFloat(&fNaN, 4, H::kusMsgCorpseSearchModifier, f));
    EXPECT_FALSE(H::ReadFloat(auc, 3, H::kusMsgFocusDuration, f));
    EXPECT_TRUE(H::ReadEmpty(nullptr, 0, H::kusMsgFocusComplete));
    EXPECT_FALSE(H::ReadEmpty(auc, 1, H::kusMsgFocusComplete));
    H::FocusRevealed xR;
    EXPECT_FALSE(xR.Read(auc, 7));
    // Through the system: a short payload is dropped, a peer's revealed 0 is
    // taken as it is.
    System xSystem(kuPlayer);
    EXPECT_FALSE(xSystem.HandleFocusMessage(H::kusMsgFocusRevealed, kuSoldier, auc, 4));
    // Gives the target an entry with 4 lines, so the counts of up to 3 used below are not cut.
    xSystem.GetFocusInfoHandler().UpdateWatchers(kuSoldier, kuPlayerActor, 4, 0.0f, 1);
    xR.uTarget = kuSoldier;
    xR.uRevealed = 0;
    unsigned char aucR[8];
    xR.Write(aucR);
    EXPECT_TRUE(xSystem.HandleFocusMessage(H::kusMsgFocusRevealed, kuSoldier, aucR, 8));
    EXPECT_EQ(xSystem.GetFocusInfoHandler().GetNumOfRevealedInfo(kuSoldier), 0u);
    EXPECT_TRUE(xSystem.HandleFocusMessage(H::kusMsgFocusComplete, kuSoldier, nullptr, 0));
    EXPECT_TRUE(xSystem.GetFocusInfoHandler().IsTargetFocusComplete(kuSoldier));
    // The client's routing: the revealed count from the network reaches the
    // live system; a damaged one is taken and changes nothing; other
    // messages are not the router's.
    struct Case
    {
        unsigned short usId;
        unsigned int uSize, uRevealed;
        bool bRouted;
        // The count expected after the message. The cases build on each other: the short payload
        // and the other message type must leave the 3 from the first case in place, and the last
        // case shows that a peer may also lower the count.
        unsigned int uAfter;
    } const axCases[] = {
        {H::kusMsgFocusRevealed, 8, 3, true, 3},
        {H::kusMsgFocusRevealed, 7, 1, true, 3},   // short: dropped
        {H::kusMsgFocusDuration, 8, 1, false, 3},
        {H::kusMsgFocusRevealed, 8, 2, true, 2},
    };
    for (Case const& rxCase : axCases)
    {
        xR.uRevealed = rxCase.uRevealed;
        xR.Write(aucR);
        Tolva_Message xMessage;
        xMessage.usMsgID = rxCase.usId;
        xMessage.uTargetGuid = TOLVA_MSGTARGET_CLIENT;
        xMessage.pData = aucR;
        xMessage.uDataSize = rxCase.uSize;
        EXPECT_EQ(System::RouteFocusMessageOnClient(&xMessage), rxCase.bRouted);
        EXPECT_EQ(xSystem.GetFocusInfoHandler().GetNumOfRevealedInfo(kuSoldier), rxCase.uAfter);
    }
    EXPECT_EQ(H::kuAddressAllClients, static_cast<unsigned int>(TOLVA_MSGTARGET_ALL_CLIENTS));
}

TEST_F(Tagging, FocusHistoryKeepsDistinctRecentValues)
{
    ZT_Actor_FocusHistory xHistory;
    // An empty history answers with a minimum above its maximum, so it cannot be mistaken for a
    // real range.
    EXPECT_FLOAT_EQ(xHistory.GetMinFocusValue(), 1e30f);
    EXPECT_FLOAT_EQ(xHistory.GetMaxFocusValue(), -1.0f);
    // A requested size of 0 becomes one entry. The rate of 0.1 is raised to 0.33 before it is
    // inverted, so the period is 1 / 0.33 = 3.0303 s rather than 10 s. With the rate of 4 below it
    // is 1 / 4 = 0.25 s.
    xHistory.Initialise(0, 10.0f, 0.1f);
    EXPECT_EQ(xHistory.GetCount(), 1u);
    EXPECT_NEAR(xHistory.GetMinimumPeriod(), 3.030303f, 1e-5f);
    xHistory.Initialise(3, 10.0f, 4.0f);
    EXPECT_FLOAT_EQ(xHistory.GetMinimumPeriod(), 0.25f);
    xHistory.AddValueToFocusHistory(10.4f);   // within 0.5 of a stored value
    EXPECT_FLOAT_EQ(xHistory.GetMaxFocusValue(), 10.0f);
    // Advancing the server clock past the 0.25 s period lets new values in. The three distinct
    // values 10, 20 and 5 then fit the size of 3.
    m_xN.fServerTime = 1.0f;
    xHistory.AddValueToFocusHistory(20.0f);
    xHistory.AddValueToFocusHistory(5.0f);
    EXPECT_FLOAT_EQ(xHistory.GetMaxFocusValue(), 20.0f);
    EXPECT_FLOAT_EQ(xHistory.GetMinFocusValue(), 5.0f);
    EXPECT_FALSE(xHistory.HistoryCanBeUpdated());
    // The last change was at 1.0 s, so 1.25 s is exactly one period later and already allows an
    // update.
    m_xN.fServerTime = 1.25f;
    EXPECT_TRUE(xHistory.HistoryCanBeUpdated());
    xHistory.ToggleFocusFromReticle();
    EXPECT_FALSE(xHistory.GetFocusFromReticleThisFrame());
}
TEST_F(Tagging, ThePhysicalObjectsAsksReachTheLiveSystem)
{
    ZT_ClientPhysicalObject_Neighbours& rxObject = ZT_ClientPhysicalObject_Neighbours::Get();
    EXPECT_FALSE(rxObject.HasTaggingSystem());
    rxObject.AddTag(kuSoldier, kuPlayer, false, true, true, false);   // nothing without a system
    EXPECT_EQ(TagCount(), 0u);
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    EXPECT_TRUE(rxObject.HasTaggingSystem());
    rxObject.AddTag(kuSoldier, kuPlayer, false, true, true, false);
    EXPECT_EQ(TagCount(), 1u);
    rxObject.PrepareFocusInfo(kuSoldier, false);
    EXPECT_TRUE(xSystem.IsFocusInfoReady(kuSoldier));
    // The argument order differs from the handler's own UpdateWatchers: here the change in
    // watchers comes before the seconds. Both convert to each other silently, so a swap would
    // compile.
    rxObject.UpdateWatchers(kuSoldier, kuPlayerActor, 3, +1, 0.0f);
    EXPECT_EQ(xSystem.GetFocusInfoHandler().GetObjectWatchers(kuSoldier), 1);
    rxObject.SetTargetFocusComplete(kuSoldier);
    EXPECT_TRUE(xSystem.GetFocusInfoHandler().IsTargetFocusComplete(kuSoldier));
}
// A checkpoint keeps where the tag on an object stood: the object's record
// carries it, and the tag a load makes again for the object's client half
// goes on from it (the intro not begun again, the life it had left), once.
TEST_F(Tagging, ATagMadeAgainByALoadGoesOnWhereTheSavedOneStood)
{
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    ZT_ClientPhysicalObject_Neighbours& rxObject = ZT_ClientPhysicalObject_Neighbours::Get();
    // Saved before its first update (a new tag), in its intro, and alive.
    struct Case
    {
        unsigned int uUpdates;
        unsigned int uState;
    };
    // A new tag starts in state Finished with Initialise requested, so Finished is the right state
    // before any update. One update enters the intro, and by the third the tag is alive.
    for (Case const& rxCase : {Case{0, ZT_Tag::ZT_TAG_STATE_FINISHED}, Case{1, ZT_Tag::ZT_TAG_STATE_INITIALISE},
                               Case{3, ZT_Tag::ZT_TAG_STATE_ALIVE}})
    {
        SCOPED_TRACE(rxCase.uUpdates);
        xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);
        for (unsigned int u = 0; u < rxCase.uUpdates; ++u)
            xSystem.Update();
        ZT_Tag_SavedState const xSaved = ZT_Tag::FindFirst(kuSoldier)->GetSavedState();
        EXPECT_EQ(xSaved.uState, rxCase.uState);
        std::vector<unsigned char> aucRecord;
        {
            // The saving object lives in its own scope, so it is gone before another with the same
            // guid is made from the record. The bytes are copied out because the stream's buffer
            // ends with the scope.
            ZT_ServerEntity_PhysicalObject xObject(ZT_ServerEntity_PhysicalObject::kusClassID, kuSoldier);
            xObject.SetIsTagged(kuPlayer, true);
            Tolva_Chunk_Memory_Stream xOut(256u);
            xObject.WriteToChunkStream(xOut);
            aucRecord.assign(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        }
        // Removing the live tag makes sure that the next AddTag creates a new one, whose state can
        // then come from nowhere but the saved record.
        xSystem.RemoveTag(kuSoldier);
        ZT_ServerEntity_PhysicalObject xLoaded(ZT_ServerEntity_PhysicalObject::kusClassID, kuSoldier);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucRecord.data()), static_cast<unsigned int>(aucRecord.size()));
        ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
        rxObject.AddTag(kuSoldier, kuPlayer, false, true, true, false);
        // The tag must exist before this call, as the saved state is applied to the tag found for
        // the object.
        rxObject.TakeSavedTagFromServerHalf(kuSoldier);
        ZT_Tag_SavedState const xMadeAgain = ZT_Tag::FindFirst(kuSoldier)->GetSavedState();
        EXPECT_EQ(xMadeAgain.uState, xSaved.uState);
        EXPECT_EQ(xMadeAgain.uRequestedState, xSaved.uRequestedState);
        // The times are compared for exact equality: they are carried over, not computed again.
        EXPECT_EQ(xMadeAgain.fRemainingTime, xSaved.fRemainingTime);
        EXPECT_EQ(xMadeAgain.fStateTimer, xSaved.fStateTimer);
        // Taken once: a tag made later for the object is a new one.
        xSystem.RemoveTag(kuSoldier);
        // xLoaded is still alive here, so a record that was not used up by the first take would be
        // applied a second time and the state would not be that of a new tag.
        rxObject.AddTag(kuSoldier, kuPlayer, false, true, true, false);
        rxObject.TakeSavedTagFromServerHalf(kuSoldier);
        EXPECT_EQ(ZT_Tag::FindFirst(kuSoldier)->GetState(), ZT_Tag::ZT_TAG_STATE_FINISHED);
        EXPECT_EQ(ZT_Tag::FindFirst(kuSoldier)->GetRequestedState(), ZT_Tag::ZT_TAG_STATE_INITIALISE);
        xSystem.RemoveTag(kuSoldier);
    }
}

// The server objects and containers count their focus time through the
// live system's focus handler: nothing without a system or a watcher, one
// line per time per line with one, and the count kept at the lines.
TEST_F(Tagging, TheServerObjectsAndContainersFocusTimeIsTheLiveHandlers)
{
    ZT_PhysicalObject_Neighbours xObject;
    ZT_ServerContainer_Neighbours xContainer;
    float fFocus = 0.0f;
    bool bFocused = false;
    EXPECT_FALSE(xObject.HasLocalPlayerFocusHandler());
    EXPECT_EQ(xObject.GetObjectWatchers(kuSoldier), 0);
    xObject.UpdateFocus(kuSoldier, fFocus, bFocused);
    EXPECT_FALSE(xContainer.UpdateFocus(kuSoldier, fFocus, bFocused));
    EXPECT_EQ(fFocus, 0.0f);

    System xSystem(kuPlayer);
    EXPECT_TRUE(xObject.HasLocalPlayerFocusHandler());
    // With a live system the container reports success even though nobody is watching, and the
    // time stays at 0. The return value thus tells whether a system exists, not whether time
    // passed.
    EXPECT_TRUE(xContainer.UpdateFocus(kuSoldier, fFocus, bFocused));   // no watcher: no time
    EXPECT_EQ(fFocus, 0.0f);
    m_xN.xSkills[kuPlayerActor] = 2.0f;
    xSystem.GetFocusInfoHandler().UpdateWatchers(kuSoldier, kuPlayerActor, 2, 0.0f, +1);
    xSystem.GetFocusInfoHandler().UpdateWatchers(kuSoldier + 1, kuPlayerActor, 2, 0.0f, +1);
    EXPECT_EQ(xObject.GetObjectWatchers(kuSoldier), 1);
    m_xN.fStep = 1.0f;
    struct Step
    {
        bool bContainer;
        float fFocus;
        unsigned int uRevealed;
        bool bComplete;
    } const axSteps[] = {{false, 1.0f, 0, false}, {false, 2.0f, 1, false}, {false, 3.0f, 1, false}, {false, 4.0f, 2, true}};
    for (Step const& rxStep : axSteps)
    {
        xObject.UpdateFocus(kuSoldier, fFocus, bFocused);
        EXPECT_FLOAT_EQ(fFocus, rxStep.fFocus);
        EXPECT_EQ(xSystem.GetFocusInfoHandler().GetNumOfRevealedInfo(kuSoldier), rxStep.uRevealed);
        EXPECT_EQ(bFocused, rxStep.bComplete);
    }
    xObject.UpdateFocus(kuSoldier, fFocus, bFocused);   // complete: no more time
    EXPECT_FLOAT_EQ(fFocus, 4.0f);
    float fCrate = 0.0f;
    bool bCrate = false;
    // Four steps of 1 s cover the crate's two lines. Its time is kept by the caller, apart from
    // the soldier's.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(xContainer.UpdateFocus(kuSoldier + 1, fCrate, bCrate));
    EXPECT_TRUE(bCrate);
    EXPECT_TRUE(xSystem.GetFocusInfoHandler().IsTargetFocusComplete(kuSoldier + 1));
}
// A target-focus perk sets its player info's focus skill: the perk's value
// times the tagging blueprint's skill factor, 0 without the blueprint; an
// unknown player info is skipped.
TEST_F(Tagging, ATargetFocusPerkSetsThePlayerInfosFocusSkill)
{
    constexpr unsigned int kuInfo = 11180;
    ZT_ServerEntity_PlayerInfo xInfo(kuInfo, false);
    ZT_Actor_Neighbours xDefault;
    // The first call names a guid with no player info, and the second runs while blueprints are
    // hidden. Both must leave the skill at 0.
    xDefault.SetTargetFocusSkillFromPerk(kuInfo + 1, 2.0f);
    xDefault.SetTargetFocusSkillFromPerk(kuInfo, 2.0f);
    EXPECT_FLOAT_EQ(xInfo.GetFocusSkill(), 0.0f);
    Tolva_Blueprint& rxTagging = tolva_testblueprints::Add(Tolva_GetHashID("tagging"), Tolva_GetHashID("base"));
    tolva_testblueprints::Set(rxTagging, 0x526BFFA1u, 1.5f);
    m_xN.bBlueprints = true;
    // With the factor of 1.5 visible, 2.0 * 1.5 gives 3.0.
    xDefault.SetTargetFocusSkillFromPerk(kuInfo, 2.0f);
    EXPECT_FLOAT_EQ(xInfo.GetFocusSkill(), 3.0f);
}

// A discovered actor's focus information is prepared again by the live
// system, ready or not.
TEST_F(Tagging, ADiscoveredActorsFocusInformationIsPreparedAgain)
{
    ZT_ClientActor_MessageNeighbours xDefault;
    ZT_ClientEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    // The first call has no system to reach and must simply return.
    xDefault.PrepareFocusInformation(xSoldier);   // no system: nothing
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    xDefault.PrepareFocusInformation(xSoldier);
    EXPECT_TRUE(xSystem.IsFocusInfoReady(kuSoldier));
}

// The actor's analytics record reads the tags' list and the live handler's
// revealed lines; without a system there are no lines to report.
TEST_F(Tagging, TheAnalyticsRecordReadsTheTagsAndRevealedLines)
{
    ZT_ClientActor_ReconNeighbours xDefault;
    // 77 is a marker: it must still be there after the call that returns false, showing that the
    // output is left alone.
    unsigned int uLines = 77;
    EXPECT_FALSE(xDefault.IsTagged(kuSoldier));
    EXPECT_FALSE(xDefault.GetNumOfRevealedInfo(kuSoldier, uLines));
    EXPECT_EQ(uLines, 77u);
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);
    xSystem.GetFocusInfoHandler().SyncNumOfRevealedInfo(kuSoldier, 2);
    EXPECT_TRUE(xDefault.IsTagged(kuSoldier));
    EXPECT_FALSE(xDefault.IsTagged(kuSoldier + 1));
    ASSERT_TRUE(xDefault.GetNumOfRevealedInfo(kuSoldier, uLines));
    EXPECT_EQ(uLines, xSystem.GetFocusInfoHandler().GetNumOfRevealedInfo(kuSoldier));
    // With a live system an object that has no focus entry still gives true, with 0 lines. False
    // is kept for the lack of a system.
    ASSERT_TRUE(xDefault.GetNumOfRevealedInfo(kuSoldier + 1, uLines));
    EXPECT_EQ(uLines, 0u);
}

// The player's bullets hand the actors they strike or pass to the live
// system's shot tags, each once; without a system nothing is kept.
TEST_F(Tagging, ThePlayersBulletsFillTheShotTags)
{
    ZT_Ballistics_PlayerHit_Neighbours xDefault;
    // This hit comes before any system exists and is not stored for later. The repeated soldier in
    // the loop is dropped as a duplicate, and the order of the first hits is kept.
    xDefault.AddGuidToShotTagData(kuSoldier);
    System xSystem(kuPlayer);
    for (unsigned int uGuid : {kuSoldier, kuSoldier + 1, kuSoldier})
        xDefault.AddGuidToShotTagData(uGuid);
    EXPECT_EQ(xSystem.GetShotTagData().GetGuids(), (std::vector<unsigned int>{kuSoldier, kuSoldier + 1}));
}

// The map shows the environment tags of the tags' list while they are in
// state 0 (from their first update), newest first, and keeps a dot while
// its tag is there.
TEST_F(Tagging, TheMapListsTheEnvironmentTagsInStateZero)
{
    ZT_Actor_Map_Neighbours xMap;
    unsigned int uGuid = 0;
    Tolva_Vector_3 xAt;
    EXPECT_FALSE(xMap.GetEnvironmentTag(0, uGuid, xAt));
    Tolva_Blueprint& rx = tolva_testblueprints::Add(Tolva_GetHashID("tagging"), Tolva_GetHashID("base"));
    tolva_testblueprints::Set(rx, 0x801009E9u, 0x1234u);   // the local and remote tags' effects
    tolva_testblueprints::Set(rx, 0xCD56552Eu, 0x1235u);
    m_xN.bBlueprints = true;
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);   // not an environment tag
    // The local tag is made first and the remote one second, so the remote one answers to index 0
    // and the local one to index 1. The actor's tag takes up no index, which is why index 2 is
    // already past the end.
    xSystem.AddLocalEnvironmentTag(Tolva_Vector_3(1.0f, 0.0f, 2.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xSystem.AddRemoteEnvironmentTag(Tolva_Vector_3(3.0f, 0.0f, 4.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(xMap.GetEnvironmentTag(0, uGuid, xAt));   // not yet in state 0
    xSystem.Update();
    ASSERT_TRUE(xMap.GetEnvironmentTag(0, uGuid, xAt));
    EXPECT_EQ(uGuid, ZT_Tag::kuRemoteEnvironmentGuid);
    EXPECT_FLOAT_EQ(xAt.x, 3.0f);
    ASSERT_TRUE(xMap.GetEnvironmentTag(1, uGuid, xAt));
    EXPECT_EQ(uGuid, ZT_Tag::kuLocalEnvironmentGuid);
    EXPECT_FLOAT_EQ(xAt.z, 2.0f);
    EXPECT_FALSE(xMap.GetEnvironmentTag(2, uGuid, xAt));
    EXPECT_TRUE(xMap.HasEnvironmentTag(ZT_Tag::kuLocalEnvironmentGuid));
    EXPECT_FALSE(xMap.HasEnvironmentTag(kuSoldier));
}

// A client container's tag reports and tagging messages reach the live
// system: a reported tag is silent and prepares the focus, a completed
// focus is marked; 0x8068 tags for the team; a focus reply starts or stops
// a watcher by its target word; a damaged reply (its reader's console line
// is the payload test's) is dropped; without a system every message is taken and nothing happens.
TEST_F(Tagging, TheClientContainersTagsAndFocusMessagesReachTheLiveSystem)
{
    constexpr unsigned int kuCrate = 11170;
    constexpr unsigned int kuSafe = 11171;
    using H = ZT_Actor_FocusInfoHandler;
    ZT_ClientContainer_Neighbours xContainer;
    unsigned char aucReply[16] = {};
    // Every message shares aucReply by reference, so the reply bytes must be written before the
    // message is used. A size of 0 gives a null payload, as for messages that consist of their id
    // alone.
    auto Message = [&](unsigned short usId, unsigned int uSize) {
        Tolva_Message xMessage;
        xMessage.usMsgID = usId;
        xMessage.pData = uSize ? aucReply : nullptr;
        xMessage.uDataSize = uSize;
        return xMessage;
    };
    EXPECT_FALSE(xContainer.HasLocalTaggingSystem());
    EXPECT_TRUE(ZT_ClientContainer_Neighbours::TakeTaggingMessage(kuCrate, Message(0x8068, 0)));
    xContainer.OnTagReported(kuCrate, kuPlayer, true, true);
    EXPECT_EQ(TagCount(), 0u);

    System xSystem(kuPlayer);
    m_xN.Add(kuCrate, Target::Kind::Container);
    m_xN.Add(kuSafe, Target::Kind::Container);
    EXPECT_TRUE(xContainer.HasLocalTaggingSystem());
    // The report names another player as the owner, and the tag must keep that owner instead of
    // the local player.
    xContainer.OnTagReported(kuCrate, kuPlayer + 1, true, true);
    ZT_Tag const* const pxCrate = ZT_Tag::FindFirst(kuCrate);
    ASSERT_NE(pxCrate, nullptr);
    EXPECT_EQ(pxCrate->GetOwnerGuid(), kuPlayer + 1);
    EXPECT_FALSE(pxCrate->IsTeam());
    EXPECT_TRUE(xSystem.IsFocusInfoReady(kuCrate));
    EXPECT_TRUE(xSystem.GetFocusInfoHandler().IsTargetFocusComplete(kuCrate));
    EXPECT_TRUE(ZT_ClientContainer_Neighbours::TakeTaggingMessage(kuSafe, Message(0x8068, 0)));
    ZT_Tag const* const pxSafe = ZT_Tag::FindFirst(kuSafe);
    ASSERT_NE(pxSafe, nullptr);
    EXPECT_EQ(pxSafe->GetOwnerGuid(), kuPlayer);
    EXPECT_TRUE(pxSafe->IsTeam());

    struct Case
    {
        unsigned int uTarget;
        unsigned int uSize;
        float fSeconds;
        // The watcher count after each case, and the cases build on each other. The first two
        // replies name the same watcher and still raise the count to 2, so it counts starts and
        // not distinct watchers. The damaged replies leave it at 2, and the target word 999 lowers
        // it to 1.
        int iWatchers;
    } const axCases[] = {
        {kuSafe, 16, 0.0f, 1},
        {kuSafe, 16, 1.0f, 2},
        {kuSafe, 15, 0.0f, 2},   // cut short: dropped
        {kuSafe, 16, std::numeric_limits<float>::infinity(), 2},
        {999, 16, 1.0f, 1},      // focus moved away
    };
    for (Case const& c : axCases)
    {
        H::FocusWatchers xReply;
        xReply.uTarget = c.uTarget;
        xReply.uWatcher = kuPlayerActor;
        xReply.uLines = 3;
        xReply.fSeconds = 0.0f;
        xReply.Write(aucReply);
        // The seconds are copied over bytes 12 to 15 after Write has run, so the infinite value
        // reaches the reader exactly as given.
        std::memcpy(aucReply + 12, &c.fSeconds, 4);
        // A dropped reply still counts as taken, so the watcher count is what shows the
        // difference.
        EXPECT_TRUE(xContainer.TakeTaggingMessage(kuSafe, Message(H::kusMsgFocusWatchers, c.uSize)));
        EXPECT_EQ(xSystem.GetFocusInfoHandler().GetObjectWatchers(kuSafe), c.iWatchers) << c.uTarget << " " << c.uSize;
    }
    EXPECT_FALSE(xSystem.GetFocusInfoHandler().IsTargetFocusComplete(kuSafe));
    ZT_HUD_Awareness_Neighbours xAwareness;
    EXPECT_FALSE(xAwareness.IsTargetFocusComplete(kuSafe));
    EXPECT_TRUE(ZT_ClientContainer_Neighbours::TakeTaggingMessage(kuSafe, Message(H::kusMsgFocusComplete, 0)));
    EXPECT_TRUE(xSystem.GetFocusInfoHandler().IsTargetFocusComplete(kuSafe));
    EXPECT_TRUE(xAwareness.IsTargetFocusComplete(kuSafe));   // the awareness indicators read the same handler
    EXPECT_FALSE(ZT_ClientContainer_Neighbours::TakeTaggingMessage(kuSafe, Message(0x80AE, 0)));
}

// The actors' and snuff boxes' default answers reach the live system: a
// dead player's own tags go, a watched body counts its watchers, and every
// hostile taggable actor is tagged once; without a system nothing happens.
TEST_F(Tagging, TheActorsAndSnuffBoxesAsksReachTheLiveSystem)
{
    ZT_ClientActor_DamageNeighbours xDamage;
    ZT_ServerActor_FrameNeighbours xFrame;
    ZT_ClientSnuffBox_Neighbours xSnuffBox;
    ZT_ServerEntity_Actor const xBody(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    m_xN.Add(kuSoldier + 1, Target::Kind::Actor);
    m_xN.Add(kuSoldier + 2, Target::Kind::Actor).bHostile = false;
    // These calls are made before a system exists and must neither tag nor report a watcher.
    xDamage.RemoveTagsOwnedBy(kuPlayer);   // no system
    xSnuffBox.TagAllOppositionPlayers();
    EXPECT_FALSE(xFrame.HasFocusWatchers(xBody));
    EXPECT_EQ(TagCount(), 0u);

    System xSystem(kuPlayer);
    xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);
    xSystem.AddTag(kuSoldier + 1, kuPlayer + 1, false, true, true, false);
    xDamage.RemoveTagsOwnedBy(kuPlayer);
    ASSERT_EQ(TagCount(), 1u);
    EXPECT_EQ(ZT_Tag::GetList().GetHead()->m_xData->GetTargetGuid(), kuSoldier + 1);

    EXPECT_FALSE(xFrame.HasFocusWatchers(xBody));
    xSystem.GetFocusInfoHandler().UpdateWatchers(kuSoldier, kuPlayerActor, 3, 0.0f, +1);
    EXPECT_TRUE(xFrame.HasFocusWatchers(xBody));

    xSnuffBox.TagAllOppositionPlayers();
    // A set would hide a target that was tagged twice, so the tag count is checked as well. The
    // soldier who is not hostile is missing from the set, and the one already tagged keeps his
    // single tag.
    std::set<unsigned int> axTagged;
    for (ZT_Tag const* pxTag : ZT_Tag::GetList())
        axTagged.insert(pxTag->GetTargetGuid());
    EXPECT_EQ(axTagged, (std::set<unsigned int>{kuSoldier, kuSoldier + 1}));
    EXPECT_EQ(TagCount(), 2u);
}

// At a round's end the client takes the local player's own tags off through
// the live system; others' tags stay; without a local player nothing goes.
TEST_F(Tagging, TheRoundEndTakesOffTheLocalPlayersOwnTags)
{
    ZT_Client_Neighbours xClient;
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    m_xN.Add(kuSoldier + 1, Target::Kind::Actor);
    xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);
    xSystem.AddTag(kuSoldier + 1, kuPlayer + 1, false, true, true, false);
    // The local player is static and outlives the test, so the earlier value is kept and restored.
    ZT_Player* const pxWas = ZT_Game_Core::GetLocalPlayer();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    xClient.RemoveLocalPlayerTags();
    EXPECT_EQ(TagCount(), 2u);
    ZT_Player xPlayer(kuPlayer);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    xClient.RemoveLocalPlayerTags();
    // Restored before the ASSERT, because a failed ASSERT leaves the function at once and xPlayer
    // would be destroyed while still registered as the local player.
    ZT_Game_Core::SetLocalPlayer(pxWas);
    ASSERT_EQ(TagCount(), 1u);
    EXPECT_EQ(ZT_Tag::GetList().GetHead()->m_xData->GetTargetGuid(), kuSoldier + 1);
}

// The scope aid sees an entity behind a wall only while an actor's tag is
// on it: a vehicle's tag, or no tag, does not count.
TEST_F(Tagging, TheScopeAidSeesThroughWallsOnlyForActorsTags)
{
    ZT_HUD_ScopeAid_Neighbours xAid;
    EXPECT_FALSE(xAid.HasActorTag(kuSoldier));
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    m_xN.Add(kuSoldier + 1, Target::Kind::Vehicle);
    m_xN.Add(kuSoldier + 2, Target::Kind::Actor);
    xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);
    xSystem.AddTag(kuSoldier + 1, kuPlayer, false, true, true, false);
    ASSERT_EQ(TagCount(), 2u);
    EXPECT_TRUE(xAid.HasActorTag(kuSoldier));
    EXPECT_FALSE(xAid.HasActorTag(kuSoldier + 1));
    EXPECT_FALSE(xAid.HasActorTag(kuSoldier + 2));
    xSystem.RemoveTag(kuSoldier);
    EXPECT_FALSE(xAid.HasActorTag(kuSoldier));
}

// ---- focus lines -------------------------------------------------------------

constexpr unsigned int kuMenu = 0x0033155Fu;
constexpr unsigned int kuInfo = 0x003164AEu;

struct LineView
{
    unsigned int uType, uHeaderPage, uHeader;
};
// Copies the three fields under test, so the result does not depend on the entry staying alive. A
// target without an entry gives an empty vector, the same as one whose entry has no lines.
std::vector<LineView> Lines(System const& rxSystem, unsigned int uGuid)
{
    std::vector<LineView> xOut;
    if (System::TargetFocusInfo const* pxEntry = rxSystem.FindFocusInfo(uGuid))
        for (auto const& rxLine : pxEntry->axLines)
            xOut.push_back({rxLine->m_uLineType, rxLine->m_uHeaderPage, rxLine->m_uHeader});
    return xOut;
}

// Details that yield five lines: the status, two weapons, one item and the identity. Page and
// string ids are arbitrary but distinct, so a mixed-up text would be noticed.
ZT_Tagging_Neighbours::FocusActor ArmedSoldier()
{
    ZT_Tagging_Neighbours::FocusActor xActor;
    xActor.abWeapons[0] = xActor.abWeapons[1] = true;
    xActor.axWeapons[0] = {0x1001u, 0x2001u};
    xActor.axWeapons[1] = {0x1001u, 0x2002u};
    ZT_Tagging_Neighbours::FocusItem xItem;
    xItem.uCategory = 3;
    xItem.xText = {0x1002u, 0x2003u};
    xActor.axItems.push_back(xItem);
    xActor.xName = {0x1003u, 0x2004u};
    return xActor;
}

TEST_F(Tagging, ASoldiersLinesComeInOrderWithOneHeaderPerGroupAndTheDeadKeepTheirSearch)
{
    System::SetOwnerPuppetGuid(kuPlayerActor);
    System xSystem(kuPlayer);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    m_xN.xActors[kuSoldier] = ArmedSoldier();
    xSystem.PrepareFocusInfo(kuSoldier, false);
    std::vector<LineView> const xLines = Lines(xSystem, kuSoldier);
    ASSERT_EQ(xLines.size(), 5u);
    unsigned int const auTypes[5] = {16, 1, 1, 2, 7};
    // The second weapon line keeps the header id but has page 0, which shows as no header. That is
    // how a group gets a single header.
    unsigned int const auPages[5] = {kuMenu, kuMenu, 0, kuMenu, kuMenu};
    unsigned int const auHeaders[5] = {0xCAD98B0Eu, 0x4EC94049u, 0x4EC94049u, 0xACA62400u, 0x589B9B1Du};
    for (unsigned int u = 0; u < 5; ++u)
    {
        EXPECT_EQ(xLines[u].uType, auTypes[u]) << u;
        EXPECT_EQ(xLines[u].uHeaderPage, auPages[u]) << u;
        EXPECT_EQ(xLines[u].uHeader, auHeaders[u]) << u;
    }
    EXPECT_EQ(xSystem.FindFocusInfo(kuSoldier)->uSearchableLines, 3u);
    EXPECT_EQ(xSystem.GetNumFocusTargetLines(kuSoldier), 5u);

    // In focus with three lines revealed: two of them are searchable, and the
    // share goes to the target (0x80C9).
    xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);
    m_xN.Aim(kuSoldier);
    xSystem.GetFocusInfoHandler().UpdateWatchers(kuSoldier, kuPlayerActor, 5, 0.0f, 1);
    // The first three of the five lines are the status and the two weapons. The status is not
    // searchable, so 2 of the 3 searchable lines are revealed, and the share sent is 2 / 3.
    xSystem.GetFocusInfoHandler().SyncNumOfRevealedInfo(kuSoldier, 3);
    xSystem.Update();
    ASSERT_EQ(xSystem.GetFocusTargetGuid(), kuSoldier);
    std::vector<Fake::FocusSent> xShares;
    for (Fake::FocusSent const& rx : m_xN.axFocusSent)
        if (rx.usId == 0x80C9)
            xShares.push_back(rx);
    ASSERT_EQ(xShares.size(), 1u);
    EXPECT_EQ(xShares[0].uAddress, kuSoldier);
    float fShare = 0.0f;
    std::memcpy(&fShare, xShares[0].aucPayload.data(), 4);
    EXPECT_FLOAT_EQ(fShare, 2.0f / 3.0f);
    xSystem.Update();   // nothing new revealed: nothing sent again
    EXPECT_EQ(std::count_if(m_xN.axFocusSent.begin(), m_xN.axFocusSent.end(), [](Fake::FocusSent const& rx) { return rx.usId == 0x80C9; }), 1);

    // It dies: the next (unforced) preparation rebuilds it as a corpse and
    // keeps what was revealed of the search.
    m_xN.xTargets[kuSoldier].fHealth = 0.0f;
    // Not forced, yet the entry is rebuilt, because it was made for a living soldier and he is now
    // dead. The two searchable lines already found must survive the rebuild.
    xSystem.PrepareFocusInfo(kuSoldier, false);
    System::TargetFocusInfo const* pxEntry = xSystem.FindFocusInfo(kuSoldier);
    ASSERT_NE(pxEntry, nullptr);
    EXPECT_TRUE(pxEntry->bCorpse);
    EXPECT_EQ(pxEntry->uSearchableLinesRevealed, 2u);
    ASSERT_FALSE(pxEntry->axLines.empty());
    EXPECT_EQ(pxEntry->axLines[0]->m_uLineType, 16u);
    EXPECT_EQ(pxEntry->axLines[0]->m_auTexts[0], 0x002EFC64u);   // dead
    // A living one is not rebuilt without force.
    m_xN.Add(kuSoldier + 1, Target::Kind::Actor);
    // Prepared before any details exist, which gives two lines. Adding the details later changes
    // nothing until the preparation is forced; then all five lines are there.
    xSystem.PrepareFocusInfo(kuSoldier + 1, false);
    m_xN.xActors[kuSoldier + 1] = ArmedSoldier();
    xSystem.PrepareFocusInfo(kuSoldier + 1, false);
    EXPECT_EQ(xSystem.GetNumFocusTargetLines(kuSoldier + 1), 2u);   // status, identity
    xSystem.PrepareFocusInfo(kuSoldier + 1, true);
    EXPECT_EQ(xSystem.GetNumFocusTargetLines(kuSoldier + 1), 5u);
}

TEST_F(Tagging, FocusLinesOfOtherTargetsAndTheirWaits)
{
    System xSystem(kuPlayer);
    // Items still being made: nothing shown, not ready, until they exist.
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    m_xN.xActors[kuSoldier] = ArmedSoldier();
    m_xN.xActors[kuSoldier].bItemsGenerated = false;
    xSystem.PrepareFocusInfo(kuSoldier, false);
    EXPECT_FALSE(xSystem.IsFocusInfoReady(kuSoldier));
    // A count of 0 means that the entry exists but is waiting. A target that can have no entry at
    // all answers 0xFFFFFFFF, as the last check of this test shows.
    EXPECT_EQ(xSystem.GetNumFocusTargetLines(kuSoldier), 0u);
    EXPECT_EQ(m_xN.auGenerated, std::vector<unsigned int>{kuSoldier});
    // The retry depends on the items existing: the first call finds them still missing and leaves
    // the entry waiting, and the second completes it.
    xSystem.UpdateCorpseInfo();
    EXPECT_FALSE(xSystem.IsFocusInfoReady(kuSoldier));
    m_xN.xActors[kuSoldier].bItemsGenerated = true;
    xSystem.UpdateCorpseInfo();
    EXPECT_TRUE(xSystem.IsFocusInfoReady(kuSoldier));
    EXPECT_EQ(xSystem.GetNumFocusTargetLines(kuSoldier), 5u);

    // A vehicle without described weak spots: the weak-spots header sits on
    // the driver line; the gunner's has none.
    constexpr unsigned int kuTruck = kuSoldier + 1;
    m_xN.Add(kuTruck, Target::Kind::Vehicle);
    ZT_Tagging_Neighbours::FocusVehicle& rxTruck = m_xN.xVehicles[kuTruck];
    // The two weak spots keep their default contents and produce no lines. The header that would
    // have stood on the first of them moves to the driver's line.
    rxTruck.axWeakSpots.resize(2);
    rxTruck.bActorDriver = rxTruck.bGunner = rxTruck.bGunnerDead = true;
    xSystem.PrepareFocusInfo(kuTruck, false);
    std::vector<LineView> xLines = Lines(xSystem, kuTruck);
    ASSERT_EQ(xLines.size(), 2u);
    EXPECT_EQ(xLines[0].uType, 9u);
    EXPECT_EQ(xLines[0].uHeaderPage, kuMenu);
    EXPECT_EQ(xLines[0].uHeader, 0x20CD0DD6u);
    EXPECT_EQ(xLines[1].uType, 10u);
    EXPECT_EQ(xLines[1].uHeaderPage, 0u);

    // A trap: the radius, then who planted it (the name cut to its 33
    // characters).
    constexpr unsigned int kuMine = kuSoldier + 2;
    m_xN.Add(kuMine, Target::Kind::Trap);
    ZT_Tagging_Neighbours::FocusTrap& rxMine = m_xN.xTraps[kuMine];
    rxMine.fRadius = 4.5f;
    rxMine.bPlanter = true;
    rxMine.uPlanter = kuOtherPlayer;
    // Forty characters are more than the line can hold. The printed name has 32, which leaves one
    // of the 33 places for the terminator.
    m_xN.xPlayerNames[kuOtherPlayer] = std::wstring(40, L'n');
    xSystem.PrepareFocusInfo(kuMine, false);
    xLines = Lines(xSystem, kuMine);
    ASSERT_EQ(xLines.size(), 2u);
    EXPECT_EQ(xLines[0].uType, 15u);
    EXPECT_EQ(xLines[1].uType, 13u);
    // PrintInfo writes to the console, so the console has to be started and its store emptied
    // before the text can be captured.
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_CommandConsole_TestSupport::ClearStore();
    xSystem.FindFocusInfo(kuMine)->axLines[1]->PrintInfo();
    std::vector<std::wstring> const xPrinted = Tolva_CommandConsole_TestSupport::TakeLines();
    ASSERT_FALSE(xPrinted.empty());
    EXPECT_EQ(xPrinted.back(), std::wstring(32, L'n'));
    Tolva_CommandConsole::Shutdown();
    // Not a physical object: nothing.
    m_xN.Add(kuSoldier + 3, Target::Kind::Other);
    xSystem.PrepareFocusInfo(kuSoldier + 3, false);
    EXPECT_EQ(xSystem.GetNumFocusTargetLines(kuSoldier + 3), 0xFFFFFFFFu);
}

TEST_F(Tagging, TheFocusListBoxPrintsOnlyRevealedLinesAndEachPopupOnce)
{
    constexpr unsigned int kuPopup = 0x5E5E0001u;
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(Tolva_GetHashID("tagging"), Tolva_GetHashID("base"));
    tolva_testblueprints::Set(rxBlueprint, 0x3843546Au, kuPopup);
    m_xN.bBlueprints = true;
    System::SetOwnerPuppetGuid(kuPlayerActor);
    // Blueprints are visible before the system is made, and the next check confirms that it knows
    // the popup sound.
    System xSystem(kuPlayer);
    ASSERT_EQ(xSystem.GetInfoPopupSound(), kuPopup);
    m_xN.Add(kuSoldier, Target::Kind::Actor);
    m_xN.xActors[kuSoldier] = ArmedSoldier();
    m_xN.xTexts[{kuMenu, 0xCAD98B0Eu}] = L"Status";
    m_xN.xTexts[{kuMenu, 0xCF5924F9u}] = L"Passive";
    m_xN.xTexts[{0x1001u, 0x2001u}] = L"Rifle";
    m_xN.xTexts[{kuMenu, 0x66F1E07Cu}] = L"%s m";   // a format of the wrong kind
    xSystem.AddTag(kuSoldier, kuPlayer, false, true, true, false);
    xSystem.PrepareFocusInfo(kuSoldier, false);
    m_xN.Aim(kuSoldier);
    // Gives the target 5 lines in the handler, so that the revealed count of 2 below is kept. It
    // must also be tagged and aimed at, since the commands answer for the looked-at target.
    xSystem.GetFocusInfoHandler().UpdateWatchers(kuSoldier, kuPlayerActor, 5, 0.0f, 1);
    xSystem.Update();
    ASSERT_EQ(xSystem.GetLookedAtTagGuid(), kuSoldier);
    ASSERT_EQ(xSystem.GetFocusTargetGuid(), kuSoldier);
    // 2 revealed (from the peer's message, which marks the popups played up
    // to the one before the last).
    ZT_Actor_FocusInfoHandler::FocusRevealed xR;
    xR.uTarget = kuSoldier;
    xR.uRevealed = 2;
    unsigned char aucR[8];
    xR.Write(aucR);
    ASSERT_TRUE(xSystem.HandleFocusMessage(0x80C8, kuSoldier, aucR, 8));

    Tolva_CommandConsole::EarlyInitialise();
    Tolva_CommandConsole_TestSupport::ClearStore();
    struct Case
    {
        bool (*pfn)(unsigned int, bool, bool);
        // The list has two entries before the focus lines, so line n sits at index n + 2. Index 2
        // is the status, 3 the first weapon and 6 the identity. Five lines end at index 6, which
        // makes 7 the first index past them, and the capacity of 20 makes index 20 out of range.
        unsigned int uIndex;
        bool bResult;
        wchar_t const* wszPrinted;   // null: nothing
    };
    // The slot lookup answers for index 6 although two lines are revealed, whereas the text and
    // header commands refuse index 4, the first hidden line. The text with %s shows that a stored
    // format is not passed blindly to a formatter.
    Case const axCases[] = {
        {&System::Cmd_ListboxSlotEntryLookup, 0, true, L"3"},
        {&System::Cmd_ListboxSlotEntryLookup, 1, true, L"0"},
        {&System::Cmd_ListboxSlotEntryLookup, 6, true, L"1"},    // identity
        {&System::Cmd_ListboxSlotEntryLookup, 7, false, nullptr},  // past the lines
        {&System::Cmd_ListboxSlotEntryLookup, 20, false, nullptr}, // past the capacity
        {&System::Cmd_PopulateTagInfo, 1, true, L"%s m"},         // copied as written
        {&System::Cmd_PopulateTagInfo, 2, true, L"Passive"},
        {&System::Cmd_PopulateTagInfo, 3, true, L"Rifle"},
        {&System::Cmd_PopulateTagInfo, 4, false, nullptr},
        {&System::Cmd_PopulateTagInfoHeaders, 2, true, L"Status"},
        {&System::Cmd_PopulateTagInfoHeaders, 4, false, nullptr},
        {&System::Cmd_PopulateTagInfo, 9, true, nullptr},         // help
    };
    for (Case const& rx : axCases)
    {
        Tolva_CommandConsole_TestSupport::ClearStore();
        // Index 9 marks the help case: the command returns true without looking up a line, and
        // nothing appears in the store.
        bool const bHelp = rx.uIndex == 9;
        EXPECT_EQ(rx.pfn(rx.uIndex, bHelp, false), rx.bResult) << rx.uIndex;
        std::vector<std::wstring> const xPrinted = Tolva_CommandConsole_TestSupport::TakeLines();
        if (rx.wszPrinted)
        {
            ASSERT_EQ(xPrinted.size(), 1u) << rx.uIndex;
            EXPECT_EQ(xPrinted[0], rx.wszPrinted) << rx.uIndex;
        }
        else
            EXPECT_TRUE(xPrinted.empty()) << rx.uIndex;
    }
    // By name, as the list box runs them (the first name has an underscore).
    System::AddCmdsAndVars();
    // Emptied again so that the 3 found below can come from nothing but the command run by name.
    Tolva_CommandConsole_TestSupport::ClearStore();
    bool bResult = false;
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"ZT_HUD.Tagging.ListboxSlotEntryLookup 0", &bResult));
    EXPECT_TRUE(bResult);
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"ZT.HUD.Tagging.PopulateTagInfo 4", &bResult));
    EXPECT_FALSE(bResult);
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("3"));
    System::RemoveCmdsAndVars();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"ZT.HUD.Tagging.PopulateTagInfo"));
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"ZT.HUD.Tagging.EnemyTypeIndicator"));
    // Line 0 was marked played by the revealed count; line 1 played once.
    EXPECT_EQ(m_xN.Count(m_xN.auSounds, kuPopup), 1u);
    // A peer's count below 2 marks nothing and one far past the lines marks
    // only the lines.
    xSystem.UpdateFocusInfoSFXStatus(kuSoldier, 0);
    xSystem.UpdateFocusInfoSFXStatus(kuSoldier, 1);
    xSystem.UpdateFocusInfoSFXStatus(kuSoldier, 0xFFFFFFFFu);
    for (auto const& rxLine : xSystem.FindFocusInfo(kuSoldier)->axLines)
        EXPECT_TRUE(rxLine->m_bPopupPlayed);
    // Nothing without the looked-at target's entry.
    Tolva_CommandConsole::Shutdown();
    // The reset drops the looked-at target, after which even index 0 has nothing to answer for.
    xSystem.Reset();
    EXPECT_FALSE(System::Cmd_ListboxSlotEntryLookup(0, false, false));
    EXPECT_FALSE(System::Cmd_PopulateTagInfo(0, false, false));
}

TEST_F(Tagging, TheEntityTypeIndicatorFollowsTheFocusTargetsKind)
{
    // Extends the fake with enemy types, which no other test here needs. A guid without an entry
    // answers 0xFFFFFFFF.
    struct Fakes : Fake
    {
        std::map<unsigned int, unsigned int> xEnemyTypes;
        unsigned int GetEnemyType(unsigned int uGuid) override
        {
            auto it = xEnemyTypes.find(uGuid);
            return it == xEnemyTypes.end() ? 0xFFFFFFFFu : it->second;
        }
    } xN;
    ZT_Tagging_Neighbours::Set(&xN);
    xN.Add(1, Target::Kind::Actor);
    xN.xEnemyTypes[1] = 0;
    xN.Add(2, Target::Kind::Vehicle);
    xN.xEnemyTypes[2] = 18;
    xN.xVehicles[2].uVehicleType = 12;
    xN.Add(3, Target::Kind::Container).uContainerKind = 19;
    xN.Add(4, Target::Kind::Actor);
    xN.xEnemyTypes[4] = 2;
    xN.xActors[4].bVIP = true;
    xN.Add(5, Target::Kind::Trap);
    xN.xTraps[5].bFriendly = true;
    struct Case
    {
        unsigned int uGuid;
        float fValue;
    };
    // One guid per kind, with the value expected on the indicator's timeline. The fourth is an
    // actor whose VIP mark is set, and the fifth a friendly trap. Both 999 and the unknown guid 77
    // give 0, so an old icon does not stay when the focus is lost.
    Case const axCases[] = {{1, 0.011f}, {2, 0.431f}, {3, 0.511f}, {4, 0.091f}, {5, 0.731f}, {999, 0.0f}, {77, 0.0f}};
    for (Case const& rx : axCases)
    {
        System::SetEntityIcon(rx.uGuid);
        EXPECT_FLOAT_EQ(System::GetEntityTypeTimeline(), rx.fValue) << rx.uGuid;
    }
    // The local fake ends with this function, before TearDown resets the system, so the fixture's
    // own fake has to be back in place by then.
    ZT_Tagging_Neighbours::Set(&m_xN);
}
} // namespace
