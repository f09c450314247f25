// The menu page's own record fields.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Tolva_GUIMenu_Menu_Page_Record_Local
{
namespace
{
// Before v17 a command list is one command record; from v17 a counted list.
bool ReadPageCommands(Tolva_RecordReader& rxIn, unsigned int uVersion, Tolva_GUIMenu_CommandManager& rxCommands)
{
    // The old form goes through a local command first, so a failed read leaves rxCommands as it
    // was. On success the manager holds exactly one command, in slot 0, as if a list of one had
    // been read.
    if (uVersion >= 17)
        return rxCommands.ReadFromChunkStream(rxIn);
    Tolva_GUIMenu_ConsoleCmd xCommand;
    if (!xCommand.ReadFromChunkStream(rxIn))
        return false;
    rxCommands.Initialise(1);
    rxCommands.SetActionButtonCount(1);
    *rxCommands.GetActionButtonCommandData(0) = xCommand;
    return true;
}

bool ReadPageVector(Tolva_RecordReader& rxIn, Tolva_Vector_2& rxVector) { return rxIn.Read(rxVector.x) && rxIn.Read(rxVector.y); }

// A u32 count checked against the bytes left, then that many u32 ids.
bool ReadPageIds(Tolva_RecordReader& rxIn, std::vector<unsigned int>& rxIds)
{
    unsigned int uCount = 0;
    // The room check comes before the allocation, so a damaged count cannot ask for a huge vector.
    // A count of 3 needs 12 bytes still to come.
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    rxIds.assign(uCount, 0u);
    for (unsigned int& ruId : rxIds)
        if (!rxIn.Read(ruId))
            return false;
    return true;
}

// Restores the loading page when the children have been read.
struct LoadingPageScope
{
    explicit LoadingPageScope(Tolva_GUIMenu_Menu_Page* pxPage) { Tolva_GUIMenu_System::SetLoadingMenu(pxPage); }
    // Sets null rather than the page that was set before construction, so these scopes do not
    // nest.
    ~LoadingPageScope() { Tolva_GUIMenu_System::SetLoadingMenu(nullptr); }
};
} // namespace
} // namespace Tolva_GUIMenu_Menu_Page_Record_Local

using namespace Tolva_GUIMenu_Menu_Page_Record_Local;

bool Tolva_GUIMenu_Menu_Page::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uRecordVersion)
{
    // Stored before the check, so a page that refuses its record still carries that record's
    // version.
    m_uRecordVersion = uRecordVersion;
    // A newer layout cannot be guessed at, so the record is refused before a byte of it is taken
    // from the reader.
    if (uRecordVersion > kuNewestRecordVersion)
    {
        Tolva_CommandConsole::Printf("Menu page record: version %u is newer than this reader's %u", uRecordVersion,
                                     kuNewestRecordVersion);
        return false;
    }
    if (!Tolva_GUIMenu_Root::ReadFromChunkStream(rxIn, pxParent, uRecordVersion))
        return false;
    // Fields come before the tail because that is their order in the record. IsOk also catches a
    // reader that went bad although each step answered true.
    if (!ReadPageFields(rxIn, uRecordVersion) || !ReadPageTail(rxIn, uRecordVersion) || !rxIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Menu page record %08X (version %u): damaged or cut short", GetID(), uRecordVersion);
        return false;
    }
    ReloadInputGroup();
    return true;
}

// Reads children, startup ids, commands, flags and virtual size in stream order. Fields were added
// and moved between versions, so each version test decides whether bytes are consumed here, and
// changing one shifts everything read after it. A field that a version lacks keeps the value the
// page already had.
bool Tolva_GUIMenu_Menu_Page::ReadPageFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion <= 7)
    {
        Tolva_Vector_2 xSize;
        if (!ReadPageVector(rxIn, xSize))
            return false;
        Tolva_Bounding_Rectangle xBounds = GetUnscaledLocalBounds();
        // The stored value is a size, so the top left corner stays and the far corner moves: x0 =
        // 10 with a width of 640 gives x1 = 650.
        xBounds.x1 = xBounds.x0 + xSize.x;
        xBounds.y1 = xBounds.y0 + xSize.y;
        SetUnscaledLocalBounds(xBounds);
    }
    {
        // The inner braces end the scope right after the children, so the loading page is cleared
        // before the page's own fields are read, and on the failing return too.
        LoadingPageScope const xLoading(this);
        if (!ReadAllChildObjects(rxIn, this))
            return false;
    }
    if (uVersion <= 7)
        for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
            pxChild->FixupBoundsFromChildren();
    m_auStartupWidgets.clear();
    // Up to version 14 there is a single id, where 0 means none; later records hold a counted
    // list, whose ids are kept as they stand.
    if (uVersion <= 14)
    {
        unsigned int uStartup = 0;
        if (!rxIn.Read(uStartup))
            return false;
        if (uStartup)
            m_auStartupWidgets.push_back(uStartup);
    }
    else if (!ReadPageIds(rxIn, m_auStartupWidgets))
        return false;
    int iDropped = 0;
    // Both values are unused but must be consumed, or every later field would be read from the
    // wrong place.
    if ((uVersion >= 1 && !rxIn.SkipString()) || (uVersion >= 2 && uVersion <= 6 && !rxIn.Read(iDropped)))
        return false;
    if (uVersion >= 3 && (!ReadPageCommands(rxIn, uVersion, m_xOnInit) || !ReadPageCommands(rxIn, uVersion, m_xOnDeInit)))
        return false;
    // The flags sit at three places: after the de-init command in versions 4 and 5, after the
    // update command in 6 to 12, and after the back command from 13. The ranges do not overlap, so
    // no record reads them twice.
    if ((uVersion == 4 || uVersion == 5) && !rxIn.Read(m_uPageFlags))
        return false;
    if (uVersion >= 6 && !ReadPageCommands(rxIn, uVersion, m_xOnUpdate))
        return false;
    if (uVersion >= 6 && uVersion <= 12 && !rxIn.Read(m_uPageFlags))
        return false;
    if (uVersion >= 10 && uVersion <= 12 && !ReadPageVector(rxIn, m_xVirtualSize))
        return false;
    if (uVersion >= 13 && (!ReadPageCommands(rxIn, uVersion, m_xOnBack) || !rxIn.Read(m_uPageFlags) || !ReadPageVector(rxIn, m_xVirtualSize)))
        return false;
    // Older records: the key-press back follows the back action; the bars
    // bit meant something else then.
    if (uVersion <= 8)
        m_uPageFlags = (m_uPageFlags | ((m_uPageFlags & kuFlagCanBackOutOf) ? kuFlagCanKeyPressBackOut : 0u)) & ~kuFlagWidescreenBars;
    else if (uVersion <= 10)
        m_uPageFlags &= ~kuFlagWidescreenBars;
    // These records carry no virtual size. Bounds of exactly 640 by 528 get 640 by 480; other
    // bounds leave the virtual size alone.
    if (uVersion <= 9)
    {
        Tolva_Bounding_Rectangle const& rxBounds = GetUnscaledLocalBounds();
        if (rxBounds.x1 - rxBounds.x0 == 640.0f && rxBounds.y1 - rxBounds.y0 == 528.0f)
            m_xVirtualSize = Tolva_Vector_2(640.0f, 480.0f);
    }
    return true;
}

bool Tolva_GUIMenu_Menu_Page::ReadPageTail(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion >= 12)
    {
        std::vector<unsigned int> auLayers;
        // The layers go to a local list first, so a cut-off list leaves m_auLayers untouched,
        // though the layer flag and priority may already have changed.
        if (!rxIn.ReadBool(m_bIsLayer) || !rxIn.Read(m_iRenderPriority) || !ReadPageIds(rxIn, auLayers))
            return false;
        m_auLayers.clear();
        for (unsigned int uLayer : auLayers)
            AddLayer(uLayer);
    }
    if (uVersion >= 14)
    {
        if (!rxIn.ReadBool(m_bRenderToTarget))
            return false;
        for (float& rfChannel : m_afClearColour)
            if (!rxIn.Read(rfChannel))
                return false;
    }
    // Versions below 16 succeed here without reading anything.
    return uVersion < 16 || rxIn.Read(m_iGuidedInputGroup);
}

// Writes the page fields in the order the two readers take them from version 17 on, with counted
// command lists. A change here needs the same change in ReadPageFields or ReadPageTail, under a
// new version.
void Tolva_GUIMenu_Menu_Page::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Root::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    rxStream << static_cast<unsigned int>(m_auStartupWidgets.size());
    for (unsigned int uId : m_auStartupWidgets)
        rxStream << uId;
    // Fills the string slot that the reader skips; without it the commands would be read from the
    // wrong place.
    rxStream.WriteString(Tolva_String(""));
    m_xOnInit.WriteToChunkStream(rxStream);
    m_xOnDeInit.WriteToChunkStream(rxStream);
    m_xOnUpdate.WriteToChunkStream(rxStream);
    m_xOnBack.WriteToChunkStream(rxStream);
    rxStream << m_uPageFlags << m_xVirtualSize.x << m_xVirtualSize.y;
    rxStream << m_bIsLayer << m_iRenderPriority << static_cast<unsigned int>(m_auLayers.size());
    for (unsigned int uLayer : m_auLayers)
        rxStream << uLayer;
    rxStream << m_bRenderToTarget;
    for (float fChannel : m_afClearColour)
        rxStream << fChannel;
    rxStream << m_iGuidedInputGroup;
}
