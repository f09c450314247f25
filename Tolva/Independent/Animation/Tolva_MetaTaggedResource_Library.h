#pragma once
// Tolva_MetaTaggedResource_Library<T>: the resources of one kind (clips,
// compound animations) grouped by their meta-tag lists, so tag queries find
// them. A resource registers under the hash of its tag list sorted by the
// tags' order values; a list naming a tag the library's tag library does not
// hold registers nothing. Registering raises, and unregistering lowers, the
// run-time table's counters of the list's tags.
//
// T provides GetNameHash() and GetMetaTagList(). A resource must be
// unregistered before it is destroyed.
//
// Tolva_MetaTaggedResource_QueryCache<T>: answers to tag queries by key
// (Tolva_MetaTag_QueryCacheKey), as the query-cache chunks store them.
//
// Queries (FindResources): every term of a query offers candidate tags from
// its tag's ancestry in the run-time table, most specific first, by its
// match mode:
//   0, 4  the tag itself;
//   1     the tag, an ancestor or no tag;
//   2     the tag or an ancestor;
//   3     the tag or no tag.
// A candidate no registered resource carries (register count 0) is skipped;
// "no tag" is always allowed. The combinations are tried with the last term
// varying fastest; the first whose canonical tag list has resources answers.
// At most kuMaxCombinations combinations are tried per query: the product of
// deep ancestries over 16 terms comes from data and must not stall a frame.
//
// Threads: the thread that loads archives (the loader's) fills these during a
// load and the main thread reads them once it has completed; nothing here is
// locked.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Library.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_RunTime_Library.h"
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <new>

// The parts that do not depend on the resource type.
class Tolva_MetaTaggedResource_LibraryBase
{
public:
    typedef Tolva_Collection_Vector<unsigned int> TagList;
    static constexpr unsigned int kuBucketCount = 1024;
    static constexpr unsigned int kuFirstGroupCapacity = 16;

    explicit Tolva_MetaTaggedResource_LibraryBase(Tolva_MetaTag_Library const& rxTags) : m_rxTags(rxTags) {}

    // Orders a tag list by the tags' order values (equal values keep their order).
    void Sort(TagList& rxList) const;
    static unsigned int MetaTagsListToHash(TagList const& rxList);
    static void UpdateAnimationRegisterForTag(unsigned int uTag, bool bAdd)
    {
        Tolva_MetaTag_RunTime_Library::UpdateRegisterForTag(uTag, bAdd);
    }
    // The sorted copy and its hash; false when the list is empty or names a
    // tag the tag library does not hold.
    bool PrepareList(TagList const& rxList, TagList& rxSorted, unsigned int& ruHash) const;

    static constexpr unsigned int kuMaxCombinations = 4096;
    // Candidates kept per query term, the "no tag" candidate included.
    static constexpr unsigned int kuMaxCandidates = 16;
    typedef bool (*HasEntryFn)(void const* pContext, unsigned int uListHash);
    // The tag-list hash of the first combination of the query's candidates
    // for which pfnHasEntry answers true; false when none does.
    bool FindFirstCombination(Tolva_MetaTag_Query const& rxQuery, HasEntryFn pfnHasEntry, void const* pContext,
                              unsigned int& ruListHash) const;

protected:
    Tolva_MetaTag_Library const& m_rxTags;
};

template <class T>
class Tolva_MetaTaggedResource_Library : public Tolva_MetaTaggedResource_LibraryBase
{
public:
    typedef Tolva_Collection_Vector<T const*> Group;

    // What a query does when no combination has resources: class-factory
    // objects, so data can name one by class hash.
    class NotFoundFunctor_Base
    {
    public:
        virtual ~NotFoundFunctor_Base() {}
        static Tolva_AbstractClassFactory<NotFoundFunctor_Base>& GetClassFactory()
        {
            static Tolva_AbstractClassFactory<NotFoundFunctor_Base> ls_xFactory;
            return ls_xFactory;
        }
        virtual unsigned int GetClassHash() const = 0;
        // A copy through the functor class factory; null on failure.
        virtual NotFoundFunctor_Base* Duplicate() const
        {
            NotFoundFunctor_Base* pxCopy = nullptr;
            return GetClassFactory().CreateFromPrototype(*this, pxCopy, false) ? pxCopy : nullptr;
        }
        virtual bool MatchClassHash(unsigned int) const { return false; }
        virtual bool OnResourceNotFound(unsigned int uListHash, TagList const& rxTags, Group& rxOut) const = 0;
    };

    explicit Tolva_MetaTaggedResource_Library(Tolva_MetaTag_Library const& rxTags)
        : Tolva_MetaTaggedResource_LibraryBase(rxTags), m_xGroups(kuBucketCount)
    {
    }
    ~Tolva_MetaTaggedResource_Library() { Clear(); }

    // False when nothing was registered.
    bool Register(unsigned int uHash, T const& rxResource)
    {
        TagList xSorted;
        unsigned int uListHash = 0;
        if (!PrepareList(rxResource.GetMetaTagList(), xSorted, uListHash))
            return false;
        Group** ppxGroup = m_xGroups.Find(uListHash);
        if (!ppxGroup)
        {
            Group* pxGroup = new (std::nothrow) Group();
            if (!pxGroup || !pxGroup->Reserve(kuFirstGroupCapacity) || !m_xGroups.Insert(uListHash, pxGroup))
            {
                delete pxGroup;
                return false;
            }
            ppxGroup = m_xGroups.Find(uListHash);
        }
        Group& rxGroup = **ppxGroup;
        for (T const* pxOther : rxGroup)
            if (pxOther->GetNameHash() == uHash)
                return false;
        if (rxGroup.GetCount() == rxGroup.GetCapacity() && !rxGroup.Reserve(rxGroup.GetCapacity() * 2))
            return false;
        rxGroup.PushBack(&rxResource);
        for (unsigned int uTag : xSorted)
            UpdateAnimationRegisterForTag(uTag, true);
        return true;
    }

    // Looks in every group, so a resource leaves even after the tag library changed.
    void Unregister(T const& rxResource)
    {
        for (auto xIt = m_xGroups.Begin(); xIt.IsValid(); xIt.Next())
        {
            Group& rxGroup = *xIt.GetValue();
            for (unsigned int u = 0; u < rxGroup.GetCount(); ++u)
            {
                if (rxGroup[u] != &rxResource)
                    continue;
                for (unsigned int uTag : rxResource.GetMetaTagList())
                    UpdateAnimationRegisterForTag(uTag, false);
                if (rxGroup.GetCount() == 1)
                {
                    unsigned int const uListHash = xIt.GetKey();
                    delete &rxGroup;
                    m_xGroups.Erase(uListHash);
                }
                else
                    rxGroup.RemoveIndex(u);
                return;
            }
        }
    }

    // Removes the first resource filed under that key (entries in table
    // order); a key not registered changes nothing.
    void Unregister(unsigned int uHash)
    {
        for (auto xIt = m_xGroups.Begin(); xIt.IsValid(); xIt.Next())
        {
            Group& rxGroup = *xIt.GetValue();
            for (unsigned int u = 0; u < rxGroup.GetCount(); ++u)
                if (rxGroup[u]->GetNameHash() == uHash)
                {
                    Unregister(*rxGroup[u]);
                    return;
                }
        }
    }

    // Copies the resources of one combination; false, with rxOut untouched,
    // when the table has no entry for the hash.
    bool FindResourcesForwarded(unsigned int uListHash, TagList const&, Group& rxOut) const
    {
        Group* const* ppxGroup = m_xGroups.Find(uListHash);
        if (!ppxGroup || !rxOut.Reserve(rxOut.GetCount() + (*ppxGroup)->GetCount()))
            return false;
        for (T const* pxResource : **ppxGroup)
            rxOut.PushBack(pxResource);
        return true;
    }

    // The resources registered under exactly this tag list (null for none).
    Group const* FindGroup(TagList const& rxList) const
    {
        TagList xSorted;
        unsigned int uListHash = 0;
        if (!PrepareList(rxList, xSorted, uListHash))
            return nullptr;
        Group* const* ppxGroup = m_xGroups.Find(uListHash);
        return ppxGroup ? *ppxGroup : nullptr;
    }

    // The resources of the query's first matching combination (see the top
    // of this file); false, with rxOut empty, when no combination matches.
    bool FindResources(Tolva_MetaTag_Query const& rxQuery, Group& rxOut) const
    {
        rxOut.Clear();
        unsigned int uListHash = 0;
        if (!FindFirstCombination(rxQuery, &HasEntry, this, uListHash))
            return false;
        Group const& rxGroup = **m_xGroups.Find(uListHash);
        if (!rxOut.Reserve(rxGroup.GetCount()))
            return false;
        for (T const* pxResource : rxGroup)
            rxOut.PushBack(pxResource);
        return true;
    }

    void Clear()
    {
        for (auto xIt = m_xGroups.Begin(); xIt.IsValid(); xIt.Next())
            delete xIt.GetValue();
        m_xGroups.Clear();
    }

private:
    static bool HasEntry(void const* pContext, unsigned int uListHash)
    {
        Group* const* ppxGroup = static_cast<Tolva_MetaTaggedResource_Library const*>(pContext)->m_xGroups.Find(uListHash);
        return ppxGroup && !(*ppxGroup)->IsEmpty();
    }

    Tolva_Collection_HashTable<unsigned int, Group*> m_xGroups;
};

template <class T>
class Tolva_MetaTaggedResource_QueryCache
{
public:
    typedef Tolva_Collection_Vector<T const*> Answer;

    Tolva_MetaTaggedResource_QueryCache() : m_xCache(Tolva_MetaTaggedResource_LibraryBase::kuBucketCount) {}
    ~Tolva_MetaTaggedResource_QueryCache() { Clear(); }

    Answer const* Find(Tolva_MetaTag_QueryCacheKey const& rxKey) const
    {
        Answer* const* ppxAnswer = m_xCache.Find(rxKey);
        return ppxAnswer ? *ppxAnswer : nullptr;
    }
    // Takes ownership; false (and the answer deleted) when the key is present.
    bool Insert(Tolva_MetaTag_QueryCacheKey const& rxKey, Answer* pxAnswer)
    {
        if (!pxAnswer || !m_xCache.Insert(rxKey, pxAnswer))
        {
            delete pxAnswer;
            return false;
        }
        return true;
    }
    // Drops a resource that is going away from every answer.
    void RemoveResource(T const* pxResource)
    {
        for (auto xIt = m_xCache.Begin(); xIt.IsValid(); xIt.Next())
        {
            Answer& rxAnswer = *xIt.GetValue();
            for (unsigned int u = rxAnswer.GetCount(); u-- > 0;)
                if (rxAnswer[u] == pxResource)
                    rxAnswer.RemoveIndex(u);
        }
    }
    // The cached answer of a query built at run time (extra word 0); a query
    // not cached yet is asked of the library and its answer kept, an empty
    // one too, so a query that finds nothing is not searched again. Null
    // only when memory is exhausted.
    Answer const* FindResources(Tolva_MetaTaggedResource_Library<T> const& rxLibrary, Tolva_MetaTag_Query const& rxQuery)
    {
        Tolva_MetaTag_QueryCacheKey xKey;
        xKey.m_xQuery = rxQuery;
        if (Answer const* pxAnswer = Find(xKey))
            return pxAnswer;
        Answer* pxAnswer = new (std::nothrow) Answer();
        if (!pxAnswer)
            return nullptr;
        rxLibrary.FindResources(rxQuery, *pxAnswer);
        if (!Insert(xKey, pxAnswer))
            return nullptr;
        return pxAnswer;
    }

    unsigned int GetCount() const { return m_xCache.GetCount(); }
    void Clear()
    {
        for (auto xIt = m_xCache.Begin(); xIt.IsValid(); xIt.Next())
            delete xIt.GetValue();
        m_xCache.Clear();
    }

private:
    Tolva_Collection_HashTable<Tolva_MetaTag_QueryCacheKey, Answer*> m_xCache;
};
