// The cutscene events that act on camera actors: field-of-view blends (2),
// target changes (18), shake changes (22) and the player's look limits (24).
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor_Camera.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Ease.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"

#include <algorithm>
#include <memory>

namespace Tolva_Cutscene_Event_Camera_Local
{
namespace
{
// Yields null for a null actor as well as for one that is not a camera, so one test of the result
// covers both cases in the callers.
Tolva_Cutscene_Actor_Camera* AsCamera(Tolva_Cutscene_Actor* pxActor) { return dynamic_cast<Tolva_Cutscene_Actor_Camera*>(pxActor); }

// Weights at or below 0 and at or above 1 return an end value untouched, which keeps the last step
// of a blend exact. Equal ends also skip the arithmetic and its rounding. From 60 to 40 at weight
// 0.25 gives 60 * 0.75 + 40 * 0.25 = 55.
float BlendCameraValue(float fFrom, float fTo, float fW)
{
    if (fW <= 0.0f || fFrom == fTo)
        return fFrom;
    if (fW >= 1.0f)
        return fTo;
    return fFrom * (1.0f - fW) + fTo * fW;
}

// The look event's five targets in the camera's order (yaw limit, yaw
// fall-off, pitch limit, pitch fall-off, strength) from its words: version,
// pitch limit, yaw limit, blend time, then with a version pitch and yaw
// fall-offs and the strength.
void LookTargets(Tolva_Cutscene_Words const& w, float afOut[5])
{
    // Word 0 decides how much of the record is used: when it is zero, both fall-offs and the
    // strength become 0 and words 4 to 6 are not read.
    bool const bFull = w.GetWord(0) != 0;
    afOut[Tolva_Cutscene_Actor_Camera::LIMIT_YAW] = w.GetFloat(2);
    afOut[Tolva_Cutscene_Actor_Camera::LIMIT_YAW_FALLOFF] = bFull ? w.GetFloat(5) : 0.0f;
    afOut[Tolva_Cutscene_Actor_Camera::LIMIT_PITCH] = w.GetFloat(1);
    afOut[Tolva_Cutscene_Actor_Camera::LIMIT_PITCH_FALLOFF] = bFull ? w.GetFloat(4) : 0.0f;
    afOut[4] = bFull ? w.GetFloat(6) : 0.0f;
}
} // namespace
} // namespace Tolva_Cutscene_Event_Camera_Local

using namespace Tolva_Cutscene_Event_Camera_Local;

// Called from TriggerKind when the event fires. It records where a blend starts from;
// UpdateCameraKind then moves the blend on in later updates until m_bDone is set.
void Tolva_Cutscene_Event::TriggerCameraKind(Tolva_Cutscene* pxCutscene)
{
    Tolva_Cutscene_Actor_Camera* const pxCamera = AsCamera(m_pxFirstActor);
    m_bDone = false;
    switch (GetKind())
    {
    case KIND_FIELD_OF_VIEW:
        // An event that names no actor starts from the view now on screen, doubling the half angle
        // the camera stores. A named actor that is not a camera takes the end value as its start.
        if (m_xFirstActorName.IsEmpty())
            m_fStartFieldOfView = 2.0f * Tolva_Camera::GetCurrentCamera().m_fHalfVerticalFOV;
        else
            m_fStartFieldOfView = pxCamera ? pxCamera->GetCurrentFieldOfView() : m_fFieldOfView;
        // The first step is taken in the same update as the firing, so a zero duration reaches its
        // end value at once.
        UpdateFieldOfView(pxCutscene);
        break;
    case KIND_CHANGE_CAMERA_TARGET:
        if (!pxCamera)
            break;
        if (m_xWords.GetFloat(0) > 0.0f)
        {
            // The target goes in at weight 0 first, then the update call raises the weight to what
            // the current time asks for.
            pxCamera->SetCameraTarget(m_xText.c_str(), 0.0f);
            UpdateCameraTarget(pxCutscene);
        }
        else
        {
            pxCamera->SetCameraTarget(m_xText.c_str(), 1.0f);
            m_bDone = true;
        }
        break;
    case KIND_CHANGE_CAMERA_SHAKE:
        if (pxCamera)
            pxCamera->ChangeShake(m_xShake, m_xWords.GetFloat(0));
        break;
    case KIND_PLAYER_CAMERA_CONTROL:
        if (!pxCamera)
            break;
        // Without a blend time the targets apply right now. m_bDone stays false here, so the next
        // UpdateLookControl sets the same values once more and then rests.
        if (m_xWords.GetFloat(3) == 0.0f)
        {
            float afTargets[5];
            LookTargets(m_xWords, afTargets);
            pxCamera->SetLookLimits(afTargets, afTargets[4]);
        }
        else
        {
            // The blend needs fixed start values: reading the camera's limits again on each update
            // would blend from limits already moved. The four limits fill slots 0 to 3 and the
            // strength slot 4, the same order that LookTargets writes.
            std::copy(pxCamera->GetLookLimits(), pxCamera->GetLookLimits() + 4, m_afSavedLook);
            m_afSavedLook[4] = pxCamera->GetLookStrength();
        }
        break;
    default: break;
    }
}

void Tolva_Cutscene_Event::UpdateCameraKind(Tolva_Cutscene* pxCutscene)
{
    switch (GetKind())
    {
    case KIND_FIELD_OF_VIEW: UpdateFieldOfView(pxCutscene); break;
    case KIND_CHANGE_CAMERA_TARGET: UpdateCameraTarget(pxCutscene); break;
    case KIND_PLAYER_CAMERA_CONTROL: UpdateLookControl(pxCutscene); break;
    default: break;
    }
}

// Words: duration, then from version 17 ease-in and ease-out.
void Tolva_Cutscene_Event::UpdateFieldOfView(Tolva_Cutscene* pxCutscene)
{
    if (m_bDone || !pxCutscene)
        return;
    float const fDuration = m_xWords.GetFloat(0);
    float const fElapsed = pxCutscene->GetCurrentTime() - GetTriggerTime();
    float fValue = m_fFieldOfView;
    // Testing for the end first keeps a zero duration out of the division once the trigger time is
    // reached, and leaves fValue at exactly the end value.
    if (fElapsed >= fDuration)
        m_bDone = true;
    else
        fValue = BlendCameraValue(m_fStartFieldOfView, m_fFieldOfView,
                                  ModifyLerpForEaseInAndOut(fElapsed / fDuration, m_xWords.GetFloat(1), m_xWords.GetFloat(2)));
    // A name without a matching camera actor changes nothing. Only an event with no name at all
    // goes on to the loop over the cutscene's camera actors.
    if (!m_xFirstActorName.IsEmpty())
    {
        if (Tolva_Cutscene_Actor_Camera* const pxCamera = AsCamera(m_pxFirstActor))
            pxCamera->SetCurrentFieldOfView(fValue);
        return;
    }
    for (std::unique_ptr<Tolva_Cutscene_Actor> const& rxActor : pxCutscene->m_xActors)
        if (Tolva_Cutscene_Actor_Camera* const pxCamera = AsCamera(rxActor.get()))
            pxCamera->SetCurrentFieldOfView(fValue);
}

// Words: duration, ease-in, ease-out.
void Tolva_Cutscene_Event::UpdateCameraTarget(Tolva_Cutscene const* pxCutscene)
{
    Tolva_Cutscene_Actor_Camera* const pxCamera = AsCamera(m_pxFirstActor);
    if (m_bDone || !pxCamera || !pxCutscene)
        return;
    float const fDuration = m_xWords.GetFloat(0);
    float const fElapsed = pxCutscene->GetCurrentTime() - GetTriggerTime();
    // Weight 1 is the finished state, so the update that ends the blend still sets it once before
    // m_bDone stops further calls.
    float fWeight = 1.0f;
    if (fElapsed >= fDuration)
        m_bDone = true;
    else
        fWeight = ModifyLerpForEaseInAndOut(fElapsed / fDuration, m_xWords.GetFloat(1), m_xWords.GetFloat(2));
    pxCamera->SetCameraTarget(m_xText.c_str(), fWeight);
}

// Once the blend is over the targets are set once and the event rests.
void Tolva_Cutscene_Event::UpdateLookControl(Tolva_Cutscene const* pxCutscene)
{
    // Comes before the m_bDone test, so that an event bound to a second actor's animation flags
    // can be armed again after its blend has finished.
    BaseRearm(pxCutscene);
    Tolva_Cutscene_Actor_Camera* const pxCamera = AsCamera(m_pxFirstActor);
    if (m_bDone || !pxCamera || !pxCutscene)
        return;
    float afTargets[5];
    LookTargets(m_xWords, afTargets);
    float const fBlend = m_xWords.GetFloat(3);
    float const fElapsed = pxCutscene->GetCurrentTime() - m_fTime;
    // A blend time of zero or less skips the blend, which also keeps it out of the division below.
    if (fBlend > 0.0f && fElapsed <= fBlend)
    {
        float const fW = fElapsed / fBlend;
        float afValues[5];
        for (int i = 0; i < 5; ++i)
            afValues[i] = BlendCameraValue(m_afSavedLook[i], afTargets[i], fW);
        pxCamera->SetLookLimits(afValues, afValues[4]);
        return;
    }
    pxCamera->SetLookLimits(afTargets, afTargets[4]);
    m_bDone = true;
}
