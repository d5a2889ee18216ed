# GoogleTest compiled from source for the target, for builds (the Windows
# cross build) that have no installed copy. find_package(GTest) is redirected
# to it, so the tests' CMakeLists are the same for every build.
set(ZELJS_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
if(NOT EXISTS ${ZELJS_GOOGLETEST_SOURCE_DIR}/googletest/CMakeLists.txt)
    message(FATAL_ERROR "no GoogleTest sources in ${ZELJS_GOOGLETEST_SOURCE_DIR} (Debian: apt-get install googletest)")
endif()

# GoogleTest's own options are cache entries (its old policy settings ignore
# plain variables). gmock is not used.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)

include(FetchContent)
FetchContent_Declare(GTest
    SOURCE_DIR ${ZELJS_GOOGLETEST_SOURCE_DIR}
    OVERRIDE_FIND_PACKAGE)
FetchContent_MakeAvailable(GTest)

