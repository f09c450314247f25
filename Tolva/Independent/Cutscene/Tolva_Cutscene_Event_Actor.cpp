// The cutscene event kinds that act on their hierarchy actor: switching its
// attachments (6 on, 7 off, 11 restart, 19 a list of switches), hiding and
// showing it (20, 21), its alpha (23, from a curve), its skin elements (32)
// and its container attachments' states (34). Another kind of actor, or
// none, leaves the event with its firing alone.
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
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
