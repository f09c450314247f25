/*
 * Implements a menu list box: it loads, saves and copies the list's settings, keeps a set of entry
 * templates, and builds a pool of row entries from them. ReadFromChunkStream fills the settings,
 * child objects, templates and per-item functions in record order, resolves the linked children,
 * then sets the pool size through SetMaxAllowedEntries. AllocateEntryList makes the rows, asking
 * GetEntryTemplateIndexFromEntryIndex which template a row uses; that runs console commands whose
 * text answer comes back through EntryTemplateCallback and a file-level variable. TemplatesChanged
 * repeats the same question later to tell whether the rows still match. The console commands at
 * the top answer questions about the list around the object being populated.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tolva_GUIMenu_ListBox_Local
{
namespace
{
// What the entry-template command answered (0 when nothing).
unsigned int g_uListBoxTemplateAnswer = 0;

// Prints the help text when help was asked for and hands the flag back, so a command can print and
// leave in one test without running its query.
bool ListBoxHelpOnly(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// Looks the list up by name hash on the page that owns the object being populated. With no page,
// no name, no match, or a match that is not a list box, it prints 0 rather than failing, so a
// condition reading the output gets a number.
bool ConsoleCmd_ListboxEntryCount(char const* szName, bool bNoArgument, bool bHelp)
{
    if (ListBoxHelpOnly(bHelp, "Outputs the entry count for the specified listbox."))
        return true;
    Tolva_GUIMenu_Root const* pxObject = Tolva_GUIMenu_Root::GetPopulationObject();
    Tolva_GUIMenu_Menu_Page const* pxPage = pxObject ? pxObject->FindOwnerPage() : nullptr;
    Tolva_GUIMenu_Root const* pxFound =
        pxPage && !bNoArgument && szName ? pxPage->FindContainerItemByLocalNameHash(Tolva_GetHashID(szName), true) : nullptr;
    auto const* pxList = dynamic_cast<Tolva_GUIMenu_Widget_ListBox const*>(pxFound);
    Tolva_CommandConsole::Printf("%d", pxList ? static_cast<int>(pxList->GetEntryCount()) : 0);
    return true;
}

// Starts at the object being populated and climbs through its parents, stopping at the nearest
// list box; the object itself counts if it is one. Outside a list it prints 0.
bool ConsoleCmd_ListboxIsScrollbarNeeded(bool bHelp)
{
    if (ListBoxHelpOnly(bHelp, "Returns true if this menu item is within a listbox that has enough entries so that it needs to show a "
                               "scrollbar."))
        return true;
    Tolva_GUIMenu_Widget_ListBox const* pxList = nullptr;
    for (Tolva_GUIMenu_Root const* pxObject = Tolva_GUIMenu_Root::GetPopulationObject(); pxObject && !pxList;
         pxObject = pxObject->GetParent())
        pxList = dynamic_cast<Tolva_GUIMenu_Widget_ListBox const*>(pxObject);
    Tolva_CommandConsole::Printf("%d", pxList && pxList->IsScrollbarNeeded() ? 1 : 0);
    return true;
}

// 0: selected; 1: and highlighted; 2: and not highlighted.
template <int iKind>
bool ConsoleCmd_ListBoxEntryIsSelected(int iDataIndex, bool bNoArgument, bool bHelp)
{
    // Indexed by iKind, so the order of the texts must follow the kinds 0, 1 and 2.
    static constexpr char const* kaszHelp[] = {
        "This function returns true if this menu item is within a selected list box entry.",
        "This function returns true if this menu item is within a selected list box entry, and the parent list box is highlighted.",
        ("This function returns true if this menu item is within a selected list box entry, and the parent list box is not "
         "highlighted.")};
    if (ListBoxHelpOnly(bHelp, kaszHelp[iKind]))
        return true;
    Tolva_GUIMenu_Widget_ListBox const* pxList =
        Tolva_GUIMenu_Widget_ListBoxEntry::GetParentListBox(Tolva_GUIMenu_Root::GetPopulationObject());
    // Outside a list nothing is printed, unlike the two commands above, which print 0.
    if (!pxList)
        return true;
    // The argument is a data index, not a row index: a row's data index is its row plus
    // m_uFirstDataIndex. With no argument given the answer is 0, whatever iDataIndex holds.
    bool bMet = !bNoArgument && iDataIndex == pxList->GetSelectedDataIndex();
    // The highlight tested is that of the whole list, not of the entry.
    bool const bHighlighted = pxList->m_uState == Tolva_GUIMenu_Widget_Base::eSTATE_HIGHLIGHTED;
    if (iKind == 1)
        bMet = bMet && bHighlighted;
    else if (iKind == 2)
        bMet = bMet && !bHighlighted;
    Tolva_CommandConsole::Printf("%d", bMet ? 1 : 0);
    return true;
}

// x comes before y in the record. If y cannot be read, x has already been overwritten.
bool ReadVector(Tolva_RecordReader& rxIn, Tolva_Vector_2& rxOut) { return rxIn.Read(rxOut.x) && rxIn.Read(rxOut.y); }

} // namespace
} // namespace Tolva_GUIMenu_ListBox_Local

using namespace Tolva_GUIMenu_ListBox_Local;

// Creates one default template, so index 0, the fallback of GetEntryTemplateIndexFromEntryIndex,
// exists before a record is read or a template is added. A carousel differs here only in its
// starting flag.
Tolva_GUIMenu_Widget_ListBox::Tolva_GUIMenu_Widget_ListBox(unsigned int uType) : Tolva_GUIMenu_Widget_Base(uType)
{
    if (uType == kuTypeCarouselListBox)
        m_uListFlags = kuFlagCarousel;
    auto* pxDefault = new Tolva_GUIMenu_Widget_ListBoxEntry();
    pxDefault->SetParentListBox(this);
    m_axTemplates.emplace_back(pxDefault);
}

Tolva_GUIMenu_Widget_ListBox::~Tolva_GUIMenu_Widget_ListBox() = default;

// ---------------------------------------------------------------- records

bool Tolva_GUIMenu_Widget_ListBox::ReadTemplates(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // Records before version 19 hold exactly one template and no count, so the count stays 1 and
    // nothing is read for it.
    unsigned int uCount = 1;
    if (uVersion >= 19 && !rxIn.Read(uCount))
        return false;
    // A template is at least its local header and a widget base record.
    if (uCount > kuMaxTemplates || !rxIn.HasRoomFor(uCount, 8))
    {
        Tolva_CommandConsole::Printf("GUIMenu: list box %08X: %u entry templates (at most %u, or past the record)", GetID(), uCount,
                                     kuMaxTemplates);
        return false;
    }
    // Cleared only after the count has passed its checks, so a refused count leaves the current
    // templates in place. From here on they are replaced.
    m_axTemplates.clear();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uTemplateVersion = 0;
        unsigned int uTemplateType = 0;
        if (!rxIn.Read(uTemplateVersion) || !rxIn.Read(uTemplateType))
            return false;
        auto* pxTemplate = new Tolva_GUIMenu_Widget_ListBoxEntry();
        // The list takes ownership before the template is read, so an early return on a bad record
        // does not leak it.
        m_axTemplates.emplace_back(pxTemplate);
        pxTemplate->SetParentListBox(this);
        // Templates belong to the list, never to its children.
        if (!pxTemplate->ReadFromChunkStream(rxIn, nullptr, uTemplateVersion))
            return false;
    }
    return true;
}

// The record holds two lists of equal length, first the population commands and then the
// visibility conditions, each item led by its id. AddFunctions joins them by id, so the two lists
// need not be in the same order, and an id found in only one of them still gets a row with the
// other half at its default. A repeated id overwrites the earlier value.
bool Tolva_GUIMenu_Widget_ListBox::ReadFunctions(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // Each pair is at least an id and an empty command (a name and more).
    if (!rxIn.HasRoomFor(uCount, 16))
    {
        Tolva_CommandConsole::Printf("GUIMenu: list box %08X: %u functions past the record", GetID(), uCount);
        return false;
    }
    m_axFunctions.clear();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uID = 0;
        Tolva_GUIMenu_ConsoleCmd xCommand;
        if (!rxIn.Read(uID) || !xCommand.ReadFromChunkStream(rxIn))
            return false;
        AddFunctions(uID).xPopulation = xCommand;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uID = 0;
        if (!rxIn.Read(uID))
            return false;
        // Since version 25 a full condition is stored. Older records hold a bare command, which is
        // turned into a condition here so later code deals with one form only.
        Tolva_GUIMenu_ConditionVar xCondition;
        if (uVersion >= 25)
        {
            if (!xCondition.ReadFromChunkStream(rxIn))
                return false;
        }
        else
        {
            // An old command condition: met when the command prints "1".
            if (!xCondition.m_xCommand.ReadFromChunkStream(rxIn))
                return false;
            xCondition.SetCompareText("1");
            xCondition.m_uComparison = Tolva_GUIMenu_ConditionVar::kuCompareEqual;
        }
        AddFunctions(uID).xVisibility = xCondition;
    }
    return true;
}

// Reads fields in stream order, which is not version order: the version 18 variable comes before
// the version 14 flag. Moving a line shifts every later read. A field newer than the record keeps
// its current value. A version 8 record, for example, reads the delays, the flags, the three ids,
// the direction and the flash settings, then stops.
bool Tolva_GUIMenu_Widget_ListBox::ReadSettings(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (!rxIn.Read(m_fInitialRepeatDelay) || !rxIn.Read(m_fRepeatDelay))
        return false;
    // Flags have three layouts. Before version 3 nothing is stored and the flags are just
    // repopulate. Versions 3 to 11 store one wrap bool, so the carousel bit set by the constructor
    // must be carried over: a carousel with wrap on ends up with carousel, repopulate and wrap.
    // From version 12 the whole word is stored and replaces everything, carousel bit included,
    // with repopulate forced on up to version 15.
    if (uVersion < 3)
        m_uListFlags = kuFlagRepopulate;
    else if (uVersion <= 11)
    {
        bool bWrap = false;
        if (!rxIn.ReadBool(bWrap))
            return false;
        m_uListFlags = (m_uListFlags & kuFlagCarousel) | kuFlagRepopulate | (bWrap ? kuFlagWrap : 0u);
    }
    else
    {
        if (!rxIn.Read(m_uListFlags))
            return false;
        if (uVersion <= 15)
            m_uListFlags |= kuFlagRepopulate;
    }
    // Only these two versions carry four extra bytes here; they are passed over to keep the later
    // reads aligned.
    if ((uVersion == 17 || uVersion == 18) && !rxIn.Skip(4))
        return false;
    if (uVersion >= 5 && (!rxIn.Read(m_uDecrementID) || !rxIn.Read(m_uIncrementID) || !rxIn.Read(m_uScrollBarID)))
        return false;
    if (uVersion >= 7 && !ReadVector(rxIn, m_xDirection))
        return false;
    if (uVersion >= 13 && (!ReadVector(rxIn, m_xEntryMargin) || !ReadVector(rxIn, m_xListMargin)))
        return false;
    if (uVersion >= 8 && (!rxIn.ReadBytes(m_afFlashColour, sizeof(m_afFlashColour)) || !rxIn.Read(m_fFlashTime)))
        return false;
    if (uVersion >= 9 && !m_xInitialSelectionVar.ReadFromChunkStream(rxIn))
        return false;
    if (uVersion >= 10 && !m_xCurrentValueVar.ReadFromChunkStream(rxIn))
        return false;
    if (uVersion >= 18 && !m_xSelectionRowVar.ReadFromChunkStream(rxIn))
        return false;
    if (uVersion >= 14 && !rxIn.ReadBool(m_bFirstEntryEffectsOnly))
        return false;
    return uVersion < 15 || m_xShouldUpdateCommand.ReadFromChunkStream(rxIn);
}

// Continues straight after ReadSettings in the same record and follows the same rule: stream order
// decides, not version order. Near the end the version 32 flag precedes the version 31 page step.
bool Tolva_GUIMenu_Widget_ListBox::ReadCommands(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion >= 19 && (!m_xEntryTemplateCommand.ReadFromChunkStream(rxIn) || !m_xSelectedEntryTemplateCommand.ReadFromChunkStream(rxIn)))
        return false;
    if (uVersion >= 21)
    {
        std::vector<Tolva_GUIMenu_ConsoleCmd>& rxCommands = m_xSelectionCommands.m_axCommands;
        rxCommands.clear();
        // Versions 21 to 26 store exactly one selection command with no count in front; from 27 a
        // count is stored. Before 21 the block is skipped and the current commands stay.
        unsigned int uCount = 1;
        // A command is at least a version, a name and an argument: 12 bytes.
        if (uVersion >= 27 && (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 12)))
            return false;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            rxCommands.emplace_back();
            if (!rxCommands.back().ReadFromChunkStream(rxIn))
                return false;
        }
    }
    if (uVersion >= 23 && !rxIn.ReadBool(m_bCloseOnHotLink))
        return false;
    if (uVersion >= 24 && (!rxIn.ReadBool(m_bNoTransition) || !rxIn.ReadBool(m_bBackOutOnAccept)))
        return false;
    if (uVersion >= 26 && !rxIn.Read(m_fRevealInterval))
        return false;
    if (uVersion >= 30 && !rxIn.ReadBool(m_bRestartRevealWhenHidden))
        return false;
    if (uVersion >= 32 && !rxIn.ReadBool(m_bEntriesBeforeBase))
        return false;
    return uVersion < 31 || rxIn.Read(m_iPageStep);
}

// Reads the base record and the children first, then the list's own fields. Any failed read
// returns false at once, leaving the fields read so far changed, so a false result means the list
// is only partly loaded. A version above kuNewestVersion is refused before anything is read.
bool Tolva_GUIMenu_Widget_ListBox::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) ||
        !ReadAllChildObjects(rxIn, this))
        return false;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    // Up to version 5 the size is stored here, after the children, instead of coming from the
    // bounds. It is held back and applied once the rest of the record has been read.
    if (uVersion <= 5 && (!rxIn.Read(fWidth) || !rxIn.Read(fHeight)))
        return false;
    unsigned int uMaxEntries = 1;
    if (!rxIn.Read(uMaxEntries) || (uVersion <= 18 && !rxIn.Skip(4)))
        return false;
    if (uVersion >= 29 && !rxIn.Read(m_uFirstDataIndex))
        return false;
    if (uVersion >= 19 && !rxIn.Read(m_fEntrySpacing))
        return false;
    if (!m_xButtonSettings.ReadFromChunkStream(rxIn) || !ReadTemplates(rxIn, uVersion) || !ReadFunctions(rxIn, uVersion) ||
        !ReadSettings(rxIn, uVersion) || !ReadCommands(rxIn, uVersion))
        return false;
    if (uVersion <= 5)
    {
        // Only the far corner moves: with x0 at 10 and a width of 200, x1 becomes 210.
        Tolva_Bounding_Rectangle xBounds = GetUnscaledLocalBounds();
        xBounds.x1 = xBounds.x0 + fWidth;
        xBounds.y1 = xBounds.y0 + fHeight;
        SetUnscaledLocalBounds(xBounds);
    }
    // Needs both the children and the ids from ReadSettings, so it has to follow them; the scroll
    // bar test just below depends on its result.
    FindLinkedChildren();
    // Records older than version 28 get this flag on touch screens, real or emulated, when they
    // have a scroll bar. Newer records keep what their flag word says.
    if (uVersion < 28 && m_pxScrollBar && (Tolva_Cursor::IsTouchScreen() || Tolva_Cursor::IsTouchScreenEmulation()))
        m_uListFlags |= kuFlagScrollBarNoPointer;
    // Comes after the templates and commands are read because it may rebuild the entries from
    // them. It returns early when the count is unchanged, so the list is marked dirty separately.
    SetMaxAllowedEntries(uMaxEntries);
    m_bDirty = true;
    return true;
}

// Writes the newest layout with no version tests, so the order must match what the Read methods
// expect of a newest record. A new field needs a version-tested read at the same place in the
// stream, or records already saved will be misread from there on.
void Tolva_GUIMenu_Widget_ListBox::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    rxStream << m_uMaxEntries << m_uFirstDataIndex << m_fEntrySpacing;
    m_xButtonSettings.WriteToChunkStream(rxStream);
    rxStream << GetTemplateCount();
    for (auto const& rxTemplate : m_axTemplates)
    {
        // These are the version and type words that ReadTemplates takes before handing the rest to
        // the template.
        rxStream << Tolva_GUIMenu_Widget_ListBoxEntry::kuNewestVersion << Tolva_GUIMenu_Widget_ListBoxEntry::kuType;
        rxTemplate->WriteToChunkStream(rxStream, "");
    }
    rxStream << static_cast<unsigned int>(m_axFunctions.size());
    for (ItemFunctions const& rxFunctions : m_axFunctions)
    {
        rxStream << rxFunctions.uID;
        rxFunctions.xPopulation.WriteToChunkStream(rxStream);
    }
    // A second pass over the same rows, because ReadFunctions expects all commands before the
    // first condition. One count serves both passes.
    for (ItemFunctions const& rxFunctions : m_axFunctions)
    {
        rxStream << rxFunctions.uID;
        rxFunctions.xVisibility.WriteToChunkStream(rxStream);
    }
    rxStream << m_fInitialRepeatDelay << m_fRepeatDelay << m_uListFlags << m_uDecrementID << m_uIncrementID << m_uScrollBarID;
    rxStream << m_xDirection.x << m_xDirection.y << m_xEntryMargin.x << m_xEntryMargin.y << m_xListMargin.x << m_xListMargin.y;
    for (float fColour : m_afFlashColour)
        rxStream << fColour;
    rxStream << m_fFlashTime;
    m_xInitialSelectionVar.WriteToChunkStream(rxStream);
    m_xCurrentValueVar.WriteToChunkStream(rxStream);
    m_xSelectionRowVar.WriteToChunkStream(rxStream);
    rxStream << m_bFirstEntryEffectsOnly;
    m_xShouldUpdateCommand.WriteToChunkStream(rxStream);
    m_xEntryTemplateCommand.WriteToChunkStream(rxStream);
    m_xSelectedEntryTemplateCommand.WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_xSelectionCommands.m_axCommands.size());
    for (Tolva_GUIMenu_ConsoleCmd const& rxCommand : m_xSelectionCommands.m_axCommands)
        rxCommand.WriteToChunkStream(rxStream);
    rxStream << m_bCloseOnHotLink << m_bNoTransition << m_bBackOutOnAccept << m_fRevealInterval << m_bRestartRevealWhenHidden
             << m_bEntriesBeforeBase << m_iPageStep;
}

void Tolva_GUIMenu_Widget_ListBox::WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const { WriteToChunkStream(rxStream, ""); }

// Turns the stored ids into pointers to objects inside this list; an id of 0 means there is no
// such part. The scroll bar's type is checked before the cast, so an id that leads to anything but
// a path element gives no scroll bar.
void Tolva_GUIMenu_Widget_ListBox::FindLinkedChildren()
{
    m_pxDecrement = m_uDecrementID ? FindContainerObject(m_uDecrementID) : nullptr;
    m_pxIncrement = m_uIncrementID ? FindContainerObject(m_uIncrementID) : nullptr;
    Tolva_GUIMenu_Root* pxBar = m_uScrollBarID ? FindContainerObject(m_uScrollBarID) : nullptr;
    m_pxScrollBar = pxBar && pxBar->GetType() == Tolva_GUIMenu_Element_Path::kuType ? static_cast<Tolva_GUIMenu_Element_Path*>(pxBar) : nullptr;
}

// Copies the base part from any source, but the list settings only from another list box. Copying
// a list onto itself must stop here, since the templates are cleared before the source's are
// walked.
void Tolva_GUIMenu_Widget_ListBox::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Widget_Base::Copy(pxSource);
    auto const* pxList = dynamic_cast<Tolva_GUIMenu_Widget_ListBox const*>(pxSource);
    if (!pxList || pxList == this)
        return;
    m_uListFlags = pxList->m_uListFlags;
    m_uFirstDataIndex = pxList->m_uFirstDataIndex;
    m_fEntrySpacing = pxList->m_fEntrySpacing;
    m_xButtonSettings.Copy(pxList->m_xButtonSettings);
    m_fInitialRepeatDelay = pxList->m_fInitialRepeatDelay;
    m_fRepeatDelay = pxList->m_fRepeatDelay;
    m_xDirection = pxList->m_xDirection;
    m_xEntryMargin = pxList->m_xEntryMargin;
    m_xListMargin = pxList->m_xListMargin;
    std::copy(std::begin(pxList->m_afFlashColour), std::end(pxList->m_afFlashColour), m_afFlashColour);
    m_fFlashTime = pxList->m_fFlashTime;
    m_xInitialSelectionVar.Copy(&pxList->m_xInitialSelectionVar);
    m_xCurrentValueVar.Copy(&pxList->m_xCurrentValueVar);
    m_xSelectionRowVar.Copy(&pxList->m_xSelectionRowVar);
    m_bFirstEntryEffectsOnly = pxList->m_bFirstEntryEffectsOnly;
    m_xShouldUpdateCommand.Copy(&pxList->m_xShouldUpdateCommand);
    m_xEntryTemplateCommand.Copy(&pxList->m_xEntryTemplateCommand);
    m_xSelectedEntryTemplateCommand.Copy(&pxList->m_xSelectedEntryTemplateCommand);
    m_xSelectionCommands.Copy(pxList->m_xSelectionCommands);
    m_bCloseOnHotLink = pxList->m_bCloseOnHotLink;
    m_bNoTransition = pxList->m_bNoTransition;
    m_bBackOutOnAccept = pxList->m_bBackOutOnAccept;
    m_fRevealInterval = pxList->m_fRevealInterval;
    m_bRestartRevealWhenHidden = pxList->m_bRestartRevealWhenHidden;
    m_bEntriesBeforeBase = pxList->m_bEntriesBeforeBase;
    m_iPageStep = pxList->m_iPageStep;
    m_axFunctions = pxList->m_axFunctions;
    m_axTemplates.clear();
    for (auto const& rxTemplate : pxList->m_axTemplates)
    {
        // Templates are duplicated, not shared: each copy gets this list as its parent list, and
        // the source template's children are recreated beneath it. The two lists can then be
        // changed or destroyed independently.
        auto* pxTemplate = new Tolva_GUIMenu_Widget_ListBoxEntry();
        pxTemplate->SetParentListBox(this);
        pxTemplate->Copy(rxTemplate.get());
        for (unsigned int u = 0; u < rxTemplate->GetNumContainerItems(); ++u)
            Tolva_GUIMenu_System::CreateCopy(pxTemplate, rxTemplate->GetContainerItem(u), nullptr);
        m_axTemplates.emplace_back(pxTemplate);
    }
    // Left until last so that, if the new count causes a rebuild of the entries, they are made
    // from the copied templates and commands.
    SetMaxAllowedEntries(pxList->m_uMaxEntries);
}

// ---------------------------------------------------------------- templates

Tolva_GUIMenu_Widget_ListBoxEntry* Tolva_GUIMenu_Widget_ListBox::GetTemplate(unsigned int uIndex) const
{
    return uIndex < m_axTemplates.size() ? m_axTemplates[uIndex].get() : nullptr;
}

// Takes ownership of the template in both outcomes: when the list is full it is deleted, so the
// caller must not touch the pointer after a false result. The pointer must not be null.
bool Tolva_GUIMenu_Widget_ListBox::AddTemplate(Tolva_GUIMenu_Widget_ListBoxEntry* pxTemplate)
{
    if (m_axTemplates.size() >= kuMaxTemplates)
    {
        Tolva_CommandConsole::Printf("GUIMenu: list box %08X: at most %u entry templates", GetID(), kuMaxTemplates);
        delete pxTemplate;
        return false;
    }
    pxTemplate->SetParentListBox(this);
    m_axTemplates.emplace_back(pxTemplate);
    return true;
}

// Finds the row for the id or appends one, which keeps ids unique in the table. Use the returned
// reference at once, as a later add or removal can move the rows.
Tolva_GUIMenu_Widget_ListBox::ItemFunctions& Tolva_GUIMenu_Widget_ListBox::AddFunctions(unsigned int uID)
{
    for (ItemFunctions& rxFunctions : m_axFunctions)
        if (rxFunctions.uID == uID)
            return rxFunctions;
    m_axFunctions.emplace_back();
    m_axFunctions.back().uID = uID;
    return m_axFunctions.back();
}

// Null means the id has no functions, which is an ordinary result for the caller to test.
Tolva_GUIMenu_Widget_ListBox::ItemFunctions const* Tolva_GUIMenu_Widget_ListBox::GetFunctionsForItem(unsigned int uID) const
{
    for (ItemFunctions const& rxFunctions : m_axFunctions)
        if (rxFunctions.uID == uID)
            return &rxFunctions;
    return nullptr;
}

void Tolva_GUIMenu_Widget_ListBox::RemoveFunctions(unsigned int uID)
{
    m_axFunctions.erase(std::remove_if(m_axFunctions.begin(), m_axFunctions.end(), [&](ItemFunctions const& rx) { return rx.uID == uID; }),
                        m_axFunctions.end());
}

// Receives the text printed by a template command. "12" gives 1, then 1 * 10 + 2 = 12; "12a" gives
// 0, not 12, and so do a minus sign, a space or null text.
void Tolva_GUIMenu_Widget_ListBox::EntryTemplateCallback(char const* szText)
{
    // Digits to the end give the number (saturating); anything else 0.
    unsigned long long uValue = 0;
    for (char const* pc = szText ? szText : ""; *pc; ++pc)
    {
        if (*pc < '0' || *pc > '9')
        {
            g_uListBoxTemplateAnswer = 0;
            return;
        }
        // The cap is applied at every digit, so the 64-bit product cannot overflow however long
        // the text is. A capped value is then turned into template 0 by the range check in
        // GetEntryTemplateIndexFromEntryIndex.
        uValue = std::min<unsigned long long>(uValue * 10u + static_cast<unsigned int>(*pc - '0'), 0xFFFFFFFFull);
    }
    g_uListBoxTemplateAnswer = static_cast<unsigned int>(uValue);
}

// Picks the template for a row by asking console commands. The selected row asks the
// selected-entry command first and falls back to the general one if that did not execute;
// bIgnoreSelection asks as if the row were not selected. No command, no answer or an index past
// the templates all give 0, so callers can index with the result as long as one template exists.
unsigned int Tolva_GUIMenu_Widget_ListBox::GetEntryTemplateIndexFromEntryIndex(unsigned int uIndex, bool bIgnoreSelection) const
{
    if (!m_xEntryTemplateCommand.m_uNameHash && !m_xSelectedEntryTemplateCommand.m_uNameHash)
        return 0;
    char szArgument[16];
    // Commands are given the data index: row 2 with m_uFirstDataIndex 10 passes "12". Sixteen
    // characters hold the largest 32-bit number, ten digits, and its terminator.
    std::snprintf(szArgument, sizeof(szArgument), "%u", uIndex + m_uFirstDataIndex);
    auto const& rxBinding = Tolva_GUIMenu_Binding_Neighbours::Get();
    // The callback gets only text, so its answer travels through this shared variable. It is reset
    // so that a command which prints nothing counts as 0 instead of repeating the previous row's
    // answer.
    g_uListBoxTemplateAnswer = 0;
    bool bAnswered = false;
    if (!bIgnoreSelection && static_cast<int>(uIndex) == m_iSelected && m_xSelectedEntryTemplateCommand.m_uNameHash)
        bAnswered = rxBinding.pfnExecute(m_xSelectedEntryTemplateCommand, szArgument, &EntryTemplateCallback);
    if (!bAnswered && m_xEntryTemplateCommand.m_uNameHash)
        bAnswered = rxBinding.pfnExecute(m_xEntryTemplateCommand, szArgument, &EntryTemplateCallback);
    unsigned int const uAnswer = bAnswered ? g_uListBoxTemplateAnswer : 0u;
    return uAnswer < m_axTemplates.size() ? uAnswer : 0u;
}

// ---------------------------------------------------------------- entries

Tolva_GUIMenu_Widget_ListBoxEntry* Tolva_GUIMenu_Widget_ListBox::GetEntry(unsigned int uIndex) const
{
    return uIndex < m_axEntries.size() ? m_axEntries[uIndex].get() : nullptr;
}

// Searches all allocated entries, including those beyond m_uEntryCount that are not in use. Gives
// -1 for an entry that is not in this list.
int Tolva_GUIMenu_Widget_ListBox::GetIndexOfEntry(Tolva_GUIMenu_Widget_ListBoxEntry const* pxEntry) const
{
    for (size_t u = 0; u < m_axEntries.size(); ++u)
        if (m_axEntries[u].get() == pxEntry)
            return static_cast<int>(u);
    return -1;
}

// Sets the pool size, not the number of rows in use. A larger request is logged and cut to
// kuMaxEntries. Until the entries are first allocated only the number is stored; after that a
// changed size rebuilds them at once.
void Tolva_GUIMenu_Widget_ListBox::SetMaxAllowedEntries(unsigned int uCount)
{
    if (uCount > kuMaxEntries)
    {
        Tolva_CommandConsole::Printf("GUIMenu: list box %08X: %u entries asked, at most %u kept", GetID(), uCount, kuMaxEntries);
        uCount = kuMaxEntries;
    }
    if (uCount == m_uMaxEntries)
        return;
    m_uMaxEntries = uCount;
    if (m_bEntriesAllocated)
        AllocateEntryList(m_uMaxEntries);
    m_bDirty = true;
}

// Builds a complete new pool and then swaps it in. Pointers to the old entries are invalid once
// this returns, because the old pool is destroyed with the local vector.
void Tolva_GUIMenu_Widget_ListBox::AllocateEntryList(unsigned int uCount)
{
    std::vector<std::unique_ptr<Tolva_GUIMenu_Widget_ListBoxEntry>> axEntries;
    axEntries.reserve(uCount);
    m_aucEntryTemplates.assign(uCount, 0);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int const uTemplate = GetEntryTemplateIndexFromEntryIndex(u, false);
        // Remembers the choice for each row so TemplatesChanged can compare against it later.
        m_aucEntryTemplates[u] = static_cast<unsigned char>(uTemplate);
        // For the selected row, also notes the template it would use if it were not selected.
        if (static_cast<int>(u) == m_iSelected)
            m_ucSelectedUnselectedTemplate = static_cast<unsigned char>(GetEntryTemplateIndexFromEntryIndex(u, true));
        Tolva_GUIMenu_Widget_ListBoxEntry const& rxTemplate = *m_axTemplates[uTemplate];
        auto* pxEntry = new Tolva_GUIMenu_Widget_ListBoxEntry();
        // The entry takes the template's bounds here and its modifiers, animators, display
        // conditions, scaling and anchoring below. The template's child objects are not copied in
        // this loop.
        Tolva_GUIMenu_System::InitTypeInstance(Tolva_GUIMenu_Widget_ListBoxEntry::kuType, pxEntry, rxTemplate.GetUnscaledLocalBounds(), false);
        pxEntry->SetParentListBox(this);
        for (unsigned int uModifier = 0; uModifier < rxTemplate.GetModifierCount(); ++uModifier)
            pxEntry->AddModifier(*rxTemplate.GetModifier(uModifier));
        for (unsigned int uAnimator = 0; uAnimator < rxTemplate.GetAnimatorCount(); ++uAnimator)
            pxEntry->AddAnimator(*rxTemplate.GetAnimator(uAnimator));
        pxEntry->GetDisplayConditions().Copy(rxTemplate.GetDisplayConditions());
        pxEntry->SetScalingFlags(rxTemplate.GetScalingFlags());
        pxEntry->SetAnchoring(rxTemplate.GetAnchoring(0), rxTemplate.GetAnchoring(1));
        axEntries.emplace_back(pxEntry);
    }
    m_axEntries.swap(axEntries);
    m_bEntriesAllocated = true;
    // Shrinking the pool cuts the rows in use: 10 rows in a pool of 6 become 6. Growing it leaves
    // the count as it was.
    m_uEntryCount = std::min(m_uEntryCount, uCount);
    // Input on the old entries ends with them.
    m_uTouchState = 0;
    m_iMouseOver = -1;
}

// Asks the template commands again for the rows in use and compares with the choices stored by
// AllocateEntryList. Selection is taken into account, so moving it can be enough to report a
// change. Before the first allocation it reports true, as there is nothing to compare with. It
// runs console commands for the rows, so a call is not a cheap getter.
bool Tolva_GUIMenu_Widget_ListBox::TemplatesChanged()
{
    if (!m_bEntriesAllocated)
        return true;
    bool bChanged = false;
    for (unsigned int u = 0; u < m_uEntryCount && u < m_aucEntryTemplates.size(); ++u)
        bChanged |= GetEntryTemplateIndexFromEntryIndex(u, false) != m_aucEntryTemplates[u];
    // A change also resets the blend to its start, so calling this has an effect beyond the
    // answer.
    if (bChanged)
        m_fBlend = 0.0f;
    return bChanged;
}

// The three selection commands are one function template with the kind fixed at compile time,
// which gives the console a separate plain function for each name.
void Tolva_GUIMenu_Widget_ListBox::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Listbox.EntryCount", &ConsoleCmd_ListboxEntryCount);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.Listbox.IsScrollbarNeeded", &ConsoleCmd_ListboxIsScrollbarNeeded);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.ListBoxEntry.IsSelected", &ConsoleCmd_ListBoxEntryIsSelected<0>);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.ListBoxEntry.IsSelectedAndHighlighted", &ConsoleCmd_ListBoxEntryIsSelected<1>);
    Tolva_CommandConsole::AddCmd(L"GUIMenu.ListBoxEntry.IsSelectedAndNotHighlighted", &ConsoleCmd_ListBoxEntryIsSelected<2>);
}

// Presents three groups as one index range: child objects, then entries in use, then templates.
// With 3 children, 5 entries and 2 templates, 0 to 2 are children, 3 to 7 entries, 8 and 9
// templates, and 10 gives null. Templates have to be listed here because they are not among the
// list's children.
Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_ListBox::GetResizeChild(unsigned int uIndex) const
{
    unsigned int const uChildren = GetNumContainerItems();
    if (uIndex < uChildren)
        return GetContainerItem(uIndex);
    uIndex -= uChildren;
    // Limited to the allocated entries, so a larger row count cannot index past them.
    unsigned int const uEntries = std::min<unsigned int>(m_uEntryCount, static_cast<unsigned int>(m_axEntries.size()));
    if (uIndex < uEntries)
        return m_axEntries[uIndex].get();
    uIndex -= uEntries;
    return uIndex < m_axTemplates.size() ? m_axTemplates[uIndex].get() : nullptr;
}

// Must count the same groups with the same limit as GetResizeChild, or a loop over the indices
// would miss objects or meet null; the example there totals 10.
unsigned int Tolva_GUIMenu_Widget_ListBox::GetResizeChildCount() const
{
    unsigned int const uEntries = std::min<unsigned int>(m_uEntryCount, static_cast<unsigned int>(m_axEntries.size()));
    return GetNumContainerItems() + uEntries + static_cast<unsigned int>(m_axTemplates.size());
}
