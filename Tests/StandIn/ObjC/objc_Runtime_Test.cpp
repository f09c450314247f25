#include "StandIn/Foundation/NS_Value.h"
#include "StandIn/ObjC/objc_Runtime.h"

#include <gtest/gtest.h>

namespace objc_Runtime_Test_Local
{
// A sum shows both that Ping ran and which value it got, so the test sets it to zero before
// sending.
int g_iPinged = 0;
void Ping(id, SEL, int iValue) { g_iPinged += iValue; }
int Answer(id, SEL) { return 42; }

// Counts its own deletion.
struct Tracked : objc_object
{
    explicit Tracked(int* piDeleted) : objc_object(objc_getClass("NSObject")), m_piDeleted(piDeleted) {}
    // The count lives outside the object, so it can still be read once the object is gone.
    ~Tracked() override { ++*m_piDeleted; }
    int* m_piDeleted;
};
}  // namespace objc_Runtime_Test_Local

TEST(objc_Runtime, ClassesBuiltAtRunTimeAnswerTheirMethodsAndTheirSubclassesToo)
{
    using namespace objc_Runtime_Test_Local;
    Class const xBase = objc_allocateClassPair(objc_getClass("UIResponder"), "objc_Runtime_Test_Base", 0);
    ASSERT_NE(xBase, nullptr);
    EXPECT_EQ(objc_getClass("objc_Runtime_Test_Base"), nullptr) << "not registered yet";
    // The type string reads as a void result, the receiver, the selector and one int. Adding the
    // same selector again returns false.
    EXPECT_TRUE(class_addMethod(xBase, sel_registerName("ping:"), reinterpret_cast<IMP>(&Ping), "v@:i"));
    EXPECT_FALSE(class_addMethod(xBase, sel_registerName("ping:"), reinterpret_cast<IMP>(&Ping), "v@:i"));
    objc_registerClassPair(xBase);
    EXPECT_EQ(objc_getClass("objc_Runtime_Test_Base"), xBase);
    EXPECT_EQ(objc_allocateClassPair(nullptr, "objc_Runtime_Test_Base", 0), nullptr) << "a name is taken once";

    // The superclass is given by name, so the base must be registered before this call.
    Class const xDerived = objc::GetOrMakeClass("objc_Runtime_Test_Derived", "objc_Runtime_Test_Base");
    class_addMethod(xDerived, sel_registerName("answer"), reinterpret_cast<IMP>(&Answer), "i@:");
    id const xObject = class_createInstance(xDerived, 0);
    EXPECT_TRUE(objc::IsKindOfClass(xObject, objc_getClass("UIResponder")));
    EXPECT_TRUE(class_respondsToSelector(xDerived, sel_registerName("ping:")));

    g_iPinged = 0;
    objc::Send<void>(xObject, sel_registerName("ping:"), 5);
    EXPECT_EQ(g_iPinged, 5);
    EXPECT_EQ(objc::Send<int>(xObject, sel_registerName("answer")), 42);
    // Unknown selectors, wrong argument counts and nil answer zero and call nothing.
    EXPECT_EQ(objc::Send<int>(xObject, sel_registerName("nothing")), 0);
    // Ping takes one argument, so sending two must not reach it; a call that did would move the
    // sum off 5.
    objc::Send<void>(xObject, sel_registerName("ping:"), 1, 2);
    objc::Send<void>(static_cast<id>(nullptr), sel_registerName("ping:"), 7);
    EXPECT_EQ(g_iPinged, 5);
    objc_release(xObject);
}

TEST(objc_Runtime, TypeStringsCountTheirArguments)
{
    struct Case
    {
        char const* szTypes;
        int iArguments;
    };
    // The receiver and selector are not counted, digits are skipped, and a struct or a pointer to
    // one counts once. A string without a selector or with an unclosed brace gives -1.
    Case const axCases[] = {
        {"v@:", 0}, {"v@:@", 1}, {"i@:@@", 2}, {"v@:@{CGSize=dd}", 2}, {"v24@0:8@16", 1}, {"v@:^{Point=dd}", 1},
        {"v@", -1}, {"v@:{CGSize=dd", -1},
    };
    for (Case const& xCase : axCases)
        EXPECT_EQ(objc::CountArguments(xCase.szTypes), xCase.iArguments) << xCase.szTypes;
}

TEST(objc_Runtime, RetainedAssociationsLiveAsLongAsTheirOwner)
{
    using namespace objc_Runtime_Test_Local;
    // Associations are looked up by the key's address, not its value, so it needs storage that
    // stays put.
    static char const s_cKey = 0;
    int iDeleted = 0;
    Tracked* const pxOwner = new Tracked(&iDeleted);
    Tracked* const pxValue = new Tracked(&iDeleted);
    objc_setAssociatedObject(pxOwner, &s_cKey, pxValue, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    objc_release(pxValue);
    EXPECT_EQ(iDeleted, 0) << "the association keeps the value";
    EXPECT_EQ(objc_getAssociatedObject(pxOwner, &s_cKey), pxValue);
    objc_release(pxOwner);
    EXPECT_EQ(iDeleted, 2) << "the owner's end releases what was associated with it";

    // An object associated with itself lives for the rest of the process, as
    // the frame pump's wrapper does.
    NS::Value* const pxSelf = NS::Value::value(&iDeleted);
    // The association holds a reference of its own, so the release below drops only the test's.
    // Without it, the later reads would touch a deleted object.
    objc_setAssociatedObject(pxSelf, &s_cKey, pxSelf, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    pxSelf->release();
    EXPECT_EQ(pxSelf->pointerValue(), &iDeleted);
    EXPECT_TRUE(pxSelf->isKindOfClass(NS::Value::GetClass()));
}
