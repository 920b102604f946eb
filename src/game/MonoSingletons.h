#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

// A ready base for behaviours that want one class-wide instance of their type.
template <class T>
class MonoSingletons : public engine::Behaviour {
 public:
  static T* Instance() {
    if (!instance_) {
      engine::Log::Info(engine::TypeName(typeid(T)) + " MonoSingletons is null");
      return nullptr;
    }
    return instance_.Get();
  }

  void Awake() override {
    if (!instance_) instance_ = dynamic_cast<T*>(this);
  }

 private:
  static inline engine::Ref<T> instance_;
};
