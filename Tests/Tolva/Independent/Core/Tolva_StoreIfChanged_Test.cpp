/*
 * Stores a value through Tolva_StoreIfChanged and checks what the field holds afterwards. The
 * float test walks a table of field and value pairs, among them signed zeros and NaNs, and
 * compares bit patterns. The second test does the same for unsigned, bool and enum fields with
 * plain equality.
 */
#include "Tolva/Independent/Core/Tolva_StoreIfChanged.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace tolva_storeifchanged_test
{

float FromBits(uint32_t uBits) { return std::bit_cast<float>(uBits); }

// After the call the field holds the value bit for bit, whether or not the
// two compare equal as numbers.
TEST(Tolva_StoreIfChanged, FloatFieldEndsWithTheValuesBits)
{
    float const fInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        char const* pcName;
        float fField;
        float fValue;
    };
    Case const axCases[] = {
        {"same value", 1.5f, 1.5f},
        {"new value", 1.5f, 2.0f},
        {"+0 over -0", -0.0f, 0.0f},
        {"-0 over +0", 0.0f, -0.0f},
        {"nan over number", 3.0f, FromBits(0x7FC00001u)},
        {"number over nan", FromBits(0x7FC00001u), 3.0f},
        {"nan payload over another", FromBits(0x7FC00001u), FromBits(0x7FC00002u)},
        {"same nan", FromBits(0x7FC00001u), FromBits(0x7FC00001u)},
        {"infinity over its negative", -fInf, fInf},
    };
    for (Case const& rxCase : axCases)
    {
        float fField = rxCase.fField;
        Tolva_StoreIfChanged(fField, rxCase.fValue);
        // Comparing the floats themselves would let -0.0f pass for +0.0f and would fail on a
        // correctly stored NaN, because a NaN is unequal even to itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(fField), std::bit_cast<uint32_t>(rxCase.fValue)) << rxCase.pcName;
    }
}

TEST(Tolva_StoreIfChanged, IntegralAndEnumFieldsEndWithTheValue)
{
    enum class Mode : uint8_t
    {
        Idle,
        Busy
    };
    unsigned int uField = 7u;
    // Storing 7 over 7 takes the unchanged case; the 0 below takes the changed one.
    Tolva_StoreIfChanged(uField, 7u);
    EXPECT_EQ(uField, 7u);
    Tolva_StoreIfChanged(uField, 0u);
    EXPECT_EQ(uField, 0u);
    bool bField = true;
    Tolva_StoreIfChanged(bField, false);
    EXPECT_FALSE(bField);
    Mode eField = Mode::Idle;
    Tolva_StoreIfChanged(eField, Mode::Busy);
    EXPECT_EQ(eField, Mode::Busy);
}

} // namespace tolva_storeifchanged_test
