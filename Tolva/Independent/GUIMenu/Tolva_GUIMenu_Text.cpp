// The text element's record, copies, setters and population.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text_Draw.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Special_Effects.h"

#include <cstdint>
#include <cwctype>

namespace Tolva_GUIMenu_Text_Local
{
namespace
{
// The narrow strings of old records (names and texts) hold at most 1,024 bytes.
constexpr unsigned int kuMaxNarrowChars = 1024;

// Decides whether SetText counts as a change: "Play" and "PLAY" are the same, "Play" and "Player"
// are not. The new text must not be null.
bool SameIgnoringCase(std::wstring const& rxOld, wchar_t const* pwcNew)
{
    size_t u = 0;
    for (; u < rxOld.size() && pwcNew[u]; ++u)
        if (std::towlower(static_cast<wint_t>(rxOld[u])) != std::towlower(static_cast<wint_t>(pwcNew[u])))
            return false;
    // Both must end together, or one is just the beginning of the other.
    return u == rxOld.size() && pwcNew[u] == 0;
}

bool ReadNarrow(Tolva_RecordReader& rxIn, std::string& rxText)
{
    Tolva_String xText;
    if (!rxIn.ReadString(xText))
        return false;
    // Taken as a C string, so the text ends at the first zero byte.
    rxText.assign(xText.c_str());
    if (rxText.size() > kuMaxNarrowChars)
        rxText.resize(kuMaxNarrowChars);
    return true;
}

// u32 n, then n UTF-16 units: the first 1,023 are kept, the rest skipped.
bool ReadCountedText(Tolva_RecordReader& rxIn, std::wstring& rxText)
{
    unsigned int uLength = 0;
    if (!rxIn.Read(uLength))
        return false;
    // Checked before the buffer is sized and filled; two bytes are needed for each unit.
    if (!rxIn.HasRoomFor(uLength, 2))
    {
        Tolva_CommandConsole::Printf("Menu text record: a text of %u characters is past the bytes left", uLength);
        return false;
    }
    unsigned int const uKept = uLength < Tolva_GUIMenu_Element_Text::kuMaxStoredChars ? uLength : Tolva_GUIMenu_Element_Text::kuMaxStoredChars;
    rxText.assign(uKept, L'\0');
    for (unsigned int u = 0; u < uKept; ++u)
    {
        uint16_t usUnit = 0;
        if (!rxIn.Read(usUnit))
            return false;
        // Units are widened one by one, so a surrogate pair stays two characters even where
        // wchar_t has 32 bits.
        rxText[u] = static_cast<wchar_t>(usUnit);
    }
    // A unit 0 ends the text as the reading buffer would.
    rxText.resize(rxText.find(L'\0') == std::wstring::npos ? rxText.size() : rxText.find(L'\0'));
    // Within the bytes left (or a stream of unknown end): the skip is read, not trusted.
    unsigned long long const ullSkip = (static_cast<unsigned long long>(uLength) - uKept) * 2u;
    // Moves past the units that were not kept, so the next field is read from the right place:
    // 1,500 units leave 477, or 954 bytes. The 64-bit sum matters because doubling a length near
    // the 32-bit limit would wrap.
    return ullSkip <= 0xFFFFFFFFull && rxIn.Skip(static_cast<unsigned int>(ullSkip));
}

bool ReadTagColours(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Element_Text_TagColours& rxColours)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // Each pair takes 8 bytes, a 32-bit tag and a 32-bit colour.
    if (!rxIn.HasRoomFor(uCount, 8))
    {
        Tolva_CommandConsole::Printf("Menu text record: %u tag colours are past the bytes left", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uTag = 0;
        unsigned int uColour = 0;
        if (!rxIn.Read(uTag) || !rxIn.Read(uColour))
            return false;
        // The table has four slots. Further pairs are read and dropped, so that the stream still
        // ends up after the list.
        if (u < 4)
        {
            rxColours.m_auTags[u] = uTag;
            rxColours.m_auColours[u] = uColour;
        }
    }
    return true;
}
} // namespace
} // namespace Tolva_GUIMenu_Text_Local

using namespace Tolva_GUIMenu_Text_Local;

Tolva_GUIMenu_Element_Text::Tolva_GUIMenu_Element_Text() : Tolva_GUIMenu_Element_Base(kuType) {}

// Defined here, where the headers for the effects and DF settings are included: a unique_ptr needs
// the complete type to delete its object.
Tolva_GUIMenu_Element_Text::~Tolva_GUIMenu_Element_Text() = default;

// Reads in the record's order: base element, text fields, children, then the tail. Any failure
// stops at once and leaves the element partly filled, so the caller must not use it after false.
bool Tolva_GUIMenu_Element_Text::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    // Refused before anything is read, since the layout of a newer record is unknown.
    if (uVersion > kuNewestVersion)
    {
        Tolva_CommandConsole::Printf("Menu text record: version %u is newer than this reader's %u", uVersion, kuNewestVersion);
        return false;
    }
    if (!Tolva_GUIMenu_Element_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) || !ReadTextFields(rxIn, uVersion))
        return false;
    if (!ReadAllChildObjects(rxIn, this))
        return false;
    if (!ReadTextTail(rxIn, uVersion))
        return false;
    // Must follow ReadTextFields, because versions 3 and 4 read the whole flag word there and
    // would overwrite this bit.
    if (uVersion <= 4)
        m_uRenderFlags |= 0x80u;
    // These versions get wrap-around whatever they stored. It must follow ReadTextTail, which
    // assigns the scroll flags.
    if (uVersion >= 17 && uVersion <= 19)
        m_uScrollFlags |= kuScrollWrapAround;
    m_bDisplayAreaDirty = true;
    return rxIn.IsOk();
}

// Fields 2 to 10: the text, page, id, font, scale, flags, scrolling, line
// spacing and offsets.
bool Tolva_GUIMenu_Element_Text::ReadTextFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // The text has three forms: a narrow string up to version 3, counted UTF-16 in versions 4 and
    // 5, and from 6 on just the hash of a text page.
    if (uVersion <= 3)
    {
        std::string xNarrow;
        if (!ReadNarrow(rxIn, xNarrow))
            return false;
        // An empty string is not stored, so the element does not count as having its own text.
        if (!xNarrow.empty())
            SetText(Tolva_String(xNarrow.c_str()));
    }
    else if (uVersion <= 5)
    {
        std::wstring xWide;
        if (!ReadCountedText(rxIn, xWide))
            return false;
        SetText(xWide.c_str());
    }
    else if (!rxIn.Read(m_uTextPageHash))
        return false;
    unsigned int uTextID = 0;
    if (uVersion >= 2 && !rxIn.Read(uTextID))
        return false;
    // SetTextID discards text set above, so a record with both ends up using the id.
    if (uTextID)
        SetTextID(uTextID);
    // Old records name the font and newer ones store the hash; both end up in m_uFontNameHash.
    if (uVersion <= 7)
    {
        std::string xFont;
        if (!ReadNarrow(rxIn, xFont))
            return false;
        SetFontByName(xFont.c_str());
    }
    else if (!rxIn.Read(m_uFontNameHash))
        return false;
    // Each field is read only from the version that introduced it, and otherwise keeps its present
    // value. Version 6, for example, reads the scale, flags and scroll speed but no pause, line
    // spacing or offsets. The order of the tests is the order in the record.
    return (uVersion < 1 || rxIn.Read(m_fFontScale)) && (uVersion < 3 || rxIn.Read(m_uRenderFlags)) &&
           (uVersion < 5 || rxIn.Read(m_fScrollSpeed)) && (uVersion < 19 || rxIn.Read(m_fScrollPause)) &&
           (uVersion < 7 || rxIn.Read(m_fLineSpacing)) && (uVersion < 10 || (rxIn.Read(m_fOffsetX) && rxIn.Read(m_fOffsetY)));
}

// Fields 12 to 18, after the children.
bool Tolva_GUIMenu_Element_Text::ReadTextTail(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion >= 11 && !Tolva_GUIMenu_TextDraw::ReadEffects(rxIn, m_pxEffects))
        return false;
    // UsesDFFont resolves the font from its hash, so the font field must have been read by now.
    if (uVersion >= 12 && !Tolva_GUIMenu_TextDraw::ReadDFSettings(rxIn, m_pxDFSettings, UsesDFFont()))
        return false;
    if ((uVersion >= 13 && !rxIn.Read(m_fRotation)) || (uVersion >= 14 && !rxIn.Read(m_fCharacterSpacing)) ||
        (uVersion >= 16 && !rxIn.ReadBool(m_bPrintSwitch)))
        return false;
    if (uVersion >= 17)
    {
        unsigned int uFlags = 0;
        if (!rxIn.Read(uFlags))
            return false;
        // Keeps the low 8 bits of the stored word: 0x1FF becomes 0xFF.
        m_uScrollFlags = uFlags & 0xFFu;
    }
    if (uVersion >= 18)
    {
        Tolva_GUIMenu_Element_Text_TagColours xColours;
        if (!ReadTagColours(rxIn, xColours))
            return false;
        // The setter makes its own copy, so passing a local is fine, and a table without entries
        // is not kept.
        SetTaggedTextColours(&xColours);
    }
    return true;
}

// The order here has to match ReadTextFields and ReadTextTail as they read the newest version; a
// field moved on one side must move on the other.
void Tolva_GUIMenu_Element_Text::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Element_Base::WriteToChunkStream(rxStream, szName);
    rxStream << m_uTextPageHash << m_uTextID << m_uFontNameHash << m_fFontScale << m_uRenderFlags << m_fScrollSpeed
             << m_fScrollPause << m_fLineSpacing << m_fOffsetX << m_fOffsetY;
    WriteAllChildObjects(rxStream);
    Tolva_GUIMenu_TextDraw::WriteEffects(rxStream, m_pxEffects.get());
    Tolva_GUIMenu_TextDraw::WriteDFSettings(rxStream, m_pxDFSettings.get());
    rxStream << m_fRotation << m_fCharacterSpacing << m_bPrintSwitch << m_uScrollFlags;
    // The table is written whole or not at all, so the count is 4 or 0, and empty slots are
    // written with the rest.
    unsigned int const uTags = m_pxTagColours ? 4u : 0u;
    rxStream << uTags;
    for (unsigned int u = 0; u < uTags; ++u)
        rxStream << m_pxTagColours->m_auTags[u] << m_pxTagColours->m_auColours[u];
}

// Copies.

void Tolva_GUIMenu_Element_Text::CopyAppearance(Tolva_GUIMenu_Element_Text const& rxSource)
{
    m_uFontNameHash = rxSource.m_uFontNameHash;
    // Forgets the font resolved for the old hash, so that GetFontID looks up the new one.
    m_iFontHandle = -1;
    m_uTextPageHash = rxSource.m_uTextPageHash;
    // A source with its own text passes that on, and this element's text id stays as it was.
    // Otherwise SetTextID takes over the id and drops any text held here.
    if (rxSource.m_bHasText)
        SetText(rxSource.m_xText.c_str());
    else
        SetTextID(rxSource.m_uTextID);
    m_uRenderFlags = rxSource.m_uRenderFlags;
    m_fOffsetX = rxSource.m_fOffsetX;
    m_fOffsetY = rxSource.m_fOffsetY;
    m_fFontScale = rxSource.m_fFontScale;
    m_fScrollSpeed = rxSource.m_fScrollSpeed;
    m_fScrollPause = rxSource.m_fScrollPause;
    constexpr unsigned int kuScrollBits = 0x1Eu; // bits 1 to 4
    // Takes bits 1 to 4 from the source and keeps the others: 0x21 here and 0x1F in the source
    // give 0x21 | 0x1E = 0x3F.
    m_uScrollFlags = (m_uScrollFlags & ~kuScrollBits) | (rxSource.m_uScrollFlags & kuScrollBits);
    m_fLineSpacing = rxSource.m_fLineSpacing;
    Tolva_GUIMenu_TextDraw::CopyEffects(m_pxEffects, rxSource.m_pxEffects.get());
    // Makes a separate copy of the table, or removes the one here when the source has none.
    SetTaggedTextColours(rxSource.m_pxTagColours.get());
    m_bDisplayAreaDirty = true;
}

void Tolva_GUIMenu_Element_Text::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Element_Base::Copy(pxSource);
    // A null or non-text source gives null here, so only the base part is copied. Copying from
    // itself stops here as well.
    Tolva_GUIMenu_Element_Text const* pxText = dynamic_cast<Tolva_GUIMenu_Element_Text const*>(pxSource);
    if (!pxText || pxText == this)
        return;
    CopyAppearance(*pxText);
    // Replaces all the scroll flags, where CopyAppearance merged only some of them.
    m_uScrollFlags = pxText->m_uScrollFlags;
    Tolva_GUIMenu_TextDraw::CopyDFSettings(m_pxDFSettings, pxText->m_pxDFSettings.get());
    m_fCharacterSpacing = pxText->m_fCharacterSpacing;
    m_fRotation = pxText->m_fRotation;
    m_bPrintSwitch = pxText->m_bPrintSwitch;
}

void Tolva_GUIMenu_Element_Text::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    Tolva_GUIMenu_Root::CopySpecial(pxSource, uKind);
    // The exact type is compared, which is what makes the static_cast below valid.
    if (!pxSource || pxSource == this || pxSource->GetType() != kuType)
        return;
    Tolva_GUIMenu_Element_Text const& rxText = static_cast<Tolva_GUIMenu_Element_Text const&>(*pxSource);
    // Kind 10 copies the effects, 9 the DF settings and 5 the appearance; other kinds do nothing
    // beyond the root's part.
    if (uKind == 10)
    {
        Tolva_GUIMenu_TextDraw::CopyEffects(m_pxEffects, rxText.m_pxEffects.get());
        // The restart bit travels with the effects, and the other scroll flags stay as they are.
        m_uScrollFlags = (m_uScrollFlags & ~kuScrollRestartEffect) | (rxText.m_uScrollFlags & kuScrollRestartEffect);
    }
    else if (uKind == 9)
        Tolva_GUIMenu_TextDraw::CopyDFSettings(m_pxDFSettings, rxText.m_pxDFSettings.get());
    else if (uKind == 5)
        CopyAppearance(rxText);
}

bool Tolva_GUIMenu_Element_Text::OnInit(Tolva_Message_GUIMenu_Notify const*)
{
    // Only the scroll's progress is reset; its speed, pause and flags are settings and are kept.
    m_fScrollOffset = 0.0f;
    m_bScrolling = m_bBackwards = m_bAtEnd = m_bStarted = false;
    return false;
}

// The text.

void Tolva_GUIMenu_Element_Text::RestartEffectForChange()
{
    // Runs on a change of text, and stops the effect only if the element asks for that through its
    // restart flag.
    if (m_pxEffects && (m_uScrollFlags & kuScrollRestartEffect))
        m_pxEffects->Stop();
}

void Tolva_GUIMenu_Element_Text::SetText(wchar_t const* pwcText)
{
    m_bDisplayAreaDirty = true;
    // Null leaves the text as it is; ClearText is the way to remove it.
    if (!pwcText)
        return;
    // Compared before the assignment below, while the old text is still there. A first text counts
    // as a change, one that differs only in case does not.
    if (!m_bHasText || !SameIgnoringCase(m_xText, pwcText))
        RestartEffectForChange();
    // The buffer grows and never shrinks.
    m_xText.assign(pwcText);
    m_bHasText = true;
}

void Tolva_GUIMenu_Element_Text::SetText(Tolva_String const& rxText)
{
    char const* szText = rxText.c_str();
    std::wstring xWide;
    // Goes through unsigned char so that byte 0xE9 becomes 0x00E9 and is not sign-extended. Each
    // byte becomes one character, so UTF-8 sequences are not decoded.
    for (; *szText; ++szText)
        xWide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*szText)));
    SetText(xWide.c_str());
}

void Tolva_GUIMenu_Element_Text::SetTextID(unsigned int uID)
{
    m_uTextID = uID;
    m_xText.clear();
    m_xText.shrink_to_fit();
    m_bHasText = false;
    // Nothing is compared here, so setting the same id again also counts as a change.
    RestartEffectForChange();
    m_bDisplayAreaDirty = true;
}

// The text id is kept, so GetResolvedText falls back to it. The effect is stopped whatever the
// restart flag says.
void Tolva_GUIMenu_Element_Text::ClearText()
{
    m_xText.clear();
    m_xText.shrink_to_fit();
    m_bHasText = false;
    if (m_pxEffects)
        m_pxEffects->Stop();
    m_bDisplayAreaDirty = true;
}

wchar_t const* Tolva_GUIMenu_Element_Text::GetTextUsingTextID() const
{
    return Tolva_HashedLocalisedText::GetString(m_uTextPageHash, m_uTextID);
}

// The element's own text wins over the id, even when it is empty. The result is null if there is
// neither, so callers must test it.
wchar_t const* Tolva_GUIMenu_Element_Text::GetResolvedText() const
{
    if (m_bHasText)
        return m_xText.c_str();
    return m_uTextID ? GetTextUsingTextID() : nullptr;
}

void Tolva_GUIMenu_Element_Text::SetTextPageHash(unsigned int uHash)
{
    m_uTextPageHash = uHash;
    m_bDisplayAreaDirty = true;
}

void Tolva_GUIMenu_Element_Text::SetFontScale(float fScale)
{
    m_fFontScale = fScale;
    m_bDisplayAreaDirty = true;
}

void Tolva_GUIMenu_Element_Text::SetTextRenderFlags(unsigned int uFlags)
{
    m_uRenderFlags = uFlags;
    m_bDisplayAreaDirty = true;
}

void Tolva_GUIMenu_Element_Text::SetTextRenderFlag(unsigned int uBits, bool bOn)
{
    // With flags 0x81 and bits 0x80, switching off leaves 0x01; bits not named are untouched.
    SetTextRenderFlags(bOn ? m_uRenderFlags | uBits : m_uRenderFlags & ~uBits);
}

void Tolva_GUIMenu_Element_Text::SetTextLineSpacing(float fSpacing)
{
    m_fLineSpacing = fSpacing;
    m_bDisplayAreaDirty = true;
}

void Tolva_GUIMenu_Element_Text::SetOffsets(float fX, float fY)
{
    m_fOffsetX = fX;
    m_fOffsetY = fY;
    m_bDisplayAreaDirty = true;
}

void Tolva_GUIMenu_Element_Text::SetCharacterSpacing(float fSpacing)
{
    m_fCharacterSpacing = fSpacing;
    m_bDisplayAreaDirty = true;
}

// Fonts, effects and tags.

void Tolva_GUIMenu_Element_Text::SetFontByName(char const* szName) { SetFontNameHash(szName ? Tolva_GetHashID(szName) : 0u); }

void Tolva_GUIMenu_Element_Text::SetFontNameHash(unsigned int uHash)
{
    m_uFontNameHash = uHash;
    // -1 means "not resolved yet", so the lookup is put off until GetFontID is called.
    m_iFontHandle = -1;
    m_bDisplayAreaDirty = true;
}

int Tolva_GUIMenu_Element_Text::GetFontID() const
{
    // The handle is cached even though the method is const. If the lookup itself gives -1, the
    // next call tries again.
    if (m_iFontHandle == -1)
        m_iFontHandle = Tolva_GUIMenu_TextDraw::ResolveFont(m_uFontNameHash);
    return m_iFontHandle;
}

bool Tolva_GUIMenu_Element_Text::UsesDFFont() const { return Tolva_GUIMenu_TextDraw::IsDFFont(GetFontID()); }

void Tolva_GUIMenu_Element_Text::CreateDFSettings()
{
    // Depends on the current font, so the font has to be set first. Existing settings are kept.
    if (!m_pxDFSettings && UsesDFFont())
        m_pxDFSettings = std::make_unique<Tolva_DF_Font_Settings>();
}

void Tolva_GUIMenu_Element_Text::SetEnableSpecialEffects(bool bEnable)
{
    // Enabling twice keeps the existing effect and its state; disabling deletes it.
    if (bEnable && !m_pxEffects)
        m_pxEffects = std::make_unique<Tolva_Font_Special_Effects>();
    else if (!bEnable)
        m_pxEffects.reset();
}

void Tolva_GUIMenu_Element_Text::SetTaggedTextColours(Tolva_GUIMenu_Element_Text_TagColours const* pxColours)
{
    // Null and an empty table both mean no tag colours, so WriteToChunkStream then writes a count
    // of 0.
    if (!pxColours || pxColours->IsEmpty())
    {
        m_pxTagColours.reset();
        return;
    }
    // The element's own table was handed back, so there is nothing to copy.
    if (pxColours == m_pxTagColours.get())
        return;
    m_pxTagColours = std::make_unique<Tolva_GUIMenu_Element_Text_TagColours>(*pxColours);
}

// Centre wins over right and bottom: with both horizontal flags set, x is 0.5. An axis with no
// flag keeps the caller's value, so the anchor must be initialised beforehand.
void Tolva_GUIMenu_Element_Text::CalculateTextAlignment(Tolva_Vector_2& rxAnchor) const
{
    if (m_uRenderFlags & kuFlagCentreX)
        rxAnchor.x = 0.5f;
    else if (m_uRenderFlags & kuFlagRightAlign)
        rxAnchor.x = 1.0f;
    if (m_uRenderFlags & kuFlagCentreY)
        rxAnchor.y = 0.5f;
    else if (m_uRenderFlags & kuFlagBottom)
        rxAnchor.y = 1.0f;
}

// Population.

void Tolva_GUIMenu_Element_Text::TextPopulationOldCallback(char const* szText)
{
    Tolva_GUIMenu_Root* pxObject = GetPopulationObject();
    // The object being populated may be missing or of another type, and the cast below needs an
    // exact match.
    if (!pxObject || pxObject->GetType() != kuType)
        return;
    Tolva_GUIMenu_Element_Text& rxText = static_cast<Tolva_GUIMenu_Element_Text&>(*pxObject);
    // Null clears the element's own text. Without any, ClearText is not called, so a running
    // effect is not stopped.
    if (szText)
        rxText.SetText(Tolva_String(szText));
    else if (rxText.m_bHasText)
        rxText.ClearText();
}

void Tolva_GUIMenu_Element_Text::TextPopulationCallback(Tolva_GUIMenu_TextDesc const& rxDesc)
{
    Tolva_GUIMenu_Root* pxObject = GetPopulationObject();
    if (!pxObject || pxObject->GetType() != kuType)
        return;
    Tolva_GUIMenu_Element_Text& rxText = static_cast<Tolva_GUIMenu_Element_Text&>(*pxObject);
    // Keep-effect: this change does not restart the effect.
    unsigned int const uScrollFlags = rxText.m_uScrollFlags;
    // Masks the bit that RestartEffectForChange tests; it must happen before the text is set.
    if (rxDesc.m_bKeepEffect)
        rxText.m_uScrollFlags &= ~kuScrollRestartEffect;
    // An id counts only if both it and its page hash are non-zero; otherwise the description's
    // literal text is used, if it has one.
    if (rxDesc.m_bHasTextID && rxDesc.m_uTextID && rxDesc.m_uTextPageHash)
    {
        rxText.SetTextPageHash(rxDesc.m_uTextPageHash);
        rxText.SetTextID(rxDesc.m_uTextID);
    }
    else if (rxDesc.m_bHasText)
    {
        if (rxDesc.m_pwcText)
            rxText.SetText(rxDesc.m_pwcText);
        else if (rxText.m_bHasText)
            rxText.ClearText();
    }
    // Puts the restart bit back, so that later changes restart the effect again.
    rxText.m_uScrollFlags = uScrollFlags;
    // Colour, scale and offset are each optional, and those not given keep their present values.
    if (rxDesc.m_bHasColour)
        rxText.SetColour(rxDesc.m_xColour.r, rxDesc.m_xColour.g, rxDesc.m_xColour.b, rxDesc.m_xColour.a);
    if (rxDesc.m_bHasScale)
        rxText.SetFontScale(rxDesc.m_fScale);
    if (rxDesc.m_bHasOffset)
        rxText.SetOffsets(rxDesc.m_fOffsetX, rxDesc.m_fOffsetY);
}

bool Tolva_GUIMenu_Element_Text::TaggedTextColourCallback(unsigned int uTag, unsigned int& ruColour)
{
    // Looks in the shared table, not in an element's m_pxTagColours, so the shared one must hold
    // the right colours by the time this is called.
    Tolva_GUIMenu_Element_Text_TagColours const& rxTable = Tolva_GUIMenu_TextDraw::SharedTagTable();
    for (unsigned int u = 0; u < 4; ++u)
        if (rxTable.m_auTags[u] == uTag)
        {
            ruColour = rxTable.m_auColours[u];
            return true;
        }
    // An unknown tag leaves ruColour untouched, so the caller's colour stays in force.
    return false;
}
