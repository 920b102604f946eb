/*
 * Builds a hierarchy from a parsed scene or template document in two stages. Objects and
 * components come first, taken one object at a time from the stack of open child lists, while ids
 * are collected and field values and overrides are queued with their JSON paths. Once the stack is
 * empty the queues are read, fields before overrides, so a reference may name any id in the file.
 * A scene goes through BeginScene, BuildSome until it returns true, and FinishScene; ReadTemplate
 * does it all in one call. The document must stay alive meanwhile: the queues point into it.
 */
#include "engine/assets/HierarchyReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <limits>

#include "engine/assets/HierarchyCloner.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Top-level objects have depth 0, so depths 0 to 47 are built and an object at depth 48 is an
// error.
constexpr int kMaxObjectDepth = 48;

// Reports each unknown member at its own pointer. Callers here ignore the result and read on, so
// one load shows more of the mistakes; FinishScene sees the errors and drops the objects.
bool CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, const char* what, ReadContext& ctx) {
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
    PointerScope scope(ctx, it.key());
    ctx.Error(fmt::format("unknown member '{}' of {}", it.key(), what));
    ok = false;
  }
  return ok;
}

const Json* Member(const Json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
}  // namespace

HierarchyReader::HierarchyReader(ContentLibrary& library, std::string file, ContentErrors& errors, Scene& scene)
    : ReadContext(library.registry(), std::move(file), errors),
      library_(library),
      scene_(scene),
      errorsBefore_(errors.size()) {}

bool HierarchyReader::BeginScene(const Json& document) {
  if (!document.is_object()) {
    Error(std::string("expected a scene {\"objects\": [...]}, got ") + document.type_name());
    return false;
  }
  CheckKeys(document, {"objects"}, "a scene", *this);
  const Json* objects = Member(document, "objects");
  if (!objects || !objects->is_array()) {
    Error("a scene needs an \"objects\" list");
    return false;
  }
  open_.push_back({objects, 0, nullptr, 0, {"objects"}, nullptr, nullptr, {}});
  return true;
}

// Spends up to `work` units, one per new world object and then on fields, and leaves the rest in
// `work`. Counting the growth of the world's object list charges a template instance for all its
// objects. True means that no object, field or override is left to read.
bool HierarchyReader::BuildSome(size_t& work) {
  const World& world = World::Current();
  const size_t start = world.objects().size();
  for (size_t made = 0; made < work; made = world.objects().size() - start) {
    // A template instance that would overrun the slice waits for the next, unless it is alone.
    if (made > 0 && made + NextObjects() > work) {
      // With 100 units, 90 objects made and an instance of 20 next, 110 would overrun, so the
      // slice ends here. With nothing made yet, the instance is built whatever its size.
      work = 0;
      return false;
    }
    if (!BuildNext()) break;
  }
  work -= std::min(work, world.objects().size() - start);
  return open_.empty() && ReadSomeFields(work);
}

// Reads the fields and overrides that are left, without a budget, then keeps all or nothing: any
// error added since the constructor destroys the objects. Call it once BuildNext has emptied the
// stack, as it builds no objects itself.
bool HierarchyReader::FinishScene() {
  RestorePath({});
  size_t all = std::numeric_limits<size_t>::max();
  ReadSomeFields(all);
  if (ErrorCount() > errorsBefore_) {
    DestroyAll();
    return false;
  }
  return true;
}

GameObject* HierarchyReader::ReadTemplate(const Json& document, Transform& holder) {
  if (!document.is_object()) {
    Error(std::string("expected a template {\"root\": {...}}, got ") + document.type_name());
    return nullptr;
  }
  CheckKeys(document, {"root"}, "a template", *this);
  const Json* root = Member(document, "root");
  if (!root) {
    Error("a template needs a \"root\" object");
    return nullptr;
  }
  {
    PointerScope scope(*this, "root");
    // The prototype's root has the holder as parent, so its authored active flag goes straight
    // onto the object, where BuildNode finds it when it clones the prototype.
    if (GameObject* object = BuildNode(*root, &holder, 0)) OpenChildren(*root, *object, 0);
  }
  while (BuildNext()) {
  }
  if (!FinishScene() || roots_.empty()) return nullptr;
  return roots_.front();
}

// Builds one entry from the innermost open list and returns true even when that entry was faulty;
// false means the stack is empty. An object's child list lands on top, so it is finished before
// the object's next sibling.
bool HierarchyReader::BuildNext() {
  while (!open_.empty()) {
    OpenList& list = open_.back();
    if (list.next >= list.items->size()) {
      // Every child is read: the object's own overrides come after its children's, as they nest.
      OpenList done = std::move(list);
      open_.pop_back();
      if (done.owner) CloseObject(*done.ownerJson, *done.owner, std::move(done.ownerPath));
      continue;
    }
    size_t index = list.next++;
    const Json& j = (*list.items)[index];
    // Copied out because OpenChildren may push onto open_, which can move its lists and leave
    // `list` dangling.
    Transform* parent = list.parent;
    int depth = list.depth;
    RestorePath(list.path);
    Push(index);
    if (GameObject* object = BuildNode(j, parent, depth)) OpenChildren(j, *object, depth);
    return true;
  }
  return false;
}

// Predicts what the next BuildNext will add, without changing the stack. A template not loaded yet
// counts 0 in the library and therefore 1 here, so its first instance can still overrun a slice.
size_t HierarchyReader::NextObjects() const {
  for (auto list = open_.rbegin(); list != open_.rend(); ++list) {
    if (list->next >= list->items->size()) continue;  // BuildNext closes it and goes on below
    const Json& j = (*list->items)[list->next];
    const Json* path = j.is_object() ? Member(j, "template") : nullptr;
    return path && path->is_string() ? std::max<size_t>(1, library_.TemplateObjects(path->get<std::string>())) : 1;
  }
  return 0;
}

// Puts the object's children on the stack, or closes the object at once when it has no usable
// list. The path is saved before "children" is pushed, because overrides are reported relative to
// the object itself.
void HierarchyReader::OpenChildren(const Json& j, GameObject& object, int depth) {
  std::vector<std::string> path = SavePath();
  const Json* children = Member(j, "children");
  if (!children) {
    CloseObject(j, object, std::move(path));
    return;
  }
  Push("children");
  if (!children->is_array()) {
    Error(std::string("expected a list of objects, got ") + children->type_name());
    CloseObject(j, object, std::move(path));
    return;
  }
  open_.push_back({children, 0, &object.transform(), depth + 1, SavePath(), &object, &j, std::move(path)});
}

// Queues the overrides of a template instance once its children are done. An instance nested under
// another one's "children" is queued first, so where both set the same field the outer value is
// applied last and wins.
void HierarchyReader::CloseObject(const Json& j, GameObject& object, std::vector<std::string> path) {
  if (const Json* overrides = Member(j, "overrides"); overrides && Member(j, "template")) {
    RestorePath(std::move(path));
    PointerScope scope(*this, "overrides");
    overrides_.push_back({&object, overrides, SavePath()});
  }
}

// Creates one object with its components but leaves children, field values and overrides for
// later. Null means the entry was refused and its children are skipped; smaller mistakes are only
// reported and the object is still built.
GameObject* HierarchyReader::BuildNode(const Json& j, Transform* parent, int depth) {
  if (!j.is_object()) {
    Error(std::string("expected an object, got ") + j.type_name());
    return nullptr;
  }
  if (depth >= kMaxObjectDepth) {
    Error(fmt::format("objects nested deeper than {} levels", kMaxObjectDepth));
    return nullptr;
  }
  CheckKeys(j, {"id", "name", "tag", "layer", "active", "transform", "components", "children", "template", "overrides"},
            "an object", *this);
  // Besides the parentless objects of a scene, the first object of a template counts as a root
  // although it hangs under the holder: roots_ is still empty then.
  const bool isRoot = parent == nullptr || roots_.empty();
  GameObject* object = nullptr;
  bool active = true;
  if (const Json* templatePath = Member(j, "template")) {
    PointerScope scope(*this, "template");
    if (!templatePath->is_string()) {
      Error(std::string("expected the path of a template file, got ") + templatePath->type_name());
      return nullptr;
    }
    GameObject* prototype = LoadTemplate(templatePath->get<std::string>());
    if (!prototype) return nullptr;
    object = CloneHierarchy(*prototype, scene_, parent, registry());
    // The clone comes back inactive, so the authored flag is taken from the prototype; an "active"
    // member of the instance replaces it below.
    active = prototype->activeSelf();
  } else {
    if (Member(j, "overrides")) {
      PointerScope scope(*this, "overrides");
      Error("overrides belong to a template instance (an object with \"template\")");
    }
    object = GameObject::Create("GameObject", &scene_);
    if (parent) object->transform().SetParent(parent, false);
    if (!parent) object->SetActive(false);  // roots wake only once the whole file has been read
  }
  if (isRoot) {
    roots_.push_back(object);
    rootActive_.push_back(true);
  }
  sources_.push_back({Ref<GameObject>(object), file(), Pointer()});

  // Objects and components share one set of ids. On a duplicate the first holder keeps the id, and
  // the error fails the load.
  if (const Json* id = Member(j, "id")) {
    PointerScope scope(*this, "id");
    if (!id->is_string() || id->get<std::string>().empty())
      Error("an id is a non-empty string");
    else if (!ids_.emplace(id->get<std::string>(), RefTarget{object, nullptr}).second)
      Error(fmt::format("the id '{}' is used twice", id->get<std::string>()));
  }
  if (const Json* a = Member(j, "active")) {
    PointerScope scope(*this, "active");
    codec::ReadBool(*a, active, *this);
  }
  ReadObjectProperties(j, *object);
  if (isRoot && parent == nullptr)
    rootActive_.back() = active;
  else if (object->activeSelf() != active)
    object->SetActive(active);  // its root is still inactive, so nothing wakes

  if (const Json* t = Member(j, "transform")) {
    PointerScope scope(*this, "transform");
    ReadTransform(*t, object->transform());
  }
  if (const Json* components = Member(j, "components")) {
    PointerScope scope(*this, "components");
    BuildComponents(*components, *object);
  }
  return object;
}

void HierarchyReader::ReadObjectProperties(const Json& j, GameObject& object) {
  for (const char* key : {"name", "tag", "layer"})
    if (const Json* value = Member(j, key)) {
      PointerScope scope(*this, key);
      ReadObjectField(object, key, *value);
    }
}

// Serves both an object's own members and overrides that name "GameObject" as their component;
// "active" arrives here only by override.
bool HierarchyReader::ReadObjectField(GameObject& object, const std::string& field, const Json& value) {
  if (field == "name") return codec::ReadString(value, object.name, *this);
  if (field == "tag") {
    std::string tag;
    if (!codec::ReadString(value, tag, *this)) return false;
    if (tag.empty()) {
      Error("a tag cannot be empty (\"Untagged\" is the default)");
      return false;
    }
    object.tag = std::move(tag);
    return true;
  }
  if (field == "layer") {
    if (value.is_string()) {
      int layer = LayerMask::NameToLayer(value.get<std::string>());
      if (layer < 0) {
        Error(fmt::format("unknown layer '{}'", value.get<std::string>()));
        return false;
      }
      object.layer = layer;
      return true;
    }
    int layer = 0;
    if (!codec::ReadInt(value, layer, *this)) return false;
    if (layer < 0 || layer > 31) {
      Error("a layer is a number from 0 to 31 or a layer name");
      return false;
    }
    object.layer = layer;
    return true;
  }
  if (field == "active") {
    bool active = true;
    if (!codec::ReadBool(value, active, *this)) return false;
    // Setting a scene root active now would wake it before the file is fully read, so its new flag
    // goes into rootActive_. A prototype's root has the holder as parent and takes the flag
    // directly.
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end() && object.transform().parent() == nullptr)
      rootActive_[static_cast<size_t>(it - roots_.begin())] = active;
    else
      object.SetActive(active);
    return true;
  }
  Error(fmt::format("unknown GameObject field '{}' (name, tag, layer, active)", field));
  return false;
}

void HierarchyReader::ReadTransform(const Json& j, Transform& transform) {
  if (!j.is_object()) {
    Error(std::string("expected {\"position\", \"rotation\", \"scale\"}, got ") + j.type_name());
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    PointerScope scope(*this, it.key());
    ReadTransformField(transform, it.key(), it.value());
  }
}

// Each value is read into a local first, so a failed read leaves the transform as it was.
bool HierarchyReader::ReadTransformField(Transform& transform, const std::string& field, const Json& value) {
  if (field == "position") {
    Vector3 v;
    if (!ValueCodec<Vector3>::Read(value, v, *this)) return false;
    transform.setLocalPosition(v);
    return true;
  }
  if (field == "rotation") {
    Quaternion q;
    if (!ValueCodec<Quaternion>::Read(value, q, *this)) return false;
    transform.setLocalRotation(q);
    return true;
  }
  if (field == "scale") {
    Vector3 v;
    if (!ValueCodec<Vector3>::Read(value, v, *this)) return false;
    transform.setLocalScale(v);
    return true;
  }
  Error(fmt::format("unknown Transform field '{}' (position, rotation, scale)", field));
  return false;
}

// Adds the listed components, on a template instance next to those cloned with it. A faulty entry
// is skipped so that the following ones are still checked. Fields are only queued, since a
// reference in them may name an id that comes later.
void HierarchyReader::BuildComponents(const Json& list, GameObject& object) {
  if (!list.is_array()) {
    Error(std::string("expected a list of components, got ") + list.type_name());
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    PointerScope item(*this, i);
    const Json& c = list[i];
    if (!c.is_object()) {
      Error(std::string("expected a component {\"type\": ...}, got ") + c.type_name());
      continue;
    }
    CheckKeys(c, {"type", "id", "fields"}, "a component", *this);
    const Json* type = Member(c, "type");
    if (!type || !type->is_string()) {
      Error("a component needs a \"type\" name");
      continue;
    }
    Component* component = MakeComponent(type->get_ref<const std::string&>(), object);
    if (!component) continue;
    if (const Json* id = Member(c, "id")) {
      PointerScope scope(*this, "id");
      if (!id->is_string() || id->get<std::string>().empty())
        Error("an id is a non-empty string");
      else if (!ids_.emplace(id->get<std::string>(), RefTarget{&object, component}).second)
        Error(fmt::format("the id '{}' is used twice", id->get<std::string>()));
    }
    if (const Json* fields = Member(c, "fields")) {
      PointerScope scope(*this, "fields");
      if (!fields->is_object())
        Error(std::string("expected the fields as an object, got ") + fields->type_name());
      else
        fields_.push_back({component, registry().FindComponentOf(*component), fields, SavePath()});
    }
  }
}

Component* HierarchyReader::MakeComponent(const std::string& typeName, GameObject& object) {
  PointerScope scope(*this, "type");
  if (typeName == "Transform") {
    Error("the transform is the object's own \"transform\", not a component entry");
    return nullptr;
  }
  const TypeInfo* info = registry().FindComponent(typeName);
  if (!info) {
    Error(fmt::format("unknown component type '{}'", typeName));
    return nullptr;
  }
  std::unique_ptr<Component> made = info->CreateComponent();
  if (!made) {
    Error(fmt::format("'{}' is an abstract type and cannot be added", typeName));
    return nullptr;
  }
  return object.AddComponent(std::move(made));
}

// Resumes where the last slice stopped, through fieldsRead_ and overridesRead_. A component's
// fields cost 1 unit whatever their number. Overrides wait until all fields are read, so that they
// win over them.
bool HierarchyReader::ReadSomeFields(size_t& work) {
  for (; fieldsRead_ < fields_.size() && work > 0; ++fieldsRead_, --work) {
    const PendingFields& p = fields_[fieldsRead_];
    RestorePath(p.path);
    void* target = p.type->FromComponent(p.component);
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
      PointerScope scope(*this, it.key());
      const FieldInfo* field = p.type->FindField(it.key());
      if (!field) {
        Error(fmt::format("unknown field '{}' of {}", it.key(), p.type->name()));
        continue;
      }
      field->Read(target, it.value(), *this);
    }
  }
  for (; overridesRead_ < overrides_.size() && work > 0; ++overridesRead_) {
    const PendingOverrides& p = overrides_[overridesRead_];
    ApplyOverrides(p);
    // A list of overrides is applied whole and costs its length, at least 1: with 3 units left, a
    // list of 5 is finished and leaves 0.
    work -= std::min(work, p.overrides->is_array() ? std::max<size_t>(p.overrides->size(), 1) : 1);
  }
  RestorePath({});
  return fieldsRead_ == fields_.size() && overridesRead_ == overrides_.size();
}

void HierarchyReader::ApplyOverrides(const PendingOverrides& pending) {
  RestorePath(pending.path);
  if (!pending.overrides->is_array()) {
    Error(std::string("expected a list of overrides, got ") + pending.overrides->type_name());
    return;
  }
  for (size_t i = 0; i < pending.overrides->size(); ++i) {
    PointerScope item(*this, i);
    ApplyOverride((*pending.overrides)[i], *pending.instance);
  }
}

// Finds the target object below the instance, then the field through its component's type.
// "GameObject" and "Transform" have their own readers here, because their fields are not looked up
// in the registry.
void HierarchyReader::ApplyOverride(const Json& entry, GameObject& instance) {
  if (!entry.is_object()) {
    Error(std::string("expected an override {\"path\", \"component\", \"field\", \"value\"}, got ") +
          entry.type_name());
    return;
  }
  CheckKeys(entry, {"path", "component", "field", "value"}, "an override", *this);
  const Json* path = Member(entry, "path");
  const Json* component = Member(entry, "component");
  const Json* field = Member(entry, "field");
  const Json* value = Member(entry, "value");
  if ((path && !path->is_string()) || !component || !component->is_string() || !field || !field->is_string() ||
      !value) {
    Error("an override needs \"component\", \"field\" and \"value\" (and an optional \"path\"), names as strings");
    return;
  }
  GameObject* target = &instance;
  if (path) {
    PointerScope scope(*this, "path");
    target = FindPath(instance, path->get<std::string>());
    if (!target) return;
  }
  const std::string& typeName = component->get_ref<const std::string&>();
  const std::string& fieldName = field->get_ref<const std::string&>();
  PointerScope scope(*this, "value");
  if (typeName == "GameObject") {
    ReadObjectField(*target, fieldName, *value);
    return;
  }
  if (typeName == "Transform") {
    ReadTransformField(target->transform(), fieldName, *value);
    return;
  }
  Component* c = FindComponentOfType(*target, typeName);
  if (!c) return;
  const TypeInfo* info = registry().FindComponentOf(*c);
  const FieldInfo* f = info->FindField(fieldName);
  if (!f) {
    Error(fmt::format("unknown field '{}' of {}", fieldName, info->name()));
    return;
  }
  f->Read(info->FromComponent(c), *value, *this);
}

// Walks child names down from `from`. "Arm/Hand" first takes "Arm" (start 0, slash 3), then "Hand"
// from 4 to the end. Empty segments are skipped, so "" gives `from` itself and "Arm/" equals
// "Arm".
GameObject* HierarchyReader::FindPath(GameObject& from, const std::string& path) {
  GameObject* current = &from;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!segment.empty()) {
      Transform* child = current->transform().Find(segment);
      if (!child) {
        Error(fmt::format("'{}' has no child named '{}'", current->name, segment));
        return nullptr;
      }
      current = &child->gameObject();
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return current;
}

// The type must match exactly: a component of a derived type is not found under its base's name.
// Of several of the same type the first is taken.
Component* HierarchyReader::FindComponentOfType(GameObject& object, const std::string& typeName) {
  if (typeName == "Transform") return &object.transform();
  const TypeInfo* info = registry().FindComponent(typeName);
  if (!info) {
    Error(fmt::format("unknown component type '{}'", typeName));
    return nullptr;
  }
  for (const auto& c : object.Components())
    if (const Component& component = *c; std::type_index(typeid(component)) == info->type()) return c.get();
  Error(fmt::format("'{}' has no {} component", object.name, typeName));
  return nullptr;
}

// Needs "ref", and "path" and "component" if present, to be strings. The ids are this file's own,
// so a part of a template instance is reached by the instance's id and a "path".
std::optional<RefTarget> HierarchyReader::ResolveRef(const Json& value) {
  const std::string& id = value["ref"].get_ref<const std::string&>();
  auto it = ids_.find(id);
  if (it == ids_.end()) {
    Error(fmt::format("dangling reference: no object or component has the id '{}' in this file", id));
    return std::nullopt;
  }
  RefTarget target = it->second;
  if (const Json* path = Member(value, "path")) {
    GameObject* found = FindPath(*target.object, path->get<std::string>());
    if (!found) return std::nullopt;
    target = {found, nullptr};
  }
  if (const Json* component = Member(value, "component")) {
    Component* found = FindComponentOfType(*target.object, component->get<std::string>());
    if (!found) return std::nullopt;
    target.component = found;
  }
  return target;
}

GameObject* HierarchyReader::LoadTemplate(const std::string& path) { return library_.LoadTemplateFrom(path, *this); }

std::shared_ptr<const void> HierarchyReader::LoadAsset(const std::string& path, const TypeInfo& type) {
  return library_.LoadAssetFrom(path, type, *this);
}

// Destroying the roots is enough, as each other object was parented under one of them. The lists
// are cleared so that they hold no pointer to a destroyed object.
void HierarchyReader::DestroyAll() {
  for (GameObject* root : roots_) DestroyImmediate(root);
  roots_.clear();
  rootActive_.clear();
  sources_.clear();
}

}  // namespace engine
