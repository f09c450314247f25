#pragma once
// Tolva_NetAPIObject<T>: what every abstract online class managed by the
// online API manager shares. T is the abstract class itself (the lobby
// system, chat, friends, ...); a platform back end derives from T and
// registers its class in T::GetClassFactory(). The leading virtual slots are
// the class-factory object's: GetClassHash (pure), Duplicate, MatchClassHash
// and the destructor. The object constructed first while no instance lives
// becomes T::GetInstance(); its destructor clears that again. Copies made by
// Duplicate never take the instance over.
//
//   class Tolva_Chat_System : public Tolva_NetAPIObject<Tolva_Chat_System> { ... };
//   Tolva_Chat_System* pxChat = Tolva_Chat_System::GetInstance();   // null: no back end
//
// Threads: main thread; the factory's first-use construction is thread-safe.

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

template <class T>
class Tolva_NetAPIObject
{
public:
    virtual unsigned int GetClassHash() const = 0;
    // A copy made through T's factory from this object; null when that fails.
    virtual T* Duplicate() const
    {
        T* pxCopy = nullptr;
        return GetClassFactory().CreateFromPrototype(static_cast<T const&>(*this), pxCopy) ? pxCopy : nullptr;
    }
    virtual bool MatchClassHash(unsigned int) const { return false; }
    virtual ~Tolva_NetAPIObject()
    {
        if (s_pxInstance == this)
            s_pxInstance = nullptr;
    }

    static T* GetInstance() { return static_cast<T*>(s_pxInstance); }
    static Tolva_AbstractClassFactory<T>& GetClassFactory()
    {
        static Tolva_AbstractClassFactory<T> ls_xFactory;
        return ls_xFactory;
    }

protected:
    Tolva_NetAPIObject()
    {
        // Held as the base: the object is not yet a T while this runs.
        if (!s_pxInstance)
            s_pxInstance = this;
    }
    Tolva_NetAPIObject(Tolva_NetAPIObject const&) {}
    Tolva_NetAPIObject& operator=(Tolva_NetAPIObject const&) { return *this; }
    // For the classes that also let their owner set the instance.
    static void SetInstancePointer(T* pxInstance) { s_pxInstance = pxInstance; }

private:
    static inline Tolva_NetAPIObject* s_pxInstance = nullptr;
};
