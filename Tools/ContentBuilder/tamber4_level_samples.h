#pragma once
// The sample level (samples/sample_level.tlx below the content root), the
// archive tamber4 plays when started with the level argument naming it:
//
//   "PHEN"  a 40 x 40 floor on y = 0 (up is -y) and three 4 m walls along
//           its far and side edges, facing in; a 30-degree ramp by the
//           left wall and the low vault wall (tamber4_markup_samples.h)
//   "TXNM", "RSCF", "MRSP"  two textured materials, floor and crate
//   "RSCF"  the floor and walls as the environment renderer's strips, one
//           per 4 x 4 m tile, tinted (grey floor, bluer walls)
//   "STPS"  the player's start and camera: (0, -1.7, -14), looking down +z
//   "ENTI"  an objective marker above the pyramid (guid 5001) and a proxy
//           volume round the pyramid's foot (guid 5002)
//   "HSKN", "HSBB", "HSKE", "RSCF"  the crate model "sample_crate": one
//           bone, a unit box of the crate material (its collision box too)
//   "ENTI"  the crates as physics objects (class 7, guids 6000 on) showing
//           that model: a 10-layer square pyramid of 385 (bottom layer 10 x
//           10 centred at (0, y, 6)) and four dropped onto it
//   then the lights, the AI markup, the characters with their kit and
//   gamescene, a game object whose health a trigger sets
//   (tamber4_object_samples.h) and the bird flock's blueprint
//   (tamber4_flock_samples.h)
//
// (samples/sample_crowd.tlx, written for the benchmarks only, is the same
// level with a crowd of characters: tamber4_character_samples.h;
// samples/sample_level_48.tlx the same level with a platoon of soldiers more:
// tamber4_platoon_samples.h; samples/unseen/sample_level.tlx the same level,
// of the same name so that it plays the same mission, with its soldiers'
// senses cut to Tamber4_SoldierSamples::kfUnseenReach of their ranges, so
// that nobody sees or hears the player and the AI never holds his last known
// position: the run of the talking soldiers' conversation), and
// fonts/fonts.tlx, the game's default font (found by kuDefaultFontHash):
//
//   "RSCF"  its page, a white 2 x 2 texture
//   "FONT"  ' ' to '~' as solid 10 x 16 cells (a space is half as wide)
//
// Threads: the builder's main thread.
#include "Tolva/Independent/Physics/Tolva_Physics_PlacedBodies.h"

#include <cmath>
#include <string>
#include <vector>

namespace Tamber4_LevelSamples
{
constexpr unsigned int kuPyramidLayers = 10;
constexpr unsigned int kuPyramidBoxes = 385;
constexpr unsigned int kuDroppedBoxes = 4;
constexpr unsigned int kuMarkerGuid = 5001u;
constexpr unsigned int kuVolumeGuid = 5002u;
constexpr unsigned int kuFirstCrateGuid = 6000u;
// The two point lights, one each side of the pyramid.
constexpr unsigned int kuLights = 2;
constexpr unsigned int kauLightGuids[kuLights] = {5101u, 5102u};
constexpr float kfPyramidZ = 6.0f;
// A 30-degree ramp by the left wall, off every walk: kfRampRun along +z from
// kfRampFootZ, rising kfRampRise, from x kafRampX[0] to [1]; its slope's
// normal is (0, -cos 30, -sin 30), a floor to the actors' physics.
constexpr float kafRampX[2] = {-19.5f, -17.5f};
constexpr float kfRampFootZ = -8.5f;
constexpr float kfRampRise = 1.0f;
constexpr float kfRampRun = 1.7320508f; // rise / tan 30
constexpr float kfRampDegrees = 30.0f;
// The name hash under which the game looks for its default font.
constexpr unsigned int kuDefaultFontHash = 0xC9966886u;

// The level's crates in the order it stores them: the pyramid layer
// by layer from the floor, then the four drops (also the frame bench's bodies).
inline std::vector<Tolva_Physics_PlacedBodies::Record> PyramidAndDrops()
{
    using Body = Tolva_Physics_PlacedBodies::Record;
    std::vector<Body> axBodies;
    for (unsigned int uLayer = 0; uLayer < kuPyramidLayers; ++uLayer)
    {
        unsigned int const uSide = kuPyramidLayers - uLayer;
        float const fOrigin = -0.5f * static_cast<float>(uSide - 1);
        for (unsigned int i = 0; i < uSide; ++i)
            for (unsigned int j = 0; j < uSide; ++j)
            {
                Body xBox;
                xBox.m_afPosition[0] = fOrigin + static_cast<float>(i);
                xBox.m_afPosition[1] = -0.5f - static_cast<float>(uLayer);
                xBox.m_afPosition[2] = kfPyramidZ + fOrigin + static_cast<float>(j);
                xBox.m_fMass = 10.0f;
                axBodies.push_back(xBox);
            }
    }
    // Four crates over the top, turned and falling, so that the first second
    // shows contacts being made and the pile settling again.
    float const afDrops[kuDroppedBoxes][3] = {{0.2f, -13.0f, kfPyramidZ}, {-1.4f, -15.0f, kfPyramidZ + 0.6f},
                                              {1.1f, -17.0f, kfPyramidZ - 0.8f}, {0.0f, -19.0f, kfPyramidZ + 0.3f}};
    for (unsigned int u = 0; u < kuDroppedBoxes; ++u)
    {
        Body xBox;
        for (int k = 0; k < 3; ++k)
            xBox.m_afPosition[k] = afDrops[u][k];
        float const fAngle = 0.3f + 0.4f * static_cast<float>(u);
        float const fAxis = 1.0f / std::sqrt(2.0f);
        xBox.m_afRotation[0] = fAxis * std::sin(0.5f * fAngle);
        xBox.m_afRotation[1] = 0.0f;
        xBox.m_afRotation[2] = fAxis * std::sin(0.5f * fAngle);
        xBox.m_afRotation[3] = std::cos(0.5f * fAngle);
        xBox.m_afVelocity[1] = 2.0f;   // already falling
        xBox.m_fMass = 10.0f;
        axBodies.push_back(xBox);
    }
    return axBodies;
}

// Writes samples/sample_level.tlx and the platoon level below root and, with bCrowd, the frame
// bench's samples/sample_crowd.tlx: the same level with
// Tamber4_CharacterSamples::kuCrowdCharacters characters.
bool Write(std::string const& root, bool bCrowd = false);
// Loads it back through the engine's handlers (the file layer over root
// already); answers the number of failures.
int Check();
} // namespace Tamber4_LevelSamples
