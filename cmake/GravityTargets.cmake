# Helpers for the tree's own targets.

# Flags that the libraries' exactness depends on, on their own targets, so that they hold
# whatever flags an including project sets: no fast-math, no fused multiply-adds. The code
# may go into a shared library: position-independent, and calls within the library bind
# to the library's own functions, so they can be inlined. Hidden by default: a shared library
# exports only what its public headers mark with its GRAVITY_<LIBRARY>_API macro
# (runtime/export.hpp).
function(gravity_library_flags target)
  target_compile_options(${target} PRIVATE -fno-fast-math -ffp-contract=off -fno-math-errno)
  if(NOT EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  endif()
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# A part of a library, compiled once: its objects go into the shared library, and a test
# may link them alone. It sees every header of the tree and the generated ones; its users do
# not.
function(gravity_library_part target)
  add_library(${target} OBJECT ${ARGN})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${GRAVITY_STAGED_INCLUDE_DIR})
  target_compile_features(${target} PUBLIC cxx_std_20)
  gravity_library_flags(${target})
endfunction()

# A shared library's version script: it exports the names of its NAMESPACES (of those, the
# compiler leaves visible only what the export macros mark) and nothing else, so that not
# even the standard library's instantiations and their type information leave it.
function(gravity_export_only shared output_name)
  set(patterns "")
  foreach(namespace IN LISTS ARGN)
    string(APPEND patterns "${namespace}::*; ")
  endforeach()
  set(version_script ${PROJECT_BINARY_DIR}/${output_name}.map)
  file(WRITE ${version_script}
       "{\n  global:\n    extern \"C++\" { ${patterns} };\n  local: *;\n};\n")
  target_link_options(${shared} PRIVATE -Wl,--version-script=${version_script})
  set_target_properties(${shared} PROPERTIES LINK_DEPENDS ${version_script})
endfunction()

# A library of the package, `gravity::<name>`, made of the given parts (OBJECT
# libraries) and the public dependencies after DEPENDS (other package libraries), twice:
#   gravity_<name>          the shared library that is installed (lib<output_name>.so.0)
#   gravity_<name>_in_tree  the same objects linked straight into each program, for the
#                           tree's own programs, tests and benchmarks (gravity::<name> in
#                           the tree): a call from a program into the library is a direct
#                           call, as tribody's 400 million PutPixel calls a run need.
#
# NAMESPACES are the C++ namespaces of its interface: the parts mark that interface with the
# library's export macro, and gravity_export_only leaves out what the compiler exports on
# its own, so that the shared library exports its interface and nothing else.
function(gravity_package_library name output_name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PARTS;DEPENDS;NAMESPACES")
  set(shared gravity_${name})
  set(in_tree gravity_${name}_in_tree)

  if(EMSCRIPTEN)
    add_library(${shared} STATIC)  # no shared libraries in the browser
  else()
    add_library(${shared} SHARED)
  endif()
  target_compile_features(${shared} PUBLIC cxx_std_20)
  target_link_libraries(${shared} PRIVATE ${arg_PARTS})
  if(NOT EMSCRIPTEN)
    gravity_export_only(${shared} ${output_name} ${arg_NAMESPACES})
  endif()
  set_target_properties(${shared} PROPERTIES
    OUTPUT_NAME ${output_name}
    EXPORT_NAME ${name}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")

  add_library(${in_tree} INTERFACE)
  target_compile_features(${in_tree} INTERFACE cxx_std_20)
  foreach(part IN LISTS arg_PARTS)
    target_link_libraries(${in_tree} INTERFACE ${part} $<TARGET_OBJECTS:${part}>)
  endforeach()
  add_library(gravity::${name} ALIAS ${in_tree})

  foreach(dependency IN LISTS arg_DEPENDS)
    target_link_libraries(${shared} PUBLIC gravity_${dependency})
    target_link_libraries(${in_tree} INTERFACE gravity_${dependency}_in_tree)
  endforeach()
endfunction()

# The headers a user of gravity::<name> includes, as paths from the tree's root (the
# include lines are the same in the tree and installed). Only these are on the library's
# public include path: in the build tree, through links in <build>/include; installed, in
# a folder of the package's own, <prefix>/include/gravity. GENERATED names headers made
# into <build>/include by configure_file (gravity_generated_header).
set(GRAVITY_STAGED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
set(GRAVITY_INSTALL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/gravity)
function(gravity_public_headers name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "GENERATED")
  set(staged_root ${GRAVITY_STAGED_INCLUDE_DIR})
  foreach(header IN LISTS arg_UNPARSED_ARGUMENTS arg_GENERATED)
    get_filename_component(folder ${header} DIRECTORY)
    if(header IN_LIST arg_GENERATED)
      set(file ${staged_root}/${header})
    else()
      set(file ${PROJECT_SOURCE_DIR}/${header})
      file(MAKE_DIRECTORY ${staged_root}/${folder})
      file(CREATE_LINK ${file} ${staged_root}/${header} SYMBOLIC)
    endif()
    if(GRAVITY_INSTALL)
      install(FILES ${file} DESTINATION ${GRAVITY_INSTALL_INCLUDE_DIR}/${folder})
    endif()
  endforeach()
  target_include_directories(gravity_${name} PUBLIC
    $<BUILD_INTERFACE:${staged_root}>
    $<INSTALL_INTERFACE:${GRAVITY_INSTALL_INCLUDE_DIR}>)
  target_include_directories(gravity_${name}_in_tree INTERFACE ${staged_root})
endfunction()

# A header made from cmake/<template> with the project's variables, as <build>/include/<header>.
function(gravity_generated_header template header)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${template}
                 ${GRAVITY_STAGED_INCLUDE_DIR}/${header} @ONLY)
endfunction()

# Headers of the tree's own that are not installed, for in-tree code (programs, tests).
add_library(gravity_internal_headers INTERFACE)
target_include_directories(gravity_internal_headers INTERFACE ${PROJECT_SOURCE_DIR})

# A program of the tree: built into <build>/bin, installed into <prefix>/bin, and one that
# `make run PROGRAM=<name>` starts (the Makefile finds it by this call).
# The programs that also come in the browser's form without threads.
set(GRAVITY_WEB_NOTHREADS_PROGRAMS swarmfall orrery showcase tribody lissajous driftfield)

function(gravity_add_program name)
  add_executable(${name} ${ARGN})
  if(EMSCRIPTEN)
    gravity_web_program(${name})
    if(NOT GRAVITY_WEB_THREADS AND NOT name IN_LIST GRAVITY_WEB_NOTHREADS_PROGRAMS)
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  elseif(GRAVITY_INSTALL)
    install(TARGETS ${name})
  endif()
endfunction()

# A program in the browser: its main runs in a worker (its loops block as on Linux) while
# the page's main thread draws its window (platform/web_page); a few workers are started
# ahead for the threads it makes; its memory starts small and grows as far as it must, up to
# a limit (a browser reserves a shared memory's limit up front, and some refuse large ones);
# it ends with its exit code, which the page shows; function names and the code offsets of
# return addresses stay for fault reports. An allocation that finds no memory fails (to be
# reported as run-time error 203) instead of aborting. The script defines a factory,
# gravityProgram(settings), that the page calls for each run, so a run can follow another
# without reloading the page.
#
# Without threads (GRAVITY_WEB_THREADS off) main runs on the page's thread instead: Asyncify
# lets its loop stop where the page's side yields (platform/web_page, a sleep, a freeze) and
# go on from there once the browser has drawn and delivered input. Its files are
# <program>-nothreads.js/.wasm. Asyncify instruments only the functions that can be on the
# stack at such a stop: those that reach one by direct calls, which it finds itself, and
# those whose calls through a pointer or a virtual function can, which it is told: main, the
# runtime, the library the program draws with (its window backend is behind virtual calls)
# and what the program lists in its GRAVITY_ASYNCIFY_ADD property (quoted name patterns,
# for code of its own that reaches a stop through a pointer). The rest (FreeType, the C and
# C++ libraries, the simulations' kernel tables) calls through pointers only into code that
# never stops, and stays as it is compiled: smaller and faster.
function(gravity_web_program target)
  if(GRAVITY_WEB_THREADS)
    target_link_options(${target} PRIVATE
      -sPROXY_TO_PTHREAD -sPTHREAD_POOL_SIZE=3 -Wno-pthreads-mem-growth
      -sDEFAULT_PTHREAD_STACK_SIZE=4MB -sENVIRONMENT=web,worker)
  else()
    set(libraries "$<TARGET_PROPERTY:${target},LINK_LIBRARIES>")
    set(drawing "$<IF:$<IN_LIST:gravity::display,${libraries}>,'*display::*'$<COMMA>'*win32::*','*graph::*'>")
    set(own "$<TARGET_PROPERTY:${target},GRAVITY_ASYNCIFY_ADD>")
    set(own "$<$<BOOL:${own}>:$<COMMA>$<JOIN:${own},$<COMMA>>>")
    target_link_options(${target} PRIVATE
      -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sASYNCIFY_IGNORE_INDIRECT=1
      "-sASYNCIFY_ADD=['*main*','*rt::*',${drawing}${own}]")
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${target}-nothreads)
  endif()
  target_link_options(${target} PRIVATE
    -sEXIT_RUNTIME=1 -sINITIAL_MEMORY=24MB -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=128MB
    --profiling-funcs -sUSE_OFFSET_CONVERTER -sABORTING_MALLOC=0 -sMODULARIZE=1
    -sEXPORT_NAME=gravityProgram)
  # The scripts put in front of the program's (--pre-js) are part of what it links.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/web_page/page.js
    ${PROJECT_SOURCE_DIR}/platform/win32/gdi/font_pack.js)
endfunction()

# A kernel's form files, added to `target`. On x86-64 each x86 file is compiled for its
# instruction set and runs only on a CPU that has it (the kernel's table asks the CPU); GCC's
# note about the calling convention of wide vectors is off, as they stay inside inlined
# helpers. On ARM64 only the NEON file is built (Advanced SIMD is part of the base
# architecture: no flag). In the browser build every file but the NEON one is WebAssembly
# with 128-bit lanes (never chosen but the SIMD128 one, which only that build has).
function(gravity_kernel_forms target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SSE2;AVX;AVX2;AVX512;SIMD128;NEON")
  if(EMSCRIPTEN)
    target_sources(${target} PRIVATE ${arg_SSE2} ${arg_AVX} ${arg_AVX2} ${arg_AVX512} ${arg_SIMD128})
    return()
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    target_sources(${target} PRIVATE ${arg_NEON})
    return()
  endif()
  target_sources(${target} PRIVATE ${arg_SSE2} ${arg_AVX} ${arg_AVX2} ${arg_AVX512})
  foreach(set IN ITEMS SSE2 AVX AVX2 AVX512)
    string(TOLOWER ${set} flag)
    set(options -Wno-psabi)
    if(NOT set STREQUAL "SSE2")
      string(REPLACE "avx512" "avx512f" flag ${flag})
      list(APPEND options -m${flag})
    endif()
    if(arg_${set})
      set_source_files_properties(${arg_${set}} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                                  PROPERTIES COMPILE_OPTIONS "${options}")
    endif()
  endforeach()
endfunction()
