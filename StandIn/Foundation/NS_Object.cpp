/*
 * Passes the base object the runtime class found by its name.
 */
#include "StandIn/Foundation/NS_Object.h"

NS::Object::Object(char const* szClassName) : objc_object(objc::GetOrMakeClass(szClassName, "NSObject")) {}
