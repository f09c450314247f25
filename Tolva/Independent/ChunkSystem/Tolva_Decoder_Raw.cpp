/*
 * Forwards raw reads, seeks and skips unchanged to the platform file functions and hands back
 * their result, so the archive decoders depend on this small interface and not on the file layer
 * itself.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Raw.h"

#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

bool Tolva_Decoder_Raw::Read(int handle, void* dst, unsigned int size) { return Tolva_FileAccess::Platform_ReadData(handle, dst, size); }

bool Tolva_Decoder_Raw::ReadFast(int handle, void* dst, unsigned int size) { return Tolva_FileAccess::Platform_ReadDataFast(handle, dst, size); }

bool Tolva_Decoder_Raw::Seek(int handle, unsigned int position) { return Tolva_FileAccess::Platform_SeekFile(handle, position); }

bool Tolva_Decoder_Raw::Skip(int handle, unsigned int size) { return Tolva_FileAccess::Platform_SkipUncompressedData(handle, size); }
