#pragma once
// NS::Object: the base of the stand-in's framework objects, an object of the
// runtime (StandIn/ObjC) with a class and a reference count.
//
// Objects made by the stand-ins start with one reference, the creator's; the
// creator gives it back with release().
//
// Threads: any thread; retain and release are atomic.
#include "StandIn/ObjC/objc_Runtime.h"

namespace NS
{
class Object : public objc_object
{
public:
    // An object of the runtime class szClassName (made under NSObject when it
    // does not exist yet).
    explicit Object(char const* szClassName = "NSObject");

    Object* retain()
    {
        objc_retain(this);
        return this;
    }
    void release() { objc_release(this); }
    int retainCount() const { return iRetainCount.load(); }

    bool isKindOfClass(Class xClass) const { return objc::IsKindOfClass(const_cast<Object*>(this), xClass); }
    bool respondsToSelector(SEL xSelector) const { return class_respondsToSelector(isa, xSelector); }
};
}  // namespace NS
