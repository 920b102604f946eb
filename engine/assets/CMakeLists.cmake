crowdguard_engine_module(assets DEPS crowdguard_engine_core nlohmann_json::nlohmann_json fmt::fmt)
