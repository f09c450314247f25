#pragma once
// Tolva_Font_Special_Effects: a text that appears character by character.
// After a start delay the characters are revealed at a rate (characters per
// second) in one of six orders, each fading in over the fade time and, while
// younger than the scramble duration, showing changing letters; a trailing
// character (a cursor such as '_') follows the last revealed one and may
// blink and expire once everything is out.
//
// The owner (a menu text element) reads the record from its data, calls
// Start when the text is shown, Update once a frame before printing, and
// prints through Tolva_Font_System::PrintSpecialEffectsString; Stop shows
// the whole text at once. The reveal runs on accumulated frame time, so a
// paused frame time pauses it.
//
//   xEffects.Start();
//   ...each frame: xEffects.Update(); Tolva_Font_System::PrintSpecialEffectsString(..., &xEffects, ...);
//
// Orders (p is a character's place in the sequence, from its index i, the
// text length n without tags and its line's start and end indices s and e):
//   0: i (left to right, top to bottom)   1: s + e - i (each line right to left)
//   2: i + n - s - e (lines bottom to top) 3: n - i (the whole text backwards)
//   4: i - s (all lines at once)          5: e - i (all lines at once, right to left)
//   other: never.
//
// Threads: main thread (reads the frame clock).
class Tolva_Chunk_Stream;

class Tolva_Font_Special_Effects
{
public:
    // Revealed count meaning "everything", and the ceiling of every count.
    static constexpr unsigned int kuAllRevealed = 200000;
    // Age of every character while the effects do not run.
    static constexpr float kfAgeWhenStopped = 86400.0f;
    // Record versions ReadFromChunkStream accepts (1 adds the trailing character).
    static constexpr unsigned int kuMaxVersion = 1;

    Tolva_Font_Special_Effects() = default;
    virtual ~Tolva_Font_Special_Effects() = default;

    // Reads the stored record: version, start delay, per character, rate,
    // fade time, order, scramble, scramble interval and duration, trailing
    // enabled, blink and lifetime, and from version 1 the trailing character
    // (16 bits). False (this record unchanged) for a record cut short or a
    // newer version.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // The record at version 1 (tools and the menu texts' writers).
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    void Start();
    void Stop();
    // Adds the frame time while running; answers the characters revealed
    // (kuAllRevealed without per-character effects or while stopped).
    unsigned int Update();
    // Seconds since the character appeared (negative before); kfAgeWhenStopped
    // while not running.
    float CalcCharacterAge(unsigned int uIndex, unsigned int uLength, unsigned int uLineStart,
                           unsigned int uLineEnd) const;
    // Opacity factor 0 to 1 of a character of that age.
    float GetAlpha(float fAge) const;
    void Copy(Tolva_Font_Special_Effects const& rxOther);

    // The trailing character after the last revealed one, once every
    // character is out (uIndex >= uLength): hidden past its lifetime, and
    // while blinking hidden in the first half of each period. Steady before
    // everything is out.
    bool IsTrailingCharacterShown(unsigned int uIndex, unsigned int uLength, float fAge) const;
    // The character drawn for a young character while scrambling is on (a
    // letter or digit of its class that changes every interval); the
    // character itself otherwise and for spaces.
    wchar_t GetScrambledCharacter(wchar_t wcCharacter, unsigned int uIndex, float fAge) const;
    // The colour (0xAARRGGBB) with its alpha scaled by GetAlpha (fAge).
    unsigned int GetFadedColour(unsigned int uColour, float fAge) const;

    float GetElapsed() const { return m_fElapsed; }
    unsigned int GetLastUpdateFrame() const { return m_uLastUpdateFrame; }
    bool IsRunning() const { return m_bRunning; }
    float GetStartDelay() const { return m_fStartDelay; }
    void SetStartDelay(float fSeconds) { m_fStartDelay = fSeconds; }
    bool IsPerCharacter() const { return m_bPerCharacter; }
    void SetPerCharacter(bool bPerCharacter) { m_bPerCharacter = bPerCharacter; }
    float GetSecondsPerCharacter() const { return m_fSecondsPerCharacter; }
    unsigned int GetRate() const { return m_uRate; }
    // Characters per second; 0 reveals every character at once.
    void SetRate(unsigned int uRate);
    float GetFadeTime() const { return m_fFadeTime; }
    void SetFadeTime(float fSeconds) { m_fFadeTime = fSeconds; }
    unsigned int GetOrder() const { return m_uOrder; }
    void SetOrder(unsigned int uOrder) { m_uOrder = uOrder; }
    unsigned int GetRevealed() const { return m_uRevealed; }
    bool IsScrambleOn() const { return m_bScramble; }
    float GetScrambleInterval() const { return m_fScrambleInterval; }
    float GetScrambleDuration() const { return m_fScrambleDuration; }
    void SetScramble(bool bOn, float fInterval, float fDuration)
    {
        m_bScramble = bOn;
        m_fScrambleInterval = fInterval;
        m_fScrambleDuration = fDuration;
    }
    wchar_t GetTrailingCharacter() const { return m_wcTrailingCharacter; }
    bool IsTrailingEnabled() const { return m_bTrailingEnabled; }
    float GetTrailingBlink() const { return m_fTrailingBlink; }
    float GetTrailingLifetime() const { return m_fTrailingLifetime; }
    void SetTrailing(bool bEnabled, wchar_t wcCharacter, float fBlink, float fLifetime)
    {
        m_bTrailingEnabled = bEnabled;
        m_wcTrailingCharacter = wcCharacter;
        m_fTrailingBlink = fBlink;
        m_fTrailingLifetime = fLifetime;
    }

private:
    float m_fElapsed = 0.0f;
    unsigned int m_uLastUpdateFrame = 0;
    bool m_bRunning = false;
    float m_fStartDelay = 0.0f;
    bool m_bPerCharacter = false;
    float m_fSecondsPerCharacter = 0.01f;
    unsigned int m_uRate = 100;
    float m_fFadeTime = 0.0f;
    unsigned int m_uOrder = 0;
    unsigned int m_uRevealed = kuAllRevealed;
    bool m_bScramble = false;
    float m_fScrambleInterval = 0.0f;
    float m_fScrambleDuration = 0.0f;
    wchar_t m_wcTrailingCharacter = L'_';
    bool m_bTrailingEnabled = false;
    float m_fTrailingBlink = 0.0f;
    float m_fTrailingLifetime = 0.0f;
};
