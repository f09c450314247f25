// The common object record of menu objects, the type table and the reading
// of child records.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Button.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CheckBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ProgressBar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_AnimElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CustomElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_DropDown.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Grid.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FMVElement.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_FlipBook.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Group.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListView.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Numeric.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Slider.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_StatusText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <string>

namespace Tolva_GUIMenu_Root_Record_Local
{
namespace
{
// Doubles as the "no upper limit" entry in the version table and as the failure result of
// ReadLocalChunkHeader. A stored version can hold the same value, so a failed header has to be
// recognised by its type id of 0, not by the returned version.
constexpr unsigned int kuAnyVersion = 0xFFFFFFFFu;

struct TypeRow
{
    unsigned int uType;
    char const* szTypeName;
    // The highest version accepted for the type: lower ones pass CheckVersionNumber and higher
    // ones are refused. WriteChildRecord stores the same number, so raising it changes what is
    // accepted and what is written together.
    unsigned int uNewestVersion;
};

// Object types, then the three base record kinds.
constexpr TypeRow kaxTypes[] = {
    {1, "TOLVA_GUIMENU_TYPEID_MENUPAGE", 17},
    {1001, "TOLVA_GUIMENU_TYPEID_ELEMENT_IMAGE", 6},
    {1002, "TOLVA_GUIMENU_TYPEID_ELEMENT_TEXT", 20},
    {1003, "TOLVA_GUIMENU_TYPEID_ELEMENT_PATH", 1},
    {1004, "TOLVA_GUIMENU_TYPEID_ELEMENT_ANIMATION", 5},
    {1005, "TOLVA_GUIMENU_TYPEID_ELEMENT_STATUSTEXT", 5},
    {1006, "TOLVA_GUIMENU_TYPEID_ELEMENT_FMV", 2},
    {1007, "TOLVA_GUIMENU_TYPEID_ELEMENT_CUSTOM", 0},
    {2001, "TOLVA_GUIMENU_TYPEID_WIDGET_BUTTON", 6},
    {2002, "TOLVA_GUIMENU_TYPEID_WIDGET_CHECKBOX", 2},
    {2003, "TOLVA_GUIMENU_TYPEID_WIDGET_SLIDER", 4},
    {2004, "TOLVA_GUIMENU_TYPEID_WIDGET_TEXTBOX", 10},
    {2005, "TOLVA_GUIMENU_TYPEID_WIDGET_TEXTLISTBOX", 11},
    {2006, "TOLVA_GUIMENU_TYPEID_WIDGET_GROUP", 3},
    {2007, "TOLVA_GUIMENU_TYPEID_WIDGET_ANIMATINGIMAGE", 0},
    {2008, "TOLVA_GUIMENU_TYPEID_WIDGET_PROGRESSBAR", 6},
    {2009, "TOLVA_GUIMENU_TYPEID_WIDGET_NUMERIC", 4},
    {2010, "TOLVA_GUIMENU_TYPEID_WIDGET_LISTBOX", 32},
    {2011, "TOLVA_GUIMENU_TYPEID_WIDGET_LISTBOXENTRY", kuAnyVersion},
    {2012, "unknown", 32},
    {2013, "TOLVA_GUIMENU_TYPEID_WIDGET_DROPDOWN", 1},
    {2014, "TOLVA_GUIMENU_TYPEID_WIDGET_GRID", 3},
    {2015, "TOLVA_GUIMENU_TYPEID_WIDGET_LISTVIEW", kuAnyVersion},
    {10001, "TOLVA_GUIMENU_CHUNK_TYPE_ROOT", 33},
    {10002, "TOLVA_GUIMENU_CHUNK_TYPE_ELEMENT_BASE", 6},
    {10003, "TOLVA_GUIMENU_CHUNK_TYPE_WIDGET_BASE", 3},
};

// Scans the rows in order and returns the first match, or null for an id without a row. The result
// points into the constant table, so callers may keep it and must not free it.
TypeRow const* FindType(unsigned int uType)
{
    for (TypeRow const& rxRow : kaxTypes)
        if (rxRow.uType == uType)
            return &rxRow;
    return nullptr;
}

// The allocator table needs plain function pointers and a constructor has no address to take,
// hence one small function per class. Each returns a new object that belongs to the caller until a
// container takes it.
Tolva_GUIMenu_Root* CreateMenuPage() { return new Tolva_GUIMenu_Menu_Page(); }
Tolva_GUIMenu_Root* CreatePath() { return new Tolva_GUIMenu_Element_Path(); }
Tolva_GUIMenu_Root* CreateGroup() { return new Tolva_GUIMenu_Widget_Group(); }
Tolva_GUIMenu_Root* CreateButton() { return new Tolva_GUIMenu_Widget_Button(); }
Tolva_GUIMenu_Root* CreateCheckBox() { return new Tolva_GUIMenu_Widget_CheckBox(); }
Tolva_GUIMenu_Root* CreateImage() { return new Tolva_GUIMenu_Element_Image(); }
Tolva_GUIMenu_Root* CreateCustomElement() { return new Tolva_GUIMenu_Element_Custom(); }
Tolva_GUIMenu_Root* CreateAnimation() { return new Tolva_GUIMenu_Element_Animation(); }
Tolva_GUIMenu_Root* CreateFMV() { return new Tolva_GUIMenu_Element_FMV(); }
Tolva_GUIMenu_Root* CreateAnimatingImage() { return new Tolva_GUIMenu_Widget_AnimatingImage(); }
Tolva_GUIMenu_Root* CreateText() { return new Tolva_GUIMenu_Element_Text(); }
Tolva_GUIMenu_Root* CreateStatusText() { return new Tolva_GUIMenu_Element_StatusText(); }
Tolva_GUIMenu_Root* CreateSlider() { return new Tolva_GUIMenu_Widget_Slider(); }
Tolva_GUIMenu_Root* CreateNumeric() { return new Tolva_GUIMenu_Widget_Numeric(); }
Tolva_GUIMenu_Root* CreateListBox() { return new Tolva_GUIMenu_Widget_ListBox(); }
// Builds the same class as CreateListBox. The type id handed to the constructor is what sets the
// two apart, so this id needs its own row in the allocator table.
Tolva_GUIMenu_Root* CreateCarouselListBox() { return new Tolva_GUIMenu_Widget_ListBox(Tolva_GUIMenu_Root::kuTypeCarouselListBox); }
Tolva_GUIMenu_Root* CreateListBoxEntry() { return new Tolva_GUIMenu_Widget_ListBoxEntry(); }
Tolva_GUIMenu_Root* CreateProgressBar() { return new Tolva_GUIMenu_Widget_ProgressBar(); }
Tolva_GUIMenu_Root* CreateTextBox() { return new Tolva_GUIMenu_Widget_TextBox(); }
Tolva_GUIMenu_Root* CreateDropDown() { return new Tolva_GUIMenu_Widget_DropDown(); }
Tolva_GUIMenu_Root* CreateGrid() { return new Tolva_GUIMenu_Widget_Grid(); }
Tolva_GUIMenu_Root* CreateTextListBox() { return new Tolva_GUIMenu_Widget_TextListBox(); }
Tolva_GUIMenu_Root* CreateListView() { return new Tolva_GUIMenu_Widget_ListView(); }

// The classes built so far, by type id.
struct AllocatorRow
{
    unsigned int uType;
    Tolva_GUIMenu_Root::Allocator pfnAllocator;
};
constexpr AllocatorRow kaxAllocators[] = {
    {Tolva_GUIMenu_Root::kuTypeMenuPage, &CreateMenuPage},
    {Tolva_GUIMenu_Element_Path::kuType, &CreatePath},
    {Tolva_GUIMenu_Widget_Button::kuType, &CreateButton},
    {Tolva_GUIMenu_Widget_CheckBox::kuType, &CreateCheckBox},
    {Tolva_GUIMenu_Widget_Group::kuType, &CreateGroup},
    {Tolva_GUIMenu_Element_Image::kuType, &CreateImage},
    {Tolva_GUIMenu_Element_Custom::kuType, &CreateCustomElement},
    {Tolva_GUIMenu_Element_Animation::kuType, &CreateAnimation},
    {Tolva_GUIMenu_Element_FMV::kuType, &CreateFMV},
    {Tolva_GUIMenu_Widget_AnimatingImage::kuType, &CreateAnimatingImage},
    {Tolva_GUIMenu_Element_Text::kuType, &CreateText},
    {Tolva_GUIMenu_Element_StatusText::kuType, &CreateStatusText},
    {Tolva_GUIMenu_Widget_Slider::kuType, &CreateSlider},
    {Tolva_GUIMenu_Widget_Numeric::kuType, &CreateNumeric},
    {Tolva_GUIMenu_Widget_ListBox::kuType, &CreateListBox},
    {Tolva_GUIMenu_Root::kuTypeCarouselListBox, &CreateCarouselListBox},
    {Tolva_GUIMenu_Widget_ListBoxEntry::kuType, &CreateListBoxEntry},
    {Tolva_GUIMenu_Widget_ProgressBar::kuType, &CreateProgressBar},
    {Tolva_GUIMenu_Widget_TextBox::kuType, &CreateTextBox},
    {Tolva_GUIMenu_Widget_DropDown::kuType, &CreateDropDown},
    {Tolva_GUIMenu_Widget_Grid::kuType, &CreateGrid},
    {Tolva_GUIMenu_Widget_TextListBox::kuType, &CreateTextListBox},
    {Tolva_GUIMenu_Widget_ListView::kuType, &CreateListView},
};

// Allocators overridden by tests (type id, allocator).
struct AllocatorOverride
{
    unsigned int uType;
    // Not null in a stored row, because Test_SetAllocator adds a row only for a non-null
    // allocator.
    Tolva_GUIMenu_Root::Allocator pfnAllocator;
};
// Shared by the whole program and searched before the built-in table. An override stays in force
// until Test_SetAllocator is called for its type again.
std::vector<AllocatorOverride> g_xAllocatorOverrides;

// The full string is consumed from the stream and cut afterwards, so an overlong name does not
// shift the fields behind it. With a limit of 4, "Button" becomes "Butt". A null character pointer
// gives an empty name, and a failed read leaves rxName as it was.
bool ReadName(Tolva_RecordReader& rxIn, std::string& rxName, size_t uMaxLength)
{
    Tolva_String xName;
    if (!rxIn.ReadString(xName))
        return false;
    rxName = std::string(xName.c_str() ? xName.c_str() : "").substr(0, uMaxLength);
    return true;
}

// A word is four bytes, so 6 words skip 24 bytes.
bool SkipWords(Tolva_RecordReader& rxIn, unsigned int uWords) { return rxIn.Skip(uWords * 4); }

// A u8 count (a u32 with its low 8 bits for records up to version 17).
bool ReadSmallCount(Tolva_RecordReader& rxIn, unsigned int uVersion, unsigned int& ruCount)
{
    if (uVersion <= 17)
    {
        unsigned int uWord = 0;
        if (!rxIn.Read(uWord))
            return false;
        // The four bytes are consumed although one is kept: a stored 0x00000103 counts as 3. Both
        // forms therefore give a count from 0 to 255.
        ruCount = uWord & 0xFFu;
        return true;
    }
    unsigned char ucCount = 0;
    if (!rxIn.Read(ucCount))
        return false;
    ruCount = ucCount;
    return true;
}

// A counted list of records, the count checked against the bytes left.
template <class T>
bool ReadSmallList(Tolva_RecordReader& rxIn, unsigned int uVersion, unsigned int uMinBytes, std::vector<T>& rxList)
{
    unsigned int uCount = 0;
    // The count is tested before the list is sized, so a damaged count is refused without
    // allocating records for it. uMinBytes has to be the smallest size a record can have, since a
    // larger figure would refuse valid lists.
    if (!ReadSmallCount(rxIn, uVersion, uCount) || !rxIn.HasRoomFor(uCount, uMinBytes))
        return false;
    // Replaces whatever the list held before. If a record fails to read, the list keeps its full
    // length with the remaining entries default-made, so the caller must treat the object as
    // unusable.
    rxList.assign(uCount, T());
    for (T& rxRecord : rxList)
        if (!rxRecord.ReadFromChunkStream(rxIn))
            return false;
    return true;
}

// One condition that becomes the only display condition (dropped when it
// names nothing).
bool ReadSingleDisplayCondition(Tolva_RecordReader& rxIn, Tolva_GUIMenu_ConditionVarManager& rxConditions)
{
    Tolva_GUIMenu_ConditionVar xCondition;
    if (!xCondition.ReadFromChunkStream(rxIn))
        return false;
    // The old conditions are cleared once the new one has been read, so a failed read leaves them
    // untouched. A condition without a name leaves the manager empty.
    rxConditions = Tolva_GUIMenu_ConditionVarManager();
    if (xCondition.HasName())
        rxConditions.m_axConditions.push_back(xCondition);
    return true;
}
} // namespace
} // namespace Tolva_GUIMenu_Root_Record_Local

using namespace Tolva_GUIMenu_Root_Record_Local;

// An id missing from the table gets kuAnyVersion, so the version check does not stop an unknown
// type. ReadChildObject stops it later, when no allocator is found.
unsigned int Tolva_GUIMenu_Root::GetChunkVersionNumber(unsigned int uTypeId)
{
    TypeRow const* pxRow = FindType(uTypeId);
    return pxRow ? pxRow->uNewestVersion : kuAnyVersion;
}

// For type 1001, whose row says 6, version 6 passes and 7 fails. Type 2011 passes with every
// version because its limit is the largest unsigned value.
bool Tolva_GUIMenu_Root::CheckVersionNumber(unsigned int uVersion, unsigned int uTypeId)
{
    return uVersion <= GetChunkVersionNumber(uTypeId);
}

// The result is never null and can go straight into a message. "unknown" does not prove that the
// id has no row, as the row for 2012 carries that text too.
char const* Tolva_GUIMenu_Root::GetTypeName(unsigned int uTypeId)
{
    TypeRow const* pxRow = FindType(uTypeId);
    return pxRow ? pxRow->szTypeName : "unknown";
}

// Overrides come first, so they can replace a built-in class or supply a type the table lacks.
// Null means that no object of this type can be made.
Tolva_GUIMenu_Root::Allocator Tolva_GUIMenu_Root::GetAllocator(unsigned int uTypeId)
{
    for (AllocatorOverride const& rxOverride : g_xAllocatorOverrides)
        if (rxOverride.uType == uTypeId)
            return rxOverride.pfnAllocator;
    for (AllocatorRow const& rxRow : kaxAllocators)
        if (rxRow.uType == uTypeId)
            return rxRow.pfnAllocator;
    // The other element and widget classes are still to be built.
    return nullptr;
}

// The old row for the type is removed before a new one is added, which keeps at most one override
// per type. Passing null therefore just restores the built-in allocator.
void Tolva_GUIMenu_Root::Test_SetAllocator(unsigned int uTypeId, Allocator pfnAllocator)
{
    for (size_t u = 0; u < g_xAllocatorOverrides.size(); ++u)
        if (g_xAllocatorOverrides[u].uType == uTypeId)
            g_xAllocatorOverrides.erase(g_xAllocatorOverrides.begin() + static_cast<std::ptrdiff_t>(u));
    if (pfnAllocator)
        g_xAllocatorOverrides.push_back({uTypeId, pfnAllocator});
}

// The version is stored before the type id, the order in which WriteChildRecord writes them. A
// short read and a refused version both set ruTypeId to 0. The stream's own state tells the two
// apart.
unsigned int Tolva_GUIMenu_Root::ReadLocalChunkHeader(Tolva_RecordReader& rxIn, unsigned int& ruTypeId)
{
    unsigned int uVersion = 0;
    ruTypeId = 0;
    if (!rxIn.Read(uVersion) || !rxIn.Read(ruTypeId))
    {
        ruTypeId = 0;
        return kuAnyVersion;
    }
    if (!CheckVersionNumber(uVersion, ruTypeId))
    {
        ruTypeId = 0;
        return kuAnyVersion;
    }
    return uVersion;
}

// Reads the local header, makes the object for its type and lets it read its own data. False means
// the stream position can no longer be relied on, so the caller has to stop reading siblings.
bool Tolva_GUIMenu_Root::ReadChildObject(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent)
{
    // Taken before the header is read, so that the message gives the start of the record and not
    // the place where reading stopped.
    unsigned int const uPosition = rxIn.GetPosition();
    unsigned int uType = 0;
    unsigned int const uVersion = ReadLocalChunkHeader(rxIn, uType);
    // Must come before the test for type 0, because a header that was cut short also returns type
    // 0 and would be reported as an unknown version.
    if (!rxIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Menu object record: cut short");
        return false;
    }
    if (uType == 0)
    {
        // No length is stored: what follows cannot be found.
        Tolva_CommandConsole::Printf("Menu object record at %u: a version this reader does not know; the rest is not read", uPosition);
        return false;
    }
    unsigned int const uStoredType = uType;
    Allocator const pfnAllocator = GetAllocator(uStoredType);
    Tolva_GUIMenu_Root* pxObject = pfnAllocator ? pfnAllocator() : nullptr;
    if (!pxObject)
    {
        Tolva_CommandConsole::Printf("Menu object record: type %u (%s) cannot be made here; the rest is not read", uStoredType,
                                     GetTypeName(uStoredType));
        return false;
    }
    // uVersion is the version of the object's type. The common part inside the record carries a
    // version of its own. After this call the object's parent shows who owns it: if it is pxParent
    // the object stays there, even when bOk is false, and otherwise it is deleted below.
    bool const bOk = pxObject->ReadFromChunkStream(rxIn, pxParent, uVersion);
    // An object no container took is reached by nothing.
    if (!pxParent || pxObject->GetParent() != pxParent)
        delete pxObject;
    if (!bOk)
        Tolva_CommandConsole::Printf("Menu object record: type %u is damaged or cut short", uStoredType);
    return bOk;
}

// Reads a count and then that many records back to back. Stops at the first child that fails,
// since the start of the next one is unknown; children attached before that stay with the parent.
bool Tolva_GUIMenu_Root::ReadAllChildObjects(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent)
{
    unsigned int uCount = 0;
    // A child record is at least its local header and the common record's
    // version, name, colour, bounds, id and flags.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 44))
    {
        Tolva_CommandConsole::Printf("Menu object record: the child count cannot be right");
        return false;
    }
    // Space is reserved only when the parent has none yet, so a parent that already has a capacity
    // keeps it.
    if (pxParent && pxParent->m_uChildCapacity == 0)
        pxParent->AllocateContainerArraySpace(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
        if (!ReadChildObject(rxIn, pxParent))
            return false;
    return true;
}

// The count goes ahead of the records, so the children that can be written are counted first. The
// same HasRecordWriter test guards WriteChildRecord, which keeps the two in step: of five children
// with two lacking a writer, the count is 3 and three records follow. If the tests differed, the
// reader would lose its place.
void Tolva_GUIMenu_Root::WriteAllChildObjects(Tolva_Chunk_Stream& rxStream) const
{
    unsigned int uCount = 0;
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
        uCount += pxChild->HasRecordWriter() ? 1u : 0u;
    rxStream << uCount;
    for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
        pxChild->WriteChildRecord(rxStream);
}

bool Tolva_GUIMenu_Root::WriteChildRecord(Tolva_Chunk_Stream& rxStream) const
{
    if (!HasRecordWriter())
        return false;
    // Same order as in ReadLocalChunkHeader. A type whose row holds kuAnyVersion gets 0xFFFFFFFF
    // as its stored version, which the check on reading accepts.
    rxStream << GetChunkVersionNumber(GetType()) << GetType();
    WriteObjectRecord(rxStream);
    return true;
}

// Reads the common part, which has its own version number; the type's version in the last
// parameter is not used here. The four steps follow the order of the stored fields, and each one
// decides by uVersion which fields exist.
bool Tolva_GUIMenu_Root::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int)
{
    unsigned int uVersion = kuNewestRecordVersion + 1;
    if (!rxIn.Read(uVersion) || uVersion > kuNewestRecordVersion)
        return false;
    bool bEnded = false;
    // ReadRecordEnd is skipped for versions whose record stops within the layout part, as it would
    // otherwise consume bytes of whatever comes next. The final IsOk catches reads whose results
    // were not tested on the way, such as the colour values.
    if (!ReadRecordStart(rxIn, uVersion) || !ReadRecordLists(rxIn, uVersion) || !ReadRecordLayout(rxIn, uVersion, bEnded) ||
        (!bEnded && !ReadRecordEnd(rxIn, uVersion)) || !rxIn.IsOk())
        return false;
    // Attaching comes last, so an object with a broken common part gets no parent here and
    // ReadChildObject deletes it. The container word is stored from version 19 on; for older
    // records the bit comes from the value the object already had.
    if (pxParent && (m_uContainerWord & kuContainerAttach))
        pxParent->AddToThisContainer(this);
    return true;
}

// Name, colour, bounds, id, flags, translucency, the discarded words and
// the display conditions.
bool Tolva_GUIMenu_Root::ReadRecordStart(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    std::string xName;
    if (!ReadName(rxIn, xName, kuMaxNameLength))
        return false;
    SetName(xName.c_str());
    for (float& rf : m_afColour)
        rxIn.Read(rf);
    if (uVersion >= 20)
    {
        rxIn.Read(m_xUnscaledLocalBounds.x0) && rxIn.Read(m_xUnscaledLocalBounds.x1) && rxIn.Read(m_xUnscaledLocalBounds.y0) &&
            rxIn.Read(m_xUnscaledLocalBounds.y1);
    }
    else
    {
        // A position (and a dropped float); the size is the type's.
        float afPosition[3] = {};
        for (float& rf : afPosition)
            rxIn.Read(rf);
        // Added to the bounds the object already has, so its default size must be in place before
        // reading. Bounds of 0 to 64 by 0 to 32 with a position of 100, 50 become 100 to 164 by 50
        // to 82.
        m_xUnscaledLocalBounds.x0 += afPosition[0];
        m_xUnscaledLocalBounds.x1 += afPosition[0];
        m_xUnscaledLocalBounds.y0 += afPosition[1];
        m_xUnscaledLocalBounds.y1 += afPosition[1];
    }
    if (!rxIn.Read(m_uID) || !rxIn.Read(m_uFlags))
        return false;
    // In these versions flag 0x20 implies 0x400 as well: stored flags of 0x21 become 0x421. Later
    // versions keep their flags as stored at this point.
    if (uVersion <= 6 && (m_uFlags & 0x20u))
        m_uFlags |= 0x400u;
    if (uVersion == 0 && !SkipWords(rxIn, 2))
        return false;
    if (uVersion >= 1 && uVersion <= 22)
    {
        unsigned int uPairs = 0;
        // The room check has to precede the multiplication. A count of 0x20000001 times 8 wraps to
        // 8 in 32 bits and would pass as a tiny skip.
        if (!rxIn.Read(uPairs) || !rxIn.HasRoomFor(uPairs, 8) || !rxIn.Skip(uPairs * 8))
            return false;
    }
    if (!rxIn.Read(m_uTranslucencyMode))
        return false;
    // Mode 13 is replaced on reading for every version, so an object read from such a record is
    // written back with 5.
    if (m_uTranslucencyMode == 13)
        m_uTranslucencyMode = 5;
    if (uVersion <= 1)
        return true;
    // The number of discarded words grows with the version: 2 for version 2, 4 for version 3 and 6
    // for version 4. None of these versions stores a display condition.
    if (uVersion <= 4)
        return SkipWords(rxIn, 2 * (uVersion - 1));
    // Versions 5 to 9 store exactly one condition, after 6 discarded words, or 4 in version 9.
    // Versions 10 to 21 below have 4 words and then a full condition list.
    if (uVersion <= 9)
        return SkipWords(rxIn, uVersion == 9 ? 4 : 6) && ReadSingleDisplayCondition(rxIn, m_xDisplayConditions);
    if (uVersion <= 21)
        return SkipWords(rxIn, 4) && m_xDisplayConditions.ReadFromChunkStream(rxIn);
    int iFragments = 0;
    // From version 22 on. The count is signed and is used as a number of bytes to skip. Negative
    // values are refused before the cast, since -1 would turn into 4294967295.
    if (!SkipWords(rxIn, 2) || !rxIn.Read(iFragments) || iFragments < 0 ||
        !rxIn.HasRoomFor(static_cast<unsigned int>(iFragments), 1) || !rxIn.Skip(static_cast<unsigned int>(iFragments)))
        return false;
    if (uVersion >= 33 && !rxIn.Skip(8))
        return false;
    return m_xDisplayConditions.ReadFromChunkStream(rxIn);
}

// Modifiers, animators, tool comments and the old anchoring conversions.
bool Tolva_GUIMenu_Root::ReadRecordLists(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    unsigned int uCount = 0;
    // A modifier is at least its version, state mask, modify type and data
    // type; an animator its version, a name and its speed.
    if (uVersion >= 6 && !ReadSmallList(rxIn, uVersion, 16, m_axModifiers))
        return false;
    if (uVersion >= 8 && !ReadSmallList(rxIn, uVersion, 12, m_axAnimators))
        return false;
    // Version 12 alone has two loose strings here; from version 13 a counted list takes their
    // place. Both are read past and dropped.
    if (uVersion == 12 && (!rxIn.SkipString() || !rxIn.SkipString()))
        return false;
    if (uVersion >= 13)
    {
        // Sixteen bytes are the least an entry can take: one word and three strings of at least
        // four bytes each.
        if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 16))
            return false;
        for (unsigned int u = 0; u < uCount; ++u)
            if (!SkipWords(rxIn, 1) || !rxIn.SkipString() || !rxIn.SkipString() || !rxIn.SkipString())
                return false;
    }
    if (uVersion == 14)
    {
        unsigned int uOldBits = 0;
        if (!SkipWords(rxIn, 1) || !rxIn.Read(uOldBits))
            return false;
        if (m_uFlags & kuFlagOldAnchorBits)
        {
            // The two low bits act on the first axis and the next two on the second. Old bits of
            // 0x5 set both axes to 1, while 0x8 sets just the second.
            if (uOldBits & 0x3u)
                m_auAnchoring[0] = 1;
            if (uOldBits & 0xCu)
                m_auAnchoring[1] = 1;
        }
    }
    // Runs after the version 14 bits and overrides them, so an object with both flags ends with 3
    // on each axis. ReadRecordLayout reads no anchoring for these versions, which is why the
    // converted values last.
    if (uVersion >= 8 && uVersion <= 14 && (m_uFlags & kuFlagOldAnchorCentre))
        m_auAnchoring[0] = m_auAnchoring[1] = 3;
    // The bit is cleared for versions below 8 too, although they get no conversion. From version
    // 15 on it is left as stored.
    if (uVersion <= 14)
        m_uFlags &= ~kuFlagOldAnchorCentre;
    return rxIn.IsOk();
}

// Anchoring, pivot, scaling flags and the container word; rbEnded for the
// versions whose record ends among them.
bool Tolva_GUIMenu_Root::ReadRecordLayout(Tolva_RecordReader& rxIn, unsigned int uVersion, bool& rbEnded)
{
    // Set first so that each early return reports the end of the record. Up to version 14 nothing
    // is stored here; version 15 ends after the pivot, 16 to 18 after the scaling flags, and 19
    // and 20 after the container word. Version 21 and later go on to ReadRecordEnd.
    rbEnded = true;
    if (uVersion < 15)
        return true;
    if (!rxIn.Read(m_auAnchoring[0]) || !rxIn.Read(m_auAnchoring[1]) || !rxIn.Read(m_xPivot.x) || !rxIn.Read(m_xPivot.y))
        return false;
    if (uVersion == 15)
        return true;
    if (uVersion <= 22)
    {
        unsigned int uScaling = 0;
        if (!rxIn.Read(uScaling))
            return false;
        // Versions 16 to 22 store a full word, of which 4 bits count up to version 19 and 8 bits
        // after that. A stored 0x13 gives 3 in version 19 and 0x13 in version 21. From version 23
        // the field is read directly into the byte member.
        m_ucScalingFlags = static_cast<unsigned char>(uScaling & (uVersion <= 19 ? 0x0Fu : 0xFFu));
    }
    else if (!rxIn.Read(m_ucScalingFlags))
        return false;
    if (uVersion <= 18)
        return true;
    if (!rxIn.Read(m_uContainerWord))
        return false;
    rbEnded = uVersion <= 20;
    return true;
}

// Triggers, functions, page-turn marks, input order and mute.
bool Tolva_GUIMenu_Root::ReadRecordEnd(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    bool bHas = false;
    if (!rxIn.ReadBool(bHas))
        return false;
    // Dropped before the flag is acted on, so reading into a used object does not keep old
    // triggers when the record has none.
    m_pxTriggers.reset();
    if (bHas && !CreateTriggers().ReadFromChunkStream(rxIn))
        return false;
    if (uVersion >= 24)
    {
        if (!rxIn.ReadBool(bHas))
            return false;
        // Reached from version 24 on; a version 21 to 23 record leaves existing functions alone.
        m_pxFunctions.reset();
        if (bHas)
        {
            Functions& rxFunctions = AllocateFunctions();
            if (!rxFunctions.xPopulation.ReadFromChunkStream(rxIn))
                return false;
            if (uVersion <= 30)
            {
                // A command whose printed value must be "1".
                if (!rxFunctions.xVisibility.m_xCommand.ReadFromChunkStream(rxIn))
                    return false;
                // Turns the older bare command into the condition form used since version 31, so
                // the rest of the program deals with a single kind of visibility test.
                rxFunctions.xVisibility.m_xCompareText.assign(1, '1');
                rxFunctions.xVisibility.m_uComparison = Tolva_GUIMenu_ConditionVar::kuCompareEqual;
            }
            else if (!rxFunctions.xVisibility.ReadFromChunkStream(rxIn))
                return false;
            if (!rxIn.Read(rxFunctions.uPopulationIndex) || !rxIn.Read(rxFunctions.uVisibilityIndex))
                return false;
        }
    }
    // The fields stand in stream order, not in order of the version that added them: the version
    // 32 flag sits before the version 29 input order. Sorting these tests by version would misread
    // the records.
    if (uVersion >= 27 && (!rxIn.Read(m_fPageTurnScale) || !rxIn.ReadBool(m_bPageTurnElement)))
        return false;
    if (uVersion >= 32 && !rxIn.ReadBool(m_bExcludedFromPageTurnLimits))
        return false;
    if (uVersion >= 29 && !rxIn.Read(m_iInputOrder))
        return false;
    if (uVersion >= 30 && !rxIn.ReadBool(m_bMuteMenuSounds))
        return false;
    return true;
}

// Writes the newest layout whatever version the object was read from, so the order and width of
// each field must match the newest branches of the four read steps. The eight extra bytes are read
// back only from version 33 on, so kuNewestRecordVersion may not be lower than that. A new field
// needs a higher version, a step here and a version test in the reader.
void Tolva_GUIMenu_Root::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    rxStream << kuNewestRecordVersion;
    // An object written without a name keeps the listed name of its hash.
    char const* const szWritten = szName && *szName ? szName : (m_uNameHash ? Tolva_Chunk_GUIMenu::FindObjectName(m_uNameHash) : nullptr);
    // With neither a given name nor a listed one, an empty string is stored, because the reader
    // expects a string in this place.
    rxStream.WriteString(Tolva_String(szWritten ? szWritten : ""));
    for (float f : m_afColour)
        rxStream << f;
    rxStream << m_xUnscaledLocalBounds.x0 << m_xUnscaledLocalBounds.x1 << m_xUnscaledLocalBounds.y0 << m_xUnscaledLocalBounds.y1;
    rxStream << m_uID << m_uFlags << m_uTranslucencyMode;
    rxStream << 0u << 0u << 0; // discarded words, no style fragments
    rxStream << 0u << 0u;      // eight bytes
    m_xDisplayConditions.WriteToChunkStream(rxStream);
    // The counts are bytes: at most 255 of each are stored.
    unsigned char const ucModifiers = static_cast<unsigned char>(m_axModifiers.size() < 0xFF ? m_axModifiers.size() : 0xFF);
    // The loop runs to the stored count and not to the list size, so count and records agree. Of
    // 300 modifiers the first 255 are written and the others are left out.
    rxStream << ucModifiers;
    for (unsigned int u = 0; u < ucModifiers; ++u)
        m_axModifiers[u].WriteToChunkStream(rxStream);
    unsigned char const ucAnimators = static_cast<unsigned char>(m_axAnimators.size() < 0xFF ? m_axAnimators.size() : 0xFF);
    rxStream << ucAnimators;
    for (unsigned int u = 0; u < ucAnimators; ++u)
        m_axAnimators[u].WriteToChunkStream(rxStream);
    // A four-byte zero, since the reader takes this count as a full word, unlike the one-byte
    // counts above.
    rxStream << 0u; // tool comments
    rxStream << m_auAnchoring[0] << m_auAnchoring[1] << m_xPivot.x << m_xPivot.y << m_ucScalingFlags << m_uContainerWord;
    rxStream << (m_pxTriggers != nullptr);
    if (m_pxTriggers)
        m_pxTriggers->WriteToChunkStream(rxStream);
    // The flag tells the reader whether the block follows. Visibility goes out as a full
    // condition, the form read from version 31 on, and the two indices come after both parts.
    rxStream << (m_pxFunctions != nullptr);
    if (m_pxFunctions)
    {
        m_pxFunctions->xPopulation.WriteToChunkStream(rxStream);
        m_pxFunctions->xVisibility.WriteToChunkStream(rxStream);
        rxStream << m_pxFunctions->uPopulationIndex << m_pxFunctions->uVisibilityIndex;
    }
    rxStream << m_fPageTurnScale << m_bPageTurnElement << m_bExcludedFromPageTurnLimits << m_iInputOrder << m_bMuteMenuSounds;
}

