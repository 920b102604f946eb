/*
 * Checks the two singleton bases of the game. UpdateBehaviour passes the engine's fixed and frame
 * updates on to subscribers in the order they joined, and a second copy removes itself.
 * MonoSingletons keeps the first instance and logs when asked for one while there is none.
 */
#include "game/MonoSingletons.h"
#include "game/UpdateBehaviour.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Appends its id to a list the test owns; log must be set before the first tick.
struct Subscriber : Behaviour {
  std::vector<std::string>* log = nullptr;
  std::string id;
  void OnTick() { log->push_back(id); }
};

TEST_F(EngineTest, TheDispatcherCallsSubscribersInOrderAndADuplicateRemovesItself) {
  std::vector<std::string> log;
  auto* dispatcher = GameObject::Create("dispatcher")->AddComponent<UpdateBehaviour>();
  Scene& level = world().CreateScene("level");
  auto* duplicate = GameObject::Create("duplicate", &level);
  duplicate->AddComponent<UpdateBehaviour>();
  // The raw pointer dangles once the duplicate is destroyed, while a Ref then tests false.
  Ref<GameObject> duplicateRef(duplicate);
  auto make = [&](const char* id) {
    auto* s = GameObject::Create(id)->AddComponent<Subscriber>();
    s->log = &log;
    s->id = id;
    return s;
  };
  Subscriber* a = make("a");
  Subscriber* b = make("b");
  Step();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(duplicateRef);
  EXPECT_EQ(UpdateBehaviour::Instance.Get(), dispatcher);
  UpdateBehaviour::Instance->OnUpdate.Subscribe(a, &Subscriber::OnTick);
  UpdateBehaviour::Instance->OnUpdate.Subscribe(b, &Subscriber::OnTick);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  UpdateBehaviour::Instance->OnUpdate.Unsubscribe(a, &Subscriber::OnTick);
  // "a" now comes from the physics step and "b" from the frame, so the order a, b shows which runs
  // first. A failed Unsubscribe would give a, a, b.
  UpdateBehaviour::Instance->OnFixedUpdate.Subscribe(a, &Subscriber::OnTick);
  log.clear();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"})) << "one physics step, then the frame";
  EXPECT_EQ(dispatcher->gameObject().scene(), &world().PersistentScene());
  // The dispatcher lives in the persistent scene, so unloading a level must leave Instance set.
  world().UnloadScene(level);
  EXPECT_TRUE(UpdateBehaviour::Instance);
}

struct Single : MonoSingletons<Single> {};

TEST_F(EngineTest, ASingletonBaseLogsWhileEmptyAndKeepsTheFirstInstance) {
  LogCapture log;
  EXPECT_EQ(Single::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("Single MonoSingletons is null"));
  auto* first = GameObject::Create("a")->AddComponent<Single>();
  GameObject::Create("b")->AddComponent<Single>();
  EXPECT_EQ(Single::Instance(), first);
}

}  // namespace
