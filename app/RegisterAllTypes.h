#pragma once

namespace engine {
class ContentValidator;
class TypeRegistry;
}  // namespace engine

// Every module's reflected types, in one place: the game, the content
// validator and the tools call this before reading any content.
void RegisterAllTypes(engine::TypeRegistry& registry);

// The checks the content validator runs beyond loading; game modules add theirs here.
void RegisterAllContentRules(engine::ContentValidator& validator);
