# Checks of the built ZELJS32.DLL itself: what it exports, what it imports
# and its version resource.
foreach(check IN ITEMS Exports Imports Version)
    if(check STREQUAL "Exports")
        set(name ZeljsDll.ExportsExactlyThePublicFunctionsUndecorated)
    elseif(check STREQUAL "Imports")
        set(name ZeljsDll.ImportsOnlySystemDlls)
    else()
        set(name ZeljsDll.CarriesAVersionResource)
    endif()
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND}
            -DCHECK=${check}
            -DDLL=$<TARGET_FILE:zeljs32>
            -DOBJDUMP=${CMAKE_OBJDUMP}
            -DHEADER=${PROJECT_SOURCE_DIR}/include/zeljs32.h,${PROJECT_SOURCE_DIR}/include/zeljs32ext.h
            -DVERSION=${PROJECT_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckDll.cmake)
endforeach()

# A host that loads the DLL at run time with LoadLibrary and GetProcAddress
# (by the plain export names) and runs a page-like script through all six
# callbacks, under the emulator. It links nothing of the engine.
add_executable(zeljs_load_library_host ${PROJECT_SOURCE_DIR}/tests/behaviour/LoadLibraryHost.c)
target_include_directories(zeljs_load_library_host PRIVATE ${PROJECT_SOURCE_DIR}/include)
add_dependencies(zeljs_load_library_host zeljs32)
add_test(NAME ZeljsDll.LoadLibraryHostRunsAPageThroughAllCallbacks COMMAND zeljs_load_library_host)

# MSVC's side: a program compiled for the MSVC target (clang) and linked by an
# MSVC-compatible linker (lld-link) against ZELJS32.lib imports every export
# under its plain name from ZELJS32.DLL.
find_program(ZELJS_CLANG NAMES clang clang-14 REQUIRED)
find_program(ZELJS_LLD_LINK NAMES lld-link lld-link-14 REQUIRED)
add_test(NAME ZeljsDll.MsvcImportLibraryLinksEveryExport
    COMMAND ${CMAKE_COMMAND}
        -DCHECK=MsvcImport
        -DCLANG=${ZELJS_CLANG}
        -DLLD_LINK=${ZELJS_LLD_LINK}
        -DSOURCE=${PROJECT_SOURCE_DIR}/tests/behaviour/MsvcLinkHost.c
        -DINCLUDE_DIR=${PROJECT_SOURCE_DIR}/include
        -DIMPORT_LIBRARY=${ZELJS_MSVC_IMPORT_LIBRARY}
        -DWORK_DIR=${PROJECT_BINARY_DIR}/msvc-link-test
        -DDLL=$<TARGET_FILE:zeljs32>
        -DOBJDUMP=${CMAKE_OBJDUMP}
        -DHEADER=${PROJECT_SOURCE_DIR}/include/zeljs32.h,${PROJECT_SOURCE_DIR}/include/zeljs32ext.h
        -P ${PROJECT_SOURCE_DIR}/cmake/CheckDll.cmake)
