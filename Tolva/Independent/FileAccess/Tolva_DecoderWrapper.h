#pragma once
#include <concepts>
#include <new>
// Tolva_DecoderWrapper: the decompressor of one file handle.
//
// The file layer recognises an archive's 8-byte magic and switches the handle
// to the matching decoder; everything above it then sees decompressed bytes.
// Each kind of decoder implements Tolva_Decoder_Interface (or is wrapped in
// Tolva_DecoderAdapter). The engine's own decoders (Tolva/Independent/ChunkSystem/
// Tolva_Decoder_*) are plugged in by static initialisation; another one can
// replace a kind before files are opened:
//
//   Tolva_DecoderWrapper::SetDecoderFactory(TOLVA_COMPRESSION_ZLIB,
//                                           Tolva_DecoderAdapter<My_Zlib_Decoder>::Create);
//
// A wrapper makes its decoder of a kind on first use and keeps it for the
// handle's later files (until the kind's factory is replaced). A kind with no factory cannot begin: the file layer
// reports the archive as unreadable.
//
// Threads: replace factories before files are opened; a wrapper is used by the
// one thread that uses its handle.

// Decoder kinds, as stored in archives' magics (4 and 5 are not used).
enum TOLVA_COMPRESSION_TYPE : int
{
    TOLVA_COMPRESSION_NONE = 0,
    TOLVA_COMPRESSION_HUFFMAN = 1,    // "TolvaCmp"
    TOLVA_COMPRESSION_ZLIB = 2,       // "TolvaZlb"
    TOLVA_COMPRESSION_ZLIB_BLOCK = 3, // "TolvaZbb"
    TOLVA_COMPRESSION_ZSTD = 6,       // "TolvaZsb"
    TOLVA_COMPRESSION_NUM_TYPES = 7,
};

// Receives every delivered piece together with the file handle.
typedef void (*Tolva_DecoderCallback)(int iHandle, void* pData, unsigned int uSize);

class Tolva_Decoder_Interface
{
public:
    virtual ~Tolva_Decoder_Interface() {}

    // Called right after the 8-byte magic was read: the decoder reads its own
    // header from the file's current offset with the platform read (which the
    // file layer's position does not count). False when it cannot start (a
    // short or damaged header); Decompress then delivers nothing.
    virtual bool Begin(int iHandle) = 0;
    // Produces up to uSize bytes; answers how many it produced (fewer at the
    // end of the data or on damaged input, 0 when not begun).
    virtual unsigned int Decompress(void* pDst, unsigned int uSize, Tolva_DecoderCallback pfnCallback) = 0;
    virtual void End() = 0;
    // The uncompressed size announced by the decoder's header.
    virtual unsigned int GetUncompressedSize() const = 0;
    // Jumps to a decompressed position given the block that holds it; only
    // decoders of independent blocks can, the others answer false.
    virtual bool SeekCompressed(unsigned int uPosition, unsigned int uCompressedOffset, unsigned int uBlockOffset)
    {
        return false;
    }
    // Whether the data met since Begin was damaged (its output then ended
    // short of the announced size, possibly exactly between two records).
    virtual bool HasFailed() const { return false; }
};

typedef Tolva_Decoder_Interface* (*Tolva_DecoderFactory)();

// Puts a decoder class with the usual members (Begin(int), Decompress(void*,
// unsigned int) with or without a delivery callback, End(),
// GetUncompressedSize(), and optionally SeekCompressed) behind the interface.
template <class DECODER>
class Tolva_DecoderAdapter : public Tolva_Decoder_Interface
{
public:
    static Tolva_Decoder_Interface* Create() { return new (std::nothrow) Tolva_DecoderAdapter(); }

    bool Begin(int iHandle) override
    {
        m_iHandle = iHandle;
        if constexpr (requires { { m_xDecoder.Begin(iHandle) } -> std::same_as<bool>; })
            return m_xDecoder.Begin(iHandle);
        else
        {
            m_xDecoder.Begin(iHandle);
            return true;
        }
    }
    unsigned int Decompress(void* pDst, unsigned int uSize, Tolva_DecoderCallback pfnCallback) override
    {
        if constexpr (requires { m_xDecoder.Decompress(pDst, uSize, pfnCallback); })
            return m_xDecoder.Decompress(pDst, uSize, pfnCallback);
        else
        {
            // This kind delivers no pieces itself: hand the whole result over.
            unsigned int uGot = m_xDecoder.Decompress(pDst, uSize);
            if (pfnCallback && uGot)
                pfnCallback(m_iHandle, pDst, uGot);
            return uGot;
        }
    }
    void End() override { m_xDecoder.End(); }
    unsigned int GetUncompressedSize() const override { return m_xDecoder.GetUncompressedSize(); }
    bool SeekCompressed(unsigned int uPosition, unsigned int uCompressedOffset, unsigned int uBlockOffset) override
    {
        if constexpr (requires { m_xDecoder.SeekCompressed(uPosition, uCompressedOffset, uBlockOffset); })
            return m_xDecoder.SeekCompressed(uPosition, uCompressedOffset, uBlockOffset);
        else
            return false;
    }
    bool HasFailed() const override
    {
        if constexpr (requires { { m_xDecoder.HasFailed() } -> std::same_as<bool>; })
            return m_xDecoder.HasFailed();
        else
            return false;
    }

private:
    DECODER m_xDecoder;
    int m_iHandle = -1;
};

class Tolva_DecoderWrapper
{
public:
    Tolva_DecoderWrapper() {}
    ~Tolva_DecoderWrapper();
    Tolva_DecoderWrapper(Tolva_DecoderWrapper const&) = delete;
    Tolva_DecoderWrapper& operator=(Tolva_DecoderWrapper const&) = delete;

    // Plugs in the decoder of a kind (null removes it). Call before files are
    // opened; a wrapper remakes its decoder of that kind when it next begins one.
    static void SetDecoderFactory(TOLVA_COMPRESSION_TYPE eType, Tolva_DecoderFactory pfnFactory);
    static Tolva_DecoderFactory GetDecoderFactory(TOLVA_COMPRESSION_TYPE eType);
    static bool HasDecoder(TOLVA_COMPRESSION_TYPE eType);

    // Makes eType the handle's decoder and begins it. False (and the wrapper
    // stays idle) for an unknown kind or one without a decoder.
    bool Begin(TOLVA_COMPRESSION_TYPE eType, int iHandle);
    unsigned int Decompress(void* pDst, unsigned int uSize, Tolva_DecoderCallback pfnCallback);
    void End();
    unsigned int GetUncompressedSize() const;
    bool SeekCompressed(unsigned int uPosition, unsigned int uCompressedOffset, unsigned int uBlockOffset);
    // False while idle.
    bool HasFailed() const;

    TOLVA_COMPRESSION_TYPE GetType() const { return m_eType; }
    int GetFileHandle() const { return m_iFileHandle; }

private:
    Tolva_Decoder_Interface* Current() const;

    TOLVA_COMPRESSION_TYPE m_eType = TOLVA_COMPRESSION_NONE;
    int m_iFileHandle = -1;
    Tolva_Decoder_Interface* m_apxDecoders[TOLVA_COMPRESSION_NUM_TYPES] = {};
    Tolva_DecoderFactory m_apfnMadeBy[TOLVA_COMPRESSION_NUM_TYPES] = {};   // a decoder is remade when its kind's factory changes

    static Tolva_DecoderFactory s_apfnFactories[TOLVA_COMPRESSION_NUM_TYPES];
};
