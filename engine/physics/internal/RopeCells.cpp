#include "engine/physics/internal/RopeCells.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>

namespace engine::physics_detail {

// Visits the particles Bullet's rigid contact test visits (its tree query over the same box),
// with the same skip of attached particles, and has the cell each one's lookup will read made.
struct RopeCells::CellFinder final : btDbvt::ICollide {
  CellFinder(RopeCells& cells, const btCollisionShape* shape, const btTransform& toWorld)
      : cells(cells), shape(shape), toWorld(toWorld) {}
  void Process(const btDbvtNode* leaf) override {
    const btSoftBody::Node& node = *static_cast<const btSoftBody::Node*>(leaf->data);
    if (!node.m_battach) cells.Need(toWorld.invXform(node.m_x), shape);
  }
  RopeCells& cells;
  const btCollisionShape* shape;
  const btTransform& toWorld;
};

RopeCells::~RopeCells() { Clear(); }

bool RopeCells::Ours(const Cell* cell) const {
  for (const Block& b : blocks_)
    if (cell >= b.cells.get() && cell < b.cells.get() + b.count) return true;
  return false;
}

RopeCells::Cell* RopeCells::Take() {
  if (free_.empty()) ReserveAhead(0);  // none left: more blocks now rather than a crash
  Cell* cell = free_.back();
  free_.pop_back();
  peakInUse_ = std::max(peakInUse_, ++inUse_);
  return cell;
}

void RopeCells::Give(Cell* cell) {
  if (!Ours(cell)) {
    delete cell;  // one Bullet made itself (a rope against a triangle of a mesh or a plane)
    return;
  }
  Count(cell->pclient, false);
  free_.push_back(cell);
  --inUse_;
}

void RopeCells::Count(const btCollisionShape* shape, bool added) {
  auto it = std::find_if(cellsOf_.begin(), cellsOf_.end(), [shape](const auto& e) { return e.first == shape; });
  if (added) {
    if (it == cellsOf_.end()) {
      cellsOf_.emplace_back(shape, 1);
      peakShapes_ = std::max(peakShapes_, cellsOf_.size());
    } else {
      ++it->second;
    }
  } else if (it != cellsOf_.end() && --it->second == 0) {
    *it = cellsOf_.back();
    cellsOf_.pop_back();
  }
}

void RopeCells::ReserveAhead(size_t particles) {
  const size_t wanted = std::max({2 * peakInUse_, kCellsPerParticle * particles, size_t{16}});
  // Shapes with cells of ours: few, a rope touches few at a time.
  cellsOf_.reserve(std::max(2 * peakShapes_, size_t{32}));
  if (inUse_ + free_.size() >= wanted) return;
  const size_t count = wanted - inUse_ - free_.size();
  free_.reserve(wanted);
  Block& block = blocks_.emplace_back(Block{std::make_unique<Cell[]>(count), count});
  for (size_t i = count; i-- > 0;) free_.push_back(&block.cells[i]);
}

void RopeCells::PrepareContact(btSoftBody& rope, const btCollisionObjectWrapper* object) {
  if ((rope.m_cfg.collisions & btSoftBody::fCollision::RVSmask) != btSoftBody::fCollision::SDF_RS) return;
  const btCollisionShape* shape = object->getCollisionShape();
  // Bullet's field gives no distance to other shapes, and the mesh path frees its own cells.
  if (!shape->isConvex() || shape->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) return;
  // The box Bullet's test queries the particle tree with.
  const btScalar margin = rope.getCollisionShape()->getMargin();
  btVector3 mins, maxs;
  shape->getAabb(object->getWorldTransform(), mins, maxs);
  ATTRIBUTE_ALIGNED16(btDbvtVolume) volume = btDbvtVolume::FromMM(mins, maxs);
  volume.Expand(btVector3(margin, margin, margin));
  CellFinder finder(*this, shape, object->getWorldTransform());
  rope.m_ndbvt.collideTV(rope.m_ndbvt.m_root, volume, finder);
}

void RopeCells::Need(const btVector3& local, const btCollisionShape* shape) {
  // The cell of Field::Evaluate for the point, found as it finds it.
  const btVector3 scaled = local / field_.voxelsz;
  const Field::IntFrac ix = Field::Decompose(scaled.x());
  const Field::IntFrac iy = Field::Decompose(scaled.y());
  const Field::IntFrac iz = Field::Decompose(scaled.z());
  const unsigned h = Field::Hash(ix.b, iy.b, iz.b, shape);
  Cell*& root = field_.cells[static_cast<int>(h % field_.cells.size())];
  for (Cell* c = root; c; c = c->next)
    if (c->hash == h && c->c[0] == ix.b && c->c[1] == iy.b && c->c[2] == iz.b && c->pclient == shape) return;
  // What Evaluate does on a miss, with a cell of ours.
  ++field_.ncells;
  if (field_.ncells > field_.m_clampCells) Reset();
  Cell* c = Take();
  c->next = root;
  root = c;
  c->pclient = shape;
  Count(shape, true);
  c->hash = h;
  c->c[0] = ix.b;
  c->c[1] = iy.b;
  c->c[2] = iz.b;
  field_.BuildCell(*c);
  c->puid = field_.puid;
}

void RopeCells::GarbageCollect(int lifetime) {
  const int life = field_.puid - lifetime;
  for (int i = 0; i < field_.cells.size(); ++i) {
    Cell** link = &field_.cells[i];
    while (Cell* c = *link) {
      if (c->puid < life) {
        *link = c->next;
        Give(c);
        --field_.ncells;
      } else {
        link = &c->next;
      }
    }
  }
  field_.nqueries = 1;
  field_.nprobes = 1;
  ++field_.puid;
}

void RopeCells::RemoveReferences(const btCollisionShape* shape) {
  if (field_.ncells <= 0) return;
  // Every cell in the table is ours (Bullet made none for a mesh or a plane) and none is the
  // shape's: nothing to look for.
  const bool allOurs = static_cast<size_t>(field_.ncells) == inUse_;
  if (allOurs && std::none_of(cellsOf_.begin(), cellsOf_.end(), [shape](const auto& e) { return e.first == shape; }))
    return;
  int removed = 0;
  for (int i = 0; i < field_.cells.size(); ++i) {
    Cell** link = &field_.cells[i];
    while (Cell* c = *link) {
      if (c->pclient == shape) {
        *link = c->next;
        Give(c);
        ++removed;
      } else {
        link = &c->next;
      }
    }
  }
  field_.ncells -= removed;
}

void RopeCells::Clear() {
  for (int i = 0; i < field_.cells.size(); ++i) {
    Cell* c = field_.cells[i];
    field_.cells[i] = nullptr;
    while (c) {
      Cell* next = c->next;
      Give(c);
      c = next;
    }
  }
}

void RopeCells::Reset() {
  Clear();
  field_.voxelsz = field_.m_defaultVoxelsz;
  field_.puid = 0;
  field_.ncells = 0;
  field_.nprobes = 1;
  field_.nqueries = 1;
}

void RopeSoftBodySolver::processCollision(btSoftBody* rope, const btCollisionObjectWrapper* object) {
  if (cells_) cells_->PrepareContact(*rope, object);
  btDefaultSoftBodySolver::processCollision(rope, object);
}

}  // namespace engine::physics_detail
