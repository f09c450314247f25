#pragma once
// Shared pieces of the container tests: a fixture that starts from an empty
// container set with the engine's kinds registered, builders that put
// definitions straight into the set, a CONA round trip through a save block,
// and a recording stand-in for the model calls of mesh parts.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace tolva_container_test_support
{
// Writes words (and whatever else the callback adds) as one CONA chunk.
inline void WriteChunk(Tolva_SaveBlock& rxBlock, int iVersionWord, unsigned int uClassification,
                       std::function<void(Tolva_Chunk_Stream&)> const& fnBody)
{
    // The classification is the first word of the chunk body, ahead of anything fnBody writes;
    // iVersionWord goes into the chunk header instead. The chunk has to be ended after the body,
    // since the stream can't know its length earlier.
    Tolva_Chunk_SaveBlock_Stream xOut(&rxBlock);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Container::kuID), iVersionWord, 0);
    xOut << uClassification;
    fnBody(xOut);
    xOut.WriteChunk_End();
}

// Reads every chunk of the block through the container handler; the
// handler's answers in order.
inline std::vector<bool> ReadBack(Tolva_SaveBlock& rxBlock)
{
    // The terminator has to be there before reading starts, so write all chunks first and call
    // this once per block.
    rxBlock.AddTolvaTerminator();
    Tolva_Chunk_SaveBlockReader_Stream xIn(&rxBlock);
    char acMagic[Tolva_SaveBlock_Base::kMagicSize];
    std::vector<bool> xAnswers;
    // The block begins with its magic bytes, which must be skipped to reach the first chunk. A
    // block too short to hold them gives an empty list.
    if (xIn.Read(sizeof acMagic, acMagic) != sizeof acMagic)
        return xAnswers;
    Tolva_Chunk_Header xHeader;
    // The order of the conditions matters: the rest of a header is read only once its ID is known
    // to be a container chunk. A different ID or a failed read ends the loop without adding an
    // answer.
    while (xIn.ReadChunk_GetNextID(xHeader) && xHeader.m_uID == Tolva_Chunk_Container::kuID && xIn.ReadChunk_GetNextHeader(xHeader, 16))
    {
        bool const bOk = Tolva_Chunk_Container::Process(xHeader, xIn);
        // Runs for refused chunks too, so one refusal doesn't keep the loop from trying the next
        // chunk.
        xIn.ReadChunk_End(bOk);
        xAnswers.push_back(bOk);
    }
    return xAnswers;
}

// A definition read back from words after its classification.
template <class T>
T const* ReadOne(unsigned int uClassification, std::function<void(Tolva_Chunk_Stream&)> const& fnBody, bool* pbAnswer = nullptr)
{
    // Clears the whole set so that the count check at the end sees just this definition. Pointers
    // to definitions added earlier must not be used after this call.
    Tolva_Container_System::Reset();
    Tolva_SaveBlock xBlock;
    WriteChunk(xBlock, 0, uClassification, fnBody);
    std::vector<bool> const xAnswers = ReadBack(xBlock);
    // False both when the handler refused the chunk and when no chunk was reached.
    if (pbAnswer)
        *pbAnswer = !xAnswers.empty() && xAnswers[0];
    // The cast isn't checked, so T has to be the class that belongs to uClassification. Null is
    // returned if reading left no definition, or more than one.
    return Tolva_Container_System::GetNumContainers() == 1 ? static_cast<T const*>(Tolva_Container_System::GetContainer(0)) : nullptr;
}

// Writes three words in a fixed order: 1, the hash, then the blueprint, which is 0 when left out.
// Callers add the fields of the particular kind after them.
inline void Common(Tolva_Chunk_Stream& rxOut, unsigned int uHash, unsigned int uBlueprint = 0)
{
    rxOut << 1 << uHash << uBlueprint;
}

// The systems are global, so state left by one test would reach the next. They are cleared on both
// sides of each test, which also guards against tests that ran before without this fixture.
class ContainerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Timers::Test_Reset();
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Entity_Renderable::Reset();
        Tolva_ContainerRegistry::UnregisterAllClasses();
        Tolva_Container_System::Reset();
        Tolva_Physics_Object::Test_Reset();
        // Handle numbering starts afresh: tests that tell an object's handle
        // from its rigid-body instance's rely on both pools starting empty.
        Tolva_Physics_RigidBodyInstance::Test_Reset();
    }
    void TearDown() override
    {
        // Both hooks are cleared before any system is reset, so that the resets can't call into an
        // object that belonged to the test.
        Tolva_ContainerMeshAnimation::Set(nullptr);
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        // Containers are reset while their classes are still registered, the opposite of the order
        // in SetUp. The list system is shut down after the containers, physics objects and
        // renderables.
        Tolva_Container_System::Reset();
        Tolva_ContainerRegistry::UnregisterAllClasses();
        Tolva_Physics_Object::Test_Reset();
        Tolva_Entity_Renderable::Reset();
        Tolva_ClassifiedList_System::Shutdown();
        Tolva_Timers::Test_Reset();
    }

    template <class T>
    static T* Add(unsigned int uClassification, unsigned int uHash)
    {
        // Ownership goes to the container set, so tests must not delete the definition.
        // Classification and hash are filled in before AddContainer sees it; callers set the other
        // fields afterwards through the returned pointer.
        T* const pxDefinition = new T;
        pxDefinition->SetClassification(uClassification);
        pxDefinition->SetContainerHash(uHash);
        // A refusal marks the test as failed but doesn't stop it.
        EXPECT_TRUE(Tolva_Container_System::AddContainer(pxDefinition));
        return pxDefinition;
    }
    // A collection whose children all follow its one input ("on" passes on
    // to every child).
    static Tolva_Container_Collection* AddCollection(unsigned int uHash, std::initializer_list<unsigned int> xChildren)
    {
        Tolva_Container_Collection* const pxCollection = Add<Tolva_Container_Collection>(Tolva_ContainerClass::kuCollection, uHash);
        pxCollection->GetChildren().assign(xChildren.begin(), xChildren.end());
        return pxCollection;
    }
    // A state that turns on the listed children of a collection.
    static void AddState(Tolva_Container_Collection& rxCollection, unsigned int uStateHash, std::initializer_list<unsigned int> xOn)
    {
        // Each entry is for input 0 of its child. Children left out of xOn get no entry and so end
        // up "off" while this state is active. The state is copied into the machine, so later
        // edits must go through GetStates().
        Tolva_ContainerState xState(uStateHash);
        for (unsigned int const uChild : xOn)
            xState.GetChildEntries().push_back({uChild, Tolva_ContainerStateHash::kuOn, 0});
        rxCollection.GetStateMachine().GetStates().push_back(xState);
    }
    // The two values are stored as given, with no check that the initial health is within the
    // maximum.
    static Tolva_Container_Health* AddHealth(unsigned int uHash, float fInitial = 100.0f, float fMax = 100.0f)
    {
        Tolva_Container_Health* const pxHealth = Add<Tolva_Container_Health>(Tolva_ContainerClass::kuHealth, uHash);
        pxHealth->m_fInitialHealth = fInitial;
        pxHealth->m_fMaxHealth = fMax;
        return pxHealth;
    }
    // Physics is off by default, so a test that wants a physical mesh has to pass its own flags.
    static Tolva_Container_Mesh* AddMesh(unsigned int uHash, unsigned int uMeshFlags = 0x8000u | Tolva_Container_Mesh::kuFlagNoPhysics)
    {
        Tolva_Container_Mesh* const pxMesh = Add<Tolva_Container_Mesh>(Tolva_ContainerClass::kuMesh, uHash);
        pxMesh->m_uSkinHash = 0x5C1Au;
        pxMesh->m_uMeshFlags = uMeshFlags;
        return pxMesh;
    }
    // Writes input 0 and leaves the count at its default, which suits containers with one input.
    static Tolva_Container_InputState State(unsigned int uHash)
    {
        Tolva_Container_InputState xState;
        xState.SetHash(0, uHash);
        return xState;
    }
};

// A fixture holding one built tree: root collection 1 under its own
// interface, switched on, initialised and placed.
class TreeFixture : public ContainerFixture
{
protected:
    void TearDown() override
    {
        // The order is tree, interface, then the base resets: the instances refer to the interface
        // and come from definitions that the base fixture clears. A test that has already
        // destroyed its tree skips the first step.
        if (m_pxRoot)
            DestroyTree();
        m_pxInterface.reset();
        ContainerFixture::TearDown();
    }
    // Needs a collection with hash 1 in the container set, or it returns null. Call DestroyTree
    // before building again, because the next line replaces the interface that the old tree still
    // uses.
    Tolva_ClientContainerInstance_Collection* Build(Tolva_Vector_3 const& rxAt = Tolva_Vector_3(),
                                                    Tolva_Matrix_3x3 const& rxOrientation = Tolva_Matrix_3x3())
    {
        m_pxInterface = std::make_unique<Tolva_ContainerInterface_ClientInstance>();
        m_pxRoot = static_cast<Tolva_ClientContainerInstance_Collection*>(
            Tolva_Container_System::CreateClientInstance(1u, m_pxInterface.get(), nullptr));
        if (!m_pxRoot)
            return nullptr;
        // The interface must know its root before the state changes. The root is switched on ahead
        // of Initialise, so the tree is initialised in its "on" state and only then placed.
        m_pxInterface->SetRoot(m_pxRoot);
        m_pxRoot->ChangeState(State(Tolva_ContainerStateHash::kuOn));
        Tolva_ContainerInstance_Properties xProperties;
        m_pxRoot->Initialise(nullptr, xProperties);
        m_pxRoot->TeleportAndInitialise(rxAt, rxOrientation);
        return m_pxRoot;
    }
    void DestroyTree()
    {
        // The interface keeps its root until the instance is gone. Clearing m_pxRoot last keeps
        // TearDown from destroying the tree twice, and Child can't be used after this.
        Tolva_Container_System::DestroyClientInstance(m_pxRoot);
        m_pxInterface->SetRoot(nullptr);
        m_pxRoot = nullptr;
    }
    template <class T>
    T* Child(unsigned int uIndex)
    {
        // An unchecked cast: T must be the real instance class of the child at that index.
        return static_cast<T*>(m_pxRoot->GetChild(uIndex));
    }
    // Container updates at that local time (due timers, ticks).
    static void RunTo(float fTime)
    {
        // fTime is a point on the clock, not a step: RunTo(2) followed by RunTo(5) ends at 5.
        // There is a single update per call, so time in between is jumped over in one go.
        Tolva_TimersTestAccess::SetLocalScaledTime(fTime);
        Tolva_Container_System::Update();
    }

    std::unique_ptr<Tolva_ContainerInterface_ClientInstance> m_pxInterface;
    Tolva_ClientContainerInstance_Collection* m_pxRoot = nullptr;
};

// Records the model calls of mesh parts; every skin is loaded, every model
// has a unit box around its position.
class RecordingMeshAnimation : public Tolva_ContainerMeshAnimation
{
public:
    // The two maps are keyed by controller ID and filled together when a controller is created.
    // uClip holds just the clip of the latest controller.
    struct Model
    {
        std::map<unsigned int, int> xStates;
        std::map<unsigned int, float> xTimes;
        unsigned int uClip = 0;
        unsigned int uRendered = 0;
        unsigned int uLastRenderFlags = 0;
    };

    // Root motion every model reports; none while bHasOffset is false.
    bool GetMovementOffset(Tolva_Animation const&, Tolva_Vector_3& rxTranslation, Tolva_Quat& rxRotation) const override
    {
        // Both outputs are written even when the answer is false, so callers have to go by the
        // return value.
        rxTranslation = m_xOffset;
        rxRotation = m_xTurn;
        return m_bHasOffset;
    }
    bool m_bHasOffset = false;
    Tolva_Vector_3 m_xOffset;
    Tolva_Quat m_xTurn;

    Tolva_Animation* Create(unsigned int uSkinHash, unsigned int) override
    {
        // The requested skin hash is ignored; m_pxSkin alone decides what the model is made on.
        auto* const pxAnimation = m_pxSkin ? new Tolva_Animation(m_pxSkin) : new Tolva_Animation();
        m_xModels[pxAnimation] = Model();
        // Counts creations and isn't lowered by Destroy. The number of live models is the size of
        // m_xModels.
        ++m_uCreated;
        (void)uSkinHash;
        return pxAnimation;
    }
    void Destroy(Tolva_Animation* pxAnimation) override
    {
        m_xModels.erase(pxAnimation);
        delete pxAnimation;
    }
    unsigned int CreateController(Tolva_Animation& rxAnimation, int, unsigned int uClipHash, int, float) override
    {
        Model& rxModel = m_xModels[&rxAnimation];
        // IDs come from one counter shared by all models and start at 1, so 0 can stand for no
        // controller.
        unsigned int const uID = ++m_uNextController;
        rxModel.xStates[uID] = 0;
        rxModel.xTimes[uID] = 0.0f;
        rxModel.uClip = uClipHash;
        return uID;
    }
    bool HasController(Tolva_Animation const& rxAnimation, unsigned int uID) const override
    {
        // Uses find rather than operator[], so that asking about an unknown model doesn't add it
        // to the records.
        auto const it = m_xModels.find(&rxAnimation);
        return it != m_xModels.end() && it->second.xStates.count(uID) != 0;
    }
    float GetControllerTime(Tolva_Animation const& rxAnimation, unsigned int uID) const override
    {
        // at() throws for an unknown model or controller, so wrong use shows up as a failed test
        // and not as a made-up time.
        return m_xModels.at(&rxAnimation).xTimes.at(uID);
    }
    void SetControllerTime(Tolva_Animation& rxAnimation, unsigned int uID, float fTime) override { m_xModels[&rxAnimation].xTimes[uID] = fTime; }
    int GetControllerState(Tolva_Animation const& rxAnimation, unsigned int uID) const override
    {
        return m_xModels.at(&rxAnimation).xStates.at(uID);
    }
    void SetControllerState(Tolva_Animation& rxAnimation, unsigned int uID, int iState) override
    {
        m_xModels[&rxAnimation].xStates[uID] = iState;
    }
    // The model's newest controller plays its clip; older ones answer 0.
    unsigned int GetControllerClip(Tolva_Animation const& rxAnimation, unsigned int uID) const override
    {
        auto const it = m_xModels.find(&rxAnimation);
        // The map is ordered by ID, so its last key is the newest controller. With controllers 1
        // and 2 on a model, asking for 1 gives 0 and asking for 2 gives the clip. The check for an
        // empty map has to come before rbegin is read.
        return it != m_xModels.end() && !it->second.xStates.empty() && it->second.xStates.rbegin()->first == uID ? it->second.uClip : 0u;
    }
    // The default is so large that no clip comes to its end unless a test lowers m_fClipLength.
    float GetTimeUntilFinished(Tolva_Animation const&, unsigned int) const override { return m_fClipLength; }
    // Does nothing, so controller times move only through SetControllerTime.
    void Update(Tolva_Animation&, float) override {}
    bool GetCoarseBoundingBox(Tolva_Animation const& rxAnimation, Tolva_Bounding_Box& rxBox) const override
    {
        // Row 3 of the root transform is the position. A model at x = 5 gets a box from 4 to 6 on
        // that axis.
        auto const& rxRows = rxAnimation.GetModelSpaceTransforms().m_xRoot.m_aafRows;
        Tolva_Vector_3 const xCentre(rxRows[3][0], rxRows[3][1], rxRows[3][2]);
        rxBox = Tolva_Bounding_Box(xCentre - Tolva_Vector_3(1, 1, 1), xCentre + Tolva_Vector_3(1, 1, 1));
        return true;
    }
    bool GetCoarseBoundingSphere(Tolva_Animation const&, float& rfRadius, Tolva_Vector_3& rxCentre) const override
    {
        rfRadius = 1.0f;
        // Unlike the box, the sphere doesn't follow the model: its centre is a default vector
        // wherever the model stands.
        rxCentre = Tolva_Vector_3();
        return true;
    }
    void AddToRenderList(Tolva_Animation& rxAnimation, unsigned int uRenderFlags) override
    {
        Model& rxModel = m_xModels[&rxAnimation];
        ++rxModel.uRendered;
        rxModel.uLastRenderFlags = uRenderFlags;
    }
    // Answers with m_bHit alone and leaves the output data untouched, so callers can't rely on a
    // hit position from it.
    bool LOSTest(Tolva_Animation&, Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) override { return m_bHit; }
    // Independent of the located marker below: a test that needs both answers has to set both
    // fields. While m_uMarker is 0, asking for marker 0 answers true.
    bool HasMarker(Tolva_Animation const&, unsigned int uMarker) const override { return uMarker == m_uMarker; }
    // Every model carries the located marker (none while it is 0) at one
    // place.
    bool GetMarkerLocation(Tolva_Animation const&, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                           Tolva_Matrix_3x3& rxOrientation) const override
    {
        if (m_uLocatedMarker == 0 || uMarker != m_uLocatedMarker)
            return false;
        rxPosition = m_xMarkerPosition;
        rxOrientation = m_xMarkerOrientation;
        return true;
    }
    unsigned int GetBoneCount(Tolva_Animation const&) const override { return m_uBones; }
    bool LinkBoneRelative(Tolva_Animation& rxPart, Tolva_Animation& rxLinked, Tolva_Vector_3 const&, Tolva_Quat const&,
                          unsigned int uBone) override
    {
        // Keyed by the linked model, so each has one parent at a time and a second link replaces
        // the first. The offset and rotation aren't recorded.
        m_xLinks[&rxLinked] = {&rxPart, uBone};
        return true;
    }
    bool IsLinked(Tolva_Animation const& rxPart, Tolva_Animation const& rxLinked) const override
    {
        auto const it = m_xLinks.find(&rxLinked);
        return it != m_xLinks.end() && it->second.first == &rxPart;
    }
    // The part isn't compared: whatever link the model has is removed, and the answer tells
    // whether there was one.
    bool Unlink(Tolva_Animation&, Tolva_Animation& rxLinked) override { return m_xLinks.erase(&rxLinked) != 0; }

    std::map<Tolva_Animation const*, Model> m_xModels;
    unsigned int m_uCreated = 0;
    unsigned int m_uNextController = 0;
    float m_fClipLength = 1e30f;
    bool m_bHit = true;
    unsigned int m_uMarker = 0;
    unsigned int m_uLocatedMarker = 0;
    Tolva_Vector_3 m_xMarkerPosition;
    Tolva_Matrix_3x3 m_xMarkerOrientation;
    unsigned int m_uBones = 0;
    // The skin every model is made on (none: models without skins).
    Tolva_Hierarchy_Skin const* m_pxSkin = nullptr;
    std::map<Tolva_Animation const*, std::pair<Tolva_Animation const*, unsigned int>> m_xLinks;
};
} // namespace tolva_container_test_support
