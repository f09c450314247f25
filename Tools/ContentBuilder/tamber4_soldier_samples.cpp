#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_barrel_samples.h"
#include "Tools/ContentBuilder/tamber4_corpse_item_samples.h"

#include "Tools/ContentBuilder/tamber4_actor_brain_samples.h"
#include "Tools/ContentBuilder/tamber4_camera_samples.h"
#include "Tools/ContentBuilder/tamber4_conversation_samples.h"
#include "Tools/ContentBuilder/tamber4_character_animation.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_collision_effect_samples.h"
#include "Tools/ContentBuilder/tamber4_escort_samples.h"
#include "Tools/ContentBuilder/tamber4_item_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_ragdoll_samples.h"
#include "Tools/ContentBuilder/tamber4_sound_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"
#include "Tools/ContentBuilder/tamber4_support_call_samples.h"
#include "Tools/ContentBuilder/tamber4_tactical_samples.h"
#include "Tools/ContentBuilder/tamber4_vault_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Guaranteed_Hit.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_SaveRecord.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace Tamber4_SoldierSamples
{
namespace
{
Tolva_Vector_3 SoldierPosition(unsigned int uSoldier) { return Tolva_Vector_3(kafSoldierX[uSoldier], kafSoldierY[uSoldier], kafSoldierZ[uSoldier]); }

// An AI soldier's record: the actor's head, the game's physical-object
// record, the actor's body, all from the actor's own record code.
class Soldier : public Tolva_ServerEntity_PhysicalObject
{
public:
    Soldier(unsigned short usClass, unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(usClass, uGuid), m_uSquad(Tamber4_SquadSamples::SquadOfSoldier(uGuid - kuFirstSoldierGuid))
    {
    }
    void SetSquad(unsigned int uSquad) { m_uSquad = uSquad; }
    // An actor body at the place, showing the sample character through its
    // layer graph.
    void Place(Tolva_Vector_3 const& xAt, Tolva_Quat const* pxFacing = nullptr)
    {
        SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_ACTOR));
        if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
        {
            pxBody->SetAssociatedEntityGuid(GetGuid());
            pxBody->SetCollisionProxy(COLLISION_PROXY_BOX);
            pxBody->TeleportTo(xAt);
            if (pxFacing)
                pxBody->SetOrientation(*pxFacing);
        }
        SetSkinID(0, Tolva_GetHashID(Tamber4_CharacterSamples::kszCharacterSkin));
        unsigned char aucAnim[32] = {};
        unsigned int const uGraph = Tolva_GetHashID(Tamber4_CharacterAnimation::kszGraph);
        std::memcpy(aucAnim, &uGraph, 4);
        ChangeAnim(aucAnim, sizeof aucAnim);
    }
    // The brain is written as the game's actor brain reads it.
    Kovo_Brain* CreateBrain() override { return Tamber4_ActorBrainSamples::MakeBrain(Tolva_ServerEntity_PhysicalObject::CreateBrain()); }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        ZT_Actor_SaveRecord xRecord;
        xRecord.xRestingPosition = GetPosition();
        xRecord.xRestingOrientation = GetOrientation();
        xRecord.uStance = ZT_ACTORSTANCE_STANDING;
        xRecord.uSquadGuid = m_uSquad;
        xRecord.WriteHead(rxStream);
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        xRecord.WriteBody(rxStream);
    }

private:
    unsigned int m_uSquad;
};

// A soldier of the sample blueprint at full health, destructible, with a
// brain of no trees (the game makes its actor brain for it); the physics
// objects' store is up around the call.
// uBlueprint: the actor blueprint's name hash (0: the sample soldier's);
// uInitialTree: the tree the brain starts when it first activates (0: none).
void WriteSoldierRecord(Tolva_Chunk_Stream& out, Soldier& rxSoldier, Tolva_Vector_3 const& xAt, unsigned int uBlueprint = 0,
                        unsigned int uInitialTree = 0, Tolva_Quat const* pxFacing = nullptr, unsigned int uSniperPoint = 999u)
{
    rxSoldier.SetBlueprint(Tolva_GetHashID(kszActorBlueprintType), uBlueprint ? uBlueprint : Tolva_GetHashID(kszSoldierBlueprint));
    rxSoldier.SetMaxHealth(kfSoldierHealth);
    rxSoldier.SetHealth(kfSoldierHealth);
    rxSoldier.SetDestructible(true);
    rxSoldier.Place(xAt, pxFacing);
    // The game makes its actor brain for the soldier's; the chooser's
    // carries the tree it runs.
    rxSoldier.CreateAndInitialiseBrain();
    if (Kovo_Brain* const pxBrain = rxSoldier.GetBrain(); pxBrain && rxSoldier.GetGuid() == Tamber4_TacticalSamples::kuChooserGuid)
        pxBrain->CreateAndPushBehaviourTree(Tolva_GetHashID(Tamber4_TacticalSamples::kszChooserTree), false);
    if (Kovo_Brain* const pxBrain = rxSoldier.GetBrain(); pxBrain && uInitialTree)
        pxBrain->SetInitialTreeHash(uInitialTree);
    if (auto* const pxBrain = dynamic_cast<Tamber4_ActorBrainSamples::ActorBrain*>(rxSoldier.GetBrain()))
        pxBrain->SetSniperPoint(uSniperPoint);
    Tamber4_WorldSamples::WriteServerHalf(out, rxSoldier);
}

// The game's pause-tree reaction node, written in its record format (the
// builder does not link the game): pause or unpause the actor's top tree.
class PauseTreeNode final : public Tolva_FlowGraph_NodeType<PauseTreeNode, kuPauseTreeNodeType, 1, 1>
{
public:
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        WriteVersionAndBase(rxStream, kiRecordVersion);
        rxStream << m_bPause << false;
    }
    bool m_bPause = true;
};

// The game's push-tree reaction node, in its record format (version 1):
// the tree to run, wait while it runs, ask again if the brain drops it.
class PushTreeNode final : public Tolva_FlowGraph_NodeType<PushTreeNode, kuPushTreeNodeType, 1, 1>
{
public:
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        WriteVersionAndBase(rxStream, kiRecordVersion);
        rxStream << m_uTree << true << true << false;
    }
    unsigned int m_uTree = 0;
};

class ReactionNodeFactory final : public Tolva_FlowGraph_DefaultNodeFactory
{
public:
    Tolva_FlowGraph_Node* CreateNode(unsigned int uTypeHash) const override
    {
        if (uTypeHash == kuPauseTreeNodeType)
            return new PauseTreeNode();
        if (uTypeHash == kuPushTreeNodeType)
            return new PushTreeNode();
        return Tolva_FlowGraph_DefaultNodeFactory::CreateNode(uTypeHash);
    }
};

// A reaction graph: start, the nodes the callback adds in a chain, end.
template <class F>
void WriteReactionGraph(Tolva_Chunk_Stream& out, F const& addNodes)
{
    ReactionNodeFactory xFactory;
    Tolva_FlowGraph xGraph(&xFactory);
    Tolva_FlowGraph_Node* pxLast = xGraph.GetNode(Tolva_FlowGraph::kiStartHandle);
    pxLast->ClearOutputs();
    auto const add = [&](unsigned int uType) {
        Tolva_FlowGraph_Node* const pxNode = xGraph.GetNode(xGraph.CreateNode(uType));
        pxLast->AddOutput(pxNode);
        pxLast = pxNode;
        return pxNode;
    };
    addNodes(add);
    pxLast->AddOutput(Tolva_FlowGraph::kiEndHandle);
    xGraph.WriteToChunkStream(out);
}

// Parameters of the game's actor and enemy-type blueprints.
constexpr unsigned int kuParamMaxHealth = 0x4DB5A07Cu;
constexpr unsigned int kuParamEnemyType = 0xC1281540u;
constexpr unsigned int kuParamVocalRepeat = 0x1500C74Au;
constexpr unsigned int kuParamVocalDelay = 0x082967EDu;
constexpr unsigned int kuParamVocalExertion = 0x6665CAC3u;
constexpr unsigned int kuParamVocalRecover = 0x900910BDu;
constexpr unsigned int kuParamLoadout = 0x1410F8A8u;
constexpr unsigned int kuParamEquipmentCount = 0xC3A699F2u;
constexpr unsigned int kuParamEnemyTypeA = 0xBF738AB0u;
constexpr unsigned int kuParamEnemyTypeB = 0xB6EB03F2u;
// The physical object's allegiance: the soldiers are the enemy side, the
// player's actor keeps the default one.
constexpr unsigned int kuParamAllegiance = 0x843F8D15u;
constexpr unsigned int kuEnemyAllegiance = 0x002DE7A1u;
// The hearing settings' bullet-event alert ratio.
constexpr unsigned int kuParamHearBulletAlertRatio = 0xA11E2745u;
// The actor's animation set: the full-body layer graph its client half
// plays, with a layer sequence manager of its own.
constexpr unsigned int kuParamAnimationSet = 0xDC70AECFu;
// The bodyset an actor is dressed from; the player's shows the sample
// character's model alone.
constexpr unsigned int kuParamBodyset = 0x76B57373u;
// The surface type a bullet meets in an actor's body ("surfacetype"), and
// the one it meets once the body is a ragdoll.
constexpr unsigned int kuParamSurfaceType = 0xAC705D67u;
constexpr unsigned int kuParamRagdollSurfaceType = 0x86C2BC8Bu;
// The ragdoll description a dead soldier's body falls as ("Ragdoll").
constexpr unsigned int kuParamRagdoll = 0x39E70F63u;
char const* const kszPlayerBodyset = "PlayerBodyset";

template <class T>
void AddParameter(Tolva_Blueprint& rxBlueprint, unsigned int uParam, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uParam, xStored);
}

// One blueprint type holding the blueprints the fills set up (one chunk a
// type: a later chunk of the type replaces the earlier one's blueprints).
template <class... F>
void WriteBlueprintType(Tolva_Chunk_Stream& out, unsigned int uType, std::pair<unsigned int, F> const&... axBlueprints)
{
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(uType);
    pxType->GetBlueprints().AllocateBuckets(4);
    auto const add = [pxType](unsigned int uName, auto const& fill) {
        auto* const pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uName, 0);
        fill(*pxBlueprint);
        pxType->GetBlueprints().Insert(uName, pxBlueprint);
    };
    (add(axBlueprints.first, axBlueprints.second), ...);
    Tolva_Chunk_Blueprints::Create(out, uType);
    Tolva_Blueprint_System::DestroyType(uType);
}

template <class F>
void WriteBlueprintType(Tolva_Chunk_Stream& out, unsigned int uType, unsigned int uName, F const& fill)
{
    WriteBlueprintType(out, uType, std::pair<unsigned int, F>(uName, fill));
}

// The share of their ranges the soldiers' senses reach (1 but in the
// unseen level).
float s_fSensesReach = 1.0f;

// The actor blueprints: the soldiers', the player's, the escort's and the
// talking soldiers'.
void WriteActorTypeBlueprints(Tolva_Chunk_Stream& out)
{
    // uGraph: the layer graph the soldier plays; bEnemy: of the enemy side
    // (else of the player's, the default).
    // uBulletCam: the bullet camera a player's killing shot on it plays;
    // uEnemyType: its enemy type's name.
    auto const soldierPlaying = [](unsigned int uGraph, bool bEnemy = true,
                                   unsigned int uBulletCam = Tolva_GetHashID(Tamber4_CameraSamples::kszBulletCamMain),
                                   unsigned int uEnemyType = Tolva_GetHashID(kszEnemyType),
                                   unsigned int uReactionMap = Tolva_GetHashID(kszReactionMap),
                                   unsigned int uVision = Tolva_GetHashID(kszVisionSettings)) {
      return [uGraph, bEnemy, uBulletCam, uEnemyType, uReactionMap, uVision](Tolva_Blueprint& b) {
        AddParameter(b, kuParamMaxHealth, kfSoldierHealth);
        AddParameter(b, kuParamEnemyType, uEnemyType);
        if (bEnemy)
            AddParameter(b, kuParamAllegiance, kuEnemyAllegiance);
        AddParameter(b, kuParamVocalRepeat, kfVocalRepeat);
        AddParameter(b, kuParamVocalDelay, kfVocalDelay);
        // The first character's kit (a rifle and grenades), held by one
        // equipment system.
        AddParameter(b, kuParamLoadout, Tamber4_ItemSamples::CharacterLoadoutHash(0));
        AddParameter(b, kuParamEquipmentCount, 1);
        // The soldiers' senses: their vision and hearing settings.
        AddParameter(b, Tolva_GetHashID("AI.Vision"), uVision);
        AddParameter(b, Tolva_GetHashID("AI.Hearing"), Tolva_GetHashID(kszHearingSettings));
        // The bodyset the soldiers are dressed from.
        AddParameter(b, kuParamBodyset, Tolva_GetHashID("SoldierBodyset"));
        AddParameter(b, kuParamAnimationSet, uGraph);
        // A player's killing shot on a soldier may play the bullet camera's
        // sample sequences.
        AddParameter(b, ZT_ClientEntity_PhysicalObject::kuParamBulletCam, uBulletCam);
        // Its body parts, which a hit section shows the bullet crossing.
        AddParameter(b, ZT_BulletCam2_Guaranteed_Hit::kuBodyPartGroupParameter, Tolva_GetHashID(Tamber4_CameraSamples::kszBulletCamVictimParts));
        // A round going through the body loses power to it as to "body"
        // (alive or fallen), not nothing.
        AddParameter(b, kuParamSurfaceType, Tolva_GetHashID("body"));
        AddParameter(b, kuParamRagdollSurfaceType, Tolva_GetHashID("body"));
        AddParameter(b, kuParamRagdoll, Tolva_GetHashID(Tamber4_RagdollSamples::kszSoldierRagdoll));
        // Which reaction each event starts.
        AddParameter(b, kuParamReactionMap, uReactionMap);
        // What a searcher finds on the body.
        AddParameter(b, Tamber4_CorpseItemSamples::kuParamItemList, Tolva_GetHashID(Tamber4_CorpseItemSamples::kszSoldierItems));
      };
    };
    auto const soldier = soldierPlaying(Tolva_GetHashID(Tamber4_CharacterAnimation::kszGraph));
    auto const sentry = soldierPlaying(Tolva_GetHashID(Tamber4_CharacterAnimation::kszGraph), true,
                                       Tolva_GetHashID(Tamber4_CameraSamples::kszBulletCamSentry));
    // The radio operator's: the soldiers' but of the sniper enemy type,
    // with the sniper's reaction map and vision.
    auto const sniper = soldierPlaying(Tolva_GetHashID(Tamber4_CharacterAnimation::kszGraph), true,
                                       Tolva_GetHashID(Tamber4_CameraSamples::kszBulletCamMain),
                                       Tolva_GetHashID(Tamber4_SupportCallSamples::kszSniperEnemyType),
                                       Tolva_GetHashID(kszSniperReactionMap), Tolva_GetHashID(kszSniperVisionSettings));
    // The player's actor blueprint (the default one): its exertion and
    // recover vocals, the locomotion whose root motion moves it, and its
    // loadout.
    auto const player = [](Tolva_Blueprint& b) {
        AddParameter(b, kuParamVocalExertion, Tolva_GetHashID(Tamber4_SoundSamples::kszPlayerExertion));
        AddParameter(b, kuParamVocalRecover, Tolva_GetHashID(Tamber4_SoundSamples::kszPlayerRecover));
        AddParameter(b, kuParamAnimationSet, Tolva_GetHashID(Tamber4_CharacterAnimation::kszPlayerGraph));
        // Dressed as the sample character: the body its animation poses.
        AddParameter(b, kuParamBodyset, Tolva_GetHashID(kszPlayerBodyset));
        // The player's loadout (a scoped rifle and its rounds), held by one
        // equipment system.
        AddParameter(b, kuParamLoadout, Tolva_GetHashID(Tamber4_ItemSamples::kszPlayerLoadout));
        AddParameter(b, kuParamEquipmentCount, 1);
        // With the item layers, its hands play through its graph's item
        // layer.
        if (Tamber4_CharacterAnimation::kbSampleItemLayers)
        {
            AddParameter(b, Tamber4_CharacterAnimation::kuParamEquipmentAnimLayerCount, 1);
            AddParameter(b, Tamber4_CharacterAnimation::kuParamEquipmentAnimLayer0, Tolva_GetHashID(Tamber4_CharacterAnimation::kszItemLayer));
        }
        // Its feet's footfalls (its locomotion clips' flags 0 and 1) raise
        // the sample footfall event, whatever its state.
        for (auto const& rauTypes : ZT_AnimationEvent_System::kaauFootEventTypes)
            for (unsigned int const uType : rauTypes)
                AddParameter(b, uType, Tolva_GetHashID(Tamber4_CollisionEffectSamples::kszFootfallEvent));
    };
    // The escort's follower: a sample soldier whose layer graph's root
    // motion moves its body, as the player's does.
    auto const follower = soldierPlaying(Tolva_GetHashID(Tamber4_CharacterAnimation::kszPlayerGraph));
    // The escort's VIP: the follower's, carrying the VIP flag, so it walks
    // its move-to.
    auto const vip = [&follower](Tolva_Blueprint& b) {
        follower(b);
        AddParameter(b, Tamber4_EscortSamples::kuParamIsVIP, true);
    };
    // The two talking soldiers: sample soldiers of the player's side with a
    // nationality and a conversation role each.
    auto const speaker = [&soldierPlaying](unsigned int uSpeaker) {
        return [uSpeaker, base = soldierPlaying(Tolva_GetHashID(Tamber4_CharacterAnimation::kszGraph), false)](Tolva_Blueprint& b) {
            base(b);
            Tamber4_ConversationSamples::AddSpeakerParameters(b, uSpeaker);
        };
    };
    namespace C = Tamber4_ConversationSamples;
    WriteBlueprintType(out, Tolva_GetHashID(kszActorBlueprintType), std::make_pair(Tolva_GetHashID(kszSoldierBlueprint), soldier),
                       std::make_pair(Tolva_GetHashID(kszSentryBlueprint), sentry),
                       std::make_pair(Tolva_GetHashID(Tamber4_SupportCallSamples::kszSniperBlueprint), sniper),
                       std::make_pair(ZT_Player_Manager::kuDefaultActorBlueprint, player),
                       std::make_pair(Tolva_GetHashID(Tamber4_EscortSamples::kszVIPBlueprint), vip),
                       std::make_pair(Tolva_GetHashID(Tamber4_EscortSamples::kszFollowerBlueprint), follower),
                       std::make_pair(Tolva_GetHashID(C::kaszSpeakerBlueprints[0]), speaker(0)),
                       std::make_pair(Tolva_GetHashID(C::kaszSpeakerBlueprints[1]), speaker(1)));
}

// The bodyset (four two-digit body skins, one head set) and its head set
// (a skin with its shape, a face), one blueprint type; each soldier's
// look is chosen from them when it is initialised. The player's bodyset
// beside them.
void WriteBodysets(Tolva_Chunk_Stream& out)
{
    constexpr unsigned int kuBodysetType = 0xD26329EFu;
    Tolva_BlueprintType* const pxBodysets = Tolva_Blueprint_System::CreateType(kuBodysetType);
    pxBodysets->GetBlueprints().AllocateBuckets(4);
    auto* const pxBodyset = new Tolva_Blueprint();
    pxBodyset->SetHashIDs(Tolva_GetHashID("SoldierBodyset"), 0);
    for (unsigned int uSkin = 0; uSkin < 4; ++uSkin)
    {
        char acName[32], acValue[32];
        std::snprintf(acName, sizeof acName, "Skin%02u", uSkin);
        std::snprintf(acValue, sizeof acValue, "soldier_body_%02u", uSkin);
        AddParameter(*pxBodyset, Tolva_GetHashID(acName), Tolva_GetHashID(acValue));
    }
    AddParameter(*pxBodyset, Tolva_GetHashID("HeadSet00"), Tolva_GetHashID("SoldierHeads"));
    pxBodysets->GetBlueprints().Insert(Tolva_GetHashID("SoldierBodyset"), pxBodyset);
    auto* const pxHeads = new Tolva_Blueprint();
    pxHeads->SetHashIDs(Tolva_GetHashID("SoldierHeads"), 0);
    AddParameter(*pxHeads, Tolva_GetHashID("Skin0"), Tolva_GetHashID("soldier_head_0"));
    AddParameter(*pxHeads, Tolva_GetHashID("SkinShape0"), Tolva_GetHashID("soldier_head_shape_0"));
    AddParameter(*pxHeads, Tolva_GetHashID("Face0"), Tolva_GetHashID("soldier_face_0"));
    pxBodysets->GetBlueprints().Insert(Tolva_GetHashID("SoldierHeads"), pxHeads);
    auto* const pxPlayerBodyset = new Tolva_Blueprint();
    pxPlayerBodyset->SetHashIDs(Tolva_GetHashID(kszPlayerBodyset), 0);
    AddParameter(*pxPlayerBodyset, Tolva_GetHashID("Skin00"), Tolva_GetHashID(Tamber4_CharacterSamples::kszCharacterSkin));
    pxBodysets->GetBlueprints().Insert(Tolva_GetHashID(kszPlayerBodyset), pxPlayerBodyset);
    Tolva_Chunk_Blueprints::Create(out, kuBodysetType);
    Tolva_Blueprint_System::DestroyType(kuBodysetType);
}

// The AI settings blueprints of one type: the soldiers' vision blueprint
// with its acquire ranges and two cones, the sniper's (the same with an
// acquiring timer of kfSniperAcquireTime at every distance, its curve in
// the type's store), and a hearing blueprint.
void WriteAISettings(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType* const pxSettings = Tolva_Blueprint_System::CreateType(kuAISettingsBlueprintType);
    pxSettings->GetBlueprints().AllocateBuckets(4);
    float const fReach = s_fSensesReach;
    auto const addVision = [pxSettings, fReach](char const* szName) {
        auto* const pxVision = new Tolva_Blueprint();
        pxVision->SetHashIDs(Tolva_GetHashID(szName), 0);
        AddParameter(*pxVision, Tolva_GetHashID("Distance.Acquire"), kfVisionAcquireRange * fReach);
        AddParameter(*pxVision, Tolva_GetHashID("Distance.Acquire.Automatic"), 15.0f * fReach);
        for (unsigned int uCone = 0; uCone < 2; ++uCone)
        {
            char acName[64];
            std::snprintf(acName, sizeof acName, "Cone.%02u.Range", uCone);
            AddParameter(*pxVision, Tolva_GetHashID(acName), (uCone == 0 ? 30.0f : kfVisionAcquireRange) * fReach);
            std::snprintf(acName, sizeof acName, "Cone.%02u.Angle.Horizontal", uCone);
            AddParameter(*pxVision, Tolva_GetHashID(acName), uCone == 0 ? 120.0f : 60.0f);
        }
        pxSettings->GetBlueprints().Insert(Tolva_GetHashID(szName), pxVision);
        return pxVision;
    };
    addVision(kszVisionSettings);
    Tolva_Blueprint* const pxSniperVision = addVision(kszSniperVisionSettings);
    AddParameter(*pxSniperVision, Tolva_GetHashID("Timer.Acquire"), Tolva_GetHashID(kszSniperAcquireCurve));
    auto* const pxAcquire = new Tolva_GraphStoreNode_Graph<float>();
    pxAcquire->GetGraph().Initialise(2, kfSniperAcquireTime, kfSniperAcquireTime, 0.0f, 1.0f);
    pxSettings->GetGraphStore().AddNode(Tolva_GetHashID(kszSniperAcquireCurve), pxAcquire);
    auto* const pxHearing = new Tolva_Blueprint();
    pxHearing->SetHashIDs(Tolva_GetHashID(kszHearingSettings), 0);
    AddParameter(*pxHearing, kuParamHearBulletAlertRatio, 0.5f);
    // How far the soldiers hear a footstep, a sprint and a shot (metres).
    AddParameter(*pxHearing, Tolva_GetHashID("Range.Footstep"), 40.0f * fReach);
    AddParameter(*pxHearing, 0x715D7E9Fu, 50.0f * fReach);
    AddParameter(*pxHearing, Tolva_GetHashID("Range.Gunfire"), 150.0f * fReach);
    pxSettings->GetBlueprints().Insert(Tolva_GetHashID(kszHearingSettings), pxHearing);
    Tolva_Chunk_Blueprints::Create(out, kuAISettingsBlueprintType);
    Tolva_Blueprint_System::DestroyType(kuAISettingsBlueprintType);
}

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    WriteActorTypeBlueprints(out);
    WriteBodysets(out);
    WriteAISettings(out);
    WriteBlueprintType(out, kuEnemyTypeBlueprintType, Tolva_GetHashID(kszEnemyType), [](Tolva_Blueprint& b) {
        AddParameter(b, kuParamEnemyTypeA, Tolva_GetHashID(kszEnemyTypeA));
        AddParameter(b, kuParamEnemyTypeB, Tolva_GetHashID(kszEnemyTypeB));
    });
}

// The soldiers' records the check read back whole and in place.
unsigned int s_uSoldiers = 0;
bool ReadsBack(Tolva_Chunk_Memory_Stream& rxRecord, unsigned int uGuid)
{
    unsigned int uVersion = 0;
    if (!ZT_Actor_SaveRecord::ReadHead(rxRecord, uVersion, uGuid) || uVersion != ZT_Actor_SaveRecord::kuVersion)
        return false;
    uint32_t uGameVersion = 0, uStatusBits = 0;
    Soldier xObject(kusSoldierClass, uGuid);
    rxRecord >> uGameVersion;
    if (!xObject.Tolva_ServerEntity_PhysicalObject::ReadFromChunkStream(rxRecord))
        return false;
    rxRecord >> uStatusBits;
    ZT_Actor_SaveRecord xRecord;
    if (!xRecord.ReadBody(rxRecord, uVersion, uGuid))
        return false;
    Tolva_Vector_3 const xExpected = SoldierPosition(uGuid - kuFirstSoldierGuid);
    Tolva_Vector_3 const& xAt = xRecord.xRestingPosition;
    return uGameVersion == 1 && uStatusBits == 0 && xRecord.uStance == ZT_ACTORSTANCE_STANDING && xAt.x == xExpected.x && xAt.y == xExpected.y && xAt.z == xExpected.z &&
           rxRecord.GetBytesLeft() == 0;
}
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    if (usClass != kusSoldierClass || uGuid < kuFirstSoldierGuid || uGuid >= kuFirstSoldierGuid + kuSoldiers)
        return true;
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    if (ReadsBack(xRecord, uGuid))
        ++s_uSoldiers;
    return true;
}
} // namespace

static_assert(kuFlinchedSoldierGuid == Tamber4_VaultSamples::kuSoldierGuid);

void MakeDamageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    Tolva_StaticMessage xDamage;
    xDamage.m_usMessageID = kusMsgDesignDamage;
    xDamage.m_uTargetGuid = kuDamagedSoldierGuid;
    // The stored form: version 1, the damage type, the amount.
    uint32_t auWords[3] = {1u, Tolva_GetHashID(kszDesignDamage), 0u};
    std::memcpy(&auWords[2], &kfDesignDamage, 4);
    xDamage.AllocateMessageData(sizeof auWords, true);
    std::memcpy(xDamage.GetData(), auWords, sizeof auWords);
    rxBlock.AddMessage(xDamage);
    Tolva_StaticMessage xHurt;
    xHurt.m_usMessageID = kusMsgDesignDamage;
    xHurt.m_uTargetGuid = kuFlinchedSoldierGuid;
    std::memcpy(&auWords[2], &kfFlinchDamage, 4);
    xHurt.AllocateMessageData(sizeof auWords, true);
    std::memcpy(xHurt.GetData(), auWords, sizeof auWords);
    rxBlock.AddMessage(xHurt);
    Tolva_StaticMessage xSwitchOn;
    xSwitchOn.m_usMessageID = Tolva_Entity::kusMsgActivate;
    xSwitchOn.m_uTargetGuid = kuMeleedSoldierGuid;
    rxBlock.AddMessage(xSwitchOn);
}

// The level's reactions ("aire", chunk version 0, registry record 0): three
// version-1 reaction records, and the soldiers' reaction map blueprint.
void WriteReactions(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("aire")), 0, 0);
    out << 0u << 5u;
    // The alert: the soldier's trees pause for a second.
    out << 1u << Tolva_GetHashID(kszAlertReaction) << kuAlertReactionPriority << true;
    WriteReactionGraph(out, [](auto const& add) {
        static_cast<PauseTreeNode*>(add(kuPauseTreeNodeType))->m_bPause = true;
        static_cast<Tolva_FlowGraph_PauseNode*>(add(Tolva_FlowGraph_PauseNode::kuTypeHash))->SetDuration(kfAlertReactionTime, true);
        static_cast<PauseTreeNode*>(add(kuPauseTreeNodeType))->m_bPause = false;
    });
    out << kszAlertReaction;
    // Going down: a moment's wait.
    out << 1u << Tolva_GetHashID(kszDownReaction) << kuDownReactionPriority << true;
    WriteReactionGraph(out, [](auto const& add) {
        static_cast<Tolva_FlowGraph_PauseNode*>(add(Tolva_FlowGraph_PauseNode::kuTypeHash))->SetDuration(kfDownReactionTime, true);
    });
    out << kszDownReaction;
    // A conversation: the converse tree, run to its end.
    out << 1u << Tolva_GetHashID(kszConverseReaction) << kuConverseReactionPriority << true;
    WriteReactionGraph(out, [](auto const& add) {
        static_cast<PushTreeNode*>(add(kuPushTreeNodeType))->m_uTree = Tolva_GetHashID(kszConverseTree);
    });
    out << kszConverseReaction;
    // A comrade down: the rescue tree, for as long as it runs.
    out << 1u << Tolva_GetHashID(kszRescueReaction) << kuRescueReactionPriority << true;
    WriteReactionGraph(out, [](auto const& add) {
        static_cast<PushTreeNode*>(add(kuPushTreeNodeType))->m_uTree = Tolva_GetHashID(kszRescueTree);
    });
    out << kszRescueReaction;
    // A sniper's investigation: a moment's wait, his tree running on.
    out << 1u << Tolva_GetHashID(kszSearchReaction) << kuSearchReactionPriority << true;
    WriteReactionGraph(out, [](auto const& add) {
        static_cast<Tolva_FlowGraph_PauseNode*>(add(Tolva_FlowGraph_PauseNode::kuTypeHash))->SetDuration(kfSearchReactionTime, true);
    });
    out << kszSearchReaction;
    out.WriteChunk_End();
    auto const reactionMap = [](bool bSniper) {
        return [bSniper](Tolva_Blueprint& b) {
            for (ReactionEvent const& rxEvent : kaxReactionEvents)
                AddParameter(b, rxEvent.uEvent,
                             Tolva_GetHashID(bSniper && rxEvent.uEvent == kuInvestigateEvent ? kszSearchReaction : rxEvent.szReaction));
        };
    };
    WriteBlueprintType(out, kuReactionMapBlueprintType, std::make_pair(Tolva_GetHashID(kszReactionMap), reactionMap(false)),
                       std::make_pair(Tolva_GetHashID(kszSniperReactionMap), reactionMap(true)));
}

void WriteActorBlueprints(Tolva_Chunk_Stream& out) { WriteBlueprints(out); }

void WriteHitReactions(Tolva_Chunk_Stream& out)
{
    WriteBlueprintType(out, kuHitReactionType, kuWalkingHitReaction,
                       [](Tolva_Blueprint& b) { AddParameter(b, kuParamReactionSecondaryLayer, true); });
}

void SetSensesReach(float fShare) { s_fSensesReach = fShare; }

void Write(Tolva_Chunk_Stream& out, unsigned short usDamageBlock, unsigned short usShotDeathBlock)
{
    WriteBlueprints(out);
    WriteReactions(out);
    Tamber4_SoundSamples::WritePlayerVocals(out);
    // The damage types in one chunk (a second chunk of a type replaces the
    // first): the designer's, the melee's, the rounds' impact and the
    // explosive barrel's blast.
    auto const standard = [](Tolva_Blueprint&) {};
    WriteBlueprintType(out, kuDamageTypeBlueprintType, std::pair(Tolva_GetHashID(kszDesignDamage), standard),
                       std::pair(kuMeleeDamageType, standard),
                       std::pair(Tolva_GetHashID(Tamber4_ItemSamples::kszBulletDamageType), standard),
                       std::pair(Tolva_GetHashID(Tamber4_BarrelSamples::kszBlastDamageType),
                                 [](Tolva_Blueprint& b) { AddParameter(b, Tolva_GetHashID("IsExplosive"), true); }));
    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuDamageTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock axEntries[1];
    axEntries[0].uNameHash = Tolva_GetHashID(kszDesignDamage);
    axEntries[0].fTime = kfDesignDamageTime;
    axEntries[0].xBlock.SetIndex(usDamageBlock);
    xTimeline.SetEntries(1, axEntries);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
    Tolva_Physics_RigidBodyInstance::Initialise();
    Tamber4_TacticalSamples::WriteChooserTree(out);
    Kovo_System::Initialise();
    Tamber4_TacticalSamples::AddChooserTree();
    for (unsigned int u = 0; u < kuSoldiers; ++u)
    {
        Soldier xSoldier(kusSoldierClass, kuFirstSoldierGuid + u);
        // The designer's damage reaches the first soldier, the player's
        // melee the second, which starts switched off.
        if (xSoldier.GetGuid() == kuMeleedSoldierGuid)
            xSoldier.SetEntityActive(false);
        Tolva_EventAndMessage xDeath;
        xDeath.usEventID = static_cast<unsigned short>(Tolva_ServerEntity_PhysicalObject::kiEventDeath);
        xDeath.xBlock.SetIndex(usShotDeathBlock);
        if (xSoldier.GetGuid() == kuShotSoldierGuid && usShotDeathBlock != 0xFFFFu)
            xSoldier.SetEvents(1, &xDeath);
        WriteSoldierRecord(out, xSoldier, SoldierPosition(u));
    }
    Kovo_System::Shutdown();
    Tolva_Physics_Object::Test_Reset();
    Tolva_Physics_RigidBodyInstance::Shutdown();
}

void WriteSoldier(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned int uSquad, Tolva_Vector_3 const& xAt, unsigned int uBlueprint,
                  unsigned int uInitialTree, Tolva_Quat const* pxFacing, unsigned int uSniperPoint)
{
    Tolva_Physics_RigidBodyInstance::Initialise();
    {
        Soldier xSoldier(kusSoldierClass, uGuid);
        xSoldier.SetSquad(uSquad);
        WriteSoldierRecord(out, xSoldier, xAt, uBlueprint, uInitialTree, pxFacing, uSniperPoint);
    }
    Tolva_Physics_Object::Test_Reset();
    Tolva_Physics_RigidBodyInstance::Shutdown();
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    Tolva_Physics_RigidBodyInstance::Initialise();
    // The chooser's brain record reads back only with its tree loaded.
    Kovo_System::Initialise();
    Tamber4_TacticalSamples::AddChooserTree();
    s_uSoldiers = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    Kovo_System::Shutdown();
    Tolva_Physics_Object::Test_Reset();
    Tolva_Physics_RigidBodyInstance::Shutdown();
    bool const bOk = bLoaded && s_uSoldiers == kuSoldiers;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u soldiers read back)",
                                 bOk ? "holds its soldiers" : "DOES NOT hold its soldiers", s_uSoldiers, kuSoldiers);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_SoldierSamples
