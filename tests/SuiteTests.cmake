# Run after a test executable is linked: lists its tests and writes one ctest test per test suite
# (the executable run with --gtest_filter=<suite>.*). A process per test cost about a second of
# start-up each (the sanitizers register every global, the loader relocates the large binaries), which
# was most of the suite's time; a suite's tests share one process, as GoogleTest means them to.
#
# Each test is named <executable>.<suite> (the fuzz replay suites are in several executables).
#
# Variables: EXE (the executable), OUT (the ctest file to write), ENVIRONMENT (the tests' environment,
# NAME=VALUE entries separated by '|', as a ';' would split the command line), WORKDIR (the tests'
# working folder).

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen "${EXE}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 60)
if(NOT status EQUAL 0)
    file(REMOVE "${OUT}")
    message(FATAL_ERROR "Listing the tests of ${EXE} failed (${status}):\n${errors}")
endif()

string(REPLACE "|" ";" environment "${ENVIRONMENT}")
get_filename_component(target "${EXE}" NAME)
set(script "")
set(count 0)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # Suite lines start in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ..."); test
    # lines are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.")
        set(suite "${CMAKE_MATCH_1}")
        set(name "${target}.${suite}")
        string(APPEND script
            "add_test([=[${name}]=] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT [==[${environment}]==] "
            "WORKING_DIRECTORY [==[${WORKDIR}]==])\n")
        # The fixed-count runs of generated inputs (suites named *SweepTest) run as the fuzz run
        # does, without allocation stacks kept or new blocks filled: a fifth of their time went to
        # them. A finding prints its input, which a replay runs with both.
        if(suite MATCHES "SweepTest$")
            string(APPEND script
                "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT_MODIFICATION "
                "[==[ASAN_OPTIONS=string_append::malloc_context_size=0:max_malloc_fill_size=0]==])\n")
            # Once more, the same sequences, with freed memory handed out again at once, as the run
            # command's build does: the sanitizer's quarantine otherwise never gives a new object
            # the address of one just freed, and a result that takes a new
            # object for the freed one at its address (a group, a terminal) shows only there.
            set(reuse "${name}.FreedMemoryReused")
            string(APPEND script
                "add_test([=[${reuse}]=] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
                "set_tests_properties([=[${reuse}]=] PROPERTIES ENVIRONMENT [==[${environment}]==] "
                "WORKING_DIRECTORY [==[${WORKDIR}]==] ENVIRONMENT_MODIFICATION "
                "[==[ASAN_OPTIONS=string_append::malloc_context_size=0:max_malloc_fill_size=0"
                ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0;"
                "VELTA_EDIT_SWEEP_COUNT=set:1200]==])\n")
        endif()
        math(EXPR count "${count} + 1")
    endif()
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "${EXE} lists no tests")
endif()
file(WRITE "${OUT}" "${script}")
