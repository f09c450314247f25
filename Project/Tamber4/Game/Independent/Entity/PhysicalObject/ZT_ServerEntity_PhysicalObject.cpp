/*
 * Implements the server half of a physical object: its setup from a blueprint, per-frame update,
 * motion, spatial queries, player tags and shutdown. Most overrides call the engine class and then
 * add the inventory, the equipment interfaces or the cached motion. Setup runs in two steps,
 * InitialiseFromBlueprint and then PostLoadInitialise, joined by a sync bit that says whether the
 * object came from a save buffer; the first Update clears that bit. Motion getters prefer the
 * physics body and fall back to cached values, so the setters write both. Calls to other game
 * systems such as focus, enemy data and damage requests go through one replaceable neighbours
 * object.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_MessagePayload.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <new>

// Keyed by guid. The constructor adds the object and the destructor erases it, so Find can return
// an object that is still waiting for its setup calls.
Tolva_EntityHashTable<ZT_ServerEntity_PhysicalObject> ZT_ServerEntity_PhysicalObject::s_xList(1024);

namespace ZT_ServerEntity_PhysicalObject_Local
{
namespace
{
// Guids whose inventory is not the master copy: the front end's rifle
// (outside the playing state) and the shooting range's.
constexpr unsigned int kuFrontEndRifleGuid = 122486;
constexpr unsigned int kuShootingRangeGuid = 101970;
// Physical-object flags read here.
constexpr unsigned int kuFlagIgnoreForPhysics = Tolva_ServerEntity_PhysicalObject::kuIgnoreForPhysics; // 4
// Either this flag or the ignore flag is enough to have the body ignored on activation.
constexpr unsigned int kuFlagKeepBodyIgnored = Tolva_ServerEntity_PhysicalObject::kuKeepBodyIgnored;   // 0x10
// Takes effect only together with bit 0 of the line-of-sight input's options; see LOSTest.
constexpr unsigned int kuFlagSkipLineOfSight = 0x10000;

ZT_PhysicalObject_Neighbours g_xDefaultNeighbours;
// Not null at any time: it starts at the default object, and Install puts the default back when
// given null. Get relies on this when it dereferences the pointer.
ZT_PhysicalObject_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// The two halves share one guid, so the server's guid finds the client object. The result can be
// null, and callers test it before use.
Tolva_ClientEntity_PhysicalObject* FindClientHalf(unsigned int uGuid)
{
    return Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uGuid, true);
}

// The axis-aligned box of a collision box placed at the pose.
Tolva_Bounding_Box PlacedBox(Tolva_Bounding_Box const& xLocal, Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    // The box is turned about the local origin first and moved afterwards. Adding the position
    // before the turn would swing the offset round as well and put the box in the wrong place.
    Tolva_Bounding_Box const xTurned = Tolva_Bounding_Box::FromOBB(xLocal, xOrientation, false);
    return Tolva_Bounding_Box(xTurned.GetMin() + xPosition, xTurned.GetMax() + xPosition);
}
} // namespace
} // namespace ZT_ServerEntity_PhysicalObject_Local

// -------------------------------------------------------------------------
// Neighbours.

void ZT_PhysicalObject_Neighbours::SendVictimRequest(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uSource,
                                                    unsigned int uVictim, float fDelay)
{
    ZT_Message_EntityDamage_RequestVictim::Send(rxRequest, uSource, uVictim, fDelay, true, 0, false);
}

void ZT_PhysicalObject_Neighbours::ReceiveAndApplyVictimRequest(Tolva_Message const& rxMessage)
{
    // The request is applied only when the payload decodes. A message that fails to decode is
    // dropped and has no effect.
    ZT_EntityDamage_RequestVictim xRequest;
    if (ZT_Message_EntityDamage_RequestVictim::Receive(xRequest, rxMessage.pData, rxMessage.uDataSize))
        xRequest.Apply();
}

// Either test is enough: a player on this machine counts without the network being asked, any
// other must be connected.
bool ZT_PhysicalObject_Neighbours::IsLivePlayer(unsigned int uGuid) const
{
    return ZT_Game_Core::IsLocalPlayer(uGuid) || Tolva_Network::IsPlayerConnected(uGuid, true);
}

// Replaces the object that every later Get returns; null restores the default. Only the address is
// kept and nothing is deleted here, so the caller owns the object and must keep it alive until
// another is installed.
void ZT_PhysicalObject_Neighbours::Install(ZT_PhysicalObject_Neighbours* pxNeighbours)
{
    using namespace ZT_ServerEntity_PhysicalObject_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_PhysicalObject_Neighbours& ZT_PhysicalObject_Neighbours::Get() { return *ZT_ServerEntity_PhysicalObject_Local::g_pxNeighbours; }

// -------------------------------------------------------------------------
// Life cycle.

ZT_ServerEntity_PhysicalObject::ZT_ServerEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid)
{
    // Only the type hash is set here; the blueprint hash is read back and passed in again
    // unchanged.
    SetBlueprint(kuBlueprintTypeHash, GetBlueprintHash());
    s_xList.AddEntity(this);
    m_xTags.Reserve(kuTagReserve);
}

ZT_ServerEntity_PhysicalObject::~ZT_ServerEntity_PhysicalObject()
{
    // The enemy data is keyed by guid, so it is removed here while the guid can still be read from
    // the object.
    ZT_PhysicalObject_Neighbours::Get().RemoveEnemyData(GetGuid());
    s_xList.InternalErase(GetGuid(), this);
    m_xTags.Release();
}

Tolva_Entity_Server* ZT_ServerEntity_PhysicalObject::Create(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_PhysicalObject(kusClassID, uGuid);
}

// First setup step. It fills the plain values, and for an object that does not come from a save
// buffer it also builds the skins and the loadout. For one that does, the loadout is left alone so
// that it cannot replace the saved inventory, and PostLoadInitialise builds the skins.
void ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    Tolva_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
    SetSurfaceTypeHash(rxBlueprint.GetParameterAsHash(kuParamSurfaceType, 0));
    SetCFXHash(rxBlueprint.GetParameterAsHash(kuParamCollisionEffect, 0));
    // The fallback is 0, so a blueprint without this parameter replaces the default allegiance the
    // field started with.
    m_uAllegiance = rxBlueprint.GetParameterAsHash(kuParamAllegiance, 0);
    // The count indexes the two interfaces: a blueprint asking for more gets two.
    unsigned int const uCount = rxBlueprint.GetParameterAsUInt(kuParamEquipmentCount, 0);
    // A blueprint asking for 5 gets 2, and one asking for 1 gets 1. Every loop over m_axEquipment
    // trusts this count as its bound. It must be set before InitialiseLoadout, which creates that
    // many interfaces.
    m_uEquipmentCount = uCount < kuMaxEquipment ? uCount : kuMaxEquipment;
    bool const bFromBuffer = Tolva_LoadAndSave::s_bLoadingFromBuffer;
    // The load flag is global and describes the load going on now, so it is copied into the object
    // for PostLoadInitialise to read later. The other sync bits are kept.
    m_uSyncBits = bFromBuffer ? (m_uSyncBits | kuSyncFromSaveBuffer) : (m_uSyncBits & ~kuSyncFromSaveBuffer);
    if (!bFromBuffer)
    {
        InitialiseSkinsFromBlueprint(rxBlueprint);
        InitialiseLoadout(rxBlueprint);
    }
    // The current maximum is the fallback, so a blueprint without the parameter leaves it as it
    // was. For players the server settings may then change the value, which is why it is a local
    // variable and is stored only afterwards.
    float fMaxHealth = rxBlueprint.GetParameterAsFloat(kuParamMaxHealth, GetMaxHealth());
    if (IsPlayer())
        ZT_Settings::ApplyAMPPlayerHealthServerSettings(fMaxHealth);
    SetMaxHealth(fMaxHealth);
    // Health starts full. It follows SetMaxHealth so that it is set against the new maximum.
    SetHealth(fMaxHealth);
}

bool ZT_ServerEntity_PhysicalObject::HoldsLoadoutCopy(unsigned int uGuid, bool bPlaying, unsigned int uGameMode)
{
    using namespace ZT_ServerEntity_PhysicalObject_Local;
    return (!bPlaying && uGuid == kuFrontEndRifleGuid) || (ZT_GameMode::IsShootingRange(uGameMode) && uGuid == kuShootingRangeGuid);
}

bool ZT_ServerEntity_PhysicalObject::HoldsLoadoutCopy(unsigned int uGuid)
{
    return HoldsLoadoutCopy(uGuid, ZT_Game::GetGameState() == ZT_Game::GetPlayingState(), ZT_Settings::GetGameMode());
}

void ZT_ServerEntity_PhysicalObject::InitialiseLoadout(Tolva_Blueprint const& rxBlueprint)
{
    using namespace ZT_ServerEntity_PhysicalObject_Local;
    unsigned int const uLoadout = rxBlueprint.GetParameterAsHash(kuParamLoadout, 0);
    // No loadout means no inventory and no equipment from here. An inventory that already exists
    // is kept, so a repeated call does not rebuild it.
    if (uLoadout == 0 || m_xInventory.Exists())
        return;
    // The inventory comes before the equipment because each interface is created with a reference
    // to it. The second argument is true for a master inventory and false for the two special
    // guids in their special states.
    m_xInventory.CreateNew(*this, !HoldsLoadoutCopy(GetGuid()), false);
    m_xInventory.InitialiseFromLoadout(uLoadout, 1.0f, 1.0f, 0);
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
        if (!m_axEquipment[u].Exists())
            m_axEquipment[u].CreateNew(*this, m_xInventory, u);
}

// Second setup step, run once the fields are in place. It completes what InitialiseFromBlueprint
// left out, then initialises the inventory before the equipment that refers to it. Both are told
// whether the object is fresh (true) or comes from a save buffer (false).
void ZT_ServerEntity_PhysicalObject::PostLoadInitialise()
{
    Tolva_ServerEntity_PhysicalObject::PostLoadInitialise();
    bool const bFromBuffer = (m_uSyncBits & kuSyncFromSaveBuffer) != 0;
    if (bFromBuffer)
        if (Tolva_Blueprint const* pxBlueprint = GetBlueprint())
            InitialiseSkinsFromBlueprint(*pxBlueprint);
    // An object a level record placed without equipment takes its
    // blueprint's equipment now, over the inventory its loadout gave it (a
    // save's record keeps what it had).
    if (!bFromBuffer && m_uEquipmentCount == 0 && m_xInventory.Exists())
        if (Tolva_Blueprint const* pxBlueprint = GetBlueprint())
        {
            unsigned int const uCount = pxBlueprint->GetParameterAsUInt(kuParamEquipmentCount, 0);
            // Same limit as in InitialiseFromBlueprint, needed again because the count is read
            // afresh from the blueprint.
            m_uEquipmentCount = uCount < kuMaxEquipment ? uCount : kuMaxEquipment;
            for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
                if (!m_axEquipment[u].Exists())
                    m_axEquipment[u].CreateNew(*this, m_xInventory, u);
        }
    if (m_xInventory.Exists())
        m_xInventory.Initialise(!bFromBuffer);
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
        if (m_axEquipment[u].Exists())
            m_axEquipment[u].Initialise(!bFromBuffer);
    AutoTagIfLastEnemies();
}

// Tags the last few enemies of a survival game without a player's action. With a threshold of 3, a
// remaining tally of 1, 2 or 3 tags this object; 0 and 4 do not. An object that is already tagged
// is left alone. IsHostileToPlayer answers false in this class, so only derived kinds that
// override it can be tagged here.
void ZT_ServerEntity_PhysicalObject::AutoTagIfLastEnemies()
{
    if (!ZT_Settings::GetGameModeRules().IsSurvival())
        return;
    int const iTally = ZT_PhysicalObject_Neighbours::Get().GetRemainingEnemyTally();
    if (iTally < 1 || iTally > ZT_Actor_Tagging_System::GetKillTallyAutoTagThreshold())
        return;
    // The tag is stored under the no-guid value because no player made it. HasBeenTagged still
    // sees it, so a second call does nothing.
    if (ZT_Actor_Tagging_System::GetAllowTagAllHostileEnemies() && IsHostileToPlayer(true) && !HasBeenTagged())
        SetIsTagged(Tolva_PhysicalObject_MessagePayload::kuNoGuid, true);
}

// Takes things down in the reverse of their creation: equipment, then the inventory it refers to,
// then the engine object.
void ZT_ServerEntity_PhysicalObject::PreDestructionShutdown()
{
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
    {
        if (!m_axEquipment[u].Exists())
            continue;
        // The callbacks go before Shutdown, so that actions ended by the shutdown have no
        // registered listener left to call.
        m_axEquipment[u].DeregisterAllActionCompletionCallbacks();
        m_axEquipment[u].Shutdown();
    }
    if (m_xInventory.Exists())
        m_xInventory.Shutdown();
    Tolva_ServerEntity_PhysicalObject::PreDestructionShutdown();
}

// -------------------------------------------------------------------------
// Frame.

void ZT_ServerEntity_PhysicalObject::Update()
{
    // Written only when set: a store every frame would leave every object's
    // line dirty, to be written back each frame.
    if (m_uSyncBits & kuSyncFromSaveBuffer)
        m_uSyncBits &= ~kuSyncFromSaveBuffer;
    Tolva_ServerEntity_PhysicalObject::Update();
    // Each object goes once: one that already went out of the world must
    // not send its destruction messages again before it is deleted. Body
    // handles start at 0 here, so a body counts when it has its rigid body.
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    // A player is tested even without a body, using the cached position. Any other object needs a
    // body that has its instance and is awake, so sleeping props cost no position check.
    bool const bTest = IsPlayer() || (pxBody && pxBody->GetInstance() && !pxBody->IsAsleep());
    // Y grows downwards, so greater means lower. With a limit of 50, an object at 51 is out and
    // one at exactly 50 is not.
    if (bTest && !IsDestroyed() && GetPosition().y > ZT_Settings::s_fPhysicsObjectOutOfWorldKillCoordMP_Y)
        OnOutOfWorld();
    // Placed before the health test below, so focus is still updated for an object with no health
    // left.
    UpdateFocusInfo();
    if (!ShouldUpdateEquipment())
        return;
    if (m_xInventory.Exists())
        m_xInventory.Update();
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
        if (m_axEquipment[u].Exists())
            m_axEquipment[u].Update();
}

void ZT_ServerEntity_PhysicalObject::PrefetchForUpdate(unsigned int uStage) const
{
    Tolva_ServerEntity_PhysicalObject::PrefetchForUpdate(uStage);
    // m_uSyncBits opens the cache line that holds the fields Update reads first, so fetching its
    // address brings in the start of that group. It is only a hint and changes no state.
    if (uStage == 0)
        __builtin_prefetch(&m_uSyncBits);
}

// The same health test as in Update applies, but only the equipment is worked on. This runs on
// worker threads, so the inventory's update stays in Update.
void ZT_ServerEntity_PhysicalObject::ThreadedUpdate()
{
    Tolva_ServerEntity_PhysicalObject::ThreadedUpdate();
    if (!ShouldUpdateEquipment())
        return;
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
        if (m_axEquipment[u].Exists())
            m_axEquipment[u].ThreadedUpdate();
}

void ZT_ServerEntity_PhysicalObject::OnOutOfWorld()
{
    SendOnDestructionMessages();
    // Marking the object destroyed is what stops Update from coming here again, since it tests
    // IsDestroyed first.
    SetThisAndClientsAsDestroyed();
}

// Without a focus handler for the local player, the focus value and flag keep what they last held.
void ZT_ServerEntity_PhysicalObject::UpdateFocusInfo()
{
    ZT_PhysicalObject_Neighbours& rxNeighbours = ZT_PhysicalObject_Neighbours::Get();
    if (rxNeighbours.HasLocalPlayerFocusHandler())
        rxNeighbours.UpdateFocus(GetGuid(), m_fFocus, m_bFocused);
}

// Copies the body's pose after the engine's death handling, so that GetPosition and GetOrientation
// have a recent answer if the body later goes away. The cached velocity is not touched.
void ZT_ServerEntity_PhysicalObject::MakeDead()
{
    Tolva_ServerEntity_PhysicalObject::MakeDead();
    if (Tolva_Physics_Object const* pxBody = GetPhysicsObject())
    {
        m_xCachedPosition = pxBody->GetPosition();
        m_xCachedOrientation = pxBody->GetOrientation();
    }
}

void ZT_ServerEntity_PhysicalObject::OnEntityActivate()
{
    using namespace ZT_ServerEntity_PhysicalObject_Local;
    Tolva_ServerEntity_PhysicalObject::OnEntityActivate();
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxBody)
        return;
    unsigned int const uFlags = GetPhysicalObjectFlags();
    // One flag is enough: 0x4, 0x10 or 0x14 has the body ignored, and only with both bits clear
    // does it take part.
    pxBody->SetIgnore((uFlags & kuFlagIgnoreForPhysics) != 0 || (uFlags & kuFlagKeepBodyIgnored) != 0);
}

// Applies the same flag rule as OnEntityActivate without running the engine's activation again.
// The two expressions must stay alike, or a loaded object would behave differently from one that
// was activated.
void ZT_ServerEntity_PhysicalObject::TakeBodyIgnoreOfActivation()
{
    using namespace ZT_ServerEntity_PhysicalObject_Local;
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxBody || !IsEntityActive())
        return;
    unsigned int const uFlags = GetPhysicalObjectFlags();
    pxBody->SetIgnore((uFlags & kuFlagIgnoreForPhysics) != 0 || (uFlags & kuFlagKeepBodyIgnored) != 0);
}

void ZT_ServerEntity_PhysicalObject::OnEntityDeactivate()
{
    using namespace ZT_ServerEntity_PhysicalObject_Local;
    Tolva_ServerEntity_PhysicalObject::OnEntityDeactivate();
    Tolva_Physics_Object* const pxBody = GetPhysicsObject();
    if (!pxBody)
        return;
    unsigned int const uFlags = GetPhysicalObjectFlags();
    pxBody->SetIgnore((uFlags & kuFlagIgnoreForPhysics) == 0 || (uFlags & kuFlagKeepBodyIgnored) == 0);
}

// -------------------------------------------------------------------------
// Motion: the body's when there is one, the cached values otherwise.

void ZT_ServerEntity_PhysicalObject::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bTellClient)
{
    // The engine object moves first, then the cache takes the same pose, so the getters agree with
    // or without a body. The previous position is not changed by a teleport.
    Tolva_ServerEntity_PhysicalObject::TeleportTo(xPosition, xOrientation, bTellClient);
    m_xCachedPosition = xPosition;
    m_xCachedOrientation = xOrientation;
}

void ZT_ServerEntity_PhysicalObject::SetLinVelocity(Tolva_Vector_3 const& xVelocity)
{
    Tolva_ServerEntity_PhysicalObject::SetLinVelocity(xVelocity);
    m_xCachedVelocity = xVelocity;
}

Tolva_Vector_3 ZT_ServerEntity_PhysicalObject::GetVelocity() const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    return pxBody ? pxBody->GetLinImpulse() : m_xCachedVelocity;
}

void ZT_ServerEntity_PhysicalObject::SetPosition(Tolva_Vector_3 const& xPosition)
{
    // Must come before the cache is overwritten. After SetPosition with A and then with B, the
    // previous position is A; after the first call on a new object it is the zero vector.
    m_xPreviousPosition = m_xCachedPosition;
    Tolva_ServerEntity_PhysicalObject::SetPosition(xPosition);
    m_xCachedPosition = xPosition;
}

Tolva_Vector_3 ZT_ServerEntity_PhysicalObject::GetPosition() const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    return pxBody ? pxBody->GetPosition() : m_xCachedPosition;
}

void ZT_ServerEntity_PhysicalObject::SetOrientation(Tolva_Matrix_3x3 const& xOrientation)
{
    Tolva_ServerEntity_PhysicalObject::SetOrientation(xOrientation);
    m_xCachedOrientation = xOrientation;
}

Tolva_Matrix_3x3 ZT_ServerEntity_PhysicalObject::GetOrientation() const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    return pxBody ? pxBody->GetOrientation() : m_xCachedOrientation;
}

// Must give the same answers as the three getters of this class, so a change to one of them
// belongs here too. It does not call them, so a derived class's override of a getter is not used.
void ZT_ServerEntity_PhysicalObject::GetPoseAndVelocity(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation,
                                                       Tolva_Vector_3& rxVelocity) const
{
    if (Tolva_Physics_Object const* const pxBody = GetPhysicsObject())
    {
        pxBody->GetPoseAndLinImpulse(rxPosition, rxOrientation, rxVelocity);
        return;
    }
    rxPosition = m_xCachedPosition;
    rxOrientation = m_xCachedOrientation;
    rxVelocity = m_xCachedVelocity;
}

Tolva_Vector_3 ZT_ServerEntity_PhysicalObject::GetCentreOfMass() const
{
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    // A body without its instance counts as having no body here. The zero vector then means that
    // there is no centre to give.
    return pxBody && pxBody->GetInstance() ? pxBody->GetCentreOfMass() : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

// -------------------------------------------------------------------------
// Queries.

bool ZT_ServerEntity_PhysicalObject::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const
{
    using namespace ZT_ServerEntity_PhysicalObject_Local;
    // The object lets the test through only when the caller sets option bit 0 and the object
    // carries the skip flag. With one of the two missing, or with null input, the engine class
    // decides.
    if (pxInput && (pxInput->ucOptions & 1u) && (GetPhysicalObjectFlags() & kuFlagSkipLineOfSight))
        return false;
    return Tolva_ServerEntity_PhysicalObject::LOSTest(pxInput, pxOutput);
}

// Answers the game's own properties and passes every other hash, with the argument, to the engine
// class. The return value says whether the property is known, not what its value is.
bool ZT_ServerEntity_PhysicalObject::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    switch (uNameHash)
    {
    case kuPropEngineInteger:
        rxOut = GetCollisionObjectIndex();
        return true;
    case kuPropAutoTagged:
        rxOut = HasBeenAutoTagged();
        return true;
    case kuPropTagged:
        rxOut = HasBeenTagged();
        return true;
    case kuPropAlwaysFalse:
        // The value is false but the return is true, so the caller learns that the property exists
        // and is off.
        rxOut = false;
        return true;
    case kuPropAllegiance:
        // The hash is wrapped with its enumeration type, so a reader can tell it from a plain
        // integer.
        rxOut = Tolva_Enum_Wrapper{static_cast<int>(GetAllegianceID()), kuAllegianceTypeHash};
        return true;
    case kuPropShotTagged:
        rxOut = HasBeenShotTagged();
        return true;
    default:
        return Tolva_ServerEntity_PhysicalObject::GetProperty(uNameHash, rxOut, xArgument);
    }
}

// Prefers the animated bounds of the client half, since these follow the animation, and otherwise
// builds a sphere from the collision box. False means that there is no usable sphere.
bool ZT_ServerEntity_PhysicalObject::GetBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const
{
    using namespace ZT_ServerEntity_PhysicalObject_Local;
    if (Tolva_ClientEntity_PhysicalObject const* pxClient = FindClientHalf(GetGuid()))
        if (Tolva_Animation const* pxAnimation = pxClient->GetAnimation())
        {
            rxCentre = pxAnimation->GetBoundsData().GetCentre();
            rfRadius = pxAnimation->GetBoundsData().GetRadius();
            // A negative radius marks bounds that are not valid. The collision box is not tried in
            // that case, although both outputs have been written.
            return rfRadius >= 0.0f;
        }
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    Tolva_Collision_Object const* const pxCollision = pxBody ? pxBody->GetCollisionObject() : nullptr;
    if (!pxCollision)
        return false;
    Tolva_Bounding_Box const& xBox = pxCollision->GetBoundingBox();
    // Half the box's diagonal is the smallest radius about its centre that reaches the corners. A
    // box of 2 by 4 by 4 has a diagonal of 6, so the radius is 3.
    rfRadius = xBox.GetSize().Magnitude() * 0.5f;
    rxCentre = GetOrientation().Transform(xBox.GetCentre()) + GetPosition();
    return true;
}

// Tries the collision box at the current pose, then the ragdoll box of a client AI actor. When
// both are missing the output is a zero box and the return is false, so callers must look at the
// return value.
bool ZT_ServerEntity_PhysicalObject::GetAABB(Tolva_Bounding_Box& rxBox) const
{
    using namespace ZT_ServerEntity_PhysicalObject_Local;
    Tolva_Physics_Object const* const pxBody = GetPhysicsObject();
    if (Tolva_Collision_Object const* pxCollision = pxBody ? pxBody->GetCollisionObject() : nullptr)
    {
        rxBox = PlacedBox(pxCollision->GetBoundingBox(), GetPosition(), GetOrientation());
        return true;
    }
    Tolva_Vector_3 xCentre;
    Tolva_Vector_3 xHalf;
    if (ZT_PhysicalObject_Neighbours::Get().GetClientAIActorRagdollBox(GetGuid(), xCentre, xHalf))
    {
        // The ragdoll box arrives as a centre and half sizes: centre (1, 2, 3) with halves (1, 1,
        // 1) gives the corners (0, 1, 2) and (2, 3, 4).
        rxBox = Tolva_Bounding_Box(xCentre - xHalf, xCentre + xHalf);
        return true;
    }
    // (The engine's client halves carry no body of their own, so there is
    // no third box to try.)
    rxBox = Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return false;
}

bool ZT_ServerEntity_PhysicalObject::GetWorldSpaceMarkerPoint(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition,
                                                              Tolva_Matrix_3x3& rxOrientation) const
{
    Tolva_ClientEntity_PhysicalObject const* const pxClient = ZT_ServerEntity_PhysicalObject_Local::FindClientHalf(GetGuid());
    // Markers are looked up on the client half. If there is none, the result is false and neither
    // output is written.
    return pxClient && pxClient->GetMarkerLocation(uMarkerHash, rxPosition, rxOrientation);
}

// The item comes as an untyped pointer and is cast straight back, with no address adjustment.
// Callers must therefore pass the address of the ZT_ActiveItem itself, not that of a derived
// object whose base lies at another offset.
void ZT_ServerEntity_PhysicalObject::NotifyEquipmentOfDeletion(void const* pxActiveItem)
{
    for (unsigned int u = 0; u < m_uEquipmentCount; ++u)
        if (m_axEquipment[u].Exists())
            m_axEquipment[u].NotifyDeletion(static_cast<ZT_ActiveItem const*>(pxActiveItem));
}

// -------------------------------------------------------------------------
// Tags.

ZT_ServerEntity_PhysicalObject::TagEntry* ZT_ServerEntity_PhysicalObject::FindTag(unsigned int uGuid)
{
    // The pointer returned leads into the vector's storage, so it should be used at once:
    // inserting or removing a tag can move the entries.
    for (TagEntry& rxEntry : m_xTags)
        if (rxEntry.uGuid == uGuid)
            return &rxEntry;
    return nullptr;
}

ZT_ServerEntity_PhysicalObject::TagEntry const* ZT_ServerEntity_PhysicalObject::FindTag(unsigned int uGuid) const
{
    // Casting const away is sound because the other overload only reads. It lets both share one
    // search.
    return const_cast<ZT_ServerEntity_PhysicalObject*>(this)->FindTag(uGuid);
}

// Keeps the entries sorted by guid with one entry per guid. With 3 and 7 stored, 5 stops at index
// 1 and the list becomes 3, 5, 7. Null tells the caller that xNew is already stored whole; a
// pointer means that the entry existed and xNew was ignored, so the caller must set its own flag.
ZT_ServerEntity_PhysicalObject::TagEntry* ZT_ServerEntity_PhysicalObject::FindOrInsertTag(unsigned int uGuid, TagStatus const& xNew)
{
    unsigned int uAt = 0;
    // The count is tested before the entry is read, so an empty list or a guid above all others
    // ends at the count, which is the place to append.
    for (; uAt < m_xTags.GetCount() && m_xTags[uAt].uGuid < uGuid; ++uAt)
    {
    }
    if (uAt < m_xTags.GetCount() && m_xTags[uAt].uGuid == uGuid)
        return &m_xTags[uAt];
    TagEntry xEntry;
    xEntry.uGuid = uGuid;
    xEntry.xStatus = xNew;
    m_xTags.InsertIndexReturningData(uAt, xEntry);
    return nullptr;
}

// The entries have to be read, not just counted, because an entry whose flag was cleared stays in
// the list.
bool ZT_ServerEntity_PhysicalObject::HasBeenTagged() const
{
    for (TagEntry const& rxEntry : m_xTags)
        if (rxEntry.xStatus.bTagged)
            return true;
    return false;
}

bool ZT_ServerEntity_PhysicalObject::HasBeenAutoTagged() const
{
    for (TagEntry const& rxEntry : m_xTags)
        if (rxEntry.xStatus.bAutoTagged)
            return true;
    return false;
}

bool ZT_ServerEntity_PhysicalObject::HasBeenShotTagged() const
{
    for (TagEntry const& rxEntry : m_xTags)
        if (rxEntry.xStatus.bShootTagged)
            return true;
    return false;
}

bool ZT_ServerEntity_PhysicalObject::IsTaggedBy(unsigned int uPlayerGuid) const
{
    TagEntry const* const pxEntry = FindTag(uPlayerGuid);
    // Having an entry is not enough, since it may hold a cleared flag.
    return pxEntry && pxEntry->xStatus.bTagged;
}

// Clearing the flag keeps the entry and its auto and shoot flags; only RemoveTagOwner takes an
// entry out.
void ZT_ServerEntity_PhysicalObject::SetIsTagged(unsigned int uPlayerGuid, bool bFlag)
{
    if (TagEntry* pxEntry = FindOrInsertTag(uPlayerGuid, TagStatus{bFlag, false, false}))
        pxEntry->xStatus.bTagged = bFlag;
}

// A new entry is also marked as tagged. An existing entry changes only its auto flag and keeps its
// tagged flag as it was.
void ZT_ServerEntity_PhysicalObject::SetIsAutoTagged(unsigned int uPlayerGuid, bool bFlag)
{
    if (TagEntry* pxEntry = FindOrInsertTag(uPlayerGuid, TagStatus{true, bFlag, false}))
        pxEntry->xStatus.bAutoTagged = bFlag;
}

// Works as SetIsAutoTagged does, with the shoot flag in place of the auto flag.
void ZT_ServerEntity_PhysicalObject::SetIsShootTagged(unsigned int uPlayerGuid, bool bFlag)
{
    if (TagEntry* pxEntry = FindOrInsertTag(uPlayerGuid, TagStatus{true, false, bFlag}))
        pxEntry->xStatus.bShootTagged = bFlag;
}

// Removes the player's entry with all its flags. A guid has at most one entry, so the loop stops
// at the first match and does not go on over a list that has just changed. An unknown guid changes
// nothing.
void ZT_ServerEntity_PhysicalObject::RemoveTagOwner(unsigned int uPlayerGuid)
{
    for (unsigned int u = 0; u < m_xTags.GetCount(); ++u)
        if (m_xTags[u].uGuid == uPlayerGuid)
        {
            m_xTags.RemoveIndex(u);
            return;
        }
}
