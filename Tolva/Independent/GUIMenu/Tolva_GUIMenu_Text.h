#pragma once
// Tolva_GUIMenu_Element_Text: the menu text element (type 1002). It draws a
// literal wide text, or the localised string (text page, text id), with one
// of the loaded fonts inside its bounds: aligned, scaled, spaced, rotated
// about the pivot, clipped to the parent's crop rectangle, shortened with
// "..." or shrunk when it does not fit, scrolled when it is longer than the
// box, optionally revealed by a text effect; distance-field fonts add a drop
// shadow and an outline pass.
//
//   Tolva_GUIMenu_Element_Text* pxText = ...;
//   pxText->SetTextID(Tolva_GetHashID("TITLE"));     // from the page 0x0033155F ("menu")
//   pxText->SetTextRenderFlag(Tolva_GUIMenu_Element_Text::kuFlagShrinkWidth, true);
//
// Record (after the element record; the version is the local header's, 0 to
// 20): v0-3 narrow text (string); v4-5 u32 n, n UTF-16 units (the first
// 1,023 kept; n is checked against the bytes left); v6+ page hash; v2+ text
// id (a nonzero id replaces the text); v0-7 font name (its hash kept), v8+
// font hash; v1+ font scale; v3+ render flags; v5+ scroll speed; v19+
// scroll pause; v7+ line spacing; v10+ x, y offsets; the child objects;
// v11+ bool, text-effect record; v12+ bool, distance-field record (kept for
// a distance-field font only); v13+ rotation; v14+ character spacing; v16+
// print switch; v17+ scroll flags; v18+ u32 m (checked), m (tag, ARGB)
// pairs of which the first four are kept. Versions 0-4 gain render flag
// 0x80, versions 17-19 scroll flag 0x8.
//
// Threads: the thread that loads archives while reading; main thread after
// (the shortening buffer and the tag table are shared: draws never overlap).
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"

#include <memory>
#include <string>

class Tolva_Font_Special_Effects;
class Tolva_String;
struct Tolva_DF_Font_Settings;

// Colours of the variable-colour tags of a text: four tags (0: unused),
// then their ARGB colours.
struct Tolva_GUIMenu_Element_Text_TagColours
{
    unsigned int m_auTags[4] = {0, 0, 0, 0};
    unsigned int m_auColours[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    bool IsEmpty() const { return !(m_auTags[0] | m_auTags[1] | m_auTags[2] | m_auTags[3]); }
};

// What population code hands to TextPopulationCallback.
struct Tolva_GUIMenu_TextDesc
{
    explicit Tolva_GUIMenu_TextDesc(wchar_t const* pwcText) : m_pwcText(pwcText), m_bHasText(true) {}
    explicit Tolva_GUIMenu_TextDesc(Tolva_RGBA const& rxColour) : m_bHasColour(true), m_xColour(rxColour) {}
    Tolva_GUIMenu_TextDesc(wchar_t const* pwcText, Tolva_RGBA const& rxColour)
        : m_pwcText(pwcText), m_bHasText(true), m_bHasColour(true), m_xColour(rxColour)
    {
    }
    Tolva_GUIMenu_TextDesc(unsigned int uTextID, unsigned int uPageHash)
        : m_bHasTextID(true), m_uTextID(uTextID), m_uTextPageHash(uPageHash)
    {
    }
    void SetText(wchar_t const* pwcText)
    {
        m_pwcText = pwcText;
        m_bHasText = true;
    }
    void SetTextAndPageID(unsigned int uTextID, unsigned int uPageHash)
    {
        m_uTextID = uTextID;
        m_uTextPageHash = uPageHash;
        m_bHasTextID = true;
    }
    void SetColour(Tolva_RGBA const& rxColour)
    {
        m_xColour = rxColour;
        m_bHasColour = true;
    }
    void SetScale(float fScale)
    {
        m_fScale = fScale;
        m_bHasScale = true;
    }
    void SetOffset(float fX, float fY)
    {
        m_fOffsetX = fX;
        m_fOffsetY = fY;
        m_bHasOffset = true;
    }

    wchar_t const* m_pwcText = nullptr; // not owned
    bool m_bHasTextID = false;
    bool m_bHasText = false;
    bool m_bHasColour = false;
    bool m_bHasScale = false;
    bool m_bHasOffset = false;
    Tolva_RGBA m_xColour;
    float m_fScale = 1.0f;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    unsigned int m_uTextID = 0;
    unsigned int m_uTextPageHash = 0;
    bool m_bKeepEffect = false;
};

class Tolva_GUIMenu_Element_Text : public Tolva_GUIMenu_Element_Base
{
public:
    static constexpr unsigned int kuType = 1002;
    static constexpr unsigned int kuNewestVersion = 20;
    static constexpr unsigned int kuMenuPageHash = 0x0033155Fu; // "menu"
    static constexpr unsigned int kuDefaultRenderFlags = 0x8080u;
    // Characters kept of a stored text (the reading buffer holds 1,024).
    static constexpr unsigned int kuMaxStoredChars = 1023;
    // Texts longer than this are never shortened (the buffer holds 128).
    static constexpr unsigned int kuMaxShortenedChars = 127;

    // Render flags the element itself tests (the rest are the font system's).
    static constexpr unsigned int kuFlagCentreX = 0x4;
    static constexpr unsigned int kuFlagRightAlign = 0x8;
    static constexpr unsigned int kuFlagBottom = 0x20;
    static constexpr unsigned int kuFlagCentreY = 0x40;
    static constexpr unsigned int kuFlagNoFitting = 0x80 | 0x20000; // either one: no "..." nor shrinking
    static constexpr unsigned int kuFlagRelative = 0x100;
    static constexpr unsigned int kuFlagScaleWithObject = 0x8000;
    static constexpr unsigned int kuFlagShrinkWidth = 0x40000000u;
    static constexpr unsigned int kuFlagShrinkBoth = 0x80000000u;

    // Scroll flags.
    static constexpr unsigned int kuScrollRestartEffect = 0x1;
    static constexpr unsigned int kuScrollNoFirstPause = 0x2;
    static constexpr unsigned int kuScrollVertical = 0x4;
    static constexpr unsigned int kuScrollWrapAround = 0x8;
    static constexpr unsigned int kuScrollBackAndForth = 0x10;

    Tolva_GUIMenu_Element_Text();
    ~Tolva_GUIMenu_Element_Text() override;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // The element record, then the text's at version 20 (a literal text is
    // not stored at that version: only the text id).
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, ""); }

    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind) override;
    using Tolva_GUIMenu_Element_Base::Render;
    void Render(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect) override;
    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // False while hidden; otherwise the bounds narrowed to the text's width
    // (right-aligned text keeps the right edge, centred text the centre).
    bool ContainsPos(Tolva_Vector_2 const& rxPos) const override;
    PopulationCallback GetStaticPopulationCallback() const override { return &TextPopulationOldCallback; }

    // The text. SetText(null) only marks the display area; a different text
    // (case ignored) restarts a running effect with scroll flag 0x1.
    void SetText(wchar_t const* pwcText);
    void SetText(Tolva_String const& rxText);
    // Frees the literal text; with scroll flag 0x1 a running effect stops.
    void SetTextID(unsigned int uID);
    unsigned int GetTextID() const { return m_uTextID; }
    void ClearText();
    wchar_t const* GetText() const { return m_bHasText ? m_xText.c_str() : nullptr; }
    wchar_t const* GetTextUsingTextID() const;
    // The literal text, else the localised string when the id is nonzero.
    wchar_t const* GetResolvedText() const;
    bool IsValidText() const { return m_bHasText; }
    bool IsBlank() const { return (!m_bHasText || m_xText.empty()) && m_uTextID == 0; }

    void SetTextPageHash(unsigned int uHash);
    unsigned int GetTextPageHash() const { return m_uTextPageHash; }
    void SetFontScale(float fScale);
    float GetFontScale() const { return m_fFontScale; }
    float* GetFontScalePointer() { return &m_fFontScale; }
    void SetTextRenderFlags(unsigned int uFlags);
    void SetTextRenderFlag(unsigned int uBits, bool bOn);
    unsigned int GetTextRenderFlags() const { return m_uRenderFlags; }
    bool GetTextRenderFlag(unsigned int uBits) const { return (m_uRenderFlags & uBits) != 0; }
    void SetTextLineSpacing(float fSpacing);
    float GetTextLineSpacing() const { return m_fLineSpacing; }
    void SetOffsets(float fX, float fY);
    float GetOffsetX() const { return m_fOffsetX; }
    float GetOffsetY() const { return m_fOffsetY; }
    void SetScrollSpeed(float fSpeed) { m_fScrollSpeed = fSpeed; }
    float GetScrollSpeed() const { return m_fScrollSpeed; }
    void SetScrollPause(float fSeconds) { m_fScrollPause = fSeconds; }
    float GetScrollPause() const { return m_fScrollPause; }
    void SetScrollFlags(unsigned int uFlags) { m_uScrollFlags = uFlags & 0xFFu; }
    unsigned int GetScrollFlags() const { return m_uScrollFlags; }
    float GetScrollOffset() const { return m_fScrollOffset; }
    bool IsScrolling() const { return m_bScrolling; }
    void SetCharacterSpacing(float fSpacing);
    float GetCharacterSpacing() const { return m_fCharacterSpacing; }
    void SetRotation(float fRadians) { m_fRotation = fRadians; }
    float GetRotation() const { return m_fRotation; }
    void SetCaretIndex(int iIndex) { m_iCaretIndex = iIndex; }
    int GetCaretIndex() const { return m_iCaretIndex; }
    bool GetPrintSwitch() const { return m_bPrintSwitch; }
    void SetPrintSwitch(bool bOn) { m_bPrintSwitch = bOn; }

    // Fonts: the hash and the handle (-1: not resolved, re-resolved on use).
    void SetFontByName(char const* szName);
    void SetFontNameHash(unsigned int uHash);
    unsigned int GetFontNameHash() const { return m_uFontNameHash; }
    int GetFontID() const;
    bool UsesDFFont() const;
    void CreateDFSettings();
    Tolva_DF_Font_Settings* GetDFSettings() const { return m_pxDFSettings.get(); }
    void SetEnableSpecialEffects(bool bEnable);
    Tolva_Font_Special_Effects* GetSpecialEffects() const { return m_pxEffects.get(); }
    // A table with a nonzero tag is copied in; otherwise the table goes.
    void SetTaggedTextColours(Tolva_GUIMenu_Element_Text_TagColours const* pxColours);
    Tolva_GUIMenu_Element_Text_TagColours const* GetTaggedTextColours() const { return m_pxTagColours.get(); }
    // x 0.5 for 0x4, else 1 for 0x8; y 0.5 for 0x40, else 1 for 0x20 (else unchanged).
    void CalculateTextAlignment(Tolva_Vector_2& rxAnchor) const;

    // The space the text covers on screen (recomputed when marked).
    bool ShouldUpdateDisplayArea() const { return m_bDisplayAreaDirty; }
    void CalculateDisplayArea();
    Tolva_Bounding_Rectangle const& GetDisplayArea() const { return m_xDisplayArea; }

    // Population: what the element's command prints becomes its text (a
    // failed command, null, clears a literal text).
    static void TextPopulationOldCallback(char const* szText);
    static void TextPopulationCallback(Tolva_GUIMenu_TextDesc const& rxDesc);
    // The colour of a tag in the table of the text being drawn.
    static bool TaggedTextColourCallback(unsigned int uTag, unsigned int& ruColour);

    // The shortening: the text cut so that its width at the scale plus
    // fOffset fits fWidth, ending in "..." (inline tags at the cut removed
    // whole), in rpwcOut (at most uOutSize characters with the terminator).
    static void TrimAndAddElipses(wchar_t* pwcOut, unsigned int uOutSize, wchar_t const* pwcText, float fWidth,
                                  float fOffset, float fScale, float fSpacing);

private:
    struct Working;
    bool ReadTextFields(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadTextTail(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void CopyAppearance(Tolva_GUIMenu_Element_Text const& rxSource);
    void CopyEffects(Tolva_GUIMenu_Element_Text const& rxSource);
    void RestartEffectForChange();
    // The scroll step of one draw; true while the text scrolls.
    bool UpdateScrolling(Working const& rxDraw, float& rfLength, float& rfAvailable);
    void AdvanceScroll(float fLength, float fAvailable, float fPadLength, float fSpeed);
    void PrintScrolling(Working const& rxDraw, float fLength, float fPadLength);
    void PrintStill(Working& rxDraw);
    void PrintOnce(Working const& rxDraw, wchar_t const* pwcText, float fX, float fY, unsigned int uFlags, bool bLayout) const;
    void FitText(Working& rxDraw) const;

    Tolva_Bounding_Rectangle m_xDisplayArea;
    std::wstring m_xText;
    bool m_bHasText = false;
    mutable int m_iFontHandle = -1;
    unsigned int m_uFontNameHash = 0;
    unsigned int m_uTextID = 0;
    unsigned int m_uTextPageHash = kuMenuPageHash;
    unsigned int m_uRenderFlags = kuDefaultRenderFlags;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    float m_fFontScale = 1.0f;
    float m_fScrollSpeed = 0.0f;
    float m_fScrollPause = 0.0f;
    float m_fScrollOffset = 0.0f;
    float m_fPauseRemaining = 0.0f;
    float m_fLineSpacing = 1.0f;
    float m_fCharacterSpacing = 0.0f;
    float m_fRotation = 0.0f;
    bool m_bPrintSwitch = false;
    int m_iCaretIndex = -1;
    std::unique_ptr<Tolva_Font_Special_Effects> m_pxEffects;
    unsigned int m_uScrollFlags = kuScrollRestartEffect;
    unsigned int m_uLastScrollFrame = 0xFFFFFFFFu;
    bool m_bScrolling = false;
    bool m_bBackwards = false;
    bool m_bAtEnd = false;
    bool m_bStarted = false;
    bool m_bDisplayAreaDirty = true;
    std::unique_ptr<Tolva_DF_Font_Settings> m_pxDFSettings;
    std::unique_ptr<Tolva_GUIMenu_Element_Text_TagColours> m_pxTagColours;
};
