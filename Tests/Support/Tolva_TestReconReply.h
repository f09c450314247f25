#pragma once
// A configuration reply as the analytics service sends it: the header, then
// an object of hash keys and signed 64-bit values (the writer's own value
// forms would pick smaller ones), scrambled under the key unless it is 0.
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

inline std::string Tolva_TestReconReply(std::vector<std::pair<uint32_t, int64_t>> const& axEntries, uint64_t uScrambleKey = 0)
{
    Tolva_Data_Buffer xBuffer(1024, Tolva_Allocator::DefaultAllocator());
    Tolva_UBJSON_Writer xWriter(&xBuffer);
    xWriter.EncodeHeader();
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT);
    for (auto const& xEntry : axEntries)
    {
        xWriter.EncodeHash(xEntry.first);
        unsigned char aValue[9] = {Tolva_UBJSON::TYPE_INT64};
        Tolva_ByteOrder::StoreLittleEndian(aValue + 1, static_cast<uint64_t>(xEntry.second), 8);
        xBuffer.Write(aValue, 9);
    }
    xWriter.EncodeMarker(Tolva_UBJSON::TYPE_OBJECT_END);
    if (uScrambleKey)
        xWriter.Obfuscate(uScrambleKey);
    return std::string(xBuffer.GetStart(), xBuffer.GetNumBytesWritten());
}
