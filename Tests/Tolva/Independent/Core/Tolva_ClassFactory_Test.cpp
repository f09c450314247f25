/*
 * Checks creation of objects by class hash, copying from a prototype, hash remapping and the
 * shared factory for classes without a common base. Functor objects register a class under a hash
 * with a given factory, most of them during static initialisation, and the tests then ask that
 * factory for objects. Created objects belong to the caller, who deletes them.
 */
#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

#include <gtest/gtest.h>

namespace tolva_classfactory_test
{

// Hashes stand in for the name hashes of the class names.
constexpr unsigned int kShapeHash = 0x1001;
constexpr unsigned int kCircleHash = 0x1002;
constexpr unsigned int kSquareHash = 0x1003;
constexpr unsigned int kGameCircleHash = 0x2002;

struct Shape
{
    // The tests delete circles and squares through Shape pointers.
    virtual ~Shape() = default;
    virtual unsigned int GetClassHash() const = 0;
    int iSides = 0;
};

struct Circle : Shape
{
    unsigned int GetClassHash() const override { return kCircleHash; }
    float fRadius = 1.0f;
};

struct Square : Shape
{
    // A side count of 4 tells a created Square from the 0 that a Circle starts with, which exposes
    // the duplicate registration below if it ever wins.
    Square() { iSides = 4; }
    unsigned int GetClassHash() const override { return kSquareHash; }
};

struct GameCircle : Circle
{
    unsigned int GetClassHash() const override { return kGameCircleHash; }
};

Tolva_AbstractClassFactory<Shape>& ShapeFactory()
{
    // Built on the first call, so it exists before the first functor registers, whichever that is.
    static Tolva_AbstractClassFactory<Shape> ls_xFactory;
    return ls_xFactory;
}

// Registered during static initialisation, as classes do.
Tolva_AbstractClassFactory_CreationFunctor<Circle, Shape> s_xCircle(ShapeFactory(), kCircleHash);
Tolva_AbstractClassFactory_CreationFunctor<Square, Shape> s_xSquare(ShapeFactory(), kSquareHash);
Tolva_AbstractClassFactory_CreationFunctor<GameCircle, Shape> s_xGameCircle(ShapeFactory(), kGameCircleHash);
Tolva_AbstractClassFactory_CreationFunctor<Circle, Shape> s_xDuplicate(ShapeFactory(), kSquareHash);   // ignored

struct Plain
{
    int iValue = 7;
};
constexpr unsigned int kPlainHash = 0x3001;
// Plain has no base and no virtual methods, so it goes to the shared concrete factory and not to
// one typed by a base class.
Tolva_AbstractClassFactory_CreationFunctor<Plain> s_xPlain(Tolva_ConcreteClassFactory::GetInstance(), kPlainHash);

TEST(Tolva_ClassFactory, CreatesByClassHash)
{
    Shape* shape = nullptr;
    ASSERT_TRUE(ShapeFactory().Create(kSquareHash, shape));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetClassHash(), kSquareHash);   // the first registration won
    EXPECT_EQ(shape->iSides, 4);
    delete shape;

    // Not dereferenced; it shows whether a failed call writes to the caller's pointer. An unknown
    // hash leaves it alone, while hash 0 succeeds and sets it to null.
    Shape* const sentinel = reinterpret_cast<Shape*>(0x10);
    shape = sentinel;
    EXPECT_FALSE(ShapeFactory().Create(kShapeHash, shape));   // not registered
    EXPECT_EQ(shape, sentinel);                               // untouched
    EXPECT_TRUE(ShapeFactory().Create(0, shape));             // hash 0: no object
    EXPECT_EQ(shape, nullptr);
}

TEST(Tolva_ClassFactory, CopiesAPrototypeOfItsOwnClass)
{
    Circle prototype;
    prototype.fRadius = 3.5f;
    prototype.iSides = 1;
    Shape* copy = nullptr;
    ASSERT_TRUE(ShapeFactory().CreateFromPrototype(prototype, copy));
    ASSERT_EQ(copy->GetClassHash(), kCircleHash);
    // The hash asserted above makes this downcast valid.
    EXPECT_EQ(static_cast<Circle*>(copy)->fRadius, 3.5f);
    EXPECT_EQ(copy->iSides, 1);
    delete copy;

    // Its hash has no functor, so the copy is refused although the object itself is a complete
    // Shape.
    struct Unregistered : Shape
    {
        unsigned int GetClassHash() const override { return 0x9999; }
    } stranger;
    copy = nullptr;
    EXPECT_FALSE(ShapeFactory().CreateFromPrototype(stranger, copy));
    EXPECT_EQ(copy, nullptr);
}

TEST(Tolva_ClassFactory, RemappingRedirectsCreationByHash)
{
    // A factory of its own keeps the remapping away from the shared one that the other tests use.
    Tolva_AbstractClassFactory<Shape> factory;
    Tolva_AbstractClassFactory_CreationFunctor<Circle, Shape> circle(factory, kCircleHash);
    Tolva_AbstractClassFactory_CreationFunctor<GameCircle, Shape> gameCircle(factory, kGameCircleHash);
    EXPECT_TRUE(factory.AddClassHashRemapping(kCircleHash, kGameCircleHash));
    // A second remapping of the same hash is refused and the first target stays in force, as the
    // creation below shows.
    EXPECT_FALSE(factory.AddClassHashRemapping(kCircleHash, kSquareHash));

    Shape* shape = nullptr;
    ASSERT_TRUE(factory.Create(kCircleHash, shape));
    EXPECT_EQ(shape->GetClassHash(), kGameCircleHash);
    delete shape;
    // Passing false bypasses the remapping, so the original class can still be made.
    ASSERT_TRUE(factory.Create(kCircleHash, shape, false));
    EXPECT_EQ(shape->GetClassHash(), kCircleHash);

    // A prototype is always copied as its own class.
    Shape* copy = nullptr;
    ASSERT_TRUE(factory.CreateFromPrototype(*shape, copy));
    EXPECT_EQ(copy->GetClassHash(), kCircleHash);
    delete copy;
    delete shape;
}

TEST(Tolva_ClassFactory, ConcreteFactoryMakesPlainClasses)
{
    Plain* plain = nullptr;
    ASSERT_TRUE(Tolva_ConcreteClassFactory::GetInstance().Create(kPlainHash, plain));
    // The member initialiser's 7 shows that the object was constructed and not merely allocated.
    EXPECT_EQ(plain->iValue, 7);
    delete plain;
    EXPECT_EQ(&Tolva_ConcreteClassFactory::GetInstance(), &Tolva_ConcreteClassFactory::GetInstance());
}

}  // namespace tolva_classfactory_test
