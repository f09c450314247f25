#pragma once
// Tolva_MetaTag_Library: a tag hierarchy, keyed by each tag's name hash as
// the data stores it (128 buckets; a key is held once). The animation system
// owns one (Tolva_Animation_System::s_xMetaTagLibrary), read by the "META"
// chunk; reading a library also rebuilds the run-time table
// (Tolva_MetaTag_RunTime_Library) from it.
//
// Record: u32 library version (1 or 2), u32 collection version (must be 1),
// u32 tag count, then per tag a u32 key and a tag record (Tolva_MetaTag).
//
// Tag lists are Tolva_Collection_Vector<unsigned int> of name hashes.
// "Ancestor" below means a parent at any depth.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag.h"

class Tolva_MetaTag_Library
{
public:
    static constexpr unsigned int kuBucketCount = 128;
    static constexpr unsigned int kuCollectionVersion = 1;
    static constexpr unsigned int kuVersion = 2;

    typedef Tolva_Collection_Vector<unsigned int> TagList;

    Tolva_MetaTag_Library() : m_xTags(kuBucketCount) {}

    // The caller clears the library first. Stops with false at the first key
    // that cannot be inserted or a cut record; the tags read before stay, and
    // the run-time table is rebuilt from whatever was read.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    bool AddTag(unsigned int uKey, Tolva_MetaTag const& rxTag) { return m_xTags.Insert(uKey, rxTag); }
    Tolva_MetaTag const* FindTag(unsigned int uKey) const { return m_xTags.Find(uKey); }
    unsigned int GetNumTags() const { return m_xTags.GetCount(); }
    void Clear() { m_xTags.Clear(); }
    Tolva_Collection_HashTable<unsigned int, Tolva_MetaTag> const& GetTable() const { return m_xTags; }

    // Whether parent is child or an ancestor of it.
    bool IsAParentOf(Tolva_MetaTag const& rxParent, Tolva_MetaTag const& rxChild) const;
    // Whether the list holds the tag; with bHierarchy also an ancestor or
    // descendant of it (both in the library).
    bool IsInList(unsigned int uTag, TagList const& rxList, bool bHierarchy) const;
    // Decides whether uTag goes to the end of rxOut when merging it with
    // rxOther (bRemoving false) or removing rxOther from it (true).
    bool AddToReferenceList(unsigned int uTag, TagList const& rxOther, bool bRemoving, TagList& rxOut) const;
    // Both answer whether rxList changed.
    bool MergeReferenceLists(TagList& rxList, TagList const& rxOther) const;
    bool RemoveReferenceLists(TagList& rxList, TagList const& rxRemove) const;

private:
    bool IsAncestorHash(unsigned int uAncestor, unsigned int uTag) const;
    static bool ReplaceIfChanged(TagList& rxList, TagList& rxNew);

    Tolva_Collection_HashTable<unsigned int, Tolva_MetaTag> m_xTags;
};
