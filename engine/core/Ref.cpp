#include "engine/core/Ref.h"

#include <cxxabi.h>
#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace engine {

std::string DemangledName(const char* mangled) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangled;
  std::free(readable);
  return name;
}

void ThrowNullReference(const char* typeName) {
  std::string where = "unknown caller";
#ifndef __EMSCRIPTEN__  // the browser has no backtrace(); its console shows the stack
  // Name the caller: the two frames above this one are Ref::operator-> and its caller.
  void* frames[4];
  int count = backtrace(frames, 4);
  if (count >= 3) {
    char** symbols = backtrace_symbols(frames + 2, 1);
    if (symbols) {
      where = symbols[0];
      std::free(symbols);
    }
  }
#endif
  throw NullReferenceError("empty reference to " + DemangledName(typeName) + " dereferenced, called from " + where);
}

}  // namespace engine
