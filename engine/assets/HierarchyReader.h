#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/ValueContext.h"

namespace engine {

class Scene;
class Transform;

// Reads one scene or template file into objects, in three passes: build every
// object and component (inactive, so nothing wakes), read the fields once
// every id is known, then keep everything or, after any error, nothing. A scene
// is built and read a slice at a time (BeginScene, BuildSome until it answers true,
// FinishScene), so that a large level can spread over several frames.
class HierarchyReader final : public ReadContext {
 public:
  HierarchyReader(ContentLibrary& library, std::string file, ContentErrors& errors, Scene& scene);

  // {"objects": [...]}: the roots stay inactive (activeSelf false) until Activate.
  bool BeginScene(const Json& document);
  // About `work` more of the first two passes, taken from it: objects made until about that many
  // more exist in the world, then components' fields and template instances' overrides read (one
  // each); true once every object is made and every field read.
  bool BuildSome(size_t& work);
  // Reads the fields not read yet; after any error destroys what was made and answers false (a
  // template's read ends the same way).
  bool FinishScene();
  // {"root": {...}}: the root goes under `holder` with its authored active flag.
  GameObject* ReadTemplate(const Json& document, Transform& holder);
  const std::vector<GameObject*>& roots() const { return roots_; }
  // The authored active flag of each root (scene roots stay inactive until activated).
  const std::vector<bool>& rootActive() const { return rootActive_; }
  std::vector<ObjectSource> TakeSources() { return std::move(sources_); }

  std::optional<RefTarget> ResolveRef(const Json& value) override;
  GameObject* LoadTemplate(const std::string& path) override;
  std::shared_ptr<const void> LoadAsset(const std::string& path, const TypeInfo& type) override;

 private:
  struct PendingFields {
    Component* component;
    const TypeInfo* type;
    const Json* fields;
    std::vector<std::string> path;
  };
  struct PendingOverrides {
    GameObject* instance;
    const Json* overrides;
    std::vector<std::string> path;
  };

  // A list being read: the scene's objects or an object's children. Objects are made in file
  // order, parents before children, as a recursive read would make them.
  struct OpenList {
    const Json* items;
    size_t next;
    Transform* parent;
    int depth;
    std::vector<std::string> path;  // of the list
    GameObject* owner;              // whose children these are (null for the scene's list)
    const Json* ownerJson;
    std::vector<std::string> ownerPath;
  };

  // Makes the next object of the innermost open list; false when every list is done.
  bool BuildNext();
  // The objects BuildNext will make: a loaded template's whole instance, else one.
  size_t NextObjects() const;
  // The object, its properties and components, without its children.
  GameObject* BuildNode(const Json& j, Transform* parent, int depth);
  void OpenChildren(const Json& j, GameObject& object, int depth);
  // After the children: a template instance's overrides wait for the fields pass.
  void CloseObject(const Json& j, GameObject& object, std::vector<std::string> path);
  void ReadObjectProperties(const Json& j, GameObject& object);
  void ReadTransform(const Json& j, Transform& transform);
  void BuildComponents(const Json& list, GameObject& object);
  Component* MakeComponent(const std::string& typeName, GameObject& object);
  // Reads pending fields, then overrides, in the order they were found, for about `work`
  // components and override entries, taken from it; true when none is left.
  bool ReadSomeFields(size_t& work);
  void ApplyOverrides(const PendingOverrides& pending);
  void ApplyOverride(const Json& entry, GameObject& instance);
  bool ReadObjectField(GameObject& object, const std::string& field, const Json& value);
  bool ReadTransformField(Transform& transform, const std::string& field, const Json& value);
  GameObject* FindPath(GameObject& from, const std::string& path);
  Component* FindComponentOfType(GameObject& object, const std::string& typeName);
  void DestroyAll();

  ContentLibrary& library_;
  Scene& scene_;
  size_t errorsBefore_;
  std::vector<GameObject*> roots_;
  std::vector<bool> rootActive_;
  std::unordered_map<std::string, RefTarget> ids_;
  std::vector<PendingFields> fields_;
  std::vector<PendingOverrides> overrides_;
  size_t fieldsRead_ = 0, overridesRead_ = 0;  // of fields_ and overrides_
  std::vector<ObjectSource> sources_;
  std::vector<OpenList> open_;
};

}  // namespace engine
