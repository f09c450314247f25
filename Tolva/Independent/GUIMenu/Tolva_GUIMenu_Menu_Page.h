#pragma once
// Tolva_GUIMenu_Menu_Page: one menu page read from a "UIMP" chunk. The menu
// objects are still to be built here: a page reads the start of its common
// object record (record version, name, colour, bounds, object id: the page
// id) and keeps the rest of its record unread, as stored.
//
// Threads: the thread that loads archives; the main thread afterwards.
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_GUIMenu_Root;

class Tolva_GUIMenu_Menu_Page
{
public:
    static constexpr unsigned int kuNewestRecordVersion = 17;       // the page's own fields
    static constexpr unsigned int kuNewestCommonRecordVersion = 33; // the common object record
    static constexpr unsigned int kuMaxNameLength = 255;

    // Reads the page (registering it with the menu system); false for a
    // record that is cut short or of an unknown version.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uRecordVersion);
    // The common record's start at the newest version (named by szName),
    // then the kept rest of the record.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;

    unsigned int GetNameHash() const { return m_uNameHash; }
    unsigned int GetPageID() const { return m_uPageID; }
    unsigned int GetLoadCount() const { return m_uLoadCount; }

    unsigned int m_uRecordVersion = 0;
    unsigned int m_uCommonRecordVersion = 0;
    unsigned int m_uNameHash = 0;
    float m_afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afBounds[4] = {}; // left, right, top, bottom
    unsigned int m_uPageID = 0;
    unsigned int m_uLoadCount = 0;
    std::vector<unsigned char> m_xUnreadRecord; // the rest of the record, as stored
};
