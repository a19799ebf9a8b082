/*
 * Describes the render components to a ComponentRegistry, with one Add call per type followed by a
 * chain of Field calls. A Field call ties a text key to a pointer to member, and the enum fields
 * also pass an EnumNames table that pairs each text with its enumerator. No component is read or
 * written here; only the registry changes. The keys are separate strings, so renaming a C++ member
 * leaves its key as it was, while changing a key changes the authored format.
 */
#include "engine/render/render_types.hpp"

#include "engine/assets/registry.hpp"
#include "engine/render/asset_codecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/projector.hpp"

namespace lh {

// A member without a Field call is not made known to the registry here, so a new authored member
// needs its own line, and a new enumerator needs a row in its EnumNames table.
void RegisterRenderTypes(ComponentRegistry& registry) {
    registry.Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags,
               EnumNames<CameraClearFlags>{{"Skybox", CameraClearFlags::Skybox},
                                           {"SolidColor", CameraClearFlags::SolidColor},
                                           {"Depth", CameraClearFlags::Depth},
                                           {"Nothing", CameraClearFlags::Nothing}})
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("viewportMin", &Camera::viewportMin)
        .Field("viewportSize", &Camera::viewportSize)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("renderOnDemand", &Camera::renderOnDemand)
        .Field("useFog", &Camera::useFog);

    // "type" names the component in a file, so the light's own type goes by another key.
    registry.Add<Light>("Light")
        .Field("lightType", &Light::type,
               EnumNames<LightType>{{"Directional", LightType::Directional},
                                    {"Point", LightType::Point},
                                    {"Spot", LightType::Spot}})
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows,
               EnumNames<LightShadows>{{"None", LightShadows::None},
                                       {"Hard", LightShadows::Hard},
                                       {"Soft", LightShadows::Soft}})
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("cullingMask", &Light::cullingMask)
        .Field("nightOnly", &Light::nightOnly);

    registry.Add<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);

    // The key "materials" lacks the underscore of its member: key and member name need not match,
    // as with "lightType" above.
    registry.Add<MeshRenderer>("MeshRenderer")
        .Field("materials", &MeshRenderer::materials_)
        .Field("receiveShadows", &MeshRenderer::receiveShadows)
        .Field("shadowCasting", &MeshRenderer::shadowCasting,
               EnumNames<ShadowCasting>{{"Off", ShadowCasting::Off}, {"On", ShadowCasting::On}});

    registry.Add<Projector>("Projector")
        .Field("material", &Projector::material)
        .Field("nearClipPlane", &Projector::nearClipPlane)
        .Field("farClipPlane", &Projector::farClipPlane)
        .Field("fieldOfView", &Projector::fieldOfView)
        .Field("aspectRatio", &Projector::aspectRatio)
        .Field("orthographic", &Projector::orthographic)
        .Field("orthographicSize", &Projector::orthographicSize)
        .Field("ignoreLayers", &Projector::ignoreLayers);
}

}  // namespace lh
