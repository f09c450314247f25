// Attachment places after a bone update: 1,536 animated instances of a
// 20-bone chain skin, each carrying four marker attachments on four bones,
// every attachment's world position and orientation recomputed from the
// instance's model-space transforms and cached (the instance's own
// UpdateAttachmentLocations: the list walk, the virtual marker transform,
// the stamp). Against the same matrix maths in a plain loop (root x bone
// rows, marker point and orientation, the results stored in an array), in
// the same run, on one thread. BM_PlainMatrixLoop reads the rows where the
// instances keep them, so both sides wait for the same memory and the
// difference is the attachment machinery: the baseline, target within 1.5x.
// BM_PlainMatrixLoopPacked reads copies packed into one array (every
// instance's rows back to back), the floor no per-instance storage reaches.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ModelSpaceTransforms.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"

namespace bench_animation_attachments
{
constexpr unsigned int kuInstances = 1536;
constexpr unsigned int kuAttachments = 4;
constexpr int kiBones = 20;
constexpr unsigned int kauMarkerBones[kuAttachments] = {3, 8, 13, 19};

// A plain marker kind: the base transform and cache, nothing carried.
class MarkerOnly : public Tolva_AnimationAttachment
{
public:
    Tolva_AnimationAttachment* Clone(Tolva_Animation*) override { return nullptr; }
    unsigned int GetClassHash() const override { return 0x600DF00Du; }
};

class ChainSkin : public Tolva_Hierarchy_Skin
{
public:
    ChainSkin()
    {
        Initialise(kiBones, kiBones);
        for (int i = 0; i < kiBones; ++i)
        {
            m_piParents[i] = i - 1;
            Tolva_Hierarchy_RestPose& rxRest = m_pxRestPose[i];
            rxRest.m_afPosition[0] = 0.1f;
            rxRest.m_afPosition[1] = 0.05f * static_cast<float>(i % 3);
            rxRest.m_afPosition[2] = 0.0f;
            // A small turn about z at every bone, so the chain bends.
            rxRest.m_afRotation[0] = rxRest.m_afRotation[1] = 0.0f;
            rxRest.m_afRotation[2] = 0.0998334f;
            rxRest.m_afRotation[3] = 0.9950042f;
        }
        auto* pxMarkers = new Tolva_Hierarchy_Marker[kuAttachments];
        for (unsigned int u = 0; u < kuAttachments; ++u)
            pxMarkers[u] = Tolva_Hierarchy_Marker{{0.0f, 0.1f * static_cast<float>(u + 1), 0.02f},
                                                  {0, -1, 0, 1, 0, 0, 0, 0, 1}, kauMarkerBones[u], 0x100u + u};
        SetMarkers(pxMarkers, static_cast<int>(kuAttachments));
        m_xBB = Tolva_Bounding_Box(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f);
    }
};

struct Scene
{
    ChainSkin xSkin;
    std::vector<std::unique_ptr<Tolva_Animation>> axAnimations;

    Scene()
    {
        axAnimations.reserve(kuInstances);
        for (unsigned int u = 0; u < kuInstances; ++u)
        {
            auto pxAnimation = std::make_unique<Tolva_Animation>(&xSkin);
            float const fAngle = 0.001f * static_cast<float>(u);
            pxAnimation->SetPositionAndOrientation(
                {static_cast<float>(u % 40), 0.0f, static_cast<float>(u / 40)},
                Tolva_Matrix_3x3(1.0f, 0.0f, fAngle, 0.0f, 1.0f, 0.0f, -fAngle, 0.0f, 1.0f));
            for (unsigned int a = 0; a < kuAttachments; ++a)
                (new MarkerOnly)->LinkAttachment(pxAnimation.get(), 0x100u + a, true);
            pxAnimation->UpdateTimers(0.0f, true);
            pxAnimation->UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
            axAnimations.push_back(std::move(pxAnimation));
        }
    }
};

Scene& GetScene()
{
    static Scene ls_xScene;
    return ls_xScene;
}

void BM_InstanceAttachmentLocations(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        for (auto const& rpxAnimation : rxScene.axAnimations)
            rpxAnimation->UpdateAttachmentLocations();
        Tolva_Vector_3 xPosition;
        rxScene.axAnimations.back()->GetAttachments()->GetWorldRelativePosition(&xPosition, nullptr);
        benchmark::DoNotOptimize(xPosition);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuAttachments);
}
BENCHMARK(BM_InstanceAttachmentLocations)->Unit(benchmark::kMicrosecond);

// The baseline: per instance its root rows and the four bones' rows, per
// attachment its marker; the same compose, transform and store.
struct Plain
{
    struct Rows
    {
        float af[4][3];
    };
    struct Marker
    {
        float afPosition[3];
        float afOrientation[9];
        unsigned int uBone;
    };
    struct Result
    {
        float afPosition[3];
        float afOrientation[9];
        int iStamp;
    };
    std::vector<Rows> axRoots;
    std::vector<Rows> axBones; // kiBones per instance
    // The same rows where the instances keep them.
    std::vector<Rows const*> apxRoots;
    std::vector<Rows const*> apxBones;
    Marker axMarkers[kuAttachments];
    std::vector<Result> axResults;
};

Plain& GetPlain()
{
    static Plain ls_xPlain = [] {
        Plain xPlain;
        Scene& rxScene = GetScene();
        for (auto const& rpxAnimation : rxScene.axAnimations)
        {
            Tolva_Animation_ModelSpaceTransforms const& rxTransforms = rpxAnimation->GetModelSpaceTransforms();
            Plain::Rows xRoot;
            std::memcpy(xRoot.af, rxTransforms.m_xRoot.m_aafRows, sizeof xRoot.af);
            xPlain.axRoots.push_back(xRoot);
            xPlain.apxRoots.push_back(reinterpret_cast<Plain::Rows const*>(&rxTransforms.m_xRoot));
            xPlain.apxBones.push_back(reinterpret_cast<Plain::Rows const*>(rxTransforms.m_axBones.data()));
            for (int b = 0; b < kiBones; ++b)
            {
                Plain::Rows xBone;
                std::memcpy(xBone.af, rxTransforms.m_axBones[static_cast<size_t>(b)].m_aafRows, sizeof xBone.af);
                xPlain.axBones.push_back(xBone);
            }
        }
        for (unsigned int u = 0; u < kuAttachments; ++u)
        {
            Tolva_Hierarchy_Marker const& rxMarker = rxScene.xSkin.m_pxMarkers[u];
            std::memcpy(xPlain.axMarkers[u].afPosition, rxMarker.m_afPosition, sizeof rxMarker.m_afPosition);
            std::memcpy(xPlain.axMarkers[u].afOrientation, rxMarker.m_afOrientation, sizeof rxMarker.m_afOrientation);
            xPlain.axMarkers[u].uBone = rxMarker.m_uBone;
        }
        xPlain.axResults.resize(kuInstances * kuAttachments);
        return xPlain;
    }();
    return ls_xPlain;
}

// One attachment's place from its root and bone rows and its marker.
inline void PlaceOne(float const (&afRoot)[4][3], float const (&afBone)[4][3], Plain::Marker const& rxMarker,
                     Plain::Result& rxOut, int iStamp)
{
    float afR[3][3];
    float afT[3];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
        {
            float const f = afBone[r][0] * afRoot[0][c] + afBone[r][1] * afRoot[1][c] + afBone[r][2] * afRoot[2][c] +
                            (r == 3 ? afRoot[3][c] : 0.0f);
            if (r == 3)
                afT[c] = f;
            else
                afR[c][r] = f;
        }
    for (int r = 0; r < 3; ++r)
    {
        rxOut.afPosition[r] = afR[r][0] * rxMarker.afPosition[0] + afR[r][1] * rxMarker.afPosition[1] +
                              afR[r][2] * rxMarker.afPosition[2] + afT[r];
        for (int c = 0; c < 3; ++c)
            rxOut.afOrientation[r * 3 + c] = afR[r][0] * rxMarker.afOrientation[c] + afR[r][1] * rxMarker.afOrientation[3 + c] +
                                             afR[r][2] * rxMarker.afOrientation[6 + c];
    }
    rxOut.iStamp = iStamp;
}

void BM_PlainMatrixLoop(benchmark::State& rxState)
{
    Plain& rxPlain = GetPlain();
    int iStamp = 0;
    for (auto _ : rxState)
    {
        ++iStamp;
        for (unsigned int i = 0; i < kuInstances; ++i)
            for (unsigned int a = 0; a < kuAttachments; ++a)
                PlaceOne(rxPlain.apxRoots[i]->af, rxPlain.apxBones[i][rxPlain.axMarkers[a].uBone].af, rxPlain.axMarkers[a],
                         rxPlain.axResults[i * kuAttachments + a], iStamp);
        benchmark::DoNotOptimize(rxPlain.axResults.data());
        benchmark::ClobberMemory();
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuAttachments);
}
BENCHMARK(BM_PlainMatrixLoop)->Unit(benchmark::kMicrosecond);

void BM_PlainMatrixLoopPacked(benchmark::State& rxState)
{
    Plain& rxPlain = GetPlain();
    int iStamp = 0;
    for (auto _ : rxState)
    {
        ++iStamp;
        for (unsigned int i = 0; i < kuInstances; ++i)
            for (unsigned int a = 0; a < kuAttachments; ++a)
                PlaceOne(rxPlain.axRoots[i].af, rxPlain.axBones[i * kiBones + rxPlain.axMarkers[a].uBone].af,
                         rxPlain.axMarkers[a], rxPlain.axResults[i * kuAttachments + a], iStamp);
        benchmark::DoNotOptimize(rxPlain.axResults.data());
        benchmark::ClobberMemory();
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuInstances * kuAttachments);
}
BENCHMARK(BM_PlainMatrixLoopPacked)->Unit(benchmark::kMicrosecond);
} // namespace bench_animation_attachments

BENCHMARK_MAIN();
