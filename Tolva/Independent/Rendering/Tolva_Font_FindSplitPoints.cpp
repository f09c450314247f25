#include "Tolva/Independent/Rendering/Tolva_Font_FindSplitPoints.h"

#include "Tolva/Independent/Rendering/Tolva_Font_System.h"

Tolva_Font_FindSplitPoints::Tolva_Font_FindSplitPoints(wchar_t const* pwcText, float fMaxWidth, float fScale,
                                                       float fExtraSpacing, unsigned int uFlags)
    : m_pwcText(pwcText), m_fMaxWidth(fMaxWidth), m_fScale(fScale), m_fExtraSpacing(fExtraSpacing), m_uFlags(uFlags),
      m_pwcCursor(pwcText)
{
}

bool Tolva_Font_FindSplitPoints::GetNextLine(Tolva_Font_FindSplitPoints_Line&)
{
    return false;
}

void Tolva_Font_FindSplitPoints::FindAllSplitPointsForBottomHeavyWordWrapping() {}

wchar_t const* Tolva_Font_System::FindSplitPoint(wchar_t const* pwcText, float, float, float& rfWidth, int& riWordCount,
                                                 bool& rbHyphenated, float)
{
    rfWidth = 0.0f;
    riWordCount = 0;
    rbHyphenated = false;
    return pwcText;
}

wchar_t const* Tolva_Font_System::FindSplitPoint(wchar_t const* pwcText, float fMaxWidth, float fScale, float& rfWidth,
                                                 int& riWordCount)
{
    bool bHyphenated = false;
    return FindSplitPoint(pwcText, fMaxWidth, fScale, rfWidth, riWordCount, bHyphenated, 0.0f);
}

float Tolva_Font_System::GetTextHeight(wchar_t const*, unsigned int, float, float, float, float, float) { return 0.0f; }
float Tolva_Font_System::GetTextWidth(wchar_t const*, unsigned int, float, float, float) { return 0.0f; }
float Tolva_Font_System::GetHeightOfText(wchar_t const*, Tolva_Bounding_Rectangle const*, float, float, unsigned int, float)
{
    return 0.0f;
}
float Tolva_Font_System::GetWidthOfText(wchar_t const*, Tolva_Bounding_Rectangle const*, float, unsigned int, float)
{
    return 0.0f;
}
