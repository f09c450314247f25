/*
 * Gives a human actor its animation and keeps its movement state, aiming state and lean up to
 * date. The constructor collects the skin hashes; Initialise turns them into an animation, sets it
 * up and passes it to the render instance. From then on m_pxAnimation is a borrowed pointer, so
 * the controller lookups go through GetAnimation, which checks it against the actor's current
 * animation. Those lookups also need the actor's layer handler, and give null when either is gone.
 */
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"

#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>
#include <new>

namespace ZT_Vertebrate_AnimationHandler_Local
{
namespace
{
ZT_Vertebrate_AnimationNeighbours s_xDefaultVertebrateNeighbours;
// Not owned: Set stores the bare pointer, so the object must live until Set replaces it or puts
// null back.
ZT_Vertebrate_AnimationNeighbours* s_pxVertebrateNeighbours = nullptr;

constexpr float kfRestingLeanWeight = 0.001f;
constexpr float kfMinTimeStep = 0.0001f;

bool SkinLoaded(unsigned int uHash) { return uHash != 0 && Tolva_Animation_System::GetSkin(uHash) != nullptr; }
} // namespace
} // namespace ZT_Vertebrate_AnimationHandler_Local

bool ZT_Vertebrate_AnimationNeighbours::HasCurrentItem(ZT_ClientEntity_Actor const& rxActor)
{
    return rxActor.GetEquipment(0).HasCurrentItem();
}

void ZT_Vertebrate_AnimationNeighbours::Set(ZT_Vertebrate_AnimationNeighbours* pxNeighbours)
{
    ZT_Vertebrate_AnimationHandler_Local::s_pxVertebrateNeighbours = pxNeighbours;
}

ZT_Vertebrate_AnimationNeighbours& ZT_Vertebrate_AnimationNeighbours::Get()
{
    using namespace ZT_Vertebrate_AnimationHandler_Local;
    return s_pxVertebrateNeighbours ? *s_pxVertebrateNeighbours : s_xDefaultVertebrateNeighbours;
}

ZT_Vertebrate_AnimationHandler::ZT_Vertebrate_AnimationHandler(ZT_ClientEntity_Actor& rxActor)
    : ZT_Actor_AnimationHandler(rxActor.GetGuid(), rxActor.IsPlayer()), m_rxActor(rxActor),
      m_pxBodyRig(ZT_Animation_BodyRig::Create(rxActor))
{
    // Only the body and second hashes are filled here. uReplacement and uFacialAnimation stay 0
    // unless a caller sets them through GetSkins before Initialise.
    if (ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::GetList().FindEntity(rxActor.GetGuid(), true))
    {
        m_xSkins.uBody = pxServer->GetSkinHash(0);
        m_xSkins.uSecond = pxServer->GetSkinHash(1);
    }
    else
    {
        // A joining machine has no server half: the create stream brought
        // the skins the host chose.
        m_xSkins.uBody = rxActor.GetCreateStreamSkinHash(0);
        m_xSkins.uSecond = rxActor.GetCreateStreamSkinHash(1);
    }
    // The skin the actor already shows (its create stream's) is its body skin.
    if (unsigned int const uShown = rxActor.GetRenderInstance().GetSkinHashID())
        m_xSkins.uBody = uShown;
}

// If the animation was never handed over, m_pxOwnedAnimation deletes it after this body has run,
// when the members are destroyed, so both users are already detached by then.
ZT_Vertebrate_AnimationHandler::~ZT_Vertebrate_AnimationHandler()
{
    // The facial handler and the IK solver point at the animation: they go
    // first. An animation handed over stays the render instance's.
    ShutdownIKSolver();
    DisableFacialAnimation();
}

void ZT_Vertebrate_AnimationHandler::UpdateSkin(ZT_Vertebrate_SkinHashes& rxSkins, bool bReducedAnimation)
{
    using namespace ZT_Vertebrate_AnimationHandler_Local;
    if (!m_pxAnimation)
    {
        unsigned int uSkin = rxSkins.uBody;
        // With a body hash that is 0 or not loaded, a loaded replacement is taken; with neither
        // loaded, the default hash is used without asking for its skin.
        if (!SkinLoaded(uSkin))
            uSkin = SkinLoaded(rxSkins.uReplacement) ? rxSkins.uReplacement : kuDefaultSkinHash;
        // The choice is written back so that the caller's hashes name the skin really in use; the
        // replacement is spent and cleared.
        rxSkins.uBody = uSkin;
        rxSkins.uReplacement = 0;
        // A failed allocation leaves m_pxAnimation null, so Initialise returns false and a later
        // UpdateSkin call tries again.
        m_pxOwnedAnimation.reset(new (std::nothrow) Tolva_Animation(uSkin));
        m_pxAnimation = m_pxOwnedAnimation.get();
        if (m_pxAnimation)
            m_pxAnimation->SetSkin(rxSkins.uSecond, 1);
    }
    if (Tolva_Animation* const pxAnimation = bReducedAnimation ? nullptr : GetAnimation())
        EnableFacialAnimation(rxSkins.uFacialAnimation, pxAnimation, false);
}

// Once the animation is handed over, the stored pointer may outlive it. It is therefore only
// compared with the actor's current animation, not followed, and a mismatch gives null.
Tolva_Animation* ZT_Vertebrate_AnimationHandler::GetAnimation() const
{
    if (m_pxOwnedAnimation || !m_pxAnimation)
        return m_pxAnimation;
    return m_rxActor.GetAnimation() == m_pxAnimation ? m_pxAnimation : nullptr;
}

bool ZT_Vertebrate_AnimationHandler::Initialise()
{
    UpdateSkin(m_xSkins, (m_rxActor.GetStateFlags() & kuStateReducedAnimation) != 0);
    if (!m_pxAnimation)
        return false;
    m_pxAnimation->SetOwnerGuid(m_rxActor.GetGuid());
    if (m_rxActor.IsPlayer())
        m_pxAnimation->SetRespectMaterialOverrides(false, true);
    // release gives up ownership without deleting, and m_pxAnimation keeps pointing at the same
    // object. The setup above is done first, so the render instance receives a configured
    // animation.
    if (m_pxOwnedAnimation)
        m_rxActor.GetRenderInstance().SetAnimationPointer(m_pxOwnedAnimation.release());
    // The solver is always set up afresh here.
    m_ucFlags |= kucFlagIKReinitPending;
    InitialiseIKSolver(GatherFacts(m_rxActor));
    // Cleared so that the first UpdateAnimationState does not set the solver up again, unless the
    // movement state has changed by then.
    m_ucFlags &= static_cast<unsigned char>(~kucFlagIKReinitPending);
    return true;
}

void ZT_Vertebrate_AnimationHandler::UpdateAnimationState(ZT_Actor_AnimationFacts const& rxFacts)
{
    int const iNewState = GetNewMovementState(rxFacts);
    if (iNewState != m_iMovementState || (m_ucFlags & kucFlagIKReinitPending))
    {
        if (!rxFacts.bVaultingMantlingOrClimbing)
            InitialiseIKSolver(rxFacts);
        // Also cleared when the setup was skipped for a vaulting, mantling or climbing actor; the
        // next setup then comes with another movement state change or a new request.
        m_ucFlags &= static_cast<unsigned char>(~kucFlagIKReinitPending);
    }
    bool const bNoItem = !ZT_Vertebrate_AnimationNeighbours::Get().HasCurrentItem(m_rxActor);
    // Stored before the aiming calls below, so whatever they read from m_iMovementState is already
    // this update's value.
    m_iMovementState = iNewState;
    // A change in the hands overrides CanUpdateAnimationState. Dropping the item makes bNoItem
    // true while m_bHadNoItem is still false, so the aiming state is refreshed at once. As
    // m_bHadNoItem starts false, empty hands also refresh it on the first update.
    if (bNoItem != m_bHadNoItem || CanUpdateAnimationState(rxFacts))
    {
        m_iAimingState = GetNewAimingState(rxFacts);
        m_bHadNoItem = bNoItem;
        m_ucFlags |= kucFlagAimingRefreshed;
    }
    else
        m_ucFlags &= static_cast<unsigned char>(~kucFlagAimingRefreshed);
}

void ZT_Vertebrate_AnimationHandler::UpdateMovementParametrics(ZT_Actor_AnimationFacts const&)
{
    using namespace ZT_Vertebrate_AnimationHandler_Local;
    m_rxActor.UpdateTargetMoveDirectionAngle();
    // A stopped actor that still leans goes on: banks of 0.3 and 0 add up to more than 0.001, so
    // the lean can still settle after the actor halts.
    if (m_rxActor.GetMovementSpeed() == 0 && m_xBanks.GetLeftBank() + m_xBanks.GetRightBank() <= kfRestingLeanWeight)
        return;
    // Written as a negated test so that a NaN step is turned away along with steps that are too
    // small.
    if (!(m_fTimeStep > kfMinTimeStep))
        return;
    Tolva_Vector_3 const& rxDirection = m_rxActor.GetTargetMoveDirection();
    Tolva_Vector_3 xVelocity;
    m_rxActor.GetCurrentVelocity(xVelocity);
    // atan2(x, z) measures the heading from +z towards +x: direction (0, 0, 1) gives 0 and (1, 0,
    // 0) gives pi/2, the same convention as GetYaw. The last argument is the squared speed.
    m_xBanks.UpdateParametrics(m_fTimeStep, m_rxActor.GetTargetMoveDirectionAngle(),
                               std::atan2(rxDirection.x, rxDirection.z), m_rxActor.GetCurrentOrientation(),
                               xVelocity.MagnitudeSqd());
}

// Elements 2, 5 and 8 are the x, y and z of the facing axis, so the usual yaw is atan2 of its x
// and z. A quarter turn towards +x has 1 in element 2 and 0 in element 8, giving pi/2.
float ZT_Vertebrate_AnimationHandler::GetYaw(Tolva_Matrix_3x3 const& rxM)
{
    // Facing straight down or up leaves x and z of that axis at zero, where atan2 says nothing
    // about heading. Here the second axis, which then lies flat, supplies the yaw.
    if (rxM[5] <= -1.0f)
        return std::atan2(rxM[1], rxM[7]);
    // For straight up the first axis is used: under a plain yaw it is (cos, 0, -sin), hence the
    // minus sign on element 6.
    if (rxM[5] >= 1.0f)
        return std::atan2(-rxM[6], rxM[0]);
    return std::atan2(rxM[2], rxM[8]);
}

// Takes the actor's present facing as the bank's heading, so that the next lean update does not
// start from an outdated one.
void ZT_Vertebrate_AnimationHandler::ResetMovementParametrics()
{
    m_xBanks.SetHeading(GetYaw(m_rxActor.GetCurrentOrientation()));
}

bool ZT_Vertebrate_AnimationHandler::IsRunning() const { return m_rxActor.GetMovementSpeed() > 1; }

Tolva_AnimationController* ZT_Vertebrate_AnimationHandler::FindLayerController(unsigned int uLayerHash) const
{
    Tolva_Animation_Layer_Handler const* const pxPrimary = m_rxActor.GetLayerHandler();
    Tolva_Animation* const pxAnimation = GetAnimation();
    if (!pxAnimation || !pxPrimary)
        return nullptr;
    // Hash 0 stands for the actor's primary handler itself, which is how GetFullbodyAnimController
    // asks for it; other hashes are looked up in its full-body data.
    Tolva_Animation_Layer_Handler const* const pxLayer =
        uLayerHash ? pxPrimary->GetFullBodyData().FindHandler(uLayerHash) : pxPrimary;
    if (!pxLayer)
        return nullptr;
    // A layer's controller is the group it plays its states in; the
    // animation keeps its groups apart from its clips' controllers.
    Tolva_Animation_ControllerData const& rxControllers = pxAnimation->GetControllerData();
    unsigned int const uID = pxLayer->GetLayerGroupID();
    if (Tolva_AnimationController* const pxGroup = rxControllers.FindControllerGroup(uID))
        return pxGroup;
    return rxControllers.FindControllerAnimation(uID);
}

Tolva_AnimationController* ZT_Vertebrate_AnimationHandler::GetRestAnimController() const
{
    return FindLayerController(kuRestLayerHash);
}

Tolva_AnimationController* ZT_Vertebrate_AnimationHandler::GetFullbodyAnimController() const
{
    return FindLayerController(0);
}

// On false, ruFlags is left untouched, so a caller must test the result before reading it.
bool ZT_Vertebrate_AnimationHandler::GetFootStepFlags(uint64_t& ruFlags) const
{
    Tolva_AnimationController const* const pxController = GetFullbodyAnimController();
    if (!pxController)
        return false;
    ruFlags = pxController->GetFlagsForLastFrame();
    return true;
}

// Sets kucFlagSuspended along with the states; ZT_Vertebrate_AnimationStatus::RecreateStatus calls
// this after rebuilding the controllers.
void ZT_Vertebrate_AnimationHandler::RestoreStates(int iMovementState, int iAimingState)
{
    m_iMovementState = iMovementState;
    m_iAimingState = iAimingState;
    m_ucFlags |= kucFlagSuspended;
}
