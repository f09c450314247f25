/*
 * Runs the server half of a physical object: its body, brain, trigger events and the navigation
 * links it blocks. Messages enter through HandleMessage, which changes server state and sends or
 * forwards what the client half must follow. A record is read as plain fields, brain, trigger
 * events, then the body's tail, and is written in that order. State flags remember whether links
 * are marked and whether the body is ignored just for inactivity, so changes of flags, status or
 * body go through the methods that keep them in step. Link-blocking calculations share one global
 * work area, opened and closed around them.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_UseNodes.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnController.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Rendering/Tolva_Skin_Instance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Dynamic_Extents.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_ObjectPayloads.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Links.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"
#include "Tolva/Independent/Entity/Tolva_EntityBrain.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_MessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

// The constructor enters each object here and the destructor takes it out again. A lookup by guid
// can therefore meet an object that has no body or brain yet, or has lost them in
// PreDestructionShutdown, which is why the methods below test those pointers before use.
Tolva_EntityHashTable<Tolva_ServerEntity_PhysicalObject> Tolva_ServerEntity_PhysicalObject::s_xList(1024);

namespace Tolva_ServerEntity_PhysicalObject_Local
{
namespace
{
// Messages the object answers or sends.
constexpr unsigned short kusMsgChangeAnim = 8;
constexpr unsigned short kusMsgTextureAnimation = 26;
constexpr unsigned short kusMsgSetInvisible = 27;
constexpr unsigned short kusMsgClearInvisible = 28;
constexpr unsigned short kusMsgEnablePhysics = 29;
constexpr unsigned short kusMsgDisablePhysics = 30;
constexpr unsigned short kusMsgSetDestructible = 38;
constexpr unsigned short kusMsgTemplateData = 61;
constexpr unsigned short kusMsgDialoguePlayLine = 75;
constexpr unsigned short kusMsgPlayPFX = 94;
constexpr unsigned short kusMsgRestoreHealth = 104;
constexpr unsigned short kusMsgApplyForceLinear = 116;
constexpr unsigned short kusMsgTriggerEvent = 130;
constexpr unsigned short kusMsgLinkToParent = 151;
constexpr unsigned short kusMsgUnlinkFromParent = 152;
constexpr unsigned short kusMsgLinkToParentPhysical = 153;
constexpr unsigned short kusMsgWakeBody = 161;
constexpr unsigned short kusMsgSequenceData = 162;
constexpr unsigned short kusMsgHideForCutscene = 182;
constexpr unsigned short kusMsgLinkWithOffset = 196;
constexpr unsigned short kusMsgTeleport = 197;
constexpr unsigned short kusMsgChainComplete = 202;
// Message 196 with one more value at the end: 40 bytes in place of 36. The LinkToParent that takes
// an offset picks between the two by whether its extra value is 0xFFFFFFFF.
constexpr unsigned short kusMsgLinkWithOffsetExtra = 222;

// ChangeAnim reads its last field at bytes 28 to 31, so a shorter payload is refused there, and
// exactly this many bytes go on to the client.
constexpr unsigned int kuChangeAnimBytes = 32;
// Offset (12 bytes), source guid, blueprint hash, yaw and pitch (4 each): 12 + 4 * 4 = 28.
constexpr unsigned int kuApplyForceBytes = 28;
// Position (12 bytes) and then a quaternion (16). TeleportTo writes this layout and
// ProcessMessage_Teleport reads it, so the two change together.
constexpr unsigned int kuTeleportBytes = 28;

// The rotation of a unit quaternion as a matrix.
Tolva_Matrix_3x3 MatrixOf(Tolva_Quat const& q)
{
    Tolva_Matrix_3x3 xOut;
    // The result is a pure rotation only for a quaternion of unit length, so the teleport message
    // and the record reader both normalise theirs before they come here.
    q.ToMatrix(xOut);
    return xOut;
}

// The entity system's questions about server physical objects.
bool FindForEntitySystem(unsigned int uGuid, Tolva_Vector_3& rxPosition, float& rfHealth, bool& rbUsesDistanceLOD)
{
    Tolva_ServerEntity_PhysicalObject* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    if (!pxObject)
        return false;
    rxPosition = pxObject->GetPosition();
    rfHealth = pxObject->GetHealth();
    // The three outputs are written only when the object is found; on false the caller's values
    // stand as they were.
    rbUsesDistanceLOD = false;
    return true;
}

bool GetOrientationForEntitySystem(unsigned int uGuid, Tolva_Matrix_3x3& rxOrientation)
{
    Tolva_ServerEntity_PhysicalObject* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    if (!pxObject)
        return false;
    rxOrientation = pxObject->GetOrientation();
    return true;
}

void SetOrientationForEntitySystem(unsigned int uGuid, Tolva_Matrix_3x3 const& xOrientation)
{
    // A guid that finds no object is passed over in silence, unlike the two questions above, which
    // answer false.
    if (Tolva_ServerEntity_PhysicalObject* pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true))
        pxObject->SetOrientation(xOrientation);
}

// A look-at trigger's parent: the server or client physical object's pose.
bool FindLookAtParent(unsigned int uGuid, bool bClient, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
{
    // The side asked for is the only one searched: a client trigger whose parent exists just on
    // the server gets false, not the server's pose. The client branch answers with the client's
    // current pose, which need not equal the body's.
    if (bClient)
    {
        Tolva_ClientEntity_PhysicalObject const* pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
        if (!pxClient)
            return false;
        rxPosition = pxClient->GetCurrentPosition();
        rxOrientation = pxClient->GetCurrentOrientation();
        return true;
    }
    Tolva_ServerEntity_PhysicalObject const* pxServer = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
    if (!pxServer)
        return false;
    rxPosition = pxServer->GetPosition();
    rxOrientation = pxServer->GetOrientation();
    return true;
}

// The work arrays of a link-blocking calculation; they exist only during one
// (bActive), and are shared by every object that calculates in it.
struct LinkBlockWork
{
    // CalculateWaypointLinkBlocks does nothing while this is false, so a calculation outside the
    // initialise and shutdown pair leaves the object's list alone.
    bool bActive = false;
    std::vector<unsigned short> xWaypoints;
    std::vector<Tolva_ServerEntity_PhysicalObject::BlockedLink> xLinks;
};
// One global set without a lock: calculations must not overlap or run on two threads.
// AddWaypointToTest and AddLinkToBlock write here without naming an object, so each object's
// calculation empties both arrays before it gathers its own.
LinkBlockWork g_xWork;

// A part a container definition is built from that the container set does
// not hold (0: none): a collection's children and what an attachment hangs,
// all the way down. A kit whose part was refused at load would otherwise
// hang without it (a helmet marker with no helmet). Each part is looked at
// once (rxSeen): a collection may list a shared part, itself or an ancestor
// many times, and walking every path would take exponential time.
unsigned int FindUnloadedPart(Tolva_Container const& rxDefinition, unsigned int uDepth, std::vector<unsigned int>& rxSeen)
{
    // Kits nest a few levels; the bound only guards the stack against a
    // damaged chain of distinct parts.
    constexpr unsigned int kuMaxDepth = 16;
    // At the bound the answer is 0, the same as for a complete container, so a part nested deeper
    // goes unreported and does not keep the object from being placed.
    if (uDepth >= kuMaxDepth)
        return 0;
    auto const Check = [uDepth, &rxSeen](unsigned int uPart) -> unsigned int {
        // Hash 0 is an empty slot. A part already seen also answers 0: either its own search came
        // back with nothing missing, or that search is still running further up and will report
        // what it finds. The first missing part ends the whole walk, so no finding is lost here.
        if (uPart == 0 || std::find(rxSeen.begin(), rxSeen.end(), uPart) != rxSeen.end())
            return 0;
        // Existence is tested before the depth bound. From a container at depth 15 a child that is
        // not loaded is still named, while a loaded child is accepted without looking at its
        // parts.
        Tolva_Container const* const pxPart = Tolva_Container_System::FindContainer(uPart);
        if (!pxPart)
            return uPart;
        // Marked only when looked into: met again nearer the top, a part
        // the bound cut short still has its own parts looked for.
        if (uDepth + 1 >= kuMaxDepth)
            return 0;
        rxSeen.push_back(uPart);
        return FindUnloadedPart(*pxPart, uDepth + 1, rxSeen);
    };
    // The classification is what makes the casts below valid. A container of another class has no
    // parts this search knows of and falls through to 0.
    if (rxDefinition.GetClassification() == Tolva_ContainerClass::kuCollection)
    {
        for (unsigned int const uChild : static_cast<Tolva_Container_Collection const&>(rxDefinition).GetChildren())
            if (unsigned int const uMissing = Check(uChild))
                return uMissing;
    }
    else if (rxDefinition.GetClassification() == Tolva_ContainerClass::kuAttachment)
        return Check(static_cast<Tolva_Container_Attachment const&>(rxDefinition).GetChildHash());
    return 0;
}

unsigned int FindUnloadedPart(Tolva_Container const& rxDefinition)
{
    // The container's own hash counts as seen from the start, so a collection that lists itself is
    // not walked a second time.
    std::vector<unsigned int> xSeen{rxDefinition.GetContainerHash()};
    return FindUnloadedPart(rxDefinition, 0, xSeen);
}

// Whether every attachment the trigger events' blocks add (message 123) can
// be made: its "Attachments" blueprint loaded, the container it names
// defined, and every part of that container. An object whose kit would
// silently never appear (or appear without a part) is not placed; the
// console says which piece is missing.
bool AttachmentsAreLoaded(unsigned int uGuid, int iEvents, Tolva_ServerEntity_PhysicalObject::TriggerEvent const* pxEvents)
{
    using Manager = Tolva_PhysicalObject_AttachmentManager;
    for (int i = 0; i < iEvents; ++i)
    {
        Tolva_StaticMessageBlock const* const pxBlock =
            Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(pxEvents[i].xBlock.GetIndex());
        // An event whose block index finds no block simply has no messages: the null test is part
        // of the loop condition.
        for (unsigned int m = 0; pxBlock && m < pxBlock->GetNumMessages(); ++m)
        {
            Tolva_StaticMessage const* const pxMessage = pxBlock->GetMessagePointer(m);
            // Only a create message with a whole payload is judged. One without data or shorter
            // than the struct is passed over and does not refuse the object.
            if (pxMessage->m_usMessageID != Manager::kusMsgCreate || !pxMessage->GetData() ||
                pxMessage->m_usDataLength < sizeof(Tolva_Msg_Attachment_Create))
                continue;
            Tolva_Msg_Attachment_Create xAdd;
            // The fields are copied out because payload bytes need not be aligned for the struct.
            std::memcpy(&xAdd, pxMessage->GetData(), sizeof xAdd);
            if (xAdd.m_uAttachmentBlueprintHash == 0)
                continue;
            Tolva_Blueprint const* const pxBlueprint =
                Tolva_Blueprint_System::GetBlueprintByHashID(Manager::kuBlueprintTypeHash, xAdd.m_uAttachmentBlueprintHash);
            if (!pxBlueprint)
            {
                Tolva_CommandConsole::Printf("Physical object %u: it adds attachment %08x, whose blueprint is not loaded; the object is not placed",
                                             uGuid, xAdd.m_uAttachmentBlueprintHash);
                return false;
            }
            // A blueprint that answers 0 here carries no container, and the attachment passes. For
            // any other hash the container itself is looked for first and its parts after it, so
            // that the console line names the outermost piece that is missing.
            unsigned int const uContainer = pxBlueprint->GetParameterAsHash(Tolva_GetHashID("Container"), 0);
            if (uContainer != 0 && !Tolva_Container_System::FindContainer(uContainer))
            {
                Tolva_CommandConsole::Printf(
                    "Physical object %u: its attachment %08x carries container %08x, which is not loaded; the object is not placed", uGuid,
                    xAdd.m_uAttachmentBlueprintHash, uContainer);
                return false;
            }
            Tolva_Container const* const pxDefinition = uContainer ? Tolva_Container_System::FindContainer(uContainer) : nullptr;
            if (unsigned int const uPart = pxDefinition ? FindUnloadedPart(*pxDefinition) : 0)
            {
                Tolva_CommandConsole::Printf("Physical object %u: its attachment %08x carries container %08x, whose part %08x is not "
                                             "loaded; the object is not placed",
                                             uGuid, xAdd.m_uAttachmentBlueprintHash, uContainer, uPart);
                return false;
            }
        }
    }
    return true;
}

// What a gamescene node a brain's tree uses lacks: the node itself, the
// tree it runs its actors through, or the template that tree plays. A
// character joining it would stand at a node that plays nothing, or fail
// there, every time its tree comes round.
struct MissingGamescene
{
    unsigned int uNode = 0;       // 0: nothing is missing
    unsigned int uTree = 0;       // the node's tree, when that is missing
    unsigned int uTemplate = 0;   // the tree's template, when that is missing
};

// Only nodes named by a literal guid are known at load; one that comes from
// a blackboard or a property is found (or not) when the tree runs.
MissingGamescene FindMissingGamescene(Kovo_Behaviour const* pxNode, unsigned int uDepth)
{
    // Siblings are walked by the loop and only children recurse, so the bound counts levels of the
    // tree, and a long row of siblings costs no stack. Nodes 256 levels down or deeper are not
    // looked at and count as complete.
    constexpr unsigned int kuMaxDepth = 256;
    for (; pxNode && uDepth < kuMaxDepth; pxNode = pxNode->GetNextSibling())
    {
        Kovo_BehaviourParams const* pxRecord = pxNode->GetParams();
        if (pxRecord && pxRecord->GetTypeID() == Kovo_BehaviourParams_BTA_UseGS2::kuTypeID)
        {
            Kovo_MetaValue const& rxGuid = static_cast<Kovo_BehaviourParams_BTA_UseGS2 const*>(pxRecord)->m_xNode;
            Tolva_GuidAndUserData const* pxGuid = rxGuid.GetValue().GetValuePointer<Tolva_GuidAndUserData>();
            if (rxGuid.GetMetaType() == Kovo_MetaValue::kuLiteral && pxGuid)
            {
                MissingGamescene xMissing;
                xMissing.uNode = pxGuid->m_uGuid;
                Tolva_ServerNode_GS2Node const* pxGS2Node = Tolva_ServerNode_GS2Node::s_xList.FindEntity(pxGuid->m_uGuid, true);
                // Returned with just uNode set. ReportMissingGamescene tells an absent node by the
                // other two fields being 0, and puts up with it while a saved game loads.
                if (!pxGS2Node)
                    return xMissing;
                // A node that names no tree (hash 0) passes; one that names a tree but holds none
                // is reported together with that tree's hash.
                if (pxGS2Node->GetTreeHash() && !pxGS2Node->GetBT())
                {
                    xMissing.uTree = pxGS2Node->GetTreeHash();
                    return xMissing;
                }
                Kovo_BehaviourParams const* pxRoot = pxGS2Node->GetBespokeBTParams();
                // The template can be read only from a root record of the node type, which this
                // test establishes before the cast. A root of another type, or none, has no
                // template to check, and kuNoTemplate says that the node plays none on purpose.
                if (pxRoot && pxRoot->IsBaseOrDerivativeOf(Kovo_BehaviourParams_GS2Node::kuTypeID))
                {
                    unsigned int const uTemplate = static_cast<Kovo_BehaviourParams_GS2Node const*>(pxRoot)->m_uAnimTemplate;
                    if (uTemplate != Kovo_BehaviourParams_GS2Node::kuNoTemplate &&
                        !Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uTemplate))
                    {
                        xMissing.uTemplate = uTemplate;
                        return xMissing;
                    }
                }
            }
        }
        // Children are searched before the next sibling, and the first gap found ends the walk, so
        // the console names one missing piece and not a list. uNode doubles as the sign that
        // something was found.
        MissingGamescene const xBelow = FindMissingGamescene(pxNode->GetFirstChild(), uDepth + 1);
        if (xBelow.uNode)
            return xBelow;
    }
    return {};
}

MissingGamescene FindMissingGamescene(Kovo_Brain const& rxBrain)
{
    // Every behaviour on the brain's stack is searched, not just the top one, since those beneath
    // it may hold nodes of their own.
    for (Kovo_Behaviour const* pxRoot = rxBrain.GetTopBehaviour(); pxRoot; pxRoot = pxRoot->GetNextOnStack())
    {
        MissingGamescene const xMissing = FindMissingGamescene(pxRoot, 0);
        if (xMissing.uNode)
            return xMissing;
    }
    return {};
}
} // namespace
} // namespace Tolva_ServerEntity_PhysicalObject_Local

using namespace Tolva_ServerEntity_PhysicalObject_Local;
using namespace Tolva_PhysicalObject_MessagePayload;

Tolva_ServerEntity_PhysicalObject::Tolva_ServerEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_PhysicalObject::~Tolva_ServerEntity_PhysicalObject()
{
    // The stored message is a duplicate made by ProcessMessage_TemplateData and belongs to this
    // object.
    if (m_pxStoredMessage)
        Tolva_Network::DestroyMessage(m_pxStoredMessage);
    // Normally gone in PreDestructionShutdown; an object deleted without it
    // (a failed load) must not leak its brain or body.
    if (m_pxBrain || m_pxBrainInterface)
        ShutdownAndDestroyBrain();
    // Unlike PreDestructionShutdown, this destroys the body without calling
    // OnPhysicsObjectChanged, and the guid leaves the table after that.
    if (m_pxPhysicsObject)
        Tolva_Physics_Object::Destroy(m_pxPhysicsObject);
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_PhysicalObject::Create(unsigned int uGuid)
{
    // Null when memory runs out; the object comes without a body, which SetPhysicsObject gives it
    // later.
    return new (std::nothrow) Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid);
}

void Tolva_ServerEntity_PhysicalObject::RegisterClass()
{
    // One call covers both halves: the client class is registered here too, and the entity
    // system's questions are pointed at this class. Without the last step lookups by guid through
    // the entity system would not reach these objects.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    Tolva_ClientEntity_PhysicalObject::RegisterClass();
    InstallEntitySystemAnswers();
}

void Tolva_ServerEntity_PhysicalObject::InstallEntitySystemAnswers()
{
    // Plain function pointers: a later installation replaces them, and calling this again sets the
    // same values.
    Tolva_Entity_System::s_pfnPhysicalObjectPlaceholder = &FindForEntitySystem;
    Tolva_Entity_System::s_xPhysicalObjectOrientationPlaceholder = {&GetOrientationForEntitySystem, &SetOrientationForEntitySystem};
    Tolva_LookAtTrigger_Parent::s_pfnFind = &FindLookAtParent;
}

bool Tolva_ServerEntity_PhysicalObject::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_Entity_Server::IsBaseOrDerivativeOf(usClassID);
}

// -------------------------------------------------------------------------
// Body.

void Tolva_ServerEntity_PhysicalObject::SetPhysicsObject(Tolva_Physics_Object* pxBody)
{
    // Worked out before the old body is destroyed and the pointer replaced. Handing in the body
    // already held must neither destroy it nor report a change; it only has its guid set again.
    // The object owns what it is given, and null takes the body away.
    bool const bChanged = m_pxPhysicsObject != pxBody;
    if (m_pxPhysicsObject && bChanged)
        Tolva_Physics_Object::Destroy(m_pxPhysicsObject);
    m_pxPhysicsObject = pxBody;
    if (pxBody)
        pxBody->SetAssociatedEntityGuid(GetGuid());
    // Comes after the new pointer and guid are in place, so the hook sees the new body and not the
    // destroyed one.
    if (bChanged)
        OnPhysicsObjectChanged();
}

Tolva_Physics_Object* Tolva_ServerEntity_PhysicalObject::ReleasePhysicsObject()
{
    // Ownership passes to the caller, who must destroy the body. The pointer is cleared before the
    // hook runs, and the hook runs only if there was a body to release. Nothing here clears the
    // guid that SetPhysicsObject wrote into the body.
    Tolva_Physics_Object* const pxBody = m_pxPhysicsObject;
    m_pxPhysicsObject = nullptr;
    if (pxBody)
        OnPhysicsObjectChanged();
    return pxBody;
}

Tolva_Vector_3 Tolva_ServerEntity_PhysicalObject::GetPosition() const
{
    // The pose lives in the body alone. Without one the object stands at the origin, and the
    // setters below drop what they are given, so a pose set before the body exists is lost.
    return m_pxPhysicsObject ? m_pxPhysicsObject->GetPosition() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

Tolva_Matrix_3x3 Tolva_ServerEntity_PhysicalObject::GetOrientation() const
{
    return m_pxPhysicsObject ? m_pxPhysicsObject->GetOrientation() : Tolva_Matrix_3x3();
}

Tolva_Vector_3 Tolva_ServerEntity_PhysicalObject::GetLinImpulse() const
{
    return m_pxPhysicsObject ? m_pxPhysicsObject->GetLinImpulse() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

void Tolva_ServerEntity_PhysicalObject::SetLinImpulse(Tolva_Vector_3 const& xImpulse)
{
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->ApplyImpulse(xImpulse, true);
}

// This is the body's impulse figure, not its own stored velocity; the two can differ, for example
// just after a teleport. GetMotionToSave therefore asks the body for GetLinVelocity, while the
// speed in GetProperty comes from here.
Tolva_Vector_3 Tolva_ServerEntity_PhysicalObject::GetVelocity() const { return GetLinImpulse(); }

void Tolva_ServerEntity_PhysicalObject::SetLinVelocity(Tolva_Vector_3 const& xVelocity)
{
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->SetLinVelocity(xVelocity);
}

void Tolva_ServerEntity_PhysicalObject::GetAngVelocity(Tolva_Vector_3& rxOut) const
{
    // Zero stands as the answer for an object without a body. The linear part is fetched below
    // only because the body returns both velocities in one call.
    rxOut = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    if (m_pxPhysicsObject)
    {
        Tolva_Vector_3 xLinear;
        m_pxPhysicsObject->GetVelocities(xLinear, rxOut);
    }
}

void Tolva_ServerEntity_PhysicalObject::SetAngVelocity(Tolva_Vector_3 const& xVelocity)
{
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->SetAngVelocity(xVelocity);
}

void Tolva_ServerEntity_PhysicalObject::SetPosition(Tolva_Vector_3 const& xPosition)
{
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->SetPosition(xPosition);
}

void Tolva_ServerEntity_PhysicalObject::SetOrientation(Tolva_Matrix_3x3 const& xOrientation)
{
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->SetOrientation(xOrientation, false);
}

void Tolva_ServerEntity_PhysicalObject::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bTellClient)
{
    // The server body, if there is one, is moved first. The client is told even when there is no
    // body here, since its half may hold one of its own.
    if (m_pxPhysicsObject)
    {
        m_pxPhysicsObject->TeleportTo(xPosition);
        m_pxPhysicsObject->SetOrientation(xOrientation, false);
    }
    if (!bTellClient)
        return;
    // The message carries a quaternion, 16 bytes in place of a matrix's 36. It goes out
    // guaranteed: no later message here would make up for a lost teleport.
    Tolva_Quat const xRotation(xOrientation);
    unsigned char aucPayload[kuTeleportBytes];
    std::memcpy(aucPayload, &xPosition, 12);
    std::memcpy(aucPayload + 12, &xRotation, 16);
    SendToClient(kusMsgTeleport, aucPayload, sizeof aucPayload, true);
}

void Tolva_ServerEntity_PhysicalObject::ApplyImpulse(Tolva_Vector_3 const& xImpulse, bool bFlag)
{
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->ApplyImpulse(xImpulse, bFlag);
}

void Tolva_ServerEntity_PhysicalObject::ApplyImpulse(Tolva_Vector_3 const& xImpulse, Tolva_Vector_3 const& xWorldPoint, bool bFlag)
{
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->ApplyImpulse(xImpulse, xWorldPoint, bFlag);
}

void Tolva_ServerEntity_PhysicalObject::ChangePhysicsObjectType(int iBodyType, bool bKeepVelocity)
{
    if (!m_pxPhysicsObject)
        return;
    // The type is cast without a range check, so the caller must pass one of the body types.
    // Without bKeepVelocity only the linear velocity is cleared; the angular one is left as the
    // type change left it.
    m_pxPhysicsObject->ChangeType(static_cast<Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE>(iBodyType));
    if (!bKeepVelocity)
        m_pxPhysicsObject->SetLinVelocity(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
}

void Tolva_ServerEntity_PhysicalObject::SetBBIndex(int iIndex)
{
    // The index is kept even without a body. A body that arrives later gets its shape when
    // ResetCollisionObject is next called, as the record reader does.
    m_iCollisionObjectIndex = iIndex;
    ResetCollisionObject();
}

void Tolva_ServerEntity_PhysicalObject::ResetCollisionObject()
{
    if (!m_pxPhysicsObject)
        return;
    // This only ever switches ignoring on. A body whose flags no longer ask for it stays ignored
    // until SetPhysicalObjectFlags or a status change lets it back.
    if (m_uPhysicalFlags & (kuIgnoreForPhysics | kuKeepBodyIgnored | kuSkyboxObject))
        m_pxPhysicsObject->SetIgnore(true);
    m_pxPhysicsObject->SetCollisionObject(Tolva_Dynamic_Extents::GetCollisionObject(m_iCollisionObjectIndex, GetGuid()), false);
}

void Tolva_ServerEntity_PhysicalObject::InitialisePosition(Tolva_Vector_3 const& xPosition)
{
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->TeleportTo(xPosition);
    SetPosition(xPosition);
}

void Tolva_ServerEntity_PhysicalObject::SetOnlyCollideWithEnvironmentAndStaticObjects(bool b)
{
    if (!m_pxPhysicsObject)
        return;
    // Dynamic and externally controlled bodies are two separate settings; they are switched
    // together so that a later call with false undoes both.
    m_pxPhysicsObject->SetIgnoreDynamicObjects(b);
    m_pxPhysicsObject->SetIgnoreExternalControlObjects(b);
}

void Tolva_ServerEntity_PhysicalObject::ForceClientUpdate()
{
    ForceUpdateMessage();
    MakeClientUpdateMessage();
}

bool Tolva_ServerEntity_PhysicalObject::GetEntityPositionFromPhysics(unsigned int uGuid, Tolva_Vector_3& rxOut)
{
    if (uGuid == kuNoGuid)
        return false;
    // The table is asked directly first, so physical objects are found whatever world objects are
    // installed.
    if (Tolva_ServerEntity_PhysicalObject* pxObject = s_xList.FindEntity(uGuid, true))
    {
        rxOut = pxObject->GetPosition();
        return true;
    }
    // Containers (and what tests stand in) answer through the world objects.
    return Tolva_Entity_System::GetWorldObjects().GetEntityPositionFromPhysics(uGuid, rxOut);
}

// -------------------------------------------------------------------------
// Flags, health and death.

void Tolva_ServerEntity_PhysicalObject::SetPhysicalObjectFlags(unsigned int uNewFlags)
{
    // The old flags are kept so that the exclusive or below picks out the bits that really
    // changed: setting the same flags again touches neither body nor client. The new flags are
    // stored before anything acts on them, so ForceClientUpdate works from the new value.
    unsigned int const uOld = m_uPhysicalFlags;
    m_uPhysicalFlags = uNewFlags;
    if (((uOld ^ uNewFlags) & kuIgnoreForPhysics) && m_pxPhysicsObject)
    {
        if (uNewFlags & kuIgnoreForPhysics)
        {
            m_pxPhysicsObject->SetIgnore(true);
            // The body is now ignored by request and no longer just for inactivity. Were the state
            // bit left set, the next activation would switch the body back on against the flag.
            m_uStateFlags &= ~kuIgnoredWhileInactive;
        }
        else if (!(uNewFlags & kuKeepBodyIgnored))
        {
            // An inactive object keeps its body ignored and leaves a note for activation. Traced:
            // physics disabled, object deactivated, physics enabled again. The bit is set here
            // while the body stays ignored, and OnStatusChanged clears it and lets the body in
            // when the object becomes active.
            if (IsEntityActive())
                m_pxPhysicsObject->SetIgnore(false);
            else
                m_uStateFlags |= kuIgnoredWhileInactive;
        }
    }
    if ((uOld ^ uNewFlags) & kuSkyboxObject)
        ForceClientUpdate();
}

void Tolva_ServerEntity_PhysicalObject::TakeDamage(float fAmount)
{
    // An object already at 0 is turned away, so MakeDead runs once per death from here. While all
    // entities are being destroyed no damage counts, which keeps death messages from going out
    // during the clean-up.
    if (!(m_uStateFlags & kuDestructible) || m_fHealth <= 0.0f || IsDestroyed() ||
        Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return;
    float const fBefore = GetHealth();
    m_fHealth -= fAmount;
    if (m_fHealth <= 0.0f)
    {
        m_fHealth = 0.0f;
        MakeDead();
    }
    // Comes after MakeDead, so on a killing blow the death messages go out before the events of
    // the thresholds it crossed. The threshold at 0 percent is among them, as health has been held
    // at exactly 0.
    SendHealthPercentEvents(fBefore, GetHealth());
}

void Tolva_ServerEntity_PhysicalObject::SendHealthPercentEvents(float fBefore, float fAfter)
{
    Tolva_EventAndMessage const* pxEvents = GetEvents();
    for (int i = 0; i < GetEventCount(); ++i)
    {
        int const iEvent = pxEvents[i].usEventID;
        if (iEvent < kiEventFirstHealthPercent || iEvent > kiEventLastHealthPercent)
            continue;
        // The block is taken as a copy, so the loop sends from its own object and not through the
        // event list.
        Tolva_Entity_StaticMessageBlock xBlock = pxEvents[i].xBlock;
        if (xBlock.GetNumberOfMessagesInBlock() == 0)
            continue;
        // The event number minus the first one is the percentage. With a maximum of 200, the event
        // 50 above the first has its threshold at 100. Damage from 120 to 100 sends it (100 < 120
        // and 100 >= 100); the next hit from 100 to 80 does not, since 100 < 100 fails.
        float const fThreshold = m_fMaxHealth * static_cast<float>(iEvent - kiEventFirstHealthPercent) * 0.01f;
        // Each threshold fires once per crossing from above.
        if (fThreshold < fBefore && fThreshold >= fAfter)
            SendMessageBlock(xBlock);
    }
}

void Tolva_ServerEntity_PhysicalObject::MakeDead()
{
    // Also holds when called without damage, so health reads 0 by the time the messages go out.
    // The brain stops before the death messages are sent, and the spawners hear of it last.
    m_fHealth = 0.0f;
    SetBrainActive(false);
    SendOnDeathMessages();
    SpawnOutOfPlay(true);
}

void Tolva_ServerEntity_PhysicalObject::SpawnOutOfPlay(bool bDead) const
{
    unsigned int const uGuid = GetGuid();
    // Objects that no spawn point placed have nobody to tell.
    if (!Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Contains(uGuid))
        return;
    // When the spawn point answers false the guid is taken out of the list here. A later call for
    // the same object, such as the one PreDestructionShutdown makes after a death, then ends at
    // the check above. The spawn controller is told in either case.
    if (!Tolva_ServerNode_SpawnPoint::DoSpawnedEntityOutOfPlay(uGuid, bDead))
        Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Erase(uGuid);
    Tolva_ServerNode_SpawnController::DoSpawnedEntityOutOfPlay(uGuid, bDead);
}

// -------------------------------------------------------------------------
// Impulses.

void Tolva_ServerEntity_PhysicalObject::ProcessMessage_ApplyLinearImpulse(Tolva_Message const* pxMessage)
{
    if (!HasPayload(pxMessage, kuApplyForceBytes))
        return;
    Tolva_Vector_3 const xOffset = ReadPayload<Tolva_Vector_3>(pxMessage, 0);
    unsigned int const uSource = ReadPayload<unsigned int>(pxMessage, 12);
    unsigned int const uBlueprint = ReadPayload<unsigned int>(pxMessage, 16);
    float const fYaw = ReadPayload<float>(pxMessage, 20);
    float const fPitch = ReadPayload<float>(pxMessage, 24);
    // Tested before any arithmetic: one value that is no number would spread through the origin
    // and direction into the body's velocity and from there into its position.
    if (!Tolva_IsFinite(xOffset) || !std::isfinite(fYaw) || !std::isfinite(fPitch))
    {
        Tolva_CommandConsole::Printf("Physical object %u: impulse message with a non-finite offset or angle refused\n", GetGuid());
        return;
    }
    Tolva_Vector_3 xOrigin;
    // Yaw and pitch count only when no source is named. With both at 0 the origin is the position
    // plus (0, 0, -1), so a body whose centre of mass is at its position is pushed along +z, from
    // a distance of one unit. With a pitch of a quarter turn the origin lies one unit up the y
    // axis and the push goes down it.
    if (uSource == kuNoGuid)
    {
        // One unit back along the push direction.
        xOrigin = GetPosition() + Tolva_Vector_3(-std::sin(fYaw) * std::cos(fPitch), std::sin(fPitch), -std::cos(fYaw) * std::cos(fPitch));
    }
    else if (!GetEntityPositionFromPhysics(uSource, xOrigin) && !GetEntityPositionFromPhysics(pxMessage->uEntityGuid, xOrigin))
        return;
    ApplyForceMsg_ImpulseData xData;
    // A blueprint that gives no impulse data means no push; the message is dropped without a
    // console line.
    if (!xData.FillFromBlueprint(uBlueprint))
        return;
    OnApplyLinearImpulseFromMsg(xOrigin, xOffset, xData, pxMessage->uEntityGuid);
}

void Tolva_ServerEntity_PhysicalObject::OnApplyLinearImpulseFromMsg(Tolva_Vector_3 const& xOrigin, Tolva_Vector_3 const& xOffset,
                                                                    ApplyForceMsg_ImpulseData const& rxData, unsigned int)
{
    if (!m_pxPhysicsObject)
        return;
    // Direction and distance are measured to the centre of mass, not to the object's position, so
    // the push itself causes no turning; only the offset added below can.
    Tolva_Vector_3 const xCentre = m_pxPhysicsObject->GetCentreOfMass();
    Tolva_Vector_3 const xDelta = xCentre - xOrigin;
    float const fDistance = xDelta.Magnitude();
    float const fPower = rxData.CalculateImpulsePower(fDistance);
    // Power 0, as the blueprint may give for a distance, leaves the body untouched and does not
    // apply an empty impulse.
    if (fPower == 0.0f)
        return;
    // Normalised by hand so that a source exactly at the centre, distance 0, pushes along +y and
    // does not divide by zero. For a centre at (3, 0, 0) and an origin at zero the distance is 3
    // and the direction (1, 0, 0).
    Tolva_Vector_3 const xDirection = fDistance > 0.0f ? xDelta * (1.0f / fDistance) : Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    ApplyImpulse(xDirection * fPower, xCentre + xOffset, true);
}

// -------------------------------------------------------------------------
// Parent links.

bool Tolva_ServerEntity_PhysicalObject::WouldLoop(unsigned int uParentGuid) const
{
    // A chain is at most as long as the table; a longer walk is a loop.
    unsigned int uSteps = s_xList.GetCount() + 1;
    // The object's own guid as parent is caught on the first step. A parent that is not in the
    // table ends the chain, and the link is then no loop as far as can be known; linking to an
    // object not made yet is therefore allowed.
    for (unsigned int uAt = uParentGuid; uAt != kuNoGuid && uSteps-- > 0;)
    {
        if (uAt == GetGuid())
            return true;
        Tolva_ServerEntity_PhysicalObject const* pxAt = s_xList.FindEntity(uAt, true);
        if (!pxAt)
            return false;
        uAt = pxAt->m_uParentGuid;
    }
    // Running out of steps is told by wrap-around: the failing test takes uSteps from 0 to the
    // largest value. A chain that ends at kuNoGuid stops before the decrement and leaves a smaller
    // number. With two objects in the table three steps are allowed, and a fourth test means the
    // walk went round.
    return uSteps == 0u - 1u;
}

bool Tolva_ServerEntity_PhysicalObject::GetMarkerLocation(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition,
                                                          Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_ClientEntity_PhysicalObject const* const pxClient =
        uMarkerHash != 0 ? Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(GetGuid(), true) : nullptr;
    // Both ways of finding a marker need the client half. Marker 0 ends here too, and the outputs
    // are left untouched.
    if (!pxClient)
        return false;
    // With an animation its answer is final: a marker it does not know is not looked for in the
    // rest pose.
    if (Tolva_Animation const* const pxAnimation = pxClient->GetAnimation())
        return pxAnimation->GetMarkerLocationInWorldSpace(uMarkerHash, rxPosition, rxOrientation);
    // No animation: the marker of the client's skin in its rest pose, placed
    // by this object's own pose.
    Tolva_Hierarchy_Skin const* const pxSkin = Tolva_Animation_System::GetSkin(pxClient->GetRenderInstance().GetSkinHashID());
    float afPosition[3] = {};
    Tolva_Matrix_3x3 xRestOrientation;
    if (!pxSkin || !pxSkin->GetMarkerPositionInRestPose(uMarkerHash, afPosition, xRestOrientation.m))
        return false;
    // The marker's rest position is turned by the object's orientation before the position is
    // added, and its rest orientation is multiplied on the right, so both go from the object's
    // space into the world's. The pose here is the server body's, not the client's.
    Tolva_Matrix_3x3 const xOwn = GetOrientation();
    rxPosition = GetPosition() + xOwn * Tolva_Vector_3(afPosition[0], afPosition[1], afPosition[2]);
    rxOrientation = xOwn * xRestOrientation;
    return true;
}

bool Tolva_ServerEntity_PhysicalObject::GetMarkerPosition(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition) const
{
    Tolva_Matrix_3x3 xOrientation;
    return GetMarkerLocation(uMarkerHash, rxPosition, xOrientation);
}

bool Tolva_ServerEntity_PhysicalObject::LinkToParent(unsigned int uParentGuid, unsigned int uMarkerHash, bool bPhysical)
{
    // A repeat of the present link counts as success but sends nothing, and a different marker for
    // the same parent is not taken up. Another parent needs UnlinkFromParent first.
    if (m_uParentGuid != kuNoGuid)
        return m_uParentGuid == uParentGuid;
    if (WouldLoop(uParentGuid))
    {
        Tolva_CommandConsole::Printf("Physical object %u: link to parent %u refused, it would close a loop\n", GetGuid(), uParentGuid);
        return false;
    }
    // The message is made before anything changes. If that fails, the server half stays unlinked
    // like the client half, and the caller can try again.
    Tolva_Message* pxMessage =
        Tolva_Network::CreateMessage(bPhysical ? kusMsgLinkToParentPhysical : kusMsgLinkToParent, 8, GetClassID(), nullptr);
    if (!pxMessage)
        return false;
    m_uParentGuid = uParentGuid;
    m_uParentMarkerHash = uMarkerHash;
    SetAttachedWithPhysicsFlag(bPhysical);
    if (m_pxPhysicsObject)
    {
        if (bPhysical)
        {
            // Kept for UnlinkFromParent, which turns the body back into this type. It is set only
            // for physical links, so the attached-with-physics flag decides whether it means
            // anything.
            m_iSavedBodyType = m_pxPhysicsObject->GetType();
            m_pxPhysicsObject->ChangeType(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
            Tolva_ServerEntity_PhysicalObject* pxParent = s_xList.FindEntity(uParentGuid, true);
            // A physically attached body goes on colliding, though not with the object that
            // carries it. That applies only when the parent is a server physical object in the
            // table.
            if (pxParent)
                m_pxPhysicsObject->SetAssociatedEntityGuidToIgnore(uParentGuid);
        }
        else
            m_pxPhysicsObject->SetIgnore(true);
    }
    unsigned int const auPayload[2] = {uParentGuid, uMarkerHash};
    std::memcpy(pxMessage->pData, auPayload, sizeof auPayload);
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    return true;
}

bool Tolva_ServerEntity_PhysicalObject::LinkToParent(unsigned int uParentGuid, Tolva_Vector_3 const& xOffset,
                                                     Tolva_Quat const& xRotation, unsigned int uMarkerHash, unsigned int uExtra)
{
    // Stricter than the link by marker: here even a repeat for the same parent is refused, as its
    // offset and rotation might differ from those in force.
    if (m_uParentGuid != kuNoGuid)
        return false;
    if (WouldLoop(uParentGuid))
    {
        Tolva_CommandConsole::Printf("Physical object %u: link to parent %u refused, it would close a loop\n", GetGuid(), uParentGuid);
        return false;
    }
    // 0xFFFFFFFF means that no extra value is given. All 40 bytes are laid out in either case, and
    // copying just the message's own size leaves the last four off the 36-byte form.
    bool const bExtra = uExtra != 0xFFFFFFFFu;
    unsigned char aucPayload[40];
    std::memcpy(aucPayload, &uParentGuid, 4);
    std::memcpy(aucPayload + 4, &uMarkerHash, 4);
    std::memcpy(aucPayload + 8, &xOffset, 12);
    std::memcpy(aucPayload + 20, &xRotation, 16);
    std::memcpy(aucPayload + 36, &uExtra, 4);
    Tolva_Message* pxMessage =
        Tolva_Network::CreateMessage(bExtra ? kusMsgLinkWithOffsetExtra : kusMsgLinkWithOffset, bExtra ? 40 : 36, GetClassID(), nullptr);
    if (!pxMessage)
        return false;
    std::memcpy(pxMessage->pData, aucPayload, pxMessage->uDataSize);
    m_uParentGuid = uParentGuid;
    // A link with an offset is never physical: the body is taken out of the simulation and Update
    // moves it to the parent's position.
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->SetIgnore(true);
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    return true;
}

bool Tolva_ServerEntity_PhysicalObject::UnlinkFromParent()
{
    if (m_uParentGuid == kuNoGuid)
        return false;
    // Made first for the same reason as when linking: without a message the link stays whole on
    // both halves.
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusMsgUnlinkFromParent, 0, GetClassID(), nullptr);
    if (!pxMessage)
        return false;
    m_uParentGuid = kuNoGuid;
    m_uParentMarkerHash = 0;
    if (m_pxPhysicsObject)
    {
        // Undoes what the link did: a physical one changed the body's type, the other kind made
        // the body ignored. The flag that tells them apart is read here and cleared only
        // afterwards.
        if (m_uPhysicalFlags & kuAttachedWithPhysics)
        {
            m_pxPhysicsObject->ChangeType(static_cast<Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE>(m_iSavedBodyType));
            m_pxPhysicsObject->SetAssociatedEntityGuidToIgnore(kuNoGuid);
        }
        else
            m_pxPhysicsObject->SetIgnore(false);
    }
    SetAttachedWithPhysicsFlag(false);
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    return true;
}

// -------------------------------------------------------------------------
// Brain.

Kovo_Brain* Tolva_ServerEntity_PhysicalObject::CreateBrain()
{
    // An interface already set, through SetBrainInterface or by an earlier attempt, is used as it
    // is.
    if (!m_pxBrainInterface)
        m_pxBrainInterface = new (std::nothrow) Tolva_PhysicalObject_BrainInterface(*this);
    if (!m_pxBrainInterface)
        return nullptr;
    return new (std::nothrow) Kovo_Brain(m_pxBrainInterface);
}

void Tolva_ServerEntity_PhysicalObject::DestroyBrain(Kovo_Brain* pxBrain) { delete pxBrain; }

void Tolva_ServerEntity_PhysicalObject::SetBrainInterface(Tolva_PhysicalObject_BrainInterface* pxInterface)
{
    // The object takes ownership, and the early return keeps it from deleting the interface it is
    // being handed. The brain is constructed with this pointer, so an interface of the caller's
    // own has to be set before CreateBrain runs.
    if (pxInterface == m_pxBrainInterface)
        return;
    delete m_pxBrainInterface;
    m_pxBrainInterface = pxInterface;
}

void Tolva_ServerEntity_PhysicalObject::CreateAndInitialiseBrain()
{
    // A brain that exists is not initialised again; only the flag is put right. That matters after
    // a record read, which overwrites the state flags with the saved ones.
    if (m_pxBrain)
    {
        m_uStateFlags |= kuHasBrain;
        return;
    }
    m_pxBrain = CreateBrain();
    if (m_pxBrain)
    {
        // The flag has to match the pointer, since a record holds a brain's part only when the
        // flag is set. It goes up before Initialise, so code run from there already sees an object
        // with a brain, and comes down again when none could be made.
        m_uStateFlags |= kuHasBrain;
        m_pxBrain->Initialise();
    }
    else
        m_uStateFlags &= ~kuHasBrain;
}

void Tolva_ServerEntity_PhysicalObject::ShutdownAndDestroyBrain()
{
    if (m_pxBrain)
    {
        // The brain is shut down while it is still whole, then deleted, and the interface it was
        // built on goes last. Calling this for an object without a brain just clears the interface
        // and the flag.
        m_pxBrain->Shutdown();
        DestroyBrain(m_pxBrain);
        m_pxBrain = nullptr;
    }
    delete m_pxBrainInterface;
    m_pxBrainInterface = nullptr;
    m_uStateFlags &= ~kuHasBrain;
}

void Tolva_ServerEntity_PhysicalObject::SetBrainActive(bool bActive)
{
    if (m_pxBrain)
        Tolva_EntityBrain::SetActive(*m_pxBrain, GetGuid(), bActive);
}

void Tolva_ServerEntity_PhysicalObject::SetBrainPaused(bool bPaused)
{
    if (m_pxBrain)
        Tolva_EntityBrain::SetPaused(*m_pxBrain, GetClassID(), bPaused);
}

void Tolva_ServerEntity_PhysicalObject::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    if (m_pxBrain)
        m_pxBrain->InitialiseFromBlueprint(rxBlueprint);
}

// -------------------------------------------------------------------------
// Status.

void Tolva_ServerEntity_PhysicalObject::OnStatusInitialsed(Status eStatus)
{
    // The opposite of the new status is passed as the old one, so that OnStatusChanged sees a
    // change either way. An object that starts inactive thereby has its body ignored and its brain
    // stopped, just as if it had been active before.
    OnStatusChanged(eStatus == kStatusActive ? 0 : kStatusActive, eStatus);
}

void Tolva_ServerEntity_PhysicalObject::OnStatusChanged(Status eOld, Status eNew)
{
    // Only a step into or out of the active status does anything: a change between two inactive
    // ones ends without a call to the base. On activation the base goes first and on deactivation
    // last, so the base is active whenever brain and body are switched.
    if (eNew == kStatusActive && eOld != kStatusActive)
    {
        Tolva_Entity_Server::OnStatusChanged(eOld, eNew);
        // The body returns only if inactivity alone had taken it out. The links follow it, since
        // UpdateWaypointLinkBlocks blocks them only for a body that is not ignored.
        if (m_uStateFlags & kuIgnoredWhileInactive)
        {
            m_uStateFlags &= ~kuIgnoredWhileInactive;
            if (m_pxPhysicsObject)
                m_pxPhysicsObject->SetIgnore(false);
            UpdateWaypointLinkBlocks(false);
        }
        if (m_pxBrain && CanActivateBrain())
        {
            // Coming out of a freeze the brain was paused and not stopped. One that had been
            // switched off before the freeze is left off, and only its pause is lifted.
            if (eOld == (kStatusActive | kStatusFrozen))
            {
                if (!m_pxBrain->IsSwitchedOff())
                    SetBrainActive(true);
                SetBrainPaused(false);
            }
            else
                SetBrainActive(true);
        }
        return;
    }
    if (eOld == kStatusActive && eNew != kStatusActive)
    {
        if (m_pxBrain)
        {
            // Freezing pauses the brain, so that it can go on from where it was; any other
            // inactive status stops it.
            if (eNew == (kStatusActive | kStatusFrozen))
                SetBrainPaused(true);
            else
                SetBrainActive(false);
        }
        // A body already ignored for some other reason is not marked, or the next activation would
        // switch it on although that reason still holds.
        if (m_pxPhysicsObject && !m_pxPhysicsObject->IsIgnore() && !(m_uPhysicalFlags & kuIgnoreForPhysics))
        {
            m_uStateFlags |= kuIgnoredWhileInactive;
            m_pxPhysicsObject->SetIgnore(true);
            UpdateWaypointLinkBlocks(false);
        }
        Tolva_Entity_Server::OnStatusChanged(eOld, eNew);
    }
}

// -------------------------------------------------------------------------
// Life cycle and frame.

void Tolva_ServerEntity_PhysicalObject::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    // A level's record (the content builder's) names the builder's order,
    // not this world's: the body keeps the order it was made in.
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->ForgetRestoredOrder();
    if (m_pxBrain)
        m_pxBrain->PostLoadInitialise();
    // The record reader only stores the list of links and leaves them unmarked. Here they are
    // marked in the navigation graph, provided the flags ask for it and the body is not ignored.
    UpdateWaypointLinkBlocks(false);
}

void Tolva_ServerEntity_PhysicalObject::PreDestructionShutdown()
{
    if (m_pxPhysicsObject)
    {
        Tolva_Physics_Object::Destroy(m_pxPhysicsObject);
        m_pxPhysicsObject = nullptr;
        // Containers of state derived from the body are told while the rest of the object, brain
        // included, still exists.
        OnPhysicsObjectChanged();
    }
    // Has to come before the list is dropped: BlockLinks walks it to unmark the links, and without
    // it they would stay blocked in the graph after the object is gone.
    BlockLinks(false);
    m_pxBlockedLinks.reset();
    m_uNumBlockedLinks = 0;
    ShutdownAndDestroyBrain();
    // Reported as not dead: the object is leaving because it is being destroyed. If a death
    // already took it out of the spawned list, this does nothing.
    SpawnOutOfPlay(false);
    Tolva_Entity_Server::PreDestructionShutdown();
}

void Tolva_ServerEntity_PhysicalObject::Update()
{
    // Time runs on past the end time: nothing here stops or wraps it. Hash 0 means no animation,
    // and the time then stands still.
    if (m_uAnimHash != 0)
        m_fAnimTime += Tolva_Timers::GetGameTime();
    if (m_uParentGuid != kuNoGuid && !(m_uPhysicalFlags & kuAttachedWithPhysics))
    {
        // Without the client half's animation the server follows the parent
        // object's position.
        if (Tolva_ServerEntity_PhysicalObject* pxParent = s_xList.FindEntity(m_uParentGuid, true))
            SetPosition(pxParent->GetPosition());
    }
    Tolva_Entity_Server::Update();
}

void Tolva_ServerEntity_PhysicalObject::PrefetchForUpdate(unsigned int uStage) const
{
    if (!m_pxPhysicsObject)
        return;
    // Two stages, run in order with other work between them: stage 0 asks for the physics object's
    // memory, and a later stage reads that object to find its instance and asks for the
    // instance's. Reading it in stage 0 would wait for the very memory being fetched.
    if (uStage == 0)
        __builtin_prefetch(m_pxPhysicsObject);
    else if (Tolva_Physics_RigidBodyInstance const* const pxBody = m_pxPhysicsObject->GetInstance())
        pxBody->PrefetchFlagsAndPosition();
}

void Tolva_ServerEntity_PhysicalObject::ThreadedUpdate()
{
    // The only member written on this path is the current waypoint, so other threads may meanwhile
    // read the rest of the object, but not that.
    if (ShouldUpdateCurrentWaypoint())
        UpdateCurrentWaypoint();
}

void Tolva_ServerEntity_PhysicalObject::UpdateCurrentWaypoint()
{
    uint16_t const usFound = Tolva_AI_Navigation_System::GetNearestWaypointIDThatAlsoContainsPosition(
        GetPosition(), m_uCurrentWaypoint, Tolva_Navigation::s_xDefaultTestParams);
    // When no waypoint is found the last one stays, so an object that leaves the graph for a
    // moment still has a place to path from.
    if (usFound != kuNoWaypoint)
        m_uCurrentWaypoint = usFound;
}

bool Tolva_ServerEntity_PhysicalObject::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const
{
    // The ray meets the body's collision object where the body stands; an
    // object without a body, or the query's own object, is never hit.
    if (!pxInput || !pxOutput || pxInput->uIgnoreGuid == GetGuid() || !m_pxPhysicsObject)
        return false;
    Tolva_Collision_Object const* pxCollision = m_pxPhysicsObject->GetCollisionObject();
    if (!pxCollision || !pxCollision->LOSTest(GetPosition(), GetOrientation(), *pxInput, *pxOutput))
        return false;
    // Written only on a hit, after the collision object has filled in the rest, so that the caller
    // knows which entity the result belongs to.
    pxOutput->uHitGuid = GetGuid();
    return true;
}

// -------------------------------------------------------------------------
// Messages.

void Tolva_ServerEntity_PhysicalObject::SendToClient(unsigned short usMsgID, void const* pPayload, unsigned int uSize, bool bFlagged) const
{
    // A message that cannot be made is dropped, and the caller is not told; use this only where
    // the server's state does not depend on delivery. The payload may be null only with a size of
    // 0.
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    if (uSize)
        std::memcpy(pxMessage->pData, pPayload, uSize);
    pxMessage->bGuaranteed = bFlagged;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

void Tolva_ServerEntity_PhysicalObject::HideForCutscene(bool bHide)
{
    unsigned char const ucHide = bHide ? 1 : 0;
    // Called from the server's own code, this tells the client and then runs the hook. When
    // message 182 arrives instead, HandleMessage runs just the hook and sends nothing on.
    SendToClient(Tolva_ServerEntity_PhysicalObject_Local::kusMsgHideForCutscene, &ucHide, 1, true);
    OnHideForCutscene(bHide);
}

void Tolva_ServerEntity_PhysicalObject::ForwardToClient(Tolva_Message const* pxMessage, bool bFlagged) const
{
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), bFlagged, false);
}

void Tolva_ServerEntity_PhysicalObject::ChangeAnim(void const* pPayload, unsigned int uSize)
{
    if (!pPayload || uSize < kuChangeAnimBytes)
        return;
    unsigned char const* puc = static_cast<unsigned char const*>(pPayload);
    unsigned int uEndTimeFlag = 0;
    float fEndTime = 0.0f;
    // The server takes the hash at 0, the flags at 8, whether an end time is given at 24 and that
    // time at 28. The bytes between are for the client, which gets the payload unchanged.
    std::memcpy(&m_uAnimHash, puc, 4);
    std::memcpy(&m_uAnimFlags, puc + 8, 4);
    std::memcpy(&uEndTimeFlag, puc + 24, 4);
    std::memcpy(&fEndTime, puc + 28, 4);
    m_fAnimTime = 0.0f;
    // A given end time wins. Otherwise flag 0x20000 makes it 0 and its absence 1, so a payload
    // with a zero at byte 24 and flags 0x9 ends at 1 whatever bytes 28 to 31 hold.
    m_fAnimEndTime = uEndTimeFlag != 0 ? fEndTime : (m_uAnimFlags & 0x20000) ? 0.0f : 1.0f;
    SendToClient(kusMsgChangeAnim, pPayload, kuChangeAnimBytes, false);
}

unsigned int Tolva_ServerEntity_PhysicalObject::ConvertOldAnimFlags(unsigned int uOld)
{
    // Bits 0x1, 0x4 and 0x400 are carried over, and 0x9 is set in every result; other old bits are
    // dropped. Old flags 0x405 become 0x10009 | 0x20000 | 0x40000 = 0x70009, and old flags 0
    // become 0x9.
    unsigned int uNew = (uOld & 0x1) ? 0x10009u : 0x00009u;
    if (uOld & 0x4)
        uNew |= 0x20000u;
    if (uOld & 0x400)
        uNew |= 0x40000u;
    return uNew;
}

bool Tolva_ServerEntity_PhysicalObject::HandleMessage(Tolva_Message const* pxMessage)
{
    // True means the message was dealt with, not that it had an effect: one with too short a
    // payload is ignored and still answers true, so it does not go on to the base class.
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgDestroy:
        // Sent while the object still counts as alive, before it and its client halves are marked
        // destroyed.
        SendOnDestructionMessages();
        SetThisAndClientsAsDestroyed();
        return true;
    case kusMsgChangeAnim:
        ChangeAnim(pxMessage->pData, pxMessage->uDataSize);
        return true;
    case kusMsgTextureAnimation:
        ProcessMessage_TextureAnimation(pxMessage);
        return true;
    case kusMsgSetInvisible:
    case kusMsgClearInvisible:
        // The flag is kept on the server as well as forwarded, so it is part of the object's
        // record.
        SetPhysicalObjectFlags(Switched(kuInvisible, pxMessage->usMsgID == kusMsgSetInvisible));
        ForwardToClient(pxMessage, false);
        return true;
    case kusMsgEnablePhysics:
    case kusMsgDisablePhysics:
        SetIgnoreForPhysicsFlag(pxMessage->usMsgID == kusMsgDisablePhysics);
        // Has to follow the flag: blocking depends on it and on whether the body is ignored. A
        // disabled object opens its links and an enabled, active one closes them again.
        UpdateWaypointLinkBlocks(false);
        return true;
    case kusMsgSetDestructible:
        if (HasPayload(pxMessage, 1))
            SetDestructible(static_cast<unsigned char const*>(pxMessage->pData)[0] != 0);
        return true;
    case kusMsgTemplateData:
        ProcessMessage_TemplateData(pxMessage);
        return true;
    case kusMsgDialoguePlayLine:
        // Goes to every client, where the other forwards in this method address the object's own
        // client half.
        Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_ALL_CLIENTS, GetGuid(), false, false);
        return true;
    case kusMsgPlayPFX:
        if (IsEntityActive())
            ForwardToClient(pxMessage, false);
        return true;
    case kusMsgRestoreHealth:
        // Sends no health events and does not start a brain that death stopped. Thresholds crossed
        // before can fire again, since each hit compares only the health before and after it.
        m_fHealth = m_fMaxHealth;
        return true;
    case kusMsgApplyForceLinear:
        ProcessMessage_ApplyLinearImpulse(pxMessage);
        return true;
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
    case 128:
    case 155:
        // Attachment messages such as 123 are the client half's business: this method changes
        // nothing on the server, and sends them guaranteed.
        ForwardToClient(pxMessage, true);
        return true;
    case kusMsgTriggerEvent:
        ProcessMessage_TriggerEvent(pxMessage);
        return true;
    case kusMsgLinkToParent:
    case kusMsgLinkToParentPhysical:
        if (HasPayload(pxMessage, 8))
            LinkToParent(ReadPayload<unsigned int>(pxMessage, 0), ReadPayload<unsigned int>(pxMessage, 4),
                         pxMessage->usMsgID == kusMsgLinkToParentPhysical);
        return true;
    case kusMsgUnlinkFromParent:
        UnlinkFromParent();
        return true;
    case kusMsgWakeBody:
        if (m_pxPhysicsObject)
            m_pxPhysicsObject->WakeUp();
        return true;
    case kusMsgSequenceData:
    case 230:
    case 231:
    case 232:
        // Message 162 goes on only if a client half exists to receive it; 230 to 232 are forwarded
        // without that test.
        if (Tolva_Entity_Client::s_xList.FindEntity(GetGuid(), true) || pxMessage->usMsgID != kusMsgSequenceData)
            ForwardToClient(pxMessage, false);
        return true;
    case Tolva_ServerEntity_PhysicalObject_Local::kusMsgHideForCutscene:
        if (HasPayload(pxMessage, 1))
            OnHideForCutscene(static_cast<unsigned char const*>(pxMessage->pData)[0] != 0);
        return true;
    case kusMsgLinkWithOffset:
        ProcessMessage_LinkWithOffset(pxMessage);
        return true;
    case kusMsgTeleport:
        ProcessMessage_Teleport(pxMessage);
        return true;
    case kusMsgChainComplete:
        // Accepted without any effect, which keeps it from reaching the default branch.
        return true;
    default:
        // A brain message is used up even by an object without a brain, so the base class does not
        // see it.
        if (Tolva_EntityBrain::IsBrainMessage(pxMessage->usMsgID))
        {
            if (m_pxBrain)
                m_pxBrain->DoHandleMessage(pxMessage);
            return true;
        }
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    }
}

// Sequence and speed of the texture animation: mask 1 takes the sequence,
// mask 2 the speed.
void Tolva_ServerEntity_PhysicalObject::ProcessMessage_TextureAnimation(Tolva_Message const* pxMessage)
{
    if (!HasPayload(pxMessage, 12))
        return;
    unsigned int const uMask = ReadPayload<unsigned int>(pxMessage, 0);
    // Only the low byte is kept, so sequence 258 is stored as 2. The client gets the message as it
    // came, with neither this nor the limit on the speed applied.
    if (uMask & 1)
        m_ucTextureAnimSequence = static_cast<unsigned char>(ReadPayload<unsigned int>(pxMessage, 4));
    if (uMask & 2)
    {
        // Speed x 100 in 16 bits: a speed beyond that range is held at its end.
        float const fSpeed = ReadPayload<float>(pxMessage, 8);
        // A speed of 1.5 is stored as 150; one of 400 gives 40000 and is held at 32767. The limit
        // comes before the cast because converting a float beyond a short's range is undefined. An
        // infinite speed counts as no number and becomes 0, not the limit.
        float const fScaled = std::isfinite(fSpeed) ? fSpeed * 100.0f : 0.0f;
        m_sTextureAnimSpeed = static_cast<short>(fScaled >= 32767.0f ? 32767.0f : fScaled <= -32768.0f ? -32768.0f : fScaled);
    }
    ForwardToClient(pxMessage, false);
}

// Template data goes to the client half, or is kept until it exists.
void Tolva_ServerEntity_PhysicalObject::ProcessMessage_TemplateData(Tolva_Message const* pxMessage)
{
    if (Tolva_Entity_Client::s_xList.FindEntity(GetGuid(), true))
    {
        ForwardToClient(pxMessage, false);
        return;
    }
    // Kept until the client half exists (see Update).
    Tolva_Message* pxCopy = Tolva_Network::DuplicateMessage(pxMessage, false);
    // The old message is destroyed only once the copy exists, so a failed duplication keeps the
    // earlier data. Just one message is kept: the newest replaces the one before.
    if (pxCopy)
    {
        if (m_pxStoredMessage)
            Tolva_Network::DestroyMessage(m_pxStoredMessage);
        m_pxStoredMessage = pxCopy;
    }
}

// Every trigger event with the message's identifier sends its messages.
void Tolva_ServerEntity_PhysicalObject::ProcessMessage_TriggerEvent(Tolva_Message const* pxMessage)
{
    if (!HasPayload(pxMessage, 4))
        return;
    // A message whose identifier matches no event does nothing. All matches are sent, so several
    // events may share an identifier.
    unsigned int const uID = ReadPayload<unsigned int>(pxMessage, 0);
    for (int i = 0; i < m_iNumTriggerEvents; ++i)
        if (m_pxTriggerEvents[i].uID == uID)
            m_pxTriggerEvents[i].xBlock.SendMessages(GetGuid(), 0.0f);
}

// Parent, marker, offset and rotation; a pose that is no number is ignored.
void Tolva_ServerEntity_PhysicalObject::ProcessMessage_LinkWithOffset(Tolva_Message const* pxMessage)
{
    // Parent guid (4), marker (4), offset (12) and rotation (16) make 36 bytes. The 0xFFFFFFFF
    // passed below says that there is no extra value, so the client is sent the 36-byte form too.
    if (!HasPayload(pxMessage, 36))
        return;
    Tolva_Vector_3 const xOffset = ReadPayload<Tolva_Vector_3>(pxMessage, 8);
    Tolva_Quat const xRotation = ReadPayload<Tolva_Quat>(pxMessage, 20);
    if (Tolva_IsFinite(xOffset) && Tolva_IsFinite(xRotation))
        LinkToParent(ReadPayload<unsigned int>(pxMessage, 0), xOffset, xRotation, ReadPayload<unsigned int>(pxMessage, 4),
                     0xFFFFFFFFu);
}

// Position and rotation, told to the client; a pose that is no number (or a
// rotation of no length) is refused.
void Tolva_ServerEntity_PhysicalObject::ProcessMessage_Teleport(Tolva_Message const* pxMessage)
{
    if (!HasPayload(pxMessage, kuTeleportBytes))
        return;
    Tolva_Vector_3 const xPosition = ReadPayload<Tolva_Vector_3>(pxMessage, 0);
    Tolva_Quat xRotation = ReadPayload<Tolva_Quat>(pxMessage, 12);
    // Length 0 is refused because Normalise would have to divide by it. Any other finite
    // quaternion is accepted and brought to unit length below, so the sender need not normalise.
    if (!Tolva_IsFinite(xPosition) || !Tolva_IsFinite(xRotation) || xRotation.MagnitudeSqd() <= 0.0f)
    {
        Tolva_CommandConsole::Printf("Physical object %u: teleport to a non-finite pose refused\n", GetGuid());
        return;
    }
    xRotation.Normalise();
    TeleportTo(xPosition, MatrixOf(xRotation), true);
}

// -------------------------------------------------------------------------
// Properties.

bool Tolva_ServerEntity_PhysicalObject::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    // The brain is asked first and can override every answer below. The names compared in the
    // switch are hashes, so a property is recognised by its number alone.
    if (m_pxBrain && m_pxBrain->GetProperty(uNameHash, rxOut, xArgument))
        return true;
    switch (uNameHash)
    {
    case 0x02A6AF24u:
    {
        Tolva_Vector_3 xPosition = GetPosition();
        // A marker's world position needs the client half's animation or
        // skin, which answer through the client object.
        rxOut = xPosition;
        return true;
    }
    case 0x288598ABu:
        // The second column of the orientation turned round, where the two cases further down
        // return the first and third columns as they are.
        rxOut = GetOrientation().GetColumn(1) * -1.0f;
        return true;
    case 0x359CD9F5u:
        rxOut = Tolva_Quat(GetOrientation());
        return true;
    case 0x4E55459Du:
        rxOut = GetHealth();
        return true;
    case 0x727910FEu:
        rxOut = GetHealth() <= 0.0f;
        return true;
    case 0x79DD7F02u:
        // The cast fixes the type held in the answer, which whoever reads the value has to ask
        // for.
        rxOut = static_cast<unsigned short>(m_uCurrentWaypoint);
        return true;
    case 0x8EECF456u:
        rxOut = GetOrientation().GetColumn(0);
        return true;
    case 0x9F6F5F1Du:
    {
        float fPercent = 0.0f;
        // With a maximum of 0 or less the answer is 0 percent and nothing is divided. Health 150
        // of 200 gives 75; health above the maximum is held at 100.
        if (m_fMaxHealth > 0.0f)
        {
            fPercent = GetHealth() / m_fMaxHealth * 100.0f;
            fPercent = fPercent < 0.0f ? 0.0f : fPercent > 100.0f ? 100.0f : fPercent;
        }
        rxOut = fPercent;
        return true;
    }
    case 0xCFA6242Cu:
        rxOut = GetVelocity().Magnitude();
        return true;
    case 0xDCC2CB82u:
        rxOut = (m_uStateFlags & kuDestructible) != 0;
        return true;
    case 0xDCCBC4D2u:
        rxOut = m_fMaxHealth;
        return true;
    case 0xEDF9833Fu:
        rxOut = GetOrientation().GetColumn(2);
        return true;
    case 0xEFFAEBDCu:
    {
        // Whether the client half is playing a scripted move.
        Tolva_ClientEntity_PhysicalObject const* const pxClient = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(GetGuid(), true);
        Tolva_Movement_System const* const pxMoves = pxClient ? pxClient->GetMovementSystem() : nullptr;
        // False when there is no client half or it has no movement system, so a server without its
        // client half never reports a move.
        rxOut = pxMoves && pxMoves->GetCurrentMove();
        return true;
    }
    default:
        return Tolva_Entity_Server::GetProperty(uNameHash, rxOut, xArgument);
    }
}

bool Tolva_ServerEntity_PhysicalObject::SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument)
{
    // As with reading, the brain comes first. A property it accepts does not reach the base class.
    if (m_pxBrain && m_pxBrain->SetProperty(uNameHash, xValue, xArgument))
        return true;
    return Tolva_Entity_Server::SetProperty(uNameHash, xValue, xArgument);
}

// -------------------------------------------------------------------------
// Waypoint links.

void Tolva_ServerEntity_PhysicalObject::SetBlockedLinks(unsigned int uCount, BlockedLink const* pxLinks)
{
    // The old links are unmarked while the old list is still there to name them. The new ones are
    // only stored: call UpdateWaypointLinkBlocks to have them marked.
    BlockLinks(false);
    m_pxBlockedLinks.reset(uCount ? new (std::nothrow) BlockedLink[uCount] : nullptr);
    // A failed allocation counts as an empty list, so the count never promises more than the array
    // holds.
    m_uNumBlockedLinks = m_pxBlockedLinks ? uCount : 0;
    if (m_uNumBlockedLinks)
        std::memcpy(m_pxBlockedLinks.get(), pxLinks, sizeof(BlockedLink) * uCount);
}

void Tolva_ServerEntity_PhysicalObject::BlockLinks(bool bBlock)
{
    // The flag says whether the present list is marked in the graph, so a repeated call does
    // nothing. It also means the list must not be replaced while the flag is set; the methods that
    // swap it call this with false first.
    if (((m_uStateFlags & kuLinksBlocked) != 0) == bBlock)
        return;
    for (unsigned int u = 0; u < m_uNumBlockedLinks; ++u)
    {
        BlockedLink const& rxLink = m_pxBlockedLinks[u];
        // Lists come from level and save records: a pair that names no
        // connection of the loaded graph is passed over, not handed on.
        Tolva_AI_NavVertex const* pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(rxLink.usWaypoint);
        // Checked when unblocking too, so the same pairs are passed over both times and no link is
        // unmarked that was never marked.
        if (!pxWaypoint || rxLink.usLink >= pxWaypoint->m_ucNumConnections)
        {
            Tolva_CommandConsole::Printf("Physical object %u: blocked link (%u, %u) names no navigation link\n", GetGuid(),
                                         rxLink.usWaypoint, rxLink.usLink);
            continue;
        }
        Tolva_AI_NavConnection_Index xIndex;
        xIndex.m_usWaypoint = rxLink.usWaypoint;
        xIndex.m_usConnection = rxLink.usLink;
        Tolva_AI_Navigation_System::MarkConnectionAsBlocked(xIndex, bBlock);
    }
    m_uStateFlags = bBlock ? m_uStateFlags | kuLinksBlocked : m_uStateFlags & ~kuLinksBlocked;
}

void Tolva_ServerEntity_PhysicalObject::UpdateWaypointLinkBlocks(bool bForceUnblock)
{
    // Links are closed only while the object asks for it and its body really stands in the way.
    // Call this after any change to the flags, to the body or to whether it is ignored; BlockLinks
    // makes a call that changes nothing cheap.
    bool const bBlock = !bForceUnblock && (m_uPhysicalFlags & kuBlockWaypointLinks) && !(m_uPhysicalFlags & kuIgnoreForPhysics) &&
                        m_pxPhysicsObject && !m_pxPhysicsObject->IsIgnore();
    BlockLinks(bBlock);
}

bool Tolva_ServerEntity_PhysicalObject::DiscardWaypointLinkBlockInformation()
{
    bool const bHad = m_pxBlockedLinks != nullptr;
    m_pxBlockedLinks.reset();
    m_uNumBlockedLinks = 0;
    // The flag is cleared without unmarking anything: the graph is left as it is. To open the
    // links as well, call BlockLinks(false) or SetBlockedLinks first. The answer says whether
    // there was a list to drop.
    m_uStateFlags &= ~kuLinksBlocked;
    return bHad;
}

bool Tolva_ServerEntity_PhysicalObject::GetLinkBlockingBoundingBox(Tolva_Bounding_Box& rxBox, bool bBroadPhase) const
{
    if (!m_pxPhysicsObject || !m_pxPhysicsObject->GetCollisionObject())
        return false;
    // The two boxes are in different spaces. The broad-phase box lies in the world and serves to
    // gather waypoints; the collision object's own box is in the body's space, which is why
    // TestForBlockedLinks brings its rays there.
    rxBox = bBroadPhase ? m_pxPhysicsObject->GetBroadphaseAABB() : m_pxPhysicsObject->GetCollisionObject()->GetBoundingBox();
    return true;
}

void Tolva_ServerEntity_PhysicalObject::InitialiseWaypointLinkBlockCalculations()
{
    // A second call during a calculation keeps what has been gathered so far.
    if (g_xWork.bActive)
        return;
    g_xWork.bActive = true;
    g_xWork.xWaypoints.clear();
    g_xWork.xLinks.clear();
    // Enough for an ordinary object, so that one calculation rarely grows them.
    g_xWork.xWaypoints.reserve(512);
    g_xWork.xLinks.reserve(512);
}

void Tolva_ServerEntity_PhysicalObject::ShutdownWaypointLinkBlockCalculations()
{
    // Assigning empty arrays frees their storage: nothing stays between calculations.
    g_xWork = LinkBlockWork();
}

void Tolva_ServerEntity_PhysicalObject::AddWaypointToTest(unsigned int uWaypoint)
{
    // Takes no object, so it can serve as the visitor of the waypoint tree. Indices are kept in 16
    // bits.
    g_xWork.xWaypoints.push_back(static_cast<unsigned short>(uWaypoint));
}

void Tolva_ServerEntity_PhysicalObject::AddLinkToBlock(unsigned int uWaypoint, unsigned int uLink)
{
    g_xWork.xLinks.push_back({static_cast<unsigned short>(uWaypoint), static_cast<unsigned short>(uLink)});
}

void Tolva_ServerEntity_PhysicalObject::CalculateWaypointLinkBlocksForAllPhysicalObjects()
{
    // Afterwards each object has its new list but none of its links are marked, since the
    // calculation unblocks and does not block again; UpdateWaypointLinkBlocks does that. The
    // shutdown at the end also closes a calculation that was already open before this call.
    InitialiseWaypointLinkBlockCalculations();
    for (Tolva_EntityHashTable_ConstIt<Tolva_ServerEntity_PhysicalObject> it(s_xList, true); it.GetCurrent(); it.Next())
        it.GetCurrent()->CalculateWaypointLinkBlocks();
    ShutdownWaypointLinkBlockCalculations();
}

// -------------------------------------------------------------------------
// Record.

namespace Tolva_ServerEntity_PhysicalObject_Local
{
namespace
{
// The fields of a record as read, applied only when the whole record arrived.
struct ReadState
{
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    Tolva_Vector_3 xLinVelocity;
    Tolva_Vector_3 xAngVelocity;
    // The value for records before version 18, which hold neither velocities nor sleep: such a
    // body is restored at rest.
    bool bAsleep = true;
    float fHealth = 0.0f;
    float fMaxHealth = 0.0f;
    unsigned int auSkins[Tolva_ServerEntity_PhysicalObject::kuSkinCount] = {};
    unsigned int uAnimHash = 0;
    unsigned int uAnimFlags = 0;
    int iCollisionIndex = -1;
    unsigned int uStateFlags = 0;
    unsigned int uPhysicalFlags = 0;
    float fAnimTime = 0.0f;
    short sTextureSpeed = 0;
    unsigned char ucTextureSequence = 0;
    unsigned int uNumLinks = 0;
    float fAnimEndTime = 0.0f;
};

// The fixed fields of a record of version v, up to the blocked links; false
// when they are cut short or the pose or velocity is no number.
bool ReadRecordState(Tolva_RecordReader& rxIn, unsigned int v, unsigned int uGuid, ReadState& x)
{
    // Most reads here are not tested one by one; IsOk near the end tells whether any of them fell
    // short. Order and widths are the format itself, so a field is added only behind a version
    // test and at the place where the writer puts it.
    rxIn.Read(x.xPosition);
    rxIn.Read(x.xOrientation);
    if (v >= 18)
    {
        rxIn.Read(x.xLinVelocity);
        rxIn.Read(x.xAngVelocity);
        rxIn.ReadBool(x.bAsleep);
    }
    rxIn.Read(x.fHealth);
    if (v >= 17)
        rxIn.Read(x.fMaxHealth);
    else
        x.fMaxHealth = x.fHealth;
    if (v <= 22)
        rxIn.Skip(4);
    if (v >= 21)
    {
        int iSkins = 0;
        // The count is checked against the bytes left before the loop, so a damaged one cannot
        // make it run on. Skins beyond kuSkinCount are read to keep the place in the stream and
        // then dropped; missing ones stay 0.
        if (!rxIn.Read(iSkins) || iSkins < 0 || !rxIn.HasRoomFor(static_cast<unsigned int>(iSkins), 4))
            return false;
        for (int i = 0; i < iSkins; ++i)
        {
            unsigned int uSkin = 0;
            rxIn.Read(uSkin);
            if (i < static_cast<int>(Tolva_ServerEntity_PhysicalObject::kuSkinCount))
                x.auSkins[i] = uSkin;
        }
    }
    else
        rxIn.Read(x.auSkins[0]);
    rxIn.Read(x.uAnimHash);
    if (v < 23)
        rxIn.Skip(4);
    rxIn.Read(x.uAnimFlags);
    // Up to version 24 the flags use the old bits. Converting later ones would lose every bit that
    // ConvertOldAnimFlags does not know.
    if (v <= 24)
        x.uAnimFlags = Tolva_ServerEntity_PhysicalObject::ConvertOldAnimFlags(x.uAnimFlags);
    rxIn.Read(x.iCollisionIndex);
    rxIn.Read(x.uStateFlags);
    rxIn.Read(x.uPhysicalFlags);
    rxIn.Read(x.fAnimTime);
    rxIn.Read(x.sTextureSpeed);
    rxIn.Read(x.ucTextureSequence);
    // The count grew from one byte to four at version 20; reading the wrong width would shift
    // every field after it.
    if (v >= 20)
        rxIn.Read(x.uNumLinks);
    else
    {
        unsigned char ucLinks = 0;
        rxIn.Read(ucLinks);
        x.uNumLinks = ucLinks;
    }
    rxIn.Read(x.fAnimEndTime);
    if (v <= 34)
        rxIn.SkipToAlignment4();
    // A link is two 16-bit numbers, 4 bytes. Room for all of them is checked here, before
    // ReadBlockedLinks allocates an array of that size.
    if (!rxIn.IsOk() || !rxIn.HasRoomFor(x.uNumLinks, 4))
        return false;
    if (!Tolva_IsFinite(x.xPosition) || !Tolva_IsFinite(x.xOrientation) || !Tolva_IsFinite(x.xLinVelocity) || !Tolva_IsFinite(x.xAngVelocity))
    {
        Tolva_CommandConsole::Printf("Physical object %u: record with a non-finite pose or velocity refused\n", uGuid);
        return false;
    }
    return true;
}

// The record's uCount blocked links (none: null); false when they do not
// read whole or cannot be held.
bool ReadBlockedLinks(Tolva_RecordReader& rxIn, unsigned int uCount,
                      std::unique_ptr<Tolva_ServerEntity_PhysicalObject::BlockedLink[]>& rpxLinks)
{
    using BlockedLink = Tolva_ServerEntity_PhysicalObject::BlockedLink;
    std::unique_ptr<BlockedLink[]> pxLinks(uCount ? new (std::nothrow) BlockedLink[uCount] : nullptr);
    if (uCount && !pxLinks)
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        rxIn.Read(pxLinks[u].usWaypoint);
        rxIn.Read(pxLinks[u].usLink);
    }
    if (!rxIn.IsOk())
        return false;
    // Handed over only when every link was read; on failure the caller's pointer is untouched and
    // the partial array is freed.
    rpxLinks = std::move(pxLinks);
    return true;
}

// A gamescene the brain's tree joins that is not (wholly) loaded: said on
// the console, true. The nodes come before the characters that use them, as
// trees and templates do.
bool ReportMissingGamescene(unsigned int uGuid, MissingGamescene const& rxMissing)
{
    // uNode is set in all three cases, so the more exact findings are tested first and the absent
    // node last.
    if (rxMissing.uTemplate)
    {
        Tolva_CommandConsole::Printf("Physical object %u: its brain uses gamescene node %u, whose template %08x is not loaded; "
                                     "the object is not placed",
                                     uGuid, rxMissing.uNode, rxMissing.uTemplate);
        return true;
    }
    if (rxMissing.uTree)
    {
        Tolva_CommandConsole::Printf("Physical object %u: its brain uses gamescene node %u, whose tree %08x is not loaded; "
                                     "the object is not placed",
                                     uGuid, rxMissing.uNode, rxMissing.uTree);
        return true;
    }
    // A saved game's block holds its entities in the order of the running
    // level's list, not the level's (nodes first): a node not read yet
    // comes later in the same block.
    if (rxMissing.uNode && !Tolva_Entity_Links::IsLoadingSavedGameFromBuffer())
    {
        Tolva_CommandConsole::Printf("Physical object %u: its brain uses gamescene node %u, which is not loaded; the object is not placed",
                                     uGuid, rxMissing.uNode);
        return true;
    }
    return false;
}

// The physical flags of a record of version v with the shadow flags of
// older versions brought to their present meaning.
unsigned int ConvertOldShadowFlags(unsigned int uFlags, unsigned int v)
{
    using Object = Tolva_ServerEntity_PhysicalObject;
    // Up to version 26 flag A becomes flag B, and an old B or no-LOS bit is dropped: A alone gives
    // B, B alone gives nothing. In versions 27 and 28 the no-LOS bit clears both shadow flags, in
    // 29 only A. From 30 on the flags pass unchanged.
    if (v <= 26)
    {
        bool const bOldA = (uFlags & Object::kuShadowFlagA) != 0;
        uFlags &= ~(Object::kuShadowFlagA | Object::kuShadowFlagB | Object::kuNoLOSOrLinkBlocking);
        if (bOldA)
            uFlags |= Object::kuShadowFlagB;
    }
    else if ((v == 27 || v == 28) && (uFlags & Object::kuNoLOSOrLinkBlocking))
        uFlags &= ~(Object::kuShadowFlagA | Object::kuShadowFlagB);
    else if (v == 29 && (uFlags & Object::kuNoLOSOrLinkBlocking))
        uFlags &= ~Object::kuShadowFlagA;
    return uFlags;
}
// The body's fields of versions 36 to 43 after the waypoint: the
// orientation's rows, the velocities per step and the stillness (36), the
// axis constraint (37, -1 when older), the contact flags (38), the ignore
// settings (39), the order number and list place and the step history (40),
// the body's type (41, -1 when saved without a body or older), whether they
// are those of the body the object's client half holds (42: a local
// player's, whose server half keeps none), the centre of mass's offset from
// where the pose puts it (43).
// False, with a console line for a value that cannot be right, when they do
// not read.
using BodyTail = Tolva_ServerEntity_PhysicalObject::SavedBodyTail;

bool ReadBodyTail(Tolva_RecordReader& rxIn, unsigned int v, unsigned int uGuid, BodyTail& t)
{
    // Each version added its fields at the end, so the tests only open further ones. A field the
    // record is too old for keeps the default of SavedBodyTail, and ApplyBodyTail uses the same
    // version tests to leave it alone.
    if (v >= 36)
    {
        rxIn.Read(t.xRows);
        rxIn.Read(t.xStepLinear);
        rxIn.Read(t.xStepAngular);
        rxIn.Read(t.fStillTime);
        rxIn.ReadBool(t.bStill);
    }
    if (v >= 37)
        rxIn.Read(t.iAxis);
    if (v >= 38)
        rxIn.Read(t.uContactFlags);
    if (v >= 39)
        rxIn.Read(t.uIgnoreSettings);
    if (v >= 40)
    {
        rxIn.Read(t.iOrderNumber);
        rxIn.Read(t.iListPlace);
        rxIn.Read(t.xPreviousCentre);
        rxIn.Read(t.xWorldInvInertia);
    }
    if (v >= 41)
        rxIn.Read(t.iBodyType);
    if (v >= Tolva_ServerEntity_PhysicalObject::kuClientHalfBodyVersion)
        rxIn.ReadBool(t.bClientHalfBody);
    // Not a stored value but derived from the version. It lets TakeSavedCentre tell a record
    // without an offset from one whose offset is zero.
    t.bCentre = v >= Tolva_ServerEntity_PhysicalObject::kuCentreOfMassVersion;
    if (t.bCentre)
        rxIn.Read(t.xCentreOffset);
    if (!rxIn.IsOk())
        return false;
    // The number is later cast to the body's type enumeration, so the range is settled here; -1
    // stands for a record without a body.
    if (t.iBodyType < -1 || t.iBodyType > Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED)
    {
        Tolva_CommandConsole::Printf("Physical object %u: record with body type %d refused, it is -1 (no body) to 3\n", uGuid, t.iBodyType);
        return false;
    }
    if (t.bClientHalfBody && t.iBodyType < 0)
    {
        Tolva_CommandConsole::Printf("Physical object %u: record naming its client half's body without a body type refused\n", uGuid);
        return false;
    }
    int const iMost = Tolva_Physics_RigidBodyInstance::iMAX_ORDER_NUMBER;
    if (t.iOrderNumber < -1 || t.iOrderNumber > iMost || t.iListPlace < -1 || t.iListPlace > iMost)
    {
        Tolva_CommandConsole::Printf("Physical object %u: record with order number %d and list place %d refused, each is -1 to %d\n", uGuid,
                                     t.iOrderNumber, t.iListPlace, iMost);
        return false;
    }
    if (t.uContactFlags & ~Tolva_Physics_Object::kuContactFlags)
    {
        Tolva_CommandConsole::Printf("Physical object %u: record with contact flags 0x%08x refused, only 0x%08x are contact flags\n", uGuid,
                                     t.uContactFlags, Tolva_Physics_Object::kuContactFlags);
        return false;
    }
    if (t.uIgnoreSettings & ~Tolva_Physics_Object::kuIgnoreSettings)
    {
        Tolva_CommandConsole::Printf("Physical object %u: record with ignore settings 0x%08x refused, only 0x%08x are ignore settings\n", uGuid,
                                     t.uIgnoreSettings, Tolva_Physics_Object::kuIgnoreSettings);
        return false;
    }
    // The version test is needed: older records leave the axis at -1, which means none saved and
    // would fail this range.
    if (v >= 37 && (t.iAxis < Tolva_Physics_Object::AXIS_CONSTRAINT_NONE || t.iAxis > Tolva_Physics_Object::AXIS_CONSTRAINT_LIMITED_TILT))
    {
        Tolva_CommandConsole::Printf("Physical object %u: record with axis constraint %d refused, it is 0 to 3\n", uGuid, t.iAxis);
        return false;
    }
    // The orientation rows are not among the values tested: ExactOrientation checks them and falls
    // back on the quaternion, so bad rows do not cost the whole record.
    if (!Tolva_IsFinite(t.xStepLinear) || !Tolva_IsFinite(t.xStepAngular) || !std::isfinite(t.fStillTime) || t.fStillTime < 0.0f ||
        !Tolva_IsFinite(t.xPreviousCentre) || !Tolva_IsFinite(t.xWorldInvInertia) || !Tolva_IsFinite(t.xCentreOffset))
    {
        Tolva_CommandConsole::Printf("Physical object %u: record with a non-finite pose or velocity refused\n", uGuid);
        return false;
    }
    return true;
}

// The saved centre of mass, from where the pose puts it and the saved
// offset; an offset more than a rounding is said on the console and left.
void TakeSavedCentre(Tolva_Physics_Object& rxBody, BodyTail const& t, unsigned int uGuid)
{
    // An offset the body accepts ends here without a word, as does a record too old to have one.
    // The position passed is the saved one, from which the offset was measured.
    if (!t.bCentre || rxBody.TakeSavedCentreOfMassOffset(t.xPosition, t.xCentreOffset))
        return;
    Tolva_CommandConsole::Printf("Physical object %u: saved centre of mass %g, %g, %g off where its pose puts it, not taken\n", uGuid,
                                 t.xCentreOffset.x, t.xCentreOffset.y, t.xCentreOffset.z);
}

// What the body takes of them after its pose and velocities are set.
void ApplyBodyTail(Tolva_Physics_Object* pxBody, unsigned int v, BodyTail const& t, unsigned int uGuid)
{
    // Null when the object has no body, or when the tail belongs to the client half's body, which
    // gets it through GiveSavedBodyTo.
    if (!pxBody)
        return;
    // The per-second velocities come back a unit in the last place off per
    // step; the body's own are exact.
    if (v >= 36)
    {
        pxBody->SetStepVelocities(t.xStepLinear, t.xStepAngular);
        pxBody->SetStillness(t.fStillTime, t.bStill);
    }
    if (v >= 38)
        pxBody->SetContactFlags(t.uContactFlags);
    // A resumed scene node does not start again, so it does not turn its
    // user's collisions off again: the body keeps what it had.
    if (v >= 39)
        pxBody->SetIgnoreSettings(t.uIgnoreSettings);
    // A record saved without a body (a level's, as the content builder
    // writes it) has no order number and no step history of its own.
    if (t.iOrderNumber < 0)
        return;
    pxBody->SetRestoredOrderNumber(t.iOrderNumber);
    pxBody->SetRestoredListPlace(t.iListPlace);
    TakeSavedCentre(*pxBody, t, uGuid);
    // Last: setting the pose works both out afresh.
    pxBody->SetStepHistory(t.xPreviousCentre, t.xWorldInvInertia);
}

} // namespace
} // namespace Tolva_ServerEntity_PhysicalObject_Local

bool Tolva_ServerEntity_PhysicalObject::GiveSavedBodyTo(Tolva_Physics_Object& rxBody)
{
    // Moved out, so the tail is given once; a second call answers false. The current version is
    // passed because only records from kuClientHalfBodyVersion on can fill this tail, and those
    // hold every field that ApplyBodyTail tests a version for.
    std::unique_ptr<SavedBodyTail> const pxTail = std::move(m_pxBodyTailForClientHalf);
    if (!pxTail)
        return false;
    Tolva_ServerEntity_PhysicalObject_Local::ApplyBodyTail(&rxBody, kuRecordVersion, *pxTail, GetGuid());
    return true;
}

bool Tolva_ServerEntity_PhysicalObject::TakeReadBodyAgain()
{
    // For a caller that has set the pose again after the read, which works out the centre and the
    // step history afresh. The tail is used up even when there is no body to take it. Velocities,
    // flags and order number are not repeated.
    std::unique_ptr<SavedBodyTail> const pxTail = std::move(m_pxReadBodyTail);
    if (!pxTail || !m_pxPhysicsObject)
        return false;
    Tolva_ServerEntity_PhysicalObject_Local::TakeSavedCentre(*m_pxPhysicsObject, *pxTail, GetGuid());
    m_pxPhysicsObject->SetStepHistory(pxTail->xPreviousCentre, pxTail->xWorldInvInertia);
    return true;
}

bool Tolva_ServerEntity_PhysicalObject::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader is closed before the base class reads from the same stream; a new one is
        // opened below for this class's own fields, from wherever the base stopped.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Physical object %u: record cut short\n", GetGuid());
            return false;
        }
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Physical object %u: record version %u is newer than %u, not read\n", GetGuid(), uVersion,
                                     kuRecordVersion);
        return false;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // So old a record holds nothing read here beyond the base's part. It counts as read, and this
    // class's fields keep the values they had.
    if (uVersion < kuOldestRecordVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    if (!ReadRecordFields(xIn, uVersion))
    {
        Tolva_CommandConsole::Printf("Physical object %u: record (version %u) cut short or damaged\n", GetGuid(), uVersion);
        return false;
    }
    return true;
}

// The saved orientation's rows where they are the quaternion's matrix to
// its last digits (each entry within 1e-4); else the quaternion's matrix.
Tolva_Matrix_3x3 Tolva_ServerEntity_PhysicalObject::ExactOrientation(Tolva_Matrix_3x3 const& rxRows, Tolva_Quat const& rxRotation) const
{
    constexpr float kfAgreement = 1e-4f;
    Tolva_Matrix_3x3 const xFromQuat = MatrixOf(rxRotation);
    // Rows that are no number fail before the comparison. An entry of 0.70710 against 0.70711 is
    // 1e-5 apart and the saved row is kept; 0.7080 against 0.7071 is 9e-4 apart and the quaternion
    // is used for all nine entries.
    bool bAgrees = Tolva_IsFinite(rxRows);
    for (int i = 0; i < 9 && bAgrees; ++i)
        bAgrees = std::fabs(rxRows[i] - xFromQuat[i]) <= kfAgreement;
    if (bAgrees)
        return rxRows;
    Tolva_CommandConsole::Printf("Physical object %u: orientation rows that are not its quaternion's, the quaternion taken\n", GetGuid());
    return xFromQuat;
}

bool Tolva_ServerEntity_PhysicalObject::ReadRecordFields(Tolva_RecordReader& rxIn, unsigned int v)
{
    // Everything up to the links is gathered outside the object, so a record cut short there
    // changes nothing. A failure further on finds the object half changed, and it must then not be
    // placed.
    ReadState x;
    if (!ReadRecordState(rxIn, v, GetGuid(), x))
        return false;
    std::unique_ptr<BlockedLink[]> pxLinks;
    if (!ReadBlockedLinks(rxIn, x.uNumLinks, pxLinks))
        return false;

    // The fields so far are whole: take them, then the brain, which reads
    // from the stream itself.
    BlockLinks(false);
    // The old links were unmarked just before this, while the object still had the list that names
    // them.
    m_fHealth = x.fHealth;
    m_fMaxHealth = x.fMaxHealth;
    std::memcpy(m_auSkinIDs, x.auSkins, sizeof m_auSkinIDs);
    m_uAnimHash = x.uAnimHash;
    m_uAnimFlags = x.uAnimFlags;
    m_iCollisionObjectIndex = x.iCollisionIndex;
    // The saved bit speaks of the graph of the game that wrote the record; here no link is marked
    // yet. Left in, it would make BlockLinks(true) return at once and the links would stay open.
    m_uStateFlags = x.uStateFlags & ~kuLinksBlocked;
    m_uPhysicalFlags = x.uPhysicalFlags;
    m_fAnimTime = x.fAnimTime;
    m_sTextureAnimSpeed = x.sTextureSpeed;
    m_ucTextureAnimSequence = x.ucTextureSequence;
    m_fAnimEndTime = x.fAnimEndTime;
    m_uNumBlockedLinks = x.uNumLinks;
    m_pxBlockedLinks = std::move(pxLinks);

    if (v >= 19 && !ReadRecordBrain(rxIn))
        return false;
    if (v >= 22 && !ReadRecordTriggerEvents(rxIn, v))
        return false;
    if (v >= 28)
    {
        bool bRandomStart = false;
        rxIn.ReadBool(bRandomStart);
        // Replaces the animation time read above with a random one from 0 to 10, so that objects
        // placed from one level record need not move in step: a unit float of 0.25 gives 2.5. The
        // writer stores false, since a saved game keeps the true time.
        if (bRandomStart)
            m_fAnimTime = 10.0f * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    }
    if (v >= 31 && v <= 33)
        rxIn.Skip(4);
    if (v >= 32)
        rxIn.Read(m_ucSkyboxOrder);
    if (v >= 34)
        rxIn.Read(m_uCurrentWaypoint);
    BodyTail xTail;
    if (!ReadBodyTail(rxIn, v, GetGuid(), xTail))
        return false;
    // The tail travels with the position its centre offset was measured from, as it may be applied
    // after ReadState is gone.
    xTail.xPosition = x.xPosition;
    // A body saved from the client half is that half's to take as it makes
    // its own, not the one this half may hold meanwhile.
    m_pxBodyTailForClientHalf.reset();
    if (xTail.bClientHalfBody)
        m_pxBodyTailForClientHalf.reset(new (std::nothrow) SavedBodyTail(xTail));
    // That half places its body itself (its server half, holding none,
    // saved no position of it): it keeps the centre its pose gives.
    if (m_pxBodyTailForClientHalf)
        m_pxBodyTailForClientHalf->bCentre = false;
    // Null keeps the client half's saved values off whatever body this half holds. The pose and
    // the velocities below still go to that body.
    Tolva_Physics_Object* const pxOwnBody = xTail.bClientHalfBody ? nullptr : m_pxPhysicsObject;
    m_pxReadBodyTail.reset();
    // Kept for TakeReadBodyAgain, and only when the record has both an offset and an order number:
    // a record saved without a body has no step history worth repeating.
    if (pxOwnBody && xTail.bCentre && xTail.iOrderNumber >= 0)
        m_pxReadBodyTail.reset(new (std::nothrow) SavedBodyTail(xTail));

    // Common tail.
    ResetCollisionObject();
    // The saved body's type before its pose and motion: a type change
    // sends a body to sleep or wakes it and works out its inertia anew.
    if (xTail.iBodyType >= 0 && pxOwnBody)
        pxOwnBody->ChangeType(static_cast<Tolva_Physics_Object::TOLVA_PHYSICS_OBJECT_TYPE>(xTail.iBodyType));
    Tolva_Quat xRotation = x.xOrientation;
    // A rotation of no length is replaced by the default one and does not refuse the record. The
    // value as stored is kept in x for RememberRestoredMotion.
    if (xRotation.MagnitudeSqd() > 0.0f)
        xRotation.Normalise();
    else
        xRotation = Tolva_Quat();
    // The axis constraint before the orientation: a body that holds its
    // orientation (an actor's) takes it there and keeps its own upright, as
    // the saved one did, whatever type the body was made with.
    if (xTail.iAxis >= 0 && pxOwnBody)
        pxOwnBody->SetAxisConstraint(static_cast<Tolva_Physics_Object::AXIS_CONSTRAINT_ID>(xTail.iAxis));
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->TeleportTo(x.xPosition);
    SetPosition(x.xPosition);
    // From version 36 the matrix itself is saved, which spares the rounding of a trip through the
    // quaternion; older records have only the quaternion.
    SetOrientation(v >= 36 ? ExactOrientation(xTail.xRows, xRotation) : MatrixOf(xRotation));
    // An awake body takes its velocities through the ordinary setters, a sleeping one through the
    // call meant for a body at rest, so that both keep the velocities they were saved with.
    if (!x.bAsleep)
    {
        SetLinVelocity(x.xLinVelocity);
        SetAngVelocity(x.xAngVelocity);
    }
    else if (m_pxPhysicsObject)
        m_pxPhysicsObject->SetVelocitiesAtRest(x.xLinVelocity, x.xAngVelocity);
    ApplyBodyTail(pxOwnBody, v, xTail, GetGuid());
    // Comes after everything that moves or turns the body, because it notes what the body reports
    // now; a pose set later would make the note useless.
    RememberRestoredMotion(x.xOrientation, x.xLinVelocity, x.xAngVelocity);
    m_uPhysicalFlags = ConvertOldShadowFlags(m_uPhysicalFlags, v);
    return true;
}

// The brain's record (version 19 on) when the state flags say the object
// has a brain; otherwise a brain it has goes.
bool Tolva_ServerEntity_PhysicalObject::ReadRecordBrain(Tolva_RecordReader& rxIn)
{
    // The state flags were taken from the record just before, so this tests the saved object and
    // not the present one. Without the flag there is no brain part in the stream, and nothing must
    // be read.
    if (!(m_uStateFlags & kuHasBrain))
    {
        ShutdownAndDestroyBrain();
        return true;
    }
    // Every version creates a missing brain before its record is
    // read: otherwise the brain's record would be left in the
    // stream and read as the fields that follow.
    CreateAndInitialiseBrain();
    // Without a brain to read its part the rest of the record cannot be reached, so the whole read
    // fails.
    if (!m_pxBrain)
        return false;
    // A brain record that does not read leaves the brain without
    // trees (the brain says so). One whose trees were refused or
    // never loaded would run nodes without records, doing nothing
    // in silence: such an object is not placed.
    m_pxBrain->ReadFromChunkStream(rxIn.GetStream());
    if (unsigned int const uTree = Tolva_EntityBrain::FindUnloadedTree(*m_pxBrain))
    {
        Tolva_CommandConsole::Printf("Physical object %u: its brain runs tree %08x, which is not loaded; the object is not placed",
                                     GetGuid(), uTree);
        return false;
    }
    // Likewise a gamescene its tree joins.
    if (ReportMissingGamescene(GetGuid(), FindMissingGamescene(*m_pxBrain)))
        return false;
    // The brain read from the stream directly and moved it on, so the reader has to take up the
    // new place before the trigger events are read.
    rxIn.Resync();
    return true;
}

// The trigger events of a record of version v (22 on), their attachments
// loaded, then the obsolete list after them, skipped.
bool Tolva_ServerEntity_PhysicalObject::ReadRecordTriggerEvents(Tolva_RecordReader& rxIn, unsigned int v)
{
    int iEvents = 0;
    // An event takes at least 6 bytes. Checking the count against the bytes left keeps a damaged
    // one from asking for a huge array.
    if (!rxIn.Read(iEvents) || iEvents < 0 || !rxIn.HasRoomFor(static_cast<unsigned int>(iEvents), 6))
        return false;
    std::unique_ptr<TriggerEvent[]> pxEvents(iEvents ? new (std::nothrow) TriggerEvent[iEvents] : nullptr);
    if (iEvents && !pxEvents)
        return false;
    for (int i = 0; i < iEvents && rxIn.IsOk(); ++i)
    {
        rxIn.Read(pxEvents[i].uID);
        pxEvents[i].xBlock.ReadFromRecord(rxIn, v < 24); // older records hold blocks in their old form
    }
    // The attachments are checked while the events are still local, so the object keeps its old
    // events if the new ones are refused.
    if (!rxIn.IsOk() || !AttachmentsAreLoaded(GetGuid(), iEvents, pxEvents.get()))
        return false;
    m_iNumTriggerEvents = iEvents;
    m_pxTriggerEvents = std::move(pxEvents);

    int iObsolete = 0;
    if (!rxIn.Read(iObsolete) || iObsolete < 0 || !rxIn.HasRoomFor(static_cast<unsigned int>(iObsolete), 8))
        return false;
    for (int i = 0; i < iObsolete && rxIn.IsOk(); ++i)
    {
        // Each entry is a string and 4 bytes. The list is of no use any more but has to be stepped
        // over, as the fields after it would otherwise be read from its bytes. The writer puts a
        // count of 0 here.
        rxIn.SkipString();
        rxIn.Skip(4);
    }
    return true;
}

void Tolva_ServerEntity_PhysicalObject::RememberRestoredMotion(Tolva_Quat const& xStoredRotation, Tolva_Vector_3 const& xStoredLinVelocity,
                                                               Tolva_Vector_3 const& xStoredAngVelocity)
{
    RestoredMotion& x = m_xRestoredMotion;
    // Without a body there is nothing to compare with later, and an earlier note is no longer
    // valid.
    x.bValid = m_pxPhysicsObject != nullptr;
    if (!x.bValid)
        return;
    x.xStoredRotation = xStoredRotation;
    x.xStoredLinVelocity = xStoredLinVelocity;
    x.xStoredAngVelocity = xStoredAngVelocity;
    // Both sides are noted: the values as stored above and what the body made of them here.
    // Turning a quaternion into a matrix and back rounds a little, so the two need not be equal to
    // the last bit.
    x.xBodyOrientation = GetOrientation();
    x.xBodyLinVelocity = m_pxPhysicsObject->GetLinVelocity();
    GetAngVelocity(x.xBodyAngVelocity);
}

void Tolva_ServerEntity_PhysicalObject::GetMotionToSave(Tolva_Quat& rxRotation, Tolva_Vector_3& rxLinVelocity,
                                                        Tolva_Vector_3& rxAngVelocity) const
{
    Tolva_Matrix_3x3 const xOrientation = GetOrientation();
    rxRotation = Tolva_Quat(xOrientation);
    if (rxRotation.MagnitudeSqd() > 0.0f)
        rxRotation.Normalise();
    // The body's own velocity, the one a restore gives it back (not its
    // last step's movement, which a teleport or a restore leaves at about 0).
    rxLinVelocity = m_pxPhysicsObject ? m_pxPhysicsObject->GetLinVelocity() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    GetAngVelocity(rxAngVelocity);
    RestoredMotion const& x = m_xRestoredMotion;
    if (!x.bValid || !m_pxPhysicsObject)
        return;
    // Exact equality is meant: a body that has not turned since the restore reports the very same
    // matrix, and the stored quaternion is then written again bit for bit. Loading and saving over
    // and over thus does not drift. The smallest turn gives the new value.
    if (xOrientation == x.xBodyOrientation)
        rxRotation = x.xStoredRotation;
    // Both velocities have to be unchanged: they are put back as a pair or not at all.
    if (rxLinVelocity == x.xBodyLinVelocity && rxAngVelocity == x.xBodyAngVelocity)
    {
        rxLinVelocity = x.xStoredLinVelocity;
        rxAngVelocity = x.xStoredAngVelocity;
    }
}

void Tolva_ServerEntity_PhysicalObject::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version comes before the base's part, as ReadFromChunkStream expects. Fields are written
    // in the order ReadRecordState and the methods after it read them, so a change here needs a
    // new version number and a test there.
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    Tolva_Quat xRotation;
    Tolva_Vector_3 xLinear;
    Tolva_Vector_3 xAngular;
    GetMotionToSave(xRotation, xLinear, xAngular);
    rxStream << GetPosition() << xRotation << xLinear << xAngular;
    rxStream << (m_pxPhysicsObject ? m_pxPhysicsObject->IsAsleep() : true);
    rxStream << GetHealth() << m_fMaxHealth << static_cast<int>(kuSkinCount);
    for (unsigned int uSkin : m_auSkinIDs)
        rxStream << uSkin;
    // The state flags go out as they are, the blocked-links bit included; the reader strips that
    // one.
    rxStream << m_uAnimHash << static_cast<int>(m_uAnimFlags) << m_iCollisionObjectIndex << m_uStateFlags << m_uPhysicalFlags
             << m_fAnimTime << m_sTextureAnimSpeed << m_ucTextureAnimSequence << m_uNumBlockedLinks << m_fAnimEndTime;
    for (unsigned int u = 0; u < m_uNumBlockedLinks; ++u)
        rxStream << m_pxBlockedLinks[u].usWaypoint << m_pxBlockedLinks[u].usLink;
    // The reader decides by the flag alone whether a brain follows, so flag and pointer must
    // agree. CreateAndInitialiseBrain and ShutdownAndDestroyBrain keep them so.
    if ((m_uStateFlags & kuHasBrain) && m_pxBrain)
        m_pxBrain->WriteToChunkStream(rxStream);
    rxStream << m_iNumTriggerEvents;
    for (int i = 0; i < m_iNumTriggerEvents; ++i)
    {
        rxStream << m_pxTriggerEvents[i].uID;
        m_pxTriggerEvents[i].xBlock.WriteToChunkStream(rxStream);
    }
    // The 0 is the count of the obsolete list and the false says that the animation does not start
    // at a random time; both keep places the reader still expects.
    rxStream << 0u << false << m_ucSkyboxOrder << m_uCurrentWaypoint;
    // This may be the client half's body when the server half holds none, so its figures need not
    // belong to the pose written above.
    Tolva_Physics_Object const* const pxBody = GetBodyToSave();
    Tolva_Vector_3 xStepLinear;
    Tolva_Vector_3 xStepAngular;
    float fStillTime = 0.0f;
    bool bStill = false;
    if (pxBody)
    {
        pxBody->GetStepVelocities(xStepLinear, xStepAngular);
        pxBody->GetStillness(fStillTime, bStill);
    }
    int const iAxis = pxBody ? static_cast<int>(pxBody->GetAxisConstraint()) : 0;
    unsigned int const uContactFlags = pxBody ? pxBody->GetContactFlags() : 0u;
    unsigned int const uIgnoreSettings = pxBody ? pxBody->GetIgnoreSettings() : 0u;
    // Without a body the order number, list place and type are -1, which the reader takes as
    // nothing to restore. The axis is 0, since -1 is not accepted from version 37 on.
    int const iOrderNumber = pxBody ? pxBody->GetOrderNumber() : -1;
    int const iListPlace = pxBody ? pxBody->GetListPlace() : -1;
    Tolva_Vector_3 xPreviousCentre;
    Tolva_Matrix_3x3 xWorldInvInertia;
    if (pxBody)
        pxBody->GetStepHistory(xPreviousCentre, xWorldInvInertia);
    int const iBodyType = pxBody ? static_cast<int>(pxBody->GetType()) : -1;
    // Any body other than the server half's own is the client half's. The reader then keeps the
    // tail for GiveSavedBodyTo.
    bool const bClientHalfBody = pxBody && pxBody != m_pxPhysicsObject;
    // The widths and the order are those of ReadBodyTail; the centre offset follows as the newest
    // field.
    rxStream << GetOrientation() << xStepLinear << xStepAngular << fStillTime << bStill << iAxis << uContactFlags << uIgnoreSettings << iOrderNumber << iListPlace
             << xPreviousCentre << xWorldInvInertia << iBodyType << bClientHalfBody;
    rxStream << (pxBody ? pxBody->GetCentreOfMassOffset() : Tolva_Vector_3());
}

void Tolva_ServerEntity_PhysicalObject::SetTriggerEvents(int iCount, TriggerEvent const* pxEvents)
{
    // The old events are freed before the new ones are copied, so pxEvents must not point into
    // this object's own list. A count of 0 or less, or a failed allocation, leaves no events.
    m_pxTriggerEvents.reset(iCount > 0 ? new (std::nothrow) TriggerEvent[iCount] : nullptr);
    m_iNumTriggerEvents = m_pxTriggerEvents ? iCount : 0;
    for (int i = 0; i < m_iNumTriggerEvents; ++i)
        m_pxTriggerEvents[i] = pxEvents[i];
}

// -------------------------------------------------------------------------
// Link-blocking calculation.

bool Tolva_ServerEntity_PhysicalObject::CalculateWaypointLinkBlocks()
{
    // The answer says whether the list changed. Outside an open calculation it is false and the
    // old list stays, still marked if it was.
    if (!g_xWork.bActive)
        return false;
    // BlockLinks walks the own list: unblock the old links, then keep them aside.
    BlockLinks(false);
    // The old list is only set aside, to be compared with the new one at the end, and is freed on
    // every way out. From here on the object has no links until new ones are found.
    unsigned int const uOldCount = m_uNumBlockedLinks;
    std::unique_ptr<BlockedLink[]> pxOld = std::move(m_pxBlockedLinks);
    BlockedLink const* const pxOldLinks = pxOld.get();
    m_uNumBlockedLinks = 0;

    Tolva_Bounding_Box xBox;
    // Comparing the three masked bits with the one flag asks two things at once: the blocking flag
    // is set and both of the excluding flags are clear.
    bool const bApplies =
        (m_uPhysicalFlags & (kuExcludeFromLinkBlocking | kuBlockWaypointLinks | kuNoLOSOrLinkBlocking)) == kuBlockWaypointLinks &&
        m_pxPhysicsObject && GetLinkBlockingBoundingBox(xBox, true);
    // The list is gone now, so the result changed exactly when there had been links.
    if (!bApplies)
        return uOldCount != 0;

    g_xWork.xWaypoints.clear();
    g_xWork.xLinks.clear();
    // The query box is grown so that waypoints beside the body are found as well, since a link
    // that crosses it starts outside. With a largest radius of 2 the box grows by 3 on every side.
    // A link with both ends farther out than that is not tested.
    float const fGrow = 1.5f * Tolva_AI_Navigation_System::GetMaxWaypointRadius();
    Tolva_Vector_3 const xGrow(fGrow, fGrow, fGrow);
    Tolva_Bounding_Box const xQuery(xBox.GetMin() - xGrow, xBox.GetMax() + xGrow);
    Tolva_AI_Navigation_System::GetWaypointTree().TestAABB(xQuery, [](unsigned int uItem) { AddWaypointToTest(uItem); });
    TestForBlockedLinks(m_pxPhysicsObject);

    if (!g_xWork.xLinks.empty())
    {
        unsigned int const uCount = static_cast<unsigned int>(g_xWork.xLinks.size());
        m_pxBlockedLinks.reset(new (std::nothrow) BlockedLink[uCount]);
        if (m_pxBlockedLinks)
        {
            m_uNumBlockedLinks = uCount;
            std::copy(g_xWork.xLinks.begin(), g_xWork.xLinks.end(), m_pxBlockedLinks.get());
        }
    }
    // The lists are compared in order: the same links found in another order count as a change,
    // which costs the caller some work but misses nothing.
    if (m_uNumBlockedLinks != uOldCount)
        return true;
    for (unsigned int u = 0; u < m_uNumBlockedLinks; ++u)
        if (!(m_pxBlockedLinks[u] == pxOldLinks[u]))
            return true;
    return false;
}

void Tolva_ServerEntity_PhysicalObject::TestForBlockedLinks(Tolva_Physics_Object const* pxBody)
{
    g_xWork.xLinks.clear();
    Tolva_Bounding_Box xLocal;
    // The box comes from the object's own body while the pose comes from pxBody, so the two only
    // fit when pxBody is that body, as in the call above.
    if (!pxBody || !GetLinkBlockingBoundingBox(xLocal, false))
        return;
    Tolva_Vector_3 const xBodyPosition = pxBody->GetPosition();
    Tolva_Matrix_3x3 const xBodyOrientation = pxBody->GetOrientation();
    // A plain search through the list, run once for each link that is hit and not for each one
    // tested.
    auto const IsGathered = [](unsigned int uWaypoint) {
        return std::find(g_xWork.xWaypoints.begin(), g_xWork.xWaypoints.end(), uWaypoint) != g_xWork.xWaypoints.end();
    };
    for (unsigned int const uW : g_xWork.xWaypoints)
    {
        Tolva_AI_NavVertex const* pxW = Tolva_AI_Navigation_System::GetWaypoint(uW);
        if (!pxW)
            continue;
        for (unsigned int j = 0; j < pxW->m_ucNumConnections; ++j)
        {
            unsigned int const uT = pxW->m_pxConnections[j].m_usTarget;
            Tolva_AI_NavVertex const* pxT = Tolva_AI_Navigation_System::GetWaypoint(uT);
            if (!pxT)
                continue;
            Tolva_Vector_3 const xLink = pxT->GetPosition() - pxW->GetPosition();
            float const fLength = xLink.Magnitude();
            // Waypoints practically on the same spot give no direction to test along, and dividing
            // by such a length would give a wild one.
            if (fLength <= 1e-4f)
                continue;
            // The transpose of a rotation is its inverse, so the ray is brought into the body's
            // space, where the box is aligned with the axes. Lengths do not change, which lets the
            // hit distance be compared with the link's length below.
            Tolva_Vector_3 const xDirection = xBodyOrientation.TransformByTranspose(xLink * (1.0f / fLength));
            // Two heights over the floor, so that a low or raised body is met.
            for (float fHeight = 0.0f; fHeight < 0.51f; fHeight += 0.5f)
            {
                Tolva_Vector_3 const xStart =
                    xBodyOrientation.TransformByTranspose(pxW->GetPosition() + pxW->GetNormal() * fHeight - xBodyPosition);
                float fHit = 0.0f;
                // A ray has no end, so hits beyond the target are left out: on a link 4 long a hit
                // at 5 lies behind the target and does not block it. The heights tried are 0 and
                // 0.5; the next, 1.0, is past the bound.
                if (!Tolva_Maths::RayIntersectsBoundingBox(xStart, xDirection, xLocal, &fHit, nullptr, nullptr, nullptr) ||
                    fHit > fLength)
                    continue;
                AddLinkToBlock(uW, j);
                // A gathered target has its own turn in the outer loop, which tests the way back;
                // adding it here too would list it twice. A target outside the gathered set gets
                // no turn, so its connection back to this waypoint is blocked along with this one.
                if (!IsGathered(uT))
                    for (unsigned int k = 0; k < pxT->m_ucNumConnections; ++k)
                        if (pxT->m_pxConnections[k].m_usTarget == uW)
                        {
                            AddLinkToBlock(uT, k);
                            break;
                        }
                // One hit settles the link; trying the second height as well could enter it twice.
                break;
            }
        }
    }
}
