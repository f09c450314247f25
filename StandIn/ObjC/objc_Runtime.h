#pragma once
// Object-runtime stand-in: classes built and registered at run time,
// methods added by selector with their type strings, associated objects and
// reference counting.
//
//   Class xClass = objc_allocateClassPair(objc_getClass("UIResponder"), "MyDelegate", 0);
//   class_addMethod(xClass, sel_registerName("ping:"), reinterpret_cast<IMP>(&Ping), "v@:@");
//   objc_registerClassPair(xClass);
//   objc::Send<void>(xObject, sel_registerName("ping:"), xArgument);
//
// A message is sent with objc::Send<R>(receiver, selector, arguments...): the
// method is looked up along the receiver's class chain and called as
// R(id, SEL, arguments...). A message to nil, to a selector no class in the
// chain answers, or with a number of arguments its type string does not
// declare answers a zero R (the last two also print a line on stderr), so a
// forwarding table that does not match its callers shows up at once.
//
// Objects start with one reference (the creator's); objc_release of the last
// one deletes the object and releases what was associated with it.
//
// Threads: any thread: the runtime's tables are under one lock; an object's
// retain count is atomic.
#include <atomic>
#include <cstddef>

struct objc_class;
struct objc_selector;
typedef objc_class* Class;
typedef objc_selector const* SEL;
typedef void (*IMP)();

// The root of every object: its class and its reference count.
struct objc_object
{
    objc_object() = default;
    explicit objc_object(Class xClass) : isa(xClass) {}
    objc_object(objc_object const&) = delete;
    objc_object& operator=(objc_object const&) = delete;
    virtual ~objc_object();

    Class isa = nullptr;
    std::atomic<int> iRetainCount{1};
};
typedef objc_object* id;

enum objc_AssociationPolicy : unsigned
{
    OBJC_ASSOCIATION_ASSIGN = 0,
    OBJC_ASSOCIATION_RETAIN_NONATOMIC = 1,
    OBJC_ASSOCIATION_RETAIN = 0x301,
};

// Classes. "NSObject", "NSValue", "UIResponder" and "UIView" exist from the
// start; a class name is taken once.
Class objc_allocateClassPair(Class xSuperclass, char const* szName, size_t uExtraBytes);
void objc_registerClassPair(Class xClass);
// A registered class by name, or null.
Class objc_getClass(char const* szName);
char const* class_getName(Class xClass);
Class class_getSuperclass(Class xClass);
// False when the class itself already has a method of that selector.
bool class_addMethod(Class xClass, SEL xSelector, IMP pfnImp, char const* szTypes);
// Along the class chain.
bool class_respondsToSelector(Class xClass, SEL xSelector);
// A fresh object of a registered class (one reference).
id class_createInstance(Class xClass, size_t uExtraBytes);

// Selectors: one per name, for the life of the process.
SEL sel_registerName(char const* szName);
char const* sel_getName(SEL xSelector);

id objc_retain(id xObject);
void objc_release(id xObject);

void objc_setAssociatedObject(id xObject, void const* pKey, id xValue, objc_AssociationPolicy ePolicy);
id objc_getAssociatedObject(id xObject, void const* pKey);
void objc_removeAssociatedObjects(id xObject);

namespace objc
{
// The class (or an ancestor) of the receiver, or the class itself.
bool IsKindOfClass(id xObject, Class xClass);
// The class named szName, made and registered under szSuperclass when it
// does not exist yet (stand-ins use it for the framework's own classes).
Class GetOrMakeClass(char const* szName, char const* szSuperclass);

// Method lookup for Send; szTypes receives the method's type string.
IMP LookUpMethod(id xReceiver, SEL xSelector, char const** pszTypes);
// How many arguments follow the receiver and the selector in a type string
// ("v@:@" has one, "v@:@{CGSize=dd}" two); -1 for a malformed string.
int CountArguments(char const* szTypes);
void ReportBadSend(id xReceiver, SEL xSelector, char const* szTypes, int iArguments);

template <class R, class... A>
R Send(id xReceiver, SEL xSelector, A... xArguments)
{
    if (!xReceiver)
        return R();
    char const* szTypes = nullptr;
    IMP const pfnImp = LookUpMethod(xReceiver, xSelector, &szTypes);
    if (!pfnImp || CountArguments(szTypes) != static_cast<int>(sizeof...(A)))
    {
        ReportBadSend(xReceiver, xSelector, szTypes, static_cast<int>(sizeof...(A)));
        return R();
    }
    return reinterpret_cast<R (*)(id, SEL, A...)>(pfnImp)(xReceiver, xSelector, xArguments...);
}
}  // namespace objc
