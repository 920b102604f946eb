/*
 * Exercises CallbackList and Event through listeners that write a short text for each call into
 * one journal. The fixture owns both the log and the list, and Make hands out listeners wired to
 * that list. A test subscribes, raises with a number and compares the log, so an entry such as
 * "Aa1" gives the listener, the method and the value, and the sequence gives the call order.
 */
#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace engine;

namespace {

// Points at the log of the running test; the fixture's constructor sets it, which must happen
// before any callback runs, since callbacks write through it unchecked.
std::vector<std::string>* journal;

struct Listener : Behaviour {
  std::string id;
  CallbackList<int>* list = nullptr;
  void OnA(int v) { journal->push_back(id + "a" + std::to_string(v)); }
  void OnB(int v) { journal->push_back(id + "b" + std::to_string(v)); }
  // Changes the list from inside a Raise, which is the case the snapshot test needs.
  void RemoveSelf(int v) {
    journal->push_back(id + "x" + std::to_string(v));
    list->Unsubscribe(this, &Listener::RemoveSelf);
  }
};

void Free(int v) { journal->push_back("f" + std::to_string(v)); }

class CallbackListTest : public EngineTest {
 protected:
  CallbackListTest() { journal = &log; }
  Listener* Make(const std::string& id) {
    auto* l = GameObject::Create(id)->AddComponent<Listener>();
    l->id = id;
    l->list = &list;
    return l;
  }
  std::vector<std::string> log;
  CallbackList<int> list;
};

using Lines = std::vector<std::string>;

TEST_F(CallbackListTest, RaiseCallsInSubscriptionOrderAndAnEmptyListDoesNothing) {
  list.Raise(0);
  EXPECT_TRUE(log.empty());
  Listener* a = Make("A");
  Listener* b = Make("B");
  list.Subscribe(a, &Listener::OnA);
  list.Subscribe(&Free);
  list.Subscribe(b, &Listener::OnB);
  list.Raise(1);
  EXPECT_EQ(log, (Lines{"Aa1", "f1", "Bb1"}));
}

TEST_F(CallbackListTest, UnsubscribeRemovesTheLastMatchingEntryOnly) {
  Listener* a = Make("A");
  list.Subscribe(a, &Listener::OnA);
  list.Subscribe(a, &Listener::OnB);
  list.Subscribe(a, &Listener::OnA);
  // The entries are OnA, OnB, OnA. Dropping the last leaves "Aa1", "Ab1"; dropping the first would
  // give "Ab1", "Aa1".
  list.Unsubscribe(a, &Listener::OnA);
  list.Unsubscribe(Make("B"), &Listener::OnA);  // not subscribed: nothing happens
  list.Unsubscribe(&Free);
  list.Raise(1);
  EXPECT_EQ(log, (Lines{"Aa1", "Ab1"}));
  EXPECT_EQ(list.Count(), 2);
}

TEST_F(CallbackListTest, ARaiseWorksOnTheListAsItStoodWhenItBegan) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  // A removes itself, and B, which comes later, still runs in this raise; a callback added
  // during the raise waits for the next one.
  list.Subscribe(a, &Listener::RemoveSelf);
  list.Subscribe(b, &Listener::OnB);
  // A callable cannot be compared as a method can, so the number 7 identifies it for Unsubscribe,
  // here with no target object.
  list.Subscribe(nullptr, 7, [&](int v) {
    log.push_back("L" + std::to_string(v));
    list.Unsubscribe(b, &Listener::OnB);
    list.Subscribe(a, &Listener::OnA);
  });
  list.Subscribe(b, &Listener::OnB);
  list.Raise(1);
  // The callable removes the second OnB entry, yet that entry still runs in this raise. Afterwards
  // one OnB and the newly added OnA are left, which gives "Bb2", "Aa2".
  EXPECT_EQ(log, (Lines{"Ax1", "Bb1", "L1", "Bb1"}));
  log.clear();
  list.Unsubscribe(nullptr, 7);
  list.Raise(2);
  EXPECT_EQ(log, (Lines{"Bb2", "Aa2"}));
}

TEST_F(CallbackListTest, EntriesOfDestroyedTargetsAreSkipped) {
  Listener* a = Make("A");
  Listener* b = Make("B");
  list.Subscribe(a, &Listener::OnA);
  list.Subscribe(b, &Listener::OnB);
  // Nobody unsubscribes A here; the list itself has to notice that the target is gone.
  DestroyImmediate(&a->gameObject());
  list.Raise(3);
  EXPECT_EQ(log, (Lines{"Bb3"}));
}

// A target behind a second base, with a virtual method: the call must reach the right object.
struct Tagged {
  std::string tag = "?";
  virtual ~Tagged() = default;
};
struct Mixed : Behaviour, Tagged {
  virtual void OnC(int v) { journal->push_back("mixed " + tag + std::to_string(v)); }
};
struct MixedDerived : Mixed {
  void OnC(int v) override { journal->push_back("derived " + tag + std::to_string(v)); }
};

TEST_F(CallbackListTest, MethodsFunctionsAndCallablesAreCalledOnTheirOwnTargets) {
  auto* mixed = GameObject::Create("M")->AddComponent<Mixed>();
  mixed->tag = "m";
  auto* derived = GameObject::Create("D")->AddComponent<MixedDerived>();
  derived->tag = "d";
  Listener* a = Make("A");
  list.Subscribe(mixed, &Mixed::OnC);
  // The cast makes the target's type match the method's class, while the virtual call still
  // reaches MixedDerived.
  list.Subscribe(static_cast<Mixed*>(derived), &Mixed::OnC);
  list.Subscribe(a, 7, [](int v) { journal->push_back("callable" + std::to_string(v)); });
  list.Subscribe(&Free);
  list.Raise(4);
  EXPECT_EQ(log, (Lines{"mixed m4", "derived d4", "callable4", "f4"}));
  log.clear();
  // Removal names the same target and method as the subscription, so the Mixed entry for the other
  // object stays.
  list.Unsubscribe(static_cast<Mixed*>(derived), &Mixed::OnC);
  list.Unsubscribe(a, 7);
  list.Raise(5);
  EXPECT_EQ(log, (Lines{"mixed m5", "f5"}));
}

// Outside code subscribes to the event directly but raises it through Fire.
struct Owner {
  Event<Owner, int> changed;
  void Fire(int v) { changed.Raise(v); }
};

TEST_F(CallbackListTest, AnEventIsRaisedByItsOwner) {
  Owner owner;
  Listener* a = Make("A");
  owner.changed.Subscribe(a, &Listener::OnA);
  owner.Fire(5);
  EXPECT_EQ(log, (Lines{"Aa5"}));
}

}  // namespace
