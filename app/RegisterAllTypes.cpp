/*
 * Fills the type registry from the engine's and the game's modules, and gives the content
 * validator three rules that go beyond loading. The rules work at different levels: one sees a
 * loaded object, one the raw JSON of a file, and one a typed data asset. They report through the
 * collector they are handed and do not stop at the first problem, so one check can list several.
 */
#include "RegisterAllTypes.h"

#include <fmt/format.h>

#include <functional>

#include "actors/ActorTypes.h"
#include "camera/CameraTypes.h"
#include "coins/CoinTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetsTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsTypes.h"
#include "engine/graphics/TextureLibrary.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/ContentValidator.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "game/AllGameData.h"
#include "game/GameTypes.h"
#include "toolkit/ToolkitTypes.h"
#include "ui/InterfaceTypes.h"

void RegisterAllTypes(engine::TypeRegistry& registry) {
  engine::RegisterAssetsTypes(registry);
  engine::RegisterAnimTypes(registry);
  engine::RegisterGraphicsTypes(registry);
  engine::RegisterPhysicsTypes(registry);
  engine::RegisterTweenTypes(registry);
  engine::RegisterUiTypes(registry);
  engine::RegisterVcamTypes(registry);
  RegisterGameTypes(registry);
  RegisterToolkitTypes(registry);
  RegisterActorTypes(registry);
  RegisterCoinTypes(registry);
  RegisterInterfaceTypes(registry);
  RegisterCameraTypes(registry);
}

void RegisterAllContentRules(engine::ContentValidator& validator) {
  // Camera::main() looks for exactly this pairing.
  validator.AddObjectRule([](const engine::GameObject& object, engine::ContentRuleReport& report) {
    // The rule works one way: a Camera on an object without the tag is accepted.
    if (object.CompareTag("MainCamera") && !object.GetComponent<engine::Camera>())
      report.Error("an object tagged MainCamera needs a Camera");
  });

  // Sprites and materials name their image in a field "texture": each must be a PNG file
  // inside the content folder (a link out of it is refused, as the game refuses it).
  validator.AddFileRule([](const std::filesystem::path& root, const std::string& file, const engine::Json& document,
                           engine::ContentErrors& errors) {
    // A std::function because the lambda calls itself by name. The pointer grows with the descent,
    // so a texture inside the first element of a list "items" is reported at "/items/0/texture".
    std::function<void(const engine::Json&, const std::string&)> walk = [&](const engine::Json& j,
                                                                            const std::string& pointer) {
      if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
          std::string at = pointer + "/" + it.key();
          // Matches at any depth, whatever object holds the field. A "texture" that is not a
          // string is walked like any other value, so fields nested in it are still found.
          if (it.key() == "texture" && it->is_string()) {
            // An empty answer means the image is fine.
            if (std::string problem = engine::TextureLibrary::Problem(root, it->get<std::string>()); !problem.empty())
              errors.push_back({file, at, problem});
          } else {
            walk(*it, at);
          }
        }
      } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) walk(j[i], pointer + "/" + std::to_string(i));
      }
    };
    walk(document, "");
  });
  // Tuning that no player can win with.
  validator.AddAssetRule([](const engine::TypeInfo& type, const void* record, engine::ContentRuleReport& report) {
    // The record comes untyped, so this test has to stand before the cast below; assets of other
    // types pass without a look.
    if (type.type() != typeid(AllGameData)) return;
    const auto& data = *static_cast<const AllGameData*>(record);
    if (data.VIPMaxHp < 1)
      report.Error(fmt::format("VIPMaxHp {} loses every level at the first hit; use 1 or more", data.VIPMaxHp),
                   "/VIPMaxHp");
    // Written as a negated comparison so that NaN is refused along with 0 and negative speeds.
    if (!(data.VipSpeed > 0))
      report.Error(fmt::format("VipSpeed {} never brings the VIP to the finish; use a speed above 0", data.VipSpeed),
                   "/VipSpeed");
  });
}
