#pragma once
// The fixture of the physical-object tests: a local server machine (entity
// test fixture) with the physics bodies and world reset around each test.
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace Tolva_PhysicalObjectTestFixture
{
// The animation system holding one skin (one bone, a marker "po_marker" of
// the model frame at (1, 2, 3)) and two clips: "po_moving" (no keys) and
// "po_still" (a single pose). For the lifetime of the object.
class AnimationStore
{
public:
    static unsigned int Skin() { return Tolva_GetHashID("po_skin"); }
    static unsigned int Moving() { return Tolva_GetHashID("po_moving"); }
    static unsigned int Still() { return Tolva_GetHashID("po_still"); }
    static unsigned int Marker() { return Tolva_GetHashID("po_marker"); }

    AnimationStore()
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        Tolva_Hierarchy_Skin* pxSkin = nullptr;
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        m_bReady = Tolva_Animation_System::NewSkin("po_skin", pxSkin);
        if (m_bReady)
        {
            pxSkin->Initialise(0, 1);
            pxSkin->m_piParents[0] = -1;
            pxSkin->m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
            auto* const pxMarkers = new Tolva_Hierarchy_Marker[1]{{{1.0f, 2.0f, 3.0f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, Marker()}};
            m_bReady = pxSkin->SetMarkers(pxMarkers, 1);
        }
        m_bReady = m_bReady && Tolva_Animation_System::NewAnimation("po_moving", pxClip);
        m_bReady = m_bReady && Tolva_Animation_System::NewAnimation("po_still", pxClip) && pxClip->InitialiseCompressedSingleFrameAnim(1);
        if (m_bReady)
            pxClip->CalculateSingleFrameAnimFlag();
    }
    ~AnimationStore()
    {
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    AnimationStore(AnimationStore const&) = delete;
    AnimationStore& operator=(AnimationStore const&) = delete;
    bool IsReady() const { return m_bReady; }

private:
    bool m_bReady = false;
};

// The physics world's reset, as the physics tests run it.
struct WorldReset : tolva_test::PhysicsWorldTest
{
    static void Run() { ResetWorld(); }
};

class LocalServerWithPhysics : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        WorldReset::Run();
        Tolva_Physics_Object::Test_Reset();
    }
    // Derived fixtures free their objects first, then call this. Entities
    // still alive go before the body pool they hold bodies of.
    void TearDown() override
    {
        Tolva_EntityTestFixture::LocalServer::TearDown();
        Tolva_Physics_Object::Test_Reset();
        WorldReset::Run();
    }
};
} // namespace Tolva_PhysicalObjectTestFixture
