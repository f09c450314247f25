// Marker prediction: a clip played once, held at a parametric time, on a
// temporary copy of the actor's animation placed where the actor stands, and
// the marker read from its posed bones. Moves and melee alignment ask where
// a marker (a hand, a blade) will be before they play the clip for real.
#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"

#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace ZT_Vertebrate_AnimationHandler_Prediction_Local
{
namespace
{
// Above every layer the copied tree holds: the clip alone poses the bones it
// has tracks for.
constexpr unsigned int kuPredictionOrderKey = 0xFFFFFFFFu;
} // namespace
} // namespace ZT_Vertebrate_AnimationHandler_Prediction_Local

// The actor's own animation is only read: posing happens on a copy owned by a unique_ptr, so each
// return path frees it.
bool ZT_Vertebrate_AnimationHandler::PredictMarkerLocationAtParametricTime(unsigned int uAnimationHash, unsigned int uMarkerHash, float fTime,
                                                                           Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation,
                                                                           bool bKeepOrientation) const
{
    using namespace ZT_Vertebrate_AnimationHandler_Prediction_Local;
    // Written before the first test that can fail, so the early returns already leave the start
    // pose in the outputs.
    rxPosition = m_rxActor.GetCurrentPosition();
    rxOrientation = m_rxActor.GetCurrentOrientation();
    if (!bKeepOrientation && m_pxBodyRig)
    {
        Tolva_Vector_3 const& rxAim = m_pxBodyRig->GetAimDirection();
        Tolva_Vector_3 const xFlat(rxAim.x, 0.0f, rxAim.z);
        // The limit is on the squared length, so it means a horizontal length of 0.0001. An aim of
        // (0, -1, 0) flattens to zero, has no heading to give, and leaves the actor's own facing
        // in place.
        if (std::isfinite(xFlat.x) && std::isfinite(xFlat.z) && xFlat.MagnitudeSqd() > 1e-8f)
            Tolva_Maths::OrientationFromDirection(rxOrientation, xFlat);
    }
    Tolva_Animation const* const pxSource = GetAnimation();
    if (!pxSource || !pxSource->GetSkin() || uMarkerHash == 0 || !Tolva_Animation_System::GetAnim(uAnimationHash))
        return false;
    std::unique_ptr<Tolva_Animation> const pxPrediction(new (std::nothrow) Tolva_Animation(pxSource));
    if (!pxPrediction || !pxPrediction->GetSkin())
        return false;
    // The copy must be placed before it is posed, as the marker is read in world space further
    // down.
    pxPrediction->SetPositionAndOrientation(rxPosition, rxOrientation);
    // Held by a bare pointer because the clip's controller takes it over on success; only when no
    // controller is made must it be deleted here.
    Tolva_AnimationBlend* const pxBlend = new (std::nothrow) Tolva_AnimationBlend(1.0f);
    if (!pxBlend)
        return false;
    Tolva_AnimationController_Animation* const pxClip = pxPrediction->GetControllerData().CreateControllerAnimation(
        Tolva_AnimationController::kuFlagActive, kuPredictionOrderKey, uAnimationHash, pxBlend, nullptr, pxPrediction.get());
    if (!pxClip)
    {
        delete pxBlend;
        return false;
    }
    // Held at the time asked: the one update poses it there.
    pxClip->ChangeState(Tolva_AnimationController_Animation::STATE_STOPPED);
    // A time of 1.4 becomes 1 and -0.2 becomes 0. Values that are not finite become 0, even
    // positive infinity, since clamp alone would let NaN through.
    pxClip->SetParametricTimer(std::isfinite(fTime) ? std::clamp(fTime, 0.0f, 1.0f) : 0.0f, false);
    // A zero step lets the timers take effect without moving the clip on from the time just set.
    pxPrediction->UpdateTimers(0.0f, true);
    pxPrediction->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    // Read into locals, so a failed marker lookup cannot disturb the start pose already in the
    // outputs.
    Tolva_Vector_3 xMarker;
    Tolva_Matrix_3x3 xMarkerOrientation;
    if (!pxPrediction->GetMarkerLocationInWorldSpace(uMarkerHash, xMarker, xMarkerOrientation))
        return false;
    rxPosition = xMarker;
    rxOrientation = xMarkerOrientation;
    return true;
}

// Gives 0 both for a flag that starts with the clip and for one that cannot be found, so a caller
// cannot tell these apart from the result.
float ZT_Vertebrate_AnimationHandler::GetFlagStartTime(unsigned int uAnimationHash, int iFlagIndex)
{
    Tolva_Hierarchy_Anim const* const pxClip = Tolva_Animation_System::GetAnim(uAnimationHash);
    unsigned long long const uFlag = Tolva_Animation_System::ConvertIndexToAnimFlag(iFlagIndex);
    float fStart = 0.0f;
    // The literal 0 is returned on failure, whatever the failed lookup left in fStart.
    if (!pxClip || uFlag == 0 || !pxClip->GetPositionOfFlagStart(uFlag, fStart))
        return 0.0f;
    return fStart;
}

bool ZT_Vertebrate_AnimationHandler::PredictMarkerLocationAtAnimFlag(unsigned int uAnimationHash, unsigned int uMarkerHash, int iFlagIndex,
                                                                     Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation,
                                                                     bool bKeepOrientation) const
{
    // An unknown flag does not make this fail: the marker is then predicted at the start of the
    // clip. A clip that is not loaded does fail, in the call below.
    return PredictMarkerLocationAtParametricTime(uAnimationHash, uMarkerHash, GetFlagStartTime(uAnimationHash, iFlagIndex), rxPosition,
                                                 rxOrientation, bKeepOrientation);
}
