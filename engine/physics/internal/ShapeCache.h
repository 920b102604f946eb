#pragma once
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics_detail {

class RopeCells;

// What a collider's Bullet shape is made from, after scaling: equal keys give equal shapes.
struct ShapeKey {
  enum class Kind : uint8_t { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ, Plane };
  Kind kind = Kind::Box;
  float a = 0, b = 0, c = 0;  // box half extents; sphere radius; capsule radius and cylinder length
  float margin = 0;           // boxes only
  bool operator==(const ShapeKey&) const = default;
};

// Colliders of the same size share one Bullet shape. A shape no collider uses is kept
// for a while, so a fan knocked down and the next one to arrive use the same shape; the
// ropes' collision cache, which keys its cells by shape, then keeps its cells too
// instead of building them again.
class ShapeCache {
 public:
  static constexpr size_t kKeptUnused = 64;

  explicit ShapeCache(RopeCells& ropeCache) : ropeCache_(ropeCache) {}
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // The shape for `key`, counted as used once more.
  btCollisionShape* Acquire(const ShapeKey& key);
  // One use fewer. The least recently released of more than kKeptUnused unused shapes is
  // freed, with its cells of the rope cache. No body may still point at it.
  void Release(btCollisionShape* shape);

  // Between levels: room for a shape per collider of `colliders` and the unused ones kept, and
  // for twice the most there have been.
  void ReserveAhead(size_t colliders);

  size_t size() const { return entries_.size(); }
  size_t users(const btCollisionShape* shape) const;

 private:
  struct Entry {
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    int users = 0;
    uint64_t released = 0;  // when the last user let go
  };
  void FreeOldestUnused();

  RopeCells& ropeCache_;
  std::vector<Entry> entries_;
  size_t unused_ = 0;
  size_t most_ = 0;
  uint64_t releases_ = 0;
};

}  // namespace engine::physics_detail
