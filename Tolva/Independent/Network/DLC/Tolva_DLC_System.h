#pragma once
// Tolva_DLC_System: the front for downloadable content: a table of the files
// that downloaded packages supply (filled by the platform; empty on this
// one), loading content archives found under "DLCData\", a registry of the
// asset types content may carry, and the content units (retail units) read
// from archives.
//
// Threads: the file table is read from the loader and streaming threads
// (Find under the table's own protocol) while the main thread clears or
// refills it; everything else runs on the main thread.

#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_String.h"

class Tolva_Chunk_Stream;

// One downloaded file; the platform part may add to it.
struct Tolva_DLC_DownloadedFileData
{
    uint32_t uUsageRestrictions = 0;
};

class Tolva_DLC_System
{
public:
    static void Initialise();
    static void Shutdown();
    static void UpdateDownloadedFiles();
    static bool IsUpdatingDownloadedFiles() { return Platform_IsUpdatingDownloadedFiles(); }
    static bool IsNewContentAvailable() { return Platform_IsNewContentAvailable(); }

    // One leading slash or backslash is skipped.
    static bool IsDownloadedFile(char const* szPath);
    static bool IsDownloadedFile(unsigned int uHash);
    static Tolva_DLC_DownloadedFileData* GetDownloadedFileData(char const* szPath);
    static uint32_t GetUsageRestrictions(char const* szPath);
    static void ClearDownloadedFileData();

    static void LoadDLCResources();
    static void LoadDLCMetaData();
    static void DestroyDLCMetaData();

    static Tolva_HashTable<Tolva_DLC_DownloadedFileData> s_xDLCFiles;

    // Platform half.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_UpdateDownloadedFiles(Tolva_HashTable<Tolva_DLC_DownloadedFileData>& rxFiles);
    static bool Platform_IsUpdatingDownloadedFiles();
    static bool Platform_IsNewContentAvailable();
    static void Platform_ClearDownloadedFileData();
    // The game's asset types.
    static void Project_InitialiseAssetTypes();
    // Game hook: records a resource hash in the list of the downloadable
    // file registered last (nothing when there is none). Called while a
    // downloadable archive's extra blueprints are read.
    static void Project_AddResourceHashToLastFile(unsigned int uResourceHash);
};

// An asset type content may carry: a name and what to do when content metadata goes.
class Tolva_DLC_Asset_TypeInfo
{
public:
    // Copies name and callback to the front of the list.
    Tolva_DLC_Asset_TypeInfo(char const* szName, Tolva_Callback_Base<void> const& xCallback);
    Tolva_String const& GetName() const { return m_xName; }
    void RunCallback() const { m_xCallback.Execute(); }
    Tolva_DLC_Asset_TypeInfo* GetNext() const { return m_pxNext; }

    static Tolva_DLC_Asset_TypeInfo* s_xDLCAssetTypeInfoList;

private:
    Tolva_String m_xName;
    Tolva_Callback_Wrapper<void> m_xCallback;
    Tolva_DLC_Asset_TypeInfo* m_pxNext = nullptr;
};

// Something with a localised name: a string hash on a text page (0: any page).
class Tolva_DLC_NamedObject
{
public:
    virtual ~Tolva_DLC_NamedObject() = default;
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // The localised name; null when no loaded page holds it.
    wchar_t const* GetUserFriendlyName() const;

    unsigned int m_uStringHash = 0;
    unsigned int m_uPageHash = 0;
};

// A content unit: a named object with the blueprint that describes it.
class Tolva_DLC_RetailUnit : public Tolva_DLC_NamedObject
{
public:
    ~Tolva_DLC_RetailUnit() override;
    // Version word (unused), string hash, page hash, blueprint hash.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;

    // False for null or a blueprint hash already listed (the caller deletes the unit).
    static bool AddRetailUnitToList(Tolva_DLC_RetailUnit* pxUnit);
    static Tolva_DLC_RetailUnit* GetRetailUnitByHash(unsigned int uBlueprintHash);
    static void PostLoadInitialise();
    static void DestroyDLCRetailUnits();
    static unsigned int GetNumRetailUnits();

    unsigned int m_uBlueprintHash = 0;
};
