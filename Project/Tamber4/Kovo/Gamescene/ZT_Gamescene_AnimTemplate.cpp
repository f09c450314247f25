/*
 * Reads the game's gamescene template record, bare or wrapped in a game version word and a
 * trailing stow byte, and makes templates by type.
 */
#include "Project/Tamber4/Kovo/Gamescene/ZT_Gamescene_AnimTemplate.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

bool ZT_Gamescene_AnimTemplate::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uOldEntryType)
{
    // Peeking leaves the word in place, so the framework's reader still finds its own version. A
    // negative word becomes a huge unsigned value and takes the game path.
    unsigned int const uFirst = static_cast<unsigned int>(rxStream.PeekInt());
    if (uFirst <= kuMaxFrameworkVersion)
        return Kovo_Gamescene_AnimTemplate::ReadFromChunkStream(rxStream, uOldEntryType);
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion) || uVersion != kuGameVersion)
    {
        Tolva_CommandConsole::Printf("Gamescene template: record version %u is not the game's %u; not read", uVersion, kuGameVersion);
        return false;
    }
    if (!Kovo_Gamescene_AnimTemplate::ReadFromChunkStream(rxStream, uOldEntryType))
        return false;
    Tolva_RecordReader xTail(rxStream);
    bool bStow = true;
    if (!xTail.ReadBool(bStow))
    {
        Tolva_CommandConsole::Printf("Gamescene template %08X: its stow switch is missing", GetID());
        return false;
    }
    // Set once the whole record has been read, so a refused one leaves the switch as it was.
    m_bStowWeapon = bStow;
    return true;
}

Kovo_Gamescene_AnimTemplate* ZT_Gamescene_AnimTemplate_System::CreateAnimTemplate(unsigned int uType)
{
    if (uType == Kovo_Gamescene_AnimTemplate::kuTypeFidget)
        return new (std::nothrow) Kovo_Gamescene_FidgetAnimTemplate();
    return new (std::nothrow) ZT_Gamescene_AnimTemplate();
}
