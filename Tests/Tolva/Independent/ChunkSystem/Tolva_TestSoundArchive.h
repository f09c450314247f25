#pragma once
// Test support for the sound chunks: a fixture with resource banks, the
// audio systems (mixer, phonons, event store) and every sound chunk handler,
// which loads an archive a writer gives through the chunk loader.
//
// Threads: the test's thread.
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Systems_Manager.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <functional>

namespace Tolva_TestSoundArchive
{
class Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Audio_Systems_Manager::Initialise();
        Tolva_Chunk_ReverbPresets::RegisterHandlers();
    }
    void TearDown() override
    {
        Tolva_Audio_Systems_Manager::Shutdown();
        Tolva_Resource_System::DestroyAllResourceBanks();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("sound.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("sound.tlx");
    }

    Tolva_TestContentRoots m_xRoots;
};
} // namespace Tolva_TestSoundArchive
