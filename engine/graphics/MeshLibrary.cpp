/*
 * Builds named meshes on demand from two tables, the primitives here and the figure meshes. Get
 * looks in its cache first, then in each table, and stores what it builds; Names lists both tables
 * without building a mesh.
 */
#include "engine/graphics/MeshLibrary.h"

#include <functional>
#include <map>
#include <memory>

#include "engine/graphics/FigureMeshes.h"
#include "engine/graphics/Primitives.h"

namespace engine {
namespace {

struct Entry {
  const char* name;
  std::function<Mesh()> build;
};

// To add a primitive, add a row here; Get and Names both read this table. The cone is a cylinder
// with a top radius of 0.
const std::vector<Entry>& Builders() {
  static const std::vector<Entry> builders = {
      {"cube", [] { return Primitives::Box(Vector3(1)); }},
      {"sphere", [] { return Primitives::Sphere(); }},
      {"capsule", [] { return Primitives::Capsule(); }},
      {"cylinder", [] { return Primitives::Cylinder(); }},
      {"cone", [] { return Primitives::Cylinder(0.5f, 0, 1); }},
      {"plane", [] { return Primitives::Plane(); }},
      {"quad", [] { return Primitives::Quad(); }},
      {"character", [] { return Primitives::Character(); }},
      {"car", [] { return Primitives::Car(); }},
      {"arch", [] { return Primitives::Arch(); }},
      {"trafficcone", [] { return Primitives::TrafficCone(); }},
      {"coin", [] { return Primitives::Coin(); }},
  };
  return builders;
}

}  // namespace

const Mesh* MeshLibrary::Get(std::string_view name) {
  // Meshes are held by pointer and not removed, so a returned address stays valid as the map
  // grows. std::less<> allows a search by string_view without making a string.
  static std::map<std::string, std::unique_ptr<Mesh>, std::less<>> built;
  if (auto it = built.find(name); it != built.end()) return it->second.get();
  // This table is searched first, so its entry wins if a figure mesh has the same name.
  for (const Entry& e : Builders())
    if (name == e.name) {
      auto mesh = std::make_unique<Mesh>(e.build());
      // The table's name replaces whatever name the builder gave the mesh.
      mesh->name = e.name;
      return built.emplace(e.name, std::move(mesh)).first->second.get();
    }
  for (const FigureMeshes::Entry& e : FigureMeshes::Entries())
    if (name == e.name) {
      auto mesh = std::make_unique<Mesh>(e.build());
      mesh->name = e.name;
      return built.emplace(e.name, std::move(mesh)).first->second.get();
    }
  return nullptr;
}

const std::vector<std::string>& MeshLibrary::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Entry& e : Builders()) n.emplace_back(e.name);
    for (const FigureMeshes::Entry& e : FigureMeshes::Entries()) n.emplace_back(e.name);
    return n;
  }();
  return names;
}

}  // namespace engine
