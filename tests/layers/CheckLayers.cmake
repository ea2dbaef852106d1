# Fails when a folder includes a layer it must not see:
# - the engine, config/ and the windows below app/ see platform/'s OS-neutral headers only, never
#   platform/linux/ (a port to another system adds a folder beside it and touches nothing else);
# - platform/qt/ is OS-neutral too: what differs per system sits in that system's folder (linux/qt/);
# - platform/ includes nothing above it;
# - nothing but app/ and cli/ includes app/ or cli/.
# Run as: cmake -DROOT=<source folder> -P CheckLayers.cmake
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: name the source folder with -DROOT=<folder>")
endif()

set(faults "")
set(seen 0)

# Every include of `folders` naming a path that matches `forbidden` is a fault.
function(forbid folders forbidden)
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    list(LENGTH files count)
    math(EXPR seen "${seen} + ${count}")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${forbidden})")
      file(RELATIVE_PATH name "${ROOT}" "${file}")
      foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        list(APPEND faults "${name}: ${line}")
      endforeach()
    endforeach()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
  set(seen "${seen}" PARENT_SCOPE)
endfunction()

set(below_app store scan compare config report settings)
forbid("${below_app};platform/qt" "platform/linux/")
forbid("${below_app};platform" "(app|cli)/")
forbid("platform" "(config|store|scan|compare|report|settings)/")

# A wrong ROOT would find nothing and pass.
if(seen EQUAL 0)
  message(FATAL_ERROR "CheckLayers: no source files under ${ROOT}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "Layers: ${seen} files include only what their layer may see")
