#pragma once
// Tolva_GUIMenu_Menu_Page: one menu page read from a "UIMP" chunk: the
// common object record (its object id is the page id), then the page's own
// fields with its children among them. The page's own fields are still to
// be built here: they are kept unread, as stored. The page-turn offset, the
// virtual size and the page state that layout and hiding ask of a page keep
// their constructor values until then.
//
// Threads: the thread that loads archives; the main thread afterwards.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include <vector>

class Tolva_GUIMenu_Menu_Page : public Tolva_GUIMenu_Root
{
public:
    static constexpr unsigned int kuNewestRecordVersion = 17;       // the page's own fields
    static constexpr unsigned int kuNewestCommonRecordVersion = Tolva_GUIMenu_Root::kuNewestRecordVersion;
    // Page states of closing (forwards, backwards).
    static constexpr unsigned int kuStateClosingForwards = 0x40000;
    static constexpr unsigned int kuStateClosingBackwards = 0x100000;

    Tolva_GUIMenu_Menu_Page() : Tolva_GUIMenu_Root(kuTypeMenuPage) {}

    // Reads the page; false for a record that is cut short or of an unknown
    // version.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uRecordVersion) override;
    // The common record at the newest version (named by szName), then the
    // kept rest of the record.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;

    unsigned int GetPageID() const { return GetID(); }
    unsigned int GetLoadCount() const { return m_uLoadCount; }
    bool IsClosing() const { return (m_uState & (kuStateClosingForwards | kuStateClosingBackwards)) != 0; }
    bool HasVirtualSize() const { return m_xVirtualSize.x > 0.0f && m_xVirtualSize.y > 0.0f; }

    unsigned int m_uRecordVersion = 0;
    unsigned int m_uLoadCount = 0;
    unsigned int m_uState = 0;
    float m_fPageTurnOffset = 0.0f;
    Tolva_Vector_2 m_xVirtualSize;           // (0, 0): none
    std::vector<unsigned char> m_xUnreadRecord; // the page's own fields, as stored
};
