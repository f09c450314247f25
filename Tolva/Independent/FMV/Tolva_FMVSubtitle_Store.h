#pragma once
// Tolva_FMVSubtitle_Store: the subtitles of every movie, in a table of 256
// buckets keyed by the movie's name hash (bucket: the hash's low byte), each
// movie holding its lines in data order. Lookups hash once and walk one
// bucket; nothing is allocated while lines are looked up or drawn. A movie
// added twice keeps one entry (its lines go on the end of the first's).
//
//   Tolva_FMVSubtitle_Store xStore;
//   xStore[uMovieHash].push_back(xLine);     // the movie's lines, made when new
//   if (std::vector<Line> const* pxLines = xStore.Find(uMovieHash)) ...
//   for (Tolva_FMVSubtitle_FMV const& rxMovie : xStore) ...   // bucket order
//
// Threads: one thread at a time (the owner's).
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"

#include <memory>
#include <new>
#include <vector>

struct Tolva_FMVSubtitle_Line
{
    unsigned int m_uTextHash = 0;
    float m_fStartTime = 0.0f;
    float m_fEndTime = 0.0f;
};

struct Tolva_FMVSubtitle_FMV
{
    unsigned int m_uMovieHash = 0;
    std::vector<Tolva_FMVSubtitle_Line> m_axLines;
};

class Tolva_FMVSubtitle_Store
{
public:
    static constexpr unsigned int kuBucketCount = 256;
    typedef Tolva_Collection_HashTable<unsigned int, Tolva_FMVSubtitle_FMV*> Table;

    Tolva_FMVSubtitle_Store() : m_pxTable(std::make_unique<Table>(kuBucketCount)) {}
    ~Tolva_FMVSubtitle_Store() { clear(); }
    Tolva_FMVSubtitle_Store(Tolva_FMVSubtitle_Store const&) = delete;
    Tolva_FMVSubtitle_Store& operator=(Tolva_FMVSubtitle_Store const&) = delete;
    // Takes the other's movies; the other is left empty.
    Tolva_FMVSubtitle_Store(Tolva_FMVSubtitle_Store&& rxOther) noexcept : Tolva_FMVSubtitle_Store() { swap(rxOther); }
    Tolva_FMVSubtitle_Store& operator=(Tolva_FMVSubtitle_Store&& rxOther) noexcept
    {
        if (this != &rxOther)
        {
            clear();
            swap(rxOther);
        }
        return *this;
    }
    void swap(Tolva_FMVSubtitle_Store& rxOther) noexcept { m_pxTable.swap(rxOther.m_pxTable); }

    // The movie's lines, an empty list made for a new movie.
    std::vector<Tolva_FMVSubtitle_Line>& operator[](unsigned int uMovieHash)
    {
        if (Tolva_FMVSubtitle_FMV* const* ppxMovie = m_pxTable->Find(uMovieHash))
            return (*ppxMovie)->m_axLines;
        auto pxMovie = std::make_unique<Tolva_FMVSubtitle_FMV>();
        pxMovie->m_uMovieHash = uMovieHash;
        if (!m_pxTable->Insert(uMovieHash, pxMovie.get()))
            throw std::bad_alloc();
        return pxMovie.release()->m_axLines;
    }
    // Null when the movie has no entry.
    std::vector<Tolva_FMVSubtitle_Line> const* Find(unsigned int uMovieHash) const
    {
        Tolva_FMVSubtitle_FMV* const* ppxMovie = m_pxTable->Find(uMovieHash);
        return ppxMovie ? &(*ppxMovie)->m_axLines : nullptr;
    }
    size_t size() const { return m_pxTable->GetCount(); }
    bool empty() const { return size() == 0; }
    unsigned int GetBucketCount() const { return m_pxTable->GetBucketCount(); }
    void clear()
    {
        if (!m_pxTable)
            return;
        for (Table::Iterator xIt = m_pxTable->Begin(); xIt.IsValid(); xIt.Next())
            delete xIt.GetValue();
        m_pxTable->Clear();
    }

    class const_iterator
    {
    public:
        explicit const_iterator(Table::Iterator xIt) : m_xIt(xIt) {}
        Tolva_FMVSubtitle_FMV const& operator*() const { return *m_xIt.GetValue(); }
        Tolva_FMVSubtitle_FMV const* operator->() const { return m_xIt.GetValue(); }
        const_iterator& operator++()
        {
            m_xIt.Next();
            return *this;
        }
        bool operator!=(const_iterator const& rxOther) const { return m_xIt.GetNode() != rxOther.m_xIt.GetNode(); }

    private:
        Table::Iterator m_xIt;
    };
    const_iterator begin() const { return const_iterator(m_pxTable->Begin()); }
    const_iterator end() const { return const_iterator(Table::Iterator(m_pxTable.get(), kuBucketCount, nullptr)); }

private:
    std::unique_ptr<Table> m_pxTable;
};
