/*
 * Pairs the names of three tween enums with their enumerators, so that content can give these
 * settings as text.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenCore.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry& reg) {
  // The table is written by hand because an enumerator carries no name at run time: one added to
  // Ease stays unknown to content until it gets a pair here. Renaming an enumerator stops this
  // from compiling, but a changed string compiles and alters the name content has to use.
  reg.Enum<Ease>("Ease", {{"Linear", Ease::Linear},          {"InSine", Ease::InSine},
                          {"OutSine", Ease::OutSine},        {"InOutSine", Ease::InOutSine},
                          {"InQuad", Ease::InQuad},          {"OutQuad", Ease::OutQuad},
                          {"InOutQuad", Ease::InOutQuad},    {"InCubic", Ease::InCubic},
                          {"OutCubic", Ease::OutCubic},      {"InOutCubic", Ease::InOutCubic},
                          {"InQuart", Ease::InQuart},        {"OutQuart", Ease::OutQuart},
                          {"InOutQuart", Ease::InOutQuart},  {"InQuint", Ease::InQuint},
                          {"OutQuint", Ease::OutQuint},      {"InOutQuint", Ease::InOutQuint},
                          {"InExpo", Ease::InExpo},          {"OutExpo", Ease::OutExpo},
                          {"InOutExpo", Ease::InOutExpo},    {"InCirc", Ease::InCirc},
                          {"OutCirc", Ease::OutCirc},        {"InOutCirc", Ease::InOutCirc},
                          {"InBack", Ease::InBack},          {"OutBack", Ease::OutBack},
                          {"InOutBack", Ease::InOutBack},    {"InElastic", Ease::InElastic},
                          {"OutElastic", Ease::OutElastic},  {"InOutElastic", Ease::InOutElastic},
                          {"InBounce", Ease::InBounce},      {"OutBounce", Ease::OutBounce},
                          {"InOutBounce", Ease::InOutBounce}});
  // LoopType is declared in TweenCore.h, where a tween starts out with Restart.
  reg.Enum<LoopType>(
      "LoopType", {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
  // Which mode applies when none is given depends on the call: Tweens::Rotate and LocalRotate
  // default to Fast, BlendableRotateBy to FastBeyond360.
  reg.Enum<RotateMode>("RotateMode", {{"Fast", RotateMode::Fast},
                                      {"FastBeyond360", RotateMode::FastBeyond360},
                                      {"WorldAxisAdd", RotateMode::WorldAxisAdd},
                                      {"LocalAxisAdd", RotateMode::LocalAxisAdd}});
}

}  // namespace engine
