#pragma once
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "game/common/links.hpp"

namespace lh {

class GameObject;

// Pans and zooms the menu map on its image "Nav/RawImage": one finger (or the mouse) drags,
// two fingers pinch. The closer the zoom, the farther the map may be panned.
class OrbitMap : public Component, public MenuMapLink {
  public:
    float m_orbitX = 1039, m_orbitY = -1065;  // the rig's local x and y
    float distance = 70;                      // the map camera's field of view, degrees
    float MinX = 790, MaxX = 1200;            // pan limits at the widest zoom
    float MinY = -1500, MaxY = -1245;
    float MinD = 40, MaxD = 90;  // zoom limits
    float horizontalSpeed = 20, verticalSpeed = 20;
    float distanceSpeed = 50;  // of the mouse wheel
    // The map camera rig; its child "MenuNavCam" carries the camera.
    Ref<GameObject> NavCam;
    bool clicked = false;  // a pointer is pressed on the map

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Clamps position and zoom, then places the rig and sets the camera's field of view.
    void ApplyLimits();
    // The job board centres the map on a job or a city.
    void SetMapView(float x, float y, float zoom) override {
        m_orbitX = x;
        m_orbitY = y;
        distance = zoom;
        ApplyLimits();
    }

    void CentreOn(const Vector3& onMap, float zoom) override;
    void Frame(const Vector3& a, const Vector3& b, float zoom) override;

  private:
    void ReadMouse();
    void ReadTouches();

    ListenerId down_, up_;
};

}  // namespace lh
