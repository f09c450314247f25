#pragma once
// ZT_ServerProjectile_SaveRecord: the generic projectile's own words around
// the game physical object's save record. Only the saved flag is kept: the
// data, fuse and flags are rebuilt from the blueprint on load.
//
//   u32 version (4)
//   versions 0 and 1: one bool, read and dropped
//   the game physical object's record (versions 0 to 4)
//   version 4: bool saved flag
//
// A newer version is not read past its word (and is not an error).
//
//   unsigned int uVersion = 0;
//   if (ReadHead(xIn, uVersion, uGuid) == HEAD_READ && <physical object read>)
//       ReadTail(xIn, uVersion, bSavedFlag, uGuid);
//
// Threads: any thread, on its own stream.
class Tolva_Chunk_Stream;

struct ZT_ServerProjectile_SaveRecord
{
    static constexpr unsigned int kuVersion = 4;

    enum EHead
    {
        HEAD_CUT_SHORT, // a console line; nothing more to read
        HEAD_NEWER,     // a later version: the rest is not read
        HEAD_READ       // the physical object's record follows
    };
    static EHead ReadHead(Tolva_Chunk_Stream& rxStream, unsigned int& ruVersion, unsigned int uGuid);
    // The words after the physical object's record; rbSavedFlag is changed
    // only when they all arrived (cut short: false and a console line).
    static bool ReadTail(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, bool& rbSavedFlag, unsigned int uGuid);
    static void WriteHead(Tolva_Chunk_Stream& rxStream);
    static void WriteTail(Tolva_Chunk_Stream& rxStream, bool bSavedFlag);
};
