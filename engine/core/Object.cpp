#include "engine/core/Object.h"

#include <utility>

#include "engine/core/BlockPool.h"

namespace engine {
namespace {
uint64_t nextInstanceId = 1;
uint64_t deaths = 0;
thread_local std::shared_ptr<Lifeline> passedOn;  // see PassLifelineOn
thread_local uint64_t passedId = 0;               // see PassIdOn
}  // namespace

Object::Object()
    : id_(passedId ? std::exchange(passedId, 0) : nextInstanceId++),
      life_(passedOn ? std::move(passedOn) : MakePooled<Lifeline>()) {
  life_->object = this;
}

void Object::PassIdOn(uint64_t id) { passedId = id; }

void Object::PassLifelineOn(std::shared_ptr<Lifeline> life) {
  if (life.use_count() == 1) passedOn = std::move(life);
}

Object::~Object() { Retire(); }

void Object::Retire() {
  if (!life_->object) return;  // a kept copy retired already
  life_->object = nullptr;
  ++deaths;
}

void Object::Renew() {
  id_ = nextInstanceId++;
  // Something still holding the old lifeline must go on reading it empty; held by none, it can
  // serve the new identity.
  if (life_.use_count() != 1) life_ = MakePooled<Lifeline>();
  life_->object = this;
  destroyPending_ = false;
}

uint64_t Object::DeathCount() { return deaths; }

}  // namespace engine
