// The cutscene event kinds that act on their hierarchy actor: switching its
// attachments (6 on, 7 off, 11 restart, 19 a list of switches), hiding and
// showing it (20, 21), its alpha (23, from a curve), its skin elements (32)
// and its container attachments' states (34); and the animation kinds: main
// (0, on a camera its camera animation), layered (3), texture (14) and face
// (28) animations, played through Tolva_Cutscene_Playback. Another kind of
// actor, or none, leaves the event with its firing alone.
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor_Camera.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"

namespace Tolva_Cutscene_Event_Actor_Local
{
namespace
{
// Attachment-control operations.
constexpr unsigned int kuOpActivate = 1;
constexpr unsigned int kuOpDeactivate = 2;
constexpr unsigned int kuOpRestart = 3;

void Switch(Tolva_Cutscene_Actor& rxActor, unsigned int uIdentifier, unsigned int uOperation)
{
    if (uOperation == kuOpActivate)
        rxActor.ActivateAttachment(uIdentifier, true);
    else if (uOperation == kuOpDeactivate)
        rxActor.ActivateAttachment(uIdentifier, false);
    else if (uOperation == kuOpRestart)
    {
        rxActor.ActivateAttachment(uIdentifier, false);
        rxActor.ActivateAttachment(uIdentifier, true);
    }
}

// Skin elements: the shown list (a count, then the elements), then the
// hidden list; an element in both ends hidden.
void SetSkinElements(Tolva_Animation& rxAnimation, Tolva_Cutscene_Words const& rxWords)
{
    unsigned int u = 0;
    for (bool const bVisible : {true, false})
    {
        unsigned int const uCount = rxWords.GetWord(u++);
        for (unsigned int uElement = 0; uElement < uCount && u < rxWords.GetNum(); ++uElement)
            rxAnimation.SetSkinElementVisibility(static_cast<int>(rxWords.GetWord(u++)), bVisible);
    }
}
} // namespace
} // namespace Tolva_Cutscene_Event_Actor_Local

using namespace Tolva_Cutscene_Event_Actor_Local;

bool Tolva_Cutscene_Event::TriggerActorKind(Tolva_Cutscene* /*pxCutscene*/)
{
    Tolva_Cutscene_Actor* const pxActor =
        m_pxFirstActor && m_pxFirstActor->GetKind() == Tolva_Cutscene_Actor::KIND_HIERARCHY ? m_pxFirstActor : nullptr;
    Tolva_Cutscene_Words const& w = m_xWords;
    switch (m_iKind)
    {
    case KIND_ATTACHMENT_ON:
    case KIND_ATTACHMENT_OFF:
    case KIND_ATTACHMENT_RESTART:
        if (pxActor && w.GetWord(0) != 0)
            Switch(*pxActor, w.GetWord(0),
                   m_iKind == KIND_ATTACHMENT_ON ? kuOpActivate : m_iKind == KIND_ATTACHMENT_OFF ? kuOpDeactivate : kuOpRestart);
        return true;
    case KIND_ATTACHMENT_CONTROL:
        if (pxActor)
            for (unsigned int u = 0; u < w.GetWord(0) && 2 + 2 * u < w.GetNum(); ++u)
                Switch(*pxActor, w.GetWord(1 + 2 * u), w.GetWord(2 + 2 * u));
        return true;
    case KIND_HIDE:
    case KIND_UNHIDE:
        if (pxActor)
            pxActor->SetHidden(m_iKind == KIND_HIDE);
        return true;
    case KIND_SET_ALPHA:
        if (pxActor && m_pxCurve && w.GetFloat(0) == 0.0f)
            pxActor->SetAlpha(m_pxCurve->GetAverageValue());
        return true;
    case KIND_SKIN_ELEMENT_VISIBILITY:
        if (pxActor)
            if (Tolva_Animation* const pxAnimation = Tolva_Cutscene_Playback::Get().GetAnimation(*pxActor))
                SetSkinElements(*pxAnimation, w);
        return true;
    case KIND_CONTAINER_STATE:
        if (pxActor && w.GetWord(0) != 0)
            pxActor->SetContainerState(w.GetWord(0), w.GetWord(1), w.GetWord(2));
        return true;
    default: return false;
    }
}

// Alpha over the duration: the curve at the fraction of the duration
// since the event's own time; after it the last value set stays.
void Tolva_Cutscene_Event::UpdateAlpha(Tolva_Cutscene const* pxCutscene)
{
    float const fDuration = m_xWords.GetFloat(0);
    if (!pxCutscene || !m_pxCurve || !(fDuration > 0.0f) || !m_pxFirstActor ||
        m_pxFirstActor->GetKind() != Tolva_Cutscene_Actor::KIND_HIERARCHY)
        return;
    float const fSince = pxCutscene->GetCurrentTime() - m_fTime;
    if (fSince <= fDuration)
        m_pxFirstActor->SetAlpha(m_pxCurve->GetValueAtTime(fSince / fDuration));
}

namespace Tolva_Cutscene_Event_Actor_Local
{
namespace
{
// Animation flags of the animation kinds.
constexpr unsigned int kuAnimLoops = 1u << 0;
constexpr unsigned int kuAnimBlendIn = 1u << 1;
constexpr unsigned int kuAnimReversed = 1u << 2;
constexpr unsigned int kuAnimBlendOut = 1u << 5;
constexpr unsigned int kuAnimBit6 = 1u << 6;
constexpr unsigned int kuAnimBit10 = 1u << 10;
constexpr unsigned int kuAnimNotFromTrackSpeed = 1u << 28;
constexpr unsigned int kuAnimNoRootMotion = 1u << 30;
constexpr unsigned int kuAnimToPosition = 1u << 31;
// The animation words (Tolva_Cutscene_Event::TransferAnimation).
enum ANIMATION_WORD : unsigned int
{
    WORD_FLAGS,
    WORD_BLEND,
    WORD_FROM,
    WORD_TO,
    WORD_OFFSET,
    WORD_SPEED,
    WORD_PARAMETRIC_START,
    WORD_PARAMETRIC_END,
    WORD_WEIGHT,
    WORD_DURATION,
};
} // namespace
} // namespace Tolva_Cutscene_Event_Actor_Local

unsigned int Tolva_Cutscene_Event::ConvertAnimationChangeFlags(unsigned int uFlags)
{
    unsigned int uOut = 1;
    if ((uFlags & kuAnimLoops) != 0)
        uOut |= 0x10000u;
    if ((uFlags & kuAnimReversed) != 0)
        uOut |= 0x20000u;
    if ((uFlags & kuAnimBit6) != 0)
        uOut |= 0x300000u;
    if ((uFlags & kuAnimBit10) != 0)
        uOut |= 0x40000u;
    return uOut;
}

// Started at the trigger time, so an event reached late starts its
// animation as far in as it should be.
void Tolva_Cutscene_Event::TriggerAnimationKind()
{
    Tolva_Cutscene_Actor* const pxActor = m_pxFirstActor;
    if (!pxActor)
        return;
    Tolva_Cutscene_Words const& w = m_xWords;
    Tolva_Cutscene_Playback& rxPlayback = Tolva_Cutscene_Playback::Get();
    bool const bHierarchy = pxActor->GetKind() == Tolva_Cutscene_Actor::KIND_HIERARCHY;
    if (m_iKind == KIND_TEXTURE_ANIMATION)
    {
        if (bHierarchy)
            rxPlayback.ChangeTextureAnimation(*pxActor, static_cast<int>(w.GetWord(0)), w.GetFloat(1), w.GetWord(2));
        return;
    }
    if (m_iKind == KIND_FACIAL_ANIMATION)
    {
        if (bHierarchy)
            rxPlayback.PlayFacialAnimation(*pxActor, w.GetWord(0), m_fTriggerTime, (w.GetWord(1) & 1u) != 0, w.GetFloat(2));
        return;
    }
    unsigned int const uFlags = w.GetWord(WORD_FLAGS);
    Tolva_Cutscene_Playback::AnimationRequest xRequest;
    xRequest.m_uHash = m_uAnimationHash;
    xRequest.m_fStartTime = m_fTriggerTime;
    xRequest.m_fSpeed = w.GetFloat(WORD_SPEED);
    xRequest.m_uControllerFlags = ConvertAnimationChangeFlags(uFlags);
    xRequest.m_fTimeOffset = w.GetFloat(WORD_OFFSET);
    xRequest.m_fParametricStart = w.GetFloat(WORD_PARAMETRIC_START);
    xRequest.m_fParametricEnd = w.GetFloat(WORD_PARAMETRIC_END);
    xRequest.m_bToPosition = (uFlags & kuAnimToPosition) != 0;
    xRequest.m_fFrom = w.GetFloat(WORD_FROM);
    xRequest.m_fTo = w.GetFloat(WORD_TO);
    float const fBlend = w.GetFloat(WORD_BLEND);
    xRequest.m_fBlendIn = (uFlags & kuAnimBlendIn) != 0 ? fBlend : 0.0f;
    if (m_iKind == KIND_ANIMATION_CHANGE)
    {
        if (pxActor->GetKind() == Tolva_Cutscene_Actor::KIND_CAMERA)
        {
            // The camera's animation; hash 0 takes it away.
            static_cast<Tolva_Cutscene_Actor_Camera*>(pxActor)->ChangeAnimation(m_uAnimationHash, m_fTriggerTime, xRequest.m_fSpeed,
                                                                                xRequest.m_uControllerFlags);
            return;
        }
        if (!bHierarchy || m_uAnimationHash == 0)
            return;
        rxPlayback.ChangeAnimation(*pxActor, xRequest);
        pxActor->SetNoRootMotion((uFlags & kuAnimNoRootMotion) != 0);
        pxActor->SetSpeedFromTrack((uFlags & kuAnimNotFromTrackSpeed) == 0);
        return;
    }
    if (!bHierarchy || m_uAnimationHash == 0)
        return;
    float const fDuration = w.GetFloat(WORD_DURATION);
    xRequest.m_bSelfEnding = (uFlags & kuAnimLoops) == 0 && fDuration == 0.0f;
    xRequest.m_fWeight = w.GetFloat(WORD_WEIGHT);
    xRequest.m_fBlendOut = (uFlags & kuAnimBlendOut) != 0 && xRequest.m_bSelfEnding ? fBlend : 0.0f;
    m_uController = rxPlayback.PlaySecondaryAnimation(*pxActor, xRequest);
    // Without a duration the layer is left to run (and to end by itself).
    if (fDuration == 0.0f)
        m_uController = 0;
}

void Tolva_Cutscene_Event::UpdateSecondaryAnimation(Tolva_Cutscene const* pxCutscene)
{
    if (m_uController == 0 || !pxCutscene || !m_pxFirstActor ||
        pxCutscene->GetCurrentTime() < m_fTriggerTime + m_xWords.GetFloat(WORD_DURATION))
        return;
    bool const bBlendOut = (m_xWords.GetWord(WORD_FLAGS) & kuAnimBlendOut) != 0;
    Tolva_Cutscene_Playback::Get().StopSecondaryAnimation(*m_pxFirstActor, m_uController, bBlendOut ? m_xWords.GetFloat(WORD_BLEND) : 0.0f);
    m_uController = 0;
}

void Tolva_Cutscene_Event::FinishSecondaryAnimation()
{
    if (m_uController != 0 && m_pxFirstActor)
        Tolva_Cutscene_Playback::Get().RemoveSecondaryAnimation(*m_pxFirstActor, m_uController);
    m_uController = 0;
}
