/*
 * Checks callback objects that wrap plain functions, functions with a stored user value and member
 * functions, all run through Execute or the call operator. The callbacks can copy themselves to
 * the heap or into storage supplied by the caller. The wrapper builds on that: it keeps its own
 * clone of what it is given, treats a null callback as holding nothing, clones again when copied
 * and hands its callback over when moved.
 */
#include "Tolva/Independent/Core/Tolva_Callback.h"

#include <gtest/gtest.h>

#include <memory>

namespace tolva_callback_test
{

int Zero() { return 100; }
int One(int a) { return a; }
// Each argument gets its own decimal digit, so the order shows in the result: 1, 2 gives 12 and
// swapped arguments would give 21.
int Two(int a, int b) { return a * 10 + b; }
int Three(int a, int b, int c) { return a * 100 + b * 10 + c; }
int Four(int a, int b, int c, int d) { return a * 1000 + b * 100 + c * 10 + d; }
void Double(float& fValue) { fValue *= 2.0f; }
int PlusUser(int a, int iUser) { return a + iUser; }
// TakeUser returns nothing, so the value it received is recorded here. The tests send 42 and then
// 7, which keeps an old value from passing for a new one.
unsigned g_uLastUserValue = 0;
void TakeUser(unsigned uValue) { g_uLastUserValue = uValue; }

struct Counter
{
    // A running total, so results depend on earlier calls and show that they reached the same
    // object.
    int m_iTotal = 0;
    int Add(int a, int b)
    {
        m_iTotal += a + b;
        return m_iTotal;
    }
};

TEST(Tolva_Callback, PlainFunctionsOfZeroToFourArguments)
{
    EXPECT_EQ(Tolva_Callback_Void<int>(&Zero).Execute(), 100);
    EXPECT_EQ((Tolva_Callback_Void_1Arg<int, int>(&One).Execute(7)), 7);
    EXPECT_EQ((Tolva_Callback_Void_2Arg<int, int, int>(&Two)(1, 2)), 12);
    EXPECT_EQ((Tolva_Callback_Void_3Arg<int, int, int, int>(&Three).Execute(1, 2, 3)), 123);
    EXPECT_EQ((Tolva_Callback_Void_4Arg<int, int, int, int, int>(&Four).Execute(1, 2, 3, 4)), 1234);

    float fValue = 1.5f;
    // The argument type is float&, so the reference has to pass through Execute unbroken for the
    // caller's variable to change from 1.5 to 3.0.
    Tolva_Callback_Void_1Arg<void, float&>(&Double).Execute(fValue);
    EXPECT_EQ(fValue, 3.0f);

    EXPECT_TRUE(Tolva_Callback_Void<int>(nullptr).IsNull());
    EXPECT_FALSE(Tolva_Callback_Void<int>(&Zero).IsNull());
}

TEST(Tolva_Callback, UserDataComesAfterTheCallersArguments)
{
    Tolva_Callback_UserData<void, unsigned> xNoArgs(&TakeUser, 42u);
    xNoArgs.Execute();
    EXPECT_EQ(g_uLastUserValue, 42u);

    Tolva_Callback_UserData_1Arg<int, int, int> xOneArg(&PlusUser, 1000);
    EXPECT_EQ(xOneArg.Execute(5), 1005);
    EXPECT_TRUE((Tolva_Callback_UserData<void, unsigned>(nullptr, 1u).IsNull()));

    // A one-argument function callback makes the matching user-data callback.
    std::unique_ptr<Tolva_Callback_Base<void>> pxMade(
        Tolva_Callback_Void_1Arg<void, unsigned>(&TakeUser).CreateUserDataCallback(7));
    // The callback it was made from was a temporary and is already gone, so the made one has to
    // work on its own. The unique_ptr owns it.
    ASSERT_NE(pxMade, nullptr);
    pxMade->Execute();
    EXPECT_EQ(g_uLastUserValue, 7u);
}

TEST(Tolva_Callback, MemberFunctionCallsTheObjectItPointsAt)
{
    Counter xCounter;
    // The callback keeps the address of xCounter, so the counter has to outlive it.
    Tolva_Callback_MemberFunction_2Arg<Counter, int, int, int> xAdd(&xCounter, &Counter::Add);
    EXPECT_EQ(xAdd.Execute(2, 3), 5);
    EXPECT_EQ(xAdd.Execute(1, 1), 7);
    EXPECT_EQ(xCounter.m_iTotal, 7);
    // A missing object makes the callback null even though the method pointer is valid.
    EXPECT_TRUE((Tolva_Callback_MemberFunction_2Arg<Counter, int, int, int>(nullptr, &Counter::Add).IsNull()));
}

TEST(Tolva_Callback, ClonesOnTheHeapAndInCallerStorageOutliveTheOriginal)
{
    Counter xCounter;
    std::unique_ptr<Tolva_Callback_Base_2Arg<int, int, int>> pxHeapClone;
    // Raw storage for the placed clone, aligned like a pointer; the size is asserted before
    // anything is built in it.
    alignas(void*) unsigned char aucStorage[64];
    Tolva_Callback_Base_2Arg<int, int, int>* pxPlacedClone = nullptr;
    {
        Tolva_Callback_MemberFunction_2Arg<Counter, int, int, int> xOriginal(&xCounter, &Counter::Add);
        ASSERT_LE(xOriginal.GetSize(), sizeof aucStorage);
        EXPECT_EQ(xOriginal.GetSize(), sizeof xOriginal);
        pxHeapClone.reset(xOriginal.Clone());
        pxPlacedClone = xOriginal.Clone(aucStorage);
    }
    ASSERT_NE(pxHeapClone, nullptr);
    EXPECT_EQ(static_cast<void*>(pxPlacedClone), static_cast<void*>(aucStorage));
    // Both clones point at the one xCounter: the first call makes the total 3 and the second adds
    // 7 to reach 10.
    EXPECT_EQ(pxHeapClone->Execute(1, 2), 3);
    EXPECT_EQ(pxPlacedClone->Execute(3, 4), 10);
    EXPECT_EQ(pxPlacedClone->GetSize(), pxHeapClone->GetSize());
    // The placed clone lives in the local array, so it must not be deleted; its destructor is run
    // by hand and the array goes with the scope.
    pxPlacedClone->~Tolva_Callback_Base_2Arg<int, int, int>();
}

TEST(Tolva_Callback_Wrapper, HoldsACloneOrNothing)
{
    Tolva_Callback_Wrapper_1Arg<int, int> xWrapper;
    EXPECT_TRUE(xWrapper.IsNull());
    EXPECT_EQ(xWrapper.Execute(5), 0);  // empty: nothing runs

    EXPECT_EQ(xWrapper.SetCallback(nullptr), nullptr);
    Tolva_Callback_Void_1Arg<int, int> xNull(nullptr);
    // A callback object around a null function counts the same as no callback at all.
    EXPECT_EQ(xWrapper.SetCallback(&xNull), nullptr);
    EXPECT_TRUE(xWrapper.IsNull());

    Tolva_Callback_Void_1Arg<int, int> xOne(&One);
    Tolva_Callback_Base_1Arg<int, int>* pxHeld = xWrapper.SetCallback(&xOne);
    ASSERT_NE(pxHeld, nullptr);
    // The wrapper holds a clone, so xOne could go away without affecting it.
    EXPECT_NE(pxHeld, &xOne);
    EXPECT_EQ(xWrapper(9), 9);

    // A null callback replaces and releases the held one.
    xWrapper.SetCallback(&xNull);
    EXPECT_TRUE(xWrapper.IsNull());
}

TEST(Tolva_Callback_Wrapper, TakingItsOwnCallbackAgainIsSafe)
{
    Tolva_Callback_Wrapper_1Arg<int, int> xWrapper{Tolva_Callback_Void_1Arg<int, int>(&One)};
    // The argument is the very object about to be replaced, so the clone has to be made before the
    // old one is released.
    xWrapper.SetCallback(xWrapper.GetCallback());
    ASSERT_FALSE(xWrapper.IsNull());
    EXPECT_EQ(xWrapper.Execute(4), 4);
}

TEST(Tolva_Callback_Wrapper, CopiesCloneAndMovesHandOver)
{
    Tolva_Callback_Wrapper_3Arg<int, int, int, int> xFirst{Tolva_Callback_Void_3Arg<int, int, int, int>(&Three)};
    Tolva_Callback_Wrapper_3Arg<int, int, int, int> xCopy(xFirst);
    EXPECT_NE(xCopy.GetCallback(), xFirst.GetCallback());
    EXPECT_EQ(xCopy.Execute(3, 2, 1), 321);

    Tolva_Callback_Wrapper_3Arg<int, int, int, int> xMoved(std::move(xFirst));
    EXPECT_TRUE(xFirst.IsNull());
    EXPECT_EQ(xMoved.Execute(1, 1, 1), 111);

    // Assigning clones again, which is why xCopy still answers after xMoved has been emptied
    // below.
    xCopy = xMoved;
    xMoved = Tolva_Callback_Wrapper_3Arg<int, int, int, int>();
    EXPECT_TRUE(xMoved.IsNull());
    EXPECT_EQ(xCopy.Execute(0, 0, 7), 7);
}

}  // namespace tolva_callback_test
