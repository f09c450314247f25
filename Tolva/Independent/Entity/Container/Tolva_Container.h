#pragma once
// Tolva_Container: a data-driven composite object. Each container class reads
// and writes its own record; the container chunk sets its 16-bit value.
//
// Threads: main thread only (the archive loader and the frame).
class Tolva_Chunk_Stream;

class Tolva_Container
{
public:
    Tolva_Container() = default;
    Tolva_Container(Tolva_Container const&) = delete;
    Tolva_Container& operator=(Tolva_Container const&) = delete;
    virtual ~Tolva_Container() = default;

    // The container's own record; false when it is damaged. The base class
    // has an empty record.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream&) { return true; }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream&) const {}

    unsigned int GetClassHash() const { return m_uClassHash; }
    void SetClassHash(unsigned int uClassHash) { m_uClassHash = uClassHash; }
    unsigned short GetValue() const { return m_usValue; }
    void SetValue(unsigned short usValue) { m_usValue = usValue; }

private:
    unsigned int m_uClassHash = 0;
    unsigned short m_usValue = 0;
};
