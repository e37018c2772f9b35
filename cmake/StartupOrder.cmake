# Start-up layout of the optimised client. The functions that run before the first page is on screen are
# scattered over 8 MB of code; the kernel maps a program's file in large blocks, so a few functions on each
# block make most of the client resident. Linked by lld with an ordering file (tools/startup_order/), those
# functions lie together at the start of the code. Without lld the client links as before.
option(DOVREL_STARTUP_ORDER "Lay out the client's start-up functions together in optimised builds (needs ld.lld)" ON)
set(DOVREL_STARTUP_ORDER_FILE ${CMAKE_SOURCE_DIR}/tools/startup_order/startup-order.txt)

set(DOVREL_LINKS_WITH_ORDER OFF)
if(DOVREL_STARTUP_ORDER AND NOT DOVREL_SANITIZE
   AND EXISTS ${DOVREL_STARTUP_ORDER_FILE})
    find_program(DOVREL_LLD ld.lld)
    if(DOVREL_LLD)
        set(DOVREL_LINKS_WITH_ORDER ON)
    else()
        message(STATUS "ld.lld not found: the client links without its start-up layout")
    endif()
endif()

# Compile options of our own code (from dovrel_target_settings).
function(dovrel_startup_order_compile_options target)
    if(DOVREL_LINKS_WITH_ORDER AND target MATCHES "^dovrel(_core|_ui|_l10n)?$")
        # One section per function and per object, so the linker can place each on its own.
        target_compile_options(${target} PRIVATE
            "$<$<CONFIG:${DOVREL_OPTIMISED_CONFIGS}>:-ffunction-sections;-fdata-sections>")
    endif()
endfunction()

# Link options of the client itself.
function(dovrel_client_link_options target)
    set(optimised "$<CONFIG:${DOVREL_OPTIMISED_CONFIGS}>")
    if(DOVREL_LINKS_WITH_ORDER)
        target_link_options(${target} PRIVATE
            "$<${optimised}:-fuse-ld=lld;LINKER:--symbol-ordering-file=${DOVREL_STARTUP_ORDER_FILE}>"
            "$<${optimised}:LINKER:--no-warn-symbol-ordering;LINKER:--pack-dyn-relocs=relr>"
            # No merging of equal literal texts: lld's merging places them by hash, so the few texts the first
            # page reads would lie all over the read-only data; unmerged they stay beside their code's others.
            "$<${optimised}:LINKER:-O0>")
        set(marker ${CMAKE_SOURCE_DIR}/tools/startup_order/glibc_relr_marker.cpp)
        target_sources(${target} PRIVATE "$<${optimised}:${marker}>")
        set_source_files_properties(${marker} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${DOVREL_STARTUP_ORDER_FILE})
        return()
    endif()
    # Relative relocations packed into a compact table (glibc 2.36 and later read it): the loader touches half a
    # megabyte less of the client at every start.
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" DOVREL_LINKER_PACKS_RELOCS)
    if(DOVREL_LINKER_PACKS_RELOCS)
        target_link_options(${target} PRIVATE "$<${optimised}:LINKER:-z,pack-relative-relocs>")
    endif()
endfunction()
