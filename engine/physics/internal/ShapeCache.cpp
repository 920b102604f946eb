/*
 * Hands out Bullet shapes shared by colliders with equal keys. Acquire finds or builds the shape
 * and adds a user; Release takes one away and stamps the shape when none is left. Unused shapes
 * stay for reuse until there are more than kKeptUnused, then the one with the lowest stamp goes.
 * The rope cells made for a shape are always dropped before the shape is, so the RopeCells given
 * must outlive the cache.
 */
#include "engine/physics/internal/ShapeCache.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "engine/physics/internal/RopeCells.h"

namespace engine::physics_detail {

namespace {
std::unique_ptr<btCollisionShape> Make(const ShapeKey& k) {
  switch (k.kind) {
    case ShapeKey::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(btVector3(k.a, k.b, k.c));
      box->setMargin(k.margin);
      return box;
    }
    // Round shapes: the margin is the radius.
    case ShapeKey::Kind::Sphere: return std::make_unique<btSphereShape>(k.a);
    case ShapeKey::Kind::CapsuleX: return std::make_unique<btCapsuleShapeX>(k.a, k.b);
    case ShapeKey::Kind::CapsuleY: return std::make_unique<btCapsuleShape>(k.a, k.b);
    case ShapeKey::Kind::CapsuleZ: return std::make_unique<btCapsuleShapeZ>(k.a, k.b);
    case ShapeKey::Kind::Plane: break;
  }
  return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
}
}  // namespace

ShapeCache::~ShapeCache() {
  for (Entry& e : entries_) ropeCache_.RemoveReferences(e.shape.get());
}

btCollisionShape* ShapeCache::Acquire(const ShapeKey& key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (it == entries_.end()) {
    entries_.push_back({key, Make(key)});
    most_ = std::max(most_, entries_.size());
    // The push may have moved the entries, so the iterator is taken afresh.
    it = entries_.end() - 1;
  }
  // A new entry has stamp 0 and was never counted as unused. One released earlier has a stamp of
  // at least 1 and was, so taking it up again lowers the count.
  if (it->users++ == 0 && it->released > 0) --unused_;
  return it->shape.get();
}

void ShapeCache::Release(btCollisionShape* shape) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.shape.get() == shape; });
  if (it == entries_.end() || it->users == 0) return;
  if (--it->users > 0) return;
  it->released = ++releases_;
  if (++unused_ > kKeptUnused) FreeOldestUnused();
}

void ShapeCache::ReserveAhead(size_t colliders) {
  // One over the kept: a shape released is counted before the oldest goes.
  entries_.reserve(std::max(2 * most_, colliders + kKeptUnused + 1));
}

size_t ShapeCache::users(const btCollisionShape* shape) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.shape.get() == shape; });
  return it == entries_.end() ? 0 : static_cast<size_t>(it->users);
}

void ShapeCache::FreeOldestUnused() {
  auto oldest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->users == 0 && (oldest == entries_.end() || it->released < oldest->released)) oldest = it;
  if (oldest == entries_.end()) return;
  // The rope cache keys cells by shape address: a shape made later at this address must
  // not read this one's distances.
  ropeCache_.RemoveReferences(oldest->shape.get());
  // Later entries move down, but the shapes stay where they are on the heap, so pointers handed
  // out remain good.
  entries_.erase(oldest);
  --unused_;
}

}  // namespace engine::physics_detail
