/*
 * Converts the save record to and from JSON. Writing appends fixed member names and current values
 * to the caller's buffer; reading parses the text and passes each member through Reader, which
 * changes a value only when it finds a usable one and gathers complaints in the result. The member
 * names appear in both directions and have to stay the same in both.
 */
#include "save/SaveLoadData.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using nlohmann::ordered_json;

namespace {

// The record's text is written by hand into a kept buffer: it is made in the frame of every
// save and must not allocate. Its bytes are those of nlohmann's compact dump, which reads it.
void Put(std::string& out, int v) {
  // The longest int, -2147483648, takes 11 characters, so the conversion always fits. No
  // terminator is written; the returned pointer marks the end.
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
}
void Put(std::string& out, bool v) { out += v ? "true" : "false"; }
// A null list is written as [], the same as an empty one.
void Put(std::string& out, const IntList& list) {
  out += '[';
  for (size_t i = 0; list && i < list->size(); ++i) {
    if (i > 0) out += ',';
    Put(out, (*list)[i]);
  }
  out += ']';
}

// "name":{"Value":...}
template <class T>
void Member(std::string& out, const char* name, const StoredValue<T>& v) {
  // The name goes out unescaped, so it must hold no quotes, backslashes or control characters.
  out += '"';
  out += name;
  out += R"(":{"Value":)";
  Put(out, v.Value());
  out += '}';
}

// Reads member `name` of `parent` as {"Value": ...} into `out`; records a problem on a wrong type.
class Reader {
 public:
  explicit Reader(SaveLoadData::ReadResult& result) : result_(result) {}

  // A null parent gives null, so lookups chain without checks in between. An absent member is no
  // problem, but one of the wrong type is reported.
  const ordered_json* Child(const ordered_json* parent, const char* name, const std::string& path) {
    if (!parent) return nullptr;
    auto it = parent->find(name);
    if (it == parent->end()) return nullptr;
    if (!it->is_object()) {
      Problem(path + "/" + name + " is not an object");
      return nullptr;
    }
    return &*it;
  }

  const ordered_json* Value(const ordered_json* parent, const char* name, const std::string& path) {
    const ordered_json* box = Child(parent, name, path);
    if (!box) return nullptr;
    auto it = box->find("Value");
    return it == box->end() ? nullptr : &*it;
  }

  // Leaves out untouched when the value is absent or unusable. The range is checked in 64 bits
  // before narrowing, so 2147483648 is reported and not wrapped to a negative number; 3.0 is
  // refused as well, being stored as a float.
  void Int(const ordered_json* v, int& out, const std::string& path) {
    if (!v) return;
    if (v->is_number_integer() && v->get<int64_t>() >= std::numeric_limits<int>::min() &&
        v->get<int64_t>() <= std::numeric_limits<int>::max())
      out = static_cast<int>(v->get<int64_t>());
    else
      Problem(path + " is not a 32-bit integer");
  }

  // An int with bounds: a saved value outside them is clamped, and counts as a problem so
  // that the original text is kept aside.
  void Int(const ordered_json* v, int& out, const IntBounds& bounds, const std::string& path) {
    // Starts from the current value, which therefore survives an absent or mistyped member,
    // subject to the same clamp. With bounds 0..100, a saved 250 ends as 100.
    int read = out;
    Int(v, read, path);
    out = std::clamp(read, bounds.lowest, bounds.highest);
    if (out != read)
      Problem(fmt::format("{} = {} is outside {}..{}, clamped to {}", path, read, bounds.lowest, bounds.highest, out));
  }

  void Bool(const ordered_json* v, bool& out, const std::string& path) {
    if (!v) return;
    if (v->is_boolean())
      out = v->get<bool>();
    else
      Problem(path + " is not true or false");
  }

  // All or nothing: items go into a new list that replaces the old one only after the last has
  // been read, so one bad item keeps the previous list whole.
  void List(const ordered_json* v, IntList& out, const std::string& path) {
    if (!v) return;
    auto list = std::make_shared<std::vector<int>>();
    if (!v->is_array()) return Problem(path + " is not an array");
    for (auto& item : *v) {
      int n = 0;
      // Int returns no status, so a failed item is noticed by the problem text having grown.
      size_t before = result_.problem.size();
      Int(&item, n, path + "/[]");
      if (result_.problem.size() != before) return;
      list->push_back(n);
    }
    out = std::move(list);
  }

 private:
  void Problem(const std::string& what) {
    result_.complete = false;
    if (!result_.problem.empty()) result_.problem += "; ";
    result_.problem += what;
  }
  // Held by reference, so the result must outlive the reader.
  SaveLoadData::ReadResult& result_;
};

}  // namespace

// Logs a warning where Reader would record a problem. The lowest bound must not exceed the
// highest, as std::clamp requires.
int ClampSaved(int value, const IntBounds& bounds) {
  int clamped = std::clamp(value, bounds.lowest, bounds.highest);
  if (clamped != value)
    engine::Log::Warning(
        fmt::format("{} {} is outside {}..{}; kept {}", bounds.name, value, bounds.lowest, bounds.highest, clamped));
  return clamped;
}

void SaveLoadData::WriteJson(std::string& out) const {
  // Replaces the old text but lets the string reuse its storage, so repeated saves need not
  // allocate.
  out.assign(R"({"Game":{)");
  Member(out, "Level", Game.Level);
  out += ',';
  Member(out, "Coins", Game.Coins);
  out += ',';
  Member(out, "TutorialShown", Game.TutorialShown);
  out += R"(},"Settings":{)";
  Member(out, "SoundEnabled", Settings.SoundEnabled);
  out += ',';
  Member(out, "VibrationEnabled", Settings.VibrationEnabled);
  out += R"(},"TutorialData":{)";
  Member(out, "Passed", TutorialData.Passed);
  out += "}}";
}

SaveLoadData::ReadResult SaveLoadData::FromJson(const std::string& text) {
  ReadResult result;
  // With exceptions turned off, malformed text comes back as a discarded value, and the record
  // keeps what it held before.
  ordered_json doc = ordered_json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    result.parsed = false;
    result.complete = false;
    result.problem = "not a JSON object";
    return result;
  }
  result.parsed = true;
  Reader r(result);
  const ordered_json* game = r.Child(&doc, "Game", "");
  const ordered_json* settings = r.Child(&doc, "Settings", "");
  const ordered_json* tutorials = r.Child(&doc, "TutorialData", "");
  // Values are set one by one, so a bad member does not stop the rest:
  // {"Game":{"Level":{"Value":4}}} sets Level alone and reports nothing about the absent ones.
  // Level and Coins must have their bounds attached, since both are dereferenced here.
  r.Int(r.Value(game, "Level", "/Game"), Game.Level.value_, *Game.Level.bounds_, "/Game/Level/Value");
  r.Int(r.Value(game, "Coins", "/Game"), Game.Coins.value_, *Game.Coins.bounds_, "/Game/Coins/Value");
  r.Bool(r.Value(game, "TutorialShown", "/Game"), Game.TutorialShown.value_, "/Game/TutorialShown/Value");
  r.Bool(r.Value(settings, "SoundEnabled", "/Settings"), Settings.SoundEnabled.value_, "/Settings/SoundEnabled/Value");
  r.Bool(r.Value(settings, "VibrationEnabled", "/Settings"), Settings.VibrationEnabled.value_,
         "/Settings/VibrationEnabled/Value");
  r.List(r.Value(tutorials, "Passed", "/TutorialData"), TutorialData.Passed.value_, "/TutorialData/Passed/Value");
  return result;
}
