#pragma once

namespace engine {
class TypeRegistry;
}

// The toolkit's components that content can place (diagnostics, the
// self-destruct timer, the animation testers), and the operations of theirs
// that interface controls can call.
void RegisterToolkitTypes(engine::TypeRegistry& registry);
