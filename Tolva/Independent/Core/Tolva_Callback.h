#pragma once
// Cloneable callback objects and the wrapper that owns one.
//
// A callback is a small polymorphic object that knows how to call something:
// a plain function (Tolva_Callback_Void), a function that also receives a
// stored user value (Tolva_Callback_UserData) or a member function of an
// object (Tolva_Callback_MemberFunction). Whoever keeps a callback keeps its
// own copy: Clone() makes one on the heap, Clone(place) builds one in storage
// the caller provides (GetSize() bytes, aligned for a pointer). The caller's
// object is never kept. Tolva_Callback_Wrapper does the owning for you.
//
// The template arguments are the signature: Tolva_Callback_Base<void> takes
// nothing and returns nothing; Tolva_Callback_Base<bool, float&> takes a float
// reference and answers a bool. The _1Arg ... _4Arg names carry the arity in
// the name for code that reads better that way; they are the same types.
//
//   static void Step() { ... }
//   Tolva_Callback_Wrapper<void> xStep;
//   xStep.SetCallback(Tolva_Callback_Void<void>(&Step));
//   if (!xStep.IsNull())
//       xStep.Execute();
//
// Callbacks never throw and never allocate except in Clone(), which answers
// null when memory is exhausted.
//
// Threads: no shared state; any thread may use its own values.

#include <new>
#include <type_traits>
#include <utility>

template <typename R, typename... Args>
class Tolva_Callback_Base
{
public:
    virtual ~Tolva_Callback_Base() = default;

    // A heap copy that the caller deletes; null when memory is exhausted.
    virtual Tolva_Callback_Base* Clone() const = 0;
    // A copy built in pvPlace, which holds at least GetSize() bytes aligned for
    // a pointer. The caller ends it with the destructor and frees the storage.
    virtual Tolva_Callback_Base* Clone(void* pvPlace) const = 0;
    virtual R Execute(Args... args) const = 0;
    // True when there is nothing to call.
    virtual bool IsNull() const = 0;
    // Bytes that Clone(place) needs.
    virtual unsigned GetSize() const = 0;

    R operator()(Args... args) const { return Execute(std::forward<Args>(args)...); }

protected:
    Tolva_Callback_Base() = default;
    Tolva_Callback_Base(Tolva_Callback_Base const&) = default;
    Tolva_Callback_Base& operator=(Tolva_Callback_Base const&) = default;
};

// Clone and GetSize for a concrete callback kind TDerived.
template <typename TDerived, typename R, typename... Args>
class Tolva_Callback_Impl : public Tolva_Callback_Base<R, Args...>
{
public:
    Tolva_Callback_Base<R, Args...>* Clone() const override
    {
        return new (std::nothrow) TDerived(static_cast<TDerived const&>(*this));
    }
    Tolva_Callback_Base<R, Args...>* Clone(void* pvPlace) const override
    {
        return ::new (pvPlace) TDerived(static_cast<TDerived const&>(*this));
    }
    unsigned GetSize() const override { return sizeof(TDerived); }
};

template <typename R, typename TUserData, typename... Args>
class Tolva_Callback_UserData;

// Helper: the first type of a pack, or void for an empty one.
template <typename... Args>
struct Tolva_Callback_FirstArg
{
    typedef void Type;
};
template <typename TFirst, typename... TRest>
struct Tolva_Callback_FirstArg<TFirst, TRest...>
{
    typedef TFirst Type;
};

// A plain function.
template <typename R, typename... Args>
class Tolva_Callback_Void final : public Tolva_Callback_Impl<Tolva_Callback_Void<R, Args...>, R, Args...>
{
public:
    typedef R (*Function)(Args...);

    explicit Tolva_Callback_Void(Function pfnFunction = nullptr) : m_pfnFunction(pfnFunction) {}

    R Execute(Args... args) const override { return m_pfnFunction(std::forward<Args>(args)...); }
    bool IsNull() const override { return m_pfnFunction == nullptr; }

    // One-argument functions only: a heap callback without arguments that
    // calls this function with xValue. Null when memory is exhausted.
    template <typename TValue = typename Tolva_Callback_FirstArg<Args...>::Type>
        requires(sizeof...(Args) == 1)
    Tolva_Callback_UserData<R, TValue>* CreateUserDataCallback(std::type_identity_t<TValue> xValue) const
    {
        return new (std::nothrow) Tolva_Callback_UserData<R, TValue>(m_pfnFunction, xValue);
    }

private:
    Function m_pfnFunction;
};

// A function that takes the caller's arguments followed by a stored user value.
template <typename R, typename TUserData, typename... Args>
class Tolva_Callback_UserData final
    : public Tolva_Callback_Impl<Tolva_Callback_UserData<R, TUserData, Args...>, R, Args...>
{
public:
    typedef R (*Function)(Args..., TUserData);

    Tolva_Callback_UserData(Function pfnFunction, TUserData xUserData)
        : m_pfnFunction(pfnFunction), m_xUserData(xUserData)
    {
    }

    R Execute(Args... args) const override { return m_pfnFunction(std::forward<Args>(args)..., m_xUserData); }
    bool IsNull() const override { return m_pfnFunction == nullptr; }

private:
    Function m_pfnFunction;
    TUserData m_xUserData;
};

// A member function of an object that the callback points at (never owns).
template <typename TClass, typename R, typename... Args>
class Tolva_Callback_MemberFunction final
    : public Tolva_Callback_Impl<Tolva_Callback_MemberFunction<TClass, R, Args...>, R, Args...>
{
public:
    typedef R (TClass::*Method)(Args...);

    Tolva_Callback_MemberFunction(TClass* pxObject, Method pfnMethod) : m_pxObject(pxObject), m_pfnMethod(pfnMethod) {}

    R Execute(Args... args) const override { return (m_pxObject->*m_pfnMethod)(std::forward<Args>(args)...); }
    bool IsNull() const override { return m_pxObject == nullptr || m_pfnMethod == nullptr; }

private:
    TClass* m_pxObject;
    Method m_pfnMethod;
};

// Owns at most one clone of a callback.
template <typename R, typename... Args>
class Tolva_Callback_Wrapper
{
public:
    typedef Tolva_Callback_Base<R, Args...> Callback;

    Tolva_Callback_Wrapper() = default;
    explicit Tolva_Callback_Wrapper(Callback const& xCallback) { SetCallback(&xCallback); }
    Tolva_Callback_Wrapper(Tolva_Callback_Wrapper const& xOther) { SetCallback(xOther.m_pxCallback); }
    Tolva_Callback_Wrapper(Tolva_Callback_Wrapper&& xOther) noexcept : m_pxCallback(xOther.m_pxCallback)
    {
        xOther.m_pxCallback = nullptr;
    }
    Tolva_Callback_Wrapper& operator=(Tolva_Callback_Wrapper const& xOther)
    {
        SetCallback(xOther.m_pxCallback);
        return *this;
    }
    Tolva_Callback_Wrapper& operator=(Tolva_Callback_Wrapper&& xOther) noexcept
    {
        if (this != &xOther)
        {
            delete m_pxCallback;
            m_pxCallback = xOther.m_pxCallback;
            xOther.m_pxCallback = nullptr;
        }
        return *this;
    }
    ~Tolva_Callback_Wrapper() { delete m_pxCallback; }

    // Replaces the held callback with a clone of pxCallback; a null callback, or
    // one that reports IsNull, leaves the wrapper empty. Answers the held clone.
    // The clone is made before the old one goes, so handing the wrapper its own
    // callback is safe.
    Callback* SetCallback(Callback const* pxCallback)
    {
        Callback* pxClone = (pxCallback && !pxCallback->IsNull()) ? pxCallback->Clone() : nullptr;
        delete m_pxCallback;
        m_pxCallback = pxClone;
        return m_pxCallback;
    }
    Callback* SetCallback(Callback const& xCallback) { return SetCallback(&xCallback); }
    void Clear() { SetCallback(nullptr); }

    Callback* GetCallback() const { return m_pxCallback; }
    bool IsNull() const { return m_pxCallback == nullptr; }

    // Calls the held callback. An empty wrapper does nothing and answers a
    // value-initialised result; for reference results callers test IsNull first.
    R Execute(Args... args) const
    {
        if constexpr (std::is_void_v<R>)
        {
            if (m_pxCallback)
                m_pxCallback->Execute(std::forward<Args>(args)...);
        }
        else if constexpr (std::is_default_constructible_v<R>)
        {
            return m_pxCallback ? m_pxCallback->Execute(std::forward<Args>(args)...) : R();
        }
        else
        {
            return m_pxCallback->Execute(std::forward<Args>(args)...);
        }
    }
    R operator()(Args... args) const { return Execute(std::forward<Args>(args)...); }

private:
    Callback* m_pxCallback = nullptr;
};

// Arity-named forms used across the engine.
template <typename R, typename A1>
using Tolva_Callback_Base_1Arg = Tolva_Callback_Base<R, A1>;
template <typename R, typename A1, typename A2>
using Tolva_Callback_Base_2Arg = Tolva_Callback_Base<R, A1, A2>;
template <typename R, typename A1, typename A2, typename A3>
using Tolva_Callback_Base_3Arg = Tolva_Callback_Base<R, A1, A2, A3>;
template <typename R, typename A1, typename A2, typename A3, typename A4>
using Tolva_Callback_Base_4Arg = Tolva_Callback_Base<R, A1, A2, A3, A4>;

template <typename R, typename A1>
using Tolva_Callback_Void_1Arg = Tolva_Callback_Void<R, A1>;
template <typename R, typename A1, typename A2>
using Tolva_Callback_Void_2Arg = Tolva_Callback_Void<R, A1, A2>;
template <typename R, typename A1, typename A2, typename A3>
using Tolva_Callback_Void_3Arg = Tolva_Callback_Void<R, A1, A2, A3>;
template <typename R, typename A1, typename A2, typename A3, typename A4>
using Tolva_Callback_Void_4Arg = Tolva_Callback_Void<R, A1, A2, A3, A4>;

// The user value comes last, after the caller's arguments, in the function
// and in the template arguments.
template <typename R, typename A1, typename TUserData>
using Tolva_Callback_UserData_1Arg = Tolva_Callback_UserData<R, TUserData, A1>;
template <typename R, typename A1, typename A2, typename TUserData>
using Tolva_Callback_UserData_2Arg = Tolva_Callback_UserData<R, TUserData, A1, A2>;
template <typename R, typename A1, typename A2, typename A3, typename TUserData>
using Tolva_Callback_UserData_3Arg = Tolva_Callback_UserData<R, TUserData, A1, A2, A3>;
template <typename R, typename A1, typename A2, typename A3, typename A4, typename TUserData>
using Tolva_Callback_UserData_4Arg = Tolva_Callback_UserData<R, TUserData, A1, A2, A3, A4>;

template <typename TClass, typename R, typename A1>
using Tolva_Callback_MemberFunction_1Arg = Tolva_Callback_MemberFunction<TClass, R, A1>;
template <typename TClass, typename R, typename A1, typename A2>
using Tolva_Callback_MemberFunction_2Arg = Tolva_Callback_MemberFunction<TClass, R, A1, A2>;
template <typename TClass, typename R, typename A1, typename A2, typename A3>
using Tolva_Callback_MemberFunction_3Arg = Tolva_Callback_MemberFunction<TClass, R, A1, A2, A3>;
template <typename TClass, typename R, typename A1, typename A2, typename A3, typename A4>
using Tolva_Callback_MemberFunction_4Arg = Tolva_Callback_MemberFunction<TClass, R, A1, A2, A3, A4>;

template <typename R, typename A1>
using Tolva_Callback_Wrapper_1Arg = Tolva_Callback_Wrapper<R, A1>;
template <typename R, typename A1, typename A2>
using Tolva_Callback_Wrapper_2Arg = Tolva_Callback_Wrapper<R, A1, A2>;
template <typename R, typename A1, typename A2, typename A3>
using Tolva_Callback_Wrapper_3Arg = Tolva_Callback_Wrapper<R, A1, A2, A3>;
template <typename R, typename A1, typename A2, typename A3, typename A4>
using Tolva_Callback_Wrapper_4Arg = Tolva_Callback_Wrapper<R, A1, A2, A3, A4>;
