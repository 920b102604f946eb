# The libraries of the browser build, under the names the engine modules link on the desktop,
# so no module forks: SDL2 and Bullet built from Debian's sources with emscripten into
# CROWDGUARD_WEB_PREFIX (tools/web/build.sh), the header-only libraries from Debian's
# packages, GL as WebGL 2 through emscripten's GLES 3 headers, HTTP through the browser's fetch.
set(CROWDGUARD_WEB_PREFIX "" CACHE PATH "Where tools/web/build.sh installed SDL2 and Bullet for the web")
if(NOT EXISTS "${CROWDGUARD_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No SDL2 for the web in '${CROWDGUARD_WEB_PREFIX}': build the page with `make web`")
endif()

# Debian's header-only libraries, through a folder that holds only them: adding /usr/include
# itself would put the host's C library in front of emscripten's.
set(web_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir nlohmann glm fmt CLI stb)
  if(NOT EXISTS ${web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

function(crowdguard_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${L_LIBS}"
                                           INTERFACE_LINK_OPTIONS "${L_OPTIONS}"
                                           INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}")
endfunction()

# C++20 headers this emscripten's libc++ lacks under their standard names (<coroutine>).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/tools/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The game catches exceptions (content errors, shader errors): emscripten only does so when asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(p ${CROWDGUARD_WEB_PREFIX})
crowdguard_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
crowdguard_web_library(glm::glm INCLUDES ${web_headers})
crowdguard_web_library(fmt::fmt INCLUDES ${web_headers} DEFINES FMT_HEADER_ONLY)
crowdguard_web_library(CLI11::CLI11 INCLUDES ${web_headers})
crowdguard_web_library(Threads::Threads)
crowdguard_web_library(PkgConfig::SDL2 INCLUDES ${p}/include/SDL2 LIBS ${p}/lib/libSDL2.a)
crowdguard_web_library(PkgConfig::BULLET INCLUDES ${p}/include/bullet
  LIBS ${p}/lib/libBulletSoftBody.a ${p}/lib/libBulletDynamics.a ${p}/lib/libBulletCollision.a ${p}/lib/libLinearMath.a)
crowdguard_web_library(PkgConfig::EPOXY OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
crowdguard_web_library(CURL::libcurl OPTIONS -sFETCH=1)

# Debian's stb is a shared library of the implementations; the web build compiles them itself.
add_library(crowdguard_web_stb STATIC ${PROJECT_SOURCE_DIR}/tools/web/StbImplementation.c)
target_include_directories(crowdguard_web_stb PUBLIC ${web_headers})
crowdguard_web_library(PkgConfig::STB INCLUDES ${web_headers} LIBS crowdguard_web_stb)
