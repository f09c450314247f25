#pragma once
// Tolva_GUIMenu_Element_StatusText: the menu status text (type 1005). Each
// update it reads its bound console variable as an integer and shows the
// localised string of the first entry whose condition holds, in that
// entry's colour; no literal text, scrolling, shortening or clipping.
//
//   pxStatus->m_xVariable.SetName("Network.DoTimeouts");
//   pxStatus->AddTextInfo(kuPage, Tolva_GetHashID("ON"), 1, 1, Tolva_RGBA(0, 1, 0, 1));  // v == 1
//   pxStatus->AddTextInfo(kuPage, Tolva_GetHashID("OFF"), 0, 0, Tolva_RGBA(1, 0, 0, 1)); // always
//
// Conditions (v the value, c the compare value): 1 v == c, 2 v > c,
// 3 v >= c, 4 v < c, 5 v <= c, 6 v != c, 0 and above 6 always.
//
// Record (after the element record; version 0 to 5 from the local header):
// v0-1 font name (its hash kept), v2+ font hash; font scale; render flags;
// the variable record; u32 n (checked against the bytes left), n entries of
// condition, compare value, page hash (v1+; v0 entries use "menu",
// 0x0033155F), text id and four colour floats (32 bytes, 28 in v0); the
// child objects; v3+ bool, text-effect record; v4+ bool, distance-field
// record (kept for a distance-field font only).
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"

#include <memory>
#include <vector>

class Tolva_Font_Special_Effects;
struct Tolva_DF_Font_Settings;

class Tolva_GUIMenu_Element_StatusText : public Tolva_GUIMenu_Element_Base
{
public:
    static constexpr unsigned int kuType = 1005;
    static constexpr unsigned int kuNewestVersion = 5;
    static constexpr unsigned int kuMenuPageHash = 0x0033155Fu;

    struct Entry
    {
        unsigned int uCondition = 0;
        int iCompareValue = 0;
        unsigned int uPageHash = kuMenuPageHash;
        unsigned int uTextID = 0;
        Tolva_RGBA xColour;
        // Whether the entry holds for the value v.
        bool Matches(int iValue) const;
    };

    Tolva_GUIMenu_Element_StatusText();
    ~Tolva_GUIMenu_Element_StatusText() override;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, ""); }

    // The base update, then the variable read and the first matching entry
    // (none: no text, the colour kept).
    void Update(float fDeltaTime) override;
    // The source's entries are appended to these.
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind) override;
    using Tolva_GUIMenu_Element_Base::Render;
    void Render(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect) override;

    // The variable into the current value; the current value into the variable.
    void GetConsoleVar();
    void SetConsoleVar() const;
    int GetCurrentValue() const { return m_iCurrentValue; }
    unsigned int GetCurrentPageHash() const { return m_uCurrentPageHash; }
    unsigned int GetCurrentTextID() const { return m_uCurrentTextID; }
    Tolva_RGBA const& GetCurrentColour() const { return m_xCurrentColour; }

    void AllocateStatusTextArraySpace(unsigned int uCount);
    void AddTextInfo(unsigned int uPageHash, unsigned int uTextID, unsigned int uCondition, int iCompareValue, Tolva_RGBA const& rxColour);
    void RemoveTextInfo(unsigned int uIndex);
    void SwapTextEntries(unsigned int uFirst, unsigned int uSecond);
    Entry const* GetTextEntry(unsigned int uIndex) const { return uIndex < m_axEntries.size() ? &m_axEntries[uIndex] : nullptr; }
    unsigned int GetTextEntryCount() const { return static_cast<unsigned int>(m_axEntries.size()); }

    void SetEnableSpecialEffects(bool bEnable);
    Tolva_Font_Special_Effects* GetSpecialEffects() const { return m_pxEffects.get(); }
    void CreateDFSettings();
    Tolva_DF_Font_Settings* GetDFSettings() const { return m_pxDFSettings.get(); }
    bool UsesDFFont() const;
    void SetFontByName(char const* szName);
    void SetFontNameHash(unsigned int uHash);
    int GetFontID() const;
    unsigned int GetFontNameHash() const { return m_uFontNameHash; }
    void SetFontScale(float fScale) { m_fFontScale = fScale; }
    float GetFontScale() const { return m_fFontScale; }
    float* GetFontScalePointer() { return &m_fFontScale; }
    float GetOffsetX() const { return m_fOffsetX; }
    float GetOffsetY() const { return m_fOffsetY; }
    unsigned int GetTextRenderFlags() const { return m_uRenderFlags; }
    bool GetTextRenderFlag(unsigned int uBits) const { return (m_uRenderFlags & uBits) != 0; }
    void SetTextRenderFlag(unsigned int uBits, bool bOn) { m_uRenderFlags = bOn ? m_uRenderFlags | uBits : m_uRenderFlags & ~uBits; }

    Tolva_GUIMenu_ConsoleVar m_xVariable;

private:
    void CopyAppearance(Tolva_GUIMenu_Element_StatusText const& rxSource);

    int m_iCurrentValue = 0;
    mutable int m_iFontHandle = -1;
    unsigned int m_uFontNameHash = 0;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    float m_fFontScale = 1.0f;
    unsigned int m_uRenderFlags = 0;
    std::vector<Entry> m_axEntries;
    unsigned int m_uEntryCapacity = 0;
    unsigned int m_uCurrentPageHash = 0;
    unsigned int m_uCurrentTextID = 0;
    Tolva_RGBA m_xCurrentColour;
    std::unique_ptr<Tolva_Font_Special_Effects> m_pxEffects;
    std::unique_ptr<Tolva_DF_Font_Settings> m_pxDFSettings;
};
