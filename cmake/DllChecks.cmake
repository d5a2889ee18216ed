# Checks of the built ZELJS32.DLL itself: what it exports and what it imports.
foreach(check IN ITEMS Exports Imports)
    if(check STREQUAL "Exports")
        set(name ZeljsDll.ExportsExactlyThePublicFunctionsUndecorated)
    else()
        set(name ZeljsDll.ImportsOnlySystemDlls)
    endif()
    add_test(NAME ${name}
        COMMAND ${CMAKE_COMMAND}
            -DCHECK=${check}
            -DDLL=$<TARGET_FILE:zeljs32>
            -DOBJDUMP=${CMAKE_OBJDUMP}
            -DHEADER=${PROJECT_SOURCE_DIR}/include/zeljs32.h
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckDll.cmake)
endforeach()
