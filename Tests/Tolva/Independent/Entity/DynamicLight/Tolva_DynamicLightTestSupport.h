/*
 * Runs dynamic lights against tables instead of real coronas, light shafts and attach entities.
 * The fixture installs its FakeNeighbours as the global neighbours for the length of a test; a
 * light then creates coronas and looks up shafts and carriers through it. Tests fill the shaft and
 * attachment tables to say what exists, let the light update, then read the tables and the log.
 * Time moves only when a test calls SetTime.
 */
#pragma once
// Dynamic-light tests' shared pieces: a local server with the photon system
// up, a recording stand-in for the corona, light-shaft and attachment
// neighbours, and message helpers.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Neighbours.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Tolva_DynamicLightTestSupport
{
// Coronas in a table, shafts and attach entities the test says exist; every
// shaft call is logged.
class FakeNeighbours : public Tolva_DynamicLight_Neighbours
{
public:
    int CreateCorona() override
    {
        m_xCoronas.emplace_back();
        // Indices count up from 0 and are not reused, because a destroyed corona keeps its slot in
        // the vector.
        return static_cast<int>(m_xCoronas.size()) - 1;
    }
    void DestroyCorona(int& riIndex) override
    {
        m_xDestroyedCoronas.push_back(riIndex);
        // The caller's own index is overwritten through the reference, so it cannot go on naming
        // the destroyed corona.
        riIndex = -1;
    }
    Tolva_Corona* GetCorona(int iIndex) override
    {
        bool const bGone = std::find(m_xDestroyedCoronas.begin(), m_xDestroyedCoronas.end(), iIndex) != m_xDestroyedCoronas.end();
        // The pointer leads into the vector, so a later CreateCorona may move the storage and
        // invalidate it. Fetch it again after creating one.
        return iIndex >= 0 && iIndex < static_cast<int>(m_xCoronas.size()) && !bGone ? &m_xCoronas[iIndex] : nullptr;
    }
    bool HasClientLightShaft(unsigned int uGuid) override { return m_xShafts.count(uGuid) != 0; }
    void AttachLightShaftToLight(unsigned int uShaft, unsigned int uLight) override
    {
        m_xLog.push_back("attach " + std::to_string(uShaft) + " to " + std::to_string(uLight));
    }
    void DetachLightShaftFromLight(unsigned int uShaft) override { m_xLog.push_back("detach " + std::to_string(uShaft)); }
    void PlaceLightShaft(unsigned int uShaft, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&) override
    {
        // Indexing the map with an unknown guid would insert a shaft, and HasClientLightShaft
        // would then report one the test never made. The setters below need the same check.
        if (HasClientLightShaft(uShaft))
            m_xShafts[uShaft].m_xPosition = rxPosition;
    }
    void SetLightShaftVisible(unsigned int uShaft, bool bVisible) override
    {
        if (HasClientLightShaft(uShaft))
            m_xShafts[uShaft].m_bVisible = bVisible;
    }
    void SetLightShaftColour(unsigned int uShaft, Tolva_RGBA const& rxColour) override
    {
        if (HasClientLightShaft(uShaft))
            m_xShafts[uShaft].m_xColour = rxColour;
    }
    void SetServerLightShaftLight(unsigned int uShaft, unsigned int uLight) override
    {
        m_xLog.push_back("server shaft " + std::to_string(uShaft) + " driven by " + std::to_string(uLight));
    }
    bool FindAttachment(unsigned int uGuid, Attachment& rxOut) override
    {
        auto const it = m_xAttachments.find(uGuid);
        if (it == m_xAttachments.end())
            return false;
        // The caller gets a copy, so a change the test makes in the table shows only at the next
        // lookup.
        rxOut = it->second;
        return true;
    }

    struct Shaft
    {
        Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
        bool m_bVisible = false;
        Tolva_RGBA m_xColour;
    };
    std::vector<Tolva_Corona> m_xCoronas;
    std::vector<int> m_xDestroyedCoronas;
    std::map<unsigned int, Shaft> m_xShafts;
    std::map<unsigned int, Attachment> m_xAttachments;
    std::vector<std::string> m_xLog;
};

class Fixture : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Photon_System::Initialise();
        Tolva_DynamicLight_Neighbours::Set(&m_xNeighbours);
        // A fixed seed makes draws from the shared generator repeat from run to run.
        Tolva_Random::s_xSharedGenerator.Seed(12345u, 678u);
    }
    void TearDown() override
    {
        // Entities go first, while the photon system and the neighbours still stand, since lights
        // hold photons and coronas from them.
        Tolva_Entity_System::ResetBeforeLoad();
        // The fake is a member and dies with the fixture; a pointer left set would dangle.
        Tolva_DynamicLight_Neighbours::Set(nullptr);
        Tolva_Photon_System::Shutdown();
        Tolva_Timers::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }

    // A message of that id about the guid; the payload is borrowed.
    static Tolva_Message MessageOf(unsigned short usID, unsigned int uGuid, void* pData = nullptr, unsigned int uSize = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = uGuid;
        xMessage.pData = pData;
        xMessage.uDataSize = uSize;
        return xMessage;
    }
    static void SetTime(float fNow, float fFrame = 0.0f)
    {
        // Without a second argument the frame time becomes 0, so a ramp driven by it stands still.
        Tolva_TimersTestAccess::SetLocalScaledTime(fNow);
        Tolva_TimersTestAccess::SetFrameTime(fFrame);
    }

    FakeNeighbours m_xNeighbours;
};
} // namespace Tolva_DynamicLightTestSupport
