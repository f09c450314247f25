/*
 * Holds the shared set of blackboard templates, keyed by hash, and makes instances by copying
 * them. Templates are created empty from two names or read from a stream; the table stores plain
 * pointers, which are deleted here. The template table is static and separate from the single
 * system object, whose life runs from Initialise to Shutdown. Import and export carry the whole
 * set as a version, a count and one blackboard record per template.
 */
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"

#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

Tolva_Blackboard_System* Tolva_Blackboard_System::s_pxInstance = nullptr;
Tolva_HashTable<Tolva_Blackboard> Tolva_Blackboard_System::s_xBlackboardTemplateTree(
    Tolva_Blackboard_System::kuTemplateTableCapacity);

void Tolva_Blackboard_System::Initialise()
{
    // A repeated call keeps the existing system. After a failed one the pointer is still null, so
    // a later call tries again.
    if (s_pxInstance)
        return;
    // The project's own system comes first; the plain one is used when this yields null.
    s_pxInstance = Project_CreateBlackboardSystem();
    if (!s_pxInstance)
        s_pxInstance = new (std::nothrow) Tolva_Blackboard_System();
    if (s_pxInstance)
        s_pxInstance->InitialiseThis();
}

void Tolva_Blackboard_System::Reset()
{
    if (s_pxInstance)
        s_pxInstance->ResetThis();
}

void Tolva_Blackboard_System::Shutdown()
{
    if (!s_pxInstance)
        return;
    // Runs while s_pxInstance is still set, so code called from it can still reach the system.
    s_pxInstance->ShutdownThis();
    delete s_pxInstance;
    s_pxInstance = nullptr;
}

void Tolva_Blackboard_System::DestroyAllTemplates()
{
    {
        // Destroyed while counted as a reader, then the table is emptied exclusively.
        Tolva_HashTable_ConstIt<Tolva_Blackboard> xIt(s_xBlackboardTemplateTree);
        for (; xIt.IsValid(); xIt.Next())
            delete xIt.GetCurrent();
    }
    // The block above has ended the iterator and its reader count; still held, it would stand in
    // the way of exclusive access.
    s_xBlackboardTemplateTree.AcquireExclusive();
    s_xBlackboardTemplateTree.Internal_Reset();
    s_xBlackboardTemplateTree.ReleaseExclusive();
}

void Tolva_Blackboard_System::ResetThis() { DestroyAllTemplates(); }

unsigned int Tolva_Blackboard_System::GetBBTemplateHashId(char const* szFirstName, char const* szSecondName)
{
    // Hashes the first name, a dot and the second name without building a string. The dot keeps
    // "ab" + "c" apart from "a" + "bc".
    return Tolva_ConcatenateHashID(Tolva_ConcatenateHashID(Tolva_GetHashID(szFirstName), '.'), szSecondName);
}

unsigned int Tolva_Blackboard_System::CreateBBTemplate(char const* szFirstName, char const* szSecondName)
{
    unsigned int const uHash = GetBBTemplateHashId(szFirstName, szSecondName);
    // 0 means nothing was created; the template already there is left untouched.
    if (GetBBTemplate(uHash))
        return 0;
    Tolva_Blackboard* pxTemplate = new (std::nothrow) Tolva_Blackboard();
    if (!pxTemplate)
        return 0;
    // Done before the insertion, so that a lookup never finds a template without its identity.
    pxTemplate->SetIdentity(uHash, szFirstName, szSecondName);
    // Until this succeeds the template belongs to this method, which must delete it on failure.
    if (!s_xBlackboardTemplateTree.Insert(uHash, pxTemplate))
    {
        delete pxTemplate;
        return 0;
    }
    return uHash;
}

// Instances are separate copies and outlive their template. Deleting null does nothing.
void Tolva_Blackboard_System::DestroyBBTemplate(unsigned int uHash) { delete s_xBlackboardTemplateTree.Erase(uHash); }

Tolva_Blackboard* Tolva_Blackboard_System::CreateBBInstance(unsigned int uHash)
{
    Tolva_Blackboard const* pxTemplate = GetBBTemplate(uHash);
    if (!pxTemplate)
        return nullptr;
    Tolva_Blackboard* pxInstance = new (std::nothrow) Tolva_Blackboard();
    // The new instance is empty, so the merging assignment holds nothing back. The caller owns the
    // result, as no table records it.
    if (pxInstance)
        *pxInstance = *pxTemplate;
    return pxInstance;
}

Tolva_Blackboard* Tolva_Blackboard_System::AddBBTemplateFromStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Blackboard* pxNew = new (std::nothrow) Tolva_Blackboard();
    if (!pxNew)
        return nullptr;
    if (!pxNew->ReadFromChunkStream(rxStream))
    {
        // A damaged record leaves the stream out of step: whoever reads a
        // list of records must stop here.
        delete pxNew;
        return nullptr;
    }
    // The key is the hash stored in the record, not one recomputed from its names.
    if (s_xBlackboardTemplateTree.Insert(pxNew->GetHashID(), pxNew))
        return pxNew;
    // The first template of a hash stays.
    unsigned int const uHash = pxNew->GetHashID();
    delete pxNew;
    // Returning the earlier template lets an import go on past a duplicate, since only null stops
    // it.
    return GetBBTemplate(uHash);
}

bool Tolva_Blackboard_System::ImportFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xReader(rxStream);
    unsigned int uVersion = 0;
    int iCount = 0;
    // The count is read only after the version matches. uVersion starts at 0, so the message shows
    // 0 if even that word is missing.
    if (!xReader.Read(uVersion) || uVersion != kuImportVersion || !xReader.Read(iCount))
    {
        Tolva_CommandConsole::Printf("Blackboard templates: import record cut short or of unknown version %u",
                                     uVersion);
        return false;
    }
    bool bResult = true;
    for (int i = 0; i < iCount; ++i)
    {
        // Templates added before a failing record stay in the table. With a count of 0 or less the
        // loop is skipped and the import succeeds.
        bResult = AddBBTemplateFromStream(rxStream) != nullptr;
        if (!bResult)
            break;
    }
    return bResult;
}

void Tolva_Blackboard_System::ExportToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // Created before the count is taken, so the table is held as read from there to the last
    // record; an import expects exactly that many.
    Tolva_HashTable_ConstIt<Tolva_Blackboard> xIt(s_xBlackboardTemplateTree);
    rxStream << kuImportVersion << static_cast<int>(s_xBlackboardTemplateTree.GetNumEntries());
    for (; xIt.IsValid(); xIt.Next())
        xIt.GetCurrent()->WriteToChunkStream(rxStream);
}
