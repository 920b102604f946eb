#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/Json.h"

namespace engine {

class GameObject;
class TypeInfo;
class TypeRegistry;

// Where a rule reports what it finds about one object.
class ContentRuleReport {
 public:
  ContentRuleReport(const std::string& file, const std::string& pointer, ContentErrors& errors)
      : file_(file), pointer_(pointer), errors_(errors) {}
  // `member` ("/VIPMaxHp") is appended to the pointer of what the rule looks at.
  void Error(std::string message, const std::string& member = "") {
    errors_.push_back({file_, pointer_ + member, std::move(message)});
  }

 private:
  const std::string& file_;
  const std::string& pointer_;
  ContentErrors& errors_;
};

// A check beyond what loading finds, run on every object of every scene and
// template that loaded cleanly (objects are inspected inactive: nothing wakes).
//   validator.AddObjectRule([](const GameObject& o, ContentRuleReport& r) {
//     if (o.CompareTag("Fan") && !o.GetComponentInParent<IPunchable>(true)) r.Error("a Fan needs a punchable");
//   });
using ContentObjectRule = std::function<void(const GameObject& object, ContentRuleReport& report)>;

// A check of a data asset that loaded cleanly: `record` is the loaded value of `type`.
// The report points at the asset's "/fields".
using ContentAssetRule = std::function<void(const TypeInfo& type, const void* record, ContentRuleReport& report)>;

// A check of the text of every scene and template file (files it names, say), with the
// content folder it lives in.
using ContentFileRule = std::function<void(const std::filesystem::path& root, const std::string& file,
                                           const Json& document, ContentErrors& errors)>;

// Loads every scene of the build list, every other *.scene.json, every
// *.template.json and every *.asset.json under a content folder, and lists
// each problem as "file: /json/pointer: message".
class ContentValidator {
 public:
  explicit ContentValidator(const TypeRegistry& registry) : registry_(registry) {}
  void AddObjectRule(ContentObjectRule rule) { rules_.push_back(std::move(rule)); }
  void AddAssetRule(ContentAssetRule rule) { assetRules_.push_back(std::move(rule)); }
  void AddFileRule(ContentFileRule rule) { fileRules_.push_back(std::move(rule)); }
  // Runs in a world of its own.
  ContentErrors Check(const std::filesystem::path& root) const;

 private:
  const TypeRegistry& registry_;
  std::vector<ContentObjectRule> rules_;
  std::vector<ContentAssetRule> assetRules_;
  std::vector<ContentFileRule> fileRules_;
};

}  // namespace engine
