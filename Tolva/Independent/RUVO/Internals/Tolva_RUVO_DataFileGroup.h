#pragma once
// Tolva_RUVO_DataFileGroup: holds the renderer data file
// ("misc\chunkedliradata_ios.tlx") between reading it at start-up and making
// the device objects from it, then drops it.
//
// Container: a 16-byte header (8-byte archive magic, not checked; u32
// compressed size; u32 uncompressed size), then one zstd frame that
// decompresses to exactly the uncompressed size. A file that is short, whose
// sizes disagree with its bytes or with the frame, or whose contents do not
// read whole is refused with a console line and leaves the group empty, as a
// missing file does (no pipelines).
//
// Usage:
//     Tolva_RUVO_DataFileGroup xGroup;
//     if (xGroup.ReadFromChunkStream(xFileStream)) ... xGroup.GetDataFile() ...
//     xGroup.DeleteAllDataFiles();
//
// Threads: the loading thread.
#include <memory>

class Tolva_Chunk_Stream;
class Tolva_RUVO_DataFile;

class Tolva_RUVO_DataFileGroup
{
public:
    static constexpr char const* kszFileName = "misc\\chunkedliradata_ios.tlx";
    static constexpr unsigned int kuHeaderSize = 16;
    // Largest contents accepted (the file is a few MiB).
    static constexpr unsigned int kuMaxUncompressedSize = 64u << 20;

    Tolva_RUVO_DataFileGroup();
    ~Tolva_RUVO_DataFileGroup();
    Tolva_RUVO_DataFileGroup(Tolva_RUVO_DataFileGroup const&) = delete;
    Tolva_RUVO_DataFileGroup& operator=(Tolva_RUVO_DataFileGroup const&) = delete;

    // Drops the file held, then reads the container from the stream's position.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // Reads decompressed contents held in memory.
    bool ReadContents(void const* pData, unsigned int uSize);
    void DeleteAllDataFiles();

    // Hands every object of the file to the pipeline manager: vertex and
    // domain layouts, shaders with code, tessellation shaders, root
    // signatures that something uses, pipelines with a vertex or compute
    // shader and a root signature. Every step runs over all items; false when
    // anything was not made (tessellation shaders do not count).
    bool CreateDeviceObjects();
    bool CreateDeviceObjectsVertexLayout();
    bool CreateDeviceObjectsTessDomainLayout();
    bool CreateDeviceObjectsShader();
    bool CreateDeviceObjectsTessellationShaderGroups();
    bool CreateDeviceObjectsRootSignatures();
    bool CreateDeviceObjectsPipeline();

    Tolva_RUVO_DataFile const* GetDataFile() const { return m_pxDataFile.get(); }

private:
    std::unique_ptr<Tolva_RUVO_DataFile> m_pxDataFile;
};
