#pragma once
// References to blueprints and to one parameter of a blueprint, by hash:
// the blueprint type hash, the blueprint hash and (for a parameter) the
// parameter's name hash. Stored on chunk streams as their words in member
// order. An unset reference has every word 0.
//
// Threads: no shared state; any thread may use its own values.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

struct Tolva_Blueprint_Reference
{
    unsigned int m_uTypeHash = 0;
    unsigned int m_uBlueprintHash = 0;

    constexpr bool operator==(Tolva_Blueprint_Reference const& o) const
    {
        return m_uTypeHash == o.m_uTypeHash && m_uBlueprintHash == o.m_uBlueprintHash;
    }
};

struct Tolva_Blueprint_Param_Reference
{
    unsigned int m_uTypeHash = 0;
    unsigned int m_uBlueprintHash = 0;
    unsigned int m_uParamHash = 0;

    constexpr bool operator==(Tolva_Blueprint_Param_Reference const& o) const
    {
        return m_uTypeHash == o.m_uTypeHash && m_uBlueprintHash == o.m_uBlueprintHash &&
               m_uParamHash == o.m_uParamHash;
    }
};

inline constexpr Tolva_Blueprint_Reference xTOLVA_BP_REF_UNSET{0u, 0u};
inline constexpr Tolva_Blueprint_Param_Reference xTOLVA_BP_PARAM_REF_UNSET{0u, 0u, 0u};

static_assert(sizeof(Tolva_Blueprint_Reference) == 8 && sizeof(Tolva_Blueprint_Param_Reference) == 12);

inline Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Tolva_Blueprint_Reference const& xRef)
{
    return rxStream << xRef.m_uTypeHash << xRef.m_uBlueprintHash;
}

inline Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Tolva_Blueprint_Reference& rxRef)
{
    return rxStream >> rxRef.m_uTypeHash >> rxRef.m_uBlueprintHash;
}

inline Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, Tolva_Blueprint_Param_Reference const& xRef)
{
    return rxStream << xRef.m_uTypeHash << xRef.m_uBlueprintHash << xRef.m_uParamHash;
}

inline Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, Tolva_Blueprint_Param_Reference& rxRef)
{
    return rxStream >> rxRef.m_uTypeHash >> rxRef.m_uBlueprintHash >> rxRef.m_uParamHash;
}
