#pragma once
// Small value types that variant values (Tolva_Any_Type) carry besides the
// maths types: entity guids, name hashes tagged with the kind of name they
// hash, and a guid with a word of user data. Plain values: copyable,
// trivially destructible, no allocation.
//
// Threads: no shared state; any thread may use its own values.

// The guid the engine uses for "no entity".
inline constexpr unsigned int TOLVA_GUID_NONE = 999u;

// An entity guid as a value of its own type.
struct Tolva_Guid_Wrapper
{
    unsigned int m_uGuid = TOLVA_GUID_NONE;
};

// A name hash and the name hash of the kind of name it is (a dialogue event,
// a sound, ...). Two wrappers compare equal on the hash alone.
struct Tolva_Hash_ID_Wrapper
{
    unsigned int m_uHash = 0;
    unsigned int m_uKind = 0;
};

// An entity guid with a word of user data (a role, a slot, a flag set:
// whatever the owner of the value makes of it).
struct Tolva_GuidAndUserData
{
    unsigned int m_uGuid = TOLVA_GUID_NONE;
    int m_iUserData = 0;
};

inline constexpr Tolva_Guid_Wrapper xTOLVA_GUID_WRAPPER_UNSET{TOLVA_GUID_NONE};
inline constexpr Tolva_Hash_ID_Wrapper xTOLVA_HASH_ID_WRAPPER_UNSET{0u, 0u};

static_assert(sizeof(Tolva_Guid_Wrapper) == 4 && sizeof(Tolva_Hash_ID_Wrapper) == 8 &&
              sizeof(Tolva_GuidAndUserData) == 8);
