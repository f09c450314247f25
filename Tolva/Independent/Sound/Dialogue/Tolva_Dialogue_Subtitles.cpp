/*
 * Keeps a short list of timed subtitles and works out what each shows and how audible its speaker
 * is. Creating an instance copies the line's text and duration into it; Update then adds game time
 * and drops those that have run out. Event template, speaker position and any other duration are
 * set on the instance after creation, and audibility depends on the first two. Callers hold
 * integer handles, because pointers into the list are good only until it changes.
 */
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Subtitles.h"

#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Event_Template.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Line.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer.h"

#include <algorithm>
#include <cwchar>

Tolva_Collection_Vector<Tolva_Dialogue_Subtitle_Instance> Tolva_Dialogue_Subtitles::s_xSubtitleInstances;

// Goes up by one for each instance constructed with a line or by default, and nothing here winds
// it back, so a removed subtitle's handle is not given to the next one.
int g_iNextSubtitleHandle = 0;

Tolva_Dialogue_Subtitle_Instance::Tolva_Dialogue_Subtitle_Instance(Tolva_Dialogue_Line const* pxLine)
    : m_iHandle(g_iNextSubtitleHandle++), m_pxLine(pxLine)
{
}

bool Tolva_Dialogue_Subtitle_Instance::Initialise()
{
    wchar_t const* pwszText =
        m_pxLine ? m_pxLine->GetTextForLanguage(static_cast<int>(Tolva_LocalisedText::GetCurrentLanguage())) : nullptr;
    // Leaving here keeps the duration at -1, so the next Update removes the instance unless a
    // duration is set first. A null line also ends here, which is why m_pxLine can be used freely
    // below.
    if (!pwszText)
        return false;
    size_t uLength = std::wcslen(pwszText);
    m_iTextLength = static_cast<int>(uLength);
    m_bMultiPart = std::wcschr(pwszText, L'|') != nullptr;
    // The stored text is cut to 255 characters plus terminator, while m_iTextLength keeps the full
    // length. A text of 300 characters is thus timed as 300 though 255 are held.
    size_t uCopy = std::min<size_t>(uLength, kuMaxTextChars - 1);
    std::wmemcpy(m_awcText, pwszText, uCopy);
    m_awcText[uCopy] = L'\0';
    m_fDuration = m_pxLine->m_fDuration;
    return true;
}

bool Tolva_Dialogue_Subtitle_Instance::Update()
{
    m_fElapsed += Tolva_Timers::GetGameTime();
    if (m_fElapsed >= m_fDuration)
    {
        // Clamped so that the time remaining reads 0 and not a negative number.
        m_fElapsed = m_fDuration;
        return false;
    }
    return true;
}

float Tolva_Dialogue_Subtitle_Instance::ApproximateSubtitleDuration() const
{
    // Reckons on 12 characters a second: 60 characters give 5 seconds. Part separators count as
    // characters.
    return std::max(static_cast<float>(m_iTextLength) / 12.0f, 1.0f);
}

void Tolva_Dialogue_Subtitle_Instance::SetDurationBasedOnText()
{
    // 24 characters would give 2 seconds and are raised to 2.5; 60 characters keep their 5.
    m_fDuration = std::max(ApproximateSubtitleDuration(), 2.5f);
}

unsigned int Tolva_Dialogue_Subtitle_Instance::GetCharacterID() const
{
    return m_pxLine ? m_pxLine->m_uCharacterHash : 0;
}

unsigned int Tolva_Dialogue_Subtitle_Instance::GetLineTemplate() const
{
    return m_pxLine ? m_pxLine->m_uTemplateHash : 0;
}

Tolva_Vector_3 Tolva_Dialogue_Subtitle_Instance::GetPosition() const
{
    if (m_bHasSpeakerPosition)
        return m_xSpeakerPosition;
    return Tolva_Audio_System::GetListener(0)->GetPosition();
}

float Tolva_Dialogue_Subtitle_Instance::GetDistanceFromSpeakerToListener() const
{
    if (!m_bHasSpeakerPosition)
        return 0.0f;
    return Tolva_Audio_System::GetListener(0)->CalculateDistanceTo(m_xSpeakerPosition);
}

// Full volume within the inner radius, then a linear fall measured against the whole outer radius,
// and 0 beyond it. With radii 5 and 20 and a distance of 15, the part beyond the inner radius is
// 10, so 1 - 10/20 = 0.5, which a volume of 0.8 turns into 0.4. Without a speaker position the
// distance is 0.
float Tolva_Dialogue_Subtitle_Instance::ApproximateAudibility(bool bIgnoreMixer) const
{
    Tolva_Dialogue_Event_Template const* pxTemplate = Tolva_Dialogue_Storage::FindEventTemplate(m_uEventTemplateHash);
    if (!pxTemplate)
        return 0.0f;
    float fDistance = GetDistanceFromSpeakerToListener();
    if (fDistance > pxTemplate->m_fOuterRadius)
        return 0.0f;
    float fBeyondInner = fDistance - pxTemplate->m_fInnerRadius;
    // An outer radius of 0 only passes the test above at distance 0, which
    // is inside the inner radius: no division by 0 below.
    float fAudibility = fBeyondInner <= 0.0f ? 1.0f : 1.0f - fBeyondInner / pxTemplate->m_fOuterRadius;
    fAudibility *= pxTemplate->m_fVolume;
    if (!bIgnoreMixer && pxTemplate->m_pxMixerChannel)
        fAudibility *= pxTemplate->m_pxMixerChannel->GetFinalVolume();
    return std::min(fAudibility, 1.0f);
}

// Maps elapsed time to a character index, then shows the part around that index. "Halt!|Who goes
// there?" has 21 characters; over 4.2 seconds that is 5 a second, so 0.5 s gives index 2 and
// "Halt!", while 1.5 s gives index 7 and the second part. The result points into this instance,
// and a later call may overwrite it.
wchar_t const* Tolva_Dialogue_Subtitle_Instance::GenerateSubtitleText()
{
    if (m_awcText[0] == L'\0')
        return nullptr;
    if (!m_bMultiPart)
        return m_awcText;
    int iLength = static_cast<int>(std::wcslen(m_awcText));
    // A duration of 0 (or less) cannot page: show the first part.
    int iIndex = 0;
    if (m_fDuration > 0.0f)
    {
        float fIndex = m_fElapsed * static_cast<float>(m_iTextLength) / m_fDuration;
        // Reached when the time is up, or earlier when the text was cut on copying and the index
        // has passed what is held.
        if (fIndex >= static_cast<float>(iLength))
            return nullptr;
        iIndex = std::max(static_cast<int>(fIndex), 0);
    }
    // Back to the separator before this part, or to the start of the text.
    while (iIndex > 0 && m_awcText[iIndex] != L'|')
        --iIndex;
    // Steps over a run of separators, so empty parts are not shown. After a trailing separator
    // this stops at the terminator and the result is an empty string, not null.
    while (m_awcText[iIndex] == L'|')
        ++iIndex;
    int iOut = 0;
    while (m_awcText[iIndex] != L'\0' && m_awcText[iIndex] != L'|' && iOut < static_cast<int>(kuMaxTextChars) - 1)
        m_awcDisplayed[iOut++] = m_awcText[iIndex++];
    m_awcDisplayed[iOut] = L'\0';
    return m_awcDisplayed;
}

void Tolva_Dialogue_Subtitles::Initialise()
{
    s_xSubtitleInstances.Reserve(kuMaxInstances);
}

void Tolva_Dialogue_Subtitles::Update()
{
    unsigned int u = 0;
    // After a removal u stays put, because the next instance has moved into that place.
    while (u < s_xSubtitleInstances.GetCount())
    {
        if (s_xSubtitleInstances[u].Update())
            ++u;
        else
            s_xSubtitleInstances.RemoveIndex(u);
    }
}

void Tolva_Dialogue_Subtitles::ClearAllSubtitleInstances()
{
    s_xSubtitleInstances.Clear();
}

int Tolva_Dialogue_Subtitles::CreateSubtitleInstance(Tolva_Dialogue_Line const* pxLine)
{
    if (s_xSubtitleInstances.GetCount() >= kuMaxInstances)
        return -1;
    if (!s_xSubtitleInstances.PushBack(Tolva_Dialogue_Subtitle_Instance(pxLine)))
        return -1;
    Tolva_Dialogue_Subtitle_Instance& rxInstance = s_xSubtitleInstances[s_xSubtitleInstances.GetCount() - 1];
    rxInstance.Initialise();
    return rxInstance.GetHandle();
}

// A handle whose subtitle has already timed out matches nothing and keeps its value.
void Tolva_Dialogue_Subtitles::DestroySubtitleInstance(int& riHandle)
{
    for (unsigned int u = 0; u < s_xSubtitleInstances.GetCount(); ++u)
    {
        if (s_xSubtitleInstances[u].GetHandle() == riHandle)
        {
            s_xSubtitleInstances.RemoveIndex(u);
            riHandle = -1;
            return;
        }
    }
}

Tolva_Dialogue_Subtitle_Instance* Tolva_Dialogue_Subtitles::GetSubtitleInstance(int iHandle)
{
    for (Tolva_Dialogue_Subtitle_Instance& rxInstance : s_xSubtitleInstances)
    {
        if (rxInstance.GetHandle() == iHandle)
            return &rxInstance;
    }
    return nullptr;
}

// Best means the earliest made with any audibility, not the loudest. The mixer is ignored, so
// turning a channel down does not hide its subtitles. An instance without a known event template
// has audibility 0 and is passed over.
Tolva_Dialogue_Subtitle_Instance* Tolva_Dialogue_Subtitles::GetBestSubtitleInstance()
{
    for (Tolva_Dialogue_Subtitle_Instance& rxInstance : s_xSubtitleInstances)
    {
        if (rxInstance.ApproximateAudibility(true) > 0.0f)
            return &rxInstance;
    }
    return nullptr;
}
