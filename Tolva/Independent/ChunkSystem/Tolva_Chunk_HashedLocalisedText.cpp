/*
 * Loads a page of localised strings from a chunk into Tolva_HashedLocalisedText, and writes such
 * chunks. ProcessStream does the work for both entry points: it settles the page hash, data size
 * and language for the chunk's version, turns away pages that are not wanted, then fills one page
 * object and stores it after the last read has succeeded. The string count comes from the chunk
 * header, not from the stream.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <memory>

bool Tolva_Chunk_HashedLocalisedText::s_bReload = false;

void Tolva_Chunk_HashedLocalisedText::SetAllowReload(bool bReload)
{
    // A load reads the flag twice, to skip a known page and again for StorePage, so it may not
    // change while one is running.
    if (Tolva_AsyncLoader::GetState() == Tolva_AsyncLoader::STATE_IDLE)
        s_bReload = bReload;
}

bool Tolva_Chunk_HashedLocalisedText::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return ProcessStream(rxHeader, xStream);
}

bool Tolva_Chunk_HashedLocalisedText::ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    int const iVersion = rxHeader.m_iVersion;
    unsigned int const uCount = rxHeader.m_auExtraWords[0];
    if (iVersion < 0 || iVersion > kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"HTXT\": version %d is not read (0 to %d)", iVersion, kiVersion);
        return false;
    }
    if (!uCount)
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uPageHash = kuVersion0PageHash;
    unsigned int uDataSize = 0;
    unsigned int uLanguage = Tolva_LocalisedText::GetCurrentLanguage();
    if (iVersion >= 1)
        xIn.Read(uPageHash) && xIn.Read(uDataSize);
    else
    {
        // Version 0 states no data size, so it is what remains after the fixed parts: 120 bytes
        // with 3 strings leave 120 - 44 = 76. The sum is 64-bit because a damaged count times 8
        // could wrap in 32.
        unsigned long long const uFixed = 20ull + 8ull * uCount;
        uDataSize = rxHeader.m_uSize > uFixed ? static_cast<unsigned int>(rxHeader.m_uSize - uFixed) : 0;
    }
    if (iVersion >= 3)
        xIn.Read(uLanguage);
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Chunk \"HTXT\": cut short in its page header");
        return false;
    }
    if (uLanguage != Tolva_LocalisedText::GetCurrentLanguage())
        return false;
    if (!s_bReload && Tolva_HashedLocalisedText::GetPage(uPageHash))
        return false;
    // Each string takes at least its two words and one character; the data
    // size can be no larger than what the chunk still holds.
    if (!xIn.HasRoomFor(uCount, 10) || !xIn.HasRoomFor(uDataSize, 1))
    {
        Tolva_CommandConsole::Printf("Chunk \"HTXT\": page %08X claims %u strings (%u bytes) that the chunk cannot hold",
                                     uPageHash, uCount, uDataSize);
        return false;
    }

    // The page is sized in 16-bit units, so 76 bytes of data give room for 38 characters,
    // terminators included.
    std::unique_ptr<Tolva_HashedLocalisedText_Page> pxPage(
        new (std::nothrow) Tolva_HashedLocalisedText_Page(static_cast<int>(uCount), uDataSize / 2));
    if (!pxPage || !pxPage->IsValid())
    {
        Tolva_CommandConsole::Printf("Chunk \"HTXT\": no memory for page %08X", uPageHash);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0, uLength = 0;
        // A length of zero is damage, as the terminator is counted.
        if (!xIn.Read(uHash) || !xIn.Read(uLength) || !uLength || !xIn.HasRoomFor(uLength, 2))
        {
            Tolva_CommandConsole::Printf("Chunk \"HTXT\": page %08X is damaged at string %u", uPageHash, u);
            return false;
        }
        // The strings must fit the storage the chunk announced.
        wchar_t* pwcText = pxPage->AllocateChars(uLength);
        if (!pwcText)
        {
            Tolva_CommandConsole::Printf("Chunk \"HTXT\": page %08X: strings overflow its stated %u bytes", uPageHash,
                                         uDataSize);
            return false;
        }
        for (unsigned int c = 0; c < uLength; ++c)
        {
            // wchar_t is wider than two bytes on some platforms, so the units are read one at a
            // time. A failed read shows at the IsOk test after the loop.
            unsigned short usUnit = 0;
            xIn.Read(usUnit);
            pwcText[c] = static_cast<wchar_t>(usUnit);
        }
        // Closes the string even if the chunk's last unit is not zero.
        pwcText[uLength - 1] = 0;
        pxPage->AddString(uHash, pwcText);
    }
    if (iVersion >= 2)
        xIn.SkipString();
    if (iVersion >= 1)
    {
        unsigned int uTrailing = 0;
        if (xIn.Read(uTrailing))
            xIn.Skip(uTrailing);
    }
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Chunk \"HTXT\": page %08X is cut short", uPageHash);
        return false;
    }
    // Ownership passes to StorePage here, whatever it answers.
    return Tolva_HashedLocalisedText::StorePage(uPageHash, pxPage.release(), s_bReload);
}

void Tolva_Chunk_HashedLocalisedText::Create(Tolva_Chunk_Stream& rxStream, unsigned int uPageHash, unsigned int uLanguage,
                                             char const* szPageName, std::vector<String> const& axStrings)
{
    unsigned int uDataSize = 0;
    for (String const& rxString : axStrings)
    {
        unsigned int uLength = 0;
        while (rxString.m_pwcText[uLength])
            ++uLength;
        // Counts the terminator: "ab" adds 6 bytes.
        uDataSize += (uLength + 1) * 2;
    }
    rxStream.WriteChunk_Start(static_cast<int>(kuChunkID), kiVersion, 0);
    // The count follows the common header at once, where Process finds it as the first extra word.
    rxStream << static_cast<unsigned int>(axStrings.size());
    rxStream << uPageHash << uDataSize << uLanguage;
    for (String const& rxString : axStrings)
    {
        unsigned int uLength = 0;
        while (rxString.m_pwcText[uLength])
            ++uLength;
        rxStream << rxString.m_uHash << uLength + 1;
        for (unsigned int c = 0; c <= uLength; ++c)
            rxStream << static_cast<unsigned short>(rxString.m_pwcText[c]);
    }
    rxStream << szPageName;
    rxStream << 0u;
    rxStream.WriteChunk_End();
}
