// List-box entries: the template record, drawing, and the population pass
// that fills a live entry's children from its template's commands.
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_AnimElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ProgressBar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

namespace Tolva_GUIMenu_ListBox_Entry_Local
{
namespace
{
// These two numbers are compared with GetType() before a child is cast to an image or text
// element, so they must stay equal to the types those classes report; a mismatch would leave the
// child unfilled.
constexpr unsigned int kuEntryTypeImage = 1001;
constexpr unsigned int kuEntryTypeText = 1002;
constexpr unsigned int kuEventEnterMouseOver = 31;
constexpr unsigned int kuEventExitMouseOver = 32;
// Children with this object flag take no part in the entry's display area.
constexpr unsigned int kuEntryFlagNoDisplayArea = 0x10000;
// The default state bit of the object flags, given to a populated widget.
constexpr unsigned int kuEntryFlagDefaultState = 0x2;

// The pass in progress: only one entry is populated at a time.
struct PopulationPass
{
    // pxEntry doubles as the busy flag: null means no pass is running. The callbacks are static
    // and receive only the data, so they find their target through this struct. uItem is one index
    // used for both sides: child number uItem of the template fills child number uItem of the live
    // entry.
    Tolva_GUIMenu_Widget_ListBoxEntry* pxEntry = nullptr;
    Tolva_GUIMenu_Widget_ListBoxEntry const* pxTemplate = nullptr;
    unsigned int uItem = 0;
    // The text inside a button or bar whose command is running.
    Tolva_GUIMenu_Element_Text* pxBtnElement = nullptr;
};
PopulationPass g_xListEntryPass;

// Each byte becomes one wide character with the same value; no multi-byte decoding takes place.
// The step through unsigned char keeps bytes above 127 positive, so 0xE9 becomes 0x00E9 and is not
// sign-extended. A null text gives an empty string.
std::wstring Widen(char const* szText)
{
    std::wstring xText;
    for (char const* pc = szText ? szText : ""; *pc; ++pc)
        xText.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*pc)));
    return xText;
}

// Hands the text, widened, to rxUse: short texts on the stack, so that a
// row's text costs no allocation.
template <class F>
void UseWide(char const* szText, F const& rxUse)
{
    // Room for 127 characters and the terminator. The pointer given to rxUse is valid only during
    // the call, so rxUse must not keep it. A null text arrives as an empty one, not as null.
    wchar_t awcText[128];
    unsigned int u = 0;
    for (char const* pc = szText ? szText : ""; *pc && u + 1 < 128; ++pc)
        awcText[u++] = static_cast<wchar_t>(static_cast<unsigned char>(*pc));
    awcText[u] = 0;
    // szText[u] is the first character not copied. With 127 characters it is the terminator and
    // the stack copy is complete; with 128 it is the last character, so the whole text is widened
    // again on the heap instead of being cut.
    if (szText && szText[u] != 0)
        rxUse(Widen(szText).c_str());
    else
        rxUse(static_cast<wchar_t const*>(awcText));
}

bool IsSpace(wchar_t wc) { return wc == L' '; }
} // namespace
} // namespace Tolva_GUIMenu_ListBox_Entry_Local

using namespace Tolva_GUIMenu_ListBox_Entry_Local;

bool Tolva_GUIMenu_ListBox_PopulationFuncParser::GetValue(unsigned int* puOut)
{
    // A failure leaves *puOut as it was. Leading spaces are not skipped, so a text that begins
    // with one fails at once; after "12,5" has given 12, the comma makes the next call fail.
    if (!m_wszPos || *m_wszPos < L'0' || *m_wszPos > L'9')
        return false;
    // The value is clamped after each digit, so the 64-bit product cannot overflow however long
    // the number is: at 4294967295 the next step is at most 42949672959, which is clamped back.
    // The remaining digits are still consumed, so the next call starts at the next number.
    unsigned long long uValue = 0;
    for (; *m_wszPos >= L'0' && *m_wszPos <= L'9'; ++m_wszPos)
        uValue = std::min<unsigned long long>(uValue * 10u + static_cast<unsigned int>(*m_wszPos - L'0'), 0xFFFFFFFFull);
    while (IsSpace(*m_wszPos))
        ++m_wszPos;
    if (puOut)
        *puOut = static_cast<unsigned int>(uValue);
    return true;
}

void Tolva_GUIMenu_Widget_ListBoxEntry::ParseAnimText(wchar_t const* wszText, unsigned int& ruSkin, unsigned int& ruValue0,
                                                      unsigned int& ruValue1)
{
    // Zeroed first because GetValue leaves its output alone on failure. "7 3" gives skin 7 and
    // values 3 and 0, and a null or empty text gives three zeros.
    ruSkin = ruValue0 = ruValue1 = 0;
    Tolva_GUIMenu_ListBox_PopulationFuncParser xParser(wszText);
    if (xParser.GetValue(&ruSkin) && xParser.GetValue(&ruValue0))
        xParser.GetValue(&ruValue1);
}

// ---------------------------------------------------------------- the entry

bool Tolva_GUIMenu_Widget_ListBoxEntry::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (!Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    if (uVersion == 0)
    {
        // The size is kept and only the position is dropped: bounds from (100, 50) to (300, 90)
        // become (0, 0) to (200, 40).
        Tolva_Bounding_Rectangle const xBounds = GetUnscaledLocalBounds();
        SetUnscaledLocalBounds(Tolva_Bounding_Rectangle(0.0f, 0.0f, xBounds.GetWidth(), xBounds.GetHeight()));
    }
    if (!ReadAllChildObjects(rxIn, this))
        return false;
    if (uVersion <= 1)
        for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
            if (IsElementType(pxChild->GetType()))
                static_cast<Tolva_GUIMenu_Element_Base*>(pxChild)->m_bClipToParent = true;
    // This takes effect only when the list was set before the read. The entry then hangs below its
    // list, unless it already has a parent other than pxParent, which is kept.
    if (m_pxParentListBox && (!GetParent() || GetParent() == pxParent))
        SetParent(m_pxParentListBox);
    return true;
}

void Tolva_GUIMenu_Widget_ListBoxEntry::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    // The order mirrors ReadFromChunkStream: the widget base record, then the children. The entry
    // adds no fields of its own; one added here must be read at the same place there, or the
    // children would be read from the wrong position.
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
}

void Tolva_GUIMenu_Widget_ListBoxEntry::Render(unsigned int uFlags)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    unsigned int const uMouse = m_bMouseOver ? (1u << 21) : 0u;
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
    {
        // A child widget loses its own state bits from the incoming flags: with incoming 0x6 and a
        // child state of 0x4 it receives 0x2. Elements get nothing from uFlags; they follow this
        // entry's m_uState.
        if (pxChild->IsWidget())
            pxChild->Render(uMouse | (uFlags & ~static_cast<Tolva_GUIMenu_Widget_Base*>(pxChild)->m_uState));
        else
            pxChild->Render(uMouse | m_uState | eSTATE_DEFAULT);
    }
}

bool Tolva_GUIMenu_Widget_ListBoxEntry::IsEntryTemplate() const
{
    if (!m_pxParentListBox)
        return false;
    // Identity is tested by pointer, so a live entry answers false even when all its children were
    // copied from a template.
    for (unsigned int u = 0; u < m_pxParentListBox->GetTemplateCount(); ++u)
        if (m_pxParentListBox->GetTemplate(u) == this)
            return true;
    return false;
}

bool Tolva_GUIMenu_Widget_ListBoxEntry::IsDefaultEntryTemplate() const
{
    return m_pxParentListBox && m_pxParentListBox->GetTemplate(0) == this;
}

void Tolva_GUIMenu_Widget_ListBoxEntry::SetParentListBox(Tolva_GUIMenu_Widget_ListBox* pxList)
{
    // Both links are set together. The list pointer serves the lookups of functions, margins and
    // templates, while the parent link places the entry in the object tree that GetParentListBox
    // climbs. Null clears both.
    m_pxParentListBox = pxList;
    SetParent(pxList);
}

Tolva_GUIMenu_Widget_ListBox* Tolva_GUIMenu_Widget_ListBoxEntry::GetParentListBox(Tolva_GUIMenu_Root const* pxObject)
{
    // The search begins with the object itself and ends at the first entry, even if that entry's
    // list pointer is null. With one list nested in another, the inner list is therefore the
    // answer.
    for (; pxObject; pxObject = pxObject->GetParent())
        if (pxObject->GetType() == kuType)
            return static_cast<Tolva_GUIMenu_Widget_ListBoxEntry const*>(pxObject)->m_pxParentListBox;
    return nullptr;
}

int Tolva_GUIMenu_Widget_ListBoxEntry::GetIndexInList() const { return m_pxParentListBox ? m_pxParentListBox->GetIndexOfEntry(this) : -1; }

void Tolva_GUIMenu_Widget_ListBoxEntry::SetMouseOver(bool bMouseOver)
{
    if (bMouseOver == m_bMouseOver)
        return;
    // The state is stored before the event is raised, so anything the event triggers already sees
    // the new value through IsMouseOver.
    m_bMouseOver = bMouseOver;
    ProcessTriggerEvent(bMouseOver ? kuEventEnterMouseOver : kuEventExitMouseOver, false);
}

// ---------------------------------------------------------------- population

bool Tolva_GUIMenu_Widget_ListBoxEntry::IsPopulating() { return g_xListEntryPass.pxEntry != nullptr; }

bool Tolva_GUIMenu_Widget_ListBoxEntry::AddTextElement(wchar_t const* wszText)
{
    unsigned int const uItem = g_xListEntryPass.uItem;
    Tolva_GUIMenu_Root* pxChild = GetContainerItem(uItem);
    auto* pxText = pxChild && pxChild->GetType() == kuEntryTypeText ? static_cast<Tolva_GUIMenu_Element_Text*>(pxChild) : nullptr;
    // The answer is true here although nothing was set, and m_bChanged keeps its value.
    if (!pxText)
        return true;
    wchar_t const* wszOld = pxText->GetText();
    bool const bSame = (!wszOld && !wszText) || (wszOld && wszText && std::wcscmp(wszOld, wszText) == 0);
    if (!bSame)
        pxText->SetText(wszText);
    // Collected with |= because several children may be filled in one pass; PopulateElements
    // clears it at the start, so HasChanged describes the latest pass as a whole.
    m_bChanged |= !bSame;
    return !bSame;
}

void Tolva_GUIMenu_Widget_ListBoxEntry::AddTextElementOldCallback(char const* szText)
{
    if (Tolva_GUIMenu_Widget_ListBoxEntry* pxEntry = g_xListEntryPass.pxEntry)
        UseWide(szText, [pxEntry](wchar_t const* wszText) { pxEntry->AddTextElement(wszText); });
}

void Tolva_GUIMenu_Widget_ListBoxEntry::AddImageElementOldCallback(char const*) {}

void Tolva_GUIMenu_Widget_ListBoxEntry::PopulateButtonText(char const* szText)
{
    // pxBtnElement is set only while PopulateWidget runs a command for one text, so a call at
    // another moment of the pass changes nothing.
    Tolva_GUIMenu_Element_Text* pxText = g_xListEntryPass.pxBtnElement;
    if (!g_xListEntryPass.pxEntry || !pxText)
        return;
    UseWide(szText, [pxText](wchar_t const* wszText) {
        wchar_t const* wszOld = pxText->GetText();
        // Leaves only the lambda. A text that was null so far is set even when the new one is
        // empty, and that counts as a change.
        if (wszOld && std::wcscmp(wszOld, wszText) == 0)
            return;
        pxText->SetText(wszText);
        g_xListEntryPass.pxEntry->m_bChanged = true;
    });
}

void Tolva_GUIMenu_Widget_ListBoxEntry::AddTextElementCallback(Tolva_GUIMenu_TextDesc const& rxDesc)
{
    if (g_xListEntryPass.pxEntry)
        g_xListEntryPass.pxEntry->AddTextElement(rxDesc);
}

void Tolva_GUIMenu_Widget_ListBoxEntry::AddImageElementCallback(Tolva_GUIMenu_ImageDesc const& rxDesc)
{
    if (g_xListEntryPass.pxEntry)
        g_xListEntryPass.pxEntry->AddImageElement(rxDesc);
}

bool Tolva_GUIMenu_Widget_ListBoxEntry::AddTextElement(Tolva_GUIMenu_TextDesc const& rxDesc)
{
    Tolva_GUIMenu_Root* pxChild = GetContainerItem(g_xListEntryPass.uItem);
    if (!pxChild || pxChild->GetType() != kuEntryTypeText)
        return true;
    auto* pxText = static_cast<Tolva_GUIMenu_Element_Text*>(pxChild);
    bool bChanged = false;
    if (rxDesc.m_bHasText)
    {
        wchar_t const* wszOld = pxText->GetText();
        bChanged |= (wszOld == nullptr) != (rxDesc.m_pwcText == nullptr) ||
                    (wszOld && rxDesc.m_pwcText && std::wcscmp(wszOld, rxDesc.m_pwcText) != 0);
    }
    if (rxDesc.m_bHasColour)
    {
        // Exact float comparison, alpha included: the smallest difference counts as a change. One
        // differing part is enough to send the whole description on, not just that part.
        float const* pfColour = pxText->GetColour();
        bChanged |= pfColour[0] != rxDesc.m_xColour.r || pfColour[1] != rxDesc.m_xColour.g || pfColour[2] != rxDesc.m_xColour.b ||
                    pfColour[3] != rxDesc.m_xColour.a;
    }
    bChanged |= rxDesc.m_bHasScale && pxText->GetFontScale() != rxDesc.m_fScale;
    bChanged |= rxDesc.m_bHasOffset && (pxText->GetOffsetX() != rxDesc.m_fOffsetX || pxText->GetOffsetY() != rxDesc.m_fOffsetY);
    if (!bChanged)
        return false;
    // The static callback is handed only the description, so the scope around it names pxText as
    // the object to change. It must stay open until the callback returns.
    PopulationObjectScoper xScope(pxText);
    Tolva_GUIMenu_Element_Text::TextPopulationCallback(rxDesc);
    m_bChanged = true;
    return true;
}

bool Tolva_GUIMenu_Widget_ListBoxEntry::AddImageElement(Tolva_GUIMenu_ImageDesc const& rxDesc)
{
    Tolva_GUIMenu_Root* pxChild = GetContainerItem(g_xListEntryPass.uItem);
    if (!pxChild || pxChild->GetType() != kuEntryTypeImage)
        return true;
    auto* pxImage = static_cast<Tolva_GUIMenu_Element_Image*>(pxChild);
    // A description may hold kiKeepTexture, which means that it says nothing about the texture, so
    // it must not be compared with the live index.
    bool bChanged = rxDesc.iTextureIndex != Tolva_GUIMenu_ImageDesc::kiKeepTexture && pxImage->GetTextureIndex() != rxDesc.iTextureIndex;
    // A tile is a change too, or an icon given by tile would never show.
    bChanged |= rxDesc.uTileHash != 0 && pxImage->GetTileHash() != rxDesc.uTileHash;
    if (rxDesc.bHasUVs)
    {
        Tolva_GUIMenu_UV const xUV0 = pxImage->GetUV(0);
        Tolva_GUIMenu_UV const xUV1 = pxImage->GetUV(1);
        bChanged |= xUV0.u != rxDesc.afUV[0] || xUV0.v != rxDesc.afUV[1] || xUV1.u != rxDesc.afUV[2] || xUV1.v != rxDesc.afUV[3];
    }
    if (rxDesc.bHasBounds)
    {
        // The description gives position and size, the element stores edges, so the far edges are
        // summed before comparing: fX 10 with fWidth 50 is compared with x1 = 60.
        Tolva_Bounding_Rectangle const& rxBounds = pxImage->GetUnscaledLocalBounds();
        bChanged |= rxBounds.x0 != rxDesc.fX || rxBounds.y0 != rxDesc.fY || rxBounds.x1 != rxDesc.fX + rxDesc.fWidth ||
                    rxBounds.y1 != rxDesc.fY + rxDesc.fHeight;
    }
    if (rxDesc.bHasColour)
    {
        float const* pfColour = pxImage->GetColour();
        bChanged |= pfColour[0] != rxDesc.xColour.r || pfColour[1] != rxDesc.xColour.g || pfColour[2] != rxDesc.xColour.b ||
                    pfColour[3] != rxDesc.xColour.a;
    }
    bChanged |= rxDesc.bHasRotation && pxImage->GetRotation() != rxDesc.fRotation;
    if (!bChanged)
        return false;
    PopulationObjectScoper xScope(pxImage);
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(rxDesc);
    m_bChanged = true;
    return true;
}

Tolva_Bounding_Rectangle const& Tolva_GUIMenu_Widget_ListBoxEntry::CalculateDisplayArea()
{
    bool bAny = false;
    Tolva_Bounding_Rectangle xArea;
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
    {
        if (pxChild->GetFlags() & (kuEntryFlagNoDisplayArea | kuFlagHidden))
            continue;
        Tolva_Bounding_Rectangle xChild = pxChild->GetScaledWorldBounds();
        if (pxChild->GetType() == kuEntryTypeText)
        {
            auto* pxText = static_cast<Tolva_GUIMenu_Element_Text*>(pxChild);
            // A text's drawn area can be out of date, for instance after this pass set a new text,
            // so it is refreshed when due before it is read.
            if (pxText->ShouldUpdateDisplayArea())
                pxText->CalculateDisplayArea();
            xChild = pxText->GetDisplayArea();
        }
        // The first counted child is taken as it is, so the default-constructed xArea never enters
        // the union. Areas (10, 10)-(50, 30) and (40, 5)-(90, 20) give (10, 5)-(90, 30); an entry
        // margin of (4, 2) then makes it (6, 3)-(94, 32).
        xArea = bAny ? Tolva_Bounding_Rectangle(std::min(xArea.x0, xChild.x0), std::min(xArea.y0, xChild.y0), std::max(xArea.x1, xChild.x1),
                                                std::max(xArea.y1, xChild.y1))
                     : xChild;
        bAny = true;
    }
    // The stored area already includes the margin from the call that made it, so it is returned
    // without growing it again.
    if (!bAny)
        return m_xDisplayArea;
    Tolva_Vector_2 const xMargin = m_pxParentListBox ? m_pxParentListBox->m_xEntryMargin : Tolva_Vector_2();
    m_xDisplayArea = Tolva_Bounding_Rectangle(xArea.x0 - xMargin.x, xArea.y0 - xMargin.y, xArea.x1 + xMargin.x, xArea.y1 + xMargin.y);
    return m_xDisplayArea;
}

void Tolva_GUIMenu_Widget_ListBoxEntry::AddAnimElementCallback(char const* szText)
{
    if (!g_xListEntryPass.pxEntry)
        return;
    unsigned int uSkin = 0;
    unsigned int uValue0 = 0;
    unsigned int uValue1 = 0;
    // The widened text is a temporary that lives until the end of this statement, which is enough
    // because the parser inside ParseAnimText keeps no pointer beyond the call.
    ParseAnimText(Widen(szText).c_str(), uSkin, uValue0, uValue1);
    Tolva_GUIMenu_Widget_ListBoxEntry& rxEntry = *g_xListEntryPass.pxEntry;
    Tolva_GUIMenu_Root* pxChild = rxEntry.GetContainerItem(g_xListEntryPass.uItem);
    auto* pxAnim = pxChild && pxChild->GetType() == Tolva_GUIMenu_Element_Animation::kuType
                       ? static_cast<Tolva_GUIMenu_Element_Animation*>(pxChild)
                       : nullptr;
    // Unchanged data leaves the element (and its animation) alone.
    if (pxAnim && pxAnim->GetSkinID(0) == uSkin && pxAnim->GetFrameValue(0) == uValue0 && pxAnim->GetFrameValue(1) == uValue1)
        return;
    rxEntry.m_bChanged = true;
    if (!pxAnim)
        return;
    pxAnim->SetSkin(uSkin, 0);
    pxAnim->SetFrameValues(uValue0, uValue1);
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_ListBoxEntry::GetElementToPopulate(Tolva_GUIMenu_Root const& rxTemplateChild)
{
    unsigned int const uItem = g_xListEntryPass.uItem;
    // Only the type is compared, so after a change of template a live child of the right type is
    // reused with its old content, and the code in PopulateItem that follows brings it up to date.
    Tolva_GUIMenu_Root* pxLive = GetContainerItem(uItem);
    if (pxLive && pxLive->GetType() == rxTemplateChild.GetType())
        return pxLive;
    // Deleted only once the container has let go of it; otherwise the container would keep a
    // pointer to a destroyed child.
    if (pxLive && RemoveFromThisContainer(pxLive))
        delete pxLive;
    Tolva_GUIMenu_Root* pxCopy = Tolva_GUIMenu_System::CreateCopy(this, &rxTemplateChild, nullptr);
    if (!pxCopy)
        return nullptr;
    pxCopy->SetID(rxTemplateChild.GetID());
    // The callbacks look the child up by uItem, so the copy has to sit at the same index as its
    // template child.
    MoveItemToIndex(pxCopy, uItem);
    // Where the entry is, not where its template is.
    if (Tolva_GUIMenu_Widget_ListBoxEntry const* pxTemplate = g_xListEntryPass.pxTemplate)
    {
        // The copy starts at the template child's position and is moved by the distance between
        // the two entries: with the template at (100, 100) and this entry at (100, 180) it moves
        // by (0, 80).
        Tolva_Bounding_Rectangle const xFrom = pxTemplate->GetScaledWorldBounds();
        Tolva_Bounding_Rectangle const xTo = GetScaledWorldBounds();
        pxCopy->Translate(Tolva_Vector_2(xTo.x0 - xFrom.x0, xTo.y0 - xFrom.y0));
    }
    m_bChanged = true;
    return pxCopy;
}

bool Tolva_GUIMenu_Widget_ListBoxEntry::PopulateWidget(Tolva_GUIMenu_Root const& rxTemplateWidget, Tolva_GUIMenu_Root& rxLive,
                                                       Tolva_GUIMenu_ConsoleCmd const* pxCommand, char const* szArgument)
{
    bool bAnswered = false;
    bool bCopied = false;
    for (unsigned int u = 0; u < rxTemplateWidget.GetNumContainerItems(); ++u)
    {
        Tolva_GUIMenu_Root const& rxChild = *rxTemplateWidget.GetContainerItem(u);
        Tolva_GUIMenu_Root* pxMine = nullptr;
        // Name hashes decide which live child belongs to which template child. If two template
        // children share a hash, the second finds the copy made for the first, so just one copy
        // exists.
        for (unsigned int c = 0; !pxMine && c < rxLive.GetNumContainerItems(); ++c)
            if (rxLive.GetContainerItem(c)->GetNameHash() == rxChild.GetNameHash())
                pxMine = rxLive.GetContainerItem(c);
        if (!pxMine)
        {
            pxMine = CopyWidgetChild(rxLive, rxChild);
            if (!pxMine)
                continue;
            for (unsigned int g = 0; g < rxChild.GetNumContainerItems(); ++g)
                CopyWidgetChild(*pxMine, *rxChild.GetContainerItem(g));
            // Where this entry's widget is, not where the template's is.
            Tolva_Bounding_Rectangle const xFrom = rxTemplateWidget.GetScaledWorldBounds();
            Tolva_Bounding_Rectangle const xTo = rxLive.GetScaledWorldBounds();
            pxMine->Translate(Tolva_Vector_2(xTo.x0 - xFrom.x0, xTo.y0 - xFrom.y0));
            bCopied = true;
        }
        if (pxCommand && pxMine->GetType() == kuEntryTypeText)
        {
            // Set only around the command so that PopulateButtonText knows its target. The same
            // command runs once for each matching text child, and one answer among them is enough.
            g_xListEntryPass.pxBtnElement = static_cast<Tolva_GUIMenu_Element_Text*>(pxMine);
            bAnswered |= Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(*pxCommand, szArgument, &PopulateButtonText);
            g_xListEntryPass.pxBtnElement = nullptr;
        }
    }
    rxLive.ChangeFlag(kuEntryFlagDefaultState, true);
    // Every entry's widget answers to an id of its own, not its template's.
    if (rxLive.GetID() == rxTemplateWidget.GetID())
    {
        rxLive.SetID(0);
        rxLive.GenerateHashID();
    }
    // Runs after the loop, when the bar's children are in place, and only in a pass that copied at
    // least one of them.
    if (bCopied && rxLive.GetType() == Tolva_GUIMenu_Widget_ProgressBar::kuType)
        static_cast<Tolva_GUIMenu_Widget_ProgressBar&>(rxLive).CopyOverlayInfo(
            static_cast<Tolva_GUIMenu_Widget_ProgressBar const&>(rxTemplateWidget));
    if (bCopied)
        m_bChanged = true;
    return bAnswered;
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_ListBoxEntry::CopyWidgetChild(Tolva_GUIMenu_Root& rxParent, Tolva_GUIMenu_Root const& rxSource)
{
    Tolva_GUIMenu_Root* pxCopy = Tolva_GUIMenu_System::Create(rxSource.GetType(), Tolva_Bounding_Rectangle(), false);
    if (!pxCopy)
        return nullptr;
    pxCopy->Copy(&rxSource);
    // PopulateWidget finds this child again by its name hash. With another hash the next pass
    // would miss it and add a second copy.
    pxCopy->SetNameHash(rxSource.GetNameHash());
    // Until the parent accepts the copy it belongs to this function, which deletes it on refusal;
    // afterwards the parent holds it.
    if (!rxParent.AddToThisContainer(pxCopy))
    {
        delete pxCopy;
        return nullptr;
    }
    pxCopy->SetID(rxSource.GetID());
    return pxCopy;
}

bool Tolva_GUIMenu_Widget_ListBoxEntry::PopulateText(Tolva_GUIMenu_Root const& rxTemplateChild, Tolva_GUIMenu_ConsoleCmd const* pxCommand,
                                                     char const* szArgument, unsigned int uEntryIndex, bool bPopulated)
{
    auto const& rxTemplateText = static_cast<Tolva_GUIMenu_Element_Text const&>(rxTemplateChild);
    wchar_t const* wszLocalised = rxTemplateText.GetTextID() != 0 ? rxTemplateText.GetTextUsingTextID() : nullptr;
    bool bAnswered = false;
    if (pxCommand)
    {
        bAnswered = Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(*pxCommand, szArgument, &AddTextElementOldCallback);
        // A text with a text id still fills an entry its command failed.
        if (!bAnswered && !bPopulated && rxTemplateText.GetTextID() != 0)
        {
            AddTextElement(wszLocalised);
            bAnswered = true;
        }
    }
    else
        AddTextElement(rxTemplateText.GetText() ? rxTemplateText.GetText() : wszLocalised);
    if (m_pxParentListBox && m_pxParentListBox->m_bFirstEntryEffectsOnly)
        if (Tolva_GUIMenu_Root* pxLive = GetContainerItem(g_xListEntryPass.uItem); pxLive && pxLive->GetType() == kuEntryTypeText)
            static_cast<Tolva_GUIMenu_Element_Text*>(pxLive)->SetEnableSpecialEffects(uEntryIndex == 0);
    return bAnswered;
}

void Tolva_GUIMenu_Widget_ListBoxEntry::PopulateItem(unsigned int uItem, unsigned int uEntryIndex, char const* szArgument,
                                                     Tolva_GUIMenu_Widget_ListBoxEntry const& rxTemplate, bool bSingleItem, bool& rbPopulated)
{
    Tolva_GUIMenu_Root const& rxTemplateChild = *rxTemplate.GetContainerItem(uItem);
    // The lookup uses the template child's id, never the live child's, since a populated button or
    // bar receives an id of its own. A zero name hash means that no command is set.
    auto const* pxFunctions = m_pxParentListBox ? m_pxParentListBox->GetFunctionsForItem(rxTemplateChild.GetID()) : nullptr;
    Tolva_GUIMenu_ConsoleCmd const* pxCommand = pxFunctions && pxFunctions->xPopulation.m_uNameHash ? &pxFunctions->xPopulation : nullptr;
    Tolva_GUIMenu_Root* pxLive = GetElementToPopulate(rxTemplateChild);
    if (!pxLive)
        return;
    PopulationObjectScoper xScope(pxLive);
    bool bVisible = true;
    if (pxFunctions && pxFunctions->xVisibility.HasName())
    {
        bool bHandled = false;
        bVisible = Tolva_GUIMenu_Binding_Neighbours::Get().pfnEvaluateCondition(pxFunctions->xVisibility, szArgument, bHandled);
        // A condition that was handled counts as an answer even when its result is false. The
        // child is then hidden, but the entry still has data and the list does not end there.
        rbPopulated |= bHandled;
    }
    // A single-item list skips this, because PopulateElements sets the flag for all children
    // together at the end. Otherwise the condition flag is refreshed first, since the next line
    // reads it.
    if (!bSingleItem)
    {
        pxLive->UpdateHiddenByConditionVar(false);
        pxLive->SetRenderingDisabledFlag(pxLive->GetFlag(kuFlagHiddenByCondition) || !bVisible, false);
    }
    auto const& rxBinding = Tolva_GUIMenu_Binding_Neighbours::Get();
    switch (rxTemplateChild.GetType())
    {
    case kuEntryTypeImage:
        if (pxCommand)
            rbPopulated |= rxBinding.pfnExecute(*pxCommand, szArgument, &AddImageElementOldCallback);
        else
        {
            auto const& rxTemplateImage = static_cast<Tolva_GUIMenu_Element_Image const&>(rxTemplateChild);
            Tolva_GUIMenu_UV const xUV0 = rxTemplateImage.GetUV(0);
            Tolva_GUIMenu_UV const xUV1 = rxTemplateImage.GetUV(1);
            // Puts back the template's texture and UVs, which matters when a reused live image
            // shows something else. Like the other branches without a command, it leaves
            // rbPopulated alone.
            AddImageElement(Tolva_GUIMenu_ImageDesc(rxTemplateImage.GetTextureIndex(), xUV0.u, xUV0.v, xUV1.u, xUV1.v));
        }
        break;
    case kuEntryTypeText:
        rbPopulated |= PopulateText(rxTemplateChild, pxCommand, szArgument, uEntryIndex, rbPopulated);
        break;
    case Tolva_GUIMenu_Element_Animation::kuType:
        if (pxCommand)
            rbPopulated |= rxBinding.pfnExecute(*pxCommand, szArgument, &AddAnimElementCallback);
        else
        {
            auto const& rxAnim = static_cast<Tolva_GUIMenu_Element_Animation const&>(rxTemplateChild);
            // Three numbers of up to ten digits, two spaces and the terminator need 33 characters.
            // The template's values take the same text route as a command's answer, so both share
            // the test for unchanged data.
            char szText[48];
            std::snprintf(szText, sizeof szText, "%u %u %u", rxAnim.GetSkinID(0), rxAnim.GetFrameValue(0), rxAnim.GetFrameValue(1));
            AddAnimElementCallback(szText);
        }
        break;
    case Tolva_GUIMenu_Widget_Button::kuType:
    case Tolva_GUIMenu_Widget_ProgressBar::kuType:
        rbPopulated |= PopulateWidget(rxTemplateChild, *pxLive, pxCommand, szArgument);
        break;
    default:
        break;
    }
}

bool Tolva_GUIMenu_Widget_ListBoxEntry::PopulateElements(unsigned int uEntryIndex, unsigned int uDataIndex,
                                                         Tolva_GUIMenu_Widget_ListBoxEntry const& rxTemplate)
{
    // A command run during a pass may reach another entry. Starting a second pass would overwrite
    // g_xListEntryPass, and the rest of the first pass would write into the wrong entry.
    if (g_xListEntryPass.pxEntry)
    {
        Tolva_CommandConsole::Printf("GUIMenu: list entry %u not populated: another entry is being populated", uEntryIndex);
        return false;
    }
    // An unsigned number has at most ten digits, so it fits with its terminator. Each command and
    // condition of the entry gets this same text.
    char szArgument[16];
    std::snprintf(szArgument, sizeof(szArgument), "%u", uDataIndex);
    g_xListEntryPass = {this, &rxTemplate, 0};
    m_bChanged = false;
    bool const bSingleItem = m_pxParentListBox && m_pxParentListBox->IsSingleItemForPopulation();
    bool bPopulated = false;
    for (unsigned int uItem = 0; uItem < rxTemplate.GetNumContainerItems(); ++uItem)
    {
        g_xListEntryPass.uItem = uItem;
        PopulateItem(uItem, uEntryIndex, szArgument, rxTemplate, bSingleItem, bPopulated);
    }
    if (bSingleItem)
    {
        bool bAnyDrawn = false;
        for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        {
            // In a single-item list the children appear or vanish together, depending on whether
            // anything answered. The flag is then read back, and a child that still draws makes
            // the entry count as having data.
            pxChild->SetRenderingDisabledFlag(!bPopulated, false);
            bAnyDrawn |= !pxChild->GetFlag(kuFlagRenderingDisabled);
        }
        bPopulated |= bAnyDrawn;
    }
    // Must be reached on every way out once the pass has begun, so no early return may be added
    // above. If pxEntry stayed set, each later call would be refused.
    g_xListEntryPass = {};
    return bPopulated;
}
