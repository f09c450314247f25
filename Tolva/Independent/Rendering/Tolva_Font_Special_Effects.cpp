/*
 * Keeps the clock and parameters of a text revealed character by character, and answers how old
 * each character is and how it should look. Start resets the clock and Update advances it by the
 * frame time and derives the revealed count. The const queries build on each other:
 * CalcCharacterAge turns the elapsed time into an age, which the caller passes on to get opacity,
 * a scrambled letter or the state of the trailing character. Nothing is drawn here.
 */
#include "Tolva/Independent/Rendering/Tolva_Font_Special_Effects.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <cmath>
#include <cstdint>

namespace Tolva_Font_Special_Effects_Local
{
namespace
{
// A non-negative time or count in float, as a whole number no larger than
// uCeiling (NaN and negatives give 0, so no conversion overflows).
uint64_t WholeUpTo(double dValue, uint64_t uCeiling)
{
    if (!(dValue > 0.0))
        return 0;
    // The ceilings passed in, 200,000 and 2^53, are both exact as doubles, so this comparison
    // loses nothing.
    if (dValue >= static_cast<double>(uCeiling))
        return uCeiling;
    return static_cast<uint64_t>(dValue);
}

// r + k mod m over the m characters from cFirst, for k of either sign.
wchar_t Cycle(wchar_t wcFirst, int64_t iK, int64_t iCount)
{
    // The % operator keeps the sign of its left operand, so the count is added and the remainder
    // taken again: -3 over 25 gives -3, then 22, which is W from A.
    return static_cast<wchar_t>(wcFirst + ((iK % iCount) + iCount) % iCount);
}
} // namespace
} // namespace Tolva_Font_Special_Effects_Local

bool Tolva_Font_Special_Effects::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion) || uVersion > kuMaxVersion)
        return false;
    Tolva_Font_Special_Effects xRead;
    // Starting from the current values keeps what the record does not hold: the running clock, the
    // revealed count and, in version 0, the trailing character.
    xRead.Copy(*this);
    unsigned int uRate = 0;
    xIn.Read(xRead.m_fStartDelay);
    xIn.ReadBool(xRead.m_bPerCharacter);
    xIn.Read(uRate);
    xIn.Read(xRead.m_fFadeTime);
    xIn.Read(xRead.m_uOrder);
    xIn.ReadBool(xRead.m_bScramble);
    xIn.Read(xRead.m_fScrambleInterval);
    xIn.Read(xRead.m_fScrambleDuration);
    xIn.ReadBool(xRead.m_bTrailingEnabled);
    xIn.Read(xRead.m_fTrailingBlink);
    xIn.Read(xRead.m_fTrailingLifetime);
    if (uVersion >= 1)
    {
        uint16_t usCharacter = 0;
        if (xIn.Read(usCharacter))
            xRead.m_wcTrailingCharacter = static_cast<wchar_t>(usCharacter);
    }
    // The reads above are not checked one by one; up to here only the temporary has changed.
    if (!xIn.IsOk())
        return false;
    // Seconds per character is not stored in the record, so it is derived again from the rate.
    xRead.SetRate(uRate);
    Copy(xRead);
    return true;
}

void Tolva_Font_Special_Effects::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The fields carry no tags, so their order and types must match ReadFromChunkStream. The
    // trailing character goes out as 16 bits because the size of wchar_t differs between
    // platforms.
    rxStream << kuMaxVersion << m_fStartDelay << m_bPerCharacter << m_uRate << m_fFadeTime << m_uOrder << m_bScramble
             << m_fScrambleInterval << m_fScrambleDuration << m_bTrailingEnabled << m_fTrailingBlink << m_fTrailingLifetime
             << static_cast<uint16_t>(m_wcTrailingCharacter);
}

void Tolva_Font_Special_Effects::SetRate(unsigned int uRate)
{
    m_uRate = uRate;
    // A rate of 0 has no time between characters: all appear together.
    m_fSecondsPerCharacter = uRate ? 1.0f / static_cast<float>(uRate) : 0.0f;
}

void Tolva_Font_Special_Effects::Start()
{
    m_uRevealed = 0;
    m_bRunning = true;
    m_fElapsed = 0.0f;
    m_uLastUpdateFrame = Tolva_Timers::GetFrameNumber();
}

void Tolva_Font_Special_Effects::Stop()
{
    m_bRunning = false;
    m_uRevealed = kuAllRevealed;
    m_uLastUpdateFrame = 0;
}

unsigned int Tolva_Font_Special_Effects::Update()
{
    using namespace Tolva_Font_Special_Effects_Local;
    if (!m_bRunning)
        return m_uRevealed;
    m_uLastUpdateFrame = Tolva_Timers::GetFrameNumber();
    m_fElapsed += Tolva_Timers::GetFrameTime();
    // The start delay plays no part in this count; PrintSpecialEffectsString tests it separately.
    if (!m_bPerCharacter)
    {
        m_uRevealed = kuAllRevealed;
        return m_uRevealed;
    }
    // With a delay of 0.5 s and 10 characters per second, 0.87 s elapsed gives 0.37 / 0.1 = 3.7,
    // so 3 are revealed. Before the delay is over the value is negative and gives 0.
    double const dShown = static_cast<double>(m_fElapsed) - static_cast<double>(m_fStartDelay);
    if (m_fSecondsPerCharacter > 0.0f)
        m_uRevealed = static_cast<unsigned int>(
            WholeUpTo(static_cast<float>(dShown) / m_fSecondsPerCharacter, kuAllRevealed));
    else
        m_uRevealed = dShown > 0.0 ? kuAllRevealed : 0;
    return m_uRevealed;
}

float Tolva_Font_Special_Effects::CalcCharacterAge(unsigned int uIndex, unsigned int uLength, unsigned int uLineStart,
                                                   unsigned int uLineEnd) const
{
    if (!m_bRunning)
        return kfAgeWhenStopped;
    float const fShown = m_fElapsed - m_fStartDelay;
    if (!m_bPerCharacter)
        return fShown;
    // Signed, because a place can fall below zero: the trailing character has i = n, and with e =
    // n - 1 order 5 gives -1.
    int64_t const i = uIndex, n = uLength, s = uLineStart, e = uLineEnd;
    int64_t iPlace = kuAllRevealed;
    // For n = 10 and a line from 4 to 7, character 5 takes place 5, 6, 4, 5, 1 or 2 in orders 0 to
    // 5. Another order keeps place 200,000, which 100 characters per second reach after 2,000
    // seconds.
    switch (m_uOrder)
    {
    case 0: iPlace = i; break;
    case 1: iPlace = s + e - i; break;
    case 2: iPlace = i + n - s - e; break;
    case 3: iPlace = n - i; break;
    case 4: iPlace = i - s; break;
    case 5: iPlace = e - i; break;
    default: break;
    }
    return fShown - static_cast<float>(iPlace) * m_fSecondsPerCharacter;
}

float Tolva_Font_Special_Effects::GetAlpha(float fAge) const
{
    if (!(m_fFadeTime > 0.0f))
        return 1.0f;
    // Only the upper end is limited here. A negative age gives a negative factor, which
    // GetFadedColour raises to 0.
    float const fAlpha = fAge / m_fFadeTime;
    return fAlpha < 1.0f ? fAlpha : 1.0f;
}

void Tolva_Font_Special_Effects::Copy(Tolva_Font_Special_Effects const& rxOther)
{
    // Every field is listed by hand, the clock and running state included. ReadFromChunkStream
    // goes through here, so a new field left out would be lost on reading.
    m_fElapsed = rxOther.m_fElapsed;
    m_uLastUpdateFrame = rxOther.m_uLastUpdateFrame;
    m_bRunning = rxOther.m_bRunning;
    m_fStartDelay = rxOther.m_fStartDelay;
    m_bPerCharacter = rxOther.m_bPerCharacter;
    m_fSecondsPerCharacter = rxOther.m_fSecondsPerCharacter;
    m_uRate = rxOther.m_uRate;
    m_fFadeTime = rxOther.m_fFadeTime;
    m_uOrder = rxOther.m_uOrder;
    m_uRevealed = rxOther.m_uRevealed;
    m_bScramble = rxOther.m_bScramble;
    m_fScrambleInterval = rxOther.m_fScrambleInterval;
    m_fScrambleDuration = rxOther.m_fScrambleDuration;
    m_wcTrailingCharacter = rxOther.m_wcTrailingCharacter;
    m_bTrailingEnabled = rxOther.m_bTrailingEnabled;
    m_fTrailingBlink = rxOther.m_fTrailingBlink;
    m_fTrailingLifetime = rxOther.m_fTrailingLifetime;
}

bool Tolva_Font_Special_Effects::IsTrailingCharacterShown(unsigned int uIndex, unsigned int uLength, float fAge) const
{
    using namespace Tolva_Font_Special_Effects_Local;
    if (!m_bTrailingEnabled)
        return false;
    if (uIndex < uLength)
        return true;
    if (m_fTrailingLifetime > 0.0f && fAge > m_fTrailingLifetime)
        return false;
    if (!(m_fTrailingBlink > 0.0f))
        return true;
    // Whole milliseconds; a blink shorter than half a millisecond has no
    // whole-millisecond period and stays steady.
    constexpr uint64_t kuMaxMilliseconds = uint64_t(1) << 53;
    // One period is a hidden half and a shown half. A blink of 0.5 s gives 1,000 ms: at 1.25 s the
    // remainder 250 is hidden, at 1.75 s the remainder 750 is shown.
    uint64_t const uPeriod = WholeUpTo(2.0 * m_fTrailingBlink * 1000.0, kuMaxMilliseconds);
    if (!uPeriod)
        return true;
    uint64_t const uNow = WholeUpTo(static_cast<double>(m_fElapsed) * 1000.0, kuMaxMilliseconds);
    return !(static_cast<double>(uNow % uPeriod) < static_cast<double>(m_fTrailingBlink) * 1000.0);
}

wchar_t Tolva_Font_Special_Effects::GetScrambledCharacter(wchar_t wcCharacter, unsigned int uIndex, float fAge) const
{
    using namespace Tolva_Font_Special_Effects_Local;
    if (wcCharacter == L' ' || !m_bScramble || !(fAge < m_fScrambleDuration) || !(m_fScrambleInterval > 0.0f))
        return wcCharacter;
    // The step number changes every interval; bounded so that a tiny interval
    // cannot overflow the conversion.
    constexpr double kdMaxStep = 1e15;
    double dStep = std::trunc(static_cast<double>(fAge) / static_cast<double>(m_fScrambleInterval));
    // The negated test catches NaN as well as large negative steps.
    if (!(dStep > -kdMaxStep))
        dStep = -kdMaxStep;
    if (dStep > kdMaxStep)
        dStep = kdMaxStep;
    // The index makes equal neighbouring letters differ. C (67) at index 2 in step 3 gives 72, and
    // 72 % 25 = 22 shows W.
    int64_t const iK = static_cast<int64_t>(wcCharacter) + uIndex + static_cast<int64_t>(dStep);
    // 25 letters, not 26: the last letter of each case never shows.
    if (wcCharacter >= L'A' && wcCharacter <= L'Z')
        return Cycle(L'A', iK, 25);
    if (wcCharacter >= L'a' && wcCharacter <= L'z')
        return Cycle(L'a', iK, 25);
    if (wcCharacter >= L'0' && wcCharacter <= L'9')
        return Cycle(L'0', iK, 10);
    // Punctuation and letters outside A to Z are scrambled into capitals too.
    return Cycle(L'A', iK, 25);
}

unsigned int Tolva_Font_Special_Effects::GetFadedColour(unsigned int uColour, float fAge) const
{
    // Only the top byte changes: alpha 255 at factor 0.5 gives 127.5, cut to 127.
    float fAlpha = static_cast<float>(uColour >> 24) * GetAlpha(fAge);
    if (!(fAlpha > 0.0f))
        fAlpha = 0.0f;
    if (fAlpha > 255.0f)
        fAlpha = 255.0f;
    return (static_cast<unsigned int>(fAlpha) << 24) | (uColour & 0x00FFFFFFu);
}
