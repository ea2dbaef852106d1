# One target carries the language standard, the warnings and the Qt defines for every library.
add_library(quorin_options INTERFACE)
target_compile_features(quorin_options INTERFACE cxx_std_20)
target_compile_options(quorin_options INTERFACE -Wall -Wextra -Wpedantic)
if(QUORIN_WERROR)
  target_compile_options(quorin_options INTERFACE -Werror)
endif()
target_compile_definitions(quorin_options INTERFACE
  QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS
  QUORIN_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  QUORIN_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  QUORIN_VERSION_PATCH=${PROJECT_VERSION_PATCH})
target_include_directories(quorin_options INTERFACE ${PROJECT_SOURCE_DIR})
if(QUORIN_SANITIZE)
  target_compile_options(quorin_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(quorin_options INTERFACE -fsanitize=address,undefined)
endif()
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Only the targets built on Qt run moc and rcc; the engine's targets never do.
function(quorin_use_qt target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
endfunction()
