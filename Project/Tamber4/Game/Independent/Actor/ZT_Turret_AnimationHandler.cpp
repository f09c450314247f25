/*
 * Poses a turret from two aim values and plays its idle, mount and dismount clips. Construction
 * reads the clip hashes from the turret's blueprint; SetupGroupsAndIdle then builds an idle group
 * and two aim groups on the current item's animation, and until it has succeeded Update does
 * nothing. Each Update writes the aim values into their controllers, fades the down/up group and
 * follows the mount and dismount clips. Groups and controllers are remembered by ID and looked up
 * again at each use, with 0 standing for none, so one that has disappeared is noticed rather than
 * followed through an old pointer.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Turret_AnimationHandler.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Skin_Instance.h"

#include <algorithm>
#include <cmath>
#include <new>

// Changing one of these constants or its parameter name alone stops the build, instead of making
// the blueprint lookup miss at run time.
static_assert(ZT_Turret_AnimationHandler::kuIdleParameter == Tolva_GetHashID("Unmounted_Idle"));
static_assert(ZT_Turret_AnimationHandler::kuMountParameter == Tolva_GetHashID("Mount"));
static_assert(ZT_Turret_AnimationHandler::kuDismountParameter == Tolva_GetHashID("Dismount"));

namespace ZT_Turret_AnimationHandler_Local
{
namespace
{
using Animation = Tolva_AnimationController_Animation;
using Tween = Tolva_AnimationBlend_Tween;

constexpr unsigned int kuGroupFlags = 0x10005;
constexpr unsigned int kuIdleGroupKeepStore = 0x20000;
constexpr unsigned int kuIdleFlags = 0x1000D;
constexpr unsigned int kuIdlePriority = 0x14000;
constexpr unsigned int kuDownUpGroupPriority = 0x2000;
constexpr unsigned int kuDownUpFlags = 13;
constexpr unsigned int kuDownUpPriority = 0x6000;
constexpr unsigned int kuRightLeftGroupPriority = 0x2800;
constexpr unsigned int kuRightLeftFlags = 5;
constexpr unsigned int kuRightLeftPriority = 0x14000;
constexpr unsigned int kuMountFlags = 7;
constexpr unsigned int kuDismountFlags = 13;
constexpr unsigned int kuUnmountedPriority = 0x8000;
constexpr float kfTweenTime = 0.2f;
constexpr float kfSnap = 0.000001f;
constexpr float kfDismountHandBack = 0.5f;

// The mount and the idle's return: in and out over 0.2 s, full weight.
Tolva_AnimationBlend* NewSecondaryBlend()
{
    // Null when memory runs out; PlayUnmountedAnimation accepts that and plays nothing.
    return new (std::nothrow)
        Tolva_AnimationBlend_Secondary(Tween::kuTweenPlayOnTweenIn | Tween::kuTweenEarlyTweenOut, kfTweenTime, kfTweenTime, 1.0f, 0.0f);
}

// One step of the drift back to rest; snaps once the step is tiny.
float Drift(float fValue, float fKeep, float fPull)
{
    float const fNext = fKeep * fValue + fPull;
    return std::fabs(fNext - fValue) < kfSnap ? ZT_Turret_AnimationHandler::kfLevel : fNext;
}
} // namespace
} // namespace ZT_Turret_AnimationHandler_Local

// Initialise already calls into the turret, so its render instance and blueprint hashes must be
// available by now. The handler keeps the reference, so the turret has to outlive it.
ZT_Turret_AnimationHandler::ZT_Turret_AnimationHandler(ZT_Turret_AnimationOwner& rxTurret) : m_rxTurret(rxTurret) { Initialise(); }

ZT_Turret_AnimationHandler::~ZT_Turret_AnimationHandler() = default;

void ZT_Turret_AnimationHandler::Initialise()
{
    Tolva_Skin_Instance& rxInstance = m_rxTurret.GetRenderInstance();
    m_uSkinHash = rxInstance.GetSkinHashID();
    // The new animation goes to the render instance and the handler keeps no pointer to it;
    // m_pxAnimation is fetched separately in SetupGroupsAndIdle.
    if (Tolva_Animation* const pxTurretAnimation = new (std::nothrow) Tolva_Animation(m_uSkinHash))
        rxInstance.SetAnimationPointer(pxTurretAnimation);
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(m_rxTurret.GetBlueprintType(), m_rxTurret.GetBlueprintHash());
    if (!pxBlueprint)
        return;
    m_uDownUpAnimation = pxBlueprint->GetParameterAsHash(kuDownUpParameter, 0);
    m_uRightLeftAnimation = pxBlueprint->GetParameterAsHash(kuRightLeftParameter, 0);
    m_uIdleAnimation = pxBlueprint->GetParameterAsHash(kuIdleParameter, 0);
    m_uMountAnimation = pxBlueprint->GetParameterAsHash(kuMountParameter, 0);
    m_uDismountAnimation = pxBlueprint->GetParameterAsHash(kuDismountParameter, 0);
}

void ZT_Turret_AnimationHandler::SetupGroupsAndIdle()
{
    using namespace ZT_Turret_AnimationHandler_Local;
    // The item's animation may not be there yet. In that case nothing has been changed, and the
    // call can be repeated later.
    if (!m_pxAnimation)
    {
        m_pxAnimation = m_rxTurret.GetCurrentItemAnimation();
        if (!m_pxAnimation)
            return;
        m_pxAnimation->SetOwnerGuid(m_rxTurret.GetGuid());
    }
    // Each group ID goes in as a request and comes back as the ID actually given, or as 0 on
    // failure, so it is set afresh before every setup.
    m_uIdleGroupID = kuIdleGroupRequest;
    SetupGroupAndAnim({m_uIdleAnimation, 0, kuIdlePriority, kuIdleFlags, 0.0f}, m_uIdleGroupID, m_uIdleControllerID);
    Tolva_Animation_ControllerData& rxData = m_pxAnimation->GetControllerData();
    if (Tolva_AnimationController_Group* const pxIdle = rxData.FindControllerGroup(m_uIdleGroupID))
        pxIdle->SetControllerFlags(pxIdle->GetControllerFlags() | kuIdleGroupKeepStore);
    m_uDownUpGroupID = kuAimGroupRequest;
    SetupGroupAndAnim({m_uDownUpAnimation, kuDownUpGroupPriority, kuDownUpPriority, kuDownUpFlags, m_fDownUpParametric},
                      m_uDownUpGroupID, m_uDownUpControllerID);
    m_uRightLeftGroupID = kuAimGroupRequest;
    SetupGroupAndAnim({m_uRightLeftAnimation, kuRightLeftGroupPriority, kuRightLeftPriority, kuRightLeftFlags, m_fRightLeftParametric},
                      m_uRightLeftGroupID, m_uRightLeftControllerID);
}

// Creates a group and one animation in it. A controller ID that still finds a controller is kept,
// so repeating the setup does not start a second animation. A failure at the controller stage
// leaves the group in place.
void ZT_Turret_AnimationHandler::SetupGroupAndAnim(GroupRequest const& rxRequest, unsigned int& ruGroupID, unsigned int& ruControllerID)
{
    using namespace ZT_Turret_AnimationHandler_Local;
    if (ruGroupID == 0 || !m_pxAnimation)
        return;
    Tolva_Animation_ControllerData& rxData = m_pxAnimation->GetControllerData();
    Tolva_AnimationBlend* const pxGroupBlend = new (std::nothrow) Tolva_AnimationBlend(1.0f);
    if (!pxGroupBlend)
        return;
    Tolva_AnimationController_Group* const pxGroup =
        rxData.CreateControllerGroup(ruGroupID, kuGroupFlags, rxRequest.uGroupPriority, pxGroupBlend, nullptr, m_pxAnimation);
    if (!pxGroup)
    {
        // The group was not created, so the blend still belongs to this function and has to be
        // freed here. The tween below is treated the same way.
        delete pxGroupBlend;
        ruGroupID = 0;
        return;
    }
    ruGroupID = pxGroup->GetID();
    if (ruControllerID != 0 && rxData.FindController(ruControllerID))
        return;
    Tolva_AnimationBlend_Tween* const pxTween = new (std::nothrow) Tween(kfTweenTime, false);
    if (!pxTween)
        return;
    pxTween->SetBlendFlags(pxTween->GetBlendFlags() | Tolva_AnimationBlend::kuFlagAdditive);
    Animation* const pxController = rxData.CreateControllerAnimation(rxRequest.uAnimationFlags, rxRequest.uAnimationPriority,
                                                                     rxRequest.uAnimationHash, pxTween, pxGroup, m_pxAnimation);
    if (!pxController)
    {
        delete pxTween;
        ruControllerID = 0;
        return;
    }
    ruControllerID = pxController->GetID();
    // A positive value poses the clip at that point and marks it finished, so it is held there and
    // Update can move it through the timer. The idle passes 0 and skips this.
    if (rxRequest.fParametric > 0.0f)
    {
        pxController->SetParametricTimer(rxRequest.fParametric, false);
        pxController->ChangeState(Animation::STATE_FINISHED);
    }
}

// Takes over pxBlend in every case: it goes to the new controller or is deleted here, so the
// caller must not use it again. A null blend counts as a failure. Returns the controller's ID, or
// 0 when nothing plays.
unsigned int ZT_Turret_AnimationHandler::PlayUnmountedAnimation(unsigned int uFlags, unsigned int uPriority, unsigned int uHash,
                                                                Tolva_AnimationBlend* pxBlend)
{
    using namespace ZT_Turret_AnimationHandler_Local;
    Tolva_Animation_ControllerData* const pxData = m_pxAnimation ? &m_pxAnimation->GetControllerData() : nullptr;
    Tolva_AnimationController_Group* const pxIdle = pxData ? pxData->FindControllerGroup(m_uIdleGroupID) : nullptr;
    Animation* const pxController =
        pxIdle && pxBlend ? pxData->CreateControllerAnimation(uFlags, uPriority, uHash, pxBlend, pxIdle, m_pxAnimation) : nullptr;
    if (!pxController)
    {
        delete pxBlend;
        return 0;
    }
    if (pxController->GetClip())
    {
        pxController->ChangeState(Animation::STATE_PLAYING);
        return pxController->GetID();
    }
    // A controller without a clip would have nothing to play, so it is removed again. The blend
    // was handed to it at creation and is not deleted separately.
    pxData->DestroyController(pxController->GetID());
    return 0;
}

void ZT_Turret_AnimationHandler::PlayMountAnim()
{
    using namespace ZT_Turret_AnimationHandler_Local;
    // The down/up aim goes straight to level instead of drifting there, while right/left keeps its
    // value.
    m_fDownUpParametric = kfLevel;
    m_uMountControllerID = PlayUnmountedAnimation(kuMountFlags, kuUnmountedPriority, m_uMountAnimation, NewSecondaryBlend());
}

void ZT_Turret_AnimationHandler::PlayDismountAnim()
{
    using namespace ZT_Turret_AnimationHandler_Local;
    m_uDismountControllerID = PlayUnmountedAnimation(kuDismountFlags, kuUnmountedPriority, m_uDismountAnimation,
                                                     new (std::nothrow) Tween(kfTweenTime, false));
}

// The deviation is signed and is 0 at kfLevel. With a level of 0.5 and a maximum angle of 60, a
// value of 0.75 gives 15 and a value of 0 gives -30, so the angle spans the whole sweep and not
// one side of it.
float ZT_Turret_AnimationHandler::GetRLEulerDeviation() const
{
    return (m_fRightLeftParametric - kfLevel) * m_rxTurret.GetMaxHorizontalAngleAsAnimated();
}

float ZT_Turret_AnimationHandler::GetDUEulerDeviation() const
{
    return (m_fDownUpParametric - kfLevel) * m_rxTurret.GetMaxVerticalAngleAsAnimated();
}

// Tells Update whether there is a pose to write. With a user on the turret the aim values are left
// alone. The call that snaps down/up to level still returns true, so that last value reaches the
// controller before the updates stop.
bool ZT_Turret_AnimationHandler::ReturnToRest()
{
    using namespace ZT_Turret_AnimationHandler_Local;
    if (m_rxTurret.GetUserGuid() != kuNobody)
        return true;
    if (m_fDownUpParametric == kfLevel)
        return false;
    m_fDownUpParametric = Drift(m_fDownUpParametric, 0.9f, 0.05f);
    if (m_fRightLeftParametric != kfLevel)
        m_fRightLeftParametric = Drift(m_fRightLeftParametric, 0.97f, 0.015f);
    return true;
}

// While the user is mounting, the down/up aim loses weight; otherwise it regains it. The clamps
// keep the weight in [0, 1]: with a step of 0.1, a weight of 0.05 falls to 0 and one of 0.95 rises
// to 1. The animation must be set, which Update checks before calling.
void ZT_Turret_AnimationHandler::FadeDownUpGroup()
{
    Tolva_AnimationController_Group* const pxGroup = m_pxAnimation->GetControllerData().FindControllerGroup(m_uDownUpGroupID);
    Tolva_AnimationBlend* const pxBlend = pxGroup ? pxGroup->GetPreviousBlend() : nullptr;
    if (!pxBlend)
        return;
    float const fStep = kfAimFadeRate * Tolva_Timers::GetFrameTime();
    float const fWeight = pxBlend->GetWeight();
    pxBlend->SetWeight(m_rxTurret.IsUserMounting() ? std::max(fWeight - fStep, 0.0f) : std::min(fWeight + fStep, 1.0f));
}

void ZT_Turret_AnimationHandler::UpdateMountAndDismount()
{
    using namespace ZT_Turret_AnimationHandler_Local;
    Tolva_Animation_ControllerData& rxData = m_pxAnimation->GetControllerData();
    if (m_uMountControllerID != 0)
    {
        Animation const* const pxMount = rxData.FindController(m_uMountControllerID);
        if (!pxMount || pxMount->IsFinished())
            m_uMountControllerID = 0;
    }
    if (m_uDismountControllerID != 0)
    {
        Animation const* const pxDismount = rxData.FindController(m_uDismountControllerID);
        // The idle is started again once the dismount is past its midpoint, so that it blends in
        // over the rest of the clip. A dismount controller that has vanished takes the same path,
        // or the idle would not come back.
        if (!pxDismount || pxDismount->GetParametricTimer() > kfDismountHandBack)
        {
            // Clearing the ID makes this happen once per dismount; otherwise each later update
            // would start another idle.
            m_uDismountControllerID = 0;
            m_uIdleControllerID = PlayUnmountedAnimation(kuIdleFlags, kuUnmountedPriority, m_uIdleAnimation, NewSecondaryBlend());
        }
    }
}

void ZT_Turret_AnimationHandler::Update()
{
    // ReturnToRest runs before the timers are written, so the controllers receive this frame's
    // drifted values. When it returns false, the fade and the mount and dismount handling are
    // skipped as well.
    if (!m_pxAnimation || !ReturnToRest())
        return;
    Tolva_Animation_ControllerData& rxData = m_pxAnimation->GetControllerData();
    if (Tolva_AnimationController_Animation* const pxRightLeft = rxData.FindController(m_uRightLeftControllerID))
        pxRightLeft->SetParametricTimer(m_fRightLeftParametric, false);
    if (Tolva_AnimationController_Animation* const pxDownUp = rxData.FindController(m_uDownUpControllerID))
        pxDownUp->SetParametricTimer(m_fDownUpParametric, false);
    FadeDownUpGroup();
    UpdateMountAndDismount();
}
