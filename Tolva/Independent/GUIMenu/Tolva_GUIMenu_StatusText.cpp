/*
 * Picks a localised string and a colour from an ordered list of conditions on an integer variable,
 * and draws it. Update reads the variable and stores the first matching entry's page hash, text id
 * and colour; Render draws from those stored values, so a changed entry or variable shows only
 * after the next Update. Loading and writing share one field order, and the loader also accepts
 * older layouts. The font is kept as a hash and resolved to a handle on first use; the font
 * setters drop the handle, so the next draw looks it up again.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_StatusText.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text_Draw.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_DF_Font_Settings.h"
#include "Tolva/Independent/Rendering/Tolva_Font_Special_Effects.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render_States.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tolva_GUIMenu_StatusText_Local
{
namespace
{
// Eight fields of four bytes: condition, compare value, page hash, text id and four colour floats.
// It must change together with ReadEntry and WriteToChunkStream.
constexpr unsigned int kuEntryBytes = 32;
constexpr unsigned int kuOldEntryBytes = 28; // version 0: no page hash
constexpr unsigned int kuGrowBy = 5;

bool ReadEntry(Tolva_RecordReader& rxIn, unsigned int uVersion, Tolva_GUIMenu_Element_StatusText::Entry& rxEntry)
{
    if (!rxIn.Read(rxEntry.uCondition) || !rxIn.Read(rxEntry.iCompareValue))
        return false;
    // A version 0 record has no page hash, so the entry keeps the one from its initialiser,
    // kuMenuPageHash.
    if (uVersion >= 1 && !rxIn.Read(rxEntry.uPageHash))
        return false;
    return rxIn.Read(rxEntry.uTextID) && rxIn.Read(rxEntry.xColour.r) && rxIn.Read(rxEntry.xColour.g) && rxIn.Read(rxEntry.xColour.b) &&
           rxIn.Read(rxEntry.xColour.a);
}
} // namespace
} // namespace Tolva_GUIMenu_StatusText_Local

// With a value of 3 against a compare value of 3, conditions 1, 3 and 5 hold and 2, 4 and 6 do
// not. An entry that lands in the default case hides all entries behind it, because Update stops
// at the first match.
bool Tolva_GUIMenu_Element_StatusText::Entry::Matches(int iValue) const
{
    switch (uCondition)
    {
    case 1: return iValue == iCompareValue;
    case 2: return iValue > iCompareValue;
    case 3: return iValue >= iCompareValue;
    case 4: return iValue < iCompareValue;
    case 5: return iValue <= iCompareValue;
    case 6: return iValue != iCompareValue;
    default: return true;
    }
}

Tolva_GUIMenu_Element_StatusText::Tolva_GUIMenu_Element_StatusText() : Tolva_GUIMenu_Element_Base(kuType) {}

// Defined here because the header only declares the effects and distance-field types, and
// unique_ptr needs the complete types to delete them.
Tolva_GUIMenu_Element_StatusText::~Tolva_GUIMenu_Element_StatusText() = default;

bool Tolva_GUIMenu_Element_StatusText::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    using namespace Tolva_GUIMenu_StatusText_Local;
    if (uVersion > kuNewestVersion)
    {
        Tolva_CommandConsole::Printf("Menu status text record: version %u is newer than this reader's %u", uVersion, kuNewestVersion);
        return false;
    }
    if (!Tolva_GUIMenu_Element_Base::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    if (uVersion <= 1)
    {
        Tolva_String xFont;
        if (!rxIn.ReadString(xFont))
            return false;
        SetFontByName(xFont.c_str());
    }
    else if (!rxIn.Read(m_uFontNameHash))
        return false;
    unsigned int uCount = 0;
    if (!rxIn.Read(m_fFontScale) || !rxIn.Read(m_uRenderFlags) || !m_xVariable.ReadFromChunkStream(rxIn) || !rxIn.Read(uCount))
        return false;
    // The entry size has to follow the version: 10 entries need 320 bytes, or 280 in version 0. A
    // count that does not fit fails before the loop starts.
    if (!rxIn.HasRoomFor(uCount, uVersion == 0 ? kuOldEntryBytes : kuEntryBytes))
    {
        Tolva_CommandConsole::Printf("Menu status text record: %u entries are past the bytes left", uCount);
        return false;
    }
    // Entries arrive one by one: a stream of unknown end never sizes the array.
    std::vector<Entry> axEntries;
    axEntries.reserve(std::min(uCount, 64u));
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Entry xEntry;
        if (!ReadEntry(rxIn, uVersion, xEntry))
            return false;
        axEntries.push_back(xEntry);
    }
    // The old list is replaced only once all entries were read, so a failure inside the loop
    // leaves it as it was.
    m_axEntries = std::move(axEntries);
    m_uEntryCapacity = std::max(m_uEntryCapacity, uCount);
    if (!ReadAllChildObjects(rxIn, this))
        return false;
    if (uVersion >= 3 && !Tolva_GUIMenu_TextDraw::ReadEffects(rxIn, m_pxEffects))
        return false;
    // UsesDFFont resolves the font from its hash, so the font has to be read before this step.
    if (uVersion >= 4 && !Tolva_GUIMenu_TextDraw::ReadDFSettings(rxIn, m_pxDFSettings, UsesDFFont()))
        return false;
    return rxIn.IsOk();
}

// Writes the layout that the read path takes for version 4 and later, with the font as a hash and
// a page hash in each entry. A field added or moved here needs the same step in
// ReadFromChunkStream.
void Tolva_GUIMenu_Element_StatusText::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Element_Base::WriteToChunkStream(rxStream, szName);
    rxStream << m_uFontNameHash << m_fFontScale << m_uRenderFlags;
    m_xVariable.WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_axEntries.size());
    for (Entry const& rxEntry : m_axEntries)
        rxStream << rxEntry.uCondition << rxEntry.iCompareValue << rxEntry.uPageHash << rxEntry.uTextID << rxEntry.xColour.r
                 << rxEntry.xColour.g << rxEntry.xColour.b << rxEntry.xColour.a;
    WriteAllChildObjects(rxStream);
    Tolva_GUIMenu_TextDraw::WriteEffects(rxStream, m_pxEffects.get());
    Tolva_GUIMenu_TextDraw::WriteDFSettings(rxStream, m_pxDFSettings.get());
}

// The order of the entries is their priority. With condition 1 and compare value 1 first and
// condition 0 second, a value of 1 takes the first entry and a value of 0 falls to the second; the
// other way round, the condition 0 entry would win for both.
void Tolva_GUIMenu_Element_StatusText::Update(float fDeltaTime)
{
    Tolva_GUIMenu_Element_Base::Update(fDeltaTime);
    GetConsoleVar();
    m_uCurrentPageHash = 0;
    m_uCurrentTextID = 0;
    for (Entry const& rxEntry : m_axEntries)
        if (rxEntry.Matches(m_iCurrentValue))
        {
            m_uCurrentPageHash = rxEntry.uPageHash;
            m_uCurrentTextID = rxEntry.uTextID;
            m_xCurrentColour = rxEntry.xColour;
            break;
        }
}

// The local starts at 0, so a read that leaves it untouched gives 0 and not the value of the
// previous update.
void Tolva_GUIMenu_Element_StatusText::GetConsoleVar()
{
    m_xVariable.Update();
    int iValue = 0;
    m_xVariable.GetIntValue(iValue);
    m_iCurrentValue = iValue;
}

void Tolva_GUIMenu_Element_StatusText::SetConsoleVar() const { m_xVariable.SetIntValue(m_iCurrentValue); }

// Adds the source's entries behind those already here: 2 of its own and 3 from the source make 5,
// and its own are still tried first. Callers rule out the element itself as source, which would
// double the list.
void Tolva_GUIMenu_Element_StatusText::CopyAppearance(Tolva_GUIMenu_Element_StatusText const& rxSource)
{
    SetFontNameHash(rxSource.m_uFontNameHash);
    m_fFontScale = rxSource.m_fFontScale;
    m_uRenderFlags = rxSource.m_uRenderFlags;
    m_xVariable.Copy(&rxSource.m_xVariable);
    AllocateStatusTextArraySpace(rxSource.GetTextEntryCount());
    for (Entry const& rxEntry : std::vector<Entry>(rxSource.m_axEntries))
        AddTextInfo(rxEntry.uPageHash, rxEntry.uTextID, rxEntry.uCondition, rxEntry.iCompareValue, rxEntry.xColour);
}

void Tolva_GUIMenu_Element_StatusText::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Element_Base::Copy(pxSource);
    Tolva_GUIMenu_Element_StatusText const* pxStatus = dynamic_cast<Tolva_GUIMenu_Element_StatusText const*>(pxSource);
    if (!pxStatus || pxStatus == this)
        return;
    CopyAppearance(*pxStatus);
    Tolva_GUIMenu_TextDraw::CopyEffects(m_pxEffects, pxStatus->m_pxEffects.get());
    Tolva_GUIMenu_TextDraw::CopyDFSettings(m_pxDFSettings, pxStatus->m_pxDFSettings.get());
}

void Tolva_GUIMenu_Element_StatusText::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    Tolva_GUIMenu_Root::CopySpecial(pxSource, uKind);
    if (!pxSource || pxSource == this || pxSource->GetType() != kuType)
        return;
    Tolva_GUIMenu_Element_StatusText const& rxStatus = static_cast<Tolva_GUIMenu_Element_StatusText const&>(*pxSource);
    // Kind 10 copies only the effects, 9 only the distance-field settings, and 5 the appearance
    // together with the entries; other kinds do nothing beyond the base call.
    if (uKind == 10)
        Tolva_GUIMenu_TextDraw::CopyEffects(m_pxEffects, rxStatus.m_pxEffects.get());
    else if (uKind == 9)
        Tolva_GUIMenu_TextDraw::CopyDFSettings(m_pxDFSettings, rxStatus.m_pxDFSettings.get());
    else if (uKind == 5)
        CopyAppearance(rxStatus);
}

// Works only while no capacity is recorded: after a first call with 8, a call with 20 does
// nothing, and AddTextInfo grows the list once it is full.
void Tolva_GUIMenu_Element_StatusText::AllocateStatusTextArraySpace(unsigned int uCount)
{
    if (m_uEntryCapacity == 0 && uCount > 0)
    {
        m_axEntries.reserve(uCount);
        m_uEntryCapacity = uCount;
    }
}

void Tolva_GUIMenu_Element_StatusText::AddTextInfo(unsigned int uPageHash, unsigned int uTextID, unsigned int uCondition, int iCompareValue,
                                                   Tolva_RGBA const& rxColour)
{
    using namespace Tolva_GUIMenu_StatusText_Local;
    // When full, makes room for five more than the current size: 8 entries in 8 slots give a
    // capacity of 13.
    if (m_axEntries.size() >= m_uEntryCapacity)
    {
        m_uEntryCapacity = static_cast<unsigned int>(m_axEntries.size()) + kuGrowBy;
        m_axEntries.reserve(m_uEntryCapacity);
    }
    Entry xEntry;
    xEntry.uCondition = uCondition;
    xEntry.iCompareValue = iCompareValue;
    xEntry.uPageHash = uPageHash;
    xEntry.uTextID = uTextID;
    xEntry.xColour = rxColour;
    m_axEntries.push_back(xEntry);
}

// Later entries move down one place, so indices above uIndex and pointers from GetTextEntry must
// be fetched again. An index past the end is ignored.
void Tolva_GUIMenu_Element_StatusText::RemoveTextInfo(unsigned int uIndex)
{
    if (uIndex < m_axEntries.size())
        m_axEntries.erase(m_axEntries.begin() + static_cast<std::ptrdiff_t>(uIndex));
}

void Tolva_GUIMenu_Element_StatusText::SwapTextEntries(unsigned int uFirst, unsigned int uSecond)
{
    if (uFirst < m_axEntries.size() && uSecond < m_axEntries.size())
        std::swap(m_axEntries[uFirst], m_axEntries[uSecond]);
}

// Fonts and effects.

void Tolva_GUIMenu_Element_StatusText::SetEnableSpecialEffects(bool bEnable)
{
    if (bEnable && !m_pxEffects)
        m_pxEffects = std::make_unique<Tolva_Font_Special_Effects>();
    else if (!bEnable)
        m_pxEffects.reset();
}

void Tolva_GUIMenu_Element_StatusText::CreateDFSettings()
{
    if (!m_pxDFSettings && UsesDFFont())
        m_pxDFSettings = std::make_unique<Tolva_DF_Font_Settings>();
}

bool Tolva_GUIMenu_Element_StatusText::UsesDFFont() const { return Tolva_GUIMenu_TextDraw::IsDFFont(GetFontID()); }

void Tolva_GUIMenu_Element_StatusText::SetFontByName(char const* szName) { SetFontNameHash(szName ? Tolva_GetHashID(szName) : 0u); }

void Tolva_GUIMenu_Element_StatusText::SetFontNameHash(unsigned int uHash)
{
    m_uFontNameHash = uHash;
    m_iFontHandle = -1;
}

// Caches the handle in a mutable member, with -1 meaning unresolved; while ResolveFont gives -1,
// each call tries again.
int Tolva_GUIMenu_Element_StatusText::GetFontID() const
{
    if (m_iFontHandle == -1)
        m_iFontHandle = Tolva_GUIMenu_TextDraw::ResolveFont(m_uFontNameHash);
    return m_iFontHandle;
}

// Drawing.

void Tolva_GUIMenu_Element_StatusText::Render(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect)
{
    using namespace Tolva_GUIMenu_TextDraw;
    Working xDraw;
    xDraw.xRect = xDraw.xClip = rxRect;
    xDraw.xRect.x0 = std::trunc(xDraw.xRect.x0);
    xDraw.xRect.y0 = std::trunc(xDraw.xRect.y0);
    Tolva_Vector_2 const xDisplayScale = DisplayScale(*this);
    // The smaller display scale serves both axes, so letters keep their proportions: a font scale
    // of 2 with display scales of 1.5 and 1.2 gives 2.4.
    float const fScale = m_fFontScale * ((m_uRenderFlags & 0x8000u) ? std::min(xDisplayScale.x, xDisplayScale.y) : 1.0f);
    xDraw.fXScale = xDraw.fYScale = fScale;
    xDraw.fX = m_fOffsetX;
    xDraw.fY = m_fOffsetY;
    xDraw.uFlags = m_uRenderFlags;
    xDraw.iFont = GetFontID();
    xDraw.uColour = ToARGB(m_xCurrentColour.r, m_xCurrentColour.g, m_xCurrentColour.b, m_xCurrentColour.a);
    xDraw.uTranslucency = GetTranslucencyMode();
    // The settings can outlive a change of font, so the current font is tested as well.
    bool const bDF = m_pxDFSettings && IsDFFont(xDraw.iFont);
    if (bDF)
        Tolva_Font_System::SetDFFontSettings(*m_pxDFSettings);
    if (m_uCurrentPageHash && m_uCurrentTextID)
        xDraw.pwcText = Tolva_HashedLocalisedText::GetString(m_uCurrentPageHash, m_uCurrentTextID);
    // Both calls take the working state by reference and run before any drawing, so the text,
    // colour, scale and position used below are what they leave behind.
    ApplyModifiers(*this, uRenderState, m_uCurrentPageHash, false, Kind::Status, xDraw);
    ApplyAnimators(*this, uRenderState, m_pxDFSettings.get(), false, Kind::Status, xDraw);
    TOLVA_TRANSLUCENCY_MODE const ePrevious = Tolva_Font_System::SetTranslucencyMode(static_cast<TOLVA_TRANSLUCENCY_MODE>(xDraw.uTranslucency));
    Tolva_Font_System::SetFont(xDraw.iFont);
    if (xDraw.pwcText && *xDraw.pwcText && xDraw.fXScale != 0.0f)
    {
        unsigned int uFlags = xDraw.uFlags | 0x100u;
        if (xDraw.fX == 0.0f)
            uFlags |= 0x80u;
        if (m_pxEffects)
        {
            // An effect last updated in frame 10 goes on when drawn in frame 11, as 11 < 11 is
            // false. Drawn next in frame 12, it starts again, because a frame was missed.
            if (m_pxEffects->GetLastUpdateFrame() + 1u < Tolva_Timers::GetFrameNumber())
                m_pxEffects->Start();
            m_pxEffects->Update();
        }
        auto Print = [&](float fX, float fY) {
            Tolva_Font_System::PrintLongString(xDraw.pwcText, &xDraw.xRect, fX, fY, 1.0f, xDraw.fXScale, xDraw.fYScale, xDraw.uColour, uFlags,
                                               nullptr, nullptr, false, 0.0f, 0.0f, nullptr);
        };
        // The shadow is printed first so that the text covers it. Its offset grows with the scale:
        // an offset of 2 at scale 1.5 moves it by 3.
        if (bDF && m_pxDFSettings->m_bDropShadow)
        {
            BeginDropShadow(*m_pxDFSettings);
            Print(xDraw.fX + m_pxDFSettings->m_afDropShadowOffset[0] * xDraw.fXScale, xDraw.fY + m_pxDFSettings->m_afDropShadowOffset[1] * xDraw.fYScale);
            EndDropShadow(*m_pxDFSettings);
        }
        if (m_pxEffects)
            Tolva_Font_System::PrintSpecialEffectsString(xDraw.pwcText, &xDraw.xRect, xDraw.fX, xDraw.fY, 1.0f, xDraw.fXScale, xDraw.fYScale,
                                                         xDraw.uColour, uFlags, m_pxEffects.get());
        else
        {
            // Prints once with the outline settings, then the face over it. The glow is turned off
            // in a copy, so the stored settings still have it for the next frame.
            if (bDF && m_pxDFSettings->m_bSeparateGlowPass && m_pxDFSettings->m_bGlow)
            {
                Tolva_Font_System::SetDFFontSettings(OutlinePassSettings(*m_pxDFSettings));
                Print(xDraw.fX, xDraw.fY);
                Tolva_DF_Font_Settings xFace = *m_pxDFSettings;
                xFace.m_bGlow = false;
                Tolva_Font_System::SetDFFontSettings(xFace);
            }
            Print(xDraw.fX, xDraw.fY);
        }
    }
    Tolva_Font_System::SetTranslucencyMode(ePrevious);
}
