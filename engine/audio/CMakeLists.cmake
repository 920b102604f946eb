crowdguard_engine_module(audio DEPS crowdguard_engine_core PkgConfig::SDL2)
