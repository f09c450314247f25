#pragma once
// Tolva_MetaTag_RunTime_Library: the table the resource libraries search,
// from a tag's name hash to its ancestry (the tag, its parent, ... up to a
// root, then a (0, 0) terminator) with a registration counter per entry, and
// its order value. A tag whose parent chain does not reach a root of the
// library gets no entry. Counters are raised and lowered as resources carrying
// the tag are registered and unregistered, so queries can skip tags nobody
// carries.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

class Tolva_MetaTag_Library;

class Tolva_MetaTag_RunTime_Library
{
public:
    static constexpr unsigned int kuBucketCount = 1024;

    struct MetaTagRTData
    {
        // Low half: tag hash; high half: registration counter.
        Tolva_Collection_Vector<unsigned long long> m_xAncestry;
        unsigned int m_uOrder = 0xFFFFFFFFu;
    };

    // Clears the table and builds it from the library.
    static void Initialise(Tolva_MetaTag_Library const& rxLibrary);
    static void Clear();
    static MetaTagRTData const* Find(unsigned int uTag);
    static unsigned int GetNumTags() { return s_pxMetaTagsTable ? s_pxMetaTagsTable->GetCount() : 0u; }
    // Raises (bAdd) or lowers the counter of every ancestry entry of uTag's hash.
    static void UpdateRegisterForTag(unsigned int uTag, bool bAdd);

    static unsigned int GetTag(unsigned long long uEntry) { return static_cast<unsigned int>(uEntry); }
    static unsigned int GetCounter(unsigned long long uEntry) { return static_cast<unsigned int>(uEntry >> 32); }

private:
    static void BuildMetaTagsRunTable(Tolva_MetaTag_Library const& rxLibrary);

    // Owns its entries. Made on first use and never freed, so resources that
    // unregister while the program ends still find it.
    static Tolva_Collection_HashTable<unsigned int, MetaTagRTData*>* s_pxMetaTagsTable;
};
