#include "engine/core/Object.h"

#include "engine/core/BlockPool.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : id_(nextInstanceId++), life_(MakePooled<Lifeline>()) { life_->object = this; }

Object::~Object() { life_->object = nullptr; }

}  // namespace engine
