crowdguard_engine_module(device DEPS crowdguard_engine_core PkgConfig::SDL2)
