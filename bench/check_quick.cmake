# Runs `kelvora-bench --quick` and checks that it ends well and prints a row of each measure, then the
# comparison of two builds' starts (here the program with itself). The figures themselves are not checked:
# a timed test fails at random on a shared machine.

# Runs the benchmark with the arguments after `rows`; fails unless it ends well, prints every row named in
# `rows` (a list) and prints only numbers.
function(check_table rows)
    execute_process(COMMAND ${BENCH} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "kelvora-bench ${ARGN} ended with ${code}\n${out}\n${err}")
    endif()
    foreach(row IN LISTS rows)
        string(FIND "${out}" "| ${row}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "kelvora-bench ${ARGN}: the table has no row \"${row}\":\n${out}\n${err}")
        endif()
    endforeach()
    if(out MATCHES "\\| +(nan|inf|-) \\|")
        message(FATAL_ERROR "kelvora-bench ${ARGN}: the table has a figure that is not a number:\n${out}")
    endif()
    message(STATUS "${out}")
endfunction()

check_table("First frame / floor's first frame;Home cards shown / floor's first frame;\
Peak memory with home cards / floor's;KelvoraApi / plain loop;Poster PNG 1080x1920;\
Meeting poll: CPU time of one cycle;Awards list (narrow): frame time scrolling, 99th;\
Chair's meeting, 10,000 members" --quick)
check_table("Compared / this, first frame;Compared / this, home cards shown;\
Compared / this, peak memory with home cards" --quick --only start --compare ${PROGRAM})
