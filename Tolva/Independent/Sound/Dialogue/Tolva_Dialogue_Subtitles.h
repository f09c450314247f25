#pragma once
// Tolva_Dialogue_Subtitles: the subtitles of the dialogue lines being heard,
// at most 8, in the order they were made. The list only times them out; the
// game's presentation reads the instances every frame and picks what to
// show. A text may be split into parts with "|": the part shown pages along
// in proportion to the time elapsed.
//
//   int iHandle = Tolva_Dialogue_Subtitles::CreateSubtitleInstance(pxLine);
//   ...
//   Tolva_Dialogue_Subtitles::DestroySubtitleInstance(iHandle); // iHandle now -1
//
// Threads: the dialogue update (main thread); no lock.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Dialogue_Line;

extern int g_iNextSubtitleHandle;

class Tolva_Dialogue_Subtitle_Instance
{
public:
    static constexpr unsigned int kuMaxTextChars = 256; // with the terminator

    explicit Tolva_Dialogue_Subtitle_Instance(Tolva_Dialogue_Line const* pxLine = nullptr);

    // Takes the line's text for the current language; false (and an empty
    // text, duration -1) when the line has none.
    bool Initialise();
    // Adds the frame's game time (scaled); false once the duration is reached.
    bool Update();
    // Length / 12, at least 2.5 seconds.
    void SetDurationBasedOnText();
    float ApproximateSubtitleDuration() const;
    void Halt() { m_fElapsed = m_fDuration; }

    void SetEventTemplate(unsigned int uHash) { m_uEventTemplateHash = uHash; }
    unsigned int GetEventTemplate() const { return m_uEventTemplateHash; }
    void SetSpeakerPosition(Tolva_Vector_3 const& xPosition)
    {
        m_xSpeakerPosition = xPosition;
        m_bHasSpeakerPosition = true;
    }
    bool HasPosition() const { return m_bHasSpeakerPosition; }
    void SetSpeakerGUID(unsigned int uGuid) { m_uSpeakerGuid = uGuid; }
    unsigned int GetSpeakerGuid() const { return m_uSpeakerGuid; }
    int GetHandle() const { return m_iHandle; }
    Tolva_Dialogue_Line const* GetLine() const { return m_pxLine; }
    unsigned int GetCharacterID() const;
    unsigned int GetLineTemplate() const;
    float GetSubtitleDuration() const { return m_fDuration; }
    float GetSubtitleTimeRemaining() const { return m_fDuration - m_fElapsed; }
    float GetElapsedTime() const { return m_fElapsed; }
    void SetDuration(float fSeconds) { m_fDuration = fSeconds; }
    void SetElapsedTime(float fSeconds) { m_fElapsed = fSeconds; }
    wchar_t const* GetText() const { return m_awcText; }

    // The speaker position, else listener 0's.
    Tolva_Vector_3 GetPosition() const;
    // 0 without a speaker position.
    float GetDistanceFromSpeakerToListener() const;
    // 0 to 1 from the event template's radii and volume (and, unless
    // bIgnoreMixer, its mixer channel); 0 without a template.
    float ApproximateAudibility(bool bIgnoreMixer) const;
    // The part of the text to show now; null for none.
    wchar_t const* GenerateSubtitleText();

private:
    int m_iHandle = -1;
    Tolva_Dialogue_Line const* m_pxLine = nullptr;
    float m_fDuration = -1.0f;
    float m_fElapsed = 0.0f;
    wchar_t m_awcText[kuMaxTextChars] = {};
    wchar_t m_awcDisplayed[kuMaxTextChars] = {};
    int m_iTextLength = 0;
    bool m_bMultiPart = false;
    Tolva_Vector_3 m_xSpeakerPosition{};
    unsigned int m_uSpeakerGuid = 999;
    bool m_bHasSpeakerPosition = false;
    unsigned int m_uEventTemplateHash = 0;
};

class Tolva_Dialogue_Subtitles
{
public:
    static constexpr unsigned int kuMaxInstances = 8;

    static void Initialise();
    // Times every instance; removes those whose time is up.
    static void Update();
    static void Reset() { ClearAllSubtitleInstances(); }
    static void Shutdown() { ClearAllSubtitleInstances(); }
    static void ClearAllSubtitleInstances();

    // The new instance's handle; -1 when 8 exist.
    static int CreateSubtitleInstance(Tolva_Dialogue_Line const* pxLine);
    // Removes the instance and sets riHandle to -1; an unknown handle is left
    // as it is.
    static void DestroySubtitleInstance(int& riHandle);
    static Tolva_Dialogue_Subtitle_Instance* GetSubtitleInstance(int iHandle);
    static bool IsActiveSubtitleInstance(int iHandle) { return GetSubtitleInstance(iHandle) != nullptr; }
    static unsigned int GetNumSubtitleInstances() { return s_xSubtitleInstances.GetCount(); }
    static Tolva_Dialogue_Subtitle_Instance const* GetSubtitleInstanceIterator() { return s_xSubtitleInstances.begin(); }
    static Tolva_Dialogue_Subtitle_Instance const* GetSubtitleInstanceEnd() { return s_xSubtitleInstances.end(); }
    // The first instance that can be heard at all; null when none.
    static Tolva_Dialogue_Subtitle_Instance* GetBestSubtitleInstance();

private:
    static Tolva_Collection_Vector<Tolva_Dialogue_Subtitle_Instance> s_xSubtitleInstances;
};
