crowdguard_engine_module(services DEPS crowdguard_engine_core CURL::libcurl Threads::Threads nlohmann_json::nlohmann_json fmt::fmt)
