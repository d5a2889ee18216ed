# Installs the build into a fresh prefix and checks what was installed: the
# files (the versioned library and its links, on Windows the import libraries
# for mingw and MSVC and the .def file), the version, which the header, the
# pkg-config file and the CMake package must give alike, and the two ways a
# host project finds the engine:
#   find_package(zeljs32) in a copy of examples/installed-host taken out of
#   the source tree, and pkg-config for the same embed.c compiled by hand;
# then runs both (their output must be examples/expected/embed.out), and the
# installed zeljs.
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DC_COMPILER=...
#         -DOBJDUMP=... [-DTOOLCHAIN=...] [-DEMULATOR=...] -DWINDOWS=0|1 [-DMANUAL_PAGE=ON]
#         [-DCLANG=... -DLLD_LINK=...] -P PackageTest.cmake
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
    set(expected bin/ZELJS32.DLL lib/libZELJS32.dll.a lib/ZELJS32.lib lib/ZELJS32.def bin/zeljs.exe)
else()
    set(expected bin/zeljs share/man/man1/zeljs.1)
endif()
list(APPEND expected include/zeljs32.h include/zeljs32ext.h include/zeljs32names.h share/doc/zeljs32/LICENSE)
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
list(GET configs 0 config)
get_filename_component(configDir ${config} DIRECTORY)
list(GET pcFiles 0 pcFile)
get_filename_component(pcDir ${pcFile} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcDir})
find_program(PKG_CONFIG pkg-config REQUIRED)

# One version everywhere: the installed header's macros (as the C
# preprocessor sees them), pkg-config and the CMake package.
file(WRITE ${WORK_DIR}/version.c
    "#include \"zeljs32.h\"\nversion ZELJS32_VERSION_MAJOR.ZELJS32_VERSION_MINOR.ZELJS32_VERSION_PATCH number ZELJS32_VERSION\n")
run("preprocessing the header" ${C_COMPILER} -E -P -I${prefix}/include ${WORK_DIR}/version.c)
if(NOT out MATCHES "version ([0-9]+) *\\. *([0-9]+) *\\. *([0-9]+) number \\(*([0-9]+) *\\* *10000 *\\+")
    message(FATAL_ERROR "the header's version macros read [${out}]")
endif()
set(headerVersion ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
run("pkg-config --modversion" ${PKG_CONFIG} --modversion zeljs32)
string(STRIP "${out}" pkgconfigVersion)
set(PACKAGE_FIND_VERSION ${headerVersion})
include(${configDir}/zeljs32ConfigVersion.cmake)
if(NOT headerVersion STREQUAL pkgconfigVersion OR NOT headerVersion STREQUAL PACKAGE_VERSION
        OR NOT PACKAGE_VERSION_EXACT)
    message(FATAL_ERROR "versions differ: header ${headerVersion}, pkg-config ${pkgconfigVersion}, "
        "CMake package ${PACKAGE_VERSION}")
endif()

if(NOT WINDOWS)
    # libzeljs32.so -> libzeljs32.so.MAJOR -> libzeljs32.so.VERSION, whose
    # soname is libzeljs32.so.MAJOR.
    string(REGEX MATCH "^[0-9]+" major ${headerVersion})
    file(GLOB_RECURSE libraries ${prefix}/*/libzeljs32.so)
    if(NOT libraries)
        message(FATAL_ERROR "the install lacks libzeljs32.so")
    endif()
    list(GET libraries 0 library)
    get_filename_component(libraryDir ${library} DIRECTORY)
    file(READ_SYMLINK ${library} devLink)
    file(READ_SYMLINK ${libraryDir}/libzeljs32.so.${major} sonameLink)
    if(NOT devLink STREQUAL "libzeljs32.so.${major}" OR NOT sonameLink STREQUAL "libzeljs32.so.${headerVersion}")
        message(FATAL_ERROR "library links: libzeljs32.so -> ${devLink}, libzeljs32.so.${major} -> ${sonameLink}")
    endif()
    run("objdump" ${OBJDUMP} -p ${libraryDir}/libzeljs32.so.${headerVersion})
    if(NOT out MATCHES "SONAME +libzeljs32\\.so\\.${major}\n")
        message(FATAL_ERROR "the library's soname is not libzeljs32.so.${major}")
    endif()
endif()

if(WINDOWS)
    # MSVC's side of the install: a program linked against the installed
    # ZELJS32.lib with the installed headers imports every export by name.
    run("linking against the installed ZELJS32.lib" ${CMAKE_COMMAND} -DCHECK=MsvcImport
        -DCLANG=${CLANG} -DLLD_LINK=${LLD_LINK} -DSOURCE=${SOURCE_DIR}/tests/behaviour/MsvcLinkHost.c
        -DINCLUDE_DIR=${prefix}/include -DIMPORT_LIBRARY=${prefix}/lib/ZELJS32.lib
        -DWORK_DIR=${WORK_DIR}/msvc -DDLL=${prefix}/bin/ZELJS32.DLL -DOBJDUMP=${OBJDUMP}
        "-DHEADER=${prefix}/include/zeljs32.h,${prefix}/include/zeljs32ext.h"
        -P ${SOURCE_DIR}/cmake/CheckDll.cmake)
endif()

file(READ ${SOURCE_DIR}/examples/expected/embed.out expectedOutput)

# find_package: a copy of the installed-host project, away from the source
# tree, configured, built and run.
file(COPY ${SOURCE_DIR}/examples/installed-host DESTINATION ${WORK_DIR})
set(configureOptions -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Release)
if(TOOLCHAIN)
    # The cross toolchain searches for packages only below its own root, so
    # the package's folder is named outright.
    list(APPEND configureOptions -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -Dzeljs32_DIR=${configDir})
else()
    list(APPEND configureOptions -DCMAKE_C_COMPILER=${C_COMPILER})
endif()
run("configuring the host" ${CMAKE_COMMAND} -S ${WORK_DIR}/installed-host -B ${WORK_DIR}/host
    ${configureOptions})
run("building the host" ${CMAKE_COMMAND} --build ${WORK_DIR}/host)
if(WINDOWS)
    set(host ${WORK_DIR}/host/embed_host.exe)
else()
    set(host ${WORK_DIR}/host/embed_host)
endif()
run("running the host" ${EMULATOR} ${host})
if(NOT out STREQUAL expectedOutput)
    message(FATAL_ERROR "the host printed [${out}]")
endif()

# pkg-config: the same example compiled with the flags the .pc file gives.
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
run("compiling with pkg-config's flags" ${C_COMPILER} ${WORK_DIR}/installed-host/embed.c -o ${program} ${flags} ${extra})
run("running the pkg-config host" ${EMULATOR} ${program})
if(NOT out STREQUAL expectedOutput)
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
