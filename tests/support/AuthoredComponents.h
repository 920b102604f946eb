/*
 * Turns a JSON description into a component on a game object: the registry makes it by type name,
 * the object takes it over, and each listed field is then read into it in place. The text overload
 * parses its argument and goes the same way. Tests register their module's types in the registry
 * before loading and can look at the collected errors afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/ContentError.h"
#include "engine/assets/Json.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/assets/ValueContext.h"
#include "engine/core/GameObject.h"

// Adds components by type name and reads their fields from JSON, as the content
// loaders do: for tests of a module's type registration.
class AuthoredComponents {
 public:
  engine::Component* Load(engine::GameObject& object, const engine::Json& description) {
    std::unique_ptr<engine::Component> made = registry.Create(description.at("type").get<std::string>());
    EXPECT_TRUE(made) << description.dump();
    if (!made) return nullptr;
    // Ownership passes to the object here; the pointer returned to the test does not own the
    // component.
    engine::Component* c = object.AddComponent(std::move(made));
    const engine::TypeInfo* info = registry.FindComponentOf(*c);
    engine::ReadContext context(registry, "test.scene.json", errors);
    for (auto& [name, value] : description.at("fields").items()) {
      const engine::FieldInfo* field = info->FindField(name);
      EXPECT_TRUE(field) << name;
      if (field) field->Read(info->FromComponent(c), value, context);
    }
    return c;
  }
  template <class T>
  T* Load(engine::GameObject& object, const char* json) {
    // Gives null when the component made is not a T.
    return dynamic_cast<T*>(Load(object, engine::Json::parse(json)));
  }

  engine::TypeRegistry registry;
  engine::ContentErrors errors;
};
