# Installs the build into a fresh prefix and builds hosts against what was
# installed, the two ways a host project finds the engine:
#   find_package(zeljs32) in examples/installed-host, and pkg-config for
#   examples/embed.c compiled by hand;
# then runs both, and the installed zeljs.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DC_COMPILER=...
#         [-DTOOLCHAIN=...] [-DEMULATOR=...] -DWINDOWS=0|1 -P PackageTest.cmake
cmake_minimum_required(VERSION 3.25)

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
    endif()
    set(out "${out}" PARENT_SCOPE)
endfunction()

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# What the installed tree must hold (lib may be lib/<multiarch> on Debian).
if(WINDOWS)
    set(expected bin/ZELJS32.DLL lib/libZELJS32.dll.a bin/zeljs.exe)
else()
    set(expected bin/zeljs)
endif()
list(APPEND expected include/zeljs32.h)
foreach(file IN LISTS expected)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "the install lacks ${file}")
    endif()
endforeach()
file(GLOB_RECURSE configs ${prefix}/*/zeljs32Config.cmake)
file(GLOB_RECURSE pcFiles ${prefix}/*/zeljs32.pc)
if(NOT configs OR NOT pcFiles)
    message(FATAL_ERROR "the install lacks zeljs32Config.cmake or zeljs32.pc")
endif()
if(NOT WINDOWS)
    file(GLOB_RECURSE libraries ${prefix}/*/libzeljs32.so)
    if(NOT libraries)
        message(FATAL_ERROR "the install lacks libzeljs32.so")
    endif()
endif()

# find_package: configure, build and run the installed-host project.
set(configureOptions -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
if(TOOLCHAIN)
    # The cross toolchain searches for packages only below its own root, so
    # the package's folder is named outright.
    list(GET configs 0 config)
    get_filename_component(configDir ${config} DIRECTORY)
    list(APPEND configureOptions -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -Dzeljs32_DIR=${configDir})
else()
    list(APPEND configureOptions -DCMAKE_C_COMPILER=${C_COMPILER})
endif()
run("configuring the host" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/installed-host -B ${WORK_DIR}/host
    ${configureOptions})
run("building the host" ${CMAKE_COMMAND} --build ${WORK_DIR}/host)
if(WINDOWS)
    set(host ${WORK_DIR}/host/embed_host.exe)
else()
    set(host ${WORK_DIR}/host/embed_host)
endif()
run("running the host" ${EMULATOR} ${host})
if(NOT out STREQUAL "parsed\n")
    message(FATAL_ERROR "the host printed [${out}]")
endif()

# pkg-config: the same example compiled with the flags the .pc file gives.
list(GET pcFiles 0 pcFile)
get_filename_component(pcDir ${pcFile} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcDir})
find_program(PKG_CONFIG pkg-config REQUIRED)
run("pkg-config" ${PKG_CONFIG} --cflags --libs zeljs32)
string(STRIP "${out}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
set(program ${WORK_DIR}/pkgconfig-host)
set(extra "")
if(WINDOWS)
    set(program ${WORK_DIR}/host/pkgconfig-host.exe) # next to the copied DLL
else()
    # The folder given with -L, for the program to find the library at run time.
    foreach(flag IN LISTS flags)
        if(flag MATCHES "^-L(.+)$")
            list(APPEND extra "-Wl,-rpath,${CMAKE_MATCH_1}")
        endif()
    endforeach()
endif()
run("compiling with pkg-config's flags" ${C_COMPILER} ${SOURCE_DIR}/examples/embed.c -o ${program} ${flags} ${extra})
run("running the pkg-config host" ${EMULATOR} ${program})
if(NOT out STREQUAL "parsed\n")
    message(FATAL_ERROR "the pkg-config host printed [${out}]")
endif()

# The installed zeljs finds the installed library.
if(WINDOWS)
    set(zeljs ${prefix}/bin/zeljs.exe)
else()
    set(zeljs ${prefix}/bin/zeljs)
endif()
run("running the installed zeljs" ${EMULATOR} ${zeljs} -e "6 * 7")
if(NOT out STREQUAL "42\n")
    message(FATAL_ERROR "the installed zeljs printed [${out}]")
endif()
