#include "StandIn/ObjC/objc_Runtime.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

struct objc_selector
{
    std::string szName;
};

struct objc_class
{
    struct Method
    {
        IMP pfnImp;
        std::string szTypes;
    };

    std::string szName;
    Class xSuperclass = nullptr;
    bool bRegistered = false;
    std::map<SEL, Method> axMethods;
};

namespace objc_Runtime_Local
{
namespace
{
struct Association
{
    id xValue;
    bool bRetained;
};

// One lock for the whole runtime: classes are built at start-up and messages
// are rare enough on this host that nothing is gained by finer locks.
// The runtime's tables live until the very end of the process (objects may
// be released from static destructors), so they are never destroyed.
std::recursive_mutex& Lock()
{
    static std::recursive_mutex* ls_pxMutex = new std::recursive_mutex;
    return *ls_pxMutex;
}

std::map<std::string, std::unique_ptr<objc_class>>& Classes()
{
    static std::map<std::string, std::unique_ptr<objc_class>>& ls_axClasses =
        *new std::map<std::string, std::unique_ptr<objc_class>>;
    if (ls_axClasses.empty())
    {
        // The frameworks' base classes exist before any code runs, so that
        // classes built by static initialisers can derive from them.
        static char const* const s_aszBuiltIn[][2] = {
            {"NSObject", nullptr}, {"NSValue", "NSObject"}, {"UIResponder", "NSObject"}, {"UIView", "UIResponder"}};
        for (auto const& aszClass : s_aszBuiltIn)
        {
            std::unique_ptr<objc_class> pxClass(new objc_class);
            pxClass->szName = aszClass[0];
            pxClass->xSuperclass = aszClass[1] ? ls_axClasses.at(aszClass[1]).get() : nullptr;
            pxClass->bRegistered = true;
            ls_axClasses.emplace(aszClass[0], std::move(pxClass));
        }
    }
    return ls_axClasses;
}

std::map<std::string, std::unique_ptr<objc_selector>>& Selectors()
{
    static std::map<std::string, std::unique_ptr<objc_selector>>& ls_axSelectors =
        *new std::map<std::string, std::unique_ptr<objc_selector>>;
    return ls_axSelectors;
}

std::map<std::pair<id, void const*>, Association>& Associations()
{
    static std::map<std::pair<id, void const*>, Association>& ls_axAssociations =
        *new std::map<std::pair<id, void const*>, Association>;
    return ls_axAssociations;
}

// Skips one type in a type string; null when it is malformed.
char const* SkipType(char const* szTypes)
{
    while (*szTypes == 'r' || *szTypes == 'n' || *szTypes == 'N' || *szTypes == 'o' || *szTypes == 'O' ||
           *szTypes == 'R' || *szTypes == 'V' || *szTypes == '^')
        ++szTypes;
    char const cOpen = *szTypes;
    if (cOpen == '{' || cOpen == '(' || cOpen == '[')
    {
        char const cClose = cOpen == '{' ? '}' : cOpen == '(' ? ')' : ']';
        int iDepth = 0;
        for (; *szTypes; ++szTypes)
        {
            if (*szTypes == cOpen)
                ++iDepth;
            else if (*szTypes == cClose && --iDepth == 0)
                break;
        }
        if (!*szTypes)
            return nullptr;
    }
    else if (!cOpen)
        return nullptr;
    ++szTypes;
    while (*szTypes >= '0' && *szTypes <= '9')  // frame offsets
        ++szTypes;
    return szTypes;
}
}  // namespace
}  // namespace objc_Runtime_Local

objc_object::~objc_object() = default;

Class objc_allocateClassPair(Class xSuperclass, char const* szName, size_t)
{
    using namespace objc_Runtime_Local;
    if (!szName || !*szName)
        return nullptr;
    std::lock_guard<std::recursive_mutex> xLock(Lock());
    auto& axClasses = Classes();
    if (axClasses.count(szName))
        return nullptr;
    std::unique_ptr<objc_class> pxClass(new objc_class);
    pxClass->szName = szName;
    pxClass->xSuperclass = xSuperclass;
    Class const xClass = pxClass.get();
    axClasses.emplace(szName, std::move(pxClass));
    return xClass;
}

void objc_registerClassPair(Class xClass)
{
    std::lock_guard<std::recursive_mutex> xLock(objc_Runtime_Local::Lock());
    if (xClass)
        xClass->bRegistered = true;
}

Class objc_getClass(char const* szName)
{
    using namespace objc_Runtime_Local;
    if (!szName)
        return nullptr;
    std::lock_guard<std::recursive_mutex> xLock(Lock());
    auto& axClasses = Classes();
    auto const it = axClasses.find(szName);
    return it != axClasses.end() && it->second->bRegistered ? it->second.get() : nullptr;
}

char const* class_getName(Class xClass) { return xClass ? xClass->szName.c_str() : "nil"; }

Class class_getSuperclass(Class xClass) { return xClass ? xClass->xSuperclass : nullptr; }

bool class_addMethod(Class xClass, SEL xSelector, IMP pfnImp, char const* szTypes)
{
    if (!xClass || !xSelector || !pfnImp || !szTypes)
        return false;
    std::lock_guard<std::recursive_mutex> xLock(objc_Runtime_Local::Lock());
    return xClass->axMethods.emplace(xSelector, objc_class::Method{pfnImp, szTypes}).second;
}

bool class_respondsToSelector(Class xClass, SEL xSelector)
{
    std::lock_guard<std::recursive_mutex> xLock(objc_Runtime_Local::Lock());
    for (; xClass; xClass = xClass->xSuperclass)
        if (xClass->axMethods.count(xSelector))
            return true;
    return false;
}

id class_createInstance(Class xClass, size_t)
{
    return xClass ? new objc_object(xClass) : nullptr;
}

SEL sel_registerName(char const* szName)
{
    using namespace objc_Runtime_Local;
    if (!szName)
        return nullptr;
    std::lock_guard<std::recursive_mutex> xLock(Lock());
    auto& axSelectors = Selectors();
    auto it = axSelectors.find(szName);
    if (it == axSelectors.end())
        it = axSelectors.emplace(szName, std::unique_ptr<objc_selector>(new objc_selector{szName})).first;
    return it->second.get();
}

char const* sel_getName(SEL xSelector) { return xSelector ? xSelector->szName.c_str() : "nil"; }

id objc_retain(id xObject)
{
    if (xObject)
        xObject->iRetainCount.fetch_add(1, std::memory_order_relaxed);
    return xObject;
}

void objc_release(id xObject)
{
    if (!xObject || xObject->iRetainCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    objc_removeAssociatedObjects(xObject);
    delete xObject;
}

void objc_setAssociatedObject(id xObject, void const* pKey, id xValue, objc_AssociationPolicy ePolicy)
{
    using namespace objc_Runtime_Local;
    if (!xObject)
        return;
    bool const bRetain = ePolicy != OBJC_ASSOCIATION_ASSIGN;
    if (bRetain)
        objc_retain(xValue);
    Association xOld{nullptr, false};
    {
        std::lock_guard<std::recursive_mutex> xLock(Lock());
        auto& axAssociations = Associations();
        auto const xKey = std::make_pair(xObject, pKey);
        auto const it = axAssociations.find(xKey);
        if (it != axAssociations.end())
        {
            xOld = it->second;
            axAssociations.erase(it);
        }
        if (xValue)
            axAssociations.emplace(xKey, Association{xValue, bRetain});
    }
    if (xOld.bRetained)
        objc_release(xOld.xValue);
}

id objc_getAssociatedObject(id xObject, void const* pKey)
{
    using namespace objc_Runtime_Local;
    std::lock_guard<std::recursive_mutex> xLock(Lock());
    auto& axAssociations = Associations();
    auto const it = axAssociations.find(std::make_pair(xObject, pKey));
    return it != axAssociations.end() ? it->second.xValue : nullptr;
}

void objc_removeAssociatedObjects(id xObject)
{
    using namespace objc_Runtime_Local;
    std::map<std::pair<id, void const*>, Association> axRemoved;
    {
        std::lock_guard<std::recursive_mutex> xLock(Lock());
        auto& axAssociations = Associations();
        auto it = axAssociations.lower_bound(std::make_pair(xObject, static_cast<void const*>(nullptr)));
        while (it != axAssociations.end() && it->first.first == xObject)
        {
            axRemoved.insert(*it);
            it = axAssociations.erase(it);
        }
    }
    for (auto const& xEntry : axRemoved)
        if (xEntry.second.bRetained)
            objc_release(xEntry.second.xValue);
}

bool objc::IsKindOfClass(id xObject, Class xClass)
{
    if (!xObject || !xClass)
        return false;
    for (Class xWalk = xObject->isa; xWalk; xWalk = xWalk->xSuperclass)
        if (xWalk == xClass)
            return true;
    return false;
}

Class objc::GetOrMakeClass(char const* szName, char const* szSuperclass)
{
    std::lock_guard<std::recursive_mutex> xLock(objc_Runtime_Local::Lock());
    if (Class const xFound = objc_getClass(szName))
        return xFound;
    Class const xClass = objc_allocateClassPair(szSuperclass ? objc_getClass(szSuperclass) : nullptr, szName, 0);
    objc_registerClassPair(xClass);
    return xClass;
}

IMP objc::LookUpMethod(id xReceiver, SEL xSelector, char const** pszTypes)
{
    std::lock_guard<std::recursive_mutex> xLock(objc_Runtime_Local::Lock());
    for (Class xClass = xReceiver ? xReceiver->isa : nullptr; xClass; xClass = xClass->xSuperclass)
    {
        auto const it = xClass->axMethods.find(xSelector);
        if (it != xClass->axMethods.end())
        {
            if (pszTypes)
                *pszTypes = it->second.szTypes.c_str();
            return it->second.pfnImp;
        }
    }
    return nullptr;
}

int objc::CountArguments(char const* szTypes)
{
    if (!szTypes)
        return -1;
    int iTypes = 0;
    while (*szTypes)
    {
        szTypes = objc_Runtime_Local::SkipType(szTypes);
        if (!szTypes)
            return -1;
        ++iTypes;
    }
    // The return type, the receiver and the selector come first.
    return iTypes >= 3 ? iTypes - 3 : -1;
}

void objc::ReportBadSend(id xReceiver, SEL xSelector, char const* szTypes, int iArguments)
{
    if (!szTypes)
        std::fprintf(stderr, "objc: %s does not answer %s\n", class_getName(xReceiver->isa), sel_getName(xSelector));
    else
        std::fprintf(stderr, "objc: %s sent to %s with %d arguments, but its type is \"%s\"\n", sel_getName(xSelector),
                     class_getName(xReceiver->isa), iArguments, szTypes);
}
