// The menu object records, the first byte picking the reader: 0 the common
// object record (of an element), 1 a menu page record (common record, then
// its own fields kept as stored), 2 a trigger collection, 3 a modifier, 4 an
// animator, 5 a condition list; each record that reads is written back and
// must read again to the same bytes. 6: a child list (u32 count, then
// object records of elements that read their common record) under a
// parent, read only. 7: a u32 page record version, then a page record of
// that version, read only. Seeds: each record as its writer makes it and in older
// versions (common records 0, 6, 14, 15, 19, 20, 24 and 30, a v2 trigger
// collection, v1 and v2 modifiers), newer versions, cuts, and child lists
// with an unknown version and a count past the bytes.
#include "Tests/Fuzz/Support/Tolva_FuzzRoundTrip.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

namespace
{
template <class T>
struct ThroughReader
{
    T xRecord;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        return xRecord.ReadFromChunkStream(xIn);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { xRecord.WriteToChunkStream(rxStream); }
};

struct ElementRecord
{
    Tolva_GUIMenu_Root xObject{1001};
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        return xObject.ReadFromChunkStream(xIn, nullptr, 0);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { xObject.WriteToChunkStream(rxStream, "Fuzz"); }
};

struct PageRecord
{
    Tolva_GUIMenu_Menu_Page xPage;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        return xPage.ReadFromChunkStream(xIn, nullptr, Tolva_GUIMenu_Menu_Page::kuNewestRecordVersion);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { xPage.WriteToChunkStream(rxStream, "Fuzz"); }
};

// Pages as older tools stored them: the version first.
struct OlderPageRecord
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_RecordReader xIn(rxStream);
        unsigned int uVersion = 0;
        Tolva_GUIMenu_Menu_Page xPage;
        if (xIn.Read(uVersion))
            xPage.ReadFromChunkStream(xIn, nullptr, uVersion);
        return false;
    }
    void WriteToChunkStream(Tolva_Chunk_Stream&) const {}
};

Tolva_GUIMenu_Root* MakeElement() { return new Tolva_GUIMenu_Root(1001); }

// The children are read only: an element with a common record alone.
struct ChildList
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
    {
        Tolva_GUIMenu_Root::Test_SetAllocator(1001, &MakeElement);
        Tolva_GUIMenu_Root xParent(2006);
        Tolva_RecordReader xIn(rxStream);
        Tolva_GUIMenu_Root::ReadAllChildObjects(xIn, &xParent);
        Tolva_GUIMenu_Root::Test_SetAllocator(1001, nullptr);
        return false;
    }
    void WriteToChunkStream(Tolva_Chunk_Stream&) const {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzRoundTripKinds<int, uint8_t>(
        pData, uSize,
        Tolva_FuzzRecords<ElementRecord, PageRecord, ThroughReader<Tolva_GUIMenu_Trigger_Collection>,
                          ThroughReader<Tolva_GUIMenu_Modifier>, ThroughReader<Tolva_GUIMenu_Animator>,
                          ThroughReader<Tolva_GUIMenu_ConditionVarManager>, ChildList, OlderPageRecord>{});
}
