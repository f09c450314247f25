#pragma once
// Tolva_Font_FindSplitPoints: the lines of a text, as printing and measuring
// walk them, with the current font and the current language's line rules.
// Normal mode breaks each line when asked (at line feeds only unless flag
// 0x80 wraps to the width); bottom-heavy mode (flag 0x20000) fills up to 8
// lines from the end of the text backwards, so the first line is the short
// one, and wraps normally when the text needs more lines.
//
//   Tolva_Font_FindSplitPoints xLines(pwcText, fWidth, fScale, 0.0f, uFlags);
//   Tolva_Font_FindSplitPoints_Line xLine;
//   while (xLines.GetNextLine(xLine))
//       ...   // [xLine.m_pwcBegin, xLine.m_pwcEnd), xLine.m_fWidth
//
// A fixed-size record for the caller's stack; it allocates nothing and
// points into the text, which must outlive it.
//
// Threads: main thread only.
struct Tolva_Font_FindSplitPoints_Line
{
    wchar_t const* m_pwcBegin = nullptr;
    wchar_t const* m_pwcEnd = nullptr; // the following line's first character
    float m_fWidth = 0.0f;             // pixels, with a trailing hyphen
    int m_iWordCount = 0;              // words ending before the break
    bool m_bHyphenated = false;        // a hyphen is drawn after the line
};

class Tolva_Font_FindSplitPoints
{
public:
    static constexpr int kiMaxBottomHeavyLines = 8;
    static constexpr float kfNoWrapWidth = 1e30f;

    Tolva_Font_FindSplitPoints(wchar_t const* pwcText, float fMaxWidth, float fScale, float fExtraSpacing,
                               unsigned int uFlags);
    // The next line from the top; false when there are no more.
    bool GetNextLine(Tolva_Font_FindSplitPoints_Line& rxLine);
    // Fills the bottom-heavy lines; falls back to normal wrapping (0x80 set,
    // 0x20000 cleared) when the text needs more than 8 lines or has no
    // split to fall back on.
    void FindAllSplitPointsForBottomHeavyWordWrapping();

    unsigned int GetFormatFlags() const { return m_uFlags; }
    float GetMaxWidth() const { return m_fMaxWidth; }
    // Lines computed in bottom-heavy mode.
    int GetLineCount() const { return m_iLineCount; }

private:
    wchar_t const* m_pwcText = nullptr;
    float m_fMaxWidth = kfNoWrapWidth;
    float m_fScale = 1.0f;
    float m_fExtraSpacing = 0.0f;
    unsigned int m_uFlags = 0;
    Tolva_Font_FindSplitPoints_Line m_axLines[kiMaxBottomHeavyLines];
    int m_iLineCount = 0;
    int m_iNextLine = -1;
    wchar_t const* m_pwcCursor = nullptr;
};
