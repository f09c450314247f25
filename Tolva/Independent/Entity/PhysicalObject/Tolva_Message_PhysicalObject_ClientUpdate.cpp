/*
 * Copies the state of a server physical object into a flat message and describes the layout of
 * that message to the network layer. FillPhysical makes the copy, while RegisterFields gives the
 * offset, size in bits and change test of each member, so the two have to stay in step. The
 * accuracy values are shared statics that registration reads and FillPhysical does not touch. A
 * new member needs a line in both methods and a larger kuFieldCount.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"

#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <cmath>

namespace Tolva_Message_PhysicalObject_ClientUpdate_Local
{
namespace
{
// The quaternion of a rotation by the trace method, as it is: the client
// update carries it without normalising.
Tolva_Quat QuatByTrace(Tolva_Matrix_3x3 const& m)
{
    Tolva_Quat q;
    float const fTrace = m(0, 0) + m(1, 1) + m(2, 2);
    // A positive trace puts w above 0.5, so dividing by 4w cannot blow up. The identity has trace
    // 3, which gives w = 0.5 * sqrt(4) = 1 and x, y and z of 0.
    if (fTrace > 0.0f)
    {
        q.w = 0.5f * std::sqrt(fTrace + 1.0f);
        float const f = 1.0f / (4.0f * q.w);
        q.x = (m(2, 1) - m(1, 2)) * f;
        q.y = (m(0, 2) - m(2, 0)) * f;
        q.z = (m(1, 0) - m(0, 1)) * f;
        return q;
    }
    // With a trace of 0 or less, w may be near 0, so the largest diagonal element decides which of
    // x, y and z is worked out first. A half turn about y has the diagonal -1, 1, -1: i is 1, s =
    // sqrt(4) = 2, y becomes 1 and the rest 0.
    int i = 0;
    if (m(1, 1) > m(0, 0))
        i = 1;
    if (m(2, 2) > m(i, i))
        i = 2;
    // j and k follow i cyclically, which keeps the signs of the first branch: i = 1 gives j = 2
    // and k = 0, so w uses m(0, 2) - m(2, 0).
    int const j = (i + 1) % 3, k = (i + 2) % 3;
    float const s = std::sqrt(m(i, i) - m(j, j) - m(k, k) + 1.0f);
    float af[3];
    af[i] = 0.5f * s;
    // A matrix that is not a proper rotation can bring s to 0; the guard then yields an all-zero
    // quaternion instead of infinities.
    float const f = s != 0.0f ? 0.5f / s : 0.0f;
    q.w = (m(k, j) - m(j, k)) * f;
    af[j] = (m(j, i) + m(i, j)) * f;
    af[k] = (m(k, i) + m(i, k)) * f;
    q.x = af[0];
    q.y = af[1];
    q.z = af[2];
    return q;
}
} // namespace
} // namespace Tolva_Message_PhysicalObject_ClientUpdate_Local

void Tolva_Message_PhysicalObject_ClientUpdate::FillPhysical(Tolva_ServerEntity_PhysicalObject const* pxObject)
{
    xOrientation = Tolva_Message_PhysicalObject_ClientUpdate_Local::QuatByTrace(pxObject->GetOrientation());
    xPosition = pxObject->GetPosition();
    fHealth = pxObject->GetHealth();
    // The six here must match the size of auSkinIDs and the element count given for it in
    // RegisterFields.
    for (unsigned int u = 0; u < 6; ++u)
        auSkinIDs[u] = pxObject->GetSkinID(u);
    uAnimHash = pxObject->GetAnimHash();
    // Flags left over from an ended animation are sent as 0, so that a change in them does not
    // mark the message as changed while nothing plays.
    iAnimFlags = uAnimHash != 0 ? static_cast<int>(pxObject->GetAnimFlags()) : 0;
    fAnimTime = pxObject->GetAnimTime();
    fAnimEndTime = pxObject->GetAnimEndTime();
    uPhysicalFlags = pxObject->GetPhysicalObjectFlags();
    uParentGuid = pxObject->GetParentGuid();
    uParentMarkerHash = pxObject->GetParentMarkerHash();
    uBlueprintHash = pxObject->GetBlueprintHash();
    sTextureAnimSpeed = pxObject->GetTextureAnimSpeed();
    ucTextureAnimSequence = pxObject->GetTextureAnimSequence();
    ucSkyboxOrder = pxObject->GetSkyboxOrder();
}

bool Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    if (usMsgID != kusMsgID)
        return false;
    // The count of 20 is made of fourteen single fields plus the six skin identifiers, which are
    // registered in one call but count one by one.
    Tolva_NetMsg* pxType = new Tolva_NetMsg(kusMsgID, usClassID, kuFieldCount, sizeof(Tolva_Message_PhysicalObject_ClientUpdate));
    RegisterFields(pxType);
    pxType->EndRegistration();
    return true;
}

void Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(Tolva_NetMsg* pxType)
{
    typedef Tolva_Message_PhysicalObject_ClientUpdate M;
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_QUAT, offsetof(M, xOrientation), 128, 1, TOLVA_NETMSG_THRESHOLD_DISTANCE,
                          s_fOrientationChangeThreshold);
    // The threshold compares with the squared move; the layer squares the
    // distance it is given.
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, offsetof(M, xPosition), 96, 1, TOLVA_NETMSG_THRESHOLD_DISTANCE,
                          std::sqrt(s_fPositionChangeThreshold));
    // The range and bit count set the step size: 8 bits have 256 values, enough for whole steps of
    // 1 over 0 to 255.
    pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, offsetof(M, fHealth), 32, s_uHealthBits, s_fHealthMin,
                                   s_fHealthMax, 1, TOLVA_NETMSG_THRESHOLD_DISTANCE, s_fHealthChangeThreshold);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(M, auSkinIDs), 32, 6, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(M, uAnimHash), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_INT32, offsetof(M, iAnimFlags), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    // The time still travels with the message, but its movement alone does not count as a change,
    // otherwise an advancing time would trigger updates by itself.
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, offsetof(M, fAnimTime), 32, 1, TOLVA_NETMSG_THRESHOLD_NEVER, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, offsetof(M, fAnimEndTime), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(M, uPhysicalFlags), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, offsetof(M, uParentGuid), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(M, uParentMarkerHash), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE,
                          0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, offsetof(M, uBlueprintHash), 32, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_INT16, offsetof(M, sTextureAnimSpeed), 16, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE,
                          0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT8, offsetof(M, ucTextureAnimSequence), 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE,
                          0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT8, offsetof(M, ucSkyboxOrder), 8, 1, TOLVA_NETMSG_THRESHOLD_ANY_CHANGE, 0.0f);
}

// The four values describe one field and are set together. They are stored as given and passed
// unchanged to RegisterFloatFieldBits.
void Tolva_Message_PhysicalObject_ClientUpdate::SetHealthFieldAccuracy(unsigned int uBits, float fMin, float fMax, float fThreshold)
{
    s_uHealthBits = uBits;
    s_fHealthMin = fMin;
    s_fHealthMax = fMax;
    s_fHealthChangeThreshold = fThreshold;
}

void Tolva_Message_PhysicalObject_ClientUpdate::GetHealthFieldAccuracy(unsigned int& ruBits, float& rfMin, float& rfMax, float& rfThreshold)
{
    ruBits = s_uHealthBits;
    rfMin = s_fHealthMin;
    rfMax = s_fHealthMax;
    rfThreshold = s_fHealthChangeThreshold;
}

void Tolva_Message_PhysicalObject_ClientUpdate::SetPositionAndOrientationChangeThresholds(float fPosition, float fOrientation)
{
    s_fPositionChangeThreshold = fPosition;
    s_fOrientationChangeThreshold = fOrientation;
}

// The position value comes back in squared units, just as the setter took it, because the root is
// taken at registration. A get followed by a set therefore restores the settings exactly.
void Tolva_Message_PhysicalObject_ClientUpdate::GetPositionAndOrientationChangeThresholds(float& rfPosition, float& rfOrientation)
{
    rfPosition = s_fPositionChangeThreshold;
    rfOrientation = s_fOrientationChangeThreshold;
}

// These numbers repeat the initialisers in the class, so a changed default has to be changed in
// both places.
void Tolva_Message_PhysicalObject_ClientUpdate::Test_ResetAccuracy()
{
    SetHealthFieldAccuracy(8, 0.0f, 255.0f, 1.0f);
    SetPositionAndOrientationChangeThresholds(0.01f, 0.01f);
}
