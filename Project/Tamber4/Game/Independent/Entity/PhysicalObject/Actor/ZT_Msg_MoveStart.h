#pragma once
// ZT_Msg_MoveStart: the start record of an actor's context move (60 bytes,
// little-endian). It begins with the engine's 8-byte move-message header,
// so the record is itself the payload of the move-start message (199), and
// it is the data block of the context-sequence start message. Both cross
// the network, so the layout is fixed:
//
//   0  u32    move id (the context sequences read it as the move parameter hash)
//   4  u16    move-message flags; 6 u16 reserved
//   8  3 f32  position the move is anchored at
//  20  3 f32  facing the move is anchored at (not necessarily unit length)
//  32  3 f32  second direction (body drops, the ladder climb's ladder facing)
//  44  u32    name hash of the move-blueprint parameter holding the animation
//  48  u32    parameters blueprint (type 0x43563E73; 0 = none)
//  52  u32    other guid (body, carrier, turret; 999 = none)
//  56  u8     keep weapon (0: the move interrupts the weapon action)
//  57  u8     reserved; 58 two bytes of padding, never cleared
//
// Threads: any; a record belongs to one thread at a time.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

struct ZT_Msg_MoveStart
{
    static constexpr unsigned int kuBytes = 60;
    static constexpr unsigned int kuNoGuid = 999;

    Tolva_Msg_Move m_xHeader;
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xDirection;
    Tolva_Vector_3 m_xSecondDirection;
    unsigned int m_uAnimationParameterHash = 0;
    unsigned int m_uParametersBlueprintHash = 0;
    unsigned int m_uOtherGuid = kuNoGuid;
    unsigned char m_ucKeepWeapon = 0;
    unsigned char m_ucReserved = 0;
    unsigned char m_aucPadding[2] = {0, 0};

    // Zeroes everything from the flags to the parameters blueprint and the
    // two bytes after the other guid, which becomes 999; the move id and the
    // padding stay.
    void Clear()
    {
        m_xHeader.m_uFlags = 0;
        m_xHeader.m_uSpare = 0;
        m_xPosition = Tolva_Vector_3();
        m_xDirection = Tolva_Vector_3();
        m_xSecondDirection = Tolva_Vector_3();
        m_uAnimationParameterHash = 0;
        m_uParametersBlueprintHash = 0;
        m_uOtherGuid = kuNoGuid;
        m_ucKeepWeapon = 0;
        m_ucReserved = 0;
    }

    // The record of a payload; false (rxOut untouched) when the payload is
    // null or shorter than 60 bytes.
    static bool Read(void const* pData, unsigned int uSize, ZT_Msg_MoveStart& rxOut)
    {
        if (!pData || uSize < kuBytes)
            return false;
        std::memcpy(&rxOut, pData, kuBytes);
        return true;
    }
    void Write(void* pData) const { std::memcpy(pData, this, kuBytes); }
};
static_assert(sizeof(ZT_Msg_MoveStart) == ZT_Msg_MoveStart::kuBytes, "the move-start record is 60 bytes");
static_assert(offsetof(ZT_Msg_MoveStart, m_xPosition) == 8 && offsetof(ZT_Msg_MoveStart, m_xSecondDirection) == 32 &&
              offsetof(ZT_Msg_MoveStart, m_uAnimationParameterHash) == 44 && offsetof(ZT_Msg_MoveStart, m_uOtherGuid) == 52 &&
              offsetof(ZT_Msg_MoveStart, m_ucKeepWeapon) == 56 && offsetof(ZT_Msg_MoveStart, m_aucPadding) == 58,
              "the move-start record's layout is a wire format");
static_assert(std::is_trivially_copyable_v<ZT_Msg_MoveStart>);
