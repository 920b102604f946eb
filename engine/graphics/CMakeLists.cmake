crowdguard_engine_module(graphics DEPS crowdguard_engine_core PkgConfig::STB)
