/*
 * Serves the container meshes' animation calls by turning each one into work on a Tolva_Animation.
 * Create makes a model from a loaded skin and Destroy ends it; between the two, CreateController
 * starts a clip and returns an id, and the controller calls look that id up afresh through Find
 * instead of holding a pointer. An id that no longer finds a controller gets a neutral answer or
 * is ignored. The class adds no data of its own, so one shared object serves every mesh, and
 * Install must have published it before meshes can reach it.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerMeshModels.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"

#include <cmath>
#include <new>

namespace Tolva_ContainerMeshModels_Local
{
namespace
{
// A blend shorter than this switches at once (as a skin instance's does).
constexpr float kfImmediateBlend = 0.00001f;
// A controller's states as the mesh names them.
constexpr int kiWaiting = 1;
constexpr int kiPlaying = 2;

// Its address is what Install publishes and what Uninstall compares against, so there must be just
// one.
Tolva_ContainerMeshModels g_xModels;

// Id 0 means no controller and is answered without a search. CreateController returns 0 when it
// fails, so a mesh can pass that result straight to the other controller calls.
Tolva_AnimationController_Animation* Find(Tolva_Animation const& rxAnimation, unsigned int uID)
{
    return uID == 0 ? nullptr : rxAnimation.GetControllerData().FindControllerAnimation(uID);
}
} // namespace
} // namespace Tolva_ContainerMeshModels_Local

namespace CMM = Tolva_ContainerMeshModels_Local;

// Returns null when the hash is 0, the skin is not loaded or memory runs out. Otherwise the caller
// holds the model until it hands it to Destroy.
Tolva_Animation* Tolva_ContainerMeshModels::Create(unsigned int uSkinHash, unsigned int uOwnerGuid)
{
    if (uSkinHash == 0 || !Tolva_Animation_System::GetSkin(uSkinHash))
        return nullptr;
    Tolva_Animation* const pxAnimation = new (std::nothrow) Tolva_Animation(uSkinHash);
    if (!pxAnimation)
        return nullptr;
    // The new animation is asked for its skin again, so that a model without one is deleted here
    // and not handed out.
    if (!pxAnimation->GetSkin())
    {
        delete pxAnimation;
        return nullptr;
    }
    pxAnimation->SetOwnerGuid(uOwnerGuid);
    return pxAnimation;
}

void Tolva_ContainerMeshModels::Destroy(Tolva_Animation* pxAnimation)
{
    if (!pxAnimation)
        return;
    // A model drawn this frame may still be listed.
    Tolva_Animation_System::RemoveFromRenderList(pxAnimation);
    // The delete comes after the removal, since the render list would otherwise be left with a
    // pointer to freed memory.
    delete pxAnimation;
}

// The fourth parameter, the tween kind, is unnamed and has no effect: whatever the kind, the blend
// is a Tolva_AnimationBlend_Tween. The result is the controller's id, or 0 on failure.
unsigned int Tolva_ContainerMeshModels::CreateController(Tolva_Animation& rxAnimation, int iFlags, unsigned int uClipHash, int,
                                                         float fBlendTime)
{
    if (uClipHash == 0 || !rxAnimation.GetSkin())
        return 0;
    auto* const pxTween = new (std::nothrow) Tolva_AnimationBlend_Tween(0, fBlendTime, 0.0f, 1.0f, 0.0f);
    if (!pxTween)
        return 0;
    // A blend time of 0 falls under the limit and gets full weight at once; 0.25 does not, and
    // leaves the tween as it was constructed. The absolute value lets a tiny negative time count
    // as immediate too.
    if (std::fabs(fBlendTime) < CMM::kfImmediateBlend)
        pxTween->SetWeight(1.0f);
    Tolva_AnimationController_Animation* const pxController = rxAnimation.GetControllerData().CreateControllerAnimation(
        static_cast<unsigned int>(iFlags), 0, uClipHash, pxTween, nullptr, &rxAnimation);
    if (!pxController)
    {
        // With no controller to take the tween, it still belongs to this function. Once a
        // controller exists, the tween is not touched here again.
        delete pxTween;
        return 0;
    }
    return pxController->GetID();
}

bool Tolva_ContainerMeshModels::HasController(Tolva_Animation const& rxAnimation, unsigned int uID) const
{
    return CMM::Find(rxAnimation, uID) != nullptr;
}

// A missing controller reads as 0, the same as one at the start of its clip; HasController tells
// the two apart.
float Tolva_ContainerMeshModels::GetControllerTime(Tolva_Animation const& rxAnimation, unsigned int uID) const
{
    Tolva_AnimationController_Animation const* const pxController = CMM::Find(rxAnimation, uID);
    return pxController ? pxController->GetParametricTimer() : 0.0f;
}

void Tolva_ContainerMeshModels::SetControllerTime(Tolva_Animation& rxAnimation, unsigned int uID, float fTime)
{
    Tolva_AnimationController_Animation* const pxController = CMM::Find(rxAnimation, uID);
    if (!pxController)
        return;
    // A looping clip keeps only the fraction: 2.25 becomes 0.25, -0.25 becomes 0.75 and 1.0
    // becomes 0. Other clips get the time as given, so 1.0 stays 1.0 and does not jump back to the
    // start.
    pxController->SetParametricTimer(pxController->IsLooping() ? fTime - std::floor(fTime) : fTime, false);
}

int Tolva_ContainerMeshModels::GetControllerState(Tolva_Animation const& rxAnimation, unsigned int uID) const
{
    Tolva_AnimationController_Animation const* const pxController = CMM::Find(rxAnimation, uID);
    if (!pxController)
        return 0;
    // A requested state is what the mesh last asked for: it is taken on at
    // the controller's next timer update.
    int const iPending = pxController->GetPendingState();
    int const iState = iPending != Tolva_AnimationController_Animation::STATE_NONE ? iPending : pxController->GetState();
    // Playing and stopped are translated to the mesh's numbers; a different state passes through
    // untranslated. A missing controller has already returned 0 above.
    return iState == Tolva_AnimationController_Animation::STATE_PLAYING ? CMM::kiPlaying
           : iState == Tolva_AnimationController_Animation::STATE_STOPPED ? CMM::kiWaiting
                                                                          : iState;
}

// Takes the mesh's two numbers and ignores others, so writing back a 0 or an untranslated value
// from GetControllerState changes nothing.
void Tolva_ContainerMeshModels::SetControllerState(Tolva_Animation& rxAnimation, unsigned int uID, int iState)
{
    Tolva_AnimationController_Animation* const pxController = CMM::Find(rxAnimation, uID);
    if (!pxController)
        return;
    if (iState == CMM::kiPlaying)
        pxController->ChangeState(Tolva_AnimationController_Animation::STATE_PLAYING);
    else if (iState == CMM::kiWaiting)
        pxController->ChangeState(Tolva_AnimationController_Animation::STATE_STOPPED);
}

unsigned int Tolva_ContainerMeshModels::GetControllerClip(Tolva_Animation const& rxAnimation, unsigned int uID) const
{
    Tolva_AnimationController_Animation const* const pxController = CMM::Find(rxAnimation, uID);
    return pxController ? pxController->GetClipHash() : 0u;
}

float Tolva_ContainerMeshModels::GetTimeUntilFinished(Tolva_Animation const& rxAnimation, unsigned int uID) const
{
    Tolva_AnimationController_Animation const* const pxController = CMM::Find(rxAnimation, uID);
    // The huge value stands for "never": a looping clip has no end, and a missing controller must
    // not look like one that has just finished.
    if (!pxController || pxController->IsLooping())
        return 1e30f;
    return pxController->GetTimeUntilFinished();
}

void Tolva_ContainerMeshModels::Update(Tolva_Animation& rxAnimation, float fStep)
{
    // A negative step is a mesh whose clip keeps no time of its own.
    if (fStep >= 0.0f)
        rxAnimation.UpdateTimers(fStep, false);
    // Runs for negative steps as well, so a mesh whose timers stand still has its sphere
    // recomputed too.
    rxAnimation.RecomputeCoarseBoundingSphere();
}

// On false the box is left as the caller had it, so the result must be checked before the box is
// used.
bool Tolva_ContainerMeshModels::GetCoarseBoundingBox(Tolva_Animation const& rxAnimation, Tolva_Bounding_Box& rxBox) const
{
    if (!rxAnimation.GetSkin())
        return false;
    rxAnimation.GetCoarseBoundingBox(rxBox);
    return true;
}

bool Tolva_ContainerMeshModels::GetCoarseBoundingSphere(Tolva_Animation const& rxAnimation, float& rfRadius,
                                                        Tolva_Vector_3& rxCentre) const
{
    if (!rxAnimation.GetSkin())
        return false;
    rfRadius = rxAnimation.GetBoundsData().GetRadius();
    rxCentre = rxAnimation.GetBoundsData().GetCentre();
    return true;
}

void Tolva_ContainerMeshModels::AddToRenderList(Tolva_Animation& rxAnimation, unsigned int uRenderFlags)
{
    Tolva_Animation_System::AddToRenderList(&rxAnimation, uRenderFlags);
}

bool Tolva_ContainerMeshModels::LOSTest(Tolva_Animation& rxAnimation, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    return rxAnimation.LOSTest(pxInput, pxOutput);
}

bool Tolva_ContainerMeshModels::HasMarker(Tolva_Animation const& rxAnimation, unsigned int uMarker) const
{
    return rxAnimation.MarkerExists(uMarker);
}

bool Tolva_ContainerMeshModels::GetMarkerLocation(Tolva_Animation const& rxAnimation, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                  Tolva_Matrix_3x3& rxOrientation) const
{
    return rxAnimation.GetMarkerLocationInWorldSpace(uMarker, rxPosition, rxOrientation);
}

unsigned int Tolva_ContainerMeshModels::GetBoneCount(Tolva_Animation const& rxAnimation) const
{
    return rxAnimation.GetBoneCount();
}

// Replaces whatever was set before. The object has static lifetime, so nothing has to be freed
// later.
void Tolva_ContainerMeshModels::Install() { Tolva_ContainerMeshAnimation::Set(&CMM::g_xModels); }

void Tolva_ContainerMeshModels::Uninstall()
{
    // The comparison leaves another implementation in place if one was set after Install.
    if (Tolva_ContainerMeshAnimation::Get() == &CMM::g_xModels)
        Tolva_ContainerMeshAnimation::Set(nullptr);
}
