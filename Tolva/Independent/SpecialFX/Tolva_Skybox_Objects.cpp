// The skybox objects: the list the physical objects join and leave, and the
// two passes that draw them around the camera.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/SpecialFX/Tolva_Skybox.h"

#include <algorithm>

bool Tolva_Skybox::AddSkyboxObject(Tolva_ClientEntity_PhysicalObject* pxObject)
{
    if (!pxObject || s_uNumSkyboxObjects >= kuMaxSkyboxObjects)
        return false;
    Tolva_ClientEntity_PhysicalObject** const ppxEnd = s_apxSkyboxObjects + s_uNumSkyboxObjects;
    if (std::find(s_apxSkyboxObjects, ppxEnd, pxObject) != ppxEnd)
        return false;
    s_apxSkyboxObjects[s_uNumSkyboxObjects++] = pxObject;
    s_bNeedToSortSkyboxObjects = true;
    return true;
}

void Tolva_Skybox::RemoveSkyboxObject(Tolva_ClientEntity_PhysicalObject const* pxObject)
{
    // Found first: an unlisted object must not take the last entry with it.
    for (unsigned int u = 0; u < s_uNumSkyboxObjects; ++u)
    {
        if (s_apxSkyboxObjects[u] != pxObject)
            continue;
        s_apxSkyboxObjects[u] = s_apxSkyboxObjects[--s_uNumSkyboxObjects];
        s_apxSkyboxObjects[s_uNumSkyboxObjects] = nullptr;
        s_bNeedToSortSkyboxObjects = true;
        return;
    }
}

unsigned int Tolva_Skybox::GetSkyboxObjectsToDraw(bool bLate, Tolva_ClientEntity_PhysicalObject* apxOut[kuMaxSkyboxObjects])
{
    if (!s_uNumSkyboxObjects)
        return 0;
    if (s_bNeedToSortSkyboxObjects)
    {
        // At most eight: an insertion sort by ascending order.
        for (unsigned int u = 1; u < s_uNumSkyboxObjects && u < kuMaxSkyboxObjects; ++u)
        {
            Tolva_ClientEntity_PhysicalObject* const pxMoving = s_apxSkyboxObjects[u];
            unsigned int v = u;
            for (; v > 0 && s_apxSkyboxObjects[v - 1]->GetSkyboxOrder() > pxMoving->GetSkyboxOrder(); --v)
                s_apxSkyboxObjects[v] = s_apxSkyboxObjects[v - 1];
            s_apxSkyboxObjects[v] = pxMoving;
        }
        s_bNeedToSortSkyboxObjects = false;
    }
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < s_uNumSkyboxObjects; ++u)
    {
        bool const bObjectLate = s_apxSkyboxObjects[u]->GetSkyboxOrder() >= kuFirstLateOrder;
        if (!bLate && bObjectLate)
            break;
        if (bLate == bObjectLate)
            apxOut[uCount++] = s_apxSkyboxObjects[u];
    }
    return uCount;
}

void Tolva_Skybox::RenderSkyboxObjects(bool bLate)
{
    Tolva_ClientEntity_PhysicalObject* apxObjects[kuMaxSkyboxObjects] = {};
    unsigned int const uCount = GetSkyboxObjectsToDraw(bLate, apxObjects);
    if (!uCount)
        return;
    // Each camera in use sees the objects round itself: it is made current
    // (and stays so) while they are drawn.
    Tolva_Render::SetSkyboxRendering(true);
    int const iCameras = Tolva_Camera::GetNumberOfCameras();
    for (int iCamera = 0; iCamera < iCameras; ++iCamera)
    {
        unsigned int const uCamera = static_cast<unsigned int>(iCamera);
        if (Tolva_Camera::GetCameraIndex() != uCamera && !Tolva_Camera::SelectCamera(uCamera))
            break;
        Tolva_Vector_3 const xCamera = Tolva_Camera::GetCurrentCamera().m_xPosition;
        for (unsigned int u = 0; u < uCount; ++u)
            apxObjects[u]->RenderInSkybox(xCamera, s_afObjectColour[0], s_afObjectColour[1], s_afObjectColour[2]);
        s_uNumSkyboxObjectDraws += uCount;
    }
    Tolva_Render::SetSkyboxRendering(false);
}
