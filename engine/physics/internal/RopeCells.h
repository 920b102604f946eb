#pragma once
#include <BulletSoftBody/btDefaultSoftBodySolver.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSparseSDF.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::physics_detail {

// The cells of the ropes' distance field (Bullet's sparse field, which keeps a cell of distances
// per region of a shape that a rope particle comes near) taken from blocks made ahead. Bullet
// makes a cell from the heap the first time a particle reaches a new region, mid-play; here each
// cell a contact test is about to look up is put in Bullet's table first, built by Bullet's own
// code, so its lookups find every cell waiting and the distances are the ones it would compute.
// Cells go back to the blocks, never to the heap: letting old ones go and a shape's ones go are
// done here rather than by Bullet, which would delete them.
class RopeCells {
 public:
  using Field = btSparseSdf<3>;
  using Cell = Field::Cell;

  explicit RopeCells(Field& field) : field_(field) {}
  ~RopeCells();
  RopeCells(const RopeCells&) = delete;
  RopeCells& operator=(const RopeCells&) = delete;

  // Every cell Bullet's test of the rope against the object will look up, in the table.
  void PrepareContact(btSoftBody& rope, const btCollisionObjectWrapper* object);
  // As Bullet's GarbageCollect and RemoveReferences; the field's cell count follows the cells out
  // (Bullet's RemoveReferences leaves it, and the field resets itself when that passes its cap).
  void GarbageCollect(int lifetime = 256);
  void RemoveReferences(const btCollisionShape* shape);
  // Every cell out of the table (before Bullet's field, which deletes what it holds, goes).
  void Clear();
  // Free cells for twice the most in use so far, and at least `perParticle` for each of the
  // `particles` of the ropes there are.
  void ReserveAhead(size_t particles);
  static constexpr size_t kCellsPerParticle = 8;

  size_t inUse() const { return inUse_; }
  size_t free() const { return free_.size(); }

 private:
  struct CellFinder;
  void Need(const btVector3& local, const btCollisionShape* shape);
  Cell* Take();
  void Give(Cell* cell);
  bool Ours(const Cell* cell) const;
  void Reset();  // as Bullet's, when its cap of cells is passed
  void Count(const btCollisionShape* shape, bool added);

  Field& field_;
  struct Block {
    std::unique_ptr<Cell[]> cells;
    size_t count;
  };
  std::vector<Block> blocks_;
  std::vector<Cell*> free_;
  size_t inUse_ = 0, peakInUse_ = 0;
  // Our cells in the table, per shape: a level unloaded lets go of a few hundred shapes, nearly
  // all of them never near a rope, and a look through the whole table for each cost a million
  // instructions.
  std::vector<std::pair<const btCollisionShape*, size_t>> cellsOf_;
  size_t peakShapes_ = 0;
};

// Bullet's soft body solver, with the rope's cells made ready before each rope-object test.
class RopeSoftBodySolver final : public btDefaultSoftBodySolver {
 public:
  void Attach(RopeCells* cells) { cells_ = cells; }
  void processCollision(btSoftBody* rope, const btCollisionObjectWrapper* object) override;
  using btDefaultSoftBodySolver::processCollision;

 private:
  RopeCells* cells_ = nullptr;
};

}  // namespace engine::physics_detail
