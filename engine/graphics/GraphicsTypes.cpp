/*
 * Describes the graphics types to a TypeRegistry, so that content files can name them and their
 * fields. Each entry pairs a text name with a C++ member pointer, which lets one description serve
 * any instance of the type. The text names are separate from the C++ names: renaming a member
 * leaves its string as it was, while changing a string changes what content has to say. Everything
 * happens in one function that keeps no state of its own.
 */
#include "engine/graphics/GraphicsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ClothingSelector.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SceneLighting.h"

namespace engine {

void RegisterGraphicsTypes(TypeRegistry& reg) {
  // The enum values are listed by name for Camera's clearFlags field below; a new CameraClearFlags
  // value needs its own pair here before it has a text name.
  reg.Enum<CameraClearFlags>("CameraClearFlags", {{"SolidColor", CameraClearFlags::SolidColor},
                                                  {"DepthOnly", CameraClearFlags::DepthOnly},
                                                  {"Nothing", CameraClearFlags::Nothing}});
  reg.Component<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("targetWidth", &Camera::targetWidth)
      .Field("targetHeight", &Camera::targetHeight);

  // Only the texture path is listed. A texture made at run time lives in mainTexture, which has no
  // entry here.
  reg.Record<Material>("Material")
      .Field("color", &Material::color)
      .Field("texture", &Material::texture)
      .Field("emission", &Material::emission)
      .Field("unlit", &Material::unlit);
  reg.Component<ClothingSelector>("ClothingSelector")
      .Field("garment", &ClothingSelector::garment)
      .Field("index", &ClothingSelector::index)
      .Field("items", &ClothingSelector::items);
  // The text name is "mesh" although the member is meshName. customMesh has no entry, so this
  // description covers only meshes chosen by name.
  reg.Component<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::meshName);
  // The material field is a whole Material held by value, the type described as a record above.
  reg.Component<MeshRenderer>("MeshRenderer")
      .Field("material", &MeshRenderer::material)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
  reg.Component<Light>("Light")
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowStrength", &Light::shadowStrength);
  // These are the emitter's settings only. Its live particles, cycle clock, emission remainder and
  // generator state are private and have no entries.
  reg.Component<ParticleSystem>("ParticleSystem")
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("loop", &ParticleSystem::loop)
      .Field("duration", &ParticleSystem::duration)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("lifetimeRandomness", &ParticleSystem::lifetimeRandomness)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("speedRandomness", &ParticleSystem::speedRandomness)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("sizeAtEnd", &ParticleSystem::sizeAtEnd)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("drag", &ParticleSystem::drag)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("additive", &ParticleSystem::additive);
  reg.Component<SceneLighting>("SceneLighting")
      .Field("ambientSky", &SceneLighting::ambientSky)
      .Field("ambientGround", &SceneLighting::ambientGround)
      .Field("ambientIntensity", &SceneLighting::ambientIntensity)
      .Field("fog", &SceneLighting::fog)
      .Field("fogColor", &SceneLighting::fogColor)
      .Field("fogStart", &SceneLighting::fogStart)
      .Field("fogEnd", &SceneLighting::fogEnd);
}

}  // namespace engine
