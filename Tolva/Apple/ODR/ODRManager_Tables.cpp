// The tag tables of the on-demand packs: for each asset type, the bytes each
// tag downloads and the files (relative to the cache root) it delivers. They
// must match the packs the application is built with, tag for tag and file
// for file; the file lists keep the order in which the manager checks and
// copies them.
#include "Tolva/Apple/ODR/ODRManager.h"

#include <initializer_list>

namespace ODRManager_Tables_Local
{
namespace
{
// Builds, for each asset type, a pair of tables keyed by tag: one gives the download size, the
// other the list of delivered files. Small helpers expand a level, a blob series, a set of movies
// or the sounds into file names, and the Build functions combine them with the sizes. The results
// go into constant static members of ODRManager, which GetResourceGroups and GetResources hand out
// by asset type. The order of the language codes matters, because some loops address them by
// position.
constexpr char const* kaszAllLanguages[] = {"am", "cs", "ct", "en", "fr", "ge", "it", "jp", "pl", "po", "ru", "sp"};
// "en" must stay first: MovieFiles with bEnglishOnly takes the first entry and stops.
constexpr char const* kaszMovieLanguages[] = {"en", "fr", "ge", "it", "po", "ru", "sp"};

// Collects both tables together, so that a tag with a size has its file list under the same name.
struct TableSet
{
    ODRManager::GroupTable xGroups;
    ODRManager::ResourceTable xResources;

    void Add(char const* szTag, uint32_t uSize, std::vector<std::string> axFiles)
    {
        xGroups.emplace(szTag, uSize);
        xResources.emplace(szTag, std::move(axFiles));
    }
};

// The 44 files of a level stem. Two stems list their .pc before their .mimg;
// the front-end scene leaves out .mimg, the entity data and the entity header.
void AddLevelStem(std::vector<std::string>& axFiles, std::string const& szStem, char const* szEntData,
                  bool bPcFirst = false, bool bFrontEnd = false)
{
    // The front-end scene gets 41 files instead of 44. Its caller passes a null szEntData, which
    // is only touched when bFrontEnd is false; other callers must pass a real suffix.
    if (!bFrontEnd)
    {
        if (bPcFirst)
            axFiles.push_back(szStem + ".pc");
        axFiles.push_back(szStem + ".mimg");
        if (!bPcFirst)
            axFiles.push_back(szStem + ".pc");
    }
    else
    {
        axFiles.push_back(szStem + ".pc");
    }
    // The language files are split in two runs, positions 0 to 3 and 4 to 11, because the entity
    // files stand between "en" and "fr" in the list.
    for (int i = 0; i < 4; ++i)   // am, cs, ct, en
        axFiles.push_back(szStem + ".pc_" + kaszAllLanguages[i]);
    if (!bFrontEnd)
    {
        axFiles.push_back(szStem + szEntData);
        axFiles.push_back(szStem + ".pc_entheader");
    }
    for (int i = 4; i < 12; ++i)  // fr to sp
        axFiles.push_back(szStem + ".pc_" + kaszAllLanguages[i]);
    axFiles.push_back(szStem + ".pc_textures");
    // Stops before position 11, "sp", whose file is added by hand after the shared one to keep the
    // order.
    for (int i = 0; i < 11; ++i)  // am to ru
        axFiles.push_back(szStem + ".pc_wav_" + kaszAllLanguages[i]);
    axFiles.push_back(szStem + ".pc_wav_shared");
    axFiles.push_back(szStem + ".pc_wav_sp");
    axFiles.push_back(szStem + ".tts");
    axFiles.push_back(szStem + ".pc.ios.sounds");
    for (char const* szLanguage : kaszAllLanguages)
        axFiles.push_back(szStem + ".pc_wav_" + szLanguage + ".ios.sounds");
}

// The name of a stem within its level directory and the suffix of its entity data, which differs
// from level to level, such as ".pc_entdata" or ".pc_entdata_5".
struct Stem
{
    char const* szName;
    char const* szEntData;
};

// A level tag: the level directory's own file, then each stem's files.
std::vector<std::string> LevelFiles(std::string const& szDirectory, std::initializer_list<Stem> axStems)
{
    // The last part of the directory names the level: "envs/mp/village" gives "village" and the
    // file "envs/mp/village/village.pc". Without a slash, npos + 1 wraps to 0 and the whole text
    // is used.
    size_t const uSlash = szDirectory.rfind('/');
    std::string const szLevel = szDirectory.substr(uSlash + 1);
    std::vector<std::string> axFiles;
    axFiles.push_back(szDirectory + "/" + szLevel + ".pc");
    for (Stem const& xStem : axStems)
    {
        std::string const szName = xStem.szName;
        // These two stems are recognised by name; a new stem that needs .pc first has to be added
        // here.
        bool const bPcFirst = szName == "sv05_marina" || szName == "sv04_dockyard";
        AddLevelStem(axFiles, szDirectory + "/" + szName, xStem.szEntData, bPcFirst);
    }
    return axFiles;
}

// The first blob has no number in its file name: index 0 of "varnok" gives
// "varnok_blob.pc_textures" and index 1 gives "varnok_blob1.pc_textures".
std::vector<std::string> BlobFiles(char const* szPrefix, unsigned uIndex)
{
    std::string szName = std::string(szPrefix) + "_blob";
    if (uIndex)
        szName += std::to_string(uIndex);
    return {szName + ".pc_textures"};
}

void AddBlobs(TableSet& xSet, char const* szPrefix, std::initializer_list<uint32_t> auSizes)
{
    unsigned uIndex = 0;
    for (uint32_t uSize : auSizes)
    {
        // Unlike the file, the tag is numbered from 0, as in "varnok_blob_0". The position of a
        // size in the list decides its tag, so inserting one in the middle renames those after it.
        std::string const szTag = std::string(szPrefix) + "_blob_" + std::to_string(uIndex);
        xSet.Add(szTag.c_str(), uSize, BlobFiles(szPrefix, uIndex));
        ++uIndex;
    }
}

// Movies, then each movie's audio tracks in the given languages.
std::vector<std::string> MovieFiles(std::initializer_list<char const*> aszMovies, bool bEnglishOnly)
{
    std::vector<std::string> axFiles;
    for (char const* szMovie : aszMovies)
        axFiles.push_back(std::string("fmv/") + szMovie + ".mp4");
    // All the videos come first, then the tracks movie by movie. One movie in all seven languages
    // gives 1 + 7 = 8 files; six movies in English only give 6 + 6 = 12.
    for (char const* szMovie : aszMovies)
        for (char const* szLanguage : kaszMovieLanguages)
        {
            axFiles.push_back(std::string("sounds/fmv/") + szLanguage + "/" + szMovie + ".caf");
            if (bEnglishOnly)
                break;
        }
    return axFiles;
}

// Gives 50 files: 10 + 11 + 11, then 9 codes for each of two suffixes. The code lists differ from
// one another (only the first has "en", and it lacks "cs" and "ct"), so they can't be replaced by
// kaszAllLanguages without naming other files.
std::vector<std::string> SoundFiles()
{
    std::vector<std::string> axFiles;
    for (char const* szCode : {"am", "en", "fr", "ge", "it", "jp", "pl", "po", "ru", "sp"})
        axFiles.push_back(std::string("sounds/gmsnd.tlx_") + szCode);
    for (char const* szCode : {"am", "cs", "ct", "fr", "ge", "it", "jp", "pl", "po", "ru", "sp"})
        axFiles.push_back(std::string("sounds/gmsnd.tlx_wav_") + szCode);
    for (char const* szCode : {"am", "cs", "ct", "fr", "ge", "it", "jp", "pl", "po", "ru", "sp"})
        axFiles.push_back(std::string("sounds/gmsndmeta.tlx_") + szCode);
    for (char const* szSuffix : {".ios.sounds", ".ios.streamsounds"})
        for (char const* szCode : {"am", "cs", "ct", "fr", "ge", "it", "jp", "ru", "sp"})
            axFiles.push_back(std::string("sounds/gmsnd.tlx_wav_") + szCode + szSuffix);
    return axFiles;
}

TableSet BuildInitialInstall()
{
    TableSet xSet;
    std::vector<std::string> axEnvs;
    // Three scenes share one tag: the front end with 41 files, then the two levels with 45 each
    // (the level's own file and 44 for its stem), 131 in all.
    AddLevelStem(axEnvs, "envs/3d_frontend/3d_frontend", nullptr, false, true);
    for (std::string const& szFile : LevelFiles("envs/shooting_range", {{"m00_shooting_range", ".pc_entdata"}}))
        axEnvs.push_back(szFile);
    for (std::string const& szFile : LevelFiles("envs/island", {{"m01_island", ".pc_entdata_5"}}))
        axEnvs.push_back(szFile);
    xSet.Add("initial_install_envs", 396354621u, std::move(axEnvs));
    // Eight sizes give the tags "initial_install_blob_0" to "initial_install_blob_7".
    AddBlobs(xSet, "initial_install",
             {126767998u, 123510018u, 125696591u, 125902886u, 126009059u, 127674562u, 125577465u, 55430301u});
    xSet.Add("sounds", 388164458u, SoundFiles());
    xSet.Add("initial_fmv", 24541215u, MovieFiles({"intro"}, false));
    return xSet;
}

TableSet BuildVarnok()
{
    TableSet xSet;
    xSet.Add("varnok_outpost", 311697631u,
             LevelFiles("envs/varnok_outpost", {{"m10_varnok_outpost", ".pc_entdata_4"}}));
    AddBlobs(xSet, "varnok", {127439383u, 126221277u, 126487279u, 48860167u});
    xSet.Add("varnok_fmv", 23894377u, MovieFiles({"varnok"}, false));
    return xSet;
}

TableSet BuildSkarn()
{
    TableSet xSet;
    xSet.Add("skarn_harbour", 299485239u, LevelFiles("envs/skarn_harbour", {{"m11_skarn_harbour", ".pc_entdata_4"}}));
    xSet.Add("skarn_refinery", 311097684u,
             LevelFiles("envs/skarn_refinery", {{"m12_skarn_refinery", ".pc_entdata_2"}}));
    xSet.Add("skarn_citadel", 321856118u, LevelFiles("envs/skarn_citadel", {{"m13_skarn_citadel", ".pc_entdata_2"}}));
    // The blobs and movies of this asset type use the prefix "dlc", not the name of the asset, in
    // both tags and files.
    AddBlobs(xSet, "dlc",
             {125538625u, 118341135u, 122841606u, 126049851u, 125606141u, 125980060u, 127706175u, 52087604u});
    xSet.Add("dlc_fmv", 95533288u,
             MovieFiles({"m11_intro", "m11_outro", "m12_intro", "m12_outro", "m13_intro", "m13_outro"}, true));
    return xSet;
}

TableSet BuildCampaign()
{
    TableSet xSet;
    // Two stems under one tag: the level's own file and 2 × 44 make 89 files.
    xSet.Add("marina", 406430911u,
             LevelFiles("envs/marina", {{"m02_marina", ".pc_entdata_5"}, {"sv05_marina", ".pc_entdata"}}));
    xSet.Add("viaduct", 235118257u, LevelFiles("envs/viaduct", {{"m03_viaduct", ".pc_entdata_5"}}));
    xSet.Add("dockyard", 389427406u,
             LevelFiles("envs/dockyard", {{"m04_dockyard", ".pc_entdata_5"}, {"sv04_dockyard", ".pc_entdata"}}));
    xSet.Add("monte_cassino", 252020390u,
             LevelFiles("envs/monte_cassino", {{"m05_monte_cassino", ".pc_entdata_5"}}));
    xSet.Add("coastal_facility", 264478365u,
             LevelFiles("envs/coastal_facility", {{"m06_coastal_facility", ".pc_entdata_5"}}));
    xSet.Add("forest", 218458427u, LevelFiles("envs/forest", {{"m07_forest", ".pc_entdata_5"}}));
    xSet.Add("fortress", 256765227u, LevelFiles("envs/fortress", {{"m08_fortress", ".pc_entdata_5"}}));
    xSet.Add("epilogue", 63576267u, LevelFiles("envs/epilogue", {{"m09_epilogue", ".pc_entdata"}}));
    // The levels under "envs/mp" have a stem named differently from their directory, so it can't
    // be derived from the path and is given in full.
    xSet.Add("village", 151917220u, LevelFiles("envs/mp/village", {{"sv01_village", ".pc_entdata"}}));
    xSet.Add("urban", 117693365u, LevelFiles("envs/mp/urban", {{"sv03_urban", ".pc_entdata"}}));
    xSet.Add("snow_cassino", 157523728u, LevelFiles("envs/mp/snow_cassino", {{"sv06_snow_cassino", ".pc_entdata"}}));
    xSet.Add("facility", 125271984u, LevelFiles("envs/mp/facility", {{"sv07_facility", ".pc_entdata"}}));
    AddBlobs(xSet, "campaign", {126596138u, 125630648u, 125803856u, 125830120u, 53182760u});
    xSet.Add("campaign_fmv", 133744470u,
             MovieFiles({"level_2", "level_5", "level_6", "level_8", "epilogue"}, false));
    return xSet;
}

} // namespace
} // namespace ODRManager_Tables_Local

// Built once, at program start, before any engine code runs.
ODRManager::GroupTable const ODRManager::s_xInitialResourceGroups = ODRManager_Tables_Local::BuildInitialInstall().xGroups;
// Each Build function runs twice, once for each table, and one half of the result is kept. Both
// runs agree because they depend on nothing but constants in this file. Static objects in other
// source files must not use these tables in their own initialisation, since the order between
// source files isn't fixed.
ODRManager::ResourceTable const ODRManager::s_xInitialResources = ODRManager_Tables_Local::BuildInitialInstall().xResources;
ODRManager::GroupTable const ODRManager::s_xVarnokResourceGroups = ODRManager_Tables_Local::BuildVarnok().xGroups;
ODRManager::ResourceTable const ODRManager::s_xVarnokResources = ODRManager_Tables_Local::BuildVarnok().xResources;
ODRManager::GroupTable const ODRManager::s_xSkarnResourceGroups = ODRManager_Tables_Local::BuildSkarn().xGroups;
ODRManager::ResourceTable const ODRManager::s_xSkarnResources = ODRManager_Tables_Local::BuildSkarn().xResources;
ODRManager::GroupTable const ODRManager::s_xCampaignResourceGroups = ODRManager_Tables_Local::BuildCampaign().xGroups;
ODRManager::ResourceTable const ODRManager::s_xCampaignResources = ODRManager_Tables_Local::BuildCampaign().xResources;

// An asset type not named here gets the campaign tables, so an unknown value isn't reported. The
// reference is to a static table and stays valid while the program runs.
ODRManager::GroupTable const& ODRManager::GetResourceGroups(uint32_t eTable)
{
    switch (eTable)
    {
    case RESOURCE_ASSET_INITIAL_INSTALL: return s_xInitialResourceGroups;
    case RESOURCE_ASSET_VARNOK: return s_xVarnokResourceGroups;
    case RESOURCE_ASSET_SKARN: return s_xSkarnResourceGroups;
    default: return s_xCampaignResourceGroups;
    }
}

// The cases must pair up with those of GetResourceGroups; otherwise a tag found in one table would
// be missing from the other.
ODRManager::ResourceTable const& ODRManager::GetResources(uint32_t eTable)
{
    switch (eTable)
    {
    case RESOURCE_ASSET_INITIAL_INSTALL: return s_xInitialResources;
    case RESOURCE_ASSET_VARNOK: return s_xVarnokResources;
    case RESOURCE_ASSET_SKARN: return s_xSkarnResources;
    default: return s_xCampaignResources;
    }
}
