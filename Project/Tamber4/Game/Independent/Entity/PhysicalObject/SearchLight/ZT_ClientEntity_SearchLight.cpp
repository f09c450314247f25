/*
 * Runs the client's side of a search light: a lamp that turns towards a direction sent in update
 * messages and can be shot out. Each update message feeds a direction to the interpolator; Update
 * reads the smoothed direction back, turns it into yaw and pitch in the light's own frame, and
 * sets the position of one animation clip for each. The clips need the controller groups that
 * PostCreateInitialise sets up. The destroyed flag comes from the create data or the shot-out
 * message, and it picks the lamp attachment's state and stops further damage.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ClientEntity_SearchLight.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_Message_SearchLight_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace ZT_ClientEntity_SearchLight_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

// The lights by guid, made on first use. The constructor adds to it and the destructor erases from
// it, and Find looks nowhere else.
Tolva_EntityHashTable<ZT_ClientEntity_SearchLight>& Lights()
{
    // Never destroyed: entities may outlive the statics of this file.
    static Tolva_EntityHashTable<ZT_ClientEntity_SearchLight>* const s_pxList = new Tolva_EntityHashTable<ZT_ClientEntity_SearchLight>(8);
    return *s_pxList;
}

bool IsNumber(Tolva_Vector_3 const& v) { return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z); }
// A NaN fails both comparisons and comes back unchanged, so ParametricPosition tests its angle
// before calling this.
float Clamp(float f, float fLow, float fHigh) { return f < fLow ? fLow : (f > fHigh ? fHigh : f); }
} // namespace
} // namespace ZT_ClientEntity_SearchLight_Local

ZT_ClientEntity_SearchLight::ZT_ClientEntity_SearchLight(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid)
{
    SetBlueprint(ZT_ServerEntity_SearchLight::kuBlueprintType, ZT_ServerEntity_SearchLight::kuBlueprintHash);
    ZT_ClientEntity_SearchLight_Local::Lights().AddEntity(this);
}

ZT_ClientEntity_SearchLight::~ZT_ClientEntity_SearchLight() { ZT_ClientEntity_SearchLight_Local::Lights().InternalErase(GetGuid(), this); }

// Accepts just the create message that carries a payload, and gives null for anything else or when
// memory runs out. The payload goes through HandleMessage, whose answer is not looked at: the
// light is returned either way.
Tolva_Entity* ZT_ClientEntity_SearchLight::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    ZT_ClientEntity_SearchLight* const pxLight = new (std::nothrow) ZT_ClientEntity_SearchLight(pxMessage->uEntityGuid);
    if (pxLight)
        pxLight->HandleMessage(pxMessage);
    return pxLight;
}

ZT_ClientEntity_SearchLight* ZT_ClientEntity_SearchLight::Find(unsigned int uGuid)
{
    return ZT_ClientEntity_SearchLight_Local::Lights().FindEntity(uGuid, true);
}

// The data is a byte count, that many bytes of bit-packed physical object state, then the
// destroyed bool. Everything is read into locals first, so data cut short changes nothing on the
// light.
bool ZT_ClientEntity_SearchLight::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uPhysicalObjectBytes = 0;
    std::vector<unsigned char> aucPhysicalObject;
    bool bDestroyed = false;
    // The count is checked against what the stream still holds before the buffer is sized by it,
    // so a corrupt count does not lead to a huge allocation.
    bool bRead = xIn.Read(uPhysicalObjectBytes) && xIn.HasRoomFor(uPhysicalObjectBytes, 1);
    if (bRead)
    {
        aucPhysicalObject.resize(uPhysicalObjectBytes);
        bRead = xIn.ReadBytes(aucPhysicalObject.data(), uPhysicalObjectBytes) && xIn.ReadBool(bDestroyed);
    }
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Search light %u: create data cut short; light unchanged\n", GetGuid());
        return false;
    }
    // A count of 0 means no physical object state was sent: the base class is skipped and the
    // destroyed flag is still taken.
    if (uPhysicalObjectBytes != 0)
    {
        Tolva_BitUnpacker xUnpacker(aucPhysicalObject.data(), uPhysicalObjectBytes);
        if (!ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime))
            return false;
    }
    // Set last, so a failed base read leaves the flag alone. AddLampAttachment reads it to choose
    // between the broken and the working lamp.
    m_bDestroyed = bDestroyed;
    return true;
}

// Takes radians. Each limit is held between 0 and its range, so a range of 90 degrees with a limit
// of 120 travels 90. A range of 0 or less gives a limit of 0, and ParametricPosition then keeps
// the lamp centred.
void ZT_ClientEntity_SearchLight::SetTravel(float fYawRange, float fYawLimit, float fPitchRange, float fPitchLimit)
{
    using ZT_ClientEntity_SearchLight_Local::Clamp;
    m_fYawRange = fYawRange;
    m_fPitchRange = fPitchRange;
    m_fYawTravelLimit = Clamp(fYawLimit, 0.0f, fYawRange > 0.0f ? fYawRange : 0.0f);
    m_fPitchTravelLimit = Clamp(fPitchLimit, 0.0f, fPitchRange > 0.0f ? fPitchRange : 0.0f);
}

void ZT_ClientEntity_SearchLight::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    using ZT_ClientEntity_SearchLight_Local::kfDegreesToRadians;
    float const fYawRange = rxBlueprint.GetParameterAsFloat(kuParamYawRange, kfDefaultYawRangeDegrees);
    float const fPitchRange = rxBlueprint.GetParameterAsFloat(kuParamPitchRange, kfDefaultPitchRangeDegrees);
    // A blueprint that gives no limit gets the range itself, which lets the lamp use its full
    // travel.
    float const fYawLimit = rxBlueprint.GetParameterAsFloat(kuParamYawTravelLimit, fYawRange);
    float const fPitchLimit = rxBlueprint.GetParameterAsFloat(kuParamPitchTravelLimit, fPitchRange);
    // The blueprint holds degrees; the stored values are radians to match what asin and atan2
    // return in UpdateLampMovement.
    SetTravel(fYawRange * kfDegreesToRadians, fYawLimit * kfDegreesToRadians, fPitchRange * kfDegreesToRadians,
              fPitchLimit * kfDegreesToRadians);
    m_fConeAngle = rxBlueprint.GetParameterAsFloat(kuParamConeAngle, kfDefaultConeDegrees) * kfDegreesToRadians;
}

void ZT_ClientEntity_SearchLight::PostCreateInitialise()
{
    ZT_ClientEntity_PhysicalObject::PostCreateInitialise();
    CreateLampModel();
    // The aim starts along the light's own forward axis. That is yaw 0 and pitch 0, so both clips
    // sit at their midpoint, 0.5, until another direction is set.
    Tolva_Vector_3 const xForward = GetCurrentOrientation().GetColumn(2);
    if (ZT_ClientEntity_SearchLight_Local::IsNumber(xForward))
        ResetPointAtDirection(xForward);
    AddLampAttachment();
    SetUpMovementGroups();
}

// -- The lamp ---------------------------------------------------------------------

void ZT_ClientEntity_SearchLight::CreateLampModel()
{
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ServerEntity_SearchLight::kuBlueprintType, ZT_ServerEntity_SearchLight::kuBlueprintHash);
    // A missing blueprint and a missing skin parameter both end as 0, and the render instance is
    // then left as it is.
    unsigned int const uSkin = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamSkin, 0) : 0u;
    if (uSkin != 0)
        GetRenderInstance().SetSkinAndAnimID(uSkin, 0, 0, 0.0f, GetCurrentPosition(), GetCurrentOrientation());
}

// kuLampAttachment does two jobs here: it is the blueprint parameter that names the lamp's own
// blueprint, and the id under which the attachment is kept in the manager.
void ZT_ClientEntity_SearchLight::AddLampAttachment()
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    unsigned int const uName = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuLampAttachment, 0) : 0u;
    Tolva_Blueprint const* const pxLamp =
        uName ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ServerEntity_SearchLight::kuBlueprintType, uName) : nullptr;
    if (!pxLamp)
        return;
    Tolva_PhysicalObject_AttachmentManager* pxManager = GetAttachmentManager();
    if (!pxManager)
        pxManager = CreateAttachmentManager();
    // An attachment already present is kept, so a second call neither adds another lamp nor resets
    // its state.
    if (!pxManager || pxManager->DoesAttachmentExist(kuLampAttachment))
        return;
    if (pxManager->AddAttachment(pxLamp, kuLampAttachment, pxLamp->GetParameterAsHash(kuParamLampMarker, 0), 0) != 0)
        SetContainerAttachmentState(kuLampAttachment, m_bDestroyed ? kuStateBroken : kuStateWorking);
}

// Finds the state in two steps: this light's blueprint names the attachment's blueprint under
// uAttachment, and that one gives the state's hash under uStateParameter. False when either step
// finds nothing, when there is no manager, or when the manager refuses the change.
bool ZT_ClientEntity_SearchLight::SetContainerAttachmentState(unsigned int uAttachment, unsigned int uStateParameter)
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    unsigned int const uName = pxBlueprint ? pxBlueprint->GetParameterAsHash(uAttachment, 0) : 0u;
    Tolva_Blueprint const* const pxNamed =
        uName ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ServerEntity_SearchLight::kuBlueprintType, uName) : nullptr;
    unsigned int const uState = pxNamed ? pxNamed->GetParameterAsHash(uStateParameter, 0) : 0u;
    Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager();
    return uState != 0 && pxManager && pxManager->ChangeAttachmentState(uAttachment, uState, 0);
}

// Can be called again: groups and a base controller that already exist are left alone.
// DriveParametric creates no controller for a group that is missing.
void ZT_ClientEntity_SearchLight::SetUpMovementGroups()
{
    using Tween = Tolva_AnimationBlend_Tween;
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxAnimation)
        return;
    Tolva_Animation_ControllerData& rxData = pxAnimation->GetControllerData();
    struct Group
    {
        unsigned int uID, uOrder;
    };
    for (Group const& rxGroup : {Group{kuYawGroup, kuYawGroupOrder}, Group{kuPitchGroup, kuPitchGroupOrder}})
    {
        if (rxData.FindControllerGroup(rxGroup.uID))
            continue;
        Tolva_AnimationBlend* const pxBlend = new (std::nothrow) Tolva_AnimationBlend(1.0f);
        // The blend is deleted here just when no group was created to take it; after a success it
        // must not be deleted.
        if (pxBlend && !rxData.CreateControllerGroup(rxGroup.uID, Tolva_AnimationController::kuFlagActive, rxGroup.uOrder, pxBlend, nullptr,
                                                     pxAnimation))
            delete pxBlend;
    }
    // The id alone is not enough: the controller it names may be gone from the data, and a new one
    // is then created.
    if (m_uBaseController != 0 && rxData.FindController(m_uBaseController))
        return;
    Tween* const pxTween = new (std::nothrow) Tween(kfLampTween, false);
    Tolva_AnimationController_Animation* const pxBase =
        pxTween ? rxData.CreateControllerAnimation(Tolva_AnimationController::kuFlagActive, 0, kuBaseAnimation, pxTween, nullptr, pxAnimation)
                : nullptr;
    if (!pxBase)
    {
        // Reached with a null tween as well, when its allocation failed; deleting null does
        // nothing.
        delete pxTween;
        return;
    }
    pxBase->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
    m_uBaseController = pxBase->GetID();
}

// Moves one clip to fPosition. The first call creates the controller and stores its id in
// ruController; later calls find it by that id and just set its timer.
void ZT_ClientEntity_SearchLight::DriveParametric(unsigned int& ruController, unsigned int uGroup, unsigned int uClip, float fPosition)
{
    using Animation = Tolva_AnimationController_Animation;
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxAnimation)
        return;
    Tolva_Animation_ControllerData& rxData = pxAnimation->GetControllerData();
    if (ruController != 0)
    {
        if (Animation* const pxController = rxData.FindControllerAnimation(ruController))
        {
            pxController->SetParametricTimer(fPosition, false);
            return;
        }
        // The remembered controller no longer exists. The id is cleared, and a new controller is
        // created below in the same call.
        ruController = 0;
    }
    Tolva_AnimationController_Group* const pxGroup = rxData.FindControllerGroup(uGroup);
    // The tween is allocated only once the group is found. Without a group ruController stays 0,
    // and the next update tries again.
    Tolva_AnimationBlend_Tween* const pxTween = pxGroup ? new (std::nothrow) Tolva_AnimationBlend_Tween(kfLampTween, false) : nullptr;
    Animation* const pxController =
        pxTween ? rxData.CreateControllerAnimation(Tolva_AnimationController::kuFlagActive, 0, uClip, pxTween, pxGroup, pxAnimation) : nullptr;
    if (!pxController)
    {
        delete pxTween;
        return;
    }
    pxController->SetParametricTimer(fPosition, false);
    // Unlike the base clip, this one is not set playing: its position is the one given here on
    // each update.
    pxController->ChangeState(Animation::STATE_FINISHED);
    ruController = pxController->GetID();
}

bool ZT_ClientEntity_SearchLight::ShouldHandleDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool) const
{
    if (m_bDestroyed || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return false;
    // A source that cannot be found skips the allegiance test, so its damage can still count; a
    // known source of the light's own allegiance is refused.
    ZT_ClientEntity_PhysicalObject const* const pxAttacker = ZT_ClientEntity_PhysicalObject::Find(rxRequest.m_uSourceGuid);
    if (pxAttacker && pxAttacker->GetAllegianceID() == GetAllegianceID())
        return false;
    // Either sign is enough: the shooting attack type, or the lamp attachment given as the item
    // hit. The damage must also be above 0, which a NaN is not.
    bool const bShootingKind = rxRequest.m_ucAttackType == kucShootingAttack || rxRequest.m_uItemHash == kuLampAttachment;
    return bShootingKind && rxRequest.m_fDamage > 0.0f;
}

bool ZT_ClientEntity_SearchLight::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && pxMessage->usMsgID == kusMsgShotOut)
    {
        // The flag is set even if the lamp is not attached yet and the state change fails;
        // AddLampAttachment then starts it broken.
        m_bDestroyed = true;
        SetContainerAttachmentState(kuLampAttachment, kuStateBroken);
        return true;
    }
    // The update is taken here and not passed on, because this class's payload holds a direction
    // beside the physical part. It counts as handled even when ProcessSearchLightUpdate refuses
    // it.
    if (pxMessage && pxMessage->usMsgID == Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID)
    {
        ProcessSearchLightUpdate(*pxMessage);
        return true;
    }
    return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
}

void ZT_ClientEntity_SearchLight::ProcessSearchLightUpdate(Tolva_Message const& rxMessage)
{
    ZT_Message_SearchLight_ClientUpdate xUpdate;
    // A longer payload is accepted and its extra bytes are ignored; a shorter one is refused
    // whole, so neither the pose nor the direction changes.
    if (!rxMessage.pData || rxMessage.uDataSize < sizeof xUpdate)
    {
        Tolva_CommandConsole::Printf("Search light %u: client update of %u bytes refused (%u expected)\n", GetGuid(),
                                     rxMessage.pData ? rxMessage.uDataSize : 0u, static_cast<unsigned int>(sizeof xUpdate));
        return;
    }
    // The payload may lie anywhere in a receive buffer: copy it out.
    std::memcpy(static_cast<void*>(&xUpdate), rxMessage.pData, sizeof xUpdate);
    // Pose and direction are both stamped with the message's own time, which keeps the two in
    // step.
    ProcessClientUpdate(xUpdate.xPhysical, rxMessage.fTime, true);
    SetPointAtDirection(xUpdate.xDirection, rxMessage.fTime);
}

// -- Direction ------------------------------------------------------------------

void ZT_ClientEntity_SearchLight::GetPointAtDirection(Tolva_Vector_3& rxOut)
{
    rxOut = m_xInterpolator.GetCurrent(Tolva_Timers::GetFrameNumber(), Tolva_Timers::GetServerAbsoluteTime());
}

// A negative fTime stands for the current server time. The target direction changes only if the
// interpolator takes the sample, so a refused sample leaves both as they were.
void ZT_ClientEntity_SearchLight::SetPointAtDirection(Tolva_Vector_3 const& xDirection, float fTime)
{
    if (!ZT_ClientEntity_SearchLight_Local::IsNumber(xDirection))
        return;
    if (m_xInterpolator.AddSample(xDirection, fTime < 0.0f ? Tolva_Timers::GetServerAbsoluteTime() : fTime))
        m_xTargetDirection = xDirection;
}

// Restarts the interpolator at xDirection instead of adding a sample to it, and the target follows
// without condition. A NaN changes neither.
void ZT_ClientEntity_SearchLight::ResetPointAtDirection(Tolva_Vector_3 const& xDirection)
{
    if (!ZT_ClientEntity_SearchLight_Local::IsNumber(xDirection))
        return;
    m_xInterpolator.ResetTo(xDirection, Tolva_Timers::GetServerAbsoluteTime());
    m_xTargetDirection = xDirection;
}

// Maps an angle to a clip position, with 0.5 as straight ahead and positive angles below it. The
// limit is the whole travel, half to each side: with a range of 90 degrees and a limit of 60, an
// angle of 45 is held to 30 and gives 0.5 - 30 / 90 = 0.17, and -45 gives 0.83. SetTravel keeps
// the limit within the range, so the result stays within 0 to 1.
float ZT_ClientEntity_SearchLight::ParametricPosition(float fAngle, float fTravelLimit, float fRange)
{
    // A range of 0 would divide by 0: the lamp then does not travel.
    if (!(fRange > 0.0f) || std::isnan(fAngle))
        return 0.5f;
    float const fHalf = (fTravelLimit > 0.0f ? fTravelLimit : 0.0f) * 0.5f;
    return 0.5f - ZT_ClientEntity_SearchLight_Local::Clamp(fAngle, -fHalf, fHalf) / fRange;
}

void ZT_ClientEntity_SearchLight::UpdateLampMovement()
{
    Tolva_Vector_3 xDirection;
    GetPointAtDirection(xDirection);
    Tolva_Matrix_3x3 const& rxM = GetCurrentOrientation();
    // The dot products with the three axes bring the world direction into the light's frame, so
    // the angles are relative to how the light itself is turned.
    Tolva_Vector_3 const xLocal(rxM.GetColumn(0).Dot(xDirection), rxM.GetColumn(1).Dot(xDirection), rxM.GetColumn(2).Dot(xDirection));
    // Rounding can take a unit vector's component just past 1, where asin would return NaN.
    float const fPitch = std::asin(ZT_ClientEntity_SearchLight_Local::Clamp(xLocal.y, -1.0f, 1.0f));
    // Straight ahead (0, 0, 1) gives 0 and local +X gives +90 degrees.
    float const fYaw = std::atan2(xLocal.x, xLocal.z);
    m_fYawParametric = ParametricPosition(fYaw, m_fYawTravelLimit, m_fYawRange);
    m_fPitchParametric = ParametricPosition(fPitch, m_fPitchTravelLimit, m_fPitchRange);
    DriveParametric(m_uYawController, kuYawGroup, kuYawAnimation, m_fYawParametric);
    DriveParametric(m_uPitchController, kuPitchGroup, kuPitchAnimation, m_fPitchParametric);
    // Comes after both timers are set, so that the bones forced this frame use the new positions.
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        pxAnimation->ForceUpdateBonesThisFrame();
}

void ZT_ClientEntity_SearchLight::Update()
{
    // The base class goes first, since UpdateLampMovement measures its angles against the current
    // orientation.
    ZT_ClientEntity_PhysicalObject::Update();
    UpdateLampMovement();
}
