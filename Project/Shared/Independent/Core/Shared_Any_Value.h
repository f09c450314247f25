#pragma once
// Comparisons of blueprint values (Tolva_Value) and variants (Tolva_Any_Type)
// by comparison code, and conversions between the two.
//
// Values of different types never compare (every comparison is false: an int
// 3 and a float 3.0 are neither equal nor unequal). Ranges (codes 6 and 7)
// take ints or floats whose third value has the same type. Texts compare by
// their name hashes, bools as false < true.
//
// Threads: no shared state; any thread may compare its own values.
class Tolva_Value;
class Tolva_Any_Type;

enum ANYTYPE_COMPARISONS : int
{
    ANYTYPE_COMPARISON_EQUAL = 0,
    ANYTYPE_COMPARISON_NOT_EQUAL = 1,
    ANYTYPE_COMPARISON_LESS = 2,
    ANYTYPE_COMPARISON_LESS_OR_EQUAL = 3,
    ANYTYPE_COMPARISON_GREATER = 4,
    ANYTYPE_COMPARISON_GREATER_OR_EQUAL = 5,
    ANYTYPE_COMPARISON_INSIDE_RANGE = 6,  // b <= a <= c
    ANYTYPE_COMPARISON_OUTSIDE_RANGE = 7, // a < b or a > c
};

class Shared_Value
{
public:
    // a compared with b (and c for the ranges).
    static bool Comparison(Tolva_Value const& xA, Tolva_Value const& xB, int iComparison, Tolva_Value const& xC);
};

class Shared_Any_Type
{
public:
    static bool Comparison(Tolva_Any_Type const& xA, Tolva_Any_Type const& xB, int iComparison,
                           Tolva_Any_Type const& xC);
    // Int, float and bool keep their type; an unsigned value and a text (its
    // name hash) become a hash; anything else an empty variant.
    static void FromTolvaValue(Tolva_Value const& xValue, Tolva_Any_Type& rxAny);
    // Int, float, bool and hash variants set the value (a hash as unsigned);
    // others leave it unchanged.
    static void ToTolvaValue(Tolva_Any_Type const& xAny, Tolva_Value& rxValue);
};
