#pragma once
// Tolva_NetMsg_Data_CompressedNormal: unit normals in 16 bits (per axis a
// 4-bit magnitude in sixteenths and a sign bit: x bits 0-4, y 5-9, z 10-14)
// or 24 bits (per axis a byte: 7-bit magnitude in 128ths, sign in bit 7).
//
// Threads: no shared state.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_NetMsg_Data_CompressedNormal
{
public:
    static void To16Bits(Tolva_Vector_3 const& xNormal, unsigned short* pusOut);
    static void From16Bits(unsigned short usCode, Tolva_Vector_3* pxNormal);
    static void To24Bits(Tolva_Vector_3 const& xNormal, unsigned char* pucOut);
    static void From24Bits(unsigned char const* pucCode, Tolva_Vector_3* pxNormal);
};
