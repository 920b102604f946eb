/*
 * Turns the parsed document of a data asset into a new record of the type the caller asks for.
 * Read checks the outer members first and then lets the codec fill the record from "fields"; an
 * error at either stage makes the result null.
 */
#include "engine/assets/DataAssetReader.h"

#include <fmt/format.h>

#include "engine/assets/TypeRegistry.h"

namespace engine {

DataAssetReader::DataAssetReader(ContentLibrary& library, std::string file, ContentErrors& errors)
    : ReadContext(library.registry(), std::move(file), errors), library_(library) {}

std::shared_ptr<void> DataAssetReader::Read(const Json& document, const TypeInfo& type) {
  size_t before = ErrorCount();
  if (!document.is_object()) {
    Error(std::string("expected a data asset {\"type\": ..., \"fields\": {...}}, got ") + document.type_name());
    return nullptr;
  }
  // An unknown member does not end the reading, so later mistakes are reported too, but its error
  // still makes the result null.
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "type" && it.key() != "fields") {
      PointerScope scope(*this, it.key());
      Error(fmt::format("unknown member '{}' of a data asset", it.key()));
    }
  auto typeName = document.find("type");
  if (typeName == document.end() || !typeName->is_string()) {
    Error("a data asset needs its \"type\" name");
    return nullptr;
  }
  if (*typeName != type.name()) {
    PointerScope scope(*this, "type");
    Error(fmt::format("expected a {} asset, this one is a {}", type.name(), typeName->get<std::string>()));
    return nullptr;
  }
  std::shared_ptr<void> record = type.CreateRecord();
  if (!record) {
    Error(fmt::format("{} is an abstract type", type.name()));
    return nullptr;
  }
  // Without "fields" the record keeps the values CreateRecord gave it.
  if (auto fields = document.find("fields"); fields != document.end()) {
    PointerScope scope(*this, "fields");
    codec::ReadRecord(*fields, record.get(), type.type(), *this);
  }
  return ErrorCount() == before ? record : nullptr;
}

}  // namespace engine
