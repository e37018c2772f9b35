# Warnings are errors in our own code. GCC's flow-analysis warnings only appear once the optimiser inlines across
# functions, and there they are known to misfire (std::variant, QString's inline copies): optimised builds keep
# them as warnings, every other build still fails on them.
set(DOVREL_FLOW_WARNINGS
    maybe-uninitialized restrict array-bounds stringop-overflow stringop-overread stringop-truncation
    free-nonheap-object null-dereference)
set(DOVREL_OPTIMISED_CONFIGS Release,RelWithDebInfo,MinSizeRel)

# The test build runs under AddressSanitizer and UBSan; the first report stops the program.
option(DOVREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(DOVREL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
# Line tables only: reports name file and line at a fraction of full debug information's compile time.
set(DOVREL_SANITIZER_COMPILE_FLAGS -g1)
# The client's own libraries are shared in the sanitizer build: as archives, every one of the ~55 test programs
# carried its own instrumented copy of the whole client, gigabytes of disk and minutes of linking. The client
# users run stays one program built from archives.
if(DOVREL_SANITIZE)
    set(DOVREL_LIBRARY_TYPE SHARED)
else()
    set(DOVREL_LIBRARY_TYPE STATIC)
endif()

# A module of the client: a shared library opened on first use (shared/ui/lazy_module.h), built next to the
# client. Everything it uses must come from the libraries it links: the client exports nothing.
function(dovrel_client_module target source interface_header)
    add_library(${target} MODULE ${source} ${CMAKE_SOURCE_DIR}/src/shared/ui/${interface_header})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PRIVATE ${ARGN})
    target_link_options(${target} PRIVATE LINKER:--no-undefined)
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    dovrel_target_settings(${target})
endfunction()

# NO_SANITIZE: host tools that run during the build (the catalogue generator) stay uninstrumented.
function(dovrel_target_settings target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_SANITIZE" "" "")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
    foreach(warning IN LISTS DOVREL_FLOW_WARNINGS)
        target_compile_options(${target} PRIVATE
            "$<$<CONFIG:${DOVREL_OPTIMISED_CONFIGS}>:-Wno-error=${warning}>")
    endforeach()
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
    # In a batch every source but the first counts as a header to GCC, which then objects to coroutine frames
    # holding types of the file's own anonymous namespace.
    if(DOVREL_UNITY_BUILD)
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(NOT arg_NO_SANITIZE)
        dovrel_startup_order_compile_options(${target})
    endif()
    if(DOVREL_SANITIZE AND NOT arg_NO_SANITIZE)
        target_compile_options(${target} PRIVATE ${DOVREL_SANITIZER_FLAGS} ${DOVREL_SANITIZER_COMPILE_FLAGS})
        target_link_options(${target} PUBLIC ${DOVREL_SANITIZER_FLAGS})
    endif()
endfunction()
