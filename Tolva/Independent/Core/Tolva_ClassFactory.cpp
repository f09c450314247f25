/*
 * Looks up creation functors by class hash and has them make objects, either default-constructed
 * or copied from a prototype. A creation first passes the hash through the remapping table if
 * asked, then searches the functor table. ReadRecordHeader checks the start of a stored object
 * before the stream form of Create_Internal makes anything.
 */
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

// Only the pointer is stored, so the functor must stay alive as long as the factory may create
// through it.
bool Tolva_ClassFactory_Base::RegisterCreationFunctor(unsigned int classHash,
                                                      Tolva_AbstractClassFactory_CreationFunctor_Base const* functor)
{
    if (!functor)
        return false;
    return m_xFunctors.Insert(classHash, functor);
}

bool Tolva_ClassFactory_Base::AddClassHashRemapping(unsigned int classHash, unsigned int replacementHash)
{
    return m_xRemappings.Insert(classHash, replacementHash);
}

bool Tolva_ClassFactory_Base::IsRegistered(unsigned int classHash) const
{
    return m_xFunctors.Find(classHash) != nullptr;
}

// Follows one step only: with A mapped to B and B to C, A gives B.
unsigned int Tolva_ClassFactory_Base::GetRemappedClassHash(unsigned int classHash) const
{
    unsigned int const* const replacement = m_xRemappings.Find(classHash);
    return replacement ? *replacement : classHash;
}

Tolva_AbstractClassFactory_CreationFunctor_Base const* Tolva_ClassFactory_Base::FindFunctor(unsigned int classHash,
                                                                                          bool remap) const
{
    if (remap)
        classHash = GetRemappedClassHash(classHash);
    // Find answers a pointer to the stored pointer, null when the hash is absent.
    Tolva_AbstractClassFactory_CreationFunctor_Base const* const* const functor = m_xFunctors.Find(classHash);
    return functor ? *functor : nullptr;
}

bool Tolva_ClassFactory_Base::Create_Internal(unsigned int classHash, void*& out, bool remap) const
{
    if (classHash == 0)
    {
        out = nullptr;
        return true;
    }
    Tolva_AbstractClassFactory_CreationFunctor_Base const* const functor = FindFunctor(classHash, remap);
    if (!functor)
        return false;
    // A functor that fails sets out to null, whereas an unregistered hash leaves it unchanged;
    // both answer false, so the stream form asks IsRegistered to tell them apart.
    out = functor->Create();
    return out != nullptr;
}

bool Tolva_ClassFactory_Base::Create_Internal(unsigned int classHash, void const* prototype, void*& out, bool) const
{
    Tolva_AbstractClassFactory_CreationFunctor_Base const* const functor = prototype ? FindFunctor(classHash, false) : nullptr;
    if (!functor)
        return false;
    // The functor casts the prototype to its own class, so classHash must name the class the
    // prototype really has. A null prototype has already been turned away like an unregistered
    // class.
    out = functor->Create(prototype);
    return out != nullptr;
}

Tolva_ConcreteClassFactory& Tolva_ConcreteClassFactory::GetInstance()
{
    static Tolva_ConcreteClassFactory ls_xInstance;
    return ls_xInstance;
}

bool Tolva_ClassFactory_Base::ReadRecordHeader(Tolva_Chunk_Stream& stream, unsigned int& form, unsigned int& classHash,
                                               unsigned int& length)
{
    Tolva_RecordReader reader(stream);
    if (!reader.Read(form))
        return false;
    if (form != 1 && form != 2)
    {
        Tolva_CommandConsole::Printf("Class factory: unknown object record form %u", form);
        return false;
    }
    if (!reader.Read(classHash))
        return false;
    // length is left as the caller set it here, since only form 2 with a non-zero hash stores one.
    if (classHash == 0 || form != 2)
        return true;
    if (!reader.Read(length))
        return false;
    // Checked before any object is made, so the caller can later skip by length without leaving
    // the data: a claim of 40 bytes with 32 left is refused.
    if (length > reader.GetRemaining())
    {
        Tolva_CommandConsole::Printf("Class factory: record of class 0x%08X claims %u bytes, more than the %u left",
                                     classHash, length, reader.GetRemaining());
        return false;
    }
    return true;
}
