#pragma once
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/ValueContext.h"

namespace engine {

// Reads a data asset file {"type": "<Record>", "fields": {...}}. Data assets
// may name templates and other data assets, never scene objects.
class DataAssetReader final : public ReadContext {
 public:
  DataAssetReader(ContentLibrary& library, std::string file, ContentErrors& errors);
  std::shared_ptr<void> Read(const Json& document, const TypeInfo& type);

  GameObject* LoadTemplate(const std::string& path) override { return library_.LoadTemplateFrom(path, *this); }
  std::shared_ptr<const void> LoadAsset(const std::string& path, const TypeInfo& type) override {
    return library_.LoadAssetFrom(path, type, *this);
  }

 private:
  ContentLibrary& library_;
};

}  // namespace engine
