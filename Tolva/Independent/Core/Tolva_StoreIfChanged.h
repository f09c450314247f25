#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

// Stores rxValue in rxField only where the field does not hold it already,
// bit for bit (a float's -0 and +0 differ, a NaN's payload counts). A store
// of the value a field holds still takes the field's cache line away from
// every other core that reads it: a field written each frame by a worker
// and read by the main thread keeps its line shared while it stays the same.
template <class T>
inline void Tolva_StoreIfChanged(T& rxField, T const& rxValue)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if constexpr (std::is_same_v<T, float>)
    {
        if (std::bit_cast<uint32_t>(rxField) != std::bit_cast<uint32_t>(rxValue))
            rxField = rxValue;
    }
    else
    {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        if (rxField != rxValue)
            rxField = rxValue;
    }
}
