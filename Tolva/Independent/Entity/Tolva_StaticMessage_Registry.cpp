// The static message registry: Tolva_StaticMessage_System's table of
// message types and the engine's rows.
#include "Tolva/Independent/Entity/Tolva_StaticMessageNode.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_BehaviourPayloads.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"

#include <cstdint>

// The order of static initialisation across source files is not fixed, so a static constructor
// elsewhere must not register nodes: this table may not be built yet. At exit its destructor
// deletes whatever nodes are still held.
Tolva_StaticMessageNodeTable Tolva_StaticMessage_System::s_xStaticMessageNodes;

namespace Tolva_StaticMessage_Registry_Local
{
namespace
{
// The engine's message types without a payload.
constexpr int kaiNoDataTypes[] = {2,  3,  4,  5,  9,  10,  11,  12,  14,  15,  16,  27,  28,  29,  30,  46,  47,  52,  53,  80,  92,  95,
                                  96, 97, 98, 100, 104, 111, 112, 129, 131, 137, 138, 139, 141, 142, 156, 157, 158, 160, 161, 163, 166};

// Each identifier gets a node of its own even when several share the payload type T: {20, 21}
// makes two objects. A node shared between entries would be deleted twice, since DestroyNodes
// deletes once per table entry.
template <class T>
void Register(std::initializer_list<int> xIDs)
{
    for (int iID : xIDs)
        Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc<T>(iID));
}

// The results of RegisterMessageNode are ignored here, so an identifier listed twice would keep
// its first row and lose the second without a sign. Those in kaiNoDataTypes and in the rows below
// are all distinct, which leaves the order of the rows free; keep it so when adding one. Gaps such
// as 13 and 162 get no node from this function.
void RegisterEngineRows()
{
    for (int iType : kaiNoDataTypes)
        Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc_NoData(iType));

    // Level logic: splitters, logic, counted, proxy, template, time and timeline triggers.
    Register<Tolva_Message_SplitterBlock_ActivateOutput>({6});
    Register<Tolva_Message_SplitterBlock_DeactivateOutput>({7});
    Register<Tolva_Message_SplitterBlock_TriggerOutput>({114});
    Register<Tolva_Message_Set_Input_State>({20, 21});
    Register<Tolva_Message_CountedTrigger_MessageHash>({49, 50});
    Register<Tolva_Message_CountedTrigger_SetCounter>({48});
    Register<Tolva_Message_CountedTrigger_SetTriggerCount>({51});
    Register<Tolva_Message_CountedTrigger_AddCounter>({86});
    Register<Tolva_Message_ProxyTrigger_Target>({54, 55, 56});
    Register<Tolva_Message_SetTimer>({43});
    Register<Tolva_Message_TimeTrigger_SetTriggerTime>({44});
    Register<Tolva_Message_TimeTrigger_AddTime>({87});
    Register<Tolva_Message_TimeTrigger_AddToTriggerTime>({113});
    Register<Tolva_Message_TimelineTrigger>({24, 25});
    Register<Tolva_Message_TimelineTrigger_SetTriggerTime>({45});
    Register<Tolva_Message_TimelineTrigger_AddTime>({132});
    Register<Tolva_Message_TimelineTrigger_AddToTriggerTime>({133});
    Register<Tolva_Message_Template_Trigger>({17, 18});
    Register<Tolva_Message_TemplateProxyTrigger_Target>({143, 144, 145});

    // Expressions and gamescene link weights: as long as their stored form.
    Register<Tolva_Message_Expression>({150});
    Register<Kovo_Msg_GS2_Set_Link_Weight>({102});

    // Physical objects, containers, attachments, instance groups, lights.
    Register<Tolva_Message_PhysicalObject_ChangeAnimation>({8});
    Register<Tolva_Message_TextureAnimation>({26});
    Register<Tolva_Message_SetDestructible>({38});
    Register<Tolva_Message_TeleportEntity>({83});
    Register<Tolva_Message_PlayPFXOnEntity>({94});
    Register<Tolva_Message_ApplyForce_Linear>({116});
    Register<Tolva_Message_ApplyForce_Radial>({117});
    Register<Tolva_Message_TriggerEvent>({130});
    // Identifiers that share a payload need not be neighbours: 151 and 153 use this one, while 152
    // between them has its own.
    Register<Tolva_Message_PhysicalObject_LinkToParent>({151, 153});
    Register<Tolva_Message_PhysicalObject_UnlinkFromParent>({152});
    Register<Tolva_Message_Container_ChangeState>({106});
    Register<Tolva_Message_Container_ChangeStateExtended>({110});
    Register<Tolva_Message_Container_ChangeStateMultipleInputs>({120});
    Register<Tolva_Msg_Attachment_Create>({123});
    Register<Tolva_Msg_Attachment_Destroy>({124});
    Register<Tolva_Msg_Attachment_Detach>({125});
    Register<Tolva_Msg_Attachment_Hide>({126});
    Register<Tolva_Msg_Attachment_Unhide>({127});
    Register<Tolva_Msg_Attachment_Container_ChangeState>({128});
    Register<Tolva_Msg_Attachment_Create_Or_Reattach>({155});
    Register<Tolva_Message_InstanceGroup>({164, 165});
    Register<Tolva_Message_DynamicLight_Fade>({85});
    // Brains and gamescenes.
    Register<Kovo_Msg_GS2_Pathfind_To_Node>({58});
    Register<Kovo_Msg_GS2_Dont_Stop_At_Node>({66});
    Register<Kovo_Msg_GS2_Set_Node_Params>({67});
    Register<Kovo_Msg_GS2_Take_Link>({99});
    Register<Kovo_Msg_GS2_ExitGamescene>({101});
    Register<Kovo_Msg_GS2_Anim_Change>({103});
    Register<Kovo_Msg_GS2_Use_Node>({105});
    Register<Kovo_Msg_BT_Set_Behaviour_Tree>({122});
    // Cutscenes, shakes, full-screen effects, sound, dialogue.
    Register<Tolva_Message_ActivateCutsceneWithTime>({19});
    Register<Tolva_Message_CutsceneEventID>({22, 23});
    Register<Tolva_Message_Cutscene_SetCamera>({84});
    Register<Tolva_Message_CameraShake>({118, 119});
    Register<Tolva_Message_SetFSFX>({33});
    Register<Tolva_Message_SetNewFSFX>({39});
    Register<Tolva_Message_SoundMixerPreset>({40, 90, 91});
    Register<Tolva_Message_Dialogue_TriggerFromInstance>({73});
    Register<Tolva_Message_Dialogue_PlayLine>({74, 75});
    Register<Tolva_Message_Dialogue_ToggleLine>({108});
    Register<Tolva_Message_Dialogue_Interrupt>({109});
    Register<Tolva_Message_Dialogue_TriggerLine>({115});
    Register<Tolva_Message_DVR_Recording_Stop>({159});
    // Console variables, rewards, spawning, objectives.
    Register<Tolva_Message_Change_ConsoleVar>({88});
    Register<Tolva_Message_TriggerRewardEvent>({140});
    Register<Tolva_Message_SetMaxInPlay>({135});
    Register<Tolva_Message_SetMaxToSpawn>({136});
    Register<Tolva_Message_Objective_UpdateText>({154});
    Register<Tolva_Message_Spawn>({121});
    Register<Tolva_Message_Objective_AdjustTimer>({146});
    Register<Tolva_Message_Objective_SetTimerSpeed>({147});
    Register<Tolva_Message_Objective_AdjustTimeLimit>({148});
    Register<Tolva_Message_Objective_AttachMarkerToEntity>({149});
}
} // namespace
} // namespace Tolva_StaticMessage_Registry_Local

// During the walk the table still holds pointers to nodes already deleted, so nothing may look up
// a type until Clear has run. A second call finds no entries and does nothing, which lets both
// Shutdown and the table's destructor call it.
void Tolva_StaticMessageNodeTable::DestroyNodes()
{
    for (auto xIt = Begin(); xIt.IsValid(); xIt.Next())
        delete xIt.GetValue();
    Clear();
}

void Tolva_StaticMessage_System::RegisterStaticMessages()
{
    // A single node counts as a filled registry, so a RegisterMessageNode call made before this
    // one would keep out the engine's rows and the game's hook. Nodes survive Reset, so an
    // Initialise after it adds none; after Shutdown the count is 0 and everything is registered
    // anew.
    if (s_xStaticMessageNodes.GetCount() != 0)
        return;
    Tolva_StaticMessage_Registry_Local::RegisterEngineRows();
    // Runs after the engine's rows, because the game can only unregister and replace an engine
    // type whose node is already there.
    Project_RegisterStaticMessages();
}

bool Tolva_StaticMessage_System::RegisterMessageNode(Tolva_StaticMessageNode* pxNode)
{
    if (!pxNode)
        return false;
    if (s_xStaticMessageNodes.Insert(pxNode->GetMessageID(), pxNode))
        return true;
    // The table did not take the node, so it is deleted here rather than leaked. The caller's
    // pointer is dead after this and must not be used again.
    delete pxNode;
    return false;
}

// To replace the node of type 2, call this with 2 and then register the new node. In the other
// order the new node would be destroyed and the old one kept.
bool Tolva_StaticMessage_System::UnregisterMessageNode(int iMessageID)
{
    Tolva_StaticMessageNode** ppxNode = s_xStaticMessageNodes.Find(iMessageID);
    if (!ppxNode)
        return false;
    // Find returned the address of the table's own slot, so the node is deleted through it while
    // the slot still exists; Erase then removes the entry. Pointers that GetMessageNode gave out
    // for this type dangle from here on.
    delete *ppxNode;
    return s_xStaticMessageNodes.Erase(iMessageID);
}

Tolva_StaticMessageNode const* Tolva_StaticMessage_System::GetMessageNode(int iMessageID)
{
    // The node stays the table's property: the answer holds until the type is unregistered or
    // DestroyNodes runs, so callers must neither delete it nor keep it past Shutdown.
    Tolva_StaticMessageNode* const* ppxNode = s_xStaticMessageNodes.Find(iMessageID);
    return ppxNode ? *ppxNode : nullptr;
}

unsigned int Tolva_StaticMessage_System::GetNumMessageNodes() { return s_xStaticMessageNodes.GetCount(); }
