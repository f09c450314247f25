#pragma once
// Tolva_ChunkHandler_Catalogue: every chunk handler class built into the
// program, listed by its registration function. A handler class registers
// its handlers with the chunk dispatch from its owner's start-up; beside its
// registration function it catalogues that function once, at file scope:
//
//   void Tolva_Chunk_Font::RegisterHandlers() { ... RegisterFileHandleHandler(kuID, &Process); }
//   TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Font::RegisterHandlers);
//
// The catalogue registers nothing itself. It lets a test start the engine
// as the program does and check that every catalogued class's identifiers
// were registered, so a handler whose owner never registers it is found.
//
// Threads: filled while static objects are made (before main); read on the
// main thread.
class Tolva_ChunkHandler_Catalogue
{
public:
    typedef void (*RegisterFunction)();

    class Entry
    {
    public:
        Entry(char const* szName, RegisterFunction pfnRegister);
        Entry(Entry const&) = delete;
        Entry& operator=(Entry const&) = delete;

        char const* GetName() const { return m_szName; }
        void Register() const { m_pfnRegister(); }
        Entry const* GetNext() const { return m_pxNext; }

    private:
        char const* m_szName;
        RegisterFunction m_pfnRegister;
        Entry const* m_pxNext;
    };

    static Entry const* GetFirst() { return s_pxFirst; }

private:
    static inline Entry const* s_pxFirst = nullptr;   // constant-initialised, so safe before any entry is made
};

#define TOLVA_CHUNK_CATALOGUE_JOIN2(a, b) a##b
#define TOLVA_CHUNK_CATALOGUE_JOIN(a, b) TOLVA_CHUNK_CATALOGUE_JOIN2(a, b)
#define TOLVA_CATALOGUE_CHUNK_HANDLERS(fn)                                                                              \
    namespace                                                                                                           \
    {                                                                                                                   \
    Tolva_ChunkHandler_Catalogue::Entry const TOLVA_CHUNK_CATALOGUE_JOIN(g_xCataloguedChunkHandlers, __COUNTER__)(     \
        #fn, [] { (void)fn(); });                                                                                       \
    }                                                                                                                   \
    static_assert(true)
