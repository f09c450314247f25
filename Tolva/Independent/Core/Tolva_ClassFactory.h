#pragma once
// Class factories: one per polymorphic base, mapping class hash (the name
// hash of the class's full name) to a creation functor, plus a table that
// redirects one class hash to another (the game uses it to have data naming
// an engine class create its own subclass). Registration happens from static
// initialisers, so every factory is a function-local static made on first
// use. The first registration of a hash wins.
//
//   Tolva_AbstractClassFactory<Section>& Section::GetClassFactory()
//   {
//       static Tolva_AbstractClassFactory<Section> ls_xFactory;
//       return ls_xFactory;
//   }
//   static Tolva_AbstractClassFactory_CreationFunctor<StretchSection, Section>
//       s_xStretchFunctor(Section::GetClassFactory(), kStretchSectionHash);
//
//   Section* section = nullptr;
//   Section::GetClassFactory().Create(hash, section);   // false: not registered
//
// Objects are made with new and destroyed by their owner with delete through
// the base (whose destructor must be virtual). Stored form of a factory
// object on a chunk stream: u32 record form (2 written; 1 and 2 read), u32
// class hash (0: no object, nothing follows), for form 2 a u32 byte length
// of the object's own record, then the record itself.
//
// Threads: registration runs during static initialisation; after that the
// factories are only read, from any thread.

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Collections/Tolva_Collection_BinaryTree.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

// The object a creation functor makes is handed over as a pointer to the
// factory's base class, carried as void*.
class Tolva_AbstractClassFactory_CreationFunctor_Base
{
public:
    virtual ~Tolva_AbstractClassFactory_CreationFunctor_Base() = default;
    // A default-constructed object, or null when no memory is left.
    virtual void* Create() const = 0;
    // A copy of the prototype (a base pointer to an object of this class).
    virtual void* Create(void const* prototype) const = 0;
};

class Tolva_ClassFactory_Base
{
public:
    Tolva_ClassFactory_Base() = default;
    Tolva_ClassFactory_Base(Tolva_ClassFactory_Base const&) = delete;
    Tolva_ClassFactory_Base& operator=(Tolva_ClassFactory_Base const&) = delete;

    // False (and the first registration kept) when the hash is present.
    bool RegisterCreationFunctor(unsigned int classHash, Tolva_AbstractClassFactory_CreationFunctor_Base const* functor);
    // From then on data naming classHash creates replacementHash (when the
    // remap flag of a creation is set). False when classHash is remapped already.
    bool AddClassHashRemapping(unsigned int classHash, unsigned int replacementHash);
    bool IsRegistered(unsigned int classHash) const;
    // The hash a creation with remapping would use.
    unsigned int GetRemappedClassHash(unsigned int classHash) const;

    // By class hash: 0 gives null and true; an unregistered hash gives false
    // and leaves out unchanged; otherwise whether an object was made.
    bool Create_Internal(unsigned int classHash, void*& out, bool remap) const;
    // A copy of the prototype, whose class hash the caller gives; false (out
    // unchanged) when that class is not registered. The copy is always of the
    // prototype's own class: a redirected class could not be copy-made from
    // an object of another class, so the remap flag is not applied here.
    bool Create_Internal(unsigned int classHash, void const* prototype, void*& out, bool remap) const;

    // Stream form: reads one stored factory object into out (null for class
    // hash 0, with a false result). An unregistered class is skipped by its
    // length (form 2) and gives false. A length that runs past the stream's
    // data or its chunk is damage: false, nothing made, nothing skipped. Otherwise the object's own
    // ReadFromChunkStream result is returned, and the object stays in out
    // either way for its owner to keep or delete. T needs
    // bool ReadFromChunkStream(Tolva_Chunk_Stream&).
    template <class T>
    bool Create_Internal(Tolva_Chunk_Stream& stream, T*& out, bool remap) const;

    // Writes the stored form of object (null: the form word and a 0 hash).
    // T needs unsigned int GetClassHash() const and
    // bool WriteToChunkStream(Tolva_Chunk_Stream&) const.
    template <class T>
    static bool WriteToChunkStream_Internal(Tolva_Chunk_Stream& stream, T const* object);

private:
    Tolva_AbstractClassFactory_CreationFunctor_Base const* FindFunctor(unsigned int classHash, bool remap) const;
    // The stored object's form, class hash and (form 2) length; false when
    // they are cut short, the form is unknown or the length runs past the
    // data (each but the first with a console line). Hash 0 has no length.
    static bool ReadRecordHeader(Tolva_Chunk_Stream& stream, unsigned int& form, unsigned int& classHash,
                                 unsigned int& length);

    Tolva_Collection_BinaryTree<unsigned int, Tolva_AbstractClassFactory_CreationFunctor_Base const*> m_xFunctors;
    Tolva_Collection_BinaryTree<unsigned int, unsigned int> m_xRemappings;
};

// The factory of one polymorphic base T (T has a virtual destructor and
// unsigned int GetClassHash() const).
template <class T>
class Tolva_AbstractClassFactory : public Tolva_ClassFactory_Base
{
public:
    bool Create(unsigned int classHash, T*& out, bool remap = true) const
    {
        void* object = out;
        bool const made = Create_Internal(classHash, object, remap);
        out = static_cast<T*>(object);
        return made;
    }

    // A copy of the prototype, made by the class registered under its hash.
    bool CreateFromPrototype(T const& prototype, T*& out, bool remap = true) const
    {
        void* object = out;
        bool const made = Create_Internal(prototype.GetClassHash(), static_cast<void const*>(&prototype), object, remap);
        out = static_cast<T*>(object);
        return made;
    }

    bool CreateFromChunkStream(Tolva_Chunk_Stream& stream, T*& out, bool remap = true) const
    {
        return Create_Internal<T>(stream, out, remap);
    }
};

// The process-wide factory of concrete (non-polymorphic) classes.
class Tolva_ConcreteClassFactory : public Tolva_ClassFactory_Base
{
public:
    static Tolva_ConcreteClassFactory& GetInstance();

    template <class T>
    bool Create(unsigned int classHash, T*& out) const
    {
        void* object = out;
        bool const made = Create_Internal(classHash, object, false);
        out = static_cast<T*>(object);
        return made;
    }
};

// Registers TDerived under classHash in a factory of TBase for as long as the
// functor lives (a static object, normally).
template <class TDerived, class TBase = TDerived>
class Tolva_AbstractClassFactory_CreationFunctor : public Tolva_AbstractClassFactory_CreationFunctor_Base
{
public:
    Tolva_AbstractClassFactory_CreationFunctor(Tolva_ClassFactory_Base& factory, unsigned int classHash)
    {
        factory.RegisterCreationFunctor(classHash, this);
    }

    void* Create() const override
    {
        TBase* const object = new (std::nothrow) TDerived();
        return object;
    }

    void* Create(void const* prototype) const override
    {
        if (!prototype)
            return nullptr;
        TDerived const& source = static_cast<TDerived const&>(*static_cast<TBase const*>(prototype));
        TBase* const object = new (std::nothrow) TDerived(source);
        return object;
    }
};

// ---------------------------------------------------------------------------
// Stored form

template <class T>
bool Tolva_ClassFactory_Base::Create_Internal(Tolva_Chunk_Stream& stream, T*& out, bool remap) const
{
    unsigned int form = 0;
    unsigned int classHash = 0;
    unsigned int length = 0;
    if (!ReadRecordHeader(stream, form, classHash, length))
        return false;
    // Hash 0: no object, and nothing follows.
    if (classHash == 0)
    {
        out = nullptr;
        return false;
    }

    void* object = nullptr;
    if (!Create_Internal(classHash, object, remap))
    {
        if (!IsRegistered(remap ? GetRemappedClassHash(classHash) : classHash))
            Tolva_CommandConsole::Printf("Class factory: no class registered for hash 0x%08X", classHash);
        // A form-2 record can be stepped over whole.
        if (form == 2)
            stream.Skip(length);
        return false;
    }
    out = static_cast<T*>(object);
    unsigned int const start = stream.GetPosition();
    bool const read = out->ReadFromChunkStream(stream);
    if (form == 2)
    {
        unsigned int const consumed = stream.GetPosition() - start;
        if (consumed > length)
        {
            Tolva_CommandConsole::Printf("Class factory: record of class 0x%08X read past its length", classHash);
            return false;
        }
        // A newer record may carry more than this reader knows.
        if (consumed < length)
            stream.Skip(length - consumed);
    }
    return read;
}

template <class T>
bool Tolva_ClassFactory_Base::WriteToChunkStream_Internal(Tolva_Chunk_Stream& stream, T const* object)
{
    stream << 2u;
    if (!object)
    {
        stream << 0u;
        return true;
    }
    stream << static_cast<unsigned int>(object->GetClassHash());
    unsigned int const lengthPosition = stream.GetPosition();
    stream << 0u;
    unsigned int const start = stream.GetPosition();
    bool const written = object->WriteToChunkStream(stream);
    unsigned int const length = stream.GetPosition() - start;
    stream.Write(4, &length, lengthPosition);
    return written;
}
