#pragma once
// Tolva_Encrypt::SHA1: SHA-1 digests (FIPS 180) with the result available in
// Base64 form.
//
// Usage:
//     Tolva_Encrypt::SHA1 sha;
//     sha.Process(data, size);            // any number of times
//     Tolva_Encrypt::SHA1::Result const& r = sha.Finish();
//     char text[32]; r.GetBase64(text, sizeof text);   // 28 characters
//
// After Finish further Process calls are ignored and Finish returns the same result.
//
// Threads: no shared state; any thread may use its own values.
#include "Tolva/Independent/Core/Tolva_Cipher.h"

class Tolva_Encrypt::SHA1
{
public:
    class Result
    {
    public:
        static constexpr unsigned int kSize = 20;

        unsigned char const* GetUChar() const { return m_acDigest; }
        // Standard Base64 with '=' fill: 28 characters and a terminator, so
        // size must be at least 29 (otherwise only the terminator is written).
        void GetBase64(char* text, unsigned int size) const;
        // Case-sensitive comparison of the Base64 form with text.
        bool CompareBase64(char const* text) const;

    private:
        friend class SHA1;
        unsigned char m_acDigest[kSize] = {};   // big-endian state words
    };

    SHA1();

    void Process(void const* data, unsigned int size);
    Result const& Finish();
    Result const& GetResult() const { return m_xResult; }

private:
    void Compress(unsigned char const* block);

    unsigned long long m_uLengthBits = 0;
    unsigned int m_uBuffered = 0;
    unsigned char m_acBlock[64] = {};
    unsigned int m_auState[5];
    Result m_xResult;
    bool m_bFinished = false;
};
