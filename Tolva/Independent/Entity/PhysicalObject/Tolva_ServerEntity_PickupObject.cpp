/*
 * Runs an object that can be picked up, hidden, brought back at its spawn place and finally
 * removed. A blueprint supplies its look, shadows, lifetime and respawn rules; OnPickup hides it
 * and may start a removal countdown, and the per-update timers then either destroy it or call
 * OnRespawn. Its progress is kept in a versioned record that still reads older layouts.
 * Construction and destruction also mark the shared list as changed, which is handed to the update
 * of the bounding-box tree when someone asks for it.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PickupObject.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PickupObject_Tree.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <new>
#include <vector>

Tolva_EntityHashTable<Tolva_ServerEntity_PickupObject> Tolva_ServerEntity_PickupObject::s_xList(16);
// Raised whenever a pickup is added or removed, and passed to the tree update together with the
// list.
bool Tolva_ServerEntity_PickupObject::s_bListHasChanged = false;

namespace Tolva_ServerEntity_PickupObject_Local
{
namespace
{
constexpr char const* kszClassName = "TolvaEntityClass_PickupObject";

// Shared by all server pickups and refreshed only through GetPickupObjectBVH, so its content is as
// old as the last call.
Tolva_DynamicBVH<Tolva_ServerEntity_PickupObject> g_xServerTree;
// The pickups the last build took.
std::vector<Tolva_ServerEntity_PickupObject*> g_xServerGathered;

// Returns the box by value so that it can be passed as the callback the tree update takes.
Tolva_Bounding_Box WorldBox(Tolva_ServerEntity_PickupObject& rxPickup)
{
    Tolva_Bounding_Box xBox;
    rxPickup.GetWorldSpaceBB(xBox);
    return xBox;
}

// Stops at the first failed read and leaves the remaining floats as the caller set them.
bool ReadFloats(Tolva_RecordReader& rxIn, float* pf, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
        if (!rxIn.Read(pf[u]))
            return false;
    return true;
}
} // namespace
} // namespace Tolva_ServerEntity_PickupObject_Local

using namespace Tolva_ServerEntity_PickupObject_Local;

Tolva_ServerEntity_PickupObject::Tolva_ServerEntity_PickupObject(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid), m_xContainer(this)
{
    // Sets the blueprint type while keeping whatever hash the object already has; the blueprint's
    // values are not applied here.
    SetBlueprint(kuBlueprintTypeHash, GetBlueprintHash());
    // The body falls and moves but ignores other dynamic and externally controlled bodies. A
    // pickup can also exist without a body, which is why later uses test for null.
    if (Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC))
    {
        pxBody->SetIgnoreDynamicObjects(true);
        pxBody->SetIgnoreExternalControlObjects(true);
        pxBody->SetAssociatedEntityGuid(GetGuid());
        SetPhysicsObject(pxBody);
    }
    SetNeverUpdateClient();
    s_xList.AddEntity(this);
    s_bListHasChanged = true;
}

Tolva_ServerEntity_PickupObject::~Tolva_ServerEntity_PickupObject()
{
    s_xList.InternalErase(GetGuid(), this);
    s_bListHasChanged = true;
    // Has to run here because an instance held through the container seam is known by this guid
    // and would otherwise outlive the pickup.
    DestroyContainer();
}

Tolva_Entity_Server* Tolva_ServerEntity_PickupObject::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_PickupObject(kusClassID, uGuid);
}

// The pickup gets a guid from the range for objects created by the game, and the last argument is
// ignored. If the blueprint is not found the pickup is still returned, only without the
// blueprint's values; null means that memory ran out.
Tolva_ServerEntity_PickupObject* Tolva_ServerEntity_PickupObject::Create(Tolva_Vector_3 const& xPosition,
                                                                         Tolva_Matrix_3x3 const& xOrientation,
                                                                         unsigned int uBlueprintHash, bool)
{
    auto* const pxPickup =
        new (std::nothrow) Tolva_ServerEntity_PickupObject(kusClassID, Tolva_Entity_System::GetCreatedByGameGuid());
    if (!pxPickup)
        return nullptr;
    pxPickup->SetBlueprint(kuBlueprintTypeHash, uBlueprintHash);
    if (Tolva_Blueprint const* const pxBlueprint = pxPickup->GetBlueprint())
        pxPickup->InitialiseFromBlueprint(*pxBlueprint);
    pxPickup->SetPosition(xPosition);
    pxPickup->SetOrientation(xOrientation);
    return pxPickup;
}

void Tolva_ServerEntity_PickupObject::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

// Scrambles the guid into a time from 0 to 1, so the same pickup always starts at the same point.
// Guid 0 gives y = 0xFFFFFFFF, whose upper 31 bits round up to 2^31 and yield exactly 1. Guid 1
// gives x = 0x10000101 and y = 0xF1010EFE, about 0.941.
float Tolva_ServerEntity_PickupObject::GetAnimationStartTime(unsigned int uGuid)
{
    const uint32_t g = uGuid;
    const uint32_t x = g ^ (g << 8) ^ ((g & 7u) << 28);
    const uint32_t y = ~x + static_cast<uint32_t>(static_cast<int32_t>(x) >> 16) + (x << 16);
    // 31 bits in single precision: the top values round to 2^31, so the
    // time reaches exactly 1.
    return static_cast<float>(y >> 1) * (1.0f / 2147483648.0f);
}

// Chooses one of three looks: a container if one is named, else a skin with its animation, else
// nothing. A container makes the skin and animation parameters go unused.
void Tolva_ServerEntity_PickupObject::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    m_uContainerHash = rxBlueprint.GetParameterAsHash(Tolva_GetHashID("Container"), 0);
    const unsigned int uSkin = rxBlueprint.GetParameterAsHash(Tolva_GetHashID("Skin"), 0);
    m_fDroppedLifetime = rxBlueprint.GetParameterAsFloat(kuParamDroppedLifetime, 0.0f);
    m_fRespawnTime = rxBlueprint.GetParameterAsFloat(Tolva_GetHashID("RespawnTime"), 0.0f);
    m_uQuantity = static_cast<unsigned int>(rxBlueprint.GetParameterAsInt(Tolva_GetHashID("Quantity"), 0));
    // The default of -1 means no limit, since UpdatePickupTimers treats a negative limit that way.
    m_iSpawnLimit = rxBlueprint.GetParameterAsInt(kuParamSpawnLimit, -1);
    const bool bHasShadow = rxBlueprint.GetParameterAsBool(Tolva_GetHashID("HasShadow"), true);
    // When the second shadow is not given it follows the first, so a blueprint that only turns
    // HasShadow off loses both.
    const bool bSecondShadow = rxBlueprint.GetParameterAsBool(kuParamSecondShadow, bHasShadow);
    SetPhysicalObjectFlags(Switched(kuShadowFlagA, !bHasShadow));
    SetPhysicalObjectFlags(Switched(kuShadowFlagB, !bSecondShadow));
    if (m_uContainerHash)
    {
        InitContainer();
        return;
    }
    if (uSkin)
    {
        SetSkinID(0, uSkin);
        SetAnimHash(rxBlueprint.GetParameterAsHash(Tolva_GetHashID("Animation"), 0));
        ResetCollisionObject();
        // Start times come from the guid so that pickups sharing an animation do not all move in
        // step.
        SetAnimTime(GetAnimationStartTime(GetGuid()));
        return;
    }
    // Clears skin and animation explicitly, so nothing stays from an earlier set-up.
    SetSkinID(0, 0);
    SetAnimHash(0);
    ResetCollisionObject();
}

void Tolva_ServerEntity_PickupObject::InitContainer()
{
    if (!m_uContainerHash)
        return;
    // Removes the previous container first, so a repeated call replaces it and does not add a
    // second one.
    DestroyContainer();
    // An installed seam takes over creation entirely, and m_xContainer then stays empty. Otherwise
    // success is judged by whether the container has a root.
    if (s_pxContainerSeam)
    {
        m_bHasContainer = s_pxContainerSeam->CreateInstance(m_uContainerHash, GetGuid());
        return;
    }
    m_xContainer.Create(m_uContainerHash, Tolva_Container_InputState::s_xOnState, true);
    m_bHasContainer = m_xContainer.GetRoot() != nullptr;
}

void Tolva_ServerEntity_PickupObject::DestroyContainer()
{
    // The seam is asked only while an instance is recorded, and the flag is cleared below, so a
    // second call does not destroy it twice.
    if (s_pxContainerSeam && m_bHasContainer)
        s_pxContainerSeam->DestroyInstance(GetGuid());
    m_xContainer.Destroy();
    m_bHasContainer = false;
}

void Tolva_ServerEntity_PickupObject::OnPickup()
{
    SendMessagesForEvent(kiEventPickup);
    SetHidden(true);
    RequestClientUpdate();
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
    {
        // The body is kept for a possible respawn, so its speed is cleared before it is set aside.
        pxBody->ZeroMomentum();
        pxBody->SetIgnore(true);
    }
    // A dropped pickup, or one with no respawn time, will not come back and starts the removal
    // countdown. The others stay hidden until the respawn timer runs out.
    if (IsDropped() || m_fRespawnTime == 0.0f)
        m_fRemovalTimer = kfRemovalDelay;
}

void Tolva_ServerEntity_PickupObject::OnRespawn()
{
    SendMessagesForEvent(kiEventRespawn);
    SetHidden(false);
    RequestClientUpdate();
    // The move comes before the body is let back in, so it does not take part in the simulation at
    // the place where it was picked up.
    TeleportTo(m_xSpawnPosition, m_xSpawnOrientation, true);
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
        pxBody->SetIgnore(false);
}

void Tolva_ServerEntity_PickupObject::SetDropped(bool bDropped)
{
    // OnDropped runs while the state bit still has its old value.
    if (bDropped)
        OnDropped();
    SetState(kuStateDropped, bDropped);
}

void Tolva_ServerEntity_PickupObject::Update()
{
    Tolva_ServerEntity_PhysicalObject::Update();
    UpdatePickupTimers();
}

// Handles one phase per update, in order of priority: pending removal, then the lifetime of a
// dropped pickup, then respawn. The early returns keep a pickup that is being removed from
// respawning.
void Tolva_ServerEntity_PickupObject::UpdatePickupTimers()
{
    const float fStep = Tolva_Timers::GetGameTime();
    // Zero means that no removal is pending. A timer of 1 with steps of 0.25 destroys the pickup
    // on the fourth update.
    if (m_fRemovalTimer > 0.0f)
    {
        m_fRemovalTimer -= fStep;
        if (m_fRemovalTimer <= 0.0f)
            SetThisAndClientsAsDestroyed();
        return;
    }
    // A lifetime of 0 means that a dropped pickup does not expire. The comparison is strict: with
    // a lifetime of 2 and steps of 0.5, the fourth step reaches 2.0 and keeps it, and the fifth
    // destroys it.
    if (IsDropped() && m_fDroppedLifetime > 0.0f)
    {
        m_fDroppedTimer += fStep;
        if (m_fDroppedLifetime < m_fDroppedTimer)
            SetThisAndClientsAsDestroyed();
        return;
    }
    // The count goes up with each respawn. With a limit of 2 the pickup returns at counts 0 and 1,
    // and the third time it is taken it stays hidden.
    if (IsHidden() && (m_iSpawnLimit < 0 || m_iSpawnCount < m_iSpawnLimit))
    {
        m_fRespawnTimer += fStep;
        if (m_fRespawnTimer >= m_fRespawnTime)
        {
            OnRespawn();
            m_fRespawnTimer = 0.0f;
            ++m_iSpawnCount;
        }
    }
}

bool Tolva_ServerEntity_PickupObject::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Peeking leaves the stream where it is. The first number tells the layouts apart: below
    // kuFirstOwnVersion it belongs to the physical object's record, otherwise it is the pickup's
    // own version.
    unsigned int uVersion = static_cast<unsigned int>(rxStream.PeekInt());
    if (uVersion < kuFirstOwnVersion)
    {
        // The old layout: the physical object's record first, then ours.
        if (!Tolva_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
            return false;
    }
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    if (!xIn.Read(iVersion))
    {
        Tolva_CommandConsole::Printf("Pickup %u: record cut short\n", GetGuid());
        return false;
    }
    uVersion = static_cast<unsigned int>(iVersion);
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Pickup %u: record version %u is newer than %u, not read\n", GetGuid(), uVersion,
                                     kuRecordVersion);
        return false;
    }
    // In this one version the physical object's record sits between the version number and the
    // pickup's fields, so it has to be read at exactly this point.
    if (uVersion == kuFirstOwnVersion && !Tolva_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    float afSpawn[12] = {};
    // The removal timer and spawn count start from the current members because older records lack
    // them; those pickups then keep the values they had.
    float fRespawnTimer = 0.0f, fDroppedTimer = 0.0f, fRemovalTimer = m_fRemovalTimer;
    unsigned int uQuantity = 0, uState = 0;
    int iSpawnCount = m_iSpawnCount;
    // The chain follows the record's field order and stops at the first failure. The 12 floats are
    // 3 for the position and 9 for the orientation.
    bool bOk = ReadFloats(xIn, afSpawn, 12) && xIn.Read(fRespawnTimer) && xIn.Read(fDroppedTimer) &&
               xIn.Read(uQuantity) && xIn.Read(uState);
    // Newer versions only add fields at the end: 1002 brings the spawn count and 1003 the removal
    // timer.
    if (bOk && uVersion >= 1002)
        bOk = xIn.Read(iSpawnCount);
    if (bOk && uVersion >= 1003)
        bOk = xIn.Read(fRemovalTimer);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Pickup %u: record cut short\n", GetGuid());
        return false;
    }
    // A NaN timer would fail every comparison in UpdatePickupTimers and never run out, so such a
    // record is refused.
    bool bFinite = std::isfinite(fRespawnTimer) && std::isfinite(fDroppedTimer) && std::isfinite(fRemovalTimer);
    for (float f : afSpawn)
        bFinite = bFinite && std::isfinite(f);
    if (!bFinite)
    {
        Tolva_CommandConsole::Printf("Pickup %u: record holds a value that is not finite\n", GetGuid());
        return false;
    }
    // The pickup's own members are assigned only after every check has passed, so a refused record
    // does not leave them half filled.
    m_xSpawnPosition = Tolva_Vector_3(afSpawn[0], afSpawn[1], afSpawn[2]);
    for (int i = 0; i < 9; ++i)
        m_xSpawnOrientation[i] = afSpawn[3 + i];
    m_fRespawnTimer = fRespawnTimer;
    m_fDroppedTimer = fDroppedTimer;
    m_uQuantity = uQuantity;
    m_uPickupState = uState;
    m_iSpawnCount = iSpawnCount;
    m_fRemovalTimer = fRemovalTimer;
    return true;
}

// Writes only the pickup's own fields, without the physical object's record, in the order in which
// the reader takes them.
void Tolva_ServerEntity_PickupObject::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_xSpawnPosition.x << m_xSpawnPosition.y << m_xSpawnPosition.z;
    for (int i = 0; i < 9; ++i)
        rxStream << m_xSpawnOrientation[i];
    rxStream << m_fRespawnTimer << m_fDroppedTimer << m_uQuantity << m_uPickupState << m_iSpawnCount << m_fRemovalTimer;
}

void Tolva_ServerEntity_PickupObject::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    rxStream << m_uPickupState;
}

// Without a collision shape the box shrinks to the single point of the position, so the pickup
// still has a place in the tree.
void Tolva_ServerEntity_PickupObject::GetWorldSpaceBB(Tolva_Bounding_Box& rxBox) const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    Tolva_Collision_Object const* const pxShape = pxBody ? pxBody->GetCollisionObject() : nullptr;
    const Tolva_Vector_3 xPosition = GetPosition();
    if (!pxShape)
    {
        rxBox.SetEmpty();
        rxBox.Expand(xPosition);
        return;
    }
    // The shape's box is turned about the object's origin and wrapped in an axis-aligned one, then
    // shifted. Unrotated, a local x range of -1 to 1 at position x = 10 becomes 9 to 11.
    rxBox = Tolva_Bounding_Box::FromOBB(pxShape->GetBoundingBox(), GetOrientation(), false);
    rxBox = Tolva_Bounding_Box(rxBox.minX + xPosition.x, rxBox.maxX + xPosition.x, rxBox.minY + xPosition.y,
                               rxBox.maxY + xPosition.y, rxBox.minZ + xPosition.z, rxBox.maxZ + xPosition.z);
}

// Brings the tree up to date before returning it. The reference is to the shared tree, so a later
// call or Reset changes what the caller sees.
Tolva_DynamicBVH<Tolva_ServerEntity_PickupObject> const& Tolva_ServerEntity_PickupObject::GetPickupObjectBVH()
{
    Tolva_PickupObject_UpdateTree(g_xServerTree, g_xServerGathered, s_xList, s_bListHasChanged, &WorldBox);
    return g_xServerTree;
}

// Empties the tree and the gathered pointers together, so neither keeps referring to pickups from
// before; the entity list itself is left alone.
void Tolva_ServerEntity_PickupObject::Reset()
{
    g_xServerTree.Clear();
    g_xServerGathered.clear();
}
