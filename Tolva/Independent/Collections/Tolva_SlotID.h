#pragma once
// Tolva_SlotID<Tag, kuIndexBits>: the handle of a slot in a table whose slots
// are reused (voices, renderer memory records). It carries the slot's index
// in its low kuIndexBits bits and the slot's generation above them; the table
// counts a slot's generation on every release, so a handle kept past its
// release names an older generation and is refused instead of reaching the
// slot's next owner. The tag makes each table's handles their own type.
// All bits set is no slot; a table never hands out the index with every
// index bit set. [Limits: 1 <= kuIndexBits <= 31; index < 2^kuIndexBits - 1]
//
//   struct VoiceTag;
//   using VoiceID = Tolva_SlotID<VoiceTag, 8>;
//   VoiceID xID = VoiceID::Make(uSlot, auGenerations[uSlot]);
//   if (xID.GetGeneration() == auGenerations[xID.GetIndex()]) ... still live
//
// Threads: a value type; the table that hands it out says who may use it.
#include <cstdint>

template <class Tag, unsigned int kuIndexBits>
class Tolva_SlotID
{
    static_assert(kuIndexBits >= 1 && kuIndexBits <= 31, "an index and a generation in 32 bits");

public:
    static constexpr uint32_t kuIndexMask = (1u << kuIndexBits) - 1u;
    static constexpr uint32_t kuGenerationMask = 0xFFFFFFFFu >> kuIndexBits;
    // The most slots a table of these handles may have.
    static constexpr uint32_t kuMaxSlots = kuIndexMask;

    // No slot.
    constexpr Tolva_SlotID() = default;
    // The generation wraps within its bits.
    static constexpr Tolva_SlotID Make(uint32_t uIndex, uint32_t uGeneration)
    {
        return Tolva_SlotID((uIndex & kuIndexMask) | ((uGeneration & kuGenerationMask) << kuIndexBits));
    }
    // A handle kept as its 32-bit value.
    static constexpr Tolva_SlotID FromValue(uint32_t uValue) { return Tolva_SlotID(uValue); }

    constexpr bool IsNone() const { return m_uValue == 0xFFFFFFFFu; }
    constexpr uint32_t GetIndex() const { return m_uValue & kuIndexMask; }
    constexpr uint32_t GetGeneration() const { return m_uValue >> kuIndexBits; }
    constexpr uint32_t GetValue() const { return m_uValue; }
    // The generation that follows uGeneration in a slot's count.
    static constexpr uint32_t NextGeneration(uint32_t uGeneration) { return (uGeneration + 1u) & kuGenerationMask; }

    friend constexpr bool operator==(Tolva_SlotID a, Tolva_SlotID b) { return a.m_uValue == b.m_uValue; }
    friend constexpr bool operator!=(Tolva_SlotID a, Tolva_SlotID b) { return a.m_uValue != b.m_uValue; }

private:
    explicit constexpr Tolva_SlotID(uint32_t uValue) : m_uValue(uValue) {}

    uint32_t m_uValue = 0xFFFFFFFFu;
};
