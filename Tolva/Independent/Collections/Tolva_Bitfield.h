#pragma once
// Tolva_Bitfield: a fixed-size bit array (one bit per flag, bit n in byte
// n / 8, bit n % 8 of it). Kept for the code that still uses it. A new array
// is not cleared: call Zero().
//
// Threads: not locked; one thread at a time per container (or under its owner's
// lock).

class Tolva_Bitfield
{
public:
    Tolva_Bitfield() = default;
    explicit Tolva_Bitfield(unsigned int numBits) { Initialise(numBits); }
    Tolva_Bitfield(Tolva_Bitfield const& other);
    Tolva_Bitfield& operator=(Tolva_Bitfield const& other);
    ~Tolva_Bitfield() { Clear(); }

    // Replaces the array with (numBits + 7) / 8 uncleared bytes; false (and
    // an empty bitfield) when the memory cannot be had.
    bool Initialise(unsigned int numBits);
    void Zero();
    // Frees the array.
    void Clear();

    // Bits past the end read as clear and ignore writes.
    bool IsSet(unsigned int bit) const
    {
        return bit / 8 < m_uSizeInBytes && (m_pBytes[bit / 8] >> (bit % 8)) & 1;
    }
    void Set(unsigned int bit)
    {
        if (bit / 8 < m_uSizeInBytes)
            m_pBytes[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
    }
    void Reset(unsigned int bit)
    {
        if (bit / 8 < m_uSizeInBytes)
            m_pBytes[bit / 8] &= static_cast<unsigned char>(~(1u << (bit % 8)));
    }

    unsigned int GetSizeInBytes() const { return m_uSizeInBytes; }
    unsigned char const* GetBytes() const { return m_pBytes; }

private:
    unsigned int m_uSizeInBytes = 0;
    unsigned char* m_pBytes = nullptr;
};
