# qx_add_component(<name> SOURCES <file>... DEPENDS <target>...)
#
# One layer of the library or of the simulator. It may depend only on layers below its own.
function(qx_add_component name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;DEPENDS")
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# qx_add_test(<name> [UMOCKDEV] SOURCES <file>... DEPENDS <target>...)
#
# A GoogleTest program. With UMOCKDEV it runs against a mocked kernel, so that it may use real libusb.
function(qx_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "UMOCKDEV" "" "SOURCES;DEPENDS")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE qx_test_support ${ARG_DEPENDS})
    if(ARG_UMOCKDEV)
        target_link_libraries(${name} PRIVATE qx_mock_kernel)
        set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
            ${CMAKE_COMMAND} -E env ASAN_OPTIONS=verify_asan_link_order=0 ${UMOCKDEV_WRAPPER})
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES TIMEOUT 300)
endfunction()

# qx_add_benchmark(<name> SOURCES <file>... DEPENDS <target>...)
function(qx_add_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;DEPENDS")
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE qx_benchmark_support ${ARG_DEPENDS})
endfunction()
