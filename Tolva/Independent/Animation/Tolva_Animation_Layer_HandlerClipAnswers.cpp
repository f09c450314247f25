/*
 * Puts three adapter functions into the shared
 * Tolva_Animation_Layer_SequenceNeighbours::s_xInstalled table, where each one turns a question
 * about a clip into calls on the layer handler passed to it. Install only stores the pointers, and
 * no state is kept here. Each answer is worked out at the time of the call from the handler's
 * playback record and its best controller.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerClipAnswers.h"

#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"

namespace Tolva_Animation_Layer_HandlerClipAnswers
{
namespace
{
bool HandlerClipFinished(Tolva_Animation_Layer_Handler const& rxHandler, float& rfTimeLeft)
{
    // The handler only ever lowers the time it is given.
    rfTimeLeft = Tolva_Animation_Layer_Handler::kfNoFinishTime;
    // A finished controller leaves the time untouched, so true can come back with kfNoFinishTime
    // still in rfTimeLeft. Zero is written only for a property-driven state or one with no
    // recorded clip.
    return rxHandler.HasAnimFinishedPlaying(rfTimeLeft);
}

bool HandlerClipLooped(Tolva_Animation_Layer_Handler const& rxHandler) { return rxHandler.HasAnimLoopedThisFrame(); }

bool HandlerControllerTiming(Tolva_Animation_Layer_Handler const& rxHandler, float& rfParametricTime, float& rfDuration)
{
    Tolva_AnimationController_Animation const* const pxBest = rxHandler.GetBestAnimController();
    // The two outputs keep whatever the caller had in them, so they mean something only after a
    // true result.
    if (!pxBest)
        return false;
    rfParametricTime = pxBest->GetParametricTimer();
    rfDuration = pxBest->GetDuration();
    return true;
}
} // namespace

void Install()
{
    Tolva_Animation_Layer_SequenceNeighbours& rxNeighbours = Tolva_Animation_Layer_SequenceNeighbours::s_xInstalled;
    rxNeighbours.pfnHasAnimFinishedPlaying = &HandlerClipFinished;
    rxNeighbours.pfnHasAnimLoopedThisFrame = &HandlerClipLooped;
    rxNeighbours.pfnGetControllerTiming = &HandlerControllerTiming;
}
} // namespace Tolva_Animation_Layer_HandlerClipAnswers
