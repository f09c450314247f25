// tamber4 on copies of the sample level with one piece of the characters'
// data damaged in the built archive: the last patrol tree and the second
// gamescene node's tree cut short, a clip of an unknown version, the layer
// graph and the waypoint graph with counts past their chunk's bytes, the
// kit's collection of an unknown version and its helmet part cut short.
// Each reader refuses its piece with a console line, every character that
// needed the piece is not placed (a line each), the others spawn and walk,
// and the run ends as every run does. Without the waypoint graph every
// character is placed and stands: its searches fail, and the tree goes on.
#include "Tests/Program/Tolva_Program_Tamber4Lines.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_samples.h"
#include "Tools/ContentBuilder/tamber4_sample_level_figures.h"
#include "Tools/ContentBuilder/tamber4_spawn_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tolva_Program_DamagedLevel_Test_Local
{
namespace C = Tamber4_CharacterSamples;
namespace G = Tamber4_GamesceneSamples;
constexpr unsigned int kuFrames = 90;

enum class DamageKind
{
    CutShort,      // the chunk loses its last uValue bytes (its size word follows)
    CountPastEnd,  // the payload word at byte uAt becomes uValue
    BadVersion,    // the header's version word becomes uValue
};

struct DamageCase
{
    char const* pszName;
    char acChunk[5];
    unsigned int uNth;            // which chunk of that identifier, in file order
    unsigned int uClassification; // the first payload word it must have (~0u: any)
    DamageKind eKind;
    unsigned int uAt;
    unsigned int uValue;
    char const* pszRefusal;       // the reader's line
    char const* pszNotPlaced;     // what each refused character's line says ("": none refused)
    std::set<unsigned int> xNotPlaced;
};

std::set<unsigned int> AllCharacters()
{
    std::set<unsigned int> xGuids;
    for (unsigned int u = 0; u < C::kuCharacters; ++u)
        xGuids.insert(C::kuFirstCharacterGuid + u);
    return xGuids;
}

// The clip, the layer graph and the kit are shared by all eight characters;
// the patrol trees are one per character, and only the last one's record is
// cut (a tree cut short keeps the trees before it).
std::vector<DamageCase> const& Cases()
{
    static std::vector<DamageCase> const s_xCases = {
        {"tree", "KVBT", 0, ~0u, DamageKind::CutShort, 0, 24, "Chunk \"KVBT\": tree 7 of 8 does not read",
         "its brain runs tree ", {C::kuFirstCharacterGuid + C::kuCharacters - 1}},
        // The second gamescene node's tree: only that node's actor needs it.
        {"nodetree", "KVBT", 1, ~0u, DamageKind::CutShort, 0, 24, "Chunk \"KVBT\": tree 1 of 2 does not read",
         ", whose tree ", {C::kuFirstCharacterGuid + G::kauActors[1]}},
        {"clip", "HCAN", 2, ~0u, DamageKind::BadVersion, 0, 99, "Chunk \"HCAN\": version 99 is not read", "its animation ",
         AllCharacters()},
        {"graph", "AALG", 0, ~0u, DamageKind::CountPastEnd, 4, 0x7FFFFFFFu, "Chunk \"AALG\": graph counts larger than the chunk",
         "its animation ", AllCharacters()},
        {"kit", "CONA", 1, 3u, DamageKind::BadVersion, 0, 0x00010001u, "Chunk \"CONA\": version word 0x00010001 not known; skipped",
         ", which is not loaded", AllCharacters()},
        {"kitpart", "CONA", 0, 1u, DamageKind::CutShort, 0, 12,
         "Chunk \"CONA\": definition of classification 1 cut short or damaged; skipped", ", whose part ", AllCharacters()},
        {"waypoints", "NAV1", 0, ~0u, DamageKind::CountPastEnd, 0, 0x7FFFFFFFu,
         "Chunk \"NAV1\" (version 20): the waypoint count cannot be right; the waypoints are unchanged", "", {}},
    };
    return s_xCases;
}

unsigned int ReadWord(std::vector<char> const& rxBytes, size_t uAt)
{
    unsigned int uWord = 0;
    std::memcpy(&uWord, rxBytes.data() + uAt, sizeof uWord);
    return uWord;
}

void WriteWord(std::vector<char>& rxBytes, size_t uAt, unsigned int uWord)
{
    std::memcpy(rxBytes.data() + uAt, &uWord, sizeof uWord);
}

// Damages the archive's bytes as the case says; false when its chunk is not
// where the case expects it.
bool Damage(std::vector<char>& rxBytes, DamageCase const& rxCase)
{
    constexpr size_t kuMagic = 8, kuHeader = 16;
    unsigned int uSeen = 0;
    for (size_t uAt = kuMagic; uAt + kuHeader <= rxBytes.size();)
    {
        unsigned int const uSize = ReadWord(rxBytes, uAt + 4);
        if (ReadWord(rxBytes, uAt) == 0 || uSize < kuHeader || uAt + uSize > rxBytes.size())
            return false;
        if (std::memcmp(rxBytes.data() + uAt, rxCase.acChunk, 4) == 0 && uSeen++ == rxCase.uNth)
        {
            if (uSize < kuHeader + 8 || (rxCase.uClassification != ~0u && ReadWord(rxBytes, uAt + kuHeader) != rxCase.uClassification))
                return false;
            switch (rxCase.eKind)
            {
            case DamageKind::CutShort:
                rxBytes.erase(rxBytes.begin() + static_cast<std::ptrdiff_t>(uAt + uSize - rxCase.uValue),
                              rxBytes.begin() + static_cast<std::ptrdiff_t>(uAt + uSize));
                WriteWord(rxBytes, uAt + 4, uSize - rxCase.uValue);
                break;
            case DamageKind::CountPastEnd:
                WriteWord(rxBytes, uAt + kuHeader + rxCase.uAt, rxCase.uValue);
                break;
            case DamageKind::BadVersion:
                WriteWord(rxBytes, uAt + 8, rxCase.uValue);
                break;
            }
            return true;
        }
        uAt += uSize;
    }
    return false;
}

struct BrainSample
{
    float fX = 0.0f, fZ = 0.0f;
};

struct DamagedRun
{
    bool bMade = false;
    std::vector<std::string> axLines;
    std::vector<std::string> axWorldLines;   // the per-second lines
    std::map<unsigned int, std::string> xNotPlaced;   // character guid -> its line
    std::map<unsigned int, std::vector<BrainSample>> xBrains;
    std::string szLast;
    int iStatus = -1;
};

// A copy of the built content whose sample level carries the case's damage.
std::string MakeContent(DamageCase const& rxCase)
{
    namespace fs = std::filesystem;
    fs::path const xRoot = fs::path(TOLVA_TAMBER4_CONTENT).parent_path() / "program-test-damaged" / rxCase.pszName;
    std::error_code xError;
    fs::remove_all(xRoot, xError);
    fs::create_directories(xRoot, xError);
    fs::copy(TOLVA_TAMBER4_CONTENT, xRoot / "content", fs::copy_options::recursive | fs::copy_options::overwrite_existing, xError);
    if (xError)
        return {};
    fs::path const xLevel = xRoot / "content" / "samples" / "sample_level.tlx";
    std::vector<char> xBytes;
    {
        std::ifstream xIn(xLevel, std::ios::binary);
        xBytes.assign(std::istreambuf_iterator<char>(xIn), std::istreambuf_iterator<char>());
    }
    if (xBytes.empty() || !Damage(xBytes, rxCase))
        return {};
    std::ofstream xOut(xLevel, std::ios::binary | std::ios::trunc);
    xOut.write(xBytes.data(), static_cast<std::streamsize>(xBytes.size()));
    return xOut ? xRoot.string() : std::string();
}

FILE* StartProgram(std::string const& szRoot)
{
    std::string const szCommand = std::string("LC_ALL=C '") + TOLVA_TAMBER4_PROGRAM + "' --content '" + szRoot + "/content' --home '" +
                                  szRoot + "/home' --frames " + std::to_string(kuFrames) +
                                  " --hash-every 30 -- 'level=Samples\\sample_level.tlx' 2>&1";
    return popen(szCommand.c_str(), "r");
}

DamagedRun ReadProgram(FILE* pxPipe)
{
    DamagedRun xRun;
    std::string szLine;
    while (Tolva_Program_Tamber4Lines::ReadLine(pxPipe, szLine))
    {
        unsigned int uGuid = 0;
        BrainSample xAt;
        float fY = 0.0f;
        if (std::sscanf(szLine.c_str(), "World: brain %u at (%f, %f, %f)", &uGuid, &xAt.fX, &fY, &xAt.fZ) == 4)
        {
            if (Tamber4_CharacterSamples::IsCharacterGuid(uGuid))   // the actors' brains are not the characters'
                xRun.xBrains[uGuid].push_back(xAt);
        }
        else if (szLine.rfind("World: ", 0) == 0 && szLine.find(" brains ticked, ") != std::string::npos)
            xRun.axWorldLines.push_back(szLine);
        if (szLine.find("the object is not placed") != std::string::npos &&
            (std::sscanf(szLine.c_str(), "Physical object %u:", &uGuid) == 1 ||
             std::sscanf(szLine.c_str(), "Physics object %u:", &uGuid) == 1))
            xRun.xNotPlaced[uGuid] = szLine;
        xRun.axLines.push_back(szLine);
        if (!szLine.empty())
            xRun.szLast = szLine;
    }
    xRun.iStatus = pclose(pxPipe);
    Tolva_Program_Tamber4Lines::ReportFailedRun(xRun.iStatus, xRun.axLines);
    xRun.bMade = true;
    return xRun;
}

// The number after the text in a per-second line (~0u when it is not there).
unsigned int CountBefore(std::string const& rxLine, char const* pszText)
{
    size_t uAt = rxLine.find(pszText);
    if (uAt == std::string::npos)
        return ~0u;
    while (uAt > 0 && rxLine[uAt - 1] >= '0' && rxLine[uAt - 1] <= '9')
        --uAt;
    return static_cast<unsigned int>(std::strtoul(rxLine.c_str() + uAt, nullptr, 10));
}

class Tolva_Program_DamagedLevel : public testing::Test
{
protected:
    // The runs are shared by the tests and made side by side: each takes seconds.
    static void SetUpTestSuite()
    {
        std::vector<FILE*> xPipes;
        for (DamageCase const& rxCase : Cases())
        {
            std::string const szRoot = MakeContent(rxCase);
            xPipes.push_back(szRoot.empty() ? nullptr : StartProgram(szRoot));
        }
        s_xRuns.clear();
        for (FILE* pxPipe : xPipes)
            s_xRuns.push_back(pxPipe ? ReadProgram(pxPipe) : DamagedRun());
    }
    static inline std::vector<DamagedRun> s_xRuns;
};

TEST_F(Tolva_Program_DamagedLevel, EachRefusedPieceKeepsOutTheCharactersThatNeedItAndTheRunEnds)
{
    ASSERT_EQ(s_xRuns.size(), Cases().size());
    for (size_t u = 0; u < Cases().size(); ++u)
    {
        DamageCase const& rxCase = Cases()[u];
        DamagedRun const& rxRun = s_xRuns[u];
        SCOPED_TRACE(rxCase.pszName);
        ASSERT_TRUE(rxRun.bMade) << "the damaged copy was not made";
        EXPECT_EQ(rxRun.iStatus, 0);
        EXPECT_EQ(rxRun.szLast, "tamber4: ran " + std::to_string(kuFrames) + " frames");
        bool bRefused = false;
        for (std::string const& rxLine : rxRun.axLines)
            bRefused = bRefused || rxLine.rfind(rxCase.pszRefusal, 0) == 0;
        EXPECT_TRUE(bRefused) << rxCase.pszRefusal;
        // Exactly the characters that needed the piece, each named once with
        // what it lacks; nothing else in the level is refused.
        std::set<unsigned int> xNotPlaced;
        for (auto const& [uGuid, rxLine] : rxRun.xNotPlaced)
        {
            xNotPlaced.insert(uGuid);
            EXPECT_NE(rxLine.find(rxCase.pszNotPlaced), std::string::npos) << rxLine;
        }
        EXPECT_EQ(xNotPlaced, rxCase.xNotPlaced);
        // The level around them plays: the crates stand and fall beside
        // the placed characters' bodies, the player's actor, the
        // soldiers' server bodies and the pickups, and only the
        // placed characters', the switched-on soldiers', the spawn
        // manager's, both search lights' and the walking animal's brains
        // tick (each every frame of a second).
        ASSERT_FALSE(rxRun.axWorldLines.empty());
        unsigned int const uPlaced = C::kuCharacters - static_cast<unsigned int>(rxCase.xNotPlaced.size());
        namespace F = Tamber4_SampleLevelFigures;
        EXPECT_EQ(CountBefore(rxRun.axWorldLines[0], " brains ticked"), F::kuFramesPerWorldLine * (uPlaced + F::kuSoldiersOnAtStart + Tamber4_SpawnSamples::kuBrains +
                                                                                        F::kuRecordedObjectBrains))
            << rxRun.axWorldLines[0];
        EXPECT_EQ(CountBefore(rxRun.axWorldLines[0], " bodies awake") + CountBefore(rxRun.axWorldLines[0], " asleep"), F::kuCrates + uPlaced + F::kuPlayerActors + F::kuSoldierBodies +
                      F::kuPickupBodies + F::kuAnimalBodies + F::kuVehicleBodies)
            << rxRun.axWorldLines[0];
    }
}

TEST_F(Tolva_Program_DamagedLevel, TheOtherCharactersSpawnAndWalkTheirPaths)
{
    ASSERT_EQ(s_xRuns.size(), Cases().size());
    for (size_t u = 0; u < Cases().size(); ++u)
    {
        DamageCase const& rxCase = Cases()[u];
        DamagedRun const& rxRun = s_xRuns[u];
        if (std::strcmp(rxCase.acChunk, "NAV1") == 0)
            continue;
        SCOPED_TRACE(rxCase.pszName);
        for (unsigned int c = 0; c < C::kuCharacters; ++c)
        {
            unsigned int const uGuid = C::kuFirstCharacterGuid + c;
            auto const xAt = rxRun.xBrains.find(uGuid);
            if (rxCase.xNotPlaced.count(uGuid))
            {
                EXPECT_EQ(xAt, rxRun.xBrains.end()) << uGuid << " was not placed, yet its brain reports";
                continue;
            }
            ASSERT_NE(xAt, rxRun.xBrains.end()) << uGuid;
            ASSERT_GE(xAt->second.size(), 2u) << uGuid;
            BrainSample const& rxFirst = xAt->second.front();
            BrainSample const& rxLast = xAt->second.back();
            EXPECT_GT(std::hypot(rxLast.fX - rxFirst.fX, rxLast.fZ - rxFirst.fZ), 0.5f) << uGuid;
        }
        for (std::string const& rxLine : rxRun.axWorldLines)
            EXPECT_EQ(CountBefore(rxLine, " failed"), 0u) << rxLine;
    }
}

// The characters' records do not name the waypoint graph: they are placed,
// and their brains run. Every search finds no waypoint and fails, so each
// move fails at once and its tree goes round again; no character leaves its
// start.
TEST_F(Tolva_Program_DamagedLevel, WithoutTheWaypointGraphTheCharactersStandAndEverySearchFails)
{
    ASSERT_EQ(s_xRuns.size(), Cases().size());
    for (size_t u = 0; u < Cases().size(); ++u)
    {
        if (std::strcmp(Cases()[u].acChunk, "NAV1") != 0)
            continue;
        DamagedRun const& rxRun = s_xRuns[u];
        ASSERT_EQ(rxRun.xBrains.size(), C::kuCharacters);
        for (unsigned int c = 0; c < C::kuCharacters; ++c)
        {
            unsigned int const uStart = C::kaxPatrols[c].uStart;
            for (BrainSample const& rxAt : rxRun.xBrains.at(C::kuFirstCharacterGuid + c))
                EXPECT_LT(std::hypot(rxAt.fX - C::WaypointX(uStart), rxAt.fZ - C::WaypointZ(uStart)), 0.1f) << c;
        }
        ASSERT_FALSE(rxRun.axWorldLines.empty());
        for (std::string const& rxLine : rxRun.axWorldLines)
        {
            unsigned int const uDone = CountBefore(rxLine, " path searches done");
            EXPECT_GT(uDone, 0u) << rxLine;
            EXPECT_EQ(CountBefore(rxLine, " failed"), uDone) << rxLine;
        }
    }
}
} // namespace Tolva_Program_DamagedLevel_Test_Local
