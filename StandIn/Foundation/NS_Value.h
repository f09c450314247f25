#pragma once
// NS::Value: an object that carries one plain pointer. Platform objects that
// want a delegate object get an engine object this way: its pointer wrapped
// in a value, and the delegate methods added to the "NSValue" class at run
// time, each unwrapping the pointer.
//
// Threads: any thread; a value never changes after it is made.
#include "StandIn/Foundation/NS_Object.h"

namespace NS
{
class Value : public Object
{
public:
    // A new value (one reference, the caller's).
    static Value* value(void const* pPointer) { return new Value(pPointer); }
    static Class GetClass() { return objc::GetOrMakeClass("NSValue", "NSObject"); }

    void* pointerValue() const { return const_cast<void*>(m_pPointer); }

private:
    explicit Value(void const* pPointer) : Object("NSValue"), m_pPointer(pPointer) {}

    void const* m_pPointer;
};
}  // namespace NS
