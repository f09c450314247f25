/*
 * Finishes a client actor once its create data has been read, and puts back what a hand-over or a
 * saved game left in progress. PostCreateInitialise runs the steps in a fixed order: blueprint,
 * animation and carry, start state, the local player's handlers, then moves, turret and equipment
 * slot. The steps share the interaction and state flags, the carry state and m_xHandOver, and some
 * clear what they have used, so moving one can change what a later one sees. Engine-facing work
 * goes through ZT_ClientActor_Neighbours, some of whose functions are defined here as well.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_CheckpointRagdolls.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

namespace ZT_ClientEntity_Actor_Create_Local
{
namespace
{
constexpr unsigned int kuCharacterType = 0xD26329EFu;
constexpr unsigned int kuActorBPParam = Tolva_GetHashID("ActorBP");
constexpr unsigned int kuDefaultActorBP = 0xD54B50C0u;
constexpr unsigned int kuDeadBodyType = 0x5665B03Cu;
constexpr unsigned int kuDeadBodyBlueprint = 0x002E06D1u;
constexpr unsigned int kuInvalidAnimTemplate = 0xF14A0BCAu;
// The local player's focus history: its tuning, and what serves without it.
constexpr unsigned int kuFocusBlueprint = 0xA4A1F279u;
constexpr unsigned int kuFocusCountParam = 0xFB06AAA2u;
constexpr unsigned int kuFocusDurationParam = 0x30180F46u;
constexpr int kiFocusCountDefault = 1;
constexpr unsigned int kuFocusCapacity = 100;
constexpr float kfFocusDurationDefault = 10.0f;
constexpr unsigned int kuEnemyTypeLooping = 13;
constexpr unsigned int kuLoopingSound = 0x900A8AF9u;
constexpr unsigned int kuAccessoryMission = 0xC867692Bu;
constexpr unsigned int kuAccessoryBlueprint = 0xF03E4E1Bu;
constexpr unsigned int kuAccessoryType = 0xD3F3CBB0u;
constexpr unsigned int kuSlotSpecial = 7;
constexpr float kfChestHeight = -1.3f;   // up is negative y
} // namespace
} // namespace ZT_ClientEntity_Actor_Create_Local

void ZT_ClientEntity_Actor::PostCreateInitialise()
{
    using namespace ZT_ClientEntity_Actor_Create_Local;
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    // 1. A player's chosen character brings its own actor blueprint.
    unsigned int uCharacter = 0;
    // Done before any handler is made or completed, so that they find the chosen character's
    // blueprint. If the character has no blueprint, the actor keeps the one it was created with.
    if (IsPlayer() && rxNeighbours.GetChosenCharacter(m_uPlayerInfoGuid, uCharacter))
        if (Tolva_Blueprint const* const pxCharacter = Tolva_Blueprint_System::GetBlueprintByHashID(kuCharacterType, uCharacter))
            SetBlueprint(GetBlueprintTypeHash(), pxCharacter->GetParameterAsHash(kuActorBPParam, kuDefaultActorBP));
    // 2.-4. Restoring the carry clears the interaction flags' top bits; the
    // start state still answers to the carry the create stream brought.
    bool const bCarried = (m_uInteractionFlags & kuInteractBeingCarried) != 0;
    // An animation handler is made only if there is a blueprint to take it from. Without one,
    // PostCreateRestoreAnimation returns at once.
    if (!Handler(kHandlerAnimation) && GetBlueprintHash())
        EnsureHandler(kHandlerAnimation);
    ZT_ClientEntity_PhysicalObject::PostCreateInitialise();
    PostCreateRestoreAnimation();
    // The tag marker is read before the first threaded update (HUD and
    // awareness markers, the tag property): where the actor stands now.
    UpdateTagMarkerPosition();
    // 5.
    if (IsEntityActive())
        PostCreateStartState(bCarried);
    // 6.-7.
    if (IsLocalPlayer())
        PostCreateLocalPlayer();
    if (ZT_ClientActor_Handler* const pxGhost = Handler(kHandlerGhostImage))
        rxNeighbours.CompleteHandler(*this, *pxGhost);
    // 8.-10.
    if (m_xHandOver.bMoveInProgress)
        RestoreMove();
    m_fInterpolationBlend = 1.0f;
    if (m_xHandOver.uTurretGuid != kuNoGuid)
    {
        // Recorded even if the turret can't be mounted now; only the mount itself depends on the
        // test.
        m_uMountedTurret = m_xHandOver.uTurretGuid;
        if (rxNeighbours.CanMountTurret(*this, m_uMountedTurret))
            Mount(m_uMountedTurret);
    }
    // 11.-12.
    if (IsLocalPlayer() && !ZT_Settings::s_bIsServer)
        rxNeighbours.RegisterEquipmentActionCallback(*this);
    if (GetEnemyType() == kuEnemyTypeLooping)
    {
        // A copy is shifted, not the actor: a position with y at -4.0 gives a sound at -5.3, which
        // is 1.3 higher. The handle goes into the fifth looping slot.
        Tolva_Vector_3 xChest = GetCurrentPosition();
        xChest.y += kfChestHeight;
        PlaySoundEvent(kuLoopingSound, 1.0f, &m_aiLoopingSounds[4], &xChest);
    }
    // 13.-15.
    PostCreateReturnToSlot();
    // Follows the return to a slot, so the check sees the equipment as it was finally chosen.
    if (IsLocalPlayer())
        rxNeighbours.RunDropSafetyCheck(*this);
    // Left to living actors with an attachment manager, and to this one mission.
    if (GetHealth() > 0.0f && !IsADeadBody() && GetAttachmentManager() && ZT_Settings::GetBaseMissionHashID() == kuAccessoryMission)
        m_iAccessoryAttachment = rxNeighbours.AttachAccessory(*this, kuAccessoryBlueprint, kuAccessoryType);
}

void ZT_ClientEntity_Actor::PostCreateRestoreAnimation()
{
    ZT_ClientActor_Handler* const pxAnimation = Handler(kHandlerAnimation);
    if (!pxAnimation)
        return;
    // Exactly one of the two flags must be set for the carry to be restored. With both or neither,
    // the carry state is left as it came.
    bool const bCarried = (m_uInteractionFlags & kuInteractBeingCarried) != 0;
    bool const bCarrying = (m_uStateFlags & kuStateCarryingBody) != 0;
    if (!bCarried && bCarrying)
        m_uCarryState = kuCarryCarrying;
    else if (bCarried && !bCarrying)
    {
        // This wipes the being-carried flag too, which is why PostCreateInitialise reads it before
        // calling here.
        m_uInteractionFlags &= ~kuInteractTopThree;
        m_uCarryState = kuCarryCarrying;
        // A carried body moves with its carrier, so its own physics object is set to be ignored.
        if (m_pxPhysicsObject)
            m_pxPhysicsObject->SetIgnore(true);
        AddToUpdateableList();
    }
    // The carry state is settled before the handler is completed, so the handler starts from the
    // restored one.
    ZT_ClientActor_Neighbours::Get().CompleteHandler(*this, *pxAnimation);
    CreateSequenceLayerHandler();
}

void ZT_ClientEntity_Actor::PostCreateStartState(bool bCarried)
{
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    // Runs for a carried body as well; only the choice of a start pose below is skipped for it.
    rxNeighbours.InitialiseAnimations(*this);
    if (bCarried)
        return;
    // Either sign is enough: an actor marked as a dead body counts as dead whatever its health.
    bool const bDead = IsADeadBody() || GetHealth() <= 0.0f;
    // Both types must be set to count as seated. A seated actor leaves here alive or dead, so it
    // does not become a ragdoll in its seat.
    if (m_uVehicleType != kuNoVehicle && m_uPassengerType != kuNoVehicle)
    {
        // Dead in a seat: the death plays again there.
        if (bDead)
        {
            rxNeighbours.PlayDeathAnimationInSeat(*this);
            // Records that this death was played while the actor was being created.
            SetRoleFlag(kuRoleDeathPlayedAtCreation, true);
        }
        return;
    }
    if (!(m_uStateFlags & kuStateCarryingBody))
    {
        if (bDead)
            MakeRagdollForStartDead();
        return;
    }
    m_uCarryState = kuCarryCarrying;
    // The hands must be free for the body. If the flag says that the weapon is already away, it is
    // not stowed a second time.
    if (!(m_uStateFlags & kuStateWeaponStowed))
        rxNeighbours.StowCurrentItem(*this);
}

void ZT_ClientActor_Neighbours::InitialiseFocusHistory(ZT_ClientEntity_Actor& rxActor, int iCount, unsigned int uCapacity, float fDuration)
{
    // The count is content's: a negative one must not become a huge
    // unsigned allocation.
    unsigned int const uCount = iCount > 0 ? static_cast<unsigned int>(iCount) : 1u;
    // Counts of -5 and 0 both become 1, while 3 stays 3. The capacity is passed on as a float, 100
    // as 100.0.
    rxActor.GetFocusHistory().Initialise(uCount, static_cast<float>(uCapacity), fDuration);
}

void ZT_ClientEntity_Actor::PostCreateLocalPlayer()
{
    using namespace ZT_ClientEntity_Actor_Create_Local;
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    // These serve when the blueprint is missing, and again for a single parameter that the
    // blueprint lacks.
    int iCount = kiFocusCountDefault;
    float fDuration = kfFocusDurationDefault;
    if (Tolva_Blueprint const* const pxFocus = Tolva_Blueprint_System::GetBlueprintByHashID(kuPlayerBlueprintType, kuFocusBlueprint))
    {
        iCount = pxFocus->GetParameterAsInt(kuFocusCountParam, kiFocusCountDefault);
        fDuration = pxFocus->GetParameterAsFloat(kuFocusDurationParam, kfFocusDurationDefault);
    }
    rxNeighbours.InitialiseFocusHistory(*this, iCount, kuFocusCapacity, fDuration);
    if (ZT_ClientActor_Handler* const pxHUD = Handler(kHandlerHUD))
    {
        // The HUD handler's own set-up comes before its completion. A handler that is no HUD
        // handler skips the first and still gets the second.
        if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::Of(pxHUD))
            pxHandler->PostCreateInitialise();
        rxNeighbours.CompleteHandler(*this, *pxHUD);
    }
    if (ZT_ClientActor_Handler* const pxUpgrades = Handler(kHandlerWeaponUpgradeInfo))
        rxNeighbours.BuildWeaponUpgradeInfo(*this, *pxUpgrades, GetInventory());
    // Must come before the saved look and the saved blend below, which are laid over the reset
    // camera and would be lost if it were reset after them.
    rxNeighbours.ResetCameraHandler(GetGuid());
    // A saved game's player looks where its camera looked when it was saved
    // (the reset camera looks along the body's heading, level).
    if (HasState(kusStateFromSaveBuffer))
        if (ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid()))
            if (pxServer->GetSavedClientFacing().bHeld && pxServer->GetSavedClientFacing().xCameraDirection.MagnitudeSqd() > 0.0f)
                rxNeighbours.TurnCameraHandlerTo(pxServer->GetSavedClientFacing().xCameraDirection);
    // And its camera goes on from where the saved handler's blend and
    // smoothing stood.
    ZT_Camera_HandlerState xCamera;
    if (HasState(kusStateFromSaveBuffer))
        if (ZT_ServerEntity_Actor* const pxServer = ZT_ServerEntity_Actor::FindActor(GetGuid()))
            if (pxServer->TakeSavedCameraHandler(xCamera))
                rxNeighbours.RestoreCameraHandler(GetGuid(), xCamera);
    // The aim it was saved in had been entered: its optic's overlay opens
    // with the restored camera, and its first frame enters no aim again.
    if (HasState(kusStateFromSaveBuffer))
        TakeUpRestoredAimState();
}

int ZT_ClientActor_Neighbours::AttachAccessory(ZT_ClientEntity_Actor& rxActor, unsigned int uBlueprint, unsigned int uType)
{
    Tolva_PhysicalObject_AttachmentManager* const pxManager = rxActor.GetAttachmentManager();
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uType, uBlueprint);
    // Callers get -1 when there is no attachment, since the manager's own sign for failure, 0, is
    // turned into -1 below as well.
    if (!pxManager || !pxBlueprint)
        return -1;
    unsigned int const uID = pxManager->AddAttachment(pxBlueprint, 0, 0, 0);
    return uID ? static_cast<int>(uID) : -1;
}

unsigned int ZT_ClientActor_Neighbours::GetLastOnHandSlot(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.GetEquipment(0).LastUsedOnHandSlot();
}

bool ZT_ClientActor_Neighbours::SlotHoldsUniqueItem(ZT_ClientEntity_Actor const& rxActor, unsigned int uSlot)
{
    // The range is tested first, so that a slot number past the end is neither cast to the enum
    // nor looked up.
    return uSlot < ZT_Equipment_Interface::kuNoSlot && rxActor.GetInventory().HasUniqueItem(static_cast<ZT_EINVENTORYSLOT>(uSlot));
}

void ZT_ClientActor_Neighbours::SelectSlot(ZT_ClientEntity_Actor& rxActor, unsigned int uSlot) { rxActor.GetEquipment(0).SwapOnHandToSlot(uSlot); }

void ZT_ClientActor_Neighbours::PlayDeathAnimationInSeat(ZT_ClientEntity_Actor& rxActor)
{
    // There is no real blow to report, so one is made up: 200 damage, fully dealt, at the actor's
    // own position. It only feeds the choice and start of the animation.
    ZT_ClientEntity_Actor::DamageResult xBlow;
    xBlow.fDamage = 200.0f;
    xBlow.fDamageDealt = 200.0f;
    xBlow.xPosition = rxActor.GetCurrentPosition();
    rxActor.PlayDeathAnimation(xBlow, false, false, false);
}

bool ZT_ClientActor_Neighbours::IsOffHandItemInUse(ZT_ClientEntity_Actor const& rxActor, int iSlot)
{
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    // A negative slot means none and must be refused before the cast, which would make it a huge
    // unsigned number. States up to and including stow count as not in use.
    return iSlot >= 0 && rxHands.Exists() && rxHands.OffHandTypeID() != 0 &&
           rxHands.OffHandInventorySlot() == static_cast<unsigned int>(iSlot) && rxHands.OffHandState() > ZT_ITEMSTATE_STOW;
}

unsigned int ZT_ClientActor_Neighbours::GetAimingState(ZT_ClientEntity_Actor const& rxActor) { return rxActor.GetEquipment(0).CurrentAimingState(); }

void ZT_ClientActor_Neighbours::StowCurrentItem(ZT_ClientEntity_Actor& rxActor) { rxActor.GetEquipment(0).StowCurrent(false); }

void ZT_ClientEntity_Actor::PostCreateReturnToSlot()
{
    using namespace ZT_ClientEntity_Actor_Create_Local;
    // In co-op the slot is left alone, and so is the kept-equipment mark, as this returns before
    // it is cleared.
    if (ZT_Settings::IsCoop() || ZT_Settings::IsCampaignCoop())
        return;
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    // Any of these keeps the present equipment: a vehicle, a hand-over that kept it, or a body on
    // the shoulders, which needs the weapon to stay stowed.
    if (IsLocalPlayer() && m_uVehicleType == kuNoVehicle && !m_xHandOver.bEquipmentKept && !(m_uStateFlags & kuStateCarryingBody))
    {
        unsigned int uSlot = rxNeighbours.GetLastOnHandSlot(*this);
        // The special slot is not returned to. The first of slots 0 to 2 with a unique item is
        // taken instead: with 0 empty and 1 and 2 filled it is 1, and with all three empty it is
        // 0.
        if (uSlot == kuSlotSpecial)
        {
            uSlot = 0;
            for (unsigned int u = 0; u < 3; ++u)
                if (rxNeighbours.SlotHoldsUniqueItem(*this, u))
                {
                    uSlot = u;
                    break;
                }
        }
        rxNeighbours.SelectSlot(*this, uSlot);
    }
    // The mark is good for one creation only, and is cleared whether or not it held back the
    // change.
    m_xHandOver.bEquipmentKept = false;
}

void ZT_ClientEntity_Actor::MakeRagdollForStartDead()
{
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    if (!IsADeadBody() && GetHealth() > 0.0f)
        return;
    // A ragdoll takes its pose from the animation, so there must be a handler; a body that is a
    // ragdoll already is not made one again.
    if (!Handler(kHandlerAnimation) || rxNeighbours.IsRagdoll(*this))
        return;
    // Through the actor's own ragdoll step, which asks whether the body can
    // be a ragdoll at all: a body that cannot lies on as its animation left
    // it (and its server half keeps its body), as one that died in play, and
    // is updated on as that one is, its animation playing on.
    Tolva_Vector_3 const xNone(0.0f, 0.0f, 0.0f);
    // A checkpoint's ragdoll takes up its saved bodies once made: its
    // animation stands where the saved one's step ahead left it already.
    bool const bSavedBodies = ZT_CheckpointRagdolls::HoldsSavedBodiesOf(GetGuid());
    if (bSavedBodies)
        Tolva_Physics_Ragdoll_System::SetStepAnimationAhead(false);
    bool const bMade = MakeRagdoll(xNone, xNone, nullptr, nullptr);
    // The switch belongs to the ragdoll system, not to this body. It must be back on before the
    // return below, or ragdolls made later would not step their animation ahead.
    Tolva_Physics_Ragdoll_System::SetStepAnimationAhead(true);
    if (!bMade || !m_bRagdollCache)
        return;
    // From here physics moves the body, so the regular updates end. A body that could not become a
    // ragdoll has returned above and stays on the list.
    RemoveFromUpdateableList();
    // Put to sleep only after it was made, so a body that lay still at the hand-over does not fall
    // and settle again.
    if (m_xHandOver.bLyingStill)
        rxNeighbours.SleepRagdoll(*this);
}

unsigned int ZT_ClientEntity_Actor::SelectDeadBodyAnimationHash() const
{
    using namespace ZT_ClientEntity_Actor_Create_Local;
    Tolva_Blueprint const* const pxList = Tolva_Blueprint_System::GetBlueprintByHashID(kuDeadBodyType, kuDeadBodyBlueprint);
    int const iCount = pxList ? pxList->GetNumParameters(true) : 0;
    if (iCount > 0)
    {
        // The GUID picks the entry, so the same body gets the same pose each time: GUID 1003 with
        // 8 entries gives index 3. The test for a count above 0 also keeps the remainder from
        // dividing by zero.
        Tolva_Value const* const pxValue = pxList->GetParameterValueByIndex(static_cast<int>(GetGuid() % static_cast<unsigned int>(iCount)));
        if (pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_HASH && pxValue->GetHash())
            return pxValue->GetHash();
    }
    // Used when the list is missing or empty, or when its entry is not a hash or is 0.
    return m_xHandOver.uDeadBodyAnimationHash;
}

void ZT_ClientEntity_Actor::InvalidateAnimTemplateData()
{
    Kovo_GS2_AnimTemplateData_Handler* const pxHandler = GetAnimTemplateHandler();
    if (!pxHandler)
        return;
    // The template is replaced, not removed: data with the invalid ID goes through the handler's
    // normal path, together with the actor's current tags.
    Kovo_Gamescene_AnimTemplateData xInvalid;
    xInvalid.m_uTemplateID = ZT_ClientEntity_Actor_Create_Local::kuInvalidAnimTemplate;
    Tolva_MetaTag_Query xContext;
    FetchCurrentMetaTagContext(xContext);
    pxHandler->HandleData(xContext, xInvalid);
}
