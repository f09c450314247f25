// The playback of one dialogue event: its lines one after another.
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveEvent.h"

#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

namespace Tolva_Dialogue_ActiveEvent_Local
{
namespace
{
// Uniform in [fMin, fMax) from one shared-generator draw.
float DrawBetween(float fMin, float fMax)
{
    // With bounds 0.5 and 1.5, a draw of 0.25 gives 0.5 + 1.0 * 0.25 = 0.75. Equal bounds give
    // that bound but still use up a draw.
    return fMin + (fMax - fMin) * Tolva_Sound_Random::GetGenerator().GetUnitFloat();
}
} // namespace
} // namespace Tolva_Dialogue_ActiveEvent_Local

bool Tolva_Dialogue_ActiveEvent::Play(unsigned int uEventHash, Tolva_Dialogue_CharacterMappingList const* pxMappings,
                                      unsigned int const* puSpeakerGuid, Tolva_Vector_3 const* pxPosition)
{
    // The hash is stored before the lookup, so an unknown event still reports it through
    // GetEventHash. The other methods look the event up again by this hash instead of keeping a
    // pointer.
    m_xSaved.m_uEventHash = uEventHash;
    Tolva_Dialogue_Event const* pxEvent = Tolva_Dialogue_Storage::FindEvent(uEventHash);
    if (!pxEvent)
    {
        m_xSaved.m_iState = kiStateCompleted;
        return false;
    }
    pxEvent->UpdateLastPlayedTime();
    // A null speaker, mapping list or position leaves the present value in place. The mappings are
    // copied, so the caller keeps its own list.
    if (puSpeakerGuid)
        m_xSaved.m_uSpeakerGuid = *puSpeakerGuid;
    if (pxMappings)
        m_pxMappings = std::make_unique<Tolva_Dialogue_CharacterMappingList>(*pxMappings);
    if (pxPosition)
        SetPosition(*pxPosition);
    // With a start delay no line is picked yet. The result is true although PlayNextLine, called
    // later from Update, may still find nothing to play and complete the event.
    if (pxEvent->m_fMaxStartDelay > 0.0f)
    {
        m_xSaved.m_fDelayRemaining =
            Tolva_Dialogue_ActiveEvent_Local::DrawBetween(pxEvent->m_fMinStartDelay, pxEvent->m_fMaxStartDelay);
        m_xSaved.m_iState = kiStateWaiting;
        return true;
    }
    PlayNextLine();
    return !IsCompleted();
}

bool Tolva_Dialogue_ActiveEvent::IsSequentialPlayback() const
{
    Tolva_Dialogue_Event const* pxEvent = Tolva_Dialogue_Storage::FindEvent(m_xSaved.m_uEventHash);
    return pxEvent && pxEvent->m_iPlaybackType == Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL;
}

void Tolva_Dialogue_ActiveEvent::PlayNextLine()
{
    // A line still held is never replaced. Update has to drop the finished one before the next can
    // start.
    if (m_pxLine)
        return;
    Tolva_Dialogue_Event* pxEvent = Tolva_Dialogue_Storage::FindEvent(m_xSaved.m_uEventHash);
    if (!pxEvent)
    {
        m_xSaved.m_iState = kiStateCompleted;
        return;
    }
    int iIndex = -1;
    // The index starts at -1, so the first line is entry 0. With three entries, index 1 leads to
    // 2, and index 2 gives -1 because 3 < 3 is false, which completes the event below. The other
    // playback types leave the choice to the event, where a negative index also means the end.
    if (pxEvent->m_iPlaybackType == Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL)
        iIndex = m_xSaved.m_iCurrentLineIndex + 1 < static_cast<int>(pxEvent->GetNumEventLines()) ? m_xSaved.m_iCurrentLineIndex + 1 : -1;
    else
        iIndex = pxEvent->UpdateNextLineIndexToPlay();
    Tolva_Dialogue_ActiveLine* pxLine = iIndex < 0 ? nullptr : Tolva_Dialogue_System::AllocateNewActiveLine(false);
    if (!pxLine)
    {
        m_xSaved.m_iState = kiStateCompleted;
        return;
    }
    m_pxLine.reset(pxLine);
    Tolva_Dialogue_EventLine const& rxEntry = pxEvent->GetEventLineByIndex(static_cast<unsigned int>(iIndex));
    // Pause, distant line, gain and position must be set before Play, because Play enters the
    // intro at once and prepares the voice from them.
    if (m_bPaused)
        pxLine->Pause();
    pxLine->SetDistantLineHash(rxEntry.GetDistantLineHash());
    pxLine->SetGain(m_xSaved.m_fGain);
    if (m_xSaved.m_bHasPosition)
        pxLine->SetPosition(Tolva_Vector_3(m_xSaved.m_afPosition[0], m_xSaved.m_afPosition[1], m_xSaved.m_afPosition[2]));
    pxLine->Play(rxEntry.GetLineHash(), GetSpeakerForLine(rxEntry.GetLineHash()), pxEvent->m_uTemplateHash);
    // The index moves on after a line has been started, so until the next start it names the line
    // last played. AfterLine relies on that.
    m_xSaved.m_iCurrentLineIndex = iIndex;
    m_xSaved.m_iState = kiStatePlaying;
}

unsigned int Tolva_Dialogue_ActiveEvent::GetSpeakerForLine(unsigned int uLineHash) const
{
    // Without mappings the event's speaker says every line, so the line need not be looked up.
    if (!m_pxMappings)
        return m_xSaved.m_uSpeakerGuid;
    Tolva_Dialogue_Line const* pxLine = Tolva_Dialogue_Storage::FindLine(uLineHash);
    unsigned int const uGuid = pxLine ? m_pxMappings->GetGuidForCharacter(pxLine->m_uCharacterHash)
                                      : Tolva_Dialogue_CharacterMappingList::kuGuidNone;
    return uGuid == Tolva_Dialogue_CharacterMappingList::kuGuidNone ? m_xSaved.m_uSpeakerGuid : uGuid;
}

void Tolva_Dialogue_ActiveEvent::Update()
{
    if (m_xSaved.m_iState == kiStateWaiting)
    {
        // A delay of 0.5 with updates of 0.2 leaves 0.3, then 0.1, then -0.1, so the third update
        // starts the line. A delay of 0 still waits for the next update.
        m_xSaved.m_fDelayRemaining -= Tolva_Timers::GetGameTime();
        if (m_xSaved.m_fDelayRemaining <= 0.0f)
        {
            m_xSaved.m_fDelayRemaining = 0.0f;
            PlayNextLine();
        }
        return;
    }
    if (m_xSaved.m_iState != kiStatePlaying)
        return;
    if (!m_pxLine)
    {
        m_xSaved.m_iState = kiStateCompleted;
        return;
    }
    m_pxLine->Update();
    if (!m_pxLine->IsPlaying())
    {
        // The line is destroyed before AfterLine, which stops what it still plays and empties the
        // pointer that PlayNextLine checks.
        m_pxLine.reset();
        AfterLine();
    }
}

void Tolva_Dialogue_ActiveEvent::AfterLine()
{
    Tolva_Dialogue_Event* pxEvent = Tolva_Dialogue_Storage::FindEvent(m_xSaved.m_uEventHash);
    if (!pxEvent)
    {
        m_xSaved.m_iState = kiStateCompleted;
        return;
    }
    Tolva_Dialogue_EventLine const* pxEntry = pxEvent->GetEventLinePointerByIndex(static_cast<unsigned int>(m_xSaved.m_iCurrentLineIndex));
    // Sequential playback is tested first, so such an event ignores the between-lines flag. It
    // waits after its last entry too, and completes when PlayNextLine then finds no further index.
    // A missing entry counts as a delay of 0.
    if (pxEvent->m_iPlaybackType == Tolva_Dialogue_Event::PLAYBACK_SEQUENTIAL)
    {
        m_xSaved.m_fDelayRemaining = pxEntry ? pxEntry->GetDelay() : 0.0f;
        m_xSaved.m_iState = kiStateWaiting;
    }
    else if (pxEvent->m_bBetweenLines)
    {
        m_xSaved.m_fDelayRemaining =
            Tolva_Dialogue_ActiveEvent_Local::DrawBetween(pxEvent->m_fMinBetweenLinesDelay, pxEvent->m_fMaxBetweenLinesDelay);
        m_xSaved.m_iState = kiStateWaiting;
    }
    else
        m_xSaved.m_iState = kiStateCompleted;
    pxEvent->DecrementBufferReferenceCount(m_xSaved.m_iCurrentLineIndex);
}

bool Tolva_Dialogue_ActiveEvent::IsGuidParticipating(unsigned int uGuid) const
{
    return m_xSaved.m_uSpeakerGuid == uGuid || (m_pxMappings && m_pxMappings->UsesGUID(uGuid));
}

bool Tolva_Dialogue_ActiveEvent::IsVoiceOver() const
{
    Tolva_Dialogue_Event const* pxEvent = Tolva_Dialogue_Storage::FindEvent(m_xSaved.m_uEventHash);
    Tolva_Dialogue_Event_Template const* pxTemplate = pxEvent ? Tolva_Dialogue_Storage::FindEventTemplate(pxEvent->m_uTemplateHash) : nullptr;
    return pxTemplate && pxTemplate->IsVoiceOver();
}

void Tolva_Dialogue_ActiveEvent::SetPosition(Tolva_Vector_3 const& rxPosition)
{
    // The position is kept in the saved fields as well as passed on, so lines started later and
    // checkpoints get it too.
    m_xSaved.m_afPosition[0] = rxPosition.x;
    m_xSaved.m_afPosition[1] = rxPosition.y;
    m_xSaved.m_afPosition[2] = rxPosition.z;
    m_xSaved.m_bHasPosition = true;
    if (m_pxLine)
        m_pxLine->SetPosition(rxPosition);
}

void Tolva_Dialogue_ActiveEvent::SetGain(float fGain)
{
    m_xSaved.m_fGain = fGain;
    if (m_pxLine)
        m_pxLine->SetGain(fGain);
}

void Tolva_Dialogue_ActiveEvent::Pause()
{
    // The flag outlives the current line, so one started during the pause begins paused.
    m_bPaused = true;
    if (m_pxLine)
        m_pxLine->Pause();
}

void Tolva_Dialogue_ActiveEvent::Unpause()
{
    m_bPaused = false;
    if (m_pxLine)
        m_pxLine->Unpause();
}
